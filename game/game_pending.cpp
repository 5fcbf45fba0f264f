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
#include "game/engine/msg.h"
#include "game/bmap/itemuse.h"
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
#include "port/hlv_globals.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/trap.h"
#include "game/bmap/action.h"
#include "game/bmap/arena.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/support.h"
#include "game/save/pidstats.h"

// Routines that return nothing when a script calls them with its argument.
void NewFadeIn(int) { PORT_PENDING("NewFadeIn", 0); }
void NewFadeOut(int) { PORT_PENDING("NewFadeOut", 0); }
void ChapterIntro_SetTimer(s16, Proc*) { PORT_PENDING("ChapterIntro_SetTimer", 0); }
void ChapterIntro_SetSkipTarget(s16, Proc*) { PORT_PENDING("ChapterIntro_SetSkipTarget", 0); }

void AP_ClearAll() { PORT_PENDING("AP_ClearAll", 0); }
void InitMus() { PORT_PENDING("InitMus", 0); }
void GmDataInit() { PORT_PENDING("GmDataInit", 0); }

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
void EndWM() { PORT_PENDING("EndWM", 0); }
void StartLinkArenaMainMenu(Proc*) { PORT_PENDING("StartLinkArenaMainMenu", 0); }
void CallEraseSaveEvent(Proc*) { PORT_PENDING("CallEraseSaveEvent", 0); }
void EndAllMus() { PORT_PENDING("EndAllMus", 0); }
void StartMuralBackground(Proc*, void*, int) { PORT_PENDING("StartMuralBackground", 0); }
void EndMuralBackground() { PORT_PENDING("EndMuralBackground", 0); }
// No flag is set and no event engine runs.
int EventEngineExists() { PORT_PENDING("EventEngineExists", 0); return 0; }
void CallRouteEndingEvent(int) { PORT_PENDING("CallRouteEndingEvent", 0); }

// No title screen yet, so it is never the one running.
int TitleScreenRunning() { PORT_PENDING("TitleScreenRunning", 0); return 0; }

// ---- Called by the unit rules ----
#include "game/ai/ai.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/muctrl.h"
#include "game/bmap/sms.h"
#include "game/bmap/support.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/target.h"
#include "game/save/pidstats.h"
// No supports or sprites yet: nothing is found.
void InitUnitsupports(Unit*) { PORT_PENDING("InitUnitsupports", 0); }
void RefreshUnitSprites() { PORT_PENDING("RefreshUnitSprites", 0); }
// A loaded unit stands where its definition puts it.
void AdjustNewUnitPosition(Unit*, int*, int*, int) { PORT_PENDING("AdjustNewUnitPosition", 0); }
// The computer player is not built: the AI bytes are stored as the definition gives them,
// and the chapter-change restore and the position backup do nothing.
Unit* CharStoreAI(Unit* unit, const UnitDefinition* def) {
    PORT_PENDING("CharStoreAI", 0);
    unit->ai1 = def->ai[0];
    unit->ai2 = def->ai[1];
    unit->ai3And4 = (unit->ai3And4 & 0xFFF8) | def->ai[2] | def->ai[3] << 8;
    return unit;
}
void ResetAllPlayerUnitState() { PORT_PENDING("ResetAllPlayerUnitState", 0); }
void StoreUnitWordStructs() { PORT_PENDING("StoreUnitWordStructs", 0); }
void LoadUnitWordStructs() { PORT_PENDING("LoadUnitWordStructs", 0); }

// ---- Called by the item and convoy rules ----
// No icon slots yet: icons draw nothing.
void DrawIcon(u16*, int, int) { PORT_PENDING("DrawIcon", 0); }
// No item use check yet: no item is usable.
int CanUnitUseItem(Unit*, int) { PORT_PENDING("CanUnitUseItem", 0); return 0; }
// No world map yet: no node is next.
int GetNextUnclearedChapter() { PORT_PENDING("GetNextUnclearedChapter", 0); return 0; }

// ---- Called by the battle figures and experience ----

