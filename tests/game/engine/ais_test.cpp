// The sprite-script player: the test script's sprites frame by frame, the draw order, the
// command queue and the pool's limit.
#include <gtest/gtest.h>
#include <cstring>
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_anims.h"
#include "tools/testcart/cart_banimrows.h"

namespace {

class AnimTest : public testing::Test {
protected:
    void SetUp() override {
        AnimClearAll();
        InitOam(0);
        memset(gOam, 0, sizeof(gOam));
    }
    // One frame of the player; the number of sprites it wrote.
    int Frame(u32 affineSlot = 0) {
        gOamHiPutIt = gOam;
        gOamAffinePutId = affineSlot;
        AnimUpdateAll();
        return (int)((static_cast<u16*>(gOamHiPutIt) - gOam) / 4);
    }
    Anim* CreateTestAnim(u32 script) {
        Anim* anim = AnimCreate(HlvPtr<const void>(script), 10);
        anim->xPosition = 100;
        anim->yPosition = 50;
        anim->oam2Base = 0x1000;
        anim->pSpriteDataPool = HlvPtr<const void>(kTestCartAnimsArea);
        return anim;
    }
    int WordIndex(const Anim* anim) { return (int)(anim->pScrCurrent - HlvPtr<const u32>(kTestCartAnimScript)); }
};

struct ScriptFrame {
    int sprites;
    u16 oam[2][3];     // the first two sprites' attributes 0-2
    int word;          // the script word the anim is on afterwards
    u16 events;        // its event bits afterwards
};

TEST_F(AnimTest, TestScriptGivesTheTabledSpritesFrameByFrame) {
    // F1 at (100, 50): the second sprite's x of 260 is put off screen at 384; attribute 2 loses
    // bits 10-11 and gains the base. The move shifts both by (4, -2); the 19 holds the script
    // until the battle engine moves it on (done here after frame 8).
    const ScriptFrame kFrames[] = {
        {2, {{0x002A, 0x405C, 0x1005}, {0x0032, 0x4180, 0x1009}}, 1, 0},
        {2, {{0x002A, 0x405C, 0x1005}, {0x0032, 0x4180, 0x1009}}, 1, 0},
        {2, {{0x002A, 0x405C, 0x1005}, {0x0032, 0x4180, 0x1009}}, 2, 0},
        {2, {{0x002A, 0x405C, 0x1005}, {0x0032, 0x4180, 0x1009}}, 2, 0},
        {2, {{0x002A, 0x405C, 0x1005}, {0x0032, 0x4180, 0x1009}}, 2, 0},
        {2, {{0x0028, 0x4060, 0x1005}, {0x0030, 0x4180, 0x1009}}, 3, 0},
        {2, {{0x0028, 0x4060, 0x1005}, {0x0030, 0x4180, 0x1009}}, 3, ANIM_EVENT_COMMAND},
        {2, {{0x0028, 0x4060, 0x1005}, {0x0030, 0x4180, 0x1009}}, 3, ANIM_EVENT_COMMAND},
        {2, {{0x0028, 0x4060, 0x1005}, {0x0030, 0x4180, 0x1009}}, 5, ANIM_EVENT_COMMAND},
        // The three-word frame: an affine block of two slots, then one affine sprite.
        {1, {{0x0130, 0x4068, 0x1010}}, 8, ANIM_EVENT_FRAME},
        {1, {{0x0130, 0x4068, 0x1010}}, 8, 0},
        {0, {}, 8, 0},   // end: freed and not drawn
    };
    Anim* anim = CreateTestAnim(kTestCartAnimScript);
    for (size_t f = 0; f < std::size(kFrames); f++) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const ScriptFrame& want = kFrames[f];
        ASSERT_EQ(Frame(), want.sprites);
        for (int s = 0; s < want.sprites && s < 2; s++)
            for (int a = 0; a < 3; a++) EXPECT_EQ(gOam[4 * s + a], want.oam[s][a]) << "sprite " << s << " attribute " << a;
        if (want.sprites) EXPECT_EQ(WordIndex(anim), want.word);
        if (want.sprites) EXPECT_EQ(anim->state2, want.events);
        // The battle engine's part: empty the queue each frame, release the 19 after frame 8.
        if (anim->state2 & ANIM_EVENT_COMMAND) {
            EXPECT_EQ(anim->commandQueue[anim->commandQueueSize - 1], f < 8 ? 19 : 6);
        }
        anim->commandQueueSize = 0;
        anim->state2 = 0;
        if (f == 7) anim->pScrCurrent++;
    }
    EXPECT_EQ(anim->state, 0);
    EXPECT_EQ(sFirstAnim, nullptr);
}

TEST_F(AnimTest, FrameInstructionSetsSheetFrameNumberAndAffineSlots) {
    Anim* anim = CreateTestAnim(kTestCartAnimScript);
    anim->pScrCurrent += 5;
    ASSERT_EQ(Frame(3), 1);
    EXPECT_EQ(anim->frameIndex, 5);
    EXPECT_EQ(anim->timer, 2);
    EXPECT_EQ(anim->pImgSheet, HlvPtr<const void>(kTestCartAnimSheet));
    // The block fills slots 3 and 4; the sprite takes the slot the frame started at.
    EXPECT_EQ(gOam[1], 0x4064 | 3 << 9);
    EXPECT_EQ(gOamAffinePutId, 5u);
    const u16 kSlot3[] = {256, 0, 0, 256}, kSlot4[] = {128, 1, 2, 128};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(gOam[16 * 3 + 4 * i + 3], kSlot3[i]);
        EXPECT_EQ(gOam[16 * 4 + 4 * i + 3], kSlot4[i]);
    }
}

