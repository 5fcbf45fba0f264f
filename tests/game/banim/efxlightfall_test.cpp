// The light fall: the fourth background runs upward 24 lines a frame, the emitters put their
// particles at fixed screen places (one outside the screen) with scripts by the caster's side,
// and the fade to white.
#include "tests/game/banim/efxtome_fixture.h"
#include <algorithm>
#include <vector>
#include "game/banim/efxlightfall.h"
#include "game/banim/ekrquake.h"
#include "port/hlv_map.h"

namespace {

class EfxLightFallTest : public EfxTomeTest {};

TEST_F(EfxLightFallTest, TheFourthBackgroundRunsUpward24LinesAFrame) {
    StartSpellBG_IvaldiBG4(right);
    for (int n = 1; n <= 12; n++) {
        Frame();
        // The offset wraps at 256, the height of the map: frame 10 gives 240, frame 11 gives 264 -
        // 256 = 8. A growing offset moves the picture up.
        EXPECT_EQ(gLCDControlBuffer.bgoffset[1].y, (24 * n) % 256) << "frame " << n;
        EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, 0);
    }
    EXPECT_NE(gBG1TilemapBuffer[0], 0) << "the map written on its first frame";
    // The count goes on from the 12 frames already run; the limit of 200 keeps a semaphore that
    // never drops from hanging the test.
    int frames = 12;
    while (gEfxBgSemaphore && frames < 200) Frame(), frames++;
    EXPECT_EQ(frames, 121) << "120 frames of scrolling, the end on the next";
    EXPECT_EQ(gBG1TilemapBuffer[0], 0) << "BG1 cleared at the end";
}

// Collects the sprites that the running tasks of one script hold, leaving out tasks that have none
// at the moment.
std::vector<Anim*> Particles(const ProcCmd* script) {
    std::vector<Anim*> out;
    ProcFindIterator it;
    Proc_FindBegin(&it, script);
    while (Proc* p = Proc_FindNext(&it))
        if (Efx(p)->child) out.push_back(static_cast<Anim*>(Efx(p)->child));
    return out;
}

TEST_F(EfxLightFallTest, ParticlesAtFixedPlacesWithScriptsByTheCastersSide) {
    for (Anim* caster : {left, right}) {
        SetUp();
        caster = caster == left ? this->left : this->right;
        Anim* target = caster == left ? right : left;
        // The call takes the target, while the scripts checked below depend on the caster, who
        // stands on the other side.
        StartSpellOBJ_IvaldiSideWash(target, 26);
        Frame(), Frame(), Frame();  // the first particle on the third run
        std::vector<Anim*> small = Particles(ProcScr_efxIvaldiOBJ1);
        ASSERT_EQ(small.size(), 1u);
        EXPECT_EQ(small[0]->xPosition, 104);
        EXPECT_EQ(small[0]->yPosition, 95);
        // Bits 10 and 11 of a sprite's third attribute are its priority, so 0x0400 is priority 1.
        EXPECT_EQ(small[0]->oam2Base & 0x0C00, 0x0400) << "sprite priority 1";
        // Type 1: L2 for a caster on the left, R2 on the right.
        EXPECT_EQ(small[0]->pScrStart, HlvPtr<const u32>(caster == left ? 0x086936F0 : 0x086930A8));
        // Starts at 3 because three frames have run, and stops after frame 26. One particle every
        // third frame from frame 3 to frame 24 makes the eight, all of which must still be alive
        // here.
        for (int f = 3; f < 26; f++) Frame();
        EXPECT_EQ(CountProcs(ProcScr_efxIvaldiOBJ1), 8);
        for (int f = 0; f < 40; f++) Frame();
        EXPECT_EQ(gEfxBgSemaphore, 0);
        EXPECT_EQ(EffectAnims(), 0);
    }
}

TEST_F(EfxLightFallTest, RisingParticlesIncludeOneOutsideTheScreen) {
    StartSubSpell_efxIvaldiOBJUprise(right, 92);
    int outside = 0, spawned = 0;
    for (int f = 1; f <= 92; f++) {
        Frame();
        if (f % 5 == 0 && f <= 90) {
            spawned++;
            // Looks through every living particle each time, so one that outlasts 5 frames can be
            // counted again; hence the check below asks for more than 0 and not for exactly 1.
            for (Anim* a : Particles(ProcScr_efxIvaldiOBJ2))
                if (a->xPosition == 368) outside++;
        }
    }
    EXPECT_EQ(spawned, 18);
    EXPECT_GT(outside, 0) << "the eighth starts at x 368";
    for (int f = 0; f < 70; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0);
    EXPECT_EQ(EffectAnims(), 0);
}

TEST_F(EfxLightFallTest, TheWhiteFadeBrightensTheWorkPaletteUnderTheFlash) {
    StartSubSpell_efxIvaldiWOUT(right, 60, 30);
    EXPECT_EQ(CountProcs(ProcScr_efxFlashBG), 1);
    std::vector<int> red;
    for (int f = 0; f < 31; f++) {
        Frame();
        // Red is the low five bits of a colour, so 31 is its full strength.
        red.push_back(gEfxPal[7] & 31);
    }
    EXPECT_EQ(red.front(), 16) << "level 0 on its first run";
    // Worked out: 15 * 8 * 2 = 240, and 240 >> 5 = 7, so red is 16 + 7 = 23. At level 16 the same
    // sum adds 15 and reaches 31.
    EXPECT_EQ(red[15], 16 + ((31 - 16) * 8 * 2 >> 5)) << "level 8 halfway";
    EXPECT_EQ(red.back(), 31) << "white at the end";
    EXPECT_EQ(gEfxBgSemaphore, 0) << "31 runs for 30";
    EXPECT_EQ(CountProcs(ProcScr_efxFlashBG), 1) << "the flash goes on";
}

}  // namespace
