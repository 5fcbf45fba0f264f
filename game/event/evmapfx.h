// The map effects that event commands start on tasks of their own (the earthquake, the warp
// animation, the stone shatter on a unit) and the game-over sequence.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

struct EventEngineProc;
struct Unit;

// ---- Earthquake ----
enum EventQuakeKind { EVQUAKE_MAP = 0, EVQUAKE_BG3 = 1 };
enum EventQuakeDirection { EVQUAKE_HORIZONTAL = 0, EVQUAKE_VERTICAL = 1 };
struct EventQuakeProc {
    u8 header[41];
    u8 kind;                  // 0x29: EventQuakeKind
    u8 direction;             // 0x2A: EventQuakeDirection
};
static_assert(sizeof(EventQuakeProc) <= sizeof(Proc));
static_assert(offsetof(EventQuakeProc, kind) == 0x29);
extern const ProcCmd ProcScr_EventEarthQuake[];
// Starts the quake (sound 618 when `sound` is 1) or, when one runs, changes its kind and
// direction without restarting it.
void StartEventEarthQuake(int kind, int direction, int sound);
void EndEventEarthQuake();

// ---- Warp ----
enum EventWarpKind { EVWARP_OUT = 0, EVWARP_IN = 1 };
struct EventWarpProc {
    u8 header[41];
    u8 pad29;
    u16 counter;              // 0x2A
    u16 kind;                 // 0x2C: EventWarpKind
    u16 aSpeedsUp;            // 0x2E
};
static_assert(sizeof(EventWarpProc) <= sizeof(Proc));
static_assert(offsetof(EventWarpProc, counter) == 0x2A && offsetof(EventWarpProc, aSpeedsUp) == 0x2E);
extern const ProcCmd ProcScr_EventWrapAnim[];
// The cell of the warp's tile map each pair of frames shows: {column, row, 0, 0}, ended by
// column 255.
extern const u8 Vectors_EventWarp1[17][4];
extern const u8 Vectors_EventWarp2[17][4];
// The warp's tile map, unpacked: 32 x 14 entries, eight cells of 4 x 7 in each half.
constexpr int kWarpMapWidth = 32, kWarpMapHeight = 14;
// Its graphics in the cartridge image: the image and tile map (compressed) and the palette.
extern const u8 Img_EventWarp[];
extern const u8 Tsa_EventWarp[];
extern const u16 Pal_EventWarp[16];
// Starts the warp (not blocking) with its 4 x 7-tile cell over the map square (x, y).
void StartEventWarpAnim(EventEngineProc* engine, int x, int y, int kind, int aSpeedsUp);
int EventWarpAnimExists();

// ---- Stone shatter ----
struct BmBgfxEntry;
extern const BmBgfxEntry BmBgxConf_StoneShatter[];
extern const ProcCmd gProcScr_StoneShatterEvent[];
// The shatter effect over the unit's square, as a blocking child of the engine.
void StartStoneShatterAnim(Unit* unit, EventEngineProc* engine);

// ---- Game over ----
extern const ProcCmd ProcScr_BmGameOver[];
// Starts the game-over task as a blocking child (the game-over script calls it).
void EventCallGameOverExt(EventEngineProc* engine);
// Flag 101, the game-over song, then the game-over script.
void TriggerGameOver();
// The preparation screens call it when they reset their screen effects: nothing to do.
void ResetScreenEffectStub();
