// The monsters' gaze attacks. Each is a spell of the family: a main task counting frames that
// starts its sub-effects at key frames after the camera's slide, lands the hit and finishes.
#include "game/banim/efxgaze.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "game/banim/efxdarklongmons.h"
#include "game/banim/efxmagic.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/efxsuperdruid.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Runs three battle spells as timed schedules, plus the backgrounds, sprites and palette fades
// they start. A main loop takes its frame number from EfxSpellMainFrame, compares it with cue
// frames counted from the end of the camera move, and starts sub-tasks that then run on their own.
// Backgrounds go through one shared loop driven by a frame table and flags, while sprites have
// small loops of their own. The sub-tasks share BG1, the object palette and graphics, the affine
// slots from 31 downwards and gEfxBgSemaphore, so the cue frames are chosen to fit the sub-tasks'
// lengths. Change a length and the cues after it need checking.
constexpr u32 kRomAnimScrEvilEyeObjTargetLeft = 0x086C95C0, kRomAnimScrEvilEyeObjTargetRight = 0x086C978C;
constexpr u32 kRomPalEvilEyeObj = 0x086C93FC, kRomImgEvilEyeObj = 0x086C90A4;
constexpr u32 kRomPalEvilEyeBg2A = 0x086D8A94;
constexpr u32 kRomAnimScrEfxCrimsonEyeOBJ = 0x086B5974;
constexpr u32 kRomPalCrimsonEyeSprites = 0x086B58DC, kRomImgCrimsonEyeSprites = 0x086B5580;
constexpr u32 kRomImgEfxCrimsonEyeBG = 0x086B5A4C, kRomPalEfxCrimsonEyeBG = 0x086B5EAC;
constexpr u32 kRomPalEfxCrimsonEyeBGFinish1 = 0x086BC824;
constexpr u32 kRomAnimScrCrimsonEyePiece1 = 0x086B5984, kRomAnimScrCrimsonEyePiece2 = 0x086B598C;
constexpr u32 kRomPalEfxGorgonBGFinishCrimson = 0x086B5A2C, kRomPalEfxGorgonBGFinish = 0x086FDA44;
constexpr u32 kRomAnimScrGorgonObj = 0x086EAE24, kRomAnimScrGorgonObj2 = 0x086EAE14;
constexpr u32 kRomImgGorgonObj = 0x086E9D40, kRomPalGorgonObj = 0x086EA3EC;

// One turn of a circle of radius 30 in 90 steps of 4 degrees. It starts at the bottom (0, 30),
// passes the left side near entry 22, the top at 45 and the right side near 67. The spread code
// relies on this order: x is negative for entries 1 to 44 and positive for 46 to 89.
const EfxOffset8 gCrimsonEyeOrbitOffsets[90] = {
    {0, 30},   {-2, 30},  {-4, 30},  {-6, 29},  {-8, 29},  {-10, 28}, {-12, 27}, {-14, 26}, {-16, 25}, {-18, 24},
    {-19, 23}, {-21, 22}, {-22, 20}, {-24, 18}, {-25, 17}, {-26, 15}, {-27, 13}, {-28, 11}, {-29, 9},  {-29, 7},
    {-30, 5},  {-30, 3},  {-30, 1},  {-30, -1}, {-30, -3}, {-30, -5}, {-29, -7}, {-29, -9}, {-28, -11}, {-27, -13},
    {-26, -15}, {-25, -17}, {-24, -18}, {-22, -20}, {-21, -22}, {-19, -23}, {-18, -24}, {-16, -25}, {-14, -26}, {-12, -27},
    {-10, -28}, {-8, -29}, {-6, -29}, {-4, -30}, {-2, -30}, {0, -30},  {2, -30},  {4, -30},  {6, -29},  {8, -29},
    {10, -28}, {12, -27}, {14, -26}, {16, -25}, {18, -24}, {19, -23}, {21, -22}, {22, -20}, {24, -18}, {25, -17},
    {26, -15}, {27, -13}, {28, -11}, {29, -9},  {29, -7},  {30, -5},  {30, -3},  {30, -1},  {30, 1},   {30, 3},
    {30, 5},   {29, 7},   {29, 9},   {28, 11},  {27, 13},  {26, 15},  {25, 17},  {24, 18},  {22, 20},  {21, 22},
    {19, 23},  {18, 24},  {16, 25},  {14, 26},  {12, 27},  {10, 28},  {8, 29},   {6, 29},   {4, 30},   {2, 30},
};
// End points on a circle of about 136 pixels around (120, 64), where the burst's pieces start;
// entry 16, (240, 128), is 120 across and 64 down from there. Equal distances give the pieces
// equal speed for the same life. Several points lie outside the 240 x 160 screen.
const EfxPoint16 gCrimsonEyePieceTargets[32] = {
    {0, 0},     {15, -22},  {34, -41},  {56, -56},  {80, -66},  {107, -71}, {133, -71}, {159, -66},
    {184, -56}, {206, -41}, {225, -22}, {240, 0},   {250, 24},  {255, 51},  {255, 77},  {250, 103},
    {240, 128}, {225, 150}, {206, 169}, {184, 184}, {160, 194}, {133, 199}, {107, 199}, {81, 194},
    {56, 184},  {34, 169},  {15, 150},  {0, 128},   {-10, 104}, {-15, 77},  {-15, 51},  {-10, 25},
};

// Looks up an array of 32-bit addresses, which the background loop turns into pointers one entry
// at a time. A missing asset is logged and gives null, and that loop tests each array for null
// before indexing it, so the effect runs on without that part.
static const u32* Array(const char* symbol) {
    const u32* a = static_cast<const u32*>(FindContentAsset(symbol));
    if (!a) PORT_LOG_LIMITED(16, "[banim] %s is not in the asset table\n", symbol);
    return a;
}
// A null anim counts as side 0. The callers here test for side 1 only, so null is placed like an
// anim on the left.
static int SideOf(const Anim* anim) { return anim ? GetAnimPosition(anim) : 0; }
// BG1 x for a sub-effect on `anim` at distance type 1: -24 for a target on the right, +24 on
// the left; 0 otherwise.
static int ShiftAtType1(Anim* anim) {
    if (gEkrDistanceType != 1) return 0;
    // A larger BG scroll value moves the picture left, so +24 pushes it 24 pixels further out on
    // the left and -24 does the same on the right. TargetCentreX moves the sprites by the same
    // distance, which keeps the two layers lined up.
    return SideOf(anim) == 1 ? -24 : 24;
}
// The centre x of the effects on the target: 152 on the right, 88 on the left, 24 further out
// at distance type 1.
static int TargetCentreX(Anim* target) {
    const bool right = SideOf(target) == 1;
    int x = right ? 152 : 88;
    if (gEkrDistanceType == 1) x += right ? 24 : -24;
    return x;
}

