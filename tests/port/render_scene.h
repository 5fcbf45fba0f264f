// Small scenes for the renderer's tests and benchmark: writes registers, palette, VRAM and
// OAM of the mapped machine directly.
#pragma once
#include <cstdlib>
#include <cstring>
#include "port/hlv_map.h"
#include "port/render.h"
#include "port/render_bg.h"
#include "port/render_obj.h"
#include "port/render_overlay.h"
#include "port/startup.h"

namespace render_scene {

inline void Reg16(u32 address, u16 value) { HLV_REG16(address) = value; }
inline void Reg32(u32 address, u32 value) { HLV_REG32(address) = value; }
inline u16* Pltt() { return HlvPtr<u16>(HLV_PLTT_BASE); }
inline u8* Vram() { return HlvPtr<u8>(HLV_VRAM_BASE); }
inline u16* Oam() { return HlvPtr<u16>(HLV_OAM_BASE); }

constexpr u16 kRed = 0x001F, kGreen = 0x03E0, kBlue = 0x7C00, kWhite = 0x7FFF, kGrey = 0x4210;

// Display registers, palette and VRAM cleared; every sprite hidden.
inline void ClearMachine() {
    memset(HlvPtr<u8>(HLV_IO_BASE), 0, 0x60);
    memset(Pltt(), 0, HLV_PLTT_SIZE);
    memset(Vram(), 0, HLV_VRAM_SIZE);
    memset(Oam(), 0, HLV_OAM_SIZE);
    for (int i = 0; i < 128; i++) Oam()[i * 4] = 0x200;
    memset(&gOstravelOverlay, 0, sizeof gOstravelOverlay);
    memset(&gOstravelScreenOvl, 0, sizeof gOstravelScreenOvl);
}

// Renderer settings from the environment cleared, then the renderer started.
inline void StartRenderer() {
    for (const char* name : {"MV8PC_RENDER", "MV8PC_RENDER_LAYERS", "MV8PC_BLEND", "MV8PC_MHLV_BGCLIP",
                             "MV8PC_DUMP_FRAMES", "MV8PC_DUMP_DIR"})
        unsetenv(name);
    RenderInit();
    gRenderObjCycleLimit = 1;
    gRenderSemiIgnoresWinFx = 1;
}

// A 4 bpp tile: the value of pixel (column c, row r) from f(c, r).
template <typename F>
inline void Tile4(u32 byteAddress, F f) {
    u8* t = Vram() + byteAddress;
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 8; c += 2) t[r * 4 + c / 2] = (u8)((f(c, r) & 15) | (f(c + 1, r) & 15) << 4);
}
inline void SolidTile4(u32 byteAddress, int value) {
    Tile4(byteAddress, [&](int, int) { return value; });
}
// A BG 4 bpp tile at char base `charBlock` (16 KiB units).
inline u32 BgTile(int charBlock, int tile) { return (u32)charBlock * 0x4000 + (u32)tile * 32; }
// A sprite 4 bpp tile.
inline u32 ObjTile(int tile) { return 0x10000 + (u32)tile * 32; }
// Screen entry (column, row) of 2 KiB screen block `block`.
inline void MapEntry(int block, int col, int row, u16 entry) {
    reinterpret_cast<u16*>(Vram() + block * 0x800)[row * 32 + col] = entry;
}
inline void SetSprite(int i, u16 a0, u16 a1, u16 a2) {
    Oam()[i * 4] = a0;
    Oam()[i * 4 + 1] = a1;
    Oam()[i * 4 + 2] = a2;
}

// A small fixed pseudo-random sequence for building scenes.
struct SceneRandom {
    u32 state;
    u32 Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    u32 Below(u32 n) { return Next() % n; }
};

