// The spell-animation table's start: rows that start nothing and indexes outside the table
// play the empty effect (the target's hit handshake, then the finish) with one line in the
// log; the arrow and the javelin deliver their hit on their first frame.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include "game/banim/efxthrow.h"
#include "game/banim/efxmagic.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrspelllut.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "game/engine/display.h"
#include "tests/port/render_scene.h"
#include "tests/support/run_program.h"
#include "tools/testcart/cart_efxcmd.h"

namespace {

class EfxThrowTest : public testing::Test {
protected:
    Anim anims[4] = {};
    void SetUp() override {
        Proc_Init();
        ClearTileRigistry();
        for (int i = 0; i < 4; i++) {
            anims[i] = Anim{};
            anims[i].state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
            anims[i].roundCount = 1;
            gAnims[i] = &anims[i];
        }
        for (u16& e : gAnimRoundData) e = 0xFFFF;
        gAnimRoundData[0] = 2;   // the left side shoots
        gAnimRoundData[1] = 6;
        for (u16& e : gEfxHpLut) e = 0xFFFF;
        gEfxHpLut[1] = 20;
        gEfxHpLut[3] = 14;
        gEkrGaugeHp[1] = 20;
        gEfxHpLutOff[0] = gEfxHpLutOff[1] = 0;
        gEkrHpBarCount = 0;
        gEkrHitNow[0] = gEkrHitNow[1] = 0;
        gEfxSpellAnimExists = gEfxBgSemaphore = 0;
        gEkrDistanceType = 1;
        gpEfxUnitPaletteBackup[0] = gpEfxUnitPaletteBackup[1] = nullptr;
    }
    void TearDown() override { Proc_Init(); }
    static void Frame() { Proc_Run(gProcTreeRootArray[3]); }
    // Frames until the spell mark is down again (at most 100).
    static int FramesUntilFinished() {
        int n = 0;
        while (gEfxSpellAnimExists && n < 100) {
            Frame();
            n++;
        }
        return n;
    }
};

TEST_F(EfxThrowTest, RowsThatStartNothingPlayTheEmptyEffectAndSaySoOnce) {
    // {index, lines}: the indexes outside the table share their line.
    for (auto [index, lines] : {std::pair{-1, 1}, {50, 1}, {72, 0}, {17, 1}, {24, 1}, {33, 1}, {35, 1}, {54, 1},
                                {56, 1}, {57, 1}, {0, 0}, {38, 1}}) {
        SetUp();
        gEkrSpellAnimIndex[0] = (s16)index;
        testing::internal::CaptureStdout();
        StartSpellAnimation(gAnims[0]);
        StartSpellAnimation(gAnims[0]);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(CountLines(out, "the empty effect plays"), lines) << index << out;
        EXPECT_EQ(gEfxSpellAnimExists, 1) << index;
        Frame();
        EXPECT_EQ(gAnims[2]->state3 & (BANIM_FLAG_HIT_SYNC | BANIM_FLAG_HIT_DONE), BANIM_FLAG_HIT_SYNC | BANIM_FLAG_HIT_DONE)
            << "the target's hit handshake on frame 1: " << index;
        EXPECT_EQ(1 + FramesUntilFinished(), 10) << index;
        EXPECT_EQ(gEkrHpBarCount, 0) << "no hit effect: " << index;
        EXPECT_EQ(gAnims[2]->state3 & BANIM_FLAG_HIDDEN_UNTIL_NEXT, 0) << "no further round";
    }
    // With a further round of the target, the finish also marks it.
    SetUp();
    gAnimRoundData[3] = 0;
    gEkrSpellAnimIndex[0] = 0;
    StartSpellAnimation(gAnims[0]);
    FramesUntilFinished();
    EXPECT_NE(gAnims[2]->state3 & BANIM_FLAG_HIDDEN_UNTIL_NEXT, 0);
}

TEST_F(EfxThrowTest, TheArrowAndTheJavelinHitOnTheirFirstFrame) {
    struct Case {
        int index, distance, frames;
    };
    // The arrow finishes after the camera's slide (16 at range, 24 at long range) + 10; the
    // javelin on its 16th frame.
    for (const Case& c : {Case{2, 1, 26}, Case{2, 2, 34}, Case{2, 0, 10}, Case{3, 1, 16}, Case{5, 2, 16}}) {
        SetUp();
        gEkrDistanceType = c.distance;
        gEkrSpellAnimIndex[0] = (s16)c.index;
        StartSpellAnimation(gAnims[0]);
        EXPECT_EQ(gEkrHpBarCount, 0) << "nothing before the first frame";
        Frame();
        EXPECT_EQ(gEkrHpBarCount, 1) << c.index << " the gauge starts on frame 1";
        EXPECT_EQ(CheckEkrHitNow(1), 1);
        EXPECT_EQ(1 + FramesUntilFinished(), c.frames) << c.index << " at distance " << c.distance;
    }
    // A miss: the dodge.
    SetUp();
    gAnimRoundData[1] = 4;   // the target dodges
    gEkrSpellAnimIndex[0] = 2;
    StartSpellAnimation(gAnims[0]);
    Frame();
    EXPECT_EQ(gEkrHpBarCount, 1);
    EXPECT_EQ(CheckEkrHitNow(1), 0) << "the dodge moves no gauge";
}

TEST_F(EfxThrowTest, TheHandAxeEndsItsFlightCloseByOrComesBackFromFurther) {
    struct Case {
        int distance, flightOver, turnsBack;
    };
    // The axe leaves on frame 1: close by the wait ends 35 frames later; further the axe turns
    // back 10 frames later and the wait ends 17 frames after that. The effect itself finishes
    // on frame 80 either way.
    for (const Case& c : {Case{0, 36, 0}, Case{1, 28, 11}, Case{2, 28, 11}}) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        gEfxTeonoState = 0;
        gEfxTeonoAux = 5;
        gEkrSpellAnimIndex[0] = 1;
        StartSpellAnimation(gAnims[0]);
        int over = 0, back = 0, finished = 0;
        for (int f = 1; f <= 100 && !finished; f++) {
            Frame();
            if (f == 1) EXPECT_EQ(gEkrHpBarCount, 1) << "the hit lands with the throw";
            if (!over && gEfxTeonoState == 1) over = f;
            if (!back && gEfxTeonoAux == 0) back = f;
            if (!gEfxSpellAnimExists) finished = f;
        }
        EXPECT_EQ(over, c.flightOver) << "distance " << c.distance;
        EXPECT_EQ(back, c.turnsBack) << "distance " << c.distance;
        EXPECT_EQ(finished, 80);
        EXPECT_EQ(gEfxBgSemaphore, 0) << "the sprites and their sounds are over";
    }
}

