// The test cartridge's content for the battle-scene variants of test chapter 12: the dragon
// modes' rows of the battle-animation table (cart_variantsrun.h).
#include "tools/testcart/cart_variantsrun.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>
#include "game/banim/ekrbackground.h"
#include "game/banim/ekrdemonking.h"
#include "game/engine/ais.h"
#include "tools/testcart/cart_ekr.h"
#include "game/engine/banimplay.h"
#include "tools/testcart/testcart.h"

namespace {

u32 Get32(const u8* image, u32 address) {
    u32 v;
    memcpy(&v, image + (address - kTestCartBase), 4);
    return v;
}

// The dragon rows point at the battle scene's row 1 (the table's length covers them:
// tools/testcart/cart_anims.cpp).
void WriteDragonRows(u8* image) {
    const u32 scene = kRomBanimTable + sizeof(BanimRow) * 1;
    for (int row = kTestCartDragonBanimFirst; row <= kTestCartDragonBanimLast; row++) {
        const u32 at = kRomBanimTable + sizeof(BanimRow) * (u32)row;
        char name[12] = {};
        snprintf(name, sizeof name, "TESTDRAGON%d", row - kTestCartDragonBanimFirst);
        CartPutBytes(image, at, name, sizeof name);
        for (u32 w = 12; w < sizeof(BanimRow); w += 4) CartPut32(image, at + w, Get32(image, scene + w));
    }
}

// Background 60 (row 59 of the background table), the off-map promotion's: a night sky over
// a stone floor. Tiles 1-3 the sky's bands (dark to light blue), 4 the floor, 5 the floor's
// joints; four stars (tile 6) in the sky.
void WriteOffMapBackground(u8* image) {
    std::vector<u8> tiles(32, 0);
    for (int t = 1; t <= 6; t++)
        for (int b = 0; b < 32; b++) {
            int c = t;
            if (t == 5) c = (b < 4 || (b % 4) == 0) ? 5 : 4;   // a joint line on top and on the left
            if (t == 6) c = (b == 13 || b == 14 || b == 17 || b == 18) ? 6 : 1;   // a star in the dark sky
            tiles.push_back((u8)(c | c << 4));
        }
    std::vector<u8> map;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++) {
            int t = y < 5 ? 1 : y < 10 ? 2 : y < 14 ? 3 : ((x + (y & 1) * 2) % 4 == 0 ? 5 : 4);
            if ((x == 4 && y == 2) || (x == 11 && y == 1) || (x == 19 && y == 3) || (x == 26 && y == 1)) t = 6;
            map.push_back((u8)t);
            map.push_back(0);
        }
    const u16 colours[16] = {0, 0x2843, 0x4486, 0x60EA, 0x294A, 0x1084, 0x7FFF};
    std::vector<u8> pal;
    for (u16 c : colours) pal.insert(pal.end(), {(u8)c, (u8)(c >> 8)});
    const u32 tilesAt = kTestCartOffMapBg, mapAt = kTestCartOffMapBg + 0x200, palAt = kTestCartOffMapBg + 0x600;
    CartPutPacked(image, tilesAt, tiles, 0x200);
    CartPutPacked(image, mapAt, map, 0x400);
    CartPutPacked(image, palAt, pal, 0x40);
    const u32 row = kRomBattleBGDataTable + sizeof(BattleBGDataRow) * (kTestCartOffMapBgNumber - 1);
    CartPut32(image, row, tilesAt);
    CartPut32(image, row + 4, mapAt);
    CartPut32(image, row + 8, palAt);
}

