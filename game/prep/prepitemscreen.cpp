// The preparation items screen.
#include "game/prep/prepitemscreen.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/sms.h"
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
#include "game/prep/prepitemgfx.h"
#include "game/prep/preproster.h"
#include "game/prep/prepsupply.h"
#include "game/prep/prepitemlist.h"
#include "game/prep/prepitemuse.h"
#include "game/prep/prepsell.h"
#include "game/prep/preptrade.h"
#include "game/ui/helpbox.h"
#include "game/ui/statscreen.h"
#include "port/hlv_globals.h"
#include "port/ostravel/ostravel_items.h"

namespace {

// Runs the screen where a unit is picked from a three-column grid and then given an item command:
// trade, list, use, give all, supply or shop. The proc script at the end is the control flow: the
// grid loop sets selected, the command loop jumps to a sub-screen label, and each sub-screen is
// entered by ending this screen's drawing and left by setting it up again. The hover, selected and
// scroll fields index the roster built by MakePrepUnitList, so that list must exist before they
// are used. On the world map the same grid can also serve as a plain unit picker that ends on the
// choice. A child proc draws the map sprites from the same fields each frame.
constexpr int kSongMove = 101, kSongChoose = 106, kSongBack = 107, kSongRefused = 108;
constexpr int kMsgLinkArena = 2187;
constexpr int kMsgPrompt1 = 1411, kMsgPrompt2 = 1412;
constexpr int kCommandLabels[PREP_ITEM_CMD_COUNT] = {1428, 1429, 1430, 1434, 1432, 1433};
constexpr int kMsgSell = 1431;
constexpr int kSecretShopItem = 114;
constexpr int kNodeMenuSecretShop = 2, kNodeMenuItems = 3;
// Sixteen name rows of two tiles fill the 32-tile height of the background map, after which rows
// wrap to the top.
constexpr int kRingRows = 16;
constexpr int kFaceSlotX[2] = {60, 180}, kFaceY = 76, kFaceDisp[2] = {0x503, 0x502};
constexpr int kLeftPanelX = 2, kRightPanelX = 17, kPanelY = 9;
constexpr int kWindowVram = 0x6000, kWindowPalette = 5, kPopupVram = 0x800, kPopupPalette = 10;
constexpr int kItemIconAttr = 0x4000;
constexpr int kSpriteLayer = 4;

// The shared text handles: 15 names, two panels of five lines, three command lines, the funds
// and the detail name.
struct PrepItemTexts {
    Text names[15];
    Text panels[2][5];
    Text commands[3];
    Text funds;
    Text detailName;
    Text prompt[2];
};
// Shared static handles, so one screen at a time. SetupGfx initialises them again after each
// sub-screen.
PrepItemTexts sTexts;

PrepItemScreenProc* Ps(Proc* proc) { return reinterpret_cast<PrepItemScreenProc*>(proc); }
bool OnWorldMap() { return (gGMData[0] & 1) != 0; }
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
int Count() { return PrepGetUnitAmount(); }
// Gives null for an index outside the roster, including kPrepItemNone if it lies past the end, so
// callers can pass grid cells that have no unit.
Unit* UnitAt(int index) { return index >= 0 && index < Count() ? GetUnitFromPrepList(index) : nullptr; }
// Scroll position of the last row: ten units in three columns give 9 / 3 * 16 = 48. An empty
// roster gives 0, since -1 / 3 truncates to 0.
int LastRowPixels() { return (Count() - 1) / kPrepItemGridColumns * 16; }
int CellX(int index) { return index % kPrepItemGridColumns * 64 + 24; }
// The 4 is the grid's top margin and matches the -4 that PlaceGrid gives the background, so
// sprites and names stay level.
int CellY(const PrepItemScreenProc* s, int index) { return index / kPrepItemGridColumns * 16 - s->scroll + 4; }
bool SecretShop() { return OnWorldMap() && GetGMapBaseMenuKind() == kNodeMenuSecretShop; }
// The unit must not be null. Empty slots are skipped before the item number is compared.
bool HoldsSecretShopItem(Unit* unit) {
    for (u16 item : unit->items)
        if (item && GetItemIndex(item) == kSecretShopItem) return true;
    return false;
}

// ---- Drawing ----

void DrawName(const PrepItemScreenProc*, int index) {
    Unit* unit = UnitAt(index);
    if (!unit) return;
    const int row = index / kPrepItemGridColumns, column = index % kPrepItemGridColumns;
    Text* t = &sTexts.names[index % 15];
    // In the secret shop picker, units without the needed item are greyed; the grid loop refuses
    // them by the same test.
    const int colour = SecretShop() && !HoldsSecretShopItem(unit) ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_WHITE;
    u16* at = gBG2TilemapBuffer + (row % kRingRows) * 2 * 32 + column * 8;
    ClearText(t);
    PutDrawText(t, at, colour, 0, 5, GetStringFromIndex(unit->pCharacterData->nameTextId));
    BG_EnableSyncByMask(4);
}

void DrawNameRow(const PrepItemScreenProc* s, int row) {
    for (int c = 0; c < kPrepItemGridColumns; c++) DrawName(s, row * kPrepItemGridColumns + c);
}

void DrawVisibleNames(const PrepItemScreenProc* s) {
    const int first = s->scroll / 16;
    // One row more than fits is drawn, so the row below is ready when the grid starts to scroll.
    for (int row = first; row < first + kPrepItemGridVisibleRows + 1; row++) DrawNameRow(s, row);
}

void PlaceGrid(const PrepItemScreenProc* s) {
    // A background position of -40 shifts the names 40 pixels right. The sprites start at 24, so
    // each name begins 16 pixels after its sprite.
    BG_SetPosition(2, (u16)-40, (u16)(s->scroll - 4));
    UpdateMenuScrollBarConfig(6, s->scroll, (Count() - 1) / kPrepItemGridColumns + 1, kPrepItemGridVisibleRows);
}

// Panel 0 is on the left, panel 1 on the right. The whole area is cleared first, so a shorter
// inventory leaves no old lines, and a null unit simply empties the panel.
void DrawPanel(int panel, Unit* unit) {
    Text* texts = sTexts.panels[panel];
    u16* at = Bg0(panel ? kRightPanelX : kLeftPanelX, kPanelY);
    for (int r = 0; r < 10; r++)
        for (int c = 0; c < 13; c++) at[r * 32 + c] = 0;
    if (unit) {
        // Stops at the first empty slot, which relies on the inventory being packed from slot 0.
        for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
            const int item = unit->items[slot];
            const bool usable = IsItemDisplayUsable(unit, item);
            // Each slot takes two tile rows, hence 64 entries: the icon first, the name two tiles
            // in and the uses at tile 11.
            u16* line = at + slot * 64;
            DrawIcon(line, GetItemIconId(item), kItemIconAttr);
            ClearText(&texts[slot]);
            PutDrawText(&texts[slot], line + 2, usable ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY, 0, 9,
                        GetItemName(item));
            PutNumberOrBlank(line + 11, usable ? TEXT_COLOR_SYSTEM_BLUE : TEXT_COLOR_SYSTEM_GRAY,
                             Ostravel_ShownUses(item, unit));
        }
    }
    BG_EnableSyncByMask(1);
}

