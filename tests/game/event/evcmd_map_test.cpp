// The map, camera and unit event commands on the test chapter: map changes, the camera, gifts,
// AI changes, unit states and moves, and a skipped scene ending in the state of a played one.
#include <gtest/gtest.h>
#include <cstring>
#include <deque>
#include <vector>
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmst.h"
#include "game/bmap/mu.h"
#include "game/bmap/muctrl.h"
#include "game/engine/ap.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/music.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/event/evbuild.h"
#include "game/event/evcmd_map.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "game/event/evscr.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"
#include "tests/game/event/evcmd_fixture.h"
#include "tests/support/script_store.h"

using namespace bmmaptest;

extern const u16 EventScr_T00_OpeningScene[];

namespace {

constexpr int kFlagAfter = 30;   // set by the command after the one a case looks at
constexpr int kVulnerary = 0x6C;

class EvCmdMapTest : public evcmdtest::EvChapterTest {
protected:
    void SetUp() override {
        EvChapterTest::SetUp();
        ResetChapterFlags();
    }
    static int RunToEnd(int limit = 600) {
        int n = 0;
        while (EventEngineExists() && n < limit) Frame(), n++;
        return n;
    }
    static EventEngineProc* Engine() { return evcmdtest::StdEventEngine(); }
    // Starts the script (ended and with flag kFlagAfter set after its commands).
    EventEngineProc* Start(EvScript s, u16 flags = 0) {
        return evcmdtest::StartKeptScript(scripts_, std::move(s), kFlagAfter, flags);
    }
    void Run(EvScript s, u16 flags = 0) {
        Start(std::move(s), flags);
        RunToEnd();
    }
    static void SetPosition(int x, int y) { gEventSlots[EVSLOT_POSITION] = x | y << 16; }
    ScriptStore<u16> scripts_;
};

// ---- Map changes ----

struct MapChangeCase {
    const char* name;
    u16 word;            // the id word
    int slotX, slotY;    // slot 0xB
    int queueCount;      // slot 0xD (the queue holds id 1 throughout)
    bool opens;
};

TEST_F(EvCmdMapTest, TheDoorOpensByIdByTileAndFromTheQueue) {
    const MapChangeCase cases[] = {
        {"by id", 1, 0, 0, 0, true},
        {"the change covering slot 0xB's tile", 0xFFFF, 17, 3, 0, true},
        {"every id of the slot queue", 0xFFFD, 0, 0, 1, true},
        {"a queue count beyond the queue reads 30 entries", 0xFFFD, 0, 0, 200, true},
        {"no change covers the tile: the script ends", 0xFFFF, 0, 0, 0, false},
    };
    for (const MapChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadChapter(0);
        const int door = gBmMapTerrain[3][17];
        ClearFlag(kFlagAfter);
        SetPosition(c.slotX, c.slotY);
        for (int i = 0; i < kEventSlotQueueMax; i++) gEventSlotQueue[i] = 1;
        gEventSlots[EVSLOT_QUEUE_COUNT] = c.queueCount;
        EvScript s;
        EvEmit(s, 0x27, 0, {c.word});
        Run(s);
        EXPECT_EQ(IsMapChangeEnabled(1), c.opens);
        EXPECT_EQ(gBmMapTerrain[3][17] != door, c.opens) << "the door's square became plain";
        EXPECT_EQ(CheckFlag(kFlagAfter), c.opens);
        EXPECT_EQ(gEventSlots[EVSLOT_QUEUE_COUNT], c.queueCount) << "the queue stays as it was";
    }
}

// An applied change is not applied again, and the command still lets the frame go; reverting
// closes the door again.
TEST_F(EvCmdMapTest, AnAppliedChangeYieldsTheFrameAndRevertCloses) {
    const int doorTerrain = gBmMapTerrain[3][17];
    TriggerMapChanges(1, 0, nullptr);
    EvScript s;
    EvEmit(s, 0x27, 0, {1});
    Start(s, EV_FLAG_DARK);
    Frame();   // the command (a created engine starts on the next frame)
    EXPECT_FALSE(CheckFlag(kFlagAfter));
    Frame();
    EXPECT_TRUE(CheckFlag(kFlagAfter));
    RunToEnd();

    EvScript revert;
    EvEmit(revert, 0x27, 1, {1});
    Run(revert);
    EXPECT_FALSE(IsMapChangeEnabled(1));
    EXPECT_EQ(gBmMapTerrain[3][17], doorTerrain);
}

// ---- Camera ----

TEST_F(EvCmdMapTest, TheCameraGoesToAUnit) {
    PutUnit(1, kLordChar, 18, 6);
    RefreshEntityBmMaps();
    const int wantX = GetCameraAdjustedX(18 * 16), wantY = GetCameraAdjustedY(6 * 16);
    ASSERT_NE(wantX, 0) << "the test needs a camera that moves";
    EvScript s;
    EvEmit(s, 0x26, 1, {(u16)kLordChar});

    // On a dark screen at once, and the script goes on in the same frame.
    Start(s, EV_FLAG_DARK);
    Frame();
    Frame();
    EXPECT_EQ(gBmSt.cameraX, wantX);
    EXPECT_EQ(gBmSt.cameraY, wantY);
    EXPECT_EQ(gBmSt.cursorX, 18);
    EXPECT_TRUE(CheckFlag(kFlagAfter));
    RunToEnd();

    // Otherwise the camera glides there while the script waits.
    gBmSt.cameraX = gBmSt.cameraY = 0;
    ClearFlag(kFlagAfter);
    Start(s);
    Frame();
    Frame();
    EXPECT_FALSE(CheckFlag(kFlagAfter));
    EXPECT_NE(gBmSt.cameraX, wantX);
    RunToEnd();
    EXPECT_EQ(gBmSt.cameraX, wantX);
    EXPECT_TRUE(CheckFlag(kFlagAfter));
}

TEST_F(EvCmdMapTest, ACameraOnAMissingUnitIsSkipped) {
    EvScript s;
    EvEmit(s, 0x26, 1, {(u16)kRiderChar});
    Run(s);
    EXPECT_TRUE(CheckFlag(kFlagAfter));
    EXPECT_EQ(gBmSt.cameraX, 0);
}

// ---- Gifts ----

TEST_F(EvCmdMapTest, GiftsOfItemsAndGold) {
    Unit* lord = PutUnit(1, kLordChar, 2, 2);
    gEventSlots[EVSLOT_VALUE2] = kVulnerary;
    EvScript item;
    EvEmit(item, 0x37, 0, {(u16)kLordChar});
    Run(item);
    EXPECT_TRUE(UnitHasItem(lord, kVulnerary));

    struct GoldCase {
        int sub, gold, value, after;
    };
    const GoldCase golds[] = {{1, 100, 50, 150}, {2, 100, 30, 70}, {2, 100, 300, 0}};
    for (const GoldCase& c : golds) {
        gPlaySt.partyGold = c.gold;
        gEventSlots[EVSLOT_VALUE2] = c.value;
        EvScript s;
        EvEmit(s, 0x37, c.sub, {(u16)kLordChar});
        Run(s);
        EXPECT_EQ(gPlaySt.partyGold, c.after) << "sub-code " << c.sub << ", " << c.value;
    }
}

// ---- AI ----

struct AiCase {
    const char* name;
    u32 slot1;
    u32 state;
    int ai1, ai2;    // after
    bool counters;   // the changed bytes' counters cleared
    bool flag;       // AI flags bit 3
};

TEST_F(EvCmdMapTest, AiChangesKeepTheBytesTheirKeepValuesName) {
    const AiCase cases[] = {
        {"0x1315 changes nothing", 0x1315, 0, 3, 4, false, false},
        {"0x0C15 keeps AI 1 and sets AI 2 to 12 with the flag", 0x0C15, 0, 3, 12, true, true},
        {"both bytes set", 0x0706, 0, 6, 7, true, false},
        {"a hidden unit is left alone", 0x0706, US_HIDDEN, 3, 4, false, false},
        {"a dead unit is left alone", 0x0706, US_DEAD, 3, 4, false, false},
    };
    for (int bySquare = 0; bySquare < 2; bySquare++)
        for (const AiCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (bySquare ? ", by square" : ", by character"));
            Unit* u = PutUnit(0x81, kSoldierChar, 4, 5);
            u->state = c.state;
            u->ai1 = 3, u->ai2 = 4, u->ai1data = 9, u->ai2data = 9, u->unk0A = 0;
            RefreshEntityBmMaps();
            gEventSlots[EVSLOT_VALUE] = (s32)c.slot1;
            EvScript s;
            EvEmit(s, 0x39, bySquare, {bySquare ? EvPosition(4, 5) : (u16)kSoldierChar});
            Run(s);
            EXPECT_EQ(u->ai1, c.ai1);
            EXPECT_EQ(u->ai2, c.ai2);
            EXPECT_EQ(u->ai2data, c.counters ? 0 : 9);
            EXPECT_EQ((u->unk0A & 0x08) != 0, c.flag);
        }
}

