// The camera slide of ranged battles on four bare anims: its path and length by distance and
// side, the units following it, the side it leaves recorded, and a scripted quake refused
// while it runs.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "game/banim/ekrcamera.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrquake.h"
#include "game/banim/ekrsetup.h"
#include "game/engine/ais.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

class EkrCameraTest : public testing::Test {
protected:
    Anim anims[4] = {};

    void SetUp() override {
        Proc_Init();
        for (int i = 0; i < 4; i++) {
            anims[i] = Anim{};
            anims[i].state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
            gAnims[i] = &anims[i];
        }
        gEkrXPosReal[0] = -172;
        gEkrXPosReal[1] = 172;
        gEkrBgPosition = 0;
        gEkrInitPosReal = 0;
        gEfxFarAttackExist = gEfxQuakeExist = 0;
        gBaArenaFlag = 0;
    }
    void TearDown() override {
        Proc_Init();
        gEfxFarAttackExist = gEfxQuakeExist = 0;
        gEkrDistanceType = 0;
        for (Anim*& a : gAnims) a = nullptr;
    }
    // The camera offset after each frame until the slide is over.
    static std::vector<int> Path() {
        std::vector<int> out;
        for (int n = 0; gEfxFarAttackExist && n < 100; n++) {
            Proc_Run(gProcTreeRootArray[3]);
            out.push_back(gEkrBgPosition);
        }
        return out;
    }
};

TEST_F(EkrCameraTest, TheSlidesPathBySideAndDistance) {
    struct Case {
        int distance, side, duration;
        int start, middle, end;
        size_t frames;   // the begin frame, then the two halves (each one frame longer than its count)
        int initPos;
    };
    const Case cases[] = {
        {EKR_DISTANCE_FARFAR, 0, -1, -240, -120, 0, 1 + 8 + 7, 1},
        {EKR_DISTANCE_FARFAR, 1, -1, 0, -120, -240, 1 + 8 + 7, 0},
        {EKR_DISTANCE_FAR, 0, -1, -32, -16, 0, 1 + 6 + 5, 1},
        {EKR_DISTANCE_FAR, 1, 10, 0, -16, -32, 1 + 6 + 5, 0},
        {EKR_DISTANCE_FARFAR, 0, 9, -240, -120, 0, 1 + 5 + 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance * 10 + c.side);
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        gEkrInitPosReal = 1 - c.initPos;
        ASSERT_NE(NewEfxFarAttackWithDistanceProc(gAnims[2 * c.side], c.duration), nullptr);
        EXPECT_EQ(gEfxFarAttackExist, 1);
        const std::vector<int> path = Path();
        ASSERT_EQ(path.size(), c.frames);
        EXPECT_EQ(path.front(), c.start);
        EXPECT_EQ(path.back(), c.end);
        // The halves meet at the middle, the first easing in and the second out.
        const size_t firstHalf = (c.duration == -1 ? (c.distance == EKR_DISTANCE_FAR ? 5 : 7) : c.duration >> 1);
        EXPECT_EQ(path[firstHalf + 1], c.middle);
        const int stepIn = path[2] - path[1], lastIn = path[firstHalf + 1] - path[firstHalf];
        EXPECT_LT(std::abs(stepIn), std::abs(lastIn)) << "the first half eases in";
        const int firstOut = path[firstHalf + 2] - path[firstHalf + 1], lastOut = path.back() - path[path.size() - 2];
        EXPECT_GT(std::abs(firstOut), std::abs(lastOut)) << "the second half eases out";
        EXPECT_EQ(gEfxFarAttackExist, 0);
        EXPECT_EQ(gEkrInitPosReal, c.initPos);
        // Both anims of each side stand at their home less the camera.
        for (int i = 0; i < 4; i++) EXPECT_EQ(anims[i].xPosition, gEkrXPosReal[i / 2] - c.end) << i;
    }
}

TEST_F(EkrCameraTest, NoSlideAtCloseRangeOrInTheOneSidedLayouts) {
    for (int distance : {EKR_DISTANCE_CLOSE, EKR_DISTANCE_MONOCOMBAT, EKR_DISTANCE_PROMOTION}) {
        gEkrDistanceType = (s16)distance;
        EXPECT_EQ(NewEfxFarAttackWithDistanceProc(gAnims[0], -1), nullptr) << distance;
        EXPECT_EQ(gEfxFarAttackExist, 0);
        EXPECT_EQ(gEkrBgPosition, 0);
    }
}

TEST_F(EkrCameraTest, AScriptedQuakeDuringTheSlideShakesNothing) {
    gEkrDistanceType = EKR_DISTANCE_FARFAR;
    NewEfxFarAttackWithDistanceProc(gAnims[0], -1);
    Proc_Run(gProcTreeRootArray[3]);
    const s16 x = anims[2].xPosition;
    EXPECT_EQ(NewEfxQuakeProc(3), nullptr);
    EXPECT_EQ(gEfxQuakeExist, 0);
    Path();
    EXPECT_EQ(anims[2].xPosition, gEkrXPosReal[1]);
    EXPECT_NE(x, anims[2].xPosition);
    EXPECT_NE(NewEfxQuakeProc(3), nullptr) << "after the slide a quake starts";
}

}  // namespace
