#include <gtest/gtest.h>
#include "game/bmap/arena.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/convoy.h"
#include "game/bmap/bmcursor.h"
#include "game/engine/text.h"
#include "game/bmap/trap.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/ui/mapmenu.h"
#include "game/ui/phaseintro.h"
#include "game/ui/movelimitview.h"
#include "game/ui/playerphase.h"
#include "game/ui/unitactionmenu.h"
#include "port/hlv_map.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

using namespace bmmaptest;

class PlayerPhaseTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
    }
    // A player unit at a square, on the grid.
    Unit* Player(int index, int charId, int x, int y) {
        Unit* unit = PutUnit(index, charId, x, y);
        RefreshEntityBmMaps();
        return unit;
    }
};

TEST_F(PlayerPhaseTest, SelectKindsFollowFactionStateAndStatus) {
    struct Case {
        int index;
        u32 state;
        int status;
        int phase;
        u8 bmStateBits;
        int kind;
    };
    const Case cases[] = {
        {1, 0, 0, 0x00, 0, 2},                        // a player unit on the player's turn
        {1, US_UNSELECTABLE, 0, 0x00, 0, 1},          // it has acted
        {1, 0, UNIT_STATUS_SLEEP, 0x00, 0, 3},        // asleep: only its reach
        {1, 0, UNIT_STATUS_BERSERK, 0x00, 0, 3},
        {1, 0, UNIT_STATUS_POISON, 0x00, 0, 2},
        {0x81, 0, 0, 0x00, 0, 3},                     // an enemy
        {1, 0, 0, 0x80, 0, 3},                        // a player unit on the enemy's turn
        {1, 0, 0, 0x80, 0x10, 2},                     // the preparations compare with the player
    };
    gPlaySt.chapterIndex = 1;   // a chapter that forces nobody
    for (const Case& c : cases) {
        Unit* unit = PutUnit(c.index, c.index == 1 ? kLordChar : kSoldierChar, 4, 4);
        unit->index = (u8)c.index;
        unit->state = c.state;
        unit->statusIndex = c.status;
        gPlaySt.faction = (u8)c.phase;
        gBmSt.gameStateBits = c.bmStateBits;
        EXPECT_EQ(GetPlayerSelectKind(unit), c.kind) << c.index << " " << c.state << " " << c.status;
        ClearUnit(unit);
    }
    EXPECT_EQ(GetPlayerSelectKind(nullptr), 0);
    // The test chapter forces character 1: in the preparations it may not be moved.
    gPlaySt.chapterIndex = 0;
    Unit* lord = PutUnit(1, kLordChar, 4, 4);
    gPlaySt.faction = 0x80;
    gBmSt.gameStateBits = 0x10;
    EXPECT_EQ(GetPlayerSelectKind(lord), 4);
    ClearUnit(lord);
}

TEST_F(PlayerPhaseTest, DestinationsMustBeFreeReachableAndNotAnotherBallista) {
    Unit* lord = Player(1, kLordChar, 4, 4);
    Player(2, kRiderChar, 6, 4);
    UnitBeginAction(lord);
    BmMapFill(gBmMapMovement, 3);
    gBmMapMovement[4][8] = 120;
    AddTrap(5, 5, TRAP_BALLISTA, 1);
    struct Case {
        int x, y;
        bool inBallista;
        bool ok;
    };
    const Case cases[] = {
        {5, 4, false, true},   // a free reachable square
        {6, 4, false, false},  // a unit stands there
        {8, 4, false, false},  // cost above 119
        {4, 4, false, true},   // its own square (emptied when the action began)
        {5, 5, false, true},   // a ballista square for a unit on foot
        {5, 5, true, false},   // another ballista for a rider
        {4, 4, true, true},    // a rider back on its origin
        {5, 3, true, true},
    };
    for (const Case& c : cases) {
        lord->state = c.inBallista ? (lord->state | US_IN_BALLISTA) : (lord->state & ~US_IN_BALLISTA);
        EXPECT_EQ(CanMoveActiveUnitTo(c.x, c.y), c.ok) << c.x << "," << c.y << " " << c.inBallista;
    }
}

TEST_F(PlayerPhaseTest, TheLButtonWrapsAndStaysOnALoneUnit) {
    Player(1, kLordChar, 2, 3);
    Player(2, kRiderChar, 3, 4);
    Player(3, kPickChar, 1, 5);
    struct Case {
        int fromX, fromY;
        int toX, toY;
    };
    const Case cases[] = {{2, 3, 3, 4}, {3, 4, 1, 5}, {1, 5, 2, 3}, {9, 9, 2, 3}};
    for (const Case& c : cases) {
        TrySwitchViewedUnit(c.fromX, c.fromY);
        EXPECT_EQ(gBmSt.cursorX, c.toX) << c.fromX << "," << c.fromY;
        EXPECT_EQ(gBmSt.cursorY, c.toY) << c.fromX << "," << c.fromY;
    }
    // Acted units are skipped; the last one left keeps the cursor.
    GetUnit(1)->state |= US_UNSELECTABLE;
    GetUnit(3)->state |= US_UNSELECTABLE;
    TrySwitchViewedUnit(3, 4);
    EXPECT_EQ(gBmSt.cursorX, 3);
    EXPECT_EQ(gBmSt.cursorY, 4);
}

// The danger zone from the map menu has no active unit: an event that takes the unit over
// must not reach through it.
TEST_F(PlayerPhaseTest, ClearActiveUnitWithoutAnActiveUnitOnlyResetsThePhase) {
    Unit* lord = Player(1, kLordChar, 2, 3);
    Proc* phase = Proc_Start(gProcScr_PlayerPhase, PROC_TREE(3));
    ASSERT_NE(phase, nullptr);
    gActiveUnit = nullptr;
    ClearActiveUnit(lord);
    EXPECT_EQ(gActiveUnit, lord);
    EXPECT_EQ(gActiveUnitMoveOrigin[0], 2);
    EXPECT_EQ(gActiveUnitMoveOrigin[1], 3);
    EXPECT_EQ(gBmSt.cursorX, 2);
    EXPECT_FALSE(lord->state & US_HIDDEN);
    Proc_End(phase);
}

