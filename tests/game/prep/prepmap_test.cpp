// The preparation map phase's rules: the leader, the deployment tiles, the cursor, and what
// the end of the preparations records and clears.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/event/evcmd_unit.h"
#include "game/prep/prep.h"
#include "game/prep/preproster.h"
#include "game/save/pidstats.h"
#include "port/hlv_globals.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

class PrepMapTest : public preptest::PrepScreenTest {
protected:
    static Unit* Put(int index, int charId, int x, int y, u32 state = 0) {
        return PrepScreenTest::Put(index, charId, state, x, y);
    }
};

TEST_F(PrepMapTest, TheLeaderByModeAndChapter) {
    const struct { int route, chapter, leader; } cases[] = {
        {1, 0, 1}, {2, 3, 1}, {3, 3, 15}, {0, 3, 0}, {1, 5, 15}, {2, 5, 15}, {0, 5, 15},
    };
    for (auto c : cases) {
        gPlaySt.route = (u8)c.route;
        gPlaySt.chapterIndex = (u8)c.chapter;
        EXPECT_EQ(GetPlayerLeaderPid(), c.leader) << "mode " << c.route << " chapter " << c.chapter;
    }
}

TEST_F(PrepMapTest, DeploymentTilesSkipTheForcedUnitsAndNeverReadPastTheList) {
    // The test chapter's list: (2, 3), (3, 4), (1, 5); character 1 is forced.
    int limit = GetChapterAllyUnitCount();
    ASSERT_EQ(limit, 3);
    int xs[8], ys[8];
    const struct { int skip, count, firstX, firstY; } cases[] = {{0, 3, 2, 3}, {1, 2, 3, 4}, {3, 0, 0, 0}, {7, 0, 0, 0}};
    for (auto c : cases) {
        int n = GetPrepDeploymentTiles(c.skip, xs, ys, 8);
        EXPECT_EQ(n, c.count) << "skip " << c.skip;
        if (n) {
            EXPECT_EQ(xs[0], c.firstX);
            EXPECT_EQ(ys[0], c.firstY);
        }
    }
    Put(1, 1, 2, 3);
    Prep_ShowDeployableTiles();
    EXPECT_EQ(gBmMapRange[3][2], 0) << "the forced unit's tile is not offered";
    EXPECT_EQ(gBmMapRange[4][3], 1);
    EXPECT_EQ(gBmMapRange[5][1], 1);
    EXPECT_EQ(gBmMapMovement[4][3], 255);
    // More forced units than the list holds: nothing marked, nothing read past the end.
    Put(2, 1, 3, 4);
    Put(3, 1, 1, 5);
    Put(4, 1, 5, 5);
    Prep_ShowDeployableTiles();
    EXPECT_EQ(gBmMapRange[4][3], 0);
    EXPECT_EQ(gBmMapRange[5][1], 0);
}

TEST_F(PrepMapTest, CursorOnTheLeaderOrTheFirstFreeTile) {
    Unit* lord = Put(1, 1, 2, 3);
    MakePrepUnitList();
    InitPrepScreenCursorPosition();
    EXPECT_EQ(gBmSt.cursorX, 2);
    EXPECT_EQ(gBmSt.cursorY, 3);
    // Nobody deployed: the first tile past the forced unit.
    lord->state = US_NOT_DEPLOYED;
    InitPrepScreenCursorPosition();
    EXPECT_EQ(gBmSt.cursorX, 3);
    EXPECT_EQ(gBmSt.cursorY, 4);
}

