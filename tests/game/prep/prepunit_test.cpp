// The unit pick screen opened from the base menu and driven by keys, its scroll rules, and
// the unit swap animation's arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/engine/menu.h"
#include "game/engine/text.h"
#include "game/prep/prepatmenu.h"
#include "game/prep/prepmenu.h"
#include "game/prep/preproster.h"
#include "game/prep/prepunit.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

using PrepUnitTest = preptest::PrepScreenTest;

TEST_F(PrepUnitTest, PickAndRemoveUpToTheLimitButNeverTheForcedUnit) {
    // Five in the roster, three deployed (the chapter's limit), character 1 forced.
    Put(1, 1);
    Put(2, 2);
    Put(3, 3);
    Put(4, 0x20, US_NOT_DEPLOYED);
    Put(5, 0x21, US_NOT_DEPLOYED);
    StartPrepAtMenu();
    Settle();
    Press(A_BUTTON);   // Pick units
    PrepUnitProc* s = FindPrepUnitScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->picked, 3);
    EXPECT_EQ(s->limit, 3);
    EXPECT_EQ(PrepUnitNameColour(GetUnitFromPrepList(0)), 4) << "the forced unit";
    EXPECT_EQ(PrepUnitNameColour(GetUnitFromPrepList(3)), 1) << "not deployed";
    EXPECT_EQ(PrepUnitNameColour(GetUnitFromPrepList(1)), 0) << "deployed";

    Press(A_BUTTON);   // the forced unit: refused
    EXPECT_FALSE(GetUnitFromPrepList(0)->state & US_NOT_DEPLOYED);
    Press(DPAD_DOWN);
    Press(DPAD_RIGHT);
    EXPECT_EQ(s->hand, 3);
    Press(A_BUTTON);   // at the limit: refused
    EXPECT_TRUE(GetUnitFromPrepList(3)->state & US_NOT_DEPLOYED);
    EXPECT_EQ(s->picked, 3);
    Press(DPAD_UP);    // hand 1: the Rider
    Press(A_BUTTON);
    EXPECT_TRUE(GetUnitFromPrepList(1)->state & US_NOT_DEPLOYED);
    EXPECT_EQ(s->picked, 2);
    Press(DPAD_DOWN);  // hand 3
    Press(A_BUTTON);
    EXPECT_FALSE(GetUnitFromPrepList(3)->state & US_NOT_DEPLOYED);
    EXPECT_EQ(s->picked, 3);

    Press(B_BUTTON);
    Settle();
    EXPECT_EQ(FindPrepUnitScreen(), nullptr);
    ASSERT_TRUE(PrepAtMenuExists());
    EXPECT_EQ(FindPrepAtMenu()->deployedCount, 3);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), ATENTRY_PICK) << "back on the entry that opened it";
}

TEST_F(PrepUnitTest, TheCounterShowsRemainingPickedAndLimitInTheirColours) {
    Put(1, 1);
    Put(2, 2);
    Put(3, 3);
    Put(4, 0x20, US_NOT_DEPLOYED);
    StartPrepAtMenu();
    Settle();
    Press(A_BUTTON);   // Pick units
    PrepUnitProc* s = FindPrepUnitScreen();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->limit, 3);
    // What the counter's line should hold for remaining, picked and limit.
    auto expect = [](int left, int picked, int limit, const char* what) {
        u16 want[64] = {};   // the characters are two tiles tall
        const int full = picked == limit ? 4 : 2;
        PutNumberOrBlank(want + 4, left == 0 ? 1 : 2, left);
        PutNumberOrBlank(want + 11, full, picked);
        PutSpecialChar(want + 12, full, TEXT_SPECIAL_SLASH);
        PutNumberOrBlank(want + 14, full, limit);
        const u16* at = PrepUnitCounterMap();
        for (int i : {4, 11, 12, 14, 36, 43, 44, 46}) EXPECT_EQ(at[i], want[i]) << what << ", entry " << i;
        EXPECT_NE(at[0] | at[5], 0) << what << ": the labels";
    };
    expect(0, 3, 3, "all picked");
    Press(DPAD_RIGHT);   // hand 1
    Press(A_BUTTON);     // removed
    expect(1, 2, 3, "one removed");
    Press(A_BUTTON);     // picked again
    expect(0, 3, 3, "picked again");
    Press(DPAD_LEFT);
    Press(A_BUTTON);     // the forced unit: refused, nothing changes
    expect(0, 3, 3, "the forced unit refused");
}

