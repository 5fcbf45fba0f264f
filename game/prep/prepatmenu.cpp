// The preparations' base menu task.
#include "game/prep/prepatmenu.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/bmap/bmmap.h"
#include "game/event/evcmd_unit.h"
#include "game/prep/prep.h"
#include "game/prep/prepmenu.h"
#include "game/prep/preproster.h"
#include "port/hlv_globals.h"
#include "port/log.h"

namespace {

// Runs the preparations' base menu as a scripted task whose labels are the screen's states. Entry
// callbacks record a choice in the task and jump to a fade label; after the fade the main screen
// is torn down, the chosen screen runs, and the display is rebuilt from nothing before the menu
// takes input again. Leaving goes through AT_END, which restores the battle map and releases the
// lock taken at the start. The start flag in the task decides there whether the preparations end
// or the player merely goes to the map.
enum {
    AT_START = 0, AT_MENU = 1, AT_SUBMENU = 2, AT_START_DELAYED = 4, AT_LEAVE = 5, AT_END = 6, AT_BACK_SLOW = 7,
    AT_FADE_SLOW = 8, AT_BACK_FAST = 9, AT_FADE_FAST = 10, AT_BEGIN = 11,
};
constexpr int kSongChoose = 106;
// Stands in for the chapter's ally unit count as the deployment limit in the link arena.
constexpr int kLinkArenaLimit = 5;
// Each line takes two tile rows, so five lines fill the ten rows that DrawDescription clears; 14
// tiles fit its 15 columns.
constexpr int kDescLines = 5, kDescTiles = 14;
// Shared by all rebuilds of the screen: ResetText runs each time, so AtMenu_Reinitialize must set
// these handles up again before DrawDescription uses them.
Text sDescText[kDescLines];

// The menu's fields lie over the generic task's storage, so AtMenuProc may never outgrow Proc; the
// header asserts this.
AtMenuProc* At(Proc* proc) { return reinterpret_cast<AtMenuProc*>(proc); }

// ---- Entries ----

void OnPickUnits(Proc* p) {
    // Only recorded here: AtMenu_StartSubmenu reads it once the fade has finished.
    At(p)->submenu = ATMENU_PICK;
    Proc_Goto(p, AT_FADE_FAST);
}
void OnItems(Proc* p) {
    At(p)->submenu = ATMENU_ITEMS;
    Proc_Goto(p, AT_FADE_FAST);
}
void OnSupport(Proc* p) {
    At(p)->submenu = ATMENU_SUPPORT;
    ChangeBgm(0x37, 256, 256, 32, nullptr);
    Proc_Goto(p, AT_FADE_FAST);
}
// The start flag stays 0 on this path, so AtMenu_ResetBmUiEffect skips EndPrepScreen and the
// preparations go on.
void OnCheckMap(Proc* p) { Proc_Goto(p, AT_LEAVE); }
void OnLeave(Proc* p) { Proc_Goto(p, AT_LEAVE); }
void OnSave(Proc* p) {
    PlayUiSoundEffect(kSongChoose);
    At(p)->submenu = ATMENU_SAVE;
    // Save fades with 8 both ways: AtMenu_OnSubmenuEnd returns it through AT_BACK_SLOW, while the
    // other screens use 16.
    Proc_Goto(p, AT_FADE_SLOW);
}

int OnBPress(Proc* p) {
    // Outside the link arena B obeys the same condition that disables the check-map entry, so it
    // offers no way around it. Returning 0 leaves the menu as it is.
    if (!CheckInLinkArena() && !CanPrepScreenCheckMap()) return 0;
    PrepSpriteDraw_BlinkButtonB();
    Proc_Goto(p, AT_LEAVE);
    return 1;
}

int OnStartPress(Proc* p) {
    // Start is refused while nobody is deployed, so a chapter can't begin with an empty party from
    // here.
    if (At(p)->deployedCount == 0) return 0;
    PrepSpriteDraw_BlinkButtonStart();
    // AT_BEGIN sets the start flag and then runs on into AT_LEAVE.
    Proc_Goto(p, AT_BEGIN);
    return 1;
}

void InitPrepScreenMainMenu(AtMenuProc* m) {
    StartPrepScreenMenu(reinterpret_cast<Proc*>(m));
    if (CheckInLinkArena()) {
        SetPrepScreenMenuItem(ATENTRY_PICK, OnPickUnits, 0, 1396, 0);
        SetPrepScreenMenuItem(ATENTRY_ITEMS, OnItems, 0, 1398, 0);
        SetPrepScreenMenuItem(ATENTRY_LEAVE, OnLeave, 0, 1884, 0);
    } else {
        SetPrepScreenMenuItem(ATENTRY_PICK, OnPickUnits, 0, 1396, 0);
        SetPrepScreenMenuItem(ATENTRY_ITEMS, OnItems, 0, 1398, 0);
        // This state bit removes the support entry altogether, whereas check map and save stay
        // listed and get a nonzero third argument when not allowed.
        if (!(gPlaySt.chapterStateBits & 0x80)) SetPrepScreenMenuItem(ATENTRY_SUPPORT, OnSupport, 0, 1399, 0);
        SetPrepScreenMenuItem(ATENTRY_CHECKMAP, OnCheckMap, !CanPrepScreenCheckMap(), 1400, 0);
        SetPrepScreenMenuItem(ATENTRY_SAVE, OnSave, !CanPrepScreenSave(), 1401, 0);
    }
    SetPrepScreenMenuOnBPress(OnBPress);
    SetPrepScreenMenuOnStartPress(OnStartPress);
    // DrawDescription starts one row below this one, at 6 in the link arena and 7 elsewhere;
    // change both together.
    DrawPrepScreenMenuFrameAt(1, CheckInLinkArena() ? 5 : 6);
    // Puts the cursor back where AtMenu_EndMainScreen saved it, or on the first entry when the
    // task is new.
    SetPrepScreenMenuSelectedItem(m->selectedEntry);
}

// ---- Description ----

void DrawDescription(AtMenuProc* m) {
    int entry = GetActivePrepMenuItemIndex();
    // Remembered so that AtMenu_RefreshDescription redraws only when the cursor has moved to
    // another entry.
    m->describedEntry = (u8)entry;
    bool grey = entry == ATENTRY_SAVE && !CanPrepScreenSave();
    int msg = GetPrepMainMenuDescMsg(entry, grey);
    int row = CheckInLinkArena() ? 6 : 7;
    // The cleared block starts at column 13. In the normal layout row 7 gives map index 7 * 32 +
    // 13 = 237, and the block reaches row 16, column 27.
    u16* bg2 = BG_GetMapBuffer(2);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 15; x++) bg2[(row + y) * 32 + 13 + x] = 0;
    // All five are cleared, as all five are put below: lines the new message lacks, or a message
    // id of 0, then show blank instead of old text.
    for (Text& t : sDescText) ClearText(&t);
    if (msg) {
        // Character code 1 starts the next line.
        const char* s = GetStringFromIndex(msg);
        int line = 0;
        // Holds 63 characters and the terminator; a longer stretch without a line break continues
        // on the next line. Text past the fifth line is not drawn.
        char buffer[64];
        while (*s && line < kDescLines) {
            int n = 0;
            while (*s && *s != 1 && n < (int)sizeof buffer - 1) buffer[n++] = *s++;
            buffer[n] = 0;
            Text_DrawString(&sDescText[line], buffer);
            // Steps over the separator; otherwise the next pass would stop on it at once and the
            // remaining lines would stay empty.
            if (*s == 1) s++;
            line++;
        }
    }
    for (int i = 0; i < kDescLines; i++) PutText(&sDescText[i], bg2 + (row + 2 * i) * 32 + 13);
    BG_EnableSync(2);
}

