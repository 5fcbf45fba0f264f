// The battle map's frame handlers, the game lock, the battle-map main proc with its phase
// loop, the map UI graphics, the map's music and the phase-start cursor.
#include "game/bmap/bmmain.h"
#include "game/ai/ai.h"
#include "game/bmap/action.h"
#include "game/bmap/bmhazard.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/support.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/bmap/weather.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/helpbox.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "game/opening/chapter_intro.h"
#include "game/opening/opening.h"
#include "game/prep/prep.h"
#include "game/save/savedata.h"
#include "game/ui/playerphase.h"
#include "game/ui/statscreen.h"
#include "game/worldmap/gmap.h"
#include "port/bios.h"
#include "port/frame.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_fastforward.h"
#include "port/ostravel/ostravel_helpers.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/render_wide.h"
#include "port/sound_driver.h"

// ---- Frame ----

void OnMain() {
    // Keys are read and the sprite list is emptied before the first proc runs, so the whole pass
    // works from one key state and queues its sprites into a fresh list.
    UpdateKeyStatus(gKeyStatusPtr);
    ClearSprites();
    Proc_Run(gProcTreeRootArray[1]);
    // Tree 2 is the one the game lock holds still; trees 1, 3, 5 and 4 run whatever the lock says.
    // The count is read after tree 1 has run, so a lock taken there already takes effect in this
    // pass.
    if (gBmSt.gameLock == 0) Proc_Run(gProcTreeRootArray[2]);
    Proc_Run(gProcTreeRootArray[3]);
    Proc_Run(gProcTreeRootArray[5]);
    PushSpriteLayerObjects(0);
    // Tree 4 runs between the two pushes: what the earlier trees queued on layer 0 has been pushed
    // by then, while layer 13 waits until tree 4 is done.
    Proc_Run(gProcTreeRootArray[4]);
    PushSpriteLayerObjects(13);
    Ostravel_GrowthMainEnd();
    // This must come before the wait. OnVBlank uploads the picture only when it finds the flag
    // set, so setting it after VBlankIntrWait would make the awaited interrupt skip this pass's
    // picture.
    gBmSt.mainLoopEnded = 1;
    gBmSt.vcount = REG_VCOUNT;
    VBlankIntrWait();
}

void OnVBlank() {
    // On the GBA, VBlankIntrWait returns only once the interrupt handler has reported the V-blank
    // in this word, so OnMain depends on this store.
    gBiosIntrCheck = 1;
    IncrementGameClock();
    sx4SoundVSync();
    Proc_Run(gProcTreeRootArray[0]);
    SyncLoOam();
    // The picture is uploaded only after a finished main pass; a frame whose main pass is
    // still busy shows the previous one.
    if (gBmSt.mainLoopEnded) {
        // Clearing the flag makes each finished pass upload once. If the next pass takes longer
        // than a frame, the V-blank in between finds 0 and leaves the display data alone.
        gBmSt.mainLoopEnded = 0;
        FlushLCDControl();
        FlushBackgrounds();
        Ostravel_GrowthAfterBgSync();
        FlushTiles();
        SyncHiOam();
        Ostravel_MapHpBarsVBlank();
        PortWide_VBlankLatch();
    }
    // Outside the condition, like the clock and tree 0 above, so sound keeps its pace when the
    // main pass is late.
    sx4SoundMain();
}

// ---- Game lock ----

void LockGame() { gBmSt.gameLock++; }

// The lock is a count, not a switch: after two LockGame calls, tree 2 stays still until the second
// UnlockGame.
void UnlockGame() {
    // An unlock without its lock would wrap the byte to 255 and stop the map procs for good.
    if (gBmSt.gameLock == 0) {
        PORT_LOG_LIMITED(4, "[bmap] UnlockGame: the game is not locked; the lock stays 0\n");
        return;
    }
    gBmSt.gameLock--;
}

int GetGameLock() { return gBmSt.gameLock; }

// ---- Phases ----

void SwitchPhases() {
    // The order is player, enemy, ally, then player again, so one turn spans three phases and the
    // turn number changes only when the allied phase ends. An unknown faction value is left as it
    // is.
    switch (gPlaySt.faction) {
    case kPhasePlayer: gPlaySt.faction = kPhaseEnemy; break;
    case kPhaseEnemy: gPlaySt.faction = kPhaseAlly; break;
    case kPhaseAlly:
        gPlaySt.faction = kPhasePlayer;
        // The turn number stops at kTurnMax instead of wrapping; support experience is still
        // processed on turns past that point.
        if (gPlaySt.chapterTurnNumber < kTurnMax) gPlaySt.chapterTurnNumber++;
        ProcessTurnSupportExp();
        break;
    default: break;
    }
}