TEST_F(PrepMapTest, EndRecordsDeploymentsAndClearsThePreparationFlags) {
    // Characters with statistics: 0x20 deployed, 0x21 left behind, 0x22 dead.
    Put(1, 0x20, 2, 3, US_UNSELECTABLE);
    Put(2, 0x21, 3, 4, US_NOT_DEPLOYED);
    Put(3, 0x22, 1, 5, US_DEAD);
    ASSERT_NE(GetPidStats(0x20), nullptr);
    const PidStats deployedBefore = *GetPidStats(0x20);
    const PidStats deadBefore = *GetPidStats(0x22);
    PidStatsAddFavval(0x21, kFavvalDefault);
    const int favBefore = PidStatsGetFavval(0x21);
    gBmSt.gameStateBits = 0x10 | 0x01;
    gPlaySt.chapterStateBits = 0x10;
    gPlaySt.modeBits = 0x04;
    EndPrepScreen();
    EXPECT_FALSE(GetUnit(1)->state & US_UNSELECTABLE);
    EXPECT_NE(std::memcmp(GetPidStats(0x20), &deployedBefore, sizeof(PidStats)), 0) << "the deployment counted";
    EXPECT_LT(PidStatsGetFavval(0x21), favBefore) << "the one left behind";
    EXPECT_EQ(std::memcmp(GetPidStats(0x22), &deadBefore, sizeof(PidStats)), 0) << "the dead record nothing";
    EXPECT_EQ(gBmSt.gameStateBits, 0x01);
    EXPECT_EQ(gPlaySt.chapterStateBits, 0);
    EXPECT_EQ(gPlaySt.modeBits, 0x05);
}

}  // namespace

// ---- The map phase's task, driven by keys ----
#include "game/engine/ap.h"
#include "game/engine/content_asset.h"
#include "game/bmap/bmcursor.h"
#include "game/engine/proc_script.h"
#include "game/prep/prepatmenu.h"
#include "game/prep/prepmenu.h"
#include "game/engine/sysutil.h"
#include "game/ui/shop.h"

namespace {

void IdleParent(Proc*) {}
const ProcCmd kEventStandIn[] = {PROC_REPEAT(IdleParent), PROC_END};

class PrepMapPhaseTest : public PrepMapTest {
protected:
    void SetUp() override {
        PrepMapTest::SetUp();
        // Four party members; the chapter deploys three, character 1 forced.
        Put(1, 1, 0, 0);
        Put(2, 2, 0, 0);
        Put(3, 3, 0, 0);
        Put(4, 0x20, 0, 0);
        Proc_StartBlocking(gProcScr_SALLYCURSOR, Proc_Start(kEventStandIn, PROC_TREE(3)));
    }
    static void Settle(int frames = 90) { PrepScreenTest::Settle(frames); }
    static void Press(u16 key) { PrepScreenTest::Press(key, 90); }
    static Unit* Char(int id) { return GetUnitFromCharIdAndFaction(id, 0); }
};

TEST_F(PrepMapPhaseTest, BaseMenuThenFormationSwapThenStart) {
    Settle();
    ASSERT_TRUE(PrepAtMenuExists()) << "the base menu opens first";
    EXPECT_EQ(UNIT_CHAR_ID(GetUnit(1)), 1) << "the forced unit sorted first";
    EXPECT_EQ(Char(1)->xPos, 2);
    EXPECT_EQ(Char(2)->xPos, 3);
    EXPECT_EQ(Char(3)->xPos, 1);
    EXPECT_TRUE(Char(0x20)->state & US_NOT_DEPLOYED) << "past the limit of three";

    Press(B_BUTTON);   // to the map and its menu
    ASSERT_FALSE(PrepAtMenuExists());
    ASSERT_TRUE(PrepScreenMenuExists());
    Press(DPAD_DOWN);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), 2);
    Press(A_BUTTON);   // Formation
    EXPECT_FALSE(PrepScreenMenuExists());
    EXPECT_EQ(gBmMapRange[4][3], 1) << "the deployment tiles shown";
    EXPECT_EQ(gBmMapRange[3][2], 0) << "not the forced unit's";

    SetCursorMapPosition(2, 3);
    Press(A_BUTTON);   // the forced unit: refused, the map stays
    SetCursorMapPosition(3, 4);
    Press(A_BUTTON);   // the Rider: the swap begins
    SetCursorMapPosition(2, 3);
    Press(A_BUTTON);   // not a tile it may take
    EXPECT_EQ(Char(2)->xPos, 3);
    SetCursorMapPosition(1, 5);
    Press(A_BUTTON);   // onto the Pick's tile: both change places
    EXPECT_EQ(Char(2)->xPos, 1);
    EXPECT_EQ(Char(2)->yPos, 5);
    EXPECT_EQ(Char(3)->xPos, 3);
    EXPECT_EQ(Char(3)->yPos, 4);
    EXPECT_EQ(Char(1)->xPos, 2) << "the forced unit stays";

    Press(B_BUTTON);   // back to the map menu
    ASSERT_TRUE(PrepScreenMenuExists());
    Press(START_BUTTON);
    Settle();
    EXPECT_EQ(Proc_Find(gProcScr_SALLYCURSOR), nullptr) << "the preparations ended";
    EXPECT_EQ(gPlaySt.modeBits & 1, 1);
    EXPECT_EQ(gBmSt.gameStateBits & 0x10, 0);
}

