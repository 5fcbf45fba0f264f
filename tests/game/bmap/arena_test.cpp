// The arena's opponent, balancing, wager and match, and the ballista traps.
#include "game/bmap/arena.h"

#include <cstdlib>
#include <cstring>

#include "game/bmap/action.h"
#include "game/bmap/bmexp.h"
#include "game/engine/rng.h"
#include "game/engine/proc_script.h"
#include "tests/game/bmap/combat_fixture.h"

namespace combattest {
namespace {

// Two opponent lists of an unpromoted and a promoted class each (swords, bows).
const u8 kMeleeList[] = {kSwordfighter, kHero, 0};
// The 0 ends the list. SetUp installs this one as list 1, and the melee list as list 0.
const u8 kBowList[] = {kSkyrider, kHero, 0};

// Runs the arena on two short opponent lists in place of the game's own, so the class a player
// meets can be predicted. The match lives in the global gArenaState, which is zeroed before each
// test.
class ArenaTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // All three pointers are saved before any is replaced; the third list stays as it was.
        for (int i = 0; i < 3; i++) saved_[i] = gArenaClassLists[i];
        gArenaClassLists[0] = kMeleeList;
        gArenaClassLists[1] = kBowList;
        std::memset(&gArenaState, 0, sizeof(gArenaState));
    }
    void TearDown() override {
        // The lists are global, so leaving the test's own in place would change the opponents of
        // any test that runs later.
        for (int i = 0; i < 3; i++) gArenaClassLists[i] = saved_[i];
        CombatTest::TearDown();
    }
    const u8* saved_[3];
};

TEST_F(ArenaTest, BestWeaponType) {
    Unit* unit = PutUnit(1, kLord, kSwordfighter, {}, 4, 5);
    struct Case {
        // Indexed by weapon type. -1 is the answer when no type that counts has a rank; in the
        // last row 71 at index 6 beats 31 at index 5, and the 200 for staves is passed over.
        u8 ranks[8];
        int best;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, -1},
        {{1, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{0, 31, 31, 0, 0, 0, 0, 0}, 1},   // the first on ties
        {{0, 0, 0, 0, 200, 0, 0, 0}, -1},  // staves do not count
        {{0, 0, 0, 0, 200, 31, 71, 0}, 6},
    };
    for (const auto& c : cases) {
        std::memcpy(unit->ranks, c.ranks, 8);
        EXPECT_EQ(GetUnitBestWRankType(unit), c.best);
    }
}

TEST_F(ArenaTest, WhoMayEnter) {
    Unit* unit = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    unit->ranks[ITYPE_SWORD] = 1;
    EXPECT_TRUE(ArenaIsUnitAllowed(unit));
    unit->statusIndex = UNIT_STATUS_SILENCED;
    EXPECT_FALSE(ArenaIsUnitAllowed(unit));
    // The status is cleared again so that the last check fails on the missing rank alone.
    unit->statusIndex = 0;
    unit->ranks[ITYPE_SWORD] = 0;
    EXPECT_FALSE(ArenaIsUnitAllowed(unit));
}

TEST_F(ArenaTest, UpgradeChains) {
    // Pairs of a weapon and its next step. One call goes a single step: 0x01 becomes 0x03, then
    // 0x04, which is the end of its chain and returns itself.
    const int chains[][2] = {{0x01, 0x03}, {0x03, 0x04}, {0x04, 0x04}, {0x14, 0x16}, {0x17, 0x17},
                             {0x3F, 0x41}, {0x41, 0x41}, {0x45, 0x45}, {0x38, 0x3A}, {0x3A, 0x3C}};
    for (const auto& c : chains) EXPECT_EQ(GetItemIndex(ArenaGetUpgradedWeapon(MakeNewItem(c[0]))), c[1]) << c[0];
}

