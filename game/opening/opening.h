// Boot screens, the opening, the class reel and the endings' screens.
#pragma once
#include "game/engine/proc.h"

extern const ProcCmd ProcScr_GameEarlyStartUI[];
void StartClassReel(int set, struct Proc* parent);
void StartIntroMonologue(struct Proc* parent);
void StartFinScreen(struct Proc* parent);
#include "game/opening/gameover.h"
void ComputeChapterRankings();
// The opening's rotation and palette blend (BgAffineSetOpAnim, BlendPaletteToColor), which
// the title uses too.
#include "game/opening/opanim.h"
// The chapter-title banner: the title id of the game's current chapter; the banner's
// background, the title's image and its palette at these tiles and bank.
struct PlaySt;
int GetChapterTitleExtra(const struct PlaySt* play);
void PutChapterTitleBG(int tileOffset);
void PutChapterTitleGfx(int tileOffset, int titleId);
void PutChapterTitlePalette(int bank, int style);
// The fog scrolling over background 3 of the record screen, under the parent.
