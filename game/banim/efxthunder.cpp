// The thunder tome: after the camera's slide the bolt's background, colours and sprite start
// on the target, the hit lands three frames later and the spell is over 92 frames after that.
#include "game/banim/efxthunder.h"
#include "game/banim/efxmagic.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

// The main task times the spell by a frame count offset by the camera's slide. It starts three
// sub-tasks on the target: one for the background map, one for its colours and one for the sprite.
// They then run on their own counts and each lowers the effect semaphore itself or through its end
// helper. The colour task also ends the colour effect that the background's start switches on.
constexpr u32 kRomTsaEfxThuderBg1 = 0x085F387C;
constexpr u32 kRomTsaEfxThuderBg2 = 0x085F3948;
constexpr u32 kRomImgThunderSpellBg = 0x085F2DC0;
constexpr u32 kRomPalThunderSpellBg = 0x085F367C;
constexpr u32 kRomAnimScrEfxThunderObjL = 0x085F5550;
constexpr u32 kRomAnimScrEfxThunderObjR = 0x085F4A24;
constexpr u32 kRomPalBoltingSprites = 0x085F3F40;
constexpr u32 kRomImgBoltingSprites = 0x085F3AA8;

// Pairs of step and frames held, closed by 0xFFFF: map 0 for 4 frames, then map 1 for 40.
static const u16 kFrameConfigThunderBG[] = {0, 4, 1, 40, 0xFFFF, 0};
// The holds add up to 44 frames, the same as the background's 4 + 40. Keep the totals equal,
// because the end of this table restores the default colour effects.
static const u16 kFrameConfigThunderBGCOL[] = {0,  4, 1,  4, 2,  2, 3,  2, 4,  20, 5,  2, 6,  1, 7,  1, 8, 1,
                                               9,  1, 10, 1, 11, 1, 12, 1, 13, 1,  14, 1, 15, 1, 0xFFFF, 0};
// The bolt's two maps (both distances) and the tile its last two columns show with each.
static const u32 kThunderMaps[2] = {kRomTsaEfxThuderBg1, kRomTsaEfxThuderBg2};
static const u16 kThunderEdgeTiles[2] = {287, 336};

static void Loop6C_efxThunder(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = GetAnimAnotherSide(caster);
    // The slide's length is read again every frame and the steps below test for equality, so it
    // must not change during the spell. With a slide of 0 they fall on frames 1, 4 and 96.
    int d = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == d + 1) {
        NewEfxThunderBG(target);
        NewEfxThunderBGCOL(target);
        NewEfxThunderOBJ(target);
    }
    if (t == d + 4) {
        if (target) target->state3 |= 9;
        StartBattleAnimHitEffectsDefault(target, p->flag);
        PlaySFX(245, 256, target ? target->xPosition : 0, 1);
        if (!p->flag) EfxPlayHittedSFX(target);
    }
    if (t == d + 96) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxThunder[] = {
    PROC_NAME("efxThunder"),
    PROC_REPEAT(Loop6C_efxThunder),
    PROC_END,
};

void StartSpellAnimThunder(Anim* caster) { StartSpellMainProc(ProcScr_efxThunder, caster, true); }

static void Loop6C_efxThunderBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0 && i < 2) {
        const void* map = HlvPtr<const void>(kThunderMaps[i]);
        SpellFx_WriteBgMap(p->anim, map, map);
        // The map is 32 columns wide but the screen shows 30. The sideways shift used at range
        // brings columns 30 and 31 into view, so they are filled here, after the map is written.
        for (int row = 0; row < 20; row++)
            for (int col = 30; col < 32; col++) gBG1TilemapBuffer[row * 32 + col] = (u16)(0x1000 | kThunderEdgeTiles[i]);
        BG_EnableSyncByMask(2);
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

const ProcCmd ProcScr_efxThunderBG[] = {
    PROC_NAME("efxThunderBG"),
    PROC_REPEAT(Loop6C_efxThunderBG),
    PROC_END,
};

void NewEfxThunderBG(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxThunderBG, anim);
    p->table = kFrameConfigThunderBG;
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgThunderSpellBg), 4288);
    SpellFx_SetSomeColorEffect();
    // 232 is -24 on the 256-pixel-wide background, so the two sides shift by equal amounts in
    // opposite directions. A null anim takes 232.
    if (gEkrDistanceType != 0) BG_SetPosition(1, anim && GetAnimPosition(anim) == 0 ? 24 : 232, 0);
}

static void Loop6C_efxThunderBGCOL(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        // Each step is one 16-colour palette of 32 bytes; step 15 reads bytes 480 to 511, the last
        // before the first map's address.
        SpellFx_RegisterBgPal(HlvPtr<const u8>(kRomPalThunderSpellBg) + 32 * i, 32);
    } else if (i == -1) {
        SetDefaultColorEffects_();
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxThunderBGCOL[] = {
    PROC_NAME("efxThunderBGCOL"),
    PROC_MARK(10),
    PROC_REPEAT(Loop6C_efxThunderBGCOL),
    PROC_END,
};

void NewEfxThunderBGCOL(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxThunderBGCOL, anim);
    p->table = kFrameConfigThunderBGCOL;
}

static void Loop6C_efxThunderOBJ(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Counting from 0, the sprite lasts 50 ticks and is deleted on the 51st, well before the
    // spell's finish.
    if (++p->timer > 50) {
        if (p->child) AnimDelete(static_cast<Anim*>(p->child));
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxThunderOBJ[] = {
    PROC_NAME("efxThunderOBJ"),
    PROC_REPEAT(Loop6C_efxThunderOBJ),
    PROC_END,
};

void NewEfxThunderOBJ(Anim* anim) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxThunderOBJ, anim));
    const void* script =
        HlvPtr<const void>(anim && GetAnimPosition(anim) == 0 ? kRomAnimScrEfxThunderObjL : kRomAnimScrEfxThunderObjR);
    // One script fills all four side and distance slots, since the side was already chosen above.
    // Without an anim there is no sprite, hence the null check at the end.
    p->child = anim ? EfxCreateFrontAnim(anim, script, script, script, script) : nullptr;
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalBoltingSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgBoltingSprites), 4096);
}