TEST_F(PrepUnitTest, TheScrollBarFollowsARosterOfThirteen) {
    for (int i = 1; i <= 13; i++) Put(i, i, i <= 3 ? 0 : US_NOT_DEPLOYED);
    StartPrepAtMenu();
    Settle();
    Press(A_BUTTON);   // Pick units
    PrepUnitProc* s = FindPrepUnitScreen();
    ASSERT_NE(s, nullptr);
    auto* bar = reinterpret_cast<MenuScrollBarProc*>(Proc_Find(ProcScr_menu_scroll));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->x, 224);
    EXPECT_EQ(bar->y, 32);
    EXPECT_EQ(bar->totalRows, 7) << "13 units in 7 rows";
    EXPECT_EQ(bar->visibleRows, 6);
    EXPECT_EQ(bar->position, 0);
    for (int i = 0; i < 6; i++) Press(DPAD_DOWN);
    EXPECT_EQ(s->hand, 12);
    EXPECT_EQ(s->scroll, 16);
    EXPECT_EQ(bar->position, 16) << "the bar follows the list";
    Press(B_BUTTON);
    Settle();
    EXPECT_EQ(FindPrepUnitScreen(), nullptr);
    EXPECT_EQ(Proc_Find(ProcScr_menu_scroll), nullptr) << "the bar leaves with the screen";
}

TEST_F(PrepUnitTest, ThirteenUnitsScrollAtTheSixthRow) {
    EXPECT_FALSE(ShouldPrepUnitMenuScroll(0, 8, 13)) << "row 4";
    EXPECT_TRUE(ShouldPrepUnitMenuScroll(0, 10, 13)) << "row 5, a row below it";
    EXPECT_FALSE(ShouldPrepUnitMenuScroll(0, 10, 12)) << "row 5 is the last";
    EXPECT_TRUE(ShouldPrepUnitMenuScroll(16, 2, 13)) << "back up to the top visible row";
    const struct { int hand, count, scroll; } cases[] = {{0, 13, 0}, {4, 13, 16}, {10, 13, 16}, {12, 13, 16}, {10, 12, 0}};
    for (auto c : cases) EXPECT_EQ(PrepUnitInitialScroll(c.hand, c.count), c.scroll) << c.hand << " of " << c.count;
}

TEST(PrepUnitSwap, AdjacentTilesTakeThirteenStepsAndBulgeEightPixels) {
    EXPECT_EQ(PrepUnitSwapFrameCount(16), 13);
    EXPECT_EQ(PrepUnitSwapDivisor(16), 8064);
    PrepUnitSwapProc s{};
    s.x0 = 16 * 3;
    s.y0 = 16 * 4;
    s.x1 = 16 * 4;
    s.y1 = 16 * 4;
    s.divisor = PrepUnitSwapDivisor(16);
    s.frames = PrepUnitSwapFrameCount(16);
    int widest = 0, x = 0, y = 0;
    for (int k = 0; k <= s.frames; k++) {
        PrepUnitSwapPosition(&s, k, &x, &y);
        widest = std::max(widest, std::abs(y - s.y0));
    }
    EXPECT_EQ(widest, 8);
    EXPECT_EQ(x, s.x1);
    EXPECT_EQ(y, s.y1) << "it ends on the target";
}

}  // namespace

namespace {

TEST_F(PrepUnitTest, AFixedUnitExplainsItselfUntilAKeyClosesTheBox) {
    Put(1, 1);
    Put(2, 2, kPrepFixedUnit);
    StartPrepAtMenu();
    Settle();
    Press(A_BUTTON);
    PrepUnitProc* s = FindPrepUnitScreen();
    ASSERT_NE(s, nullptr);
    Press(DPAD_RIGHT);
    ASSERT_EQ(s->hand, 1);
    Press(A_BUTTON);
    EXPECT_NE(Proc_Find(gProcScr_PrepHelpboxListener), nullptr) << "the box waits";
    EXPECT_FALSE(GetUnitFromPrepList(1)->state & US_NOT_DEPLOYED) << "nothing changes";
    Press(START_BUTTON);
    EXPECT_NE(Proc_Find(gProcScr_PrepHelpboxListener), nullptr) << "Start does not close it";
    Press(B_BUTTON);
    EXPECT_EQ(Proc_Find(gProcScr_PrepHelpboxListener), nullptr);
    EXPECT_NE(FindPrepUnitScreen(), nullptr) << "B closed the box only";
}

TEST_F(PrepUnitTest, StartOnThePickScreenBeginsTheChapter) {
    Put(1, 1);
    Put(2, 2);
    StartPrepAtMenu();
    Settle();
    Press(A_BUTTON);
    ASSERT_NE(FindPrepUnitScreen(), nullptr);
    Press(START_BUTTON);
    Settle(120);
    EXPECT_EQ(FindPrepUnitScreen(), nullptr);
    EXPECT_FALSE(PrepAtMenuExists());
    EXPECT_EQ(gPlaySt.modeBits & 1, 1) << "the preparations ended";
}

}  // namespace

