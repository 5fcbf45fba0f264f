// Experience and level-ups: who gains, round and kill experience by mode, level caps, stat
// rolls, weapon experience and its caps, staff experience, the write-back of a fight into
// the units, and promotion.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "tests/game/bmap/battle_fixture.h"

namespace battletest {
namespace {

// The helpers fill the global battle copies by hand instead of running a fight, so each test
// decides for itself who was hit, who died and which weapon was used. Both start from
// InitBattleUnit, so changes made to a copy earlier are lost, and changes to a unit must be made
// before the helper is called.
class ExpTest : public BattleTablesTest {
protected:
    // The two copies of a fight between blue `actor` and red `target`, the foe killed or not.
    void Fight(Unit* actor, Unit* target, bool killed, bool dealtDamage = true) {
        InitBattleUnit(&gBattleActor, actor);
        InitBattleUnit(&gBattleTarget, target);
        gBattleActor.nonZeroDamage = dealtDamage;
        // The foe dies in the copy alone. The unit keeps its HP, so the same pair can fight again.
        if (killed) gBattleTarget.unit.curHP = 0;
    }
    // The actor copy holding `item` after `strikes` strikes.
    void Armed(Unit* unit, int item, int strikes) {
        InitBattleUnit(&gBattleActor, unit);
        // Both fields get a fresh item, whether or not the unit holds it. Type and attributes are
        // filled below by hand because no weapon is chosen through SetBattleUnitWeapon.
        gBattleActor.weapon = gBattleActor.weaponBefore = (u16)MakeNewItem(item);
        gBattleActor.weaponType = (u8)GetItemType(item);
        gBattleActor.weaponAttributes = GetItemAttributes(item);
        // Without this flag no weapon experience is given outside the arena, so tests that want it
        // off must clear it after this call.
        gBattleActor.canCounter = 1;
        // The number of strikes multiplies the weapon's experience: at rank 1, two strikes worth 1
        // each lead to 3.
        gBattleActor.wexpMultiplier = (s8)strikes;
    }
};

// ---- Level-ups ----

TEST_F(ExpTest, LevelUpAtTheCapLeavesExp255AndCountsOnlyWhatWasUsed) {
    // At level 19, 90 + 30 makes 120: 100 pays for level 20 and the 20 left over are taken back,
    // so the gain shown is 10 and exp becomes 255, the mark for a unit that gains no more. At
    // level 5 the same sum just leaves 20. 69 + 30 = 99 is one short of a level.
    struct {
        int level, exp, gain;
        u32 attributes;
        int levelAfter, expAfter, gainAfter;
    } cases[] = {
        {19, 90, 30, 0, 20, 255, 10},
        {5, 90, 30, 0, 6, 20, 30},
        {5, 69, 30, 0, 5, 99, 30},
        {9, 99, 1, CA_MAXLEVEL10, 10, 255, 1},
        {9, 80, 40, CA_MAXLEVEL10, 10, 255, 20},
    };
    for (const auto& c : cases) {
        // The whole attribute field is written for each row, so a level-10 cap from one row does
        // not stay for the next. The table itself is put back by the fixture.
        Char(kLord).attributes = CA_LOCK_1 | c.attributes;
        Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 1, 1, c.level);
        lord->exp = (u8)c.exp;
        InitBattleUnit(&gBattleActor, lord);
        gBattleActor.expGain = (s8)c.gain;
        // CheckBattleUnitLevelUp expects exp with the gain already added and expGain holding the
        // same amount, as BattleApplyExpGains leaves them.
        gBattleActor.unit.exp += c.gain;
        CheckBattleUnitLevelUp(&gBattleActor);
        EXPECT_EQ(gBattleActor.unit.level, c.levelAfter) << c.level << "+" << c.exp;
        EXPECT_EQ(gBattleActor.unit.exp, c.expAfter) << c.level << "+" << c.exp;
        EXPECT_EQ(gBattleActor.expGain, c.gainAfter) << c.level << "+" << c.exp;
    }
}

TEST_F(ExpTest, OnlyBlueUnitsLevelUpExceptInTheLinkArena) {
    Unit* soldier = MakeUnit(0x81, kSoldier, 0, {kIronSword}, 1, 1, 5);
    // 100 exp is enough for a level, so the faction is all that holds the first call back.
    soldier->exp = 100;
    InitBattleUnit(&gBattleTarget, soldier);
    CheckBattleUnitLevelUp(&gBattleTarget);
    EXPECT_EQ(gBattleTarget.unit.level, 5);

    // The same copy can be used again because the refused call left its level and exp alone. This
    // time the 100 points are spent and exp ends at 0.
    gBmSt.gameStateBits = kBmStLinkArena;
    CheckBattleUnitLevelUp(&gBattleTarget);
    EXPECT_EQ(gBattleTarget.unit.level, 6);
    EXPECT_EQ(gBattleTarget.unit.exp, 0);
}

// The soldier's growths are 0, so whatever he gains comes from the boost. The random numbers start
// from the fixture's fixed seed, which makes the counts the same on each run.
TEST_F(ExpTest, GrowthsOfZeroGiveNothingAndTheBoostGivesFivePercent) {
    Unit* soldier = MakeUnit(0x01, kSoldier, 0, {kIronSword}, 1, 1, 5);
    for (bool boost : {false, true}) {
        soldier->state = boost ? (u32)US_GROWTH_BOOST : 0u;
        int gains[7] = {};
        constexpr int kLevelUps = 1000;
        for (int i = 0; i < kLevelUps; i++) {
            soldier->exp = 100;
            // Each round starts from the unit again. The level-up stays in the copy, so the unit
            // remains at level 5 and never nears the cap.
            InitBattleUnit(&gBattleActor, soldier);
            CheckBattleUnitLevelUp(&gBattleActor);
            // The seven gains are read as one run of bytes starting at changeHP. This relies on
            // the change fields lying side by side in BattleUnit, so moving one of them breaks the
            // count.
            const s8* g = &gBattleActor.changeHP;
            for (int s = 0; s < 7; s++) gains[s] += g[s];
        }
        for (int s = 0; s < 7; s++) {
            if (boost) {
                // Five percent of 1000 is 50. The limits of 30 and 70 leave room for chance but
                // would catch a boost of 0 or 10.
                EXPECT_GT(gains[s], kLevelUps * 3 / 100) << "stat " << s;
                EXPECT_LT(gains[s], kLevelUps * 7 / 100) << "stat " << s;
            } else {
                EXPECT_EQ(gains[s], 0) << "stat " << s;
            }
        }
    }
}

// A growth of 250 gives 2 points for certain and a third at 50 percent. A growth of 0 must give
// nothing however often it is rolled.
TEST_F(ExpTest, StatIncreaseGivesOnePointPerHundredAndRollsTheRest) {
    bool seen[4] = {};
    for (int i = 0; i < 200; i++) {
        EXPECT_EQ(GetStatIncrease(0), 0);
        EXPECT_EQ(GetStatIncrease(100), 1);
        int gain = GetStatIncrease(250);
        // This has to be an ASSERT: gain is the index into `seen` on the next line, and another
        // value could write outside the four entries.
        ASSERT_TRUE(gain == 2 || gain == 3) << gain;
        seen[gain] = true;
        int auto4 = GetAutoleveledStatIncrease(100, 4);  // 350..449 before the roll
        // 350 gives 3 with a 50 percent chance of 4, and 449 gives 4 with a 49 percent chance of
        // 5, hence the range 3 to 5.
        EXPECT_TRUE(auto4 >= 3 && auto4 <= 5) << auto4;
        EXPECT_EQ(GetAutoleveledStatIncrease(0, 10), 0);
    }
    // Both results must turn up in the 200 rounds; a fixed 2 or a fixed 3 would pass the check
    // inside the loop.
    EXPECT_TRUE(seen[2] && seen[3]);
}

// The caps are applied to the gains and not to the stats. With luck at 29 and a cap of 30, a gain
// of 3 is cut to 1, while skill has room and keeps its 1.
TEST_F(ExpTest, LevelUpGainsStopAtTheCaps) {
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 1, 1, 5);
    lord->maxHP = 60;
    lord->pow = 20;
    lord->lck = 29;
    InitBattleUnit(&gBattleActor, lord);
    // The gains are set after InitBattleUnit as if a level-up had rolled them.
    gBattleActor.changeHP = 2;
    gBattleActor.changePow = 1;
    gBattleActor.changeSkl = 1;
    gBattleActor.changeLck = 3;
    CheckBattleUnitStatCaps(lord, &gBattleActor);
    EXPECT_EQ(gBattleActor.changeHP, 0);
    EXPECT_EQ(gBattleActor.changePow, 0);
    EXPECT_EQ(gBattleActor.changeSkl, 1);
    EXPECT_EQ(gBattleActor.changeLck, 1);

