// Popups: small message windows on the map.
#pragma once
#include "port/types.h"

struct Proc;

// A window with one message, playing the sound (0: none); blocking under parent, else in
// task tree 3.
void NewPopup_VerySimple(int message, int sound, Proc* parent);
