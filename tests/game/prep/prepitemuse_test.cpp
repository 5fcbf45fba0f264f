/*
 * Drives the item-use screen of the preparations through simulated key presses and checks both the
 * task state and the unit behind it. Open puts a unit with chosen items on the field, starts the
 * screen under a small parent task and waits until its main loop runs. The tests then go from the
 * loop to the confirmation and on to a result popup, which exists only for a while and so is read
 * a few frames after the key. The last test looks at the drawn bars in the tilemap, tile data and
 * palette instead.
 */
#include <gtest/gtest.h>
#include "game/bmap/item.h"
#include "game/engine/display.h"
#include "game/engine/uiwidget.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/prep/prepitemuse.h"
#include "tests/game/prep/prep_fixture.h"
#include "port/hlv_map.h"

namespace {

constexpr int kSword = 0x01, kSeraphRobe = 0x5D, kYouthFruit = 0xB7;

// Stays alive on its block, so a test can still read the lock count after the screen has ended.
const ProcCmd kParent[] = {PROC_NAME("UseTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};

TEST(PrepItemUseRules, BarsFillByTheCapAndAZeroCapDrawsAnEmptyBar) {
    struct Case {
        int stat, cap, fill;
    };
    // A full bar is 24 units: 30 of 60 gives 30 * 24 / 60 = 12, and 70 of 60 is held at 24.
    for (const Case& c : {Case{30, 60, 12}, Case{60, 60, 24}, Case{7, 0, 0}, Case{70, 60, 24}, Case{0, 20, 0}})
        EXPECT_EQ(PrepItemUseBarFill(c.stat, c.cap), c.fill) << c.stat << "/" << c.cap;
}

class PrepItemUseTest : public preptest::PrepScreenTest {
protected:
    // Fills the slots from 0 upwards without a bounds check, so the list must fit the unit's item
    // array. The assertion at the end leaves only this helper, not the calling test.
    void Open(std::initializer_list<int> items, int level = 5) {
        unit_ = Put(1, 1);
        unit_->level = (s8)level;
        for (u16& item : unit_->items) item = 0;
        int slot = 0;
        for (int item : items) unit_->items[slot++] = (u16)MakeNewItem(item);
        parent_ = Proc_Start(kParent, PROC_TREE(3));
        StartPrepItemUseScreen(unit_, parent_);
        Settle(40);
        screen_ = Proc_Find(ProcScr_PrepItemUseScreen);
        ASSERT_EQ(GetPrepItemUseLoop(screen_), PREP_USE_LOOP);
    }
    PrepItemUseProc* S() { return reinterpret_cast<PrepItemUseProc*>(screen_); }
    Unit* unit_ = nullptr;
    Proc* parent_ = nullptr;
    Proc* screen_ = nullptr;
};

TEST_F(PrepItemUseTest, TheOnlyBoosterAsksOnNoThenEndsTheScreenAfterItsPopup) {
    Open({kSeraphRobe});
    unit_->maxHP = unit_->curHP = 20;
    Press(A_BUTTON, 2);
    ASSERT_EQ(GetPrepItemUseLoop(screen_), PREP_USE_CONFIRM);
    EXPECT_EQ(S()->confirm, 1) << "No first";
    Press(A_BUTTON, 2);
    EXPECT_EQ(GetPrepItemUseLoop(screen_), PREP_USE_LOOP) << "No uses nothing";
    EXPECT_EQ(unit_->maxHP, 20);
    Press(A_BUTTON, 2);
    // The box opens on No, so Left is needed to reach Yes before A.
    Press(DPAD_LEFT, 2);
    Frame(A_BUTTON);
    Settle(3);
    Proc* result = Proc_Find(ProcScr_PrepItemUseBooster);
    ASSERT_NE(result, nullptr);
    const auto* r = reinterpret_cast<PrepItemUseResultProc*>(result);
    EXPECT_EQ(r->before[0], 20);
    EXPECT_EQ(r->after[0], 27);
    EXPECT_EQ(unit_->maxHP, 27);
    EXPECT_EQ(unit_->items[0], 0) << "used up";
    Settle(130);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemUseBooster), nullptr) << "120 frames";
    Settle(40);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemUseScreen), nullptr) << "nothing left to use";
    EXPECT_EQ(parent_->lockCount, 0);
}

