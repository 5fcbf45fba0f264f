// System widgets and screen effects: worker procs, sprite boxes, the system hand, sprite
// text, BG affine helpers, bitmap-mode rectangles, palette fades of the whole screen, the BG
// effect player and the palette mixer.
#include "game/engine/sysutil.h"
#include <cstring>
#include "game/bmap/playst.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Runs small per-frame helpers as procs, most of them set up by a starter that fills the proc's
// fields and by setters that find the running proc again through its script. A null parent puts a
// helper at the root of a fixed proc tree; the text printer and the fades instead block a parent
// when they are given one. Drawing goes through shared buffers: sprites are queued anew on each
// run, while colours, BG maps and layer bits are changed in memory copies and marked for sync
// where needed. Fades depend on one shared palette archive, which has to be filled before a faded
// palette is written.
static Proc* OrTree(Proc* parent, int tree) { return parent ? parent : PROC_TREE(tree); }
// A slot counts as live while it has a script and is not flagged as ended, so a proc already on
// its way out is not ended a second time.
static bool IsLiveProc(const Proc* p) { return p->script && !(p->flags & PROC_FLAG_ENDED); }

// ---- Worker procs ----

static ParallelFiniteLoopProc* FiniteLoop(Proc* proc) { return reinterpret_cast<ParallelFiniteLoopProc*>(proc); }
static ParallelWorkerProc* Worker(Proc* proc) { return reinterpret_cast<ParallelWorkerProc*>(proc); }

// Counts up to frames and then calls the routine a single time before ending itself, so it works
// as a delayed call. With frames = 3, three runs only count and the fourth calls the routine; with
// 0 the first run calls it.
static void ParallelFiniteLoop_Loop(Proc* proc) {
    ParallelFiniteLoopProc* p = FiniteLoop(proc);
    if (p->counter >= p->frames) {
        if (p->routine) p->routine(proc->parent);
        Proc_End(proc);
        return;
    }
    p->counter++;
}

// The one-frame sleep lets the starter fill in frames, counter and routine before the loop first
// reads them.
const ProcCmd ProcScr_ParallelFiniteLoop[] = {
    PROC_NAME("ParallelFiniteLoop"),
    PROC_SLEEP(1),
    PROC_REPEAT(ParallelFiniteLoop_Loop),
    PROC_END,
};

Proc* StartParallelFiniteLoop(ProcFunc routine, int frames, Proc* parent) {
    Proc* proc = Proc_Start(ProcScr_ParallelFiniteLoop, OrTree(parent, 3));
    ParallelFiniteLoopProc* p = FiniteLoop(proc);
    p->frames = frames;
    p->counter = 0;
    p->routine = routine;
    return proc;
}

// The routine receives the worker's parent, not the worker itself, so it acts on the proc it was
// started for. A null routine leaves the worker idling.
static void ParallelWorker_Loop(Proc* proc) {
    if (ProcFunc fn = Worker(proc)->routine) fn(proc->parent);
}

// The yield keeps the loop from running before StartParallelWorker has stored the routine.
const ProcCmd ProcScr_ParallelWorker[] = {
    PROC_NAME("ParallelWorker"),
    PROC_YIELD,
    PROC_REPEAT(ParallelWorker_Loop),
    PROC_END,
};

// The routine pointer is the worker's identity, since all workers share one script. Returns null
// when no worker runs this routine.
Proc* GetParallelWorker(ProcFunc routine) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_ParallelWorker);
    while (Proc* proc = Proc_FindNext(&it))
        if (Worker(proc)->routine == routine) return proc;
    return nullptr;
}

Proc* StartParallelWorker(ProcFunc routine, Proc* parent) {
    // At most one worker per routine is started here: a second request returns the running one,
    // which keeps its first parent even if another is passed.
    if (Proc* running = GetParallelWorker(routine)) return running;
    Proc* proc = Proc_Start(ProcScr_ParallelWorker, OrTree(parent, 3));
    Worker(proc)->routine = routine;
    return proc;
}

void EndAllParallelWorkers() { Proc_EndEach(ProcScr_ParallelWorker); }

// Scans the whole proc pool by index instead of following child links, so ending a child cannot
// upset the walk. Only direct children are matched; a null proc is ignored.
void EndAllProcChildren(Proc* proc) {
    if (!proc) return;
    for (int i = 0; i < kProcMax; i++) {
        Proc* p = &sProcArray[i];
        if (IsLiveProc(p) && p->parent == proc) Proc_End(p);
    }
}

// ---- Sprite boxes ----

// Sprite templates: one object each, attribute 0 (shape), attribute 1 (size, flips), tile 0.
static const u16 sObj_8x8[4] = {1, 0x0000, 0x0000, 0};
// In attribute 1, 0x1000 flips horizontally and 0x2000 vertically, so one corner tile serves all
// four corners and one side tile both sides.
static const u16 sObj_8x8H[4] = {1, 0x0000, 0x1000, 0};
static const u16 sObj_8x8V[4] = {1, 0x0000, 0x2000, 0};
static const u16 sObj_8x8HV[4] = {1, 0x0000, 0x3000, 0};
static const u16 sObj_16x8[4] = {1, 0x4000, 0x0000, 0};
static const u16 sObj_16x8V[4] = {1, 0x4000, 0x2000, 0};
static const u16 sObj_32x8[4] = {1, 0x4000, 0x4000, 0};
static const u16 sObj_32x8V[4] = {1, 0x4000, 0x6000, 0};

// Tiles of a box image: corner +0, top and bottom edge +1 (4 tiles), fill +5 (4 tiles), side +9.
enum { kBoxTileCorner = 0, kBoxTileEdge = 1, kBoxTileFill = 5, kBoxTileSide = 9 };

// A run of n cells from x, as 32 x 8, then 16 x 8, then 8 x 8 pieces.
static void PutBoxRun(int layer, int x, int y, int n, int attr, bool flipV) {
    // Uses the widest pieces first to spend few hardware sprites. A run of 7 cells becomes one 32
    // x 8, one 16 x 8 and one 8 x 8 piece, at x, x + 32 and x + 48.
    while (n >= 4) {
        PutSprite(layer, x, y, flipV ? sObj_32x8V : sObj_32x8, attr);
        x += 32, n -= 4;
    }
    if (n >= 2) {
        PutSprite(layer, x, y, flipV ? sObj_16x8V : sObj_16x8, attr);
        x += 16, n -= 2;
    }
    if (n) PutSprite(layer, x, y, flipV ? sObj_8x8V : sObj_8x8, attr);
}

// Position is in pixels, size in 8-pixel cells, with the border counted in the size. The tile
// offsets are added to attr, so attr has to carry the base tile and the palette bits together.
static void PutBox(int layer, int x, int y, int w, int h, int attr) {
    // A box needs two different columns and rows for its corners; anything smaller draws nothing.
    if (w <= 1 || h <= 1) return;
    // Left and top of the last column and row. With x = 16 and w = 5, right is 48 and the box
    // covers pixels 16 to 55.
    int right = x + 8 * (w - 1), bottom = y + 8 * (h - 1);
    PutSprite(layer, x, y, sObj_8x8, attr + kBoxTileCorner);
    PutSprite(layer, right, y, sObj_8x8H, attr + kBoxTileCorner);
    PutSprite(layer, x, bottom, sObj_8x8V, attr + kBoxTileCorner);
    PutSprite(layer, right, bottom, sObj_8x8HV, attr + kBoxTileCorner);
    PutBoxRun(layer, x + 8, y, w - 2, attr + kBoxTileEdge, false);
    PutBoxRun(layer, x + 8, bottom, w - 2, attr + kBoxTileEdge, true);
    // Rows between the top and bottom edge; a box of height 2 has none and is just its two edges.
    for (int r = 1; r < h - 1; r++) {
        int ry = y + 8 * r;
        PutSprite(layer, x, ry, sObj_8x8, attr + kBoxTileSide);
        PutSprite(layer, right, ry, sObj_8x8H, attr + kBoxTileSide);
        PutBoxRun(layer, x + 8, ry, w - 2, attr + kBoxTileFill, false);
    }
}

