// The battle scene's set-up from the two battle units: sides, layout, animations, figures, the
// decision, and the round list built from the hits.
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/ekrround.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"

namespace {

// Item numbers as the battle units hold them. The vulnerary and the lance stand for the two
// awkward cases below: one leaves a single side animated, the other has no entry in the class's
// animation list.
constexpr int kIronSword = 0x01, kVulnerary = 0x6C, kHandAxe = 0x28, kLance = 0x14;

// The braces zero the whole record first, so any field not set here is 0 rather than leftover
// stack data.
BattleHit Hit(u32 attributes, u32 info, int damage) {
    BattleHit h{};
    h.attributes = attributes;
    h.info = info;
    h.hpChange = damage;
    return h;
}

// The fixture has no TearDown. The tests that loop over cases call SetUp themselves, so it has to
// put back every input a case may change.
class EkrSetupTest : public testing::Test {
protected:
    void SetUp() override {
        memset(&gBattleActor, 0, sizeof gBattleActor);
        memset(&gBattleTarget, 0, sizeof gBattleTarget);
        memset(&gBattleStats, 0, sizeof gBattleStats);
        memset(&gBmSt, 0, sizeof gBmSt);
        memset(&gPlaySt, 0, sizeof gPlaySt);
        gBattleDeamonActive = 0;
        gBattleScripted = 0;
        Side(&gBattleActor, 1, 0x00, 4, 4, 18);
        Side(&gBattleTarget, 0x80, 0x81, 5, 4, 19);
        // The whole array is filled with end marks before the two hits are written. The list
        // therefore stops at entry 2, and the opposite order would wipe the hits.
        for (BattleHit& h : gBattleHitArrayPc) h = Hit(0, BATTLE_HIT_INFO_END, 0);
        gBattleHitArrayPc[0] = Hit(0, BATTLE_HIT_INFO_BEGIN, 5);
        gBattleHitArrayPc[1] = Hit(0, BATTLE_HIT_INFO_RETALIATION, 3);
    }
    static void Side(BattleUnit* bu, int charId, int index, int x, int y, int hp) {
        bu->unit.pCharacterData = GetCharacterData(charId);
        bu->unit.pClassData = GetClassData(0x01);
        bu->unit.index = (u8)index;
        bu->unit.xPos = (s8)x;
        bu->unit.yPos = (s8)y;
        bu->unit.maxHP = bu->unit.curHP = (s8)hp;
        bu->hpInitial = (u8)hp;
        // The two weapon fields are separate inputs. The tests below change weaponBefore to steer
        // the layout and the animation lookup, and weapon to steer the figures and the rounds.
        bu->weapon = bu->weaponBefore = kIronSword;
        bu->terrainId = 1;
        bu->battleAttack = 9;
        bu->battleDefense = 4;
        bu->battleEffectiveHitRate = 80;
        bu->battleEffectiveCritRate = 3;
    }
};

// Which side the actor takes, by the two factions, and the layout by the distance on the map.
TEST_F(EkrSetupTest, SidesAndLayout) {
    // The actor stands at (4, 4) and the distance is the sum of both axes: a target at (5, 6) is 1
    // + 2 = 3 squares away and still ranged, while (8, 4) is 4 away and long range.
    struct {
        const char* what;
        int actorIndex, targetIndex, tx, ty;
        u16 weapon;
        bool actorLeft;
        int distanceType;
    } const kCases[] = {
        {"red against blue: left", 0x81, 0x01, 5, 4, kIronSword, true, 0},
        {"blue against red: right", 0x01, 0x81, 5, 4, kIronSword, false, 0},
        {"red against red: right", 0x81, 0x82, 5, 4, kIronSword, false, 0},
        {"purple: left", 0xC1, 0x01, 5, 4, kIronSword, true, 0},
        {"two squares: ranged", 0x01, 0x81, 6, 4, kIronSword, false, 1},
        {"three squares: ranged", 0x01, 0x81, 5, 6, kIronSword, false, 1},
        {"four squares: long range", 0x01, 0x81, 8, 4, kIronSword, false, 2},
        {"one side animated (a count of 1)", 0x01, 0x81, 5, 4, kVulnerary, false, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The test framework calls SetUp once per test, so without this call a case would inherit
        // the weapon and positions of the one before.
        SetUp();
        gBattleActor.unit.index = (u8)c.actorIndex;
        gBattleTarget.unit.index = (u8)c.targetIndex;
        gBattleTarget.unit.xPos = (s8)c.tx;
        gBattleTarget.unit.yPos = (s8)c.ty;
        gBattleActor.weaponBefore = c.weapon;
        PrepareBattleGraphicsMaybe();
        EXPECT_EQ(gpEkrBattleUnitLeft, c.actorLeft ? &gBattleActor : &gBattleTarget);
        // Index 0 is the left side. The expected value is 0 when the actor stands there and 1 when
        // the target does, whatever the factions: with red against red the left is still 1.
        EXPECT_EQ(gBanimPositionIsEnemy[0], c.actorLeft ? 0 : 1);
        EXPECT_EQ(gEkrDistanceType, c.distanceType);
        if (c.distanceType == 3) {
            // The side that stays valid is the actor's, although the actor is the one holding the
            // vulnerary. The target's side is the one dropped.
            EXPECT_EQ(gBanimValid[c.actorLeft ? 0 : 1], 1);
            EXPECT_EQ(gBanimValid[c.actorLeft ? 1 : 0], 0);
        }
    }
    // A weapon with the long-range attribute: long range even next to the target.
    SetUp();
    // This is a copy, taken before the shared item table is changed. The checks in between do not
    // abort the test when they fail, so the row is put back either way and later tests see the
    // plain sword.
    ItemData saved = *GetItemData(kIronSword);
    gItemData[kIronSword].attributes |= 0x80;
    PrepareBattleGraphicsMaybe();
    EXPECT_EQ(gEkrDistanceType, 2);
    gItemData[kIronSword] = saved;
}

// The figures the gauge shows, the animations looked up by weapon, and the decision.
TEST_F(EkrSetupTest, FiguresAnimationsAndTheDecision) {
    gBattleTarget.battleDefense = 12;   // above the actor's attack: 0 damage
    gBattleTarget.battleAttack = 255;   // dashes
    gBattleTarget.battleEffectiveHitRate = 255;
    EXPECT_EQ(PrepareBattleGraphicsMaybe(), 1);
    // Blue actor on the right.
    EXPECT_EQ(gEkrGaugeDmg[1], 0);
    EXPECT_EQ(gEkrGaugeHit[1], 80);
    EXPECT_EQ(gEkrGaugeCrt[1], 3);
    // The target is on the left, and its 255 for attack and hit rate must come out as -1, the
    // value that stands for dashes, not as a large number.
    EXPECT_EQ(gEkrGaugeDmg[0], -1);
    EXPECT_EQ(gEkrGaugeHit[0], -1);
    // The two sides start with different HP, 19 for the target and 18 for the actor, so swapped
    // sides would fail here.
    EXPECT_EQ(gEkrGaugeHp[0], 19);
    EXPECT_EQ(gEkrGaugeHp[1], 18);
    EXPECT_EQ(gBanimIdx[0], 1);
    EXPECT_EQ(gBanimIdx[1], 1);
    EXPECT_EQ(gBanimFloorfx[0], 0) << "plain: platform 0";
    EXPECT_EQ(gBanimFactionPal[0], 1);
    EXPECT_EQ(gBanimFactionPal[1], 0);
    EXPECT_EQ(gEkrPids[0], 0x80);

    // Item 181: dashes for damage and critical.
    SetUp();
    // The unit's attack of 9 and critical rate of 3 are unchanged, so the -1 in both figures comes
    // from the item number alone.
    gBattleActor.weapon = 181;
    PrepareBattleGraphicsMaybe();
    EXPECT_EQ(gEkrGaugeDmg[1], -1);
    EXPECT_EQ(gEkrGaugeCrt[1], -1);

    // Each row changes its inputs through a lambda without captures, which converts to a plain
    // function pointer, so it can reach globals but no locals of the test.
    struct {
        const char* what;
        void (*change)();
        int result;
    } const kDecisions[] = {
        {"a weapon the list has no entry for: the map", [] { gBattleActor.weaponBefore = kLance; }, 0},
        {"a ballista rider: the map", [] { gBattleActor.unit.state |= 0x800; }, 0},
        {"a platform-less terrain: the map", [] { gBattleTarget.terrainId = 66; }, 0},
        {"terrain 27: the map", [] { gBattleTarget.terrainId = 27; }, 0},
        {"animations off: the map", [] { gPlaySt.config2 = 1 << 1; }, 0},
        {"animations off but scripted: the scene", [] { gPlaySt.config2 = 1 << 1; SetBattleScripted(); }, 1},
        {"a scene already running: the map", [] { gBattleDeamonActive = 1; }, 0},
    };
    for (const auto& d : kDecisions) {
        SCOPED_TRACE(d.what);
        SetUp();
        // The change must come after SetUp, which would otherwise clear it, the scripted mark
        // included.
        d.change();
        EXPECT_EQ(PrepareBattleGraphicsForMapBattle(), d.result);
        EXPECT_EQ(CheckBattleScripted(), 0) << "the scripted mark is used once";
    }
    // The last row leaves this at 1, and a test outside this fixture would inherit it.
    gBattleDeamonActive = 0;
    // Starting at -1 makes the 0 expected below proof that a lookup wrote it. A null animation
    // list is answered with -1.
    int index = -1;
    EXPECT_EQ(GetBattleAnimationId(nullptr, nullptr, kIronSword, &index), -1);
    EXPECT_EQ(GetBattleAnimationId(&gBattleActor.unit, static_cast<const BattleAnimDef*>(GetClassData(1)->battleAnims),
                                   kIronSword, &index), 1);
    EXPECT_EQ(index, 0);
}

// The round list and the HP list from the hits.
TEST_F(EkrSetupTest, RoundList) {
    // The wanted values are pairs, left side then right, one pair per round, with 0xFFFF where no
    // round was written. In the ranged row the left's blow gives {2, 8} and the right's answer the
    // mirrored {8, 2}. The poison and pierce row keeps the 0 and 6 of a plain close hit in its low
    // bytes, with one flag bit added to each side's word.
    struct {
        const char* what;
        BattleHit hits[3];
        int distanceType;
        u16 leftWeapon;
        u16 want[4];
    } const kCases[] = {
        {"close physical miss", {Hit(BATTLE_HIT_ATTR_MISS, 0x08, 0), Hit(0, 0x10, 0)}, 0, kIronSword, {9, 4, 0xFFFF, 0xFFFF}},
        {"close critical", {Hit(BATTLE_HIT_ATTR_CRIT, 0x08, 4), Hit(0, 0x10, 0)}, 0, kIronSword, {1, 6, 0xFFFF, 0xFFFF}},
        {"a hand axe at close range", {Hit(0, 0x08, 2), Hit(0, 0x10, 0)}, 0, kHandAxe, {2, 8, 0xFFFF, 0xFFFF}},
        {"ranged hit then its answer", {Hit(0, 0x08, 2), Hit(0, 0x00, 1), Hit(0, 0x10, 0)}, 1, kIronSword, {2, 8, 8, 2}},
        {"poison and pierce flags", {Hit(BATTLE_HIT_ATTR_POISON | BATTLE_HIT_ATTR_PIERCE, 0x08, 2), Hit(0, 0x10, 0)}, 0,
         kIronSword, {0x0200, 0x2006, 0xFFFF, 0xFFFF}},
        {"a list that starts with its end", {Hit(0, 0x10, 5)}, 0, kIronSword, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The left unit is the target, the striker with the retaliation bit (0x08) the left.
        gpEkrBattleUnitLeft = &gBattleTarget;
        // The globals that the set-up would fill are written by hand from here on, so the round
        // list is tested apart from it.
        gpEkrBattleUnitRight = &gBattleActor;
        gBanimPositionIsEnemy[0] = 1;
        gBanimPositionIsEnemy[1] = 0;
        gBattleTarget.weapon = c.leftWeapon;
        gEkrDistanceType = (s16)c.distanceType;
        gEkrGaugeHp[0] = 10;
        gEkrGaugeHp[1] = 12;
        gBanimMaxHP[0] = 10;
        gBanimMaxHP[1] = 12;
        gBattleStats.config = 0;
        for (BattleHit& h : gBattleHitArrayPc) h = Hit(0, 0x10, 0);
        // All three entries are copied. A row with fewer hits leaves zeroed ones at its tail,
        // which do no harm because its end mark comes before them.
        for (int i = 0; i < 3; i++) gBattleHitArrayPc[i] = c.hits[i];
        // A start value other than 0 is needed here, or the reset checked below would pass without
        // happening.
        gEfxHpLutOff[0] = gEfxHpLutOff[1] = 3;
        ParseBattleHitToBanimCmd();
        for (int i = 0; i < 4; i++) EXPECT_EQ(gAnimRoundData[i], c.want[i]) << i;
        EXPECT_EQ(gEfxHpLutOff[0], 0) << "a new list is read from its start";
        EXPECT_EQ(gEfxHpLutOff[1], 0);
        EXPECT_EQ(gEfxHpLut[0], 10);
        EXPECT_EQ(gEfxHpLut[1], 12);
    }
    // HP changes: a hit below 0 stops at 0; a drain stops at the maximum.
    for (BattleHit& h : gBattleHitArrayPc) h = Hit(0, 0x10, 0);
    gBattleHitArrayPc[0] = Hit(BATTLE_HIT_ATTR_HPSTEAL, 0x08, 8);   // the left drains 8 from the right
    gBattleHitArrayPc[1] = Hit(0, 0x00, 30);                        // the right strikes 30
    // The HP list is also in left and right pairs, starting with the HP before the first hit. The
    // drain takes the right from 12 to 4 and would take the left from 6 to 14, but its maximum is
    // 10. The strike of 30 then takes that 10 to 0. The maximums are those the loop above left
    // behind.
    gEkrGaugeHp[0] = 6;
    gEkrDistanceType = 0;
    ParseBattleHitToBanimCmd();
    EXPECT_EQ(gEfxHpLut[3], 4) << "right after the drain";
    EXPECT_EQ(gEfxHpLut[2], 10) << "left healed to its maximum, not 14";
    EXPECT_EQ(gEfxHpLut[4], 0) << "left after 30";
    EXPECT_EQ(gEkrInitialHitSide, 0);
    // Promotion and dance.
    gEkrDistanceType = 4;
    // The hits are still in the array, yet distance type 4 gives both sides 4 in the first round.
    ParseBattleHitToBanimCmd();
    EXPECT_EQ(gAnimRoundData[0], 4);
    EXPECT_EQ(gAnimRoundData[1], 4);
    // Back to close range first, so that the next result comes from the refresh flag: 6 for the
    // target on the left, 0 for the actor on the right.
    gEkrDistanceType = 0;
    gBattleStats.config = BATTLE_CONFIG_REFRESH;
    ParseBattleHitToBanimCmd();
    EXPECT_EQ(gAnimRoundData[0], 6);
    EXPECT_EQ(gAnimRoundData[1], 0);
}

// A list of ten hits without its end: ten rounds, the HP list and its place untouched past them.
TEST_F(EkrSetupTest, TenHitsWithoutTheEndStayInTheirLists) {
    gpEkrBattleUnitLeft = &gBattleTarget;
    gpEkrBattleUnitRight = &gBattleActor;
    gBanimPositionIsEnemy[0] = 1;
    gEkrDistanceType = 0;
    gBattleStats.config = 0;
    gEkrGaugeHp[0] = gEkrGaugeHp[1] = 40;
    for (BattleHit& h : gBattleHitArrayPc) h = Hit(0, 0x08, 1);
    ParseBattleHitToBanimCmd();
    EXPECT_EQ(gEfxHpLutOff[0], 0);
    EXPECT_EQ(gEfxHpLutOff[1], 0);
    EXPECT_EQ(gAnimRoundData[18], 0);
    EXPECT_EQ(gAnimRoundData[19], 6);
    // The pair at index 0 is the starting HP, so the tenth change is pair 10 and the right's half
    // of it is 2 * 10 + 1 = 21. Ten hits of 1 leave 40 - 10 = 30.
    EXPECT_EQ(gEfxHpLut[21], 30) << "the right side's tenth change";
}

// The javelin rows by class, the platform and background rows by tileset.
TEST(EkrLookups, JavelinRowsAndTilesetRows) {
    // No javelin in the test campaign: the row of a javelin's entry is what the class picks.
    EXPECT_EQ(GetBanimTerrainGround(1, 0), 0);
    EXPECT_EQ(GetBanimTerrainGround(12, 0), 1);
    EXPECT_EQ(GetBanimTerrainGround(13, 25), 2) << "a tileset above 20: the default row";
    EXPECT_EQ(GetBanimTerrainGround(66, 0), -1);
    EXPECT_EQ(GetBanimTerrainGround(200, 0), GetBanimTerrainGround(0, 0)) << "past the rows: the default row's first";
    EXPECT_EQ(GetBanimBackgroundIndex(1, 0), 0);
    EXPECT_EQ(GetSpellAnimId(1, 0x38), 3 == 3 ? 3 : 0) << "class 1 keeps the javelin row";
    EXPECT_EQ(GetSpellAnimId(8, 0x38), 13);
    EXPECT_EQ(GetSpellAnimId(78, 0x38), 5);
    EXPECT_EQ(GetSpellAnimId(20, 0x38), 3);
    EXPECT_EQ(GetSpellAnimId(1, 0x2D), 2) << "the Iron Bow: the arrow's row";
    s16 index = -1;
    // This global is set by hand because the test has no fixture and the tests above leave their
    // own value in it.
    gEkrInitialHitSide = 0;
    UnsetMapStaffAnim(&index, 1, 0x54);
    EXPECT_EQ(index, 0);
}

// The scene's set-up leaves the game's random numbers as they were.
TEST_F(EkrSetupTest, SetUpLeavesTheRandomNumbers) {
    // Both are real arrays, so sizeof in the comparison covers all three values and not the size
    // of a pointer.
    u16 before[3], after[3];
    StoreRNState(before);
    PrepareBattleGraphicsMaybe();
    StoreRNState(after);
    EXPECT_EQ(memcmp(before, after, sizeof before), 0);
}

}  // namespace
