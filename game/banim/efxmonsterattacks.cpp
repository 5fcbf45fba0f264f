// Three monster attacks: the long shadow shot, the petrifying stone and the foul breath.
#include "game/banim/efxmonsterattacks.h"
#include <cstring>
#include "game/banim/efxdarkbg.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"

namespace {

// Plays three spell animations, each run by a main task that counts frames and starts sprites,
// backgrounds, sounds and the hit at set counts. The shadow shot and the stone add the camera's
// slide time to their frames, while the breath uses fixed ones. A main task keeps the caster in
// its anim field and works out the target from it, and its flag marks a miss. Sprite tasks hold a
// place in gEfxBgSemaphore until their life runs out, so their exit paths must lower it exactly
// once. Each main task ends through EfxFinishSpell.
constexpr u32 kRomAnimScrDarkLongMonsObj = 0x086DA920;
constexpr u32 kRomPalDarkLongMonsObj = 0x086DA33C;
constexpr u32 kRomImgDarkLongMonsObj = 0x086D9C40;
constexpr u32 kRomImgDarkLongMonsBG02 = 0x086E7EB0;
constexpr u32 kRomPalDarkLongMonsBG02 = 0x086E91B8;
// Shared by the sprite's creation, its end test and EfxShadowSpriteY, whose closing blink is
// counted back from this value.
constexpr int kShadowSpriteLife = 188;

// Maps 0-8 for 8 frames, then 6, 7, 8 twice more: 120 frames.
constexpr u16 kFramesDarkLongMonsBG02[] = {0, 8, 1, 8, 2, 8, 3, 8, 4, 8, 5, 8, 6, 8, 7, 8, 8, 8,
                                           6, 8, 7, 8, 8, 8, 6, 8, 7, 8, 8, 8, 0xFFFF, 0};
// One image and one palette serve all nine maps, so both per-map lists stay empty. Started at d +
// 43, its 120 frames are over before the next background takes BG1 at d + 167.
const EfxBgDesc kDarkLongMonsBG02 = {
    kFramesDarkLongMonsBG02, EfxListNamed("TsaArray_efxDarkLongMonsBG02", 9), {}, {}, kRomPalDarkLongMonsBG02, 0,
    EFXBG_SHIFT_NONE, 0, 1, 1, 1, 0, kRomImgDarkLongMonsBG02,
};
// Maps 0-15 for 4 frames: 64 frames.
constexpr u16 kFramesDarkLongMonsBG01[] = {0, 4, 1, 4, 2,  4, 3,  4, 4,  4, 5,  4, 6,  4, 7,  4,  8, 4,
                                           9, 4, 10, 4, 11, 4, 12, 4, 13, 4, 14, 4, 15, 4, 0xFFFF, 0};
// One palette per map: maps 0-10 share the first, 11 and 12 the second, and 13, 14 and 15 have one
// each. The list must stay as long as the map list.
constexpr u32 kDarkLongMonsBG01Palettes[16] = {0x086E6440, 0x086E6440, 0x086E6440, 0x086E6440, 0x086E6440, 0x086E6440,
                                               0x086E6440, 0x086E6440, 0x086E6440, 0x086E6440, 0x086E6440, 0x086E6460,
                                               0x086E6460, 0x086E6480, 0x086E64A0, 0x086E64C0};
// Here each map has its own image and palette entry, so the single image and palette addresses are
// 0.
const EfxBgDesc kDarkLongMonsBG01 = {
    kFramesDarkLongMonsBG01, EfxListNamed("TsaArray_efxDarkLongMonsBG01", 16), EfxListNamed("ImgArray_efxDarkLongMonsBG01", 16),
    EfxListOf(kDarkLongMonsBG01Palettes, 16), 0, 0, EFXBG_SHIFT_NONE, 0, 1, 0, 0, 0,
};

constexpr u32 kRomAnimScrEfxStone = 0x086BDA5C;
constexpr u32 kRomPalStoneSprites = 0x086BD76C;
constexpr u32 kRomImgStoneSprites = 0x086BD260;
constexpr u32 kRomPalStoneBg = 0x086C790C;
// Maps 0-18 for 4 frames: 76 frames; maps 17 and 18 bring their own palettes.
constexpr u16 kFramesStoneBg[] = {0,  4, 1,  4, 2,  4, 3,  4, 4,  4, 5,  4, 6,  4, 7,  4, 8,  4, 9, 4,
                                  10, 4, 11, 4, 12, 4, 13, 4, 14, 4, 15, 4, 16, 4, 17, 4, 18, 4, 0xFFFF, 0};
// Indexed by map number. The two filled entries lie 32 and 64 bytes after kRomPalStoneBg, that is,
// one and two 16-colour palettes further on.
constexpr u32 kStoneBgPalettes[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x086C792C, 0x086C794C};
const EfxBgDesc kStoneBg = {
    kFramesStoneBg, EfxListNamed("TsaArray_StoneBg", 19), EfxListNamed("ImgArray_StoneBg", 19), EfxListOf(kStoneBgPalettes, 19),
    kRomPalStoneBg, 1, EFXBG_SHIFT_ACROSS, 0, 0, 1, 0, 0,
};
constexpr int kStatusPetrified = 11;

constexpr u32 kRomAnimScrBreathLeft = 0x085E2A24;
constexpr u32 kRomAnimScrBreathRight = 0x085E35DC;
constexpr u32 kRomPalWretchedAirSprites = 0x085DFA68;
constexpr u32 kRomImgBreathSprites = 0x085DDC64;

// ---- The shadow shot ----

void efxDarkLongMons_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* t = EfxOtherSide(caster);
    int d = EfxGetCamMovDuration();
    // Raised before the tests, so the first run sees frame 1. Every later step is an equality test
    // and happens once.
    int f = ++p->timer;
    if (f == 1) {
        NewEfxFarAttackWithDistance(caster, -1);
        return;
    }
    if (f == d + 11) {
        StartSubSpell_efxDarkLongMonsOBJ(t);
        PlaySFX(981, 256, 16, 1);
    }
    if (f == d + 43) StartSubSpell_efxDarkLongMonsBG02(t);
    // The fade is fully black from its step 12 to its step 20. The background change 16 frames
    // later, at d + 167, therefore falls in the middle of the black stretch and is not seen as a
    // cut.
    if (f == d + 151) StartSubSpell_efxDarkLongMonsFadeBlack();
    if (f == d + 167) StartSubSpell_efxDarkLongMonsBG01(t);
    if (f == d + 235) {
        // The hit is delivered on a miss too, with the flag passed along; only the sound depends
        // on it. By now the 64 frames of the last background, begun at d + 167, have run out.
        EfxDeliverSpellHit(t, p->flag);
        if (!p->flag) EfxPlayHittedSFX(t);
    }
    if (f == d + 236 && p->flag) {
        EfxFinishSpell(proc, true);  // a miss: no quake, flash or finishing background
        return;
    }
    // Reached only by a hit, because a miss has finished the spell one frame earlier.
    if (f == d + 237) {
        StartSpellThing_MagicQuake(caster, 62, 9);
        NewEfxFlashBgWhite(caster, 10);
    }
    // The 10-frame flash begun at d + 237 covers the moment when the finishing background appears.
    if (f == d + 247) {
        NewEfxRestWINH_(caster, 70, 1);
        NewEfxTwobaiRST(caster, 50);
        StartSubSpell_efxSuperdruidBG3(caster);
        NewEfxALPHA(t, 16, 10, 16, 0, 0);
        PlaySFX(982, 256, 192, 1);
    }
    // A hit asks for the darkening to fade back here, 27 frames ahead of the finish, which then
    // passes false. The miss path has not made this request and passes true.
    if (f == d + 272) RegisterEfxSpellCastEnd();
    if (f == d + 299) EfxFinishSpell(proc, false);
}

