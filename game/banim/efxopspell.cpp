// The class reel's spells: a main task per spell that starts its background, sprite and
// colour parts on the frames of its schedule, then ends itself with its children.
#include "game/banim/efxopspell.h"
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrfxhelp.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/banimplay.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// ---- The screen's record and the loaders ----

const ClassReelSpellConfig* GetClassReelSpellConfig(const Anim* anim) {
    // The record hangs off the caster's pUnk44, which is taken to point to an EkrMainMini. A null
    // result tells the helpers below that there is no screen to draw on, and they return without
    // touching anything.
    if (!anim || !anim->pUnk44) return nullptr;
    return static_cast<const EkrMainMini*>(anim->pUnk44)->spell;
}

// One bit per background, with the number held to 0-3: background 2 gives mask 4.
static u16 BgMask(const ClassReelSpellConfig* c) { return (u16)(1 << (c->bgNumber & 3)); }

// The scroll that lines the picture up with the caster, less the screen's own offset. 92 and 148
// are mirror images across the 240-pixel screen: with bgX at 0, a caster at x 92 on side 0 and one
// at x 148 on the other side both give a scroll of 0.
void SetCRSpellBgPosition(Anim* anim, const ClassReelSpellConfig* c) {
    if (!anim || !c) return;
    int x = (GetAnimPosition(anim) == 0 ? anim->xPosition - 92 : 148 - anim->xPosition) - c->bgX;
    int y = 88 - c->bgY - anim->yPosition;
    BG_SetPosition(c->bgNumber & 3, x, y);
}

void ClearCRSpellBgTmBuf(Anim* anim) {
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    if (!c || !c->bgTilemap) return;
    // 2,048 bytes are the whole 32 by 32 map of two-byte entries, so columns 30 and 31, which
    // EfxopBG_Loop may have filled, are cleared too.
    memset(c->bgTilemap, 0, 2048);
    BG_EnableSyncByMask(BgMask(c));
}

// A nonzero choice takes scriptB, zero takes scriptA. Only the chosen script has to exist. The
// result is null when it doesn't, when the record is missing or when no sprite could be made, so
// callers must test it before moving the sprite.
Anim* CRSpellCreateFrontAnim(Anim* anim, int choice, const void* scriptA, const void* scriptB) {
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    const void* script = choice ? scriptB : scriptA;
    if (!c || !script) return nullptr;
    Anim* sprite = AnimCreate(script, 120);
    if (!sprite) return nullptr;
    // The tile number sits in the low bits, the display priority in bits 10-11 and the palette
    // bank from bit 12 up. 0x800 is priority 2. Tile base 0x100 with bank 3 gives 0x3900.
    sprite->oam2Base = (u16)(c->objTileBase + (c->objPalBank << 12) + 0x800);
    sprite->xPosition = anim->xPosition;
    sprite->yPosition = anim->yPosition;
    return sprite;
}

// An LZ77 stream whose unpacked size fits the buffer it goes to.
static bool Fits(const void* packed, u32 room) {
    // The top 24 bits of an LZ77 header hold the unpacked size: 0x00200010 means 0x2000, or 8,192
    // bytes, which just fits a buffer of 8,192. The pointer is read at once, so callers check it
    // for null first.
    u32 header = *static_cast<const u32*>(packed);
    if ((header >> 8) <= room) return true;
    PORT_LOG_LIMITED(4, "[classreel] a spell graphic of %u bytes does not fit its buffer of %u: not shown\n",
                     (unsigned)(header >> 8), (unsigned)room);
    return false;
}

// Copies a 30 by 20 picture into the 32-column screen map, straight when plain is set and mirrored
// left to right otherwise. Source rows are 30 entries apart and target rows 32: row 1, column 0 is
// source entry 30 and goes to entry 32 when plain, or to 61 when mirrored.
void CRSpell_WriteBgMap(Anim* anim, int plain, const void* map, int compressed) {
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    if (!c || !map || !c->bgTilemap) return;
    const u16* src = static_cast<const u16*>(map);
    if (compressed) {
        // The screens set 2,048 bytes aside for an unpacked map.
        if (!c->tilemapBuf || !Fits(map, 0x800)) return;
        // The rows are read from the unpacked copy, never from the packed stream, so src has to be
        // moved to the buffer after this.
        LZ77UnComp(map, c->tilemapBuf);
        src = c->tilemapBuf;
    }
    // Added to each entry rather than put in its place, so the tile and bank numbers in the source
    // count from the screen's own bases. Tile base 0x100 and bank 4 add 0x4100.
    u16 add = (u16)((c->bgPalBank << 12) + c->bgTileBase);
    for (int row = 0; row < 20; row++) {
        for (int col = 0; col < 30; col++) {
            u16 e = src[row * 30 + col];
            if (plain) {
                c->bgTilemap[row * 32 + col] = (u16)(e + add);
            } else {
                // Mirroring needs both halves: the column is reversed and each tile is turned over
                // by its horizontal flip bit, 0x400. The bit is toggled, not set, so a tile that
                // was already flipped comes out unflipped.
                c->bgTilemap[row * 32 + 29 - col] = (u16)((e ^ 0x400) + add);
            }
        }
    }
    BG_EnableSyncByMask(BgMask(c));
}

