// The computer phase on a 16 x 16 plain map of the tests' own: the unit order by priority,
// deciding and performing (walks, traps, actions, the suspend save after each), the fog, the
// target cursor, the equip step and the AI bytes of a unit definition.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "game/ai/ai.h"
#include "game/ai/aidecide.h"
#include "game/ai/aiphase.h"
#include "game/bmap/action.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/data/content.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

// The last three values are also unit index ranges elsewhere (0x80 and up is the enemy side), but
// here they are character ids. The tests lean on two of them: 0x68 shows up as the high part of
// the priorities of units led by kWardenChar, and kHuskChar is the character whose attributes
// PutOrderedEnemies changes.
enum : int { kLordChar = 1, kRiderChar = 2, kPickChar = 3, kWardenChar = 0x68, kSoldierChar = 0x80, kHuskChar = 0xAA };
enum : int { kSwordfighter = 0x01, kRider = 0x05, kArmour = 0x09, kThief = 0x0D };
enum : int { kIronSword = 0x01, kIronLance = 0x14, kIronBow = 0x2D, kHeal = 0x4B, kVulnerary = 0x6C };
enum : int { kPlain = 1 };
// Indices into Unit::ranks, not rank values. A test writes 1 at such an index to let a unit use a
// bow or staff without depending on the rank its class brings.
constexpr int kRankBow = 3, kRankStaff = 4;

// The decisions the test decider hands out, by unit index.
struct TestDecision {
    // The two target coordinates default to 0, so most tests write five values. The escape test
    // uses targetX for the direction in which the unit leaves.
    int x, y, action, target, slot, targetX = 0, targetY = 0;
};
// Shared by the tests because a decider is a plain function that takes no context. SetUp clears
// these globals, so nothing carries over from one test to the next.
std::map<int, TestDecision> sDecisions;
std::vector<int> sDecidedOrder;

// The index is noted before the lookup, so the order also holds units that have no entry. For
// those the function returns without touching the decision record, which stands for a unit that
// found nothing to do.
void TestDecider() {
    sDecidedOrder.push_back(gActiveUnit->index);
    auto it = sDecisions.find(gActiveUnit->index);
    if (it == sDecisions.end()) return;
    const TestDecision& d = it->second;
    AiSetDecision(d.x, d.y, d.action, d.target, d.slot, d.targetX, d.targetY);
}

// The real decision steps, with each decision noted.
std::vector<AiDecision> sDecisionLog;
// Works on a copy taken after the real decision steps. The unit field is overwritten with the
// active unit, so a log entry names its unit even if the steps recorded no decision.
void RecordingDecider() {
    AiDecideMain();
    AiDecision d = gAiDecision;
    d.unit = gActiveUnit->index;
    sDecisionLog.push_back(d);
}

// Each test gets empty save memory, no tasks, a seeded random generator and an open map, with the
// enemy as the acting faction. Units are placed off the grid, so a test calls RefreshEntityBmMaps
// once they stand, before anything reads the map.
class AiPhaseTest : public testing::Test {
protected:
    void SetUp() override {
        // The content comes first: the class check below and the units placed further down read
        // these tables.
        LoadContentTables();
        ASSERT_EQ(GetClassData(kSwordfighter)->baseMov, 5) << "the tests need the test campaign";
        // Taken before SetOpenMap replaces the grids, so that TearDown can put back the map state
        // found here.
        saved_ = bmmaptest::SaveBmMap();
        // The whole used range is filled with 0xFF before the save system starts. A suspend save
        // that is valid later in a test was therefore written by that test.
        std::memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, HLV_SRAM_USED);
        SramInit();
        InitGlobalSaveInfodata();
        gSuspendSaveIdOffset = kNoSuspendSlot;
        InitUnits();
        ClearTraps();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        // The game option "battle animations off": every battle but a scripted one plays on the map
        // (these tests run no battle scene).
        gPlaySt.config2 = 1 << 1;
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        std::memset(&gActionData, 0, sizeof(gActionData));
        std::memset(&gAiState, 0, sizeof(gAiState));
        // Set after gPlaySt has been cleared; the memset would wipe the bit if it came later. The
        // same order holds for config2 above.
        gPlaySt.config |= 0x02;   // no sounds
        gPlaySt.faction = FACTION_RED;
        gActiveUnit = nullptr;
        // Nothing in RunFrame refreshes the key state, so keys set by a test stay pressed for all
        // its frames. They are cleared here and again in TearDown.
        gKeyStatusPtr->newKeys = 0;
        // A fixed seed makes hit rolls repeat from run to run, which the fight tests rely on.
        InitRN(0x1234);
        StoreRoutinesToIRAM();
        Proc_Init();
        AP_ClearAll();
        InitMus();
        ClearSprites();
        SetOpenMap(16, 16);
        std::memset(gPermanentFlagBits, 0, sizeof gPermanentFlagBits);
        std::memset(gChapterFlagBits, 0, sizeof gChapterFlagBits);
        // The player's leader, far off and sturdy: without one every action ends the game.
        Unit* lord = PutUnit(0x3D, kLordChar, kSwordfighter, 15, 15, {kIronSword});
        lord->maxHP = lord->curHP = 60;
        lord->def = 20;
        sDecisions.clear();
        sDecidedOrder.clear();
        sDecisionLog.clear();
    }

    // The content tables are loaded again because some tests write into them: PutOrderedEnemies
    // sets an attribute bit of a character, and one equip test zeroes the use count of a sword.
    // Without the reload those edits would reach later tests.
    void TearDown() override {
        EndAllMus();
        Proc_Init();
        InitUnits();
        ClearTraps();
        LoadContentTables();
        bmmaptest::RestoreBmMap(saved_);
        gActiveUnit = nullptr;
        gKeyStatusPtr->newKeys = 0;
        std::memset(&gAiState, 0, sizeof(gAiState));
        std::memset(gPermanentFlagBits, 0, sizeof gPermanentFlagBits);
        std::memset(gChapterFlagBits, 0, sizeof gChapterFlagBits);
    }

    // The storage handed to the helper is a member of the fixture, so it lasts until the test is
    // over.
    void SetOpenMap(int width, int height) { bmmaptest::SetOpenBmMap(pools_, width, height, kPlain); }

    // Off the unit grid, with 3 speed.
    static Unit* PutUnit(int index, int charId, int classId, int x, int y, std::initializer_list<int> items = {}) {
        Unit* unit = bmmaptest::PutClassUnit(index, charId, classId, x, y, items, false);
        unit->spd = 3;
        return unit;
    }

    // One frame of the game loop without hardware. The sprite list and the tile registry are
    // emptied first, because the tasks fill them anew each frame and entries would otherwise pile
    // up; then the task trees run in index order.
    static void RunFrame() {
        ClearSprites();
        ClearTileRigistry();
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }

    // Frames until the script's task is gone (at most `limit`); the number run.
    static int RunWhile(const ProcCmd* script, int limit = 3000) {
        int n = 0;
        while (Proc_Find(script) && n < limit) {
            RunFrame();
            n++;
        }
        return n;
    }

    // The decide task over this list, deciding with `decider`.
    static void StartDecideOver(const std::vector<int>& units, AiDecideFunc decider) {
        int n = 0;
        for (int u : units) gAiState.units[n++] = (u8)u;
        gAiState.units[n] = 0;
        gAiState.unitIt = gAiState.units;
        gAiState.flags = AI_FLAG_NORMAL;
        gAiState.cmdTolerance = 255;
        AiDecideMainFunc = decider;
        Proc_Start(gProcScr_CpDecide, PROC_TREE(3));
    }

    // Reads up to the terminating 0. BuildAiUnitList returns a count, so a test that calls it
    // directly writes the 0 at that position before using this.
    static std::vector<int> ListedUnits() {
        std::vector<int> list;
        for (const u8* it = gAiState.units; *it; it++) list.push_back(*it);
        return list;
    }

