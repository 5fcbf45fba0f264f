// Battle copies and battle figures: the forecast figures of both sides over the triangle,
// reavers, effectiveness, luck and terrain; weapon choice for magic swords, ballista riders
// and halving weapons; forecast squares; obstacles; unit-screen and effect copies.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "game/bmap/battle.h"
#include "tests/game/bmap/battle_fixture.h"

namespace battletest {
namespace {

// attack, defence, attack speed, hit, avoid, effective hit, crit, effective crit
using Figures = std::array<int, 8>;

// The order here must match both the Figures comment and the rows of kSimCases. The tests compare
// all eight values as one array, so swapping two of them would pair a figure with the wrong
// expected number.
Figures FiguresOf(const BattleUnit& bu) {
    return {bu.battleAttack, bu.battleDefense, bu.battleSpeed, bu.battleHitRate,
            bu.battleAvoidRate, bu.battleEffectiveHitRate, bu.battleCritRate, bu.battleEffectiveCritRate};
}

// One side of a forecast case. A classId of 0 takes the character's own class, and an item1 of 0
// means the unit carries just item0.
struct Fighter {
    int charId, classId, item0, item1, x, y;
};
// A marker and not a luck value. The rows that do change luck use 7 and -3, so 100 cannot be
// mistaken for one of them.
constexpr int kKeepLuck = 100;

// `slot` goes to the simulation as the actor's item slot, and -1 leaves the choice of weapon to
// the battle code. The target has no slot of its own here. `actorLuck` replaces the actor's luck
// unless it is kKeepLuck.
struct SimCase {
    const char* what;
    Fighter actor;
    int slot;
    Fighter target;
    int actorLuck;
    Figures actorFigures, targetFigures;
};

// Lord: pow 5 skl 9 spd 9 def 4 res 2 lck 5 con 6. Rider: pow 7 skl 5 spd 7 def 7 res 0
// lck 3 con 9. Soldier: pow 4 skl 7 spd 8 def 3 res 1 lck 0 con 6. Husk: pow 5 skl 3 spd 4
// def 2 res 0 lck 0 con 10.
const SimCase kSimCases[] = {
    {"sword against lance", {kLord, 0, kIronSword, 0, 2, 3}, -1, {kRiderChar, 0, kIronLance, 0, 3, 3},
     kKeepLuck, {9, 4, 9, 95, 23, 78, 4, 1}, {15, 7, 7, 106, 17, 83, 2, 0}},
    {"lance against sword", {kRiderChar, 0, kIronLance, 0, 2, 3}, -1, {kSoldier, 0, kIronSword, 0, 3, 3},
     kKeepLuck, {15, 7, 7, 106, 17, 90, 2, 2}, {8, 3, 8, 89, 16, 72, 3, 0}},
    {"one reaver doubles the triangle the other way", {kRiderChar, 0, kLancereaver, 0, 2, 3}, 0,
     {kLord, 0, kIronSword, 0, 3, 3}, kKeepLuck, {14, 7, 5, 56, 13, 33, 7, 2}, {12, 4, 9, 140, 23, 100, 4, 1}},
    {"two reavers leave the plain triangle", {kRiderChar, 0, kLancereaver, 0, 2, 3}, 0,
     {kLord, 0, kReaverSword, 0, 3, 3}, kKeepLuck, {17, 7, 5, 101, 13, 84, 7, 2}, {13, 4, 6, 80, 17, 67, 9, 6}},
    {"an effective weapon triples its might", {kRiderChar, 0, kHorseslayer, 0, 2, 3}, 0,
     {kRiderChar, 0, kIronLance, 0, 3, 3}, kKeepLuck, {28, 7, 3, 81, 9, 64, 2, 0}, {14, 7, 7, 91, 17, 82, 2, 0}},
    {"an item of the double list doubles its might", {kLord, 0, kLightning, 0, 2, 3}, 0,
     {kHusk, 0, kIronAxe, 0, 3, 3}, kKeepLuck, {13, 4, 9, 115, 23, 100, 9, 9}, {13, 0, 4, 81, 8, 58, 1, 0}},
    {"a beast class triples against monsters", {kSoldier, kBeastClass, kIronSword, 0, 2, 3}, -1,
     {kHusk, 0, kIronAxe, 0, 3, 3}, kKeepLuck, {22, 3, 8, 119, 16, 100, 3, 3}, {12, 2, 4, 66, 8, 50, 1, 1}},
    {"class and item effectiveness give the item's factor only", {kSoldier, kBeastClass, kLightning, 0, 2, 3}, 0,
     {kHusk, 0, kIronAxe, 0, 3, 3}, kKeepLuck, {12, 3, 8, 109, 16, 100, 8, 8}, {13, 0, 4, 81, 8, 65, 1, 1}},
    {"luck 7 adds 3 hit", {kLord, 0, kIronSword, 0, 2, 3}, -1, {kRiderChar, 0, kIronLance, 0, 3, 3}, 7,
     {9, 4, 9, 96, 25, 79, 4, 1}, {15, 7, 7, 106, 17, 81, 2, 0}},
    {"luck -3 takes 1 hit", {kLord, 0, kIronSword, 0, 2, 3}, -1, {kRiderChar, 0, kIronLance, 0, 3, 3}, -3,
     {9, 4, 9, 92, 15, 75, 4, 1}, {15, 7, 7, 106, 17, 91, 2, 5}},
    {"a forest gives defence and avoid", {kLord, 0, kIronSword, 0, 4, 5}, -1, {kSoldier, 0, kIronSword, 0, 5, 5},
     kKeepLuck, {10, 4, 9, 110, 23, 74, 4, 4}, {9, 4, 8, 104, 36, 81, 3, 0}},
    {"a fort gives more defence", {kLord, 0, kIronSword, 0, 6, 5}, -1, {kSoldier, 0, kIronSword, 0, 7, 5},
     kKeepLuck, {10, 4, 9, 110, 23, 74, 4, 4}, {9, 5, 8, 104, 36, 81, 3, 0}},
    {"a flier takes nothing from a forest", {kLord, 0, kIronSword, 0, 4, 5}, -1,
     {kSoldier, kSkyrider, kIronLance, 0, 5, 5}, kKeepLuck, {9, 4, 9, 95, 23, 83, 4, 4},
     {12, 3, 6, 109, 12, 86, 3, 0}},
};

// Puts one forest and one fort on the fixture's plain grid. The terrain rows of kSimCases place
// their target on these squares and the actor on the plain square to the left, so the bonus shows
// on one side alone.
class BattleFiguresTest : public BattleTablesTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it fills the whole grid with plain and would wipe out
        // the two squares set below.
        BattleTablesTest::SetUp();
        SetTerrain(5, 5, kForest);
        SetTerrain(7, 5, kFort);
    }
    // An item1 of 0 is left out of the list, because MakeUnit makes an item from each id it is
    // given and would otherwise fill the second slot from id 0.
    Unit* Place(int index, const Fighter& f) {
        return MakeUnit(index, f.charId, f.classId, f.item1 ? std::initializer_list<int>{f.item0, f.item1}
                                                            : std::initializer_list<int>{f.item0},
                        f.x, f.y);
    }
};

