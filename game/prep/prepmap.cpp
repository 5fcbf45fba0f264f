// The preparation map phase: the leader, the deployment tiles, the cursor, the save from
// preparations and the end of the preparations.
#include <cstring>
#include "game/prep/prep.h"
#include "game/ui/dungeon.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/muctrl.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/event/evcmd_unit.h"
#include "game/event/evtrigger.h"
#include "game/ui/shop.h"
#include "game/prep/preproster.h"
#include "game/save/pidstats.h"
#include "game/save/savedata.h"
#include "game/ui/movelimitview.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/mu.h"
#include "game/engine/ap.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/menu.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/prep/prepatmenu.h"
#include "game/prep/prepmapfog.h"
#include "game/prep/prepmenu.h"
#include "game/prep/prepunit.h"
#include "game/ui/helpbox.h"
#include "game/ui/minimap.h"
#include "game/ui/playerphase.h"
#include "game/ui/sidewindow.h"
#include "game/ui/statscreen.h"
#include "game/ui/subtitle.h"

namespace {

constexpr int kLeaderEarly = 1, kLeaderRoute3 = 15;
constexpr int kChapterLeader15 = 5;
// This flag and the next share the value 0x10 but live in different fields, this one in
// gPlaySt.chapterStateBits and the next in gBmSt.gameStateBits. InitPrepScreenUnitsAndCamera sets
// both and EndPrepScreen clears both.
constexpr u8 kChapterStatePrepPlaced = 0x10;
constexpr u8 kBmStatePrep = 0x10;
constexpr int kRangeStylePrep = 16;


}  // namespace

// The chapter decides before the route: chapter 5 gives 15 at once, without the search below.
// Otherwise routes 1 and 2 give 1, route 3 gives 15 and any other route 0. The result is a
// character id, not a unit index, so callers look the unit up and must cope with finding none.
int GetPlayerLeaderPid() {
    if (gPlaySt.chapterIndex == kChapterLeader15) return kLeaderRoute3;
    int leader = 0;
    switch (gPlaySt.route) {
    case 1:
    case 2: leader = kLeaderEarly; break;
    case 3: leader = kLeaderRoute3; break;
    default: leader = 0; break;
    }
    // On these maps the route's leader may be missing or not deployed. The first valid unit in
    // index order without a kPrepNotThere bit then stands in. If there is none, the route's id is
    // still returned, so the result can name a character who has no unit.
    if (GetBattleMapKind() != 0) {
        Unit* unit = GetUnitFromCharIdAndFaction(leader, FACTION_BLUE);
        if (!unit || (unit->state & US_NOT_DEPLOYED)) {
            for (int i = 1; i < FACTION_GREEN; i++) {
                Unit* u = GetUnit(i);
                if (UNIT_IS_VALID(u) && !(u->state & kPrepNotThere)) return UNIT_CHAR_ID(u);
            }
        }
    }
    return leader;
}

// The id 256 is refused before the force-deploy question is asked; any other id may move unless
// its character is force deployed.
int CanCharacterBePrepMoved(int charId) { return charId != 256 && !IsCharacterForceDeployed(charId); }

// Writes up to max tiles into xs and ys and returns how many. The skip counts list entries, not
// tiles: with skip 2 and five entries, entries 2, 3 and 4 are looked at, and if entry 3 lies off
// the map the result is 2, with entries 2 and 4 packed into slots 0 and 1.
int GetPrepDeploymentTiles(int skip, int* xs, int* ys, int max) {
    const UnitDefinition* def = GetChapterAllyUnitDataPointer();
    if (!def) return 0;
    // The list may be shorter than the forced units: walk to its end mark, skipping `skip`.
    int n = 0;
    for (int i = 0; def->charIndex && n < max; def++, i++) {
        if (i < skip) continue;
        int x, y;
        GenUnitDefinitionFinalPosition(def, &x, &y, 0);
        // A dropped entry does not raise n, so the results stay packed. Prep_ShowDeployableTiles
        // uses these coordinates as indices into gBmMapRange without a check of its own and
        // depends on this one.
        if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) continue;   // only tiles of the map
        xs[n] = x;
        ys[n] = y;
        n++;
    }
    return n;
}

// Marks the free deployment tiles in gBmMapRange and draws them. The grid matters beyond the
// drawing: SwapTileValid reads it to decide where a unit may be put, so code that rewrites
// gBmMapRange during a swap also changes the allowed tiles.
void Prep_ShowDeployableTiles() {
    BmMapFill(gBmMapRange, 0);
    BmMapFill(gBmMapMovement, 255);
    int xs[64], ys[64];
    // The force-deployed count is used as the skip, so that many entries at the head of the list
    // are not offered as free tiles.
    int n = GetPrepDeploymentTiles(CalcForceDeployedUnitCounts(), xs, ys, 64);
    for (int i = 0; i < n; i++) gBmMapRange[ys[i]][xs[i]] = 1;
    DisplayMoveRangeGraphics(kRangeStylePrep);
}

