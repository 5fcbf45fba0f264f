// Item use checks: the table of status, item, fog, level and class against usable or the
// message shown, the preparation screens' check, and the use starts that need no selection.
#include <gtest/gtest.h>

#include "game/bmap/action.h"
#include "game/bmap/item.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/bmst.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/bmap/bmmap_fixture.h"
#include "tools/testcart/testcart.h"

using namespace bmmaptest;

namespace {

// Item numbers as MakeNewItem takes them, in decimal. Items that a single row uses, such as 50, 79
// and 140, stand as bare numbers in the tables.
constexpr int kHealStaff = 75, kTorchStaff = 86, kSeraphRobe = 93, kKnightCrest = 101, kChestKey = 105,
              kDoorKey = 106, kLockpick = 107, kVulnerary = 108, kPureWater = 110, kAntitoxin = 111,
              kTorch = 112, kGrowth = 137, kLunarBrace = 152, kSolarBrace = 153, kJunaFruit = 183;
// No row expects message id 0, so 0 can mark the rows where the item may be used.
constexpr int kUsable = 0;   // in place of a message

class ItemUseTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
    }
};

}  // namespace

// Each row builds one unit and a hurt neighbour, asks CanUnitUseItem, and for a refused item asks
// GetItemCantUseMsgid for the reason as well.
TEST_F(ItemUseTest, UseTableGivesUsableOrTheMessage) {
    struct Case {
        int charId, level, status, item, fog, maxHp;
        // True leaves the unit 5 HP below maxHp, false leaves it at full HP.
        bool hurt;
        // These bits are added to the state PutUnit gave the unit, they do not replace it.
        u32 state;
        int barrier;
        int result;   // kUsable or the message id
    };
    // Rows for one item mostly differ in a single condition, so a failure points at the rule
    // behind it. The rider with the Knight Crest gets 2139 at level 9 and may use it at level 10,
    // while the lord at level 15 gets 2138: there the class is refused, not the level.
    const Case cases[] = {
        {kLordChar, 1, UNIT_STATUS_NONE, kHealStaff, 0, 20, false, 0, 0, kUsable},
        {kLordChar, 1, UNIT_STATUS_SILENCED, kHealStaff, 0, 20, false, 0, 0, 2138},
        {kLordChar, 1, UNIT_STATUS_SLEEP, kHealStaff, 0, 20, false, 0, 0, 2138},
        {kLordChar, 1, UNIT_STATUS_NONE, kTorchStaff, 3, 20, false, 0, 0, kUsable},
        {kLordChar, 1, UNIT_STATUS_NONE, kTorchStaff, 0, 20, false, 0, 0, 2137},
        {kRiderChar, 9, UNIT_STATUS_NONE, kKnightCrest, 0, 20, false, 0, 0, 2139},
        {kRiderChar, 10, UNIT_STATUS_NONE, kKnightCrest, 0, 20, false, 0, 0, kUsable},
        {kLordChar, 15, UNIT_STATUS_NONE, kKnightCrest, 0, 20, false, 0, 0, 2138},
        {kLordChar, 1, UNIT_STATUS_NONE, kSolarBrace, 0, 20, false, 0, 0, kUsable},
        {kLordChar, 10, UNIT_STATUS_NONE, kLunarBrace, 0, 20, false, 0, 0, 2138},
        {kPickChar, 1, UNIT_STATUS_NONE, kLockpick, 0, 20, false, 0, 0, 2145},
        {kRiderChar, 1, UNIT_STATUS_NONE, kLockpick, 0, 20, false, 0, 0, 2143},
        {kLordChar, 1, UNIT_STATUS_NONE, kChestKey, 0, 20, false, 0, 0, 2142},
        {kLordChar, 1, UNIT_STATUS_NONE, kDoorKey, 0, 20, false, 0, 0, 2141},
        {kLordChar, 1, UNIT_STATUS_NONE, kSeraphRobe, 0, 20, false, 0, 0, kUsable},
        {kLordChar, 1, UNIT_STATUS_NONE, kSeraphRobe, 0, 60, false, 0, 0, 2137},
        {kLordChar, 1, UNIT_STATUS_NONE, kVulnerary, 0, 20, true, 0, 0, kUsable},
        {kLordChar, 1, UNIT_STATUS_NONE, kVulnerary, 0, 20, false, 0, 0, 2137},
        {kLordChar, 1, UNIT_STATUS_POISON, kAntitoxin, 0, 20, false, 0, 0, kUsable},
        {kLordChar, 1, UNIT_STATUS_NONE, kAntitoxin, 0, 20, false, 0, 0, 2137},
        {kLordChar, 1, UNIT_STATUS_NONE, kTorch, 3, 20, false, 0, 0, kUsable},
        {kLordChar, 1, UNIT_STATUS_NONE, kTorch, 0, 20, false, 0, 0, 2137},
        {kLordChar, 1, UNIT_STATUS_NONE, kPureWater, 0, 20, false, 0, 0, kUsable},
        {kLordChar, 1, UNIT_STATUS_NONE, kPureWater, 0, 20, false, 0, 7, 2137},
        {kLordChar, 10, UNIT_STATUS_NONE, kJunaFruit, 0, 20, false, 0, 0, kUsable},
        {kLordChar, 9, UNIT_STATUS_NONE, kJunaFruit, 0, 20, false, 0, 0, 2140},
        {kLordChar, 1, UNIT_STATUS_NONE, kGrowth, 0, 20, false, 0, 0, kUsable},
        {kLordChar, 1, UNIT_STATUS_NONE, kGrowth, 0, 20, false, US_GROWTH_BOOST, 0, 2138},
        {kLordChar, 1, UNIT_STATUS_NONE, 50, 0, 20, false, 0, 0, 2138},
    };
    for (const Case& c : cases) {
        // Every row starts with fresh units, so a status, barrier or state bit set for one row
        // does not reach the next.
        InitUnits();
        // The map is indexed by y first: these are (5, 5) and (5, 6), the squares of the unit and
        // its neighbour. Both get the same terrain, whatever the chapter has there.
        gBmMapTerrain[5][5] = gBmMapTerrain[6][5] = 1;
        Unit* unit = PutUnit(0x01, c.charId, 5, 5);
        unit->level = (s8)c.level;
        unit->statusIndex = c.status;
        unit->maxHP = (s8)c.maxHp;
        // With maxHp 20 a hurt unit has 15 HP and may use the Vulnerary. At 20 of 20 the same item
        // gives 2137.
        unit->curHP = (s8)(c.hurt ? c.maxHp - 5 : c.maxHp);
        unit->state |= c.state;
        unit->barrierDuration = c.barrier;
        // Every unit gets the staff rank, so the staff rows differ only by status and fog.
        unit->ranks[ITYPE_STAFF] = 1;
        Unit* ally = PutUnit(0x02, kRiderChar, 5, 6);   // a hurt neighbour to heal
        ally->curHP = 10;
        // Refreshed once both units are placed, so that the unit map holds the neighbour when a
        // staff looks for a target.
        RefreshEntityBmMaps();
        // Range 0 stands for no fog: the torch and the torch staff are then refused with 2137, and
        // a range of 3 makes both usable.
        gPlaySt.chapterVisionRange = (u8)c.fog;
        int item = MakeNewItem(c.item);
        bool usable = CanUnitUseItem(unit, item);
        EXPECT_EQ(usable, c.result == kUsable) << "item " << c.item << " level " << c.level << " status " << c.status;
        // The message is asked for only when the item is refused; what the function returns for a
        // usable item is left open here.
        if (c.result != kUsable)
            EXPECT_EQ(GetItemCantUseMsgid(unit, item), c.result) << "item " << c.item << " level " << c.level;
        EXPECT_EQ(unit->level, c.level) << "the message's level test gives the level back";
    }
}

