#include "game/engine/target.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "tests/game/engine/ui_fixture.h"

namespace {

using Log = std::vector<std::string>;

u8 sResult;

void LogInit(TargetSelectionProc*) { UiNote("init"); }
void LogInit2(TargetSelectionProc*) { UiNote("init2"); }
void LogEnd(TargetSelectionProc*) { UiNote("end"); }
void LogIn(TargetSelectionProc*, SelectTarget* t) { UiNote("in", t->uid); }
void LogOut(TargetSelectionProc*, SelectTarget* t) { UiNote("out", t->uid); }
u8 LogSelect(TargetSelectionProc*, SelectTarget* t) {
    UiNote("select", t->uid);
    return sResult;
}
u8 LogExtraSelect(TargetSelectionProc*, SelectTarget* t) {
    UiNote("extra", t->uid);
    return sResult;
}
u8 LogCancel(TargetSelectionProc*, SelectTarget* t) {
    UiNote("cancel", t->uid);
    return sResult;
}

const SelectInfo kInfo = {LogInit, LogEnd, LogInit2, LogIn, LogOut, LogSelect, LogCancel, nullptr};

class TargetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sResult = 0;
        InitTargets(5, 5);
    }
    // Starts the selection and runs its first frame.
    TargetSelectionProc* Start(const SelectInfo* info = &kInfo) {
        TargetSelectionProc* proc = NewTargetSelection(info);
        Frame(0);
        return proc;
    }
    // The unit indexes current after each fresh press of the key.
    static std::vector<int> Walk(TargetSelectionProc* proc, u16 key, int presses) {
        std::vector<int> seen;
        for (int i = 0; i < presses; i++) {
            Press(key);
            seen.push_back(proc->current->uid);
        }
        return seen;
    }
};

