// Pieces of the dark monsters' attacks that the gaze attacks share: the double-height HBlank
// handler of the finish backgrounds, the step that removes it, and the map writer that fills
// the map's spare edge columns.
#pragma once
#include "port/types.h"

struct Anim;
struct Proc;

void EfxDoubleHeightHBlank();
void efxDarkLongMonsBG01_Loop_B(struct Proc* proc);
void SpellFx_WriteBgMapFillEdges(struct Anim* anim, const void* tsaClose, const void* tsaOther, int edge);
