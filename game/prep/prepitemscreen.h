// The preparation items screen: the roster as a scrolling grid, the hovered unit's items, the
// gold and a portrait, and a six-entry command window for the chosen unit (Trade, List, Use,
// Give all, Supply, and Armory before a chapter or Sell on the world map). On the world map it
// also picks the unit for a node menu's shop.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Text;
struct Unit;

enum PrepItemCommand : int {
    PREP_ITEM_CMD_TRADE = 0,
    PREP_ITEM_CMD_LIST = 1,
    PREP_ITEM_CMD_USE = 2,
    PREP_ITEM_CMD_GIVE_ALL = 3,
    PREP_ITEM_CMD_SUPPLY = 4,
    PREP_ITEM_CMD_SHOP = 5,   // Armory, or Sell on the world map
    PREP_ITEM_CMD_COUNT = 6,
};

enum : int {
    PREP_ITEM_REDRAW = 0,
    PREP_ITEM_GRID = 1,
    PREP_ITEM_DETAILS = 2,
    PREP_ITEM_COMMANDS = 3,
    PREP_ITEM_PARTNER = 4,
    PREP_ITEM_PARTNER_LOOP = 5,
    PREP_ITEM_TRADE = 6,
    PREP_ITEM_LIST = 8,
    PREP_ITEM_USE = 9,
    PREP_ITEM_SUPPLY = 10,
    PREP_ITEM_SELL = 11,
    PREP_ITEM_ARMORY = 12,
    PREP_ITEM_END = 13,
    PREP_ITEM_STAT = 14,
    PREP_ITEM_PARTNER_STAT = 15,
};

constexpr u8 kPrepItemNone = 255;
constexpr int kPrepItemGridColumns = 3, kPrepItemGridVisibleRows = 4;

struct PrepItemScreenProc {
    u8 header[41];
    u8 flags;           // 0x29: bit 0 backed out with B on the world map
    u8 hover;           // 0x2A
    u8 selected;        // 0x2B: 255 none
    u8 convoyAccess;    // 0x2C
    u8 help;            // 0x2D: 255 none, else the command whose help is open
    u8 cursor;          // 0x2E: row x 2 + column
    u8 scrollStep;      // 0x2F
    u8 details;         // 0x30
    u8 pad31;
    u16 scroll;         // 0x32: pixels
    s16 faceX[2];       // 0x34
    s16 faceY[2];       // 0x38
    u16 faceDisp[2];    // 0x3C
    Unit* faceUnit[2];  // 0x40
};
static_assert(offsetof(PrepItemScreenProc, flags) == 0x29 && offsetof(PrepItemScreenProc, scroll) == 0x32 &&
              offsetof(PrepItemScreenProc, faceUnit) == 0x40 && sizeof(PrepItemScreenProc) <= 108);

extern const ProcCmd ProcScr_PrepItemScreen[];
// The armory's list before a chapter: one basic weapon of each kind and a staff, 0 ending it.
extern const u16 gPrepShopInventory[9];
extern const u32 gHelpTextIds_PrepItemScreen[PREP_ITEM_CMD_COUNT];
extern const u32 gHelpTextIds_GMapItemScreen[PREP_ITEM_CMD_COUNT];

void StartPrepItemScreen(Proc* parent);
void UpdatePrepItemScreenFace(PrepItemScreenProc* screen, int slot, Unit* unit, int x, int y, int displayBits);
void EndPrepItemScreenFace(PrepItemScreenProc* screen, int slot);
// Moves items, first slot first, into the convoy while it has room: 1 when any moved.
int PrepItemScreen_GiveAll(Unit* unit);
// Whether the command is grey for the unit (the roster, the convoy, the link arena, the map).
int IsPrepItemCommandGrey(const PrepItemScreenProc* screen, int command, Unit* unit);
// The hover after A on a roster index: the right-hand neighbour, the left-hand one in column 2
// or on the last unit, the same unit in a roster of one.
int PrepItemScreenHoverAfterChoice(int index, int count);
// The scroll that keeps the hover row in view.
int PrepItemScreenAlignScroll(int hover, int scroll, int count);

// What the screen asks of the sub-screens and the world map that are not built yet.
void StartArmoryScreen(Unit* unit, const u16* items, Proc* parent);
int GetGMapBaseMenuKind();
