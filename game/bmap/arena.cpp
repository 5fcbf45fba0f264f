// The arena: the generated opponent of a match, the balancing of its power against the
// player's unit, the wager and the arena battle; and the ballista traps a unit can ride.
#include "game/bmap/arena.h"
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/engine/rng.h"
#include "game/save/pidstats.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_battle.h"

// Runs arena matches and the ballista traps. ArenaBegin saves the random state and builds the
// opponent, its weapon and the wager in gArenaState; BattleGenerateArena then turns that state
// into battle copies and computes the first exchange, and ArenaContinueBattle computes each
// further one. ArenaResume rebuilds the same match from the saved random state, so the order of
// random draws during set-up must not change between the two. The ballista functions keep a trap's
// occupied flag and uses in step with the unit riding it.
enum : int {
    kArenaCharacter = 253,
    kArenaRankExp = 181,
    kArenaTerrain = 8,
    kSuspendPointArena = 4,
    kArenaSlotPlayer = 6,
    kArenaSlotOpponent = 7,
    kBalanceRounds = 10,
    kHitRounds = 5,
    kMaxMatches = 7,
    kChapterStateHard = 0x40,
};
// The match count takes three bits of the unit's state word, 17 to 19, and can hold 0 to 7.
constexpr u32 kArenaMatchShift = 17;
constexpr u32 kArenaMatchMask = 7u << kArenaMatchShift;

// Base arena weapons by weapon type 0-7 (none for staves).
static const u8 sArenaBaseWeapons[8] = {0x01, 0x14, 0x1F, 0x2D, 0x00, 0x38, 0x3F, 0x45};
// Upgrade chains: each row's weapon becomes the next one.
static const u8 sArenaUpgrades[][2] = {
    {0x01, 0x03}, {0x03, 0x04}, {0x14, 0x16}, {0x16, 0x17}, {0x1F, 0x20}, {0x20, 0x21},
    {0x2D, 0x2E}, {0x2E, 0x2F}, {0x38, 0x3A}, {0x3A, 0x3C}, {0x3F, 0x41},
};

// Indexed by the result of ListIndexForType. PickOpponentClass reads each list up to a zero entry,
// so a list has to end with one.
const u8* gArenaClassLists[kArenaClassListCount] = {gArenaClassListData[0], gArenaClassListData[1],
                                                    gArenaClassListData[2]};

// ---- Weapon types and power ----

static int BestRankType(const u8* ranks) {
    // Staves never count. The comparison is strict, so on equal ranks the lower type wins, and a
    // unit without any other rank gives -1, which ArenaIsUnitAllowed uses to turn it away.
    int best = -1;
    int bestExp = 0;
    for (int type = 0; type < 8; type++) {
        if (type == ITYPE_STAFF) continue;
        if (ranks[type] > bestExp) {
            bestExp = ranks[type];
            best = type;
        }
    }
    return best;
}

int GetUnitBestWRankType(Unit* unit) { return BestRankType(unit->ranks); }
int GetClassBestWRankType(const ClassData* cls) { return BestRankType(cls->baseRanks); }

// Moves one step along a chain per call: 0x01 becomes 0x03, and a second call makes it 0x04. A
// weapon without a row comes back unchanged.
int ArenaGetUpgradedWeapon(int item) {
    int id = GetItemIndex(item);
    for (const auto& row : sArenaUpgrades)
        if (row[0] == id) return MakeNewItem(row[1]);
    return item;
}

// Constitution and luck count once, the other stats twice. With constitution 8 + 2, luck 5, power
// 10, HP 30, skill 10, speed 10 and defense 8 the result is 15 + 120 + 16 = 151; the critical
// bonus adds the power again for 161. Maximum HP is used, so wounds do not change it.
int ArenaGetPowerRanking(Unit* unit, int foeUsesMagic) {
    int ranking = unit->pClassData->baseCon + unit->pCharacterData->baseCon + GetUnitLuck(unit);
    ranking += 2 * (GetUnitPower(unit) + GetUnitMaxHp(unit) + GetUnitSkill(unit) + GetUnitSpeed(unit));
    ranking += 2 * (foeUsesMagic ? GetUnitResistance(unit) : GetUnitDefense(unit));
    if (UNIT_ATTRIBUTES(unit) & CA_CRITBONUS) ranking += GetUnitPower(unit);
    return ranking;
}

