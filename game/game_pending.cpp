// Game routines that built code calls but that are not written yet. Each logs its first
// call and gives its caller the neutral result. This file lists what is pending.
#include "game/engine/game_entry.h"
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/sysutil.h"
#include "game/opening/chapter_intro.h"
#include "port/stub.h"

// Without the game entry there is no game loop: returning is what main reports.
void HlxMain() { PORT_PENDING("HlxMain", 0); }

u32 GetGameClock() { PORT_PENDING("GetGameClock", 0); return 0; }

// Routines that return nothing when a script calls them with its argument.
void NewFadeIn(int) { PORT_PENDING("NewFadeIn", 0); }
void NewFadeOut(int) { PORT_PENDING("NewFadeOut", 0); }
void _FadeBgmOut(int) { PORT_PENDING("_FadeBgmOut", 0); }
void _StartBgm(int, Proc*) { PORT_PENDING("_StartBgm", 0); }
void ChapterIntro_SetTimer(s16, Proc*) { PORT_PENDING("ChapterIntro_SetTimer", 0); }
void ChapterIntro_SetSkipTarget(s16, Proc*) { PORT_PENDING("ChapterIntro_SetSkipTarget", 0); }