void DrawFunds() {
    ShowPrepFundsSpriteAt(168, 133);
    // The old digits are wiped first, because a smaller amount has fewer digits and would not
    // cover them. HideFunds clears the same cells.
    for (int x = 19; x <= 28; x++) *Bg0(x, 17) = 0;
    PutNumber(Bg0(27, 17), TEXT_COLOR_SYSTEM_BLUE, GetPartyGoldAmount());
    PutSpecialChar(Bg0(28, 17), TEXT_COLOR_SYSTEM_GOLD, 30);
    BG_EnableSyncByMask(1);
}

void HideFunds() {
    for (int x = 19; x <= 28; x++) *Bg0(x, 17) = 0;
    HidePrepFundsSprite();
    BG_EnableSyncByMask(1);
}

// The grey state is worked out at the moment of drawing, so the labels must be drawn again after
// anything that changes it, such as giving all items away.
void DrawCommandLabels(const PrepItemScreenProc* s) {
    Unit* unit = UnitAt(s->selected);
    for (int line = 0; line < 3; line++) {
        Text* t = &sTexts.commands[line];
        // Both labels of a line share one text handle, 32 pixels apart, so it is cleared once
        // before the pair and not between them.
        ClearText(t);
        for (int column = 0; column < 2; column++) {
            const int command = line * 2 + column;
            // On the world map the shop command sells instead, so its label changes; RunCommand
            // makes the same switch for the jump.
            const int msg = command == PREP_ITEM_CMD_SHOP && OnWorldMap() ? kMsgSell : kCommandLabels[command];
            const bool grey = IsPrepItemCommandGrey(s, command, unit);
            Text_InsertDrawString(t, column * 32, grey ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_WHITE,
                                  GetStringFromIndex(msg));
        }
        PutText(t, Bg0(19, 10 + 2 * line));
    }
    BG_EnableSyncByMask(1);
}

void ClearCommandArea() {
    for (int y = 10; y < 16; y++)
        for (int x = 18; x < 30; x++) *Bg0(x, y) = 0;
    BG_EnableSyncByMask(1);
}

void DrawPrompt() {
    ClearCommandArea();
    PutDrawText(&sTexts.prompt[0], Bg0(19, 11), TEXT_COLOR_SYSTEM_WHITE, 0, 10, GetStringFromIndex(kMsgPrompt1));
    PutDrawText(&sTexts.prompt[1], Bg0(19, 13), TEXT_COLOR_SYSTEM_WHITE, 0, 10, GetStringFromIndex(kMsgPrompt2));
}

// Keeps the left face and the left panel on the hovered unit. Used while no unit has been chosen
// yet.
void ShowHover(PrepItemScreenProc* s) {
    UpdatePrepItemScreenFace(s, 0, UnitAt(s->hover), kFaceSlotX[0], kFaceY, kFaceDisp[0]);
    DrawPanel(0, UnitAt(s->hover));
}

// ---- The map-sprite worker ----

struct SpriteWorkerProc {
    u8 header[41];
    u8 pad29[3];
    PrepItemScreenProc* screen;   // 0x2C
};

void PrepItemScreen_PutSprites(Proc* proc) {
    const PrepItemScreenProc* s = reinterpret_cast<SpriteWorkerProc*>(proc)->screen;
    for (int i = 0; i < Count(); i++) {
        const int y = CellY(s, i);
        // Sprites that would fall outside the grid's band are not put. The margin above lets a row
        // slide partly out at the top while scrolling.
        if (y < -20 || y > 48) continue;
        // The lower two visible rows of the two left columns lie under the details.
        if (s->details && i % kPrepItemGridColumns < 2 && y - 4 >= 32) continue;
        PutUnitSprite(kSpriteLayer, CellX(i), y, GetUnitFromPrepList(i));
    }
}

