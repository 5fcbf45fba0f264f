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
#include "game/bmap/playst.h"
#include "game/engine/proc_script.h"
#include "game/event/event.h"
#include "game/opening/opening.h"
#include "game/ui/title.h"
#include "port/frame.h"
#include "port/ramfunc.h"
#include "game/bmap/title_screen.h"
#include "port/stub.h"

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

// Without the battle map's frame handler, each main pass is only the wait for the next frame.
void OnMain() {
    PORT_PENDING("OnMain", 0);
    VBlankIntrWait();
}

// The glyph drawer, string decoder and movement flood fill are filled into their RAM-routine
// slots at start-up; until they exist they draw, decode and fill nothing.
void DrawGlyph(const u16*, void*, const u32*, int) { PORT_PENDING("DrawGlyph", 0); }
void DecodeString(const char*, char* dest) { PORT_PENDING("DecodeString", 0); dest[0] = 0; }
void MapFloodCoreStep(int, int, int) { PORT_PENDING("MapFloodCoreStep", 0); }
void MapFloodCore() { PORT_PENDING("MapFloodCore", 0); }

// The battle map's background set-up: without it the layers keep what SetupBackgrounds gave.
void InitBmBgLayers() { PORT_PENDING("InitBmBgLayers", 0); }

// ---- Screens and services of game control ----

// A screen that is not built yet ends at once and leaves the next-action code as it was,
// so game control goes on along its flow.
#define PENDING_SCREEN(script, name)                                  \
    static void script##_Pending(Proc*) { PORT_PENDING(name, 0); }     \
    const ProcCmd script[] = {PROC_CALL(script##_Pending), PROC_END};
PENDING_SCREEN(ProcScr_GameEarlyStartUI, "ProcScr_GameEarlyStartUI")
PENDING_SCREEN(ProcScr_OpAnim, "ProcScr_OpAnim")
PENDING_SCREEN(ProcScr_WorldMapWrapper, "ProcScr_WorldMapWrapper")

void StartClassReel(int, Proc*) { PORT_PENDING("StartClassReel", 0); }
void StartIntroMonologue(Proc*) { PORT_PENDING("StartIntroMonologue", 0); }
void StartFinScreen(Proc*) { PORT_PENDING("StartFinScreen", 0); }
void ComputeChapterRankings() { PORT_PENDING("ComputeChapterRankings", 0); }
void StartTitleScreen_WithMusic(Proc*) { PORT_PENDING("StartTitleScreen_WithMusic", 0); }
void StartTitleScreen_FlagTrue(Proc*) { PORT_PENDING("StartTitleScreen_FlagTrue", 0); }
void StartTitleScreen_FlagFalse(Proc*) { PORT_PENDING("StartTitleScreen_FlagFalse", 0); }
void StartSaveMenu(Proc*) { PORT_PENDING("StartSaveMenu", 0); }
void Make6C_SaveMenuPostChapter(Proc*) { PORT_PENDING("Make6C_SaveMenuPostChapter", 0); }
void RegisterChapterTimeAndTurnCount(PlaySt*) { PORT_PENDING("RegisterChapterTimeAndTurnCount", 0); }
void SavePlayThroughData() { PORT_PENDING("SavePlayThroughData", 0); }
void SetGameEndFlag() { PORT_PENDING("SetGameEndFlag", 0); }
// No save slot holds a game and nothing was completed.
int GetGlobalCompletionCount() { PORT_PENDING("GetGlobalCompletionCount", 0); return 0; }
int IsSaveValid(int) { PORT_PENDING("IsSaveValid", 0); return 0; }
void ReadGameSavePlaySt(int, PlaySt*) { PORT_PENDING("ReadGameSavePlaySt", 0); }
void ReadExtraMapInfo() { PORT_PENDING("ReadExtraMapInfo", 0); }
u32 GetExtraMapMapSize() { PORT_PENDING("GetExtraMapMapSize", 0); return 0; }
const void* GetExtraMapMapReadAddr() { PORT_PENDING("GetExtraMapMapReadAddr", 0); return HlvPtr<const void>(HLV_SRAM_BASE); }
void EndWM() { PORT_PENDING("EndWM", 0); }
void StartLinkArenaMainMenu(Proc*) { PORT_PENDING("StartLinkArenaMainMenu", 0); }
void CallEraseSaveEvent(Proc*) { PORT_PENDING("CallEraseSaveEvent", 0); }
void StartBattleMap(Proc*) { PORT_PENDING("StartBattleMap", 0); }
void GameCtrl_StartResumedGame(Proc*) { PORT_PENDING("GameCtrl_StartResumedGame", 0); }
void GameCtrl_DeclareCompletedChapter() { PORT_PENDING("GameCtrl_DeclareCompletedChapter", 0); }
void GameCtrl_SavePlayThroughData() { PORT_PENDING("GameCtrl_SavePlayThroughData", 0); }
void ChapterChangeUnitCleanup() { PORT_PENDING("ChapterChangeUnitCleanup", 0); }
void ClearTemporaryUnits() { PORT_PENDING("ClearTemporaryUnits", 0); }
void ResetMapUiGraphics() { PORT_PENDING("ResetMapUiGraphics", 0); }
void EndAllMus() { PORT_PENDING("EndAllMus", 0); }
void StartBgm(int, void*) { PORT_PENDING("StartBgm", 0); }
void StartBgmVolumeChange(int, int, int, Proc*) { PORT_PENDING("StartBgmVolumeChange", 0); }
void StartMuralBackground(Proc*, void*, int) { PORT_PENDING("StartMuralBackground", 0); }
void EndMuralBackground() { PORT_PENDING("EndMuralBackground", 0); }
// No flag is set and no event engine runs.
int CheckFlag(int) { PORT_PENDING("CheckFlag", 0); return 0; }
void SetFlag(int) { PORT_PENDING("SetFlag", 0); }
void ClearFlag(int) { PORT_PENDING("ClearFlag", 0); }
int EventEngineExists() { PORT_PENDING("EventEngineExists", 0); return 0; }
void CallRouteEndingEvent(int) { PORT_PENDING("CallRouteEndingEvent", 0); }

// No title screen yet, so it is never the one running.
int TitleScreenRunning() { PORT_PENDING("TitleScreenRunning", 0); return 0; }

// ---- Pending for the unit rules ----

// ---- Pending for the item and convoy rules ----

// ---- Pending for the battle figures and experience ----
