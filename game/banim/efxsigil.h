// The long dark sigil spell (row 65 of the spell table): the scene fades to black, a sigil is
// drawn with a per-line vertical stretch, rocks spiral in and comets fall on the target, the
// whole screen is tinted, the hit lands with a white flash, and a closing background with its
// palette cycle and two quakes ends it.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

extern const ProcCmd ProcScr_efxGleipnir[];
extern const ProcCmd ProcScr_efxGleipnirMapFadeOut[];
extern const ProcCmd ProcScr_efxGleipnirBG01[];
extern const ProcCmd ProcScr_efxGleipnirBG02[];
extern const ProcCmd ProcScr_efxGleipnirPalTint[];
extern const ProcCmd ProcScr_efxGleipnirOBJ01[];
extern const ProcCmd ProcScr_efxGleipnirOBJ01piece[];
extern const ProcCmd ProcScr_efxGleipnirOBJ02[];
extern const ProcCmd ProcScr_efxGleipnirOBJ02piece[];
extern const ProcCmd ProcScr_efxGespenstBG4[];
extern const ProcCmd ProcScr_efxGespenstBGCOL2[];

// The rocks' seven paths of 20 points (x, y).
extern const s16 gEfxGleipnirRockPaths[7][20][2];

void StartSpellAnimGleipnir(struct Anim* caster);
void StartSubSpell_efxGleipnirMapFadeOut();
void StartSubSpell_efxGleipnirBG01(struct Anim* target);
void StartSubSpell_efxGleipnirBG02(struct Anim* target);
void StartSubSpell_efxGleipnirPalTint();
void StartSubSpell_efxGleipnirOBJ01(struct Anim* target);
void NewEfxGleipnirOBJ01piece(struct Anim* anim, int type, int path, int scale, int limit);
void StartSubSpell_efxGleipnirOBJ02(struct Anim* target);
void StartSubSpell_efxGleipnirOBJ02piece_A(struct Anim* anim, int xOffset, int y, int speed, int limit);
void StartSubSpell_efxGleipnirOBJ02piece_B(struct Anim* anim, int xOffset, int y, int speed, int limit);
void StartSubSpell_efxGespenstBG4(struct Anim* anim, int duration);
void StartSubSpell_efxGespenstBGCOL2(struct Anim* anim);
void efxGleipnir_RestoreBgPal();

// The sigil's HBlank handler for a frame: the divisor of its stretch (0 the plain handler, -1
// leaves the handler as it is) by the frame table's cursor and the timer left.
int EfxSigilStretchFor(int cursor, int timer);
// The sigil's per-line handlers: BG1's vertical offset -V - (V + 63 - b) / N on line b, or -V.
void efxGleipnirBG01_HBlankPlain();
