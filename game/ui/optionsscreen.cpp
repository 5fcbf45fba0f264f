// The game options screen: the rows, their values and help line, the keys and the change
// handlers, and leaving into the solo-animation unit list.
#include "game/ui/optionsscreen.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/uiwidget.h"
#include "game/prep/preproster.h"
#include "game/ui/gameoption.h"
#include "game/ui/helpbox.h"
#include "game/ui/unitlist.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_options.h"

// Shows the options as a scrolling list and changes them with the keys. Three scripts, for the
// field, the preparations and the world map, share the same set-up, key loop and exit step and
// differ in fades and in what they suspend. A table turns the row on screen into an option number,
// and that number finds the texts, the choices and the change handler. The screen's state lives in
// the shared scratch buffer, so it lasts until something else uses that buffer. Leaving for the
// unit list jumps back to label 0, which builds the screen anew.
ConfigUiState* const gConfigUiState = reinterpret_cast<ConfigUiState*>(gGenericBuffer);

#define SLOT(help, label, x, n) {help, label, x, n, 0}
// A slot with label 0 ends the list of choices for SlotCount.
#define NONE {0, 0, 0, 0, 0}
#define ONOFF(help) {SLOT(help, 189, 112, 1), SLOT(help, 190, 135, 2), NONE, NONE}
// Indexed by option number, so entries cannot be reordered freely. The position of a slot is the
// value stored: in an ONOFF entry label 189 is value 0 and label 190 value 1.
const GameOptionDesc gGameOptions[17] = {
    {144, 0, {SLOT(161, 191, 112, 1), SLOT(162, 192, 127, 2), SLOT(163, 190, 142, 3), SLOT(164, 199, 165, 4)}, 0,
     GenericOptionChangeHandler},
    {145, 0, ONOFF(171), 2, GenericOptionChangeHandler},
    {146, 0, {SLOT(172, 202, 112, 1), SLOT(173, 203, 143, 2), SLOT(174, 190, 182, 3), NONE}, 4,
     GenericOptionChangeHandler},
    {149, 0, ONOFF(179), 6, GenericOptionChangeHandler},
    {150, 0, {SLOT(167, 195, 112, 1), SLOT(168, 196, 143, 2), SLOT(169, 197, 174, 3), SLOT(170, 198, 205, 4)}, 8,
     GenericOptionChangeHandler},
    {151, 0, {SLOT(165, 196, 112, 1), SLOT(166, 197, 143, 2), NONE, NONE}, 10, GenericOptionChangeHandler},
    {152, 0, ONOFF(181), 12, MusicOptionChangeHandler},
    {153, 0, ONOFF(182), 14, GenericOptionChangeHandler},
    {154, 0, {SLOT(183, 191, 112, 1), SLOT(183, 192, 127, 2), SLOT(183, 193, 142, 3), SLOT(183, 194, 157, 4)}, 16,
     WindowColorOptionChangeHandler},
    {155, 0, {SLOT(184, 191, 112, 1), SLOT(184, 192, 127, 2), SLOT(184, 193, 142, 3), NONE}, 18,
     GenericOptionChangeHandler},
    {147, 0, {SLOT(175, 200, 112, 1), SLOT(176, 201, 143, 2), SLOT(177, 190, 182, 3), NONE}, 20,
     GenericOptionChangeHandler},
    {148, 0, ONOFF(178), 22, GenericOptionChangeHandler},
    {156, 0, ONOFF(180), 24, GenericOptionChangeHandler},
    {157, 0, ONOFF(185), 26, GenericOptionChangeHandler},
    {158, 0, ONOFF(186), 28, GenericOptionChangeHandler},
    {159, 0, ONOFF(187), 30, GenericOptionChangeHandler},
    {160, 0, ONOFF(188), 32, GenericOptionChangeHandler},
};
#undef ONOFF
#undef NONE
#undef SLOT
// Row to option number: row 1 shows option 5. Options 9, 13, 15 and 16 are in the table above but
// have no row.
const u8 gGameOptionsUiOrder[kGameOptionRows] = {0, 5, 4, 1, 2, 10, 14, 11, 3, 12, 6, 7, 8};

