// The anima tomes' own workings: the 32 snowflakes (their kinds, their two flakes on alternate
// frames, the cosmetic generator, the task and sprite pools at their peak), the holy wind's
// squeeze and its dodge, the thunder tome's blackout and white fade.
#include "tests/game/banim/efxtome_fixture.h"
#include <algorithm>
#include <vector>
#include "game/banim/efxanima.h"
#include "game/banim/efxtomekit.h"
#include "game/banim/ekrquake.h"
#include "game/engine/rng.h"
#include "port/hlv_map.h"

namespace {

class EfxAnimaTest : public EfxTomeTest {};

std::vector<Proc*> Flakes() {
    std::vector<Proc*> out;
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_efxFimbulvetrOBJ2Fall);
    while (Proc* p = Proc_FindNext(&it)) out.push_back(p);
    return out;
}

TEST_F(EfxAnimaTest, ThirtyTwoFlakesOfTwoKindsLiveAHundredFramesOnTheCosmeticGenerator) {
    u16 before[3], after[3];
    StoreRNState(before);
    SetLCGRNValue(12345);
    StartSubSpell_efxFimbulvetrOBJ2(right);
    Frame();  // the spawner's one frame
    std::vector<Proc*> flakes = Flakes();
    ASSERT_EQ(flakes.size(), 32u);
    StoreRNState(after);
    EXPECT_TRUE(std::equal(before, before + 3, after)) << "the game's random numbers are left alone";
    int fast = 0;
    for (Proc* proc : flakes) {
        EfxProc* p = Efx(proc);
        int vx = (u16)EfxField16(p, 0x34);
        // Kind 1 draws from a faster base (0xA00 against 0x700), both plus up to 0x1FF.
        const int base = p->flag ? 0xA00 : 0x700;
        fast += p->flag;
        EXPECT_GE(vx, base);
        EXPECT_LE(vx, base + 0x1FF);
        int vy = EfxField16(p, 0x3C);
        EXPECT_GE(vy, -0x100);
        EXPECT_LE(vy, 0x2FF);
        ASSERT_NE(p->child, nullptr);
        EXPECT_EQ(static_cast<Anim*>(p->child)->oam2Base, 0x2840);
    }
    EXPECT_EQ(fast, 8) << "n mod 8 of 6 or 7";
    EXPECT_EQ(Efx(flakes[6])->flag, 1);
    EXPECT_EQ(Efx(flakes[5])->flag, 0);
    // Flake A moves on even counters, flake B (down only) on odd ones.
    EfxProc* f = Efx(flakes[0]);
    Anim* sprite = static_cast<Anim*>(f->child);
    const u16 ax = (u16)EfxField16(f, 0x32), ay = (u16)EfxField16(f, 0x3A), bx = (u16)EfxField16(f, 0x36),
              by = (u16)EfxField16(f, 0x3E);
    const u16 avx = (u16)EfxField16(f, 0x34), avy = (u16)EfxField16(f, 0x3C), bvx = (u16)EfxField16(f, 0x38),
              bvy = (u16)EfxField16(f, 0x40);
    Frame();  // counter 1: flake B
    EXPECT_EQ(sprite->xPosition, bx >> 8);
    EXPECT_EQ(sprite->yPosition, (u16)(by + bvx + bvy) >> 8);
    Frame();  // counter 2: flake A
    EXPECT_EQ(sprite->xPosition, (u16)(ax + avx) >> 8);
    EXPECT_EQ(sprite->yPosition, (u16)(ay + avy) >> 8);
    EXPECT_EQ(sprite->pScrStart, HlvPtr<const u32>(0x0861AD84)) << "kind 0's frame script, restarted";
    int frames = 2;
    while (gEfxBgSemaphore && frames < 200) Frame(), frames++;
    EXPECT_EQ(frames, 101) << "a flake ends when its counter exceeds 100";
    Frame();
    EXPECT_TRUE(Flakes().empty());
    EXPECT_EQ(gEfxBgSemaphore, 0);
    EXPECT_EQ(EffectAnims(), 0);
}