TEST_F(ArenaTest, OpponentMatchesThePlayersPromotionAndPower) {
    struct Case {
        const char* name;
        int classId;
        int rankType;
        int expectedClass;
        int range;
    };
    const Case cases[] = {
        {"an unpromoted swordfighter meets the unpromoted one", kSwordfighter, ITYPE_SWORD, kSwordfighter, 1},
        {"a promoted hero meets the promoted one", kHero, ITYPE_SWORD, kHero, 1},
        {"a bow user draws from the bow list", kSwordfighter, ITYPE_BOW, kSkyrider, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitRN(0x1234);
        Unit* unit = PutUnit(1, kLord, c.classId, {kIronSword}, 4, 5, 5);
        // With all ranks at 0 but one, the best weapon type is the one the case names, and it
        // picks the opponent list.
        std::memset(unit->ranks, 0, 8);
        unit->ranks[c.rankType] = 31;
        ArenaBegin(unit);
        const ArenaSt& st = gArenaState;
        EXPECT_EQ(st.opponentClassId, c.expectedClass);
        EXPECT_EQ(st.opponent.pCharacterData, GetCharacterData(253));
        EXPECT_EQ(UNIT_FACTION(&st.opponent), FACTION_RED);
        EXPECT_GE(st.opponentLevel, 1);
        // The player is level 5, so together with the line above the opponent's level lies between
        // 1 and 9.
        EXPECT_LE(abs(st.opponentLevel - 5), 4);
        EXPECT_EQ(st.range, c.range);
        EXPECT_EQ(st.opponent.curHP, st.opponent.maxHP);
        for (u8 rank : st.opponent.ranks) EXPECT_TRUE(rank == 0 || rank == 181);
        // Balanced: within a fifth of the larger ranking (ten rounds suffice here).
        int p = st.playerPowerRanking, o = st.opponentPowerRanking;
        // Multiplied out to avoid division: 100 against 80 passes with 20 * 5 = 100, while 100
        // against 79 fails with 105.
        EXPECT_LE(abs(p - o) * 5, std::max(p, o)) << p << " vs " << o;
        int a = (o - p) / 2;
        // Half the difference moves the wager by 10 a point: 100 against an opponent of 110 gives
        // 850, against 90 gives 750. At a = -80 the formula reaches 0 and below that it turns
        // negative; both become 1.
        EXPECT_EQ(st.wager, (a < -80 || 10 * a + 800 == 0) ? 1 : 10 * a + 800);
        EXPECT_EQ(ArenaGetMatchupGoldValue(), st.wager);
    }
}

// A match suspended before its rounds and resumed (the opponent rebuilt, then the fight
// generated once, as the resume path does) meets the same opponent and ends as the match
// that was never suspended: both units' HP and ranks.
TEST_F(ArenaTest, ResumeRebuildsTheSameOpponent) {
    Unit* unit = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5, 5);
    unit->ranks[ITYPE_SWORD] = 31;
    unit->maxHP = unit->curHP = 60;
    unit->def = 20;
    InitRN(0x4321);
    ArenaBegin(unit);
    // A copy, since the resume rebuilds the global state in place.
    ArenaSt first = gArenaState;
    // The random state after the match was set up goes into the action record. It is what lets the
    // resumed fight roll as the first did, although the generator is reseeded in between.
    StoreRNState(gActionData.rnState);
    gActionData.trapType = 0;
    const Unit before = *unit;

    BattleGenerateArena(unit);
    const Unit played = *unit;
    const BattleUnit actorCopy = gBattleActor, opponentCopy = gBattleTarget;
    // Guards the comparison further down: if neither side had lost HP, equal results would prove
    // nothing.
    ASSERT_LT(played.curHP + opponentCopy.unit.curHP, 60 + first.opponent.maxHP) << "the rounds dealt damage";

    *unit = before;
    InitRN(0x9999);  // whatever ran since
    gActionData.trapType = 0;
    ArenaResume(unit);
    EXPECT_EQ(gArenaState.opponentClassId, first.opponentClassId);
    EXPECT_EQ(gArenaState.opponentLevel, first.opponentLevel);
    EXPECT_EQ(gArenaState.opponent.maxHP, first.opponent.maxHP);
    EXPECT_EQ(gArenaState.opponent.pow, first.opponent.pow);
    EXPECT_EQ(gArenaState.wager, first.wager);
    // The fight has to be generated once, by the call below. If the resume already fought a round,
    // the units would enter that call with other HP.
    EXPECT_EQ(unit->curHP, before.curHP) << "the rebuild fights nothing";

    BattleGenerateArena(unit);
    EXPECT_EQ(unit->curHP, played.curHP);
    EXPECT_EQ(gBattleActor.unit.curHP, actorCopy.unit.curHP);
    EXPECT_EQ(gBattleTarget.unit.curHP, opponentCopy.unit.curHP);
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(unit->ranks[i], played.ranks[i]) << "rank " << i;
        EXPECT_EQ(gBattleTarget.unit.ranks[i], opponentCopy.unit.ranks[i]) << "opponent rank " << i;
    }
    EXPECT_EQ(unit->exp, played.exp);
    EXPECT_EQ(unit->state, played.state);
}