// Tries the leader's tile if anyone is deployed, then the first free deployment tile, then the
// leader's tile once more. With no leader and no free tile the cursor goes to (0, 0).
void InitPrepScreenCursorPosition() {
    Unit* leader = GetUnitFromCharIdAndFaction(GetPlayerLeaderPid(), FACTION_BLUE);
    int x = 0, y = 0;
    int xs[1], ys[1];
    if (leader && PrepGetDeployedUnitAmt() != 0) {
        x = leader->xPos;
        y = leader->yPos;
    } else if (GetPrepDeploymentTiles(CalcForceDeployedUnitCounts(), xs, ys, 1) == 1) {
        x = xs[0];
        y = ys[0];
    } else if (leader) {
        // No free deployment tile is listed: the cursor stays on the leader.
        x = leader->xPos;
        y = leader->yPos;
    }
    // Each axis falls back to 0 by itself: on a map 15 tiles wide, (20, 6) becomes (0, 6). This
    // keeps the cursor usable as an index into the map grids, as UnitAtCursor does.
    if (x < 0 || x >= gBmMapSize.x) x = 0;
    if (y < 0 || y >= gBmMapSize.y) y = 0;
    SetCursorMapPosition(x, y);
    // The camera works in pixels and a tile is 16 of them, so tile 7 is passed as 112.
    gBmSt.cameraX = (s16)GetCameraCenteredX(x * 16);
    gBmSt.cameraY = (s16)GetCameraCenteredY(y * 16);
}

// Sorting and placing the units happens once per preparations: the flag is set right after and
// EndPrepScreen clears it. A further call in between loads the positions and redraws, but does not
// place the units anew.
void InitPrepScreenUnitsAndCamera() {
    LoadUnitPrepScreenPositions();
    if (!(gPlaySt.chapterStateBits & kChapterStatePrepPlaced)) {
        SortPlayerUnitsForPrepScreen();
        InitPlayerUnitPositionsForPrepScreen();
        gPlaySt.chapterStateBits |= kChapterStatePrepPlaced;
    }
    gBmSt.cameraX = (s16)GetCameraCenteredX(0);
    gBmSt.cameraY = (s16)GetCameraCenteredY(0);
    gBmSt.gameStateBits |= kBmStatePrep;
    // The grids are refreshed after the units have their positions and before the map is drawn, so
    // that both show the new places.
    RefreshEntityBmMaps();
    RenderBmMap();
}

// Lowers the music to half volume and opens the save menu as a child of the parent.
// EndPrepSaveScreen has to follow once the menu has closed, or the music stays low and the mode
// stays as set here.
void StartPrepSaveScreen(Proc* parent) {
    int mode = 2;
    int kind = GetBattleMapKind();
    if (!(gPlaySt.chapterStateBits & 0x20) && (kind == 1 || kind == 2)) mode = 4;
    // The mask 0xF1 clears bits 1 to 3 and keeps the others, then the mode goes in. For example
    // 0x0B becomes 0x03 with mode 2 and 0x05 with mode 4.
    gPlaySt.modeBits = (u8)((gPlaySt.modeBits & 0xF1) | mode);
    StartBgmVolumeChange(256, 128, 32, nullptr);
    SyncUnitDeploymentState();
    Make6C_SaveMenuPostChapter(parent);
}

void EndPrepSaveScreen() {
    StartBgmVolumeChange(128, 256, 32, nullptr);
    // The mode returns to 2 even if the save screen ran with mode 4; the bits outside 1 to 3 are
    // kept.
    gPlaySt.modeBits = (u8)((gPlaySt.modeBits & 0xF1) | 2);
}

// Books the result of the preparations into the units and their statistics, then ends the map
// phase and drops its flags. Pm_End calls it from inside that phase's own script, so the
// Proc_EndEach below ends the very task that is running.
void EndPrepScreen() {
    for (int i = 1; i < FACTION_GREEN; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit)) continue;
        unit->state &= ~US_UNSELECTABLE;
        // Units out of play or fixed get no statistics entry, but they have already lost
        // US_UNSELECTABLE above, as every valid player unit does.
        if (unit->state & (kPrepOutOfPlay | kPrepFixedUnit)) continue;
        if (unit->state & US_NOT_DEPLOYED) PidStatsSubFavval100(UNIT_CHAR_ID(unit));
        else PidStatsAddDeployAmt(UNIT_CHAR_ID(unit));
    }
    // With bit 0x80 set, and outside the link arena, the player's units are put on a stack and
    // loaded back from it, leaving out those with a kPrepNotThere bit.
    if ((gPlaySt.chapterStateBits & 0x80) && !CheckInLinkArena()) {
        static Unit pool[62];
        static bool keep[FACTION_GREEN];
        // Who stays is settled for all units before the stack is set up. The pushes then go by
        // rising index, so the kept units enter the stack in their old order.
        for (int i = 1; i < FACTION_GREEN; i++) {
            Unit* unit = GetUnit(i);
            keep[i] = UNIT_IS_VALID(unit) && !(unit->state & kPrepNotThere);
        }
        InitUnitStack(pool);
        for (int i = 1; i < FACTION_GREEN; i++)
            if (keep[i]) PushUnit(GetUnit(i));
        LoadPlayerUnitsFromUnitStack2();
    }
    Proc_EndEach(gProcScr_SALLYCURSOR);
    gBmSt.gameStateBits &= (u8)~kBmStatePrep;
    // Clearing this bit makes the next preparations sort and place the units again.
    gPlaySt.chapterStateBits &= (u8)~kChapterStatePrepPlaced;
    gPlaySt.modeBits |= 1;
}

// ---- The map phase's task ----

