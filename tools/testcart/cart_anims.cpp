// The test cartridge's sprite animations, battle-animation frames, splines and trap effects.
#include "tools/testcart/cart_anims.h"
#include <vector>
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/banimplay.h"
#include "game/engine/trapanim.h"
#include "tools/testcart/cart_banimrows.h"
#include "tools/testcart/testcart.h"

// Writes animation data in the layouts the game's players read: sprite scripts and frames, an AP
// definition, the trap effects and row 0 of the battle-animation table. WriteTestCartAnims runs
// the four writers in turn. They share fixed addresses rather than results, so their order is
// free, but the battle scripts name frames that WriteAisData lays down. Scripts and AP tables hold
// offsets from a base, not addresses, so moving a block means changing the offsets that lead to
// it.
static void PutWords(u8* image, u32 address, std::initializer_list<u32> words) {
    for (u32 w : words) {
        CartPut32(image, address, w);
        address += 4;
    }
}

static void PutHalves(u8* image, u32 address, std::initializer_list<u16> halves) {
    for (u16 h : halves) {
        CartPut16(image, address, h);
        address += 2;
    }
}

// One 12-byte sprite-data entry.
static u32 PutSprite(u8* image, u32 address, u32 header, u16 attr2, s16 dx, s16 dy) {
    // The header word carries attribute 0 in its low half and attribute 1 in its high half:
    // 0x40000100 is attribute 0 0x0100 with attribute 1 0x4000.
    CartPut32(image, address, header);
    PutHalves(image, address + 4, {attr2, (u16)dx, (u16)dy, 0});
    return address + 12;
}

static void WriteAisData(u8* image) {
    // Nine words, 36 bytes, which fits the 0x40 bytes before the loop script. The second frame is
    // named by its offset from the sprite-data base, the first through its address.
    PutWords(image, kTestCartAnimScript,
             {AnimScrFrame(kTestCartAnimFrame1, 2), AnimScrWait(3), AnimScrMove(4, -2, 1), AnimScrQueue(19),
              AnimScrQueue(6), AnimScrFrame3(2, 5), kTestCartAnimSheet, kTestCartAnimFrame2Offset, AnimScrEnd()});
    PutWords(image, kTestCartAnimLoopScript, {AnimScrFrame(kTestCartAnimFrame1, 1), AnimScrMove(1, 0, 1), AnimScrLoop()});

    u32 a = PutSprite(image, kTestCartAnimFrame1, 0x40000000, 0x0C05, -8, -8);
    a = PutSprite(image, a, 0x40000000, 0x0009, 160, 0);
    // An entry with header 1 ends the sprite list.
    PutSprite(image, a, 1, 0, 0, 0);

    a = kTestCartAnimFrame2;
    // The high half 0xFFFF marks an affine block and the low half counts its slots, here 2. Each
    // slot takes 12 bytes like a sprite entry, so the sprite itself starts at +24.
    CartPut32(image, a, 0xFFFF0002);
    PutHalves(image, a + 4, {256, 0, 0, 256});
    CartPut32(image, a + 12, 0);
    PutHalves(image, a + 16, {128, 1, 2, 128});
    a = PutSprite(image, a + 24, 0x40000100, 0x0010, 0, 0);
    PutSprite(image, a, 1, 0, 0, 0);

    // The image begins at kTestCartBase, so direct indexing has to subtract it from the cartridge
    // address.
    for (u32 i = 0; i < 64; i++) image[kTestCartAnimSheet - kTestCartBase + i] = (u8)i;
}

static void WriteApData(u8* image) {
    const u32 def = kTestCartApDefinition;
    const u32 frames = def + 4, frameData = def + 0x20, anims = def + 0x80;
    PutHalves(image, def, {(u16)(frames - def), (u16)(anims - def)});
    // Frame offsets count from the frame table, not from the definition: 28, 38 and 48, as the
    // first two frames take 10 bytes each.
    PutHalves(image, frames, {(u16)(frameData - frames), (u16)(frameData + 10 - frames), (u16)(frameData + 20 - frames)});
    PutHalves(image, frameData, {1, 0x0000, 0x4000, 0x0000, 0});
    PutHalves(image, frameData + 10, {1, 0x0000, 0x4000, 0x0004, 4});
    // An affine frame opens with 0x8001, the angle and the two scales; the sprite count 1 comes
    // only after them.
    PutHalves(image, frameData + 20, {0x8001, 0, 512, 0, 1, 0x0100, 0x4000, 0x0008, 8});
    const u32 anim0 = anims + 4, anim1 = anims + 0x20;
    PutHalves(image, anims, {(u16)(anim0 - anims), (u16)(anim1 - anims)});
    // Pairs of duration and frame number. Duration 0 ends the list, and the value beside it
    // chooses what follows: 0xFFFF loops, 1 stops.
    PutHalves(image, anim0, {1, 0, 2, 1, 1, 2, 0, 0xFFFF});
    PutHalves(image, anim1, {3, 2, 1, 0, 1, 1, 0, 1});
    for (u32 i = 0; i < 16 * 32 * 32; i++) image[kTestCartApSheet - kTestCartBase + i] = (u8)(i / 32);
}

