// The preparations' base menu sprites and the formation cursor (assets.txt names them), in this
// section's own area 0x08EE8000-0x08EEFFFF: the chapter banner "CHAPTER", its digits and X, the
// Start and B buttons, their palette, and the formation cursor's two animations. Letters are 5 x 7,
// colour 1 (white) on a box of colour 2 (dark blue) or 3 (dark red, the buttons).
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kImgMenuSprites = 0x08EE8000, kPalMenuSprites = 0x08EE9000;
constexpr u32 kSpriteChapter = 0x08EE9100, kSpriteStart = 0x08EE9140, kSpriteB = 0x08EE9160, kSpriteInfo = 0x08EE9180;
constexpr u32 kNumberArray = 0x08EE9200, kNumberSprites = 0x08EE9240;
constexpr u32 kFormationCursor = 0x08EE9400, kPreparationsBanner = 0x08EE9600;
constexpr u32 kImageRoom = 0x1000;
// The preparation map's menu button (two 32 x 16 sprites, unpacked at object tile 0x280).
constexpr u32 kImgHelpButton = 0x08EEA000, kHelpButtonRoom = 0x800;

// The image is 32 tiles wide and 4 tall (sprite tiles are mapped in two dimensions), unpacked at
// object tile 0x240: the chapter banner takes columns 0-5 of the first two rows, the digits 0-9
// columns 6-15, the X column 16, Start 17-21 and B 22-26; "PREPARE" columns 0-7 of the last two
// (the preparations banner's animation, 64 pixels from x 60: clear of the goal strip at 128) and
// "INFO" columns 8-11 (the information sprite).
constexpr int kRowTiles = 32;
constexpr int kBannerTile = 0, kDigitTile = 6, kXTile = 16, kStartTile = 17, kBTile = 22, kPreparationsTile = 0x40,
              kInfoTile = 0x48;

struct Glyph {
    char c;
    u8 rows[7];   // bit 4 the left column
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}}, {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}}, {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}}, {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}}, {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
};

void SetPixel(std::vector<u8>& tiles, int x, int y, int colour) {
    const int tile = (y / 8) * kRowTiles + x / 8;
    u8& byte = tiles[32 * (size_t)tile + (size_t)(y % 8) * 4 + (size_t)(x % 8) / 2];
    byte = (u8)(x % 2 ? (byte & 0x0F) | colour << 4 : (byte & 0xF0) | colour);
}

// A box of `colour` over tile columns [firstTile, firstTile + widthTiles) of a two-tile row (the
// first tile's), 12 of its 16 pixel rows (the pick screen stacks its two buttons 13 pixels
// apart), and `word` on it from `x` pixels in.
void PutBox(std::vector<u8>& tiles, int firstTile, int widthTiles, int colour, const char* word, int x) {
    const int left = 8 * (firstTile % kRowTiles), top = 8 * (firstTile / kRowTiles);
    for (int y = 2; y < 14; y++)
        for (int px = 0; px < 8 * widthTiles; px++) SetPixel(tiles, left + px, top + y, colour);
    for (int i = 0; word[i]; i++)
        for (const Glyph& g : kGlyphs)
            if (g.c == word[i])
                for (int r = 0; r < 7; r++)
                    for (int b = 0; b < 5; b++)
                        if (g.rows[r] >> (4 - b) & 1) SetPixel(tiles, left + x + 6 * i + b, top + 4 + r, 1);
}

// One sprite record: count 1, then attributes 0, 1 and 2 (the tile relative to the caller's base).
void PutOneSprite(u8* image, u32 at, u16 attr0, u16 attr1, u16 attr2) {
    CartPut16(image, at, 1);
    CartPut16(image, at + 2, attr0);
    CartPut16(image, at + 4, attr1);
    CartPut16(image, at + 6, attr2);
}

// Two sprites side by side: 32 x 16 at x 0 and a 16 x 16 (the banner) or 8 x 16 (a button) at x 32.
void PutTwoSprites(u8* image, u32 at, u16 tile, bool narrow) {
    CartPut16(image, at, 2);
    CartPut16(image, at + 2, 0x4000);
    CartPut16(image, at + 4, 0x8000);
    CartPut16(image, at + 6, tile);
    CartPut16(image, at + 8, narrow ? 0x8000 : 0x0000);
    CartPut16(image, at + 10, (u16)(narrow ? 0x0020 : 0x4020));
    CartPut16(image, at + 12, (u16)(tile + 4));
}

void WriteImages(u8* image) {
    std::vector<u8> menu(32 * (size_t)kRowTiles * 4, 0);
    PutBox(menu, kBannerTile, 6, 2, "CHAPTER", 3);
    for (int d = 0; d < 10; d++) {
        const char digit[2] = {(char)('0' + d), 0};
        PutBox(menu, kDigitTile + d, 1, 2, digit, 1);
    }
    PutBox(menu, kXTile, 1, 2, "X", 1);
    PutBox(menu, kStartTile, 5, 3, "START", 5);
    PutBox(menu, kBTile, 5, 3, "B BACK", 2);
    PutBox(menu, kPreparationsTile, 8, 2, "PREPARE", 11);
    PutBox(menu, kInfoTile, 4, 4, "INFO", 4);
    CartPutPacked(image, kImgMenuSprites, menu, kImageRoom);
    static const u16 kColours[16] = {0x0000, 0x7FFF, 0x4423, 0x0C53, 0x11C4, 0x0000, 0x0000, 0x0000,
                                     0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000};
    for (u32 i = 0; i < 16; i++) CartPut16(image, kPalMenuSprites + 2 * i, kColours[i]);
}

