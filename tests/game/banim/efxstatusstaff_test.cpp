// The status staves: each hits and ends on its own frames by distance, sets the second
// handshake bit at its end, keeps its status value for the target's side only on a hit and
// only when the side holds none; berserk's mask, clone and row scrolls end together.
#include <vector>
#include "tests/game/banim/efxmember_fixture.h"
#include "game/banim/efxstatusstaff.h"
#include "tools/testcart/cart_spellfx.h"

namespace {

using EfxStatusStaffTest = EfxMemberTest;

// Cases share one TEST_F, so the loop calls SetUp and TearDown by hand to keep one staff's state
// out of the next.
TEST_F(EfxStatusStaffTest, EachStaffHitsAndEndsOnItsFramesAndSetsTheSecondBitAtTheEnd) {
    // Distance moves hit and finish alike: type 1 adds 16 frames to type 0 and type 2 adds 24. So
    // sleep's 330 and 370 become 346 and 386, and the hammer's 200 and 300 become 224 and 324. A
    // value of 0 means the staff must leave no status behind.
    struct {
        const char* name;
        void (*start)(Anim*);
        int distance, hit, finish, value;
    } const kCases[] = {
        {"silence", StartSpellAnimSilence, 0, 134, 158, kEfxStatusSilence},
        {"silence far", StartSpellAnimSilence, 2, 158, 182, kEfxStatusSilence},
        {"sleep", StartSpellAnimSleep, 0, 330, 370, kEfxStatusSleep},
        {"sleep ranged", StartSpellAnimSleep, 1, 346, 386, kEfxStatusSleep},
        {"hammer", StartSpellAnimHammerne, 0, 200, 300, 0},
        {"hammer far", StartSpellAnimHammerne, 2, 224, 324, 0},
        {"berserk", StartSpellAnimBerserk, 0, 74, 90, kEfxStatusBerserk},
        {"berserk ranged", StartSpellAnimBerserk, 1, 90, 106, kEfxStatusBerserk},
        {"barrier", StartSpellAnimBarrier, 0, 225, 230, 0},
        {"barrier far", StartSpellAnimBarrier, 2, 249, 254, 0},
    };
    for (const auto& c : kCases) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        TargetRound(left, 0);
        EfxMemberRun run = Play(c.start, left);
        EXPECT_TRUE(run.darkened) << c.name;
        EXPECT_EQ(run.hit, c.hit) << c.name;
        EXPECT_EQ(run.finish, c.finish) << c.name;
        // The second bit is compared with the finish frame, not the hit, so a staff that set it
        // early would fail here.
        EXPECT_EQ(run.secondBit, c.finish) << c.name;
        EXPECT_EQ(left->state3, 0) << c.name << ": the caster gets nothing";
        // The left unit casts, so the right one is the target whose status is read.
        EXPECT_EQ(GetUnitEfxDebuff(right), c.value) << c.name;
        ExpectAllOver(c.name);
        TearDown();
    }
}

// Here the right unit casts and the left is the target, so both sides are covered between this
// test and the one above.
TEST_F(EfxStatusStaffTest, AMissStoresNoStatusAndAHeldStatusStays) {
    struct {
        const char* name;
        void (*start)(Anim*);
        int roundType, held, after;
    } const kCases[] = {
        {"sleep dodged", StartSpellAnimSleep, 4, 0, 0},
        {"silence dodged", StartSpellAnimSilence, 4, 0, 0},
        {"berserk on a sleeper", StartSpellAnimBerserk, 0, kEfxStatusSleep, kEfxStatusSleep},
        {"silence on a berserker", StartSpellAnimSilence, 0, kEfxStatusBerserk, kEfxStatusBerserk},
    };
    for (const auto& c : kCases) {
        SetUp();
        TargetRound(right, c.roundType);
        // The held status must be in place before Play, because the run covers the hit that would
        // otherwise store the new one.
        if (c.held) SetUnitEfxDebuff(left, c.held);
        EfxMemberRun run = Play(c.start, right);
        EXPECT_NE(run.hit, 0) << c.name << ": the handshake comes on a dodge too";
        EXPECT_EQ(GetUnitEfxDebuff(left), c.after) << c.name;
        ExpectAllOver(c.name);
        TearDown();
    }
}

