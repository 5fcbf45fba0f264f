// The skill backgrounds: a frame table of 16 tile maps, images and palettes on BG1, with all
// units frozen until the background is over.
#include "game/banim/efxskill.h"
#include "game/banim/efxmagic.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_options.h"

// Values 0 to 15, two frames each.
const u16 FrameLut_EfxSkill[] = {0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2, 6, 2, 7, 2, 8, 2, 9, 2, 10, 2, 11, 2,
                                 12, 2, 13, 2, 14, 2, 15, 2, 0xFFFF, 0};

struct EfxSkillProc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;             // 0x2C
    u8 pad2E[0x16];
    s32 cursor;            // 0x44
    const u16* table;      // 0x48
    u32 tsaClose;          // 0x4C: the tile maps' pointer array (the same for both distances)
    u32 tsaOther;          // 0x50
    u32 images;            // 0x54
    u32 palettes;          // 0x58
    struct Anim* anim;     // 0x5C
    u16 kind;              // 0x60
};
static_assert(sizeof(EfxSkillProc) <= 108 && offsetof(EfxSkillProc, cursor) == 0x44 && offsetof(EfxSkillProc, anim) == 0x5C &&
              offsetof(EfxSkillProc, kind) == 0x60);

static EfxSkillProc* Skill(Proc* proc) { return reinterpret_cast<EfxSkillProc*>(proc); }

static u32 SkillLut(const char* symbol) {
    u32 address = FindContentAssetAddress(symbol);
    if (address == 0) PORT_LOG_LIMITED(1, "[banim] no cartridge place for %s: the skill background shows nothing\n", symbol);
    return address;
}

// Entry i of a cartridge pointer array, or null.
static const void* Entry(u32 array, int i) {
    if (array == 0) return nullptr;
    u32 word = HlvPtr<const u32>(array)[i];
    return word >= 0x08000000 && word < 0x0A000000 ? HlvPtr<const void>(word) : nullptr;
}

// ---- Freezing ----

static void Freeze(Anim* anim, bool on) {
    if (!anim) return;
    if (on) {
        anim->state |= ANIM_STATE_FROZEN;
        anim->state3 |= BANIM_FLAG_EFFECT_STARTED;
    } else {
        anim->state &= ~ANIM_STATE_FROZEN;
        anim->state3 |= BANIM_FLAG_EFFECT_FINISHED;
    }
}

// The anim, the two anims of its side, the other side's front anim and its two anims.
static void FreezeAll(Anim* anim, bool on) {
    int side = GetAnimPosition(anim);
    Freeze(anim, on);
    Freeze(gAnims[side * 2], on);
    Freeze(gAnims[side * 2 + 1], on);
    Freeze(GetAnimAnotherSide(anim), on);
    Freeze(gAnims[(1 - side) * 2], on);
    Freeze(gAnims[(1 - side) * 2 + 1], on);
}

void EfxSkillFreezeAllUnits(Anim* anim) { FreezeAll(anim, true); }
void EfxSkillUnfreezeAllUnits(Anim* anim) { FreezeAll(anim, false); }

// ---- One frame of the background ----

// Frame i on BG1 for the side of `placeFor`; -1 at the end of the table, after clearing BG1.
static int SkillBgStep(EfxSkillProc* p, Anim* placeFor) {
    s16 cursor = (s16)p->cursor;
    int i = EfxAdvanceFrameLut(&p->timer, &cursor, p->table);
    p->cursor = cursor;
    if (i >= 0) {
        const void* map = Entry(p->tsaClose, i);
        if (map) SpellFx_WriteBgMap(placeFor, map, map);
        if (const void* image = Entry(p->images, i)) SpellFx_RegisterBgGfx(image, 8192);
        if (const void* palette = Entry(p->palettes, i)) SpellFx_RegisterBgPal(palette, 32);
        // The shifted background shows no gap at its right edge.
        for (int row = 0; row < 16; row++) gBG1TilemapBuffer[row * 32 + 30] = gBG1TilemapBuffer[row * 32 + 31] = gBG1TilemapBuffer[0];
        BG_EnableSyncByMask(2);
        SpellFx_SetSomeColorEffect();
    } else if (i == -1) {
        SpellFx_ClearBG1();
        SetDefaultColorEffects_();
    }
    return i;
}

