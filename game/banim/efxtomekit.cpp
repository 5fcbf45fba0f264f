// The tome spells' shared pieces: pointer arrays on the cartridge, the hit and finish of the
// frame, the frame-table background with its options, palette steps and counted sprites.
#include "game/banim/efxtomekit.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrsound.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Runs the per-frame tasks that spell effects are put together from: a background on BG1 driven by
// a frame table, palette steps driven by a frame table, and a sprite with a counted life. A start
// function creates the task through StartEfxCountedTask and fills the shared EfxProc record; the
// matching loop then reads that record every frame. When the table or the life runs out, the loop
// lowers gEfxBgSemaphore and breaks out of its PROC_REPEAT, so each start is matched by one
// lowering of the count.
const u32 AnimScr_Common[] = {AnimScrStop()};

static uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// Lets a numeric cartridge address sit in a pointer field of the task record. Such a value has to
// go back through Word and HlvPtr before it is read, as EfxTomeBgColLoop does.
static const void* AsWord(uintptr_t v) { return reinterpret_cast<const void*>(v); }

const void* EfxTomeLut(const u32* lut, int i) {
    if (!lut || i < 0) return nullptr;
    u32 entry = lut[i];
    // A zero entry falls outside the range and gives null, which the callers take as "nothing for
    // this entry". The array's length is not known here, so a frame table must name only entries
    // the array has.
    return entry >= 0x08000000 && entry < 0x0A000000 ? HlvPtr<const void>(entry) : nullptr;
}

const u32* EfxTomeNamedLut(const char* symbol) {
    u32 address = FindContentAssetAddress(symbol);
    if (address >= 0x08000000 && address < 0x0A000000) return HlvPtr<const u32>(address);
    PORT_LOG_LIMITED(8, "[banim] no cartridge place for %s: that part of the spell shows nothing\n", symbol);
    return nullptr;
}

int EfxTomeMissOf(Anim* caster) { return CheckRoundMiss(GetAnimRoundTypeAnotherSide(caster)); }

int EfxTomeX(Anim* anim) { return EfxAnimX(anim); }

void EfxTomeSound(int id, Anim* anim) { PlaySFX(id, 256, EfxTomeX(anim), 1); }

void EfxTomeHit(Anim* target, int miss, bool hitSound) {
    if (hitSound) EfxSpellHit(target, miss);
    else EfxDeliverSpellHit(target, miss);
}

Proc* EfxTomeStart(const ProcCmd* mainScript, Anim* caster) { return EfxStartSpellMain(mainScript, caster, true); }

int EfxTomeHitBgX(Anim* anim) { return anim && GetAnimPosition(anim) == 1 ? 232 : 24; }

void EfxTomeCopyMap(const u16* src, int w, int h, Anim* anim) {
    if (anim && GetAnimPosition(anim) == 0) EfxTmCpyBgHFlip(src, gBG1TilemapBuffer, w, h, 1, 256);
    else EfxTmCpyBG(src, gBG1TilemapBuffer, w, h, 1, 256);
    BG_EnableSyncByMask(2);
}

void EfxTomeWindowsOff() { gLCDControlBuffer.dispcnt &= (u16)~0xE000; }

// ---- Frame-table background ----

static u16 Options(EfxProc* p) { return (u16)p->values[5]; }
// One field with two uses: the last image shown for kTomeBgChangedImageOnly, or the palette array
// for kTomeBgPalettePerEntry. A background can therefore use only one of these two options, since
// ShowEntryImage would overwrite the array.
static const void*& LastOrPalettes(EfxProc* p) { return p->lastImage; }

Proc* StartEfxTomeBg(const ProcCmd* script, Anim* anim, const u16* table, const u32* tsaClose, const u32* tsaOther,
                     const u32* images, u16 options) {
    Proc* proc = StartEfxCountedTask(script, anim);
    EfxProc* p = Efx(proc);
    p->cursor = 0;
    p->table = table;
    p->tsaClose = tsaClose;
    p->tsaOther = tsaOther;
    p->images = images;
    p->values[1] = 0;
    p->values[5] = (s16)options;
    // Null differs from any real image, so the first entry's image is loaded even with
    // kTomeBgChangedImageOnly.
    LastOrPalettes(p) = nullptr;
    return proc;
}

static void ClearEdgeStrip(Anim* anim) {
    // Columns 29 to 31 for an anim on the right, else 0 to 2. With BG1 x at 232 = 29 x 8, columns
    // 29 to 31 are the ones that cover screen x 0 to 23.
    int first = anim && GetAnimPosition(anim) == 1 ? 29 : 0;
    for (int row = 0; row < 20; row++)
        for (int col = first; col < first + 3; col++) gBG1TilemapBuffer[row * 32 + col] = 0;
    BG_EnableSyncByMask(2);
}

static void ShowEntryImage(EfxProc* p, int i) {
    const void* image = EfxTomeLut(static_cast<const u32*>(p->images), i);
    // A null entry returns before the last image is touched, so the image already loaded stays and
    // is still the one compared against.
    if (!image) return;
    if (Options(p) & kTomeBgChangedImageOnly) {
        if (image == LastOrPalettes(p)) return;
        LastOrPalettes(p) = image;
    }
    SpellFx_RegisterBgGfx(image, 8192);
}

