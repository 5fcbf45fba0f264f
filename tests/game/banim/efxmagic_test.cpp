// The spell frame: the fire tome's key frames by distance, a miss, the darkening at the cast
// (also two casts in a row), the wave table, and the shared scroll, window, blend and quake
// sub-effects keeping the sub-effect count right.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/banim/efxmagic.h"
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

// Sets up a battle scene of two empty anims, left in slot 0 and right in slot 2, without running a
// real battle. The effects work through globals, so each test depends on SetUp having reset them.
class EfxMagicTest : public testing::Test {
protected:
    void SetUp() override {
        // Tasks and anims are cleared before the new anims are created, since clearing afterwards
        // would remove them too. Tests with several cases call SetUp again in mid-test and rely on
        // this order.
        Proc_Init();
        AnimClearAll();
        InitOam(0);
        memset(&gBmSt, 0, sizeof gBmSt);
        gEfxBgSemaphore = 0;
        gEfxSpellAnimExists = 0;
        gpProcEfxSpellCast = nullptr;
        gEkrDistanceType = 0;
        // The slots would otherwise still point at anims that the clearing above has removed.
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        for (u16& r : gAnimRoundData) r = 0xFFFF;
        left = AnimCreate(AnimScr_BanimEmpty, 100);
        right = AnimCreate(AnimScr_BanimEmpty, 100);
        // Only the right anim gets bit 9, which marks its side.
        right->state2 |= 1 << 9;
        left->roundCount = right->roundCount = 1;
        gAnims[0] = left;
        gAnims[2] = right;
        // Every colour starts white, so each channel is at 31 and any darkening or incomplete fade
        // back shows in Red6.
        for (int i = 0; i < 512; i++) gPaletteBuffer[i] = 0x7FFF;
    }
    // One frame of the scene's effect trees.
    static void Frame() {
        // The trees run in this order, so a task in tree 3 or 4 sees what tree 0 wrote in the same
        // frame.
        Proc_Run(gProcTreeRootArray[0]);
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
    }
    // The red channel of palette bank 6's first colour.
    static int Red6() { return gPaletteBuffer[6 * 16] & 31; }
    Anim* left = nullptr;
    Anim* right = nullptr;
};

TEST_F(EfxMagicTest, FireTomeHitsAndEndsOnItsKeyFramesByDistance) {
    struct {
        int distance, hit, end;
    } const kCases[] = {{0, 52, 85}, {1, 60, 96}, {2, 60, 96}, {3, 60, 96}, {4, 60, 96}};
    for (const auto& c : kCases) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        gAnimRoundData[1] = 0;  // the target's round: a plain hit
        StartSpellAnimFire(left);
        int hitFrame = 0, endFrame = 0;
        // Stops at the finish or after 200 frames; a hit or finish that never came stays 0 and
        // fails the comparison below.
        for (int f = 1; f <= 200 && !endFrame; f++) {
            Frame();
            // The hit counts as delivered when bits 0 and 3 are both set. Only the first such
            // frame is kept, because the bits may stay set afterwards.
            if (!hitFrame && (right->state3 & 9) == 9) hitFrame = f;
            // The finish asks the darkening to fade back.
            if (gpProcEfxSpellCast && Efx(gpProcEfxSpellCast)->flag == 1) endFrame = f;
        }
        EXPECT_EQ(hitFrame, c.hit) << "distance " << c.distance;
        EXPECT_EQ(endFrame, c.end) << "distance " << c.distance;
        EXPECT_EQ(left->state3 & 9, 0) << "the caster gets no hit";
        // The darkening fades back over the next frames; every sub-effect is over.
        for (int f = 0; f < 20; f++) Frame();
        EXPECT_EQ(gpProcEfxSpellCast, nullptr);
        EXPECT_EQ(Red6(), 31) << "the palette comes back undarkened";
        EXPECT_EQ(gEfxBgSemaphore, 0) << "distance " << c.distance;
        EXPECT_EQ(gEfxSpellAnimExists, 0);
    }
}