void CRSpell_RegisterBgGfx(Anim* anim, const void* image) {
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    // The image is always an LZ77 stream, whatever the layout's compressed field says; that field
    // speaks of maps only.
    if (!c || !image || !c->bgGfxBuf || !Fits(image, 8192)) return;
    LZ77UnComp(image, c->bgGfxBuf);
    // A tile takes 32 bytes, so tile base 0x100 lands at 0x06002000. The full 8,192 bytes (256
    // tiles) are moved even for a smaller image, and the tiles past its end take whatever the
    // buffer held before.
    RegisterDataMove(c->bgGfxBuf, HlvPtr<void>(0x06000000 + c->bgTileBase * 32), 8192);
}

void CRSpell_RegisterBgPal(Anim* anim, const void* palette) {
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    if (!c || !palette) return;
    // One bank is 16 colours of two bytes, read uncompressed. Bank 4 starts at byte 128 of the
    // palette buffer.
    CopyToPaletteBuffer(palette, (c->bgPalBank & 15) * 32, 32);
    EnablePaletteSync();
}

void CRSpell_RegisterObjGfx(Anim* anim, const void* image) {
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    if (!c || !image || !c->objGfxBuf || !Fits(image, 4096)) return;
    LZ77UnComp(image, c->objGfxBuf);
    // Sprite tiles start at 0x06010000. The move is always 4,096 bytes, or 128 tiles, so a new
    // sprite image replaces the earlier one at the same tile base.
    RegisterDataMove(c->objGfxBuf, HlvPtr<void>(0x06010000 + c->objTileBase * 32), 4096);
}

void CRSpell_RegisterObjPal(Anim* anim, const void* palette) {
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    if (!c || !palette) return;
    // The 16 sprite banks follow the 16 background banks in the palette buffer: sprite bank 2
    // starts at byte (16 + 2) * 32 = 576.
    CopyToPaletteBuffer(palette, (16 + (c->objPalBank & 15)) * 32, 32);
    EnablePaletteSync();
}

// ---- Graphics by name ----

static const void* Named(const char* symbol) {
    // A missing asset is logged and passed on as null. The graphics loaders ignore null and OpStep
    // takes a null frame table as finished, so a spell loses that part and the rest goes on.
    const void* p = FindContentAsset(symbol);
    if (!p) PORT_LOG_LIMITED(16, "[classreel] no cartridge place for %s: that part of the spell shows nothing\n", symbol);
    return p;
}

static u32 NamedArray(const char* symbol) {
    // A null name means that the layout has no such array, which is normal and not logged. It
    // becomes 0, and Entry gives null for 0.
    if (!symbol) return 0;
    u32 address = FindContentAssetAddress(symbol);
    if (!address) PORT_LOG_LIMITED(16, "[classreel] no cartridge place for %s: that part of the spell shows nothing\n", symbol);
    return address;
}

// Entry i of a cartridge pointer array (64 at most), or null.
constexpr int kOpArrayMax = 64;
static const void* Entry(u32 array, int i) {
    // The array's real length isn't known here, so the index is only held to 0-63. A frame table
    // must not name a frame beyond its own arrays.
    if (!array || i < 0 || i >= kOpArrayMax) return nullptr;
    u32 word = HlvPtr<const u32>(array)[i];
    // Only words inside the cartridge's address range, 0x08000000 to 0x09FFFFFF, count as
    // pointers. An empty slot therefore gives null, and the caller keeps what is already on
    // screen.
    return word >= 0x08000000 && word < 0x0A000000 ? HlvPtr<const void>(word) : nullptr;
}

// ---- The parts' task record ----

struct OpBgLayout;

// Laid over an engine Proc by the cast in Op, with the first 41 bytes left to the engine. The
// marked offsets need four-byte pointers, and the assertion below stops the build if a change
// moves anim or layout or makes the record too large.
struct EfxOpProc {
    u8 header[41];
    u8 kind;               // 0x29
    u8 pad2A[2];
    // Background and colour tasks leave this to EfxAdvanceFrameLut through OpStep; the sprite
    // tasks and the Flux main task count it up by one per step.
    s16 timer;             // 0x2C
    s16 limit;             // 0x2E: a sprite's life
    s32 cursor;            // 0x30
    const u16* frames;     // 0x34: frame table (from the cartridge)
    u32 maps;              // 0x38: pointer arrays
    u32 images;            // 0x3C
    u32 palettes;          // 0x40
    const u8* colours;     // 0x44: a colour task's palette row 0
    Anim* anim;            // 0x48: the caster
    // Owned by the sprite tasks, whose end handler deletes it. The Flux main task instead keeps a
    // Proc pointer here through a cast, so EfxopOBJ_OnEnd must never be used on that task.
    Anim* sprite;          // 0x4C
    const OpBgLayout* layout;  // 0x50
    s16 phase;             // 0x54
};
static_assert(sizeof(EfxOpProc) <= 108 && offsetof(EfxOpProc, anim) == 0x48 && offsetof(EfxOpProc, layout) == 0x50);

static EfxOpProc* Op(Proc* proc) { return reinterpret_cast<EfxOpProc*>(proc); }

// A frame table read from the cartridge stops after 256 entries even without its end mark.
static int OpStep(EfxOpProc* p) {
    // Callers take zero or more as a new frame to show, -1 as the end, and other negative values
    // as nothing to do in this step. A missing table reports the end at once, so its task finishes
    // on its first step.
    if (!p->frames || p->cursor >= 256) return -1;
    // The helper works on a 16-bit cursor while the record holds 32 bits, so the position goes
    // through a local copy and must be stored back, or the table would never advance.
    s16 cursor = (s16)p->cursor;
    int i = EfxAdvanceFrameLut(&p->timer, &cursor, p->frames);
    p->cursor = cursor;
    return i;
}