namespace {

// The state of the map phase, laid over a Proc and driven by gProcScr_SALLYCURSOR. The script goes
// from the base menu to the map menu and on to the free cursor, and the step functions jump
// between its labels with Proc_Goto. menuEntry outlives the menu: it tells the free cursor whether
// units may be moved, and puts the hand back on the same entry. active, startX and startY carry
// the chosen unit from the free cursor into the range and swap steps.
struct PrepMapProc {
    u8 header[41];
    u8 pad29[3];
    s32 menuEntry;   // 0x2C: 1 View Map, 2 Formation, 8 Options, 9 Save
    s32 startX;      // 0x30: the swap's start tile
    s32 startY;      // 0x34
    s16 tileValid;   // 0x38
    u8 pad3A[2];
    Unit* active;    // 0x3C
    APHandle* cursorAnim;   // 0x40: the formation cursor's animation
};
// Pm casts a Proc to this type, so the fields must start behind the 44 bytes of header and padding
// and must not outgrow a Proc.
static_assert(offsetof(PrepMapProc, menuEntry) == 0x2C && sizeof(PrepMapProc) <= sizeof(Proc));

// Labels of the script. Some sections run on into the next label on purpose: PM_BASE_MENU_AGAIN
// into PM_MENU, PM_MAP_MENU_AGAIN into PM_MENU_ON and that into PM_MAP, and PM_SAVE into
// PM_MENU_REDRAW. Moving a section in the script breaks these paths.
enum {
    PM_MAP_MENU_AGAIN = 0, PM_RANGE = 1, PM_BASE_MENU = 2, PM_SWAP = 3, PM_SWAP_BACK = 4, PM_FROM_STATS = 5, PM_MAP = 9,
    PM_MENU = 50, PM_BASE_MENU_AGAIN = 51, PM_START = 55, PM_OPTIONS = 57, PM_SAVE = 59, PM_SHOP = 60,
    PM_MENU_ON = 61, PM_MENU_REDRAW = 62, PM_SWAP_ANIM = 63,
};
// These values serve both as menuEntry and as the ids of the menu's entries, which is how
// SetPrepScreenMenuSelectedItem finds the entry again.
enum { PM_VIEW = 1, PM_FORMATION = 2, PM_OPTIONS_ENTRY = 8, PM_SAVE_ENTRY = 9 };
// The subtitle shown while a unit of the formation looks for its tile.
constexpr int kMsgFormationHelp = 2162;
// The stat screen cycles past the dead, benched, roofed and unknown units (filter 31).
constexpr int kPrepStatCycling = STATSCREEN_CONFIG_NONDEAD | STATSCREEN_CONFIG_NONUNK9 | STATSCREEN_CONFIG_NONBENCHED |
                                 STATSCREEN_CONFIG_NONUNK16 | STATSCREEN_CONFIG_NONROOFED;
constexpr int kSongOk = 105, kSongChoose = 106, kSongBack = 107, kSongRefused = 108, kSongSwap = 97;
// Bit n stands for the 16-colour palette n. The mask covers palettes 4 to 15 and 24 to 31, so
// palettes 0 to 3 and 16 to 23 keep their brightness.
constexpr u32 kDarkMask = 0xFF00FFF0;
constexpr int kDark = 192, kBright = 256;

PrepMapProc* Pm(Proc* proc) { return reinterpret_cast<PrepMapProc*>(proc); }

// ---- Palette fade between two levels (64 steps) ----
struct PaletteFadeProc {
    u8 header[41];
    u8 pad[3];
    s32 from, to, step;
    u32 mask;
};
static_assert(sizeof(PaletteFadeProc) <= sizeof(Proc));
void PaletteFade_Loop(Proc* proc) {
    PaletteFadeProc* f = reinterpret_cast<PaletteFadeProc*>(proc);
    f->step++;
    // The step is raised first, so the last write lands exactly on the target. From 256 to 192,
    // step 1 writes 255, step 16 writes 240 and step 64 writes 192.
    WriteFadedPaletteFromArchive(f->from + (f->to - f->from) * f->step / 64, f->mask);
    EnablePaletteSync();
    if (f->step >= 64) Proc_Break(proc);
}
const ProcCmd ProcScr_PrepPaletteFade[] = {PROC_NAME("PalFade"), PROC_REPEAT(PaletteFade_Loop), PROC_END};
// The levels are relative to the palettes as they stand at this call, because they are archived
// here. The fade runs as a child task, and the script waits for it through PaletteFadeRuns.
void StartPaletteFade(int from, int to, u32 mask, Proc* parent) {
    ArchiveCurrentPalettes();
    PaletteFadeProc* f = reinterpret_cast<PaletteFadeProc*>(Proc_Start(ProcScr_PrepPaletteFade, parent));
    f->from = from;
    f->to = to;
    f->step = 0;
    f->mask = mask;
}
u32 PaletteFadeRuns(Proc*) { return Proc_Find(ProcScr_PrepPaletteFade) ? 1 : 0; }

// The map's palettes are kept before they are darkened behind the menu: the screen fade from
// black in between archives the darkened ones, and brightening from those left the map at 3/4.
void KeepBrightPalettes() { memcpy(gPrepMapBrightPalettes, gPaletteBuffer, sizeof(gPrepMapBrightPalettes)); }
// Each palette is 16 colours of two bytes, hence the 32 bytes. Palettes outside the mask are left
// alone, so changes made to them in the meantime survive.
void PutBackBrightPalettes(u32 mask) {
    for (int pal = 0; pal < 32; pal++)
        if (mask >> pal & 1) memcpy(gPaletteBuffer + 16 * pal, gPrepMapBrightPalettes + 16 * pal, 32);
}
// The bright palettes must be kept before the darker ones are written, because Pm_Brighten
// restores from that copy.
void DarkenAtOnce() {
    KeepBrightPalettes();
    ArchiveCurrentPalettes();
    WriteFadedPaletteFromArchive(kDark, kDarkMask);
    EnablePaletteSync();
}

// ---- Steps ----
void Pm_LockGame(Proc*) {
    LockGame();
    BMapDispSuspend();
}
// The script repeats this while it returns 1, with the game locked and the map display suspended;
// Pm_Unlock undoes both afterwards.
u32 Pm_AddingPostgameUnits(Proc* proc) { return PrepScreenProc_AddPostgameUnits(proc) ? 1 : 0; }
void Pm_Unlock(Proc*) {
    UnlockGame();
    BMapDispResume();
}
void Pm_InitUnits(Proc*) { InitPrepScreenUnitsAndCamera(); }
// Used at the start of the phase and again after a shop. The link arena keeps the music it has.
void Pm_UpdateBgm(Proc*) {
    if (CheckInLinkArena()) return;
    ChangeBgm(0x34, 256, 256, 24, nullptr);
}
// The script starts the manager three times in a row, and each time waits until it is gone before
// going on.
void Pm_StartTraineePromo(Proc*) { NewPrepScreenTraineePromotionManager(); }
u32 Pm_TraineePromoRuns(Proc*) { return PrepScreenTraineePromotionManagerExists() ? 1 : 0; }
void Pm_StartBaseMenu(Proc*) { StartPrepAtMenu(); }
u32 Pm_BaseMenuRuns(Proc*) { return PrepAtMenuExists() ? 1 : 0; }
// Runs on the first way out of the base menu. PM_BASE_MENU_AGAIN skips it, so a later visit to the
// base menu leaves the cursor where it was.
void Pm_InitCursor(Proc*) { InitPrepScreenCursorPosition(); }
void Pm_FadeToBlackMid(Proc*) { StartMidFadeToBlack(); }
void Pm_FadeFromBlackMid(Proc*) { StartMidFadeFromBlack(); }
void Pm_FadeToBlackFast(Proc*) { StartFastFadeToBlack(); }
void Pm_FadeFromBlackFast(Proc*) { StartFastFadeFromBlack(); }
u32 Pm_FadeRuns(Proc*) { return FadeExists() ? 1 : 0; }

// No jump is needed here: the script waits at PM_MENU_ON until the menu is gone, then brightens
// the map and runs on into PM_MAP. OnFormation works the same way and differs in the entry it
// leaves behind.
void OnViewMap(Proc* p) {
    Pm(p)->menuEntry = PM_VIEW;
    EndPrepScreenMenu();
}
void OnFormation(Proc* p) {
    Pm(p)->menuEntry = PM_FORMATION;
    EndPrepScreenMenu();
}
// The menu is not ended here. It stays visible without input during the fade to black, and
// Pm_Suspend ends it once the screen is dark. OnSave does the same.
void OnOptions(Proc* p) {
    Pm(p)->menuEntry = PM_OPTIONS_ENTRY;
    Proc_Goto(p, PM_OPTIONS);
}
void OnSave(Proc* p) {
    Pm(p)->menuEntry = PM_SAVE_ENTRY;
    Proc_Goto(p, PM_SAVE);
}
// The jump takes the script out of its wait for the menu, so the brightening and the map steps are
// skipped. The 1 tells the menu that the key was accepted.
int OnB(Proc* p) {
    EndPrepScreenMenu();
    Proc_Goto(p, PM_BASE_MENU_AGAIN);
    return 1;
}
int OnStart(Proc* p) {
    // The list is rebuilt before the count is taken. With nobody deployed the 0 makes the menu
    // play the refusal sound and take input again.
    MakePrepUnitList();
    if (PrepGetDeployedUnitAmt() == 0) return 0;
    EndPrepScreenMenu();
    Proc_Goto(p, PM_START);
    return 1;
}

void OnMenuEnd(Proc*) { EndHelpPromptSprite(); }

// Builds the menu in a fixed order: the entries first, since the frame's height follows from their
// number, and the selection last, since it searches the entries. The menu does not take input
// until Pm_EnableMenu.
void OpenMapMenu(Proc* proc) {
    MakePrepUnitList();
    StartPrepScreenMenu(proc);
    SetPrepScreenMenuItem(PM_VIEW, OnViewMap, 0, 1424, 1467);
    // Formation is greyed while no unit is deployed, and Save while CanPrepScreenSave says no. A
    // greyed entry can be pointed at but not chosen.
    SetPrepScreenMenuItem(PM_FORMATION, OnFormation, PrepGetDeployedUnitAmt() == 0, 1425, 1468);
    SetPrepScreenMenuItem(PM_OPTIONS_ENTRY, OnOptions, 0, 1426, 1469);
    SetPrepScreenMenuItem(PM_SAVE_ENTRY, OnSave, !CanPrepScreenSave(), 1401, 1470);
    SetPrepScreenMenuOnBPress(OnB);
    SetPrepScreenMenuOnStartPress(OnStart);
    SetPrepScreenMenuOnEnd(OnMenuEnd);
    DrawPrepScreenMenuFrameAt(10, 2);
    SetPrepScreenMenuSelectedItem(Pm(proc)->menuEntry);
}

void Pm_RedrawMapAndOpenMenu(Proc* proc) {
    RefreshBMapGraphics();
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
    // Coming from the base menu the hand starts on View Map. Pm_RedrawAndOpenMenuKeepEntry leaves
    // this out, so after Options or Save the hand is back on that entry.
    Pm(proc)->menuEntry = PM_VIEW;
    OpenMapMenu(proc);
    // The palettes are darkened in one step, since both scripts that get here fade in from black
    // afterwards.
    DarkenAtOnce();
}
void Pm_RedrawAndOpenMenuKeepEntry(Proc* proc) {
    RefreshBMapGraphics();
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
    OpenMapMenu(proc);
    DarkenAtOnce();
}
// The way back from the free cursor, where the map is in view: the bright palettes are kept, then
// the fade takes 64 steps down to three quarters.
void Pm_DarkenSlowly(Proc* proc) {
    KeepBrightPalettes();
    StartPaletteFade(kBright, kDark, kDarkMask, proc);
}
void Pm_OpenMapMenu(Proc* proc) { OpenMapMenu(proc); }
void Pm_EnableMenu(Proc*) { EnablePrepScreenMenu(); }
u32 Pm_MenuRuns(Proc*) { return PrepScreenMenuExists() ? 1 : 0; }
// The bright palettes go back first so that the fade archives those. Its first steps then write
// about 192 of 256 of them, which matches the darkened picture on the screen, and it ends at full
// brightness.
void Pm_Brighten(Proc* proc) {
    PutBackBrightPalettes(kDarkMask);
    StartPaletteFade(kDark, kBright, kDarkMask, proc);
}

u32 Pm_SubtitleShows(Proc*) { return IsSubtitleHelpActive() ? 1 : 0; }
// The free map: the side windows (terrain, unit, and the menu button in place of the goal) open
// once the map's cross-fade has ended; every way off the free cursor ends them, which clears BG0
// and BG1.
void Pm_EnterMap(Proc*) {
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
    StartPlayerPhaseSideWindows();
}
// The deployment tiles share BG2 with the map's cross-fade: they show once it has ended.
u32 Pm_MapFadeRuns(Proc*) { return DoesBMXFADEExist() ? 1 : 0; }
void Pm_ShowFormationTiles(Proc* proc) {
    if (Pm(proc)->menuEntry == PM_FORMATION) Prep_ShowDeployableTiles();
}

// The grid holds unit ids, with 0 for an empty tile. It shows the units' places as of the last
// refresh, not a move still under way.
Unit* UnitAtCursor() {
    int id = gBmMapUnit[gBmSt.cursorY][gBmSt.cursorX];
    return id ? GetUnit(id) : nullptr;
}

// Called when B or A on the free cursor leads to the menu or to a shop.
void KeepCursorTile() {
    gPlaySt.xCursor = (u8)gBmSt.cursorX;
    gPlaySt.yCursor = (u8)gBmSt.cursorY;
}

// Shop tiles (armory 6, vendor 7) under the cursor open their shop from the free map.
constexpr int kTerrainArmory = 6, kTerrainVendor = 7;
// The bounds are tested before the terrain grid is read, and a grid that is not set counts as no
// shop.
bool OnShopTile() {
    const int x = gBmSt.cursorX, y = gBmSt.cursorY;
    if (!gBmMapTerrain || x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) return false;
    const int terrain = gBmMapTerrain[y][x];
    return terrain == kTerrainArmory || terrain == kTerrainVendor;
}

// One frame of the free cursor. Keys are tested in the order R, START, L, B, A and the first that
// applies wins. Branches that leave return early; the others fall through to the cursor drawing at
// the end.
void PrepScreenProc_MapIdle(Proc* proc) {
    PrepMapProc* pm = Pm(proc);
    HandlePlayerCursorMovement();
    // During the map's cross-fade the cursor moves and is drawn, but the buttons are not looked
    // at.
    if (DoesBMXFADEExist()) {
        PutMapCursor(gBmSt.cursorDisplayX, gBmSt.cursorDisplayY, 0);
        return;
    }
    u16 keys = gKeyStatusPtr->newKeys;
    Unit* under = UnitAtCursor();
    if ((keys & R_BUTTON) && under && CanShowUnitStatScreen(under)) {
        // The unit's stat screen; the map is drawn again when it closes.
        EndAllMus();
        EndPlayerPhaseSideWindows();
        SetStatScreenConfig(kPrepStatCycling);
        StartStatScreen(under, proc);
        Proc_Goto(proc, PM_FROM_STATS);
        return;
    }
    if (keys & START_BUTTON) {
        EndPlayerPhaseSideWindows();
        StartMinimapPrepPhase(proc);
        // PM_MAP is run from its top again, which opens the side windows and the formation tiles
        // that were closed for the minimap.
        Proc_Goto(proc, PM_MAP);
        return;
    }
    if (keys & L_BUTTON) {
        TrySwitchViewedUnit(gBmSt.cursorX, gBmSt.cursorY);
        PlayUiSoundEffect(kSongBack);
    } else if (keys & B_BUTTON) {
        EndPlayerPhaseSideWindows();
        KeepCursorTile();
        HideMoveRangeGraphics();
        Proc_Goto(proc, PM_MAP_MENU_AGAIN);
        PlayUiSoundEffect(kSongOk);
        return;
    } else if (keys & A_BUTTON) {
        Unit* unit = UnitAtCursor();
        // The kind steers A. Below 2 opens a shop or the menu; 2 under Formation starts a swap; 4
        // under Formation is refused; the rest show the unit's range. Under View Map a unit of
        // kind 2 or 4 therefore shows its range too.
        int kind = GetPlayerSelectKind(unit);
        if (kind == 4 && pm->menuEntry == PM_FORMATION) {
            PlayUiSoundEffect(kSongRefused);
        } else if (kind >= 2) {
            pm->active = unit;
            // The unit is used without a null test, so this branch depends on an empty tile giving
            // a kind below 2.
            unit->state &= ~US_HIDDEN;
            // The side windows are still open here; Pm_RangeInit and Pm_SwapInit close them.
            Proc_Goto(proc, kind == 2 && pm->menuEntry == PM_FORMATION ? PM_SWAP : PM_RANGE);
            return;
        } else {
            EndPlayerPhaseSideWindows();
            KeepCursorTile();
            HideMoveRangeGraphics();
            if (OnShopTile()) {
                PlayUiSoundEffect(kSongChoose);
                Proc_Goto(proc, PM_SHOP);
                return;
            }
            Proc_Goto(proc, PM_MAP_MENU_AGAIN);
            PlayUiSoundEffect(kSongOk);
            return;
        }
    }
    PutMapCursor(gBmSt.cursorDisplayX, gBmSt.cursorDisplayY, 0);
}

void Pm_RangeInit(Proc* proc) {
    HideMoveRangeGraphics();
    EndPlayerPhaseSideWindows();
    DisplayUnitEffectRange(Pm(proc)->active);
}

// The cursor stays free to move while the range is shown. A and B both go back to PM_MAP, which
// shows the deployment tiles again if Formation is active.
void PrepScreenProc_MapMovementLoop(Proc* proc) {
    HandlePlayerCursorMovement();
    if (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON)) {
        HideMoveRangeGraphics();
        gBmSt.gameStateBits &= (u8)~0x08;
        RefreshEntityBmMaps();
        RefreshUnitSprites();
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PM_MAP);
        return;
    }
    PutMapCursor(gBmSt.cursorDisplayX, gBmSt.cursorDisplayY, 1);
}