static SysBlackBoxProc* BlackBox(Proc* proc) { return reinterpret_cast<SysBlackBoxProc*>(proc); }

// Clears the slots as part of the script, so a new handler shows nothing until a box is enabled.
static void SysBlackBox_Init(Proc* proc) {
    SysBlackBoxProc* p = BlackBox(proc);
    memset(p->boxes, 0, sizeof(p->boxes));
    p->tileBase = 0;
}

static void SysBlackBox_Loop(Proc* proc) {
    SysBlackBoxProc* p = BlackBox(proc);
    for (const SysBlackBoxEntry& b : p->boxes)
        if (b.enabled) PutBox(13, b.x, b.y, b.w, b.h, b.attr + p->tileBase);
}

// Label 0 leads to drawing and label 1 to an endless block, which hides the boxes without losing
// their entries. The Block and Unblock functions switch between the two with Proc_Goto.
const ProcCmd ProcScr_SysBlackBox[] = {
    PROC_NAME("SysBlackBox"),
    PROC_CALL(SysBlackBox_Init),
    PROC_LABEL(0),
    PROC_REPEAT(SysBlackBox_Loop),
    PROC_LABEL(1),
    PROC_BLOCK,
    PROC_END,
};

static SysBlackBoxProc* FindBlackBox() { return BlackBox(Proc_Find(ProcScr_SysBlackBox)); }

// Any earlier handler is ended first, so the lookups by script find a single one. Its boxes are
// lost with it.
Proc* NewSysBlackBoxHandler(Proc* parent) {
    Proc_EndEach(ProcScr_SysBlackBox);
    return Proc_Start(ProcScr_SysBlackBox, OrTree(parent, 3));
}

// Call this after NewSysBlackBoxHandler: the image is unpacked in any case, but the tile base is
// stored only if a handler exists.
void SysBlackBoxSetGfx(int vramOffset) {
    Decompress(HlvPtr<const void>(kRomImgSysBlackBox), HlvPtr(0x06010000 + (u32)vramOffset));
    // A 4-bit tile takes 32 bytes, so an offset of 0x4000 into sprite VRAM becomes tile 512.
    if (SysBlackBoxProc* p = FindBlackBox()) p->tileBase = (u16)(vramOffset / 32);
}

// Overwrites the whole slot and turns it on; calls with n outside 0 to 3 or without a handler are
// ignored. The attr value is added to the handler's tile base at drawing time, so it should hold
// only palette, priority and any extra tile offset.
void EnableSysBlackBox(int n, int x, int y, int w, int h, int attr) {
    SysBlackBoxProc* p = FindBlackBox();
    if (!p || n < 0 || n > 3) return;
    p->boxes[n] = SysBlackBoxEntry{(s16)x, (s16)y, (u8)w, (u8)h, (u16)attr, 1, {}};
}

void DisableSysBlackBox(int n) {
    SysBlackBoxProc* p = FindBlackBox();
    if (p && n >= 0 && n < 4) p->boxes[n].enabled = 0;
}

void BlockAllSysBlackBoxs() {
    if (SysBlackBoxProc* p = FindBlackBox()) Proc_Goto(reinterpret_cast<Proc*>(p), 1);
}

// Unpacks the image again before the boxes reappear, so their tiles in sprite VRAM may be reused
// while they are blocked. The address is rebuilt from the stored tile base: tile 512 gives back
// offset 0x4000.
void UnblockAllSysBlackBoxs() {
    SysBlackBoxProc* p = FindBlackBox();
    if (!p) return;
    Proc_Goto(reinterpret_cast<Proc*>(p), 0);
    Decompress(HlvPtr<const void>(kRomImgSysBlackBox), HlvPtr(0x06010000 + 32u * p->tileBase));
}

void EndSysBlackBoxs() { Proc_EndEach(ProcScr_SysBlackBox); }

static SysGrayBoxProc* GrayBox(Proc* proc) { return reinterpret_cast<SysGrayBoxProc*>(proc); }

static void SysGrayBox_Loop(Proc* proc) {
    SysGrayBoxProc* p = GrayBox(proc);
    // Each box brings its own sprite layer and tile offset, while tile base and palette are common
    // to the whole set.
    for (const SysGrayBoxEntry& b : p->boxes)
        if (b.enabled) PutBox(b.layer, b.x, b.y, b.w, b.h, p->tileBase + b.tileOffset + (p->palette << 12));
}

const ProcCmd ProcScr_SysGrayBox[] = {
    PROC_NAME("SysGrayBox"),
    PROC_REPEAT(SysGrayBox_Loop),
    PROC_END,
};

// Only one set exists at a time. The offset is masked to the 32 KB of sprite VRAM and the palette
// to 0-15, and the colours are taken from BG palette 1 as it stands now; later changes to that
// palette are not followed.
Proc* NewSysGrayBox(int vramOffset, int palette, Proc* parent) {
    Proc_EndEach(ProcScr_SysGrayBox);
    SysGrayBoxProc* p = GrayBox(Proc_Start(ProcScr_SysGrayBox, OrTree(parent, 3)));
    // This script has no init step, so the slots must be cleared here, before the first drawing
    // run can read them.
    memset(p->boxes, 0, sizeof(p->boxes));
    p->tileBase = (u16)((vramOffset & 0x7FFF) / 32);
    p->palette = (u16)(palette & 15);
    Decompress(HlvPtr<const void>(kRomImgSysGrayBox), HlvPtr(0x06010000 + (u32)(vramOffset & 0x7FFF)));
    // The frame palette (BG bank 1) lends its colours to the boxes.
    CopyToPaletteBuffer(gPaletteBuffer + 16, (16 + (palette & 15)) * 32, 32);
    return reinterpret_cast<Proc*>(p);
}

// Fills one slot of the gray box set; x and y are in pixels, w and h in cells including the
// border. Without a running set, or with n outside 0 to 3, nothing happens.
void EnableUnransportWindow(int n, int layer, int x, int y, int w, int h, int tileOffset) {
    SysGrayBoxProc* p = GrayBox(Proc_Find(ProcScr_SysGrayBox));
    if (!p || n < 0 || n > 3) return;
    p->boxes[n] = SysGrayBoxEntry{1, (u8)layer, (s16)x, (s16)y, (u8)w, (u8)h, (u16)tileOffset, 0};
}

void DisableSysGrayBox(int n) {
    SysGrayBoxProc* p = GrayBox(Proc_Find(ProcScr_SysGrayBox));
    if (p && n >= 0 && n < 4) p->boxes[n].enabled = 0;
}

void EndSysGrayBoxs() { Proc_EndEach(ProcScr_SysGrayBox); }

