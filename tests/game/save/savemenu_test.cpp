// The save menu driven by keys: what it offers, what it writes into save memory (compared
// byte for byte), and the next action it leaves for game control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/util.h"
#include "game/save/gamesave.h"
#include "game/save/difficulty.h"
#include "game/save/savedraw.h"
#include "game/save/savemenu.h"
#include "game/save/saveslot.h"
#include "game/opening/chapter_intro.h"
#include "game/engine/content_asset.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Builds games directly in save memory, starts the menu as a child of game control, plays keys
// into it one frame at a time, and then checks the menu's fields, the save bytes and game
// control's nextAction. Everything runs on the game's own globals, so SetUp has to clear them
// before PutGame and PutSuspend fill in a scene, and the table tests that start the menu call it
// again for each row. Start and StartPostChapter return a pointer that holds only while the menu's
// process lives. The SaveDraw tests near the end use no fixture: they call the drawing helpers
// directly, or run a single process tree by hand.
u8* Sram() { return HlvPtr<u8>(HLV_SRAM_BASE); }
// A copy by value of the used part of save memory, so a later SramCopy can be compared with it to
// show whether a single byte changed.
std::vector<u8> SramCopy() { return std::vector<u8>(Sram(), Sram() + HLV_SRAM_USED); }

void Idle(Proc*) {}
// PROC_REPEAT calls Idle each frame and Idle never breaks out, so PROC_END is not reached. Started
// as a blocking child it holds its parent still; the drawing tests use it as a plain parent.
const ProcCmd kParent[] = {PROC_NAME("parent"), PROC_REPEAT(Idle), PROC_END};

class SaveMenuTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        // The fill has to come before the two inits below, since it would wipe whatever they
        // write. It also removes the games left by the previous test or table row.
        std::memset(Sram(), 0xFF, HLV_SRAM_USED);
        SramInit();
        InitGlobalSaveInfodata();
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        gSuspendSaveIdOffset = kNoSuspendSlot;
        // Frame works out new keys from the keys held before, so a key left held by an earlier
        // test would hide the first press of this one.
        ResetKeyStatus(gKeyStatusPtr);
    }

    // A game in `slot` at `chapter`.
    static void PutGame(int slot, int chapter) {
        // The new game is written first and the chapter changed afterwards in gPlaySt, which the
        // second write stores. The slot written last becomes the last-used one, where the slot
        // list later opens, so the order of PutGame calls matters to the tests.
        WriteNewGameSave(slot, 0, 1, 1);
        gPlaySt.chapterIndex = (u8)chapter;
        WriteGameSave(slot);
    }
    // A suspend save of the game in `slot`; slotByte overrides the slot byte it keeps.
    static void PutSuspend(int slot, int slotByte = -1) {
        // Loads the slot's game into gPlaySt, then changes the slot byte there before the suspend
        // save is written from it. PutSuspend(0, 7) thus keeps game 0 but claims slot 7. This also
        // makes `slot` the last-used slot.
        ReadGameSave(slot);
        SetPlayStSaveSlot(&gPlaySt, slotByte < 0 ? slot : slotByte);
        WriteSuspendSave(kSuspendBlock);
    }

    // One frame of the game: keys first, then each process tree in index order. A key counts as
    // new only if it was not held in the frame before, so Frame(A_BUTTON) twice in a row gives one
    // press; a Frame() between them releases it. Repeated keys equal the new ones, so holding a
    // key does not auto-repeat.
    static void Frame(u16 keys = 0) {
        u16 prev = gKeyStatusPtr->heldKeys;
        gKeyStatusPtr->heldKeys = keys;
        gKeyStatusPtr->newKeys = (u16)(keys & ~prev);
        gKeyStatusPtr->repeatedKeys = gKeyStatusPtr->newKeys;
        // Sprites are collected afresh by the trees that run next; without this, those of earlier
        // frames would pile up.
        ClearSprites();
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    // Frames until the menu settles in a loop that waits for keys (or ends).
    static void Settle(int frames = 120) {
        // A fixed count with no check that the menu is really waiting. Tests that follow the menu
        // until it has ended pass a larger one, such as 200.
        for (int i = 0; i < frames; i++) Frame();
    }
    // One frame down, one frame up, then 120 idle frames. A test that must look right after a key,
    // or press during an animation, calls Frame itself.
    static void Press(u16 key) {
        Frame(key);
        Frame();
        Settle();
    }

    // Game control, kept waiting by a child that never ends, receives the next action.
    static GameControlProc* Gc() { return reinterpret_cast<GameControlProc*>(GetGameControl()); }
    // The blocking child stops game control from going on and acting on nextAction, so the value
    // the menu leaves can still be read. 0xEE is a marker none of the tested exits produces:
    // finding it again means that nothing was written.
    static Proc* Parent() {
        StartGame();
        Proc* gc = GetGameControl();
        Proc_StartBlocking(kParent, gc);
        Gc()->nextAction = 0xEE;
        return gc;
    }
    // Returns null if the menu has already ended. Tests that leave the menu call FindSaveMenu
    // again instead of reading through this pointer.
    SaveMenuProc* Start() {
        StartSaveMenu(Parent());
        Settle();
        return FindSaveMenu();
    }
    SaveMenuProc* StartPostChapter() {
        Make6C_SaveMenuPostChapter(Parent());
        Settle();
        return FindSaveMenu();
    }
    // Keys pressed one after another, each followed by the frames the menu needs.
    static void Keys(std::initializer_list<u16> keys) {
        for (u16 k : keys) Press(k);
    }
};

