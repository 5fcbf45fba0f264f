/*
 * Tests the help box at two levels. The layout tests fill a HelpBoxProc on the stack and call the
 * size, position and message functions directly, while the fixture tests start real procs and step
 * them frame by frame. In those, keys are set by hand before a frame, and the result is read from
 * the proc's fields, its parent's lock count and the song held by a sound player. Key state,
 * players, procs and sHbOrigin are globals, so tests clear what they changed.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/engine/msg.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/bmap/battle.h"
#include "game/ui/bksel.h"
#include "game/ui/uiscreens.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"
#include "port/sound_driver.h"
#include "tests/port/sound_fixture.h"
#include "tools/testcart/testcart.h"

namespace {

// Compares the song header held by the player with the wanted song's header, so a song started
// earlier still counts until ClearSoundPlayers wipes it. A song missing from kTestCartUiSongs
// gives false whether or not it was played.
bool SoundStarted(int song) {
    for (int i = 0; i < kTestCartUiSongCount; i++)
        if (kTestCartUiSongs[i] == song)
            return MPlayTable()[TestCartUiSongRow(i)].player->song == SongTable()[song].header;
    return false;
}
void ClearSoundPlayers() {
    for (int i = 0; i < kTestCartUiSongCount; i++) MPlayTable()[TestCartUiSongRow(i)].player->song = nullptr;
}

HelpBoxProc* Box() { return reinterpret_cast<HelpBoxProc*>(Proc_Find(gProcScr_HelpBox)); }

// The three fields keep their value until the next call, so a test calls Keys(0) after the frame;
// otherwise the following frame would see the same press as new again.
void Keys(u16 pressed) {
    gKeyStatusPtr->newKeys = pressed;
    gKeyStatusPtr->repeatedKeys = pressed;
    gKeyStatusPtr->heldKeys = pressed;
}

// A parent that waits for whatever blocks it.
const ProcCmd kParentScript[] = {PROC_NAME("HelpBoxTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};

// A small table: A (top) down to B, B right to C; C has no neighbours but left.
extern const HelpBoxInfo kEntryA, kEntryB, kEntryC;
// The four pointers are the neighbours up, down, left and right, followed by the x and y of the
// entry and its message id.
const HelpBoxInfo kEntryA = {nullptr, &kEntryB, nullptr, nullptr, 40, 24, 1348, nullptr, nullptr};
const HelpBoxInfo kEntryB = {&kEntryA, nullptr, nullptr, &kEntryC, 40, 56, 1347, nullptr, nullptr};
const HelpBoxInfo kEntryC = {nullptr, nullptr, &kEntryB, nullptr, 120, 56, 1346, nullptr, nullptr};

class MapHelpBoxTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        SetLang(1);
        ResetText();
        LoadHelpBoxGfx(nullptr, -1);
        Keys(0);
        ResetSoundMachine();
        sx4SoundInit();
        ClearSoundPlayers();
    }
    void TearDown() override {
        Keys(0);
        Proc_Init();
        ResetSoundMachine();
        sHbOrigin.x = sHbOrigin.y = 0;
    }
    // Runs the eight proc trees in index order, which is one game step here. Sprites are cleared
    // first so that those of the previous step do not pile up.
    static void Frame() {
        ClearSprites();
        for (int tree = 0; tree < 8; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
};

// Plain widths round up to a multiple of 16: 33 gives 48 and 70 gives 80. A staff is at least 96
// wide and gains 16 in height; the save summary is 128 by 32 for narrow and wide text alike.
TEST(MapHelpBoxLayout, SizeFollowsTheItemKind) {
    struct Case {
        int item, textW, textH, w, h;
    };
    // Iron Sword (a weapon), Heal (a staff), Seraph Robe (neither), the save-slot summary.
    const Case cases[] = {
        {0, 20, 16, 32, 16},      {0, 33, 32, 48, 32},      {0x4B, 40, 16, 96, 32},  {0x4B, 120, 16, 128, 32},
        {0x5D, 70, 16, 80, 16},   {0xFFFE, 20, 16, 128, 32}, {0xFFFE, 200, 16, 128, 32},
    };
    for (const Case& c : cases) {
        HelpBoxProc box{};
        box.item = (u16)c.item;
        ApplyHelpBoxContentSize(&box, c.textW, c.textH);
        EXPECT_EQ(box.wFinal, c.w) << c.item << " " << c.textW;
        EXPECT_EQ(box.hFinal, c.h) << c.item << " " << c.textW;
    }
}

TEST(MapHelpBoxLayout, WeaponsAreAtLeast144WideWithOneOrTwoStatLines) {
    SetLang(1);
    ResetText();
    HelpBoxProc box{};
    box.item = 0x01;
    box.mid = (u16)GetItemDescId(0x01);
    // The expected height depends on the loaded message, so the test asks the same text functions
    // instead of fixing one value: 48 with a description, 32 without.
    const bool described = GetStringTextLen(GetStringFromIndex(box.mid)) > 8;
    ApplyHelpBoxContentSize(&box, 40, 16);
    EXPECT_EQ(box.wFinal, 144);
    EXPECT_EQ(box.hFinal, described ? 48 : 32);
    // A message whose first line is no wider than 8 pixels (message 0 is empty) gets one line.
    box.mid = 0;
    ApplyHelpBoxContentSize(&box, 0, 16);
    EXPECT_EQ(box.hFinal, 32);
}

TEST(MapHelpBoxLayout, PlaceBesideThePointInsideTheScreen) {
    struct Case {
        int w, h, px, py, x, y;
    };
    // Below the point, y is py + 24 (40 gives 64); above it, y is py - h - 8 (81 - 48 - 8 = 25).
    // Horizontally the box stays between 8 and 232, so a width of 144 at px 200 lands on 232 - 144
    // = 88.
    const Case cases[] = {
        {32, 16, 0, 40, 8, 64},     {32, 16, 200, 40, 184, 64},   {144, 16, 0, 40, 8, 64},
        {144, 16, 200, 40, 88, 64}, {192, 16, 0, 120, 8, 96},     {192, 16, 200, 120, 40, 96},
        // Drawn at most 192 wide, so placed at that width: not at x -24.
        {256, 16, 0, 40, 8, 64},    {256, 16, 200, 40, 40, 64},
        // Just fits below (py + 16 + h + 16 = 160) / just does not.
        {32, 48, 0, 80, 8, 104},    {32, 48, 0, 81, 8, 25},
    };
    for (const Case& c : cases) {
        HelpBoxProc box{};
        box.wFinal = (s16)c.w;
        box.hFinal = (s16)c.h;
        ApplyHelpBoxPosition(&box, c.px, c.py);
        EXPECT_EQ(box.xFinal, c.x) << c.w << " at " << c.px << "," << c.py;
        EXPECT_EQ(box.yFinal, c.y) << c.w << " at " << c.px << "," << c.py;
    }
    // The origin moves the point by whole tiles.
    sHbOrigin.x = 20;
    sHbOrigin.y = 0;
    HelpBoxProc box{};
    box.wFinal = 32;
    box.hFinal = 16;
    ApplyHelpBoxPosition(&box, 28, 24);
    // 20 tiles are 160 pixels, so x becomes 172. The box then ends at 204, short of the right
    // limit, and the sum shows unclamped.
    EXPECT_EQ(box.xFinal, 28 + 160 - 24 + 8);
    // This is a plain TEST, so the fixture's TearDown does not run; a leftover origin would shift
    // boxes placed by later tests.
    sHbOrigin.x = 0;
}

TEST(MapHelpBoxLayout, ItemKinds) {
    EXPECT_EQ(GetHelpBoxItemInfoKind(0xFFFE), HB_EXTINFO_SAVEINFO);
    EXPECT_EQ(GetHelpBoxItemInfoKind(0x01), HB_EXTINFO_WEAPON);
    EXPECT_EQ(GetHelpBoxItemInfoKind(0x4B), HB_EXTINFO_STAFF);
    EXPECT_EQ(GetHelpBoxItemInfoKind(0x6C), HB_EXTINFO_NONE);
}

TEST_F(MapHelpBoxTest, OpensGlidingForTwelveFramesAndClosesInFive) {
    StartHelpPromptSprite(200, 4, 3, nullptr);
    Frame();
    Proc* prompt = Proc_Find(gProcScr_HelpPromptSpr);
    ASSERT_NE(prompt, nullptr);
    StartHelpBox(40, 24, 1348);
    HelpBoxProc* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->xStart, 40);
    EXPECT_EQ(box->wStart, 32);
    // A box started from bare coordinates has no table entry of its own and goes through the
    // shared sMutableHbi.
    EXPECT_EQ(sLastHbi, &sMutableHbi);
    Frames(2);
    EXPECT_EQ(prompt->lockCount, 1) << "the prompt hides while a box is open";
    EXPECT_TRUE(SoundStarted(112));
    // Sixteen frames in all, more than the glide needs: the timer stops at its limit and the box
    // stays at its final place.
    Frames(14);
    EXPECT_EQ(box->timer, kHelpBoxTimerLimit);
    EXPECT_EQ(box->x, box->xFinal);
    EXPECT_EQ(box->w, box->wFinal);
    ClearSoundPlayers();
    EXPECT_EQ(CloseHelpBox(), 1);
    Frame();
    EXPECT_EQ(prompt->lockCount, 0) << "the prompt returns as the box starts closing";
    EXPECT_TRUE(SoundStarted(113));
    // Starts at 1 for the frame already run after CloseHelpBox. The cap of 20 ends the loop if the
    // box never goes away.
    int frames = 1;
    while (Box() && frames < 20) Frame(), frames++;
    EXPECT_EQ(Box(), nullptr);
    // The frame that starts the closing, then the five shrinking steps 12, 9, 6, 3, 0.
    EXPECT_EQ(frames, 6);
}

TEST_F(MapHelpBoxTest, CloseAndEndWithNoBoxReturnZero) {
    EXPECT_EQ(CloseHelpBox(), 0);
    EXPECT_EQ(EndHelpBox(), 0);
    StartHelpBox(0, 0, 1348);
    // No frame runs in between: EndHelpBox removes the box at once, without the shrinking steps of
    // CloseHelpBox.
    EXPECT_EQ(EndHelpBox(), 1);
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(MapHelpBoxTest, ASecondBoxGlidesFromTheFirstWithoutTheOpeningSound) {
    StartHelpBox(40, 24, 1348);
    Frames(16);
    HelpBoxProc* box = Box();
    // Copies are needed because the second start reuses this proc and overwrites its fields.
    const s16 x = box->x, y = box->y, w = box->w;
    ClearSoundPlayers();
    StartItemHelpBox(150, 100, 0x01);
    EXPECT_EQ(Box(), box) << "the same task";
    EXPECT_EQ(box->xStart, x);
    EXPECT_EQ(box->yStart, y);
    EXPECT_EQ(box->wStart, w);
    EXPECT_EQ(box->item, 0x01);
    EXPECT_EQ(box->mid, GetItemDescId(0x01));
    EXPECT_EQ(box->timer, 0);
    Frames(3);
    EXPECT_FALSE(SoundStarted(112));
}

TEST_F(MapHelpBoxTest, ABoxAskedForWhileClosingVanishesWithIt) {
    StartHelpBox(40, 24, 1348);
    Frames(16);
    CloseHelpBox();
    Frame();
    StartHelpBox(100, 24, 1347);
    // The second request neither adds a proc nor stops the closing one.
    EXPECT_EQ(CountProcs(gProcScr_HelpBox), 1);
    Frames(8);
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(MapHelpBoxTest, TheFixedBoxEndsAnOpenOneAndGrowsInPlace) {
    StartHelpBox(40, 24, 1348);
    Frames(3);
    StartHelpBoxExt_NoHelpSprite(16, 32, 1347);
    EXPECT_EQ(CountProcs(gProcScr_HelpBox), 1) << "no box is left on screen for good";
    HelpBoxProc* box = Box();
    EXPECT_EQ(box->noLabel, 1);
    // Start and final x are both 16 + 8, so the box does not slide sideways.
    EXPECT_EQ(box->xStart, 24);
    EXPECT_EQ(box->xFinal, 24);
    EXPECT_EQ(box->yFinal, 40);
    EXPECT_EQ(CloseHelpBox(), 1);
    Frames(8);
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(MapHelpBoxTest, TheControllerWalksTheTableAndLeavesOnB) {
    Proc* parent = Proc_Start(kParentScript, PROC_TREE(3));
    Frame();
    StartMovingHelpBox(&kEntryA, parent);
    Frames(3);
    HelpBoxProc* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->info, &kEntryA);
    Proc* ctrl = Proc_Find(gProcScr_HelpBoxMoveCtrl);
    ASSERT_NE(ctrl, nullptr);

    // No neighbour that way: nothing changes, no sound.
    ClearSoundPlayers();
    Keys(DPAD_LEFT);
    Frame();
    Keys(0);
    // The controller proc is read through HelpBoxProc too, for its own info and moveKey; the
    // visible box is a separate proc with its own info.
    EXPECT_EQ(reinterpret_cast<HelpBoxProc*>(ctrl)->info, &kEntryA);
    EXPECT_FALSE(SoundStarted(103));

    // Down and Right in one frame chain from A to C.
    Keys(DPAD_DOWN | DPAD_RIGHT);
    Frame();
    Keys(0);
    EXPECT_EQ(reinterpret_cast<HelpBoxProc*>(ctrl)->info, &kEntryC);
    EXPECT_EQ(reinterpret_cast<HelpBoxProc*>(ctrl)->moveKey, DPAD_RIGHT);
    EXPECT_TRUE(SoundStarted(103));
    Frame();
    EXPECT_EQ(box->info, &kEntryC) << "rebuilt the next frame";
    EXPECT_EQ(sLastHbi, &kEntryC);

    // B with a move: the entry changes but the box is not rebuilt.
    Keys(DPAD_LEFT | B_BUTTON);
    Frame();
    Keys(0);
    Frame();
    // Left took the controller to B, yet the last entry shown is still C, since B_BUTTON ended the
    // walk before a rebuild.
    EXPECT_EQ(sLastHbi, &kEntryC);
    EXPECT_EQ(Proc_Find(gProcScr_HelpBoxMoveCtrl), nullptr);
    EXPECT_EQ(parent->lockCount, 0) << "the parent goes on";
    Frames(8);
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(MapHelpBoxTest, SoundEffectsOffSilencesTheBox) {
    // SetUp zeroes gPlaySt, so this setting does not carry over into another fixture test.
    gPlaySt.config = 0x02;
    StartHelpBox(40, 24, 1348);
    Frames(16);
    CloseHelpBox();
    Frames(8);
    for (int song : {103, 112, 113}) EXPECT_FALSE(SoundStarted(song)) << song;
}

// The message id starts at 1387 for no triangle bonus, 1389 for a positive and 1391 for a negative
// one; effectiveness adds 1, as in 1389 to 1390 for side A.
TEST(MapHelpBoxForecast, WeaponHelpFollowsEachSidesTriangleAndEffectiveness) {
    Proc_Init();
    HelpBoxProc box{};
    gBattleActor.wTriangleHitBonus = 15;
    gBattleTarget.wTriangleHitBonus = -15;
    // No forecast: nothing is effective.
    HbPopulate_BkselWTriEffA(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.mid, 1389);
    HbPopulate_BkselWTriEffB(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.mid, 1391);
    // The effectiveness flags come from the running forecast proc, so it must exist before they
    // can count.
    auto* forecast = reinterpret_cast<BattleForecastProc*>(Proc_Start(gProcScr_BKSEL, PROC_TREE(3)));
    forecast->isEffectiveA = 1;
    forecast->isEffectiveB = 0;
    HbPopulate_BkselWTriEffA(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.mid, 1390);
    gBattleTarget.wTriangleHitBonus = 0;
    // Side A is flagged effective at this point, so 1387 shows that side B reads its own flag.
    HbPopulate_BkselWTriEffB(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.mid, 1387);
    forecast->isEffectiveB = 1;
    HbPopulate_BkselWTriEffB(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.mid, 1388);
    Proc_Init();
    gBattleActor.wTriangleHitBonus = gBattleTarget.wTriangleHitBonus = 0;
}

}  // namespace