// Counts to 188 even when no sprite could be made, so the semaphore is still lowered. Replaces the
// plain timed loop because the sprite must also blink.
void efxDarkLongMonsOBJ_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int n = ++p->timer;
    Anim* sprite = static_cast<Anim*>(p->child);
    if (n == kShadowSpriteLife) {
        gEfxBgSemaphore--;
        if (sprite) AnimDelete(sprite);
        p->child = nullptr;
        Proc_Break(proc);
        return;
    }
    // A result of -1 means no change, so the y set on the even frame before stays for the odd one.
    int y = EfxShadowSpriteY(n);
    if (sprite && y >= 0) sprite->yPosition = (s16)y;
}

// The fade of the scene to black and back, at VBlank; the spell's own banks (2, 3 and the
// sprite banks 16, 21, 22, 27-30) keep their colours.
bool KeptBank(int bank) { return bank == 2 || bank == 3 || bank == 16 || bank == 21 || bank == 22 || (bank >= 27 && bank <= 30); }

// Run once by the script before the loop, which relies on starting at step 0.
void efxDarkLongMonsFadeBlack_Init(Proc* proc) { Efx(proc)->timer = 0; }

// Scales the colours from gPaletteBuffer into gEfxPal on every run. Reading the untouched source
// each time keeps the darkening from adding up and lets colour changes made meanwhile show
// through.
void efxDarkLongMonsFadeBlack_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int k = p->timer;
    // The darkness b goes 0 to 16 over steps 0-12, holds to step 20 and returns to 0 at step 32.
    // At step 6 b is 8, so a channel of 31 becomes 31 * 8 >> 4 = 15.
    int b = k <= 12 ? Interpolate(INTERPOLATE_LINEAR, 0, 16, k, 12) : k <= 20 ? 16 : Interpolate(INTERPOLATE_LINEAR, 16, 0, k - 20, 12);
    // The backdrop colour is copied undimmed. The loop below starts at colour 1, so it does not
    // touch colour 0 of the banks it fades.
    gEfxPal[0] = gPaletteBuffer[0];
    for (int bank = 0; bank < 32; bank++) {
        const u16* from = gPaletteBuffer + bank * 16;
        u16* to = gEfxPal + bank * 16;
        if (KeptBank(bank)) {
            memcpy(to, from, 32);
            continue;
        }
        for (int c = 1; c < 16; c++) {
            u16 e = from[c];
            int r = ((e & 31) * (16 - b)) >> 4, g = ((e >> 5 & 31) * (16 - b)) >> 4, bl = ((e >> 10 & 31) * (16 - b)) >> 4;
            to[c] = (u16)(r | g << 5 | bl << 10);
        }
    }
    EfxShowWorkPalette();
    // Tested after the palette is shown, so step 32, with b at 0 and the colours unchanged, is
    // displayed before the task moves on.
    if (k == 32) {
        Proc_Break(proc);
        return;
    }
    p->timer++;
}

