// The hit backgrounds the animation scripts ask for on BG1: the normal hit's flash and its
// burst, the critical's burst with its colour cycle, and their piercing forms.
#include "game/banim/efxmagic.h"
#include "game/banim/ekrflash.h"
#include "game/banim/ekrsetup.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/banim/ekrfxhelp.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

constexpr int kRoundFlagPierce = 0x200;

// One hit background's art: its image and palette at their cartridge places, its maps by
// symbol (the normal hit's: a pointer array of one map per step; the critical's: one map for
// close range and one for the other distances).
struct HitBgArt {
    u32 image, palette;
    const char* maps;        // the steps' maps (both distances), or the close map
    const char* mapsOther;   // the map at the other distances (critical only)
};
constexpr HitBgArt kNormal = {0x085E8D88, 0x085E9150, "TSAs_EfxNormalEffectBG", nullptr};
constexpr HitBgArt kPierceNormal = {0x085D0FD0, 0x085D1470, "TSAs_EfxPierceNormalEffectBG", nullptr};
constexpr HitBgArt kCritical = {0x085E7028, 0x085E8108, "Tsa_EfxCriricalEffectBG_L", "Tsa_EfxCriricalEffectBG_R"};
constexpr HitBgArt kPierceCritical = {0x085CFB70, 0x085D0820, "TsaL_EfxPierceCriticalEffectBG",
                                      "TsaR_EfxPierceCriticalEffectBG"};

// Maps 0-5 for 2 frames, 6-9 for 1: 16 frames.
const u16 kFrameLutNormalBG[] = {0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 6, 1, 7, 1, 8, 1, 9, 1, 0xFFFF, 0};
// The critical's 16 palettes, 1 frame each; the piercing critical's over 31 frames.
const u16 kFrameLutCriticalCol[] = {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1,
                                    11, 1, 12, 1, 13, 1, 14, 1, 15, 1, 0xFFFF, 0};
const u16 kFrameLutPierceCriticalCol[] = {0, 2, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 2, 9, 2, 10, 2,
                                          11, 2, 12, 3, 13, 3, 14, 4, 15, 4, 0xFFFF, 0};

// The cartridge place the asset table gives a symbol (0, logged once, when it gives none).
u32 MapsPlace(const char* symbol) {
    if (!symbol) return 0;
    const u32 address = FindContentAssetAddress(symbol);
    if (!address) PORT_LOG_LIMITED(4, "[banim] no cartridge place for %s: the hit background shows no map\n", symbol);
    return address;
}

// Entry i of a pointer array on the cartridge, or null.
const void* CartEntry(u32 array, int i) {
    if (!array) return nullptr;
    const u32 entry = HlvPtr<const u32>(array)[i];
    return entry >= 0x08000000 && entry < 0x0A000000 ? HlvPtr<const void>(entry) : nullptr;
}

const void* AsPlace(u32 v) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(v)); }
u32 PlaceOf(const void* v) { return static_cast<u32>(reinterpret_cast<uintptr_t>(v)); }

// BG1 over the struck unit at range.
void PlaceHitBg(Anim* target) {
    if (gEkrDistanceType != 0) BG_SetPosition(1, target && GetAnimPosition(target) == 1 ? 232 : 24, 0);
}

// ---- Normal hit ----

void EfxNormalEffectBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int i = EfxStepFrames(p);
    if (i >= 0) {
        const void* map = CartEntry(PlaceOf(p->tsaClose), i);
        if (map) SpellFx_WriteBgMap(p->anim, map, map);
        PlaceHitBg(p->anim);
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

const ProcCmd ProcScr_efxNormalEffectBG[] = {
    PROC_NAME("efxNormalEffectBG"),
    PROC_REPEAT(EfxNormalEffectBG_Loop),
    PROC_END,
};

void StartNormalEffectBG(Anim* target, const HitBgArt& art) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxNormalEffectBG, target);
    p->table = kFrameLutNormalBG;
    p->tsaClose = AsPlace(MapsPlace(art.maps));
    SpellFx_RegisterBgPal(HlvPtr<const void>(art.palette), 32);
    SpellFx_RegisterBgGfx(HlvPtr<const void>(art.image), 8192);
    SpellFx_SetSomeColorEffect();
    PlaceHitBg(target);
}

