// Pieces the longer spell animations share: the start, hit and finish of a member, cartridge
// lists, table-described backgrounds and palette cycles, and timed sprites.
#include "game/banim/efxspellkit.h"
#include <cstring>
#include "game/banim/ekrfxhelp.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/util.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

Proc* EfxStartSpellMain(const ProcCmd* script, Anim* caster, bool darken) {
    return reinterpret_cast<Proc*>(StartSpellMainProc(script, caster, darken));
}

// The two flags go up before the hit effects start. A null target skips only the flags: the
// effects call is still made with null and the miss value.
void EfxDeliverSpellHit(Anim* target, int miss) {
    if (target) target->state3 |= 9;
    StartBattleAnimHitEffectsDefault(target, miss);
}

// Call it once, from the main task's own repeated step: Proc_Break ends that repeat, and in
// scripts such as the staves' the next command is PROC_END.
void EfxFinishSpell(Proc* main, bool fadeBack) {
    SpellFx_Finish();
    if (fadeBack) RegisterEfxSpellCastEnd();
    Proc_Break(main);
}

// Names are compared as text, so two scripts with the same name count as the same. A null task, a
// task without a script and a script without a name all give false.
bool EfxProcRuns(const Proc* proc, const char* name) {
    if (!proc || !proc->script) return false;
    const char* own = Proc_ScriptName(proc->script);
    return own && strcmp(own, name) == 0;
}

int EfxAnimX(const Anim* anim) { return anim ? anim->xPosition : 0; }

Anim* EfxOtherSide(const Anim* anim) { return anim ? GetAnimAnotherSide(anim) : nullptr; }

// The upper bound is exclusive. Zero falls below the range, which is how an empty table entry
// becomes null in EfxCart.
static bool OnCart(u32 address) { return address >= 0x08000000 && address < 0x0A000000; }

const void* EfxCart(u32 address) { return OnCart(address) ? HlvPtr<const void>(address) : nullptr; }

// Symbols already said to be missing, so that each is logged once.
static const char* sMissingSymbols[32];

// Symbols are told apart by pointer, not by text, so equal names stored at two addresses are
// logged separately. The first free slot takes the new symbol. Once all 32 slots are filled, a
// further symbol finds neither a match nor a free slot and goes unlogged.
void EfxLogMissingAsset(const char* symbol) {
    for (const char*& s : sMissingSymbols) {
        if (s == symbol) return;
        if (!s) {
            s = symbol;
            PortLog("[banim] no cartridge place for %s in the asset table: nothing shown\n", symbol);
            return;
        }
    }
}

static u32 NamedArray(const char* symbol) {
    u32 address = FindContentAssetAddress(symbol);
    if (!address) EfxLogMissingAsset(symbol);
    return address;
}

void EfxShowWorkPalette() {
    memcpy(HlvPtr<u16>(HLV_PLTT_BASE), gEfxPal, sizeof gEfxPal);
    DisablePaletteSync();
}

// A null map, or one whose bounded unpacking into gEkrTsaBuffer fails, leaves BG1 as it was and
// does not mark it. Mask 2 is the bit of BG1.
void EfxWriteBgMapMirrored(const void* tsa) {
    if (!tsa || !DecompressBounded(tsa, gEkrTsaBuffer, sizeof gEkrTsaBuffer)) return;
    EfxTmCpyBgHFlip(gEkrTsaBuffer, gBG1TilemapBuffer, 30, 20, 1, 256);
    BG_EnableSyncByMask(2);
}

// The index is checked before anything is read. The sources are then tried in the order table,
// symbol, base, and the first one set decides, even when its entry turns out null. With a stride
// of 32, entry 3 lies at base + 96.
const void* EfxCartListEntry(const EfxCartList& list, int i) {
    if (i < 0 || i >= list.count) return nullptr;
    if (list.table) return EfxCart(list.table[i]);
    if (list.symbol) {
        u32 array = NamedArray(list.symbol);
        if (!OnCart(array)) return nullptr;
        return EfxCart(HlvPtr<const u32>(array)[i]);
    }
    if (!list.base) return nullptr;
    return EfxCart(list.base + (u32)list.stride * (u32)i);
}

// ---- Table backgrounds ----

void EfxPlaceSpellBg(const Anim* anim, int shift) {
    if (gEkrDistanceType == 0 || shift == EFXBG_SHIFT_NONE || !anim) return;
    bool left = GetAnimPosition(anim) == 0;
    // For an anim on the left, OVER gives true == true and so 24, ACROSS gives false == true and
    // so 232. On the right both results swap.
    BG_SetPosition(1, (shift == EFXBG_SHIFT_OVER) == left ? 24 : 232, 0);
}

