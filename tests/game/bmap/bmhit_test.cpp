// Battle rounds and strikes: order, follow-ups, brave rounds, the class skills, crits and
// silencers, weapon effects, weapon use and scripted hit lists.
#include "game/bmap/bmhit.h"

#include <vector>

#include "game/bmap/action.h"
#include "tests/game/bmap/combat_fixture.h"

namespace combattest {
namespace {

// The part of a BattleHit that the tests compare, with the HP change widened to int. It lets a
// whole fight be written as a short list.
struct Strike {
    u32 attributes;
    u32 info;
    int damage;
    bool operator==(const Strike&) const = default;
};

// Lets a failed comparison print readable records. The flags are in hex, and std::dec switches the
// stream back before the damage.
std::ostream& operator<<(std::ostream& os, const Strike& s) {
    return os << "{attr 0x" << std::hex << s.attributes << ", info 0x" << s.info << std::dec << ", dmg " << s.damage
              << "}";
}

// The list up to and including the end record.
std::vector<Strike> Hits() {
    std::vector<Strike> out;
    // The bound keeps a list that lacks its end flag from being read past the array.
    for (int i = 0; i < kBattleHitMax; i++) {
        const BattleHit& h = gBattleHitArrayPc[i];
        out.push_back({h.attributes, h.info, h.hpChange});
        if (h.info & BATTLE_HIT_INFO_END) break;
    }
    return out;
}

// Sets the battle figures directly instead of computing them from stats, so each expected damage
// follows from the numbers in the test alone.
class BattleRoundsTest : public CombatTest {
protected:
    // Two copies with fixed figures: the weapon, attack, defence, speed, hit and crit.
    struct Side {
        // With these defaults a strike always hits, never crits and deals 10 - 5 = 5. Equal speeds
        // give one strike each and no follow-up.
        int weapon = kIronSword;
        int attack = 10, defense = 5, speed = 5, hit = 100, crit = 0, silencer = 0, hp = 30, level = 1, lck = 0;
        int classId = kSwordfighter;
        int index = 1;
    };
    // The config chooses between a forecast, where rolls have fixed outcomes, and a real fight
    // that draws random numbers. The actor is blue unit 1 and the target red unit 0x81.
    void Prepare(const Side& a, const Side& t, u16 config) {
        gBattleStats.config = config;
        gBattleStats.range = 1;
        Fill(&gBattleActor, a, 1);
        Fill(&gBattleTarget, t, 0x81);
    }
    void Fill(BattleUnit* bu, const Side& s, int index) {
        // The two units stand on neighbouring squares, (1, 1) and (2, 1), which agrees with the
        // range of 1 set in Prepare.
        Unit* unit = MakeUnit(index, kLord, s.classId, {s.weapon}, index == 1 ? 1 : 2, 1, s.level);
        // HP and luck go on the unit before InitBattleUnit, so the battle unit starts from them.
        unit->maxHP = unit->curHP = (s8)s.hp;
        unit->lck = (s8)s.lck;
        InitBattleUnit(bu, unit);
        // Everything from here on is written after InitBattleUnit, so that the fixed figures
        // replace whatever it set up. A test that wants another weapon or HP must likewise change
        // the battle unit after Prepare.
        bu->weapon = bu->weaponBefore = unit->items[0];
        bu->weaponAttributes = GetItemAttributes(bu->weapon);
        bu->battleAttack = s.attack;
        bu->battleDefense = s.defense;
        bu->battleSpeed = s.speed;
        bu->battleEffectiveHitRate = s.hit;
        bu->battleEffectiveCritRate = s.crit;
        bu->battleSilencerRate = s.silencer;
    }
};

// Short names keep the expected lists on one line: {FU | BR, R, 5} would be a follow-up by the
// target, the first of a brave pair, for 5 damage.
constexpr u32 B = BATTLE_HIT_INFO_BEGIN, F = BATTLE_HIT_INFO_FINISHES, K = BATTLE_HIT_INFO_KILLS_TARGET,
              R = BATTLE_HIT_INFO_RETALIATION, E = BATTLE_HIT_INFO_END;
constexpr u32 FU = BATTLE_HIT_ATTR_FOLLOWUP, RT = BATTLE_HIT_ATTR_RETALIATE, BR = BATTLE_HIT_ATTR_BRAVE;

struct OrderCase {
    const char* name;
    int actorSpeed, targetSpeed;
    bool actorBrave, targetBrave;
    int targetHp;
    // Includes the closing record, so a fight of two strikes is listed as three entries.
    std::vector<Strike> hits;
};

TEST_F(BattleRoundsTest, OrderFollowUpsAndBraveRounds) {
    // A follow-up needs a lead of 4 in speed: 10 against 7 gives none, 11 against 7 does. In a
    // brave pair only the first strike carries the brave flag. In the last case the target leads
    // by 240, yet its speed of 251 rules the follow-up out.
    const OrderCase cases[] = {
        {"speeds 10 and 7: no follow-up", 10, 7, false, false, 30, {{0, B, 5}, {RT, R, 5}, {0, E, 0}}},
        {"speeds 11 and 7: the actor again", 11, 7, false, false, 30,
         {{0, B, 5}, {RT, R, 5}, {FU, 0, 5}, {0, E, 0}}},
        {"speeds 7 and 11: the target again", 7, 11, false, false, 30,
         {{0, B, 5}, {RT, R, 5}, {FU, R, 5}, {0, E, 0}}},
        {"brave on both sides with a follow-up", 11, 7, true, true, 60,
         {{BR, B, 5}, {0, 0, 5}, {RT | BR, R, 5}, {RT, R, 5}, {FU | BR, 0, 5}, {FU, 0, 5}, {0, E, 0}}},
        {"a kill in round 1 ends the list", 11, 7, false, false, 5, {{0, B | F | K, 5}, {0, E, 0}}},
        {"a target above speed 250 never gives a follow-up", 11, 251, false, false, 30,
         {{0, B, 5}, {RT, R, 5}, {0, E, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Side a, t;
        a.speed = c.actorSpeed;
        t.speed = c.targetSpeed;
        a.weapon = c.actorBrave ? int(kBraveSword) : int(kIronSword);
        t.weapon = c.targetBrave ? int(kBraveSword) : int(kIronSword);
        t.hp = c.targetHp;
        // The forecast config makes every strike land, so the order is tested without any draw.
        Prepare(a, t, BATTLE_CONFIG_SIMULATE);
        BattleUnwind();
        EXPECT_EQ(Hits(), c.hits);
        EXPECT_EQ(gBattleHitIterator, &gBattleHitArrayPc[c.hits.size() - 1]) << "the iterator rests on the end record";
    }
}

// Both hit rates are 0 and the actor's crit is 100, yet each side deals a plain 5. The actor ends
// at 25 from the counterattack alone, which shows that the devil sword did not turn on its holder.
TEST_F(BattleRoundsTest, ForecastEveryStrikeHitsWithoutCritsOrBackfires) {
    Side a, t;
    a.weapon = kDevilSword;
    a.hit = 0;
    a.crit = 100;
    a.lck = 40;  // would always backfire in a real fight
    t.hit = 0;
    Prepare(a, t, BATTLE_CONFIG_SIMULATE);
    BattleUnwind();
    EXPECT_EQ(Hits(), (std::vector<Strike>{{0, B, 5}, {RT, R, 5}, {0, E, 0}}));
    EXPECT_EQ(gBattleActor.unit.curHP, 25);
}

// Real rolls with thresholds of 0 and 100 (or a level of 100) do not depend on the draw.
struct SkillCase {
    const char* name;
    int actorClass, targetClass, actorLevel, hit, crit, silencer, weapon;
    u32 attributes;
    int damage;
};

// Generates one strike per case instead of a whole fight, so the first record shows just the skill
// under test.
TEST_F(BattleRoundsTest, ClassSkillsCritsAndSilencers) {
    // Base damage is 5: a crit makes it 15, a silencer's 127 is cut to the target's 30 HP, and
    // pierce drops the defence of 5 to deal the full 10. Skills roll against the actor's level, so
    // 100 makes them certain and 0 rules them out.
    const SkillCase cases[] = {
        {"a miss", kSwordfighter, kSwordfighter, 1, 0, 0, 0, kIronSword, BATTLE_HIT_ATTR_MISS, 0},
        {"a plain hit", kSwordfighter, kSwordfighter, 1, 100, 0, 0, kIronSword, 0, 5},
        {"a crit triples", kSwordfighter, kSwordfighter, 1, 100, 100, 0, kIronSword, BATTLE_HIT_ATTR_CRIT, 15},
        {"a silencer deals 127 (cut to HP)", kSwordfighter, kSwordfighter, 1, 100, 100, 100, kIronSword,
         BATTLE_HIT_ATTR_SILENCER, 30},
        {"the skill-proof class is never silenced", kSwordfighter, kSkillProofClass, 1, 100, 100, 100, kIronSword,
         BATTLE_HIT_ATTR_CRIT, 15},
        {"sure shot hits at hit 0", kSureShotClass, kSwordfighter, 100, 0, 0, 0, kIronSword,
         BATTLE_HIT_ATTR_SURESHOT, 5},
        {"great shield blocks on the striker's level", kSwordfighter, kGreatShieldClass, 100, 100, 0, 0, kIronSword,
         BATTLE_HIT_ATTR_GREATSHIELD, 0},
        {"great shield does not fire at a low striker level", kSwordfighter, kGreatShieldClass, 0, 100, 0, 0,
         kIronSword, 0, 5},
        {"a poison weapon is never shielded", kSwordfighter, kGreatShieldClass, 100, 100, 0, 0, kPoisonSword,
         BATTLE_HIT_ATTR_POISON, 5},
        {"a silencer drops the great shield", kSwordfighter, kGreatShieldClass, 100, 100, 100, 100, kIronSword,
         BATTLE_HIT_ATTR_SILENCER, 30},
        {"pierce ignores defence", kPierceClass, kSwordfighter, 100, 100, 0, 0, kIronSword, BATTLE_HIT_ATTR_PIERCE,
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Side a, t;
        a.classId = c.actorClass;
        t.classId = c.targetClass;
        a.level = c.actorLevel;
        a.hit = c.hit;
        a.crit = c.crit;
        a.silencer = c.silencer;
        a.weapon = c.weapon;
        t.weapon = 0;
        Prepare(a, t, BATTLE_CONFIG_REAL);
        // The list is shared by all cases and must be emptied first, as the checks read the new
        // strike from record 0.
        ClearBattleHits();
        BattleGenerateHit(&gBattleActor, &gBattleTarget);
        EXPECT_EQ(gBattleHitArrayPc[0].attributes, c.attributes);
        EXPECT_EQ(gBattleHitArrayPc[0].hpChange, c.damage);
        // The recorded damage is already cut to the HP the target had left, so it can be
        // subtracted directly, even for a silencer.
        EXPECT_EQ(gBattleTarget.unit.curHP, 30 - c.damage);
    }
}

TEST_F(BattleRoundsTest, WeaponEffects) {
    struct Case {
        const char* name;
        int weapon, targetClass, actorHp, actorLck;
        u32 attributes;
        // A statusOut of -1 means that the strike inflicts no status.
        int actorHpAfter, targetHpAfter, statusOut;
    };
    // The drain case heals 27 + 5 but stops at 30. The devil case moves the 5 damage to the actor
    // and leaves the target at 30. The petrify case depends on the current phase, which the loop
    // does not set itself.
    const Case cases[] = {
        {"poison", kPoisonSword, kSwordfighter, 30, 0, BATTLE_HIT_ATTR_POISON, 30, 25, UNIT_STATUS_POISON},
        {"poison spares the skill-proof class", kPoisonSword, kSkillProofClass, 30, 0, 0, 30, 25, -1},
        {"drain heals the striker up to its max", kDrainSword, kSwordfighter, 27, 0, BATTLE_HIT_ATTR_HPSTEAL, 30,
         25, -1},
        {"halving", kHalveSword, kSwordfighter, 30, 0, BATTLE_HIT_ATTR_HPHALVE, 30, 25, -1},
        {"a devil weapon backfires at luck above 31", kDevilSword, kSwordfighter, 30, 40, BATTLE_HIT_ATTR_DEVIL, 25,
         30, -1},
        {"petrify: red in the blue phase", kStoneSword, kSwordfighter, 30, 0, BATTLE_HIT_ATTR_PETRIFY, 30, 25,
         UNIT_STATUS_PETRIFY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Side a, t;
        a.weapon = c.weapon;
        a.hp = 30;
        a.lck = c.actorLck;
        t.classId = c.targetClass;
        Prepare(a, t, BATTLE_CONFIG_REAL);
        // Lowered after Prepare, which sets current and maximum HP alike; the gap of 3 gives the
        // drain something to heal.
        gBattleActor.unit.curHP = (s8)c.actorHp;
        ClearBattleHits();
        BattleGenerateHit(&gBattleActor, &gBattleTarget);
        EXPECT_EQ(gBattleHitArrayPc[0].attributes, c.attributes);
        EXPECT_EQ(gBattleActor.unit.curHP, c.actorHpAfter);
        EXPECT_EQ(gBattleTarget.unit.curHP, c.targetHpAfter);
        EXPECT_EQ(gBattleTarget.statusOut, c.statusOut);
    }
}

// Petrification finishes the fight without a kill flag, so the target never strikes back. A red
// target hit in the red phase gets UNIT_STATUS_13, where the blue phase gives UNIT_STATUS_PETRIFY.
TEST_F(BattleRoundsTest, PetrifyEndsTheBattleAndNamesTheOwnPhaseState) {
    Side a, t;
    a.weapon = kStoneSword;
    Prepare(a, t, BATTLE_CONFIG_SIMULATE);
    // Has to be set before the unwind, because the strike picks the status from the phase's
    // faction.
    gPlaySt.faction = FACTION_RED;
    BattleUnwind();
    EXPECT_EQ(Hits(), (std::vector<Strike>{{BATTLE_HIT_ATTR_PETRIFY, B | F, 5}, {0, E, 0}}));
    EXPECT_EQ(gBattleTarget.statusOut, UNIT_STATUS_13);
}

// Separates striking from hitting: the actor's miss still counts in wexpMultiplier but costs no
// weapon use and leaves nonZeroDamage at 0. The target's hit changes all three.
TEST_F(BattleRoundsTest, WeaponUseAndStrikeCounts) {
    Side a, t;
    a.hit = 0;  // misses: a plain weapon is not worn by a miss
    t.hit = 100;
    Prepare(a, t, BATTLE_CONFIG_REAL);
    // Read before the fight, because the remaining uses are part of the weapon value that the
    // strikes change.
    int actorUses = GetItemUses(gBattleActor.weapon), targetUses = GetItemUses(gBattleTarget.weapon);
    BattleUnwind();
    EXPECT_EQ(GetItemUses(gBattleActor.weapon), actorUses);
    EXPECT_EQ(GetItemUses(gBattleTarget.weapon), targetUses - 1);
    EXPECT_EQ(gBattleActor.wexpMultiplier, 1);
    EXPECT_EQ(gBattleTarget.wexpMultiplier, 1);
    EXPECT_EQ(gBattleTarget.nonZeroDamage, 1);
    EXPECT_EQ(gBattleActor.nonZeroDamage, 0);
}

TEST_F(BattleRoundsTest, LastUseBreaksTheWeapon) {
    Side a, t;
    Prepare(a, t, BATTLE_CONFIG_REAL);
    // The high byte holds the uses and the low byte the item, so this is an iron sword with one
    // use left. The certain hit spends it, which empties the weapon and sets weaponBroke.
    gBattleActor.weapon = (u16)((1 << 8) | kIronSword);
    gBattleTarget.weapon = 0;
    BattleUnwind();
    EXPECT_EQ(gBattleActor.weapon, 0);
    EXPECT_EQ(gBattleActor.weaponBroke, 1);
}

// The first argument is the chance and the second the forecast's answer. Each call pairs a chance
// with the opposite answer, so the result shows which of the two was used.
TEST_F(BattleRoundsTest, RollsUseTheirFixedOutcomeInForecasts) {
    gBattleStats.config = BATTLE_CONFIG_SIMULATE;
    u16 before[3];
    // Comparing the generator's state before and after proves that a forecast leaves the random
    // sequence untouched.
    StoreRNState(before);
    EXPECT_EQ(BattleRoll1RN(100, 0), 0);
    EXPECT_EQ(BattleRoll2RN(0, 1), 1);
    u16 after[3];
    StoreRNState(after);
    EXPECT_EQ(std::vector<u16>(before, before + 3), std::vector<u16>(after, after + 3)) << "no draw in a forecast";
    gBattleStats.config = BATTLE_CONFIG_REAL;
    EXPECT_EQ(BattleRoll1RN(100, 0), 1);
    EXPECT_EQ(BattleRoll1RN(0, 1), 0);
}

// ---- Scripted lists ----

BattleHit Hit(u32 attributes, u32 info, int damage) {
    // Zero-initialised, so any field the helper does not set has a known value.
    BattleHit h{};
    h.attributes = attributes;
    h.info = info;
    h.hpChange = damage;
    return h;
}

TEST_F(BattleRoundsTest, ScriptedDamageBytes) {
    struct Case {
        const char* name;
        BattleHit hit;
        int attack, defense;
        int damage;
        bool dealt;
    };
    // Zero is a marker for computed damage, not for no damage: 10 - 5 gives 5, or 15 with a crit.
    // Against the higher defence, 5 - 10 is held at 0 before the crit can matter.
    const Case cases[] = {
        {"a byte is used as it stands", Hit(0, 0, 7), 10, 5, 7, true},
        {"a negative byte deals nothing", Hit(0, 0, -1), 10, 5, 0, false},
        {"0 means attack minus defence", Hit(0, 0, 0), 10, 5, 5, true},
        {"0 with a crit triples it", Hit(BATTLE_HIT_ATTR_CRIT, 0, 0), 10, 5, 15, true},
        {"0 with a crit against a higher defence deals 0", Hit(BATTLE_HIT_ATTR_CRIT, 0, 0), 5, 10, 0, false},
        {"a missed record deals nothing", Hit(BATTLE_HIT_ATTR_MISS, 0, 9), 10, 5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Side a, t;
        a.attack = c.attack;
        t.defense = c.defense;
        Prepare(a, t, BATTLE_CONFIG_REAL);
        // Must stay alive until the unwind has run, since the action data refers to the script
        // until then.
        BattleHit script[2] = {c.hit, Hit(0, E, 0)};
        SetScriptedBattle(script);
        BattleUnwindScripted();
        EXPECT_EQ(gBattleHitArrayPc[0].hpChange, c.damage);
        EXPECT_EQ(gBattleTarget.unit.curHP, 30 - c.damage);
        EXPECT_EQ(gBattleActor.nonZeroDamage != 0, c.dealt);
        EXPECT_EQ(gActionData.scriptedBattleHits, nullptr) << "the script is used up";
    }
}

TEST_F(BattleRoundsTest, ScriptedKillEndsOnTheNextRecord) {
    Side a, t;
    t.hp = 12;
    Prepare(a, t, BATTLE_CONFIG_REAL);
    // The target falls from 12 to 7, the actor loses 3, and the next 9 is cut to the 7 HP left and
    // kills. The fourth record becomes the end, and the fifth is never reached.
    BattleHit script[] = {Hit(0, B, 5), Hit(RT, R, 3), Hit(0, 0, 9), Hit(0, 0, 9), Hit(0, E, 0)};
    SetScriptedBattle(script);
    BattleUnwindScripted();
    EXPECT_EQ(Hits(), (std::vector<Strike>{{0, B, 5}, {RT, R, 3}, {0, F | K, 7}, {0, E, 9}}))
        << "the record after the last strike keeps its scripted byte and gets the end flag";
    EXPECT_EQ(gBattleActor.unit.curHP, 27);
}

TEST_F(BattleRoundsTest, ScriptedListWithoutEndIsCutAtTenRecords) {
    Side a, t;
    // 120 still fits the signed byte that holds HP and is far more than the strikes can take, so
    // only the length of the list can end this fight.
    a.hp = t.hp = 120;
    Prepare(a, t, BATTLE_CONFIG_REAL);
    // Twelve strikes and no end flag: the copy stops at the list's ten records.
    BattleHit script[12];
    for (auto& h : script) h = Hit(0, 0, 1);
    SetScriptedBattle(script);
    BattleUnwindScripted();
    // The tenth record is given up to the end flag, so nine strikes of 1 count and the target ends
    // at 111.
    EXPECT_EQ(HitCount(), kBattleHitMax - 1);
    EXPECT_TRUE(gBattleHitArrayPc[kBattleHitMax - 1].info & BATTLE_HIT_INFO_END);
    EXPECT_EQ(gBattleTarget.unit.curHP, 120 - 9);
    EXPECT_EQ(gBattleHitIterator, &gBattleHitArrayPc[kBattleHitMax - 1]);
}

// With no script set, the unwind still writes an end record, so code that reads the list up to its
// end flag finds one at once.
TEST_F(BattleRoundsTest, NoScriptGivesAnEndedEmptyList) {
    Side a, t;
    Prepare(a, t, BATTLE_CONFIG_REAL);
    gActionData.scriptedBattleHits = nullptr;
    BattleUnwindScripted();
    EXPECT_EQ(Hits(), (std::vector<Strike>{{0, E, 0}}));
    EXPECT_EQ(gBattleTarget.unit.curHP, 30);
}

TEST_F(BattleRoundsTest, EventHitsAreStoredWholeAndReplayed) {
    // Sized to the full event list because it is stored whole; the entries after the first two are
    // zero.
    BattleHit hits[kActionEventHitMax] = {Hit(0, B, 4), Hit(0, E, 0)};
    StoreScriptBattleHits(hits);
    EXPECT_EQ(gActionData.eventHits[0].hpChange, 4);
    EXPECT_TRUE(gActionData.eventHits[1].info & BATTLE_HIT_INFO_END);
    Side a, t;
    Prepare(a, t, BATTLE_CONFIG_REAL);
    // Replays from the stored copy instead of the local array, which proves that the copy alone is
    // enough to run the fight.
    SetScriptedBattle(gActionData.eventHits);
    BattleUnwindScripted();
    EXPECT_EQ(Hits(), (std::vector<Strike>{{0, B, 4}, {0, E, 0}}));
}

}  // namespace
}  // namespace combattest