static int ListIndexForType(int type) {
    if (type == ITYPE_BOW) return 1;
    if (type > ITYPE_BOW) return 2;
    return 0;
}

static int ArenaMatchCount(const Unit* unit) { return (unit->state & kArenaMatchMask) >> kArenaMatchShift; }

// The base weapon of the type, or of the first type the class has a base rank in when the
// unit cannot wield it.
static int ArenaWeaponFor(Unit* unit, int type) {
    // Type -1 starts with no item and goes on to the search through the class ranks. Staves have 0
    // in the weapon table and are skipped there. If the class offers nothing, the first choice is
    // returned even though the unit cannot wield it.
    int item = type >= 0 ? MakeNewItem(sArenaBaseWeapons[type]) : 0;
    if (item && CanUnitUseWeapon(unit, item)) return item;
    for (int t = 0; t < 8; t++)
        if (unit->pClassData->baseRanks[t] && sArenaBaseWeapons[t]) return MakeNewItem(sArenaBaseWeapons[t]);
    return item;
}

// ---- Opponent ----

static int PickOpponentClass(Unit* player, int listIndex) {
    const u8* list = gArenaClassLists[listIndex];
    // The opponent must match the player's promotion state. A first pass counts the matching
    // classes and a second walks to the drawn one, so each has one place in the draw; with none
    // the function returns 0 without using a random number.
    const u32 promoted = player->pClassData->attributes & CA_PROMOTED;
    int count = 0;
    for (const u8* c = list; *c; c++)
        if ((GetClassData(*c)->attributes & CA_PROMOTED) == promoted) count++;
    if (!count) return 0;
    int pick = NextRN_N(count);
    for (const u8* c = list; *c; c++) {
        if ((GetClassData(*c)->attributes & CA_PROMOTED) != promoted) continue;
        if (pick-- == 0) return *c;
    }
    return 0;
}

// A stat is not lowered below 0 nor raised past the limit when moving by single steps. The limit
// has no effect on lowering, so callers pass 0 there.
static void AdjustStat(s8* stat, int delta, int limit) {
    if (delta < 0 && *stat > 0) *stat += delta;
    if (delta > 0 && *stat < limit) *stat += delta;
}

static void BalanceOpponent(ArenaSt* st) {
    Unit* player = st->playerUnit;
    Unit* foe = &st->opponent;
    for (int i = 0; i < kBalanceRounds; i++) {
        st->playerPowerRanking = ArenaGetPowerRanking(player, st->opponentIsMagic);
        st->opponentPowerRanking = ArenaGetPowerRanking(foe, st->playerIsMagic);
        int p = st->playerPowerRanking, o = st->opponentPowerRanking;
        int larger = p > o ? p : o;
        // Stops once the gap is at most a fifth of the larger ranking: 100 against 125 passes
        // (2500 <= 2500), 100 against 126 does not (2600 > 2520). Just the opponent is adjusted,
        // for at most ten rounds.
        if (abs(p - o) * 100 <= larger * 20) break;
        if (o > p) {
            if (foe->maxHP > 0) {
                foe->maxHP--;
                if (foe->curHP > 0) foe->curHP--;
            }
            for (s8* s : {&foe->pow, &foe->skl, &foe->spd, &foe->def, &foe->res, &foe->lck}) AdjustStat(s, -1, 0);
        } else {
            if (foe->maxHP < 80) {
                foe->maxHP += 2;
                foe->curHP += 2;
            }
            for (s8* s : {&foe->pow, &foe->skl, &foe->spd, &foe->def, &foe->res, &foe->lck}) AdjustStat(s, 1, 30);
        }
    }
    // Equal rankings can still leave two sides that hardly hurt each other, so this loop makes
    // sure of a minimum hit. With power 10, defense 12 and 30 HP, 10 + 5 - 12 = 3 is below 30 / 6
    // = 5, so defense falls to 8 and the hit becomes 7.
    for (int i = 0; i < kHitRounds; i++) {
        bool changed = false;
        s8* foeDefense = st->playerIsMagic ? &foe->res : &foe->def;
        if (GetUnitPower(player) + 5 - *foeDefense < foe->maxHP / 6) {
            *foeDefense = *foeDefense > 4 ? *foeDefense - 4 : 0;
            foe->skl++;
            foe->spd++;
            changed = true;
        }
        int playerDefense = st->opponentIsMagic ? GetUnitResistance(player) : GetUnitDefense(player);
        // The same test for the opponent's hit. Power 6 against defense 9 and 36 HP gives 2, below
        // 6; two rounds raise power to 12 and the hit to 8, with a weapon upgrade tried in each.
        if (foe->pow + 5 - playerDefense < GetUnitMaxHp(player) / 6) {
            foe->pow += 3;
            foe->skl += 2;
            foe->spd += 2;
            st->opponentWeapon = ArenaGetUpgradedWeapon(st->opponentWeapon);
            changed = true;
        }
        if (!changed) break;
    }
    // Both rankings are taken again because the rounds above changed the opponent, and the wager
    // is worked out from these values.
    st->playerPowerRanking = ArenaGetPowerRanking(player, st->opponentIsMagic);
    st->opponentPowerRanking = ArenaGetPowerRanking(foe, st->playerIsMagic);
}

