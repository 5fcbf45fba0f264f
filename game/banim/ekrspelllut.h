// The spell-animation table of the battle scene: the start routine of each of the 72 spell
// animations, which animation command 5 starts for the side's index.
#pragma once
#include "port/types.h"

struct Anim;

typedef void (*SpellAnimStart)(struct Anim* caster);
struct SpellAnimRow {
    const char* name;       // the start routine's name
    SpellAnimStart start;   // null: not built yet, or a row that starts nothing
};
constexpr int kSpellAnimRows = 72;
extern const SpellAnimRow gEkrSpellAnimLut[kSpellAnimRows];

// Starts the spell animation of the caster's side. An index outside the table, or a row that
// starts nothing (or not yet), plays the empty effect so the target's wait for its hit ends;
// logged once for each such row.
void StartSpellAnimation(struct Anim* caster);

// The log's record of the spell now playing, kept by the battle scene's frame: the frame of its
// hit and of its finish counted from its start, the frame its last sub-effect ended, and the most
// tasks and sprites alive meanwhile (one line when it is all over, or when the scene ends first).
void EkrSpellWatchFrame();
void EkrSpellWatchSceneOver();
