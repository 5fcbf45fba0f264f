// The scripted quake on four bare anims: the background and the units follow the type's list
// frame by frame and come home at its end; which sides move at each distance; a request while
// the camera slides or another quake runs is dropped.
#include <gtest/gtest.h>
#include <vector>
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrquake.h"
#include "game/banim/ekrcamera.h"
#include "game/banim/ekrsetup.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

class EkrQuakeTest : public testing::Test {
protected:
    Anim anims[4] = {};

    void SetUp() override {
        Proc_Init();
        ResetEkrDragonStatus();
        for (int i = 0; i < 4; i++) {
            anims[i] = Anim{};
            anims[i].state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
            anims[i].xPosition = (s16)(i < 2 ? 92 : 148);
            anims[i].yPosition = 88;
            gAnims[i] = &anims[i];
        }
        gEkrXPosReal[0] = 92;
        gEkrXPosReal[1] = 148;
        gEkrYPosReal[0] = gEkrYPosReal[1] = 88;
        gEkrBgPosition = 0;
        gEkrDistanceType = 0;
        gEfxQuakeExist = gEfxFarAttackExist = 0;
        BG_SetPosition(2, 0, 0);
    }
    void TearDown() override {
        Proc_Init();
        gEfxQuakeExist = gEfxFarAttackExist = 0;
        for (Anim*& a : gAnims) a = nullptr;
    }
    static void Frame() { Proc_Run(gProcTreeRootArray[3]); }
    static std::vector<EfxQuakeVec> List(int type) {
        std::vector<EfxQuakeVec> out;
        for (const EfxQuakeVec* v = GetEfxQuakeVecs(type); v->x != kEfxQuakeEnd; v++) out.push_back(*v);
        return out;
    }
};

TEST_F(EkrQuakeTest, ListsByType) {
    struct Case {
        int type;
        size_t length;
        EfxQuakeVec first, last;
    };
    const Case cases[] = {
        {0, 8, {0, -1}, {0, -1}},   {1, 18, {1, 1}, {-1, -1}}, {2, 18, {2, 2}, {-2, -2}},
        {3, 18, {3, 3}, {-3, -3}},  {4, 18, {6, 6}, {-6, -6}}, {5, 26, {9, 9}, {-3, -3}},
        {6, 44, {9, 9}, {-1, -1}},  {7, 8, {0, -1}, {0, -1}},  {-1, 8, {0, -1}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::vector<EfxQuakeVec> l = List(c.type);
        ASSERT_EQ(l.size(), c.length);
        EXPECT_EQ(l.front().x, c.first.x);
        EXPECT_EQ(l.front().y, c.first.y);
        EXPECT_EQ(l.back().x, c.last.x);
        EXPECT_EQ(l.back().y, c.last.y);
    }
}

// At close range everything shakes by the list, one vector a frame, and comes home after it.
TEST_F(EkrQuakeTest, CloseRangeShakesTheBackgroundAndBothSidesThenComesHome) {
    ASSERT_NE(NewEfxQuakeProc(3), nullptr);
    EXPECT_EQ(gEfxQuakeExist, 1);
    const std::vector<EfxQuakeVec> l = List(3);
    for (size_t f = 0; f < l.size(); f++) {
        Frame();
        SCOPED_TRACE(f);
        EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[2].x, l[f].x);
        EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[2].y, l[f].y);
        EXPECT_EQ(gEkrBg2QuakeVec[0], l[f].x);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(anims[i].xPosition, (i < 2 ? 92 : 148) + l[f].x);
            EXPECT_EQ(anims[i].yPosition, 88 - l[f].y);
        }
    }
    EXPECT_EQ(gEfxQuakeExist, 1);
    Frame();
    EXPECT_EQ(gEfxQuakeExist, 0);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, 0);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[2].y, 0);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(anims[i].xPosition, i < 2 ? 92 : 148);
        EXPECT_EQ(anims[i].yPosition, 88);
    }
    EXPECT_NE(NewEfxQuakeProc(1), nullptr) << "a new quake may start once the last is over";
}

