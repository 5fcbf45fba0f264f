// The dark burst background: maps 0-8 for a frame each and map 9 for three, an image loaded
// only when the map's image changes, BG1 at (0, 0), and at distance type 1 the three columns
// at the anim's edge cleared.
#include "game/banim/efxdarkbg.h"
#include "game/banim/efxtomekit.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/hlv_map.h"

constexpr u32 kRomPalEreshkigalBg3 = 0x08750268;

static const u16 kFramesSuperdruidBG3[] = {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 3, 0xFFFF, 0};

const ProcCmd ProcScr_efxSuperdruidBG3[] = {
    PROC_NAME("efxSuperdruidBG3"),
    PROC_REPEAT(EfxTomeBgLoop),
    PROC_END,
};

void StartSubSpell_efxSuperdruidBG3(Anim* anim) {
    StartEfxTomeNamedBg(ProcScr_efxSuperdruidBG3, anim, kFramesSuperdruidBG3, "TsaArray_EreshkigalBg3",
                        "ImgArray_EreshkigalBg3", kTomeBgChangedImageOnly | kTomeBgEdgeStripType1, kRomPalEreshkigalBg3);
    BG_SetPosition(1, 0, 0);
}
