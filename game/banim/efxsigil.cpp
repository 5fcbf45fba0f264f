// The long dark sigil spell and its closing background.
#include "game/banim/efxsigil.h"
#include <cstring>
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrbackground.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

// Runs a spell as a timeline counted from the end of the camera's slide. The main task fades the
// scene, then starts the sigil, the nebula with its rocks, and the comets, each as a task that
// runs on by itself. It delivers the hit itself, and only a hit brings the quakes and the closing
// background. The backgrounds share BG1 and the rocks and comets are loaded by the same sprite
// loader, so each stage's length is fitted to the start of the next. Starting a stage earlier or
// lengthening its frame table makes two tasks work on the same graphics.
const s16 gEfxGleipnirRockPaths[7][20][2] = {
    {{-65, -93}, {-50, -92}, {-38, -90}, {-25, -86}, {-15, -83}, {-5, -77}, {2, -72}, {9, -66}, {14, -60}, {19, -53},
     {24, -45}, {28, -37}, {29, -28}, {30, -19}, {30, -10}, {29, -3}, {27, 3}, {23, 8}, {19, 11}, {15, 14}},
    {{28, 53}, {13, 51}, {1, 48}, {-13, 44}, {-24, 36}, {-33, 25}, {-39, 16}, {-43, 5}, {-44, -4}, {-43, -13},
     {-39, -20}, {-31, -25}, {-23, -25}, {-14, -24}, {-7, -23}, {-1, -20}, {6, -15}, {10, -10}, {12, -4}, {13, 1}},
    {{150, 18}, {133, 29}, {118, 35}, {102, 39}, {89, 41}, {78, 42}, {68, 42}, {59, 42}, {48, 40}, {37, 37},
     {26, 33}, {18, 29}, {11, 24}, {5, 19}, {0, 15}, {-5, 11}, {-9, 5}, {-12, -1}, {-14, -9}, {-15, -16}},
    {{-91, -5}, {-86, -17}, {-80, -28}, {-75, -38}, {-68, -47}, {-59, -55}, {-48, -58}, {-37, -59}, {-26, -58}, {-17, -56},
     {-8, -52}, {-1, -48}, {6, -43}, {11, -37}, {14, -29}, {16, -23}, {17, -16}, {17, -10}, {16, -3}, {14, 3}},
    {{25, 55}, {15, 53}, {5, 50}, {-5, 46}, {-15, 40}, {-23, 35}, {-30, 28}, {-36, 19}, {-40, 10}, {-43, 1},
     {-44, -8}, {-44, -16}, {-42, -24}, {-35, -29}, {-28, -30}, {-21, -30}, {-15, -29}, {-9, -26}, {-4, -23}, {1, -18}},
    {{145, -73}, {146, -46}, {143, -22}, {130, 2}, {112, 17}, {97, 24}, {82, 29}, {68, 32}, {54, 35}, {43, 34},
     {32, 32}, {22, 30}, {12, 28}, {4, 25}, {-3, 21}, {-9, 16}, {-14, 10}, {-17, 2}, {-18, -5}, {-18, -11}},
    {{14, -82}, {28, -78}, {38, -71}, {46, -62}, {52, -52}, {55, -42}, {57, -32}, {57, -23}, {56, -13}, {53, -5},
     {50, 2}, {45, 7}, {39, 12}, {34, 15}, {28, 18}, {22, 19}, {17, 19}, {12, 18}, {6, 17}, {0, 14}},
};