private:
    static constexpr int kGridCount = bmmaptest::kBmMapGridCount;
    std::vector<u8*> pools_[kGridCount];
    bmmaptest::SavedBmMap saved_;
};

// ---- Order ----

// Enemies 0x81-0x89 of every priority kind: the list the order task sorts.
void PutOrderedEnemies() {
    // Fills the slot by hand instead of using PutUnit, so the ranks are exactly the class's base
    // ranks. ClearUnit leaves the remaining item slots empty. The returned pointer lets a single
    // case raise a rank or lower the HP.
    auto put = [](int index, int charId, int classId, int x, std::initializer_list<int> items, int leader) {
        Unit* u = GetUnit(index);
        ClearUnit(u);
        u->pCharacterData = GetCharacterData(charId);
        u->pClassData = GetClassData(classId);
        u->index = (u8)index;
        u->maxHP = u->curHP = 20;
        u->xPos = (s8)x;
        u->yPos = 12;
        std::memcpy(u->ranks, u->pClassData->baseRanks, sizeof(u->ranks));
        int slot = 0;
        for (int id : items) u->items[slot++] = (u16)MakeNewItem(id);
        SetUnitLeaderCharId(u, leader);
        return u;
    };
    put(0x81, kSoldierChar, kSwordfighter, 1, {kIronSword}, kWardenChar);    // 5 + 0x68 * 256 + 20
    put(0x82, kHuskChar, kSwordfighter, 2, {kIronSword}, 0);                 // dancer: 5 - 149
    Unit* seeker = put(0x83, kSoldierChar, kRider, 3, {kIronLance}, kWardenChar);   // seeks healing: 7
    seeker->unk0A = 0x01;
    seeker->curHP = 5;
    put(0x84, kSoldierChar, kThief, 4, {kIronSword}, 0);                     // thief: 6 + 60
    put(0x85, kSoldierChar, kSwordfighter, 5, {kIronSword}, kWardenChar);    // equal to 0x81
    put(0x86, kSoldierChar, kSwordfighter, 6, {kIronSword, kIronBow}, 0)->ranks[kRankBow] = 1;  // 5 + 40
    put(0x87, kSoldierChar, kSwordfighter, 7, {kIronSword, kHeal}, 0)->ranks[kRankStaff] = 1;   // 5 + 72
    put(0x88, kSoldierChar, kSwordfighter, 8, {kIronLance}, 0);              // nothing usable: 5 + 87
    put(0x89, kWardenChar, kArmour, 9, {kIronLance}, kWardenChar);           // its own leader: 4 + 87
    // Changes the shared character table, so it holds for any unit of this character. Unit 0x82
    // was placed earlier but points at the same entry, so it is affected too. TearDown reloads the
    // table.
    const_cast<CharacterData*>(GetCharacterData(kHuskChar))->attributes |= 0x10;
}
// Smaller priorities come first: 7, 45, 66, 77, 92, then 26649 twice (5 + 0x68 * 256 + 20), then
// 26715 for 0x89. The dancer's 5 - 149 = -144 is the smallest number, yet it goes to the end.
const std::vector<int> kExpectedOrder = {0x83, 0x86, 0x84, 0x87, 0x88, 0x81, 0x85, 0x89, 0x82};

TEST_F(AiPhaseTest, PrioritiesOfEachKind) {
    PutOrderedEnemies();
    const struct {
        int unit;
        s32 priority;
    } cases[] = {
        {0x81, 5 + 0x68 * 256 + 20}, {0x82, 5 - 149}, {0x83, 7},  {0x84, 6 + 60},  {0x86, 5 + 40},
        {0x87, 5 + 72},              {0x88, 5 + 87},  {0x89, 4 + 0x68 * 256 + 87},
    };
    for (const auto& c : cases) EXPECT_EQ(GetUnitAiPriority(GetUnit(c.unit)), c.priority) << std::hex << c.unit;
}

