// The light tome: after the camera's slide two white flashes, a ring of light, four sparkles and
// the burst on the target, the hit 30 frames in. The song and the dance: no darkening; the
// refreshed unit is wrapped in the song's picture, and instead of a hit it gets the status
// reaction and its own colours back.
#include "game/banim/efxshinesong.h"
#include <array>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Cartridge places of the light tome's and the song's graphics.
constexpr u32 kRomImgShineBg1 = 0x08725DCC;
constexpr u32 kRomPalShineBg1 = 0x08726FF4;
constexpr u32 kRomTsaShineBg1Left = 0x087270B4;
constexpr u32 kRomTsaShineBg1Right = 0x08727510;
constexpr u32 kRomImgShineBg2 = 0x0872796C;
constexpr u32 kRomPalShineBg2 = 0x08727C48;
constexpr u32 kRomImgShineSprites = 0x0872865C;
constexpr u32 kRomPalShineSprites = 0x08728920;
constexpr u32 kRomAnimScrEfxShine = 0x08728C04;
constexpr u32 kRomPalSongSprites = 0x08754870;
constexpr u32 kRomImgSongSprites = 0x08755FD4;
constexpr u32 kRomAnimScrEfxSong = 0x08758134;
// The song's background images: each serves a run of its maps.
struct SongImageRun {
    int lastMap;
    u32 image;
};
constexpr SongImageRun kSongImages[] = {{9, 0x08752044}, {14, 0x08752C10}, {21, 0x0875384C}, {26, 0x0875431C}};

constexpr u16 kFrameConfigShineBG2[] = {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 0xFFFF, 0};
constexpr u16 kFrameConfigShineBG[] = {0, 12, 0xFFFF, 0};
constexpr u16 kFrameConfigShineBGCOL[] = {0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 0xFFFF, 0};
// Maps 0-25 for 2 frames, the last for 48: 100 frames.
constexpr auto kFrameConfigSongBG = [] {
    std::array<u16, 2 * 27 + 2> t{};
    for (int i = 0; i < 27; i++) {
        t[2 * i] = (u16)i;
        t[2 * i + 1] = i < 26 ? 2 : 48;
    }
    t[54] = 0xFFFF;
    return t;
}();

int XOf(const Anim* anim) { return anim ? anim->xPosition : 0; }
bool OnLeft(const Anim* anim) { return anim && GetAnimPosition(anim) == 0; }

// At ranged distances the pictures drawn for a centred unit are moved under it.
void PlaceBg1ForUnit(const Anim* anim) {
    if (gEkrDistanceType != 0) BG_SetPosition(1, OnLeft(anim) ? 24 : 232, 0);
}

// ---- The light tome ----

void Loop6C_efxShine(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    int d = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == d + 1) NewEfxFlashBgWhite(target, 10);
    if (t == d + 11) {
        StartSubSpell_efxShineBG2(target);
        PlaySFX(700, 256, XOf(target), 1);
    }
    if (t == d + 23) {
        NewEfxFlashBgWhite(target, 5);
        StartSubSpell_efxShineOBJRND(target);
    }
    if (t == d + 29) {
        StartSubSpell_efxShineBG(target);
        StartSubSpell_efxShineBGCOL(target);
    }
    if (t == d + 30) EfxSpellHit(target, p->flag);
    if (t == d + 35) EfxFinishSpell(proc, true);
}

// The ring of light: nine maps of one frame; at ranged distances the columns its centred map
// spills over on the unit's far side are blanked.
void Loop6C_efxShineBG2(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        const void* map = CartLut((u32)(uintptr_t)p->tsaClose, i);
        SpellFx_WriteBgMap(p->anim, map, map);
        if (gEkrDistanceType != 0) FillBGRect(gBG1TilemapBuffer + (OnLeft(p->anim) ? 0 : 29), 3, 20, 0, 0);
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

// One map for its frames, the close or the other one by distance.
void Loop6C_efxShineBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) SpellFx_WriteBgMap(p->anim, p->tsaClose, p->tsaOther);
    else if (i == -1) EndBgSubEffect(proc);
}

