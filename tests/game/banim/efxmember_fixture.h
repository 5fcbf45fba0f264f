// A small battle scene for the spell members' tests: two front anims (the left one the caster
// unless a case says otherwise), their rounds, both sides' status tasks, and a runner that
// plays one member and notes the frames of its hit, its finish and the second handshake bit.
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

struct EfxMemberRun {
    int hit = 0;        // first frame with the target's bits 9
    int secondBit = 0;  // first frame with the target's bit 1
    int finish = 0;     // the frame the spell stops running
    bool darkened = false;
};

class EfxMemberTest : public testing::Test {
protected:
    BattleUnit units[2] = {};
    u16 own[2][16] = {};
    Anim* left = nullptr;
    Anim* right = nullptr;

    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        memset(&gBmSt, 0, sizeof gBmSt);
        gEfxBgSemaphore = 0;
        gEfxSpellAnimExists = 0;
        gpProcEfxSpellCast = nullptr;
        gEkrDistanceType = 0;
        gpProcEfxStatusUnits[0] = gpProcEfxStatusUnits[1] = nullptr;
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        for (u16& r : gAnimRoundData) r = 0xFFFF;
        left = AnimCreate(AnimScr_BanimEmpty, 100);
        right = AnimCreate(AnimScr_BanimEmpty, 100);
        left->xPosition = 92;
        right->xPosition = 148;
        left->yPosition = right->yPosition = 88;
        right->state2 |= 1 << 9;
        left->roundCount = right->roundCount = 1;
        gAnims[0] = left;
        gAnims[2] = right;
        for (int s = 0; s < 2; s++) {
            for (int i = 0; i < 16; i++) own[s][i] = (u16)(8 | 8 << 5 | 8 << 10);
            gpEfxUnitPaletteBackup[s] = own[s];
            units[s] = BattleUnit{};
        }
        gpEkrBattleUnitLeft = &units[0];
        gpEkrBattleUnitRight = &units[1];
        NewEfxStatusUnit(left);
        NewEfxStatusUnit(right);
        for (int i = 0; i < 512; i++) gPaletteBuffer[i] = 0x7FFF;
    }
    void TearDown() override {
        EndAllEfxStatusUnits();
        Proc_Init();
        AnimClearAll();
    }
    // One frame of the scene's effect trees.
    static void Frame() {
        Proc_Run(gProcTreeRootArray[0]);
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
    }
    // The target's round type (the caster reads the other side's round).
    void TargetRound(Anim* caster, int type) { gAnimRoundData[caster == left ? 1 : 0] = (u16)type; }
    // Plays the member from `caster` until it stops running, then `after` frames more.
    EfxMemberRun Play(void (*start)(Anim*), Anim* caster, int after = 400) {
        Anim* target = caster == left ? right : left;
        EfxMemberRun run;
        start(caster);
        run.darkened = gpProcEfxSpellCast != nullptr;
        EXPECT_EQ(gEfxSpellAnimExists, 1);
        for (int f = 1; f <= 800 && !run.finish; f++) {
            Frame();
            if (!run.hit && (target->state3 & 9) == 9) run.hit = f;
            if (!run.secondBit && (target->state3 & 2)) run.secondBit = f;
            if (!gEfxSpellAnimExists) run.finish = f;
        }
        for (int f = 0; f < after; f++) Frame();
        return run;
    }
    // What every member leaves behind: no sub-effect counted, no darkening, no spell running.
    static void ExpectAllOver(const char* what) {
        EXPECT_EQ(gEfxBgSemaphore, 0) << what;
        EXPECT_EQ(gpProcEfxSpellCast, nullptr) << what;
        EXPECT_EQ(gEfxSpellAnimExists, 0) << what;
    }
};
