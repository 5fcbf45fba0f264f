// Supports: what the rules call of the support bonuses.
#pragma once
#include "port/types.h"

struct Unit;

// The battle bonuses a unit's supports give it (the affinity byte is not summed).
struct SupportBonuses {
    u8 affinity;
    u8 attack, defense, hit, avoid, crit, dodge;
};
static_assert(sizeof(SupportBonuses) == 7);

// Fills the bonuses and returns a bit mask of the partners that contributed.
int GetUnitSupportBonuses(Unit* unit, SupportBonuses* bonuses);

// The support record of a character (pointed to by its character record).
struct SupportData {
    u8 characters[7];        // 0x00: partner character ids, in list order
    u8 supportExpBase[7];    // 0x07: starting support exp with each partner
    u8 supportExpGrowth[7];  // 0x0E: exp gained per turn with each partner
    u8 supportCount;         // 0x15: number of partners
    u8 unk16[2];
};
static_assert(sizeof(SupportData) == 24);
static_assert(offsetof(SupportData, supportExpBase) == 0x07 && offsetof(SupportData, supportExpGrowth) == 0x0E);
static_assert(offsetof(SupportData, supportCount) == 0x15);

// Sets the support exp of the unit with every present partner, and theirs with it, to 0.
void InitUnitsupports(Unit* unit);

// The support exp every pair gains at a turn change.
void ProcessTurnSupportExp();
