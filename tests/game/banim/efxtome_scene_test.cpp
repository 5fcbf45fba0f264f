// The ice tome's 32 snowflakes inside a whole battle scene (its daemon and states, the gauge,
// the info window, both status tasks, the weapon icons, the gauge colours), as the map starts it:
// the task and
// sprite pools hold the scene and the spell at its peak.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "game/banim/efxanima.h"
#include "game/banim/efxmagic.h"
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrentry.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmmain.h"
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

// The battle screen's frame: its main pass (as the screen's routine runs it, without the wait
// for the VBlank), then the VBlank's tree.
void ScreenFrame() {
    ClearSprites();
    Proc_Run(gProcTreeRootArray[1]);
    if (GetGameLock() == 0) Proc_Run(gProcTreeRootArray[2]);
    Proc_Run(gProcTreeRootArray[3]);
    Proc_Run(gProcTreeRootArray[5]);
    PushSpriteLayerObjects(0);
    Proc_Run(gProcTreeRootArray[4]);
    AnimUpdateAll();
    BattleAIS_ExecCommands();
    PushSpriteLayerObjects(13);
    gBmSt.mainLoopEnded = 1;
    Proc_Run(gProcTreeRootArray[0]);
    FlushTiles();
    SyncHiOam();
}

int AnimsInUse() {
    Anim* made[kAnimPoolSize];
    int free = 0;
    while (free < kAnimPoolSize && (made[free] = AnimCreate(AnimScr_BanimEmpty, 0))) free++;
    for (int i = 0; i < free; i++) AnimDelete(made[i]);
    return kAnimPoolSize - free;
}

TEST(EfxTomeScene, TheIceTomesPeakInAWholeSceneFitsThePools) {
    SetUpEkrSceneUnits();
    gBattleHitArrayPc[0].hpChange = 5;
    gBattleHitArrayPc[1].info = BATTLE_HIT_INFO_END;
    // The scene as the map starts it: its daemon, the zoom and windows, then its states, the
    // screen's main pass each frame.
    ASSERT_EQ(PrepareBattleGraphicsForMapBattle(), 1);
    const auto savedMain = gMainCallback;
    BeginAnimsOnBattleAnimations();
    gMainCallback = savedMain;
    // The scene up to its rounds, then the spell cast by the left unit.
    int frames = 0;
    for (; frames < 600; frames++) {
        ScreenFrame();
        const char* name = GetEkrBattleStateName();
        if (name && std::string(name) == "ekrBattleInRoundIdle") break;
    }
    ASSERT_LT(frames, 600);
    ASSERT_NE(gAnims[0], nullptr);
    const int sceneProcs = kProcMax - CountFreeProcs(), sceneAnims = AnimsInUse();
    StartSpellAnimFimbulvetr(gAnims[0]);
    int peakProcs = 0, peakAnims = 0;
    for (int f = 0; f < 170; f++) {
        ScreenFrame();
        peakProcs = std::max(peakProcs, kProcMax - CountFreeProcs());
        peakAnims = std::max(peakAnims, AnimsInUse());
    }
    printf("[ice tome in a scene] the scene alone: %d tasks, %d sprites; at the peak: %d tasks, %d sprites\n", sceneProcs,
           sceneAnims, peakProcs, peakAnims);
    EXPECT_LE(peakProcs, 64);
    EXPECT_LE(peakAnims, 50);
    EXPECT_GT(peakProcs, sceneProcs + 32) << "the flakes were all there";
    SetPrimaryHBlankHandler(nullptr);
    EndEkrBattleDeamon();
    gBattleDeamonActive = 0;
    Proc_Init();
}

}  // namespace
