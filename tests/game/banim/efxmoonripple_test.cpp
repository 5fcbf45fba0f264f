// The dark moon: the collapse's per-line offsets (none at scale 0, the halves pulled to the
// middle at full scale), the collapse written into the hidden list and ended by its driver,
// the wave's fading amplitude, the circling sprites at their radius, and the palette cycle
// ended by its run count.
#include "tests/game/banim/efxspell_fixture.h"
#include <cmath>
#include "game/banim/efxmoonripple.h"

namespace {

using efxtest::SpellScene;
class EfxMoon : public SpellScene {};

TEST(EfxMoonCollapse, OffsetsByLineAndScale) {
    struct {
        int line, scale, offset;
    } const kCases[] = {
        {16, 0, 0},      {60, 0, 0},      {100, 0, 0},                       // no distortion at scale 0
        {16, 0x4000, -96}, {111, 0x4000, 1},                                 // the ends clamped to the middle
        {60, 0x4000, -52}, {60, 0x2000, -32}, {63, 0x4000, 0}, {64, 0x4000, 0},
        {70, 0x2000, 42}, {0, 0x4000, 0}, {15, 0x4000, 0}, {112, 0x4000, 0}, {159, 0x4000, 0},
    };
    for (const auto& c : kCases) EXPECT_EQ(EfxLunaCollapseOffset(c.line, c.scale), c.offset) << c.line << " at " << c.scale;
    EXPECT_EQ(gLunaBgScrollOffsets[0], -256);
    EXPECT_EQ(gLunaBgScrollOffsets[47], 0);
    EXPECT_EQ(gLunaBgScrollOffsets[48], 0);
    EXPECT_EQ(gLunaBgScrollOffsets[95], 256);
}

TEST_F(EfxMoon, TheCollapseWritesTheHiddenListAndItsDriverEndsIt) {
    for (int i = 0; i < 160; i++) gpBg1ScrollOffsetList1[i] = gpBg1ScrollOffsetList2[i] = 77;
    gEkrBg1ScrollFlip = 0;
    StartSubSpell_efxLunaSCR();
    Frame();
    EXPECT_EQ(gpBg1ScrollOffsetList2[16], 0) << "scale 0 on the first run";
    EXPECT_EQ(gpBg1ScrollOffsetList1[16], 77) << "the shown list untouched";
    for (int f = 1; f < 21; f++) Frame();
    EXPECT_EQ(gpBg1ScrollOffsetList2[16], -96) << "full scale";
    EXPECT_EQ(gpBg1ScrollOffsetList2[111], 1);
    Frame();
    Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxLunaSCR), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxLunaSCR2), 0);
    EXPECT_EQ(gEfxBgSemaphore, 0) << "the collapse does not count";
}

TEST_F(EfxMoon, TheWaveRipplesWithAFallingAmplitude) {
    Proc* wave = NewefxRestRST(target, 20, 15, 256, 2);
    StartSubSpell_efxLunaRST(target, wave, 20);
    std::vector<int> amplitude;
    for (int f = 0; f < 19; f++) {
        Frame();
        amplitude.push_back((int)reinterpret_cast<intptr_t>(Efx(wave)->tsaClose));
    }
    EXPECT_EQ(amplitude[0], 128);
    EXPECT_EQ(amplitude[10], 32) << "128 (20 - 10)^2 / 20^2";
    EXPECT_EQ(amplitude[18], 1) << "the wave's last run";
    for (int f = 0; f < 5; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0) << "the driver ends after 21 runs";
}

TEST_F(EfxMoon, EightSpritesSpiralOutCircleAndSpiralIn) {
    StartSubSpell_efxLunaOBJ(target);
    for (int f = 0; f < 40; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 8);
    int placed = 0;
    for (Proc* p = Proc_Find(ProcScr_efxLunaOBJ); p; p = Proc_FindAfter(ProcScr_efxLunaOBJ, p)) {
        const Anim* a = static_cast<const Anim*>(Efx(p)->child);
        if (!a) continue;
        placed++;
        double r = std::hypot(a->xPosition - target->xPosition, a->yPosition - target->yPosition);
        EXPECT_NEAR(r, 50, 1.5) << "on the circle";
    }
    EXPECT_EQ(placed, 8);
    for (int f = 40; f < 94; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0) << "94 runs each";
    EXPECT_EQ(LiveAnims(), kSceneAnims);
}

TEST_F(EfxMoon, ThePaletteCycleLoopsAndEndsByItsRunCount) {
    StartSubSpell_efxLunaBGCOL(target, 65);
    int f = 0;
    while (gEfxBgSemaphore && f < 200) Frame(), f++;
    // 66 runs; its end routine lowers the count when the task ends, the frame after.
    EXPECT_EQ(f, 67);
}

}  // namespace
