// The undead dragon's mode on BG3 (fly-in, standing, collapse) and the transforming dragon,
// seen in the BG3 map, the palettes and the side records the scene waits on.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "game/banim/ekrdracozombie.h"
#include "game/banim/ekrdragon.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_banimrows.h"
#include "tools/testcart/cart_ekr.h"

namespace {

struct Scene {
    Anim* left = nullptr;
    Anim* right = nullptr;
    explicit Scene(int distance) {
        Proc_Init();
        AnimClearAll();
        ResetEkrDragonStatus();
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        left = AnimCreate(AnimScr_BanimEmpty, 100);
        right = AnimCreate(AnimScr_BanimEmpty, 100);
        right->state2 |= 1 << 9;
        // Both on the battle scene's row 1 frames, which the dragons' rows share.
        for (Anim* a : {left, right}) a->pSpriteDataPool = HlvPtr<const void>(kTestCartEkrSpriteFrames);
        gAnims[0] = left;
        gAnims[2] = right;
        gEkrDistanceType = (s16)distance;
        gEkrBgPosition = 0;
        gBanimValid[0] = gBanimValid[1] = 1;
        for (u16& e : gBG3TilemapBuffer) e = 0;
    }
    ~Scene() {
        AnimClearAll();
        Proc_Init();
        ResetEkrDragonStatus();
        gEkrDistanceType = 0;
    }
    static void Frame() {
        Proc_Run(gProcTreeRootArray[3]);
        AnimUpdateAll();
    }
};

bool Bg3Shows(u16 entry) { return std::count(gBG3TilemapBuffer, gBG3TilemapBuffer + 0x400, entry) > 0; }

// Close and ranged: the body flies in (its last path map, tile 7, mirrored with palette 6),
// lands with the quake and stands (tile 1) 45 frames later; the exit shows it collapsed (tile 2),
// fades it and clears BG3. Long range: standing at once, no fly-in and no quake.
TEST(EkrDracoZombie, FliesInStandsAndCollapses) {
    for (int distance : {0, 1, 2}) {
        SCOPED_TRACE(distance);
        Scene s(distance);
        gEkrDragonStatusLeft.type = EKR_DRAGON_DRACO_ZOMBIE;
        NewEkrDragonDracoZombie(s.left);
        EXPECT_EQ(gEkrDragonStatusLeft.attr, EKR_DRAGON_ATTR_START);
        int quake = 0, prepared = 0, flewIn = 0;
        for (int f = 1; f <= 200 && !prepared; f++) {
            Scene::Frame();
            if (Bg3Shows(0x6407)) flewIn = f;
            if (!quake && CountProcs(ProcScr_ekrDragonQuake)) quake = f;
            if (CheckEfrDragonStatusAttrPrepared(s.left)) prepared = f;
        }
        ASSERT_GT(prepared, 0);
        EXPECT_TRUE(Bg3Shows(0x6401));
        EXPECT_EQ(GetEkrDragonStatusUnk1(), 1);
        if (distance == 2) {
            EXPECT_EQ(quake, 0);
            EXPECT_EQ(flewIn, 0);
            EXPECT_LE(prepared, 12);
        } else {
            EXPECT_GT(flewIn, 0);
            EXPECT_EQ(prepared - quake, 46);  // 45 frames of sleep, then the flag's own frame
        }
        SetEkrDragonExit(s.left);
        Scene::Frame();
        EXPECT_TRUE(Bg3Shows(0x6402));
        EXPECT_NE(s.left->state & ANIM_STATE_HIDDEN, 0);
        int ended = 0;
        for (int f = 1; f <= 40 && !ended; f++) {
            Scene::Frame();
            if (CheckEfrDragonStatusAttrEnd(s.left)) ended = f;
        }
        EXPECT_GE(ended, 18);  // nine frames of fade, nine of the map's return
        EXPECT_EQ(gBG3TilemapBuffer[0], 0x6000);
        EXPECT_EQ(gBG3TilemapBuffer[0x3FF], 0x6000);
        EXPECT_EQ(gBanimValid[0], 0);
        EXPECT_EQ(GetEkrDragonStatusUnk1(), 0);
    }
}

// A killed undead dragon (skip-transfer): no collapse, BG3 cleared at once, its side stays.
TEST(EkrDracoZombie, SkipTransferClearsBg3AtOnce) {
    Scene s(2);
    gEkrDragonStatusLeft.type = EKR_DRAGON_DRACO_ZOMBIE;
    NewEkrDragonDracoZombie(s.left);
    for (int f = 0; f < 20 && !CheckEfrDragonStatusAttrPrepared(s.left); f++) Scene::Frame();
    ASSERT_TRUE(CheckEfrDragonStatusAttrPrepared(s.left));
    SetEkrDragonSkipTransfer(s.left);
    SetEkrDragonExit(s.left);
    Scene::Frame();
    EXPECT_FALSE(Bg3Shows(0x6402));
    Scene::Frame();
    EXPECT_EQ(gBG3TilemapBuffer[0], 0x6000);
    EXPECT_EQ(gBanimValid[0], 1);
    for (int f = 0; f < 20; f++) Scene::Frame();
    EXPECT_TRUE(CheckEfrDragonStatusAttrEnd(s.left));
}

// The transforming dragon on the right: ready after its change, back to no mode after the
// change back; one that ends at 0 HP takes no spell any more and skips the change back.
TEST(EkrSefra, TransformsFightsAndChangesBack) {
    for (int hp : {12, 0}) {
        SCOPED_TRACE(hp);
        Scene s(0);
        for (u16& e : gEfxHpLut) e = 0xFFFF;
        gEfxHpLut[0] = 20;
        gEfxHpLut[1] = 20;
        gEfxHpLut[3] = (u16)hp;  // the right side's HP after the hit
        gEkrSpellAnimIndex[1] = 5;
        gEkrDragonStatusRight.type = EKR_DRAGON_TRANSFORM;
        NewEkrDragonTransformation(s.right);
        EXPECT_EQ(gEkrDragonStatusRight.anim, s.right);
        int prepared = 0;
        u16 changing[2] = {};
        for (int f = 1; f <= 200 && !prepared; f++) {
            Scene::Frame();
            if (f == 70)
                for (int k = 0; k < 2; k++) changing[k] = gPaletteBuffer[(16 + 9 + k) * 16 + 1];
            if (CheckEfrDragonStatusAttrPrepared(s.right)) prepared = f;
        }
        // The change (row 196's script, 37 frames) starts after 60 frames, in row 196's colour
        // set (the right side's banks 9 and 10); then the dragon's own row (195) stands ready in
        // its colours.
        EXPECT_GT(prepared, 60 + 37);
        EXPECT_LT(prepared, 60 + 37 + 5);
        EXPECT_EQ(changing[0], TestCartSefraColour(1, 0));
        EXPECT_EQ(changing[1], TestCartSefraColour(1, 1));
        EXPECT_EQ(gBanimIdx[1], kTestCartSefraFirstRow);
        EXPECT_EQ(gPaletteBuffer[(16 + 9) * 16 + 1], TestCartSefraColour(0, gBanimFactionPal[1] & 3));
        EXPECT_EQ(GetBanimDragonStatusType(), 3);
        SetEkrDragonExit(s.right);
        // A dragon left standing changes back (row 197's 37 frames) before its end pose (row
        // 198); a fallen one takes the end pose at once.
        int ended = 0;
        for (int f = 1; f <= 60 && !ended; f++) {
            Scene::Frame();
            if (CheckEfrDragonStatusAttrEnd(s.right)) ended = f;
        }
        EXPECT_GT(ended, 0);
        if (hp != 0) EXPECT_GT(ended, 37);
        else EXPECT_LT(ended, 5);
        EXPECT_EQ(gBanimIdx[1], 198);
        EXPECT_EQ(gEkrDragonStatusRight.type, 0);
        EXPECT_EQ(GetBanimDragonStatusType(), 0);
        EXPECT_EQ(gEkrSpellAnimIndex[1], hp == 0 ? -1 : 5);
    }
}

}  // namespace
