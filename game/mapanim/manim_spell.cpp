// The map animations of staves and usable items.
#include "game/mapanim/manim_spell.h"
#include <cstring>
#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/mu.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/util.h"
#include "game/event/evtrigger.h"
#include "game/mapanim/manim.h"
#include "game/mapanim/manim_assets.h"
#include "game/mapanim/manim_lib.h"
#include "game/mapanim/manim_scanline.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"

namespace {

enum : int {
    kSongHeal = 137,
    kSongMend = 138,
    kSongRecover = 139,
    kSongWarpStart = 180,
    kSongWarpEnd = 181,
    kSongTorch = 179,
    kSongUnlock = 141,
    kEffectTile = 0x160,
    // Palette 4 in the top four bits and tile 0x160 below. The effects load their colours into
    // background palette 4 and their tiles at kEffectTile, so these must change together.
    kEffectBase = 0x4160,
};

u8* BgTiles(int bg, int tile) { return HlvPtr<u8>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(bg) + (u32)tile * 32); }
u8* ObjTiles(int tile) { return HlvPtr<u8>(HLV_VRAM_BASE + 0x10000 + (u32)tile * 32); }

ManimEffectProc* AsEffect(Proc* proc) { return reinterpret_cast<ManimEffectProc*>(proc); }
// The mask keeps the index within the four actors, whatever the state holds.
ManimActor& Actor(int i) { return gManimSt.actor[i & 3]; }

const u16 kObject8x8[] = {1, 0x0000, 0x0000, 0x0000};
const u16 kAllBlack[16] = {};

// BG2 is blended over BG3, the sprites and the backdrop. With evb 16 the scene keeps its full
// brightness and eva adds the effect on top; a lower evb dims the scene underneath.
void Alpha(int eva, int evb) {
    SetBlendConfig(BLEND_ALPHA, eva, evb, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 1);
    SetBlendBackdropB(1);
}

void ClearBg2() {
    BG_Fill(gBG2TilemapBuffer, 0);
    // The mask has one bit for each background; 4 is BG2. Filling the buffer alone would leave the
    // old picture on the screen.
    BG_EnableSyncByMask(4);
}

// A block of consecutive tiles from the effect base into BG2, cells outside the map left out.
void PutTileBlock(int x, int y, int w, int h) {
    for (int row = 0; row < h; row++)
        for (int col = 0; col < w; col++) {
            // The tile number counts left-out cells too, so a block hanging over the border keeps
            // the rest of its picture in place: the second row of a 6-wide block starts at tile 6
            // wherever it lies.
            int tx = x + col, ty = y + row;
            if (tx >= 0 && tx < 32 && ty >= 0 && ty < 32) gBG2TilemapBuffer[ty * 32 + tx] = (u16)(kEffectBase + row * w + col);
        }
}

// Frame f of a TSA sheet whose frames of w x h cells stand side by side.
void PutTsaSheetFrame(const void* tsa, int x, int y, int w, int h, int f) {
    int width, height;
    const u16* entries = ManimUnpackTsa(tsa, &width, &height);
    if (!entries) return;
    for (int row = 0; row < h && row < height; row++)
        for (int col = 0; col < w; col++) {
            // Frame 2 of a sheet with 4-cell frames starts at column 8. Columns past the sheet
            // leave their cells untouched, so BG2 has to be cleared between frames.
            int sx = f * w + col;
            if (sx >= width) continue;
            // Rows are stored from the bottom up.
            u16 entry = entries[(height - 1 - row) * width + sx];
            int tx = x + col, ty = y + row;
            if (tx >= 0 && tx < 32 && ty >= 0 && ty < 32) gBG2TilemapBuffer[ty * 32 + tx] = (u16)(kEffectBase + entry);
        }
}

// Looks the unit up by its index, so that a flag changed through the result lands on the unit
// GetUnit returns and not on the actor's own record.
Unit* MapUnitOf(Unit* copy) { return copy ? GetUnit(copy->index) : nullptr; }

}  // namespace

// ---- Shared pieces ----

void SetDefaultMapAnimScreenConf() {
    // BG0 to BG2 share the front priority, where the lower number wins, so BG0 and BG1 still cover
    // the effect on BG2; BG3 lies behind them.
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 0);
    BG_SetPriority(2, 0);
    BG_SetPriority(3, 2);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 1);
    SetBlendBackdropB(1);
    // Inside window 0 all layers and blending are on; outside, 0x1B leaves out BG2 and blending. A
    // circle in the window therefore bounds the effect, while the other layers show on both sides.
    // The top two bits of each byte are kept.
    gLCDControlBuffer.winInOut[0] = (u8)((gLCDControlBuffer.winInOut[0] & ~0x3F) | 0x3F);
    gLCDControlBuffer.winInOut[2] = (u8)((gLCDControlBuffer.winInOut[2] & ~0x3F) | 0x1B);
}

// The shared clean-up. It ends the palette animators of all effects, not just the caller's,
// because they run in tree 3 with no parent to end them.
void MapSpellAnim_CommonEnd(Proc*) {
    DeleteAllPaletteAnimator();
    ClearBg2();
    SetDefaultColorEffects();
    ManimWindowsOff();
}

void MapSpellAnim_EndWithHBlank(Proc* proc) {
    // The handler goes first, so that it no longer writes the window's edges while the rest is put
    // back.
    MapAnimResetHBlank();
    MapSpellAnim_CommonEnd(proc);
}

// ---- Screen shaker ----

struct ManimShakerProc {
    u8 header[41];
    u8 pad29;
    s16 clock;   // 0x2A
};

// Remainders 0 to 8 become -4 to 4 pixels.
static s16 ShakeOffset() { return (s16)(AdvanceGetLCGRNValue() % 9 - 4); }

static void BgShaker_Loop(Proc* proc) {
    ManimShakerProc* p = reinterpret_cast<ManimShakerProc*>(proc);
    // Clocks 0 to 15 shake, one new offset a frame. The seventeenth pass puts both layers back to
    // 0, 0; without it they would stay at the last random offset.
    if (p->clock++ >= 16) {
        BG_SetPosition(0, 0, 0);
        BG_SetPosition(1, 0, 0);
        Proc_Break(proc);
        return;
    }
    // Four separate draws, so BG0 and BG1 shake independently of each other. Each frame uses up
    // four random values.
    s16 x0 = ShakeOffset(), y0 = ShakeOffset(), x1 = ShakeOffset(), y1 = ShakeOffset();
    BG_SetPosition(0, x0, y0);
    BG_SetPosition(1, x1, y1);
}

const ProcCmd ProcScr_MapAnimBgShaker[] = {
    PROC_REPEAT(BgShaker_Loop),
    PROC_END,
};

void NewBG0Shaker() {
    ManimShakerProc* p = reinterpret_cast<ManimShakerProc*>(Proc_Start(ProcScr_MapAnimBgShaker, PROC_TREE(3)));
    if (p) p->clock = 0;
}

// ---- Heal glows ----

static void MapAnimEffectAnimator_Init(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, 1);
    BG_SetPriority(3, 2);
    BG_SetPosition(2, 0, 0);
    if (p->image) Decompress(p->image, BgTiles(2, kEffectTile));
    // A map tile is 2 x 2 cells, so a block of 6 starting two cells up and left is centred on the
    // unit. With xPos 7 and cameraX 32 the tile is at cell 10 and the block covers cells 8 to 13.
    if (p->unit)
        PutTileBlock((p->unit->xPos - gBmSt.cameraX / 16) * 2 - 2, (p->unit->yPos - gBmSt.cameraY / 16) * 2 - 2, 6, 6);
    BG_EnableSyncByMask(4);
    // Cycles through 32 colours, 16 at a time, in the palette row that kEffectBase names. It has
    // no parent and runs on until MapSpellAnim_CommonEnd.
    if (p->palette) StartPaletteAnimatorNormal(p->palette, 4, 32, 4, nullptr);
    p->counter = 0;
    Alpha(0, 16);
    if (p->sound) PlaySeSpacial(p->sound, p->x);
}