TEST_F(EfxStatusStaffTest, ASleepingTargetPulsesBlueAfterTheHit) {
    TargetRound(left, 0);
    StartSpellAnimSleep(left);
    // The buffer holds 16 background banks before the sprite banks, 16 colours each, so sprite
    // bank 9 starts at entry 25 * 16 = 400.
    const u16* bank = &gPaletteBuffer[(16 + 9) * 16];   // the right unit's sprite bank
    int blueBefore = 0, blueAfter = 0;
    for (int f = 1; f <= 400; f++) {
        Frame();
        // Colours are 15-bit with red in bits 0-4 and blue in bits 10-14. The shift binds tighter
        // than the mask, so blue needs no brackets.
        int red = bank[0] & 31, blue = bank[0] >> 10 & 31;
        // The conditional picks one of the two counters and the ++ applies to it. Frame 330, the
        // hit at distance type 0, already counts as after.
        if (blue > red) (f < 330 ? blueBefore : blueAfter)++;
    }
    EXPECT_EQ(blueBefore, 0) << "no pulse before the hit";
    EXPECT_GT(blueAfter, 0) << "the sleep's pulse from the hit on";
    EXPECT_EQ(GetUnitEfxDebuff(right), kEfxStatusSleep);
}

TEST_F(EfxStatusStaffTest, TheBarriersThreeRingSpritesOverlap) {
    TargetRound(left, 0);
    StartSpellAnimBarrier(left);
    std::vector<int> starts, ends;
    int live = 0;
    for (int f = 1; f <= 260; f++) {
        Frame();
        int now = CountProcs(ProcScr_efxMshieldOBJ2);
        // Starts and ends are read from changes in the live count, one entry a frame, so a start
        // and an end on the same frame would cancel out unseen.
        if (now > live) starts.push_back(f);
        if (now < live) ends.push_back(f);
        live = now;
    }
    EXPECT_EQ(starts, (std::vector<int>{1, 40, 80}));
    // The ends are frames 112, 151 and 191, so all three rings are alive together from frame 80 to
    // 111.
    EXPECT_EQ(ends, (std::vector<int>{1 + 111, 40 + 111, 80 + 111})) << "each sleeps 110 frames, then ends";
    ExpectAllOver("barrier");
}

TEST_F(EfxStatusStaffTest, SleepPlaysItsSnoreThreeTimes) {
    // The sound task alone: sounds after sleeps of 1, 54 and 65 frames, then it is over.
    StartSubSpell_efxSleepSE(right);
    EXPECT_EQ(gEfxBgSemaphore, 1);
    int frames = 0;
    // The limit of 200 keeps a task that never ends from hanging the test; the frame count below
    // then fails.
    while (CountProcs(ProcScr_efxSleepSE) && frames < 200) {
        Frame();
        frames++;
    }
    // The sleeps add up to 120 frames and the task is gone one frame later, on 121.
    EXPECT_EQ(frames, 1 + 54 + 65 + 1);
    EXPECT_EQ(gEfxBgSemaphore, 0);
}

TEST_F(EfxStatusStaffTest, BerserkMasksTheTargetForSeventyFourFramesThenPutsItBack) {
    // The starting priority must differ from the mask's 1, or the check that it is put back would
    // prove nothing.
    right->oam2Base = 0x0800;   // priority 2
    gEkrDistanceType = 0;
    TargetRound(left, 0);
    StartSpellAnimBerserk(left);
    Frame();   // c + 1: the mask, the clone and the scrolls start
    EXPECT_EQ(CountProcs(ProcScr_efxBerserkBG), 1);
    EXPECT_EQ(CountProcs(ProcScr_efxBerserkCLONE), 1);
    EXPECT_EQ(right->oamBase & 0x800, 0x800u) << "the target's sprite is the object window";
    EXPECT_EQ(right->oam2Base & 0x0C00, 0x0400) << "drawn at priority 1";
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0xE000, 0x8000) << "only the object window on";
    // Bits 1-5 are set and bit 0 is clear, so inside the object window everything but BG0 shows.
    EXPECT_EQ(gLCDControlBuffer.winInOut[3], 0x3E);
    int y0 = gLCDControlBuffer.bgoffset[1].y;
    Frame();
    // The cast wraps like the 16-bit register value: from 0 the next offset is 0xFFFF, not -1.
    EXPECT_EQ((u16)(y0 - 1), gLCDControlBuffer.bgoffset[1].y) << "the background rises a line a frame";
    int end = 0;
    // Two frames have already run, so counting goes on from 3 and end is the true frame number.
    for (int f = 3; f <= 120 && !end; f++) {
        Frame();
        if (!(right->oamBase & 0x800)) end = f;
    }
    // Started on frame 1, the mask runs from frame 2 for its 74 frames.
    EXPECT_EQ(end, 75);
    EXPECT_EQ(right->oam2Base & 0x0C00, 0x0800) << "back at priority 2";
    Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxBerserkBG), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxBerserkCLONE), 0) << "the clone ends with the mask";
    for (int f = 0; f < 40; f++) Frame();
    ExpectAllOver("berserk");
}

