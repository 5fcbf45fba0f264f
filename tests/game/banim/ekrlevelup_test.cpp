// The level-up window: the gains counted one per 20 frames in the window's order with zero
// gains passed over, the HP gain lengthening the right gauge when it is counted, the window's
// length with no gain, the magic label, the promotion's figures, the scene put back at the end;
// and the fanfare's length.
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/efxlevelup.h"
#include "game/banim/efxmagic.h"
#include "game/banim/ekrlevelup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/banim/scene_anims.h"
#include "tools/testcart/cart_ekr.h"

namespace {

// Runs tree 3 once per frame and counts the runs until the task can no longer be found. The cap of
// 300 ends the loop even if the task stays, and the count then fails the test. The timer reads 16
// after 16 runs, so it moves on from the task's very first run.
TEST(EkrLvupFan, RunsUntilItsHundredAndSixteenthFrame) {
    Proc_Init();
    NewEkrLvlupFan();
    Proc* fan = Proc_Find(ProcScr_ekrLvupFan);
    ASSERT_NE(fan, nullptr);
    int frames = 0;
    while (Proc_Find(ProcScr_ekrLvupFan) && frames < 300) {
        Proc_Run(gProcTreeRootArray[3]);
        frames++;
        if (frames == 16) EXPECT_EQ(Efx(fan)->timer, 16);
    }
    EXPECT_EQ(frames, 117) << "the music comes back on frame 116; the task is gone the frame after";
    Proc_Init();
}

// Both sides start as copies of unit 1 at level 4 with 20 HP and no gains. A test sets gains on
// the right unit, or the promoted figures on the left one, opens the window on one side's anim and
// calls Frame until CheckEkrLvupDone. Results are read from globals that outlive a test, so SetUp
// has to reset them.
class EkrLevelupTest : public testing::Test {
protected:
    Anim anims[4] = {};
    BattleUnit left{}, right{};
    Unit saved{};
    void SetUp() override {
        Proc_Init();
        InitOam(0);
        PutSceneAnims(anims);
        gEfxSpellAnimExists = gEfxBgSemaphore = 0;
        gpProcEfxSpellCast = nullptr;
        gpProcEkrLevelup = nullptr;
        gEkrLvupPreLevel = gEkrLvupPostLevel = 0;   // not left from a window before
        memset(gEkrLvupBaseStatus, 0, sizeof gEkrLvupBaseStatus);
        memset(gEkrLvupPostStatus, 0, sizeof gEkrLvupPostStatus);
        gEkrDistanceType = 0;
        gBaArenaFlag = 0;
        gBmSt.mainLoopEnded = 1;
        // Zeroed so that the BG2 map base found after the window has closed must have been written
        // during the test.
        memset(&gLCDControlBuffer, 0, sizeof gLCDControlBuffer);
        Unit* unit = GetUnit(1);
        // The whole unit is kept because the lines below overwrite an entry of the shared unit
        // table; TearDown puts it back for the tests that follow.
        saved = *unit;
        unit->pCharacterData = GetCharacterData(1);
        unit->pClassData = GetClassData(1);
        unit->level = 4;
        unit->maxHP = 20;
        unit->pow = 6;
        unit->skl = 7;
        unit->spd = 8;
        unit->lck = 5;
        unit->def = 4;
        unit->res = 1;
        // With no weapon ranks the unit gets the plain power label; a rank left here would switch
        // it to the magic one.
        memset(unit->ranks, 0, sizeof unit->ranks);
        right = BattleUnit{};
        right.unit = *unit;
        right.unit.index = 1;
        right.levelPrevious = 4;
        // A copy by value, made once the right unit is complete: the promotion test can then
        // change the left unit and keep the right one as the unit before.
        left = right;
        gpEkrBattleUnitLeft = &left;
        gpEkrBattleUnitRight = &right;
        // Equal to the unit's own maximum, so a counted HP gain shows as 21 on the gauge.
        gBanimMaxHP[0] = gBanimMaxHP[1] = 20;
    }
    void TearDown() override {
        *GetUnit(1) = saved;
        Proc_Init();
    }
    // Each of the four trees runs once, so loop counts in the tests are frame counts. Tile uploads
    // are not part of it; a test that looks at tile memory calls FlushTiles itself.
    static void Frame() {
        for (int tree : {0, 3, 4, 5}) Proc_Run(gProcTreeRootArray[tree]);
    }
};

TEST_F(EkrLevelupTest, EachGainIsCountedInTurnAndZeroGainsArePassedOver) {
    right.changeHP = 1;
    right.changeSkl = 2;
    NewEkrLevelup(gAnims[2]);
    // Frames count from 1, so 0 means "not seen yet" and each variable keeps the first frame on
    // which its event was seen.
    int level = 0, hp = 0, skill = 0, done = 0, maxHpAt = 0;
    for (int f = 1; f <= 600 && !done; f++) {
        Frame();
        if (!level && gEkrLvupPreLevel == 5) level = f;
        if (!hp && gEkrLvupBaseStatus[LVUP_HP] == 21) hp = f;
        if (!skill && gEkrLvupBaseStatus[LVUP_SKL] == 9) skill = f;
        if (!maxHpAt && gBanimMaxHP[1] == 21) maxHpAt = f;
        if (CheckEkrLvupDone()) done = f;
    }
    // The checks below are offsets from this frame and would mean nothing if the level had never
    // been raised.
    ASSERT_GT(level, 0);
    EXPECT_EQ(gEkrLvupPostLevel, 5);
    EXPECT_EQ(hp, level + 19) << "the first gain on the main step's 20th frame";
    EXPECT_EQ(maxHpAt, hp) << "the gauge's maximum takes the new HP as it is counted";
    EXPECT_EQ(skill, hp + 20) << "strength's zero gain costs no frame";
    // The 140 is 20 frames to the next count, which finds no gain left, then 1 + 110 + 9. With the
    // level raised on frame 126, as in the test without gains, HP is counted on 145, skill on 165,
    // and the window is done on 305.
    EXPECT_EQ(done, skill + 140) << "20 frames after the last gain, 110 more, 9 to close";
    for (int i = 0; i < LVUP_STAT_COUNT; i++) EXPECT_EQ(gEkrLvupBaseStatus[i], gEkrLvupPostStatus[i]) << i;
    EXPECT_EQ(gEkrLvupPostStatus[LVUP_POW], 6);
    // The scene is put back: map bases, widths, priorities, no HBlank handler, no task left.
    EXPECT_EQ(gLCDControlBuffer.bgcnt[2].cnt >> 8 & 0x1F, 0x7000 >> 11);
    // The top two bits of a background's control word are its size; 0 is the plain 32 by 32 map.
    EXPECT_EQ(gLCDControlBuffer.bgcnt[1].cnt >> 14, 0);
    EXPECT_EQ(BG_GetPriority(0), 0);
    EXPECT_EQ(BG_GetPriority(2), 2);
    // Bits 10 and 11 of the sprite word are its priority against the backgrounds.
    for (const Anim& a : anims) EXPECT_EQ(a.oam2Base >> 10 & 3, 2);
    // Done only means that the window has closed. The tasks are checked after this call and 40
    // more frames, which give them time to end.
    EndEkrLevelUp();
    for (int f = 0; f < 40; f++) Frame();
    EXPECT_EQ(CountProcs(ProcScr_EkrLevelup), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxLevelupHB), 0);
    EXPECT_EQ(CountProcs(ProcScr_ekrLvupApfx), 0);
    EXPECT_EQ(CountProcs(ProcScr_eobjLvup), 0);
    EXPECT_EQ(gEfxBgSemaphore, 0);
    EXPECT_EQ(gEfxSpellAnimExists, 0);
    EXPECT_EQ(gpProcEfxSpellCast, nullptr);
}

