// The information box's placement, numbers, bars and HP counting, the experience bar and the
// level-up window's labels.
#include "tests/game/mapanim/manim_fixture.h"

#include <cstring>
#include "game/engine/face.h"
#include "game/mapanim/manim_assets.h"
#include "game/mapanim/manim_lib.h"
#include "port/hlv_map.h"

namespace manimtest {
namespace {

// Checks the map battle's overlays from plain helpers up to running procs. The first tests hand
// numbers or small cell arrays to the placement, number and bar helpers. The later ones use the
// ManimTest fixture, fill gManimSt and gBattleActor by hand, then read back tilemaps, VRAM or proc
// fields. Setup order matters there: unit fields are set before Copies, and actor pointers before
// the experience bar or labels start. Several checks count frames, so a changed step size or delay
// shifts their expected values.
TEST(ManimInfoBox, PlacementFollowsTheActorsRows) {
    struct Case {
        const char* name;
        int count, s0, s1, y;
    } const kCases[] = {
        {"one actor high up", 1, 32, 0, 56},
        {"one actor at row 111", 1, 111, 0, 135},
        {"one actor at row 112", 1, 112, 0, 72},
        {"far apart (80)", 2, 0, 80, 64},
        {"79 apart: below the lower", 2, 16, 95, 119},
        {"lower at 111", 2, 96, 111, 135},
        {"lower at 112: above the upper", 2, 112, 64, 24},
        {"same row", 2, 48, 48, 72},
    };
    // A box below sits 24 under the lower actor's row (95 gives 119), and a box above sits 40 over
    // the upper one (64 gives 24). The switch comes when the lower row reaches 112. Rows 0 and 80
    // give 64, between the two.
    for (const Case& c : kCases) EXPECT_EQ(ManimInfoBoxPixelRow(c.count, c.s0, c.s1), c.y) << c.name;
}

TEST(ManimInfoBox, NumbersFillTheirBlanksAndShowDashesAbove99) {
    struct Case {
        int value, digits, fill, dashes;
        u16 cells[3];
    } const kCases[] = {
        {7, 3, 0, 0, {0, 0, 0x107}},
        {42, 3, 0, 0, {0, 0x104, 0x102}},
        {100, 3, 0, 0, {0x101, 0x100, 0x100}},
        {100, 3, 0, 1, {0x10A, 0x10B, 0x10B}},
        {5, 2, 0x22F, 0, {0, 0x22F, 0x105}},
    };
    for (const Case& c : kCases) {
        u16 row[4] = {};
        // The pointer names the ones cell and digits are written leftwards, so 42 puts digit tile
        // 2 in row[3] and 4 in row[2]. With two digits row[1] must stay untouched, which is why
        // the fill 0x22F appears only in row[2].
        PutManimWindowNumber(&row[3], c.value, 0x100, c.digits, c.fill, c.dashes);
        EXPECT_EQ(row[1], c.cells[0]) << c.value;
        EXPECT_EQ(row[2], c.cells[1]) << c.value;
        EXPECT_EQ(row[3], c.cells[2]) << c.value;
    }
}

TEST(ManimInfoBox, BarsAreFullOnlyAtTheMaximum) {
    EXPECT_EQ(ManimBarLength(gManimHpBarTilesBaseInfo), 44);
    EXPECT_EQ(ManimBarLength(gManimExpBarTilesBaseInfo), 99);
    struct Case {
        int length, maximum, value, filled;
    } const kCases[] = {
        {44, 20, 20, 44}, {44, 20, 19, 41}, {44, 60, 1, 1}, {44, 200, 1, 1}, {44, 20, 0, 0},
        {44, 0, 0, 44},   // 0 of 0: equal, full
        {44, 0, 5, 44},   // a maximum of 0 with a value: full, no division
        {99, 99, 98, 98}, {99, 100, 98, 96}, {99, 99, 50, 50},
    };
    // Any value above 0 shows at least one step: 1 of 200 would truncate to 0 but gives 1. 98 of
    // 100 over 99 steps must give 96, although 99 * 98 / 100 truncates to 97, so one exact
    // division cannot replace the helper's rounding.
    for (const Case& c : kCases)
        EXPECT_EQ(ManimBarFilled(c.length, c.maximum, c.value), c.filled) << c.value << "/" << c.maximum;
    // Neighbouring cells share a step: 44 filled gives every cell its last tile.
    u16 cells[7];
    PutManimWindowBar(cells, 20, 20, 0, gManimHpBarTilesBaseInfo);
    const u16 full[7] = {0x5000 + 48, 0x5000 + 57, 0x5000 + 57, 0x5000 + 57, 0x5000 + 57, 0x5000 + 57, 0x5000 + 63};
    for (int k = 0; k < 7; k++) EXPECT_EQ(cells[k], full[k]) << k;
    // The fourth argument picks the palette bits of the map entry, 0x5000 for 0 and 0x6000 for 1.
    // The end cells have tiles of their own, so an empty bar is checked at both ends.
    PutManimWindowBar(cells, 20, 0, 1, gManimHpBarTilesBaseInfo);
    EXPECT_EQ(cells[0], 0x6000 + 43);
    EXPECT_EQ(cells[6], 0x6000 + 58);
}

TEST_F(ManimTest, HpCountsSixteenthsDownAndQuartersUpWithASoundOnEachWholePoint) {
    gPlaySt.config &= ~0x02;
    gManimSt.actorCount = 1;
    ManimActor& a = gManimSt.actor[0];
    a.unit = &gBattleActor.unit;
    a.maxHp = 30;
    a.windowX = 10;
    a.windowY = 2;
    // Down: one point a frame.
    a.hp = 7;
    // The displayed value is kept in sixteenths of a point, while hp is in whole points.
    a.hpDisplayed = 10 * 16;
    // The step returns true for a frame that moves the value, including the one that lands on the
    // target. Only the next call, with nothing left to move, returns false.
    for (int f = 0; f < 3; f++) EXPECT_TRUE(ManimInfoBoxCountStep());
    EXPECT_EQ(a.hpDisplayed, 7 * 16);
    EXPECT_FALSE(ManimInfoBoxCountStep());
    // Up: a quarter a frame, sound 117 on the whole point.
    a.hp = 8;
    // Silences songs left over from earlier steps, so that 117 can only come from the rise below:
    // 112 goes to 116, 120 and 124 without sound, then to 128.
    StopAllSongs();
    for (int f = 0; f < 3; f++) {
        ManimInfoBoxCountStep();
        EXPECT_FALSE(SongPlaying(117)) << f;
    }
    ManimInfoBoxCountStep();
    EXPECT_EQ(a.hpDisplayed, 8 * 16);
    EXPECT_TRUE(SongPlaying(117));
    // Overshooting down lands below the target: back up a quarter, counted as a rise.
    a.hp = 7;
    a.hpDisplayed = 7 * 16 + 8;
    // One call does both moves: 120 - 16 = 104 falls under the target 112, then the rise adds 4
    // and leaves 108.
    ManimInfoBoxCountStep();
    EXPECT_EQ(a.hpDisplayed, 7 * 16 - 4);
    // The value on BG0: the digits end at (x + 3, y + 3).
    a.hpDisplayed = 23 * 16;
    a.hp = 22;
    // The step counts first and draws afterwards, so 23 drops to 22 and both digit cells must show
    // a 2.
    ManimInfoBoxCountStep();
    EXPECT_EQ(gBG0TilemapBuffer[5 * 32 + 13], 0x5020 + 2);
    EXPECT_EQ(gBG0TilemapBuffer[5 * 32 + 12], 0x5020 + 2);
}

TEST_F(ManimTest, TheBoxClearsTheHpFlagWhenCountingIsDone) {
    Unit* a = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    Unit* b = PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword}, 5, 5);
    Copies(a, b, kIronSword);
    gManimSt.actorCount = 2;
    SetupMapBattleAnim(&gBattleActor, &gBattleTarget);
    StartMapAnimInfoWindow(15, 10, nullptr);
    RunFrames(12);
    // The HP is lowered only after the window is up, so the displayed value still holds the old
    // figure and there are three points to count down.
    gManimSt.actor[1].hp = (u8)(gManimSt.actor[1].hp - 3);
    gManimSt.hpChanging = 1;
    // Three points take three frames, and the flag is still set after the last of them. It falls
    // once a later step finds nothing to move, so whoever waits on it sees the finished count.
    RunFrames(3);
    EXPECT_EQ(gManimSt.hpChanging, 1);
    RunFrames(2);
    EXPECT_EQ(gManimSt.hpChanging, 0);
    EXPECT_EQ(gManimSt.actor[0].windowX, 14);
    EXPECT_EQ(gManimSt.actor[1].windowX, 4);
    EndMapAnimInfoWindow();
    RunFrames(1);
    EXPECT_EQ(gBG1TilemapBuffer[10 * 32 + 4], 0) << "its end clears BG1";
}

