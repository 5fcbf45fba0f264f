// The unit pick screen and the unit swap animation.
#include "game/prep/prepunit.h"
#include <cstring>
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/prep/prepatmenu.h"
#include "game/prep/preproster.h"
#include "game/prep/prepmenu.h"
#include "game/prep/prepitemgfx.h"
#include "game/engine/uiwidget.h"
#include "game/engine/face.h"
#include "game/ui/helpbox.h"
#include "game/ui/statscreen.h"
#include "game/ui/uiscreens.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Lets the player choose the units to deploy from a scrolling roster of two a row, and animates a
// unit's map sprite travelling to another tile. OnInit takes the counts from the parent base menu,
// InitScreen builds the display and runs again after the unit list and the stat screen, Idle
// handles the keys, and OnEnd hands scroll and count back. A child proc draws the sprites each
// frame from the screen's fields. When hand and prevHand differ, a scroll is still owed and keys
// wait. The swap animation is a separate proc that changes the unit's position when it ends.
enum { PU_OPEN = 0, PU_IDLE = 1, PU_LIST = 3, PU_STAT = 4, PU_BACK = 10, PU_START = 99, PU_END = 100 };
constexpr int kSongMove = 101, kSongChoose = 106, kSongBack = 107, kSongRefused = 108;
constexpr int kMsgFixedUnit = 3154, kMsgBanned = 2186, kMsgNoWeapon = 2185;
constexpr int kVisibleRows = 6;
// The scroll bar right of the roster: 10 cells from (224, 32), the item screens' tiles.
constexpr int kScrollBarX = 224, kScrollBarY = 32, kScrollBarCells = 10, kScrollBarVram = 0x1000 + 0x1800,
              kScrollBarPalette = 4;
constexpr int kNameTiles = 5, kNameTexts = 14;
Text sNames[kNameTexts];
// The counter: its labels in one 10-tile text on BG0 row 1 from column 14 (above the roster),
// the numbers after them: remaining, then picked / limit.
constexpr int kMsgCounterLeft = 1441, kMsgCounterPicked = 1442;
constexpr int kCounterTiles = 10, kCounterRow = 1, kCounterColumn = 14;
Text sCounter;

// The left panel: the hovered unit's head (4 x 4 tiles at BG0 (1, 1)), its name centred in 56
// pixels and its level and experience beside it, its items from BG0 (0, 6), clear of the hand.
constexpr int kMsgLevel = 1255, kMsgExp = 1256;
constexpr int kChibiTile = 640, kChibiPalette = 6;
constexpr int kPanelColumn = 5, kPanelNameRow = 1, kPanelStatsRow = 3, kItemsColumn = 0, kItemsRow = 6;
constexpr int kPanelNameTiles = 7, kPanelStatTiles = 7;
Text sPanelName, sPanelStats, sItems[5];
// The chapter goal's strip on this screen: object tiles at 0x6000, palette 8.
constexpr int kGoalVram = 0x6000, kGoalPalette = 8;
constexpr int kSpriteLayer = 4;
// The help prompt under the goal strip: its picture (five tiles a row, two rows) at object tiles
// 11-15 with the last tile of its second row at 47, the bottom of the prompt's 8 x 16 piece.
constexpr int kPromptX = 32, kPromptY = 143, kPromptPalette = 2;
constexpr int kPromptTile = 11, kPromptRowTiles = 5, kObjRowTiles = 32, kTileBytes = 32;
constexpr u32 kObjVram = 0x06010000;

void LoadHelpPromptGfx() {
    const void* image = PrepAsset("Img_PrepHelpPrompt");
    if (!image) return;
    Decompress(image, gGenericBuffer);
    u8* at = HlvPtr<u8>(kObjVram + kPromptTile * kTileBytes);
    std::memcpy(at, gGenericBuffer, kPromptRowTiles * kTileBytes);
    // Object tiles are laid out 32 to a row, so the second picture row would start at 43. Only its
    // fifth tile, number 9 of the picture, is copied, to 11 + 32 + 4 = 47, leaving 43 to 46 alone.
    std::memcpy(at + (kObjRowTiles + kPromptRowTiles - 1) * kTileBytes,
                gGenericBuffer + (2 * kPromptRowTiles - 1) * kTileBytes, kTileBytes);
}