// ---- Steps ----

void AtMenu_Start(Proc* proc) {
    AtMenuProc* m = At(proc);
    // Every way out of the script passes AtMenu_ResetBmUiEffect, which undoes this lock. Exits
    // added here must go through AT_END too.
    AtMenu_LockGame();
    MakePrepUnitList();
    if (PrepGetUnitAmount() == 0) {
        // Nobody to prepare: the chapter begins at once.
        m->startFlag = 1;
        // Skips the fades, as no menu was shown, but still unlocks the game and, with the start
        // flag set, calls EndPrepScreen.
        Proc_Goto(proc, AT_END);
        return;
    }
    PrepSetLatestCharId(0);
    m->limit = (u8)(CheckInLinkArena() ? kLinkArenaLimit : GetChapterAllyUnitCount());
    if (m->limit == 0) {
        // No deployment list: nobody could ever be deployed and Start would stay refused.
        PORT_LOG_LIMITED(4, "[prep] chapter %d has no player-unit list; it begins without preparations\n",
                         gPlaySt.chapterIndex);
        m->startFlag = 1;
        Proc_Goto(proc, AT_END);
        return;
    }
    m->itemScreenByte = m->itemListPage = m->supplyPage = 0;
    m->submenu = 0;
    m->helpFlag = 0;
    m->startFlag = 0;
    // Reset here and not in AtMenu_Reinitialize, so that the selection survives a visit to another
    // screen.
    m->selectedEntry = 0;
    m->supportRow = 0;
    m->rosterScroll = 0;
    m->spare3C = 0;
}

