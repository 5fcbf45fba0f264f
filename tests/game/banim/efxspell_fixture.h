// A battle scene's two front anims and the effect trees, for the spell animations' tests: a
// caster and its target, their rounds (a hit or a dodge), a frame of trees 0, 3 and 4, and
// the runs from a spell's start to its hit and finish.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrstatus.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace efxtest {

class SpellScene : public testing::Test {
protected:
    void SetUp() override { Reset(0, false); }
    void TearDown() override {
        Proc_Init();
        FlushTiles();  // no copy left queued for the next test
    }
    // A fresh scene at the distance type; the right anim casts at the left one (or the
    // reverse), whose round is a dodge when `miss`.
    void Reset(int distance, bool miss, bool casterOnLeft = false) {
        Proc_Init();
        AnimClearAll();
        memset(&gBmSt, 0, sizeof gBmSt);
        gEfxBgSemaphore = 0;
        gEfxSpellAnimExists = 0;
        gEfxHpBarResireFlag = 0;
        gEkrHpBarCount = 0;
        // Both sides at 20 HP; the target's first hit takes it to 15 (entries 2k + side).
        gEfxHpLutOff[0] = gEfxHpLutOff[1] = 0;
        for (u16& hp : gEfxHpLut) hp = 20;
        gEfxHpLut[casterOnLeft ? 3 : 2] = 15;
        gEkrGaugeHp[0] = gEkrGaugeHp[1] = 20;
        gpProcEfxSpellCast = nullptr;
        gEkrDistanceType = (s16)distance;
        SetPrimaryHBlankHandler(nullptr);
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        for (u16& r : gAnimRoundData) r = 0xFFFF;
        left = AnimCreate(AnimScr_BanimEmpty, 100);
        right = AnimCreate(AnimScr_BanimEmpty, 100);
        leftBack = AnimCreate(AnimScr_BanimEmpty, 90);
        rightBack = AnimCreate(AnimScr_BanimEmpty, 90);
        right->state2 |= 1 << 9;
        rightBack->state2 |= 1 << 9 | 0x100;
        leftBack->state2 |= 0x100;
        left->roundCount = right->roundCount = 1;
        left->xPosition = 80;
        right->xPosition = 160;
        left->yPosition = right->yPosition = 88;
        gAnims[0] = left;
        gAnims[1] = leftBack;
        gAnims[2] = right;
        gAnims[3] = rightBack;
        // The units' own colours and battle records, which the status tasks read.
        for (int side = 0; side < 2; side++) {
            for (u16& c : ownColours[side]) c = 0x2108;
            gpEfxUnitPaletteBackup[side] = ownColours[side];
            units[side] = BattleUnit{};
        }
        gpEkrBattleUnitLeft = &units[0];
        gpEkrBattleUnitRight = &units[1];
        gpProcEfxStatusUnits[0] = gpProcEfxStatusUnits[1] = nullptr;
        caster = casterOnLeft ? left : right;
        target = casterOnLeft ? right : left;
        // The caster reads the other side's round: 0 a hit, 4 a dodge.
        gAnimRoundData[casterOnLeft ? 1 : 0] = (u16)(miss ? 4 : 0);
        for (int i = 0; i < 512; i++) gPaletteBuffer[i] = 0x7FFF;
    }
    static void Frame() {
        gBmSt.mainLoopEnded = 1;
        Proc_Run(gProcTreeRootArray[0]);
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
        FlushTiles();  // the frame's queued copies, as the VBlank does
    }
    // Runs the started spell: the frame the hit arrived and the frame the spell was over.
    struct Run {
        int hit = 0, finish = 0;
    };
    Run RunSpell(int limit = 600) {
        Run r;
        for (int f = 1; f <= limit && !r.finish; f++) {
            Frame();
            if (!r.hit && (target->state3 & 9) == 9) r.hit = f;
            if (gEfxSpellAnimExists == 0) r.finish = f;
        }
        return r;
    }
    // Runs until every sub-effect is over (at most `limit` frames); the frames it took.
    int RunOut(int limit = 400) {
        int f = 0;
        while (f < limit && (gEfxBgSemaphore != 0 || gpProcEfxSpellCast || gEkrHpBarCount != 0)) Frame(), f++;
        return f;
    }
    // The anims in use (the draw list through the two front anims).
    int LiveAnims() const {
        int n = 0;
        const Anim* a = left;
        while (a->pPrev) a = a->pPrev;
        for (; a; a = a->pNext) n++;
        return n;
    }
    // The scene's four anims (front and back of each side): what is left when every effect
    // sprite is gone.
    static constexpr int kSceneAnims = 4;
    BattleUnit units[2] = {};
    u16 ownColours[2][16] = {};
    Anim* left = nullptr;
    Anim* right = nullptr;
    Anim* leftBack = nullptr;
    Anim* rightBack = nullptr;
    Anim* caster = nullptr;
    Anim* target = nullptr;
};

}  // namespace efxtest
