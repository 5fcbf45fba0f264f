// The staves: the healing staves' handshake, rising bar and finish by distance and the bar's
// pace; the first and second background stage's places; the area staves' length and the
// background priorities they give back; the status cure on a petrified unit and on a dodge.
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/efxstaff.h"
#include "game/banim/ekrspelllut.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tests/game/banim/scene_anims.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

// Anims of the pool still in use (the effects' sprites; the scene's four are the test's own).
int LiveEffectAnims() {
    int n = 0;
    for (const Anim& a : sAnimPool) n += a.state != 0;
    return n;
}

class EfxStaffTest : public testing::Test {
protected:
    Anim anims[4] = {};
    void SetUp() override {
        Proc_Init();
        InitOam(0);
        AnimClearAll();
        PutSceneAnims(anims);
        gEfxSideExtraAnim[0] = gEfxSideExtraAnim[1] = nullptr;
        for (u16& e : gAnimRoundData) e = 0xFFFF;
        gAnimRoundData[0] = 0;   // the left side's staff hits
        gAnimRoundData[1] = 6;
        for (u16& e : gEfxHpLut) e = 0xFFFF;
        // Entries go by 2k + side, so 1 and 3 are the right side's HP before and after. The
        // offsets start at 0, and the heal moves the right one to 1.
        gEfxHpLut[1] = 10;       // the right side healed from 10 to 14
        gEfxHpLut[3] = 14;
        gEkrGaugeHp[1] = 10;
        gEfxHpLutOff[0] = gEfxHpLutOff[1] = 0;
        gEkrHpBarCount = 0;
        gEkrHitNow[0] = gEkrHitNow[1] = 0;
        gEfxSpellAnimExists = gEfxBgSemaphore = 0;
        gpProcEfxSpellCast = nullptr;
        gEkrDistanceType = 0;
        gpEfxUnitPaletteBackup[0] = gpEfxUnitPaletteBackup[1] = nullptr;
        memset(&gLCDControlBuffer, 0, sizeof gLCDControlBuffer);
    }
    void TearDown() override { Proc_Init(); }
    // The procs run before the anims, so a sprite created in a frame also has its script advanced
    // in that frame.
    static void Frame() {
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
        AnimUpdateAll();
    }
    // Slot 0 of the index array belongs to the left side, whose front anim casts. A cast from the
    // right uses slot 1 and gAnims[2].
    void Cast(int row) {
        gEkrSpellAnimIndex[0] = (s16)row;
        StartSpellAnimation(gAnims[0]);
    }
};

TEST_F(EfxStaffTest, HealingStavesShakeHandsThenRaiseTheBarAndFinishByDistance) {
    struct Case {
        // Frames counted from the cast. Mend at range adds 16 to Heal's numbers: 166 becomes 182
        // and 181 becomes 197. The handshake stays at 55 because it comes before the slide.
        int row, distance, handshake, bar, finish;
    };
    // Heal at any distance; Mend, Recover and Physic add the camera's slide (16 at range, 24 at
    // long range) to their second stage.
    for (const Case& c : {Case{38, 0, 55, 166, 181}, Case{38, 2, 55, 166, 181}, Case{39, 1, 55, 182, 197},
                          Case{40, 2, 55, 190, 205}, Case{41, 0, 55, 211, 221}, Case{41, 2, 55, 235, 245}}) {
        // Starts every case from 10 HP and empty pools. It also sets the distance type to 0, so
        // the case's own value has to be written after it.
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        Cast(c.row);
        EXPECT_EQ(gEfxSpellAnimExists, 1);
        int handshake = 0, bar = 0, finish = 0, lowest = 99;
        // Runs on past the finish until the bar and backgrounds are done. Heal finishes at frame
        // 181 but its bar reaches 14 HP only at 182, so stopping at the finish would read 13.
        for (int f = 1; f <= 400 && !(finish && !gEkrHpBarCount && !gEfxBgSemaphore); f++) {
            Frame();
            if (!handshake && (anims[2].state3 & 9) == 9) handshake = f;
            if (!bar && gEkrHitNow[1] == 2) bar = f;
            if (!finish && !gEfxSpellAnimExists) finish = f;
            // Begins above any HP used here; ending at exactly 10 shows the gauge never dipped
            // before rising.
            if (gEkrGaugeHp[1] < lowest) lowest = gEkrGaugeHp[1];
        }
        EXPECT_EQ(handshake, c.handshake) << c.row << " at " << c.distance;
        EXPECT_EQ(bar, c.bar) << c.row << " at " << c.distance;
        EXPECT_EQ(finish, c.finish) << c.row << " at " << c.distance;
        EXPECT_EQ(lowest, 10) << "no staff deals damage";
        EXPECT_EQ(gEkrGaugeHp[1], 14) << "the bar rose to the HP after";
        EXPECT_EQ(gEfxHpLutOff[1], 1);
        EXPECT_EQ(gEfxBgSemaphore, 0) << c.row;
        EXPECT_EQ(LiveEffectAnims(), 0) << "the sparkles are gone: " << c.row;
        EXPECT_EQ(anims[2].state3 & 2, 0) << "no further round of the target: not marked";
    }
}

