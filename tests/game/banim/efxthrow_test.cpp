// The spell-animation table's start: rows that start nothing and indexes outside the table
// play the empty effect (the target's hit handshake, then the finish) with one line in the
// log; the arrow and the javelin deliver their hit on their first frame.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include "game/banim/efxthrow.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrspelllut.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tests/support/run_program.h"

namespace {

class EfxThrowTest : public testing::Test {
protected:
    Anim anims[4] = {};
    void SetUp() override {
        Proc_Init();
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
                                {56, 1}, {57, 1}, {0, 0}, {26, 1}}) {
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

}  // namespace
