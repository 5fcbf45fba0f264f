// The chapter map and the grids: loading the test campaign's chapters from the test
// cartridge, drawing and scrolling the map layer, the unit, fog, torch and mine refresh, and
// the refusal of maps that do not fit the grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"
#include "tools/testcart/testcart.h"
#include "tests/game/bmap/bmmap_fixture.h"

using namespace bmmaptest;

namespace {

// Chapter 0's terrain, row by row (water 21, plain 1, forest 12, wall 27, door 30, chest 33,
// roof 34, fort 13).
const u8 kGoldenTerrainT00[12][20] = {
    {21, 21, 21, 21, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {21, 21, 1, 1, 12, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 34, 34, 1},
    {21, 1, 1, 1, 12, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 34, 1},   // the village's gate under the roof
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 27, 1, 1, 1, 1, 30, 1, 33},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 27, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 13, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 12, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 12, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {21, 21, 21, 21, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 21, 21},
};

// The metatile of a terrain in the test tileset (each terrain has one).
int MetatileOfTerrain(int terrain) {
    for (int n = 1; n < kTestTileCount; n++)
        if (kTestTileTerrain[n] == terrain) return n;
    return -1;
}

// The BG word the map layer shows for corner k (0 top-left .. 3 bottom-right) of a metatile.
u16 ExpectedWord(int metatile, int k, u16 palette) {
    u16 word = (u16)(4 * metatile + k);
    if (metatile == kTestTileForest && k == 1) word |= 0x400;
    return (u16)(word + palette);
}

}  // namespace

TEST_F(BmMapTest, ChapterMapFillsTheGridsFromTheCartridge) {
    LoadChapter(0);
    ASSERT_EQ(gBmMapSize.x, 20);
    ASSERT_EQ(gBmMapSize.y, 12);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 20; x++) {
            EXPECT_EQ(gBmMapTerrain[y][x], kGoldenTerrainT00[y][x]) << x << ", " << y;
            EXPECT_EQ(gBmMapUnit[y][x], 0);
            EXPECT_EQ(gBmMapBaseTiles[y][x], 4 * MetatileOfTerrain(kGoldenTerrainT00[y][x]));
        }
    for (int x = 0; x < 20; x++) EXPECT_EQ(gBmMapBaseTiles[12][x], 0) << "the extra row is zero";
    EXPECT_EQ(gBmSt.cameraMaxX, (20 - 15) * 16);
    EXPECT_EQ(gBmSt.cameraMaxY, (12 - 10) * 16);
    // Every grid sits in its own pool, row -2 to row height + 1 addressable.
    EXPECT_EQ((void*)(gBmMapUnit - 2), (void*)sBmMapUnitPool);
    EXPECT_EQ((void*)(gBmMapRange - 2), (void*)sBmMapRangePool);
    EXPECT_EQ(gBmMapTerrain[1] - gBmMapTerrain[0], 22);
    EXPECT_EQ(gBmMapTerrain[-1][3], 0) << "the border rows are cleared";
    EXPECT_EQ(GetTrueTerrainAt(12, 3), 27);
}

TEST_F(BmMapTest, ChapterGraphicsGoToVramAndThePaletteBuffer) {
    std::memset(HlvPtr(HLV_VRAM_BASE + 0x8000), 0xEE, 0x8000);
    LoadChapter(0);
    // Metatile n's top-left tile is tile 4n; the second part's first tile is a plain's.
    const u8* tiles = HlvPtr<const u8>(HLV_VRAM_BASE + 0x8000);
    for (int n = 0; n < kTestTileCount; n++) EXPECT_EQ(tiles[4 * n * 32] & 15, kTestTileFirstColour[n]) << "metatile " << n;
    EXPECT_NE(tiles[4 * kTestTileCount * 32 - 1], 0xEE) << "the 40 tiles of the first part";
    EXPECT_EQ(HlvPtr<const u8>(HLV_VRAM_BASE + 0xC000)[0] & 15, kTestTileFirstColour[kTestTilePlain]) << "second part: its first tile";
    EXPECT_EQ(HlvPtr<const u8>(HLV_VRAM_BASE + 0xC000)[4 * 32], 0xEE) << "the second part is 4 tiles";
    for (int k = 0; k < 16; k++) {
        EXPECT_EQ(gPaletteBuffer[6 * 16 + k], kTestMapPalette[k]) << k;
        EXPECT_EQ(gPaletteBuffer[11 * 16 + k], TestMapFoggedColour(k)) << "the fogged squares' palette " << k;
    }
    EXPECT_EQ(gPaletteBuffer[15 * 16 + 15], kTestMapPalette[15]);

    // Chapter 1 has no second part: what is there stays.
    std::memset(HlvPtr(HLV_VRAM_BASE + 0xC000), 0xEE, 32);
    LoadChapter(1);
    EXPECT_EQ(gBmMapSize.x, 15);
    EXPECT_EQ(gBmMapSize.y, 10);
    EXPECT_EQ(gBmSt.cameraMaxX, 0);
    EXPECT_EQ(gBmSt.cameraMaxY, 0);
    EXPECT_EQ(HlvPtr<const u8>(HLV_VRAM_BASE + 0xC000)[0], 0xEE);
    EXPECT_EQ(gBmMapTerrain[4][7], 13);
}

