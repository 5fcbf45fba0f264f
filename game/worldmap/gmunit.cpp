// The world map's unit figures: the sprite container, the unit manager's moves along roads
// and straight lines, and the figures' palette fades.
#include "game/worldmap/gmunit.h"
#include <cstring>
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/spline.h"
#include "game/engine/util.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmpath.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmbigmap.h"
#include "game/worldmap/wmmain.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

constexpr int kMark = 8;
constexpr int kStandingAnim = 4;
constexpr int kAnimLayer = 8;
constexpr u8 kAnimNone = 0xFF;
// One object palette shared by all fading figures, which is why only one fade runs at a time and
// the others join it.
constexpr int kFadePalette = 10;
constexpr int kSeaClass = 80;
// Taken off the sprite's y, which already stands 6 below its node, so the camera centres 8 pixels
// above the node.
constexpr int kCameraRaise = 14;
// A sprite's stored y is the map y plus this. Code that writes a map position adds it and
// GmMu_GetPosition takes it off; mixing the two shifts a figure by 6 pixels.
constexpr int kSpriteLower = 6;
// Bits of a sprite's displayFlags. kReload is a request: it stays set until the sprite is next
// drawn and its tiles are queued again.
constexpr u8 kShown = 0x01, kBlended = 0x02, kReload = 0x04;
// Bits of a slot's state in gGmData.units, a separate set from the display flags even though the
// shown bit has the same value.
constexpr u8 kGmUnitShown = 0x01, kGmUnitIsClass = 0x02;
constexpr u8 kKindRoad = 1, kKindStraight = 2;

GmapUnitContainerProc* Container() {
    return reinterpret_cast<GmapUnitContainerProc*>(Proc_Find(ProcScr_GmapUnitContainer));
}
GMapMuProc* Manager() { return reinterpret_cast<GMapMuProc*>(Proc_Find(ProcScr_GMapMu)); }
// Null when the manager is not running or the slot is out of range, so callers need only one test.
GMapMuPrimProc* Prim(int slot) {
    GMapMuProc* manager = Manager();
    if (!manager || slot < 0 || slot >= kGmUnitCount) return nullptr;
    return manager->prims[slot];
}
// An index of -1, as an empty mover holds, gives null like any other index outside the array.
GmapUnitProc* Sprite(int index) {
    GmapUnitContainerProc* container = Container();
    if (!container || index < 0 || index >= kGmSpriteMax) return nullptr;
    return container->sprites[index];
}
// Goes from slot to mover to sprite index. The two numbers can differ, because NewMapUnit gives
// out the first free sprite entry whatever the slot.
GmapUnitProc* SlotSprite(int slot) {
    GMapMuPrimProc* prim = Prim(slot);
    return prim && prim->slot >= 0 ? Sprite(prim->sprite) : nullptr;
}

bool SoundEffectsOff() { return gPlaySt.config & 0x02; }

// ---- Sprites ----

// Each figure's frame image, kept until its queued copy is made.
u8 sStandingFrames[kGmSpriteMax][kSmsMaxFrameBytes];

void QueueStandingFrame(int index, int classId, int frame, int tile) {
    int cols = 0, rows = 0;
    u8* image = sStandingFrames[index % kGmSpriteMax];
    if (!SMS_GetStandingFrame(classId, frame, image, &cols, &rows)) return;
    for (int r = 0; r < rows; r++) {
        // The image is packed row after row, but object tiles lie in a sheet 32 tiles wide, so
        // each row is queued on its own. For tile 70 and r = 1 the row starts at (2 + 1) * 32 + 6
        // = 102, exactly one sheet row below 70.
        const int rowTile = (tile / 32 + r) * 32 + tile % 32;
        RegisterDataMove(image + r * cols * 32, HlvPtr<void>(0x06010000 + (u32)rowTile * 32), cols * 32);
    }
}

// The class's sheet into the figure's buffer and its animation on the figure's handle (a new one
// when it has none); false when the handle could not be had. A class without art, or whose sheet
// does not fit the buffer, keeps no handle and stands in every facing.
bool LoadMovingLook(GmapUnitProc* sprite, int classId) {
    const void* sheet = GetMuSheetForJid(classId);
    const void* anim = GetMuAnimForJid(classId);
    u8* buffer = GetGmMuSheetBuffer(sprite->index);
    // A null sheet alone is no failure: the animation is still used, with no sheet graphics on the
    // handle. Without a handle GmapUnit_Loop takes its standing branch, and because animShown is
    // left alone here, that branch still clears a moving frame's tiles.
    if (!anim || !buffer || (sheet && !DecompressBounded(sheet, buffer, kGmMuSheetBytes))) {
        PORT_LOG_LIMITED(4, "[worldmap] class %d has no moving figure: it stands\n", classId);
        AP_Delete(sprite->animHandle);
        sprite->animHandle = nullptr;
        return true;
    }
    if (sprite->animHandle) {
        AP_SetDefinition(sprite->animHandle, anim);
    } else {
        sprite->animHandle = AP_Create(anim, kAnimLayer);
        if (!sprite->animHandle) return false;
    }
    sprite->animHandle->pGraphics = sheet ? buffer : nullptr;
    // No animation matches this value, so the next moving draw calls AP_SwitchAnimation even if
    // the facing has not changed.
    sprite->animShown = kAnimNone;
    return true;
}

// The sprite owns its animation handle, so the handle goes when the sprite's proc ends.
void GmapUnit_OnEnd(Proc* proc) {
    GmapUnitProc* sprite = reinterpret_cast<GmapUnitProc*>(proc);
    AP_Delete(sprite->animHandle);
    sprite->animHandle = nullptr;
}

