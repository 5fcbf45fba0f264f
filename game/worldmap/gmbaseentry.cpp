// A place appearing on the world map, and the flash effect over it.
#include "game/worldmap/gmbaseentry.h"
#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/util.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmnodeicon.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/sound_driver.h"

namespace {

// Makes a map node appear by blending its icon in while a short flash plays over it. The entry
// task saves the blend registers, marks the node shown and starts the flash as its child; its loop
// raises the blend level, and its end handler restores the registers and stops the flash. The
// flash only counts frames, turns its palette and draws four sprites. Both tasks read their node
// or position from fields that the start functions write right after creating them.
constexpr int kMark = 8;
constexpr u8 kNodeShown = 0x01, kNodeStory = 0x02;
constexpr int kEffectFrames = 16;   // its blend fades from 15 to 0, a level a frame

GmapBaseEntryProc* Entry(Proc* proc) { return reinterpret_cast<GmapBaseEntryProc*>(proc); }
GmapEffectProc* Effect(Proc* proc) { return reinterpret_cast<GmapEffectProc*>(proc); }

// The two weights add up to 16: level 4 gives 4 for the icon and 12 for the map. The level must
// stay within 0-16, since 17 would wrap evb to 255.
void SetIconBlend(int level) {
    gLCDControlBuffer.eva = (u8)level;
    gLCDControlBuffer.evb = (u8)(16 - level);
}

void GmapBaseEntry_Init(Proc* proc) {
    GmapBaseEntryProc* e = Entry(proc);
    // Saved before the calls below overwrite them; GmapBaseEntry_OnEnd puts them back.
    e->savedBldcnt = gLCDControlBuffer.bldcnt;
    e->savedEva = gLCDControlBuffer.eva;
    e->savedEvb = gLCDControlBuffer.evb;
    // The icon is a semi-transparent sprite: it blends over BG1-BG3 and the backdrop.
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    SetBlendTargetA(0, 0, 0, 0, 0);
    SetBlendBackdropA(0);
    SetBlendTargetB(0, 1, 1, 1, 0);
    SetBlendBackdropB(1);
    int node = e->node;
    const WMNodeIconEntry* row = GetWmNodeIconRow(node, &gGmData);
    // The flash is sized by the icon the node shows now: 32 pixels wide gives 2, 16 gives 1, and 8
    // or no icon row gives 0.
    int kind = !row ? 0 : row->width >= 32 ? 2 : row->width >= 16 ? 1 : 0;
    StartGmapEffect(proc, kind, gWMNodeData[node].x, gWMNodeData[node].y);
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart(kGmBaseEntrySound);
    // The node is shown only after the weights were set to 0 and 16, so its icon starts invisible
    // instead of popping up at full strength.
    gGmData.nodes[node].state |= kNodeShown;
    GmNodeIconDisplay_SetNodeBlend(node, 1);
    if (gGmData.nodes[node].state & kNodeStory) GmNodeIconDisplay_SetMarker(node);
    e->level = 0;
    e->frameStep = 0;
}

void GmapBaseEntry_Loop(Proc* proc) {
    GmapBaseEntryProc* e = Entry(proc);
    // frameStep is odd on the first call, so a slow entry steps on calls 2, 4, 6 and so on and
    // reaches level 16 after 32 calls. A fast one gets there in 8.
    if (e->speed == 0 && (++e->frameStep & 1)) return;   // slow: a step every second frame
    e->level = (s16)(e->level + (e->speed ? 2 : 1));
    SetIconBlend(e->level > 16 ? 16 : e->level);
    if (e->level > 15) Proc_Break(proc);
}

void GmapBaseEntry_OnEnd(Proc* proc) {
    GmapBaseEntryProc* e = Entry(proc);
    int node = e->node;
    GmNodeIconDisplay_SetNodeBlend(node, 0);
    // Repeats what Init did, so the place is left shown even when EndGmBaseEntry cuts the task
    // short.
    gGmData.nodes[node].state |= kNodeShown;
    if (gGmData.nodes[node].state & kNodeStory) GmNodeIconDisplay_SetMarker(node);
    // A fast entry ends after 8 steps, before the flash has had its 16 frames, so the flash is
    // stopped here. In a slow entry it has already ended by itself.
    EndGmapEffect();
    gLCDControlBuffer.bldcnt = e->savedBldcnt;
    gLCDControlBuffer.eva = e->savedEva;
    gLCDControlBuffer.evb = e->savedEvb;
}

// ---- The flash ----

struct GmapEffectPart {
    s8 dx, dy;   // from the centre
    u16 attr1Flip;
};
// Four 8 x 8 pieces around the centre, mirrored into the four corners.
constexpr GmapEffectPart kGmapEffectParts[4] = {{-8, -8, 0x0000}, {0, -8, 0x1000}, {-8, 0, 0x2000}, {0, 0, 0x3000}};
constexpr int kGmapEffectLayer = 11;
constexpr int kGmapEffectTile = 0x3E0;    // chosen: sprite tiles 0x3E0-0x3EF
constexpr int kGmapEffectPalette = 9;     // chosen

void GmapEffect_Init(Proc* proc) {
    GmapEffectProc* fx = Effect(proc);
    fx->frame = 0;
    const void* image = FindContentAsset("Img_GmapEffect");
    const void* palette = FindContentAsset("Pal_GmapEffect");
    // Without its image or palette the flash still runs its 16 frames, but draws nothing.
    fx->drawn = image && palette;
    if (!fx->drawn) {
        PORT_LOG_LIMITED(2, "[wm] the place flash's image is not in the content set: not drawn\n");
        return;
    }
    // 0x3E0 * 32 is 0x7C00, so the image goes to 0x06017C00, and the 0x200-byte limit keeps it
    // within 16 tiles.
    DecompressBounded(image, HlvPtr<void>(0x06010000 + kGmapEffectTile * 32), 0x200);
    CopyToPaletteBuffer(palette, 0x200 + kGmapEffectPalette * 32, 32);
}

void GmapEffect_Loop(Proc* proc) {
    GmapEffectProc* fx = Effect(proc);
    fx->frame++;
    if (fx->drawn) {
        // The colours turn one place every 4 frames.
        if ((fx->frame & 3) == 0) {
            // Counted in colours, 0x100 + 9 * 16 is 0x190, the same place as byte 0x320 that Init
            // copied to. Colour 0 stays out of the turn because it is the transparent one.
            u16* bank = &gPaletteBuffer[0x100 + kGmapEffectPalette * 16];
            u16 first = bank[1];
            for (int i = 1; i < 15; i++) bank[i] = bank[i + 1];
            bank[15] = first;
            EnablePaletteSync();
        }
        // The camera is subtracted anew each frame, so the flash stays over its place while the
        // map scrolls.
        int x = fx->x - gGmData.xCamera, y = fx->y - gGmData.yCamera;
        int size = fx->kind == 2 ? 16 : fx->kind == 1 ? 8 : 4;
        for (const GmapEffectPart& part : kGmapEffectParts) {
            const u16 object[4] = {1, 0x0400, part.attr1Flip, 0};   // 8 x 8, semi-transparent
            // The offsets scale with the size: -8 becomes -16, -8 or -4 for kinds 2, 1 and 0,
            // while 0 stays at the centre.
            PutSprite(kGmapEffectLayer, x + part.dx * size / 8, y + part.dy * size / 8, object,
                      kGmapEffectTile | kGmapEffectPalette << 12);
        }
    }
    if (fx->frame >= kEffectFrames) Proc_Break(proc);
}

}  // namespace