// Runs at the start and after each screen the menu opened. It relies on no display state left by
// that screen, but keeps the task's own fields.
void AtMenu_Reinitialize(Proc* proc) {
    AtMenuProc* m = At(proc);
    SetupBackgrounds(nullptr);
    ResetText();
    ResetUnitSprites();
    MakePrepUnitList();
    // Gets the addresses of the task's counts; OnStartPress and Prep_HasUnitDeployed read the
    // deployed count afterwards.
    PrepAutoCapDeployUnits({&m->rosterSize, &m->deployedCount, &m->limit});
    ReorderPlayerUnitsBasedOnDeployment();
    // Built a second time because the reorder comes after the first list was made.
    MakePrepUnitList();
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    for (Text& t : sDescText) InitText(&t, kDescTiles);
    LoadPrepMenuSprites();
    // Lower numbers lie in front: BG0, then BG2 with the description, then BG1, then BG3.
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 2);
    BG_SetPriority(2, 1);
    BG_SetPriority(3, 3);
    for (int bg = 0; bg < 4; bg++) BG_SetPosition(bg, 0, 0);
    InitPrepScreenMainMenu(m);
    SetDefaultColorEffects();
    StartPrepScreenSpriteDraw(proc);
    StartMuralBackground(proc, nullptr, -1);
    Prep_DrawChapterGoal(kPrepGoalStripVram, kPrepGoalStripPalette);
    // Must follow InitPrepScreenMainMenu, since it asks the menu for its active entry.
    DrawDescription(m);
    BG_EnableSyncByMask(0xF);
}

void AtMenu_FadeIn8(Proc*) { NewFadeIn(8); }
void AtMenu_FadeIn16(Proc*) { NewFadeIn(16); }
void AtMenu_FadeOut8(Proc*) { NewFadeOut(8); }
void AtMenu_FadeOut16(Proc*) { NewFadeOut(16); }
// Holds the script while a fade or the music task is running, so the next step starts only when
// both are done.
u32 AtMenu_Waiting(Proc*) { return FadeInExists() || FadeOutExists() || MusicProc4Exists() ? 1 : 0; }

// Called after the fade in has finished.
void AtMenu_Enable(Proc*) { EnablePrepScreenMenu(); }

void AtMenu_RefreshDescription(Proc* proc) {
    AtMenuProc* m = At(proc);
    if (PrepScreenMenuExists() && GetActivePrepMenuItemIndex() != m->describedEntry) DrawDescription(m);
}

void AtMenu_EndMainScreen(Proc* proc) {
    AtMenuProc* m = At(proc);
    EndPrepScreenSpriteDraw();
    EndMuralBackground();
    // Has to be read before the menu is ended on the next line.
    m->selectedEntry = (u8)GetActivePrepMenuItemIndex();
    EndPrepScreenMenu();
}

