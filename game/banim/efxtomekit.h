// Pieces the tome spells' effects share: cartridge pointer arrays, the frame-table background
// with its options, the palette steps, the counted sprite, and the small frame conventions
// (the hit on the target, the finish, sounds at an anim's x).
#pragma once
#include "game/banim/efxmagic.h"

// The sprite script an effect's sprite holds until one of its phases sets the real one: it
// shows nothing and waits.
extern const u32 AnimScr_Common[];

// Entry i of an array of cartridge addresses (program data, or an array on the cartridge);
// null without the array or when the entry is not on the cartridge.
const void* EfxTomeLut(const u32* lut, int i);
// A pointer array the game names only by symbol, where the asset table puts it on the
// cartridge; null (logged once per symbol) when the table gives none.
const u32* EfxTomeNamedLut(const char* symbol);
// Whether the caster's target dodges this round.
int EfxTomeMissOf(struct Anim* caster);
// The screen x of an anim (0 without one), where its sounds play.
int EfxTomeX(struct Anim* anim);
// A sound played at an anim's x (volume 256, mode 1).
void EfxTomeSound(int id, struct Anim* anim);
// The hit on the target: its handshake bits (hit arrived, hit delivered), the hit effects,
// and unless a miss the hit sound when `hitSound` is set.
void EfxTomeHit(struct Anim* target, int miss, bool hitSound);
// The start of a member: the spell runs, the darkening, BG1 at (0, 0), and its main task in
// tree 3 with the caster, counter 0 and the miss flag.
Proc* EfxTomeStart(const ProcCmd* mainScript, struct Anim* caster);
// A 16-bit field of the task record at a byte offset (for the few fields past 0x3A).
inline s16& EfxField16(EfxProc* p, int offset) { return *reinterpret_cast<s16*>(reinterpret_cast<u8*>(p) + offset); }
// The BG1 x for a background drawn about an anim at range: 232 on the right, 24 on the left.
int EfxTomeHitBgX(struct Anim* anim);
// Copies a w x h map (packed rows, from the unpacked map buffer) into the BG1 tile map with
// palette 1 and tile offset 256, mirrored for an anim on the left; marks BG1.
void EfxTomeCopyMap(const u16* src, int w, int h, struct Anim* anim);
// Windows off in the display-control shadow (bits 13-15).
void EfxTomeWindowsOff();

// Options of the frame-table background (kept at 0x3A).
enum : u16 {
    kTomeBgImagePerEntry = 0x0001,     // image i decompressed and 8,192 bytes queued with map i
    kTomeBgImageAfterMap = 0x0002,     // ... after the map (else before it)
    kTomeBgChangedImageOnly = 0x0004,  // ... only when it differs from the last (kept at 0x58)
    kTomeBgPalettePerEntry = 0x0008,   // palette i of the array kept at 0x58
    kTomeBgEndKeepsBg1 = 0x0010,       // its end only lowers the count (BG1 cleared by another)
    kTomeBgMap32x20 = 0x0020,          // maps of 32 x 20 entries
    kTomeBgHitXEachFrame = 0x0040,     // at range, BG1 x 232 / 24 about its anim before each step
    kTomeBgOriginEachFrame = 0x0080,   // BG1 (0, 0) after each step
    kTomeBgEdgeStripAtRange = 0x0100,  // at range, the 3 columns at its anim's edge cleared
    kTomeBgEdgeStripType1 = 0x0200,    // the same, at distance type 1 only
    kTomeBgSlideX16 = 0x0400,          // BG1 x + 16 (mod 240) each frame, y 0
    kTomeBgEndByProcEnd = 0x0800,      // its end lowers the count and ends, nothing else
};
// Starts a frame-table background task with `script` (NAME, REPEAT EfxTomeBgLoop, END) for
// the anim: count + 1, timer and cursor 0, the table, map arrays and image array (cartridge
// places of pointer arrays). Palettes, images loaded once, blend and offsets are the
// caller's.
Proc* StartEfxTomeBg(const ProcCmd* script, struct Anim* anim, const u16* table, const u32* tsaClose, const u32* tsaOther,
                     const u32* images,
                     u16 options);
void EfxTomeBgLoop(Proc* proc);
// The same with one map array for every range, and the background's 32-byte palette loaded to
// bank 1 and the spell blend set at its start.
Proc* StartEfxTomePalBg(const ProcCmd* script, struct Anim* anim, const u16* table, const u32* maps, const u32* images,
                        u16 options, u32 palette);
// The same from the pointer arrays the asset table names (`images` null: none).
Proc* StartEfxTomeNamedBg(const ProcCmd* script, struct Anim* anim, const u16* table, const char* maps, const char* images,
                          u16 options, u32 palette);
// The palette array (cartridge place) of a background with kTomeBgPalettePerEntry.
void EfxTomeSetPaletteArray(Proc* proc, const u32* palettes);

// Starts palette steps with `script` (NAME, MARK 10, REPEAT EfxTomeBgColLoop, END): count + 1,
// the 32-byte palette at base + 32 x first loaded to bank 1 at once, then palette i at each
// entry i; at the table's end the count is lowered and the task ends.
Proc* StartEfxTomeBgCol(const ProcCmd* script, struct Anim* anim, const u16* table, u32 paletteBase, int first = 0);
void EfxTomeBgColLoop(Proc* proc);

// A counted sprite task (NAME, REPEAT EfxTomeSpriteLoop, END): count + 1, the sprite kept at
// 0x60; on its `life`-th frame the count is lowered, the sprite deleted unless `keep` (its
// script ends it), and the task ends.
Proc* StartEfxTomeSprite(const ProcCmd* script, struct Anim* anim, struct Anim* sprite, int life, bool keep);
void EfxTomeSpriteLoop(Proc* proc);