TEST_F(EfxAnimaTest, TheIceTomesPeakFitsTheTaskAndSpritePools) {
    gEkrSpellAnimIndex[0] = 27;
    StartSpellAnimFimbulvetr(left);
    int peakProcs = 0, peakAnims = 0, peakFrame = 0;
    for (int f = 1; f <= 260; f++) {
        Frame();
        int procs = LiveProcs();
        if (procs > peakProcs) peakProcs = procs, peakFrame = f;
        peakAnims = std::max(peakAnims, EffectAnims() + 2);
    }
    printf("[ice tome] peak: %d tasks (frame %d), %d sprites\n", peakProcs, peakFrame, peakAnims);
    // The scene's own tasks at a spell (daemon, battle, gauge, info window, two status tasks,
    // weapon icons, gauge colours, the map's tasks) take at most 16 more.
    EXPECT_LE(peakProcs + 16, 64);
    EXPECT_LE(peakAnims + 4, 50);
}

TEST(EfxExcaliburSqueeze, TheLineTableAndItsLimits) {
    EXPECT_EQ(gExcaliburBgScrollOffsets[0], -256);
    EXPECT_EQ(gExcaliburBgScrollOffsets[1], -251);
    EXPECT_EQ(gExcaliburBgScrollOffsets[62], -4);
    EXPECT_EQ(gExcaliburBgScrollOffsets[63], 0);
    EXPECT_EQ(gExcaliburBgScrollOffsets[64], 0);
    EXPECT_EQ(gExcaliburBgScrollOffsets[65], 4);
    EXPECT_EQ(gExcaliburBgScrollOffsets[100], 146);
    EXPECT_EQ(gExcaliburBgScrollOffsets[126], 251);
    EXPECT_EQ(gExcaliburBgScrollOffsets[127], 256);
    struct {
        int row, strength, line;
    } const kCases[] = {
        {0, 16384, -128},  // -1,024 limited to row - 128
        {100, 16384, 28},  // 584 limited to 128 - row
        {100, 4096, 28},   // 146, still over the limit
        {120, 2048, 8},    // (248 x 2,048) >> 12 = 124, limited to 8
        {60, 4096, -12},   // within the limit
        {63, 16384, 0},
        {140, 16384, 0},   // rows 128-159 stay 0
    };
    for (const auto& c : kCases) EXPECT_EQ(ExcaliburSqueezeLine(c.row, c.strength), c.line) << "row " << c.row;
}

TEST_F(EfxAnimaTest, TheSqueezeWritesTheHiddenListsAndRelaxesOverItsDuration) {
    gEkrBg1ScrollFlip = 0;
    for (int i = 0; i < 160; i++) gpBg1ScrollOffsetList1[i] = gpBg2ScrollOffsetTable1[i] = 77;
    StartSubSpell_efxExcaliburSCR(15);
    EXPECT_EQ(gEfxBgSemaphore, 0) << "not counted";
    // The lines are written before the driver sets the strength of the frame: 0 on the first.
    Frame();
    EXPECT_EQ(gpBg1ScrollOffsetList2[0], 0);
    Frame();
    EXPECT_EQ(gpBg1ScrollOffsetList2[0], -128) << "full strength";
    EXPECT_EQ(gpBg2ScrollOffsetTable2[0], -128);
    EXPECT_EQ(gpBg1ScrollOffsetList2[100], 28);
    EXPECT_EQ(gpBg1ScrollOffsetList2[130], 0);
    EXPECT_EQ(gpBg1ScrollOffsetList1[0], 77) << "the shown list is left alone";
    gEkrBg1ScrollFlip = 1;
    Frame();
    EXPECT_LT(gpBg1ScrollOffsetList1[0], 0) << "flipped: list 1 is the hidden one";
    int frames = 3;
    while (CountProcs(ProcScr_efxExcaliburSCR) && frames < 40) Frame(), frames++;
    EXPECT_EQ(frames, 16) << "the driver's 16 runs (counter 0 to 15)";
    EXPECT_GT(gpBg1ScrollOffsetList1[0], -16) << "relaxed";
}