// Checks each row for both sides at once. In the first row the lord has hit 90 + 2 * 9 + 5 / 2 -
// 15 = 95 against the rider's avoid of 2 * 7 + 3 = 17, which leaves 78. The rider's crit of 2 less
// the lord's luck of 5 would be negative and is shown as 0.
TEST_F(BattleFiguresTest, ForecastFiguresOfBothSides) {
    for (const SimCase& c : kSimCases) {
        // The same two unit indices serve every row. MakeUnit clears the record first, so luck or
        // items from the row before do not carry over.
        Unit* actor = Place(0x01, c.actor);
        Unit* target = Place(0x81, c.target);
        // This must follow Place, which loads the character's luck. With -3 the halves round
        // toward zero: hit becomes 90 + 18 - 1 - 15 = 92, avoid becomes 18 - 3 = 15, and the
        // rider's crit of 2 rises to an effective 5.
        if (c.actorLuck != kKeepLuck) actor->lck = (s8)c.actorLuck;
        // Whole-record copies, taken after the luck change so that the comparison below sees just
        // what the forecast itself did.
        Unit actorBefore = *actor, targetBefore = *target;

        // The two -1 values stand for the actor's own square, so the range comes from where the
        // units were placed.
        BattleGenerateSimulation(actor, target, -1, -1, c.slot);

        EXPECT_EQ(gBattleStats.config, BATTLE_CONFIG_SIMULATE) << c.what;
        // Effective hit is held to 100: in the first reaver row the lord's 140 less the rider's
        // avoid of 13 would be 127.
        EXPECT_EQ(FiguresOf(gBattleActor), c.actorFigures) << c.what;
        EXPECT_EQ(FiguresOf(gBattleTarget), c.targetFigures) << c.what;
        // A forecast never writes a unit.
        EXPECT_EQ(std::memcmp(actor, &actorBefore, sizeof(Unit)), 0) << c.what;
        EXPECT_EQ(std::memcmp(target, &targetBefore, sizeof(Unit)), 0) << c.what;
    }
}

