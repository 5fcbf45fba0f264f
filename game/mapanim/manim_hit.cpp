// The map battle's hit sprites, the damage-tick round scripts and the egg's hatching.
#include "game/mapanim/manim_hit.h"
#include <cstring>
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/mu.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/util.h"
#include "game/mapanim/manim.h"
#include "game/mapanim/manim_assets.h"
#include "game/mapanim/manim_lib.h"
#include "game/mapanim/manim_spell.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Starts the small effects shown on a unit in a map battle and holds the scripts for damage ticks
// and for a hatching egg. StartFx creates an effect's proc and stores the unit and its screen
// position; each effect script sleeps one frame first, so the caller can still adjust those
// fields. Sprite effects then wait until the sprites are gone, while tick scripts take their
// target from gManimSt and wait for the HP to settle. Hatching plays cloud frames on background 2
// and swaps the egg for a new unit behind them.
enum : int {
    kSongPoison = 183,
    kSongHatch = 970,
    kHatchCharacter = 186,
    kHatchClass = 97,
    kHatchFrames = 7,
    kHatchFrameTime = 5,
};

// Object tiles begin 0x10000 bytes into video memory at 32 bytes each, so tile 0x180 lies 0x3000
// bytes further on.
u8* ObjTiles(int tile) { return HlvPtr<u8>(HLV_VRAM_BASE + 0x10000 + (u32)tile * 32); }
u8* BgTiles(int bg, int tile) { return HlvPtr<u8>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(bg) + (u32)tile * 32); }

ManimFxProc* AsFx(Proc* proc) { return reinterpret_cast<ManimFxProc*>(proc); }

void CameraOntoTarget(Proc* proc) {
    Unit* unit = gManimSt.actor[gManimSt.target & 3].unit;
    if (unit) EnsureCameraOntoPosition(proc, unit->xPos, unit->yPos);
}

// Reads the unit's position at once, so the unit must not be null; callers test it first. The
// position is kept in the proc and does not follow later camera moves.
ManimFxProc* StartFx(const ProcCmd* script, Unit* unit) {
    ManimFxProc* p = AsFx(Proc_Start(script, PROC_TREE(3)));
    if (!p) return nullptr;
    p->unit = unit;
    p->x = ManimTileScreenX(unit->xPos);
    p->y = ManimTileScreenY(unit->yPos);
    p->variant = 0;
    p->delay = 0;
    return p;
}

}  // namespace

// ---- Sprites ----

static void BeginWordSprite(Unit* unit, int image, int object) {
    if (!unit) return;
    const void* anim = ManimAsset(object);
    ManimDecompress(image, ObjTiles(0x180));
    if (!anim) return;
    // x is the middle of the unit's tile and y its bottom edge. With the unit at (5, 4) and the
    // camera at (32, 16), the word goes to (56, 64).
    int x = (unit->xPos - gBmSt.cameraX / 16) * 16 + 8;
    int y = (unit->yPos + 1 - gBmSt.cameraY / 16) * 16;
    APProc_Create(anim, x, y, 0x180, 0, 2);
}

void MapAnim_BeginMISSAnim(Unit* unit) { BeginWordSprite(unit, MANIM_Img_MapAnimMISS, MANIM_Obj_MapAnimMISS); }
void MapAnim_BeginNODAMAGEAnim(Unit* unit) {
    BeginWordSprite(unit, MANIM_Img_MapAnimNODAMAGE, MANIM_obj_MapAnimNODAMAGE);
}

static void WallBreakAnim_Init(Proc* proc) {
    ManimFxProc* p = AsFx(proc);
    ManimDecompress(MANIM_Img_WallBreakAnim, ObjTiles(0x180));
    ManimPalette(MANIM_Pal_WallBreakAnim, (16 + 3) * 32, 32);
    // The top digit of 0x3180 selects object palette 3, loaded just above, and the rest is the
    // tile the image went to. The 16 added to y cancels the 16 that MapAnim_BeginWallBreakAnim
    // takes off.
    if (const void* anim = ManimAsset(MANIM_Obj_WallBreakAnim)) APProc_Create(anim, p->x, p->y + 16, 0x3180, p->variant, 2);
}

// The check names no particular sprite, so other running sprites hold the effect's proc open too.
// If the asset was missing and no other sprite runs, the proc ends at the first check.
static void WaitForSprites(Proc* proc) {
    if (!APProc_Exists()) Proc_Break(proc);
}

const ProcCmd ProcScr_MapAnimWallBreak[] = {
    PROC_SLEEP(1),
    PROC_CALL(WallBreakAnim_Init),
    PROC_REPEAT(WaitForSprites),
    PROC_END,
};

