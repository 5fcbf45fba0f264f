// The supply screen and its category list.
#include "game/prep/prepsupply.h"
#include "game/worldmap/wmmenu.h"
#include "game/bmap/action.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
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
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"
#include "port/ostravel/ostravel_items.h"

namespace {

// Moves items between one unit's inventory and the convoy, and supplies the scrolling category
// list that the item list screen also uses. A proc script goes from a Give/Take menu into a give
// loop, a take loop or a short page slide, and each returns by jumping to a label. The convoy side
// is shown through the global item list, which must be rebuilt after each transfer or page change
// before rows are drawn or indexed. Row and scroll are kept per page. The same steps serve the
// preparations and, inside a wrapper that suspends the map, a running chapter.
constexpr int kSongMove = 102, kSongPage = 103, kSongChoose = 106, kSongBack = 107, kSongRefused = 108;
constexpr int kMsgGive = 1438, kMsgTake = 1439, kMsgCountLabel = 1440, kMsgTitle = 1432;
constexpr int kMsgLinkArena = 2187;
constexpr int kSupplyTextIndexLookup[3] = {1445, 1446, 1447};
constexpr int kSupplyHelpTextIndexLookup[2] = {1462, 1463};
constexpr u8 kActionSupply = 28;
constexpr int kPopupVram = 0x800, kPopupPalette = 10, kWindowVram = 0x5000, kWindowPalette = 5;
// Priority 2: the box sits behind the texts drawn on BG0 and BG2 over it.
constexpr int kPopupTileWord = kPopupPalette << 12 | 2 << 10 | kPopupVram / 32;
constexpr int kItemIconAttr = 0x4000;

Text sInvTexts[5];
Text sDialogue, sLabels[2], sTitle, sCountLabel;

PrepItemSupplyProc* Sp(Proc* proc) { return reinterpret_cast<PrepItemSupplyProc*>(proc); }
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
bool OnWorldMap() { return (gGMData[0] & 1) != 0; }
int ItemCount(const PrepItemSupplyProc* s) { return GetUnitItemCount(s->unit); }
// This is the number of entries on the current page, not the number of pages, and so the limit for
// Row.
int PageCount() { return gPrepItemListPageCount; }
// Returns a reference into the current page's own slot, so each page keeps its place while others
// are viewed. After s->page changes, an older reference still points at the previous page.
u16& Row(PrepItemSupplyProc* s) { return s->row[s->page]; }
u16& Scroll(PrepItemSupplyProc* s) { return s->scroll[s->page]; }

// Row 7 with a scroll of 32 lies 7 * 16 - 32 = 80 pixels below the top of the list.
int ListHandY(PrepItemSupplyProc* s) { return Row(s) * 16 - Scroll(s) + kPrepItemListTop; }

// Refills the shared item list from the convoy for the current page. The page may have become
// shorter, so row and scroll are clamped before anyone indexes the list with them.
void Rebuild(PrepItemSupplyProc* s) {
    SomethingPrepListRelated(s->unit, s->page, PREP_ITEMS_CONVOY);
    ClampPrepItemPage(&Row(s), &Scroll(s), PageCount());
}

// The index is 0 for the menu, 1 for giving and 2 for taking.
void DrawDialogue(int which) {
    ClearText(&sDialogue);
    PutDrawText(&sDialogue, Bg0(6, 2), TEXT_COLOR_SYSTEM_WHITE, 0, 16, GetStringFromIndex(kSupplyTextIndexLookup[which]));
    BG_EnableSyncByMask(1);
}

void DrawMenuLabels(PrepItemSupplyProc* s) {
    // These conditions mirror the ones PrepItemSupply_MenuLoop tests on A. Keep both in step, or a
    // white label will be refused or a grey one accepted.
    const bool giveGrey = GetConvoyItemCount() >= kConvoyItemCount || ItemCount(s) == 0;
    const bool takeGrey = ItemCount(s) >= 5;
    PutDrawText(&sLabels[0], Bg0(9, 4), giveGrey ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_WHITE, 0, 4,
                GetStringFromIndex(kMsgGive));
    PutDrawText(&sLabels[1], Bg0(9, 6), takeGrey ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_WHITE, 0, 4,
                GetStringFromIndex(kMsgTake));
    BG_EnableSyncByMask(1);
}

void DrawInventory(PrepItemSupplyProc* s) { DrawPrepScreenItems(Bg0(2, 9), sInvTexts, s->unit, 0); }

void DrawConvoyCount() {
    const int n = GetConvoyItemCount();
    PutDrawText(&sTitle, Bg0(1, 5), TEXT_COLOR_SYSTEM_WHITE, 0, 6, GetStringFromIndex(kMsgTitle));
    PutDrawText(&sCountLabel, Bg0(19, 1), TEXT_COLOR_SYSTEM_WHITE, 0, 4, GetStringFromIndex(kMsgCountLabel));
    // The number tiles are wiped first, since the count can go from three digits to two.
    for (int x = 23; x <= 29; x++) *Bg0(x, 1) = 0;
    PutNumber(Bg0(25, 1), n >= kConvoyItemCount ? TEXT_COLOR_SYSTEM_GREEN : TEXT_COLOR_SYSTEM_BLUE, n);
    PutSpecialChar(Bg0(26, 1), TEXT_COLOR_SYSTEM_WHITE, TEXT_SPECIAL_SLASH);
    PutNumber(Bg0(29, 1), TEXT_COLOR_SYSTEM_BLUE, kConvoyItemCount);
    BG_EnableSyncByMask(1);
}

void DrawList(PrepItemSupplyProc* s) { DrawPrepItemListRows(s->unit, Scroll(s)); }
void PlaceList(PrepItemSupplyProc* s, int x = 0) { PlacePrepItemList(Scroll(s), x); }

void CloseAnyHelp() { CloseHelpBox(); }



// ---- Steps ----

void PrepItemSupply_Init(Proc* proc) {
    PrepItemSupplyProc* s = Sp(proc);
    s->listHelp = 255;
    s->menuHelp = 0;
    // A unit with nothing to give starts on Take.
    s->menuCursor = ItemCount(s) == 0 ? 1 : 0;
    int page = 0;
    // The page is remembered just for the preparations, in the base menu's record on the world map
    // and otherwise in the menu proc, if one is found. The other modes start on page 0.
    if (s->mode == PREP_SUPPLY_PREP) {
        if (OnWorldMap()) page = GetGMapBaseMenuSupplyPage();
        else if (AtMenuProc* m = FindPrepAtMenu()) page = m->supplyPage;
    }
    // The remembered page comes from another screen's record: keep it inside the pages.
    s->page = (u8)(page >= 0 && page < kPrepItemPageCount ? page : 0);
    s->scrollStep = 4;
    s->invCursor = 0;
    s->switchCounter = 0;
    for (int i = 0; i < kPrepItemPageCount; i++) s->row[i] = s->scroll[i] = 0;
}

void PrepItemSupply_SetupDisplay(Proc* proc) {
    SetupPrepItemScreenDisplay();
    for (Text& t : sInvTexts) InitText(&t, 9);
    InitPrepItemListTexts();
    InitText(&sDialogue, 16);
    for (Text& t : sLabels) InitText(&t, 4);
    InitText(&sTitle, 6);
    InitText(&sCountLabel, 4);
    StartMuralBackground(proc, nullptr, -1);
}

void PrepItemSupply_InitGfx(Proc* proc) {
    PrepItemSupplyProc* s = Sp(proc);
    PutImg_PrepItemUseUnk(kWindowVram, kWindowPalette);
    PutImg_PrepPopupWindow(kPopupVram, kPopupPalette);
    // BG2 shows only inside the list's window.
    SetPrepItemListWindow();
    StartMenuScrollBarExt(proc, 225, 47, 0x1000 + 0x1800, 4);
    StartHelpPromptSprite(195, 147, 2, proc);
    // The list must be rebuilt before the drawing below, because DrawList reads its entries and
    // PlaceList passes its length to the scroll bar.
    Rebuild(s);
    BG_Fill(gBG2TilemapBuffer, 0);
    DrawList(s);
    PlaceList(s);
    DrawInventory(s);
    DrawConvoyCount();
    BG_EnableSyncByMask(0xF);
}

void PrepItemSupply_FadeIn(Proc*) { NewFadeIn(16); }
void PrepItemSupply_FadeOut(Proc*) { NewFadeOut(16); }
u32 PrepItemSupply_Fading(Proc*) { return FadeInExists() || FadeOutExists() ? 1 : 0; }

// In the menu the box spans both labels. In the other loops it shrinks to the chosen one, at y 33
// for Give or 49 for Take.
void PutMenuBox(const PrepItemSupplyProc* s, bool both) {
    if (both) PrepItemDrawPopupBox(64, 33, 5, 4, kPopupTileWord);
    else PrepItemDrawPopupBox(64, s->menuCursor ? 49 : 33, 5, 2, kPopupTileWord);
}

// Runs again on each return to the menu, because a transfer can change which labels are grey.
void PrepItemSupply_Menu(Proc* proc) {
    PrepItemSupplyProc* s = Sp(proc);
    DrawDialogue(0);
    DrawMenuLabels(s);
    DrawInventory(s);
}

void PrepItemSupply_MenuLoop(Proc* proc) {
    PrepItemSupplyProc* s = Sp(proc);
    PutMenuBox(s, true);
    const int handY = s->menuCursor * 16 + 36;
    DisplayUiHand(68, handY);
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    // While help is open, B and R do nothing but close it, so leaving the screen then takes a
    // second B.
    if (s->menuHelp && (keys & (B_BUTTON | R_BUTTON))) {
        CloseAnyHelp();
        s->menuHelp = 0;
        return;
    }
    if (keys & A_BUTTON) {
        if (s->menuCursor == 0) {
            // When this fails, control drops out of the whole if chain to the refusal sound below,
            // as it does for Take with a full inventory.
            if (GetConvoyItemCount() < kConvoyItemCount && ItemCount(s) > 0) {
                if (s->menuHelp) CloseAnyHelp(), s->menuHelp = 0;
                DrawDialogue(1);
                PlayUiSoundEffect(kSongChoose);
                Proc_Goto(proc, PREP_SUPPLY_GIVE);
                return;
            }
        } else if (ItemCount(s) < 5) {
            if (s->menuHelp) CloseAnyHelp(), s->menuHelp = 0;
            DrawDialogue(2);
            PlayUiSoundEffect(kSongChoose);
            Proc_Goto(proc, PREP_SUPPLY_TAKE);
            return;
        }
        PlayUiSoundEffect(kSongRefused);
        return;
    }
    if (keys & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PREP_SUPPLY_CLOSE);
        return;
    }
    if (keys & R_BUTTON) {
        StartHelpBox(68, handY, kSupplyHelpTextIndexLookup[s->menuCursor]);
        s->menuHelp = 1;
        return;
    }
    int next = s->menuCursor;
    if (repeated & DPAD_UP) {
        // Wrapping around needs a fresh press. Holding Up moves from Take to Give and stops there,
        // and holding Down stops on Take in the same way.
        if (next == 0) {
            if (keys & DPAD_UP) next = 1;
        } else next = 0;
    } else if (repeated & DPAD_DOWN) {
        if (next == 1) {
            if (keys & DPAD_DOWN) next = 0;
        } else next = 1;
    }
    if (next == s->menuCursor) return;
    s->menuCursor = (u8)next;
    PlayUiSoundEffect(kSongMove);
    if (s->menuHelp) StartHelpBox(68, s->menuCursor * 16 + 36, kSupplyHelpTextIndexLookup[s->menuCursor]);
}

