// The world map's node icons and the next-story marker.
#include "game/worldmap/gmnodeicon.h"
#include <initializer_list>
#include "game/engine/ap.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Each frame this draws an icon for the map nodes marked as shown, then an animated marker over
// one chosen node. A single proc holds the state: its init loads tiles and marker colours and
// makes the marker's animation, its loop hands over to GmNodeIconDisplay_Draw, and its end handler
// deletes the animation. The setters look up the running proc and change only its flags, marker
// node or blend mask, which the next draw reads. With no proc running they change nothing, so the
// proc must be started before them.
constexpr u8 kSkip = 0x01, kMarkerShown = 0x02;
constexpr u8 kNodeShown = 0x01;
constexpr u32 kObjVram = 0x06010000;
constexpr int kMarkerAnim = 1;
constexpr u32 kIconTilesBytes = 0x4000;
// An icon is drawn while its box's corner lies inside the screen widened by 32 pixels.
constexpr int kMargin = 32, kAreaWidth = 304, kAreaHeight = 224;
// The icons share the figures' sprite priority (2): a figure standing on its place, put on an
// earlier layer, stays in front of the icon rather than hidden under it.
constexpr int kIconPriority = 2 << 10;

GmNodeIconProc* Icons(Proc* proc) { return reinterpret_cast<GmNodeIconProc*>(proc); }

// The semi-transparent copies of the icon shapes (object mode 1).
constexpr u16 kBlend32x32[] = {1, 0x0400, 0x8000, 0};
constexpr u16 kBlend16x16[] = {1, 0x0400, 0x4000, 0};
constexpr u16 kBlend8x8[] = {1, 0x0400, 0x0000, 0};
constexpr u16 kBlend16x32[] = {1, 0x8400, 0x8000, 0};

// Swaps a one-object shape for its semi-transparent copy by comparing the two attribute words,
// with the copy's mode bit 0x0400 taken off first. A shape {1, 0x8000, 0x8000, ..} finds
// kBlend16x32, since 0x8400 less 0x0400 is 0x8000. Shapes of several objects, or with other
// attribute bits, come back as they are and are drawn solid.
const u16* BlendShape(const u16* object) {
    if (object[0] != 1) return object;
    const u16 a0 = object[1], a1 = object[2];
    for (const u16* blend : {kBlend32x32, kBlend16x16, kBlend8x8, kBlend16x32})
        if ((blend[1] & ~0x0400) == a0 && blend[2] == a1) return blend;
    return object;
}

void NodeIcons_Init(Proc* proc) {
    GmNodeIconProc* icons = Icons(proc);
    icons->flags = 0;
    icons->markerNode = 0;
    icons->tileBase = 0;
    icons->palette = 3;
    // Only this palette is filled below, at byte 0x200 + 10 * 32 = 0x340 of the buffer; the icons'
    // own palette 3 is left as it is.
    icons->markerPalette = 10;
    icons->blendMask = 0;
    icons->marker = nullptr;
    // The picture may fill 0x4000 bytes, 512 tiles of 32 bytes, so the marker's tiles from 0x190
    // (400) on lie in the same picture as the icons. The marker's tile number does not include
    // tileBase, so moving tileBase from 0 means moving kGmMarkerTile with it.
    if (const void* tiles = FindContentAsset("Img_GmapNodes"))
        DecompressBounded(tiles, HlvPtr<void>(kObjVram + icons->tileBase * 32u), kIconTilesBytes);
    else
        PORT_LOG_LIMITED(1, "[worldmap] Img_GmapNodes: the asset table gives no place; the icons show no picture\n");
    // The marker's colours are the icons'.
    if (const void* palette = FindContentAsset("Pal_GmapNodes"))
        CopyToPaletteBuffer(palette, 0x200 + icons->markerPalette * 32, 0x20);
    icons->marker = AP_Create(HlvPtr<const void>(kGmNodeIconSprites), kGmMarkerLayer);
    // Without an animation the pointer stays null and the draw leaves the marker out; the icons
    // still show.
    if (icons->marker) {
        AP_SwitchAnimation(icons->marker, kMarkerAnim);
        icons->marker->tileBase = (u16)(kGmMarkerTile | (icons->markerPalette & 15) << 12);
    }
}

void NodeIcons_Loop(Proc* proc) { GmNodeIconDisplay_Draw(Icons(proc)); }