// A sparkle every second frame from the next place of the four; over after the fourth.
void Loop6C_efxShineOBJRND(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* anim = p->anim;
    if (++p->timer % 2 != 0) return;
    const s16* c = gShineSpriteCoords[p->values[0]++];
    int x = XOf(anim) + (OnLeft(anim) ? c[0] : -c[0]);
    StartSubSpell_efxShineOBJ(anim, x, (anim ? anim->yPosition : 0) + c[1]);
    if (p->values[0] == 4) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// A sparkle's task lasts 70 frames; its sprite runs on until its script ends it.
void Loop6C_efxShineOBJ(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer == 70) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// ---- The song and the dance ----

// The refresh: the handshake, the status reaction, the unit's untinted colours back in its
// bank and its status colouring running again.
void RefreshUnit(Anim* unit, int miss) {
    if (!unit) return;
    unit->state3 |= 9;
    StartBattleAnimStatusChgHitEffects(unit, miss);
    int side = GetAnimPosition(unit);
    if (const u16* own = gpEfxUnitPaletteBackup[side]) {
        memcpy(&gPaletteBuffer[(16 + (side ? 9 : 7)) * 16], own, 32);
        EnablePaletteSync();
    }
    EnableEfxStatusUnits(unit);
}

// The song blesses on frame `start`, refreshes 100 frames later and ends 40 after that.
void SongOrDance(Proc* proc, int start) {
    EfxProc* p = Efx(proc);
    Anim* unit = GetAnimAnotherSide(p->anim);
    int t = ++p->timer;
    if (t == start) StartSongBlessing(unit, 0);
    if (t == start + 100) RefreshUnit(unit, p->flag);
    if (t == start + 140) {
        if (unit) unit->state3 |= 2;
        SpellFx_Finish();
        Proc_Break(proc);
    }
}

void Loop6C_efxSong(Proc* proc) { SongOrDance(proc, 39); }
void Loop6C_efxDance(Proc* proc) { SongOrDance(proc, 25); }

const void* SongImage(int map) {
    for (const SongImageRun& run : kSongImages)
        if (map <= run.lastMap) return HlvPtr<const void>(run.image);
    return nullptr;
}

// Each map with its image, unpacked again only when the image changes.
void Loop6C_efxSongBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        const void* image = SongImage(i);
        if (image && image != p->lastImage) {
            SpellFx_RegisterBgGfx(image, 8192);
            p->lastImage = image;
        }
        const void* map = CartLut((u32)(uintptr_t)p->tsaClose, i);
        SpellFx_WriteBgMap(p->anim, map, map);
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

Anim* SpriteOn(Anim* anim, u32 script) {
    const void* s = HlvPtr<const void>(script);
    return anim ? EfxCreateFrontAnim(anim, s, s, s, s) : nullptr;
}

}  // namespace

const s16 gShineSpriteCoords[4][2] = {{-4, -54}, {-40, -24}, {4, 4}, {20, -20}};

const ProcCmd ProcScr_efxShine[] = {PROC_NAME("efxShine"), PROC_REPEAT(Loop6C_efxShine), PROC_END};
const ProcCmd ProcScr_efxShineBG2[] = {PROC_NAME("efxShineBG2"), PROC_REPEAT(Loop6C_efxShineBG2), PROC_END};
const ProcCmd ProcScr_efxShineBG[] = {PROC_NAME("efxShineBG"), PROC_REPEAT(Loop6C_efxShineBG), PROC_END};
const ProcCmd ProcScr_efxShineBGCOL[] = {PROC_NAME("efxShineBGCOL"), PROC_MARK(10), PROC_REPEAT(efxElfireBGCOL_Loop),
                                         PROC_END};