TEST_F(PrepMapPhaseTest, FormationWaitsForTheCameraOntoTheUnitAndBackWhenCancelled) {
    Settle();
    Press(B_BUTTON);   // to the map and its menu
    Press(DPAD_DOWN);
    Press(A_BUTTON);   // Formation
    ASSERT_FALSE(PrepScreenMenuExists());
    SetCursorMapPosition(3, 4);
    // The map scrolled away from the Rider (a map wider than the screen).
    gBmSt.cameraMaxX = 160;
    gBmSt.cameraX = 160;
    ASSERT_TRUE(IsCameraNotWatchingPosition(3, 4));
    Frame(A_BUTTON);   // the Rider: the swap begins, the camera comes onto it
    Frame();
    SetCursorMapPosition(1, 5);
    Frame(A_BUTTON);   // still gliding: no target is taken yet
    Settle();
    EXPECT_EQ(Char(2)->xPos, 3) << "nothing moved while the camera glided";
    EXPECT_EQ(Char(3)->xPos, 1);
    EXPECT_FALSE(IsCameraNotWatchingPosition(gBmSt.cursorX, gBmSt.cursorY));
    Press(B_BUTTON);   // cancelled: the cursor back on the Rider
    EXPECT_EQ(gBmSt.cursorX, 3);
    EXPECT_EQ(gBmSt.cursorY, 4);
    EXPECT_FALSE(IsCameraNotWatchingPosition(3, 4)) << "the camera back on the unit";
    EXPECT_EQ(Char(2)->xPos, 3) << "nothing moved";
}

// The formation cursor plays its first animation over a tile the unit may take and its second
// over one it may not, switching as the cursor moves; it is given back on B and on the swap.
TEST_F(PrepMapPhaseTest, TheFormationCursorShowsWhetherTheTileMayBeTaken) {
    const void* def = FindContentAsset("AP_PrepFormationCursor");
    ASSERT_NE(def, nullptr);
    Settle();
    Press(B_BUTTON);   // to the map and its menu
    Press(DPAD_DOWN);
    Press(A_BUTTON);   // Formation
    EXPECT_EQ(AP_Find(def), nullptr) << "no cursor animation before a unit is taken";
    SetCursorMapPosition(3, 4);
    Press(A_BUTTON);   // the Rider: the swap begins
    APHandle* cursor = AP_Find(def);
    ASSERT_NE(cursor, nullptr);
    const u16* valid = cursor->pAnimDataStart;   // on its own deployment tile
    SetCursorMapPosition(2, 3);                  // the forced unit's tile
    Settle(2);
    const u16* invalid = cursor->pAnimDataStart;
    EXPECT_NE(invalid, valid);
    SetCursorMapPosition(1, 5);                  // the Pick's deployment tile
    Settle(2);
    EXPECT_EQ(cursor->pAnimDataStart, valid);
    Press(B_BUTTON);   // cancelled
    EXPECT_EQ(AP_Find(def), nullptr) << "given back on B";
    SetCursorMapPosition(3, 4);
    Press(A_BUTTON);
    ASSERT_NE(AP_Find(def), nullptr);
    SetCursorMapPosition(1, 5);
    Press(A_BUTTON);   // the swap
    EXPECT_EQ(AP_Find(def), nullptr) << "given back on the swap";
    EXPECT_EQ(Char(2)->xPos, 1);
}

