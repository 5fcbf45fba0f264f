// What the event engine calls of features that are not built yet (their definitions are
// pending routines); each moves to its feature's header when that feature is written.
#pragma once
#include "port/types.h"

// The battle scene's animation task runs.
int IsBattleDeamonActive();
// The world map is showing, and its reaction to a skipped script.
int WM_Exists();
void WorldMap_OnEventSkip();
// Ends the text shown over a picture.
void EndCgText();
