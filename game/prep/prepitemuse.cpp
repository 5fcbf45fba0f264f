// The preparations' item use screen.
#include "game/prep/prepitemuse.h"
#include "game/bmap/item.h"
#include "game/bmap/itemeffect.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/mapanim/manim_info.h"
#include "game/prep/prepitemgfx.h"
#include "game/prep/preproster.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"

namespace {

// Drives a proc script in which one unit picks an inventory item, confirms it and has it applied
// outside battle. The main loop moves the cursor and opens help, the confirm loop asks Yes or No,
// and the apply step branches on the item: a promotion sequence behind a fade, or a blocking child
// proc that applies the item and shows the result. The children reach the screen's state through
// their parent pointer and draw with the same file-level texts, so the display setup has to run
// before them. After an item is used, the slot is clamped to the shorter inventory, or the screen
// ends if nothing is left.
constexpr int kSongMove = 102, kSongSide = 103, kSongChoose = 106, kSongBack = 107, kSongRefused = 108;
constexpr int kSongResult = 90;
constexpr int kMsgQuestion = 1413, kMsgYes = 2115, kMsgNo = 2116, kMsgLevelDown = 31;
constexpr int kStatLabels[kPrepUseStatCount] = {1257, 1278, 1260, 1261, 1262, 1263, 1264, 1271};
constexpr int kMsgMagic = 1279;
constexpr int kResultFrames = 120;
constexpr int kWindowVram = 0x6000, kWindowPalette = 5, kPopupVram = 0x800, kPopupPalette = 10;
// Priority 2: the box sits behind the texts drawn on BG0 and BG2 over it.
constexpr int kPopupTileWord = kPopupPalette << 12 | 2 << 10 | kPopupVram / 32;
// gBgConfig_ItemUseScreen (tile data, map, size for BG0 to BG3): the maps lie above the tiles of
// the images, texts, icons and window (0x440-0x6FFF) and of the bars (from 0x7000, kBarChr), the
// wall's tiles from 0x8000. The bars take BG palette 6, where UnpackUiBarPalette puts their
// colours.
constexpr u16 kBarChr = 0x380, kBarTileBase = 6 << 12;

// Shared by the screen and its result children, so one such screen can run at a time.
// PrepItemUse_InitDisplay gives them their tiles, and drawing must wait until then.
Text sItems[5], sLabels[kPrepUseStatCount], sDesc[3], sName, sClass, sQuestion, sAnswers, sResult;

PrepItemUseProc* Pu(Proc* proc) { return reinterpret_cast<PrepItemUseProc*>(proc); }
PrepItemUseResultProc* Res(Proc* proc) { return reinterpret_cast<PrepItemUseResultProc*>(proc); }
// Valid for a proc started with the screen as its parent, as the two result children are.
PrepItemUseProc* Screen(Proc* child) { return Pu(child->parent); }
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
u16* Bg2(int x, int y) { return gBG2TilemapBuffer + y * 32 + x; }
int Count(const PrepItemUseProc* s) { return GetUnitItemCount(s->unit); }
// Slots are 16 pixels apart from y 72, which is tile row 9 where DrawInventory starts: slot 2
// gives 104.
int HandY(const PrepItemUseProc* s) { return s->slot * 16 + 72; }
int SlotItem(const PrepItemUseProc* s) { return s->unit->items[s->slot]; }
// Stats 0 to 3 fill the left column and 4 to 7 the right, two tile rows apart. Stat 6 lands at x
// 23, y 3 + 2 * 2 = 7.
int StatX(int stat) { return stat < 4 ? 16 : 23; }
int StatY(int stat) { return 3 + 2 * (stat % 4); }

// Reads the figures from the unit afresh, so the result children call it right after applying an
// item to show the new values. Numbers and labels go to BG2, the bars to BG0 one row lower.
void DrawStats(PrepItemUseProc* s) {
    u8 stats[kPrepUseStatCount];
    GetPrepItemUseStats(s->unit, stats);
    for (int i = 0; i < kPrepUseStatCount; i++) {
        const int cap = GetPrepItemUseStatCap(s->unit, i);
        // Stat 1 is labelled as magic for a unit with a magic rank; the value shown is the same
        // field either way.
        const int msg = i == 1 && UnitHasMagicRank(s->unit) ? kMsgMagic : kStatLabels[i];
        ClearText(&sLabels[i]);
        PutDrawText(&sLabels[i], Bg2(StatX(i), StatY(i)), TEXT_COLOR_SYSTEM_GOLD, 0, 3, GetStringFromIndex(msg));
        // Blanks the number's cells first, so that a shorter number leaves no old digit behind.
        for (int x = 0; x < 3; x++) *Bg2(StatX(i) + 2 + x, StatY(i)) = 0;
        // Green marks a stat that has reached its cap or passed it.
        PutNumber(Bg2(StatX(i) + 4, StatY(i)), stats[i] >= cap ? TEXT_COLOR_SYSTEM_GREEN : TEXT_COLOR_SYSTEM_BLUE,
                  stats[i]);
        // The bars have three tiles apiece, so they must not share them: stat 0 uses 0x380 to
        // 0x382 and stat 7 uses 0x395 to 0x397.
        DrawStatBarGfx(kBarChr + 3 * i, 3, Bg0(StatX(i) + 2, StatY(i) + 1), kBarTileBase, kPrepUseBarPixels,
                       PrepItemUseBarFill(stats[i], cap), 0);
    }
    ClearText(&sClass);
    PutDrawText(&sClass, Bg2(21, 1), TEXT_COLOR_SYSTEM_WHITE, 0, 8, GetStringFromIndex(s->unit->pClassData->nameTextId));
    PutSpecialChar(Bg2(17, 1), TEXT_COLOR_SYSTEM_GOLD, 36);
    PutSpecialChar(Bg2(18, 1), TEXT_COLOR_SYSTEM_GOLD, 37);
    // The level can drop from two digits to one, so the tens cell is cleared as well.
    for (int x = 19; x <= 20; x++) *Bg2(x, 1) = 0;
    PutNumber(Bg2(20, 1), TEXT_COLOR_SYSTEM_BLUE, s->unit->level);
    // The mask has one bit per background: 5 is BG0 (bars) and BG2 (texts).
    BG_EnableSyncByMask(5);
}

// Draws up to three lines for the item under the cursor, grey when the unit can't use it here. An
// empty slot clears the three lines.
void DrawDescription(PrepItemUseProc* s) {
    const int item = SlotItem(s);
    const bool usable = item && CanUnitUseItemPrepScreen(s->unit, item);
    const char* text = item ? GetStringFromIndex(GetItemUseDescId(item)) : "";
    for (int line = 0; line < 3; line++) {
        ClearText(&sDesc[line]);
        Text_SetParams(&sDesc[line], 0, usable ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY);
        if (text && *text) {
            Text_DrawString(&sDesc[line], text);
            // Moves to the end of the drawn line and steps over the line break, byte 1. At the end
            // of the string the pointer stays put, so the remaining lines come out blank.
            text = GetStringLineEnd(text);
            if (*text == 1) text++;
        }
        PutText(&sDesc[line], Bg0(15, 12 + 2 * line));
    }
    BG_EnableSyncByMask(1);
}

void DrawInventory(PrepItemUseProc* s) { DrawPrepScreenItems(Bg0(2, 9), sItems, s->unit, 1); }

// Kept apart from the display setup, which runs again after a promotion and must not send the
// cursor back to the first slot.
void PrepItemUse_Init(Proc* proc) {
    PrepItemUseProc* s = Pu(proc);
    s->slot = 0;
    s->help = kPrepUseNone;
}

// Builds the whole picture, both on entry and after a promotion. The background setup comes first
// and the texts are initialised before anything is drawn with them.
void PrepItemUse_InitDisplay(Proc* proc) {
    PrepItemUseProc* s = Pu(proc);
    s->chosen = kPrepUseNone;
    SetupPrepItemScreenDisplay(1, gBgConfig_ItemUseScreen);
    UnpackUiBarPalette(-1);
    for (Text& t : sItems) InitText(&t, 9);
    for (Text& t : sLabels) InitText(&t, 3);
    for (Text& t : sDesc) InitText(&t, 15);
    InitText(&sName, 6);
    InitText(&sClass, 8);
    InitText(&sQuestion, 12);
    InitText(&sAnswers, 8);
    InitText(&sResult, 14);
    StartMuralBackground(proc, nullptr, -1);
    PutImg_PrepItemUseUnk(kWindowVram, kWindowPalette);
    PutImg_PrepPopupWindow(kPopupVram, kPopupPalette);
    // On the second run the face slot may still be taken, so it is freed before the portrait is
    // started.
    if (gFaces[0]) EndFaceById(0);
    StartFace2(0, GetUnitPortraitId(s->unit), 64, -4, 0x203);
    PutDrawText(&sName, Bg0(0, 0), TEXT_COLOR_SYSTEM_WHITE, 0, 6, GetStringFromIndex(s->unit->pCharacterData->nameTextId));
    DrawStats(s);
    DrawDescription(s);
    DrawInventory(s);
    StartHelpPromptSprite(192, 144, 2, proc);
    BG_EnableSyncByMask(0xF);
}

void PrepItemUse_FadeIn(Proc*) { NewFadeIn(16); }
void PrepItemUse_FadeOut(Proc*) { NewFadeOut(16); }
// Holds the script's PROC_WHILE steps until neither kind of fade is left.
u32 PrepItemUse_Fading(Proc*) { return FadeInExists() || FadeOutExists() ? 1 : 0; }

// Handles one frame of item selection. While help is open, A does nothing, B and R close the box,
// and moving the cursor takes the box along.
void PrepItemUse_Loop(Proc* proc) {
    PrepItemUseProc* s = Pu(proc);
    DisplayUiHand(16, HandY(s));
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    if (s->help != kPrepUseNone && (keys & (B_BUTTON | R_BUTTON))) {
        CloseHelpBox();
        s->help = kPrepUseNone;
        // Returning here keeps the B press that closed the help from also closing the screen.
        return;
    }
    if (s->help == kPrepUseNone) {
        if (keys & R_BUTTON) {
            if (SlotItem(s)) {
                StartItemHelpBox(16, HandY(s), SlotItem(s));
                s->help = s->slot;
            }
            return;
        }
        if (keys & A_BUTTON) {
            if (CanUnitUseItemPrepScreen(s->unit, SlotItem(s))) {
                s->chosen = s->slot;
                // The question opens on No, so pressing A twice in a row backs out instead of
                // using the item.
                s->confirm = 1;
                PlayUiSoundEffect(kSongChoose);
                Proc_Goto(proc, PREP_USE_CONFIRM);
            } else {
                PlayUiSoundEffect(kSongRefused);
            }
            return;
        }
        if (keys & B_BUTTON) {
            PlayUiSoundEffect(kSongBack);
            Proc_Goto(proc, PREP_USE_CLOSE);
            return;
        }
    }
    // The second argument is the last filled slot, so the cursor stays within the items the unit
    // holds. An unchanged slot returns early, without a sound or a redraw.
    const int slot = StepPrepItemSlot(s->slot, Count(s) - 1, keys, repeated);
    if (slot == s->slot) return;
    s->slot = slot;
    PlayUiSoundEffect(kSongMove);
    DrawDescription(s);
    if (s->help != kPrepUseNone) {
        StartItemHelpBox(16, HandY(s), SlotItem(s));
        s->help = slot;
    }
}

// Blanks BG2 columns 17 to 30 and rows 13 to 17, which hold the question and the answers. It runs
// on both ways out of the confirm loop, and the result text later uses part of the same area.
void ClearConfirm() {
    for (int y = 13; y < 18; y++)
        for (int x = 17; x < 31; x++) *Bg2(x, y) = 0;
    BG_EnableSyncByMask(4);
}

void PrepItemUse_OpenConfirm(Proc*) {
    PutDrawText(&sQuestion, Bg2(17, 13), TEXT_COLOR_SYSTEM_WHITE, 0, 12, GetStringFromIndex(kMsgQuestion));
    ClearText(&sAnswers);
    Text_InsertDrawString(&sAnswers, 0, TEXT_COLOR_SYSTEM_WHITE, GetStringFromIndex(kMsgYes));
    // Both answers share one text, with No 32 pixels after Yes. The hand in
    // PrepItemUse_ConfirmLoop moves by the same 32, so the two must change together.
    Text_InsertDrawString(&sAnswers, 32, TEXT_COLOR_SYSTEM_WHITE, GetStringFromIndex(kMsgNo));
    PutText(&sAnswers, Bg2(19, 15));
    BG_EnableSyncByMask(4);
}

void PrepItemUse_ConfirmLoop(Proc* proc) {
    PrepItemUseProc* s = Pu(proc);
    // The box and both hands are put up again on each pass of the loop.
    PrepItemDrawPopupBox(128, 100, 12, 4, kPopupTileWord);
    DisplayFrozenUiHand(16, HandY(s));
    // The answers start at tile 19, pixel 152. The hand's x is 148 for Yes and 180 for No, 4
    // pixels left of the word it points at.
    DisplayUiHand(s->confirm * 32 + 148, 120);
    const u16 keys = gKeyStatusPtr->newKeys;
    // B, or A on No, cancels. A press of A that gets past this test therefore means Yes.
    if ((keys & B_BUTTON) || ((keys & A_BUTTON) && s->confirm == 1)) {
        ClearConfirm();
        s->chosen = kPrepUseNone;
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PREP_USE_LOOP);
        return;
    }
    if (keys & A_BUTTON) {
        ClearConfirm();
        PlayUiSoundEffect(kSongChoose);
        Proc_Goto(proc, PREP_USE_APPLY);
        return;
    }
    int next = s->confirm;
    if (keys & DPAD_LEFT) next = 0;
    else if (keys & DPAD_RIGHT) next = 1;
    if (next == s->confirm) return;
    s->confirm = next;
    PlayUiSoundEffect(kSongSide);
}