// Leaves s->listHelp as it is; the take loop clears it after this call.
void BackToMenu(Proc* proc, PrepItemSupplyProc* s) {
    if (s->listHelp == 1) CloseAnyHelp();
    PlayUiSoundEffect(kSongBack);
    Proc_Goto(proc, PREP_SUPPLY_MENU);
}

// Needs a filled slot and room in the convoy. The menu checks both on entry, and this function
// returns to the menu as soon as either runs out, so the give loop does not continue without them.
void Give(Proc* proc, PrepItemSupplyProc* s) {
    const int item = s->unit->items[s->invCursor];
    s->unit->items[s->invCursor] = 0;
    UnitRemoveInvalidItems(s->unit);
    // The list jumps to the category of the given item, so the player sees where it went.
    s->page = (u8)GetPrepPageForItem(item);
    AddItemToConvoy(item);
    // Must follow AddItemToConvoy, since the list is gathered from the convoy.
    Rebuild(s);
    DrawInventory(s);
    DrawList(s);
    PlaceList(s);
    DrawConvoyCount();
    // Set on an actual transfer, here and in Take, so opening and closing the screen does not set
    // it.
    gActionData.unitActionType = kActionSupply;
    const int n = ItemCount(s);
    if (n == 0 || GetConvoyItemCount() >= kConvoyItemCount) {
        if (s->listHelp == 1) CloseAnyHelp(), s->listHelp = 0;
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PREP_SUPPLY_MENU);
        return;
    }
    PlayUiSoundEffect(kSongChoose);
    // Giving slot 3 of four items leaves three, so the cursor drops to 2.
    if (s->invCursor >= n) s->invCursor = (u8)(n - 1);
    if (s->listHelp == 1) StartItemHelpBox(16, s->invCursor * 16 + 72, s->unit->items[s->invCursor]);
}

