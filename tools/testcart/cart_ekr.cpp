// The test cartridge's battle scene data.
#include "tools/testcart/cart_ekr.h"
#include <cstring>
#include <initializer_list>
#include <vector>
#include "game/banim/ekrterrainfx.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/banimplay.h"
#include "game/engine/text.h"
#include "tools/testcart/testcart.h"

namespace {

u32 Packed(u8* image, u32 address, const std::vector<u8>& data) {
    std::vector<u8> packed = CartLZ77(data.data(), (u32)data.size());
    CartPutBytes(image, address, packed.data(), (u32)packed.size());
    return (address + (u32)packed.size() + 3) & ~3u;
}

void Words(std::vector<u8>* out, std::initializer_list<u32> words) {
    for (u32 w : words)
        for (int i = 0; i < 4; i++) out->push_back((u8)(w >> (8 * i)));
}

void Halves(u8* image, u32 address, std::initializer_list<u16> halves) {
    for (u16 h : halves) {
        CartPut16(image, address, h);
        address += 2;
    }
}

// A 4bpp tile filled with one colour, or a picture drawn by a function of (x, y).
template <typename F> std::vector<u8> TileOf(F colourAt) {
    std::vector<u8> t(32, 0);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) t[y * 4 + x / 2] |= (u8)((colourAt(x, y) & 15) << (x & 1 ? 4 : 0));
    return t;
}
std::vector<u8> Solid(int c) { return TileOf([c](int, int) { return c; }); }

// Seven-segment digits (a top, b upper right, c lower right, d bottom, e lower left, f upper
// left, g middle) in a 4 x 5 cell.
const u8 kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
bool SegmentPixel(u8 seg, int x, int y) {
    bool left = x == 2, right = x == 5, mid = x > 2 && x < 5;
    return (seg & 1 && y == 1 && mid) || (seg & 2 && right && y >= 1 && y <= 3) || (seg & 4 && right && y >= 3 && y <= 5) ||
           (seg & 8 && y == 5 && mid) || (seg & 16 && left && y >= 3 && y <= 5) || (seg & 32 && left && y >= 1 && y <= 3) ||
           (seg & 64 && y == 3 && mid);
}
// Gauge digits: 0-9, 10 a dash, 11 blank, 12 the over-80 mark (a bar in colour 2).
std::vector<u8> GaugeDigit(int d) {
    return TileOf([d](int x, int y) {
        if (d <= 9) return SegmentPixel(kSegments[d], x, y) ? 1 : 0;
        if (d == 10) return y == 3 && x >= 2 && x <= 5 ? 1 : 0;
        if (d == 12) return y >= 2 && y <= 4 && x >= 1 && x <= 6 ? 2 : 0;
        return 0;
    });
}

void Append(std::vector<u8>* out, const std::vector<u8>& tile) { out->insert(out->end(), tile.begin(), tile.end()); }

// ---- The animation row ----

// Sheet (32 tiles a row, as the sprites read it): the standing figure at tile columns 0-3 (a
// 16 x 32 block of colour 1 with a colour-2 head), the swing at 4-7 (the same with a colour-3
// blade on the right), the dodge at 8-11 (colour 4); rows 0-3.
std::vector<u8> Sheet() {
    std::vector<u8> sheet(kBanimImageBufSize, 0);
    for (int pose = 0; pose < 3; pose++)
        for (int ty = 0; ty < 4; ty++)
            for (int tx = 0; tx < 4; tx++) {
                std::vector<u8> tile = TileOf([=](int x, int y) {
                    int px = tx * 8 + x, py = ty * 8 + y;
                    if (px < 8 || px >= 24) return pose == 1 && px >= 24 && py >= 8 && py < 12 ? 3 : 0;
                    if (py < 8) return 2;
                    return pose == 2 ? 4 : 1;
                });
                memcpy(&sheet[32 * (ty * 32 + pose * 4 + tx)], tile.data(), 32);
            }
    return sheet;
}

}  // namespace