// Gives EnablePaletteSync the signature a script call needs; the fade's script runs it once the
// loop has broken.
void EnablePaletteSyncStep(Proc*) { EnablePaletteSync(); }

// ---- The stone ----

void efxStone_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* t = EfxOtherSide(caster);
    int d = EfxGetCamMovDuration();
    int f = ++p->timer;
    if (f == 1) {
        NewEfxFarAttackWithDistance(caster, -1);
        return;
    }
    if (f == d + 10) {
        PlaySFX(952, 256, EfxAnimX(t), 1);
        // A life of 200 ends the sprite around d + 210, before the spell finishes at d + 236.
        StartSubSpell_efxStoneOBJ(t, 200);
    }
    if (f == d + 72) {
        // Set outside the miss test, so the handshake bits are raised whether or not the stone
        // hits. The sound, background and status below are for a hit only.
        if (t) t->state3 |= 9;
        if (!p->flag) {
            PlaySFX(953, 256, EfxAnimX(t), 1);
            StartSubSpell_efxStoneBG(t);
            // A unit already showing a status keeps it (the accessors do nothing once the
            // side's status task has ended).
            if (GetUnitEfxDebuff(t) == 0) SetUnitEfxDebuff(t, kStatusPetrified);
        }
        StartBattleAnimHitEffectsDefault(t, p->flag);
    }
    if (f == d + 236) EfxFinishSpell(proc, true);
}

// ---- The foul breath ----

