// The battle scene's states, run frame by frame on two units of the test campaign: they pass
// the rounds, the experience bar counts up across a level, and the end flag comes last.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrentry.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tests/game/banim/ekr_scene_units.h"

namespace {

class EkrBattleTest : public testing::Test {
protected:
    void SetUp() override {
        SetUpEkrSceneUnits();
        gBattleHitArrayPc[0].hpChange = 5;
        gBattleHitArrayPc[1].info = BATTLE_HIT_INFO_RETALIATION;
        gBattleHitArrayPc[1].hpChange = 3;
        gBattleHitArrayPc[2].info = BATTLE_HIT_INFO_END;
    }
    void TearDown() override { gBattleDeamonActive = 0; }
    static EkrBattleProc* Battle() { return reinterpret_cast<EkrBattleProc*>(gpProcEkrBattle); }
};

TEST_F(EkrBattleTest, RoundsThenTheExperienceBarAcrossALevelThenTheEnd) {
    // The actor (blue, on the right) gains 10 from 95.
    gBattleActor.expPrevious = 95;
    gBattleActor.expGain = 10;
    ASSERT_EQ(PrepareBattleGraphicsMaybe(), 1);
    EXPECT_EQ(gEkrDistanceType, 0);
    UpdateBanimFrame();
    gEkrInitPosReal = GetBanimInitPosReal();
    NewEkrBattle();
    std::vector<std::string> states;
    std::vector<int> bar;
    int frames = 0, roundsFrame = -1;
    for (; frames < 2000 && !gEkrBattleEndFlag; frames++) {
        const char* before = GetEkrBattleStateName();
        if (before && std::string(before) == "ekrBattleWaitExpBarIdle") bar.push_back(Battle()->counter % 100);
        MainUpdateEkrBattle();
        const char* name = GetEkrBattleStateName();
        if (name && (states.empty() || states.back() != name)) states.push_back(name);
        if (name && std::string(name) == "ekrBattleInRoundIdle" && roundsFrame < 0) roundsFrame = frames;
    }
    ASSERT_TRUE(gEkrBattleEndFlag) << "the states end: " << (states.empty() ? "" : states.back());
    // The states that last a frame or more, in their order (a state that passes on at once is
    // not seen between frames).
    const std::vector<std::string> wantOrder = {"ekrBattleTriggerNewRoundStart", "ekrBattleInRoundIdle",
                                                "ekrBattle_WaitForPostBattleAct", "ekrBattleOpenExpWindow",
                                                "ekrBattleWaitExpBarIdle", "ekrBattleCloseExpWindow",
                                                "ekrBattleLvupHanlder", "ekrBattle_WaitEkrLvupIdle",
                                                "ekrBattle_WaitForPopup", "ekrBattleIdleAfterEnd"};
    size_t at = 0;
    for (const std::string& s : states)
        if (at < wantOrder.size() && s == wantOrder[at]) at++;
    EXPECT_EQ(at, wantOrder.size()) << "states in order up to " << (at < wantOrder.size() ? wantOrder[at] : "");
    EXPECT_EQ(bar, (std::vector<int>{95, 96, 97, 98, 99, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(gBanimDoneFlag[0], 1);
    EXPECT_EQ(gBanimDoneFlag[1], 1);
    EXPECT_EQ(gCtrlC01Blocking, 0);
}

// Without experience on either side the window is skipped: the popups follow.
TEST_F(EkrBattleTest, NoExperienceSkipsTheWindow) {
    ASSERT_EQ(PrepareBattleGraphicsMaybe(), 1);
    UpdateBanimFrame();
    gEkrInitPosReal = GetBanimInitPosReal();
    NewEkrBattle();
    bool window = false;
    for (int frames = 0; frames < 2000 && !gEkrBattleEndFlag; frames++) {
        MainUpdateEkrBattle();
        const char* name = GetEkrBattleStateName();
        window = window || (name && std::string(name) == "ekrBattleExecExpGain");
    }
    EXPECT_TRUE(gEkrBattleEndFlag);
    EXPECT_FALSE(window);
}

// The daemon holds the game lock while the scene lives: the map's tasks (tree 2) wait, and
// the event engine and talk see the scene; its end gives the lock back.
TEST_F(EkrBattleTest, TheDaemonHoldsTheGameLock) {
    gBmSt.gameLock = 0;
    ASSERT_EQ(PrepareBattleGraphicsForMapBattle(), 1);
    const auto savedMain = gMainCallback;
    BeginAnimsOnBattleAnimations();
    gMainCallback = savedMain;
    SetPrimaryHBlankHandler(nullptr);
    EXPECT_TRUE(IsBattleDeamonActive());
    EXPECT_EQ(gBmSt.gameLock, 1);
    EXPECT_EQ(PrepareBattleGraphicsForMapBattle(), 0) << "no second scene while one lives";
    EndEkrBattleDeamon();
    EXPECT_FALSE(IsBattleDeamonActive());
    EXPECT_EQ(gBmSt.gameLock, 0);
}

}  // namespace
