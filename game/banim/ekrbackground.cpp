// The battle background: its tiles, tile map (palette 6) and colours from the cartridge's
// background table.
#include "game/banim/ekrbackground.h"
#include "game/engine/display.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include <cstring>
#include <initializer_list>

// Backgrounds are numbered from 0; the scene asks for number - 1 of its set-up, so -1 is none.
static const BattleBGDataRow* Row(int n) {
    if (n < 0 || n > 255) {
        PORT_LOG_LIMITED(2, "[banim] no battle background %d\n", n);
        return nullptr;
    }
    const BattleBGDataRow* row = HlvPtr<const BattleBGDataRow>(kRomBattleBGDataTable) + n;
    // A row the cartridge leaves empty (or points outside it) shows no background.
    for (u32 word : {row->tiles, row->tsa, row->palette}) {
        if (word < 0x08000000 || word >= 0x0A000000) {
            PORT_LOG_LIMITED(2, "[banim] battle background %d is not on the cartridge (word 0x%08X)\n", n, (unsigned)word);
            return nullptr;
        }
    }
    return row;
}

void PutBanimBgIMG(int n) {
    if (const BattleBGDataRow* row = Row(n)) LZ77UnComp(HlvPtr<const void>(row->tiles), HlvPtr<void>(0x06008000));
}

void PutBanimBgTSA(int n) {
    const BattleBGDataRow* row = Row(n);
    if (!row) return;
    LZ77UnComp(HlvPtr<const void>(row->tsa), gEkrTsaBuffer);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++)
            gBG3TilemapBuffer[y * 32 + x] = (u16)((gEkrTsaBuffer[y * 30 + x] & 0x0FFF) | 6 << 12);
}

void PutBanimBgPAL(int n) {
    const BattleBGDataRow* row = Row(n);
    if (!row) return;
    const u8* packed = HlvPtr<const u8>(row->palette);
    u32 size = packed[1] | packed[2] << 8 | packed[3] << 16;
    // Palettes 6 to 15 at most.
    if (packed[0] != 0x10 || size > 10 * 32) {
        PORT_LOG_LIMITED(2, "[banim] battle background %d has no palette of 10 banks or fewer\n", n);
        return;
    }
    LZ77UnComp(packed, gPaletteBuffer + 6 * 16);
}

void PutBanimBG(int n) {
    PutBanimBgIMG(n);
    memset(HlvPtr<void>(0x0600FFE0), 0, 32);
    PutBanimBgTSA(n);
    PutBanimBgPAL(n);
    gPaletteBuffer[0] = 0;
    BG_EnableSyncByMask(8);
    EnablePaletteSync();
}