void GmapUnit_Loop(Proc* proc) {
    GmapUnitProc* sprite = reinterpret_cast<GmapUnitProc*>(proc);
    // Hidden and off-screen figures leave before any flag is handled, so a pending kReload waits
    // until the figure is drawn again.
    if (!(sprite->displayFlags & kShown)) return;
    // Over the large map the figures stand where its picture puts them.
    s16 cx = gGmData.xCamera, cy = gGmData.yCamera;
    if (gGmData.state & kGmStateBigMap) GetGmapRmPosition(&cx, &cy);
    int sx = sprite->x - cx, sy = sprite->y - cy;
    if (!GmapUnit_IsOnScreen(sx, sy)) return;
    // The standing figure lives in the figure's own tiles (four columns of the object sheet a
    // figure, from the container's tile base); a new frame of its animation, or a new class,
    // is copied there for the next VBlank.
    const int tile = sprite->tileBase + sprite->index * 4;
    // Builds object attribute 2: palette in bits 12 to 15, priority from attr2Base, tile number in
    // the low bits. Sprite 2 with tile base 0 and palette 12 gives 0xC800 + 8 = 0xC808.
    const int attr2 = (sprite->attr2Base | sprite->palette << 12) + tile;
    // A moving figure plays its class's animation for its facing, the frames copied into the
    // same tiles from its sheet.
    if (APHandle* handle = sprite->animHandle; handle && sprite->animId != kStandingAnim) {
        // Switching only on a change lets the animation run on; switching every frame would keep
        // restarting it.
        if (sprite->animShown != sprite->animId) {
            AP_SwitchAnimation(handle, sprite->animId);
            sprite->animShown = sprite->animId;
        }
        if (sprite->displayFlags & kReload) {
            sprite->displayFlags &= (u16)~kReload;
            handle->gfxNeedsUpdate = 1;
        }
        handle->tileBase = (u16)attr2;
        handle->objLayer = (u16)sprite->layer;
        AP_Update(handle, sx, sy);
        return;
    }
    // Back to standing: the moving frame's tiles are cleared and the standing frame goes into
    // them again.
    if (sprite->animShown != kAnimNone) {
        sprite->animShown = kAnimNone;
        // The standing frame number may not have changed while the figure walked, so the reload is
        // forced to refill the tiles blanked below.
        sprite->displayFlags |= kReload;
        // Static because the queued copy reads it after this function has returned.
        static const u8 kBlankRow[4 * 32] = {};
        for (int r = 0; r < 4; r++)
            RegisterDataMove(kBlankRow, HlvPtr<void>(0x06010000 + (u32)((tile / 32 + r) * 32 + tile % 32) * 32),
                             sizeof kBlankRow);
    }
    // The frame comes from the shared game clock, so standing figures step together, and a copy is
    // queued only when the frame number changes or a reload is asked for.
    const int frame = GetUnitSpriteFrame(GetGameClock());
    if ((sprite->displayFlags & kReload) || sprite->standingFrame != frame) {
        sprite->displayFlags &= (u16)~kReload;
        sprite->standingFrame = (u8)frame;
        QueueStandingFrame(sprite->index, sprite->displayedClass, frame, tile);
    }
    // The offsets put the bottom middle of a 16 by 16 figure on the sprite's position.
    SMS_DisplayOneFromTiles(sprite->displayedClass, sprite->layer, sx - 8, sy - 16, attr2,
                            (sprite->displayFlags & kBlended) ? 1 : 0);
}

void GmapUnitContainer_OnEnd(Proc* proc) {
    GmapUnitContainerProc* container = reinterpret_cast<GmapUnitContainerProc*>(proc);
    for (GmapUnitProc*& sprite : container->sprites) sprite = nullptr;
}

// ---- Movement ----

struct StepSoundScript {
    // Frames in one cycle; PlayStep wraps its counter at this value.
    u16 length;
    u16 pan;
    u16 steps[3][2];  // {step, sound id}; id 0 ends
};
constexpr StepSoundScript kStepFoot = {16, 2, {{0, 150}, {8, 151}, {0, 0}}};
constexpr StepSoundScript kStepFootHeavy = {32, 2, {{0, 164}, {16, 165}, {0, 0}}};
// All three entries are in use. No end entry is needed, since PlayStep walks the fixed array and
// skips entries whose id is 0.
constexpr StepSoundScript kStepMounted = {21, 3, {{0, 154}, {3, 155}, {10, 156}}};
constexpr StepSoundScript kStepWyvern = {20, 1, {{0, 160}, {0, 0}, {0, 0}}};
constexpr StepSoundScript kStepPegasus = {20, 1, {{0, 166}, {0, 0}, {0, 0}}};
constexpr StepSoundScript kStepBoat = {24, 1, {{0, 783}, {12, 782}, {0, 0}}};

// The attribute bit is tested before the class ranges, so class 33 gets the wyvern sounds only
// with the bit set and otherwise falls through to the plain foot script. A class without data is
// treated as having the bit clear.
const StepSoundScript& StepScriptFor(int classId) {
    const ClassData* data = GetClassData(classId);
    if (data && (data->attributes & 0x01)) {
        if (classId >= 31 && classId <= 36) return kStepWyvern;
        if (classId >= 72 && classId <= 73) return kStepPegasus;
        return kStepMounted;
    }
    if (classId == kSeaClass) return kStepBoat;
    if ((classId >= 9 && classId <= 12) || classId == 59 || classId == 60 || classId == 101 ||
        (classId >= 103 && classId <= 105))
        return kStepFootHeavy;
    return kStepFoot;
}

