// The test cartridge's longer spells: stand-ins at the places the game reads them.
#include "tools/testcart/cart_longspells.h"
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "game/engine/ais.h"
#include "tools/testcart/testcart.h"

namespace {

// The game's places of single images, maps, palettes and sprite scripts of these spells.
constexpr u32 kImages[] = {
    0x0861AD94, 0x0861B65C, 0x0861BDAC, 0x0861C770, 0x0861D2C4, 0x0861DDCC, 0x0861E0E4, 0x0861ED94,  // the bolt
    0x0865C8C0, 0x0865CE1C, 0x0865D498, 0x0865DAE4, 0x0865E298, 0x0865E9A0, 0x0865EEBC, 0x0865F7BC,  // the purge
    0x08660170, 0x08660AE4, 0x086614B8, 0x086624BC, 0x0866330C, 0x08663DF0, 0x08664998, 0x08665534,
    0x08665FF4, 0x08666A6C, 0x086415F4, 0x086396E4, 0x08639C98, 0x0863A360, 0x0863A9A0, 0x0863AFA8,  // the divine ray
    0x0863B608, 0x0863BC78, 0x0863C2B4, 0x0863C8FC, 0x0863D000, 0x0863D7B8, 0x0863DFAC, 0x0863E784,
    0x0863EFA0, 0x0863F720, 0x0863FEB4, 0x086405E8, 0x08641094,
    0x08728C5C, 0x0872987C, 0x0872A360, 0x0872B5BC, 0x0872C290,                                      // the moon
    0x086B411C, 0x087313C8,                                                                          // the sigil
    0x08700404, 0x08713558, 0x08714E64, 0x08716710, 0x08717E78,                                      // the long dark cast
    0x086E7EB0,                                                                                      // the shadow shot
    // Sprite images.
    0x0866EFF0, 0x08645DD8, 0x0872DA04, 0x086A21F4, 0x086A2874, 0x086FF5EC, 0x086D9C40, 0x086BD260,
    // (The breath sprites' image and scripts, which the foul breath shares with the dragons'
    // breaths, are the weapon and breath members' section's.)
};
// Maps of one tile: place, size and the room before the next of the game's places.
struct Map {
    u32 address;
    int w, h;
    u32 room;
};
constexpr Map kMaps[] = {
    {0x08645C00, 30, 20, 0x9C},  {0x08645C9C, 30, 20, 0x9C}, {0x08645D38, 30, 20, 0x9C},  // the divine ray's second
    {0x0872974C, 30, 20, 0x100}, {0x0872A1BC, 30, 32, 0x1A4},                            // the moon's
    {0x086B52EC, 32, 20, 0x100}, {0x08732368, 30, 20, 0x100},                            // the fog, the closing one
    {0x087013C0, 32, 20, 0x100}, {0x08719804, 30, 20, 0x100}, {0x08719CA4, 30, 20, 0x100},
    {0x0871A134, 30, 20, 0x100}, {0x0871A5D0, 30, 20, 0x100},                            // the long dark cast's
};
// Single palettes, and the cycles (count palettes of 32 bytes).
struct Palettes {
    u32 address;
    int count;
};
constexpr Palettes kPalettes[] = {
    {0x0861F7B4, 2}, {0x08667D70, 2}, {0x08641D84, 1}, {0x08641D64, 1}, {0x0872972C, 1}, {0x08729FDC, 15}, {0x0872CE60, 1},
    {0x086A66D8, 1}, {0x086B2878, 16}, {0x086B52CC, 1}, {0x08731348, 1}, {0x08732228, 10}, {0x087013A0, 1}, {0x08710DB8, 16},
    {0x087197E4, 1}, {0x08720D84, 1}, {0x086E91B8, 1}, {0x086E6440, 5}, {0x086C790C, 3},
    // (The drain background's palette, 0x08636640, is the tome spells' section's: they share it.)
    // Sprite palettes.
    {0x0866F2B4, 1}, {0x08645F44, 1}, {0x0872DE04, 1}, {0x086A2614, 1}, {0x086A2CE8, 1}, {0x086FFD3C, 1}, {0x086FF3A4, 1},
    {0x086DA33C, 1}, {0x086BD76C, 1}, {0x085DFA68, 1},
};
constexpr u32 kScripts[] = {
    0x0866F58C, 0x08646510, 0x0872DFEC, 0x0872E24C, 0x0872E024,              // purge, divine, moon
    0x086A2724, 0x086A2844, 0x086A273C, 0x086A285C,                          // the sigil's rocks
    0x086A2E98, 0x086A2DBC, 0x086A2EAC, 0x086A2DD0,                          // comets and trails
    0x08700098, 0x087003EC, 0x087000A4, 0x087003F8,                          // the long dark cast
    0x086FF4A8, 0x086FF4B0, 0x086FF4B8, 0x086FF4C0, 0x086FF4C8,              // its rocks (8 bytes apart)
    0x086DA920, 0x086BDA5C,                                                  // shadow shot, stone
};

void Put(u8* image, u32 address, const std::vector<u8>& data, u32 room) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    if (packed.size() > room) {
        fprintf(stderr, "mkcart: %zu packed bytes at 0x%08X overrun their room of %u\n", packed.size(), address, room);
        exit(1);
    }
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
}