// Sets one affine slot to an even scale. The GBA matrix holds texture steps per screen pixel, so
// the size is a divisor: doubling it halves the steps and draws the sprite twice as large. Size 0
// is raised to 1 because it would divide by zero.
void EfxSetObjAffineSize(int slot, int size) {
    if (size == 0) size = 1;
    const s16* sin = HlvPtr<const s16>(kRomSinLookup);
    const int k = sin[64], z = sin[0];
    SetObjAffine(slot, (s16)(16 * k / size), (s16)(-16 * z / size), (s16)(16 * z / size), (s16)(16 * k / size));
}

// ---- The main schedules ----

void StartSubSpell_efxEvilEyeOBJ(Anim* target, int life);
void StartSubSpell_efxEvilEyeBG(Anim* target);
void StartSubSpell_efxEvilEyeBG2(Anim* target);
void StartSubSpell_efxCrimsonEyeOBJ(Anim* target);
void StartSubSpell_efxCrimsonEyeBG(Anim* target);
void StartSubSpell_efxCrimsonEyeBGFinish1(Anim* target);
void StartSubSpell_efxCrimsonEyeOBJFinish(Anim* target);
void StartSubSpell_efxGorgonBGFinish_(Anim* target);
void StartSubSpell_efxGorgonBGFinish(Anim* target);
void StartSubSpell_efxGorgonOBJ(Anim* target);
void StartSubSpell_efxGorgonBGDirt(Anim* target);
void StartSubSpell_efxGorgonBGTwister(Anim* target);
void StartSubSpell_efxGorgonOBJTwister(Anim* target);
void StartSubSpell_efxGorgonFadeBlack();
void StartSubSpell_efxGorgonFlashWhite();
void StartSubSpell_efxGorgonFadeFlash();

// The cues are equality tests on the frame number, so a cue fires on its own frame and not again.
// The first background lasts 20 x 3 = 60 frames from c + 26, which leaves BG1 free before the
// second starts at c + 88. The hit lands two frames into that second one.
static void Loop6C_efxEvilEye(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = EfxOtherSide(caster);
    const int c = EfxGetCamMovDuration(), t = EfxSpellMainFrame(p);
    if (t == c + 2) {
        // The sound is placed at the target's x, or at 120, the middle of the screen, when there
        // is no target.
        PlaySFX(966, 256, target ? target->xPosition : 120, 1);
        StartSubSpell_efxEvilEyeOBJ(target, 60);
    }
    if (t == c + 26) StartSubSpell_efxEvilEyeBG(target);
    if (t == c + 88) StartSubSpell_efxEvilEyeBG2(target);
    if (t == c + 90) EfxSpellHit(target, p->flag);
    if (t == c + 116) EfxFinishSpell(proc, true);
}

// The longest schedule, built on the lengths of its parts. The ring takes 16 + 16 + 126 + 16 + 16
// + 8 = 198 frames from c + 11 and the first background 64 from c + 145, so both run out about c +
// 209, when the white flash begins. The 48-frame burst background from c + 217 leads to the finish
// at c + 265, whose 26 frames lead to the hit at c + 291.
static void Loop6C_efxCrimsonEye(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = EfxOtherSide(caster);
    const int c = EfxGetCamMovDuration(), t = EfxSpellMainFrame(p);
    if (t == c + 11) {
        StartSubSpell_efxCrimsonEyeOBJ(target);
        PlaySFX(967, 256, 192, 1);
    }
    if (t == c + 145) StartSubSpell_efxCrimsonEyeBG(target);
    if (t == c + 209) NewEfxFlashBgWhite(target, 10);
    if (t == c + 217) {
        StartSubSpell_efxCrimsonEyeBGFinish1(target);
        StartSubSpell_efxCrimsonEyeOBJFinish(target);
        StartSpellThing_MagicQuake(caster, 74, 2);
    }
    if (t == c + 257) StartSubSpell_efxGorgonFadeFlash();
    if (t == c + 265) StartSubSpell_efxGorgonBGFinish_(target);
    if (t == c + 291) EfxSpellHit(target, p->flag);
    if (t == c + 311) EfxFinishSpell(proc, true);
}

// The dirt background runs 55 frames from c + 37, the twister 12 from c + 111 and the finish 26
// from c + 123, so they follow one another on BG1 and the hit comes as the last runs out. The
// white flash proc takes 9 + 19 + 19 = 47 frames from c + 122, which brings the palette back about
// when the spell finishes at c + 169.
static void Loop6C_efxGorgon(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = EfxOtherSide(caster);
    const int c = EfxGetCamMovDuration(), t = EfxSpellMainFrame(p);
    if (t == c + 11) {
        StartSubSpell_efxGorgonOBJ(target);
        PlaySFX(950, 256, 192, 1);
    }
    if (t == c + 37) StartSubSpell_efxGorgonBGDirt(target);
    if (t == c + 84) StartSubSpell_efxGorgonFadeBlack();
    if (t == c + 96) StartSubSpell_efxSuperdruidOBJ2(target);
    if (t == c + 111) {
        StartSpellThing_MagicQuake(caster, 12, 4);
        StartSubSpell_efxGorgonBGTwister(target);
    }
    if (t == c + 112) StartSubSpell_efxGorgonOBJTwister(target);
    if (t == c + 122) StartSubSpell_efxGorgonFlashWhite();
    if (t == c + 123) {
        StartSubSpell_efxGorgonBGFinish(target);
        StartSpellThing_MagicQuake(caster, 26, 2);
    }
    if (t == c + 149) EfxSpellHit(target, p->flag);
    if (t == c + 169) EfxFinishSpell(proc, true);
}

const ProcCmd ProcScr_efxEvilEye[] = {PROC_NAME("efxEvilEye"), PROC_REPEAT(Loop6C_efxEvilEye), PROC_END};
const ProcCmd ProcScr_efxCrimsonEye[] = {PROC_NAME("efxCrimsonEye"), PROC_REPEAT(Loop6C_efxCrimsonEye), PROC_END};
const ProcCmd ProcScr_efxGorgon[] = {PROC_NAME("efxGorgon"), PROC_REPEAT(Loop6C_efxGorgon), PROC_END};