PrepUnitProc* Pu(Proc* proc) { return reinterpret_cast<PrepUnitProc*>(proc); }
// The screen has to be started as a child of the base menu: the counts and the start flag are read
// and written through the parent.
AtMenuProc* BaseMenu(Proc* proc) { return reinterpret_cast<AtMenuProc*>(proc->parent); }

// An odd count still needs its last row: 5 units give 4 / 2 + 1 = 3. With no units, -1 / 2
// truncates to 0, giving 1.
int RowCount() { return (PrepGetUnitAmount() - 1) / 2 + 1; }
int HandX(int index) { return index & 1 ? 168 : 112; }
// Row 3 at scroll 16 is at 48 - 16 + 24 = 56. The same 24 is in BG2's offset, which keeps the
// names level with the sprites and the hand.
int HandY(const PrepUnitProc* s, int index) { return 16 * (index / 2) - s->scroll + 24; }

void DrawName(int index) {
    // DrawVisibleNames asks for six full rows whatever the roster's size, so indexes past the end
    // are dropped here.
    if (index < 0 || index >= PrepGetUnitAmount()) return;
    Unit* unit = GetUnitFromPrepList(index);
    Text* t = &sNames[index % kNameTexts];
    // The layer's 32 tile rows hold 16 roster rows and wrap: roster row 17 is written to ring row
    // 1, which is tile row 2.
    int ringRow = (index / 2) % 16;
    u16* at = BG_GetMapBuffer(2) + ringRow * 2 * 32 + (index & 1 ? 23 : 16);
    PutDrawText(t, at, PrepUnitNameColour(unit), 0, kNameTiles, GetStringFromIndex(unit->pCharacterData->nameTextId));
    BG_EnableSync(2);
}

void DrawVisibleNames(const PrepUnitProc* s) {
    int first = s->scroll / 16;
    for (int row = first; row < first + kVisibleRows; row++) {
        DrawName(2 * row);
        DrawName(2 * row + 1);
    }
}

void DrawCounterLabels() {
    ClearText(&sCounter);
    Text_InsertDrawString(&sCounter, 6, 0, GetStringFromIndex(kMsgCounterLeft));
    Text_InsertDrawString(&sCounter, 41, 0, GetStringFromIndex(kMsgCounterPicked));
    PutText(&sCounter, PrepUnitCounterMap());
    BG_EnableSync(0);
}

void ErrorHelp(PrepUnitProc* s, int msg) {
    StartPrepErrorHelpbox(HandX(s->hand), HandY(s, s->hand), msg, reinterpret_cast<Proc*>(s));
    PlayUiSoundEffect(kSongRefused);
}

void PlaceScrollBar(const PrepUnitProc* s) {
    UpdateMenuScrollBarConfig(kScrollBarCells, s->scroll, RowCount(), kVisibleRows);
}

u16* Bg0(int x, int y) { return BG_GetMapBuffer(0) + y * 32 + x; }

void DrawLeftPanel(const PrepUnitProc* s) {
    // The panel is blanked first, up to column 12, so nothing of the last unit stays and the
    // counter from column 14 is not touched.
    for (int y = 1; y < kItemsRow; y++)
        for (int x = 0; x < 13; x++) *Bg0(x, y) = 0;
    Unit* unit = s->hand >= 0 && s->hand < PrepGetUnitAmount() ? GetUnitFromPrepList(s->hand) : nullptr;
    ClearText(&sPanelName);
    ClearText(&sPanelStats);
    if (UNIT_IS_VALID(unit)) {
        PutFaceChibi(GetUnitMiniPortraitId(unit), Bg0(1, 1), kChibiTile, kChibiPalette, 0);
        const char* name = GetStringFromIndex(unit->pCharacterData->nameTextId);
        Text_InsertDrawString(&sPanelName, GetStringTextCenteredPos(8 * kPanelNameTiles, name), TEXT_COLOR_SYSTEM_WHITE, name);
        Text_InsertDrawString(&sPanelStats, 0, TEXT_COLOR_SYSTEM_GOLD, GetStringFromIndex(kMsgLevel));
        Text_InsertDrawString(&sPanelStats, 24, TEXT_COLOR_SYSTEM_GOLD, GetStringFromIndex(kMsgExp));
    }
    PutText(&sPanelName, Bg0(kPanelColumn, kPanelNameRow));
    PutText(&sPanelStats, Bg0(kPanelColumn, kPanelStatsRow));
    if (UNIT_IS_VALID(unit)) {
        // The numbers go in after PutText, because their columns 7 and 10 lie inside the stats
        // text, which covers columns 5 to 11 and would overwrite them.
        PutNumberOrBlank(Bg0(kPanelColumn + 2, kPanelStatsRow), TEXT_COLOR_SYSTEM_BLUE, unit->level);
        PutNumberOrBlank(Bg0(kPanelColumn + 5, kPanelStatsRow), TEXT_COLOR_SYSTEM_BLUE, unit->exp);
    }
    DrawPrepScreenItems(Bg0(kItemsColumn, kItemsRow), sItems, unit, 0);
    BG_EnableSync(0);
}

