// The bonus claim screen: the shown entries and their claim state, the targets, gold credited
// once, full targets refused, items sent with full uses, a bad item id hidden, the colours.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/save/gamesave.h"
#include "game/save/savedata.h"
#include "game/save/sram.h"
#include "port/hlv_map.h"
#include "game/ui/bonusclaim.h"
#include "port/hlv_globals.h"
#include "tests/game/engine/ui_fixture.h"

namespace {

// Builds a record from {state, kind, first content byte} triples. Entries past the list stay zero,
// and state 0 counts as empty, so they are never shown. The list must fit in the record's entries
// array.
BonusContentData Record(std::initializer_list<std::array<int, 3>> entries) {
    BonusContentData r{};
    int j = 0;
    for (const auto& e : entries) {
        r.entries[j].state = (u8)e[0];
        r.entries[j].kind = (u8)e[1];
        r.entries[j].content[0] = (u8)e[2];
        j++;
    }
    return r;
}

// Gives each test blank save memory, no units, an empty convoy, 100 gold and no claims. Some tests
// call the claim functions directly on the member room; the others start the real screen and read
// its own process instead.
class BonusClaimTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The fill wipes what an earlier test stored, and has to come before
        // EraseSramDataIfInvalid looks at the memory.
        memset(HlvPtr(HLV_SRAM_BASE), 0xFF, kSramSize);
        SramInit();
        EraseSramDataIfInvalid();
        InitUnits();
        ClearSupplyItems();
        // A starting amount other than zero shows that a claim adds to the gold and does not
        // replace it.
        SetPartyGoldAmount(100);
        SetBonusContentClaimFlags(0);
        memset(&room, 0, sizeof room);
    }
    // Fills the unit slot at index; the character and the state bits decide whether
    // BonusClaim_BuildTargets accepts it.
    Unit* AddLord(int index, int character, u32 state = 0) {
        Unit* u = GetUnit(index);
        u->pCharacterData = GetCharacterData(character);
        u->pClassData = GetClassData(1);
        u->state = state;
        return u;
    }
    static void Frame(u16 held) {
        ClearSprites();
        UiTest::Frame(held);
    }
    // The frame without keys comes first, so the keys count as newly pressed even if they were
    // down before. Each press takes two frames.
    static void Press(u16 keys) {
        Frame(0);
        Frame(keys);
    }
    BonusClaimProc room;
};

TEST_F(BonusClaimTest, CountDigitsIsAtLeastOne) {
    const struct { int n, digits; } cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {5000, 4}, {999999, 6}};
    for (auto c : cases) EXPECT_EQ(CountDigits(c.n), c.digits) << c.n;
}

TEST_F(BonusClaimTest, TheListShowsFilledEntriesOfShownKindsHidesBadItemsAndMarksNewOnesSeen) {
    // 0 new item, 1 seen item (claimed), 2 gold, 3 empty, 4 kind 1 without its play-state
    // bit, 5 item id 0, 6 an item id past the table, 7 kind 3.
    BonusContentData r = Record({{1, 0, 1}, {2, 0, 2}, {2, 2, 160}, {0, 0, 1}, {1, 1, 1}, {1, 0, 0}, {2, 0, 230}, {1, 3, 1}});
    // Bit n of the flags marks entry n as claimed, so 1u << 1 claims entry 1. A shown byte holds
    // the entry's index, plus 0x80 while it can still be claimed: entry 2 gives 0x82, the claimed
    // entry 1 gives plain 1.
    BonusClaim_BuildList(&room, &r, 1u << 1);
    ASSERT_EQ(room.shownCount, 3);
    EXPECT_EQ(room.shown[0], 0x80 | 0);
    EXPECT_EQ(room.shown[1], 1) << "claimed";
    EXPECT_EQ(room.shown[2], 0x80 | 2);
    BonusContentData stored{};
    ASSERT_TRUE(LoadBonusContentData(&stored));
    EXPECT_EQ(stored.entries[0].state, 2) << "new becomes seen in the stored record";
    // Entry 4 was not shown, yet it is marked seen in the stored record as well.
    EXPECT_EQ(stored.entries[4].state, 2);
    EXPECT_EQ(r.entries[0].state, 1) << "this visit still draws it as new";
    // With the play-state bit, kind 1 is shown too.
    reinterpret_cast<u8*>(&gPlaySt)[0x2B] |= 1;
    // r still holds its old states, and the fourth row is entry 4. The list is built anew on each
    // call, so the count does not add to the earlier 3.
    BonusClaim_BuildList(&room, &r, 0);
    EXPECT_EQ(room.shownCount, 4);
}

