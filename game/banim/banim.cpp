// The battle presentation's entry from the battle map: the battle is shown as the scene when
// its graphics can be prepared, else as the map animation.
#include "game/banim/banim.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/mu.h"
#include "game/engine/display.h"
#include "game/event/evcmd_battle.h"
#include "game/mapanim/manim.h"
#include "port/hlv_globals.h"
#include "port/log.h"

void BeginBattleAnimations() {
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(4);
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
    RenderBmMap();
    if (PrepareBattleGraphicsForMapBattle()) {
        PortLog("[banim] battle scene: unit 0x%02X against 0x%02X with item 0x%02X\n", gBattleActor.unit.index,
                gBattleTarget.unit.index, gBattleActor.weaponBefore & 0xFF);
        SetBanimLinkArenaFlag(0);
        BeginAnimsOnBattleAnimations();
        return;
    }
    EndAllMus();
    RenderBmMap();
    BeginBattleMapAnims();
    gBattleStats.config |= BATTLE_CONFIG_MAPANIMS;
}