// 0x81 and 0x85 have the same priority, so the expected order holds only if the sort leaves equal
// entries in the order in which they were listed. The count is 9 because the player's leader
// belongs to another faction.
TEST_F(AiPhaseTest, ListSortsByPriorityKeepingTableOrderAndDancersLast) {
    PutOrderedEnemies();
    const int n = BuildAiUnitList();
    ASSERT_EQ(n, 9);
    SortAiUnitList(n);
    gAiState.units[n] = 0;
    EXPECT_EQ(ListedUnits(), kExpectedOrder);
}

// A berserk unit is left out here because it acts in the berserk phase, which builds its own list.
// Sleep keeps a unit out while poison does not, so the status is judged by kind and not merely by
// being nonzero.
TEST_F(AiPhaseTest, ListLeavesOutUnitsThatMayNotAct) {
    const struct {
        const char* name;
        u32 state;
        int status;
        bool listed;
    } cases[] = {
        {"ready", 0, 0, true},
        {"poisoned", 0, UNIT_STATUS_POISON, true},
        {"moved with canto", US_HAS_MOVED, 0, true},
        {"hidden", US_HIDDEN, 0, false},
        {"acted", US_UNSELECTABLE, 0, false},
        {"dead", US_DEAD, 0, false},
        {"rescued", US_RESCUED, 0, false},
        {"already moved by the computer", US_BIT10, 0, false},
        {"asleep", 0, UNIT_STATUS_SLEEP, false},
        {"berserk", 0, UNIT_STATUS_BERSERK, false},
    };
    for (const auto& c : cases) {
        // Starts over for each case, so the count can only be 0 or 1.
        InitUnits();
        Unit* u = PutUnit(0x81, kSoldierChar, kSwordfighter, 3, 3, {kIronSword});
        // Assigned, not ORed in, so that the case's bits are the complete state.
        u->state = c.state;
        u->statusIndex = c.status;
        EXPECT_EQ(BuildAiUnitList(), c.listed ? 1 : 0) << c.name;
    }
}

// InitUnits also removes the leader placed by SetUp; at 0x3D he would appear in the player list
// between 0x01 and 0x3E.
TEST_F(AiPhaseTest, FactionRangesOfTheList) {
    // Each faction's first and last slots: player 0x01-0x3E, allied 0x41-0x54, enemy 0x81-0xB2;
    // the purple faction has none.
    InitUnits();
    // The remainder and quotient by 16 give each index a tile of its own on the 16 x 16 map, for
    // example 0xB2 at (2, 11).
    for (int u : {0x01, 0x3E, 0x41, 0x54, 0x81, 0xB2}) PutUnit(u, kSoldierChar, kSwordfighter, u % 16, u / 16);
    const struct {
        int faction;
        std::vector<int> listed;
    } cases[] = {{FACTION_BLUE, {0x01, 0x3E}}, {FACTION_GREEN, {0x41, 0x54}}, {FACTION_RED, {0x81, 0xB2}}, {FACTION_PURPLE, {}}};
    for (const auto& c : cases) {
        gPlaySt.faction = (u8)c.faction;
        const int n = BuildAiUnitList();
        EXPECT_EQ(std::vector<int>(gAiState.units, gAiState.units + n), c.listed) << c.faction;
    }
}

// ---- The whole phase ----

TEST_F(AiPhaseTest, WholeEnemyPhaseDecidesEveryUnitInOrderAndEnds) {
    PutOrderedEnemies();
    PutUnit(0x01, kLordChar, kSwordfighter, 2, 2, {kIronSword});
    PutUnit(0x02, kRiderChar, kRider, 13, 2, {kIronLance});
    RefreshEntityBmMaps();
    // Starting the phase runs its setup at once, so the flags and the tolerance can be checked
    // before any frame has passed.
    Proc_Start(gProcScr_CpPhase, PROC_TREE(3));
    EXPECT_EQ(gAiState.flags, AI_FLAG_NORMAL);
    EXPECT_EQ(gAiState.cmdTolerance, 255);
    const int frames = RunWhile(gProcScr_CpPhase);
    ASSERT_LT(frames, 3000) << "the phase never ended";
    EXPECT_EQ(gAiState.flags, 0);
    // The list stays in gAiState after the phase and still shows the order used, although the
    // flags have been cleared.
    EXPECT_EQ(ListedUnits(), kExpectedOrder);
    for (int u : kExpectedOrder) {
        Unit* unit = GetUnit(u);
        // The enemies really fight here, so one may have fallen. A fallen unit's state proves
        // nothing; the survivors must carry the bit that marks them as moved by the computer.
        if (UNIT_IS_VALID(unit) && !(unit->state & US_DEAD)) {
            EXPECT_TRUE(unit->state & US_BIT10) << std::hex << u;
        }
    }
}

