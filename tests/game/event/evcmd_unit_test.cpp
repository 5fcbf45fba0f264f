// Unit loading by event scripts on the test chapter: thinning of definition lists, the load
// count and its cap, walk-ins along waypoints and their instant form when skipped, revival
// of fallen characters by load mode, faction moves of player characters, and full factions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <vector>

#include "game/bmap/mu.h"
#include "game/bmap/muctrl.h"
#include "game/engine/ap.h"
#include "game/ai/ai.h"
#include "game/data/content.h"
#include "game/engine/display.h"
#include "game/event/evbuild.h"
#include "game/event/evcheck.h"
#include "game/event/evcmd_unit.h"
#include "game/event/event.h"
#include "game/event/evscr.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"
#include "tests/game/event/evcmd_fixture.h"
#include "tests/support/script_store.h"

using namespace bmmaptest;

extern const u16 EventScr_T00_OpeningScene[];

namespace {

REDA Point(int x, int y) {
    REDA r{};
    r.word = (u32)x | (u32)y << 6;
    r.waitStep = -1;
    return r;
}

UnitDefinition Def(int charId, int allegiance, int x, int y, bool candidate = false) {
    UnitDefinition d{};
    d.charIndex = (u8)charId;
    d.allegiance = allegiance;
    d.level = 1;
    d.xPosition = x;
    d.yPosition = y;
    d.sumFlag = candidate;
    return d;
}

class EvUnitLoadTest : public evcmdtest::EvChapterTest {
protected:
    static int RunToEnd(int limit = 900) {
        int n = 0;
        while ((EventEngineExists() || MuCtrExists()) && n < limit) Frame(), n++;
        return n;
    }
    static EventEngineProc* Engine() { return reinterpret_cast<EventEngineProc*>(Proc_Find(ProcScr_StdEventEngine)); }
    const u16* Keep(const EvScript& s) {
        EXPECT_EQ(s.error, "");
        return scripts.emplace_back(s.words).data();
    }
    // A script that configures the load (count, thinning) and loads the list.
    const u16* LoadScript(const UnitDefinition* list, int count, int percent, int mode = 0, int sub = 0) {
        EvScript s;
        if (count) EvEmit(s, 0x2B, 0, {(u16)count});
        if (percent) EvEmit(s, 0x2B, 1, {(u16)percent});
        EvEmit32(s, 0x2C, sub, mode, (u32)(uintptr_t)list);
        EvEnd(s);
        return Keep(s);
    }
    static int CountFaction(int faction) {
        int n = 0;
        for (int i = faction + 1; i < faction + 0x40; i++)
            if (Unit* u = GetUnit(i); UNIT_IS_VALID(u)) n++;
        return n;
    }
    ScriptStore<u16> scripts;
};

// (percent x candidates + 50) / 100 of the candidates are picked; the unpicked definitions
// come first in their order, then the picked ones, which keep the candidate bit.
TEST_F(EvUnitLoadTest, ThinningPicksItsShareOfCandidatesAndPutsThemLast) {
    struct Case {
        int candidates, others, percent, picked;
    };
    const Case cases[] = {{10, 0, 30, 3}, {5, 0, 50, 3}, {4, 2, 50, 2}, {6, 0, 0, 0}, {3, 3, 100, 3}, {0, 4, 80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.candidates << " candidates, " << c.others << " others, " << c.percent << "%");
        static const u16 kSeeds[3] = {0x1234, 0x5678, 0x9ABC};
        LoadRNState(kSeeds);
        std::vector<UnitDefinition> list;
        for (int i = 0; i < c.others + c.candidates; i++) list.push_back(Def(0x80, 2, i, 0, i >= c.others));
        list.push_back({});
        GetUnitDefinitionFromEventScr(list.data(), (int)list.size() - 1, c.percent, false, false);
        int n = GetLoadUnitsAmount(gLoadUnitBuffer);
        ASSERT_EQ(n, c.others + c.candidates);
        int tail = 0;
        for (int i = n - c.picked; i < n; i++) tail += gLoadUnitBuffer[i].sumFlag;
        EXPECT_EQ(tail, c.picked);
        int lastX = -1;
        for (int i = 0; i < n - c.picked; i++) {
            EXPECT_FALSE(gLoadUnitBuffer[i].sumFlag) << "entry " << i;
            EXPECT_GT((int)gLoadUnitBuffer[i].xPosition, lastX) << "unpicked entries keep their order";
            lastX = gLoadUnitBuffer[i].xPosition;
        }
    }
}

// A list longer than the working list's 64 entries is cut there.
TEST_F(EvUnitLoadTest, ListLengthIsCappedAtTheWorkingList) {
    std::vector<UnitDefinition> list(70, Def(0x80, 2, 1, 1));
    list.push_back({});
    EXPECT_EQ(GetLoadUnitsAmount(list.data()), 64);
    EXPECT_EQ(GetLoadUnitsAmount(list.data() + 65), 5);
    EXPECT_EQ(GetLoadUnitsAmount(nullptr), 0);
    GetUnitDefinitionFromEventScr(list.data(), GetLoadUnitsAmount(list.data()), 0, false, false);
    EXPECT_EQ(gLoadUnitBuffer[64].charIndex, 0) << "the working list ends inside its room";
}

// 3 enemies of a list of 5 thinning candidates (50 %, count 3) walk their waypoints in and end
// on their final tiles; skipped, the same units stand there in the frame of the load.
TEST_F(EvUnitLoadTest, ThinnedWalkInEndsOnTheFinalTilesAndSkippingPlacesThemAtOnce) {
    static const REDA kWays[5][2] = {{Point(4, 8), Point(6, 8)},  {Point(4, 9), Point(7, 9)},
                                     {Point(4, 10), Point(8, 10)}, {Point(4, 11), Point(9, 11)},
                                     {Point(3, 12), Point(10, 12)}};
    // Lists in static data: a 32-bit argument with its high half negative (a stack address
    // here) would name slot 2.
    static UnitDefinition list[6] = {};
    for (int i = 0; i < 5; i++) {
        list[i] = Def(0x80, 2, 2, 8 + i, true);
        list[i].redaCount = 2;
        list[i].redas = kWays[i];
    }
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "walked");
        SetUp();
        static const u16 kSeeds[3] = {0x1111, 0x2222, 0x3333};
        LoadRNState(kSeeds);
        EventEngineProc* engine = EventEngine_Create(LoadScript(list, 3, 50), EV_EXEC_PLAIN);
        if (skipped) engine->flags |= EV_FLAG_SKIPPING;
        Frame();   // the load command
        if (skipped) {
            EXPECT_EQ(CountFaction(FACTION_RED), 3);
            EXPECT_FALSE(MuCtrExists()) << "a skipped load walks nobody";
        }
        RunToEnd();
        EXPECT_FALSE(EventEngineExists());
        ASSERT_EQ(CountFaction(FACTION_RED), 3);
        for (int i = 0; i < 3; i++) {
            const UnitDefinition& def = gLoadUnitBuffer[i];
            Unit* unit = GetUnit(FACTION_RED + 1 + i);
            const REDA* end = &static_cast<const REDA*>(def.redas)[1];
            // A picked candidate may end on a free neighbour of its last waypoint.
            int off = abs(unit->xPos - RedaX(end)) + abs(unit->yPos - RedaY(end));
            EXPECT_LE(off, def.sumFlag ? 1 : 0) << "unit " << i;
            EXPECT_EQ(gBmMapUnit[unit->yPos][unit->xPos], unit->index);
        }
        EXPECT_EQ(gLoadUnitBuffer[3].sumFlag + gLoadUnitBuffer[4].sumFlag, 2) << "two picked ones were left out";
    }
}

