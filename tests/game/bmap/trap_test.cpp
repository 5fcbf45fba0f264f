// The trap pool, the test chapter's traps and walls, map changes, light runes, roofs, the
// phase countdowns with their damage lists, and what a unit sets off after its action.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/bmap/arena.h"
#include "game/bmap/battle.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "port/hlv_globals.h"
#include "game/bmap/trap.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "port/hlv_map.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/target.h"
#include "game/event/eventflag.h"
#include "game/save/pidstats.h"
#include "tests/game/bmap/bmmap_fixture.h"
#include "tools/testcart/testcart.h"

using namespace bmmaptest;

namespace {

struct Record {
    int x, y, type, extra;
    bool operator==(const Record&) const = default;
};

std::vector<Record> PoolRecords() {
    std::vector<Record> records;
    for (int i = 0; GetTrap(i)->type != TRAP_NONE; i++) {
        const Trap* t = GetTrap(i);
        records.push_back({t->xPos, t->yPos, t->type, t->extra});
    }
    return records;
}

struct Entry {
    int x, y, unit, extra;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> TargetEntries() {
    std::vector<Entry> entries;
    for (int i = 0; i < GetSelectTargetCount(); i++) {
        const SelectTarget* t = GetTarget(i);
        entries.push_back({t->x, t->y, t->uid, t->extra});
    }
    return entries;
}

class TrapTest : public BmMapTest {};

const ProcCmd kUpdateParent[] = {PROC_YIELD, PROC_BLOCK, PROC_END};

}  // namespace

TEST_F(TrapTest, ChapterTrapsFollowTheWallsInTheirOrder) {
    LoadChapter(0);
    const std::vector<Record> expected = {
        {12, 3, TRAP_OBSTACLE, 30},  // the wall's upper square, with the chapter's wall HP
        {5, 9, TRAP_BALLISTA, 0x35}, {7, 5, TRAP_FIRETILE, 0}, {18, 10, TRAP_GAS, GAS_EAST},
        {14, 0, TRAP_ARROW, 0},      {3, 9, TRAP_MINE, 0},      {16, 9, TRAP_GORGON_EGG, 5},
        {19, 0, TRAP_BALLISTA, 0x36},
    };
    EXPECT_EQ(PoolRecords(), expected) << "the record of a kind the chapter data does not load is skipped";
    const Trap* fire = GetTypedTrapAt(7, 5, TRAP_FIRETILE);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->data[TRAP_DELAY], 1);
    EXPECT_EQ(fire->data[TRAP_INTERVAL], 2);
    EXPECT_EQ(fire->data[TRAP_COUNTER], 1);
    EXPECT_EQ(fire->data[TRAP_DAMAGE], kTrapDamage);
    EXPECT_EQ(GetTypedTrapAt(18, 10, TRAP_GAS)->data[TRAP_DAMAGE], kGasDamage);
    const Trap* egg = GetTypedTrapAt(16, 9, TRAP_GORGON_EGG);
    EXPECT_EQ(egg->data[TRAP_INTERVAL], 1);
    EXPECT_EQ(egg->data[TRAP_DAMAGE], 5);
    // Each ballista holds the shots of a new item of its kind: the first one's are spent.
    EXPECT_EQ(GetBallistaItemUses(GetTypedTrapAt(5, 9, TRAP_BALLISTA)), 0);
    EXPECT_EQ(GetBallistaItemAt(5, 9), 0);
    EXPECT_EQ(GetBallistaItemAt(19, 0), 5 << 8 | 0x36);

    LoadChapter(0, true);
    std::vector<Record> hard = expected;
    hard.push_back({4, 10, TRAP_MINE, 0});
    EXPECT_EQ(PoolRecords(), hard);
}

