// The postgame dungeons' figures: the packing, the caps, the floor update, first and later
// clears, runs left early, the unlock flags, the suspend copy, and the seize rule.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/event/event.h"
#include "game/save/pidstats.h"
#include "game/ui/dungeon.h"
#include "port/hlv_globals.h"

namespace {

struct FieldMax {
    DungeonField field;
    int max;
};
// Each maximum is all ones in its field: 16, 8, 9, 18, 16, 10, 7 and 4 bits, together 88 bits or
// eleven bytes.
constexpr FieldMax kFieldMax[] = {
    {DUNGEON_EXP, 65535}, {DUNGEON_UNITS, 255}, {DUNGEON_TURNS, 511}, {DUNGEON_TIME, 262143},
    {DUNGEON_ENEMIES, 65535}, {DUNGEON_POSTGAME_ENEMIES, 1023}, {DUNGEON_CLEARS, 127}, {DUNGEON_POSTGAME_CLEARS, 15},
};

class DungeonTest : public testing::Test {
protected:
    // Tests also call this inside their loops to start a case from blank figures. The clock and
    // the chapter start are equal, so no time has passed yet.
    void SetUp() override {
        memset(&gDungeonState, 0, sizeof gDungeonState);
        memset(&gPlaySt, 0, sizeof gPlaySt);
        InitUnits();
        ClearPidStats();
        SetGameTime(1000);
        gPlaySt.chapterStartTime = 1000;
        for (int f : {107, 108, 111, 112}) ClearFlag(f);
    }
    // One floor: `turns` turns, `enemies` defeated, `seconds` played, `units` deployed.
    void Floor(int turns, int enemies, int seconds, int units) {
        gPlaySt.chapterTurnNumber = (u16)turns;
        gPlaySt.unk48 = (u16)enemies;
        // The start is moved to the present clock before the clock advances, so a floor is charged
        // only for its own time. The clock counts sixtieths of a second: 600 seconds add 36000.
        gPlaySt.chapterStartTime = GetGameClock();
        SetGameTime(GetGameClock() + 60 * seconds);
        // Clears the units of the floor before, so three units after five count as three. A
        // character pointer is enough for a slot to be counted.
        InitUnits();
        for (int i = 1; i <= units; i++) GetUnit(i)->pCharacterData = GetCharacterData(1);
    }
    DungeonFigures* Record(int kind) { return &gDungeonState.records[kind]; }
    int Run(DungeonField f) { return GetDungeonField(&gDungeonState.run, f); }
};

TEST_F(DungeonTest, EveryFieldHoldsItsMaximumWithoutTouchingTheOthers) {
    DungeonFigures block{};
    for (const FieldMax& m : kFieldMax) SetDungeonField(&block, m.field, m.max);
    for (const FieldMax& m : kFieldMax) EXPECT_EQ(GetDungeonField(&block, m.field), m.max) << m.field;
    // Overlapping fields would still read as all ones in the full block above. One field alone in
    // an empty block shows a stray bit in any other.
    for (const FieldMax& m : kFieldMax) {
        DungeonFigures one{};
        SetDungeonField(&one, m.field, m.max);
        for (const FieldMax& other : kFieldMax)
            if (other.field != m.field) EXPECT_EQ(GetDungeonField(&one, other.field), 0) << m.field << " " << other.field;
    }
    // The layout at its known places: turns bit 8 in bit 0 of the word at +4, clears in bits
    // 3-9 of the word at +8.
    DungeonFigures t{};
    // 256 has only bit 8 set, so the byte with the low eight bits stays 0 and the next byte gets
    // the 1.
    SetDungeonField(&t, DUNGEON_TURNS, 256);
    EXPECT_EQ(t.bytes[3], 0);
    EXPECT_EQ(t.bytes[4], 1);
    DungeonFigures c{};
    SetDungeonField(&c, DUNGEON_CLEARS, 1);
    EXPECT_EQ(c.bytes[8], 8);
}

TEST_F(DungeonTest, FloorFiguresStopAtTheirCaps) {
    gPlaySt.chapterStateBits = 0x04;   // a completed game: the postgame count too
    // Every start plus the floor passes its cap: 495 + 20 turns would be 515 and stops at 500, 250
    // + 10 units would be 260 and stops at 255. Apart from the units, the caps lie below what the
    // fields can hold, so the field width alone would not stop them.
    const struct { DungeonField field; int start, cap; } cases[] = {
        {DUNGEON_TURNS, 495, 500}, {DUNGEON_TIME, 215990, 216000}, {DUNGEON_ENEMIES, 49990, 50000},
        {DUNGEON_POSTGAME_ENEMIES, 995, 1000}, {DUNGEON_UNITS, 250, 255},
    };
    for (auto c : cases) {
        SetUp();
        // SetUp has just zeroed the play state, so the completed-game bit is set again for each
        // case.
        gPlaySt.chapterStateBits = 0x04;
        SetDungeonField(&gDungeonState.run, c.field, c.start);
        Floor(20, 20, 20, 10);
        UpdateDungeonStats(&gDungeonState.run);
        EXPECT_EQ(Run(c.field), c.cap) << c.field;
    }
    // Experience: what the play statistics gained over the map's start total, capped.
    SetUp();
    // 49990 and the 60 gained make 50050, which is cut to 50000.
    SetDungeonField(&gDungeonState.run, DUNGEON_EXP, 49990);
    PidStatsAddExpGained(0x20, 60);   // a character the statistics keep
    Floor(1, 0, 0, 1);
    UpdateDungeonStats(&gDungeonState.run);
    EXPECT_EQ(Run(DUNGEON_EXP), 50000);
}

TEST_F(DungeonTest, ExperienceBelowTheMapsStartTotalCountsAsNone) {
    SetDungeonField(&gDungeonState.run, DUNGEON_EXP, 700);
    u32 start = 100u << 8;   // the statistics' total was 100 at the map's start, now 0
    // The start total lies above the low eight bits of the word at 0x38, hence the shift when it
    // is written.
    memcpy(reinterpret_cast<u8*>(&gPlaySt) + 0x38, &start, 4);
    Floor(3, 2, 30, 4);
    UpdateDungeonStats(&gDungeonState.run);
    // 0 - 100 would be a loss of 100; it counts as no gain, so the run stays at 700 while the
    // other figures still advance.
    EXPECT_EQ(Run(DUNGEON_EXP), 700);
    EXPECT_EQ(Run(DUNGEON_UNITS), 4);
    EXPECT_EQ(Run(DUNGEON_TURNS), 3);
    EXPECT_EQ(Run(DUNGEON_TIME), 30);
    EXPECT_EQ(Run(DUNGEON_ENEMIES), 2);
    EXPECT_EQ(Run(DUNGEON_POSTGAME_ENEMIES), 0) << "not a completed game";
}

TEST_F(DungeonTest, TheFirstClearCopiesTheRunAndLaterOnesKeepTheBest) {
    InitDungeon(0);
    Floor(10, 30, 600, 5);
    // This call closes a cleared run: it adds the last floor to the run and then enters the run in
    // the record, so the test does not call UpdateDungeonStats first.
    UnlockPostgameAllyByClearCount();
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_CLEARS), 1);
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_TURNS), 10);
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_TIME), 600);
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_UNITS), 5);
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_ENEMIES), 30);
    // A slower run with fewer units.
    InitDungeon(0);
    // For turns, time and units the smaller figure is the better one, so 10 turns and 600 seconds
    // stay and 3 units replace 5. Enemies are summed instead: 30 + 40 = 70.
    Floor(14, 40, 900, 3);
    UnlockPostgameAllyByClearCount();
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_CLEARS), 2);
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_TURNS), 10);
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_TIME), 600);
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_UNITS), 3);
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_ENEMIES), 70);
    EXPECT_EQ(GetDungeonField(Record(1), DUNGEON_CLEARS), 0) << "the ruins untouched";
    // Clears stop at 100.
    SetDungeonField(Record(0), DUNGEON_CLEARS, 100);
    InitDungeon(0);
    Floor(1, 0, 1, 1);
    UnlockPostgameAllyByClearCount();
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_CLEARS), 100);
}

