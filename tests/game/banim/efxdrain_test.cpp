// The drain spell and the long dark cast: the wave's amplitude ramp, the drain's background
// waiting for the drain's gauges (a drain without damage, a miss, the caster's turn with the
// slide back at range), the scene fading to black with the units kept, and the rock ring.
#include "tests/game/banim/efxspell_fixture.h"
#include <vector>
#include "game/banim/efxdrain.h"
#include "port/hlv_map.h"

namespace {

using efxtest::SpellScene;
class EfxDrain : public SpellScene {};

TEST_F(EfxDrain, TheRampRaisesTheWavesAmplitudeTo128) {
    Proc* wave = NewefxRestRST(target, 42, 15, 0, 2);
    StartSubSpell_efxResireRST(target, wave, 30);
    std::vector<int> amplitude;
    for (int f = 0; f < 31; f++) {
        Frame();
        amplitude.push_back((int)reinterpret_cast<intptr_t>(Efx(wave)->tsaClose));
    }
    EXPECT_EQ(amplitude[0], 0);
    EXPECT_EQ(amplitude[15], 96) << "ease-out: 128 - 128 (15/30)^2";
    EXPECT_EQ(amplitude[30], 128);
    Frame();
    EXPECT_EQ(gEfxBgSemaphore, 1) << "the ramp is over (31 runs); the wave goes on";
}

// Frames of the drain's background until its count is lowered, with the drain flag set to
// `flag` on frame `flagAt`.
struct DrainRun {
    int frames, fadeBackAt;
};

class EfxDrainBg : public SpellScene {
protected:
    DrainRun RunBg(int miss, int flag, int flagAt) {
        NewEfxSpellCast();
        StartSubSpell_efxResireBG(target, miss);
        DrainRun r{0, 0};
        while (gEfxBgSemaphore && r.frames < 300) {
            if (r.frames == flagAt) gEfxHpBarResireFlag = flag;
            Frame();
            r.frames++;
            if (!r.fadeBackAt && gpProcEfxSpellCast && Efx(gpProcEfxSpellCast)->flag == 1) r.fadeBackAt = r.frames;
        }
        return r;
    }
};

TEST_F(EfxDrainBg, AMissEndsAfterTheFirstStageAndAsksForTheFadeBack) {
    const DrainRun r = RunBg(1, 0, -1);
    EXPECT_EQ(r.frames, 35) << "34 frames of maps, then its end";
    EXPECT_EQ(r.fadeBackAt, 35);
}

TEST_F(EfxDrainBg, ADrainWithoutDamageEndsAsSoonAsTheFirstStageIsOver) {
    const DrainRun r = RunBg(0, 2, 10);
    EXPECT_EQ(r.frames, 36);
    EXPECT_EQ(r.fadeBackAt, 36);
}

TEST_F(EfxDrainBg, TheSecondStageWaitsForTheCastersGauge) {
    for (int distance : {0, 1}) {
        Reset(distance, false);
        const DrainRun r = RunBg(0, 1, 100);
        // 35 frames for the first stage, the wait until frame 100, the slide back's 16 frames
        // at range, then 23 maps.
        const int want = distance == 0 ? 101 + 1 + 1 + 23 + 1 : 101 + 16 + 1 + 23 + 1;
        EXPECT_EQ(r.frames, want) << "distance " << distance;
        EXPECT_EQ(r.fadeBackAt, r.frames);
    }
}

TEST_F(EfxDrainBg, AtRangeTheBackgroundMovesFromTheTargetToTheCaster) {
    Reset(1, false, true);  // the caster on the left, the target on the right
    NewEfxSpellCast();
    StartSubSpell_efxResireBG(target, 0);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, 232) << "over the right-hand target";
    gEfxHpBarResireFlag = 1;
    for (int f = 0; f < 60; f++) Frame();
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, 24) << "over the left-hand caster after the slide back";
}

TEST_F(EfxDrain, TheSceneFadesToBlackKeepingTheUnits) {
    u16* ram = HlvPtr<u16>(HLV_PLTT_BASE);
    gLCDControlBuffer.dispcnt = 0x1F00;
    StartSubSpell_efxNaglfarBlack(target, 0, 30);
    for (int f = 0; f < 32; f++) Frame();
    EXPECT_EQ(ram[6 * 16 + 1], 0) << "the background black";
    EXPECT_EQ(ram[23 * 16 + 1], 0) << "the units black at the end of the fade";
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0x1300) << "BG2 and BG3 off, BG0, BG1 and the sprites on";
    for (int f = 0; f < 31; f++) Frame();
    EXPECT_EQ(ram[6 * 16 + 1], 0) << "the background stays black";
    EXPECT_EQ(ram[23 * 16 + 1], 0x7FFF) << "the units back";
    EXPECT_EQ(ram[2 * 16 + 1], 0x7FFF) << "the spell's banks untouched";
    Frame();
    Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxNaglfarBlack), 0);
}

TEST_F(EfxDrain, TheRockRingPlacesThirtyFiveRocksForTwoFramesEach) {
    StartSubSpell_efxNaglfarOBJRockGyre(target, 76);
    int rocks = 0;
    for (int f = 0; f < 80; f++) {
        Frame();
        for (Proc* p = Proc_Find(ProcScr_efxNaglfarOBJ); p; p = Proc_FindAfter(ProcScr_efxNaglfarOBJ, p))
            if (Efx(p)->timer == 1 && Efx(p)->limit == 2) rocks++;
    }
    EXPECT_EQ(rocks, 35);
    EXPECT_EQ(gEfxBgSemaphore, 0);
    EXPECT_EQ(LiveAnims(), kSceneAnims);
}

}  // namespace
