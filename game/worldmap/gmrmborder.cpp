// The large map's nation highlight.
#include "game/worldmap/gmrmborder.h"
#include <cstdio>
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/event/evcmd_wm.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Each highlight is a proc of its own that slides in, waits for its end flag and slides out. The
// slot chosen at the start fixes both its tiles in video memory and its row on the screen. A
// second proc, shared by all highlights, pulses their common palette and stops by itself once no
// highlight is left. Callers address highlights by nation, and a negative index means all of them.
constexpr int kMark = 8;
constexpr int kHalfTiles = 8;
constexpr int kSemiTransparent = 0x400;   // the sprites' first attribute
// One 64 x 32 sprite.
constexpr u16 kHalfObject[4] = {1, 0x4000, 0xC000, 0x0000};

GmRmBorderProc* Border(Proc* proc) { return reinterpret_cast<GmRmBorderProc*>(proc); }

// Slots are not booked anywhere else: one is taken for as long as a live highlight carries it, the
// slide out included.
bool SlotTaken(int slot) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_GmapRmBorder1);
    while (Proc* proc = Proc_FindNext(&it))
        if (Border(proc)->slot == slot) return true;
    return false;
}

void Draw(const GmRmBorderProc* b) {
    const int y = kGmRmBorderY + b->slot * kGmRmBorderRowGap;
    // A slot is 4096 / 32 = 128 tiles, so slot 2 starts at tile 256 and is drawn at y 24 + 2 * 40
    // = 104.
    const int tile = (int)(b->slot * kGmRmBorderSlotBytes / 32);
    for (int half = 0; half < 2; half++) {
        // The halves move apart. At the full distance of 120 the left one is at 56 - 120 = -64 and
        // the right one at 56 + 64 + 120 = 240, both just outside the screen and skipped below.
        const int x = kGmRmBorderX + half * 64 + (half ? b->offset[1] : -b->offset[0]);
        if (x <= -64 || x >= 240) continue;
        // A sprite's x has 9 bits, so -20 is passed as 492 and wraps back in from the left.
        PutSpriteExt(kGmRmBorderLayer, x & 0x1FF, (y & 0xFF) | kSemiTransparent, kHalfObject,
                     (tile + half * kHalfTiles) | kGmRmBorderPalette << 12);
    }
}

// Multiplying before dividing keeps the steps even: 22 frames left give 120, 11 give 60 and 0
// gives 0.
void SetOffsets(GmRmBorderProc* b, int remaining) {
    const int d = kGmRmBorderSlideDistance * remaining / kGmRmBorderSlideFrames;
    b->offset[0] = b->offset[1] = (s16)d;
}

void Border_SlideIn(Proc* proc) {
    GmRmBorderProc* b = Border(proc);
    b->frame++;
    SetOffsets(b, kGmRmBorderSlideFrames - b->frame);
    Draw(b);
    if (b->frame >= kGmRmBorderSlideFrames) {
        // The slide out counts with the same field and needs it to start from 0.
        b->frame = 0;
        Proc_Break(proc);
    }
}

void Border_Wait(Proc* proc) {
    GmRmBorderProc* b = Border(proc);
    // The flag is read only here, so a highlight told to go while sliding in finishes that slide
    // first.
    if (b->ending) {
        Proc_Break(proc);
        return;
    }
    Draw(b);
}

void Border_SlideOut(Proc* proc) {
    GmRmBorderProc* b = Border(proc);
    b->frame++;
    SetOffsets(b, b->frame);
    // At the last frame both halves are off the screen, so nothing is drawn.
    if (b->frame >= kGmRmBorderSlideFrames) {
        Proc_Break(proc);
        return;
    }
    Draw(b);
}

// The highlights' colours pulse from half to whole brightness and back, 45 frames each way.
struct GmRmBorderPalProc {
    u8 header[41];
    u8 pad29;
    s16 frame;   // 0x2A
};

