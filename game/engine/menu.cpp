// The menu engine: definition-driven command lists, the item override table and the scroll
// bar sprite widget.
#include "game/engine/menu.h"
#include <cstring>
#include "game/bmap/bmmain.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_menu.h"
#include "port/ostravel/ostravel_mouse.h"
#include "port/sound_driver.h"

// Sound effects of the menus.
enum : int {
    kSongMenuCursor = 102,
    kSongMenuOpen = 104,
    kSongMenuAction6A = 106,
    kSongMenuAction6B = 107,
};

// PlaySt byte 0x41, bit 1: sound effects off.
constexpr u8 kPlayStConfigSoundEffectsOff = 0x02;

void PlayUiSoundEffect(int song) {
    if (!(gPlaySt.config & kPlayStConfigSoundEffectsOff)) sx4SongNumStart((u16)song);
}

// ---- Proc scripts ----

static void Menu_EndGreenText(Proc*) { EndGreenText(); }

// The help box and frozen modes come back to this script, not to sProc_Menu, so leaving a mode
// neither redraws the menu nor runs onInit a second time.
const ProcCmd sProc_MenuMain[] = {
    PROC_REPEAT(Menu_OnIdle),
    PROC_CALL(Menu_EndGreenText),
    PROC_END,
};

// Drawing comes before Menu_OnInit, so whatever onInit draws lands on top of the finished menu.
// The script's address is also the key by which FreezeMenu, ResumeMenu and EndAllMenus look menus
// up.
const ProcCmd sProc_Menu[] = {
    PROC_NAME("E_Menu"),
    PROC_YIELD,
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_CALL(StartGreenText),
    PROC_CALL(RedrawMenu),
    PROC_CALL(Menu_OnInit),
    PROC_CMD(PROC_OP_JUMP, 0, sProc_MenuMain),
};

const ProcCmd sProc_MenuAutoHelpBox[] = {
    PROC_CALL(Menu_AutoHelpBox_OnInit),
    PROC_REPEAT(Menu_AutoHelpBox_OnLoop),
    PROC_END,
};

const ProcCmd sProc_MenuFrozenHelpBox[] = {
    PROC_REPEAT(Menu_FrozenHelpBox_OnLoop),
    PROC_END,
};

const ProcCmd sProc_MenuFrozen[] = {
    PROC_REPEAT(Menu_Frozen_OnLoop),
    PROC_END,
};

// An item proc is only a record that lives and dies with its menu: it never runs.
const ProcCmd gProcScr_MenuItem[] = {
    PROC_BLOCK,
    PROC_END,
};

// Indexed by the number of shown items, so it needs kMenuItemMax + 1 entries. Only 7 and up move:
// 7 items by 1 tile, 8 by 2, 9 to 11 by 3.
const u8 sItemCountYOffsetLookup[12] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3};

// ---- Helpers ----

static int FrameBg(const MenuProc* menu) { return menu->bgs & 3; }
static int TextBg(const MenuProc* menu) { return (menu->bgs >> 2) & 3; }
// Frame on BG 1 and text on BG 0 give the mask 3. If both share one BG, the mask has a single bit.
static int BothBgsMask(const MenuProc* menu) { return (1 << FrameBg(menu)) | (1 << TextBg(menu)); }
static MenuItemProc* CurrentItem(MenuProc* menu) { return menu->items[menu->current]; }

static u16* TileAt(int bg, int x, int y) { return BG_GetMapBuffer(bg) + y * 32 + x; }

static void DrawMenuItemHover(MenuProc* menu, int index, bool on) {
    if (menu->flags & MENU_FLAG_NODRAW) return;
    // The bar starts one tile inside the frame and is two tiles narrower, which leaves the left
    // and right borders intact.
    int x = menu->rect.x + 1, y = menu->items[index]->y, w = menu->rect.w - 2;
    if (on)
        DrawUiItemHoverExt(FrameBg(menu), menu->tileBase, x, y, w);
    else
        ClearUiItemHoverExt(FrameBg(menu), menu->tileBase, x, y, w);
}

// ApplyMenuCursorVScroll also moves the BGs, so placing the hand is what scrolls a long menu. A
// frame that skips the hand leaves the scroll as it was.
static void PutMenuHand(MenuProc* menu) {
    int x, y;
    GetMenuCursorPosition(menu, &x, &y);
    ApplyMenuCursorVScroll(menu, &x, &y);
    DisplayUiHand(x, y);
}

static void PutFrozenMenuHand(MenuProc* menu) {
    int x, y;
    GetMenuCursorPosition(menu, &x, &y);
    ApplyMenuCursorVScroll(menu, &x, &y);
    DisplayFrozenUiHand(x, y);
}

static bool IsProcEnded(const MenuProc* menu) {
    const Proc* proc = reinterpret_cast<const Proc*>(menu);
    return !proc->script || (proc->flags & PROC_FLAG_ENDED);
}

// ---- Starting and ending ----

