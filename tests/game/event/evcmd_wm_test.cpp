// World-map commands: the state bytes each command writes itself, commands that name nodes,
// paths or unit slots outside the state's arrays, and the commands that go on in the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/event/evbuild.h"
#include "game/event/evcmd_wm.h"
#include "game/event/event.h"
#include "game/event/evscr.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "tests/support/script_store.h"

extern const u16 EventScr_T00_WorldMap[];

namespace {

class EvWorldMapTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        memset(&gGmData, 0, sizeof(gGmData));
        memset(gEventSlots, 0, sizeof(gEventSlots));
        memset(gEventActiveQueue, 0, sizeof(gEventActiveQueue));
        memset(gEventCallQueue, 0, sizeof(gEventCallQueue));
        gLCDControlBuffer.evy = 0;
        ResetKeyStatus(gKeyStatusPtr);
    }
    void TearDown() override { DeleteEventEngines(); }
    static void Frame() {
        _UpdateKeyStatus(gKeyStatusPtr, 0);
        Proc_Run(gProcTreeRootArray[3]);
    }
    // Runs a world-map script to its end; the frames it took.
    int Run(const std::vector<u16>& words) {
        const u16* script = scripts.emplace_back(words).data();
        EventEngine_Create(script, EV_EXEC_WORLDMAP);
        int n = 0;
        while (EventEngineExists() && n < 100) Frame(), n++;
        EXPECT_FALSE(EventEngineExists());
        return n;
    }
    static std::vector<u16> Cmd(int opcode, std::vector<u16> args) {
        std::vector<u16> w = {EvCmdWord(opcode, 1 + (int)args.size(), 0)};
        w.insert(w.end(), args.begin(), args.end());
        return w;
    }
    static std::vector<u16> End() { return {EvCmdWord(0x01, 2, 0), 0}; }
    static const u8* Bytes() { return reinterpret_cast<const u8*>(&gGmData); }
    ScriptStore<u16> scripts;
};