    // Red units may reach 120 HP.
    Unit* soldier = MakeUnit(0x81, kSoldier, 0, {kIronSword});
    // The same 60 HP and the same gain of 2 that were cut to 0 for the blue lord.
    soldier->maxHP = 60;
    InitBattleUnit(&gBattleTarget, soldier);
    gBattleTarget.changeHP = 2;
    CheckBattleUnitStatCaps(soldier, &gBattleTarget);
    EXPECT_EQ(gBattleTarget.changeHP, 2);
}

// ---- Battle experience ----

TEST_F(ExpTest, KillBonusByModeClassAndPower) {
    // A unit's power is its level times the class's relative power, which is 3 here. Level 5
    // against level 1 is 15 against 3: in mode 1 the bonus is 3 - 15 / 2 + 20 = 16, elsewhere 3 -
    // 15 + 20 = 8. A thief adds 20 and a boss 40. A promoted foe adds 20 levels of its base class,
    // so a level 1 hero counts 4 + 60 = 64.
    struct {
        const char* what;
        int route;
        bool linkArena;
        int ownLevel, foeChar, foeClass, foeLevel;
        bool killed;
        int bonus;
    } cases[] = {
        {"a foe that lives", 1, false, 1, kSoldier, 0, 5, false, 0},
        {"a stronger foe in mode 1 goes through the hook", 1, false, 1, kSoldier, 0, 5, true, 12 + 20},
        {"an equal foe in mode 1", 1, false, 5, kSoldier, 0, 5, true, 15 - 15 / 2 + 20},
        {"a weaker foe in mode 1 halves only the killer's power", 1, false, 5, kSoldier, 0, 1, true, 3 - 15 / 2 + 20},
        {"a weaker foe in another mode gives the whole difference", 2, false, 5, kSoldier, 0, 1, true, 3 - 15 + 20},
        {"a stronger foe in another mode", 2, false, 1, kSoldier, 0, 5, true, 12 + 20},
        {"the link arena gives the whole difference", 1, true, 5, kSoldier, 0, 1, true, 3 - 15 + 20},
        {"never below 0", 2, false, 20, kSoldier, 0, 1, true, 0},
        {"a thief foe", 2, false, 1, kPick, 0, 1, true, 20 + 20},
        {"a boss foe", 2, false, 1, kWarden, 0, 1, true, 20 + 40},
        {"a promoted foe counts its base class", 2, false, 1, kSoldier, kHero, 1, true, 4 + 20 * 3 - 3 + 20},
    };
    for (const auto& c : cases) {
        // The mode and the link arena bit are written for each row, as the rows switch between
        // them.
        gPlaySt.route = (u8)c.route;
        gBmSt.gameStateBits = c.linkArena ? kBmStLinkArena : 0;
        Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 1, 1, c.ownLevel);
        Unit* foe = MakeUnit(0x81, c.foeChar, c.foeClass, {kIronSword}, 2, 1, c.foeLevel);
        Fight(lord, foe, c.killed);
        EXPECT_EQ(GetUnitKillExpBonus(&gBattleActor, &gBattleTarget), c.bonus) << c.what;
    }
}