// Each frame: the visible roster's map sprites, the hand, the goal strip and the buttons (Start
// once someone is picked, blinking 4 frames on and 4 off after Start began the chapter).
struct PrepUnitSpritesProc {
    u8 header[41];
    u8 pad29[3];
    PrepUnitProc* screen;   // 0x2C
    u16 frame;              // 0x30
};
static_assert(sizeof(PrepUnitSpritesProc) <= sizeof(Proc));

// While the list is between rows, the two windows hide the names' layer above and below it (and
// the sprites above it); on a whole row they are off.
void ClipListWhileScrolling(const PrepUnitProc* s) {
    constexpr u16 kWin0 = 0x2000, kWin1 = 0x4000;
    if (s->scroll % 16 == 0) {
        gLCDControlBuffer.dispcnt &= (u16)~(kWin0 | kWin1);
        return;
    }
    gLCDControlBuffer.dispcnt |= kWin0 | kWin1;
    // The six rows fill y 24 to 120, so window 1 starts at 120. Both windows leave out BG2; only
    // the lower one lets sprites through, since the goal strip, the buttons and the help prompt
    // are down there.
    gLCDControlBuffer.winH[0] = 240, gLCDControlBuffer.winH[1] = 0;   // window 0: right, left
    gLCDControlBuffer.winV[0] = 26, gLCDControlBuffer.winV[1] = 0;    // bottom, top
    gLCDControlBuffer.winH[2] = 240, gLCDControlBuffer.winH[3] = 0;   // window 1
    gLCDControlBuffer.winV[2] = 160, gLCDControlBuffer.winV[3] = 120;
    gLCDControlBuffer.winInOut[0] = 0x0B;   // BG0, BG1, BG3
    gLCDControlBuffer.winInOut[1] = 0x1B;   // and the sprites
    gLCDControlBuffer.winInOut[2] = 0x3F;   // outside: everything
}

void PrepUnitSprites_Loop(Proc* proc) {
    PrepUnitSpritesProc* w = reinterpret_cast<PrepUnitSpritesProc*>(proc);
    const PrepUnitProc* s = w->screen;
    w->frame++;
    ClipListWhileScrolling(s);
    for (int i = 0; i < PrepGetUnitAmount(); i++) {
        const int y = HandY(s, i);
        // The value tested is the row's distance from the top of the list. At scroll 16, row 0 is
        // at -16 and skipped, and row 6 at 80 is the last drawn; a row entering from below gets
        // its sprites only once it fits.
        if (y - 24 < -15 || y - 24 > 80) continue;
        PutUnitSprite(kSpriteLayer, HandX(i), y, GetUnitFromPrepList(i));
    }
    if (s->hand >= 0 && s->hand < PrepGetUnitAmount()) DisplayUiHand(HandX(s->hand) - 4, HandY(s, s->hand));
    PutPrepGoalStrip(4, 129, kGoalVram, kGoalPalette);
    if (s->picked > 0 && PrepSpriteDraw_ButtonShown(!s->startFlag, w->frame)) PutPrepStartButton(128, 130);
    PutPrepBButton(128, 143);
}

const ProcCmd sProcScr_PrepUnitSprites[] = {
    PROC_NAME("PrepUnitSprites"),
    PROC_REPEAT(PrepUnitSprites_Loop),
    PROC_END,
};