TEST_F(BmMapTest, MapLayerShowsTheFifteenByTenSquaresAtTheCamera) {
    LoadChapter(0);
    RefreshEntityBmMaps();
    const struct { int cameraX, cameraY; } cases[] = {{0, 0}, {5 * 16, 2 * 16}, {3 * 16 + 5, 16}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << ", " << c.cameraY);
        std::memset(gBG3TilemapBuffer, 0, sizeof(gBG3TilemapBuffer));
        gBmSt.cameraX = (s16)c.cameraX;
        gBmSt.cameraY = (s16)c.cameraY;
        RenderBmMap();
        int ox = c.cameraX / 16, oy = c.cameraY / 16;
        EXPECT_EQ(gBmSt.mapRenderOriginX, ox);
        EXPECT_EQ(gBmSt.mapRenderOriginY, oy);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 15; x++) {
                int metatile = MetatileOfTerrain(kGoldenTerrainT00[oy + y][ox + x]);
                for (int k = 0; k < 4; k++)
                    ASSERT_EQ(gBG3TilemapBuffer[(2 * y + k / 2) * 32 + 2 * x + k % 2], ExpectedWord(metatile, k, 0x6000))
                        << "square " << ox + x << ", " << oy + y << " corner " << k;
            }
        for (int x = 30; x < 32; x++) EXPECT_EQ(gBG3TilemapBuffer[x], 0) << "the 16th column is left";
        EXPECT_EQ(gLCDControlBuffer.bgoffset[3].x, 0);
        EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0x1F00);
    }
}

namespace {
// Tilemap words that changed since `before`.
std::vector<int> ChangedWords(const u16* before) {
    std::vector<int> changed;
    for (int i = 0; i < 0x400; i++)
        if (gBG3TilemapBuffer[i] != before[i]) changed.push_back(i);
    return changed;
}
}  // namespace