// The boss's face as it shatters (the game's places of its two sprite scripts, images and
// colours): one 32 x 32 sprite each, a pale mask with two red eyes, then the same mask split by
// a dark crack. Their sprite frames lie in this area.
void WriteBossFaces(u8* image) {
    const u32 scripts[2] = {kRomAnimScrDemonKingFace1, kRomAnimScrDemonKingFace2};
    const u32 images[2] = {kRomImgDemonKingFace1, kRomImgDemonKingFace2};
    for (int f = 0; f < 2; f++) {
        std::vector<u8> sheet(8192, 0);
        for (int py = 0; py < 32; py++)
            for (int px = 0; px < 32; px++) {
                const int dx = px - 16, dy = py - 16;
                int c = dx * dx * 3 / 4 + dy * dy < 196 ? 1 : 0;                              // the mask
                if (c && ((px >= 8 && px < 13) || (px >= 19 && px < 24)) && py >= 11 && py < 15) c = 2;   // eyes
                if (c && f == 1 && (px - py == 2 || px - py == 3)) c = 3;                     // the crack
                const int tile = (py / 8) * 32 + px / 8;
                u8& b = sheet[32 * tile + 4 * (py % 8) + (px % 8) / 2];
                b = (u8)(px % 2 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
            }
        CartPutPacked(image, images[f], sheet, 0x1000);
        const u32 frame = kTestCartBossFaceFrames + 0x20 * (u32)f;
        CartPut32(image, frame, 0x80000000u);   // a 32 x 32 sprite
        const u16 piece[4] = {0, (u16)-16, (u16)-16, 0};
        for (int i = 0; i < 4; i++) CartPut16(image, frame + 4 + 2 * (u32)i, piece[i]);
        CartPut32(image, frame + 12, 1);
        CartPut32(image, scripts[f], AnimScrFrame(frame, 4));
        CartPut32(image, scripts[f] + 4, AnimScrLoop());
    }
    const u16 colours[16] = {0, 0x6F7B, 0x001F, 0x0C63};
    for (int k = 0; k < 16; k++) CartPut16(image, kRomPalDemonKingFace + 2 * (u32)k, colours[k]);
}

// Row 3 ("TESTSKILL"): the battle scene's row 1 (its modes, frames, palettes and sheet) with
// scripts whose attacks call the skill background (command 7) before the swing.
void WriteSkillRow(u8* image) {
    const std::vector<u8> block = TestCartEkrSceneScripts({AnimScrQueue(7)});   // held until it is over
    CartPutPacked(image, kTestCartSkillScripts, block, 0x400);
    const u32 scene = kRomBanimTable + sizeof(BanimRow) * kTestCartEkrBanimRow;
    const u32 row = kRomBanimTable + sizeof(BanimRow) * kTestCartSkillBanimRow;
    CartPutBytes(image, row, "TESTSKILL", 10);
    for (u32 w = 12; w < sizeof(BanimRow); w += 4)
        CartPut32(image, row + w, w == 16 ? kTestCartSkillScripts : Get32(image, scene + w));
}

// The skill background's sixteen frames (the asset table's TsaLut/ImgLut/PalLut_EfxSkill): a
// golden burst on BG1 growing from the middle in four steps and holding, over one image (tile
// 1 gold, tile 2 white) and one palette.
void WriteSkillBackground(u8* image) {
    std::vector<u8> tiles(32, 0);
    for (int t = 1; t <= 2; t++) tiles.insert(tiles.end(), 32, (u8)(t | t << 4));
    CartPutPacked(image, kTestCartSkillBgImage, tiles, 0x200);
    u32 maps[4];
    for (int m = 0; m < 4; m++) {
        std::vector<u8> map;
        const int halfW = 3 + 4 * m, halfH = 2 + 2 * m;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 30; x++) {
                const int dx = x < 15 ? 14 - x : x - 15, dy = y < 10 ? 9 - y : y - 10;
                int t = dx <= halfW && dy <= halfH ? 1 : 0;
                if (t && (dx == halfW || dy == halfH)) t = 2;   // the burst's white rim
                map.push_back((u8)t);
                map.push_back(0);
            }
        maps[m] = kTestCartSkillBgMaps + 0x200 * (u32)m;
        CartPutPacked(image, maps[m], map, 0x200);
    }
    const u16 colours[16] = {0, 0x02FF, 0x7FFF};
    for (int k = 0; k < 16; k++) CartPut16(image, kTestCartSkillBgPalette + 2 * (u32)k, colours[k]);
    for (int i = 0; i < 16; i++) {
        CartPut32(image, kTestCartSkillBgLuts + 4 * (u32)i, maps[i < 12 ? i / 3 : 3]);
        CartPut32(image, kTestCartSkillBgLuts + 0x40 + 4 * (u32)i, kTestCartSkillBgImage);
        CartPut32(image, kTestCartSkillBgLuts + 0x80 + 4 * (u32)i, kTestCartSkillBgPalette);
    }
}

}  // namespace

void WriteTestCartVariantsRun(u8* image) {
    WriteSkillBackground(image);
    WriteSkillRow(image);
    WriteDragonRows(image);
    WriteOffMapBackground(image);
    WriteBossFaces(image);
}
