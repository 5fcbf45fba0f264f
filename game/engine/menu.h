// The menu engine: every vertical command list is one proc ("E_Menu") built from a definition
// record, with one record proc per shown item; callbacks answer with MenuAction bits. Also the
// global table of item overrides the event scripts use, and the scroll-bar sprite widget.
#pragma once
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

struct MenuProc;
struct MenuItemProc;
struct MenuItemDef;

// What a callback asks of the engine (also the results of target-selection callbacks).
typedef u8 MenuAction;
static_assert(sizeof(MenuAction) == 1);
enum MenuActionBits : u8 {
    MENU_ACT_SKIPCURSOR = 0x01,  // draw no hand this frame
    MENU_ACT_END = 0x02,         // end the menu now
    MENU_ACT_SND6A = 0x04,       // sound effect 106
    MENU_ACT_SND6B = 0x08,       // sound effect 107
    MENU_ACT_CLEAR = 0x10,       // clear the two menu BGs and upload them
    MENU_ACT_ENDFACE = 0x20,     // end the face in face slot 0
    MENU_ACT_DOOM = 0x80,        // end the menu at the start of the next idle frame
};

// Availability of an item.
enum MenuAvailability : u8 {
    MENU_ENABLED = 1,
    MENU_DISABLED = 2,  // greyed, still selectable
    MENU_NOTSHOWN = 3,
};

typedef u8 (*MenuAvailabilityFunc)(const MenuItemDef* itemDef, int listIndex);
typedef u8 (*MenuSelectFunc)(MenuProc* menu, MenuItemProc* item);
typedef void (*MenuItemFunc)(MenuProc* menu, MenuItemProc* item);
typedef void (*MenuFunc)(MenuProc* menu);
typedef u8 (*MenuRFunc)(MenuProc* menu);

// x, y, w, h in tiles; read as one packed word (x low, h high) whose sign marks an undrawn menu.
struct MenuRect {
    s8 x, y, w, h;
};
static_assert(sizeof(MenuRect) == 4);

struct MenuItemDef {
    const char* label;      // drawn when labelMsg is 0
    u16 labelMsg;
    u16 helpMsg;
    u8 colour;              // 0 keeps the Text's colour
    u8 overrideId;          // key in the override table
    u8 pad[2];
    MenuAvailabilityFunc availability;  // null ends the list
    MenuItemFunc onDraw;    // replaces the standard label drawing
    MenuSelectFunc onSelect;
    MenuSelectFunc onIdle;
    MenuItemFunc onSwitchIn;
    MenuItemFunc onSwitchOut;
};
static_assert(sizeof(MenuItemDef) == 36);
static_assert(offsetof(MenuItemDef, labelMsg) == 4 && offsetof(MenuItemDef, colour) == 8 &&
              offsetof(MenuItemDef, overrideId) == 9 && offsetof(MenuItemDef, availability) == 12 &&
              offsetof(MenuItemDef, onSelect) == 20 && offsetof(MenuItemDef, onSwitchOut) == 32);

struct MenuDef {
    MenuRect rect;
    u8 style;               // frame style; nonzero also moves the hand 4 px left
    u8 pad[3];
    const MenuItemDef* items;
    MenuFunc onInit;        // once, after the first draw
    MenuFunc onEnd;
    void (*reserved)();     // never called
    MenuSelectFunc onB;
    MenuRFunc onR;          // result ignored
    MenuItemFunc onHelpBox;
};
static_assert(sizeof(MenuDef) == 36);
static_assert(offsetof(MenuDef, style) == 4 && offsetof(MenuDef, items) == 8 && offsetof(MenuDef, onInit) == 12 &&
              offsetof(MenuDef, onB) == 24 && offsetof(MenuDef, onR) == 28 && offsetof(MenuDef, onHelpBox) == 32);

constexpr int kMenuItemMax = 11;

// Menu flags.
enum MenuFlags : u8 {
    MENU_FLAG_LOCKED_GAME = 0x01,
    MENU_FLAG_ENDING = 0x04,
    MENU_FLAG_NODRAW = 0x08,
    MENU_FLAG_FROZEN = 0x40,
    MENU_FLAG_DOOMED = 0x80,
};