namespace {

constexpr u32 kRomPalGleipnirBgSigil = 0x086A66D8;
constexpr u32 kRomTsaGleipnirBgFog = 0x086B52EC;
constexpr u32 kRomImgGleipnirBgFog = 0x086B411C;
constexpr u32 kRomPalGleipnirBgFog = 0x086B52CC;
constexpr u32 kRomPalGleipnirBgNebula = 0x086B2878;
constexpr u32 kRomPalRocks = 0x086A2614;
constexpr u32 kRomImgRocks = 0x086A21F4;
// Indexed by a rock's type masked to 0-3, so the list has to keep four entries.
constexpr u32 kRomRockScripts[4] = {0x086A2724, 0x086A2844, 0x086A273C, 0x086A285C};
constexpr u32 kRomPalComet = 0x086A2CE8;
constexpr u32 kRomImgComet = 0x086A2874;
constexpr u32 kRomCometScriptLeft = 0x086A2E98, kRomCometScriptRight = 0x086A2DBC;
constexpr u32 kRomTrailScriptLeft = 0x086A2EAC, kRomTrailScriptRight = 0x086A2DD0;
constexpr u32 kRomImgGespenstBg4 = 0x087313C8;
// Ten palettes of 32 bytes: the 0x140 bytes up to the tile map's address. The colour task's table
// steps through them as 0-9.
constexpr u32 kRomPalGespenstBg4 = 0x08732228;
constexpr u32 kRomTsaGespenstBg4 = 0x08732368;
constexpr u32 kRomPalGespenstBgCol2First = 0x08731348;

constexpr int kSongSigil = 940, kSongClosing = 941;

// The sigil: map 0 for 24 frames, then maps 1 and 3-10 for 4 (map 2 is never shown).
constexpr u16 kFramesSigil[] = {0, 24, 1, 4, 3, 4, 4, 4, 5, 4, 6, 4, 7, 4, 8, 4, 9, 4, 10, 4, 0xFFFF, 0};
// Maps and images are looked up with the same number from the frame table, so both lists need an
// entry for its highest number, 10, which makes 11.
constexpr EfxCartList kSigilMaps = EfxListNamed("TsaArray_GleipnirBg_Sigil", 11);
constexpr EfxCartList kSigilImages = EfxListNamed("ImgArray_GleipnirBg_Sigil", 11);
// The nebula: maps 0-12 for 6, the tint's code, maps 13-15 for 6.
constexpr u16 kFramesNebula[] = {0,  6, 1,  6, 2,  6, 3,  6, 4,  6, 5,      6, 6,  6, 7,  6, 8,  6,
                                 9,  6, 10, 6, 11, 6, 12, 6, 0xFFFA, 0, 13, 6, 14, 6, 15, 6, 0xFFFF, 0};
// Map, image and palette of a nebula step share one index, 0-15; the three sets must stay in step.
constexpr EfxCartList kNebulaMaps = EfxListNamed("TsaArray_GleipnirBg_Nebula", 16);
constexpr EfxCartList kNebulaImages = EfxListNamed("ImgArray_GleipnirBg_Nebula", 16);
constexpr u16 kFramesFog[] = {0, 96, 0xFFFF, 0};
// The closing background's palettes 0-9 for 1 frame, then for 2.
constexpr u16 kFramesGespenstBgCol2[] = {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1,
                                         0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 6, 2, 7, 2, 8, 2, 9, 2, 0xFFFF, 0};

// Comets and trails by kind: x offset and speed (8.8).
constexpr s16 kCometKinds[6][2] = {{-64, 2688}, {-128, 1920}, {0, 2304}, {-64, 2304}, {-128, 2688}, {0, 1920}};
// Each trail has half the speed of the comet of the same kind: 1344 is 5.25 pixels a frame, 2688
// is 10.5.
constexpr s16 kTrailKinds[6][2] = {{-24, 1344}, {-56, 960}, {-88, 1152}, {-24, 1152}, {-56, 1344}, {-88, 960}};

// Asked once before the fade and again before the restore. Both places must use the same test, or
// a scene could be darkened without getting its colours back, or be reloaded without having been
// darkened.
bool DragonHidesBackground() {
    int type = GetBanimDragonStatusType();
    return type == 1 || type == 2;
}

// ---- Main task ----

void efxGleipnir_Loop_Main(Proc* proc) {
    // Every event is an equality test on t - d, so it fires on one frame. The gaps match the
    // tasks' lengths: the sigil's table lasts 24 + 9 * 4 = 60 frames, from 34 to about 94, and the
    // nebula takes BG1 at 96.
    EfxProc* p = Efx(proc);
    Anim* caster = p->anim;
    Anim* target = EfxOtherSide(caster);
    int d = EfxGetCamMovDuration();
    int t = EfxSpellMainFrame(p);
    if (t == d + 2 && !DragonHidesBackground()) StartSubSpell_efxGleipnirMapFadeOut();
    if (t == d + 34) {
        StartSubSpell_efxGleipnirBG01(target);
        PlaySFX(kSongSigil, 256, 120, 1);
    }
    // The nebula, its pause and the fog take 96 + 14 + 96 = 206 frames, which carries BG1 from
    // here to the hit at 302.
    if (t == d + 96) {
        StartSubSpell_efxGleipnirBG02(target);
        StartSubSpell_efxGleipnirOBJ01(target);
    }
    // The comets' graphics are loaded here, when the last rocks, gone about 98 frames after 96, no
    // longer need theirs.
    if (t == d + 206) StartSubSpell_efxGleipnirOBJ02(target);
    // The scene's colours come back on the frame the white flash starts, so the flash covers the
    // jump from black.
    if (t == d + 302) {
        NewEfxFlashBgWhite(target, 10);
        if (!DragonHidesBackground()) efxGleipnir_RestoreBgPal();
        NewEfxSpellCast();
        EfxDeliverSpellHit(target, p->flag);
        if (!p->flag) EfxPlayHittedSFX(target);
    }
    // A hit passes this test and runs on to 353; a miss ends the task here, and the return keeps
    // the later events from being looked at.
    if (t == d + 308 && p->flag) {
        EfxFinishSpell(proc, true);  // a miss: no closing background
        return;
    }
    // The closing background is given 30 frames, so it is over around 342, before the spell
    // finishes at 353.
    if (t == d + 312) {
        StartSpellThing_MagicQuake(caster, 15, 9);
        StartSubSpell_efxGespenstBG4(target, 30);
        StartSubSpell_efxGespenstBGCOL2(target);
        PlaySFX(kSongClosing, 256, 120, 1);
    }
    if (t == d + 328) StartSpellThing_MagicQuake(caster, 15, 8);
    if (t == d + 353) EfxFinishSpell(proc, true);
}

// ---- The scene's fade to black ----

void efxGleipnirMapFadeOut_Loop(Proc* proc) {
    // The timer is used for 0 to 16 inclusive, so there are 17 passes, with the level rising from
    // 4 to 16. The buffer itself is changed, which is why efxGleipnir_RestoreBgPal has to load the
    // colours anew instead of reversing the fade.
    EfxProc* p = Efx(proc);
    // The darkening compounds: each frame darkens the already darkened colours.
    EfxPalBlackInOut(gPaletteBuffer, 6, 10, Interpolate(INTERPOLATE_SQUARE, 4, 16, p->timer, 16));
    EnablePaletteSync();
    if (p->timer == 16) {
        // Gives back the count taken in StartSubSpell_efxGleipnirMapFadeOut.
        gEfxBgSemaphore--;
        Proc_Break(proc);
        return;
    }
    p->timer++;
}

// ---- The sigil ----

template <int N>
void efxGleipnirBG01_OnHBlank() {
    // The blank after a line is the time to set up the next one, hence VCOUNT + 1; past 159 no
    // visible line follows.
    int b = REG_VCOUNT + 1;
    if (b > 159) return;
    int v = (int)gEfxGleipnirSigilVOfs;
    HLV_REG16(REG_ADDR_BG1VOFS) = (u16)(-v - (v + 63 - b) / N);
}

// An HBlank handler takes no arguments, so each divisor has its own instance. Every nonzero
// divisor in EfxSigilStretchFor's table needs a case here; one without a case would quietly show
// the unsqueezed picture, as 0 does on purpose.
HBlankFunc SigilHandler(int stretch) {
    switch (stretch) {
    case 2: return efxGleipnirBG01_OnHBlank<2>;
    case 3: return efxGleipnirBG01_OnHBlank<3>;
    case 4: return efxGleipnirBG01_OnHBlank<4>;
    case 5: return efxGleipnirBG01_OnHBlank<5>;
    case 6: return efxGleipnirBG01_OnHBlank<6>;
    case 7: return efxGleipnirBG01_OnHBlank<7>;
    case 8: return efxGleipnirBG01_OnHBlank<8>;
    case 10: return efxGleipnirBG01_OnHBlank<10>;
    case 13: return efxGleipnirBG01_OnHBlank<13>;
    default: return efxGleipnirBG01_HBlankPlain;
    }
}

// The squeeze is looked up after the step, from the cursor and timer the step has just left. A
// negative result keeps the handler of the frame before.
void efxGleipnirBG01_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    int stretch = EfxSigilStretchFor(p->cursor, p->timer);
    if (stretch >= 0) SetPrimaryHBlankHandler(SigilHandler(stretch));
    if (i >= 0) {
        if (const void* image = EfxCartListEntry(kSigilImages, i)) SpellFx_RegisterBgGfx(image, 8192);
        if (const void* map = EfxCartListEntry(kSigilMaps, i)) SpellFx_WriteBgMap(p->anim, map, map);
        p->limit = (s16)i;
    } else if (i == -1) {
        // Must come after the handler is set above, which also happens on the last frame. A
        // handler left running would go on overwriting BG1's vertical offset under the nebula.
        SetPrimaryHBlankHandler(nullptr);
        EfxEndSpellBg(proc, true);
    }
}

