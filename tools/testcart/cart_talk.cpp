// The test cartridge's dialogue, portraits, help boxes and icons: two portrait rows, three
// icons with two icon palettes, the help-box frame pieces and text palette.
#include "tools/testcart/cart_talk.h"
#include <algorithm>
#include <utility>
#include <vector>
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/icon.h"
#include "tools/testcart/testcart.h"

namespace {

u32 gCursor;

u32 Put(u8* image, const std::vector<u8>& data) {
    const u32 at = gCursor;
    CartPutBytes(image, at, data.data(), (u32)data.size());
    gCursor += ((u32)data.size() + 3) & ~3u;
    return at;
}


std::vector<u8> Lz(const std::vector<u8>& raw) { return CartLZ77(raw.data(), (u32)raw.size()); }

// The portrait's colours: outline, skin and its shade, hair and its light, eye white, iris,
// mouth, teeth, tunic and its shade, collar, the card's backdrop, brow; colour 15 white.
enum FaceColour : u8 {
    kFaceClear, kFaceOutline, kFaceSkin, kFaceShade, kFaceHair, kFaceHairLight, kFaceEyeWhite, kFaceIris,
    kFaceMouth, kFaceTeeth, kFaceTunic, kFaceTunicShade, kFaceCollar, kFaceBackdrop, kFaceBrow, kFaceWhite,
};
// The two looks' colours: brown short hair and a blue tunic; black long hair and a green one.
constexpr u8 kFacePalettes[2][16][3] = {
    {{0, 0, 0}, {4, 3, 3}, {30, 24, 19}, {24, 17, 13}, {20, 11, 4}, {27, 18, 8}, {30, 30, 30}, {4, 8, 20},
     {18, 4, 5}, {31, 31, 28}, {6, 12, 26}, {3, 7, 17}, {28, 26, 16}, {18, 24, 29}, {12, 6, 2}, {31, 31, 31}},
    {{0, 0, 0}, {3, 2, 4}, {27, 20, 15}, {21, 14, 10}, {5, 4, 8}, {11, 9, 15}, {30, 30, 30}, {3, 13, 6},
     {18, 4, 5}, {31, 31, 28}, {5, 17, 8}, {2, 10, 4}, {26, 24, 12}, {29, 24, 18}, {4, 3, 6}, {31, 31, 31}},
};
enum EyeState { kEyesOpen, kEyesHalf, kEyesShut };
// Mouth frames 0-5: smiling open, half open and closed, then open, half open and closed.
constexpr int kMouthFrames = 6;

bool InEllipse(int x, int y, int cx, int cy, int rx, int ry) {
    const int dx = x - cx, dy = y - cy;
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

// The 64 x 64 face before its outline: hair (short, or long to the shoulders), head, neck
// and shoulders, the eyes in `eyes` and the mouth of frame `mouth`.
u8 FaceFill(int x, int y, EyeState eyes, int mouth, bool longHair) {
    if (InEllipse(x, y, 32, 30, 15, 18)) {
        if (y < 19 || (y < 23 && (x < 20 || x > 44))) return (x + y) % 7 == 0 ? kFaceHairLight : kFaceHair;
        // Eyes at columns 22-27 and 36-41, rows 22-26, their brows on row 20.
        for (int ex : {22, 36}) {
            if (y == 20 && x >= ex && x < ex + 6) return kFaceBrow;
            if (x < ex || x >= ex + 6 || y < 22 || y > 26) continue;
            if (eyes == kEyesShut) return y == 25 ? kFaceOutline : kFaceSkin;
            if (eyes == kEyesHalf && y < 24) return y == 23 ? kFaceOutline : kFaceShade;
            if (x >= ex + 2 && x < ex + 5 && y >= 23) return kFaceIris;
            return kFaceEyeWhite;
        }
        if ((x == 32 && y >= 29 && y <= 33) || (y == 34 && x >= 31 && x <= 33)) return kFaceShade;   // nose
        // The mouth, centred at (32, 41): closed a line, half open and open a dark oval (teeth
        // at the top when open); smiling, its corners rise.
        const bool smile = mouth < 3;
        const int open = 2 - mouth % 3;
        const int dx = x - 32, dy = y - 41;
        if (dx >= -5 && dx <= 5) {
            const int lift = smile && (dx <= -4 || dx >= 4) ? -1 : 0;
            if (open == 0 && dy == lift) return kFaceMouth;
            const int ady = dy < 0 ? -dy : dy;
            if (open > 0 && dy >= lift - open + 1 && dy <= open && dx * dx <= 30 - 4 * ady)
                return open == 2 && dy == lift - 1 && dx >= -3 && dx <= 3 ? kFaceTeeth : kFaceMouth;
        }
        return x > 40 ? kFaceShade : kFaceSkin;
    }
    if (x >= 26 && x <= 38 && y >= 44 && y < 56) return x > 35 ? kFaceShade : kFaceSkin;   // neck
    if (longHair ? InEllipse(x, y, 32, 30, 21, 24) && y < 52 : InEllipse(x, y, 32, 24, 20, 20) && y < 34)
        return (x + y) % 7 == 0 ? kFaceHairLight : kFaceHair;
    if (y >= 52 && InEllipse(x, y, 32, 70, 30, 18)) {                                      // shoulders
        if (y < 57 && x >= 24 && x <= 40) return kFaceCollar;
        return x > 44 ? kFaceTunicShade : kFaceTunic;
    }
    return kFaceClear;
}

// The face with a dark outline where it meets the clear colour.
u8 FacePixel(int x, int y, EyeState eyes, int mouth, bool longHair) {
    const u8 c = FaceFill(x, y, eyes, mouth, longHair);
    if (c == kFaceClear) return c;
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || nx >= 64 || ny < 0 || ny >= 64 || FaceFill(nx, ny, eyes, mouth, longHair) == kFaceClear) return kFaceOutline;
    }
    return c;
}

