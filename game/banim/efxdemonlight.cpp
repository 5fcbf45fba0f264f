// The demon king's spell. After the cast the first background plays for 136 frames under a
// row-scroll and window, then the third, the eyes and the fourth; the hit lands six frames
// after the camera's request; a hit then brings the second background with its brightness
// wave, the quake and ten bolts of lightning that end in a fade to white.
#include "game/banim/efxdemonlight.h"
#include <cstdio>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrdemonking.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Plays one battle spell as a timeline: a main task counts frames and at set counts starts small
// tasks, which then run and end by themselves. Counts up to 301 are fixed; later ones are measured
// from the camera's move time. The main task holds the caster and hands the target to the
// starters, some of which switch back to the caster. The backgrounds share BG1 and its palette, so
// their times are spaced to keep one from drawing over another. Tasks for the parts are counted in
// gEfxBgSemaphore, and a count taken has to be given back when the task ends.
constexpr u32 kRomPalDemonLightSprites = 0x087A574C;
constexpr u32 kRomImgDemonLightSprites = 0x087A5390;
constexpr u32 kRomPalEkrElfireBG = 0x08603B50;
constexpr u32 kRomPalDemonLightWave = 0x087F3C54;
constexpr u32 kRomAnimScrEyeRTargetLeft = 0x087A5B74, kRomAnimScrEyeRTargetRight = 0x087A5958;
constexpr u32 kRomAnimScrEyeLTargetLeft = 0x087A5B8C, kRomAnimScrEyeLTargetRight = 0x087A5970;
constexpr u32 kRomAnimScrThunderBolt = 0x087A5B5C;

// Horizontal shift added to the eye and bolt positions. It applies at distance type 0, where side
// 1 moves by 24 and the other side by -24.
int EfxMaohFlashBaseX(int side) {
    if (gEkrDistanceType != 0) return 0;
    return side == 1 ? 24 : -24;
}

// A missing anim counts as side 0 with x 120, half of the 240 that the mirrored sprites are
// measured against, so callers need no null test.
static int SideOf(const Anim* anim) { return anim ? GetAnimPosition(anim) : 0; }
static int XOf(const Anim* anim) { return anim ? anim->xPosition : 120; }

// ---- Main ----

