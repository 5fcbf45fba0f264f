// Music and sound-effect control.
#pragma once
#include "port/types.h"

struct Proc;

void _FadeBgmOut(int speed);
void _StartBgm(int song, struct Proc* parent);