// Sends the used item down one of three paths. Anything that is neither a promotion item nor the
// level reducer is treated as a booster, whose child blocks this proc; the script then goes back
// to the selection loop.
void PrepItemUse_Apply(Proc* proc) {
    PrepItemUseProc* s = Pu(proc);
    const int id = GetItemIndex(SlotItem(s));
    if (IsPrepPromotionItem(id)) {
        PlayUiSoundEffect(kSongChoose);
        Proc_Goto(proc, PREP_USE_PROMOTE);
        return;
    }
    if (id == kItemLevelReducer) {
        Proc_Goto(proc, PREP_USE_JUNA);
        return;
    }
    Proc_StartBlocking(ProcScr_PrepItemUseBooster, proc);
}

void PrepItemUse_StartJuna(Proc* proc) { Proc_StartBlocking(ProcScr_PrepItemUseJunaFruit, proc); }
void PrepItemUse_StartPromotion(Proc* proc) { StartPrepScreenPromotion(proc); }

// Runs while the screen is still faded out, before the script's fade in. With no items left it
// jumps to PREP_USE_END, past the close label's fade out.
void PrepItemUse_AfterPromotion(Proc* proc) {
    PrepItemUseProc* s = Pu(proc);
    PrepSetLatestCharId(UNIT_CHAR_ID(s->unit));
    const int n = Count(s);
    if (n == 0) {
        Proc_Goto(proc, PREP_USE_END);
        return;
    }
    // Using the last of five items leaves n at 4, so slot 4 becomes 3.
    if (s->slot >= n) s->slot = n - 1;
    PrepItemUse_InitDisplay(proc);
}