// Only bit 7 is kept, so the result is 0 or 0x80 and not the full faction value. AreUnitsAllied
// compares that same bit, while IsSameAllegiance compares bits 6 and 7: ids 0x01 and 0x41 are
// allied but not of the same allegiance, and 0x01 and 0x81 are neither.
int GetCurrentPhase() { return gPlaySt.faction & 0x80; }
int GetNonActiveFaction() { return ~gPlaySt.faction & 0x80; }
int AreUnitsAllied(int a, int b) { return ((a ^ b) & 0x80) == 0; }
int IsSameAllegiance(int a, int b) { return ((a ^ b) & 0xC0) == 0; }

// A faction's units have the ids faction + 1 to faction + 0x3F, 63 slots; for 0x80 that is 0x81 to
// 0xBF. A result of 0 makes ProcFun_ResetCursorPosition leave the cursor and camera where they
// are.
int GetPhaseAbleUnitCount(int faction) {
    int count = 0;
    for (int i = faction + 1; i < faction + 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit)) continue;
        // A single matching bit is enough to rule the unit out.
        if (unit->state & 0x100AE) continue;
        if (unit->statusIndex == UNIT_STATUS_SLEEP || unit->statusIndex == UNIT_STATUS_BERSERK) continue;
        if (UNIT_ATTRIBUTES(unit) & CA_UNSELECTABLE) continue;
        count++;
    }
    return count;
}

// The mask lists states to leave out: a unit counts only when none of these bits is set. A mask of
// 0 counts every valid unit of the faction.
int CountUnitsInState(int faction, u32 mask) {
    int count = 0;
    for (int i = faction + 1; i < faction + 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (UNIT_IS_VALID(unit) && !(unit->state & mask)) count++;
    }
    return count;
}

// The chapter a direct move left: its record and ranks are taken at the switch, under its own
// number (the move has already set the next one). -1 when no move is pending.
static int sChapterLeft = -1;

void GotoChapterWithoutSave(int chapter) {
    // Must be taken before the next line overwrites the index; BmMain_ChapterSwitch needs the old
    // number for the record and rankings.
    sChapterLeft = gPlaySt.chapterIndex;
    gPlaySt.chapterIndex = (u8)chapter;
    Proc* main = Proc_Find(gProc_BMapMain);
    if (main) Proc_Goto(main, BMMAIN_CHAPTER_SWITCH);
    // The main proc starts these as blocking children, so it could not go on from its new label
    // while one of them was still running.
    Proc_EndEach(gProcScr_PlayerPhase);
    Proc_EndEach(gProcScr_CpPhase);
    Proc_EndEach(gProcScr_BerserkCpPhase);
}

// Clears the not-deployed mark on the valid units in slots 1 to 0x3F. Flag 132 is cleared in any
// case, but bit 0 of modeBits leaves the units untouched.
void UndeployEveryone() {
    ClearFlag(132);
    if (gPlaySt.modeBits & 1) return;
    for (int i = 1; i < 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (UNIT_IS_VALID(unit)) unit->state &= ~US_NOT_DEPLOYED;
    }
}

// ---- The main proc ----

constexpr int kChapterTitleFlagged = 6;
constexpr int kFlagChapterStats = 3;
constexpr int kFlagSkipIntro = 136;
constexpr int kEventInfoOpeningSlot = 18;
constexpr int kBattleMapKindSkirmish = 2;

// Returns 1 when there is nothing to wait for and the script may run on, 0 after starting a
// blocking child. The other routines called through PROC_CALL_2 follow the same convention.
static u32 BmMain_StartIntroFx(Proc* proc) {
    int chapter = gPlaySt.chapterIndex;
    if (chapter == kChapterNoIntro || (chapter == kChapterTitleFlagged && CheckFlag(kFlagSkipIntro))) return 1;
    Proc_StartBlocking(gProcScr_ChapterIntro, proc);
    return 0;
}

