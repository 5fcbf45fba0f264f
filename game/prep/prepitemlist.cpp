// The preparations' item list screen.
#include "game/prep/prepitemlist.h"
#include "game/worldmap/wmmenu.h"
#include "game/bmap/item.h"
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
#include "game/prep/prepatmenu.h"
#include "game/prep/prepitemgfx.h"
#include "game/prep/preproster.h"
#include "game/prep/preptrade.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"

namespace {

// Runs the screen that lists, one category page at a time, the items a unit can fetch from the
// convoy or from other units. The proc script at the end drives it: a setup step fills the shared
// gPrepScreenItemList, the list loop moves the hand, and Proc_Goto switches to the page slide, the
// trade or the slot choice. Row and scroll are kept per page in the proc, so a page reopens where
// it was left. The list must be rebuilt before anything is drawn, since the drawing helpers and
// the loops index the shared list by the current row.
constexpr int kSongMove = 102, kSongPage = 103, kSongChoose = 106, kSongBack = 107, kSongRefused = 108;
constexpr int kMsgTitle = 1449, kMsgConvoy = 1432, kMsgNobody = 1334, kMsgLinkArena = 2187;
constexpr int kWindowVram = 0x5000, kWindowPalette = 5, kPopupVram = 0x800, kPopupPalette = 10;
// These handles are static and shared, so only one instance of this screen can run at a time.
// InitGfx sets them up again on each pass before the first draw.
Text sInvTexts[5];
Text sName, sTitle, sOwner;

PrepItemListProc* Pl(Proc* proc) { return reinterpret_cast<PrepItemListProc*>(proc); }
// The tilemap is 32 entries wide, so cell (24, 1) is entry 56.
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
bool OnWorldMap() { return (gGMData[0] & 1) != 0; }
int PageCount() { return gPrepItemListPageCount; }
// Row and Scroll return references into the slot of the current page. A reference taken before
// s->page changes keeps pointing at the old page.
u16& Row(PrepItemListProc* s) { return s->row[s->page]; }
u16& Scroll(PrepItemListProc* s) { return s->scroll[s->page]; }
// Converts the row to a screen line: row 3 with scroll 16 gives 32 pixels below kPrepItemListTop.
int ListHandY(PrepItemListProc* s) { return Row(s) * 16 - Scroll(s) + kPrepItemListTop; }
// Null means the page has no entries. In that case row 0 would still index the array and read an
// entry that is not part of the page.
const PrepItemEntry* Current(PrepItemListProc* s) { return PageCount() ? &gPrepScreenItemList[Row(s)] : nullptr; }

void Rebuild(PrepItemListProc* s) {
    SomethingPrepListRelated(s->unit, s->page, PREP_ITEMS_CONVOY | PREP_ITEMS_UNITS);
    // The new list may be shorter than the one the row was set for, so row and scroll are clamped
    // before anyone indexes with them.
    ClampPrepItemPage(&Row(s), &Scroll(s), PageCount());
}

// Owner 0 marks a convoy entry; other values are character numbers. An empty page gets the grey
// message, and a character without data gets an empty name.
void DrawOwner(PrepItemListProc* s) {
    ClearText(&sOwner);
    const PrepItemEntry* e = Current(s);
    if (!e) {
        PutDrawText(&sOwner, Bg0(24, 1), TEXT_COLOR_SYSTEM_GRAY, 0, 6, GetStringFromIndex(kMsgNobody));
    } else if (!e->owner) {
        PutDrawText(&sOwner, Bg0(24, 1), TEXT_COLOR_SYSTEM_GOLD, 0, 6, GetStringFromIndex(kMsgConvoy));
    } else {
        const CharacterData* who = GetCharacterData(e->owner);
        PutDrawText(&sOwner, Bg0(24, 1), TEXT_COLOR_SYSTEM_WHITE, 0, 6, who ? GetStringFromIndex(who->nameTextId) : "");
    }
    BG_EnableSyncByMask(1);
}

// Reads the shared list, so it must follow Rebuild whenever the page or its contents have changed.
void DrawAll(PrepItemListProc* s) {
    DrawPrepItemListRows(s->unit, Scroll(s));
    PlacePrepItemList(Scroll(s));
    DrawPrepScreenItems(Bg0(2, 9), sInvTexts, s->unit, 0);
    DrawOwner(s);
}

// Runs once per screen. The script returns from a trade to the label after this step, so page,
// rows and scrolls survive the trade.
void PrepItemList_Init(Proc* proc) {
    PrepItemListProc* s = Pl(proc);
    int page = 0;
    // The world map and the preparations menu each keep their own remembered page; with neither at
    // hand the screen opens on page 0. OnEnd writes back to the same place.
    if (OnWorldMap()) page = GetGMapBaseMenuListPage();
    else if (AtMenuProc* m = FindPrepAtMenu()) page = m->itemListPage;
    // The remembered page comes from another screen's record: keep it inside the pages.
    s->page = (u8)(page >= 0 && page < kPrepItemPageCount ? page : 0);
    s->scrollStep = 4;
    s->invCursor = 0;
    s->switchCounter = 0;
    s->spare = 255;
    s->help = 0;
    for (int i = 0; i < kPrepItemPageCount; i++) s->row[i] = s->scroll[i] = 0;
}

// Also runs after each trade, because OnEnd has taken down the face, background, scroll bar and
// help prompt by then. The unit must already be stored in the proc.
void PrepItemList_InitGfx(Proc* proc) {
    PrepItemListProc* s = Pl(proc);
    SetupPrepItemScreenDisplay();
    for (Text& t : sInvTexts) InitText(&t, 9);
    InitPrepItemListTexts();
    InitText(&sName, 6);
    InitText(&sTitle, 6);
    InitText(&sOwner, 6);
    StartMuralBackground(proc, nullptr, -1);
    PutImg_PrepItemUseUnk(kWindowVram, kWindowPalette);
    PutImg_PrepPopupWindow(kPopupVram, kPopupPalette);
    SetPrepItemListWindow();
    StartMenuScrollBarExt(proc, 225, 47, 0x1000 + 0x1800, 4);
    StartHelpPromptSprite(195, 147, 2, proc);
    // Face slot 0 may still be occupied by the caller's portrait, so it is freed before this
    // unit's face takes it.
    if (gFaces[0]) EndFaceById(0);
    StartFace2(0, GetUnitPortraitId(s->unit), 64, -4, 0x203);
    PutDrawText(&sName, Bg0(0, 0), TEXT_COLOR_SYSTEM_WHITE, 0, 6, GetStringFromIndex(s->unit->pCharacterData->nameTextId));
    PutDrawText(&sTitle, Bg0(20, 1), TEXT_COLOR_SYSTEM_WHITE, 0, 4, GetStringFromIndex(kMsgTitle));
    // The trade may have changed who holds what, so the list is gathered afresh here and DrawAll
    // shows the new state.
    Rebuild(s);
    BG_Fill(gBG2TilemapBuffer, 0);
    DrawAll(s);
    BG_EnableSyncByMask(0xF);
}

void PrepItemList_FadeIn(Proc*) { NewFadeIn(16); }
void PrepItemList_FadeOut(Proc*) { NewFadeOut(16); }
u32 PrepItemList_Fading(Proc*) { return FadeInExists() || FadeOutExists() ? 1 : 0; }

// Moves the hand off the top or bottom edge of the window after a page slide or a slot choice.
// With row 3 and scroll 48 the hand is at 0, so the row becomes 4 and the hand sits at 16. With
// row 6 and scroll 0 it is at 96, so the row becomes 5.
void PrepItemList_Align(Proc* proc) {
    PrepItemListProc* s = Pl(proc);
    const int y = Row(s) * 16 - Scroll(s);
    if (y < 16 && Row(s) > 0) Row(s)++;
    else if (y > 80 && Row(s) + 1 < PageCount()) Row(s)--;
    ClampPrepItemPage(&Row(s), &Scroll(s), PageCount());
    PlacePrepItemList(Scroll(s));
}

// Needs a page with at least one entry. Setting help to 1 also turns the 255 state back into an
// open box.
void HelpOnCurrent(PrepItemListProc* s) {
    StartItemHelpBox(128, ListHandY(s), gPrepScreenItemList[Row(s)].item);
    s->help = 1;
}

void PrepItemList_Loop(Proc* proc) {
    PrepItemListProc* s = Pl(proc);
    s->scrollStep = (gKeyStatusPtr->heldKeys & L_BUTTON) ? 8 : 4;
    u16& scroll = Scroll(s);
    // While the list is still scrolling, only the hand is updated and no key is read, so a choice
    // cannot land on a row in motion.
    if (ContinuePrepItemListScroll(Row(s), &scroll, s->scrollStep)) {
        DisplayUiHand(128, ListHandY(s));
        return;
    }
    DisplayUiHand(128, ListHandY(s));
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    // With the box open, B or R only closes it. Returning here keeps the same B press from also
    // leaving the screen.
    if (s->help == 1 && (keys & (B_BUTTON | R_BUTTON))) {
        CloseHelpBox();
        s->help = 0;
        return;
    }
    if (keys & R_BUTTON) {
        if (PageCount() == 0) PlayUiSoundEffect(kSongRefused);
        else HelpOnCurrent(s);
        return;
    }
    if (keys & A_BUTTON) {
        const PrepItemEntry* e = Current(s);
        if (!e) {
            PlayUiSoundEffect(kSongRefused);
            return;
        }
        if (e->owner) {
            // The owner is looked up by character: an entry whose owner is gone is refused.
            if (!GetUnitFromCharId(e->owner)) {
                PlayUiSoundEffect(kSongRefused);
                return;
            }
            // The trade tears this screen down, so the box is closed and its flag cleared first;
            // otherwise the rebuilt screen would believe a box was open.
            if (s->help == 1) CloseHelpBox(), s->help = 0;
            PlayUiSoundEffect(kSongChoose);
            Proc_Goto(proc, PREP_LIST_TRADE);
            return;
        }
        // A convoy entry stays on this screen and moves on to choosing a slot of the unit.
        if (s->help == 1) CloseHelpBox(), s->help = 0;
        PlayUiSoundEffect(kSongChoose);
        Proc_Goto(proc, PREP_LIST_SLOT);
        return;
    }
    if (keys & B_BUTTON) {
        s->help = 0;
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PREP_LIST_CLOSE);
        return;
    }
    if (repeated & (DPAD_LEFT | DPAD_RIGHT)) {
        PlayUiSoundEffect(kSongPage);
        // PageSwitch counts its frames from here, so the counter must be zero before the jump.
        s->switchCounter = 0;
        Proc_Goto(proc, (repeated & DPAD_LEFT) ? PREP_LIST_LEFT : PREP_LIST_RIGHT);
        return;
    }
    // The owner is noted before the row moves, so the label is redrawn only when the new row
    // belongs to someone else.
    const int owner = PageCount() ? gPrepScreenItemList[Row(s)].owner : -1;
    if (!StepPrepItemListRow(s->unit, &Row(s), &scroll, s->scrollStep)) return;
    PlayUiSoundEffect(kSongMove);
    if (gPrepScreenItemList[Row(s)].owner != owner) DrawOwner(s);
    if (s->help == 1) HelpOnCurrent(s);
}

