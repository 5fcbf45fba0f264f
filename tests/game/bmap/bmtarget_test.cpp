// Target lists: the order of the scan, the obstacles of the attack lists, the staff and
// phase lists, the square lists, and the list's 64-entry bound.
#include <gtest/gtest.h>

#include <vector>

#include "game/bmap/bmtarget.h"
#include "game/bmap/item.h"
#include "game/engine/rng.h"
#include "game/engine/target.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"

using namespace bmmaptest;

namespace {

// One list entry reduced to the values the tests compare. Equality covers all four fields, so a
// wrong extra value fails a test just as a wrong square does.
struct Entry {
    int x, y, unit, extra;
    bool operator==(const Entry&) const = default;
};

// Found by gtest through the argument's namespace, so a failed comparison prints readable entries
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.x << "," << e.y << "," << e.unit << "," << e.extra << "}";
}

// Copies the current target list into plain values, in list order. The builders reuse one global
// list, so a result must be taken before the next builder runs; the copy stays valid afterwards.
std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    for (int i = 0; i < GetSelectTargetCount(); i++) {
        const SelectTarget* t = GetTarget(i);
        entries.push_back({t->x, t->y, t->uid, t->extra});
    }
    return entries;
}

constexpr int kIronSword = 0x01;
constexpr int kFire = 0x38;           // reach 1-2
constexpr int kFortTerrain = 13;      // heals 20 % and cures a status in the test campaign
constexpr int kPlainTerrain = 1;

// Loads chapter 0 before each test. Several tests lean on what it brings: the wall trap at (12, 3)
// and the talk event between the lord and the rider.
class BmTargetTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
    }
    // A unit on a plain square, the unit grid refreshed.
    Unit* Put(int index, int charId, int x, int y) {
        // The grids are indexed row first, so y comes before x here, while the helpers take x
        // first.
        gBmMapTerrain[y][x] = kPlainTerrain;
        Unit* unit = PutUnit(index, charId, x, y);
        RefreshEntityBmMaps();
        return unit;
    }
};

}  // namespace

// The foes are numbered against the expected order: 0x81 stands above and must come last. A list
// sorted by unit index or by order of placing would fail.
TEST_F(BmTargetTest, NeighboursAreListedBelowRightLeftAbove) {
    Unit* lord = Put(0x01, kLordChar, 5, 5);
    Put(0x81, kSoldierChar, 5, 4);   // above
    Put(0x82, kSoldierChar, 4, 5);   // left
    Put(0x83, kSoldierChar, 6, 5);   // right
    Put(0x84, kSoldierChar, 5, 6);   // below
    const std::vector<Entry> expected = {{5, 6, 0x84, 0}, {6, 5, 0x83, 0}, {4, 5, 0x82, 0}, {5, 4, 0x81, 0}};
    MakeTargetListForWeapon(lord, MakeNewItem(kIronSword));
    EXPECT_EQ(Entries(), expected) << "the range scan";
    // This call names no acting unit; the lord set by the builder above is still the subject, as
    // the last check confirms. The helper starts a fresh list, since four entries are expected
    // again and not eight.
    ForEachAdjacentUnit(5, 5, AddUnitToTargetListIfNotAllied);
    EXPECT_EQ(Entries(), expected) << "the adjacent helper";
    EXPECT_EQ(gSubjectUnit, lord);
}

// An attack list holds obstacles as well as units. An obstacle entry has unit 0 and carries its
// remaining HP in the extra field.
TEST_F(BmTargetTest, WallGivesBothSquaresAndSnagItsOwn) {
    // The chapter's wall: the trap on (12, 3), terrain 27 on (12, 3) and (12, 4).
    ASSERT_EQ(gBmMapTerrain[3][12], kWallTerrain);
    ASSERT_EQ(gBmMapTerrain[4][12], kWallTerrain);
    // A snag needs both halves, the terrain on the grid and an obstacle trap holding its HP.
    gBmMapTerrain[5][13] = kSnagTerrain;
    AddTrap(13, 5, TRAP_OBSTACLE, kSnagHp);
    Unit* lord = Put(0x01, kLordChar, 12, 5);
    Put(0x81, kSoldierChar, 11, 5);
    MakeTargetListForWeapon(lord, MakeNewItem(kFire));
    // The unit comes first, then the obstacles. The wall has one trap, on (12, 3), yet both of its
    // squares are listed with the same 30 HP. From (12, 5) they are 2 and 1 squares away, so a
    // reach of 1-2 covers both.
    const std::vector<Entry> expected = {{11, 5, 0x81, 0}, {12, 3, 0, 30}, {12, 4, 0, 30}, {13, 5, 0, kSnagHp}};
    EXPECT_EQ(Entries(), expected);

    // With a reach of 1, (12, 4) stays in the list although the wall's trap is on the other
    // square: reach is judged for each wall square and not for the trap.
    MakeTargetListForWeapon(lord, MakeNewItem(kIronSword));
    const std::vector<Entry> adjacent = {{11, 5, 0x81, 0}, {12, 4, 0, 30}, {13, 5, 0, kSnagHp}};
    EXPECT_EQ(Entries(), adjacent) << "out of reach, the wall's upper square is left out";
}