// The portrait's tiles (face slot 0) lie over the right side's sprite sheet: once the window
// has closed, both sides' sheets are in their tiles again, so the units do not show the
// portrait's pieces for the rest of the scene.
TEST_F(EkrLevelupTest, TheUnitsSheetsAreBackInTheirTilesAfterTheWindow) {
    static u8 sheets[2][kBanimImageBufSize];
    for (int side = 0; side < 2; side++) {
        gAnims[2 * side]->pImgSheet = HlvPtr<const void>(kTestCartEkrBanimSheet);
        gAnims[2 * side]->pImgSheetBuf = sheets[side];
        // The low ten bits are the first tile: 0x300 on the right, which is 0x06010000 + 32 *
        // 0x300 = 0x06016000, the address compared in the loop below. The left side's 0x200 gives
        // 0x06014000.
        gAnims[2 * side]->oam2Base = (u16)(side ? 0x9B00 : 0x7A00);
        RegisterAISSheetGraphics(gAnims[2 * side]);
    }
    // The sheets have to be in tile memory before the window opens, or the loop would see a
    // difference that the portrait did not make.
    FlushTiles();
    right.unit.pCharacterData = GetCharacterData(0x20);   // one with a portrait
    SetupFaceGfxData(nullptr);                             // the program's face slots
    NewEkrLevelup(gAnims[2]);
    bool covered = false;
    for (int f = 1; f <= 600 && !CheckEkrLvupDone(); f++) {
        Frame();
        FlushTiles();
        // Any difference in the first 0x800 bytes, 64 tiles, counts as covered, and the flag stays
        // set once the sheet is back.
        covered = covered || memcmp(HlvPtr<const void>(0x06016000), sheets[1], 0x800) != 0;
    }
    ASSERT_TRUE(CheckEkrLvupDone());
    EXPECT_TRUE(covered) << "the portrait never lay over the right sheet: the test shows nothing";
    // One more frame and upload after the window is done, so that the sheets' return has reached
    // tile memory before it is compared.
    Frame();
    FlushTiles();
    for (int side = 0; side < 2; side++) {
        const u32 tiles = 0x06010000 + 32u * (gAnims[2 * side]->oam2Base & 0x3FF);
        EXPECT_EQ(memcmp(HlvPtr<const void>(tiles), sheets[side], kBanimImageBufSize), 0) << "side " << side;
    }
    EndEkrLevelUp();
    for (int f = 0; f < 40; f++) Frame();
    for (int side = 0; side < 2; side++) gAnims[2 * side]->pImgSheet = gAnims[2 * side]->pImgSheetBuf = nullptr;
}

