// The link arena's main menu and helpers: the rows a player can reach (only Edit teams without
// a team; Rule settings only after a battle), wrapping only on a fresh press, the help lines,
// the team count's wrap and its reset at entry, the hidden key sequence with its timeout, the
// standard weapons, the forced options, and B leaving with the link-arena flag cleared.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/link/labattle.h"
#include "game/link/labattlemap.h"
#include "game/link/linkarena.h"
#include "game/save/arenasave.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmain_fixture.h"

namespace {

const ProcCmd kIdleParent[] = {PROC_BLOCK, PROC_END};

class LinkArenaTest : public bmaptest::BattleMapTest {
protected:
    static void Frames(int n, u16 held = 0) {
        for (int i = 0; i < n; i++) {
            REG_KEYINPUT = (u16)(~held & 0x3FF);
            OnMain();
        }
    }
    static void Press(u16 key) {
        Frames(1, key);
        Frames(1);
    }
    // Save memory with a fresh multi-arena block; `teams` teams of the lord written.
    static void SaveWithTeams(int teams) {
        gBoolSramWorking = 1;
        SramInit();
        WriteNewMultiArenaSave();
        InitUnits();
        Unit units[5] = {};
        units[0].pCharacterData = GetCharacterData(1);
        units[0].pClassData = GetClassData(1);
        units[0].level = 3;
        units[0].maxHP = units[0].curHP = 20;
        for (int t = 0; t < teams; t++) WriteMultiArenaSaveTeam(t, units, t ? "Second" : "First");
        ASSERT_EQ(IsMultiArenaSaveReady() != 0, teams > 0);
    }
    static SioMenuProc* Menu() { return reinterpret_cast<SioMenuProc*>(Proc_Find(ProcScr_SIOMENU)); }
    // The menu up and its items spread (the entry motion and the spread take 48 frames).
    void Enter() {
        parent_ = Proc_Start(kIdleParent, PROC_TREE(3));
        StartLinkArenaMainMenu(parent_);
        Frames(80);
        ASSERT_NE(Menu(), nullptr);
    }
};

TEST_F(LinkArenaTest, TheRowsAPlayerReaches) {
    SioMenuProc menu{};
    struct Case {
        const char* what;
        u8 avail[5];
        int lastRow, from, key;
        bool fresh;
        int to;
    } cases[] = {
        {"no team: Down stays", {2, 0, 0, 0, 0}, 3, 0, DPAD_DOWN, true, 0},
        {"no team: Up stays", {2, 0, 0, 0, 0}, 3, 0, DPAD_UP, true, 0},
        {"Down", {2, 1, 1, 1, 0}, 3, 0, DPAD_DOWN, false, 1},
        {"held Down on the last row", {1, 1, 1, 2, 0}, 3, 3, DPAD_DOWN, false, 3},
        {"fresh Down on the last row", {1, 1, 1, 2, 0}, 3, 3, DPAD_DOWN, true, 0},
        {"held Up on row 0", {2, 1, 1, 1, 0}, 3, 0, DPAD_UP, false, 0},
        {"fresh Up on row 0", {2, 1, 1, 1, 0}, 3, 0, DPAD_UP, true, 3},
        {"fresh Up on row 0 with the rules", {2, 1, 1, 1, 1}, 4, 0, DPAD_UP, true, 4},
        {"Down onto the rules", {1, 1, 1, 2, 1}, 4, 3, DPAD_DOWN, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(menu.avail, c.avail, 5);
        menu.firstRow = 0;
        menu.lastRow = (u8)c.lastRow;
        menu.row = (u8)c.from;
        EXPECT_EQ(SioMenuNextRow(&menu, c.key, c.fresh), c.to);
    }
}

TEST_F(LinkArenaTest, TheHelpLines) {
    int help[2];
    GetSioMenuHelp(0, false, help);
    EXPECT_EQ(help[0], 1845);
    EXPECT_EQ(help[1], -1);
    const int expect[5][2] = {{1846, -1}, {1847, 1848}, {1849, -1}, {1850, -1}, {1851, -1}};
    for (int row = 0; row < 5; row++) {
        GetSioMenuHelp(row, true, help);
        EXPECT_EQ(help[0], expect[row][0]) << row;
        EXPECT_EQ(help[1], expect[row][1]) << row;
    }
}

TEST_F(LinkArenaTest, TheHiddenSequence) {
    static const u16 kList[] = {DPAD_UP, DPAD_UP, DPAD_DOWN, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, A_BUTTON, 0xFFFF};
    auto press = [](u16 key) {
        gKeyStatusPtr->newKeys = key;
        int done = IsKeyInputSequenceComplete(kList);
        gKeyStatusPtr->newKeys = 0;
        return done;
    };
    auto idle = [](int frames) {
        gKeyStatusPtr->newKeys = 0;
        for (int i = 0; i < frames; i++) IsKeyInputSequenceComplete(kList);
    };
    ClearKeyInputSequence();
    for (int i = 0; i < 6; i++) EXPECT_EQ(press(kList[i]), 0) << i;
    EXPECT_EQ(press(A_BUTTON), 1) << "the seventh press completes it";
    // A wrong press starts over, and is not taken as a first element.
    ClearKeyInputSequence();
    press(DPAD_UP);
    press(DPAD_DOWN);
    EXPECT_EQ(gTargetKeyInSeqIndex, 0u);
    // 59 idle frames keep the progress; the 60th drops it.
    ClearKeyInputSequence();
    press(DPAD_UP);
    press(DPAD_UP);
    idle(59);
    EXPECT_EQ(gTargetKeyInSeqIndex, 2u);
    idle(1);
    EXPECT_EQ(gTargetKeyInSeqIndex, 0u);
    EXPECT_EQ(gKeyInputSequenceBuffer[1], DPAD_UP) << "the ring keeps the presses";
}

TEST_F(LinkArenaTest, TheStandardWeapons) {
    InitUnits();
    Unit* unit = GetUnit(1);
    unit->pCharacterData = GetCharacterData(1);
    unit->pClassData = GetClassData(1);
    unit->items[0] = 0x1234;
    std::memset(unit->ranks, 0, 8);
    unit->ranks[0] = 1;   // sword
    unit->ranks[4] = 50;  // staves: none
    unit->ranks[7] = 10;
    SioSetNormalWeapons(unit);
    EXPECT_EQ(unit->items[0], 0x01 | 0xFF << 8);
    EXPECT_EQ(unit->items[1], 0x45 | 0xFF << 8);
    EXPECT_EQ(unit->items[2], 0);
}

TEST_F(LinkArenaTest, TheForcedOptions) {
    gPlaySt.chapterStateBits2 = 0xFF;
    gPlaySt.config = 0xFF;
    gPlaySt.config2 = 0xFFFF;
    SetLinkArenaGameConfig();
    EXPECT_EQ(gPlaySt.chapterStateBits2, 0x1F | 0x51);
    EXPECT_EQ(gPlaySt.config, 0xF0);
    EXPECT_EQ(gPlaySt.config2, 0xFFE1);
}

TEST_F(LinkArenaTest, WithoutATeamOnlyEditTeams) {
    SaveWithTeams(0);
    Enter();
    EXPECT_TRUE(CheckInLinkArena());
    EXPECT_EQ(gPlaySt.chapterIndex, 58);
    SioMenuProc* menu = Menu();
    EXPECT_EQ(menu->avail[0], 2);
    for (int r = 1; r < 5; r++) EXPECT_EQ(menu->avail[r], 0) << r;
    Press(DPAD_DOWN);
    Press(DPAD_UP);
    EXPECT_EQ(menu->row, 0);
}

TEST_F(LinkArenaTest, TeamCountWrapsAndBLeaves) {
    SaveWithTeams(2);
    Enter();
    SioMenuProc* menu = Menu();
    EXPECT_EQ(menu->lastRow, 3) << "no rule settings before a battle";
    EXPECT_EQ(menu->avail[4], 0);
    Press(DPAD_DOWN);
    ASSERT_EQ(menu->row, 1);
    EXPECT_EQ(gLinkArenaSt.teamCount, 0);
    Press(DPAD_LEFT);
    EXPECT_EQ(gLinkArenaSt.teamCount, 2) << "2 teams -> 4";
    Press(DPAD_RIGHT);
    EXPECT_EQ(gLinkArenaSt.teamCount, 0) << "4 teams -> 2";
    Press(DPAD_RIGHT);
    Press(DPAD_RIGHT);
    EXPECT_EQ(gLinkArenaSt.teamCount, 2);
    // Practice with four teams and two saved: no battle, the menu comes back on the same row.
    Press(A_BUTTON);
    for (int i = 0; i < 200 && Menu() && Menu()->row != 1; i++) Frames(1);
    Frames(150);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->row, 1);
    EXPECT_EQ(gLinkArenaSt.teamCount, 2) << "kept while the link arena stays open";
    Press(B_BUTTON);
    for (int i = 0; i < 100 && Menu(); i++) Frames(1);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(CheckInLinkArena());
    EXPECT_EQ(gLinkArenaSt.mode, LA_MODE_LEAVE);
    // A new entry starts at 2 teams again.
    Enter();
    EXPECT_EQ(gLinkArenaSt.teamCount, 0);
}

// Practice with the two saved teams: the battle map opens with side 0 to move (the other team
// hidden by the rule, the teams' own items); Start and Yes
// give up (outcome 1) and the menu comes back on the Practice row.
TEST_F(LinkArenaTest, PracticeSurrenderedReturnsToTheMenu) {
    SaveWithTeams(2);
    WriteMultiArenaSaveConfig(6);   // rule bit 0 clear: the other teams hidden
    Enter();
    Press(DPAD_DOWN);
    Press(A_BUTTON);
    for (int i = 0; i < 400 && !Proc_Find(ProcScr_LABattleMap_LocalPhase); i++) Frames(1);
    ASSERT_NE(Proc_Find(ProcScr_LABattleMap_LocalPhase), nullptr) << "the practice battle";
    EXPECT_EQ(gPlaySt.chapterIndex, 58);
    EXPECT_EQ(gSioBmSt.livingUnits[0], 1);
    EXPECT_EQ(gSioBmSt.livingUnits[1], 1);
    EXPECT_EQ(GetUnit(65)->state & 0x200, 0x200u) << "the computer's team hidden by the rule";
    EXPECT_EQ(GetUnit(1)->state & 0x200, 0u);
    Frames(80);
    Press(START_BUTTON);
    for (int i = 0; i < 400 && !Proc_Find(gProcScr_TalkChoice); i++) Frames(1);
    ASSERT_NE(Proc_Find(gProcScr_TalkChoice), nullptr) << "the surrender prompt";
    Frames(10);
    Press(A_BUTTON);
    for (int i = 0; i < 600 && Proc_Find(ProcScr_SIOPRA); i++) Frames(1);
    EXPECT_EQ(Proc_Find(ProcScr_SIOMAIN2), nullptr);
    EXPECT_EQ(Proc_Find(ProcScr_SIOPRA), nullptr) << "practice over";
    EXPECT_EQ(gLinkArenaSt.outcome, 1);
    Frames(60);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->row, 1);
}

TEST_F(LinkArenaTest, RuleSettingsAfterABattle) {
    SaveWithTeams(1);
    SetSioSaveConfigB3();
    Enter();
    EXPECT_EQ(Menu()->lastRow, 4);
    EXPECT_EQ(Menu()->avail[4], 1);
}

}  // namespace
