// The healing and restoring staves of the battle scene (spell rows 38-44): the four healing
// staves with their sparkle, two background stages and the rising bar; the two area staves
// with their long background; the status cure, which also frees a petrified unit on the map.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// A forward declaration is enough here because the header passes Anim only by pointer; reading a
// field of it needs the full type.
struct Anim;

// Cartridge places of the staves' graphics.
constexpr u32 kRomAnimScrEfxLiveOBJ1 = 0x08675114;
// These values are plain numbers in the cartridge's address range, which begins at 0x08000000, not
// host pointers; efxstatusstaff.cpp passes its own such constants through HlvPtr before any data
// is read.
constexpr u32 kRomAnimScrEfxLiveOBJ2 = 0x086751A4;
// The next address up in this list, kRomImgEfxLiveBGB, lies 0x20 bytes on, which is room for one
// palette of 16 two-byte colours.
constexpr u32 kRomPalHealSpritesSparkles = 0x08670528;
constexpr u32 kRomImgHealSpritesSparkles = 0x086702D4;
constexpr u32 kRomAnimScrEfxReblowOBJLeft1 = 0x08677CC0;
constexpr u32 kRomAnimScrEfxReblowOBJRight1 = 0x086766C0;
constexpr u32 kRomAnimScrEfxReblowOBJLeft2 = 0x08677D34;
constexpr u32 kRomAnimScrEfxReblowOBJRight2 = 0x08676734;
constexpr u32 kRomTsaHealSpellBg = 0x0866F774;
constexpr u32 kRomImgHealSpellBg = 0x0866F5E4;
constexpr u32 kRomTsaEfxLiveBGBL = 0x08670D40;
constexpr u32 kRomTsaEfxLiveBGBR = 0x086716A0;
constexpr u32 kRomImgEfxLiveBGB = 0x08670548;
constexpr u32 kRomPalHealSpellBg = 0x086700D4;
constexpr u32 kRomPalEfxReliveBG = 0x08672220;
constexpr u32 kRomPalEfxRecoverBG = 0x08672000;
constexpr u32 kRomTsaEfxReserveBG[4] = {0x08677E80, 0x08677F8C, 0x0867808C, 0x08678198};
// The two ReserveBG palettes and the ReserveBG2 one below are each 0x200 bytes apart, so there is
// room for 256 two-byte colours between one start and the next.
constexpr u32 kRomPalEfxReserveBGFortify = 0x08678720;
constexpr u32 kRomPalEfxReserveBGLatona = 0x08678920;
constexpr u32 kRomTsaEfxReserveBG2 = 0x086782A4;
constexpr u32 kRomPalEfxReserveBG2Latona = 0x08678B20;
constexpr u32 kRomPalMapAnimRestore = 0x0867B5A4;
constexpr u32 kRomTsaLutEfxRestBG = 0x0867B5C4;
// The status cure's image for each of its 13 frames.
constexpr u32 kRomImgLutEfxRestBG[13] = {0x08679B04, 0x08679B04, 0x08679B04, 0x08679B04, 0x08679B04,
                                            0x08679B04, 0x0867A130, 0x0867A130, 0x0867A130, 0x0867A828,
                                            0x0867A828, 0x0867AE48, 0x0867AE48};
constexpr u32 kRomAnimScrEfxRestOBJ = 0x0867EE04;
// efxstatusstaff.cpp keeps this constant and the next under the same names and values in its
// unnamed namespace. Including this header there would make their uses at global scope ambiguous,
// and a changed address has to be changed in both places.
constexpr u32 kRomPalSleepSprites = 0x0868716C;
constexpr u32 kRomImgSleepSprites = 0x08686F84;

// A const array at namespace scope is private to its source file by default; declaring it extern
// here gives the definition external linkage, provided the defining file includes this header.
extern const ProcCmd ProcScr_efxLive[];
extern const ProcCmd ProcScr_efxRelive[];
extern const ProcCmd ProcScr_efxRecover[];
extern const ProcCmd ProcScr_efxReblow[];
extern const ProcCmd ProcScr_efxReserve[];
extern const ProcCmd ProcScr_efxRest[];
extern const ProcCmd ProcScr_efxLiveBG[];
extern const ProcCmd ProcScr_efxLiveALPHA[];
extern const ProcCmd ProcScr_efxReserveBG2[];

void StartSpellAnimHeal(struct Anim* caster);
void StartSpellAnimMend(struct Anim* caster);
void StartSpellAnimRecover(struct Anim* caster);
void StartSpellAnimPhysic(struct Anim* caster);
void StartSpellAnimFortify(struct Anim* caster);
void StartSpellAnimLatona(struct Anim* caster);
void StartSpellAnimRestore(struct Anim* caster);

Proc* StartSubSpell_efxLiveOBJ(struct Anim* anim);
Proc* StartSubSpell_efxReserveOBJ(struct Anim* anim);
Proc* StartSubSpell_efxReblowOBJ(struct Anim* anim, int variant);
Proc* StartSubSpell_efxLiveBG_A(struct Anim* anim, int kind);
Proc* StartSubSpell_efxLiveBG_B(struct Anim* anim, int kind);
Proc* StartSubSpell_efxLiveBGCOL_A(struct Anim* anim, int kind);
Proc* StartSubSpell_efxLiveBGCOL_B(struct Anim* anim, int kind);
Proc* StartSubSpell_efxLiveALPHA(struct Anim* anim, int delay, int duration, int direction);
Proc* StartSubSpell_efxReserveBG(struct Anim* anim);
Proc* StartSubSpell_efxReserveBGCOL(struct Anim* anim, int variant);
Proc* StartSubSpell_efxReserveBG2(struct Anim* anim);
Proc* StartSubSpell_efxReserveBGCOL2(struct Anim* anim, int variant);
Proc* StartSubSpell_efxRestBG(struct Anim* target);
Proc* StartSubSpell_efxRestOBJ(struct Anim* target);