void PrepItemSupply_GiveLoop(Proc* proc) {
    PrepItemSupplyProc* s = Sp(proc);
    PutMenuBox(s, false);
    DisplayFrozenUiHand(68, 36);
    const int handY = s->invCursor * 16 + 72;
    DisplayUiHand(16, handY);
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    // The help handler gets the keys first, and a press it uses must not also give an item or
    // leave.
    if (HandlePrepItemSlotHelp(s->unit, s->invCursor, &s->listHelp, keys)) return;
    if (keys & A_BUTTON) {
        // An item refused by the link arena rules stays with the unit, and an error box explains
        // why.
        if (!CanGiveAwayLinkArenaItem(s->unit, s->invCursor)) {
            StartPrepErrorHelpbox(16, handY, kMsgLinkArena, proc);
            return;
        }
        Give(proc, s);
        return;
    }
    if (keys & B_BUTTON) {
        BackToMenu(proc, s);
        return;
    }
    const int next = StepPrepItemSlot(s->invCursor, ItemCount(s) - 1, keys, repeated);
    if (next == s->invCursor) return;
    s->invCursor = (u8)next;
    PlayUiSoundEffect(kSongMove);
    if (s->listHelp == 1) StartItemHelpBox(16, next * 16 + 72, s->unit->items[next]);
}

