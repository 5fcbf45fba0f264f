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
#include "tests/port/render_scene.h"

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
        // The units' home places, where the spell quakes put them back.
        gEkrXPosReal[0] = 92;
        gEkrXPosReal[1] = 148;
        gEkrYPosReal[0] = gEkrYPosReal[1] = 88;
        gEkrBgPosition = 0;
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
        memset(gBG1TilemapBuffer, 0, 0x800);
        InitOam(0);
    }
    void TearDown() override {
        EndAllEfxStatusUnits();
        Proc_Init();
        AnimClearAll();
    }
    // One frame of the scene's effect trees and the sprites' scripts.
    static void Frame() {
        Proc_Run(gProcTreeRootArray[0]);
        Proc_Run(gProcTreeRootArray[3]);
        gOamHiPutIt = gOam;
        gOamAffinePutId = 0;
        AnimUpdateAll();
        Proc_Run(gProcTreeRootArray[4]);
    }
    static void Frames(int n) {
        for (int f = 0; f < n; f++) Frame();
    }
    // The anims alive: the pool's size less the ones that can still be made.
    static int LiveAnims() {
        Anim* made[kAnimPoolSize];
        int n = 0;
        while (n < kAnimPoolSize && (made[n] = AnimCreate(AnimScr_BanimEmpty, 1)) != nullptr) n++;
        for (int i = 0; i < n; i++) AnimDelete(made[i]);
        return kAnimPoolSize - n;
    }
    // For pictures: the machine and the renderer started, the scene's layers as the map leaves
    // them, a black palette.
    static void PictureSetUp() {
        render_scene::ClearMachine();
        render_scene::StartRenderer();
        ClearTileRigistry();
        SetupBackgrounds(nullptr);
        memset(gPaletteBuffer, 0, sizeof gPaletteBuffer);
        EnablePaletteSync();
    }
    // A frame with the VBlank's uploads of the display registers, maps, palette and tiles.
    static void FrameWithUploads() {
        Frame();
        FlushLCDControl();
        FlushBackgrounds();
        FlushTiles();
    }
    // A colour as the blend shows it over the black backdrop: each channel weighted by eva / 16.
    static u16 Weighted(u16 colour, int eva) {
        u16 out = 0;
        for (int k = 0; k < 3; k++) out |= (u16)(((colour >> (5 * k) & 31) * eva / 16) << (5 * k));
        return out;
    }
    static u16 PicturePixel(int x, int y) {
        render_scene::RenderOneFrame();
        return render_scene::Pixel(x, y);
    }
    // BG palette bank 1 (the spell background's) and sprite bank 2 (the spell sprites').
    static const u16* BgBank1() { return &gPaletteBuffer[16]; }
    static const u16* ObjBank2() { return &gPaletteBuffer[256 + 32]; }
    // The target's round type (the caster reads the other side's round).
    void TargetRound(Anim* caster, int type) { gAnimRoundData[caster == left ? 1 : 0] = (u16)type; }
    // Plays the member from `caster` until it stops running, then `after` frames more.
    EfxMemberRun Play(void (*start)(Anim*), Anim* caster, int after = 400) {
        Anim* target = caster == left ? right : left;
        EfxMemberRun run;
        RNState seeds = gRNSeeds;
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
        EXPECT_EQ(memcmp(&seeds, &gRNSeeds, sizeof seeds), 0) << "the game's random numbers are not drawn";
        return run;
    }
    // What every member leaves behind: no sub-effect counted, no darkening, no spell running,
    // no effect sprite left in the pool (only the two units').
    static void ExpectAllOver(const char* what) {
        EXPECT_EQ(gEfxBgSemaphore, 0) << what;
        EXPECT_EQ(gpProcEfxSpellCast, nullptr) << what;
        EXPECT_EQ(gEfxSpellAnimExists, 0) << what;
        EXPECT_EQ(LiveAnims(), 2) << what;
    }
};
