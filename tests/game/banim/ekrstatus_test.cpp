// The status-flashing tasks of the battle scene: the poison pulse on the side's bank, a value
// change restarting the pulse, a disabled task, a value of 0 restoring at once, and the tasks
// forgotten when they end (a later disable or value through them touched freed records).
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrstatus.h"
#include "game/bmap/battle.h"
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

class EkrStatusTest : public testing::Test {
protected:
    Anim anims[4] = {};
    BattleUnit units[2] = {};
    // The untinted colours of each side, kept apart from the live bank. They are what a bank must
    // show again once its status is gone.
    u16 own[2][16] = {};

    void SetUp() override {
        Proc_Init();
        // Proc_Init resets the task records, so a pointer kept from an earlier test would name a
        // record that is no longer its task.
        gpProcEfxStatusUnits[0] = gpProcEfxStatusUnits[1] = nullptr;
        for (int i = 0; i < 4; i++) {
            anims[i] = Anim{};
            anims[i].state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
            gAnims[i] = &anims[i];
        }
        for (int s = 0; s < 2; s++) {
            // All three channels are 8, a grey, so any tint shows up as a difference between
            // channels.
            for (int i = 0; i < 16; i++) own[s][i] = (u16)(8 | 8 << 5 | 8 << 10);
            gpEfxUnitPaletteBackup[s] = own[s];
            memcpy(Bank(s), own[s], 32);
            units[s] = BattleUnit{};
        }
        gpEkrBattleUnitLeft = &units[0];
        gpEkrBattleUnitRight = &units[1];
    }
    void TearDown() override {
        // The tasks are ended while their records still belong to them, which means before
        // Proc_Init resets the records.
        EndAllEfxStatusUnits();
        Proc_Init();
    }
    // The first 16 banks of the buffer are skipped: the left side's colours start at (16 + 7) * 16
    // = 368 and the right's at 400.
    u16* Bank(int side) { return &gPaletteBuffer[(16 + (side ? 9 : 7)) * 16]; }
    static void Frame() { Proc_Run(gProcTreeRootArray[3]); }
    // Red, green and blue of the bank's first colour.
    std::vector<int> Rgb(int side) {
        u16 c = Bank(side)[0];
        return {c & 31, (c >> 5) & 31, (c >> 10) & 31};
    }
};

TEST_F(EkrStatusTest, PoisonPulsesPurpleOnItsOwnSideOverSeventyFourFrames) {
    // The status must be in the unit before the task is created, as nothing sets the task's value
    // afterwards.
    units[1].unit.statusIndex = 1;
    NewEfxStatusUnit(gAnims[0]);
    NewEfxStatusUnit(gAnims[2]);
    EXPECT_EQ(GetUnitEfxDebuff(gAnims[2]), 1);
    EXPECT_EQ(GetUnitEfxDebuff(gAnims[0]), 0);
    // Levels 0 (20 frames), 4 (6), 8 (5), 12 (6), 16 (20), 12, 8, 4, then again.
    std::vector<int> red;
    for (int f = 1; f <= 75; f++) {
        Frame();
        red.push_back(Rgb(1)[0]);
        EXPECT_EQ(Rgb(1)[0], Rgb(1)[2]) << "red and blue alike";
        EXPECT_EQ(Rgb(1)[1], 8) << "green stays";
    }
    // The expected channel moves from 8 towards 31 by twice the level in 32nds, rounded down:
    // level 4 gives 8 + (23 * 8 >> 5) = 13, and level 16 gives the full 31.
    auto level = [](int l) { return 8 + (((31 - 8) * (l * 2)) >> 5); };
    EXPECT_EQ(red[0], level(0));
    EXPECT_EQ(red[20], level(4));
    EXPECT_EQ(red[26], level(8));
    EXPECT_EQ(red[31], level(12));
    EXPECT_EQ(red[37], level(16));
    EXPECT_EQ(red[56], level(16));
    EXPECT_EQ(red[57], level(12));
    EXPECT_EQ(red[74], level(0)) << "the pulse starts again after 74 frames";
    EXPECT_EQ(Rgb(0), (std::vector<int>{8, 8, 8})) << "the side without a status is left alone";
}