TEST_F(AiPhaseTest, EmptyFactionEndsThePhaseWithoutDeciding) {
    PutUnit(0x01, kLordChar, kSwordfighter, 2, 2, {kIronSword});
    Proc_Start(gProcScr_CpPhase, PROC_TREE(3));
    // The order's first frame lists nobody, its second leaves; the phase ends right after.
    int frames = 0;
    bool decided = false;
    while (Proc_Find(gProcScr_CpPhase) && frames < 10) {
        RunFrame();
        frames++;
        // Looked for after every frame, since a decide task that ran in between would be gone by
        // the time the phase has ended.
        decided |= Proc_Find(gProcScr_CpDecide) != nullptr;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_FALSE(decided);
    EXPECT_EQ(gAiState.flags, 0);
}

// The player's faction is the acting one, so the three units and the leader from SetUp are
// candidates, but two are berserk. They appear in slot order, and 0x02 must not be marked as
// having acted.
TEST_F(AiPhaseTest, BerserkPhaseListsOnlyBerserkUnitsUnsorted) {
    gPlaySt.faction = FACTION_BLUE;
    PutUnit(0x01, kLordChar, kSwordfighter, 2, 2, {kIronSword})->statusIndex = UNIT_STATUS_BERSERK;
    PutUnit(0x02, kRiderChar, kRider, 5, 2, {kIronLance});
    PutUnit(0x03, kPickChar, kThief, 8, 2, {kIronSword})->statusIndex = UNIT_STATUS_BERSERK;
    RefreshEntityBmMaps();
    Proc_Start(gProcScr_BerserkCpPhase, PROC_TREE(3));
    EXPECT_EQ(gAiState.flags, AI_FLAG_BERSERKED);
    ASSERT_LT(RunWhile(gProcScr_BerserkCpPhase), 3000);
    EXPECT_EQ(ListedUnits(), (std::vector<int>{0x01, 0x03}));
    EXPECT_FALSE(GetUnit(0x02)->state & US_BIT10);
}

// ---- Deciding and performing ----

TEST_F(AiPhaseTest, StayingUnitsNeedNoFrameAndMovingOnesWalkToTheirDestination) {
    PutUnit(0x81, kSoldierChar, kSwordfighter, 3, 3, {kIronSword});
    PutUnit(0x82, kSoldierChar, kSwordfighter, 6, 6, {kIronSword});
    Unit* mover = PutUnit(0x83, kSoldierChar, kSwordfighter, 8, 3, {kIronSword});
    RefreshEntityBmMaps();
    sDecisions[0x81] = {3, 3, AI_ACTION_NONE, 0, 0};   // stays
    sDecisions[0x83] = {10, 3, AI_ACTION_NONE, 0, 0};  // walks to (10, 3)
    StartDecideOver({0x81, 0x82, 0x83}, TestDecider);
    // The two that stay were decided at once; the third is performing.
    EXPECT_EQ(sDecidedOrder, (std::vector<int>{0x81, 0x82, 0x83}));
    EXPECT_NE(Proc_Find(gProcScr_CpPerform), nullptr);
    ASSERT_LT(RunWhile(gProcScr_CpDecide), 3000);
    EXPECT_EQ(mover->xPos, 10);
    EXPECT_EQ(mover->yPos, 3);
    // Map grids are indexed by row first, so [3][10] is the tile (10, 3). The walk must update the
    // grid as well as the unit's coordinates.
    EXPECT_EQ(gBmMapUnit[3][10], 0x83);
    for (int u : {0x81, 0x82, 0x83}) EXPECT_TRUE(GetUnit(u)->state & US_BIT10);
}

// The action id lies beyond the last known action. The unit must still walk its two tiles, and the
// lookup must not run anything for the id; the item comparison includes the uses left.
TEST_F(AiPhaseTest, ActionIdPastTheTableOnlyMoves) {
    Unit* u = PutUnit(0x81, kSoldierChar, kSwordfighter, 3, 3, {kIronSword});
    RefreshEntityBmMaps();
    sDecisions[0x81] = {5, 3, AI_ACTION_MAX + 1, 0, 0};
    StartDecideOver({0x81}, TestDecider);
    ASSERT_LT(RunWhile(gProcScr_CpDecide), 3000);
    EXPECT_EQ(u->xPos, 5);
    EXPECT_EQ(u->items[0], MakeNewItem(kIronSword));
}

// The list names a dead unit, one that has acted, an empty slot (0x84) and a ready unit. The
// decider must be called for the last alone. As that unit stays, the task has already ended when
// StartDecideOver returns, so no frame is run.
TEST_F(AiPhaseTest, DecideSkipsUnitsThatDiedOrActedSinceTheList) {
    PutUnit(0x81, kSoldierChar, kSwordfighter, 3, 3)->state |= US_DEAD;
    PutUnit(0x82, kSoldierChar, kSwordfighter, 4, 3)->state |= US_UNSELECTABLE;
    PutUnit(0x83, kSoldierChar, kSwordfighter, 5, 3);
    RefreshEntityBmMaps();
    StartDecideOver({0x81, 0x82, 0x84, 0x83}, TestDecider);
    EXPECT_EQ(sDecidedOrder, (std::vector<int>{0x83}));
    EXPECT_EQ(Proc_Find(gProcScr_CpDecide), nullptr);
}

// The walk leads from x = 2 to x = 6 in row 5, with the mine at x = 4. The decision itself is
// rewritten to (4, 5), so later steps see the tile where the unit really stopped.
TEST_F(AiPhaseTest, HiddenMineStopsTheWalkAndReplacesTheDestination) {
    Unit* mover = PutUnit(0x81, kSoldierChar, kSwordfighter, 2, 5, {kIronSword});
    AddTrap(4, 5, TRAP_MINE, 0);
    RefreshEntityBmMaps();
    // Needed besides the entity refresh: the walk can find the mine only through its mark, bit 2
    // of the hidden grid, which the next line confirms.
    RefreshMinesOnBmMap();
    ASSERT_EQ(gBmMapHidden[5][4] & 2, 2);
    sDecisions[0x81] = {6, 5, AI_ACTION_NONE, 0, 0};
    StartDecideOver({0x81}, TestDecider);
    ASSERT_LT(RunWhile(gProcScr_CpDecide), 3000);
    EXPECT_EQ(gAiDecision.destX, 4);
    EXPECT_EQ(gAiDecision.destY, 5);
    EXPECT_EQ(mover->xPos, 4);
    EXPECT_EQ(mover->yPos, 5);
}

// The enemy walks next to the player and attacks with slot 1, the sword, so the sword has to end
// up in slot 0 ahead of the lance.
TEST_F(AiPhaseTest, CombatGoesThroughTheUnitActionAndTheSuspendSaveReloadsIdentically) {
    Unit* player = PutUnit(0x01, kLordChar, kSwordfighter, 7, 5, {kIronSword});
    Unit* enemy = PutUnit(0x81, kSoldierChar, kSwordfighter, 3, 5, {kIronLance, kIronSword});
    enemy->pow = 8;
    enemy->skl = 20;
    // Mostly distinct values, so that a save routine that mixed up two of these fields would be
    // noticed.
    enemy->ai1 = 7, enemy->ai1data = 2, enemy->ai2 = 3, enemy->ai2data = 5, enemy->unk46 = 4;
    RefreshEntityBmMaps();
    gBattleStats = {};
    sDecisions[0x81] = {6, 5, AI_ACTION_COMBAT, 0x01, 1};
    StartDecideOver({0x81}, TestDecider);
    ASSERT_LT(RunWhile(gProcScr_CpDecide), 3000);
    EXPECT_EQ(enemy->xPos, 6);
    EXPECT_EQ(gActionData.unitActionType, UNIT_ACTION_COMBAT);
    EXPECT_EQ(gActionData.subjectIndex, 0x81);
    EXPECT_EQ(gActionData.targetIndex, 0x01);
    EXPECT_EQ(GetItemIndex(enemy->items[0]), kIronSword) << "the decided slot is equipped";
    EXPECT_LT(player->curHP, 20) << "the fight was applied";

    // The suspend save written after the action brings back the same units and AI cursors.
    ASSERT_TRUE(IsValidSuspendSave(3));
    EXPECT_EQ(gActionData.suspendPointType, SUSPEND_POINT_CP_PHASE);
    // Copies are taken and the units are then wiped, so that matching values can only come from
    // the save.
    Unit before[2] = {*player, *enemy};
    InitUnits();
    ReadSuspendSave(3);
    for (const Unit& b : before) {
        const Unit* after = GetUnit(b.index);
        ASSERT_TRUE(UNIT_IS_VALID(after));
        EXPECT_EQ(after->xPos, b.xPos);
        EXPECT_EQ(after->yPos, b.yPos);
        EXPECT_EQ(after->curHP, b.curHP);
        EXPECT_EQ(after->state, b.state);
        EXPECT_EQ(std::memcmp(after->items, b.items, sizeof b.items), 0);
        EXPECT_EQ((std::vector<int>{after->ai1, after->ai1data, after->ai2, after->ai2data, after->unk46, after->ai3And4}),
                  (std::vector<int>{b.ai1, b.ai1data, b.ai2, b.ai2data, b.unk46, b.ai3And4}));
    }
}

// Both actors stop next to their targets. The steal's slot number refers to the victim's items,
// the staff's to the healer's own. The stolen item lands in the thief's slot 1, behind his sword.
TEST_F(AiPhaseTest, StealAndStaffDecisionsTakeEffect) {
    // A thief takes the player's vulnerary from slot 1.
    Unit* thief = PutUnit(0x81, kPickChar, kThief, 4, 4, {kIronSword});
    Unit* victim = PutUnit(0x01, kLordChar, kSwordfighter, 6, 4, {kIronSword, kVulnerary});
    // A healer mends an ally at half HP.
    Unit* healer = PutUnit(0x82, kSoldierChar, kSwordfighter, 10, 10, {kHeal});
    // Gives the sword class the rank it needs for the staff.
    healer->ranks[kRankStaff] = 1;
    Unit* hurt = PutUnit(0x83, kSoldierChar, kSwordfighter, 12, 10, {kIronSword});
    hurt->curHP = 10;
    RefreshEntityBmMaps();
    sDecisions[0x81] = {5, 4, AI_ACTION_STEAL, 0x01, 1};
    sDecisions[0x82] = {11, 10, AI_ACTION_STAFF, 0x83, 0};
    StartDecideOver({0x81, 0x82}, TestDecider);
    ASSERT_LT(RunWhile(gProcScr_CpDecide), 3000);
    EXPECT_EQ(thief->xPos, 5);
    EXPECT_EQ(GetItemIndex(thief->items[1]), kVulnerary);
    EXPECT_EQ(victim->items[1], 0);
    EXPECT_EQ(healer->xPos, 11);
    EXPECT_GT(hurt->curHP, 10);
}

// Both rounds use slot 0x81. That works because escaping clears the unit, which the null character
// pointer shows; the tile (3, 0) must be empty again too.
TEST_F(AiPhaseTest, UnitThatEscapesLeavesTheMap) {
    // Without a direction it leaves where it stands; with one its sprite walks two more steps.
    for (int direction : {(int)kAiEscapeNoDirection, (int)MOVE_CMD_UP}) {
        Unit* runner = PutUnit(0x81, kSoldierChar, kSwordfighter, 3, 2, {kIronSword});
        RefreshEntityBmMaps();
        sDecisions[0x81] = {3, 0, AI_ACTION_ESCAPE, 0, 0, direction};
        StartDecideOver({0x81}, TestDecider);
        ASSERT_LT(RunWhile(gProcScr_CpDecide), 3000) << direction;
        EXPECT_EQ(runner->pCharacterData, nullptr) << direction;
        EXPECT_EQ(gBmMapUnit[0][3], 0) << direction;
    }
}

// With a vision of 1 around the player at (1, 1), the walk from (10, 10) to (12, 10) stays in the
// dark. The walk from (3, 1) to (2, 1) starts two tiles from him and ends in the lit tile beside
// him, which is enough to show the sprite. Both units must arrive either way.
TEST_F(AiPhaseTest, InTheFogAnUnseenWalkShowsNoSprite) {
    gPlaySt.chapterVisionRange = 1;
    PutUnit(0x01, kLordChar, kSwordfighter, 1, 1, {kIronSword});
    PutUnit(0x81, kSoldierChar, kSwordfighter, 10, 10, {kIronSword});
    PutUnit(0x82, kSoldierChar, kSwordfighter, 3, 1, {kIronSword});
    RefreshEntityBmMaps();
    ASSERT_EQ(gBmMapFog[10][10], 0);
    ASSERT_NE(gBmMapFog[1][2], 0);
    const struct {
        int unit, x, y;
        bool shown;
    } cases[] = {{0x81, 12, 10, false}, {0x82, 2, 1, true}};
    for (const auto& c : cases) {
        sDecisions.clear();
        sDecisions[c.unit] = {c.x, c.y, AI_ACTION_NONE, 0, 0};
        StartDecideOver({c.unit}, TestDecider);
        // Collected over the frames, because the sprite is gone once the walk is done. This is why
        // RunWhile is not used here.
        bool sawSprite = false;
        for (int n = 0; Proc_Find(gProcScr_CpDecide) && n < 3000; n++) {
            RunFrame();
            sawSprite |= MuExists() != 0;
        }
        EXPECT_EQ(sawSprite, c.shown) << std::hex << c.unit;
        EXPECT_EQ(GetUnit(c.unit)->xPos, c.x);
    }
}

TEST_F(AiPhaseTest, SameSeedGivesTheSameDecisionsTwice) {
    // Rebuilds everything that a decision depends on. The generator is seeded after the units are
    // placed, so both runs begin deciding at the same point of the random sequence. InitUnits
    // drops the leader of SetUp, and unit 0x01 takes his place.
    auto runOnce = [this](std::vector<Unit>* units) {
        InitUnits();
        ClearTraps();
        PutOrderedEnemies();
        for (Unit* p : {PutUnit(0x01, kLordChar, kSwordfighter, 2, 10, {kIronSword}),
                        PutUnit(0x02, kRiderChar, kRider, 9, 10, {kIronLance})}) {
            p->maxHP = p->curHP = 60;   // nobody falls: no game over ends the map
            p->def = 20;
        }
        RefreshEntityBmMaps();
        InitRN(0x4321);
        sDecisionLog.clear();
        std::memset(&gAiState, 0, sizeof(gAiState));
        const int n = BuildAiUnitList();
        SortAiUnitList(n);
        // The list is copied into a vector because StartDecideOver writes into the very array it
        // comes from.
        StartDecideOver(std::vector<int>(gAiState.units, gAiState.units + n), RecordingDecider);
        RunWhile(gProcScr_CpDecide);
        units->clear();
        for (int i = 1; i < 0xC0; i++)
            if (GetUnit(i) && UNIT_IS_VALID(GetUnit(i))) units->push_back(*GetUnit(i));
        // Returned as a copy, since the next run clears the log.
        return sDecisionLog;
    };
    std::vector<Unit> first, second;
    const std::vector<AiDecision> a = runOnce(&first);
    const std::vector<AiDecision> b = runOnce(&second);
    ASSERT_EQ(a.size(), b.size());
    // Guards against two equal but short logs: all nine enemies must have decided.
    ASSERT_EQ(a.size(), kExpectedOrder.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(AiDecision)), 0);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(first[i].xPos, second[i].xPos);
        EXPECT_EQ(first[i].yPos, second[i].yPos);
        EXPECT_EQ(first[i].curHP, second[i].curHP);
        EXPECT_EQ(first[i].state, second[i].state);
    }
}

