// Scripted unit movement ("E_MuCtr"): event scripts move units along waypoints with a
// walking map-unit sprite, waiting between legs for delays and for other moving characters,
// and the same waypoints decide where loaded units end up.
#pragma once
#include "port/types.h"

struct Unit;
struct UnitDefinition;
struct MuProc;
struct ProcCmd;

// One waypoint (8 bytes, in event data or in one of the buffers below).
struct REDA {
    u32 word;           // bits 0-5 x, 6-11 y, 12-17 speed value, 24-31 character to wait for
    s16 waitStep;       // the step of that character's move to wait for; -1: until it is gone
    s16 delay;          // frames before this leg starts
};
static_assert(sizeof(REDA) == 8);
inline int RedaX(const REDA* r) { return r->word & 0x3F; }
inline int RedaY(const REDA* r) { return (r->word >> 6) & 0x3F; }
inline int RedaSpeed(const REDA* r) { return (r->word >> 12) & 0x3F; }
inline int RedaWaitPid(const REDA* r) { return r->word >> 24; }

constexpr int kEventRedaBufCount = 4;
constexpr int kEventRedaBufMax = 16;   // waypoints one buffer holds
struct EventREDAs {
    u8 used;            // bit n: buffer n in use
    u8 pad[3];
    REDA bufs[kEventRedaBufCount][kEventRedaBufMax];
};
static_assert(sizeof(EventREDAs) == 516 && offsetof(EventREDAs, bufs) == 4);

// Movement flags.
enum : u16 {
    MUCTR_FLAG_NEAREST = 1,     // the nearest valid position when the target is taken
    MUCTR_FLAG_NEIGHBOUR = 2,   // a random free neighbour of the final target
    MUCTR_FLAG_CAMERA = 4,      // the camera follows
    MUCTR_FLAG_EXACT_SPEED = 8, // no speed-up with A held
};

// The "E_MuCtr" proc's fields.
struct MuCtrlProc {
    u8 header[41];
    u8 pad29[3];
    struct Unit* unit;          // 0x2C
    struct MuProc* mu;          // 0x30
    const REDA* redas;          // 0x34
    u16 count;                  // 0x38
    u16 index;                  // 0x3A: the waypoint worked on
    s16 delay;                  // 0x3C: frames left
    u16 flags;                  // 0x3E
    u8 finalX, finalY;          // 0x40
    u8 lastX, lastY;            // 0x42: the last target walked to
    REDA single;                // 0x44: a one-waypoint move's record
};
static_assert(offsetof(MuCtrlProc, unit) == 0x2C && offsetof(MuCtrlProc, count) == 0x38);
static_assert(offsetof(MuCtrlProc, finalX) == 0x40 && offsetof(MuCtrlProc, single) == 0x44);
static_assert(sizeof(MuCtrlProc) <= 108);

// The wait test the controllers share: its result, then the character and step looked for.
struct MuCtrWaitSt {
    u8 result;
    u8 pid;
    s8 step;
    u8 pad;
};
static_assert(sizeof(MuCtrWaitSt) == 4);

extern const ProcCmd ProcScr_MuCtrl[];

// Starts a controller for 1 or more waypoints (0 is refused: null). Up to 16 are copied into
// a free buffer; more, or with every buffer taken, are used where they lie.
MuCtrlProc* MuCtr_StartDefinedMove(Unit* unit, const REDA* redas, int count, int flags);
MuCtrlProc* MuCtr_StartMoveTowards(Unit* unit, int x, int y, int speed, int flags);
int MuCtrExists();
// Puts the unit at waypoint n (1-based), adjusted, and finalises its move.
void MoveUnitExt(Unit* unit, const REDA* redas, int n, int flags);
void MoveUnit_(Unit* unit, int x, int y, int flags);
// Where a unit of the definition ends up (its last waypoint, adjusted, else its own square).
void GenUnitDefinitionFinalPosition(const UnitDefinition* def, int* x, int* y, int flag);
// Moves a target square to where the unit may stand (flag 1 the nearest valid position when
// the square is taken, flag 2 a random free neighbour).
void AdjustNewUnitPosition(Unit* unit, int* x, int* y, int flags);
// Makes the unit's path to the target into gWorkingMovementScript.
void MuCtr_GenerateMoveScript(Unit* unit, int x, int y, int nearest);
// Copies a list into the first free buffer (marked used); null when all four are taken.
REDA* CopyEventMoveREDAs(const REDA* redas, int count);
void ClearEventMoveBuffer(const REDA* redas);