void Take(Proc* proc, PrepItemSupplyProc* s) {
    if (ItemCount(s) >= 5 || PageCount() == 0) {
        PlayUiSoundEffect(kSongRefused);
        return;
    }
    if (s->listHelp == 1) CloseAnyHelp();
    s->listHelp = 0;
    // The current page's entries come first in the list, so Row indexes it directly. This has to
    // be a reference: blanking it below must change the global list that ApplyPrepItemListToConvoy
    // works from.
    PrepItemEntry& e = gPrepScreenItemList[Row(s)];
    UnitAddItem(s->unit, e.item);
    UnitRemoveInvalidItems(s->unit);
    // The entry is blanked after its item was handed to the unit and before the list is applied to
    // the convoy, so the item does not end up in both places.
    e = PrepItemEntry{0, 0, 0};
    ApplyPrepItemListToConvoy();
    Rebuild(s);
    DrawInventory(s);
    DrawList(s);
    PlaceList(s);
    DrawConvoyCount();
    gActionData.unitActionType = kActionSupply;
    // A fifth item fills the inventory, so nothing more can be taken and the menu comes back.
    if (ItemCount(s) >= 5) {
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PREP_SUPPLY_MENU);
        return;
    }
    PlayUiSoundEffect(kSongChoose);
}

// A step toward the next whole row: never past it, so a change of speed mid-row still lands.

void PrepItemSupply_AlignCursor(Proc* proc) {
    // Brings the cursor off the edge rows when the list is entered, into the band that
    // StepPrepItemListRow keeps. Row 3 with scroll 48 has y = 0 and becomes row 4; row 6 with
    // scroll 0 has y = 96 and becomes row 5.
    PrepItemSupplyProc* s = Sp(proc);
    const int y = Row(s) * 16 - Scroll(s);
    if (y < 16 && Row(s) > 0) Row(s)++;
    else if (y > 80 && Row(s) + 1 < PageCount()) Row(s)--;
    // The step down above does not check the list's end, so the clamp has to come after it.
    ClampPrepItemPage(&Row(s), &Scroll(s), PageCount());
    PlaceList(s);
}

void PrepItemSupply_TakeLoop(Proc* proc) {
    PrepItemSupplyProc* s = Sp(proc);
    PutMenuBox(s, false);
    DisplayFrozenUiHand(68, 52);
    // Read again on each frame, so pressing or releasing L changes the speed in the middle of a
    // scroll.
    s->scrollStep = (gKeyStatusPtr->heldKeys & L_BUTTON) ? 8 : 4;
    u16& scroll = Scroll(s);
    // While the list stands between two rows, the frame goes to scrolling and input is ignored.
    // The code below can therefore rely on a scroll that is a multiple of 16.
    if (ContinuePrepItemListScroll(Row(s), &scroll, s->scrollStep)) {
        DisplayUiHand(128, ListHandY(s));
        return;
    }
    DisplayUiHand(128, ListHandY(s));
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    if (s->listHelp == 1 && (keys & (B_BUTTON | R_BUTTON))) {
        CloseAnyHelp();
        s->listHelp = 0;
        return;
    }
    if (keys & R_BUTTON) {
        // An empty page has no entry to describe, so its list slot must not be read.
        if (PageCount() == 0) {
            PlayUiSoundEffect(kSongRefused);
            return;
        }
        StartItemHelpBox(128, ListHandY(s), gPrepScreenItemList[Row(s)].item);
        s->listHelp = 1;
        return;
    }
    if (keys & A_BUTTON) {
        Take(proc, s);
        return;
    }
    if (keys & B_BUTTON) {
        BackToMenu(proc, s);
        s->listHelp = 0;
        return;
    }
    if (repeated & (DPAD_LEFT | DPAD_RIGHT)) {
        PlayUiSoundEffect(kSongPage);
        // PageSwitch counts its frames from here. A counter left at 8 would end the next slide on
        // its first frame, before the page is changed.
        s->switchCounter = 0;
        Proc_Goto(proc, (repeated & DPAD_LEFT) ? PREP_SUPPLY_LEFT : PREP_SUPPLY_RIGHT);
        return;
    }
    if (!StepPrepItemListRow(s->unit, &Row(s), &scroll, s->scrollStep)) return;
    PlayUiSoundEffect(kSongMove);
    if (s->listHelp == 1) StartItemHelpBox(128, ListHandY(s), gPrepScreenItemList[Row(s)].item);
}