// Set before the opening events and taken back at BMMAIN_AFTER_EVENTS, so it also covers the yield
// that follows the call.
static void BmMain_SetEventId(Proc*) { SetEventId_0x84(); }
static void BmMain_UnsetEventId(Proc*) { UnsetEventId_0x84(); }
static void BmMain_UpdatePrevDeployStates(Proc*) { UpdatePrevDeployStates(); }
static void BmMain_UndeployEveryone(Proc*) { UndeployEveryone(); }

// Skirmishes share one opening script; other maps take theirs from slot 18 of the chapter's event
// table. A chapter without a table passes a null script on.
static void CallBeginningEvents(Proc*) {
    const void* script;
    if (GetBattleMapKind() == kBattleMapKindSkirmish) {
        script = EventScr_SkirmishCommonBeginning;
    } else {
        const void* const* info = static_cast<const void* const*>(GetChapterEventDataPointer(gPlaySt.chapterIndex));
        script = info ? info[kEventInfoOpeningSlot] : nullptr;
    }
    CallEvent(script, 1);
}

static const char* PhaseName(int phase) {
    switch (phase) {
    case kPhasePlayer: return "player";
    case kPhaseEnemy: return "enemy";
    case kPhaseAlly: return "allied";
    default: return "unknown";
    }
}

// The grayed states are cleared before SwitchPhases because the active faction is then still the
// one whose phase has just ended.
static u32 BmMain_ChangePhase(Proc*) {
    ClearActiveFactionGrayedStates();
    RefreshUnitSprites();
    SwitchPhases();
    PortLog("[bmap] turn %u, %s phase\n", (unsigned)gPlaySt.chapterTurnNumber, PhaseName(gPlaySt.faction));
    // A result of 1 is turned into 0, which holds the script before the suspend save; other
    // results let it go straight on.
    return RunPhaseSwitchEvents() == 1 ? 0 : 1;
}

// The suspend type is set before the write so that the save carries it. Faction and turn have
// already been switched here, which fits BMMAIN_RESUME_PHASE_CHANGE: it enters at the phase intro
// and does not switch again.
static void BmMain_SuspendBeforePhase(Proc*) {
    gActionData.suspendPointType = SUSPEND_POINT_PHASE_CHANGE;
    WriteSuspendSave(3);
    Ostravel_RewindSnapshot();
}

static void BmMain_TickActiveFactionTurn(Proc*) { TickActiveFactionTurn(); }

static u32 BmMain_CheckLegacyEvent(Proc*) { return LegacyEventCheck_Never() ? 0 : 1; }

static void BmMain_StartPhase(Proc* proc) {
    Ostravel_TestUnitClass();
    switch (gPlaySt.faction) {
    case kPhasePlayer: Proc_StartBlocking(gProcScr_PlayerPhase, proc); break;
    case kPhaseAlly:
    case kPhaseEnemy: Proc_StartBlocking(gProcScr_CpPhase, proc); break;
    default:
        PORT_LOG_LIMITED(4, "[bmap] BmMain_StartPhase: phase 0x%02X is none of the three; no phase proc\n",
                         (unsigned)gPlaySt.faction);
        break;
    }
    // PROC_REPEAT calls the routine again until it breaks, so without this a new phase proc would
    // follow when the first one ended. An unknown phase breaks too, and the script moves on.
    Proc_Break(proc);
}

// Runs its work only at the end of the allied phase, which is once per turn. DecayTraps is called
// right after the trap proc is started and does not wait for it to end.
static u32 BmMain_UpdateTraps(Proc* proc) {
    if (gPlaySt.faction != kPhaseAlly) return 1;
    Proc_StartBlocking(gProcScr_UpdateTraps, proc);
    DecayTraps();
    return 0;
}

static void BmMain_ChapterSwitch(Proc*) {
    const u8 next = gPlaySt.chapterIndex;
    // Puts the old chapter back while the record and rankings are taken. Moving from 5 to 9, the
    // index is 9 on entry, 5 up to ComputeChapterRankings, and 9 again before the unit cleanup.
    if (sChapterLeft >= 0) gPlaySt.chapterIndex = (u8)sChapterLeft;
    sChapterLeft = -1;
    if (CheckFlag(kFlagChapterStats)) RegisterChapterTimeAndTurnCount(&gPlaySt);
    ComputeChapterRankings();
    gPlaySt.chapterIndex = next;
    ChapterChangeUnitCleanup();
    // Bit 0 is carried across StartBattleMap, while the other mode bits stay as that call leaves
    // them. UndeployEveryone reads this bit later, after the new chapter's opening events.
    u8 keep = gPlaySt.modeBits & 1;
    StartBattleMap(nullptr);
    gPlaySt.modeBits = (u8)((gPlaySt.modeBits & ~1) | keep);
}