const ProcCmd sProcScr_PrepItemScreenSprites[] = {
    PROC_NAME("PrepItemScreenSprites"),
    PROC_REPEAT(PrepItemScreen_PutSprites),
    PROC_END,
};

// ---- Steps ----

void PrepItemScreen_Init(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    // Bit 0 records that the world map's screen was left with B; Finish reads it.
    s->flags &= (u8)~1;
    s->selected = kPrepItemNone;
    s->help = kPrepItemNone;
    s->cursor = 0;
    s->scroll = 0;
    s->scrollStep = 4;
    s->details = 0;
    for (int i = 0; i < 2; i++) {
        s->faceUnit[i] = nullptr;
        s->faceX[i] = s->faceY[i] = 0;
        s->faceDisp[i] = 0;
    }
    // Convoy access is read once and kept for the life of the screen.
    s->convoyAccess = (u8)HasConvoyAccess();
}

// Runs at the start and again after each sub-screen, matching what EndDrawing took down. It
// restores resources and the grid position only; the steps that follow it in the script draw the
// contents.
void PrepItemScreen_SetupGfx(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    SetupPrepItemScreenDisplay();
    for (Text& t : sTexts.names) InitText(&t, 5);
    for (auto& panel : sTexts.panels)
        for (Text& t : panel) InitText(&t, 9);
    for (Text& t : sTexts.commands) InitText(&t, 10);
    InitText(&sTexts.funds, 6);
    InitText(&sTexts.detailName, 5);
    for (Text& t : sTexts.prompt) InitText(&t, 10);
    // The roster must be rebuilt before Count and the index lookup below, which both read it.
    MakePrepUnitList();
    // EndDrawing saved the hovered unit's character, so the hand returns to the same unit even if
    // its place in the list has changed. An empty roster gives 0.
    s->hover = (u8)(Count() ? UnitGetIndexInPrepList(PrepGetLatestCharId()) : 0);
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_Fill(gBG2TilemapBuffer, 0);
    // Window 0 over the names' band: BG2 only inside.
    gLCDControlBuffer.dispcnt |= 0x2000;
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winV[0] = 68;
    gLCDControlBuffer.winV[1] = 4;
    gLCDControlBuffer.winInOut[0] = 0x3F;
    gLCDControlBuffer.winInOut[2] = 0x3B;
    BG_SetPosition(0, 4, (u16)-4);
    BG_SetPosition(1, 0, 4);
    StartMuralBackground(proc, nullptr, -1);
    SpriteWorkerProc* w = reinterpret_cast<SpriteWorkerProc*>(Proc_Start(sProcScr_PrepItemScreenSprites, proc));
    // The worker reads the scroll and details fields through this pointer, so it must be set
    // before its first frame of drawing.
    w->screen = s;
    StartMenuScrollBarExt(proc, 224, 11, 0x1000 + 0x1800, 4);
    PrepUpdateSMS();
    StartDrawPrepFundsSprite(168, 133, 11, proc);
    StartDrawPrepUnitInfoBgSprites(proc);
    // Jumps straight to a scroll that shows the hover, so there is no scrolling animation on
    // entry.
    s->scroll = (u16)PrepItemScreenAlignScroll(s->hover, s->scroll, Count());
    PlaceGrid(s);
    BG_EnableSyncByMask(0xF);
}

// Draws the state with no unit chosen: prompt, hovered unit, names and funds. Also used when the
// command menu is cancelled, so it has to undo what Details drew.
void PrepItemScreen_Reinit(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    s->scroll = (u16)PrepItemScreenAlignScroll(s->hover, s->scroll, Count());
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG2TilemapBuffer, 0);
    PutImg_PrepItemUseUnk(kWindowVram, kWindowPalette);
    PutImg_PrepPopupWindow(kPopupVram, kPopupPalette);
    ShowHover(s);
    DrawPrompt();
    // With details off, the sprite worker again shows the units that lay under the details block.
    s->details = 0;
    DrawVisibleNames(s);
    PlaceGrid(s);
    DrawFunds();
    HideUnitInfoBgSprites();
    StartHelpPromptSprite(120, 140, 2, proc);
}

void PrepItemScreen_FadeIn(Proc*) { NewFadeIn(16); }
void PrepItemScreen_FadeOut(Proc*) { NewFadeOut(16); }
u32 PrepItemScreen_Fading(Proc*) { return FadeInExists() || FadeOutExists() ? 1 : 0; }

// One frame of scrolling toward the hover; false while the grid is still moving.
bool AutoScroll(PrepItemScreenProc* s) {
    s->scrollStep = (gKeyStatusPtr->heldKeys & L_BUTTON) ? 8 : 4;
    const int r = s->hover / kPrepItemGridColumns * 16;
    if (r - s->scroll > 32 && s->scroll + 48 < LastRowPixels()) s->scroll = (u16)(s->scroll + s->scrollStep);
    else if (r - s->scroll <= 15 && s->scroll > 0) s->scroll = (u16)(s->scroll - s->scrollStep);
    else if (s->scroll % 16) s->scroll = (u16)(s->scroll + s->scrollStep);
    PlaceGrid(s);
    return s->scroll % 16 == 0;
}

