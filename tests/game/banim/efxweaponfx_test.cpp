// The ballista, the sword's ranged strike, the breaths and the rings: their hit and end frames
// at each distance, which of them darken the scene, and the rings' handshake without any hit
// effect.
#include <algorithm>
#include <vector>
#include "tests/game/banim/efxmember_fixture.h"
#include "game/banim/efxweaponfx.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrhit.h"
#include "tools/testcart/cart_spellfx.h"

namespace {

using EfxWeaponFxTest = EfxMemberTest;

// Runs each table row as a scene of its own, cast by the left unit: SetUp and TearDown are called
// inside the loop as well as by the test framework around it, so both have to bear being called
// again. The table pins how distance shifts the frames: the sword strike goes from hit 1 and
// finish 55 to 25 and 79, 24 later for both, while the ballista, the fire breath and the dark
// breath keep their frames at both distances listed.
TEST_F(EfxWeaponFxTest, EachMemberHitsAndEndsOnItsFrames) {
    struct {
        const char* name;
        void (*start)(Anim*);
        int distance, hit, finish;
        bool darkened;
    } const kCases[] = {
        {"ballista", StartSpellAnimBallista, 1, 45, 64, false},
        {"ballista far", StartSpellAnimBallista, 2, 45, 64, false},
        {"sword strike", StartSpellAnimOathBrand, 0, 1, 55, true},
        {"sword strike far", StartSpellAnimOathBrand, 2, 25, 79, true},
        {"fire breath", StartSpellAnimFireBreath, 0, 15, 130, false},
        {"fire breath ranged", StartSpellAnimFireBreath, 1, 15, 130, false},
        {"ice breath ranged", StartSpellAnimIceBreath, 1, 4, 60, true},
        {"dark breath", StartSpellAnimDarkBreath, 0, 4, 48, false},
        {"dark breath far", StartSpellAnimDarkBreath, 2, 4, 48, false},
    };
    for (const auto& c : kCases) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        TargetRound(left, 0);
        EfxMemberRun run = Play(c.start, left);
        EXPECT_EQ(run.darkened, c.darkened) << c.name;
        EXPECT_EQ(run.hit, c.hit) << c.name;
        EXPECT_EQ(run.finish, c.finish) << c.name;
        EXPECT_EQ(run.secondBit, 0) << c.name << ": a weapon hit leaves the second bit to the script";
        ExpectAllOver(c.name);
        TearDown();
    }
}

// The caster is the right unit here. The first bit comes at frame 125, and the second only
// together with the finish at 165, 40 frames later.
TEST_F(EfxWeaponFxTest, TheRingsBlessWithTheHandshakeOnlyAtFrame125) {
    void (*const kRings[])(Anim*) = {StartSpellAnimRingOfMight, StartSpellAnimRingOfIre, StartSpellAnimRingOfGrace,
                                     StartSpellAnimRingOfLitany};
    for (auto start : kRings) {
        SetUp();
        TargetRound(right, 0);
        // Read after SetUp and before the cast, so that the comparison after the run shows a bar
        // the ring itself added, whatever the count was at the start.
        int before = gEkrHpBarCount;
        EfxMemberRun run = Play(start, right);
        EXPECT_FALSE(run.darkened);
        EXPECT_EQ(run.hit, 125);
        EXPECT_EQ(run.secondBit, 165);
        EXPECT_EQ(run.finish, 165);
        EXPECT_EQ(gEkrHpBarCount, before) << "no HP bar, no dodge";
        ExpectAllOver("ring");
        TearDown();
    }
}

// Plays the bolt once toward each side, stepping by hand instead of through Play, because the
// sprite has to be examined while it is alive. The two units are the 2 live sprites at frame 41,
// the bolt makes 3 from frame 42 to 52, and frame 53 is back to 2.
TEST_F(EfxWeaponFxTest, TheBallistasBoltShowsTheUnitsTilesBelowTheTarget) {
    // {target on the left, its attribute-2 base}: palette 9 and tile 0x300 on the left, 7 and
    // 0x200 on the right, the effect's priority kept.
    for (auto [targetLeft, base] : {std::pair{true, 0x9B00}, {false, 0x7A00}}) {
        SetUp();
        gEkrDistanceType = 1;
        Anim* caster = targetLeft ? right : left;
        Anim* target = targetLeft ? left : right;
        TargetRound(caster, 0);
        StartSpellAnimBallista(caster);
        Frames(41);
        EXPECT_EQ(LiveAnims(), 2);
        Frame();
        Proc* obj = Proc_Find(ProcScr_efxShooterOBJ);
        ASSERT_NE(obj, nullptr);
        Anim* bolt = static_cast<Anim*>(Efx(obj)->child);
        ASSERT_NE(bolt, nullptr);
        // 0x9B00 is 0x9000 + 0x800 + 0x300: palette 9 in the top four bits, priority 2 in bits
        // 10-11, tile 0x300 in the low ten. 0x7A00 splits the same way into palette 7, priority 2
        // and tile 0x200.
        EXPECT_EQ(bolt->oam2Base, base);
        EXPECT_EQ(bolt->yPosition, target->yPosition + 16);
        Frames(10);
        EXPECT_EQ(LiveAnims(), 3) << "shown for 10 frames";
        Frame();
        EXPECT_EQ(LiveAnims(), 2);
        Frames(60);
        ExpectAllOver("ballista");
        TearDown();
    }
}

