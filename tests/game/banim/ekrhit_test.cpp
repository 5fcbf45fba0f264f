// The battle scene's hit effects on two bare anims: the gauge running down one HP every 2
// frames, the hold before a follow-up attack, the dodge, the no-damage reaction and when it is
// skipped, the unit and gauge flashes, and which effects a hit starts.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "game/banim/ekrhit.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_ekrhit.h"

namespace {

class EkrHitTest : public testing::Test {
protected:
    Anim anims[4] = {};
    BattleUnit units[2] = {};
    u16 ownColours[2][16] = {};

    void SetUp() override {
        Proc_Init();
        InitOam(0);
        for (int i = 0; i < 4; i++) {
            anims[i] = Anim{};
            anims[i].state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
            anims[i].roundCount = 1;
            anims[i].xPosition = (s16)(i < 2 ? 92 : 148);
            gAnims[i] = &anims[i];
        }
        for (u16& e : gAnimRoundData) e = 0xFFFF;
        gAnimRoundData[0] = 0;   // the left side attacks
        gAnimRoundData[1] = 6;   // the right side stands
        for (u16& e : gEfxHpLut) e = 0xFFFF;
        gEfxHpLutOff[0] = gEfxHpLutOff[1] = 0;
        gEkrHpBarCount = 0;
        gEfxSpellAnimExists = gEfxBgSemaphore = 0;
        gEkrHitNow[0] = gEkrHitNow[1] = 0;
        gEkrDistanceType = 0;
        gEkrBgPosition = 0;
        gEkrXPosReal[0] = 92;
        gEkrXPosReal[1] = 148;
        gBanimFactionPal[0] = 1;
        gBanimFactionPal[1] = 0;
        gBanimValid[0] = gBanimValid[1] = 1;
        gBanimLinkArenaFlag = 0;
        gEkrPids[0] = gEkrPids[1] = 0;
        for (int s = 0; s < 2; s++) {
            for (int i = 0; i < 16; i++) ownColours[s][i] = (u16)(0x1000 * s + i);
            gpEfxUnitPaletteBackup[s] = ownColours[s];
            memcpy(&gPaletteBuffer[(16 + (s ? 9 : 7)) * 16], ownColours[s], 32);
            units[s] = BattleUnit{};
            units[s].weaponBefore = 0x01;
        }
        gpEkrBattleUnitLeft = &units[0];
        gpEkrBattleUnitRight = &units[1];
    }
    void TearDown() override { Proc_Init(); }
    // The right side's HP list: entry 0, then entry 1.
    void RightHp(int before, int after) {
        gEfxHpLut[1] = (u16)before;
        gEfxHpLut[3] = (u16)after;
        gEkrGaugeHp[1] = (s16)before;
    }
    static void Frame() {
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
    }
    // Frames until the HP effects are over (the count back at 0), at most `limit`.
    static int FramesUntilIdle(int limit = 400) {
        int n = 0;
        while (gEkrHpBarCount && n < limit) {
            Frame();
            n++;
        }
        return n;
    }
    const u16* Bank(int bank) { return &gPaletteBuffer[bank * 16]; }
};

TEST_F(EkrHitTest, TheGaugeRunsDownOneHpEveryTwoFramesForAtLeastThirtyOne) {
    struct Case {
        int before, after, lastMove, offsetMoves;
    };
    // A 1-HP hit moves on frame 2 and finishes on frame 31; 40 HP move over 80 frames and
    // finish on the 81st; a heal the other way.
    for (const Case& c : {Case{10, 9, 2, 31}, Case{45, 5, 80, 81}, Case{7, 10, 6, 31}}) {
        SetUp();
        RightHp(c.before, c.after);
        NewEfxHpBar(gAnims[2]);
        EXPECT_EQ(gEkrHpBarCount, 1);
        EXPECT_EQ(CheckEkrHitDone(), 0);
        EXPECT_EQ(CheckEkrHitNow(1), 1);
        std::vector<int> shown;
        int lastMove = 0, offsetMoves = 0;
        for (int f = 1; f <= 120 && !offsetMoves; f++) {
            int before = gEkrGaugeHp[1];
            Frame();
            if (gEkrGaugeHp[1] != before) {
                EXPECT_EQ(std::abs(gEkrGaugeHp[1] - before), 1) << "one HP a step";
                EXPECT_EQ(f % 2, 0) << "on every second frame";
                lastMove = f;
            }
            if (gEfxHpLutOff[1] == 1) offsetMoves = f;
        }
        EXPECT_EQ(gEkrGaugeHp[1], c.after);
        EXPECT_EQ(lastMove, c.lastMove) << c.before << " -> " << c.after;
        EXPECT_EQ(offsetMoves, c.offsetMoves) << c.before << " -> " << c.after;
        EXPECT_EQ(CheckEkrHitNow(1), 0);
        EXPECT_LE(FramesUntilIdle(), 2) << "no follow-up attack: the scripts go on at once";
        EXPECT_EQ(CheckEkrHitDone(), 1);
        EXPECT_EQ(gEfxHpLutOff[0], 0);
    }
}

TEST_F(EkrHitTest, AFollowUpAttackHoldsTheScriptsSixteenFramesOrTwentyAtLongRange) {
    auto hold = [&](int nextAttack, int distance) {
        SetUp();
        gEkrDistanceType = distance;
        gAnimRoundData[2] = (u16)nextAttack;   // the left side's next round
        RightHp(10, 9);
        NewEfxHpBar(gAnims[2]);
        return 31 + FramesUntilIdle();
    };
    const int none = hold(0xFFFF, 0);
    EXPECT_EQ(hold(0, 0), none + 15);
    EXPECT_EQ(hold(9, 1), none + 15);
    EXPECT_EQ(hold(0, 2), none + 19);
    EXPECT_EQ(hold(6, 0), none) << "standing is no attack";
    // The end waits for a running background or spell.
    SetUp();
    RightHp(10, 9);
    NewEfxHpBar(gAnims[2]);
    gEfxBgSemaphore = 1;
    for (int i = 0; i < 60; i++) Frame();
    EXPECT_EQ(gEkrHpBarCount, 1);
    gEfxBgSemaphore = 0;
    EXPECT_LE(FramesUntilIdle(), 3);
}

TEST_F(EkrHitTest, ARequestWhileOneRunsIsDroppedAndTheListMovesOnce) {
    RightHp(10, 8);
    NewEfxHpBar(gAnims[2]);
    NewEfxHpBar(gAnims[2]);
    NewEfxAvoid(gAnims[2]);
    EXPECT_EQ(gEkrHpBarCount, 1);
    FramesUntilIdle();
    EXPECT_EQ(gEfxHpLutOff[1], 1);
    EXPECT_EQ(gEkrGaugeHp[1], 8);
}

TEST_F(EkrHitTest, TheDodgeLastsThirtyFramesAndLeavesTheList) {
    NewEfxAvoid(gAnims[2]);
    EXPECT_EQ(gEkrHpBarCount, 1);
    int frames = FramesUntilIdle();
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_EQ(gEfxHpLutOff[1], 0);
}

// The texts over the unit: MISS (tiles 256 on, palette 5 on the right, 6 on the left) or the
// no-damage text, 40 pixels above it, following its x, for 51 frames.
TEST_F(EkrHitTest, TheMissAndNoDamageTextsFollowTheUnitForFiftyOneFrames) {
    struct Case {
        int side, kind;
        u16 attr2;   // the test cartridge's MISS at tile 0, its no-damage text at tile 8
    };
    for (const Case c : {Case{1, 1, 0x5100}, Case{0, 1, 0x6100}, Case{1, 0, 0x5108}}) {
        SCOPED_TRACE(c.side * 2 + c.kind);
        SetUp();
        Anim* a = gAnims[2 * c.side];
        a->yPosition = 88;
        NewEfxDamageMojiEffect(a, c.kind);
        int shown = 0, last = 0;
        for (int n = 1; n <= 60; n++) {
            InitOam(0);
            if (n == 20) a->xPosition = (s16)(a->xPosition + 5);
            Frame();
            const bool drawn = gOamHiPutIt != gOam && gOam[2] == c.attr2;
            if (!drawn) continue;
            shown++;
            last = n;
            EXPECT_EQ(gOam[1] & 0x1FF, (a->xPosition - 16) & 0x1FF) << n;
            EXPECT_EQ(gOam[0] & 0xFF, (88 - 40 - 8) & 0xFF) << n;
        }
        EXPECT_EQ(shown, 50);
        EXPECT_EQ(last, 51);
    }
    // The picture in sprite VRAM: MISS's first letter has pixels.
    const u8* tiles = HlvPtr<const u8>(0x06012000);
    int lit = 0;
    for (int i = 0; i < 8 * 32; i++) lit += tiles[i] != 0;
    EXPECT_GT(lit, 0);
}

TEST_F(EkrHitTest, NoDamageMovesTheListOnItsEighthFrameUnlessSkipped) {
    RightHp(10, 10);
    NewEfxNoDamage(gAnims[2], gAnims[3], 0);
    EXPECT_EQ(gEkrHpBarCount, 1);
    std::vector<int> x;
    int moved = 0;
    for (int f = 1; f <= 20; f++) {
        Frame();
        x.push_back(gAnims[2]->xPosition);
        if (!moved && gEfxHpLutOff[1]) moved = f;
    }
    EXPECT_EQ(moved, 8);
    EXPECT_EQ(gEfxHpLutOff[0], 0);
    // The recoil pushes the right unit left and back home.
    EXPECT_EQ(std::vector<int>(x.begin(), x.begin() + 7), (std::vector<int>{148, 147, 146, 145, 146, 147, 148}));
    EXPECT_EQ(x.back(), 148);
    EXPECT_EQ(gAnims[3]->xPosition, 148);
    FramesUntilIdle();
    // Both sides move with `both`.
    SetUp();
    NewEfxNoDamage(gAnims[2], gAnims[3], 1);
    FramesUntilIdle();
    EXPECT_EQ(gEfxHpLutOff[0], 1);
    EXPECT_EQ(gEfxHpLutOff[1], 1);
    // Skipped: the round's flag 0x400, or item 0xB5 on the other side.
    SetUp();
    gAnimRoundData[1] = 0x0406;
    NewEfxNoDamage(gAnims[2], gAnims[3], 0);
    EXPECT_EQ(gEkrHpBarCount, 0);
    SetUp();
    units[0].weaponBefore = 0xB5;
    NewEfxNoDamage(gAnims[2], gAnims[3], 0);
    EXPECT_EQ(gEkrHpBarCount, 0);
}

TEST_F(EkrHitTest, TheUnitFlashesWhiteThenItsOwnColoursAndTheGaugeGreenThenItsFaction) {
    RightHp(20, 15);
    NewEfxFlashUnit(gAnims[2], 0, 8, 0);
    NewEfxFlashHPBar(gAnims[2], 0, 5);
    const u16* unit = Bank(16 + 9);
    const u16* gauge = Bank(16 + 12);
    const u16* white = HlvPtr<const u16>(kTestCartPalBanimUnitFlashing);
    const u16* green = HlvPtr<const u16>(kTestCartPalEfxHpBarGreen);
    const u16* faction = HlvPtr<const u16>(kRomEkrHpBarPalettes + 32 * 0);
    std::vector<int> unitWhite, gaugeGreen;
    for (int f = 1; f <= 10; f++) {
        Proc_Run(gProcTreeRootArray[4]);
        unitWhite.push_back(memcmp(unit, white, 32) == 0);
        gaugeGreen.push_back(memcmp(gauge, green, 32) == 0);
    }
    EXPECT_EQ(unitWhite, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(memcmp(unit, ownColours[1], 32), 0);
    EXPECT_EQ(std::count(gaugeGreen.begin(), gaugeGreen.end(), 1), 5);
    EXPECT_EQ(memcmp(gauge, faction, 32), 0);
    EXPECT_EQ(memcmp(Bank(16 + 7), ownColours[0], 32), 0) << "the other side untouched";
    // Above 80 HP the gauge flashes and ends purple.
    SetUp();
    gEkrGaugeHp[1] = 90;
    NewEfxFlashHPBar(gAnims[2], 0, 5);
    for (int f = 1; f <= 10; f++) Proc_Run(gProcTreeRootArray[4]);
    EXPECT_EQ(memcmp(gauge, HlvPtr<const u16>(kTestCartPalEfxHpBarPurple), 32), 0);
}

TEST_F(EkrHitTest, AHitStartsTheEffectsOnTheSideItStrikes) {
    struct Case {
        int miss, flags, hpBefore, hpAfter;
        int count;          // HP effects running
        int barSide;        // the side whose gauge moves, or -1
    };
    const Case cases[] = {
        {2, 0, 10, 9, 0, -1},         // another miss value: nothing
        {1, 0, 10, 9, 1, -1},         // the dodge
        {0, 0, 10, 10, 1, -1},        // no HP change: the no-damage reaction only
        {0, 0, 10, 9, 1, 1},          // the struck right side's bar
        {0, 0x8000, 10, 9, 1, 0},     // the side swap: the left side's bar
    };
    for (const Case& c : cases) {
        SetUp();
        gAnimRoundData[0] = (u16)(c.flags | 0);
        RightHp(c.hpBefore, c.hpAfter);
        gEfxHpLut[0] = 10;
        gEfxHpLut[2] = 9;
        gEkrGaugeHp[0] = 10;
        StartBattleAnimHitEffectsDefault(gAnims[2], c.miss);
        EXPECT_EQ(gEkrHpBarCount, c.count) << c.miss << " " << c.flags;
        EXPECT_EQ(CheckEkrHitNow(0), c.barSide == 0 ? 1 : 0);
        EXPECT_EQ(CheckEkrHitNow(1), c.barSide == 1 ? 1 : 0);
        FramesUntilIdle();
        if (c.barSide >= 0) EXPECT_EQ(gEkrGaugeHp[c.barSide], 9);
    }
}

}  // namespace

namespace {

// The drain: the struck side's gauge first (at least 85 frames), then eleven frames on the
// caster's rising one HP every 4 frames with a sound each; the stages in the drain flag.
TEST_F(EkrHitTest, ADrainLowersTheTargetThenRaisesTheCaster) {
    RightHp(10, 6);
    gEfxHpLut[0] = 12;   // the caster (left) before and after
    gEfxHpLut[2] = 16;
    gEkrGaugeHp[0] = 12;
    StartBattleAnimResireHitEffects(gAnims[2], 0);
    EXPECT_EQ(gEkrHpBarCount, 1);
    EXPECT_EQ(gEfxHpBarResireFlag, 0) << "the drained side's bar runs";
    EXPECT_EQ(CheckEkrHitNow(1), 1);
    int targetDone = 0, casterStart = 0, casterDone = 0;
    std::vector<int> casterSteps;
    for (int f = 1; f <= 300 && !casterDone; f++) {
        int before = gEkrGaugeHp[0];
        Frame();
        if (!targetDone && gEfxHpLutOff[1] == 1) targetDone = f;
        if (!casterStart && CheckEkrHitNow(0) == 2) casterStart = f;
        if (gEkrGaugeHp[0] != before) casterSteps.push_back(f);
        if (gEfxHpLutOff[0] == 1) casterDone = f;
    }
    EXPECT_EQ(gEkrGaugeHp[1], 6);
    EXPECT_EQ(targetDone, 85) << "the drained side's bar lasts at least 85 frames";
    EXPECT_EQ(gEfxHpBarResireFlag, 1) << "then the caster's may run";
    EXPECT_EQ(casterStart, targetDone + 11);
    ASSERT_EQ(casterSteps.size(), 4u) << "four HP back";
    EXPECT_EQ(casterSteps[1] - casterSteps[0], 4) << "one HP every 4 frames";
    EXPECT_EQ(gEkrGaugeHp[0], 16);
    EXPECT_GT(casterDone, casterSteps.back());
    EXPECT_EQ(CheckEkrHitNow(0), 0);
    FramesUntilIdle();
    EXPECT_EQ(CheckEkrHitDone(), 1);
}

TEST_F(EkrHitTest, ADrainWithoutDamageMovesBothListsAndAMissDodges) {
    RightHp(10, 10);
    gEfxHpLut[0] = 12;
    gEfxHpLut[2] = 12;
    StartBattleAnimResireHitEffects(gAnims[2], 0);
    EXPECT_EQ(gEfxHpBarResireFlag, 2) << "no damage: the drain's background is told so";
    FramesUntilIdle();
    EXPECT_EQ(gEfxHpLutOff[1], 1);
    EXPECT_EQ(gEfxHpLutOff[0], 1) << "both sides' lists move";
    SetUp();
    RightHp(10, 6);
    StartBattleAnimResireHitEffects(gAnims[2], 1);
    EXPECT_EQ(gEkrHpBarCount, 1) << "the dodge";
    EXPECT_EQ(CheckEkrHitNow(1), 0);
    FramesUntilIdle();
    EXPECT_EQ(gEfxHpLutOff[1], 0) << "a dodge leaves the list";
}

// A status staff's hit: the reaction on a hit (17 frames, the list untouched), the dodge on a
// miss, nothing for another value.
TEST_F(EkrHitTest, AStatusHitShowsTheReactionOrTheDodge) {
    struct Case {
        int miss, count;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 0}}) {
        SetUp();
        StartBattleAnimStatusChgHitEffects(gAnims[3], c.miss);   // the right side's back anim
        EXPECT_EQ(gEkrHpBarCount, c.count) << c.miss;
        if (!c.count) continue;
        int frames = FramesUntilIdle();
        EXPECT_GE(frames, c.miss == 0 ? 17 : 30) << c.miss;
        EXPECT_EQ(gEfxHpLutOff[1], 0);
    }
}

}  // namespace