// Used by the action and arena resume routes, and starts the player phase without looking at the
// faction. Those routes then go to the phase change without BmMain_UpdateTraps, which does nothing
// in a player phase.
static void BmMain_ResumePlayerPhase(Proc* proc) {
    // A phase proc that ended at its start has no label to go to.
    Proc* phase = Proc_StartBlocking(gProcScr_PlayerPhase, proc);
    if (phase) Proc_Goto(phase, kPlayerPhaseResumeLabel);
}

static void BmMain_StartMapSong(Proc*) { StartMapSongBgm(); }
static void BmMain_RenderMap(Proc*) { RenderBmMap(); }

#define PROC_CALL_2(fn) PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, fn)
// Shared start of the resume routes except the arena one, which starts the song without redrawing
// the map or fading in.
#define BMMAIN_RESUME_DISPLAY \
    PROC_CALL(BmMain_RenderMap), PROC_CALL(BmMain_StartMapSong), PROC_CALL(StartMidLockingFadeFromBlack), PROC_YIELD

// clang-format off
const ProcCmd gProc_BMapMain[] = {
    PROC_YIELD,
    PROC_NAME("E_BMAPMAIN"),
    PROC_MARK(kBmMainMark),
    PROC_YIELD,

PROC_LABEL(BMMAIN_INTRO),
    PROC_CALL_2(BmMain_StartIntroFx),
    PROC_YIELD,

PROC_LABEL(BMMAIN_BEGIN_EVENTS),
    PROC_CALL(BmMain_SetEventId),
    PROC_CALL(BmMain_UpdatePrevDeployStates),
    PROC_CALL(CallBeginningEvents),
    PROC_YIELD,
    PROC_CALL(BmMain_UndeployEveryone),

PROC_LABEL(BMMAIN_AFTER_EVENTS),
    PROC_CALL(BmMain_UnsetEventId),

PROC_LABEL(BMMAIN_CHANGE_PHASE),
    PROC_CALL_2(BmMain_ChangePhase),
    PROC_CALL(BmMain_SuspendBeforePhase),

PROC_LABEL(BMMAIN_PHASE_INTRO),
    PROC_START_CHILD(gProcScr_ResetCursorPosition),
    PROC_START_CHILD_BLOCKING(ProcScr_PhaseIntro),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_CALL(BmMain_TickActiveFactionTurn),
    PROC_START_CHILD_BLOCKING(gProcScr_StatusDecayDisplay),
    PROC_START_CHILD_BLOCKING(gProcScr_TerrainHealDisplay),
    PROC_START_CHILD_BLOCKING(gProcScr_PoisonDamageDisplay),
    PROC_START_CHILD_BLOCKING(gProcScr_GorgonEggHatchDisplay),
    PROC_START_CHILD_BLOCKING(gProcScr_ResetCursorPosition),
    PROC_CALL_2(BmMain_CheckLegacyEvent),

PROC_LABEL(BMMAIN_START_PHASE),
    PROC_REPEAT(BmMain_StartPhase),
    PROC_START_CHILD_BLOCKING(gProcScr_BerserkCpPhase),
    PROC_CALL_2(BmMain_UpdateTraps),
    PROC_GOTO(BMMAIN_CHANGE_PHASE),

PROC_LABEL(BMMAIN_CHAPTER_SWITCH),
    PROC_CALL(BmMain_ChapterSwitch),
    PROC_YIELD,
    PROC_START_CHILD_BLOCKING(gProcScr_ChapterIntroTitleOnly),
    PROC_YIELD,
    PROC_GOTO(BMMAIN_BEGIN_EVENTS),

PROC_LABEL(BMMAIN_RESUME_IDLE),
    BMMAIN_RESUME_DISPLAY,
    PROC_GOTO(BMMAIN_START_PHASE),

PROC_LABEL(BMMAIN_RESUME_ACTION),
    BMMAIN_RESUME_DISPLAY,
    PROC_GOTO(BMMAIN_RESUME_PLAYER_PHASE),

PROC_LABEL(BMMAIN_RESUME_ARENA),
    PROC_YIELD,
    PROC_CALL(BmMain_StartMapSong),

PROC_LABEL(BMMAIN_RESUME_PLAYER_PHASE),
    PROC_CALL(BmMain_ResumePlayerPhase),
    PROC_YIELD,
    PROC_START_CHILD_BLOCKING(gProcScr_BerserkCpPhase),
    PROC_GOTO(BMMAIN_CHANGE_PHASE),

PROC_LABEL(BMMAIN_RESUME_PHASE_CHANGE),
    BMMAIN_RESUME_DISPLAY,
    PROC_GOTO(BMMAIN_PHASE_INTRO),

PROC_LABEL(BMMAIN_RESUME_BERSERK),
    BMMAIN_RESUME_DISPLAY,
    PROC_START_CHILD_BLOCKING(gProcScr_BerserkCpPhase),
    PROC_GOTO(BMMAIN_CHANGE_PHASE),

    PROC_END,
};
// clang-format on