// Mode 1 brings a fallen player character back; modes 0 and 2 do not (2 only for the listed
// exceptions, who come back as cutscene-only units).
TEST_F(EvUnitLoadTest, LoadModeDecidesWhetherAFallenPlayerReturns) {
    struct Case {
        int charId, mode;
        bool loaded;
        u32 cutscene;
    };
    const Case cases[] = {{kRiderChar, EVLOAD_KEEP, true, 0},
                          {kRiderChar, EVLOAD_NORMAL, false, 0},
                          {kRiderChar, EVLOAD_CUTSCENE, false, 0},
                          {kLordChar, EVLOAD_CUTSCENE, true, US_BIT22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.charId << " mode " << c.mode);
        SetUp();
        Unit* fallen = PutUnit(1, c.charId, 255, 0);
        fallen->state = US_DEAD | US_HIDDEN;
        fallen->curHP = 0;
        static UnitDefinition list[2];
        list[0] = Def(c.charId, 0, 5, 9);
        EventEngineProc* engine = EventEngine_Create(LoadScript(list, 0, 0, c.mode), EV_EXEC_PLAIN);
        engine->flags |= EV_FLAG_SKIPPING;
        RunToEnd();
        EXPECT_EQ(fallen->xPos == 5 && fallen->yPos == 9, c.loaded);
        EXPECT_EQ(fallen->state & US_BIT22, c.cutscene);
        if (c.mode == EVLOAD_KEEP) {
            EXPECT_FALSE(fallen->state & (US_DEAD | US_HIDDEN));
            EXPECT_GT(fallen->curHP, 0);
            EXPECT_EQ(gBmMapUnit[9][5], fallen->index);
        }
        EXPECT_EQ(CountFaction(FACTION_BLUE), 1) << "no second record of the character";
    }
}

