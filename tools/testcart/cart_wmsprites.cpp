// The test cartridge's world-map figure art: the sea class's boat.
#include "tools/testcart/cart_wmsprites.h"

#include <vector>

#include "tools/testcart/cart_mu.h"
#include "tools/testcart/cart_sms.h"
#include "tools/testcart/testcart.h"

namespace {

constexpr int kRows = 16;
// Side view (bow to the left) and end-on view, in the letters of kTestSmsColourLetters; the
// waves are drawn under the hull.
const char* const kBoatSide[kRows - 2] = {
    "................", "........k.......", "........kbbk....", "........k.......", ".....kkkMkk.....",
    "....kMMMMMMk....", "...kMMMMMMMMk...", "...kMMMMMMMMk...", "....kkkkMkkk....", "........k.......",
    ".kkkkkkkkkkkkkk.", "khhhhhhhhhhhhhk.", ".khhhhhhhhhhhk..", "..kkkkkkkkkkk..."};
const char* const kBoatEnd[kRows - 2] = {
    "................", "........k.......", "........kbbk....", "........k.......", "......kMMk......",
    ".....kMMMMk.....", ".....kMMMMk.....", ".....kMMMMk.....", "......kMMk......", "........k.......",
    ".....kkkkkk.....", "....khhhhhhk....", ".....khhhhk.....", "......kkkk......"};

// Pixel (x, y) of sheet frame k: facing k / 2, step k % 2 (the boat a row lower, the waves two
// pixels on).
int BoatPixel(int k, int x, int y) {
    const int facing = k / 2, step = k % 2;
    if (y >= kRows - 2) {
        const int waveRow = kRows - 2 + step;
        return y == waveRow && ((x + 2 * step) % 4) < 2 ? TestSmsColourOf('c') : 0;
    }
    const int by = y - step;
    if (by < 0) return 0;
    int bx = x;
    if (facing == 1 || facing == 3) bx = 15 - x;   // mirrored: bow right; the pennant to the left
    const char* const* rows = facing < 2 ? kBoatSide : kBoatEnd;
    return TestSmsColourOf(rows[by][bx]);
}

}  // namespace

void WriteTestCartWmSprites(u8* image) {
    std::vector<u8> sheet(kTestCartMuSheetBytes, 0);
    for (int k = 0; k < kTestCartMuSheetFrames; k++)
        for (int y = 0; y < kRows; y++)
            for (int x = 0; x < 16; x++) {
                const int px = 32 * k + 8 + x, py = 16 + y;
                const int tile = (py / 8) * 32 + px / 8;
                u8& b = sheet[tile * 32 + (py % 8) * 4 + (px % 8) / 2];
                const int colour = BoatPixel(k, x, y);
                b = (px & 1) ? (u8)((b & 0x0F) | colour << 4) : (u8)((b & 0xF0) | colour);
            }
    CartPutPacked(image, kTestCartWmBoatSheet, sheet, kTestCartWmFigureAreaEnd - kTestCartWmBoatSheet);
}
