// The effects the battle animations' command bytes start.
#include "game/banim/efxcmdfx.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrsound.h"
#include "game/bmap/battle.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Cartridge places of the effects' graphics and scripts.
constexpr u32 kRomYushaScripts[3][4] = {
    // left type 0, right type 0, left type 1, right type 1
    {0x085EBDF8, 0x085EAB58, 0x085EE398, 0x085ED0C8},
    {0x085EBEFC, 0x085EAC5C, 0x085EE49C, 0x085ED1CC},
    {0x085EBF24, 0x085EAC84, 0x085EE4C4, 0x085ED1F4},
};
constexpr u32 kRomPalEfxHurtmutEff00OBJ = 0x085DFA08;
constexpr u32 kRomImgEfxHurtmutEff00OBJ1 = 0x085DE984;
constexpr u32 kRomImgEfxHurtmutEff00OBJ2 = 0x085DF224;
constexpr u32 kRomImgEfxMagfcastBG = 0x085EE4F8;
constexpr u32 kRomPalEfxMagfcastBG = 0x085EF24C;
constexpr u32 kRomImgEfxSunakemuriOBJ = 0x085F11B0;
constexpr u32 kRomPalEfxSunakemuriOBJ[3] = {0x085F1620, 0x085F1640, 0x085F1660};
constexpr u32 kRomAnimScrEfxLokmsunaObjRight = 0x087585DC;
constexpr u32 kRomAnimScrEfxLokmsunaObjLeft = 0x087584B8;
constexpr u32 kRomImgEfxLokmsunaObj = 0x08758218;
constexpr u32 kRomImgEfxSRankWeaponEffectBG = 0x085E8C04;
constexpr u32 kRomPalEfxSRankWeaponEffectBG = 0x085E8CC4;
constexpr u32 kRomTsaEfxSRankWeaponEffectBG = 0x085E8CE4;
constexpr u32 kRomImgExcaliburBg2 = 0x0872E998;
constexpr u32 kRomPalEfxChillEffectBG = 0x087456E8;
constexpr u32 kRomAnimScrEfxChillL = 0x0874670C;
constexpr u32 kRomAnimScrEfxChillR = 0x08746508;

constexpr int kSongLegendaryWeapon = 240;
constexpr int kMagfcastMapsLut1 = 6, kMagfcastMapsLut2 = 16, kChillMaps = 3;

const void* Rom(u32 address) { return HlvPtr<const void>(address); }

// A graphic the game names only by symbol; null (said once for each symbol) when the content
// set's asset table gives no place for it.
const void* Named(const char* symbol) {
    // A caller has to accept null here. NewSprite then makes no sprite, SwitchScript leaves the
    // old script running, and LutEntry gives no map, so the effect's task still runs its full time
    // and lowers its count.
    const void* data = FindContentAsset(symbol);
    if (!data) {
        static char sSaid[16][48];
        static int sSaidCount;
        for (int i = 0; i < sSaidCount; i++)
            if (strcmp(sSaid[i], symbol) == 0) return nullptr;
        if (sSaidCount < 16) snprintf(sSaid[sSaidCount++], sizeof sSaid[0], "%s", symbol);
        PortLog("[efx] no cartridge place for %s; nothing shown\n", symbol);
    }
    return data;
}

// Entry i (below n) of a cartridge pointer array, or null when the entry is not on the
// cartridge.
const void* LutEntry(const void* lut, int i, int n) {
    // A null array is let through to this test because Named may have found nothing. The bound n
    // comes from the caller, since the array itself carries no length.
    if (!lut || i < 0 || i >= n) return nullptr;
    u32 entry = static_cast<const u32*>(lut)[i];
    // The window is the 32 MB cartridge space, 0x08000000 up to but not including 0x0A000000.
    // Anything outside it, a zero entry included, becomes null and the caller skips that map.
    return entry >= 0x08000000 && entry < 0x0A000000 ? HlvPtr<const void>(entry) : nullptr;
}

int SideOf(const Anim* anim) { return GetAnimPosition(anim); }

// The finished flag a waiting script reads, on both anims of the anim's side.
void SetSideFinished(const Anim* anim) {
    int side = SideOf(anim);
    // Each side owns two neighbouring slots of gAnims: 0 and 1 for the left, 2 and 3 for the
    // right. Either slot may be empty, so each is tested before its flag is set.
    for (Anim* a : {gAnims[2 * side], gAnims[2 * side + 1]})
        if (a) a->state3 |= BANIM_FLAG_EFFECT_FINISHED;
}

// A sprite drawn with the unit's own palette and sheet: palette 7 and tile 0x200 for the left
// unit, palette 9 and tile 0x300 for the right one; only the draw priority bits stay.
void UseUnitSheet(Anim* sprite, int side) {
    // Bits 10-11 hold the priority, bits 12-15 the palette and bits 0-9 the tile. A sprite at
    // 0x2C40, for example, becomes 0x7E00 on the left and 0x9F00 on the right: its own palette and
    // tile are dropped and priority 3 stays.
    sprite->oam2Base = (u16)((sprite->oam2Base & 0x0C00) | (side ? 0x9300 : 0x7200));
}

