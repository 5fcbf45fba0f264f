// The AP player: handles that step through frame tables at a fixed-point speed and draw
// through the sprite layers, with optional affine frames and per-frame tile uploads.
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Plays sprite animations from packed tables of 16-bit words, using the shared pool sAPArray. A
// handle is in use while its definition pointer is set, so creating, finding, ending and freeing
// all work through that one field. Switching an animation picks its first frame at once; after
// that each update draws the current frame and then advances the timer, which may pick the next.
// Picking a frame marks its tiles for upload, and the next draw does the copy. The proc at the end
// ties a handle to a position and gives the handle back when it ends.
constexpr u32 kObjVramBase = 0x06010000;

// Special entries of an animation: a duration of 0 with these frame numbers.
enum { AP_FRAME_HOLD = 0, AP_FRAME_END = 1, AP_FRAME_LOOP = 0xFFFF };

void AP_ClearAll() {
    for (int i = 0; i < kAPHandleCount; i++) sAPArray[i].pDefinition = nullptr;
}

APHandle* AP_Find(const void* definition) {
    for (int i = 0; i < kAPHandleCount; i++)
        if (sAPArray[i].pDefinition == definition) return &sAPArray[i];
    return nullptr;
}

APHandle* AP_Create(const void* definition, int layer) {
    // A null definition marks a free slot, so searching for null finds the first one.
    APHandle* handle = AP_Find(nullptr);
    if (!handle) return nullptr;
    handle->tileBase = 0;
    handle->pGraphics = nullptr;
    handle->objLayer = (u16)layer;
    // Must be set before AP_SetDefinition, which already runs AP_ExecFrame: with an interval of 0
    // that call returns before any frame is looked up.
    handle->frameInterval = 0x100;
    handle->rotScaleIndex = 0;
    AP_SetDefinition(handle, definition);
    return handle;
}

void AP_Delete(APHandle* handle) {
    if (handle) handle->pDefinition = nullptr;
}

void AP_SetDefinition(APHandle* handle, const void* definition) {
    const u16* def = static_cast<const u16*>(definition);
    handle->pDefinition = def;
    // The definition's first two words are byte offsets from its own start, to the frame table and
    // to the animation table. Offsets inside those tables count from the table, not from the
    // definition.
    handle->pFrameDataArray = reinterpret_cast<const u16*>(reinterpret_cast<const u8*>(def) + def[0]);
    AP_SwitchAnimation(handle, 0);
}

void AP_SwitchAnimation(APHandle* handle, int index) {
    const u16* def = handle->pDefinition;
    const u8* animTable = reinterpret_cast<const u8*>(def) + def[1];
    const u16* start = reinterpret_cast<const u16*>(animTable + reinterpret_cast<const u16*>(animTable)[index]);
    handle->pAnimDataStart = handle->pAnimDataCurrent = start;
    // A timer of 0 makes AP_ExecFrame read the entry at the pointer instead of stepping past it
    // first.
    handle->frameTimer = 0;
    handle->subframeTimer = 0;
    AP_ExecFrame(handle);
}

static void LookUpFrame(APHandle* handle, int frame) {
    const u16* table = handle->pFrameDataArray;
    const u16* data = reinterpret_cast<const u16*>(reinterpret_cast<const u8*>(table) + table[frame]);
    // Bit 15 marks a frame with affine data: the low bits count three-word entries, and the sprite
    // data follows them. 0x8002 puts it at data + 7.
    if (data[0] & 0x8000) {
        handle->pCurrentRotScale = data;
        handle->pCurrentObjData = data + 1 + 3 * (data[0] & 0x7FFF);
    } else {
        handle->pCurrentRotScale = nullptr;
        handle->pCurrentObjData = data;
    }
}

