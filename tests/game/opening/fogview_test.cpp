// The warp target map with and without fog, the hop directions and looks, and the fog view's
// default level.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/bmap/bmmap.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/opening/fogview.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/unit_fixture.h"

namespace {

using namespace unittest;

class WarpRangeTest : public UnitTablesTest {};

// Reach is counted from the warped unit at (3, 2), while the range itself comes from the user. A
// movement value under 255 marks a target, and the whole map is compared, so a square marked by
// mistake fails as surely as one left out.
TEST_F(WarpRangeTest, PassableEmptySeenSquaresInRange) {
    Unit* user = PutUnit(1, kLord, kSwordfighter, 4, 2);
    Unit* warped = PutUnit(2, kRiderChar, kRider, 3, 2);
    Unit* other = PutUnit(3, kPick, kThief, 2, 2);
    const int range = GetUnitMagBy2Range(user);   // 5 for a weak user
    // The closed square at x 3, y 4 is two steps from the warped unit. With a range of 1 it would
    // be out of reach anyway and its terrain would prove nothing.
    ASSERT_GE(range, 2);
    grid_[kUnitGrid][2][4] = 1;
    grid_[kUnitGrid][2][3] = 2;
    grid_[kUnitGrid][2][2] = 3;
    grid_[kTerrain][4][3] = kClosed;
    (void)other;
    for (int fog = 0; fog < 2; fog++) {
        SCOPED_TRACE(fog ? "under fog" : "no fog");
        gPlaySt.chapterVisionRange = fog ? 3 : 0;
        BmMapFill(grid_[kFog], 0);
        // One step above and one step below the warped unit. In the pass without fog these same
        // marks must make no difference.
        grid_[kFog][1][3] = grid_[kFog][3][3] = 1;   // seen
        FillWarpRangeMap(user, warped);
        for (int y = 0; y < kMapHeight; y++)
            for (int x = 0; x < kMapWidth; x++) {
                int d = std::abs(x - warped->xPos) + std::abs(y - warped->yPos);
                bool target = d >= 1 && d <= range && grid_[kUnitGrid][y][x] == 0 &&
                              grid_[kTerrain][y][x] != kClosed && (!fog || grid_[kFog][y][x]);
                EXPECT_EQ(grid_[kMovement][y][x] < 255, target) << x << "," << y;
            }
        EXPECT_EQ(grid_[kMovement][2][4], 255) << "the user's own square";
    }
}

TEST(FogView, HopDirectionsAndLooks) {
    // From x, y, to x, y, then the direction: 0 right, 1 left, 2 up, 3 down. The last row is a
    // diagonal step, which gives 0.
    const int cases[][5] = {{3, 3, 3, 5, 3}, {3, 5, 3, 3, 2}, {5, 3, 3, 3, 1}, {3, 3, 5, 3, 0}, {3, 3, 4, 4, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetSomeFacingDirection(c[0], c[1], c[2], c[3]), c[4]);
    CharacterData character = {};
    ClassData cls = {};
    Unit unit = {};
    unit.pCharacterData = &character;
    unit.pClassData = &cls;
    EXPECT_EQ(GetKoidoClassLook(&unit), 0) << "its own look";
    cls.attributes = 0x1;
    EXPECT_EQ(GetKoidoClassLook(&unit), 111);
    // The class bit is still set, so 112 is the look with both bits on.
    character.attributes = 0x4000;
    EXPECT_EQ(GetKoidoClassLook(&unit), 112);
}

class FogViewTest : public UnitTablesTest {};

TEST_F(FogViewTest, ANegativeLevelRestoresTheChaptersFog) {
    gPlaySt.chapterIndex = 0;
    const int own = GetROMChapterStruct(0)->initialFogLevel;
    UpdateMapViewWithFog(4);
    EXPECT_EQ(gPlaySt.chapterVisionRange, 4);
    UpdateMapViewWithFog(-1);
    EXPECT_EQ(gPlaySt.chapterVisionRange, own);
    Proc_Init();
}

}  // namespace
