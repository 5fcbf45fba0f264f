// The event map effects: the earthquake, the warp and the stone shatter.
#include <gtest/gtest.h>
#include "game/event/evmapfx.h"
#include "game/event/evscr.h"
#include "tests/game/event/trigger_fixture.h"

namespace triggertest {
namespace {

// The effects' sounds are off: the test cartridge's song table holds only the few songs of the
// sound tests.
class MapEffectTest : public TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        gPlaySt.config |= 0x02;
    }
};

// A second earthquake changes the running one's kind and direction instead of starting another.
TEST_F(MapEffectTest, ASecondEarthquakeChangesTheRunningOne) {
    StartEventEarthQuake(EVQUAKE_MAP, EVQUAKE_HORIZONTAL, 0);
    Proc* first = Proc_Find(ProcScr_EventEarthQuake);
    ASSERT_TRUE(first);
    StartEventEarthQuake(EVQUAKE_BG3, EVQUAKE_VERTICAL, 1);
    EXPECT_EQ(Proc_Find(ProcScr_EventEarthQuake), first);
    auto* q = reinterpret_cast<EventQuakeProc*>(first);
    EXPECT_EQ(q->kind, EVQUAKE_BG3);
    EXPECT_EQ(q->direction, EVQUAKE_VERTICAL);
    EndEventEarthQuake();
    EXPECT_FALSE(Proc_Find(ProcScr_EventEarthQuake));
}

// The warp out shows its 16 cells two frames each (about twice as fast with A held, when the
// script allows it), then clears BG0; the warp in shows the same cells in reverse order.
TEST_F(MapEffectTest, TheWarpShowsItsSixteenCellsInThirtyTwoFrames) {
    struct Case {
        int kind, aSpeedsUp;
        u16 held;
        int minFrames, maxFrames;
    };
    const Case cases[] = {
        {EVWARP_OUT, 0, 0, 30, 34},
        {EVWARP_OUT, 0, A_BUTTON, 30, 34},   // A speeds it up only when the script allows
        {EVWARP_OUT, 1, A_BUTTON, 14, 19},
        {EVWARP_IN, 0, 0, 30, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " speed-up " << c.aSpeedsUp << " keys " << c.held);
        Reset();
        gPlaySt.config |= 0x02;
        EvScript s;
        EvWait(s, 200);
        EvEnd(s);
        scripts_.push_back(s.words);
        EventEngineProc* engine = EventEngine_Create(scripts_.back().data(), EV_EXEC_PLAIN);
        StartEventWarpAnim(engine, 3, 2, c.kind, c.aSpeedsUp);
        EXPECT_TRUE(EventWarpAnimExists());
        int frames = 0;
        while (EventWarpAnimExists() && frames < 100) Frame(c.held), frames++;
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(gBG0TilemapBuffer[0], 0) << "BG0 was not cleared at the end";
        EXPECT_TRUE(EventEngineExists()) << "the warp blocked or ended its engine";
        DeleteEventEngines();
    }
}

// The stone shatter holds its engine until the BG effect is done, then puts the map's BG
// priorities back.
TEST_F(MapEffectTest, StoneShatterHoldsTheEngineUntilItsEffectEnds) {
    Unit* unit = PutUnit(0x81, kSoldier, kSwordfighter, 3, 3);
    EvScript s;
    EvEnd(s);
    scripts_.push_back(s.words);
    EventEngineProc* engine = EventEngine_Create(scripts_.back().data(), EV_EXEC_PLAIN);
    StartStoneShatterAnim(unit, engine);
    EXPECT_EQ(reinterpret_cast<Proc*>(engine)->lockCount, 1) << "the engine does not wait";
    EXPECT_EQ(gLCDControlBuffer.bgcnt[3].cnt & 3, 3);
    EXPECT_LT(RunToEnd(), 20);
    EXPECT_FALSE(Proc_Find(gProcScr_StoneShatterEvent));
}

}  // namespace
}  // namespace triggertest