TEST_F(PlayerPhaseTest, TheActionSlotResolvesToTheUnitsItemTheBallistaOrNothing) {
    Unit* lord = Player(1, kLordChar, 5, 5);
    lord->items[0] = 0x0101;
    lord->items[4] = 0x0204;
    AddTrap(5, 5, TRAP_BALLISTA, 0x30);
    gActiveUnit = lord;
    struct Case {
        int slot;
        int item;
    };
    const Case cases[] = {{0, 0x0101}, {4, 0x0204}, {8, GetBallistaItemAt(5, 5)}, {5, 0}, {7, 0}, {255, 0}};
    for (const Case& c : cases) {
        gActionData.itemSlotIndex = (u8)c.slot;
        EXPECT_EQ(ActionSlotItem(), c.item) << c.slot;
    }
}

// Column 0: the left neighbour is off the map and counts as empty.
TEST_F(PlayerPhaseTest, SupplyLooksForTheLordOnlyOnTheMap) {
    Unit* rider = Player(2, kRiderChar, 0, 4);
    gActiveUnit = rider;
    gPlaySt.chapterIndex = 2;   // a chapter with the convoy at hand
    ASSERT_TRUE(HasConvoyAccess());
    EXPECT_EQ(UnitActionMenu_SupplyUsability(nullptr, 27), MENU_NOTSHOWN);
    Player(1, kLordChar, 1, 4);
    EXPECT_EQ(UnitActionMenu_SupplyUsability(nullptr, 27), MENU_ENABLED);
}

TEST_F(PlayerPhaseTest, ACantoUnitSeesOnlyTheCommandsWithoutACantoTest) {
    Unit* rider = Player(2, kRiderChar, 3, 4);
    rider->items[0] = 0x1E14;   // its own weapon, a rank to wield it
    for (u8& rank : rider->ranks) rank = 251;
    Player(0x81, kSoldierChar, 4, 4)->index = 0x81;
    RefreshEntityBmMaps();
    gActiveUnit = rider;
    const MenuItemDef* items = HlvPtr<const MenuItemDef>(kUnitActionMenuItems);
    EXPECT_EQ(items[1].availability(&items[1], 1), MENU_ENABLED) << "Attack before the canto move";
    rider->state |= US_HAS_MOVED;
    for (int i = 0; i < kUnitActionMenuItemCount; i++) {
        const u8 got = items[i].availability(&items[i], i);
        if (i == 28) {
            EXPECT_EQ(got, MENU_ENABLED) << "Wait";
        } else if (i != 4 && i != 5 && i != 27) {
            EXPECT_EQ(got, MENU_NOTSHOWN) << "item " << i;
        }
    }
}

TEST_F(PlayerPhaseTest, TheRangeOverlayStartsOnceAndEndsWithItsBg) {
    HideMoveRangeGraphics();
    gBG2TilemapBuffer[0] = 0x1234;
    DisplayMoveRangeGraphics(MLV_MOVE | MLV_ATTACK);
    Proc_Run(gProcTreeRootArray[4]);
    EXPECT_TRUE(gBmSt.gameStateBits & 0x01);
    DisplayMoveRangeGraphics(MLV_MOVE);   // a redraw: still one overlay
    EXPECT_EQ(CountProcs(sProcScr_MoveLimitView), 1);
    HideMoveRangeGraphics();
    EXPECT_EQ(CountProcs(sProcScr_MoveLimitView), 0);
    EXPECT_FALSE(gBmSt.gameStateBits & 0x01);
    EXPECT_EQ(gBG2TilemapBuffer[0], 0);
}

}  // namespace

namespace {

using namespace bmmaptest;

class PhaseIntroTest : public BmMapTest {};

// A phase whose every unit has acted starts without its banner.
TEST_F(PhaseIntroTest, APhaseWithoutAbleUnitsHasNoBanner) {
    LoadChapter(0);
    Unit* lord = PutUnit(1, kLordChar, 2, 3);
    RefreshEntityBmMaps();
    gPlaySt.faction = 0x00;
    lord->state |= US_UNSELECTABLE;
    Proc_Start(ProcScr_PhaseIntro, PROC_TREE(3));
    EXPECT_EQ(Proc_Find(ProcScr_PhaseIntro), nullptr);
    lord->state &= ~US_UNSELECTABLE;
    Proc_Start(ProcScr_PhaseIntro, PROC_TREE(3));
    EXPECT_NE(Proc_Find(ProcScr_PhaseIntro), nullptr);
    EXPECT_NE(Proc_Find(gProcScr_PhaseIntroSquares), nullptr);
    Proc_Init();
}

// When the banner has crossed, its window and blend are gone: BG1, where the menus draw their
// frames, shows again (the band's weight for it ends at 0).
TEST_F(PhaseIntroTest, TheBannerLeavesNoWindowOrBlendBehind) {
    LoadChapter(0);
    PutUnit(1, kLordChar, 2, 3);
    RefreshEntityBmMaps();
    gPlaySt.faction = 0x00;
    Proc_Start(ProcScr_PhaseIntro, PROC_TREE(3));
    ASSERT_NE(Proc_Find(ProcScr_PhaseIntro), nullptr);
    for (int frame = 0; frame < 600 && Proc_Find(ProcScr_PhaseIntro); frame++) RunMuFrame();
    EXPECT_EQ(Proc_Find(ProcScr_PhaseIntro), nullptr) << "the banner ends";
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x2000, 0) << "window 0 off";
    EXPECT_EQ(gLCDControlBuffer.bldcnt & 0x00C0, 0) << "no colour effect";
    Proc_Init();
}

TEST(PhaseIntro, TheSquaresFillAlongADiagonalWave) {
    // The wave starts in the bottom-left corner and reaches the top-right one last.
    EXPECT_EQ(GetPhaseIntroSquareLevel(14, 0, 4, false), 0);
    EXPECT_EQ(GetPhaseIntroSquareLevel(0, 9, 4, false), 8);
    EXPECT_EQ(GetPhaseIntroSquareLevel(0, 9, 33, false), 16);
    EXPECT_EQ(GetPhaseIntroSquareLevel(14, 0, 33, false), 14);
    EXPECT_EQ(GetPhaseIntroSquareLevel(7, 3, 21, false) % 2, 0);
    // Emptying, the wave goes the same way.
    EXPECT_EQ(GetPhaseIntroSquareLevel(0, 9, 35, true), 0);
    EXPECT_EQ(GetPhaseIntroSquareLevel(14, 0, 0, true), 16);
}

}  // namespace

