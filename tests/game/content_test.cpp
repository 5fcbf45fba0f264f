// The content sets and their compiler: the supplied set and the test campaign pass the
// checker, broken sets are refused with the line at fault, and the test program's tables
// hold the campaign.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "game/bmap/arena.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/data/content.h"
#include "game/engine/gamectrl.h"
#include "tests/support/run_program.h"

// Records of the campaign the tests look at (their names come from the set).
extern u8 Support_Lord[24];
// The tests compare this array by address against a class's moveCostNormal, so they check that the
// record points at the shared costs and not merely that the numbers agree.
extern s8 Terrain_FootMove[kTerrainCount];
// Declared without const because the reload test writes to its first row, and without a size, so
// the length has to be found from the zero record that ends the list.
extern UnitDefinition UnitList_TestChapter[];

namespace {

namespace fs = std::filesystem;

// Runs the content compiler as a separate process and hands back its exit code and error text. The
// program's path has to come first in argv, with the caller's arguments after it. The tests use
// two forms: "--check DIR" only checks a set, while "DIR OUT" also writes the tables as source to
// OUT.
ProgramRun Contentgen(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {MV8PC_CONTENTGEN};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

// Both sets must exit with 0, but that alone is not enough: a warning leaves the exit code at 0,
// as the campaign shows. The error text is therefore checked as well.
TEST(ContentSet, TheSuppliedSetAndTheCampaignPassTheChecker) {
    for (const char* dir : {"/data", "/tools/testcart/campaign"}) {
        ProgramRun run = Contentgen({"--check", std::string(MV8PC_SOURCE_DIR) + dir});
        EXPECT_EQ(run.exitCode, 0) << dir << ": " << run.err;
        // The campaign's crown is worth more than a 16-bit price on purpose (the sell screen's
        // case): its warning is the one line expected.
        if (std::string(dir) == "/data") {
            EXPECT_EQ(run.err, "") << dir;
            continue;
        }
        // One newline means one message, so a second warning fails here even when the expected one
        // is present. The search below then pins which warning it is; its price is one and a half
        // times the cost, 600000 x 3 / 2 = 900000.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(": warning: item 0xC2 costs 600000; its preparations price 900000 is above 65,535\n"),
                  std::string::npos)
            << run.err;
    }
}

// A small set that passes, in a temporary folder; a case adds lines to one of its files.
class BrokenSet : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir();
        Write("characters.txt", "character 1 defaultClass=1\n");
        Write("classes.txt", "class 1 bases=16\nterrain Foot 1:1\n");
        Write("items.txt", "item 1 maxUses=40\nbonus Plus hpBonus=1\n");
        Write("units.txt", "");
        Write("monsters.txt", "monsterclass 0 classes=1 weights=100\n");
        Write("chapters.txt", "");
    }
    // The fault cases also call this by hand between rounds, so it must leave nothing behind that
    // a following SetUp depends on.
    void TearDown() override { fs::remove_all(dir); }
    // Mode "w" replaces the file and "a" adds to its end, creating it if needed; that is how
    // worldmap.txt, which the base set does not have, comes to exist with its first line numbered
    // 1. The assertion returns from this helper only, so a caller goes on after a failed open.
    void Write(const std::string& file, const std::string& text, const char* mode = "w") {
        FILE* f = fopen((dir + "/" + file).c_str(), mode);
        ASSERT_TRUE(f);
        fputs(text.c_str(), f);
        fclose(f);
    }
    // The set's folder, replaced by each SetUp. Expected messages are put together from it because
    // the checker prints the path in front of the file name.
    std::string dir;
};

