// The computer player's staves, special items (door keys, lockpicks, antitoxins, the thief's
// pick), and the final boss's staff attack and summons.
#pragma once
#include "port/types.h"
#include "game/ai/aiscript.h"

struct Unit;

// Items these choices know.
enum : u16 {
    AI_ITEM_HEAL = 75,
    AI_ITEM_MEND = 76,
    AI_ITEM_RECOVER = 77,
    AI_ITEM_PHYSIC = 78,
    AI_ITEM_FORTIFY = 79,
    AI_ITEM_RESTORE = 80,
    AI_ITEM_SILENCE = 81,
    AI_ITEM_SLEEP = 82,
    AI_ITEM_BERSERK = 83,
    AI_ITEM_WARP = 84,
    AI_ITEM_RESCUE = 85,
    AI_ITEM_BARRIER = 89,
    AI_ITEM_DOOR_KEY = 106,
    AI_ITEM_LOCKPICK = 107,
    AI_ITEM_ANTITOXIN = 111,
    AI_ITEM_BOSS_STAFF = 166,
};

// The class of the thief whose pick opens doors and chests without a key.
constexpr u8 kAiRogueClassId = 0x33;

typedef void (*AiStaffFunc)(int slot, AiUnitFilter filter);
typedef void (*AiSpecialItemFunc)(int slot);
struct AiItemFuncRow {
    u16 item;
    u16 pad;
    void (*func)();  // an AiStaffFunc or AiSpecialItemFunc by table
};

// A staff of the unit's inventory with a routine and a target (see the routines); answers
// the decided flag.
int AiTryDoStaff(AiUnitFilter filter);
// Door keys, lockpicks, antitoxins and the thief's pick; 1 when decided or when a routine
// restarted the decision steps.
int AiTryDoSpecialItems();
// Decision step 4 of the computer phase.
void DecideSpecialItems();
// The thief's pick: 0 nothing, 1 decided, 5 switched to escape mode.
int AiTryRoguePick();

// The staff routines, by item.
void AiStaffHealMendRecover(int slot, AiUnitFilter filter);
void AiStaffPhysicRescue(int slot, AiUnitFilter filter);
void AiStaffFortify(int slot, AiUnitFilter filter);
void AiStaffWarp(int slot, AiUnitFilter filter);
void AiStaffRestore(int slot, AiUnitFilter filter);
void AiStaffSilence(int slot, AiUnitFilter filter);
void AiStaffSleepBerserk(int slot, AiUnitFilter filter);
void AiStaffBarrier(int slot, AiUnitFilter filter);
// The special-item routines, by item.
void AiSpecialItemDoorKey(int slot);
void AiSpecialItemLockpick(int slot);
void AiSpecialItemAntitoxin(int slot);

// The best tile next to (x, y) for the staff user to stand on; 1 found.
int GetAiSafestAccessibleAdjacentPosition(int x, int y, int* outX, int* outY);
// The best tile within the user's magic range of (x, y) that it reaches; 1 found.
int AiFindGoodMovePositionWithinRange(int x, int y, int* outX, int* outY);
// The warp destination for the current phase's faction; 1 found.
int AiGetGoodWarpPosition(int* outX, int* outY);
// The number of units of the phase's own faction seeking healing.
int AiCountUnitsSeekingHealing();
// Units allied with the active unit within its magic range of (x, y) that may be healed.
int AiCountAlliedUnitsSeekingHealingInRange(int x, int y);
// The lockpick's use tile for the given flags; 1 found.
int AiFindGoodLockpickUsePosition(Unit* unit, int flags, int* outX, int* outY, int* outObjX, int* outObjY);

// Boss staff and summon parameter blocks, read in place.
struct AiSummonParams {
    u8 minTargetsInRange;  // 0
    u8 maxSummoned;        // 1
    u8 pad[2];
    u32 defList;           // 4: the summon's unit definitions (character 0 ends)
};
static_assert(sizeof(AiSummonParams) == 8);
struct AiBossStaffParams {
    u8 minTargetsInRange;  // 0
    u8 minHits;            // 1
    u8 minAccuracy;        // 2
};

// The enhancement layer's hook on a heal target: the game's own ok (1 = may be healed)
// passes through unless its fix refuses a unit at full HP.
int Ostravel_FixAiHealFullHp(Unit* unit, int ok);

// Script functions of the final boss; the cartridge's call commands name them.
extern "C" {
u8 AiTryUseNightmareStaff(const u8* params);
u8 AiDecideNightmareStaff(const u8* params);
u8 AiTryDKSummon(const u8* params);
u8 AiDecideDKSummon(const u8* params);
}