static void WriteTrapFx(u8* image) {
    std::vector<u8> tiles(8 * 32);
    for (size_t i = 0; i < tiles.size(); i++) tiles[i] = (u8)(0x10 + i / 32);
    std::vector<u8> packed = CartLZ77(tiles.data(), (u32)tiles.size());
    CartPutBytes(image, kTestCartTrapFxImage, packed.data(), (u32)packed.size());
    for (int i = 0; i < 16; i++) CartPut16(image, kTestCartTrapFxPalette + 2 * i, (u16)(0x100 + i));
    for (int i = 0; i < 16; i++) CartPut16(image, kRomTrapFxFirePalette2 + 2 * i, (u16)(0x200 + i));

    const u32 def = kTestCartTrapFxDefinition;
    const u32 frames = def + 4, frameData = def + 0x10, anims = def + 0x40;
    PutHalves(image, def, {(u16)(frames - def), (u16)(anims - def)});
    PutHalves(image, frames, {(u16)(frameData - frames), (u16)(frameData + 10 - frames)});
    PutHalves(image, frameData, {1, 0x0000, 0x4000, 0x0000, 0});
    PutHalves(image, frameData + 10, {1, 0x0000, 0x4000, 0x0004, 4});
    // Offsets from the animation table. They must agree with the 8 + 12 * n of the next line, 12
    // bytes being two frame pairs and the end pair.
    PutHalves(image, anims, {8, 20, 32});
    for (u32 n = 0; n < 3; n++) PutHalves(image, anims + 8 + 12 * n, {1, 0, 1, 1, 0, 1});
    for (int kind = 0; kind < TRAPFX_COUNT; kind++)
        PutWords(image, kRomTrapFxTable + 12 * kind,
                 {kTestCartTrapFxImage, kind == TRAPFX_GAS_B ? kRomTrapFxFirePalette2 : kTestCartTrapFxPalette, def});
}

static u32 PutPacked(u8* image, u32 address, const std::vector<u8>& data) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
    // Returns the next word-aligned address, so that blocks can be chained: 10 packed bytes at an
    // aligned address give address + 12.
    return (address + (u32)packed.size() + 3) & ~3u;
}

static void AppendWords(std::vector<u8>* out, std::initializer_list<u32> words) {
    // Low byte first, the order in which the console reads words: 0x100 becomes 00 01 00 00.
    for (u32 w : words)
        for (int i = 0; i < 4; i++) out->push_back((u8)(w >> (8 * i)));
}

static void WriteBanimRow(u8* image) {
    std::vector<u8> modes;
    for (int type = 0; type < kTestCartBanimModeRows; type++) {
        // Front script, its priority, back script, its priority. With 255 there is no back layer,
        // so type 0's 40 has no effect.
        const u8 row[4] = {(u8)(type == 0 ? 2 : 0), (u8)(type == 0 ? 60 : 50), (u8)(type == 0 ? 255 : 1), 40};
        modes.insert(modes.end(), row, row + 4);
    }
    // The script block: three offsets, then the scripts.
    std::vector<u8> script0, script1, script2;
    // The frame words 0x100 and 0x140 are offsets from the sprite-data base given in the row,
    // where WriteAisData puts its two frames.
    AppendWords(&script0, {AnimScrFrame3(1, 0), kTestCartBanimSheet, 0x100, AnimScrQueue(1), AnimScrQueue(2),
                           AnimScrQueue(13), AnimScrQueue(113), AnimScrStop()});
    AppendWords(&script1, {AnimScrFrame3(1, 1), kTestCartBanimSheet, 0x140, AnimScrStop()});
    AppendWords(&script2, {AnimScrQueue(113), AnimScrQueue(19), AnimScrStop()});
    std::vector<u8> block;
    // Offsets count from the start of the unpacked block, past its three offset words. The scripts
    // take 32, 16 and 12 bytes, which gives 12, 44 and 60.
    u32 o0 = 12, o1 = o0 + (u32)script0.size(), o2 = o1 + (u32)script1.size();
    AppendWords(&block, {o0, o1, o2});
    for (const auto* part : {&script0, &script1, &script2}) block.insert(block.end(), part->begin(), part->end());
    std::vector<u8> palettes;
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 16; i++) {
            u16 c = (u16)(0x40 * p + i);
            palettes.push_back((u8)c);
            palettes.push_back((u8)(c >> 8));
        }
    std::vector<u8> sheet(kBanimImageBufSize);
    for (size_t i = 0; i < sheet.size(); i++) sheet[i] = (u8)(i / 32);
    PutPacked(image, kTestCartBanimSheet, sheet);

    // Room for the rows after it (tools/testcart/cart_ekr.cpp writes row 1).
    u32 at = kRomBanimTable + 4 * sizeof(BanimRow);
    // Each block's start is saved before the cursor moves past it, because packed sizes are known
    // only after compression and the row needs the addresses.
    u32 modesAt = at;
    at = PutPacked(image, at, modes);
    u32 scriptAt = at;
    at = PutPacked(image, at, block);
    u32 palettesAt = at;
    PutPacked(image, at, palettes);
    // Row 1 is the battle scene's (tools/testcart/cart_ekr.cpp), row 2 the spell runs' caster
    // (tools/testcart/cart_spellrun.cpp), row 191 the battle hit runs' (the same file), rows
    // 192-194 the dragon modes' (tools/testcart/cart_variantsrun.cpp), row 190 the class reel's
    // caster and rows 195-198 the transforming dragon's (tools/testcart/cart_banimrows.cpp); the
    // rows between are empty.
    CartPut32(image, kRomBanimTableLength, kTestCartBanimTableRows);
    // Eleven letters and the closing zero fill the 12-byte name exactly; the row's five words
    // start right behind it.
    CartPutBytes(image, kRomBanimTable, "TESTFIGHTER", 12);
    PutWords(image, kRomBanimTable + 12, {modesAt, scriptAt, kTestCartAnimsArea, kTestCartAnimsArea, palettesAt});
}

void WriteTestCartAnims(u8* image) {
    WriteBanimRow(image);
    WriteAisData(image);
    WriteApData(image);
    WriteTrapFx(image);
}