namespace {

using namespace bmmaptest;

class PlayerPhaseRunTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        SetLang(1);
        ResetText();
        gPlaySt.config |= 0x02;
        phase_ = Proc_Start(gProcScr_PlayerPhase, PROC_TREE(2));
        Proc_Goto(phase_, PLAYER_PHASE_IDLE);
    }
    void Frame(u16 held, u16 fresh = 0) {
        gKeyStatusPtr->heldKeys = held;
        gKeyStatusPtr->repeatedKeys = held | fresh;
        gKeyStatusPtr->newKeys = fresh;
        ClearSprites();
        // Tree 2 (the phase) waits while the game lock is held, as in the battle map's frame.
        for (int tree = 0; tree < kProcTreeCount; tree++)
            if (tree != 2 || !gBmSt.gameLock) Proc_Run(gProcTreeRootArray[tree]);
    }
    Proc* phase_ = nullptr;
};

TEST_F(PlayerPhaseRunTest, TheCursorGlidesASquareAtATimeAndNoCommandActsBetweenSquares) {
    SetCursorMapPosition(4, 4);
    Frame(0);
    Frame(DPAD_RIGHT);
    EXPECT_EQ(gBmSt.cursorX, 5);
    EXPECT_EQ(gBmSt.cursorDisplayX, 4 * 16 + 4);
    // Halfway there, A does nothing: no map menu opens.
    Frame(0, A_BUTTON);
    EXPECT_EQ(Proc_Find(sProc_Menu), nullptr);
    for (int i = 0; i < 4; i++) Frame(0);
    EXPECT_EQ(gBmSt.cursorDisplayX, 5 * 16);
    // On the square, A on an empty square opens the map menu.
    Frame(0, A_BUTTON);
    EXPECT_NE(Proc_Find(sProc_Menu), nullptr);
}

}  // namespace