u8 GetMenuItemAvailability(const MenuItemDef* itemDef, int listIndex) {
    // 0 means "no override", so an override routine that itself answers 0 also falls through to
    // the item's own routine.
    u8 availability = OverriddenMenuAvailability(itemDef, listIndex);
    if (!availability) availability = itemDef->availability(itemDef, listIndex);
    return availability;
}

// Copies the four bytes into a word. On a little-endian machine h is the top byte, so bit 31 of
// the result is the sign of h.
static u32 PackedRect(MenuRect rect) {
    u32 word;
    memcpy(&word, &rect, sizeof word);
    return word;
}

MenuProc* StartMenuCore(const MenuDef* def, MenuRect rect, int frameBg, int tileBase, int textBg, int userValue,
                        Proc* parent) {
    // The definition may be exchanged here, and the items and callbacks come from the result. The
    // rect is the one the caller passed and is not read again from the new definition.
    def = Ostravel_MenuDef(def);
    BG_SetPosition(textBg, 0, 0);
    BG_SetPosition(frameBg, 0, 0);
    PlayUiSoundEffect(kSongMenuOpen);

    MenuProc* menu;
    // With a parent, the menu blocks it until the menu ends. Without one, the game is locked
    // instead, and the flag tells EndMenu that it owes the matching UnlockGame.
    if (parent) {
        menu = reinterpret_cast<MenuProc*>(Proc_StartBlocking(sProc_Menu, parent));
        menu->flags = 0;
    } else {
        LockGame();
        menu = reinterpret_cast<MenuProc*>(Proc_Start(sProc_Menu, PROC_TREE(3)));
        menu->flags = MENU_FLAG_LOCKED_GAME;
    }
    menu->rect = rect;
    menu->def = def;
    // A negative h asks for a menu that takes input but draws nothing: h = -1 puts 0xFF in the top
    // byte, which sets bit 31.
    if (PackedRect(rect) & 0x80000000u) menu->flags |= MENU_FLAG_NODRAW;

    // The first row below the frame's top border. Each shown item takes two tile rows.
    int row = rect.y + 1;
    int shown = 0;
    // listIndex counts every definition entry, hidden ones included, while shown counts only the
    // kept ones. An item's listIndex can therefore be larger than its place in menu->items.
    for (int listIndex = 0; def->items[listIndex].availability; listIndex++) {
        const MenuItemDef* itemDef = &def->items[listIndex];
        u8 availability = GetMenuItemAvailability(itemDef, listIndex);
        if (availability == MENU_NOTSHOWN) continue;
        // The fit rule keeps the rows within the item table; the bound guards a rule that does not.
        if (!Ostravel_MenuFits(def, listIndex, shown) || shown >= kMenuItemMax) continue;
        MenuItemProc* item = reinterpret_cast<MenuItemProc*>(Proc_Start(gProcScr_MenuItem, reinterpret_cast<Proc*>(menu)));
        item->x = (s16)(rect.x + 1);
        item->y = (s16)row;
        item->def = itemDef;
        item->listIndex = (u8)listIndex;
        item->availability = availability;
        // An undrawn menu leaves its text handles unprepared. RedrawMenu returns early on the same
        // flag, so it does not touch them.
        if (!(menu->flags & MENU_FLAG_NODRAW)) InitText(&item->text, rect.w - 1);
        menu->items[shown++] = item;
        row += 2;
    }

    menu->count = (u8)shown;
    menu->current = 0;
    menu->previous = 0xFF;
    // Grows a frame too short for its items. With y = 2 and 4 items, row ends at 3 + 8 = 11; an h
    // of 0 becomes 11 - 2 + 1 = 10, which is eight item rows and two border rows.
    if (rect.y + rect.h < row) menu->rect.h = (s8)(row - rect.y + 1);
    // Frame BG 1 with text BG 2 packs to 1 | 8 = 9 in the low four bits; the high four bits are
    // kept.
    menu->bgs = (u8)((menu->bgs & 0xF0) | (frameBg & 3) | (textBg & 3) << 2);
    menu->tileBase = (u16)tileBase;
    menu->userValue = (u16)userValue;
    // Drops the key press that opened the menu, so that it cannot also count as a choice made in
    // it.
    gKeyStatusPtr->newKeys = 0;

    // A menu with no item to point at has nothing to show or choose: it ends at once.
    if (shown == 0) {
        PORT_LOG_LIMITED(8, "[menu] menu definition %p shows no item; ended at once\n", (const void*)def);
        // onEnd still runs and the game lock is released, but no onSwitchOut is called. The caller
        // gets back a pointer to an already ended record whose count is 0.
        EndMenu(menu);
    }
    return menu;
}

MenuProc* StartMenuAt(const MenuDef* def, MenuRect rect, Proc* parent) {
    // The defaults are frame on BG 1, text on BG 0, tile base 0 and user value 0.
    return StartMenuCore(def, rect, 1, 0, 0, 0, parent);
}

MenuProc* StartMenu(const MenuDef* def, Proc* parent) { return StartMenuAt(def, def->rect, parent); }

