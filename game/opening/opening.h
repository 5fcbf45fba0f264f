// Boot screens, the opening, the class reel and the endings' screens.
#pragma once
#include "game/engine/proc.h"

extern const ProcCmd ProcScr_GameEarlyStartUI[];
extern const ProcCmd ProcScr_OpAnim[];
void StartClassReel(int set, struct Proc* parent);
void StartIntroMonologue(struct Proc* parent);
void StartFinScreen(struct Proc* parent);
// The game-over screen, as a blocking child of the parent.
void StartGameOverScreen(struct Proc* parent);
void ComputeChapterRankings();
// The BG2 affine registers for the opening's rotations: texture centre (256, 256), screen
// centre (120, 80), one scale for both axes, the angle byte times 256.
void BgAffineSetOpAnim(int scale, int angleByte);
// Blends the 16 colours of a palette in place toward one colour by level sixteenths.
void BlendPaletteToColor(u16* palette, u16 colour, int level);
// The chapter-title banner: the title id of the game's current chapter; the banner's
// background, the title's image and its palette at these tiles and bank.
struct PlaySt;
int GetChapterTitleExtra(const struct PlaySt* play);
void PutChapterTitleBG(int tileOffset);
void PutChapterTitleGfx(int tileOffset, int titleId);
void PutChapterTitlePalette(int bank, int style);
// The fog scrolling over background 3 of the record screen, under the parent.
void StartFogBGScroll(struct Proc* parent);