// Clears all the fields that the steps read, since only the starters know which of them a part
// needs. A field that a starter leaves alone then reads as absent: no frame table, no sprite, no
// arrays.
static EfxOpProc* StartPart(const ProcCmd* script, Proc* parent, Anim* anim) {
    EfxOpProc* p = Op(Proc_Start(script, parent));
    if (!p) return nullptr;
    p->timer = p->limit = p->phase = 0;
    p->cursor = 0;
    p->frames = nullptr;
    p->maps = p->images = p->palettes = 0;
    p->colours = nullptr;
    p->anim = anim;
    p->sprite = nullptr;
    p->layout = nullptr;
    return p;
}

// ---- Backgrounds ----

enum OpBgExtra : u8 { kOpBgPlain = 0, kOpBgThunderEdge = 1, kOpBgStonePalettes = 2 };

// Holds asset names, which StartBg looks up. A null name in maps, images, palettes, palette or
// image leaves that part out. The task keeps a pointer to the layout and reads it at every step,
// so a layout has to outlive its task.
struct OpBgLayout {
    const char* frames;     // the frame table
    const char* maps;       // pointer arrays by frame value
    const char* images;
    const char* palettes;
    const char* palette;    // loaded once at the start
    const char* image;
    // Passed on inverted as the plain argument of CRSpell_WriteBgMap: 1 draws the picture flipped.
    u8 mirrored;
    u8 compressed;
    u8 extra;
};

// Each new frame loads whichever of image, palette and map it has, all with the same index. At the
// end of the table the map is wiped and the colour effects are reset before the task breaks out of
// its loop. That cleanup belongs to this path alone and isn't run by an end handler.
static void EfxopBG_Loop(Proc* proc) {
    EfxOpProc* p = Op(proc);
    const OpBgLayout* s = p->layout;
    int i = OpStep(p);
    if (i >= 0) {
        if (const void* image = Entry(p->images, i)) CRSpell_RegisterBgGfx(p->anim, image);
        if (const void* palette = Entry(p->palettes, i)) CRSpell_RegisterBgPal(p->anim, palette);
        if (const void* map = Entry(p->maps, i)) CRSpell_WriteBgMap(p->anim, !s->mirrored, map, s->compressed);
        const ClassReelSpellConfig* c = GetClassReelSpellConfig(p->anim);
        if (s->extra == kOpBgThunderEdge && c && c->bgTilemap) {
            // The picture fills 30 of the map's 32 columns, and the scroll can bring the other two
            // into view. Frame 0 fills them with tile 31 of the image, frame 1 with tile 80, and
            // later frames blank them. With tile base 0x100 and bank 4, frame 0 writes 0x411F.
            u16 tile = i == 0 ? c->bgTileBase + 31 : i == 1 ? c->bgTileBase + 80 : 0;
            u16 e = tile ? (u16)(tile + (c->bgPalBank << 12)) : 0;
            for (int row = 0; row < 20; row++) c->bgTilemap[row * 32 + 30] = c->bgTilemap[row * 32 + 31] = e;
            BG_EnableSyncByMask(BgMask(c));
        }
        // The stone layout has no palette array, so these two frames change its colours by name.
        // Frames after 18 keep the second palette.
        if (s->extra == kOpBgStonePalettes && (i == 17 || i == 18))
            CRSpell_RegisterBgPal(p->anim, Named(i == 17 ? "Pal_StoneBg_086C792C" : "Pal_StoneBg_086C794C"));
    } else if (i == -1) {
        ClearCRSpellBgTmBuf(p->anim);
        SetDefaultColorEffects_();
        Proc_Break(proc);
    }
}

// The script repeats one step until EfxopBG_Loop breaks, then ends. The text may differ from the
// symbol: the Flux tasks are called efxopMistyrain.
#define OP_BG_SCRIPT(name, text) \
    const ProcCmd name[] = {PROC_NAME(text), PROC_REPEAT(EfxopBG_Loop), PROC_END}

OP_BG_SCRIPT(ProcScr_efxopFireBG, "efxopFireBG");
OP_BG_SCRIPT(ProcScr_efxopThunderBG, "efxopThunderBG");
OP_BG_SCRIPT(ProcScr_efxopHealBG, "efxopHealBG");
OP_BG_SCRIPT(ProcScr_efxopLightBG, "efxopLightBG");
OP_BG_SCRIPT(ProcScr_efxopFluxBG, "efxopMistyrainBG");
OP_BG_SCRIPT(ProcScr_efxopFluxBG2, "efxopMistyrainBG2");
OP_BG_SCRIPT(ProcScr_efxopEvilEyeBG, "efxopEvileyeBG");
OP_BG_SCRIPT(ProcScr_efxopStoneBG, "efxopStoneBG");

static EfxOpProc* StartBg(const ProcCmd* script, Proc* parent, Anim* anim, const OpBgLayout* s) {
    EfxOpProc* p = StartPart(script, parent, anim);
    if (!p) return nullptr;
    // EfxopBG_Loop follows this pointer without a check, so it has to be set before the task takes
    // its first step.
    p->layout = s;
    p->frames = static_cast<const u16*>(Named(s->frames));
    p->maps = NamedArray(s->maps);
    p->images = NamedArray(s->images);
    p->palettes = NamedArray(s->palettes);
    if (s->palette) CRSpell_RegisterBgPal(anim, Named(s->palette));
    if (s->image) CRSpell_RegisterBgGfx(anim, Named(s->image));
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    if (c && c->onBackground) c->onBackground();
    // Placed after the screen's hook, so this scroll stands even if the hook set another.
    SetCRSpellBgPosition(anim, c);
    return p;
}