MenuProc* StartOrphanMenu(const MenuDef* def) { return StartMenuAt(def, def->rect, nullptr); }

MenuProc* StartOrphanMenuAt(const MenuDef* def, MenuRect rect) { return StartMenuAt(def, rect, nullptr); }

MenuProc* StartMenuExt(const MenuDef* def, int frameBg, int tileBase, int textBg, int userValue, Proc* parent) {
    return StartMenuCore(def, def->rect, frameBg, tileBase, textBg, userValue, parent);
}

MenuProc* StartOrphanMenuExt(const MenuDef* def, int frameBg, int tileBase, int textBg, int userValue) {
    return StartMenuCore(def, def->rect, frameBg, tileBase, textBg, userValue, nullptr);
}

MenuProc* StartOrphanMenuAtExt(const MenuDef* def, MenuRect rect, int frameBg, int tileBase, int textBg, int userValue) {
    return StartMenuCore(def, rect, frameBg, tileBase, textBg, userValue, nullptr);
}

// The definition's rect opened on the half of the screen away from the point.
static MenuRect AdjustedRect(const MenuDef* def, int pointX, int xWhenRight, int xWhenLeft) {
    MenuRect rect = def->rect;
    // 120 is the middle of the 240-pixel screen. A point at 119 counts as left and one at 120 as
    // right.
    rect.x = (s8)(pointX < 120 ? xWhenLeft : xWhenRight);
    return rect;
}

MenuProc* StartOrphanMenuAdjusted(const MenuDef* def, int pointX, int xWhenRight, int xWhenLeft) {
    return StartOrphanMenuAt(def, AdjustedRect(def, pointX, xWhenRight, xWhenLeft));
}

MenuProc* StartOrphanMenuAdjustedExt(const MenuDef* def, int pointX, int xWhenRight, int xWhenLeft, int frameBg,
                                     int tileBase, int textBg, int userValue) {
    return StartOrphanMenuAtExt(def, AdjustedRect(def, pointX, xWhenRight, xWhenLeft), frameBg, tileBase, textBg,
                                userValue);
}

MenuProc* StartSemiCenteredOrphanMenu(const MenuDef* def, int pointX, int xWhenRight, int xWhenLeft) {
    MenuProc* menu = StartOrphanMenuAdjusted(def, pointX, xWhenRight, xWhenLeft);
    // Item rows are absolute tile rows, not offsets from the rect, so the rect and every item must
    // move by the same amount. With 8 items the frame and all labels go up 2 tiles.
    if (menu->count >= 7) {
        int offset = sItemCountYOffsetLookup[menu->count];
        menu->rect.y = (s8)(menu->rect.y - offset);
        for (int i = 0; i < menu->count; i++) menu->items[i]->y = (s16)(menu->items[i]->y - offset);
    }
    return menu;
}

// Teardown runs the current item's onSwitchOut, then onEnd, then the unlock, and only then ends
// the proc, so both callbacks see a live menu. The parent is read first because it is the return
// value on both paths.
Proc* EndMenu(MenuProc* menu) {
    Proc* proc = reinterpret_cast<Proc*>(menu);
    Proc* parent = proc->parent;
    // A callback that ended its menu itself may still answer "end".
    if (IsProcEnded(menu)) return parent;
    menu->flags |= MENU_FLAG_ENDING;
    if (menu->count) {
        MenuItemProc* item = CurrentItem(menu);
        if (item->def->onSwitchOut) item->def->onSwitchOut(menu, item);
    }
    if (menu->def->onEnd) menu->def->onEnd(menu);
    if (menu->flags & MENU_FLAG_LOCKED_GAME) UnlockGame();
    Proc_End(proc);
    // Takes back the scroll that ApplyMenuCursorVScroll may have left on a long menu. The BG
    // numbers are read from the ended record.
    BG_SetPosition(FrameBg(menu), 0, 0);
    BG_SetPosition(TextBg(menu), 0, 0);
    return parent;
}

static void EndMenuProc(Proc* proc) { EndMenu(reinterpret_cast<MenuProc*>(proc)); }

void EndAllMenus() { Proc_ForEach(sProc_Menu, EndMenuProc); }

// ---- Drawing and state ----

void SyncMenuBgs(MenuProc* menu) { BG_EnableSyncByMask(BothBgsMask(menu)); }

void ClearMenuBgs(MenuProc* menu) {
    // Wipes both whole tile maps, not just the menu's rect, so anything else drawn on these two
    // BGs goes too.
    BG_Fill(BG_GetMapBuffer(TextBg(menu)), 0);
    BG_Fill(BG_GetMapBuffer(FrameBg(menu)), 0);
    SyncMenuBgs(menu);
}

// Holds only in the step where the cursor moved, because ProcessMenuDpadInput sets previous to
// current each time it starts. Call it after that function; before the first such call, previous
// is 0xFF and the answer is true.
int HasMenuChangedItem(MenuProc* menu) { return menu->previous != menu->current; }