// At range only the left side moves; at the far distances no unit moves; the camera offset
// stays applied.
TEST_F(EkrQuakeTest, WhichSidesMoveByDistance) {
    struct Case {
        int distance;
        bool leftMoves, rightMoves;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, true, false}, Case{3, false, false},
                          Case{4, false, false}}) {
        SCOPED_TRACE(c.distance);
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        gEkrBgPosition = -16;
        for (int i = 0; i < 4; i++) anims[i].xPosition = (s16)((i < 2 ? 92 : 148) + 16);
        NewEfxQuakeProc(3);
        Frame();
        EXPECT_EQ(anims[0].xPosition, 92 + 16 + (c.leftMoves ? 3 : 0));
        EXPECT_EQ(anims[1].yPosition, 88 - (c.leftMoves ? 3 : 0));
        EXPECT_EQ(anims[2].xPosition, 148 + 16 + (c.rightMoves ? 3 : 0));
        EXPECT_EQ(anims[3].yPosition, 88 - (c.rightMoves ? 3 : 0));
        EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, 3);
        Proc_Init();
    }
}

TEST_F(EkrQuakeTest, DroppedDuringACameraSlideOrAnotherQuake) {
    gEfxFarAttackExist = 1;
    EXPECT_EQ(NewEfxQuakeProc(3), nullptr);
    EXPECT_EQ(gEfxQuakeExist, 0);
    Frame();
    EXPECT_EQ(anims[0].xPosition, 92) << "nothing shaken";
    EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, 0);
    gEfxFarAttackExist = 0;
    ASSERT_NE(NewEfxQuakeProc(0), nullptr);
    EXPECT_EQ(NewEfxQuakeProc(3), nullptr);
}

// The pure quake feeds only the quake vector, never ends by itself, and at its list's end laps,
// rests at (0, 0) or holds the last step by its mode.
TEST_F(EkrQuakeTest, PureQuakeModesAtTheListsEnd) {
    struct Case {
        int kind, mode;
        std::vector<EfxQuakeVec> frames;   // the vector after each of 7 frames
    };
    const Case cases[] = {
        {13, 0, {{2, 2}, {-1, -1}, {1, 1}, {-2, -2}, {2, 2}, {2, 2}, {-1, -1}}},
        {13, 1, {{2, 2}, {-1, -1}, {1, 1}, {-2, -2}, {0, 0}, {0, 0}, {0, 0}}},
        {13, 2, {{2, 2}, {-1, -1}, {1, 1}, {-2, -2}, {-2, -2}, {-2, -2}, {-2, -2}}},
        {10, 1, {{3, 3}, {0, 0}, {-3, -3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {99, 1, {{0, -1}, {0, 0}, {0, 1}, {0, 0}, {0, -1}, {0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode);
        Proc_Init();
        Proc* proc = NewEfxQuakePure(c.kind, c.mode);
        ASSERT_NE(proc, nullptr);
        for (size_t f = 0; f < c.frames.size(); f++) {
            Frame();
            EXPECT_EQ(gEkrBg2QuakeVec[0], c.frames[f].x) << "frame " << f;
            EXPECT_EQ(gEkrBg2QuakeVec[1], c.frames[f].y) << "frame " << f;
        }
        for (int f = 0; f < 200; f++) Frame();
        if (c.mode < 2) {
            gEkrBg2QuakeVec[0] = 55;
            Frame();
            EXPECT_NE(gEkrBg2QuakeVec[0], 55) << "still running after 200 frames";
        }
        EXPECT_EQ(anims[0].xPosition, 92) << "the units are the owner's to move";
        EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, 0);
    }
}

// The hit quake at close range: BG2 by the vector, BG0 by its base plus the vector, both sides;
// a second one while it runs is dropped; all home at the end.
TEST_F(EkrQuakeTest, AHitQuakeAtCloseRangeShakesBackgroundGaugeLayerAndBothSides) {
    gEfxHitQuakeExist = 0;
    gEkrBg0QuakeVec[0] = 3;
    gEkrBg0QuakeVec[1] = -2;
    ASSERT_NE(NewEfxHitQuakeProc(gAnims[2], gAnims[0], 3), nullptr);
    EXPECT_EQ(NewEfxHitQuakeProc(gAnims[2], gAnims[0], 3), nullptr);
    const std::vector<EfxQuakeVec> l = List(3);
    for (size_t f = 0; f < l.size(); f++) {
        Frame();
        SCOPED_TRACE(f);
        EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[2].x, l[f].x);
        EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[2].y, l[f].y);
        EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[0].x, 3 + l[f].x);
        EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[0].y, -2 + l[f].y);
        for (int i = 0; i < 4; i++) EXPECT_EQ(anims[i].xPosition, (i < 2 ? 92 : 148) + l[f].x);
    }
    Frame();
    EXPECT_EQ(gEfxHitQuakeExist, 0);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, 0);
    EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[0].x, 3);
    EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[0].y, -2);
    for (int i = 0; i < 4; i++) EXPECT_EQ(anims[i].xPosition, i < 2 ? 92 : 148);
    gEkrBg0QuakeVec[0] = gEkrBg0QuakeVec[1] = 0;
}

