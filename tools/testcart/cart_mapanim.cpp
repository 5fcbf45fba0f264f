// The test chapter's tile- and palette-animation lists and their data.
#include "tools/testcart/testcart.h"

// Builds two lists of two entries and their data in one block at kTestCartMapAnims, then stores
// both lists' addresses in the chapter asset table. The palette list starts 0x20 bytes after the
// tile list and the data 0x40 after it, so two 8-byte entries leave 16 bytes of room for a list's
// end mark.
void WriteTestCartMapAnims(u8* image) {
    u32 at = kTestCartMapAnims;
    u32 tileList = at, palList = at + 0x20, data = at + 0x40;
    for (u32 e = 0; e < 2; e++) {
        u32 tiles = data + e * kTestTileAnimBytes;
        for (u32 k = 0; k < kTestTileAnimBytes; k++) image[tiles - kTestCartBase + k] = (u8)(kTestTileAnimByte + e * 16 + k % 16);
        CartPut16(image, tileList + 8 * e, kTestTileAnimFrames[e]);
        CartPut16(image, tileList + 8 * e + 2, kTestTileAnimBytes);
        CartPut32(image, tileList + 8 * e + 4, tiles);

        // Colours start past both tile blocks, two bytes to a colour.
        u32 colors = data + 2 * kTestTileAnimBytes + e * 2 * kTestPalAnimCount;
        for (u32 k = 0; k < kTestPalAnimCount; k++) CartPut16(image, colors + 2 * k, (u16)(kTestPalAnimColor + e * 0x100 + k));
        CartPut32(image, palList + 8 * e, colors);
        const u8 rest[4] = {kTestPalAnimFrames[e], kTestPalAnimCount, kTestPalAnimFirst, 0};
        CartPutBytes(image, palList + 8 * e + 4, rest, 4);
    }
    // Each list ends with a zero entry (the bytes after them are zero).
    CartPut32(image, kTestCartChapterAssetTable + 4 * kTestAssetTileAnimT00, tileList);
    CartPut32(image, kTestCartChapterAssetTable + 4 * kTestAssetPalAnimT00, palList);
}