void RedrawMenu(MenuProc* menu) {
    if (menu->flags & MENU_FLAG_NODRAW) return;
    const MenuRect& r = menu->rect;
    DrawUiFrame(BG_GetMapBuffer(FrameBg(menu)), r.x, r.y, r.w, r.h, menu->tileBase, menu->def->style);
    ClearUiFrame(BG_GetMapBuffer(TextBg(menu)), r.x, r.y, r.w, r.h);
    for (int i = 0; i < menu->count; i++) {
        MenuItemProc* item = menu->items[i];
        const MenuItemDef* def = item->def;
        // An item with onDraw gets none of the standard treatment: its colour, the grey of a
        // disabled item and the label are all left to the callback.
        if (def->onDraw) {
            def->onDraw(menu, item);
            continue;
        }
        if (def->colour) Text_SetColor(&item->text, def->colour);
        // Set after the item's own colour, so grey wins on a disabled item.
        if (item->availability == MENU_DISABLED) Text_SetColor(&item->text, TEXT_COLOR_SYSTEM_GRAY);
        Text_DrawString(&item->text, def->labelMsg ? GetStringFromIndex(def->labelMsg) : def->label);
        PutText(&item->text, TileAt(TextBg(menu), item->x, item->y));
    }
    // Must follow DrawUiFrame, which draws on the same BG and would cover the highlight.
    if (menu->count) DrawMenuItemHover(menu, menu->current, true);
    SyncMenuBgs(menu);
}

// The flag is tested only in Menu_OnIdle, so a menu that is in a help box mode or in
// sProc_MenuFrozen does not react to it until it is back in its main loop.
void FreezeMenu() {
    if (MenuProc* menu = reinterpret_cast<MenuProc*>(Proc_Find(sProc_Menu))) menu->flags |= MENU_FLAG_FROZEN;
}

void ResumeMenu() {
    if (MenuProc* menu = reinterpret_cast<MenuProc*>(Proc_Find(sProc_Menu))) menu->flags &= (u8)~MENU_FLAG_FROZEN;
}

// Turns tile positions into pixels without any scroll. An item at tile column 2 puts the hand at x
// = 16, or 12 when the frame style is nonzero.
void GetMenuCursorPosition(MenuProc* menu, int* x, int* y) {
    MenuItemProc* item = CurrentItem(menu);
    *x = item->x * 8;
    *y = item->y * 8;
    if (menu->def->style) *x -= 4;
}

void ApplyMenuCursorVScroll(MenuProc* menu, int* x, int* y) {
    (void)x;
    if (menu->count <= 9) return;
    // Spreads the scroll over the cursor's travel: nothing at the first item and roughly the
    // hidden height at the last. With 10 items, the last (current = 9) gives 1 * 9 * 16 / 9 = 16
    // pixels, one item. With 11 items, it gives 2 * 10 * 16 / 9 = 35. The same amount is taken
    // from y so that the hand stays beside its item.
    int s = ((menu->count - 9) * menu->current * 16) / 9;
    BG_SetPosition(FrameBg(menu), 0, s);
    BG_SetPosition(TextBg(menu), 0, s);
    *y -= s;
}

// ---- Script steps ----

void Menu_OnInit(MenuProc* menu) {
    if (menu->def->onInit) menu->def->onInit(menu);
    if (!menu->count) return;
    // The current item is looked up after onInit, so an onInit that moves the cursor gets
    // onSwitchIn for the item it chose. The starting item needs this call because
    // ProcessMenuDpadInput calls onSwitchIn only on a move.
    MenuItemProc* item = CurrentItem(menu);
    if (item->def->onSwitchIn) item->def->onSwitchIn(menu, item);
}

void Menu_OnIdle(MenuProc* menu) {
    // Tested before the doomed flag, so a menu that is both frozen and doomed stays until it is
    // resumed.
    if (menu->flags & MENU_FLAG_FROZEN) {
        int x, y;
        GetMenuCursorPosition(menu, &x, &y);
        DisplayFrozenUiHand(x, y);
        return;
    }
    // No input is read on this frame, so a doomed menu cannot be answered again.
    if (menu->flags & MENU_FLAG_DOOMED) {
        EndMenu(menu);
        return;
    }
    Ostravel_MouseMenu(menu);
    // The cursor moves before the selection is read. When a direction and A arrive in the same
    // frame, A acts on the item just reached.
    ProcessMenuDpadInput(menu);
    u8 actions = ProcessMenuSelectInput(menu);
    // The record of an ended menu stays readable for the rest of this step.
    if (actions & MENU_ACT_END) EndMenu(menu);
    if (actions & MENU_ACT_SND6A) PlayUiSoundEffect(kSongMenuAction6A);
    if (actions & MENU_ACT_SND6B) PlayUiSoundEffect(kSongMenuAction6B);
    if (actions & MENU_ACT_CLEAR) ClearMenuBgs(menu);
    if (actions & MENU_ACT_ENDFACE) EndFaceById(0);
    // Only marks the menu. The hand may still be drawn this frame, and the end comes at the next
    // idle step.
    if (actions & MENU_ACT_DOOM) menu->flags |= MENU_FLAG_DOOMED;
    if (!(actions & MENU_ACT_SKIPCURSOR)) PutMenuHand(menu);
}