TEST_F(PrepItemUseTest, TheGainStopsAtTheCapAndTheScreenStaysWithItemsLeft) {
    Open({kSword, kSeraphRobe});
    // The robe gives 7, as 20 to 27 shows above, so 58 would become 65 without the cap.
    unit_->maxHP = unit_->curHP = 58;
    Press(DPAD_DOWN, 2);
    Press(A_BUTTON, 2);
    Press(DPAD_LEFT, 2);
    Frame(A_BUTTON);
    Settle(3);
    const auto* r = reinterpret_cast<PrepItemUseResultProc*>(Proc_Find(ProcScr_PrepItemUseBooster));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->after[0] - r->before[0], 2) << "HP stops at 60";
    // Index 0 is HP, the one stat this item raises.
    for (int i = 1; i < kPrepUseStatCount; i++) EXPECT_EQ(r->after[i], r->before[i]) << "no gain, no label: " << i;
    Press(B_BUTTON, 4);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemUseBooster), nullptr) << "B ends the popup";
    EXPECT_EQ(GetPrepItemUseLoop(screen_), PREP_USE_LOOP);
    EXPECT_EQ(S()->slot, 0) << "pulled back to the last item";
}

TEST_F(PrepItemUseTest, TheLevelReducerNeedsLevelTen) {
    Open({kYouthFruit, kSword}, 9);
    Press(A_BUTTON, 2);
    EXPECT_EQ(GetPrepItemUseLoop(screen_), PREP_USE_LOOP) << "refused at level 9";
    // Changed while the screen is open: the same item is now accepted, so the level is checked at
    // the key press.
    unit_->level = 12;
    unit_->exp = 40;
    Press(A_BUTTON, 2);
    ASSERT_EQ(GetPrepItemUseLoop(screen_), PREP_USE_CONFIRM);
    Press(DPAD_LEFT, 2);
    Frame(A_BUTTON);
    Settle(3);
    const auto* r = reinterpret_cast<PrepItemUseResultProc*>(Proc_Find(ProcScr_PrepItemUseJunaFruit));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->before[0], 12);
    // From level 12 the accepted results 7 to 11 mean a loss of one to five levels.
    EXPECT_GE(r->after[0], 7);
    EXPECT_LE(r->after[0], 11);
    EXPECT_EQ(unit_->exp, 0);
    Settle(140);
    EXPECT_EQ(GetPrepItemUseLoop(screen_), PREP_USE_LOOP);
    EXPECT_EQ((unit_->items[0] & 0xFF), kSword);
    Press(B_BUTTON, 40);
    EXPECT_EQ(Proc_Find(ProcScr_PrepItemUseScreen), nullptr);
}

}  // namespace
namespace {

// Each stat's bar under its value: its three map entries show the bar's own tiles (BG0 reaches
// them, no layer's data lies over them: transparent below the bar's five rows) in a palette that
// holds the bar colours. The bars were drawn into tiles BG0 cannot reach, in an empty palette,
// and showed as black boxes over the values.
TEST_F(PrepItemUseTest, TheStatBarsShowTheirOwnTilesInTheBarPalette) {
    Open({kSeraphRobe});
    const u16* barPalette = HlvPtr<const u16>(kRomStatBarPalettes + 32u * (u32)GetUiWindowColour());
    for (int stat = 0; stat < kPrepUseStatCount; stat++) {
        // Stats 0 to 3 sit in the left column and the rest in the right one, two rows apart: stat
        // 5 gives x = 25, y = 3 + 2 + 1 = 6.
        const int x = (stat < 4 ? 16 : 23) + 2, y = 3 + 2 * (stat % 4) + 1;
        for (int t = 0; t < 3; t++) {
            // A map entry holds the tile number in its low ten bits, the flips in bits 10 and 11
            // and the palette in the top four.
            const u16 entry = gBG0TilemapBuffer[y * 32 + x + t];
            ASSERT_NE(entry & 0x3FF, 0) << "stat " << stat;
            EXPECT_EQ(entry & 0x0C00, 0) << "stat " << stat << ": no flips";
            const u8* tile = HlvPtr<const u8>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(0) + 32u * (entry & 0x3FFu));
            int bar = 0, below = 0;
            // A tile row takes 4 bytes at 4 bits per pixel, so the first 20 bytes are the bar's
            // five rows and the other 12 the three below.
            for (int i = 0; i < 20; i++) bar |= tile[i];
            for (int i = 20; i < 32; i++) below |= tile[i];
            EXPECT_NE(bar, 0) << "stat " << stat << " tile " << t;
            EXPECT_EQ(below, 0) << "stat " << stat << " tile " << t;
            // Colour 0 is skipped because it is transparent and never seen in the bar.
            for (int c = 1; c < 16; c++)
                EXPECT_EQ(gPaletteBuffer[(entry >> 12) * 16 + c], barPalette[c]) << "stat " << stat << " colour " << c;
        }
    }
}

}  // namespace