// ---- The nebula, then the fog ----

void NebulaPlace(EfxProc* p) {
    // The position is a scroll offset, so a larger x moves the picture left. At distance type 1
    // both sides move 24 pixels outwards: 16 becomes 40 for a unit on the left, 0 becomes -24 on
    // the right. A null anim counts as right.
    bool left = p->anim && GetAnimPosition(p->anim) == 0;
    int x = gEkrDistanceType == 1 ? (left ? 40 : -24) : (left ? 16 : 0);
    BG_SetPosition(1, x, 0);
}

// Image, palette and map are exchanged together on each new entry; palette i lies 32 * i bytes in,
// so entry 3 reads from byte 96.
void efxGleipnirBG02_LoopA(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        if (const void* image = EfxCartListEntry(kNebulaImages, i)) SpellFx_RegisterBgGfx(image, 8192);
        if (const void* pal = EfxCart(kRomPalGleipnirBgNebula + 32u * (u32)i)) SpellFx_RegisterBgPal(pal, 32);
        if (const void* map = EfxCartListEntry(kNebulaMaps, i)) SpellFx_WriteBgMapExt(p->anim, map, 32, 20);
    } else if (i == -6) {
        StartSubSpell_efxGleipnirPalTint();
        p->cursor++;  // past the code: this frame draws nothing new
    } else if (i == -1) {
        // Breaks the repeat without ending the background, because the same task goes on to the
        // fog and still owns BG1.
        Proc_Break(proc);  // the last map stays
    }
}

