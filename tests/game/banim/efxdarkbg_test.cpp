// The dark burst background: 12 frames of maps, the edge strip cleared only at distance type 1.
#include "tests/game/banim/efxtome_fixture.h"
#include "game/banim/efxdarkbg.h"

namespace {

class EfxDarkBgTest : public EfxTomeTest {};

TEST_F(EfxDarkBgTest, TwelveFramesAndTheEdgeStripAtDistanceOneOnly) {
    struct {
        int distance;
        bool onRight;
        // The strip is three columns wide. From 29 only the last visible column is affected, while
        // from 0 it covers columns 0 to 2.
        int clearedFrom;  // -1: no strip cleared
    } const kCases[] = {
        {0, true, -1},
        {1, true, 29},
        {1, false, 0},
        {2, true, -1},
    };
    for (const auto& c : kCases) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        StartSubSpell_efxSuperdruidBG3(c.onRight ? right : left);
        EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, 0);
        int frames = 0;
        // Both start true and can only be turned false, so a single bad tile on any frame fails
        // the case.
        bool strip = true, others = true;
        while (gEfxBgSemaphore && frames < 40) {
            Frame();
            frames++;
            // The frame that ends the effect is counted, but its map isn't examined.
            if (!gEfxBgSemaphore) break;
            // The screen shows 30 by 20 tiles of a map that is 32 wide, hence the step of 32 per
            // row.
            for (int row = 0; row < 20; row++)
                for (int col = 0; col < 30; col++) {
                    bool inStrip = c.clearedFrom >= 0 && col >= c.clearedFrom && col < c.clearedFrom + 3;
                    bool blank = gBG1TilemapBuffer[row * 32 + col] == 0;
                    if (inStrip && !blank) strip = false;
                    if (!inStrip && blank) others = false;
                }
        }
        EXPECT_EQ(frames, 13) << "maps for 12 frames, the end on the next";
        EXPECT_TRUE(strip) << "distance " << c.distance;
        EXPECT_TRUE(others) << "distance " << c.distance << ": the map's tiles are never 0";
    }
}

}  // namespace