static void Loop6C_efxMaohFlash(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = caster ? GetAnimAnotherSide(caster) : nullptr;
    const int c = EfxGetCamMovDuration();
    // The timer rises by one a frame and the tests below are for equality, so a stage runs once.
    // Code that sets the timer has to land below the next count it still wants. The value of c has
    // to hold through the cast, as it is read again on each call.
    const int t = ++p->timer;
    if (t == 11) {
        SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
        NewEfxALPHA(target, 0, 32, 0, 16, 0);
        // From frame 11 these 166 frames reach 177, where the third background starts. The first
        // background uses 136 of them and is done by about 147.
        NewEfxRestWINH_(target, 166, 1);
        NewEfxTwobaiRST(target, 166);
        StartSubSpell_efxMaohFlashBG1(target);
        PlaySFX(946, 256, XOf(target), 1);
    }
    if (t == 177) StartSubSpell_efxMaohFlashBG3(target);
    if (t == 255) {
        // The eye starters load no graphics, unlike the bolt starters, so the palette and images
        // have to be registered here first.
        efxMaohFlash_RegisterSpritesGfx();
        StartSubSpell_efxMaohFlashEyeROBJ2(target, 10, 173, 44);
        StartSubSpell_efxMaohFlashEyeLOBJ2(target, 10, 159, 48);
    }
    // The eyes started at 255 with a life of 10 are ending now. The fourth background's table
    // lasts 19 frames, well inside the 34 given here.
    if (t == 265) {
        NewEfxRestWINH_(target, 34, 1);
        NewEfxTwobaiRST(target, 34);
        StartSubSpell_efxMaohFlashBG4(target);
    }
    if (t == 301) {
        NewEfxFlashBgWhite(target, 4);
        NewEfxFarAttackWithDistance(caster, -1);
    }
    if (t == c + 307) {
        if (target) target->state3 |= 9;
        StartBattleAnimHitEffectsDefault(target, p->flag);
        if (p->flag) {
            // A miss skips the second half: the spell finishes five frames later.
            p->timer = (s16)(c + 452);
        } else {
            EfxPlayHittedSFX(target);
            // The quake's 120 frames match the 120-frame hold in the second background's table.
            // The 74 given to the bolts is the last bolt's frame, 64, plus its life of 10.
            StartSpellThing_MagicQuake(target, 120, 10);
            StartSubSpell_efxMaohFlashBG2(target);
            StartSubSpell_efxMaohFlashBGCOL(target);
            StartSubSpell_efxMaohFlashThunderOBJ(target, 74);
            PlaySFX(947, 256, XOf(target), 1);
        }
    }
    if (t == c + 457) {
        if (target) target->state3 |= 2;
        SpellFx_Finish();
        RegisterEfxSpellCastEnd();
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxMaohFlash[] = {
    PROC_NAME("efxMaohFlash"),
    PROC_REPEAT(Loop6C_efxMaohFlash),
    PROC_END,
};

void StartSpellAnimDemonLight(Anim* caster) { StartSpellMainProc(ProcScr_efxMaohFlash, caster, true); }

// ---- Backgrounds ----

namespace {

// Frame tables: {value, frames}, ended by 0xFFFF.
constexpr u16 kEnd = 0xFFFF;
// The values index the map, image and palette arrays alike, so this table needs 32 entries in
// each. It lasts 64 + 24 + 20 + 16 + 12 = 136 frames.
const u16 kFramesBG1[] = {0, 4, 1, 4, 2, 4, 3, 4, 4, 4, 5, 4, 6, 4, 7, 4, 8, 4, 9, 4, 10, 4, 11, 4,
                          12, 4, 13, 4, 14, 4, 15, 4, 16, 6, 17, 6, 18, 6, 19, 6, 20, 5, 21, 5, 22, 5, 23, 5,
                          24, 4, 25, 4, 26, 4, 27, 4, 28, 3, 29, 3, 30, 3, 31, 3, kEnd, 0};
const u16 kFramesBG3[] = {0, 6, 1, 6, 2, 6, 3, 6, 4, 6, 3, 6, 2, 6, 1, 6, 0, 6, kEnd, 0};
const u16 kFramesBG4[] = {0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 6, 3, 7, 4, kEnd, 0};
// After two maps of 2 frames the third is held for 120. During the hold this background writes no
// palette, which leaves it free for the brightness wave.
const u16 kFramesBG2[] = {0, 2, 1, 2, 2, 120, kEnd, 0};

// The levels of the brightness wave: 0-15, 14-0, 1-15, 14-0, one frame each.
struct WaveTable {
    // Room for 16 + 15 + 15 + 15 = 61 pairs and the end pair, 124 values. The table is built as a
    // constant, so a loop writing past the array stops the build.
    u16 e[61 * 2 + 2];
    constexpr WaveTable() : e{} {
        int k = 0;
        auto put = [&](int v) { e[k++] = (u16)v; e[k++] = 1; };
        for (int v = 0; v <= 15; v++) put(v);
        for (int v = 14; v >= 0; v--) put(v);
        for (int v = 1; v <= 15; v++) put(v);
        for (int v = 14; v >= 0; v--) put(v);
        e[k++] = kEnd;
        e[k++] = 0;
    }
};
constexpr WaveTable kFramesBGCOL;

// Picks the scroll rule in the loop: the first and fourth are held at 0, the second depends on the
// distance, and the third keeps the position its starter set.
enum BgKind { kBg1, kBg2, kBg3, kBg4 };

// A missing array is logged and comes back as null. The loop then leaves out that part but still
// runs the table to its end, so the timing does not change.
const u32* Array(const char* symbol) {
    const u32* a = static_cast<const u32*>(FindContentAsset(symbol));
    if (!a) PORT_LOG_LIMITED(12, "[banim] %s is not in the asset table\n", symbol);
    return a;
}

// User area: the target 0x5C, frame table 0x48, maps 0x4C, images 0x54, palettes 0x50, kind 0x2A.
void Loop6C_efxMaohFlashBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (p->variant == kBg1 || p->variant == kBg4) BG_SetPosition(1, 0, 0);
    if (p->variant == kBg2) BG_SetPosition(1, gEkrDistanceType == 0 ? 24 : 0, 0);
    // Zero or more is a table entry to draw now, and -1 is the end of the table. Other negative
    // values mean the present entry is still held.
    const int i = EfxStepFrames(p);
    if (i >= 0) {
        const u32* maps = static_cast<const u32*>(p->tsaClose);
        const u32* images = static_cast<const u32*>(p->images);
        // Here tsaOther carries the palette list, not a second map. The lists hold 32-bit
        // addresses, which HlvPtr turns into pointers.
        const u32* palettes = static_cast<const u32*>(p->tsaOther);
        if (maps) {
            const void* map = HlvPtr<const void>(maps[i]);
            // The close or far set was already chosen by name at the start, so one map serves for
            // both map arguments.
            SpellFx_WriteBgMap(p->anim, map, map);
        }
        if (images) SpellFx_RegisterBgGfx(HlvPtr<const void>(images[i]), 8192);
        if (palettes) SpellFx_RegisterBgPal(HlvPtr<const void>(palettes[i]), 32);
        // Scrolled by 24 pixels, the screen shows three more tiles on the right: column 29 lands
        // at x 29 * 8 - 24 = 208. Columns 29 to 31 therefore repeat column 28, over the 20 rows of
        // the screen.
        if (p->variant == kBg2) {
            for (int row = 0; row < 20; row++)
                for (int col = 29; col < 32; col++) gBG1TilemapBuffer[row * 32 + col] = gBG1TilemapBuffer[row * 32 + 28];
            // Mask 2 is bit 1, for BG1. The buffer was changed by hand after the map was written,
            // so the sync is asked for here.
            BG_EnableSyncByMask(2);
        }
    } else if (i == -1) {
        EndBgSubEffect(proc);
    }
}

}  // namespace

const ProcCmd ProcScr_efxMaohFlashBG[] = {
    PROC_NAME("efxMaohFlashBG"),
    PROC_REPEAT(Loop6C_efxMaohFlashBG),
    PROC_END,
};

// Builds the asset names from set and distance, such as TsaArray_DemonLightBg1_Close at distance
// type 0. The distance is read once for the names, so a running task keeps its set. That name, the
// longest, has 28 characters; one too long for the 48 bytes would be cut and not found.
static void StartMaohFlashBG(Anim* anim, int kind, const u16* frames, const char* set, bool byDistance) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxMaohFlashBG, anim);
    p->variant = (u8)kind;
    p->table = frames;
    const char* suffix = !byDistance ? "" : gEkrDistanceType == 0 ? "_Close" : "_Far";
    char tsa[48], img[48], pal[48];
    snprintf(tsa, sizeof tsa, "TsaArray_%s%s", set, suffix);
    snprintf(img, sizeof img, "ImgArray_%s%s", set, suffix);
    snprintf(pal, sizeof pal, "PalArray_%s%s", set, suffix);
    p->tsaClose = Array(tsa);
    p->images = Array(img);
    p->tsaOther = Array(pal);
    BG_SetPosition(1, 0, 0);
    SpellFx_SetSomeColorEffect();
}