// The nebula leaves the cursor at the end of its long table, far beyond the fog's two entries, so
// timer and cursor must be zeroed along with the change of table. The limit becomes the fog's
// scroll counter.
void efxGleipnirBG02_LoadFog(Proc* proc) {
    EfxProc* p = Efx(proc);
    p->timer = 0;
    p->cursor = 0;
    p->limit = 0;
    p->table = kFramesFog;
    if (const void* pal = EfxCart(kRomPalGleipnirBgFog)) SpellFx_RegisterBgPal(pal, 32);
}

// Drifts one pixel every second frame, to opposite sides for left and right targets: n = 95 gives
// 47 or -47. The first pass sets x to 0 and so drops the nebula's placement.
void efxGleipnirBG02_LoopB(Proc* proc) {
    EfxProc* p = Efx(proc);
    int n = p->limit++;
    BG_SetPosition(1, p->anim && GetAnimPosition(p->anim) == 0 ? n / 2 : -(n / 2), 0);
    int i = EfxStepFrames(p);
    // The fog's table has a single picture, so this loads once and the remaining frames only
    // scroll.
    if (i >= 0) {
        if (const void* image = EfxCart(kRomImgGleipnirBgFog)) SpellFx_RegisterBgGfx(image, 8192);
        if (const void* map = EfxCart(kRomTsaGleipnirBgFog)) SpellFx_WriteBgMapExt(p->anim, map, 32, 20);
    } else if (i == -1) {
        EfxEndSpellBg(proc, true);
    }
}

// ---- The tint of the whole screen ----

void efxGleipnirPalTint_Init(Proc* proc) { Efx(proc)->timer = 0; }

// Banks 0-15 belong to the backgrounds and 16-31 to the sprites. Banks not named here fade to
// black, among them 23 and 25, where the units' own colours are kept.
bool TintedBank(int bank) {
    switch (bank) {
    case 1: case 2: case 3: case 16: case 21: case 22: case 27: case 28: case 29: case 30: return true;
    default: return false;
    }
}

void efxGleipnirPalTint_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int k = p->timer;
    // Up over 24 frames, full until 40, down again until 64.
    int t = k <= 24 ? Interpolate(INTERPOLATE_LINEAR, 0, 16, k, 24) : k <= 40 ? 16 : Interpolate(INTERPOLATE_LINEAR, 16, 0, k - 40, 24);
    // Colour 0 of bank 0 is the backdrop and keeps its colour; the loop below starts at colour 1
    // and leaves the other banks' transparent entries alone.
    gEfxPal[0] = gPaletteBuffer[0];
    for (int bank = 0; bank < 32; bank++) {
        int cr = 0, cb = 0;  // the tint: magenta (0x7C1F) or black
        if (TintedBank(bank)) cr = cb = 31;
        for (int c = 1; c < 16; c++) {
            u16 e = gPaletteBuffer[bank * 16 + c];
            // A blend in sixteenths. With t = 8 a red of 10 becomes (248 + 80) >> 4 = 20 in a
            // tinted bank and 80 >> 4 = 5 in the others. The source is the untouched palette
            // buffer and the result goes to the work palette, so unlike the scene's fade this
            // doesn't compound and returns to the exact colours at t = 0.
            int r = (t * cr + (16 - t) * (e & 31)) >> 4;
            int g = ((16 - t) * (e >> 5 & 31)) >> 4;
            int b = (t * cb + (16 - t) * (e >> 10 & 31)) >> 4;
            gEfxPal[bank * 16 + c] = (u16)(r | g << 5 | b << 10);
        }
    }
    EfxShowWorkPalette();
    // Frame 64 still shows its result, with t back at 0, before the task moves on.
    if (k == 64) {
        Proc_Break(proc);
        return;
    }
    p->timer++;
}

