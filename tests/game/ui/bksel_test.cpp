#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/ui/bksel.h"
#include "game/ui/gameoption.h"
#include "game/ui/uiscreens.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

constexpr int kIronSword = 0x01, kBraveSword = 0x02, kEverblade = 0x05;

BattleUnit Side(int item, int uses) {
    BattleUnit b;
    memset(&b, 0, sizeof b);
    b.weapon = b.weaponBefore = item ? (u16)(item | uses << 8) : 0;
    b.weaponAttributes = item ? GetItemAttributes(item) : 0;
    return b;
}

TEST(BattleForecast, StrikeCountsFollowBraveryUsesAndTheFollowUp) {
    struct Case {
        int item, uses;
        bool followsUp;
        int strikes;
    };
    const Case cases[] = {
        {kIronSword, 40, false, 1}, {kIronSword, 40, true, 2},  {kBraveSword, 30, false, 2},
        {kBraveSword, 30, true, 4}, {kBraveSword, 3, true, 3},  {kBraveSword, 1, true, 1},
        {kIronSword, 1, true, 1},   {kEverblade, 0, true, 2},   {0, 0, true, 0},
    };
    for (const Case& c : cases) {
        const BattleUnit b = Side(c.item, c.uses);
        EXPECT_EQ(GetBattleForecastStrikes(&b, c.followsUp), c.strikes) << c.item << " " << c.uses << " " << c.followsUp;
    }
    // A weapon that broke in this battle still counts its strike.
    BattleUnit broke = Side(0, 0);
    broke.weaponBefore = kIronSword | 1 << 8;
    broke.weaponBroke = 1;
    EXPECT_EQ(GetBattleForecastStrikes(&broke, false), 1);
}

TEST(BattleForecast, TheWindowTakesTheSideAwayFromTheTarget) {
    EXPECT_EQ(GetBattleForecastSide(0), 1);
    EXPECT_EQ(GetBattleForecastSide(111), 1);
    EXPECT_EQ(GetBattleForecastSide(112), 0);   // keeps its side
    EXPECT_EQ(GetBattleForecastSide(113), -1);
}

TEST(BattleForecast, WeaponHelpFollowsTheTriangleAndEffectiveness) {
    struct Case {
        int triangle;
        bool effective;
        int msg;
    };
    const Case cases[] = {{0, false, 1387}, {15, false, 1389}, {-15, false, 1391},
                          {0, true, 1388},  {15, true, 1390},  {-15, true, 1392}};
    for (const Case& c : cases) EXPECT_EQ(GetBattleForecastTriangleHelpMsg(c.triangle, c.effective), c.msg);
}

class BattleForecastTask : public bmmaptest::BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        SetKeyStatus_IgnoreMask(0);
        SetLang(1);
        ResetText();
    }
    void TearDown() override {
        SetKeyStatus_IgnoreMask(0);
        BmMapTest::TearDown();
    }
};

TEST_F(BattleForecastTask, WithCombatSetToTwoNoWindowOpens) {
    SetGameOption(GAME_OPTION_COMBAT, 2);
    NewBattleForecast();
    EXPECT_EQ(Proc_Find(gProcScr_BKSEL), nullptr);
    SetGameOption(GAME_OPTION_COMBAT, 3);   // as 2
    NewBattleForecast();
    EXPECT_EQ(Proc_Find(gProcScr_BKSEL), nullptr);
}

TEST_F(BattleForecastTask, ClosingBeforeTheWindowIsReadyEndsItAtOnce) {
    NewBattleForecast();
    Proc* p = Proc_Find(gProcScr_BKSEL);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<BattleForecastProc*>(p)->kind, 1);
    CloseBattleForecast();
    EXPECT_EQ(Proc_Find(gProcScr_BKSEL), nullptr);
}

