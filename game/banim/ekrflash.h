// The battle scene's whole-screen palette flashes and white fades. They run in the VBlank
// handler (tree 0) and write palette memory themselves while the palette upload is held off.
#pragma once
#include "game/banim/ekrlater.h"
#include "port/types.h"

struct Anim;
struct Proc;

// NewEfxFlashBgWhite / NewEfxFlashBgBlack (declared with the scene's other parts in
// ekrlater.h): the screen white (black) for `frames` VBlanks, then the game's palette again.
// The game's palette held for `hold` VBlanks, then whitened over `fade` (out: to white; in:
// from white), then the game's palette again.
struct Proc* NewEfxWhiteOUT(struct Anim* anim, int hold, int fade);
struct Proc* NewEfxWhiteIN(struct Anim* anim, int hold, int fade);