// A status staff may target a healthy foe or one that already has the staff's own status. A foe
// with a different status is refused, so one status never replaces another.
TEST_F(BmTargetTest, StatusStavesRenewTheirOwnStatusOnly) {
    struct Case {
        void (*builder)(Unit*);
        int status;
        bool listed;
    };
    const Case cases[] = {
        {MakeTargetListForSilence, UNIT_STATUS_NONE, true},     {MakeTargetListForSilence, UNIT_STATUS_SILENCED, true},
        {MakeTargetListForSilence, UNIT_STATUS_POISON, false},  {MakeTargetListForSleep, UNIT_STATUS_SLEEP, true},
        {MakeTargetListForSleep, UNIT_STATUS_SILENCED, false},  {MakeTargetListForBerserk, UNIT_STATUS_BERSERK, true},
        {MakeTargetListForBerserk, UNIT_STATUS_SLEEP, false},
    };
    Unit* lord = Put(0x01, kLordChar, 5, 5);
    lord->pow = 4;   // staff reach 2
    // Exactly 2 squares from the lord, the limit of his staff reach.
    Unit* foe = Put(0x81, kSoldierChar, 5, 7);
    Put(0x02, kRiderChar, 6, 5);   // an ally in reach is never a target
    for (const Case& c : cases) {
        // Set anew for each case, as the same foe serves them all.
        foe->statusIndex = c.status;
        c.builder(lord);
        std::vector<Entry> expected;
        if (c.listed) expected.push_back({5, 7, 0x81, 0});
        EXPECT_EQ(Entries(), expected) << "status " << c.status;
    }
}

// Both lists want hurt allies. The foe is at 1 HP and adjacent, so only his side keeps him out;
// the pick is in reach, so only his full HP does.
TEST_F(BmTargetTest, HealListsTakeHurtAlliesAndRangedIncludesTheHealer) {
    Unit* lord = Put(0x01, kLordChar, 5, 5);
    lord->pow = 4;
    lord->curHP = 10;
    Unit* rider = Put(0x02, kRiderChar, 5, 6);
    rider->curHP = 5;
    Put(0x03, kPickChar, 7, 5);   // full HP, in staff reach
    Unit* foe = Put(0x81, kSoldierChar, 4, 5);
    foe->curHP = 1;
    MakeTargetListForAdjacentHeal(lord);
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Entries(), (std::vector<Entry>{{5, 6, 0x02, 0}}));
    MakeTargetListForRangedHeal(lord);
    // The lord is hurt too and appears on his own square, after the rider on the square below.
    EXPECT_EQ(Entries(), (std::vector<Entry>{{5, 6, 0x02, 0}, {5, 5, 0x01, 0}}));
}

// The four neighbours are one free square, one torch light, one mine and one soldier, so each rule
// removes squares that can be told apart.
TEST_F(BmTargetTest, SquareListsRefuseUnitsAndTraps) {
    Unit* lord = Put(0x01, kLordChar, 5, 5);
    for (auto [x, y] : {std::pair{5, 6}, {6, 5}, {4, 5}, {5, 4}}) gBmMapTerrain[y][x] = kPlainTerrain;
    Put(0x81, kSoldierChar, 5, 4);
    AddTrap(6, 5, TRAP_TORCHLIGHT, 8);
    AddTrap(4, 5, TRAP_MINE, 0);
    MakeTargetListForMine(lord);
    EXPECT_EQ(Entries(), (std::vector<Entry>{{5, 6, 0, 0}, {6, 5, 0, 0}})) << "a torch light may take a mine";
    MakeTargetListForLightRune(lord);
    EXPECT_EQ(Entries(), (std::vector<Entry>{{5, 6, 0, 0}})) << "a rune needs a square without any trap";
    gPlaySt.chapterVisionRange = 3;
    BmMapFill(gBmMapFog, 0);
    // Row 6, column 5 is the square (5, 6), the only one marked as seen.
    gBmMapFog[6][5] = 1;
    MakeTargetListForSummon(lord);
    EXPECT_EQ(Entries(), (std::vector<Entry>{{5, 6, 0, 0}})) << "in fog only seen squares";
}

