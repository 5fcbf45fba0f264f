// A small battle-scene stand-in for the tome spells' tests: two front anims facing each other,
// the round list giving the target's round, and one frame of the effect trees and the anims.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

class EfxTomeTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        InitOam(0);
        memset(&gBmSt, 0, sizeof gBmSt);
        gBmSt.mainLoopEnded = 1;
        gEfxBgSemaphore = 0;
        gEfxSpellAnimExists = 0;
        gpProcEfxSpellCast = nullptr;
        gEkrDistanceType = 0;
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        for (u16& r : gAnimRoundData) r = 0xFFFF;
        left = AnimCreate(AnimScr_BanimEmpty, 100);
        right = AnimCreate(AnimScr_BanimEmpty, 100);
        left->xPosition = 60;
        right->xPosition = 180;
        left->yPosition = right->yPosition = 88;
        right->state2 |= 1 << 9;
        left->roundCount = right->roundCount = 1;
        gAnims[0] = left;
        gAnims[2] = right;
        gAnimRoundData[0] = gAnimRoundData[1] = 0;  // plain hits
        // The right unit falls from 20 to 14 HP at its first hit; the left keeps 20.
        gEfxHpLutOff[0] = gEfxHpLutOff[1] = 0;
        for (int k = 0; k < 11; k++) gEfxHpLut[2 * k] = 20, gEfxHpLut[2 * k + 1] = k ? 14 : 20;
        for (int i = 0; i < 512; i++) gPaletteBuffer[i] = 0x4210;
        memset(gBG1TilemapBuffer, 0, 0x800);
    }
    void TearDown() override { Proc_Init(); }
    // One frame: the VBlank tree and its uploads, the effect trees, then the anims' scripts.
    static void Frame() {
        Proc_Run(gProcTreeRootArray[0]);
        FlushTiles();
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
        AnimUpdateAll();
    }
    // Anims in use besides the two units.
    static int EffectAnims() {
        Anim* made[kAnimPoolSize];
        int free = 0;
        while (free < kAnimPoolSize && (made[free] = AnimCreate(AnimScr_BanimEmpty, 0))) free++;
        for (int i = 0; i < free; i++) AnimDelete(made[i]);
        return kAnimPoolSize - free - 2;
    }
    // Live procs.
    static int LiveProcs() { return kProcMax - CountFreeProcs(); }
    // The finish asks the darkening to fade back.
    static bool Finished() { return gpProcEfxSpellCast && Efx(gpProcEfxSpellCast)->flag == 1; }
    Anim* left = nullptr;
    Anim* right = nullptr;
};
