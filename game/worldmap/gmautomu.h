// The world map's scripted moves: a figure, faded in first if asked, walks a road or slides in
// a straight line, then fades out and hides if asked; the events wait for it by slot.
#pragma once
#include <cstddef>
#include "port/types.h"

struct Proc;
struct ProcCmd;

extern const ProcCmd ProcScr_GmapAutoMu[];

enum GmAutoMuFlag : u8 {
    GM_AUTOMU_FADE_IN = 0x01,
    GM_AUTOMU_FADE_OUT = 0x02,   // and hidden at the end
    GM_AUTOMU_STEP_SOUNDS = 0x04,
};

struct GmapAutoMuProc {
    u8 header[41];
    u8 kind;            // 0x29: 0 along the roads, 1 straight
    u8 flags;           // 0x2A: GM_AUTOMU_*
    u8 pad2B;
    u16 slot;           // 0x2C
    u8 aSpeeds;         // 0x2E
    u8 easing;          // 0x2F: straight moves
    s16 fromNode;       // 0x30: road moves
    s16 toNode;         // 0x32
    s16 startX, startY, endX, endY;  // 0x34: straight moves
    s16 delay;          // 0x3C: frames before the move (and its fade) starts
    s16 duration;       // 0x3E
};
static_assert(offsetof(GmapAutoMuProc, slot) == 0x2C && offsetof(GmapAutoMuProc, delay) == 0x3C &&
              sizeof(GmapAutoMuProc) <= 108);

// A road move from one node to another (a negative duration: from the distance, times its size).
Proc* StartGmapAutoMu_Type0(int slot, int fromNode, int toNode, int delay, int duration, int flags, Proc* parent = nullptr);
Proc* StartGmapAutoMu_Type1(int slot, int easing, int startX, int startY, int endX, int endY, int delay, int duration,
                            int flags, Proc* parent = nullptr);
// Every scripted move of the slot (all of them for a negative slot) ended at once: the move
// finished, the figure where the move would leave it.
void EndGmAutoMuFor(int slot);
// A scripted move of the slot (any, for a negative slot) runs.
int IsGmAutoMuActiveFor(int slot);