// ---- Sprites ----

static void EfxopOBJ_OnEnd(Proc* proc) {
    EfxOpProc* p = Op(proc);
    // Runs however the task ends, whether its life is over or its parent takes it along, so the
    // sprite can't outlive the task that owns it.
    if (p->sprite) AnimDelete(p->sprite);
    p->sprite = nullptr;
}

static void EfxopOBJ_Loop(Proc* proc) {
    EfxOpProc* p = Op(proc);
    // A life of 51 ends on the 51st step.
    if (++p->timer >= p->limit) Proc_Break(proc);
}

#define OP_OBJ_SCRIPT(name, text) \
    const ProcCmd name[] = {PROC_NAME(text), PROC_ONEND(EfxopOBJ_OnEnd), PROC_REPEAT(EfxopOBJ_Loop), PROC_END}

OP_OBJ_SCRIPT(ProcScr_efxopFireOBJ, "efxopFireOBJ");
OP_OBJ_SCRIPT(ProcScr_efxopThunderOBJ, "efxopThunderOBJ");
OP_OBJ_SCRIPT(ProcScr_efxopHealOBJ, "efxopLiveOBJ");
OP_OBJ_SCRIPT(ProcScr_efxopEvilEyeOBJ, "efxopEvileyeOBJ");
OP_OBJ_SCRIPT(ProcScr_efxopStoneOBJ, "efxopStoneOBJ");

// The two scripts are alternatives picked by choice, as in CRSpellCreateFrontAnim, and life is
// counted in steps of the sprite's task.
struct OpObjSpec {
    const char* scriptA;
    const char* scriptB;
    int choice;
    const char* palette;
    const char* image;
    s16 life;
};

// The sprite at (x, y) from the caster (before the screen's offsets).
static EfxOpProc* StartObj(const ProcCmd* script, Proc* parent, Anim* anim, const OpObjSpec& s, int dx, int dy) {
    EfxOpProc* p = StartPart(script, parent, anim);
    if (!p) return nullptr;
    p->limit = s.life;
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    Anim* sprite = CRSpellCreateFrontAnim(anim, s.choice, s.scriptA ? Named(s.scriptA) : nullptr,
                                          s.scriptB ? Named(s.scriptB) : nullptr);
    p->sprite = sprite;
    if (sprite && c) {
        // Replaces the position copied from the caster. A caster at x 100 with dx -8 and a screen
        // offset of 4 puts the sprite at x 96. If no sprite was made, the task still runs out its
        // life with nothing to show.
        sprite->xPosition = (s16)(anim->xPosition + dx + c->spriteDx);
        sprite->yPosition = (s16)(anim->yPosition + dy + c->spriteDy);
    }
    CRSpell_RegisterObjPal(anim, Named(s.palette));
    CRSpell_RegisterObjGfx(anim, Named(s.image));
    return p;
}

// ---- Colour tasks ----

static void EfxopBGCOL_OnEnd(Proc* proc) {
    // Cleared only if it still names this task, since a newer colour task may have taken the
    // pointer in the meantime.
    if (gpActiveCRSpellBgColorProc == proc) gpActiveCRSpellBgColorProc = nullptr;
}

static void EfxopBGCOL_Loop(Proc* proc) {
    EfxOpProc* p = Op(proc);
    int v = OpStep(p);
    // The frame value picks a row of 32 bytes: value 2 reads from byte 64. The row goes to the
    // same bank as the background's own palette and replaces it.
    if (v >= 0 && p->colours) CRSpell_RegisterBgPal(p->anim, p->colours + 32 * v);
    else if (v == -1) Proc_Break(proc);
}

#define OP_COL_SCRIPT(name, text)                                                                        \
    const ProcCmd name[] = {PROC_NAME(text), PROC_MARK(10), PROC_ONEND(EfxopBGCOL_OnEnd), PROC_REPEAT(EfxopBGCOL_Loop), \
                            PROC_END}

OP_COL_SCRIPT(ProcScr_efxopThunderBGCOL, "efxopThunderBGCOL");
OP_COL_SCRIPT(ProcScr_efxopHealBGCOL, "efxopLiveBGCOL");

static void StartColour(const ProcCmd* script, Anim* anim, const char* frames, const char* colours) {
    // Started under the tree root and not under the spell, so ending the main task doesn't end it.
    // It stops at the end of its table or through EndActiveClassReelBgColorProc.
    EfxOpProc* p = StartPart(script, PROC_TREE(3), anim);
    if (!p) return;
    p->frames = static_cast<const u16*>(Named(frames));
    p->colours = static_cast<const u8*>(Named(colours));
    gpActiveCRSpellBgColorProc = reinterpret_cast<Proc*>(p);
}

// ---- The active spell ----

void ResetClassReelSpell() {
    // Only forgets the two tasks and ends neither. To stop running ones, use EndClassReelSpell.
    gpActiveClassReelSpellProc = nullptr;
    gpActiveCRSpellBgColorProc = nullptr;
}

void EndActiveClassReelSpell() {
    Proc* proc = gpActiveClassReelSpellProc;
    // Cleared before the task is ended, so its end handler finds nothing to clear and a second
    // call does nothing.
    gpActiveClassReelSpellProc = nullptr;
    if (proc) Proc_End(proc);
}

void EndActiveClassReelBgColorProc() {
    Proc* proc = gpActiveCRSpellBgColorProc;
    gpActiveCRSpellBgColorProc = nullptr;
    if (proc) Proc_End(proc);
}

