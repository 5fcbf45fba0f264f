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

inline void RenderOneFrame() {
    RenderBeginFrame();
    for (int line = 0; line < 160; line++) RenderLine(line);
    RenderEndFrame();
}
inline u16 Pixel(int x, int y) { return gRenderFrame555[y * 240 + x]; }

}  // namespace render_scene