// In mode 1 a killer of power 15 (level 5) gains more from a foe of power 15 than from one of
// power 18: the foe's power minus half the killer's below it, the plain difference above it.
TEST_F(ExpTest, KillBonusInModeOneDipsJustAboveTheKillersPower) {
    gPlaySt.route = 1;
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 1, 1, 5);
    // Foe powers are 9, 12, 15, 18 and 21. The first three lose 15 / 2 = 7 and give 9 - 7 + 20 =
    // 22, then 25 and 28. The last two lose the full 15 and give 18 - 15 + 20 = 23, then 26.
    const int expected[] = {22, 25, 28, 23, 26};  // foe levels 3 to 7
    for (int foeLevel = 3; foeLevel <= 7; foeLevel++) {
        Unit* foe = MakeUnit(0x81, kSoldier, 0, {kIronSword}, 2, 1, foeLevel);
        Fight(lord, foe, true);
        EXPECT_EQ(GetUnitKillExpBonus(&gBattleActor, &gBattleTarget), expected[foeLevel - 3]) << "foe level " << foeLevel;
    }
}

// Two things are needed together: a silencer strike in the hit list and the ability on the killer.
// Either one alone leaves the bonus at 15 - 3 + 20 = 32.
TEST_F(ExpTest, SilencerStrikeDoublesTheKillBonusOfASilencerUnit) {
    gPlaySt.route = 2;
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 1, 1, 1);
    Unit* foe = MakeUnit(0x81, kSoldier, 0, {kIronSword}, 2, 1, 5);
    Fight(lord, foe, true);
    // The strike is put at the fourth entry, so looking at just the first hit of the list would
    // miss it.
    gBattleHitArrayPc[3].attributes = BATTLE_HIT_ATTR_SILENCER;
    EXPECT_EQ(GetUnitKillExpBonus(&gBattleActor, &gBattleTarget), 32);
    // The copy points to the character's row, so the change takes effect without setting up the
    // fight again.
    Char(kLord).attributes |= CA_LETHALITY;
    EXPECT_EQ(GetUnitKillExpBonus(&gBattleActor, &gBattleTarget), 64);
    gBattleHitArrayPc[3].attributes = 0;
    EXPECT_EQ(GetUnitKillExpBonus(&gBattleActor, &gBattleTarget), 32);
}