TEST_F(TrapTest, PoolRefusesThe65thTrapAndKeepsTheConvoy) {
    u16 convoy[4];
    std::memcpy(convoy, gConvoyItemArray, sizeof(convoy));
    gConvoyItemArray[0] = 0x1234;
    for (int i = 0; i < kTrapPoolCount; i++) ASSERT_NE(AddTrap(i % 20, i / 20, TRAP_MINE, i), nullptr) << i;
    EXPECT_EQ(AddTrap(1, 1, TRAP_FIRETILE, 0), nullptr);
    EXPECT_EQ(AddDamagingTrap(1, 1, TRAP_GAS, 0, 1, 1, 3), nullptr);
    EXPECT_EQ(sTrapLast.type, TRAP_NONE);
    EXPECT_EQ(GetTrap(kTrapPoolCount), &sTrapLast);
    EXPECT_EQ(gConvoyItemArray[0], 0x1234);

    // Removing moves the later records up; the freed place is reused at the end.
    RemoveTrap(GetTrap(0));
    EXPECT_EQ(GetTrap(0)->extra, 1);
    EXPECT_EQ(GetTrap(kTrapPoolCount - 1)->type, TRAP_NONE);
    ASSERT_NE(AddTrap(2, 2, TRAP_TORCHLIGHT, 3), nullptr);
    EXPECT_EQ(GetTrap(kTrapPoolCount - 1)->type, TRAP_TORCHLIGHT);
    std::memcpy(gConvoyItemArray, convoy, sizeof(convoy));
}

TEST_F(TrapTest, RemovingAnEarlierTrapKeepsABallistaRiderOnItsBallista) {
    LoadChapter(0);
    Unit* rider = PutUnit(0x01, kLordChar, 5, 9);
    rider->state |= US_IN_BALLISTA;
    rider->ballistaIndex = 1;
    ASSERT_EQ(GetTrap(1)->type, TRAP_BALLISTA);
    RemoveTrap(GetTrap(0));
    EXPECT_EQ(rider->ballistaIndex, 0);
    EXPECT_EQ(GetTrap(rider->ballistaIndex)->type, TRAP_BALLISTA);
}

TEST_F(TrapTest, LowerWallSquareFindsTheTrapOnTheUpperOne) {
    LoadChapter(0);
    const Trap* wall = GetTrapAt(12, 3);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(GetTrapAt(12, 4), wall);
    EXPECT_EQ(GetTypedTrapAt(12, 4, kWallTerrain), wall);
    EXPECT_EQ(GetTypedTrapAt(12, 4, TRAP_OBSTACLE), nullptr);
    EXPECT_EQ(GetObstacleHpAt(12, 4), 30);
    EXPECT_EQ(GetTrapAt(12, 5), nullptr);
    EXPECT_EQ(GetObstacleHpAt(5, 9), 0) << "a ballista is no obstacle";
}

TEST_F(TrapTest, BreakingTheWallAppliesItsMapChange) {
    LoadChapter(0);
    EXPECT_EQ(GetMapChangeIdAt(12, 3), 0);
    EXPECT_EQ(GetMapChangeIdAt(13, 4), 0);
    EXPECT_EQ(GetMapChangeIdAt(17, 3), 1);
    EXPECT_EQ(GetMapChangeIdAt(0, 0), -1);

    // A hit from below leaves 12 HP on the wall.
    std::memset(&gBattleTarget, 0, sizeof(gBattleTarget));
    gBattleTarget.unit.xPos = 12;
    gBattleTarget.unit.yPos = 4;
    gBattleTarget.unit.curHP = 12;
    UpdateObstacleFromBattle(&gBattleTarget);
    EXPECT_EQ(GetObstacleHpAt(12, 3), 12);
    EXPECT_FALSE(IsMapChangeEnabled(0));

    gBattleTarget.unit.curHP = 0;
    u16 beside = gBmMapBaseTiles[3][13];
    UpdateObstacleFromBattle(&gBattleTarget);
    EXPECT_TRUE(IsMapChangeEnabled(0));
    EXPECT_EQ(gBmMapBaseTiles[3][12], kTestTilePlain * 4);
    EXPECT_EQ(gBmMapBaseTiles[4][12], kTestTilePlain * 4);
    EXPECT_EQ(gBmMapBaseTiles[3][13], beside) << "a tile word 0 leaves the square";
    EXPECT_EQ(gBmMapTerrain[3][12], 1);
    EXPECT_EQ(gBmMapTerrain[4][12], 1);
    EXPECT_EQ(GetTrapAt(12, 3), nullptr);
    // The traps after the wall are all still there.
    EXPECT_NE(GetTypedTrapAt(16, 9, TRAP_GORGON_EGG), nullptr);
    EXPECT_NE(GetTypedTrapAt(5, 9, TRAP_BALLISTA), nullptr);
    EXPECT_EQ(gBG2TilemapBuffer[2 * 3 * 32 + 2 * 12], (u16)(4 * kTestTileWall + 0x6000))
        << "the second background keeps the picture before the change for the cross-fade";
    EXPECT_EQ(gBG3TilemapBuffer[2 * 3 * 32 + 2 * 12], (u16)(4 * kTestTilePlain + 0x6000));

    // The change survives a reload of the map (after a resume) and can be reverted.
    ReloadChapterMapTiles();
    EXPECT_EQ(gBmMapTerrain[3][12], 1);
    RevertMapChange(0);
    DisableMapChange(0);
    RefreshTerrainBmMap();
    EXPECT_EQ(gBmMapTerrain[3][12], kWallTerrain);
    EXPECT_FALSE(IsMapChangeEnabled(0));
}

