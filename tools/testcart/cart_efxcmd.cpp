// The test cartridge's small battle effects: our own simple figures (an arrow, javelins, an
// ice pattern, a glow, dust puffs) and scripts that move or hold them.
#include "tools/testcart/cart_efxcmd.h"
#include <initializer_list>
#include <vector>
#include "game/engine/ais.h"
#include "tools/testcart/cart_ekr.h"
#include "tools/testcart/testcart.h"

namespace {

void Packed(u8* image, u32 address, const std::vector<u8>& data) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
}

void Words(u8* image, u32 address, std::initializer_list<u32> words) {
    for (u32 w : words) {
        CartPut32(image, address, w);
        address += 4;
    }
}

void Palette(u8* image, u32 address, std::initializer_list<u16> colours) {
    int i = 0;
    for (u16 c : colours) CartPut16(image, address + 2 * i++, c);
}

// A 4bpp tile drawn by a function of (x, y), put at tile index `tile` of `sheet`.
template <typename F> void PutTile(std::vector<u8>* sheet, int tile, F colourAt) {
    if (sheet->size() < (size_t)(32 * (tile + 1))) sheet->resize(32 * (tile + 1), 0);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) (*sheet)[32 * tile + y * 4 + x / 2] |= (u8)((colourAt(x, y) & 15) << (x & 1 ? 4 : 0));
}

// One sprite of a frame: attributes (size and flip bits), tile, offset.
struct Piece {
    u32 header;
    u16 tile;
    s16 dx, dy;
};
void Frame(u8* image, u32 address, std::initializer_list<Piece> pieces) {
    for (const Piece& p : pieces) {
        CartPut32(image, address, p.header);
        CartPut16(image, address + 4, p.tile);
        CartPut16(image, address + 6, (u16)p.dx);
        CartPut16(image, address + 8, (u16)p.dy);
        address += 12;
    }
    CartPut32(image, address, 1);
}

constexpr u32 kHFlip = 0x10000000u, k16x16 = 0x40000000u;

// A row of 8 x 8 pieces from the origin's dx onward, mirrored for the right side.
void RowFrame(u8* image, u32 left, u32 right, std::initializer_list<u16> tiles, int dx, int dy) {
    std::vector<Piece> l, r;
    int x = dx;
    for (u16 t : tiles) {
        l.push_back({0, t, (s16)x, (s16)dy});
        r.push_back({kHFlip, t, (s16)(-x - 8), (s16)dy});
        x += 8;
    }
    // Three or four pieces.
    if (l.size() == 3) {
        Frame(image, left, {l[0], l[1], l[2]});
        Frame(image, right, {r[0], r[1], r[2]});
    } else {
        Frame(image, left, {l[0], l[1], l[2], l[3]});
        Frame(image, right, {r[0], r[1], r[2], r[3]});
    }
}

// A script that shows the frame, moves it by (dx, dy) on each of `moves` frames and holds it.
void Flight(u8* image, u32 address, u32 frame, int dx, int dy, int moves) {
    CartPut32(image, address, AnimScrFrame(frame, 0));
    for (int i = 0; i < moves; i++) CartPut32(image, address + 4 + 4 * i, AnimScrMove(dx, dy, 1));
    CartPut32(image, address + 4 + 4 * moves, AnimScrStop());
}

// A script that holds one frame.
void Hold(u8* image, u32 address, u32 frame) { Words(image, address, {AnimScrFrame(frame, 1), AnimScrStop()}); }

// The scene's unit frame of a pose (0 stand, 1 swing, 2 dodge) for a side.
u32 UnitFrame(int pose, int side) { return kTestCartEkrSpriteFrames + 0x20 * (side * 3 + pose); }

// A background map of 30 x 20 cells: tile 1 where (x + y + k) % 4 is 0 on rows 4-15.
std::vector<u8> PatternMap(int k) {
    std::vector<u8> map(30 * 20 * 2, 0);
    for (int y = 4; y < 16; y++)
        for (int x = 0; x < 30; x++)
            if ((x + y + k) % 4 == 0) map[2 * (y * 30 + x)] = 1;
    return map;
}

// A background image: tile 0 clear, tile 1 a diamond of colours 1-3.
std::vector<u8> PatternImage() {
    std::vector<u8> sheet;
    PutTile(&sheet, 1, [](int x, int y) {
        int d = (x > 3 ? x - 4 : 3 - x) + (y > 3 ? y - 4 : 3 - y);
        return d < 2 ? 1 : d < 4 ? 2 : d < 5 ? 3 : 0;
    });
    return sheet;
}

