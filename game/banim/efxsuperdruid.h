// The dark tomes' sprite that other spells borrow: a flash of the dark druid's sprite.
#pragma once
#include "port/types.h"

struct Anim;
struct ProcCmd;

extern const ProcCmd ProcScr_efxSuperdruidOBJ2[];
void StartSubSpell_efxSuperdruidOBJ2(struct Anim* anim);