// Each command alone on a cleared state writes exactly these bytes (every other byte stays 0).
TEST_F(EvWorldMapTest, CommandsWriteTheTabledStateBytes) {
    struct Case {
        const char* what;
        std::vector<u16> command;
        std::map<int, u8> bytes;
    };
    const Case cases[] = {
        {"camera", Cmd(0x83, {0, 0x0123, 0x0045}), {{0x02, 0x23}, {0x03, 0x01}, {0x04, 0x45}}},
        {"cursor shown", Cmd(0x8A, {0}), {{0x01, 1}}},
        {"cursor", Cmd(0x8C, {0, 5, 6}), {{0x09, 5}, {0x0D, 6}}},
        {"node opened", Cmd(0x93, {0, 3, 0}), {{0x30 + 3 * 4, 1}}},
        {"story node, silently", Cmd(0x9A, {0, 4, 0}), {{0x30 + 4 * 4, 2}}},
        {"story mark", Cmd(0x9B, {0, 28, 0}), {{0x30 + 28 * 4, 2}}},
        {"unit slot on a node", Cmd(0xA6, {0, 6, 9}), {{0x10 + 6 * 4 + 1, 9}}},
        {"skip the world map", Cmd(0xC1, {0}), {{0x00, 0x40}}},
        {"no fade", Cmd(0xC2, {0}), {{0x00, 0x80}}},
        {"scroll of no duration", Cmd(0x86, {0, 0, 0, 0x20, 0x30, 0, 0}), {{0x02, 0x20}, {0x04, 0x30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::vector<u16> words = c.command;
        for (u16 w : End()) words.push_back(w);
        Run(words);
        for (int i = 0; i < (int)sizeof(GmData); i++) {
            auto it = c.bytes.find(i);
            EXPECT_EQ(Bytes()[i], it == c.bytes.end() ? 0 : it->second) << "byte 0x" << std::hex << i;
        }
    }
}

// The test campaign's world-map script leaves exactly these state bytes.
TEST_F(EvWorldMapTest, CampaignWorldMapScriptGivesTheTabledBytes) {
    const std::map<int, u8> expect = {
        {0x00, 0x80},                      // no fade
        {0x01, 1},                         // cursor shown
        {0x02, 0x40}, {0x04, 0x20},        // camera (64, 32)
        {0x09, 3}, {0x0D, 4},              // cursor (3, 4), 8 fraction bits
        {0x10 + 1, 3},                     // unit slot 0 on node 3
        {0x30 + 3 * 4, 1},                 // node 3 open
        {0x30 + 4 * 4, 3},                 // node 4 open and the story node
    };
    EventEngine_Create(EventScr_T00_WorldMap, EV_EXEC_WORLDMAP);
    for (int n = 0; EventEngineExists() && n < 100; n++) Frame();
    EXPECT_FALSE(EventEngineExists());
    for (int i = 0; i < (int)sizeof(GmData); i++) {
        auto it = expect.find(i);
        EXPECT_EQ(Bytes()[i], it == expect.end() ? 0 : it->second) << "byte 0x" << std::hex << i;
    }
}

// Clearing commands take away only their own bits.
TEST_F(EvWorldMapTest, NodeBitsAreClearedOneByOne) {
    gGmData.nodes[5].state = 3;
    gGmData.nodes[6].state = 3;
    std::vector<u16> words = Cmd(0x94, {0, 5, 0});
    for (u16 w : Cmd(0x9D, {0, 6, 0})) words.push_back(w);
    for (u16 w : End()) words.push_back(w);
    Run(words);
    EXPECT_EQ(gGmData.nodes[5].state, 2);
    EXPECT_EQ(gGmData.nodes[6].state, 1);
}

// A node, path, unit slot or face slot outside the state's arrays is passed over: nothing is
// written and the script goes on to its end.
TEST_F(EvWorldMapTest, OutOfRangeNodesPathsAndSlotsArePassedOver) {
    const std::vector<u16> bad[] = {
        Cmd(0x93, {0, 29, 0}),          Cmd(0x94, {0, 0xFFFF, 0}),    Cmd(0x9A, {0, 200, 0}),
        Cmd(0x9B, {0, 29, 0}),          Cmd(0xA6, {0, 7, 1}),         Cmd(0xA6, {0, 1, 29}),
        Cmd(0x84, {0, 40, 0}),          Cmd(0x85, {0, 9, 0}),          Cmd(0x85, {0, 1, 0}),         Cmd(0x91, {0, 32, 0}),
        Cmd(0x92, {0, 0xFFFF, 0}),      Cmd(0x90, {0, 33, 0}),        Cmd(0xA9, {0, 8, 0, 0, 3, 0, 0}),
        Cmd(0xC3, {0, 7, 1, 0, 0}),     Cmd(0xC5, {4, 0, 0}),         Cmd(0x87, {0, 0, 0, 29, 0, 0, 0}),
    };
    std::vector<u16> words;
    for (const auto& c : bad) words.insert(words.end(), c.begin(), c.end());
    std::vector<u16> last = Cmd(0xC1, {0});
    words.insert(words.end(), last.begin(), last.end());
    for (u16 w : End()) words.push_back(w);
    gGmData.units[1].location = 40;   // a unit standing on no node of the table
    Run(words);
    EXPECT_EQ(gGmData.state, 0x40) << "the script did not reach its last command";
    for (int i = 1; i < (int)sizeof(GmData); i++)
        EXPECT_EQ(Bytes()[i], i == 0x10 + 1 * 4 + 1 ? 40 : 0) << "byte 0x" << std::hex << i;
}

// A scroll of no duration and the big-map wait with no big map go on in the same frame; the
// other waits and no-ops yield one.
TEST_F(EvWorldMapTest, WhichCommandsGoOnInTheSameFrame) {
    struct Case {
        const char* what;
        std::vector<u16> command;
        int result;
    };
    const Case cases[] = {
        {"scroll of no duration", Cmd(0x86, {0, 0, 0, 8, 8, 0, 0}), EVC_ADVANCE_CONTINUE},
        {"scroll of 20 frames", Cmd(0x86, {0, 0, 0, 8, 8, 20, 0}), EVC_ADVANCE_YIELD},
        {"big-map wait, no big map", Cmd(0xB7, {0}), EVC_ADVANCE_CONTINUE},
        {"scroll wait, no scroll", Cmd(0x89, {0}), EVC_ADVANCE_YIELD},
        {"no-op", Cmd(0x8D, {0}), EVC_ADVANCE_YIELD},
        {"no-op 0xCA", Cmd(0xCA, {0}), EVC_ADVANCE_CONTINUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Proc_Init();   // no task of an earlier case (a scroll) is left running
        EventEngineProc engine{};
        engine.pc = c.command.data();
        EXPECT_EQ(GetEventCmdHandler(c.command[0] >> 8)(&engine), c.result);
        engine.flags = EV_FLAG_SKIPPING;
        EXPECT_EQ(GetEventCmdHandler(c.command[0] >> 8)(&engine), EVC_ADVANCE_CONTINUE) << "while skipping";
    }
}

}  // namespace