// Slides the page over eight frames. The contents are swapped on frame 4, the frames before it
// move the old page and those after it the new one, and frame 8 hands over to the align step.
void PageSwitch(Proc* proc, bool left) {
    PrepItemListProc* s = Pl(proc);
    const int n = ++s->switchCounter;
    if (n == 4) {
        s->page = (u8)PrepPageStep(s->page, left ? -1 : +1);
        Rebuild(s);
        DrawPrepItemListRows(s->unit, Scroll(s));
        RedrawPrepItemListIcons(Scroll(s), s->unit);
        DrawOwner(s);
        // A help box follows the page. On an empty page it is closed but help becomes 255, which
        // is still nonzero, so the next page with entries opens it again.
        if (s->help) {
            if (PageCount() == 0) {
                CloseHelpBox();
                s->help = 255;
            } else {
                HelpOnCurrent(s);
            }
        }
    }
    PlacePrepItemList(Scroll(s), PrepPageSwitchOffset(n, left));
    DisplayUiHand(128, ListHandY(s));
    if (n >= 8) Proc_Goto(proc, PREP_LIST_ALIGN);
}
void PrepItemList_LeftSwitch(Proc* proc) { PageSwitch(proc, true); }
void PrepItemList_RightSwitch(Proc* proc) { PageSwitch(proc, false); }

