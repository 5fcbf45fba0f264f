// Map-unit sprites.
#pragma once
#include "port/types.h"

void InitMus();
void EndAllMus();

struct MuProc;
struct Unit;
// 1 while some map-unit sprite is not idle.
int MuExistsActive();
MuProc* StartMu(Unit* unit);
// Faces the sprite the way it stands by default (fliers and others differ).
void SetMuDefaultFacing(MuProc* mu);
// The unit's map-unit sprite, or null.
MuProc* GetUnitMu(Unit* unit);
void EndMu(MuProc* mu);