struct MenuProc {
    u8 header[41];
    u8 pad29[3];
    MenuRect rect;                          // 0x2C: h grown to fit the items
    const MenuDef* def;                     // 0x30
    MenuItemProc* items[kMenuItemMax];      // 0x34
    u8 count;                               // 0x60
    u8 current;                             // 0x61
    u8 previous;                            // 0x62: 0xFF at start
    u8 flags;                               // 0x63
    u8 bgs;                                 // 0x64: bits 0-1 frame BG, bits 2-3 text BG
    u8 pad65;
    u16 tileBase;                           // 0x66
    u16 userValue;                          // 0x68
};
static_assert(offsetof(MenuProc, rect) == 0x2C && offsetof(MenuProc, def) == 0x30 && offsetof(MenuProc, items) == 0x34);
static_assert(offsetof(MenuProc, count) == 0x60 && offsetof(MenuProc, flags) == 0x63 && offsetof(MenuProc, bgs) == 0x64);
static_assert(offsetof(MenuProc, tileBase) == 0x66 && offsetof(MenuProc, userValue) == 0x68);
static_assert(sizeof(MenuProc) <= sizeof(Proc));

struct MenuItemProc {
    u8 header[41];
    u8 pad29;
    s16 x;                  // 0x2A: tile column of the label
    s16 y;                  // 0x2C: tile row
    u8 pad2E[2];
    const MenuItemDef* def; // 0x30
    Text text;              // 0x34: w - 1 tiles wide, drawn menus only
    u8 listIndex;           // 0x3C
    u8 availability;        // 0x3D: 1 or 2
};
static_assert(offsetof(MenuItemProc, x) == 0x2A && offsetof(MenuItemProc, y) == 0x2C && offsetof(MenuItemProc, def) == 0x30);
static_assert(offsetof(MenuItemProc, text) == 0x34 && offsetof(MenuItemProc, listIndex) == 0x3C &&
              offsetof(MenuItemProc, availability) == 0x3D);
static_assert(sizeof(MenuItemProc) <= sizeof(Proc));

// One entry of the override table; the list ends at the first entry of kind 0.
enum MenuOverrideKind : s16 {
    MENU_OVERRIDE_NONE = 0,
    MENU_OVERRIDE_AVAILABILITY = 1,
    MENU_OVERRIDE_SELECT = 2,
};
struct MenuOverride {
    s16 id;
    s16 kind;
    union {
        MenuAvailabilityFunc availability;
        MenuSelectFunc select;
        const void* routine;
    };
};
static_assert(sizeof(MenuOverride) == 8 && offsetof(MenuOverride, kind) == 2 && offsetof(MenuOverride, routine) == 4);
constexpr int kMenuOverrideMax = 16;

// The proc scripts.
extern const ProcCmd sProc_Menu[];
extern const ProcCmd sProc_MenuMain[];
extern const ProcCmd sProc_MenuAutoHelpBox[];
extern const ProcCmd sProc_MenuFrozenHelpBox[];
extern const ProcCmd sProc_MenuFrozen[];
extern const ProcCmd gProcScr_MenuItem[];
extern const ProcCmd ProcScr_menu_scroll[];
// Tiles the menu and its items move up by for 0-11 shown items.
extern const u8 sItemCountYOffsetLookup[12];

// ---- Starting and ending ----
MenuProc* StartMenuCore(const MenuDef* def, MenuRect rect, int frameBg, int tileBase, int textBg, int userValue,
                        Proc* parent);
MenuProc* StartMenuAt(const MenuDef* def, MenuRect rect, Proc* parent);
MenuProc* StartMenu(const MenuDef* def, Proc* parent);
MenuProc* StartOrphanMenu(const MenuDef* def);
MenuProc* StartOrphanMenuAt(const MenuDef* def, MenuRect rect);
MenuProc* StartMenuExt(const MenuDef* def, int frameBg, int tileBase, int textBg, int userValue, Proc* parent);
MenuProc* StartOrphanMenuExt(const MenuDef* def, int frameBg, int tileBase, int textBg, int userValue);
MenuProc* StartOrphanMenuAtExt(const MenuDef* def, MenuRect rect, int frameBg, int tileBase, int textBg, int userValue);
MenuProc* StartOrphanMenuAdjusted(const MenuDef* def, int pointX, int xWhenRight, int xWhenLeft);
MenuProc* StartOrphanMenuAdjustedExt(const MenuDef* def, int pointX, int xWhenRight, int xWhenLeft, int frameBg,
                                     int tileBase, int textBg, int userValue);
