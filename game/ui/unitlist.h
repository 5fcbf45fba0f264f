// The unit list: a scrolling table of the player's units with pages of columns, a header row
// whose columns sort the table, and R for the stat screen. Five callers differ in what A does.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

enum UnitListMode {
    UNITLIST_MODE_FIELD = 0,
    UNITLIST_MODE_PREP = 1,
    UNITLIST_MODE_SOLOANIM = 3,
    UNITLIST_MODE_LINKARENA = 4,
    UNITLIST_MODE_WORLDMAP = 5,
};

// One listed unit with the figures the table shows and sorts by.
struct SortedUnitEnt {
    Unit* unit;
    s16 attack, hit, avoid;
    u8 supports;   // supporters the unit can support with now
    u8 pad0B;
};
static_assert(sizeof(SortedUnitEnt) == 12);
static_assert(offsetof(SortedUnitEnt, attack) == 4 && offsetof(SortedUnitEnt, supports) == 10);

// A column: sort key (0: none, the page ends), label message, label x, help message.
struct UnitListField {
    u8 key;
    u8 labelX;
    u16 labelMsg;
    u16 helpMsg;
};
static_assert(sizeof(UnitListField) == 6);
constexpr int kUnitListPages = 10, kUnitListColumns = 9;
extern const UnitListField gUnitListScreenFields[kUnitListPages][kUnitListColumns];

struct UnitListProc {
    u8 header[41];
    u8 state;           // 0x29: 0 list, 1 scrolling down, 2 up, 3 header, 4 back from the stat screen
    u8 speed;           // 0x2A
    u8 cursorRow;       // 0x2B: 0-5
    u8 index;           // 0x2C: the selected list index
    u8 page;            // 0x2D
    u8 targetPage;      // 0x2E
    u8 highestPage;     // 0x2F
    u8 column;          // 0x30: the header's column
    u8 sortKey;         // 0x31
    u8 direction;       // 0x32: sort direction flag
    u8 rememberedDir;   // 0x33
    u8 mode;            // 0x34
    u8 allowed;         // 0x35: units allowed in the preparations
    u8 deployed;        // 0x36
    u8 sorted;          // 0x37: a sort was made
    u8 helpOpen;        // 0x38
    u8 pad39;
    s16 scroll;         // 0x3A: in pixels
};
static_assert(offsetof(UnitListProc, state) == 0x29 && offsetof(UnitListProc, mode) == 0x34 &&
              offsetof(UnitListProc, scroll) == 0x3A && sizeof(UnitListProc) <= 108);

extern const ProcCmd ProcScr_UnitListScreen_Field[];
extern const ProcCmd ProcScr_UnitListScreen_PrepMenu[];
extern const ProcCmd ProcScr_UnitListScreen_SoloAnim[];
extern const ProcCmd ProcScr_UnitListScreen_WorldMap[];

void StartUnitListScreenField();
void StartUnitListScreenPrepMenu(Proc* parent);
void StartUnitListScreenForSoloAnim(Proc* parent);
void StartUnitListScreenUnk(Proc* parent);
void StartUnitListScreenWorldMap(Proc* parent);

// The list of the mode's units; returns the highest page their supports need (at least 6).
int UnitList_BuildPlayerUnitList(int mode);
// A stable bubble sort by key; 1 when any two units changed places.
int SortUnitList(int key, int direction);
// The player units in the current roster first, in index order, then the others.
void UnitList_ReorderPlayerUnits();
// The cursor row and scroll that show list index i.
void UnitList_SetCursorToUnit(UnitListProc* proc, int i);
// Mode 1's A and mode 3's setting change.
void UnitList_TogglePrepDeployState(UnitListProc* proc);
void UnitList_ToggleSoloAnimState(Unit* unit, int step);
