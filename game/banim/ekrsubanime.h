// The sprite-frame player of the battle scene's effects: a list of frame words (sprite data
// and its frames, pauses) shown at a place without an anim of its own.
#pragma once
#include <cstddef>
#include "game/engine/proc.h"
#include "port/types.h"

struct EkrsubAnimeEmulatorProc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;            // 0x2C
    s16 index;            // 0x2E
    u8 endMode;           // 0x30: 0 end, 1 loop, 2 hold the last frame
    u8 hidden;            // 0x31
    s16 x, xOffset;       // 0x32
    s16 y, yOffset;       // 0x36
    u8 pad3A[2];
    const u32* frames;    // 0x3C
    const void* sprite;   // 0x40: the frame shown, null before the first
    u32 oam2Base;         // 0x44
    u32 oamBase;          // 0x48
};
static_assert(offsetof(EkrsubAnimeEmulatorProc, timer) == 0x2C && offsetof(EkrsubAnimeEmulatorProc, frames) == 0x3C &&
              offsetof(EkrsubAnimeEmulatorProc, oamBase) == 0x48 && sizeof(EkrsubAnimeEmulatorProc) <= 108);

extern const ProcCmd ProcScr_ekrsubAnimeEmulator[];

// `parent` is a task, or a tree given as PROC_TREE(n).
EkrsubAnimeEmulatorProc* NewEkrsubAnimeEmulator(int x, int y, const u32* frames, int endMode, u32 oam2Base, u32 oamBase,
                                                Proc* parent);
