// The level-up fanfare of the battle scene: the music lowered for the jingle.
#pragma once
#include "game/engine/proc.h"

extern const ProcCmd ProcScr_ekrLvupFan[];

void NewEkrLvlupFan();