void StartSprites(PrepUnitProc* s) {
    // InitScreen comes here again after a visit to another screen; ending the old proc first keeps
    // two from drawing at once.
    Proc_EndEach(sProcScr_PrepUnitSprites);
    auto* w = reinterpret_cast<PrepUnitSpritesProc*>(Proc_Start(sProcScr_PrepUnitSprites, reinterpret_cast<Proc*>(s)));
    w->screen = s;
    w->frame = 0;
}

void PrepUnit_OnInit(Proc* proc) {
    PrepUnitProc* s = Pu(proc);
    MakePrepUnitList();
    s->hand = (s16)UnitGetIndexInPrepList(PrepGetLatestCharId());
    s->prevHand = s->hand;
    AtMenuProc* m = BaseMenu(proc);
    s->picked = m->deployedCount;
    s->limit = m->limit;
    s->scroll = m->rosterScroll;
    s->scrollSteps = 0;
    s->scrollSpeed = 4;
    s->startFlag = 0;
}

void PrepUnit_InitScreen(Proc* proc) {
    PrepUnitProc* s = Pu(proc);
    SetupPrepItemScreenDisplay(1, nullptr);
    // The scroll is worked out from the hand each time, since the hand may have been set anew
    // after the unit list or the stat screen. This has to come before the layer is placed and the
    // names are drawn.
    s->scroll = (s16)PrepUnitInitialScroll(s->hand, PrepGetUnitAmount());
    BG_SetPriority(0, 2);
    BG_SetPriority(1, 2);
    BG_SetPriority(2, 1);
    BG_SetPriority(3, 3);
    BG_SetPosition(2, 0, s->scroll - 24);
    for (Text& t : sNames) InitText(&t, kNameTiles);
    InitText(&sCounter, kCounterTiles);
    InitText(&sPanelName, kPanelNameTiles);
    InitText(&sPanelStats, kPanelStatTiles);
    for (Text& t : sItems) InitText(&t, 7);
    LoadPrepMenuSprites();
    Prep_DrawChapterGoal(kGoalVram, kGoalPalette);
    AtMenuProc* m = BaseMenu(proc);
    MakePrepUnitList();
    // The call gets pointers into the base menu and can change its counts, so picked and limit are
    // copied again afterwards.
    PrepAutoCapDeployUnits({&m->rosterSize, &m->deployedCount, &m->limit});
    s->picked = m->deployedCount;
    s->limit = m->limit;
    ApplyUnitSpritePalettes();
    for (int i = 0; i < 16; i++) gPaletteBuffer[(16 + 11) * 16 + i] = 0;
    PrepUpdateSMS();
    BG_Fill(BG_GetMapBuffer(2), 0);
    DrawVisibleNames(s);
    DrawCounterLabels();
    PrepUnit_DrawPickLeftBar(s);
    DrawLeftPanel(s);
    StartSprites(s);
    LoadHelpPromptGfx();
    StartHelpPromptSprite(kPromptX, kPromptY, kPromptPalette, proc);
    StartMuralBackground(proc, nullptr, -1);
    StartMenuScrollBarExt(proc, kScrollBarX, kScrollBarY, kScrollBarVram, kScrollBarPalette);
    PlaceScrollBar(s);
}

void PrepUnit_FadeIn(Proc*) { NewFadeIn(16); }
void PrepUnit_FadeOut16(Proc*) { NewFadeOut(16); }
void PrepUnit_FadeOut8(Proc*) { NewFadeOut(8); }
u32 PrepUnit_Fading(Proc*) { return FadeInExists() || FadeOutExists() ? 1 : 0; }

void ScrollTowardsHand(PrepUnitProc* s) {
    // Going down, the view moves until the hand's row is the fifth shown, with one row below it:
    // row 5 at scroll 0 gives a target of 16, reached in four frames at speed 4.
    int row = s->hand / 2;
    int target = s->scroll;
    if (row <= s->scroll / 16) target = 16 * (row > 0 ? row - 1 : 0);
    else if (row >= s->scroll / 16 + 5) target = 16 * (row - 4);
    // With nine rows the furthest scroll is 48, which shows rows 3 to 8; six rows or fewer give 0.
    int maxScroll = 16 * (RowCount() > kVisibleRows ? RowCount() - kVisibleRows : 0);
    if (target > maxScroll) target = maxScroll;
    if (target < 0) target = 0;
    if (s->scroll < target) s->scroll = (s16)(s->scroll + s->scrollSpeed > target ? target : s->scroll + s->scrollSpeed);
    else if (s->scroll > target) s->scroll = (s16)(s->scroll - s->scrollSpeed < target ? target : s->scroll - s->scrollSpeed);
    if (s->scroll % 16 == 0 || s->scroll == target) {
        DrawVisibleNames(s);
        s->prevHand = s->hand;
    }
}