namespace {

// The sprites one frame puts on layer `layer` (up to the next layer's head).
class PrepUnitFrameTest : public PrepUnitTest {
protected:
    static std::vector<SpriteNode> SpritesOfAFrame(int layer) {
        ClearSprites();
        Frame(0);
        std::vector<SpriteNode> out;
        for (SpriteNode* node = sSpriteLayers[layer].next; node && node->object; node = node->next) out.push_back(*node);
        return out;
    }
};

// A refusal on the pick screen as the player sees it: a fixed unit's help box is drawn on the
// frame (its text pieces over the help-box tiles) until B closes it; the forced unit is only
// refused with the sound, no box.
TEST_F(PrepUnitFrameTest, TheFixedUnitsRefusalShowsItsHelpBoxOnTheFrameTheForcedUnitsDoesNot) {
    auto boxPieces = [] {
        int n = 0;
        for (const SpriteNode& s : SpritesOfAFrame(0))
            if ((s.attr2 & 0xF000) == (gHelpBoxSt.oam2Base & 0xF000) && (s.attr2 & 0x3FF) >= (gHelpBoxSt.oam2Base & 0x3FF))
                n++;
        return n;
    };
    Put(1, 1);
    Put(2, 2, kPrepFixedUnit);
    StartPrepAtMenu();
    Settle();
    Press(A_BUTTON);
    PrepUnitProc* s = FindPrepUnitScreen();
    ASSERT_NE(s, nullptr);
    Press(A_BUTTON, 20);   // the forced unit
    EXPECT_EQ(Proc_Find(gProcScr_PrepHelpboxListener), nullptr);
    EXPECT_EQ(boxPieces(), 0) << "the forced unit: the sound only";
    Press(DPAD_RIGHT);
    Press(A_BUTTON, 20);   // the fixed unit
    ASSERT_NE(Proc_Find(gProcScr_PrepHelpboxListener), nullptr);
    EXPECT_GT(boxPieces(), 0) << "the box is on the frame";
    Press(B_BUTTON, 20);
    EXPECT_EQ(boxPieces(), 0) << "closed";
    EXPECT_EQ(s->picked, 2);
}

// The help prompt stands at (32, 143) under the goal strip in palette 2, over the screen's own
// picture at object tiles 11-15 and 47, and leaves with the screen.
TEST_F(PrepUnitFrameTest, TheHelpPromptIsDrawnUnderTheGoalStripAndLeavesWithTheScreen) {
    Put(1, 1);
    StartPrepAtMenu();
    Settle();
    Press(A_BUTTON);
    ASSERT_NE(FindPrepUnitScreen(), nullptr);
    int prompts = 0;
    for (const SpriteNode& s : SpritesOfAFrame(0))
        if (s.x == 32 && s.y == 143 && (s.attr2 >> 12) == 2 && s.object && s.object[0] == 2 && s.object[3] == 11) prompts++;
    EXPECT_EQ(prompts, 1);
    auto tileInked = [](int tile) {
        const u8* at = HlvPtr<const u8>(0x06010000 + 32 * tile);
        for (int i = 0; i < 32; i++)
            if (at[i]) return true;
        return false;
    };
    for (int tile : {11, 12, 13, 14, 15}) EXPECT_TRUE(tileInked(tile)) << "object tile " << tile;
    Press(B_BUTTON);
    Settle();
    EXPECT_EQ(FindPrepUnitScreen(), nullptr);
    EXPECT_EQ(Proc_Find(gProcScr_HelpPromptSpr), nullptr);
}

}  // namespace

namespace {

// A roster longer than the window: while the list moves between rows, window 0 (the top 26
// lines) shows BG0, BG1 and BG3 and window 1 (lines 120-159) those and the sprites, so names
// and map sprites do not spill over the panel and the buttons; on a whole row both are off.
TEST_F(PrepUnitTest, TheListIsClippedByTheWindowsOnlyWhileItScrolls) {
    for (int i = 1; i <= 13; i++) Put(i, i, i <= 3 ? 0 : US_NOT_DEPLOYED);
    StartPrepAtMenu();
    Settle();
    Press(A_BUTTON);
    PrepUnitProc* s = FindPrepUnitScreen();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 4; i++) Press(DPAD_DOWN);
    ASSERT_EQ(s->scroll, 0);
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x6000, 0) << "at rest";
    Frame(DPAD_DOWN);   // row 5 with a row below it: the list scrolls
    int between = 0;
    for (int f = 0; f < 8; f++) {
        Frame();
        if (s->scroll % 16 == 0) continue;
        between++;
        EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x6000, 0x6000) << "scroll " << s->scroll;
        const LCDControlBuffer& b = gLCDControlBuffer;
        EXPECT_EQ((int)b.winH[1], 0);
        EXPECT_EQ((int)b.winH[0], 240);
        EXPECT_EQ((int)b.winV[1], 0);
        EXPECT_EQ((int)b.winV[0], 26);
        EXPECT_EQ((int)b.winH[3], 0);
        EXPECT_EQ((int)b.winH[2], 240);
        EXPECT_EQ((int)b.winV[3], 120);
        EXPECT_EQ((int)b.winV[2], 160);
        EXPECT_EQ(b.winInOut[0], 0x0B) << "window 0: BG0, BG1, BG3";
        EXPECT_EQ(b.winInOut[1], 0x1B) << "window 1: and the sprites";
        EXPECT_EQ(b.winInOut[2], 0x3F) << "outside: everything";
    }
    EXPECT_GT(between, 0);
    Settle(2);
    EXPECT_EQ(s->scroll, 16);
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x6000, 0) << "on a whole row again";
}

}  // namespace