void PrepItemUse_OnEnd(Proc*) {
    EndMuralBackground();
    if (gFaces[0]) EndFaceById(0);
    if (gFaces[1]) EndFaceById(1);
    CloseHelpBox();
    EndHelpPromptSprite();
}

// ---- The result children ----

void PutResultPopup(Proc* proc) {
    const PrepItemUseResultProc* r = Res(proc);
    PrepItemDrawPopupBox(r->popupX, r->popupY, r->popupW, r->popupH, kPopupTileWord);
}

// Draws the message on BG2, after the item's icon if it has one, and stores the box that
// Result_Wait puts up on each pass. Both callers place the box 4 pixels up and left of the text:
// tile 14 is pixel 112, and the box is at 108.
void ResultText(PrepItemUseResultProc* r, int msg, int item, int x, int y, int boxX, int boxY) {
    const char* text = GetStringFromIndex(msg);
    const bool icon = GetItemIconId(item) >= 0;
    ClearText(&sResult);
    if (icon) DrawIcon(Bg2(x, y), GetItemIconId(item), 0x4000);
    PutDrawText(&sResult, Bg2(icon ? x + 2 : x, y), TEXT_COLOR_SYSTEM_WHITE, 0, 12, text);
    r->popupX = boxX;
    r->popupY = boxY;
    // The width is in tiles: two for the icon and one to spare. An 80-pixel text gives 10 + 3 = 13
    // with an icon and 11 without.
    r->popupW = GetStringTextLen(text) / 8 + (icon ? 3 : 1);
    r->popupH = 2;
    BG_EnableSyncByMask(4);
}

