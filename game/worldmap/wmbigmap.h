// The world-map events' large map (a whole-continent picture on BG1 blended in and out, moved
// between two points) and the pulsing place markers drawn over it.
#pragma once
#include <cstddef>
#include "port/types.h"

struct Proc;
struct ProcCmd;

extern const ProcCmd ProcScr_GmapRM[];
extern const ProcCmd ProcScr_GmapRmUpdate[];
extern const ProcCmd ProcScr_WmPlaceDot[];
extern const ProcCmd ProcScr_WmPlaceDotPal[];

enum GmapRmFlag : u8 {
    GM_RM_BLEND_IN = 0x01,
    GM_RM_BLEND_OUT = 0x02,
    GM_RM_MAY_END = 0x04,
    GM_RM_LORD_SHOWN = 0x08,   // the lord was shown when the map came up
};

struct GmapRmProc {
    u8 header[41];
    u8 flags;        // 0x29: GM_RM_*
    u8 pad2A[2];
    s16 x, y;        // 0x2C: the picture's scroll position
    s16 frame;       // 0x30: of the blend in or out
};
static_assert(offsetof(GmapRmProc, x) == 0x2C && offsetof(GmapRmProc, frame) == 0x30 && sizeof(GmapRmProc) <= 108);

struct GmapRmUpdateProc {
    u8 header[41];
    u8 pad29[3];
    s16 x0, y0, x1, y1;  // 0x2C
    s16 duration;        // 0x34
    s16 delay;           // 0x36
    s16 frame;           // 0x38
};
static_assert(offsetof(GmapRmUpdateProc, frame) == 0x38 && sizeof(GmapRmUpdateProc) <= 108);

struct WmPlaceDotProc {
    u8 header[41];
    u8 index;        // 0x29
    u8 flags;        // 0x2A: bit 0 highlighted colours, bit 1 with a map effect
    u8 ending;       // 0x2B: the end flag
    s16 x, y;        // 0x2C: screen position of the dot's centre
    s16 kind;        // 0x30: the events' last word, kept (one kind of marker is drawn)
};
static_assert(offsetof(WmPlaceDotProc, x) == 0x2C && sizeof(WmPlaceDotProc) <= 108);

constexpr int kGmRmBlendFrames = 75;
constexpr int kWmPlaceDotPulseHalf = 30;

// The large map at (x, y); a blocking child of the parent, else a task of its own.
Proc* StartGmapRm(int x, int y, int flags, Proc* parent = nullptr);
// Lets the large map go: it blends out (or ends) from the next frame.
void GmapRm_SetUnblocked();
void GmapRm_EndAll();
int GmapRmExists();
// The large map's scroll position; nothing changes when it is not shown.
void GetGmapRmPosition(s16* x, s16* y);
constexpr u8 kGmStateBigMap = 0x08;   // world-map state bit: the large map shows
// Moves the large map from one point to the other over the duration after the delay, easing in
// and out.
Proc* StartGmapRmUpdateExt(int x0, int y0, int x1, int y1, int duration, int delay, Proc* parent = nullptr);

// Place marker `index` at (x, y) (on the large map's scale); a negative index in the others
// means every marker.
Proc* StartWmPlaceDot(int index, int flags, int x, int y, int kind, Proc* parent = nullptr);
void SetWmPlaceDotFlagForIndex(int index);
void EndWmPlaceDotByIndex(int index);
int IsWmPlaceDotActiveAtIndex(int index);