// Without the rounds a battle is an empty hit list: the end flag on the first record.
void BattleUnwind() {
    PORT_PENDING("BattleUnwind", 0);
    ClearBattleHits();
    gBattleHitIterator->info |= BATTLE_HIT_INFO_END;
}
// Without scripted battles the replay is an empty hit list, and the script is used up.
void BattleUnwindScripted() {
    PORT_PENDING("BattleUnwindScripted", 0);
    gActionData.scriptedBattleHits = nullptr;
    BattleUnwind();
}
// No supports yet: no partner gives a bonus.
int GetUnitSupportBonuses(Unit*, SupportBonuses* bonuses) {
    PORT_PENDING("GetUnitSupportBonuses", 0);
    bonuses->attack = bonuses->defense = bonuses->hit = 0;
    bonuses->avoid = bonuses->crit = bonuses->dodge = 0;
    return 0;
}
// No ballistae and no arena match yet: no weapon from either.
int GetBallistaItemAt(int, int) { PORT_PENDING("GetBallistaItemAt", 0); return 0; }
void BattleApplyBallistaUpdates() { PORT_PENDING("BattleApplyBallistaUpdates", 0); }
int ArenaGetPlayerWeapon() { PORT_PENDING("ArenaGetPlayerWeapon", 0); return 0; }
int ArenaGetOpponentWeapon() { PORT_PENDING("ArenaGetOpponentWeapon", 0); return 0; }
// The lock that holds the map while an effect is shown ends at once.
PENDING_SCREEN(sProcScr_BattleAnimSimpleLock, "sProcScr_BattleAnimSimpleLock")

// ---- Called by the battle-map main ----
#include "port/ostravel/ostravel_fastforward.h"
#include "port/ostravel/ostravel_helpers.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/render_wide.h"
// The enhancement layer's map hooks change nothing yet, and the map song plays as it is.
void Ostravel_GrowthMainEnd() { PORT_PENDING("Ostravel_GrowthMainEnd", 0); }
void Ostravel_GrowthAfterBgSync() { PORT_PENDING("Ostravel_GrowthAfterBgSync", 0); }
void Ostravel_MapHpBarsVBlank() { PORT_PENDING("Ostravel_MapHpBarsVBlank", 0); }
void Ostravel_CasualReviveFallen() { PORT_PENDING("Ostravel_CasualReviveFallen", 0); }
void Ostravel_RewindSnapshot() { PORT_PENDING("Ostravel_RewindSnapshot", 0); }
int Ostravel_RandoMapSong(int song) { PORT_PENDING("Ostravel_RandoMapSong", 0); return song; }
void Ostravel_TestUnitClass() { PORT_PENDING("Ostravel_TestUnitClass", 0); }
// The widescreen strips are not built: nothing to latch.
void PortWide_VBlankLatch() { PORT_PENDING("PortWide_VBlankLatch", 0); }
#include "game/bmap/bmhazard.h"
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/uiwidget.h"
#include "game/prep/prep.h"
#include "game/ui/playerphase.h"
#include "game/ui/statscreen.h"
// Without the chapter intro the map shows at once: drawn, and the chapter start's black lifted.
static void ChapterIntro_Pending(Proc*) {
    PORT_PENDING("gProcScr_ChapterIntro", 0);
    RenderBmMap();
    SetDefaultColorEffects();
}
const ProcCmd gProcScr_ChapterIntro[] = {PROC_CALL(ChapterIntro_Pending), PROC_END};
// The phases' other screens and displays end at once: the phase loop goes round without them.
PENDING_SCREEN(gProcScr_ChapterIntroTitleOnly, "gProcScr_ChapterIntroTitleOnly")
PENDING_SCREEN(gProcScr_PlayerPhase, "gProcScr_PlayerPhase")
PENDING_SCREEN(ProcScr_PhaseIntro, "ProcScr_PhaseIntro")
PENDING_SCREEN(gProcScr_CpPhase, "gProcScr_CpPhase")
PENDING_SCREEN(gProcScr_BerserkCpPhase, "gProcScr_BerserkCpPhase")
PENDING_SCREEN(gProcScr_StatusDecayDisplay, "gProcScr_StatusDecayDisplay")
PENDING_SCREEN(gProcScr_TerrainHealDisplay, "gProcScr_TerrainHealDisplay")
PENDING_SCREEN(gProcScr_PoisonDamageDisplay, "gProcScr_PoisonDamageDisplay")
PENDING_SCREEN(gProcScr_GorgonEggHatchDisplay, "gProcScr_GorgonEggHatchDisplay")
PENDING_SCREEN(gProcScr_UpdateTraps, "gProcScr_UpdateTraps")
void StartArenaResultsScreen() { PORT_PENDING("StartArenaResultsScreen", 0); }
// No events yet: none is due, none is started, and the chapter flags stay clear.
void CallEvent(const void*, int) { PORT_PENDING("CallEvent", 0); }
const u16 EventScr_SkirmishCommonBeginning[] = {0};
int RunPhaseSwitchEvents() { PORT_PENDING("RunPhaseSwitchEvents", 0); return 0; }
int LegacyEventCheck_Never() { return 0; }
// No suspend save and no end-game rankings are written yet.
void ProcessTurnSupportExp() { PORT_PENDING("ProcessTurnSupportExp", 0); }
// Every map is a story map.
int GetBattleMapKind() { PORT_PENDING("GetBattleMapKind", 0); return 0; }
// The first character leads.
int GetPlayerLeaderPid() { PORT_PENDING("GetPlayerLeaderPid", 0); return 1; }
int GetLastStatScreenUid() { PORT_PENDING("GetLastStatScreenUid", 0); return 0; }
// Faces, icons and window frames keep what they hold.
void ResetFaces() { PORT_PENDING("ResetFaces", 0); }
void ResetIconGraphics() { PORT_PENDING("ResetIconGraphics", 0); }
void LoadIconPalettes(int) { PORT_PENDING("LoadIconPalettes", 0); }
void LoadUiFrameGraphics() { PORT_PENDING("LoadUiFrameGraphics", 0); }
void LoadLegacyUiFrameGraphics() { PORT_PENDING("LoadLegacyUiFrameGraphics", 0); }
#include "game/banim/banim.h"
// No standing sprites, arena or battle scenes yet: nothing is drawn, rebuilt or played.
void HideUnitSprite(Unit*) { PORT_PENDING("HideUnitSprite", 0); }
void ApplyUnitSpritePalettes() { PORT_PENDING("ApplyUnitSpritePalettes", 0); }
void ResetUnitSprites() { PORT_PENDING("ResetUnitSprites", 0); }
void SyncUnitSpriteSheet() { PORT_PENDING("SyncUnitSpriteSheet", 0); }
void ForceSyncUnitSpriteSheet() { PORT_PENDING("ForceSyncUnitSpriteSheet", 0); }
void PutUnitSpritesOam() { PORT_PENDING("PutUnitSpritesOam", 0); }
void ArenaResume(Unit*) { PORT_PENDING("ArenaResume", 0); }
void BattleGenerateArena(Unit*) { PORT_PENDING("BattleGenerateArena", 0); }
void BeginBattleAnimations() { PORT_PENDING("BeginBattleAnimations", 0); }
// Nothing was completed yet.

