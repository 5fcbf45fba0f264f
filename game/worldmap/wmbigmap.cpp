// The large map and the place markers of the world-map events.
#include "game/worldmap/wmbigmap.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/spline.h"
#include "game/engine/util.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmnodeicon.h"
#include "game/worldmap/gmunit.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

constexpr int kMark = 8;
constexpr u8 kUnitShown = 0x01;
constexpr int kLordSlot = 0;

// Chosen places: the picture's tiles from BG tile 0x200 (16 KiB at most), its colours in BG
// palette bank 1; the marker's tiles at the last sprite tiles, its colours in sprite palette 11.
constexpr u32 kBigMapTileVram = 0x06004000;
// Tile 0x200 at 32 bytes a tile lies 0x4000 past 0x06000000, which is kBigMapTileVram. The 0x4000
// bytes hold 512 tiles, up to number 0x3FF, the last that a map entry can name.
constexpr u32 kBigMapTileBytes = 0x4000;
constexpr int kBigMapTile = 0x200;
constexpr int kBigMapPalette = 1;
constexpr u32 kPlaceDotTileVram = 0x06017E00;
// Has to agree with kPlaceDotTileVram: 0x3F0 * 32 = 0x7E00 past 0x06010000. The 16 tiles left
// there are the 0x200 bytes StartWmPlaceDot allows for the image.
constexpr int kPlaceDotTile = 0x3F0;
constexpr int kPlaceDotPalette = 11;
constexpr int kPlaceDotLayer = 11;
constexpr u16 kPlaceDotObject[4] = {1, 0x0000, 0x0000, 0x0000};   // one 8 x 8 sprite

GmapRmProc* Rm(Proc* proc) { return reinterpret_cast<GmapRmProc*>(proc); }
WmPlaceDotProc* Dot(Proc* proc) { return reinterpret_cast<WmPlaceDotProc*>(proc); }

// The picture blended over the map at level 0-16.
void SetBigMapBlend(int level) {
    // The two weights add up to 16, so level 0 shows only the map below and level 16 only the
    // picture on BG1.
    SetBlendConfig(BLEND_ALPHA, level, 16 - level, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 1, 1);
}

void GmapRm_Init(Proc* proc) {
    GmapRmProc* p = Rm(proc);
    const void* image = FindContentAsset("Img_EventGmap");
    const void* palette = FindContentAsset("Pal_EventGmap");
    const void* layout = FindContentAsset("Tsa_EventGmap");
    if (image) DecompressBounded(image, HlvPtr<void>(kBigMapTileVram), kBigMapTileBytes);
    if (palette) CopyToPaletteBuffer(palette, kBigMapPalette * 32, 32);
    u16* map = BG_GetMapBuffer(1);
    BG_Fill(map, 0);
    if (layout && DecompressBounded(layout, gEkrTsaBuffer, sizeof(gEkrTsaBuffer))) {
        // Adding rebases the tile number and palette together: entry 0x0005 becomes 0x1205. Flip
        // bits in the layout survive as long as its tile numbers stay within the 512 loaded tiles.
        for (int i = 0; i < 32 * 32; i++) map[i] = (u16)(gEkrTsaBuffer[i] + kBigMapTile + (kBigMapPalette << 12));
    }
    if (!image || !layout) PORT_LOG_LIMITED(2, "[wm] the large map's picture is not in the content set: BG1 left empty\n");
    BG_EnableSyncByMask(2);
    BG_SetPosition(1, p->x, p->y);
    gGmData.state |= kGmStateBigMap;
    GmNodeIconDisplay_SetSkip(1);
    // The lord stands alone on the large map: the others on his node go.
    const GmUnit& lord = gGmData.units[kLordSlot];
    if (lord.state & kUnitShown) p->flags |= GM_RM_LORD_SHOWN;
    // Starts at 1 because slot 0 is the lord himself. Empty slots (id 0) and units not shown are
    // passed over.
    for (int slot = 1; slot < kGmUnitCount; slot++) {
        const GmUnit& unit = gGmData.units[slot];
        if (unit.id != 0 && (unit.state & kUnitShown) && unit.location == lord.location) RemoveGmUnit(slot);
    }
    p->frame = 0;
    // Without the blend-in flag the picture stands at full strength from the start, and
    // GmapRm_BlendIn passes on its first call.
    SetBigMapBlend((p->flags & GM_RM_BLEND_IN) ? 0 : 16);
}

void GmapRm_BlendIn(Proc* proc) {
    GmapRmProc* p = Rm(proc);
    if (!(p->flags & GM_RM_BLEND_IN) || p->frame >= kGmRmBlendFrames) {
        SetBigMapBlend(16);
        // GmapRm_BlendOut counts with the same field, so it must start again from 0.
        p->frame = 0;
        Proc_Break(proc);
        return;
    }
    p->frame++;
    SetBigMapBlend(p->frame * 16 / kGmRmBlendFrames);
}

// Holds the picture until GmapRm_SetUnblocked sets the flag. The flag stays set, so a release
// given during the blend-in is not lost and this step then passes at once.
void GmapRm_WaitAllowed(Proc* proc) {
    if (Rm(proc)->flags & GM_RM_MAY_END) Proc_Break(proc);
}