// ---- The decision record ----

TEST_F(AiPhaseTest, SetUpdateAndClearTheDecision) {
    gActiveUnit = PutUnit(0x85, kSoldierChar, kSwordfighter, 1, 1);
    AiSetDecision(4, 5, AI_ACTION_STAFF, 0x02, 3, 7, 8);
    EXPECT_EQ((std::vector<int>{gAiDecision.action, gAiDecision.unit, gAiDecision.destX, gAiDecision.destY,
                                gAiDecision.target, gAiDecision.itemSlot, gAiDecision.targetX, gAiDecision.targetY,
                                gAiDecision.decided}),
              (std::vector<int>{AI_ACTION_STAFF, 0x85, 4, 5, 0x02, 3, 7, 8, 1}));
    gAiDecision.decided = 0;
    // 0xFF means "leave this field as it is". Action, item slot and targetX keep STAFF, 3 and 7,
    // while the target becomes 0x09 and targetY becomes 2. The decided mark was cleared just
    // before, to show that an update sets it again.
    AiUpdateDecision(0xFF, 0x09, 0xFF, 0xFF, 2);
    EXPECT_EQ((std::vector<int>{gAiDecision.action, gAiDecision.target, gAiDecision.itemSlot, gAiDecision.targetX,
                                gAiDecision.targetY, gAiDecision.decided}),
              (std::vector<int>{AI_ACTION_STAFF, 0x09, 3, 7, 2, 1}));
    AiClearDecision();
    const AiDecision zero{};
    EXPECT_EQ(std::memcmp(&gAiDecision, &zero, sizeof zero), 0);
}

