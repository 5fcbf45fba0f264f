#include <gtest/gtest.h>

#include "game/bmap/unit.h"
#include "game/data/content.h"
#include "tests/game/bmap/unit_fixture.h"

namespace {

using namespace unittest;

class UnitRules : public UnitTablesTest {};

// ---- Loading the campaign's unit list ----

struct LoadedUnit {
    int index, charId, classId, level, exp, x, y;
    int hp, pow, skl, spd, def, res, lck;
    int items[3];
    u32 state;
};

// Checked by hand against the rules with the fixture's random state: the Lord and Pick have
// the class bases plus their own and no autolevel; the Rider gains 2 levels by level-up
// checks; the Soldier 4 autolevelled levels of its class's growths; the Warden, a boss, 9
// level-up checks of its own growths on a scratch blue record (then exp 255, drop bit); the
// Husk is generated (class 0x48 from row 0, level 5 + 1, the Iron Axe, no second item) and
// autolevelled for 5 levels.
constexpr int kSword = kIronSword | 46 << 8, kBlade = kLordBlade | 20 << 8;
constexpr int kLance = kIronLance | 45 << 8;
constexpr int kSlayer = kHorseslayer | 16 << 8, kAxe = kIronAxe | 45 << 8, kPotion = kVulnerary | 3 << 8;
constexpr int kPicks = kLockpick | 15 << 8;
constexpr int kBladeChar = 0x0B, kBraveSword = 0x02 | 30 << 8;
const LoadedUnit kTestChapter[] = {
    // index, char, class, level, exp, x, y, HP, pow, skl, spd, def, res, lck, items, state
    {0x01, kLord, kSwordfighter, 1, 95, 2, 3, 18, 5, 9, 9, 4, 2, 5, {kSword, kBlade, kPotion}, 0},
    {0x02, kRiderChar, kRider, 3, 0, 3, 4, 22, 8, 5, 8, 7, 0, 3, {kLance, kSlayer, 0}, 0},
    {0x03, kPick, kThief, 2, 0, 1, 5, 16, 3, 6, 12, 2, 0, 8, {kSword, kPicks, 0}, 0},
    {0x04, kBladeChar, kSwordfighter, 2, 0, 8, 3, 17, 5, 8, 8, 4, 1, 4, {kBraveSword, kSword, 0}, 0},
    {0x05, 0x0E, kSwordfighter, 1, 0, 16, 3, 17, 5, 8, 9, 3, 2, 4, {kSword, 0, 0}, 0},   // by the village
    {0x06, 0x0F, kThief, 1, 0, 18, 4, 16, 3, 6, 12, 2, 0, 6, {kPicks, 0, 0}, 0},        // by the chest
    {0x81, kSoldier, kSwordfighter, 5, 255, 10, 3, 19, 5, 9, 10, 4, 2, 1, {kSword, 0, 0}, 0},
    {0x82, kWarden, kArmour, 10, 255, 15, 6, 30, 9, 10, 3, 17, 4, 3, {kLance, kPotion, 0}, US_DROP_ITEM},
    {0x83, kHusk, kHuskClass, 6, 255, 12, 8, 24, 7, 4, 5, 2, 0, 1, {kAxe, 0, 0}, 0},
    {0x84, 0x81, kArmour, 1, 255, 1, 3, 18, 5, 2, 1, 3, 0, 0, {kLance, 0, 0}, 0},   // the Guard, defence 9 - 6
};

TEST_F(UnitRules, TestChapterLoadsTheTabledUnits) {
    const UnitDefinition* list = FindContentUnitList("TestChapter");
    ASSERT_NE(list, nullptr);
    // The eighth definition (allegiance 3) makes no unit but is counted.
    EXPECT_EQ(LoadUnits(list), 11);

    for (const LoadedUnit& want : kTestChapter) {
        SCOPED_TRACE(want.index);
        Unit* unit = GetUnit(want.index);
        ASSERT_TRUE(UNIT_IS_VALID(unit));
        EXPECT_EQ(UNIT_CHAR_ID(unit), want.charId);
        EXPECT_EQ(UNIT_CLASS_ID(unit), want.classId);
        EXPECT_EQ(unit->level, want.level);
        EXPECT_EQ(unit->exp, want.exp);
        EXPECT_EQ(unit->xPos, want.x);
        EXPECT_EQ(unit->yPos, want.y);
        EXPECT_EQ(unit->maxHP, want.hp);
        EXPECT_EQ(unit->curHP, want.hp);
        const int stats[] = {unit->pow, unit->skl, unit->spd, unit->def, unit->res, unit->lck};
        const int wantStats[] = {want.pow, want.skl, want.spd, want.def, want.res, want.lck};
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(stats[i], wantStats[i]) << "stat " << i;
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(unit->items[i], want.items[i]) << "slot " << i;
        EXPECT_EQ(unit->items[3], 0);
        EXPECT_EQ(unit->state, want.state);
    }
    // The Lord's support record gives its first partner's starting exp.
    EXPECT_EQ(GetUnit(0x01)->supports[0], 10);
    // The scratch record of the Warden's levels is free again, and nothing else was made.
    EXPECT_FALSE(UNIT_IS_VALID(GetUnit(0x07)));
    EXPECT_FALSE(UNIT_IS_VALID(GetUnit(0x85)));
    EXPECT_EQ(GetFreeUnit(FACTION_GREEN), GetUnit(0x41));
}

TEST_F(UnitRules, ExperienceByFactionAndLevel) {
    // A definition's starting experience (its spare byte, 0 none) is taken by a unit that can
    // gain experience; 100 and above are no experience and are left out.
    struct Case { int allegiance, level, start, exp; } const cases[] = {
        {0, 20, 0, 255}, {0, 19, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 255}, {2, 19, 0, 255},
        {0, 1, 95, 95}, {0, 1, 99, 99}, {0, 1, 100, 0}, {0, 20, 95, 255}, {2, 5, 95, 255},
    };
    for (const Case& c : cases) {
        InitUnits();
        UnitDefinition def = Definition(kPick, c.allegiance, c.level, 1, 1);
        def.startExp = (u8)c.start;
        Unit* unit = LoadUnit(&def);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->exp, c.exp) << "allegiance " << c.allegiance << " level " << c.level << " start " << c.start;
    }
}

