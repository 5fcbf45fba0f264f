// The pick screen's help prompt (assets.txt names it), in this section's own area
// 0x08EEB000-0x08EEBFFF: a 40 x 16 picture of ten tiles, five a row, that the screen puts at object
// tiles 11-15 (the prompt's 32 x 8 piece and the top of its 8 x 16 piece) and 47 (the bottom).
// Drawn in the prompt's own colours: a light "HELP" (colour 15) on a dark box (colour 4) with a
// pointing mark at its right end.
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kImgPrepHelpPrompt = 0x08EEB000;
constexpr u32 kImageRoom = 0x400;

// One character a pixel: '#' colour 15, '-' colour 4, '.' clear.
constexpr const char* kPicture[16] = {
    "-------------------------------------...",
    "-##--##-#####-##-----#####------------..",
    "-##--##-##----##-----##--##------##----.",
    "-######-####--##-----#####-------####---",
    "-##--##-##----##-----##----------####---",
    "-##--##-#####-#####--##----------##----.",
    "-------------------------------------..",
    ".....................................-..",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
};

}  // namespace

void WriteTestCartPrepHelp(u8* image) {
    constexpr int kRowTiles = 5;
    std::vector<u8> tiles(32 * 2 * kRowTiles, 0);
    for (int y = 0; y < 16; y++)
        for (int x = 0; kPicture[y][x] && x < 8 * kRowTiles; x++) {
            const char c = kPicture[y][x];
            const int colour = c == '#' ? 15 : c == '-' ? 4 : 0;
            const int tile = (y / 8) * kRowTiles + x / 8;
            u8& byte = tiles[32 * (size_t)tile + (size_t)(y % 8) * 4 + (size_t)(x % 8) / 2];
            byte = (u8)(x % 2 ? (byte & 0x0F) | colour << 4 : (byte & 0xF0) | colour);
        }
    CartPutPacked(image, kImgPrepHelpPrompt, tiles, kImageRoom);
}