inline void RandomPalettes(SceneRandom& rnd) {
    for (int i = 0; i < 512; i++) Pltt()[i] = (u16)(rnd.Next() & 0x7FFF);
}
// `count` 4 bpp tiles from `byteAddress`, every pixel its own colour. Shaped tiles are what
// pictures are made of (a third solid, a sixth empty, the rest a round blob with a
// transparent surround); noise tiles make every fourth pixel transparent at random, which
// no picture does but which defeats every guess about the next pixel.
inline void RandomTiles(SceneRandom& rnd, u32 byteAddress, int count, bool noise) {
    for (int t = 0; t < count; t++) {
        const u32 kind = rnd.Below(6);
        const int cx = (int)rnd.Below(8), cy = (int)rnd.Below(8), r2 = 4 + (int)rnd.Below(24);
        Tile4(byteAddress + (u32)t * 32, [&](int c, int r) {
            const int colour = (int)rnd.Below(15) + 1;
            if (noise) return rnd.Below(4) == 0 ? 0 : colour;
            if (kind < 2) return colour;
            if (kind == 2) return 0;
            return (c - cx) * (c - cx) + (r - cy) * (r - cy) <= r2 ? colour : 0;
        });
    }
}

// The busiest picture: four scrolled text BGs on 512 x 512 maps, 128 sprites (affine ones
// among them), both windows and alpha blending, in mode 0.
inline void BuildBusyScene(bool noiseTiles = false) {
    ClearMachine();
    SceneRandom rnd{12345};
    RandomPalettes(rnd);
    RandomTiles(rnd, BgTile(0, 0), 256, noiseTiles);
    RandomTiles(rnd, ObjTile(0), 512, noiseTiles);
    for (int k = 0; k < 4; k++) {
        const int base = 16 + 4 * k;   // four 2 KiB blocks per BG
        for (int b = 0; b < 4; b++)
            for (int r = 0; r < 32; r++)
                for (int c = 0; c < 32; c++)
                    MapEntry(base + b, c, r, (u16)(rnd.Below(256) | rnd.Below(4) << 10 | rnd.Below(16) << 12));
        Reg16(REG_ADDR_BG0CNT + 2 * k, (u16)(0xC000 | base << 8 | k));
        Reg16(REG_ADDR_BG0HOFS + 4 * k, (u16)(37 + 101 * k));
        Reg16(REG_ADDR_BG0VOFS + 4 * k, (u16)(411 - 53 * k));
    }
    for (int i = 0; i < 128; i++) {
        const u16 shape = (u16)rnd.Below(3), size = (u16)rnd.Below(3);
        const bool affine = i % 8 == 0;
        const u16 mode = i % 5 == 0 ? 0x400 : 0;   // every fifth semi-transparent
        const u16 a0 = (u16)(rnd.Below(160) | (affine ? 0x100 | (i % 16 == 0 ? 0x200 : 0) : 0) | mode | shape << 14);
        const u16 a1 = (u16)(rnd.Below(256) | (affine ? (i / 8 % 8) << 9 : rnd.Below(4) << 12) | size << 14);
        SetSprite(i, a0, a1, (u16)(rnd.Below(256) | rnd.Below(4) << 10 | rnd.Below(16) << 12));
    }
    for (int g = 0; g < 8; g++) {   // rotations and scales for the affine groups
        const s16 pa = (s16)(0x100 - 16 * g), pb = (s16)(24 * g), pc = (s16)(-24 * g), pd = (s16)(0x100 - 8 * g);
        Oam()[g * 16 + 3] = (u16)pa;
        Oam()[g * 16 + 7] = (u16)pb;
        Oam()[g * 16 + 11] = (u16)pc;
        Oam()[g * 16 + 15] = (u16)pd;
    }
    Reg16(REG_ADDR_WIN0H, 20 << 8 | 180);
    Reg16(REG_ADDR_WIN0V, 10 << 8 | 120);
    Reg16(REG_ADDR_WIN1H, 200 << 8 | 40);   // wraps
    Reg16(REG_ADDR_WIN1V, 60 << 8 | 160);
    Reg16(REG_ADDR_WININ, 0x1F3F);
    Reg16(REG_ADDR_WINOUT, 0x003E);
    Reg16(REG_ADDR_BLDCNT, 0x3E51);          // BG0 and sprites over everything else, alpha
    Reg16(REG_ADDR_BLDALPHA, 0x060A);
    Reg16(REG_ADDR_DISPCNT, 0x7F40);         // mode 0, 1D sprites, all BGs, sprites, WIN0, WIN1
}

