// The triangle attack's two partners. The choice by the attacker's class, the flyers' swoop
// (sprites and their wings on BG1), the armoured knights' approach and strikes with their
// flash and quake; the scene waits for the sequence only when the attacker's own animation
// needs it (a flyer of the first class, an armoured attacker with the thrown axe).
#include "game/banim/ekrtriangle.h"
#include <cstdio>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrquake.h"
#include "game/banim/ekrsound.h"
#include "game/bmap/battle.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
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

// Runs the partners' part of a triangle attack as a set of frame-counted tasks. NewEkrTriangle
// starts a chooser that looks at the attacker's class and the two gpEkrTriangleUnits, then hands
// over to the flyer or the armoured variant. Each variant counts its runs and, at fixed counts,
// starts short-lived tasks for sprites, background, flash, quake and sound. Parameters travel in
// the EfxProc fields, filled in right after Proc_Start. gEkrTriangleInvalid is shared by both
// paths: it goes from 0 to 1 either in the chooser or late in the variant. Artwork is found by
// symbol, and a symbol that is not found leaves out that piece only.
constexpr int kItemHandAxe = 0x28;
constexpr int kClassPegasusKnight = 0x48, kClassFalconKnight = 0x49;

static const void* Asset(const char* symbol) {
    const void* p = FindContentAsset(symbol);
    if (!p) PORT_LOG_LIMITED(8, "[banim] %s is not in the asset table\n", symbol);
    return p;
}

// A missing unit or class gives 0, which matches none of the class tests, so such a partner is
// drawn as unpromoted.
static int ClassOf(const Unit* u) { return u && u->pClassData ? u->pClassData->number : 0; }

// A partner's palette (compressed, 16 colours) decompressed.
static void PartnerPalette(int index, u16* out) {
    // Cleared first, so a partner without a palette gets 16 zero colours instead of whatever was
    // on the caller's stack.
    memset(out, 0, 32);
    const u16* packed = gBanimTriAtkPalettes[index & 1];
    if (packed) Decompress(packed, out);
}

// The flyers' background and sprite tables.
static const u16 FrameLut_EkrTriPegagusBGLeft[] = {3, 2, 4, 2, 5, 1, 0xFFFF, 0};
static const u16 FrameLut_EkrTriPegagusBGRight[] = {0, 2, 1, 2, 2, 1, 0xFFFF, 0};

// Reads 0 from NewEkrTriangle until the chooser or the running variant sets the flag to 1.
int CheckEkrTriangleInvalid() { return gEkrTriangleInvalid == 1; }

// Returns 2 for the item 0x28, 1 for another weapon of type 2, and 0 for everything else,
// including no partner and no weapon. The artwork pickers treat 0 as the lance.
int GetEkrTriArmorKind(Unit* partner) {
    const int weapon = partner ? GetUnitEquippedWeapon(partner) : 0;
    if (!weapon || GetItemType(weapon) != 2) return 0;
    return GetItemIndex(weapon) == kItemHandAxe ? 2 : 1;
}

// ---- The choice ----

namespace {

// Does its whole job in one run: picks the variant, decides whether the flag is raised at once,
// and breaks out of the repeat.
void EkrTriangleMain(Proc* proc) {
    Anim* anim = Efx(proc)->anim;
    const BattleUnit* attacker = gpEkrBattleUnitRight;
    const int cls = attacker && attacker->unit.pClassData ? attacker->unit.pClassData->number : 0;
    Unit* a = gpEkrTriangleUnits[0];
    Unit* b = gpEkrTriangleUnits[1];
    // Classes 9 to 12 take the armoured path, with 11 and 12 counted as promoted. Every other
    // class, and a missing attacker (0), falls through to the flyers.
    if (cls >= 9 && cls <= 12) {
        auto promoted = [](Unit* u) { return ClassOf(u) == 11 || ClassOf(u) == 12; };
        NewEkrTriArmorKnight(anim, promoted(a), promoted(b), GetEkrTriArmorKind(a), GetEkrTriArmorKind(b));
        // Raised here, the flag reads 1 while the variant still plays. With the hand axe it stays
        // 0 until the armoured variant reaches count 91.
        if (!attacker || GetItemIndex(attacker->weaponBefore) != kItemHandAxe) gEkrTriangleInvalid = 1;
    } else {
        auto sword = [](Unit* u) {
            const int w = u ? GetUnitEquippedWeapon(u) : 0;
            // The zero test comes first, so an unarmed partner counts as having no sword and does
            // not depend on the type of item 0.
            return w && GetItemType(w) == 0;
        };
        NewEkrTriPegasusKnight(anim, ClassOf(a) == kClassFalconKnight, ClassOf(b) == kClassFalconKnight, sword(a), sword(b));
        // For class 0x48 the flag is left at 0, and the flyer variant raises it at count 67.
        if (cls != kClassPegasusKnight) gEkrTriangleInvalid = 1;
    }
    Proc_Break(proc);
}

}  // namespace