// The rider at level 9 must get 2139 whoever is active. Read from the lord instead, the answer
// would follow his class, which the table above refuses with 2138. Both levels are checked
// afterwards, since the message's level test must leave neither unit changed.
TEST_F(ItemUseTest, PromotionMessageAsksTheGivenUnitNotTheActiveOne) {
    // The preparation screens ask with no active unit, or another one.
    Unit* rider = PutUnit(0x02, kRiderChar, 3, 3);
    rider->level = 9;
    Unit* lord = PutUnit(0x01, kLordChar, 5, 5);
    lord->level = 12;
    // The cast gives both list elements the type Unit*; a bare nullptr beside lord would not let
    // the list's type be deduced.
    for (Unit* active : {static_cast<Unit*>(nullptr), lord}) {
        gActiveUnit = active;
        EXPECT_EQ(GetItemCantUseMsgid(rider, MakeNewItem(kKnightCrest)), 2139);
        EXPECT_EQ(rider->level, 9);
        EXPECT_EQ(lord->level, 12);
    }
}

// The rider is hurt, has a staff rank and is at level 10, enough for the Knight Crest. The heal
// staff and the Vulnerary are thus refused by the preparation screens' own rule, not for want of
// rank or wounds.
TEST_F(ItemUseTest, PrepScreensTakeOnlyBoostersPromotionsGrowthAndTheReducer) {
    Unit* rider = PutUnit(0x02, kRiderChar, 3, 3);
    rider->level = 10;
    rider->ranks[ITYPE_STAFF] = 1;
    rider->curHP = 5;
    struct Case {
        int item;
        bool usable;
    };
    const Case cases[] = {{kHealStaff, false}, {kVulnerary, false}, {kSeraphRobe, true},
                          {kKnightCrest, true}, {kGrowth, true},     {kJunaFruit, true}};
    for (const Case& c : cases) EXPECT_EQ(CanUnitUseItemPrepScreen(rider, MakeNewItem(c.item)) != 0, c.usable) << c.item;
}