// The foe's level plus 31 less the unit's own, divided by the class power of 3: 35 / 3 = 11 and 31
// / 3 = 10. For the level 20 hero 1 + 31 - 40 is negative, and the result is held at 0.
TEST_F(ExpTest, RoundExpIsFlooredAndNeverNegative) {
    struct {
        int ownClass, ownLevel, foeLevel, exp;
    } cases[] = {
        {0, 1, 5, (5 + 31 - 1) / 3},
        {0, 1, 1, 31 / 3},
        {kHero, 20, 1, 0},  // exp level 40 against 1
    };
    for (const auto& c : cases) {
        Unit* own = MakeUnit(0x01, kSoldier, c.ownClass, {kIronSword}, 1, 1, c.ownLevel);
        Unit* foe = MakeUnit(0x81, kSoldier, 0, {kIronSword}, 2, 1, c.foeLevel);
        Fight(own, foe, false);
        EXPECT_EQ(GetUnitRoundExp(&gBattleActor, &gBattleTarget), c.exp) << c.ownLevel << " " << c.foeLevel;
    }
}

TEST_F(ExpTest, ClassWithoutExpPowerGainsNoRoundExpButStillAtLeastOne) {
    // This is the lord's class; the rider is the foe so that his class row stays as it was. A
    // power of 0 has to be handled before it is used as a divisor.
    Class(kSwordfighter).classRelativePower = 0;
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 1, 1, 1);
    Unit* foe = MakeUnit(0x81, kRiderChar, 0, {kIronLance}, 2, 1, 5);
    Fight(lord, foe, false);
    EXPECT_EQ(GetUnitRoundExp(&gBattleActor, &gBattleTarget), 0);
    // The least gain of 1 is applied in GetBattleUnitExpGain, not in the round figure it starts
    // from.
    EXPECT_EQ(GetBattleUnitExpGain(&gBattleActor, &gBattleTarget), 1);
}

// Round experience of 11 and a kill bonus of 32 add up to 43. Against the level 12 warden it would
// be 42 / 3 + (36 - 3 + 20 + 40) = 14 + 93 = 107, which is held to 100. The least gain of 1 does
// not apply to a dead unit or to a foe that gives no experience.
TEST_F(ExpTest, BattleExpGainByOutcome) {
    struct {
        const char* what;
        int ownClass, ownLevel, foeChar, foeLevel;
        bool killed, dealtDamage, ownDead, foeNoExp;
        int exp;
    } cases[] = {
        {"no damage dealt", 0, 1, kSoldier, 5, false, false, false, false, 1},
        {"damage, the foe lives", 0, 1, kSoldier, 5, false, true, false, false, 11},
        {"a kill", 0, 1, kSoldier, 5, true, true, false, false, 11 + 32},
        {"at most 100", 0, 1, kWarden, 12, true, true, false, false, 100},
        {"round exp 0 still gives 1", kHero, 20, kSoldier, 1, false, true, false, false, 1},
        {"a dead unit gains nothing", 0, 1, kSoldier, 5, false, true, true, false, 0},
        {"a foe that gives no experience", 0, 1, kSoldier, 5, true, true, false, true, 0},
    };
    for (const auto& c : cases) {
        // This flag on the foe's character stops the whole gain, the kill bonus included. It is
        // written for each row, so the last one does not depend on those before it.
        Char(kSoldier).attributes = c.foeNoExp ? (u32)CA_NEGATE_LETHALITY : 0u;
        Unit* own = MakeUnit(0x01, kLord, c.ownClass, {kIronSword}, 1, 1, c.ownLevel);
        Unit* foe = MakeUnit(0x81, c.foeChar, 0, {kIronSword}, 2, 1, c.foeLevel);
        Fight(own, foe, c.killed, c.dealtDamage);
        // This comes after Fight, which would fill the HP again from the unit.
        if (c.ownDead) gBattleActor.unit.curHP = 0;
        EXPECT_EQ(GetBattleUnitExpGain(&gBattleActor, &gBattleTarget), c.exp) << c.what;
        // The red side never gains.
        EXPECT_EQ(GetBattleUnitExpGain(&gBattleTarget, &gBattleActor), 0) << c.what;
    }
}