void StartSpellAnimEvilEye(Anim* caster) { StartSpellMainProc(ProcScr_efxEvilEye, caster, true); }
void StartSpellAnimCrimsonEye(Anim* caster) { StartSpellMainProc(ProcScr_efxCrimsonEye, caster, true); }
// The demon surge is the schedule that carries the Gorgon names throughout.
void StartSpellAnimDemonSurge(Anim* caster) { StartSpellMainProc(ProcScr_efxGorgon, caster, true); }

// ---- Frame-table backgrounds ----

namespace {

// What a background does with each entry, and at its end.
enum BgFlags : u8 {
    BG_IMAGE = 0x01,      // image i (8,192 bytes) from the image array
    BG_PALETTE = 0x02,    // palette i from the palette array
    // Takes precedence over BG_32X20 when both are set.
    BG_FILL_EDGES = 0x04, // the map through the edge filler, for the other side of its anim
    // Leaves the colour effects as they are when the frame table ends. An end by frame count
    // leaves them alone too, with or without this flag.
    BG_NO_COLOUR_RESET = 0x08,
    BG_MAP_FIRST = 0x10,  // map before image
    BG_32X20 = 0x20,      // a 32 x 20 map
    // The task's anim is the target, so the loop passes the opposite anim to the map writer.
    // BG_FILL_EDGES makes the same swap.
    BG_FOR_CASTER = 0x40, // the map drawn for the caster's side
};

// User area: anim 0x5C, frame table 0x48, maps 0x4C, images 0x54, palettes 0x50, flags 0x2A,
// frame 0x2C, own frame count 0x30 (and limit 0x32 when it ends by its count).
void Loop6C_efxGazeBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    // A limit of 0 turns this end off. It is tested before the frame table is stepped, because a
    // looping table has no end of its own: with a limit of 48 the task draws for 48 runs and
    // clears BG1 on the 49th.
    if (p->values[1] > 0 && ++p->values[0] > p->values[1]) {
        SpellFx_ClearBG1();
        gEfxBgSemaphore--;
        Proc_Break(proc);
        return;
    }
    // An index of 0 or more loads that entry, -1 ends the task, and any other negative value
    // changes nothing on this frame. The index is the value stored in the table and not the
    // position in it, so a table can show the same picture twice.
    const int i = EfxStepFrames(p);
    if (i >= 0) {
        const u32* maps = static_cast<const u32*>(p->tsaClose);
        const u32* images = static_cast<const u32*>(p->images);
        const u32* palettes = static_cast<const u32*>(p->tsaOther);
        const u8 f = p->variant;
        Anim* mapAnim = (f & (BG_FILL_EDGES | BG_FOR_CASTER)) ? EfxOtherSide(p->anim) : p->anim;
        // Kept as a lambda so that the map can be written before or after the image and palette,
        // as BG_MAP_FIRST asks. Without a map array it does nothing and the other parts still
        // load.
        auto map = [&]() {
            if (!maps) return;
            const void* m = HlvPtr<const void>(maps[i]);
            if (f & BG_FILL_EDGES) SpellFx_WriteBgMapFillEdges(mapAnim, m, m, 1);
            else if (f & BG_32X20) SpellFx_WriteBgMapExt(mapAnim, m, 32, 20);
            else SpellFx_WriteBgMap(mapAnim, m, m);
        };
        if (f & BG_MAP_FIRST) map();
        if ((f & BG_IMAGE) && images) SpellFx_RegisterBgGfx(HlvPtr<const void>(images[i]), 8192);
        if ((f & BG_PALETTE) && palettes) SpellFx_RegisterBgPal(HlvPtr<const void>(palettes[i]), 32);
        if (!(f & BG_MAP_FIRST)) map();
    } else if (i == -1) {
        SpellFx_ClearBG1();
        gEfxBgSemaphore--;
        if (!(p->variant & BG_NO_COLOUR_RESET)) SetDefaultColorEffects_();
        Proc_Break(proc);
    }
}

}  // namespace

const ProcCmd ProcScr_efxGazeBG[] = {
    PROC_NAME("efxGazeBG"),
    PROC_REPEAT(Loop6C_efxGazeBG),
    PROC_END,
};
// The gorgon's finish: the background, then the double-height handler taken away.
const ProcCmd ProcScr_efxGorgonBGFinish[] = {
    PROC_NAME("efxGorgonBGFinish"),
    PROC_REPEAT(Loop6C_efxGazeBG),
    PROC_REPEAT(efxDarkLongMonsBG01_Loop_B),
    PROC_END,
};

// Starts a background task and fills in what the shared loop reads, but draws nothing itself: the
// first picture appears when the loop takes its first table entry. Asset names may be null for
// parts the effect does not animate. A caller that wants a fixed image or palette registers it
// after this call.
static EfxProc* StartGazeBG(const ProcCmd* script, Anim* anim, const u16* frames, const char* maps, const char* images,
                            const char* palettes, u8 flags, int bg1x) {
    EfxProc* p = StartEfxSubProc(script, anim);
    p->table = frames;
    p->variant = flags;
    // Clears the count and its limit, so a caller that wants a counted end must set values[1]
    // after this function returns.
    p->values[0] = p->values[1] = 0;
    p->tsaClose = maps ? Array(maps) : nullptr;
    p->images = images ? Array(images) : nullptr;
    p->tsaOther = palettes ? Array(palettes) : nullptr;
    SpellFx_SetSomeColorEffect();
    BG_SetPosition(1, bg1x, 0);
    return p;
}