TEST_F(UnitRules, LoadUnitWithoutARecordMakesNothing) {
    FillFaction(FACTION_GREEN, 20);
    UnitDefinition green = Definition(kPick, 1, 1, 1, 1);
    EXPECT_EQ(LoadUnit(&green), nullptr);
    UnitDefinition invalid = Definition(kPick, 3, 1, 1, 1);
    EXPECT_EQ(LoadUnit(&invalid), nullptr);
    EXPECT_EQ(GetFreeBlueUnit(), GetUnit(0x01));
}

// With all 62 blue records used there is no scratch record for a boss's level-up checks:
// the boss is autolevelled in its own record instead.
TEST_F(UnitRules, BossLoadsWithEveryBlueRecordUsed) {
    FillFaction(FACTION_BLUE, 62);
    UnitDefinition def = Definition(kWarden, 2, 10, 4, 4, {kIronLance}, true);
    Unit* boss = LoadUnit(&def);
    ASSERT_EQ(boss, GetUnit(0x81));
    EXPECT_EQ(boss->level, 10);
    EXPECT_EQ(boss->exp, 255);
    // 9 levels of the Armour class's growths (checked by hand with the fixture's state).
    const int stats[] = {boss->maxHP, boss->pow, boss->skl, boss->spd, boss->def, boss->res, boss->lck};
    const int want[] = {32, 11, 7, 3, 15, 2, 5};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(stats[i], want[i]) << "stat " << i;
    int used = 0;
    FOR_EACH_USED_UNIT(unit, 1, 0x3F) {
        EXPECT_EQ(UNIT_CHAR_ID(unit), kSoldier);
        used++;
    }
    EXPECT_EQ(used, 62);
}

TEST_F(UnitRules, StatCapsByFaction) {
    struct Case { int index, maxHp, want; } const cases[] = {
        {0x81, 100, 100}, {0x81, 127, 120}, {0x01, 100, 60}, {0x41, 61, 60}, {0xC1, 100, 60},
    };
    for (const Case& c : cases) {
        Unit* unit = PutUnit(c.index, kSoldier, kSwordfighter);
        unit->maxHP = c.maxHp;
        unit->pow = 25;
        unit->lck = 35;
        unit->movBonus = 12;
        UnitCheckStatCaps(unit);
        EXPECT_EQ(unit->maxHP, c.want) << "unit " << c.index;
        EXPECT_EQ(unit->pow, 20);
        EXPECT_EQ(unit->lck, 30);
        EXPECT_EQ(unit->movBonus, 15 - 5);
    }
}