// The baseline for the fault cases: since the set passes untouched, a refusal there comes from the
// line that was added.
TEST_F(BrokenSet, TheBaseSetPasses) {
    ProgramRun run = Contentgen({"--check", dir});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(BrokenSet, EachFaultIsReportedAtItsLine) {
    const struct {
        const char* what;
        const char* file;
        const char* lines;
        // Matched as part of the error text, so an entry may stop before the end of the printed
        // line; "char names character 7" leaves the rest open.
        const char* message;   // after "DIR/"
    } cases[] = {
        {"missing class", "characters.txt", "character 2 defaultClass=5\n",
         "characters.txt:2: defaultClass names class 5 (0x5), which the set does not give"},
        {"dangling reference", "items.txt", "item 2 pStatBonuses=@Missing\n",
         "items.txt:3: pStatBonuses=@Missing: the set has no bonus record Missing"},
        {"reference to another kind", "items.txt", "item 2 pStatBonuses=@Foot\n",
         "items.txt:3: pStatBonuses=@Foot: the set has no bonus record Foot"},
        {"unit list naming a missing item", "units.txt", "units Ch char=1 items=1,0x30\n",
         "units.txt:1: items names item 48 (0x30), which the set does not give"},
        {"unit list naming a missing character", "units.txt", "units Ch char=1\nunits Ch char=7\n",
         "units.txt:2: char names character 7"},
        {"out-of-range id", "classes.txt", "class 144 bases=1\n", "classes.txt:3: class 144 is out of range 1-143"},
        {"unknown field", "items.txt", "item 1 mite=5\n", "items.txt:3: item has no field 'mite'"},
        {"list too long", "units.txt", "units Ch char=1 items=1,1,1,1,1\n", "units.txt:1: items holds 4 values; 5 given"},
        {"value too large", "classes.txt", "class 1 baseHP=200\n",
         "classes.txt:3: baseHP value 200 does not fit (-128 to 127)"},
        {"bit field too large", "units.txt", "units Ch char=1 x=64\n", "units.txt:1: x is 64; it takes 0-63"},
        {"experience of 100", "units.txt", "units Ch char=1 exp=100\n", "units.txt:1: exp is 100; it takes 0-99"},
        {"number with a leading zero", "classes.txt", "class 1 baseHP=010\n", "classes.txt:3: baseHP: '010' is not a number"},
        {"record without a key", "characters.txt", "character\n", "characters.txt:2: character needs a number"},
        {"unknown kind", "characters.txt", "charactr 1\n", "characters.txt:2: 'charactr' is not a kind of record"},
        {"record in the wrong file", "items.txt", "class 2\n", "items.txt:3: class records belong in classes.txt"},
        {"text not closed", "chapters.txt", "chapter 0 internalName=\"L00\n", "chapters.txt:1: a text is not closed"},
        {"effectiveness list ended early", "items.txt", "effectiveness Armor classes=1,0,1\n",
         "items.txt:3: classes: 0 inside the list would end it early"},
        {"unit list ended early", "units.txt", "units Ch char=1\nunits Ch level=3\n",
         "units.txt:2: a unit definition needs char= (character 0 would end the list here)"},
        {"missing monster row", "units.txt", "units Ch char=1 monster=1 class=3\n",
         "units.txt:1: monster=1 takes class= as a monsterclass row; row 3 is not in the set"},
        {"missing support partner", "characters.txt", "support S partners=9\n",
         "characters.txt:2: partners names character 9"},
        {"monster class missing", "monsters.txt", "monsterclass 1 classes=1,2 weights=50,50\n",
         "monsters.txt:2: classes names class 2"},
        {"monster weights short of a draw", "monsters.txt", "monsterweightset 0 weights=50,40\n",
         "monsters.txt:2: monsterweightset 0: weights add up to 90"},
        {"arena list naming a missing class", "classes.txt", "arena 1 classes=1,9\n",
         "classes.txt:3: classes names class 9"},
        {"arena list past the last", "classes.txt", "arena 3 classes=1\n", "classes.txt:3: arena 3 is out of range 0-2"},
        {"monster item row naming a missing set", "monsters.txt", "monsteritems 1 weaponSets=2 weaponSetWeights=100\n",
         "monsters.txt:2: monsteritems 1: weaponSets names monsteritemset 2, which the set does not give"},
        {"world-map node past the last", "worldmap.txt", "node 29 x=1\n", "worldmap.txt:1: node 29 is out of range 0-28"},
        {"world-map road to a missing node", "worldmap.txt", "path 0 nodes=0,29\n",
         "worldmap.txt:1: nodes: 29 is out of range 0-28"},
        {"world-map waypoints past six", "worldmap.txt", "path 1 waypoints=1:0:0,2:0:0,3:0:0,4:0:0,5:0:0,6:0:0,7:0:0\n",
         "worldmap.txt:1: waypoints: at most 6"},
        {"world-map shared list sharing another", "worldmap.txt", "path 1 waypointsOf=2\npath 2 waypointsOf=3\n",
         "worldmap.txt: path 1 shares the list of path 2, which shares another"},
        {"world-map cycle short", "worldmap.txt", "cycle 0 0,1,2\n", "worldmap.txt:1: cycle: 29 nodes expected"},
        {"world-map unknown line", "worldmap.txt", "road 1\n", "worldmap.txt:1: 'road' is not a world-map line"},
    };
    // All cases run within one test, and the trace text tells which of them a failure belongs to.
    // The checks are EXPECTs, so one failing case does not stop those after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once per test, not per case, so the folder is renewed by hand
        // to keep one case's fault out of the next. TearDown has to come first: SetUp overwrites
        // dir, and the old folder could then no longer be removed. The framework's own TearDown
        // removes the last one.
        TearDown();
        SetUp();
        Write(c.file, c.lines, "a");
        ProgramRun run = Contentgen({"--check", dir});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(dir + "/" + c.message), std::string::npos) << run.err;
    }
}

