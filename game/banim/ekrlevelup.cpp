// The level-up fanfare of the battle scene: the music drops to half, the jingle plays on the
// 16th frame and the music comes back on the 116th.
#include "game/banim/ekrlevelup.h"
#include "game/banim/efxmagic.h"
#include "game/banim/ekrsound.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"

static void EkrLvupFanMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    int t = ++p->timer;
    if (t == 16) PlaySFX(91, 256, 120, 0);
    if (t == 116) {
        Sound_SetSEVolume(256);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_ekrLvupFan[] = {
    PROC_NAME("ekrLvupFan"),
    PROC_REPEAT(EkrLvupFanMain),
    PROC_END,
};

void NewEkrLvlupFan() {
    EfxProc* p = Efx(Proc_Start(ProcScr_ekrLvupFan, PROC_TREE(3)));
    p->timer = 0;
    Sound_SetSEVolume(128);
}
