// The world map's status page: the lord's HP (two dashes at 100 or more), the allies counted
// (units 1-63 with a character, none gone or not deployed), R for the help boxes and B back
// with the layers off; the help boxes' neighbours as a table.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/ui/helpbox.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/wmparts.h"
#include "game/worldmap/wmstatus.h"
#include "port/hlv_globals.h"

namespace {

// Each test starts from reset procs, map data and units, with unit 1 then filled in by hand as the
// lord. The page is started in proc tree 3, the tree that Frame runs.
class WmStatusTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        InitUnits();
        lord = GetUnit(1);
        lord->pCharacterData = GetCharacterData(1);
        lord->pClassData = GetClassData(1);
        lord->level = 3;
        lord->exp = 40;
        gGmData.units[0] = {0x01, 0, 1};
    }
    // The HP test leaves its last page open; ending it here keeps it out of the next test.
    void TearDown() override { Proc_EndEach(ProcScr_WorldmapStatusUi); }
    // Key state goes through "nothing held" before the given keys, so a button counts as newly
    // pressed even if the Frame before held it too.
    void Frame(u16 keys) {
        _UpdateKeyStatus(gKeyStatusPtr, 0);
        _UpdateKeyStatus(gKeyStatusPtr, keys);
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
    }
    Unit* lord = nullptr;
};

// The expected dashes are drawn, not written down: -1 goes through PutNumberOrBlank into a local
// map, and entries 32 and 33 are compared with the page's two HP entries. The map is read straight
// after Proc_Start with no Frame between, so the HP has to be drawn during the start.
TEST_F(WmStatusTest, HpOfAHundredOrMoreShowsTwoDashes) {
    u16 dashes[96] = {};   // two tile rows of 32 from entry 32: the characters' lower halves too
    for (int hp : {99, 100, 120}) {
        lord->curHP = (u8)hp;
        lord->maxHP = (u8)hp;
        Proc_EndEach(ProcScr_WorldmapStatusUi);
        Proc_Start(ProcScr_WorldmapStatusUi, PROC_TREE(3));
        const u16* at = BG_GetMapBuffer(0) + kWmStatusHpY * 32 + kWmStatusHpX + 2;
        std::memset(dashes, 0, sizeof dashes);
        PutNumberOrBlank(dashes + 33, 2, -1);
        const bool dashed = at[-1] == dashes[32] && at[0] == dashes[33];
        EXPECT_EQ(dashed, hp >= 100) << hp;
        // A blank page would also count as "not dashed" at 99 HP, so the entry must hold
        // something.
        EXPECT_NE(at[0], 0) << hp;
    }
}

// The two counted are the lord from SetUp and unit 2. Units 3 and 4 each carry one excluding state
// bit, so either bit alone must keep a unit out.
TEST_F(WmStatusTest, AlliesAreTheDeployableCharacters) {
    Unit* other = GetUnit(2);
    other->pCharacterData = GetCharacterData(2);
    Unit* gone = GetUnit(3);
    gone->pCharacterData = GetCharacterData(2);
    gone->state = 0x4;
    Unit* undeployed = GetUnit(4);
    undeployed->pCharacterData = GetCharacterData(2);
    undeployed->state = 0x10000;
    EXPECT_EQ(WmStatus_CountAllies(), 2);
}

TEST_F(WmStatusTest, ROpensTheHelpBoxesAndBCloses) {
    Proc* status = Proc_Start(ProcScr_WorldmapStatusUi, PROC_TREE(3));
    ASSERT_NE(status, nullptr);
    Frame(0);
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0x1F00) << "the layers on";
    Frame(R_BUTTON);
    EXPECT_NE(Proc_Find(gProcScr_HelpBoxMoveCtrl), nullptr);
    // The help box is ended by hand, and an idle frame follows so that the page is back in control
    // before B is pressed.
    Proc_EndEach(gProcScr_HelpBoxMoveCtrl);
    Proc_EndEach(gProcScr_HelpBox);
    Frame(0);
    Frame(B_BUTTON);
    Frame(0);
    EXPECT_EQ(Proc_Find(ProcScr_WorldmapStatusUi), nullptr);
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0) << "closed with the layers off";
}

TEST(WmStatusHelp, TheHelpBoxesLinkAsTheirTableGives) {
    struct Row {
        int x, y, msg, up, down, left, right;
    };
    const Row rows[9] = {
        {168, 80, 0, -1, 1, 6, -1},     {136, 104, 1768, 0, 2, 7, -1}, {136, 120, 1346, 1, 4, 8, 3},
        {168, 120, 1347, 1, 4, 2, -1},  {136, 136, 1348, 2, -1, 8, -1}, {32, 48, 1654, -1, 6, -1, 0},
        {16, 72, 1655, 5, 7, -1, 0},    {16, 88, 1779, 6, 8, -1, 1},   {24, 120, 1776, 7, -1, -1, 4},
    };
    // Turns a neighbour pointer into its index in the table, with -1 for none. Links need not run
    // both ways: box 2 goes left to 8, but 8 goes right to 4, so all four directions are compared.
    auto index = [](const HelpBoxInfo* p) { return p ? (int)(p - gHelpInfo_WorldmapStatus) : -1; };
    for (int i = 0; i < 9; i++) {
        const HelpBoxInfo& e = gHelpInfo_WorldmapStatus[i];
        EXPECT_EQ(e.xDisplay, rows[i].x) << i;
        EXPECT_EQ(e.yDisplay, rows[i].y) << i;
        EXPECT_EQ(e.msg, rows[i].msg) << i;
        EXPECT_EQ(index(e.adjUp), rows[i].up) << i;
        EXPECT_EQ(index(e.adjDown), rows[i].down) << i;
        EXPECT_EQ(index(e.adjLeft), rows[i].left) << i;
        EXPECT_EQ(index(e.adjRight), rows[i].right) << i;
    }
}

}  // namespace
