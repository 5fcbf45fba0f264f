// Battle units and battle figures: the working copies of the two sides of a fight, forecast
// or staff use, and the battle-wide figures.
#pragma once
#include "port/types.h"
#include "game/bmap/unit.h"

struct BattleStats {
    u16 config;            // battle kind bits (BATTLE_CONFIG_*)
    u8 range;              // Manhattan distance of the two units
    s16 damage;
    s16 attack;
    s16 defense;
    s16 hitRate;
    s16 critRate;
    s16 silencerRate;
    Unit* taUnitA;         // triangle-attack partners
    Unit* taUnitB;
};
static_assert(sizeof(BattleStats) == 24);
static_assert(offsetof(BattleStats, damage) == 4 && offsetof(BattleStats, silencerRate) == 14);
static_assert(offsetof(BattleStats, taUnitA) == 16);

enum : u16 {
    BATTLE_CONFIG_REAL = 0x1,
    BATTLE_CONFIG_SIMULATE = 0x2,
    BATTLE_CONFIG_BIT2 = 0x4,          // figures for a unit screen
    BATTLE_CONFIG_BALLISTA = 0x8,
    BATTLE_CONFIG_PROMOTION = 0x10,
    BATTLE_CONFIG_ARENA = 0x20,
    BATTLE_CONFIG_REFRESH = 0x40,
    BATTLE_CONFIG_MAPANIMS = 0x80,
    BATTLE_CONFIG_PROMOTION_PREP = 0x100,
    BATTLE_CONFIG_DANCERING = 0x200,
};

struct BattleUnit {
    Unit unit;             // 0: the copy; stat bytes hold effective values
    u16 weapon;            // 72
    u16 weaponBefore;      // 74
    u32 weaponAttributes;  // 76
    u8 weaponType;         // 80
    u8 weaponSlotIndex;    // 81: 255 = not from the inventory
    s8 canCounter;         // 82
    s8 wTriangleHitBonus;  // 83
    s8 wTriangleDmgBonus;  // 84
    u8 terrainId;          // 85
    s8 terrainDefense;     // 86
    s8 terrainAvoid;       // 87
    s8 terrainResistance;  // 88
    u8 unk59;
    s16 battleAttack;      // 90
    s16 battleDefense;     // 92
    s16 battleSpeed;       // 94
    s16 battleHitRate;     // 96
    s16 battleAvoidRate;   // 98
    s16 battleEffectiveHitRate;   // 100
    s16 battleCritRate;    // 102
    s16 battleDodgeRate;   // 104
    s16 battleEffectiveCritRate;  // 106
    s16 battleSilencerRate;       // 108
    s8 expGain;            // 110
    s8 statusOut;          // 111: status to inflict after the fight, -1 none
    u8 levelPrevious;      // 112
    u8 expPrevious;        // 113
    u8 hpInitial;          // 114
    s8 changeHP, changePow, changeSkl, changeSpd, changeDef, changeRes, changeLck;  // 115-121
    s8 changeCon;          // 122
    s8 wexpMultiplier;     // 123: strike count
    s8 nonZeroDamage;      // 124
    s8 weaponBroke;        // 125
    s8 hasItemEffectTarget;  // 126
    u8 unk7F;
};
static_assert(sizeof(BattleUnit) == 128);
static_assert(offsetof(BattleUnit, weapon) == 72 && offsetof(BattleUnit, weaponAttributes) == 76);
static_assert(offsetof(BattleUnit, terrainId) == 85 && offsetof(BattleUnit, battleAttack) == 90);
static_assert(offsetof(BattleUnit, battleEffectiveHitRate) == 100 && offsetof(BattleUnit, battleSilencerRate) == 108);
static_assert(offsetof(BattleUnit, expGain) == 110 && offsetof(BattleUnit, hpInitial) == 114);
static_assert(offsetof(BattleUnit, changeHP) == 115 && offsetof(BattleUnit, changeCon) == 122);
static_assert(offsetof(BattleUnit, wexpMultiplier) == 123 && offsetof(BattleUnit, hasItemEffectTarget) == 126);