void EfxNormalEffect_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int t = ++p->timer;
    if (t == 1) NewEfxFlashBgWhite(p->anim, 4);
    if (t == 4) StartNormalEffectBG(GetAnimAnotherSide(p->anim), p->variant ? kPierceNormal : kNormal);
    if (t >= 24) Proc_Break(proc);
}

const ProcCmd ProcScr_efxNormalEffect[] = {
    PROC_NAME("efxNormalEffect"),
    PROC_REPEAT(EfxNormalEffect_Loop),
    PROC_END,
};

// ---- Critical ----

void EfxCriticalEffectBGCOL_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int i = EfxStepFrames(p);
    if (i >= 0) CopyToPaletteBuffer(HlvPtr<const u8>(PlaceOf(p->tsaOther)) + 32 * i, 1 * 32, 32);
    else if (i == -1) Proc_Break(proc);
}

const ProcCmd ProcScr_efxCriticalEffectBGCOL[] = {
    PROC_NAME("efxCriticalEffectBGCOL"),
    PROC_MARK(10),
    PROC_REPEAT(EfxCriticalEffectBGCOL_Loop),
    PROC_END,
};

void EfxCriticalEffectBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer < 17) return;
    SpellFx_ClearBG1();
    SetDefaultColorEffects_();
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxCriticalEffectBG[] = {
    PROC_NAME("efxCriticalEffectBG"),
    PROC_REPEAT(EfxCriticalEffectBG_Loop),
    PROC_END,
};

void StartCriticalBG(Anim* target, const HitBgArt& art, const u16* colours) {
    EfxProc* bg = Efx(Proc_Start(ProcScr_efxCriticalEffectBG, PROC_TREE(3)));
    bg->anim = target;
    bg->timer = 0;
    SpellFx_RegisterBgGfx(HlvPtr<const void>(art.image), 8192);
    SpellFx_RegisterBgPal(HlvPtr<const void>(art.palette), 32);
    const u32 close = MapsPlace(art.maps), other = MapsPlace(art.mapsOther);
    SpellFx_WriteBgMap(target, close ? HlvPtr<const void>(close) : nullptr, other ? HlvPtr<const void>(other) : nullptr);
    SpellFx_SetSomeColorEffect();
    PlaceHitBg(target);
    EfxProc* col = Efx(Proc_Start(ProcScr_efxCriticalEffectBGCOL, PROC_TREE(3)));
    col->anim = target;
    col->timer = 0;
    col->cursor = 0;
    col->table = colours;
    col->tsaOther = AsPlace(art.palette);
}

void EfxCriticalEffect_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int t = ++p->timer;
    if (t == 1) {
        if (p->variant) StartCriticalBG(p->anim, kPierceCritical, kFrameLutPierceCriticalCol);
        else StartCriticalBG(p->anim, kCritical, kFrameLutCriticalCol);
    }
    if (t >= 17) Proc_Break(proc);
}

const ProcCmd ProcScr_efxCriticalEffect[] = {
    PROC_NAME("efxCriticalEffect"),
    PROC_REPEAT(EfxCriticalEffect_Loop),
    PROC_END,
};

}  // namespace

void NewEfxNormalEffect(Anim* attacker) {
    if (!attacker) return;
    BG_SetPosition(1, 0, 0);
    EfxProc* p = Efx(Proc_Start(ProcScr_efxNormalEffect, PROC_TREE(3)));
    p->anim = attacker;
    p->timer = 0;
    p->variant = (u8)((GetAnimRoundFlags(attacker) & kRoundFlagPierce) ? 1 : 0);
}

void NewEfxPierceCritical(Anim* target) {
    if (!target) return;
    Anim* attacker = GetAnimAnotherSide(target);
    BG_SetPosition(1, 0, 0);
    EfxProc* p = Efx(Proc_Start(ProcScr_efxCriticalEffect, PROC_TREE(3)));
    p->anim = target;
    p->timer = 0;
    p->variant = (u8)(attacker && (GetAnimRoundFlags(attacker) & kRoundFlagPierce) ? 1 : 0);
}
