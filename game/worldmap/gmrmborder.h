// The large map's nation highlight: a nation's picture that slides onto the large map in two
// halves and pulses until told to go; up to three at once.
#pragma once
#include <cstddef>
#include "port/types.h"

struct Proc;
struct ProcCmd;

extern const ProcCmd ProcScr_GmapRmBorder1[];
extern const ProcCmd ProcScr_GmapRmBorderPal[];

constexpr int kGmRmBorderSlots = 3;
constexpr int kGmRmBorderNations = 16;
constexpr int kGmRmBorderSlideFrames = 22;
constexpr int kGmRmBorderPulseHalf = 45;
constexpr u32 kGmRmBorderVram = 0x06010000;   // slot x 4 KiB
constexpr u32 kGmRmBorderSlotBytes = 0x1000;
constexpr int kGmRmBorderPalette = 10;
constexpr int kGmRmBorderLayer = 11;
// A picture is 4 tile rows of 16 tiles (128 x 32), shown as a left and a right half.
constexpr int kGmRmBorderX = 56;
constexpr int kGmRmBorderY = 24;
constexpr int kGmRmBorderRowGap = 40;
constexpr int kGmRmBorderSlideDistance = 120;

struct GmRmBorderProc {
    u8 header[41];
    u8 nation;      // 0x29
    u8 slot;        // 0x2A: 0-2, its tiles' place
    u8 ending;      // 0x2B: the end flag
    s16 frame;      // 0x2C: of the slide in or out
    s16 offset[2];  // 0x2E: the halves' distance from their place (left, right)
};
static_assert(offsetof(GmRmBorderProc, frame) == 0x2C && sizeof(GmRmBorderProc) <= 108);

// The highlight of `nation` in the first free slot; null when all three are taken or the nation
// does not exist.
Proc* WmShowNationHighlightedMap(int nation, Proc* parent);