namespace {

using namespace bmmaptest;

// The commit of an action at the phase's action label, from a unit that moved.
class PlayerPhaseActionTest : public PlayerPhaseRunTest {
protected:
    Unit* Moved(int index, int charId, int fromX, int fromY, int toX, int toY, int moved) {
        Unit* unit = PutUnit(index, charId, fromX, fromY);
        RefreshEntityBmMaps();
        UnitBeginAction(unit);
        gActionData.xMove = (u8)toX;
        gActionData.yMove = (u8)toY;
        gActionData.moveCount = (u8)moved;
        unit->xPos = (s8)toX;
        unit->yPos = (s8)toY;
        return unit;
    }
    void Commit(int type, u8 partial = 0) {
        gActionData.unitActionType = (u8)type;
        gBmSt.unk3D = partial;
        Proc_Goto(phase_, PLAYER_PHASE_ACTION);
        for (int i = 0; i < 90; i++) Frame(0);
    }
};

TEST_F(PlayerPhaseActionTest, BRightAfterMovingPutsTheUnitBackOnItsOrigin) {
    Unit* lord = Moved(1, kLordChar, 2, 3, 3, 3, 2);
    Commit(0);
    EXPECT_EQ(lord->xPos, 2);
    EXPECT_EQ(lord->yPos, 3);
    EXPECT_FALSE(lord->state & US_UNSELECTABLE) << "its turn goes on";
    EXPECT_TRUE(gBmSt.gameStateBits & 0x02) << "choosing a destination again";
}

TEST_F(PlayerPhaseActionTest, BAfterATakeEndsTheTurnAsAWait) {
    Unit* lord = Moved(1, kLordChar, 2, 3, 3, 3, 2);
    Commit(0, kPartialTakeGive);
    EXPECT_EQ(lord->xPos, 3);
    EXPECT_TRUE(lord->state & US_UNSELECTABLE);
}

TEST_F(PlayerPhaseActionTest, ATakeSetsItsPartialBitAndReopensTheMenu) {
    Moved(1, kLordChar, 2, 3, 3, 3, 2);
    gActionData.unitActionType = UNIT_ACTION_TAKE;
    Proc_Goto(phase_, PLAYER_PHASE_ACTION);
    for (int i = 0; i < 10; i++) Frame(0);
    EXPECT_EQ(gBmSt.unk3D & kPartialTakeGive, kPartialTakeGive);
    EXPECT_EQ(gActionData.unitActionType, 0);
    Proc* menu = Proc_Find(sProc_Menu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(reinterpret_cast<MenuProc*>(menu)->def, UnitActionMenuDef());
}

TEST_F(PlayerPhaseActionTest, CantoFollowsAPartialWaitButNeverAFullMoveOrAWait) {
    struct Case {
        int type;
        int moved;
        bool canto;
    };
    const int mov = GetClassData(GetCharacterData(kRiderChar)->defaultClass)->baseMov;
    const Case cases[] = {{UNIT_ACTION_WAIT_AFTER_PARTIAL, 2, true},
                          {UNIT_ACTION_WAIT_AFTER_PARTIAL, mov, false},
                          {UNIT_ACTION_WAIT, 2, false}};
    int row = 4;
    for (const Case& c : cases) {
        Unit* rider = Moved(row - 2, kRiderChar, 3, row, 4, row, c.moved);
        row++;
        Commit(c.type, c.type == UNIT_ACTION_WAIT_AFTER_PARTIAL ? kPartialTakeGive : 0);
        // A canto move: the unit not done, its second destination being chosen.
        EXPECT_EQ((gBmSt.gameStateBits & 0x02) != 0, c.canto) << c.type << " " << c.moved;
        EXPECT_EQ((rider->state & US_UNSELECTABLE) != 0, !c.canto) << c.type << " " << c.moved;
        EndAllMus();
        HideMoveRangeGraphics();
        Proc_Goto(phase_, PLAYER_PHASE_IDLE);
        Frame(0);
    }
}

}  // namespace

#include "port/sound_driver.h"
#include "tests/port/sound_fixture.h"
#include "tools/testcart/testcart.h"

namespace {

using namespace bmmaptest;

// Whether the interface sound started since the players were cleared.
bool SoundStarted(int song) {
    for (int i = 0; i < kTestCartUiSongCount; i++)
        if (kTestCartUiSongs[i] == song)
            return MPlayTable()[TestCartUiSongRow(i)].player->song == SongTable()[song].header;
    return false;
}
void ClearSoundPlayers() {
    for (int i = 0; i < kTestCartUiSongCount; i++) MPlayTable()[TestCartUiSongRow(i)].player->song = nullptr;
}

class InterfaceSoundTest : public PlayerPhaseRunTest {
protected:
    void SetUp() override {
        PlayerPhaseRunTest::SetUp();
        ResetSoundMachine();
        sx4SoundInit();
        ClearSoundPlayers();
    }
    void TearDown() override {
        ResetSoundMachine();
        PlayerPhaseRunTest::TearDown();
    }
};

// Sound Effects off (play state +0x41 bit 1) silences the range display and the banner's
// jingle; on, each plays.
TEST_F(InterfaceSoundTest, SoundEffectsOffSilencesThePlayerPhase) {
    Unit* lord = PutUnit(1, kLordChar, 2, 3);
    RefreshEntityBmMaps();
    UnitBeginAction(lord);
    for (bool off : {true, false}) {
        ClearSoundPlayers();
        gPlaySt.config = off ? 0x02 : 0x00;
        DisplayActiveUnitEffectRange(phase_);
        EXPECT_EQ(SoundStarted(104), !off) << "range shown, sound effects off " << off;
        HideMoveRangeGraphics();
        ClearSoundPlayers();
        Proc_Start(ProcScr_PhaseIntro, PROC_TREE(3));
        for (int i = 0; i < 8; i++) Frame(0);
        EXPECT_EQ(SoundStarted(115), !off) << "phase jingle, sound effects off " << off;
        Proc_EndEach(ProcScr_PhaseIntro);
    }
}

}  // namespace

#include "game/ui/bksel.h"
#include "game/ui/uiscreens.h"
#include "game/engine/target.h"

namespace {

using namespace bmmaptest;

// Attack from the unit-action menu: the weapon menu, the target selection with its forecast
// (a brave sword strikes twice), A commits the fight on the target.
TEST_F(PlayerPhaseRunTest, AttackGoesThroughTheWeaponMenuAndTheForecastToTheTarget) {
    Proc_End(phase_);
    Unit* lord = PutUnit(1, kLordChar, 5, 5);
    for (u8& rank : lord->ranks) rank = 251;
    lord->items[0] = (u16)MakeNewItem(0x02);   // brave sword
    lord->items[1] = (u16)MakeNewItem(0x01);
    Unit* soldier = PutUnit(0x81, kSoldierChar, 6, 5);
    soldier->index = 0x81;
    soldier->items[0] = (u16)MakeNewItem(0x01);
    for (u8& rank : soldier->ranks) rank = 251;
    RefreshEntityBmMaps();
    UnitBeginAction(lord);
    const MenuItemDef* items = UnitActionMenuDef()->items;
    ASSERT_EQ(items[1].availability(&items[1], 1), MENU_ENABLED);
    UnitActionMenu_Attack(nullptr, nullptr);
    auto* weapons = reinterpret_cast<MenuProc*>(Proc_Find(sProc_Menu));
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->def, HlvPtr<const MenuDef>(kWeaponSelectMenuDef));
    ASSERT_EQ(weapons->count, 2);
    WeaponMenu_Select(weapons, weapons->items[0]);
    EndAllMenus();
    for (int i = 0; i < 8; i++) Frame(0);
    auto* forecast = reinterpret_cast<BattleForecastProc*>(Proc_Find(gProcScr_BKSEL));
    ASSERT_NE(forecast, nullptr);
    EXPECT_EQ(forecast->kind, 1);
    EXPECT_EQ(forecast->hitCountA, 2) << "the brave sword, no follow-up";
    EXPECT_EQ(forecast->hitCountB, 1);
    EXPECT_EQ(forecast->side, 1) << "the target on the left half: the window on the right";
    auto* selection = reinterpret_cast<TargetSelectionProc*>(Proc_Find(gProcScr_TargetSelection));
    ASSERT_NE(selection, nullptr);
    // B: the weapon menu comes back only once the forecast has slid out.
    EXPECT_EQ(AttackSelection_OnCancel(selection, selection->current), 0x0B);
    EndTargetSelection(selection);
    bool menuWhileForecast = false;
    for (int i = 0; i < 12; i++) {
        Frame(0);
        menuWhileForecast |= Proc_Find(gProcScr_BKSEL) && Proc_Find(sProc_Menu);
    }
    EXPECT_FALSE(menuWhileForecast);
    weapons = reinterpret_cast<MenuProc*>(Proc_Find(sProc_Menu));
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->def, HlvPtr<const MenuDef>(kWeaponSelectMenuDef));
    WeaponMenu_Select(weapons, weapons->items[0]);
    EndAllMenus();
    for (int i = 0; i < 8; i++) Frame(0);
    selection = reinterpret_cast<TargetSelectionProc*>(Proc_Find(gProcScr_TargetSelection));
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(AttackSelection_OnSelect(selection, selection->current), 0x17);
    EXPECT_EQ(gActionData.unitActionType, UNIT_ACTION_COMBAT);
    EXPECT_EQ(gActionData.targetIndex, 0x81);
    EXPECT_EQ(Proc_Find(gProcScr_BKSEL), nullptr);
}

}  // namespace


#include <algorithm>
#include <vector>
#include "game/save/sram.h"
#include "game/save/savedata.h"

