// The test cartridge's data of the battle scene's variants (tools/testcart/cart_ekrvariants.h).
#include "tools/testcart/cart_ekrvariants.h"
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "game/engine/ais.h"
#include "tools/testcart/testcart.h"

namespace {

// The packed size is checked before anything is written, because the room usually ends where the
// next block begins. A stream of exactly `room` bytes still passes; a longer one ends the program
// rather than being cut short.
void Packed(u8* image, u32 address, const std::vector<u8>& data, u32 room) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    if (packed.size() > room) {
        fprintf(stderr, "mkcart: %zu packed bytes at 0x%08X overrun their room of %u\n", packed.size(), address, room);
        exit(1);
    }
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
}

// Bare entries, low byte first, from the top row down, with no size bytes in front. The rows are
// all alike, so an entry tells its column: Map(30, 20, 2) runs from 2 to 31 in each row and gives
// 1,200 bytes.
std::vector<u8> Map(int width, int height, int first) {
    std::vector<u8> out;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            u16 e = (u16)(first + x);
            out.push_back((u8)e);
            out.push_back((u8)(e >> 8));
        }
    return out;
}

void Colours(u8* image, u32 address, u16 colour, int count) {
    // Index 0 is the clear colour of a 4-bit tile and gets 0; the other entries share one colour,
    // so it does not matter which nonzero index a tile uses.
    for (int i = 0; i < count; i++) CartPut16(image, address + 2 * i, i == 0 ? 0 : colour);
}

}  // namespace

void WriteTestCartEkrVariants(u8* image) {
    // The class reel's fire: two maps of 2 frames each.
    const u16 frames[] = {0, 2, 1, 2, 0xFFFF, 0};
    // Pairs of map index and duration; 0xFFFF in the index's place closes the list.
    for (int i = 0; i < 6; i++) CartPut16(image, kTestCartCrFireFrames + 2 * i, frames[i]);
    CartPut32(image, kTestCartCrFireMaps, kTestCartCrFireMap0);
    CartPut32(image, kTestCartCrFireMaps + 4, kTestCartCrFireMap1);
    // The rooms are the distances to the next address in the header: 0x08ECC100 + 0xF00 is
    // 0x08ECD000, where the second map starts. If an address there moves, the room here must
    // follow.
    Packed(image, kTestCartCrFireMap0, Map(30, 20, 1), 0xF00);
    Packed(image, kTestCartCrFireMap1, Map(30, 20, 2), 0x1000);
    Packed(image, kTestCartCrFireBgImg, std::vector<u8>(8192, 0x11), 0xF00);
    Colours(image, kTestCartCrFireBgPal, kTestCartCrFireBgColour, 16);
    // The sprite: one 8 x 8 piece at (0, 0), tile 0; the frame shows 4 frames, then again.
    CartPut32(image, kTestCartCrFireObjScript, AnimScrFrame(kTestCartCrFireObjFrame, 4));
    CartPut32(image, kTestCartCrFireObjScript + 4, AnimScrLoop());
    CartPut32(image, kTestCartCrFireObjFrame, 0);
    CartPut16(image, kTestCartCrFireObjFrame + 4, 0);
    // A sprite entry takes 12 bytes, so the closing 1 comes right behind the single piece.
    CartPut32(image, kTestCartCrFireObjFrame + 12, 1);
    Packed(image, kTestCartCrFireObjImg, std::vector<u8>(4096, 0x22), 0x800);
    Colours(image, kTestCartCrFireObjPal, kTestCartCrFireObjColour, 16);

    // The arena: tiles, a map whose entries count the columns, three colour sets.
    Packed(image, kTestCartArenaImg, std::vector<u8>(64 * 32, 0x33), 0x800);
    Packed(image, kTestCartArenaTsa, Map(46, 20, 0), 0x1000);
    for (int k = 0; k < 3; k++) {
        // A set is 64 colours of 2 bytes: set 2 starts at 0x08EC9910 and holds 0x102 throughout,
        // index 0 included, so a colour alone tells which set it came from.
        u32 set = kTestCartArenaPalSets + 128 * k;
        CartPut32(image, kTestCartArenaPalArray + 4 * k, set);
        for (int i = 0; i < 64; i++) CartPut16(image, set + 2 * i, (u16)(0x100 + k));
    }
    CartPut32(image, kTestCartArenaPalArray + 12, 0);

    // The promotion.
    Colours(image, 0x08791D7C, 0x7FFF, 16);                                  // silhouette colours
    Packed(image, 0x08791D9C, std::vector<u8>(4096, 0x44), 0x08792194 - 0x08791D9C);
    Colours(image, 0x08792194, 0x03FF, 16);                                  // light sprites' colours
    // The three scripts share one frame. Each is two words long, and the last ends at 0x08792990,
    // below the frame at 0x087929A0.
    for (u32 script : {0x08792928u, 0x08792958u, 0x08792988u}) {
        CartPut32(image, script, AnimScrFrame(kTestCartClasschgObjFrame, 4));
        CartPut32(image, script + 4, AnimScrLoop());
    }
    CartPut32(image, kTestCartClasschgObjFrame, 0);
    CartPut16(image, kTestCartClasschgObjFrame + 4, 0);
    CartPut32(image, kTestCartClasschgObjFrame + 12, 1);
    Packed(image, 0x087929B8, std::vector<u8>(8192, 0x55), 0x087932CC - 0x087929B8);
    Colours(image, 0x087932CC, kTestCartClasschgBgColour, 16);
    std::vector<u8> map;
    for (int i = 0; i < 30 * 20; i++) {
        // Only the low byte carries the entry, so its value has to stay below 256.
        map.push_back((u8)kTestCartClasschgMapEntry);
        map.push_back(0);
    }
    Packed(image, 0x087932EC, map, 0x087939FC - 0x087932EC);
    // The silhouette's image and map (0x086849B8, 0x08684AB8) are the berserk staff's, which
    // the status staves' section writes.
}
