// Music and sound-effect control.
#pragma once
#include "port/types.h"

struct Proc;

void _FadeBgmOut(int speed);
void _StartBgm(int song, struct Proc* parent);
// The sound driver's channel limit back to its default.
void Sound_SetDefaultMaxNumChannels();
