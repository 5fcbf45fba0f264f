// The map animations of staves and usable items: their round scripts, the effect procs they
// start (heal glows, warp, torch, unlock), and the shared pieces (the map's darkening, the
// critical hit's screen shaker, the star sparks, the common ends).
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

struct Unit;

struct ManimEffectProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;          // 0x2C
    s32 x, y;            // 0x30
    s16 counter;         // 0x38
    s16 delay;           // 0x3A
    const void* image;   // 0x3C
    const u16* palette;  // 0x40
    s32 sound;           // 0x44
};
static_assert(offsetof(ManimEffectProc, image) == 0x3C && offsetof(ManimEffectProc, sound) == 0x44 &&
              sizeof(ManimEffectProc) <= sizeof(Proc));

struct ManimRotationProc {
    u8 header[41];
    u8 pad29;
    s16 x, y;            // 0x2A
    s16 startRadius;     // 0x2E
    s16 endRadius;       // 0x30
    s16 radius;          // 0x32: scaled
    s16 angle;           // 0x34
    s16 step;            // 0x36
    s16 totalSteps;      // 0x38
    s16 lastStep;        // 0x3A
};
static_assert(offsetof(ManimRotationProc, lastStep) == 0x3A && sizeof(ManimRotationProc) <= sizeof(Proc));


void NewBG0Shaker();
void SetDefaultMapAnimScreenConf();
void MapSpellAnim_CommonEnd(Proc* proc = nullptr);
void MapSpellAnim_EndWithHBlank(Proc* proc = nullptr);
Proc* NewMapAnimEffectAnimator(Unit* unit, const void* image, const u16* palette, int sound);
void StartStarRotationEffect(int x, int y, int startRadius, int endRadius, int firstStep, int totalSteps, int lastStep);
void StartStarExplosionEffect(int x, int y);
void StartStarImplosionEffect(int x, int y);
// One frame of the star sparks (their sprites pushed); false once the last step passed.
bool MapAnimRotationFrame(ManimRotationProc* p);
void StartWarpFlashy(Unit* unit);
// The warp's sparkle: its tiles and palette on BG2, and frame `frame` of its sheet over the
// unit's tile (BG2's buffer; the caller clears and syncs it).
void LoadWarpFlashyGfx();
void PutWarpFlashyFrame(const Unit* unit, int frame);
Proc* StartMapAnimTorch(int tileX, int tileY);
Proc* StartMapAnimUnlock(int tileX, int tileY);

// Map palette darkening (blocking child of the caller, else a tree-3 root) and its undoing.
void MapAnimStartSpellAssocFade(Proc* proc);
void MapAnimSpellAssocResetPal(Proc* proc);

// Round-script steps.
void MapAnimCallSpellAssocHeal(Proc* proc);
void MapAnimCallSpellAssocMend(Proc* proc);
void MapAnimCallSpellAssocRecover(Proc* proc);
void MapAnimCallSpellAssocTorch(Proc* proc);
void MapAnimCallSpellAssocUnlock(Proc* proc);
void MapAnimCallSpellAssocAntitoxin(Proc* proc);
void MapAnimCallSpellAssocPureWater(Proc* proc);
void MapAnimCallSpellAssocMonsterStone(Proc* proc);
void MapAnimCallSpellAssocRepair(Proc* proc);
void MapAnimCallSpellAssocRestore(Proc* proc);
void MapAnimCallSpellAssocBarrier(Proc* proc);
void MapAnimCallSpellAssocBerserk(Proc* proc);
void MapAnimCallSpellAssocSleep(Proc* proc);
void MapAnimCallSpellAssocNightMare(Proc* proc);
void MapAnimCallSpellAssocSilence(Proc* proc);
void MapAnimCallSpellAssocLatona(Proc* proc);
void SpellWarpStartFlashy(Proc* proc);
void SpellWarpStartFlashyAtNewPos(Proc* proc);
void SpellWarpStartFlashFade(Proc* proc);
void SpellWarpStartFadeFromFlash(Proc* proc);
void SpellWarpMuHide(Proc* proc);
void SpellWarpMuShow(Proc* proc);
void SpellWarpStartExplosion(Proc* proc);
void SpellWarpStartImplosion(Proc* proc);
void SpellWarpSetNewPosition(Proc* proc);
void SpellWarpMoveCamera(Proc* proc);

extern const ProcCmd ProcScr_MapAnimBgShaker[];
extern const ProcCmd ProcScr_MapAnimEffectAnimator[];
extern const ProcCmd ProcScr_MapAnimSpellAssocRotationEffect[];
extern const ProcCmd ProcScr_MapAnimWarpFlashy[];
extern const ProcCmd ProcScr_MapAnimTorch[];
extern const ProcCmd ProcScr_MapAnimUnlock[];
extern const ProcCmd ProcScr_SpellAssocFade[];
extern const ProcCmd ProcScr_SpellAssocResetPal[];

// The round scripts the item spell table names.
extern const ProcCmd ProcScr_SpellAssocHeal[];
extern const ProcCmd ProcScr_SpellAssocMend[];
extern const ProcCmd ProcScr_SpellAssocRecover[];
extern const ProcCmd ProcScr_SpellAssocPhysic[];
extern const ProcCmd ProcScr_SpellAssocVulenrary[];
extern const ProcCmd ProcScr_SpellAssocElixir[];
extern const ProcCmd ProcScr_SpellAssocWarp[];
extern const ProcCmd ProcScr_SpellAssocTorch[];
extern const ProcCmd ProcScr_SpellAssocUnlock[];
extern const ProcCmd ProcScr_SpellAssocAntitoxin[];
extern const ProcCmd ProcScr_SpellAssocPureWater[];
extern const ProcCmd ProcScr_SpellAssocBerserk[];
extern const ProcCmd ProcScr_SpellAssocSleep[];
extern const ProcCmd ProcScr_SpellAssocMonsterStone[];
extern const ProcCmd ProcScr_SpellAssocRestore[];
extern const ProcCmd ProcScr_SpellAssocRepair[];
extern const ProcCmd ProcScr_SpellAssocBarrier[];
extern const ProcCmd ProcScr_MapAnimFrameFx[];
extern const ProcCmd ProcScr_MapAnimBerserk[];
extern const ProcCmd ProcScr_MapAnimSleep[];
extern const ProcCmd ProcScr_NightMarefx[];
extern const ProcCmd ProcScr_MapAnimSilencefx[];
extern const ProcCmd ProcScr_SpellAssocSilence[];
extern const ProcCmd ProcScr_SpellAssocNightMare[];
extern const ProcCmd ProcScr_SpellAssocLatona[];
extern const ProcCmd ProcScr_MapLatonafx[];
extern const ProcCmd ProcScr_MapLatonaShiningfx[];
extern const ProcCmd ProcScr_MapLatonaBlinkingfx[];

extern const u8 sWarpSparkleFrames[];
extern const u8 sAntitoxinFrames[];
extern const u8 sRestoreFrames[];
extern const u8 sRepairFrames[];
extern const u8 sBarrierFrames[];