MenuProc* StartSemiCenteredOrphanMenu(const MenuDef* def, int pointX, int xWhenRight, int xWhenLeft);
// Returns the parent proc.
Proc* EndMenu(MenuProc* menu);
void EndAllMenus();

// ---- Drawing and state ----
void SyncMenuBgs(MenuProc* menu);
void ClearMenuBgs(MenuProc* menu);
int HasMenuChangedItem(MenuProc* menu);
void RedrawMenu(MenuProc* menu);
void FreezeMenu();
void ResumeMenu();
void GetMenuCursorPosition(MenuProc* menu, int* x, int* y);
void ApplyMenuCursorVScroll(MenuProc* menu, int* x, int* y);

// ---- Script steps ----
void Menu_OnInit(MenuProc* menu);
void Menu_OnIdle(MenuProc* menu);
void ProcessMenuDpadInput(MenuProc* menu);
u8 ProcessMenuSelectInput(MenuProc* menu);
void Menu_AutoHelpBox_OnInit(MenuProc* menu);
void Menu_AutoHelpBox_OnLoop(MenuProc* menu);
void Menu_FrozenHelpBox_OnLoop(MenuProc* menu);
void Menu_Frozen_OnLoop(MenuProc* menu);

// ---- Stock callbacks and modes ----
u8 MenuAlwaysEnabled(const MenuItemDef* itemDef, int listIndex);
u8 MenuAlwaysDisabled(const MenuItemDef* itemDef, int listIndex);
u8 MenuAlwaysNotShown(const MenuItemDef* itemDef, int listIndex);
u8 MenuCancelSelect(MenuProc* menu, MenuItemProc* item);
void MenuStdHelpBox(MenuProc* menu, MenuItemProc* item);
u8 MenuAutoHelpBoxSelect(MenuProc* menu);
u8 MenuFrozenHelpBox(MenuProc* menu, int msgId);
u8 MenuFrozen(MenuProc* menu);

// ---- Overrides ----
void ResetMenuOverrides();
void AddMenuOverride(int id, int kind, const void* routine);
void GetForceDisabledMenuItems(u8* buffer);
void SetForceDisabledMenuItems(const u8* buffer);
u8 OverriddenMenuAvailability(const MenuItemDef* itemDef, int listIndex);
u8 OverriddenMenuSelected(MenuProc* menu, MenuItemProc* item);
// The availability an item starts with: its override's, else its own routine's.
u8 GetMenuItemAvailability(const MenuItemDef* itemDef, int listIndex);

// ---- Interface sound effects: skipped while the sound-effects option is off ----
void PlayUiSoundEffect(int song);

// ---- Scroll bar ----
struct MenuScrollBarProc {
    u8 header[41];
    u8 pad29;
    s16 x;                  // 0x2A
    s16 y;                  // 0x2C
    u16 tileBase;           // 0x2E
    u16 paletteBits;        // 0x30
    u16 position;           // 0x32: sixteenths of a row
    u16 lastPosition;       // 0x34
    u16 totalRows;          // 0x36
    u8 visibleRows;         // 0x38
    u8 length;              // 0x39: 8-px cells
    u8 upCounter;           // 0x3A
    u8 downCounter;         // 0x3B
};
static_assert(offsetof(MenuScrollBarProc, x) == 0x2A && offsetof(MenuScrollBarProc, position) == 0x32 &&
              offsetof(MenuScrollBarProc, visibleRows) == 0x38 && offsetof(MenuScrollBarProc, downCounter) == 0x3B);
static_assert(sizeof(MenuScrollBarProc) <= sizeof(Proc));

// The bar's graphics: a compressed image of 16 tiles and one palette.
extern const u8 Img_MenuScrollBar[];
extern const u16 Pal_MenuScrollBar[16];

Proc* StartMenuScrollBar(Proc* parent);
Proc* StartMenuScrollBarExt(Proc* parent, int x, int y, int vramOffset, int palette);
void InitMenuScrollBarImg(int vramOffset, int palette);
void PutMenuScrollBarAt(int x, int y);
void UpdateMenuScrollBarConfig(int length, int position, int totalRows, int visibleRows);
void LockMenuScrollBar();
void UnlockMenuScrollBar();
void EndMenuScrollBar();
void MenuScroll_Loop(MenuScrollBarProc* proc);