// Runs once after the tint, to have the regular palette buffer shown again in place of the work
// palette.
void EnablePaletteSyncStep(Proc*) { EnablePaletteSync(); }

// ---- Rocks ----

void efxGleipnirOBJ01_Loop(Proc* proc) {
    // A burst every 12 frames, eight in all, with the burst's number kept in limit. Even bursts
    // send three rocks along paths 0-2, odd ones four along paths 3-6, which makes 28. The type
    // turns with h: burst 2 has h = 1 and uses scripts 1, 3 and 2.
    EfxProc* p = Efx(proc);
    int c = ++p->timer;
    if (c % 12 == 0) {
        int w = p->limit, h = w >> 1;
        if ((w & 1) == 0) {
            // The last argument is the time left until frame 98. It cuts short only the last two
            // bursts: the one at 84 gets 14 of its 20 points, the one at 96 gets 2.
            NewEfxGleipnirOBJ01piece(p->anim, h & 3, 0, 256, 98 - c);
            NewEfxGleipnirOBJ01piece(p->anim, (h + 2) & 3, 1, 256, 98 - c);
            NewEfxGleipnirOBJ01piece(p->anim, (h + 1) & 3, 2, 256, 98 - c);
        } else {
            NewEfxGleipnirOBJ01piece(p->anim, h & 3, 3, 256, 98 - c);
            NewEfxGleipnirOBJ01piece(p->anim, (h + 2) & 3, 4, 256, 98 - c);
            NewEfxGleipnirOBJ01piece(p->anim, (h + 1) & 3, 5, 256, 98 - c);
            NewEfxGleipnirOBJ01piece(p->anim, (h + 3) & 3, 6, 256, 98 - c);
        }
        p->limit = (s16)(w + 1);
    }
    if (c == 97) Proc_Break(proc);
}

// The piece's point k: path at 0x30, scale at 0x32, limit at 0x44, point at 0x2C.
void PlaceRock(EfxProc* p) {
    // Needs a timer below 20, the length of a path. For a left target at scale 256, path 0 starts
    // at 88 - 65 = 23 and 80 - 93 = -13; for a right target x is mirrored to 152 + 65 = 217.
    Anim* sprite = static_cast<Anim*>(p->child);
    if (!sprite || !p->anim) return;
    bool right = GetAnimPosition(p->anim) == 1;
    int centre = right ? 152 : 88;
    if (gEkrDistanceType == 1) centre += right ? 24 : -24;
    const s16* point = gEfxGleipnirRockPaths[p->values[0]][p->timer];
    int scale = p->values[1];
    // The scale has 8 fraction bits, so 256 leaves the path at its drawn size.
    int x = scale * point[0] >> 8, y = scale * point[1] >> 8;
    sprite->xPosition = (s16)(right ? centre - x : centre + x);
    sprite->yPosition = (s16)(80 + y);
}

void efxGleipnirOBJ01piece_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    PlaceRock(p);
    // Checked after the increment, so the next PlaceRock can't read past the path: limit is the
    // path's 20 points, cursor the time the rock was granted.
    if (++p->timer >= p->limit || p->timer >= p->cursor) {
        EfxEndSprite(proc);
    }
}

// ---- Comets ----

void efxGleipnirOBJ02_Loop(Proc* proc) {
    // A trail starts every 6 frames from 7 to 85 and a comet two frames after it, from 9 to 87, 14
    // of each. Each piece gets 98 - c frames, so the late ones end together with the early ones.
    // No piece starts after 87, which leaves the last comet 11 frames.
    EfxProc* p = Efx(proc);
    int c = ++p->timer;
    if (c <= 87) {
        if (c > 3 && (c - 3) % 6 == 0) {
            int a = p->cursor;
            StartSubSpell_efxGleipnirOBJ02piece_A(p->anim, kCometKinds[a][0], -16, kCometKinds[a][1], 98 - c);
            p->cursor = (a + 1) % 6;
        }
        if (c > 1 && (c - 1) % 6 == 0) {
            // The table pointer holds a plain number here, the trails' kind 0-5, and is not to be
            // read through.
            int b = (int)reinterpret_cast<uintptr_t>(p->table);
            StartSubSpell_efxGleipnirOBJ02piece_B(p->anim, kTrailKinds[b][0], 0, kTrailKinds[b][1], 98 - c);
            p->table = reinterpret_cast<const void*>((uintptr_t)((b + 1) % 6));
        }
    }
    if (c == 96) Proc_Break(proc);
}

