// A player of sprite frames outside the anim pool: a list of frame words read in place from
// the cartridge, drawn every frame at a position the caller may move.
#pragma once
#include "port/types.h"

struct Proc;

struct EkrSubAnimeEmulatorProc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;             // 0x2C
    s16 index;             // 0x2E
    u8 endMode;            // 0x30: 0 ends at the list's end, 1 loops, 2 holds the last frame
    u8 hidden;             // 0x31
    s16 baseX;             // 0x32
    s16 xOffset;           // 0x34
    s16 baseY;             // 0x36
    s16 yOffset;           // 0x38
    u8 pad3A[2];
    const u32* list;       // 0x3C
    const void* current;   // 0x40: the frame's sprite data, null before the first
    u32 oam2Base;          // 0x44
    u32 oamBase;           // 0x48
};
static_assert(offsetof(EkrSubAnimeEmulatorProc, timer) == 0x2C && offsetof(EkrSubAnimeEmulatorProc, list) == 0x3C &&
              offsetof(EkrSubAnimeEmulatorProc, oamBase) == 0x48 && sizeof(EkrSubAnimeEmulatorProc) <= 108);

// Starts the player under `parent` (a proc or a tree number); returns it.
struct EkrSubAnimeEmulatorProc* NewEkrsubAnimeEmulator(int x, int y, const u32* list, int endMode, u32 oam2Base,
                                                      u32 oamBase, struct Proc* parent);