TEST_F(EkrStatusTest, AChangeRestartsThePulseZeroRestoresAtOnceAndADisabledTaskLeavesThePalette) {
    units[1].unit.statusIndex = 1;
    NewEfxStatusUnit(gAnims[2]);
    // Frame 40 lies in the poison pulse's stretch at level 16, so a restart from level 0 is plain
    // to see.
    for (int f = 0; f < 40; f++) Frame();
    EXPECT_GT(Rgb(1)[0], 8);
    SetUnitEfxDebuff(gAnims[2], 2);   // sleep: blue, from level 0
    Frame();
    EXPECT_EQ(Rgb(1), (std::vector<int>{8, 8, 8}));
    for (int f = 0; f < 25; f++) Frame();
    EXPECT_EQ(Rgb(1)[0], 8);
    EXPECT_GT(Rgb(1)[2], 8);
    SetUnitEfxDebuff(gAnims[2], 0);
    // No frame runs between the call and this check, so the call itself must restore the bank.
    EXPECT_EQ(Rgb(1), (std::vector<int>{8, 8, 8})) << "in the same frame";
    SetUnitEfxDebuff(gAnims[2], 1);
    DisableEfxStatusUnits(gAnims[2]);
    // This colour has a green of 17, while poison leaves green at 8, so one write by the task
    // would replace it for good.
    Bank(1)[0] = 0x1234;
    for (int f = 0; f < 60; f++) Frame();
    EXPECT_EQ(Bank(1)[0], 0x1234);
    EXPECT_EQ(GetUnitEfxDebuff(gAnims[2]), 1) << "the value is kept";
    EnableEfxStatusUnits(gAnims[2]);
    for (int f = 0; f < 60; f++) Frame();
    EXPECT_NE(Bank(1)[0], 0x1234);
}

// An in-battle promotion ends every status task (its on-end routine); the level-up screen then
// disables and enables them, and the scene asks for and sets their values.
TEST_F(EkrStatusTest, EndedTasksAreForgottenAndTheirFreedRecordsStayUntouched) {
    units[0].unit.statusIndex = 1;
    units[1].unit.statusIndex = 2;
    NewEfxStatusUnit(gAnims[0]);
    NewEfxStatusUnit(gAnims[2]);
    // The addresses are saved first because ending the tasks clears the globals.
    Proc* records[2] = {gpProcEfxStatusUnits[0], gpProcEfxStatusUnits[1]};
    ASSERT_NE(records[0], nullptr);
    ASSERT_NE(records[1], nullptr);
    EndEfxStatusUnit();
    EXPECT_EQ(gpProcEfxStatusUnits[0], nullptr);
    EXPECT_EQ(gpProcEfxStatusUnits[1], nullptr);
    // Whatever takes the records next: a pattern.
    u8 pattern[2][108];
    for (int s = 0; s < 2; s++) {
        // The first 0x29 bytes stay as the task system left them. The snapshot below covers all
        // 108 bytes, so a write to either part is caught.
        memset(reinterpret_cast<u8*>(records[s]) + 0x29, 0xA5, 108 - 0x29);
        memcpy(pattern[s], records[s], 108);
    }
    for (int s = 0; s < 2; s++) {
        DisableEfxStatusUnits(gAnims[2 * s]);
        EnableEfxStatusUnits(gAnims[2 * s]);
        SetUnitEfxDebuff(gAnims[2 * s], 4);
        // With no task the value of 4 is dropped, and asking for it gives 0.
        EXPECT_EQ(GetUnitEfxDebuff(gAnims[2 * s]), 0);
        EndEfxStatusUnits(gAnims[2 * s]);
    }
    // Compared after the calls for both sides, so a call for one side that wrote into the other's
    // record would fail too.
    for (int s = 0; s < 2; s++) EXPECT_EQ(memcmp(pattern[s], records[s], 108), 0) << s;
    // A null anim, too.
    DisableEfxStatusUnits(nullptr);
    EXPECT_EQ(GetUnitEfxDebuff(nullptr), 0);
}

TEST(EkrFrameLut, StepsWaitsRestartsRepeatsAndEnds) {
    struct Case {
        std::vector<u16> lut;
        std::vector<int> steps;
    };
    // A table is pairs of a step and its number of frames. In the first, 3 lasts two frames: the
    // first call returns 3, the second -7 for no new step, then comes 4. 0xFFFD goes on repeating
    // that 4, and 0xFFFE starts the table over. The other codes come back as negative numbers,
    // 0xFFFF as -1 and 0xFFFA as -6.
    const Case cases[] = {
        {{3, 2, 4, 1, 0xFFFD, 0}, {3, -7, 4, 4, 4, 4}},
        {{1, 1, 0xFFFE, 0}, {1, 1, 1}},
        {{7, 1, 0xFFFF, 0}, {7, -1, -1}},
        {{7, 1, 0xFFFC, 0}, {7, -4, -4}},
        {{0xFFFB, 0}, {-5}},
        {{0xFFFA, 0}, {-6}},
    };
    for (const Case& c : cases) {
        // The place in the table lives in these two variables between calls, so each case needs
        // its own pair starting at 0.
        s16 timer = 0, cursor = 0;
        std::vector<int> got;
        for (size_t i = 0; i < c.steps.size(); i++) got.push_back(EfxAdvanceFrameLut(&timer, &cursor, c.lut.data()));
        EXPECT_EQ(got, c.steps);
    }
}

}  // namespace
