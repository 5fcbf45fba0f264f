// The send-to-convoy menu and the throw-away menu: their definitions at the game's addresses,
// their six item rows in this section's own area (0x08E70000-0x08E7FFFF); test-relocs.txt
// holds the rows of their callback words.
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kConvoyMenuDef = 0x0859D0AC, kSendToConvoyMenuDef = 0x0859D0D0;
constexpr u32 kConvoyMenuItems = 0x08E70000, kSendToConvoyMenuItems = 0x08E70100;
constexpr u32 kItemSize = 36;
enum : u32 {
    kWordUsability = 0x080A7001, kWordDraw = 0x080A7011, kWordSendSelect = 0x080A7021,
    kWordDiscardSelect = 0x080A7031, kWordDiscardIdle = 0x080A7041, kWordSwitchIn = 0x080A7051,
    kWordHelpBox = 0x08073021, kWordAutoHelpBoxSelect = 0x08073011,
};

void WriteMenu(u8* image, u32 def, u32 items, u32 select, u32 idle) {
    const u8 rect[4] = {1, 1, 14, 0};
    CartPutBytes(image, def, rect, 4);
    CartPut32(image, def + 8, items);
    CartPut32(image, def + 28, kWordAutoHelpBoxSelect);
    CartPut32(image, def + 32, kWordHelpBox);
    // Six rows: the five items and the received one; the seventh is the end mark (zeros).
    for (u32 row = 0; row < 6; row++) {
        const u32 at = items + kItemSize * row;
        CartPut32(image, at + 12, kWordUsability);
        CartPut32(image, at + 16, kWordDraw);
        CartPut32(image, at + 20, select);
        if (idle) CartPut32(image, at + 24, idle);
        CartPut32(image, at + 28, kWordSwitchIn);
    }
}

// The item screens' window images and palettes (assets.txt names them): small distinct tiles,
// each tile one colour, and four window palettes told apart by their colour 1.
constexpr u32 kImgPrepWindow = 0x08E71000, kPalPrepWindow = 0x08E72000, kImgPrepPopupWindow = 0x08E72400;
constexpr u32 kImgPrepFunds = 0x08E73000, kPalPrepFunds = 0x08E73400;

void PutTiles(u8* image, u32 at, int tiles, int firstColour) {
    std::vector<u8> raw((size_t)tiles * 32);
    for (int t = 0; t < tiles; t++) {
        const u8 c = (u8)((firstColour + t) % 15 + 1);
        for (int b = 0; b < 32; b++) raw[(size_t)t * 32 + b] = (u8)(c | c << 4);
    }
    const std::vector<u8> packed = CartLZ77(raw.data(), (u32)raw.size());
    CartPutBytes(image, at, packed.data(), (u32)packed.size());
}

void PutPalette(u8* image, u32 at, u16 colour1) {
    for (int i = 0; i < 16; i++) CartPut16(image, at + 2u * (u32)i, (u16)(i == 1 ? colour1 : i * 0x0421 & 0x7FFF));
}

void WriteImages(u8* image) {
    PutTiles(image, kImgPrepWindow, 32, 0);
    static const u16 kWindowColours[4] = {0x7C00, 0x03E0, 0x001F, 0x7FE0};
    for (u32 i = 0; i < 4; i++) PutPalette(image, kPalPrepWindow + 32 * i, kWindowColours[i]);
    PutTiles(image, kImgPrepPopupWindow, 16, 5);
    PutTiles(image, kImgPrepFunds, 12, 9);
    PutPalette(image, kPalPrepFunds, 0x3DEF);
}

}  // namespace

void WriteTestCartPrepItems(u8* image) {
    WriteMenu(image, kConvoyMenuDef, kConvoyMenuItems, kWordDiscardSelect, kWordDiscardIdle);
    WriteMenu(image, kSendToConvoyMenuDef, kSendToConvoyMenuItems, kWordSendSelect, 0);
    WriteImages(image);
}
