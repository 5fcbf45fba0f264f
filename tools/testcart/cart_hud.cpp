// The map HUD's and the stat screen's graphics: the side windows' interface font (the HP bar's
// tiles among it), HP digits, status names, window frames and frame palettes, and the stat
// screen's backgrounds, halo, equipment frame and portrait-frame palettes. Plain patterns in
// distinct colours, so a frame shows which part is drawn. Each piece must end before the next
// fixed address; the ones without a fixed address lie in this section's own area
// (kTestCartHudArea, named in the campaign's assets.txt).
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "game/ui/minimap.h"
#include "game/ui/sidewindow.h"
#include "game/ui/statscreen.h"
#include "tools/testcart/testcart.h"

namespace {

// A 4-bit tile: colour a on the rows of the mask's set bits, colour b elsewhere.
void PutTile(std::vector<u8>& out, int a, int b, u8 rowMask) {
    for (int y = 0; y < 8; y++) {
        const u8 c = (u8)((rowMask >> y) & 1 ? a : b);
        for (int i = 0; i < 4; i++) out.push_back((u8)(c | c << 4));
    }
}

void Fail(const char* what, u32 address, size_t size, u32 room) {
    fprintf(stderr, "mkcart: hud: %s: %zu bytes at 0x%08X do not fit in %u\n", what, size, address, room);
    exit(1);
}

void PutRaw(u8* image, const char* what, u32 address, const std::vector<u8>& data, u32 room) {
    if (data.size() > room) Fail(what, address, data.size(), room);
    CartPutBytes(image, address, data.data(), (u32)data.size());
}

void PutPacked(u8* image, const char* what, u32 address, const std::vector<u8>& data, u32 room) {
    PutRaw(image, what, address, CartLZ77(data.data(), (u32)data.size()), room);
}

// A palette whose colours step from a base colour.
std::vector<u8> Palette(u16 base, u16 step) {
    std::vector<u8> out;
    for (int k = 0; k < 16; k++) {
        const u16 c = k == 0 ? 0 : (u16)((base + step * k) & 0x7FFF);
        out.push_back((u8)c);
        out.push_back((u8)(c >> 8));
    }
    return out;
}

// A tile map block (width - 1, height - 1, then the entries bottom row first) of the tiles.
std::vector<u8> Tsa(int w, int h, u16 (*entry)(int col, int row, int w, int h)) {
    std::vector<u8> out = {(u8)(w - 1), (u8)(h - 1)};
    for (int row = h - 1; row >= 0; row--)
        for (int col = 0; col < w; col++) {
            const u16 e = entry(col, row, w, h);
            out.push_back((u8)e);
            out.push_back((u8)(e >> 8));
        }
    return out;
}

// A window frame in the map's UI frame tiles (style 0: corners, edges, a shaded interior).
u16 FrameEntry(int col, int row, int w, int h) {
    static const u16 kModel[16] = {0x001, 0x002, 0x003, 0x005, 0x007, 0x008, 0x009, 0x00A,
                                   0x006, 0x009, 0x009, 0x00A, 0x01A, 0x01B, 0x01B, 0x021};
    const int r = row == 0 ? 0 : row == h - 1 ? 3 : row == 1 ? 1 : 2;
    const int c = col == 0 ? 0 : col == w - 1 ? 3 : col == 1 ? 1 : 2;
    return kModel[r * 4 + c];
}
// Labels: a run of the interface font's tiles 0x100 onward (the font lies at tile 0x100).
u16 LabelEntry(int col, int row, int w, int) { return (u16)(0x100 + row * w + col); }
// A background of 16 tiles in a diagonal pattern, palettes 12-15 by quarter.
u16 BgEntry(int col, int row, int, int) { return (u16)((((col + row) & 15)) | (12 + (row / 5 & 3)) << 12); }
u16 HaloEntry(int col, int row, int, int) { return (u16)((col + row) & 7); }
u16 EquipEntry(int col, int row, int, int) { return (u16)((col + row) & 3); }

// Tiles of the font: 118 tiles, tile n striped in colour 1 + n % 14; the HP bar's 21 tiles
// (64-84) fill a growing part of their width.
std::vector<u8> InterfaceFont() {
    std::vector<u8> tiles;
    for (int n = 0; n < 118; n++) {
        if (n >= 64 && n < 85) {
            const int level = n < 70 ? n - 64 : n < 79 ? n - 70 : n - 79;
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x += 2) {
                    const u8 lo = (u8)(y >= 2 && y <= 5 ? (x < level ? 12 : 3) : 0);
                    const u8 hi = (u8)(y >= 2 && y <= 5 ? (x + 1 < level ? 12 : 3) : 0);
                    tiles.push_back((u8)(lo | hi << 4));
                }
            continue;
        }
        PutTile(tiles, 1 + n % 14, 0, 0x5A);
    }
    return tiles;
}

}  // namespace