TEST_F(BmMapTest, ScrollingAcrossATileBoundaryDrawsOneColumnOrLine) {
    LoadChapter(0);
    RefreshEntityBmMaps();
    // from -> to along one axis; the ring column (or line) expected to be drawn, -1 none.
    const struct { bool vertical; int from, to, ring; int mapLine; } cases[] = {
        {false, 16, 17, (1 + 15 - 1) & 15, 16},   // right by 1 into a new square: column 15
        {false, 17, 18, -1, 0},                   // within a square: nothing
        {false, 16, 15, (0 - 1) & 15, 0},          // left by 1: column 0
        {false, 32, 48, (3 + 15 - 1) & 15, 18},   // right by a whole square
        {true, 16, 17, (1 + 10 - 1) & 15, 11},    // down: line 10
        {true, 17, 31, -1, 0},
        {true, 16, 15, (0 - 1) & 15, 0},          // up: line 0
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "y " : "x ") << c.from << " -> " << c.to);
        gBmSt.cameraX = gBmSt.cameraY = 16;
        RenderBmMap();
        (c.vertical ? gBmSt.cameraY : gBmSt.cameraX) = (s16)c.from;
        gBmSt.cameraPrevX = gBmSt.cameraX;
        gBmSt.cameraPrevY = gBmSt.cameraY;
        std::fill(std::begin(gBG3TilemapBuffer), std::end(gBG3TilemapBuffer), (u16)0xFFFF);
        u16 before[0x400];
        std::memcpy(before, gBG3TilemapBuffer, sizeof(before));
        (c.vertical ? gBmSt.cameraY : gBmSt.cameraX) = (s16)c.to;
        UpdateBmMapDisplay();
        std::vector<int> changed = ChangedWords(before);
        if (c.ring < 0) {
            EXPECT_TRUE(changed.empty());
        } else {
            int squares = c.vertical ? 16 : 11;
            ASSERT_EQ(changed.size(), (size_t)(4 * squares));
            for (int i : changed) EXPECT_EQ((c.vertical ? i / 32 : i % 32) / 2, c.ring) << "word " << i;
            // The first square of the line or column is the map square it shows.
            int mapX = c.vertical ? 1 : c.mapLine, mapY = c.vertical ? c.mapLine : 1;
            if (mapX < 20 && mapY < 12) {
                int tx = (mapX - 1) & 15, ty = (mapY - 1) & 15;
                int metatile = MetatileOfTerrain(kGoldenTerrainT00[mapY][mapX]);
                EXPECT_EQ(gBG3TilemapBuffer[2 * ty * 32 + 2 * tx], ExpectedWord(metatile, 0, 0x6000));
            }
        }
        EXPECT_EQ(gBmSt.cameraPrevX, gBmSt.cameraX);
        EXPECT_EQ(gLCDControlBuffer.bgoffset[3].x, (u16)(gBmSt.cameraX - 16));
        EXPECT_EQ(gLCDControlBuffer.bgoffset[3].y, (u16)(gBmSt.cameraY - 16));
    }
}

TEST_F(BmMapTest, EdgesDrawTheHalfShownColumnAndLine) {
    LoadChapter(0);
    RefreshEntityBmMaps();
    gBmSt.cameraX = 16 + 4;
    gBmSt.cameraY = 16;
    std::fill(std::begin(gBG3TilemapBuffer), std::end(gBG3TilemapBuffer), (u16)0xFFFF);
    RenderBmMap();
    u16 before[0x400];
    std::memcpy(before, gBG3TilemapBuffer, sizeof(before));
    Ostravel_RenderBmMapEdges();
    std::vector<int> changed = ChangedWords(before);
    EXPECT_EQ(changed.size(), 11u * 4) << "column 15 only: the camera y is on a tile boundary";
}

TEST_F(BmMapTest, FogGridRefreshFromUnitsTorchesAndMines) {
    LoadChapter(0);
    gPlaySt.chapterVisionRange = 2;
    gPlaySt.faction = FACTION_BLUE;
    Unit* lord = PutUnit(0x01, kLordChar, 2, 3);
    Unit* soldier = PutUnit(0x81, kSoldierChar, 10, 3);
    Unit* hidden = PutUnit(0x82, kSoldierChar, 3, 4);   // within the lord's sight
    RefreshEntityBmMaps();
    EXPECT_EQ(gBmMapUnit[3][2], lord->index);
    EXPECT_NE(gBmMapFog[3][2], 0);
    EXPECT_NE(gBmMapFog[5][2], 0) << "distance 2";
    EXPECT_EQ(gBmMapFog[6][2], 0) << "distance 3";
    EXPECT_EQ(gBmMapUnit[3][10], 0) << "an enemy in fog is left off the unit grid";
    EXPECT_EQ(gBmMapHidden[3][10] & 1, 1);
    EXPECT_TRUE(soldier->state & US_BIT9);
    EXPECT_EQ(gBmMapUnit[4][3], hidden->index);
    EXPECT_EQ(gBmMapHidden[9][3] & 2, 2) << "the chapter's mine";

    // A torch lights the soldier's square: seen again, the soldier is back on the grid.
    AddTrap(10, 4, TRAP_TORCHLIGHT, 1);
    RefreshEntityBmMaps();
    EXPECT_EQ(gBmMapUnit[3][10], soldier->index);
    EXPECT_FALSE(soldier->state & US_BIT9);
    EXPECT_TRUE(soldier->state & US_BIT8);

    // In the enemy phase every enemy is on the unit grid; the seen bit follows the fog.
    soldier->state = 0;
    soldier->xPos = 15;
    gPlaySt.faction = FACTION_RED;
    RefreshEntityBmMaps();
    EXPECT_EQ(gBmMapUnit[3][15], soldier->index);
    EXPECT_TRUE(soldier->state & US_BIT9);
    EXPECT_EQ(gBmMapHidden[3][15], 0);

    // A unit on the mine hides it.
    lord->xPos = 3;
    lord->yPos = 9;
    RefreshEntityBmMaps();
    EXPECT_EQ(gBmMapHidden[9][3] & 2, 0);
}