// ---- Unit states ----

TEST_F(EvCmdMapTest, AFactionChangeNeedsAFreeRecord) {
    PutUnit(0x81, kSoldierChar, 4, 5);
    EvScript s;
    EvEmit(s, 0x34, 3, {(u16)kSoldierChar});   // to the allies
    for (int i = 1; i <= 20; i++) PutUnit(0x40 + i, kPickChar, i % 8, 8 + i / 8);
    Run(s);
    EXPECT_EQ(GetUnitFromCharIdAndFaction(kSoldierChar, 0x80), GetUnit(0x81)) << "the unit stays an enemy";
    EXPECT_FALSE(CheckFlag(kFlagAfter)) << "the command failed";

    ClearUnit(GetUnit(0x45));
    Run(s);
    Unit* moved = GetUnitFromCharId(kSoldierChar);
    ASSERT_TRUE(moved);
    EXPECT_EQ(UNIT_FACTION(moved), 0x40);
    EXPECT_TRUE(CheckFlag(kFlagAfter));
}

TEST_F(EvCmdMapTest, StateChangesFromSlotOne) {
    struct Case {
        const char* name;
        int sub;
        s32 value;
        u32 before, after;
        int hp;
    };
    const Case cases[] = {
        {"hide", 0, 0, 0, US_HIDDEN | US_BIT16 | US_BIT26, 20},
        {"show", 1, 0, US_HIDDEN | US_BIT16 | US_BIT26 | US_DEAD, US_DEAD, 20},
        {"HP 0 marks it dead", 5, 0, 0, US_DEAD, 0},
        {"HP 7", 5, 7, 0, 0, 7},
        {"deployed", 8, 1, US_NOT_DEPLOYED, 0, 20},
        {"not deployed", 8, 0, 0, US_NOT_DEPLOYED, 20},
        {"deployment as remembered", 8, -1, US_BIT21, US_BIT21 | US_NOT_DEPLOYED, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* u = PutUnit(1, kLordChar, 3, 3);
        u->state = c.before;
        gEventSlots[EVSLOT_VALUE] = c.value;
        EvScript s;
        EvEmit(s, 0x34, c.sub, {(u16)kLordChar});
        Run(s);
        EXPECT_EQ(u->state, c.after);
        EXPECT_EQ(u->curHP, c.hp);
    }
}

// ---- Moves ----

TEST_F(EvCmdMapTest, ANegativeSpeedPlacesTheUnitAtOnce) {
    Unit* u = PutUnit(1, kLordChar, 2, 2);
    RefreshEntityBmMaps();
    EvScript s;
    EvEmit(s, 0x2F, 0, {(u16)-1, (u16)kLordChar, EvPosition(5, 2)});
    Start(s);
    Frame();
    Frame();
    EXPECT_EQ(u->xPos, 5);
    EXPECT_EQ(u->yPos, 2);
    EXPECT_FALSE(MuCtrExists());
}

// Waypoints come from the slot queue, two words each; a count past the queue's 30 words reads
// only the queue.
TEST_F(EvCmdMapTest, WaypointsFromTheQueueStayInsideIt) {
    Unit* u = PutUnit(1, kLordChar, 2, 2);
    RefreshEntityBmMaps();
    for (int i = 0; i < kEventSlotQueueMax; i += 2) {
        gEventSlotQueue[i] = 5 | 4 << 6;   // (5, 4)
        gEventSlotQueue[i + 1] = 0;
    }
    gEventSlots[EVSLOT_QUEUE_COUNT] = 99;
    gEventSlotCounter = 0x7777777;   // what lies after the queue
    EvScript s;
    EvEmit(s, 0x2F, 3, {(u16)-1, (u16)kLordChar, 0});
    Run(s);
    EXPECT_EQ(u->xPos, 5);
    EXPECT_EQ(u->yPos, 4);
}

// ---- Queries ----

TEST_F(EvCmdMapTest, UnitQueries) {
    Unit* enemy = PutUnit(0x81, kSoldierChar, 6, 4);
    enemy->state = US_NOT_DEPLOYED;
    struct Case {
        int sub, who;
        s32 result;
        bool fails;
    };
    const Case cases[] = {
        {0, kSoldierChar, 1, false}, {0, kRiderChar, 0, false}, {2, kSoldierChar, 1, false},
        {3, kSoldierChar, 0, false}, {5, kSoldierChar, 2, false}, {6, kSoldierChar, 6 | 4 << 16, false},
        {7, kSoldierChar, GetUnit(0x81)->pClassData->number, false}, {7, kRiderChar, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-code " << c.sub << ", character " << c.who);
        ClearFlag(kFlagAfter);
        gEventSlots[EVSLOT_RESULT] = -5;
        EvScript s;
        EvEmit(s, 0x33, c.sub, {(u16)c.who});
        Run(s);
        EXPECT_EQ(gEventSlots[EVSLOT_RESULT], c.result);
        EXPECT_EQ(CheckFlag(kFlagAfter), !c.fails);
    }
}

// ---- Sprite palettes and menu overrides ----

TEST_F(EvCmdMapTest, SpritePaletteChoicesTakeOnlyAnotherFactionsColours) {
    auto palette = [](int p) { return &gPaletteBuffer[(16 + p) * 16]; };
    auto rom = [](u32 address) { return reinterpret_cast<const u16*>((uintptr_t)address); };
    EvScript s;
    EvEmit(s, 0x2D, 0, {0x0432});   // 12 red, 13 green, 14 sepia
    EventEngineProc* engine = Start(s);
    Frame();
    EXPECT_EQ(engine->spritePalette, 0x0432) << "the engine keeps the choice";
    RunToEnd();
    EXPECT_EQ(memcmp(palette(12), rom(kPalMapSpriteRed), 32), 0);
    EXPECT_EQ(memcmp(palette(13), rom(kPalMapSpriteGreen), 32), 0);
    EXPECT_EQ(memcmp(palette(14), rom(kPalMapSpriteSepia), 32), 0);

    // A palette's own faction colour (and numbers past sepia) leave what the factions load.
    ChangeUnitSpritePalette(0);
    std::vector<u16> own(palette(12), palette(15));
    ChangeUnitSpritePalette(0x0F21);   // 12 blue, 13 red, 14 none
    EXPECT_EQ(std::vector<u16>(palette(12), palette(15)), own);
}

TEST_F(EvCmdMapTest, MenuOverridesHideOrGreyTheChosenItems) {
    EvScript hide;
    EvEmit(hide, 0x3D, 0, {0x0005});   // bits 0 and 2
    Run(hide);
    EXPECT_EQ(sMenuOverrides[0].id, 0x4F);
    EXPECT_EQ(sMenuOverrides[1].id, 0x6B);
    EXPECT_EQ(sMenuOverrides[0].kind, MENU_OVERRIDE_AVAILABILITY);
    EXPECT_EQ(sMenuOverrides[0].availability, &MenuAlwaysNotShown);
    EXPECT_EQ(sMenuOverrides[2].kind, MENU_OVERRIDE_NONE);

    EvScript grey;
    EvEmit(grey, 0x3D, 1, {0x0010});   // bit 4; the earlier overrides are cleared
    Run(grey);
    EXPECT_EQ(sMenuOverrides[0].id, 0x4D);
    EXPECT_EQ(sMenuOverrides[0].availability, &MenuAlwaysDisabled);
    EXPECT_EQ(sMenuOverrides[1].id, 0x4D);
    EXPECT_EQ(sMenuOverrides[1].kind, MENU_OVERRIDE_SELECT);
    EXPECT_EQ(sMenuOverrides[1].select(nullptr, nullptr), 0x08);
    EXPECT_EQ(sMenuOverrides[2].kind, MENU_OVERRIDE_NONE);
}

// ---- The test chapter's opening scene ----

// Its map and unit part, played with A carrying the talk on and skipped: the door open, the
// Lord's gift, the Soldiers' AI 2 changed for the enemy phase, the music faded out and the
// talk's faces gone.
TEST_F(EvCmdMapTest, TheOpeningSceneLeavesTheDoorTheGiftAndTheAiChange) {
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "played");
        LoadChapter(0);
        InitUnits();
        EndAllMus();
        ResetFaces();
        Unit* lord = PutUnit(1, kLordChar, 8, 9);
        RefreshEntityBmMaps();
        EventEngineProc* engine = EventEngine_Create(EventScr_T00_OpeningScene, EV_EXEC_PLAIN);
        if (skipped) engine->flags |= EV_FLAG_SKIPPING | EV_FLAG_DARK;
        int frames = 0;
        for (; (EventEngineExists() || MuCtrExists()) && frames < 2000; frames++) Frame(frames & 1 ? A_BUTTON : 0);
        ASSERT_FALSE(EventEngineExists());
        EXPECT_TRUE(IsMapChangeEnabled(1));
        EXPECT_TRUE(UnitHasItem(lord, kVulnerary));
        int soldiers = 0;
        FOR_EACH_USED_UNIT(enemy, 0x81, 0xBF) {
            soldiers++;
            EXPECT_EQ(enemy->ai2, 12);
            EXPECT_EQ(enemy->ai2data, 0);
            EXPECT_TRUE(enemy->unk0A & 0x08);
        }
        EXPECT_EQ(soldiers, 3);
        for (int slot = 0; slot < kFaceSlotCount; slot++) EXPECT_FALSE(GetFace(slot)) << "face " << slot;
        EXPECT_FALSE(IsBgmPlaying());
    }
}

