// The test cartridge's ending records.
#include "tools/testcart/cart_endings.h"
#include <vector>
#include "tools/testcart/testcart.h"

void WriteTestCartEndings(u8* image) {
    // The staff image: tile 0 empty, tile 1 in colour 15.
    std::vector<u8> tiles(64, 0);
    for (int i = 32; i < 64; i++) tiles[i] = 0xFF;
    std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartStaffImage, packed.data(), (u32)packed.size());
    image[kTestCartStaffTsa - kTestCartBase] = 29;
    image[kTestCartStaffTsa - kTestCartBase + 1] = 3;
    for (int i = 0; i < 30 * 4; i++) CartPut16(image, kTestCartStaffTsa + 2 + 2 * (u32)i, (u16)(i % 3 == 0));
    for (u32 page : {kTestCartStaffPage00, kTestCartStaffPage02}) {
        CartPut32(image, page, kTestCartStaffImage);
        CartPut32(image, page + 4, kTestCartStaffTsa);
    }
    // The pictures: no parts, no tile map, no palettes; hold 120 frames. The route-2 record is
    // another record of the same shape.
    for (u32 record : {kTestCartEndingPicture, kTestCartEndingPictureRoute2}) CartPut32(image, record + 68, 120);
    // The staff reel's colours: 15 white.
    CartPut16(image, kTestCartStaffPalette + 2 * 15, 0x7FFF);
    // The fin screen: colour 1 a deep blue, 15 white; its tiles and its frame.
    CartPut16(image, kTestCartFinPalette + 2 * 1, 0x5000);
    CartPut16(image, kTestCartFinPalette + 2 * 15, 0x7FFF);
    std::vector<u8> fin(96, 0);
    for (int i = 32; i < 64; i++) fin[i] = 0x11;
    for (int i = 64; i < 96; i++) fin[i] = 0xFF;
    std::vector<u8> finPacked = CartLZ77(fin.data(), (u32)fin.size());
    CartPutBytes(image, kTestCartFinImage, finPacked.data(), (u32)finPacked.size());
    constexpr int kFinW = 12, kFinH = 4, kFinX = 9, kFinY = 8;
    image[kTestCartFinTsa - kTestCartBase] = 29;
    image[kTestCartFinTsa - kTestCartBase + 1] = kFinY + kFinH - 1;
    u32 entry = kTestCartFinTsa + 2;   // a tile map's rows are stored from the last up
    for (int y = kFinY + kFinH - 1; y >= 0; y--)
        for (int x = 0; x < 30; x++, entry += 2) {
            const bool in = x >= kFinX && x < kFinX + kFinW && y >= kFinY;
            const bool edge = in && (x == kFinX || x == kFinX + kFinW - 1 || y == kFinY || y == kFinY + kFinH - 1);
            CartPut16(image, entry, (u16)(!in ? 0 : edge ? 2 : 1));
        }
}