void EndClassReelSpell() {
    EndActiveClassReelSpell();
    EndActiveClassReelBgColorProc();
}

static void OpMain_OnEnd(Proc* proc) {
    // A spell that ends late must not wipe the pointer of one started after it, hence the
    // comparison.
    if (gpActiveClassReelSpellProc == proc) gpActiveClassReelSpellProc = nullptr;
}

// The last step of every spell. A spell started while this one ran took the pointer: this
// call then ends that newer spell, and this one ends by reaching its script's end (the
// game's own way).
static void OpMain_End(Proc*) { EndActiveClassReelSpell(); }

// The main tasks wait a frame before their first step, so the caster is in place by then.
static EfxOpProc* StartMain(const ProcCmd* script, Anim* anim, bool active) {
    Proc* proc = Proc_Start(script, PROC_TREE(3));
    if (!proc) return nullptr;
    EfxOpProc* p = Op(proc);
    p->anim = anim;
    // Just anim, timer and sprite are set here, unlike in StartPart, so a main task must not read
    // the other fields. efxopFlux_Loop needs the timer to begin at 0 for its schedule.
    p->timer = 0;
    p->sprite = nullptr;
    if (active) gpActiveClassReelSpellProc = proc;
    return p;
}

static Anim* CasterOf(Proc* proc) { return Op(proc)->anim; }

// ---- Fire ----

static const OpBgLayout kFireBg = {"FrameLut_Fire_ClassReel", "TsaArray_Fire_ClassReel", nullptr, nullptr,
                                 "Pal_FireSpellBg", "Img_FireSpellBg", 0, 1, kOpBgPlain};
static const OpObjSpec kFireObj = {"AnimScr_EfxFireOBJ_L_Front", "AnimScr_EfxFireOBJ_L_Front", 1,
                                   "Pal_FireSpellSprites", "Img_FireSpellSprites", 51};

static void efxopFire_Parts(Proc* proc) {
    Anim* anim = CasterOf(proc);
    // Both parts are children of the main task and go with it when it ends after its 50-frame
    // sleep. The sprite's own life of 51 is about the same length.
    StartBg(ProcScr_efxopFireBG, proc, anim, &kFireBg);
    StartObj(ProcScr_efxopFireOBJ, proc, anim, kFireObj, GetAnimPosition(anim) == 0 ? -8 : 8, 8);
}

const ProcCmd ProcScr_efxopFire[] = {
    PROC_NAME("efxopFire"), PROC_ONEND(OpMain_OnEnd), PROC_YIELD, PROC_CALL(efxopFire_Parts), PROC_SLEEP(50),
    PROC_CALL(OpMain_End),  PROC_END,
};

// ---- Thunder ----

static const OpBgLayout kThunderBg = {"FrameLut_Thunder_ClassReel", "TsaArray_Thunder_ClassReel", nullptr, nullptr,
                                    "Pal_ThunderSpellBg", "Img_ThunderSpellBg", 1, 1, kOpBgThunderEdge};
static const OpObjSpec kThunderObj = {"AnimScr_EfxThunderOBJ_L", "AnimScr_EfxThunderOBJ_R", 1,
                                      "Pal_BoltingSprites", "Img_BoltingSprites", 51};

static void efxopThunder_Parts(Proc* proc) {
    Anim* anim = CasterOf(proc);
    // The background and the colour task hang under the tree root, so they may run on to the end
    // of their tables after the main task is gone. Only the bolt's sprite ends with the spell.
    StartBg(ProcScr_efxopThunderBG, PROC_TREE(3), anim, &kThunderBg);
    StartColour(ProcScr_efxopThunderBGCOL, anim, "FrameLut_ThunderCol_ClassReel", "Pal_ThunderSpellBg");
    StartObj(ProcScr_efxopThunderOBJ, proc, anim, kThunderObj, GetAnimPosition(anim) == 0 ? 56 : -56, 0);
}

const ProcCmd ProcScr_efxopThunder[] = {
    PROC_NAME("efxopThunder"), PROC_ONEND(OpMain_OnEnd), PROC_YIELD, PROC_CALL(efxopThunder_Parts), PROC_SLEEP(50),
    PROC_CALL(OpMain_End),     PROC_END,
};

// ---- Heal ----

static const OpBgLayout kHealBg = {"FrameLut_Heal_ClassReel", "TsaArray_Heal_ClassReel", nullptr, nullptr,
                                 nullptr, "Img_HealSpellBg", 0, 0, kOpBgPlain};
static const OpObjSpec kHealObj = {"AnimScr_EfxLiveOBJ1", "AnimScr_EfxLiveOBJ1", 0,
                                   "Pal_HealSprites_Sparkles", "Img_HealSprites_Sparkles", 51};

static void efxopHeal_Parts(Proc* proc) {
    Anim* anim = CasterOf(proc);
    StartObj(ProcScr_efxopHealOBJ, PROC_TREE(3), anim, kHealObj, 0, 0);
    EfxOpProc* bg = StartBg(ProcScr_efxopHealBG, PROC_TREE(3), anim, &kHealBg);
    // OpMain_End in the heal's script therefore acts on the background, and the main task ends by
    // reaching the end of its script. This is also why that script has no OpMain_OnEnd.
    gpActiveClassReelSpellProc = reinterpret_cast<Proc*>(bg);
    StartColour(ProcScr_efxopHealBGCOL, anim, "FrameLut_HealCol_ClassReel", "Pal_HealSpellBg");
    // The blend begins at weights 0 and 16, which hides the new background at first. The first of
    // the two tasks below goes from 0 to 16 and the later one back from 16 to 0. The layout has no
    // palette because the colour task supplies it.
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    NewEfxALPHA(anim, 1, 13, 0, 16, 0);
    NewEfxALPHA(anim, 35, 26, 16, 0, 0);
}

