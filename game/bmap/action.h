// The record of the action being performed (stored whole in suspend saves), and the
// application of every action a unit carries out on the battle map.
#pragma once
#include "port/types.h"
#include "game/bmap/bmhit.h"

struct ActionData {
    u16 rnState[3];        // 0x00: random-number state at the start of the action
    u16 convoyItem;        // 0x06
    u16 convoySlot;        // 0x08
    u8 unk0A[2];
    u8 subjectIndex;       // 0x0C
    u8 targetIndex;        // 0x0D
    u8 xMove;              // 0x0E
    u8 yMove;              // 0x0F
    u8 moveCount;          // 0x10: squares already moved
    u8 unitActionType;     // 0x11
    u8 itemSlotIndex;      // 0x12: 8 = ballista
    u8 xOther;             // 0x13
    u8 yOther;             // 0x14
    u8 trapType;           // 0x15: HP of an obstacle or trap target; the arena foe's HP
    u8 suspendPointType;   // 0x16
    u8 unk17;
    const BattleHit* scriptedBattleHits;  // 0x18
    BattleHit eventHits[7];               // 0x1C
};
static_assert(sizeof(ActionData) == 56);
static_assert(offsetof(ActionData, subjectIndex) == 0x0C && offsetof(ActionData, unitActionType) == 0x11);
static_assert(offsetof(ActionData, trapType) == 0x15 && offsetof(ActionData, scriptedBattleHits) == 0x18);
static_assert(offsetof(ActionData, eventHits) == 0x1C);

constexpr int kActionEventHitMax = 7;

// Action types.
enum : u8 {
    UNIT_ACTION_WAIT = 1,
    UNIT_ACTION_COMBAT = 2,
    UNIT_ACTION_STAFF = 3,
    UNIT_ACTION_DANCE = 4,
    UNIT_ACTION_STEAL = 6,
    UNIT_ACTION_SUMMON = 7,
    UNIT_ACTION_SUMMON_DK = 8,
    UNIT_ACTION_RESCUE = 9,
    UNIT_ACTION_DROP = 10,
    UNIT_ACTION_TALK = 14,
    UNIT_ACTION_SUPPORT = 15,
    UNIT_ACTION_VISIT = 16,
    UNIT_ACTION_SEIZE = 17,
    UNIT_ACTION_DOOR = 18,
    UNIT_ACTION_CHEST = 20,
    UNIT_ACTION_PICK = 21,
    UNIT_ACTION_ARENA = 25,
    UNIT_ACTION_USE_ITEM = 26,
    UNIT_ACTION_TRAPPED = 30,
};

// Command flags of the unit menu.
enum : u32 {
    UNIT_USEBIT_ATTACK = 0x2,
    UNIT_USEBIT_RESCUE = 0x100,
    UNIT_USEBIT_VISIT = 0x8000,
    UNIT_USEBIT_SEIZE = 0x10000,
    UNIT_USEBIT_TRADE = 0x800000,
};

struct Proc;
struct ProcCmd;
struct Unit;

// Performs the action of the record for its subject: 0 when a blocking task script was
// started under `proc` (the caller waits for it), 1 when nothing was started.
int ApplyUnitAction(Proc* proc);

void ActionRescue(Proc* proc);
void ActionDrop(Proc* proc);
void ActionVisitAndSeize(Proc* proc);
void ActionCombat(Proc* proc);
void ActionArena(Proc* proc);
void ActionDance(Proc* proc);
void ActionTalk(Proc* proc);
void ActionSupport(Proc* proc);
void ActionSteal(Proc* proc);
void ActionSummon(Proc* proc);
void ActionSummonDK(Proc* proc);

// Copies the 7 event hit words (a list ended by the end flag) into the record.
void StoreScriptBattleHits(const BattleHit* hits);

// Drops the carried unit of a unit killed at 0 HP (no-op otherwise).
void DropRescueOnDeath(Proc* proc, Unit* unit);
// Records the defeat and removes the unit (or lets casual mode take it off alive).
void KillUnitOnCombatDeath(Unit* dead, Unit* other);

u32 GetUnitCommandUseFlags(Unit* unit);
u32 GetUnitCommandUseFlagsInMoveRange(Unit* unit);
u32 GetUnitCommandUseFlagsInPlace(Unit* unit);
int CanUnitUseVisit(Unit* unit);
int CanUnitUseSeize(Unit* unit);
int CanUnitUseAttack(Unit* unit);
int CanActiveUnitUseRescue();
int CanActiveUnitUseTrade();
void MakeTargetListForAttackPositions(Unit* unit);

extern const ProcCmd sProcScr_CombatAction[];
// The combat script's step after a scene that killed: the dead sides' map sprites fade out.
void BATTLE_PostCombatDeathFades(Proc* proc);
extern const ProcCmd sProcScr_ArenaAction[];
extern const ProcCmd sProcScr_DeathDropAnim[];
extern const ProcCmd sProcScr_AfterDropAction[];