namespace {

using namespace bmmaptest;

// The suspend save the commit writes before the action: none for a wait, a class-change
// item or a resumed game; one for a wait after a partial action. The camera's move to the
// unit holds the commit for a frame after that save, before the action itself.
class SuspendBeforeActionTest : public PlayerPhaseActionTest {
protected:
    void SetUp() override {
        PlayerPhaseActionTest::SetUp();
        std::memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, HLV_SRAM_USED);
        SramInit();
        InitGlobalSaveInfodata();
    }
    void TearDown() override {
        std::memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, HLV_SRAM_USED);
        PlayerPhaseActionTest::TearDown();
    }
    bool WritesBeforeTheAction(int type, u8 partial, int item, u8 resumed) {
        Unit* lord = Moved(1, kLordChar, 17, 9, 18, 9, 1);
        lord->items[0] = item ? (u16)MakeNewItem(item) : 0;
        gActionData.itemSlotIndex = 0;
        gBmSt.cameraX = gBmSt.cameraY = 0;
        gBmSt.cameraMaxX = 80;
        gBmSt.cameraMaxY = 32;
        gBmSt.resumed = resumed;
        gActionData.unitActionType = (u8)type;
        gBmSt.unk3D = partial;
        const u8* sram = HlvPtr<const u8>(HLV_SRAM_BASE);
        const std::vector<u8> before(sram, sram + HLV_SRAM_USED);
        Proc_Goto(phase_, PLAYER_PHASE_ACTION);
        Frame(0);
        const bool written = !std::equal(before.begin(), before.end(), sram);
        EndAllMus();
        Proc_EndEach(ProcScr_CamMove);
        ClearUnit(lord);
        return written;
    }
};

TEST_F(SuspendBeforeActionTest, OnlyActionsThatMayNotBeRedoneWriteASuspendSaveFirst) {
    struct Case {
        int type;
        u8 partial;
        int item;
        u8 resumed;
        bool written;
    };
    const Case cases[] = {
        {UNIT_ACTION_WAIT, 0, 0x01, 0, false},      // waiting
        {0, kPartialTakeGive, 0x01, 0, true},       // B after a take: a wait of type 31
        {UNIT_ACTION_USE_ITEM, 0, 100, 0, false},   // a class-change item
        {0, kPartialTakeGive, 0x01, 1, false},      // after resuming
    };
    for (const Case& c : cases)
        EXPECT_EQ(WritesBeforeTheAction(c.type, c.partial, c.item, c.resumed), c.written)
            << c.type << " " << (int)c.partial << " " << c.item << " " << (int)c.resumed;
}

}  // namespace

namespace {

using namespace bmmaptest;

// Showing the unit-action menu brings a fallen phantom back into the party's records, and
// leaving Summon's selection leaves it off the map.
TEST_F(PlayerPhaseTest, SummonShowsForAFallenPhantomThatStaysOffTheMapWhenCancelled) {
    Unit* evoker = Player(1, 0x18, 5, 5);
    Unit* shade = PutUnit(2, 0x3F, 0, 0);
    shade->state = US_DEAD | US_HIDDEN;
    shade->xPos = -1;
    RefreshEntityBmMaps();
    gActiveUnit = evoker;
    UnitBeginAction(evoker);
    const MenuItemDef* items = UnitActionMenuDef()->items;
    EXPECT_EQ(items[9].availability(&items[9], 9), MENU_ENABLED);
    EXPECT_FALSE(shade->state & (US_DEAD | US_NOT_DEPLOYED | US_BIT16)) << "the bits went with showing the menu";
    SetLang(1);
    ResetText();
    UnitActionMenu_SummonEffect(nullptr, nullptr);
    auto* selection = reinterpret_cast<TargetSelectionProc*>(Proc_Find(gProcScr_TargetSelection));
    ASSERT_NE(selection, nullptr);
    GenericSelection_BackToUM(selection, selection->current);
    RefreshEntityBmMaps();
    for (int y = 0; y < gBmMapSize.y; y++)
        for (int x = 0; x < gBmMapSize.x; x++) EXPECT_NE(gBmMapUnit[y][x], 2) << x << "," << y;
    // On the map, the phantom hides the command.
    shade->xPos = 8;
    shade->yPos = 8;
    EXPECT_EQ(items[9].availability(&items[9], 9), MENU_NOTSHOWN);
    EndAllMenus();
}

}  // namespace

namespace {

using namespace bmmaptest;

// A unit in a ballista: its shot is offered with targets in reach, greyed when the ballista
// has no shots left, and hidden in the canto move; the ballista menu's row follows the shots.
TEST_F(PlayerPhaseTest, TheBallistaShotFollowsItsUsesAndIsHiddenInCanto) {
    constexpr int kIronBow = 0x2D;
    Unit* rider = Player(1, kLordChar, 5, 5);
    Unit* soldier = PutUnit(0x81, kSoldierChar, 7, 5);
    soldier->index = 0x81;
    RefreshEntityBmMaps();
    AddBallista(5, 5, kIronBow);
    rider->state |= US_IN_BALLISTA;
    gActiveUnit = rider;
    const MenuItemDef* items = UnitActionMenuDef()->items;
    const MenuItemDef* row = HlvPtr<const MenuDef>(kBallistaRangeMenuDef)->items;
    Trap* trap = GetTrapAt(5, 5);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(items[2].availability(&items[2], 2), MENU_ENABLED);
    EXPECT_EQ(row[0].availability(&row[0], 0), MENU_ENABLED);
    EXPECT_EQ(items[1].availability(&items[1], 1), MENU_NOTSHOWN) << "no plain Attack from a ballista";
    trap->data[2] = 0;   // no shots left
    EXPECT_EQ(items[2].availability(&items[2], 2), MENU_DISABLED);
    EXPECT_EQ(row[0].availability(&row[0], 0), MENU_DISABLED);
    rider->state |= US_HAS_MOVED;
    EXPECT_EQ(items[2].availability(&items[2], 2), MENU_NOTSHOWN);
    EXPECT_EQ(items[5].availability(&items[5], 5), MENU_ENABLED) << "Exit stays";
}

}  // namespace

