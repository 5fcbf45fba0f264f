// A world-map place appearing: its icon fades in over the map with a small flash effect and a
// sound; a story place gets the story marker.
#pragma once
#include <cstddef>
#include "port/types.h"

struct Proc;
struct ProcCmd;

extern const ProcCmd gProcScr_GmapBaseEntry[];
extern const ProcCmd gProcScr_GmapEffect[];

struct GmapBaseEntryProc {
    u8 header[41];
    u8 node;         // 0x29
    u8 speed;        // 0x2A: 0 slow (a level every 2 frames), 1 fast (2 levels a frame)
    u8 frameStep;    // 0x2B
    s16 level;       // 0x2C: the icon's blend level, 0-16
    u16 savedBldcnt; // 0x2E: the blend registers as they were
    u8 savedEva;     // 0x30
    u8 savedEvb;     // 0x31
};
static_assert(offsetof(GmapBaseEntryProc, level) == 0x2C && offsetof(GmapBaseEntryProc, savedEva) == 0x30 &&
              sizeof(GmapBaseEntryProc) <= 108);

struct GmapEffectProc {
    u8 header[41];
    u8 kind;         // 0x29: 0 small, 1 for 16-pixel icons, 2 for 32-pixel ones
    u8 drawn;        // 0x2A
    u8 pad2B;
    s16 x, y;        // 0x2C: the map pixel of its centre
    s16 frame;       // 0x30
};
static_assert(offsetof(GmapEffectProc, x) == 0x2C && sizeof(GmapEffectProc) <= 108);

constexpr int kGmBaseEntrySound = 785;

void StartGmBaseEntry(int node, int speed, Proc* parent = nullptr);
void EndGmBaseEntry();
int GmBaseEntryExists();

Proc* StartGmapEffect(Proc* parent, int kind, int x, int y);
void EndGmapEffect();