// Used both before a trade and at the final close, so it must leave nothing of this screen's
// display running.
void PrepItemList_OnEnd(Proc* proc) {
    PrepItemListProc* s = Pl(proc);
    if (OnWorldMap()) SetGMapBaseMenuListPage(s->page);
    else if (AtMenuProc* m = FindPrepAtMenu()) m->itemListPage = s->page;
    CloseHelpBox();
    EndHelpPromptSprite();
    EndMenuScrollBar();
    if (gFaces[0]) EndFaceById(0);
    EndMuralBackground();
}

void PrepItemList_StartTrade(Proc* proc) {
    PrepItemListProc* s = Pl(proc);
    // The list is still the one the loop chose from, and the loop has already checked that the
    // owner can be found.
    const PrepItemEntry& e = gPrepScreenItemList[Row(s)];
    StartPrepItemTradeScreenAtSlot(s->unit, GetUnitFromCharId(e.owner), e.slot, proc);
}

// Starts on the first free slot: two items give slot 2. A full inventory of five starts on slot 4.
void PrepItemList_SlotEnter(Proc* proc) {
    PrepItemListProc* s = Pl(proc);
    const int n = GetUnitItemCount(s->unit);
    s->invCursor = (u8)(n >= 5 ? 4 : n);
}

void Swap(PrepItemListProc* s) {
    // The entry is a reference, so writing e.item edits the shared list itself.
    PrepItemEntry& e = gPrepScreenItemList[Row(s)];
    const u16 held = s->unit->items[s->invCursor];
    s->unit->items[s->invCursor] = e.item;
    e.item = held;
    UnitRemoveInvalidItems(s->unit);
    // The edited list must reach the convoy before Rebuild refills it, or the exchange would be
    // lost.
    ApplyPrepItemListToConvoy();
    // A swapped-in item keeps the entry's row until the list is next rebuilt.
    if (!held) Rebuild(s);
    ClampPrepItemPage(&Row(s), &Scroll(s), PageCount());
    DrawAll(s);
    PlayUiSoundEffect(kSongChoose);
}