namespace {

using namespace bmmaptest;

// Steal: a thief next to a foe with a stealable item; greyed with a full inventory, hidden
// in the canto move. Take: hidden once a take or give was done this action.
TEST_F(PlayerPhaseTest, StealAndTakeFollowTheInventoryAndThePartialBits) {
    Unit* pick = Player(3, kPickChar, 5, 5);
    Unit* soldier = PutUnit(0x81, kSoldierChar, 6, 5);
    soldier->index = 0x81;
    soldier->items[0] = (u16)MakeNewItem(0x6C);   // a vulnerary
    soldier->spd = 0;
    RefreshEntityBmMaps();
    gActiveUnit = pick;
    const MenuItemDef* items = UnitActionMenuDef()->items;
    struct Case {
        int items;
        u32 state;
        u8 result;
    };
    const Case cases[] = {{1, 0, MENU_ENABLED}, {4, 0, MENU_ENABLED}, {5, 0, MENU_DISABLED}, {1, US_HAS_MOVED, MENU_NOTSHOWN}};
    for (const Case& c : cases) {
        for (int i = 0; i < 5; i++) pick->items[i] = i < c.items ? (u16)MakeNewItem(0x01) : 0;
        pick->state = c.state;
        EXPECT_EQ(items[8].availability(&items[8], 8), c.result) << c.items << " " << c.state;
    }
    // Take from a neighbour who carries a unit, until a take or give was done: the Rider
    // (mounted, it carries more) next to the Lord, who carries the Pick.
    Unit* lord = Player(1, kLordChar, 7, 6);
    Unit* rider = Player(2, kRiderChar, 7, 7);
    lord->state |= US_RESCUING;
    lord->rescue = 3;
    pick->state = US_RESCUED | US_HIDDEN;
    pick->rescue = 1;
    pick->xPos = 7;
    pick->yPos = 6;
    for (int i = 0; i < 5; i++) pick->items[i] = 0;
    RefreshEntityBmMaps();
    gActiveUnit = rider;
    gBmSt.unk3D = 0;
    const u8 before = items[23].availability(&items[23], 23);
    EXPECT_EQ(before, MENU_ENABLED) << "the lord carries the rider next to the pick";
    gBmSt.unk3D = kPartialTakeGive;
    EXPECT_EQ(items[23].availability(&items[23], 23), MENU_NOTSHOWN);
    gBmSt.unk3D = 0;
    EXPECT_EQ(items[23].availability(&items[23], 23), before);
}

}  // namespace

#include "game/bmap/arena.h"

namespace {

using namespace bmmaptest;

// The chapter's own ballistae: the one at (5,9) has spent its shots, the one at (19,0) has
// five; a unit in either sees the shot with a soldier in reach, greyed on the spent one.
TEST_F(PlayerPhaseTest, TheChaptersBallistaeOfferTheirShotsWhileTheyHaveSome) {
    const MenuItemDef* items = UnitActionMenuDef()->items;
    struct Case {
        int x, y;
        int targetX, targetY;   // five squares off, in reach of both
        u8 shot;
    };
    const Case cases[] = {{5, 9, 5, 4, MENU_DISABLED}, {19, 0, 19, 5, MENU_ENABLED}};
    for (const Case& c : cases) {
        Unit* lord = Player(1, kLordChar, c.x, c.y);
        RideBallista(lord);
        Unit* soldier = PutUnit(0x81, kSoldierChar, c.targetX, c.targetY);
        soldier->index = 0x81;
        RefreshEntityBmMaps();
        gActiveUnit = lord;
        ASSERT_TRUE(lord->state & US_IN_BALLISTA) << c.x << "," << c.y;
        EXPECT_EQ(items[2].availability(&items[2], 2), c.shot) << c.x << "," << c.y;
        EXPECT_EQ(items[5].availability(&items[5], 5), MENU_ENABLED) << "Exit, " << c.x << "," << c.y;
        ClearBallistaOccupied(GetTrap(lord->ballistaIndex));
        ClearUnit(lord);
        ClearUnit(soldier);
    }
}

// The dancer: Dance shows with a unit to refresh or a ring to hand on; with a unit to refresh
// and no ring it goes straight to the refresh selection, with the ring it opens the dance menu.
TEST_F(PlayerPhaseTest, TheDancerRefreshesOrOffersItsRing) {
    constexpr int kDancerChar = 0x0C, kRing = 0x7D;
    const MenuItemDef* items = UnitActionMenuDef()->items;
    struct Case {
        bool ring;
        bool actedNeighbour;
        u8 dance;
        bool menu;   // the dance menu, else the refresh selection
    };
    const Case cases[] = {
        {false, false, MENU_NOTSHOWN, false},
        {false, true, MENU_ENABLED, false},
        {true, true, MENU_ENABLED, true},
        {true, false, MENU_ENABLED, true},
    };
    SetLang(1);
    ResetText();
    for (const Case& c : cases) {
        Unit* dancer = Player(5, kDancerChar, 5, 5);
        dancer->items[0] = c.ring ? (u16)MakeNewItem(kRing) : 0;
        Unit* lord = Player(1, kLordChar, 6, 5);
        if (c.actedNeighbour) lord->state |= US_UNSELECTABLE;
        gActiveUnit = dancer;
        const u8 got = items[7].availability(&items[7], 7);
        EXPECT_EQ(got, c.dance) << c.ring << " " << c.actedNeighbour;
        EXPECT_EQ(gBmSt.itemMenuItem, 165) << "the dance pseudo-item";
        if (got == MENU_ENABLED) {
            PlayCommandEffect(nullptr, nullptr);
            auto* menu = reinterpret_cast<MenuProc*>(Proc_Find(sProc_Menu));
            if (c.menu) {
                ASSERT_NE(menu, nullptr) << c.ring << " " << c.actedNeighbour;
                EXPECT_EQ(menu->def, HlvPtr<const MenuDef>(kItemMenuDef));
                // The pseudo-item row shows only with a unit to refresh; the ring's row follows.
                const MenuItemDef* rows = menu->def->items;
                EXPECT_EQ(rows[0].availability(&rows[0], 0), c.actedNeighbour ? MENU_ENABLED : MENU_NOTSHOWN);
                EXPECT_EQ(rows[1].availability(&rows[1], 1), MENU_ENABLED);
            } else {
                EXPECT_EQ(menu, nullptr);
                EXPECT_NE(Proc_Find(gProcScr_TargetSelection), nullptr) << "the refresh selection";
            }
            EndAllMenus();
            Proc_EndEach(gProcScr_TargetSelection);
        }
        ClearUnit(dancer);
        ClearUnit(lord);
    }
}

}  // namespace

#include "game/ui/itemmenu.h"

