// The supply screen: one unit's five items and the convoy, Give puts items into the convoy,
// Take takes them out, one weapon category a page. Before a chapter or on the world map it is
// a child of the items screen; from the map's Supply command (and the send-to-convoy menu) a
// task of its own with the game locked and the map's display suspended.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

constexpr int kPrepItemPageCount = 9;
constexpr int kSupplyVisibleRows = 7;

enum PrepSupplyMode : u8 {
    PREP_SUPPLY_PREP = 0,      // from the items screen
    PREP_SUPPLY_MAP = 1,       // the map's Supply command
    PREP_SUPPLY_CONVOY = 2,    // the send-to-convoy menu
};

enum : int {
    PREP_SUPPLY_INIT = 0,
    PREP_SUPPLY_MENU = 1,
    PREP_SUPPLY_MENU_LOOP = 2,
    PREP_SUPPLY_GIVE = 3,
    PREP_SUPPLY_TAKE = 4,
    PREP_SUPPLY_LEFT = 5,
    PREP_SUPPLY_RIGHT = 6,
    PREP_SUPPLY_CLOSE = 8,
    PREP_SUPPLY_END = 9,
};

struct PrepItemSupplyProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;                         // 0x2C
    u8 mode;                            // 0x30
    u8 invCursor;                       // 0x31: slot while giving
    u8 scrollStep;                      // 0x32: 4, 8 while L is held
    u8 menuCursor;                      // 0x33: 0 Give, 1 Take
    u8 switchCounter;                   // 0x34
    u8 page;                            // 0x35
    u16 listHelp;                       // 0x36: 0 none, 1 open, 255 help on over an empty page
    u16 menuHelp;                       // 0x38
    u16 row[kPrepItemPageCount];        // 0x3A
    u16 scroll[kPrepItemPageCount];     // 0x4C: pixels
};
static_assert(offsetof(PrepItemSupplyProc, unit) == 0x2C && offsetof(PrepItemSupplyProc, page) == 0x35 &&
              offsetof(PrepItemSupplyProc, listHelp) == 0x36 && offsetof(PrepItemSupplyProc, row) == 0x3A &&
              offsetof(PrepItemSupplyProc, scroll) == 0x4C && sizeof(PrepItemSupplyProc) <= 108);

extern const ProcCmd ProcScr_PrepItemSupplyScreen[];
extern const ProcCmd ProcScr_BmSupplyScreen[];

void StartPrepItemSupplyProc(Unit* unit, Proc* parent);
// What the screen waits on: PREP_SUPPLY_MENU_LOOP, _GIVE, _TAKE, _LEFT, _RIGHT, or -1 while it
// sets up, fades or has ended.
int GetPrepItemSupplyLoop(const Proc* screen);
void StartBmSupply(Unit* unit);
void MaybeStartSelectConvoyItemProc(Unit* unit);

// The list rules, shared with the item list screen.
// The page's row and scroll kept inside its entries: the row at most n - 1, the view not past
// the end; an empty page at 0, 0.
void ClampPrepItemPage(u16* row, u16* scroll, int count);
// The horizontal offset of the list layer on frame n (1 to 8) of a page switch.
int PrepPageSwitchOffset(int n, bool left);
// The page before or after, wrapping.
int PrepPageStep(int page, int delta);

// The list's rows: BG2 a ring of 16 rows of two tiles, the first visible row at y 40.
constexpr int kPrepItemListTop = 40;
void InitPrepItemListTexts();
// Row r of the current page (the viewer greys what it cannot use); an empty page's first row
// says so.
void DrawPrepItemListRow(Unit* viewer, int r);
void DrawPrepItemListRows(Unit* viewer, int scroll);
// After a one-row scroll: only the icons of the visible rows and of the inventory again.
void RedrawPrepItemListIcons(int scroll, Unit* inventoryUnit);
void PlacePrepItemList(int scroll, int x = 0);
// Window 0 over the list: BG2 only inside it, everything but BG2 outside.
void SetPrepItemListWindow();
// Between rows the view keeps moving toward the cursor's row: 1 while it does (keys wait).
int ContinuePrepItemListScroll(int row, u16* scroll, int step);
// Up and Down on the list (held keys while L is held): the row moves, a row coming into view
// is drawn and the view starts to scroll; 1 when the row changed.
int StepPrepItemListRow(Unit* viewer, u16* row, u16* scroll, int step);
// A scroll step toward the next whole row, never past it.
int PrepItemListScrollStep(int step, int scroll, int dir);

