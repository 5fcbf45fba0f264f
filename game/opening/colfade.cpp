// The colour fades.
#include "game/opening/colfade.h"
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/log.h"

namespace {

// The saved colours of the range, indexed like the palette buffer.
u16 sColFadePalBackup[512];

// This overlay shares storage with a Proc: the 41 header bytes belong to the engine, and the
// assert keeps the whole within 108 bytes. The fields beyond the header are filled by Start right
// after the proc is created.
struct ColFadeProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;   // 0x2C: 0-256
    u16 pad2E;
    u32 target;    // 0x30
    s32 first;     // 0x34
    s32 count;     // 0x38
    u16 step;      // 0x3C
};
static_assert(sizeof(ColFadeProc) <= 108);
ColFadeProc* Fade(Proc* proc) { return reinterpret_cast<ColFadeProc*>(proc); }

// Relies on Start having set first and count. Colours are two bytes each, and the backup uses the
// same indices as the palette buffer, so restoring needs no offset.
void SaveRange(const ColFadeProc* p) {
    std::memcpy(sColFadePalBackup + p->first, gPaletteBuffer + p->first, 2 * p->count);
}

void Out_Save(Proc* proc) { SaveRange(Fade(proc)); }

// One frame: the mix at the counter; the last frame puts the end colours exactly.
void Step(Proc* proc, bool out) {
    ColFadeProc* p = Fade(proc);
    for (int i = p->first; i < p->first + p->count; i++) {
        u16 saved = sColFadePalBackup[i], target = (u16)p->target;
        // ColFadeMix gives its second colour the full weight at counter 0 and none at 256. The
        // arguments are therefore swapped: a fade out begins at the saved colour, a fade in at the
        // target.
        gPaletteBuffer[i] = out ? ColFadeMix(target, saved, p->counter) : ColFadeMix(saved, target, p->counter);
    }
    p->counter = (s16)(p->counter + p->step);
    // With step 16 the counter draws 0, 16 up to 240, and the sixteenth call reaches 256 and
    // overwrites its own mix with the end colours. The step is capped at 256, so the sum stays
    // within s16.
    if (p->counter >= 256) {
        p->counter = 256;
        for (int i = p->first; i < p->first + p->count; i++)
            gPaletteBuffer[i] = out ? (u16)p->target : sColFadePalBackup[i];
        Proc_Break(proc);
    }
    EnablePaletteSync();
}

void Out_Loop(Proc* proc) { Step(proc, true); }
void In_Loop(Proc* proc) { Step(proc, false); }

Proc* Start(const ProcCmd* script, int step, int type, u16 target, Proc* parent) {
    if (type != 0) {
        PORT_LOG_LIMITED(4, "[opening] colour fade: range type %d is none the palette buffer holds; not faded\n", type);
        return nullptr;
    }
    // A zero step would never reach 256, and a blocked parent would wait forever. Without a parent
    // the fade runs by itself on tree 3.
    if (step <= 0) step = 1;
    Proc* proc = parent ? Proc_StartBlocking(script, parent) : Proc_Start(script, PROC_TREE(3));
    if (!proc) return nullptr;
    ColFadeProc* p = Fade(proc);
    p->counter = 0;
    p->target = target & 0x7FFF;
    p->first = kColFadeFirst;
    p->count = kColFadeCount;
    p->step = (u16)(step > 256 ? 256 : step);
    return proc;
}

}  // namespace

// The weight falls as t grows: t 256 gives from, t 0 gives to. From 31 to 0 at t 128 the change is
// -3968 / 256, cut to -15, so the channel becomes 16.
u16 ColFadeMix(u16 from, u16 to, int t) {
    u16 out = 0;
    for (int k = 0; k < 3; k++) {
        int a = from >> (5 * k) & 0x1F, b = to >> (5 * k) & 0x1F;
        out |= (u16)((a + (b - a) * (256 - t) / 256) << (5 * k));
    }
    return out;
}

const ProcCmd ProcScr_ColFadeOut[] = {
    PROC_NAME("ColFadeOut"),
    PROC_SLEEP(2),
    PROC_CALL(Out_Save),
    PROC_YIELD,
    PROC_REPEAT(Out_Loop),
    PROC_END,
};

// There is no save step here, unlike the fade out: NewColFadeIn has already blacked the range by
// the time this script runs, so a save now would store black.
const ProcCmd ProcScr_ColFadeIn[] = {
    PROC_NAME("ColFadeIn"),
    PROC_SLEEP(2),
    PROC_YIELD,
    PROC_REPEAT(In_Loop),
    PROC_END,
};

Proc* NewColFadeOut(int step, int type, u16 target, Proc* parent) {
    return Start(ProcScr_ColFadeOut, step, type, target, parent);
}

Proc* NewColFadeIn(int step, int type, u16 target, Proc* parent) {
    Proc* proc = Start(ProcScr_ColFadeIn, step, type, target, parent);
    if (!proc) return nullptr;
    // The save must come after Start, which sets the range, and before the memset, which destroys
    // the colours to be restored.
    SaveRange(Fade(proc));
    std::memset(gPaletteBuffer + kColFadeFirst, 0, 2 * kColFadeCount);
    EnablePaletteSync();
    return proc;
}
