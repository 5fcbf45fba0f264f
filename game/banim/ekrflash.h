// The battle scene's whole-screen palette flashes and white fades. They run in the VBlank
// handler (tree 0) and write palette memory themselves while the palette upload is held off.
#pragma once
#include "port/types.h"

struct Anim;
struct Proc;
struct ProcCmd;

// The flash's task (tree 0).
extern const ProcCmd ProcScr_efxFlashBG[];

// The screen white (black) for `frames` VBlanks, then the game's palette again.
struct Proc* NewEfxFlashBgWhite(struct Anim* anim, int frames);
struct Proc* NewEfxFlashBgBlack(struct Anim* anim, int frames);
// The game's palette held for `hold` VBlanks, then whitened over `fade` (out: to white; in:
// from white), then the game's palette again.
struct Proc* NewEfxWhiteOUT(struct Anim* anim, int hold, int fade);
struct Proc* NewEfxWhiteIN(struct Anim* anim, int hold, int fade);