// The grid's cursor move; true when the hover changed.
bool MoveHover(PrepItemScreenProc* s) {
    // With L held the held keys are used directly, so the hand moves on each settled frame without
    // waiting for the key repeat.
    const u16 moves = (gKeyStatusPtr->heldKeys & L_BUTTON) ? gKeyStatusPtr->heldKeys : gKeyStatusPtr->repeatedKeys;
    const int count = Count();
    int i = s->hover;
    // The first matching direction wins, and edges do not wrap. Down needs a unit exactly below:
    // with eight units, index 5 stays put because 8 is past the end. The literal 3 must stay equal
    // to kPrepItemGridColumns.
    if ((moves & DPAD_UP) && i > 2) i -= 3;
    else if ((moves & DPAD_DOWN) && i + 3 < count) i += 3;
    else if ((moves & DPAD_LEFT) && i % 3 != 0) i--;
    else if ((moves & DPAD_RIGHT) && i % 3 != 2 && i + 1 < count) i++;
    if (i == s->hover) return false;
    s->hover = (u8)i;
    // These tests mirror the ones in AutoScroll. The row about to scroll in is drawn now, before
    // the grid starts moving; with scroll 16 and the hover on row 1 that is row 0.
    const int y = i / 3 * 16 - s->scroll;
    if (y <= 15 && s->scroll > 0) DrawNameRow(s, s->scroll / 16 - 1);
    else if (y > 32 && s->scroll + 48 < LastRowPixels()) DrawNameRow(s, s->scroll / 16 + kPrepItemGridVisibleRows);
    PlayUiSoundEffect(kSongMove);
    return true;
}

void PutHands(const PrepItemScreenProc* s) {
    if (s->selected != kPrepItemNone) {
        const int y = CellY(s, s->selected);
        // Same condition as in the sprite worker, so the frozen hand disappears together with the
        // unit it marks.
        const bool hidden = s->details && s->selected % 3 < 2 && y - 4 >= 32;
        if (!hidden && y > -16 && y < 68) DisplayFrozenUiHand(CellX(s->selected) - 16, y);
    }
    DisplayUiHand(CellX(s->hover) - 16, CellY(s, s->hover));
}

void PrepItemScreen_GridLoop(Proc* proc) {
    // The checks run in a fixed order: empty roster, scrolling, then R, A, B and movement. Each
    // action returns at once, so a frame performs at most one of them.
    PrepItemScreenProc* s = Ps(proc);
    PrepItemDrawPopupBox(136, 89, 9, 4, 0xA440);
    // An empty roster (the world map's picker with nobody): nothing to point at.
    if (Count() == 0) {
        if (gKeyStatusPtr->newKeys & B_BUTTON) {
            // Marks the exit as a cancel, so Finish resets the world map menu's unit. Leaving by a
            // choice keeps the bit clear.
            if (OnWorldMap()) s->flags |= 1;
            PlayUiSoundEffect(kSongBack);
            Proc_Goto(proc, PREP_ITEM_END);
        }
        return;
    }
    // No key is read until the grid rests on a whole row.
    if (!AutoScroll(s)) {
        PutHands(s);
        return;
    }
    PutHands(s);
    const u16 keys = gKeyStatusPtr->newKeys;
    if (keys & R_BUTTON) {
        Proc_Goto(proc, PREP_ITEM_STAT);
        return;
    }
    if (keys & A_BUTTON) {
        // Here the grid is only a picker. The screen ends on the hovered unit, and EndDrawing
        // records it as the latest character for the caller.
        if (OnWorldMap() && GetGMapBaseMenuKind() != kNodeMenuItems) {
            if (GetGMapBaseMenuKind() == kNodeMenuSecretShop && !HoldsSecretShopItem(UnitAt(s->hover))) {
                PlayUiSoundEffect(kSongRefused);
                return;
            }
            PlayUiSoundEffect(kSongChoose);
            Proc_Goto(proc, PREP_ITEM_END);
            return;
        }
        s->selected = s->hover;
        // The hover moves to a neighbour, so that if the player goes on to pick a partner the hand
        // does not start on the chosen unit itself.
        s->hover = (u8)PrepItemScreenHoverAfterChoice(s->hover, Count());
        PlayUiSoundEffect(kSongChoose);
        Proc_Goto(proc, PREP_ITEM_DETAILS);
        return;
    }
    if (keys & B_BUTTON) {
        if (OnWorldMap()) s->flags |= 1;
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PREP_ITEM_END);
        return;
    }
    if (MoveHover(s)) ShowHover(s);
}

// Shows the chosen unit's name, level, experience, face and items. Wiping BG0 also removes the
// prompt and the funds, so the script must follow it with the funds and command steps.
void PrepItemScreen_Details(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    Unit* unit = UnitAt(s->selected);
    BG_Fill(gBG0TilemapBuffer, 0);
    PutImg_PrepItemUseUnk(kWindowVram, kWindowPalette);
    // Tells the sprite worker and PutHands to leave out the cells now covered by the block.
    s->details = 1;
    DrawPanel(0, unit);
    ShowUnitInfoBgSpritesAt(0, 31);
    if (unit) {
        PutDrawText(&sTexts.detailName, Bg0(8, 4), TEXT_COLOR_SYSTEM_WHITE, 0, 5,
                    GetStringFromIndex(unit->pCharacterData->nameTextId));
        PutSpecialChar(Bg0(7, 6), TEXT_COLOR_SYSTEM_GOLD, 36);
        PutSpecialChar(Bg0(8, 6), TEXT_COLOR_SYSTEM_GOLD, 37);
        PutSpecialChar(Bg0(11, 6), TEXT_COLOR_SYSTEM_GOLD, 29);
        PutNumber(Bg0(10, 6), TEXT_COLOR_SYSTEM_BLUE, unit->level);
        PutNumberOrBlank(Bg0(13, 6), TEXT_COLOR_SYSTEM_BLUE, unit->exp);
        UpdatePrepItemScreenFace(s, 0, unit, kFaceSlotX[0], kFaceY, kFaceDisp[0]);
    }
    BG_EnableSyncByMask(1);
}