void GmapRm_BlendOut(Proc* proc) {
    GmapRmProc* p = Rm(proc);
    // Without the blend-out flag the task goes straight to its end, and GmapRm_OnEnd clears the
    // picture in one go.
    if (!(p->flags & GM_RM_BLEND_OUT) || p->frame >= kGmRmBlendFrames) {
        Proc_Break(proc);
        return;
    }
    p->frame++;
    SetBigMapBlend(16 - p->frame * 16 / kGmRmBlendFrames);
}

// Undoes what GmapRm_Init changed on screen: the BG1 map, the blending, the state bit and the
// skipped node icons. Units removed from the lord's node are not put back here.
void GmapRm_OnEnd(Proc*) {
    BG_Fill(BG_GetMapBuffer(1), 0);
    BG_EnableSyncByMask(2);
    SetDefaultColorEffects();
    gGmData.state &= (u8)~kGmStateBigMap;
    GmNodeIconDisplay_SetSkip(0);
}

void GmapRmUpdate_Loop(Proc* proc) {
    GmapRmUpdateProc* p = reinterpret_cast<GmapRmUpdateProc*>(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    p->frame++;
    int progress = GetEaseInOutProgress(p->frame, p->duration);
    // Progress runs to 4096 for the whole way: from 0 to 80 at progress 2048 gives 40. Multiplying
    // before dividing keeps the fraction.
    int x = p->x0 + (p->x1 - p->x0) * progress / 4096;
    int y = p->y0 + (p->y1 - p->y0) * progress / 4096;
    // Storing the position in the picture's task keeps GetGmapRmPosition in step with the scrolled
    // layer.
    if (Proc* rm = Proc_Find(ProcScr_GmapRM)) {
        Rm(rm)->x = (s16)x;
        Rm(rm)->y = (s16)y;
    }
    BG_SetPosition(1, x, y);
    if (p->frame >= p->duration) Proc_Break(proc);
}

// ---- Place markers ----

void WmPlaceDot_Loop(Proc* proc) {
    WmPlaceDotProc* d = Dot(proc);
    if (d->ending) {
        Proc_Break(proc);
        return;
    }
    // Taking 4 off both coordinates centres the 8 x 8 sprite on the marker's point.
    PutSprite(kPlaceDotLayer, d->x - 4, d->y - 4, kPlaceDotObject, kPlaceDotTile | kPlaceDotPalette << 12);
}

// The markers' colours swing between the standard and the highlighted ones, 30 frames each way.
struct WmPlaceDotPalProc {
    u8 header[41];
    u8 pad29;
    s16 frame;   // 0x2A
};

void WmPlaceDotPal_Loop(Proc* proc) {
    auto* p = reinterpret_cast<WmPlaceDotPalProc*>(proc);
    // The pulse ends itself once no marker is left; StartWmPlaceDot starts it again with the next
    // first marker.
    if (!Proc_Find(ProcScr_WmPlaceDot)) {
        Proc_Break(proc);
        return;
    }
    const u16* standard = static_cast<const u16*>(FindContentAsset("Pal_WmPlaceDot_Standard"));
    const u16* highlight = static_cast<const u16*>(FindContentAsset("Pal_WmPlaceDot_Highlight"));
    p->frame = (s16)((p->frame + 1) % (2 * kWmPlaceDotPulseHalf));
    if (!standard || !highlight) return;
    // A triangle wave: with a half of 30, frame 15 gives 15, frame 30 the full highlight and frame
    // 45 gives 15 again.
    int t = p->frame < kWmPlaceDotPulseHalf ? p->frame : 2 * kWmPlaceDotPulseHalf - p->frame;
    // Sprite palettes follow the 256 background colours, so bank 11 begins at entry 0x1B0.
    u16* out = &gPaletteBuffer[0x100 + kPlaceDotPalette * 16];
    for (int i = 0; i < 16; i++) {
        u16 colour = 0;
        // Red, green and blue are mixed separately, 5 bits each, so no channel carries into its
        // neighbour. For example 10 towards 20 at t 15 of 30 gives 15.
        for (int shift = 0; shift < 15; shift += 5) {
            int a = (standard[i] >> shift) & 31, b = (highlight[i] >> shift) & 31;
            colour = (u16)(colour | ((a + (b - a) * t / kWmPlaceDotPulseHalf) & 31) << shift);
        }
        out[i] = colour;
    }
    EnablePaletteSync();
}

// A negative index matches every marker, so the functions below can act on all of them at once.
bool Matches(Proc* proc, int index) { return index < 0 || Dot(proc)->index == index; }

}  // namespace

// clang-format off
const ProcCmd ProcScr_GmapRM[] = {
    PROC_NAME("GmapRM"),
    PROC_MARK(kMark),
    PROC_ONEND(GmapRm_OnEnd),
    PROC_YIELD,
    PROC_CALL(GmapRm_Init),
    PROC_REPEAT(GmapRm_BlendIn),
    PROC_REPEAT(GmapRm_WaitAllowed),
    PROC_REPEAT(GmapRm_BlendOut),
    PROC_END,
};