// Slides the list for eight frames. Frames 1 to 3 move the old page out, frame 4 swaps the
// contents, and frames 4 to 8 bring the new page in. The last one has offset 0 and returns to the
// take loop.
void PageSwitch(Proc* proc, bool left) {
    PrepItemSupplyProc* s = Sp(proc);
    PutMenuBox(s, false);
    DisplayFrozenUiHand(68, 52);
    const int n = ++s->switchCounter;
    // The swap must fall on this frame, because PrepPageSwitchOffset jumps to the opposite side at
    // 4.
    if (n == 4) {
        s->page = (u8)PrepPageStep(s->page, left ? -1 : +1);
        Rebuild(s);
        DrawList(s);
        if (s->listHelp) {
            if (PageCount() == 0) {
                CloseAnyHelp();
                // The box is closed, but the non-zero value makes the next switch to a page with
                // items open it again.
                s->listHelp = 255;
            } else {
                StartItemHelpBox(128, ListHandY(s), gPrepScreenItemList[Row(s)].item);
                s->listHelp = 1;
            }
        }
    }
    PlaceList(s, PrepPageSwitchOffset(n, left));
    DisplayUiHand(128, ListHandY(s));
    if (n >= 8) Proc_Goto(proc, PREP_SUPPLY_TAKE);
}
void PrepItemSupply_LeftSwitch(Proc* proc) { PageSwitch(proc, true); }
void PrepItemSupply_RightSwitch(Proc* proc) { PageSwitch(proc, false); }

// Give can return to the menu before correcting the cursor, when the convoy fills up. A cursor of
// 4 with four items left becomes 3 here, and an empty inventory gives 0.
void PrepItemSupply_GiveEnter(Proc* proc) {
    PrepItemSupplyProc* s = Sp(proc);
    const int n = ItemCount(s);
    if (s->invCursor >= n) s->invCursor = (u8)(n ? n - 1 : 0);
}

void PrepItemSupply_OnEnd(Proc* proc) {
    PrepItemSupplyProc* s = Sp(proc);
    // Writes the page back to the record that PrepItemSupply_Init reads, under the same mode test.
    if (s->mode == PREP_SUPPLY_PREP) {
        if (OnWorldMap()) SetGMapBaseMenuSupplyPage(s->page);
        else if (AtMenuProc* m = FindPrepAtMenu()) m->supplyPage = s->page;
    }
    CloseHelpBox();
    EndHelpPromptSprite();
    EndMenuScrollBar();
    EndMuralBackground();
}

// ---- The map's wrapper ----
void BmSupply_Lock(Proc*) { LockGame(); }
void BmSupply_FadeToBlack(Proc*) { StartFastFadeToBlack(); }
void BmSupply_Suspend(Proc*) { BMapDispSuspend(); }
// The active unit's moving sprite ends with the others, so its ordinary map sprite is shown
// instead. BmSupply_Resume reverses this.
void BmSupply_EndMus(Proc*) {
    EndAllMus();
    if (gActiveUnit) ShowUnitSprite(gActiveUnit);
}
// Undoes the suspend and redraws the map's graphics, which the supply screen replaced, before the
// fade from black starts. The active unit's map sprite is hidden again as its moving sprite
// returns, so the unit is not shown twice.
void BmSupply_Resume(Proc*) {
    BMapDispResume();
    RefreshBMapGraphics();
    if (gActiveUnit) {
        HideUnitSprite(gActiveUnit);
        if (MuProc* mu = StartMu(gActiveUnit)) SetMuDefaultFacing(mu);
    }
    StartFastFadeFromBlack();
}
void BmSupply_Unlock(Proc*) { UnlockGame(); }

}  // namespace