static void ArenaBeginInternal(Unit* unit) {
    ArenaSt* st = &gArenaState;
    memset(st, 0, sizeof(*st));
    st->playerUnit = unit;
    st->opponentUnit = &st->opponent;
    st->playerClassId = UNIT_CLASS_ID(unit);
    st->playerWpnType = GetUnitBestWRankType(unit);
    st->playerLevel = unit->level;
    st->playerIsMagic = st->playerWpnType > ITYPE_BOW;

    int classId = PickOpponentClass(unit, ListIndexForType(st->playerWpnType));
    const ClassData* cls = GetClassData(classId);
    // With no matching class the opponent takes the player's own class, so the set-up below still
    // has class data to work with.
    if (!cls) {
        PORT_LOG_LIMITED(1, "[arena] no opponent class for weapon type %d\n", st->playerWpnType);
        cls = unit->pClassData;
        classId = cls->number;
    }
    st->opponentClassId = classId;
    st->opponentWpnType = GetClassBestWRankType(cls);
    st->opponentIsMagic = st->opponentWpnType > ITYPE_BOW;

    // Within four levels of the unit's own: level 10 gives 6 to 14. From the fifth finished match
    // on, seven more are added.
    int level = unit->level + NextRN_N(9) - 4;
    if (level < 1) level = 1;
    if (ArenaMatchCount(unit) > 4) level += 7;
    st->opponentLevel = level;

    UnitDefinition def = {};
    def.charIndex = kArenaCharacter;
    def.classIndex = (u8)classId;
    def.allegiance = 2;
    def.level = level > 31 ? 31 : level;
    Unit* foe = &st->opponent;
    foe->index = FACTION_RED;
    UnitInitFromDefinition(foe, &def);
    foe->level = (s8)level;
    UnitLoadStatsFromChracter(foe, foe->pCharacterData);
    int factor = (gPlaySt.chapterStateBits & kChapterStateHard) ? 24 : 12;
    // Growth is applied for more levels than the nominal one: level 10 gives 12, or 24 with the
    // hard bit set. It uses the level before it is limited to 1 to 20 just below.
    UnitAutolevelCore(foe, classId, level * factor / 10);
    foe->level = (s8)(level < 1 ? 1 : level > 20 ? 20 : level);
    // Raises ranks the class already has and leaves zeros alone, so the opponent does not gain new
    // weapon types.
    for (u8& rank : foe->ranks)
        if (rank) rank = kArenaRankExp;
    UnitCheckStatCaps(foe);
    foe->curHP = foe->maxHP;

    st->playerWeapon = ArenaWeaponFor(unit, st->playerWpnType);
    st->opponentWeapon = ArenaWeaponFor(foe, st->opponentWpnType);
    // A bow on either side sets the distance to two squares for both.
    st->range = (st->playerWpnType == ITYPE_BOW || st->opponentWpnType == ITYPE_BOW) ? 2 : 1;

    BalanceOpponent(st);

    // An opponent ranked 200 against 180 gives a = 10 and a wager of 900. At a = -80 the gold is
    // exactly 0 and below that negative; both become 1, so the wager is at least 1.
    int a = (st->opponentPowerRanking - st->playerPowerRanking) / 2;
    int gold = 10 * a + 800;
    st->wager = (a < -80 || gold == 0) ? 1 : gold;
    st->isSet = 1;
}

