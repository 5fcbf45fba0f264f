// Supports: the support exp of character pairs, their levels, the turn gains and the
// battle bonuses by affinity.
#pragma once
#include "port/types.h"

struct Unit;

// The battle bonuses a unit's supports give it (the affinity byte is not summed).
struct SupportBonuses {
    u8 affinity;
    u8 attack, defense, hit, avoid, crit, dodge;
};
static_assert(sizeof(SupportBonuses) == 7);

// One row of the affinity table (ended by a row with affinity 0).
struct AffinityBonusRow {
    u8 affinity;
    u8 attack, defense, hit, avoid, crit, dodge;
    u8 pad;
};
static_assert(sizeof(AffinityBonusRow) == 8);
extern const AffinityBonusRow gAffinityBonuses[];
extern const u8 sSupportMaxExpLookup[4];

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

constexpr int kSupportExpMax = 241;

int GetUnitSupporterCount(Unit* unit);
int GetUnitSupporterCharacter(Unit* unit, int n);
Unit* GetUnitSupporterUnit(Unit* unit, int n);
int GetUnitSupporterNum(Unit* unit, int charId);
int GetUnitSupporterInitialExp(Unit* unit, int n);
int GetSupportLevelFromExp(int exp);
int GetUnitSupportLevel(Unit* unit, int n);
int GetUnitTotalSupportLevel(Unit* unit);
int HaveCharactersMaxSupport(int charA, int charB);
int HasUnitGainedSupportLevel(Unit* unit, int n);
void UnitGainSupportExp(Unit* unit, int n);
void UnitGainSupportLevel(Unit* unit, int n);
void SetSupportLevelGained(int charA, int charB);
int CanUnitSupportNow(Unit* unit, int n);
// Sets the support exp of the unit with every present partner, and theirs with it, to 0.
void InitUnitsupports(Unit* unit);
// The support exp every pair gains at a turn change.
void ProcessTurnSupportExp();
// Fills the bonuses and returns a bit mask of the partners that contributed.
int GetUnitSupportBonuses(Unit* unit, SupportBonuses* bonuses);
void SwapUnitStats(Unit* a, Unit* b);

const char* GetAffinityName(int affinity);
int GetUnitAffinityIcon(Unit* unit);
int GetCharacterAffinityIcon(int charId);
int GetSupportLevelUiChar(int level);