// Two tiles: colour a, then colour b.
std::vector<u8> TwoTiles(int a, int b) {
    std::vector<u8> out(64);
    for (int i = 0; i < 32; i++) out[i] = (u8)(a | a << 4), out[32 + i] = (u8)(b | b << 4);
    return out;
}

// w x h entries of one tile.
std::vector<u8> OneTileMap(int w, int h, int tile) {
    std::vector<u8> out;
    for (int i = 0; i < w * h; i++) out.push_back((u8)tile), out.push_back(0);
    return out;
}

}  // namespace

void WriteTestCartLongSpells(u8* image) {
    // The sprite frame: one 16 x 16 sprite of tile 0, centred.
    CartPut32(image, kTestCartLongSpellsSprite, 0x40000000u);
    CartPut16(image, kTestCartLongSpellsSprite + 4, 0);
    CartPut16(image, kTestCartLongSpellsSprite + 6, (u16)-8);
    CartPut16(image, kTestCartLongSpellsSprite + 8, (u16)-8);
    CartPut32(image, kTestCartLongSpellsSprite + 12, 1);
    // The sprites loop on their frame until their tasks delete them.
    for (u32 s : kScripts) {
        CartPut32(image, s, AnimScrFrame(kTestCartLongSpellsSprite, 1));
        CartPut32(image, s + 4, AnimScrLoop());
    }
    for (int k = 0; k < 4; k++) Put(image, kTestCartLongSpellMaps + 0x400 * k, OneTileMap(32, 32, k & 1), 0x400);
    Put(image, kTestCartLongSpellImages, TwoTiles(1, 2), 0x400);
    Put(image, kTestCartLongSpellImages + 0x400, TwoTiles(2, 1), 0x400);
    Put(image, kTestCartImgNaglfarSpritesA, TwoTiles(3, 4), 0x100);
    for (const TestCartLongSpellArray& a : kTestCartLongSpellArrays)
        for (int i = 0; i < a.entries; i++)
            CartPut32(image, a.address + 4 * i, a.images ? kTestCartLongSpellImages + 0x400 * (i & 1) : kTestCartLongSpellMaps + 0x400 * (i & 3));
    // The game's own places.
    for (u32 a : kImages) Put(image, a, TwoTiles(1, 2), 0x40);
    for (const Map& m : kMaps) Put(image, m.address, OneTileMap(m.w, m.h, 1), m.room);
    for (const Palettes& p : kPalettes)
        for (int n = 0; n < p.count; n++) {
            const u32 at = p.address + 32 * n;
            CartPut16(image, at + 2, kTestCartLongSpellColour1);
            CartPut16(image, at + 4, kTestCartLongSpellColour2);
            for (int c = 3; c < 16; c++) CartPut16(image, at + 2 * c, (u16)(n * 0x0421 + c));
        }
}
