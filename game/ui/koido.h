// The short hop of a unit's map sprite when it is taken, dropped or handed over.
#pragma once
#include "port/types.h"

struct Proc;
struct Unit;

// Blocking short move in a direction (0 left, 1 right, 2 down, 3 up); mode 0 ends the
// sprite, 1 ends it and refreshes the map's units, 2 keeps it.
void Make6CKOIDO(Unit* unit, int direction, int mode, Proc* parent);