// ---- Map UI graphics ----

constexpr u32 kObjUIVram = 0x06010000;
constexpr int kObjUIWidthTiles = 18, kObjUIHeightTiles = 4;
constexpr int kObjVramRowTiles = 32;
constexpr int kTileBytes = 32;
// Byte offset of the object palettes: the 256 background colors of two bytes each come first. The
// 0x40 bytes copied there fill two palettes of 16 colors.
constexpr int kObjPaletteOffset = 0x200;
constexpr int kObjUIPaletteSize = 0x40;
constexpr int kIconPaletteBank = 4;

void ApplySystemObjectsPalettes() {
    CopyToPaletteBuffer(HlvPtr<const void>(kRomObjUIPalette), kObjPaletteOffset, kObjUIPaletteSize);
}

void LoadObjUIGfx() {
    // The unpacked block overwrites the start of gGenericBuffer: 18 x 4 tiles of 32 bytes, 2304
    // bytes. Row 1 is read from byte 576 and written 1024 bytes into object VRAM. CpuFastSet
    // counts in words and works in blocks of eight; a row is 144 words, so it fits exactly.
    Decompress(HlvPtr<const void>(kRomObjUIGfx), gGenericBuffer);
    // The block is 18 tiles wide; object VRAM rows are 32 tiles wide.
    for (int row = 0; row < kObjUIHeightTiles; row++)
        CpuFastSet(gGenericBuffer + row * kObjUIWidthTiles * kTileBytes,
                   HlvPtr<void>(kObjUIVram + row * kObjVramRowTiles * kTileBytes),
                   kObjUIWidthTiles * kTileBytes / 4);
    ApplySystemObjectsPalettes();
}

// The two callers differ only in the frame graphics they load. LoadObjUIGfx uses gGenericBuffer,
// so nothing needed later may be kept there across this call.
static void ResetCoreGfx(void (*loadFrames)()) {
    ResetText();
    loadFrames();
    ResetFaces();
    ResetIconGraphics();
    LoadIconPalettes(kIconPaletteBank);
    LoadObjUIGfx();
}

void ResetMapUiGraphics() { ResetCoreGfx(LoadLegacyUiFrameGraphics); }
void ReadGameSaveCoreGfx() { ResetCoreGfx(LoadUiFrameGraphics); }

void InitBmBgLayers() {
    // A lower priority number lies in front. In cloudy weather backgrounds 2 and 3 both have
    // priority 2, and the hardware then puts the lower-numbered background in front, so 2 still
    // covers 3.
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, 2);
    // Clouds are drawn as sprites between the map and the interface: the map sits lower.
    BG_SetPriority(3, gPlaySt.chapterWeatherId == WEATHER_CLOUDS ? 2 : 3);
}

// ---- Map music ----

constexpr int kFlagSecondMusicSet = 4;
constexpr int kSongFewEnemies = 16;
constexpr u32 kEnemyGoneStates = US_DEAD | US_NOT_DEPLOYED | US_BIT16;

// A skirmish always uses a limit of 1, even if the chapter has its own; elsewhere a threshold of 0
// turns the check off. The limit itself counts as few: with 3, the result is true at three enemies
// and false at four.
static bool FewEnemiesLeft(const ChapterData* chapter) {
    int limit;
    if (GetBattleMapKind() == kBattleMapKindSkirmish) limit = 1;
    else if (chapter->fewEnemiesThreshold != 0) limit = chapter->fewEnemiesThreshold;
    else return false;
    return CountUnitsInState(FACTION_RED, kEnemyGoneStates) <= limit;
}

