// The battle platforms: each side's picture from the battle terrain table, its colours in
// its palette slot, its tiles in a BG layer under the side's battle position.
#include "game/banim/ekrterrainfx.h"
#include "game/banim/ekrending.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include <cstring>

static EkrTerrainfxDesc sTerrainfx;
static bool sTerrainfxShown;
// Once the camera has been set, each platform stands under its side's home x less the camera.
static bool sTerrainfxCamera;
static int sTerrainfxCameraPos;

static const BanimTerrainRow* TerrainRow(int platform) {
    const BanimTerrainRow* table = static_cast<const BanimTerrainRow*>(FindContentAsset("battle_terrain_table"));
    if (!table) {
        PORT_LOG_LIMITED(1, "[banim] battle_terrain_table is not in the asset table; no platforms\n");
        return nullptr;
    }
    if (platform < 0 || platform >= kBanimTerrainRows) return nullptr;
    const BanimTerrainRow* row = table + platform;
    // A platform whose image or colours are not on the cartridge is not shown.
    auto onCart = [](u32 word) { return word >= 0x08000000 && word < 0x0A000000; };
    if (!onCart(row->image) || !onCart(row->palette)) {
        PORT_LOG_LIMITED(2, "[banim] battle platform %d is not on the cartridge: not shown\n", platform);
        return nullptr;
    }
    return row;
}

void BanimCopyBgTM(u16* dst, const u16* src, int x, int y, int w, int h, int palette, int tileBase) {
    for (int r = 0; r < h; r++) {
        if (y + r < 0 || y + r >= 32) continue;
        for (int c = 0; c < w; c++) {
            if (x + c < 0 || x + c >= 32) continue;
            dst[(y + r) * 32 + x + c] = (u16)(((src[r * w + c] + tileBase) & 0x3FF) | palette << 12);
        }
    }
}

// The platform's centre x on the screen: the side's battle position.
static int PlatformX(int side) {
    int t = sTerrainfx.layout >= 0 && sTerrainfx.layout < 5 ? sTerrainfx.layout : 0;
    return (side ? BanimTypesPosRight[t] : BanimTypesPosLeft[t]) + sTerrainfx.x;
}

void EkrTerrainfx_PutTiles(int bg) {
    if (!sTerrainfxShown || bg < 0 || bg > 3) return;
    u16* map = BG_GetMapBuffer(bg);
    u16 order[kBanimPlatformWidth * kBanimPlatformHeight];
    for (int side = 0; side < 2; side++) {
        int platform = side ? sTerrainfx.rightPlatform : sTerrainfx.leftPlatform;
        if (platform < 0) continue;
        int base = (side ? sTerrainfx.rightTileBase : sTerrainfx.leftTileBase) + side * kBanimPlatformWidth * kBanimPlatformHeight;
        for (int i = 0; i < kBanimPlatformWidth * kBanimPlatformHeight; i++) order[i] = (u16)i;
        int column = PlatformX(side) / 8 - kBanimPlatformWidth / 2;
        if (sTerrainfxCamera) {
            int t = sTerrainfx.layout >= 0 && sTerrainfx.layout < 5 ? sTerrainfx.layout : 0;
            int home = side ? BanimTypesPosRight[t] : BanimTypesPosLeft[t] - BanimLeftDefaultPos[t];
            column = ((home - kBanimPlatformWidth * 4) >> 3) - (sTerrainfxCameraPos >> 3);
        }
        BanimCopyBgTM(map, order, column, 12, kBanimPlatformWidth, kBanimPlatformHeight,
                      side ? sTerrainfx.rightPalette : sTerrainfx.leftPalette, base);
    }
    BG_EnableSyncByMask(1 << bg);
}

void NewEkrTerrainfx(EkrTerrainfxDesc* desc) {
    sTerrainfx = *desc;
    sTerrainfxShown = true;
    sTerrainfxCamera = false;
    for (int side = 0; side < 2; side++) {
        int platform = side ? desc->rightPlatform : desc->leftPlatform;
        const BanimTerrainRow* row = TerrainRow(platform);
        if (!row) {
            (side ? sTerrainfx.rightPlatform : sTerrainfx.leftPlatform) = -1;
            continue;
        }
        int base = (side ? desc->rightTileBase : desc->leftTileBase) + side * kBanimPlatformWidth * kBanimPlatformHeight;
        LZ77UnComp(HlvPtr<const void>(row->image), HlvPtr<void>(0x06000000 + 32u * base));
        CopyToPaletteBuffer(HlvPtr<const void>(row->palette), (side ? desc->rightPalette : desc->leftPalette) * 32, 32);
    }
    EnablePaletteSync();
    // Sprites (mode -1) are the class reel's; the scene draws its platforms into BG0-BG3.
    if (desc->mode >= 0 && desc->mode <= 3) EkrTerrainfx_PutTiles(desc->mode);
}

void EndEkrTerrainfx() { sTerrainfxShown = false; }

void EkrTerrainfx_SetPosition(int x) {
    sTerrainfx.x = (s16)x;
    if (sTerrainfx.mode >= 0 && sTerrainfx.mode <= 3) {
        BG_Fill(BG_GetMapBuffer(sTerrainfx.mode), 0);
        EkrTerrainfx_PutTiles(sTerrainfx.mode);
    }
}

void EkrTerrainfx_SetCamera(int position) {
    sTerrainfxCamera = true;
    sTerrainfxCameraPos = position;
    if (sTerrainfx.mode < 0 || sTerrainfx.mode > 3) return;
    BG_Fill(BG_GetMapBuffer(sTerrainfx.mode), 0);
    EkrTerrainfx_PutTiles(sTerrainfx.mode);
    BG_SetPosition(sTerrainfx.mode, position & 7, gLCDControlBuffer.bgoffset[sTerrainfx.mode].y);
}

void EkrTerrainfx_PutSpriteTiles(int side, void* dst, int objBank) {
    int platform = side ? sTerrainfx.rightPlatform : sTerrainfx.leftPlatform;
    u8* out = static_cast<u8*>(dst);
    memset(out, 0, 2048);
    if (!sTerrainfxShown || platform < 0) return;
    // The picture's 12 x 4 tiles in three 4 x 4 blocks, each block's tiles in a row: the order
    // of three 32 x 32 sprites side by side.
    int base = (side ? sTerrainfx.rightTileBase : sTerrainfx.leftTileBase) + side * kBanimPlatformWidth * kBanimPlatformHeight;
    const u8* tiles = HlvPtr<const u8>(0x06000000 + 32u * base);
    for (int r = 0; r < kBanimPlatformHeight; r++)
        for (int c = 0; c < kBanimPlatformWidth; c++)
            memcpy(out + 32 * ((c / 4) * 16 + r * 4 + c % 4), tiles + 32 * (r * kBanimPlatformWidth + c), 32);
    int bank = side ? sTerrainfx.rightPalette : sTerrainfx.leftPalette;
    if (bank >= 0 && bank < 16) CopyToPaletteBuffer(&gPaletteBuffer[bank * 16], (16 + objBank) * 32, 32);
}
