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
}