// The arena keeps the random state of the match's start in bytes 6-11 of the action record.
static u16* ArenaSavedRn() { return reinterpret_cast<u16*>(&gActionData.convoyItem); }

int ArenaIsUnitAllowed(Unit* unit) {
    if (Ostravel_ArenaRefuses(unit)) return 0;
    if (unit->statusIndex == UNIT_STATUS_SILENCED) return 0;
    return GetUnitBestWRankType(unit) >= 0;
}

void ArenaBegin(Unit* unit) {
    StoreRNState(ArenaSavedRn());
    ArenaBeginInternal(unit);
}

// Goes back to the random state of the match's start so that the same opponent is drawn, then
// loads the state from the action record for the fighting itself. Leaving out the second load
// would tie the coming rolls to the set-up.
void ArenaResume(Unit* unit) {
    LoadRNState(ArenaSavedRn());
    ArenaBeginInternal(unit);
    LoadRNState(gActionData.rnState);
}

int ArenaGetMatchupGoldValue() { return gArenaState.wager; }
int ArenaGetResult() { return gArenaState.result; }
void ArenaSetResult(int result) { gArenaState.result = (u8)result; }
int ArenaGetPlayerWeapon() { return gArenaState.playerWeapon; }
int ArenaGetOpponentWeapon() { return gArenaState.opponentWeapon; }

// ---- The match ----

// Write-back between rounds; a finished match is recorded and counted.
static void ArenaAfterRounds(Unit* unit) {
    PORT_LOG_LIMITED(16, "[arena] exchange: the unit's HP %d, the opponent's %d\n", gBattleActor.unit.curHP,
                     gBattleTarget.unit.curHP);
    // Experience is applied before the write-back so that the unit's record receives it too. It is
    // given just when the opponent is at 0 HP.
    if (gBattleTarget.unit.curHP == 0) BattleApplyExpGains();
    UpdateUnitDuringBattle(unit, &gBattleActor);
    bool continues = gBattleTarget.unit.curHP != 0 && gBattleActor.unit.curHP != 0;
    if (continues) return;
    PidStatsRecordBattleRes();
    int matches = ArenaMatchCount(unit);
    // Stops at 7 because 8 would no longer fit into three bits and would set bit 20 of the state
    // word.
    if (matches < kMaxMatches) matches++;
    // The battle copy carries the count too: the results screen writes its state back whole.
    for (u32* state : {&unit->state, &gBattleActor.unit.state})
        *state = (*state & ~kArenaMatchMask) | (u32)matches << kArenaMatchShift;
}

void BattleGenerateArena(Unit* unit) {
    ArenaSt* st = &gArenaState;
    gBattleStats.config = BATTLE_CONFIG_REAL | BATTLE_CONFIG_ARENA;
    InitBattleUnit(&gBattleActor, unit);
    InitBattleUnit(&gBattleTarget, &st->opponent);
    // A value other than 0 is the opponent's HP left from an earlier exchange, stored by
    // ArenaContinueBattle; 0 keeps the full HP of a new match.
    if (gActionData.trapType) gBattleTarget.unit.curHP = gActionData.trapType;
    gBattleStats.range = st->range;
    // The opponent has no place on the map, so it is set down in the unit's row at the match's
    // range, which keeps the distance between the copies right.
    gBattleTarget.unit.xPos = (s8)(gBattleActor.unit.xPos + st->range);
    gBattleTarget.unit.yPos = gBattleActor.unit.yPos;
    SetBattleUnitWeapon(&gBattleActor, kArenaSlotPlayer);
    SetBattleUnitWeapon(&gBattleTarget, kArenaSlotOpponent);
    BattleApplyWeaponTriangleEffect(&gBattleActor, &gBattleTarget);
    // The save is written before BattleGenerate, so it holds the match as it was ahead of this
    // exchange.
    gActionData.suspendPointType = kSuspendPointArena;
    WriteSuspendSave(kSuspendBlock);
    SetBattleUnitTerrainBonusesAuto(&gBattleActor);
    SetBattleUnitTerrainBonuses(&gBattleTarget, kArenaTerrain);
    BattleGenerate(unit, &st->opponent);
    ArenaAfterRounds(unit);
}

