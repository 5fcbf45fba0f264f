// Three light tomes: the short bolt, the pulsing purge and the divine ray.
#include "game/banim/efxlightrays.h"
#include <array>
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"

namespace {

// ---- The bolt's background ----

constexpr u32 kRomPalLightningBgA = 0x0861F7B4;
constexpr u32 kRomPalLightningBgB = 0x0861F7D4;

// The bolt's images by map: maps 0-2, 3-5, 6-9, 10-12, 13-15, 16-24, 25-27 and 28-32.
constexpr std::array<u32, 33> kLightningImages = [] {
    constexpr u32 images[8] = {0x0861AD94, 0x0861B65C, 0x0861BDAC, 0x0861C770, 0x0861D2C4, 0x0861DDCC, 0x0861E0E4, 0x0861ED94};
    // The ninth entry, 33, only closes the last range, so firstMap[k + 1] stays in bounds at k =
    // 7. The ranges must join without a gap, or a map between them keeps image 0.
    constexpr int firstMap[9] = {0, 3, 6, 10, 13, 16, 25, 28, 33};
    std::array<u32, 33> out{};
    for (int k = 0; k < 8; k++)
        for (int i = firstMap[k]; i < firstMap[k + 1]; i++) out[i] = images[k];
    return out;
}();
constexpr std::array<u32, 33> kLightningPalettes = [] {
    std::array<u32, 33> out{};
    // The palette changes at map 25, where the seventh image range starts too, so the two
    // boundaries have to move together.
    for (int i = 0; i < 33; i++) out[i] = i < 25 ? kRomPalLightningBgA : kRomPalLightningBgB;
    return out;
}();

// Maps 25-32 for 2 frames, 16-24 for 1, map 0 for 7, 1-15 for 1: 47 frames.
constexpr std::array<u16, 2 * 33 + 2> kFramesLightningBg = [] {
    // 68 is 2 * (8 + 9 + 1 + 15) numbers for the entries plus 2 for the closing pair. The table is
    // built at compile time, so one entry too many stops the build.
    std::array<u16, 68> out{};
    int n = 0;
    auto put = [&](int map, int frames) { out[n++] = (u16)map, out[n++] = (u16)frames; };
    for (int i = 25; i <= 32; i++) put(i, 2);
    for (int i = 16; i <= 24; i++) put(i, 1);
    put(0, 7);
    for (int i = 1; i <= 15; i++) put(i, 1);
    put(0xFFFF, 0);
    return out;
}();

// The frame table names maps 0-32 and each list below is given 33 entries; a map added to one has
// to be added to all.
const EfxBgDesc kLightningBg = {
    kFramesLightningBg.data(),
    EfxListNamed("TsaArray_LightningBg", 33),
    EfxListOf(kLightningImages.data(), 33),
    EfxListOf(kLightningPalettes.data(), 33),
    0, 0, EFXBG_SHIFT_OVER, 1, 0, 1, 0, 0,
};

// ---- The purge ----

constexpr std::array<u32, 78> kPurgeImages = [] {
    std::array<u32, 78> out{};
    // Each pass of 16 reuses the bolt's first 16 entries: map 20 takes entry 20 % 16 = 4, the
    // bolt's second picture.
    for (int i = 0; i < 48; i++) out[i] = kLightningImages[i % 16];
    constexpr u32 pairs[5] = {0x0865C8C0, 0x0865CE1C, 0x0865D498, 0x0865DAE4, 0x0865E298};
    // Two maps share a picture: 48 and 49 take pairs[0], 56 and 57 take pairs[4].
    for (int i = 48; i < 58; i++) out[i] = pairs[(i - 48) / 2];
    constexpr u32 last[15] = {0x0865E9A0, 0x0865EEBC, 0x0865F7BC, 0x08660170, 0x08660AE4, 0x086614B8, 0x086614B8, 0x086624BC,
                              0x086624BC, 0x0866330C, 0x08663DF0, 0x08664998, 0x08665534, 0x08665FF4, 0x08666A6C};
    // Maps 58-62 stay at 0 here and in the palettes; the frame table skips them.
    for (int i = 63; i < 78; i++) out[i] = last[i - 63];
    return out;
}();
constexpr std::array<u32, 78> kPurgePalettes = [] {
    std::array<u32, 78> out{};
    for (int i = 0; i < 78; i++) out[i] = i < 48 ? kRomPalLightningBgA : i < 58 ? 0x08667D70 : i < 63 ? 0 : 0x08667D90;
    return out;
}();
// Three passes of 16 maps (15 of 1 frame, the last for 5), maps 48-57 twice, 48-56 and 57
// for 4, then 63-77 for 2 each: 93 entries, 123 frames.
constexpr std::array<u16, 2 * 93 + 2> kFramesPurgeBg = [] {
    std::array<u16, 188> out{};
    int n = 0;
    auto put = [&](int map, int frames) { out[n++] = (u16)map, out[n++] = (u16)frames; };
    // A pass lasts 15 + 5 = 20 frames, so the passes begin 0, 20 and 40 frames in, in step with
    // the flashes of efxPurge_Loop_Main.
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < 16; i++) put(16 * k + i, i == 15 ? 5 : 1);
    for (int pass = 0; pass < 2; pass++)
        for (int i = 48; i <= 57; i++) put(i, 1);
    // 80 frames have gone by here and this pass adds 9 + 4 = 13. Map 63 therefore comes 93 frames
    // in, which is the main task's hit at d + 94.
    for (int i = 48; i <= 57; i++) put(i, i == 57 ? 4 : 1);
    for (int i = 63; i <= 77; i++) put(i, 2);
    put(0xFFFF, 0);
    return out;
}();