// The flying weapons drawn: the scene's frame with only the effect's sprites (the units draw
// nothing here), as the screen shows it.
class EfxThrowFrameTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        ClearTileRigistry();
        InitOam(0);
        render_scene::ClearMachine();
        render_scene::StartRenderer();
        for (int i = 0; i < 4; i++) {
            Anim* a = AnimCreate(AnimScr_BanimEmpty, 100);
            a->state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
            a->xPosition = kBanimAnimX[0][i / 2];
            a->yPosition = kBanimAnimY;
            gAnims[i] = a;
        }
        gEfxBgSemaphore = 0;
        gEkrDistanceType = 0;
        memset(gPaletteBuffer, 0, 1024);
        gLCDControlBuffer.dispcnt = 0x1000;  // sprites only, read from a sheet 32 tiles wide
    }
    void TearDown() override {
        Proc_Init();
        AnimClearAll();
    }
    // One frame of the scene: its tasks, the sprites, the upload, the picture.
    static void Frame() {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
        AnimUpdateAll();
        FlushLCDControl();
        FlushBackgrounds();
        FlushTiles();
        SyncHiOam();
        RenderBeginFrame();
        for (int line = 0; line < 160; line++) RenderLine(line);
        RenderEndFrame();
    }
    // The left and right ends of the pixels of the colour on the screen's line, {-1, -1} when
    // none shows.
    static std::pair<int, int> Span(int line, u16 colour) {
        int first = -1, last = -1;
        for (int x = 0; x < 240; x++)
            if (gRenderFrame555[line * 240 + x] == colour) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
};