void PrepItemList_SlotLoop(Proc* proc) {
    PrepItemListProc* s = Pl(proc);
    DisplayFrozenUiHand(128, ListHandY(s));
    const int handY = s->invCursor * 16 + 72;
    DisplayUiHand(16, handY);
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    if (HandlePrepItemSlotHelp(s->unit, s->invCursor, &s->help, keys)) return;
    if (keys & A_BUTTON) {
        const int incoming = gPrepScreenItemList[Row(s)].item;
        if (!CheckValidLinkArenaItemSupply(s->unit, s->invCursor, incoming)) {
            StartPrepErrorHelpbox(16, handY, kMsgLinkArena, proc);
            return;
        }
        if (s->help == 1) CloseHelpBox(), s->help = 0;
        Swap(s);
        Proc_Goto(proc, PREP_LIST_ALIGN);
        return;
    }
    if (keys & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PREP_LIST_ALIGN);
        return;
    }
    // With no items slot 0 is the only target, so there is nowhere to move.
    if (GetUnitItemCount(s->unit) == 0) return;
    const int slot = StepPrepItemSlot(s->invCursor, PrepItemListLastSlot(s->unit, s->help), keys, repeated);
    if (slot == s->invCursor) return;
    s->invCursor = (u8)slot;
    PlayUiSoundEffect(kSongMove);
    if (s->help == 1 && s->unit->items[slot]) StartItemHelpBox(16, slot * 16 + 72, s->unit->items[slot]);
}

}  // namespace

