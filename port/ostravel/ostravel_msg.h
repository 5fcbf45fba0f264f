// The enhancement layer's own messages: the texts of its items, borrowed classes, the swap
// command and skills, under message ids the game's table does not have.
#pragma once
#include "port/types.h"

// Copies the text of a message the layer knows into buffer and returns 1; otherwise 0 with
// the buffer left alone.
int Ostravel_VirtualMsg(int id, char* buffer);