void WriteSprites(u8* image) {
    PutTwoSprites(image, kSpriteChapter, kBannerTile, false);
    PutTwoSprites(image, kSpriteStart, kStartTile, true);
    PutTwoSprites(image, kSpriteB, kBTile, true);
    PutOneSprite(image, kSpriteInfo, 0x4000, 0x8000, kInfoTile);
    // Twelve entries: the digits 0-9, the X, and the zero digit again. Each 8 x 16 (tall, size 0).
    for (u32 i = 0; i < 12; i++) {
        const u32 at = kNumberSprites + 8 * i;
        const int tile = i < 10 ? kDigitTile + (int)i : i == 10 ? kXTile : kDigitTile;
        PutOneSprite(image, at, 0x8000, 0x0000, (u16)tile);
        CartPut32(image, kNumberArray + 4 * i, at);
    }
}

// The formation cursor: the map cursor's four 8 x 8 corners (the map interface's object tiles
// from 0). Animation 0, a valid tile: the corners breathe out and in by a pixel every 4 frames.
// Animation 1, an invalid tile: the corners drawn inward crossed (a closed mark), blinking.
constexpr u16 kCornerTile = 0x0000;
void WriteFormationCursor(u8* image) {
    const u32 def = kFormationCursor, frames = def + 4, frameData = def + 0x20, anims = def + 0xC0;
    CartPut16(image, def, (u16)(frames - def));
    CartPut16(image, def + 2, (u16)(anims - def));
    // Frames 0-2: corners out by 0, 1, 2 pixels; frame 3: the crossed corners.
    const int outs[3] = {0, 1, 2};
    for (u32 f = 0; f < 4; f++) {
        const u32 at = frameData + 28 * f;
        CartPut16(image, frames + 2 * f, (u16)(at - frames));
        CartPut16(image, at, 4);
        for (u32 c = 0; c < 4; c++) {
            const bool right = c & 1, bottom = c & 2;
            int x, y;
            if (f < 3) {
                x = right ? 8 + outs[f] : -outs[f];
                y = bottom ? 8 + outs[f] : -outs[f];
            } else {
                x = y = 4;
            }
            // Corner c is the top-left corner flipped: horizontally on the right, vertically below.
            // The crossed mark flips each corner the other way, so they point out of the square.
            const bool hflip = f < 3 ? right : !right, vflip = f < 3 ? bottom : !bottom;
            CartPut16(image, at + 2 + 6 * c, (u16)(y & 0xFF));
            CartPut16(image, at + 4 + 6 * c, (u16)((x & 0x1FF) | (hflip ? 0x1000 : 0) | (vflip ? 0x2000 : 0)));
            CartPut16(image, at + 6 + 6 * c, kCornerTile);
        }
    }
    const u32 anim0 = anims + 4, anim1 = anims + 0x20;
    CartPut16(image, anims, (u16)(anim0 - anims));
    CartPut16(image, anims + 2, (u16)(anim1 - anims));
    const u16 valid[] = {4, 0, 4, 1, 4, 2, 4, 1, 0, 0xFFFF};
    for (u32 i = 0; i < sizeof valid / 2; i++) CartPut16(image, anim0 + 2 * i, valid[i]);
    // Blinking: the crossed mark 8 frames, then 8 frames of the mark at 2 pixels out.
    const u16 invalid[] = {8, 3, 8, 2, 0, 0xFFFF};
    for (u32 i = 0; i < sizeof invalid / 2; i++) CartPut16(image, anim1 + 2 * i, invalid[i]);
}

// The preparations banner: one frame of two 32 x 16 sprites over "PREPARE", held; the link
// arena's animation 1 the same.
void WritePreparationsBanner(u8* image) {
    const u32 def = kPreparationsBanner, frames = def + 4, frame = def + 8, anims = def + 0x20;
    CartPut16(image, def, (u16)(frames - def));
    CartPut16(image, def + 2, (u16)(anims - def));
    CartPut16(image, frames, (u16)(frame - frames));
    CartPut16(image, frame, 2);
    for (u32 i = 0; i < 2; i++) {
        CartPut16(image, frame + 2 + 6 * i, 0x4000);
        CartPut16(image, frame + 4 + 6 * i, (u16)(0x8000 | 32 * i));
        CartPut16(image, frame + 6 + 6 * i, (u16)(kPreparationsTile + 4 * i));
    }
    const u32 anim = anims + 4;
    CartPut16(image, anims, (u16)(anim - anims));
    CartPut16(image, anims + 2, (u16)(anim - anims));
    const u16 held[] = {1, 0, 0, 0};
    for (u32 i = 0; i < 4; i++) CartPut16(image, anim + 2 * i, held[i]);
}

// The menu button on the free map: "B MENU" on a box of colour 2 over the image's first eight
// tile columns of two rows (32 tiles a row).
void WriteHelpButton(u8* image) {
    std::vector<u8> tiles(32 * (size_t)kRowTiles * 2, 0);
    PutBox(tiles, 0, 8, 2, "B MENU", 14);
    CartPutPacked(image, kImgHelpButton, tiles, kHelpButtonRoom);
}

}  // namespace

void WriteTestCartPrepMenu(u8* image) {
    WriteHelpButton(image);
    WriteImages(image);
    WriteSprites(image);
    WriteFormationCursor(image);
    WritePreparationsBanner(image);
}