TEST_F(UnitRules, AutolevelBelowTheBaseLevelLevelsNothing) {
    Unit* unit = PutUnit(0x01, kPick, kThief);
    unit->level = 0;
    const RNState before = gRNSeeds;
    UnitAutolevelRealistic(unit);
    EXPECT_EQ(unit->level, 1);  // put at the base level, with no level-up
    EXPECT_EQ(unit->maxHP, 20);
    EXPECT_EQ(gRNSeeds.r0, before.r0);
}

// A character that takes the preceding character's record keeps its own when there is none.
TEST_F(UnitRules, PrecedingCharacterRecord) {
    ClassData borrowing = *GetClassData(kSwordfighter);
    borrowing.attributes |= CA_REF_PREV_CHAR;
    Unit* unit = PutUnit(0x01, kPick, kSwordfighter);
    unit->pClassData = &borrowing;
    FixROMUnitStructPtr(unit);
    EXPECT_EQ(unit->pCharacterData, GetCharacterData(kRiderChar));
    unit->pCharacterData = GetCharacterData(kLord);
    FixROMUnitStructPtr(unit);
    EXPECT_EQ(unit->pCharacterData, GetCharacterData(kLord));
}

// ---- Lookup and free records ----

// The scans run over faction + 1 .. faction + 63, past the last record of every table but
// the blue one: indices without a record are never taken as free.
TEST_F(UnitRules, FreeRecordsNeverComeFromLookupGaps) {
    struct Case { int faction, records; } const cases[] = {
        {FACTION_BLUE, 62}, {FACTION_GREEN, 20}, {FACTION_RED, 50}, {FACTION_PURPLE, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faction);
        InitUnits();
        FillFaction(c.faction, c.records - 1);
        EXPECT_EQ(GetFreeUnit(c.faction), GetUnit(c.faction + c.records));
        FillFaction(c.faction, c.records);
        EXPECT_EQ(GetFreeUnit(c.faction), nullptr);
        EXPECT_FALSE(IsUnitSlotAvailable(c.faction));
        int visited = 0;
        FOR_EACH_USED_UNIT(unit, c.faction + 1, c.faction + 0x3F) {
            EXPECT_EQ(unit, GetUnit(unit->index));
            visited++;
        }
        EXPECT_EQ(visited, c.records);
        EXPECT_EQ(GetUnitFromCharIdAndFaction(kLord, c.faction), nullptr);
    }
    // Each index of a record leads to its place in its table, and holds its index.
    struct Place { int index; const Unit* record; } const places[] = {
        {0x01, &gUnitArrayBlue[0]}, {0x3E, &gUnitArrayBlue[61]}, {0x41, &gUnitArrayGreen[0]},
        {0x54, &gUnitArrayGreen[19]}, {0x81, &gUnitArrayRed[0]}, {0xB2, &gUnitArrayRed[49]},
        {0xC1, &gUnitArrayPurple[0]}, {0xC5, &gUnitArrayPurple[4]},
    };
    InitUnits();
    for (const Place& p : places) {
        EXPECT_EQ(GetUnit(p.index), p.record) << p.index;
        EXPECT_EQ(p.record->index, p.index);
    }
    EXPECT_EQ(GetUnit(0x00), nullptr);
    EXPECT_EQ(GetUnit(0x3F), nullptr);
    EXPECT_EQ(GetUnit(0x40), nullptr);
    EXPECT_EQ(GetUnit(0x80), nullptr);
    EXPECT_EQ(GetUnit(0xC0), nullptr);
    EXPECT_EQ(GetUnit(0xFF), nullptr);
    EXPECT_EQ(GetUnit(0x55), nullptr);
    EXPECT_EQ(GetUnit(0xB3), nullptr);
    EXPECT_EQ(GetUnit(0xC6), nullptr);
    EXPECT_EQ(GetUnit(0x1B2), GetUnit(0xB2));
}