int GetCurrentMapMusicIndex() {
    const ChapterData* chapter = GetROMChapterStruct(gPlaySt.chapterIndex);
    bool secondSet = CheckFlag(kFlagSecondMusicSet);
    switch (gPlaySt.faction) {
    case kPhasePlayer:
        // The second music set is tested first, so under flag 4 the few-enemies song does not
        // play. The player and allied phases share one song in that set.
        if (secondSet) return chapter->mapSongPlayerFlag4;
        return FewEnemiesLeft(chapter) ? kSongFewEnemies : chapter->mapSongPlayer;
    case kPhaseAlly: return secondSet ? chapter->mapSongPlayerFlag4 : chapter->mapSongAlly;
    case kPhaseEnemy: return secondSet ? chapter->mapSongEnemyFlag4 : chapter->mapSongEnemy;
    default: return chapter->mapSongPlayer;
    }
}

void StartMapSongBgm() { StartBgm(Ostravel_RandoMapSong(GetCurrentMapMusicIndex()), nullptr); }

// ---- Phase-start cursor ----

constexpr u32 kCursorSkipStates = US_HIDDEN | US_BIT9;
constexpr u8 kChapterStateKeepCursor = 0x10;

void GetPlayerStartCursorPosition(int* x, int* y) {
    Unit* leader = GetUnitFromCharId(GetPlayerLeaderPid());
    // On turn 1 the leader's position replaces the saved cursor, so both branches below give the
    // same place. On later turns the keep-cursor bit decides between the saved position and the
    // leader's.
    if (gPlaySt.chapterTurnNumber == 1 && UNIT_IS_VALID(leader)) {
        gPlaySt.xCursor = (u8)leader->xPos;
        gPlaySt.yCursor = (u8)leader->yPos;
    }
    // Without a leader the saved position is the one there is.
    if ((gPlaySt.chapterStateBits & kChapterStateKeepCursor) || !UNIT_IS_VALID(leader)) {
        *x = gPlaySt.xCursor;
        *y = gPlaySt.yCursor;
    } else {
        *x = leader->xPos;
        *y = leader->yPos;
    }
}

// Also serves the allied phase. A boss ends the search; without one, the last eligible unit wins.
// With units in slots 1, 2 and 3, a boss in slot 2 gives slot 2, no boss gives slot 3.
void GetEnemyStartCursorPosition(int* x, int* y) {
    Unit* chosen = nullptr;
    for (int i = gPlaySt.faction + 1; i < gPlaySt.faction + 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit) || (unit->state & kCursorSkipStates)) continue;
        chosen = unit;
        if (UNIT_ATTRIBUTES(unit) & CA_BOSS) break;
    }
    // x and y stay untouched here, so the caller must have filled them beforehand.
    if (!chosen) return;
    *x = chosen->xPos;
    *y = chosen->yPos;
}

void ProcFun_ResetCursorPosition(Proc* proc) {
    if (GetPhaseAbleUnitCount(gPlaySt.faction) == 0) return;
    // The current cursor is the fallback for GetEnemyStartCursorPosition, which may find no unit.
    int x = gBmSt.cursorX, y = gBmSt.cursorY;
    if (gPlaySt.faction == kPhasePlayer) GetPlayerStartCursorPosition(&x, &y);
    else GetEnemyStartCursorPosition(&x, &y);
    EnsureCameraOntoPosition(proc, x, y);
    SetCursorMapPosition(x, y);
}

// The main script runs this twice per phase: beside the phase intro, and again, blocking, after
// the status, healing, poison and egg displays.
const ProcCmd gProcScr_ResetCursorPosition[] = {
    PROC_CALL(ProcFun_ResetCursorPosition),
    PROC_YIELD,
    PROC_END,
};

// Goes to the unit last shown on the stat screen; if its slot no longer holds a valid unit, camera
// and cursor stay.
void ADJUSTFROMXI_MoveCameraOnSomeUnit(Proc* proc) {
    Unit* unit = GetUnit(GetLastStatScreenUid());
    if (!UNIT_IS_VALID(unit)) return;
    EnsureCameraOntoPosition(proc, unit->xPos, unit->yPos);
    SetCursorMapPosition(unit->xPos, unit->yPos);
}
