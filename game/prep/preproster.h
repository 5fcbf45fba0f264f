// The preparation screens' roster of player units, their deployment rules, the link-arena
// team rules, the combined item list of the item screens, and small shared helpers.
#pragma once
#include "port/types.h"

struct Unit;
struct Proc;

// State bits of the preparations.
constexpr u32 kPrepFixedUnit = 0x02000000;   // neither picked nor removed
constexpr u32 kPrepOutOfPlay = 0x00010004;   // dead or absent
constexpr u32 kPrepNotThere = 0x0001000C;    // dead, absent or not deployed
constexpr u32 kPrepSupplyAttribute = 0x200;

// The roster: at most 63 units (the blue table holds 62).
struct PrepUnitList {
    Unit* units[64];
    s32 count;
    s32 latestCharId;
};
static_assert(sizeof(PrepUnitList) == 264);
extern PrepUnitList gPrepUnitList;
extern u8 gSioPidPool[5];

int IsUnitInCurrentRoster(Unit* unit);
void MakePrepUnitList();
Unit* GetUnitFromPrepList(int index);
int PrepGetUnitAmount();
int UnitGetIndexInPrepList(int charId);
int PrepGetLatestCharId();
void PrepSetLatestCharId(int charId);
int PrepGetLatestUnitIndex();
int GetLatestUnitIndexInPrepListByUId();
void PrepUpdateSMS();

// ---- Deployment ----
int IsCharacterForceDeployed(int charId);
int CalcForceDeployedUnitCounts();
// The base menu's counters that the rules keep (the fields of its task record).
struct PrepDeployCounts {
    u8* rosterSize;
    u8* deployedCount;
    u8* limit;
};
void PrepAutoCapDeployUnits(const PrepDeployCounts& counts);
int PrepGetDeployedUnitAmt();
void SortPlayerUnitsForPrepScreen();
void ReorderPlayerUnitsBasedOnDeployment();

// ---- Link arena ----
void ResetSioPidPool();
void RegisterSioPid(int charId);
void RemoveSioPid(int charId);
int CanUnitBeDeployedLinkArena(Unit* unit);
int CanUnitFightInLinkArena(Unit* unit);
int IsWeaponUsable(Unit* unit, int item);
int CountUnitUsableWeapons(Unit* unit);
int CheckValidLinkArenaItemSwap(Unit* a, int slotA, Unit* b, int slotB);
int CheckValidLinkArenaItemSupply(Unit* unit, int slot, int newItem);
int CanGiveAwayLinkArenaItem(Unit* unit, int slot);
void RemoveSomeUnitItems();

// ---- The combined item list ----
struct PrepItemEntry {
    u8 owner;    // character id, 0 for the convoy
    u8 slot;     // inventory slot or convoy index
    u16 item;
};
static_assert(sizeof(PrepItemEntry) == 4);
// Room for every unit's five items and the whole convoy (61 x 5 + 100 = 405).
constexpr int kPrepItemListMax = 410;
extern PrepItemEntry gPrepScreenItemList[kPrepItemListMax];
extern u16 gPrepItemListCount;
extern u16 gPrepItemListPageCount;
enum { PREP_ITEMS_CONVOY = 1, PREP_ITEMS_UNITS = 2 };
void SomethingPrepListRelated(Unit* leftOut, int page, int sources);
void SortPrepItemListForPage(int page);
void ApplyPrepItemListToConvoy();
int GetPrepPageForItem(int item);
int CanUnitPrepScreenUse(Unit* unit);

// ---- Small helpers ----
void TryLockProc(struct Proc* proc);
void TryUnlockProc(struct Proc* proc);
int CanPrepScreenSave();
int CanPrepScreenCheckMap();
// A help box with the message at (x, y) (both negative: at the hand's last place), closed by
// a new A, B or direction press; its listener blocks the parent meanwhile.
struct ProcCmd;
extern const ProcCmd gProcScr_PrepHelpboxListener[];
void StartPrepErrorHelpbox(int x, int y, int msg, struct Proc* parent);

// What the rules ask of other features.
int CheckInLinkArena();
int GetGMapBaseMenuPid();
void SetGMapBaseMenuPid(int charId);

// The chapter record's goal text (message id, 0 none).
int GetChapterGoalMsgId(int chapter);
