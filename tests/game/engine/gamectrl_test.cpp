#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/bmap/bmmain.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/save/savemenu.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"
#include "tools/testcart/testcart.h"

namespace {

// The label of the script block the proc is in.
int LabelOf(const Proc* proc) {
    int label = -1;
    for (const ProcCmd* c = proc->script; c < proc->cursor; c++)
        if (c->opcode == PROC_OP_LABEL) label = c->argument;
    return label;
}

class GameControlTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        memset(&gPlaySt, 0, sizeof(gPlaySt));
        ResetKeyStatus(gKeyStatusPtr);
        gKeyStatusPtr->heldKeys = 0;
    }
    Proc* Ctl() { return GetGameControl(); }
    GameControlProc* Gc() { return reinterpret_cast<GameControlProc*>(Ctl()); }
    // Tree 3, and tree 4 with the screen fades the screens wait for.
    void Walk() {
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
    }
    // The save menu, once started, is left at once: game control reads the code it was given.
    static void LeaveSaveMenu() {
        if (SaveMenuProc* menu = FindSaveMenu()) Proc_End(reinterpret_cast<Proc*>(menu));
    }
    // The block the proc rests in after each walk, each time it enters one (also the same
    // block again through a jump back).
    // With `press`, that key is pressed afresh on every other walk (to answer prompts).
    std::vector<int> Blocks(int walks, int code, u16 press = 0) {
        std::vector<int> seen;
        const ProcCmd* last = nullptr;
        for (int i = 0; i < walks; i++) {
            Gc()->nextAction = (u8)code;
            gKeyStatusPtr->newKeys = i % 2 ? press : 0;
            gKeyStatusPtr->heldKeys = gKeyStatusPtr->newKeys;
            Walk();
            LeaveSaveMenu();
            // Tree 2 is not walked here: a chapter that started ends at once.
            if (Proc_Find(gProc_BMapMain)) EndBMapMain();
            int label = LabelOf(Ctl());
            if (label >= 0 && (seen.empty() || label != seen.back() || Ctl()->cursor < last)) seen.push_back(label);
            last = Ctl()->cursor;
        }
        return seen;
    }
};

TEST_F(GameControlTest, StartsAsTheNamedMarkedRootOfTree3) {
    StartGame();
    ASSERT_NE(Ctl(), nullptr);
    EXPECT_STREQ(Ctl()->name, "GAMECTRL");
    EXPECT_EQ(Ctl()->mark, kGameControlMark);
    EXPECT_EQ(gProcTreeRootArray[3], Ctl());
    EXPECT_EQ(Gc()->fastStartTimer, 20);
    EXPECT_EQ(Gc()->nextAction, 0);
    EXPECT_EQ(HasNextChapter(), 0);
    SetNextChapterId(5);
    EXPECT_EQ(HasNextChapter(), 1);
}

TEST_F(GameControlTest, NewGameRunsBootOpeningSaveMenuChapterThenTitle) {
    StartGame();
    // Boot, opening, save menu (new game), chapter start, after the chapter (title) ... Start
    // now and then ends the notice's wait and cuts the developer logo, the opening and the
    // monologue short.
    std::vector<int> blocks = Blocks(1200, 0, START_BUTTON);
    blocks.resize(8);
    EXPECT_EQ(blocks, (std::vector<int>{0, 1, 5, 7, 9, 26, 5, 7}));
}

TEST_F(GameControlTest, DemoAfterTheOpeningAlternatesClassReelAndOpening) {
    StartGame();
    Proc_Goto(Ctl(), 1);   // from the opening, past the boot screens
    // Each decision after the opening counts the demo; the block it leads to alternates.
    std::vector<int> chosen;
    // The class reel plays its whole set (the test campaign's set 0: two classes) between.
    for (int i = 0; i < 20000 && chosen.size() < 4; i++) {
        u8 counter = Gc()->demoCounter;
        Gc()->nextAction = GAME_ACTION_DEMO;
        Walk();
        if (Gc()->demoCounter != counter) chosen.push_back(LabelOf(Ctl()));
    }
    EXPECT_EQ(chosen, (std::vector<int>{2, 1, 2, 1}));
}

TEST_F(GameControlTest, SelectRightLGoesToSaveErasureOnlyAsTheExactChord) {
    const struct { u16 held; int first; } cases[] = {
        {SELECT_BUTTON | DPAD_RIGHT | L_BUTTON, 18},
        {SELECT_BUTTON | DPAD_RIGHT | L_BUTTON | A_BUTTON, 0},
    };
    for (auto c : cases) {
        Proc_Init();
        gKeyStatusPtr->heldKeys = c.held;
        StartGame();
        gKeyStatusPtr->heldKeys = 0;
        if (c.first == 18) {
            EXPECT_EQ(LabelOf(Ctl()), 18) << "straight away, before the boot screens";
            // The erasure asks first (its box waits for A), then ends at the boot screens once
            // its fades are done.
            std::vector<int> blocks = Blocks(120, 0, A_BUTTON);
            ASSERT_GE(blocks.size(), 2u);
            EXPECT_EQ(blocks[0], 18);
            EXPECT_EQ(blocks[1], 0);
        } else {
            EXPECT_EQ(Blocks(3, 0)[0], 0);
        }
    }
}

