// The world-map events' portraits.
#include "game/worldmap/wmface.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/event/evcmd_wm.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/wmbigmap.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/log.h"

namespace {

// Shows up to two portraits over the map and fades them with the sprite blend. Draw and clear
// commands only set up a slot of the control task and its direction of fade; the control's loop
// then changes the blend step by step, and settles or ends the face at the limits. The control
// must already run when a draw comes, or the draw is logged and dropped. Delayed commands are
// separate tasks that call the same draw and clear functions once their count runs out.
constexpr int kMark = 8;
constexpr int kKindDraw = 6;
constexpr int kKindClear = 7;
constexpr u32 kClearAtOnce = 0x01;
// What of a command's flags the face keeps: its shape, facing and smile.
constexpr u32 kFaceFlagsKept = FACE_DISP_KIND_MASK | FACE_DISP_SMILE;

FaceVramEntry sWmFaceConfig[kFaceSlotCount];

WorldMapFaceCtrlProc* Ctrl(Proc* proc) { return reinterpret_cast<WorldMapFaceCtrlProc*>(proc); }

// The blend of semi-transparent sprites over the map: 32 whole, 0 clear.
void SetFaceBlend(int amount) {
    // The two weights add up to 16: an amount of 32 gives 16 and 0, an amount of 10 gives 5 and
    // 11.
    SetBlendConfig(BLEND_ALPHA, amount / 2, 16 - amount / 2, 0);
    SetBlendTargetB(0, 1, 1, 1, 1);
}

// A face the skip of an event ended behind the control's back leaves its slot empty.
bool FaceAlive(int slot, const WmFaceSlot& s) { return s.face && GetFace(slot) == s.face; }

// Ends the face only if the face system still holds this very one in the slot, as the stored
// pointer may be out of date. The slot is emptied either way.
void ClearSlot(int slot, WmFaceSlot& s) {
    if (FaceAlive(slot, s)) EndFace(s.face);
    s.face = nullptr;
    s.faceId = 0;
    s.state = WM_FACE_STILL;
    s.blend = 0;
}

void WorldMapFaceCtrl_Init(Proc* proc) {
    WorldMapFaceCtrlProc* c = Ctrl(proc);
    for (WmFaceSlot& s : c->slots) s = WmFaceSlot{};
    c->step = kWmFaceFadeStep;
    c->blend = 0;
    for (int i = 0; i < kFaceSlotCount; i++) sWmFaceConfig[i] = gDefaultFaceConfig[i];
}

// There is one set of blend registers for both faces. When both fade together, the value of slot
// 1, handled last, is the one shown.
void WorldMapFaceCtrl_Loop(Proc* proc) {
    WorldMapFaceCtrlProc* c = Ctrl(proc);
    bool fading = false;
    for (int slot = 0; slot < kWmFaceSlotCount; slot++) {
        WmFaceSlot& s = c->slots[slot];
        if (!FaceAlive(slot, s)) {
            if (s.face) ClearSlot(slot, s);
            continue;
        }
        if (s.state == WM_FACE_STILL) continue;
        // The state is the sign of the change: with a step of 2 a face goes from 0 to 32, or back
        // to 0, in 16 calls.
        int blend = s.blend + s.state * c->step;
        if (blend <= 0) {
            ClearSlot(slot, s);
            continue;
        }
        if (blend >= kWmFaceBlendMax) {
            blend = kWmFaceBlendMax;
            s.state = WM_FACE_STILL;
            SetFaceDisplayBits(s.face, s.disp);   // whole: drawn plain again
        } else {
            fading = true;
        }
        s.blend = (u8)blend;
        c->blend = (u8)blend;
    }
    if (fading) SetFaceBlend(c->blend);
}

void WorldMapFaceCtrl_OnEnd(Proc* proc) {
    WorldMapFaceCtrlProc* c = Ctrl(proc);
    for (int slot = 0; slot < kWmFaceSlotCount; slot++) ClearSlot(slot, c->slots[slot]);
    SetupFaceGfxData(nullptr);
}

// A delay of 3 lets three calls pass and acts on the fourth. WmMergeFace admits only two kinds, so
// whatever is not a draw here is a clear.
void WmMergeFace_Loop(Proc* proc) {
    auto* m = reinterpret_cast<WmMergeFaceProc*>(proc);
    if (m->delay > 0) {
        m->delay--;
        return;
    }
    if (m->kind == kKindDraw)
        WmDrawFaceAt(m->slot, m->faceId, m->x, m->y, m->flags);
    else
        WmClearFace(m->slot, m->flags);
    Proc_Break(proc);
}

bool SlotInRange(int slot, const char* what) {
    if (slot >= 0 && slot < kWmFaceSlotCount) return true;
    PORT_LOG_LIMITED(4, "[wm] %s: the world map has no portrait slot %d\n", what, slot);
    return false;
}

}  // namespace

// clang-format off
const ProcCmd ProcScr_WorldMapFaceCtrl[] = {
    PROC_NAME("WorldMapFaceCtrl"),
    PROC_MARK(kMark),
    PROC_ONEND(WorldMapFaceCtrl_OnEnd),
    PROC_CALL(WorldMapFaceCtrl_Init),
    PROC_REPEAT(WorldMapFaceCtrl_Loop),
    PROC_END,
};

