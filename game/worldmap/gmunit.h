// The world map's seven unit slots on screen: a sprite container (one sprite task per figure),
// the unit manager with a movement task per slot (along a road's spline or in a straight line,
// facing its way, with step sounds, dragging the camera if asked) and the palette fades that
// bring figures in and out.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;

constexpr int kGmSpriteMax = 7;
constexpr int kGmSplineKeyMax = 8;
// Each figure's moving-sprite sheet is unpacked into its own buffer of gGmMuSheets.
constexpr u32 kGmMuSheetBytes = 8704;

extern const ProcCmd ProcScr_GmapUnitContainer[];
extern const ProcCmd ProcScr_GmapUnit[];
extern const ProcCmd ProcScr_GMapMu[];
extern const ProcCmd ProcScr_GMapMuPrim[];
extern const ProcCmd ProcScr_GmapUnitFade[];

// A slot's walk spline as the spline evaluator reads it (one record a slot, fixed in RAM).
struct GmMuSplineRecord {
    u16 kind;            // 2
    u16 keyCount;
    s16* keyTimes;       // 16 a slot
    s32* keyPoints;      // 8 pairs a slot
    const u8* tcbIndices;
    const s16* tcbParams;
};
static_assert(sizeof(GmMuSplineRecord) == 20);

struct GmapUnitProc {
    u8 header[41];
    u8 pad29;
    u16 displayFlags;    // 0x2A: bit 0 shown, 1 semi-transparent, 2 graphics reload
    s16 layer;           // 0x2C
    s16 attr2Base;       // 0x2E
    s32 tileBase;        // 0x30
    u8 index;            // 0x34
    u8 faction;          // 0x35
    u8 palette;          // 0x36
    u8 animId;           // 0x37: 0-3 facing while moving, 4 standing
    u16 initialClass;    // 0x38
    u16 displayedClass;  // 0x3A
    s16 x, y;            // 0x3C: pixels, y lowered by 6
    struct APHandle* animHandle;  // 0x40: the moving figure's animated sprite, null without art
    u8 standingFrame;    // 0x44: the standing figure's frame in its tiles
    u8 animShown;        // 0x45: the animation the handle plays (0xFF: the standing figure is shown)
};
static_assert(sizeof(GmapUnitProc) <= 108 && offsetof(GmapUnitProc, x) == 0x3C);

struct GmapUnitContainerProc {
    u8 header[41];
    u8 pad29;
    u16 tileBase;                       // 0x2A
    Proc* screen;                       // 0x2C
    GmapUnitProc* sprites[kGmSpriteMax];  // 0x30
};
static_assert(sizeof(GmapUnitContainerProc) <= 108);

struct GMapMuPrimProc {
    u8 header[41];
    u8 flags;            // 0x29: bit 0 moving, 1 paused, 2 A speeds, 3 camera follows, 4 end facing, 5 steps
    s8 slot;             // 0x2A: -1 unlinked
    s8 sprite;           // 0x2B: -1 none
    u8 kind;             // 0x2C: 1 road, 2 straight
    u8 fromNode, toNode; // 0x2D
    u8 easing;           // 0x2F
    s8 startFacing;      // 0x30
    s8 endFacing;        // 0x31
    u8 stepCounter;      // 0x32
    u8 deltaCount;       // 0x33
    s16 delay;           // 0x34
    s16 lastX, lastY;    // 0x36
    s16 deltas[3][2];    // 0x3A
    s16 startX, startY, endX, endY;  // 0x46
    s32 duration;        // 0x50
    s32 frame;           // 0x54
};
static_assert(sizeof(GMapMuPrimProc) <= 108 && offsetof(GMapMuPrimProc, frame) == 0x54);

struct GMapMuProc {
    u8 header[41];
    u8 pad29[3];
    GMapMuPrimProc* prims[7];  // 0x2C
};
static_assert(sizeof(GMapMuProc) <= 108);