// Mode 1: a rotated, wrapping 512 x 512 affine BG2 under two text BGs, with affine sprites.
inline void BuildAffineScene() {
    BuildBusyScene();
    SceneRandom rnd{777};
    u8* map = Vram() + 16 * 0x800;
    for (int i = 0; i < 64 * 64; i++) map[i] = (u8)rnd.Below(64);
    u8* tiles = Vram() + 0x4000;
    for (int i = 0; i < 64 * 64; i++) tiles[i] = rnd.Below(5) == 0 ? 0 : (u8)rnd.Next();
    Reg16(REG_ADDR_BG2CNT, (u16)(0x8000 | 0x2000 | 16 << 8 | 1 << 2 | 2));
    Reg16(REG_ADDR_BG2PA, 0xDD);     // about 30 degrees, scale 1
    Reg16(REG_ADDR_BG2PB, 0x80);
    Reg16(REG_ADDR_BG2PC, 0xFF80);
    Reg16(REG_ADDR_BG2PD, 0xDD);
    Reg32(REG_ADDR_BG2X, 0x1234);
    Reg32(REG_ADDR_BG2Y, 0xFFFF8000u);
    for (int i = 0; i < 128; i++) Oam()[i * 4] |= 0x100;   // every sprite affine
    Reg16(REG_ADDR_DISPCNT, 0x7741);
}

// A battle map as the game shows one with the helpers on: the map on BG2 and BG3, text and
// windows on BG0 and BG1, 60 unit sprites each with an HP bar laid over it, the danger-zone
// screen overlay, an OBJ window of four large sprites and a darkening fade.
inline void BuildBattleMapScene() {
    ClearMachine();
    SceneRandom rnd{4242};
    RandomPalettes(rnd);
    RandomTiles(rnd, BgTile(0, 0), 256, false);
    RandomTiles(rnd, ObjTile(0), 512, false);
    SolidTile4(BgTile(0, 0), 0);   // tile 0 empty: the text layers are mostly clear
    for (int k = 0; k < 4; k++) {
        const int base = 16 + 4 * k;
        for (int b = 0; b < 4; b++)
            for (int r = 0; r < 32; r++)
                for (int c = 0; c < 32; c++) {
                    u16 tile = (u16)rnd.Below(256);
                    if (k < 2 && rnd.Below(8) != 0) tile = 0;       // text and windows: sparse
                    if (k >= 2) tile = (u16)(1 + (c / 2 * 7 + r / 2 * 13) % 80);   // 16 x 16 map squares
                    MapEntry(base + b, c, r, (u16)(tile | rnd.Below(16) << 12));
                }
        Reg16(REG_ADDR_BG0CNT + 2 * k, (u16)(base << 8 | k));
        Reg16(REG_ADDR_BG0HOFS + 4 * k, (u16)(k >= 2 ? 24 : 0));
        Reg16(REG_ADDR_BG0VOFS + 4 * k, (u16)(k >= 2 ? 40 : 0));
    }
    gOstravelOverlay.frameStamp = gPortFrameCount;
    for (int i = 0; i < 60; i++) {
        const bool tall = i % 3 == 0;
        const u16 a0 = (u16)(((rnd.Below(10) * 16 + 8 - (tall ? 16 : 0)) & 0xFF) | (tall ? 0x8000 : 0));
        const u16 a1 = (u16)(rnd.Below(15) * 16 | (tall ? 2 : 1) << 14 | (i % 4 == 0 ? 0x1000 : 0));   // 16 x 32 or 16 x 16
        const u16 a2 = (u16)(rnd.Below(128) * 4 | 2 << 10 | rnd.Below(16) << 12);
        SetSprite(i, a0, a1, a2);
        OstravelOvlSprite& e = gOstravelOverlay.entries[i];
        e.attr[0] = a0, e.attr[1] = a1, e.attr[2] = a2;
        e.dx = 0;
        e.dy = (s8)(tall ? 30 : 14);
        for (int x = 1; x < 15; x++) {
            e.pixels[x] = 0x8000;                                          // the bar's frame
            e.pixels[16 + x] = (u16)(x < 2 + i % 12 ? 0x8000 | kGreen : 0x8000 | kRed);
        }
    }
    gOstravelOverlay.count = 60;
    for (int i = 60; i < 64; i++)   // the OBJ window: four 64 x 64 sprites
        SetSprite(i, (u16)(0x800 | (i - 60) * 40), (u16)(0xC000 | (i - 60) * 56), (u16)(rnd.Below(8) * 64));
    gOstravelScreenOvl.on = 1;
    gOstravelScreenOvl.frameStamp = gPortFrameCount;
    for (int y = 0; y < 160; y++) {
        gOstravelScreenOvl.lineDirty[y] = 1;
        for (int x = 0; x < 240; x++) {
            const int square = (x / 16 + y / 16 * 3) % 7;
            gOstravelScreenOvl.pixels[y * 240 + x] = (u16)(square == 0 ? kRed : square == 1 ? (0x8000 | kBlue) : 0);
        }
    }
    Reg16(REG_ADDR_WINOUT, 0x3F1F);          // outside: no effect; inside the OBJ window: all
    Reg16(REG_ADDR_BLDCNT, 0x00FF);          // darken everything
    Reg16(REG_ADDR_BLDY, 6);
    Reg16(REG_ADDR_DISPCNT, 0x9F40);         // mode 0, 1D sprites, all BGs, sprites, OBJ window
}