// A unit may get two entries, the HP gain first and then the status cure. An extra value of 255
// marks the cure.
TEST_F(BmTargetTest, TerrainHealListsHpThenStatus) {
    auto onFort = [&](int index, int charId, int x, int y) {
        Unit* unit = PutUnit(index, charId, x, y);
        gBmMapTerrain[y][x] = kFortTerrain;
        return unit;
    };
    Unit* hurtPoisoned = onFort(0x01, kLordChar, 2, 2);
    hurtPoisoned->curHP = 9;
    hurtPoisoned->statusIndex = UNIT_STATUS_POISON;
    Unit* stone = onFort(0x02, kRiderChar, 4, 2);
    stone->statusIndex = UNIT_STATUS_13;
    Unit* plainHurt = PutUnit(0x03, kPickChar, 6, 2);
    gBmMapTerrain[2][6] = kPlainTerrain;
    plainHurt->curHP = 1;
    PutUnit(0x81, kSoldierChar, 8, 2)->curHP = 1;   // not of the phase
    MakeTerrainHealTargetList(FACTION_BLUE);
    // The lord gains 4 HP and loses his poison, hence two entries. The rider has full HP and gets
    // only the cure. The pick is hurt but on plain ground, so he has none.
    const std::vector<Entry> expected = {{2, 2, 0x01, 4}, {2, 2, 0x01, 255}, {4, 2, 0x02, 255}};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(stone->statusIndex, UNIT_STATUS_PETRIFY) << "the second petrified state becomes the first at once";
}

TEST_F(BmTargetTest, PoisonAndEggListsOfThePhase) {
    // Fixes the random sequence. The poison damage is still checked as a range of 1 to 3, so the
    // test does not depend on a particular roll.
    InitRN(7);
    Unit* a = PutUnit(0x81, kSoldierChar, 2, 2);
    a->statusIndex = UNIT_STATUS_POISON;
    PutUnit(0x82, kSoldierChar, 3, 2);
    Unit* dead = PutUnit(0x83, kSoldierChar, 4, 2);
    // Poisoned like the first soldier, so that being dead is the only reason to leave him out.
    dead->statusIndex = UNIT_STATUS_POISON;
    dead->state |= US_DEAD;
    MakePoisonDamageTargetList(FACTION_RED);
    // Stops the test here if the list is empty, before entry 0 is read.
    ASSERT_EQ(GetSelectTargetCount(), 1);
    EXPECT_EQ(GetTarget(0)->uid, 0x81);
    EXPECT_GE(GetTarget(0)->extra, 1);
    EXPECT_LE(GetTarget(0)->extra, 3);

    // An egg with a delay of 2 and an interval of 2.
    ClearTraps();
    Unit* egg = PutUnit(0x84, kSoldierChar, 6, 6);
    egg->statusIndex = 10;
    Trap* counter = AddGorgonEggTrap(6, 6, 0, 2, 5);
    counter->data[TRAP_INTERVAL] = 2;
    std::vector<int> hatched;
    // Building the list also counts the egg's timer down, so each pass stands for one phase and a
    // second call within a phase would hatch the egg early.
    for (int phase = 0; phase < 5; phase++) {
        MakeGorgonEggHatchTargetList(FACTION_RED);
        // The extra value is the 5 given to the trap above; 0 stands for an empty list.
        hatched.push_back(GetSelectTargetCount() ? GetTarget(0)->extra : 0);
    }
    EXPECT_EQ(hatched, (std::vector<int>{0, 5, 0, 5, 0})) << "one phase of delay, then every second phase";
}

