// The effects of the battle scene's level-up window: the per-line slide and unfold of its two
// bands and the driver that swaps their line lists, the level-up background, second
// background, sparkle and colour cycle, and the gain labels with their colour cycle.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

// Cartridge places of the level-up effects' graphics.
constexpr u32 kRomPalEfxLvupBG = 0x085C48AC;
constexpr u32 kRomImgEfxLvupBG2 = 0x085C5994;
constexpr u32 kRomPalEfxLvupBG2 = 0x085C6054;
constexpr u32 kRomPalEfxLvupBGCOL = 0x085C60D4;
constexpr u32 kRomImgEfxLvupOBJ2 = 0x085C6730;
constexpr u32 kRomAnimScrEfxLvupOBJ2 = 0x085C71E4;
constexpr u32 kRomImgEkrLvupNumBig = 0x085C8278;
constexpr u32 kRomAnimScrLvupStatupfx1 = 0x085C9270;
constexpr u32 kRomAnimScrLvupStatupfx2 = 0x085C92A0;
constexpr u32 kRomAnimScrLvupStatupfx3 = 0x085C92D0;
constexpr u32 kRomAnimScrLvupStatupfx5 = 0x085C92EC;
constexpr u32 kRomAnimScrLvupStatupObj = 0x085C9328;

extern const ProcCmd ProcScr_efxLevelupHB[];
extern const ProcCmd ProcScr_efxPartsofScroll[];
extern const ProcCmd ProcScr_efxPartsofScroll2[];
extern const ProcCmd ProcScr_efxLvupBG[];
extern const ProcCmd ProcScr_efxLvupBG2[];
extern const ProcCmd ProcScr_efxLvupOBJ2[];
extern const ProcCmd ProcScr_efxLvupBGCOL[];
extern const ProcCmd ProcScr_ekrLvupApfx[];
extern const ProcCmd ProcScr_eobjLvup[];

// Factors of the unfold for lines 40-71 (x 4096 at the widest).
extern const s16 EfxPartsofScroll2_RefTable[32];

Proc* NewEfxleveluphb();
Proc* NewEfxPartsofScroll();
Proc* NewEfxPartsofScroll2();
// Writes the band slide into the line lists not shown.
void EfxUpdatePartsofScroll();
// Writes the unfold into the line lists not shown.
void EfxPartsofScroll2Main(Proc* proc);
void EkrLvupHBlank();
void EfxPartsofScroll2HBlank();

Proc* NewEfxlvupbg(struct Anim* anim);
Proc* NewEfxLvupBG2(struct Anim* anim);
Proc* NewEfxLvupOBJ2(struct Anim* anim, int x, int y);
Proc* NewEfxLvupBGCOL(struct Anim* anim);

Proc* NewEkrLvupApfx(int tile, int bank);
void EkrLvupApfxEndEach();
Proc* BanimDrawStatupAp(int tile, int bank, int x, int y, int statIndex, int gain);
void PutEkrLvupStatGainLabelGfx1(int value, int tile);
void PutEkrLvupStatGainLabelGfx2(int value, int tile);