TEST_F(ManimTest, TheExpBarStopsAtTheEndValueAndStartsTheLevelUp) {
    // A parent that blocks forever keeps the bar's proc attached to something that does not end by
    // itself during the test.
    const ProcCmd kParent[] = {PROC_BLOCK, PROC_END};
    Unit* a = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    a->exp = 95;
    Copies(a, nullptr, kIronSword);
    gManimSt.actorCount = 1;
    gManimSt.actor[0].bu = &gBattleActor;
    gManimSt.actor[0].unit = &gBattleActor.unit;
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    StartMapAnimExpBar(95, 105, 0, parent);
    ManimExpBarProc* bar = reinterpret_cast<ManimExpBarProc*>(Proc_Find(ProcScr_MapAnimExpBar));
    ASSERT_NE(bar, nullptr);
    // Stops in the first frame the level-up proc exists, with 200 frames as the limit against
    // hanging. The bar wraps at 100, so 105 must read as 5.
    for (int f = 0; f < 200 && !Proc_Find(ProcScr_ManimLevelUp); f++) RunFrames(1);
    EXPECT_EQ(bar->shown, 5);
    EXPECT_NE(Proc_Find(ProcScr_ManimLevelUp), nullptr);
}

TEST_F(ManimTest, LevelUpLabelsShowOnlyForGainsAndTheMinusForALoss) {
    Unit* a = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    Copies(a, nullptr, kIronSword);
    gManimSt.actor[0].bu = &gBattleActor;
    gBattleActor.changePow = 0;
    gBattleActor.changeSkl = 2;
    gBattleActor.changeDef = -1;
    // The level counts as a gain of 1 although no change was set for it; the other figures follow
    // the change fields.
    EXPECT_EQ(GetManimLevelUpStatGain(0, 0), 1);
    EXPECT_EQ(GetManimLevelUpStatGain(0, 2), 0);
    EXPECT_EQ(GetManimLevelUpStatGain(0, 9), 0);
    EXPECT_EQ(GetManimLevelUpStatBase(0, 8), a->pClassData->baseCon + a->pCharacterData->baseCon);
    StartManimLevelUpStatGainLabels(512, 3, 1, nullptr);
    u8* vram = HlvPtr<u8>(HLV_VRAM_BASE + 0x10000);
    const u8* digits = HlvPtr<const u8>(kRomImgManimLevelUpStatGainDigits);
    // Skill (figure 3), gain 2: tiles D + 45 and D + 77 with D = 512 + 4.
    StartManimLevelUpStatGainLabelAnim(100, 40, 3, 2);
    EXPECT_EQ(memcmp(vram + (516 + 45) * 32, digits + 2 * 32, 32), 0);
    EXPECT_EQ(memcmp(vram + (516 + 77) * 32, digits + 34 * 32, 32), 0);
    // Defence (figure 6), loss 1: the minus into D + 76 with D = 512 + 10.
    StartManimLevelUpStatGainLabelAnim(100, 40, 6, -1);
    // The minus is a single tile, placed in the lower row just left of the digit, at 76 beside 77.
    EXPECT_EQ(memcmp(vram + (522 + 76) * 32, digits + 32 * 32, 32), 0);
    EndManimLevelUpStatGainLabels();
    EXPECT_FALSE(APProc_Exists()) << "ending the labels ends their sprites";
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

// The lord at 95 experience gains 10: the bar stops at 5, the level-up window scrolls in with
// the face, the class name and the figures, and the gains come one every 21 frames.
TEST_F(ManimTest, TheLevelUpWindowScrollsInAndAddsTheGains) {
    Char(kLord).portraitId = 1;   // the test cartridge's portrait with a tile set
    Unit* lord = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    lord->exp = 95;
    Copies(lord, nullptr, kIronSword);
    gBattleActor.expPrevious = 95;
    gBattleActor.expGain = 10;
    gBattleActor.levelPrevious = 1;
    gBattleActor.changeHP = 1;
    gBattleActor.changeSkl = 2;
    gManimSt.actorCount = 1;
    gManimSt.actor[0].bu = &gBattleActor;
    gManimSt.actor[0].unit = &gBattleActor.unit;
    const ProcCmd kParent[] = {PROC_BLOCK, PROC_END};
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    StartMapAnimExpBar(95, 105, 0, parent);
    ManimLevelUpProc* up = nullptr;
    for (int f = 0; f < 300 && !up; f++) {
        RunFrames(1);
        up = reinterpret_cast<ManimLevelUpProc*>(Proc_Find(ProcScr_ManimLevelUp));
    }
    ASSERT_NE(up, nullptr);
    for (int f = 0; f < 300 && up->yOffset != -48; f++) RunFrames(1);
    ASSERT_EQ(up->yOffset, -48) << "scrolled in";
    // The offset register is unsigned, so -48 is stored as 0xFFD0 and needs the cast before
    // comparing.
    EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[0].y, -48);
    ASSERT_NE(GetFace(0), nullptr);
    EXPECT_EQ(GetFace(0)->yPos, 80);
    EXPECT_NE(gBG1TilemapBuffer[0], 0) << "the frame";
    // Level (figure 0), HP (1) and skill (3) gain; the others do not.
    RunFrames(31);
    EXPECT_EQ(up->nextFigure, 1) << "the level first";
    RunFrames(21);
    EXPECT_EQ(up->nextFigure, 2) << "then HP";
    RunFrames(21);
    EXPECT_EQ(up->nextFigure, 4) << "strength gained nothing: skill next";
    for (int f = 0; f < 400 && Proc_Find(ProcScr_ManimLevelUp); f++) RunFrames(1);
    EXPECT_EQ(Proc_Find(ProcScr_ManimLevelUp), nullptr);
    EXPECT_EQ(GetFace(0), nullptr) << "the window's end clears the portrait";
}

}  // namespace
}  // namespace manimtest
