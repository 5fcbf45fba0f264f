// The AP player: simple sprite-animation definitions (frame tables with per-frame durations
// and optional rotation and scaling) for menu and map sprites, called each frame by their
// owner or wrapped in a proc.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

struct APHandle {
    const u16* pDefinition;      // 0x00: null marks a free handle
    const u16* pFrameDataArray;  // 0x04: the frame table
    const u16* pAnimDataStart;   // 0x08: the animation's start (loop point)
    const u16* pAnimDataCurrent; // 0x0C: the entry in use
    const u16* pCurrentObjData;  // 0x10: sprite data of the current frame
    const u16* pCurrentRotScale; // 0x14: affine word of the current frame, null when none
    s16 frameTimer;              // 0x18: frames left
    s16 frameInterval;           // 0x1A: speed, 8.8 (256 = a step per frame, 0 = paused)
    u16 subframeTimer;           // 0x1C: fraction
    u16 objLayer;                // 0x1E
    u8 gfxNeedsUpdate;           // 0x20
    u8 rotScaleIndex;            // 0x21: the first affine slot
    u16 tileBase;                // 0x22: attribute-2 base (tile and palette)
    const u8* pGraphics;         // 0x24: sheet copied to object VRAM per frame, null when none
};
static_assert(sizeof(APHandle) == 40);
static_assert(offsetof(APHandle, frameTimer) == 0x18 && offsetof(APHandle, objLayer) == 0x1E &&
              offsetof(APHandle, tileBase) == 0x22 && offsetof(APHandle, pGraphics) == 0x24);

constexpr int kAPHandleCount = 20;

void AP_ClearAll();
struct APHandle* AP_Create(const void* definition, int layer);
void AP_Delete(struct APHandle* handle);
// Draws, then advances; 0 when the handle ended or is null.
int AP_Update(struct APHandle* handle, int x, int y);
void AP_Display(struct APHandle* handle, int x, int y);
int AP_ExecFrame(struct APHandle* handle);
void AP_SwitchAnimation(struct APHandle* handle, int index);
void AP_SetDefinition(struct APHandle* handle, const void* definition);
struct APHandle* AP_Find(const void* definition);

// The proc that plays a handle at a position (tree 3).
struct APProc {
    u8 header[41];
    u8 pad29[3];
    struct APHandle* handle;  // 0x2C
    s16 xPos;                 // 0x30
    s16 yPos;                 // 0x32
};
static_assert(offsetof(APProc, handle) == 0x2C && offsetof(APProc, yPos) == 0x32 && sizeof(APProc) <= 108);
extern const ProcCmd ProcScr_ApProc[];

struct APProc* APProc_Create(const void* definition, int x, int y, int tileBase, int anim, int layer);
void APProc_SetParameters(struct APProc* proc, int x, int y, int tileBase);
void APProc_Delete(struct APProc* proc);
void APProc_DeleteAll();
int APProc_Exists();
