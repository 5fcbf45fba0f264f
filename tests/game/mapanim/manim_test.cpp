// The map battle animation's driver: actors, rounds, the round effects, the fallen actor, the
// experience bar's actor, the sprite layers and the hit list's bound.
#include "tests/game/mapanim/manim_fixture.h"

#include "game/banim/banim.h"
#include "game/bmap/mu.h"
#include "game/engine/ap.h"
#include "game/engine/trapanim.h"
#include "game/mapanim/manim_spell.h"

namespace manimtest {
namespace {

// Most tests place units on the map, hand them to the battle globals through Copies, and write a
// hit list by hand with Hits, so the outcome of each round is fixed by its record and not by
// battle arithmetic. The driver reads that list through gManimSt.nextHit and leaves subject,
// target, HP and round data in the shared gManimSt, where the checks look. The early tests call
// one driver function on a state filled in directly, while the later ones run whole scripts frame
// by frame. The order is units, Copies, Hits, setup, then the advance, since each step uses what
// the one before it left.
constexpr int kMissOnlyItem = kIronBow;   // returns-to-map 0 in the test campaign

TEST_F(ManimTest, OneActorIsItsOwnTarget) {
    Unit* user = PutUnit(1, kLord, kSwordfighter, {kVulnerary}, 3, 3);
    Copies(user, nullptr, kVulnerary);
    // The retaliation bit is set on purpose. With two actors it makes actor 1 the subject, as the
    // next test shows, but with one actor both roles must stay 0.
    Hits({{0, BATTLE_HIT_INFO_RETALIATION, -5}});
    gManimSt.actorCount = 1;
    gManimSt.nextHit = gBattleHitArrayPc;
    MapAnim_AdvanceBattleRound();
    EXPECT_EQ(gManimSt.subject, 0);
    EXPECT_EQ(gManimSt.target, 0);
    EXPECT_EQ(gManimSt.hitDamage, -5);
    EXPECT_EQ(gManimSt.nextHit, gBattleHitArrayPc + 1);
}

TEST_F(ManimTest, ACounterMakesTheDefenderTheSubject) {
    Hits({{BATTLE_HIT_ATTR_CRIT, BATTLE_HIT_INFO_RETALIATION | BATTLE_HIT_INFO_FINISHES, 7}});
    gManimSt.actorCount = 2;
    gManimSt.nextHit = gBattleHitArrayPc;
    MapAnim_AdvanceBattleRound();
    EXPECT_EQ(gManimSt.subject, 1);
    EXPECT_EQ(gManimSt.target, 0);
    EXPECT_EQ(gManimSt.hitAttributes, BATTLE_HIT_ATTR_CRIT);
    EXPECT_EQ(gManimSt.hitInfo, BATTLE_HIT_INFO_RETALIATION | BATTLE_HIT_INFO_FINISHES);
}

TEST_F(ManimTest, FallenActorAndExpBarActor) {
    struct Case {
        const char* name;
        // fallen and expActor are actor indexes, with -1 for none. In the row where both gain, 12
        // and 9, the expected bar is still actor 0's alone.
        int count, hp0, hp1, gain0, gain1, fallen, expActor;
    } const kCases[] = {
        {"one actor at 0 HP", 1, 0, 5, 0, 0, 0, -1},
        {"one actor alive, gained", 1, 3, 0, 10, 0, -1, 0},
        {"the defender falls", 2, 5, 0, 20, 0, 1, 0},
        {"both fall: actor 0 only", 2, 0, 0, 0, 7, 0, 1},
        {"nobody falls, only the attacker's bar", 2, 4, 4, 12, 9, -1, 0},
        {"nobody gained", 2, 4, 4, 0, 0, -1, -1},
        {"three actors show nothing", 3, 0, 0, 5, 5, -1, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        gManimSt.actorCount = (u8)c.count;
        gManimSt.actor[0].hp = (u8)c.hp0;
        gManimSt.actor[1].hp = (u8)c.hp1;
        // The gains live in the battle units, so both actors are linked to them before the
        // experience check.
        gManimSt.actor[0].bu = &gBattleActor;
        gManimSt.actor[1].bu = &gBattleTarget;
        gBattleActor.expGain = (s8)c.gain0;
        gBattleTarget.expGain = (s8)c.gain1;
        EXPECT_EQ(MapAnim_GetFallenActor(), c.fallen);
        EXPECT_EQ(MapAnim_GetExpBarActor(), c.expActor);
    }
}

TEST_F(ManimTest, HpChangesStopAtZeroAndAtTheMaximum) {
    // loss is signed and a negative one heals: 18 - (-9) is 27, held at the maximum of 20. A loss
    // of 30 from 10 must give 0, where a bare u8 subtraction would wrap to 236.
    struct Case {
        int hp, max, loss, after;
    } const kCases[] = {{10, 20, 4, 6}, {10, 20, 10, 0}, {10, 20, 30, 0}, {10, 20, -5, 15}, {18, 20, -9, 20}, {20, 20, -1, 20}};
    for (const Case& c : kCases) {
        gManimSt.actor[0].hp = (u8)c.hp;
        gManimSt.actor[0].maxHp = (u8)c.max;
        RegisterMapHpChangeAnim(0, c.loss);
        EXPECT_EQ(gManimSt.actor[0].hp, c.after) << c.hp << " - " << c.loss;
    }
}

TEST_F(ManimTest, FacingFollowsTheLongerDistance) {
    // Vertical distance has to win clearly. One across and two down still faces right, one across
    // and three down faces down, and the unit's own tile gives left.
    struct Case {
        int x1, y1, x2, y2, facing;
    } const kCases[] = {
        {5, 5, 4, 5, MU_FACING_LEFT}, {5, 5, 6, 5, MU_FACING_RIGHT}, {5, 5, 5, 7, MU_FACING_DOWN},
        {5, 5, 5, 2, MU_FACING_UP},   {5, 5, 6, 7, MU_FACING_RIGHT},  {5, 5, 6, 8, MU_FACING_DOWN},
        {5, 5, 5, 5, MU_FACING_LEFT},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GetFacingDirection(c.x1, c.y1, c.x2, c.y2), c.facing) << c.x2 << "," << c.y2;
}

// The round effects on a hit actor: what registers, what shows and what sounds.
class RoundEffectsTest : public ManimTest {
protected:
    void SetUp() override {
        ManimTest::SetUp();
        gPlaySt.config &= ~0x02;   // sound effects on
        attacker_ = PutUnit(1, kLord, kSwordfighter, {kIronSword, kIronBow}, 4, 5);
        target_ = PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword}, 5, 5);
    }
    // Takes a one-record battle up to the start of its round effects and runs no frames, so the
    // checks see what registered at that moment.
    void Round(int weapon, u32 attributes, u32 info, int damage) {
        Copies(attacker_, target_, weapon);
        gManimSt.mode = MANIM_MODE_BATTLE;
        gManimSt.actorCount = 2;
        SetupMapBattleAnim(&gBattleActor, &gBattleTarget);
        Hits({{attributes, info, damage}});
        gManimSt.nextHit = gBattleHitArrayPc;
        MapAnim_AdvanceBattleRound();
        // Songs and sprites left by the setup or the advance are cleared here. Otherwise
        // SongPlaying and APProc_Exists could report something the round effects did not start.
        StopAllSongs();
        APProc_DeleteAll();
        MapAnim_BeginRoundSpecificAnims(nullptr);
    }
    Unit* attacker_ = nullptr;
    Unit* target_ = nullptr;
};

TEST_F(RoundEffectsTest, AMissWithAnItemThatDoesNotReturnToTheMapShowsMissOnly) {
    // Guards the premise: if the item's data changed, the test would no longer cover this branch.
    ASSERT_EQ(GetSpellAssocReturnBool(kMissOnlyItem), 0);
    Round(kMissOnlyItem, BATTLE_HIT_ATTR_MISS, 0, 0);
    const int hpBefore = target_->curHP;
    EXPECT_TRUE(APProc_Exists()) << "the MISS sprite";
    // The same miss with the iron sword, in the table below, expects hpChanging to be 1 and song
    // 200.
    EXPECT_EQ(gManimSt.hpChanging, 0);
    EXPECT_EQ(gManimSt.actor[1].hp, hpBefore);
    EXPECT_FALSE(SongPlaying(200));
}

TEST_F(RoundEffectsTest, OutcomesOfAHit) {
    struct Case {
        const char* name;
        u32 attributes, info;
        int damage;
        int hpAfter;   // of the target (20 HP before)
        bool sprite;
        int song;      // 0: none of the hit sounds
    } const kCases[] = {
        {"a plain hit", 0, 0, 6, 14, false, 210},
        {"a finishing hit", 0, BATTLE_HIT_INFO_FINISHES, 20, 0, false, 213},
        {"a miss", BATTLE_HIT_ATTR_MISS, 0, 0, 20, true, 200},
        {"no damage (its sound 718 is not on the test cartridge)", 0, 0, 0, 20, true, 0},
        {"a petrifying zero: nothing", BATTLE_HIT_ATTR_PETRIFY, BATTLE_HIT_INFO_FINISHES, 0, 20, false, 0},
        {"a heal: no sound", 0, 0, -4, 20, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Must come before Round, which builds the actors from this unit. With 20 HP a hit of 6
        // leaves 14, and the heal of 4 stays at the maximum.
        target_->curHP = target_->maxHP = 20;
        Round(kIronSword, c.attributes, c.info, c.damage);
        EXPECT_EQ(gManimSt.actor[1].hp, c.hpAfter);
        EXPECT_EQ(gManimSt.hpChanging, 1);
        EXPECT_EQ(APProc_Exists() != 0, c.sprite);
        // Exactly the expected song may play. A case with song 0 matches none of the four, so all
        // of them must be silent.
        for (int song : {200, 210, 213, 216}) EXPECT_EQ(SongPlaying(song), song == c.song) << song;
        // The cases share one fixture, so map sprites and procs are removed before the next Round.
        EndAllMus();
        Proc_Init();
    }
}

TEST_F(ManimTest, LayersGoTopRowFirstThenLeftFirst) {
    Unit* a = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 6, 4);
    Unit* b = PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword}, 5, 5);
    Unit* p1 = PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 4, 4);
    Unit* p2 = PutUnit(3, kPick, kSwordfighter, {kIronSword}, 5, 3);
    Copies(a, b, kIronSword);
    gBattleStats.taUnitA = p1;
    gBattleStats.taUnitB = p2;
    // The attribute on the first record brings in p1 and p2 as actors 2 and 3, although actorCount
    // is set to 2 below.
    Hits({{BATTLE_HIT_ATTR_TATTACK, 0, 3}});
    gManimSt.actorCount = 2;
    SetupMapBattleAnim(&gBattleActor, &gBattleTarget);
    // Order: p2 (5, 3), p1 (4, 4), the attacker (6, 4), the defender (5, 5).
    const int layers[4] = {gManimSt.actor[0].mu->ap->objLayer, gManimSt.actor[1].mu->ap->objLayer,
                           gManimSt.actor[2].mu->ap->objLayer, gManimSt.actor[3].mu->ap->objLayer};
    // Layers count down from 10 in that order. In row 4, p1 at x 4 gets 9 and the attacker at x 6
    // gets 8.
    EXPECT_EQ(layers[3], 10);
    EXPECT_EQ(layers[2], 9);
    EXPECT_EQ(layers[0], 8);
    EXPECT_EQ(layers[1], 7);
}