TEST_F(PrepMapPhaseTest, StartOnTheBaseMenuEndsThePreparations) {
    Settle();
    ASSERT_TRUE(PrepAtMenuExists());
    Press(START_BUTTON);
    Settle();
    EXPECT_EQ(Proc_Find(gProcScr_SALLYCURSOR), nullptr);
    EXPECT_EQ(gPlaySt.modeBits & 1, 1);
}

}  // namespace

// ---- Saving from the map menu ----
#include "game/save/gamesave.h"
#include "game/save/savemenu.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_map.h"

namespace {

TEST_F(PrepMapPhaseTest, SaveFromTheMapMenuWritesTheSlotAndReturnsToTheMenu) {
    std::memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, HLV_SRAM_USED);
    SramInit();
    InitGlobalSaveInfodata();
    gSuspendSaveIdOffset = kNoSuspendSlot;
    Settle();
    Press(B_BUTTON);
    ASSERT_TRUE(PrepScreenMenuExists());
    for (int i = 0; i < 3; i++) Press(DPAD_DOWN);
    ASSERT_EQ(GetActivePrepMenuItemIndex(), 9);
    Press(A_BUTTON);   // the post-chapter save menu on slot 0
    ASSERT_NE(FindSaveMenu(), nullptr);
    EXPECT_EQ(gPlaySt.modeBits & 0x0E, 2) << "saved from the preparations";
    EXPECT_FALSE(IsSaveValid(0));
    Press(A_BUTTON);   // the yes/no box
    Press(DPAD_LEFT);  // Yes
    Press(A_BUTTON);
    Settle(150);
    EXPECT_EQ(FindSaveMenu(), nullptr);
    ASSERT_TRUE(IsSaveValid(0));
    PlaySt st;
    ReadGameSavePlaySt(0, &st);
    EXPECT_EQ(st.chapterIndex, 0);
    EXPECT_TRUE(PrepScreenMenuExists()) << "back on the map menu";
    EXPECT_NE(Proc_Find(gProcScr_SALLYCURSOR), nullptr);
}

}  // namespace

// ---- Opened by the chapter's event ----
#include "game/event/evbuild.h"
#include "game/event/event.h"
#include "tests/support/script_store.h"

namespace {

class PrepEventTest : public PrepMapTest {
protected:
    void TearDown() override {
        DeleteEventEngines();
        PrepMapTest::TearDown();
    }
};

TEST_F(PrepEventTest, EventCommand3EOpensThePreparationsAndWaitsForStart) {
    constexpr int kFlagAfter = 0x70;
    Put(1, 1, 0, 0);
    Put(2, 2, 0, 0);
    Put(3, 3, 0, 0);
    ScriptStore<u16> kept;
    EvScript s;
    EvEmit(s, 0x3E, 0, {0});
    EvSetFlag(s, kFlagAfter);
    EvEnd(s);
    ASSERT_EQ(s.error, "");
    EventEngine_Create(kept.emplace_back(s.words).data(), EV_EXEC_PLAIN);
    Settle(90);
    ASSERT_NE(Proc_Find(gProcScr_SALLYCURSOR), nullptr);
    EXPECT_TRUE(PrepAtMenuExists());
    EXPECT_FALSE(CheckFlag(kFlagAfter)) << "the event waits for the preparations";
    Press(START_BUTTON, 120);
    EXPECT_EQ(Proc_Find(gProcScr_SALLYCURSOR), nullptr);
    EXPECT_TRUE(CheckFlag(kFlagAfter)) << "the chapter's opening goes on";
    Unit* lord = GetUnitFromCharIdAndFaction(1, 0);
    EXPECT_FALSE(lord->state & US_HIDDEN) << "shown again, on its deployment tile";
    EXPECT_EQ(lord->xPos, 2);
    EXPECT_EQ(lord->yPos, 3);
}

}  // namespace