// A tile is allowed if Prep_ShowDeployableTiles marked it and no unit of kind 4 stands on it. The
// unit being moved does not block its own tile.
bool SwapTileValid() {
    if (!gBmMapRange[gBmSt.cursorY][gBmSt.cursorX]) return false;
    Unit* there = UnitAtCursor();
    return !there || GetPlayerSelectKind(there) != 4;
}

// The formation cursor: animation 0 over a tile the unit may go to, 1 over one it may not; the
// plain map cursor when the content has no such animation.
constexpr int kFormationCursorLayer = 4;
constexpr const char* kFormationCursorSymbol = "AP_PrepFormationCursor";
// The handle is ours while it still plays our animation (a reset of every animation frees it).
bool FormationCursorLive(const PrepMapProc* pm) {
    return pm->cursorAnim && pm->cursorAnim->pDefinition &&
           pm->cursorAnim->pDefinition == FindContentAsset(kFormationCursorSymbol);
}
void StartFormationCursor(PrepMapProc* pm) {
    const void* def = PrepAsset(kFormationCursorSymbol);
    pm->cursorAnim = def ? AP_Create(def, kFormationCursorLayer) : nullptr;
}
void EndFormationCursor(PrepMapProc* pm) {
    if (FormationCursorLive(pm)) AP_Delete(pm->cursorAnim);
    pm->cursorAnim = nullptr;
}
void PutFormationCursor(PrepMapProc* pm, int valid) {
    if (!FormationCursorLive(pm)) {
        // The plain cursor shows the same two states, 0 for allowed and 1 for not allowed.
        PutMapCursor(gBmSt.cursorDisplayX, gBmSt.cursorDisplayY, valid ? 0 : 1);
        return;
    }
    // The animation is switched when the state changes, not on each frame, so that it can play on.
    // The comparison needs the previous frame's tileValid, which the caller updates after this
    // call.
    if (valid != pm->tileValid) AP_SwitchAnimation(pm->cursorAnim, valid ? 0 : 1);
    // The animation takes screen coordinates, so the camera is subtracted; PutMapCursor above is
    // given map coordinates.
    AP_Update(pm->cursorAnim, gBmSt.cursorDisplayX - gBmSt.cameraX, gBmSt.cursorDisplayY - gBmSt.cameraY);
}

