// The gauge decorations on the test cartridge's palettes: the colour cycle's blend toward the
// bright colours and back (36 frames), the purple cycle above 80 HP (80 frames), nothing while
// disabled; the weapon icon's blink on the side with a bonus, and its colours back at the end.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrgaugefx.h"
#include "game/banim/ekrlater.h"
#include "game/engine/display.h"
#include "game/engine/icon.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Drives the two palette effects frame by frame and compares single colours of the palette buffer
// with values read from the cartridge or recomputed through the same blend helpers. The fixture
// resets the procs, HP and palettes; each test then starts an effect, steps it with Frame and
// samples colour 1 of a bank. The effects must be created before the first Frame, and ending one
// has to clear its global pointer.
u16 Colour(u32 address) { return *HlvPtr<const u16>(address); }

class EkrGaugeFxTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        // Proc_Init does not stand in for this: the tests read these globals to tell whether an
        // effect is running.
        gpProcEfxHpBarColorChange = gpProcEfxWeaponIcon = nullptr;
        gBanimFactionPal[0] = 1;
        gBanimFactionPal[1] = 0;
        gEkrGaugeHp[0] = 30;
        gEkrGaugeHp[1] = 30;
        // Zero marks a colour nothing has written yet, which the disabled-cycle test relies on.
        memset(gPaletteBuffer, 0, sizeof gPaletteBuffer);
    }
    void TearDown() override {
        // Runs after every test, so both End calls must accept an effect that was never started or
        // has already ended.
        EndEfxHpBarColorChange();
        EndEfxWeaponIcon();
        Proc_Init();
    }
    static void Frame() { Proc_Run(gProcTreeRootArray[3]); }
    // Object palettes follow the 16 background ones, 16 colours each: side 1, colour 1 is entry
    // (16 + 12) * 16 + 1 = 449.
    static u16 Gauge(int side, int i) { return gPaletteBuffer[(16 + 11 + side) * 16 + i]; }
};

TEST_F(EkrGaugeFxTest, TheBarBlendsTowardItsBrightColourAndBackEveryThirtySixFrames) {
    // 32 bytes a palette and 2 a colour: + 32 + 2 is colour 1 of palette 1, the faction SetUp
    // gives side 0.
    const u16 base = Colour(kRomEkrHpBarPalettes + 32 + 2), bright = Colour(0x08802BC4 + 32 + 2);
    ASSERT_NE(base, bright) << "the test cartridge's bright bar differs from its base";
    // Only side 1 passes 80, so side 0 still shows the blend in the same run.
    gEkrGaugeHp[1] = 81;
    NewEfxHpBarColorChange();
    std::vector<int> steps;
    std::vector<u16> purple;
    for (int n = 0; n < 80; n++) {
        Frame();
        // The step is the one whose blend the colour shows.
        int step = -1;
        // A colour matching no step leaves -1, which fails the cycle comparison.
        for (int s = 0; s <= 5; s++) {
            u16 c;
            u8 from[3], to[3];
            s16 d[3];
            EfxSplitColor(&base, from, 1);
            EfxSplitColor(&bright, to, 1);
            EfxSplitColorDelta(from, to, d, 1, 5);
            EfxDecodeSplitedPalette(&c, from, to, d, 1, s, 5);
            if (c == Gauge(0, 1)) step = s;
        }
        steps.push_back(step);
        purple.push_back(Gauge(1, 1));
    }
    const std::vector<int> cycle = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                                    4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 36), cycle);
    EXPECT_EQ(std::vector<int>(steps.begin() + 36, steps.begin() + 72), cycle);
    EXPECT_EQ(Gauge(0, 1) == bright, steps.back() == 5);
    // Above 80 HP the five purples, 10 frames each: 0 1 2 3 4 3 2 1.
    const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    // Frame 37, for example, falls in slot 3 and expects purple 3, 96 bytes into the table.
    for (int n = 0; n < 80; n++)
        EXPECT_EQ(purple[n], Colour(0x08802C84 + 32 * order[n / 10] + 2)) << n;
}

TEST_F(EkrGaugeFxTest, ADisabledCycleLeavesThePaletteAlone) {
    NewEfxHpBarColorChange();
    DisableEfxHpBarColorChange();
    for (int n = 0; n < 20; n++) Frame();
    EXPECT_EQ(Gauge(0, 1), 0);
    EnableEfxHpBarColorChange();
    Frame();
    EXPECT_NE(Gauge(0, 1), 0);
    EndEfxHpBarColorChange();
    EXPECT_EQ(gpProcEfxHpBarColorChange, nullptr);
    DisableEfxHpBarColorChange();   // nothing to disable: no fault
}

TEST_F(EkrGaugeFxTest, TheWeaponIconOfTheSideWithABonusBlinksThenComesBack) {
    NewEfxWeaponIcon(1, 0);
    LoadIconPalettes(16 + 13);
    // Copied before the first Frame, while the icon is still unblended.
    u16 own[16];
    memcpy(own, &gPaletteBuffer[(16 + 13) * 16], 32);
    const u16 right1 = gPaletteBuffer[(16 + 14) * 16 + 1];
    std::vector<u16> left;
    for (int n = 0; n < 32; n++) {
        Frame();
        left.push_back(gPaletteBuffer[(16 + 13) * 16 + 1]);
        EXPECT_EQ(gPaletteBuffer[(16 + 14) * 16 + 1], right1) << "the side without a bonus stays";
    }
    // Levels 0, 4, 4, 7, 10, 13, 16, 16, ...: the brightest at frames 6 and 7.
    u16 white[16];
    memcpy(white, own, 32);
    EfxPalWhiteInOut(white, 0, 1, 16);
    EXPECT_EQ(left[0], own[1]);
    EXPECT_EQ(left[6], white[1]);
    EXPECT_EQ(left[7], white[1]);
    EXPECT_EQ(left[31], own[1]);
    Frame();
    EXPECT_EQ(gPaletteBuffer[(16 + 13) * 16 + 1], own[1]) << "a new lap from level 0";
    // With the frame above, this reaches frame 6 of the second lap, the brightest level, so ending
    // there must really restore the colours.
    for (int n = 0; n < 6; n++) Frame();
    EndEfxWeaponIcon();
    EXPECT_EQ(memcmp(&gPaletteBuffer[(16 + 13) * 16], own, 32), 0) << "the icon's own colours at the end";
    EXPECT_EQ(gpProcEfxWeaponIcon, nullptr);
}

}  // namespace
