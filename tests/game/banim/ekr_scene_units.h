// Two units of the test campaign handed to the battle scene as the map would: the actor (the
// Lord's character, unit 0x01) and the target (the soldier, unit 0x81) side by side, 30 HP
// each, with the campaign's first class and weapon; no rounds yet. The machine's scene state
// starts clean.
#pragma once
#include <cstring>
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

inline void SetUpEkrSceneUnits() {
    Proc_Init();
    AnimClearAll();
    InitOam(0);
    memset(&gBattleActor, 0, sizeof gBattleActor);
    memset(&gBattleTarget, 0, sizeof gBattleTarget);
    memset(&gBattleStats, 0, sizeof gBattleStats);
    memset(&gPlaySt, 0, sizeof gPlaySt);
    memset(&gBmSt, 0, sizeof gBmSt);
    gBattleDeamonActive = 0;
    // No slide of an earlier test is still under way (its task went with the pool).
    gEkrWindowAppearExist = gEkrNamewinAppearExist = gProcEkrBaseAppearExist = 0;
    gEfxFarAttackExist = gEfxQuakeExist = gEfxHitQuakeExist = 0;
    BattleUnit* sides[2] = {&gBattleActor, &gBattleTarget};
    for (int i = 0; i < 2; i++) {
        BattleUnit* bu = sides[i];
        bu->unit.pCharacterData = GetCharacterData(i ? 0x80 : 1);
        bu->unit.pClassData = GetClassData(1);
        bu->unit.index = (u8)(i ? 0x81 : 0x01);
        bu->unit.xPos = (s8)(4 + i);
        bu->unit.yPos = 4;
        bu->unit.maxHP = bu->unit.curHP = 30;
        bu->hpInitial = 30;
        bu->weapon = bu->weaponBefore = 0x01;
        bu->terrainId = 1;
    }
    for (BattleHit& h : gBattleHitArrayPc) h = BattleHit{};
}
