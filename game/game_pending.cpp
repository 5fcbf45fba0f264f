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




// ---- Screens and services of game control ----

// A screen that is not built yet ends at once and leaves the next-action code as it was,
// so game control goes on along its flow.
#define PENDING_SCREEN(script, name)                                  \
    static void script##_Pending(Proc*) { PORT_PENDING(name, 0); }     \
    const ProcCmd script[] = {PROC_CALL(script##_Pending), PROC_END};

// ---- Called by the save menu ----
#include "game/save/gamesave.h"
#include "game/save/savemenu.h"
#include "game/save/suspend.h"
void LoadSaveMenuInfo(int) { PORT_PENDING("LoadSaveMenuInfo", 0); }
void SaveMenuSetChapterFromWorldMap() { PORT_PENDING("SaveMenuSetChapterFromWorldMap", 0); }

// ---- Called by the preparation roster ----
#include "game/prep/preproster.h"
// ---- Called by the preparation items screen ----
#include "game/prep/prepitemscreen.h"
#include "game/prep/prepitemlist.h"
#include "game/prep/prepitemuse.h"
#include "game/bmap/item.h"
#include "game/prep/prepsell.h"
#include "game/prep/prepsupply.h"
#include "game/prep/prepmenu.h"
// ---- Called by the preparations' base menu ----
#include "game/prep/prepatmenu.h"
#include "game/prep/prepunit.h"
// The link arena's modes: the team screens, practice and linked battles, the records and the
// rule settings are not built; each ends at once and the menu comes back.
#include "game/link/linkarena.h"
PENDING_SCREEN(ProcScr_SIOTERM, "ProcScr_SIOTERM")
PENDING_SCREEN(ProcScr_SIOBAT, "ProcScr_SIOBAT")
PENDING_SCREEN(ProcScr_SIORESULT, "ProcScr_SIORESULT")
PENDING_SCREEN(ProcScr_SIO_RuleSettings, "ProcScr_SIO_RuleSettings")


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
// No forecast, event sprite palettes or tutorials yet: nothing runs, nothing is changed, and
// no trigger registered a script.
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

// ---- Called by the battle-animation frame engine ----
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/banim/ekrlater.h"
#include "game/engine/display.h"
#include "game/banim/ekrfxhelp.h"
#include "game/engine/banimplay.h"
#include "game/opening/classreel.h"
// No terrain platforms yet: the reel's panel goes on without them.
Proc* NewEkrTerrainfx(void*) { PORT_PENDING("NewEkrTerrainfx", 0); return nullptr; }

// ---- Called by the trigger lists, map effects, quotes and tutorials ----
#include "game/event/evtrigger.h"
#include "game/event/evquote.h"
#include "game/engine/sysutil.h"
#include "game/event/evmapfx.h"
// The warp's and the stone shatter's graphics are not located in the image yet: an empty
// compressed image and tile map, a black palette, and an effect that ends at once.
const u8 Img_EventWarp[4] = {0x10, 0, 0, 0};
const u8 Tsa_EventWarp[4] = {0x10, 0, 0, 0};
const u16 Pal_EventWarp[16] = {};
const BmBgfxEntry BmBgxConf_StoneShatter[] = {{BMBGFX_END, {}, nullptr, 0, 0, 0}};

// ---- Called by the world map's main task and its figures (the screens not built yet) ----
#include "game/worldmap/wmparts.h"
void StartWorldMapUnitList(Proc*) { PORT_PENDING("StartWorldMapUnitList", 0); }
#include "game/worldmap/wmmenu.h"
int Ostravel_RuinsPick(Proc*) { PORT_PENDING("Ostravel_RuinsPick", 0); return 1; }
void Ostravel_RuinsEnter() { PORT_PENDING("Ostravel_RuinsEnter", 0); }
int Ostravel_SkirmishPass() { PORT_PENDING("Ostravel_SkirmishPass", 0); return 0; }

// ---- Called by the battle scene's states ----
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrlater.h"
// No dragon palette effect on the scene's background yet.
void EkrDragonPalFxBegin() { PORT_PENDING("EkrDragonPalFxBegin", 0); }
void EkrDragonPalFxEnd() { PORT_PENDING("EkrDragonPalFxEnd", 0); }

// ---- Called by the sound, text, map and unit event commands ----
#include "game/banim/banim.h"
#include "game/event/evcmd_text.h"
#include "game/prep/prep.h"
#include "game/ui/playerphase.h"
#include "game/ui/popup.h"
// No trainee promotes yet.
// The preparations' options screen ends at once.

// ---- Called by the computer phase ----
#include "game/ai/aiphase.h"
#include "game/event/evtutorial.h"
// The map banners' graphics are not located in the image yet: empty compressed images and tile
// maps, black palettes and a sprite of no pieces.
static const u8 kEmptyLZ77[4] = {0x10, 0, 0, 0};
const u8 Img_MapClear[4] = {0x10, 0, 0, 0};
const u8 Img_Congratulations[4] = {0x10, 0, 0, 0};
const u16 Pal_MapClear[16] = {};
const u16 Pal_Congratulations[16] = {};
const u16 Pal_EventMapAnimMaskfx[16] = {};
const u8* const ImgLut_EventMapAnimMaskfx[6] = {kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77};
const u8* const TsaLut_EventMapAnimMaskfx[6] = {kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77, kEmptyLZ77};
const u16 Obj_EventMapAnimBanner[] = {0};

// ---- Called by the player phase, its menus and target selections ----
#include "game/ui/uiscreens.h"
#include "port/ostravel/ostravel_mapui.h"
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

// ---- Called by the shops, the trade menu, the unit list, the options and the arena ----
#include "port/ostravel/ostravel_mouse.h"
// No randomized goods and no mouse grids yet: the game's own list, and the keys alone.
const u16* Ostravel_RandoShopItems(const u16* list, int) { PORT_PENDING("Ostravel_RandoShopItems", 0); return list; }
void Ostravel_MouseGrid(const u32*) { PORT_PENDING("Ostravel_MouseGrid", 0); }
// The chosen options are not remembered for new games yet.
void Ostravel_GameOptionsCapture() { PORT_PENDING("Ostravel_GameOptionsCapture", 0); }
// No arena odds window and no arena test: the game's own opponent window.
#include "port/ostravel/ostravel_battle.h"
int Ostravel_ArenaOddsOn() { PORT_PENDING("Ostravel_ArenaOddsOn", 0); return 0; }
int Ostravel_ArenaDrawDetails() { PORT_PENDING("Ostravel_ArenaDrawDetails", 0); return 0; }
void Ostravel_ArenaTestEnd() { PORT_PENDING("Ostravel_ArenaTestEnd", 0); }