// Every line at the full sprite budget (1,210 cycles) with 64 x 64 sprites over two BGs.
inline void BuildLineBudgetScene() {
    BuildBusyScene();
    SceneRandom rnd{99};
    for (int i = 0; i < 128; i++) {
        const u16 y = (u16)(((i * 5) % 160 - 32) & 0xFF), semi = (u16)(rnd.Below(2) ? 0x400 : 0);
        SetSprite(i, (u16)(y | semi), (u16)(0xC000 | rnd.Below(240) | (i % 2) << 12),
                  (u16)(rnd.Below(8) * 64 | (i % 4) << 10 | rnd.Below(16) << 12));
    }
    Reg16(REG_ADDR_DISPCNT, 0x1340);
}

// The busy scene behind windows that hide most of it: a narrow WIN0 column shows every
// layer, WIN1 only BG3, the OBJ window only BG0, and outside the windows only the sprites.
inline void BuildWindowHeavyScene() {
    BuildBusyScene();
    for (int i = 0; i < 8; i++) Oam()[i * 16] = (u16)((Oam()[i * 16] & ~0x0F00) | 0x800);   // OBJ window sprites
    Reg16(REG_ADDR_WIN0H, 100 << 8 | 140);
    Reg16(REG_ADDR_WIN0V, 0 << 8 | 160);
    Reg16(REG_ADDR_WIN1H, 0 << 8 | 60);
    Reg16(REG_ADDR_WIN1V, 40 << 8 | 120);
    Reg16(REG_ADDR_WININ, 0x083F);
    Reg16(REG_ADDR_WINOUT, 0x0110);
    Reg16(REG_ADDR_DISPCNT, 0xFF40);
}

// Four scenes of the busy scene's tiles, maps and sprites whose windows hide most of the
// picture, with the registers as a game writes them.
// A: BG0, BG1, BG3 and sprites with WIN0 (x 49-54, lines 60-104) showing BG0 and BG2, WIN1
// (x 71-166, every line but 20 and 21) showing BG3 with the effect, only the backdrop
// outside them; an alpha blend and three 64 x 64 sprites that no window shows.
inline void BuildWindowSceneA() {
    BuildBusyScene();
    for (int i = 3; i < 128; i++) Oam()[i * 4] = 0x200;
    SetSprite(0, 30, 0xC000 | 20, 0x0010);
    SetSprite(1, 0x400 | 70, 0xC000 | 90, 0x1420);   // semi-transparent
    SetSprite(2, 120, 0xC000 | 180, 0x2830);
    Reg16(REG_ADDR_WIN0H, 0x3136);
    Reg16(REG_ADDR_WIN0V, 0x3C69);
    Reg16(REG_ADDR_WIN1H, 0x47A7);
    Reg16(REG_ADDR_WIN1V, 0x1614);
    Reg16(REG_ADDR_WININ, 0xA885);
    Reg16(REG_ADDR_WINOUT, 0xBC00);
    Reg16(REG_ADDR_BLDCNT, 0xA76D);
    Reg16(REG_ADDR_BLDALPHA, 0x0010);
    Reg16(REG_ADDR_DISPCNT, 0x7B10);
}

