/*
 * Checks the item screens' drawing by reading back what it leaves in the sprite layers, the
 * palette and tilemap buffers and video memory. The popup box is rebuilt from its queued sprites
 * into a map of 8 x 8 cells, which shows gaps, overlaps and overshoot whatever sprite sizes were
 * used. The window and item list tests change global play state or a prefilled tilemap, draw, and
 * compare single entries. Only the item list test uses the preparation fixture, so the others
 * clear or restore the shared state they touch.
 */
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include "game/bmap/item.h"
#include "game/engine/display.h"
#include "game/engine/text.h"
#include "game/prep/prepitemgfx.h"
#include "port/hlv_globals.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

constexpr int kIronSword = 0x01, kIronLance = 0x14;

// The 8 x 8 cells the layer's sprites cover: (column, row) -> how many times.
std::map<std::pair<int, int>, int> CoveredCells(int layer, int* sprites) {
    // Sizes in pixels, indexed by the GBA sprite's shape (square, wide, tall) and then its size:
    // shape 1, size 2 is 32 x 16. Shape 3 has no row here.
    static const int kW[3][4] = {{8, 16, 32, 64}, {16, 32, 32, 64}, {8, 8, 16, 32}};
    static const int kH[3][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}};
    std::map<std::pair<int, int>, int> cells;
    *sprites = 0;
    // The layer's own node is only the list head, so the walk starts at its next; a node without
    // an object also ends it.
    for (SpriteNode* n = sSpriteLayers[layer].next; n && n->object; n = n->next) {
        // The top two bits of the first two attribute words, which follow the object's leading
        // word. Just one sprite is read for each node.
        const int shape = n->object[1] >> 14, size = n->object[2] >> 14;
        // A 32 x 8 sprite at (16, 24) counts once in each of the cells (2, 3) to (5, 3).
        for (int y = 0; y < kH[shape][size]; y += 8)
            for (int x = 0; x < kW[shape][size]; x += 8) cells[{(n->x + x) / 8, (n->y + y) / 8}]++;
        ++*sprites;
    }
    return cells;
}

TEST(PrepItemPopupBox, AFrameCoversWidthPlusOneByHeightPlusOneTiles) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{5, 2}, {1, 1}, {12, 4}, {8, 4}};
    for (const Case& c : cases) {
        // Sprites stay queued in the layer until cleared, so the previous case's box would
        // otherwise be counted too.
        ClearSprites();
        PrepItemDrawPopupBox(16, 24, c.w, c.h, 0x8840);
        int sprites = 0;
        const auto cells = CoveredCells(4, &sprites);
        // For 5 x 2 this is 6 * 3 = 18 cells. Together with the bounds and the count of one below,
        // it proves an exact tiling.
        EXPECT_EQ((int)cells.size(), (c.w + 1) * (c.h + 1)) << c.w << "x" << c.h;
        for (const auto& [cell, n] : cells) {
            EXPECT_EQ(n, 1) << "covered once";
            EXPECT_GE(cell.first, 2);
            EXPECT_LT(cell.first, 2 + c.w + 1);
            EXPECT_GE(cell.second, 3);
            EXPECT_LT(cell.second, 3 + c.h + 1);
        }
        EXPECT_EQ(sprites, PrepPopupBoxSpriteCount(c.w, c.h));
    }
    // 5 x 2: four corners, two 16 + 8 runs along the top and bottom, one row of two edges and
    // a 32-pixel interior run: 4 + 4 + 3 = 11 sprites, not 18.
    EXPECT_EQ(PrepPopupBoxSpriteCount(5, 2), 11);
    // A zero or negative width or height must queue no sprites at all.
    for (const Case& c : {Case{0, 2}, Case{5, 0}, Case{-1, 3}}) {
        ClearSprites();
        PrepItemDrawPopupBox(16, 24, c.w, c.h, 0x8840);
        int sprites = 0;
        EXPECT_TRUE(CoveredCells(4, &sprites).empty()) << c.w << "x" << c.h;
    }
}

TEST(PrepItemWindow, TheWindowColourAppliesAtTheNextLoad) {
    // Colour 1 of the window palette for each setting; bits 2 and 3 of the config pick the
    // setting, so 2 << 2 selects 0x001F.
    static const u16 kColour1[4] = {0x7C00, 0x03E0, 0x001F, 0x7FE0};
    gPlaySt.config = (u8)(gPlaySt.config & ~0x0C);
    PutImg_PrepItemUseUnk(0x5000, 5);
    EXPECT_EQ(gPaletteBuffer[5 * 16 + 1], kColour1[0]);
    gPlaySt.config = (u8)((gPlaySt.config & ~0x0C) | 2 << 2);
    EXPECT_EQ(gPaletteBuffer[5 * 16 + 1], kColour1[0]) << "nothing changes until a screen loads it";
    PutImg_PrepItemUseUnk(0x5000, 5);
    EXPECT_EQ(GetPrepWindowColour(), 2);
    EXPECT_EQ(gPaletteBuffer[5 * 16 + 1], kColour1[2]);
    EXPECT_NE(*reinterpret_cast<const u32*>(0x06005000), 0u) << "the window tiles";
    // The play state is global and this test has no fixture to reset it, so the setting is put
    // back for later tests.
    gPlaySt.config = (u8)(gPlaySt.config & ~0x0C);
}

class PrepItemPanelTest : public preptest::PrepScreenTest {};

TEST_F(PrepItemPanelTest, ItemsTheUnitCannotUseAreGrey) {
    SetLang(1);
    ResetText();
    Unit* unit = Put(1, 1);
    for (u16& item : unit->items) item = 0;
    unit->items[0] = (u16)MakeNewItem(kIronSword);
    unit->items[1] = (u16)MakeNewItem(kIronLance);
    // Only the first rank is given, which is enough for the sword but not for the lance.
    for (u8& rank : unit->ranks) rank = 0;
    unit->ranks[0] = 1;
    Text texts[5];
    for (Text& t : texts) InitText(&t, 9);
    u16* at = gBG0TilemapBuffer + 9 * 32 + 2;
    // A marker value that differs from a cleared cell's 0, so the checks can tell cells the draw
    // cleared from cells it never touched.
    for (int i = 0; i < 10 * 32; i++) at[i] = 0xFFFF;
    DrawPrepScreenItems(at, texts, unit, 0);
    EXPECT_EQ(texts[0].colour, TEXT_COLOR_SYSTEM_WHITE);
    EXPECT_EQ(texts[1].colour, TEXT_COLOR_SYSTEM_GRAY);
    EXPECT_NE(at[0], 0) << "the sword's icon";
    EXPECT_NE(at[2 * 32], 0) << "the lance's icon, two rows down";
    EXPECT_EQ(at[4 * 32], 0) << "an empty slot draws nothing";
    EXPECT_EQ(at[9 * 32 + 11], 0) << "12 x 10 tiles cleared";
    EXPECT_EQ(at[12], 0xFFFF) << "and no more";
    // Drawn over the earlier list, so the sword's icon has to be wiped even though there is no
    // item to draw.
    unit->items[0] = unit->items[1] = 0;
    DrawPrepScreenItems(at, texts, unit, 0);
    EXPECT_EQ(at[0], 0) << "an empty inventory only clears";
}

}  // namespace