void StartSubSpell_efxMaohFlashBG1(Anim* anim) { StartMaohFlashBG(anim, kBg1, kFramesBG1, "DemonLightBg1", true); }
void StartSubSpell_efxMaohFlashBG2(Anim* anim) { StartMaohFlashBG(anim, kBg2, kFramesBG2, "DemonLightBg2", false); }
void StartSubSpell_efxMaohFlashBG3(Anim* anim) { StartMaohFlashBG(anim, kBg3, kFramesBG3, "DemonLightBg3", true); }
void StartSubSpell_efxMaohFlashBG4(Anim* anim) { StartMaohFlashBG(anim, kBg4, kFramesBG4, "DemonLightBg4", true); }

// ---- The brightness wave ----

static void Loop6C_efxMaohFlashBGCOL(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int v = EfxStepFrames(p);
    if (v >= 0) {
        u16 pal[16];
        // The level is the table value less 4, so it runs from -4 at value 0 to 11 at value 15.
        CopyPalWithFade(HlvPtr<const u16>(kRomPalDemonLightWave), pal, v - 4);
        SpellFx_RegisterBgPal(pal, 32);
    } else if (v == -1) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// The 4 frames let the second background pass its first two maps, 2 + 2 frames, which bring their
// own palettes. The wave's 61 frames then lie inside the hold of the third map, so the two do not
// overwrite each other's colours.
const ProcCmd ProcScr_efxMaohFlashBGCOL[] = {
    PROC_NAME("efxMaohFlashBGCOL"),
    PROC_SLEEP(4),
    PROC_REPEAT(Loop6C_efxMaohFlashBGCOL),
    PROC_END,
};

void StartSubSpell_efxMaohFlashBGCOL(Anim* anim) {
    EfxProc* p = StartEfxSubProc(ProcScr_efxMaohFlashBGCOL, anim);
    p->table = kFramesBGCOL.e;
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalEkrElfireBG), 32);
}