namespace {

using namespace bmmaptest;

// The live menu of a definition, or null.
MenuProc* sFoundMenu;
const MenuDef* sWantedMenu;
MenuProc* LiveMenu(u32 def) {
    sFoundMenu = nullptr;
    sWantedMenu = HlvPtr<const MenuDef>(def);
    Proc_ForAll([](Proc* p) {
        if (p->script == sProc_Menu && reinterpret_cast<MenuProc*>(p)->def == sWantedMenu) sFoundMenu = reinterpret_cast<MenuProc*>(p);
    });
    return sFoundMenu;
}

class ItemMenuRoundTripTest : public PlayerPhaseRunTest {
protected:
    // A key pressed for a frame, then the menus left to settle.
    void Press(u16 key) {
        Frame(0, key);
        for (int i = 0; i < 6; i++) Frame(0);
    }
};

// A discard as the player makes it: A on the first item (its submenu), Up to Discard (the
// cursor wraps to the last row), A (the yes/no, on No), Up to Yes and A. The item goes, the
// others move up, and the item menu comes back with the rows left.
TEST_F(ItemMenuRoundTripTest, DiscardThroughTheSubmenuAndTheYesNo) {
    Proc_End(phase_);
    Unit* lord = PutUnit(1, kLordChar, 2, 3);
    for (u8& rank : lord->ranks) rank = 251;
    lord->items[0] = (u16)MakeNewItem(0x01);
    lord->items[1] = (u16)MakeNewItem(0x6C);
    const u16 vulnerary = lord->items[1];
    RefreshEntityBmMaps();
    UnitBeginAction(lord);
    StartUnitItemSelect(lord);
    for (int i = 0; i < 6; i++) Frame(0);
    ASSERT_NE(LiveMenu(kItemSelectMenuDef), nullptr);
    Press(A_BUTTON);
    MenuProc* sub = LiveMenu(kItemSubMenuDef);
    ASSERT_NE(sub, nullptr) << "the submenu";
    EXPECT_EQ(gActionData.itemSlotIndex, 0);
    Press(DPAD_UP);
    ASSERT_EQ(sub->items[sub->current]->def, &HlvPtr<const MenuDef>(kItemSubMenuDef)->items[3]) << "Discard";
    Press(A_BUTTON);
    MenuProc* yesNo = LiveMenu(kYesNoSelectionMenuDef);
    ASSERT_NE(yesNo, nullptr) << "the yes/no";
    EXPECT_EQ(yesNo->current, 1) << "on No";
    Press(DPAD_UP);
    EXPECT_EQ(yesNo->current, 0);
    Press(A_BUTTON);
    EXPECT_EQ(LiveMenu(kYesNoSelectionMenuDef), nullptr);
    EXPECT_EQ(LiveMenu(kItemSubMenuDef), nullptr);
    EXPECT_EQ(lord->items[0], vulnerary) << "the sword went, the vulnerary moved up";
    EXPECT_EQ(lord->items[1], 0);
    MenuProc* again = LiveMenu(kItemSelectMenuDef);
    ASSERT_NE(again, nullptr) << "the item menu is back";
    EXPECT_EQ(again->count, 1);
    EndAllMenus();
}

// A keepsake (attribute 0x10) cannot be discarded: its Discard row is greyed; a sword of a
// sealed type cannot be equipped even by a master of swords.
TEST_F(ItemMenuRoundTripTest, AKeepsakeStaysAndASealedSwordIsNotEquipped) {
    Proc_End(phase_);
    Unit* lord = PutUnit(1, kLordChar, 2, 3);
    for (u8& rank : lord->ranks) rank = 251;
    lord->items[0] = (u16)MakeNewItem(0x77);
    lord->items[1] = (u16)MakeNewItem(0x0B);
    gActiveUnit = lord;
    const MenuItemDef* sub = HlvPtr<const MenuDef>(kItemSubMenuDef)->items;
    struct Case {
        int slot;
        u8 equip, discard;
    };
    const Case cases[] = {{0, MENU_NOTSHOWN, MENU_DISABLED}, {1, MENU_DISABLED, MENU_ENABLED}};
    for (const Case& c : cases) {
        gActionData.itemSlotIndex = (u8)c.slot;
        EXPECT_EQ(sub[1].availability(&sub[1], 1), c.equip) << "Equip, slot " << c.slot;
        EXPECT_EQ(sub[3].availability(&sub[3], 3), c.discard) << "Discard, slot " << c.slot;
    }
    EXPECT_FALSE(CanUnitUseWeapon(lord, lord->items[1]));
}

}  // namespace

#include "game/bmap/bmstart.h"

namespace {

using namespace bmmaptest;

// A canto move after a partial wait: with fog the range waits for the map's cross-fade to end;
// without fog it shows at once.
TEST_F(PlayerPhaseActionTest, WithFogTheCantoRangeWaitsForTheCrossFade) {
    for (int vision : {3, 0}) {
        gPlaySt.chapterVisionRange = (u8)vision;
        Unit* rider = Moved(2, kRiderChar, 3, 4, 4, 4, 2);
        gActionData.unitActionType = UNIT_ACTION_WAIT_AFTER_PARTIAL;
        gBmSt.unk3D = kPartialTakeGive;
        Proc_Goto(phase_, PLAYER_PHASE_ACTION);
        bool fadeSeen = false, rangeDuringFade = false;
        int rangeFrame = -1;
        for (int i = 0; i < 90; i++) {
            Frame(0);
            const bool fading = Proc_Find(sProcScr_BMXFADE) != nullptr;
            const bool range = CountProcs(sProcScr_MoveLimitView) > 0;
            fadeSeen |= fading;
            rangeDuringFade |= fading && range;
            if (range && rangeFrame < 0) rangeFrame = i;
        }
        EXPECT_EQ(fadeSeen, vision != 0) << "vision " << vision;
        EXPECT_FALSE(rangeDuringFade) << "vision " << vision;
        EXPECT_GE(rangeFrame, 0) << "the canto range shows, vision " << vision;
        EXPECT_TRUE(rider->state & US_HAS_MOVED) << "vision " << vision;
        EndAllMus();
        HideMoveRangeGraphics();
        Proc_EndEach(sProcScr_BMXFADE);
        Proc_Goto(phase_, PLAYER_PHASE_IDLE);
        Frame(0);
        ClearUnit(rider);
    }
    gPlaySt.chapterVisionRange = 0;
}

}  // namespace