// The loop has no other bound than the negative type, so a table without that last row would be
// read past its end. A row added to the triangle needs the count here raised too.
TEST_F(BattleFiguresTest, TriangleRowsEndWithANegativeType) {
    int rows = 0;
    while (sWeaponTriangleRules[rows].attackerWeaponType >= 0) rows++;
    EXPECT_EQ(rows, 12);
}

// The same sword in the same slot is used twice, and the distance alone changes its type, its
// attack, the defence it meets and its crit.
TEST_F(BattleFiguresTest, MagicSwordIsMagicOnlyAtRangeTwo) {
    Unit* lord = MakeUnit(0x01, kLord, 0, {kLightblade}, 2, 3);
    Unit* near = MakeUnit(0x81, kSoldier, 0, {kIronSword}, 3, 3);
    BattleGenerateSimulation(lord, near, -1, -1, 0);
    EXPECT_EQ(gBattleActor.weaponType, ITYPE_SWORD);
    // The flag is tested on the battle copy, which holds the weapon's attributes as they apply at
    // this range.
    EXPECT_FALSE(gBattleActor.weaponAttributes & IA_MAGICDAMAGE);
    EXPECT_EQ(gBattleActor.battleAttack, 9 + 5);
    EXPECT_EQ(gBattleTarget.battleDefense, 3);  // the soldier's defence
    // Half the lord's skill, 9 / 2 = 4.
    EXPECT_EQ(gBattleActor.battleCritRate, 4);

    // The unit itself is moved, because each simulation builds its copies from the units again.
    near->xPos = 4;  // range 2
    BattleGenerateSimulation(lord, near, -1, -1, 0);
    EXPECT_EQ(gBattleActor.weaponType, ITYPE_LIGHT);
    // At range 2 half the power, rounded down, is taken off: 9 + 5 - 2 = 12, where range 1 gave
    // 14.
    EXPECT_EQ(gBattleActor.battleAttack, 9 + 5 - 5 / 2);
    EXPECT_EQ(gBattleTarget.battleDefense, 1);  // the soldier's resistance
    // The 4 points of crit seen at range 1 are gone, so a magic strike from this sword cannot be
    // critical.
    EXPECT_EQ(gBattleActor.battleCritRate, 0);
    EXPECT_EQ(gBattleActor.battleEffectiveCritRate, 0);
    EXPECT_EQ(gBattleTarget.weapon, 0);  // an iron sword does not reach 2
    EXPECT_EQ(gBattleTarget.canCounter, 0);
}

// The attack figure comes from the foe's current HP and not from power and might: 16 gives 8,
// while 1 / 2 would be 0 and is raised to 1.
TEST_F(BattleFiguresTest, HalvingWeaponTakesHalfTheFoesHpAtLeastOne) {
    Unit* lord = MakeUnit(0x01, kLord, 0, {kHalvingSword}, 2, 3);
    Unit* foe = MakeUnit(0x81, kSoldier, 0, {kIronSword}, 3, 3);
    for (int hp : {1, 16}) {
        foe->curHP = (s8)hp;
        BattleGenerateSimulation(lord, foe, -1, -1, 0);
        EXPECT_EQ(gBattleActor.battleAttack, hp == 1 ? 1 : 8) << hp;
        // The defence is zeroed so that the halved HP lands in full. The soldier's own defence of
        // 3 would cut 8 down to 5.
        EXPECT_EQ(gBattleTarget.battleDefense, 0) << hp;
        // The item row has 10 crit and the lord's skill would add 4, yet the figure has to stay 0.
        EXPECT_EQ(gBattleActor.battleCritRate, 0) << hp;
        EXPECT_EQ(gBattleActor.battleEffectiveCritRate, 0) << hp;
    }
}