void WriteTestCartHud(u8* image) {
    // ---- Side windows ----
    PutPacked(image, "interface font", kRomGfxPlayerInterfaceFontTiles, InterfaceFont(),
              kRomGfxPlayerInterfaceNumbers - kRomGfxPlayerInterfaceFontTiles);
    std::vector<u8> digits;
    for (int d = 0; d < 11; d++) PutTile(digits, 1 + d, 0, (u8)(0xFF >> (7 - (d & 7))));
    PutPacked(image, "HP digits", kRomGfxPlayerInterfaceNumbers, digits, kRomGfxStatusText - kRomGfxPlayerInterfaceNumbers);
    std::vector<u8> status;
    for (int row = 0; row < 9; row++)
        for (int t = 0; t < 5; t++) PutTile(status, 2 + row, 0, (u8)(0x3C ^ t));
    PutRaw(image, "status names", kRomGfxStatusText, status, 9 * kStatusTextRowBytes);

    u32 at = kTestCartHudArea;
    auto area = [&](const std::vector<u8>& data) {
        PutRaw(image, "HUD area", at, data, kTestCartHudAreaEnd - at);
        at = (at + (u32)data.size() + 31) & ~31u;
    };
    auto check = [](u32 got, u32 want, const char* what) {
        if (got != want) {
            fprintf(stderr, "mkcart: hud: %s lies at 0x%08X, assets.txt gives 0x%08X\n", what, got, want);
            exit(1);
        }
    };
    check(at, kTestCartTsaTerrainBox, "gTSA_TerrainBox");
    area(Tsa(7, 7, FrameEntry));
    check(at, kTestCartTsaTerrainBoxBallistae, "gTSA_TerrainBox_Ballistae");
    area(Tsa(7, 7, FrameEntry));
    check(at, kTestCartTsaTerrainLabels, "Tsa_TerrainMapUi_Labels");
    area(Tsa(3, 3, LabelEntry));
    check(at, kTestCartTsaTerrainObstacleLabels, "Tsa_TerrainMapUi_ObstacleLabels");
    area(Tsa(3, 2, LabelEntry));
    check(at, kTestCartTsaTerrainObstacleFullHp, "Tsa_TerrainMapUi_ObstacleFullHp");
    area(Tsa(5, 2, LabelEntry));
    check(at, kTestCartTsaMinimugBox, "gTSA_MinimugBox");
    area(Tsa(13, 6, FrameEntry));
    check(at, kTestCartTsaGoalBoxOneLine, "gTSA_GoalBox_OneLine");
    area(Tsa(12, 4, FrameEntry));
    check(at, kTestCartTsaGoalBoxTwoLines, "gTSA_GoalBox_TwoLines");
    area(Tsa(12, 6, FrameEntry));
    check(at, kTestCartTsaBurstMiddle, "Tsa_UnitBurstMapUi_Middle");
    area(Tsa(8, 5, FrameEntry));
    check(at, kTestCartPalPlayerInterfaceBlue, "gPal_PlayerInterface_Blue");
    area(Palette(0x5000, 0x0421));
    check(at, kTestCartPalPlayerInterfaceRed, "gPal_PlayerInterface_Red");
    area(Palette(0x0014, 0x0421));
    check(at, kTestCartPalPlayerInterfaceGreen, "gPal_PlayerInterface_Green");
    area(Palette(0x0280, 0x0421));

    // ---- Minimap: 112 cells, cell n solid in colour 1 + n % 15 (the unit dots 29-31 a dot
    // in the middle of each quarter) ----
    std::vector<u8> cells;
    for (int n = 0; n < 112; n++) {
        if (n >= 29 && n <= 31) {
            for (int y = 0; y < 8; y++)
                for (int i = 0; i < 4; i++) cells.push_back((u8)((y % 4 == 1 || y % 4 == 2) && (i % 2 == 0) ? 0x10 * (n - 28) + 0x0 : 0));
            continue;
        }
        PutTile(cells, 1 + n % 15, 1 + n % 15, 0xFF);
    }
    PutPacked(image, "minimap cells", kRomGfxMinimapTiles, cells, kRomPalMinimapTiles - kRomGfxMinimapTiles);
    PutRaw(image, "minimap terrain palette", kRomPalMinimapTiles, Palette(0x0421, 0x0842), 32);
    PutRaw(image, "minimap unit palette", kRomPalMinimapObjects, Palette(0x001F, 0x0C00), 32);

    // ---- Stat screen ----
    PutRaw(image, "face frame palette", kRomPalStatscreenFaceDefault, Palette(0x1084, 0x0842), 32);
    PutRaw(image, "generic face frame palette", kRomPalStatscreenFaceGeneric, Palette(0x2108, 0x0421), 32);
    std::vector<u8> tiles;
    for (int n = 0; n < 4; n++) PutTile(tiles, 3 + n, 1, 0x81);
    PutPacked(image, "equipment frame", kRomImgStatscreenEquipmentFrame, tiles,
              kRomImgStatscreenEquipmentText - kRomImgStatscreenEquipmentFrame);
    tiles.clear();
    for (int n = 0; n < 16; n++) PutTile(tiles, 5 + n % 8, 0, 0x66);
    PutPacked(image, "equipment title", kRomImgStatscreenEquipmentText, tiles,
              kRomPalStatscreenEquipmentText - kRomImgStatscreenEquipmentText);
    PutRaw(image, "equipment palette", kRomPalStatscreenEquipmentText, Palette(0x7C00, 0x0421), 32);
    PutRaw(image, "equipment frame map", kRomTsaStatscreenEquipmentBG, Tsa(16, 2, EquipEntry),
           kRomTsaStatscreenEquipedWeaponHighlight - kRomTsaStatscreenEquipmentBG);
    PutRaw(image, "equipped highlight", kRomTsaStatscreenEquipedWeaponHighlight, Tsa(15, 1, EquipEntry),
           kRomImgStatscreenObjs - kRomTsaStatscreenEquipedWeaponHighlight);
    tiles.clear();
    for (int n = 0; n < 32; n++) PutTile(tiles, 1 + n % 15, 0, 0x3C);
    PutPacked(image, "stat screen objects", kRomImgStatscreenObjs, tiles, 0x08A02C34 - kRomImgStatscreenObjs);
    tiles.clear();
    for (int n = 0; n < 16; n++) PutTile(tiles, 1 + n % 4, 5 + n % 3, (u8)(0x11 << (n & 3)));
    PutPacked(image, "stat screen background", kRomImgStatscreenBG, tiles, kRomTsaStatscreenBG - kRomImgStatscreenBG);
    PutRaw(image, "stat screen background map", kRomTsaStatscreenBG, Tsa(30, 20, BgEntry),
           kRomPalStatscreenBG - kRomTsaStatscreenBG);
    std::vector<u8> bgPalettes;
    for (int p = 0; p < 4; p++) {
        const std::vector<u8> pal = Palette((u16)(0x0C63 + 0x0400 * p), 0x0020);
        bgPalettes.insert(bgPalettes.end(), pal.begin(), pal.end());
    }
    PutRaw(image, "stat screen background palettes", kRomPalStatscreenBG, bgPalettes, 128);
    tiles.clear();
    for (int n = 0; n < 8; n++) PutTile(tiles, 1 + n, 0, 0x18);
    PutPacked(image, "halo", kRomImgStatscreenHalo, tiles, kRomTsaStatscreenHalo - kRomImgStatscreenHalo);
    PutRaw(image, "halo map", kRomTsaStatscreenHalo, Tsa(10, 8, HaloEntry), kRomPalStatscreenHalo - kRomTsaStatscreenHalo);
    PutRaw(image, "halo palette", kRomPalStatscreenHalo, Palette(0x3DEF, 0x0421), 32);
}
