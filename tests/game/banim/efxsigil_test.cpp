// The dark sigil: its per-line stretch chosen by the frame table's cursor and timer (what the
// handler writes on a line), the maps it shows (never map 2), the rocks and comets ending by
// their parents' last frames, the whole-screen tint, and the closing background only on a hit.
#include "tests/game/banim/efxspell_fixture.h"
#include <set>
#include <vector>
#include "game/banim/efxsigil.h"
#include "port/hlv_map.h"

namespace {

using efxtest::SpellScene;
class EfxSigil : public SpellScene {};

// BG1's vertical offset the installed handler writes for screen line 39 (b = 40), or 1000
// with no handler.
int OffsetOnLine39() {
    if (!sHBlankHandler1) return 1000;
    HLV_REG16(REG_ADDR_VCOUNT) = 39;
    sHBlankHandler1();
    return (s16)HLV_REG16(REG_ADDR_BG1VOFS);
}

TEST(EfxSigilStretch, TheDivisorByCursorAndTimerLeft) {
    struct {
        int cursor, timer, stretch;
    } const kCases[] = {{1, 23, -1}, {1, 2, -1}, {1, 1, 13}, {1, 0, 10}, {2, 3, 7}, {2, 2, 0}, {2, 1, 10}, {2, 0, 8},
                        {3, 3, 6},   {3, 1, 8},  {3, 0, 6},  {4, 3, 4},  {4, 1, 5}, {4, 0, 4}, {5, 3, 3},  {5, 1, 3},
                        {5, 0, 2},   {0, 1, 0},  {6, 3, 0},  {10, 0, 0}};
    for (const auto& c : kCases) EXPECT_EQ(EfxSigilStretchFor(c.cursor, c.timer), c.stretch) << c.cursor << "/" << c.timer;
}

TEST_F(EfxSigil, TheSigilStretchesEachEntryLessTowardItsEndAndNeverShowsMap2) {
    StartSubSpell_efxGleipnirBG01(target);
    EXPECT_EQ(gEfxGleipnirSigilVOfs, 16);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].y, (u16)-16);
    Proc* bg = Proc_Find(ProcScr_efxGleipnirBG01);
    std::vector<int> line39;
    std::set<int> maps;
    int frames = 0;
    while (gEfxBgSemaphore && frames < 100) {
        Frame();
        frames++;
        line39.push_back(OffsetOnLine39());
        maps.insert(Efx(bg)->limit);
    }
    EXPECT_EQ(frames, 61) << "60 frames of maps, then the end";
    EXPECT_EQ(maps, (std::set<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
    // -V - (V + 63 - b) / N with V 16 and b 40: the plain handler writes -16.
    auto at = [](int n) { return n ? -16 - 39 / n : -16; };
    for (int f = 0; f < 22; f++) EXPECT_EQ(line39[f], 1000) << "no handler in frame " << f + 1;
    EXPECT_EQ(line39[22], at(13));
    EXPECT_EQ(line39[23], at(10));
    const std::vector<int> secondEntry = {at(7), at(0), at(10), at(8)};
    EXPECT_EQ(std::vector<int>(line39.begin() + 24, line39.begin() + 28), secondEntry);
    const std::vector<int> fifthEntry = {at(3), at(0), at(3), at(2)};
    EXPECT_EQ(std::vector<int>(line39.begin() + 36, line39.begin() + 40), fifthEntry);
    EXPECT_EQ(line39[40], at(0)) << "later entries plain";
    EXPECT_EQ(line39[60], 1000) << "the handler removed at the end";
    EXPECT_EQ(gEfxBgSemaphore, 0);
}

TEST_F(EfxSigil, RocksAndCometsEndByTheirParentsLastFrames) {
    StartSubSpell_efxGleipnirOBJ01(target);
    StartSubSpell_efxGleipnirOBJ02(target);
    // Every comet and trail ends on the parent's frame 98 (limit 98 - c), the last rocks too.
    for (int f = 1; f <= 98; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0);
    Frame();  // a task's record is free the frame after its end
    EXPECT_EQ(CountProcs(ProcScr_efxGleipnirOBJ01), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxGleipnirOBJ02), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxGleipnirOBJ01piece), 0) << "short lives for late pieces";
    EXPECT_EQ(CountProcs(ProcScr_efxGleipnirOBJ02piece), 0);
    EXPECT_EQ(gEfxBgSemaphore, 0);
    EXPECT_EQ(LiveAnims(), kSceneAnims);
}

TEST_F(EfxSigil, TheTintTurnsTheSpellBanksMagentaAndTheRestBlackThenBack) {
    StartSubSpell_efxGleipnirPalTint();
    const u16* ram = HlvPtr<const u16>(HLV_PLTT_BASE);
    for (int k = 0; k <= 24; k++) Frame();
    EXPECT_EQ(ram[16 + 1], 0x7C1F) << "bank 1 at full tint";
    EXPECT_EQ(ram[6 * 16 + 1], 0x0000) << "the scene's banks black";
    EXPECT_EQ(ram[16 * 16 + 1], 0x7C1F) << "sprite bank 0 (16) tinted too";
    for (int k = 25; k <= 64; k++) Frame();
    EXPECT_EQ(ram[6 * 16 + 1], 0x7FFF) << "back to the buffer's colours";
    Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxGleipnirPalTint), 0) << "65 VBlanks";
}

TEST_F(EfxSigil, TheClosingBackgroundAndItsQuakesOnlyOnAHit) {
    for (bool miss : {false, true}) {
        Reset(0, miss);
        StartSpellAnimGleipnir(caster);
        EXPECT_EQ(gpProcEfxSpellCast, nullptr) << "no darkening at the start";
        int closing = 0;
        for (int f = 1; f <= 360; f++) {
            Frame();
            if (CountProcs(ProcScr_efxGespenstBG4) && !closing) closing = f;
        }
        EXPECT_EQ(closing, miss ? 0 : 312);
        RunOut();
        EXPECT_EQ(gEfxBgSemaphore, 0);
    }
}

}  // namespace