// ---- Called by messages and music ----
#include "port/ostravel/ostravel_msg.h"
#include "port/ostravel/ostravel_rando.h"
// The enhancement layer adds no messages of its own yet, and no randomized run renames anyone
// or stands one song in for another.
int Ostravel_VirtualMsg(int, char*) { PORT_PENDING("Ostravel_VirtualMsg", 0); return 0; }
void Ostravel_RandoText(char*, int) { PORT_PENDING("Ostravel_RandoText", 0); }
int Ostravel_RandoSoundRoomSong(int song) { PORT_PENDING("Ostravel_RandoSoundRoomSong", 0); return song; }
// The sound-room record is not kept yet: nothing is unlocked.

// ---- Called by menus and target selection ----
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/menu.h"
#include "game/engine/uiwidget.h"
#include "game/ui/helpbox.h"
// No window frames, hover bars or hand yet: menus keep their tile maps as they are and show
// no hand.
void DrawUiFrame(u16*, int, int, int, int, int, int) { PORT_PENDING("DrawUiFrame", 0); }
void ClearUiFrame(u16*, int, int, int, int) { PORT_PENDING("ClearUiFrame", 0); }
void ClearBg0Bg1() { PORT_PENDING("ClearBg0Bg1", 0); }
void DrawUiItemHoverExt(int, int, int, int, int) { PORT_PENDING("DrawUiItemHoverExt", 0); }
void ClearUiItemHoverExt(int, int, int, int, int) { PORT_PENDING("ClearUiItemHoverExt", 0); }
void DisplayUiHand(int, int) { PORT_PENDING("DisplayUiHand", 0); }
void DisplayFrozenUiHand(int, int) { PORT_PENDING("DisplayFrozenUiHand", 0); }
int GetUiHandPrevDisplayX() { PORT_PENDING("GetUiHandPrevDisplayX", 0); return 0; }
int GetUiHandPrevDisplayY() { PORT_PENDING("GetUiHandPrevDisplayY", 0); return 0; }
// No help boxes yet: none opens, so none is open to close.
void LoadHelpBoxGfx(void*, int) { PORT_PENDING("LoadHelpBoxGfx", 0); }
void StartHelpBox(int, int, int) { PORT_PENDING("StartHelpBox", 0); }
int CloseHelpBox() { PORT_PENDING("CloseHelpBox", 0); return 0; }
// No faces are shown yet.
void EndFaceById(int) { PORT_PENDING("EndFaceById", 0); }
// The scroll bar's graphics are not located in the image yet: an empty compressed image and
// a black palette.
const u8 Img_MenuScrollBar[4] = {0x10, 0, 0, 0};
const u16 Pal_MenuScrollBar[16] = {};

