// The icon slots: one slot per icon however often it is drawn, the 33rd icon drawn blank, ids
// without an icon.
#include <gtest/gtest.h>
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/icon.h"
#include "port/hlv_globals.h"

namespace {

class IconTest : public testing::Test {
protected:
    void SetUp() override {
        ResetIconGraphics();
        ClearTileRigistry();
    }
    void TearDown() override { ClearTileRigistry(); }
};

TEST_F(IconTest, TheSameIconTwiceTakesOneSlotAndCountsTwo) {
    u16 map[64] = {};
    DrawIcon(map, 2, 0x4000);
    DrawIcon(map + 2, 2, 0x4000);
    EXPECT_EQ(DrawnIconLookupTable[2].refCount, 2);
    // Slots are stored counting from 1, so that 0 can mean none. The other table likewise stores
    // the icon id plus 1: id 2 appears as 3, and 0 marks a free slot.
    EXPECT_EQ(DrawnIconLookupTable[2].slotIndex, 1);
    EXPECT_EQ(IconGFXIDLookupTable[0], 3);
    EXPECT_EQ(IconGFXIDLookupTable[1], 0);
    EXPECT_EQ(gFrameTmRegisterConfig.count, 1u);
    const u16 base = 0x4000 + 764;
    // An icon is 2 by 2 tiles, and a map row has 32 entries, so the lower pair goes to map[32] and
    // map[33].
    const u16 want[4] = {base, (u16)(base + 1), (u16)(base + 2), (u16)(base + 3)};
    EXPECT_EQ(map[0], want[0]);
    EXPECT_EQ(map[1], want[1]);
    EXPECT_EQ(map[32], want[2]);
    EXPECT_EQ(map[33], want[3]);
    EXPECT_EQ(map[2], want[0]);
}

TEST_F(IconTest, TheThirtyThirdIconIsBlankAndLeavesTheTableAfterTheSlotsAlone) {
    const DebugTextSt saved = gDebugTextSt;
    for (int id = 0; id < kIconSlotCount; id++) ASSERT_EQ(GetIconTileIndex(id), IconSlotTile(id));
    // Slots run downwards four tiles at a time from 764: 764 - 31 * 4 = 640.
    EXPECT_EQ(IconSlotTile(31), 640);
    u16 map[64];
    // A filled map shows that the zeros below were written by DrawIcon and were not there before.
    for (u16& m : map) m = 0xFFFF;
    DrawIcon(map, 40, 0);
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[1], 0);
    EXPECT_EQ(map[32], 0);
    EXPECT_EQ(map[33], 0);
    EXPECT_EQ(DrawnIconLookupTable[40].slotIndex, 0);
    EXPECT_EQ(memcmp(&gDebugTextSt, &saved, sizeof saved), 0);
    // A freed slot is taken by the next new icon.
    ClearIconGfx(5);
    // Ids 0 to 31 took the slots in order, so icon 5 had slot 5.
    EXPECT_EQ(GetIconTileIndex(40), IconSlotTile(5));
}

TEST_F(IconTest, IdsWithoutAnIconGiveNoTile) {
    for (int id : {-1, 224, 255, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(GetIconTileIndex(id), -1);
        u16 map[64];
        for (u16& m : map) m = 0xFFFF;
        DrawIcon(map, id, 0x1000);
        // The four entries joined by OR are 0 only if each one is 0.
        EXPECT_EQ(map[0] | map[1] | map[32] | map[33], 0);
    }
    EXPECT_EQ(gFrameTmRegisterConfig.count, 0u);
}

}  // namespace