namespace {

// Frame tables built from (value, frames) runs.
template <int N>
struct Frames {
    // Two numbers per run plus the end marker, with one spare slot that stays 0.
    u16 e[2 * N + 2];
    constexpr Frames(const u16 (&values)[N], const u16 (&frames)[N], bool loop = false) : e{} {
        for (int i = 0; i < N; i++) {
            e[2 * i] = values[i];
            e[2 * i + 1] = frames[i];
        }
        // 0xFFFF closes a table that plays once and 0xFFFE one that repeats. A repeating table
        // needs a frame limit on the task, or it would go on drawing.
        e[2 * N] = loop ? 0xFFFE : 0xFFFF;
    }
};
constexpr u16 kSeq20[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
constexpr u16 kThree20[20] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
constexpr Frames<20> kFramesEvilEyeBG(kSeq20, kThree20);
constexpr u16 kSeq6[6] = {0, 1, 2, 3, 4, 5}, kTwo6[6] = {2, 2, 2, 2, 2, 2};
constexpr Frames<6> kFramesEvilEyeBG2(kSeq6, kTwo6);
// Seven entries of 4 frames and a last one held for 36 make 64 frames, the gap between this
// background's cue at c + 145 and the flash at c + 209.
constexpr u16 kSeq8[8] = {0, 1, 2, 3, 4, 5, 6, 7}, kCrimsonBGFrames[8] = {4, 4, 4, 4, 4, 4, 4, 36};
constexpr Frames<8> kFramesCrimsonEyeBG(kSeq8, kCrimsonBGFrames);
constexpr u16 kSeq4[4] = {0, 1, 2, 3}, kTwo4[4] = {2, 2, 2, 2};
// One pass is 4 x 2 = 8 frames, so the 48-frame limit set by its starter gives six passes.
constexpr Frames<4> kFramesCrimsonEyeBGFinish1(kSeq4, kTwo4, true);
// The first picture is held for 10 frames and the other eight for 2 each, 26 in all. Both
// schedules that use it land the hit 26 frames after starting it.
constexpr u16 kSeq9[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8}, kFinishFrames[9] = {10, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr Frames<9> kFramesGorgonBGFinish(kSeq9, kFinishFrames);
constexpr u16 kSeq11[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, kFive11[11] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
constexpr Frames<11> kFramesGorgonBGDirt(kSeq11, kFive11);
// Three pictures played twice, 12 frames in total.
constexpr u16 kTwister[6] = {0, 1, 2, 0, 1, 2};
constexpr Frames<6> kFramesGorgonBGTwister(kTwister, kTwo6);

// Scroll for both evil eye backgrounds. It depends on the caster's side, unlike ShiftAtType1, and
// applies at every distance type other than 0. The value 232 is 256 - 24, which on a
// 256-pixel-wide map scrolls like -24.
int EvilEyeBgX(Anim* target) {
    if (gEkrDistanceType == 0) return 0;
    return SideOf(EfxOtherSide(target)) == 1 ? 24 : 232;
}

}  // namespace

void StartSubSpell_efxEvilEyeBG(Anim* target) {
    StartGazeBG(ProcScr_efxGazeBG, target, kFramesEvilEyeBG.e, "TsaArray_EvilEyeBg1", "ImgArray_EvilEyeBg1",
                "PalArray_EvilEyeBg1", BG_MAP_FIRST | BG_IMAGE | BG_PALETTE | BG_FOR_CASTER, EvilEyeBgX(target));
}
void StartSubSpell_efxEvilEyeBG2(Anim* target) {
    StartGazeBG(ProcScr_efxGazeBG, target, kFramesEvilEyeBG2.e,
                gEkrDistanceType == 0 ? "TsaArray_EvilEyeBg2_Close" : "TsaArray_EvilEyeBg2_Far", "ImgArray_EvilEyeBg2",
                "PalArray_EvilEyeBg2", BG_MAP_FIRST | BG_IMAGE | BG_PALETTE | BG_FOR_CASTER, EvilEyeBgX(target));
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalEvilEyeBg2A), 32);
}
void StartSubSpell_efxCrimsonEyeBG(Anim* target) {
    // Only the maps change from entry to entry here. The image and palette are the same
    // throughout, so they are registered once below instead of by the loop.
    StartGazeBG(ProcScr_efxGazeBG, target, kFramesCrimsonEyeBG.e, "TsaArray_efxCrimsonEyeBG", nullptr, nullptr,
                BG_NO_COLOUR_RESET, ShiftAtType1(target));
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgEfxCrimsonEyeBG), 8192);
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalEfxCrimsonEyeBG), 32);
}
void StartSubSpell_efxCrimsonEyeBGFinish1(Anim* target) {
    EfxProc* p = StartGazeBG(ProcScr_efxGazeBG, target, kFramesCrimsonEyeBGFinish1.e, "TsaArray_efxCrimsonEyeBGFinish1",
                             "ImgArray_efxCrimsonEyeBGFinish1", nullptr, BG_MAP_FIRST | BG_IMAGE, 0);
    // Must follow StartGazeBG, which sets the limit to 0. Without it the looping table would never
    // let the task end.
    p->values[1] = 48;  // ends by its own count
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalEfxCrimsonEyeBGFinish1), 32);
    // Nothing in this task takes the handler away when it ends. The crimson eye's schedule starts
    // the gorgon finish next, and the last step of that script removes it.
    SetPrimaryHBlankHandler(EfxDoubleHeightHBlank);
}
// The crimson eye's version of the finish differs in its palette and in not installing the
// double-height handler, which the burst background before it has already set. The script still
// removes the handler at its end.
void StartSubSpell_efxGorgonBGFinish_(Anim* target) {
    StartGazeBG(ProcScr_efxGorgonBGFinish, target, kFramesGorgonBGFinish.e, "TsaArray_efxGorgonBGFinish",
                "ImgArray_efxGorgonBGFinish", nullptr, BG_IMAGE | BG_FILL_EDGES, ShiftAtType1(target));
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalEfxGorgonBGFinishCrimson), 32);
}
void StartSubSpell_efxGorgonBGFinish(Anim* target) {
    StartGazeBG(ProcScr_efxGorgonBGFinish, target, kFramesGorgonBGFinish.e, "TsaArray_efxGorgonBGFinish",
                "ImgArray_efxGorgonBGFinish", nullptr, BG_IMAGE | BG_FILL_EDGES, ShiftAtType1(target));
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalEfxGorgonBGFinish), 32);
    SetPrimaryHBlankHandler(EfxDoubleHeightHBlank);
}
void StartSubSpell_efxGorgonBGDirt(Anim* target) {
    StartGazeBG(ProcScr_efxGazeBG, target, kFramesGorgonBGDirt.e, "TsaArray_efxGorgonBGDirt", "ImgArray_efxGorgonBGDirt",
                "PalArray_efxGorgonBGDirt", BG_IMAGE | BG_PALETTE, ShiftAtType1(target));
}
void StartSubSpell_efxGorgonBGTwister(Anim* target) {
    const bool right = SideOf(target) == 1;
    // On the left the map needs 16 more pixels of scroll than on the right. At distance type 1 the
    // usual 24 outwards is added, giving 40 on the left and -24 on the right.
    const int x = right ? (gEkrDistanceType == 1 ? -24 : 0) : (gEkrDistanceType == 1 ? 40 : 16);
    StartGazeBG(ProcScr_efxGazeBG, target, kFramesGorgonBGTwister.e, "TsaArray_efxGorgonBGTwister",
                "ImgArray_efxGorgonBGTwister", "PalArray_efxGorgonBGTwister", BG_IMAGE | BG_PALETTE | BG_32X20 | BG_NO_COLOUR_RESET, x);
}

// ---- Sprites ----

namespace {

// A sprite that lives `life` frames (anim 0x60, frame 0x2C, life 0x2E).
void Loop6C_efxGazeSprite(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer < p->limit) return;
    EfxEndSprite(proc);
}