void PrepUnit_Idle(Proc* proc) {
    PrepUnitProc* s = Pu(proc);
    BG_SetPosition(2, 0, s->scroll - 24);
    PlaceScrollBar(s);
    bool lHeld = gKeyStatusPtr->heldKeys & L_BUTTON;
    // Holding L doubles the scroll speed and takes the held keys instead of the repeated ones, so
    // the hand can move on every frame that owes no scroll.
    s->scrollSpeed = lHeld ? 8 : 4;
    // A move that needs scrolling leaves prevHand behind; keys are then ignored until
    // ScrollTowardsHand sets the two equal.
    if (s->hand != s->prevHand) {
        ScrollTowardsHand(s);
        return;
    }
    u16 keys = gKeyStatusPtr->newKeys;
    u16 moves = lHeld ? gKeyStatusPtr->heldKeys : gKeyStatusPtr->repeatedKeys;
    if (keys & START_BUTTON) {
        if (s->picked == 0) {
            PlayUiSoundEffect(kSongRefused);
            return;
        }
        PlayUiSoundEffect(kSongChoose);
        Proc_Goto(proc, PU_START);
        return;
    }
    if (keys & SELECT_BUTTON) {
        PlayUiSoundEffect(kSongChoose);
        Proc_Goto(proc, PU_LIST);
        return;
    }
    if (keys & R_BUTTON) {
        Proc_Goto(proc, PU_STAT);
        return;
    }
    if (keys & A_BUTTON) {
        if (PrepUnit_HandlePressA(s)) PrepUnit_DrawPickLeftBar(s);
        return;
    }
    if (keys & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PU_BACK);
        return;
    }
    int count = PrepGetUnitAmount();
    int hand = s->hand;
    // One direction is taken a frame and nothing wraps. With 7 units, Down from 5 would need index
    // 7 and does nothing, while Down from 4 reaches 6.
    if ((moves & DPAD_LEFT) && (hand & 1)) hand--;
    else if ((moves & DPAD_RIGHT) && !(hand & 1) && hand + 1 < count) hand++;
    else if ((moves & DPAD_UP) && hand >= 2) hand -= 2;
    else if ((moves & DPAD_DOWN) && hand + 2 < count) hand += 2;
    if (hand == s->hand) return;
    PlayUiSoundEffect(kSongMove);
    s->hand = (s16)hand;
    DrawLeftPanel(s);
    bool scrolls = ShouldPrepUnitMenuScroll(s->scroll, hand, count);
    if (!scrolls) s->prevHand = s->hand;
}

// Used on the way to the unit list and the stat screen. The unit under the hand is remembered, and
// what ends here is started again by InitScreen on the return.
void PrepUnit_EndDrawing(Proc* proc) {
    Proc_EndEach(sProcScr_PrepUnitSprites);
    PrepSetLatestCharId(UNIT_CHAR_ID(GetUnitFromPrepList(Pu(proc)->hand)));
    EndHelpPromptSprite();
    EndMuralBackground();
    EndMenuScrollBar();
}
void PrepUnit_StartUnitList(Proc* proc) { StartUnitListScreenPrepMenu(proc); }
void PrepUnit_AfterUnitList(Proc* proc) {
    // The list is rebuilt before the lookup so the index fits its present order. Setting prevHand
    // as well means no scroll is owed once InitScreen has placed the view.
    MakePrepUnitList();
    Pu(proc)->hand = Pu(proc)->prevHand = (s16)PrepGetLatestUnitIndex();
}
void PrepUnit_StartStat(Proc* proc) { StartStatScreen(GetUnitFromPrepList(Pu(proc)->hand), proc); }
void PrepUnit_AfterStat(Proc* proc) {
    MakePrepUnitList();
    Pu(proc)->hand = Pu(proc)->prevHand = (s16)GetLatestUnitIndexInPrepListByUId();
}