// Slot 1 is the iron sword for the fights at range 1 and slot 0 the bow for the one at range 2.
// The first fight is the control: same units and squares, without the ballista state.
TEST_F(BattleFiguresTest, BallistaRiderCannotStrikeBack) {
    Unit* archer = MakeUnit(0x01, kLord, 0, {kIronBow, kIronSword}, 2, 3);
    Unit* rider = MakeUnit(0x81, kSoldier, 0, {kIronSword}, 3, 3);
    BattleGenerateSimulation(archer, rider, -1, -1, 1);
    EXPECT_EQ(gBattleTarget.canCounter, 1);  // on foot it strikes back with its sword

    // The state is set on the unit, as the next simulation copies it from there.
    rider->state |= US_IN_BALLISTA;
    BattleGenerateSimulation(archer, rider, -1, -1, 1);
    EXPECT_EQ(gBattleTarget.weapon, 0);
    EXPECT_EQ(gBattleTarget.canCounter, 0);

    rider->xPos = 4;  // the archer shoots from range 2
    // The rider's sword would not reach range 2 in any case, so this step adds the check that the
    // slot index says \"none\" as well.
    BattleGenerateSimulation(archer, rider, -1, -1, 0);
    EXPECT_EQ(gBattleActor.weaponBefore, MakeNewItem(kIronBow));   // the shot has used one since
    EXPECT_EQ(gBattleTarget.weapon, 0);
    EXPECT_EQ(gBattleTarget.canCounter, 0);
    // 255 is the mark for no slot, the same value an item effect gets when it is started with slot
    // -1.
    EXPECT_EQ(gBattleTarget.weaponSlotIndex, 255);
}

// The second case matters most: with (-1, 3) the -1 is used as a real column, so the distance to
// the foe at (5, 3) is 6. With (-1, -1) the lord's own (2, 3) is used and the distance is 3.
TEST_F(BattleFiguresTest, ForecastSquareIsTheUnitsOnlyWhenBothCoordinatesAreNegative) {
    Unit* lord = MakeUnit(0x01, kLord, 0, {kIronBow}, 2, 3);
    Unit* foe = MakeUnit(0x81, kSoldier, 0, {kIronSword}, 5, 3);
    struct {
        int x, y, xUsed, yUsed, range;
    } cases[] = {{-1, -1, 2, 3, 3}, {-1, 3, -1, 3, 6}, {4, 3, 4, 3, 1}, {3, 3, 3, 3, 2}};
    for (const auto& c : cases) {
        BattleGenerateSimulation(lord, foe, c.x, c.y, 0);
        // The forecast square is written into the copy's position, and the range is measured from
        // there.
        EXPECT_EQ(gBattleActor.unit.xPos, c.xUsed) << c.x << "," << c.y;
        EXPECT_EQ(gBattleActor.unit.yPos, c.yUsed) << c.x << "," << c.y;
        EXPECT_EQ(gBattleStats.range, c.range) << c.x << "," << c.y;
        // The iron bow reaches exactly 2, so a weapon is left in the copy for the (3, 3) case
        // alone.
        EXPECT_EQ(gBattleActor.weapon != 0, c.range == 2) << c.x << "," << c.y;
    }
    // The move was made in the copy; the lord still stands where he was placed.
    EXPECT_EQ(lord->xPos, 2);
}

