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
#include "game/engine/rng.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/opening/chapter_intro.h"
#include "game/save/savedata.h"
#include "game/worldmap/gmap.h"
#include "port/frame.h"
#include "port/stub.h"

u32 GetGameClock() { PORT_PENDING("GetGameClock", 0); return 0; }

// Routines that return nothing when a script calls them with its argument.
void NewFadeIn(int) { PORT_PENDING("NewFadeIn", 0); }
void NewFadeOut(int) { PORT_PENDING("NewFadeOut", 0); }
void _FadeBgmOut(int) { PORT_PENDING("_FadeBgmOut", 0); }
void _StartBgm(int, Proc*) { PORT_PENDING("_StartBgm", 0); }
void ChapterIntro_SetTimer(s16, Proc*) { PORT_PENDING("ChapterIntro_SetTimer", 0); }
void ChapterIntro_SetSkipTarget(s16, Proc*) { PORT_PENDING("ChapterIntro_SetSkipTarget", 0); }

// The key-status record is read through this pointer; its owner defines it with the record.
extern KeyStatus* const gKeyStatusPtr = &sKeyStatusBuffer;
void ResetKeyStatus(KeyStatus*) { PORT_PENDING("ResetKeyStatus", 0); }
void UpdateKeyStatus(KeyStatus*) { PORT_PENDING("UpdateKeyStatus", 0); }

void AP_ClearAll() { PORT_PENDING("AP_ClearAll", 0); }
void InitMus() { PORT_PENDING("InitMus", 0); }
void SetLCGRNValue(u32) { PORT_PENDING("SetLCGRNValue", 0); }
u32 AdvanceGetLCGRNValue() { PORT_PENDING("AdvanceGetLCGRNValue", 0); return 0; }
void InitRN(int) { PORT_PENDING("InitRN", 0); }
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