// The foes here have no battle quote (the soldier has one against anybody).
TEST_F(ManimTest, ABattleShowsItsRoundsAndUnlocksTheGame) {
    Unit* a = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    Unit* b = PutUnit(0x81, kHusk, kSwordfighter, {kIronSword}, 5, 5);
    Copies(a, b, kIronSword);
    // Matches the list below: the defender takes 3 and 2, the attacker 2 from the counter.
    gBattleTarget.unit.curHP = (s8)(gBattleTarget.hpInitial - 5);
    Hits({{0, 0, 3}, {0, BATTLE_HIT_INFO_RETALIATION, 2}, {0, 0, 2}});
    BeginBattleAnimations();
    EXPECT_TRUE(gBattleStats.config & BATTLE_CONFIG_MAPANIMS);
    RunFrames(3);
    EXPECT_EQ(gBmSt.gameLock, 1) << "held while it plays";
    int frames = RunAll();
    EXPECT_LT(frames, 3000);
    EXPECT_EQ(gBmSt.gameLock, 0);
    EXPECT_EQ(gManimSt.actor[1].hp, gBattleTarget.hpInitial - 5);
    EXPECT_EQ(gManimSt.actor[0].hp, gBattleActor.hpInitial - 2);
    // hpDisplayed counts in sixteenths of a point, so 15 HP reads 240 once the bar has settled.
    EXPECT_EQ(gManimSt.actor[1].hpDisplayed, gManimSt.actor[1].hp * 16) << "counted down to the end";
    EXPECT_EQ(a->curHP, a->maxHP) << "the animation changes no unit";
}

