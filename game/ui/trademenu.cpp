// The trade menu and its first-trade tutorial.
#include "game/ui/trademenu.h"
#include "game/bmap/action.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/gamectrl.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/event.h"
#include "game/event/evscr.h"
#include "game/event/evtutorial.h"
#include "game/ui/helpbox.h"
#include "game/ui/uiscreens.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_mouse.h"

// Runs the trade screen as a proc script that alternates between choosing an item and choosing the
// slot it goes to, until B closes it from the first of these. StartTradeMenu fills the proc and
// publishes it in gpTradeMenuProc, through which the highlight, the help box and the tutorial
// routines share the hand position and cells. Both selection loops offer the frame's keys to
// TutorialCheck first, then move the hand, then act on A, B or R. The cells array decides where
// the hand may go, so it is rebuilt whenever the inventories change.
const u8 gTradeItemDisplayTileLocation[10][2] = {
    {2, 9}, {2, 11}, {2, 13}, {2, 15}, {2, 17}, {16, 9}, {16, 11}, {16, 13}, {16, 15}, {16, 17},
};

namespace {

constexpr int kSoundSide = 103, kSoundRow = 102, kSoundPick = 106, kSoundCancel = 107, kSoundWrong = 108;
constexpr int kActionTraded = 27;
constexpr int kTutorialItem = 108;
constexpr int kTutorialFlag = 135;
constexpr int kItemLineChrs = 7, kHighlightWidth = 12;
constexpr u16 kMaskTutorial = 0xC9, kMaskStart = 0x1CA, kMaskSelect = 0x8, kMaskDone = 0x9, kMaskChosen = 0xC8;

// Labels of ProcScr_TradeMenu. The loops jump to them with Proc_Goto, so each value must stay
// unique within that script.
enum { L_UNPICKED = 0, L_PICKED = 1, L_END = 2, L_TUTORIAL = 101 };

TradeMenuProc* Menu(Proc* proc) { return reinterpret_cast<TradeMenuProc*>(proc); }
TradeMenuProc* Running() { return reinterpret_cast<TradeMenuProc*>(gpTradeMenuProc); }

// Returns 0 for an empty slot, a side or row out of range, or a missing unit, so callers can probe
// any cell, row 5 included, without checking first.
int CellItem(const TradeMenuProc* p, int side, int row) {
    if (side < 0 || side > 1 || row < 0 || row >= kUnitItemCount || !p->units[side]) return 0;
    return p->units[side]->items[row];
}
// The cell's tile; a side or row outside the table is taken as its nearest cell.
int CellIndex(int side, int row) { return (side > 0 ? 5 : 0) + (row < 0 ? 0 : row < 5 ? row : 4); }
// Cell positions are in tiles; callers multiply by 8 for sprite coordinates. Side 1, row 2 is
// table entry 7, tile (16, 13), which puts the hand at pixel (128, 104).
int CellX(int side, int row) { return gTradeItemDisplayTileLocation[CellIndex(side, row)][0]; }
int CellY(int side, int row) { return gTradeItemDisplayTileLocation[CellIndex(side, row)][1]; }

// The last selectable row of a side, or -1.
int LastSelectable(const TradeMenuProc* p, int side) {
    int last = -1;
    for (int row = 0; row < 5; row++)
        if (p->cells[side][row]) last = row;
    return last;
}

void Sound(int song) { PlayUiSoundEffect(song); }

// Blanks only tile rows 9 to 19 of BG0, so the unit names at the top of that layer survive the
// redraw after a swap.
void DrawItemLines(TradeMenuProc* p) {
    for (int y = 9; y < 20; y++)
        for (int x = 0; x < 30; x++) gBG0TilemapBuffer[y * 32 + x] = 0;
    for (int side = 0; side < 2; side++)
        for (int row = 0; row < 5; row++) {
            Text* text = &gTradeMenuText[side * 5 + row];
            // Cleared before the empty-slot test, so a slot that has just lost its item keeps no
            // old text.
            ClearText(text);
            const int item = CellItem(p, side, row);
            if (!item) continue;
            DrawItemMenuLine(text, item, IsItemDisplayUsable(p->units[side], item),
                             gBG0TilemapBuffer + CellY(side, row) * 32 + CellX(side, row));
        }
    BG_EnableSync(0);
}

void PutHover(TradeMenuProc* p) { DisplayUiHand(CellX(p->hoverSide, p->hoverRow) * 8, CellY(p->hoverSide, p->hoverRow) * 8); }
void PutPicked(TradeMenuProc* p) {
    if (p->pickedSide < 0) return;   // nothing is picked (the trade was just made)
    DisplayFrozenUiHand(CellX(p->pickedSide, p->pickedRow) * 8, CellY(p->pickedSide, p->pickedRow) * 8);
}

// Describes the two columns and the hand to the mouse layer. The row counts are taken from cells,
// so an empty slot offered as a destination counts as well: three items plus the offered slot give
// 4.
void MouseGrid(TradeMenuProc* p) {
    u32 grid[18] = {};
    grid[0] = 1;
    grid[1] = 2;
    grid[2] = 8;
    grid[3] = 120;
    grid[4] = 120;
    grid[5] = 232;
    grid[6] = 72;
    grid[7] = 72;
    grid[8] = 16;
    grid[9] = 5;
    for (int side = 0; side < 2; side++) {
        int n = 0;
        while (n < 5 && p->cells[side][n]) n++;
        grid[10 + side] = (u32)n;
    }
    grid[12] = (u32)p->hoverSide;
    grid[13] = (u32)p->hoverRow;
    grid[14] = 1;
    Ostravel_MouseGrid(grid);
}

// ---- The tutorial ----

void TutorialLock_Loop(Proc* proc) {
    // While this proc blocks the menu, the menu's own loop does not place the hands, so they are
    // placed here. In statuses 4 and 5 an item is already picked, hence the second hand.
    TradeMenuProc* p = Running();
    if (p) {
        PutHover(p);
        if (p->tutorial == 4 || p->tutorial == 5) PutPicked(p);
    }
    if (EventEngineExists()) return;
    // Waits for every key to be released as well as for the script to end, so the press that
    // dismissed a message is not still held when the menu resumes.
    if (gKeyStatusPtr->heldKeys) return;
    Proc_Break(proc);
}

const ProcCmd ProcScr_TradeMenu_TutorialEventLock[] = {
    PROC_NAME("TradeTutLock"),
    PROC_YIELD,
    PROC_REPEAT(TutorialLock_Loop),
    PROC_END,
};

// Starts the script and then blocks the menu behind it; the menu's loops stay stopped until the
// lock proc breaks.
void RunTutorialScript(TradeMenuProc* p, const u16* script) {
    CallEvent(script, EV_EXEC_MAP_INTERLUDE);
    Proc_StartBlocking(ProcScr_TradeMenu_TutorialEventLock, reinterpret_cast<Proc*>(p));
}

// Runs before a selection loop handles the frame; true when it took the keys.
bool TutorialCheck(TradeMenuProc* p) {
    const u16 fresh = gKeyStatusPtr->newKeys;
    // Status 4 acts without a key press because its prompt has to appear by itself as soon as the
    // item is picked.
    if (p->tutorial != 4 && !fresh) return false;
    switch (p->tutorial) {
    case 2:
        if (fresh & DPAD_RIGHT) {
            // Returning false lets the same press go on to TradeMenu_UpdateSelection, which moves
            // the hand to the partner's side in this frame.
            SetKeyStatus_IgnoreMask(kMaskChosen);
            RunTutorialScript(p, EventScr_TradeTut_SelectItem);
            return false;
        }
        Sound(kSoundWrong);
        // Going back to the tutorial label plays the start script again, so a wrong key repeats
        // the whole introduction.
        Proc_Goto(reinterpret_cast<Proc*>(p), L_TUTORIAL);
        return true;
    case 3: {
        const u16 wrong = B_BUTTON | DPAD_LEFT | R_BUTTON | DPAD_UP | DPAD_DOWN;
        // A counts only when pressed without any of the other listed keys and with the hand on the
        // tutorial item. The loop then handles the same A press and makes the pick.
        if ((fresh & A_BUTTON) && !(fresh & wrong) &&
            GetItemIndex(CellItem(p, p->hoverSide, p->hoverRow)) == kTutorialItem) {
            SetKeyStatus_IgnoreMask(kMaskChosen);
            p->tutorial = 4;
            return false;
        }
        // Up or Down alone gets past this test and still moves the hand; A on another item, or A
        // together with Up or Down, is refused.
        if ((fresh & (B_BUTTON | DPAD_LEFT | R_BUTTON)) || (fresh & A_BUTTON)) {
            Sound(kSoundWrong);
            RunTutorialScript(p, EventScr_TradeTut_SelectItem);
            return true;
        }
        return false;
    }
    case 4:
        RunTutorialScript(p, EventScr_TradeTut_PressAtoGetItem);
        return true;
    case 5:
        if (fresh & A_BUTTON) {
            // The closing script is started here, but the false result lets TradeMenu_PickedLoop
            // carry out the swap in the same frame.
            RunTutorialScript(p, EventScr_TradeTutDone);
            return false;
        }
        Sound(kSoundWrong);
        RunTutorialScript(p, EventScr_TradeTut_PressAtoGetItem);
        return true;
    case 8:
        if (fresh & B_BUTTON) {
            // Leaving the tutorial lifts the key mask and clears its flag; the same B press then
            // closes the menu in TradeMenu_UnpickedLoop.
            SetKeyStatus_IgnoreMask(0);
            ClearFlag(kTutorialFlag);
            return false;
        }
        Sound(kSoundWrong);
        RunTutorialScript(p, EventScr_TradeTutDone);
        return true;
    default:
        return false;
    }
}

// ---- Script steps ----

void TradeMenu_Lock(Proc*) { LockGame(); }

// Text and icon state are reset before the item lines are drawn, and the ten text handles must be
// initialised before DrawItemLines writes through them.
void TradeMenu_InitDisplay(Proc* proc) {
    TradeMenuProc* p = Menu(proc);
    LoadObjUIGfx();
    DrawUiFrame2(1, 8, 14, 12, 0);
    DrawUiFrame2(15, 8, 14, 12, 0);
    ResetText();
    ResetIconGraphics();
    LoadIconPalettes(4);
    for (Text& t : gTradeMenuText) InitTextDb(&t, kItemLineChrs);
    DrawItemLines(p);
    StartFace(0, GetUnitPortraitId(p->units[0]), 64, -4, 3);
    StartFace(1, GetUnitPortraitId(p->units[1]), 176, -4, 2);
    SetFaceBlinkControlById(0, 5);
    SetFaceBlinkControlById(1, 5);
    StartSysBrownBox(6, 0x4800, 8, 0x800, 0, proc);
    EnableSysBrownBox(0, -40, -1, 0);
    SetSysBrownBoxWidth(0, 1);
    EnableSysBrownBox(1, 184, -1, 0);
    SetBlendConfig(BLEND_ALPHA, 12, 6, 0);
    SetBlendTargetA(1, 1, 1, 1, 1);
    static Text names[2];
    for (int side = 0; side < 2; side++) {
        InitText(&names[side], 6);
        const char* name = GetStringFromIndex(p->units[side]->pCharacterData->nameTextId);
        // Each name is centred in 48 pixels, the width of its six-tile text.
        PutDrawText(&names[side], gBG0TilemapBuffer + (side ? 24 : 0), TEXT_COLOR_SYSTEM_WHITE,
                    GetStringTextCenteredPos(48, name), 6, name);
    }
    // Mask 3 covers BG0 and BG1.
    BG_EnableSyncByMask(3);
}

// Remembers the cell highlighted last, so the loop redraws only when the hand has moved. Side -1
// means nothing is drawn yet and there is no old highlight to clear.
struct HighlightProc {
    u8 header[41];
    s8 side, row;
};

void Highlight_Init(Proc* proc) {
    HighlightProc* h = reinterpret_cast<HighlightProc*>(proc);
    h->side = -1;
    h->row = -1;
}
void Highlight_Loop(Proc* proc) {
    HighlightProc* h = reinterpret_cast<HighlightProc*>(proc);
    TradeMenuProc* p = Running();
    if (!p || (h->side == p->hoverSide && h->row == p->hoverRow)) return;
    if (h->side >= 0) ClearUiItemHover(CellX(h->side, h->row), CellY(h->side, h->row), kHighlightWidth);
    DrawUiItemHover(CellX(p->hoverSide, p->hoverRow), CellY(p->hoverSide, p->hoverRow), kHighlightWidth);
    h->side = p->hoverSide;
    h->row = p->hoverRow;
}

const ProcCmd ProcScr_TradeMenu_HighlightUpdater[] = {
    PROC_NAME("TradeHighlight"),
    PROC_CALL(Highlight_Init),
    PROC_REPEAT(Highlight_Loop),
    PROC_END,
};

// Does nothing in an ordinary trade, where the status is 0. It also runs again when TutorialCheck
// jumps back to L_TUTORIAL.
void TradeMenu_TutorialStart(Proc* proc) {
    TradeMenuProc* p = Menu(proc);
    if (p->tutorial == 0) return;
    RunTutorialScript(p, EventScr_TradeTutStart);
}

// Skips the first choice when gBmSt.unk3F names a filled slot of the acting unit: the hand is put
// there and TradeMenu_InitPicked then picks whatever lies under it. Otherwise the script falls
// through to the normal selection. The cells are built first because TradeMenu_Pick reads them.
void TradeMenu_ForcedPick(Proc* proc) {
    TradeMenuProc* p = Menu(proc);
    const int slot = gBmSt.unk3F;
    TradeMenu_InitSelectable(p);
    if (slot < kUnitItemCount && CellItem(p, 0, slot)) {
        p->hoverSide = 0;
        p->hoverRow = (s8)slot;
        Proc_Goto(proc, L_PICKED);
    }
}

// ---- The help box over an item ----

struct TradeHelpProc {
    u8 header[41];
};

// Ends at once over an empty slot, since there is no item to describe.
void TradeHelp_Init(Proc* proc) {
    TradeMenuProc* p = Running();
    const int item = p ? CellItem(p, p->hoverSide, p->hoverRow) : 0;
    if (!item) {
        Proc_End(proc);
        return;
    }
    // The empty destination slot is taken out of the cells while help is open, so the hand visits
    // only real items. TradeHelp_Loop puts it back on closing.
    if (p->targetActive) p->cells[p->targetSide][p->targetRow] = 0;
    LoadHelpBoxGfx(nullptr, -1);
    StartItemHelpBox(CellX(p->hoverSide, p->hoverRow) * 8, CellY(p->hoverSide, p->hoverRow) * 8, item);
    // Drops the press that opened the box; otherwise the loop could see the same R and close it
    // again.
    gKeyStatusPtr->newKeys &= (u16)~(B_BUTTON | R_BUTTON);
}

void TradeHelp_Loop(Proc* proc) {
    TradeMenuProc* p = Running();
    if (!p) {
        Proc_End(proc);
        return;
    }
    // The box is restarted only when the hand has really moved to another cell.
    if (TradeMenu_UpdateSelection(p)) {
        const int item = CellItem(p, p->hoverSide, p->hoverRow);
        if (item) StartItemHelpBox(CellX(p->hoverSide, p->hoverRow) * 8, CellY(p->hoverSide, p->hoverRow) * 8, item);
    }
    PutHover(p);
    if (p->targetActive || p->pickedSide >= 0) PutPicked(p);
    if (gKeyStatusPtr->newKeys & (B_BUTTON | R_BUTTON)) {
        CloseHelpBox();
        if (p->targetActive) p->cells[p->targetSide][p->targetRow] = 1;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_TradeMenu_HelpBox[] = {
    PROC_NAME("TradeHelp"),
    PROC_CALL(TradeHelp_Init),
    PROC_REPEAT(TradeHelp_Loop),
    PROC_END,
};

void TradeMenu_InitUnpicked(Proc* proc) {
    TradeMenuProc* p = Menu(proc);
    TradeMenu_InitSelectable(p);
    p->pickedSide = -1;
}

// Moves the hand before testing A, so a direction and A in the same frame pick the newly reached
// cell. If TutorialCheck took the keys, the hand is still placed so that it does not vanish.
void TradeMenu_UnpickedLoop(Proc* proc) {
    TradeMenuProc* p = Menu(proc);
    if (TutorialCheck(p)) {
        PutHover(p);
        return;
    }
    MouseGrid(p);
    TradeMenu_UpdateSelection(p);
    PutHover(p);
    const u16 fresh = gKeyStatusPtr->newKeys;
    if ((fresh & A_BUTTON) && p->cells[p->hoverSide][p->hoverRow]) {
        Sound(kSoundPick);
        Proc_Goto(proc, L_PICKED);
    } else if (fresh & B_BUTTON) {
        Sound(kSoundCancel);
        Proc_Goto(proc, L_END);
    } else if (fresh & R_BUTTON) {
        Proc_StartBlocking(ProcScr_TradeMenu_HelpBox, proc);
    }
}

void TradeMenu_InitPicked(Proc* proc) { TradeMenu_Pick(Menu(proc)); }

void TradeMenu_PickedLoop(Proc* proc) {
    TradeMenuProc* p = Menu(proc);
    if (TutorialCheck(p)) {
        PutHover(p);
        PutPicked(p);
        return;
    }
    MouseGrid(p);
    TradeMenu_UpdateSelection(p);
    PutHover(p);
    PutPicked(p);
    const u16 fresh = gKeyStatusPtr->newKeys;
    if (fresh & A_BUTTON) {
        // The swap must come before TradeMenu_LeavePicked, which resets pickedSide to -1.
        // Proc_Break then lets the script reach its goto back to the first selection.
        TradeMenu_Swap(p);
        Sound(kSoundPick);
        TradeMenu_LeavePicked(p);
        Proc_Break(proc);
    } else if (fresh & B_BUTTON) {
        Sound(kSoundCancel);
        TradeMenu_LeavePicked(p);
        Proc_Break(proc);
    } else if (fresh & R_BUTTON) {
        Proc_StartBlocking(ProcScr_TradeMenu_HelpBox, proc);
    }
}

void LogInventories(const TradeMenuProc* p) {
    for (int side = 0; side < 2; side++) {
        const Unit* u = p->units[side];
        if (!u) continue;
        PortLog("[trade] unit 0x%02X items %04X %04X %04X %04X %04X\n", u->index, u->items[0], u->items[1], u->items[2],
                u->items[3], u->items[4]);
    }
}

// Undoes the set-up and the lock taken by TradeMenu_Lock. The pointer is cleared so that Running()
// yields null from here on.
void TradeMenu_End(Proc* proc) {
    LogInventories(Menu(proc));
    EndFaceById(0);
    EndFaceById(1);
    EndSysBrownBox();
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(3);
    SetDefaultColorEffects();
    UnlockGame();
    gpTradeMenuProc = nullptr;
}

// ---- The tutorial's routines ----

struct TutorialWaitProc {
    u8 header[41];
    u8 pad29[3];
    s32 counter;   // 0x2C
};

void TutorialWait_Init(Proc* proc) { reinterpret_cast<TutorialWaitProc*>(proc)->counter = 20; }
void TutorialWait_Loop(Proc* proc) {
    // The counter is lowered before the test, so a start of 20 breaks on the 21st run.
    if (--reinterpret_cast<TutorialWaitProc*>(proc)->counter < 0) Proc_Break(proc);
}
const ProcCmd ProcScr_TradeMenu_TutorialWait[] = {
    PROC_NAME("TradeTutWait"),
    PROC_CALL(TutorialWait_Init),
    PROC_REPEAT(TutorialWait_Loop),
    PROC_END,
};

void SetStatus(int status) {
    if (TradeMenuProc* p = Running()) p->tutorial = (u8)status;
}

}  // namespace

// The camera must come to rest before the display is built. The first selection loop leaves only
// through Proc_Goto, to L_PICKED or L_END, or to L_TUTORIAL on a wrong tutorial key; the second
// breaks and falls into the goto to L_UNPICKED.
const ProcCmd ProcScr_TradeMenu[] = {
    PROC_NAME("TradeMenu"),
    PROC_CALL(TradeMenu_Lock),
    PROC_YIELD,
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_CALL(TradeMenu_InitDisplay),
    PROC_START_CHILD(ProcScr_TradeMenu_HighlightUpdater),
    PROC_LABEL(L_TUTORIAL),
    PROC_CALL(TradeMenu_TutorialStart),
    PROC_YIELD,
    PROC_CALL(TradeMenu_ForcedPick),
    PROC_YIELD,
    PROC_LABEL(L_UNPICKED),
    PROC_CALL(TradeMenu_InitUnpicked),
    PROC_REPEAT(TradeMenu_UnpickedLoop),
    PROC_LABEL(L_PICKED),
    PROC_CALL(TradeMenu_InitPicked),
    PROC_REPEAT(TradeMenu_PickedLoop),
    PROC_GOTO(L_UNPICKED),
    PROC_LABEL(L_END),
    PROC_CALL(TradeMenu_End),
    PROC_END,
};

// The fields are filled after Proc_Start returns, so script steps ahead of the first yield must
// not read them. The hand starts on the partner's side when the acting unit has nothing in its
// first slot.
void StartTradeMenu(Unit* unit, Unit* partner, Proc*) {
    TradeMenuProc* p = Menu(Proc_Start(ProcScr_TradeMenu, PROC_TREE(3)));
    if (!p) return;
    p->units[0] = unit;
    p->units[1] = partner;
    p->hoverSide = 0;
    p->hoverRow = 0;
    p->pickedSide = -1;
    p->pickedRow = 0;
    p->targetActive = 0;
    p->tutorial = 0;
    gpTradeMenuProc = reinterpret_cast<Proc*>(p);
    if (CheckTradeTutorial()) {
        SetKeyStatus_IgnoreMask(kMaskTutorial);
        p->tutorial = 1;
    }
    if (!unit || !unit->items[0]) p->hoverSide = 1;
}

// Row 5 comes out as 0 and acts as a stop: Down on row 4 looks at row 5 and finds it closed. Any
// offered destination slot is withdrawn too.
void TradeMenu_InitSelectable(TradeMenuProc* p) {
    for (int side = 0; side < 2; side++)
        for (int row = 0; row < 6; row++) p->cells[side][row] = CellItem(p, side, row) ? 1 : 0;
    p->targetActive = 0;
}

// Finds the nearest selectable row at or above the given one. With items in rows 0 and 1, coming
// across from row 3 lands on row 1; an empty side gives -1 and the hand stays where it was.
int TradeMenu_AdjustedRow(const TradeMenuProc* p, int side, int row) {
    if (row > 4) row = 4;
    for (; row >= 0; row--)
        if (p->cells[side][row]) return row;
    return -1;
}

int TradeMenu_UpdateSelection(TradeMenuProc* p) {
    const u16 rep = gKeyStatusPtr->repeatedKeys, fresh = gKeyStatusPtr->newKeys;
    const int side = p->hoverSide, row = p->hoverRow;
    if ((rep & DPAD_LEFT) && p->hoverSide == 1) {
        const int r = TradeMenu_AdjustedRow(p, 0, p->hoverRow);
        if (r >= 0) {
            p->hoverSide = 0;
            p->hoverRow = (s8)r;
            Sound(kSoundSide);
        }
    }
    if ((rep & DPAD_RIGHT) && p->hoverSide == 0) {
        const int r = TradeMenu_AdjustedRow(p, 1, p->hoverRow);
        if (r >= 0) {
            p->hoverSide = 1;
            p->hoverRow = (s8)r;
            Sound(kSoundSide);
        }
    }
    // A held key stops at the ends of the list; only a fresh press wraps. With three items,
    // holding Down rests on row 2 and pressing it again goes to row 0, while a fresh Up on row 0
    // goes to row 2.
    if (rep & DPAD_UP) {
        if (p->hoverRow > 0) {
            p->hoverRow--;
            Sound(kSoundRow);
        } else if (fresh & DPAD_UP) {
            const int last = LastSelectable(p, p->hoverSide);
            if (last > 0) {
                p->hoverRow = (s8)last;
                Sound(kSoundRow);
            }
        }
    }
    if (rep & DPAD_DOWN) {
        if (p->hoverRow < 5 && p->cells[p->hoverSide][p->hoverRow + 1]) {
            p->hoverRow++;
            Sound(kSoundRow);
        } else if ((fresh & DPAD_DOWN) && p->hoverRow != 0) {
            p->hoverRow = 0;
            Sound(kSoundRow);
        }
    }
    return side != p->hoverSide || row != p->hoverRow;
}

// Moves the hand to the other side and offers the first empty slot there. A partner with three
// items has last = 2, so row 3 becomes selectable and takes the hand; an empty side offers row 0.
// With five items there is nothing to offer and the hand keeps its row.
void TradeMenu_Pick(TradeMenuProc* p) {
    p->pickedSide = p->hoverSide;
    p->pickedRow = p->hoverRow;
    const int other = 1 - p->pickedSide;
    p->hoverSide = (s8)other;
    const int last = LastSelectable(p, other);
    if (last == 4) return;
    p->targetActive = 1;
    p->targetSide = (s8)other;
    p->targetRow = (s8)(last + 1);
    p->cells[other][last + 1] = 1;
    p->hoverRow = (s8)(last + 1);
}

// Both cells may belong to the same unit, which then just reorders its items. Placing an item in
// an empty slot leaves a 0 behind, so both inventories are tidied before the lines are redrawn.
void TradeMenu_Swap(TradeMenuProc* p) {
    Unit* a = p->units[p->hoverSide];
    Unit* b = p->units[p->pickedSide];
    if (a && b && p->hoverRow < kUnitItemCount && p->pickedRow < kUnitItemCount) {
        const u16 item = a->items[p->hoverRow];
        a->items[p->hoverRow] = b->items[p->pickedRow];
        b->items[p->pickedRow] = item;
    }
    // Replaces the unchanged-trade action that TradeSelection_OnSelect recorded.
    gActionData.unitActionType = kActionTraded;
    if (p->units[0]) UnitRemoveInvalidItems(p->units[0]);
    if (p->units[1]) UnitRemoveInvalidItems(p->units[1]);
    DrawItemLines(p);
}

// Returns the hand to the picked cell after a swap or a cancel. If that side gave away its only
// item, the hand goes to the other side; if only the row closed up, it moves to the nearest filled
// row above. pickedSide is read throughout, so it is reset last.
void TradeMenu_LeavePicked(TradeMenuProc* p) {
    p->hoverSide = p->pickedSide;
    p->hoverRow = p->pickedRow;
    TradeMenu_InitSelectable(p);
    if (!CellItem(p, p->pickedSide, 0)) p->hoverSide = (s8)(1 - p->pickedSide);
    const int r = TradeMenu_AdjustedRow(p, p->hoverSide, p->hoverRow);
    p->hoverRow = (s8)(r < 0 ? 0 : r);
    p->pickedSide = -1;
}

// ---- Routines the tutorial's scripts call ----

void TradeMenuHandSTAL(EventEngineProc* engine) {
    TradeMenuProc* p = Running();
    if (p && (p->tutorial == 3 || p->tutorial == 5 || p->tutorial == 8)) return;
    Proc_StartBlocking(ProcScr_TradeMenu_TutorialWait, reinterpret_cast<Proc*>(engine));
}
// The block and wake calls act on the menu's semaphore as a pair, so a script that freezes the
// menu has to resume it.
void TradeTut_FreezeMenu(EventEngineProc*) {
    if (Proc* p = gpTradeMenuProc) Proc_BlockSemaphore(p);
}
void TradeTut_ResumeMenu(EventEngineProc*) {
    if (Proc* p = gpTradeMenuProc) Proc_WakeSemaphore(p);
}
void TradeTutStatus2(EventEngineProc*) { SetStatus(2); }
void TradeTutStatus3(EventEngineProc*) { SetStatus(3); }
void TradeTutStatus5(EventEngineProc*) { SetStatus(5); }
void TradeTutStatus7(EventEngineProc*) { SetStatus(7); }
void TradeTutStatus8(EventEngineProc*) { SetStatus(8); }