// B: an 8 bpp BG0, BG2, BG3 and sprites; WIN1 (x 131-192, lines 64-133) shows BG0, BG1, BG3,
// the sprites and the effect, outside it only the backdrop; no colour effect.
inline void BuildWindowSceneB() {
    BuildBusyScene();
    Reg16(REG_ADDR_BG0CNT, (u16)(HLV_REG16(REG_ADDR_BG0CNT) | 0x80));
    Reg16(REG_ADDR_WIN1H, 0x83C1);
    Reg16(REG_ADDR_WIN1V, 0x4086);
    Reg16(REG_ADDR_WININ, 0xBB8D);
    Reg16(REG_ADDR_WINOUT, 0x5AC0);
    Reg16(REG_ADDR_BLDCNT, 0xB215);
    Reg16(REG_ADDR_DISPCNT, 0x5D70);
}

// C: all four BGs (BG0 and BG1 8 bpp) and sprites; WIN0 (x 0-28 and 113-239, lines 119-154)
// shows them all without the effect, outside it BG3 only.
inline void BuildWindowSceneC() {
    BuildBusyScene();
    for (int k = 0; k < 2; k++) Reg16(REG_ADDR_BG0CNT + 2 * k, (u16)(HLV_REG16(REG_ADDR_BG0CNT + 2 * k) | 0x80));
    Reg16(REG_ADDR_WIN0H, 0x711D);
    Reg16(REG_ADDR_WIN0V, 0x779B);
    Reg16(REG_ADDR_WININ, 0x61DF);
    Reg16(REG_ADDR_WINOUT, 0xC888);
    Reg16(REG_ADDR_DISPCNT, 0x3F40);
}

// D: the affine scene's rotated BG2 in mode 1 with the busy scene's sprites, eight of them an
// OBJ window that shows BG3 only (not drawn in mode 1); WIN1 shows everything, BG2 alone
// shows outside.
inline void BuildWindowSceneD() {
    BuildAffineScene();
    for (int i = 0; i < 128; i++)
        if (i % 8 != 0) Oam()[i * 4] &= (u16)~0x100;   // every eighth sprite affine again
    for (int i = 0; i < 8; i++) Oam()[i * 16] = (u16)((Oam()[i * 16] & ~0x0F00) | 0x800);   // OBJ window sprites
    Reg16(REG_ADDR_WINOUT, 0x080C);
    Reg16(REG_ADDR_DISPCNT, 0xDF51);
}

// One frame of the busy scene with its scroll and blend registers changed before every
// line, as HBlank handlers do for waves and gradients.
inline void RenderFrameWithLineChanges() {
    RenderBeginFrame();
    for (int line = 0; line < 160; line++) {
        for (int k = 0; k < 4; k++) Reg16(REG_ADDR_BG0HOFS + 4 * k, (u16)(37 + 101 * k + ((line * (k + 3)) >> 3) % 9));
        Reg16(REG_ADDR_BG2VOFS, (u16)(305 + line % 5));
        Reg16(REG_ADDR_BLDALPHA, (u16)((line >> 4) | (16 - (line >> 4)) << 8));
        RenderLine(line);
    }
    RenderEndFrame();
}

inline void RenderOneFrame() {
    RenderBeginFrame();
    for (int line = 0; line < 160; line++) RenderLine(line);
    RenderEndFrame();
}
inline u16 Pixel(int x, int y) { return gRenderFrame555[y * 240 + x]; }

}  // namespace render_scene