TEST_F(BattleFiguresTest, TerrainPastTheClassTablesGivesNoBonus) {
    Unit* soldier = MakeUnit(0x81, kSoldier, 0, {kIronSword});
    InitBattleUnit(&gBattleTarget, soldier);
    // The fort comes first so that the bonus fields hold 2 and 20. The zeros expected below then
    // show that the fields were written and not just left untouched.
    SetBattleUnitTerrainBonuses(&gBattleTarget, kFort);
    EXPECT_EQ(gBattleTarget.terrainDefense, 2);
    EXPECT_EQ(gBattleTarget.terrainAvoid, 20);
    // kTerrainCount is the first id past the tables, the nearest one that could go wrong.
    for (int terrain : {kTerrainCount, 70, 255}) {
        SetBattleUnitTerrainBonuses(&gBattleTarget, terrain);
        // The id is still stored as given, even though it has no row to take bonuses from.
        EXPECT_EQ(gBattleTarget.terrainId, terrain);
        EXPECT_EQ(gBattleTarget.terrainDefense, 0) << terrain;
        EXPECT_EQ(gBattleTarget.terrainAvoid, 0) << terrain;
        EXPECT_EQ(gBattleTarget.terrainResistance, 0) << terrain;
    }
}

// A wall takes its maximum HP from the chapter's obstacleHp, which the fixture sets to 30, while a
// snag has 20. The terrain under the target square also decides which character id the copy gets.
TEST_F(BattleFiguresTest, ObstacleTargetNeverFollowsUpAndAlwaysTakesTheHit) {
    struct {
        int terrain, charId, maxHp;
    } cases[] = {{kWall, 254, kWallHp}, {kSnag, 255, 20}};
    for (const auto& c : cases) {
        SetTerrain(3, 3, c.terrain);
        Unit* lord = MakeUnit(0x01, kLord, 0, {kIronSword}, 3, 4);
        // The action data must be filled before InitObstacleBattleUnit, which builds the target
        // copy from it. trapType carries the obstacle's current HP here, as hpInitial shows.
        gActionData.xOther = 3;
        gActionData.yOther = 3;
        gActionData.trapType = 12;
        InitObstacleBattleUnit();
        // The null target is the sign that there is no second unit: the target copy made by the
        // line above is used as it is.
        BattleGenerateReal(lord, nullptr);

        // Index 0 belongs to neither side, so the copy cannot be taken for a unit on the map.
        EXPECT_EQ(gBattleTarget.unit.index, 0) << c.terrain;
        EXPECT_EQ(gBattleTarget.unit.pCharacterData, GetCharacterData(c.charId)) << c.terrain;
        EXPECT_EQ(UNIT_CLASS_ID(&gBattleTarget.unit), 1) << c.terrain;
        EXPECT_EQ(gBattleTarget.unit.maxHP, c.maxHp) << c.terrain;
        // It starts at the obstacle's HP and takes the one strike it cannot avoid.
        int damage = gBattleActor.battleAttack - gBattleTarget.battleDefense;
        EXPECT_EQ(gBattleTarget.hpInitial, 12) << c.terrain;
        // The HP falls by the damage of a single strike. A follow-up would take it twice, and a
        // result below 0 is held at 0.
        EXPECT_EQ(gBattleTarget.unit.curHP, damage >= 12 ? 0 : 12 - damage) << c.terrain;
        // 255 is far above the lord's speed of 9, which is what rules out a second strike.
        EXPECT_EQ(gBattleTarget.battleSpeed, 255) << c.terrain;
        EXPECT_EQ(gBattleTarget.wTriangleHitBonus, 0) << c.terrain;
        EXPECT_EQ(gBattleStats.range, 1) << c.terrain;
        EXPECT_EQ(gBattleActor.battleEffectiveHitRate, 100) << c.terrain;
        EXPECT_EQ(gBattleActor.battleEffectiveCritRate, 0) << c.terrain;
        EXPECT_EQ(gBattleActor.expGain, 0) << c.terrain;
        // The hit list of the fight is ended.
        EXPECT_TRUE(gBattleHitIterator->info & BATTLE_HIT_INFO_END) << c.terrain;
    }
}

