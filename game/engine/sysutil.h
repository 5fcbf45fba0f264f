// System widgets and screen effects: small worker procs, boxes and the screen-fade starters.
#pragma once
#include "port/types.h"

// Screen fades in tree 4; speed is the progress added per frame (a fade takes 128 / speed frames).
void NewFadeIn(int speed);
void NewFadeOut(int speed);