TEST_F(GameControlTest, SaveMenuCodesChooseTheNextBlock) {
    const struct { int code; int block; } cases[] = {
        {0, 7}, {1, 7}, {3, 7}, {4, 8}, {5, 26}, {6, 12}, {7, 14}, {12, 7}, {9, 7},
    };
    for (auto c : cases) {
        Proc_Init();
        StartGame();
        Proc_Goto(Ctl(), 5);
        Gc()->nextAction = (u8)c.code;
        Walk();   // the save menu starts
        LeaveSaveMenu();
        Walk();   // its result is read
        EXPECT_EQ(LabelOf(Ctl()), c.block) << "code " << c.code;
    }
}

TEST_F(GameControlTest, ChapterSwitchStoresTheDrawnStateAndTakesTheNextChapter) {
    StartGame();
    InitRN(3);
    RNState before = gRNSeeds;
    Proc_Goto(Ctl(), 9);
    Gc()->nextAction = 5;   // any code but the title and the play-through's end
    Gc()->nextChapter = 12;
    gPlaySt.chapterIndex = 4;
    Walk();
    Walk();
    Walk();
    EXPECT_EQ(gPlaySt.chapterIndex, 12);
    gRNSeeds = before;
    NextRN();
    NextRN();
    NextRN();
    const u16* saved = HlvPtr<const u16>(0x0300534E);
    EXPECT_EQ(saved[0], gRNSeeds.r0);
    EXPECT_EQ(saved[1], gRNSeeds.r1);
    EXPECT_EQ(saved[2], gRNSeeds.r2);
}

void Nothing(Proc*) {}
const ProcCmd kIdle[] = {PROC_REPEAT(Nothing), PROC_END};

TEST_F(GameControlTest, CleanupEndsEveryProcButGameControlAndBlacksThePalette) {
    StartGame();
    Proc_Start(kIdle, PROC_TREE(4));
    Proc_Start(kIdle, Ctl());
    gPaletteBuffer[5] = 0x7FFF;
    CleanupGame();
    EXPECT_EQ(CountProcs(nullptr), 1);
    EXPECT_NE(GetGameControl(), nullptr);
    EXPECT_EQ(gPaletteBuffer[5], 0);
    EXPECT_EQ(sModifiedPalette, 1);
}

TEST_F(GameControlTest, RestartsReplaceTheProcAtTheResumeOrEraseLabel) {
    StartGame();
    const struct { void (*restart)(); int label; } cases[] = {{RestartGameAndGoto8, 8}, {RestartGameAndGoto12, 18}};
    for (auto c : cases) {
        c.restart();
        EXPECT_EQ(CountProcs(gProcScr_GameControl), 1);
        EXPECT_EQ(Ctl()->cursor->opcode, PROC_OP_LABEL);
        EXPECT_EQ(Ctl()->cursor->argument, c.label);
        EXPECT_EQ(Ctl()->repeatRoutine, nullptr);
    }
}

// ---- Chapter data ----

TEST(ChapterData, AssetIndicesSelectFromTheCartridgeTable) {
    ChapterData saved = gChapterDataTable[5];
    gChapterDataTable[5].mapAssetIndex = 1;
    gChapterDataTable[5].mapChangesAssetIndex = 2;
    gChapterDataTable[5].eventDataAssetIndex = 3;
    const u32* table = HlvPtr<const u32>(kTestCartChapterAssetTable);
    EXPECT_EQ(GetChapterMapPointer(5), HlvPtr<const void>(table[1]));
    EXPECT_EQ(GetChapterMapChangesPointer(5), HlvPtr<const void>(table[2]));
    EXPECT_EQ(GetChapterEventDataPointer(5), HlvPtr<const void>(table[3]));
    EXPECT_NE(table[1], table[2]);
    gChapterDataTable[5] = saved;
    static const u32 kChanges = 1, kEvents = 2;
    gExtraMapInfo.mapChanges = &kChanges;
    gExtraMapInfo.eventData = &kEvents;
    EXPECT_EQ(GetChapterMapChangesPointer(127), &kChanges);
    EXPECT_EQ(GetChapterEventDataPointer(127), &kEvents);
    SetSramFastFunc();
    EXPECT_EQ(GetChapterMapPointer(127), gGenericBuffer) << "read from save memory into the work buffer";
}

TEST(ChapterData, StoryProgressOfChapterIndices) {
    const struct { int chapter, progress; } cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {6, 4}, {56, 7}, {62, 10}, {14, 12}, {27, 12}, {35, 19}, {36, 0}, {78, 0},
    };
    for (auto c : cases) EXPECT_EQ(GetRealChaperIndex(c.chapter), c.progress) << c.chapter;
    EXPECT_EQ(GetTitleClassReelSet(), 0) << "no save holds a game";
    const struct { int progress, set; } sets[] = {{0, 0}, {3, 0}, {4, 1}, {12, 5}, {17, 7}, {18, 8}, {19, 8}};
    for (auto c : sets) EXPECT_EQ(ClassReelSetForProgress(c.progress), c.set) << c.progress;
}

// ---- Clock ----

TEST(GameClock, WrapsAtAThousandHoursToNineHundredNinety) {
    SetGameTime(215999998);
    IncrementGameClock();
    EXPECT_EQ(GetGameClock(), 215999999u);
    IncrementGameClock();
    EXPECT_EQ(GetGameClock(), 213840000u);
}

TEST(GameClock, FormatTimeSplitsFramesAndBlinks) {
    u16 h, m, s;
    EXPECT_EQ(FormatTime(216000, &h, &m, &s), 0);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(FormatTime(216000 + 3600 * 5 + 60 * 7 + 30, &h, &m, &s), 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(s, 7);
}

}  // namespace