// The one script is passed for all four script arguments, so the sprite does not vary by which of
// them is picked.
Anim* MakeSprite(Anim* forAnim, u32 script) {
    const void* s = HlvPtr<const void>(script);
    return EfxCreateFrontAnim(forAnim, s, s, s, s);
}

}  // namespace

const ProcCmd ProcScr_efxEvilEyeOBJ[] = {PROC_NAME("efxEvilEyeOBJ"), PROC_REPEAT(Loop6C_efxGazeSprite), PROC_END};

void StartSubSpell_efxEvilEyeOBJ(Anim* target, int life) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxEvilEyeOBJ, target));
    p->limit = (s16)life;
    Anim* a = MakeSprite(target, SideOf(target) == 1 ? kRomAnimScrEvilEyeObjTargetRight : kRomAnimScrEvilEyeObjTargetLeft);
    if (a) {
        a->yPosition = (s16)(a->yPosition + 24);
        a->drawLayerPriority = 20;
        // Run after changing drawLayerPriority, so that the new value takes its place in the draw
        // order.
        AnimSort();
    }
    p->child = a;
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalEvilEyeObj), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgEvilEyeObj), 4096);
}

// ---- The crimson eye's ring ----

CrimsonEyeOrbitPose CrimsonEyeOrbitAt(int angle, int s, int sizeFactor) {
    const int a = ((angle % 90) + 90) % 90;
    CrimsonEyeOrbitPose pose;
    pose.dx = (s * gCrimsonEyeOrbitOffsets[a].dx) >> 8;
    pose.dy = (s * gCrimsonEyeOrbitOffsets[a].dy) >> 10;
    // The upper half of the ring gets 20 and the lower half 120, so a piece changes its place in
    // the draw order as it passes either side. Callers run AnimSort after placing the pieces.
    pose.priority = a >= 22 && a <= 66 ? 20 : 120;
    const int e = Interpolate(INTERPOLATE_LINEAR, 256, 128, std::min(a, 90 - a), 45);
    // The floor of 2 keeps a piece that is just growing from reaching a zero size. With sizeFactor
    // 256 the result runs from 256 at angle 0 to 128 at angle 45.
    pose.size = sizeFactor * e < 512 ? 2 : (sizeFactor * e) >> 8;
    return pose;
}

