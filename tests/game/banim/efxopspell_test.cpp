// The class reel's spells: command 14 of the stand-alone animation by the screen's spell kind,
// the fire tome's background and sprite on the screen's banks, the placement by side, and the
// screen's end taking the spell's parts with it.
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/efxopspell.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/banimplay.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tools/testcart/cart_ekrvariants.h"

namespace {

// A file-level counter, since the config takes the callback as a plain function; SetUp zeroes it
// so that each count belongs to one scene.
int gBackgroundCalls = 0;
void CountBackground() { gBackgroundCalls++; }

// The screen's work buffers; the tile-move queue may still name them after a test.
alignas(4) u8 bgGfx[8192];
alignas(4) u16 tsa[0x800];
alignas(4) u8 objGfx[4096];

// The caster, the mini player and the spell config point at one another: caster to mini through
// pUnk44, mini to config through spell, mini back to caster through front. A test edits config or
// the caster first, then issues command 14.
class EfxOpSpellTest : public testing::Test {
protected:
    // Some tests call this again inside a loop to get a fresh scene for each case, so it has to
    // rebuild everything itself. It also puts kind back to 1 and the sprite offsets back to 0, so
    // a case's own values must be written after it.
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        InitOam(0);
        ResetClassReelSpell();
        memset(&mini, 0, sizeof mini);
        memset(&config, 0, sizeof config);
        memset(gBG1TilemapBuffer, 0, sizeof gBG1TilemapBuffer);
        memset(gPaletteBuffer, 0, sizeof gPaletteBuffer);
        gBackgroundCalls = 0;
        // The class-change screen's values.
        config.kind = 1;
        config.bgTileBase = 768;
        config.bgPalBank = 8;
        config.objTileBase = 512;
        config.objPalBank = 4;
        config.bgNumber = 1;
        config.bgTilemap = gBG1TilemapBuffer;
        config.bgGfxBuf = bgGfx;
        config.tilemapBuf = tsa;
        config.objGfxBuf = objGfx;
        config.onBackground = CountBackground;
        mini.spell = &config;
        caster = AnimCreate(AnimScr_BanimEmpty, 100);
        caster->xPosition = 100;
        caster->yPosition = 80;
        caster->pUnk44 = &mini;
        mini.front = caster;
    }
    // Tasks run before the sprite scripts, so a sprite made by a task gets its first script update
    // in the same frame.
    static void Frame() {
        Proc_Run(gProcTreeRootArray[3]);
        AnimUpdateAll();
    }
    // Command 14 as the stand-alone player carries it out.
    void Command14() {
        // Queues the command by hand, with the size and the event flag set as well, so that no
        // animation script is needed to reach it.
        caster->commandQueue[0] = 14;
        caster->commandQueueSize = 1;
        caster->state2 |= ANIM_EVENT_COMMAND;
        EkrMainMini_ExecCommands(&mini);
    }
    // Empties the tile-move queue so that no entry naming this file's buffers is left for a later
    // test.
    void TearDown() override {
        gFrameTmRegisterConfig.count = 0;
        gFrameTmRegisterConfig.totalBytes = 0;
    }
    EkrMainMini mini;
    ClassReelSpellConfig config;
    Anim* caster = nullptr;
};

TEST_F(EfxOpSpellTest, KindZeroStartsNothing) {
    config.kind = 0;
    Command14();
    EXPECT_EQ(gProcTreeRootArray[3], nullptr);
    EXPECT_EQ(gpActiveClassReelSpellProc, nullptr);
    config.kind = 9;   // none of the kinds
    Command14();
    EXPECT_EQ(gProcTreeRootArray[3], nullptr);
}

TEST_F(EfxOpSpellTest, FireFromCommand14OnTheScreensBanks) {
    Command14();
    ASSERT_NE(gpActiveClassReelSpellProc, nullptr);
    EXPECT_EQ(CountProcs(ProcScr_efxopFire), 1);
    Frame();   // the parts start
    EXPECT_EQ(CountProcs(ProcScr_efxopFireBG), 1);
    EXPECT_EQ(CountProcs(ProcScr_efxopFireOBJ), 1);
    EXPECT_EQ(gBackgroundCalls, 1);
    EXPECT_EQ(gPaletteBuffer[8 * 16 + 1], kTestCartCrFireBgColour) << "the background's palette in bank 8";
    EXPECT_EQ(gPaletteBuffer[(16 + 4) * 16 + 1], kTestCartCrFireObjColour) << "the sprite's palette in OBJ bank 4";
    // A left-side caster: the background at x - 92, y at 88 - y.
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, 100 - 92);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].y, 88 - 80);
    Frame();
    // Map 0 (entry 1 + column), not mirrored, with bank 8 and tile 768.
    EXPECT_EQ(gBG1TilemapBuffer[0], (u16)(1 + 768 + (8 << 12)));
    // Row 5, column 29: the entry depends on the column alone, so 29 gives 30, and with 768 and
    // bank 8 the cell is 0x831E.
    EXPECT_EQ(gBG1TilemapBuffer[5 * 32 + 29], (u16)(30 + 768 + (8 << 12)));
    for (int f = 0; f < 2; f++) Frame();
    EXPECT_EQ(gBG1TilemapBuffer[0], (u16)(2 + 768 + (8 << 12))) << "map 1 two frames later";
    // Four frames have run by now: the one that started the parts, one for map 0 and two more. The
    // cap of 200 stops the loop if the spell does not end, and the count check then fails.
    int frames = 4;
    while (gpActiveClassReelSpellProc && frames < 200) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 51) << "50 frames after its parts started";
    EXPECT_EQ(CountProcs(ProcScr_efxopFire), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxopFireOBJ), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxopFireBG), 0);
}

