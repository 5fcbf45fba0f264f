// The end-of-battle popups: which windows open and in what order and for how long, the
// promotion's new weapon types, the width cap of the window, and the window's map.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/banim/ekrpopup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

// The actor is the left, player side and the target the right, enemy side, set so that no popup is
// due; a test then adds the one thing that should open a window. Tests with several cases call
// SetUp again between them, because the ended flag and the task of the case before would otherwise
// carry over.
class EkrPopupTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        memset(&gBattleActor, 0, sizeof gBattleActor);
        memset(&gBattleTarget, 0, sizeof gBattleTarget);
        memset(&gBattleStats, 0, sizeof gBattleStats);
        memset(&gPlaySt, 0, sizeof gPlaySt);
        BattleUnit* sides[2] = {&gBattleActor, &gBattleTarget};
        for (int i = 0; i < 2; i++) {
            BattleUnit* bu = sides[i];
            bu->unit.pCharacterData = GetCharacterData(i ? 0x80 : 1);
            bu->unit.pClassData = GetClassData(1);
            bu->unit.index = (u8)(i ? 0x81 : 0x01);
            bu->unit.maxHP = bu->unit.curHP = 30;
            bu->weapon = bu->weaponBefore = 0x01;
            bu->weaponAttributes = GetItemAttributes(0x01);
            bu->weaponType = (u8)GetItemType(0x01);
            // One point is gained per battle: a rank of 30 passes its letter with it, a rank of 10
            // does not.
            bu->wexpMultiplier = 1;
            bu->canCounter = 1;
            bu->unit.ranks[bu->weaponType] = 10;  // well inside its letter
        }
        gpEkrBattleUnitLeft = &gBattleActor;
        gpEkrBattleUnitRight = &gBattleTarget;
        // Faction 0 is the player's; popups are shown only for a side that has it.
        gBanimFactionPal[0] = 0;
        gBanimFactionPal[1] = 1;
        gEkrDistanceType = 0;
        gEkrPopupEnded = 0;
        gpProcEkrPopup = nullptr;
    }
    // Frames until the popups say they are over, with the window shown at each frame (0 none,
    // else 1 + the step).
    static int RunToEnd(std::vector<int>* shown) {
        // The step is stored after the run, so entry k belongs to frame k + 1. If the popups never
        // end, the result is 1000 and the caller's frame count fails.
        int f = 0;
        while (!CheckEkrPopupEnded() && f < 1000) {
            Proc_Run(gProcTreeRootArray[3]);
            f++;
            if (shown && gpProcEkrPopup) {
                const EkrPopupProc* p = reinterpret_cast<const EkrPopupProc*>(gpProcEkrPopup);
                shown->push_back(p->step);
            }
        }
        return f;
    }
};

TEST_F(EkrPopupTest, RankUpThenBrokenWeaponForThePlayerSide) {
    gBattleActor.unit.ranks[gBattleActor.weaponType] = 30;  // one point short of the next letter
    gBattleActor.weaponBroke = 1;
    ASSERT_TRUE(HasBattleUnitGainedWeaponLevel(&gBattleActor));
    NewEkrPopup();
    ASSERT_NE(gpProcEkrPopup, nullptr);
    const EkrPopupProc* p = reinterpret_cast<const EkrPopupProc*>(gpProcEkrPopup);
    // Read before any frame has run: what to show is settled when the popup is created. Two fields
    // hold the weapon 0x01 and the two zeros stand for windows that are passed over.
    EXPECT_EQ(p->fields[0], 0x01);
    EXPECT_EQ(p->fields[1], 0x01);
    EXPECT_EQ(p->fields[2], 0);
    EXPECT_EQ(p->fields[3], 0);
    std::vector<int> steps;
    // 240 frames in all: the rank window opens on frame 17, the broken weapon on 114, the last
    // wait starts on 223 and ends 17 frames later.
    EXPECT_EQ(RunToEnd(&steps), 17 + 97 + 109 + 17);
    // Step 1 is the left rank-up, step 3 the left broken weapon; 2 and 4 cost no frame.
    EXPECT_EQ(steps[15], 0);
    EXPECT_EQ(steps[16], 1) << "the rank window opens after 17 frames";
    EXPECT_EQ(steps[16 + 96], 1);
    EXPECT_EQ(steps[16 + 97], 3) << "then the broken weapon";
    EXPECT_EQ(steps[16 + 97 + 109], 5) << "then the last wait";
    EXPECT_NE(gpProcEkrPopup, nullptr) << "the task waits for the scene to end it";
    // The task outlives the ended flag, so this call is needed to remove it and clear its pointer.
    DeleteAnimsOnPopup();
    EXPECT_EQ(gpProcEkrPopup, nullptr);
    EXPECT_EQ(CountProcs(ProcScr_ekrPopup), 0);
}