void MapAnim_BeginWallBreakAnim(Unit* unit, int destroyed) {
    if (!unit) return;
    ManimFxProc* p = StartFx(ProcScr_MapAnimWallBreak, unit);
    if (!p) return;
    // These changes come after the proc is started and still count, because the script sleeps one
    // frame before WallBreakAnim_Init reads them.
    p->y -= 16;
    p->variant = destroyed ? 0 : 1;
}

static void MapAnim_BeginPoisonAnim(Proc* proc) {
    ManimFxProc* p = AsFx(proc);
    PlaySeSpacial(kSongPoison, p->x);
    ManimDecompress(MANIM_Img_PoisonAnim, ObjTiles(0x1C0));
    ManimPalette(MANIM_Pal_PoisonAnim, (16 + 4) * 32, 32);
    // Palette 4 and tile 0x1C0 must match the two loads above.
    if (const void* anim = ManimAsset(MANIM_Obj_PoisonAnim)) APProc_Create(anim, p->x - 8, p->y + 8, 0x41C0, 0, 2);
}

const ProcCmd ProcScr_PoisonAnimHandler[] = {
    PROC_SLEEP(1),
    PROC_CALL(MapAnim_BeginPoisonAnim),
    PROC_REPEAT(WaitForSprites),
    PROC_END,
};

void NewMapPoisonEffect(Unit* unit) {
    if (unit) StartFx(ProcScr_PoisonAnimHandler, unit);
}

void MapAnim_PoisonEffectOnTarget(Proc*) { NewMapPoisonEffect(gManimSt.actor[gManimSt.target & 3].unit); }

// ---- Damage ticks ----

static void CallRoundSpecificAnims(Proc* proc) { MapAnim_BeginRoundSpecificAnims(proc); }
static void WaitForHp(Proc* proc) { MapAnim_WaitForHPToEndChangingMaybe(proc); }

// The poison sprite has 52 frames to itself before the round's own animations begin. The 30 frames
// after them give the HP change time to start before the script waits for its end.
const ProcCmd ProcScr_PoisonDmgMapEffect[] = {
    PROC_CALL(CameraOntoTarget),
    PROC_SLEEP(2),
    PROC_CALL(MapAnim_PoisonEffectOnTarget),
    PROC_SLEEP(2),
    PROC_SLEEP(50),
    PROC_CALL(CallRoundSpecificAnims),
    PROC_SLEEP(30),
    PROC_REPEAT(WaitForHp),
    PROC_SLEEP(44),
    PROC_END,
};

const ProcCmd ProcScr_CritAtkMapEffect[] = {
    PROC_CALL(CameraOntoTarget),
    PROC_SLEEP(2),
    PROC_CALL(CallRoundSpecificAnims),
    PROC_SLEEP(30),
    PROC_REPEAT(WaitForHp),
    PROC_SLEEP(20),
    PROC_END,
};

static void MapAnim_EggDmgResetMap(Proc*) {
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
    EndAllMus();
}

const ProcCmd ProcScr_EggDmgMapEffect1[] = {
    PROC_CALL(CameraOntoTarget),
    PROC_SLEEP(2),
    PROC_CALL(SpellWarpStartFlashFade),
    PROC_CALL(CallRoundSpecificAnims),
    PROC_SLEEP(5),
    PROC_REPEAT(WaitForHp),
    PROC_SLEEP(5),
    PROC_CALL(MapAnim_EggDmgResetMap),
    PROC_END,
};

const ProcCmd ProcScr_EggDmgMapEffect2[] = {
    PROC_CALL(CameraOntoTarget),
    PROC_SLEEP(2),
    PROC_CALL(MapAnim_StartGorgonHatchConditional),
    PROC_SLEEP(2),
    PROC_SLEEP(50),
    PROC_END,
};

void MapAnim_StartGorgonHatchConditional(Proc*) {
    // The HP test reads actor 0, while the unit that hatches is taken from the target index. An
    // egg hatches once its HP has reached the maximum.
    const ManimActor& egg = gManimSt.actor[0];
    if (egg.hp >= egg.maxHp) {
        // The unit the map shows (the battle copy's record), not the copy itself.
        Unit* unit = gManimSt.actor[gManimSt.target & 3].unit;
        if (unit) MapAnim_StartGorgonHatchAnim(GetUnit(unit->index));
        return;
    }
    // Without a hatch, this ends the very script that made the call, so its remaining 52 frames of
    // waiting are dropped.
    Proc_EndEach(ProcScr_EggDmgMapEffect2);
}

// ---- Hatching ----

static const int kHatchCloudTsa[kHatchFrames] = {
    MANIM_Tsa_GorgonHatchCloud_A, MANIM_Tsa_GorgonHatchCloud_B, MANIM_Tsa_GorgonHatchCloud_C,
    MANIM_Tsa_GorgonHatchCloud_D, MANIM_Tsa_GorgonHatchCloud_E, MANIM_Tsa_GorgonHatchCloud_F,
    MANIM_Tsa_GorgonHatchCloud_G,
};