TEST_F(EfxStatusStaffTest, SleepShowsItsPictureAroundTheCasterFourFramesAMapAndItsSpritesEndThemselves) {
    // {caster, distance, the first map's entry, BG1 x}: drawn mirrored for a caster on the left,
    // moved under the caster at ranged distances.
    struct {
        bool casterLeft;
        int distance;
        u16 entry;
        int bgX;
    } const kCases[] = {{false, 1, 0x1100, 24}, {true, 1, 0x1500, 232}, {true, 0, 0x1500, 0}};
    for (const auto& c : kCases) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        Anim* caster = c.casterLeft ? left : right;
        TargetRound(caster, 0);
        StartSpellAnimSleep(caster);
        // The camera's slide delays the picture: 16 + 130 = 146 frames at distance 1, 130 at
        // distance 0.
        int start = EfxGetCamMovDuration() + 130;
        Frames(start);
        EXPECT_EQ(LiveAnims(), 2 + 1) << "the target's sprite (the caster's script has ended)";
        Frame();   // the picture's first frame
        // The two entries differ only in bit 0x0400, the horizontal flip; both use palette bank 1
        // and tile 0x100.
        EXPECT_EQ(gBG1TilemapBuffer[0], c.entry);
        EXPECT_EQ(gBG1TilemapBuffer[19 * 32 + 29], c.entry) << "the whole 30 x 20 map";
        EXPECT_EQ(gBG1TilemapBuffer[30], 0) << "columns 30 and 31 stay clear";
        // The offset wraps at the map's 256 pixels, so 232 is -24, the mirror of the other side's
        // 24.
        EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, c.bgX);
        for (int k = 1; k < 16; k++) EXPECT_EQ(BgBank1()[k], TestCartSpellFxColour(kTestCartSpellFxSleepBgBase, k));
        Frames(3);
        EXPECT_EQ(gBG1TilemapBuffer[0], c.entry) << "map 0 lasts 4 frames";
        Frame();
        EXPECT_EQ(gBG1TilemapBuffer[0], c.entry + 1);
        // Map 1 began on the picture's fifth frame; 60 more reach frame 65, just past 16 maps of 4
        // frames.
        Frames(4 * 15);
        EXPECT_EQ(gBG1TilemapBuffer[0], c.entry) << "the 16 maps again";
        EXPECT_EQ(LiveAnims(), 2) << "both sprites' scripts have ended";
        Frames(400);
        ExpectAllOver("sleep");
        EXPECT_EQ(gBG1TilemapBuffer[0], 0) << "BG1 cleared at the picture's end";
        TearDown();
    }
}

TEST_F(EfxStatusStaffTest, BerserksPictureIsItsWholeMapMovedToTheSpellTiles) {
    TargetRound(left, 0);
    StartSpellAnimBerserk(left);
    Frame();
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x1102);
    EXPECT_EQ(gBG1TilemapBuffer[31 * 32 + 31], 0x1102) << "all 32 x 32 entries";
    EXPECT_EQ(LiveAnims(), 3) << "the sprite of the phases";
    Frames(200);
    ExpectAllOver("berserk");
}

TEST_F(EfxStatusStaffTest, TheSleepPictureFillsTheScreenInItsOwnColoursAsItFadesIn) {
    PictureSetUp();
    TargetRound(right, 0);
    StartSpellAnimSleep(right);
    for (int f = 1; f <= 134; f++) FrameWithUploads();
    EXPECT_EQ(PicturePixel(0, 0), 0) << "map 0 shows the image's clear tile";
    // Frame 135: map 1 (tile 1, colour 1 in every cell), the blend's first weight at 4 of its
    // 20-frame rise; frame 151: map 5, the weight at 16.
    FrameWithUploads();
    const u16 colour1 = TestCartSpellFxColour(kTestCartSpellFxSleepBgBase, 1);
    for (auto [x, y] : {std::pair{0, 0}, {239, 0}, {120, 80}, {0, 159}, {239, 159}})
        EXPECT_EQ(PicturePixel(x, y), Weighted(colour1, 4)) << x << "," << y;
    for (int f = 136; f <= 151; f++) FrameWithUploads();
    // The picture starts on frame 131, so map 5 begins on 131 + 5 * 4 = 151. At full weight the
    // colour must match exactly, with no blending.
    EXPECT_EQ(PicturePixel(120, 80), TestCartSpellFxColour(kTestCartSpellFxSleepBgBase, 5));
}

}  // namespace