// The arena screen generates the match and the scene continues it exchange after exchange;
// the arena action applied after it fights nothing more, and the results screen's write-back
// of the actor copy keeps the one match counted.
TEST_F(ArenaTest, AMatchOfExchangesThenTheActionFightsNoMore) {
    Unit* unit = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5, 5);
    unit->ranks[ITYPE_SWORD] = 31;
    unit->skl = 20;
    InitRN(0x1234);
    ArenaBegin(unit);
    // An opponent that takes several blows and does the lord no harm.
    Unit* foe = &gArenaState.opponent;
    // Changed after ArenaBegin, which builds the opponent, and before BattleGenerateArena, which
    // takes its fighters from there.
    foe->maxHP = foe->curHP = 30;
    foe->pow = foe->def = foe->skl = foe->spd = 0;
    unit->pow = 5;
    gActionData.subjectIndex = 1;
    gActionData.unitActionType = UNIT_ACTION_ARENA;
    gActionData.trapType = 0;
    BattleGenerateArena(unit);
    EXPECT_EQ(gBattleStats.config, BATTLE_CONFIG_REAL | BATTLE_CONFIG_ARENA);
    EXPECT_EQ(gActionData.suspendPointType, 4);
    EXPECT_GT(HitCount(), 0);
    EXPECT_TRUE(gBattleHitArrayPc[0].info & BATTLE_HIT_INFO_BEGIN);
    int exchanges = 1;
    // The count starts at 1 for the exchange already generated. The limit of 40 ends the loop if
    // neither side ever falls, and the assertion after it then reports that.
    for (; exchanges < 40 && gBattleActor.unit.curHP && gBattleTarget.unit.curHP; exchanges++) {
        // Three bits of the unit's state, from bit 17 up, count its matches. They stay 0 as long
        // as both sides stand and read 1 once the match is decided.
        EXPECT_EQ((unit->state >> 17) & 7, 0u) << "not counted while the match goes on (exchange " << exchanges << ")";
        ArenaContinueBattle();
    }
    ASSERT_EQ(gBattleTarget.unit.curHP, 0) << exchanges << " exchanges";
    EXPECT_GE(exchanges, 2);
    EXPECT_EQ(unit->curHP, gBattleActor.unit.curHP);
    EXPECT_EQ((unit->state >> 17) & 7, 1u);
    // Arena weapons do not wear the unit's own.
    EXPECT_EQ(GetItemUses(unit->items[0]), GetItemMaxUses(unit->items[0]));

    const BattleUnit actor = gBattleActor;
    BattleHit hits[kBattleHitMax];
    std::memcpy(hits, gBattleHitArrayPc, sizeof hits);
    u16 rnBefore[3], rnAfter[3];
    // Equal random states before and after show that the action rolled nothing, which would betray
    // a fight even if it left the HP unchanged.
    StoreRNState(rnBefore);
    static const ProcCmd kCaller[] = {PROC_YIELD, PROC_END};
    EXPECT_EQ(ApplyUnitAction(Proc_Start(kCaller, PROC_TREE(3))), 0);
    RunTasks();
    StoreRNState(rnAfter);
    EXPECT_EQ(std::memcmp(hits, gBattleHitArrayPc, sizeof hits), 0) << "no exchange after the match";
    EXPECT_EQ(std::memcmp(rnBefore, rnAfter, sizeof rnBefore), 0);
    EXPECT_EQ(gBattleActor.unit.curHP, actor.unit.curHP);
    EXPECT_EQ(gBattleActor.unit.exp, actor.unit.exp);
    EXPECT_EQ(gBattleTarget.unit.curHP, 1) << "the script leaves the opponent copy at 1 HP";
    // The write-back takes the state from the actor copy, so that copy must carry the match count
    // as well; otherwise the count would fall back to 0 here.
    UpdateUnitFromBattle(unit, &gBattleActor);
    EXPECT_EQ((unit->state >> 17) & 7, 1u) << "the write-back keeps the match counted";
    EXPECT_EQ(gUnitArenaLevel, 1);
}

// ---- Ballistae ----

TEST_F(ArenaTest, BallistaRecords) {
    AddBallista(3, 3, kIronBow);
    // Uses in the high byte, item in the low byte: a new ballista has 45. The second lookup
    // reports the same weapon with 1 use.
    EXPECT_EQ(GetBallistaItemAt(3, 3), 45 << 8 | kIronBow);
    EXPECT_EQ(GetSomeBallistaItemAt(3, 3), 1 << 8 | kIronBow);
    EXPECT_EQ(GetBallistaItemAt(3, 4), 0);
    // The trap is there, but nobody rides it yet.
    EXPECT_EQ(GetRiddenBallistaAt(3, 3), nullptr);

    Unit* unit = PutUnit(1, kLord, kSwordfighter, {}, 3, 3);
    RideBallista(unit);
    EXPECT_TRUE(unit->state & US_IN_BALLISTA);
    Trap* trap = GetRiddenBallistaAt(3, 3);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(GetTrap(unit->ballistaIndex), trap);

    // After a ballista battle the trap keeps the weapon's uses.
    gBattleStats.config = BATTLE_CONFIG_BALLISTA | BATTLE_CONFIG_REAL;
    // The update finds the rider, and through it the trap, by the index in the actor copy, so that
    // has to name the unit made above.
    gBattleActor.unit.index = 1;
    gBattleActor.weapon = (u16)(40 << 8 | kIronBow);
    BattleApplyBallistaUpdates();
    EXPECT_EQ(GetBallistaItemUses(trap), 40);

    // The unit is moved without touching the trap, so the check below can tell that leaving brings
    // the trap along from (3, 3) to (4, 3).
    unit->xPos = 4;
    TryRemoveUnitFromBallista(unit);
    EXPECT_FALSE(unit->state & US_IN_BALLISTA);
    EXPECT_EQ(trap->xPos, 4) << "the trap moves to the unit's square";
    EXPECT_EQ(GetRiddenBallistaAt(4, 3), nullptr);

    // An empty ballista stays in the trap list, but the lookup treats the square as having none.
    trap->data[2] = 0;
    EXPECT_EQ(GetBallistaItemAt(4, 3), 0) << "no uses left";
}

}  // namespace
}  // namespace combattest
