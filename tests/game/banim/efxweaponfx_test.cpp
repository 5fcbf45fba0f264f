// The ballista, the sword's ranged strike, the breaths and the rings: their hit and end frames
// at each distance, which of them darken the scene, and the rings' handshake without any hit
// effect.
#include "tests/game/banim/efxmember_fixture.h"
#include "game/banim/efxweaponfx.h"
#include "game/banim/ekrhit.h"

namespace {

using EfxWeaponFxTest = EfxMemberTest;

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

TEST_F(EfxWeaponFxTest, TheRingsBlessWithTheHandshakeOnlyAtFrame125) {
    void (*const kRings[])(Anim*) = {StartSpellAnimRingOfMight, StartSpellAnimRingOfIre, StartSpellAnimRingOfGrace,
                                     StartSpellAnimRingOfLitany};
    for (auto start : kRings) {
        SetUp();
        TargetRound(right, 0);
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

}  // namespace
