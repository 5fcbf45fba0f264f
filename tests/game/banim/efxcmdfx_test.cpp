// The effects the animation command bytes start, on the scene's four anims: the frame on
// which each effect the script waits for sets the finished flag, the legendary-weapon check
// once per side, the sub-effect guard, the glow's length by animation, the dust cloud's colours,
// the freeze colours and the legendary weapon's stretch.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "game/banim/efxcmdfx.h"
#include "game/banim/efxmagic.h"
#include "game/bmap/battle.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_efxcmd.h"

namespace {

// SetUp gives both sides the plain sword, so a test that wants the legendary show must set weapon
// 62 itself.
constexpr u16 kLegendary = 62, kPlainSword = 1;

// The tests never run a game loop: they start an effect on one of the four anims, step frames by
// hand and read the globals the effects share. Left is side 0 with gAnims[0] and [1], right is
// side 1 with gAnims[2] and [3].
class EfxCmdFxTest : public testing::Test {
protected:
    // The battle unit pointers point into this array, so a test can change a side's weapon in
    // place, even after an effect has read it.
    BattleUnit units[2] = {};
    // Tests also call this inside their case loops to get a fresh scene, so it has to reset the
    // state itself and can't count on a new fixture object.
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        for (int i = 0; i < 4; i++) {
            Anim* a = AnimCreate(AnimScr_BanimEmpty, 100);
            // Bit 9 holds the side and bit 8 marks the second anim of a pair: the four values are
            // 0, 0x100, 0x200 and 0x300.
            a->state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
            a->xPosition = (s16)(i < 2 ? 88 : 152);
            a->yPosition = 88;
            a->roundCount = 1;
            gAnims[i] = a;
        }
        // Every round entry is first filled with 0xFFFF, so that only the first two carry round
        // data, whatever an earlier test left behind.
        for (u16& e : gAnimRoundData) e = 0xFFFF;
        gAnimRoundData[0] = 0;
        gAnimRoundData[1] = 6;
        gEkrHpBarCount = 0;
        gEfxSpellAnimExists = gEfxBgSemaphore = 0;
        gEfxSoundSeExist = 0;
        gEkrDistanceType = 0;
        // Cleared per side, so that a legendary weapon check made before this SetUp doesn't count
        // against the new scene.
        gEfxSpecalEffectExist[0] = gEfxSpecalEffectExist[1] = 0;
        gEfxSideExtraAnim[0] = gEfxSideExtraAnim[1] = nullptr;
        gBanimIdx[0] = gBanimIdx[1] = 0;
        gBanimTerrain[0] = gBanimTerrain[1] = 1;
        for (int s = 0; s < 2; s++) {
            units[s] = BattleUnit{};
            units[s].weaponBefore = kPlainSword;
        }
        gpEkrBattleUnitLeft = &units[0];
        gpEkrBattleUnitRight = &units[1];
    }
    void TearDown() override {
        Proc_Init();
        AnimClearAll();
    }
    // One frame is a single pass over trees 0, 3 and 4, in that order. A task in another tree
    // would not advance in these tests.
    static void Frame() {
        Proc_Run(gProcTreeRootArray[0]);
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
    }
    // A side counts as finished only when both of its anims carry the flag; one of the two is not
    // enough.
    static bool Finished(int side) {
        return (gAnims[2 * side]->state3 & BANIM_FLAG_EFFECT_FINISHED) &&
               (gAnims[2 * side + 1]->state3 & BANIM_FLAG_EFFECT_FINISHED);
    }
    // The frame on which the side's finished flag comes (0: at once), at most 200.
    static int FinishFrame(int side) {
        // The flag is tested before a frame is run, so 0 means that the start call set it itself,
        // and 20 means that it was there after twenty calls of Frame. A flag that doesn't come
        // gives -1.
        for (int f = 0; f <= 200; f++) {
            if (Finished(side)) return f;
            Frame();
        }
        return -1;
    }
    // Frames until the sub-effect count is back at 0, at most 200.
    static int SemaphoreFrames() {
        int n = 0;
        // The frame that lowers the count to 0 is included in the result. The limit keeps a stuck
        // effect from hanging the test: it shows up as 200.
        while (gEfxBgSemaphore && n < 200) {
            Frame();
            n++;
        }
        return n;
    }
};