namespace {

// User area: phase 0x2E, centre 0x32 / 0x3A, frame 0x2C, the five anims 0x60, 0x64, 0x68,
// 0x44, 0x48 (affine slots 31 down to 27).
struct CrimsonEyeOBJProc {
    // Overlays the engine's proc header, which the scheduler owns; the effect's own fields start
    // after it.
    u8 header[41];
    u8 pad29[3];
    s16 timer;     // 0x2C
    s16 phase;     // 0x2E
    s16 pad30;
    s16 cx;        // 0x32
    s16 pad34[3];
    s16 cy;        // 0x3A
    u8 pad3C[8];
    Anim* a3;      // 0x44
    Anim* a4;      // 0x48
    u8 pad4C[0x10];
    Anim* anim;    // 0x5C
    Anim* a0;      // 0x60
    Anim* a1;      // 0x64
    Anim* a2;      // 0x68
};
// The struct is laid over a Proc, so the fields must keep these offsets and fit inside it. The
// layout holds only with four-byte pointers.
static_assert(offsetof(CrimsonEyeOBJProc, phase) == 0x2E && offsetof(CrimsonEyeOBJProc, cx) == 0x32 &&
              offsetof(CrimsonEyeOBJProc, cy) == 0x3A && offsetof(CrimsonEyeOBJProc, a3) == 0x44 &&
              offsetof(CrimsonEyeOBJProc, a4) == 0x48 && offsetof(CrimsonEyeOBJProc, anim) == 0x5C &&
              offsetof(CrimsonEyeOBJProc, a2) == 0x68 && sizeof(CrimsonEyeOBJProc) <= sizeof(Proc));
CrimsonEyeOBJProc* Ring(Proc* proc) { return reinterpret_cast<CrimsonEyeOBJProc*>(proc); }
// The five pointers are not next to each other in the struct, so this array puts them in piece
// order. Valid for k from 0 to 4.
Anim* RingAnim(CrimsonEyeOBJProc* p, int k) {
    Anim* const all[5] = {p->a0, p->a1, p->a2, p->a3, p->a4};
    return all[k];
}

// The pieces sit 18 steps apart, a fifth of the 90-step circle. At phase 40, piece 3 is at (40 +
// 54) % 90 = 4.
int AngleOf(const CrimsonEyeOBJProc* p, int k) { return (p->phase + 18 * k) % 90; }

// Piece k uses affine slot 31 - k, the same number its start routine wrote into oamBase. The two
// must change together, or a piece would take another's size.
void PlaceRing(CrimsonEyeOBJProc* p, int k, int x, int y, int priority, int size) {
    if (Anim* a = RingAnim(p, k)) {
        a->xPosition = (s16)x;
        a->yPosition = (s16)y;
        a->drawLayerPriority = (u16)priority;
    }
    EfxSetObjAffineSize(31 - k, size);
}

// Folds the circle so that both sides match: 0 at the bottom, 45 at the top, and the same value
// for a and 90 - a.
int SpreadT(int a) { return std::min(a, 90 - a); }
// Pushes a piece outwards by r / 2 up to r, least near the bottom and top and most towards the
// sides. At r = 24 and a = 11 the push is 12 + 12 * 11 / 22 = 18 to the left. Angles 0 and 45 have
// no side to go to and keep their x. With r = 0 the ring's own x comes back.
int SpreadX(int a, int base, int r) {
    if (a == 0 || a == 45) return base;
    if (a <= 21) return base - Interpolate(0, r / 2, r, a, 22);
    if (a <= 44) return base - Interpolate(0, r / 2, r, 45 - a, 22);
    return base + Interpolate(0, r / 2, r, a < 66 ? a - 45 : 90 - a, 22);
}
// Lifts a piece by r at the bottom of the ring, shrinking to r / 2 at the top, so at r = 24 the
// whole ring rises by 24 to 12 pixels.
int SpreadY(int a, int base, int r) { return base - Interpolate(0, r, r / 2, SpreadT(a), 45); }
// Stretches the size range as r grows. At r = 0 it runs from 256 to 128, the same as the plain
// ring, so the spread starts without a jump; at r = 24 it runs from 384 at the bottom to 32 at the
// top.
int SpreadSize(int a, int r) {
    return std::max(2, Interpolate(0, Interpolate(0, 256, 384, r, 24), Interpolate(0, 128, 32, r, 24), SpreadT(a), 45));
}

// Opens the ring over 16 frames. The phase stays still, so each piece flies straight from the
// centre to its place while its size grows from almost nothing. Timer and loop are left ready for
// the next stage, which expects a timer of 0.
void efxCrimsonEyeOBJ_Loop_A(Proc* proc) {
    CrimsonEyeOBJProc* p = Ring(proc);
    const int n = p->timer;
    const int s = Interpolate(INTERPOLATE_RSQUARE, 2, 256, n, 16);
    for (int k = 0; k < 5; k++) {
        const int a = AngleOf(p, k);
        const CrimsonEyeOrbitPose full = CrimsonEyeOrbitAt(a, 256, s);
        const int x = p->cx + Interpolate(INTERPOLATE_RSQUARE, 0, full.dx, n, 16);
        const int y = p->cy + Interpolate(INTERPOLATE_RSQUARE, 0, full.dy, n, 16);
        PlaceRing(p, k, x, y, full.priority, full.size);
    }
    AnimSort();
    if (++p->timer >= 16) {
        p->timer = 0;
        Proc_Break(proc);
    }
}

// Turns the ring one step per frame for 126 frames, one full turn and 36 steps more. Since 36 is
// twice the 18-step spacing, the ring stops with its pieces in the same five places, each moved on
// by two.
void efxCrimsonEyeOBJ_Loop_B(Proc* proc) {
    CrimsonEyeOBJProc* p = Ring(proc);
    for (int k = 0; k < 5; k++) {
        const CrimsonEyeOrbitPose pose = CrimsonEyeOrbitAt(AngleOf(p, k), 256, 256);
        PlaceRing(p, k, p->cx + pose.dx, p->cy + pose.dy, pose.priority, pose.size);
    }
    AnimSort();
    p->phase = (s16)((p->phase + 1) % 90);
    if (++p->timer >= 126) {
        p->timer = 0;
        Proc_Break(proc);
    }
}

// Places the spreading ring in two ways. A negative xFactor uses the offsets for the current r, as
// the ring opens out. From 0 to 8 it instead draws each piece from its fully spread offset at r =
// 24 towards the centre, and r then affects only the size.
void PlaceSpread(CrimsonEyeOBJProc* p, int r, int xFactor) {
    for (int k = 0; k < 5; k++) {
        const int a = AngleOf(p, k);
        const CrimsonEyeOrbitPose base = CrimsonEyeOrbitAt(a, 256, 256);
        const int sx = SpreadX(a, base.dx, r), sy = SpreadY(a, base.dy, r);
        const int x = xFactor < 0 ? sx : Interpolate(1, SpreadX(a, base.dx, 24), 0, xFactor, 8);
        const int y = xFactor < 0 ? sy : Interpolate(1, SpreadY(a, base.dy, 24), 0, xFactor, 8);
        PlaceRing(p, k, p->cx + x, p->cy + y, base.priority, SpreadSize(a, r));
    }
}

void efxCrimsonEyeOBJ_Loop_C(Proc* proc) {
    CrimsonEyeOBJProc* p = Ring(proc);
    PlaceSpread(p, Interpolate(INTERPOLATE_RSQUARE, 0, 24, p->timer, 16), -1);
    if (++p->timer >= 16) {
        p->timer = 0;
        Proc_Break(proc);
    }
}

// Pulls the pieces in over 8 frames and deletes them in the run that makes the timer 8. The
// pointers are cleared with them because the proc no longer owns live sprites, and the semaphore
// raised by the start routine is lowered once for the whole ring.
void efxCrimsonEyeOBJ_Loop_D(Proc* proc) {
    CrimsonEyeOBJProc* p = Ring(proc);
    PlaceSpread(p, Interpolate(INTERPOLATE_SQUARE, 24, 0, p->timer, 8), p->timer);
    if (++p->timer > 7) {
        for (int k = 0; k < 5; k++)
            if (Anim* a = RingAnim(p, k)) AnimDelete(a);
        p->a0 = p->a1 = p->a2 = p->a3 = p->a4 = nullptr;
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

}  // namespace

const ProcCmd ProcScr_efxCrimsonEyeOBJ[] = {
    PROC_NAME("efxCrimsonEyeOBJ"),
    PROC_REPEAT(efxCrimsonEyeOBJ_Loop_A),
    PROC_SLEEP(16),
    PROC_REPEAT(efxCrimsonEyeOBJ_Loop_B),
    PROC_SLEEP(16),
    PROC_REPEAT(efxCrimsonEyeOBJ_Loop_C),
    PROC_REPEAT(efxCrimsonEyeOBJ_Loop_D),
    PROC_END,
};

void StartSubSpell_efxCrimsonEyeOBJ(Anim* target) {
    // Proc_Start is called directly here, so the semaphore is raised by hand; the last loop lowers
    // it.
    gEfxBgSemaphore++;
    CrimsonEyeOBJProc* p = Ring(Proc_Start(ProcScr_efxCrimsonEyeOBJ, PROC_TREE(3)));
    p->anim = target;
    p->timer = 0;
    p->phase = 0;
    p->cx = (s16)(TargetCentreX(target) - 16);
    p->cy = 72 - 16;
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalCrimsonEyeSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgCrimsonEyeSprites), 4096);
    Anim** slots[5] = {&p->a0, &p->a1, &p->a2, &p->a3, &p->a4};
    for (int k = 0; k < 5; k++) {
        Anim* a = MakeSprite(target, kRomAnimScrEfxCrimsonEyeOBJ);
        if (a) {
            a->xPosition = p->cx;
            a->yPosition = p->cy;
            // Bits 8 and 9 turn on affine drawing with the double-size area, which gives enlarged
            // pieces room, since the spread takes sizes up to 384. The slot number goes into bits
            // 25 to 29.
            a->oamBase |= 0x300u | (u32)(31 - k) << 25;
        }
        *slots[k] = a;
        // Starts the slot almost invisible, so no piece shows at full size before the opening loop
        // first places it.
        EfxSetObjAffineSize(31 - k, 2);
    }
}

// ---- The crimson eye's burst ----

int CrimsonEyePieceTarget(int n) {
    static const int kBase[4] = {0, 16, 8, 24};
    const int m = n % 32;
    return kBase[m % 4] + ((m >> 3) % 4) + 4 * ((m >> 2) % 2);
}
// Changes every four launches: 0 to 3 give kind 0, 4 to 7 give kind 1.
int CrimsonEyePieceKind(int n) { return ((n % 32) >> 2) % 2; }