void PrepUnit_Start(Proc* proc) {
    AtMenuProc* m = BaseMenu(proc);
    m->startFlag = 1;
    // The parent is sent to its end now, while this proc still has its 30-frame wait and fade
    // ahead. The flag below makes the Start button blink during that time.
    Proc_Goto(proc->parent, 6);   // the base menu's end
    Pu(proc)->startFlag = 1;
}

// As the script's end handler this also runs when the proc is ended from outside, so scroll and
// count still get back to the base menu.
void PrepUnit_OnEnd(Proc* proc) {
    PrepUnitProc* s = Pu(proc);
    AtMenuProc* m = BaseMenu(proc);
    m->rosterScroll = s->scroll;
    m->deployedCount = s->picked;
    if (s->hand >= 0 && s->hand < PrepGetUnitAmount()) PrepSetLatestCharId(UNIT_CHAR_ID(GetUnitFromPrepList(s->hand)));
    Proc_EndEach(sProcScr_PrepUnitSprites);
    EndHelpPromptSprite();
    EndMuralBackground();
    EndMenuScrollBar();
}

}  // namespace

// clang-format off
const ProcCmd ProcScr_PrepUnitScreen[] = {
    PROC_NAME("PrepUnit"),
    PROC_ONEND(PrepUnit_OnEnd),
PROC_LABEL(PU_OPEN),
    PROC_CALL(PrepUnit_OnInit),
    PROC_CALL(PrepUnit_InitScreen),
    PROC_CALL(PrepUnit_FadeIn),
    PROC_WHILE(PrepUnit_Fading),

PROC_LABEL(PU_IDLE),
    PROC_REPEAT(PrepUnit_Idle),

PROC_LABEL(PU_LIST),
    PROC_CALL(PrepUnit_FadeOut16),
    PROC_WHILE(PrepUnit_Fading),
    PROC_CALL(PrepUnit_EndDrawing),
    PROC_CALL(PrepUnit_StartUnitList),
    PROC_YIELD,
    PROC_CALL(PrepUnit_AfterUnitList),
    PROC_CALL(PrepUnit_InitScreen),
    PROC_CALL(PrepUnit_FadeIn),
    PROC_WHILE(PrepUnit_Fading),
    PROC_GOTO(PU_IDLE),

PROC_LABEL(PU_STAT),
    PROC_SLEEP(2),
    PROC_CALL(PrepUnit_EndDrawing),
    PROC_CALL(PrepUnit_StartStat),
    PROC_YIELD,
    PROC_CALL(PrepUnit_AfterStat),
    PROC_CALL(PrepUnit_InitScreen),
    PROC_SLEEP(2),
    PROC_GOTO(PU_IDLE),

PROC_LABEL(PU_START),
    PROC_CALL(PrepUnit_Start),
    PROC_SLEEP(30),
    PROC_CALL(PrepUnit_FadeOut8),
    PROC_WHILE(PrepUnit_Fading),
    PROC_GOTO(PU_END),

PROC_LABEL(PU_BACK),
    PROC_CALL(PrepUnit_FadeOut16),
    PROC_WHILE(PrepUnit_Fading),

PROC_LABEL(PU_END),
    PROC_END,
};
// clang-format on

PrepUnitProc* FindPrepUnitScreen() { return Pu(Proc_Find(ProcScr_PrepUnitScreen)); }

u16* PrepUnitCounterMap() { return BG_GetMapBuffer(0) + 32 * kCounterRow + kCounterColumn; }

void PrepUnit_DrawPickLeftBar(PrepUnitProc* s) {
    u16* at = PrepUnitCounterMap();
    // With limit 8 and 5 picked this shows 3 left and 5/8 in colour 2; at 8/8 the 0 left takes
    // colour 1 and the pair colour 4. More picked than the limit counts as 0 left.
    const int left = s->limit > s->picked ? s->limit - s->picked : 0;
    const int full = s->picked == s->limit ? 4 : 2;
    // The labels again under the numbers (a two-digit count covers a label tile).
    PutText(&sCounter, at);
    // Picked, slash and limit stand to the right of the ten-tile text, so placing that text does
    // not wipe their old digits.
    for (int i = kCounterTiles; i < kCounterTiles + 5; i++) at[i] = at[32 + i] = 0;   // two tiles tall
    PutNumberOrBlank(at + 4, left == 0 ? 1 : 2, left);
    PutNumberOrBlank(at + 11, full, s->picked);
    PutSpecialChar(at + 12, full, TEXT_SPECIAL_SLASH);
    PutNumberOrBlank(at + 14, full, s->limit);
    BG_EnableSync(0);
}