const ProcCmd ProcScr_WmMergeFace[] = {
    PROC_MARK(kMark),
    PROC_REPEAT(WmMergeFace_Loop),
    PROC_END,
};
// clang-format on

WorldMapFaceCtrlProc* GetWorldMapFaceCtrl() { return Ctrl(Proc_Find(ProcScr_WorldMapFaceCtrl)); }

void StartWorldMapFaceCtrl(Proc* parent) {
    if (GetWorldMapFaceCtrl()) return;
    Proc* proc = parent ? Proc_Start(ProcScr_WorldMapFaceCtrl, parent) : Proc_Start(ProcScr_WorldMapFaceCtrl, PROC_TREE(3));
    // Ready at once: a command in the same frame may draw.
    if (proc) WorldMapFaceCtrl_Init(proc);
}

void EndWorldMapFaceCtrl() {
    // Delayed commands are not children of the control, so they are ended separately. Otherwise
    // one could come due with no control to serve it.
    Proc_EndEach(ProcScr_WmMergeFace);
    Proc_EndEach(ProcScr_WorldMapFaceCtrl);
}

void HideWmFace() {
    WorldMapFaceCtrlProc* c = GetWorldMapFaceCtrl();
    if (!c) return;
    // Flags of 0 make the faces fade out; they are not gone when this returns.
    for (int slot = 0; slot < kWmFaceSlotCount; slot++)
        if (c->slots[slot].face) WmClearFace(slot, 0);
}

void WmDrawFaceAt(int slot, int face, int x, int y, int flags) {
    if (!SlotInRange(slot, "portrait")) return;
    WorldMapFaceCtrlProc* c = GetWorldMapFaceCtrl();
    if (!c) {
        PORT_LOG_LIMITED(4, "[wm] portrait %d: no portrait control runs\n", face);
        return;
    }
    WmFaceSlot& s = c->slots[slot];
    ClearSlot(slot, s);
    // Also ends a face in the same face slot that this control did not start.
    EndFaceById(slot);
    // The tiles go where the current screen leaves room; the slot keeps its own palette.
    const bool bigMap = (gGmData.state & kGmStateBigMap) != 0;
    // Slot 1 lies one stride further: 0x2800 on the normal map, 0x6000 with the large one. This
    // must be set up before StartFace.
    sWmFaceConfig[slot].tileOffset = (bigMap ? kWmFaceTilesBigMap : kWmFaceTiles) + (u32)slot * kWmFaceTileStride;
    sWmFaceConfig[slot].paletteId = (u16)(kWmFacePalette + slot);
    SetupFaceGfxData(sWmFaceConfig);
    if (x == 0 && y == 0) {
        x = kWmFaceX[slot];
        y = kWmFaceY;
    }
    // Kept without the blend bit, so the loop can use it as it is to draw the finished face plain.
    // The bit is added only for the fades.
    s.disp = (u16)(((u32)flags & kFaceFlagsKept) | FACE_DISP_HLAYER_1);
    s.face = StartFace(slot, face, x, y, s.disp | FACE_DISP_BLEND);
    // ClearSlot has already left the slot still and empty, so a failed start needs only its
    // display bits reset.
    if (!s.face) {
        PORT_LOG_LIMITED(4, "[wm] portrait %d cannot be shown\n", face);
        s.disp = 0;
        return;
    }
    s.x = (s16)x;
    s.y = (s16)y;
    s.faceId = (s16)face;
    s.state = WM_FACE_IN;
    s.blend = 0;
    c->blend = 0;
    // Written at once, so the new face doesn't appear for a moment with the blend of an earlier
    // fade.
    SetFaceBlend(0);
}

void WmDrawFace(int slot, int face, int flags) { WmDrawFaceAt(slot, face, 0, 0, flags); }

void WmClearFace(int slot, int flags) {
    if (!SlotInRange(slot, "clearing a portrait")) return;
    WorldMapFaceCtrlProc* c = GetWorldMapFaceCtrl();
    if (!c) return;
    WmFaceSlot& s = c->slots[slot];
    if (!FaceAlive(slot, s)) {
        ClearSlot(slot, s);
        return;
    }
    if ((u32)flags & kClearAtOnce) {
        ClearSlot(slot, s);
        return;
    }
    // The fade starts from the present blend: a face cleared at 12 on its way in is gone after 6
    // calls.
    s.state = WM_FACE_OUT;
    SetFaceDisplayBits(s.face, s.disp | FACE_DISP_BLEND);
}

// Only the kind is checked here. A bad slot is found and logged when the delay is over.
void WmMergeFace(int delay, int kind, int slot, int x, int y, int face, int flags) {
    if (kind != kKindDraw && kind != kKindClear) {
        PORT_LOG_LIMITED(4, "[wm] portrait change of kind %d does not exist\n", kind);
        return;
    }
    Proc* proc = Proc_Start(ProcScr_WmMergeFace, PROC_TREE(3));
    if (!proc) return;
    auto* m = reinterpret_cast<WmMergeFaceProc*>(proc);
    m->kind = (u8)kind;
    m->delay = (s16)delay;
    m->slot = (s16)slot;
    m->x = (s16)x;
    m->y = (s16)y;
    m->faceId = (s16)face;
    m->flags = flags;
}
