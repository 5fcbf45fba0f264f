// The map interface's help boxes: a message shown in a box at a screen point.
#pragma once
#include "port/types.h"

// Opens a help box for the message at that screen point (pixels).
void StartHelpBox(int x, int y, int msgId);
// Closes the open help box; 0 when none is open.
int CloseHelpBox();
