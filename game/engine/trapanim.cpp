// Map trap animations (each a blocking child that holds its parent until the effect is
// over) and the spell association table.
#include "game/engine/trapanim.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/trap.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Looks up how an item is shown on the map and runs the trap effects as blocking procs. A Start
// function creates a TrapAnimProc through StartTrapProc, which stores the square and a kind; the
// proc's script then calls a setup that picks graphics, palette and animation and hands them to
// StartFx. The trap effects share one tile area and one object palette bank, so a new effect's
// graphics replace the last one's. The map change proc blocks its parent in the same way but waits
// on a map fade, and its Start function flips the trap's state beforehand.
void PlaySeSpacial(int song, int x);

// ---- Spell association ----

const SpellAssoc* GetSpellAssocStructPtr(int item) {
    // The high byte is dropped before the substitution: an item word of 0x0A38 is looked up as
    // 0x38.
    int id = Ostravel_SpellItem(item & 0xFF);
    const SpellAssoc* entry = gSpellAssocData;
    while (entry->item != 0xFFFF && entry->item != id) entry++;
    // Without a match this is the 0xFFFF end entry rather than null, so the getters below then
    // return that entry's fields.
    return entry;
}

int GetSpellAssocCharCount(int item) { return GetSpellAssocStructPtr(item)->charCount; }
int GetSpellAssocEfxIndex(int item) { return GetSpellAssocStructPtr(item)->efxIndex; }
const ProcCmd* GetSpellAssocMapAnimProcScript(int item) { return GetSpellAssocStructPtr(item)->mapAnimScript; }
int GetSpellAssocReturnBool(int item) { return GetSpellAssocStructPtr(item)->returnsToMap; }
int GetSpellAssocFacing(int item) { return GetSpellAssocStructPtr(item)->facing; }
int GetSpellAssocFlashColor(int item) { return GetSpellAssocStructPtr(item)->flashColour; }

// ---- Trap effects ----

static const TrapFxGfx* FxGfx(int kind) { return HlvPtr<const TrapFxGfx>(kRomTrapFxTable) + kind; }

// Pixel at the middle of a 16-pixel square: with cameraX 32, square 5 gives 80 - 32 + 8 = 56.
static int ScreenX(int x) { return x * 16 - gBmSt.cameraX + 8; }
static int ScreenY(int y) { return y * 16 - gBmSt.cameraY + 8; }

// The effect's tiles and palette, then its animation at a screen position.
static void StartFx(int kind, u32 palette, int animation, int sx, int sy) {
    const TrapFxGfx* gfx = FxGfx(kind);
    // kTrapFxVram is object tile 0x240 (0x4800 / 32), the tile number inside kTrapFxAttr2, so the
    // two constants have to change together.
    LZ77UnComp(HlvPtr<const void>(gfx->image), HlvPtr<void>(kTrapFxVram));
    // The 16 background banks come first in the buffer, so bank 18 is object palette 2, again the
    // one in kTrapFxAttr2.
    CopyToPaletteBuffer(HlvPtr<const void>(palette), kTrapFxPaletteBank * 32, 32);
    APProc_Create(HlvPtr<const void>(gfx->definition), sx, sy, kTrapFxAttr2, animation, 0);
}

// Returns null if no proc could be created; the parent is then not held and no effect appears.
static TrapAnimProc* StartTrapProc(const ProcCmd* script, Proc* parent, int x, int y, int kind) {
    TrapAnimProc* proc = reinterpret_cast<TrapAnimProc*>(Proc_StartBlocking(script, parent));
    if (proc) {
        proc->x = (s16)x;
        proc->y = (s16)y;
        proc->kind = (s16)kind;
        proc->steps = 0;
        proc->timer = 0;
    }
    return proc;
}

// The question is not tied to this proc's own animation, so another AP proc that is still alive
// prolongs the wait.
static u32 WhileFxRuns(Proc*) { return APProc_Exists() ? 1 : 0; }