// ---- R and Start on the map ----
#include "game/ui/minimap.h"
#include "game/ui/statscreen.h"

namespace {

TEST_F(PrepMapPhaseTest, ROpensTheStatScreenAndStartTheMinimapThenTheMapGoesOn) {
    Settle();
    Press(B_BUTTON);   // the map and its menu
    Press(A_BUTTON);   // View Map
    ASSERT_FALSE(PrepScreenMenuExists());
    SetCursorMapPosition(8, 8);
    Press(R_BUTTON);   // nobody there: nothing opens
    EXPECT_EQ(Proc_Find(gProcScr_StatScreen), nullptr);
    SetCursorMapPosition(3, 4);
    PrepScreenTest::Press(R_BUTTON, 30);
    ASSERT_NE(Proc_Find(gProcScr_StatScreen), nullptr) << "the Rider's stat screen";
    Settle(60);
    PrepScreenTest::Press(B_BUTTON, 120);
    EXPECT_EQ(Proc_Find(gProcScr_StatScreen), nullptr);
    EXPECT_NE(Proc_Find(gProcScr_SALLYCURSOR), nullptr) << "back on the preparations' map";

    PrepScreenTest::Press(START_BUTTON, 30);
    ASSERT_NE(Proc_Find(gProcScr_Minimap), nullptr) << "the minimap";
    PrepScreenTest::Press(B_BUTTON, 120);
    EXPECT_EQ(Proc_Find(gProcScr_Minimap), nullptr);
    EXPECT_NE(Proc_Find(gProcScr_SALLYCURSOR), nullptr) << "the preparations go on";
    Press(B_BUTTON);   // the map's menu again
    EXPECT_TRUE(PrepScreenMenuExists());
}

// A on the test chapter's armory event's tile (15, 6), an armory tile here, from the free map opens its shop, browsed without
// a unit; leaving it brings the map back (not its menu), with the box colours in object palette 2.
TEST_F(PrepMapPhaseTest, AOnAShopTileOpensItsShopAndLeavingItReturnsToTheMap) {
    Settle();
    Press(B_BUTTON);   // the map and its menu
    Press(A_BUTTON);   // View Map
    ASSERT_FALSE(PrepScreenMenuExists());
    gBmMapTerrain[6][15] = 6;   // the armory event's tile made an armory tile
    SetCursorMapPosition(15, 6);
    PrepScreenTest::Press(A_BUTTON, 60);
    ShopProc* shop = reinterpret_cast<ShopProc*>(Proc_Find(gProcScr_Shop));
    ASSERT_NE(shop, nullptr) << "the armory of the tile's event";
    EXPECT_EQ(shop->kind, SHOP_KIND_ARMORY);
    EXPECT_EQ(shop->unit, nullptr);
    EXPECT_GT(shop->goodsCount, 0);
    EXPECT_FALSE(PrepScreenMenuExists());
    for (int i = 0; i < 6 && Proc_Find(gProcScr_Shop); i++) PrepScreenTest::Press(B_BUTTON, 60);
    EXPECT_EQ(Proc_Find(gProcScr_Shop), nullptr);
    Settle(60);
    EXPECT_NE(Proc_Find(gProcScr_SALLYCURSOR), nullptr) << "the preparations go on";
    EXPECT_FALSE(PrepScreenMenuExists()) << "back on the free map, not its menu";
    EXPECT_EQ(memcmp(gPaletteBuffer + (16 + 2) * 16, HlvPtr<const void>(kRomPalSysBrownBox), 32), 0);
    Press(B_BUTTON);   // the map's menu again
    EXPECT_TRUE(PrepScreenMenuExists());
}

}  // namespace