TEST_F(EfxCmdFxTest, EffectsTheScriptWaitsForFinishOnTheirFrame) {
    struct Case {
        const char* name;
        std::function<void(Anim*)> start;
        u16 weapon;
        int frame;
    };
    const Case kCases[] = {
        {"flash of the legendary weapon's wielder", NewEfxKingPika, kPlainSword, 45},
        {"white flash", NewEfxFlashFX, kPlainSword, 6},
        {"freeze sprite", NewEfxChillAnime, kPlainSword, 20},
        {"legendary weapon", NewEfxSpecalEffect, kLegendary, 70},
        {"special effect, plain weapon", NewEfxSpecalEffect, kPlainSword, 0},
    };
    for (const Case& c : kCases)
        for (int side = 0; side < 2; side++) {
            SetUp();
            units[side].weaponBefore = c.weapon;
            c.start(gAnims[2 * side]);
            EXPECT_EQ(FinishFrame(side), c.frame) << c.name << ", side " << side;
            EXPECT_FALSE(gAnims[2 * (1 - side)]->state3 & BANIM_FLAG_EFFECT_FINISHED) << c.name << ": not the other side";
            // The flag may come before the effect has tidied up, so 80 more frames pass before the
            // count, the side's slot and the hidden state are checked.
            for (int f = 0; f < 80; f++) Frame();
            EXPECT_EQ(gEfxBgSemaphore, 0) << c.name;
            EXPECT_EQ(gEfxSideExtraAnim[side], nullptr) << c.name;
            EXPECT_FALSE(gAnims[2 * side]->state & ANIM_STATE_HIDDEN) << c.name << ": the unit is shown again";
        }
}

TEST_F(EfxCmdFxTest, TheLegendaryWeaponShowsOncePerSideAndScene) {
    units[0].weaponBefore = units[1].weaponBefore = kLegendary;
    NewEfxSpecalEffect(gAnims[0]);
    // The sound count tells a real show from a check that merely finishes, as both end with the
    // flag set.
    EXPECT_EQ(gEfxSoundSeExist, 1) << "sound 240 with the first show";
    EXPECT_FALSE(Finished(0));
    for (int f = 0; f < 80; f++) Frame();
    EXPECT_TRUE(Finished(0));

    // Again on the same side: finished at once, no sound, nothing started.
    const int freeProcs = CountFreeProcs();
    // The first show left the flag on both anims; without clearing it, Finished would be true
    // whatever the second call did.
    gAnims[0]->state3 = gAnims[1]->state3 = 0;
    gEfxSoundSeExist = 0;
    NewEfxSpecalEffect(gAnims[0]);
    EXPECT_TRUE(Finished(0));
    EXPECT_EQ(gEfxSoundSeExist, 0);
    EXPECT_EQ(CountFreeProcs(), freeProcs) << "no task started";

    // The other side still has its own show.
    NewEfxSpecalEffect(gAnims[2]);
    EXPECT_EQ(gEfxSoundSeExist, 1);
    EXPECT_FALSE(Finished(1));
    EXPECT_EQ(FinishFrame(1), 70);

    // A plain weapon's first check uses up the side's check too.
    SetUp();
    NewEfxSpecalEffect(gAnims[0]);
    EXPECT_TRUE(Finished(0));
    // The weapon becomes legendary only after the side's check was made. The call still finishes
    // at once and without sound, so it is the check that is used up, not the show.
    units[0].weaponBefore = kLegendary;
    gAnims[0]->state3 = gAnims[1]->state3 = 0;
    NewEfxSpecalEffect(gAnims[0]);
    EXPECT_TRUE(Finished(0));
    EXPECT_EQ(gEfxSoundSeExist, 0);
}