const EfxBgDesc kPurgeBg = {
    kFramesPurgeBg.data(),
    EfxListNamed("TsaArray_PurgeBg", 78),
    EfxListOf(kPurgeImages.data(), 78),
    EfxListOf(kPurgePalettes.data(), 78),
    0, 0, EFXBG_SHIFT_NONE, 0, 0, 1, 0, 0,
};

constexpr u32 kRomAnimScrEfxPurge = 0x0866F58C;
constexpr u32 kRomPalPurgeSprites = 0x0866F2B4;
constexpr u32 kRomImgPurgeSprites = 0x0866EFF0;

// ---- The divine ray ----

constexpr u32 kRomImgDivineBg = 0x086415F4;
constexpr u32 kRomPalDivineBg = 0x08641D84;
constexpr u32 kRomPalDivineBg3 = 0x08641D64;
constexpr u32 kRomAnimScrEfxDevineOBJ = 0x08646510;
constexpr u32 kRomPalDivineSprites = 0x08645F44;
constexpr u32 kRomImgDivineSprites = 0x08645DD8;

constexpr u32 kDivineBg2Maps[3] = {0x08645C00, 0x08645C9C, 0x08645D38};
constexpr std::array<u32, 21> kDivineBg3Images = [] {
    constexpr u32 middle[15] = {0x08639C98, 0x0863A360, 0x0863A9A0, 0x0863AFA8, 0x0863B608, 0x0863BC78, 0x0863C2B4, 0x0863C8FC,
                                0x0863D000, 0x0863D7B8, 0x0863DFAC, 0x0863E784, 0x0863EFA0, 0x0863F720, 0x0863FEB4};
    std::array<u32, 21> out{};
    // The first picture and the last two serve two maps each, which with the 15 single ones fills
    // all 21 entries.
    out[0] = out[1] = 0x086396E4;
    for (int i = 2; i <= 16; i++) out[i] = middle[i - 2];
    out[17] = out[18] = 0x086405E8;
    out[19] = out[20] = 0x08641094;
    return out;
}();
// Maps 0-5 for 2, then 7, 5, 7, 5, 7, 5, 7 for 1, then 6-19 for 2: 47 frames.
constexpr u16 kFramesDivineBg[] = {0, 2, 1,  2, 2,  2, 3,  2, 4,  2, 5,  2, 7,  1, 5,  1, 7,  1, 5,  1, 7,  1, 5,  1, 7, 1,
                                   6, 2, 7,  2, 8,  2, 9,  2, 10, 2, 11, 2, 12, 2, 13, 2, 14, 2, 15, 2, 16, 2, 17, 2, 18, 2,
                                   19, 2, 0xFFFF, 0};