// B during the slide-in of a tutorial's forecast: the A the forecast took away comes back.
TEST_F(BattleForecastTask, EndingTheWindowGivesBackTheAItTookAway) {
    NewBattleForecast();
    auto* p = reinterpret_cast<BattleForecastProc*>(Proc_Find(gProcScr_BKSEL));
    ASSERT_NE(p, nullptr);
    SetKeyStatus_IgnoreMask(A_BUTTON);
    p->maskedA = 1;
    Proc_End(reinterpret_cast<Proc*>(p));
    EXPECT_EQ(GetKeyStatus_IgnoreMask() & A_BUTTON, 0);
    // A mask that is not the forecast's own stays.
    NewBattleForecast();
    SetKeyStatus_IgnoreMask(A_BUTTON);
    Proc_EndEach(gProcScr_BKSEL);
    EXPECT_EQ(GetKeyStatus_IgnoreMask() & A_BUTTON, A_BUTTON);
}

}  // namespace

namespace {

// The forecast's figures as drawn: a unit of 100 HP or more and a target without a weapon
// show dashes where a number would stand.
TEST_F(BattleForecastTask, FiguresShowDashesForHundredHpAndATargetWithoutAWeapon) {
    Unit* lord = PutUnit(1, bmmaptest::kLordChar, 5, 5);
    for (u8& rank : lord->ranks) rank = 251;
    lord->items[0] = (u16)MakeNewItem(kIronSword);
    Unit* soldier = PutUnit(0x81, bmmaptest::kSoldierChar, 6, 5);
    soldier->index = 0x81;
    RefreshEntityBmMaps();
    gActiveUnit = lord;
    BattleGenerateSimulation(lord, soldier, -1, -1, 0);
    gBattleActor.hpInitial = 100;
    NewBattleForecast();
    for (int i = 0; i < 8; i++) Proc_Run(gProcTreeRootArray[3]);
    u16 dashes[2 * 32] = {};   // a special character covers two rows
    PutTwoSpecialChar(dashes, TEXT_COLOR_SYSTEM_BLUE, TEXT_SPECIAL_DASH, TEXT_SPECIAL_DASH);
    auto at = [](int x, int y) { return gUiTmScratchA[y * 32 + x]; };
    // The actor's HP (column 8, row 3).
    EXPECT_EQ(at(8, 3), dashes[0]);
    EXPECT_EQ(at(9, 3), dashes[1]);
    // The target's damage, hit and critical (column 2, rows 5, 7, 9).
    for (int row : {5, 7, 9}) {
        EXPECT_EQ(at(2, row), dashes[0]) << row;
        EXPECT_EQ(at(3, row), dashes[1]) << row;
    }
    // The target's HP is a number.
    EXPECT_NE(at(3, 3), dashes[1]);
    CloseBattleForecast();
}

}  // namespace

namespace {

// The strike multipliers and figures as the forecast shows them: the brave sword strikes twice,
// four times with a follow-up; the stone gaze never follows up and shows dashes for its damage
// (its hit petrifies).
TEST_F(BattleForecastTask, BraveStrikesDoubleAndTheStoneGazeNeverFollowsUp) {
    constexpr int kStoneGaze = 0xB5;
    struct Case {
        int item;
        bool fast;
        int strikes;
        bool dashes;
    };
    const Case cases[] = {
        {kBraveSword, false, 2, false}, {kBraveSword, true, 4, false}, {kIronSword, true, 2, false},
        {kStoneGaze, true, 1, true},    {kStoneGaze, false, 1, true},
    };
    for (const Case& c : cases) {
        Unit* blade = PutUnit(4, 0x0B, 5, 5);
        for (u8& rank : blade->ranks) rank = 251;
        blade->items[0] = (u16)MakeNewItem(c.item);
        blade->spd = c.fast ? 20 : 8;
        Unit* soldier = PutUnit(0x81, bmmaptest::kSoldierChar, 6, 5);
        soldier->index = 0x81;
        soldier->items[0] = (u16)MakeNewItem(kIronSword);
        soldier->spd = 8;
        RefreshEntityBmMaps();
        gActiveUnit = blade;
        BattleGenerateSimulation(blade, soldier, -1, -1, 0);
        NewBattleForecast();
        for (int i = 0; i < 8; i++) {
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
        }
        auto* p = reinterpret_cast<BattleForecastProc*>(Proc_Find(gProcScr_BKSEL));
        ASSERT_NE(p, nullptr) << c.item;
        u16 dashes[2 * 32] = {};   // a special character covers two rows
        PutTwoSpecialChar(dashes, TEXT_COLOR_SYSTEM_BLUE, TEXT_SPECIAL_DASH, TEXT_SPECIAL_DASH);
        EXPECT_EQ(p->hitCountA, c.strikes) << c.item << " fast " << (c.fast ? 1 : 0);
        // The actor's damage (column 8, row 5).
        EXPECT_EQ(gUiTmScratchA[5 * 32 + 9] == dashes[1] && gUiTmScratchA[5 * 32 + 8] == dashes[0], c.dashes)
            << c.item << " fast " << c.fast;
        CloseBattleForecast();
        for (int i = 0; i < 4; i++) {
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
        }
        ClearUnit(blade);
        ClearUnit(soldier);
    }
}

}  // namespace