TEST_F(BonusClaimTest, TheLordsThatMayTakeItemsThenTheConvoy) {
    AddLord(1, 1);
    AddLord(2, 2);
    AddLord(3, 15, US_DEAD);
    AddLord(4, 15);
    AddLord(5, 1, 0x10000);
    BonusClaim_BuildTargets(&room);
    // Targets are unit indexes, with 0 for the convoy at the end. Unit 2 is out by its character,
    // unit 3 because it is dead and unit 5 by its state bit; unit 4 has the same character as unit
    // 3 but is alive.
    EXPECT_EQ(std::vector<u8>(room.targets, room.targets + room.targetCount), (std::vector<u8>{1, 4, 0}));
}

TEST_F(BonusClaimTest, GoldIsCreditedOnceByItsKindAndOtherKindsPayNothing) {
    BonusContentData r = Record({{2, 2, 159}, {2, 2, 160}, {2, 2, 161}});
    BonusClaim_BuildList(&room, &r, 0);
    EXPECT_EQ(BonusClaim_ClaimGold(&room, &r, 0), 3000);
    EXPECT_EQ(BonusClaim_ClaimGold(&room, &r, 1), 5000);
    // Content 161 pays nothing, but the entry is still used up: the flags below come to 1 + 2 + 4
    // = 7.
    EXPECT_EQ(BonusClaim_ClaimGold(&room, &r, 2), 0);
    EXPECT_EQ(GetPartyGoldAmount(), 100 + 8000);
    EXPECT_EQ(GetBonusContentClaimFlags(), 7u) << "all three claimed";
    // Rebuilding from the stored flags, as on a later visit, must not make the gold claimable
    // again.
    BonusClaim_BuildList(&room, &r, GetBonusContentClaimFlags());
    for (int i = 0; i < 3; i++) EXPECT_FALSE(room.shown[i] & 0x80) << i;
}

TEST_F(BonusClaimTest, AnItemGoesWithFullUsesToALordWithRoomOrTheConvoy) {
    Unit* lord = AddLord(1, 1);
    BonusContentData r = Record({{2, 0, 1}, {2, 0, 2}, {2, 0, 1}});
    BonusClaim_BuildList(&room, &r, 0);
    // The last argument is a target as in the target list: 1 is the lord's unit index, 0 the
    // convoy.
    ASSERT_TRUE(BonusClaim_SendItem(&room, &r, 0, 1));
    EXPECT_EQ(lord->items[0], MakeNewItem(1));
    EXPECT_EQ(GetItemUses(lord->items[0]), GetItemMaxUses(1));
    // Slot 0 already holds the item just sent, so filling slots 1 to 4 makes five.
    for (int i = 1; i < 5; i++) lord->items[i] = (u16)MakeNewItem(2);
    EXPECT_FALSE(BonusClaim_TargetCanTake(1)) << "five items: full";
    // A refused send must leave the entry unclaimed, or the item would be lost; the same row then
    // goes to the convoy.
    EXPECT_FALSE(BonusClaim_SendItem(&room, &r, 1, 1));
    EXPECT_TRUE(room.shown[1] & 0x80) << "still claimable";
    ASSERT_TRUE(BonusClaim_SendItem(&room, &r, 1, 0));
    EXPECT_EQ(GetConvoyItemArray()[0], MakeNewItem(2));
    // Starts from the present count, since the convoy already holds the item sent above.
    for (int i = GetConvoyItemCount(); i < kConvoyItemCount; i++) AddItemToConvoy(MakeNewItem(1));
    EXPECT_FALSE(BonusClaim_TargetCanTake(0)) << "the convoy at 100";
    EXPECT_FALSE(BonusClaim_SendItem(&room, &r, 2, 0));
}