// The order matters: the figures are copied before the item is applied and again after it, and the
// gain labels are the differences between the two.
void Booster_Start(Proc* proc) {
    PrepItemUseResultProc* r = Res(proc);
    PrepItemUseProc* s = Screen(proc);
    StartManimLevelUpStatGainLabels(448, 3, 0, proc);
    GetPrepItemUseStats(s->unit, r->before);
    // Read before the item is applied, since using it can change what the slot holds, and the
    // popup still needs its icon.
    const int item = SlotItem(s);
    const int msg = ApplyStatBoostItem(s->unit, s->slot);
    DrawStats(s);
    GetPrepItemUseStats(s->unit, r->after);
    ResultText(r, msg, item, 14, 14, 108, 108);
    // Stats that did not change get no label, so an item that alters none of the eight shows just
    // its message. Labels follow the stat layout: stat 6 goes to x 176 + 56 = 232, y 42 + 32 = 74.
    for (int i = 0; i < kPrepUseStatCount; i++)
        if (r->after[i] != r->before[i])
            StartPrepItemBoostStatGainLabelAnim(176 + 56 * (i / 4), 42 + 16 * (i % 4), r->after[i] - r->before[i]);
    r->framesLeft = kResultFrames;
    PlayUiSoundEffect(kSongResult);
}