const ProcCmd ProcScr_efxopHeal[] = {
    PROC_NAME("efxopLive"), PROC_YIELD, PROC_CALL(efxopHeal_Parts), PROC_SLEEP(70), PROC_CALL(OpMain_End), PROC_END,
};

// ---- Light ----

static const OpBgLayout kLightBg = {"FrameLut_Light_ClassReel", "TsaArray_Light_ClassReel", "ImgArray_Light_ClassReel",
                                  "PalArray_Light_ClassReel", nullptr, nullptr, 1, 1, kOpBgPlain};

// Images and palettes both come from arrays here, so nothing is loaded at the start and the first
// frame has to bring its own.
static void efxopLight_Parts(Proc* proc) { StartBg(ProcScr_efxopLightBG, proc, CasterOf(proc), &kLightBg); }

const ProcCmd ProcScr_efxopLight[] = {
    PROC_NAME("efxopLight"), PROC_ONEND(OpMain_OnEnd), PROC_YIELD, PROC_CALL(efxopLight_Parts), PROC_SLEEP(50),
    PROC_CALL(OpMain_End),   PROC_END,
};

// ---- Flux ----

static const OpBgLayout kFluxBg = {"FrameLut_Flux_ClassReel", "TsaArray_Flux_ClassReel", "ImgArray_Flux_ClassReel",
                                 nullptr, "Pal_0862A2D0", nullptr, 1, 1, kOpBgPlain};
static const OpBgLayout kFluxBg2 = {"FrameLut_Flux2_ClassReel", "TsaArray_Flux2_ClassReel", "ImgArray_Flux2_ClassReel",
                                  nullptr, "Pal_0862A2F0", nullptr, 0, 1, kOpBgPlain};

// The orb, the tendrils and the sigil one after another on one sprite.
static void SwitchSprite(Anim* sprite, const char* script) {
    // If the script is missing, the sprite keeps playing the one it has.
    const u32* s = static_cast<const u32*>(Named(script));
    if (!sprite || !s) return;
    // Start and current position move together, so that a script that loops returns to its own
    // beginning and not to the old one's. Zeroing the timer drops the wait left over from the old
    // script.
    sprite->pScrStart = sprite->pScrCurrent = s;
    sprite->timer = 0;
}