void PlayStep(GMapMuPrimProc* prim, GmapUnitProc* sprite) {
    const StepSoundScript& script = StepScriptFor(sprite->displayedClass);
    // The sound is looked up before the counter advances, so step 0 sounds on the first moving
    // frame. With kStepFoot, sound 150 plays at count 0, 151 at 8, and 150 again after 16 calls.
    // The counter runs on even with sound effects off.
    int step = prim->stepCounter % script.length;
    for (const auto& entry : script.steps)
        if (entry[1] != 0 && entry[0] == step && !SoundEffectsOff())
            StartPlayMuStepSe(entry[1], script.pan, 120);
    prim->stepCounter = (u8)((prim->stepCounter + 1) % script.length);
}

void CentreCameraOn(const GmapUnitProc* sprite) {
    GetWMCenteredCameraPosition(sprite->x, sprite->y - kCameraRaise, &gGmData.xCamera, &gGmData.yCamera);
}

// Runs after each interpolated step. It compares the new position with the last one, keeps up to
// three recent movements, and from them picks the facing.
void PostMoveUpdate(GMapMuPrimProc* prim, GmapUnitProc* sprite) {
    int dx = sprite->x - prim->lastX, dy = sprite->y - prim->lastY;
    if (dx || dy) {
        // Shifts from the oldest entry down, so each movement is copied before it is overwritten;
        // index 0 is the newest. Frames without movement are not recorded.
        for (int i = 2; i > 0; i--) {
            prim->deltas[i][0] = prim->deltas[i - 1][0];
            prim->deltas[i][1] = prim->deltas[i - 1][1];
        }
        prim->deltas[0][0] = (s16)dx;
        prim->deltas[0][1] = (s16)dy;
        if (prim->deltaCount < 3) prim->deltaCount++;
    }
    if (prim->flags & GM_MU_STEP_SOUNDS) {
        PlayStep(prim, sprite);
        // With A held the move runs faster, so the step counter advances twice. Two full calls are
        // made so that a sound due on either count is not skipped.
        if ((prim->flags & GM_MU_A_SPEEDS) && (gKeyStatusPtr->heldKeys & A_BUTTON)) PlayStep(prim, sprite);
    }
    int sumX = 0, sumY = 0;
    for (int i = 0; i < prim->deltaCount; i++) {
        sumX += prim->deltas[i][0];
        sumY += prim->deltas[i][1];
        // Adds movements from the newest back until they reach far enough to give a steady
        // direction. If even the three together fall short, the old facing stays, which keeps a
        // slow figure from flickering between facings.
        if (GetWMScaledDistance(0, 0, sumX, sumY, 8) > 35) {
            if (prim->flags & GM_MU_END_FACING) sprite->animId = (u8)GetGmMuFacingForDelta(sumX, sumY);
            break;
        }
    }
    if (prim->flags & GM_MU_CAMERA) CentreCameraOn(sprite);
    prim->lastX = sprite->x;
    prim->lastY = sprite->y;
}

// Ends a move at its exact destination, whether its time ran out or GmMu_FinishMovement cut it
// short. It does nothing on a mover that is not moving, so it can be called on any slot.
void FinishMove(GMapMuPrimProc* prim) {
    GmapUnitProc* sprite = Sprite(prim->sprite);
    if (!(prim->flags & GM_MU_MOVING)) return;
    if (sprite) {
        if (prim->kind == kKindRoad) {
            // Class 0 means the sprite's initial class, which undoes the sea class put on for a
            // sea road.
            if (GmapUnitContainerProc* container = Container()) MapUnitC_SetDisplayedClass(container, sprite->index, 0);
            sprite->x = gWMNodeData[prim->toNode].x;
            sprite->y = (s16)(gWMNodeData[prim->toNode].y + kSpriteLower);
        } else {
            sprite->x = prim->endX;
            sprite->y = (s16)(prim->endY + kSpriteLower);
        }
        // A negative end facing leaves the figure standing.
        sprite->animId = (prim->flags & GM_MU_END_FACING) && prim->endFacing >= 0 ? (u8)prim->endFacing
                                                                                  : (u8)kStandingAnim;
        if (prim->flags & GM_MU_CAMERA) CentreCameraOn(sprite);
    }
    // Outside the sprite test, so the unit's node is updated even when its figure is gone.
    // Straight moves do not change the node.
    if (prim->kind == kKindRoad && prim->slot >= 0) gGmData.units[prim->slot].location = prim->toNode;
    prim->flags &= (u8)~GM_MU_MOVING;
}