int AP_ExecFrame(APHandle* handle) {
    if (handle->frameInterval == 0) return 1;
    if (handle->frameTimer > 1) {
        handle->frameTimer--;
        return 1;
    }
    // A hold leaves the timer at 0, so the pointer stays on the hold entry and each later call
    // reads it again.
    if (handle->frameTimer != 0) handle->pAnimDataCurrent += 2;
    // An animation whose every entry lasts less than a frame would loop here forever: after
    // two passes through its start without a frame to show, it holds where it is.
    int loops = 0;
    for (;;) {
        const u16* entry = handle->pAnimDataCurrent;
        u16 duration = entry[0], frame = entry[1];
        if (duration == 0) {
            if (frame == AP_FRAME_END) {
                handle->pDefinition = nullptr;
                return 0;
            }
            if (frame == AP_FRAME_LOOP) {
                if (++loops > 2) {
                    PORT_LOG_LIMITED(1, "[ap] animation without a frame to show holds\n");
                    handle->frameTimer = 0;
                    handle->frameInterval = 0;
                    return 1;
                }
                handle->pAnimDataCurrent = handle->pAnimDataStart;
                continue;
            }
            if (frame == AP_FRAME_HOLD) {
                handle->frameTimer = 0;
                return 1;
            }
        }
        // The interval stretches durations, so a larger one plays slower. With interval 0x80 and
        // two entries of duration 3, the first gives 0x180: timer 1, 0x80 left over. The second
        // gives 0x80 + 0x180 = 0x200: timer 2, nothing left over.
        int fraction = handle->subframeTimer + handle->frameInterval * duration;
        // An entry shorter than one whole frame is skipped, but its time carries into the next
        // entry.
        if (fraction < 0x100) {
            handle->subframeTimer = (u16)(fraction < 0 ? 0 : fraction);
            handle->pAnimDataCurrent += 2;
            continue;
        }
        handle->frameTimer = (s16)(fraction >> 8);
        handle->subframeTimer = (u16)(fraction & 0xFF);
        LookUpFrame(handle, frame);
        handle->gfxNeedsUpdate = 1;
        return 1;
    }
}

// Sprite sizes in tiles by shape (attribute 0 bits 14-15) and size (attribute 1 bits 14-15).
static const u8 kObjWidth[3][4] = {{1, 2, 4, 8}, {2, 4, 4, 8}, {1, 1, 2, 4}};
static const u8 kObjHeight[3][4] = {{1, 2, 4, 8}, {1, 1, 2, 4}, {2, 4, 4, 8}};

static void UploadTiles(APHandle* handle, const u16* obj) {
    int count = obj[0];
    const u16* attrs = obj + 1;
    const u16* tiles = obj + 1 + 3 * count;
    bool oneDim = gLCDControlBuffer.dispcnt & 0x40;
    int offset = 0;
    for (int i = 0; i < count; i++) {
        // The remainder keeps shape 3, which has no table row, inside the tables by treating it as
        // square.
        int shape = (attrs[3 * i] >> 14) % 3, size = attrs[3 * i + 1] >> 14;
        int w = kObjWidth[shape][size], h = kObjHeight[shape][size];
        int src = tiles[i] & 0x3FF;
        int dst = (handle->tileBase & 0x3FF) + offset;
        for (int row = 0; row < h; row++) {
            // The sheet is 32 tiles wide at 32 bytes a tile, so the next tile row starts 1024
            // bytes on.
            const u8* from = handle->pGraphics + 32 * (src + 32 * row);
            // For a 4 by 2 sprite at tile 10, the second row goes to tile 14 in one-dimensional
            // mapping and to tile 42 in two-dimensional mapping.
            int to = oneDim ? dst + w * row : dst + 32 * row;
            RegisterDataMove(from, HlvPtr<void>(kObjVramBase + 32u * (to & 0x3FF)), 32 * w);
        }
        offset += oneDim ? w * w : w;
    }
}