// The first fight is the control: 43 points for a kill at level 1 against level 5. The two that
// follow are the same kind of kill and must give 0.
TEST_F(ExpTest, ApplyExpGainsOnlyBetweenFactionsOutsideTheExtraMap) {
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 1, 1, 1);
    Unit* foe = MakeUnit(0x81, kSoldier, 0, {kIronSword}, 2, 1, 5);
    Fight(lord, foe, true);
    BattleApplyExpGains();
    EXPECT_EQ(gBattleActor.expGain, 43);
    // The gain is both recorded and added to the copy's exp. Writing it to the unit is left to the
    // later write-back.
    EXPECT_EQ(gBattleActor.unit.exp, 43);
    EXPECT_EQ(gBattleTarget.expGain, 0);

    gPlaySt.chapterStateBits = 0x80;
    // The fight is set up again so that the 43 points in the copy are gone before the next call.
    Fight(lord, foe, true);
    BattleApplyExpGains();
    EXPECT_EQ(gBattleActor.expGain, 0);
    // Cleared so that the last case gets its 0 from the shared faction and not from the map.
    gPlaySt.chapterStateBits = 0;

    Unit* rider = MakeUnit(0x02, kRiderChar, 0, {kIronLance}, 2, 1, 5);
    Fight(lord, rider, true);
    BattleApplyExpGains();
    EXPECT_EQ(gBattleActor.expGain, 0);
}

// ---- Weapon experience ----

TEST_F(ExpTest, WeaponExpCapsAndTheSingleSRank) {
    // The cap is 181 for an unpromoted unit, 71 for one limited to level 10 and 251 for a promoted
    // one. 251 is the S rank: with swords already there, lances at 249 + 3 stop at 250, one point
    // short of it.
    struct {
        const char* what;
        int classId;
        u32 charAttributes;
        int item, rankBefore, otherSword, strikes, expected;
    } cases[] = {
        {"two strikes", 0, 0, kIronSword, 1, -1, 2, 3},
        {"unpromoted cap", 0, 0, kIronSword, 180, -1, 2, 181},
        {"level-10 cap", 0, CA_MAXLEVEL10, kIronSword, 70, -1, 2, 71},
        {"promoted cap", kHero, 0, kIronSword, 250, -1, 2, 251},
        {"an S in swords stops lances at 250", kHero, 0, kIronLance, 249, 251, 3, 250},
        {"no S elsewhere: the promoted cap", kHero, 0, kIronLance, 249, 100, 3, 251},
    };
    for (const auto& c : cases) {
        Char(kSoldier).attributes = c.charAttributes;
        Unit* unit = MakeUnit(0x01, kSoldier, c.classId, {c.item});
        // The ranks are set on the unit before Armed copies it. An otherSword of -1 keeps the
        // sword rank, and the rows that give one use a lance, so it does not overwrite the rank
        // set here.
        unit->ranks[GetItemType(c.item)] = (u8)c.rankBefore;
        if (c.otherSword >= 0) unit->ranks[ITYPE_SWORD] = (u8)c.otherSword;
        Armed(unit, c.item, c.strikes);
        EXPECT_EQ(GetBattleUnitUpdatedWeaponExp(&gBattleActor), c.expected) << c.what;
    }
}