TEST_F(EfxMagicTest, AMissStillDarkensAndDeliversTheHandshake) {
    // Entry 0 is the left side's round and entry 1 the right side's. With the caster on the right
    // the target is on the left, so entry 0 decides and the 4 in entry 1 must not count.
    gAnimRoundData[0] = 0;
    gAnimRoundData[1] = 4;  // the target dodges
    StartSpellAnimElfire(right);
    Proc* main = Proc_Find(ProcScr_efxFire);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Efx(main)->flag, 0) << "the caster on the right reads the left side's round";
    SetUp();
    // SetUp has put 0xFFFF back into all rounds, so the dodge is written again, this time for the
    // side that is the target.
    gAnimRoundData[1] = 4;
    StartSpellAnimElfire(left);
    main = Proc_Find(ProcScr_efxFire);
    EXPECT_EQ(Efx(main)->flag, 1);
    EXPECT_EQ(Efx(main)->variant, 1);
    for (int f = 0; f < 5; f++) Frame();
    EXPECT_EQ(Red6(), 16) << "darkened to half";
    // Five frames have run, so this loop ends after frame 52, the close-range hit frame. The two
    // hit bits are expected for a miss as well.
    for (int f = 5; f < 52; f++) Frame();
    EXPECT_EQ(right->state3 & 9, 9);
    for (int f = 0; f < 60; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0);
    EXPECT_EQ(Red6(), 31);
}

TEST_F(EfxMagicTest, CastDarkeningRampsHoldsAndFadesBack) {
    NewEfxSpellCast();
    std::vector<int> in;
    for (int f = 0; f < 7; f++) {
        Frame();
        in.push_back(Red6());
    }
    // The first frame still shows the full colour, the next four darken it, and then it holds at
    // 16 for as long as no end is asked for.
    EXPECT_EQ(in, (std::vector<int>{31, 28, 24, 20, 16, 16, 16}));
    RegisterEfxSpellCastEnd();
    std::vector<int> out;
    for (int f = 0; f < 7; f++) {
        Frame();
        out.push_back(Red6());
    }
    // The end call only makes a request: red stays at 16 for two frames, then climbs and is back
    // at 31 on the sixth.
    EXPECT_EQ(out, (std::vector<int>{16, 16, 20, 24, 28, 31, 31}));
    EXPECT_EQ(gpProcEfxSpellCast, nullptr);
    RegisterEfxSpellCastEnd();  // none registered: nothing happens
}

TEST_F(EfxMagicTest, ASecondCastKeepsThePaletteSavedBeforeTheFirst) {
    NewEfxSpellCast();
    Proc* first = gpProcEfxSpellCast;
    for (int f = 0; f < 5; f++) Frame();
    ASSERT_EQ(Red6(), 16);
    // The buffer is already half dark here. Were it saved as the new starting palette, red would
    // fall from 16 to about 8 and later come back only to 16, which the two colour checks below
    // would catch.
    NewEfxSpellCast();
    EXPECT_NE(gpProcEfxSpellCast, first);
    EXPECT_EQ(CountProcs(ProcScr_efxSpellCast), 1) << "the first darkening is ended";
    for (int f = 0; f < 6; f++) Frame();
    EXPECT_EQ(Red6(), 16) << "darkened once, not twice";
    RegisterEfxSpellCastEnd();
    for (int f = 0; f < 8; f++) Frame();
    EXPECT_EQ(Red6(), 31) << "the colours from before the first cast";
}

TEST(EfxWaveTable, OneSinePeriodFromMinus16To15) {
    int lo = 0, hi = 0;
    for (s8 v : gEfxWaveTable) {
        lo = std::min<int>(lo, v);
        hi = std::max<int>(hi, v);
    }
    EXPECT_EQ(lo, -16);
    EXPECT_EQ(hi, 15);
    EXPECT_EQ(gEfxWaveTable[0], 0);
    // Steps of 64 are quarter periods, giving 0, 15, 0 and -16. The wave scroll test relies on
    // these same places.
    EXPECT_EQ(gEfxWaveTable[64], 15);
    EXPECT_EQ(gEfxWaveTable[128], 0);
    EXPECT_EQ(gEfxWaveTable[192], -16);
}