TEST_F(SaveMenuTest, BitHelpers) {
    // 0x32 has the bits 0x02, 0x10 and 0x20 set. Index 0 is the lowest, index 2 is 0x20, and index
    // 3 is past the last, which gives -1.
    EXPECT_EQ(SaveMenuGetBitfile(0x32, 0), 0x02);
    EXPECT_EQ(SaveMenuGetBitfile(0x32, 2), 0x20);
    EXPECT_EQ(SaveMenuGetBitfile(0x32, 3), -1);
    // The way back: 0x20 is the third set bit, so index 2. 0x04 is not set in the mask and has no
    // index.
    EXPECT_EQ(SaveMenuGetBitfileByMask(0x32, 0x20), 2);
    EXPECT_EQ(SaveMenuGetBitfileByMask(0x32, 0x04), -1);
    // The number of the lowest set bit: 0x30 has bits 4 and 5, so 4.
    EXPECT_EQ(BitfileToIndex(0x30), 4);
    EXPECT_EQ(BitfileToIndex(0), -1);
}

TEST_F(SaveMenuTest, MainChoiceFollowsTheUsedSlotsAndTheSuspendSave) {
    // From bit 0 up: Resume, Continue, Copy, Erase, New Game, Extras. With no game only the last
    // two are left, 0x10 + 0x20 = 0x30. With three games Copy (0x04) and New Game (0x10) drop out
    // for lack of an empty slot: 0x3E becomes 0x2A. A suspend save adds 0x01.
    const struct { int slots; bool suspend; int bits; } cases[] = {
        {0, false, 0x30}, {1, false, 0x3E}, {2, false, 0x3E}, {3, false, 0x2A},
        {1, true, 0x3F}, {3, true, 0x2B},
    };
    for (auto c : cases) {
        // gtest runs SetUp once per test, not per row; without this call the games of the row
        // before would still be saved.
        SetUp();
        for (int s = 0; s < c.slots; s++) PutGame(s, 2);
        if (c.suspend) PutSuspend(0);
        SaveMenuProc* menu = Start();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->mainBits, c.bits) << c.slots << " slots, suspend " << c.suspend;
        EXPECT_TRUE(menu->extraBits & SAVEEXTRA_OPTIONS);
        EXPECT_FALSE(menu->extraBits & (SAVEEXTRA_LINKARENA | SAVEEXTRA_EXTRAMAP));
    }
}

TEST_F(SaveMenuTest, SlotStepsSkipTheWrongKindAndGiveUpAfterThree) {
    PutGame(1, 2);
    // The second argument picks the kind looked for, 1 a saved slot and 0 an empty one; the third
    // is the direction. Only slot 1 is saved here, so both searches for a saved slot end there,
    // and the searches for an empty one from slot 1 reach 2 going up and 0 going down.
    EXPECT_EQ(SaveMenuModifySaveSlot(0, 1, 1), 1);
    EXPECT_EQ(SaveMenuModifySaveSlot(2, 1, -1), 1);
    EXPECT_EQ(SaveMenuModifySaveSlot(1, 0, 1), 2);
    EXPECT_EQ(SaveMenuModifySaveSlot(1, 0, -1), 0);
    PutGame(0, 2);
    PutGame(2, 2);
    // All three slots are saved now, so the search for an empty one has to stop with -1 instead of
    // circling for ever.
    EXPECT_EQ(SaveMenuModifySaveSlot(0, 0, 1), -1);
}

TEST_F(SaveMenuTest, NewGameWritesTheFirstEmptySlotThenLeavesWithActionZero) {
    PutGame(0, 3);
    SaveMenuProc* menu = Start();
    // Continue, Copy, Erase, New Game, Extras: down to New Game.
    for (int i = 0; i < 3; i++) Press(DPAD_DOWN);
    EXPECT_EQ(menu->operation, SAVEMENU_NEWGAME);
    Keys({A_BUTTON, DPAD_DOWN, A_BUTTON});   // the difficulty screen: normal; the slot list on slot 1
    EXPECT_EQ(menu->currentSlot, 1);
    // Taken before the last A, which is the press that writes the game.
    std::vector<u8> before = SramCopy();
    // Two single frames instead of Press: the game must be in save memory at once, while the menu
    // is still on its way out.
    Frame(A_BUTTON);
    Frame();
    EXPECT_TRUE(IsSaveValid(1));
    EXPECT_TRUE(IsSaveValid(0));
    EXPECT_NE(SramCopy(), before);
    PlaySt st;
    ReadGameSavePlaySt(1, &st);
    EXPECT_EQ(GetPlayStSaveSlot(&st), 1);
    // Difficulty is kept in two separate bits. Normal is the not-easy bit set with 0x40 clear, so
    // both have to be checked.
    EXPECT_TRUE(st.config2 & kPlayStNotEasyBit) << "normal is not easy";
    EXPECT_FALSE(st.chapterStateBits & 0x40) << "normal is not hard";
    Settle(200);
    EXPECT_EQ(FindSaveMenu(), nullptr);
    EXPECT_EQ(Proc_Find(ProcScr_savedraw), nullptr) << "the picture ends with the menu";
    EXPECT_EQ(Gc()->nextAction, 0);
}

