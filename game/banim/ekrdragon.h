// The battle scene's dragon modes (draco zombie, demon king, transforming dragon): each side's
// mode record and the helpers the modes share (the BG3 body maps, the mode palettes, the body
// flash, the dragon quake and the berserk flash).
#pragma once
#include <cstddef>
#include "port/types.h"

struct Anim;
struct Proc;

enum EkrDragonType : u8 {
    EKR_DRAGON_NONE = 0,
    EKR_DRAGON_DRACO_ZOMBIE = 1,
    EKR_DRAGON_DEMON_KING = 2,
    EKR_DRAGON_TRANSFORM = 3,
};

// Attribute bits of a side's mode.
enum EkrDragonAttr : u16 {
    EKR_DRAGON_ATTR_START = 0x0001,
    EKR_DRAGON_ATTR_PREPARED = 0x0002,    // the intro is over: rounds may start
    EKR_DRAGON_ATTR_EXIT = 0x0004,        // the scene asks the mode to end
    EKR_DRAGON_ATTR_END = 0x0008,         // the mode's ending is over
    EKR_DRAGON_ATTR_DEAD = 0x1000,        // the boss was killed
    EKR_DRAGON_ATTR_SKIP_TRANSFER = 0x2000,
};

struct EkrDragonStatus {
    u8 type;
    u8 bodyOnBg;      // left record only: a boss body is drawn on BG3 with BG palette 6
    u16 attr;
    struct Proc* proc;  // the mode's main task
    u32 reserved;
    struct Anim* anim;  // the side's front anim, set when the mode starts
};
static_assert(sizeof(EkrDragonStatus) == 16 && offsetof(EkrDragonStatus, attr) == 2 &&
              offsetof(EkrDragonStatus, proc) == 4 && offsetof(EkrDragonStatus, anim) == 12);

// The two tilemap work buffers the bodies are laid in, 66 entries a row, B right after A.
constexpr u32 kTmABanim = 0x0201C8D0;
constexpr u32 kTmABanimBytes = 2904;
constexpr u32 kTmBBanim = 0x0201D428;
constexpr u32 kTmBBanimBytes = 9504;
constexpr int kTmBanimStride = 66;
static_assert(kTmABanim + kTmABanimBytes == kTmBBanim);

void ResetEkrDragonStatus();
void RegisterEkrDragonStatusType();
void InitEkrDragonStatus();
EkrDragonStatus* GetEkrDragonStatus(struct Anim* anim);
int GetEkrDragonStatusType(struct Anim* anim);
void SetEkrDragonStatusType(struct Anim* anim, int type);
int GetEkrDragonStatusAttr(struct Anim* anim);
void AddEkrDragonStatusAttr(struct Anim* anim, int bits);
void SetEkrDragonExit(struct Anim* anim);
void SetEkrDragonDead(struct Anim* anim);
void SetEkrDragonSkipTransfer(struct Anim* anim);
int CheckEkrDragonDead(struct Anim* anim);
int CheckEkrDragonSkipTransfer(struct Anim* anim);
int CheckEfrDragonStatusAttrPrepared(struct Anim* anim);
int CheckEfrDragonStatusAttrEnd(struct Anim* anim);
int GetBanimDragonStatusType();
int GetEkrDragonStatusUnk1();
void SetEkrDragonStatusUnk1(int value);

// Mode palettes (null when the asset table gives none).
const u16* GetEkrDragonPalette();
void SetEkrDragonPaletteFront(int side);
void SetEkrDragonPaletteBack(int side);
void BanimSetFrontPaletteForDragon(struct Anim* anim);
void EfxBgFlashingForDragon(struct Anim* anim);

// The BG3 body: laid mirrored into B at (x, y), laid by distance, and shown from (x, y).
void EkrDragonTmCpyHFlip(int x, int y);
void EkrDragonTmCpyWithDistance();
void EkrDragonTmCpyExt(int x, int y);
// The entry of B at tile (column, row), columns counted from B's first; entries before A or
// after B read 0 and are never written.
u16* EkrTmBanimEntry(int column, int row);
// Copies a 32 x 32 window of B from tile (column, row) into the BG3 map and marks BG3.
void EkrDragonCopyBg3Window(int column, int row);

// BG2 and BG3 at (x, y), BG0 by the quake vector plus (x, y), the gauge and the info window
// against them, and the front anims moved by (x, y) (the left side against x).
void EkrDragonSetBgAndFrontPos(int x, int y);

// The dragon quake: a pure quake of `kind` for `duration` frames that shakes the scene; the
// task given (or null) gets the left side's position in its x and y words (0x32, 0x3A).
extern const struct ProcCmd ProcScr_ekrDragonQuake[];
struct Proc* NewEkrDragonQuakeTree3(struct Proc* task, int duration, int kind);
struct Proc* NewEkrDragonQuake(struct Proc* task, int duration, int kind, int tree);

// The berserk staff's palette flash of the boss body (the cartridge's task script and colours).
constexpr u32 kRomProcScrEkrDragonBerserkFlash = 0x08758720;
constexpr u32 kRomEkrDragonBerserkFlashColours = 0x08758740;
void NewEkrDragonBerserkFlash();
void EndEkrDragonBerserkFlash();
// The steps of that script (the cartridge's words name them).
extern "C" {
void EkrDragonBerserkFlash_Init(struct Proc* proc);
void EkrDragonBerserkFlash_Loop(struct Proc* proc);
}

// Switches a side to another battle animation (index) for a dragon mode: round type 6's script.
void EkrPrepareBanimfx(struct Anim* anim, int index);

// The modes' entrances (their own files).
void NewEkrDragonDracoZombie(struct Anim* anim);
void NewEkrDragonDemonKing(struct Anim* anim);
void NewEkrDragonTransformation(struct Anim* anim);
// The demon king's body chooses its pose table again in its next frame.
void EkrDragonBodyAnimeSet54(struct Anim* anim);
// The dragon modes' background palette effect (not in the transforming dragon's mode).
void EkrDragonPalFxBegin();
void EkrDragonPalFxEnd();
