// The world map's text bar: a top bar of 16 lines and a bottom bar of 56 that slide in and out
// by rewriting BG0's vertical offset line by line, with a colour gradient down the screen.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;

struct GmapMuEntryProc {
    u8 header[41];
    u8 busy;           // 0x29: a slide runs
    s16 top;           // 0x2A: lines of the top bar shown
    s16 topStart;      // 0x2C
    s16 topEnd;        // 0x2E
    s16 bottom;        // 0x30: lines of the bottom bar shown
    s16 bottomStart;   // 0x32
    s16 bottomEnd;     // 0x34
    s16 progress;      // 0x36: frames of the slide done
    s32 duration;      // 0x38: the slide's frames x 4096
    s16 easing;        // 0x3C: the easing power (0 straight)
    u8 fadeIn;         // 0x3E: BG0 blends in with the slide
};
static_assert(sizeof(GmapMuEntryProc) <= 108 && offsetof(GmapMuEntryProc, duration) == 0x38);

constexpr int kGmMuTopLines = 16;
constexpr int kGmMuBottomLines = 56;
constexpr u16 kGmMuGradientStart = 0x5E2D;

extern const ProcCmd gProcScr_GmapMuEntry2[];

// Event commands 0xAF-0xB1. A request while a slide runs returns 1 and changes nothing; a
// request with no text bar returns 1 too (logged).
int GmMuEntryStartShow(int duration, int easing);
int GmMuEntryStartHide(int duration, int easing);
int GetGmMuEntryFlag();

// One line of the tables: BG0's vertical offset and background palette 2 colour 10.
int GmMuEntryLineOffset(int line, int top, int bottom);
u16 GmMuEntryLineColour(int line);
