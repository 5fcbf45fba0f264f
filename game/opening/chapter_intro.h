// Chapter titles and intros.
#pragma once
#include "port/types.h"

struct Proc;

void ChapterIntro_SetTimer(s16 value, struct Proc* intro);
void ChapterIntro_SetSkipTarget(s16 label, struct Proc* intro);