TEST_F(BmMapTest, WithoutFogEverySquareIsSeenAndUsesPalette6) {
    LoadChapter(0);
    PutUnit(0x81, kSoldierChar, 10, 3);
    RefreshEntityBmMaps();
    for (int y = -2; y < 14; y++)
        for (int x = 0; x < 22; x++) ASSERT_EQ(gBmMapFog[y][x], 1) << x << ", " << y;
    EXPECT_EQ(gBmMapUnit[3][10], 0x81);
    RenderBmMap();
    for (int i = 0; i < 20 * 32; i++) {
        if (i % 32 >= 30) continue;
        ASSERT_EQ(gBG3TilemapBuffer[i] & 0xF000, 0x6000) << i;
    }

    // A fogged square takes palette 11.
    gBmMapFog[0][0] = 0;
    RenderBmMap();
    EXPECT_EQ(gBG3TilemapBuffer[0], ExpectedWord(kTestTileWater, 0, 0xB000));
    EXPECT_EQ(gBG3TilemapBuffer[33], ExpectedWord(kTestTileWater, 3, 0xB000));
}

TEST_F(BmMapTest, WideViewTileWordsStopAtTheMapEdge) {
    LoadChapter(0);
    RefreshEntityBmMaps();
    u16 words[4];
    const struct { int x, y; bool ok; } cases[] = {{0, 0, true}, {19, 11, true}, {20, 0, false},
                                                   {0, 12, false}, {-1, 3, false}, {4, -1, false}};
    for (auto c : cases) EXPECT_EQ(PortWide_BmTileWords(c.x, c.y, words), c.ok) << c.x << ", " << c.y;
    ASSERT_TRUE(PortWide_BmTileWords(4, 1, words));
    for (int k = 0; k < 4; k++) EXPECT_EQ(words[k], ExpectedWord(kTestTileForest, k, 0x6000));
    gBmMapFog[1][4] = 0;
    ASSERT_TRUE(PortWide_BmTileWords(4, 1, words));
    EXPECT_EQ(words[0], ExpectedWord(kTestTileForest, 0, 0xB000));
    gBmMapBaseTiles[1][4] = kMaxMetatileValue + 1;
    EXPECT_FALSE(PortWide_BmTileWords(4, 1, words));
}

TEST_F(BmMapTest, MovementViewMarksReachableAndInRangeSquares) {
    LoadChapter(0);
    BmMapFill(gBmMapMovement, 0xFF);
    BmMapFill(gBmMapRange, 0);
    gBmMapMovement[0][0] = 3;
    gBmMapRange[0][1] = 1;
    gBmMapRange[0][2] = 1;
    u16 tilemap[0x400] = {};
    tilemap[2 * 2] = 0x1234;   // something already drawn at the third square
    DisplayMovementViewTile(tilemap, 0, 0, 0, 0);
    DisplayMovementViewTile(tilemap, 1, 0, 1, 0);
    DisplayMovementViewTile(tilemap, 2, 0, 2, 0);
    DisplayMovementViewTile(tilemap, 3, 0, 3, 0);
    EXPECT_EQ(tilemap[0], 0x4280);
    EXPECT_EQ(tilemap[33], 0x4283);
    EXPECT_EQ(tilemap[2], 0x5280);
    EXPECT_EQ(tilemap[35], 0x5283);
    EXPECT_EQ(tilemap[4], 0x5284);
    EXPECT_EQ(tilemap[6], 0);
}

