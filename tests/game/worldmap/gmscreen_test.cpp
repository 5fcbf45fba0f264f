// The world map's picture: the tile ring streamed as the camera moves (one column or row for a
// one-tile step, the whole window in at most two copies for a jump, at most 8 copies a frame),
// the roads drawn clipped to the map, the road transition and the map-darkening fade.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmscreen.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_worldmap.h"

namespace {

// Checks the world map screen through what it leaves behind: queued tile copies, tile VRAM,
// tilemap buffers, blend registers and palettes. Moving the camera makes the screen's loop queue
// copies, and a flush then writes them to the ring and empties the queue. Roads go into a 60 x 40
// map first and from there to the visible layers. The screen is created after the process system
// and map data are reset, and the tests share its copy queue and road state.
class GmScreenTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.config = 0x02;
        screen = NewMapScreen(PROC_TREE(3));
        ASSERT_NE(screen, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Proc_Run(gProcTreeRootArray[3]);
    }
    // The camera moved and the screen's frame run, before the copies are made.
    std::vector<GmCopyRequest> Step(int x, int y) {
        gGmData.xCamera = (s16)x;
        gGmData.yCamera = (s16)y;
        // The loop is called directly, not through the process tree, so the queue can be read
        // before it is flushed.
        GMapScreen_Loop(reinterpret_cast<Proc*>(screen));
        // The requests must be copied out first, because the flush sets the count back to 0.
        // Flushing here also leaves the queue empty for the next step.
        std::vector<GmCopyRequest> out(screen->copy->queue, screen->copy->queue + screen->copy->count);
        GmScreen_FlushCopies(screen->copy);
        return out;
    }
    // The ring's tile for map cell (column, row) holds the source tile.
    bool RingHolds(int column, int row) {
        const u8* source = static_cast<const u8*>(FindContentAsset("Img_WorldMapBg"));
        // The ring is 32 x 32 tiles, so cells 32 apart share a place: column 45, row 12 lands at
        // 12 * 32 + 13 = 397. The source picture is 60 tiles wide and is indexed without wrapping.
        int ring = (row % 32) * 32 + column % 32;
        return std::memcmp(HlvPtr<u8>(0x06008000 + ring * 32), source + (row * 60 + column) * 32, 32) == 0;
    }
    GMapScreenProc* screen = nullptr;
};

TEST_F(GmScreenTest, TheStartFillsTheRingAndTheTilemap) {
    for (int row : {0, 10, 21})
        for (int column : {0, 15, 31}) EXPECT_TRUE(RingHolds(column, row)) << column << "," << row;
    const u16* map = BG_GetMapBuffer(3);
    EXPECT_EQ(map[0], 9 << 12) << "tile 0, palette 9 (the top-left quarter)";
    // A quarter is 30 x 20 cells, so row 21, column 5 is in the lower left. The tile number is the
    // cell's own index, and the palette sits in the top four bits.
    EXPECT_EQ(map[21 * 32 + 5], (21 * 32 + 5) | 11 << 12) << "a cell of the lower-left quarter: palette 11";
}

