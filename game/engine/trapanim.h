// Map trap animations: short sprite effects that hold their parent proc until they end.
#pragma once
#include "port/types.h"

struct Proc;

// The fire effect at a square: the map trap's palette, and the fire tile's.
void StartFireTrapAnim(Proc* parent, int x, int y);
void StartFireTrapAnim2(Proc* parent, int x, int y);