const ProcCmd ProcScr_ekrTriangle[] = {
    PROC_NAME("ekrTriangle"),
    PROC_REPEAT(EkrTriangleMain),
    PROC_END,
};

void NewEkrTriangle(Anim* anim) {
    // Reset before the task starts, because the previous attack leaves the flag at 1, and the
    // chooser does not clear it in the cases that have to wait.
    gEkrTriangleInvalid = 0;
    Efx(Proc_Start(ProcScr_ekrTriangle, PROC_TREE(3)))->anim = anim;
}

// ---- The flyers ----

namespace {

// User area of the variants' tasks: anim 0x5C, frame 0x2C, promoted 0x30/0x32, sword or
// kind 0x34/0x36; the sprite tasks keep their anim made in 0x60 and their life in 0x2E.
enum { kPromoted1 = 0, kPromoted2 = 1, kArm1 = 2, kArm2 = 3 };

void EkrTriPegasusKnightOBJ_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The counter is raised before the test, so a limit of 19 means 18 runs that only count and a
    // 19th that drops the sprite.
    if (++p->timer < p->limit) return;
    EfxDropSprite(p);
    Proc_Break(proc);
}

const ProcCmd ProcScr_ekrTriPegasusKnightOBJ[] = {
    PROC_NAME("ekrTriPegasusKnightOBJ"),
    PROC_REPEAT(EkrTriPegasusKnightOBJ_Loop),
    PROC_END,
};

// The weapon matters only for a promoted partner; an unpromoted one has a single picture for each
// of the two uses.
const char* FlyerImage(int promoted, int sword, bool bg) {
    if (!promoted) return bg ? "Img_TriPegasusKnightBG" : "Img_TriPegasusKnightOBJ";
    if (sword) return bg ? "Img_TriFalconKnightSwordBG" : "Img_TriFalconKnightSwordOBJ";
    return bg ? "Img_TriFalconKnightLanceBG" : "Img_TriFalconKnightLanceOBJ";
}

