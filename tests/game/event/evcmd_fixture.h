// Shared pieces of the event-command tests: cleared event slots and queues, scripts run from
// buffers the test keeps for as long as the engine reads them, and the test chapter loaded
// for scripts that move units.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "game/bmap/mu.h"
#include "game/bmap/muctrl.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/event/evbuild.h"
#include "game/event/event.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"
#include "tests/support/script_store.h"

namespace evcmdtest {

// No slot values, no queued or called scripts, and the screen not faded.
inline void ClearEventQueues() {
    std::memset(gEventSlots, 0, sizeof(gEventSlots));
    std::memset(gEventSlotQueue, 0, sizeof(gEventSlotQueue));
    std::memset(gEventCallQueue, 0, sizeof(gEventCallQueue));
    std::memset(gEventActiveQueue, 0, sizeof(gEventActiveQueue));
    gLCDControlBuffer.evy = 0;
}

// Starts the script, ended and with `flagAfter` set after its commands, from a copy kept in
// `kept`.
inline EventEngineProc* StartKeptScript(ScriptStore<u16>& kept, EvScript s, int flagAfter,
                                        u16 flags = 0) {
    EvSetFlag(s, flagAfter);
    EvEnd(s);
    EXPECT_EQ(s.error, "");
    EventEngineProc* engine = EventEngine_Create(kept.emplace_back(s.words).data(), EV_EXEC_PLAIN);
    engine->flags |= flags;
    return engine;
}

inline EventEngineProc* StdEventEngine() {
    return reinterpret_cast<EventEngineProc*>(Proc_Find(ProcScr_StdEventEngine));
}

// Chapter 0 with cleared keys and event queues; the engines, unit moves and sprites a case
// leaves are ended after it.
class EvChapterTest : public bmmaptest::BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        ResetKeyStatus(gKeyStatusPtr);
        LoadChapterForMus();
        ClearEventQueues();
    }
    void TearDown() override {
        DeleteEventEngines();
        Proc_EndEach(ProcScr_MuCtrl);
        EndAllMus();
        gEventREDAs.used = 0;
        BmMapTest::TearDown();
    }
    // A frame of tree 3 (the engine, camera and cross-fades) and tree 5 (the unit moves).
    static void Frame(u16 held = 0) {
        _UpdateKeyStatus(gKeyStatusPtr, held);
        RunMuFrame();
    }
};

}  // namespace evcmdtest
