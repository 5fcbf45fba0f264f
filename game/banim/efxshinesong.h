// The light tome (spell row 51) and the refreshing units' song and dance (rows 14 and 15), with
// the song's background and sprite that the dancers' rings show as well.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

extern const ProcCmd ProcScr_efxShine[];
extern const ProcCmd ProcScr_efxSong[];
extern const ProcCmd ProcScr_efxDance[];
extern const ProcCmd ProcScr_efxShineOBJ[];
extern const ProcCmd ProcScr_efxSongBG[];
extern const ProcCmd ProcScr_efxSongOBJ[];

// Where the light tome's four sparkles start, from the target (x mirrored for a target on the
// right).
extern const s16 gShineSpriteCoords[4][2];

void StartSpellAnimShine(struct Anim* caster);
void StartSpellAnimSong(struct Anim* caster);
void StartSpellAnimDance(struct Anim* caster);

void StartSubSpell_efxShineBG2(struct Anim* anim);
void StartSubSpell_efxShineBG(struct Anim* anim);
void StartSubSpell_efxShineBGCOL(struct Anim* anim);
void StartSubSpell_efxShineOBJRND(struct Anim* anim);
void StartSubSpell_efxShineOBJ(struct Anim* anim, int x, int y);

// The song's picture with palette `kind` (0 the song and the dance, 1-4 the rings).
void StartSubSpell_efxSongBG(struct Anim* anim, int kind);
void StartSubSpell_efxSongOBJ(struct Anim* anim, int kind);
// What the song, the dance and the rings start on the unit they bless: the picture, the
// sprite, the doubled and swaying rows and the blend's fade in and out, with sound 239.
void StartSongBlessing(struct Anim* unit, int kind);