// ---- Called by the map grids and traps ----
#include "game/bmap/bmhazard.h"
#include "game/bmap/mu.h"
#include "game/engine/trapanim.h"
#include "game/event/event.h"
#include "game/save/pidstats.h"
#include "game/ui/popup.h"
// No map-unit sprites yet: none moves, none is started or found.
int MuExistsActive() { PORT_PENDING("MuExistsActive", 0); return 0; }
MuProc* StartMu(Unit*) { PORT_PENDING("StartMu", 0); return nullptr; }
void SetMuDefaultFacing(MuProc*) { PORT_PENDING("SetMuDefaultFacing", 0); }
MuProc* GetUnitMu(Unit*) { PORT_PENDING("GetUnitMu", 0); return nullptr; }
void EndMu(MuProc*) { PORT_PENDING("EndMu", 0); }
// No trap, mine or damage effects are shown yet; the damage itself is applied plainly.
void StartFireTrapAnim(Proc*, int, int) { PORT_PENDING("StartFireTrapAnim", 0); }
void StartFireTrapAnim2(Proc*, int, int) { PORT_PENDING("StartFireTrapAnim2", 0); }
void StartMineAnim(Proc*, int, int) { PORT_PENDING("StartMineAnim", 0); }
void BeginUnitCritDamageAnim(Unit*, int) { PORT_PENDING("BeginUnitCritDamageAnim", 0); }
void ApplyHazardHealing(Proc*, Unit* unit, int change, int status) {
    PORT_PENDING("ApplyHazardHealing", 0);
    if (status >= 0) SetUnitStatus(unit, status);
    AddUnitHp(unit, change);
}
void NewPopup_VerySimple(int, int, Proc*) { PORT_PENDING("NewPopup_VerySimple", 0); }
// No event engine yet: no map talk, no game-over event and no wait events.
int EventEngineHasMapTalk() { PORT_PENDING("EventEngineHasMapTalk", 0); return 0; }
void CallGameOverEvent() { PORT_PENDING("CallGameOverEvent", 0); }
int CheckForWaitEvents() { PORT_PENDING("CheckForWaitEvents", 0); return 0; }
void RunWaitEvents() { PORT_PENDING("RunWaitEvents", 0); }

// ---- Called by movement and range maps ----
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_skills.h"
#include "port/render_wide.h"
// Without the skills and the randomizer, the game's own values: the other side blocks, a
// hidden unit on the way means a bump, and a way back is always walked to its end.
int Ostravel_SkillPass(int) { PORT_PENDING("Ostravel_SkillPass", 0); return 0; }
int Ostravel_SkillPassBump(Unit*, u8**) { PORT_PENDING("Ostravel_SkillPassBump", 0); return 1; }
int Ostravel_RandoMoveGuard(int, int, u8**, u8*) { PORT_PENDING("Ostravel_RandoMoveGuard", 0); return 1; }
// Without the widescreen strips no sprite reaches a side.
int PortWide_ReachesSide(int, int) { PORT_PENDING("PortWide_ReachesSide", 0); return 0; }
int PortWide_PushObj(int, int, const u16*, int) { PORT_PENDING("PortWide_PushObj", 0); return 0; }
// The one-piece 16 x 16 sprite of the display feature: square shape, size 1, no tile offset.
const u16 gObject_16x16[] = {1, 0x0000, 0x4000, 0x0000};