// The comet's start at 0x30 (x) and 0x32 (y), speed at 0x44, accumulator at 0x48 (a word).
void efxGleipnirOBJ02piece_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Cursor is the speed and the table pointer serves as a 32-bit sum. Sixteen bits wouldn't do:
    // the first comet adds 2688 for 89 frames, 239232 in all.
    int acc = (int)reinterpret_cast<uintptr_t>(p->table) + p->cursor;
    p->table = reinterpret_cast<const void*>((uintptr_t)(u32)acc);
    // Whole pixels travelled, taken from the full sum so that fractions aren't lost: two steps of
    // 2688 give 5376 >> 8 = 21. The same distance goes to x and y, a 45 degree fall, to the right
    // for a target on the right and to the left otherwise.
    int m = acc >> 8;
    if (Anim* sprite = static_cast<Anim*>(p->child)) {
        bool right = p->anim && GetAnimPosition(p->anim) == 1;
        sprite->xPosition = (s16)(right ? p->values[0] + m : p->values[0] - m);
        sprite->yPosition = (s16)(p->values[1] + m);
    }
    // An equality test, so a piece needs a limit of at least 1. It also ends the task when no
    // sprite could be made.
    if (++p->timer == p->limit) {
        EfxEndSprite(proc);
    }
}

// Sets up the shared task for both comets and trails. The offset is mirrored by side: base 104
// with offset -64 starts at 40 for a right target and at 168 for a left one, before the 24 pixels
// for distance type 1.
void StartCometPiece(Anim* anim, int base, int xOffset, int y, int speed, int limit, bool trail) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxGleipnirOBJ02piece, anim));
    p->limit = (s16)limit;
    p->cursor = speed;
    p->table = nullptr;
    bool right = anim && GetAnimPosition(anim) == 1;
    int x = right ? base + xOffset : base - xOffset;
    if (gEkrDistanceType == 1) x += right ? 24 : -24;
    p->values[0] = (s16)x;
    p->values[1] = (s16)y;
    u32 script = trail ? (right ? kRomTrailScriptRight : kRomTrailScriptLeft) : (right ? kRomCometScriptRight : kRomCometScriptLeft);
    const void* scr = EfxCart(script);
    Anim* sprite = anim && scr ? EfxCreateFrontAnim(anim, scr, scr, scr, scr) : nullptr;
    p->child = sprite;
    if (!sprite) return;
    sprite->xPosition = (s16)x;
    sprite->yPosition = (s16)y;
    if (trail) {
        // The sprite list is ordered by this value, so the change needs the AnimSort below to take
        // effect.
        sprite->drawLayerPriority = 20;
        sprite->oam2Base = (u16)((sprite->oam2Base & ~0x0C00) | 0x0C00);  // behind the backgrounds
        AnimSort();
    }
}

// ---- The closing background ----

void efxGespenstBG4_Loop(Proc* proc) {
    // Breaks when the timer passes the limit, so a duration of 30 is left on the 31st pass.
    EfxProc* p = Efx(proc);
    if (++p->timer > p->limit) Proc_Break(proc);
}

// Set as the script's end handler, so BG1, the semaphore and the colour effects are put back
// however the task ends.
void efxGespenstBG4_OnEnd(Proc*) {
    SpellFx_ClearBG1();
    gEfxBgSemaphore--;
    SetDefaultColorEffects_();
}

}  // namespace

// Gives the divisor for SigilHandler: 0 for unsqueezed, -1 for no change. Cursor 2 with timer 3
// reads row 1, column 0, which is 7; timer 2 gives 0, then 10 and 8 follow. The squeeze deepens
// from row to row down to 2.
int EfxSigilStretchFor(int cursor, int timer) {
    // Rows: cursors 1-5; columns: the timer left 3, 2, 1, 0 (-1: no change).
    static const s8 kStretch[5][4] = {{-1, -1, 13, 10}, {7, 0, 10, 8}, {6, 0, 8, 6}, {4, 0, 5, 4}, {3, 0, 3, 2}};
    // Outside the five rows the picture is plain, which also removes the last squeeze once the
    // cursor reaches 6.
    if (cursor < 1 || cursor > 5) return 0;
    if (timer < 0 || timer > 3) return -1;
    return kStretch[cursor - 1][3 - timer];
}