// 0x2000 is bit 13 alone and 0x1FFF is every bit below it. The second call follows a set flag, so
// it shows that the flag is taken away again and that the lower bits have no part in it.
TEST_F(AiPhaseTest, NoMoveFlagFollowsConfigurationBit13) {
    Unit* u = PutUnit(0x81, kSoldierChar, kSwordfighter, 1, 1);
    gAiState.flags = AI_FLAG_NORMAL;
    u->ai3And4 = 0x2000;
    AiUpdateNoMoveFlag(u);
    EXPECT_EQ(gAiState.flags, AI_FLAG_NORMAL | AI_FLAG_STAY);
    u->ai3And4 = 0x1FFF;
    AiUpdateNoMoveFlag(u);
    EXPECT_EQ(gAiState.flags, AI_FLAG_NORMAL);
}

// The last two AI bytes form a 16-bit value, low byte first: {0x05, 0x20} is 0x2005. The result is
// the old value without its low three bits, ORed with that value. In the third case 0x8008 keeps
// its bits and 0x010A is added, giving 0x810A.
TEST_F(AiPhaseTest, CharStoreAIKeepsTheHighConfigurationBits) {
    const struct {
        u16 before;
        u8 ai[4];
        u16 after;
    } cases[] = {
        {0x0000, {0x11, 0x22, 0x05, 0x20}, 0x2005},
        {0x00FF, {0x00, 0x00, 0x00, 0x00}, 0x00F8},   // the low three bits are cleared
        {0x8008, {0x01, 0x02, 0x0A, 0x01}, 0x810A},   // the rest is ORed in
    };
    for (const auto& c : cases) {
        Unit u{};
        u.ai3And4 = c.before;
        UnitDefinition def{};
        std::memcpy(def.ai, c.ai, 4);
        EXPECT_EQ(CharStoreAI(&u, &def), &u);
        EXPECT_EQ(u.ai1, c.ai[0]);
        EXPECT_EQ(u.ai2, c.ai[1]);
        EXPECT_EQ(u.ai3And4, c.after) << std::hex << c.before;
    }
}

