// The preparation map under fog: a Formation swap keeps the old picture on BG2 and cross-fades
// the map to the new one, and the deployment tiles (which share BG2) come back only once the fade
// has ended; without fog nothing fades and the tiles come back at once. Either way the map is at
// full brightness again once its menu has gone.
#include <gtest/gtest.h>

#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/proc_script.h"
#include "game/prep/prep.h"
#include "game/prep/prepmapfog.h"
#include "game/prep/prepunit.h"
#include "port/hlv_globals.h"
#include "tests/game/prep/prep_fixture.h"
#include "tools/testcart/testcart.h"

namespace {

void IdleParent(Proc*) {}
const ProcCmd kEventStandIn[] = {PROC_REPEAT(IdleParent), PROC_END};

bool MovementViewShown() { return gBmSt.gameStateBits & 0x01; }
bool Bg2HoldsAMap() {
    for (int i = 0; i < 32 * 32; i++)
        if (gBG2TilemapBuffer[i]) return true;
    return false;
}

// The fog's vision for the whole run (0: no fog).
class PrepMapFogTest : public preptest::PrepScreenTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        gPlaySt.chapterVisionRange = (u8)GetParam();
        // The chapter deploys three (character 1 forced) on (2, 3), (3, 4) and (1, 5).
        for (int i = 1; i <= 3; i++) Put(i, i, 0, 0, 0);
        Proc_StartBlocking(gProcScr_SALLYCURSOR, Proc_Start(kEventStandIn, PROC_TREE(3)));
    }
    static Unit* Char(int id) { return GetUnitFromCharIdAndFaction(id, 0); }
};

TEST_P(PrepMapFogTest, ASwapCrossFadesUnderFogAndTheTilesWaitForTheFade) {
    const bool fog = GetParam() != 0;
    Settle(90);
    Press(B_BUTTON, 90);   // to the map and its menu
    Press(DPAD_DOWN, 90);
    Press(A_BUTTON, 90);   // Formation
    ASSERT_TRUE(MovementViewShown()) << "the deployment tiles shown";
    // The menu has gone and the map is back at full brightness (its palette 6, the map's own).
    for (int k = 1; k < 16; k++) EXPECT_EQ(gPaletteBuffer[6 * 16 + k], kTestMapPalette[k]) << "colour " << k;
    SetCursorMapPosition(3, 4);
    Press(A_BUTTON, 90);   // the Rider
    SetCursorMapPosition(1, 5);
    Frame(A_BUTTON);       // onto the Pick's tile
    int fadeFrames = 0, tilesBackAt = -1, swappedAt = -1;
    for (int f = 0; f < 200; f++) {
        Frame();
        const bool swapped = Char(2)->xPos == 1 && !PrepUnitSwapProcExits();
        if (swapped && swappedAt < 0) swappedAt = f;
        if (DoesBMXFADEExist()) {
            fadeFrames++;
            EXPECT_TRUE(swapped) << "frame " << f << ": the fade comes after the swap";
            EXPECT_FALSE(MovementViewShown()) << "frame " << f << ": no tiles over the fading map";
            EXPECT_TRUE(Bg2HoldsAMap()) << "frame " << f << ": the old picture on BG2";
        } else if (MovementViewShown() && tilesBackAt < 0) {
            tilesBackAt = f;
        }
    }
    ASSERT_GE(swappedAt, 0);
    EXPECT_EQ(Char(3)->xPos, 3) << "the Pick on the Rider's tile";
    if (fog) {
        EXPECT_GT(fadeFrames, 0) << "under fog the map cross-fades";
        EXPECT_GT(tilesBackAt, swappedAt + fadeFrames - 1) << "the tiles once the fade has ended";
    } else {
        EXPECT_EQ(fadeFrames, 0) << "no fog, no fade";
        EXPECT_LE(tilesBackAt, swappedAt + 1) << "the tiles back at once";
    }
    EXPECT_GE(tilesBackAt, 0) << "the tiles come back";
}

INSTANTIATE_TEST_SUITE_P(Vision, PrepMapFogTest, testing::Values(0, 2));

// The two steps alone: nothing without fog; under fog BG2 gets the map and the fade starts.
class PrepMapFogStepsTest : public preptest::PrepScreenTest {};

TEST_F(PrepMapFogStepsTest, NothingWithoutFogTheOldPictureAndTheFadeUnderFog) {
    for (int vision : {0, 3}) {
        gPlaySt.chapterVisionRange = (u8)vision;
        for (int i = 0; i < 32 * 32; i++) gBG2TilemapBuffer[i] = 0;
        InitMapChangeGraphicsIfFog();
        DisplayMapChangeIfFog();
        EXPECT_EQ(Bg2HoldsAMap(), vision != 0) << "vision " << vision;
        EXPECT_EQ(DoesBMXFADEExist() != 0, vision != 0) << "vision " << vision;
        Settle(30);
        EXPECT_FALSE(DoesBMXFADEExist()) << "vision " << vision << ": the fade ends by itself";
    }
}

}  // namespace