void GMapMuPrim_Loop(Proc* proc) {
    GMapMuPrimProc* prim = reinterpret_cast<GMapMuPrimProc*>(proc);
    // The pause is tested before the delay, so a paused mover's delay stands still too.
    if (!(prim->flags & GM_MU_MOVING) || (prim->flags & GM_MU_PAUSED)) return;
    if (prim->delay > 0) {
        prim->delay--;
        return;
    }
    GmapUnitProc* sprite = Sprite(prim->sprite);
    if (!sprite) {
        // With no sprite the move is dropped, or GmMu_IsMoving would go on reporting it and
        // anything waiting on it would hang.
        prim->flags &= (u8)~GM_MU_MOVING;
        return;
    }
    prim->frame++;
    // Three frames a tick in all with A held: a move of 60 frames takes 20 ticks. The count can
    // step past the duration, hence the >= test below.
    if ((prim->flags & GM_MU_A_SPEEDS) && (gKeyStatusPtr->heldKeys & A_BUTTON)) prim->frame += 2;
    if (prim->frame >= prim->duration) {
        FinishMove(prim);
        return;
    }
    if (prim->kind == kKindRoad) {
        int slot = prim->slot;
        Spline spline{};
        spline.keyCount = (s16)gGmMuSplines[slot].keyCount;
        spline.channelCount = 2;
        // Each slot owns 16 entries of both tables. The points are x and y in turn, so 16 values
        // hold 8 keys: the two end nodes and up to 6 waypoints.
        spline.keyTimes = &gGmMuSplineKeyTimes[slot * 16];
        spline.values = &gGmMuSplineKeyPoints[slot * 16];
        spline.tcb = nullptr;
        s32 out[2] = {0, 0};
        // Time is passed in 1/4096 of a frame and the points are in 1/16 pixel, so the result is
        // divided by 16: a key at x = 100 is stored as 1600.
        Spline_Eval(&spline, prim->frame * 4096, out);
        sprite->x = (s16)(out[0] / 16);
        sprite->y = (s16)(out[1] / 16 + kSpriteLower);
        if (prim->frame == prim->duration / 2)
            PortLog("[worldmap] slot %d half-way along its road: (%d, %d) after %d of %d frames\n", slot, sprite->x,
                    sprite->y, prim->frame, prim->duration);
    } else {
        // t is the eased share of the way, with 4096 as the whole. From x = 40 to 120, t = 2048
        // gives 40 + 80 * 2048 / 4096 = 80.
        s32 t = _DivArm2(prim->frame, prim->duration, prim->easing);
        sprite->x = (s16)(prim->startX + (prim->endX - prim->startX) * t / 4096);
        sprite->y = (s16)(prim->startY + (prim->endY - prim->startY) * t / 4096 + kSpriteLower);
    }
    PostMoveUpdate(prim, sprite);
}

// Takes a null sprite or a node outside the table, such as 255, and then leaves the position as it
// was.
void PlaceOnNode(GmapUnitProc* sprite, int node) {
    if (!sprite || node < 0 || node >= kWmNodeRows) return;
    sprite->x = gWMNodeData[node].x;
    sprite->y = (s16)(gWMNodeData[node].y + kSpriteLower);
}

void GMapMu_Init(Proc* proc) {
    GMapMuProc* manager = reinterpret_cast<GMapMuProc*>(proc);
    for (int slot = 0; slot < kGmUnitCount; slot++) {
        GMapMuPrimProc* prim = reinterpret_cast<GMapMuPrimProc*>(Proc_Start(ProcScr_GMapMuPrim, proc));
        prim->flags = 0;
        // -1 marks a free mover. The movers are started once and reused; setting and removing
        // units only fills and empties them.
        prim->slot = -1;
        prim->sprite = -1;
        manager->prims[slot] = prim;
    }
}

// ---- Fades ----

struct GmapUnitFadeProc {
    u8 header[41];
    s8 from;            // 0x29: palette, -1 black
    s8 to;              // 0x2A
    u8 count;           // 0x2B
    u16 duration;       // 0x2C
    u16 frame;          // 0x2E
    s8 sprites[kGmSpriteMax];  // 0x30
};
static_assert(sizeof(GmapUnitFadeProc) <= 108);

GmapUnitFadeProc* Fade() { return reinterpret_cast<GmapUnitFadeProc*>(Proc_Find(ProcScr_GmapUnitFade)); }

u16 FadeColour(int palette, int i) {
    // Object palettes start at entry 0x100 of the buffer, 16 colours each: palette 12, colour 3 is
    // entry 0x1C3. A negative palette reads as black.
    return palette < 0 ? 0 : gPaletteBuffer[0x100 + palette * 16 + i];
}

void GmapUnitFade_Loop(Proc* proc) {
    GmapUnitFadeProc* fade = reinterpret_cast<GmapUnitFadeProc*>(proc);
    fade->frame++;
    u16* target = &gPaletteBuffer[0x100 + kFadePalette * 16];
    if (fade->frame < fade->duration) {
        s32 t = _DivArm1(fade->frame, fade->duration, 0);
        for (int i = 0; i < 16; i++) {
            u16 a = FadeColour(fade->from, i), b = FadeColour(fade->to, i), out = 0;
            // Blends the three 5-bit channels apart, so that none carries into its neighbour. A
            // channel going from 0 to 31 with t = 1024 becomes 31 * 1024 / 4096 = 7.
            for (int shift = 0; shift < 15; shift += 5) {
                int ca = (a >> shift) & 31, cb = (b >> shift) & 31;
                out = (u16)(out | ((ca + (cb - ca) * t / 4096) & 31) << shift);
            }
            target[i] = out;
        }
    } else {
        // The last frame copies the target unblended, so no rounding is left, and leaving the
        // repeat then lets the proc end.
        for (int i = 0; i < 16; i++) target[i] = FadeColour(fade->to, i);
        Proc_Break(proc);
    }
    EnablePaletteSync();
}

// Gives the figures back their own palettes. It also runs when GmMu_EndFades cuts a fade short, so
// they jump straight to the final look.
void GmapUnitFade_OnEnd(Proc* proc) {
    GmapUnitFadeProc* fade = reinterpret_cast<GmapUnitFadeProc*>(proc);
    for (int i = 0; i < fade->count && i < kGmSpriteMax; i++) {
        GmapUnitProc* sprite = Sprite(fade->sprites[i]);
        // A figure may have been removed during the fade.
        if (!sprite) continue;
        // After a fade to black the figure must be hidden, or its own palette would bring it back
        // in full colour.
        if (fade->to < 0) sprite->displayFlags &= (u16)~kShown;
        sprite->palette = (u8)GetPaletteIdForAllegience(sprite->faction);
    }
}