void PrepItemScreen_DrawFundsStep(Proc*) { DrawFunds(); }
void PrepItemScreen_HideFundsStep(Proc*) { HideFunds(); }
void PrepItemScreen_OpenCommands(Proc* proc) {
    ClearCommandArea();
    DrawCommandLabels(Ps(proc));
}

int HelpFor(int command) {
    return (int)(OnWorldMap() ? gHelpTextIds_GMapItemScreen : gHelpTextIds_PrepItemScreen)[command];
}

void CommandHelp(const PrepItemScreenProc* s) {
    StartHelpBox(s->cursor % 2 ? 168 : 136, s->cursor / 2 * 16 + 84, HelpFor(s->cursor));
}

// Expects a valid chosen unit, since the give-all branch reads its state directly.
void RunCommand(Proc* proc, PrepItemScreenProc* s) {
    Unit* unit = UnitAt(s->selected);
    const int command = s->cursor;
    // Give-all works in place and never changes step, so it comes before the shared grey check and
    // tests convoy access itself.
    if (command == PREP_ITEM_CMD_GIVE_ALL) {
        // In the link arena a deployed unit may not hand over its items; the error box explains
        // this instead of the plain refusal sound.
        if (CheckInLinkArena() && !(unit->state & US_NOT_DEPLOYED)) {
            StartPrepErrorHelpbox(s->cursor % 2 ? 176 : 144, s->cursor / 2 * 16 + 84, kMsgLinkArena, proc);
            return;
        }
        if (s->convoyAccess && PrepItemScreen_GiveAll(unit)) {
            // Emptied slots can turn other commands grey, so labels and panel are both refreshed.
            DrawCommandLabels(s);
            DrawPanel(0, unit);
            PlayUiSoundEffect(kSongChoose);
        } else {
            PlayUiSoundEffect(kSongRefused);
        }
        return;
    }
    if (IsPrepItemCommandGrey(s, command, unit)) {
        PlayUiSoundEffect(kSongRefused);
        return;
    }
    // The help box is closed before the jump so that neither it nor its flag carries over to the
    // next step.
    if (s->help != kPrepItemNone) CloseHelpBox(), s->help = kPrepItemNone;
    PlayUiSoundEffect(kSongChoose);
    // Script label for each command, in command order. The 0 entry has no sub-screen of its own.
    static const int kLabels[PREP_ITEM_CMD_COUNT] = {PREP_ITEM_PARTNER, PREP_ITEM_LIST, PREP_ITEM_USE, 0, PREP_ITEM_SUPPLY,
                                                     PREP_ITEM_ARMORY};
    Proc_Goto(proc, command == PREP_ITEM_CMD_SHOP && OnWorldMap() ? PREP_ITEM_SELL : kLabels[command]);
}

void PrepItemScreen_CommandLoop(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    PrepItemDrawPopupBox(136, 81, 9, 6, 0xA840);
    PutHands(s);
    DisplayUiHand(s->cursor % 2 ? 176 : 144, s->cursor / 2 * 16 + 84);
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    // An open help box swallows B and R only. A and the direction keys still work, and moving the
    // cursor carries the box along.
    if (s->help != kPrepItemNone) {
        if (keys & (B_BUTTON | R_BUTTON)) {
            CloseHelpBox();
            s->help = kPrepItemNone;
            return;
        }
    } else if (keys & R_BUTTON) {
        s->help = s->cursor;
        CommandHelp(s);
        return;
    }
    if (keys & A_BUTTON) {
        RunCommand(proc, s);
        return;
    }
    if (keys & B_BUTTON) {
        // Cancelling returns the hand to the unit that was chosen, not to the neighbour the hover
        // had been moved to.
        s->hover = s->selected;
        s->selected = kPrepItemNone;
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PREP_ITEM_REDRAW);
        return;
    }
    // The menu is two columns by three lines. Crossing an edge needs a fresh press, because the
    // wrap tests look at the new keys; holding a direction stops at the edge. From command 5 a new
    // press of right leads to 4, and a new press of down to 1.
    int column = s->cursor % 2, row = s->cursor / 2;
    if (repeated & DPAD_LEFT) {
        if (column == 1) column = 0;
        else if (keys & DPAD_LEFT) column = 1;
    } else if (repeated & DPAD_RIGHT) {
        if (column == 0) column = 1;
        else if (keys & DPAD_RIGHT) column = 0;
    } else if (repeated & DPAD_UP) {
        if (row > 0) row--;
        else if (keys & DPAD_UP) row = 2;
    } else if (repeated & DPAD_DOWN) {
        if (row < 2) row++;
        else if (keys & DPAD_DOWN) row = 0;
    }
    // An unchanged position leaves without sound or redraw.
    if (row * 2 + column == s->cursor) return;
    s->cursor = (u8)(row * 2 + column);
    PlayUiSoundEffect(kSongMove);
    if (s->help != kPrepItemNone) {
        s->help = s->cursor;
        StartHelpBox(column ? 182 : 144, row * 16 + 84, HelpFor(s->cursor));
    }
}

