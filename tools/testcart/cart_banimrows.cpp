// The test cartridge's battle-animation rows of its own area (cart_banimrows.h): the class
// reel's caster, the transforming dragon's four rows and the off-map promotion's platform.
#include "tools/testcart/cart_banimrows.h"
#include <cstring>
#include <initializer_list>
#include <vector>
#include "game/banim/ekrterrainfx.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/banimplay.h"
#include "tools/testcart/cart_anims.h"
#include "tools/testcart/cart_ekr.h"
#include "tools/testcart/testcart.h"

static_assert(kRomBanimTableLength >= kTestCartBanimRowsArea &&
              kRomBanimTable + sizeof(BanimRow) * kTestCartBanimTableRows <= kTestCartReelMageData);
static_assert(kTestCartSefraLastRow < kTestCartBanimTableRows && kTestCartReelMageRow < kTestCartSefraFirstRow);

namespace {

u32 Get32(const u8* image, u32 address) {
    u32 v;
    memcpy(&v, image + (address - kTestCartBase), 4);
    return v;
}

void AppendWords(std::vector<u8>* out, std::initializer_list<u32> words) {
    for (u32 w : words)
        for (int i = 0; i < 4; i++) out->push_back((u8)(w >> (8 * i)));
}

u32 PutPacked(u8* image, u32 address, const std::vector<u8>& data, u32 room) {
    return (CartPutPacked(image, address, data, room) + 3) & ~3u;
}

// Packs the parts one after another from `at` (each within `room` bytes); where each lies.
std::vector<u32> PackParts(u8* image, u32 at, std::initializer_list<const std::vector<u8>*> parts, u32 room) {
    std::vector<u32> where;
    for (const std::vector<u8>* part : parts) {
        where.push_back(at);
        at = PutPacked(image, at, *part, room);
    }
    return where;
}

void PutRow(u8* image, int index, const char* name, std::initializer_list<u32> words) {
    const u32 at = kRomBanimTable + sizeof(BanimRow) * (u32)index;
    char text[12] = {};
    strncpy(text, name, sizeof text);
    CartPutBytes(image, at, text, sizeof text);
    u32 w = at + 12;
    for (u32 word : words) {
        CartPut32(image, w, word);
        w += 4;
    }
}

// The reel's caster: the first row's frames (F1 the front, F2 the back) and colours (colour i
// of palette p is 0x40 p + i) on scripts of its own: 0 stands, 1 casts, 2 swings (stands,
// blocks until released), 3 the back's frame.
void WriteReelMage(u8* image) {
    std::vector<u8> modes;
    for (int type = 0; type < kTestCartBanimModeRows; type++) {
        const u8 row[4] = {(u8)(type == 2 ? 1 : type == 0 ? 2 : 0), 50, 3, 40};
        modes.insert(modes.end(), row, row + 4);
    }
    std::vector<u8> scripts[4];
    AppendWords(&scripts[0], {AnimScrFrame3(1, 0), kTestCartBanimSheet, 0x100, AnimScrStop()});
    AppendWords(&scripts[1], {AnimScrFrame3(20, 1), kTestCartBanimSheet, 0x140, AnimScrQueue(14), AnimScrFrame3(1, 1),
                              kTestCartBanimSheet, 0x140, AnimScrQueue(1), AnimScrFrame3(1, 0), kTestCartBanimSheet,
                              0x100, AnimScrStop()});
    AppendWords(&scripts[2], {AnimScrFrame3(1, 0), kTestCartBanimSheet, 0x100, AnimScrQueue(1), AnimScrFrame3(1, 0),
                              kTestCartBanimSheet, 0x100, AnimScrStop()});
    AppendWords(&scripts[3], {AnimScrFrame3(1, 1), kTestCartBanimSheet, 0x140, AnimScrStop()});
    std::vector<u8> block;
    u32 offset = 4 * 4;
    for (const std::vector<u8>& script : scripts) {
        AppendWords(&block, {offset});
        offset += (u32)script.size();
    }
    for (const std::vector<u8>& script : scripts) block.insert(block.end(), script.begin(), script.end());
    std::vector<u8> palettes;
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 16; i++) palettes.insert(palettes.end(), {(u8)(0x40 * p + i), 0});
    const std::vector<u32> at = PackParts(image, kTestCartReelMageData, {&modes, &block, &palettes}, 0x200);
    PutRow(image, kTestCartReelMageRow, "TESTREELMAGE", {at[0], at[1], kTestCartAnimsArea, kTestCartAnimsArea, at[2]});
}

