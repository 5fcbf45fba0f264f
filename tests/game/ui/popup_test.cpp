/*
 * Checks popup windows at two levels: first the pure layout sums made from an instruction list,
 * then popups running as procs over a loaded chapter. The running tests start a parent proc that a
 * popup locks, step frames by hand, and read how long the lock lasts. What is left behind is then
 * compared: the party's gold, inventories, the convoy, the sound players and the tilemap. Keys,
 * sound players and convoy are shared global state, so the fixture resets them before each test,
 * and a test that presses a key has to release it itself.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/ui/popup.h"
#include "game/ui/convoymenu.h"
#include "game/bmap/action.h"
#include "port/hlv_globals.h"
#include "port/sound_driver.h"
#include "tests/game/bmap/bmmap_fixture.h"
#include "tests/port/sound_fixture.h"
#include "tools/testcart/testcart.h"

namespace {

using namespace bmmaptest;

constexpr int kVulnerary = 0x6C, kGold300 = 0x9A;

constexpr PopupInstruction I(u8 op, s32 arg = 0) { return PopupInstruction{op, {0, 0, 0}, arg}; }

TEST(PopupLayout, WidthAndCentringFollowTheList) {
    SetLang(1);
    ResetText();
    gPopupNumber = 300;
    // The number 300 has three digits of 8 pixels each, so it takes 24 pixels.
    const int number = 3 * 8;
    const int msg34 = GetStringTextLen(GetStringFromIndex(34));
    struct Case {
        const char* what;
        PopupInstruction list[4];
        int width;
    };
    // The sound and colour instructions add no width: the icon's list still measures 16.
    const Case cases[] = {
        {"space", {I(POPUP_OP_SPACE, 20), I(POPUP_OP_END)}, 20},
        {"number and space", {I(POPUP_OP_NUM), I(POPUP_OP_SPACE, 3), I(POPUP_OP_END)}, number + 3},
        {"an icon", {I(POPUP_OP_ITEM_ICON), I(POPUP_OP_SOUND, 90), I(POPUP_OP_COLOR, 2), I(POPUP_OP_END)}, 16},
        {"a message", {I(POPUP_OP_MSG, 34), I(POPUP_OP_END)}, msg34},
        {"empty", {I(POPUP_OP_END)}, 0},
    };
    // The width is rounded up to whole tiles, the spare pixels are split on both sides, and the
    // frame adds a tile at each edge. For 20 pixels: 3 tiles, text starting at (24 - 20) / 2 = 2,
    // x = 27 / 2 - 1 = 12 and a frame 5 wide.
    for (const Case& c : cases) {
        const PopupLayout l = GetPopupLayout(c.list, 255, 255);
        EXPECT_EQ(l.textWidth, c.width) << c.what;
        const int a = (c.width + 7) / 8;
        EXPECT_EQ(l.tiles, a) << c.what;
        EXPECT_EQ(l.textStart, (a * 8 - c.width) / 2) << c.what;
        EXPECT_EQ(l.x, (30 - a) / 2 - 1) << c.what;
        EXPECT_EQ(l.y, 8) << c.what;
        EXPECT_EQ(l.w, a + 2) << c.what;
        EXPECT_EQ(l.h, 4) << c.what;
    }
    // A line of 29 tiles or more would put the frame at x < 0: it is clipped to 28 tiles.
    const PopupInstruction wide[] = {I(POPUP_OP_SPACE, 240), I(POPUP_OP_END)};
    // 240 pixels are 30 tiles, which would give x = 0 - 1 = -1; with 28 tiles x is 1 - 1 = 0.
    const PopupLayout l = GetPopupLayout(wide, 255, 255);
    EXPECT_EQ(l.tiles, 28);
    EXPECT_GE(l.x, 0);
    EXPECT_EQ(GetPopupLayout(wide, 3, 2).x, 3) << "a given place is kept";
    EXPECT_EQ(GetPopupLayout(wide, 3, 2).y, 2);
}

TEST(PopupLayout, BrownBoxWidth) {
    // The expected widths are the text in whole tiles plus five: 40 pixels give 5 + 5 = 10, and 96
    // give 12 + 5 = 17.
    EXPECT_EQ(GetBrownTextBoxWidth(0), 5) << "an empty message";
    EXPECT_EQ(GetBrownTextBoxWidth(40), 10);
    EXPECT_EQ(GetBrownTextBoxWidth(96), 17);
    EXPECT_EQ(GetBrownTextBoxWidth(300), 17) << "clipped to the 96-pixel text field";
    EXPECT_TRUE(IsGoldPseudoItem(154) && IsGoldPseudoItem(160) && IsGoldPseudoItem(184) && IsGoldPseudoItem(185));
    EXPECT_FALSE(IsGoldPseudoItem(153) || IsGoldPseudoItem(161) || IsGoldPseudoItem(186));
}

// Compares the song header held by the player of the song's row, so it tells a start only because
// SetUp nulls those players. A song that is not in the test cart's list gives false.
bool SoundStarted(int song) {
    for (int i = 0; i < kTestCartUiSongCount; i++)
        if (kTestCartUiSongs[i] == song)
            return MPlayTable()[TestCartUiSongRow(i)].player->song == SongTable()[song].header;
    return false;
}

// The block keeps the parent alive after its popup closes, so one parent can serve several popups
// in a test.
const ProcCmd kParent[] = {PROC_NAME("PopupTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};

class PopupTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        SetLang(1);
        ResetText();
        ResetSoundMachine();
        sx4SoundInit();
        for (int i = 0; i < kTestCartUiSongCount; i++) MPlayTable()[TestCartUiSongRow(i)].player->song = nullptr;
        gKeyStatusPtr->newKeys = gKeyStatusPtr->repeatedKeys = 0;
        ClearSupplyItems();
    }
    void TearDown() override {
        ResetSoundMachine();
        gKeyStatusPtr->newKeys = 0;
        BmMapTest::TearDown();
    }
    // Runs the eight proc trees in order and leaves the keys alone: a key set by a test counts as
    // newly pressed in each frame until the test clears it.
    static void Frame() {
        ClearSprites();
        ClearTileRigistry();
        for (int tree = 0; tree < 8; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    // Frames until the parent runs again (at most `limit`).
    static int FramesUntilFree(Proc* parent, int limit) {
        int n = 0;
        while (parent->lockCount && n < limit) Frame(), n++;
        // A result equal to the limit normally means the parent is still locked, which is how a
        // popup that stays open is recognised.
        return n;
    }
    static Proc* Parent() {
        Proc* p = Proc_Start(kParent, PROC_TREE(3));
        Frame();
        return p;
    }
};

TEST_F(PopupTest, DurationsClosingByTimeByKeyOrNever) {
    const PopupInstruction list[] = {I(POPUP_OP_MSG, 34), I(POPUP_OP_END)};
    // 96 frames (with no sound the music is left alone): shown after the 10-frame delay.
    Proc* parent = Parent();
    NewPopupCore(list, 96, 0, 0x240, 4, parent);
    const int frames = FramesUntilFree(parent, 400);
    EXPECT_GE(frames, 96 + 10);
    EXPECT_LE(frames, 96 + 16);
    EXPECT_EQ(Proc_Find(ProcScr_Popup), nullptr);
    // Negative: waits for any key.
    NewPopupCore(list, -1, 0, 0x240, 4, parent);
    // All 300 frames used up: no key, so the popup is still waiting.
    EXPECT_EQ(FramesUntilFree(parent, 300), 300);
    gKeyStatusPtr->newKeys = A_BUTTON;
    Frame();
    gKeyStatusPtr->newKeys = 0;
    EXPECT_LE(FramesUntilFree(parent, 10), 3);
    // 0: stays until ended.
    Proc* popup = NewPopupCore(list, 0, 0, 0x240, 4, nullptr);
    for (int i = 0; i < 400; i++) Frame();
    EXPECT_NE(Proc_Find(ProcScr_Popup), nullptr);
    // This popup has no parent to unlock and no end of its own, so the test ends it before looking
    // at the tilemap.
    Proc_End(popup);
    EXPECT_EQ(gBG1TilemapBuffer[9 * 32 + 15], 0) << "the window is cleared when it ends";
}

TEST_F(PopupTest, ASoundHalvesTheMusicAndTakesLonger) {
    Proc* parent = Parent();
    gPlaySt.config = 0;
    NewPopup_VerySimple(34, 90, parent);
    EXPECT_EQ(gPopupInst[0].op, POPUP_OP_SOUND);
    EXPECT_EQ(gPopupInst[2].arg, 34);
    EXPECT_EQ(gPopupInst[3].op, POPUP_OP_END) << "the four instructions the buffer holds";
    const int frames = FramesUntilFree(parent, 400);
    // At least 138 frames: the 96 shown, the 10 of delay and 16 for each music change.
    EXPECT_GE(frames, 96 + 10 + 16 + 16) << "the music lowered and raised around it";
    EXPECT_TRUE(SoundStarted(90));
}

TEST_F(PopupTest, SoundEffectsOffSilencesThePopup) {
    Proc* parent = Parent();
    gPlaySt.config = 0x02;
    NewPopup_VerySimple(34, 90, parent);
    FramesUntilFree(parent, 400);
    EXPECT_FALSE(SoundStarted(90));
}

TEST_F(PopupTest, GoldGoesToAPlayerUnitAndIsStolenFromNoOne) {
    Unit* lord = PutUnit(1, kLordChar, 2, 2);
    Unit* enemy = PutUnit(0x81, kSoldierChar, 5, 5);
    gPlaySt.partyGold = 1000;
    Proc* parent = Parent();
    NewPopup_GeneralItemGot(lord, MakeNewItem(kGold300), parent);
    // The gold is checked before any frame runs: it is added when the popup is created, not when
    // it closes.
    EXPECT_EQ(gPlaySt.partyGold, 1300);
    // The script has to be compared while the popup still runs, since the proc is gone once the
    // parent is free.
    EXPECT_EQ(reinterpret_cast<PopupProc*>(Proc_Find(ProcScr_Popup))->inst, PopupScr_GotGold);
    FramesUntilFree(parent, 400);
    EXPECT_EQ(lord->items[0], 0) << "gold is no item";
    // An enemy's pickup: the gold-stolen popup (message 7), the party's gold kept.
    NewPopup_GeneralItemGot(enemy, MakeNewItem(kGold300), parent);
    EXPECT_EQ(gPlaySt.partyGold, 1300);
    EXPECT_EQ(reinterpret_cast<PopupProc*>(Proc_Find(ProcScr_Popup))->inst, PopupScr_GoldWasStole);
    EXPECT_EQ(PopupScr_GoldWasStole[5].arg, 7);
    FramesUntilFree(parent, 400);
}

TEST_F(PopupTest, AnItemGoesIntoTheInventoryOrTheSendToConvoyMenuOpens) {
    Unit* lord = PutUnit(1, kLordChar, 2, 2);
    Proc* parent = Parent();
    NewPopup_GeneralItemGot(lord, kVulnerary, parent);
    FramesUntilFree(parent, 400);
    // The low byte of an item word is its id; the mask drops the rest, so the comparison holds
    // whatever the upper byte has.
    EXPECT_EQ(lord->items[0] & 0xFF, kVulnerary);
    // All five slots are filled, so the next item finds no room.
    for (int slot = 0; slot < 5; slot++) lord->items[slot] = (u16)MakeNewItem(kVulnerary);
    gPlaySt.chapterIndex = 2;
    gActionData.subjectIndex = lord->index;
    NewPopup_GeneralItemGot(lord, 0x01, parent);
    for (int i = 0; i < 200 && !Proc_Find(gProcCmd_ConvoyMenu); i++) Frame();
    ASSERT_NE(Proc_Find(gProcCmd_ConvoyMenu), nullptr) << "a full inventory opens the send-to-convoy menu";
    // Up wraps to the received item; A sends it on, nothing is lost.
    gKeyStatusPtr->newKeys = gKeyStatusPtr->repeatedKeys = DPAD_UP;
    Frame();
    gKeyStatusPtr->newKeys = gKeyStatusPtr->repeatedKeys = A_BUTTON;
    Frame();
    // The keys are released before the next frame so that the same A is not taken again there.
    gKeyStatusPtr->newKeys = gKeyStatusPtr->repeatedKeys = 0;
    Frame();
    EXPECT_EQ(GetConvoyItemArray()[0] & 0xFF, 0x01);
    // A stays pressed here over many frames, to get through whatever still waits for a key before
    // the parent is free.
    gKeyStatusPtr->newKeys = A_BUTTON;
    FramesUntilFree(parent, 400);
    gKeyStatusPtr->newKeys = 0;
    gPlaySt.chapterIndex = 0;
    // An enemy that picks up an item will drop it.
    Unit* enemy = PutUnit(0x81, kSoldierChar, 5, 5);
    NewPopup_GeneralItemGot(enemy, kVulnerary, parent);
    EXPECT_TRUE(enemy->state & US_DROP_ITEM);
    FramesUntilFree(parent, 400);
}

TEST_F(PopupTest, TheBrownBoxFadesInHoldsAndFadesOut) {
    Proc* parent = Parent();
    StartBrownTextBox(0, 40, 40, parent);
    Proc* box = Proc_Find(ProcScr_BrownTextBox);
    ASSERT_NE(box, nullptr);
    // The width and the sprite attributes are read at raw offsets in the proc, 0x33 and 0x36. If
    // the proc's fields move, these casts still compile but read something else.
    const u8 width = reinterpret_cast<u8*>(box)[0x33];
    EXPECT_EQ(width, 5) << "an empty message";
    int semiFrames = 0, frames = 0;
    while (parent->lockCount && frames < 300) {
        Frame();
        frames++;
        // The box is looked up again after each frame because it can end during that frame while
        // the loop still has to finish its count.
        if (Proc* b = Proc_Find(ProcScr_BrownTextBox); b && (reinterpret_cast<u16*>(b)[0x36 / 2] & 0x400)) semiFrames++;
    }
    // In total 133 frames, of which 30 have the semi-transparent bit: 15 in each 16-frame fade.
    EXPECT_EQ(frames, 16 + 100 + 16 + 1);
    EXPECT_EQ(semiFrames, 15 + 15) << "semi-transparent only while fading";
    EXPECT_EQ(Proc_Find(ProcScr_BrownTextBox), nullptr);
}

}  // namespace