// The scene row's script block (see cart_ekr.h).
std::vector<u8> TestCartEkrSceneScripts(std::initializer_list<u32> beforeSwing) {
    std::vector<u8> scripts[6];
    auto frame = [&](std::vector<u8>* s, int wait, int pose) {
        Words(s, {AnimScrFrame3(wait, pose), kTestCartEkrBanimSheet, (u32)(0x20 * pose)});
    };
    // 0 attack, 1 critical, 2 ranged, 3 dodge, 4 standing, 5 missed attack.
    const int hitByte[6] = {26, 8, 5, 0, 0, 4};
    for (int k : {0, 1, 2, 5}) {
        frame(&scripts[k], 6, 0);
        Words(&scripts[k], {AnimScrQueue(25)});
        Words(&scripts[k], beforeSwing);
        frame(&scripts[k], 8, 1);
        Words(&scripts[k], {AnimScrQueue(hitByte[k]), AnimScrWait(20), AnimScrQueue(6), AnimScrQueue(13)});
        frame(&scripts[k], 1, 0);
        Words(&scripts[k], {AnimScrStop()});
    }
    frame(&scripts[3], 12, 2);
    frame(&scripts[3], 1, 0);
    Words(&scripts[3], {AnimScrStop()});
    frame(&scripts[4], 1, 0);
    Words(&scripts[4], {AnimScrStop()});
    std::vector<u8> block;
    u32 offset = 6 * 4;
    for (const auto& s : scripts) {
        Words(&block, {offset});
        offset += (u32)s.size();
    }
    for (const auto& s : scripts) block.insert(block.end(), s.begin(), s.end());
    return block;
}

