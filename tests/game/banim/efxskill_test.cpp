// The skill backgrounds: every unit frozen for the whole background, the handshake bits, the
// common one's status mark and camera steps by distance, and the round flags' choice.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "game/banim/efxskill.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

// A script that waits one frame and loops: a moving anim changes its timer every frame.
const u32 kLoopScript[] = {AnimScrWait(1), AnimScrWait(1), AnimScrLoop()};

class EfxSkillTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        memset(&gBmSt, 0, sizeof gBmSt);
        gEkrDistanceType = 0;
        gpEkrBattleUnitLeft = gpEkrBattleUnitRight = nullptr;
        gpEfxUnitPaletteBackup[0] = gpEfxUnitPaletteBackup[1] = nullptr;
        for (int side = 0; side < 2; side++) {
            for (int layer = 0; layer < 2; layer++) {
                Anim* a = AnimCreate(kLoopScript, 100);
                if (side) a->state2 |= 1 << 9;
                if (layer) a->state2 |= BANIM_EVENT_LAYER_BACK;
                gAnims[side * 2 + layer] = a;
            }
            NewEfxStatusUnit(gAnims[side * 2]);
        }
        BG_SetPosition(1, 0, 0);
    }
    void TearDown() override {
        for (Anim*& a : gAnims) a = nullptr;
    }
    static void Frame() {
        UnregisterEfxSoundSeExist();
        Proc_Run(gProcTreeRootArray[3]);
        AnimUpdateAll();
    }
    static bool AnyFrozen() {
        for (Anim* a : gAnims)
            if (a->state & ANIM_STATE_FROZEN) return true;
        return false;
    }
};

TEST_F(EfxSkillTest, Type01FreezesEveryUnitForItsSixteenFrames) {
    NewEfxSkillType01BG(gAnims[0]);
    EXPECT_EQ(gEfxSoundSeExist, 1) << "its sound at the start";
    const u32* scripts[4];
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(gAnims[i]->state & ANIM_STATE_FROZEN) << i;
        EXPECT_EQ(gAnims[i]->state3 & 0x60, 0x20) << i;
        scripts[i] = gAnims[i]->pScrCurrent;
    }
    int frames = 0;
    while (AnyFrozen() && frames < 100) {
        for (int i = 0; i < 4; i++) ASSERT_EQ(gAnims[i]->pScrCurrent, scripts[i]) << "anim " << i << " moved";
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 33) << "16 frames of two, then the end of the table";
    for (int i = 0; i < 4; i++) EXPECT_EQ(gAnims[i]->state3 & 0x60, 0x60) << "finished, anim " << i;
    Frame();
    EXPECT_EQ(CountProcs(ProcScr_efxSkillType01BG), 0);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, 0) << "close range keeps BG1's place";
}

TEST_F(EfxSkillTest, Type01AtRangeSitsOverTheAttackersSide) {
    struct {
        int distance, side, x;
    } const kCases[] = {{1, 0, 24}, {1, 1, 232}, {2, 1, 232}, {0, 1, 0}};
    for (const auto& c : kCases) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        NewEfxSkillType01BG(gAnims[c.side * 2]);
        EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, c.x) << c.distance << " " << c.side;
    }
}

// Frames until the other side's status mark, and until every unit moves again.
struct CommonRun {
    int marked = 0, finished = 0, otherFinished = 0;
};

CommonRun RunCommon(int kind) {
    NewEfxSkillCommonBG(gAnims[0], kind);
    CommonRun r;
    for (int f = 1; f <= 300 && !r.finished; f++) {
        Proc_Run(gProcTreeRootArray[3]);
        AnimUpdateAll();
        if (!r.marked && GetUnitEfxDebuff(gAnims[2]) == 12) r.marked = f;
        if (!r.otherFinished && (gAnims[2]->state3 & 0x40)) r.otherFinished = f;
        if (f > 1 && !(gAnims[0]->state & ANIM_STATE_FROZEN)) r.finished = f;
    }
    return r;
}