void NewEkrTriPegasusKnightOBJ(Anim* anim, int index, int promoted, int sword) {
    EfxProc* p = Efx(Proc_Start(ProcScr_ekrTriPegasusKnightOBJ, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
    // The first sprite starts at count 10 and lives 19 runs, so it is gone before the second
    // starts at count 34. Both register their palette and graphics through the same calls with no
    // destination given, so keep the two lifetimes apart when changing these numbers.
    p->limit = (s16)(index == 0 ? 19 : 18);
    const void* script = Asset(index == 0 ? "AnimScr_TriAtkLeft" : "AnimScr_TriAtkRight");
    // Without a script the child stays null, and the task still runs out its life. The same script
    // is given for all four arguments.
    p->child = script ? EfxCreateFrontAnim(anim, script, script, script, script) : nullptr;
    u16 pal[16];
    PartnerPalette(index, pal);
    SpellFx_RegisterObjPal(pal, 32);
    if (const void* img = Asset(FlyerImage(promoted, sword, false))) SpellFx_RegisterObjGfx(img, 4096);
}

void EkrTriPegasusKnightBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // A value of 0 or more is the number of a tile map to put up, and -1 is the end of the table.
    // Other negative values leave the screen as it is.
    const int v = EfxStepFrames(p);
    if (v >= 0) {
        char symbol[32];
        snprintf(symbol, sizeof symbol, "Tsa_EkrTriPegagusBG%d", v);
        if (const void* map = Asset(symbol)) SpellFx_WriteBgMap(p->anim, map, map);
    } else if (v == -1) {
        SpellFx_ClearBG1();
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxTriPegasusKnightBG[] = {
    PROC_NAME("efxTriPegasusKnightBG"),
    PROC_REPEAT(EkrTriPegasusKnightBG_Loop),
    PROC_END,
};

void NewEkrTriPegasusKnightBG(Anim* anim, int index, int promoted, int sword) {
    EfxProc* p = Efx(Proc_Start(ProcScr_efxTriPegasusKnightBG, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
    p->cursor = 0;
    // The tables supply the map numbers, so index 0 shows maps 3 to 5 and index 1 shows maps 0 to
    // 2.
    p->table = index == 0 ? FrameLut_EkrTriPegagusBGLeft : FrameLut_EkrTriPegagusBGRight;
    u16 pal[16];
    PartnerPalette(index, pal);
    SpellFx_RegisterBgPal(pal, 32);
    if (const void* img = Asset(FlyerImage(promoted, sword, true))) SpellFx_RegisterBgGfx(img, 8192);
}

void EkrTriPegasusKnightMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* anim = p->anim;
    // The flashes and wing backgrounds are tied to gAnims[0], while the partner sprites and the
    // sound position follow the anim given to the variant.
    Anim* other = gAnims[0];
    const int n = ++p->timer;
    const int x = anim ? anim->xPosition : 120;
    // The counter was raised just above, so the first run is count 1. First partner: sprite at 10,
    // wings at 34. Second partner: sprite at 34, wings at 57. Each white flash comes 6 counts
    // ahead of the wings.
    switch (n) {
    case 10: NewEkrTriPegasusKnightOBJ(anim, 0, p->values[kPromoted1], p->values[kArm1]); break;
    case 28:
    case 51: NewEfxFlashBgWhite(other, 6); break;
    case 34:
        NewEkrTriPegasusKnightBG(other, 0, p->values[kPromoted1], p->values[kArm1]);
        NewEkrTriPegasusKnightOBJ(anim, 1, p->values[kPromoted2], p->values[kArm2]);
        PlaySFX(616, 256, x, 1);
        break;
    case 57:
        NewEkrTriPegasusKnightBG(other, 1, p->values[kPromoted2], p->values[kArm2]);
        PlaySFX(616, 256, x, 1);
        break;
    case 67:
        // Releases the wait for an attacker of class 0x48; for other classes the chooser has
        // already set the flag to 1.
        gEkrTriangleInvalid = 1;
        Proc_Break(proc);
        break;
    default: break;
    }
}

}  // namespace

const ProcCmd ProcScr_ekrTriPegasusKnight[] = {
    PROC_NAME("ekrTriPegasusKnight"),
    PROC_REPEAT(EkrTriPegasusKnightMain),
    PROC_END,
};

// Common start of both variants. The last two numbers are sword flags for the flyers and weapon
// kinds 0 to 2 for the armoured knights, and each variant's main task reads them back through the
// same kArm indexes.
static EfxProc* StartVariant(const ProcCmd* script, Anim* anim, int a, int b, int c, int d) {
    EfxProc* p = Efx(Proc_Start(script, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
    p->values[kPromoted1] = (s16)a;
    p->values[kPromoted2] = (s16)b;
    p->values[kArm1] = (s16)c;
    p->values[kArm2] = (s16)d;
    return p;
}

void NewEkrTriPegasusKnight(Anim* anim, int promoted1, int promoted2, int sword1, int sword2) {
    StartVariant(ProcScr_ekrTriPegasusKnight, anim, promoted1, promoted2, sword1, sword2);
}

// ---- The armoured knights ----

namespace {

// An unpromoted partner has one look whatever the weapon, and a promoted one with a kind other
// than 1 or 2 gets the lance. The script and the image have to be asked for with the same promoted
// and kind values to match.
const char* ArmorApproach(int promoted, int kind, bool image) {
    if (!promoted) return image ? "Img_TriKnightOBJ" : "AnimScr_TriKnightOBJ";
    if (kind == 1) return image ? "Img_TriGenerialAxeOBJ" : "AnimScr_TriGenerialAxeOBJ";
    if (kind == 2) return image ? "Img_TriGenerialHandAxeOBJ" : "AnimScr_TriGenerialHandAxeOBJ";
    return image ? "Img_TriGenerialLanceOBJ" : "AnimScr_TriGenerialLanceOBJ";
}
const char* ArmorStrike(int promoted, int kind, bool image) {
    if (!promoted) return image ? "Img_TriKnightAtkOBJ" : "AnimScr_TriKnightAtkOBJ";
    if (kind == 1) return image ? "Img_TriGenerialAxeAtkOBJ" : "AnimScr_TriGenerialAxeAtkOBJ";
    if (kind == 2) return image ? "Img_TriGenerialHandAxeAtkOBJ" : "AnimScr_TriGenerialHandAxeAtkOBJ";
    return image ? "Img_TriGenerialLanceAtkOBJ" : "AnimScr_TriGenerialLanceAtkOBJ";
}

// Returns null when the script is not found, so callers test the result before touching the anim.
Anim* MakeSprite(Anim* anim, const char* scriptSymbol) {
    const void* script = Asset(scriptSymbol);
    return script ? EfxCreateFrontAnim(anim, script, script, script, script) : nullptr;
}

// Approach: anims 0x60 and 0x64 close in from 32 pixels either side over 21 frames.
void EkrTriArmorKnightOBJ_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The offset falls from 32 to 0 as the timer goes from 0 to 20. With the anim at x 120 and the
    // timer at 10 it is 16, which puts the first partner at 136 and the second at 104.
    const int off = Interpolate(INTERPOLATE_LINEAR, 32, 0, p->timer, 20);
    const int x = p->anim ? p->anim->xPosition : 120;
    if (Anim* a = static_cast<Anim*>(p->child)) a->xPosition = (s16)(x + off);
    if (Anim* b = static_cast<Anim*>(p->child2)) b->xPosition = (s16)(x - off);
    // The 21st run both sets the offset to 0 and deletes the anims. Either can be null if its
    // script was not found.
    if (++p->timer > 20) {
        if (p->child) AnimDelete(static_cast<Anim*>(p->child));
        if (p->child2) AnimDelete(static_cast<Anim*>(p->child2));
        p->child = p->child2 = nullptr;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_ekrTriArmorKnightOBJ[] = {
    PROC_NAME("ekrTriArmorKnightOBJ"),
    PROC_REPEAT(EkrTriArmorKnightOBJ_Loop),
    PROC_END,
};

void NewEkrTriArmorKnightOBJ(Anim* anim, int promoted1, int promoted2, int kind1, int kind2) {
    EfxProc* p = Efx(Proc_Start(ProcScr_ekrTriArmorKnightOBJ, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
    const int promoted[2] = {promoted1, promoted2}, kind[2] = {kind1, kind2};
    // Each base packs a palette bank, priority 2 and a first tile: 0x8840 is bank 8 and tile 0x40,
    // 0xA880 is bank 10 and tile 0x80. At 32 bytes a tile these are offsets 2048 and 4096 in
    // sprite memory, which is where the two halves of the move below land. The banks array has to
    // agree with the top digit.
    const u16 bases[2] = {0x8840, 0xA880};
    const int banks[2] = {8, 10};
    for (int i = 0; i < 2; i++) {
        Anim* a = MakeSprite(anim, ArmorApproach(promoted[i], kind[i], false));
        if (a) {
            a->oam2Base = bases[i];
            a->xPosition = (s16)((anim ? anim->xPosition : 120) + (i == 0 ? 32 : -32));
        }
        (i == 0 ? p->child : p->child2) = a;
        u16 pal[16];
        PartnerPalette(i, pal);
        // Sprite banks follow the 16 background banks in the palette buffer, so bank 8 starts at
        // byte (16 + 8) * 32 = 768.
        CopyToPaletteBuffer(pal, (16 + banks[i]) * 32, 32);
        // Each partner has its own 2048-byte half of the buffer. The first image must not unpack
        // to more than that, or the second would overwrite its tail.
        if (const void* img = Asset(ArmorApproach(promoted[i], kind[i], true))) Decompress(img, gBuf_Banim + 2048 * i);
    }
    RegisterDataMove(gBuf_Banim, HlvPtr<void>(0x06010800), 4096);
    EnablePaletteSync();
}

// Strike: anim 0x60 from x0 (0x30) to x1 (0x32) over 6 frames, then 21 frames, then deleted.
void EkrTriArmorKnightOBJ2_Move(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (Anim* a = static_cast<Anim*>(p->child))
        a->xPosition = (s16)Interpolate(INTERPOLATE_SQUARE, p->values[0], p->values[1], p->timer, 5);
    if (++p->timer > 5) {
        // The stay counts from 0 again. Left at 6, the timer would reach 21 after 15 runs and the
        // sprite would vanish early.
        p->timer = 0;
        Proc_Break(proc);
    }
}
void EkrTriArmorKnightOBJ2_Stay(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer < 21) return;
    EfxDropSprite(p);
    Proc_Break(proc);
}

const ProcCmd ProcScr_ekrTriArmorKnightOBJ2[] = {
    PROC_NAME("ekrTriArmorKnightOBJ2"),
    PROC_REPEAT(EkrTriArmorKnightOBJ2_Move),
    PROC_REPEAT(EkrTriArmorKnightOBJ2_Stay),
    PROC_END,
};

void NewEkrTriArmorKnightOBJ2(Anim* anim, int index, int promoted, int kind) {
    EfxProc* p = Efx(Proc_Start(ProcScr_ekrTriArmorKnightOBJ2, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
    // Without an anim, the strike is placed around (120, 88).
    const int x = anim ? anim->xPosition : 120, y = anim ? anim->yPosition : 88;
    // Both strikes end 16 pixels left of the anim but start differently: with x at 120, index 0
    // sweeps from 136 to 104 and index 1 from 108 to 104.
    p->values[0] = (s16)(index == 0 ? x + 16 : x - 12);
    p->values[1] = (s16)(x - 16);
    Anim* a = MakeSprite(anim, ArmorStrike(promoted, kind, false));
    if (a) {
        a->xPosition = p->values[0];
        a->yPosition = (s16)(y + (index == 0 ? 10 : 2));
        a->drawLayerPriority = (u16)(index == 0 ? 120 : 20);
        // The layer is changed after the anim was created, so the anims are sorted again to bring
        // the draw order in line with it.
        AnimSort();
    }
    p->child = a;
    u16 pal[16];
    PartnerPalette(index, pal);
    SpellFx_RegisterObjPal(pal, 32);
    if (const void* img = Asset(ArmorStrike(promoted, kind, true))) SpellFx_RegisterObjGfx(img, 4096);
}

void EkrTriArmorKnightMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* anim = p->anim;
    const int n = ++p->timer;
    const int x = anim ? anim->xPosition : 120;
    // The first strike starts at 48 and lives 6 + 21 = 27 runs, so it is over before the second
    // starts at 79 and registers its own palette and graphics. The flash and quake follow their
    // strikes by 12 and 17 counts.
    switch (n) {
    case 1:
        NewEkrTriArmorKnightOBJ(anim, p->values[kPromoted1], p->values[kPromoted2], p->values[kArm1], p->values[kArm2]);
        PlaySFX(226, 256, x, 1);
        break;
    case 48:
        NewEkrTriArmorKnightOBJ2(anim, 0, p->values[kPromoted1], p->values[kArm1]);
        PlaySFX(226, 256, x, 1);
        break;
    case 60:
    case 96:
        NewEfxFlashBgWhite(anim, 4);
        NewEfxTriangleQUAKE(anim, 10);
        break;
    case 79:
        NewEkrTriArmorKnightOBJ2(anim, 1, p->values[kPromoted2], p->values[kArm2]);
        PlaySFX(226, 256, x, 1);
        break;
    // The flag goes up before the second flash and quake at 96, so whoever waits on it can carry
    // on while this task runs to 120.
    case 91: gEkrTriangleInvalid = 1; break;
    case 120: Proc_Break(proc); break;
    default: break;
    }
}

}  // namespace

const ProcCmd ProcScr_ekrTriArmorKnight[] = {
    PROC_NAME("ekrTriArmorKnight"),
    PROC_REPEAT(EkrTriArmorKnightMain),
    PROC_END,
};

void NewEkrTriArmorKnight(Anim* anim, int promoted1, int promoted2, int kind1, int kind2) {
    StartVariant(ProcScr_ekrTriArmorKnight, anim, promoted1, promoted2, kind1, kind2);
}

// ---- The triangle quake ----

namespace {

// User area: frame 0x2C, duration 0x2E, the semaphore still held 0x29, the pure quake 0x60.
void PlaceSide(int side, int x, int y) {
    // A side owns two neighbouring entries of gAnims: 0 and 1 for side 0, 2 and 3 for side 1.
    // Empty entries are skipped.
    for (int i = 2 * side; i < 2 * side + 2; i++)
        if (Anim* a = gAnims[i]) {
            a->xPosition = (s16)x;
            a->yPosition = (s16)y;
        }
}

// Works out every position from the stored base values and not from the current ones, so repeated
// shakes do not add up and ShakeAt(0, 0) puts everything back to rest.
void ShakeAt(int qx, int qy) {
    BG_SetPosition(2, qx, qy);
    BG_SetPosition(0, gEkrBg0QuakeVec[0] + qx, gEkrBg0QuakeVec[1] + qy);
    // Scrolling a background by +3 moves its picture 3 pixels left, so the gauge and the upper
    // display are given the negated offset. With gEkrBg0QuakeVec at 0 and qx at 3, BG0 scrolls to
    // 3 and both get -3.
    EkrGauge_Setxy323A(-(qx + gEkrBg0QuakeVec[0]), -(qy + gEkrBg0QuakeVec[1]));
    EkrDispUP_SetPositionSync(-(qx + gEkrBg0QuakeVec[0]), -(qy + gEkrBg0QuakeVec[1]));
    PlaceSide(0, gEkrXPosReal[0] + qx - gEkrBgPosition, gEkrYPosReal[0] - qy);
    PlaceSide(1, gEkrXPosReal[1] + qx - gEkrBgPosition, gEkrYPosReal[1] - qy);
}

// Lowers the background semaphore once and ends the pure quake, whether the shake ran out or
// the scene ended the task in the middle of it (a semaphore left raised would hold every later
// effect that waits on it).
void EfxTriangleQUAKE_Release(Proc* proc) {
    EfxProc* p = Efx(proc);
    // On a normal finish this function is reached twice, from the loop and again as the end
    // callback. The cleared flag and the null child make the second call do nothing, so the
    // semaphore drops by exactly one.
    if (p->flag) {
        gEfxBgSemaphore--;
        p->flag = 0;
    }
    if (p->child) Proc_End(static_cast<Proc*>(p->child));
    p->child = nullptr;
}

void EfxTriangleQUAKE_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // With a limit of 10, the first 10 runs shake and the 11th settles the screen.
    if (p->timer++ < p->limit) {
        ShakeAt(gEkrBg2QuakeVec[0], gEkrBg2QuakeVec[1]);
        return;
    }
    // The pure quake is ended before the vector is zeroed, so the child is no longer running when
    // the screen is put back to rest.
    EfxTriangleQUAKE_Release(proc);
    gEkrBg2QuakeVec[0] = gEkrBg2QuakeVec[1] = 0;
    ShakeAt(0, 0);
    Proc_Break(proc);
}

}  // namespace

// The end callback is set before the loop begins, so it is in place however early the task is
// ended.
const ProcCmd ProcScr_efxTriangleQUAKE[] = {
    PROC_NAME("efxTriangleQUAKE"),
    PROC_ONEND(EfxTriangleQUAKE_Release),
    PROC_REPEAT(EfxTriangleQUAKE_Loop),
    PROC_END,
};

Proc* NewEfxTriangleQUAKE(Anim* anim, int duration) {
    EfxProc* p = Efx(StartEfxCountedTask(ProcScr_efxTriangleQUAKE, anim));
    p->limit = (s16)duration;
    // Marks one lowering of gEfxBgSemaphore as owed by this task, which EfxTriangleQUAKE_Release
    // settles.
    p->flag = 1;
    // Kept in child so that the release can end it along with this task.
    p->child = NewEfxQuakePure(0, 0);
    return reinterpret_cast<Proc*>(p);
}