// A 16 x 16 puff (tiles 0, 1, 32, 33 as the sprites read a sheet 32 tiles wide).
std::vector<u8> PuffImage() {
    std::vector<u8> sheet;
    const int tiles[4] = {0, 1, 32, 33};
    for (int q = 0; q < 4; q++)
        PutTile(&sheet, tiles[q], [q](int x, int y) {
            int px = (q & 1) * 8 + x - 8, py = (q >> 1) * 8 + y - 8;
            int r2 = px * px + py * py;
            return r2 < 20 ? 1 : r2 < 45 ? 2 : r2 < 64 ? 3 : 0;
        });
    return sheet;
}

// The hand axe: a grey blade (colour 1) on a brown haft (2); close by it holds before the
// target, further it flies on, and it comes back.
void WriteHandAxe(u8* image) {
    std::vector<u8> axe;
    const int tiles[4] = {0, 1, 32, 33};
    for (int q = 0; q < 4; q++)
        PutTile(&axe, tiles[q], [q](int x, int y) {
            int px = (q & 1) * 8 + x, py = (q >> 1) * 8 + y;
            if (px >= 7 && px <= 8) return 2;
            return px >= 9 && px <= 14 && py >= 2 && py <= 8 ? 1 : 0;
        });
    Packed(image, 0x085D9C5C, axe);
    Frame(image, kTestCartEfxAxeFrame, {{k16x16, 0, -8, -32}});
    Flight(image, 0x085DA6FC, kTestCartEfxAxeFrame, 0, 0, 0);    // close, from the left
    Flight(image, 0x085DA364, kTestCartEfxAxeFrame, 0, 0, 0);
    Flight(image, 0x085DA758, kTestCartEfxAxeFrame, 8, 0, 6);    // further
    Flight(image, 0x085DA3C0, kTestCartEfxAxeFrame, -8, 0, 6);
    Flight(image, 0x085DA778, kTestCartEfxAxeFrame, -8, 0, 11);  // back to the thrower
    Flight(image, 0x085DA3E0, kTestCartEfxAxeFrame, 8, 0, 11);
}

void WriteArrowAndJavelins(u8* image) {
    // The arrow: fletching (colour 3), shaft (2), head (1) pointing right.
    std::vector<u8> arrow;
    PutTile(&arrow, 0, [](int x, int y) { return (y == 3 || y == 4) ? 2 : (x < 4 && (y == 3 - x || y == 4 + x)) ? 3 : 0; });
    PutTile(&arrow, 1, [](int, int y) { return y == 3 || y == 4 ? 2 : 0; });
    PutTile(&arrow, 2, [](int x, int y) { return (y >= 3 - x / 2 && y <= 4 + x / 2 && x < 7) ? 1 : 0; });
    Packed(image, 0x085DA7AC, arrow);  // 96 bytes
    Palette(image, kTestCartPalTeonoOBJ, {0, kTestCartArrowColour, 0x0D4E, 0x001F});
    RowFrame(image, kTestCartEfxArrowFrameLeft, kTestCartEfxArrowFrameRight, {0, 1, 2}, 12, -28);
    Flight(image, 0x085DA8E0, kTestCartEfxArrowFrameLeft, 24, 0, 2);   // close, from the left
    Flight(image, 0x085DA854, kTestCartEfxArrowFrameRight, -24, 0, 2); // close, from the right
    Flight(image, 0x085DA8F0, kTestCartEfxArrowFrameLeft, 32, 0, 2);   // at range
    Flight(image, 0x085DA864, kTestCartEfxArrowFrameRight, -32, 0, 2);

    // The javelins: a shaft (colour 2) and a head (colour 1); each class's palette a shade.
    std::vector<u8> javelin;
    PutTile(&javelin, 0, [](int, int y) { return y == 3 || y == 4 ? 2 : 0; });
    PutTile(&javelin, 1, [](int x, int y) { return (y >= 3 - x / 3 && y <= 4 + x / 3 && x < 7) ? 1 : 0; });
    const u32 kImages[] = {0x085DA900, 0x085DAB50, 0x085DAD8C, 0x085DAFC4, 0x085DB200,
                           0x085DB44C, 0x085DB6B4, 0x085DB90C, 0x085DBB90, 0x085DBE20};
    const u32 kPalettes[] = {0x085DAB30, 0x085DAD6C, 0x085DAFA4, 0x085DB1E0, 0x085DB42C,
                             0x085DB694, 0x085DB8EC, 0x085DBB70, 0x085DBE00, 0x085DC050};
    for (int i = 0; i < 10; i++) {
        Packed(image, kImages[i], javelin);
        Palette(image, kPalettes[i], {0, (u16)(0x6318 + i), 0x0D4E});
    }
    RowFrame(image, kTestCartEfxJavelinFrameLeft, kTestCartEfxJavelinFrameRight, {0, 0, 0, 1}, 0, -30);
    // Type 0 low, type 1 a little faster; a left thrower's flies right.
    Flight(image, 0x085DC498, kTestCartEfxJavelinFrameLeft, 5, 0, 10);
    Flight(image, 0x085DC244, kTestCartEfxJavelinFrameRight, -5, 0, 10);
    Flight(image, 0x085DC958, kTestCartEfxJavelinFrameLeft, 6, 0, 10);
    Flight(image, 0x085DC6F8, kTestCartEfxJavelinFrameRight, -6, 0, 10);
}