void AtMenu_StartSubmenu(Proc* proc) {
    switch (At(proc)->submenu) {
    case ATMENU_PICK: Proc_StartBlocking(ProcScr_PrepUnitScreen, proc); return;
    case ATMENU_ITEMS: StartPrepItemScreen(proc); return;
    case ATMENU_SAVE: StartPrepSaveScreen(proc); return;
    case ATMENU_SUPPORT: StartFortuneSubMenu(2, proc); return;
    default: return;
    }
}

void AtMenu_OnSubmenuEnd(Proc* proc) {
    AtMenuProc* m = At(proc);
    int kind = m->submenu;
    // Cleared before returning, so an old choice can't be started again.
    m->submenu = 0;
    if (kind == ATMENU_SAVE) {
        EndPrepSaveScreen();
        Proc_Goto(proc, AT_BACK_SLOW);
        return;
    }
    Proc_Goto(proc, AT_BACK_FAST);
}

void AtMenu_Begin(Proc* proc) {
    // Unit numbers start at 1 and the player's end before FACTION_GREEN; empty slots are passed
    // over.
    for (int i = 1; i < FACTION_GREEN; i++)
        if (Unit* unit = GetUnit(i); UNIT_IS_VALID(unit)) unit->state &= ~kPrepFixedUnit;
    At(proc)->startFlag = 1;
}

void AtMenu_ResetScreenEffect(Proc*) {
    EndMuralBackground();
    EndPrepScreenSpriteDraw();
    SetupBackgrounds(nullptr);
    // Effect 3 darkens, and 16 is its full strength. With every layer and the backdrop as targets,
    // the screen stays black while the map is put back.
    SetBlendConfig(3, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    SetBlendBackdropA(1);
}

void AtMenu_ResetBmUiEffect(Proc* proc) {
    ReorderPlayerUnitsBasedOnDeployment();
    // Set by AtMenu_Begin or by the early exits of AtMenu_Start; zero when the player only goes to
    // the map.
    if (At(proc)->startFlag) EndPrepScreen();
    SyncUnitDeploymentState();
    ResetUnitSprites();
    RefreshUnitSprites();
    RefreshEntityBmMaps();
    EndAllMus();
    AtMenu_UnlockGame();
    // AT_LEAVE does not pass through AtMenu_EndMainScreen, so the menu is still there on that
    // path.
    EndPrepScreenMenu();
    EndAllProcChildren(proc);
}

}  // namespace

// clang-format off
const ProcCmd ProcScr_AtMenu[] = {
    PROC_NAME("AtMenu"),
PROC_LABEL(AT_START),
    PROC_CALL(AtMenu_Start),
    PROC_SLEEP(2),
    PROC_CALL(AtMenu_Reinitialize),
    PROC_SLEEP(2),
    PROC_CALL(AtMenu_FadeIn8),
    PROC_WHILE(AtMenu_Waiting),

PROC_LABEL(AT_MENU),
    PROC_CALL(AtMenu_Enable),
    PROC_REPEAT(AtMenu_RefreshDescription),

PROC_LABEL(AT_FADE_FAST),
    PROC_CALL(AtMenu_FadeOut16),
    PROC_WHILE(AtMenu_Waiting),
    PROC_GOTO(AT_SUBMENU),

PROC_LABEL(AT_FADE_SLOW),
    PROC_CALL(AtMenu_FadeOut8),
    PROC_WHILE(AtMenu_Waiting),

PROC_LABEL(AT_SUBMENU),
    PROC_CALL(AtMenu_EndMainScreen),
    PROC_CALL(AtMenu_StartSubmenu),
    PROC_YIELD,
    PROC_CALL(AtMenu_OnSubmenuEnd),

PROC_LABEL(AT_BACK_FAST),
    PROC_CALL(AtMenu_Reinitialize),
    PROC_CALL(AtMenu_FadeIn16),
    PROC_WHILE(AtMenu_Waiting),
    PROC_GOTO(AT_MENU),

PROC_LABEL(AT_BACK_SLOW),
    PROC_CALL(AtMenu_Reinitialize),
    PROC_CALL(AtMenu_FadeIn8),
    PROC_WHILE(AtMenu_Waiting),
    PROC_GOTO(AT_MENU),

PROC_LABEL(AT_START_DELAYED),
    PROC_CALL(AtMenu_Begin),
    PROC_SLEEP(10),
    PROC_GOTO(AT_LEAVE),

PROC_LABEL(AT_BEGIN),
    PROC_CALL(AtMenu_Begin),

PROC_LABEL(AT_LEAVE),
    PROC_CALL(AtMenu_FadeOut8),
    PROC_WHILE(AtMenu_Waiting),
    PROC_SLEEP(1),

PROC_LABEL(AT_END),
    PROC_CALL(AtMenu_ResetScreenEffect),
    PROC_CALL(AtMenu_ResetBmUiEffect),
    PROC_END,
};
// clang-format on