TEST_F(DungeonTest, ARunLeftEarlyAddsItsEnemiesButNoBestFigureOrClear) {
    gPlaySt.chapterStateBits = 0x04;
    SetDungeonField(Record(1), DUNGEON_CLEARS, 2);
    // Worse than the 5 turns of the run below, so the record would change if a run left early
    // counted for best figures.
    SetDungeonField(Record(1), DUNGEON_TURNS, 40);
    SetDungeonField(Record(1), DUNGEON_ENEMIES, 49995);
    SetDungeonField(Record(1), DUNGEON_POSTGAME_ENEMIES, 990);
    InitDungeon(1);
    Floor(5, 20, 60, 2);
    StartRetreatProcessing();
    EXPECT_EQ(GetDungeonField(Record(1), DUNGEON_CLEARS), 2);
    EXPECT_EQ(GetDungeonField(Record(1), DUNGEON_TURNS), 40);
    EXPECT_EQ(GetDungeonField(Record(1), DUNGEON_ENEMIES), 50000);
    EXPECT_EQ(GetDungeonField(Record(1), DUNGEON_POSTGAME_ENEMIES), 1000);
}

TEST_F(DungeonTest, PostgameAchievementsSetTheirFlags) {
    // The borders are 200 postgame enemies and a third postgame clear: 199 sets nothing, and 2
    // clears before the run become 3 where 1 becomes only 2. Without a completed game neither 200
    // enemies nor 5 clears set a flag.
    const struct { int kind; bool completed; int enemies; int postgameClears; std::vector<int> flags; } cases[] = {
        {0, true, 200, 0, {107}}, {1, true, 200, 0, {108}}, {0, false, 200, 5, {}}, {0, true, 199, 0, {}},
        {0, true, 0, 2, {111}}, {1, true, 0, 2, {112}}, {1, true, 0, 1, {}},
    };
    for (const auto& c : cases) {
        SetUp();
        gPlaySt.chapterStateBits = c.completed ? 0x04 : 0;
        SetDungeonField(Record(c.kind), DUNGEON_POSTGAME_CLEARS, c.postgameClears);
        // Total clears get the same number, so the record does not hold postgame clears while
        // standing as never cleared.
        SetDungeonField(Record(c.kind), DUNGEON_CLEARS, c.postgameClears);
        InitDungeon(c.kind);
        Floor(1, c.enemies, 1, 1);
        // The clears column also picks how the run ends: a case with earlier clears is cleared,
        // one with 0 is left early.
        if (c.postgameClears) UnlockPostgameAllyByClearCount();
        else StartRetreatProcessing();
        std::vector<int> set;
        for (int f : {107, 108, 111, 112})
            if (CheckFlag(f)) set.push_back(f);
        // Comparing the whole list also catches a flag set for the other dungeon.
        EXPECT_EQ(set, c.flags) << c.kind << " " << c.enemies << " " << c.postgameClears;
    }
    // Postgame clears stop at 10.
    SetUp();
    gPlaySt.chapterStateBits = 0x04;
    SetDungeonField(Record(0), DUNGEON_CLEARS, 10);
    SetDungeonField(Record(0), DUNGEON_POSTGAME_CLEARS, 10);
    InitDungeon(0);
    Floor(1, 0, 1, 1);
    UnlockPostgameAllyByClearCount();
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_POSTGAME_CLEARS), 10);
}