TEST_F(BmTargetTest, EveryBuilderStopsAtTheListBound) {
    // Forty hurt, poisoned units on forts would give eighty entries.
    for (int i = 0; i < 40; i++) {
        // Four rows of ten units, one to a square.
        int x = i % 10, y = i / 10;
        Unit* unit = PutUnit(1 + i, kRiderChar, x, y);
        gBmMapTerrain[y][x] = kFortTerrain;
        unit->curHP = 1;
        unit->statusIndex = UNIT_STATUS_POISON;
    }
    MakeTerrainHealTargetList(FACTION_BLUE);
    EXPECT_EQ(GetSelectTargetCount(), kSelectTargetMax);

    // A weapon reaching far over more soldiers and snags than the list holds.
    InitUnits();
    ClearTraps();
    Unit* lord = PutUnit(0x01, kLordChar, 10, 6);
    int soldiers = 0, snags = 0;
    for (int y = 2; y <= 10; y++) {
        for (int x = 4; x <= 16; x++) {
            // Leaves the lord's square free and stops after 20 snags. With 49 soldiers that makes
            // 69 candidates for 64 places, so the list fills up while the obstacles are being
            // added, after the units.
            if ((x == 10 && y == 6) || snags == 20) continue;
            gBmMapTerrain[y][x] = kPlainTerrain;
            if (soldiers < 49) {
                PutUnit(0x81 + soldiers++, kSoldierChar, x, y);
            } else {
                gBmMapTerrain[y][x] = kSnagTerrain;
                AddTrap(x, y, TRAP_OBSTACLE, kSnagHp);
                snags++;
            }
        }
    }
    RefreshEntityBmMaps();
    ItemData saved = gItemData[kIronSword];
    // The farthest soldiers stand 6 + 4 = 10 squares away, beyond the sword's normal reach. The
    // row is global, so the saved copy goes back right after the call.
    gItemData[kIronSword].encodedRange = 0x1F;
    MakeTargetListForWeapon(lord, MakeNewItem(kIronSword));
    gItemData[kIronSword] = saved;
    EXPECT_EQ(GetSelectTargetCount(), kSelectTargetMax) << soldiers << " soldiers and " << snags << " snags";
}

// One layout serves ten builders. The neighbours differ in side, HP, status, items and whether
// they have acted, so each builder must pick its own subset, in the scan order below, right, left,
// above.
TEST_F(BmTargetTest, AdjacentBuildersPickTheirNeighbours) {
    constexpr int kIronLance = 0x14, kVulnerary = 0x6C;
    Unit* lord = Put(0x01, kLordChar, 5, 5);
    lord->items[0] = (u16)MakeNewItem(kIronSword);
    Unit* rider = Put(0x02, kRiderChar, 5, 6);   // below: hurt, has acted, carries a lance
    rider->curHP = 10;
    rider->state |= US_UNSELECTABLE;
    rider->items[0] = (u16)MakeNewItem(kIronLance);
    Unit* soldier = Put(0x81, kSoldierChar, 6, 5);   // right: a foe with something to steal
    soldier->items[0] = (u16)MakeNewItem(kVulnerary);
    Unit* pick = Put(0x03, kPickChar, 4, 5);   // left: poisoned, has acted, empty-handed
    pick->statusIndex = UNIT_STATUS_POISON;
    pick->state |= US_UNSELECTABLE;
    Put(0x41, kSoldierChar, 5, 4);   // above: a green unit, unhurt
    struct Case {
        const char* name;
        void (*builder)(Unit*);
        std::vector<int> units;
    };
    const Case cases[] = {
        {"trade", MakeTradeTargetList, {0x02, 0x03}},
        {"refresh", MakeTargetListForRefresh, {0x02, 0x03}},
        {"steal", MakeTargetListForSteal, {0x81}},
        {"adjacent heal", MakeTargetListForAdjacentHeal, {0x02}},
        {"restore", MakeTargetListForRestore, {0x03}},
        {"barrier", MakeTargetListForBarrier, {0x02, 0x03, 0x41}},
        {"warp", MakeTargetListForWarp, {0x02, 0x03, 0x41}},
        {"dance ring", MakeTargetListForDanceRing, {0x02}},
        {"nightmare", MakeTargetListForNightmare, {0x81}},
        {"talk (the test chapter's talk event)", MakeTalkTargetList, {0x02}},
    };
    for (const Case& c : cases) {
        c.builder(lord);
        std::vector<int> units;
        for (const Entry& e : Entries()) units.push_back(e.unit);
        EXPECT_EQ(units, c.units) << c.name;
    }
    // The rider drops out, which leaves the pick and the green unit.
    rider->barrierDuration = 7;
    MakeTargetListForBarrier(lord);
    EXPECT_EQ(GetSelectTargetCount(), 2) << "a full barrier is not renewed";
    gBmMapTerrain[4][5] = 30;
    gBmMapTerrain[5][5] = 33;
    MakeTargetListForPick(lord);
    // For these entries the unit field holds the terrain id, 30 or 33. The green unit standing on
    // the door square does not hide it, and the lord's own square comes last.
    EXPECT_EQ(Entries(), (std::vector<Entry>{{5, 4, 30, 0}, {5, 5, 33, 0}})) << "the door above, then the chest underfoot";
}