TEST_F(EkrPopupTest, NothingToShowEndsAtOnce) {
    struct {
        const char* what;
        int leftFaction, leftBroke, rightBroke;
    } const kCases[] = {
        {"an enemy's broken weapon", 0, 0, 1},
        {"no player side", 1, 1, 0},
        {"nothing happened", 0, 0, 0},
    };
    for (const auto& c : kCases) {
        // Clears the ended flag, so that a true value below can only come from this case's own
        // call.
        SetUp();
        // The right side keeps faction 1 from SetUp, so a 1 here leaves no player side at all.
        gBanimFactionPal[0] = (s16)c.leftFaction;
        gBattleActor.weaponBroke = (s8)c.leftBroke;
        gBattleTarget.weaponBroke = (s8)c.rightBroke;
        NewEkrPopup();
        EXPECT_TRUE(CheckEkrPopupEnded()) << c.what;
        EXPECT_EQ(gpProcEkrPopup, nullptr) << c.what;
        EXPECT_EQ(CountProcs(ProcScr_ekrPopup), 0) << c.what;
    }
}

// The target holds the ranks before the promotion and the actor those after it. A type is new when
// its rank goes from zero to something, so type 0, held by both, is left out and types 2 and 5 are
// shown in that order.
TEST_F(EkrPopupTest, PromotionShowsEachNewWeaponType) {
    gEkrDistanceType = 4;
    for (int i = 0; i < 8; i++) gBattleActor.unit.ranks[i] = gBattleTarget.unit.ranks[i] = 0;
    NewEkrPopup();
    EXPECT_TRUE(CheckEkrPopupEnded()) << "no new type: over at once";
    EXPECT_EQ(CountProcs(ProcScr_ekrPopup2), 0);

    SetUp();
    gEkrDistanceType = 4;
    for (int i = 0; i < 8; i++) gBattleActor.unit.ranks[i] = gBattleTarget.unit.ranks[i] = 0;
    gBattleTarget.unit.ranks[0] = 10;  // had one before
    gBattleActor.unit.ranks[0] = 10;
    gBattleActor.unit.ranks[2] = 1;
    gBattleActor.unit.ranks[5] = 1;
    NewEkrPopup();
    ASSERT_NE(gpProcEkrPopup, nullptr);
    const EkrPopupProc* p = reinterpret_cast<const EkrPopupProc*>(gpProcEkrPopup);
    EXPECT_EQ(p->fields[0], 2);
    EXPECT_EQ(p->fields[1], 5);
    EXPECT_EQ(RunToEnd(nullptr), 17 + 97 + 20 + 97 + 17);

    // Without this the flag left by the run before would make RunToEnd return 0 at once.
    SetUp();
    gEkrDistanceType = 4;
    for (int i = 0; i < 8; i++) gBattleActor.unit.ranks[i] = gBattleTarget.unit.ranks[i] = 0;
    gBattleActor.unit.ranks[4] = 1;
    NewEkrPopup();
    // The 20 frames between two windows are spent even when no second window follows: 151 frames
    // against 248 for two types.
    EXPECT_EQ(RunToEnd(nullptr), 17 + 97 + 20 + 17) << "one type";
}

TEST(EkrPopupWindow, MiddleColumnsAreCappedAtTheFrameMapsOwn) {
    struct {
        int width, gap, want;
    } const kCases[] = {{40, 16, 7}, {41, 16, 8}, {160, 16, 22}, {176, 16, 22}, {200, 20, 22}, {0, 16, 2}};
    for (const auto& c : kCases) EXPECT_EQ(BattlePopupMiddleColumns(c.width, c.gap), c.want) << c.width;
}

TEST(EkrPopupWindow, MapTakesBordersAndMiddleColumnsOfTheFrame) {
    // The function takes its source from this shared buffer and not from an argument, so the frame
    // is written there first. It is 26 columns wide, two of border on each side and 22 in the
    // middle, and row * 100 + col gives each cell its own value.
    u16* frame = reinterpret_cast<u16*>(gEkrTsaBuffer);
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 26; col++) frame[row * 26 + col] = (u16)(row * 100 + col);
    u16 out[4 * 32] = {};
    MakeBattlePopupTileMapFromTSA(out, 3);
    // Three middle columns: the left border 0 and 1, then 2 to 4, then the right border 24 and 25.
    const u16 want[] = {0, 1, 2, 3, 4, 24, 25};
    for (int row = 0; row < 4; row++) {
        // The output steps 32 entries a row, a full map line, against the frame's 26. Each entry
        // gains 0x1100, palette 1 and tile 0x100: row 2, column 5 is 224 + 0x1100.
        for (int i = 0; i < 7; i++) EXPECT_EQ(out[row * 32 + i], row * 100 + want[i] + 0x1100) << row << "," << i;
        // The window is 2 + 3 + 2 columns wide, and the entry just past it must stay untouched.
        EXPECT_EQ(out[row * 32 + 7], 0);
    }
}

}  // namespace
