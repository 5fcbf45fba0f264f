// The arena battle map's rules: the map slots of the teams, the turn order, the slot cursor,
// the scores and the order of elimination, and the computer side's choice of a target team.
#pragma once
#include <cstddef>
#include "port/types.h"

struct Unit;

constexpr int kLaSides = 4;
constexpr int kLaTeamUnits = 5;
constexpr int kLaSlots = 20;
constexpr int kLaScoreMax = 9999;
constexpr u8 kLaNoSide = 0xFF;

struct LaLastPoints {
    u8 unit;
    u8 pad[3];
    s32 points;
};
static_assert(sizeof(LaLastPoints) == 8);

struct SioBmSt {
    u8 firstSide;          // 0x00
    u8 nextSide;           // 0x01: 0xFF no side left to move
    u8 cursorSlot;         // 0x02
    u8 prevCursorSlot;     // 0x03
    u8 attackerSlot;       // 0x04
    u8 targetSlot;         // 0x05
    u8 rangeType;          // 0x06: 0 cancelled, 1 adjacent, 2 two tiles
    u8 itemSlot;           // 0x07
    u8 promptYes;          // 0x08
    u8 stallCount;         // 0x09
    u8 livingUnits[kLaSides];   // 0x0A
    u8 eliminations;       // 0x0E: 1 + the sides eliminated
    u8 finalOrder[kLaSides];    // 0x0F
    u8 pad13;
    s32 score[kLaSides];        // 0x14
    u16 facePortrait[kLaSides]; // 0x24
    LaLastPoints lastPoints[kLaSides];  // 0x2C
};
static_assert(offsetof(SioBmSt, livingUnits) == 0x0A && offsetof(SioBmSt, finalOrder) == 0x0F &&
              offsetof(SioBmSt, score) == 0x14 && offsetof(SioBmSt, lastPoints) == 0x2C && sizeof(SioBmSt) == 76);

// The player of map group g for own id i: gSioSideToPlayerLut[i * 4 + g].
extern const u8 gSioSideToPlayerLut[16];
// Slot k of a group holds the side's unit gLinkArenaSlotUnitOrder[k] + 1.
extern const u8 gLinkArenaSlotUnitOrder[kLaTeamUnits];
// The slots' map tiles {x, y}, group 0 (bottom), 1 (right), 2 (top), 3 (left).
extern const u8 gLinkArenaSlotPositions[kLaSlots][2];
// Each slot's neighbours {up, down, left, right}.
extern const u8 gLinkArenaCursorMoveLut[kLaSlots][4];
// The side the turn order puts before each side (0 -> 2 -> 1 -> 3 -> 0).
extern const u8 gLinkArenaPrecedingFaction[kLaSides];

// The side of a unit index (its 64-unit block), or -1 past the four sides.
int LaSideOfUnit(int unitIndex);
// The side after `side` in the turn order that still has living units becomes nextSide
// (kLaNoSide when none, or when `side` is kLaNoSide).
void LABattleMap_SetNextPhase(int side);
// Fills the slots from the living units of `sides` connected sides for own id `ownId`.
void LABattleMap_FillUnitSlots(int sides, int ownId);
// Empties the slots whose unit is gone, dead or removed.
void LABattleMap_RefreshUnitSlots();
// Counts the living units of each side from the slots.
void LABattleMap_CountLivingUnits();
// The cursor over the slots: the new cursor slot for the keys (DPAD_* held, `fresh` not
// needed), skipping empty slots and, when `skipSide` >= 0, the slots of that side.
int LABattleMap_MoveSelectCursor(u16 keys, int skipSide);
// The side's score raised by `points`, never past 9999 (nor below 0).
int LaAddScore(int score, int points);
// After a combat between the two sides: a side left without units is written into the final
// order from the back; the last side left takes first place and ends the battle.
void LABattleMap_RecordEliminationAndAdvance(int attackerSide, int targetSide, int sides, int phase);
// The target side the computer picks: the lowest team score among the other living sides.
int LABattleMap_CpuPickWeakestTeam(int side, int sides);
// The computer side's attack on the target side: the best simulated battle of its units'
// weapons (minimum range 2 at most) against the target side's units; false when the side has
// no such weapon (it then passes its phase).
struct LaCpuAttack {
    Unit* attacker;
    Unit* target;
    int itemSlot;
    int rangeType;   // 1 adjacent, 2 two tiles
};
bool LABattleMap_CpuPickBestAttack(int side, int targetSide, LaCpuAttack* out);
// The battles in a row that changed no HP: raised when neither combatant's HP changed, else
// cleared; the stop is offered once it reaches 3 x the sides.
void LaUpdateStallCount(int attackerHpBefore, int attackerHpAfter, int targetHpBefore, int targetHpAfter);
bool LaStallOffersStop(int sides);
// True when one of the unit's items is a weapon the unit can use.
bool UnitHasUsableWeapon(Unit* unit);