TEST_F(GmScreenTest, ScrollingCopiesOnlyWhatEntersTheView) {
    struct Want {
        u8 srcColumn, srcRow, ringColumn, ringRow, width, height;
    };
    // The steps depend on their order, as a step's copies follow from where the previous one left
    // the camera. Positions are in pixels, 8 to a tile: (5, 12) is still tile (0, 1), so nothing
    // is copied. At x = 240 the window starts at column 30 and only 30 of its 32 columns exist;
    // the other two are taken from column 0 and go to ring column (30 + 30) % 32 = 28.
    const struct {
        const char* what;
        int x, y;
        std::vector<Want> copies;
    } steps[] = {
        {"one tile right: the column entering at the right", 8, 0, {{31, 0, 31, 0, 1, 21}}},
        {"one tile down: the row entering below, split where the ring wraps", 8, 8, {{1, 21, 1, 21, 31, 1}, {32, 21, 0, 21, 1, 1}}},
        {"one tile left: the column entering at the left", 0, 8, {{0, 1, 0, 1, 1, 21}}},
        {"less than a tile: nothing", 5, 12, {}},
        {"a jump of ten tiles: the whole window in one copy", 85, 12, {{10, 1, 10, 1, 32, 22}}},
        {"a jump to the right edge: split where the map's columns end", 240, 12, {{30, 1, 30, 1, 30, 22}, {0, 1, 28, 1, 2, 22}}},
    };
    for (const auto& s : steps) {
        std::vector<GmCopyRequest> got = Step(s.x, s.y);
        ASSERT_EQ(got.size(), s.copies.size()) << s.what;
        for (size_t i = 0; i < got.size(); i++) {
            const Want& w = s.copies[i];
            EXPECT_EQ(got[i].srcColumn, w.srcColumn) << s.what;
            EXPECT_EQ(got[i].srcRow, w.srcRow) << s.what;
            EXPECT_EQ(got[i].ringColumn, w.ringColumn) << s.what;
            EXPECT_EQ(got[i].ringRow, w.ringRow) << s.what;
            EXPECT_EQ(got[i].width, w.width) << s.what;
            EXPECT_EQ(got[i].height, w.height) << s.what;
        }
    }
    // These are the first, a middle and the last row of the 22-row window starting at row 1.
    // Column 45 lands at ring column 13, so the flush wraps a copy that runs past the ring's right
    // end.
    for (int row : {1, 12, 22})
        for (int column : {30, 45, 59}) EXPECT_TRUE(RingHolds(column, row)) << column << "," << row;
    EXPECT_EQ(BG_GetMapBuffer(3)[(1 % 32) * 32 + (45 % 32)], ((1 * 32 + 13) | 10 << 12))
        << "the right quarter's palette on the cells now shown";
}

TEST_F(GmScreenTest, ANinthCopyInOneFrameIsRefused) {
    // Emptied by hand so that the full eight places are free, whatever the start left queued.
    screen->copy->count = 0;
    for (int i = 0; i < kGmCopyQueueMax; i++) EXPECT_EQ(GmScreen_RequestCopy(screen->copy, i, 0, i, 0, 1, 1), 1);
    // A refused request returns 0 and leaves the queue as it was.
    EXPECT_EQ(GmScreen_RequestCopy(screen->copy, 9, 0, 9, 0, 1, 1), 0);
    EXPECT_EQ(screen->copy->count, kGmCopyQueueMax);
    GmScreen_FlushCopies(screen->copy);
    EXPECT_EQ(screen->copy->count, 0);
}

// A road whose block runs past the map's right edge is clipped there: nothing past the 60 x 40
// map is written (the node links lie right after it), and nothing wraps to the next row.
TEST_F(GmScreenTest, RoadsAreDrawnClippedToTheMap) {
    // The 64 extra cells keep a marker value, since the clearing below covers only the map's 2400
    // halfwords. A write past the end would show as a changed marker.
    std::vector<u16> map(60 * 40 + 64, 0xBEEF);
    std::memset(map.data(), 0, 60 * 40 * 2);
    EXPECT_EQ(GmRoute_DrawPath(kTestCartWmRoads + 6 * 0x100, map.data(), 0x100), 1);
    for (int column = 56; column < 60; column++) EXPECT_EQ(map[30 * 60 + column], 0x101) << column;
    // Without clipping, the cells after row 30, column 59 would be the start of row 31.
    for (int column = 0; column < 4; column++) EXPECT_EQ(map[31 * 60 + column], 0) << "no wrap";
    for (size_t i = 60 * 40; i < map.size(); i++) ASSERT_EQ(map[i], 0xBEEF) << "written past the map";
    EXPECT_EQ(GmRoute_DrawPath(0x0A000000, map.data(), 0), 0) << "not in the cartridge";
    EXPECT_EQ(GmRoute_DrawPath(0, map.data(), 0), 0);

    // The open roads in order, each entry plus the road layer's base.
    GmPathList list;
    GmPathsInit(&list);
    list.ids[0] = 0;
    list.ids[1] = 1;
    list.count = 2;
    // The base is added to a road's entries: palette 14 in the top four bits and tile 640 below.
    // Cells without a road stay 0, with no base added.
    GmRoute_Render(&list, gGmRoadMap, 14 * 4096 + 640);
    EXPECT_EQ(gGmRoadMap[9 * 60 + 11], 14 * 4096 + 640 + 1);
    EXPECT_EQ(gGmRoadMap[9 * 60 + 18], 14 * 4096 + 640 + 2) << "road 0's crossing";
    EXPECT_EQ(gGmRoadMap[10 * 60 + 14], 14 * 4096 + 640 + 2) << "road 1's crossing";
    EXPECT_EQ(gGmRoadMap[20 * 60 + 20], 0);
}