// clang-format off
const ProcCmd gProcScr_GmapBaseEntry[] = {
    PROC_MARK(kMark),
    PROC_ONEND(GmapBaseEntry_OnEnd),
    PROC_YIELD,
    PROC_CALL(GmapBaseEntry_Init),
    PROC_REPEAT(GmapBaseEntry_Loop),
    PROC_END,
};

// The yield keeps Init out of the script's first run. StartGmapEffect writes the position and
// clears drawn after creating the task, which would otherwise undo what Init sets.
const ProcCmd gProcScr_GmapEffect[] = {
    PROC_MARK(kMark),
    PROC_YIELD,
    PROC_CALL(GmapEffect_Init),
    PROC_REPEAT(GmapEffect_Loop),
    PROC_END,
};
// clang-format on

void StartGmBaseEntry(int node, int speed, Proc* parent) {
    // The node later indexes gWMNodeData and the state's nodes without another check.
    if (node < 0 || node >= kWmNodeRows) {
        PORT_LOG_LIMITED(4, "[wm] node %d cannot appear: no such node\n", node);
        return;
    }
    Proc* proc = parent ? Proc_StartBlocking(gProcScr_GmapBaseEntry, parent) : Proc_Start(gProcScr_GmapBaseEntry, PROC_TREE(3));
    if (!proc) return;
    GmapBaseEntryProc* e = Entry(proc);
    e->node = (u8)node;
    e->speed = (u8)(speed ? 1 : 0);
    e->frameStep = 0;
    e->level = 0;
}

void EndGmBaseEntry() { Proc_EndEach(gProcScr_GmapBaseEntry); }
int GmBaseEntryExists() { return Proc_Find(gProcScr_GmapBaseEntry) != nullptr; }

Proc* StartGmapEffect(Proc* parent, int kind, int x, int y) {
    // The flash is a plain child, not a blocking one, because the entry's loop has to keep running
    // beside it.
    Proc* proc = parent ? Proc_Start(gProcScr_GmapEffect, parent) : Proc_Start(gProcScr_GmapEffect, PROC_TREE(3));
    if (!proc) return nullptr;
    GmapEffectProc* fx = Effect(proc);
    fx->kind = (u8)kind;
    fx->x = (s16)x;
    fx->y = (s16)y;
    fx->drawn = 0;
    return proc;
}

void EndGmapEffect() { Proc_EndEach(gProcScr_GmapEffect); }