// Works like Booster_Start but compares the level alone, using the first entry of the before and
// after arrays. The message is fixed instead of coming from the call that applies the item.
void Juna_Start(Proc* proc) {
    PrepItemUseResultProc* r = Res(proc);
    PrepItemUseProc* s = Screen(proc);
    StartManimLevelUpStatGainLabels(448, 3, 0, proc);
    r->before[0] = (u8)s->unit->level;
    const int item = SlotItem(s);
    ApplyJunaFruitItem(s->unit, s->slot);
    r->after[0] = (u8)s->unit->level;
    DrawStats(s);
    ResultText(r, kMsgLevelDown, item, 17, 14, 132, 108);
    // The difference is taken as int, so a lost level is passed on as a negative number: 9 - 10
    // gives -1.
    StartPrepItemBoostStatGainLabelAnim(176, 26, r->after[0] - r->before[0]);
    r->framesLeft = kResultFrames;
    PlayUiSoundEffect(kSongResult);
}

void Result_Wait(Proc* proc) {
    PrepItemUseResultProc* r = Res(proc);
    PutResultPopup(proc);
    // Ends on the 120th pass, when the counter reaches 0, or sooner on A or B.
    if (--r->framesLeft <= 0 || (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON))) Proc_Break(proc);
}

void Juna_EndLabels(Proc* proc) { EndManimLevelUpStatGainLabels(proc); }