// The base units.txt is empty and passes, so this separates a file that is absent from one that
// has no records.
TEST_F(BrokenSet, AMissingFileIsNamed) {
    fs::remove(dir + "/units.txt");
    ProgramRun run = Contentgen({"--check", dir});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(dir + "/units.txt: missing"), std::string::npos) << run.err;
}

// The good run comes first to show that the compiler does write to this path; without it, the
// final check for an absent file would pass even if nothing were ever written.
TEST_F(BrokenSet, TheCompilerWritesNothingForABrokenSet) {
    const std::string out = dir + "/out.cpp";
    ProgramRun good = Contentgen({dir, out});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_TRUE(fs::exists(out));
    // The good run's output must go before the bad run, or the last check would find that file and
    // fail.
    fs::remove(out);
    Write("units.txt", "units Ch char=2\n");
    ProgramRun bad = Contentgen({dir, out});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("units.txt:1: char names character 2"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(out));
}

// ---- The test program's tables: the campaign ----

class CampaignTables : public ::testing::Test {
protected:
    // Reloading before each test gives it fresh tables, so the test that writes to them cannot
    // affect the others, whatever order they run in.
    void SetUp() override { LoadContentTables(); }
};

// Checks one filled class in detail, single fields of two others, and then a row the campaign
// leaves at its defaults.
TEST_F(CampaignTables, ClassesHoldTheirRecordsAndDefaultRowsAreSafe) {
    // Classes are numbered from 1 and the table has no row for 0, so class 0x10 is at row 0x0F.
    // Characters are stored the same way, but items are indexed by their id directly.
    const ClassData& hero = gClassData[0x10 - 1];
    EXPECT_EQ(hero.number, 0x10);
    EXPECT_EQ(hero.promotion, 0x01) << "a promoted class links its base class";
    EXPECT_EQ(hero.attributes, (u32)CA_PROMOTED);
    EXPECT_EQ(hero.baseHP, 22);
    EXPECT_EQ(hero.baseMov, 6);
    EXPECT_EQ(hero.maxPow, 25);
    EXPECT_EQ(hero.classRelativePower, 4);
    EXPECT_EQ(hero.growthLck, 25);
    EXPECT_EQ(hero.promotionHP, 4);
    EXPECT_EQ(hero.promotionRes, 1);
    EXPECT_EQ(hero.baseRanks[0], 71);
    EXPECT_EQ(hero.baseRanks[2], 31);
    EXPECT_EQ(hero.terrainDefense[12], 1);
    EXPECT_EQ(hero.terrainDefense[13], 2);
    EXPECT_EQ(hero.terrainAvoid[12], 20);
    EXPECT_EQ(hero.terrainResistance[13], 0);
    EXPECT_EQ(hero.moveCostNormal, Terrain_FootMove);
    // Equality on the whole word also proves that no other attribute bit is set, which testing the
    // two flags one by one would not.
    EXPECT_EQ(gClassData[0x05 - 1].attributes, (u32)(CA_MOUNTEDAID | CA_CANTO));
    EXPECT_EQ(gClassData[0x24 - 1].terrainDefense[12], 0) << "the flier takes no terrain bonus";

    // A default row still has its own number and real terrain tables, although its stats are 0.
    // The pointers must not be null, because code that looks up a terrain reads through them
    // without regard to whether the set gave the class.
    const ClassData& unused = gClassData[0x02 - 1];
    EXPECT_EQ(unused.number, 0x02);
    EXPECT_EQ(unused.baseHP, 0);
    for (const s8* costs : {unused.moveCostNormal, unused.moveCostRain, unused.moveCostSnow}) {
        // ASSERT ends the test here on a null pointer; an EXPECT would go on and read through it
        // in the loop below.
        ASSERT_NE(costs, nullptr);
        for (int t = 0; t < kTerrainCount; t++) EXPECT_EQ(costs[t], -1) << t;
    }
    // The defaults differ by kind: every movement cost is -1, while every terrain bonus is 0.
    for (const s8* bonuses : {unused.terrainDefense, unused.terrainAvoid, unused.terrainResistance}) {
        ASSERT_NE(bonuses, nullptr);
        for (int t = 0; t < kTerrainCount; t++) EXPECT_EQ(bonuses[t], 0) << t;
    }
}

