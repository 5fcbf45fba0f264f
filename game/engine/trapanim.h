// Map trap animations: short sprite effects that hold their parent proc until they end, and
// the spell association table of the map battle animations.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Proc;
struct ProcCmd;

// How an item's effect is shown on the map.
struct SpellAssoc {
    u16 item;            // 0x00: item id, 0xFFFF ends the table
    u16 charCount;       // 0x02: units the map animation shows (2 for attacks)
    s16 efxIndex;        // 0x04: battle-animation effect index, -1 none
    u16 pad06;
    const ProcCmd* mapAnimScript;  // 0x08: null: the generic one
    u8 returnsToMap;     // 0x0C
    u8 facing;           // 0x0D
    u8 flashColour;      // 0x0E
    u8 pad0F;
};
static_assert(sizeof(SpellAssoc) == 16);
static_assert(offsetof(SpellAssoc, efxIndex) == 4 && offsetof(SpellAssoc, mapAnimScript) == 8 &&
              offsetof(SpellAssoc, flashColour) == 14);

// Program data: ended by an entry whose item is 0xFFFF.
extern const SpellAssoc gSpellAssocData[];

const SpellAssoc* GetSpellAssocStructPtr(int item);
int GetSpellAssocCharCount(int item);
int GetSpellAssocEfxIndex(int item);
const ProcCmd* GetSpellAssocMapAnimProcScript(int item);
int GetSpellAssocReturnBool(int item);
int GetSpellAssocFacing(int item);
int GetSpellAssocFlashColor(int item);

// The fire effect at a square: the map trap's palette, and the fire tile's.
void StartFireTrapAnim(Proc* parent, int x, int y);
void StartFireTrapAnim2(Proc* parent, int x, int y);
void StartGasTrapAnim(Proc* parent, int x, int y, int facing);
void StartArrowTrapAnim(Proc* parent, int column);
void StartPikeTrapAnim(Proc* parent, int x, int y, int kind);
void StartUnkTrapAnim(Proc* parent, int x, int y, int direction, int steps);
void StartShowMapChangeAnim(Proc* parent, int unused, int trapIndex);

// The effects' graphics: a table in the cartridge image of {LZ77 image, 32-byte palette, AP
// definition} per effect (TRAPFX_*), the fire's second palette after it.
enum TrapFxKind { TRAPFX_GAS_A = 0, TRAPFX_GAS_B, TRAPFX_FIRE, TRAPFX_ARROW, TRAPFX_PIKE, TRAPFX_MOVING, TRAPFX_COUNT };
struct TrapFxGfx {
    u32 image;
    u32 palette;
    u32 definition;
};
static_assert(sizeof(TrapFxGfx) == 12);
constexpr u32 kRomTrapFxTable = 0x08B20000;
constexpr u32 kRomTrapFxFirePalette2 = kRomTrapFxTable + TRAPFX_COUNT * sizeof(TrapFxGfx);
// Where the effects' tiles go, and the attribute they are drawn with (palette 2, tile 0x240).
constexpr u32 kTrapFxVram = 0x06014800;
constexpr int kTrapFxAttr2 = 0x2640;
constexpr int kTrapFxPaletteBank = 16 + 2;

enum {
    SONG_TRAP_GAS = 186, SONG_TRAP_PIKE = 187, SONG_TRAP_ARROW = 188, SONG_MAPCHANGE_0 = 189,
    SONG_MAPCHANGE_1 = 190, SONG_TRAP_FIRE = 191,
};

// The map-change proc: the change id and the trap's new state.
struct MapChangeAnimProc {
    u8 header[41];
    u8 pad29[3];
    s16 changeId;   // 0x2C
    s16 state;      // 0x2E
};
static_assert(sizeof(MapChangeAnimProc) <= sizeof(Proc));
static_assert(offsetof(MapChangeAnimProc, state) == 0x2E);
extern const ProcCmd ProcScr_ShowMapChangeAnim[];

// The trap effect procs: the square, the facing or kind, and the moving effect's course.
struct TrapAnimProc {
    u8 header[41];
    u8 pad29[3];
    s16 x;          // 0x2C: square
    s16 y;          // 0x2E
    s16 kind;       // 0x30: facing, pike kind or direction
    s16 steps;      // 0x32: squares left (moving effect)
    s16 timer;      // 0x34
};
static_assert(offsetof(TrapAnimProc, timer) == 0x34 && sizeof(TrapAnimProc) <= 108);

// The enhancement layer's spell substitution (the same id when its option is off).
int Ostravel_SpellItem(int item);