void StartUnitFade(int slot, int duration, bool in) {
    GmapUnitProc* sprite = SlotSprite(slot);
    if (!sprite) return;
    if (in) gGmData.units[slot].state |= kGmUnitShown;
    GmapUnitFadeProc* fade = Fade();
    // The first figure sets the direction, colours and length. Figures added while the fade runs
    // join it at its current frame, and their own duration is not used.
    if (!fade) {
        fade = reinterpret_cast<GmapUnitFadeProc*>(Proc_Start(ProcScr_GmapUnitFade, PROC_TREE(3)));
        int own = GetPaletteIdForAllegience(sprite->faction);
        fade->from = (s8)(in ? -1 : own);
        fade->to = (s8)(in ? own : -1);
        fade->duration = (u16)(duration > 0 ? duration : 1);
        fade->frame = 0;
        fade->count = 0;
    }
    if (fade->count < kGmSpriteMax) fade->sprites[fade->count++] = (s8)sprite->index;
    sprite->palette = kFadePalette;
    // Needed for a fade in: GmapUnit_Loop draws nothing for a figure without this bit.
    sprite->displayFlags |= kShown;
}

}  // namespace

const ProcCmd ProcScr_GmapUnit[] = {
    PROC_MARK(kMark),
    PROC_ONEND(GmapUnit_OnEnd),
    PROC_REPEAT(GmapUnit_Loop),
    PROC_END,
};

// Does no work of its own. It blocks so that it stays alive and Container() can find it.
const ProcCmd ProcScr_GmapUnitContainer[] = {
    PROC_MARK(kMark),
    PROC_ONEND(GmapUnitContainer_OnEnd),
    PROC_BLOCK,
    PROC_END,
};

const ProcCmd ProcScr_GMapMuPrim[] = {
    PROC_MARK(kMark),
    PROC_REPEAT(GMapMuPrim_Loop),
    PROC_END,
};

// Starts the movers once, then blocks to stay findable as their parent.
const ProcCmd ProcScr_GMapMu[] = {
    PROC_MARK(kMark),
    PROC_CALL(GMapMu_Init),
    PROC_BLOCK,
    PROC_END,
};

const ProcCmd ProcScr_GmapUnitFade[] = {
    PROC_MARK(kMark),
    PROC_ONEND(GmapUnitFade_OnEnd),
    PROC_REPEAT(GmapUnitFade_Loop),
    PROC_END,
};

Proc* NewGmapUnitContainer(Proc* parent, int tileBase, int) {
    Proc* proc = Proc_Start(ProcScr_GmapUnitContainer, parent);
    GmapUnitContainerProc* container = reinterpret_cast<GmapUnitContainerProc*>(proc);
    container->tileBase = (u16)tileBase;
    container->screen = nullptr;
    // A null entry is how NewMapUnit recognises a free place, so the array must be cleared before
    // first use.
    for (GmapUnitProc*& sprite : container->sprites) sprite = nullptr;
    return proc;
}

bool GmapUnit_IsOnScreen(int screenX, int screenY) {
    // Adding the margin and casting to u16 tests both ends at once, since a negative sum wraps to
    // a large number. It accepts y from -32 to 191 and x from -16 to 255; y = -33 becomes 65535
    // and fails.
    return (u16)(screenY + 32) < 224 && (u16)(screenX + 16) < 272;
}

int GetPaletteIdForAllegience(int faction) { return faction == 1 ? 13 : faction == 2 ? 14 : 12; }

// Returns the sprite's index, or -1 when every entry is taken, -2 when the proc could not start
// and -3 when no animation handle could be had. The new figure is hidden and at (0, 0) until the
// caller places and shows it.
int NewMapUnit(GmapUnitContainerProc* container, int classId, int faction) {
    int index = 0;
    while (index < kGmSpriteMax && container->sprites[index]) index++;
    if (index == kGmSpriteMax) return -1;
    Proc* proc = Proc_Start(ProcScr_GmapUnit, reinterpret_cast<Proc*>(container));
    if (!proc) return -2;
    GmapUnitProc* sprite = reinterpret_cast<GmapUnitProc*>(proc);
    sprite->displayFlags = 0;
    sprite->layer = 8;
    // Puts 2 into bits 10 and 11 of object attribute 2, the priority against the backgrounds.
    sprite->attr2Base = 2048;
    sprite->tileBase = container->tileBase;
    sprite->index = (u8)index;
    sprite->faction = (u8)faction;
    sprite->palette = (u8)GetPaletteIdForAllegience(faction);
    sprite->animId = kStandingAnim;
    sprite->initialClass = sprite->displayedClass = (u16)classId;
    sprite->x = sprite->y = 0;
    sprite->displayFlags |= kReload;   // its standing figure is copied on its first frame
    // Must be cleared before LoadMovingLook, which reuses any handle it finds here.
    sprite->animHandle = nullptr;
    sprite->animShown = kAnimNone;
    if (!LoadMovingLook(sprite, classId)) {
        Proc_End(proc);
        return -3;
    }
    // Entered only once everything has succeeded, so a failure leaves the place free.
    container->sprites[index] = sprite;
    return index;
}