// A picture of w x h pixels as 4bpp tiles in row order.
template <typename F>
std::vector<u8> Tiles(int w, int h, F pixel) {
    std::vector<u8> out;
    for (int ty = 0; ty < h / 8; ty++)
        for (int tx = 0; tx < w / 8; tx++)
            for (int row = 0; row < 8; row++)
                for (int i = 0; i < 4; i++) {
                    const int x = tx * 8 + 2 * i, y = ty * 8 + row;
                    out.push_back((u8)(pixel(x, y) | pixel(x + 1, y) << 4));
                }
    return out;
}

// The icons' pictures, in palette colours: outline 1, steel 2-3, grip 4, gold 5, the vial's
// glass 6 and potion 7.
const char* const kIconPictures[kTestCartIconCount][16] = {
    {"0000000000000110", "0000000000001231", "0000000000012310", "0000000000123100", "0000000001231000",
     "0000000012310000", "0000000123100000", "0000001231000000", "0001012310000000", "0015523100000000",
     "0001551000000000", "0001415100000000", "0014100510000000", "0141000000000000", "0110000000000000",
     "0000000000000000"},
    {"0000000000000110", "0000000000001221", "0000000000012321", "0000000000123210", "0000000000141100",
     "0000000001410000", "0000000014100000", "0000000141000000", "0000001410000000", "0000014100000000",
     "0000141000000000", "0001410000000000", "0014100000000000", "0141000000000000", "0110000000000000",
     "0000000000000000"},
    {"0000000000000000", "0000001111000000", "0000001441000000", "0000000160000000", "0000000160000000",
     "0000001661000000", "0000016666100000", "0000166666610000", "0001667777661000", "0001677777761000",
     "0001677777761000", "0001677777761000", "0000167777610000", "0000016666100000", "0000001111000000",
     "0000000000000000"},
};
constexpr u8 kIconRgb[16][3] = {{0, 0, 0},    {3, 3, 4},    {29, 29, 30}, {18, 19, 21}, {16, 9, 4},   {30, 24, 6},
                                {22, 27, 30}, {28, 6, 8},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},
                                {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {31, 31, 31}};
