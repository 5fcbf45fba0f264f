// Arena and ballistae: the arena's opponent, wager and matches, and the ballista traps a
// unit can ride and shoot from.
#pragma once
#include "port/types.h"
#include "game/bmap/unit.h"

struct Trap;

// The state of the arena match (handheld RAM).
struct ArenaSt {
    Unit* playerUnit;          // 0x00
    Unit* opponentUnit;        // 0x04: the unit record inside this state
    u16 wager;                 // 0x08
    u8 result;                 // 0x0A
    u8 isSet;                  // 0x0B
    u8 range;                  // 0x0C
    s8 playerWpnType;          // 0x0D
    s8 opponentWpnType;        // 0x0E
    u8 playerClassId;          // 0x0F
    u8 opponentClassId;        // 0x10
    u8 playerLevel;            // 0x11
    u8 opponentLevel;          // 0x12
    u8 playerIsMagic;          // 0x13
    u8 opponentIsMagic;        // 0x14
    u8 unk15;
    u16 playerPowerRanking;    // 0x16
    u16 opponentPowerRanking;  // 0x18
    u16 playerWeapon;          // 0x1A
    u16 opponentWeapon;        // 0x1C
    u8 unk1E[2];
    Unit opponent;             // 0x20
};
static_assert(sizeof(ArenaSt) == 0x20 + 72);
static_assert(offsetof(ArenaSt, wager) == 0x08 && offsetof(ArenaSt, range) == 0x0C);
static_assert(offsetof(ArenaSt, playerPowerRanking) == 0x16 && offsetof(ArenaSt, playerWeapon) == 0x1A);
static_assert(offsetof(ArenaSt, opponent) == 0x20);

// Match results, as the battle scene stores them (4: the player stopped the match with B).
enum : int { ARENA_RESULT_NONE = 0, ARENA_RESULT_WIN = 1, ARENA_RESULT_LOSS = 2, ARENA_RESULT_STOPPED = 4 };

// The opponent class lists, each ended by 0: by the player's best weapon type 0-2, 3, 5-7.
// Supplied with the program (the content set's arena lists); the pointers let a test put
// lists of its own in their place.
constexpr int kArenaClassListCount = 3;
extern const u8 gArenaClassListData[kArenaClassListCount][16];
extern const u8* gArenaClassLists[kArenaClassListCount];

int ArenaIsUnitAllowed(Unit* unit);
void ArenaBegin(Unit* unit);
// Rebuilds the arena match of a resumed suspend save, and its battle.
void ArenaResume(Unit* unit);
int ArenaGetMatchupGoldValue();
int ArenaGetResult();
void ArenaSetResult(int result);
// Unwinds the next rounds of a match whose opponent still stands.
void ArenaContinueBattle();
void BattleGenerateArena(Unit* unit);
// The weapons of the player unit and of the opponent in the current arena match.
int ArenaGetPlayerWeapon();
int ArenaGetOpponentWeapon();

int GetUnitBestWRankType(Unit* unit);
int GetClassBestWRankType(const ClassData* cls);
int ArenaGetUpgradedWeapon(int item);
int ArenaGetPowerRanking(Unit* unit, int foeUsesMagic);

// Ballistae.
int IsBallista(const Trap* trap);
// uses << 8 | id.
int GetBallistaItem(const Trap* trap);
int GetBallistaItemIndex(const Trap* trap);
int GetBallistaItemUses(const Trap* trap);
// The ballista item (uses << 8 | id) at a square; 0 when none or no uses are left.
int GetBallistaItemAt(int x, int y);
// The item id with one use of a ballista at the square, 0 when none.
int GetSomeBallistaItemAt(int x, int y);
Trap* GetRiddenBallistaAt(int x, int y);
void AddBallista(int x, int y, int item);
void RideBallista(Unit* unit);
void TryRemoveUnitFromBallista(Unit* unit);
void SetBallistaOccupied(Trap* trap);
void ClearBallistaOccupied(Trap* trap);
// Gives the ridden ballista the uses its weapon had after a ballista battle.
void BattleApplyBallistaUpdates();