// A result of -1 means that nothing is to be written. Each case changes one condition from the
// state in which a strike would count.
TEST_F(ExpTest, WeaponExpIsUnchangedWhenNothingCounts) {
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword, kLightblade, kVulnerary});
    Unit* soldier = MakeUnit(0x81, kSoldier, 0, {kIronSword});
    auto expect = [&](const char* what, Unit* unit, int item, void (*tweak)(BattleUnit*), int expected) {
        // The change to the copy must follow Armed, which resets HP from the unit and sets
        // canCounter.
        Armed(unit, item, 1);
        if (tweak) tweak(&gBattleActor);
        EXPECT_EQ(GetBattleUnitUpdatedWeaponExp(&gBattleActor), expected) << what;
    };
    expect("a red unit", soldier, kIronSword, nullptr, -1);
    expect("a unit at 0 HP", lord, kIronSword, [](BattleUnit* bu) { bu->unit.curHP = 0; }, -1);
    expect("no counter", lord, kIronSword, [](BattleUnit* bu) { bu->canCounter = 0; }, -1);
    expect("a magic sword", lord, kLightblade, nullptr, -1);
    expect("not a weapon", lord, kVulnerary, nullptr, -1);
    // In the arena the missing counter does not matter, and one strike takes the rank from 1 to 2.
    gBattleStats.config = BATTLE_CONFIG_ARENA | BATTLE_CONFIG_REAL;
    expect("no counter in the arena", lord, kIronSword, [](BattleUnit* bu) { bu->canCounter = 0; }, 2);
    // The arena flag and, below, the link arena bit are cleared again so that each following case
    // has one reason for its -1.
    gBattleStats.config = 0;
    gBmSt.gameStateBits = kBmStLinkArena;
    expect("the link arena", lord, kIronSword, nullptr, -1);
    gBmSt.gameStateBits = 0;
    gPlaySt.chapterStateBits = 0x80;
    expect("the extra map", lord, kIronSword, nullptr, -1);
}

// One strike takes 70 to 71, where a new letter begins, while 40 to 41 stays within the same one.
TEST_F(ExpTest, WeaponLevelGainedWhenTheRankLetterChanges) {
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword});
    lord->ranks[ITYPE_SWORD] = 70;
    Armed(lord, kIronSword, 1);
    EXPECT_TRUE(HasBattleUnitGainedWeaponLevel(&gBattleActor));
    lord->ranks[ITYPE_SWORD] = 40;
    Armed(lord, kIronSword, 1);
    EXPECT_FALSE(HasBattleUnitGainedWeaponLevel(&gBattleActor));
    Armed(lord, kIronSword, 1);
    // The updated experience is -1 here, and that must not be taken for a change of letter.
    gBattleActor.canCounter = 0;
    EXPECT_FALSE(HasBattleUnitGainedWeaponLevel(&gBattleActor));
}

// ---- Staves ----

TEST_F(ExpTest, StaffExpFromTheStaffsCost) {
    // The staff's price gives 20 / 20 = 1 on top of a fixed 10. A miss leaves 1 point, and a
    // promoted user gets half, 11 / 2 = 5.
    Unit* lord = MakeUnit(0x01, kLord, 0, {kHeal});
    Armed(lord, kHeal, 0);
    EXPECT_EQ(GetBattleUnitStaffExp(&gBattleActor), 20 / 20 + 10);
    gBattleHitArrayPc[0].attributes = BATTLE_HIT_ATTR_MISS;
    EXPECT_EQ(GetBattleUnitStaffExp(&gBattleActor), 1);
    // Cleared because the miss is read from the shared hit list and would also reduce the hero's
    // figure below.
    gBattleHitArrayPc[0].attributes = 0;

    Unit* hero = MakeUnit(0x02, kSoldier, kHero, {kHeal});
    Armed(hero, kHeal, 0);
    EXPECT_EQ(GetBattleUnitStaffExp(&gBattleActor), 11 / 2);

    Unit* red = MakeUnit(0x81, kSoldier, 0, {kHeal});
    Armed(red, kHeal, 0);
    EXPECT_EQ(GetBattleUnitStaffExp(&gBattleActor), 0);
}

// A process that waits one frame and ends. It is there just to be the parent that
// BattleApplyItemEffect asks for.
const ProcCmd kParentScript[] = {PROC_YIELD, PROC_END};