// Shared end of both children, run as their on-end routine, so the screen is put in order however
// the child ends. The clear range must start at the column where the child drew its text.
void Result_Finish(Proc* proc, int clearX, int clearW) {
    PrepItemUseProc* s = Screen(proc);
    for (int y = 14; y < 16; y++)
        for (int x = clearX; x < clearX + clearW; x++) *Bg2(x, y) = 0;
    const int n = Count(s);
    if (n > 0) {
        if (s->slot >= n) s->slot = n - 1;
    } else {
        // Nothing left to use: the waiting screen proc is moved to its close label, so it fades
        // out when it resumes instead of returning to the loop.
        Proc_Goto(reinterpret_cast<Proc*>(s), PREP_USE_CLOSE);
    }
    DrawInventory(s);
    DrawDescription(s);
    s->chosen = kPrepUseNone;
    EndManimLevelUpStatGainLabels(proc);
    // Puts the help box graphics in place again before the selection loop resumes, where R can
    // open the box.
    LoadHelpBoxGfx(nullptr, -1);
    BG_EnableSyncByMask(5);
}
void Booster_OnEnd(Proc* proc) { Result_Finish(proc, 14, 15); }
void Juna_OnEnd(Proc* proc) { Result_Finish(proc, 17, 13); }

}  // namespace

// The clean-up hangs on the on-end routine, so breaking out of Result_Wait is enough to finish.
const ProcCmd ProcScr_PrepItemUseBooster[] = {
    PROC_NAME("PrepItemUseBooster"),
    PROC_ONEND(Booster_OnEnd),
    PROC_CALL(Booster_Start),
    PROC_REPEAT(Result_Wait),
    PROC_END,
};

const ProcCmd ProcScr_PrepItemUseJunaFruit[] = {
    PROC_NAME("PrepItemUseJunaFruit"),
    PROC_ONEND(Juna_OnEnd),
    PROC_CALL(Juna_Start),
    PROC_REPEAT(Result_Wait),
    PROC_CALL(Juna_EndLabels),
    PROC_YIELD,
    PROC_END,
};

// Three values per background. The maps are 0x800 bytes apart, the size of one 32 by 32 map of
// two-byte entries.
const u16 gBgConfig_ItemUseScreen[12] = {0, 0xD000, 0, 0, 0xD800, 0, 0, 0xE000, 0, 0x8000, 0xE800, 0};

// The selection and confirm loops are left through Proc_Goto, not by running on. Apply, Juna and
// promotion each end in a jump back to PREP_USE_LOOP, while the close label runs on into the end.
const ProcCmd ProcScr_PrepItemUseScreen[] = {
    PROC_NAME("PrepItemUse"),
    PROC_ONEND(PrepItemUse_OnEnd),
    PROC_YIELD,
PROC_LABEL(PREP_USE_INIT),
    PROC_CALL(PrepItemUse_Init),
    PROC_CALL(PrepItemUse_InitDisplay),
    PROC_CALL(PrepItemUse_FadeIn),
    PROC_WHILE(PrepItemUse_Fading),
PROC_LABEL(PREP_USE_LOOP),
    PROC_REPEAT(PrepItemUse_Loop),
PROC_LABEL(PREP_USE_CONFIRM),
    PROC_CALL(PrepItemUse_OpenConfirm),
    PROC_REPEAT(PrepItemUse_ConfirmLoop),
PROC_LABEL(PREP_USE_APPLY),
    PROC_CALL(PrepItemUse_Apply),
    PROC_YIELD,
    PROC_GOTO(PREP_USE_LOOP),
PROC_LABEL(PREP_USE_JUNA),
    PROC_CALL(PrepItemUse_StartJuna),
    PROC_YIELD,
    PROC_GOTO(PREP_USE_LOOP),
PROC_LABEL(PREP_USE_PROMOTE),
    PROC_CALL(PrepItemUse_FadeOut),
    PROC_WHILE(PrepItemUse_Fading),
    PROC_CALL(PrepItemUse_StartPromotion),
    PROC_YIELD,
    PROC_SLEEP(8),
    PROC_SLEEP(30),
    PROC_CALL(PrepItemUse_AfterPromotion),
    PROC_CALL(PrepItemUse_FadeIn),
    PROC_WHILE(PrepItemUse_Fading),
    PROC_GOTO(PREP_USE_LOOP),
PROC_LABEL(PREP_USE_CLOSE),
    PROC_CALL(PrepItemUse_FadeOut),
    PROC_WHILE(PrepItemUse_Fading),
PROC_LABEL(PREP_USE_END),
    PROC_END,
};