// An ally definition of a player character moves that unit into the ally faction; with the
// ally faction full it stays a player unit and is not placed.
TEST_F(EvUnitLoadTest, AllyDefinitionOfAPlayerCharacterMovesItsFaction) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "ally faction full" : "room");
        SetUp();
        Unit* rider = PutUnit(2, kRiderChar, 1, 9);
        rider->state = 0;
        if (full)
            for (int i = 1; i <= 20; i++) PutUnit(FACTION_GREEN + i, kSoldierChar, 255, 0);
        UnitDefinition list[2] = {Def(kRiderChar, UDEF_ALLY, 6, 9)};
        EventLoadUnitSliently(list, 1, EVLOAD_NORMAL);
        Unit* now = GetUnitFromCharId(kRiderChar);
        ASSERT_TRUE(now);
        if (full) {
            EXPECT_EQ(now, rider);
            EXPECT_EQ(UNIT_FACTION(now), FACTION_BLUE);
            EXPECT_EQ(now->xPos, 1);
        } else {
            EXPECT_EQ(UNIT_FACTION(now), FACTION_GREEN);
            EXPECT_FALSE(UNIT_IS_VALID(rider)) << "the player record is freed";
            EXPECT_EQ(now->xPos, 6);
            EXPECT_EQ(now->yPos, 9);
        }
    }
}

// A full faction loads nothing more (the command says so and the script goes on); the
// definitions that fit are loaded.
TEST_F(EvUnitLoadTest, FullFactionLoadsNoMoreAndNothingIsPlacedForIt) {
    for (int i = 1; i <= 49; i++) PutUnit(FACTION_RED + i, kSoldierChar, 255, 0);
    static UnitDefinition list[4];
    list[0] = Def(0x80, UDEF_ENEMY, 6, 9);
    list[1] = Def(0x80, UDEF_ENEMY, 7, 9);
    list[2] = Def(0x80, UDEF_ENEMY, 8, 9);
    EXPECT_TRUE(ShouldUNITBeLoaded(&list[0], EVLOAD_NORMAL));
    EventEngineProc* engine = EventEngine_Create(LoadScript(list, 0, 0), EV_EXEC_PLAIN);
    engine->flags |= EV_FLAG_SKIPPING;
    RunToEnd();
    EXPECT_EQ(CountFaction(FACTION_RED), 50);
    EXPECT_EQ(gBmMapUnit[9][6], GetUnit(FACTION_RED + 50)->index);
    EXPECT_EQ(gBmMapUnit[9][7], 0);
    EXPECT_FALSE(ShouldUNITBeLoaded(&list[1], EVLOAD_NORMAL));
    UnitDefinition none = Def(0x80, UDEF_NONE, 1, 1);
    EXPECT_FALSE(ShouldUNITBeLoaded(&none, EVLOAD_NORMAL));
}