// The opponent's HP goes into the record first, because the save that follows has to contain it
// for a resumed match.
void ArenaContinueBattle() {
    gActionData.trapType = gBattleTarget.unit.curHP;
    WriteSuspendSave(kSuspendBlock);
    BattleUnwind();
    ArenaAfterRounds(gArenaState.playerUnit);
}

// ---- Ballistae ----

// Byte 3 of the trap is the item id, byte 5 the occupied flag, byte 6 the uses left.
enum : int { kBallistaOccupied = 1, kBallistaUses = 2 };

int IsBallista(const Trap* trap) { return trap && trap->type == TRAP_BALLISTA; }
int GetBallistaItemIndex(const Trap* trap) { return trap->extra; }
int GetBallistaItemUses(const Trap* trap) { return trap->data[kBallistaUses]; }
// Packs uses and id as an item word: 5 uses of id 0x35 give 0x0535.
int GetBallistaItem(const Trap* trap) { return GetBallistaItemUses(trap) << 8 | GetBallistaItemIndex(trap); }

int GetBallistaItemAt(int x, int y) {
    Trap* trap = GetTypedTrapAt(x, y, TRAP_BALLISTA);
    if (!trap || !GetBallistaItemUses(trap)) return 0;
    return GetBallistaItem(trap);
}

// Unlike GetBallistaItemAt, this also answers for a ballista without uses left, and reports a
// single use in any case.
int GetSomeBallistaItemAt(int x, int y) {
    Trap* trap = GetTypedTrapAt(x, y, TRAP_BALLISTA);
    return trap ? (1 << 8 | GetBallistaItemIndex(trap)) : 0;
}

Trap* GetRiddenBallistaAt(int x, int y) {
    Trap* trap = GetTypedTrapAt(x, y, TRAP_BALLISTA);
    return trap && trap->data[kBallistaOccupied] ? trap : nullptr;
}

void AddBallista(int x, int y, int item) {
    Trap* trap = AddTrap(x, y, TRAP_BALLISTA, item);
    if (!trap) return;
    trap->data[kBallistaOccupied] = 0;
    trap->data[kBallistaUses] = (u8)GetItemUses(MakeNewItem(item));
}

void SetBallistaOccupied(Trap* trap) { trap->data[kBallistaOccupied] = 1; }
void ClearBallistaOccupied(Trap* trap) { trap->data[kBallistaOccupied] = 0; }

void RideBallista(Unit* unit) {
    Trap* trap = GetTypedTrapAt(unit->xPos, unit->yPos, TRAP_BALLISTA);
    if (!trap) return;
    SetBallistaOccupied(trap);
    unit->state |= US_IN_BALLISTA;
    // Stores the trap's place in the array as a distance from the first trap, which
    // TryRemoveUnitFromBallista turns back into a pointer. It has to fit into one byte.
    unit->ballistaIndex = (u8)(trap - GetTrap(0));
}

// Null and units not riding a ballista are ignored, so the death and rescue code can call it for
// anyone. The trap is set down on the unit's current square, since the unit may have moved with
// it.
void TryRemoveUnitFromBallista(Unit* unit) {
    if (!unit || !(unit->state & US_IN_BALLISTA)) return;
    Trap* trap = GetTrap(unit->ballistaIndex);
    unit->state &= ~US_IN_BALLISTA;
    ClearBallistaOccupied(trap);
    trap->xPos = unit->xPos;
    trap->yPos = unit->yPos;
}

void BattleApplyBallistaUpdates() {
    if (!(gBattleStats.config & BATTLE_CONFIG_BALLISTA)) return;
    Unit* unit = GetUnit(gBattleActor.unit.index);
    if (!UNIT_IS_VALID(unit) || !(unit->state & US_IN_BALLISTA)) return;
    // The shot was taken from the battle copy's weapon, not from an inventory slot, so the uses
    // left are copied back to the trap here.
    GetTrap(unit->ballistaIndex)->data[kBallistaUses] = (u8)GetItemUses(gBattleActor.weapon);
}