// Name plates: kinds 0-3 are three 32 x 16 pieces (a 96-px plate), images 5 and 6 one piece.
// A plate image takes 12 tiles (1-D mapping: a 32 x 16 piece is 8 tiles, laid out 4 wide).
static const u16 sObj_SmallBrownNameBoxe1[10] = {3, 0x4000, 0x8000, 0, 0x4000, 0x8020, 4, 0x4000, 0x8040, 8};
static const u16 sObj_SmallBrownNameBoxe2[10] = {3, 0x4000, 0x8000, 24, 0x4000, 0x8020, 28, 0x4000, 0x8040, 32};
static const u16 sObj_SmallBrownNameBoxe3[10] = {3, 0x4000, 0x8000, 48, 0x4000, 0x8020, 52, 0x4000, 0x8040, 56};
static const u16 sObj_SmallBrownNameBoxe4[10] = {3, 0x4000, 0x8000, 72, 0x4000, 0x8020, 76, 0x4000, 0x8040, 80};
static const u16 sObj_SmallBrownNameBoxe5[4] = {1, 0x4000, 0x8000, 96};
static const u16 sObj_SmallBrownNameBoxe6[4] = {1, 0x4000, 0x8000, 104};
static const u16* const sBrownBoxPlates[4] = {sObj_SmallBrownNameBoxe1, sObj_SmallBrownNameBoxe2,
                                              sObj_SmallBrownNameBoxe3, sObj_SmallBrownNameBoxe4};

static SysBrownBoxProc* BrownBox(Proc* proc) { return reinterpret_cast<SysBrownBoxProc*>(proc); }

static void SysBrownBox_Loop(Proc* proc) {
    SysBrownBoxProc* p = BrownBox(proc);
    for (const SysBrownBoxEntry& b : p->boxes) {
        if (!b.enabled) continue;
        // The y offset of the whole set is added at drawing time, so the slots keep positions
        // relative to it.
        int kind = b.kind & 3, x = b.x, y = b.y + p->yOffset;
        if (b.wide) {
            PutSprite(p->layer, (x + 96) & 0x1FF, y, kind < 2 ? sObj_SmallBrownNameBoxe5 : sObj_SmallBrownNameBoxe6,
                      p->attr);
            if (kind & 1) x += 32;
        }
        // Sprite x is a 9-bit field, so a plate partly off the left edge is stored wrapped: -8
        // becomes 504.
        PutSprite(p->layer, x & 0x1FF, y, sBrownBoxPlates[kind], p->attr);
    }
}

const ProcCmd ProcScr_SysBrownBox[] = {
    PROC_NAME("SysBrownBox"),
    PROC_REPEAT(SysBrownBox_Loop),
    PROC_END,
};

// Replaces any running set and loads both its image and its palette. Slots start disabled, so
// plates appear only after EnableSysBrownBox.
Proc* StartSysBrownBox(int layer, int vramOffset, int palette, int tileOffset, int yOffset, Proc* parent) {
    Proc_EndEach(ProcScr_SysBrownBox);
    SysBrownBoxProc* p = BrownBox(Proc_Start(ProcScr_SysBrownBox, OrTree(parent, 3)));
    memset(p->boxes, 0, sizeof(p->boxes));
    p->layer = (u8)layer;
    p->yOffset = (s16)yOffset;
    // Packs the first tile into the low 10 bits and the palette into the top 4. Offset 0x2000,
    // tile offset 4 and palette 3 give 256 + 4 + 0x3000 = 0x3104.
    p->attr = (u16)(((vramOffset & 0x7FFF) / 32 + tileOffset) % 1024 + ((palette & 15) << 12));
    Decompress(HlvPtr<const void>(kRomImgSysBrownBox), HlvPtr(0x06010000 + (u32)(vramOffset & 0x7FFF)));
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalSysBrownBox), (16 + (palette & 15)) * 32, 32);
    return reinterpret_cast<Proc*>(p);
}

// The bounds and existence checks for the brown box setters are kept here; null means there is
// nothing to change.
static SysBrownBoxEntry* BrownBoxEntry(int n) {
    SysBrownBoxProc* p = BrownBox(Proc_Find(ProcScr_SysBrownBox));
    return p && n >= 0 && n < 4 ? &p->boxes[n] : nullptr;
}

// Leaves the wide flag as it was, so SetSysBrownBoxWidth may be called before or after this.
void EnableSysBrownBox(int n, int x, int y, int kind) {
    if (SysBrownBoxEntry* b = BrownBoxEntry(n)) {
        b->enabled = 1;
        b->kind = (u8)(kind & 3);
        b->x = (s16)(x & 0x1FF);
        b->y = (s16)y;
    }
}
void DisableSysBrownBox(int n) {
    if (SysBrownBoxEntry* b = BrownBoxEntry(n)) b->enabled = 0;
}
void SetSysBrownBoxWidth(int n, int wide) {
    if (SysBrownBoxEntry* b = BrownBoxEntry(n)) b->wide = (u8)(wide != 0);
}
void EndSysBrownBox() { Proc_EndEach(ProcScr_SysBrownBox); }

// ---- System hand ----

static SysHandCtrlProc* SysHand(Proc* proc) { return reinterpret_cast<SysHandCtrlProc*>(proc); }
static SysHandCtrlProc* FindSysHand() { return SysHand(Proc_Find(ProcScr_SysHandCtrl)); }

// Two 32 x 16 pieces under a line of text.
static const u16 sObj_TextShadow[7] = {2, 0x4000, 0x8000, 0, 0x4000, 0x8020, 8};
// The extended hand's cycling colour: this index of its palette.
constexpr int kSysHandCycleColour = 15;

// Draws the hand and, if asked for, the extended strip and the text shadow, all at the stored
// position, so moving the hand moves them together.
static void SysHandCtrl_Loop(Proc* proc) {
    SysHandCtrlProc* p = SysHand(proc);
    DisplayUiHand(p->x, p->y);
    if (p->extended) {
        const u16* colours = HlvPtr<const u16>(kRomSysHandColours);
        // The palette number sits in the top 4 bits of the attribute, and sprite palettes follow
        // the 16 BG ones. An attribute of 0x3000 means palette 19, so entry 319 of the buffer is
        // the one that cycles.
        int palette = 16 + (p->extAttr >> 12);
        // The colour table has a row of 16 entries for each window colour. The clock moves along
        // the row one entry every 4 ticks and comes round after 64.
        gPaletteBuffer[palette * 16 + kSysHandCycleColour] =
            colours[GetUiWindowColour() * 16 + (GetGameClock() / 4) % 16];
        EnablePaletteSync();
        for (int i = 0; i < p->length; i++) {
            // Piece 0 is the start, 1 the middle and 2 the end. The last cell is tested first, so
            // a strip of length 1 is drawn with the end piece alone.
            int piece = i == p->length - 1 ? 2 : i == 0 ? 0 : 1;
            PutSprite(2, p->x + 8 * i - 8, p->y + 8, sObj_8x8, p->extAttr + piece);
        }
    }
    if (p->shadow) PutSprite(2, p->x, p->y + 2, sObj_TextShadow, p->shadowAttr);
}

// Clears the attributes as well, so after a reset the text shadow has to be set up again before it
// is enabled.
static void SysHandCtrl_Init(Proc* proc) {
    SysHandCtrlProc* p = SysHand(proc);
    p->x = p->y = 0;
    p->shadow = p->extended = p->length = 0;
    p->extAttr = p->shadowAttr = 0;
}

