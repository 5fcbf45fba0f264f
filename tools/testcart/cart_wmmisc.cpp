// The test cartridge's world-map cursor sheet, castle icons and the node-icon sheet's hand.
#include "tools/testcart/cart_wmmisc.h"
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

constexpr int kSheetColumns = 32;

void Plot(std::vector<u8>& tiles, int columns, int px, int py, int c) {
    const int tile = (py / 8) * columns + px / 8;
    u8& b = tiles[(size_t)tile * 32 + (py % 8) * 4 + (px % 8) / 2];
    b = (u8)(px & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
}

// The cursor: an L of 5 pixels a side, 2 thick, in each corner of the 16 x 16 cell.
std::vector<u8> MiscSheet() {
    std::vector<u8> tiles((size_t)kSheetColumns * 2 * 32, 0);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            const int cx = x < 8 ? x : 15 - x, cy = y < 8 ? y : 15 - y;
            const bool arm = (cx < 6 && cy < 3) || (cy < 6 && cx < 3);
            if (!arm) continue;
            const bool edge = cx == 0 || cy == 0 || cx == 5 || cy == 5 || (cx >= 2 && cy >= 2);
            Plot(tiles, kSheetColumns, x, y, edge ? 15 : 14);
        }
    return tiles;
}

std::vector<u8> CastleSheet() {
    std::vector<u8> tiles((size_t)kSheetColumns * 4 * 32, 0);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const bool tower = (x < 10 || x >= 22) && y >= 2;
            const bool wall = x >= 2 && x < 30 && y >= 12;
            const bool merlon = tower && y < 5 && (x % 4 == 1 || x % 4 == 2);
            const bool gate = x >= 13 && x < 19 && y >= 20;
            if (!(tower || wall) || merlon || gate) continue;
            const bool edge = y == 31 || x == 0 || x == 31 || (tower && (y == 2 || x == 9 || x == 22)) ||
                              (!tower && y == 12);
            Plot(tiles, kSheetColumns, x, y, edge ? 1 : 6);
        }
    return tiles;
}

}  // namespace

void DrawTestCartWmMenuHand(u8* sheet, int columns) {
    constexpr int kHandTile = 6;
    const int x0 = (kHandTile % columns) * 8, y0 = (kHandTile / columns) * 8;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            const int px = x0 + x, py = y0 + y;
            const int tile = (py / 8) * columns + px / 8;
            u8& b = sheet[(size_t)tile * 32 + (py % 8) * 4 + (px % 8) / 2];
            // On the world map the hand's palette is the map sprites' first: white is colour 15
            // there and the dark edge colour 1.
            static constexpr u8 kWorldMapColour[3] = {0, 15, 1};
            const int c = kWorldMapColour[TestCartMenuHandPixel(x, y) % 3];
            b = (u8)(px & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
        }
}

void WriteTestCartWmMisc(u8* image) {
    CartPutPacked(image, kTestCartWmMiscSpritesImg, MiscSheet(), kTestCartWmMiscSpritesRoom);
    CartPutPacked(image, kTestCartWmCastleNodesImg, CastleSheet(), kTestCartWmCastleNodesRoom);
}