constexpr u16 kFramesDivineBg2[] = {0, 1, 1, 1, 2, 1, 0xFFFF, 0};
constexpr std::array<u16, 2 * 21 + 2> kFramesDivineBg3 = [] {
    std::array<u16, 44> out{};
    // The closing pair's frame count needs no write, because out{} leaves out[43] at 0.
    for (int i = 0; i < 21; i++) out[2 * i] = (u16)i, out[2 * i + 1] = 2;
    out[42] = 0xFFFF;
    return out;
}();

const EfxBgDesc kDivineBg1 = {
    kFramesDivineBg, EfxListNamed("TsaArray_DivineBg", 20), EfxListStride(kRomImgDivineBg, 0, 20), {},
    kRomPalDivineBg, 0, EFXBG_SHIFT_ACROSS, 1, 0, 1, 0, 0,
};
const EfxBgDesc kDivineBg2 = {
    kFramesDivineBg2, EfxListOf(kDivineBg2Maps, 3), EfxListStride(kRomImgDivineBg, 0, 3), {},
    kRomPalDivineBg, 0, EFXBG_SHIFT_OVER, 1, 0, 1, 0, 0,
};
const EfxBgDesc kDivineBg3 = {
    kFramesDivineBg3.data(), EfxListNamed("TsaArray_DivineBg3", 21), EfxListOf(kDivineBg3Images.data(), 21), {},
    kRomPalDivineBg3, 0, EFXBG_SHIFT_OVER, 1, 0, 1, 0, 0,
};

// ---- Main tasks ----

void efxLightning_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = EfxOtherSide(caster);
    int d = EfxGetCamMovDuration();
    // EfxSpellMainFrame starts the camera move on its first call, so the key frames are counted
    // from d, the length of that move. Each test is an ==, met once as the timer grows by 1 per
    // call; d has to stay the same while the spell runs.
    int t = EfxSpellMainFrame(p);
    if (t == d + 1) {
        PlaySFX(288, 256, EfxAnimX(target), 1);
        StartSubSpell_efxLightningBG(target);
    }
    // The background's first 17 entries last 8 * 2 + 9 = 25 frames, so the hit falls where map 0
    // is held for 7. A miss still gets the sound and the flash, but not the hit sound.
    if (t == d + 26) {
        PlaySFX(289, 256, EfxAnimX(target), 1);
        NewEfxFlashBgWhite(caster, 4);
        EfxDeliverSpellHit(target, p->flag);
        if (!p->flag) EfxPlayHittedSFX(target);
    }
    // 47 frames after the background's start, the full length of its table.
    if (t == d + 48) EfxFinishSpell(proc, true);
}

void efxPurge_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = EfxOtherSide(caster);
    int d = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == d + 1) {
        NewEfxFlashBgWhite(target, 4);
        StartSubSpell_efxPurgeBG(target);
        StartSubSpell_efxPurgeOBJRND(target);
        efxPurge_PlaySFX(48, 0);
    }
    if (t == d + 21) {
        NewEfxFlashBgWhite(target, 4);
        efxPurge_PlaySFX(160, 0);
    }
    if (t == d + 41) {
        NewEfxFlashBgWhite(target, 4);
        efxPurge_PlaySFX(112, 0);
    }
    if (t == d + 61) {
        NewEfxFlashBgWhite(target, 4);
        // The ramp waits 3 frames, then raises the first blend weight from 0 to 16 over 10 frames.
        NewEfxALPHA(target, 3, 10, 0, 16, 0);
        PlaySFX(256, 256, EfxAnimX(target), 1);
    }
    if (t == d + 94) {
        NewEfxFlashBgWhite(target, 4);
        EfxDeliverSpellHit(target, p->flag);
        PlaySFX(257, 256, EfxAnimX(target), 1);  // on a miss too
        if (!p->flag) EfxPlayHittedSFX(target);
    }
    // This 20-frame fade from 8 to 0 and the background's 123 frames from d + 1 are both timed to
    // run out around d + 124, later than this task's own end.
    if (t == d + 105) NewEfxALPHA(target, 0, 20, 8, 0, 0);
    if (t == d + 113) EfxFinishSpell(proc, true);
}