void ProcessMenuDpadInput(MenuProc* menu) {
    u16 repeated = gKeyStatusPtr->repeatedKeys;
    u16 fresh = gKeyStatusPtr->newKeys;
    menu->previous = menu->current;
    // Held keys scroll with auto-repeat and stop at the ends; only a fresh press wraps.
    if (repeated & DPAD_UP) {
        if (menu->current == 0) {
            // A held key repeats without being fresh, so the two words differ and the cursor
            // stops. previous already equals current here, so nothing is redrawn or called.
            if (repeated != fresh) return;
            // One past the last item; the decrement below brings it to count - 1. In a menu of one
            // item that is 0 again, and the check for no change ends the step.
            menu->current = menu->count;
        }
        menu->current--;
    }
    if (repeated & DPAD_DOWN) {
        if (menu->current == menu->count - 1) {
            if (repeated != fresh) return;
            // The increment below wraps this 8-bit value from 0xFF to 0.
            menu->current = 0xFF;
        }
        menu->current++;
    }
    if (menu->previous == menu->current) return;
    // current already holds the new index from here on, so the old item's onSwitchOut sees the new
    // cursor position in the menu. The old item is left before the new one is entered.
    DrawMenuItemHover(menu, menu->previous, false);
    DrawMenuItemHover(menu, menu->current, true);
    PlayUiSoundEffect(kSongMenuCursor);
    MenuItemProc* old = menu->items[menu->previous];
    if (old->def->onSwitchOut) old->def->onSwitchOut(menu, old);
    MenuItemProc* now = CurrentItem(menu);
    if (now->def->onSwitchIn) now->def->onSwitchIn(menu, now);
}

u8 ProcessMenuSelectInput(MenuProc* menu) {
    MenuItemProc* item = CurrentItem(menu);
    // onIdle runs every time, whatever is pressed, and its answer stands unless A or an onB
    // callback replaces it. The keys are read after it, so changes it makes to newKeys count.
    u8 result = item->def->onIdle ? item->def->onIdle(menu, item) : 0;
    u16 fresh = gKeyStatusPtr->newKeys;
    if (fresh & A_BUTTON) {
        // 0xFF from the look-up means "no override". With neither an override nor onSelect, the
        // result is 0xFF as well, which has every action bit set: the menu ends at once, both
        // sounds are requested, the BGs are cleared and face 0 is ended.
        u8 overridden = OverriddenMenuSelected(menu, item);
        if (overridden != 0xFF)
            result = overridden;
        else if (item->def->onSelect)
            result = item->def->onSelect(menu, item);
        else
            result = 0xFF;
    } else if (fresh & B_BUTTON) {
        if (menu->def->onB) result = menu->def->onB(menu, item);
    } else if (fresh & R_BUTTON) {
        // onR usually has its effect by switching the menu to another script; the action bits of
        // this frame still come from onIdle.
        if (menu->def->onR) menu->def->onR(menu);
    }
    return result;
}

void Menu_AutoHelpBox_OnInit(MenuProc* menu) {
    LoadHelpBoxGfx(nullptr, -1);
    // Opens the box for the starting item. The loop only replaces it when the cursor moves.
    if (menu->def->onHelpBox) menu->def->onHelpBox(menu, CurrentItem(menu));
}

void Menu_AutoHelpBox_OnLoop(MenuProc* menu) {
    // Moving the cursor here still plays the sound and runs the switch callbacks, but A is not
    // read, so nothing can be chosen while help is open.
    ProcessMenuDpadInput(menu);
    PutMenuHand(menu);
    if (gKeyStatusPtr->newKeys & (B_BUTTON | R_BUTTON)) {
        CloseHelpBox();
        Proc_GotoScript(reinterpret_cast<Proc*>(menu), sProc_MenuMain);
        // Skips the update below, so a cursor move in the closing frame does not reopen the box.
        return;
    }
    if (HasMenuChangedItem(menu) && menu->def->onHelpBox) menu->def->onHelpBox(menu, CurrentItem(menu));
}

// Neither the cursor nor the message can change in this mode; it only keeps the hand in place and
// waits for B or R.
void Menu_FrozenHelpBox_OnLoop(MenuProc* menu) {
    PutFrozenMenuHand(menu);
    if (gKeyStatusPtr->newKeys & (B_BUTTON | R_BUTTON)) {
        CloseHelpBox();
        Proc_GotoScript(reinterpret_cast<Proc*>(menu), sProc_MenuMain);
    }
}

void Menu_Frozen_OnLoop(MenuProc* menu) {
    PutFrozenMenuHand(menu);
    if (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON)) Proc_GotoScript(reinterpret_cast<Proc*>(menu), sProc_MenuMain);
}

