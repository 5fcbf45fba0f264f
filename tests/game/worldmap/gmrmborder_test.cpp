// The nation highlight: the first free of three slots (its picture's tiles at slot x 4 KiB of
// sprite VRAM), the two halves sliding in over 22 frames and out after the end flag, a fourth
// refused, the end flag and the end by nation or for all, and the colour pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/event/evcmd_wm.h"
#include "game/worldmap/gmrmborder.h"
#include "port/hlv_globals.h"

namespace {

// Starts nation highlights as real processes and reads their state straight from the process
// struct. The process system is reset around a test, so the slots start free. Highlights started
// with a null parent advance when tree 3 runs, the one tree the frame helper steps. A pointer from
// the lookup must not be read once its highlight has ended.
class GmRmBorderTest : public testing::Test {
protected:
    void SetUp() override { Proc_Init(); }
    void TearDown() override { Proc_Init(); }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) {
            // Without this the sprite layer would pile up objects from earlier frames, and the
            // drawing test's count of four would fail.
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
        }
    }
    // Highlights share one script, so the nation tells them apart. No match gives null, and
    // callers that dereference at once need a live highlight.
    static GmRmBorderProc* Find(int nation) {
        ProcFindIterator it;
        Proc_FindBegin(&it, ProcScr_GmapRmBorder1);
        while (Proc* proc = Proc_FindNext(&it))
            if (reinterpret_cast<GmRmBorderProc*>(proc)->nation == nation) return reinterpret_cast<GmRmBorderProc*>(proc);
        return nullptr;
    }
};

TEST_F(GmRmBorderTest, SlidesInWaitsAndSlidesOut) {
    Proc* proc = WmShowNationHighlightedMap(2, nullptr);
    ASSERT_NE(proc, nullptr);
    GmRmBorderProc* b = Find(2);
    EXPECT_EQ(b->slot, 0);
    EXPECT_EQ(b->offset[0], kGmRmBorderSlideDistance);
    Frames(11);
    EXPECT_EQ(b->offset[0], kGmRmBorderSlideDistance * 11 / kGmRmBorderSlideFrames);
    EXPECT_EQ(b->offset[1], b->offset[0]);
    Frames(11);
    EXPECT_EQ(b->offset[0], 0) << "in place after 22 frames";
    Frames(100);
    EXPECT_TRUE(IsGmapRmBorder1ActiveAtIndex(2)) << "it stays until its end flag";
    SetGmapRmBorder1FlagForIndex(2);
    // Twelve frames make eleven steps out, as one goes to leaving the wait. At 11 of 22 steps the
    // offset matches the one halfway through the slide in.
    Frames(12);
    EXPECT_TRUE(IsGmapRmBorder1ActiveAtIndex(2));
    EXPECT_EQ(b->offset[0], kGmRmBorderSlideDistance * 11 / kGmRmBorderSlideFrames) << "sliding out";
    Frames(12);
    EXPECT_FALSE(IsGmapRmBorder1ActiveAtIndex(2));
}

TEST_F(GmRmBorderTest, ThreeSlotsAFourthRefusedAndAFreedSlotReused) {
    for (int nation : {0, 5, 7}) ASSERT_NE(WmShowNationHighlightedMap(nation, nullptr), nullptr);
    EXPECT_EQ(Find(0)->slot, 0);
    EXPECT_EQ(Find(5)->slot, 1);
    EXPECT_EQ(Find(7)->slot, 2);
    EXPECT_EQ(WmShowNationHighlightedMap(9, nullptr), nullptr) << "no free slot";
    EXPECT_FALSE(IsGmapRmBorder1ActiveAtIndex(9));
    // Ending needs no frame to take effect: slot 1 can be taken again at once.
    EndGmapRmBorder1(5);
    EXPECT_FALSE(IsGmapRmBorder1ActiveAtIndex(5));
    ASSERT_NE(WmShowNationHighlightedMap(9, nullptr), nullptr);
    EXPECT_EQ(Find(9)->slot, 1) << "the freed slot";
    for (int nation : {-1, kGmRmBorderNations}) EXPECT_EQ(WmShowNationHighlightedMap(nation, nullptr), nullptr) << nation;
}

TEST_F(GmRmBorderTest, MinusOneMeansAll) {
    for (int nation : {1, 2}) WmShowNationHighlightedMap(nation, nullptr);
    EXPECT_TRUE(IsGmapRmBorder1ActiveAtIndex(-1));
    SetGmapRmBorder1FlagForIndex(-1);
    EXPECT_EQ(Find(1)->ending, 1);
    EXPECT_EQ(Find(2)->ending, 1);
    EndGmapRmBorder1(-1);
    EXPECT_FALSE(IsGmapRmBorder1ActiveAtIndex(-1));
    Frames(2);
    EXPECT_EQ(Proc_Find(ProcScr_GmapRmBorderPal), nullptr) << "the pulse goes with the last highlight";
}

TEST_F(GmRmBorderTest, DrawsTwoSemiTransparentHalvesFromItsSlotsTiles) {
    WmShowNationHighlightedMap(0, nullptr);
    WmShowNationHighlightedMap(1, nullptr);
    Frames(kGmRmBorderSlideFrames + 1);
    InitOam(0);
    const u16* first = static_cast<const u16*>(gOamHiPutIt);
    PushSpriteLayerObjects(kGmRmBorderLayer);
    const u16* end = static_cast<const u16*>(gOamHiPutIt);
    // An OAM entry takes four halfwords, hence the division and the loop's stride.
    ASSERT_EQ((end - first) / 4, 4) << "two halves each";
    int tiles[4], n = 0;
    for (const u16* e = first; e < end; e += 4) {
        EXPECT_TRUE(e[0] & 0x400) << "semi-transparent";
        EXPECT_EQ(e[2] >> 12, kGmRmBorderPalette);
        tiles[n++] = e[2] & 0x3FF;
    }
    // Sorting keeps the checks independent of drawing order. At 32 bytes a tile, 4096 / 32 = 128
    // tiles separate the slots, and a slot's second half starts 8 tiles after its first.
    std::sort(tiles, tiles + 4);
    EXPECT_EQ(tiles[0], 0);
    EXPECT_EQ(tiles[1], 8);
    EXPECT_EQ(tiles[2], 128) << "slot 1's tiles 4 KiB on";
    EXPECT_EQ(tiles[3], 136);
}

}  // namespace