constexpr u8 kHelpBoxRgb[16][3] = {{0, 0, 0},    {4, 4, 6},    {20, 17, 12}, {27, 24, 18}, {30, 29, 25}, {20, 6, 4},
                                   {26, 14, 8},  {14, 3, 2},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},
                                   {0, 0, 0},    {22, 21, 18}, {12, 11, 10}, {3, 3, 4}};

// Pixel (x, y) of tile `col` of help-box frame image `row` (see the frame's pieces above).
u8 HelpBoxPiecePixel(int row, int col, int x, int y) {
    int edges = 0;   // bit 0 top, 1 bottom, 2 left, 3 right: the piece's outer edges
    if (row == 0) edges = col < 4 ? 1 : 1 | 4;
    else if (row == 1) edges = col < 4 ? 2 : 1 | 8;
    else if (row == 2) edges = col == 0 ? 4 : col == 1 ? 8 : col == 2 ? 2 | 4 : col == 3 ? 2 | 8 : 0;
    else if (row == 3) return col < 4 && y >= 3 ? (y == 3 || (col == 0 && x == 0) || (col == 3 && x == 7) ? 1 : 3) : 0;
    else return 0;
    if (row == 2 && col == 4) return 0;
    const int top = edges & 1 ? y : 8, bottom = edges & 2 ? 7 - y : 8, left = edges & 4 ? x : 8, right = edges & 8 ? 7 - x : 8;
    const int v = top < bottom ? top : bottom, h = left < right ? left : right;
    const int d = v < h ? v : h;
    if (v + h < 2 && v < 8 && h < 8) return 0;   // the rounded corner
    return d == 0 ? 1 : d == 1 ? 3 : d == 2 ? 2 : 4;
}

// A w x h picture into a sheet 32 tiles wide at tile (col, row).
template <typename F>
void PutSheet(std::vector<u8>& sheet, int col, int row, int w, int h, F pixel) {
    const std::vector<u8> tiles = Tiles(w, h, pixel);
    for (int t = 0; t < (w / 8) * (h / 8); t++) {
        const int at = (row + t / (w / 8)) * 32 + col + t % (w / 8);
        std::copy(tiles.begin() + 32 * t, tiles.begin() + 32 * (t + 1), sheet.begin() + 32 * at);
    }
}

// A portrait row of look `look` (0 short hair, 1 long hair): with its tile set, or with its
// picture card only.
void PutPortrait(u8* image, int id, int look, bool tiles) {
    const bool longHair = look == 1;
    std::vector<u8> pal(32);
    for (int k = 0; k < 16; k++) {
        const u8* rgb = kFacePalettes[look][k];
        const u16 c = (u16)(rgb[0] | rgb[1] << 5 | rgb[2] << 10);
        pal[2 * k] = (u8)c;
        pal[2 * k + 1] = (u8)(c >> 8);
    }
    const u32 palAt = Put(image, pal);
    u32 sheetAt = 0, cardAt = 0;
    if (tiles) {
        // The tile set, 32 x 4 tiles: the face's upper half in columns 0-7, its lower half in
        // columns 8-15, and its eyes (the 32 x 16 piece at tile (2, 2) of the face) half
        // closed at columns 24-27 rows 0-1, closed at rows 2-3.
        std::vector<u8> sheet(32 * 4 * 32, 0);
        PutSheet(sheet, 0, 0, 64, 32, [=](int x, int y) { return FacePixel(x, y, kEyesOpen, 5, longHair); });
        PutSheet(sheet, 8, 0, 64, 32, [=](int x, int y) { return FacePixel(x, y + 32, kEyesOpen, 5, longHair); });
        PutSheet(sheet, 24, 0, 32, 16, [=](int x, int y) { return FacePixel(16 + x, 16 + y, kEyesHalf, 5, longHair); });
        PutSheet(sheet, 24, 2, 32, 16, [=](int x, int y) { return FacePixel(16 + x, 16 + y, kEyesShut, 5, longHair); });
        sheetAt = Put(image, Lz(sheet));
    } else {
        // The card: the smiling face on a backdrop, 10 x 9 tiles.
        cardAt = Put(image, Lz(Tiles(80, 72, [=](int x, int y) {
            const u8 c = x >= 8 && x < 72 && y >= 8 ? FacePixel(x - 8, y - 8, kEyesOpen, 2, longHair) : (u8)kFaceClear;
            return c == kFaceClear ? (u8)kFaceBackdrop : c;
        })));
    }
    // Mouth frames: six 4 x 2 tile blocks, the 32 x 16 piece at tile (2, 5) of the face.
    std::vector<u8> mouth;
    for (int n = 0; n < kMouthFrames; n++) {
        const std::vector<u8> block = Tiles(32, 16, [=](int x, int y) { return FacePixel(16 + x, 40 + y, kEyesOpen, n, longHair); });
        mouth.insert(mouth.end(), block.begin(), block.end());
    }
    const u32 mouthAt = Put(image, mouth);
    // The chibi head: the face at half size, 4 x 4 tiles.
    const u32 chibiAt = Put(image, Lz(Tiles(32, 32, [=](int x, int y) { return FacePixel(2 * x, 2 * y, kEyesOpen, 5, longHair); })));

    const u32 at = kRomPortraitTable + (u32)(id - 1) * sizeof(PortraitData);
    CartPut32(image, at + 0, sheetAt);
    CartPut32(image, at + 4, chibiAt);
    CartPut32(image, at + 8, palAt);
    CartPut32(image, at + 12, mouthAt);
    CartPut32(image, at + 16, cardAt);
    const u8 bytes[8] = {2, 5, 2, 2, 1, 0, 0, 0};   // mouth (2, 5), eyes (2, 2), blink kind 1
    CartPutBytes(image, at + 20, bytes, 8);
}

}  // namespace