void Pm_SwapInit(Proc* proc) {
    PrepMapProc* pm = Pm(proc);
    // The windows' end puts the colour effects back to none: the deployment tiles are shown
    // again so that they keep their see-through blend under the swap.
    EndPlayerPhaseSideWindows();
    Prep_ShowDeployableTiles();
    StartFormationCursor(pm);
    pm->startX = pm->active->xPos;
    pm->startY = pm->active->yPos;
    // 2 is neither of the real states 0 and 1, so the first frame is sure to select an animation.
    pm->tileValid = 2;
    StartSubtitleHelp(proc, kMsgFormationHelp);
    EnsureCameraOntoPosition(proc, pm->startX, pm->startY);
    PlayUiSoundEffect(kSongOk);
}

// One frame of choosing the unit's new tile. B leaves for PM_SWAP_BACK with nothing moved, a
// refused A stays in this step, and an accepted A starts the moves and goes to PM_SWAP_ANIM.
void PrepScreen_UnitSwapIdle(Proc* proc) {
    PrepMapProc* pm = Pm(proc);
    HandlePlayerCursorMovement();
    u16 keys = gKeyStatusPtr->newKeys;
    if (keys & B_BUTTON) {
        EndFormationCursor(pm);
        EndSubtitleHelp();
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, PM_SWAP_BACK);
        return;
    }
    if (keys & A_BUTTON) {
        if (!SwapTileValid()) {
            PlayUiSoundEffect(kSongRefused);
            return;
        }
        EndFormationCursor(pm);
        EndSubtitleHelp();
        HideMoveRangeGraphics();
        // Onto an occupied tile both units change places; onto an empty one only the
        // active unit moves. A on its own tile moves nothing.
        Unit* there = UnitAtCursor();
        // With the start at (3, 4) and the cursor at (5, 4), the unit found there is sent to (3,
        // 4) and the active one to (5, 4). On the start tile no move begins, and PM_SWAP_ANIM has
        // no move to wait for.
        if (gBmSt.cursorX != pm->startX || gBmSt.cursorY != pm->startY) {
            if (there && there != pm->active) StartPrepUnitSwap(proc, there, pm->startX, pm->startY);
            StartPrepUnitSwap(proc, pm->active, gBmSt.cursorX, gBmSt.cursorY);
        }
        // The camera follows the active unit onto its new tile.
        EnsureCameraOntoPosition(proc, gBmSt.cursorX, gBmSt.cursorY);
        PlayUiSoundEffect(kSongSwap);
        Proc_Goto(proc, PM_SWAP_ANIM);
        return;
    }
    const int valid = SwapTileValid() ? 1 : 0;
    // The marker points at the start tile from above, as over a unit in the swap's flight.
    const int markX = 16 * pm->startX - gBmSt.cameraX, markY = 16 * pm->startY - gBmSt.cameraY;
    // The unsigned casts test both ends at once: markX may run from -16 to 240 and markY from -16
    // to 160. At -20 the sum is -4, which turns into a huge number, and the marker is not drawn.
    if ((unsigned)(markX + 16) <= 256 && (unsigned)(markY + 16) <= 176) PutPrepUnitMarker(markX, markY - 12);
    PutFormationCursor(pm, valid);
    // Stored after the drawing, because PutFormationCursor compares the new state with this old
    // one.
    pm->tileValid = (s16)valid;
}