TEST_F(EfxCmdFxTest, SubEffectsStartOnlyWhileNoOtherRuns) {
    struct Case {
        const char* name;
        std::function<void(Anim*)> start;
        int frames;  // until the count is back at 0
    };
    const Case kCases[] = {
        // The first part, 26 frames, the second, 8 frames, the end.
        {"sword swing (44)", NewEfxHurtmutEff00, 37},
        {"cast glow (46)", [](Anim* a) { NewEfxMagfcast(a, 0); }, 42},
        {"cast glow (47)", [](Anim* a) { NewEfxMagfcast(a, 1); }, 92},
        {"dust cloud (48)", [](Anim* a) { NewEfxSunakemuri(a, 0); }, 9},
        {"dust cloud (49)", [](Anim* a) { NewEfxSunakemuri(a, 1); }, 9},
        {"dust cloud (50)", [](Anim* a) { NewEfxSunakemuri(a, 2); }, 9},
        {"ground dust (78)", NewEfxLokmsuna, 15},
    };
    for (const Case& c : kCases) {
        SetUp();
        // A count of 1 with no task behind it stands in for another running effect. A start that
        // ignored the guard would raise it to 2 or take a task from the pool.
        gEfxBgSemaphore = 1;
        const int freeProcs = CountFreeProcs();
        c.start(gAnims[0]);
        EXPECT_EQ(gEfxBgSemaphore, 1) << c.name;
        EXPECT_EQ(CountFreeProcs(), freeProcs) << c.name << ": nothing started while another runs";

        gEfxBgSemaphore = 0;
        c.start(gAnims[0]);
        EXPECT_EQ(gEfxBgSemaphore, 1) << c.name;
        c.start(gAnims[0]);
        EXPECT_EQ(gEfxBgSemaphore, 1) << c.name << ": a second one waits for the first";
        // The refused second start must not lengthen the first either. The glows show how the
        // numbers arise: 41 + 1 = 42 for variant 0 and 91 + 1 = 92 for variant 1.
        EXPECT_EQ(SemaphoreFrames(), c.frames) << c.name;
    }
    // The ranged sword swing lasts longer.
    SetUp();
    gEkrDistanceType = 1;
    NewEfxHurtmutEff00(gAnims[2]);
    // Same build as the 37 frames at close range, which are 1 + 26 + 1 + 8 + 1; here the parts
    // last 58 and 21 frames, 82 in all.
    EXPECT_EQ(SemaphoreFrames(), 1 + 58 + 1 + 21 + 1);
}

TEST_F(EfxCmdFxTest, TheCastGlowLastsByTheAnimation) {
    struct Case {
        int banimId, variant, kind, frames;
    };
    // Variant and animation together choose the kind. Animations 106, 107 and 148 get the short
    // glows, 17 frames for variant 0, while their neighbour 105 gets the 41 of the others; with
    // variant 1, animation 106 has 3 frames and animation 1 has 91.
    for (const Case& c : {Case{106, 0, 0, 17}, Case{107, 0, 0, 17}, Case{148, 0, 0, 17}, Case{105, 0, 2, 41},
                          Case{0, 0, 2, 41}, Case{106, 1, 1, 3}, Case{1, 1, 3, 91}}) {
        SetUp();
        // The glow is started on gAnims[2], the right side, so the animation goes into entry 1.
        gBanimIdx[1] = (s16)c.banimId;
        EXPECT_EQ(EfxMagfcastKind(c.variant, c.banimId), c.kind) << c.banimId;
        EXPECT_EQ(EfxMagfcastFrames(c.kind), c.frames);
        NewEfxMagfcast(gAnims[2], c.variant);
        // The picture shows its frames; the frame after, the layer is cleared.
        EXPECT_EQ(SemaphoreFrames(), c.frames + 1) << c.banimId << " variant " << c.variant;
    }
}

TEST_F(EfxCmdFxTest, TheDustCloudIsColouredByTheTerrain) {
    struct Case {
        int terrain, inPosition, palette;
    };
    // Palette 0 means that no colours are loaded, and it is also the answer for -1 and for 65,
    // just past a listed terrain. Terrain 20 is the one here tried with both values of inPosition:
    // 1 gives palette 1, 0 gives palette 2.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{19, 0, 1}, Case{64, 0, 1}, Case{16, 0, 2}, Case{60, 0, 2},
                          Case{6, 0, 3}, Case{62, 0, 3}, Case{20, 1, 1}, Case{20, 0, 2}, Case{44, 0, 0}, Case{65, 0, 0},
                          Case{-1, 0, 0}})
        EXPECT_EQ(EfxSunakemuriPalette(c.terrain, c.inPosition), c.palette) << c.terrain << " " << c.inPosition;
}

