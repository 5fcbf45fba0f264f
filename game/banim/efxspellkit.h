// Pieces the longer spell animations share: the start of a member's main task, the hit on the
// target, the finish, cartridge lists of maps, images and palettes, and backgrounds described
// by a table (a frame table stepping through such lists, where BG1 sits at range, what each
// step loads).
#pragma once
#include "game/banim/efxmagic.h"
#include "port/types.h"

struct Anim;

// The main task of a member in tree 3: the caster at 0x5C, counter 0, the miss flag of the
// target's round at 0x29. `darken` starts the darkening of the cast first.
Proc* EfxStartSpellMain(const ProcCmd* script, Anim* caster, bool darken);
// The hit handshake (bits 0 and 3 of the target's state3) and the default hit effects.
void EfxDeliverSpellHit(Anim* target, int miss);
// The spell is over: the target's wait may end; `fadeBack` asks the darkening to fade back;
// the main task ends.
void EfxFinishSpell(Proc* main, bool fadeBack);
// The screen x of an anim (0 without one).
int EfxAnimX(const Anim* anim);
// The other side's anim of a sub-effect's anim.
Anim* EfxOtherSide(const Anim* anim);

// A list of cartridge places indexed from 0: a program table of addresses (0: none at that
// index), or a pointer array on the cartridge that the asset table names, or base + stride x i.
struct EfxCartList {
    const u32* table;
    const char* symbol;
    u32 base;
    u16 stride;
    u16 count;   // entries; an index past them has no place
};
constexpr EfxCartList EfxListOf(const u32* table, int count) { return {table, nullptr, 0, 0, (u16)count}; }
constexpr EfxCartList EfxListNamed(const char* symbol, int count) { return {nullptr, symbol, 0, 0, (u16)count}; }
constexpr EfxCartList EfxListStride(u32 base, int stride, int count) { return {nullptr, nullptr, base, (u16)stride, (u16)count}; }
// The place of entry i, or null (an entry not on the cartridge; a symbol the asset table does
// not give is logged once).
const void* EfxCartListEntry(const EfxCartList& list, int i);
// The cartridge place at an address, or null when it is 0.
const void* EfxCart(u32 address);

// Where BG1 sits at distance types other than 0.
enum EfxBgShift : u8 {
    EFXBG_SHIFT_NONE = 0,
    EFXBG_SHIFT_OVER,    // x 24 for an anim on the left, 232 on the right (over the anim)
    EFXBG_SHIFT_ACROSS,  // x 232 for an anim on the left, 24 on the right
};
struct EfxBgDesc {
    const u16* frames;        // frame table
    EfxCartList maps, images, palettes;   // by the frame table's index
    u32 palette;              // loaded into bank 1 at the start (0: none)
    u8 mapFirst;              // 1: map, then image; 0: image, (palette,) map
    u8 shift;                 // EfxBgShift
    u8 blankStrip;            // at range 3 x 20 entries blanked on the anim's side
    u8 forOtherSide;          // maps drawn for the other side of the anim
    u8 blend;                 // the spell blend at the start
    u8 keepColours;           // the end leaves the colour effects as they are
    u8 wide;                  // maps of 32 x 20
    u32 image = 0;            // loaded once at the start (0: none)
};
// Starts a table background (semaphore + 1; the description at 0x64).
Proc* NewEfxTableBg(const ProcCmd* script, const EfxBgDesc* desc, Anim* anim);
// The step a table background's script repeats; Draw loads and writes entry i.
void EfxTableBg_Loop(Proc* proc);
void EfxTableBg_Draw(EfxProc* p, int i);
inline const EfxBgDesc* EfxTableBgDesc(EfxProc* p) { return static_cast<const EfxBgDesc*>(p->child2); }
// The end of a background: BG1 cleared, the count lowered, the colour effects back.
void EfxEndSpellBg(Proc* proc, bool resetColours);
// BG1's x at range by the shift rule for an anim.
void EfxPlaceSpellBg(const Anim* anim, int shift);

// A palette cycle of the spell layer (bank 1): the frame table's index i loads base + 32 i;
// semaphore + 1, lowered once at its end.
Proc* NewEfxTableBgCol(const ProcCmd* script, const u16* frames, u32 base, Anim* anim);
void EfxTableBgCol_Loop(Proc* proc);

// A sprite on the anim for `life` frames (the counter raised each frame; at life the sprite is
// deleted, semaphore - 1, end); the script in all four slots.
Proc* NewEfxTimedSprite(const ProcCmd* script, Anim* anim, u32 animScript, int life);
void EfxTimedSprite_Loop(Proc* proc);
// Logs once that the asset table gives no place for the symbol.
void EfxLogMissingAsset(const char* symbol);
// Shows the work palette: its 1,024 bytes straight into palette memory, the buffer's upload
// of this frame cancelled.
void EfxShowWorkPalette();
// Unpacks a 30 x 20 map and writes it mirrored into BG1 (palette 1, tile 256) whatever the
// side, and marks BG1.
void EfxWriteBgMapMirrored(const void* tsa);
// 1 while the task still runs the script that names itself `name`.
bool EfxProcRuns(const Proc* proc, const char* name);

// Registers a spell sprite palette (32 bytes, bank 2) and image (4,096 bytes).
void EfxLoadSpellSprites(u32 palette, u32 image, int bytes = 4096);