TEST_F(BmMapTest, BlankTilesAreTheFirstMetatilesTiles) {
    LoadChapter(0);
    gPaletteBuffer[0] = 0x7FFF;
    ClearTileRigistry();
    RegisterTilesetBlankTiles();
    EXPECT_EQ(gPaletteBuffer[0], 0);
    ASSERT_EQ(gFrameTmRegisterConfig.count, 4u);
    // Metatile 0's tiles 0-3, as tiles 0x400-0x403 of the BG tile space.
    for (int k = 0; k < 4; k++) EXPECT_EQ(gFrameTmRegister[k].dst, HLV_VRAM_BASE + 32u * (0x400 + k));
    ClearTileRigistry();
}

// ---- Refused maps ----

namespace {
// A plain (format 0) stream of a map of the given size, with `declared` bytes after the
// width and height (the real count when negative).
void PutExtraMap(int width, int height, int declared = -1) {
    u32 payload = declared < 0 ? 2 + 2u * width * height : (u32)declared + 2;
    std::memset(gGenericBuffer, 0, sizeof(gGenericBuffer));
    u32 header = (payload + 4) << 8;
    std::memcpy(gGenericBuffer, &header, 4);
    gGenericBuffer[4] = (u8)width;
    gGenericBuffer[5] = (u8)height;
    for (u32 i = 2; i < payload && 4 + i < sizeof(gGenericBuffer); i += 2) gGenericBuffer[4 + i] = 4;
}
}  // namespace

TEST_F(BmMapTest, ExtraMapIsCheckedAgainstThePoolsAndTheBuffer) {
    SetSramFastFunc();
    const struct { int width, height, declared; bool ok; } cases[] = {
        {20, 12, -1, true},
        {31, 33, -1, true},      // 1,023 squares, (33 + 4) x (31 + 6) = 1,369
        {32, 32, -1, false},     // 1,024 squares
        {200, 5, -1, true},      // (5 + 4) x (200 + 6) = 1,854
        {255, 4, -1, false},     // 1,020 squares but (4 + 4) x (255 + 6) = 2,088 pool bytes
        {5, 250, -1, false},
        {0, 10, -1, false},
        {20, 12, 100, false},    // the stream holds fewer values than the size says
        {20, 12, 3000, false},   // more than the map buffer holds
        {10, 5, -1, true},       // smaller than the screen
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.declared);
        PutExtraMap(c.width, c.height, c.declared);
        u8* after = HlvPtr(0x02001000 + kBmMapBufferSize);   // free memory after the buffer
        std::memset(after, 0xAB, 4);
        int ok = UnpackChapterMap(gBmMapBuffer, kExtraMapChapter);
        EXPECT_EQ(ok != 0, c.ok);
        EXPECT_EQ(after[0], 0xAB) << "nothing written past the map buffer";
        if (c.ok) {
            EXPECT_EQ(gBmMapSize.x, c.width);
            EXPECT_EQ(gBmMapSize.y, c.height);
        } else {
            EXPECT_EQ(gBmMapSize.x, 0);
            EXPECT_EQ(gBmMapSize.y, 0);
        }
        EXPECT_GE(gBmSt.cameraMaxX, 0) << "a map narrower than the screen keeps the camera at 0";
        EXPECT_GE(gBmSt.cameraMaxY, 0);
    }
    EXPECT_EQ(BmMapSizeFits(1, 278), 1);
    EXPECT_EQ(BmMapSizeFits(1, 279), 0);
}

TEST_F(BmMapTest, RefusedMapLoadsAsAnEmptyMap) {
    SetSramFastFunc();
    PutExtraMap(64, 64);
    InitChapterMap(kExtraMapChapter);
    EXPECT_EQ(gBmMapSize.x, 0);
    RefreshEntityBmMaps();
    RenderBmMap();
    EXPECT_EQ(GetTrueTerrainAt(0, 0), GetTrueTerrainAt(5, 5));
}

TEST_F(BmMapTest, AMissingMapIsLoggedAsMissing) {
    SetSramFastFunc();
    std::memset(gGenericBuffer, 0, sizeof(gGenericBuffer));   // no map data: 0 bytes unpacked
    testing::internal::CaptureStdout();
    int ok = UnpackChapterMap(gBmMapBuffer, kExtraMapChapter);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, 0);
    EXPECT_NE(log.find("[bmmap] chapter " + std::to_string(kExtraMapChapter) + ": the map is missing"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("does not fit"), std::string::npos) << log;
}
