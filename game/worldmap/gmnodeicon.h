// The world map's node icons: every shown node's icon, drawn semi-transparent while it
// appears, and the pulsing marker over the next story node.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;
struct APHandle;

constexpr u32 kGmNodeIconSprites = 0x08A97AEC;   // the node-icon sprite set (animations)

struct GmNodeIconProc {
    u8 header[41];
    u8 flags;             // 0x29: bit 0 skip drawing, bit 1 show the story marker
    u8 markerNode;        // 0x2A
    u8 pad2B;
    u16 tileBase;         // 0x2C
    u8 palette;           // 0x2E
    u8 markerPalette;     // 0x2F
    u32 blendMask;        // 0x30: bit n: node n drawn semi-transparent
    APHandle* marker;     // 0x34
};
static_assert(offsetof(GmNodeIconProc, blendMask) == 0x30 && offsetof(GmNodeIconProc, marker) == 0x34);
static_assert(sizeof(GmNodeIconProc) <= 108);

constexpr int kGmNodeIconLayer = 12;
constexpr int kGmMarkerLayer = 11;
constexpr int kGmMarkerTile = 0x190;   // the marker's frames name tiles from here

extern const ProcCmd ProcScr_GmNodeIconDisplay[];

GmNodeIconProc* GetGmNodeIconDisplay();
// Node n drawn semi-transparent (on) or solid; the drawing skipped (on) or resumed.
void GmNodeIconDisplay_SetNodeBlend(int node, int on);
void GmNodeIconDisplay_SetSkip(int on);
// One frame of drawing (exposed for the tests).
void GmNodeIconDisplay_Draw(GmNodeIconProc* proc);