TEST_F(UnitRules, ClearAndCopyKeepTheIndex) {
    Unit* a = PutUnit(0x05, kLord, kSwordfighter, 3, 4);
    Unit* b = PutUnit(0x85, kSoldier, kSwordfighter);
    CopyUnit(a, b);
    EXPECT_EQ(b->index, 0x85);
    EXPECT_EQ(b->pCharacterData, a->pCharacterData);
    EXPECT_EQ(b->xPos, 3);
    ClearUnit(a);
    EXPECT_EQ(a->index, 0x05);
    EXPECT_EQ(a->pCharacterData, nullptr);
    EXPECT_EQ(GetUnitFromCharId(kLord), b);
}

// ---- Inventory ----

TEST_F(UnitRules, RemoveItemPacksTheRest) {
    Unit* unit = PutUnit(0x01, kLord, kSwordfighter);
    for (int id : {kIronSword, kLordBlade, kVulnerary})
        UnitAddItem(unit, id);
    UnitRemoveItem(unit, 0);
    const u16 want[5] = {kLordBlade, kVulnerary, 0, 0, 0};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(unit->items[i], want[i]) << "slot " << i;
    EXPECT_EQ(GetUnitItemCount(unit), 2);
}

TEST_F(UnitRules, AddItemFillsTheFirstEmptySlotUntilFull) {
    Unit* unit = PutUnit(0x01, kLord, kSwordfighter);
    for (int i = 0; i < 5; i++)
        EXPECT_TRUE(UnitAddItem(unit, kIronSword + i));
    EXPECT_FALSE(UnitAddItem(unit, kVulnerary));
    EXPECT_FALSE(UnitHasItem(unit, kVulnerary));
    EXPECT_TRUE(UnitHasItem(unit, kIronSword | 7 << 8));
}

// The last item is the one a unit with the drop bit leaves: the last one held.
TEST_F(UnitRules, LastItemIsTheLastHeld) {
    struct Case { std::initializer_list<int> items; int last; } const cases[] = {
        {{}, 0}, {{kIronSword}, kIronSword}, {{kIronSword, kLordBlade, kVulnerary}, kVulnerary},
        {{1, 2, 3, 4, 5}, 5},
    };
    for (const Case& c : cases) {
        Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter);
        for (int id : c.items)
            UnitAddItem(unit, id);
        EXPECT_EQ(GetUnitLastItem(unit), c.last) << c.items.size() << " items";
    }
}

TEST_F(UnitRules, KeyItemSlots) {
    Unit* thief = PutUnit(0x01, kPick, kThief);
    UnitAddItem(thief, kIronSword);
    UnitAddItem(thief, kLockpick);
    EXPECT_EQ(GetUnitKeyItemSlotForTerrain(thief, 30), 1);
    Unit* lord = PutUnit(0x02, kLord, kSwordfighter);
    UnitAddItem(lord, kIronSword);
    // No key opens a plain, even with empty slots.
    EXPECT_EQ(GetUnitKeyItemSlotForTerrain(lord, kPlain), -1);
    EXPECT_EQ(GetUnitKeyItemSlotForTerrain(lord, 30), -1);
}

// ---- Stats ----

TEST_F(UnitRules, AidAndRescue) {
    Unit* rider = PutUnit(0x01, kRiderChar, kRider);
    Unit* lord = PutUnit(0x02, kLord, kSwordfighter);
    Unit* pick = PutUnit(0x03, kPick, kThief);
    EXPECT_EQ(GetUnitAid(rider), 25 - 9);
    EXPECT_EQ(GetUnitAid(lord), 6 - 1);
    EXPECT_TRUE(CanUnitRescue(rider, pick));
    EXPECT_FALSE(CanUnitRescue(lord, pick));
    EXPECT_EQ(GetUnitFogViewRange(pick), 5);
    gPlaySt.chapterVisionRange = 3;
    pick->torchDuration = 2;
    EXPECT_EQ(GetUnitFogViewRange(pick), 10);
}

TEST_F(UnitRules, HpStaysWithinZeroAndMax) {
    Unit* unit = PutUnit(0x01, kLord, kSwordfighter);
    AddUnitHp(unit, 5);
    EXPECT_EQ(unit->curHP, 20);
    AddUnitHp(unit, -25);
    EXPECT_EQ(unit->curHP, 0);
    SetUnitHp(unit, 30);
    EXPECT_EQ(unit->curHP, 20);
    unit->curHP = 25;
    EXPECT_EQ(GetUnitCurrentHp(unit), 20);
    EXPECT_EQ(unit->curHP, 20);
}