// Checks one cast at three moments: the frames before the hit at 15, the palette at frame 18, and
// the cleared state long after the finish.
TEST_F(EfxWeaponFxTest, TheFireBreathBrightensItsPaletteAndItsFlameFollowsTheTarget) {
    gEkrDistanceType = 1;
    TargetRound(left, 0);
    StartSpellAnimFireBreath(left);
    u16 own[16], bright[16];
    for (int k = 0; k < 16; k++) own[k] = TestCartSpellFxColour(kTestCartSpellFxFireBreathBase, k);
    // The expected bright palette is worked out on a copy by the routine EfxPalWhiteInOut, since
    // own is still needed unchanged for the level 0 check.
    memcpy(bright, own, sizeof own);
    EfxPalWhiteInOut(bright, 0, 1, 8);
    Frame();
    Proc* flame = Proc_Find(ProcScr_efxFirebreathOBJ);
    ASSERT_NE(flame, nullptr);
    Anim* sprite = static_cast<Anim*>(Efx(flame)->child);
    ASSERT_NE(sprite, nullptr);
    // Until the hit the spell's quake shakes the target; the flame keeps 72 pixels in front.
    std::vector<int> gaps, moves;
    // Frame 1 has already run above, so f is the number of the frame just played. The loop covers
    // 2 to 14, which gives the 13 gaps expected below and stops one short of the hit.
    for (int f = 2; f < 15; f++) {
        Frame();
        gaps.push_back(right->xPosition - sprite->xPosition);
        moves.push_back(right->xPosition);
        if (f == 2) {
            EXPECT_EQ(memcmp(BgBank1(), own, 32), 0) << "the palette's first entry: level 0";
            // 0x1105 is palette 1 and tile 0x105 with both flip bits (0x400 and 0x800) clear, so
            // an unmirrored map.
            EXPECT_EQ(gBG1TilemapBuffer[0], 0x1105) << "the one map, drawn as it is for the target on the right";
        }
    }
    EXPECT_EQ(gaps, std::vector<int>(13, 72));
    // A constant gap proves that the flame follows only if the target's own x changed meanwhile;
    // with a still target a fixed sprite would pass too.
    EXPECT_NE(*std::min_element(moves.begin(), moves.end()), *std::max_element(moves.begin(), moves.end()))
        << "the target did move";
    Frames(18 - 14);   // frame 18: the ninth entry, level 8
    EXPECT_EQ(memcmp(BgBank1(), bright, 32), 0);
    Frames(300);
    ExpectAllOver("fire breath");
    EXPECT_EQ(gBG1TilemapBuffer[0], 0);
}

// With the caster on the right, the offset is subtracted to put the sprite on its left, toward the
// other unit: 20 pixels at distance type 0, 44 at both 1 and 2. The position is read after the
// first frame.
TEST_F(EfxWeaponFxTest, TheDarkBreathStandsOffTheCasterByDistance) {
    for (auto [distance, offset] : {std::pair{0, 20}, {1, 44}, {2, 44}}) {
        SetUp();
        gEkrDistanceType = (s16)distance;
        TargetRound(right, 0);
        StartSpellAnimDarkBreath(right);
        Frame();
        Proc* obj = Proc_Find(ProcScr_efxDarkbreathOBJ);
        ASSERT_NE(obj, nullptr);
        Anim* sprite = static_cast<Anim*>(Efx(obj)->child);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->xPosition, right->xPosition - offset) << distance;
        EXPECT_EQ(sprite->yPosition, right->yPosition - 4);
        Frames(200);
        ExpectAllOver("dark breath");
        TearDown();
    }
}

}  // namespace