TEST_F(ManimTest, AListWithoutItsEndRecordStopsAfterTenRecords) {
    Unit* a = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    Unit* b = PutUnit(0x81, kHusk, kSwordfighter, {kIronSword}, 5, 5);
    // Set before Copies so the battle copies start at 60. Ten hits of 1 leave 50, so the list's
    // bound ends the battle and not a death.
    a->curHP = a->maxHP = 60;
    b->curHP = b->maxHP = 60;
    Copies(a, b, kIronSword);
    // The false leaves out the end record.
    Hits({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
         false);
    BeginBattleMapAnims();
    EXPECT_LT(RunAll(6000), 6000) << "it ends";
    EXPECT_EQ(gManimSt.nextHit, gBattleHitArrayPc + kBattleHitMax);
    EXPECT_EQ(gManimSt.actor[1].hp, 50);
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

// A counter plays the defender's item in a battle, the attacker's in an event battle.
TEST_F(ManimTest, ACounterInAnEventBattleStillPlaysTheAttackersItem) {
    struct Case {
        const ProcCmd* script;
        const ProcCmd* roundScript;
    } const kCases[] = {{ProcScr_MapAnimBattle, nullptr}, {ProcScr_MapAnimEventBattle, ProcScr_SpellAssocHeal}};
    for (const Case& c : kCases) {
        Proc_Init();
        Unit* a = PutUnit(1, kLord, kSwordfighter, {kHeal}, 4, 5);
        Unit* b = PutUnit(0x81, kHusk, kSwordfighter, {kIronSword}, 5, 5);
        Copies(a, b, kHeal);
        // Gives the defender its sword, so the two items lead to different round scripts: none for
        // the sword, the heal script for the attacker's staff.
        gBattleTarget.weaponBefore = gBattleTarget.weapon = b->items[0];
        Hits({{0, BATTLE_HIT_INFO_RETALIATION, 2}});
        gManimSt.mode = MANIM_MODE_BATTLE;
        SetupMapAnimSpellData(&gBattleActor, &gBattleTarget, gBattleHitArrayPc);
        SetupMapBattleAnim(&gBattleActor, &gBattleTarget);
        Proc_Start(c.script, PROC_TREE(3));
        // Steps one frame at a time and stops as soon as the first record is taken, so roundScript
        // is read for that round. The limit of 100 keeps a stuck script from hanging the test.
        for (int f = 0; f < 100 && gManimSt.nextHit == gBattleHitArrayPc; f++) RunFrames(1);
        ASSERT_EQ(gManimSt.nextHit, gBattleHitArrayPc + 1);
        // The subject is the defender under both scripts, so only the choice of item tells them
        // apart.
        EXPECT_EQ(gManimSt.subject, 1);
        EXPECT_EQ(gManimSt.roundScript, c.roundScript);
        EndAllMus();
    }
}

}  // namespace
}  // namespace manimtest
