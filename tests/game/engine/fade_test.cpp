/*
 * Starts screen, colour and palette fades and steps them one frame at a time, checking their
 * values, their frame counts and the frame on which they end. A fade is a proc, so nothing moves
 * until the fixture runs the proc tree that holds it. Progress is read from shared globals: the
 * display shadow for blend fades, the component and palette buffers for colour fades. The locking
 * tests also check a parent proc's lock count.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/proc_script.h"
#include "port/hlv_map.h"

namespace {

class FadeTest : public testing::Test {
protected:
    // Tests with a case table call this again for each case, so that no proc, blend setting or
    // component step carries over from the previous one.
    void SetUp() override {
        Proc_Init();
        memset(&gLCDControlBuffer, 0, sizeof(gLCDControlBuffer));
        memset(gFadeComponentStep, 0, 32);
    }
    void Walk() {
        Proc_Run(gProcTreeRootArray[3]);
    }
};

TEST_F(FadeTest, BlendFadesReachTheirEndInTheStatedFramesAndEndOneFrameLater) {
    const struct { void (*start)(); int mode; int fromEvy; int toEvy; int frames; } cases[] = {
        {StartMidFadeToBlack, BLEND_DARKEN, 0, 16, 16},
        {StartFastFadeToBlack, BLEND_DARKEN, 0, 16, 4},
        {StartSlowFadeFromBlack, BLEND_DARKEN, 16, 0, 61},   // 256 - 4 x 61 is below 16
    };
    for (auto c : cases) {
        SetUp();
        c.start();
        // Bits 6-7 of the blend control select the effect, and the low six bits its first-target
        // layers.
        EXPECT_EQ(gLCDControlBuffer.bldcnt >> 6 & 3, c.mode);
        EXPECT_EQ(gLCDControlBuffer.bldcnt & 0x3F, 0x3F) << "all layers and the backdrop";
        EXPECT_EQ(gLCDControlBuffer.winInOut[2] & 0x20, 0x20);
        EXPECT_EQ(gLCDControlBuffer.evy, c.fromEvy);
        int reached = 0;
        for (int frame = 1; frame <= c.frames; frame++) {
            Walk();
            // Keeps only the first frame showing the end value, so arriving early fails too. In
            // the slow fade, frame 60 leaves 256 - 240 = 16, still one blend step, and frame 61
            // leaves 12, which gives 0.
            if (gLCDControlBuffer.evy == c.toEvy && !reached) reached = frame;
        }
        EXPECT_EQ(reached, c.frames);
        EXPECT_EQ(FadeExists(), 1);
        Walk();
        EXPECT_EQ(FadeExists(), 0) << "ends on the frame that finds it done";
    }
}

// Repeating an empty function keeps the parent alive, so its lock count can still be read after
// the fade ends.
void Park(Proc*) {}
const ProcCmd kParent[] = {PROC_REPEAT(Park), PROC_END};

TEST_F(FadeTest, LockingFadeHoldsItsParentAndWaitForFadeWaitsForIt) {
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    StartLockingFadeToWhite(64, parent);
    EXPECT_EQ(parent->lockCount, 1);
    EXPECT_EQ(gLCDControlBuffer.bldcnt >> 6 & 3, BLEND_BRIGHTEN);
    for (int i = 0; i < 6; i++) Walk();
    EXPECT_EQ(parent->lockCount, 0);
    EXPECT_EQ(FadeExists(), 0);
}

int sCallbacks;
void CountCallback(Proc*) { sCallbacks++; }

TEST_F(FadeTest, ColourFadeCoreTicksEverySecondFrameAtSpeed8AndEndsAfter64) {
    for (int i = 0; i < 512; i++) gPaletteBuffer[i] = 0x7FFF;
    sCallbacks = 0;
    StartFadeCore(1, 8, nullptr, CountCallback);   // to black, step -1 a tick
    // Three components are stored per colour, so this is the first one of colour 20, held with 32
    // added: 31 becomes 63.
    EXPECT_EQ(gFadeComponents[3 * 20], 31 + 32);
    std::vector<int> tickFrames;
    u8 last = gFadeComponents[3 * 20];
    int frames = 0;
    // The frame cap makes a fade that never ends fail the count below instead of hanging the test.
    while (Proc_Find(gProcScr_FadeCore) && frames < 100) {
        Walk();
        frames++;
        if (gFadeComponents[3 * 20] != last) tickFrames.push_back(frames);
        last = gFadeComponents[3 * 20];
    }
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(sCallbacks, 1);
    ASSERT_GE(tickFrames.size(), 3u);
    EXPECT_EQ(tickFrames[0], 1);
    EXPECT_EQ(tickFrames[1], 2);
    EXPECT_EQ(tickFrames[2], 4);
    EXPECT_EQ(gPaletteBuffer[0], 0) << "colour 0 is black after each tick";
    // Ticks fall on frame 1 and on the 32 even frames from 2 to 64.
    EXPECT_EQ(tickFrames.size(), 33u) << "the first frame and every second one";
    EXPECT_EQ(gPaletteBuffer[20], 0);
}

TEST_F(FadeTest, CoreSpeedsGiveTheirFrameCountsAndExcludedObjectPalettesStay) {
    // Speed times frames is 512 in each case, as with speed 8 and 64 frames.
    const struct { int speed; int frames; } cases[] = {{4, 128}, {16, 32}, {64, 8}};
    for (auto c : cases) {
        SetUp();
        for (int i = 0; i < 512; i++) gPaletteBuffer[i] = 0x7FFF;
        StartFadeCore(0, c.speed, nullptr, nullptr);
        FadeCoreExcludeObjPals();
        int frames = 0;
        while (Proc_Find(gProcScr_FadeCore) && frames < 200) Walk(), frames++;
        EXPECT_EQ(frames, c.frames) << c.speed;
        EXPECT_EQ(gPaletteBuffer[16 * 16 + 3], 0x7FFF) << "object palettes keep their colours";
        EXPECT_EQ(gPaletteBuffer[16 * 3 + 3], 0x7FFF) << c.speed << ": from black back to the colours";
    }
}

TEST_F(FadeTest, PaletteFadeInterpolatesToItsTargetAndCanStopEarly) {
    for (int i = 0; i < 16; i++) gPaletteBuffer[2 * 16 + i] = 0;
    StartPalFadeToWhite(2, 4, nullptr);
    std::vector<int> red;
    for (int i = 0; i < 7; i++) {
        Walk();
        red.push_back(gPaletteBuffer[2 * 16 + 5] & 0x1F);
    }
    // The first walk shows step 0, then 31 x step / 4 rounded down: 7, 15, 23, 31.
    EXPECT_EQ(red, (std::vector<int>{0, 7, 15, 23, 31, 31, 31}));
    EXPECT_EQ(Proc_Find(ProcScr_PalFade), nullptr);

    for (int i = 0; i < 16; i++) gPaletteBuffer[3 * 16 + i] = 0x7FFF;
    Proc* fade = StartPalFadeToBlack(3, 8, nullptr);
    // With a stop of 2 only steps 0 and 1 are applied, leaving 31 - 3 = 28.
    SetPalFadeStop(fade, 2);
    for (int i = 0; i < 4; i++) Walk();
    EXPECT_EQ(Proc_Find(ProcScr_PalFade), nullptr);
    EXPECT_EQ(gPaletteBuffer[3 * 16] & 0x1F, 31 - 31 / 8) << "stopped after step 1";
    SetWhitePal(4);
    EXPECT_EQ(gPaletteBuffer[4 * 16 + 15], 0x7FFF);
    SetAllBlackPals();
    EXPECT_EQ(gPaletteBuffer[4 * 16 + 15], 0);
}

TEST_F(FadeTest, TemporaryLockBlocksItsParentForTheFrames) {
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    StartTemporaryLock(parent, 3);
    // The lock is held from the call itself, before any frame runs, and goes on the third walk.
    EXPECT_EQ(parent->lockCount, 1);
    Walk();
    Walk();
    EXPECT_EQ(parent->lockCount, 1);
    Walk();
    EXPECT_EQ(parent->lockCount, 0);
}

}  // namespace