// Each image is loaded over the one before it, so script and image must change in the same step.
// The orb shows until step 32, the tendrils for 11 steps and the sigil for 22, until step 65.
static void efxopFluxOBJ_Loop(Proc* proc) {
    EfxOpProc* p = Op(proc);
    int t = ++p->timer;
    if (t == 32) {
        SwitchSprite(p->sprite, "AnimScr_EfxMistyRainObj2");
        CRSpell_RegisterObjGfx(p->anim, Named("Img_FluxAnimSprites_Tendrils"));
    } else if (t == 43) {
        SwitchSprite(p->sprite, "AnimScr_EfxMistyRainObj3");
        CRSpell_RegisterObjGfx(p->anim, Named("Img_FluxAnimSprites_SigilVoid"));
    } else if (t == 65) {
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxopFluxOBJ[] = {
    PROC_NAME("efxopMistyrainOBJ"),
    PROC_ONEND(EfxopOBJ_OnEnd),
    PROC_REPEAT(efxopFluxOBJ_Loop),
    PROC_END,
};

static void efxopFluxOBJ2_Loop(Proc* proc) {
    EfxOpProc* p = Op(proc);
    int t = ++p->timer;
    // Restarts the script at steps 14, 54, 94 and so on, and never breaks by itself. The Flux main
    // task starts this one at 75 and ends it at 114, about 39 steps later, so in that schedule
    // only the first restart comes up.
    if (t >= 14 && (t - 14) % 40 == 0) SwitchSprite(p->sprite, "AnimScr_EfxMistyRainObj5");
}

const ProcCmd ProcScr_efxopFluxOBJ2[] = {
    PROC_NAME("efxopMistyrainOBJ2"),
    PROC_ONEND(EfxopOBJ_OnEnd),
    PROC_REPEAT(efxopFluxOBJ2_Loop),
    PROC_END,
};

static void StartFluxSprite(Proc* parent, Anim* anim) {
    EfxOpProc* p = StartPart(ProcScr_efxopFluxOBJ, parent, anim);
    if (!p) return;
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    // CRSpellCreateFrontAnim refuses a null script, so the sprite is made with an empty one and
    // given its real script below. If that script is missing, the sprite exists but shows nothing.
    p->sprite = CRSpellCreateFrontAnim(anim, 0, AnimScr_BanimEmpty, AnimScr_BanimEmpty);
    if (p->sprite && c) {
        p->sprite->xPosition = (s16)(p->sprite->xPosition + c->spriteDx);
        p->sprite->yPosition = (s16)(p->sprite->yPosition + c->spriteDy);
    }
    SwitchSprite(p->sprite, "AnimScr_EfxMistyRainObj1");
    CRSpell_RegisterObjPal(anim, Named("Pal_FluxAnimSprites"));
    CRSpell_RegisterObjGfx(anim, Named("Img_FluxAnimSprites_Orb"));
}

// Loads no image or palette of its own: it draws with the palette and the sigil tiles that the
// first sprite's task left in place, some 16 steps before this one starts. The task is returned
// because its owner has to end it.
static Proc* StartFluxSprite2(Proc* parent, Anim* anim) {
    EfxOpProc* p = StartPart(ProcScr_efxopFluxOBJ2, parent, anim);
    if (!p) return nullptr;
    const void* script = Named("AnimScr_EfxMistyRainObj4");
    p->sprite = CRSpellCreateFrontAnim(anim, 0, script, script);
    if (p->sprite) {
        p->sprite->xPosition = (s16)(p->sprite->xPosition - 56);
        p->sprite->yPosition = (s16)(p->sprite->yPosition - 4);
        p->sprite->drawLayerPriority = 20;
        // Needed after a change of drawLayerPriority, so that the sprite list follows the new
        // order.
        AnimSort();
    }
    return reinterpret_cast<Proc*>(p);
}

// One counter drives the whole spell: background at 1, first sprite at 16, second at 75, second
// background at 94, end of the loop at 114. The first sprite lives 65 steps, to about 81, so the
// two sprites overlap briefly.
static void efxopFlux_Loop(Proc* proc) {
    EfxOpProc* p = Op(proc);
    Anim* anim = CasterOf(proc);
    int t = ++p->timer;
    if (t == 1) {
        const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
        // The nudge is overwritten at once by the placement that follows it.
        if (c) {
            auto& ofs = gLCDControlBuffer.bgoffset[1];
            ofs.x = (u16)(ofs.x + (GetAnimPosition(anim) == 0 ? 4 : -4));
            ofs.y = (u16)(ofs.y + 8);
        }
        StartBg(ProcScr_efxopFluxBG, proc, anim, &kFluxBg);
    }
    if (t == 16) StartFluxSprite(proc, anim);
    if (t == 75) p->sprite = reinterpret_cast<Anim*>(StartFluxSprite2(proc, anim));
    if (t == 94) {
        StartBg(ProcScr_efxopFluxBG2, proc, anim, &kFluxBg2);
        // Weights in sixteenths: 10 for the first layer and 7 for the one behind it.
        SetBlendConfig(BLEND_ALPHA, 10, 7, 0);
    }
    if (t == 114) {
        // The field holds the task here, not a sprite. Ending the task runs EfxopOBJ_OnEnd, which
        // deletes the sprite.
        if (p->sprite) Proc_End(reinterpret_cast<Proc*>(p->sprite));
        p->sprite = nullptr;
        Proc_Break(proc);
    }
}

// The sleep after the loop keeps the main task alive as the parent of the second background;
// without it, that background would be cut off at once. The whole spell takes about 114 + 170 =
// 284 frames.
const ProcCmd ProcScr_efxopFlux[] = {
    PROC_NAME("efxopMistyrain"), PROC_ONEND(OpMain_OnEnd), PROC_REPEAT(efxopFlux_Loop), PROC_SLEEP(170),
    PROC_CALL(OpMain_End),       PROC_END,
};

// ---- The dragon's breath ----

constexpr int kBanimRowSefra = 196;

// Starts no background and no sprite: the spell only changes sprite palettes and then stays active
// for its sleep.
static void efxopSefra_Palette(Proc*) {
    u32 count = *HlvPtr<const u32>(kRomBanimTableLength);
    // Rows count from 0, so a table of exactly 196 has 195 as its last row and is refused.
    if ((u32)kBanimRowSefra >= count) {
        PORT_LOG_LIMITED(1, "[classreel] no battle animation %d: the breath keeps the palettes\n", kBanimRowSefra);
        return;
    }
    const BanimRow* row = HlvPtr<const BanimRow>(kRomBanimTable) + kBanimRowSefra;
    const void* packed = row->palettes >= 0x08000000 && row->palettes < 0x0A000000 ? HlvPtr<const void>(row->palettes) : nullptr;
    if (!packed || !Fits(packed, sizeof gPal_Banim)) return;
    LZ77UnComp(packed, gPal_Banim);
    // The same 16 colours, taken from 16 entries into the unpacked data, go to sprite banks 2 and
    // 3, at bytes 576 and 608 of the palette buffer.
    CopyToPaletteBuffer(gPal_Banim + 16, (16 + 2) * 32, 32);
    CopyToPaletteBuffer(gPal_Banim + 16, (16 + 3) * 32, 32);
    EnablePaletteSync();
}

const ProcCmd ProcScr_efxopSefra[] = {
    PROC_NAME("efxopSefra"), PROC_ONEND(OpMain_OnEnd), PROC_YIELD, PROC_CALL(efxopSefra_Palette), PROC_SLEEP(50),
    PROC_CALL(OpMain_End),   PROC_END,
};

// ---- The evil eye ----

static const OpObjSpec kEvilEyeObj = {"AnimScr_086C978C", "AnimScr_086C95C0", 1, "Pal_086C93FC", "Img_086C90A4", 61};
static const OpBgLayout kEvilEyeBg = {"FrameLut_EvilEye_ClassReel", "TsaArray_EvilEye_ClassReel",
                                    "ImgArray_EvilEye_ClassReel", "PalArray_EvilEye_ClassReel", nullptr, nullptr, 0, 1,
                                    kOpBgPlain};

// The offset is the same on either side. With a life of 61 the sprite ends by itself, while the
// main task goes on for 24 + 72 = 96 frames.
static void efxopEvilEye_Sprite(Proc* proc) { StartObj(ProcScr_efxopEvilEyeOBJ, proc, CasterOf(proc), kEvilEyeObj, -56, 24); }
static void efxopEvilEye_Bg(Proc* proc) { StartBg(ProcScr_efxopEvilEyeBG, proc, CasterOf(proc), &kEvilEyeBg); }

const ProcCmd ProcScr_efxopEvilEye[] = {
    PROC_NAME("efxopEvileye"), PROC_ONEND(OpMain_OnEnd), PROC_YIELD, PROC_CALL(efxopEvilEye_Sprite), PROC_SLEEP(24),
    PROC_CALL(efxopEvilEye_Bg), PROC_SLEEP(72), PROC_CALL(OpMain_End), PROC_END,
};

// ---- Stone ----

static const OpObjSpec kStoneObj = {"AnimScr_EfxStone", "AnimScr_EfxStone", 0, "Pal_StoneSprites", "Img_StoneSprites", 201};
static const OpBgLayout kStoneBg = {"FrameLut_Stone_ClassReel", "TsaArray_Stone_ClassReel", "ImgArray_Stone_ClassReel",
                                  nullptr, "Pal_StoneBg", nullptr, 0, 1, kOpBgStonePalettes};

static void efxopStone_Sprite(Proc* proc) {
    EfxOpProc* p = StartObj(ProcScr_efxopStoneOBJ, proc, CasterOf(proc), kStoneObj, -56, 12);
    if (p && p->sprite) {
        p->sprite->drawLayerPriority = 20;
        // Moves the sprite from priority 2 to 3, the rearmost, so that backgrounds of a lower
        // priority number cover it: 0x3900 becomes 0x3D00. Tile and palette bits stay as they
        // were.
        p->sprite->oam2Base = (u16)((p->sprite->oam2Base & ~0x0C00) | 0x0C00);
        AnimSort();
    }
}
static void efxopStone_Bg(Proc* proc) { StartBg(ProcScr_efxopStoneBG, proc, CasterOf(proc), &kStoneBg); }

// The sprite's life of 201 spans both sleeps, 62 + 138 = 200 frames, so it stays on screen while
// the background plays over its second part.
const ProcCmd ProcScr_efxopStone[] = {
    PROC_NAME("efxopStone"), PROC_ONEND(OpMain_OnEnd), PROC_YIELD, PROC_CALL(efxopStone_Sprite), PROC_SLEEP(62),
    PROC_CALL(efxopStone_Bg), PROC_SLEEP(138), PROC_CALL(OpMain_End), PROC_END,
};

// ---- The starters ----

static void StartSpell(const ProcCmd* script, Anim* anim, bool active) {
    // Without a caster nothing is started or logged. The record is checked here once, before a
    // task exists, though the parts check it again when they draw.
    if (!anim) return;
    if (!GetClassReelSpellConfig(anim)) {
        PORT_LOG_LIMITED(1, "[classreel] a spell without the screen's spell record: nothing shown\n");
        return;
    }
    StartMain(script, anim, active);
}

// Fills the place of kind 0 in the table, so that kind can be called like the others and shows
// nothing.
void StartClassReelSpellAnimDummy(Anim*) {}
void StartClassReelSpellAnimFire(Anim* anim) { StartSpell(ProcScr_efxopFire, anim, true); }
void StartClassReelSpellAnimThunder(Anim* anim) { StartSpell(ProcScr_efxopThunder, anim, true); }
// The heal's background task, not its main task, is the active spell.
void StartClassReelSpellAnimHeal(Anim* anim) { StartSpell(ProcScr_efxopHeal, anim, false); }
void StartClassReelSpellAnimLight(Anim* anim) { StartSpell(ProcScr_efxopLight, anim, true); }
void StartClassReelSpellAnimFlux(Anim* anim) { StartSpell(ProcScr_efxopFlux, anim, true); }
void StartClassReelSpellAnimSefra(Anim* anim) { StartSpell(ProcScr_efxopSefra, anim, true); }
void StartClassReelSpellAnimEvilEye(Anim* anim) { StartSpell(ProcScr_efxopEvilEye, anim, true); }
void StartClassReelSpellAnimStone(Anim* anim) { StartSpell(ProcScr_efxopStone, anim, true); }

// Indexed by the record's kind, so the order is part of the data's meaning: kind 5 is Flux. A new
// kind needs its starter at the matching place and a larger kClassReelSpellKinds.
const ClassReelSpellStart gClassReelSpellAnimFuncLut[kClassReelSpellKinds] = {
    StartClassReelSpellAnimDummy, StartClassReelSpellAnimFire,  StartClassReelSpellAnimThunder,
    StartClassReelSpellAnimHeal,  StartClassReelSpellAnimLight, StartClassReelSpellAnimFlux,
    StartClassReelSpellAnimSefra, StartClassReelSpellAnimEvilEye, StartClassReelSpellAnimStone,
};

void StartClassReelSpellAnim(Anim* anim) {
    const ClassReelSpellConfig* c = GetClassReelSpellConfig(anim);
    if (!c) {
        PORT_LOG_LIMITED(1, "[classreel] command 14 without the screen's spell record: nothing shown\n");
        return;
    }
    // The kind comes from the screen's record and picks a function pointer, so a value past the
    // table has to be stopped before the call.
    if (c->kind >= kClassReelSpellKinds) {
        PORT_LOG_LIMITED(4, "[classreel] spell kind %u is none of the %d: nothing shown\n", (unsigned)c->kind, kClassReelSpellKinds);
        return;
    }
    gClassReelSpellAnimFuncLut[c->kind](anim);
}