// The transforming dragon's rows, on row 1's frames and sheet: 196 (the change) and 197 (the
// change back) play one script in every round type (the dodge, the stand, the swing, 12 frames
// each, then the stand) and end; 195 (the dragon) and 198 (the end pose) fight on row 1's
// modes and scripts. Each has row 1's four palettes with a body colour of its own.
void WriteSefraRows(u8* image) {
    const u32 scene = kRomBanimTable + sizeof(BanimRow) * kTestCartEkrBanimRow;
    std::vector<u8> modes;
    for (int type = 0; type < kTestCartBanimModeRows; type++) modes.insert(modes.end(), {0, 50, 255, 40});
    std::vector<u8> change;
    AppendWords(&change, {4});
    for (int pose : {2, 0, 1})
        AppendWords(&change, {AnimScrFrame3(12, pose), kTestCartEkrBanimSheet, (u32)(0x20 * pose)});
    AppendWords(&change, {AnimScrFrame3(1, 0), kTestCartEkrBanimSheet, 0, AnimScrStop()});
    const std::vector<u32> at = PackParts(image, kTestCartSefraData, {&modes, &change}, 0x200);
    const u32 changeModes = at[0], changeScript = at[1];
    const char* const names[] = {"TESTSEFRA0", "TESTSEFRA1", "TESTSEFRA2", "TESTSEFRA3"};
    for (int row = kTestCartSefraFirstRow; row <= kTestCartSefraLastRow; row++) {
        const int i = row - kTestCartSefraFirstRow;
        std::vector<u8> palettes;
        for (int p = 0; p < 4; p++) {
            const u16 colours[16] = {0, TestCartSefraColour(i, p), 0x3DEF, 0x7FFF, 0x56B5};
            for (u16 c : colours) palettes.insert(palettes.end(), {(u8)c, (u8)(c >> 8)});
        }
        const u32 palettesAt = kTestCartSefraPalettes + 0x100 * (u32)i;
        PutPacked(image, palettesAt, palettes, 0x100);
        const bool changing = row == 196 || row == 197;
        PutRow(image, row, names[i],
               {changing ? changeModes : Get32(image, scene + 12), changing ? changeScript : Get32(image, scene + 16),
                Get32(image, scene + 20), Get32(image, scene + 24), palettesAt});
    }
}

// Platform 20: 12 x 4 tiles of flagstones (colours 1 and 2 in a checker of tiles) under a
// light rim (colour 3) on the top row's first lines.
void WritePromotionPlatform(u8* image) {
    std::vector<u8> tiles;
    for (int ty = 0; ty < kBanimPlatformHeight; ty++)
        for (int tx = 0; tx < kBanimPlatformWidth; tx++)
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x += 2) {
                    const int c = ty == 0 && y < 2 ? 3 : (tx + ty) % 2 ? 1 : 2;
                    tiles.push_back((u8)(c | c << 4));
                }
    const u32 palette = kTestCartPromotionPlatformData;
    const u16 colours[4] = {0, 0x2529, 0x35AD, 0x6F7B};
    for (int i = 0; i < 16; i++) CartPut16(image, palette + 2 * (u32)i, i < 4 ? colours[i] : 0);
    const u32 picture = palette + 0x20;
    CartPutPacked(image, picture, tiles, 0x800);
    const u32 row = kTestCartEkrTerrainTable + sizeof(BanimTerrainRow) * kTestCartPromotionPlatform;
    CartPut32(image, row + 4, palette);
    CartPut32(image, row + 12, picture);
}

}  // namespace

void WriteTestCartBanimRows(u8* image) {
    WriteReelMage(image);
    WriteSefraRows(image);
    WritePromotionPlatform(image);
}
