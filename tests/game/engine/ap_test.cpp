// The AP player: the test definition's sprites update by update at several speeds, affine
// frames, tile uploads, its proc and the handle table's limit.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"
#include "tools/testcart/cart_anims.h"

namespace {

const void* Def() { return HlvPtr<const void>(kTestCartApDefinition); }

class ApTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AP_ClearAll();
        StoreRoutinesToIRAM();
        InitOam(0);
        ClearSprites();
        memset(gOam, 0, sizeof(gOam));
        gLCDControlBuffer.dispcnt = 0x40;
        gFrameTmRegisterConfig.count = 0;
        gFrameTmRegisterConfig.totalBytes = 0;
    }
    // One update at (40, 30) through layer 2; the frame number drawn (attribute 2 / 4), or -1.
    int Update(APHandle* h, int* result = nullptr) {
        ClearSprites();
        gOamHiPutIt = gOam;
        int r = AP_Update(h, 40, 30);
        if (result) *result = r;
        PushSpriteLayerObjects(2);
        if (static_cast<u16*>(gOamHiPutIt) == gOam) return -1;
        return (gOam[2] - h->tileBase) / 4;
    }
};

struct SpeedCase {
    int speed;
    int animation;
    std::vector<int> frames;   // drawn by successive updates
};

TEST_F(ApTest, FramesDrawnUpdateByUpdate) {
    const SpeedCase kCases[] = {
        {256, 0, {0, 1, 1, 2, 0, 1, 1, 2}},
        // At half speed the one-frame entry is skipped and its 128 carries into the next.
        {128, 0, {1, 2, 1, 2, 1}},
        {512, 0, {0, 0, 1, 1, 1, 1, 2, 2, 0}},
        {256, 1, {2, 2, 2, 0, 1}},
    };
    for (const SpeedCase& c : kCases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " animation " + std::to_string(c.animation));
        AP_ClearAll();
        APHandle* h = AP_Create(Def(), 2);
        ASSERT_NE(h, nullptr);
        h->tileBase = 0x100;
        h->frameInterval = (s16)c.speed;
        AP_SwitchAnimation(h, c.animation);
        for (size_t i = 0; i < c.frames.size(); i++) EXPECT_EQ(Update(h), c.frames[i]) << "update " << i + 1;
    }
}

TEST_F(ApTest, SpriteWordsAndTheEndOfAnAnimation) {
    APHandle* h = AP_Create(Def(), 2);
    h->tileBase = 0x100;
    AP_SwitchAnimation(h, 1);
    int result = 0;
    EXPECT_EQ(Update(h, &result), 2);
    // Frame 2 is affine: attribute 0 carries the bit, attribute 1 the first slot (0).
    EXPECT_EQ(gOam[0], 0x011E);
    EXPECT_EQ(gOam[1], 0x4028);
    EXPECT_EQ(gOam[2], 0x108);
    Update(h);
    Update(h);
    EXPECT_EQ(Update(h), 0);
    EXPECT_EQ(gOam[0], 0x001E);
    EXPECT_EQ(gOam[1], 0x4028);
    EXPECT_EQ(Update(h, &result), 1);
    EXPECT_EQ(result, 0);                  // the end entry ends the handle
    EXPECT_EQ(h->pDefinition, nullptr);
    EXPECT_EQ(Update(h, &result), -1);     // and nothing more is drawn
    EXPECT_EQ(result, 0);
    EXPECT_EQ(AP_Update(nullptr, 0, 0), 0);
}

TEST_F(ApTest, AffineFrameSetsItsSlotsAndAZeroScaleReturns) {
    APHandle* h = AP_Create(Def(), 2);
    h->rotScaleIndex = 2;
    AP_SwitchAnimation(h, 1);
    Update(h);
    u16* slot = gOam + 16 * 2;
    EXPECT_EQ((s16)slot[3], 4096 * 16 / 512);   // pa: cos 0 x 16 / x scale
    EXPECT_EQ((s16)slot[7], 0);                  // pb: sin 0
    EXPECT_EQ((s16)slot[11], 0);                 // pc
    EXPECT_EQ((s16)slot[15], 0);                 // pd: y scale 0 taken as 1, 65536 as 16 bits
    EXPECT_EQ(gOam[1], 0x4028 | 2 << 9);
}

TEST_F(ApTest, SheetTilesAreQueuedOncePerNewFrame) {
    APHandle* h = AP_Create(Def(), 2);
    h->tileBase = 0x100;
    h->pGraphics = HlvPtr<const u8>(kTestCartApSheet);
    Update(h);
    // A 16 x 16 sprite: two rows of two tiles, one-dimensional mapping.
    ASSERT_EQ(gFrameTmRegisterConfig.count, 2u);
    EXPECT_EQ(gFrameTmRegister[0].src, kTestCartApSheet);
    EXPECT_EQ(gFrameTmRegister[0].dst, 0x06010000u + 32 * 0x100);
    EXPECT_EQ(gFrameTmRegister[0].size, 64);
    EXPECT_EQ(gFrameTmRegister[1].src, kTestCartApSheet + 32 * 32);
    EXPECT_EQ(gFrameTmRegister[1].dst, 0x06010000u + 32 * 0x102);
    Update(h);   // frame 1 is new: its tile 4
    ASSERT_EQ(gFrameTmRegisterConfig.count, 4u);
    EXPECT_EQ(gFrameTmRegister[2].src, kTestCartApSheet + 32 * 4);
    Update(h);   // frame 1 again: nothing queued
    EXPECT_EQ(gFrameTmRegisterConfig.count, 4u);
}

TEST_F(ApTest, TableHoldsTwentyHandles) {
    for (int i = 0; i < kAPHandleCount; i++) ASSERT_NE(AP_Create(Def(), 0), nullptr);
    EXPECT_EQ(AP_Create(Def(), 0), nullptr);
    EXPECT_EQ(AP_Find(nullptr), nullptr);
    AP_Delete(&sAPArray[4]);
    AP_Delete(nullptr);
    EXPECT_EQ(AP_Find(nullptr), &sAPArray[4]);
    EXPECT_EQ(AP_Find(Def()), &sAPArray[0]);
}

TEST_F(ApTest, ProcPlaysUntilItsAnimationEnds) {
    APProc* proc = APProc_Create(Def(), 10, 20, 0x40, 1, 3);
    ASSERT_NE(proc, nullptr);
    APHandle* h = proc->handle;
    EXPECT_EQ(h->tileBase, 0x40);
    EXPECT_TRUE(APProc_Exists());
    APProc_SetParameters(proc, 12, 22, -1);
    EXPECT_EQ(h->tileBase, 0x40);
    int frames = 0;
    while (APProc_Exists() && frames < 20) {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
        frames++;
    }
    EXPECT_EQ(frames, 6);   // the proc's start, then five updates
    EXPECT_EQ(h->pDefinition, nullptr);
}

TEST_F(ApTest, DeletingTheProcFreesItsHandle) {
    APProc* proc = APProc_Create(Def(), 0, 0, 0, 0, 3);
    APHandle* h = proc->handle;
    APProc_DeleteAll();
    EXPECT_FALSE(APProc_Exists());
    EXPECT_EQ(h->pDefinition, nullptr);
}

}  // namespace
