// The test cartridge's dialogue, portraits, help boxes and icons: two portrait rows, three
// icons with two icon palettes, the help-box frame pieces and text palette.
#include "tools/testcart/cart_talk.h"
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

// A picture whose 4bpp pixels are all colour `c` (each byte two pixels).
std::vector<u8> Filled(u32 bytes, u8 c) { return std::vector<u8>(bytes, (u8)(c | c << 4)); }

std::vector<u8> Lz(const std::vector<u8>& raw) { return CartLZ77(raw.data(), (u32)raw.size()); }

}  // namespace

void WriteTestCartTalk(u8* image) {
    gCursor = kTestCartTalkData;
    // Portrait palette.
    std::vector<u8> pal(32);
    for (int k = 0; k < 16; k++) {
        pal[2 * k] = (u8)TestCartPortraitColour(k);
        pal[2 * k + 1] = (u8)(TestCartPortraitColour(k) >> 8);
    }
    const u32 palAt = Put(image, pal);
    // The tile set: 32 x 4 tiles, the face halves in colour 3, the eye frames in 5 and 6.
    std::vector<u8> sheet = Filled(32 * 4 * 32, 3);
    for (int row = 0; row < 4; row++)
        for (int col = 24; col < 32; col++)
            for (int b = 0; b < 32; b++) sheet[(row * 32 + col) * 32 + b] = row < 2 ? 0x55 : 0x66;
    const u32 sheetAt = Put(image, Lz(sheet));
    // Mouth frames: six 4 x 2 blocks, block n in colour 7 + n.
    std::vector<u8> mouth;
    for (int n = 0; n < 6; n++) {
        std::vector<u8> block = Filled(8 * 32, (u8)(7 + n));
        mouth.insert(mouth.end(), block.begin(), block.end());
    }
    const u32 mouthAt = Put(image, mouth);
    const u32 chibiAt = Put(image, Lz(Filled(16 * 32, 4)));
    const u32 cardAt = Put(image, Lz(Filled(90 * 32, 2)));

    auto row = [&](int id, u32 img, u32 card) {
        const u32 at = kRomPortraitTable + (u32)(id - 1) * sizeof(PortraitData);
        CartPut32(image, at + 0, img);
        CartPut32(image, at + 4, chibiAt);
        CartPut32(image, at + 8, palAt);
        CartPut32(image, at + 12, mouthAt);
        CartPut32(image, at + 16, card);
        const u8 bytes[8] = {2, 5, 2, 2, 1, 0, 0, 0};   // mouth (2, 5), eyes (2, 2), blink kind 1
        CartPutBytes(image, at + 20, bytes, 8);
    };
    row(kTestCartPortraitTiles, sheetAt, 0);
    row(kTestCartPortraitCard, 0, cardAt);

    // Icons 0-2 and the two icon palettes.
    for (int id = 0; id < kTestCartIconCount; id++) {
        const std::vector<u8> icon = Filled(kIconBytes, (u8)(id + 1));
        CartPutBytes(image, kRomIconImages + (u32)id * kIconBytes, icon.data(), kIconBytes);
    }
    for (int n = 0; n < 2; n++)
        for (int k = 0; k < 16; k++) CartPut16(image, kRomIconPalettes + (u32)(32 * n + 2 * k), TestCartIconColour(n, k));

    // Help-box frame pieces: five images of five tiles (colours 1-5), the same for both sets,
    // and the text palette.
    for (int i = 0; i < 5; i++) {
        const u32 at = Put(image, Lz(Filled(5 * 32, (u8)(i + 1))));
        CartPut32(image, kRomHelpBoxFramePieces + 4 * (u32)i, at);
        CartPut32(image, kRomHelpBoxFramePieces + 20 + 4 * (u32)i, at);
    }
    for (int k = 0; k < 16; k++) CartPut16(image, kRomHelpBoxTextPalette + 2 * (u32)k, (u16)(0x0C00 + k));
}