// ---- Sprites ----

void efxMaohFlash_RegisterSpritesGfx() {
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalDemonLightSprites), 32);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgDemonLightSprites), 4096);
}

// A sprite that lives `life` frames: its anim 0x60, counter 0x2C, life 0x2E.
static void Loop6C_efxMaohFlashSprite(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The timer rises before the test, so a life of 10 returns on nine calls and ends the sprite
    // on the tenth.
    if (++p->timer < p->limit) return;
    EfxEndSprite(proc);
}

const ProcCmd ProcScr_efxMaohFlashEyeOBJ2[] = {
    PROC_NAME("efxMaohFlashEyeOBJ2"),
    PROC_REPEAT(Loop6C_efxMaohFlashSprite),
    PROC_END,
};
const ProcCmd ProcScr_efxMaohFlashThunderOBJ2[] = {
    PROC_NAME("efxMaohFlashThunderOBJ2"),
    PROC_REPEAT(Loop6C_efxMaohFlashSprite),
    PROC_END,
};

static Anim* MakeSprite(Anim* forAnim, u32 script, int x, int y) {
    const void* s = HlvPtr<const void>(script);
    // The same script goes into all four places, so the helper's choice among them makes no
    // difference. Callers that need another picture per side choose the script themselves.
    Anim* a = EfxCreateFrontAnim(forAnim, s, s, s, s);
    if (a) {
        a->xPosition = (s16)x;
        a->yPosition = (s16)y;
        // Bits 10 and 11 hold the priority; the tile and palette bits keep what the helper gave
        // them.
        a->oam2Base = (u16)((a->oam2Base & ~0x0C00) | 0x0400);  // priority 1
    }
    return a;
}

static void StartEye(Anim* target, int life, int x, int y, u32 scriptTargetLeft, u32 scriptTargetRight) {
    // This task is started by hand, so its count, caster, timer and life have to be set here.
    gEfxBgSemaphore++;
    Anim* caster = target ? GetAnimAnotherSide(target) : gAnims[0];
    EfxProc* p = Efx(Proc_Start(ProcScr_efxMaohFlashEyeOBJ2, PROC_TREE(3)));
    p->anim = caster;
    p->timer = 0;
    p->limit = (s16)life;
    const bool right = SideOf(target) == 1;
    // x is measured from the left edge for side 0 and mirrored for side 1. With x 173 at distance
    // type 0 that gives -24 + 173 = 149, or 24 - 173 + 240 = 91, and 149 + 91 = 240.
    const int sx = right ? EfxMaohFlashBaseX(1) - x + 240 : EfxMaohFlashBaseX(0) + x;
    p->child = MakeSprite(caster, right ? scriptTargetRight : scriptTargetLeft, sx, y);
}