// Covers a character with a support record, one without, and a default row. The absence of a
// record is a null pointer, not an empty record.
TEST_F(CampaignTables, CharactersAndTheirSupportRecord) {
    const CharacterData& lord = gCharacterData[1 - 1];
    EXPECT_EQ(lord.number, 1);
    EXPECT_EQ(lord.defaultClass, 0x01);
    EXPECT_EQ(lord.baseHP, 2);
    EXPECT_EQ(lord.baseLck, 5);
    EXPECT_EQ(lord.growthLck, 60);
    EXPECT_EQ(lord.attributes, (u32)CA_LOCK_1);
    // The cast allows an address comparison whatever type the field is declared with. The bytes
    // read next are seven apart, at 0, 7 and 14, with the count at 21: each is the first entry of
    // its run, so all three describe the same partner.
    ASSERT_EQ(static_cast<const void*>(lord.supportData), Support_Lord);
    EXPECT_EQ(Support_Lord[0], 2) << "partner";
    EXPECT_EQ(Support_Lord[7], 10) << "initial exp";
    EXPECT_EQ(Support_Lord[14], 2) << "per-turn gain";
    EXPECT_EQ(Support_Lord[21], 1) << "partner count";
    EXPECT_EQ(gCharacterData[0x68 - 1].attributes, (u32)CA_BOSS);
    EXPECT_EQ(gCharacterData[0x68 - 1].defaultClass, 0x09);
    EXPECT_EQ(gCharacterData[2 - 1].supportData, nullptr);
    EXPECT_EQ(gCharacterData[4 - 1].number, 4) << "a default row keeps its id";
    EXPECT_EQ(gCharacterData[4 - 1].defaultClass, 0);
}

TEST_F(CampaignTables, ItemsPointAtTheirBonusesAndEffectivenessLists) {
    // Item ids are used as the row directly, with no 1 taken off: row 0x22 holds number 0x22.
    EXPECT_EQ(gItemData[0x03].pEffectiveness, ItemEffectiveness_Armor);
    EXPECT_EQ(ItemEffectiveness_Armor[0], 0x09);
    // A list ends at its first 0, so this shows that the armor list holds one class, 0x09.
    EXPECT_EQ(ItemEffectiveness_Armor[1], 0);
    EXPECT_EQ(gItemData[0x15].pEffectiveness, ItemEffectiveness_Horse);
    EXPECT_EQ(gItemData[0x2D].pEffectiveness, ItemEffectiveness_Flier);
    // The closing 0 is part of the expected values, so the loop over three entries also proves
    // that nothing follows the two classes.
    const u8 flierAndMonsters[] = {0x24, 0x48, 0};
    for (int i = 0; i < 3; i++) EXPECT_EQ(ItemEffectiveness_FlierAndMonsters[i], flierAndMonsters[i]);
    // An empty list is still an array holding just its end mark, so a reader stops at once.
    EXPECT_EQ(ItemEffectiveness_Swordsman[0], 0);
    EXPECT_EQ(ItemEffectiveness_Dragon[0], 0);
    ASSERT_NE(gItemData[0x04].pStatBonuses, nullptr);
    EXPECT_EQ(gItemData[0x04].pStatBonuses->defBonus, 2);
    EXPECT_EQ(gItemData[0x04].attributes, (u32)(IA_WEAPON | IA_LOCK_1));
    EXPECT_EQ(gItemData[0x5D].pStatBonuses->hpBonus, 7);
    EXPECT_EQ(gItemData[0x5D].costPerUse, 800);
    EXPECT_EQ(gItemData[0x2D].encodedRange, 0x22);
    EXPECT_EQ(gItemData[0x6C].useEffectId, 4);
    // An item without bonuses or an effectiveness list has null pointers, so code that uses them
    // has to test for null first.
    EXPECT_EQ(gItemData[0x01].pStatBonuses, nullptr);
    EXPECT_EQ(gItemData[0x01].pEffectiveness, nullptr);
    EXPECT_EQ(gItemData[0x22].number, 0x22) << "a default row keeps its id";
}