u8* GetGmMuSheetBuffer(int index) {
    return index >= 0 && index < kGmSpriteMax ? gGmMuSheets + index * kGmMuSheetBytes : nullptr;
}

// Class 0 restores the initial class. Returns 1 when the figure has the wanted class, without
// unpacking the sheet again if it already did, and 0 for a missing figure or a failed load, where
// the displayed class is kept.
int MapUnitC_SetDisplayedClass(GmapUnitContainerProc* container, int index, int classId) {
    if (index < 0 || index >= kGmSpriteMax || !container->sprites[index]) return 0;
    GmapUnitProc* sprite = container->sprites[index];
    if (classId == 0) classId = sprite->initialClass;
    if (classId == sprite->displayedClass) return 1;
    if (!LoadMovingLook(sprite, classId)) return 0;
    sprite->displayedClass = (u16)classId;
    sprite->displayFlags |= kReload;
    return 1;
}

int MapUnitC_GetDisplayedClass(GmapUnitContainerProc* container, int index) {
    if (index < 0 || index >= kGmSpriteMax || !container->sprites[index]) return 0;
    return container->sprites[index]->displayedClass;
}

void MapUnitC_DeleteGmapUnit(GmapUnitContainerProc* container, int index) {
    if (index < 0 || index >= kGmSpriteMax || !container->sprites[index]) return;
    Proc_End(reinterpret_cast<Proc*>(container->sprites[index]));
    // Frees the entry for the next NewMapUnit and stops Sprite() from returning an ended proc.
    container->sprites[index] = nullptr;
}

Proc* StartGmMu(Proc* parent) { return Proc_Start(ProcScr_GMapMu, parent); }

// Fills a slot, removing any figure already there. id is a class number when byClass is set and a
// character number otherwise. The shown bit is not set here, so showing the figure is a separate
// call.
void GmMu_SetUnit(int slot, int byClass, int id, int faction, int node) {
    GMapMuPrimProc* prim = Prim(slot);
    GmapUnitContainerProc* container = Container();
    if (!prim || !container) return;
    if (prim->slot >= 0) GmMu_RemoveUnit(slot);
    int classId = id;
    if (!byClass) {
        classId = 0;
        // A character's figure takes the current class of its unit if one of units 1 to 191 has
        // that number, and otherwise the default class from the character data.
        for (int i = 1; i < 192 && !classId; i++) {
            Unit* unit = GetUnit(i);
            if (UNIT_IS_VALID(unit) && unit->pCharacterData->number == id) classId = UNIT_CLASS_ID(unit);
        }
        if (!classId)
            if (const CharacterData* data = GetCharacterData(id)) classId = data->defaultClass;
    }
    if (faction < 0) faction = GetGmUnitDefaultFaction(slot);
    int index = NewMapUnit(container, classId, faction);
    if (index < 0) {
        PORT_LOG_LIMITED(4, "[worldmap] no figure for slot %d (%d): not shown\n", slot, index);
        // The mover is still marked free here, so later calls on this slot find no sprite and do
        // nothing to a figure.
        return;
    }
    prim->slot = (s8)slot;
    prim->sprite = (s8)index;
    prim->flags = 0;
    GmapUnitProc* sprite = Sprite(index);
    sprite->layer = slot == 0 ? 8 : 9;
    PlaceOnNode(sprite, node);
    // Starts the movement history from the node, so the placing itself does not count as a step.
    prim->lastX = sprite->x;
    prim->lastY = sprite->y;
    GmUnit& unit = gGmData.units[slot];
    unit.id = (u16)id;
    // Records which kind of number id is, leaving the other state bits alone.
    unit.state = (u8)(byClass ? unit.state | kGmUnitIsClass : unit.state & ~kGmUnitIsClass);
    unit.location = (u8)node;
}

void GmMu_RemoveUnit(int slot) {
    GMapMuPrimProc* prim = Prim(slot);
    if (prim && prim->slot >= 0) {
        if (GmapUnitContainerProc* container = Container()) MapUnitC_DeleteGmapUnit(container, prim->sprite);
        prim->slot = -1;
        prim->sprite = -1;
        prim->flags = 0;
    }
    // The record is cleared even when the mover is absent or empty; its location is left as it
    // was.
    if (slot >= 0 && slot < kGmUnitCount) {
        gGmData.units[slot].id = 0;
        gGmData.units[slot].state &= (u8)~kGmUnitShown;
    }
}

static void ShowOne(int slot, bool shown) {
    if (slot < 0 || slot >= kGmUnitCount) return;
    if (GmapUnitProc* sprite = SlotSprite(slot))
        sprite->displayFlags = (u16)(shown ? sprite->displayFlags | kShown : sprite->displayFlags & ~kShown);
    // The record follows the request even without a figure.
    gGmData.units[slot].state =
        (u8)(shown ? gGmData.units[slot].state | kGmUnitShown : gGmData.units[slot].state & ~kGmUnitShown);
}

void GmShowMuUnit(int slot) {
    // A negative slot means every slot.
    if (slot < 0)
        for (int s = 0; s < kGmUnitCount; s++) ShowOne(s, true);
    else
        ShowOne(slot, true);
}

void GmHideMuUnit(int slot) {
    if (slot < 0)
        for (int s = 0; s < kGmUnitCount; s++) ShowOne(s, false);
    else
        ShowOne(slot, false);
}