void AP_Display(APHandle* handle, int x, int y) {
    if (!handle || !handle->pDefinition) return;
    const u16* obj = handle->pCurrentObjData;
    if (const u16* rs = handle->pCurrentRotScale) {
        int n = rs[0] & 0x7FFF;
        for (int i = 0; i < n; i++) {
            const u16* e = rs + 1 + 3 * i;
            s32 sin = SinLookup(e[0]), cos = CosLookup(e[0]);
            // A scale of 0 would be a division by zero; it is taken as the smallest scale.
            s32 xs = (s16)e[1] ? (s16)e[1] : 1, ys = (s16)e[2] ? (s16)e[2] : 1;
            // The matrix maps screen pixels back to sprite pixels, hence the division by the
            // scale. A cosine of 0x1000 gives 0x100 at scale 0x100 and 0x80 at 0x200, which draws
            // twice as large.
            SetObjAffine(handle->rotScaleIndex + i, (s16)Div(cos * 16, xs), (s16)Div(-sin * 16, ys),
                         (s16)Div(sin * 16, xs), (s16)Div(cos * 16, ys));
        }
        // The affine slot travels in bits 9-13 of x, so x is cut to 9 bits first. With x = -8 and
        // slot 3 the value is 0x1F8 | 0x600 = 0x7F8.
        PutSpriteExt(handle->objLayer, (x & 0x1FF) | (handle->rotScaleIndex & 0x1F) << 9, y & 0xFF, obj,
                     handle->tileBase);
    } else {
        PutSprite(handle->objLayer, x, y, obj, handle->tileBase);
    }
    if (handle->pGraphics && handle->gfxNeedsUpdate) UploadTiles(handle, obj);
    // Cleared even without graphics, so a sheet or tile base set after this draw has no tiles
    // copied until another frame is picked.
    handle->gfxNeedsUpdate = 0;
}

int AP_Update(APHandle* handle, int x, int y) {
    if (!handle || !handle->pDefinition) return 0;
    // Drawing comes first so that a frame with timer 2 is shown by exactly two updates, and the
    // last frame is still drawn in the update that ends the animation.
    AP_Display(handle, x, y);
    return AP_ExecFrame(handle);
}

// ---- The AP proc ----

static void ApProc_Loop(Proc* proc) {
    APProc* p = reinterpret_cast<APProc*>(proc);
    if (!AP_Update(p->handle, p->xPos, p->yPos)) Proc_Break(proc);
}

static void ApProc_End(Proc* proc) {
    APProc* p = reinterpret_cast<APProc*>(proc);
    AP_Delete(p->handle);
    p->handle = nullptr;
}

const ProcCmd ProcScr_ApProc[] = {
    PROC_NAME("AP_Proc"),
    PROC_ONEND(ApProc_End),
    PROC_REPEAT(ApProc_Loop),
    PROC_END,
};

APProc* APProc_Create(const void* definition, int x, int y, int tileBase, int anim, int layer) {
    APHandle* handle = AP_Create(definition, layer);
    if (!handle) {
        PORT_LOG_LIMITED(4, "[ap] no free handle for an animation proc\n");
        return nullptr;
    }
    AP_SwitchAnimation(handle, anim);
    // The tile base is read only when drawing, so setting it after the switch is early enough.
    handle->tileBase = (u16)tileBase;
    APProc* proc = reinterpret_cast<APProc*>(Proc_Start(ProcScr_ApProc, PROC_TREE(3)));
    if (!proc) {
        // Without this the handle would stay taken with no proc to play or free it.
        AP_Delete(handle);
        return nullptr;
    }
    proc->handle = handle;
    proc->xPos = (s16)x;
    proc->yPos = (s16)y;
    return proc;
}

void APProc_SetParameters(APProc* proc, int x, int y, int tileBase) {
    proc->xPos = (s16)x;
    proc->yPos = (s16)y;
    // -1 keeps the current tile base, and the handle is then not touched.
    if (tileBase != -1) proc->handle->tileBase = (u16)tileBase;
}

void APProc_Delete(APProc* proc) { Proc_End(reinterpret_cast<Proc*>(proc)); }

void APProc_DeleteAll() { Proc_EndEach(ProcScr_ApProc); }

int APProc_Exists() { return Proc_Find(ProcScr_ApProc) != nullptr; }