// clang-format off
#define PREP_SUPPLY_BODY                                 \
    PROC_CALL(PrepItemSupply_Init),                      \
    PROC_CALL(PrepItemSupply_SetupDisplay),              \
    PROC_SLEEP(1),                                       \
    PROC_CALL(PrepItemSupply_InitGfx),                   \
    PROC_CALL(PrepItemSupply_FadeIn),                    \
    PROC_WHILE(PrepItemSupply_Fading),                   \
PROC_LABEL(PREP_SUPPLY_MENU),                            \
    PROC_CALL(PrepItemSupply_Menu),                      \
PROC_LABEL(PREP_SUPPLY_MENU_LOOP),                       \
    PROC_REPEAT(PrepItemSupply_MenuLoop),                \
PROC_LABEL(PREP_SUPPLY_TAKE),                            \
    PROC_CALL(PrepItemSupply_AlignCursor),               \
    PROC_REPEAT(PrepItemSupply_TakeLoop),                \
PROC_LABEL(PREP_SUPPLY_LEFT),                            \
    PROC_REPEAT(PrepItemSupply_LeftSwitch),              \
PROC_LABEL(PREP_SUPPLY_RIGHT),                           \
    PROC_REPEAT(PrepItemSupply_RightSwitch),             \
PROC_LABEL(PREP_SUPPLY_GIVE),                            \
    PROC_CALL(PrepItemSupply_GiveEnter),                 \
    PROC_REPEAT(PrepItemSupply_GiveLoop),                \
PROC_LABEL(PREP_SUPPLY_CLOSE),                           \
    PROC_CALL(PrepItemSupply_FadeOut),                   \
    PROC_WHILE(PrepItemSupply_Fading),                   \
PROC_LABEL(PREP_SUPPLY_END),                             \
    PROC_CALL(PrepItemSupply_OnEnd)

// The yield comes before the first step because StartSupply stores unit and mode after starting
// the proc, and PrepItemSupply_Init reads both.
const ProcCmd ProcScr_PrepItemSupplyScreen[] = {
    PROC_NAME("PrepItemSupply"),
    PROC_YIELD,
PROC_LABEL(PREP_SUPPLY_INIT),
    PREP_SUPPLY_BODY,
    PROC_END,
};

