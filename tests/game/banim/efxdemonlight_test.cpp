// The demon king's spell: the hit and finish frames by distance and on a miss, and where the
// first bolt of the lightning falls.
#include <gtest/gtest.h>
#include <algorithm>
#include "game/banim/efxdemonlight.h"
#include "game/banim/efxmagic.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

// A scene for one case: the constructor empties the task and anim pools and sets up one anim per
// side, and the destructor empties them again. Each loop pass builds its own, so cases don't
// affect each other.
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
        // Bit 9 puts this anim on the right side.
        right->state2 |= 1 << 9;
        left->roundCount = right->roundCount = 1;
        gAnims[0] = left;
        gAnims[2] = right;
        // Both sides get the same round type, so either one can be the caster.
        gAnimRoundData[0] = gAnimRoundData[1] = (u16)roundType;
    }
    ~Scene() {
        AnimClearAll();
        Proc_Init();
        gEkrDistanceType = 0;
        gEfxBgSemaphore = 0;
    }
    static void Frame() {
        Proc_Run(gProcTreeRootArray[0]);  // the row-scroll's window runs at VBlank
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
    }
};

TEST(EfxDemonLight, HitsAndFinishes) {
    struct {
        int distance, roundType, hit, finish;
    } const kCases[] = {
        {0, 0, 307, 457},
        {0, 4, 307, 312},  // a miss finishes five frames after the hit frame
        {1, 0, 323, 473},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << ", round type " << c.roundType);
        Scene s(c.distance, c.roundType);
        StartSpellAnimDemonLight(s.right);
        int hit = 0, end = 0, bolts = 0;
        for (int f = 1; f <= 600 && !end; f++) {
            Scene::Frame();
            // Both bits of the mask 9 have to be set on the target, which is the left anim as the
            // right one casts.
            if (!hit && (s.left->state3 & 9) == 9) hit = f;
            if (gpProcEfxSpellCast && Efx(gpProcEfxSpellCast)->flag == 1) end = f;
            // The highest number of bolts alive at once is kept, since each may be gone before the
            // finish.
            bolts = std::max(bolts, CountProcs(ProcScr_efxMaohFlashThunderOBJ2));
        }
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(end, c.finish);
        if (c.roundType == 4) EXPECT_EQ(bolts, 0);  // a miss has no lightning
        else EXPECT_GT(bolts, 0);
        // The finish flag can come before the last tasks have ended, so they get 200 more frames.
        for (int f = 0; f < 200; f++) Scene::Frame();
        EXPECT_EQ(gEfxBgSemaphore, 0);
        EXPECT_EQ(CountProcs(ProcScr_efxMaohFlashWOUT), 0);
    }
}

TEST(EfxDemonLight, FirstBoltByCasterSideAndDistance) {
    struct {
        bool casterRight;
        // A caster on the left mirrors the fall on the 240 pixel screen, 240 - 56 = 184; at
        // distance 1 it lies 24 further left, 56 - 24 = 32.
        int distance, x;
    } const kCases[] = {{true, 0, 56}, {true, 1, 32}, {false, 0, 184}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.casterRight << " " << c.distance);
        Scene s(c.distance, 0);
        StartSpellAnimDemonLight(c.casterRight ? s.right : s.left);
        // A value no bolt is expected at marks that none was seen; the loop stops at the first
        // real position.
        int x = -1000;
        for (int f = 1; f <= 500 && x == -1000; f++) {
            Scene::Frame();
            // A bolt's task may be found without a sprite, so the position is read only once there
            // is one.
            if (Proc* bolt = Proc_Find(ProcScr_efxMaohFlashThunderOBJ2))
                if (Efx(bolt)->child) x = static_cast<Anim*>(Efx(bolt)->child)->xPosition;
        }
        EXPECT_EQ(x, c.x);
    }
}

}  // namespace