// East, south and west of the root, added in another order: the first current target is the
// east one, Down and Right go clockwise, Up and Left the other way.
TEST_F(TargetTest, AdjacentTargetsRingClockwiseFromNorth) {
    AddTarget(4, 5, 3, 0);   // west
    AddTarget(6, 5, 1, 0);   // east
    AddTarget(5, 6, 2, 0);   // south
    TargetSelectionProc* proc = Start();
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(TakeLog(), (Log{"init", "init2", "in 1"}));
    EXPECT_EQ(GetGameLock(), 1);

    EXPECT_EQ(Walk(proc, DPAD_DOWN, 3), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(TakeLog(), (Log{"out 1", "in 2", "sound 103", "out 2", "in 3", "sound 103", "out 3", "in 1", "sound 103"}));
    EXPECT_EQ(Walk(proc, DPAD_RIGHT, 3), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(Walk(proc, DPAD_UP, 3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Walk(proc, DPAD_LEFT, 3), (std::vector<int>{3, 2, 1}));
}

// Every square within distance 2, added backwards: the ring follows the offset table, the root
// square first, several targets on one square in list order.
TEST_F(TargetTest, NearRingFollowsTheOffsetTable) {
    for (int i = 12; i >= 0; i--)
        AddTarget(5 + gNearTargetLinkOrder[i].dx, 5 + gNearTargetLinkOrder[i].dy, i, 0);
    AddTarget(5, 5, 13, 0);   // a second target on the root square
    SelectTarget* t = GetLinkedTargets();
    std::vector<int> order;
    for (int i = 0; i < 15; i++, t = t->linkB) order.push_back(t->uid);
    EXPECT_EQ(order, (std::vector<int>{0, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}));
    EXPECT_EQ(GetFurthestTargetDistance(), 2);
}

TEST_F(TargetTest, AFarTargetMeansListOrder) {
    AddTarget(8, 5, 1, 0);   // distance 3
    AddTarget(5, 4, 2, 0);   // distance 1
    TargetSelectionProc* proc = Start();
    EXPECT_EQ(GetFurthestTargetDistance(), 3);
    EXPECT_EQ(proc->current->uid, 1);
    EXPECT_EQ(Walk(proc, DPAD_UP, 2), (std::vector<int>{2, 1}));
    EXPECT_EQ(Walk(proc, DPAD_DOWN, 2), (std::vector<int>{2, 1}));
    int x, y;
    TargetSelection_GetRealCursorPosition(proc, &x, &y);
    EXPECT_EQ(x, 8 * 16);
    EXPECT_EQ(y, 5 * 16);
}

// Moves that come back to the same target: no callbacks, no sound.
TEST_F(TargetTest, MovesThatLeaveTheTargetCurrentDoNothing) {
    struct Case {
        const char* name;
        int targets;
        u16 keys;
    };
    const Case cases[] = {
        {"single target, down", 1, DPAD_DOWN},
        {"single target, up", 1, DPAD_UP},
        {"single target, left", 1, DPAD_LEFT},
        {"single target, right", 1, DPAD_RIGHT},
        {"up and right on a list-order ring", 3, DPAD_UP | DPAD_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Proc_Init();
        gBmSt.gameLock = 0;
        InitTargets(5, 5);
        for (int i = 0; i < c.targets; i++) AddTarget(9 + i, 5, 1 + i, 0);
        TargetSelectionProc* proc = Start();
        TakeLog();
        Press(c.keys);
        EXPECT_EQ(proc->current->uid, 1);
        EXPECT_TRUE(TakeLog().empty());
    }
}

TEST_F(TargetTest, ResultBitsEndTheSelectionAndPlaySounds) {
    AddTarget(6, 5, 1, 0);
    TargetSelectionProc* proc = Start();
    TakeLog();
    sResult = MENU_ACT_SKIPCURSOR | MENU_ACT_END | MENU_ACT_SND6A | MENU_ACT_CLEAR;
    Press(A_BUTTON);
    EXPECT_EQ(TakeLog(), (Log{"select 1", "end", "sound 106"}));
    EXPECT_FALSE(IsRunning(proc));
    EXPECT_EQ(GetGameLock(), 0);
    Frame(0);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(TargetTest, AnExtraSelectTakesPrecedence) {
    AddTarget(6, 5, 1, 0);
    TargetSelectionProc* proc = NewTargetSelection_Specialized(&kInfo, LogExtraSelect);
    Frame(0);
    TakeLog();
    sResult = MENU_ACT_SND6B;
    Press(A_BUTTON);
    Press(B_BUTTON);
    EXPECT_EQ(TakeLog(), (Log{"extra 1", "sound 107", "cancel 1", "sound 107"}));
    EXPECT_TRUE(IsRunning(proc));
}

// The count lies right after the 64 entries: a 65th target (a unit can be listed twice) is
// ignored instead of overwriting it.
TEST_F(TargetTest, ASixtyFifthTargetIsIgnored) {
    for (int i = 0; i < 64; i++) EXPECT_EQ(AddTarget(i % 8, i / 8, 1 + i % 2, i), i + 1);
    EXPECT_EQ(AddTarget(7, 7, 0x55, 0xAA), 64);
    EXPECT_EQ(GetSelectTargetCount(), 64);
    EXPECT_EQ(GetTarget(63)->extra, 63);
    EXPECT_EQ(GetTarget(63)->uid, 2);
}

// An empty list has no ring: nothing starts and there is no target.
TEST_F(TargetTest, AnEmptyListStartsNothing) {
    EXPECT_EQ(GetLinkedTargets(), nullptr);
    EXPECT_EQ(GetFurthestTargetDistance(), 0);
    EXPECT_EQ(NewTargetSelection(&kInfo), nullptr);
    EXPECT_EQ(gProcTreeRootArray[3], nullptr);
    EXPECT_EQ(GetGameLock(), 0);
    EXPECT_TRUE(TakeLog().empty());
}

// The image's selection definition: its callback words were relocated to the test program's
// routines.
TEST_F(TargetTest, TheImagesSelectionRunsItsRelocatedCallbacks) {
    AddTarget(5, 4, 7, 0);   // north
    AddTarget(6, 5, 8, 0);   // east
    TargetSelectionProc* proc = Start(HlvPtr<const SelectInfo>(kTestCartSelectInfo));
    Press(DPAD_DOWN);
    gTestCartCallResult = MENU_ACT_END;
    Press(A_BUTTON);
    const u32 expected[] = {kTestCartCallSelectInit << 8,     kTestCartCallSelectSwitchIn << 8 | 7,
                            kTestCartCallSelectSwitchOut << 8 | 7, kTestCartCallSelectSwitchIn << 8 | 8,
                            kTestCartCallSelectSelect << 8 | 8, kTestCartCallSelectEnd << 8};
    ASSERT_EQ(gTestCartCallCount, 6u);
    EXPECT_EQ(memcmp(gTestCartCallLog, expected, sizeof(expected)), 0);
    EXPECT_FALSE(IsRunning(proc));
}

}  // namespace