TEST_F(TrapTest, UnlistedMapChangeIsNotApplied) {
    LoadChapter(0);
    u16 before = gBmMapBaseTiles[0][0];
    EXPECT_EQ(GetMapChange(7), nullptr);
    ApplyMapChangesById(7);
    EXPECT_EQ(gBmMapBaseTiles[0][0], before);
    // A timed map change applies one of its two ids by its byte 3.
    Trap* timed = AddTimedMapChange(0, 1, 2, 2);
    ASSERT_NE(timed, nullptr);
    timed->extra = 1;
    ApplyEnabledMapChanges();
    EXPECT_EQ(gBmMapBaseTiles[3][17], kTestTilePlain * 4) << "the door (id 1)";
    EXPECT_EQ(gBmMapBaseTiles[3][12], kTestTileWall * 4);
}

TEST_F(TrapTest, CountdownsFireAndListTheirDamage) {
    LoadChapter(0);
    PutUnit(0x01, kLordChar, 7, 5);     // on the fire tile
    PutUnit(0x02, kRiderChar, 19, 10);  // the gas vent's one square on the map
    PutUnit(0x81, kSoldierChar, 14, 2); // in the arrow column
    PutUnit(0x82, kSoldierChar, 14, 7);
    RefreshEntityBmMaps();

    CountDownTraps();   // the fire tile and the gas vent reach 0; the arrows have 1 left
    GenerateTrapDamageTargets();
    EXPECT_EQ(TargetEntries(), (std::vector<Entry>{{7, 5, 0x01, 10}, {19, 10, 0x02, 3}}));
    GenerateDisplayedTrapDamageTargets();
    EXPECT_EQ(TargetEntries(), (std::vector<Entry>{{7, 5, 0, 4}, {7, 5, 0x01, 10}, {18, 10, 0, 103}, {19, 10, 0x02, 3}}));
    ResetCountedDownTraps();
    EXPECT_EQ(GetTypedTrapAt(7, 5, TRAP_FIRETILE)->data[TRAP_COUNTER], 2);
    EXPECT_EQ(GetTypedTrapAt(18, 10, TRAP_GAS)->data[TRAP_COUNTER], 3);

    CountDownTraps();   // the arrows fire
    GenerateDisplayedTrapDamageTargets();
    EXPECT_EQ(TargetEntries(), (std::vector<Entry>{{14, 0, 0, 7}, {14, 2, 0x81, 10}, {14, 7, 0x82, 10}}));

    // A fire tile with nobody on it shows nothing but is still listed for its damage.
    GetUnit(0x01)->xPos = 8;
    RefreshEntityBmMaps();
    CountDownTraps();
    GenerateTrapDamageTargets();
    EXPECT_EQ(TargetEntries(), (std::vector<Entry>{{7, 5, 0, 10}}));
    GenerateDisplayedTrapDamageTargets();
    EXPECT_TRUE(TargetEntries().empty());
}