// Gives the sprite's own position, lowered by 6. Without a figure it falls back on the node in the
// slot's record, or node 0 for a slot out of range; a location outside the node table gives (0,
// 6).
void GmMu_GetRawPosition(int slot, s16* x, s16* y) {
    GmapUnitProc* sprite = SlotSprite(slot);
    if (sprite) {
        *x = sprite->x;
        *y = sprite->y;
        return;
    }
    int node = slot >= 0 && slot < kGmUnitCount ? gGmData.units[slot].location : 0;
    *x = node < kWmNodeRows ? gWMNodeData[node].x : 0;
    *y = (s16)(node < kWmNodeRows ? gWMNodeData[node].y + kSpriteLower : kSpriteLower);
}

// Takes the lowering off again: a figure on a node at y = 100 has raw y 106 and gives 100 here,
// the form GmMu_SetPosition accepts.
void GmMu_GetPosition(int slot, s16* x, s16* y) {
    GmMu_GetRawPosition(slot, x, y);
    *y = (s16)(*y - kSpriteLower);
}

void GmMu_SetPosition(int slot, int x, int y) {
    if (GmapUnitProc* sprite = SlotSprite(slot)) {
        sprite->x = (s16)x;
        sprite->y = (s16)(y + kSpriteLower);
    }
}

void GmMu_SetNode(int slot, int node) {
    if (node < 0 || node >= kWmNodeRows) return;
    PlaceOnNode(SlotSprite(slot), node);
    // The node is recorded even when the slot has no figure to place.
    if (slot >= 0 && slot < kGmUnitCount) gGmData.units[slot].location = (u8)node;
}

void GmMu_SetCameraFollow(int slot, int on) {
    // Both kinds of move keep this flag when they start, so it can be set before the move.
    if (GMapMuPrimProc* prim = Prim(slot)) prim->flags = (u8)(on ? prim->flags | GM_MU_CAMERA : prim->flags & ~GM_MU_CAMERA);
}

int GmMu_IsMoving(int slot) {
    if (slot < 0) {
        for (int s = 0; s < kGmUnitCount; s++)
            if (GmMu_IsMoving(s)) return 1;
        return 0;
    }
    GMapMuPrimProc* prim = Prim(slot);
    // Paused moves and moves still in their delay count as moving.
    return prim && prim->slot >= 0 && (prim->flags & GM_MU_MOVING);
}

void GmMu_FinishMovement(int slot) {
    if (slot < 0) {
        for (int s = 0; s < kGmUnitCount; s++) GmMu_FinishMovement(s);
        return;
    }
    if (GMapMuPrimProc* prim = Prim(slot)) FinishMove(prim);
}

void GmMu_PauseMovement(int slot) {
    // Starting a new move rebuilds the flags without this one, so a pause does not carry over.
    if (GMapMuPrimProc* prim = Prim(slot)) prim->flags |= GM_MU_PAUSED;
}
void GmMu_ResumeMovement(int slot) {
    if (GMapMuPrimProc* prim = Prim(slot)) prim->flags &= (u8)~GM_MU_PAUSED;
}

// For use after the object tiles were overwritten. Hidden figures are marked too and reload when
// next drawn.
void GmMu_ReloadAllGraphics() {
    for (int i = 0; i < kGmSpriteMax; i++)
        if (GmapUnitProc* sprite = Sprite(i)) sprite->displayFlags |= kReload;
}

int GmMu_GetFacing(int slot) {
    GmapUnitProc* sprite = SlotSprite(slot);
    return sprite ? sprite->animId : kStandingAnim;
}

int GetGmMuMoveDuration(int dx, int dy) { return GetWMScaledDistance(0, 0, dx * 4, dy * 4, 0) / 5; }

int GetGmMuFacingForDelta(int dx, int dy) {
    // The angle is a full turn in 65536 steps, 0 to the right and 0x4000 down the screen. 0xB300
    // to 0xCCFF gives 3 (up), 0x3300 to 0x4CFF gives 2 (down), and the rest splits into 0 (left)
    // and 1 (right). For (10, 0) the angle is 0, and 0xC000 >> 15 is 1.
    u16 a = ArcTan2((s16)dx, (s16)dy);
    if ((u16)(a + 0x4D00) <= 0x19FF) return 3;
    if ((u16)(a - 0x3300) <= 0x19FF) return 2;
    return ((u16)(a - 0x4000) >> 15) & 1;
}

// Writes the start node, the road's waypoints and the end node as timed keys and returns their
// number. Both nodes must be valid table rows. A road without waypoints, or no road at all, gives
// two keys and so a straight walk.
int BuildGmPathSplineKeys(int fromNode, int toNode, int duration, s16* times, s32* points) {
    int count = 0;
    times[count] = 0;
    points[0] = gWMNodeData[fromNode].x * 16;
    points[1] = gWMNodeData[fromNode].y * 16;
    count++;
    int reversed = 0;
    int path = GetGmPathBetweenNodes(fromNode, toNode, &reversed);
    if (path >= 0 && gWMPathData[path].waypoints) {
        const WMPathWaypoint* list = gWMPathData[path].waypoints;
        int n = GetGmPathWaypointCount(path);
        if (n > kWmWaypointMax) n = kWmWaypointMax;
        // Stops one short of the limit so that the end node has a place.
        for (int i = 0; i < n && count < kGmSplineKeyMax - 1; i++) {
            const WMPathWaypoint& point = list[reversed ? n - 1 - i : i];
            // Walking from B to A reads the list backwards and mirrors the shares, which keeps the
            // times rising. With a duration of 80, a share of 1024 is reached at frame 20 from A,
            // and at 3072 * 80 / 4096 = 60 from B.
            int share = reversed ? 4096 - point.timeShare : point.timeShare;
            times[count] = (s16)(share * duration / 4096);
            points[count * 2] = point.x * 16;
            points[count * 2 + 1] = point.y * 16;
            count++;
        }
    }
    times[count] = (s16)duration;
    points[count * 2] = gWMNodeData[toNode].x * 16;
    points[count * 2 + 1] = gWMNodeData[toNode].y * 16;
    // The end key was written without raising count, hence the extra one.
    return count + 1;
}