TEST_F(ExpTest, ItemEffectEndsTheListGivesStaffExpAndSpendsAUse) {
    // The process system must be set up before a process can be started on it.
    Proc_Init();
    Proc* parent = Proc_Start(kParentScript, PROC_TREE(3));
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword, kHeal});
    Unit* rider = MakeUnit(0x02, kRiderChar, 0, {kIronLance});
    // BattleApplyItemEffect works on the two copies, so both sides have to be set up first.
    BattleInitItemEffect(lord, 1);
    BattleInitItemEffectTarget(rider);

    BattleApplyItemEffect(parent);
    // The effect takes up entry 0 and the end mark goes into entry 1. A mark on entry 0 would end
    // the list before the effect itself.
    EXPECT_EQ(gBattleHitIterator, &gBattleHitArrayPc[1]);
    EXPECT_TRUE(gBattleHitArrayPc[1].info & BATTLE_HIT_INFO_END);
    EXPECT_FALSE(gBattleHitArrayPc[0].info & BATTLE_HIT_INFO_END);
    EXPECT_EQ(gBattleActor.expGain, 11);
    EXPECT_EQ(gBattleActor.unit.exp, 11);
    EXPECT_EQ(gBattleActor.wexpMultiplier, 1);
    EXPECT_EQ(GetItemUses(gBattleActor.weapon), 29);
    // The used staff is also put back into the copy's item list, in the slot it came from.
    EXPECT_EQ(gBattleActor.unit.items[1], gBattleActor.weapon);
    EXPECT_EQ(gBattleActor.weaponBroke, 0);

    // The last use of a staff breaks it.
    lord->items[1] = (u16)(kHeal | 1 << 8);
    // An item word holds the id in the low byte and the uses in the next, so the staff now has one
    // use left. Starting the effect again also takes exp back from the unit, which is still 0;
    // that is why the write-back below gives 11 and not 22.
    BattleInitItemEffect(lord, 1);
    BattleApplyItemEffect(parent);
    EXPECT_EQ(gBattleActor.weapon, 0);
    EXPECT_EQ(gBattleActor.unit.items[1], 0);
    EXPECT_EQ(gBattleActor.weaponBroke, 1);
    // Nothing reaches the unit until the write-back.
    EXPECT_EQ(lord->exp, 0);
    // This writes the actor's side alone, including the emptied slot.
    UpdateActorFromBattle();
    EXPECT_EQ(lord->exp, 11);
    EXPECT_EQ(lord->items[1], 0);
}

// ---- Write-back ----

TEST_F(ExpTest, WriteBackStoresWeaponHpGainsStatusRanksAndItems) {
    // The copies are filled as a finished fight would leave them, then written back in one go. The
    // values are chosen so that each field differs from the unit's own.
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword, kVulnerary}, 2, 3);
    Unit* foe = MakeUnit(0x81, kSoldier, 0, {kIronSword, kVulnerary}, 3, 3);
    lord->pow = 19;
    gBattleStats.config = BATTLE_CONFIG_REAL;
    gBattleStats.range = 1;
    InitBattleUnit(&gBattleActor, lord);
    InitBattleUnit(&gBattleTarget, foe);
    // This notes which slot the sword came from. The write-back needs it to put the used weapon,
    // or the empty slot, in the right place.
    SetBattleUnitWeapon(&gBattleActor, -1);
    SetBattleUnitWeapon(&gBattleTarget, -1);

    // The lord strikes twice; the foe's sword breaks, and it is poisoned and nearly dies.
    gBattleActor.weapon = (u16)(kIronSword | 44 << 8);
    // Two strikes, which add 2 to the sword rank of 1.
    gBattleActor.wexpMultiplier = 2;
    gBattleActor.unit.curHP = 7;
    gBattleActor.unit.exp = 30;
    gBattleActor.expGain = 30;
    gBattleActor.changeHP = 1;
    gBattleActor.changePow = 2;
    // A weapon of 0 means it broke, so its slot in the unit is to be emptied.
    gBattleTarget.weapon = 0;
    gBattleTarget.unit.curHP = 1;
    gBattleTarget.statusOut = UNIT_STATUS_POISON;

    // Writes both sides. Gains are added to the unit's stats here and cut at the caps once more.
    BattleApplyGameStateUpdates();
    EXPECT_EQ(lord->curHP, 7);
    EXPECT_EQ(lord->exp, 30);
    EXPECT_EQ(lord->maxHP, 18 + 1);
    EXPECT_EQ(lord->pow, 20);  // 19 + 2 stops at the class's 20
    EXPECT_EQ(lord->ranks[ITYPE_SWORD], 1 + 2);
    EXPECT_EQ(lord->items[0], kIronSword | 44 << 8);
    EXPECT_EQ(lord->items[1], MakeNewItem(kVulnerary));
    EXPECT_EQ(foe->curHP, 1);
    EXPECT_EQ(foe->statusIndex, UNIT_STATUS_POISON);
    EXPECT_EQ(foe->items[0], MakeNewItem(kVulnerary));  // the broken sword is gone
    // The item list is kept without gaps: the vulnerary moved up to slot 0.
    EXPECT_EQ(foe->items[1], 0);
    EXPECT_EQ(foe->ranks[ITYPE_SWORD], 1);  // red units gain no rank

    // Between arena matches only HP and rank experience are written.
    gBattleActor.unit.curHP = 3;
    gBattleActor.wexpMultiplier = 1;
    gBattleActor.weapon = (u16)MakeNewItem(kIronSword);
    gBattleActor.canCounter = 1;
    gBattleActor.unit.exp = 90;
    // The exp of 90 set above is bait: the unit must keep its 30.
    UpdateUnitDuringBattle(lord, &gBattleActor);
    EXPECT_EQ(lord->curHP, 3);
    // The rank goes down from 3 to 2 because it is worked out from the copy, which still holds the
    // rank of 1 from the start of the fight, plus one strike.
    EXPECT_EQ(lord->ranks[ITYPE_SWORD], 2);
    EXPECT_EQ(lord->exp, 30);
}