TEST_F(EfxAnimaTest, TheHolyWindsDodgeEndsWithoutItsSecondHalf) {
    gAnimRoundData[1] = 4;
    StartSpellAnimExcalibur(left);
    bool secondHalf = false;
    int frames = 0;
    for (; frames < 300 && (frames < 120 || gEfxBgSemaphore || gProcTreeRootArray[3]); frames++) {
        Frame();
        secondHalf |= CountProcs(ProcScr_efxExcaliburBG2) || CountProcs(ProcScr_efxExcaliburBG3) ||
                      CountProcs(ProcScr_efxExcaliburOBJ);
    }
    EXPECT_FALSE(secondHalf);
    EXPECT_EQ(gEfxBgSemaphore, 0);
    // A hit shows the still backgrounds: the first for 13 frames from c+113, its task ending
    // (BG1 cleared) on the frame after.
    SetUp();
    StartSpellAnimExcalibur(left);
    int bg2 = 0;
    for (int f = 1; f <= 200; f++) {
        Frame();
        if (CountProcs(ProcScr_efxExcaliburBG2)) bg2++;
    }
    EXPECT_EQ(bg2, 13 + 1);
}

TEST_F(EfxAnimaTest, TheBlackoutDarkensTheWorkPaletteInPlaceAtVBlank) {
    u16* pltt = HlvPtr<u16>(HLV_PLTT_BASE);
    StartSubSpell_efxThunderstormDARK(right, 2, 3);
    EXPECT_EQ(gEfxBgSemaphore, 1);
    std::vector<int> red;
    for (int f = 0; f < 8; f++) {
        EnablePaletteSync();
        Proc_Run(gProcTreeRootArray[0]);
        red.push_back(pltt[5] & 31);
    }
    EXPECT_EQ(red, (std::vector<int>{16, 8, 0, 0, 0, 0, 0, 0})) << "levels 0, 8, 16 add up to black, then held";
    EXPECT_EQ(gEfxBgSemaphore, 0) << "over after 3 + 4 runs";
    EXPECT_EQ(gProcTreeRootArray[0], nullptr);
}

TEST_F(EfxAnimaTest, TheThunderTomesWhiteFadesBackOverSixFrames) {
    StartSubSpell_efxThunderstormCOLOR(right);
    for (int f = 0; f < 95; f++) Frame();  // 94 asleep, then the flash starts
    EXPECT_EQ(CountProcs(ProcScr_efxFlashBG), 1);
    EXPECT_EQ(gEfxPal[0], 0xFFFF) << "the flash's white";
    for (int f = 0; f < 3; f++) Frame();
    std::vector<int> red;
    for (int f = 0; f < 7; f++) {
        Frame();
        red.push_back(gEfxPal[5] & 31);
    }
    EXPECT_EQ(red, (std::vector<int>{31, 28, 25, 22, 19, 16, 16})) << "from white back to 16 over 6 frames";
    int frames = 0;
    std::vector<int> eva;
    while (gEfxBgSemaphore && frames < 60) {
        Frame(), frames++;
        if (frames > 19) eva.push_back(gLCDControlBuffer.eva);
    }
    EXPECT_EQ(frames, 19 + 11) << "the rest of the 20 asleep, then 11 steps of the blend";
    EXPECT_EQ(eva.size(), 11u);
    if (eva.size() == 11) {
        EXPECT_EQ(eva[0], 16);
        EXPECT_EQ(eva[5], 8) << "the background's blend fading out";
    }
    EXPECT_EQ((gLCDControlBuffer.bldcnt >> 6) & 3, 0) << "the scene's colour effects back at the end";
}

}  // namespace