TEST_F(ItemUseTest, ItemsWithoutSelectionSetTheirActionAtOnce) {
    Unit* lord = PutUnit(0x01, kLordChar, 5, 5);
    struct Case {
        int item, action;
    };
    const Case cases[] = {{kVulnerary, 26}, {kSeraphRobe, 26}, {79, 3}, {140, 3}};
    for (const Case& c : cases) {
        // Cleared for each row, because neighbouring rows expect the same action and a value left
        // by the row before would pass.
        gActionData.unitActionType = 0;
        DoItemUse(lord, MakeNewItem(c.item));
        EXPECT_EQ(gActionData.unitActionType, c.action) << c.item;
    }
}

// Runs the selection proc frame by frame with the cursor on the warped unit's square, and marks
// that square allowed or not by hand. A on a refused square keeps the selection open, A on an
// allowed one ends it with action 3, and B ends it with no action.
TEST_F(ItemUseTest, WarpSquareSelectionTakesOnlyAllowedSquares) {
    static const ProcCmd kWaitingParent[] = {PROC_BLOCK, PROC_END};
    Unit* caster = PutUnit(0x01, kLordChar, 5, 5);
    Unit* warped = PutUnit(0x02, kRiderChar, 5, 6);
    RefreshEntityBmMaps();
    gActiveUnit = caster;
    ResetText();            // cancelling reopens the unit-action menu, which draws its labels
    SetTextFont(nullptr);   // the selection resets the text font when it closes
    // One frame here is one pass over every proc tree.
    auto frame = [] {
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    };
    struct Case {
        bool allowed;
        u16 key;
        bool ends;
        int action;
    };
    const Case cases[] = {{false, A_BUTTON, false, 0}, {true, A_BUTTON, true, 3}, {true, B_BUTTON, true, 0}};
    for (const Case& c : cases) {
        // The first case leaves its selection open. Without a clean start, Proc_Find and AP_Find
        // could return that old selection and its cursor in the next case.
        Proc_Init();
        AP_ClearAll();
        gActionData = {};
        gActionData.targetIndex = warped->index;
        Proc* parent = Proc_Start(kWaitingParent, PROC_TREE(3));
        Proc_Start(gProcScr_SquareSelectWarp, parent);
        // Waits at most 40 frames for the cursor to be shown at the warped unit's column: x 5 is
        // pixel 5 * 16 = 80.
        for (int i = 0; i < 40 && gBmSt.cursorDisplayX != warped->xPos * 16; i++) frame();
        // Written while the selection runs, just before the frames that read it: 0 allows the
        // square, 255 refuses it.
        gBmMapMovement[warped->yPos][warped->xPos] = c.allowed ? 0 : 255;
        // No key is down in this frame, so it only brings the cursor sprite up to date with the
        // changed square.
        gKeyStatusPtr->repeatedKeys = 0;
        gKeyStatusPtr->newKeys = 0;
        frame();
        // The cursor sprite shows frame 0 over an allowed square, frame 1 (tile 4) over another.
        const APHandle* cursor = AP_Find(HlvPtr<const void>(kRomWarpCursorAp));
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->pCurrentObjData[3], c.allowed ? 0 : 4);
        gKeyStatusPtr->newKeys = c.key;
        frame();
        // The key counts as new for one frame only; the second frame lets the selection finish
        // closing.
        gKeyStatusPtr->newKeys = 0;
        frame();
        EXPECT_EQ(Proc_Find(gProcScr_SquareSelectWarp) == nullptr, c.ends) << c.allowed << " " << c.key;
        if (c.ends) EXPECT_EQ(AP_Find(HlvPtr<const void>(kRomWarpCursorAp)), nullptr) << "freed with the selection";
        EXPECT_EQ(gActionData.unitActionType, c.action);
        // The chosen square is checked only when an action was set; a refused or cancelled choice
        // must just leave the action at 0.
        if (c.action) {
            EXPECT_EQ(gActionData.xOther, warped->xPos);
            EXPECT_EQ(gActionData.yOther, warped->yPos);
        }
    }
}

// The repair menu shows the target's face with its eyes under blink control 5.
TEST_F(ItemUseTest, RepairMenuShowsTheTargetsFaceWithBlinkControlFive) {
    static const ProcCmd kWaitingParent[] = {PROC_BLOCK, PROC_END};
    // Character ids count from 1, so the entry is at id - 1. This is a reference into the shared
    // table, which is why the old portrait is kept for putting back.
    CharacterData& rider = gCharacterData[kRiderChar - 1];
    const u16 savedPortrait = rider.portraitId;
    // Set before the menu starts, since the menu takes the target's face from its character data.
    rider.portraitId = kTestCartPortraitTiles;
    Unit* target = PutUnit(0x02, kRiderChar, 5, 6);
    SetTextFont(nullptr);   // the item panel draws its lines with the system font
    // Emptied first, so that the face found in slot 0 below is the one the menu started.
    ResetFaces();
    Proc* parent = Proc_Start(kWaitingParent, PROC_TREE(3));
    StartRepairItemMenu(parent, target);
    FaceProc* face = GetFace(0);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->blinkProc, nullptr);
    // The face holds its blink proc under a general type, so the cast is needed to reach the
    // control value.
    EXPECT_EQ(reinterpret_cast<FaceBlinkProc*>(face->blinkProc)->control, 5);
    rider.portraitId = savedPortrait;
}

