// Help-box sprites: the graphics of the help box drawn as sprites.
#pragma once
#include "port/types.h"

// Frame pieces, sprite font and text lines, palette (vram 0: the default place, palette -1:
// the default bank).
void LoadHelpBoxGfx(void* vram, int palette);

// Icons: the slot tables cleared so that icons are uploaded anew, and both icon palettes
// into BG palette banks bank and bank + 1.
void ResetIconGraphics();
void LoadIconPalettes(int bank);