// An enemy without waypoints is not loaded onto a taken tile unless it is a thinning candidate.
TEST_F(EvUnitLoadTest, EnemyOnATakenTileLoadsOnlyAsACandidate) {
    PutUnit(1, kLordChar, 6, 9);
    RefreshEntityBmMaps();
    UnitDefinition plain = Def(0x80, UDEF_ENEMY, 6, 9), candidate = Def(0x80, UDEF_ENEMY, 6, 9, true);
    EXPECT_FALSE(ShouldUNITBeLoaded(&plain, EVLOAD_NORMAL));
    EXPECT_TRUE(ShouldUNITBeLoaded(&candidate, EVLOAD_NORMAL));
}

// The single-unit command loads the character with its own class and level at the position.
TEST_F(EvUnitLoadTest, SpawnSingleUnitLoadsTheCharacterAtThePosition) {
    EvScript s;
    EvEmit(s, 0x32, UDEF_ENEMY, {0x80, EvPosition(7, 9), 0});
    EvEnd(s);
    EventEngine_Create(Keep(s), EV_EXEC_PLAIN);
    RunToEnd();
    Unit* unit = GetUnit(FACTION_RED + 1);
    ASSERT_TRUE(UNIT_IS_VALID(unit));
    EXPECT_EQ(UNIT_CHAR_ID(unit), 0x80);
    EXPECT_EQ(UNIT_CLASS_ID(unit), GetCharacterData(0x80)->defaultClass);
    EXPECT_EQ(unit->xPos, 7);
    EXPECT_EQ(unit->yPos, 9);
    EXPECT_TRUE(unit->state & US_DROP_ITEM);
}

// The test chapter's opening scene loads three of its five listed enemies onto their tiles and
// fights the scripted battle: the same state whether it plays or is skipped.
TEST_F(EvUnitLoadTest, OpeningSceneLoadsThreeEnemiesAndFightsItsBattle) {
    const UnitDefinition* list = FindContentUnitList("T00_OpeningEnemies");
    ASSERT_TRUE(list);
    ASSERT_EQ(GetLoadUnitsAmount(list), 5);
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "played");
        SetUp();
        Unit* lord = PutUnit(1, kLordChar, 8, 9);
        RefreshEntityBmMaps();
        EventEngineProc* engine = EventEngine_Create(EventScr_T00_OpeningScene, EV_EXEC_PLAIN);
        if (skipped) engine->flags |= EV_FLAG_SKIPPING;
        // A pressed every other frame carries the talk on.
        int frames = 0;
        for (; (EventEngineExists() || MuCtrExists()) && frames < 2000; frames++) Frame(frames & 1 ? A_BUTTON : 0);
        ASSERT_FALSE(EventEngineExists()) << frames << " frames, at "
                                          << EvDisassembleFrom(Engine()->pc).substr(0, 200);
        ASSERT_EQ(CountFaction(FACTION_RED), 3);
        for (int i = 0; i < 3; i++) {
            // The working list's first three; a picked candidate is set down near its tile.
            const UnitDefinition& def = gLoadUnitBuffer[i];
            Unit* enemy = GetUnit(FACTION_RED + 1 + i);
            int off = abs(enemy->xPos - def.xPosition) + abs(enemy->yPos - def.yPosition);
            EXPECT_LE(off, def.sumFlag ? 2 : 0) << "enemy " << i << " at " << (int)enemy->xPos << "," << (int)enemy->yPos;
            EXPECT_EQ(gBmMapUnit[enemy->yPos][enemy->xPos], enemy->index);
        }
        EXPECT_EQ(gLoadUnitBuffer[3].sumFlag + gLoadUnitBuffer[4].sumFlag, 2);
        // The battle is fought twice with the same two hits (the scene, then on the map).
        EXPECT_EQ(lord->curHP, 20 - 3 - 3);
        Unit* first = GetUnit(FACTION_RED + 1);
        EXPECT_EQ(first->curHP, GetUnitMaxHp(first) - 5 - 5);
    }
}

