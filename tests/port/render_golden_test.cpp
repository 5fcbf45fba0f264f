// Golden pictures: small fixed scenes render to committed frame hashes, and a few committed
// PPM crops (looked at when they were made) are reproduced byte for byte.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/port/render_scene.h"
#include "tests/support/run_program.h"

using namespace render_scene;

namespace {

// Tile 1..4: an asymmetric "F" (1), a diagonal (2), a frame (3), a solid (4).
void PatternTiles(int charBlock) {
    // The value rises with the column (row 0 holds 1 to 8), so a horizontal flip reverses the
    // colours as well as the shape.
    Tile4(BgTile(charBlock, 1), [](int c, int r) { return r == 0 || (c == 0) || (r == 3 && c < 5) ? 1 + c : 0; });
    Tile4(BgTile(charBlock, 2), [](int c, int r) { return c == r ? 9 : (c + 1 == r ? 10 : 0); });
    Tile4(BgTile(charBlock, 3), [](int c, int r) { return c == 0 || r == 0 || c == 7 || r == 7 ? 11 : 0; });
    Tile4(BgTile(charBlock, 4), [](int c, int r) { return 12 + ((c + r) & 3); });
}

void GradientPalettes() {
    // Value 0 of each bank is skipped because it is the transparent index. Red and blue follow v,
    // green follows the bank; the largest channel is 30, so no field spills into the next.
    for (int b = 0; b < 16; b++)
        for (int v = 1; v < 16; v++)
            Pltt()[b * 16 + v] = (u16)((v * 2) | (b * 2) << 5 | ((15 - v) * 2) << 10);
    // The sprite half is the complement of the background half: no channel borrows from its
    // neighbour, so 2 becomes 29.
    for (int i = 0; i < 256; i++) Pltt()[256 + i] = (u16)(0x7FFF - Pltt()[i]);
    // Set after the inversion, so entry 256 comes from the earlier entry 0, not from this backdrop
    // colour.
    Pltt()[0] = 0x2108;
}

void SceneWrap512() {
    ClearMachine();
    GradientPalettes();
    PatternTiles(0);
    // Each of the four screen blocks 8 to 11 gets its own palette bank, so the picture shows which
    // block a pixel came from.
    for (int b = 0; b < 4; b++)
        for (int r = 0; r < 32; r++)
            for (int c = 0; c < 32; c++) MapEntry(8 + b, c, r, (u16)((1 + (c + r) % 4) | b << 12));
    Reg16(REG_ADDR_BG0CNT, 0xC000 | 8 << 8);
    // The map is 512 wide, so with offset 500 column 0 appears at screen x 12 (512 - 500). The
    // vertical offset wraps the same way, which brings all four blocks into view.
    Reg16(REG_ADDR_BG0HOFS, 500);
    Reg16(REG_ADDR_BG0VOFS, 500);
    Reg16(REG_ADDR_DISPCNT, 0x0100);
}

void SceneFlip() {
    ClearMachine();
    GradientPalettes();
    PatternTiles(0);
    // f fills the two flip bits: 0 none, 1 horizontal, 2 vertical, 3 both. The copies sit in
    // columns 0, 2, 4 and 6.
    for (int f = 0; f < 4; f++) MapEntry(8, f * 2, 0, (u16)(1 | f << 10 | 3 << 12));
    Reg16(REG_ADDR_BG0CNT, 8 << 8);
    Reg16(REG_ADDR_DISPCNT, 0x0100);
}

void SpritesInARow() {
    SolidTile4(ObjTile(1), 5);
    Tile4(ObjTile(2), [](int c, int r) { return (c ^ r) & 1 ? 7 : 0; });
    for (int i = 0; i < 8; i++) SetSprite(i, (u16)(20 + i * 10), (u16)((16 + i * 24) | (i & 1) << 14), (u16)(1 + (i & 1)));
}

void SceneMode2() {
    SceneWrap512();
    SpritesInARow();
    // Mode 2 has only the affine BG2 and BG3, so the text layer set up by SceneWrap512 is not
    // shown as such.
    Reg16(REG_ADDR_DISPCNT, 0x1F42);
}

void SceneLayers1() {
    SceneWrap512();
    for (int r = 0; r < 32; r++)
        for (int c = 0; c < 32; c++) MapEntry(4, c, r, (u16)(3 | 5 << 12));
    Reg16(REG_ADDR_BG1CNT, 4 << 8);
    Reg16(REG_ADDR_DISPCNT, 0x0300);
    // The mask is renderer state, not a machine register, so it outlives the scene and the tests
    // put it back to 15.
    RenderSetLayerMask(1);
}

void SceneBudget() {
    ClearMachine();
    GradientPalettes();
    // A 64 x 32 picture in 1D order: tiles 8..39, a stripe pattern that shows the rows.
    for (int t = 0; t < 32; t++) Tile4(ObjTile(8 + t), [t](int c, int r) { return (t / 8 + r) % 4 == 0 ? 0 : 1 + (t + c) % 15; });
    for (int i = 0; i < 128; i++) SetSprite(i, 0x4000, (u16)(0xC000 | (i * 13) % 240), (u16)(8 | (i % 16) << 12));
    Reg16(REG_ADDR_DISPCNT, 0x1040);
}

void SceneWindowWrap() {
    SceneWrap512();
    for (int r = 0; r < 32; r++)
        for (int c = 0; c < 32; c++) MapEntry(4, c, r, (u16)(4 | 9 << 12));
    Reg16(REG_ADDR_BG1CNT, 4 << 8 | 1);
    // Left edge 200 lies past right edge 40, so the window covers x 200..239 and 0..39. BG0 shows
    // inside it and BG1 outside.
    Reg16(REG_ADDR_WIN0H, 200 << 8 | 40);
    Reg16(REG_ADDR_WIN0V, 0 << 8 | 160);
    Reg16(REG_ADDR_WININ, 0x0001);
    Reg16(REG_ADDR_WINOUT, 0x0002);
    Reg16(REG_ADDR_DISPCNT, 0x2300);
}

void SceneEva20() {
    SceneWindowWrap();
    // Drops the window enable bit, so both layers cover the whole screen and blend everywhere.
    Reg16(REG_ADDR_DISPCNT, 0x0300);
    Reg16(REG_ADDR_BLDCNT, 0x0241);
    Reg16(REG_ADDR_BLDALPHA, 0x0414);   // EVA 20 (as 16), EVB 4
}

void SceneEvy16() {
    SceneEva20();
    Reg16(REG_ADDR_BLDCNT, 0x0083);   // BG0 and BG1 brightened
    // 16 is the full step: every channel reaches 31 whatever it was before. That is why both blend
    // styles share one hash.
    Reg16(REG_ADDR_BLDY, 16);
}

void SceneEvy16Mhlv8() {
    SceneEvy16();
    gRenderBlendMode = 1;
}

void SceneBusy() { BuildBusyScene(); }
void SceneBusyNoise() { BuildBusyScene(true); }

struct Golden {
    const char* name;
    void (*build)();
    u32 hash;
};

const Golden kGolden[] = {
    {"wrap512", SceneWrap512, 0x7E4031C5},
    {"flip", SceneFlip, 0x343597B5},
    {"mode2", SceneMode2, 0x9F2839C5},
    {"layers1", SceneLayers1, 0x7E4031C5},   // BG1 masked off: the picture of wrap512
    {"budget", SceneBudget, 0x22E08161},
    {"window_wrap", SceneWindowWrap, 0x19416CA5},
    {"eva20", SceneEva20, 0xB1ED3C81},
    {"evy16", SceneEvy16, 0x43B759C5},
    {"evy16_mhlv8", SceneEvy16Mhlv8, 0x43B759C5},   // white in both styles
    {"busy", SceneBusy, 0x40B624BD},
    {"busy_noise", SceneBusyNoise, 0xFA6E7559},
    {"affine", BuildAffineScene, 0x14F39047},
};

// A crop of the frame as a PPM (the committed references are small).
std::vector<unsigned char> CropPpm(int x0, int y0, int w, int h) {
    std::vector<u16> px((size_t)(w * h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) px[(size_t)(y * w + x)] = Pixel(x0 + x, y0 + y);
    const std::string path = MakeTempDir() + "/crop.ppm";
    // A failed check does not return, so the read below still runs.
    EXPECT_EQ(RenderDumpPpm555Size(path.c_str(), px.data(), w, h), 0);
    return ReadBytes(path);
}

class RenderGoldenTest : public testing::Test {
protected:
    void SetUp() override { StartRenderer(); }
    void TearDown() override {
        RenderSetLayerMask(15);
        gRenderBlendMode = 0;
    }
    void Render(void (*build)()) {
        StartRenderer();
        build();
        RenderOneFrame();
    }
};

TEST_F(RenderGoldenTest, ScenesRenderToTheirCommittedHashes) {
    for (const Golden& g : kGolden) {
        Render(g.build);
        EXPECT_EQ(RenderFrameHash(), g.hash) << g.name << ": 0x" << std::hex << RenderFrameHash();
        // The check above is not fatal, so a scene whose hash differs is dumped too, before the
        // second frame is drawn.
        if (const char* dir = getenv("MV8PC_GOLDEN_DUMP"))
            RenderDumpPpm555((std::string(dir) + "/" + g.name + ".ppm").c_str(), gRenderFrame555);
        // Drawing the same machine again gives the same picture.
        RenderOneFrame();
        EXPECT_EQ(RenderFrameHash(), g.hash) << g.name << " (second frame)";
        // TearDown runs only after the whole loop, so the mask from layers1 and the mode from
        // evy16_mhlv8 are put back here before the next scene.
        RenderSetLayerMask(15);
        gRenderBlendMode = 0;
    }
}

TEST_F(RenderGoldenTest, BudgetSceneDrawsNineteenSpritesPerLineAndTripsOncePerLine) {
    Render(SceneBudget);
    EXPECT_EQ(RenderFxTripCount(RENDER_TRIP_OBJ_BUDGET), 32u);
    // Sprites 0..18 start at 0, 13, .., 234 and cover the line; below them is backdrop.
    EXPECT_NE(Pixel(239, 1), Pixel(239, 40));
    EXPECT_EQ(Pixel(239, 40), Pltt()[0]);
}

// Scenes of the kinds the benchmark measures, pinned before the renderer was made to skip
// what windows hide and to change its inner loops: each must draw the same picture.
TEST_F(RenderGoldenTest, BenchScenesRenderToTheirPinnedHashes) {
    const Golden scenes[] = {
        {"battle_map", BuildBattleMapScene, 0x10BA7C87},
        {"line_budget", BuildLineBudgetScene, 0xCB6172A4},
        {"window_heavy", BuildWindowHeavyScene, 0xAB72B577},
        {"window_a", BuildWindowSceneA, 0x427645F2},
        {"window_b", BuildWindowSceneB, 0x1A0CA8F8},
        {"window_c", BuildWindowSceneC, 0xF204F05E},
        {"window_d", BuildWindowSceneD, 0xBAE1B39B},
    };
    for (const Golden& g : scenes) {
        Render(g.build);
        EXPECT_EQ(RenderFrameHash(), g.hash) << g.name << ": 0x" << std::hex << RenderFrameHash();
    }
    // Kept out of the table because this scene is drawn by RenderFrameWithLineChanges, while
    // Render draws with RenderOneFrame.
    StartRenderer();
    BuildBusyScene();
    RenderFrameWithLineChanges();
    EXPECT_EQ(RenderFrameHash(), 0xF378A72Bu) << "line_changes: 0x" << std::hex << RenderFrameHash();
}

struct Crop {
    const char* file;
    void (*build)();
    int x, y, w, h;
};

TEST_F(RenderGoldenTest, CropsMatchTheCommittedPictures) {
    // The flip crop is wide enough for all four copies, which end at x 55, and the budget crop is
    // as tall as its sprites.
    const Crop crops[] = {
        {"flip.ppm", SceneFlip, 0, 0, 64, 8},
        {"window_wrap.ppm", SceneWindowWrap, 0, 0, 240, 8},
        {"budget.ppm", SceneBudget, 0, 0, 240, 32},
    };
    for (const Crop& c : crops) {
        Render(c.build);
        const std::vector<unsigned char> got = CropPpm(c.x, c.y, c.w, c.h);
        const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/port/render_golden/" + c.file;
        // With the variable set, the reference is replaced before it is read back, so the
        // comparison then checks only the write. Look at the new pictures before committing them.
        if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, got);
        EXPECT_EQ(got, ReadBytes(ref)) << c.file;
    }
}

}  // namespace