void WriteTestCartTalk(u8* image) {
    gCursor = kTestCartTalkData;
    PutPortrait(image, kTestCartPortraitTiles, 0, true);
    PutPortrait(image, kTestCartPortraitCard, 0, false);
    PutPortrait(image, kTestCartPortraitSecond, 1, true);

    // Icons 0-2, 16 x 16 (2 x 2 tiles): a sword, a lance and a vial; the two icon palettes
    // (the second a darker copy).
    for (int id = 0; id < kTestCartIconCount; id++) {
        const std::vector<u8> icon = Tiles(16, 16, [id](int x, int y) { return (u8)(kIconPictures[id][y][x] - '0'); });
        CartPutBytes(image, kRomIconImages + (u32)id * kIconBytes, icon.data(), kIconBytes);
    }
    for (int n = 0; n < 2; n++)
        for (int k = 0; k < 16; k++) {
            const u8* rgb = kIconRgb[k];
            CartPut16(image, kRomIconPalettes + (u32)(32 * n + 2 * k), (u16)((rgb[0] >> n) | (rgb[1] >> n) << 5 | (rgb[2] >> n) << 10));
        }

    // Help-box frame pieces, the same for both sets: the top edge and the top-left corner,
    // the bottom edge and the top-right corner, the sides and the bottom corners, the title
    // tab, and an empty row; an outline (colour 1) and two borders (2, 3) round the box's
    // inside (colour 4, the sprite text's background).
    for (int i = 0; i < 5; i++) {
        const u32 at = Put(image, Lz(Tiles(40, 8, [i](int x, int y) { return HelpBoxPiecePixel(i, x / 8, x % 8, y); })));
        CartPut32(image, kRomHelpBoxFramePieces + 4 * (u32)i, at);
        CartPut32(image, kRomHelpBoxFramePieces + 20 + 4 * (u32)i, at);
    }
    // The help-box palette: the frame, the light inside (4), the highlighted ink (5-7) and the
    // ink (13-15: shadow, middle, dark).
    for (int k = 0; k < 16; k++) {
        const u8* rgb = kHelpBoxRgb[k];
        CartPut16(image, kRomHelpBoxTextPalette + 2 * (u32)k, (u16)(rgb[0] | rgb[1] << 5 | rgb[2] << 10));
    }
    PutPortrait(image, kTestCartPortraitArenaMaster, 1, true);
    PutPortrait(image, kTestCartPortraitArmory, 0, true);
    PutPortrait(image, kTestCartPortraitVendor, 1, true);
    PutPortrait(image, kTestCartPortraitSecretShop, 0, true);
}