// Turns the details layout into two facing units, the chosen one left and the hovered one right.
// The script also enters here again after a trade or a look at a unit's status.
void PrepItemScreen_PartnerSetup(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    BG_SetPosition(1, 0, 4);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_Fill(gBG2TilemapBuffer, 0);
    // Clears only the top nine rows of BG0, where the details text was; the item panels begin at
    // row 9 and are redrawn by the next step.
    for (int i = 0; i < 32 * 9; i++) gBG0TilemapBuffer[i] = 0;
    PutImg_PrepItemUseUnk(kWindowVram, kWindowPalette);
    s->details = 0;
    DrawVisibleNames(s);
    UpdatePrepItemScreenFace(s, 0, UnitAt(s->selected), kFaceSlotX[0], kFaceY, kFaceDisp[0]);
    UpdatePrepItemScreenFace(s, 1, UnitAt(s->hover), kFaceSlotX[1], kFaceY, kFaceDisp[1]);
    HideUnitInfoBgSprites();
    ClearCommandArea();
    BG_EnableSyncByMask(7);
}

void PrepItemScreen_PartnerPanels(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    DrawPanel(0, UnitAt(s->selected));
    DrawPanel(1, UnitAt(s->hover));
}

// The grid's loop again, but the hover now means the partner and selected stays fixed.
void PrepItemScreen_PartnerLoop(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    if (!AutoScroll(s)) {
        PutHands(s);
        return;
    }
    PutHands(s);
    const u16 keys = gKeyStatusPtr->newKeys;
    if (keys & R_BUTTON) {
        Proc_Goto(proc, PREP_ITEM_PARTNER_STAT);
        return;
    }
    if (keys & A_BUTTON) {
        Unit* a = UnitAt(s->selected);
        Unit* b = UnitAt(s->hover);
        // The hand can be moved back onto the chosen unit, so trading with oneself is refused
        // here. Two empty inventories are refused as well, while one empty side is fine.
        if (s->hover == s->selected || !a || !b || (!GetUnitItemCount(a) && !GetUnitItemCount(b))) {
            PlayUiSoundEffect(kSongRefused);
            return;
        }
        PlayUiSoundEffect(kSongChoose);
        Proc_Goto(proc, PREP_ITEM_TRADE);
        return;
    }
    if (keys & B_BUTTON) {
        // Back goes to the command menu, so only the partner's face and panel are removed; the
        // left side still belongs to the chosen unit.
        EndPrepItemScreenFace(s, 1);
        DrawPanel(1, nullptr);
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PREP_ITEM_DETAILS);
        return;
    }
    if (MoveHover(s)) {
        UpdatePrepItemScreenFace(s, 1, UnitAt(s->hover), kFaceSlotX[1], kFaceY, kFaceDisp[1]);
        DrawPanel(1, UnitAt(s->hover));
        DrawPanel(0, UnitAt(s->selected));
    }
}

// Ends the screen's drawing tasks before a sub-screen (and at the end).
void PrepItemScreen_EndDrawing(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    // Saved first, while roster and hover still agree. SetupGfx uses it to find the hover again.
    if (Unit* unit = UnitAt(s->hover)) PrepSetLatestCharId(UNIT_CHAR_ID(unit));
    // The worker would otherwise keep putting this screen's sprites during the sub-screen.
    if (Proc* w = Proc_Find(sProcScr_PrepItemScreenSprites)) Proc_End(w);
    EndPrepItemScreenFace(s, 0);
    EndPrepItemScreenFace(s, 1);
    CloseHelpBox();
    s->help = kPrepItemNone;
    EndMuralBackground();
    EndMenuScrollBar();
    EndDrawPrepFundsSprite();
    EndDrawPrepUnitInfoBgSprites();
    EndHelpPromptSprite();
}

void PrepItemScreen_StartStat(Proc* proc) {
    SetStatScreenConfig(0x31);
    StartStatScreen(UnitAt(Ps(proc)->hover), proc);
}
// Runs after SetupGfx and replaces the hover set there with the latest unit looked up by unit,
// then brings that row into view.
void PrepItemScreen_AfterStat(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    MakePrepUnitList();
    s->hover = (u8)GetLatestUnitIndexInPrepListByUId();
    s->scroll = (u16)PrepItemScreenAlignScroll(s->hover, s->scroll, Count());
}

// The sub-screens act on the chosen unit; only the trade also takes the hovered one as its
// partner.
Unit* Selected(Proc* proc) { return UnitAt(Ps(proc)->selected); }
void PrepItemScreen_StartTrade(Proc* proc) { StartPrepItemTradeScreenProc(Selected(proc), UnitAt(Ps(proc)->hover), proc); }
void PrepItemScreen_StartList(Proc* proc) { StartPrepItemListScreenProc(Selected(proc), proc); }
void PrepItemScreen_StartUse(Proc* proc) { StartPrepItemUseScreen(Selected(proc), proc); }
void PrepItemScreen_StartSupply(Proc* proc) { StartPrepItemSupplyProc(Selected(proc), proc); }
void PrepItemScreen_StartSell(Proc* proc) { StartWorldMapSellScreen(Selected(proc), proc); }
// The fade out left every layer off; the shop fades in from black by brightness alone, so the
// layers come back on first (the other sub-screens turn them on with their own fade in).
void PrepItemScreen_StartArmory(Proc* proc) {
    EnableAllGfx();
    StartArmoryScreen(Selected(proc), gPrepShopInventory, proc);
}