// A sprite on one script for every side and distance; null when there is no script or no
// free anim.
Anim* NewSprite(Anim* anim, const void* script) {
    if (!script) return nullptr;
    return EfxCreateFrontAnim(anim, script, script, script, script);
}

void SwitchScript(Anim* sprite, const void* script) {
    if (!sprite || !script) return;
    // The start and the current position move together, and the timer is cleared so that no time
    // left from the old script carries over into the new one.
    sprite->pScrStart = sprite->pScrCurrent = static_cast<const u32*>(script);
    sprite->timer = 0;
}

void DeleteSprite(EfxProc* p) {
    EfxDropSprite(p);
}

// Only the anim, the timer and the child are set here. The caller fills in whatever else its loop
// reads (cursor, table, limit, flag) right after this returns.
EfxProc* StartEfx(const ProcCmd* script, Anim* anim) {
    EfxProc* p = Efx(Proc_Start(script, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
    p->child = nullptr;
    return p;
}

// The first task of several effects: it only names the effect and ends on its first frame.
void EndAtOnce(Proc* proc) { Proc_Break(proc); }

const BattleUnit* BattleUnitOf(int side) { return side ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft; }

// The spell layer's picture ends: BG1 cleared, the scene's colour effects back.
void EndBgPicture(Proc* proc, bool semaphore) {
    SpellFx_ClearBG1();
    // The argument must match what the starter did. The glow and the freeze background raised the
    // count and pass true; the legendary-weapon picture never raised it and passes false. A
    // mismatch would leave the count off zero, and the effects that test it would refuse to start.
    if (semaphore) gEfxBgSemaphore--;
    SetDefaultColorEffects_();
    Proc_Break(proc);
}

// ---- The spinning shield ----

int YushaRow(const EfxProc* p) { return 2 * (p->flag & 1) + SideOf(p->anim); }

// First of four steps that the task's script runs in turn, each Proc_Break moving on to the next.
// After 69 frames of spinning the sprite goes to the second row of scripts. The column is twice
// the type plus the side, so type 1 on the right takes column 3.
void EfxYushaSpinShieldOBJ_WaitSpin(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer == 69) {
        SwitchScript(static_cast<Anim*>(p->child), Rom(kRomYushaScripts[1][YushaRow(p)]));
        p->timer = 0;
        Proc_Break(proc);
    }
}

void EfxYushaSpinShieldOBJ_WaitHit(Proc* proc) {
    EfxProc* p = Efx(proc);
    constexpr u16 kBits = BANIM_FLAG_ROUND_RUNNING | BANIM_FLAG_HIT_DONE;
    // Both flags have to be set at the same time; one of them alone keeps the shield waiting.
    if ((p->anim->state3 & kBits) == kBits) Proc_Break(proc);
}

void EfxYushaSpinShieldOBJ_WaitHitDone(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (!CheckEkrHitDone()) return;
    SwitchScript(static_cast<Anim*>(p->child), Rom(kRomYushaScripts[2][YushaRow(p)]));
    // The last step counts on this same timer, so it must start from zero for the closing script
    // to get its 20 frames.
    p->timer = 0;
    Proc_Break(proc);
}

void EfxYushaSpinShieldOBJ_End(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The sprite is deleted here and nowhere else in the task. The background count is left alone
    // because NewEfxYushaSpinShield never raised it.
    if (++p->timer == 20) {
        DeleteSprite(p);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxYushaSpinShield[] = {
    PROC_NAME("efxYushaSpinShield"),
    PROC_REPEAT(EndAtOnce),
    PROC_END,
};


// ---- The sword-swing sprite ----

const u32 AnimScr_Common[] = {AnimScrStop()};

// Each part puts its script on the sprite and loads the part's picture.
void HurtmutPart(Proc* proc, const char* leftScript, const char* rightScript, u32 image) {
    // Runs for a single frame, as it breaks at the end; the sleep after it in the script is what
    // keeps the picture up. The second part loads its image over the first one's, so script and
    // image have to change together.
    EfxProc* p = Efx(proc);
    SwitchScript(static_cast<Anim*>(p->child), Named(SideOf(p->anim) ? rightScript : leftScript));
    SpellFx_RegisterObjPal(Rom(kRomPalEfxHurtmutEff00OBJ), 32);
    SpellFx_RegisterObjGfx(Rom(image), 4096);
    Proc_Break(proc);
}

void EfxHurtmutEff00OBJ_Part1(Proc* proc) {
    HurtmutPart(proc, "AnimScr_HurtmutEff00OBJ1_Left", "AnimScr_HurtmutEff00OBJ1_Right", kRomImgEfxHurtmutEff00OBJ1);
}
void EfxHurtmutEff00OBJ_Part2(Proc* proc) {
    HurtmutPart(proc, "AnimScr_HurtmutEff00OBJ2_Left", "AnimScr_HurtmutEff00OBJ2_Right", kRomImgEfxHurtmutEff00OBJ2);
}
// The version for units at range uses the same two images as the close one. Only the sprite
// scripts and the sleeps between the parts differ.
void EfxHurtmutEff01OBJ_Part1(Proc* proc) {
    HurtmutPart(proc, "AnimScr_HurtmutEff01OBJ1_Left", "AnimScr_HurtmutEff01OBJ1_Right", kRomImgEfxHurtmutEff00OBJ1);
}
void EfxHurtmutEff01OBJ_Part2(Proc* proc) {
    HurtmutPart(proc, "AnimScr_HurtmutEff01OBJ2_Left", "AnimScr_HurtmutEff01OBJ2_Right", kRomImgEfxHurtmutEff00OBJ2);
}

// Both sword-swing scripts end here. It lowers the count that NewEfxHurtmutEff00 raised, whether
// or not a sprite could be made.
void EfxHurtmutEff00OBJ_End(Proc* proc) {
    gEfxBgSemaphore--;
    DeleteSprite(Efx(proc));
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxHurtmutEff00[] = {
    PROC_NAME("efxHurtmutEff00"),
    PROC_REPEAT(EndAtOnce),
    PROC_END,
};

// The sleeps set how long each part stays: 26 and 8 frames here, against 58 and 21 in the version
// at range.
const ProcCmd ProcScr_efxHurtmutEff00OBJ[] = {
    PROC_NAME("efxHurtmutEff00OBJ"),
    PROC_REPEAT(EfxHurtmutEff00OBJ_Part1),
    PROC_SLEEP(26),
    PROC_REPEAT(EfxHurtmutEff00OBJ_Part2),
    PROC_SLEEP(8),
    PROC_REPEAT(EfxHurtmutEff00OBJ_End),
    PROC_END,
};

const ProcCmd ProcScr_efxHurtmutEff01OBJ[] = {
    PROC_NAME("efxHurtmutEff01OBJ"),
    PROC_REPEAT(EfxHurtmutEff01OBJ_Part1),
    PROC_SLEEP(58),
    PROC_REPEAT(EfxHurtmutEff01OBJ_Part2),
    PROC_SLEEP(21),
    PROC_REPEAT(EfxHurtmutEff00OBJ_End),
    PROC_END,
};

// ---- The magic-cast glow ----

// {map, frames} by kind.
const u16 kFrameConfigMagfcast0[] = {0, 2, 1, 3, 2, 7, 3, 3, 4, 2, 0xFFFF, 0};
// Each pair is a map number and how long it stays, and 0xFFFF ends the list. This one shows map 5
// for 3 frames. Kinds 0 and 1 index a set of 6 maps, kinds 2 and 3 a set of 16, where kind 2 uses
// maps 0-7 and kind 3 maps 8-15.
const u16 kFrameConfigMagfcast1[] = {5, 3, 0xFFFF, 0};
const u16 kFrameConfigMagfcast2[] = {0, 7, 1, 7, 2, 8, 3, 11, 4, 2, 5, 2, 6, 2, 7, 2, 0xFFFF, 0};
const u16 kFrameConfigMagfcast3[] = {8, 3, 9, 23, 10, 4, 11, 23, 12, 4, 13, 26, 14, 4, 15, 4, 0xFFFF, 0};
const u16* const kFrameConfigMagfcast[4] = {kFrameConfigMagfcast0, kFrameConfigMagfcast1, kFrameConfigMagfcast2,
                                            kFrameConfigMagfcast3};

// Beside a unit at range the picture sits over that unit.
void PlaceBgOverUnit(const Anim* anim) {
    // The position is a scroll offset, so 24 moves the picture 24 pixels to the left, while 232 is
    // -24 on the 256-pixel wide map and moves it 24 to the right. At distance type 0 nothing is
    // set and the position from the start stays.
    if (gEkrDistanceType != 0) BG_SetPosition(1, SideOf(anim) == 1 ? 232 : 24, 0);
}

void EfxMagfcastBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Zero or more is a map to draw now and -1 is the end of the table. Any other negative value
    // falls through both branches and the picture stays as it is.
    int i = EfxStepFrames(p);
    if (i >= 0) {
        const void* map = LutEntry(p->tsaClose, i, p->limit);
        // A map that can't be found is skipped without stopping the count, so the glow still ends
        // on time. The same map serves for both distances.
        if (map) SpellFx_WriteBgMap(p->anim, map, map);
        PlaceBgOverUnit(p->anim);
    } else if (i == -1) {
        EndBgPicture(proc, true);
    }
}

void EfxMagfcast_Loop(Proc* proc) {
    // This task only counts to 20 and has no hold on the picture, which runs in its own task for
    // as long as its table says, up to 91 frames for kind 3.
    if (++Efx(proc)->timer == 20) Proc_Break(proc);
}

const ProcCmd ProcScr_efxMagfcast[] = {
    PROC_NAME("efxMagfcast"),
    PROC_REPEAT(EfxMagfcast_Loop),
    PROC_END,
};

const ProcCmd ProcScr_efxMagfcastBG[] = {
    PROC_NAME("efxMagfcastBG"),
    PROC_REPEAT(EfxMagfcastBG_Loop),
    PROC_END,
};

// ---- The dust clouds ----

void EfxSpriteLife_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Both dust effects share this loop, and the starter gives the lifetime in limit. It has to be
    // at least 1, because the count is already 1 when it is first compared and only an exact match
    // ends the task.
    if (++p->timer == p->limit) {
        gEfxBgSemaphore--;
        DeleteSprite(p);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxSunakemuri[] = {
    PROC_NAME("efxSunakemuri"),
    PROC_REPEAT(EndAtOnce),
    PROC_END,
};

const ProcCmd ProcScr_efxSunakemuriOBJ[] = {
    PROC_NAME("efxSunakemuriOBJ"),
    PROC_REPEAT(EfxSpriteLife_Loop),
    PROC_END,
};

const ProcCmd ProcScr_efxLokmsuna[] = {
    PROC_NAME("efxLokmsuna"),
    PROC_REPEAT(EndAtOnce),
    PROC_END,
};

const ProcCmd ProcScr_efxLokmsunaOBJ[] = {
    PROC_NAME("efxLokmsunaOBJ"),
    PROC_REPEAT(EfxSpriteLife_Loop),
    PROC_END,
};

// ---- The flashes ----

void EfxKingPika_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int t = ++p->timer;
    // The flashes are tasks of their own and this loop only times them. The white one starts on
    // frame 10 with a length of 20, so it is over well before the finished flag on frame 45 lets
    // the waiting script go on.
    if (t == 1) NewEfxFlashUnit(p->anim, 1, 40, 0);
    if (t == 10) NewEfxFlashBgWhite(p->anim, 20);
    if (t == 45) {
        SetSideFinished(p->anim);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxKingPika[] = {
    PROC_NAME("efxKingPika"),
    PROC_REPEAT(EfxKingPika_Loop),
    PROC_END,
};

void EfxFlashFX_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int t = ++p->timer;
    if (t == 1) NewEfxFlashBgWhite(p->anim, 5);
    // The flash starts on frame 1 with length 5, so frame 6 is the first one after it.
    if (t == 6) {
        SetSideFinished(p->anim);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxFlashFX[] = {
    PROC_NAME("efxFlashFX"),
    PROC_REPEAT(EfxFlashFX_Loop),
    PROC_END,
};

// ---- The legendary weapon ----

const ProcCmd ProcScr_efxSpecalEffect[] = {
    PROC_NAME("efxSpecalEffect"),
    PROC_REPEAT(EndAtOnce),
    PROC_END,
};

void EfxSRankWeaponEffectBG_Loop(Proc* proc) {
    // The picture ends itself after 60 frames, ten before the main task sets the finished flag.
    if (++Efx(proc)->timer == 60) EndBgPicture(proc, false);
}

const ProcCmd ProcScr_efxSRankWeaponEffectBG[] = {
    PROC_NAME("efxSRankWeaponEffectBG"),
    PROC_REPEAT(EfxSRankWeaponEffectBG_Loop),
    PROC_END,
};

void StartSRankWeaponEffectBG(Anim* anim) {
    StartEfx(ProcScr_efxSRankWeaponEffectBG, anim);
    SpellFx_RegisterBgGfx(Rom(kRomImgEfxSRankWeaponEffectBG), 8192);
    SpellFx_RegisterBgPal(Rom(kRomPalEfxSRankWeaponEffectBG), 32);
    SpellFx_WriteBgMap(anim, Rom(kRomTsaEfxSRankWeaponEffectBG), Rom(kRomTsaEfxSRankWeaponEffectBG));
    SpellFx_SetSomeColorEffect();
}

// The BG1 line list the frame does not show now (the line handler swaps them).
s16* HiddenBg1Lines() { return gEkrBg1ScrollFlip == 0 ? gpBg1ScrollOffsetList2 : gpBg1ScrollOffsetList1; }

// The stretch away from line 60 by the scale at 0x44 (4.12 fixed point x 64).
void EfxSRankWeaponEffectSCR_Loop(Proc* proc) {
    // At full scale, 0x40000, a factor of 256 gives 256 * 0x40000 >> 12 = 16384, which still fits
    // in 16 bits. A larger end scale could overflow the cast.
    int scale = Efx(proc)->cursor;
    s16* lines = HiddenBg1Lines();
    for (int i = 0; i < 120; i++) {
        int v = (s16)((gEfxSRankScrRamp[i] * scale) >> 12);
        if (v != 0) {
            if (i < 60 && v < i - 136) v = i - 136;
            if (i >= 60 && v > 136 - i) v = 136 - i;
        }
        lines[i] = (s16)v;
    }
    // The ramp covers only the upper 120 lines. The other 40 must be written as well, or they
    // would keep whatever the list held before.
    for (int i = 120; i < 160; i++) lines[i] = 0;
}

const ProcCmd ProcScr_efxSRankWeaponEffectSCR[] = {
    PROC_NAME("efxSRankWeaponEffectSCR"),
    PROC_REPEAT(EfxSRankWeaponEffectSCR_Loop),
    PROC_END,
};

void EfxSRankWeaponEffectSCR2_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The child here is the stretch task, not a sprite. The stretch loop never breaks by itself,
    // so it is still there to be written to until this task ends it.
    EfxProc* stretch = Efx(static_cast<Proc*>(p->child));
    // The scale is set before the timer goes up, so it runs from 0 on the first frame to 0x40000
    // with the timer at 40. The increment after that gives 41 and ends both tasks.
    stretch->cursor = Interpolate(0, 0, 0x40000, p->timer, 40);
    if (++p->timer == 41) {
        Proc_End(static_cast<Proc*>(p->child));
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxSRankWeaponEffectSCR2[] = {
    PROC_NAME("efxSRankWeaponEffectSCR2"),
    PROC_REPEAT(EfxSRankWeaponEffectSCR2_Loop),
    PROC_END,
};

void EfxSRankWeaponEffect_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The picture starts on frame 1 and the stretch on frame 21. The stretch runs for 41 frames
    // and so ends close to the picture, before the finished flag on frame 70.
    int t = ++p->timer;
    if (t == 1) StartSRankWeaponEffectBG(p->anim);
    if (t == 21) {
        NewEfxRestWINH_(p->anim, 45, 1);
        EfxProc* stretch = StartEfx(ProcScr_efxSRankWeaponEffectSCR, p->anim);
        // StartEfx does not set the cursor, and the stretch loop may run before the task that
        // drives it, so the scale must already be zero.
        stretch->cursor = 0;
        StartEfx(ProcScr_efxSRankWeaponEffectSCR2, p->anim)->child = stretch;
    }
    if (t == 70) {
        SetSideFinished(p->anim);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxSRankWeaponEffect[] = {
    PROC_NAME("efxSRankWeaponEffect"),
    PROC_REPEAT(EfxSRankWeaponEffect_Loop),
    PROC_END,
};

// ---- The cape and the freeze sprite: shown in place of the unit ----

// The sprite takes the unit's place: its palette and sheet, in front of the other anims, in
// the side's slot, the unit hidden. Without a sprite the unit stays shown.
void ReplaceUnit(EfxProc* p, Anim* sprite) {
    int side = SideOf(p->anim);
    // The child is stored even when it is null, because FollowUnit and RestoreUnit use it to tell
    // whether the unit was replaced at all.
    p->child = sprite;
    if (!sprite) return;
    UseUnitSheet(sprite, side);
    sprite->drawLayerPriority = 100;
    // The sort has to come after the new priority is written, or the sprite would keep its old
    // place in the drawing order.
    AnimSort();
    gEfxSideExtraAnim[side] = sprite;
    SetAnimStateHidden(side);
}

void FollowUnit(EfxProc* p) {
    // Only x is copied, once per frame, so the sprite stays on the unit when it is moved sideways
    // during the effect.
    if (Anim* sprite = static_cast<Anim*>(p->child)) sprite->xPosition = p->anim->xPosition;
}

void RestoreUnit(EfxProc* p) {
    int side = SideOf(p->anim);
    // The unit is shown again only if ReplaceUnit hid it. The side's slot is cleared before the
    // sprite is deleted, so it never points to a deleted anim.
    if (p->child) {
        SetAnimStateUnHidden(side);
        gEfxSideExtraAnim[side] = nullptr;
    }
    DeleteSprite(p);
}

// The cape waits in two steps, first for the round to be running with its hit done, then for
// CheckEkrHitDone. Both keep the sprite on the unit, since either may last many frames.
void EfxMantBatabata_WaitHit(Proc* proc) {
    EfxProc* p = Efx(proc);
    FollowUnit(p);
    constexpr u16 kBits = BANIM_FLAG_ROUND_RUNNING | BANIM_FLAG_HIT_DONE;
    if ((p->anim->state3 & kBits) == kBits) Proc_Break(proc);
}

void EfxMantBatabata_WaitHitDone(Proc* proc) {
    EfxProc* p = Efx(proc);
    FollowUnit(p);
    if (!CheckEkrHitDone()) return;
    RestoreUnit(p);
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxMantBatabata[] = {
    PROC_NAME("efxMantBatabata"),
    PROC_REPEAT(EfxMantBatabata_WaitHit),
    PROC_REPEAT(EfxMantBatabata_WaitHitDone),
    PROC_END,
};

void EfxChillAnime_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    FollowUnit(p);
    if (++p->timer == 20) {
        // The unit is back in place before the finished flag is set, so the script that goes on
        // finds it visible.
        RestoreUnit(p);
        SetSideFinished(p->anim);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxChillAnime[] = {
    PROC_NAME("efxChillAnime"),
    PROC_REPEAT(EfxChillAnime_Loop),
    PROC_END,
};

// ---- The freeze background ----

const u16 kFrameConfigChillBG[] = {0, 11, 1, 11, 2, 11, 0xFFFF, 0};
// Palettes 0-5 take 1 + 5 * 2 = 11 frames, the time one map of the table above stays. Three rounds
// make 33 frames, so palette and picture end together.
const u16 kFrameConfigChillBGCOL[] = {0, 1, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 0, 1, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2,
                                      0, 1, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 0xFFFF, 0};

void EfxChillEffectBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        // Without the map table the palette cycle and the timing still run, but no map is written.
        const void* map = LutEntry(p->tsaClose, i, kChillMaps);
        if (map) SpellFx_WriteBgMap(p->anim, map, map);
        BG_SetPosition(1, 0, 0);
    } else if (i == -1) {
        EndBgPicture(proc, true);
    }
}

const ProcCmd ProcScr_efxChillEffectBG[] = {
    PROC_NAME("efxChillEffectBG"),
    PROC_REPEAT(EfxChillEffectBG_Loop),
    PROC_END,
};

void EfxChillEffectBGCOL_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        // Each palette is 16 colours, so palette 5 begins at colour 80. The cartridge colours are
        // changed one by one in a local copy and the source is left as it is.
        const u16* source = static_cast<const u16*>(Rom(kRomPalEfxChillEffectBG)) + 16 * i;
        u16 palette[16];
        for (int c = 0; c < 16; c++) palette[c] = EfxChillColour(source[c]);
        SpellFx_RegisterBgPal(palette, 32);
    } else if (i == -1) {
        // Nothing is cleared here; the background task takes the picture away and restores the
        // colour effects.
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxChillEffectBGCOL[] = {
    PROC_NAME("efxChillEffectBGCOL"),
    PROC_MARK(10),
    PROC_REPEAT(EfxChillEffectBGCOL_Loop),
    PROC_END,
};

void EfxChillEffect_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int t = ++p->timer;
    if (t == 1) {
        // The count is raised without being tested first, so the freeze starts even while another
        // effect runs. The background task lowers it when its table ends, not this one.
        gEfxBgSemaphore++;
        EfxProc* bg = StartEfx(ProcScr_efxChillEffectBG, p->anim);
        bg->cursor = 0;
        bg->table = kFrameConfigChillBG;
        bg->tsaClose = Named("TsaLut_EfxChillEffectBG");
        SpellFx_RegisterBgGfx(Rom(kRomImgExcaliburBg2), 8192);
        EfxProc* col = StartEfx(ProcScr_efxChillEffectBGCOL, p->anim);
        col->cursor = 0;
        col->table = kFrameConfigChillBGCOL;
    }
    if (t == 3 || t == 17) NewEfxFlashBgBlack(p->anim, 5);
    // The background and palette tasks last 33 frames and don't depend on this one, which stays
    // only to time the two black flashes and leave.
    if (t == 36) Proc_Break(proc);
}

const ProcCmd ProcScr_efxChillEffect[] = {
    PROC_NAME("efxChillEffect"),
    PROC_REPEAT(EfxChillEffect_Loop),
    PROC_END,
};

constexpr s16 RampAt(int i) { return (s16)(i < 60 ? -256 * (59 - i) / 59 : 256 * (i - 60) / 59); }

}  // namespace

const ProcCmd ProcScr_efxYushaSpinShieldOBJ[] = {
    PROC_NAME("efxYushaSpinShieldOBJ"),
    PROC_REPEAT(EfxYushaSpinShieldOBJ_WaitSpin),
    PROC_REPEAT(EfxYushaSpinShieldOBJ_WaitHit),
    PROC_REPEAT(EfxYushaSpinShieldOBJ_WaitHitDone),
    PROC_REPEAT(EfxYushaSpinShieldOBJ_End),
    PROC_END,
};

const s16 gEfxSRankScrRamp[120] = {
#define R10(b) RampAt(b), RampAt(b + 1), RampAt(b + 2), RampAt(b + 3), RampAt(b + 4), RampAt(b + 5), RampAt(b + 6), \
               RampAt(b + 7), RampAt(b + 8), RampAt(b + 9)
    R10(0), R10(10), R10(20), R10(30), R10(40), R10(50), R10(60), R10(70), R10(80), R10(90), R10(100), R10(110),
#undef R10
};

// Colours are 15-bit, red in the low five bits, then green, then blue. Red 20 with green 10 gives
// red 8, green 10 and blue 12, or 0x3148. Red of 8 or less leaves only the green.
u16 EfxChillColour(u16 colour) {
    int red = colour & 31, green = (colour >> 5) & 31;
    // The blue is made from the red, as the game does: the stored blue is not used.
    int newRed = red > 12 ? red - 12 : 0;
    int blue = red > 8 ? red - 8 : 0;
    return (u16)(newRed | green << 5 | blue << 10);
}

int EfxMagfcastKind(int variant, int banimId) {
    // The low bit of the kind is the variant, and 2 is added for the other animations. Animation
    // 106 with variant 0 gives kind 0; an unlisted one with variant 1 gives kind 3.
    bool own = banimId == 106 || banimId == 107 || banimId == 148;
    return (variant & 1) + (own ? 0 : 2);
}

int EfxMagfcastFrames(int kind) {
    int total = 0;
    for (const u16* e = kFrameConfigMagfcast[kind & 3]; *e != 0xFFFF; e += 2) total += e[1];
    return total;
}

int EfxSunakemuriPalette(int terrain, int inPosition) {
    // The result counts from 1, so a caller must take 1 off to index the palettes. Terrains in no
    // list, such as 0, 44 or 52, give 0.
    switch (terrain) {
    case 1: case 2: case 3: case 4: case 5: case 10: case 12: case 13: case 14: case 15: case 17: case 18: case 19:
    case 25: case 26: case 27: case 28: case 34: case 35: case 37: case 38: case 39: case 40: case 41: case 42:
    case 43: case 47: case 51: case 56: case 57: case 58: case 59: case 61: case 63: case 64:
        return 1;
    case 16: case 21: case 22: case 54: case 60:
        return 2;
    case 6: case 7: case 8: case 9: case 11: case 23: case 24: case 29: case 30: case 31: case 32: case 33: case 36:
    case 45: case 48: case 49: case 50: case 55: case 62:
        return 3;
    case 20:
        return inPosition ? 1 : 2;
    default:
        return 0;
    }
}

int EfxMantBatabataPair(int banimId) {
    switch (banimId) {
    case 108: case 110: return 2;
    case 116: case 117: return 3;
    case 148: return 4;
    case 156: case 157: return 5;
    case 185: case 186: return 6;
    case 187: return 7;
    default: return 1;
    }
}

void NewEfxYushaSpinShield(Anim* anim, int type) {
    StartEfx(ProcScr_efxYushaSpinShield, anim);
    EfxProc* p = StartEfx(ProcScr_efxYushaSpinShieldOBJ, anim);
    // The type has to be stored before YushaRow is called on the next line, because it reads the
    // flag to pick the column.
    p->flag = (u8)(type & 1);
    Anim* sprite = NewSprite(anim, Rom(kRomYushaScripts[0][YushaRow(p)]));
    if (sprite) UseUnitSheet(sprite, SideOf(anim));
    p->child = sprite;
}

void NewEfxHurtmutEff00(Anim* anim) {
    // Any effect that holds the count blocks this one, and then nothing at all is started. Past
    // this test the count goes up once and the sprite task lowers it once.
    if (gEfxBgSemaphore) return;
    StartEfx(ProcScr_efxHurtmutEff00, anim);
    gEfxBgSemaphore++;
    EfxProc* p = StartEfx(gEkrDistanceType == 0 ? ProcScr_efxHurtmutEff00OBJ : ProcScr_efxHurtmutEff01OBJ, anim);
    // The sprite starts on a script that only stops; the task's first part then gives it the real
    // one.
    p->child = NewSprite(anim, AnimScr_Common);
}

void NewEfxMagfcast(Anim* anim, int variant) {
    if (gEfxBgSemaphore) return;
    // Sets the position that stays at distance type 0, where PlaceBgOverUnit does nothing. At
    // range that call then moves the picture over the unit.
    BG_SetPosition(1, 0, 0);
    StartEfx(ProcScr_efxMagfcast, anim);
    int kind = EfxMagfcastKind(variant, gBanimIdx[SideOf(anim)]);
    gEfxBgSemaphore++;
    EfxProc* p = StartEfx(ProcScr_efxMagfcastBG, anim);
    p->cursor = 0;
    p->table = kFrameConfigMagfcast[kind];
    p->tsaClose = p->tsaOther = Named(kind < 2 ? "TsaLut1_EfxMagfcastBG" : "TsaLut2_EfxMagfcastBG");
    // Must agree with the table chosen above, as the loop passes it to LutEntry as the length of
    // the array.
    p->limit = (s16)(kind < 2 ? kMagfcastMapsLut1 : kMagfcastMapsLut2);
    SpellFx_RegisterBgGfx(Rom(kRomImgEfxMagfcastBG), 8192);
    SpellFx_RegisterBgPal(Rom(kRomPalEfxMagfcastBG), 32);
    SpellFx_SetSomeColorEffect();
    PlaceBgOverUnit(anim);
    // Kind 3 also plays the sound of the last queued command. The size is tested first because an
    // empty queue would give index -1.
    if (kind == 3 && anim->commandQueueSize > 0)
        EfxPlaySEwithCmdCtrl(anim, anim->commandQueue[anim->commandQueueSize - 1]);
}

void NewEfxSunakemuri(Anim* anim, int kind) {
    static const char* const kScripts[3][2] = {{"AnimScr_EfxSunakemuriOBJ1_L", "AnimScr_EfxSunakemuriOBJ1_R"},
                                               {"AnimScr_EfxSunakemuriOBJ2_L", "AnimScr_EfxSunakemuriOBJ2_R"},
                                               {"AnimScr_EfxSunakemuriOBJ3_L", "AnimScr_EfxSunakemuriOBJ3_R"}};
    if (gEfxBgSemaphore) return;
    // A kind outside 0-2 falls back to the first cloud, which keeps the script table's index in
    // range.
    if (kind < 0 || kind > 2) kind = 0;
    int side = SideOf(anim);
    StartEfx(ProcScr_efxSunakemuri, anim);
    gEfxBgSemaphore++;
    EfxProc* p = StartEfx(ProcScr_efxSunakemuriOBJ, anim);
    p->limit = 9;
    p->child = NewSprite(anim, Named(kScripts[kind][side]));
    SpellFx_RegisterObjGfx(Rom(kRomImgEfxSunakemuriOBJ), 4096);
    // The position question is asked only on terrain 20, the one terrain whose palette depends on
    // it. When the answer is 0 no palette is loaded and the cloud takes the colours already there.
    int palette = EfxSunakemuriPalette(gBanimTerrain[side], gBanimTerrain[side] == 20 ? IsAnimSoundInPositionMaybe(anim) : 0);
    if (palette) SpellFx_RegisterObjPal(Rom(kRomPalEfxSunakemuriOBJ[palette - 1]), 32);
}

void NewEfxLokmsuna(Anim* anim) {
    if (gEfxBgSemaphore) return;
    int side = SideOf(anim);
    StartEfx(ProcScr_efxLokmsuna, anim);
    gEfxBgSemaphore++;
    EfxProc* p = StartEfx(ProcScr_efxLokmsunaOBJ, anim);
    p->limit = 15;
    Anim* sprite = NewSprite(anim, Rom(side == 0 ? kRomAnimScrEfxLokmsunaObjRight : kRomAnimScrEfxLokmsunaObjLeft));
    // Its own sheet in the effect tiles, the unit's colours.
    if (sprite) sprite->oam2Base = (u16)((sprite->oam2Base & 0x0FFF) | (side ? 0x9000 : 0x7000));
    p->child = sprite;
    SpellFx_RegisterObjGfx(Rom(kRomImgEfxLokmsunaObj), 4096);
}

void NewEfxKingPika(Anim* anim) { StartEfx(ProcScr_efxKingPika, anim); }

void NewEfxFlashFX(Anim* anim) { StartEfx(ProcScr_efxFlashFX, anim); }

void NewEfxSpecalEffect(Anim* anim) {
    int side = SideOf(anim);
    if (gEfxSpecalEffectExist[side] == 0) {
        // The mark is set before the weapon is looked at, so a side with an ordinary weapon is not
        // checked again either. Later calls go straight to the finished flag below.
        gEfxSpecalEffectExist[side] = 1;
        const BattleUnit* bu = BattleUnitOf(side);
        if (bu && IsWeaponLegency(bu->weaponBefore)) {
            StartEfx(ProcScr_efxSpecalEffect, anim);
            PlaySFX(kSongLegendaryWeapon, 256, 120, 1);
            NewEfxSRankWeaponEffect(anim);
            return;
        }
    }
    // Every path without a show must set the flag at once, or the script waiting for it would
    // stand still. With a show, the main task sets it on frame 70 instead.
    SetSideFinished(anim);
}

void NewEfxSRankWeaponEffect(Anim* anim) {
    BG_SetPosition(1, 0, 0);
    StartEfx(ProcScr_efxSRankWeaponEffect, anim);
}

void NewEfxMantBatabata(Anim* anim) {
    int pair = EfxMantBatabataPair(gBanimIdx[SideOf(anim)]);
    char symbol[40];
    // Pair 4 on the left, for example, asks for AnimScr_EfxMantBatabata4_L. If that has no place,
    // the unit stays visible and the task still waits for the hit to end.
    snprintf(symbol, sizeof symbol, "AnimScr_EfxMantBatabata%d_%s", pair, SideOf(anim) ? "R" : "L");
    EfxProc* p = StartEfx(ProcScr_efxMantBatabata, anim);
    ReplaceUnit(p, NewSprite(anim, Named(symbol)));
}

void NewEfxChillEffect(Anim* anim) {
    BG_SetPosition(1, 0, 0);
    StartEfx(ProcScr_efxChillEffect, anim);
}

void NewEfxChillAnime(Anim* anim) {
    EfxProc* p = StartEfx(ProcScr_efxChillAnime, anim);
    ReplaceUnit(p, NewSprite(anim, Rom(SideOf(anim) ? kRomAnimScrEfxChillR : kRomAnimScrEfxChillL)));
}