void efxDrzDrakbreath_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* t = EfxOtherSide(caster);
    int f = ++p->timer;
    // Fixed frames: the camera's slide does not move them.
    if (f == 1) {
        NewEfxFarAttackWithDistance(caster, -1);
        // The quake (90 frames), the sprite (53 runs) and the blend (40 of delay, then 15) all
        // start together and are over before the finish at frame 130.
        StartSpellThing_MagicQuake(caster, 90, 10);
        StartSubSpell_efxDrzDrakbreathOBJ(t);
        NewEfxALPHA(t, 40, 15, 16, 0, 0);
        PlaySFX(285, 256, EfxAnimX(t), 1);
    }
    if (f == 15) {
        EfxDeliverSpellHit(t, p->flag);
        if (!p->flag) EfxPlayHittedSFX(t);
    }
    if (f == 130) EfxFinishSpell(proc, false);
}

// Gives the sprite's sideways distance from the target: 16 at distance type 0, else 72, added at
// position 0 and subtracted at the other. A null anim takes the negative value.
int BreathOffset(const Anim* anim) {
    int dx = gEkrDistanceType == 0 ? 16 : 72;
    return anim && GetAnimPosition(anim) == 0 ? dx : -dx;
}

void efxDrzDrakbreathOBJ_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* sprite = static_cast<Anim*>(p->child);
    // At range the place is worked out anew from the target's x on each run, so the sprite follows
    // when the target moves. At distance type 0 it keeps the x given at creation.
    if (gEkrDistanceType != 0 && sprite && p->anim) sprite->xPosition = (s16)(p->anim->xPosition + BreathOffset(p->anim));
    // The counter is raised first, so the sprite is deleted on run 53.
    if (++p->timer > 52) {
        if (sprite) AnimDelete(sprite);
        p->child = nullptr;
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

}  // namespace

// Frames 16-171 are steady. At the ends v counts up from the start or down to the end: frame 2
// gives 224, frame 3 keeps it, frame 4 gives 32. Frame 186 has v = 2 and hides the sprite, and
// frame 187 keeps it hidden until the deletion at 188.
int EfxShadowSpriteY(int n) {
    if (n > 15 && n < kShadowSpriteLife - 16) return 32;
    int v = n <= 15 ? n : kShadowSpriteLife - n;
    if (v & 1) return -1;
    return v & 2 ? 224 : 32;
}