void WriteBackgrounds(u8* image) {
    // The cast glow: a yellow diamond pattern, maps alternating between two phases.
    Packed(image, 0x085EE4F8, PatternImage());
    Palette(image, 0x085EF24C, {0, 0x03FF, 0x02DF, 0x019F});
    for (int k = 0; k < 4; k++) Packed(image, kTestCartEfxCmdMaps + 0x400 * k, PatternMap(k));
    for (int i = 0; i < 6; i++) CartPut32(image, kTestCartTsaLut1EfxMagfcastBG + 4 * i, kTestCartEfxCmdMaps + 0x400 * (i & 1));
    for (int i = 0; i < 16; i++) CartPut32(image, kTestCartTsaLut2EfxMagfcastBG + 4 * i, kTestCartEfxCmdMaps + 0x400 * (i & 3));
    // The freeze: the same pattern, three maps; six palettes whose red makes the blue.
    Packed(image, 0x0872E998, PatternImage());
    for (int i = 0; i < 3; i++) CartPut32(image, kTestCartTsaLutEfxChillEffectBG + 4 * i, kTestCartEfxCmdMaps + 0x400 * i);
    for (int p = 0; p < 6; p++)
        Palette(image, 0x087456E8 + 32 * p, {0, (u16)(kTestCartChillBgRed | (12 + p) << 5), (u16)(20 | 20 << 5), 0x7FFF});
}

void WriteSprites(u8* image) {
    Frame(image, kTestCartEfxPuffFrame, {{k16x16, 0, -8, -16}});
    // The dust clouds: one puff, three colourings by the ground.
    Packed(image, 0x085F11B0, PuffImage());
    Palette(image, 0x085F1620, {0, 0x2D6B, 0x1CE7, 0x0C63});   // earth
    Palette(image, 0x085F1640, {0, 0x1EE8, 0x1264, 0x0A02});   // grass
    Palette(image, 0x085F1660, {0, 0x5EF7, 0x4A52, 0x318C});   // stone
    for (int i = 0; i < 6; i++) Hold(image, kTestCartAnimScrSunakemuri + 0x20 * i, kTestCartEfxPuffFrame);
    // The ground dust: a puff in the unit's colours.
    Packed(image, 0x08758218, PuffImage());
    Hold(image, 0x087585DC, kTestCartEfxPuffFrame);
    Hold(image, 0x087584B8, kTestCartEfxPuffFrame);
    // The sword swing: two puffs in its own colours, rising.
    Packed(image, 0x085DE984, PuffImage());
    Packed(image, 0x085DF224, PuffImage());
    Palette(image, 0x085DFA08, {0, 0x7FFF, 0x7E10, 0x7C00});
    for (int i = 0; i < 8; i++) Flight(image, kTestCartAnimScrHurtmut + 0x20 * i, kTestCartEfxPuffFrame, 0, -2, 4);
    // Drawn from the unit's own sheet: the freeze (the dodge pose), the shields and capes (the
    // swing pose).
    Hold(image, 0x0874670C, UnitFrame(2, 0));
    Hold(image, 0x08746508, UnitFrame(2, 1));
    const u32 kShields[3][4] = {{0x085EBDF8, 0x085EAB58, 0x085EE398, 0x085ED0C8},
                                {0x085EBEFC, 0x085EAC5C, 0x085EE49C, 0x085ED1CC},
                                {0x085EBF24, 0x085EAC84, 0x085EE4C4, 0x085ED1F4}};
    for (int step = 0; step < 3; step++)
        for (int row = 0; row < 4; row++) Hold(image, kShields[step][row], UnitFrame(step == 2 ? 0 : 1, row & 1));
    Hold(image, kTestCartAnimScrMantBatabata1R, UnitFrame(1, 1));
    for (int i = 0; i < 13; i++) Hold(image, kTestCartAnimScrMantBatabata + 0x20 * i, UnitFrame(1, i & 1 ? 1 : 0));
}

}  // namespace

void WriteTestCartEfxCmd(u8* image) {
    WriteHandAxe(image);
    WriteArrowAndJavelins(image);
    WriteBackgrounds(image);
    WriteSprites(image);
}