TEST_F(EfxCmdFxTest, TheDustCloudLoadsTheGroundsColoursIntoTheEffectBank) {
    // Sprite bank 2 (the effects' colours): earth, grass, stone, or left as it was.
    struct Case {
        int terrain;
        u16 colour1;
    };
    for (const Case& c : {Case{1, 0x2D6B}, Case{16, 0x1EE8}, Case{6, 0x5EF7}, Case{0, 0x1234}}) {
        SetUp();
        // Sprite palettes follow the 16 background banks, so sprite bank 2 is bank 18 of the
        // buffer. The filler 0x1234 shows whether the bank was written: terrain 0 has to leave it
        // there.
        for (int i = 0; i < 16; i++) gPaletteBuffer[16 * 18 + i] = 0x1234;
        gBanimTerrain[1] = (s16)c.terrain;
        NewEfxSunakemuri(gAnims[2], 1);
        EXPECT_EQ(gPaletteBuffer[16 * 18 + 1], c.colour1) << "terrain " << c.terrain;
        EXPECT_EQ(SemaphoreFrames(), 9);
    }
}

TEST_F(EfxCmdFxTest, TheCapeFollowsTheAnimationsPair) {
    struct Case {
        int banimId, pair;
    };
    // Pair 1 is the answer for animations without a cape of their own, such as 0 and 188. The
    // numbers don't form one range: 108 and 110 share pair 2, but 109 between them falls back to
    // pair 1.
    for (const Case& c : {Case{0, 1}, Case{108, 2}, Case{110, 2}, Case{109, 1}, Case{116, 3}, Case{117, 3}, Case{148, 4},
                          Case{156, 5}, Case{157, 5}, Case{185, 6}, Case{186, 6}, Case{187, 7}, Case{188, 1}})
        EXPECT_EQ(EfxMantBatabataPair(c.banimId), c.pair) << c.banimId;
}

TEST_F(EfxCmdFxTest, FreezeColoursTakeTheirBlueFromTheRed) {
    struct Case {
        int r, g, b;
        int r2, b2;
    };
    // Red loses 12 and the new blue is the old red less 8, each held at 0: red 31 gives 19 and 23,
    // red 10 gives 0 and 2, red 5 gives 0 and 0. The old blue has no effect, as red 10 with blue
    // 31 shows.
    for (const Case& c : {Case{31, 10, 0, 19, 23}, Case{20, 7, 31, 8, 12}, Case{10, 31, 31, 0, 2}, Case{5, 0, 31, 0, 0},
                          Case{0, 0, 0, 0, 0}}) {
        // Colours are packed in five bits each, with red lowest, then green, then blue.
        u16 out = EfxChillColour((u16)(c.r | c.g << 5 | c.b << 10));
        EXPECT_EQ(out & 31, c.r2) << c.r;
        EXPECT_EQ((out >> 5) & 31, c.g) << "green kept";
        EXPECT_EQ((out >> 10) & 31, c.b2) << c.r;
    }
}

TEST_F(EfxCmdFxTest, TheLegendaryWeaponStretchesAwayFromLine60) {
    EXPECT_EQ(gEfxSRankScrRamp[0], -256);
    EXPECT_EQ(gEfxSRankScrRamp[30], -125);
    EXPECT_EQ(gEfxSRankScrRamp[59], 0);
    EXPECT_EQ(gEfxSRankScrRamp[60], 0);
    EXPECT_EQ(gEfxSRankScrRamp[90], 130);
    EXPECT_EQ(gEfxSRankScrRamp[119], 256);

    units[0].weaponBefore = kLegendary;
    // Filling both lists with 99, a value the stretch isn't expected to give, shows whether a line
    // has been written.
    for (int i = 0; i < 160; i++) gpBg1ScrollOffsetList1[i] = gpBg1ScrollOffsetList2[i] = 99;
    NewEfxSpecalEffect(gAnims[0]);
    for (int f = 0; f < 20; f++) Frame();
    EXPECT_EQ(gpBg1ScrollOffsetList1[0], 99) << "no stretch before frame 21";
    EXPECT_EQ(gpBg1ScrollOffsetList2[0], 99);
    // The stretch grows over 40 frames into the list not shown; near its full scale every
    // line is held at its limit.
    for (int f = 0; f < 40; f++) Frame();
    struct Line {
        int line, offset;
    };
    // There are two scroll lists, one shown while the other is filled. The flip tells which is
    // shown, so the newest values are in the other one.
    const s16* hidden = gEkrBg1ScrollFlip == 0 ? gpBg1ScrollOffsetList2 : gpBg1ScrollOffsetList1;
    for (const Line& l : {Line{0, -136}, Line{30, -106}, Line{59, 0}, Line{60, 0}, Line{100, 36}, Line{119, 17},
                          Line{120, 0}, Line{159, 0}})
        EXPECT_EQ(hidden[l.line], l.offset) << "line " << l.line;
}

