// The level-up window's effects: the band slide and the unfold written into the line lists not
// shown, the driver swapping them only after a completed main pass, and the gain labels'
// glyphs (a gain's big figure after 15 frames and its sign after 30; a loss's sign at once).
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/efxlevelup.h"
#include "game/bmap/bmst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/mapanim/manim_assets.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// The lists the writers fill while the first ones are shown.
const s16* HiddenBg1() { return gpBg1ScrollOffsetList2; }
const s16* HiddenBg2() { return gpBg2ScrollOffsetTable2; }

class EfxLevelupTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        InitOam(0);
        gEfxBgSemaphore = 0;
        gBmSt.mainLoopEnded = 0;
        NewEfxleveluphb();
    }
    void TearDown() override { Proc_Init(); }
};

TEST_F(EfxLevelupTest, TheBandSlideShiftsTheUpperAndLowerBandsApart) {
    struct Case {
        int pos1, pos2;
    };
    for (const Case& c : {Case{0, 0}, Case{240, 0}, Case{144, 72}}) {
        gEkrLvupScrollPos1 = (s16)c.pos1;
        gEkrLvupScrollPos2 = (s16)c.pos2;
        EfxUpdatePartsofScroll();
        for (int line = 0; line < 160; line++) {
            int want = line < 40 ? 0 : line < 72 ? c.pos1 : c.pos2;
            ASSERT_EQ(HiddenBg1()[line], want) << line;
            ASSERT_EQ(HiddenBg2()[line], want) << line;
            ASSERT_EQ(gpBg1ScrollOffsetList1[line], 0) << "the list shown is left alone";
        }
    }
}

TEST_F(EfxLevelupTest, TheUnfoldShowsLinesWhoseSourceRowLeavesTheWindowAtMinus32) {
    for (int pos : {0, 2048, 4096}) {
        gEkrLvupScrollPos1 = (s16)pos;
        EfxPartsofScroll2Main(nullptr);
        for (int line = 0; line < 160; line++) {
            int want = 0;
            if (line >= 40 && line < 72) {
                int d = (pos * EfxPartsofScroll2_RefTable[line - 40]) >> 12;
                want = line + d < 47 || line + d > 81 ? -32 : d;
            }
            ASSERT_EQ(HiddenBg1()[line], want) << pos << " " << line;
        }
    }
    // Closed, the band's first seven lines show the row above the window.
    gEkrLvupScrollPos1 = 0;
    EfxPartsofScroll2Main(nullptr);
    EXPECT_EQ(HiddenBg1()[46], -32);
    EXPECT_EQ(HiddenBg1()[47], 0);
}

TEST_F(EfxLevelupTest, TheDriverSwapsTheListsOnlyAfterACompletedMainPass) {
    Proc_Run(gProcTreeRootArray[0]);  // its first frame waits
    Proc_Run(gProcTreeRootArray[0]);
    EXPECT_EQ(gpBg1ScrollOffsetStart, gpBg1ScrollOffsetList1) << "no completed main pass: the list stays";
    gBmSt.mainLoopEnded = 1;
    Proc_Run(gProcTreeRootArray[0]);
    EXPECT_EQ(gpBg1ScrollOffsetStart, gpBg1ScrollOffsetList2);
    EXPECT_EQ(gpBg2ScrollOffsetStart, gpBg2ScrollOffsetTable2);
    gpBg1ScrollOffset += 12;
    Proc_Run(gProcTreeRootArray[0]);
    EXPECT_EQ(gpBg1ScrollOffset, gpBg1ScrollOffsetList1) << "the read place rewinds every frame";
    EXPECT_EQ(gEfxBgSemaphore, 1);
    Proc_EndEach(ProcScr_efxLevelupHB);
    EXPECT_EQ(gEfxBgSemaphore, 0);
}

// Sprite tile t's 32 bytes.
const u8* ObjTile(int t) { return HlvPtr<const u8>(0x06010000u + 32u * (u32)t); }
const u8* Sheet(u32 offset) { return HlvPtr<const u8>(kRomImgEkrLvupNumBig) + offset; }

TEST_F(EfxLevelupTest, AGainShowsItsFigureAfterFifteenFramesAndItsSignAfterThirty) {
    const int tile = 160, h = tile + 2 * 3 - 2;  // the third figure
    memset(HlvPtr<void>(0x06010000u), 0, 0x8000);
    ASSERT_NE(memcmp(Sheet(32 * 4), Sheet(0x300), 64), 0) << "the test sheet's 3 and plus differ";
    NewEkrLvupApfx(tile, 1);
    BanimDrawStatupAp(tile, 1, 100, 100, 3, 3);
    for (int f = 1; f <= 14; f++) Proc_Run(gProcTreeRootArray[3]);
    EXPECT_NE(memcmp(ObjTile(h + 44), Sheet(32 * 4), 64), 0) << "nothing yet on the 14th frame";
    Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(memcmp(ObjTile(h + 44), Sheet(32 * 4), 64), 0) << "the big 3 on the 15th";
    EXPECT_EQ(memcmp(ObjTile(h + 76), Sheet(32 * 36), 64), 0);
    for (int f = 16; f <= 30; f++) Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(memcmp(ObjTile(h + 44), Sheet(0x300), 32), 0) << "the plus on the 30th";
    EXPECT_EQ(memcmp(ObjTile(h + 45), HlvPtr<const u8>(kRomImgManimLevelUpStatGainDigits) + 32 * 3, 32), 0);
    // The labels go when the colour cycle is ended.
    EkrLvupApfxEndEach();
    Proc_Run(gProcTreeRootArray[3]);
    Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(CountProcs(ProcScr_eobjLvup), 0);
}

TEST_F(EfxLevelupTest, ALossShowsItsSignAtOnce) {
    const int tile = 160, h = tile + 2 * 5 - 2;
    memset(HlvPtr<void>(0x06010000u), 0, 0x8000);
    BanimDrawStatupAp(tile, 1, 100, 100, 5, -1);
    // The sign's first tile; its second holds the small figure.
    EXPECT_EQ(memcmp(ObjTile(h + 44), Sheet(0x340), 32), 0);
    EXPECT_EQ(memcmp(ObjTile(h + 76), Sheet(0x740), 32), 0);
    EXPECT_EQ(memcmp(ObjTile(h + 45), HlvPtr<const u8>(kRomImgManimLevelUpStatGainDigits) + 32 * 1, 32), 0);
}

}  // namespace
