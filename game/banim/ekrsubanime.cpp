// The sprite-frame player: each frame word names sprite data and how long it shows; a word
// whose command bits are 4 pauses; a word without them ends the list, which ends the task,
// starts it again or keeps the last frame by the end mode.
#include "game/banim/ekrsubanime.h"
#include "game/engine/ais.h"
#include "game/engine/proc_script.h"
#include "port/hlv_map.h"

static void EkrsubAnimeEmulatorMain(Proc* proc) {
    EkrsubAnimeEmulatorProc* p = reinterpret_cast<EkrsubAnimeEmulatorProc*>(proc);
    if (p->timer == 0) {
        u32 word = p->frames ? p->frames[p->index] : 0;
        int command = (int)(word >> 24 & 0x3F);
        if (command == 0) {
            switch (p->endMode) {
            case 0: Proc_Break(proc); return;
            case 1: p->timer = 1; p->index = 0; break;
            case 2: p->timer = 1; p->index = (s16)(p->index - 1); break;
            default: break;
            }
        } else if (command == 4) {
            p->timer = (s16)(word & 0xFFFF);
            p->index++;
        } else {
            p->sprite = HlvPtr<const void>(word & 0x0FFFFFFC);
            p->timer = (s16)((word & 3) | (word >> 26 & 0x1C));
            p->index++;
        }
    }
    p->timer--;
    if (p->hidden || !p->sprite) return;
    Anim anim{};
    anim.xPosition = (s16)(p->x + p->xOffset);
    anim.yPosition = (s16)(p->y + p->yOffset);
    anim.oam2Base = (u16)p->oam2Base;
    anim.oamBase = p->oamBase;
    anim.pSpriteData = p->sprite;
    AnimDisplay(&anim);
}

const ProcCmd ProcScr_ekrsubAnimeEmulator[] = {
    PROC_NAME("ekrsubAnimeEmulator"),
    PROC_REPEAT(EkrsubAnimeEmulatorMain),
    PROC_END,
};

EkrsubAnimeEmulatorProc* NewEkrsubAnimeEmulator(int x, int y, const u32* frames, int endMode, u32 oam2Base, u32 oamBase,
                                                Proc* parent) {
    auto* p = reinterpret_cast<EkrsubAnimeEmulatorProc*>(Proc_Start(ProcScr_ekrsubAnimeEmulator, parent));
    p->timer = 0;
    p->index = 0;
    p->endMode = (u8)endMode;
    p->hidden = 0;
    p->x = (s16)x;
    p->y = (s16)y;
    p->xOffset = p->yOffset = 0;
    p->frames = frames;
    p->sprite = nullptr;
    p->oam2Base = oam2Base;
    p->oamBase = oamBase;
    return p;
}