// Slot 1 and slot -1 must give the same figures: -1 passes over the vulnerary in slot 0 and finds
// the sword.
TEST_F(BattleFiguresTest, UnitScreenFiguresShowTheChosenSlotAndNoneWithoutAWeapon) {
    Unit* lord = MakeUnit(0x01, kLord, 0, {kVulnerary, kIronSword}, 5, 5);  // in the forest
    Unit before = *lord;
    for (int slot : {1, -1}) {
        BattleGenerateUiStats(lord, slot);
        EXPECT_EQ(gBattleStats.config, BATTLE_CONFIG_BIT2);
        EXPECT_EQ(gBattleActor.weapon, MakeNewItem(kIronSword)) << slot;
        // Power 5 plus might 5. No foe is involved, so there is no triangle: this is 10 where the
        // first forecast row has 9.
        EXPECT_EQ(gBattleActor.battleAttack, 10) << slot;
        EXPECT_EQ(gBattleActor.battleHitRate, 110) << slot;
        EXPECT_EQ(gBattleActor.battleCritRate, 4) << slot;
        // Twice the speed of 9, then 20 for the forest, then the luck of 5.
        EXPECT_EQ(gBattleActor.battleAvoidRate, 18 + 20 + 5) << slot;
        EXPECT_EQ(gBattleActor.battleDefense, 4 + 1) << slot;
    }
    EXPECT_EQ(std::memcmp(lord, &before, sizeof(Unit)), 0);

    // On the world map no terrain counts.
    gGMData[0] = 1;
    BattleGenerateUiStats(lord, 1);
    EXPECT_EQ(gBattleActor.battleAvoidRate, 18 + 5);
    // Put back so that the calls below run as on a battle map again.
    gGMData[0] = 0;

    // This leaves the vulnerary alone in the list, so there is no weapon to choose.
    lord->items[1] = 0;
    BattleGenerateUiStats(lord, -1);
    EXPECT_EQ(gBattleActor.weapon, 0);
    EXPECT_EQ(gBattleActor.battleAttack, kBattleFigureNone);
    EXPECT_EQ(gBattleActor.battleHitRate, kBattleFigureNone);
    EXPECT_EQ(gBattleActor.battleCritRate, kBattleFigureNone);

    lord->items[0] = (u16)MakeNewItem(kHalvingSword);
    BattleGenerateUiStats(lord, 0);
    // The damage of a halving weapon depends on a foe's HP, and this screen has no foe. The hit
    // rate does not, so it is still given: 80 + 2 * 9 + 5 / 2 = 100.
    EXPECT_EQ(gBattleActor.battleAttack, kBattleFigureNone);
    EXPECT_EQ(gBattleActor.battleHitRate, 80 + 18 + 2);
}

// BattleInitItemEffect fills the actor copy and clears shared state; BattleInitItemEffectTarget
// then adds the other side. That order matters, since the first call resets hasItemEffectTarget.
TEST_F(BattleFiguresTest, EffectCopiesHoldTheItemAndNoFigures) {
    Unit* lord = MakeUnit(0x01, kLord, 0, {kHeal, kIronSword}, 5, 5);  // in the forest
    Unit* rider = MakeUnit(0x02, kRiderChar, 0, {kIronLance}, 5, 6);
    // Leftovers of an earlier fight, planted so that the checks on the config and on the first hit
    // show they were cleared.
    gBattleHitArrayPc[0].attributes = BATTLE_HIT_ATTR_MISS;
    gBattleStats.config = BATTLE_CONFIG_REAL;

    BattleInitItemEffect(lord, 0);
    EXPECT_EQ(gBattleStats.config, 0);
    EXPECT_EQ(gBattleActor.weapon, MakeNewItem(kHeal));
    EXPECT_EQ(gBattleActor.weaponBefore, MakeNewItem(kHeal));
    EXPECT_EQ(gBattleActor.weaponType, ITYPE_STAFF);
    EXPECT_EQ(gBattleActor.weaponSlotIndex, 0);
    EXPECT_EQ(gBattleActor.canCounter, 1);
    // Defence is worked out even for an effect, with 1 from the forest, although there is no
    // attack figure to set against it.
    EXPECT_EQ(gBattleActor.battleDefense, 1 + 4);
    EXPECT_EQ(gBattleActor.battleAttack, kBattleFigureNone);
    // The actor's effective hit is a real 100, while the target's stays kBattleFigureNone further
    // down.
    EXPECT_EQ(gBattleActor.battleEffectiveHitRate, 100);
    EXPECT_EQ(gBattleActor.battleEffectiveCritRate, kBattleFigureNone);
    EXPECT_EQ(gBattleActor.statusOut, -1);
    EXPECT_EQ(gBattleTarget.statusOut, -1);
    EXPECT_EQ(gBattleActor.hasItemEffectTarget, 0);
    EXPECT_EQ(gBattleHitArrayPc[0].attributes, 0u);
    EXPECT_EQ(gBattleHitIterator, gBattleHitArrayPc);

    BattleInitItemEffectTarget(rider);
    EXPECT_EQ(gBattleActor.hasItemEffectTarget, 1);
    EXPECT_EQ(gBattleTarget.weaponBefore, MakeNewItem(kIronLance));
    EXPECT_EQ(gBattleTarget.battleAttack, kBattleFigureNone);
    EXPECT_EQ(gBattleTarget.battleEffectiveHitRate, kBattleFigureNone);
    EXPECT_EQ(gBattleTarget.battleEffectiveCritRate, kBattleFigureNone);

    // Without a slot there is no item.
    BattleInitItemEffect(lord, -1);
    EXPECT_EQ(gBattleActor.weapon, 0);
    EXPECT_EQ(gBattleActor.weaponSlotIndex, 255);
}