namespace {

void WriteBanimRow(u8* image) {
    u32 frames = kTestCartEkrSpriteFrames;
    // Frames: 3 poses x 2 facings, each one 32 x 32 sprite and the end word, 0x20 apart.
    for (int facing = 0; facing < 2; facing++)
        for (int pose = 0; pose < 3; pose++) {
            u32 at = frames + 0x20 * (facing * 3 + pose);
            u32 header = 0x80000000u | (facing ? 0x10000000u : 0);
            CartPut32(image, at, header);
            Halves(image, at + 4, {(u16)(4 * pose), (u16)-16, (u16)-32, 0});
            CartPut32(image, at + 12, 1);
        }
    std::vector<u8> block = TestCartEkrSceneScripts({});
    // Mode rows by round type: front script, priority 50; no back layer.
    const int scriptOf[12] = {0, 1, 2, 2, 3, 3, 4, 4, 4, 5, 4, 4};
    std::vector<u8> modes;
    for (int type = 0; type < 12; type++) modes.insert(modes.end(), {(u8)scriptOf[type], 50, 255, 40});
    // Palettes: blue, red, green, purple (body), a light head, a white blade, a grey dodge.
    std::vector<u8> palettes;
    const u16 body[4] = {0x7C00 | 0x0200, 0x001F | 0x0100, 0x03E0, 0x7C1F};
    for (int p = 0; p < 4; p++) {
        const u16 colours[16] = {0, body[p], 0x3DEF, 0x7FFF, 0x56B5};
        for (u16 c : colours) palettes.insert(palettes.end(), {(u8)c, (u8)(c >> 8)});
    }
    u32 at = kTestCartEkrBanimData;
    u32 modesAt = at;
    at = Packed(image, at, modes);
    u32 scriptAt = at;
    at = Packed(image, at, block);
    u32 palettesAt = at;
    Packed(image, at, palettes);
    Packed(image, kTestCartEkrBanimSheet, Sheet());
    u32 row = kRomBanimTable + sizeof(BanimRow) * kTestCartEkrBanimRow;
    CartPutBytes(image, row, "TESTSCENE", 10);
    for (u32 w : {modesAt, scriptAt, frames + 0x60, frames, palettesAt}) {
        CartPut32(image, row + 12, w);
        row += 4;
    }
}

// ---- Platforms: three rows (plain, forest, fort), 12 x 4 tiles each ----

void WriteTerrain(u8* image) {
    // The pictures follow the whole table (rows of other platforms may be written).
    u32 data = kTestCartEkrTerrainTable + kBanimTerrainRows * 24;
    const u16 tops[3] = {0x03E0, 0x0200, 0x294A};
    for (int p = 0; p < 3; p++) {
        std::vector<u8> tiles;
        for (int ty = 0; ty < 4; ty++)
            for (int tx = 0; tx < 12; tx++)
                Append(&tiles, TileOf([=](int, int y) { return ty == 0 && y < 4 ? 0 : ty == 0 ? 1 : 2; }));
        u32 palette = data;
        const u16 colours[16] = {0, tops[p], 0x1084};
        for (u16 c : colours) {
            CartPut16(image, data, c);
            data += 2;
        }
        u32 img = data;
        data = Packed(image, data, tiles);
        u32 row = kTestCartEkrTerrainTable + 24 * p;
        CartPut32(image, row + 4, palette);
        CartPut32(image, row + 12, img);
    }
}

// ---- The info window and the gauge at the game's places ----

void WriteWindows(u8* image) {
    // Window tiles (BG tiles 128-130): transparent, the box fill (colour 13), the border (14).
    std::vector<u8> win;
    Append(&win, Solid(0));
    Append(&win, Solid(13));
    Append(&win, Solid(14));
    Packed(image, 0x08801C14, win);
    // The boxes: a border row, two rows of the name (columns 4-10), two of the weapon
    // (columns 3-10), a border row; the rest the fill.
    for (int side = 0; side < 2; side++) {
        u32 map = side ? 0x088021C0 : 0x0880210C;
        int name = side ? 226 : 196, item = side ? 240 : 210;
        for (int r = 0; r < 6; r++)
            for (int c = 0; c < 15; c++) {
                u16 t = r == 0 || r == 5 ? 130 : 129;
                if ((r == 1 || r == 2) && c >= 4 && c < 11) t = (u16)(name + 2 * (c - 4) + (r - 1));
                if ((r == 3 || r == 4) && c >= 3 && c < 11) t = (u16)(item + 2 * (c - 3) + (r - 3));
                CartPut16(image, map + 2 * (r * 15 + c), t);
            }
    }
    // Edge columns: the fill.
    for (int i = 0; i < 40; i++) CartPut16(image, 0x08802508 + 2 * i, 1);
    // Faction colours: the text colours, then the fill and border per faction.
    const u16 fills[4] = {0x5000, 0x0014, 0x0280, 0x5014};
    for (int f = 0; f < 4; f++) {
        u32 at = 0x08802558 + 32 * f;
        for (int i = 0; i < 16; i++) {
            u16 c = (u16)(image[kPalTextAddress - kTestCartBase + 2 * i] | image[kPalTextAddress - kTestCartBase + 2 * i + 1] << 8);
            CartPut16(image, at + 2 * i, i == 13 ? fills[f] : i == 14 ? 0x7FFF : c);
        }
    }
    // Gauge frames: 7 rows, the fill with a border row on top.
    for (u32 map : {0x08802274u, 0x08802348u, 0x08802428u}) {
        int w = map == 0x08802274u ? 15 : 16;
        for (int r = 0; r < 7; r++)
            for (int c = 0; c < w; c++) CartPut16(image, map + 2 * (r * w + c), r == 0 ? 130 : 129);
    }
    // HP bar tiles by code: full segments 0-4 (8 to 0 pixels of colour 1 over colour 2), the
    // ends of 3-, 2- and 1-HP segments, the end cap, nothing.
    const int filled[16] = {8, 6, 4, 2, 0, 6, 4, 2, 0, 4, 2, 0, 2, 0, 0, 0};
    const int length[16] = {8, 8, 8, 8, 8, 6, 6, 6, 6, 4, 4, 4, 2, 2, 1, 0};
    for (int code = 0; code < 16; code++) {
        std::vector<u8> t = TileOf([=](int x, int y) {
            if (y < 2 || y > 5 || x >= length[code]) return 0;
            if (code == 14) return 3;
            return x < filled[code] ? 1 : 2;
        });
        CartPutBytes(image, 0x08802904 + 32 * code, t.data(), 32);
    }
    const u16 barColours[4] = {0x7E00, 0x001F, 0x03E0, 0x7C1F};
    for (int f = 0; f < 4; f++) {
        Halves(image, 0x08802B04 + 32 * f, {0, barColours[f], 0x2108, 0x7FFF});
        Halves(image, 0x08802884 + 32 * f, {0, 0x7FFF, 0x6318, 0x0000});
    }
    // Sprite frames: {count, attr0, attr1, attr2} lists.
    Halves(image, 0x085B940C, {1, 0x4000, 0x0000, 0});                                  // HP number, 16 x 8
    Halves(image, 0x085B93D0, {3, 0x4000, 0x4000, 0, 0x4000, 0x4020, 4, 0x4000, 0x4040, 8});  // bar, 3 x 32 x 8
    Halves(image, 0x085B9424, {3, 0x4000, 0x4000, 0, 0x4008, 0x4000, 4, 0x4010, 0x4000, 8});  // figures
    Halves(image, 0x085B949C, {3, 0x4000, 0x0000, 0, 0x4008, 0x0000, 2, 0x4010, 0x0000, 4});  // labels
    Halves(image, 0x085B94F0, {3, 0x4000, 0x0000, 0, 0x4008, 0x0000, 2, 0x4010, 0x0000, 4});
    Halves(image, 0x085B9544, {1, 0x0000, 0x4000, 0});                                  // icon, 16 x 16
    for (u32 a = 0x085B955C; a <= 0x085B95D4; a += 0x18) Halves(image, a, {1, 0x8000, 0x0000, 0});
    // The platforms' travel colours.
    Halves(image, 0x080DC85C, {0, 0x03E0, 0x1084});
    // The symbol-only graphics (assets.txt): name and weapon boxes (the fill), digits, labels.
    std::vector<u8> box;
    for (int i = 0; i < 16; i++) Append(&box, Solid(13));
    for (u32 at : {kTestCartImgEfxLeftNameBox, kTestCartImgEfxLeftItemBox, kTestCartImgEfxRightNameBox,
                   kTestCartImgEfxRightItemBox})
        Packed(image, at, box);
    for (int d = 0; d < 13; d++) CartPutBytes(image, kTestCartImgEkrGaugeNumber + 32 * d, GaugeDigit(d).data(), 32);
    std::vector<u8> labels;
    for (int i = 0; i < 6; i++) Append(&labels, TileOf([i](int x, int y) { return y == 4 && x <= i ? 1 : 0; }));
    Packed(image, kTestCartImgEfxSideHitDmgCrit, labels);
    for (int k = 0; k < 2; k++) {
        std::vector<u8> arrow;
        for (int i = 0; i < 2; i++) Append(&arrow, TileOf([=](int x, int y) { return (k ? 7 - y : y) >= 4 - x / 2 ? 1 : 0; }));
        Packed(image, k ? kTestCartImgEfxWTAArrow2 : kTestCartImgEfxWTAArrow1, arrow);
    }
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 18; c++) CartPut16(image, kTestCartTsaEkrExpBar + 2 * (r * 18 + c), (u16)(r == 1 && c >= 3 && c < 16 ? c - 3 : 13));
}

