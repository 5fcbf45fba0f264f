// The test cartridge's map-unit sprites and scripted movement.
#include "tools/testcart/cart_mu.h"

#include <array>
#include <utility>
#include <vector>

#include "game/bmap/mu.h"
#include "tools/testcart/testcart.h"

// The walking soldier, 16 x 16, in the letters of kTestSmsColourLetters: facing down he is the
// standing soldier (kTestSmsFigure); facing left and up his upper body (rows 0-10) is below,
// facing right it is the left one mirrored. His legs (rows 11-15) take two steps.
constexpr int kUpperRows = 11, kLegRows = 5;
static const char* const kUpperLeft[kUpperRows] = {
    "................", "......kkkk......", ".....khhhhk.....", "....kshhhhk.....", "....ksssshk.....", ".....ksssk......", "......kbbbk.....", ".....kbbcbbk....", "..mmmkssbcbk....", ".....kkkbbbk....", "......kbbbk....."};
static const char* const kUpperUp[kUpperRows] = {
    "................", "......kkkk......", ".....khhhhk.....", ".....khhhhk.....", ".....khhhhk.....", "......kssk......", "..m.kkbbbbkk....", "..mkbbbbbbbbk...", "..mkbkbbbbkbk...", ".kkskkbbbbksk...", "...kk.kbbk.kk..."};
// The legs: two steps facing left; facing down or up the standing soldier's legs, then
// the second step's.
static const char* const kLegsLeft[2][kLegRows] = {
    {"......kaaak.....", "......kaaak.....", "......kaak......", ".....kddk.......", ".....kkkk......."},
    {"......kaaak.....", ".....kaa.ak.....", "....kak..kak....", "....kdk..kdk....", "....kkk..kkk...."}};
static const char* const kLegsDown[kLegRows] = {"......kaak......", ".....kaa.aak....", ".....kak.kak....", ".....kdk.kkk....", ".....kkk........"};
static const char* const kLegsUp[kLegRows] = {"......kaak......", ".....kaa.aak....", ".....kak.kak....", ".....kkk.kdk....", ".........kkk...."};

// Pixel (x, y) of sheet frame k: facing k / 2 (left, right, down, up), step k % 2.
static int WalkPixel(int k, int x, int y) {
    const int facing = k / 2, step = k % 2;
    if (facing == 1) x = 15 - x;
    char c;
    if (y < kUpperRows)
        c = facing == 2 ? kTestSmsFigure[y][x] : facing == 3 ? kUpperUp[y][x] : kUpperLeft[y][x];
    else if (facing < 2)
        c = kLegsLeft[step][y - kUpperRows][x];
    else
        c = step == 0 ? kTestSmsFigure[y][x] : (facing == 2 ? kLegsDown : kLegsUp)[y - kUpperRows][x];
    return TestSmsColourOf(c);
}

namespace {

constexpr int kSheetTilesPerRow = 32;

void SetPixel(std::vector<u8>& sheet, int x, int y, int colour) {
    int tile = (y / 8) * kSheetTilesPerRow + x / 8;
    u8& b = sheet[tile * 32 + (y % 8) * 4 + (x % 8) / 2];
    b = (x & 1) ? (u8)((b & 0x0F) | colour << 4) : (u8)((b & 0xF0) | colour);
}

// An AP definition of plain one-sprite frames: frame table, animation table, animations.
struct ApBuilder {
    std::vector<u16> words;
    void Put(u32 address, u8* image) {
        for (size_t i = 0; i < words.size(); i++) CartPut16(image, address + (u32)(2 * i), words[i]);
    }
};

// {count 1, attributes 0-2, tile}, for each frame's sprite.
std::vector<u16> BuildDefinition(const std::vector<std::array<u16, 4>>& frames,
                                 const std::vector<std::vector<std::pair<u16, u16>>>& anims) {
    std::vector<u16> w(2);
    const size_t frameTable = w.size();
    w.resize(w.size() + frames.size());
    std::vector<size_t> frameAt;
    for (const auto& f : frames) {
        frameAt.push_back(w.size());
        w.insert(w.end(), {1, f[0], f[1], f[2], f[3]});
    }
    const size_t animTable = w.size();
    w.resize(w.size() + anims.size());
    std::vector<size_t> animAt;
    for (const auto& a : anims) {
        animAt.push_back(w.size());
        for (auto [duration, frame] : a) w.insert(w.end(), {duration, frame});
    }
    w[0] = (u16)(frameTable * 2);
    w[1] = (u16)(animTable * 2);
    for (size_t i = 0; i < frames.size(); i++) w[frameTable + i] = (u16)((frameAt[i] - frameTable) * 2);
    for (size_t i = 0; i < anims.size(); i++) w[animTable + i] = (u16)((animAt[i] - animTable) * 2);
    return w;
}

}  // namespace

void WriteTestCartMu(u8* image) {
    // The unit sheet.
    std::vector<u8> sheet(kTestCartMuSheetBytes, 0);
    for (int k = 0; k < kTestCartMuSheetFrames; k++)
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) SetPixel(sheet, 32 * k + 8 + x, 16 + y, WalkPixel(k, x, y));
    std::vector<u8> packed = CartLZ77(sheet.data(), (u32)sheet.size());
    CartPutBytes(image, kTestCartMuSheet, packed.data(), (u32)packed.size());

    // 32 x 32 (square, size 3), 16 left and 32 up.
    std::vector<std::array<u16, 4>> frames;
    for (int k = 0; k < kTestCartMuSheetFrames; k++) frames.push_back({0x00E0, 0x81F0, 0, (u16)(4 * k)});
    std::vector<std::vector<std::pair<u16, u16>>> anims;
    for (u16 f = 0; f < 4; f++)
        anims.push_back({{kTestCartMuApFrameTime, (u16)(2 * f)}, {kTestCartMuApFrameTime, (u16)(2 * f + 1)}, {0, 0xFFFF}});
    anims.push_back({{1, 4}, {0, 0}});
    anims.push_back({{1, 4}, {0, 0}});   // 5: the map animation's refresh, the same frame
    ApBuilder unit{BuildDefinition(frames, anims)};
    unit.Put(kTestCartMuApDef, image);

    // The fog bump: a 16 x 16 mark of colour 9, affine 0; double size, then normal size.
    std::vector<u8> mark(4 * 32, 0x99);
    std::vector<u8> markPacked = CartLZ77(mark.data(), (u32)mark.size());
    CartPutBytes(image, kRomImgGmapSoguSprites, markPacked.data(), (u32)markPacked.size());
    ApBuilder bump{BuildDefinition({{0x03F8, 0x41F8, 0, 0}, {0x01F8, 0x41F8, 0, 0}},
                                   {{{1, 0}, {0, 0}}, {{1, 1}, {0, 0}}})};
    bump.Put(kRomApGmapSoguSprites, image);
}