TEST_F(UnitRules, PromotedLevelBonusByDifficulty) {
    EXPECT_EQ(GetCurrentPromotedLevelBonus(), 9);
    gPlaySt.chapterStateBits = 0x40;
    EXPECT_EQ(GetCurrentPromotedLevelBonus(), 19);
}

// ---- Monsters ----

TEST_F(UnitRules, WeightedPick) {
    const u8 weights[2] = {30, 20};
    struct Case { int roll, pick; } const cases[] = {
        {0, 0}, {29, 0}, {30, 1}, {49, 1}, {50, 255}, {99, 255},
    };
    for (const Case& c : cases) {
        ForceRoll(c.roll);
        EXPECT_EQ(SelectFromWeightedArray(weights, 2), c.pick) << "roll " << c.roll;
    }
    // One random number is drawn even with nothing to pick from.
    const RNState start = gRNSeeds;
    EXPECT_EQ(SelectFromWeightedArray(weights, 0), 255);
    const RNState after = gRNSeeds;
    gRNSeeds = start;
    NextRN();
    EXPECT_EQ(after.r0, gRNSeeds.r0);
    EXPECT_EQ(after.r1, gRNSeeds.r1);
    EXPECT_EQ(after.r2, gRNSeeds.r2);
}

TEST_F(UnitRules, MonsterLevelStaysWithin1And20) {
    // Offsets -2..+4 for the cumulative weights 5, 15, 64, 84, 94, 99, 100.
    struct Case { int level, roll, want; } const cases[] = {
        {1, 0, 1}, {1, 4, 1}, {2, 10, 1}, {3, 10, 2}, {5, 50, 5}, {5, 99, 9}, {17, 99, 20}, {20, 99, 20},
        {20, 0, 18},
    };
    for (const Case& c : cases) {
        ForceRoll(c.roll);
        EXPECT_EQ(GenerateMonsterLevel(c.level), c.want) << "level " << c.level << " roll " << c.roll;
    }
}

// A pick that misses (weights below 100) is no class and no item, never an index.
TEST_F(UnitRules, MissedMonsterPicks) {
    // Row 1 of the campaign's class weights is empty.
    EXPECT_EQ(GenerateMonsterClass(1), 0);
    EXPECT_EQ(GenerateMonsterClass(30), 0);

    MonsterItemsRow row{};
    row.classId = kHuskClass;
    row.weaponSetWeights[0] = 40;
    ForceRoll(70);
    EXPECT_EQ(GenerateMonsterItemsFromRow(&row), 0u);
    ForceRoll(10);
    EXPECT_EQ(GenerateMonsterItemsFromRow(&row), u32(kIronAxe) << 16);

    // A generated unit whose row picks no class takes its character's own class.
    UnitDefinition def = Definition(kHusk, 2, 5, 3, 3);
    def.genMonster = 1;
    def.classIndex = 1;
    Unit* unit = LoadUnit(&def);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(UNIT_CLASS_ID(unit), kHuskClass);
    EXPECT_EQ(GetItemIndex(unit->items[0]), kIronAxe);
}

TEST_F(UnitRules, MonsterItemsOfTheCampaignRow) {
    EXPECT_EQ(GenerateMonsterItems(kSwordfighter), 0u);  // no row
    // The Husk row: weapon set 0 (the Iron Axe) at weight 100, the Vulnerary set at weight 50.
    // The fixture's rolls are 96, 4, 42, 6, then 55, 26, 98: the second item comes with a
    // roll of 42 and not with one of 98.
    EXPECT_EQ(GenerateMonsterItems(kHuskClass), u32(kIronAxe) << 16 | kVulnerary);
    EXPECT_EQ(GenerateMonsterItems(kHuskClass), u32(kIronAxe) << 16);
}

// ---- Rescue, death and faction ----