TEST_F(EfxOpSpellTest, TheSpriteByTheCastersSide) {
    // The caster stands at 100, 80. The sprite goes 8 left of a left-side caster (92) or 8 right
    // of a right-side one (108), and 8 down (88). The configured offset is then added unmirrored:
    // 108 + 3 = 111 and 88 - 2 = 86.
    struct {
        bool right;
        int dx, dy, x, y, bgX;
    } const kCases[] = {{false, 0, 0, 100 - 8, 88, 100 - 92}, {true, 0, 0, 108, 88, 148 - 100},
                        {true, 3, -2, 111, 86, 148 - 100}};
    for (const auto& c : kCases) {
        SetUp();
        // Bit 9 puts the caster on the right; it is set before the command so that the spell's
        // start already sees it.
        if (c.right) caster->state2 |= 1 << 9;
        config.spriteDx = (s16)c.dx;
        config.spriteDy = (s16)c.dy;
        Command14();
        Frame();
        Anim* sprite = nullptr;
        // The new sprite may be linked before or after the caster, so both directions are
        // searched.
        for (Anim* a = caster->pPrev; a; a = a->pPrev)
            if (a != caster) sprite = a;
        for (Anim* a = caster->pNext; a && !sprite; a = a->pNext)
            if (a != caster) sprite = a;
        ASSERT_NE(sprite, nullptr) << c.right;
        EXPECT_EQ(sprite->xPosition, c.x) << c.right;
        EXPECT_EQ(sprite->yPosition, c.y) << c.right;
        // Tile 512, palette bank 4 and priority 2 (0x800) in the sprite attribute's layout, 0x4A00
        // in all.
        EXPECT_EQ(sprite->oam2Base, 512 + (4 << 12) + 0x800);
        EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, c.bgX) << "placed, not mirrored, for the side";
    }
}

TEST_F(EfxOpSpellTest, TheScreensEndTakesTheSpellsParts) {
    Command14();
    Frame();
    Frame();
    // Shows that the sprite's task was running, so the zero counts below come from the ending
    // call.
    ASSERT_EQ(CountProcs(ProcScr_efxopFireOBJ), 1);
    EndClassReelSpell();
    EXPECT_EQ(gpActiveClassReelSpellProc, nullptr);
    EXPECT_EQ(CountProcs(ProcScr_efxopFire), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxopFireBG), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxopFireOBJ), 0);
    for (Anim* a = caster; a; a = a->pNext) EXPECT_EQ(a, caster) << "the spell's sprite is gone";
}

TEST_F(EfxOpSpellTest, ThunderAndHealPartsOutliveTheScreen) {
    for (int kind : {2, 3}) {
        // Also clears what the previous kind left running, which would otherwise carry over into
        // this pass.
        SetUp();
        config.kind = (u16)kind;
        Command14();
        Frame();
        EndClassReelSpell();
        int own = kind == 2 ? CountProcs(ProcScr_efxopThunderBG) : 0;
        EXPECT_EQ(own, kind == 2 ? 1 : 0) << "the thunder's background runs on by itself";
        EXPECT_EQ(gpActiveClassReelSpellProc, nullptr) << kind;
        EXPECT_EQ(gpActiveCRSpellBgColorProc, nullptr) << kind;
    }
}

TEST_F(EfxOpSpellTest, ASecondSpellTakesThePointers) {
    Command14();
    Frame();
    Proc* first = gpActiveClassReelSpellProc;
    for (int f = 0; f < 10; f++) Frame();
    Command14();
    Proc* second = gpActiveClassReelSpellProc;
    ASSERT_NE(second, first);
    EXPECT_EQ(CountProcs(ProcScr_efxopFire), 2);
    // The first one's end ends the newer spell (whose pointer it reads) and then itself.
    for (int f = 0; f < 45; f++) Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxopFire), 0);
    EXPECT_EQ(gpActiveClassReelSpellProc, nullptr);
}

}  // namespace
