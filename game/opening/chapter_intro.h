// Chapter titles and intros.
#pragma once
#include "port/types.h"

struct Proc;

void ChapterIntro_SetTimer(s16 value, struct Proc* intro);
void ChapterIntro_SetSkipTarget(s16 label, struct Proc* intro);

struct ProcCmd;
// The chapter intro, and the one that shows only the title; run blocking by the battle-map
// main proc.
extern const ProcCmd gProcScr_ChapterIntro[];
extern const ProcCmd gProcScr_ChapterIntroTitleOnly[];