static EfxSkillProc* StartSkillBg(const ProcCmd* script, Anim* anim) {
    EfxSkillProc* p = Skill(Proc_Start(script, PROC_TREE(3)));
    if (!p) return nullptr;
    p->anim = anim;
    p->timer = 0;
    p->cursor = 0;
    p->table = FrameLut_EfxSkill;
    p->tsaClose = p->tsaOther = SkillLut("TsaLut_EfxSkill");
    p->images = SkillLut("ImgLut_EfxSkill");
    p->palettes = SkillLut("PalLut_EfxSkill");
    p->kind = 0;
    return p;
}

// At range the background sits over the side it plays for.
static void PlaceBg1For(Anim* anim) {
    if (gEkrDistanceType != 0 && anim) BG_SetPosition(1, GetAnimPosition(anim) == 1 ? 232 : 24, 0);
}

// ---- Type 01 ----

static void EfxSkillType01BGMain(Proc* proc) {
    EfxSkillProc* p = Skill(proc);
    if (SkillBgStep(p, p->anim) != -1) return;
    FreezeAll(p->anim, false);
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxSkillType01BG[] = {
    PROC_NAME("efxSkillType01BG"),
    PROC_REPEAT(EfxSkillType01BGMain),
    PROC_END,
};

void NewEfxSkillType01BG(Anim* anim) {
    if (!anim) return;
    if (!StartSkillBg(ProcScr_efxSkillType01BG, anim)) return;
    SpellFx_SetSomeColorEffect();
    PlaceBg1For(anim);
    FreezeAll(anim, true);
    PlaySFX(977, 256, anim->xPosition, 1);
}

// ---- The common one ----

static void EfxSkillCommonBGFreezeAnims(Proc* proc) {
    FreezeAll(Skill(proc)->anim, true);
    Proc_Break(proc);
}

// The camera slides for `anim` in the step's first frame; the step lasts the slide and 10 more.
static bool CameraStep(EfxSkillProc* p, Anim* anim) {
    if (p->timer == 0) NewEfxFarAttackWithDistance(anim, -1);
    return ++p->timer == EfxGetCamMovDuration() + 10;
}

static void EfxSkillCommonBG_CameraFirst(Proc* proc) {
    if (CameraStep(Skill(proc), Skill(proc)->anim)) Proc_Break(proc);
}

static void EfxSkillCommonBGPlaySE(Proc* proc) {
    PlaySFX(977, 256, Skill(proc)->anim->xPosition, 1);
    Proc_Break(proc);
}

static void EfxSkillCommonBGMain(Proc* proc) {
    EfxSkillProc* p = Skill(proc);
    Anim* other = GetAnimAnotherSide(p->anim);
    if (SkillBgStep(p, other) != -1) return;
    if (p->kind == 1 && other) SetUnitEfxDebuff(other, 12);
    Proc_Break(proc);
}

static void EfxSkillCommonBG_CameraSecond(Proc* proc) {
    EfxSkillProc* p = Skill(proc);
    Anim* other = GetAnimAnotherSide(p->anim);
    if (!CameraStep(p, other)) return;
    if (other) other->state3 |= BANIM_FLAG_EFFECT_FINISHED;
    Proc_Break(proc);
}

static void EfxSkillCommonBGUnfreezeAnims(Proc* proc) {
    FreezeAll(Skill(proc)->anim, false);
    Proc_Break(proc);
}

const ProcCmd ProcScr_efxSkillCommonBG[] = {
    PROC_NAME("efxSkillCommonBG"),
    PROC_REPEAT(EfxSkillCommonBGFreezeAnims),
    PROC_REPEAT(EfxSkillCommonBG_CameraFirst),
    PROC_REPEAT(EfxSkillCommonBGPlaySE),
    PROC_REPEAT(EfxSkillCommonBGMain),
    PROC_REPEAT(EfxSkillCommonBG_CameraSecond),
    PROC_REPEAT(EfxSkillCommonBGUnfreezeAnims),
    PROC_END,
};

void NewEfxSkillCommonBG(Anim* anim, int kind) {
    if (!anim) return;
    EfxSkillProc* p = StartSkillBg(ProcScr_efxSkillCommonBG, anim);
    if (!p) return;
    p->kind = (u16)kind;
    SpellFx_SetSomeColorEffect();
    PlaceBg1For(GetAnimAnotherSide(anim));
}

// ---- Command 7 ----

void NewEfxSkillBackground(Anim* anim, int roundFlags) {
    if (roundFlags & 0x800) {
        NewEfxSkillType01BG(anim);
    } else if (roundFlags & 0x400) {
        NewEfxSkillCommonBG(anim, 1);
    } else if (roundFlags & 0x200) {
        NewEfxSkillType01BG(anim);
        Ostravel_FixPierceFreeze();
    }
}