// ---- Target cursor ----

void Wait(Proc*) {}
const ProcCmd kWaiter[] = {PROC_REPEAT(Wait), PROC_END};

// One frame passes before the countdown, so the full time is 1 + 47 = 48 frames. With A or Start
// held, the cursor ends in its second frame; B does not shorten it.
TEST_F(AiPhaseTest, TargetCursorShowsAtMost47FramesOrUntilAOrStart) {
    const struct {
        u16 keys;
        int frames;
    } cases[] = {{0, 1 + kAiTargetCursorFrames}, {A_BUTTON, 2}, {START_BUTTON, 2}, {B_BUTTON, 1 + kAiTargetCursorFrames}};
    for (const auto& c : cases) {
        Proc* parent = Proc_Start(kWaiter, PROC_TREE(3));
        gKeyStatusPtr->newKeys = c.keys;
        StartAiTargetCursor(5 * 16, 6 * 16, 2, parent);
        EXPECT_EQ(RunWhile(gProcScr_AiTargetCursor), c.frames) << c.keys;
        // The parent would otherwise repeat forever and still be there in the next case.
        Proc_End(parent);
    }
    EXPECT_EQ(kAiTargetCursorFrames, 47);
}

// ---- Equip step ----

TEST_F(AiPhaseTest, EquipFlagsByItemKind) {
    Unit* u = PutUnit(0x81, kSoldierChar, kSwordfighter, 1, 1, {kIronSword, kIronBow, kHeal, kIronLance, kVulnerary});
    u->ranks[kRankBow] = 1;
    u->ranks[kRankStaff] = 1;
    // An item holds its id in the low byte and its uses in the high byte, so this is 0x0401.
    u->items[0] = (u16)(kIronSword | 4 << 8);   // 4 of 46 uses: low
    u16 flags[5];
    const int last = AiEquipGetFlags(u, flags);
    EXPECT_EQ(flags[0], 0x1 | 0x4 | GetItemMight(kIronSword) << 8);
    EXPECT_EQ(flags[1], 0x2 | GetItemMight(kIronBow) << 8);
    EXPECT_EQ(flags[2], 0x8);
    EXPECT_EQ(flags[3], 0) << "no lance rank";
    EXPECT_EQ(flags[4], 0) << "neither weapon nor staff";
    EXPECT_EQ(last, (int)GetItemAttributes(kVulnerary));
    EXPECT_TRUE(u->unk0A & 0x04) << "carries a healing staff";
}

// The count is zeroed before the unit is made, so its sword is created from the changed data. A
// sword with a limit of 0 must not be taken for one that is nearly used up: the 0x4 bit has to
// stay off.
TEST_F(AiPhaseTest, WeaponWithoutAUseCountNeverRunsLow) {
    gItemData[kIronSword].maxUses = 0;
    Unit* u = PutUnit(0x81, kSoldierChar, kSwordfighter, 1, 1, {kIronSword});
    u16 flags[5];
    AiEquipGetFlags(u, flags);
    EXPECT_EQ(flags[0], 0x1 | GetItemMight(kIronSword) << 8);
}

// The foe three tiles away is the sole threat, as InitUnits removes the leader. Against a bow the
// unit needs a weapon that can answer from a distance, against a sword one that can answer side by
// side. The third case already has the right weapon first and must be left alone.
TEST_F(AiPhaseTest, EquipStepTakesTheWeaponForTheStrongerThreat) {
    const struct {
        const char* name;
        int foeClass, foeItem;
        std::initializer_list<int> items;
        int equipped;
    } cases[] = {
        {"archer nearby: the bow", kSwordfighter, kIronBow, {kIronSword, kIronBow}, kIronBow},
        {"fighter nearby: the sword", kSwordfighter, kIronSword, {kIronBow, kIronSword}, kIronSword},
        {"fighter nearby, sword first: unchanged", kSwordfighter, kIronSword, {kIronSword, kIronBow}, kIronSword},
    };
    for (const auto& c : cases) {
        InitUnits();
        Unit* u = PutUnit(0x81, kSoldierChar, kSwordfighter, 5, 5, c.items);
        // Both sides need the bow rank: without it neither the unit's own bow nor the foe's would
        // count as usable.
        u->ranks[kRankBow] = 1;
        Unit* foe = PutUnit(0x01, kLordChar, c.foeClass, 8, 5, {c.foeItem});
        foe->ranks[kRankBow] = 1;
        RefreshEntityBmMaps();
        gActiveUnit = u;
        gActionData.unitActionType = UNIT_ACTION_WAIT;
        gAiDecision = {};
        // The step judges the danger at the decided destination, so this is set to the tile where
        // the unit stands.
        gAiDecision.destX = 5, gAiDecision.destY = 5;
        CpPerform_EquipBest(nullptr);
        EXPECT_EQ(GetItemIndex(u->items[0]), c.equipped) << c.name;
    }
}

// Twenty foes fill four columns from x = 6 and five rows from y = 4. Each brings 10 + 5 = 15, so
// together they reach 300. The tile (7, 5) must stop at 255; in a byte the sum would wrap to 44.
// As they carry swords alone, the ranged danger stays 0.
TEST_F(AiPhaseTest, EquipDangerAddsThreatsAndSaturates) {
    Unit* u = PutUnit(0x81, kSoldierChar, kSwordfighter, 5, 5, {kIronSword});
    for (int i = 1; i <= 20; i++) {
        Unit* foe = PutUnit(i, kLordChar, kSwordfighter, 6 + (i - 1) % 4, 4 + (i - 1) / 4, {kIronSword});
        foe->pow = 10;   // 10 + might 5 each: 20 of them pass 255
    }
    RefreshEntityBmMaps();
    int melee = 0, ranged = 0;
    AiEquipGetDanger(u, 5, 5, &melee, &ranged);
    EXPECT_GT(melee, 0);
    EXPECT_EQ(ranged, 0);
    EXPECT_EQ(gBmMapOther[5][7], 255);
}