TEST_F(EfxSkillTest, CommonCameraStepsByDistance) {
    // The camera slide lasts 0, 16 or 24 frames; each camera step 10 more; the table's timer
    // starts where the first step left its counter.
    struct {
        int distance, slide;
    } const kCases[] = {{0, 0}, {1, 16}, {2, 24}};
    CommonRun close;
    for (const auto& c : kCases) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        CommonRun r = RunCommon(1);
        if (c.distance == 0) close = r;
        ASSERT_NE(r.marked, 0) << c.distance;
        EXPECT_EQ(r.marked - close.marked, 2 * c.slide) << c.distance;
        EXPECT_EQ(r.otherFinished - r.marked, c.slide + 10) << c.distance;
        EXPECT_EQ(r.finished - r.otherFinished, 1) << c.distance;
    }
    // Close range: one frame freezing, 10 of camera, the sound, 10 more of the table's timer,
    // 16 values of two frames.
    EXPECT_EQ(close.marked, 1 + 10 + 1 + 10 + 32 + 1);
}

TEST_F(EfxSkillTest, CommonKindZeroLeavesTheStatusAlone) {
    CommonRun r = RunCommon(0);
    EXPECT_EQ(r.marked, 0);
    EXPECT_NE(r.finished, 0);
    EXPECT_EQ(GetUnitEfxDebuff(gAnims[2]), 0);
}

TEST_F(EfxSkillTest, RoundFlagsChooseTheBackground) {
    struct {
        int flags;
        const ProcCmd* script;
    } const kCases[] = {{0x800, ProcScr_efxSkillType01BG}, {0x400, ProcScr_efxSkillCommonBG},
                        {0x200, ProcScr_efxSkillType01BG}, {0xC00, ProcScr_efxSkillType01BG},
                        {0x600, ProcScr_efxSkillCommonBG}, {0, nullptr}};
    for (const auto& c : kCases) {
        SetUp();
        NewEfxSkillBackground(gAnims[0], c.flags);
        EXPECT_EQ(CountProcs(ProcScr_efxSkillType01BG), c.script == ProcScr_efxSkillType01BG) << std::hex << c.flags;
        EXPECT_EQ(CountProcs(ProcScr_efxSkillCommonBG), c.script == ProcScr_efxSkillCommonBG) << std::hex << c.flags;
    }
}

// Command 7 of a skill round starts one background and holds its script until the units are
// free again; then it goes on with both handshake bits cleared.
TEST_F(EfxSkillTest, Command7HoldsTheScriptUntilTheBackgroundIsOver) {
    static const u32 kScript[] = {AnimScrWait(1), AnimScrQueue(7), AnimScrWait(50), AnimScrLoop()};
    for (u16& r : gAnimRoundData) r = 0xFFFF;
    gAnimRoundData[0] = 0x0800;   // the left side's round: type 0 with the type-01 skill
    gAnimRoundData[1] = 0x0006;
    Anim* left = gAnims[0];
    left->roundCount = 1;
    left->pScrStart = left->pScrCurrent = kScript;
    left->timer = 0;
    int frames = 0, started = 0;
    for (; frames < 100 && left->pScrCurrent != kScript + 2; frames++) {
        Proc_Run(gProcTreeRootArray[3]);
        AnimUpdateAll();
        BattleAIS_ExecCommands();
        started = std::max(started, CountProcs(ProcScr_efxSkillType01BG));
        if (started) ASSERT_LE(CountProcs(ProcScr_efxSkillType01BG) + CountProcs(ProcScr_efxSkillCommonBG), 1);
    }
    EXPECT_EQ(started, 1);
    EXPECT_GT(frames, 32) << "held for the whole background";
    EXPECT_EQ(left->pScrCurrent, kScript + 2);
    EXPECT_EQ(left->state3 & 0x60, 0) << "both bits cleared when the script goes on";
    EXPECT_FALSE(left->state & ANIM_STATE_FROZEN);
}

// Without a skill flag the command passes at once.
TEST_F(EfxSkillTest, Command7WithoutASkillPasses) {
    static const u32 kScript[] = {AnimScrQueue(7), AnimScrWait(50), AnimScrLoop()};
    for (u16& r : gAnimRoundData) r = 0xFFFF;
    gAnimRoundData[0] = 0x0000;
    Anim* left = gAnims[0];
    left->roundCount = 1;
    left->pScrStart = left->pScrCurrent = kScript;
    left->timer = 0;
    AnimUpdateAll();
    BattleAIS_ExecCommands();
    EXPECT_EQ(left->pScrCurrent, kScript + 1) << "past the command in its own frame";
    EXPECT_EQ(CountProcs(ProcScr_efxSkillType01BG), 0);
}

}  // namespace