// ---- The free map's side windows ----
#include "game/engine/display.h"
#include "game/ui/sidewindow.h"

namespace {

bool SideWindowsShow() {
    return Proc_Find(gProcScr_PrepMap_MenuButtonDisplay) != nullptr || Proc_Find(gProcScr_TerrainDisplay) != nullptr ||
           Proc_Find(gProcScr_UnitDisplay_MinimugBox) != nullptr || Proc_Find(gProcScr_UnitDisplay_Burst) != nullptr;
}

// The map menu's frame stands at tile column 10, row 2, ten tiles wide and ten high (four entries):
// its last column, column 19, is the one the menu's own clearing leaves.
int MenuFrameEntriesLeft() {
    int n = 0;
    for (int bg = 0; bg < 2; bg++)
        for (int row = 2; row < 12; row++)
            for (int col = 10; col < 20; col++) n += BG_GetMapBuffer(bg)[row * 32 + col] != 0;
    return n;
}

// Every way off the free cursor ends the side windows, and with them the menu's frame is gone
// from BG0 and BG1; back on the free cursor they open again, with the menu button in place of
// the goal window.
TEST_F(PrepMapPhaseTest, TheSideWindowsShowOnTheFreeMapOnlyAndTheirEndClearsTheMenuFrame) {
    const struct {
        const char* what;
        int entryDowns;   // 0 View Map, 1 Formation
        int x, y;         // the cursor before the key
        u16 key;
        int framesAfter;   // before the next screen draws on BG0 or BG1
    } cases[] = {
        {"B: back to the menu", 0, 8, 8, B_BUTTON, 1},
        {"A on an empty tile: back to the menu", 0, 8, 8, A_BUTTON, 1},
        {"A on the Rider: its range", 0, 3, 4, A_BUTTON, 1},
        {"A on the Rider in Formation: the swap", 1, 3, 4, A_BUTTON, 1},
        {"Start: the minimap", 0, 8, 8, START_BUTTON, 1},
        {"R on the Rider: its stat screen", 0, 3, 4, R_BUTTON, 0},
    };
    Settle();
    Press(B_BUTTON);   // the map and its menu
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PrepScreenMenuExists());
        EXPECT_FALSE(SideWindowsShow()) << "none behind the menu";
        EXPECT_GT(MenuFrameEntriesLeft(), 0) << "the menu's frame drawn";
        for (int i = 0; i < c.entryDowns; i++) Press(DPAD_DOWN);
        Press(A_BUTTON);
        ASSERT_FALSE(PrepScreenMenuExists());
        EXPECT_TRUE(Proc_Find(gProcScr_PrepMap_MenuButtonDisplay) != nullptr) << "the menu button on the free map";
        EXPECT_EQ(Proc_Find(gProcScr_GoalDisplay), nullptr) << "no goal window in the preparations";
        SetCursorMapPosition(c.x, c.y);
        Settle(2);
        Frame(c.key);
        for (int i = 0; i < c.framesAfter; i++) Frame();
        EXPECT_FALSE(SideWindowsShow());
        EXPECT_EQ(MenuFrameEntriesLeft(), 0) << "nothing of the menu's frame left on BG0 or BG1";
        // Back to the free cursor, then to the menu.
        Settle(120);
        if (!PrepScreenMenuExists()) {
            if (Proc_Find(gProcScr_StatScreen) || Proc_Find(gProcScr_Minimap)) PrepScreenTest::Press(B_BUTTON, 120);
            else Press(c.entryDowns ? B_BUTTON : A_BUTTON);   // the swap cancelled, or the range view left
            Settle(60);
            EXPECT_TRUE(Proc_Find(gProcScr_PrepMap_MenuButtonDisplay) != nullptr) << "open again on the free map";
            SetCursorMapPosition(8, 8);
            Press(B_BUTTON);
        }
    }
    ASSERT_TRUE(PrepScreenMenuExists());
}

}  // namespace