namespace {

// A piece: anim 0x60, frame 0x2C (from 1), length 0x2E, end point 0x32 / 0x3A.
void efxCrimsonEyeOBJFinishPiece_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (Anim* a = static_cast<Anim*>(p->child)) {
        a->xPosition = (s16)Interpolate(INTERPOLATE_LINEAR, 120, p->values[1], p->timer, p->limit);
        a->yPosition = (s16)Interpolate(INTERPOLATE_LINEAR, 64, p->values[5], p->timer, p->limit);
    }
    if (++p->timer >= p->limit) {
        EfxEndSprite(proc);
    }
}

void StartSubSpell_efxCrimsonEyeOBJFinishPiece(Anim* anim, int life, int target, int kind) {
    gEfxBgSemaphore++;
    EfxProc* p = Efx(Proc_Start(ProcScr_efxCrimsonEyeOBJFinishPiece, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 1;
    // The timer runs from 1 against life + 1, so a life of 6 draws the piece at 1/7 to 6/7 of its
    // way. It is gone before reaching its end point and is not drawn a second time at the start
    // point.
    p->limit = (s16)(life + 1);
    p->values[1] = gCrimsonEyePieceTargets[target & 31].x;
    p->values[5] = gCrimsonEyePieceTargets[target & 31].y;
    Anim* a = MakeSprite(anim, kind == 1 ? kRomAnimScrCrimsonEyePiece1 : kRomAnimScrCrimsonEyePiece2);
    if (a) {
        a->xPosition = 120;
        a->yPosition = 64;
    }
    p->child = a;
}

void efxCrimsonEyeOBJFinish_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int n = p->timer++;
    // Launches one piece per frame for 44 frames: all 32 directions, then the first 12 again. The
    // task waits four more runs before it ends, while the last pieces fly out.
    if (n <= 43) StartSubSpell_efxCrimsonEyeOBJFinishPiece(p->anim, 6, CrimsonEyePieceTarget(n), CrimsonEyePieceKind(n));
    if (n >= 47) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

}  // namespace

const ProcCmd ProcScr_efxCrimsonEyeOBJFinishPiece[] = {
    PROC_NAME("efxCrimsonEyeOBJFinishPiece"),
    PROC_REPEAT(efxCrimsonEyeOBJFinishPiece_Loop),
    PROC_END,
};
const ProcCmd ProcScr_efxCrimsonEyeOBJFinish[] = {
    PROC_NAME("efxCrimsonEyeOBJFinish"),
    PROC_REPEAT(efxCrimsonEyeOBJFinish_Loop),
    PROC_END,
};

void StartSubSpell_efxCrimsonEyeOBJFinish(Anim* target) {
    StartEfxCountedTask(ProcScr_efxCrimsonEyeOBJFinish, target);
}

// ---- The demon surge's sprites ----

namespace {

// The gorgon's sprite: anim 0x60.
void efxGorgonOBJ_OnEnd(Proc* proc) {
    EfxProc* p = Efx(proc);
    EfxDropSprite(p);
    gEfxBgSemaphore--;
}
void efxGorgonOBJ_Switch(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (Anim* a = static_cast<Anim*>(p->child)) {
        // Both script pointers move together and the timer goes to 0, so the new animation begins
        // from its first command at once instead of after the old one's delay.
        a->pScrStart = a->pScrCurrent = HlvPtr<const u32>(kRomAnimScrGorgonObj2);
        a->timer = 0;
    }
    Proc_Break(proc);
}

// A rising piece of the twister: anim 0x60, frame 0x2C, life 0x2E, lane 0x44.
void efxGorgonOBJTwisterPiece_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    static const s8 kDx[6] = {-2, -3, -4, 2, 3, 4};
    Anim* a = static_cast<Anim*>(p->child);
    if (a) {
        // Lane 6 is the middle one and rises straight up. The table has no entry for it, which is
        // why the lane is tested first.
        if (p->cursor < 6) a->xPosition = (s16)(a->xPosition + kDx[p->cursor]);
        a->yPosition = (s16)(a->yPosition - 6);
    }
    ++p->timer;
    // Ends at the end of its life or once the sprite has moved more than 16 pixels past the left
    // edge.
    if (p->timer >= p->limit || (a && a->xPosition < -16)) {
        if (a) AnimDelete(a);
        p->child = nullptr;
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

}  // namespace

const ProcCmd ProcScr_efxGorgonOBJ[] = {
    PROC_ONEND(efxGorgonOBJ_OnEnd),
    PROC_SLEEP(25),
    PROC_REPEAT(efxGorgonOBJ_Switch),
    PROC_SLEEP(54),
    PROC_END,
};
const ProcCmd ProcScr_efxGorgonOBJTwisterPiece[] = {
    PROC_NAME("efxGorgonOBJTwisterPiece"),
    PROC_REPEAT(efxGorgonOBJTwisterPiece_Loop),
    PROC_END,
};

void StartSubSpell_efxGorgonOBJ(Anim* target) {
    gEfxBgSemaphore++;
    EfxProc* p = Efx(Proc_Start(ProcScr_efxGorgonOBJ, PROC_TREE(3)));
    p->anim = target;
    Anim* a = MakeSprite(target, kRomAnimScrGorgonObj);
    if (a) {
        a->xPosition = (s16)TargetCentreX(target);
        a->yPosition = 84;
        const int mode = GetBanimDragonStatusType();
        // Writes 3 into the OAM priority bits, the lowest priority, which puts the sprite behind
        // backgrounds of priority 0 to 2.
        if (mode == 1 || mode == 2) a->oam2Base = (u16)((a->oam2Base & ~0x0C00) | 0x0C00);
        a->drawLayerPriority = 20;
        AnimSort();
    }
    p->child = a;
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalGorgonObj), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgGorgonObj), 4096);
}

static void StartSubSpell_efxGorgonOBJTwisterPiece(Anim* anim, int kind, int lane, int life) {
    static const s8 kLaneX[7] = {-12, -24, -36, 12, 24, 36, 0};
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxGorgonOBJTwisterPiece, anim));
    p->limit = (s16)life;
    p->cursor = lane;
    Anim* a = MakeSprite(anim, kRomAnimScrEfxCrimsonEyeOBJ);
    if (a) {
        // Lanes 0 to 2 start left of the target and drift left, 3 to 5 mirror them on the right,
        // and 6 starts in the middle. A lane outside the table also starts in the middle.
        a->xPosition = (s16)(TargetCentreX(anim) + kLaneX[lane < 0 || lane > 6 ? 6 : lane]);
        a->yPosition = 88;
        // Affine drawing without the double-size area. Kind 0 uses slot 31 and kind 1 slot 30,
        // which the twister's start routine sets to sizes 128 and 256.
        a->oamBase |= 0x100u | (u32)(kind == 0 ? 31 : 30) << 25;
    }
    p->child = a;
}

