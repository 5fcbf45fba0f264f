// The colour fades: how many frames a step takes, the exact end colours, the refused range
// types; the dance effect's start.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/opening/colfade.h"
#include "game/opening/dancefx.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/unit_fixture.h"

namespace {

// Runs the palette fades and the dance effect frame by frame without a display, stepping proc tree
// 3 by hand and reading the global palette and scroll registers' buffer. The fixture fills the
// palette with known colours and keeps a copy, so a test can tell faded entries from untouched
// ones. Fades hang from an idle parent in that same tree, so running its root advances them.
class ColFadeTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        // 511 * 37 = 18907 fits in 15 bits, so all 512 entries differ and a colour restored to the
        // wrong place shows up.
        for (int i = 0; i < 512; i++) gPaletteBuffer[i] = (u16)(i * 37 & 0x7FFF);
        std::memcpy(before_, gPaletteBuffer, sizeof before_);
        parent_ = Proc_Start(kIdle, PROC_TREE(3));
    }
    // Frames until the fade task is gone.
    int RunToEnd(const ProcCmd* script) {
        int frames = 0;
        // The cap ends the loop if a fade never finishes; the caller's frame count then fails
        // instead of hanging.
        while (Proc_Find(script) && frames < 1000) {
            Proc_Run(gProcTreeRootArray[3]);
            frames++;
        }
        return frames;
    }
    static inline const ProcCmd kIdle[] = {PROC_BLOCK, PROC_END};

public:
    // Public because DanceFxTest, which does not derive from this fixture, borrows the protected
    // script.
    static constexpr const ProcCmd* kIdleScript = kIdle;

protected:
    u16 before_[512];
    Proc* parent_ = nullptr;
};

TEST_F(ColFadeTest, FadeOutReachesTheTargetExactly) {
    // Four frames besides the steps: the two-frame wait, the frame that saves the colours, and
    // the task's removal.
    constexpr int kLead = 4;
    // Steps add up to 256, rounded up: step 3 needs 86 frames (85 * 3 = 255), and 300 gets there
    // in one.
    const struct {
        int step, frames;
    } cases[] = {{256, 1}, {3, 86}, {16, 16}, {300, 1}};
    for (const auto& c : cases) {
        // The previous case left entries 128 to 255 at the target colour, so each case starts
        // afresh.
        SetUp();
        ASSERT_NE(NewColFadeOut(c.step, 0, 0x7FFF, parent_), nullptr);
        EXPECT_EQ(RunToEnd(ProcScr_ColFadeOut), kLead + c.frames) << "step " << c.step;
        for (int i = 128; i < 256; i++) ASSERT_EQ(gPaletteBuffer[i], 0x7FFF) << i;
        // Sizes are in bytes: 256 bytes are entries 0 to 127, and 512 bytes are entries 256 to
        // 511.
        EXPECT_EQ(std::memcmp(gPaletteBuffer, before_, 256), 0) << "below the range untouched";
        EXPECT_EQ(std::memcmp(gPaletteBuffer + 256, before_ + 256, 512), 0) << "above it untouched";
    }
}

TEST_F(ColFadeTest, FadeInBlacksThenGivesTheSavedColoursBack) {
    ASSERT_NE(NewColFadeIn(3, 0, 0x001F, parent_), nullptr);
    // No frame has run yet, so the blacking must happen inside the start call.
    for (int i = 128; i < 256; i++) ASSERT_EQ(gPaletteBuffer[i], 0) << "blacked at once";
    for (int frame = 0; frame < 8 && gPaletteBuffer[200] == 0; frame++) Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(gPaletteBuffer[200], 0x001F) << "the first step: the target colour";
    RunToEnd(ProcScr_ColFadeIn);
    EXPECT_EQ(std::memcmp(gPaletteBuffer, before_, sizeof before_), 0);
}

TEST_F(ColFadeTest, WiderRangesAreRefused) {
    for (int type : {1, 2, 7}) {
        EXPECT_EQ(NewColFadeOut(8, type, 0, parent_), nullptr);
        EXPECT_EQ(NewColFadeIn(8, type, 0, parent_), nullptr);
    }
    EXPECT_EQ(std::memcmp(gPaletteBuffer, before_, sizeof before_), 0);
    // Half of 31 is 15.5; each channel is expected to be 15 + 1 = 16.
    EXPECT_EQ(ColFadeMix(0x7FFF, 0x0000, 128), (15 | 15 << 5 | 15 << 10) + (1 | 1 << 5 | 1 << 10));
}

class DanceFxTest : public unittest::UnitTablesTest {};

TEST_F(DanceFxTest, OnlyADanceShowsTheSparkle) {
    unittest::UnitTablesTest::PutUnit(2, unittest::kRiderChar, unittest::kRider, 3, 2);
    gActionData.targetIndex = 2;
    gBmSt.cameraX = 16;
    Proc* parent = Proc_Start(ColFadeTest::kIdleScript, PROC_TREE(3));
    gBattleStats.config = 0;
    StartDanceringAnim(parent);
    EXPECT_EQ(Proc_Find(ProcScr_DanceringAnim), nullptr);
    gBattleStats.config = 0x2;
    StartDanceringAnim(parent);
    EXPECT_NE(Proc_Find(ProcScr_DanceringAnim), nullptr);
    // Tile 3 is pixel 48, so the sum is -16, which the cast wraps to 0xFFF0 like the stored
    // offset.
    EXPECT_EQ(gLCDControlBuffer.bgoffset[0].x, (u16)(16 - 48 + 16));
    EXPECT_EQ(gLCDControlBuffer.bgoffset[0].y, (u16)(0 - 32 + 16));
    int frames = 0;
    while (Proc_Find(ProcScr_DanceringAnim) && frames < 200) {
        Proc_Run(gProcTreeRootArray[3]);
        frames++;
    }
    EXPECT_EQ(frames, 26 + 25 + 17 + 1) << "13 cells of 2 frames, the wait, the fade, the removal";
    gBattleStats.config = 0;
    Proc_Init();
}

}  // namespace