TEST_F(EfxThrowFrameTest, TheArrowFliesFromTheArcherAndIsGoneOnItsFourthFrame) {
    // The head's middle row is 28 - 3 lines above the archer's feet.
    const int line = kBanimAnimY - 28 + 3;
    struct Case {
        int side, distance, step;
    };
    for (const Case& c : {Case{0, 0, 24}, Case{1, 0, -24}, Case{0, 1, 32}, Case{1, 2, -32}}) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        Anim* archer = gAnims[2 * c.side];
        NewEfxArrowOBJ(archer);
        EXPECT_EQ(gEfxBgSemaphore, 1);
        std::vector<int> tips;
        for (int f = 1; f <= 4; f++) {
            Frame();
            auto [first, last] = Span(line, kTestCartArrowColour);
            tips.push_back(c.side == 0 ? last : first);
        }
        // The head leaves the bow 12 + 16 pixels before the archer and flies on for two frames;
        // on the fourth frame the arrow is gone.
        const int start = c.side == 0 ? archer->xPosition + 12 + 16 + 6 : archer->xPosition - 12 - 16 - 7;
        EXPECT_EQ(tips, (std::vector<int>{start + c.step, start + 2 * c.step, start + 2 * c.step, -1}))
            << "side " << c.side << " distance " << c.distance;
        EXPECT_EQ(gEfxBgSemaphore, 0);
        EXPECT_EQ(gPaletteBuffer[16 * 18 + 1], kTestCartArrowColour) << "the arrow's palette in sprite bank 2";
    }
}

TEST_F(EfxThrowFrameTest, TheJavelinFliesFromBesideTheThrowerForTwelveFrames) {
    const int line = kBanimAnimY - 30 + 3;
    Anim* thrower = gAnims[2];
    gAnims[0]->xPosition = 40;  // out of the javelin's way
    NewEfxTeyariOBJ(thrower, 0);
    SpellFx_RegisterObjPal(HlvPtr<const void>(0x085DB8EC), 32);  // the wyvern rider's colours
    SpellFx_RegisterObjGfx(HlvPtr<const void>(0x085DB6B4), 4096);
    const u16 head = 0x6318 + 6;
    std::vector<int> tips, expected;
    for (int f = 1; f <= 12; f++) {
        Frame();
        tips.push_back(Span(line, head).first);
        // 56 pixels before the thrower, the head's tip 4 x 8 pixels on, then 5 a frame.
        expected.push_back(f == 12 ? -1 : thrower->xPosition - 56 - 32 + 1 - 5 * std::min(f, 10));
    }
    EXPECT_EQ(tips, expected);
    EXPECT_EQ(gEfxBgSemaphore, 0);
}

TEST_F(EfxThrowFrameTest, TheHandAxeLandsBeforeItsTargetAndComesBackFromRange) {
    const int line = kBanimAnimY - 32 + 4;
    const u16 blade = kTestCartArrowColour;  // the axe shares the arrow's palette
    // Close by: 72 pixels on, held for 35 frames.
    Anim* thrower = gAnims[0];
    NewEfxTeonoOBJ(thrower);
    Frame();
    EXPECT_EQ(Span(line, blade).first, thrower->xPosition + 72 - 8 + 9);
    for (int f = 2; f <= 35; f++) Frame();
    EXPECT_EQ(Span(line, blade).first, -1) << "gone on frame 35";
    EXPECT_EQ(gEfxTeonoState, 1);
    // Further: 8 pixels a frame away for 6 frames; on frame 10 the returning axe from 72 on,
    // coming back 8 a frame for 11 frames; gone 17 frames after the turn.
    SetUp();
    gEkrDistanceType = 1;
    thrower = gAnims[0];
    thrower->xPosition = kBanimAnimX[1][0];
    gEfxTeonoState = 0;
    NewEfxTeonoOBJ(thrower);
    std::vector<int> blades, expected;
    for (int f = 1; f <= 28; f++) {
        Frame();
        blades.push_back(Span(line, blade).first);
        const int home = thrower->xPosition + 72 - 8 + 9;
        expected.push_back(f < 10 ? home + 8 * std::min(f, 6) : f < 27 ? home - 8 * std::min(f - 9, 11) : -1);
    }
    EXPECT_EQ(blades, expected);
    EXPECT_EQ(gEfxTeonoState, 1);
    EXPECT_EQ(gEfxBgSemaphore, 0);
}

TEST_F(EfxThrowFrameTest, WithEveryAnimInUseTheWeaponStillEndsItsCount) {
    while (AnimCreate(AnimScr_BanimEmpty, 1)) {
    }
    NewEfxArrowOBJ(gAnims[0]);
    NewEfxTeyariOBJ(gAnims[2], 1);
    EXPECT_EQ(gEfxBgSemaphore, 2);
    for (int f = 0; f < 12; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0) << "no sprite, but the count is down again";
}

}  // namespace