// ---- Stock callbacks and modes ----

u8 MenuAlwaysEnabled(const MenuItemDef*, int) { return MENU_ENABLED; }
u8 MenuAlwaysDisabled(const MenuItemDef*, int) { return MENU_DISABLED; }
u8 MenuAlwaysNotShown(const MenuItemDef*, int) { return MENU_NOTSHOWN; }
u8 MenuCancelSelect(MenuProc*, MenuItemProc*) {
    // The bits add up to 0x1B. Menu_OnIdle then ends the menu, plays sound 107, clears both BGs
    // and draws no hand.
    return MENU_ACT_SKIPCURSOR | MENU_ACT_END | MENU_ACT_SND6B | MENU_ACT_CLEAR;
}

void MenuStdHelpBox(MenuProc*, MenuItemProc* item) { StartHelpBox(item->x * 8, item->y * 8, item->def->helpMsg); }

// Has the signature of onR, so a definition can name it there directly. It only switches scripts;
// the box is opened by Menu_AutoHelpBox_OnInit and needs the definition's onHelpBox.
u8 MenuAutoHelpBoxSelect(MenuProc* menu) {
    Proc_GotoScript(reinterpret_cast<Proc*>(menu), sProc_MenuAutoHelpBox);
    return 0;
}

u8 MenuFrozenHelpBox(MenuProc* menu, int msgId) {
    // Takes a message number, so it does not fit onR directly and has to be called from a callback
    // that picks the message. The box opens where the hand was last shown.
    LoadHelpBoxGfx(nullptr, -1);
    StartHelpBox(GetUiHandPrevDisplayX(), GetUiHandPrevDisplayY(), msgId);
    Proc_GotoScript(reinterpret_cast<Proc*>(menu), sProc_MenuFrozenHelpBox);
    return 0;
}

u8 MenuFrozen(MenuProc* menu) {
    Proc_GotoScript(reinterpret_cast<Proc*>(menu), sProc_MenuFrozen);
    return 0;
}

// ---- Overrides ----
// The table has no count: the list ends at the first entry of kind 0. The last entry is
// always left as that end mark, and every walk stops at the table's end as well, so entries
// restored from a suspend save can never send a look-up past the table.

constexpr int kMenuOverrideUsable = kMenuOverrideMax - 1;

void ResetMenuOverrides() {
    // Clearing kind is enough: the walks and GetForceDisabledMenuItems test it before they use the
    // id or the routine.
    for (int i = 0; i < kMenuOverrideMax; i++) sMenuOverrides[i].kind = MENU_OVERRIDE_NONE;
}

void AddMenuOverride(int id, int kind, const void* routine) {
    int i = 0;
    for (; i < kMenuOverrideMax && sMenuOverrides[i].kind != MENU_OVERRIDE_NONE; i++) {
        // A second override of the same id and kind replaces the first, so such a pair appears
        // once and can still be changed when the table is full.
        if (sMenuOverrides[i].id == id && sMenuOverrides[i].kind == kind) {
            sMenuOverrides[i].routine = routine;
            return;
        }
    }
    // i is the first free slot. Slots 0 to 14 can be filled; a new entry that would land in slot
    // 15 is refused and the table stays unchanged.
    if (i >= kMenuOverrideUsable) {
        PORT_LOG_LIMITED(8, "[menu] override of item %d (kind %d) refused: %d overrides are in effect already\n", id,
                         kind, kMenuOverrideUsable);
        return;
    }
    sMenuOverrides[i].id = (s16)id;
    sMenuOverrides[i].kind = (s16)kind;
    sMenuOverrides[i].routine = routine;
}

// The buffer needs kMenuOverrideMax bytes, one per slot. Only overrides that hide an item through
// MenuAlwaysNotShown are kept; other routines are written as 0, the mark for "nothing here".
void GetForceDisabledMenuItems(u8* buffer) {
    for (int i = 0; i < kMenuOverrideMax; i++) {
        const MenuOverride& o = sMenuOverrides[i];
        buffer[i] = (o.kind != MENU_OVERRIDE_NONE && o.availability == MenuAlwaysNotShown) ? (u8)o.id : 0;
    }
}

// Adds to whatever the table holds and does not clear it first, so call ResetMenuOverrides before
// it if only the saved entries should apply.
void SetForceDisabledMenuItems(const u8* buffer) {
    for (int i = 0; i < kMenuOverrideMax; i++)
        if (buffer[i]) AddMenuOverride(buffer[i], MENU_OVERRIDE_AVAILABILITY, (const void*)MenuAlwaysNotShown);
}

// The first entry of that kind for the id, or null.
static const MenuOverride* FindMenuOverride(int id, int kind) {
    // An entry with a null routine is passed over, so the item falls back to its own behaviour.
    for (int i = 0; i < kMenuOverrideMax && sMenuOverrides[i].kind != MENU_OVERRIDE_NONE; i++)
        if (sMenuOverrides[i].kind == kind && sMenuOverrides[i].id == id && sMenuOverrides[i].routine)
            return &sMenuOverrides[i];
    return nullptr;
}