Proc* StartEfxTomePalBg(const ProcCmd* script, Anim* anim, const u16* table, const u32* maps, const u32* images, u16 options,
                        u32 palette) {
    Proc* proc = StartEfxTomeBg(script, anim, table, maps, maps, images, options);
    SpellFx_RegisterBgPal(HlvPtr<const void>(palette), 32);
    SpellFx_SetSomeColorEffect();
    return proc;
}

Proc* StartEfxTomeNamedBg(const ProcCmd* script, Anim* anim, const u16* table, const char* maps, const char* images,
                          u16 options, u32 palette) {
    // A name without a place on the cartridge gives a null array. The task still steps through its
    // whole table, so its length and the count do not depend on the graphics being found.
    const u32* mapArray = EfxTomeNamedLut(maps);
    const u32* imageArray = images ? EfxTomeNamedLut(images) : nullptr;
    return StartEfxTomePalBg(script, anim, table, mapArray, imageArray, options, palette);
}

void EfxTomeBgLoop(Proc* proc) {
    EfxProc* p = Efx(proc);
    u16 options = Options(p);
    if ((options & kTomeBgHitXEachFrame) && gEkrDistanceType != 0) BG_SetPosition(1, EfxTomeHitBgX(p->anim), 0);
    if (options & kTomeBgSlideX16) {
        // Runs 0, 16, ... 224 and then 224 + 16 = 240 wraps to 0, a lap of 15 frames.
        p->values[1] = (s16)((p->values[1] + 16) % 240);
        BG_SetPosition(1, p->values[1], 0);
    }
    int i = EfxStepFrames(p);
    if (options & kTomeBgOriginEachFrame) BG_SetPosition(1, 0, 0);
    // Zero or more is the entry to show now and -1 is the end of the table; any other negative
    // value leaves the picture as it is for this frame.
    if (i >= 0) {
        bool images = options & (kTomeBgImagePerEntry | kTomeBgChangedImageOnly);
        if (images && !(options & kTomeBgImageAfterMap)) ShowEntryImage(p, i);
        const void* close = EfxTomeLut(static_cast<const u32*>(p->tsaClose), i);
        const void* other = EfxTomeLut(static_cast<const u32*>(p->tsaOther), i);
        if (options & kTomeBgMap32x20) {
            const void* map = gEkrDistanceType == 0 ? close : other;
            if (map) SpellFx_WriteBgMapExt(p->anim, map, 32, 20);
        } else if (close || other) {
            // When one array has no map for this entry, the other's map stands in for both
            // distances. The 32 x 20 path above has no such fallback and shows nothing new.
            SpellFx_WriteBgMap(p->anim, close ? close : other, other ? other : close);
        }
        if (images && (options & kTomeBgImageAfterMap)) ShowEntryImage(p, i);
        if (options & kTomeBgPalettePerEntry) {
            const void* palette = EfxTomeLut(static_cast<const u32*>(LastOrPalettes(p)), i);
            if (palette) SpellFx_RegisterBgPal(palette, 32);
        }
        // Has to follow the map, which would otherwise fill the cleared columns again.
        if (((options & kTomeBgEdgeStripAtRange) && gEkrDistanceType != 0) ||
            ((options & kTomeBgEdgeStripType1) && gEkrDistanceType == 1))
            ClearEdgeStrip(p->anim);
    } else if (i == -1) {
        if (!(options & (kTomeBgEndKeepsBg1 | kTomeBgEndByProcEnd))) SpellFx_ClearBG1();
        gEfxBgSemaphore--;
        if (!(options & (kTomeBgEndKeepsBg1 | kTomeBgEndByProcEnd))) SetDefaultColorEffects_();
        Proc_Break(proc);
    }
}

// Call it after the background's start function, which sets this field to null.
void EfxTomeSetPaletteArray(Proc* proc, const u32* palettes) { LastOrPalettes(Efx(proc)) = palettes; }

// ---- Palette steps ----

Proc* StartEfxTomeBgCol(const ProcCmd* script, Anim* anim, const u16* table, u32 paletteBase, int first) {
    Proc* proc = StartEfxCountedTask(script, anim);
    EfxProc* p = Efx(proc);
    p->cursor = 0;
    p->table = table;
    p->tsaClose = AsWord(paletteBase);
    SpellFx_RegisterBgPal(HlvPtr<const u8>(paletteBase) + 32 * first, 32);
    return proc;
}

void EfxTomeBgColLoop(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        // Palettes lie 32 bytes apart, so entry 3 is read from base + 96.
        SpellFx_RegisterBgPal(HlvPtr<const u8>((u32)Word(p->tsaClose)) + 32 * i, 32);
    } else if (i == -1) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

// ---- Counted sprite ----

Proc* StartEfxTomeSprite(const ProcCmd* script, Anim* anim, Anim* sprite, int life, bool keep) {
    Proc* proc = StartEfxCountedTask(script, anim);
    EfxProc* p = Efx(proc);
    p->limit = (s16)life;
    p->variant = keep ? 1 : 0;
    p->child = sprite;
    return proc;
}

void EfxTomeSpriteLoop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The count goes up before the test: a life of 10 returns on nine frames and ends on the
    // tenth, and a life of 0 or 1 ends on the first.
    if (++p->timer < p->limit) return;
    gEfxBgSemaphore--;
    if (!p->variant && p->child) AnimDelete(static_cast<Anim*>(p->child));
    p->child = nullptr;
    Proc_Break(proc);
}