TEST_F(EfxStaffTest, TheHealingBarRisesOneHpEveryFourFrames) {
    Cast(38);
    int risen[5] = {};
    for (int f = 1; f <= 260; f++) {
        Frame();
        int hp = gEkrGaugeHp[1];
        // Keeps the first frame at each new HP. The range check also keeps the index within 1 to
        // 4; slot 0 is unused.
        if (hp > 10 && hp <= 14 && !risen[hp - 10]) risen[hp - 10] = f;
    }
    // The bar starts at frame 166, so the four steps fall on 170, 174, 178 and 182.
    EXPECT_EQ(risen[1], 166 + 4) << "its first step four frames after it starts";
    for (int k = 2; k <= 4; k++) EXPECT_EQ(risen[k] - risen[k - 1], 4) << k;
}

TEST_F(EfxStaffTest, AFurtherRoundOfTheTargetIsMarkedAtTheFinish) {
    // Set after SetUp, which fills the unused rounds with 0xFFFF. Frame 181 below is Heal's finish
    // at this distance.
    gAnimRoundData[3] = 0;  // the right side strikes back
    Cast(38);
    for (int f = 1; f <= 181; f++) Frame();
    EXPECT_NE(anims[2].state3 & 2, 0);
}

TEST_F(EfxStaffTest, TheHealingStavesFirstStageLiesOverTheCasterAndTheSecondOverTheOtherSide) {
    // The caster on the right at range: the first stage at BG1 x 232, the second at 24.
    gEkrDistanceType = 1;
    // The roles are swapped from SetUp: the right side's round is now the hit, and the left side
    // takes the value 6.
    gAnimRoundData[1] = 0;
    gAnimRoundData[0] = 6;
    gEkrSpellAnimIndex[1] = 38;
    StartSpellAnimation(gAnims[2]);
    int first = -1, second = -1;
    for (int f = 1; f <= 120; f++) {
        Frame();
        // Frame 52 is just before the handshake at 55, and frame 113 lies between it and the bar's
        // start at 166, so each sample falls in a different stage.
        if (f == 52) first = gLCDControlBuffer.bgoffset[1].x;
        if (f == 113) second = gLCDControlBuffer.bgoffset[1].x;
    }
    EXPECT_EQ(first, 232);
    EXPECT_EQ(second, 24);
}

TEST_F(EfxStaffTest, AreaStavesRunTheirFullLengthAndGiveTheBackgroundPrioritiesBack) {
    for (int row : {42, 43}) {
        SetUp();
        // SetUp zeroes the display buffer, so the priorities must be written after it. Giving each
        // background its own number makes any swap visible at the end.
        for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, bg);
        Cast(row);
        int finish = 0;
        bool behind = false;
        // Goes well beyond the finish at 453, so that effects which outlast it can end before the
        // counts are checked.
        for (int f = 1; f <= 600; f++) {
            Frame();
            // A lower priority number is drawn in front, so BG2 at 1 covers BG1 at 2. Bits 10 and
            // 11 of oam2Base are the unit sprite's own priority, which moves to 1 for this time.
            if (f == 300) behind = BG_GetPriority(2) == 1 && BG_GetPriority(1) == 2 && (anims[0].oam2Base >> 10 & 3) == 1;
            if (!finish && !gEfxSpellAnimExists) finish = f;
        }
        EXPECT_EQ(finish, 453) << row;
        EXPECT_TRUE(behind) << "the spell layer lies behind BG2 during the second background: " << row;
        for (int bg = 0; bg < 4; bg++) EXPECT_EQ(BG_GetPriority(bg), bg) << row;
        EXPECT_EQ(anims[0].oam2Base >> 10 & 3, 2) << row;
        EXPECT_EQ(gEfxBgSemaphore, 0) << row;
        EXPECT_EQ(LiveEffectAnims(), 0) << row;
        EXPECT_EQ(anims[2].state3, 0) << "no target is touched: " << row;
    }
}