void LoadGorgonFromEgg(Unit* egg) {
    // The generator steps before the validity test, so the random sequence moves on even when no
    // unit is loaded.
    AdvanceGetLCGRNValue();
    if (!UNIT_IS_VALID(egg)) return;
    const Trap* trap = GetTrapAt(egg->xPos, egg->yPos);
    // The monster's level is kept in the trap that shares the egg's tile; without a trap it is 1.
    // The five-bit mask further down limits it to 31.
    int level = trap ? trap->data[TRAP_DAMAGE] : 1;
    UnitDefinition& def = gUnitDefEggHatching[0];
    // Clearing the whole table first leaves nothing from an earlier hatch in the fields not set
    // below.
    memset(gUnitDefEggHatching, 0, sizeof(gUnitDefEggHatching));
    def.charIndex = kHatchCharacter;
    def.classIndex = kHatchClass;
    def.autolevel = 1;
    int faction = UNIT_FACTION(egg);
    def.allegiance = faction == FACTION_GREEN ? 1 : faction == FACTION_RED ? 2 : 0;
    def.level = (u8)(level & 31);
    def.xPosition = (u16)(egg->xPos & 63);
    def.yPosition = (u16)(egg->yPos & 63);
    // Slot 0 of the egg is skipped, so its slots 1 to 4 become the monster's first four items. The
    // cast keeps the low byte of each.
    for (int k = 0; k < 4; k++) def.items[k] = (u8)egg->items[k + 1];
    def.itemDrop = (egg->state & 0x1000) ? 1 : 0;
    def.ai[0] = egg->ai1;
    def.ai[1] = egg->ai2;
    def.ai[2] = egg->ai1data;
    def.ai[3] = 0;
    // The egg's record is freed first, so that a full faction still has room for the monster.
    ClearUnit(egg);
    // The definition holds copies of all it took from the egg, so loading does not depend on the
    // record just cleared.
    if (!LoadUnit(&def)) PortLog("[manim] the egg at (%d, %d) hatched into no unit: no free record\n", def.xPosition,
                                 def.yPosition);
    // The map is redrawn even when loading failed, since the egg is gone either way.
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
    EndAllMus();
}

static void MapAnim_GorgonHatch_Init(Proc* proc) {
    ManimFxProc* p = AsFx(proc);
    SetDefaultMapAnimScreenConf();
    BG_SetPosition(2, 0, 0);
    ManimDecompress(MANIM_Img_GorgonHatchCloud, BgTiles(2, 0x160));
    ManimPalette(MANIM_Pal_GorgonHatchCloud, 4 * 32, 32);
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    p->variant = 0;
    p->delay = 0;
    EnablePaletteSync();
}

// Draws a frame and then waits four calls, so the seven frames take 35 calls. The egg is replaced
// on the sixth call, just before the second frame is drawn, and the proc breaks when the index
// reaches 7.
static void MapAnim_GorgonHatch_Loop(Proc* proc) {
    ManimFxProc* p = AsFx(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    if (p->variant == 0) PlaySeSpacial(kSongHatch, p->x);
    // This clears the egg's record, so later frames must rely on the stored x and y and not on
    // p->unit.
    if (p->variant == 1) LoadGorgonFromEgg(p->unit);
    // Must stay ahead of the drawing below, which uses the index to read a table of seven entries.
    if (p->variant > kHatchFrames - 1) {
        Proc_Break(proc);
        return;
    }
    BG_Fill(gBG2TilemapBuffer, 0);
    // A position of (120, 80) puts the cloud's top left cell at column 7, row 3. The base 0x4160
    // selects palette 4 and tile 0x160, where the init step loaded them.
    ManimPutTsa(ManimAsset(kHatchCloudTsa[p->variant]), gBG2TilemapBuffer, p->x / 8 - 8, p->y / 8 - 7, 0x4160);
    BG_EnableSyncByMask(4);
    p->variant++;
    p->delay = kHatchFrameTime - 1;
}

static void MapAnim_GorgonHatch_ClearBg2(Proc*) {
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(4);
}

static void CallCommonEnd(Proc* proc) { MapSpellAnim_CommonEnd(proc); }

const ProcCmd ProcScr_MapAnimGorgonHatch[] = {
    PROC_SLEEP(1),
    PROC_CALL(MapAnim_GorgonHatch_Init),
    PROC_REPEAT(MapAnim_GorgonHatch_Loop),
    PROC_CALL(MapAnim_GorgonHatch_ClearBg2),
    PROC_SLEEP(20),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

void MapAnim_StartGorgonHatchAnim(Unit* unit) {
    if (unit) StartFx(ProcScr_MapAnimGorgonHatch, unit);
}