void EfxEndSpellBg(Proc* proc, bool resetColours) {
    SpellFx_ClearBG1();
    gEfxBgSemaphore--;
    if (resetColours) SetDefaultColorEffects_();
    Proc_Break(proc);
}

// Each missing map, image or palette is skipped alone, so the one loaded before stays in use.
void EfxTableBg_Draw(EfxProc* p, int i) {
    const EfxBgDesc* d = EfxTableBgDesc(p);
    Anim* anim = d->forOtherSide ? EfxOtherSide(p->anim) : p->anim;
    const void* map = EfxCartListEntry(d->maps, i);
    const void* image = EfxCartListEntry(d->images, i);
    const void* palette = EfxCartListEntry(d->palettes, i);
    if (!d->mapFirst && image) SpellFx_RegisterBgGfx(image, 8192);
    if (palette) SpellFx_RegisterBgPal(palette, 32);
    if (map) {
        if (d->wide) SpellFx_WriteBgMapExt(anim, map, 32, 20);
        else SpellFx_WriteBgMap(anim, map, map);
    }
    if (d->mapFirst && image) SpellFx_RegisterBgGfx(image, 8192);
    // This has to follow the map, which would otherwise fill the strip again. It blanks columns
    // 0-2 for an anim on the left or 29-31 on the right, going by the task's own anim even when
    // the maps are drawn for the other side.
    if (d->blankStrip && gEkrDistanceType != 0 && p->anim) {
        FillBGRect(gBG1TilemapBuffer + (GetAnimPosition(p->anim) == 0 ? 0 : 29), 3, 20, 0, 0);
        BG_EnableSyncByMask(2);
    }
}

void EfxTableBg_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) EfxTableBg_Draw(p, i);
    else if (i == -1) EfxEndSpellBg(proc, !EfxTableBgDesc(p)->keepColours);
}

// Only the pointer to the description is kept, so the description must outlive the task. The
// const_cast just fits it into child2; EfxTableBgDesc hands it back as const.
Proc* NewEfxTableBg(const ProcCmd* script, const EfxBgDesc* desc, Anim* anim) {
    Proc* proc = StartEfxCountedTask(script, anim);
    EfxProc* p = Efx(proc);
    p->cursor = 0;
    p->table = desc->frames;
    p->child2 = const_cast<EfxBgDesc*>(desc);
    if (desc->palette) SpellFx_RegisterBgPal(EfxCart(desc->palette), 32);
    if (desc->image) SpellFx_RegisterBgGfx(EfxCart(desc->image), 8192);
    if (desc->blend) SpellFx_SetSomeColorEffect();
    EfxPlaceSpellBg(anim, desc->shift);
    return proc;
}

// ---- Palette cycles ----

void EfxTableBgCol_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        const void* palette = EfxCart((u32)reinterpret_cast<uintptr_t>(p->tsaClose) + 32u * (u32)i);
        if (palette) SpellFx_RegisterBgPal(palette, 32);
    } else if (i == -1) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

Proc* NewEfxTableBgCol(const ProcCmd* script, const u16* frames, u32 base, Anim* anim) {
    Proc* proc = StartEfxCountedTask(script, anim);
    EfxProc* p = Efx(proc);
    p->cursor = 0;
    p->table = frames;
    // This holds the cartridge address as a plain number, which the loop converts through EfxCart
    // after adding 32 x i. The staves' palette loop expects an already converted pointer here, so
    // the two loops cannot be exchanged.
    p->tsaClose = reinterpret_cast<const void*>((uintptr_t)base);
    return proc;
}

// ---- Timed sprites ----

void EfxTimedSprite_Loop(Proc* proc) {
    // The counter is raised first and compared for equality, so the life must lie above the
    // counter's starting value.
    EfxProc* p = Efx(proc);
    if (++p->timer == p->limit) {
        gEfxBgSemaphore--;
        EfxDropSprite(p);
        Proc_Break(proc);
    }
}

Proc* NewEfxTimedSprite(const ProcCmd* script, Anim* anim, u32 animScript, int life) {
    Proc* proc = StartEfxCountedTask(script, anim);
    EfxProc* p = Efx(proc);
    p->limit = (s16)life;
    const void* scr = EfxCart(animScript);
    // Without an anim or a script there is no sprite, yet the task still runs its whole life and
    // holds the semaphore until then.
    p->child = anim && scr ? EfxCreateFrontAnim(anim, scr, scr, scr, scr) : nullptr;
    return proc;
}

void EfxLoadSpellSprites(u32 palette, u32 image, int bytes) {
    if (const void* pal = EfxCart(palette)) SpellFx_RegisterObjPal(pal, 32);
    if (const void* img = EfxCart(image)) SpellFx_RegisterObjGfx(img, bytes);
}
