// The stand-alone battle animation: the test row's anims, the blocks and the end.
#include <gtest/gtest.h>
#include <cstring>
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/banimplay.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_anims.h"

namespace {

// Each test starts from a zeroed request, so bid is 0 and the first row is loaded into the buffers
// the fixture owns. The procs and anims work on these buffers through the pointers in mini, so the
// buffers have to live as long as the animation runs.
class BanimMiniTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        InitOam(0);
        memset(gPaletteBuffer, 0, sizeof(gPaletteBuffer));
        gFrameTmRegisterConfig.count = 0;
        gFrameTmRegisterConfig.totalBytes = 0;
        memset(&mini, 0, sizeof(mini));
        mini.x = 120;
        mini.y = 80;
        mini.roundType = 6;
        mini.paletteIndex = 1;
        mini.paletteSlot = 5;
        mini.oam2Base = 0x0100;
        mini.modesBuf = modes;
        mini.scriptBuf = script;
        mini.paletteBuf = palettes;
        mini.imageBuf = image;
        NewEfxAnimeDrvProc();
        NewEkrUnitMainMini(&mini);
    }
    // One game frame without a VBlank: the high OAM cursor and the affine counter are rewound by
    // hand because no sync does it here. Root 4 runs before root 3, and the frame counts in the
    // tests rest on that order.
    void Frame() {
        gOamHiPutIt = gOam;
        gOamAffinePutId = 0;
        Proc_Run(gProcTreeRootArray[4]);
        Proc_Run(gProcTreeRootArray[3]);
    }
    EkrMainMini mini;
    alignas(4) u8 modes[256];
    alignas(4) u8 script[512];
    alignas(4) u16 palettes[64];
    alignas(4) u8 image[0x2000];
};

TEST_F(BanimMiniTest, AnimsAndPaletteFromTheRow) {
    ASSERT_NE(mini.front, nullptr);
    ASSERT_NE(mini.back, nullptr);
    EXPECT_EQ(mini.front->drawLayerPriority, 50);
    EXPECT_EQ(mini.back->drawLayerPriority, 40);
    EXPECT_EQ(mini.front->xPosition, 120);
    EXPECT_EQ(mini.front->oam2Base, 0x0100);
    // Object palettes follow the 16 background ones, so slot 5 starts at colour 16 * 21 = 336. The
    // colour three further on has to be 0x43.
    EXPECT_EQ(gPaletteBuffer[16 * (16 + 5) + 3], 0x40 + 3);
    EkrMainMini_SetAnimLayer(&mini, 2);
    // The layer goes to attribute-2 bits 10-11, so layer 2 reads 2 << 10 = 0x0800.
    EXPECT_EQ(mini.back->oam2Base, 0x0800);
    EkrMainMini_SetAnimPosition(&mini, 10, 20);
    EXPECT_EQ(mini.back->yPosition, 20);
}

TEST_F(BanimMiniTest, BlocksOnItsWaitsUntilReleasedThenEnds) {
    Frame();   // the frame: the sheet is unpacked and queued
    EXPECT_EQ(image[32 * 7], 7);
    ASSERT_GE(gFrameTmRegisterConfig.count, 1u);
    // Tile 0x100 from oam2Base times 32 bytes a tile puts the upload 0x2000 bytes into object
    // VRAM.
    EXPECT_EQ(gFrameTmRegister[0].dst, kBanimObjVram + 32 * 0x100);
    Frame();   // 1 blocks
    EXPECT_TRUE(EkrMainMini_CheckBlocking(&mini));
    // Five more frames show that the wait does not run out by itself; it takes
    // EkrMainMini_EndBlock and one further frame to clear it.
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_TRUE(EkrMainMini_CheckBlocking(&mini));
    EkrMainMini_EndBlock(&mini);
    Frame();
    EXPECT_FALSE(EkrMainMini_CheckBlocking(&mini));
    Frame();   // 2 blocks
    EXPECT_TRUE(EkrMainMini_CheckBlocking(&mini));
    EkrMainMini_EndBlock(&mini);
    Frame();
    // Taken before command 13 runs, so that the final count can show exactly one more upload.
    u32 uploads = gFrameTmRegisterConfig.count;
    Frame();   // 13: the sheet again, a frame later
    EXPECT_FALSE(EkrMainMini_CheckDone(&mini));
    int frames = 0;
    // The limit of 10 keeps a script that never finishes from hanging the test; the check below
    // allows only 3.
    while (!EkrMainMini_CheckDone(&mini) && frames < 10) {
        Frame();
        frames++;
    }
    EXPECT_TRUE(EkrMainMini_CheckDone(&mini));
    EXPECT_LE(frames, 3);
    EXPECT_EQ(Proc_Find(ProcScr_EkrChienCHR), nullptr);
    EXPECT_EQ(gFrameTmRegisterConfig.count, uploads + 1);
    EndEkrMainMini(&mini);
    EXPECT_EQ(Proc_Find(ProcScr_EkrUnitMainMini), nullptr);
    EXPECT_EQ(sFirstAnim, nullptr);
}

// No buffers are set in this request, so a row index outside the table has to be turned down
// before anything is unpacked, leaving front null.
TEST(BanimMini, UnknownRowLoadsNothing) {
    EkrMainMini mini{};
    mini.bid = 9;
    InitMainMiniAnim(&mini);
    EXPECT_EQ(mini.front, nullptr);
}

}  // namespace