TEST_F(EfxMagicTest, WaveScrollWritesTheHiddenListAndCountsItself) {
    // 99 marks lines that nothing has written, so the checks can tell an untouched line from one
    // set to 0.
    for (int i = 0; i < 160; i++) gpBg1ScrollOffsetList1[i] = gpBg1ScrollOffsetList2[i] = 99;
    // Flip 0 means that the first list is shown, so the wave has to go into the second.
    gEkrBg1ScrollFlip = 0;
    gLCDControlBuffer.bgoffset[1].x = 5;
    NewefxRestRST(left, 3, 64, 512, 0);
    EXPECT_EQ(gEfxBgSemaphore, 1);
    Frame();
    EXPECT_EQ(gpBg1ScrollOffsetList2[0], 5 + 30) << "wave[64] * 512 >> 8";
    EXPECT_EQ(gpBg1ScrollOffsetList2[1], 5) << "wave[128]";
    EXPECT_EQ(gpBg1ScrollOffsetList2[2], 5 - 32) << "wave[192]";
    EXPECT_EQ(gpBg1ScrollOffsetList2[120], 99) << "lines 120-159 not written";
    EXPECT_EQ(gpBg1ScrollOffsetList1[0], 99) << "the shown list is left alone";
    Frame();
    Frame();
    EXPECT_EQ(gEfxBgSemaphore, 1);
    Frame();  // its end routine runs as the task ends
    EXPECT_EQ(gEfxBgSemaphore, 0) << "over at its duration";
    // Ended from outside, it still lowers the count.
    Proc* p = NewefxRestRST(left, 100, 1, 256, 3);
    Frame();
    Proc_End(p);
    EXPECT_EQ(gEfxBgSemaphore, 0);
}

TEST_F(EfxMagicTest, DoubleHeightScrollFillsBothLists) {
    NewEfxTwobaiRST(left, 2);
    EXPECT_EQ(gEfxBgSemaphore, 0) << "not counted";
    const s16 want[] = {0, 0, -1, -1, -2};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(gpBg1ScrollOffsetList1[i], want[i]);
        EXPECT_EQ(gpBg1ScrollOffsetList2[i], want[i]);
    }
    EXPECT_EQ(gpBg1ScrollOffsetList1[119], -59);
    Frame();
    Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxFire), 0);
}

TEST_F(EfxMagicTest, LineScrollListsSwapOnlyAfterACompletedMainPass) {
    // Lasts 4 frames and fills the lists of both backgrounds with 7 at once, before any frame has
    // run.
    Proc* p = NewEfxRestWINH(left, 4, 7, 2);
    EXPECT_EQ(gEfxBgSemaphore, 1);
    EXPECT_EQ(gpBg1ScrollOffsetList1[159], 7);
    EXPECT_EQ(gpBg2ScrollOffsetTable2[0], 7);
    EXPECT_EQ(gpBg1ScrollOffsetStart, gpBg1ScrollOffsetList1);
    Frame();  // its first run only waits
    EXPECT_EQ(gEkrBg1ScrollFlip, 0);
    gBmSt.mainLoopEnded = 0;
    // Puts the read place 30 lines into the list, as if part of the screen had been drawn, to show
    // that it is rewound even when no swap happens.
    gpBg1ScrollOffset = gpBg1ScrollOffsetList1 + 30;
    Frame();
    EXPECT_EQ(gEkrBg1ScrollFlip, 0) << "no completed main pass: no swap";
    EXPECT_EQ(gpBg1ScrollOffset, gpBg1ScrollOffsetList1) << "the read place goes back every VBlank";
    // A swap before the main pass is complete could show a list that is only partly written, so
    // the flag has to be set first.
    gBmSt.mainLoopEnded = 1;
    Frame();
    EXPECT_EQ(gEkrBg1ScrollFlip, 1);
    EXPECT_EQ(gpBg1ScrollOffsetStart, gpBg1ScrollOffsetList2);
    EXPECT_EQ(gEkrBg2ScrollFlip, 1);
    EXPECT_EQ(gpBg2ScrollOffsetStart, gpBg2ScrollOffsetTable2);
    EXPECT_EQ(gpBg2ScrollOffset, gpBg2ScrollOffsetTable2);
    Frame();
    Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0);
    (void)p;
    Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxRestWINH), 0);
    // Type 0 leaves the second table alone.
    gEkrBg2ScrollFlip = 1;
    // The flip was set to 1 beforehand so that a reset would show. The fill value is now 0, which
    // must replace the 7 left in the first background's lists.
    NewEfxRestWINH_(left, 1, 0);
    EXPECT_EQ(gEkrBg2ScrollFlip, 1);
    EXPECT_EQ(gpBg1ScrollOffsetList2[10], 0);
}