enum GmMuFlag : u8 {
    GM_MU_MOVING = 0x01,
    GM_MU_PAUSED = 0x02,
    GM_MU_A_SPEEDS = 0x04,
    GM_MU_CAMERA = 0x08,
    GM_MU_END_FACING = 0x10,
    GM_MU_STEP_SOUNDS = 0x20,
};

// A move along the road between two nodes (duration negative: from the distance, times |d|).
struct GmMuMoveRequest {
    u8 slot;
    u8 aSpeeds;
    u8 stepSounds;
    s8 startFacing;
    s8 endFacing;
    u8 fromNode;
    u8 toNode;
    u8 pad;
    s16 delay;
    s16 duration;
};

struct GmMuStraightRequest {
    u8 slot;
    u8 easing;
    u8 aSpeeds;
    u8 stepSounds;
    s8 startFacing;
    s8 endFacing;
    s16 startX, startY, endX, endY;
    s16 delay;
    s16 duration;
};

// ---- Sprite container ----
Proc* NewGmapUnitContainer(Proc* parent, int tileBase, int palette);
// The sprite index, -1 when all 7 are used, -2 when no task can start, -3 when no animation
// handle is free. A class without moving-sprite art stands in every facing (logged once).
int NewMapUnit(GmapUnitContainerProc* container, int classId, int faction);
// The figure's sheet buffer (index 0-6), null for another index.
u8* GetGmMuSheetBuffer(int index);
// 0 means the initial class. 1 when the class is shown (the same class at once), 0 when its
// animation could not be rebuilt.
int MapUnitC_SetDisplayedClass(GmapUnitContainerProc* container, int index, int classId);
int MapUnitC_GetDisplayedClass(GmapUnitContainerProc* container, int index);
void MapUnitC_DeleteGmapUnit(GmapUnitContainerProc* container, int index);
int GetPaletteIdForAllegience(int faction);
// A figure at this screen position is drawn (y -32..191, x -16..255).
bool GmapUnit_IsOnScreen(int screenX, int screenY);

// ---- Unit manager (by slot) ----
Proc* StartGmMu(Proc* parent);
void GmMu_SetUnit(int slot, int byClass, int id, int faction, int node);
void GmMu_RemoveUnit(int slot);
void GmShowMuUnit(int slot);
void GmHideMuUnit(int slot);
void GmMu_GetPosition(int slot, s16* x, s16* y);
void GmMu_GetRawPosition(int slot, s16* x, s16* y);
void GmMu_SetPosition(int slot, int x, int y);
void GmMu_SetNode(int slot, int node);
void GmMu_SetCameraFollow(int slot, int on);
int GmMu_IsMoving(int slot);
void GmMu_FinishMovement(int slot);
void GmMu_StartMoveBetweenNodes(const GmMuMoveRequest* request);
void GmMu_StartStraightMove(const GmMuStraightRequest* request);
void GmMu_PauseMovement(int slot);
void GmMu_ResumeMovement(int slot);
void GmMu_ReloadAllGraphics();
int GmMu_GetFacing(int slot);
// The frames a walk of the given distance takes (0.8 frame a pixel).
int GetGmMuMoveDuration(int dx, int dy);
// Fills the walk's spline keys (times in frames, points x 16) for a road; the key count.
int BuildGmPathSplineKeys(int fromNode, int toNode, int duration, s16* times, s32* points);
// The facing (0-3) of a summed movement: 3, 2 or bit 15 of the turned angle.
int GetGmMuFacingForDelta(int dx, int dy);

// ---- Fades ----
void GmMu_StartFadeIn(int slot, int duration);
void GmMu_StartFadeOut(int slot, int duration);
int GmMu_FadeExists();
void GmMu_EndFades();

// ---- Wrappers for the event commands ----
void SetGmClassUnit(int slot, int classId, int faction, int node);
void SetGmCharUnit(int slot, int charId, int faction, int node);
void RemoveGmUnit(int slot);
void ShowGmUnit(int slot);
void HideGmUnit(int slot);