int PrepUnitNameColour(Unit* unit) {
    // The forced test comes first, so such a unit gets colour 4 whatever its deployed state.
    if (IsCharacterForceDeployed(UNIT_CHAR_ID(unit))) return 4;
    return unit->state & US_NOT_DEPLOYED ? 1 : 0;
}

// This deploys the unit as well as checking the limit. The flags are cleared before DrawName,
// whose colour depends on them. A result of 1 tells Idle to redraw the counter.
int PrepCheckCanSelectUnit(PrepUnitProc* s, Unit* unit) {
    if (s->picked >= s->limit) {
        PlayUiSoundEffect(kSongRefused);
        return 0;
    }
    s->picked++;
    unit->state &= ~(US_NOT_DEPLOYED | US_UNSELECTABLE);
    RegisterSioPid(UNIT_CHAR_ID(unit));
    PlayUiSoundEffect(kSongChoose);
    DrawName(s->hand);
    return 1;
}

int PrepCheckCanUnselectUnit(PrepUnitProc* s, Unit* unit) {
    if (IsCharacterForceDeployed(UNIT_CHAR_ID(unit))) {
        PlayUiSoundEffect(kSongRefused);
        return 0;
    }
    if (s->picked) s->picked--;
    unit->state |= US_NOT_DEPLOYED | US_UNSELECTABLE;
    RemoveSioPid(UNIT_CHAR_ID(unit));
    PlayUiSoundEffect(kSongBack);
    DrawName(s->hand);
    return 1;
}

int PrepUnit_HandlePressA(PrepUnitProc* s) {
    if (s->hand < 0 || s->hand >= PrepGetUnitAmount()) return 0;
    Unit* unit = GetUnitFromPrepList(s->hand);
    if (unit->state & kPrepFixedUnit) {
        ErrorHelp(s, kMsgFixedUnit);
        return 0;
    }
    // A deployed unit can be taken out without the Link Arena tests, which apply only to adding
    // one.
    if (!(unit->state & US_NOT_DEPLOYED)) return PrepCheckCanUnselectUnit(s, unit);
    if (CheckInLinkArena()) {
        if (!CanUnitBeDeployedLinkArena(unit)) {
            ErrorHelp(s, kMsgBanned);
            return 0;
        }
        if (!CanUnitFightInLinkArena(unit)) {
            ErrorHelp(s, kMsgNoWeapon);
            return 0;
        }
    }
    return PrepCheckCanSelectUnit(s, unit);
}

int ShouldPrepUnitMenuScroll(int scroll, int hand, int count) {
    int row = hand / 2;
    int rows = (count - 1) / 2 + 1;
    if (scroll > 15 && row <= scroll / 16) return 1;
    // The last row is left out because no row follows it to bring in: with 9 rows, row 5 scrolls
    // at scroll 0, but row 8 does not at scroll 48.
    if (row < rows - 1 && row >= scroll / 16 + 5) return 1;
    return 0;
}

int PrepUnitInitialScroll(int hand, int count) {
    int row = hand / 2;
    int rows = (count - 1) / 2 + 1;
    if (rows <= kVisibleRows) return 0;
    // The hand's row becomes the fifth shown, with a row below it, but the last row becomes the
    // sixth: of 10 rows, row 6 gives 32 and row 9 gives 64, which ends the view on the last row.
    if (row >= kVisibleRows - 1) return row == rows - 1 ? 16 * (row - 5) : 16 * (row - 4);
    return row > 0 ? 16 * (row - 1) : 0;
}

// ---- The swap animation ----