// The cure on the test chapter's map, the cured unit (index 1) standing at (4, 4).
class EfxStaffCureTest : public bmmaptest::BmMapTest {
protected:
    Anim anims[4] = {};
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapterForMus();
        InitOam(0);
        AnimClearAll();
        PutSceneAnims(anims);
        gEfxSideExtraAnim[0] = gEfxSideExtraAnim[1] = nullptr;
        for (u16& e : gAnimRoundData) e = 0xFFFF;
        gAnimRoundData[0] = 0;
        gAnimRoundData[1] = 6;
        gEfxSpellAnimExists = gEfxBgSemaphore = 0;
        gpProcEfxSpellCast = nullptr;
    }
};

TEST_F(EfxStaffCureTest, TheCureFreesAPetrifiedUnitOnTheMapOnItsFrame) {
    struct Case {
        int status, distance;
        // The last case is a dodge and still expects the unit to be freed: the cure depends on the
        // status, not on the round.
        bool miss;
    };
    for (const Case& c : {Case{11, 0, false}, Case{11, 2, false}, Case{0, 0, false}, Case{11, 0, true}}) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        if (c.miss) gAnimRoundData[0] = 4;  // a dodge
        Unit* unit = bmmaptest::PutClassUnit(1, 1, 1, 4, 4, {}, true);
        // The first three bits make up 0x442, the mask watched in the loop. 0x4000 is a control
        // bit that must survive the cure.
        unit->state = 0x2 | 0x40 | 0x400 | 0x4000;
        BattleUnit bu{};
        bu.unit = *unit;
        // The status is written to the battle copy only, while the loop watches the unit on the
        // map. With status 0 the same state bits stay set, so the copy's status decides, and the
        // change has to reach the map's unit.
        bu.unit.statusIndex = (u8)c.status;
        gpEkrBattleUnitLeft = &bu;
        gpEkrBattleUnitRight = &bu;
        gEkrSpellAnimIndex[0] = 44;
        StartSpellAnimation(gAnims[0]);
        // The camera slide for the distance type, which delays both events: at type 2 the unit is
        // freed at 224 and the spell ends at 324.
        const int d = c.distance == 0 ? 0 : c.distance == 1 ? 16 : 24;
        int freed = 0, finish = 0;
        for (int f = 1; f <= 500 && !finish; f++) {
            Proc_Run(gProcTreeRootArray[3]);
            Proc_Run(gProcTreeRootArray[4]);
            AnimUpdateAll();
            // Counts as freed only once all three bits are gone.
            if (!freed && !(unit->state & 0x442)) freed = f;
            if (!gEfxSpellAnimExists) finish = f;
        }
        const bool petrified = c.status == 11;
        EXPECT_EQ(freed, petrified ? d + 200 : 0) << c.status << " " << c.distance << " " << c.miss;
        EXPECT_EQ(gBmMapUnit[4][4], 1) << "the unit stays on the rebuilt grid";
        EXPECT_NE(unit->state & 0x4000, 0u) << "only the stone's bits go";
        EXPECT_EQ(finish, d + 300);
        EXPECT_NE(anims[2].state3 & 2, 0);
        // The spell is over, but its sprite and backgrounds may still be running; these frames let
        // them end.
        for (int f = 0; f < 300; f++) {
            Proc_Run(gProcTreeRootArray[3]);
            AnimUpdateAll();
        }
        EXPECT_EQ(gEfxBgSemaphore, 0);
        EXPECT_EQ(LiveEffectAnims(), 0) << "the cure's sprite ended by its own script";
        // The record is local to this pass of the loop, so the globals must not keep its address.
        gpEkrBattleUnitLeft = gpEkrBattleUnitRight = nullptr;
    }
}

}  // namespace