TEST_F(DungeonTest, TheSuspendCopyKeepsTheRunAndItsKindAndTheRecordsRoundTrip) {
    InitDungeon(1);
    Floor(7, 9, 120, 3);
    UpdateDungeonStats(&gDungeonState.run);
    for (const FieldMax& m : kFieldMax) SetDungeonField(Record(1), m.field, m.max);
    u8 state[kDungeonStateSize], records[kDungeonRecordsSize];
    SaveDungeonState(state);
    SaveDungeonRecords(records);
    // Taken after both saves, so anything they write into the state is part of the comparison.
    const DungeonState before = gDungeonState;
    memset(&gDungeonState, 0, sizeof gDungeonState);
    LoadDungeonState(state);
    LoadDungeonRecords(records);
    EXPECT_EQ(gDungeonState.kind, 1) << "the ruins, from the copy's top bits";
    EXPECT_EQ(memcmp(gDungeonState.run.bytes, before.run.bytes, kDungeonStateSize), 0);
    EXPECT_EQ(memcmp(gDungeonState.records, before.records, kDungeonRecordsSize), 0);
    // A new run keeps the last byte (the kind's bits) and clears the rest.
    InitDungeon(0);
    EXPECT_EQ(Run(DUNGEON_TURNS), 0);
    // The byte still matches the copy saved for kind 1 although this run is of kind 0, so it does
    // not tell the current kind after InitDungeon.
    EXPECT_EQ(gDungeonState.run.bytes[11], state[11]);
    // The cleared run after loading goes to the ruins' record.
    LoadDungeonState(state);
    // The loaded record holds 127 clears, already past the limit of 100; starting from 5 lets the
    // added clear show as 6.
    SetDungeonField(Record(1), DUNGEON_CLEARS, 5);
    Floor(1, 0, 1, 1);
    UnlockPostgameAllyByClearCount();
    EXPECT_EQ(GetDungeonField(Record(1), DUNGEON_CLEARS), 6);
    EXPECT_EQ(GetDungeonField(Record(0), DUNGEON_CLEARS), 0);
}

TEST_F(DungeonTest, TheRoutesLordSeizes) {
    // In chapter 3 the route decides: character 1 on routes 1 and 2, character 15 on route 3. In
    // chapter 5 character 1 is refused even on route 1, and character 15 seizes on route 0.
    const struct { int chapter, route, character; bool seizes; } cases[] = {
        {5, 0, 15, true}, {5, 1, 1, false}, {3, 1, 1, true}, {3, 2, 1, true}, {3, 3, 15, true},
        {3, 3, 1, false}, {3, 1, 15, false}, {3, 0, 1, false},
    };
    for (auto c : cases) {
        gPlaySt.chapterIndex = (u8)c.chapter;
        gPlaySt.route = (u8)c.route;
        Unit* unit = GetUnit(1);
        unit->pCharacterData = GetCharacterData(c.character);
        EXPECT_EQ(CanUnitSeize(unit) != 0, c.seizes) << c.chapter << " " << c.route << " " << c.character;
    }
}

TEST_F(DungeonTest, NoAllyJoinsOutsideACompletedGameOrWithoutItsDefinition) {
    SetFlag(103);
    // The flag is set but the game is not completed, so nobody joins; with the bit set below, the
    // missing definition is what keeps the count at 0.
    EXPECT_EQ(PrepScreenProc_AddPostgameUnits(nullptr), 0);
    gPlaySt.chapterStateBits = 0x04;
    EXPECT_EQ(PrepScreenProc_AddPostgameUnits(nullptr), 0) << "the test campaign defines no postgame ally";
    // SetUp does not clear flag 103, so it is cleared here to keep it from later tests.
    ClearFlag(103);
}

}  // namespace