// The trap update after the allied phase: the traps that reach 0 hurt the units in their
// reach (the gas poisons), a lethal hit is recorded as a defeat before the damage kills,
// and the traps that fired count down again from their interval.
TEST_F(TrapTest, UpdateAfterTheAlliedPhaseFiresTheTrapsThatReachZero) {
    LoadChapter(0);
    constexpr int kAdaChar = 0x20;  // a character with statistics records
    Unit* lord = PutUnit(0x01, kAdaChar, 7, 5);     // on the fire tile
    lord->curHP = 8;
    PidStats* stats = GetPidStats(kAdaChar);
    ASSERT_NE(stats, nullptr);
    std::memset(stats, 0xFF, sizeof(*stats));
    Unit* rider = PutUnit(0x02, kRiderChar, 19, 10);  // in the gas vent's cloud
    Unit* pick = PutUnit(0x03, kPickChar, 2, 2);      // out of reach
    Unit* soldier = PutUnit(0x81, kSoldierChar, 14, 2);  // in the arrow column, 1 turn left
    RefreshEntityBmMaps();
    Proc* parent = Proc_Start(kUpdateParent, PROC_TREE(3));
    Proc_StartBlocking(gProcScr_UpdateTraps, parent);
    for (int frame = 0; frame < 600 && Proc_Find(gProcScr_UpdateTraps); frame++)
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    EXPECT_EQ(Proc_Find(gProcScr_UpdateTraps), nullptr);

    EXPECT_FALSE(UNIT_IS_VALID(lord) && !(lord->state & US_DEAD)) << "10 fire damage on 8 HP";
    EXPECT_EQ(PidStatsGetField(stats, 72, 4), 3u) << "a defeat by a trap";
    EXPECT_EQ(PidStatsGetField(stats, 110, 8), 0u) << "with no killer";
    EXPECT_EQ(rider->curHP, 20 - 3);
    EXPECT_EQ(rider->statusIndex, UNIT_STATUS_POISON);
    EXPECT_EQ(pick->curHP, 20);
    EXPECT_EQ(soldier->curHP, 20) << "the arrows have a turn left";
    EXPECT_EQ(GetTypedTrapAt(7, 5, TRAP_FIRETILE)->data[TRAP_COUNTER], 2);
    EXPECT_EQ(GetTypedTrapAt(18, 10, TRAP_GAS)->data[TRAP_COUNTER], 3);
    EXPECT_EQ(GetTypedTrapAt(14, 0, TRAP_ARROW)->data[TRAP_COUNTER], 1);
}

// Traps that hit nobody decide nothing: a map without foes (before its reinforcements) does
// not get the no-enemy flag from them.
TEST_F(TrapTest, UpdateWithoutAHitSetsNoGoalFlag) {
    LoadChapter(0);
    ClearFlag(EVFLAG_NO_ENEMY_LEFT);
    PutUnit(0x01, kLordChar, 2, 2);
    RefreshEntityBmMaps();
    Proc* parent = Proc_Start(kUpdateParent, PROC_TREE(3));
    Proc_StartBlocking(gProcScr_UpdateTraps, parent);
    for (int frame = 0; frame < 600 && Proc_Find(gProcScr_UpdateTraps); frame++)
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    EXPECT_EQ(Proc_Find(gProcScr_UpdateTraps), nullptr);
    EXPECT_FALSE(CheckFlag(EVFLAG_NO_ENEMY_LEFT));
    EXPECT_EQ(GetTypedTrapAt(7, 5, TRAP_FIRETILE)->data[TRAP_COUNTER], 2) << "the fire tile fired and starts again";
}

TEST_F(TrapTest, GasCloudsAreClippedToTheMap) {
    LoadChapter(1);
    // Vents near each edge, pointing off the map; a unit on each cloud's one square inside.
    const struct { int x, y, dir, hitX, hitY, marker; } cases[] = {
        {1, 4, GAS_WEST, 0, 4, 102}, {13, 4, GAS_EAST, 14, 4, 103},
        {6, 8, GAS_SOUTH, 6, 9, 101}, {6, 1, GAS_NORTH, 6, 0, 100},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dir);
        ClearTraps();
        InitUnits();
        AddGasTrap(c.x, c.y, c.dir, 1, 1);
        PutUnit(0x01, kLordChar, c.hitX, c.hitY);
        RefreshEntityBmMaps();
        // Whatever the rows hold beside the map is not a unit.
        for (int y = -2; y < 12; y++) gBmMapUnit[y][15] = gBmMapUnit[y][16] = 0x55;
        for (int x = 0; x < 17; x++) gBmMapUnit[-1][x] = gBmMapUnit[-2][x] = gBmMapUnit[10][x] = gBmMapUnit[11][x] = 0x55;
        CountDownTraps();
        GenerateDisplayedTrapDamageTargets();
        EXPECT_EQ(TargetEntries(), (std::vector<Entry>{{c.x, c.y, 0, c.marker}, {c.hitX, c.hitY, 0x01, 3}}));
        // With the square inside empty, nothing is shown.
        gBmMapUnit[c.hitY][c.hitX] = 0;
        GenerateDisplayedTrapDamageTargets();
        EXPECT_TRUE(TargetEntries().empty());
    }
}

