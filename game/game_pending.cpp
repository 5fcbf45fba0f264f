// Game routines that built code calls but that are not written yet. Each logs its first
// call and gives its caller the neutral result. This file lists what is pending.
#include "game/engine/game_entry.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/engine/display.h"
#include "port/ramfunc.h"
#include "port/stub.h"

// Without the game entry there is no game loop: returning is what main reports.
void HlxMain() { PORT_PENDING("HlxMain", 0); }

u32 GetGameClock() { PORT_PENDING("GetGameClock", 0); return 0; }

// No scheduler yet, so there are no live procs to visit.
void Proc_ForAll(ProcFunc) { PORT_PENDING("Proc_ForAll", 0); }

// The glyph drawer, string decoder and movement flood fill are filled into their RAM-routine
// slots at start-up; until they exist they draw, decode and fill nothing.
void DrawGlyph(const u16*, void*, const u32*, int) { PORT_PENDING("DrawGlyph", 0); }
void DecodeString(const char*, char* dest) { PORT_PENDING("DecodeString", 0); dest[0] = 0; }
void MapFloodCoreStep(int, int, int) { PORT_PENDING("MapFloodCoreStep", 0); }
void MapFloodCore() { PORT_PENDING("MapFloodCore", 0); }

// The battle map's background set-up: without it the layers keep what SetupBackgrounds gave.
void InitBmBgLayers() { PORT_PENDING("InitBmBgLayers", 0); }
