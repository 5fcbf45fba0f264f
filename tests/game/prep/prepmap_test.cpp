// The preparation map phase's rules: the leader, the deployment tiles, the cursor, and what
// the end of the preparations records and clears.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/event/evcmd_unit.h"
#include "game/prep/prep.h"
#include "game/prep/preproster.h"
#include "game/save/pidstats.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

class PrepMapTest : public bmmaptest::BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        gPlaySt.route = 1;
    }
    Unit* Put(int index, int charId, int x, int y, u32 state = 0) {
        Unit* unit = GetUnit(index);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(1);
        unit->index = (u8)index;
        unit->state = state;
        unit->xPos = (s8)x;
        unit->yPos = (s8)y;
        unit->maxHP = unit->curHP = 20;
        return unit;
    }
};

TEST_F(PrepMapTest, TheLeaderByModeAndChapter) {
    const struct { int route, chapter, leader; } cases[] = {
        {1, 0, 1}, {2, 3, 1}, {3, 3, 15}, {0, 3, 0}, {1, 5, 15}, {2, 5, 15}, {0, 5, 15},
    };
    for (auto c : cases) {
        gPlaySt.route = (u8)c.route;
        gPlaySt.chapterIndex = (u8)c.chapter;
        EXPECT_EQ(GetPlayerLeaderPid(), c.leader) << "mode " << c.route << " chapter " << c.chapter;
    }
}

TEST_F(PrepMapTest, DeploymentTilesSkipTheForcedUnitsAndNeverReadPastTheList) {
    // The test chapter's list: (2, 3), (3, 4), (1, 5); character 1 is forced.
    int limit = GetChapterAllyUnitCount();
    ASSERT_EQ(limit, 3);
    int xs[8], ys[8];
    const struct { int skip, count, firstX, firstY; } cases[] = {{0, 3, 2, 3}, {1, 2, 3, 4}, {3, 0, 0, 0}, {7, 0, 0, 0}};
    for (auto c : cases) {
        int n = GetPrepDeploymentTiles(c.skip, xs, ys, 8);
        EXPECT_EQ(n, c.count) << "skip " << c.skip;
        if (n) {
            EXPECT_EQ(xs[0], c.firstX);
            EXPECT_EQ(ys[0], c.firstY);
        }
    }
    Put(1, 1, 2, 3);
    Prep_ShowDeployableTiles();
    EXPECT_EQ(gBmMapRange[3][2], 0) << "the forced unit's tile is not offered";
    EXPECT_EQ(gBmMapRange[4][3], 1);
    EXPECT_EQ(gBmMapRange[5][1], 1);
    EXPECT_EQ(gBmMapMovement[4][3], 255);
    // More forced units than the list holds: nothing marked, nothing read past the end.
    Put(2, 1, 3, 4);
    Put(3, 1, 1, 5);
    Put(4, 1, 5, 5);
    Prep_ShowDeployableTiles();
    EXPECT_EQ(gBmMapRange[4][3], 0);
    EXPECT_EQ(gBmMapRange[5][1], 0);
}

TEST_F(PrepMapTest, CursorOnTheLeaderOrTheFirstFreeTile) {
    Unit* lord = Put(1, 1, 2, 3);
    MakePrepUnitList();
    InitPrepScreenCursorPosition();
    EXPECT_EQ(gBmSt.cursorX, 2);
    EXPECT_EQ(gBmSt.cursorY, 3);
    // Nobody deployed: the first tile past the forced unit.
    lord->state = US_NOT_DEPLOYED;
    InitPrepScreenCursorPosition();
    EXPECT_EQ(gBmSt.cursorX, 3);
    EXPECT_EQ(gBmSt.cursorY, 4);
}

TEST_F(PrepMapTest, EndRecordsDeploymentsAndClearsThePreparationFlags) {
    // Characters with statistics: 0x20 deployed, 0x21 left behind, 0x22 dead.
    Put(1, 0x20, 2, 3, US_UNSELECTABLE);
    Put(2, 0x21, 3, 4, US_NOT_DEPLOYED);
    Put(3, 0x22, 1, 5, US_DEAD);
    ASSERT_NE(GetPidStats(0x20), nullptr);
    const PidStats deployedBefore = *GetPidStats(0x20);
    const PidStats deadBefore = *GetPidStats(0x22);
    PidStatsAddFavval(0x21, kFavvalDefault);
    const int favBefore = PidStatsGetFavval(0x21);
    gBmSt.gameStateBits = 0x10 | 0x01;
    gPlaySt.chapterStateBits = 0x10;
    gPlaySt.modeBits = 0x04;
    EndPrepScreen();
    EXPECT_FALSE(GetUnit(1)->state & US_UNSELECTABLE);
    EXPECT_NE(std::memcmp(GetPidStats(0x20), &deployedBefore, sizeof(PidStats)), 0) << "the deployment counted";
    EXPECT_LT(PidStatsGetFavval(0x21), favBefore) << "the one left behind";
    EXPECT_EQ(std::memcmp(GetPidStats(0x22), &deadBefore, sizeof(PidStats)), 0) << "the dead record nothing";
    EXPECT_EQ(gBmSt.gameStateBits, 0x01);
    EXPECT_EQ(gPlaySt.chapterStateBits, 0);
    EXPECT_EQ(gPlaySt.modeBits, 0x05);
}

}  // namespace