TEST_F(TrapTest, LightRuneHoldsItsSquareForThreeTurns) {
    LoadChapter(0);
    AddLightRune(4, 1);   // on forest
    EXPECT_EQ(gBmMapTerrain[1][4], 0);
    const Trap* rune = GetTypedTrapAt(4, 1, TRAP_LIGHTRUNE);
    ASSERT_NE(rune, nullptr);
    EXPECT_EQ(rune->extra, 12);
    DisableAllLightRunes();
    EXPECT_EQ(gBmMapTerrain[1][4], 12) << "while battle terrain is read";
    EnableAllLightRunes();
    EXPECT_EQ(gBmMapTerrain[1][4], 0);
    RefreshTerrainBmMap();
    EXPECT_EQ(gBmMapTerrain[1][4], 0) << "a terrain refresh keeps the rune";
    DecayTraps();
    DecayTraps();
    EXPECT_EQ(gBmMapTerrain[1][4], 0);
    DecayTraps();
    EXPECT_EQ(gBmMapTerrain[1][4], 12);
    EXPECT_EQ(GetTypedTrapAt(4, 1, TRAP_LIGHTRUNE), nullptr);
    EXPECT_NE(GetTypedTrapAt(16, 9, TRAP_GORGON_EGG), nullptr);
}

TEST_F(TrapTest, TorchLightShrinksAndGoesOut) {
    LoadChapter(0);
    AddTrap(2, 2, TRAP_TORCHLIGHT, 2);
    DecayTraps();
    ASSERT_NE(GetTypedTrapAt(2, 2, TRAP_TORCHLIGHT), nullptr);
    EXPECT_EQ(GetTypedTrapAt(2, 2, TRAP_TORCHLIGHT)->extra, 1);
    DecayTraps();
    EXPECT_EQ(GetTypedTrapAt(2, 2, TRAP_TORCHLIGHT), nullptr);
}

TEST_F(TrapTest, RoofHidesAUnitUntilItLeaves) {
    LoadChapter(0);
    Unit* unit = PutUnit(0x01, kLordChar, 17, 1);
    UnitHideIfUnderRoof(unit);
    EXPECT_EQ(unit->state & (US_HIDDEN | US_UNDER_A_ROOF), US_HIDDEN | US_UNDER_A_ROOF);
    UpdateRoofedUnits();
    EXPECT_TRUE(unit->state & US_UNDER_A_ROOF);
    unit->xPos = 16;
    UpdateRoofedUnits();
    EXPECT_EQ(unit->state & (US_HIDDEN | US_UNDER_A_ROOF | US_BIT8), US_BIT8);
    EXPECT_EQ(gBmMapUnit[1][16], unit->index);
    Unit* outside = PutUnit(0x02, kRiderChar, 2, 2);
    UnitHideIfUnderRoof(outside);
    EXPECT_EQ(outside->state, 0u);
}

TEST_F(TrapTest, WhatAUnitSetsOffDependsOnTheTrapAndTheUnit) {
    LoadChapter(0);
    CharacterData lethal = *GetCharacterData(kLordChar);
    lethal.attributes |= CA_LETHALITY;
    const struct { int charId; const CharacterData* own; int x, y, items, expected; } cases[] = {
        {kLordChar, nullptr, 7, 5, 0, TRAP_FIRETILE},
        {kPickChar, nullptr, 7, 5, 0, TRAP_FIRE_THIEF},     // a thief
        {kLordChar, nullptr, 3, 9, 0, TRAP_MINE},
        {kPickChar, nullptr, 3, 9, 0, 0},                   // can steal: steps over it
        {kLordChar, &lethal, 3, 9, 2, TRAP_MINE_PICKED},
        {kLordChar, &lethal, 3, 9, 5, 0},                   // no room for it
        {kLordChar, nullptr, 5, 9, 0, 0},                   // a ballista
        {kLordChar, nullptr, 2, 2, 0, 0},                   // nothing
        {kLordChar, nullptr, 16, 9, 0, TRAP_GORGON_EGG},
    };
    for (auto c : cases) {
        Unit* unit = PutUnit(0x01, c.charId, c.x, c.y);
        if (c.own) unit->pCharacterData = c.own;
        for (int i = 0; i < c.items; i++) unit->items[i] = MakeNewItem(0x01);
        EXPECT_EQ(GetPickTrapType(unit), c.expected) << "character " << c.charId << " at " << c.x << ", " << c.y;
    }
}