TEST_F(AnimTest, DrawOrderFollowsPriorityThenCreation) {
    const void* script = HlvPtr<const void>(kTestCartAnimLoopScript);
    Anim* a = AnimCreate(script, 5);
    Anim* b = AnimCreate(script, 5);
    Anim* c = AnimCreate(script, 9);
    Anim* d = AnimCreate(script, 1);
    const Anim* kOrder[] = {c, a, b, d};
    const Anim* it = sFirstAnim;
    for (const Anim* want : kOrder) {
        ASSERT_EQ(it, want);
        it = it->pNext;
    }
    EXPECT_EQ(it, nullptr);
    // Rebuilding from the pool gives the same order, and a deleted anim leaves it.
    AnimDelete(a);
    AnimSort();
    EXPECT_EQ(sFirstAnim, c);
    EXPECT_EQ(c->pNext, b);
    EXPECT_EQ(b->pNext, d);
    // Drawn in that order: c's sprites come first.
    c->xPosition = 20;
    b->xPosition = 40;
    d->xPosition = 60;
    ASSERT_EQ(Frame(), 6);
    EXPECT_EQ(gOam[1] & 0x1FF, 12);
    EXPECT_EQ(gOam[9] & 0x1FF, 32);
    EXPECT_EQ(gOam[17] & 0x1FF, 52);
}

TEST_F(AnimTest, LoopScriptJumpsBackToItsStart) {
    Anim* anim = CreateTestAnim(kTestCartAnimLoopScript);
    // Frame, move, loop back: each instruction waits one frame.
    const int kX[] = {100, 101, 101, 101, 102, 102, 102, 103};
    for (int x : kX) {
        Frame();
        EXPECT_EQ(anim->xPosition, x);
    }
}

TEST_F(AnimTest, HiddenAdvancesUndrawnAndFrozenDrawsUnadvanced) {
    Anim* hidden = CreateTestAnim(kTestCartAnimLoopScript);
    hidden->state |= ANIM_STATE_HIDDEN;
    Anim* frozen = CreateTestAnim(kTestCartAnimLoopScript);
    frozen->state |= ANIM_STATE_FROZEN;
    frozen->pSpriteData = HlvPtr<const void>(kTestCartAnimFrame1);
    for (int i = 0; i < 4; i++) EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(hidden->xPosition, 101);
    EXPECT_EQ(frozen->xPosition, 100);
}

TEST_F(AnimTest, CommandQueueKeepsSevenBytesAndDropsTheRest) {
    Anim* anim = CreateTestAnim(kTestCartAnimScript);
    anim->pScrCurrent += 3;   // the held 19
    for (int i = 0; i < 10; i++) Frame();
    EXPECT_EQ(anim->commandQueueSize, kAnimCommandQueueSize);
    for (int i = 0; i < kAnimCommandQueueSize; i++) EXPECT_EQ(anim->commandQueue[i], 19);
    EXPECT_EQ(anim->oamBase, 0u);   // the word after the queue is untouched
}

TEST_F(AnimTest, SpriteShadowEndStopsTheFrame) {
    CreateTestAnim(kTestCartAnimScript);
    gOamHiPutIt = gOam + 0x200 - 4;
    gOamAffinePutId = 0;
    AnimUpdateAll();
    EXPECT_EQ(static_cast<u16*>(gOamHiPutIt), gOam + 0x200);
}

TEST_F(AnimTest, ScriptThatNeverWaitsIsHeldEachFrame) {
    // Instructions that do nothing and set no wait: the script is stopped after 1024 a frame.
    static u32 noops[3000];
    for (u32& w : noops) w = 0xE0000000u;
    Anim* anim = AnimCreate(noops, 0);
    Frame();
    EXPECT_EQ(anim->pScrCurrent, noops + 1024);
    EXPECT_EQ(anim->timer, 1);
    Frame();
    EXPECT_EQ(anim->pScrCurrent, noops + 2048);
}

TEST_F(AnimTest, ScriptOfZerosOnTheCartridgeShowsNothingAndStaysPut) {
    // Word 0 is a frame at address 0: the anim holds there, drawing nothing, frame after frame
    // (it used to run on through the cartridge into words that are no script).
    Anim* anim = CreateTestAnim(kTestCartZeroAnimScript);
    for (int f = 0; f < 600; f++) ASSERT_EQ(Frame(), 0) << "frame " << f;
    EXPECT_EQ(anim->pScrCurrent, HlvPtr<const u32>(kTestCartZeroAnimScript));
    EXPECT_EQ(anim->pSpriteData, nullptr);
    EXPECT_NE(anim->state, 0);
    // A frame word naming memory the handheld does not have is held the same way; the
    // other anims go on.
    static const u32 stray[] = {0x00F00000u, AnimScrStop()};
    Anim* other = CreateTestAnim(kTestCartAnimLoopScript);
    Anim* broken = AnimCreate(stray, 5);
    for (int f = 0; f < 4; f++) EXPECT_EQ(Frame(), 2) << "the loop script's two sprites, frame " << f;
    EXPECT_EQ(broken->pScrCurrent, stray);
    EXPECT_NE(other->pSpriteData, nullptr);
}

TEST_F(AnimTest, PoolHoldsFiftyAnims) {
    const void* script = HlvPtr<const void>(kTestCartAnimLoopScript);
    for (int i = 0; i < kAnimPoolSize; i++) ASSERT_NE(AnimCreate(script, i), nullptr);
    EXPECT_EQ(AnimCreate(script, 0), nullptr);
    AnimDelete(&sAnimPool[7]);
    EXPECT_EQ(AnimCreate(script, 0), &sAnimPool[7]);
}

}  // namespace