// Where the menu is left and what game control is told.
TEST_F(SaveMenuTest, NextActions) {
    // The actions seen here are 0 for a new game, 1 plus the slot for Continue, 4 for Resume and 5
    // for the title. Slot s is saved at chapter 2 + s, so the chapter tells which game was read.
    // In the wrap row the list opens on slot 1, and Down passes the empty slot 2 to reach slot 0.
    const struct { const char* what; int games; bool suspend; std::vector<u16> keys; int action; } cases[] = {
        {"resume", 1, true, {A_BUTTON, A_BUTTON}, 4},
        {"continue slot 0", 1, false, {A_BUTTON, A_BUTTON}, 1},
        {"continue the last-used slot 1", 2, false, {A_BUTTON, A_BUTTON}, 2},
        {"continue slot 0 (down wraps)", 2, false, {A_BUTTON, DPAD_DOWN, A_BUTTON}, 1},
        {"new game", 0, false, {A_BUTTON, DPAD_DOWN, A_BUTTON, A_BUTTON}, 0},
        {"B to the title", 1, false, {B_BUTTON}, 5},
    };
    for (const auto& c : cases) {
        SetUp();
        for (int s = 0; s < c.games; s++) PutGame(s, 2 + s);
        if (c.suspend) PutSuspend(0);
        Start();
        for (u16 k : c.keys) Press(k);
        Settle(200);
        EXPECT_EQ(FindSaveMenu(), nullptr) << c.what;
        EXPECT_EQ(Gc()->nextAction, c.action) << c.what;
        if (c.action == 2) EXPECT_EQ(gPlaySt.chapterIndex, 3) << "slot 1 was read";
        // In the wrap row the last PutGame left chapter 3 in gPlaySt, so a 2 here comes from
        // reading slot 0.
        if (c.action == 1) EXPECT_EQ(gPlaySt.chapterIndex, 2) << "slot 0 was read";
    }
}

TEST_F(SaveMenuTest, CopyGoesOnlyOntoAnEmptySlotAndKeepsTheSource) {
    // Slot 2 is saved last on purpose: it is then the last-used slot, on which the list opens.
    PutGame(0, 4);
    PutGame(2, 6);
    SaveMenuProc* menu = Start();
    Keys({DPAD_DOWN, A_BUTTON});   // Copy: the slot list on the last-used slot 2
    EXPECT_EQ(menu->operation, SAVEMENU_COPY);
    EXPECT_EQ(menu->currentSlot, 2);
    Keys({DPAD_UP});   // past the empty slot 1 to slot 0
    EXPECT_EQ(menu->currentSlot, 0);
    // The source block is kept from before the copy, for the byte comparison at the end.
    std::vector<u8> source(Sram() + kSramOffGame0, Sram() + kSramOffGame0 + kGameSaveBlockSize);
    Keys({A_BUTTON});   // the source; the cursor goes to the only empty slot
    EXPECT_EQ(menu->copySource, 0);
    EXPECT_EQ(menu->currentSlot, 1);
    Keys({DPAD_DOWN});   // no other empty slot: the cursor stays
    EXPECT_EQ(menu->currentSlot, 1);
    // The copy is made on the key's own frame or the next one, so no settling is needed before
    // reading slot 1.
    Frame(A_BUTTON);
    Frame();
    EXPECT_TRUE(IsSaveValid(1));
    PlaySt st;
    ReadGameSavePlaySt(1, &st);
    EXPECT_EQ(st.chapterIndex, 4);
    ReadGameSavePlaySt(2, &st);
    EXPECT_EQ(st.chapterIndex, 6) << "the valid slot 2 is left alone";
    // The source is forgotten once the copy is made, so the next A picks a source again.
    EXPECT_EQ(menu->copySource, kSaveMenuNoSlot);
    EXPECT_EQ(std::vector<u8>(Sram() + kSramOffGame0, Sram() + kSramOffGame0 + kGameSaveBlockSize), source)
        << "the source slot stays as it is";
}