void GmMu_StartMoveBetweenNodes(const GmMuMoveRequest* request) {
    int slot = request->slot;
    GMapMuPrimProc* prim = Prim(slot);
    GmapUnitProc* sprite = SlotSprite(slot);
    if (!prim || !sprite || request->fromNode >= kWmNodeRows || request->toNode >= kWmNodeRows) return;
    const WMNodeEntry& from = gWMNodeData[request->fromNode];
    const WMNodeEntry& to = gWMNodeData[request->toNode];
    int duration = request->duration;
    // A negative duration is a multiple of the time for the distance between the nodes: if that is
    // 30 frames, -2 gives 60.
    if (duration < 0) {
        int dx = to.x - from.x, dy = to.y - from.y;
        duration = GetGmMuMoveDuration(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy) * -duration;
    }
    // Two nodes close together can come out at 0 frames, and the duration is later a divisor of
    // the key times' span.
    if (duration < 1) duration = 1;
    // Only when both ends are sea nodes. The figure keeps the sea class, and with it the boat's
    // step sounds, until FinishMove restores its own.
    if ((from.seaFlag & 1) && (to.seaFlag & 1))
        if (GmapUnitContainerProc* container = Container()) MapUnitC_SetDisplayedClass(container, sprite->index, kSeaClass);
    GmMuSplineRecord& record = gGmMuSplines[slot];
    record.kind = 2;
    record.keyTimes = &gGmMuSplineKeyTimes[slot * 16];
    record.keyPoints = &gGmMuSplineKeyPoints[slot * 16];
    // GMapMuPrim_Loop builds its spline from this count and this slot's tables, so they must be
    // filled before the move runs.
    record.keyCount = (u16)BuildGmPathSplineKeys(request->fromNode, request->toNode, duration,
                                                           &gGmMuSplineKeyTimes[slot * 16],
                                                           &gGmMuSplineKeyPoints[slot * 16]);
    PlaceOnNode(sprite, request->fromNode);
    if (request->startFacing >= 0) sprite->animId = (u8)request->startFacing;
    prim->kind = kKindRoad;
    prim->fromNode = request->fromNode;
    prim->toNode = request->toNode;
    prim->startFacing = request->startFacing;
    prim->endFacing = request->endFacing;
    prim->delay = request->delay;
    prim->duration = duration;
    prim->frame = 0;
    prim->deltaCount = 0;
    prim->stepCounter = 0;
    prim->lastX = sprite->x;
    prim->lastY = sprite->y;
    // Of the old flags only the camera following survives.
    prim->flags = (u8)((prim->flags & GM_MU_CAMERA) | GM_MU_MOVING | GM_MU_END_FACING |
                       (request->aSpeeds ? GM_MU_A_SPEEDS : 0) | (request->stepSounds ? GM_MU_STEP_SOUNDS : 0));
}

void GmMu_StartStraightMove(const GmMuStraightRequest* request) {
    GMapMuPrimProc* prim = Prim(request->slot);
    GmapUnitProc* sprite = SlotSprite(request->slot);
    if (!prim || !sprite) return;
    sprite->x = request->startX;
    // The request's coordinates are map positions without the lowering. The mover keeps them that
    // way, and the loop and FinishMove add it each time.
    sprite->y = (s16)(request->startY + kSpriteLower);
    if (request->startFacing >= 0) sprite->animId = (u8)request->startFacing;
    prim->kind = kKindStraight;
    prim->easing = request->easing;
    prim->startX = request->startX;
    prim->startY = request->startY;
    prim->endX = request->endX;
    prim->endY = request->endY;
    prim->startFacing = request->startFacing;
    prim->endFacing = request->endFacing;
    prim->delay = request->delay;
    // At least 1, since the loop divides by the duration.
    prim->duration = request->duration < 1 ? 1 : request->duration;
    prim->frame = 0;
    prim->deltaCount = 0;
    prim->lastX = sprite->x;
    prim->lastY = sprite->y;
    prim->flags = (u8)((prim->flags & GM_MU_CAMERA) | GM_MU_MOVING | GM_MU_END_FACING |
                       (request->aSpeeds ? GM_MU_A_SPEEDS : 0) | (request->stepSounds ? GM_MU_STEP_SOUNDS : 0));
}

void GmMu_StartFadeIn(int slot, int duration) { StartUnitFade(slot, duration, true); }
void GmMu_StartFadeOut(int slot, int duration) { StartUnitFade(slot, duration, false); }
// There is one fade for all slots, so this tells whether any figure is fading, not which one.
int GmMu_FadeExists() { return Fade() != nullptr; }
void GmMu_EndFades() { Proc_EndEach(ProcScr_GmapUnitFade); }

void SetGmClassUnit(int slot, int classId, int faction, int node) { GmMu_SetUnit(slot, 1, classId, faction, node); }
void SetGmCharUnit(int slot, int charId, int faction, int node) { GmMu_SetUnit(slot, 0, charId, faction, node); }
void RemoveGmUnit(int slot) { GmMu_RemoveUnit(slot); }
void ShowGmUnit(int slot) { GmShowMuUnit(slot); }
void HideGmUnit(int slot) { GmHideMuUnit(slot); }