void efxDivine_Loop_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = EfxOtherSide(caster);
    int d = EfxGetCamMovDuration();
    // The timer is counted here and not through EfxSpellMainFrame, which would move the camera at
    // once. The cast background's 47 frames play out first and the move starts at frame 50.
    int t = ++p->timer;
    // The first three key frames are the same at every distance.
    if (t == 1) {
        PlaySFX(295, 256, EfxAnimX(caster), 1);
        StartSubSpell_efxDivineBG(target);
        StartSubSpell_efxDivineOBJ(caster);
    }
    if (t == 20) PlaySFX(296, 256, EfxAnimX(caster), 1);
    if (t == 50) NewEfxFarAttackWithDistance(caster, -1);
    // The move begun at frame 50 takes d frames, so this is 20 frames after its end.
    if (t == d + 70) {
        StartSubSpell_efxDivineBG_2(target);
        PlaySFX(297, 256, EfxAnimX(target), 1);
    }
    if (t == d + 73) NewEfxFlashBgWhite(caster, 10);
    if (t == d + 75) {
        StartSubSpell_efxDivineBG_3(target);
        EfxDeliverSpellHit(target, p->flag);
        if (!p->flag) EfxPlayHittedSFX(target);
    }
    if (t == 100) EfxFinishSpell(proc, true);
}

// ---- The purge's sprites ----

void efxPurgeOBJRND_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // With cursor at 7 the timer has to reach 8, so the sprites start on calls 8, 16 and so on up
    // to 56 for the seventh.
    if (++p->timer <= p->cursor) return;
    p->timer = 0;
    int k = p->limit;
    const s32* at = gPurgeAnimSpriteCoordinates[k];
    StartSubSpell_efxPurgeOBJ(p->anim, at[0], at[1]);
    efxPurge_PlaySFX(at[0], 1);
    p->limit = (s16)++k;
    // After sprite 6, k is 7 and past the last index, so the task gives its count back. The
    // script's 69-frame sleep that follows is no longer counted, and nothing may lower the
    // semaphore for it again.
    if (k > (int)reinterpret_cast<uintptr_t>(p->table)) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// As the script's end hook this also runs when the task is ended early, so the sprite and the
// count are given back either way.
void efxPurgeOBJ_OnEnd(Proc* proc) {
    EfxProc* p = Efx(proc);
    EfxDropSprite(p);
    gEfxBgSemaphore--;
}

}  // namespace

const s32 gPurgeAnimSpriteCoordinates[7][2] = {{208, 48}, {160, 144}, {64, 64}, {192, 96}, {128, 48}, {32, 96}, {80, 128}};