void StartSubSpell_efxMaohFlashEyeROBJ2(Anim* anim, int life, int x, int y) {
    StartEye(anim, life, x, y, kRomAnimScrEyeRTargetLeft, kRomAnimScrEyeRTargetRight);
}
void StartSubSpell_efxMaohFlashEyeLOBJ2(Anim* anim, int life, int x, int y) {
    StartEye(anim, life, x, y, kRomAnimScrEyeLTargetLeft, kRomAnimScrEyeLTargetRight);
}

// The sprite is made on the given anim while the task is tied to the other side. The bolt loop
// passes the caster.
void StartSubSpell_efxMaohFlashThunderOBJ2(Anim* anim, int life, int x, int y) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxMaohFlashThunderOBJ2, anim ? GetAnimAnotherSide(anim) : nullptr));
    p->limit = (s16)life;
    p->child = MakeSprite(anim, kRomAnimScrThunderBolt, x, y);
    efxMaohFlash_RegisterSpritesGfx();
}

namespace {

// n is the frame, d the x offset, e an extra x added when the caster is on side 0, and y the
// height.
struct Bolt {
    s16 n, d, e, y;
};
// In these rows e is 240 - 2 * d, which mirrors the bolt between the sides. At distance type 0 the
// first lands at 24 + 32 = 56 for side 1 and at -24 + 32 + 176 = 184 for side 0. Changing a d
// means changing its e.
const Bolt kBolts[] = {{10, 32, 176, 108}, {14, 14, 212, 104}, {24, 98, 44, 98},  {34, 48, 144, 110},
                       {44, 24, 192, 108}, {48, 6, 228, 104},  {52, 106, 28, 98}, {56, 88, 64, 110},
                       {60, 16, 208, 108}, {64, -2, 244, 104}};

void Loop6C_efxMaohFlashThunderOBJ(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    const int side = SideOf(caster);
    const int n = ++p->timer;
    for (const Bolt& b : kBolts)
        if (b.n == n)
            StartSubSpell_efxMaohFlashThunderOBJ2(caster, 10, EfxMaohFlashBaseX(side) + b.d + (side == 0 ? b.e : 0), b.y);
    if (n == p->limit) {
        // The fade starts before this task gives back its count, so the two overlap. The 90 is
        // ignored; 45 is the length.
        StartSubSpell_efxMaohFlashWOUT(caster, 90, 45);
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

}  // namespace

const ProcCmd ProcScr_efxMaohFlashThunderOBJ[] = {
    PROC_NAME("efxMaohFlashThunderOBJ"),
    PROC_REPEAT(Loop6C_efxMaohFlashThunderOBJ),
    PROC_END,
};

void StartSubSpell_efxMaohFlashThunderOBJ(Anim* anim, int life) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxMaohFlashThunderOBJ, anim ? GetAnimAnotherSide(anim) : nullptr));
    p->limit = (s16)life;
    efxMaohFlash_RegisterSpritesGfx();
}

// ---- The fade to white ----

static void Loop6C_efxMaohFlashWOUT_Fade(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Timer 0 gives level 0 and timer 45 gives 16, so a length of 45 draws 46 frames, the last one
    // fully white.
    EfxWritePaletteWhitened(Interpolate(INTERPOLATE_LINEAR, 0, 16, p->timer, p->limit));
    if (p->timer++ >= p->limit) {
        NewEfxWhiteIN(p->anim, 0, 32);
        Proc_Break(proc);
    }
}
// The count is held through the 32-frame sleep, which matches the 32 passed to NewEfxWhiteIN, and
// goes down after it.
static void Loop6C_efxMaohFlashWOUT_End(Proc* proc) {
    gEfxBgSemaphore--;
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxMaohFlashWOUT[] = {
    PROC_NAME("efxMaohFlashWOUT"),
    PROC_REPEAT(Loop6C_efxMaohFlashWOUT_Fade),
    PROC_SLEEP(32),
    PROC_REPEAT(Loop6C_efxMaohFlashWOUT_End),
    PROC_END,
};

void StartSubSpell_efxMaohFlashWOUT(Anim* anim, int, int length) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxMaohFlashWOUT, anim));
    p->limit = (s16)length;
}