// The position backup puts each character's unit back on its square, undeployed when x has
// bit 7 set; a character without a unit is passed over.
TEST_F(EvUnitLoadTest, PositionBackupRestoresSquaresAndDeployment) {
    Unit* lord = PutUnit(1, kLordChar, 3, 9);
    Unit* rider = PutUnit(2, kRiderChar, 0x85, 9);   // x with bit 7: off the map, undeployed
    StoreUnitWordStructs();
    EXPECT_EQ(gPrepUnitPositionBackup[2].charId, 0) << "the list ends after the two units";
    ClearUnit(GetUnit(2));
    PutUnit(3, kRiderChar, 1, 1);   // the rider's character now in another record
    rider = GetUnit(3);
    lord->xPos = 7;
    lord->state |= US_NOT_DEPLOYED;
    LoadUnitWordStructs();
    EXPECT_EQ(lord->xPos, 3);
    EXPECT_EQ(lord->yPos, 9);
    EXPECT_FALSE(lord->state & US_NOT_DEPLOYED);
    EXPECT_EQ((u8)rider->xPos, 0x85);
    EXPECT_TRUE(rider->state & US_NOT_DEPLOYED);

    gPrepUnitPositionBackup[0] = {0x7E, 1, 1, 0};   // nobody has character 0x7E
    gPrepUnitPositionBackup[1] = {};
    LoadUnitWordStructs();
    EXPECT_EQ(lord->xPos, 3);
}

// The reset before the preparations: full HP, no status, off the map, hidden, only the kept
// state bits, no rescue link.
TEST_F(EvUnitLoadTest, ResetAllPlayerUnitStateKeepsOnlyTheLastingState) {
    Unit* rider = PutUnit(2, kRiderChar, 4, 9);
    rider->curHP = 3;
    rider->state = US_UNSELECTABLE | US_RESCUING | US_DROP_ITEM | US_NOT_DEPLOYED | US_BIT16;
    rider->rescue = 0x41;
    SetUnitStatus(rider, UNIT_STATUS_POISON);
    Unit* enemy = PutUnit(FACTION_RED + 1, kSoldierChar, 5, 9);
    ResetAllPlayerUnitState();
    EXPECT_EQ(rider->curHP, GetUnitMaxHp(rider));
    EXPECT_EQ(rider->statusIndex, UNIT_STATUS_NONE);
    EXPECT_EQ((u8)rider->xPos, 255);
    EXPECT_EQ(rider->state, US_HIDDEN | US_NOT_DEPLOYED | US_BIT16);
    EXPECT_EQ(rider->rescue, 0);
    EXPECT_EQ(enemy->xPos, 5) << "other factions are left alone";
}

// Each wave takes the next group of four classes and wraps after the table's last group.
TEST_F(EvUnitLoadTest, GeneratedWavesTakeTheClassGroupsInTurn) {
    gUdefCnt = 0;
    int groups = 0;
    while (gAutoUdefJids[groups * 4]) groups++;
    ASSERT_GE(groups, 1);
    for (int wave = 0; wave <= groups; wave++) {
        SCOPED_TRACE(wave);
        BuildAutoUnitDefinitions(nullptr);
        const u8* group = &gAutoUdefJids[(wave % groups) * 4];
        for (int i = 0; i < kAutoUdefCount; i++) {
            EXPECT_EQ(gUdefs[i].classIndex, group[i]);
            EXPECT_EQ(gUdefs[i].allegiance, UDEF_ENEMY);
            EXPECT_EQ((int)gUdefs[i].yPosition, i + 2);
            ASSERT_EQ(gUdefs[i].redas, &gUdefREDAs[i]);
            EXPECT_EQ(RedaX(&gUdefREDAs[i]), 14);
            EXPECT_EQ(RedaY(&gUdefREDAs[i]), i + 2);
            EXPECT_EQ(gUdefREDAs[i].delay, 30);
        }
        EXPECT_EQ(gUdefs[kAutoUdefCount].charIndex, 0);
        EXPECT_EQ(GetLoadUnitsAmount(gUdefs), kAutoUdefCount);
    }
}

}  // namespace
