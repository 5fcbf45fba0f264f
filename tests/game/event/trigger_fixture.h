// The trigger, quote and tutorial tests: the unit tables and a small map, cleared event state,
// frames of the event engines' task tree, and chapter records the test builds (on the extra
// map's record, which names its event record by pointer).
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <deque>
#include <vector>
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/event/evbuild.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "game/event/evtrigger.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/unit_fixture.h"
#include "tests/support/script_store.h"

namespace triggertest {

using namespace unittest;

constexpr int kChapterT00 = 0, kChapterT01 = 1;

class TriggerTest : public UnitTablesTest {
protected:
    void SetUp() override {
        UnitTablesTest::SetUp();
        savedExtraMap_ = gExtraMapInfo;
        Reset();
    }
    // A fresh start inside a test (one case of a table): no engines, units, flags or events.
    void Reset() {
        DeleteEventEngines();
        Proc_Init();
        InitUnits();
        memset(&gPlaySt, 0, sizeof(gPlaySt));
        memset(&gActionData, 0, sizeof(gActionData));
        gActiveUnit = nullptr;
        info_ = {};
        memset(gEventSlots, 0, sizeof(gEventSlots));
        memset(gEventSlotQueue, 0, sizeof(gEventSlotQueue));
        memset(gEventCallQueue, 0, sizeof(gEventCallQueue));
        memset(gEventActiveQueue, 0, sizeof(gEventActiveQueue));
        gEventSlotCounter = 0;
        ClearActiveEventRegistry();
        ResetChapterFlags();
        ResetPermanentFlags();
        ResetKeyStatus(gKeyStatusPtr);
    }
    void TearDown() override {
        DeleteEventEngines();
        Proc_Init();
        gExtraMapInfo = savedExtraMap_;
        UnitTablesTest::TearDown();
    }

    // One frame of tree 3, where the engines and their children run.
    static void Frame(u16 held = 0) {
        _UpdateKeyStatus(gKeyStatusPtr, held);
        Proc_Run(gProcTreeRootArray[3]);
    }
    // Frames until no engine runs, at most `limit`; the number run.
    static int RunToEnd(int limit = 400) {
        int n = 0;
        while ((EventEngineExists() || BattleEventEngineExists()) && n < limit) Frame(), n++;
        return n;
    }
    static EventEngineProc* Engine() {
        return reinterpret_cast<EventEngineProc*>(Proc_Find(ProcScr_StdEventEngine));
    }
    static EventEngineProc* BattleEngine() {
        return reinterpret_cast<EventEngineProc*>(Proc_Find(ProcScr_BattleEventEngine));
    }

    // A script that sets the flag and ends, kept for the test's length.
    const u16* FlagScript(int flag) {
        EvScript s;
        EvSetFlag(s, flag);
        EvEnd(s);
        return scripts_.emplace_back(s.words).data();
    }
    const u32* Keep(const EvList& l) {
        EXPECT_EQ(l.error, "");
        EvList ended = l;
        EvListEndEntry(ended);
        return lists_.emplace_back(ended.words).data();
    }
    // Plays the chapter whose event record is `info` (the extra map's chapter).
    void PlayRecord(const ChapterEventInfo* info) {
        gExtraMapInfo.eventData = info;
        gPlaySt.chapterIndex = kExtraMapChapter;
        // The test campaign's node 7 holds the extra map's chapter: as the story node, the
        // map is a story map (no world-map place leads to it otherwise: a skirmish).
        std::memset(&gGmData, 0, sizeof gGmData);
        gGmData.nodes[7].state = 0x02;
    }

    ScriptStore<u16> scripts_;
    ScriptStore<u32> lists_;
    ChapterEventInfo info_{};

private:
    ExtraMapInfo savedExtraMap_;
};

}  // namespace triggertest
