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

// The drop rules of the battle map are not built: an item picked up goes into the inventory
// when there is room, else on to the convoy, so nothing is lost.
#include "game/bmap/convoy.h"
void HandleNewItemGetFromDrop(Unit* unit, int item, Proc*) {
    PORT_PENDING("HandleNewItemGetFromDrop", 0);
    if (!UnitAddItem(unit, item)) AddItemToConvoy(item);
}



// ---- Screens and services of game control ----

// A screen that is not built yet ends at once and leaves the next-action code as it was,
// so game control goes on along its flow.
#define PENDING_SCREEN(script, name)                                  \
    static void script##_Pending(Proc*) { PORT_PENDING(name, 0); }     \
    const ProcCmd script[] = {PROC_CALL(script##_Pending), PROC_END};
PENDING_SCREEN(ProcScr_WorldMapWrapper, "ProcScr_WorldMapWrapper")

void StartFinScreen(Proc*) { PORT_PENDING("StartFinScreen", 0); }
// ---- Called by the save menu ----
#include "game/save/gamesave.h"
#include "game/save/savemenu.h"
#include "game/save/suspend.h"
// The slot display records from the saves: the chapter index stands for its title, and the
// world-map rule is left out.
void SaveMenuInitSaveSlotData(int slot, SaveMenuProc* menu) {
    PORT_PENDING("SaveMenuInitSaveSlotData", 0);
    PlaySt st;
    if (slot == kSaveMenuSuspendSlot) {
        if (menu->resumeState != kSaveMenuResumeOk) return;
        if (!IsValidSuspendSave(kSuspendBlock)) {
            menu->resumeState = kSaveMenuResumeNone;
            menu->suspendSlot = kSaveMenuNoSlot;
            menu->chapterId[slot] = kSaveMenuNoSlot;
            menu->playTime[slot] = 0;
            return;
        }
        ReadSuspendSavePlaySt(kSuspendBlock, &st);
        menu->suspendSlot = (u8)GetPlayStSaveSlot(&st);
        menu->chapterId[slot] = st.chapterIndex;
        menu->playTime[slot] = GetPlayStClock(&st);
        return;
    }
    if (slot < 0 || slot >= kGameSaveSlotCount) return;
    if (!IsSaveValid(slot)) {
        menu->chapterId[slot] = kSaveMenuNoSlot;
        menu->slotFlags[slot] = 0;
        menu->playTime[slot] = 0;
        return;
    }
    ReadGameSavePlaySt(slot, &st);
    menu->chapterId[slot] = st.chapterIndex;
    menu->playTime[slot] = GetPlayStClock(&st);
    menu->slotFlags[slot] = (u8)((IsGameNotFirstChapter(&st) ? SAVESLOT_EXTRAMAP_OK : 0) |
                                 (LoadSavedEid8A(slot) ? SAVESLOT_BONUS_OK : 0) |
                                 (st.chapterStateBits & 0x20 ? SAVESLOT_COMPLETE : 0));
}
// No difficulty screen yet: normal is chosen.
void NewNewGameDifficultySelect(Proc*) {
    PORT_PENDING("NewNewGameDifficultySelect", 0);
    SaveMenu_SetDifficultyChoice(SAVEMENU_DIFF_NORMAL, SAVEMENU_DIFF_NORMAL);
}
void LoadSaveMenuInfo(int) { PORT_PENDING("LoadSaveMenuInfo", 0); }
void SaveMenuSetChapterFromWorldMap() { PORT_PENDING("SaveMenuSetChapterFromWorldMap", 0); }

// ---- Called by the preparation roster ----
#include "game/prep/preproster.h"
// No link arena yet, and no world-map node menu keeps a character.
int CheckInLinkArena() { PORT_PENDING("CheckInLinkArena", 0); return 0; }
int GetGMapBaseMenuPid() { PORT_PENDING("GetGMapBaseMenuPid", 0); return 0; }
void SetGMapBaseMenuPid(int) { PORT_PENDING("SetGMapBaseMenuPid", 0); }
#include "game/prep/prepmenu.h"
// No world-map spawns yet.
// ---- Called by the preparations' base menu ----
#include "game/prep/prepatmenu.h"
// The unit list and the item screens end at once; no goal strip and no
// preparation number are drawn.
#include "game/prep/prepunit.h"
void StartUnitListScreenPrepMenu(Proc*) { PORT_PENDING("StartUnitListScreenPrepMenu", 0); }
void StartPrepItemScreen(Proc*) { PORT_PENDING("StartPrepItemScreen", 0); }
void Prep_DrawChapterGoal(int, int) { PORT_PENDING("Prep_DrawChapterGoal", 0); }
int GetChapterPrepNumber(int) { PORT_PENDING("GetChapterPrepNumber", 0); return 0; }
void EndWM() { PORT_PENDING("EndWM", 0); }
void StartLinkArenaMainMenu(Proc*) { PORT_PENDING("StartLinkArenaMainMenu", 0); }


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
#include "game/bmap/bmhazard.h"
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/uiwidget.h"
#include "game/prep/prep.h"
#include "game/ui/playerphase.h"
#include "game/ui/statscreen.h"
// The phases' other screens and displays end at once: the phase loop goes round without them.
void StartArenaResultsScreen() { PORT_PENDING("StartArenaResultsScreen", 0); }
// Faces and icons keep what they hold.
#include "game/banim/banim.h"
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
// The terrain names' message ids are a table of the content set, which does not carry it yet:
// every terrain has message 0.
int GetTerrainName(int) { PORT_PENDING("GetTerrainName", 0); return 0; }

// ---- Called by movement and range maps ----
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_skills.h"
#include "port/render_wide.h"
// Without the skills and the randomizer, the game's own values: the other side blocks, a
// hidden unit on the way means a bump, and a way back is always walked to its end.
int Ostravel_SkillPass(int) { PORT_PENDING("Ostravel_SkillPass", 0); return 0; }
int Ostravel_SkillPassBump(Unit*, u8**) { PORT_PENDING("Ostravel_SkillPassBump", 0); return 1; }
int Ostravel_RandoMoveGuard(int, int, u8**, u8*) { PORT_PENDING("Ostravel_RandoMoveGuard", 0); return 1; }
// The one-piece 16 x 16 sprite of the display feature: square shape, size 1, no tile offset.
const u16 gObject_16x16[] = {1, 0x0000, 0x4000, 0x0000};
// Its 8 x 8 (size 0) and 32 x 32 (size 2) companions.
const u16 gObject_8x8[] = {1, 0x0000, 0x0000, 0x0000};
const u16 gObject_32x32[] = {1, 0x0000, 0x8000, 0x0000};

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
// No dungeons yet: zero records are saved and reading keeps nothing.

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

// ---- Called by map-unit sprites and scripted movement ----
#include "port/sound_driver.h"

// ---- Called by the event engine ----
#include "game/event/event.h"
#include "game/event/evneeds.h"
#include "game/event/evscr.h"
// No world map, forecast, event sprite palettes or tutorials yet: nothing runs, nothing is
// changed, and no trigger registered a script.
int WM_Exists() { PORT_PENDING("WM_Exists", 0); return 0; }
void WorldMap_OnEventSkip() { PORT_PENDING("WorldMap_OnEventSkip", 0); }
// The event commands not written yet do nothing and let the script go on.
#define EVCMD_BUILT(name)
#define EVCMD_PENDING(name) \
    int name(EventEngineProc*) { PORT_PENDING(#name, 0); return EVC_ADVANCE_CONTINUE; }
#define EVCMD(op, name, length, state) EVCMD_##state(name)
#define EVCMD_HI EVCMD
#include "game/event/evcmds.def"
#undef EVCMD
#undef EVCMD_HI
#undef EVCMD_PENDING
#undef EVCMD_BUILT

// ---- Called by the battle rounds, actions, arena and supports ----
#include "game/banim/banim.h"
#include "game/event/evtrigger.h"
#include "game/ui/koido.h"
#include "game/ui/popup.h"
#include "game/bmap/unit.h"

// ---- Called by the target lists, hazards, item use and item effects ----
#include "game/bmap/bmtarget.h"
#include "game/bmap/itemeffect.h"
#include "game/bmap/itemuse.h"
// No promotion screen yet.
void StartBmPromotion(Proc*) { PORT_PENDING("StartBmPromotion", 0); }

// ---- Called by the battle-animation frame engine ----
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
// Without the battle scene's effects nothing is shown or heard; an effect a script waits for
// is over at once (both anims of its side get the finished flag), and no hit is pending.
static void FinishSideEffect(Anim* anim) {
    for (Anim* a : gAnims)
        if (a && GetAnimPosition(a) == GetAnimPosition(anim)) a->state3 |= BANIM_FLAG_EFFECT_FINISHED;
}
void StartSpellAnimation(Anim*) { PORT_PENDING("StartSpellAnimation", 0); }
void StartBattleAnimHitEffectsDefault(Anim*, int) { PORT_PENDING("StartBattleAnimHitEffectsDefault", 0); }
int CheckEkrHitDone() { PORT_PENDING("CheckEkrHitDone", 0); return 1; }
void NewEfxQuake(int) { PORT_PENDING("NewEfxQuake", 0); }
void NewEfxSpecalEffect(Anim* anim) { PORT_PENDING("NewEfxSpecalEffect", 0); FinishSideEffect(anim); }
void NewEfxChillEffect(Anim*) { PORT_PENDING("NewEfxChillEffect", 0); }
void NewEfxPierceCritical(Anim*) { PORT_PENDING("NewEfxPierceCritical", 0); }
void NewEfxNormalEffect(Anim*) { PORT_PENDING("NewEfxNormalEffect", 0); }
void NewEfxChillAnime(Anim* anim) { PORT_PENDING("NewEfxChillAnime", 0); FinishSideEffect(anim); }
void NewEfxKingPika(Anim* anim) { PORT_PENDING("NewEfxKingPika", 0); FinishSideEffect(anim); }
void NewEfxSkillBackground(Anim*, int) { PORT_PENDING("NewEfxSkillBackground", 0); }
void NewEfxYushaSpinShield(Anim*, int) { PORT_PENDING("NewEfxYushaSpinShield", 0); }
void NewEfxHurtmutEff00(Anim*) { PORT_PENDING("NewEfxHurtmutEff00", 0); }
void NewEfxMagfcast(Anim*, int) { PORT_PENDING("NewEfxMagfcast", 0); }
void NewEfxSunakemuri(Anim*, int) { PORT_PENDING("NewEfxSunakemuri", 0); }
void EfxSpdQuakeNop() { PORT_PENDING("EfxSpdQuakeNop", 0); }
void NewEfxMantBatabata(Anim*) { PORT_PENDING("NewEfxMantBatabata", 0); }
void NewEfxLokmsuna(Anim*) { PORT_PENDING("NewEfxLokmsuna", 0); }
void NewEfxFlashFX(Anim* anim) { PORT_PENDING("NewEfxFlashFX", 0); FinishSideEffect(anim); }
// The spell helpers of the hit effects are not here yet: nothing is loaded or drawn, no
// effect sprite is made, every frame table is over at once and the spell quake moves nothing.
#include "game/banim/efxmagic.h"
void SpellFx_Begin() { PORT_PENDING("SpellFx_Begin", 0); }
void SpellFx_Finish() { PORT_PENDING("SpellFx_Finish", 0); }
void SpellFx_ClearBG1Position() { PORT_PENDING("SpellFx_ClearBG1Position", 0); }
void SpellFx_SetSomeColorEffect() { PORT_PENDING("SpellFx_SetSomeColorEffect", 0); }
void SetDefaultColorEffects_() { PORT_PENDING("SetDefaultColorEffects_", 0); }
void SpellFx_RegisterBgGfx(const void*, int) { PORT_PENDING("SpellFx_RegisterBgGfx", 0); }
void SpellFx_RegisterBgPal(const void*, int) { PORT_PENDING("SpellFx_RegisterBgPal", 0); }
void SpellFx_RegisterObjGfx(const void*, int) { PORT_PENDING("SpellFx_RegisterObjGfx", 0); }
void SpellFx_RegisterObjPal(const void*, int) { PORT_PENDING("SpellFx_RegisterObjPal", 0); }
void SpellFx_WriteBgMap(Anim*, const void*, const void*) { PORT_PENDING("SpellFx_WriteBgMap", 0); }
int EfxAdvanceFrameLut(s16*, s16*, const u16*) { PORT_PENDING("EfxAdvanceFrameLut", 0); return -1; }
Anim* EfxCreateFrontAnim(Anim*, const void*, const void*, const void*, const void*) { PORT_PENDING("EfxCreateFrontAnim", 0); return nullptr; }
void EfxTmAddPalAndTile(u16*, int, int, int, int) { PORT_PENDING("EfxTmAddPalAndTile", 0); }
Proc* NewEfxQuakePure(int, int) { PORT_PENDING("NewEfxQuakePure", 0); return nullptr; }
void SetEkrFrontAnimPostion(int, int, int) { PORT_PENDING("SetEkrFrontAnimPostion", 0); }
int EfxGetCamMovDuration() { PORT_PENDING("EfxGetCamMovDuration", 0); return 0; }
#include "game/engine/banimplay.h"
void StartClassReelSpellAnim(Anim*) { PORT_PENDING("StartClassReelSpellAnim", 0); }
#include "game/opening/classreel.h"
// No class-reel spells and no terrain platforms yet: the reel's panel goes on without them.
void ResetClassReelSpell() { PORT_PENDING("ResetClassReelSpell", 0); }
void EndClassReelSpell() { PORT_PENDING("EndClassReelSpell", 0); }
Proc* NewEkrTerrainfx(void*) { PORT_PENDING("NewEkrTerrainfx", 0); return nullptr; }

// ---- Called by the trigger lists, map effects, quotes and tutorials ----
#include "game/event/evtrigger.h"
// No shop screens yet: a shop tile opens nothing (its trigger stays, so it can be used later).
void StartArmoryScreenOrphaned(Unit*, const u16*) { PORT_PENDING("StartArmoryScreenOrphaned", 0); }
void StartVendorScreenOrphaned(Unit*, const u16*) { PORT_PENDING("StartVendorScreenOrphaned", 0); }
void StartSecretShopScreenOrphaned(Unit*, const u16*) { PORT_PENDING("StartSecretShopScreenOrphaned", 0); }
#include "game/event/evquote.h"
#include "game/engine/sysutil.h"
#include "game/event/evmapfx.h"
// The warp's and the stone shatter's graphics are not located in the image yet: an empty
// compressed image and tile map, a black palette, and an effect that ends at once.
const u8 Img_EventWarp[4] = {0x10, 0, 0, 0};
const u8 Tsa_EventWarp[4] = {0x10, 0, 0, 0};
const u16 Pal_EventWarp[16] = {};
const BmBgfxEntry BmBgxConf_StoneShatter[] = {{BMBGFX_END, {}, nullptr, 0, 0, 0}};

// ---- Called by the world-map commands ----
#include "game/event/evcmd_wm.h"
// No world map yet: its tasks, figures, fades, overlays and texts are not shown, no activity
// is running to wait for.
WorldMapMainProc* GetWorldMapMainProc() { PORT_PENDING("GetWorldMapMainProc", 0); return nullptr; }
void WorldMap_GotoPostBeginningEvent(u32) { PORT_PENDING("WorldMap_GotoPostBeginningEvent", 0); }
void EndingNop_WmSkip() { PORT_PENDING("EndingNop_WmSkip", 0); }
void WorldMap_Init(WorldMapMainProc*) { PORT_PENDING("WorldMap_Init", 0); }
void WorldMap_PrepareSaveMenu() { PORT_PENDING("WorldMap_PrepareSaveMenu", 0); }
void WorldMap_EndWmStuffProcs() { PORT_PENDING("WorldMap_EndWmStuffProcs", 0); }
void WorldMap_RequestPathRedraw() { PORT_PENDING("WorldMap_RequestPathRedraw", 0); }
void StartGmScroll(int, int, int, int, int, int) { PORT_PENDING("StartGmScroll", 0); }
int GmScrollManageExist() { PORT_PENDING("GmScrollManageExist", 0); return 0; }
void EndGmScroll() { PORT_PENDING("EndGmScroll", 0); }
void AddAndDrawGmPath(int, int) { PORT_PENDING("AddAndDrawGmPath", 0); }
void StartGmBaseEntry(int, int) { PORT_PENDING("StartGmBaseEntry", 0); }
int GmBaseEntryExists() { PORT_PENDING("GmBaseEntryExists", 0); return 0; }
void EndGmBaseEntry() { PORT_PENDING("EndGmBaseEntry", 0); }
void SetGmClassUnit(int, int, int, int) { PORT_PENDING("SetGmClassUnit", 0); }
void SetGmCharUnit(int, int, int, int) { PORT_PENDING("SetGmCharUnit", 0); }
void RemoveGmUnit(int) { PORT_PENDING("RemoveGmUnit", 0); }
void ShowGmUnit(int) { PORT_PENDING("ShowGmUnit", 0); }
void HideGmUnit(int) { PORT_PENDING("HideGmUnit", 0); }
void GmMu_StartFadeIn(int, int) { PORT_PENDING("GmMu_StartFadeIn", 0); }
void GmMu_StartFadeOut(int, int) { PORT_PENDING("GmMu_StartFadeOut", 0); }
int GmMu_FadeExists() { PORT_PENDING("GmMu_FadeExists", 0); return 0; }
void GmMu_EndFades() { PORT_PENDING("GmMu_EndFades", 0); }
void GmMu_SetNode(int, int) { PORT_PENDING("GmMu_SetNode", 0); }
void GmMu_SetPosition(int, int, int) { PORT_PENDING("GmMu_SetPosition", 0); }
void StartGmapAutoMu_Type1(int, int, int, int, int, int, int, int, int) { PORT_PENDING("StartGmapAutoMu_Type1", 0); }
void StartGmapAutoMu_Type0(int, int, int, int, int, int) { PORT_PENDING("StartGmapAutoMu_Type0", 0); }
void GmAutoMu_Pause(int) { PORT_PENDING("GmAutoMu_Pause", 0); }
void GmAutoMu_Resume(int) { PORT_PENDING("GmAutoMu_Resume", 0); }
int IsGmAutoMuActiveFor(int) { PORT_PENDING("IsGmAutoMuActiveFor", 0); return 0; }
void EndGmAutoMuFor(int) { PORT_PENDING("EndGmAutoMuFor", 0); }
void StartGmPalFade_(int) { PORT_PENDING("StartGmPalFade_", 0); }
int IsGmPalFadeActive() { PORT_PENDING("IsGmPalFadeActive", 0); return 0; }
void EndGmPalFade() { PORT_PENDING("EndGmPalFade", 0); }
void GmMuEntryStartShow(int, int) { PORT_PENDING("GmMuEntryStartShow", 0); }
void GmMuEntryStartHide(int, int) { PORT_PENDING("GmMuEntryStartHide", 0); }
int GetGmMuEntryFlag() { PORT_PENDING("GetGmMuEntryFlag", 0); return 0; }
void EndGmMuEntry() { PORT_PENDING("EndGmMuEntry", 0); }
void StartGmapLineFade(int) { PORT_PENDING("StartGmapLineFade", 0); }
int GmapLineFadeExists() { PORT_PENDING("GmapLineFadeExists", 0); return 0; }
void StartGmapRm(int, int, int) { PORT_PENDING("StartGmapRm", 0); }
void GmapRm_SetUnblocked() { PORT_PENDING("GmapRm_SetUnblocked", 0); }
void GmapRm_EndAll() { PORT_PENDING("GmapRm_EndAll", 0); }
int GmapRmExists() { PORT_PENDING("GmapRmExists", 0); return 0; }
void StartGmapRmUpdateExt(int, int, int, int, int, int) { PORT_PENDING("StartGmapRmUpdateExt", 0); }
void WmShowNationHighlightedMap(int) { PORT_PENDING("WmShowNationHighlightedMap", 0); }
void SetGmapRmBorder1FlagForIndex(int) { PORT_PENDING("SetGmapRmBorder1FlagForIndex", 0); }
void EndGmapRmBorder1(int) { PORT_PENDING("EndGmapRmBorder1", 0); }
int IsGmapRmBorder1ActiveAtIndex(int) { PORT_PENDING("IsGmapRmBorder1ActiveAtIndex", 0); return 0; }
void StartWmPlaceDot(int, int, int, int, int) { PORT_PENDING("StartWmPlaceDot", 0); }
void SetWmPlaceDotFlagForIndex(int) { PORT_PENDING("SetWmPlaceDotFlagForIndex", 0); }
void EndWmPlaceDotByIndex(int) { PORT_PENDING("EndWmPlaceDotByIndex", 0); }
int IsWmPlaceDotActiveAtIndex(int) { PORT_PENDING("IsWmPlaceDotActiveAtIndex", 0); return 0; }
void WmMergeFace(int, int, int, int, int, int, int) { PORT_PENDING("WmMergeFace", 0); }
void WmDrawFace(int, int, int) { PORT_PENDING("WmDrawFace", 0); }
void WmClearFace(int, int) { PORT_PENDING("WmClearFace", 0); }
void StartWmTextMsg(int, int) { PORT_PENDING("StartWmTextMsg", 0); }
void ShowWmText(int) { PORT_PENDING("ShowWmText", 0); }
void HideWmText() { PORT_PENDING("HideWmText", 0); }
void EndingNop_EventCC() { PORT_PENDING("EndingNop_EventCC", 0); }
void EndingNop_EventCD() { PORT_PENDING("EndingNop_EventCD", 0); }

// ---- Called by the battle scene's states ----
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrlater.h"
// No dragon mode: every side reads mode 0, entrances and exits are over at once, no dragon
// falls and its body follows nothing.
void ResetEkrDragonStatus() { PORT_PENDING("ResetEkrDragonStatus", 0); }
void SetEkrDragonStatusType(int) { PORT_PENDING("SetEkrDragonStatusType", 0); }
int GetBanimDragonStatusType() { PORT_PENDING("GetBanimDragonStatusType", 0); return 0; }
void RegisterEkrDragonStatusType() { PORT_PENDING("RegisterEkrDragonStatusType", 0); }
void InitEkrDragonStatus() { PORT_PENDING("InitEkrDragonStatus", 0); }
int GetEkrDragonStatusType(Anim*) { PORT_PENDING("GetEkrDragonStatusType", 0); return 0; }
void NewEkrDragonDracoZombie(Anim*) { PORT_PENDING("NewEkrDragonDracoZombie", 0); }
void NewEkrDragonDemonKing(Anim*) { PORT_PENDING("NewEkrDragonDemonKing", 0); }
void NewEkrDragonTransform(Anim*) { PORT_PENDING("NewEkrDragonTransform", 0); }
int CheckEfrDragonStatusAttrPrepared(Anim*) { PORT_PENDING("CheckEfrDragonStatusAttrPrepared", 0); return 1; }
void SetEkrDragonExit(Anim*) { PORT_PENDING("SetEkrDragonExit", 0); }
int CheckEfrDragonStatusAttrEnd(Anim*) { PORT_PENDING("CheckEfrDragonStatusAttrEnd", 0); return 1; }
int CheckEkrDragonDead(Anim*) { PORT_PENDING("CheckEkrDragonDead", 0); return 0; }
void EkrDragonBodyAnimeSet54(Anim*) { PORT_PENDING("EkrDragonBodyAnimeSet54", 0); }
// No status or weapon-icon flashing, HP-bar colours, camera slide, triangle attack, promotion,
// level-up screen, popups, arena or off-map promotion scene yet: each is over at once.
void NewEfxStatusUnit(Anim*) { PORT_PENDING("NewEfxStatusUnit", 0); }
void DisableEfxStatusUnits(Anim*) { PORT_PENDING("DisableEfxStatusUnits", 0); }
void EndEfxStatusUnits(Anim*) { PORT_PENDING("EndEfxStatusUnits", 0); }
void EndAllEfxStatusUnits() { PORT_PENDING("EndAllEfxStatusUnits", 0); }
void NewEfxWeaponIcon(int, int) { PORT_PENDING("NewEfxWeaponIcon", 0); }
void EndEfxWeaponIcon() { PORT_PENDING("EndEfxWeaponIcon", 0); }
void NewEfxHpBarColorChange() { PORT_PENDING("NewEfxHpBarColorChange", 0); }
void EndEfxHpBarColorChange() { PORT_PENDING("EndEfxHpBarColorChange", 0); }
void NewEfxFarAttackWithDistance(Anim*, int) { PORT_PENDING("NewEfxFarAttackWithDistance", 0); }
int CheckEkrHitNow(int) { PORT_PENDING("CheckEkrHitNow", 0); return 0; }
void NewEkrTriangle(Anim*) { PORT_PENDING("NewEkrTriangle", 0); }
int CheckEkrTriangleInvalid() { PORT_PENDING("CheckEkrTriangleInvalid", 0); return 1; }
void NewEkrClassChg(Anim*) { PORT_PENDING("NewEkrClassChg", 0); }
int EkrClasschgFinished() { PORT_PENDING("EkrClasschgFinished", 0); return 1; }
void EndEkrClasschg() { PORT_PENDING("EndEkrClasschg", 0); }
void NewEkrLevelup(Anim*) { PORT_PENDING("NewEkrLevelup", 0); }
int CheckEkrLvupDone() { PORT_PENDING("CheckEkrLvupDone", 0); return 1; }
void EndEkrLevelUp() { PORT_PENDING("EndEkrLevelUp", 0); }
void BeginAnimsOnBattle_Arena() { PORT_PENDING("BeginAnimsOnBattle_Arena", 0); }
void BeginAnimsOnBattle_Hensei() { PORT_PENDING("BeginAnimsOnBattle_Hensei", 0); }
void ExecBattleAnimArenaExit() { PORT_PENDING("ExecBattleAnimArenaExit", 0); }
void ExecEkrHenseiEnd() { PORT_PENDING("ExecEkrHenseiEnd", 0); }
void LoadLinkArenaFogPlaceholder() { PORT_PENDING("LoadLinkArenaFogPlaceholder", 0); }

// ---- Called by the sound, text, map and unit event commands ----
#include "game/banim/banim.h"
#include "game/event/evcmd_text.h"
#include "game/prep/prep.h"
#include "game/ui/playerphase.h"
#include "game/ui/popup.h"
// No trainee promotes yet, and the preparations' options screen ends at once.
void StartTraineePromoScreen(Proc*) { PORT_PENDING("StartTraineePromoScreen", 0); }
PENDING_SCREEN(ProcScr_Config_PrepMapMenu, "ProcScr_Config_PrepMapMenu")

// ---- Called by the computer phase ----
#include "game/ai/aiphase.h"
#include "game/event/evtutorial.h"
// The map banners' graphics are not located in the image yet: empty compressed images and tile
// maps, black palettes and a sprite of no pieces; and no battle-effect palette whitening.
static const u8 kEmptyLZ77[4] = {0x10, 0, 0, 0};
const u8 Img_MapClear[4] = {0x10, 0, 0, 0};
const u8 Img_Congratulations[4] = {0x10, 0, 0, 0};
const u16 Pal_MapClear[16] = {};
const u16 Pal_Congratulations[16] = {};
const u16 Pal_EventMapAnimMaskfx[16] = {};
const u8* const ImgLut_EventMapAnimMaskfx[6] = {kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77};
const u8* const TsaLut_EventMapAnimMaskfx[6] = {kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77};
const u16 Obj_EventMapAnimBanner[] = {0};
void EfxPalWhiteInOut(u16*, int, int, int) { PORT_PENDING("EfxPalWhiteInOut", 0); }

// ---- Called by the player phase, its menus and target selections ----
#include "game/ui/uiscreens.h"
#include "port/ostravel/ostravel_mapui.h"
// The screens and windows the map opens are not built yet: each ends at once (a blocking
// child returns its parent to where it goes next), nothing is drawn, nothing changes hands.
void StartUnitListScreenField() { PORT_PENDING("StartUnitListScreenField", 0); }
void StartChapterStatusScreen() { PORT_PENDING("StartChapterStatusScreen", 0); }
PENDING_SCREEN(ProcScr_Config_Field, "ProcScr_Config_Field")
void StartSuspendPrompt(Proc*) { PORT_PENDING("StartSuspendPrompt", 0); }
void StartBmSupply(Unit*) { PORT_PENDING("StartBmSupply", 0); }
void StartTradeMenu(Unit*, Unit*, Proc*) { PORT_PENDING("StartTradeMenu", 0); }
void StartArenaScreen() { PORT_PENDING("StartArenaScreen", 0); }
// The enhancement layer's map-interface hooks: the game's own values.
const MenuDef* Ostravel_MapMenuDef(const MenuDef* def) { PORT_PENDING("Ostravel_MapMenuDef", 0); return def; }
int Ostravel_ShownHit(int hit) { PORT_PENDING("Ostravel_ShownHit", 0); return hit; }
int Ostravel_RandoMapSongPeek(int song) { PORT_PENDING("Ostravel_RandoMapSongPeek", 0); return song; }
int Ostravel_FixCantoMoveCount(int count) { PORT_PENDING("Ostravel_FixCantoMoveCount", 0); return count; }
int Ostravel_ForecastUses(int, int uses) { PORT_PENDING("Ostravel_ForecastUses", 0); return uses; }
int Ostravel_DangerZoneFreeMap(Proc*) { PORT_PENDING("Ostravel_DangerZoneFreeMap", 0); return 0; }
int Ostravel_DangerZoneFreeMapIdle(Proc*) { PORT_PENDING("Ostravel_DangerZoneFreeMapIdle", 0); return 0; }
int Ostravel_RewindIdle(Proc*) { PORT_PENDING("Ostravel_RewindIdle", 0); return 0; }
int Ostravel_ConvoyAnywhere() { PORT_PENDING("Ostravel_ConvoyAnywhere", 0); return 0; }
void Ostravel_MouseMapIdle(int) { PORT_PENDING("Ostravel_MouseMapIdle", 0); }
void Ostravel_DangerZoneSelect() { PORT_PENDING("Ostravel_DangerZoneSelect", 0); }
void Ostravel_DangerZonePathArrow() { PORT_PENDING("Ostravel_DangerZonePathArrow", 0); }
void Ostravel_SetShownItemOwner(Unit*) { PORT_PENDING("Ostravel_SetShownItemOwner", 0); }

// ---- Called by the map battle animations ----
#include "game/mapanim/manim.h"
