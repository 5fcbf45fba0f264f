// The double-height HBlank handler (each line shows the background row half its own), the step
// that takes it away again, and the BG1 map writer that fills the columns a 30-wide map leaves.
#include "game/banim/efxdarklongmons.h"
#include "game/banim/ekrfxhelp.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

void EfxDoubleHeightHBlank() {
    const int line = REG_VCOUNT;
    if (line + 1 < 160) HLV_REG16(REG_ADDR_BG1VOFS) = (u16)((line + 1) / 2 - line - 1);
}

void efxDarkLongMonsBG01_Loop_B(Proc* proc) {
    SetPrimaryHBlankHandler(nullptr);
    Proc_Break(proc);
}

void SpellFx_WriteBgMapFillEdges(Anim* anim, const void* tsaClose, const void* tsaOther, int edge) {
    SpellFx_WriteBgMap(anim, tsaClose, tsaOther);
    const bool right = anim && GetAnimPosition(anim) == 1;
    const int s = right ? edge : (edge + 1) & 1;
    const int from = s ? 29 : 0, opposite = s ? 0 : 29;
    for (int row = 0; row < 20; row++) {
        u16* r = gBG1TilemapBuffer + row * 32;
        r[30] = r[31] = r[from];
        if (gEkrDistanceType != 0) r[opposite] = r[from];
    }
    BG_EnableSyncByMask(2);
}