AtMenuProc* FindPrepAtMenu() { return At(Proc_Find(ProcScr_AtMenu)); }
int PrepAtMenuExists() { return FindPrepAtMenu() != nullptr; }

int Prep_HasUnitDeployed() {
    AtMenuProc* m = FindPrepAtMenu();
    // Also 0 when the menu task isn't running.
    return m && m->deployedCount != 0;
}

void StartPrepAtMenu() { Proc_Start(ProcScr_AtMenu, PROC_TREE(3)); }

void StartPrepAtMenuWithConfig() {
    Proc_Start(ProcScr_AtMenu, PROC_TREE(3));
    RemoveSomeUnitItems();
    ResetSioPidPool();
}

void AtMenu_LockGame() {
    if (CheckInLinkArena()) return;
    LockGame();
    BMapDispSuspend();
}

void AtMenu_UnlockGame() {
    // Must give the same answer as in AtMenu_LockGame, or lock and unlock would no longer pair up.
    // The two steps are undone in reverse order.
    if (CheckInLinkArena()) return;
    BMapDispResume();
    UnlockGame();
}

// Returns 0 for an entry without a description, which DrawDescription shows as a blank panel. Only
// Save outside the link arena looks at `greyed`.
int GetPrepMainMenuDescMsg(int entry, int greyed) {
    if (CheckInLinkArena()) {
        switch (entry) {
        case ATENTRY_PICK: return 1885;
        case ATENTRY_ITEMS: return 1886;
        case ATENTRY_LEAVE: return 1887;
        default: return 0;
        }
    }
    switch (entry) {
    case ATENTRY_PICK: return 1402;
    case ATENTRY_ITEMS: return 1404;
    case ATENTRY_SAVE: return greyed ? 1405 : 1409;
    case ATENTRY_SUPPORT: return 1407;
    case ATENTRY_CHECKMAP: return 1408;
    default: return 0;
    }
}

// The support entry: the preparations' support screen.
struct FortuneSubMenuProc {
    u8 header[41];
    u8 mode;   // 0x29
};
static void FortuneSubMenu_Run(Proc* proc) {
    // Any other mode ends without opening a screen, and the menu comes back.
    if (reinterpret_cast<FortuneSubMenuProc*>(proc)->mode != 2) return;
    EndMuralBackground();
    SetPrimaryHBlankHandler(nullptr);
    StartSupportScreenFromPrepScreen(proc);
}
// The first yield gives StartFortuneSubMenu time to store the mode, which it can do only after the
// start call has returned the task.
static const ProcCmd gProcScr_FortuneSubMenu[] = {
    PROC_YIELD,
    PROC_CALL(FortuneSubMenu_Run),
    PROC_YIELD,
    PROC_END,
};

void StartFortuneSubMenu(int mode, Proc* parent) {
    reinterpret_cast<FortuneSubMenuProc*>(Proc_StartBlocking(gProcScr_FortuneSubMenu, parent))->mode = (u8)mode;
}