// Looks the list up by the name given in the set, then compares it row by row and checks its end.
// An unknown name gives null.
TEST_F(CampaignTables, TheTestChapterUnitList) {
    EXPECT_EQ(FindContentUnitList("TestChapter"), UnitList_TestChapter);
    EXPECT_EQ(FindContentUnitList("NoSuchList"), nullptr);
    // The opening scene's enemies, the turn-2 phantom, the deployment list, the lords of test
    // chapters 2 and 3, chapter 4's two, chapter 9's caster and its targets, chapter 13's caster
    // and targets, chapter 8's duelist, chapter 14's party, chapter 12's cadet and boss, its
    // triangle attack's four and its skill round's two, chapter 11's fighters, the three enemy
    // sets of the world map's skirmishes, chapter 16's two, chapter 12's two dragons' pairs.
    EXPECT_EQ(gContentUnitListCount, 23);
    // The values are read through the array itself, so the rows are still compared if the lookup
    // by name fails.
    const UnitDefinition* list = UnitList_TestChapter;
    // The columns follow the order of the declared fields, and an empty {} for ai stands for four
    // zeros. Every row is expected to have classIndex 0, so that is checked in the loop and has no
    // column.
    const struct { int charId, allegiance, level, x, y, autolevel, monster, drop, exp; u8 items[4], ai[4]; } expected[] = {
        {1, 0, 1, 2, 3, 0, 0, 0, 95, {0x01, 0x04, 0x6C, 0}, {}},
        {2, 0, 3, 3, 4, 1, 0, 0, 0, {0x14, 0x15, 0, 0}, {}},
        {3, 0, 2, 1, 5, 0, 0, 0, 0, {0x01, 0x6B, 0, 0}, {}},
        {0x0B, 0, 2, 8, 3, 0, 0, 0, 0, {0x02, 0x01, 0, 0}, {}},
        {0x80, 2, 5, 10, 3, 1, 0, 0, 0, {0x01, 0, 0, 0}, {}},
        {0x68, 2, 10, 15, 6, 1, 0, 1, 0, {0x14, 0x6C, 0, 0}, {}},
        {0xAA, 2, 5, 12, 8, 0, 1, 0, 0, {0, 0, 0, 0}, {}},
        {0x80, 3, 1, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}, {}},
        {0x81, 2, 1, 1, 3, 0, 0, 0, 0, {0x14, 0, 0, 0}, {0, 0, 0, 0x20}},   // the Guard: does not move
        {0x0E, 0, 1, 16, 3, 0, 0, 0, 0, {0x01, 0, 0, 0}, {}},   // by the village
        {0x0F, 0, 1, 18, 4, 0, 0, 0, 0, {0x6B, 0, 0, 0}, {}},   // the thief by the chest
    };
    // Taken from the table, 11 rows at present, so adding a row also moves the check for the end
    // of the list.
    constexpr int kRows = sizeof expected / sizeof expected[0];
    for (int i = 0; i < kRows; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].charIndex, expected[i].charId);
        EXPECT_EQ(list[i].classIndex, 0);
        EXPECT_EQ(list[i].allegiance, expected[i].allegiance);
        EXPECT_EQ(list[i].level, expected[i].level);
        EXPECT_EQ(list[i].xPosition, expected[i].x);
        EXPECT_EQ(list[i].yPosition, expected[i].y);
        EXPECT_EQ(list[i].autolevel, expected[i].autolevel);
        EXPECT_EQ(list[i].genMonster, expected[i].monster);
        EXPECT_EQ(list[i].itemDrop, expected[i].drop);
        EXPECT_EQ(list[i].startExp, expected[i].exp);
        for (int j = 0; j < 4; j++) EXPECT_EQ(list[i].items[j], expected[i].items[j]) << j;
        for (int j = 0; j < 4; j++) EXPECT_EQ(list[i].ai[j], expected[i].ai[j]) << j;
    }
    // The record straight after the last expected row. Character 0 ends a list, so a unit added to
    // the campaign without a row here makes this check fail.
    const u8* end = reinterpret_cast<const u8*>(&list[kRows]);
    // Compares raw bytes so that the whole record must be zero, including the fields the rows
    // above do not look at.
    for (size_t i = 0; i < sizeof(UnitDefinition); i++) EXPECT_EQ(end[i], 0) << "the zero record, byte " << i;
}