TEST_F(UnitRules, DroppedUnitOfThePhasesFactionHasActed) {
    struct Case { int phase, carried; bool acted; } const cases[] = {
        {FACTION_BLUE, 0x02, true}, {FACTION_RED, 0x02, false}, {FACTION_GREEN, 0x41, true},
    };
    for (const Case& c : cases) {
        gPlaySt.faction = c.phase;
        Unit* carrier = PutUnit(0x01, kRiderChar, kRider, 2, 2);
        Unit* carried = PutUnit(c.carried, kPick, kThief);
        UnitRescue(carrier, carried);
        EXPECT_EQ(carried->state, US_RESCUED | US_HIDDEN);
        EXPECT_EQ(carried->xPos, 2);
        UnitDrop(carrier, 3, 2);
        EXPECT_EQ(carrier->state, 0u);
        EXPECT_EQ(carrier->rescue, 0);
        EXPECT_EQ(carried->rescue, 0);
        EXPECT_EQ(carried->xPos, 3);
        EXPECT_EQ(carried->state, c.acted ? US_UNSELECTABLE : 0u) << "phase " << c.phase;
    }
}

TEST_F(UnitRules, KilledBlueUnitsStayDeadOthersAreFreed) {
    Unit* lord = PutUnit(0x01, kLord, kSwordfighter);
    Unit* soldier = PutUnit(0x81, kSoldier, kSwordfighter);
    UnitKill(lord);
    UnitKill(soldier);
    EXPECT_EQ(lord->state, US_DEAD | US_HIDDEN);
    EXPECT_TRUE(UNIT_IS_VALID(lord));
    EXPECT_FALSE(UNIT_IS_VALID(soldier));
}

TEST_F(UnitRules, ChangeFactionMovesTheRecord) {
    Unit* carrier = PutUnit(0x81, kSoldier, kSwordfighter, 4, 4);
    carrier->exp = 255;
    carrier->level = 5;
    carrier->state = US_DROP_ITEM;
    Unit* carried = PutUnit(0x82, kHusk, kHuskClass);
    UnitRescue(carrier, carried);
    PutUnit(0x01, kLord, kSwordfighter);
    gActiveUnit = carrier;

    UnitChangeFaction(carrier, FACTION_BLUE);
    Unit* moved = GetUnit(0x02);
    EXPECT_EQ(gActiveUnit, moved);
    EXPECT_FALSE(UNIT_IS_VALID(carrier));
    EXPECT_EQ(UNIT_CHAR_ID(moved), kSoldier);
    EXPECT_EQ(moved->exp, 0);
    EXPECT_EQ(moved->state, US_RESCUING);
    EXPECT_EQ(carried->rescue, 0x02);
    EXPECT_EQ(moved->xPos, 4);
}