// ---- Skipping ----

// The scene's map and unit part played out and skipped from its start end in the same state;
// skipped, no move, camera glide, cross-fade or wait is waited for.
TEST_F(EvCmdMapTest, ASkippedSceneEndsInThePlayedScenesStateInOneFrame) {
    struct State {
        int x, y, camX, camY;
        bool door, item;
        bool operator==(const State&) const = default;
    };
    State states[2];
    int frames[2];
    for (int skip = 0; skip < 2; skip++) {
        LoadChapter(0);
        InitUnits();
        EndAllMus();
        Unit* lord = PutUnit(1, kLordChar, 2, 2);
        PutUnit(0x81, kSoldierChar, 18, 6);
        RefreshEntityBmMaps();
        gBmSt.cameraX = gBmSt.cameraY = 0;
        gEventSlots[EVSLOT_VALUE2] = kVulnerary;
        EvScript s;
        EvEmit(s, 0x26, 1, {(u16)kSoldierChar});                      // the camera to the enemy
        EvEmit(s, 0x2F, 0, {2, (u16)kLordChar, EvPosition(4, 2)});    // the lord walks
        EvEmit(s, 0x30, 0, {0});                                      // waits for the move
        EvEmit(s, 0x27, 0, {1});                                      // the door opens
        EvEmit(s, 0x0E, 0, {30});
        EvEmit(s, 0x37, 0, {(u16)kLordChar});                         // an item for the lord
        Start(s, skip ? EV_FLAG_SKIPPING | EV_FLAG_DARK : 0);   // as a skip leaves the flags
        frames[skip] = RunToEnd();
        states[skip] = {lord->xPos, lord->yPos, gBmSt.cameraX, gBmSt.cameraY, IsMapChangeEnabled(1) != 0,
                        UnitHasItem(lord, kVulnerary) != 0};
        EXPECT_TRUE(CheckFlag(kFlagAfter));
        ClearFlag(kFlagAfter);
    }
    EXPECT_EQ(states[0], states[1]);
    EXPECT_EQ(states[0].x, 4);
    EXPECT_TRUE(states[0].door);
    EXPECT_TRUE(states[0].item);
    EXPECT_GT(frames[0], 30);
    // Skipped, nothing is waited for but the gift's popup: a frame for each command that always
    // lets the frame go (the move's end, the map change, the gift), then the end and the engine
    // task's closing sleep and end; the item popup (10 frames before it opens, the music lowered
    // over 16, 96 shown, the music raised over 16) runs as a skip leaves it.
    EXPECT_LE(frames[1], 6 + 10 + 16 + 96 + 16 + 4) << "frames the skipped scene took";
    EXPECT_LT(frames[1], frames[0]);
}

}  // namespace