const ProcCmd ProcScr_efxDarkLongMons[] = {PROC_NAME("efxDarkLongMons"), PROC_REPEAT(efxDarkLongMons_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxDarkLongMonsOBJ[] = {PROC_NAME("efxDarkLongMonsOBJ"), PROC_REPEAT(efxDarkLongMonsOBJ_Loop), PROC_END};
const ProcCmd ProcScr_efxDarkLongMonsBG02[] = {PROC_NAME("efxDarkLongMonsBG02"), PROC_REPEAT(EfxTableBg_Loop), PROC_END};
// The second loop starts only when the frame-table loop has broken.
const ProcCmd ProcScr_efxDarkLongMonsBG01[] = {PROC_NAME("efxDarkLongMonsBG01"), PROC_REPEAT(EfxTableBg_Loop),
                                               PROC_REPEAT(efxDarkLongMonsBG01_Loop_B), PROC_END};
const ProcCmd ProcScr_efxDarkLongMonsFadeBlack[] = {
    PROC_NAME("efxDarkLongMonsFadeBlack"), PROC_CALL(efxDarkLongMonsFadeBlack_Init), PROC_REPEAT(efxDarkLongMonsFadeBlack_Loop),
    PROC_CALL(EnablePaletteSyncStep), PROC_END,
};
const ProcCmd ProcScr_efxStone[] = {PROC_NAME("efxStone"), PROC_REPEAT(efxStone_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxStoneOBJ[] = {PROC_NAME("efxStoneOBJ"), PROC_REPEAT(EfxTimedSprite_Loop), PROC_END};
const ProcCmd ProcScr_efxStoneBG[] = {PROC_NAME("efxStoneBG"), PROC_REPEAT(EfxTableBg_Loop), PROC_END};
const ProcCmd ProcScr_efxDrzDrakbreath[] = {PROC_NAME("efxDrzDrakbreath"), PROC_REPEAT(efxDrzDrakbreath_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxDrzDrakbreathOBJ[] = {PROC_NAME("efxDrzDrakbreathOBJ"), PROC_REPEAT(efxDrzDrakbreathOBJ_Loop), PROC_END};

void StartSpellAnimShadowshot(Anim* caster) { EfxStartSpellMain(ProcScr_efxDarkLongMons, caster, true); }
void StartSpellAnimStone(Anim* caster) { EfxStartSpellMain(ProcScr_efxStone, caster, true); }
// The breath alone passes false here, and its main task likewise finishes with false.
void StartSpellAnimWretchedAir(Anim* caster) { EfxStartSpellMain(ProcScr_efxDrzDrakbreath, caster, false); }

void StartSubSpell_efxDarkLongMonsOBJ(Anim* anim) {
    Proc* proc = NewEfxTimedSprite(ProcScr_efxDarkLongMonsOBJ, anim, kRomAnimScrDarkLongMonsObj, kShadowSpriteLife);
    if (Anim* sprite = static_cast<Anim*>(Efx(proc)->child)) {
        // The two x values, 200 and 40, lie 80 pixels either side of the middle of the 240-pixel
        // screen.
        sprite->xPosition = (s16)(GetAnimPosition(anim) == 0 ? 200 : 40);
        sprite->yPosition = 32;
    }
    EfxLoadSpellSprites(kRomPalDarkLongMonsObj, kRomImgDarkLongMonsObj);
}

void StartSubSpell_efxDarkLongMonsBG02(Anim* anim) {
    NewEfxTableBg(ProcScr_efxDarkLongMonsBG02, &kDarkLongMonsBG02, anim);
    BG_SetPosition(1, 0, 0);
}

void StartSubSpell_efxDarkLongMonsBG01(Anim* anim) {
    NewEfxTableBg(ProcScr_efxDarkLongMonsBG01, &kDarkLongMonsBG01, anim);
    BG_SetPosition(1, 0, 0);
    // This background needs the double-height handler, which the earlier one on BG1 does without.
    SetPrimaryHBlankHandler(EfxDoubleHeightHBlank);
}

// Runs in tree 0 and is not counted in gEfxBgSemaphore. It needs no anim, as it works on the whole
// palette.
void StartSubSpell_efxDarkLongMonsFadeBlack() { Proc_Start(ProcScr_efxDarkLongMonsFadeBlack, PROC_TREE(0)); }

void StartSubSpell_efxStoneOBJ(Anim* anim, int life) {
    Proc* proc = NewEfxTimedSprite(ProcScr_efxStoneOBJ, anim, kRomAnimScrEfxStone, life);
    if (Anim* sprite = static_cast<Anim*>(Efx(proc)->child)) {
        sprite->yPosition = (s16)(sprite->yPosition + 12);
        sprite->timer = 0;
        sprite->drawLayerPriority = 20;
        // The draw order depends on the priority just changed, so the list is sorted again.
        AnimSort();
    }
    EfxLoadSpellSprites(kRomPalStoneSprites, kRomImgStoneSprites);
}

// Drawn for the caster: mirrored when the caster is on the left, over it at range.
void StartSubSpell_efxStoneBG(Anim* anim) { NewEfxTableBg(ProcScr_efxStoneBG, &kStoneBg, EfxOtherSide(anim)); }

void StartSubSpell_efxDrzDrakbreathOBJ(Anim* anim) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxDrzDrakbreathOBJ, anim));
    const void* scr = EfxCart(anim && GetAnimPosition(anim) == 0 ? kRomAnimScrBreathLeft : kRomAnimScrBreathRight);
    // Without an anim or a script there is no sprite, but the task still runs its time and lowers
    // the count.
    Anim* sprite = anim && scr ? EfxCreateFrontAnim(anim, scr, scr, scr, scr) : nullptr;
    p->child = sprite;
    // Uses the same offset as the loop, so the sprite does not jump when the loop first places it.
    if (sprite) sprite->xPosition = (s16)(sprite->xPosition + BreathOffset(anim));
    EfxLoadSpellSprites(kRomPalWretchedAirSprites, kRomImgBreathSprites);
}
