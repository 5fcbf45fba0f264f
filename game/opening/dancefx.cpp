// The dance effect: the dance sheet's cells over the target, then a fade of the layer.
#include "game/opening/dancefx.h"
#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/mapanim/manim.h"
#include "game/opening/fogview.h"
#include "port/hlv_globals.h"

namespace {

constexpr u16 kBattleConfigDance = 0x2;
// Top left corners of the cells in the sheet, in tiles, six apart because each cell is 6 by 6. The
// 255 entry ends the list and must stay last.
const u8 kDanceCells[][2] = {{0, 0},  {6, 0},  {12, 0},  {18, 0}, {24, 0}, {0, 6},    {6, 6},
                             {12, 6}, {18, 6}, {24, 6}, {0, 12}, {6, 12}, {12, 12}, {255, 255}};

struct DanceProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;   // 0x2C
};
DanceProc* Dance(Proc* proc) { return reinterpret_cast<DanceProc*>(proc); }

void Dance_Init(Proc* proc) {
    Dance(proc)->counter = 0;
    LoadMapFxSheet("Img_DanceringFx", "Pal_DanceringFx", "Tsa_DanceringFx");
}

// The counter is raised before it is halved, so cell 0 is drawn on one call (counter 1) and each
// later cell on two. Counter 26 reaches entry 13, the end mark, after 25 drawn calls.
void Dance_Loop(Proc* proc) {
    const u8* cell = kDanceCells[++Dance(proc)->counter / 2];
    if (cell[0] == 255) {
        Proc_Break(proc);
        return;
    }
    PutMapFxSheetCell(cell[0], cell[1], 6, 6);
}

void Dance_InitFade(Proc* proc) { Dance(proc)->counter = 16; }

// The counter, reused from the cell loop, is now the layer's weight. It is applied before being
// lowered, so the fade runs 17 calls, 16 down to 0.
void Dance_Fade(Proc* proc) {
    DanceProc* p = Dance(proc);
    SetBlendConfig(1, p->counter, 16, 0);
    if (--p->counter < 0) Proc_Break(proc);
}

void Dance_End(Proc*) { EndMapFxSheet(); }

}  // namespace

const ProcCmd ProcScr_DanceringAnim[] = {
    PROC_NAME("DanceringAnim"),
    PROC_CALL(Dance_Init),
    PROC_REPEAT(Dance_Loop),
    PROC_SLEEP(25),
    PROC_CALL(Dance_InitFade),
    PROC_REPEAT(Dance_Fade),
    PROC_CALL(Dance_End),
    PROC_END,
};

void StartDanceringAnim(Proc* parent) {
    if (!(gBattleStats.config & kBattleConfigDance)) return;
    Unit* target = GetUnit(gActionData.targetIndex);
    if (!UNIT_IS_VALID(target) || !parent) return;
    Proc_StartBlocking(ProcScr_DanceringAnim, parent);
    // Layer pixel 0 lands 16 pixels left of and above the target's tile, which centres a 48-pixel
    // block on it. With the camera at 0 and xPos 5 the offset is -64, so the block starts at
    // screen x 64 and the tile at 80.
    BG_SetPosition(0, gBmSt.cameraX - 16 * target->xPos + 16, gBmSt.cameraY - 16 * target->yPos + 16);
}
