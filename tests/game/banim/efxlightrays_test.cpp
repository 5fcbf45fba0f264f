// The light tomes: the purge's two sounds alternating over one counter from the main task and
// the sprite placer alike, its seven sprites at their places, and the bolt's background at
// range (BG1 over the target, a blank strip on its side).
#include "tests/game/banim/efxspell_fixture.h"
#include <set>
#include <utility>
#include <vector>
#include "game/banim/efxlightrays.h"
#include "tools/testcart/cart_longspells.h"

namespace {

using efxtest::SpellScene;
class EfxLightRays : public SpellScene {};

TEST_F(EfxLightRays, PurgeSoundsAlternateInCallOrderAcrossBothTasks) {
    gEfxPurgeCounter = 99;
    StartSpellAnimPurge(caster);
    EXPECT_EQ(gEfxPurgeCounter, 0) << "the start sets the counter to 0";
    // (frame, sound) of each call, the sound read from the counter's bit 0 before the call.
    std::vector<std::pair<int, int>> calls;
    for (int f = 1; f <= 120; f++) {
        int before = gEfxPurgeCounter;
        Frame();
        for (int c = before; c < gEfxPurgeCounter; c++) calls.push_back({f, (c & 1) ? 254 : 255});
    }
    // The main task at 1, 21 and 41; the seven sprites every 8 frames from 9.
    const std::vector<std::pair<int, int>> want = {{1, 255},  {9, 254},  {17, 255}, {21, 254}, {25, 255},
                                                   {33, 254}, {41, 255}, {41, 254}, {49, 255}, {57, 254}};
    EXPECT_EQ(calls, want);
}

TEST_F(EfxLightRays, PurgeSpritesStandAtTheirSevenPlaces) {
    StartSubSpell_efxPurgeOBJRND(target);
    for (int f = 1; f <= 57; f++) Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxPurgeOBJ), 7);
    std::set<std::pair<int, int>> at;
    for (Proc* p = Proc_Find(ProcScr_efxPurgeOBJ); p; p = Proc_FindAfter(ProcScr_efxPurgeOBJ, p))
        if (const Anim* a = static_cast<const Anim*>(Efx(p)->child)) at.insert({a->xPosition, a->yPosition});
    std::set<std::pair<int, int>> want;
    for (const auto& c : gPurgeAnimSpriteCoordinates) want.insert({c[0], c[1]});
    EXPECT_EQ(at, want);
    for (int f = 0; f < 140 && gEfxBgSemaphore; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0) << "each sprite for 69 frames, the placer 69 after its last";
    EXPECT_EQ(LiveAnims(), kSceneAnims);
}

TEST_F(EfxLightRays, TheBoltAtRangeSitsOverTheTargetWithItsSideBlank) {
    for (bool targetOnRight : {true, false}) {
        Reset(1, false, targetOnRight);
        for (u16& e : gBG1TilemapBuffer) e = 0x1234;
        StartSubSpell_efxLightningBG(target);
        Frame();
        EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, targetOnRight ? 232 : 24);
        const int first = targetOnRight ? 29 : 0;
        for (int row = 0; row < 20; row++)
            for (int col = 0; col < 32; col++) {
                bool blank = col >= first && col < first + 3;
                if (blank) EXPECT_EQ(gBG1TilemapBuffer[row * 32 + col], 0) << row << "," << col;
            }
        EXPECT_NE(gBG1TilemapBuffer[5 * 32 + (targetOnRight ? 10 : 20)], 0) << "the rest shows the map";
    }
}

// The test cartridge's stand-ins (tools/testcart/cart_longspells.h): the bolt's first entry
// (map 25, a map of tile 1) drawn on BG1 with palette 1 from tile 256, its colours in bank 1,
// mirrored for a target on the left (the tile is the same, the flip bit set).
TEST_F(EfxLightRays, TheBoltsFirstMapAndColoursShowOnTheSpellLayer) {
    for (bool targetOnRight : {true, false}) {
        Reset(0, false, targetOnRight);
        for (u16& e : gBG1TilemapBuffer) e = 0;
        StartSubSpell_efxLightningBG(target);
        Frame();
        EXPECT_EQ(gPaletteBuffer[16 + 1], kTestCartLongSpellColour1);
        EXPECT_EQ(gPaletteBuffer[16 + 2], kTestCartLongSpellColour2);
        const u16 want = (u16)(0x1000 | 257 | (targetOnRight ? 0 : 0x400));
        EXPECT_EQ(gBG1TilemapBuffer[5 * 32 + 10], want);
        EXPECT_EQ(gBG1TilemapBuffer[19 * 32 + 29], want);
        EXPECT_EQ(gBG1TilemapBuffer[5 * 32 + 30], 0) << "the map is 30 columns wide";
    }
}

}  // namespace