TEST_F(CampaignTables, MonsterTablesAndChapters) {
    EXPECT_EQ(gMonsterClassWeights[0].classes[0], 0x48);
    EXPECT_EQ(gMonsterClassWeights[0].weights[0], 100);
    EXPECT_EQ(gMonsterItemsByClassIndex[0].classId, 0x48);
    EXPECT_EQ(gMonsterItemsByClassIndex[0].weaponSetWeights[0], 100);
    // Set numbers are rows of gMonsterItemTable: item set 1 here leads to row 1, whose first item
    // is checked below as 0x6C.
    EXPECT_EQ(gMonsterItemsByClassIndex[0].itemSets[0], 1);
    EXPECT_EQ(gMonsterItemsByClassIndex[0].itemSetWeights[0], 50);
    EXPECT_EQ(gMonsterItemsByClassIndex[1].classId, 0xFF) << "the table's end";
    EXPECT_EQ(gMonsterItemTable[0][0], 0x1F);
    EXPECT_EQ(gMonsterItemTable[1][0], 0x6C);
    EXPECT_EQ(gMonsterItemWeightsTable[0][0], 100);
    ASSERT_NE(gChapterDataTable[0].internalName, nullptr);
    EXPECT_STREQ(gChapterDataTable[0].internalName, "T00");
    EXPECT_EQ(gChapterDataTable[0].eventDataAssetIndex, 3);
    EXPECT_STREQ(gChapterDataTable[1].internalName, "T01");
    EXPECT_EQ(gChapterDataTable[1].mapAssetIndex, 8);
    EXPECT_EQ(gChapterDataTable[0].mapTileConfigAssetIndex, 7);
    EXPECT_EQ(gChapterDataTable[0].initialWeather, 1);
    EXPECT_EQ(gChapterDataTable[0].obstacleHp, 30);
    EXPECT_STREQ(gChapterDataTable[2].internalName, "T02");
    EXPECT_EQ(gChapterDataTable[2].eventDataAssetIndex, 34);
    EXPECT_STREQ(gChapterDataTable[3].internalName, "T03");
    EXPECT_EQ(gChapterDataTable[3].eventDataAssetIndex, 35);
    // A chapter left out of the set has a null name, not an empty text, so it must be tested
    // before the name is read.
    EXPECT_EQ(gChapterDataTable[20].internalName, nullptr) << "a chapter the set does not give";
    // The arena lists, each ended by 0; the magic list is empty.
    EXPECT_EQ(std::vector<int>(gArenaClassListData[0], gArenaClassListData[0] + 3), (std::vector<int>{0x10, 0x01, 0}));
    // Three entries are copied so that the 0 after the two classes is compared too.
    EXPECT_EQ(std::vector<int>(gArenaClassListData[1], gArenaClassListData[1] + 3), (std::vector<int>{0x10, 0x05, 0}));
    EXPECT_EQ(gArenaClassListData[2][0], 0);
    // The list of pointers must refer to the row itself, not to a copy with the same contents.
    EXPECT_EQ(gArenaClassLists[1], gArenaClassListData[1]);
}

// Changes a number and a pointer in a class row, then a unit list and a support record, which are
// arrays of their own outside the class table. A load that restored only the main tables would
// fail the last two checks.
TEST_F(CampaignTables, LoadingAgainUndoesChanges) {
    gClassData[0x01 - 1].baseHP = 99;
    gClassData[0x01 - 1].moveCostNormal = nullptr;
    UnitList_TestChapter[0].charIndex = 5;
    Support_Lord[0] = 0;
    // The tables were already loaded by SetUp, so this second call has to overwrite values in use
    // and cannot rely on starting from zeroed memory.
    LoadContentTables();
    EXPECT_EQ(gClassData[0x01 - 1].baseHP, 16);
    EXPECT_EQ(gClassData[0x01 - 1].moveCostNormal, Terrain_FootMove);
    EXPECT_EQ(UnitList_TestChapter[0].charIndex, 1);
    EXPECT_EQ(Support_Lord[0], 2);
}

}  // namespace