u8 OverriddenMenuAvailability(const MenuItemDef* itemDef, int listIndex) {
    const MenuOverride* o = FindMenuOverride(itemDef->overrideId, MENU_OVERRIDE_AVAILABILITY);
    return o ? o->availability(itemDef, listIndex) : 0;
}

u8 OverriddenMenuSelected(MenuProc* menu, MenuItemProc* item) {
    const MenuOverride* o = FindMenuOverride(item->def->overrideId, MENU_OVERRIDE_SELECT);
    // "None" is 0xFF here and not 0, because 0 is a valid answer from a select routine: do nothing
    // and keep the menu open.
    return o ? o->select(menu, item) : 0xFF;
}

// ---- Scroll bar ----

enum : int {
    kScrollBarLayer = 4,
    // Tile numbers are relative to the bar's tile base. Tiles 1 to 7 are the partly filled
    // segments that DrawMenuScrollBar picks by number, and the arrow has 48 / 8 = 6 frames in
    // tiles 10 to 15.
    kScrollTileContainer = 0,
    kScrollTileFullSegment = 8,
    kScrollTileCap = 9,
    kScrollTileArrow = 10,
    kScrollCounterPeriod = 48,
};

// One 8 x 8 cell, upright and flipped vertically.
static const u16 sObj_ScrollCell[] = {1, 0x0000, 0x0000, 0};
static const u16 sObj_ScrollCellVFlip[] = {1, 0x0000, 0x2000, 0};

// Label 0 is the running state and label 1 the locked one. LockMenuScrollBar and
// UnlockMenuScrollBar jump between them, and the bar's fields survive the lock.
const ProcCmd ProcScr_menu_scroll[] = {
    PROC_NAME("menu_scroll"),
    PROC_LABEL(0),
    PROC_REPEAT(MenuScroll_Loop),
    PROC_LABEL(1),
    PROC_BLOCK,
    PROC_END,
};

static MenuScrollBarProc* FindMenuScrollBar() {
    return reinterpret_cast<MenuScrollBarProc*>(Proc_Find(ProcScr_menu_scroll));
}

static void LoadMenuScrollBarImg(int vramOffset, int palette) {
    // Object tiles start 0x10000 bytes into video memory, and vramOffset counts bytes from there.
    // Object palettes follow the 16 BG palettes, hence the 0x10 below.
    Decompress(Img_MenuScrollBar, HlvPtr<void>(HLV_VRAM_BASE + 0x10000 + vramOffset));
    CopyToPaletteBuffer(Pal_MenuScrollBar, (0x10 + palette) * 0x20, 0x20);
}

static void SetMenuScrollBarImg(MenuScrollBarProc* bar, int vramOffset, int palette) {
    // A 16-colour tile takes 32 bytes, so offset 0x7200 gives tile 912. Palette 1 becomes 0x1000,
    // the palette field of a sprite's attributes. These are the values a new bar starts with.
    bar->tileBase = (u16)(vramOffset / 32);
    bar->paletteBits = (u16)(palette << 12);
}

static MenuScrollBarProc* StartMenuScrollBarProc(Proc* parent, int x, int y) {
    MenuScrollBarProc* bar = reinterpret_cast<MenuScrollBarProc*>(Proc_Start(ProcScr_menu_scroll, parent));
    bar->x = (s16)x;
    bar->y = (s16)y;
    bar->tileBase = 912;
    bar->paletteBits = 0x1000;
    bar->position = bar->lastPosition = 0;
    // With both row counts at 0, MenuScroll_Loop returns at once, so the bar stays hidden until
    // UpdateMenuScrollBarConfig supplies real numbers.
    bar->totalRows = 0;
    bar->visibleRows = 0;
    bar->length = 0;
    bar->upCounter = bar->downCounter = 0;
    return bar;
}

// Loads no graphics; the image must be put at the default tiles, or InitMenuScrollBarImg called
// once the bar exists.
Proc* StartMenuScrollBar(Proc* parent) { return reinterpret_cast<Proc*>(StartMenuScrollBarProc(parent, 0, 0)); }

Proc* StartMenuScrollBarExt(Proc* parent, int x, int y, int vramOffset, int palette) {
    MenuScrollBarProc* bar = StartMenuScrollBarProc(parent, x, y);
    LoadMenuScrollBarImg(vramOffset, palette);
    SetMenuScrollBarImg(bar, vramOffset, palette);
    return reinterpret_cast<Proc*>(bar);
}

void InitMenuScrollBarImg(int vramOffset, int palette) {
    LoadMenuScrollBarImg(vramOffset, palette);
    // The graphics are loaded even with no bar running, but a bar started later uses the default
    // tile base and palette, not the ones given here.
    if (MenuScrollBarProc* bar = FindMenuScrollBar()) SetMenuScrollBarImg(bar, vramOffset, palette);
}