// The proc starts out blocked at label 0, hidden, and draws only after ShowSysHandCursor sends it
// to label 1.
const ProcCmd ProcScr_SysHandCtrl[] = {
    PROC_NAME("SysHandCtrl"),
    PROC_CALL(SysHandCtrl_Init),
    PROC_LABEL(0),
    PROC_BLOCK,
    PROC_LABEL(1),
    PROC_REPEAT(SysHandCtrl_Loop),
    PROC_END,
};

Proc* ResetSysHandCursor(Proc* parent) {
    Proc_EndEach(ProcScr_SysHandCtrl);
    return Proc_Start(ProcScr_SysHandCtrl, OrTree(parent, 3));
}

// Needs a proc made by ResetSysHandCursor and does nothing without one. A length of 0 shows the
// plain hand; otherwise length is the number of 8-pixel strip cells. The shadow setting is left
// alone.
void ShowSysHandCursor(int x, int y, int length, int attr) {
    SysHandCtrlProc* p = FindSysHand();
    if (!p) return;
    p->x = (s16)x;
    p->y = (s16)y;
    p->extended = length != 0;
    p->length = (u8)length;
    p->extAttr = (u16)attr;
    Proc_Goto(reinterpret_cast<Proc*>(p), 1);
}

// Returns the proc to its blocked state; position, strip and shadow settings survive.
void HideSysHandCursor() {
    if (SysHandCtrlProc* p = FindSysHand()) Proc_Goto(reinterpret_cast<Proc*>(p), 0);
}
void EndSysHandCursor() { Proc_EndEach(ProcScr_SysHandCtrl); }
void SetSysHandCursorXPos(int x) {
    if (SysHandCtrlProc* p = FindSysHand()) p->x = (s16)x;
}
void SetSysHandCursorYPos(int y) {
    if (SysHandCtrlProc* p = FindSysHand()) p->y = (s16)y;
}
void ConfigSysHandCursorShadowEnabled(int on) {
    if (SysHandCtrlProc* p = FindSysHand()) p->shadow = (u8)(on != 0);
}

// Loads the shadow image and records its attribute, but turns the shadow off. Follow it with
// ConfigSysHandCursorShadowEnabled(1) to make the shadow visible.
void DisplaySysHandCursorTextShadow(int vramOffset, int palette) {
    Decompress(HlvPtr<const void>(kRomImgPrepTextShadow), HlvPtr(0x06010000 + (u32)(vramOffset & 0x7FFF)));
    if (SysHandCtrlProc* p = FindSysHand()) {
        p->shadowAttr = (u16)(((vramOffset & 0x7FFF) / 32) + ((palette & 15) << 12));
        p->shadow = 0;
    }
}

// ---- Sprite text ----

static SysboxTextProc* SysboxText(Proc* proc) { return reinterpret_cast<SysboxTextProc*>(proc); }

// Handles up to perStep characters, where a line break uses up one of them. The proc ends when it
// reaches the terminating zero, which also releases a parent blocked on it; null text ends it at
// once.
static void SysboxText_Print(SysboxTextProc* p) {
    for (int i = 0; i < p->perStep; i++) {
        u8 c = p->text ? (u8)*p->text : 0;
        if (c == 0) {
            Proc_End(reinterpret_cast<Proc*>(p));
            return;
        }
        // Byte 1 is the line break. On the last line the break is consumed without moving, so
        // further text carries on in that same line.
        if (c == 1) {
            p->text++;
            if (p->line + 1 < p->lineCount) p->line++;
            continue;
        }
        // The drawing routine returns where the next character starts, so the step through the
        // string is left to it.
        p->text = Text_DrawCharacter(&p->lines[p->line], p->text);
    }
}

static void SysboxTextMain(Proc* proc) {
    SysboxTextProc* p = SysboxText(proc);
    // The active font is global, so it is swapped in for the printing and put back afterwards;
    // otherwise other text drawn in the frame would use this font.
    Font* previous = gActiveFont;
    SetTextFont(p->font);
    // With a delay of 4, characters are printed on every fourth run.
    if (++p->delayCounter >= p->delay) {
        p->delayCounter = 0;
        SysboxText_Print(p);
    }
    SetTextFont(previous);
}

const ProcCmd ProcScr_SysboxText[] = {
    PROC_NAME("SysboxText"),
    PROC_REPEAT(SysboxTextMain),
    PROC_END,
};

// Starts the sprite text printer, or restarts the one already running with new text. The font and
// lines are static and shared, which is why there is only one printer. The string is kept by
// pointer and must stay valid until printing ends.
Proc* NewSysboxText(int vramOffset, int palette, const char* text, int lines, int delay, int perStep, Proc* parent) {
    Proc* proc = Proc_Find(ProcScr_SysboxText);
    // A parent given here is held until the text is finished. When a running printer is reused,
    // the new parent is neither attached nor blocked.
    if (!proc) proc = parent ? Proc_StartBlocking(ProcScr_SysboxText, parent) : Proc_Start(ProcScr_SysboxText, PROC_TREE(3));
    if (!proc) return nullptr;
    SysboxTextProc* p = SysboxText(proc);
    if (lines < 1) lines = 1;
    if (lines > kSysboxTextLines) lines = kSysboxTextLines;
    Font* previous = gActiveFont;
    InitSpriteTextFont(&sSysboxTextFont, HlvPtr(0x06010000 + (u32)(vramOffset & 0x7FFF)), palette & 15);
    SetTextFontGlyphs(0);
    // Clears each line in use, so nothing of an earlier text shows under the new one.
    for (int i = 0; i < lines; i++) {
        InitSpriteText(&sSysboxTextLines[i]);
        SpriteText_DrawBackgroundExt(&sSysboxTextLines[i], 0);
    }
    SetTextFont(previous);
    CopyToPaletteBuffer(HlvPtr<const void>(kPalTextAddress), (16 + (palette & 15)) * 32, 32);
    p->font = &sSysboxTextFont;
    p->lines = sSysboxTextLines;
    p->lineCount = (u8)lines;
    p->line = 0;
    p->text = text;
    p->delay = (s16)(delay < 1 ? 1 : delay);
    p->delayCounter = (s16)(p->delay - 1);   // the first characters show on the next frame
    p->perStep = (u8)(perStep < 1 ? 1 : perStep);
    return proc;
}

// ---- BG affine ----

struct AffineRegs {
    s16 *pa, *pb, *pc, *pd;
    s32 *x, *y;
};

// The BG2 or BG3 parameters of the display buffer (other BGs have none: BG2 is used).
static AffineRegs Affine(int bg) {
    LCDControlBuffer& l = gLCDControlBuffer;
    if (bg == 3) return {&l.bg3pa, &l.bg3pb, &l.bg3pc, &l.bg3pd, &l.bg3x, &l.bg3y};
    return {&l.bg2pa, &l.bg2pb, &l.bg2pc, &l.bg2pd, &l.bg2x, &l.bg2y};
}