// ---- Called by suspend saves ----
#include <string.h>
#include "game/worldmap/dungeon.h"
#include "port/ostravel/ostravel_cheats.h"
#include "port/ostravel/ostravel_mv7.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_savemark.h"
// Without the enhancement layer's borrowed classes and arena test: the game's own class
// and ranks, and nothing else changes.
int Ostravel_Mv7SuspendJid(const Unit* unit) { PORT_PENDING("Ostravel_Mv7SuspendJid", 0); return UNIT_CLASS_ID(unit); }
void Ostravel_Mv7StripRanks(const Unit*, u8*) { PORT_PENDING("Ostravel_Mv7StripRanks", 0); }
void Ostravel_ArenaTestSuspend(int) { PORT_PENDING("Ostravel_ArenaTestSuspend", 0); }
// Without save marks and the randomizer, a save block's units and rule tables are the game's.
void Ostravel_SaveBlockWritten(int) { PORT_PENDING("Ostravel_SaveBlockWritten", 0); }
void Ostravel_SaveBlockRead(int) { PORT_PENDING("Ostravel_SaveBlockRead", 0); }
void Ostravel_SaveBlockCopied(int, int) { PORT_PENDING("Ostravel_SaveBlockCopied", 0); }
void Ostravel_SaveBlockCleared(int) { PORT_PENDING("Ostravel_SaveBlockCleared", 0); }
void Ostravel_RandoWillRead(int) { PORT_PENDING("Ostravel_RandoWillRead", 0); }
// No dungeons and no event slots yet: zero records are saved and reading keeps nothing.
void SaveDungeonRecords(void* buffer) { PORT_PENDING("SaveDungeonRecords", 0); memset(buffer, 0, kDungeonRecordsSize); }
void LoadDungeonRecords(const void*) { PORT_PENDING("LoadDungeonRecords", 0); }
void SaveDungeonState(void* buffer) { PORT_PENDING("SaveDungeonState", 0); memset(buffer, 0, kDungeonStateSize); }
void LoadDungeonState(const void*) { PORT_PENDING("LoadDungeonState", 0); }
u32 GetEventSlotCounter() { PORT_PENDING("GetEventSlotCounter", 0); return 0; }
void SetEventSlotCounter(u32) { PORT_PENDING("SetEventSlotCounter", 0); }

// ---- Called by the world-map pack, older layout and multi-arena ----
// Without the world map's node links there is nothing to rebuild.
void RefreshGmNodeLinks(GmData*) { PORT_PENDING("RefreshGmNodeLinks", 0); }

// ---- Called by game saves and statistics ----
#include "port/ostravel/ostravel_helpers.h"
#include "port/ostravel/ostravel_options.h"
// Without the enhancement layer's options, randomizer and borrowed classes, the saves keep
// the game's own data: nothing is set, rebuilt or replaced.
void Ostravel_RandoNewGame() { PORT_PENDING("Ostravel_RandoNewGame", 0); }
void Ostravel_CasualSetFallen(const u8*, int) { PORT_PENDING("Ostravel_CasualSetFallen", 0); }
void Ostravel_GameOptionsApply() { PORT_PENDING("Ostravel_GameOptionsApply", 0); }
void Ostravel_Mv7PackReset() { PORT_PENDING("Ostravel_Mv7PackReset", 0); }
void Ostravel_Mv7PackUnit(const Unit*, int*, int*, u8*) { PORT_PENDING("Ostravel_Mv7PackUnit", 0); }
void Ostravel_Mv7UnpackUnit(Unit*, int) { PORT_PENDING("Ostravel_Mv7UnpackUnit", 0); }

// ---- Called by the save memory core ----
#include "game/opening/rank.h"
// Without the rankings screen's evaluation every run rank is the lowest.
int GetGameTacticsRank() { PORT_PENDING("GetGameTacticsRank", 0); return 0; }
int GetGameFundsRank() { PORT_PENDING("GetGameFundsRank", 0); return 0; }
int GetGameSurvivalRank() { PORT_PENDING("GetGameSurvivalRank", 0); return 0; }
int GetGameExpRank() { PORT_PENDING("GetGameExpRank", 0); return 0; }
int GetGameCombatRank() { PORT_PENDING("GetGameCombatRank", 0); return 0; }
int GetOverallRank(int, int, int, int, int) { PORT_PENDING("GetOverallRank", 0); return 0; }
