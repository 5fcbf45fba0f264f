// The map battle animation on the combat fixture's map: two units with their battle copies,
// a hit list written by hand, and frames run until the animation's procs are gone.
#pragma once
#include <gtest/gtest.h>
#include <initializer_list>
#include "tests/game/bmap/combat_fixture.h"

#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/engine/ap.h"
#include "game/engine/text.h"
#include "game/mapanim/manim.h"
#include "game/mapanim/manim_info.h"
#include "port/hlv_globals.h"
#include "port/sound_driver.h"

namespace manimtest {

using namespace combattest;

struct Hit {
    u32 attributes;
    u32 info;
    int damage;
};

class ManimTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        sx4SoundInit();
        ResetText();
        gBmSt.gameLock = 0;
        std::memset(&gManimSt, 0, sizeof(gManimSt));
    }
    void TearDown() override {
        SetPrimaryHBlankHandler(nullptr);
        CombatTest::TearDown();
    }

    // The battle copies of two units (the actor's weapon before battle given), as the rounds
    // leave them before the animation.
    void Copies(Unit* actor, Unit* target, int weapon) {
        InitBattleUnit(&gBattleActor, actor);
        gBattleActor.weapon = gBattleActor.weaponBefore = (u16)weapon;
        gBattleActor.hpInitial = (u8)actor->curHP;
        if (target) {
            InitBattleUnit(&gBattleTarget, target);
            gBattleTarget.hpInitial = (u8)target->curHP;
        }
    }
    // The hit list, closed by an end record unless `end` is false.
    static void Hits(std::initializer_list<Hit> hits, bool end = true) {
        ClearBattleHits();
        int n = 0;
        for (const Hit& h : hits) {
            gBattleHitArrayPc[n].attributes = h.attributes;
            gBattleHitArrayPc[n].info = h.info;
            gBattleHitArrayPc[n].hpChange = h.damage;
            n++;
        }
        if (end && n < kBattleHitMax) {
            gBattleHitArrayPc[n] = BattleHit{};
            gBattleHitArrayPc[n].info = BATTLE_HIT_INFO_END;
        }
    }
    // Frames until tree 3 is empty; the number run.
    static int RunAll(int limit = 3000) {
        int n = 0;
        for (; n < limit && gProcTreeRootArray[3]; n++) {
            ClearSprites();
            ClearTileRigistry();
            for (int t = 0; t < kProcTreeCount; t++)
                if (gProcTreeRootArray[t]) Proc_Run(gProcTreeRootArray[t]);
        }
        return n;
    }
    static void RunFrames(int frames) {
        for (int i = 0; i < frames; i++) {
            ClearSprites();
            ClearTileRigistry();
            for (int t = 0; t < kProcTreeCount; t++)
                if (gProcTreeRootArray[t]) Proc_Run(gProcTreeRootArray[t]);
        }
    }
    // Whether the song is the last one started on its player.
    static bool SongPlaying(int song) {
        const SongTableRow* row = &SongTable()[song];
        if (row->playerRow >= kMPlayTableRows) return false;
        const MPlayInfo* player = MPlayTable()[row->playerRow].player;
        return player && player->song == row->header;
    }
    // Every player stopped and holding no song, so that the next start shows.
    static void StopAllSongs() {
        sx4MPlayAllStop();
        for (int r = 0; r < kMPlayTableRows; r++)
            if (MPlayInfo* player = MPlayTable()[r].player) player->song = nullptr;
    }
};

}  // namespace manimtest
