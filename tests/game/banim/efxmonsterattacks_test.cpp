// The monster attacks: the stone petrifies only a unit showing no status, and only on a hit,
// and does nothing harmful on a side whose status task has ended; the shadow shot's sprite
// blinks at both ends; the fade to black keeps the spell's banks; the breath follows its
// target at range.
#include "tests/game/banim/efxspell_fixture.h"
#include "game/banim/efxmonsterattacks.h"
#include "game/banim/ekrstatus.h"
#include "port/hlv_map.h"

namespace {

using efxtest::SpellScene;
class EfxMonster : public SpellScene {};

TEST_F(EfxMonster, TheStonePetrifiesAUnitWithoutAStatus) {
    struct {
        bool miss;
        int before, after;
    } const kCases[] = {{false, 0, 11}, {false, 1, 1}, {true, 0, 0}};
    for (const auto& c : kCases) {
        Reset(0, c.miss);
        NewEfxStatusUnit(left);
        NewEfxStatusUnit(right);
        SetUnitEfxDebuff(target, c.before);
        StartSpellAnimStone(caster);
        for (int f = 0; f < 72; f++) Frame();
        EXPECT_EQ(GetUnitEfxDebuff(target), c.after) << (c.miss ? "miss" : "hit") << " on status " << c.before;
        // The grey of a petrified unit redraws the map's units, which this scene has none of.
        EndAllEfxStatusUnits();
        RunSpell();
        RunOut();
        EXPECT_EQ(gEfxBgSemaphore, 0);
    }
}

TEST_F(EfxMonster, TheStoneOnASideWhoseStatusTaskHasEnded) {
    NewEfxStatusUnit(left);
    NewEfxStatusUnit(right);
    EndAllEfxStatusUnits();
    StartSpellAnimStone(caster);
    const Run r = RunSpell();
    EXPECT_EQ(r.hit, 72);
    EXPECT_EQ(GetUnitEfxDebuff(target), 0) << "nothing to set: the accessors do nothing";
    RunOut();
    EXPECT_EQ(gEfxBgSemaphore, 0);
}

TEST(EfxShadowSprite, BlinksOffScreenAtBothEnds) {
    struct {
        int n, y;
    } const kCases[] = {{1, -1}, {2, 224}, {3, -1}, {4, 32}, {6, 224}, {14, 224}, {15, -1}, {16, 32},
                        {100, 32}, {171, 32}, {172, 32}, {174, 224}, {176, 32}, {186, 224}, {187, -1}};
    for (const auto& c : kCases) EXPECT_EQ(EfxShadowSpriteY(c.n), c.y) << c.n;
}

TEST_F(EfxMonster, TheFadeToBlackKeepsTheSpellsBanks) {
    u16* ram = HlvPtr<u16>(HLV_PLTT_BASE);
    StartSubSpell_efxDarkLongMonsFadeBlack();
    for (int k = 0; k <= 12; k++) Frame();
    EXPECT_EQ(ram[6 * 16 + 1], 0) << "the scene black";
    EXPECT_EQ(ram[31 * 16 + 1], 0) << "bank 31 too";
    EXPECT_EQ(ram[2 * 16 + 1], 0x7FFF) << "the spell's background bank kept";
    EXPECT_EQ(ram[27 * 16 + 1], 0x7FFF) << "sprite bank 11 kept";
    for (int k = 13; k <= 32; k++) Frame();
    EXPECT_EQ(ram[6 * 16 + 1], 0x7FFF) << "back after 33 VBlanks";
}

TEST_F(EfxMonster, TheBreathFollowsItsTargetAtRange) {
    for (int distance : {0, 1}) {
        Reset(distance, false);
        StartSubSpell_efxDrzDrakbreathOBJ(target);  // the target on the left
        Proc* p = Proc_Find(ProcScr_efxDrzDrakbreathOBJ);
        const Anim* sprite = static_cast<const Anim*>(Efx(p)->child);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->xPosition, target->xPosition + (distance ? 72 : 16));
        target->xPosition = 60;
        Frame();
        EXPECT_EQ(sprite->xPosition, distance ? 60 + 72 : 80 + 16) << "at range it follows the target";
        for (int f = 0; f < 60; f++) Frame();
        EXPECT_EQ(gEfxBgSemaphore, 0);
        EXPECT_EQ(LiveAnims(), kSceneAnims);
    }
}

}  // namespace