// Writes the same offset on every line; it undoes what a squeezing handler left in the register.
void efxGleipnirBG01_HBlankPlain() { HLV_REG16(REG_ADDR_BG1VOFS) = (u16)-(int)gEfxGleipnirSigilVOfs; }

const ProcCmd ProcScr_efxGleipnir[] = {PROC_NAME("efxGleipnir"), PROC_REPEAT(efxGleipnir_Loop_Main), PROC_END};
const ProcCmd ProcScr_efxGleipnirMapFadeOut[] = {PROC_NAME("efxGleipnirMapFadeOut"), PROC_REPEAT(efxGleipnirMapFadeOut_Loop),
                                                 PROC_END};
const ProcCmd ProcScr_efxGleipnirBG01[] = {PROC_NAME("efxGleipnirBG01"), PROC_REPEAT(efxGleipnirBG01_Loop), PROC_END};
// One task for both pictures: the last nebula map stands for the 14 frames of sleep before the fog
// is set up.
const ProcCmd ProcScr_efxGleipnirBG02[] = {
    PROC_NAME("efxGleipnirBG02"),        PROC_REPEAT(efxGleipnirBG02_LoopA), PROC_SLEEP(14),
    PROC_CALL(efxGleipnirBG02_LoadFog), PROC_REPEAT(efxGleipnirBG02_LoopB), PROC_END,
};
const ProcCmd ProcScr_efxGleipnirPalTint[] = {
    PROC_NAME("efxGleipnirPalTint"), PROC_CALL(efxGleipnirPalTint_Init), PROC_REPEAT(efxGleipnirPalTint_Loop),
    PROC_CALL(EnablePaletteSyncStep), PROC_END,
};
const ProcCmd ProcScr_efxGleipnirOBJ01[] = {PROC_NAME("efxGleipnirOBJ01"), PROC_REPEAT(efxGleipnirOBJ01_Loop), PROC_END};
const ProcCmd ProcScr_efxGleipnirOBJ01piece[] = {PROC_NAME("efxGleipnirOBJ01piece"), PROC_REPEAT(efxGleipnirOBJ01piece_Loop),
                                                 PROC_END};
const ProcCmd ProcScr_efxGleipnirOBJ02[] = {PROC_NAME("efxGleipnirOBJ02"), PROC_REPEAT(efxGleipnirOBJ02_Loop), PROC_END};
const ProcCmd ProcScr_efxGleipnirOBJ02piece[] = {PROC_NAME("efxGleipnirOBJ02piece"), PROC_REPEAT(efxGleipnirOBJ02piece_Loop),
                                                 PROC_END};
const ProcCmd ProcScr_efxGespenstBG4[] = {PROC_NAME("efxGespenstBG4"), PROC_ONEND(efxGespenstBG4_OnEnd),
                                          PROC_REPEAT(efxGespenstBG4_Loop), PROC_END};
const ProcCmd ProcScr_efxGespenstBGCOL2[] = {PROC_NAME("efxGespenstBGCOL2"), PROC_MARK(10), PROC_REPEAT(EfxTableBgCol_Loop),
                                             PROC_END};

void StartSpellAnimGleipnir(Anim* caster) { EfxStartSpellMain(ProcScr_efxGleipnir, caster, false); }

void StartSubSpell_efxGleipnirMapFadeOut() {
    // Started directly with Proc_Start, so the count that the loop gives back at its end is taken
    // here.
    gEfxBgSemaphore++;
    Efx(Proc_Start(ProcScr_efxGleipnirMapFadeOut, PROC_TREE(3)))->timer = 0;
}

// With no battle picture the chapter map is the scene and has its own fade. Otherwise gBanimBG
// counts from 1, hence the - 1, and the picture's palette is loaded again because the fade
// overwrote it in the buffer.
void efxGleipnir_RestoreBgPal() {
    if (gBanimBG == 0) {
        EfxChapterMapFadeOUT(4);
        return;
    }
    PutBanimBgPAL(gBanimBG - 1);
    // The same banks as in the fade, 6 to 15, at level 0.
    EfxPalBlackInOut(gPaletteBuffer, 6, 10, 0);
    EnablePaletteSync();
}

void StartSubSpell_efxGleipnirBG01(Anim* target) {
    gEfxBgSemaphore++;
    // Must agree with the -16 given to BG_SetPosition below, so that the picture stands in the
    // same place with and without an HBlank handler.
    gEfxGleipnirSigilVOfs = 16;
    EfxProc* p = Efx(Proc_Start(ProcScr_efxGleipnirBG01, PROC_TREE(3)));
    p->anim = target;
    p->timer = 0;
    p->cursor = 0;
    p->limit = 0;
    p->table = kFramesSigil;
    if (const void* pal = EfxCart(kRomPalGleipnirBgSigil)) SpellFx_RegisterBgPal(pal, 32);
    int x = 0;
    if (gEkrDistanceType == 1 && target) x = GetAnimPosition(target) == 0 ? 24 : -24;
    BG_SetPosition(1, x, -16);
    SpellFx_SetSomeColorEffect();
}

