// The class reel's information panel: the class's battle animation on its terrain platforms,
// a window opening from the middle, the reel script driving the animation, the six base
// statistics as numbers and pip gauges beside the class name, and the class description.
#pragma once
#include "game/opening/classreel.h"

struct EkrMainMini;
// The panel's stand-alone animation record.
extern struct EkrMainMini gOpInfoData;

// The work area at the start of EWRAM (no map runs during the reel).
constexpr u32 kClassReelWorkArea = 0x02000000;
constexpr int kClassReelPanelFrames = 400;