TEST_F(SaveMenuTest, CancelledDifficultyWritesNothing) {
    SaveMenuProc* menu = Start();
    std::vector<u8> before = SramCopy();
    // Without saved games the main bits are 0x30 and New Game is the first entry, so a single A
    // opens the difficulty screen.
    Keys({A_BUTTON});   // New Game: the difficulty screen
    ASSERT_NE(Proc_Find(ProcScr_NewGameDifficultySelect), nullptr);
    EXPECT_EQ(Proc_Find(ProcScr_savedraw), nullptr) << "the menu's picture is gone";
    // Down comes first, so B is tried with the hand away from its starting entry.
    Keys({DPAD_DOWN, B_BUTTON});
    EXPECT_EQ(Proc_Find(ProcScr_NewGameDifficultySelect), nullptr);
    Settle(200);
    EXPECT_EQ(SramCopy(), before);
    EXPECT_NE(FindSaveMenu(), nullptr);
    EXPECT_NE(Proc_Find(ProcScr_savedraw), nullptr) << "the picture is back";
    EXPECT_EQ(menu->scrollMain, 0) << "back on the main menu";
}

// The three difficulties as the new game records them; Up from the first wraps to the last.
TEST_F(SaveMenuTest, TheDifficultyChosenIsTheNewGames) {
    // Two bits give the three levels: easy has neither, normal only the not-easy bit, hard both.
    // Three steps down lead from easy through normal and hard back to easy.
    const struct { const char* what; std::vector<u16> keys; bool notEasy, hard; } cases[] = {
        {"easy", {}, false, false},
        {"normal", {DPAD_DOWN}, true, false},
        {"hard", {DPAD_DOWN, DPAD_DOWN}, true, true},
        {"hard (up wraps)", {DPAD_UP}, true, true},
        {"easy (down wraps)", {DPAD_DOWN, DPAD_DOWN, DPAD_DOWN}, false, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Start();
        Keys({A_BUTTON});
        for (u16 k : c.keys) Press(k);
        // Save memory is empty in each row, so the slot list opens on slot 0 and the second A
        // writes there.
        Keys({A_BUTTON, A_BUTTON});   // the difficulty, then slot 0
        ASSERT_TRUE(IsSaveValid(0)) << c.what;
        PlaySt st;
        ReadGameSavePlaySt(0, &st);
        EXPECT_EQ((st.config2 & kPlayStNotEasyBit) != 0, c.notEasy) << c.what;
        EXPECT_EQ((st.chapterStateBits & 0x40) != 0, c.hard) << c.what;
    }
}

// A pressed while the hand glides to the next difficulty is not taken.
TEST_F(SaveMenuTest, TheDifficultyWaitsForTheHandsGlide) {
    Start();
    Keys({A_BUTTON});
    // Single frames are needed: Press would wait 120 frames and the glide would be long over. Down
    // falls on the first frame and A on the third, inside the four.
    Frame(DPAD_DOWN);
    Frame();
    Frame(A_BUTTON);   // the glide lasts four frames
    Frame();
    EXPECT_NE(Proc_Find(ProcScr_NewGameDifficultySelect), nullptr);
    // SAVEMENU_DIFF_CANCEL is also what the field holds while no choice has been made, so it does
    // not by itself mean that B was pressed.
    EXPECT_EQ(FindSaveMenu()->difficulty, SAVEMENU_DIFF_CANCEL) << "nothing reported yet";
    Settle(20);
    Frame(A_BUTTON);
    Frame();
    EXPECT_EQ(FindSaveMenu()->difficulty, SAVEMENU_DIFF_NORMAL);
}

// The difficulty screen's hand: the interface hand's own tiles at priority 3 (the screen once
// asked for tile 96, a part of its option sheet, in place of the priority).
TEST_F(SaveMenuTest, TheDifficultyHandUsesTheHandsTilesAtPriorityThree) {
    Start();
    Keys({A_BUTTON});
    Settle(20);
    // The test cartridge has no option sheet for this screen: its sprites are drawn as if it had.
    Proc* sprites = Proc_Find(gProcScr_DrawDifficultyMenuSprites);
    ASSERT_NE(sprites, nullptr);
    // A nonzero sheet lets the process draw. The next Frame then collects its sprites, which must
    // happen before they are pushed below.
    reinterpret_cast<DifficultySpritesProc*>(sprites)->sheet = 1;
    Frame();
    // Sets the object write pointer back to its start. Pushing layer 3 moves it forward, so the
    // entries between `first` and `end` are that layer's sprites.
    InitOam(0);
    const u16* first = static_cast<const u16*>(gOamHiPutIt);
    PushSpriteLayerObjects(3);
    const u16* end = static_cast<const u16*>(gOamHiPutIt);
    // The hand stands 12 pixels left of the cursor's x (0), 16 below its y (32) and the bob.
    const u16* hand = nullptr;
    // An object entry is four halfwords. The x position has nine bits, so -12 is stored as 500.
    // The y position is 32 + 16 = 48 plus a bob of 0 to 3, which gives the range 48 to 51.
    for (const u16* e = first; e < end; e += 4)
        if ((e[1] & 0x1FF) == ((0 - 12) & 0x1FF) && (e[0] & 0xFF) >= 48 && (e[0] & 0xFF) <= 51) hand = e;
    ASSERT_NE(hand, nullptr) << "no hand among " << (end - first) / 4 << " sprites";
    // The third halfword holds the tile number in its low ten bits and the priority in the two
    // bits above them.
    EXPECT_EQ(hand[2] & 0x3FF, 6) << "the hand's tile";
    EXPECT_EQ(hand[2] >> 10 & 3, 3) << "priority 3";
}

TEST_F(SaveMenuTest, ContinueWithASuspendSaveAsksFirstAndNoKeepsBoth) {
    PutGame(0, 2);
    PutSuspend(0);
    SaveMenuProc* menu = Start();
    std::vector<u8> before = SramCopy();
    // Resume is the first entry because of the suspend save, so Continue is one step down. The
    // first A opens the slot list and the second picks slot 0.
    Keys({DPAD_DOWN, A_BUTTON, A_BUTTON});   // Continue, slot 0: the box asks
    EXPECT_EQ(menu->yesNo, 2) << "No first";
    // A on No closes the box, and yesNo goes back to 0. The menu stays in the slot list, so a
    // single A further down asks again.
    Keys({A_BUTTON});
    EXPECT_EQ(menu->yesNo, 0);
    EXPECT_NE(FindSaveMenu(), nullptr);
    EXPECT_EQ(SramCopy(), before);
    EXPECT_TRUE(IsValidSuspendSave(kSuspendBlock));
    Keys({A_BUTTON, DPAD_LEFT, A_BUTTON});   // Yes: the game is read
    Settle(200);
    EXPECT_EQ(Gc()->nextAction, 1);
}

TEST_F(SaveMenuTest, ErasingTheSuspendSavesSlotRemovesResume) {
    PutGame(0, 2);
    PutGame(1, 3);
    PutSuspend(0);
    SaveMenuProc* menu = Start();
    EXPECT_TRUE(menu->mainBits & SAVEMENU_RESUME);
    // Resume, Continue, Copy, Erase: down three; the slot list starts on the last-used slot
    // (0, the one the suspend save was made from).
    Keys({DPAD_DOWN, DPAD_DOWN, DPAD_DOWN, A_BUTTON});
    EXPECT_EQ(menu->operation, SAVEMENU_ERASE);
    EXPECT_EQ(menu->currentSlot, 0);
    // A raises the question, which starts on No; Left moves to Yes and A erases.
    Keys({A_BUTTON, DPAD_LEFT, A_BUTTON});
    Settle(60);
    EXPECT_FALSE(IsSaveValid(0));
    EXPECT_TRUE(IsSaveValid(1));
    // The suspend save came from slot 0 and goes with it. The running menu also drops Resume from
    // its bits without being started anew.
    EXPECT_FALSE(IsValidSuspendSave(kSuspendBlock));
    EXPECT_FALSE(menu->mainBits & SAVEMENU_RESUME);
}

TEST_F(SaveMenuTest, ResumeWithAnUnknownSlotByteRaisesNoBox) {
    // Only 0 to 2 name a slot. With 7 or 255 the menu must not take the byte as currentSlot, and
    // resumeNoSlotBox is set; with 1 it is taken as it is.
    const struct { int byte; bool box; } cases[] = {{7, false}, {255, false}, {1, true}};
    for (auto c : cases) {
        SetUp();
        PutGame(0, 2);
        PutGame(1, 2);
        PutSuspend(0, c.byte);
        SaveMenuProc* menu = Start();
        Keys({A_BUTTON});
        EXPECT_EQ(menu->operation, SAVEMENU_RESUME);
        EXPECT_LT(menu->currentSlot, 3) << c.byte;
        EXPECT_EQ(menu->resumeNoSlotBox, c.box ? 0 : 1) << c.byte;
        if (c.box) EXPECT_EQ(menu->currentSlot, c.byte);
    }
}

TEST_F(SaveMenuTest, PostChapterSaveYesWritesAndNoOrBWriteNothing) {
    // "yes" picks slot 0, moves from No to Yes and confirms. "no" confirms No, which only closes
    // the box, so B is still needed to leave.
    const struct { const char* what; std::vector<u16> keys; bool writes; } cases[] = {
        {"yes", {A_BUTTON, DPAD_LEFT, A_BUTTON}, true},
        {"no", {A_BUTTON, A_BUTTON, B_BUTTON}, false},
        {"B", {B_BUTTON}, false},
    };
    for (const auto& c : cases) {
        SetUp();
        PutGame(0, 2);
        // The running game is at chapter 5 and the slot holds chapter 2, so reading 5 from the
        // slot shows that it was written.
        gPlaySt.chapterIndex = 5;
        std::vector<u8> before = SramCopy();
        StartPostChapter();
        for (u16 k : c.keys) Press(k);
        Settle(200);
        EXPECT_EQ(FindSaveMenu(), nullptr) << c.what;
        EXPECT_EQ(Gc()->nextAction, 0xEE) << "the caller goes on: " << c.what;
        if (c.writes) {
            PlaySt st;
            ReadGameSavePlaySt(0, &st);
            EXPECT_EQ(st.chapterIndex, 5) << c.what;
        } else {
            EXPECT_EQ(SramCopy(), before) << c.what;
        }
    }
}

TEST_F(SaveMenuTest, ThePostChapterEntryIsItsNamedBlockInTheMenusScript) {
    EXPECT_EQ(gProcScr_SaveMenuPostChapter[0].opcode, PROC_OP_SET_NAME);
    // The entry points into the middle of the menu's script, which is why index -1 may be read.
    // The GOTO there keeps the commands before it from running on into this block.
    EXPECT_EQ(gProcScr_SaveMenuPostChapter[-1].opcode, PROC_OP_GOTO);
}

TEST_F(SaveMenuTest, StartSetsTheScreenModeBits) {
    // 0x9F has 0x40 and 0x20 clear. The result 0xDF adds 0x40, while 0x20 stays clear and the
    // other bits are kept.
    gPlaySt.chapterStateBits2 = 0x9F;
    StartSaveMenu(Parent());
    EXPECT_EQ(gPlaySt.chapterStateBits2, 0xDF);
}

TEST_F(SaveMenuTest, BonusSongsAreClaimedOnceAndTheRecordWrittenOnlyThen) {
    static BonusContentData data;
    std::memset(&data, 0, sizeof data);
    // The first number is the state, 1 for new and 2 for seen. Entries 0 and 2 are the new songs,
    // so two boxes are due.
    data.entries[0] = {1, 3, {}};
    data.entries[1] = {2, 4, {}};   // already seen
    data.entries[2] = {1, 4, {}};
    data.entries[3] = {1, 0, {}};   // another kind
    SaveBonusContentData(&data);
    Proc* parent = Parent();
    StartBonusClaimMenu(parent);
    for (int i = 0; i < 29; i++) Frame(A_BUTTON), Frame();
    EXPECT_NE(Proc_Find(ProcScr_BonusClaimMenu), nullptr) << "the first box waits at least 30 frames";
    for (int box = 0; box < 2; box++) {
        // 40 frames are more than the box's minimum wait of 30, so the A that follows is accepted.
        Settle(40);
        Frame(A_BUTTON);
    }
    Settle(40);
    EXPECT_EQ(Proc_Find(ProcScr_BonusClaimMenu), nullptr);
    // Read back from save memory, so the check covers what was written and not the copy in `data`.
    ASSERT_TRUE(LoadBonusContentData(&data));
    EXPECT_EQ(data.entries[0].state & 3, 2);
    EXPECT_EQ(data.entries[2].state & 3, 2);
    EXPECT_EQ(data.entries[3].state & 3, 1) << "another kind stays new";

    std::vector<u8> before = SramCopy();
    // Both songs are seen by now, so the claim menu has to end by itself within five frames,
    // without a key.
    StartBonusClaimMenu(parent);
    Settle(5);
    EXPECT_EQ(Proc_Find(ProcScr_BonusClaimMenu), nullptr) << "nothing new: no box";
    EXPECT_EQ(SramCopy(), before) << "and nothing written";
}

TEST_F(SaveMenuTest, TheExtraMapLeavesWithActionSevenOnChapter127) {
    SaveMenuProc* menu = Start();
    // Started straight as a blocking child of the menu, without going through the Extras column.
    Proc_StartBlocking(ProcScr_CallExtraMap, reinterpret_cast<Proc*>(menu));
    Settle(120);
    EXPECT_EQ(FindSaveMenu(), nullptr);
    EXPECT_EQ(Gc()->nextAction, 7);
    EXPECT_EQ(gPlaySt.chapterIndex, 127);
    EXPECT_TRUE(gPlaySt.chapterStateBits & 0x80);
}

// ---- Drawing ----

TEST_F(SaveMenuTest, SlotListDrawsEachSavedSlotsTitleAndCyclesTheCurrentHighlight) {
    PutGame(0, 2);
    PutGame(2, 4);
    SaveMenuProc* menu = Start();
    // A reference, so it follows the palette buffer as the menu changes it; `own` keeps the colour
    // from before the slot list is opened.
    u16& highlight = gPaletteBuffer[16 * 17 + kSaveDrawHighlightColour];
    const u16 own = highlight;
    Keys({A_BUTTON});   // Continue: the slot list
    ASSERT_EQ(menu->operation, SAVEMENU_CONTINUE);
    SaveDrawProc* d = FindSaveDraw();
    ASSERT_NE(d, nullptr);
    for (int slot : {0, 2}) {
        std::vector<u8> want(64 * 32, 0);
        const void* image = GetChapterTitleImage(menu->chapterId[slot]);
        ASSERT_NE(image, nullptr);
        DecompressBounded(image, want.data(), (u32)want.size());
        // Each slot's title takes 64 tiles of 32 bytes, 2048 bytes in all, so the image of slot 2
        // starts 4096 bytes after that of slot 0.
        EXPECT_EQ(std::memcmp(HlvPtr<u8>(0x06010000 + 32 * (kSaveDrawTitleTile + 64 * slot)), want.data(), want.size()), 0)
            << "slot " << slot << "'s name image in its sprite rows";
    }
    EXPECT_EQ(d->titleShown[1], kSaveMenuNoSlot) << "the empty slot shows no title";
    // The banner palettes follow the current slot: its banks undimmed, the others dimmed.
    auto bankMatches = [](int bank, int style) {
        std::vector<u16> keep(gPaletteBuffer, gPaletteBuffer + 16);
        PutChapterTitlePalette(style, 0);
        bool same = std::memcmp(gPaletteBuffer, gPaletteBuffer + 16 * bank, 32) == 0;
        std::copy(keep.begin(), keep.end(), gPaletteBuffer);
        return same;
    };
    // The list opens on slot 2, saved last; Down passes over the empty slot and wraps to 0. The
    // two rounds thus check the banners with each saved slot as the current one.
    for (int moves = 0; moves < 2; moves++) {
        const int cur = menu->currentSlot;
        for (int s = 0; s < 3; s++) {
            EXPECT_TRUE(bankMatches(kSaveSlotBannerBank + 2 * s + 1, SaveSlotBannerStyle(s, cur))) << s << " of " << cur;
            EXPECT_TRUE(bankMatches(kSaveSlotBannerBank + 2 * s, SaveSlotBannerStyle(s, cur) | 1)) << s << " of " << cur;
        }
        Keys({DPAD_DOWN});
        EXPECT_NE(menu->currentSlot, cur);
    }
    const u16* cycle = static_cast<const u16*>(FindContentAsset("Pal_SaveMenuHighlightCycle"));
    ASSERT_NE(cycle, nullptr);
    // The colour index moves on every four frames, so eight frames take in at least one change.
    // The counter has already gone up when Frame returns, hence frame - 1.
    for (int f = 0; f < 8; f++) {
        Frame();
        EXPECT_EQ(highlight, cycle[SaveDrawHighlightIndex(d->frame - 1)]) << f;
    }
    Keys({B_BUTTON});   // back to the main column: the box's own colour
    EXPECT_EQ(menu->scrollSlots, kSaveDrawScrollWidth);
    EXPECT_EQ(highlight, own);
}

TEST(SaveDraw, WindowMaskOpensAndClosesAroundTheCentre) {
    // The window reaches 3k pixels to each side of 120 and 2k above and below 80: k = 10 gives 90
    // to 150 and 60 to 100. Past 40 it stays at the full screen. Closing uses 40 - k, so k = 30
    // gives the same window as opening at 10.
    const struct { int direction, k, left, right, top, bottom; } cases[] = {
        {SQMASK_OPEN, 0, 120, 120, 80, 80},   {SQMASK_OPEN, 10, 90, 150, 60, 100},
        {SQMASK_OPEN, 40, 0, 240, 0, 160},    {SQMASK_OPEN, 45, 0, 240, 0, 160},
        {SQMASK_CLOSE, 0, 0, 240, 0, 160},    {SQMASK_CLOSE, 30, 90, 150, 60, 100},
        {SQMASK_CLOSE, 40, 120, 120, 80, 80},
    };
    for (auto c : cases) {
        int l, r, t, b;
        SqMaskBounds(c.direction, c.k, &l, &r, &t, &b);
        EXPECT_EQ(l, c.left) << c.direction << " " << c.k;
        EXPECT_EQ(r, c.right) << c.direction << " " << c.k;
        EXPECT_EQ(t, c.top) << c.direction << " " << c.k;
        EXPECT_EQ(b, c.bottom) << c.direction << " " << c.k;
    }
    // The task: step 5 reaches 40 on its 8th frame and ends there, the window fully open.
    const struct { int direction, step, frames; u8 right, bottom; } runs[] = {
        {SQMASK_OPEN, 5, 8, 240, 160}, {SQMASK_CLOSE, 5, 8, 120, 80}, {SQMASK_OPEN, 0, 40, 240, 160},
    };
    for (auto run : runs) {
        Proc_Init();
        gLCDControlBuffer.dispcnt = 0;
        Proc* parent = Proc_Start(kParent, PROC_TREE(3));
        StartSqMask(parent, run.direction, run.step);
        EXPECT_NE(gLCDControlBuffer.dispcnt & 0x2000, 0) << "window 0 on";
        int frames = 0;
        // The limit of 100 lets a mask that never ends fail the frame count instead of hanging the
        // test.
        while (Proc_Find(gProcScr_SqMask) && frames < 100) {
            Proc_Run(gProcTreeRootArray[3]);
            frames++;
        }
        EXPECT_EQ(frames, run.frames) << run.direction << " step " << run.step << " (0 steps by 1)";
        EXPECT_EQ(gLCDControlBuffer.winH[0], run.right);
        EXPECT_EQ(gLCDControlBuffer.winV[0], run.bottom);
    }
}

TEST(SaveDraw, TileMapUploadQueuesOneMapEachFrame) {
    Proc_Init();
    ClearTileRigistry();
    u16* src = HlvPtr<u16>(0x02030000);
    for (int i = 0; i < kSaveBgUpBytes / 2; i++) src[i] = (u16)(i * 7);
    u16* vram = HlvPtr<u16>(HLV_VRAM_BASE + 0xE800);
    std::memset(vram, 0, kSaveBgUpBytes);
    // Started once, before the loop: the process must queue the map again each frame.
    StartSaveBgUp(Proc_Start(kParent, PROC_TREE(3)), src, vram);
    for (int frame = 0; frame < 2; frame++) {
        // The source changes before each run, so an upload that kept its first copy would show the
        // old value.
        src[5] = (u16)(0x1000 + frame);
        Proc_Run(gProcTreeRootArray[3]);
        // Still one map's size on the second frame, so the flush has emptied the queue in between.
        EXPECT_EQ(gFrameTmRegisterConfig.totalBytes, (u32)kSaveBgUpBytes) << frame;
        FlushTiles();
        EXPECT_EQ(vram[5], 0x1000 + frame) << "the map as it is this frame";
        EXPECT_EQ(vram[kSaveBgUpBytes / 2 - 1], (u16)((kSaveBgUpBytes / 2 - 1) * 7));
    }
}

TEST(SaveDraw, HighlightStepsEveryFourFramesThroughSixteen) {
    // The index is the frame divided by 4, modulo 16: 63 gives 15 and 64 starts over at 0. Frame
    // -1 must give 0 and not wrap round to 15.
    const struct { int frame, index; } cases[] = {{0, 0}, {3, 0}, {4, 1}, {63, 15}, {64, 0}, {-1, 0}};
    for (auto c : cases) EXPECT_EQ(SaveDrawHighlightIndex(c.frame), c.index) << c.frame;
}

TEST(SaveDraw, OptionRowsAndEase) {
    EXPECT_EQ(SaveDrawMainOptionY(1, 0), 56);
    // Six options run from 2 to 127, which is 25 pixels from one row to the next.
    EXPECT_EQ(SaveDrawMainOptionY(6, 0), 2);
    EXPECT_EQ(SaveDrawMainOptionY(6, 5), 127);
    EXPECT_EQ(SaveDrawExtraOptionY(7, 1), 23);
    // The values equal 220 * (14 - k)^2 / 196 rounded down: k = 3 gives 220 * 121 / 196 = 135. The
    // scroll starts fast and slows down until it reaches 0 at k = 14.
    const int ease[15] = {220, 189, 161, 135, 112, 90, 71, 55, 40, 28, 17, 10, 4, 1, 0};
    for (int k = 0; k <= 14; k++) EXPECT_EQ(SaveDrawScrollEase(k), ease[k]) << k;
}

TEST(SaveDraw, ParticlesNeverPassTwenty) {
    SaveDraw_ClearParticles();
    // A fixed seed makes the 2000 frames the same on each run.
    SetLCGRNValue(kLCGRNBootSeed);
    int most = 0;
    for (int f = 0; f < 2000; f++) {
        SaveDraw_UpdateParticles(f);
        int after = SaveDraw_CountParticles();
        EXPECT_LE(after, kSaveDrawParticleCount) << f;
        most = std::max(most, after);
    }
    EXPECT_LE(most, kSaveDrawParticleCount);
    // The upper limit alone would also hold if no particle ever appeared.
    EXPECT_GT(most, 10);
}

TEST(SaveDraw, FogLinesStayInTheLayersHeight) {
    EXPECT_EQ(SaveDrawFogLineOffset(64, 0, 0), 8 + (int)(s16)SinLookup(0) / 768);
    u16 lines[160];
    // Large times are included because the offsets grow with time and still have to stay below
    // 512.
    for (int t : {0, 1000, 100000}) {
        SaveDraw_FogLines(t, 2 * t, lines);
        for (u16 v : lines) EXPECT_LT(v, 512) << t;
    }
}

TEST(SaveDraw, PlayTimeAndSuspendIcon) {
    // 60 frames make a second, 3600 a minute and 216000 an hour. At 1000 hours the display stays
    // at 999:59:59.
    const struct { u32 frames; int h, m, s; } times[] = {
        {216000u * 100 + 3600 * 2 + 60 * 3, 100, 2, 3},
        {216000u * 1000, 999, 59, 59},
        {216000u * 5, 5, 0, 0},
    };
    for (auto t : times) {
        int h, m, s;
        SaveDrawPlayTime(t.frames, &h, &m, &s);
        EXPECT_EQ(h, t.h);
        EXPECT_EQ(m, t.m);
        EXPECT_EQ(s, t.s);
    }
    // The result is 65536 divided by the argument: 128 gives 512. Values too small, 15 and 0 here,
    // give -1.
    EXPECT_EQ(SaveDrawSuspendIconScale(256), 256);
    EXPECT_EQ(SaveDrawSuspendIconScale(128), 512);
    EXPECT_EQ(SaveDrawSuspendIconScale(15), -1);
    EXPECT_EQ(SaveDrawSuspendIconScale(0), -1) << "no division by zero";
    // i * 8 + 7 is the last frame of each eight-frame step. The hand goes up to 3, rests there for
    // two steps and comes back, and the ninth sample starts the next round.
    const int bob[] = {0, 1, 2, 3, 3, 2, 1, 0, 0};
    for (int i = 0; i < 9; i++) EXPECT_EQ(SaveDrawCursorBob(i * 8 + 7), bob[i]) << i;
}

}  // namespace
