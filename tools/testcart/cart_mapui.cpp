// The map interface's graphics: the range overlay's squares and ramps, the battle forecast's
// window layouts, multiplier sprites and frame palettes, the steal window and the phase
// banner's emblem, titles, squares and palettes. Distinct patterns and colours, so a frame
// shows which one is drawn.
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

// A 4-bit tile whose pixels are colour c where the test holds.
template <typename F>
void PutTile(std::vector<u8>& out, F colourAt) {
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x += 2) out.push_back((u8)(colourAt(x, y) | colourAt(x + 1, y) << 4));
}

void PutPacked(u8* image, u32 address, const std::vector<u8>& data) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
}

void PutPalette(u8* image, u32 address, int colours, u16 (*colour)(int)) {
    for (int i = 0; i < colours; i++) CartPut16(image, address + 2u * (u32)i, colour(i));
}

// A 16 x 16 square of four tiles, filled within `half` pixels of its centre.
void PutSquare(std::vector<u8>& out, int half, int colour) {
    for (int q = 0; q < 4; q++)
        PutTile(out, [&](int x, int y) {
            const int px = x + (q & 1) * 8, py = y + (q >> 1) * 8;
            const bool in = 2 * px + 1 > 16 - 2 * half && 2 * px + 1 < 16 + 2 * half && 2 * py + 1 > 16 - 2 * half &&
                            2 * py + 1 < 16 + 2 * half;
            return in ? colour : 0;
        });
}

void WriteRangeOverlay(u8* image) {
    // Five growing squares and the full square: 128 bytes each, one 8 x 8 quarter repeated.
    for (int frame = 0; frame < 6; frame++) {
        std::vector<u8> tiles;
        const int half = frame == 5 ? 8 : 2 + frame;
        PutSquare(tiles, half, 1 + frame % 2);
        CartPutBytes(image, kTestCartLimitViewSquares + 128u * (u32)frame, tiles.data(), 128);
    }
    // Ramps of 47 colours: blue, red, green, each brightening then darkening.
    const u32 ramps[3] = {kTestCartPalLimitViewBlue, kTestCartPalLimitViewRed, kTestCartPalLimitViewGreen};
    for (int r = 0; r < 3; r++)
        for (int i = 0; i < 47; i++) {
            const int v = 8 + (i < 24 ? i : 47 - i) / 2;
            CartPut16(image, ramps[r] + 2u * (u32)i, (u16)(v << (r == 0 ? 10 : r == 1 ? 0 : 5)));
        }
}

void WriteForecast(u8* image) {
    // The window layouts: a border of tile 1 round tile 2 (palette 0, the forecast adds its
    // own base).
    const struct { u32 at; int rows; } layouts[2] = {{kTestCartTsaForecastStandard, 16}, {kTestCartTsaForecastExtended, 20}};
    for (const auto& l : layouts) {
        const u8 head[2] = {9, (u8)(l.rows - 1)};
        CartPutBytes(image, l.at, head, 2);
        for (int row = 0; row < l.rows; row++)
            for (int col = 0; col < 10; col++) {
                const bool border = row == 0 || col == 0 || row == l.rows - 1 || col == 9;
                CartPut16(image, l.at + 2 + 2u * (u32)(row * 10 + col), border ? 1 : 2);
            }
    }
    // The multipliers: "x2" stripes and "x4" checks, 4 x 2 tiles.
    std::vector<u8> tiles;
    for (int t = 0; t < 8; t++) PutTile(tiles, [t](int x, int y) { return t < 4 ? ((x + y) % 4 ? 0 : 1 + t % 3) : ((x / 2 + y / 2) % 2 ? 2 : 0); });
    PutPacked(image, kTestCartForecastX2x4Gfx, tiles);
    PutPalette(image, kTestCartForecastX2x4Pal, 16, [](int i) { return (u16)(i ? 0x7C00 | i * 2 : 0); });
    // The frame palettes of the four factions.
    const u32 frames[4] = {kTestCartUiFramePaletteA, kTestCartUiFramePaletteA + 0x20, kTestCartUiFramePaletteA + 0x40,
                           kTestCartUiFramePaletteA + 0x60};
    for (int f = 0; f < 4; f++)
        for (int i = 0; i < 16; i++) CartPut16(image, frames[f] + 2u * (u32)i, (u16)(i ? (i << (5 * (f % 3))) | f << 13 : 0));
    // The steal window: a 10 x 8 layout of tile 3.
    const u8 head[2] = {9, 7};
    CartPutBytes(image, kTestCartTsaStealWindow, head, 2);
    for (int i = 0; i < 80; i++) CartPut16(image, kTestCartTsaStealWindow + 2 + 2u * (u32)i, 3);
}