// Has the BIOS routine build the matrix, then copies the result into the display buffer. The
// screen centre is passed as 0, 0, so the texture point lands on the top left corner of the screen
// until an anchoring call moves it.
static void SetAffine(int bg, s32 texX, s32 texY, int angle, s32 sx, s32 sy) {
    BgAffineSrcData src{texX, texY, 0, 0, (s16)sx, (s16)sy, (u16)angle, 0};
    BgAffineDstData dst{};
    BgAffineSet(&src, &dst, 1);
    AffineRegs r = Affine(bg);
    *r.pa = dst.pa, *r.pb = dst.pb, *r.pc = dst.pc, *r.pd = dst.pd;
    *r.x = dst.dx, *r.y = dst.dy;
}

// Here 4096 is a full turn and a zoom of 256 is normal size. The matrix holds texture steps, the
// inverse of size: zoom 512 gives 0x10000 / 512 = 128, half a texel per pixel, so the picture is
// twice as large.
void BgAffinRotScaling(int bg, int angle, int texX, int texY, int zoomX, int zoomY) {
    // The lower limit prevents a division by zero and keeps the step within 16 bits: 0x10000 / 4
    // is 16384, while a zoom of 2 would give 32768 and overflow.
    if (zoomX < 4) zoomX = 4;
    if (zoomY < 4) zoomY = 4;
    SetAffine(bg, texX * 256, texY * 256, angle * 16, 0x10000 / zoomX, 0x10000 / zoomY);
}

// Multiplies the current matrix: first acts on the steps per screen line, second on the steps per
// screen column. 256 changes nothing and 512 halves the size in that direction. The reference
// point is not adjusted, so anchor again afterwards.
void BgAffinScaling(int bg, int first, int second) {
    AffineRegs r = Affine(bg);
    *r.pb = (s16)(*r.pb * first / 256);
    *r.pd = (s16)(*r.pd * first / 256);
    *r.pa = (s16)(*r.pa * second / 256);
    *r.pc = (s16)(*r.pc * second / 256);
}

// Makes the given texture point appear at the given screen point, using the matrix as it stands;
// call it after rotation and scaling. With pa = 256, pb = 0, screenX = 120 and texX = 64, x
// becomes 16384 - 30720 = -14336, or -56 pixels, and column 120 shows texel 64.
void BgAffinAnchoring(int bg, int screenX, int screenY, int texX, int texY) {
    AffineRegs r = Affine(bg);
    *r.x = texX * 256 - *r.pa * screenX - *r.pb * screenY;
    *r.y = texY * 256 - *r.pc * screenX - *r.pd * screenY;
}

// Finer units than BgAffinRotScaling: a full turn is 0x10000 * 16, zoom 0x10000 is normal size,
// and texture positions are already in 1/256 pixel. The limit of 1024 again keeps the step at
// 16384 or less.
void BgAffinRotScalingHighPrecision(int bg, int angle, int texX, int texY, int zoomX, int zoomY) {
    if (zoomX < 1024) zoomX = 1024;
    if (zoomY < 1024) zoomY = 1024;
    SetAffine(bg, texX, texY, angle / 16, (s32)(0x1000000 / zoomX), (s32)(0x1000000 / zoomY));
}

// The factors are 16.16 here, with 0x10000 changing nothing. The products are formed in 64 bits
// because a matrix value times such a factor can pass 32 bits.
void BgAffinScalingHighPrecision(int bg, int first, int second) {
    AffineRegs r = Affine(bg);
    *r.pb = (s16)((s64)*r.pb * first >> 16);
    *r.pd = (s16)((s64)*r.pd * first >> 16);
    *r.pa = (s16)((s64)*r.pa * second >> 16);
    *r.pc = (s16)((s64)*r.pc * second >> 16);
}

// Screen and texture points are both in 1/256 pixel, so the product with the 8.8 matrix is shifted
// down by 8. As with the plain version, the matrix has to be final first.
void BgAffinAnchoringHighPrecision(int bg, int screenX, int screenY, int texX, int texY) {
    AffineRegs r = Affine(bg);
    *r.x = (s32)(texX - (((s64)*r.pa * screenX + (s64)*r.pb * screenY) >> 8));
    *r.y = (s32)(texY - (((s64)*r.pc * screenX + (s64)*r.pd * screenY) >> 8));
}

// ---- Bitmap mode ----

constexpr int kMode4Width = 240, kMode4Height = 160;
// Pages begin 0xA000 bytes apart although a picture fills only 240 x 160 = 0x9600 bytes.
constexpr u32 kMode4PageBytes = 0xA000;

// One byte per pixel. Rows are handed out as halfwords because GBA video memory does not take
// single-byte writes.
static u16* Mode4Row(int page, int y) {
    return HlvPtr<u16>(HLV_VRAM_BASE + (u32)(page & 1) * kMode4PageBytes + (u32)y * kMode4Width);
}

// The bitmap begins with its width and height as two halfwords, followed by 8-bit pixels without
// row padding. A null bitmap or an empty clipped rectangle copies nothing.
void Mode4CopyRect(int page, const void* bitmap, int x, int y, int srcX, int srcY, int w, int h) {
    if (!bitmap) return;
    const u16* header = static_cast<const u16*>(bitmap);
    int bw = header[0], bh = header[1];
    const u8* pixels = static_cast<const u8*>(bitmap) + 4;
    // A width of -1 asks for the whole bitmap, and the h argument is then ignored.
    if (w == -1) w = bw, h = bh;
    // Both columns are rounded down to even, since pixels are written in pairs: x = 7 starts at 6.
    x &= ~1, srcX &= ~1;
    // Clip to the bitmap and to the screen: a rectangle that reaches past either copies the
    // part that lies inside both.
    if (srcX < 0 || srcY < 0 || x < 0 || y < 0) return;
    if (w > bw - srcX) w = bw - srcX;
    if (h > bh - srcY) h = bh - srcY;
    if (w > kMode4Width - x) w = kMode4Width - x;
    if (h > kMode4Height - y) h = kMode4Height - y;
    if (w <= 0 || h <= 0) return;
    // An odd width is rounded up to a whole pair, so w = 5 writes 6 pixels. As x is even and the
    // screen width too, the extra pixel stays within the row.
    int halves = (w + 1) / 2;
    for (int r = 0; r < h; r++) {
        u16* dst = Mode4Row(page, y + r) + x / 2;
        const u8* src = pixels + (srcY + r) * bw + srcX;
        for (int i = 0; i < halves; i++) {
            // The left pixel is the low byte. The right one is 0 when it would lie past the end of
            // the bitmap row, so the next row's first pixel is not pulled in.
            u8 lo = src[2 * i], hi = srcX + 2 * i + 1 < bw ? src[2 * i + 1] : 0;
            dst[i] = (u16)(lo | hi << 8);
        }
    }
}

// The value is a whole halfword, that is two pixels: pass 0x0505 to fill with colour 5, as a plain
// 5 would alternate colours 5 and 0. Clipping matches Mode4CopyRect, and an odd width is likewise
// rounded up.
void Mode4FillRect(int page, int x, int y, int w, int h, int value) {
    x &= ~1;
    if (x < 0 || y < 0) return;
    if (w > kMode4Width - x) w = kMode4Width - x;
    if (h > kMode4Height - y) h = kMode4Height - y;
    for (int r = 0; r < h; r++) {
        u16* dst = Mode4Row(page, y + r) + x / 2;
        for (int i = 0; i < (w + 1) / 2; i++) dst[i] = (u16)value;
    }
}

// ---- Palette and layers ----

void SetBlankBgColor(int r, int g, int b) {
    gPaletteBuffer[0] = (u16)((r & 31) | (g & 31) << 5 | (b & 31) << 10);
    EnablePaletteSync();
}