namespace {

// Launches three pieces four frames apart with lives of 12, 8 and 4, so they all finish together
// as this task ends. The first one rises 12 x 6 = 72 pixels.
void efxGorgonOBJTwister_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int n = p->timer++;
    if (n == 0) StartSubSpell_efxGorgonOBJTwisterPiece(p->anim, 0, 0, 12 - n);
    if (n == 4) StartSubSpell_efxGorgonOBJTwisterPiece(p->anim, 1, 5, 12 - n);
    if (n == 8) StartSubSpell_efxGorgonOBJTwisterPiece(p->anim, 0, 6, 12 - n);
    if (n >= 11) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

}  // namespace

const ProcCmd ProcScr_efxGorgonOBJTwister[] = {
    PROC_NAME("efxGorgonOBJTwister"),
    PROC_REPEAT(efxGorgonOBJTwister_Loop),
    PROC_END,
};

void StartSubSpell_efxGorgonOBJTwister(Anim* target) {
    StartEfxCountedTask(ProcScr_efxGorgonOBJTwister, target);
    // The pieces use the crimson eye's sprite script, so its palette and image have to be loaded
    // in place of the gorgon's.
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalCrimsonEyeSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgCrimsonEyeSprites), 4096);
    EfxSetObjAffineSize(31, 128);
    EfxSetObjAffineSize(30, 256);
}

// ---- Palette procs (tree 0) ----

namespace {

// Banks copied unchanged: K1; K2 adds bank 18, K3 bank 1.
bool Kept(int bank, int set) {
    switch (bank) {
    case 2: case 3: case 16: case 21: case 22: case 27: case 28: case 29: case 30: return true;
    case 18: return set == 2;
    case 1: return set == 3;
    default: return false;
    }
}

// m of 16 of each channel (m 0 black), or white; written straight to palette memory.
void WriteGazePalette(int m, int set, bool white) {
    u16 work[512];
    memcpy(work, gPaletteBuffer, sizeof work);
    for (int bank = 0; bank < 32; bank++) {
        if (bank != 31 && Kept(bank, set) && !white) continue;
        for (int i = 1; i < 16; i++) {
            u16& c = work[bank * 16 + i];
            if (white) {
                c = 0x7FFF;
                continue;
            }
            const int r = ((c & 31) * m) >> 4, g = ((c >> 5 & 31) * m) >> 4, b = ((c >> 10 & 31) * m) >> 4;
            c = (u16)(r | g << 5 | b << 10);
        }
    }
    memcpy(HlvPtr<void>(0x05000000), work, sizeof work);
    // Keeps the palette sync from writing the buffer over these colours. Each script ends with
    // GorgonPal_End, which turns the sync back on.
    DisablePaletteSync();
}

// Frame 0x2C.
void GorgonPal_Reset(Proc* proc) { Efx(proc)->timer = 0; }
// Ends a stage after last + 1 runs, since the timer counts from 0 up to and including last. It
// puts the timer back to 0 for the next stage.
bool Step(Proc* proc, int last) {
    EfxProc* p = Efx(proc);
    if (++p->timer > last) {
        p->timer = 0;
        Proc_Break(proc);
        return true;
    }
    return false;
}
void GorgonFadeBlack_Fade(Proc* proc) {
    WriteGazePalette(16 - Interpolate(INTERPOLATE_LINEAR, 0, 16, Efx(proc)->timer, 12), 1, false);
    Step(proc, 12);
}
void GorgonFadeBlack_Hold(Proc* proc) {
    // Bank 18 is kept in this set but not in the fade before it, so it goes dark with the rest and
    // returns in full colour during the hold.
    WriteGazePalette(0, 2, false);
    Step(proc, 16);
}
void GorgonFlashWhite_White(Proc* proc) {
    WriteGazePalette(16, 3, true);
    Step(proc, 8);
}
void GorgonFadeFlash_Fade(Proc* proc) {
    // Reaches black in 9 runs and keeps bank 1 throughout, like the hold and fade-in that follow
    // in the same script.
    WriteGazePalette(16 - Interpolate(INTERPOLATE_LINEAR, 0, 16, Efx(proc)->timer, 8), 3, false);
    Step(proc, 8);
}
void GorgonFlash_Hold(Proc* proc) {
    WriteGazePalette(0, 3, false);
    Step(proc, 18);
}
void GorgonFlash_FadeIn(Proc* proc) {
    // Runs the fade backwards: m is 0 at timer 0, 8 at 9 and 16 at 18, so the last run shows the
    // buffer's own colours and turning the sync back on makes no visible jump.
    WriteGazePalette(16 - Interpolate(INTERPOLATE_LINEAR, 16, 0, Efx(proc)->timer, 18), 3, false);
    Step(proc, 18);
}
void GorgonPal_End(Proc*) { EnablePaletteSync(); }

}  // namespace

const ProcCmd ProcScr_efxGorgonFadeBlack[] = {
    PROC_CALL(GorgonPal_Reset), PROC_REPEAT(GorgonFadeBlack_Fade), PROC_REPEAT(GorgonFadeBlack_Hold),
    PROC_CALL(GorgonPal_End),   PROC_END,
};
const ProcCmd ProcScr_efxGorgonFlashWhite[] = {
    PROC_CALL(GorgonPal_Reset),       PROC_REPEAT(GorgonFlashWhite_White), PROC_REPEAT(GorgonFlash_Hold),
    PROC_REPEAT(GorgonFlash_FadeIn),  PROC_CALL(GorgonPal_End),            PROC_END,
};
const ProcCmd ProcScr_efxGorgonFadeFlash[] = {
    PROC_CALL(GorgonPal_Reset),      PROC_REPEAT(GorgonFadeFlash_Fade), PROC_REPEAT(GorgonFlash_Hold),
    PROC_REPEAT(GorgonFlash_FadeIn), PROC_CALL(GorgonPal_End),          PROC_END,
};

void StartSubSpell_efxGorgonFadeBlack() { Proc_Start(ProcScr_efxGorgonFadeBlack, PROC_TREE(0)); }
void StartSubSpell_efxGorgonFlashWhite() { Proc_Start(ProcScr_efxGorgonFlashWhite, PROC_TREE(0)); }
void StartSubSpell_efxGorgonFadeFlash() { Proc_Start(ProcScr_efxGorgonFadeFlash, PROC_TREE(0)); }