const ProcCmd ProcScr_efxLightning[] = {PROC_NAME("efxLightning"), PROC_REPEAT(efxLightning_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxPurge[] = {PROC_NAME("efxPurge"), PROC_REPEAT(efxPurge_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxDivine[] = {PROC_NAME("efxDevine"), PROC_REPEAT(efxDivine_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxLightningBG[] = {PROC_NAME("efxLightningBG"), PROC_REPEAT(EfxTableBg_Loop), PROC_END};
const ProcCmd ProcScr_efxPurgeBG[] = {PROC_NAME("efxPurgeBG"), PROC_REPEAT(EfxTableBg_Loop), PROC_END};
const ProcCmd ProcScr_efxPurgeOBJRND[] = {PROC_NAME("efxPurgeOBJRND"), PROC_REPEAT(efxPurgeOBJRND_Loop), PROC_SLEEP(69), PROC_END};
const ProcCmd ProcScr_efxPurgeOBJ[] = {PROC_NAME("efxPurgeOBJ"), PROC_ONEND(efxPurgeOBJ_OnEnd), PROC_SLEEP(69), PROC_END};
const ProcCmd ProcScr_efxDivineBG[] = {PROC_NAME("efxDevineBG"), PROC_REPEAT(EfxTableBg_Loop), PROC_END};
const ProcCmd ProcScr_efxDivineOBJ[] = {PROC_NAME("efxDevineOBJ"), PROC_REPEAT(EfxTimedSprite_Loop), PROC_END};

void StartSpellAnimLightning(Anim* caster) { EfxStartSpellMain(ProcScr_efxLightning, caster, true); }

void StartSpellAnimPurge(Anim* caster) {
    // From 0 the first sound is 255; without the reset it would depend on how many sounds the
    // previous purge played.
    gEfxPurgeCounter = 0;
    EfxStartSpellMain(ProcScr_efxPurge, caster, true);
}

void StartSpellAnimDivine(Anim* caster) { EfxStartSpellMain(ProcScr_efxDivine, caster, true); }

void StartSubSpell_efxLightningBG(Anim* anim) { NewEfxTableBg(ProcScr_efxLightningBG, &kLightningBg, anim); }
void StartSubSpell_efxPurgeBG(Anim* anim) { NewEfxTableBg(ProcScr_efxPurgeBG, &kPurgeBg, anim); }
void StartSubSpell_efxDivineBG(Anim* anim) { NewEfxTableBg(ProcScr_efxDivineBG, &kDivineBg1, anim); }
void StartSubSpell_efxDivineBG_2(Anim* anim) { NewEfxTableBg(ProcScr_efxDivineBG, &kDivineBg2, anim); }
void StartSubSpell_efxDivineBG_3(Anim* anim) { NewEfxTableBg(ProcScr_efxDivineBG, &kDivineBg3, anim); }

void StartSubSpell_efxPurgeOBJRND(Anim* anim) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxPurgeOBJRND, anim));
    p->cursor = 7;   // the interval
    p->limit = 0;    // the next sprite
    // A plain number kept in a pointer field, so it must not be read through. It has to stay below
    // 7, the row count of gPurgeAnimSpriteCoordinates.
    p->table = reinterpret_cast<const void*>(uintptr_t{6});  // the last
}

void StartSubSpell_efxPurgeOBJ(Anim* anim, int x, int y) {
    // Raised by hand because Proc_Start is called directly; efxPurgeOBJ_OnEnd lowers it.
    gEfxBgSemaphore++;
    EfxProc* p = Efx(Proc_Start(ProcScr_efxPurgeOBJ, PROC_TREE(3)));
    p->anim = anim;
    const void* scr = EfxCart(kRomAnimScrEfxPurge);
    // Without a fighter or a script there is no sprite, but the task still runs its 69 frames and
    // keeps the semaphore balanced.
    Anim* sprite = anim && scr ? EfxCreateFrontAnim(anim, scr, scr, scr, scr) : nullptr;
    p->child = sprite;
    if (sprite) {
        // The table's place replaces the one the sprite was created with; it is not an offset from
        // the fighter.
        sprite->xPosition = (s16)x;
        sprite->yPosition = (s16)y;
    }
    EfxLoadSpellSprites(kRomPalPurgeSprites, kRomImgPurgeSprites);
}

void StartSubSpell_efxDivineOBJ(Anim* anim) {
    Proc* proc = NewEfxTimedSprite(ProcScr_efxDivineOBJ, anim, kRomAnimScrEfxDevineOBJ, 44);
    // The shift is mirrored by side: -6 for position 0, +6 for the other.
    if (Anim* sprite = static_cast<Anim*>(Efx(proc)->child))
        sprite->xPosition = (s16)(sprite->xPosition + (GetAnimPosition(anim) == 0 ? -6 : 6));
    EfxLoadSpellSprites(kRomPalDivineSprites, kRomImgDivineSprites);
}

void efxPurge_PlaySFX(int x, int flag) {
    // The main task and the sprite task share this counter, so the two ids alternate over both
    // tasks' sounds in the order they are played.
    PlaySFX((gEfxPurgeCounter & 1) == 0 ? 255 : 254, 256, x, flag);
    gEfxPurgeCounter++;
}