// ---- The test chapter ----

// The test chapter with its unit list, its enemies moving on their own for three enemy phases.
class AiChapterTest : public bmmaptest::BmMapTest {
protected:
    void SetUp() override {
        // The base fixture sets up first and is torn down last, so the content, sprites and save
        // memory prepared here lie within its lifetime.
        BmMapTest::SetUp();
        LoadContentTables();
        AP_ClearAll();
        InitMus();
        ClearSprites();
        StoreRoutinesToIRAM();
        std::memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, HLV_SRAM_USED);
        SramInit();
        InitGlobalSaveInfodata();
        std::memset(gPermanentFlagBits, 0, sizeof gPermanentFlagBits);
        std::memset(gChapterFlagBits, 0, sizeof gChapterFlagBits);
        // Event values and queues left by an earlier test could otherwise influence what the
        // chapter does.
        std::memset(gEventSlots, 0, sizeof gEventSlots);
        std::memset(gEventSlotQueue, 0, sizeof gEventSlotQueue);
        std::memset(gEventCallQueue, 0, sizeof gEventCallQueue);
        std::memset(gEventActiveQueue, 0, sizeof gEventActiveQueue);
    }
    void TearDown() override {
        EndAllMus();
        std::memset(gPermanentFlagBits, 0, sizeof gPermanentFlagBits);
        std::memset(gChapterFlagBits, 0, sizeof gChapterFlagBits);
        std::memset(&gAiState, 0, sizeof gAiState);
        LoadContentTables();
        BmMapTest::TearDown();
    }

    struct UnitSnapshot {
        int index, x, y, hp;
        u32 state;
        u16 items[5];
        // Compares member by member. Only the items go through memcmp, as an array has no == of
        // its own.
        bool operator==(const UnitSnapshot& o) const {
            return index == o.index && x == o.x && y == o.y && hp == o.hp && state == o.state &&
                   std::memcmp(items, o.items, sizeof items) == 0;
        }
    };

    // Three enemy phases from the chapter start with the seed; the units after each.
    static std::vector<std::vector<UnitSnapshot>> ThreeEnemyPhases(u32 seed) {
        InitUnits();
        std::memset(gPermanentFlagBits, 0, sizeof gPermanentFlagBits);
        std::memset(gChapterFlagBits, 0, sizeof gChapterFlagBits);
        std::memset(&gActionData, 0, sizeof gActionData);
        std::memset(&gAiState, 0, sizeof gAiState);
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.config2 = 1 << 1;   // battle animations off: these phases run no battle scene
        std::memset(&gBmSt, 0, sizeof gBmSt);
        LoadChapter(0);
        gPlaySt.config |= 0x02;
        // Seeded before the units are loaded, so that any rolls made while loading them repeat as
        // well.
        InitRN(seed);
        LoadUnits(FindContentUnitList("TestChapter"));
        RefreshEntityBmMaps();
        std::vector<std::vector<UnitSnapshot>> turns;
        for (int turn = 1; turn <= 3; turn++) {
            gPlaySt.chapterTurnNumber = (u16)turn;
            gPlaySt.faction = FACTION_RED;
            // No other phase runs in between to make the enemies ready again. Without clearing
            // these bits, the units that acted in turn 1 would be left out of the list in turn 2.
            for (int i = 0x81; i <= 0xB2; i++)
                if (UNIT_IS_VALID(GetUnit(i))) GetUnit(i)->state &= ~(US_BIT10 | US_UNSELECTABLE | US_HAS_MOVED);
            Proc_Start(gProcScr_CpPhase, PROC_TREE(3));
            for (int n = 0; Proc_Find(gProcScr_CpPhase) && n < 5000; n++) {
                ClearSprites();
                ClearTileRigistry();
                for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
            }
            // An EXPECT, because the fatal ASSERT form needs a function that returns void.
            EXPECT_EQ(Proc_Find(gProcScr_CpPhase), nullptr) << "turn " << turn;
            // Drops any task still around, so that the next turn starts with empty trees.
            Proc_Init();
            std::vector<UnitSnapshot> units;
            for (int i = 1; i < 0xC0; i++) {
                Unit* u = GetUnit(i);
                if (!UNIT_IS_VALID(u)) continue;
                UnitSnapshot snap{i, u->xPos, u->yPos, u->curHP, u->state, {}};
                std::memcpy(snap.items, u->items, sizeof snap.items);
                units.push_back(snap);
            }
            turns.push_back(units);
        }
        return turns;
    }
};

// Both runs use one seed and are compared turn by turn. The sizes are asserted first because the
// inner loop indexes both lists with the same i.
TEST_F(AiChapterTest, ThreeEnemyPhasesRunOnTheirOwnAndRepeatWithTheSeed) {
    const auto first = ThreeEnemyPhases(0x2468);
    const auto second = ThreeEnemyPhases(0x2468);
    ASSERT_EQ(first.size(), 3u);
    for (size_t t = 0; t < first.size(); t++) {
        ASSERT_EQ(first[t].size(), second[t].size()) << "turn " << t + 1;
        for (size_t i = 0; i < first[t].size(); i++) {
            const UnitSnapshot &a = first[t][i], &b = second[t][i];
            EXPECT_TRUE(a == b) << "turn " << t + 1 << " unit " << std::hex << a.index << ": (" << std::dec << a.x << ","
                                << a.y << ") hp " << a.hp << " state " << a.state << " vs (" << b.x << "," << b.y
                                << ") hp " << b.hp << " state " << b.state;
        }
    }
    // The enemies did something: some unit of the chapter is not where the list put it.
    const auto& start = FindContentUnitList("TestChapter");
    bool moved = false;
    for (const UnitSnapshot& u : first.back()) {
        for (const UnitDefinition* d = start; d->charIndex; d++)
            if (d->charIndex == GetUnit(u.index)->pCharacterData->number && u.index >= 0x80 &&
                (d->xPosition != u.x || d->yPosition != u.y))
                moved = true;
    }
    EXPECT_TRUE(moved);
}

}  // namespace