// A figure of 255 means "none" to the windows that show it.
constexpr s16 kBattleFigureNone = 255;

// One row of the weapon triangle: attacker type, defender type, hit and damage bonus.
struct WeaponTriangleRule {
    s8 attackerWeaponType;  // negative ends the list
    s8 defenderWeaponType;
    s8 hitBonus;
    s8 atkBonus;
};
static_assert(sizeof(WeaponTriangleRule) == 4);
extern const WeaponTriangleRule sWeaponTriangleRules[];

void BattleGenerateSimulation(Unit* actor, Unit* target, int x, int y, int actorWeaponSlot);
void BattleGenerateReal(Unit* actor, Unit* target);
void BattleGenerateBallistaSimulation(Unit* actor, Unit* target, int x, int y);
void BattleGenerateBallistaReal(Unit* actor, Unit* target);
void BattleGenerateSimulationInternal(Unit* actor, Unit* target, int x, int y, int actorWeaponSlot);
void BattleGenerateRealInternal(Unit* actor, Unit* target);
void BattleGenerate(Unit* actor, Unit* target);
void BattleGenerateUiStats(Unit* unit, int itemSlot);
void InitBattleUnit(BattleUnit* bu, Unit* unit);
void InitBattleUnitWithoutBonuses(BattleUnit* bu, Unit* unit);
void SetBattleUnitWeapon(BattleUnit* bu, int itemSlot);
void SetBattleUnitWeaponBallista(BattleUnit* bu);
void SetBattleUnitTerrainBonuses(BattleUnit* bu, int terrain);
void SetBattleUnitTerrainBonusesAuto(BattleUnit* bu);
void BattleApplyWeaponTriangleEffect(BattleUnit* a, BattleUnit* b);
void BattleApplyReaverEffect(BattleUnit* a, BattleUnit* b);
void BattleInitTargetCanCounter();
void ComputeBattleUnitStats(BattleUnit* bu, BattleUnit* foe);
void ComputeBattleUnitEffectiveStats(BattleUnit* bu, BattleUnit* foe);
void ComputeBattleUnitDefense(BattleUnit* bu, BattleUnit* foe);
void ComputeBattleUnitAttack(BattleUnit* bu, BattleUnit* foe);
void ComputeBattleUnitSpeed(BattleUnit* bu);
void ComputeBattleUnitHitRate(BattleUnit* bu);
void ComputeBattleUnitAvoidRate(BattleUnit* bu);
void ComputeBattleUnitCritRate(BattleUnit* bu);
void ComputeBattleUnitDodgeRate(BattleUnit* bu);
void ComputeBattleUnitSupportBonuses(BattleUnit* bu, BattleUnit* foe);
void ComputeBattleUnitWeaponRankBonuses(BattleUnit* bu);
void ComputeBattleUnitStatusBonuses(BattleUnit* bu);
void ComputeBattleUnitEffectiveHitRate(BattleUnit* bu, BattleUnit* foe);
void ComputeBattleUnitEffectiveCritRate(BattleUnit* bu, BattleUnit* foe);
void ComputeBattleUnitSilencerRate(BattleUnit* bu, BattleUnit* foe);
void ComputeBattleUnitSpecialWeaponStats(BattleUnit* bu, BattleUnit* foe);
void InitObstacleBattleUnit();
void ComputeBattleObstacleStats();
void BattleUnitTargetCheckCanCounter(BattleUnit* bu);
void BattleUnitTargetSetEquippedWeapon(BattleUnit* bu);
// With the two battle copies made: range, weapons (the actor's from the slot, -1 its equipped
// one; the ballista's with that configuration bit), counters, triangle, terrain, then the fight.
void BattleGenerateFromCopies(Unit* actor, Unit* target, int actorWeaponSlot);
void BattleInitItemEffect(Unit* unit, int itemSlot);
void BattleInitItemEffectTarget(Unit* target);
int GetBattleAnimPreconfType();
int GetOffensiveStaffAccuracy(Unit* caster, Unit* target);
// Clears the bytes of the battle copies that a new action must not inherit.
void NullSomeStuff();