// The game stays locked from the first step until the map has faded back in. The wait for black
// comes before the suspend, so the map does not vanish in view, and it also gives StartSupply time
// to store the unit and mode.
const ProcCmd ProcScr_BmSupplyScreen[] = {
    PROC_NAME("BmSupply"),
    PROC_CALL(BmSupply_Lock),
    PROC_CALL(BmSupply_FadeToBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(BmSupply_Suspend),
PROC_LABEL(PREP_SUPPLY_INIT),
    PROC_CALL(BmSupply_EndMus),
    PREP_SUPPLY_BODY,
    PROC_CALL(BmSupply_Resume),
    PROC_REPEAT(WaitForFade),
    PROC_SLEEP(1),
    PROC_CALL(BmSupply_Unlock),
    PROC_END,
};
// clang-format on

namespace {
// With a parent, the screen blocks it until the script ends. Without one, the proc runs on its own
// in tree 3, and the map script relies on the game lock instead.
PrepItemSupplyProc* StartSupply(const ProcCmd* script, Unit* unit, int mode, Proc* parent) {
    PrepItemSupplyProc* s = Sp(parent ? Proc_StartBlocking(script, parent) : Proc_Start(script, PROC_TREE(3)));
    s->unit = unit;
    s->mode = (u8)mode;
    return s;
}
}  // namespace

void StartPrepItemSupplyProc(Unit* unit, Proc* parent) {
    StartSupply(ProcScr_PrepItemSupplyScreen, unit, PREP_SUPPLY_PREP, parent);
}
void StartBmSupply(Unit* unit) { StartSupply(ProcScr_BmSupplyScreen, unit, PREP_SUPPLY_MAP, nullptr); }
// Differs from StartBmSupply just in the stored mode. Neither mode is PREP_SUPPLY_PREP, so both
// start on page 0 and leave the remembered page alone.
void MaybeStartSelectConvoyItemProc(Unit* unit) {
    StartSupply(ProcScr_BmSupplyScreen, unit, PREP_SUPPLY_CONVOY, nullptr);
}

// Works for both scripts, since they repeat the same routines. Setup, fades and a null or
// scriptless proc give -1.
int GetPrepItemSupplyLoop(const Proc* screen) {
    if (!screen || !screen->script) return -1;
    const ProcFunc loop = screen->repeatRoutine;
    if (loop == PrepItemSupply_MenuLoop) return PREP_SUPPLY_MENU_LOOP;
    if (loop == PrepItemSupply_GiveLoop) return PREP_SUPPLY_GIVE;
    if (loop == PrepItemSupply_TakeLoop) return PREP_SUPPLY_TAKE;
    if (loop == PrepItemSupply_LeftSwitch) return PREP_SUPPLY_LEFT;
    if (loop == PrepItemSupply_RightSwitch) return PREP_SUPPLY_RIGHT;
    return -1;
}

// Pulls a remembered place back inside a list that has become shorter. With seven visible rows, 10
// entries and scroll 64, the view would end at row 11, so the scroll becomes (10 - 7) * 16 = 48.
void ClampPrepItemPage(u16* row, u16* scroll, int count) {
    if (count <= 0) {
        *row = 0;
        *scroll = 0;
        return;
    }
    // The last valid row is count - 1, so row 9 of a page that now has 9 entries becomes 8.
    if (*row > count - 1) *row = (u16)(count - 1);
    if (count > 6 && count < *scroll / 16 + kSupplyVisibleRows) *scroll = (u16)((count - kSupplyVisibleRows) * 16);
}

// Gives the horizontal offset for frame n of a page slide. To the left, frames 1 to 3 give -42,
// -72 and -90, then frames 4 to 8 give 96, 54, 24, 6 and 0; to the right the signs are reversed.
int PrepPageSwitchOffset(int n, bool left) {
    int v;
    if (n <= 3) v = left ? 6 * (4 - n) * (4 - n) - 96 : 96 - 6 * (4 - n) * (4 - n);
    else v = left ? 6 * (8 - n) * (8 - n) : -6 * (8 - n) * (8 - n);
    // In C++ the remainder of a negative number is negative, so 256 is added to reach 0 to 255:
    // -42 becomes 214.
    return ((v % 256) + 256) % 256;
}

// Adding the page count first keeps the sum from going negative, so stepping back from page 0
// lands on the last page.
int PrepPageStep(int page, int delta) { return (page + delta + kPrepItemPageCount) % kPrepItemPageCount; }

// ---- The category list, shared with the item list screen ----

namespace {
// The background map is 32 tiles high and a row takes two, so it holds 16 rows. List row r is
// drawn at r % 16, which puts row 17 in the place of row 1.
constexpr int kRingRows = 16;
constexpr int kMsgEmptyPage = 1448;
Text sRowTexts[kRingRows];
}  // namespace

void InitPrepItemListTexts() {
    for (Text& t : sRowTexts) InitText(&t, 8);
}

// Draws one list row into its ring place, wiping what an earlier row left there. A row past the
// end stays blank, and row 0 of an empty page shows a message instead.
void DrawPrepItemListRow(Unit* viewer, int r) {
    const int ring = r % kRingRows;
    for (int y = 0; y < 2; y++)
        for (int x = 16; x < 30; x++) gBG2TilemapBuffer[(ring * 2 + y) * 32 + x] = 0;
    Text* t = &sRowTexts[ring];
    u16* at = gBG2TilemapBuffer + ring * 2 * 32;
    ClearText(t);
    if (r == 0 && gPrepItemListPageCount == 0) {
        PutDrawText(t, at + 18, TEXT_COLOR_SYSTEM_GRAY, 0, 8, GetStringFromIndex(kMsgEmptyPage));
    } else if (r < gPrepItemListPageCount) {
        const int item = gPrepScreenItemList[r].item;
        const bool usable = IsItemDisplayUsable(viewer, item);
        DrawIcon(at + 16, GetItemIconId(item), kItemIconAttr);
        PutDrawText(t, at + 18, usable ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY, 0, 8, GetItemName(item));
        PutNumberOrBlank(at + 27, usable ? TEXT_COLOR_SYSTEM_BLUE : TEXT_COLOR_SYSTEM_GRAY,
                         Ostravel_ShownUses(item, nullptr));
    }
    BG_EnableSyncByMask(4);
}

// Rows beyond the end are drawn as well, which blanks leftovers from a longer page. Scroll 32
// starts at row 2.
void DrawPrepItemListRows(Unit* viewer, int scroll) {
    const int first = scroll / 16;
    for (int r = first; r < first + kSupplyVisibleRows; r++) DrawPrepItemListRow(viewer, r);
}

void RedrawPrepItemListIcons(int scroll, Unit* inventoryUnit) {
    // The reset affects the inventory's icons as well as the list's, so both sets are drawn again
    // below.
    ResetIconGraphics();
    const int first = scroll / 16;
    // One row more than the visible number is included, because part of it shows while the list is
    // between rows.
    for (int r = first; r <= first + kSupplyVisibleRows && r < gPrepItemListPageCount; r++)
        DrawIcon(gBG2TilemapBuffer + (r % kRingRows) * 2 * 32 + 16, GetItemIconId(gPrepScreenItemList[r].item),
                 kItemIconAttr);
    DrawPrepScreenItemIcons(gBG0TilemapBuffer + 9 * 32 + 2, inventoryUnit);
    BG_EnableSyncByMask(5);
}

void PlacePrepItemList(int scroll, int x) {
    // Scrolling wraps at 256 pixels, exactly the 16 ring rows of 16 pixels, so the masked position
    // finds each row where DrawPrepItemListRow put it.
    BG_SetPosition(2, x & 0xFF, (scroll - kPrepItemListTop) & 0xFF);
    UpdateMenuScrollBarConfig(12, scroll, gPrepItemListPageCount, kSupplyVisibleRows);
}

void SetPrepItemListWindow() {
    // Bit 13 turns on hardware window 0. The low byte of each range is the far edge, so the window
    // covers x 128 to 224 and y 40 to 152, which is seven rows of 16 pixels. Inside, 0x3F shows
    // all layers; outside, 0x3B lacks bit 2 and hides BG2.
    gLCDControlBuffer.dispcnt |= 0x2000;
    gLCDControlBuffer.winH[0] = 224;
    gLCDControlBuffer.winH[1] = 128;
    gLCDControlBuffer.winV[0] = 152;
    gLCDControlBuffer.winV[1] = 40;
    gLCDControlBuffer.winInOut[0] = 0x3F;
    gLCDControlBuffer.winInOut[2] = 0x3B;
}

int ContinuePrepItemListScroll(int row, u16* scroll, int step) {
    if (*scroll % 16 == 0) return 0;
    // The direction is worked out from the row, not stored. Going up to row 2, a scroll of 28
    // gives 32 - 28 = 4, below 16, so it continues up. Going down to row 6, a scroll of 4 gives
    // 92, so it continues down.
    const int dir = row * 16 - *scroll < 16 ? -1 : +1;
    *scroll = (u16)(*scroll + dir * PrepItemListScrollStep(step, *scroll, dir));
    PlacePrepItemList(*scroll);
    return 1;
}

// Moves the cursor by one row and starts a scroll if it reaches an edge row;
// ContinuePrepItemListScroll finishes that scroll on later frames. Expects a scroll that is a
// multiple of 16. Returns 0 if the row did not change.
int StepPrepItemListRow(Unit* viewer, u16* row, u16* scroll, int step) {
    // With L held, the held keys count on each frame, so the cursor moves without waiting for key
    // repeat.
    const u16 moves = (gKeyStatusPtr->heldKeys & L_BUTTON) ? gKeyStatusPtr->heldKeys : gKeyStatusPtr->repeatedKeys;
    int r = *row;
    if ((moves & DPAD_UP) && r > 0) r--;
    else if ((moves & DPAD_DOWN) && r + 1 < gPrepItemListPageCount) r++;
    if (r == *row) return 0;
    *row = (u16)r;
    const int y = r * 16 - *scroll;
    // Keeps one row visible above the cursor while there is one. An aligned scroll is at least 16
    // here, so the row index on the next line cannot be negative.
    if (y < 16 && r > 0) {
        DrawPrepItemListRow(viewer, *scroll / 16 - 1);
        *scroll = (u16)(*scroll - PrepItemListScrollStep(step, *scroll, -1));
        // Has to follow the scroll change, because the set of rows that need icons is taken from
        // the new scroll.
        RedrawPrepItemListIcons(*scroll, viewer);
    } else if (y > 80 && r + 1 < gPrepItemListPageCount) {
        // The entering row is drawn before it comes into view. With scroll 0 and the cursor moving
        // to row 6, y is 96, so row 7 is drawn and the scroll starts down.
        DrawPrepItemListRow(viewer, *scroll / 16 + kSupplyVisibleRows);
        *scroll = (u16)(*scroll + PrepItemListScrollStep(step, *scroll, +1));
        RedrawPrepItemListIcons(*scroll, viewer);
    }
    PlacePrepItemList(*scroll);
    return 1;
}

// Limits a step to the distance left to the next row boundary. Going down from scroll 20 with step
// 8, the room is 12 and the step 8; at 28 the room is 4, so the step is 4 and the scroll lands on
// 32. On a boundary the room is a full 16.
int PrepItemListScrollStep(int step, int scroll, int dir) {
    const int rem = scroll % 16;
    const int room = dir > 0 ? (rem ? 16 - rem : 16) : (rem ? rem : 16);
    return step < room ? step : room;
}
