// Game routines that built code calls but that are not written yet. Each logs its first
// call and gives its caller the neutral result. This file lists what is pending.
#include "game/engine/game_entry.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "port/stub.h"

// Without the game entry there is no game loop: returning is what main reports.
void HlxMain() { PORT_PENDING("HlxMain", 0); }

u32 GetGameClock() { PORT_PENDING("GetGameClock", 0); return 0; }

// No scheduler yet, so there are no live procs to visit.
void Proc_ForAll(ProcFunc) { PORT_PENDING("Proc_ForAll", 0); }