// The carried unit of a dying unit goes to the nearest free square it can stand on; of
// squares at the same distance the last one scanned (bottom row first, right to left) wins.
TEST_F(UnitRules, DeathDropSquare) {
    Unit* dying = PutUnit(0x81, kSoldier, kSwordfighter, 3, 2);
    Unit* carried = PutUnit(0x82, kHusk, kHuskClass);
    UnitRescue(dying, carried);
    grid_[kUnitGrid][2][3] = 0x81;
    grid_[kTerrain][2][3] = kClosed;  // the carried unit cannot stay on the dying unit's square
    int x = -7, y = -7;
    ASSERT_TRUE(UnitGetDeathDropLocation(dying, &x, &y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);

    // The acting unit's square counts as taken for the search only.
    Unit* actor = PutUnit(0x01, kLord, kSwordfighter, 3, 1);
    gActiveUnit = actor;
    ASSERT_TRUE(UnitGetDeathDropLocation(dying, &x, &y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(grid_[kUnitGrid][1][3], 0);

    // Fog-hidden units and closed terrain (which the flying search cannot reach either) are
    // passed over.
    grid_[kHidden][2][2] = 1;
    grid_[kTerrain][2][4] = kClosed;
    grid_[kTerrain][3][3] = kClosed;
    ASSERT_TRUE(UnitGetDeathDropLocation(dying, &x, &y));
    EXPECT_EQ(x, 3);  // the top one of the eight squares at distance 2
    EXPECT_EQ(y, 0);
}

TEST_F(UnitRules, DeathDropWithoutAFreeSquareFails) {
    Unit* dying = PutUnit(0x81, kSoldier, kSwordfighter, 3, 2);
    Unit* carried = PutUnit(0x82, kHusk, kHuskClass);
    UnitRescue(dying, carried);
    BmMapFill(grid_[kTerrain], kClosed);   // nothing to reach, nothing to stand on
    int x = -7, y = -7;
    EXPECT_FALSE(UnitGetDeathDropLocation(dying, &x, &y));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
    // A unit carrying nobody has nothing to drop.
    Unit* alone = PutUnit(0x83, kSoldier, kSwordfighter, 1, 1);
    EXPECT_FALSE(UnitGetDeathDropLocation(alone, &x, &y));
}

// ---- Movement and turns ----

TEST_F(UnitRules, BeginActionAndMove) {
    Unit* unit = PutUnit(0x01, kLord, kSwordfighter, 2, 3);
    grid_[kUnitGrid][3][2] = 0x01;
    gActionData.moveCount = 4;
    UnitBeginAction(unit);
    EXPECT_EQ(gActiveUnit, unit);
    EXPECT_EQ(gActiveUnitId, 0x01);
    EXPECT_EQ(gActiveUnitMoveOrigin[0], 2);
    EXPECT_EQ(gActiveUnitMoveOrigin[1], 3);
    EXPECT_EQ(gActionData.subjectIndex, 0x01);
    EXPECT_EQ(gActionData.moveCount, 0);
    EXPECT_EQ(gBmSt.unk3F, 255);
    EXPECT_EQ(unit->state, US_HIDDEN);
    EXPECT_EQ(grid_[kUnitGrid][3][2], 0);

    MoveActiveUnit(4, 3);
    EXPECT_EQ(unit->xPos, 4);
    EXPECT_EQ(unit->state, US_UNSELECTABLE);
    // A unit at 0 HP stays hidden.
    UnitBeginAction(unit);
    unit->curHP = 0;
    MoveActiveUnit(5, 3);
    EXPECT_EQ(unit->state, US_HIDDEN | US_UNSELECTABLE);
}

TEST_F(UnitRules, CantoNeedsAnEnterableNeighbour) {
    Unit* unit = PutUnit(0x01, kRiderChar, kRider, 0, 2);  // 7 move
    gActiveUnit = unit;
    grid_[kUnitGrid][1][0] = 0x81;    // up: an enemy
    grid_[kTerrain][3][0] = kClosed;  // down: closed
    grid_[kTerrain][2][1] = kForest;  // right: costs 2; left is off the map
    gActionData.moveCount = 6;
    EXPECT_FALSE(CanUnitMove());
    gActionData.moveCount = 5;
    EXPECT_TRUE(CanUnitMove());
    // An ally does not stand in the way.
    gActionData.moveCount = 6;
    grid_[kUnitGrid][1][0] = 0x02;
    EXPECT_TRUE(CanUnitMove());
    EXPECT_TRUE(CanUnitCrossTerrain(unit, kFort));
    EXPECT_FALSE(CanUnitCrossTerrain(unit, kClosed));
}

TEST_F(UnitRules, TurnTickCountsTimersDown) {
    gPlaySt.faction = FACTION_BLUE;
    Unit* recovering = PutUnit(0x01, kLord, kSwordfighter);
    SetUnitStatusExt(recovering, UNIT_STATUS_RECOVER, 3);
    Unit* poisoned = PutUnit(0x02, kPick, kThief);
    SetUnitStatusExt(poisoned, UNIT_STATUS_POISON, 1);
    poisoned->barrierDuration = 2;
    poisoned->torchDuration = 1;
    Unit* rescued = PutUnit(0x03, kRiderChar, kRider);
    SetUnitStatusExt(rescued, UNIT_STATUS_SLEEP, 3);
    rescued->state = US_RESCUED;
    Unit* enemy = PutUnit(0x81, kSoldier, kSwordfighter);
    SetUnitStatusExt(enemy, UNIT_STATUS_SLEEP, 3);

    TickActiveFactionTurn();
    EXPECT_EQ(recovering->statusIndex, UNIT_STATUS_RECOVER);
    EXPECT_EQ(recovering->statusDuration, 3);
    // One turn left: 0 turns, the kind kept in the low nibble.
    EXPECT_EQ(reinterpret_cast<const u8*>(poisoned)[48], UNIT_STATUS_POISON);
    EXPECT_EQ(poisoned->barrierDuration, 1);
    EXPECT_EQ(poisoned->torchDuration, 0);
    EXPECT_EQ(rescued->statusDuration, 3);
    EXPECT_EQ(enemy->statusDuration, 3);
}

TEST_F(UnitRules, PhaseStartClearsOnlyThatFactionsTurnBits) {
    gPlaySt.faction = FACTION_RED;
    Unit* blue = PutUnit(0x01, kLord, kSwordfighter);
    Unit* red = PutUnit(0x81, kSoldier, kSwordfighter);
    blue->state = red->state = US_UNSELECTABLE | US_HAS_MOVED | US_BIT10 | US_HIDDEN;
    ClearActiveFactionGrayedStates();
    EXPECT_EQ(red->state, US_HIDDEN);
    EXPECT_EQ(blue->state, US_UNSELECTABLE | US_HAS_MOVED | US_BIT10 | US_HIDDEN);
}

TEST_F(UnitRules, MagicSealReachesTenSquares) {
    ClassData sealing = *GetClassData(kSwordfighter);
    sealing.attributes |= CA_MAGICSEAL;
    PutUnit(0x85, kSoldier, kSwordfighter, 2, 2)->pClassData = &sealing;
    EXPECT_TRUE(IsPositionMagicSealed(9, 5));
    EXPECT_FALSE(IsPositionMagicSealed(10, 5));
    Unit* unit = PutUnit(0x01, kLord, kSwordfighter, 20, 20);
    EXPECT_FALSE(IsUnitMagicSealed(unit));
    SetUnitStatus(unit, UNIT_STATUS_SILENCED);
    EXPECT_TRUE(IsUnitMagicSealed(unit));
}

// ---- Chapter change and the unit stack ----

TEST_F(UnitRules, CountsAndTemporaryUnits) {
    PutUnit(0x01, kLord, kSwordfighter);
    PutUnit(0x02, kPick, kThief)->state = US_DEAD;
    PutUnit(0x03, kRiderChar, kRider)->state = US_BIT16;
    PutUnit(0x41, kSoldier, kSwordfighter);
    PutUnit(0x81, kSoldier, kSwordfighter);
    PutUnit(0x82, kSoldier, kSwordfighter)->state = US_DEAD;
    EXPECT_EQ(CountAvailableBlueUnits(), 1);
    EXPECT_EQ(CountRedUnits(), 1);
    EXPECT_EQ(CountGreenUnits(), 1);
    ClearTemporaryUnits();
    EXPECT_EQ(CountRedUnits(), 0);
    EXPECT_EQ(CountGreenUnits(), 0);
    EXPECT_EQ(GetUnit(0x01)->state, US_HIDDEN);
}

TEST_F(UnitRules, UnitStackRoundTrip) {
    static Unit stack[64];
    InitUnitStack(stack);
    Unit* lord = PutUnit(0x05, kLord, kSwordfighter, 1, 1);
    Unit* pick = PutUnit(0x09, kPick, kThief, 2, 2);
    PushUnit(lord);
    PushUnit(pick);
    EXPECT_EQ(lord->maxHP, 0);
    LoadPlayerUnitsFromUnitStack();
    EXPECT_EQ(UNIT_CHAR_ID(GetUnit(0x01)), kLord);
    EXPECT_EQ(GetUnit(0x01)->maxHP, 20);
    EXPECT_EQ(UNIT_CHAR_ID(GetUnit(0x02)), kPick);
    EXPECT_EQ(GetUnit(0x02)->index, 0x02);
    EXPECT_FALSE(UNIT_IS_VALID(GetUnit(0x05)));

    // A stack pushed past 62 records fills the blue table and no more.
    InitUnitStack(stack);
    for (int i = 0; i < 64; i++)
        PushUnit(GetUnit(0x02));
    LoadPlayerUnitsFromUnitStack2();
    EXPECT_EQ(GetUnit(0x3E)->index, 0x3E);
    EXPECT_TRUE(UNIT_IS_VALID(GetUnit(0x3E)));
    EXPECT_EQ(GetUnit(0x81)->index, 0x81);
    EXPECT_FALSE(UNIT_IS_VALID(GetUnit(0x81)));
}

}  // namespace