void WipeAllPalette() {
    memset(gPaletteBuffer, 0, sizeof(gPaletteBuffer));
    EnablePaletteSync();
}

constexpr u16 kDispBgBits = 0x0F00, kDispObjBit = 0x1000;
// Clears only the four BG bits and the sprite bit; video mode and window bits keep their values.
void DisableAllGfx() { gLCDControlBuffer.dispcnt &= (u16)~(kDispBgBits | kDispObjBit); }
// Turns on all four BGs and the sprites, including layers that were off before DisableAllGfx; no
// earlier state is remembered.
void EnableAllGfx() { gLCDControlBuffer.dispcnt |= (u16)(kDispBgBits | kDispObjBit); }

// There is a single archive, and a new call overwrites it. Fades compute from it rather than from
// the live buffer, so rounding does not build up from step to step.
void ArchiveCurrentPalettes() { memcpy(sPaletteArchive, gPaletteBuffer, sizeof(sPaletteArchive)); }

// Factor 0 is black, 256 the archived colours and 512 white; values outside are clamped. Each mask
// bit selects one palette, 0-15 for BGs and 16-31 for sprites, and unselected palettes are left
// untouched.
void WriteFadedPaletteFromArchive(int factor, u32 mask) {
    if (factor < 0) factor = 0;
    if (factor > 512) factor = 512;
    const bool toWhite = factor > 256;
    const u32 k = toWhite ? (u32)(factor - 256) : (u32)factor;
    for (int pal = 0; pal < 32; pal++) {
        if (!(mask >> pal & 1)) continue;
        const u16* src = sPaletteArchive + pal * 16;
        u16* dst = gPaletteBuffer + pal * 16;
        for (int i = 0; i < 16; i++) {
            u32 c = src[i], out = 0;
            for (int shift = 0; shift < 15; shift += 5) {
                u32 v = c >> shift & 31;
                // For a component of 20, factor 128 gives 20 * 128 >> 8 = 10. Factor 384 gives k =
                // 128 and 20 + (11 * 128 >> 8) = 25.
                v = toWhite ? v + ((31 - v) * k >> 8) : v * k >> 8;
                out |= v << shift;
            }
            dst[i] = (u16)out;
        }
    }
    EnablePaletteSync();
}

// ---- Screen fades ----

static BmFadeProc* BmFade(Proc* proc) { return reinterpret_cast<BmFadeProc*>(proc); }
constexpr u32 kFadeMaskAll = 0xFFFFFFFF, kFadeMaskBg = 0xFFFF;

// The layers off; sprites stay on when only the BG palettes fade.
static void BmFade_LayersOff(Proc* proc) {
    gLCDControlBuffer.dispcnt &= (u16)~kDispBgBits;
    if (BmFade(proc)->mask == kFadeMaskBg)
        gLCDControlBuffer.dispcnt |= kDispObjBit;
    else
        gLCDControlBuffer.dispcnt &= (u16)~kDispObjBit;
}

static void BmFade_Archive(Proc*) { ArchiveCurrentPalettes(); }
// Layers are switched on first so that the fade-out has something visible to fade, and the colours
// of this moment become its starting point.
static void BmFade_LayersOnArchive(Proc*) {
    EnableAllGfx();
    ArchiveCurrentPalettes();
}

// One step: false while the fade goes on. Progress is clamped so that a speed that does not
// divide 128 still ends on the exact end colours.
static bool BmFade_Step(BmFadeProc* p) {
    // At speed 50 the progress runs 50, 100, 128.
    p->progress = (s16)(p->progress + p->speed);
    if (p->progress > kBmFadeEnd) p->progress = kBmFadeEnd;
    return p->progress >= kBmFadeEnd;
}

// From black the factor climbs from 0 to 256, from white it falls from 512 to 256, so the last
// step restores the archived colours exactly.
static void BmFadeIn_Loop(Proc* proc) {
    BmFadeProc* p = BmFade(proc);
    bool done = BmFade_Step(p);
    WriteFadedPaletteFromArchive(p->white ? 512 - 2 * p->progress : 2 * p->progress, p->mask);
    // Comes after the palette write, so the layers do not appear with their full colours before
    // the first faded step.
    EnableAllGfx();
    if (done) Proc_End(proc);
}

// Moves the factor from 256 down to 0 for black or up to 512 for white, then hides the layers. The
// faded colours stay in the palette buffer, so new palettes have to be loaded before the next
// fade-in archives them.
static void BmFadeOut_Loop(Proc* proc) {
    BmFadeProc* p = BmFade(proc);
    bool done = BmFade_Step(p);
    WriteFadedPaletteFromArchive(p->white ? 256 + 2 * p->progress : 256 - 2 * p->progress, p->mask);
    if (done) {
        BmFade_LayersOff(proc);
        Proc_End(proc);
    }
}

// The layers are hidden for a frame before the palettes are archived, which leaves the caller that
// long to finish loading colours. Whatever is in the palette buffer then is what the fade ends on.
const ProcCmd ProcScr_BmFadeIN[] = {
    PROC_NAME("BmFadeIN"),
    PROC_CALL(BmFade_LayersOff),
    PROC_SLEEP(1),
    PROC_CALL(BmFade_Archive),
    PROC_REPEAT(BmFadeIn_Loop),
    PROC_END,
};

const ProcCmd ProcScr_BmFadeOUT[] = {
    PROC_NAME("BmFadeOUT"),
    PROC_SLEEP(1),
    PROC_CALL(BmFade_LayersOnArchive),
    PROC_REPEAT(BmFadeOut_Loop),
    PROC_END,
};

// A parent is blocked until the fade ends; without one the fade runs on its own in tree 4. The
// fields are set after the start, which works because both scripts sleep a frame before their
// loops.
static void StartBmFade(const ProcCmd* script, int speed, bool white, u32 mask, Proc* parent) {
    Proc* proc = parent ? Proc_StartBlocking(script, parent) : Proc_Start(script, PROC_TREE(4));
    if (!proc) return;
    BmFadeProc* p = BmFade(proc);
    p->white = white;
    p->progress = 0;
    // A speed of 0 or below would never reach the end and would hold a blocked parent for
    // ever.
    p->speed = (s16)(speed <= 0 ? 1 : speed > kBmFadeEnd ? kBmFadeEnd : speed);
    p->mask = mask;
    // The fade-in's first command hid the layers before the mask was known.
    if (script == ProcScr_BmFadeIN) BmFade_LayersOff(proc);
}

