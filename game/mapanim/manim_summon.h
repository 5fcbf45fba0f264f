// Summons (a summoner's phantom, the final boss's monsters), the summon graphic and the
// glowing cross of the event scripts.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

struct Unit;
struct UnitDefinition;

struct SummonConfig {
    u8 summoner;
    u8 summoned;
};
extern const SummonConfig gSummonConfig[3];
extern const UnitDefinition gUnitDefSumDK[11];

struct ManimSummonDKProc {
    u8 header[41];
    u8 pad29;
    s16 summoned;    // 0x2A
    s16 failures;    // 0x2C
    u8 pad2E[2];
    s32 x, y;        // 0x30: the chosen tile
};
static_assert(offsetof(ManimSummonDKProc, x) == 0x30 && sizeof(ManimSummonDKProc) <= sizeof(Proc));

struct ManimSummonGfxProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;      // 0x2C: the unit shown at step 12 (the event's), else null
    s32 x, y;        // 0x30: screen position
    s16 step;        // 0x38
    s16 delay;       // 0x3A
    s16 frames;      // 0x3C: the cross's exit length
    s16 clock;       // 0x3E
};
static_assert(offsetof(ManimSummonGfxProc, step) == 0x38 && sizeof(ManimSummonGfxProc) <= sizeof(Proc));

constexpr int kSumDKMax = 8;
constexpr int kSumDKFailuresMax = 4;
constexpr int kSumDKRedUnitsMax = 40;
constexpr int kSummonGfxRefreshStep = 12;
constexpr int kSummonGfxSteps = 18;

// The item the phantom gets for a summoner level and a value 0-100.
int GetSummonItem(int level, int value);
// The weapon rank of the phantom for a summoner level.
int GetSummonRank(int level);
void GenerateSummonUnitDef();
// Whether the boss may summon again (not more than 40 red units, fewer than 8 summoned, fewer
// than 4 failures in a row).
bool CheckCanSummon(const ManimSummonDKProc* p);
// Chooses a free, visible tile the boss can stand on around (x, y); false when none.
bool SelectSummonPos(ManimSummonDKProc* p, int x, int y);

void New6C_SummonGfx(Proc* parent, int x, int y);
void StartSummonUnitFx(Unit* unit, Proc* parent);
void StartGlowingCross(Unit* unit, Proc* parent);
void RemoveGlowingCrossDirectly();
void RemoveGlowingCrossDirectlyWithAnim(int frames, Proc* parent);

// The boss's resurrection and its end (full-screen sequences of event scripts): blocking
// children of the parent, or tree-3 roots without one.
struct ManimBossFxProc {
    u8 header[41];
    u8 pad29;
    s16 frame;       // 0x2A: the frame shown next
    s16 delay;       // 0x2C
    s16 counter;     // 0x2E
    u8 buffer;       // 0x30: the tile buffer the next frame goes to
    u8 cycle;        // 0x31: the seal's lightening cycles
};
static_assert(offsetof(ManimBossFxProc, buffer) == 0x30 && sizeof(ManimBossFxProc) <= sizeof(Proc));
extern const u8 gDemonKingResurrectionFxAnim2Durations[24];
void StartDemonKingResurrectionFx(Proc* parent);
void StartDemonKingResurrectionEndFx(Proc* parent);
extern const ProcCmd ProcScr_DemonKingResurrectionFx[];
extern const ProcCmd ProcScr_DemonKingResurrectionEndFx[];
// The bracelet seal breaking: seven frames, the last two stretched to double height line by
// line, a fade to white and back.
struct BraceletSealStep {
    u8 frame, duration, stretch;
};
extern const BraceletSealStep gBraceletSealBreakFxSteps[7];
void StartBraceletSealBreakFx(Proc* parent);
void BraceletSealBreakFx_OnHBlank();
extern const ProcCmd ProcScr_BraceletSealBreakFx[];
extern const ProcCmd ProcScr_BraceletSealBreakFxVSync[];
// The boss's sealing: intro, a shaking loop, the main frames, a fade to white, a lightening
// loop and the outro, with a camera shaker beside it.
struct ManimSealShakeProc {
    u8 header[41];
    u8 active;       // 0x29
    u8 mode;         // 0x2A: 0 weak, 1 medium, 2 strong, others the medium offsets times the mode
    u8 period;       // 0x2B
    u8 clock;        // 0x2C
    u8 index;        // 0x2D
    s16 cameraX, cameraY;   // 0x2E: the camera it shakes around
};
static_assert(offsetof(ManimSealShakeProc, cameraX) == 0x2E && sizeof(ManimSealShakeProc) <= sizeof(Proc));
extern const s8 gDemonKingSealShakeOffsetsWeak[8][2];
extern const s8 gDemonKingSealShakeOffsetsMedium[8][2];
extern const s8 gDemonKingSealShakeOffsetsStrong[8][2];
// The offset a shaker of the mode adds at the step.
void GetDemonKingSealShakeOffset(int mode, int index, int* dx, int* dy);
void StartDemonKingSealFx(Proc* parent);
extern const ProcCmd ProcScr_DemonKingSealFx[];
extern const ProcCmd ProcScr_DemonKingSealShake[];

extern const ProcCmd ProcScr_MapAnimSummon[];
extern const ProcCmd ProcScr_MapAnimSumDK[];
extern const ProcCmd ProcScr_SummonGfx[];
extern const ProcCmd ProcScr_SummonUnitFx[];
extern const ProcCmd ProcScr_GlowingCross[];
extern const ProcCmd ProcScr_GlowCrossExit[];