const ProcCmd ProcScr_efxShineOBJRND[] = {PROC_NAME("efxShineOBJRND"), PROC_REPEAT(Loop6C_efxShineOBJRND), PROC_END};
const ProcCmd ProcScr_efxShineOBJ[] = {PROC_NAME("efxShineOBJ"), PROC_REPEAT(Loop6C_efxShineOBJ), PROC_END};
const ProcCmd ProcScr_efxSong[] = {PROC_NAME("efxSong"), PROC_REPEAT(Loop6C_efxSong), PROC_END};
const ProcCmd ProcScr_efxDance[] = {PROC_NAME("efxDance"), PROC_REPEAT(Loop6C_efxDance), PROC_END};
const ProcCmd ProcScr_efxSongBG[] = {PROC_NAME("efxSongBG"), PROC_REPEAT(Loop6C_efxSongBG), PROC_END};
const ProcCmd ProcScr_efxSongOBJ[] = {PROC_NAME("efxSongOBJ"), PROC_REPEAT(EfxObjLife_Loop), PROC_END};

void StartSpellAnimShine(Anim* caster) { StartSpellMainProc(ProcScr_efxShine, caster, true); }
void StartSpellAnimSong(Anim* caster) { StartSpellMainProc(ProcScr_efxSong, caster, false); }
void StartSpellAnimDance(Anim* caster) { StartSpellMainProc(ProcScr_efxDance, caster, false); }

void StartSubSpell_efxShineBG2(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxShineBG2, anim);
    p->table = kFrameConfigShineBG2;
    p->tsaClose = p->tsaOther = reinterpret_cast<const void*>((uintptr_t)NamedLut("TsaArray_ShineBg2"));
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalShineBg2), 32);
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgShineBg2), 8192);
    PlaceBg1ForUnit(anim);
    SpellFx_SetSomeColorEffect();
}

void StartSubSpell_efxShineBG(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxShineBG, anim);
    p->table = kFrameConfigShineBG;
    p->tsaClose = HlvPtr<const void>(kRomTsaShineBg1Left);
    p->tsaOther = HlvPtr<const void>(kRomTsaShineBg1Right);
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgShineBg1), 8192);
    SpellFx_ClearBG1Position();
    SpellFx_SetSomeColorEffect();
}

void StartSubSpell_efxShineBGCOL(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxShineBGCOL, anim);
    p->table = kFrameConfigShineBGCOL;
    p->tsaClose = HlvPtr<const void>(kRomPalShineBg1);
    SpellFx_RegisterBgPal(p->tsaClose, 32);
}

void StartSubSpell_efxShineOBJRND(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxShineOBJRND, anim);
    p->values[0] = 0;
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalShineSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgShineSprites), 4096);
}

void StartSubSpell_efxShineOBJ(Anim* anim, int x, int y) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxShineOBJ, anim);
    Anim* sprite = SpriteOn(anim, kRomAnimScrEfxShine);
    p->child = sprite;
    if (sprite) {
        sprite->xPosition = (s16)x;
        sprite->yPosition = (s16)y;
    }
}

void StartSubSpell_efxSongBG(Anim* anim, int kind) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxSongBG, anim);
    p->table = kFrameConfigSongBG.data();
    p->tsaClose = p->tsaOther = reinterpret_cast<const void*>((uintptr_t)NamedLut("TsaArray_SongBg"));
    p->lastImage = nullptr;
    SpellFx_RegisterBgPal(HlvPtr<const u8>(kRomPalSongSprites) + 32 * kind, 32);
    SpellFx_SetSomeColorEffect();
}

void StartSubSpell_efxSongOBJ(Anim* anim, int kind) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxSongOBJ, anim);
    p->limit = 56;
    p->child = SpriteOn(anim, kRomAnimScrEfxSong);
    SpellFx_RegisterObjPal(HlvPtr<const u8>(kRomPalSongSprites) + 32 * kind, 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgSongSprites), 4096);
}

void StartSongBlessing(Anim* unit, int kind) {
    StartSubSpell_efxSongBG(unit, kind);
    StartSubSpell_efxSongOBJ(unit, kind);
    NewEfxRestWINH_(unit, 130, 1);
    NewEfxTwobaiRST(unit, 100);
    SetBlendConfig(1, 0, 16, 0);
    NewEfxALPHA(unit, 0, 8, 0, 16, 0);
    NewEfxALPHA(unit, 60, 40, 16, 0, 0);
    PlaySFX(239, 256, XOf(unit), 1);
}
