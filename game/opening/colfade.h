// Colour fades: a range of the palette buffer moves toward one colour and back.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

// Type 0: the BG palettes 8-15 (colours 128-255); the wider types 1 and 2 are refused (logged).
constexpr int kColFadeFirst = 128;
constexpr int kColFadeCount = 128;
// Blocking children of the parent: each frame the counter grows by `step` up to 256. The fade
// out goes from the range's colours to the target; the fade in first saves the range and blacks
// it, then goes from the target back to the saved colours, which it puts back exactly.
Proc* NewColFadeOut(int step, int type, u16 target, Proc* parent);
Proc* NewColFadeIn(int step, int type, u16 target, Proc* parent);
extern const ProcCmd ProcScr_ColFadeOut[];
extern const ProcCmd ProcScr_ColFadeIn[];
// One channel-wise mix: from + (to - from) * (256 - t) / 256, toward zero.
u16 ColFadeMix(u16 from, u16 to, int t);
