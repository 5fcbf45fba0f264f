// The world-map events' portraits: two faces of the face system (face slots 0 and 1) that fade
// in and out over the map as semi-transparent sprites, and the delayed draw or clear.
#pragma once
#include <cstddef>
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct FaceProc;

extern const ProcCmd ProcScr_WorldMapFaceCtrl[];
extern const ProcCmd ProcScr_WmMergeFace[];

constexpr int kWmFaceSlotCount = 2;
constexpr int kWmFaceBlendMax = 32;
constexpr int kWmFaceFadeStep = 2;   // 16 frames from clear to whole
// The faces' tiles in sprite VRAM: after the node icons, or over the figures' tiles while the
// large map shows (only the lord stands then); a face takes 4 KiB.
constexpr u32 kWmFaceTiles = 0x1800;
constexpr u32 kWmFaceTilesBigMap = 0x5000;
constexpr u32 kWmFaceTileStride = 0x1000;
constexpr int kWmFacePalette = 4;   // slot 1 uses the next one
// Where a slot's face stands when the command gives no place (the face's centre, its bottom).
constexpr int kWmFaceX[kWmFaceSlotCount] = {56, 184};
constexpr int kWmFaceY = 80;

enum WmFaceState : s8 { WM_FACE_STILL = 0, WM_FACE_IN = 1, WM_FACE_OUT = -1 };

struct WmFaceSlot {
    u16 disp;         // the face's display bits as drawn
    s16 x, y;         // its position
    u8 pad06[2];
    FaceProc* face;   // 0x08: the face task, null when the slot is empty
    s16 faceId;       // 0x0C
    s8 state;         // 0x0E: WM_FACE_*
    u8 blend;         // 0x0F: 0-32
};
static_assert(sizeof(WmFaceSlot) == 16 && offsetof(WmFaceSlot, face) == 8);

struct WorldMapFaceCtrlProc {
    u8 header[41];
    u8 pad29[3];
    WmFaceSlot slots[kWmFaceSlotCount];   // 0x2C
    s8 step;                              // 0x4C: the blend's change a frame
    u8 blend;                             // 0x4D: the blend the registers hold (0-32)
};
static_assert(offsetof(WorldMapFaceCtrlProc, slots) == 0x2C && offsetof(WorldMapFaceCtrlProc, step) == 0x4C &&
              sizeof(WorldMapFaceCtrlProc) <= 108);

struct WmMergeFaceProc {
    u8 header[41];
    u8 kind;          // 0x29: 6 draw, 7 clear
    s16 delay;        // 0x2A
    s16 slot;         // 0x2C
    s16 x, y;         // 0x2E
    s16 faceId;       // 0x32
    s32 flags;        // 0x34
};
static_assert(offsetof(WmMergeFaceProc, flags) == 0x34 && sizeof(WmMergeFaceProc) <= 108);

WorldMapFaceCtrlProc* GetWorldMapFaceCtrl();
// Draws `face` in `slot` at (x, y) (0, 0: the slot's own place) with the display bits of
// flags, fading it in; a face already there is replaced.
void WmDrawFaceAt(int slot, int face, int x, int y, int flags);
