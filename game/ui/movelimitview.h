// The range overlay of the battle map: the squares a unit can reach in blue, its attack
// reach in red and its staff reach in green, drawn into BG2 and blended over the map, with
// palette ramps that cycle every frame.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

// Mode bits of the overlay.
enum MoveLimitViewMode : u16 {
    MLV_MOVE = 0x01,      // movement squares, blue (BG palette 4)
    MLV_ATTACK = 0x02,    // attack reach, red (BG palette 5)
    MLV_STAFF = 0x04,     // staff reach, green (BG palette 5)
    MLV_BLUE_RAMP = 0x10, // the blue ramp in BG palette 5
};

// The overlay task and its square-growing child.
extern const ProcCmd sProcScr_MoveLimitView[];
extern const ProcCmd sProcScr_MoveLimitViewChange[];
struct MoveLimitViewProc {
    u8 header[41];
    u8 pad29;
    u16 mode;      // 0x2A
    u16 frame;     // 0x2C: the change task's frame counter
    u16 shownBefore;  // 0x2E: the overlay was up when it was (re)started
};
static_assert(sizeof(MoveLimitViewProc) <= 108);

// The cartridge's overlay graphics: five growing squares, the full square and three ramps
// of colours read from byte 2f (f < 32).
constexpr u32 kImgLimitViewSquares = 0x08A02C34;
constexpr u32 kImgLimitViewSquareFull = 0x08A02EB4;
constexpr u32 kPalLimitViewBlue = 0x08A02F34;
constexpr u32 kPalLimitViewRed = 0x08A02F94;
constexpr u32 kPalLimitViewGreen = 0x08A02FF4;

// Redraws a running overlay from the grids (its mode stays), else starts one in tree 4.
void DisplayMoveRangeGraphics(int mode);
// Ends every overlay task.
void HideMoveRangeGraphics();
// The reach of the active unit (movement and, unless it is in its canto move, its weapons
// or staves), shown with the overlay.
void DisplayUnitEffectRange(Unit* unit);
// Sound 104, the cursor free to leave the range, then the active unit's reach.
void DisplayActiveUnitEffectRange(Proc* proc);
