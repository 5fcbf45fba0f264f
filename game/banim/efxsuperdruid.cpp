// The dark druid's sprite flash: one effect sprite at its anim's place that its own script
// ends; the task only holds the background semaphore for 13 frames.
#include "game/banim/efxsuperdruid.h"
#include "game/banim/efxmagic.h"
#include "game/engine/ais.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

constexpr u32 kRomAnimScrSuperdruidOBJ2 = 0x08752020;
constexpr u32 kRomImgSuperdruidOBJ2 = 0x08751808;
constexpr u32 kRomPalSuperdruidOBJ2 = 0x08751DB4;

static void efxSuperdruidOBJ2_OnEnd(Proc*) { gEfxBgSemaphore--; }

const ProcCmd ProcScr_efxSuperdruidOBJ2[] = {
    PROC_NAME("efxSuperdruidOBJ2"),
    PROC_ONEND(efxSuperdruidOBJ2_OnEnd),
    PROC_SLEEP(13),
    PROC_END,
};

void StartSubSpell_efxSuperdruidOBJ2(Anim* anim) {
    gEfxBgSemaphore++;
    EfxProc* p = Efx(Proc_Start(ProcScr_efxSuperdruidOBJ2, PROC_TREE(3)));
    p->anim = anim;
    const void* script = HlvPtr<const void>(kRomAnimScrSuperdruidOBJ2);
    Anim* a = EfxCreateFrontAnim(anim, script, script, script, script);
    if (a && anim) {
        a->xPosition = anim->xPosition;
        a->yPosition = anim->yPosition;
    }
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalSuperdruidOBJ2), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgSuperdruidOBJ2), 4096);
}