void WriteBanner(u8* image) {
    // The emblem: 8 x 8 tiles of rings, in rows of 32 tiles.
    std::vector<u8> emblem;
    for (int row = 0; row < 8; row++)
        for (int t = 0; t < 32; t++)
            PutTile(emblem, [&](int x, int y) {
                if (t >= 8) return 0;
                const int dx = t * 8 + x - 32, dy = row * 8 + y - 32;
                return (dx * dx + dy * dy) / 64 % 3 + 1;
            });
    PutPacked(image, kTestCartImgPhaseChangeUnk, emblem);
    // The titles: 96 tiles of bars, one slant per phase.
    const u32 titles[3] = {kTestCartImgPhaseChangePlayer, kTestCartImgPhaseChangeEnemy, kTestCartImgPhaseChangeOther};
    for (int p = 0; p < 3; p++) {
        std::vector<u8> title;
        for (int t = 0; t < 96; t++) PutTile(title, [&](int x, int y) { return ((x + (p + 1) * y) / 3 + t) % 4 ? 4 : 0; });
        PutPacked(image, titles[p], title);
    }
    const u32 palettes[3] = {kTestCartPalPhaseChangePlayer, kTestCartPalPhaseChangeEnemy, kTestCartPalPhaseChangeOther};
    for (int p = 0; p < 3; p++)
        for (int i = 0; i < 16; i++) CartPut16(image, palettes[p] + 2u * (u32)i, (u16)(i ? (20 + i % 12) << (5 * (2 - p)) : 0));
    // The squares: nine fill levels of a 16 x 16 square.
    std::vector<u8> squares;
    for (int level = 0; level <= 8; level++) PutSquare(squares, level, 5);
    PutPacked(image, kTestCartImgPhaseChangeSquares, squares);
}

// The menus' pointing hand, 16 x 16 at tiles 6-7 over 24-25 (object VRAM tile 6, the hand's
// default attribute), pointing right, its tip 2 pixels short of the point.
const char* const kHand[16] = {
    "................", "................", "................", "...22222........",
    "..2111112222....", ".211111111112...", ".211111122222...", ".2111111112.....",
    ".211111122......", ".21111111112....", ".2111111122.....", "..211111112.....",
    "...2222222......", "................", "................", "................"};

// The map's interface sprites (18 x 4 tiles, rows of 18): the cursor's top-left corner
// (tile 0; the sprite flips it for the other three), the menus' hand (6-7, 24-25) and the stat
// arrows (12 up, 13 down),
// white with a dark edge in interface sprite palette 0, which palette 1 repeats. The rest is
// see-through, the weather's drops among it (row 3 from tile 14): they are drawn in the path
// arrow's palette, which the test cartridge does not hold, so a snowy map shows no flakes.
void WriteObjUiGraphics(u8* image) {
    constexpr int kTiles = 18 * 4;
    std::vector<u8> tiles;
    static const char* const kCorner[8] = {"222222..", "211112..", "2122222.", "212.....", "212.....",
                                           "222.....", "........", "........"};
    static const char* const kArrowUp[8] = {"...22...", "..2112..", ".211112.", "22211222", "..2112..",
                                            "..2112..", "..2222..", "........"};
    for (int t = 0; t < kTiles; t++) {
        const char* const* picture = t == 0 ? kCorner : t == 12 || t == 13 ? kArrowUp : nullptr;
        const bool down = t == 13;
        const int hand = t == 6 || t == 7 ? t - 6 : t == 24 || t == 25 ? t - 22 : -1;
        PutTile(tiles, [&](int x, int y) {
            if (hand >= 0) {
                const char c = kHand[y + 8 * (hand >> 1)][x + 8 * (hand & 1)];
                return c == '.' ? 0 : c - '0';
            }
            if (!picture) return 0;
            const char c = picture[down ? 6 - y < 0 ? 7 : 6 - y : y][x];
            return c == '.' ? 0 : c - '0';
        });
    }
    PutPacked(image, kTestCartObjUiGfx, tiles);
    static const u16 kColours[16] = {0, 0x7FFF, 0x0C63, 0x6318, 0x03FF};
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 16; i++) CartPut16(image, kTestCartObjUiPalette + 32u * (u32)p + 2u * (u32)i, kColours[i]);
}

}  // namespace

int TestCartMenuHandPixel(int x, int y) {
    if (x < 0 || x >= 16 || y < 0 || y >= 16) return 0;
    const char c = kHand[y][x];
    return c == '.' ? 0 : c - '0';
}

void WriteTestCartMapUi(u8* image) {
    WriteObjUiGraphics(image);
    WriteRangeOverlay(image);
    WriteForecast(image);
    WriteBanner(image);
}
