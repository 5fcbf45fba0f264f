// The gaze attacks: their hit and finish frames, the burst's targets, the ring's perspective,
// the fade that keeps the spell sprites lit, and the pools at the crimson eye's peak.
#include <gtest/gtest.h>
#include <algorithm>
#include "game/banim/efxgaze.h"
#include "game/banim/efxmagic.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

struct Scene {
    Anim* left = nullptr;
    Anim* right = nullptr;
    Scene(int distance, int roundType) {
        Proc_Init();
        AnimClearAll();
        gEfxBgSemaphore = 0;
        gpProcEfxSpellCast = nullptr;
        gEkrDistanceType = (s16)distance;
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        for (u16& r : gAnimRoundData) r = 0xFFFF;
        left = AnimCreate(AnimScr_BanimEmpty, 100);
        right = AnimCreate(AnimScr_BanimEmpty, 100);
        right->state2 |= 1 << 9;
        left->roundCount = right->roundCount = 1;
        gAnims[0] = left;
        gAnims[2] = right;
        gAnimRoundData[0] = gAnimRoundData[1] = (u16)roundType;
    }
    ~Scene() {
        AnimClearAll();
        Proc_Init();
        SetPrimaryHBlankHandler(nullptr);
        EnablePaletteSync();
        gEkrDistanceType = 0;
        gEfxBgSemaphore = 0;
    }
    static void Frame() {
        Proc_Run(gProcTreeRootArray[0]);
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
    }
};

// The anims in the draw list that `any` is in.
int LiveAnims(const Anim* any) {
    while (any->pPrev) any = any->pPrev;
    int n = 0;
    for (; any; any = any->pNext) n++;
    return n;
}

TEST(EfxGaze, HitAndFinishFrames) {
    struct {
        const char* what;
        void (*start)(Anim*);
        int distance, roundType, hit, finish;
    } const kCases[] = {
        {"crimson eye, close", StartSpellAnimCrimsonEye, 0, 0, 291, 311},
        {"crimson eye, long range", StartSpellAnimCrimsonEye, 2, 0, 315, 335},
        {"crimson eye, a miss", StartSpellAnimCrimsonEye, 0, 4, 291, 311},
        {"demon surge, ranged", StartSpellAnimDemonSurge, 1, 0, 165, 185},
        {"evil eye, close", StartSpellAnimEvilEye, 0, 0, 90, 116},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Scene s(c.distance, c.roundType);
        c.start(s.right);
        int hit = 0, end = 0, freeMin = 64, animsMax = 0;
        for (int f = 1; f <= 500 && !end; f++) {
            Scene::Frame();
            if (!hit && (s.left->state3 & 9) == 9) hit = f;
            if (gpProcEfxSpellCast && Efx(gpProcEfxSpellCast)->flag == 1) end = f;
            freeMin = std::min(freeMin, CountFreeProcs());
            animsMax = std::max(animsMax, LiveAnims(s.left));
        }
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(end, c.finish);
        EXPECT_GE(freeMin, 0);
        EXPECT_LE(animsMax, kAnimPoolSize);
        for (int f = 0; f < 100; f++) Scene::Frame();
        EXPECT_EQ(gEfxBgSemaphore, 0);
        EXPECT_EQ(CountProcs(ProcScr_efxCrimsonEyeOBJFinishPiece), 0);
        // Only the units' own; the demon surge's druid sprite is ended by its own script.
        EXPECT_EQ(LiveAnims(s.left), c.start == StartSpellAnimDemonSurge ? 3 : 2);
    }
}

TEST(EfxGaze, BurstTargets) {
    const int kTargets[8] = {0, 16, 8, 24, 4, 20, 12, 28};
    for (int n = 0; n < 8; n++) {
        EXPECT_EQ(CrimsonEyePieceTarget(n), kTargets[n]) << n;
        EXPECT_EQ(CrimsonEyePieceKind(n), n < 4 ? 0 : 1) << n;
    }
    for (int n = 32; n <= 43; n++) {
        EXPECT_EQ(CrimsonEyePieceTarget(n), CrimsonEyePieceTarget(n - 32)) << n;
        EXPECT_EQ(CrimsonEyePieceKind(n), CrimsonEyePieceKind(n - 32)) << n;
    }
    EXPECT_EQ(gCrimsonEyePieceTargets[3].x, 56);
    EXPECT_EQ(gCrimsonEyePieceTargets[31].y, 25);
}

TEST(EfxGaze, RingPerspective) {
    const CrimsonEyeOrbitPose front = CrimsonEyeOrbitAt(45, 256, 256);
    EXPECT_EQ(front.size, 128);
    EXPECT_EQ(front.priority, 20);
    const CrimsonEyeOrbitPose back = CrimsonEyeOrbitAt(0, 256, 256);
    EXPECT_EQ(back.size, 256);
    EXPECT_EQ(back.priority, 120);
    EXPECT_EQ(back.dy, 30 * 256 >> 10);  // four times flatter than wide
    EXPECT_EQ(CrimsonEyeOrbitAt(10, 256, 1).size, 2);  // a tiny factor shows the eye at size 2
}

// During the fade's hold every bank is black but the kept ones, the spell sprites' bank 18
// among them, although the fade before darkened it.
TEST(EfxGaze, FadeBlackHoldKeepsTheSpellSprites) {
    Scene s(0, 0);
    for (int i = 1; i < 16; i++) {
        gPaletteBuffer[18 * 16 + i] = 0x7FFF;
        gPaletteBuffer[5 * 16 + i] = 0x7FFF;
        gPaletteBuffer[2 * 16 + i] = 0x1234;
    }
    Proc_Start(ProcScr_efxGorgonFadeBlack, PROC_TREE(0));
    const u16* pram = HlvPtr<const u16>(0x05000000);
    for (int f = 0; f < 7; f++) Scene::Frame();
    EXPECT_LT(pram[18 * 16 + 1], 0x7FFF);  // fading
    for (int f = 0; f < 8; f++) Scene::Frame();
    EXPECT_EQ(pram[18 * 16 + 1], 0x7FFF);
    EXPECT_EQ(pram[5 * 16 + 1], 0);
    EXPECT_EQ(pram[2 * 16 + 1], 0x1234);
    for (int f = 0; f < 20; f++) Scene::Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxGorgonFadeBlack), 0);
}

}  // namespace