TEST_F(EfxMagicTest, BlendRampAndItsZeroLengthForm) {
    NewEfxALPHA(left, 0, 0, 3, 12, 0);
    EXPECT_EQ(gEfxBgSemaphore, 1);
    Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0) << "delay 0 and duration 0 end on the first frame";
    EXPECT_EQ(gLCDControlBuffer.eva, 12) << "the end value at once";
    EXPECT_EQ(gLCDControlBuffer.evb, 16);
    // Bits 6 and 7 of the blend control register choose the effect: 1 is alpha blending, 2 is
    // brightening.
    EXPECT_EQ((gLCDControlBuffer.bldcnt >> 6) & 3, 1) << "alpha blending";
    NewEfxALPHA(left, 2, 4, 0, 16, 1);
    int frames = 0;
    while (gEfxBgSemaphore && frames < 20) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 6) << "delay + duration";
    EXPECT_EQ(gLCDControlBuffer.evy, 16) << "brightened to the end level";
    EXPECT_EQ((gLCDControlBuffer.bldcnt >> 6) & 3, 2);
    // Mode 2 also ramps the second weight from 8 to 16.
    NewEfxALPHA(left, 0, 4, 0, 8, 2);
    Frame();
    Frame();
    // At step 2 of 4 the first weight is 0 + 8 * 2 / 4 = 4 and the second is 8 + 8 * 2 / 4 = 12.
    EXPECT_EQ(gLCDControlBuffer.eva, 4) << "the counter is raised first: step 2 of 4";
    EXPECT_EQ(gLCDControlBuffer.evb, 12);
}

TEST_F(EfxMagicTest, SpellQuakeMovesTheSceneThenPutsItBack) {
    gEkrBg0QuakeVec[0] = gEkrBg0QuakeVec[1] = 0;
    // The test supplies the shake itself. BG0's own vector is 0, so the 2 found in BG0's offset
    // below can only come from BG2's vector.
    gEkrBg2QuakeVec[0] = 2;
    gEkrBg2QuakeVec[1] = -1;
    StartSpellThing_MagicQuake(left, 3, 0);
    EXPECT_EQ(gEfxBgSemaphore, 1);
    Frame();
    EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, 2);
    // The cast is needed to read the stored offset as the negative number it stands for.
    EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[2].y, -1);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[0].x, 2);
    int frames = 1;
    while (gEfxBgSemaphore && frames < 10) {
        Frame();
        frames++;
    }
    // For a duration of 3 the counter first exceeds it at 4, and that frame also puts the offsets
    // back to 0.
    EXPECT_EQ(frames, 4) << "ends once the counter exceeds the duration";
    EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, 0);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[0].x, 0);
}

TEST(EfxNamedLut, EachSymbolTheTableLacksIsToldOnce) {
    // The message appears once per name, so these names must not have been asked for earlier in
    // the same run. The name that is found prints nothing, which leaves exactly two lines.
    testing::internal::CaptureStdout();
    EXPECT_EQ(NamedLut("TsaArray_NotInTheTableA"), 0u);
    EXPECT_EQ(NamedLut("TsaArray_NotInTheTableA"), 0u);
    EXPECT_EQ(NamedLut("TsaArray_NotInTheTableB"), 0u);
    EXPECT_NE(NamedLut("TsaArray_SleepBg"), 0u) << "the test campaign's table gives it";
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[banim] no cartridge place for TsaArray_NotInTheTableA; nothing shown\n"
                   "[banim] no cartridge place for TsaArray_NotInTheTableB; nothing shown\n");
}

}  // namespace