void BorderPal_Loop(Proc* proc) {
    auto* p = reinterpret_cast<GmRmBorderPalProc*>(proc);
    if (!Proc_Find(ProcScr_GmapRmBorder1)) {
        Proc_Break(proc);
        return;
    }
    const u16* colours = static_cast<const u16*>(FindContentAsset("Pal_GmapRmBorder"));
    p->frame = (s16)((p->frame + 1) % (2 * kGmRmBorderPulseHalf));
    if (!colours) return;
    // The frame runs from 0 to 89 and t goes up to 45 and down again: frame 44 gives 44, 45 gives
    // 45 and 89 gives 1.
    const int t = p->frame < kGmRmBorderPulseHalf ? p->frame : 2 * kGmRmBorderPulseHalf - p->frame;
    u16* out = &gPaletteBuffer[0x100 + kGmRmBorderPalette * 16];
    for (int i = 0; i < 16; i++) {
        u16 colour = 0;
        for (int shift = 0; shift < 15; shift += 5) {
            const int c = (colours[i] >> shift) & 31;
            // Half the channel plus a share of the other half: for 30, t 0 gives 15 and t 45 gives
            // 15 + 15 = 30. Working from the asset's colours rather than the buffer keeps rounding
            // from building up.
            colour = (u16)(colour | ((c / 2 + c * t / (2 * kGmRmBorderPulseHalf)) & 31) << shift);
        }
        out[i] = colour;
    }
    // The colours went straight into the buffer, so the transfer has to be asked for.
    EnablePaletteSync();
}

bool Matches(Proc* proc, int index) { return index < 0 || Border(proc)->nation == index; }

}  // namespace

// clang-format off
const ProcCmd ProcScr_GmapRmBorder1[] = {
    PROC_NAME("GmapRmBorder1"),
    PROC_MARK(kMark),
    PROC_REPEAT(Border_SlideIn),
    PROC_REPEAT(Border_Wait),
    PROC_REPEAT(Border_SlideOut),
    PROC_END,
};

const ProcCmd ProcScr_GmapRmBorderPal[] = {
    PROC_MARK(kMark),
    PROC_REPEAT(BorderPal_Loop),
    PROC_END,
};
// clang-format on

Proc* WmShowNationHighlightedMap(int nation, Proc* parent) {
    if (nation < 0 || nation >= kGmRmBorderNations) {
        PORT_LOG_LIMITED(4, "[wm] nation %d has no highlight\n", nation);
        return nullptr;
    }
    int slot = 0;
    while (slot < kGmRmBorderSlots && SlotTaken(slot)) slot++;
    if (slot == kGmRmBorderSlots) {
        PORT_LOG_LIMITED(4, "[wm] nation %d: three highlights show already\n", nation);
        return nullptr;
    }
    char symbol[32];
    // The tiles go into the slot before its proc exists. With no picture the proc still starts and
    // holds the slot.
    std::snprintf(symbol, sizeof symbol, "Img_GmapRmBorder_%d", nation);
    if (const void* image = FindContentAsset(symbol))
        DecompressBounded(image, HlvPtr<void>(kGmRmBorderVram + slot * kGmRmBorderSlotBytes), kGmRmBorderSlotBytes);
    else
        PORT_LOG_LIMITED(4, "[wm] %s is not in the content set: the highlight shows no picture\n", symbol);
    Proc* proc = parent ? Proc_Start(ProcScr_GmapRmBorder1, parent) : Proc_Start(ProcScr_GmapRmBorder1, PROC_TREE(3));
    if (!proc) return nullptr;
    GmRmBorderProc* b = Border(proc);
    b->nation = (u8)nation;
    b->slot = (u8)slot;
    b->ending = 0;
    b->frame = 0;
    // Starts with the halves fully apart, where Draw would show neither.
    SetOffsets(b, kGmRmBorderSlideFrames);
    // One palette proc serves all highlights, and it is not a child of this one because it must go
    // on while others still show.
    if (!Proc_Find(ProcScr_GmapRmBorderPal)) Proc_Start(ProcScr_GmapRmBorderPal, PROC_TREE(3));
    return proc;
}

void WmShowNationHighlightedMap(int nation) { WmShowNationHighlightedMap(nation, nullptr); }

// Asks for the slide out only; the highlight counts as active until that is done.
void SetGmapRmBorder1FlagForIndex(int index) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_GmapRmBorder1);
    while (Proc* proc = Proc_FindNext(&it))
        if (Matches(proc, index)) Border(proc)->ending = 1;
}

// Removes the highlight at once, with no slide out, and so frees its slot.
void EndGmapRmBorder1(int index) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_GmapRmBorder1);
    while (Proc* proc = Proc_FindNext(&it))
        if (Matches(proc, index)) Proc_End(proc);
}

int IsGmapRmBorder1ActiveAtIndex(int index) {
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_GmapRmBorder1);
    while (Proc* proc = Proc_FindNext(&it))
        if (Matches(proc, index)) return 1;
    return 0;
}
