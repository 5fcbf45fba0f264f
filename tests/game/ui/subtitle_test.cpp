#include <gtest/gtest.h>
#include <cstring>
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/ui/gameoption.h"
#include "game/ui/subtitle.h"
#include "port/hlv_globals.h"

namespace {

TEST(SubtitleHelp, ChunkCountsStopAtTheEightTheStripsHold) {
    struct Case {
        int width, chunks;
    };
    // 10 px still scrolls as one chunk repeated; 240 px would ask for nine.
    const Case cases[] = {{0, 1}, {10, 1}, {16, 2}, {200, 7}, {224, 8}, {240, 8}, {300, 8}};
    for (const Case& c : cases) EXPECT_EQ(GetSubtitleHelpChunkCount(c.width), c.chunks) << c.width;
}

class SubtitleHelpTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        memset(&gPlaySt, 0, sizeof gPlaySt);
        memset(&gBmSt, 0, sizeof gBmSt);
        SetLang(1);
        ResetText();
    }
    void TearDown() override { Proc_Init(); }
};

TEST_F(SubtitleHelpTest, TheLineWidensTheCameraMarginWhileItRuns) {
    gBmSt.cameraMaxY = 32;
    ASSERT_EQ(StartSubtitleHelpText(nullptr, "Choose a unit"), 1);
    EXPECT_TRUE(IsSubtitleHelpActive());
    EXPECT_EQ(gBmSt.cameraMaxY, 48);
    Proc_Run(gProcTreeRootArray[3]);
    Proc_Run(gProcTreeRootArray[3]);
    EndSubtitleHelp();
    EXPECT_FALSE(IsSubtitleHelpActive());
    EXPECT_EQ(gBmSt.cameraMaxY, 32);
    // The darkener, ended while it still faded in, fades out and ends.
    for (int i = 0; i < 12; i++) Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(CountProcs(gProcScr_SubtitleHelpDarkener), 0);
}

TEST_F(SubtitleHelpTest, WithSubtitleHelpOffNothingHappens) {
    SetGameOption(GAME_OPTION_SUBTITLE_HELP, 1);
    gBmSt.cameraMaxY = 32;
    EXPECT_EQ(StartSubtitleHelpText(nullptr, "Choose a unit"), 0);
    EXPECT_FALSE(IsSubtitleHelpActive());
    EXPECT_EQ(gBmSt.cameraMaxY, 32);
    EXPECT_EQ(CountProcs(gProcScr_SubtitleHelpDarkener), 0);
}

TEST_F(SubtitleHelpTest, ALongLineIsClippedToTheScreen) {
    std::string text(80, 'W');
    ASSERT_EQ(StartSubtitleHelpText(nullptr, text.c_str()), 1);
    auto* t = reinterpret_cast<SubtitleHelpProc*>(Proc_Find(gProcScr_SubtitleHelp));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->chunkCount, 8);
    EndSubtitleHelp();
}

// The campaign's shortest and longest lines, from the message table as the selections start
// them: the summon line, narrower than a chunk but past its middle, scrolls as two; the pick
// line runs past both strips and is clipped to eight.
TEST_F(SubtitleHelpTest, TheCampaignsShortAndLongLinesTakeTwoChunksAndEight) {
    struct Case {
        int msg;
        bool narrow;   // under 32 pixels, else over 224
        int chunks;
    };
    const Case cases[] = {{2176, true, 2}, {2177, false, 8}};
    for (const Case& c : cases) {
        const int width = GetStringTextLen(GetStringFromIndex(c.msg));
        if (c.narrow) {
            EXPECT_LT(width, 32) << c.msg;
            EXPECT_GE(width, 16) << c.msg;
        } else {
            EXPECT_GT(width, 224) << c.msg;
        }
        StartSubtitleHelp(nullptr, c.msg);
        auto* t = reinterpret_cast<SubtitleHelpProc*>(Proc_Find(gProcScr_SubtitleHelp));
        ASSERT_NE(t, nullptr) << c.msg;
        EXPECT_EQ(t->chunkCount, c.chunks) << c.msg;
        EndSubtitleHelp();
        Proc_Init();
    }
}

}  // namespace