// ---- The platforms' travel ----

// One semi-transparent 32 x 8 sprite a direction (tiles 0-3 at OAM base 0x4800); the image of
// a direction is a platform (colour 1, a colour-2 rim; the far one 24 pixels wide) with a
// 2 x 2 colour-2 mark at x 4 + 3 x direction.
void WritePlatformTravel(u8* image) {
    for (int d = 0; d < 8; d++) {
        u32 frame = kTestCartEkrBaseKaitenFrames + 24 * d;
        CartPut32(image, frame, 0x40004400u);
        Halves(image, frame + 4, {0, (u16)-16, (u16)-4, 0});
        CartPut32(image, frame + 12, 1);
        u32 script = kTestCartEkrBaseKaitenScripts + 8 * d;
        CartPut32(image, script, AnimScrFrame(frame, 1));
        CartPut32(image, script + 4, AnimScrLoop());
        for (int lut = 0; lut < 6; lut++) CartPut32(image, kTestCartAnimScrLutEkrBaseKaiten + 32 * lut + 4 * d, script);
        for (int far = 0; far < 2; far++) {
            const int half = far ? 12 : 16;
            // In half-pixel steps from the centre: semi-axes of 2 x half and 8.
            auto inside = [half](int dx, int dy) { return dx * dx * 16 + dy * dy * half * half <= 64 * half * half; };
            std::vector<u8> tiles;
            for (int tx = 0; tx < 4; tx++)
                Append(&tiles, TileOf([=](int x, int y) {
                    int px = tx * 8 + x, dx = 2 * px + 1 - 32, dy = 2 * y + 1 - 8;
                    if (!inside(dx, dy)) return 0;
                    if (px >= 4 + 3 * d && px < 6 + 3 * d && y >= 3 && y < 5) return 2;
                    return inside(dx + 4, dy) && inside(dx - 4, dy) && inside(dx, dy + 4) && inside(dx, dy - 4) ? 1 : 2;
                }));
            u32 at = kTestCartEkrBaseKaitenImages + 0x100 * (8 * far + d);
            Packed(image, at, tiles);
            CartPut32(image, kTestCartImgLutEkrBaseKaiten + 32 * far + 4 * d, at);
        }
    }
}

}  // namespace

void WriteTestCartEkr(u8* image) {
    WriteBanimRow(image);
    WriteTerrain(image);
    WriteWindows(image);
    WritePlatformTravel(image);
}
