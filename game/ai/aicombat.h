// The computer player's combat choice: every weapon against every acceptable target from the
// best tile, simulated and scored; steals, ballistae, and the small acts done where a unit
// stands after a healing or escape move.
#pragma once
#include <cstddef>
#include "port/types.h"
#include "game/ai/aiscript.h"   // AiUnitFilter

struct Unit;

// One weapon-target-tile choice and its score.
struct AiCombatCandidate {
    u8 x, y;        // destination (the tile to attack from)
    u8 target;      // target unit index
    u8 pad03;
    u16 weaponSlot; // item slot 0-4; kAiBallistaSlot = a ballista
    u16 pad06;
    u32 score;
};
static_assert(sizeof(AiCombatCandidate) == 12);
static_assert(offsetof(AiCombatCandidate, weaponSlot) == 4 && offsetof(AiCombatCandidate, score) == 8);
constexpr u16 kAiBallistaSlot = 0xFFFF;

// A row of the combat-score coefficient table (cartridge image, one per score row).
struct AiCombatScoreCoefficients {
    u8 weights[8];      // w0-w7 of the eight score parts
    u8 classRank[12];   // a value per class rank
};
static_assert(sizeof(AiCombatScoreCoefficients) == 20);
static_assert(offsetof(AiCombatScoreCoefficients, classRank) == 8);

// Cartridge records read in place.
constexpr u32 kRomAiCombatScoreCoefficientTable = 0x080D8178;   // rows of 20 bytes
constexpr u32 kRomAiClassRankLists = 0x085A8150;   // addresses of 0-ended class lists, null ends
constexpr u32 kRomAiStealPriorityItemList = 0x085A83A4;   // 16-bit items, 0xFFFF ends
constexpr int kAiCombatScoreRows = 32;   // bits 3-7 of the configuration word

// An entry of the program's offset lists: (dx, dy, weight); dx = 127 ends.
struct AiFriendZoneCell {
    s8 dx, dy, weight;
};
extern const AiFriendZoneCell sFriendZoneRangeScoreLut[];
// The 24 cells with 1 <= |dx| + |dy| <= 3, ended by (9999, 9999).
struct AiOffset16 {
    s16 dx, dy;
};
static_assert(sizeof(AiOffset16) == 4);
extern const AiOffset16 sRange3OffsetLut_[];

// ---- Combat choice ----

// Decides a combat (or, for a thief, a steal) against units the filter accepts; 1 decided.
int AiAttemptOffensiveAction(AiUnitFilter filter);
// Simulates and scores one candidate; 1 scored, 0 when the fight is refused.
int AiSimulateBattleAgainstTargetAtPosition(AiCombatCandidate* candidate);
// The score of the last simulation (gBattleActor against gBattleTarget) into the candidate.
void AiComputeCombatScore(AiCombatCandidate* candidate);
// The best tile inside the range map's ring against candidate->target, simulated there;
// 1 when one was found (the candidate holds tile and score).
int AiSimulateBestBattleAgainstTarget(AiCombatCandidate* candidate);
// The tile choice's score of attacking target from (x, y).
u32 AiGetCombatPositionScore(int x, int y, Unit* target);
int AiGetInRangeCombatPositionScoreComponent(int x, int y, Unit* target);
int AiGetTerrainCombatPositionScoreComponent(int x, int y);
int AiGetFriendZoneCombatPositionScoreComponent(int x, int y);
// Every ballista in reach against every acceptable target; 1 found.
int AiAttemptBallistaCombat(AiUnitFilter filter, AiCombatCandidate* candidate);
// A steal over the current movement map; 1 decided.
int AiAttemptStealActionWithinMovement();
// The rank of a class in the class-rank lists (the list count when none holds it).
int AiGetClassRank(int classId);
// |dx| + |dy| <= the unit's move sum + the weapon's maximum range.
bool AiReachesByBirdsEyeDistance(Unit* unit, Unit* target, int item);
// Clears the range map and marks the weapon's ring around the target.
void AiFillReversedAttackRangeMap(Unit* target, int item);

// ---- Acting where the unit stands ----

// Dance, else steal, else combat at the decided destination.
void AiTryActionAfterMove();
// Unless the decision is an escape: dance, else steal at the destination.
void AiTryDanceOrStealAfterMove();
int AiTryDoDanceAdjacent();
int AiTryDoStealAdjacent();
int AiTryCombatAt();

// Enhancement-layer hooks (game fixes): a refusal of the last simulated fight, and the risk
// taken off its score.
int Ostravel_FixAiBadFight();
int Ostravel_FixAiRiskPenalty();
