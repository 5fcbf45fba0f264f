// Battle hit records: the list of strikes a battle is unwound into, and the rounds and
// strikes that write it.
#pragma once
#include "port/types.h"

// One strike: bits 0-18 attributes, 19-23 info, 24-31 damage.
struct BattleHit {
    u32 attributes : 19;
    u32 info : 5;
    s32 hpChange : 8;
};
static_assert(sizeof(BattleHit) == 4);

enum : u32 {
    BATTLE_HIT_ATTR_CRIT = 0x1,
    BATTLE_HIT_ATTR_MISS = 0x2,
    BATTLE_HIT_ATTR_FOLLOWUP = 0x4,
    BATTLE_HIT_ATTR_RETALIATE = 0x8,
    BATTLE_HIT_ATTR_BRAVE = 0x10,
    BATTLE_HIT_ATTR_5 = 0x20,
    BATTLE_HIT_ATTR_POISON = 0x40,
    BATTLE_HIT_ATTR_DEVIL = 0x80,
    BATTLE_HIT_ATTR_HPSTEAL = 0x100,
    BATTLE_HIT_ATTR_HPHALVE = 0x200,
    BATTLE_HIT_ATTR_TATTACK = 0x400,
    BATTLE_HIT_ATTR_SILENCER = 0x800,
    BATTLE_HIT_ATTR_PETRIFY = 0x2000,
    BATTLE_HIT_ATTR_SURESHOT = 0x4000,
    BATTLE_HIT_ATTR_GREATSHIELD = 0x8000,
    BATTLE_HIT_ATTR_PIERCE = 0x10000,
    BATTLE_HIT_ATTR_PAIRBLOCK = 0x20000,
};
enum : u32 {
    BATTLE_HIT_INFO_BEGIN = 0x01,
    BATTLE_HIT_INFO_FINISHES = 0x02,
    BATTLE_HIT_INFO_KILLS_TARGET = 0x04,
    BATTLE_HIT_INFO_RETALIATION = 0x08,
    BATTLE_HIT_INFO_END = 0x10,
};

constexpr int kBattleHitMax = 10;

struct BattleUnit;

void ClearBattleHits();
// Moves the iterator one record on.
void BattleHitAdvance();
// Moves the iterator one record on and marks that record as the end of the list (the
// one-record lists of item and staff effects).
void BattleHitTerminate();
void BattleUnwind();
// Replays the scripted hit list registered in the action record.
void BattleUnwindScripted();
// Registers a scripted hit list (ended by a record with the end flag) for the next real battle.
void SetScriptedBattle(const BattleHit* hits);

// Percentage rolls of one draw and of two draws averaged; in a forecast they give `fixed`.
int BattleRoll1RN(int threshold, int fixed);
int BattleRoll2RN(int threshold, int fixed);
int BattleIsTriangleAttack();
// 2 for a brave weapon (and marks the current record), else 1.
int GetBattleUnitHitCount(BattleUnit* bu);

// Who strikes a follow-up: 1 with `*out` set to the striker and `*outFoe` to the struck side.
int BattleGetFollowUpOrder(BattleUnit** out, BattleUnit** outFoe);
// One round of a striker; 1 when it ended the battle.
int BattleGenerateRoundHits(BattleUnit* striker, BattleUnit* struck);
// One strike; 1 when it ended the battle.
int BattleGenerateHit(BattleUnit* striker, BattleUnit* struck);
void BattleGenerateHitTriangleAttack(BattleUnit* striker, BattleUnit* struck);
int BattleCheckTriangleAttack(BattleUnit* striker, BattleUnit* struck);
void BattleGenerateHitAttributes(BattleUnit* striker, BattleUnit* struck);
int BattleCheckGreatShield(BattleUnit* striker, BattleUnit* struck);
int BattleCheckPierce(BattleUnit* striker, BattleUnit* struck);
int BattleCheckSilencer(BattleUnit* striker, BattleUnit* struck);
void BattleGenerateHitEffects(BattleUnit* striker, BattleUnit* struck);
void BattleGenerateHitScriptedDamage(BattleUnit* striker);