namespace {

PrepUnitSwapProc* Swap(Proc* proc) { return reinterpret_cast<PrepUnitSwapProc*>(proc); }

void PrepUnitSwap_Loop(Proc* proc) {
    PrepUnitSwapProc* s = Swap(proc);
    int x, y;
    PrepUnitSwapPosition(s, s->counter, &x, &y);
    x -= gBmSt.cameraX;
    y -= gBmSt.cameraY;
    // Each unsigned compare folds two tests into one, as a negative sum becomes huge: the sprite
    // is drawn for x -16 to 240 and y -32 to 160.
    if ((unsigned)(x + 16) <= 256 && (unsigned)(y + 32) <= 192) {
        PutPrepUnitMarker(x, y - 12);
        PutUnitSprite(4, x, y, s->unit);
    }
    // Counter 0 and counter equal to frames are both drawn, so the last picture is exactly on the
    // target tile.
    if (++s->counter > s->frames) Proc_Break(proc);
}

// As the end handler this also runs if the proc is ended early, so the unit still gets its tile
// and its sprite back. The pixel targets were tile numbers times 16, so the division is exact.
void PrepUnitSwap_OnEnd(Proc* proc) {
    PrepUnitSwapProc* s = Swap(proc);
    s->unit->xPos = (s8)(s->x1 / 16);
    s->unit->yPos = (s8)(s->y1 / 16);
    ShowUnitSprite(s->unit);
}

const ProcCmd sProcScr_PrepUnitSwap[] = {
    PROC_NAME("PrepUnitSwap"),
    PROC_ONEND(PrepUnitSwap_OnEnd),
    PROC_YIELD,
    PROC_REPEAT(PrepUnitSwap_Loop),
    PROC_END,
};

}  // namespace

void PutPrepUnitMarker(int x, int y) {
    static const u16 kObj16x16[] = {1, 0x0000, 0x4000, 0};
    constexpr int kMarkerTile = 6;
    PutSprite(4, x, y, kObj16x16, kMarkerTile);
}

// The shortest move still takes 12 frames and 512 pixels take 48; 128 pixels take 12 + 36 / 4 =
// 21.
int PrepUnitSwapFrameCount(int distance) { return Interpolate(0, 12, 48, distance, 512); }
// Starting at 4096 keeps the divisor from being 0 at distance 0. It grows with distance, so long
// paths bow less in proportion to their length.
int PrepUnitSwapDivisor(int distance) { return Interpolate(0, 4096, 131072, distance, 512); }

void PrepUnitSwapPosition(const PrepUnitSwapProc* s, int counter, int* x, int* y) {
    // t runs from 0 to 65536, so t / 512 runs from 0 to 128, half of the 256-step sine: 0 at both
    // ends and greatest halfway. That offset is added at right angles to the line, as (dy, -dx),
    // so two units changing places bow to opposite sides.
    int t = Interpolate(0, 0, 65536, counter, s->frames);
    int sine = (s16)SinLookup((t / 512) & 0xFF);
    int dx = s->x1 - s->x0, dy = s->y1 - s->y0;
    *x = s->x0 + (int)((s64)dx * t / 65536) + dy * sine / s->divisor;
    *y = s->y0 + (int)((s64)dy * t / 65536) - dx * sine / s->divisor;
}

void StartPrepUnitSwap(Proc* parent, Unit* unit, int tileX, int tileY) {
    PrepUnitSwapProc* s = Swap(Proc_Start(sProcScr_PrepUnitSwap, parent));
    s->unit = unit;
    // The start is read from the unit's present tile, so this has to be called before the position
    // is changed. Three tiles right and four down is 48 by 64 pixels, a distance of 80.
    s->x0 = 16 * unit->xPos;
    s->y0 = 16 * unit->yPos;
    s->x1 = 16 * tileX;
    s->y1 = 16 * tileY;
    int dx = s->x1 - s->x0, dy = s->y1 - s->y0;
    int d = (int)Sqrt((u32)(dx * dx + dy * dy));
    s->divisor = PrepUnitSwapDivisor(d);
    s->frames = PrepUnitSwapFrameCount(d);
    s->counter = 0;
    // The standing sprite is hidden while the loop draws the moving one; the end handler shows it
    // again.
    HideUnitSprite(unit);
}

// Nonzero while at least one swap is still moving, so a caller can wait on it.
int PrepUnitSwapProcExits() { return Proc_Find(sProcScr_PrepUnitSwap) != nullptr; }
