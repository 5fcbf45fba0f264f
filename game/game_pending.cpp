// Game routines that built code calls but that are not written yet. Each logs its first
// call and gives its caller the neutral result. This file lists what is pending.
#include "game/bmap/bmmain.h"
#include "game/bmap/mu.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/display.h"
#include "game/engine/rng.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/opening/chapter_intro.h"
#include "game/save/savedata.h"
#include "game/worldmap/gmap.h"
#include "port/frame.h"
#include "port/ramfunc.h"
#include "port/stub.h"

u32 GetGameClock() { PORT_PENDING("GetGameClock", 0); return 0; }

// Routines that return nothing when a script calls them with its argument.
void NewFadeIn(int) { PORT_PENDING("NewFadeIn", 0); }
void NewFadeOut(int) { PORT_PENDING("NewFadeOut", 0); }
void _FadeBgmOut(int) { PORT_PENDING("_FadeBgmOut", 0); }
void _StartBgm(int, Proc*) { PORT_PENDING("_StartBgm", 0); }
void ChapterIntro_SetTimer(s16, Proc*) { PORT_PENDING("ChapterIntro_SetTimer", 0); }
void ChapterIntro_SetSkipTarget(s16, Proc*) { PORT_PENDING("ChapterIntro_SetSkipTarget", 0); }

void AP_ClearAll() { PORT_PENDING("AP_ClearAll", 0); }
void InitMus() { PORT_PENDING("InitMus", 0); }
void SramInit() { PORT_PENDING("SramInit", 0); }
void EraseInvalidSaveData() { PORT_PENDING("EraseInvalidSaveData", 0); }
void EraseSramDataIfInvalid() { PORT_PENDING("EraseSramDataIfInvalid", 0); }
void Sound_SetDefaultMaxNumChannels() { PORT_PENDING("Sound_SetDefaultMaxNumChannels", 0); }
void GmDataInit() { PORT_PENDING("GmDataInit", 0); }
void SetLang(int) { PORT_PENDING("SetLang", 0); }
void ResetText() { PORT_PENDING("ResetText", 0); }

// The least a VBlank handler does: acknowledge the interrupt, so each wait is one frame.
void OnVBlank() {
    PORT_PENDING("OnVBlank", 0);
    gBiosIntrCheck |= 1;
}

// Without the main pass, each main update is only the wait for the next frame.
static void PendingMainUpdate() { VBlankIntrWait(); }
void StartGame() {
    PORT_PENDING("StartGame", 0);
    SetMainUpdateRoutine(PendingMainUpdate);
}

// The glyph drawer, string decoder and movement flood fill are filled into their RAM-routine
// slots at start-up; until they exist they draw, decode and fill nothing.
void DrawGlyph(const u16*, void*, const u32*, int) { PORT_PENDING("DrawGlyph", 0); }
void DecodeString(const char*, char* dest) { PORT_PENDING("DecodeString", 0); dest[0] = 0; }
void MapFloodCoreStep(int, int, int) { PORT_PENDING("MapFloodCoreStep", 0); }
void MapFloodCore() { PORT_PENDING("MapFloodCore", 0); }

// The battle map's background set-up: without it the layers keep what SetupBackgrounds gave.
void InitBmBgLayers() { PORT_PENDING("InitBmBgLayers", 0); }