// The sprites shown in place of the unit: the freeze and the cape take the side's slot and
// hide the unit while they run, follow it, and give it back.
TEST_F(EfxCmdFxTest, TheFreezeAndTheCapeStandInForTheUnit) {
    struct Case {
        const char* name;
        std::function<void(Anim*)> start;
    };
    for (const Case& c : {Case{"freeze", NewEfxChillAnime}, Case{"cape", NewEfxMantBatabata}})
        for (int side = 0; side < 2; side++) {
            SetUp();
            Anim* unit = gAnims[2 * side];
            c.start(unit);
            Anim* sprite = gEfxSideExtraAnim[side];
            ASSERT_NE(sprite, nullptr) << c.name;
            EXPECT_EQ(sprite->drawLayerPriority, 100);
            // The mask drops bits 10 and 11, the sprite's priority against the backgrounds. What
            // remains is palette 7 with tile 0x200 on the left and palette 9 with tile 0x300 on
            // the right.
            EXPECT_EQ(sprite->oam2Base & 0xF3FF, side ? 0x9300 : 0x7200) << c.name << ": the unit's palette and sheet";
            EXPECT_TRUE(unit->state & ANIM_STATE_HIDDEN);
            EXPECT_TRUE(gAnims[2 * side + 1]->state & ANIM_STATE_HIDDEN) << "both of the unit's anims";
            // The unit is moved after the start, so a sprite that copied its position only once
            // would fail the next check.
            unit->xPosition = (s16)(unit->xPosition + 5);
            Frame();
            EXPECT_EQ(sprite->xPosition, unit->xPosition) << c.name << " follows the unit";
            // The name is a char pointer; wrapping it in a string compares the text and not the
            // addresses.
            if (std::string(c.name) == "cape") {
                // The cape stays through the hit: until the round's hit is delivered and over.
                gEkrHpBarCount = 1;
                for (int f = 0; f < 30; f++) Frame();
                EXPECT_EQ(gEfxSideExtraAnim[side], sprite);
                unit->state3 |= BANIM_FLAG_ROUND_RUNNING | BANIM_FLAG_HIT_DONE;
                Frame();
                Frame();
                EXPECT_EQ(gEfxSideExtraAnim[side], sprite) << "the hit is still running";
                gEkrHpBarCount = 0;
                Frame();
            } else {
                // One frame has already run above, so this loop brings the total to 19, the last
                // frame on which the sprite must still be there.
                for (int f = 2; f < 20; f++) Frame();
                EXPECT_EQ(gEfxSideExtraAnim[side], sprite);
                EXPECT_FALSE(Finished(side));
                Frame();
                EXPECT_TRUE(Finished(side)) << "frame 20";
            }
            EXPECT_EQ(gEfxSideExtraAnim[side], nullptr) << c.name;
            // The pointer is still readable after the deletion, and a state of 0 marks the anim as
            // free.
            EXPECT_EQ(sprite->state, 0) << c.name << ": deleted";
            EXPECT_FALSE(unit->state & ANIM_STATE_HIDDEN) << c.name;
        }
}