// The fade starters differ only in script, colour, palettes covered and blocking. The Blocked ones
// hold the parent, and those ending in 2 fade only the BG palettes and keep sprites on.
void NewFadeIn(int speed) { StartBmFade(ProcScr_BmFadeIN, speed, false, kFadeMaskAll, nullptr); }
void NewFadeOut(int speed) { StartBmFade(ProcScr_BmFadeOUT, speed, false, kFadeMaskAll, nullptr); }
void NewBlockedFadeIn(int speed, Proc* parent) { StartBmFade(ProcScr_BmFadeIN, speed, false, kFadeMaskAll, parent); }
void NewBlockedFadeOut(int speed, Proc* parent) { StartBmFade(ProcScr_BmFadeOUT, speed, false, kFadeMaskAll, parent); }
void NewFadeIn2(int speed) { StartBmFade(ProcScr_BmFadeIN, speed, false, kFadeMaskBg, nullptr); }
void NewFadeOut2(int speed) { StartBmFade(ProcScr_BmFadeOUT, speed, false, kFadeMaskBg, nullptr); }
void NewFadeInWhite(int speed) { StartBmFade(ProcScr_BmFadeIN, speed, true, kFadeMaskAll, nullptr); }
void NewBlockedFadeInWhite(int speed, Proc* parent) {
    StartBmFade(ProcScr_BmFadeIN, speed, true, kFadeMaskAll, parent);
}
void NewFadeOutWhite(int speed) { StartBmFade(ProcScr_BmFadeOUT, speed, true, kFadeMaskAll, nullptr); }
void NewBlockedFadeOutWhite(int speed, Proc* parent) {
    StartBmFade(ProcScr_BmFadeOUT, speed, true, kFadeMaskAll, parent);
}
void NewFadeInWhite2(int speed) { StartBmFade(ProcScr_BmFadeIN, speed, true, kFadeMaskBg, nullptr); }
void NewFadeOutWhite2(int speed) { StartBmFade(ProcScr_BmFadeOUT, speed, true, kFadeMaskBg, nullptr); }

int FadeInExists() { return Proc_Find(ProcScr_BmFadeIN) != nullptr; }
int FadeOutExists() { return Proc_Find(ProcScr_BmFadeOUT) != nullptr; }
// Stops a fade where it is: the final step is not run, so palettes keep their last faded colours
// and the layers their current state.
void EndFadeInOut() {
    Proc_EndEach(ProcScr_BmFadeIN);
    Proc_EndEach(ProcScr_BmFadeOUT);
}

// ---- BG effect player ----

static BmBgfxProc* Bgfx(Proc* proc) { return reinterpret_cast<BmBgfxProc*>(proc); }
static BmBgfxProc* FindBgfx() { return Bgfx(Proc_Find(ProcScr_BmBgfx)); }

constexpr u32 kBgfxDefaultStride = 0x4000;
constexpr int kBgfxPaletteBanks = 32;   // the palette buffer: 16 BG and 16 sprite palettes
// Entries a single frame may pass without showing one (loop marks, callbacks): more means a
// list that loops on nothing.
constexpr int kBgfxMaxEntriesPerFrame = 256;

// Kind 7 and kinds above 10 also count as an end, so the player stops at an entry it does not
// know.
static bool IsBgfxEnd(u8 kind) { return kind == BMBGFX_END || kind == BMBGFX_END_RESTORE || kind == 7 || kind > 10; }

// Two areas of VRAM, stride bytes apart, take turns: new tiles are loaded into one while the map
// still shows the other.
static u32 BgfxHalfOffset(const BmBgfxProc* p) { return p->vramOffset + p->half * p->stride; }

// With restore, puts back the tile base saved at the start and empties the map. Without it, the
// last picture stays on the BG.
static void BgfxEnd(Proc* proc, bool restore) {
    BmBgfxProc* p = Bgfx(proc);
    if (restore) {
        SetBackgroundTileDataOffset(p->bg, p->tileBase);
        BG_Fill(BG_GetMapBuffer(p->bg), 0);
        BG_EnableSync(p->bg);
    }
    Proc_End(proc);
}

static void BgfxShowMap(BmBgfxProc* p, const BmBgfxEntry* e) {
    u32 half = BgfxHalfOffset(p);
    int tileOffset;
    // Areas 0x8000 apart are reached by moving the BG's tile base, which goes in 0x4000 steps; the
    // rest becomes a tile offset. With vramOffset 0x1000 the second area is at 0x9000: base 0x8000
    // and offset 0x1000 / 32 = 128.
    if (p->stride == 0x8000) {
        SetBackgroundTileDataOffset(p->bg, half & ~0x3FFFu);
        tileOffset = (int)(half & 0x3FFF) / 32;
    } else {
        // The tile base stays put and the map entries are shifted instead. With the default stride
        // of 0x4000 the second area lies 512 tiles further on.
        tileOffset = (int)(half - GetBackgroundTileDataOffset(p->bg)) / 32;
    }
    u16* map = BG_GetMapBuffer(p->bg);
    const u16* src = static_cast<const u16*>(e->data);
    int count = e->size / 2;
    // 0x400 entries are one 32 x 32 map.
    if (count > 0x400) count = 0x400;
    // Keeps the flip bits and replaces the palette. Tile number plus offset must stay below 1024,
    // or the sum runs into the flip bits.
    for (int i = 0; i < count; i++) map[i] = (u16)(((src[i] & 0x3FF) + tileOffset) | (src[i] & 0x0C00) | p->bank << 12);
    BG_EnableSync(p->bg);
    // The area just shown is now in use, so the next tiles go to the other one, from its start.
    p->half ^= 1;
    p->partialOffset = 0;
}

// Handles one showing entry per run, passing over loop marks and callbacks on the way. An entry
// with duration d holds the list for d + 1 frames: the run that handles it and d runs that count
// down.
static void BmBgfx_Loop(Proc* proc) {
    BmBgfxProc* p = Bgfx(proc);
    if (p->frameCounter > 0) {
        p->frameCounter--;
        return;
    }
    // Reached once the wait entry's own duration has run out; the list then stands still until
    // BmBgfxAdvance clears the flag.
    if (p->waiting) return;
    for (int n = 0; n < kBgfxMaxEntriesPerFrame; n++) {
        const BmBgfxEntry* e = p->current;
        if (IsBgfxEnd(e->kind)) {
            BgfxEnd(proc, e->kind == BMBGFX_END_RESTORE);
            return;
        }
        // Advanced before the entry is handled, so a loop start records the entry after itself,
        // and a jump back does not reset the repeat counter.
        p->current++;
        switch (e->kind) {
        case BMBGFX_TILES:
            memcpy(HlvPtr(HLV_VRAM_BASE + BgfxHalfOffset(p) + p->partialOffset), e->data, e->size);
            // Several tile entries can fill one area over several frames; the offset adds up until
            // a map entry shows the area and resets it.
            p->partialOffset += e->size;
            break;
        case BMBGFX_TILES_COMPRESSED:
            Decompress(e->data, HlvPtr(HLV_VRAM_BASE + BgfxHalfOffset(p) + p->partialOffset));
            p->partialOffset += GetDataSize(e->data);
            break;
        case BMBGFX_MAP:
            BgfxShowMap(p, e);
            break;
        case BMBGFX_PALETTE: {
            // Size palettes from the bank, as far as the palette buffer reaches.
            const int room = kBgfxPaletteBanks - (p->bank & 15);
            int count = e->size;
            if (count > room) {
                PORT_LOG_LIMITED(4, "[frame] BG effect list %p: %d palettes from bank %d pass the palette buffer; %d kept\n",
                                 (const void*)p->frames, count, p->bank & 15, room);
                count = room;
            }
            CopyToPaletteBuffer(e->data, (p->bank & 15) * 32, count * 32);
            break;
        }
        case BMBGFX_LOOP_START:
            p->loopStart = p->current;
            p->repeatCounter = 0;
            continue;
        case BMBGFX_LOOP_END:
            // The duration byte counts the repeats; 0 repeats for as long as looping is on.
            if (p->loopEnable && p->loopStart && (e->duration == 0 || p->repeatCounter < e->duration)) {
                p->repeatCounter++;
                p->current = p->loopStart;
            }
            continue;
        case BMBGFX_CALLBACK:
            if (p->callback) p->callback(proc);
            // Counts the callback entries passed, even when no callback is set.
            p->callCount++;
            continue;
        case BMBGFX_WAIT:
            p->waiting = 1;
            p->frameCounter = e->duration;
            return;
        }
        p->frameCounter = e->duration;
        return;
    }
    PORT_LOG_LIMITED(4, "[frame] BG effect list %p loops without showing a frame; effect ended\n",
                     (const void*)p->frames);
    BgfxEnd(proc, false);
}