// Back from a sub-screen: the roster may have changed, the chosen unit stays chosen.
void PrepItemScreen_AfterSubScreen(Proc* proc) {
    PrepItemScreenProc* s = Ps(proc);
    s->scroll = (u16)PrepItemScreenAlignScroll(s->hover, s->scroll, Count());
    PutImg_PrepItemUseUnk(kWindowVram, kWindowPalette);
    PutImg_PrepPopupWindow(kPopupVram, kPopupPalette);
    DrawVisibleNames(s);
    PlaceGrid(s);
}

void PrepItemScreen_Finish(Proc* proc) {
    // Only a cancelled world map visit resets the unit; a choice leaves the menu's value alone.
    if (OnWorldMap() && (Ps(proc)->flags & 1)) SetGMapBaseMenuPid(0);
}

// Attached to the proc's end, so the drawing tasks are taken down however the proc finishes.
void PrepItemScreen_OnEnd(Proc* proc) { PrepItemScreen_EndDrawing(proc); }

}  // namespace

const u16 gPrepShopInventory[9] = {1, 20, 31, 45, 56, 69, 63, 75, 0};
const u32 gHelpTextIds_PrepItemScreen[PREP_ITEM_CMD_COUNT] = {1455, 1459, 1456, 1461, 1457, 1458};
// Differs from the table above only in the last entry, 1460 for 1458, because on the world map
// that command sells.
const u32 gHelpTextIds_GMapItemScreen[PREP_ITEM_CMD_COUNT] = {1455, 1459, 1456, 1461, 1457, 1460};

// clang-format off
#define PREP_ITEM_SUBSCREEN(label, start)          \
PROC_LABEL(label),                                 \
    PROC_CALL(PrepItemScreen_FadeOut),             \
    PROC_WHILE(PrepItemScreen_Fading),             \
    PROC_CALL(PrepItemScreen_EndDrawing),          \
    PROC_CALL(start),                              \
    PROC_YIELD,                                    \
    PROC_GOTO(20)

// Several labels fall through on purpose: REDRAW into the grid, DETAILS into the command loop,
// PARTNER into its loop. Sub-screens share the return path at label 20, which ends in the command
// menu. The trade has its own path, since it must come back to the partner choice with both panels
// shown. Each path that calls EndDrawing and comes back must call SetupGfx before drawing.
const ProcCmd ProcScr_PrepItemScreen[] = {
    PROC_NAME("PrepItemScreen"),
    PROC_ONEND(PrepItemScreen_OnEnd),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_Init),
    PROC_CALL(PrepItemScreen_SetupGfx),
    PROC_CALL(PrepItemScreen_Reinit),
    PROC_CALL(PrepItemScreen_FadeIn),
    PROC_WHILE(PrepItemScreen_Fading),
    PROC_GOTO(PREP_ITEM_GRID),

PROC_LABEL(PREP_ITEM_REDRAW),
    PROC_CALL(PrepItemScreen_Reinit),
PROC_LABEL(PREP_ITEM_GRID),
    PROC_REPEAT(PrepItemScreen_GridLoop),

PROC_LABEL(PREP_ITEM_STAT),
    PROC_CALL(PrepItemScreen_EndDrawing),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_StartStat),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_SetupGfx),
    PROC_CALL(PrepItemScreen_AfterStat),
    PROC_CALL(PrepItemScreen_Reinit),
    PROC_YIELD,
    PROC_GOTO(PREP_ITEM_GRID),

PROC_LABEL(PREP_ITEM_DETAILS),
    PROC_CALL(PrepItemScreen_Details),
    PROC_CALL(PrepItemScreen_DrawFundsStep),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_OpenCommands),
PROC_LABEL(PREP_ITEM_COMMANDS),
    PROC_REPEAT(PrepItemScreen_CommandLoop),

PROC_LABEL(PREP_ITEM_PARTNER),
    PROC_CALL(PrepItemScreen_HideFundsStep),
    PROC_CALL(PrepItemScreen_PartnerSetup),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_PartnerPanels),
PROC_LABEL(PREP_ITEM_PARTNER_LOOP),
    PROC_REPEAT(PrepItemScreen_PartnerLoop),

PROC_LABEL(PREP_ITEM_PARTNER_STAT),
    PROC_CALL(PrepItemScreen_EndDrawing),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_StartStat),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_SetupGfx),
    PROC_CALL(PrepItemScreen_AfterStat),
    PROC_GOTO(PREP_ITEM_PARTNER),

PROC_LABEL(PREP_ITEM_TRADE),
    PROC_CALL(PrepItemScreen_FadeOut),
    PROC_WHILE(PrepItemScreen_Fading),
    PROC_CALL(PrepItemScreen_EndDrawing),
    PROC_CALL(PrepItemScreen_StartTrade),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_SetupGfx),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_PartnerSetup),
    PROC_CALL(PrepItemScreen_PartnerPanels),
    PROC_CALL(PrepItemScreen_FadeIn),
    PROC_WHILE(PrepItemScreen_Fading),
    PROC_GOTO(PREP_ITEM_PARTNER_LOOP),

    PREP_ITEM_SUBSCREEN(PREP_ITEM_LIST, PrepItemScreen_StartList),
    PREP_ITEM_SUBSCREEN(PREP_ITEM_USE, PrepItemScreen_StartUse),
    PREP_ITEM_SUBSCREEN(PREP_ITEM_SUPPLY, PrepItemScreen_StartSupply),
    PREP_ITEM_SUBSCREEN(PREP_ITEM_SELL, PrepItemScreen_StartSell),
    PREP_ITEM_SUBSCREEN(PREP_ITEM_ARMORY, PrepItemScreen_StartArmory),