// The marker's animation belongs to this proc from init to here, and clearing the pointer keeps a
// later draw from using it.
void NodeIcons_OnEnd(Proc* proc) {
    GmNodeIconProc* icons = Icons(proc);
    AP_Delete(icons->marker);
    icons->marker = nullptr;
}

}  // namespace

const ProcCmd ProcScr_GmNodeIconDisplay[] = {
    PROC_NAME("GmNodeIconDisplay"),
    PROC_ONEND(NodeIcons_OnEnd),
    PROC_CALL(NodeIcons_Init),
    PROC_REPEAT(NodeIcons_Loop),
    PROC_END,
};

void GmNodeIconDisplay_Draw(GmNodeIconProc* icons) {
    if (icons->flags & kSkip) return;
    const int cameraX = gGmData.xCamera, cameraY = gGmData.yCamera;
    for (int node = 0; node < kWmNodeRows; node++) {
        if (!(gGmData.nodes[node].state & kNodeShown)) continue;
        const WMNodeIconEntry* row = GetWmNodeIconRow(node, &gGmData);
        if (!row) continue;
        // The anchor is the point of the icon that sits on the node, so it is taken off the node's
        // map position to get the corner.
        const int x = gWMNodeData[node].x - row->anchorX - cameraX;
        const int y = gWMNodeData[node].y - row->anchorY - cameraY;
        // Corners from -32 to 271 across and -32 to 191 down pass, so an icon partly over an edge
        // is still drawn.
        if (x < -kMargin || x >= kAreaWidth - kMargin || y < -kMargin || y >= kAreaHeight - kMargin) continue;
        const bool blend = (icons->blendMask >> node) & 1;
        // The tile number keeps to its low 10 bits, with priority in bits 10-11 and palette above:
        // tile 0x20 gives 0x20 + 0x800 + 0x3000 = 0x3820.
        PutSprite(kGmNodeIconLayer, x, y, blend ? BlendShape(row->object) : row->object,
                  (int)((icons->tileBase + row->tileOffset) & 0x3FF) | kIconPriority | (icons->palette & 15) << 12);
    }
    // The marker has its own flag and is tested neither against the node's shown bit nor against
    // the screen area.
    if (!(icons->flags & kMarkerShown) || !icons->marker) return;
    const int node = icons->markerNode;
    const WMNodeIconEntry* row = node < kWmNodeRows ? GetWmNodeIconRow(node, &gGmData) : nullptr;
    if (!row) return;
    AP_Update(icons->marker, gWMNodeData[node].x + row->markerX - cameraX,
              gWMNodeData[node].y + row->markerY - cameraY);
}

GmNodeIconProc* GetGmNodeIconDisplay() {
    return reinterpret_cast<GmNodeIconProc*>(Proc_Find(ProcScr_GmNodeIconDisplay));
}

Proc* StartGmNodeIconDisplay(Proc* parent) { return Proc_Start(ProcScr_GmNodeIconDisplay, parent); }

// A number outside the table, such as -1, hides the marker and leaves markerNode as it was.
void GmNodeIconDisplay_SetMarker(int node) {
    GmNodeIconProc* icons = GetGmNodeIconDisplay();
    if (!icons) return;
    if (node < 0 || node >= kWmNodeRows) {
        PORT_LOG_LIMITED(4, "[worldmap] story marker for node %d: no such node, the marker is hidden\n", node);
        icons->flags &= (u8)~kMarkerShown;
        return;
    }
    icons->markerNode = (u8)node;
    icons->flags |= kMarkerShown;
}

void GmNodeIconDisplay_HideMarker() {
    if (GmNodeIconProc* icons = GetGmNodeIconDisplay()) icons->flags &= (u8)~kMarkerShown;
}

// The range check comes before the shift because shifting by a negative number or by 32 or more is
// undefined.
void GmNodeIconDisplay_SetNodeBlend(int node, int on) {
    GmNodeIconProc* icons = GetGmNodeIconDisplay();
    if (!icons || node < 0 || node >= kWmNodeRows) return;
    if (on)
        icons->blendMask |= 1u << node;
    else
        icons->blendMask &= ~(1u << node);
}

// Only the skip bit changes, so the marker and blend settings come back unchanged when drawing
// resumes.
void GmNodeIconDisplay_SetSkip(int on) {
    if (GmNodeIconProc* icons = GetGmNodeIconDisplay())
        icons->flags = (u8)(on ? icons->flags | kSkip : icons->flags & ~kSkip);
}