TEST_F(GmScreenTest, ARoadOpensBlendedOrAtOnce) {
    Frames(2);
    AddAndDrawGmPath(0, 1);
    EXPECT_EQ(screen->route->transition, 0) << "a duration of 1 draws it at once";
    Frames(1);
    const u16* bg2 = BG_GetMapBuffer(2);
    EXPECT_EQ(bg2[9 * 32 + 11], 14 * 4096 + 640 + 1);

    AddAndDrawGmPath(1, 30);
    EXPECT_EQ(screen->route->transition, 1);
    // The blended layer is filled by the call itself, before a frame runs, while the road layer
    // keeps the old picture until the transition ends.
    EXPECT_EQ(BG_GetMapBuffer(1)[10 * 32 + 11], 14 * 4096 + 640 + 1) << "the new roads on the blended layer";
    EXPECT_EQ(bg2[10 * 32 + 11], 0) << "not yet on the road layer";
    // The first frame shows step 0, so 15 frames reach step 14: eva is 16 * 14 / 30 = 7 and evb is
    // 9, the two adding up to 16.
    Frames(15);
    EXPECT_EQ(gLCDControlBuffer.eva, 16 * 14 / 30) << "frame 14 of 30";
    EXPECT_EQ(gLCDControlBuffer.evb, 16 - 16 * 14 / 30);
    Frames(20);
    EXPECT_EQ(screen->route->transition, 0);
    EXPECT_EQ(bg2[10 * 32 + 11], 14 * 4096 + 640 + 1);
    EXPECT_EQ(BG_GetMapBuffer(1)[10 * 32 + 11], 0);

    // Skipping a transition finishes it at once.
    AddAndDrawGmPath(2, 30);
    Frames(3);
    // The road layer is complete right after the call, with no further frame needed.
    MapRoute_SkipTransition(screen->route);
    EXPECT_EQ(screen->route->transition, 0);
    EXPECT_EQ(bg2[12 * 32 + 11], 14 * 4096 + 640 + 1);
}

TEST_F(GmScreenTest, TheMapDarkens) {
    const u16* from = static_cast<const u16*>(FindContentAsset("Pal_WorldmapBig"));
    const u16* to = static_cast<const u16*>(FindContentAsset("Pal_WorldmapBigFadeTarget"));
    ASSERT_TRUE(from && to);
    StartGmPalFade_(nullptr, 0);
    // The fade covers 64 colours, four palettes from palette 9 on, at two bytes a colour.
    EXPECT_EQ(std::memcmp(gPaletteBuffer + 9 * 16, to, 64 * 2), 0) << "no duration: at once";
    EXPECT_FALSE(IsGmPalFadeActive());

    // The immediate fade left the target colours in the buffer. Without restoring the start
    // colours, the check midway would find no difference.
    std::memcpy(gPaletteBuffer + 9 * 16, from, 64 * 2);
    StartGmPalFade_(nullptr, 8);
    EXPECT_TRUE(IsGmPalFadeActive());
    Frames(5);
    EXPECT_NE(std::memcmp(gPaletteBuffer + 9 * 16, to, 64 * 2), 0) << "on its way";
    // Ten frames in all outlast the duration of 8, and the fade has ended by itself.
    Frames(5);
    EXPECT_FALSE(IsGmPalFadeActive());
    EXPECT_EQ(std::memcmp(gPaletteBuffer + 9 * 16, to, 64 * 2), 0);
}

}  // namespace
