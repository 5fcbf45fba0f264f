// The world map's scanline effects: two sets of per-line tables for up to three registers,
// written by the HBlank handler from the next frame's first line once a producer flips them,
// and the horizon fade that opens the picture from the middle lines outward.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;

constexpr int kWmScanlineChannels = 3;
constexpr int kWmScanlineLines = 160;

struct WmHblankSt {
    u8 status;        // bit 2: the tables are on
    u8 shownNext;     // the set shown from the next frame
    u8 inUseSet;      // the set the handler reads
    u8 inUse;
    u32 pending[kWmScanlineChannels];  // destinations, from the next frame
    u32 active[kWmScanlineChannels];
};
static_assert(sizeof(WmHblankSt) == 28 && offsetof(WmHblankSt, active) == 16);

extern const ProcCmd ProcScr_GmapLineFade[];

void SetWorldMapHblank();
void ClearWmHblank();
// Channel c's 160 values of the set after the one shown next (back 1) or of that one (back 0).
u16* GetWorldMapHblankBuffer(int channel, int back);
void FlipWorldMapHblankBuffer();
// The handler takes the tables from the next frame on.
void WmHblankTablesOn();
// The register a channel writes (0 turns it off); only I/O registers and palette RAM are taken.
int SetWorldMapHblankDest(int channel, u32 address);
void WorldMapHblank();

// The horizon fade (kind 2: 100 frames, others 50) and the model of its per-line brightness.
void StartGmapLineFade(int kind, Proc* parent);
int GmapLineFadeExists();
int GmapLineFadeValue(int line, int frame, int duration);
