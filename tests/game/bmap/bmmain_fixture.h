// The battle map on the test campaign's chapters: cleared procs, units and states, the
// frame handlers installed, and frames run through the real main pass.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/action.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/bmap/weather.h"
#include "game/engine/ais.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/talk.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "port/frame.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/render.h"
#include "port/startup.h"

namespace bmaptest {

// The test campaign's chapters: 0 is 20 x 12 with snow, 1 is 15 x 10.
constexpr int kChapterT00 = 0, kChapterT01 = 1;
constexpr int kSongPlayer = 33, kSongEnemy = 34, kSongAlly = 35;

// The label block a proc's cursor is in (a cursor on a label is in that label's block).
inline int LabelOf(const Proc* proc) {
    int label = -1;
    for (const ProcCmd* c = proc->script; c <= proc->cursor && c->opcode != PROC_OP_DELETE; c++)
        if (c->opcode == PROC_OP_LABEL) label = c->argument;
    return label;
}

// A level-1 unit of the character (class its default) at (x, y); allegiance 0 blue,
// 1 green, 2 red.
inline UnitDefinition Def(int charId, int allegiance, int x, int y) {
    UnitDefinition def{};
    def.charIndex = (u8)charId;
    def.allegiance = (u8)allegiance;
    def.level = 1;
    def.xPosition = (u16)x;
    def.yPosition = (u16)y;
    return def;
}

// Stands in for game control: a proc that waits while the battle map runs.
inline const ProcCmd kWaitingParent[] = {PROC_BLOCK, PROC_END};

class BattleMapTest : public testing::Test {
protected:
    void SetUp() override {
        savedLimit_ = gPortFrameLimit;
        gPortFrameLimit = 0;
        // The frames run their scanlines and interrupts; the pictures are not needed.
        savedRender_ = gRenderEnabled;
        gRenderEnabled = 0;
        Proc_Init();
        // No sprite animations, AP handles or map sprites of an earlier test (their procs are
        // gone with the pool).
        AnimClearAll();
        AP_ClearAll();
        InitMus();
        // Nor the face slots of an earlier test's portraits: the chapter start ends every
        // face it finds, and ending a record of the cleared pool would free it twice.
        std::memset(gFaces, 0, sizeof gFaces);
        // The backgrounds as the game entry sets them up (a sync an earlier test asked for
        // would otherwise copy to tile maps of nowhere).
        SetupBackgrounds(nullptr);
        InitUnits();
        ClearTraps();
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        // The game option "battle animations off": every battle but a scripted one plays on the map
        // (these tests run no battle scene).
        gPlaySt.config2 = 1 << 1;
        std::memset(&gActionData, 0, sizeof(gActionData));
        gActiveUnit = nullptr;
        // As in a process of its own: the random numbers from their first state, the clock at
        // 0, no event flags, and no save memory (an earlier test's would take the suspend saves
        // the phases write).
        static const u16 kFirstRnState[3] = {};
        LoadRNState(kFirstRnState);
        gGameClock = 0;   // the palette pulses and sprite frames follow the clock
        sAnswer = 0;
        ResetChapterFlags();
        ResetPermanentFlags();
        gBoolSramWorking = 0;
        SetInterrupt_LCDVBlank(OnVBlank);
        REG_IME = 1;
        REG_DISPSTAT = 0x0008;
    }
    void TearDown() override {
        Proc_Init();
        InitUnits();
        SetSecondaryHBlankHandler(nullptr);
        SetInterrupt_LCDVBlank(nullptr);
        REG_IME = 0;
        REG_IE = 0;
        REG_DISPSTAT = 0;
        gPlaySt.chapterWeatherId = 0;
        gPortFrameLimit = savedLimit_;
        gRenderEnabled = savedRender_;
    }

    // The chapter started under a waiting stand-in for game control.
    Proc* StartChapter(int chapter) {
        gPlaySt.chapterIndex = (u8)chapter;
        parent_ = Proc_Start(kWaitingParent, PROC_TREE(3));
        StartBattleMap(parent_);
        // The scratch grid starts empty, whatever an earlier test left there (the computer
        // player's danger map, say), as the opening's scripted moves reserve their tiles in it.
        BmMapFill(gBmMapOther, 0);
        return Proc_Find(gProc_BMapMain);
    }
    // One frame: the main pass and the VBlank it waits for. While a scene runs (the test
    // chapter opens with a conversation), or a battle's quote waits, A is pressed afresh every
    // other frame to answer it; otherwise no key is down.
    static void Frame(int n = 1) {
        for (int i = 0; i < n; i++) {
            const u16 held = (EventEngineExists() || IsTalkActive()) && (++sAnswer & 1) ? A_BUTTON : 0;
            REG_KEYINPUT = (u16)(~held & 0x3FF);
            OnMain();
        }
    }

    Proc* parent_ = nullptr;
    // The frames of the answer so far: each test starts on an unpressed frame.
    static inline u32 sAnswer = 0;

private:
    u32 savedLimit_ = 0;
    u32 savedRender_ = 0;
};

}  // namespace bmaptest