u32 Pm_SwapAnimRuns(Proc*) { return PrepUnitSwapProcExits() ? 1 : 0; }
// The units stand on their new tiles: under fog the old picture goes to BG2, the grids and the
// map are refreshed and the map cross-fades to what the units see now.
void Pm_ShowSwapOnMap(Proc*) {
    InitMapChangeGraphicsIfFog();
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
    DisplayMapChangeIfFog();
}

// Puts the cursor and the camera back on the tile the unit was picked from. The script waits for
// the camera before it returns to PM_MAP.
void Pm_SwapBack(Proc* proc) {
    PrepMapProc* pm = Pm(proc);
    SetCursorMapPosition(pm->startX, pm->startY);
    EnsureCameraOntoPosition(proc, pm->startX, pm->startY);
}

// Runs behind a black screen. Ending the menu here, and not in OnOptions or OnSave, keeps it from
// vanishing during the fade.
void Pm_Suspend(Proc*) {
    BMapDispSuspend();
    EndPrepScreenMenu();
}
void Pm_Resume(Proc*) { BMapDispResume(); }
void Pm_StartOptions(Proc* proc) { Proc_StartBlocking(ProcScr_Config_PrepMapMenu, proc); }
void Pm_StartSave(Proc* proc) { StartPrepSaveScreen(proc); }
// The shop of the tile's location event: an armory or a vendor with its item list, browsed
// without a unit; a tile without one opens nothing (logged).
void PrepScreenProc_StartShopScreen(Proc* proc) {
    EventCheckBuffer check;
    const EventCheckBuffer* found = SearchLocationEventAt(&check, gBmSt.cursorX, gBmSt.cursorY);
    // The event keeps its item list as a number, which is turned back into a pointer here; 0
    // counts as no list and leads to the log line.
    const u16* goods = found ? reinterpret_cast<const u16*>((uintptr_t)found->itemOrList) : nullptr;
    if (found && goods && found->tileCommand == TILE_COMMAND_ARMORY) {
        StartArmoryScreen(nullptr, goods, proc);
    } else if (found && goods && found->tileCommand == TILE_COMMAND_VENDOR) {
        StartVendorScreen(nullptr, goods, proc);
    } else {
        PortLog("[prep] no shop event at (%d, %d)\n", gBmSt.cursorX, gBmSt.cursorY);
    }
}
// The offset is 18 palettes of 32 bytes, which is object palette 2, since the objects' palettes
// follow the 16 of the backgrounds. The script runs this after the shop and before fading in.
void Pm_ShopBoxPalette(Proc*) { CopyToPaletteBuffer(HlvPtr<const void>(kRomPalSysBrownBox), (16 + 2) * 32, 32); }
void Pm_EndSave(Proc*) { EndPrepSaveScreen(); }

