// The world map's scanline tables, their HBlank handler and the horizon fade.
#include "game/worldmap/gmhblank.h"
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/spline.h"
#include "game/engine/sysutil.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

constexpr int kMark = 8;
constexpr u8 kTablesOn = 0x04;
constexpr int kSetWords = kWmScanlineChannels * kWmScanlineLines;

u16* Table(int set, int channel) { return &gWmScanlineTables[set * kSetWords + channel * kWmScanlineLines]; }

void WriteLine(int line) {
    WmHblankSt& st = gWmHblankSt;
    for (int c = 0; c < kWmScanlineChannels; c++)
        if (st.active[c]) *HlvPtr<volatile u16>(st.active[c]) = Table(st.inUseSet & 1, c)[line];
}

// ---- The horizon fade ----

struct GmapLineFadeProc {
    u8 header[41];
    u8 kind;          // 0x29
    s16 frame;        // 0x2A
    s16 duration;     // 0x2C
};
// The fade's fields are laid over the engine's Proc by a cast, so the struct may not outgrow 108
// bytes.
static_assert(sizeof(GmapLineFadeProc) <= 108);

GmapLineFadeProc* LineFade(Proc* proc) { return reinterpret_cast<GmapLineFadeProc*>(proc); }

void LineFade_Init(Proc* proc) {
    GmapLineFadeProc* fade = LineFade(proc);
    fade->frame = 0;
    if (fade->kind == 2) {
        fade->duration = 100;
        NewFadeIn(1);
    } else {
        fade->duration = 50;
        NewFadeIn(2);
    }
    u16* shown = GetWorldMapHblankBuffer(0, 0);
    // 16 is full darkening. It goes straight into the set shown next, because LineFade_Loop has
    // not flipped yet.
    for (int i = 0; i < kWmScanlineLines; i++) shown[i] = 16;
    SetWorldMapHblankDest(0, REG_ADDR_BLDY);
    SetBlendConfig(3, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    // Bits 8 to 12 switch BG0 to BG3 and the sprites: BG0 goes off, the rest on.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x1F00) | 0x1E00);
    gWmHblankSt.status |= kTablesOn;
}

void LineFade_Loop(Proc* proc) {
    GmapLineFadeProc* fade = LineFade(proc);
    if (fade->frame >= fade->duration) {
        Proc_Break(proc);
        return;
    }
    u16* back = GetWorldMapHblankBuffer(0, 1);
    for (int i = 0; i < kWmScanlineLines; i++) back[i] = (u16)GmapLineFadeValue(i, fade->frame, fade->duration);
    FlipWorldMapHblankBuffer();
    fade->frame++;
}

// The channel is let go too: the text bar may turn the tables on again later.
void LineFade_OnEnd(Proc*) {
    // Clearing the bit stops the text bar's channels as well, until WmHblankTablesOn runs again.
    gWmHblankSt.status &= (u8)~kTablesOn;
    gWmHblankSt.pending[0] = 0;
    SetDefaultColorEffects();
}

}  // namespace

const ProcCmd ProcScr_GmapLineFade[] = {
    PROC_NAME("Gmap Line Fade"),
    PROC_MARK(kMark),
    PROC_ONEND(LineFade_OnEnd),
    PROC_CALL(LineFade_Init),
    PROC_REPEAT(LineFade_Loop),
    PROC_END,
};

void SetWorldMapHblank() { SetPrimaryHBlankHandler(WorldMapHblank); }

void ClearWmHblank() {
    // The handler goes first, so it cannot run on half-cleared tables.
    SetPrimaryHBlankHandler(nullptr);
    std::memset(gWmScanlineTables, 0, sizeof gWmScanlineTables);
    std::memset(&gWmHblankSt, 0, sizeof gWmHblankSt);
}

u16* GetWorldMapHblankBuffer(int channel, int back) {
    if (channel < 0 || channel >= kWmScanlineChannels) channel = 0;
    // The result belongs to the current flip state: fetch the pointer again after each flip.
    int set = (gWmHblankSt.shownNext + (back ? 1 : 0)) & 1;
    return Table(set, channel);
}

void FlipWorldMapHblankBuffer() { gWmHblankSt.shownNext ^= 1; }

void WmHblankTablesOn() { gWmHblankSt.status |= kTablesOn; }

int SetWorldMapHblankDest(int channel, u32 address) {
    if (channel < 0 || channel >= kWmScanlineChannels) {
        PORT_LOG_LIMITED(4, "[worldmap] scanline channel %d does not exist (0-2)\n", channel);
        return 0;
    }
    // The + 2 keeps the whole 16-bit write inside the region. A refused address leaves the earlier
    // destination pending.
    bool io = address >= HLV_IO_BASE && address + 2 <= HLV_IO_BASE + HLV_IO_SIZE;
    bool palette = address >= HLV_PLTT_BASE && address + 2 <= HLV_PLTT_BASE + HLV_PLTT_SIZE;
    if (address != 0 && !(io || palette)) {
        PORT_LOG_LIMITED(4, "[worldmap] scanline channel %d: 0x%08X is no register nor palette colour; refused\n",
                         channel, address);
        return 0;
    }
    gWmHblankSt.pending[channel] = address;
    return 1;
}

void WorldMapHblank() {
    WmHblankSt& st = gWmHblankSt;
    int vcount = REG_VCOUNT;
    int line = vcount + 1;
    if (line < kWmScanlineLines && st.inUse) WriteLine(line);
    if (vcount == 159) {
        if (st.status & kTablesOn) {
            st.inUse = 1;
            st.inUseSet = st.shownNext;
            std::memcpy(st.active, st.pending, sizeof st.active);
        } else {
            st.inUse = 0;
        }
    } else if (vcount == 227 && st.inUse) {
        WriteLine(0);
    }
}

void StartGmapLineFade(int kind, Proc* parent) {
    Proc* proc = Proc_Start(ProcScr_GmapLineFade, parent ? parent : PROC_TREE(3));
    // LineFade_Init picks the duration from kind, so this store must come before the script's
    // first call.
    if (proc) LineFade(proc)->kind = (u8)kind;
}

int GmapLineFadeExists() { return Proc_Find(ProcScr_GmapLineFade) != nullptr; }

int GmapLineFadeValue(int line, int frame, int duration) {
    if (line >= 80) line = 159 - line;
    s32 a = _DivArm2(frame, duration, 0);
    s32 b = -a * 128 / 4096;
    if (line >= b + 128) return 0;
    if (line < b + 80) return 16;
    return 16 * (4096 - _DivArm2(line - b - 80, 48, 0)) / 4096;
}