const ProcCmd ProcScr_GmapRmUpdate[] = {
    PROC_MARK(kMark),
    PROC_REPEAT(GmapRmUpdate_Loop),
    PROC_END,
};

const ProcCmd ProcScr_WmPlaceDot[] = {
    PROC_MARK(kMark),
    PROC_REPEAT(WmPlaceDot_Loop),
    PROC_END,
};

const ProcCmd ProcScr_WmPlaceDotPal[] = {
    PROC_MARK(kMark),
    PROC_REPEAT(WmPlaceDotPal_Loop),
    PROC_END,
};
// clang-format on

static Proc* StartTask(const ProcCmd* script, Proc* parent) {
    // With a parent the task blocks it until the task ends; without one it runs on its own in tree
    // 3.
    return parent ? Proc_StartBlocking(script, parent) : Proc_Start(script, PROC_TREE(3));
}

Proc* StartGmapRm(int x, int y, int flags, Proc* parent) {
    Proc* proc = StartTask(ProcScr_GmapRM, parent);
    if (!proc) return nullptr;
    GmapRmProc* p = Rm(proc);
    // Only the two blend bits are taken from the caller; the release and lord bits start clear.
    // The script yields before GmapRm_Init, which reads the fields filled in here.
    p->flags = (u8)(flags & (GM_RM_BLEND_IN | GM_RM_BLEND_OUT));
    p->x = (s16)x;
    p->y = (s16)y;
    p->frame = 0;
    return proc;
}

// Ends nothing by itself: the task still finishes its blend-in and then runs its blend-out, unlike
// with GmapRm_EndAll.
void GmapRm_SetUnblocked() {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_GmapRM);
    while (Proc* proc = Proc_FindNext(&it)) Rm(proc)->flags |= GM_RM_MAY_END;
}

void GmapRm_EndAll() {
    Proc_EndEach(ProcScr_GmapRmUpdate);
    Proc_EndEach(ProcScr_GmapRM);
}

int GmapRmExists() { return Proc_Find(ProcScr_GmapRM) != nullptr; }

// Leaves both outputs untouched when there is no large map, so the caller should set them
// beforehand.
void GetGmapRmPosition(s16* x, s16* y) {
    if (Proc* proc = Proc_Find(ProcScr_GmapRM)) {
        *x = Rm(proc)->x;
        *y = Rm(proc)->y;
    }
}

Proc* StartGmapRmUpdateExt(int x0, int y0, int x1, int y1, int duration, int delay, Proc* parent) {
    Proc* proc = StartTask(ProcScr_GmapRmUpdate, parent);
    if (!proc) return nullptr;
    GmapRmUpdateProc* p = reinterpret_cast<GmapRmUpdateProc*>(proc);
    p->x0 = (s16)x0;
    p->y0 = (s16)y0;
    p->x1 = (s16)x1;
    p->y1 = (s16)y1;
    // At least 1, so a duration of 0 or less makes the whole move in one step.
    p->duration = (s16)(duration > 0 ? duration : 1);
    p->delay = (s16)delay;
    p->frame = 0;
    return proc;
}

Proc* StartWmPlaceDot(int index, int flags, int x, int y, int kind, Proc* parent) {
    // Must be asked before the new task starts, or it would find the new marker itself and never
    // load the tiles.
    if (!Proc_Find(ProcScr_WmPlaceDot)) {
        // The first marker brings the markers' tiles and their colour pulse.
        if (const void* image = FindContentAsset("Img_WorldMapPlaceDot"))
            DecompressBounded(image, HlvPtr<void>(kPlaceDotTileVram), 0x200);
        else
            PORT_LOG_LIMITED(2, "[wm] the place marker's image is not in the content set\n");
        if (!Proc_Find(ProcScr_WmPlaceDotPal)) Proc_Start(ProcScr_WmPlaceDotPal, PROC_TREE(3));
    }
    Proc* proc = StartTask(ProcScr_WmPlaceDot, parent);
    if (!proc) return nullptr;
    WmPlaceDotProc* d = Dot(proc);
    d->index = (u8)index;
    d->flags = (u8)flags;
    d->ending = 0;
    d->x = (s16)x;
    d->y = (s16)y;
    d->kind = (s16)kind;
    return proc;
}

// The marker ends in its own loop on its next run, and until then IsWmPlaceDotActiveAtIndex still
// reports it. EndWmPlaceDotByIndex ends the task directly.
void SetWmPlaceDotFlagForIndex(int index) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_WmPlaceDot);
    while (Proc* proc = Proc_FindNext(&it))
        if (Matches(proc, index)) Dot(proc)->ending = 1;
}

void EndWmPlaceDotByIndex(int index) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_WmPlaceDot);
    while (Proc* proc = Proc_FindNext(&it))
        if (Matches(proc, index)) Proc_End(proc);
}

int IsWmPlaceDotActiveAtIndex(int index) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_WmPlaceDot);
    while (Proc* proc = Proc_FindNext(&it))
        if (Matches(proc, index)) return 1;
    return 0;
}
