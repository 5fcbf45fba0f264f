// The sprite-frame player: frame words from the cartridge drawn outside the anim pool.
#include "game/banim/ekrsubanime.h"
#include "game/engine/ais.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/memmap.h"

namespace {

// Plays a list of 32-bit frame words, one step per run of its task. NewEkrsubAnimeEmulator stores
// the list, position and OAM bases in the proc, and the task reads the next word when its timer is
// 0, then draws the current frame through a temporary Anim on the stack. Since the list is read in
// place through a pointer, it has to stay valid while the task lives.
void EkrsubAnimeEmulatorMain(Proc* proc) {
    EkrSubAnimeEmulatorProc* p = reinterpret_cast<EkrSubAnimeEmulatorProc*>(proc);
    if (p->timer == 0) {
        const u32 word = p->list[p->index];
        const u32 kind = (word >> 24) & 0x3F;
        if (kind == 0) {
            // Modes 1 and 2 set the timer to 1 so that the decrement below brings it to 0 and the
            // next run reads a word again. Mode 2 steps back to the word before the end word and
            // replays it, while mode 0 ends without drawing.
            switch (p->endMode) {
            case 0: Proc_Break(proc); return;
            case 1: p->timer = 1; p->index = 0; break;
            case 2: p->timer = 1; p->index = (s16)(p->index - 1); break;
            default: break;
            }
        } else if (kind == 4) {
            p->timer = (s16)(word & 0xFFFF);
            p->index++;
        } else {
            const u32 data = word & 0x0FFFFFFC;
            // A frame outside the cartridge is no sprite data of ours: nothing is drawn.
            if (PortMemInHlvMap(data)) p->current = HlvPtr<const void>(data);
            else PORT_LOG_LIMITED(1, "[banim] a sprite-frame list names sprite data at 0x%08X: not drawn\n", data);
            // The duration has five bits: the low two, and bits 28-30 as its upper three. For
            // 0x28001236 the data is 0x08001234 and the duration 2 + 8 = 10 runs.
            p->timer = (s16)((word & 3) | ((word >> 26) & 0x1C));
            p->index++;
        }
    }
    p->timer--;
    if (p->hidden || !p->current) return;
    Anim anim{};
    anim.xPosition = (s16)(p->baseX + p->xOffset);
    anim.yPosition = (s16)(p->baseY + p->yOffset);
    anim.oam2Base = (u16)p->oam2Base;
    anim.oamBase = p->oamBase;
    anim.pSpriteData = p->current;
    AnimDisplay(&anim);
}

const ProcCmd ProcScr_ekrsubAnimeEmulator[] = {
    PROC_NAME("ekrsubAnimeEmulator"),
    PROC_REPEAT(EkrsubAnimeEmulatorMain),
    PROC_END,
};

}  // namespace

EkrSubAnimeEmulatorProc* NewEkrsubAnimeEmulator(int x, int y, const u32* list, int endMode, u32 oam2Base, u32 oamBase,
                                                Proc* parent) {
    EkrSubAnimeEmulatorProc* p =
        reinterpret_cast<EkrSubAnimeEmulatorProc*>(Proc_Start(ProcScr_ekrsubAnimeEmulator, parent));
    // A zero timer makes the first run read list[0].
    p->timer = 0;
    p->index = 0;
    p->endMode = (u8)endMode;
    p->hidden = 0;
    p->baseX = (s16)x;
    p->xOffset = 0;
    p->baseY = (s16)y;
    p->yOffset = 0;
    p->list = list;
    p->current = nullptr;
    p->oam2Base = oam2Base;
    p->oamBase = oamBase;
    return p;
}