// At range the hit unit's platform shakes as a sprite over it and BG2 stays; only the hit side
// moves. With every anim live there is no sprite: BG2 shakes instead, and the quake still ends.
TEST_F(EkrQuakeTest, AHitQuakeAtRangeShakesTheHitSideAndItsPlatformSprite) {
    for (bool poolFull : {false, true}) {
        SCOPED_TRACE(poolFull);
        SetUp();
        AnimClearAll();
        std::vector<Anim*> fillers;
        const u32 stop[] = {0x80000000u};
        if (poolFull)
            while (Anim* a = AnimCreate(stop, 1)) fillers.push_back(a);
        gEfxHitQuakeExist = 0;
        gEkrDistanceType = EKR_DISTANCE_FAR;
        gEkrBgPosition = -32;
        gEkrXPosReal[0] = 36;
        gEkrXPosReal[1] = 172;
        Proc* q = NewEfxHitQuakeProc(gAnims[0], gAnims[2], 4);
        ASSERT_NE(q, nullptr);
        Anim* platform = *reinterpret_cast<Anim**>(reinterpret_cast<u8*>(q) + 0x58);
        EXPECT_EQ(platform == nullptr, poolFull);
        int frames = 0;
        for (; gEfxHitQuakeExist && frames < 100; frames++) {
            Frame();
            const s16 vx = gEkrBg2QuakeVec[0];
            if (!gEfxHitQuakeExist) break;
            EXPECT_EQ(anims[0].xPosition, 36 + vx + 32);
            EXPECT_EQ(anims[2].xPosition, 148) << "the other side stays";
            if (platform) {
                EXPECT_EQ(platform->xPosition, 64 + vx + 32);
                EXPECT_EQ(platform->yPosition, 104 - gEkrBg2QuakeVec[1]);
                EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[2].x, (-32) & 7) << "BG2 stays at the camera";
            } else {
                EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[2].x, vx);
            }
        }
        EXPECT_EQ(frames, 37) << "the critical list's 37 steps and the end";
        EXPECT_EQ(gEfxHitQuakeExist, 0);
        if (platform) EXPECT_EQ(platform->state, 0) << "the sprite is deleted";
        EXPECT_EQ(anims[0].xPosition, 36 + 32);
        for (Anim* a : fillers) AnimDelete(a);
    }
    gEkrDistanceType = 0;
    gEkrBgPosition = 0;
}

}  // namespace
