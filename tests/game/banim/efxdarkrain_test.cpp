// The dark rain: the target's looping sprite restarts its script every 40 frames from its
// first step and is ended by the main task; the caster's sprite changes its script in steps.
#include "tests/game/banim/efxtome_fixture.h"
#include "game/banim/efxdarkrain.h"
#include "port/hlv_map.h"

namespace {

class EfxDarkRainTest : public EfxTomeTest {};

TEST_F(EfxDarkRainTest, TheTargetsSpriteLoopsUntilTheMainTaskEndsIt) {
    Proc* proc = StartSubSpell_efxMistyrainOBJ2(right);
    Anim* sprite = static_cast<Anim*>(Efx(proc)->child);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->yPosition, 88 - 4);
    std::vector<int> restarts;
    for (int f = 1; f <= 100; f++) {
        Frame();
        if (sprite->pScrStart == HlvPtr<const u32>(0x0862DC58) && Efx(proc)->timer == 0) restarts.push_back(f);
    }
    EXPECT_EQ(sprite->drawLayerPriority, 20);
    // Step a, 14 frames asleep, then at once the fifth script, again every 40 frames.
    ASSERT_FALSE(restarts.empty());
    EXPECT_EQ(restarts[0], 16);
    EXPECT_EQ(restarts.size(), 3u);
    if (restarts.size() == 3) EXPECT_EQ(restarts[1], 56);
    Proc_End(proc);
    EXPECT_EQ(gEfxBgSemaphore, 0);
    EXPECT_EQ(EffectAnims(), 0) << "its end deletes the sprite";
}

TEST_F(EfxDarkRainTest, TheMainTaskEndsTheLoopingSpriteOnItsFrame) {
    for (int distance : {0, 2}) {
        SetUp();
        gEkrDistanceType = (s16)distance;
        StartSpellAnimFlux(left);
        const int d = distance ? 24 : 0;
        int born = 0, gone = 0;
        for (int f = 1; f <= 200; f++) {
            Frame();
            int n = CountProcs(ProcScr_efxMistyrainOBJ2);
            if (n && !born) born = f;
            if (born && !n && !gone) gone = f;
        }
        EXPECT_EQ(born, d + 75);
        EXPECT_EQ(gone, d + 114);
        EXPECT_EQ(gEfxBgSemaphore, 0);
    }
}

}  // namespace