// ---- Promotion ----

TEST_F(ExpTest, PromotionAddsTheBonusesWithinTheNewCapsAndRebasesRanks) {
    // Level 15 and exp 50 are there to be reset, power 24 to run into the hero's cap, and the
    // reduced HP to show that promotion does not heal fully.
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 1, 1, 15);
    lord->exp = 50;
    lord->pow = 24;
    lord->curHP = 10;
    lord->ranks[ITYPE_SWORD] = 1;
    BattleUnit before;
    // A copy of the unit before promotion, needed further down to work out the gains. It has to be
    // taken now, since ApplyUnitPromotion writes the unit directly.
    InitBattleUnitWithoutBonuses(&before, lord);

    ApplyUnitPromotion(lord, kHero);
    EXPECT_EQ(lord->pClassData, GetClassData(kHero));
    EXPECT_EQ(lord->maxHP, 18 + 4);
    EXPECT_EQ(lord->pow, 25);  // 24 + 2 stops at the hero's 25
    EXPECT_EQ(lord->skl, 9 + 2);
    EXPECT_EQ(lord->spd, 9 + 2);
    EXPECT_EQ(lord->def, 4 + 2);
    EXPECT_EQ(lord->res, 2 + 1);
    EXPECT_EQ(lord->lck, 5);
    // The old class's base rank is taken off and the new one's added: 1 - 1 + 71. Axes, new to the
    // lord, start at the hero's base of 31.
    EXPECT_EQ(lord->ranks[ITYPE_SWORD], 1 - 1 + 71);
    EXPECT_EQ(lord->ranks[ITYPE_AXE], 31);
    EXPECT_EQ(lord->level, 1);
    EXPECT_EQ(lord->exp, 0);
    // Current HP rises by the same 4 points as the maximum, from 10 to 14.
    EXPECT_EQ(lord->curHP, 10 + 4);

    // The gains shown for the promotion.
    InitBattleUnitWithoutBonuses(&gBattleActor, lord);
    // The gains are the difference between the two records, so power shows 1 and not the class
    // bonus of 2 that the cap cut short.
    GenerateBattleUnitStatGainsComparatively(&gBattleActor, &before.unit);
    EXPECT_EQ(gBattleActor.changeHP, 4);
    EXPECT_EQ(gBattleActor.changePow, 1);
    EXPECT_EQ(gBattleActor.changeRes, 1);
    EXPECT_EQ(gBattleActor.changeCon, 9 - 6);

    // Full HP stays full; ranks stop at S.
    Unit* pick = MakeUnit(0x02, kLord, 0, {kIronSword});
    // 200 - 1 + 71 would be 270, more than a byte can hold, so the rank has to be capped before it
    // is stored.
    pick->ranks[ITYPE_SWORD] = 200;
    // The target class comes from the promotion byte of the unit's own class, here the hero.
    ApplyUnitDefaultPromotion(pick);
    EXPECT_EQ(pick->pClassData, GetClassData(kHero));
    EXPECT_EQ(pick->curHP, 22);
    EXPECT_EQ(pick->ranks[ITYPE_SWORD], kWeaponExpS);
}

// A class with no record to promote into (a promotion byte of 0, an id past the table)
// changes nothing.
TEST_F(ExpTest, PromotionIntoAClassWithoutARecordIsRefused) {
    // Id 0 is tested through the class's own promotion byte, and 0xFF is passed directly, so both
    // ways into a promotion are covered.
    Class(kSwordfighter).promotion = 0;
    for (int classId : {0, 0xFF}) {
        Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 1, 1, 12);
        // Exp and rank get values that a promotion would change, so that one carried out in part
        // would show up.
        lord->exp = 40;
        lord->ranks[ITYPE_SWORD] = 31;
        Unit before = *lord;
        if (classId == 0)
            ApplyUnitDefaultPromotion(lord);
        else
            ApplyUnitPromotion(lord, classId);
        // The whole record is compared, so a reset level or a rebased rank fails the test just as
        // a changed class does.
        EXPECT_EQ(std::memcmp(lord, &before, sizeof(Unit)), 0) << "class 0x" << std::hex << classId;
    }
}

}  // namespace
}  // namespace battletest