// ALIGN falls through into the list loop; the repeated steps leave only through Proc_Goto. The
// trade path fades out and cleans up before starting the trade, then goes back to INIT to rebuild
// everything.
const ProcCmd ProcScr_PrepItemListScreen[] = {
    PROC_NAME("PrepItemList"),
    PROC_YIELD,
    PROC_CALL(PrepItemList_Init),
PROC_LABEL(PREP_LIST_INIT),
    PROC_CALL(PrepItemList_InitGfx),
    PROC_CALL(PrepItemList_FadeIn),
    PROC_WHILE(PrepItemList_Fading),
PROC_LABEL(PREP_LIST_ALIGN),
    PROC_CALL(PrepItemList_Align),
PROC_LABEL(PREP_LIST_LOOP),
    PROC_REPEAT(PrepItemList_Loop),
PROC_LABEL(PREP_LIST_TRADE),
    PROC_CALL(PrepItemList_FadeOut),
    PROC_WHILE(PrepItemList_Fading),
    PROC_CALL(PrepItemList_OnEnd),
    PROC_CALL(PrepItemList_StartTrade),
    PROC_YIELD,
    PROC_GOTO(PREP_LIST_INIT),
PROC_LABEL(PREP_LIST_SLOT),
    PROC_CALL(PrepItemList_SlotEnter),
    PROC_REPEAT(PrepItemList_SlotLoop),
PROC_LABEL(PREP_LIST_LEFT),
    PROC_REPEAT(PrepItemList_LeftSwitch),
PROC_LABEL(PREP_LIST_RIGHT),
    PROC_REPEAT(PrepItemList_RightSwitch),
PROC_LABEL(PREP_LIST_CLOSE),
    PROC_CALL(PrepItemList_FadeOut),
    PROC_WHILE(PrepItemList_Fading),
PROC_LABEL(PREP_LIST_END),
    PROC_CALL(PrepItemList_OnEnd),
    PROC_END,
};

void StartPrepItemListScreenProc(Unit* unit, Proc* parent) {
    // The unit is stored after the proc is started. The script yields before its first call, and
    // InitGfx is the first step to read the unit.
    Pl(Proc_StartBlocking(ProcScr_PrepItemListScreen, parent))->unit = unit;
}

int GetPrepItemListLoop(const Proc* screen) {
    if (!screen || !screen->script) return -1;
    // Identifies the loop by the function the proc is repeating. Fades and other steps match none
    // of the four and give -1.
    const ProcFunc loop = screen->repeatRoutine;
    if (loop == PrepItemList_Loop) return PREP_LIST_LOOP;
    if (loop == PrepItemList_SlotLoop) return PREP_LIST_SLOT;
    if (loop == PrepItemList_LeftSwitch) return PREP_LIST_LEFT;
    if (loop == PrepItemList_RightSwitch) return PREP_LIST_RIGHT;
    return -1;
}

// With three items the limit is 3, or 2 under help because the free slot has nothing to describe.
// An empty inventory gives 0 either way.
int PrepItemListLastSlot(Unit* unit, int help) {
    const int n = GetUnitItemCount(unit);
    if (n >= 5) return 4;
    if (help && n > 0) return n - 1;
    return n;
}