void StartSubSpell_efxGleipnirBG02(Anim* target) {
    // The timer and cursor aren't set here, unlike in the tasks started with Proc_Start, so the
    // helper is relied on for them.
    EfxProc* p = StartEfxSubProc(ProcScr_efxGleipnirBG02, target);
    p->limit = 0;
    p->table = kFramesNebula;
    NebulaPlace(p);
    SpellFx_SetSomeColorEffect();
    SetBlendBackdropB(0);
}

// Not counted in the semaphore. It starts after 78 frames of nebula and lasts 65, so it is over
// well before the hit.
void StartSubSpell_efxGleipnirPalTint() { Proc_Start(ProcScr_efxGleipnirPalTint, PROC_TREE(0)); }

// Loads the sprites once for all 28 rocks; the task itself isn't counted, its pieces are.
void StartSubSpell_efxGleipnirOBJ01(Anim* target) {
    EfxProc* p = Efx(Proc_Start(ProcScr_efxGleipnirOBJ01, PROC_TREE(3)));
    p->anim = target;
    p->timer = 0;
    p->limit = 0;
    EfxLoadSpellSprites(kRomPalRocks, kRomImgRocks);
}

// The modulo and the mask keep path and type inside their tables, provided path isn't negative.
void NewEfxGleipnirOBJ01piece(Anim* anim, int type, int path, int scale, int limit) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxGleipnirOBJ01piece, anim));
    p->limit = 20;
    p->cursor = limit;
    p->values[0] = (s16)(path % 7);
    p->values[1] = (s16)scale;
    const void* scr = EfxCart(kRomRockScripts[type & 3]);
    p->child = anim && scr ? EfxCreateFrontAnim(anim, scr, scr, scr, scr) : nullptr;
    // Places the rock at once, so the sprite isn't left where it was created until the task's
    // first pass.
    PlaceRock(p);
}

void StartSubSpell_efxGleipnirOBJ02(Anim* target) {
    EfxProc* p = Efx(Proc_Start(ProcScr_efxGleipnirOBJ02, PROC_TREE(3)));
    p->anim = target;
    p->timer = 0;
    p->cursor = 0;       // the comets' kind
    p->table = nullptr;  // the trails' kind
    EfxLoadSpellSprites(kRomPalComet, kRomImgComet);
}

// Comets and trails differ in the base x, the script and the trail's place behind the backgrounds.
void StartSubSpell_efxGleipnirOBJ02piece_A(Anim* anim, int xOffset, int y, int speed, int limit) {
    StartCometPiece(anim, 104, xOffset, y, speed, limit, false);
}

void StartSubSpell_efxGleipnirOBJ02piece_B(Anim* anim, int xOffset, int y, int speed, int limit) {
    StartCometPiece(anim, 120, xOffset, y, speed, limit, true);
}

void StartSubSpell_efxGespenstBG4(Anim* anim, int duration) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxGespenstBG4, anim));
    p->limit = (s16)duration;
    if (const void* image = EfxCart(kRomImgGespenstBg4)) SpellFx_RegisterBgGfx(image, 8192);
    if (const void* pal = EfxCart(kRomPalGespenstBg4)) SpellFx_RegisterBgPal(pal, 32);
    // Empties BG1 before the new map is written, so nothing of the fog's map remains.
    SpellFx_ClearBG1();
    EfxWriteBgMapMirrored(EfxCart(kRomTsaGespenstBg4));
    SpellFx_SetSomeColorEffect();
    BG_SetPosition(1, 0, 0);
    // Bits 13-15 switch on the two windows and the sprite window; with them off, no window can cut
    // the background.
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;  // no windows
}

// Shows its own first palette until the table takes over. The table runs the ten palettes for 1
// frame each and then for 2, 10 + 20 = 30 frames, the duration the main task gives the background.
void StartSubSpell_efxGespenstBGCOL2(Anim* anim) {
    if (const void* pal = EfxCart(kRomPalGespenstBgCol2First)) SpellFx_RegisterBgPal(pal, 32);
    NewEfxTableBgCol(ProcScr_efxGespenstBGCOL2, kFramesGespenstBgCol2, kRomPalGespenstBg4, anim);
}
