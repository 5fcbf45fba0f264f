#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/opening/monologue.h"
#include "game/opening/opening.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

const ProcCmd kParentScript[] = {PROC_BLOCK, PROC_END};

// What a frame of the monologue shows: the slide index, the slides' bank colour of that
// slide's tiles, the text's blend weight, and whether BG0's map shows the title slide.
struct Seen {
    int slide;
    u16 colour;
    int evb;
    bool title;
};

class MonologueTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        ResetKeyStatus(gKeyStatusPtr);
        gKeyStatusPtr->heldKeys = gKeyStatusPtr->newKeys = 0;
        Proc* parent = Proc_Start(kParentScript, PROC_TREE(3));
        StartIntroMonologue(parent);
        sub = reinterpret_cast<OpSubtitleProc*>(Proc_Find(gProcScr_OpSubtitle));
        frame = 0;
    }
    void TearDown() override {
        gKeyStatusPtr->heldKeys = gKeyStatusPtr->newKeys = 0;
        Proc_Init();
    }
    bool Running() const { return Proc_Find(gProcScr_OpSubtitle) != nullptr; }
    void Frame(u16 press = 0) {
        gKeyStatusPtr->newKeys = gKeyStatusPtr->heldKeys = press;
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
        frame++;
    }
    Seen Look() const {
        int slide = sub->slide < 0 || sub->slide > 6 ? 0 : sub->slide;
        return {sub->slide, gPaletteBuffer[16 * 3 + slide + 1], gLCDControlBuffer.evb,
                (gBG0TilemapBuffer[8 * 32 + 10] & 0xF3FF) == 0x3280 + 1};
    }
    OpSubtitleProc* sub = nullptr;
    int frame = 0;
};

TEST_F(MonologueTest, PlayedThroughEachSlideComesTheWayItsKindDoes) {
    std::vector<Seen> seen;
    while (Running() && frame < 4000) {
        Frame();
        if (Running()) seen.push_back(Look());
    }
    ASSERT_FALSE(Running());
    // Slides in order, each for a stretch of frames.
    std::vector<int> order;
    for (const Seen& s : seen)
        if (order.empty() || order.back() != s.slide) order.push_back(s.slide);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Slides 0, 1 and 6 fade in through their palette with the blend untouched; 3 to 5 come in
    // through the blend over a full palette; the title slide stands on BG0 from the mural's fade.
    for (int slide : {0, 1, 6, 3, 4, 5}) {
        u16 lowColour = 0xFFFF, highColour = 0;
        int lowWeight = 99, highWeight = -1;
        for (const Seen& s : seen)
            if (s.slide == slide) {
                lowColour = std::min(lowColour, s.colour), highColour = std::max(highColour, s.colour);
                lowWeight = std::min(lowWeight, s.evb), highWeight = std::max(highWeight, s.evb);
            }
        bool throughPalette = slide <= 1 || slide == 6;
        if (throughPalette) {
            EXPECT_LT(lowColour, highColour) << "slide " << slide << " fades through its bank";
            EXPECT_EQ(lowWeight, highWeight) << slide;
        } else {
            EXPECT_EQ(lowColour, highColour) << slide;
            EXPECT_EQ(lowWeight, 0) << "slide " << slide << " cross-fades with the mural";
            // Slide 5's last step of the blend counts as slide 6's first frame.
            EXPECT_GE(highWeight, 15) << slide;
        }
    }
    bool titleShown = false;
    for (const Seen& s : seen) titleShown |= s.slide == 2 && s.title;
    EXPECT_TRUE(titleShown);
    // The end: the last slide's 90 frames, the slow fade and 30 frames.
    int lastWait = 0;
    for (size_t i = 0; i < seen.size() && !lastWait; i++)
        if (seen[i].slide == 7) lastWait = (int)(seen.size() - i);
    EXPECT_GT(lastWait, 90 + 30 + 30);
}

// Start on a frame of a wait or fade: the fast fade follows at once, whatever the slide.
TEST_F(MonologueTest, StartInAWaitOrAFadeEndsItWithTheFastFade) {
    const int pressAt[] = {75, 100, 300, 800, 1000, 1600, 2100, 2900};
    int plain = 0;
    while (Running() && frame < 4000) Frame();
    plain = frame;
    for (int at : pressAt) {
        SetUp();
        int slide = -1;
        while (Running() && frame < 4000) {
            if (frame + 1 == at) slide = sub->slide;
            Frame(frame + 1 == at ? START_BUTTON : 0);
        }
        ASSERT_LT(at, plain);
        EXPECT_LE(frame - at, 20) << "Start at " << at << " on slide " << slide << ": the fast fade and 10 frames";
        TearDown();
    }
}

TEST(MonologueTimer, ATimerOfNLastsNFramesAndZeroOrOneOneFrame) {
    static const ProcCmd script[] = {PROC_REPEAT(OpSubtitle_AwaitTimer2a), PROC_BLOCK, PROC_END};
    for (int n : {0, 1, 2, 60}) {
        Proc_Init();
        gKeyStatusPtr->newKeys = 0;
        auto* p = reinterpret_cast<OpSubtitleProc*>(Proc_Start(script, PROC_TREE(3)));
        p->timer = (u16)n;
        int frames = 0;
        while (p->header[0] && reinterpret_cast<Proc*>(p)->repeatRoutine == nullptr && frames < 2) {
            Proc_Run(gProcTreeRootArray[3]);
            frames++;
        }
        frames = 0;
        while (reinterpret_cast<Proc*>(p)->repeatRoutine && frames < 100) {
            Proc_Run(gProcTreeRootArray[3]);
            frames++;
        }
        EXPECT_EQ(frames, n < 1 ? 1 : n) << n;
    }
    Proc_Init();
}

TEST(MonologuePalette, ChannelsScaleByTheFactorOver4096) {
    const u16 src[3] = {0x7FFF, 0x001F, 0x5294};
    u16 dst[3];
    OpSubtitle_FadePalette(src, dst, 3, 2048);
    EXPECT_EQ(dst[0], (u16)(15 | 15 << 5 | 15 << 10));
    EXPECT_EQ(dst[1], 15);
    OpSubtitle_FadePalette(src, dst, 3, 4096);
    EXPECT_EQ(dst[2], 0x5294);
    OpSubtitle_FadePalette(src, dst, 3, 0);
    EXPECT_EQ(dst[0], 0);
}

}  // namespace