// The glow rises with the counter while the scene dims from 6 on: counter 5 gives 5 and 16, 10
// gives 10 and 12, 16 gives 16 and 6. The same curve is run backwards for the fade.
static void GlowBlend(int counter) { Alpha(counter, 5 < counter && counter < 23 ? 22 - counter : 16); }

static void MapAnimEffectAnimator_Loop1(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    p->counter++;
    GlowBlend(p->counter);
    if (p->counter >= 16) Proc_Break(proc);
}

static void MapAnimEffectAnimator_Loop2(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    // Starts from the 16 that the first loop left in the counter, so the counter must not be reset
    // in between.
    p->counter--;
    GlowBlend(p->counter);
    if (p->counter <= 0) Proc_Break(proc);
}

static void CallCommonEnd(Proc* proc) { MapSpellAnim_CommonEnd(proc); }
static void CallEndWithHBlank(Proc* proc) { MapSpellAnim_EndWithHBlank(proc); }

// Rise over 16 frames, hold for 30, fall over 16. The opening sleep lets NewMapAnimEffectAnimator
// fill in image, palette and sound, which it does after the proc has started.
const ProcCmd ProcScr_MapAnimEffectAnimator[] = {
    PROC_SLEEP(1),
    PROC_CALL(MapAnimEffectAnimator_Init),
    PROC_REPEAT(MapAnimEffectAnimator_Loop1),
    PROC_SLEEP(30),
    PROC_REPEAT(MapAnimEffectAnimator_Loop2),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

// Starts an effect in tree 3, independent of the round script that called for it. The fields are
// set after Proc_Start, so a script that reads them in its first step has to sleep a frame before
// it. Without a unit the position is 0, 0 and the caller sets its own.
static ManimEffectProc* StartEffect(const ProcCmd* script, Unit* unit) {
    ManimEffectProc* p = AsEffect(Proc_Start(script, PROC_TREE(3)));
    if (!p) return nullptr;
    p->unit = unit;
    p->x = unit ? ManimTileScreenX(unit->xPos) : 0;
    p->y = unit ? ManimTileScreenY(unit->yPos) : 0;
    p->counter = 0;
    p->delay = 0;
    p->image = nullptr;
    p->palette = nullptr;
    p->sound = 0;
    return p;
}

Proc* NewMapAnimEffectAnimator(Unit* unit, const void* image, const u16* palette, int sound) {
    ManimEffectProc* p = StartEffect(ProcScr_MapAnimEffectAnimator, unit);
    if (!p) return nullptr;
    p->image = image;
    p->palette = palette;
    p->sound = sound;
    return reinterpret_cast<Proc*>(p);
}

// The three healing effects differ in image and sound alone; they share one palette cycle. Nothing
// is started here that the caller has to end.
static void HealGlowOnTarget(int image, int sound) {
    NewMapAnimEffectAnimator(Actor(gManimSt.target).unit, ManimAsset(image), ManimAssetAs<u16>(MANIM_Pal_MapAnimHealCycle),
                             sound);
}

void MapAnimCallSpellAssocHeal(Proc*) { HealGlowOnTarget(MANIM_Img_MapAnimHeal, kSongHeal); }
void MapAnimCallSpellAssocMend(Proc*) { HealGlowOnTarget(MANIM_Img_MapAnimMend, kSongMend); }
void MapAnimCallSpellAssocRecover(Proc*) { HealGlowOnTarget(MANIM_Img_MapAnimRecover, kSongRecover); }

// ---- Map darkening ----

static void SpellAssocFadeMain(Proc* proc) {
    // There is a single backup. Darkening twice without a restore between would save the darkened
    // colours as the originals.
    memcpy(sSpellAssocPalBackup, &gPaletteBuffer[6 * 16], sizeof(sSpellAssocPalBackup));
    // The fades are set for 60 and stopped at 15, so the map goes only part of the way to black.
    // Rows 0 to 5 are left alone, among them row 4 with the effects' colours.
    for (int pal = 6; pal < 16; pal++)
        if (Proc* fade = StartPalFade(kAllBlack, pal, 60, proc)) SetPalFadeStop(fade, 15);
}

static void SpellAssocResetPalMain(Proc* proc) {
    // The backup begins with row 6, hence pal - 6: row 8 is read from colour 32.
    for (int pal = 6; pal < 16; pal++) StartPalFade(&sSpellAssocPalBackup[(pal - 6) * 16], pal, 15, proc);
}

const ProcCmd ProcScr_SpellAssocFade[] = {
    PROC_CALL(SpellAssocFadeMain),
    PROC_SLEEP(15),
    PROC_END,
};

// One frame longer than the 15-frame fades, so that they are over when a waiting parent goes on.
const ProcCmd ProcScr_SpellAssocResetPal[] = {
    PROC_CALL(SpellAssocResetPalMain),
    PROC_SLEEP(16),
    PROC_END,
};

// With a parent the script blocks it, so the round script waits until the fade is done; without
// one it runs by itself in tree 3.
static void StartUnder(const ProcCmd* script, Proc* proc) {
    if (proc)
        Proc_StartBlocking(script, proc);
    else
        Proc_Start(script, PROC_TREE(3));
}

void MapAnimStartSpellAssocFade(Proc* proc) { StartUnder(ProcScr_SpellAssocFade, proc); }
void MapAnimSpellAssocResetPal(Proc* proc) { StartUnder(ProcScr_SpellAssocResetPal, proc); }

// ---- Star sparks ----

static void LoadSparkGfx() {
    // Tile 0x1C0 and sprite palette 4 (row 20 of the whole palette) are what the 0x41C0 passed
    // with each star refers to.
    ManimDecompress(MANIM_Img_MapAnimSpark, ObjTiles(0x1C0));
    ManimPalette(MANIM_Pal_MapAnimSpark, (16 + 4) * 32, 32);
}

bool MapAnimRotationFrame(ManimRotationProc* p) {
    int radius = Interpolate(INTERPOLATE_RCUBIC, p->startRadius, p->endRadius, p->step, p->totalSteps);
    // Radius and angle are kept in sixteenths. Half the radius is also the turn, so the ring spins
    // as it grows: radius 100 gives r 1600 and a 800, and the star with angle 256 stands at (800 +
    // 256) / 16 = 66.
    int r = radius * 16, a = r / 2;
    p->radius = (s16)r;
    for (int k = 0; k < 16; k++) {
        const ManimStarfxConf& conf = gMapAnimStarfxConfs[k];
        int distance = (r + conf.distance) / 16;
        // A full turn is 256 steps; the mask wraps larger angles round.
        int angle = ((a + conf.angle) / 16) & 0xFF;
        // The lookup values have 12 fractional bits, so the shift brings the product back to whole
        // pixels.
        int x = p->x + ((distance * SinLookup(angle)) >> 12);
        int y = p->y + ((distance * CosLookup(angle)) >> 12);
        // A star whose point, moved by 4 pixels, leaves the 240 x 160 screen is skipped for this
        // frame and may return in a later one.
        if (x + 4 < 0 || x + 4 > 239 || y + 4 < 0 || y + 4 > 159) continue;
        CallARM_PushToSecondaryOAM(x - 4, y - 4, kObject8x8, 0x41C0);
    }
    // lastStep itself is still drawn. It may lie before totalSteps, which cuts the curve short
    // without changing its speed.
    p->step++;
    return p->step <= p->lastStep;
}

static void MapAnimRotation_Init(Proc* proc) {
    LoadSparkGfx();
    // Sixteen stars, each 256 sixteenths, or 16 of 256 steps, after the one before, and one pixel
    // (16 sixteenths) further out than the radius. The table is shared by all star effects.
    for (int k = 0; k < 16; k++) gMapAnimStarfxConfs[k] = {16, (s16)(k * 256)};
}

static void MapAnimRotation_Main(Proc* proc) {
    if (!MapAnimRotationFrame(reinterpret_cast<ManimRotationProc*>(proc))) Proc_Break(proc);
}

static void RotationLock(Proc*) { LockGame(); }
static void RotationUnlock(Proc*) { UnlockGame(); }

// Lock and unlock are ordinary steps of the script. It has to run to its end, because ending the
// proc early would skip the unlock.
const ProcCmd ProcScr_MapAnimSpellAssocRotationEffect[] = {
    PROC_CALL(RotationLock),
    PROC_SLEEP(1),
    PROC_CALL(MapAnimRotation_Init),
    PROC_REPEAT(MapAnimRotation_Main),
    PROC_CALL(RotationUnlock),
    PROC_END,
};

void StartStarRotationEffect(int x, int y, int startRadius, int endRadius, int firstStep, int totalSteps, int lastStep) {
    ManimRotationProc* p =
        reinterpret_cast<ManimRotationProc*>(Proc_Start(ProcScr_MapAnimSpellAssocRotationEffect, PROC_TREE(3)));
    if (!p) return;
    p->x = (s16)x;
    p->y = (s16)y;
    p->startRadius = (s16)startRadius;
    p->endRadius = (s16)endRadius;
    p->step = (s16)firstStep;
    p->totalSteps = (s16)totalSteps;
    p->lastStep = (s16)lastStep;
    p->angle = 0;
    p->radius = 0;
}

// Shows steps 0 to 40 of an 80-step curve from radius 1 to 200, so 41 frames, and stops while the
// ring is still growing. The implosion likewise shows steps 0 to 55 of 60 on the way in.
void StartStarExplosionEffect(int x, int y) { StartStarRotationEffect(x, y, 1, 200, 0, 80, 40); }
void StartStarImplosionEffect(int x, int y) { StartStarRotationEffect(x, y, 200, 1, 0, 60, 55); }

// ---- Warp ----

const u8 sWarpSparkleFrames[] = {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 0xFF};

void LoadWarpFlashyGfx() {
    SetDefaultMapAnimScreenConf();
    BG_SetPosition(2, 0, 0);
    ManimDecompress(MANIM_Img_LinkArenaWarpFx, BgTiles(2, kEffectTile));
    ManimPalette(MANIM_Pal_LinkArenaWarpFx, 4 * 32, 32);
    Alpha(12, 12);
}

// Four cells wide from one cell left of the unit's tile, six high from three above it, so the
// picture rises over the unit and ends one cell below its tile. The unit's position is read anew
// each frame.
void PutWarpFlashyFrame(const Unit* unit, int frame) {
    if (unit)
        PutTsaSheetFrame(ManimAsset(MANIM_Tsa_LinkArenaWarpFx), (unit->xPos - gBmSt.cameraX / 16) * 2 - 1,
                         (unit->yPos - gBmSt.cameraY / 16) * 2 - 3, 4, 6, frame);
}

static void WarpFlashy_Init(Proc* proc) {
    LoadWarpFlashyGfx();
    LoadSparkGfx();
    AsEffect(proc)->counter = 0;
}

static void WarpFlashy_Loop(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    // Each entry lasts two frames. The 21 entries before 0xFF take 42 frames, of which frame 3
    // holds for 24; the end mark is met at counter 42, before any index past the list.
    u8 frame = sWarpSparkleFrames[p->counter / 2];
    if (frame == 0xFF) {
        Proc_Break(proc);
        return;
    }
    BG_Fill(gBG2TilemapBuffer, 0);
    PutWarpFlashyFrame(p->unit, frame);
    BG_EnableSyncByMask(4);
    SetDefaultMapAnimScreenConf();
    Alpha(12, 12);
    p->counter++;
}

const ProcCmd ProcScr_MapAnimWarpFlashy[] = {
    PROC_CALL(WarpFlashy_Init),
    PROC_REPEAT(WarpFlashy_Loop),
    PROC_SLEEP(1),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

void StartWarpFlashy(Unit* unit) { StartEffect(ProcScr_MapAnimWarpFlashy, unit); }

static ManimActor& WarpTarget() { return Actor(gManimSt.target); }
static MuProc* WarpMu() { return GetManimActorMu(gManimSt.target); }

// The destination the warp action left in the target's first two stat-change bytes; false
// (logged) when it lies outside the map.
static bool ReadWarpDestination() {
    BattleUnit* bu = WarpTarget().bu;
    if (!bu) return false;
    int x = bu->changeHP, y = bu->changePow;
    if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) {
        PORT_LOG_LIMITED(4, "[manim] the warp's destination (%d, %d) lies outside the map: not moved\n", x, y);
        return false;
    }
    // Stored only after the check; on failure the earlier target tile stays in the state, so
    // callers that need the new one must test the result.
    gManimSt.xtarget = (u8)x;
    gManimSt.ytarget = (u8)y;
    return true;
}

void SpellWarpStartFlashy(Proc*) {
    PlaySeUnlessOff(kSongWarpStart);
    // The result is not needed here: the call fills in the target tile early, and the later steps
    // read and check the destination again.
    ReadWarpDestination();
    StartWarpFlashy(WarpTarget().unit);
}
void SpellWarpStartFlashyAtNewPos(Proc*) { StartWarpFlashy(WarpTarget().unit); }
void SpellWarpStartFlashFade(Proc*) {
    if (MuProc* mu = WarpMu()) StartMuFadeIntoFlash(mu, 0);
}
void SpellWarpStartFadeFromFlash(Proc*) {
    if (MuProc* mu = WarpMu()) StartMuFadeFromFlash(mu);
}
void SpellWarpMuHide(Proc*) {
    if (MuProc* mu = WarpMu()) HideMu(mu);
}
void SpellWarpMuShow(Proc*) {
    if (MuProc* mu = WarpMu()) ShowMu(mu);
}
// Uses the unit's position at the time of the call. The script runs this before
// SpellWarpSetNewPosition, so the stars burst from the old tile, and the implosion after it, so
// they close on the new one.
void SpellWarpStartExplosion(Proc*) {
    if (Unit* u = WarpTarget().unit) StartStarExplosionEffect(ManimTileScreenX(u->xPos), ManimTileScreenY(u->yPos));
}
void SpellWarpStartImplosion(Proc*) {
    PlaySeUnlessOff(kSongWarpEnd);
    if (Unit* u = WarpTarget().unit) StartStarImplosionEffect(ManimTileScreenX(u->xPos), ManimTileScreenY(u->yPos));
}
void SpellWarpSetNewPosition(Proc*) {
    ManimActor& t = WarpTarget();
    if (!t.unit || !ReadWarpDestination()) return;
    if (MuProc* mu = WarpMu()) {
        // The map sprite's position is in sixteenths of a pixel: tile 5 is 80 pixels, stored as
        // 1280. Sprite and unit must move together, or the sprite would reappear on the old tile.
        mu->x = (s16)(gManimSt.xtarget * 16 * 16);
        mu->y = (s16)(gManimSt.ytarget * 16 * 16);
    }
    t.unit->xPos = (s8)gManimSt.xtarget;
    t.unit->yPos = (s8)gManimSt.ytarget;
}
void SpellWarpMoveCamera(Proc* proc) {
    // With no valid destination the camera stays where it is, matching the unit, which was not
    // moved either.
    if (ReadWarpDestination()) EnsureCameraOntoPosition(proc, gManimSt.xtarget, gManimSt.ytarget);
}

// ---- Torch ----

static void Torch_Init(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    ManimDecompress(MANIM_Img_MapAnimTorchfx, ObjTiles(0x1C0));
    ManimPalette(MANIM_Pal_MapAnimTorchfx, (16 + 4) * 32, 32);
    // The whole row is made white, and the tile below has all its bits set, so each of its pixels
    // shows colour 15.
    for (int k = 0; k < 16; k++) gPaletteBuffer[4 * 16 + k] = 0x7FFF;
    EnablePaletteSync();
    memset(BgTiles(2, kEffectTile), 0xFF, 32);
    // All of BG2 shows this one white tile. The light's shape comes from the window circle alone,
    // not from the picture.
    for (u16& entry : gBG2TilemapBuffer) entry = kEffectBase;
    BG_EnableSyncByMask(4);
    PlaySeUnlessOff(kSongTorch);
    // The sprite is left out when its x, with the 4 pixels added, is still left of the screen; the
    // light is shown all the same.
    if (p->x + 4 >= 0)
        if (const void* anim = ManimAsset(MANIM_ApConf_MapAnimTorchfx)) APProc_Create(anim, p->x + 4, p->y, 0x41C0, 0, 2);
    // The order matters: the first call masks BG2 inside the window and the second opens it there
    // and shuts it outside. The line buffers start empty, so the white layer stays hidden until
    // the first circle is drawn.
    SetupMapAnimScanlineWindow();
    SetDefaultMapAnimScreenConf();
    Alpha(0, 16);
    p->counter = 0;
}

// p->x and p->y are the tile's top left corner here, so 8 is added to reach its middle. The curve
// has 80 steps but the counter stops at 69, so the full 160 pixels are not reached. Growing and
// fading share the counter, which keeps the circle opening without a jump.
static void Torch_Circle(ManimEffectProc* p) {
    UpdateMapAnimScanline(p->x + 8, p->y + 8, Interpolate(INTERPOLATE_RCUBIC, 1, 160, p->counter, 80));
}

static void Torch_Grow(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    Torch_Circle(p);
    // The light gains strength over 40 frames: counter 20 gives 8, counter 39 gives 15.
    int eva = p->counter * 16 / 40;
    Alpha(eva > 16 ? 16 : eva, 16);
    if (++p->counter >= 40) {
        // Removes all AP sprites, not just the torch's own.
        APProc_DeleteAll();
        Proc_Break(proc);
    }
}

static void Torch_Fade(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    Torch_Circle(p);
    // Carries on from counter 40: 40 gives 16, 55 gives 8 and 69 gives 1. The clean-up then
    // removes what is left.
    int eva = 16 - (p->counter - 40) * 16 / 30;
    Alpha(eva < 0 ? 0 : eva, 16);
    if (++p->counter >= 70) Proc_Break(proc);
}

static void RemoveHBlank(Proc*) { MapAnimResetHBlank(); }

const ProcCmd ProcScr_MapAnimTorch[] = {
    PROC_SLEEP(1),   // set up on its first frame, once its starter has filled it in
    PROC_CALL(Torch_Init),
    PROC_SLEEP(30),
    PROC_REPEAT(Torch_Grow),
    PROC_REPEAT(Torch_Fade),
    PROC_SLEEP(1),
    PROC_CALL(RemoveHBlank),
    PROC_CALL(CallEndWithHBlank),
    PROC_END,
};

Proc* StartMapAnimTorch(int tileX, int tileY) {
    ManimEffectProc* p = StartEffect(ProcScr_MapAnimTorch, nullptr);
    if (!p) return nullptr;
    // Replaces the 0, 0 that StartEffect set for want of a unit. The script's first sleep leaves
    // time for this.
    p->x = (tileX - gBmSt.cameraX / 16) * 16;
    p->y = (tileY - gBmSt.cameraY / 16) * 16;
    return reinterpret_cast<Proc*>(p);
}

void MapAnimCallSpellAssocTorch(Proc*) { StartMapAnimTorch(gActionData.xOther, gActionData.yOther); }

// ---- Unlock ----

static void Unlock_Init(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    BG_SetPosition(2, 0, 0);
    ManimDecompress(MANIM_Img_MapAnimUnlockBgfx, BgTiles(2, kEffectTile));
    BG_Fill(gBG2TilemapBuffer, 0);
    // Four cells from two before the position, so the 32-pixel picture is centred on p->x and
    // p->y. Torch_Circle's added 8 is therefore not needed for this effect's circle.
    PutTsaSheetFrame(ManimAsset(MANIM_Tsa_MapAnimUnlockBgfx), p->x / 8 - 2, p->y / 8 - 2, 4, 4, 0);
    BG_EnableSyncByMask(4);
    ManimDecompress(MANIM_Img_MapAnimUnlockObjfx, ObjTiles(0x1C0));
    ManimPalette(MANIM_Pal_MapAnimUnlockObjfx, (16 + 4) * 32, 32);
    if (const u16* cycle = ManimAssetAs<u16>(MANIM_Pal_MapAnimUnlockObjfx_Unk))
        StartPaletteAnimatorReverse(cycle, 4, 16, 4, nullptr);
    PlaySeSpacial(kSongUnlock, p->x);
    SetupMapAnimScanlineWindow();
    SetDefaultMapAnimScreenConf();
    Alpha(16, 16);
    // The circle starts from step 1, not 0, so opening takes 29 passes to bring the counter to 30.
    p->counter = 1;
}

static void Unlock_Open(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    UpdateMapAnimScanline(p->x, p->y, Interpolate(INTERPOLATE_RCUBIC, 1, 16, p->counter, 30));
    if (++p->counter >= 30) {
        if (const void* anim = ManimAsset(MANIM_ApConf_MapAnimUnlockfx)) {
            // Two sprites from the same data at the same spot, differing in the fifth argument
            // alone.
            APProc_Create(anim, p->x, p->y, 0x41C0, 0, 2);
            APProc_Create(anim, p->x, p->y, 0x41C0, 1, 2);
        }
        // Unlock_Close counts from 0 with the same field.
        p->counter = 0;
        Proc_Break(proc);
    }
}

static void Unlock_Close(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    UpdateMapAnimScanline(p->x, p->y, Interpolate(INTERPOLATE_LINEAR, 16, 0, p->counter, 30));
    // Step 30 is still drawn, so the circle reaches radius 0 before the layer is cleared: 31
    // passes in all.
    if (++p->counter > 30) Proc_Break(proc);
}

static Unit* UnlockUser() { return MapUnitOf(Actor(0).unit); }

static void Unlock_RunDoorEvent(Proc*) {
    // The user is hidden before the door's event starts and shown again four frames later by
    // Unlock_ShowUser. That step clears the flag whether or not it was set before.
    if (Unit* user = UnlockUser()) user->state |= US_HIDDEN;
    StartAvailableDoorTileEvent(gActionData.xOther, gActionData.yOther);
}

static void Unlock_ShowUser(Proc*) {
    if (Unit* user = UnlockUser()) user->state &= ~US_HIDDEN;
}

// The screen is restored before the door event runs, so the event does not find the effect's
// window, blending or BG2 picture. The 80 frames between the loops leave the sprites time to play
// in the open circle.
const ProcCmd ProcScr_MapAnimUnlock[] = {
    PROC_SLEEP(1),   // set up on its first frame, once its starter has filled it in
    PROC_CALL(Unlock_Init),
    PROC_REPEAT(Unlock_Open),
    PROC_SLEEP(80),
    PROC_REPEAT(Unlock_Close),
    PROC_SLEEP(1),
    PROC_CALL(CallEndWithHBlank),
    PROC_CALL(Unlock_RunDoorEvent),
    PROC_SLEEP(4),
    PROC_CALL(Unlock_ShowUser),
    PROC_END,
};

Proc* StartMapAnimUnlock(int tileX, int tileY) {
    ManimEffectProc* p = StartEffect(ProcScr_MapAnimUnlock, nullptr);
    if (!p) return nullptr;
    p->x = ManimTileScreenX(tileX);
    p->y = ManimTileScreenY(tileY);
    return reinterpret_cast<Proc*>(p);
}

// The target tile must already be in the state. In the unlock script the camera step before it
// reads it from the target's stat-change bytes, while the door event later takes its tile from the
// action data.
void MapAnimCallSpellAssocUnlock(Proc*) { StartMapAnimUnlock(gManimSt.xtarget, gManimSt.ytarget); }

// ---- Round scripts ----

static void CallDisableMapPaletteAnimations(Proc*) { DisableMapPaletteAnimations(); }
static void CallResetMapPaletteAnimations(Proc*) { ResetMapPaletteAnimations(); }
static void WaitHp(Proc* proc) { MapAnim_WaitForHPToEndChangingMaybe(proc); }

// The map's own palette animations stop first; running on, they would write their colours over the
// darkened rows. The fade blocks the script for its length.
#define MANIM_DARKEN PROC_CALL(CallDisableMapPaletteAnimations), PROC_CALL(MapAnimStartSpellAssocFade), PROC_SLEEP(1)
// The reverse order: colours back first, then the palette animations, which would otherwise work
// against the fade.
#define MANIM_RESTORE PROC_CALL(MapAnimSpellAssocResetPal), PROC_SLEEP(1), PROC_CALL(CallResetMapPaletteAnimations)
#define MANIM_IDLE PROC_CALL(MapAnim_AnimateSubjectIdle), PROC_SLEEP(30)
// Starts the round's hit, gives it 30 frames, then repeats WaitHp until that call breaks the loop.
#define MANIM_HIT PROC_CALL(MapAnim_BeginRoundSpecificAnims), PROC_SLEEP(30), PROC_REPEAT(WaitHp)
#define MANIM_RESET PROC_CALL(MapAnim_SubjectResetAnim), PROC_SLEEP(30)
#define MANIM_CAMERA_TARGET PROC_CALL(MapAnim_MoveCameraOnTarget), PROC_SLEEP(2)
#define MANIM_CAMERA_SUBJECT PROC_CALL(MapAnim_MoveCameraOnSubject), PROC_SLEEP(2)

// The glow runs in tree 3 beside this script, which does not wait for it. It gets 30 frames before
// the HP starts to change, so the numbers move while the glow is still up.
#define MANIM_GLOW_SCRIPT(name, effect)                                                             \
    const ProcCmd name[] = {MANIM_CAMERA_TARGET, MANIM_IDLE, PROC_CALL(effect), PROC_SLEEP(30), MANIM_HIT, \
                            PROC_SLEEP(10), MANIM_RESET, PROC_END};
MANIM_GLOW_SCRIPT(ProcScr_SpellAssocHeal, MapAnimCallSpellAssocHeal)
MANIM_GLOW_SCRIPT(ProcScr_SpellAssocPhysic, MapAnimCallSpellAssocHeal)
MANIM_GLOW_SCRIPT(ProcScr_SpellAssocMend, MapAnimCallSpellAssocMend)
MANIM_GLOW_SCRIPT(ProcScr_SpellAssocRecover, MapAnimCallSpellAssocRecover)

const ProcCmd ProcScr_SpellAssocVulenrary[] = {
    MANIM_IDLE, PROC_CALL(MapAnimCallSpellAssocHeal), PROC_SLEEP(30), MANIM_HIT, PROC_SLEEP(10), MANIM_RESET, PROC_END,
};
// The vulnerary's script with the stronger glow. Neither moves the camera to the target, unlike
// the staves.
const ProcCmd ProcScr_SpellAssocElixir[] = {
    MANIM_IDLE, PROC_CALL(MapAnimCallSpellAssocRecover), PROC_SLEEP(30), MANIM_HIT, PROC_SLEEP(10), MANIM_RESET,
    PROC_END,
};
// The sleeps have to cover the effect, since nothing links the two: the torch takes 1 + 30 + 40 +
// 30 + 1 = 102 frames and the script waits 112 before it resets the subject.
const ProcCmd ProcScr_SpellAssocTorch[] = {
    MANIM_IDLE, PROC_CALL(MapAnimCallSpellAssocTorch), PROC_SLEEP(2), PROC_SLEEP(100), PROC_SLEEP(10), MANIM_RESET,
    PROC_END,
};
static void SpellWarpMoveCameraStep(Proc* proc) { SpellWarpMoveCamera(proc); }
// The camera step does two jobs: it moves the view and stores the door's tile for the effect. The
// 152 frames of sleep cover the effect's 146 and the door event started near its end.
const ProcCmd ProcScr_SpellAssocUnlock[] = {
    MANIM_DARKEN,
    PROC_CALL(SpellWarpMoveCameraStep), PROC_SLEEP(2),
    MANIM_IDLE,
    PROC_CALL(MapAnimCallSpellAssocUnlock),
    PROC_SLEEP(2), PROC_SLEEP(140), PROC_SLEEP(10),
    MANIM_RESET,
    MANIM_RESTORE,
    PROC_END,
};
// The order carries the effect: the sprite flashes out and is hidden before the position changes,
// the camera follows the new position, and the sprite is shown just before it fades in from the
// flash. Showing it earlier would reveal the jump.
const ProcCmd ProcScr_SpellAssocWarp[] = {
    MANIM_CAMERA_TARGET,
    MANIM_IDLE,
    PROC_CALL(SpellWarpStartFlashy), PROC_SLEEP(10),
    PROC_CALL(SpellWarpStartFlashFade), PROC_SLEEP(20),
    PROC_CALL(SpellWarpStartExplosion), PROC_SLEEP(2),
    PROC_CALL(SpellWarpMuHide), PROC_SLEEP(8),
    PROC_CALL(SpellWarpSetNewPosition), PROC_SLEEP(30),
    PROC_CALL(SpellWarpMoveCamera),
    PROC_CALL(SpellWarpStartImplosion), PROC_SLEEP(40),
    PROC_CALL(SpellWarpStartFlashyAtNewPos), PROC_SLEEP(10),
    PROC_CALL(SpellWarpMuShow),
    PROC_CALL(SpellWarpStartFadeFromFlash), PROC_SLEEP(16), PROC_SLEEP(10),
    MANIM_CAMERA_SUBJECT,
    MANIM_RESET,
    PROC_END,
};

// ---- Effects played from frame lists ----

const u8 sAntitoxinFrames[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0xFF};
// 0xFF ends a list. Entries are doubled where the effect holds each one for a single frame, so
// each picture stays for two.
const u8 sRestoreFrames[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 0xFF};
const u8 sRepairFrames[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 0xFF};
// Rises to frame 4, swings between 3 and 4, then goes back down to 0, so the picture leaves the
// way it came and needs no blend tail.
const u8 sBarrierFrames[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4, 3, 3, 4, 4, 3, 3, 4, 4, 3, 3, 4, 4,
                             3, 3, 4, 4, 3, 3, 4, 4, 3, 3, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0xFF};
static const u8 kStoneFrames[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF};
// Two dips from 16 to 8 and back, a pulse on the last picture. The 0xFF is not read as a strength;
// the loop takes the length from sizeof less one.
static const u8 kRepairBlend[] = {16, 14, 12, 10, 8, 10, 12, 14, 16, 16, 14, 12, 10, 8, 10, 12, 14, 16, 0xFF};

// One member: its graphics (asset ids), its frames (a set of TSAs or a sheet of w x h frames
// side by side) at (x / 8 + dx, y / 8 + dy), how long each list entry shows, its sound, the
// repair's blend tail and the frames it waits after its last frame.
struct ManimFrameFxConf {
    int image, palette, tsa;
    bool tsaSet;
    s8 w, h, dx, dy;
    const u8* frames;
    u8 hold;
    u16 sound;
    bool blendTail;
    u8 after;
};

// A 6 x 6 picture placed 3 cells up and left of the unit's centre. Twenty frames held for 2 each
// make 40 frames.
static const ManimFrameFxConf kAntitoxinFx = {MANIM_Img_MapAnimAntitoxinPureWater, MANIM_Pal_MapAnimAntitoxin,
                                              MANIM_Tsa_MapAnimAntitoxinPureWater, false, 6, 6, -3, -3,
                                              sAntitoxinFrames, 2, 182, false, 1};
// The same image, frames and sound as the antitoxin; the palette alone differs.
static const ManimFrameFxConf kPureWaterFx = {MANIM_Img_MapAnimAntitoxinPureWater, MANIM_Pal_MapAnimPureWater,
                                              MANIM_Tsa_MapAnimAntitoxinPureWater, false, 6, 6, -3, -3,
                                              sAntitoxinFrames, 2, 182, false, 1};
// Each frame has its own TSA here, so w and h are not used and stay 0. Ten frames of 4 make 40,
// followed by the wait of 60.
static const ManimFrameFxConf kStoneFx = {MANIM_Img_MonsterStoneMapAnimfx, MANIM_Pal_MonsterStoneMapAnimfx,
                                          MANIM_TsaSet_MonsterStoneMapAnimfx, true, 0, 0, -4, -4, kStoneFrames, 4,
                                          954, false, 60};
// The picture is 11 cells high and starts 9 above the centre, so it stands over the unit like a
// column and ends 2 cells below the centre.
static const ManimFrameFxConf kRepairFx = {MANIM_Img_MapAnimRepairfx, MANIM_Pal_HammerneBg, MANIM_Tsa_MapAnimRepairSheet,
                                           false, 4, 11, -2, -9, sRepairFrames, 1, 134, true, 0};
static const ManimFrameFxConf kRestoreFx = {MANIM_Img_MapAnimRepairfx, MANIM_Pal_MapAnimRestore,
                                            MANIM_Tsa_MapAnimRestoreSheet, false, 4, 11, -2, -9, sRestoreFrames, 1,
                                            130, true, 0};
static const ManimFrameFxConf kBarrierFx = {MANIM_Img_ManimBarrierBgfx, MANIM_Pal_BarrierBg, MANIM_Tsa_MapAnimBarrierSheet,
                                            false, 4, 10, -2, -8, sBarrierFrames, 1, 136, false, 0};

// These effects carry their configuration in the image field, and the same proc struct serves
// them. The field must not be taken for graphics data here.
static const ManimFrameFxConf* FrameFxConf(ManimEffectProc* p) { return static_cast<const ManimFrameFxConf*>(p->image); }

static void FrameFx_Init(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    const ManimFrameFxConf* c = FrameFxConf(p);
    SetDefaultMapAnimScreenConf();
    BG_SetPosition(2, 0, 0);
    ManimDecompress(c->image, BgTiles(2, kEffectTile));
    ManimPalette(c->palette, 4 * 32, 32);
    Alpha(16, 16);
    PlaySeSpacial(c->sound, p->x);
    p->counter = 0;
    p->delay = 0;
}

static void FrameFx_Put(ManimEffectProc* p, int frame) {
    const ManimFrameFxConf* c = FrameFxConf(p);
    BG_Fill(gBG2TilemapBuffer, 0);
    int x = p->x / 8 + c->dx, y = p->y / 8 + c->dy;
    if (c->tsaSet) {
        // The asset is a table of cartridge addresses, one for each frame, which are translated
        // before use.
        if (const u32* set = ManimAssetAs<u32>(c->tsa)) ManimPutTsa(ManimCartPointer(set[frame]), gBG2TilemapBuffer, x, y, kEffectBase);
    } else {
        PutTsaSheetFrame(ManimAsset(c->tsa), x, y, c->w, c->h, frame);
    }
    BG_EnableSyncByMask(4);
}

// The list's entries (each `hold` frames), then the blend tail, then the wait.
static void FrameFx_Loop(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    const ManimFrameFxConf* c = FrameFxConf(p);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    u8 frame = p->sound >= 0 ? c->frames[p->counter] : 0xFF;   // sound < 0: past the list
    if (frame != 0xFF) {
        FrameFx_Put(p, frame);
        p->counter++;
        // This pass is the entry's first frame, so hold 4 leaves 3 to wait and hold 1 leaves none.
        p->delay = (s16)(c->hold - 1);
        return;
    }
    if (p->sound >= 0) {   // the first frame after the list: the tail begins
        // From here the sound field is a mark that the list is over, and the counter starts again
        // for the tail or the wait. Without the mark the counter would index the list once more.
        p->sound = -1;
        p->counter = 0;
        // With a blend tail the last picture has to stay on BG2, since it is what the tail pulses
        // and fades.
        if (!c->blendTail) ClearBg2();
    }
    if (c->blendTail) {
        int k = p->counter++;
        int n = (int)sizeof(kRepairBlend) - 1;
        if (k < n) {
            Alpha(kRepairBlend[k], 16);
            return;
        }
        // After the 18 pulse values come 31 passes from 16 down to 0: k 33 is step 15 of 30 and
        // gives 8. The tail takes 49 frames in all.
        if (k < n + 31) {
            Alpha(Interpolate(INTERPOLATE_LINEAR, 16, 0, k - n, 30), 16);
            return;
        }
        Proc_Break(proc);
        return;
    }
    // A wait of 0 ends in the same pass that cleared BG2.
    if (p->counter++ >= c->after) Proc_Break(proc);
}

const ProcCmd ProcScr_MapAnimFrameFx[] = {
    PROC_SLEEP(1),   // set up on its first frame, once its starter has filled it in
    PROC_CALL(FrameFx_Init),
    PROC_REPEAT(FrameFx_Loop),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

static void StartFrameFx(const ManimFrameFxConf* conf, Unit* unit) {
    ManimEffectProc* p = StartEffect(ProcScr_MapAnimFrameFx, unit);
    if (!p) return;
    p->image = conf;
    // Must not be negative, or FrameFx_Loop would skip the list. The sound to play comes from the
    // configuration.
    p->sound = 0;
}

// The unit that acts, used for items taken by their own user; staves play on TargetUnit.
static Unit* SubjectUnit() { return Actor(gManimSt.subject).unit; }
static Unit* TargetUnit() { return Actor(gManimSt.target).unit; }

void MapAnimCallSpellAssocAntitoxin(Proc*) { StartFrameFx(&kAntitoxinFx, SubjectUnit()); }
void MapAnimCallSpellAssocPureWater(Proc*) { StartFrameFx(&kPureWaterFx, SubjectUnit()); }
void MapAnimCallSpellAssocMonsterStone(Proc*) { StartFrameFx(&kStoneFx, TargetUnit()); }
void MapAnimCallSpellAssocRepair(Proc*) { StartFrameFx(&kRepairFx, TargetUnit()); }
void MapAnimCallSpellAssocRestore(Proc*) { StartFrameFx(&kRestoreFx, TargetUnit()); }
void MapAnimCallSpellAssocBarrier(Proc*) { StartFrameFx(&kBarrierFx, TargetUnit()); }

// ---- Status sprites: berserk and sleep ----

static void LoadObjFx(int image, int palette) {
    ManimDecompress(image, ObjTiles(0x1C0));
    ManimPalette(palette, (16 + 4) * 32, 32);
}

static void Berserk_Init(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    SetDefaultMapAnimScreenConf();
    LoadObjFx(MANIM_Img_MapAnimBerserkfx, MANIM_Pal_MapAnimBerserkfx);
    if (const void* anim = ManimAsset(MANIM_ApConf_MapAnimBerserkfx)) APProc_Create(anim, p->x, p->y, 0x41C0, 0, 2);
    PlaySeSpacial(135, p->x);
}

const ProcCmd ProcScr_MapAnimBerserk[] = {
    PROC_SLEEP(1),   // set up on its first frame, once its starter has filled it in
    PROC_CALL(Berserk_Init),
    PROC_SLEEP(120),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

// Called three times, 50 frames apart, at 16 and 8 pixels above the unit and then level with it.
// The graphics are loaded by the first call's step alone.
static void SleepSprite(ManimEffectProc* p, int dy) {
    PlaySeSpacial(133, p->x);
    if (const void* anim = ManimAsset(MANIM_ApConf_MapAnimSleep)) APProc_Create(anim, p->x, p->y + dy, 0x41C0, 0, 2);
}
static void Sleep_Init(Proc* proc) {
    LoadObjFx(MANIM_Img_SleepSprites, MANIM_Pal_SleepSprites);
    SleepSprite(AsEffect(proc), -16);
}
static void Sleep_Second(Proc* proc) { SleepSprite(AsEffect(proc), -8); }
static void Sleep_Third(Proc* proc) { SleepSprite(AsEffect(proc), 0); }

const ProcCmd ProcScr_MapAnimSleep[] = {
    PROC_SLEEP(1),   // set up on its first frame, once its starter has filled it in
    PROC_CALL(Sleep_Init),
    PROC_SLEEP(50),
    PROC_CALL(Sleep_Second),
    PROC_SLEEP(50),
    PROC_CALL(Sleep_Third),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

void MapAnimCallSpellAssocBerserk(Proc*) { StartEffect(ProcScr_MapAnimBerserk, TargetUnit()); }
void MapAnimCallSpellAssocSleep(Proc*) { StartEffect(ProcScr_MapAnimSleep, TargetUnit()); }

// ---- Their round scripts ----

#define MANIM_SUBJECT_ITEM_SCRIPT(name, effect)                                                             \
    const ProcCmd name[] = {MANIM_IDLE, PROC_CALL(effect), PROC_SLEEP(2), PROC_SLEEP(70), PROC_SLEEP(10), \
                            MANIM_RESET, PROC_END};
// The 82 frames of sleep cover the 40 frames of pictures. There is no hit step, as no HP count is
// waited for.
MANIM_SUBJECT_ITEM_SCRIPT(ProcScr_SpellAssocAntitoxin, MapAnimCallSpellAssocAntitoxin)
MANIM_SUBJECT_ITEM_SCRIPT(ProcScr_SpellAssocPureWater, MapAnimCallSpellAssocPureWater)

#define MANIM_STATUS_STAFF_SCRIPT(name, effect, wait)                                                         \
    const ProcCmd name[] = {MANIM_DARKEN, MANIM_CAMERA_TARGET, MANIM_IDLE, PROC_CALL(effect), PROC_SLEEP(2), \
                            PROC_SLEEP(wait), MANIM_HIT, PROC_SLEEP(10), MANIM_RESET, MANIM_RESTORE, PROC_END};
MANIM_STATUS_STAFF_SCRIPT(ProcScr_SpellAssocBerserk, MapAnimCallSpellAssocBerserk, 50)
MANIM_STATUS_STAFF_SCRIPT(ProcScr_SpellAssocSleep, MapAnimCallSpellAssocSleep, 140)
MANIM_STATUS_STAFF_SCRIPT(ProcScr_SpellAssocMonsterStone, MapAnimCallSpellAssocMonsterStone, 60)

#define MANIM_SUPPORT_STAFF_SCRIPT(name, effect, wait)                                                        \
    const ProcCmd name[] = {MANIM_DARKEN, MANIM_CAMERA_TARGET, MANIM_IDLE, PROC_CALL(effect), PROC_SLEEP(2), \
                            PROC_SLEEP(wait), PROC_SLEEP(10), MANIM_RESET, MANIM_RESTORE, PROC_END};
MANIM_SUPPORT_STAFF_SCRIPT(ProcScr_SpellAssocRestore, MapAnimCallSpellAssocRestore, 80)
MANIM_SUPPORT_STAFF_SCRIPT(ProcScr_SpellAssocRepair, MapAnimCallSpellAssocRepair, 80)
MANIM_SUPPORT_STAFF_SCRIPT(ProcScr_SpellAssocBarrier, MapAnimCallSpellAssocBarrier, 60)

// ---- Night mare ----

struct NightMareStep {
    s8 frame;    // -1: the layer cleared
    u8 duration;
    u8 eva;
};
static constexpr NightMareStep NmStep(int frame, int duration, int eva) { return {(s8)frame, (u8)duration, (u8)eva}; }
// Eleven steps of 4 frames that thin out, a blank of 30, then 22 steps of 6: 44 + 30 + 132 = 206
// frames, which the 220-frame sleep of the round script covers. Frames 25 to 27 are shown again
// after frame 32.
const NightMareStep NigtMarefxConf[34] = {
    NmStep(0, 4, 16),  NmStep(1, 4, 16),  NmStep(2, 4, 16),  NmStep(3, 4, 16),  NmStep(4, 4, 16),  NmStep(5, 4, 16),
    NmStep(6, 4, 14),  NmStep(7, 4, 10),  NmStep(8, 4, 8),   NmStep(9, 4, 4),   NmStep(10, 4, 2),  NmStep(-1, 30, 16),
    NmStep(14, 6, 16), NmStep(15, 6, 16), NmStep(16, 6, 16), NmStep(17, 6, 16), NmStep(18, 6, 16), NmStep(19, 6, 16),
    NmStep(20, 6, 16), NmStep(21, 6, 16), NmStep(22, 6, 16), NmStep(23, 6, 16), NmStep(24, 6, 16), NmStep(25, 6, 16),
    NmStep(26, 6, 16), NmStep(27, 6, 16), NmStep(32, 6, 16), NmStep(25, 6, 16), NmStep(26, 6, 16), NmStep(27, 6, 16),
    NmStep(28, 6, 16), NmStep(29, 6, 16), NmStep(30, 6, 16), NmStep(31, 6, 16),
};

static void NightMare_Init(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    SetDefaultMapAnimScreenConf();
    BG_SetPosition(2, 0, 0);
    ManimDecompress(MANIM_Img_NightMareMapAnimfx, BgTiles(2, kEffectTile));
    ManimPalette(MANIM_Pal_NightMareMapAnimfx, 4 * 32, 32);
    Alpha(16, 16);
    PlaySeSpacial(900, p->x);
    p->counter = 0;
    p->delay = 0;
}

static void NightMare_Loop(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    // 34 is the table's length and has to follow it if steps are added.
    if (p->counter >= 34) {
        ClearBg2();
        Proc_Break(proc);
        return;
    }
    const NightMareStep& step = NigtMarefxConf[p->counter++];
    BG_Fill(gBG2TilemapBuffer, 0);
    const u32* set = ManimAssetAs<u32>(MANIM_TsaSet_NightMareMapAnimfx);
    // Frame -1 has no entry in the set; BG2 was just cleared, so the step shows nothing for its
    // duration.
    if (step.frame >= 0 && set)
        ManimPutTsa(ManimCartPointer(set[step.frame]), gBG2TilemapBuffer, p->x / 8 - 9, p->y / 8 - 9, kEffectBase);
    BG_EnableSyncByMask(4);
    Alpha(step.eva, 16);
    p->delay = (s16)(step.duration - 1);
}

const ProcCmd ProcScr_NightMarefx[] = {
    PROC_SLEEP(1),
    PROC_CALL(NightMare_Init),
    PROC_REPEAT(NightMare_Loop),
    PROC_SLEEP(1),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

void MapAnimCallSpellAssocNightMare(Proc*) { StartEffect(ProcScr_NightMarefx, SubjectUnit()); }

// ---- Silence ----

static void Silence_Init(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    // The block's tiles are loaded now but stay unseen until Silence_Block puts them on BG2 50
    // frames later.
    ManimDecompress(MANIM_Img_ManimSilenceBgfx, BgTiles(2, kEffectTile));
    LoadObjFx(MANIM_Img_ManimSilenceObjfx, MANIM_Pal_ManimSilencefx);
    ManimPalette(MANIM_Pal_ManimSilencefx, 4 * 32, 32);
    // The sprite's y with 0x400 added: attribute 0's semi-transparent mode.
    if (const void* anim = ManimAsset(MANIM_ApConf_ManimSilencefx)) APProc_Create(anim, p->x, p->y + 0x400, 0x41C0, 0, 2);
    // With blending off, the hardware still blends semi-transparent sprites, using these
    // coefficients. So the sprite alone is mixed with the scene until Silence_Block switches to
    // BG2.
    SetBlendConfig(BLEND_OFF, 16, 16, 0);
    SetBlendTargetA(0, 0, 0, 0, 1);
    PlaySeSpacial(131, p->x);
}

static void Silence_Block(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    PutTileBlock(p->x / 8 - 2, p->y / 8 - 2, 4, 4);
    BG_EnableSyncByMask(4);
    Alpha(16, 16);
    PlaySeSpacial(132, p->x);
    p->counter = 0;
}

static void Silence_Fade(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    // Steps 0 to 30 take the block from 16 to 0, and BG2 is cleared only once it can no longer be
    // seen.
    Alpha(Interpolate(INTERPOLATE_LINEAR, 16, 0, p->counter, 30), 16);
    if (++p->counter > 30) Proc_Break(proc);
}

const ProcCmd ProcScr_MapAnimSilencefx[] = {
    PROC_SLEEP(1),   // set up on its first frame, once its starter has filled it in
    PROC_CALL(Silence_Init),
    PROC_SLEEP(50),
    PROC_CALL(Silence_Block),
    PROC_SLEEP(40),
    PROC_REPEAT(Silence_Fade),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

void MapAnimCallSpellAssocSilence(Proc*) { StartEffect(ProcScr_MapAnimSilencefx, TargetUnit()); }

// The wait of 64 lets the hit begin while the block still stands: it appears about 50 frames in
// and holds for 40 before it fades.
MANIM_STATUS_STAFF_SCRIPT(ProcScr_SpellAssocSilence, MapAnimCallSpellAssocSilence, 64)

const ProcCmd ProcScr_SpellAssocNightMare[] = {
    MANIM_DARKEN, MANIM_IDLE, PROC_SLEEP(26), PROC_CALL(MapAnimCallSpellAssocNightMare), PROC_SLEEP(2),
    PROC_SLEEP(220), PROC_SLEEP(10), MANIM_RESET, MANIM_RESTORE, PROC_END,
};

// ---- Latona ----

struct ManimLatonaGlowProc {
    u8 header[41];
    u8 pad29;
    s16 x, y;        // 0x2A: tile position
    s16 size;        // 0x2E
    s16 hold;        // 0x30
    s16 fade;        // 0x32
    s16 clock;       // 0x34
    s16 phase;       // 0x36: 0 rising, 1 holding, 2 fading
};
static_assert(offsetof(ManimLatonaGlowProc, phase) == 0x36 && sizeof(ManimLatonaGlowProc) <= sizeof(Proc));

const s8 MapLatonafxLocation[3][2] = {{1, -1}, {-2, 2}, {2, 1}};
// Compared with the low byte of the actor's weapon, so whatever the high byte holds does not
// matter.
constexpr int kItemLatonaPlus = 140;

static ManimLatonaGlowProc* AsGlow(Proc* proc) { return reinterpret_cast<ManimLatonaGlowProc*>(proc); }

// Runs however the glow ends, so a glow that is cut short leaves no picture on BG2.
static void LatonaGlow_OnEnd(Proc*) { ClearBg2(); }
static void ClearBg2Step(Proc*) { ClearBg2(); }
static void LatonaGlow_Put(Proc* proc) {
    ManimLatonaGlowProc* g = AsGlow(proc);
    PutTileBlock(g->x, g->y, g->size, g->size);
    BG_EnableSyncByMask(4);
    Alpha(0, 16);
    g->clock = 0;
    g->phase = 0;
}
static void LatonaGlow_Loop(Proc* proc) {
    ManimLatonaGlowProc* g = AsGlow(proc);
    g->clock++;
    if (g->phase == 0) {
        // Strengths 2, 4, 6, 8 over four frames. 8 is the peak, and the fade starts from it.
        Alpha(g->clock * 2 > 8 ? 8 : g->clock * 2, 16);
        if (g->clock >= 4) g->phase = 1, g->clock = 0;
    } else if (g->phase == 1) {
        // The test is strict, so hold 10 lasts 11 passes.
        if (g->clock > g->hold) g->phase = 2, g->clock = 0;
    } else {
        // With fade 8, clocks 1 to 7 dim and return; clock 8 sets strength 0 and falls through to
        // the clean-up. With fade 0 the glow is cut at once.
        if (g->fade > 0 && g->clock <= g->fade) {
            Alpha(Interpolate(INTERPOLATE_LINEAR, 8, 0, g->clock, g->fade), 16);
            if (g->clock < g->fade) return;
        }
        ClearBg2();
        Proc_Break(proc);
    }
}

// The yield lies before LatonaGlow_Put because position, size and times are filled in after
// Proc_StartBlocking returns.
const ProcCmd ProcScr_MapLatonaShiningfx[] = {
    PROC_ONEND(LatonaGlow_OnEnd),
    PROC_CALL(ClearBg2Step),
    PROC_YIELD,
    PROC_CALL(LatonaGlow_Put),
    PROC_REPEAT(LatonaGlow_Loop),
    PROC_END,
};

// Blocks the parent for the length of the glow, which is how MapLatonafx_InitGfx gets its glows
// one after another.
static void NewMapLatonaShiningfx(Proc* parent, int x, int y, int size, int hold, int fade) {
    ManimLatonaGlowProc* g = AsGlow(Proc_StartBlocking(ProcScr_MapLatonaShiningfx, parent));
    if (!g) return;
    g->x = (s16)x;
    g->y = (s16)y;
    g->size = (s16)size;
    g->hold = (s16)hold;
    g->fade = (s16)fade;
}

static const u16* LatonaItemPalette() {
    // Without a battle unit the ordinary healing cycle is used.
    return Actor(0).bu && (Actor(0).bu->weaponBefore & 0xFF) == kItemLatonaPlus
               ? ManimAssetAs<u16>(MANIM_Pal_MapAnimLatonaCycle)
               : ManimAssetAs<u16>(MANIM_Pal_MapAnimHealCycle);
}

static void MapLatonafx_Init(Proc* proc) {
    SetDefaultMapAnimScreenConf();
    BG_SetPosition(2, 0, 0);
    ManimDecompress(MANIM_Img_MapAnimHeal, BgTiles(2, kEffectTile));
    Alpha(16, 16);
    if (const u16* cycle = LatonaItemPalette()) StartPaletteAnimatorReverse(cycle, 4, 32, 2, nullptr);
    AsEffect(proc)->counter = 0;
}

static void MapLatonafx_InitGfx(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    // One step of the sequence for each pass, and each glow blocks the proc until it is over.
    // Passes 0 to 2 give the small shifted glows, pass 3 the large one, pass 4 ends the loop.
    int k = p->counter++;
    if (k < 3) {
        // The 3 taken off centres the 6-cell glow, and the table shifts it. With x 120 the centre
        // is cell 15, and the first glow starts at 15 + 1 - 3 = 13.
        NewMapLatonaShiningfx(proc, p->x / 8 + MapLatonafxLocation[k][0] - 3, p->y / 8 + MapLatonafxLocation[k][1] - 3, 6,
                              10, 8);
        PlaySeSpacial(kSongHeal, p->x);
        return;
    }
    if (k == 3) {
        DeleteAllPaletteAnimator();
        if (const u16* heal = ManimAssetAs<u16>(MANIM_Pal_MapAnimHealCycle)) StartPaletteAnimatorNormal(heal, 4, 32, 4, nullptr);
        if (const u16* item = LatonaItemPalette()) StartPaletteAnimatorNormal(item, 4, 32, 4, nullptr);
        // Overwrites the tiles of the small glows. They are no longer in use, as the last of them
        // cleared BG2 before this pass could run.
        ManimDecompress(MANIM_Img_MapAnimLatona, BgTiles(2, kEffectTile));
        NewMapLatonaShiningfx(proc, p->x / 8 - 4, p->y / 8 - 4, 8, 60, 0);
        PlaySeSpacial(140, p->x);
        return;
    }
    Proc_Break(proc);
}

// Clears the glow and lights up all layers and the backdrop at full strength, so the change
// happens behind a white screen.
static void LatonaBlink_Init(Proc* proc) {
    DeleteAllPaletteAnimator();
    ClearBg2();
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    SetBlendBackdropA(1);
    AsEffect(proc)->counter = 64;
}
static void LatonaBlink_Loop(Proc* proc) {
    ManimEffectProc* p = AsEffect(proc);
    p->counter--;
    // Each level lasts four frames: 64 passes bring the brightness from 15 to 0. The last one also
    // puts the colour effects back.
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, p->counter / 4);
    if (p->counter <= 0) {
        SetDefaultColorEffects();
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_MapLatonaBlinkingfx[] = {
    PROC_CALL(LatonaBlink_Init),
    PROC_REPEAT(LatonaBlink_Loop),
    PROC_END,
};

// The flash is a blocking child, so the 60-frame sleep starts after the screen has cleared, and
// the shared clean-up comes after that.
const ProcCmd ProcScr_MapLatonafx[] = {
    PROC_SLEEP(1),
    PROC_CALL(MapLatonafx_Init),
    PROC_REPEAT(MapLatonafx_InitGfx),
    PROC_START_CHILD_BLOCKING(ProcScr_MapLatonaBlinkingfx),
    PROC_SLEEP(60),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

void MapAnimCallSpellAssocLatona(Proc*) { StartEffect(ProcScr_MapLatonafx, SubjectUnit()); }

const ProcCmd ProcScr_SpellAssocLatona[] = {
    MANIM_DARKEN, MANIM_IDLE, PROC_CALL(MapAnimCallSpellAssocLatona), PROC_SLEEP(2), PROC_SLEEP(200),
    PROC_SLEEP(10), MANIM_RESET, MANIM_RESTORE, PROC_END,
};
