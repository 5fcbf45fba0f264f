// A stand-alone battle animation (class reel and previews): one unit's front and back anims
// driven by a tree-4 proc that carries out their command bytes once per frame.
#pragma once
#include <initializer_list>
#include "port/types.h"

struct Anim;
struct Proc;
struct ProcCmd;

// One row of the battle-animation table (in the cartridge image, kRomBanimTable): a name,
// then LZ77 streams of the mode table, the script block and the palettes, and the sprite-data
// bases of the right- and left-facing frames.
struct BanimRow {
    char name[12];
    u32 modes;
    u32 script;
    u32 oamRight;
    u32 oamLeft;
    u32 palettes;
};
static_assert(sizeof(BanimRow) == 32 && offsetof(BanimRow, modes) == 12 && offsetof(BanimRow, palettes) == 28);
// A row of the table holds an animation only when its five words point into the cartridge (a
// row the table leaves empty, or one with a stray word, is no animation).
inline bool BanimRowOnCartridge(const BanimRow* row) {
    for (u32 word : {row->modes, row->script, row->oamRight, row->oamLeft, row->palettes})
        if (word < 0x08000000 || word >= 0x0A000000) return false;
    return true;
}
constexpr u32 kRomBanimTable = 0x08EF0020;
constexpr u32 kRomBanimTableLength = 0x08EF001C;   // the number of rows
// The row whose animation has no back layer.
constexpr int kBanimRowNoBack = 196;

// The caller's record of one stand-alone animation; the buffers are the caller's.
struct EkrMainMini {
    s16 x, y;               // 0x00
    u16 bid;                // 0x04: row of the battle-animation table
    u16 roundType;          // 0x06
    u16 paletteIndex;       // 0x08: which palette of the row
    u16 paletteSlot;        // 0x0A: object palette 0-15 it is copied to
    u16 oam2Base;           // 0x0C: tile and priority of both anims
    u16 facingRight;        // 0x0E: 1 takes the right-facing frames
    struct Anim* front;     // 0x10
    struct Anim* back;      // 0x14
    u8* modesBuf;           // 0x18
    u8* scriptBuf;          // 0x1C
    u16* paletteBuf;        // 0x20
    u8* imageBuf;           // 0x24: 0x2000 bytes, the unpacked sheet
    struct Proc* proc;      // 0x28
    const struct ClassReelSpellConfig* spell;   // 0x2C: where the spells of command 14 show, or null
};
static_assert(sizeof(EkrMainMini) == 48 && offsetof(EkrMainMini, front) == 0x10 && offsetof(EkrMainMini, proc) == 0x28 &&
              offsetof(EkrMainMini, spell) == 0x2C);

extern const ProcCmd ProcScr_EkrUnitMainMini[];
extern const ProcCmd ProcScr_EfxAnimeDrv[];

void NewEkrUnitMainMini(struct EkrMainMini* mini);
void InitMainMiniAnim(struct EkrMainMini* mini);
void EkrMainMini_UpdateAnim(struct EkrMainMini* mini);
void EkrMainMini_ChangeAnim(struct EkrMainMini* mini, int bid, int paletteIndex);
void EkrMainMini_SetAnimPosition(struct EkrMainMini* mini, int x, int y);
void EkrMainMini_SetAnimLayer(struct EkrMainMini* mini, int layer);
int EkrMainMini_CheckBlocking(const struct EkrMainMini* mini);
void EkrMainMini_EndBlock(struct EkrMainMini* mini);
int EkrMainMini_CheckDone(const struct EkrMainMini* mini);
void EndEkrMainMini(struct EkrMainMini* mini);
void EkrMainMini_ExecCommands(struct EkrMainMini* mini);
// The tree-4 driver: clears the anim pool, then runs the anims every frame.
struct Proc* NewEfxAnimeDrvProc();
void EndEfxAnimeDrvProc();

// The class reel's spell animation (its own feature): the anims of a stand-alone animation
// keep their record in their owner's word pUnk44.
void StartClassReelSpellAnim(struct Anim* anim);