const ProcCmd ProcScr_BmBgfx[] = {
    PROC_NAME("BmBgfx"),
    PROC_REPEAT(BmBgfx_Loop),
    PROC_END,
};

// Starts playing a list that is kept by pointer and must stay valid while the effect runs. It also
// has to contain an end entry, as the length count below stops only there. A null list starts
// nothing.
Proc* StartBmBgfx(const BmBgfxEntry* frames, int bg, int scrollX, int scrollY, int vramOffset, int stride, int bank,
                  int userValue, Proc* parent) {
    if (!frames) return nullptr;
    BmBgfxProc* p = Bgfx(Proc_Start(ProcScr_BmBgfx, OrTree(parent, 3)));
    bg &= 3;
    p->frames = p->current = frames;
    p->loopStart = nullptr;
    p->bg = (u8)bg;
    p->bank = (u8)(bank & 15);
    p->half = 0;
    p->tileBase = GetBackgroundTileDataOffset(bg);
    // A negative offset uses the BG's present tile base, and a negative stride the default of
    // 0x4000.
    p->vramOffset = vramOffset < 0 ? p->tileBase : (u32)vramOffset;
    p->stride = stride < 0 ? kBgfxDefaultStride : (u32)stride;
    p->partialOffset = 0;
    p->frameCounter = 0;
    p->repeatCounter = 0;
    p->loopEnable = 1;
    p->waiting = 0;
    p->callback = nullptr;
    p->callCount = 0;
    p->userValue = userValue;
    // Adds up the frames of a single pass, duration + 1 per entry. Repeats and time spent waiting
    // for BmBgfxAdvance are not included.
    s32 total = 0;
    for (const BmBgfxEntry* e = frames; !IsBgfxEnd(e->kind); e++)
        if (e->kind <= BMBGFX_PALETTE || e->kind == BMBGFX_WAIT) total += e->duration + 1;
    p->totalDuration = total;
    BG_SetPosition(bg, (-scrollX) & 0xFF, (-scrollY) & 0xFF);
    return reinterpret_cast<Proc*>(p);
}

// Returns 1 while an effect player exists and 0 once there is none.
int CheckBmBgfxDone() { return FindBgfx() != nullptr; }
// Releases a wait entry, and also cuts short the remaining time of any other entry, so the next
// one is handled on the player's next run.
void BmBgfxAdvance() {
    if (BmBgfxProc* p = FindBgfx()) p->waiting = 0, p->frameCounter = 0;
}
void EndBmBgfx() { Proc_EndEach(ProcScr_BmBgfx); }
// Looping is on from the start. Turning it off lets the current pass finish and then continue past
// the loop end.
void BmBgfxSetLoopEN(int on) {
    if (BmBgfxProc* p = FindBgfx()) p->loopEnable = (u8)(on != 0);
}
// Set this after StartBmBgfx, which clears the callback.
void BmBgfxSetCallback(ProcFunc callback) {
    if (BmBgfxProc* p = FindBgfx()) p->callback = callback;
}

// ---- Palette mixer ----

static MixPaletteProc* Mix(Proc* proc) { return reinterpret_cast<MixPaletteProc*>(proc); }

// Fades the palettes from source to target and back, for as long as the proc lives. The phase
// wraps only at its upper end, so the speed has to be positive for the cycle to work.
static void MixPalette_Loop(Proc* proc) {
    MixPaletteProc* p = Mix(proc);
    // A full turn of the phase is back at the source colours: at speed 8, every 32 frames.
    p->phase = (s16)(p->phase + p->speed);
    if (p->phase >= 256) p->phase = 0;
    // The weight rises to 128 and falls again: phase 64 and phase 192 both give 64, an even mix,
    // where components 10 and 20 become 15.
    int w = p->phase < 128 ? p->phase : 256 - p->phase;
    int n = p->count * 16;
    u16* dst = gPaletteBuffer + p->first * 16;
    // The second condition stops at the end of the 512-entry palette buffer when first and count
    // together reach past it.
    for (int i = 0; i < n && p->first * 16 + i < 512; i++) {
        u32 s = p->source[i], t = p->target[i], out = 0;
        for (int shift = 0; shift < 15; shift += 5) {
            u32 v = ((s >> shift & 31) * (u32)(128 - w) + (t >> shift & 31) * (u32)w) / 128;
            out |= v << shift;
        }
        dst[i] = (u16)out;
    }
    EnablePaletteSync();
}

const ProcCmd ProcScr_MixPalette[] = {
    PROC_NAME("MixPalette"),
    PROC_REPEAT(MixPalette_Loop),
    PROC_END,
};

// Both colour arrays are read on every run and must stay valid, with 16 colours for each of the
// count palettes. They should not be the palettes being written, or each result would feed into
// the next. Banks 16 to 31 are the sprite palettes.
Proc* StartMixPalette(const u16* source, const u16* target, int speed, int bank, int count, Proc* parent) {
    if (!source || !target) return nullptr;
    MixPaletteProc* p = Mix(Proc_Start(ProcScr_MixPalette, OrTree(parent, 3)));
    p->source = source;
    p->target = target;
    p->speed = (s16)speed;
    p->first = (u8)(bank & 31);
    p->count = (u8)count;
    p->phase = 0;
    return reinterpret_cast<Proc*>(p);
}

void EndMixPalette() { Proc_EndEach(ProcScr_MixPalette); }

// ---- Sprite animation, offsets and strings ----

Proc* StartSpriteAnimfx(const void* image, const u16* palette, const void* animScript, int x, int y, int order,
                        int paletteBank, int paletteCount, int tile, int layer) {
    // The image and the palette are both optional; null means they are already loaded at that tile
    // and bank.
    if (image) Decompress(image, HlvPtr(0x06010000 + 32u * (u32)(tile % 1024)));
    if (palette) CopyToPaletteBuffer(palette, (16 + (paletteBank & 15)) * 32, paletteCount * 32);
    return reinterpret_cast<Proc*>(APProc_Create(animScript, x, y, tile + (paletteBank & 15) * 4096, order, layer));
}

int GetBgXOffset(int bg) { return gLCDControlBuffer.bgoffset[bg & 3].x; }
int GetBgYOffset(int bg) { return gLCDControlBuffer.bgoffset[bg & 3].y; }

// Copies the terminator too and returns its position, so calls can be chained by passing the
// result on as dst. The buffer needs room for strlen(src) + 1 bytes, and the two must not overlap.
char* AppendString(const char* src, char* dst) {
    size_t n = strlen(src);
    memcpy(dst, src, n + 1);
    return dst + n;
}

// Keeps the string terminated after each character, so it needs two free bytes; the returned
// pointer is again the terminator.
char* AppendCharacter(int c, char* dst) {
    dst[0] = (char)c;
    dst[1] = 0;
    return dst + 1;
}