namespace {

using namespace bmmaptest;

// Who gets a canto move after an action: a rider that rescued with squares left, never after a
// wait, an attack or a staff, never a second time, never with no squares left, never a unit
// without canto.
TEST_F(PlayerPhaseActionTest, CantoIsGrantedOnlyAfterOtherActionsWithSquaresLeft) {
    const int mov = GetClassData(GetCharacterData(kRiderChar)->defaultClass)->baseMov;
    struct Case {
        int charId;
        int type;
        int moved;
        u32 state;
        bool canto;
    };
    const Case cases[] = {
        {kRiderChar, UNIT_ACTION_RESCUE, 1, 0, true},
        {kRiderChar, UNIT_ACTION_WAIT, 1, 0, false},
        {kRiderChar, UNIT_ACTION_COMBAT, 1, 0, false},
        {kRiderChar, UNIT_ACTION_STAFF, 1, 0, false},
        {kRiderChar, UNIT_ACTION_RESCUE, mov, 0, false},
        {kRiderChar, UNIT_ACTION_RESCUE, 1, US_HAS_MOVED, false},
        {kLordChar, UNIT_ACTION_RESCUE, 1, 0, false},
    };
    for (const Case& c : cases) {
        Unit* unit = Moved(2, c.charId, 3, 4, 4, 4, c.moved);
        unit->state |= c.state;
        gActionData.unitActionType = (u8)c.type;
        EXPECT_EQ(TryMakeCantoUnit(phase_), c.canto) << c.charId << " " << c.type << " " << c.moved << " " << c.state;
        EXPECT_EQ((unit->state & US_HAS_MOVED) != 0, c.canto || c.state) << c.charId << " " << c.type;
        EndAllMus();
        ClearUnit(unit);
    }
}

}  // namespace

namespace {

using namespace bmmaptest;

// The commands a square offers: the chapter's armory on the fort, the arena on its terrain;
// none in the canto move.
TEST_F(PlayerPhaseTest, TheSquaresCommandsFollowItsTerrainAndTileEvents) {
    const MenuItemDef* items = UnitActionMenuDef()->items;
    struct Case {
        int x, y;
        int terrain;   // -1 keeps the map's
        u32 state;
        int item;
        u8 result;
    };
    const Case cases[] = {
        {15, 6, -1, 0, 17, MENU_ENABLED},               // the armory on the fort
        {14, 6, -1, 0, 17, MENU_NOTSHOWN},              // beside it
        {15, 6, -1, US_HAS_MOVED, 17, MENU_NOTSHOWN},   // in the canto move
        {15, 6, -1, 0, 18, MENU_NOTSHOWN},              // no vendor there
        {4, 4, 8, 0, 20, MENU_ENABLED},                 // the arena, a weapon at hand
        {4, 4, 8, US_HAS_MOVED, 20, MENU_NOTSHOWN},
        {4, 4, -1, 0, 20, MENU_NOTSHOWN},               // plain
    };
    for (const Case& c : cases) {
        Unit* lord = Player(1, kLordChar, c.x, c.y);
        for (u8& rank : lord->ranks) rank = 251;
        lord->items[0] = (u16)MakeNewItem(0x01);
        lord->state |= c.state;
        const u8 saved = gBmMapTerrain[c.y][c.x];
        if (c.terrain >= 0) gBmMapTerrain[c.y][c.x] = (u8)c.terrain;
        gActiveUnit = lord;
        EXPECT_EQ(items[c.item].availability(&items[c.item], c.item), c.result)
            << "item " << c.item << " at " << c.x << "," << c.y << " state " << c.state;
        gBmMapTerrain[c.y][c.x] = saved;
        ClearUnit(lord);
    }
}

}  // namespace

namespace {

using namespace bmmaptest;

// The item menus' family: Use plays its confirmation only with sound effects on.
TEST_F(InterfaceSoundTest, SoundEffectsOffSilencesTheItemMenusUse) {
    Proc_End(phase_);
    Unit* lord = PutUnit(1, kLordChar, 2, 3);
    lord->curHP = 1;
    RefreshEntityBmMaps();
    gActiveUnit = lord;
    for (bool off : {true, false}) {
        ClearSoundPlayers();
        gPlaySt.config = off ? 0x02 : 0x00;
        lord->items[0] = (u16)MakeNewItem(0x6C);   // a vulnerary for a wounded lord
        gActionData.itemSlotIndex = 0;
        MenuItemProc row = {};
        row.availability = MENU_ENABLED;
        ItemSubMenu_UseEffect(nullptr, &row);
        EXPECT_EQ(SoundStarted(106), !off) << "sound effects off " << off;
        EndAllMenus();
    }
}

}  // namespace

#include "game/event/eventflag.h"

namespace {

using namespace bmmaptest;

// Talk with the chapter's talk event (anyone to the Rider): shown next to the Rider, greyed
// while silenced, hidden in the canto move and once the talk was held (its flag).
TEST_F(PlayerPhaseTest, TalkFollowsTheChaptersTalkEventStatusAndCanto) {
    const MenuItemDef* items = UnitActionMenuDef()->items;
    struct Case {
        int riderX;
        int status;
        u32 state;
        bool held;
        u8 talk;
    };
    const Case cases[] = {
        {6, 0, 0, false, MENU_ENABLED},
        {6, UNIT_STATUS_SILENCED, 0, false, MENU_DISABLED},
        {6, 0, US_HAS_MOVED, false, MENU_NOTSHOWN},
        {6, 0, 0, true, MENU_NOTSHOWN},
        {8, 0, 0, false, MENU_NOTSHOWN},   // not next to the Rider
    };
    for (const Case& c : cases) {
        ClearChapterFlag(23);
        if (c.held) SetChapterFlag(23);
        Unit* lord = Player(1, kLordChar, 5, 5);
        lord->statusIndex = c.status;
        lord->state |= c.state;
        Unit* rider = Player(2, kRiderChar, c.riderX, 5);
        gActiveUnit = lord;
        EXPECT_EQ(items[12].availability(&items[12], 12), c.talk)
            << c.riderX << " " << c.status << " " << c.state << " " << c.held;
        ClearUnit(lord);
        ClearUnit(rider);
    }
    ClearChapterFlag(23);
}

}  // namespace