namespace {

constexpr int kSoundMove = 102, kSoundChange = 103, kSoundOk = 106, kSoundBack = 107;
constexpr int kPrepSong = 0x34;
constexpr u8 kSourcePrep = 1, kSourceWorldMap = 2;
constexpr int kVisible = 6, kFirstBgRow = 5, kNameX = 4, kValueX = 14, kHelpX = 4, kHelpY = 18;

ConfigUiState* St() { return gConfigUiState; }
ConfigProc* Cfg(Proc* proc) { return reinterpret_cast<ConfigProc*>(proc); }
int OptionAt(int row) { return gGameOptionsUiOrder[row]; }
int Selected() { return OptionAt(St()->selected); }
void Sound(int song) { PlayUiSoundEffect(song); }
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
u16* Bg1(int x, int y) { return gBG1TilemapBuffer + (y & 31) * 32 + x; }

// Counts up to the first empty label: 2 for an on/off option, at most 4.
int SlotCount(int id) {
    int n = 0;
    while (n < 4 && gGameOptions[id].slots[n].labelMsg) n++;
    return n;
}

// The unit list is offered on the animation row while its fourth choice, value 3, is set. Coming
// from the preparations it also needs at least one deployed unit.
bool SoloOffered() {
    if (Selected() != GAME_OPTION_ANIMATION || GetGameOption(GAME_OPTION_ANIMATION) != 3) return false;
    return !(St()->source & kSourcePrep) || PrepGetDeployedUnitAmt() > 0;
}

void DrawHelpText() {
    Text* t = &St()->help;
    ClearText(t);
    const GameOptionDesc& d = gGameOptions[Selected()];
    int value = GetGameOption(Selected());
    // A stored value outside the four slots shows the first help text and keeps the index inside
    // the array.
    if (value < 0 || value > 3) value = 0;
    Text_SetParams(t, 0, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(t, GetStringFromIndex(d.slots[value].helpMsg));
    PutText(t, Bg0(kHelpX, kHelpY));
    BG_EnableSync(0);
}

void DrawValueTexts(int row) {
    const int id = OptionAt(row);
    // Seven text buffers serve six visible rows and the one scrolling in. When row 8 comes in
    // while row 2 leaves, they use buffers 1 and 2, so no row still in view is overwritten.
    Text* t = &St()->values[row % 7];
    ClearText(t);
    const int value = GetGameOption(id);
    for (int s = 0; s < SlotCount(id); s++) {
        // labelX is a screen position and the text starts at tile 14, pixel 112: a label at 135 is
        // drawn 23 pixels into it. The current choice is blue, the others grey.
        const GameOptionSlot& slot = gGameOptions[id].slots[s];
        Text_InsertDrawString(t, slot.labelX - 112, s == value ? TEXT_COLOR_SYSTEM_BLUE : TEXT_COLOR_SYSTEM_GRAY,
                              GetStringFromIndex(slot.labelMsg));
    }
    PutText(t, Bg1(kValueX, kFirstBgRow + 2 * row));
    BG_EnableSync(1);
}

void PutRow(int row) {
    const int id = OptionAt(row);
    Text* name = &St()->names[row % 7];
    ClearText(name);
    Text_SetParams(name, 0, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(name, GetStringFromIndex(gGameOptions[id].nameMsg));
    PutText(name, Bg1(kNameX, kFirstBgRow + 2 * row));
    DrawValueTexts(row);
}

void RedrawHelp_Run(Proc*) { DrawHelpText(); }
// The yield puts the drawing off to a later run of the task. The row and value are read then, so
// the text fits the selection at that moment.
const ProcCmd gProcScr_RedrawConfigHelpText[] = {
    PROC_NAME("E_CfExplReWrite"),
    PROC_YIELD,
    PROC_CALL(RedrawHelp_Run),
    PROC_END,
};

void DrawSprites_Loop(Proc*) {
    // The hand follows the selection's place in the view, not the layer's scroll: row 4 with first
    // row 1 gives 40 + 48 = 88.
    const int y = 40 + 16 * (St()->selected - St()->firstRow);
    DisplayFrozenUiHand(16, y);
    const int id = Selected();
    int value = GetGameOption(id);
    // Unlike the help text this checks the option's own slot count, so the hand does not point at
    // an empty slot.
    if (value < 0 || value >= SlotCount(id)) value = 0;
    DisplayUiHand(gGameOptions[id].slots[value].labelX - 2, y);
}
const ProcCmd gProcScr_DrawConfigUiSprites[] = {
    PROC_NAME("E_cfObj"),
    PROC_REPEAT(DrawSprites_Loop),
    PROC_END,
};

void Config_Init(Proc* proc) {
    // The graphics go through the generic buffer, so the state is set up after them.
    ResetText();
    for (int bg = 0; bg < 4; bg++) {
        BG_Fill(BG_GetMapBuffer(bg), 0);
        BG_SetPosition(bg, 0, 0);
    }
    LoadUiFrameGraphics();
    LoadObjUIGfx();
    ConfigUiState* st = St();
    st->selected = 0;
    st->firstRow = 0;
    st->scroll = 0;
    st->rowCount = kGameOptionRows;
    // Clears the source, so the script steps that set it must come after this one, also when the
    // screen is built again after the unit list.
    st->source = 0;
    Cfg(proc)->scrollState = 0;
    Cfg(proc)->soloList = 0;
    gLCDControlBuffer.dispcnt |= 0x1F00;
    SetBlendConfig(BLEND_ALPHA, 14, 4, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    for (Text& t : st->names) InitText(&t, 9);
    for (Text& t : st->values) InitText(&t, 14);
    InitText(&st->help, 22);
    // A missing asset is just logged; the set-up goes on.
    if (!FindContentAsset("Img_ConfigUiSprites"))
        PORT_LOG_LIMITED(1, "[config] no Img_ConfigUiSprites in the asset table; the screen's sprites are blank\n");
    // The frames on BG2, which does not scroll; the rows show only inside window 0.
    DrawUiFrame(gBG2TilemapBuffer, 1, 3, 28, 14, 0, 0);
    DrawUiFrame(gBG2TilemapBuffer, 1, 17, 28, 3, 0, 0);
    gLCDControlBuffer.dispcnt |= 0x2000;
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winV[0] = 132;
    gLCDControlBuffer.winV[1] = 36;
    gLCDControlBuffer.winInOut[0] = 0x3F;
    // Outside the window all but BG1 is shown, so rows scrolling out vanish at the frame.
    gLCDControlBuffer.winInOut[2] = 0x3D;
    DrawHelpText();
    for (int row = 0; row < kVisible; row++) PutRow(row);
    Proc_Start(gProcScr_DrawConfigUiSprites, proc);
    BG_EnableSyncByMask(0xF);
}

void Config_SetSourceFromPrep(Proc*) { St()->source |= kSourcePrep; }
void Config_SetSourceFromWorldMap(Proc*) {
    St()->source |= kSourceWorldMap;
    ResetUnitSprites();
}

// Returns 1 for a plain exit, and the script runs on to its end. For the unit list it starts that
// screen, sends the script to label 0 and returns 0.
u32 Config_HandleExit(Proc* proc) {
    const u8* bytes = reinterpret_cast<const u8*>(&gPlaySt);
    PortLog("[config] left: option bytes %02X %02X %02X\n", bytes[0x40], bytes[0x41], bytes[0x42]);
    Ostravel_GameOptionsCapture();
    // These tasks read the state in the scratch buffer, so they end before another screen takes
    // over.
    Proc_EndEach(gProcScr_DrawConfigUiSprites);
    Proc_EndEach(gProcScr_RedrawConfigHelpText);
    if (!Cfg(proc)->soloList) return 1;
    Cfg(proc)->soloList = 0;
    StartUnitListScreenForSoloAnim(proc);
    Proc_Goto(proc, 0);
    return 0;
}

void Config_Lock(Proc*) { LockGame(); }
void Config_Unlock(Proc*) { UnlockGame(); }
void Config_FadeOut(Proc* proc) { StartLockingFadeToBlack(16, proc); }
void Config_FadeIn(Proc* proc) { StartLockingFadeFromBlack(16, proc); }
void Config_FastFadeOut(Proc* proc) { StartFastLockingFadeToBlack(proc); }
void Config_FastFadeIn(Proc* proc) { StartFastLockingFadeFromBlack(proc); }
void Config_Suspend(Proc*) { BMapDispSuspend(); }
void Config_Resume(Proc*) {
    for (int bg = 0; bg < 4; bg++) {
        BG_Fill(BG_GetMapBuffer(bg), 0);
        BG_SetPosition(bg, 0, 0);
    }
    BG_EnableSyncByMask(0xF);
    // Switches window 0 off again, as it would go on hiding BG1 outside the list area.
    gLCDControlBuffer.dispcnt &= (u16)~0x2000;
    SetDefaultColorEffects();
    BMapDispResume();
    RefreshBMapGraphics();
}
void Config_EndHelpBox(Proc*) { EndHelpBox(); }

}  // namespace

// Moves the value one step without wrapping and returns 1 if it changed, which the special
// handlers rely on. An on/off option at 1 stays there on right, as 2 is not below its slot count.
int GenericOptionChangeHandler(ConfigProc*) {
    const int id = Selected();
    const int value = GetGameOption(id);
    const u16 keys = gKeyStatusPtr->newKeys;
    int next = value;
    if ((keys & DPAD_LEFT) && value > 0) next = value - 1;
    else if ((keys & DPAD_RIGHT) && value <= 2 && value + 1 < SlotCount(id)) next = value + 1;
    if (next == value) return 0;
    SetGameOption(id, next);
    Proc_Start(gProcScr_RedrawConfigHelpText, PROC_TREE(3));
    // The other rows are unaffected, so just the selected row's values are redrawn.
    DrawValueTexts(St()->selected);
    Sound(kSoundChange);
    return 1;
}

int MusicOptionChangeHandler(ConfigProc* proc) {
    // Without a change the music is left alone, so pressing against the end of the choices does
    // not restart it.
    if (!GenericOptionChangeHandler(proc)) return 0;
    // Option 6 is the entry that carries this handler; a value other than 0 turns the music off.
    if (GetGameOption(6)) {
        Sound_FadeOutBGMAndReset();
    } else if (St()->source & kSourcePrep) {
        StartBgm(kPrepSong, nullptr);
    } else {
        StartMapSongBgm();
    }
    return 1;
}

int WindowColorOptionChangeHandler(ConfigProc* proc) {
    // The new value is already stored when the palette is unpacked.
    if (!GenericOptionChangeHandler(proc)) return 0;
    UnpackUiFramePalette(-1);
    return 1;
}

void Config_Loop_KeyHandler(Proc* proc) {
    ConfigProc* cfg = Cfg(proc);
    ConfigUiState* st = St();
    // States 1 to 3 scroll up and 4 to 6 down; 0 is rest. Keys are ignored meanwhile.
    if (cfg->scrollState) {
        const bool up = cfg->scrollState <= 3;
        st->scroll = (s16)(st->scroll + (up ? -4 : 4));
        BG_SetPosition(1, 0, st->scroll);
        cfg->scrollState = (u8)(cfg->scrollState == 3 || cfg->scrollState == 6 ? 0 : cfg->scrollState + 1);
        if (!cfg->scrollState) {
            // Two frames move 4 pixels each and the third snaps to the row: from 0 to row 1 the
            // layer goes 4, 8, 16.
            st->scroll = (s16)(st->firstRow * 16);
            BG_SetPosition(1, 0, st->scroll);
        }
        return;
    }
    const KeyStatus* k = gKeyStatusPtr;
    if (k->newKeys & B_BUTTON) {
        Sound(kSoundBack);
        Proc_Break(proc);
        return;
    }
    if (k->newKeys & A_BUTTON) {
        // A does nothing on rows without the unit list, but it still uses up the frame, so the
        // direction keys are not read.
        if (SoloOffered()) {
            Sound(kSoundOk);
            cfg->soloList = 1;
            Proc_Break(proc);
        }
        return;
    }
    if (k->repeatedKeys & DPAD_UP) {
        if (st->selected == 0) return;
        st->selected--;
        Sound(kSoundMove);
        Proc_Start(gProcScr_RedrawConfigHelpText, PROC_TREE(3));
        // Scrolls as soon as the selection would reach the top visible row while rows remain
        // above, so the hand stays on the second row until row 0 is in view.
        if (st->selected < st->firstRow + 1 && st->firstRow > 0) {
            st->firstRow--;
            // The new row is drawn before the layer moves, so that it slides in complete.
            PutRow(st->firstRow);
            cfg->scrollState = 1;
        }
        return;
    }
    if (k->repeatedKeys & DPAD_DOWN) {
        if (st->selected + 1 >= st->rowCount) return;
        st->selected++;
        Sound(kSoundMove);
        Proc_Start(gProcScr_RedrawConfigHelpText, PROC_TREE(3));
        // Scrolling down keeps the hand on the fifth row. The last option does not scroll: of
        // thirteen rows, row 11 brings the first row to 7 and row 12 takes the hand to the sixth
        // place.
        if (st->selected > st->firstRow + 4 && st->selected + 1 < st->rowCount) {
            st->firstRow++;
            PutRow(st->firstRow + kVisible - 1);
            cfg->scrollState = 4;
        }
        return;
    }
    // Uses new presses, not repeats, so holding the key changes the value once.
    if (k->newKeys & (DPAD_LEFT | DPAD_RIGHT)) gGameOptions[Selected()].onChange(cfg);
}

// Label 0 stands after the lock and the suspend, so coming back from the unit list does not repeat
// them. The lock and suspend at the start are matched by the resume and unlock at the end.
const ProcCmd ProcScr_Config_Field[] = {
    PROC_NAME("E_config"),
    PROC_CALL(Config_Lock),
    PROC_CALL(Config_FadeOut),
    PROC_YIELD,
    PROC_CALL(Config_Suspend),
    PROC_LABEL(0),
    PROC_YIELD,
    PROC_CALL(Config_Init),
    PROC_CALL(Config_FadeIn),
    PROC_YIELD,
    PROC_REPEAT(Config_Loop_KeyHandler),
    PROC_CALL(Config_FastFadeOut),
    PROC_YIELD,
    PROC_CALL(Config_EndHelpBox),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, Config_HandleExit),
    PROC_CALL(Config_Resume),
    PROC_CALL(Config_FastFadeIn),
    PROC_YIELD,
    PROC_CALL(Config_Unlock),
    PROC_END,
};

// The map display is neither suspended nor resumed here, and the script ends faded to black, so
// fading in again is left to whoever started it.
const ProcCmd ProcScr_Config_PrepMapMenu[] = {
    PROC_NAME("E_config"),
    PROC_CALL(Config_Lock),
    PROC_CALL(Config_FadeOut),
    PROC_YIELD,
    PROC_LABEL(0),
    PROC_YIELD,
    PROC_CALL(Config_Init),
    PROC_CALL(Config_SetSourceFromPrep),
    PROC_CALL(Config_FadeIn),
    PROC_YIELD,
    PROC_REPEAT(Config_Loop_KeyHandler),
    PROC_CALL(Config_FastFadeOut),
    PROC_YIELD,
    PROC_CALL(Config_EndHelpBox),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, Config_HandleExit),
    PROC_CALL(Config_Unlock),
    PROC_END,
};

// Config_SetSourceFromWorldMap follows Config_Init, which would clear its flag, and it resets the
// unit sprites as well.
const ProcCmd ProcScr_Config_WorldMap[] = {
    PROC_NAME("E_config"),
    PROC_CALL(Config_Lock),
    PROC_CALL(Config_FastFadeOut),
    PROC_YIELD,
    PROC_CALL(Config_Suspend),
    PROC_LABEL(0),
    PROC_YIELD,
    PROC_CALL(Config_Init),
    PROC_CALL(Config_SetSourceFromWorldMap),
    PROC_CALL(Config_FastFadeIn),
    PROC_YIELD,
    PROC_REPEAT(Config_Loop_KeyHandler),
    PROC_CALL(Config_FastFadeOut),
    PROC_YIELD,
    PROC_CALL(Config_EndHelpBox),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, Config_HandleExit),
    PROC_CALL(Config_Resume),
    PROC_CALL(Config_FastFadeIn),
    PROC_YIELD,
    PROC_CALL(Config_Unlock),
    PROC_END,
};