TEST_F(EkrLevelupTest, ALevelWithoutGainsShowsTheLevelThenWaitsAndCloses) {
    NewEkrLevelup(gAnims[2]);
    int level = 0, done = 0;
    for (int f = 1; f <= 600 && !done; f++) {
        Frame();
        if (!level && gEkrLvupPreLevel == 5) level = f;
        if (CheckEkrLvupDone()) done = f;
    }
    EXPECT_EQ(level, 126);
    // The first count comes on level + 19 and finds nothing, so the wait starts there: 126 + 139 =
    // frame 265.
    EXPECT_EQ(done, level + 19 + 1 + 110 + 9);
    EXPECT_EQ(gBanimMaxHP[1], 20);
}

TEST_F(EkrLevelupTest, AMagicUnitShowsTheMagicLabel) {
    NewEkrLevelup(gAnims[2]);
    // No frame is run in this test, so the status is set up by a direct call. The rank is given
    // afterwards and the label still changes, so the label is chosen from the unit's ranks at the
    // time it is asked for.
    EkrLvup_InitStatus(0);
    EXPECT_EQ(EkrLvup_LabelMessage(LVUP_POW), 1278);
    right.unit.ranks[4] = 1;  // a staff rank
    EXPECT_EQ(EkrLvup_LabelMessage(LVUP_POW), 1279);
    EXPECT_EQ(EkrLvup_LabelMessage(LVUP_HP), 1257);
    EXPECT_EQ(EkrLvup_LabelMessage(LVUP_CON), 1271);
}

// The right unit is the one before (level 4, 20 HP, defence 4) and the left the one after (level
// 1, 24 HP, defence 6). The window starts on the old unit's figures and switches to the left unit
// partway; at the end the counted figures must equal the new unit's.
TEST_F(EkrLevelupTest, APromotionCountsFromTheUnitBeforeToLevelOneOfTheUnitAfter) {
    gEkrDistanceType = 4;
    // The status tasks are gone after an in-battle promotion: switching their flashing off and
    // on again touches nothing.
    gpProcEfxStatusUnits[0] = gpProcEfxStatusUnits[1] = nullptr;
    left.unit.level = 1;
    left.unit.maxHP = 24;
    left.unit.def = 6;
    left.unit.pClassData = GetClassData(2);
    NewEkrLevelup(gAnims[0]);
    int shownLeft = 0, done = 0;
    for (int f = 1; f <= 600 && !done; f++) {
        Frame();
        // Catches the frame on which the window's unit pointer changes over to the promoted unit.
        if (!shownLeft && gpEkrLvupUnit == &left) shownLeft = f;
        if (CheckEkrLvupDone()) done = f;
    }
    ASSERT_GT(shownLeft, 0) << "the new class takes the window";
    EXPECT_GT(done, shownLeft);
    EXPECT_EQ(gEkrLvupPreLevel, 1);
    EXPECT_EQ(gEkrLvupBaseStatus[LVUP_HP], 24);
    EXPECT_EQ(gEkrLvupBaseStatus[LVUP_DEF], 6);
}

}  // namespace