// Options 0 and 1 settle the result whatever the units' flags say. Option 2 asks the flags of the
// blue unit, whether it is actor or target, and gives 1 if it has none or if no blue unit takes
// part.
TEST_F(BattleFiguresTest, HowFightsAreShown) {
    Unit* blue = MakeUnit(0x01, kLord, 0, {kIronSword});
    Unit* red = MakeUnit(0x81, kSoldier, 0, {kIronSword});
    Unit* red2 = MakeUnit(0x82, kSoldier, 0, {kIronSword});
    struct {
        int option;
        Unit *actor, *target;
        u32 actorState, targetState;
        int shown;
    } cases[] = {
        {0, blue, red, US_SOLOANIM_2, 0, 0},
        {1, blue, red, US_SOLOANIM_1, 0, 1},
        {2, blue, red, US_SOLOANIM_1, 0, 0},
        {2, blue, red, US_SOLOANIM_2, 0, 3},
        {2, blue, red, 0, 0, 1},
        {2, red, red2, 0, US_SOLOANIM_1, 1},
        {2, red, blue, 0, US_SOLOANIM_1, 0},
        {2, red, blue, 0, US_SOLOANIM_2, 3},
    };
    for (const auto& c : cases) {
        // The option sits one bit up in config2, so option 2 is stored as 4. The assignment
        // replaces the whole field.
        gPlaySt.config2 = (u16)(c.option << 1);
        InitBattleUnit(&gBattleActor, c.actor);
        InitBattleUnit(&gBattleTarget, c.target);
        // The states are set after InitBattleUnit, which would overwrite them, and replace the
        // copied word completely.
        gBattleActor.unit.state = c.actorState;
        gBattleTarget.unit.state = c.targetState;
        EXPECT_EQ(GetBattleAnimPreconfType(), c.shown) << c.option << " " << c.actorState << " " << c.targetState;
    }
}

// The rate is five times the power left over the target's resistance, plus skill, plus 30, less 2
// for each square: 20 + 9 + 30 - 6 = 53. Neither unit holds an item, as none enters the sum.
TEST_F(BattleFiguresTest, OffensiveStaffAccuracy) {
    Unit* caster = MakeUnit(0x01, kLord, 0, {}, 2, 3);    // pow 5, skl 9
    Unit* target = MakeUnit(0x81, kSoldier, 0, {}, 5, 3);  // res 1, 3 squares away
    EXPECT_EQ(GetOffensiveStaffAccuracy(caster, target), 5 * (5 - 1) + 9 + 30 - 2 * 3);
    caster->pow = 30;
    // 5 * 29 + 33 would be 178 and is held to 100.
    EXPECT_EQ(GetOffensiveStaffAccuracy(caster, target), 100);
    caster->pow = 0;
    target->res = 20;
    // 5 * (0 - 20) + 33 would be -67 and is held to 0.
    EXPECT_EQ(GetOffensiveStaffAccuracy(caster, target), 0);
}

}  // namespace
}  // namespace battletest