TEST_F(TrapTest, ThiefTakesTheFireTileAndALethalUnitTheMine) {
    LoadChapter(0);
    Unit* pick = PutUnit(0x03, kPickChar, 7, 5);
    gActiveUnit = pick;
    gActionData.unitActionType = 1;
    EXPECT_EQ(HandlePostActionTraps(nullptr), 0);
    EXPECT_EQ(GetTypedTrapAt(7, 5, TRAP_FIRETILE), nullptr);
    EXPECT_EQ(gActionData.suspendPointType, 1);
    EXPECT_EQ(HandlePostActionTraps(nullptr), 1) << "nothing left to set off";

    CharacterData lethal = *GetCharacterData(kLordChar);
    lethal.attributes |= CA_LETHALITY;
    Unit* unit = PutUnit(0x01, kLordChar, 3, 9);
    unit->pCharacterData = &lethal;
    ExecTrap(nullptr, unit, TRAP_CTX_ACTION);
    EXPECT_EQ(GetTypedTrapAt(3, 9, TRAP_MINE), nullptr);
    EXPECT_EQ(GetItemIndex(unit->items[0]), 122);

    // A dead unit sets nothing off.
    Unit* lord = PutUnit(0x02, kLordChar, 16, 9);
    lord->state |= US_DEAD;
    gActiveUnit = lord;
    EXPECT_EQ(HandlePostActionTraps(nullptr), 1);
}

namespace {
const ProcCmd kWaitingParent[] = {PROC_BLOCK, PROC_END};
void RunFrames(int frames) {
    for (int i = 0; i < frames; i++) Proc_Run(gProcTreeRootArray[3]);
}
}  // namespace

TEST_F(TrapTest, FloorTrapAndMineHurtTheUnitThroughTheirScripts) {
    LoadChapter(0);
    AddTrap8(2, 2);
    Unit* lord = PutUnit(0x01, kLordChar, 2, 2);
    Unit* rider = PutUnit(0x02, kRiderChar, 3, 9);   // on the chapter's mine
    Proc* parent = Proc_Start(kWaitingParent, PROC_TREE(3));
    ExecTrap(parent, lord, TRAP_CTX_ACTION);
    ASSERT_NE(Proc_Find(sProcScr_ExecTrap8), nullptr);
    ExecTrap(parent, rider, TRAP_CTX_DROP);
    EXPECT_EQ(GetTypedTrapAt(3, 9, TRAP_MINE), nullptr) << "the mine goes off once";
    ASSERT_NE(Proc_Find(sProcScr_ExecTrapMine), nullptr);
    RunFrames(10);
    EXPECT_EQ(Proc_Find(sProcScr_ExecTrap8), nullptr);
    EXPECT_EQ(Proc_Find(sProcScr_ExecTrapMine), nullptr);
    EXPECT_EQ(lord->curHP, 20 - kTrapDamage);
    EXPECT_EQ(rider->curHP, 20 - kTrapDamage);
    EXPECT_EQ(gActionData.trapType, kTrapDamage);
    EXPECT_NE(GetTypedTrapAt(2, 2, TRAP_8), nullptr) << "a floor trap stays";
}

// The mine's explosion holds its caller for 32 frames while its animation plays at the
// square: its tiles in object VRAM at 0x06013000, its palette in object palette 5.
TEST_F(TrapTest, MineExplosionShowsItsGraphicsAndHoldsTheCallerFor32Frames) {
    LoadChapter(0);
    gBmSt.cameraX = 16;
    gBmSt.cameraY = 0;
    APProc_DeleteAll();
    Proc* parent = Proc_Start(kWaitingParent, PROC_TREE(3));
    StartMineAnim(parent, 3, 4);
    EXPECT_EQ(HlvPtr<const u8>(kMineFxVram)[0], kTestCartMineFxByte);
    EXPECT_EQ(HlvPtr<const u8>(kMineFxVram)[3 * 32], kTestCartMineFxByte + 3);
    for (int k = 0; k < 16; k++) EXPECT_EQ(gPaletteBuffer[kMineFxPaletteSlot * 16 + k], kTestCartMineFxColour + k);
    const APProc* anim = reinterpret_cast<const APProc*>(Proc_Find(ProcScr_ApProc));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->xPos, 3 * 16 - 16 + 8);
    EXPECT_EQ(anim->yPos, 4 * 16 + 4);
    EXPECT_EQ(anim->handle->tileBase, kMineFxTileBase);
    int frames = 0;
    while (frames < 100 && parent->lockCount) {
        RunFrames(1);
        frames++;
    }
    EXPECT_EQ(frames, 32 + 1) << "32 frames asleep, then the frame that ends the lock";
}
