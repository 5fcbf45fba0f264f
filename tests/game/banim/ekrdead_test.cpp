// The fade of a defeated unit on bare anims: the six blinks, the hit wait released on the
// fade's 50th frame while the 60-frame sprite fade from its 30th runs on, and the wait for a
// running spell before it starts.
#include <gtest/gtest.h>
#include <vector>
#include "game/banim/ekrdead.h"
#include "game/banim/ekrsetup.h"
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

class EkrDeadTest : public testing::Test {
protected:
    Anim anims[4] = {};

    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        for (int i = 0; i < 4; i++) {
            anims[i] = Anim{};
            anims[i].state = ANIM_STATE_IN_USE;
            anims[i].state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
            anims[i].xPosition = (s16)(i < 2 ? 92 : 148);
            gAnims[i] = &anims[i];
        }
        gEkrHpBarCount = 0;
        gEkrDeadExist = 0;
        gEfxBgSemaphore = gEfxSpellAnimExists = 0;
        gEkrDistanceType = 0;
        gpProcEfxStatusUnits[0] = gpProcEfxStatusUnits[1] = nullptr;
    }
    void TearDown() override {
        Proc_Init();
        for (Anim*& a : gAnims) a = nullptr;
        gEkrHpBarCount = 0;
    }
    static void Frame() { Proc_Run(gProcTreeRootArray[3]); }
};

TEST_F(EkrDeadTest, SixBlinksThenTheFadeTheHitWaitEndsOnTheFiftiethFrame) {
    Anim* front = &anims[2];
    Anim* back = &anims[3];
    NewEfxDeadProc(front, back);
    EXPECT_EQ(gEkrHpBarCount, 1);
    EXPECT_EQ(gEkrDeadExist, 1);
    // Frame 1 starts the blink; from frame 2 it hides both anims 6 frames of every 7.
    Frame();
    std::vector<int> hidden;
    int released = 0, fadeStart = 0;
    for (int n = 1; n <= 120; n++) {
        Frame();
        hidden.push_back((front->state & ANIM_STATE_HIDDEN) ? 1 : 0);
        EXPECT_EQ(front->state & ANIM_STATE_HIDDEN, back->state & ANIM_STATE_HIDDEN) << n;
        if (!fadeStart && (front->oamBase & 0x400)) fadeStart = n;
        if (!released && gEkrHpBarCount == 0) {
            released = n;
            EXPECT_EQ(gEkrDeadExist, 0);
            EXPECT_NE(front->oamBase & 0x400, 0u) << "the sprite fade runs on after the wait ends";
        }
    }
    std::vector<int> blink;
    for (int b = 0; b < 6; b++) {
        for (int i = 0; i < 6; i++) blink.push_back(1);
        blink.push_back(0);
    }
    EXPECT_EQ(std::vector<int>(hidden.begin(), hidden.begin() + 42), blink);
    EXPECT_EQ(hidden[42], 0) << "shown after the sixth blink";
    EXPECT_EQ(fadeStart, 31) << "started on the fade's 30th frame, drawn from the next";
    EXPECT_EQ(released, 50);
    EXPECT_EQ(front->drawLayerPriority, 10);
    // The fade's 60 frames over: both hidden, drawn opaque again, the blend back to default.
    EXPECT_EQ(hidden.back(), 1);
    EXPECT_EQ(front->oamBase & 0x400, 0u);
    EXPECT_EQ(back->oamBase & 0x400, 0u);
}

TEST_F(EkrDeadTest, TheFadeFollowsTheBlendWeights) {
    NewEfxDeadProc(&anims[0], &anims[1]);
    std::vector<int> eva;
    for (int n = 0; n < 31 + 61; n++) {
        Frame();
        if (anims[0].oamBase & 0x400) eva.push_back(gLCDControlBuffer.eva);
    }
    ASSERT_EQ(eva.size(), 61u);
    EXPECT_EQ(eva.front(), 16);
    EXPECT_EQ(eva[30], 8);
    EXPECT_EQ(eva.back(), 0);
    EXPECT_EQ(gLCDControlBuffer.evb, 16);
}

TEST_F(EkrDeadTest, ARunningSpellHoldsTheStart) {
    gEfxSpellAnimExists = 1;
    NewEfxDeadProc(&anims[2], &anims[3]);
    for (int n = 0; n < 20; n++) Frame();
    EXPECT_EQ(anims[2].state & ANIM_STATE_HIDDEN, 0);
    EXPECT_EQ(gEkrHpBarCount, 1);
    gEfxSpellAnimExists = 0;
    for (int n = 0; n < 60; n++) Frame();
    EXPECT_EQ(gEkrHpBarCount, 0);
    gEfxSpellAnimExists = 0;
}

}  // namespace