// The sleep comes first so that the setup cannot read x, y and kind before StartTrapProc has
// stored them.
#define TRAP_FX_SCRIPT(name, setup)  \
    static const ProcCmd name[] = {  \
        PROC_NAME(#name),            \
        PROC_SLEEP(1),               \
        PROC_CALL(setup),            \
        PROC_WHILE(WhileFxRuns),     \
        PROC_END,                    \
    };

// Facings 0 and 1 use the first set, 2 and 3 the second; 0 and 2 play animation 1.
static void GasTrap_Setup(Proc* p) {
    TrapAnimProc* proc = reinterpret_cast<TrapAnimProc*>(p);
    // Facing 3, for example, takes TRAPFX_GAS_B and, being odd, animation 0.
    int kind = proc->kind >= 2 ? TRAPFX_GAS_B : TRAPFX_GAS_A;
    StartFx(kind, FxGfx(kind)->palette, proc->kind % 2 == 0 ? 1 : 0, ScreenX(proc->x), ScreenY(proc->y));
    PlaySeSpacial(SONG_TRAP_GAS, ScreenX(proc->x));
}
TRAP_FX_SCRIPT(sProcScr_GasTrapAnim, GasTrap_Setup)

// kind 1 is the map trap's palette, kind 2 the fire tile's.
static void FireTrap_Setup(Proc* p) {
    TrapAnimProc* proc = reinterpret_cast<TrapAnimProc*>(p);
    // The second palette lies directly behind the table, at 6 * 12 = 72 bytes, so adding an effect
    // kind moves the address it is read from.
    u32 palette = proc->kind == 2 ? kRomTrapFxFirePalette2 : FxGfx(TRAPFX_FIRE)->palette;
    StartFx(TRAPFX_FIRE, palette, 0, ScreenX(proc->x), ScreenY(proc->y));
    PlaySeSpacial(SONG_TRAP_FIRE, ScreenX(proc->x));
}
TRAP_FX_SCRIPT(sProcScr_FireTrapAnim, FireTrap_Setup)

static void PikeTrap_Setup(Proc* p) {
    TrapAnimProc* proc = reinterpret_cast<TrapAnimProc*>(p);
    // Kind 1 plays animation 0, kind 3 animation 2, and other values animation 1.
    int animation = proc->kind == 1 ? 0 : proc->kind == 3 ? 2 : 1;
    StartFx(TRAPFX_PIKE, FxGfx(TRAPFX_PIKE)->palette, animation, ScreenX(proc->x), ScreenY(proc->y));
    PlaySeSpacial(SONG_TRAP_PIKE, ScreenX(proc->x));
}
TRAP_FX_SCRIPT(sProcScr_PikeTrapAnim, PikeTrap_Setup)

static void ArrowTrap_Camera(Proc* p) {
    TrapAnimProc* proc = reinterpret_cast<TrapAnimProc*>(p);
    EnsureCameraOntoPosition(p, proc->x, 31);
}

static void ArrowTrap_Setup(Proc* p) {
    TrapAnimProc* proc = reinterpret_cast<TrapAnimProc*>(p);
    // The effect belongs to a column, so its height is fixed at 80, the middle of the 160-pixel
    // screen.
    StartFx(TRAPFX_ARROW, FxGfx(TRAPFX_ARROW)->palette, 0, ScreenX(proc->x), 80);
    PlaySeSpacial(SONG_TRAP_ARROW, ScreenX(proc->x));
}

// The camera call precedes the setup because ScreenX reads the camera position. The parent is held
// 15 frames longer than the effect.
static const ProcCmd sProcScr_ArrowTrapAnim[] = {
    PROC_NAME("sProcScr_ArrowTrapAnim"),
    PROC_CALL(ArrowTrap_Camera),
    PROC_SLEEP(1),
    PROC_CALL(ArrowTrap_Setup),
    PROC_WHILE(WhileFxRuns),
    PROC_SLEEP(15),
    PROC_END,
};

// Every 8 frames a new effect at the current square, which then moves one square on.
static void MovingTrap_Loop(Proc* p) {
    TrapAnimProc* proc = reinterpret_cast<TrapAnimProc*>(p);
    // A timer of 7 returns on seven frames and acts on the eighth. It starts at 0, so the first
    // effect comes on the first pass.
    if (proc->timer-- > 0) return;
    // Reached one full interval after the last effect, or at once when the proc was given no
    // steps.
    if (proc->steps <= 0) {
        Proc_Break(p);
        return;
    }
    StartFx(TRAPFX_MOVING, FxGfx(TRAPFX_MOVING)->palette, 0, ScreenX(proc->x), ScreenY(proc->y));
    switch (proc->kind) {
    case 1: proc->x++; break;
    case 2: proc->y++; break;
    default: proc->y--; break;   // 0 and 3 both go up
    }
    proc->steps--;
    proc->timer = 7;
}

static const ProcCmd sProcScr_MovingTrapAnim[] = {
    PROC_NAME("sProcScr_MovingTrapAnim"),
    PROC_SLEEP(1),
    PROC_REPEAT(MovingTrap_Loop),
    PROC_WHILE(WhileFxRuns),
    PROC_END,
};

void StartGasTrapAnim(Proc* parent, int x, int y, int facing) { StartTrapProc(sProcScr_GasTrapAnim, parent, x, y, facing); }
void StartFireTrapAnim(Proc* parent, int x, int y) { StartTrapProc(sProcScr_FireTrapAnim, parent, x, y, 1); }
void StartFireTrapAnim2(Proc* parent, int x, int y) { StartTrapProc(sProcScr_FireTrapAnim, parent, x, y, 2); }
void StartArrowTrapAnim(Proc* parent, int column) { StartTrapProc(sProcScr_ArrowTrapAnim, parent, column, 0, 0); }
void StartPikeTrapAnim(Proc* parent, int x, int y, int kind) { StartTrapProc(sProcScr_PikeTrapAnim, parent, x, y, kind); }

void StartUnkTrapAnim(Proc* parent, int x, int y, int direction, int steps) {
    TrapAnimProc* proc = StartTrapProc(sProcScr_MovingTrapAnim, parent, x, y, direction);
    // StartTrapProc leaves steps at 0, which would end the loop without an effect, so the count is
    // stored here, before the script's opening sleep is over.
    if (proc) proc->steps = (s16)steps;
}

// ---- Map change ----

static void MapChangeCentre(const MapChangeAnimProc* proc, int* x, int* y) {
    // Integer division rounds down: origin 4 and size 3 give 5. An unknown change id gives square
    // 0, 0.
    const MapChange* change = GetMapChange(proc->changeId);
    *x = change ? change->xOrigin + change->xSize / 2 : 0;
    *y = change ? change->yOrigin + change->ySize / 2 : 0;
}

static void MapChange_Camera(Proc* p) {
    int x, y;
    MapChangeCentre(reinterpret_cast<MapChangeAnimProc*>(p), &x, &y);
    EnsureCameraOntoPosition(p, x, y);
}

static void MapChange_Apply(Proc* p) {
    MapChangeAnimProc* proc = reinterpret_cast<MapChangeAnimProc*>(p);
    int x, y;
    MapChangeCentre(proc, &x, &y);
    // The map is drawn on BG2 before the change and redrawn normally after it, so the fade has
    // both states to work with. Terrain is refreshed from the changed map, hence after
    // ApplyMapChangesById.
    RenderBmMapOnBg2();
    ApplyMapChangesById(proc->changeId);
    RefreshTerrainBmMap();
    RenderBmMap();
    NewBMXFADE(0);
    PlaySeSpacial(proc->state ? SONG_MAPCHANGE_1 : SONG_MAPCHANGE_0, x * 16 - gBmSt.cameraX);
}

static u32 MapChange_WhileFading(Proc*) { return DoesBMXFADEExist() ? 1 : 0; }

const ProcCmd ProcScr_ShowMapChangeAnim[] = {
    PROC_NAME("ProcScr_ShowMapChangeAnim"),
    PROC_CALL(MapChange_Camera),
    PROC_YIELD,
    PROC_CALL(MapChange_Apply),
    PROC_WHILE(MapChange_WhileFading),
    PROC_END,
};

// The trap's xPos and yPos serve as change ids here, not as a square. Going from state 0 to 1
// applies the id in yPos, and going from 1 to 0 the id in xPos.
void StartShowMapChangeAnim(Proc* parent, int, int trapIndex) {
    Trap* trap = GetTrap(trapIndex);
    if (!trap) return;
    int old = trap->extra;
    // The state flips before the proc is created, so it stays flipped even if creation fails.
    trap->extra = old ? 0 : 1;
    MapChangeAnimProc* proc = reinterpret_cast<MapChangeAnimProc*>(Proc_StartBlocking(ProcScr_ShowMapChangeAnim, parent));
    if (!proc) return;
    proc->changeId = (s16)(old == 1 ? trap->xPos : trap->yPos);
    proc->state = trap->extra;
}