TEST_F(EfxCmdFxTest, TheSpinningShieldChangesScriptOnItsFramesAndAfterTheHit) {
    // The right unit's type-1 shield: its first script, after 69 frames the second, once the
    // round's hit is delivered and over the third, 20 frames later gone.
    NewEfxYushaSpinShield(gAnims[2], 1);
    Proc* proc = Proc_Find(ProcScr_efxYushaSpinShieldOBJ);
    ASSERT_NE(proc, nullptr);
    Anim* sprite = static_cast<Anim*>(Efx(proc)->child);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->oam2Base & 0xF3FF, 0x9300) << "the unit's palette and sheet";
    // The scripts are told apart by their address alone; the lambda reads it anew at each call,
    // since the sprite changes scripts while it lives.
    auto script = [&] { return reinterpret_cast<uintptr_t>(sprite->pScrStart); };
    EXPECT_EQ(script(), 0x085ED0C8u);
    for (int f = 1; f < 69; f++) Frame();
    EXPECT_EQ(script(), 0x085ED0C8u);
    Frame();
    EXPECT_EQ(script(), 0x085ED1CCu) << "frame 69";
    gEkrHpBarCount = 1;
    for (int f = 0; f < 10; f++) Frame();
    // Both flags are set while the count is still 1, so the second script has to stay until the
    // count falls too.
    gAnims[2]->state3 |= BANIM_FLAG_ROUND_RUNNING | BANIM_FLAG_HIT_DONE;
    for (int f = 0; f < 10; f++) Frame();
    EXPECT_EQ(script(), 0x085ED1CCu) << "the hit still runs";
    gEkrHpBarCount = 0;
    Frame();
    Frame();
    EXPECT_EQ(script(), 0x085ED1F4u);
    // Counted from the first of the two frames above, this is 1 + 18 = 19 frames, so the sprite
    // must still live; the next one makes 20.
    for (int f = 0; f < 18; f++) Frame();
    EXPECT_NE(sprite->state, 0);
    Frame();
    EXPECT_EQ(sprite->state, 0) << "deleted 20 frames after the third script";
}

TEST_F(EfxCmdFxTest, WithEveryAnimInUseTheEffectsStillFinish) {
    // AnimCreate returns null once no anim is free, which ends the loop; from then on no effect
    // can get a sprite.
    while (AnimCreate(AnimScr_BanimEmpty, 1)) {
    }
    NewEfxChillAnime(gAnims[0]);
    EXPECT_EQ(gEfxSideExtraAnim[0], nullptr);
    EXPECT_FALSE(gAnims[0]->state & ANIM_STATE_HIDDEN) << "without its stand-in the unit stays shown";
    EXPECT_EQ(FinishFrame(0), 20);
    NewEfxMantBatabata(gAnims[2]);
    NewEfxSunakemuri(gAnims[2], 0);
    NewEfxYushaSpinShield(gAnims[2], 0);
    // The cape and the shield wait for the round's hit, so it is marked as delivered to let them
    // end within the 100 frames.
    gAnims[2]->state3 |= BANIM_FLAG_ROUND_RUNNING | BANIM_FLAG_HIT_DONE;
    for (int f = 0; f < 100; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0);
    EXPECT_FALSE(gAnims[2]->state & ANIM_STATE_HIDDEN);
}

TEST_F(EfxCmdFxTest, TheFreezeBackgroundRecoloursItsPalettes) {
    NewEfxChillEffect(gAnims[2]);
    Frame();  // the background and its palette cycle start
    Frame();
    // Bank 1 of the background palettes, colour 1: red less 12, the green, blue from red less 8.
    const u16 colour = gPaletteBuffer[16 + 1];
    EXPECT_EQ(colour & 31, kTestCartChillBgRed - 12);
    EXPECT_EQ((colour >> 5) & 31, 12);
    EXPECT_EQ((colour >> 10) & 31, kTestCartChillBgRed - 8);
    bool drawn = false;
    for (int i = 0; i < 32 * 32; i++) drawn |= gBG1TilemapBuffer[i] != 0;
    EXPECT_TRUE(drawn) << "the ice pattern on BG1";
    // The palette steps through its six colourings three times (33 frames); the background's
    // three maps last as long; the effect is over on frame 36.
    Frame();
    EXPECT_EQ((gPaletteBuffer[16 + 1] >> 5) & 31, 13) << "the next palette";
    // Three frames have run by now; this loop adds 33, which makes 36.
    for (int f = 3; f < 36; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0);
    drawn = false;
    for (int i = 0; i < 32 * 32; i++) drawn |= gBG1TilemapBuffer[i] != 0;
    EXPECT_FALSE(drawn) << "BG1 cleared";
}

TEST_F(EfxCmdFxTest, AtRangeTheCastGlowSitsOverItsUnit) {
    for (int side = 0; side < 2; side++)
        for (int distance : {0, 1}) {
            SetUp();
            gEkrDistanceType = (s16)distance;
            NewEfxMagfcast(gAnims[2 * side], 0);
            Frame();
            // The background is 256 pixels wide and wraps, so 232 is the same as -24: the glow
            // moves 24 pixels to the right over the right unit, and with 24 as far to the left
            // over the left one.
            EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, distance == 0 ? 0 : side ? 232 : 24) << side << " " << distance;
        }
}

}  // namespace