PROC_LABEL(20),
    PROC_CALL(PrepItemScreen_SetupGfx),
    PROC_YIELD,
    PROC_CALL(PrepItemScreen_AfterSubScreen),
    PROC_CALL(PrepItemScreen_Details),
    PROC_CALL(PrepItemScreen_DrawFundsStep),
    PROC_CALL(PrepItemScreen_OpenCommands),
    PROC_CALL(PrepItemScreen_FadeIn),
    PROC_WHILE(PrepItemScreen_Fading),
    PROC_GOTO(PREP_ITEM_COMMANDS),

PROC_LABEL(PREP_ITEM_END),
    PROC_CALL(PrepItemScreen_FadeOut),
    PROC_WHILE(PrepItemScreen_Fading),
    PROC_CALL(PrepItemScreen_Finish),
    PROC_END,
};
// clang-format on

void StartPrepItemScreen(Proc* parent) { Proc_StartBlocking(ProcScr_PrepItemScreen, parent); }

// Starts a new face only when the unit differs or the slot has no face; otherwise the existing one
// is just moved. A null unit ends the face. The last four lines record what is shown, which the
// next call compares against.
void UpdatePrepItemScreenFace(PrepItemScreenProc* s, int slot, Unit* unit, int x, int y, int displayBits) {
    if (!unit) {
        EndPrepItemScreenFace(s, slot);
        return;
    }
    if (s->faceUnit[slot] != unit || !gFaces[slot]) {
        if (gFaces[slot]) EndFaceById(slot);
        StartFace2(slot, GetUnitPortraitId(unit), x, y, displayBits);
    } else {
        gFaces[slot]->xPos = (s16)x;
        gFaces[slot]->yPos = (s16)y;
        SetFaceDisplayBitsById(slot, displayBits);
    }
    s->faceUnit[slot] = unit;
    s->faceX[slot] = (s16)x;
    s->faceY[slot] = (s16)y;
    s->faceDisp[slot] = (u16)displayBits;
}

void EndPrepItemScreenFace(PrepItemScreenProc* s, int slot) {
    // Ends the face only if this screen recorded one in the slot. Clearing the record makes a
    // second call do nothing.
    if (s->faceUnit[slot] && gFaces[slot]) EndFaceById(slot);
    s->faceUnit[slot] = nullptr;
}

// Moves items from the front of the inventory until it is empty or the convoy is full. With four
// items and room for two, the first two go and the result is 1. With no items or no room nothing
// moves and the result is 0, which RunCommand answers with the refusal sound.
int PrepItemScreen_GiveAll(Unit* unit) {
    int n = GetUnitItemCount(unit);
    const int room = kConvoyItemCount - GetConvoyItemCount();
    if (n > room) n = room;
    for (int i = 0; i < n; i++) {
        // Slot 0 is taken each time because removing it moves the next item up. The item is added
        // before it is removed, as the slot no longer holds it afterwards.
        AddItemToConvoy(unit->items[0]);
        UnitRemoveItem(unit, 0);
    }
    return n > 0;
}

// Used both for the label colours and for refusing the command, so the two agree. A null unit is
// accepted, and an unknown command counts as grey.
int IsPrepItemCommandGrey(const PrepItemScreenProc* s, int command, Unit* unit) {
    switch (command) {
    case PREP_ITEM_CMD_TRADE:
    // Both need a second unit in the roster to deal with.
    case PREP_ITEM_CMD_LIST: return Count() < 2;
    case PREP_ITEM_CMD_USE: return !unit || !CanUnitPrepScreenUse(unit);
    case PREP_ITEM_CMD_GIVE_ALL:
    case PREP_ITEM_CMD_SUPPLY: return !s->convoyAccess;
    case PREP_ITEM_CMD_SHOP:
        // Selling needs convoy access and something to sell, and is closed in the link arena. Away
        // from the world map the shop depends on the link arena alone.
        if (OnWorldMap()) return !s->convoyAccess || !unit || !GetUnitItemCount(unit) || CheckInLinkArena();
        return CheckInLinkArena();
    }
    return 1;
}

// Picks the right neighbour, or the left one in the last column or on the last unit. With seven
// units, 3 gives 4, 2 gives 1 and 6 gives 5. A single unit has no neighbour and keeps its index.
int PrepItemScreenHoverAfterChoice(int index, int count) {
    if (count <= 1) return index;
    if (index % kPrepItemGridColumns == 2 || index == count - 1) return index - 1;
    return index + 1;
}

// The immediate counterpart of AutoScroll, using the same limits of 32 and 15. Hover 12 is row 4,
// at 64: from scroll 0 with 20 units the result is 32, which leaves one row below it. With 13
// units that row is the last, so the result is 16 and it sits at the bottom. A hover already
// within the limits keeps the scroll unchanged.
int PrepItemScreenAlignScroll(int hover, int scroll, int count) {
    const int r = hover / kPrepItemGridColumns * 16;
    const int last = count > 0 ? (count - 1) / kPrepItemGridColumns * 16 : 0;
    if (r - scroll > 32) return r == last ? r - 48 : r - 32;
    if (r - scroll <= 15) return r == 0 ? 0 : r - 16;
    return scroll;
}