void StartPrepItemUseScreen(Unit* unit, Proc* parent) {
    // The unit is stored once the proc exists. The script's opening PROC_YIELD comes before the
    // display setup, which already reads the unit.
    Pu(Proc_StartBlocking(ProcScr_PrepItemUseScreen, parent))->unit = unit;
}

// HP is the maximum, not the current value, and constitution is the sum of character, class and
// bonus. The cast keeps the low 8 bits, so figures must lie within 0 to 255 to come through
// unchanged.
void GetPrepItemUseStats(Unit* unit, u8* stats) {
    const int con = unit->pCharacterData->baseCon + unit->pClassData->baseCon + unit->conBonus;
    const int values[kPrepUseStatCount] = {unit->maxHP, unit->pow, unit->skl, unit->spd,
                                           unit->lck,   unit->def, unit->res, con};
    for (int i = 0; i < kPrepUseStatCount; i++) stats[i] = (u8)values[i];
}

// HP and luck have fixed caps, with HP depending on the faction; the rest come from the class. An
// unknown stat returns 0, which PrepItemUseBarFill turns into an empty bar.
int GetPrepItemUseStatCap(Unit* unit, int stat) {
    const ClassData* c = unit->pClassData;
    switch (stat) {
    case 0: return UNIT_FACTION(unit) == FACTION_RED ? 120 : 60;
    case 1: return c->maxPow;
    case 2: return c->maxSkl;
    case 3: return c->maxSpd;
    case 4: return 30;
    case 5: return c->maxDef;
    case 6: return c->maxRes;
    case 7: return c->maxCon;
    }
    return 0;
}

int PrepItemUseBarFill(int stat, int cap) {
    // A content set may give a class maximum of 0: the bar stays empty rather than divide by it.
    if (cap <= 0) return 0;
    // Multiplying first keeps the fraction: 15 of 20 gives 360 / 20 = 18 pixels, where 15 / 20
    // would already be 0. The clamp below stops a stat above its cap from overrunning the bar.
    const int fill = stat * kPrepUseBarPixels / cap;
    return fill < 0 ? 0 : fill > kPrepUseBarPixels ? kPrepUseBarPixels : fill;
}

// Expects the item index, which PrepItemUse_Apply extracts with GetItemIndex, not the raw
// inventory value.
int IsPrepPromotionItem(int id) {
    return (id >= 100 && id <= 104) || id == 136 || id == 138 || (id >= 151 && id <= 153) || id == 193;
}

// Tells the loops apart by the proc's current repeat routine. A null proc, one without a script,
// or one in neither loop gives -1.
int GetPrepItemUseLoop(const Proc* screen) {
    if (!screen || !screen->script) return -1;
    if (screen->repeatRoutine == PrepItemUse_Loop) return PREP_USE_LOOP;
    if (screen->repeatRoutine == PrepItemUse_ConfirmLoop) return PREP_USE_CONFIRM;
    return -1;
}