// Runs once the screen is black. The script yields afterwards, before Pm_End closes the
// preparations.
void Pm_EndChildren(Proc* proc) {
    SetupBackgrounds(nullptr);
    EndAllProcChildren(proc);
}
void Pm_RedrawMapGraphics(Proc*) { RefreshBMapGraphics(); }
void Pm_End(Proc*) {
    // The sync comes first because EndPrepScreen reads the units' deployment bits for the
    // statistics and for choosing who stays.
    SyncUnitDeploymentState();
    EndPrepScreen();
}

}  // namespace

// clang-format off
const ProcCmd gProcScr_SALLYCURSOR[] = {
    PROC_NAME("SALLYCURSOR"),
    PROC_SLEEP(16),
    PROC_CALL(Pm_LockGame),
    PROC_WHILE(Pm_AddingPostgameUnits),
    PROC_SLEEP(1),
    PROC_CALL(Pm_Unlock),
    PROC_CALL(Pm_InitUnits),
    PROC_SLEEP(1),
    PROC_CALL(Pm_UpdateBgm),
    PROC_SLEEP(8),
    PROC_CALL(Pm_StartTraineePromo),
    PROC_WHILE(Pm_TraineePromoRuns),
    PROC_CALL(Pm_StartTraineePromo),
    PROC_WHILE(Pm_TraineePromoRuns),
    PROC_CALL(Pm_StartTraineePromo),
    PROC_WHILE(Pm_TraineePromoRuns),

PROC_LABEL(PM_BASE_MENU),
    PROC_CALL(Pm_StartBaseMenu),
    PROC_WHILE(Pm_BaseMenuRuns),
    PROC_YIELD,
    PROC_CALL(Pm_InitCursor),
    PROC_GOTO(PM_MENU),

PROC_LABEL(PM_BASE_MENU_AGAIN),
    PROC_CALL(Pm_FadeToBlackMid),
    PROC_WHILE(Pm_FadeRuns),
    PROC_CALL(Pm_StartBaseMenu),
    PROC_WHILE(Pm_BaseMenuRuns),
    PROC_YIELD,

PROC_LABEL(PM_MENU),
    PROC_CALL(Pm_RedrawMapAndOpenMenu),
    PROC_CALL(Pm_FadeFromBlackMid),
    PROC_WHILE(Pm_FadeRuns),
    PROC_GOTO(PM_MENU_ON),

PROC_LABEL(PM_MAP_MENU_AGAIN),
    PROC_CALL(Pm_DarkenSlowly),
    PROC_WHILE(PaletteFadeRuns),
    PROC_CALL(Pm_OpenMapMenu),

PROC_LABEL(PM_MENU_ON),
    PROC_CALL(Pm_EnableMenu),
    PROC_WHILE(Pm_MenuRuns),
    PROC_CALL(Pm_Brighten),
    PROC_WHILE(PaletteFadeRuns),

PROC_LABEL(PM_MAP),
    PROC_WHILE(Pm_SubtitleShows),
    PROC_CALL(Pm_EnterMap),
    PROC_WHILE(Pm_MapFadeRuns),
    PROC_CALL(Pm_ShowFormationTiles),
    PROC_REPEAT(PrepScreenProc_MapIdle),

PROC_LABEL(PM_RANGE),
    PROC_CALL(Pm_RangeInit),
    PROC_REPEAT(PrepScreenProc_MapMovementLoop),

PROC_LABEL(PM_SWAP),
    PROC_CALL(Pm_SwapInit),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_REPEAT(PrepScreen_UnitSwapIdle),

PROC_LABEL(PM_SWAP_ANIM),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_WHILE(Pm_SwapAnimRuns),
    PROC_CALL(Pm_ShowSwapOnMap),
    PROC_GOTO(PM_MAP),

PROC_LABEL(PM_FROM_STATS),
    PROC_CALL(Pm_RedrawMapGraphics),
    PROC_START_CHILD_BLOCKING(gProcScr_ADJUSTSFROMXI),
    PROC_GOTO(PM_MAP),

PROC_LABEL(PM_SWAP_BACK),
    PROC_CALL(Pm_SwapBack),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_GOTO(PM_MAP),

PROC_LABEL(PM_OPTIONS),
    PROC_CALL(Pm_FadeToBlackFast),
    PROC_WHILE(Pm_FadeRuns),
    PROC_CALL(Pm_Suspend),
    PROC_CALL(Pm_StartOptions),
    PROC_YIELD,
    PROC_CALL(Pm_Resume),
    PROC_GOTO(PM_MENU_REDRAW),

PROC_LABEL(PM_SAVE),
    PROC_CALL(Pm_FadeToBlackFast),
    PROC_WHILE(Pm_FadeRuns),
    PROC_CALL(Pm_Suspend),
    PROC_CALL(Pm_StartSave),
    PROC_YIELD,
    PROC_CALL(Pm_Resume),
    PROC_CALL(Pm_EndSave),

PROC_LABEL(PM_MENU_REDRAW),
    PROC_CALL(Pm_RedrawAndOpenMenuKeepEntry),
    PROC_CALL(Pm_FadeFromBlackFast),
    PROC_WHILE(Pm_FadeRuns),
    PROC_GOTO(PM_MENU_ON),

PROC_LABEL(PM_SHOP),
    PROC_CALL(Pm_FadeToBlackMid),
    PROC_WHILE(Pm_FadeRuns),
    PROC_CALL(Pm_Suspend),
    PROC_CALL(PrepScreenProc_StartShopScreen),
    PROC_YIELD,
    PROC_CALL(Pm_Resume),
    PROC_CALL(Pm_RedrawMapGraphics),
    PROC_CALL(Pm_UpdateBgm),
    PROC_CALL(Pm_ShopBoxPalette),
    PROC_CALL(Pm_FadeFromBlackMid),
    PROC_WHILE(Pm_FadeRuns),
    PROC_GOTO(PM_MAP),

PROC_LABEL(PM_START),
    PROC_CALL(Pm_FadeToBlackMid),
    PROC_WHILE(Pm_FadeRuns),
    PROC_CALL(Pm_EndChildren),
    PROC_YIELD,
    PROC_CALL(Pm_End),
    PROC_BLOCK,
    PROC_END,
};
// clang-format on