TEST_F(BonusClaimTest, TheScreenCreditsGoldOnceAndDrawsTheStatesInTheirColours) {
    AddLord(1, 1);
    BonusContentData r = Record({{2, 2, 160}, {1, 0, 1}, {2, 0, 2}, {2, 0, 1}});
    // The screen is given no record, so the entries and claim flags have to be stored before it
    // starts.
    SaveBonusContentData(&r);
    SetBonusContentClaimFlags(1u << 3);
    StartBonusClaimScreen(PROC_TREE(3));
    Proc* screen = Proc_Find(gProcScr_BonusClaim);
    ASSERT_NE(screen, nullptr);
    Frame(0);
    Frame(0);
    // The limit of 200 frames makes a screen that stays locked fail the assert below instead of
    // hanging the test.
    for (int i = 0; i < 200 && screen->lockCount; i++) Frame(0);   // the fade in
    ASSERT_EQ(screen->lockCount, 0);
    Frame(0);
    BonusClaimProc* p = reinterpret_cast<BonusClaimProc*>(screen);
    ASSERT_EQ(p->shownCount, 4);
    // Rows: gold (claimable, seen: name 0), new item (4), seen item (0), claimed (1).
    const Text* rows = reinterpret_cast<const Text*>(gGenericBuffer + 0x200);
    EXPECT_EQ(Text_GetColor(const_cast<Text*>(&rows[0])), 0);
    EXPECT_EQ(Text_GetColor(const_cast<Text*>(&rows[1])), 4);
    EXPECT_EQ(Text_GetColor(const_cast<Text*>(&rows[2])), 0);
    EXPECT_EQ(Text_GetColor(const_cast<Text*>(&rows[3])), 1);
    // Drops the sounds logged so far, so the counts below cover only the key presses from here on.
    TakeLog();
    Press(A_BUTTON);
    EXPECT_EQ(GetPartyGoldAmount(), 5100);
    for (int i = 0; i < 130; i++) Frame(0);   // the popup closes by itself
    // The gold row is claimed by now, so this A pays nothing and opens a help box, which has to be
    // closed before the list takes keys again.
    Press(A_BUTTON);
    EXPECT_EQ(GetPartyGoldAmount(), 5100) << "once";
    Frame(0);
    Press(B_BUTTON);   // the help box closes
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 185"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 112"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 113"), 1);
    // The target menu for the new item, then B back.
    Frame(0);
    // Moves from the gold in row 0 to the new item in row 1.
    Press(DPAD_DOWN);
    Press(A_BUTTON);
    // The lord and the convoy.
    EXPECT_EQ(p->targetCount, 2);
    // The first B closes the target menu, the second leaves the screen, which needs some frames to
    // end.
    Press(B_BUTTON);
    Press(B_BUTTON);
    for (int i = 0; i < 200 && Proc_Find(gProcScr_BonusClaim); i++) Frame(0);
    EXPECT_EQ(Proc_Find(gProcScr_BonusClaim), nullptr);
}

// The list steps whole rows: BG0 keeps its offset (it also carries the popup row, shown from
// line 120 at the shading's fixed offset), the popup row stays empty, and each step shows the
// new top's rows.
TEST_F(BonusClaimTest, TheListStepsWholeRowsWithoutMovingItsBackground) {
    AddLord(1, 1);
    // Seven entries on five lines, so the top can go no further than 2.
    BonusContentData r = Record({{2, 0, 1}, {2, 0, 2}, {2, 0, 1}, {2, 0, 2}, {2, 0, 1}, {2, 0, 2}, {2, 0, 1}});
    SaveBonusContentData(&r);
    StartBonusClaimScreen(PROC_TREE(3));
    Proc* screen = Proc_Find(gProcScr_BonusClaim);
    ASSERT_NE(screen, nullptr);
    Frame(0);
    Frame(0);
    for (int i = 0; i < 200 && screen->lockCount; i++) Frame(0);
    Frame(0);
    BonusClaimProc* p = reinterpret_cast<BonusClaimProc*>(screen);
    ASSERT_EQ(p->shownCount, 7);
    // The top moves only when the cursor would leave the five rows shown. Going down, row 5 needs
    // top 1 and row 6 top 2; going back up, rows 5 to 2 still fit under top 2, and only row 1
    // pulls it to 1.
    const struct { int row, top; } steps[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 2}, {5, 2}, {1, 1}, {0, 0}};
    int at = 0;
    for (auto step : steps) {
        const u16 key = step.row > at ? DPAD_DOWN : DPAD_UP;
        // Moves one row per press and checks the background after each, so the rows passed on the
        // way to a step are covered too.
        while (at != step.row) {
            Press(key);
            at += key == DPAD_DOWN ? 1 : -1;
            EXPECT_EQ(gLCDControlBuffer.bgoffset[0].y, 0);
            for (int x = 0; x < 32; x++) EXPECT_EQ(gBG0TilemapBuffer[16 * 32 + x], 0) << "the popup row, column " << x;
        }
        EXPECT_EQ(p->row, step.row);
        EXPECT_EQ(p->top, step.top) << "row " << step.row;
        // The rows shown: an icon at column 4 on each of the five lines.
        for (int line = 0; line < 5; line++) EXPECT_NE(gBG0TilemapBuffer[(5 + 2 * line) * 32 + 4], 0) << line;
    }
    Press(B_BUTTON);
    for (int i = 0; i < 200 && Proc_Find(gProcScr_BonusClaim); i++) Frame(0);
}

}  // namespace