void PutMenuScrollBarAt(int x, int y) {
    MenuScrollBarProc* bar = FindMenuScrollBar();
    if (!bar) return;
    bar->x = (s16)x;
    bar->y = (s16)y;
}

// position is in sixteenths of a row, so row 3 is 48. lastPosition is left alone, which is how
// MenuScroll_Loop notices the move.
void UpdateMenuScrollBarConfig(int length, int position, int totalRows, int visibleRows) {
    MenuScrollBarProc* bar = FindMenuScrollBar();
    if (!bar) return;
    bar->length = (u8)length;
    bar->position = (u16)position;
    bar->totalRows = (u16)totalRows;
    bar->visibleRows = (u8)visibleRows;
}

void LockMenuScrollBar() {
    if (Proc* bar = Proc_Find(ProcScr_menu_scroll)) Proc_Goto(bar, 1);
}

void UnlockMenuScrollBar() {
    if (Proc* bar = Proc_Find(ProcScr_menu_scroll)) Proc_Goto(bar, 0);
}

void EndMenuScrollBar() { Proc_EndEach(ProcScr_menu_scroll); }

// Runs from 0 to 47. A counter pushed past 47 by the extra steps in MenuScroll_Loop goes back to 0
// here before the next draw, which keeps the arrow frame within 0 to 5.
static void StepScrollCounter(u8* counter) { *counter = (u8)(*counter + 1 >= kScrollCounterPeriod ? 0 : *counter + 1); }

static void DrawMenuScrollBar(MenuScrollBarProc* bar) {
    int x = bar->x + 1, y = bar->y, length = bar->length;
    int attr = bar->tileBase + bar->paletteBits;
    for (int i = 0; i < length; i++) PutSprite(kScrollBarLayer, x, y + 8 * i + 1, sObj_ScrollCell, attr + kScrollTileContainer);

    // Fixed point with 19 fraction bits: a is cells per row, f the thumb's length in cells. For
    // length 10, 20 rows, 5 visible and position 32, a is 0.5 and f is 2.5, so there are 2 full
    // segments. The shift by 20 turns sixteenths of a row into pixels: row 2 puts the thumb 8
    // pixels down.
    u32 a = ((u32)length << 19) / bar->totalRows;
    u32 f = ((u32)bar->visibleRows * length << 19) / bar->totalRows;
    int full = (int)(f >> 19);
    int top = (int)((bar->position * a) >> 20);

    if (bar->position) PutSprite(kScrollBarLayer, x, y - 8, sObj_ScrollCellVFlip, attr + kScrollTileArrow + bar->upCounter / 8);
    for (int k = 0; k < full; k++)
        PutSprite(kScrollBarLayer, x, y + top + 1 + 8 * k, sObj_ScrollCell, attr + kScrollTileFullSegment);
    int below = y + top + 1 + 8 * full;
    if (bar->position / 16 + bar->visibleRows == bar->totalRows) {
        // At the end of the list the last piece is whatever remains of the track, so rounding
        // cannot leave a gap. In the example above, position 240 gives top = 60 and rest = 8 * 8 -
        // 60 = 4, and 60 + 16 + 4 fills the 80 pixels.
        int rest = (length - full) * 8 - top;
        if (rest) PutSprite(kScrollBarLayer, x, below, sObj_ScrollCell, attr + rest);
    } else {
        // The top three fraction bits of f are the leftover length in pixels: 2.5 cells leave 4.
        // The down arrow is drawn only in this branch, since there are rows left below.
        int eighth = (int)((f >> 16) & 7);
        if (eighth) PutSprite(kScrollBarLayer, x, below, sObj_ScrollCell, attr + eighth);
        PutSprite(kScrollBarLayer, x, y + 8 * length + 2, sObj_ScrollCell, attr + kScrollTileArrow + bar->downCounter / 8);
    }
    PutSprite(kScrollBarLayer, x, y - 7, sObj_ScrollCell, attr + kScrollTileCap);
    PutSprite(kScrollBarLayer, x, y + 8 * length + 1, sObj_ScrollCellVFlip, attr + kScrollTileCap);
}

void MenuScroll_Loop(MenuScrollBarProc* bar) {
    // Everything fits, so there is nothing to scroll and no bar. This check also keeps totalRows
    // above 0 for the divisions in DrawMenuScrollBar.
    if (bar->visibleRows >= bar->totalRows) return;
    if (bar->length) DrawMenuScrollBar(bar);
    // The arrow on the side of the movement gains 3 extra steps, so with the normal step below it
    // advances by 4 in that frame and visibly speeds up while scrolling.
    if (bar->position != bar->lastPosition) {
        if (bar->position < bar->lastPosition)
            bar->upCounter = (u8)(bar->upCounter + 3);
        else
            bar->downCounter = (u8)(bar->downCounter + 3);
        bar->lastPosition = bar->position;
    }
    StepScrollCounter(&bar->upCounter);
    StepScrollCounter(&bar->downCounter);
}