namespace {

// The window's columns on screen (BG1 row 2) in the left and right thirds.
int WindowColumns(int firstX) {
    int n = 0;
    for (int x = firstX; x < firstX + 10; x++) n += gBG1TilemapBuffer[2 * 32 + x] != 0;
    return n;
}

// A switch to a target on the other half: the window slides out on its side and back in on
// the other one, never showing on both.
TEST_F(BattleForecastTask, ASwitchToTheOtherHalfSlidesTheWindowOutAndBackIn) {
    Unit* lord = PutUnit(1, bmmaptest::kLordChar, 7, 5);   // at the middle of the screen
    for (u8& rank : lord->ranks) rank = 251;
    lord->items[0] = (u16)MakeNewItem(kIronSword);
    Unit* right = PutUnit(0x81, bmmaptest::kSoldierChar, 8, 5);
    right->index = 0x81;
    Unit* left = PutUnit(0x82, bmmaptest::kSoldierChar, 6, 5);
    left->index = 0x82;
    RefreshEntityBmMaps();
    gActiveUnit = lord;
    gBmSt.cameraX = gBmSt.cameraY = 0;
    auto frame = [] {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
    };
    BattleGenerateSimulation(lord, right, -1, -1, 0);
    NewBattleForecast();
    for (int i = 0; i < 8; i++) frame();
    auto* p = reinterpret_cast<BattleForecastProc*>(Proc_Find(gProcScr_BKSEL));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->side, -1) << "the target on the right half: the window on the left";
    EXPECT_EQ(WindowColumns(0), 10);
    EXPECT_EQ(WindowColumns(20), 0);

    BattleGenerateSimulation(lord, left, -1, -1, 0);
    UpdateBattleForecastContents();
    std::vector<int> leftSeen, rightSeen;
    for (int i = 0; i < 12; i++) {
        frame();
        leftSeen.push_back(WindowColumns(0));
        rightSeen.push_back(WindowColumns(20));
        EXPECT_FALSE(leftSeen.back() && rightSeen.back()) << "frame " << i;
    }
    EXPECT_EQ(p->side, 1);
    EXPECT_EQ(leftSeen.back(), 0);
    EXPECT_EQ(rightSeen.back(), 10);
    // It went out column by column before it came in.
    EXPECT_TRUE(std::is_sorted(leftSeen.rbegin(), leftSeen.rend())) << "the left side only shrinks";
    EXPECT_GT(std::count_if(leftSeen.begin(), leftSeen.end(), [](int n) { return n > 0 && n < 10; }), 0);
    EXPECT_GT(std::count_if(rightSeen.begin(), rightSeen.end(), [](int n) { return n > 0 && n < 10; }), 0);
    CloseBattleForecast();
    for (int i = 0; i < 6; i++) frame();
    EXPECT_EQ(Proc_Find(gProcScr_BKSEL), nullptr);
    EXPECT_EQ(WindowColumns(20), 0) << "closed: slid out";
}

}  // namespace
