// Game control: one proc runs the game from the boot screens to the ending. Each screen is a
// blocking child (or a routine that starts one); when it ends, a routine reads the
// next-action code the screen left here and jumps to the next label.
#include "game/engine/gamectrl.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/game_entry.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/sysutil.h"
#include "game/event/event.h"
#include "game/opening/opanim.h"
#include "game/opening/opening.h"
#include "game/save/savedata.h"
#include "game/ui/title.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/startup.h"

// Steers the game through a script of labelled blocks: a block starts a screen, yields until it
// ends, then calls a routine that reads nextAction and jumps to another label. Screens leave their
// result through SetNextGameActionId and SetNextChapterId, which write into the running proc, so
// the result has to be set before the screen ends. The codes have no common meaning: 0 leads to
// the save menu in GameControl_PostIntro, to a new game in GameControl_SwitchPostSaveMenu and to
// the title in GameControl_PostChapterSwitch. gPlaySt carries the chapter, route and state bits
// between blocks. The later functions look up chapter records and assets, with the extra map
// handled apart, and keep the frame clock.
static GameControlProc* Ctrl(Proc* proc) { return reinterpret_cast<GameControlProc*>(proc); }

// ---- Labels ----

enum {
    // Blocks follow one another in script order, not in number order. A block without a closing
    // goto runs into the next one: GC_TITLE_PLAIN (25) runs into GC_AFTER_TITLE (26), and
    // GC_PLAYTHROUGH_END into GC_ENDING, so moving a block in the script can change the flow.
    GC_BOOT = 0, GC_OPENING = 1, GC_CLASS_REEL = 2, GC_DEMO_END = 3, GC_TITLE = 4, GC_SAVE_MENU = 5,
    GC_BATTLE_MAP = 6, GC_CHAPTER_START = 7, GC_RESUME = 8, GC_AFTER_CHAPTER = 9, GC_TITLE_LATER = 10,
    GC_LINK_ARENA = 12, GC_TITLE_AFTER_TWO = 14, GC_CHAPTER_START_2 = 15, GC_PLAYTHROUGH_END = 16,
    GC_ENDING = 17, GC_ERASE_SAVE = 18, GC_CHAPTER_SWITCH = 19, GC_TITLE_ALT = 24, GC_TITLE_PLAIN = 25,
    GC_AFTER_TITLE = 26,
};

constexpr u16 kEraseSaveKeys = SELECT_BUTTON | DPAD_RIGHT | L_BUTTON;
// Decimal 56. GameControl_ChapterSwitch goes on to this chapter without opening the save menu
// first.
constexpr int kChapterWithoutSaveMenu = 0x38;
// Address in the handheld's internal work RAM where GameControl_ChapterSwitch leaves a copy of the
// random-number state.
constexpr u32 kWorldMapSavedRNState = 0x0300534E;

// ---- Routines of the script ----

static void GameControl_HandleSelectRightL(Proc* proc) {
    // Tested once, when the script starts. The comparison is for equality, so a further key held
    // together with the three defeats it.
    if (gKeyStatusPtr->heldKeys == kEraseSaveKeys) Proc_Goto(proc, GC_ERASE_SAVE);
}

static void GameControl_SetFastStartTimer(Proc* proc) { Ctrl(proc)->fastStartTimer = 20; }

// Breaks its PROC_REPEAT on the first call, so the repeat lasts a single pass.
static void GameControl_OneFramePause(Proc* proc) { Proc_Break(proc); }

// Clears bits 0 and 1 of the configuration; bit 1 is the one helpbox.cpp tests before it plays a
// sound. The opening, title and save-menu blocks call this first.
static void GameControl_EnableSoundEffects(Proc*) { gPlaySt.config &= (u8)~0x03; }

// The label of the script block the proc is in: the last label before its cursor.
static int LastLabelPassed(Proc* proc) {
    int label = -1;
    // Scans from the top of the script up to the cursor, so the last label met is the one whose
    // block is running, even when that block was entered by falling through from the one before.
    // The end opcode stops the scan as a second bound.
    for (const ProcCmd* c = proc->script; c < proc->cursor && c->opcode != PROC_OP_DELETE; c++)
        if (c->opcode == PROC_OP_LABEL) label = c->argument;
    return label;
}

static void GameControl_PostIntro(Proc* proc) {
    GameControlProc* gc = Ctrl(proc);
    // Used after both the opening and the title. Codes 0 to 3 choose a fixed target; other codes
    // depend on which of the two screens has just ended.
    switch (gc->nextAction) {
    case GAME_ACTION_SAVE_MENU:
        StartBgmVolumeChange(256, 192, 32, nullptr);
        Proc_Goto(proc, GC_SAVE_MENU);
        return;
    case GAME_ACTION_DEMO:
        // The low bit of the counter alternates the two demos: counter 0 gives the class reel, 1
        // the opening, 2 the reel again. The byte's wrap from 255 to 0 keeps the alternation,
        // since 255 is odd.
        Proc_Goto(proc, gc->demoCounter & 1 ? GC_OPENING : GC_CLASS_REEL);
        gc->demoCounter++;
        return;
    case GAME_ACTION_TITLE: Proc_Goto(proc, GC_TITLE); return;
    case GAME_ACTION_TITLE_ALT: Proc_Goto(proc, GC_TITLE_ALT); return;
    default:
        // The screen that just ended decides: the title follows the opening and the
        // opening the title.
        Proc_Goto(proc, LastLabelPassed(proc) == GC_AFTER_TITLE ? GC_OPENING : GC_TITLE);
        return;
    }
}

static void GameControl_PostDemo(Proc* proc) {
    // Here 0 means the title and 1 the opening, unlike the GAME_ACTION codes that
    // GameControl_PostIntro reads.
    switch (Ctrl(proc)->nextAction) {
    case 0: Proc_Goto(proc, GC_TITLE); return;
    case 1: Proc_Goto(proc, GC_OPENING); return;
    default: return;   // the script goes on to the opening
    }
}

static void GameControl_StartClassReel(Proc* proc) { StartClassReel(GetTitleClassReelSet(), proc); }

// The three title starters belong to three labels that all meet at GC_AFTER_TITLE, the label
// GameControl_PostIntro looks for to know that a title screen has ended.
static void GameControl_StartTitleWithMusic(Proc* proc) { StartTitleScreen_WithMusic(proc); }
static void GameControl_StartTitleFlagTrue(Proc* proc) { StartTitleScreen_FlagTrue(proc); }
static void GameControl_StartTitleFlagFalse(Proc* proc) { StartTitleScreen_FlagFalse(proc); }
static void GameControl_StartSaveMenu(Proc* proc) { StartSaveMenu(proc); }

// A test program's new game may start in another chapter: the lord on its world-map node,
// which is shown and the story node; the world map is passed before that first chapter. A
// chapter with a world-map beginning event of its own starts on the place before its node
// instead, so that the event and the walk to it play.
static bool sTestChapterSkipsWorldMap;
bool GameCtrl_TakeWorldMapSkip() {
    bool skip = sTestChapterSkipsWorldMap;
    // Cleared as it is read, so the skip applies to one chapter start only.
    sTestChapterSkipsWorldMap = false;
    return skip;
}

static void StartNewGameAtTestChapter() {
    int chapter = GetTestStartChapter();
    // A negative chapter means no test start: the new game keeps what GmDataInit set up and the
    // world-map skip stays off.
    if (chapter < 0) return;
    gPlaySt.chapterIndex = (u8)chapter;
    gPlaySt.route = 1;
    int node = GetPlayChapterId(chapter);
    const ChapterData* data = GetROMChapterStruct(chapter);
    // Only a chapter that has both a map node and a world-map event looks for a place before its
    // node.
    if (node >= 0 && data && data->wmEventIndex != 0) {
        for (int before = 0; before < kWmNodeRows; before++) {
            // Takes the lowest-numbered node whose next location is the chapter's node. If none
            // leads there, the loop runs out and the direct start below is used instead.
            if (before == node || WMLoc_GetNextLocId(before) != node) continue;
            ResetGmStoryNode();
            gGmData.units[0].location = (u8)before;
            // Sets bit 0 only, while the direct start below sets bits 0 and 1 on the chapter's own
            // node. The return leaves the skip flag unset, so the world map is shown.
            gGmData.nodes[before].state |= 0x01;
            PortLog("[gamectrl] a new game starts before chapter %d, on node %d (the world map leads to node %d)\n",
                    chapter, before, node);
            return;
        }
    }
    // Set even when the chapter has no node; in that case the world-map data is left as it is.
    sTestChapterSkipsWorldMap = true;
    if (node >= 0) {
        ResetGmStoryNode();
        gGmData.units[0].location = (u8)node;
        gGmData.nodes[node].state |= 0x03;
    }
    PortLog("[gamectrl] a new game starts in chapter %d (node %d)\n", chapter, node);
}

static void GameControl_SwitchPostSaveMenu(Proc* proc) {
    // The result is written back to the proc before the switch, so that a code replaced by the
    // test program is also what later readers of nextAction see.
    Ctrl(proc)->nextAction = (u8)TakeTestSaveMenuAction(Ctrl(proc)->nextAction);
    switch (Ctrl(proc)->nextAction) {
    case 0:
        // Comes before StartNewGameAtTestChapter, which then writes its own unit location and node
        // bits into gGmData.
        GmDataInit();
        StartNewGameAtTestChapter();
        Proc_Goto(proc, GC_CHAPTER_START);
        return;
    case 1:
    case 2:
    case 3: Proc_Goto(proc, GC_CHAPTER_START); return;
    case 4: Proc_Goto(proc, GC_RESUME); return;
    case 5: Proc_Goto(proc, GC_TITLE_PLAIN); return;
    case 6: Proc_Goto(proc, GC_LINK_ARENA); return;
    case 7: Proc_Goto(proc, GC_TITLE_AFTER_TWO); return;
    case 12: Proc_Goto(proc, GC_CHAPTER_START_2); return;
    default: Proc_Goto(proc, GC_CHAPTER_START); return;
    }
}

static void GameControl_RememberChapter(Proc* proc) { Ctrl(proc)->rememberedChapter = gPlaySt.chapterIndex; }
static void GameControl_RestoreChapter(Proc* proc) { gPlaySt.chapterIndex = Ctrl(proc)->rememberedChapter; }

static void GameControl_StartBattleMap(Proc* proc) { StartBattleMap(proc); }

static void GameControl_ChapterStartChecks(Proc* proc) {
    // Looks at bits 1 to 3 as one value: modeBits 0x05 gives 4 and goes straight to the battle
    // map, past the monologue and the world map, while 0x0C matches neither test.
    int how = gPlaySt.modeBits & 0x0E;
    if (how == 4 || how == 8) {
        Proc_Goto(proc, GC_BATTLE_MAP);
        return;
    }
    // Bit 0x20 set with bit 0x04 clear leads to the ending instead of another chapter.
    if ((gPlaySt.chapterStateBits & 0x20) && !(gPlaySt.chapterStateBits & 0x04)) Proc_Goto(proc, GC_ENDING);
}

static void GameControl_IntroMonologue(Proc* proc) {
    // Plays for chapter 0 only, and not when state bit 0x04 is set.
    if (gPlaySt.chapterIndex == 0 && !(gPlaySt.chapterStateBits & 0x04)) StartIntroMonologue(proc);
}

static void GameControl_EndWorldMap(Proc*) { EndWM(); }

static void DarkenScreen() {
    // 16 is the hardware's full darkening step. With the five layers and the backdrop all as
    // targets the whole screen is black, and the battle map or the resumed game starts behind it.
    SetBlendConfig(BLEND_DARKEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    SetBlendBackdropA(1);
}

static void GameControl_DarkenScreen(Proc*) { DarkenScreen(); }

static void GameControl_PostChapterSwitch(Proc* proc) {
    EndAllMus();
    switch (Ctrl(proc)->nextAction) {
    case 0: Proc_Goto(proc, GC_TITLE); return;
    case 3: Proc_Goto(proc, GC_PLAYTHROUGH_END); return;
    default: Proc_Goto(proc, GC_CHAPTER_SWITCH); return;
    }
}

static void GameControl_ChapterSwitch(Proc* proc) {
    // The generator is moved on three times before its state is stored, so the stored copy is the
    // state after those draws.
    NextRN();
    NextRN();
    NextRN();
    StoreRNState(HlvPtr<u16>(kWorldMapSavedRNState));
    // The time, turn count and rankings are taken while gPlaySt.chapterIndex still has its old
    // value. The assignment of nextChapter has to stay below them, or they would be filed under
    // the next chapter.
    if (CheckFlag(3)) RegisterChapterTimeAndTurnCount(&gPlaySt);
    ComputeChapterRankings();
    gPlaySt.chapterIndex = Ctrl(proc)->nextChapter;
    ChapterChangeUnitCleanup();
    if (gPlaySt.chapterIndex != kChapterWithoutSaveMenu) Make6C_SaveMenuPostChapter(proc);
}

static void GameControl_StartResumedGame(Proc* proc) { GameCtrl_StartResumedGame(proc); }

static void GameControl_AfterResume(Proc* proc) {
    // Without bit 0x80 a resumed game joins the path of a chapter that has just ended, so
    // nextAction decides what follows; with the bit it goes to the title.
    Proc_Goto(proc, gPlaySt.chapterStateBits & 0x80 ? GC_TITLE_LATER : GC_AFTER_CHAPTER);
}

static void GameControl_StartLinkArena(Proc* proc) { StartLinkArenaMainMenu(proc); }

static void GameControl_MainMusicAgain(Proc*) {
    StartBgm(0x43, nullptr);
    StartBgmVolumeChange(0, 192, 60, nullptr);
}

static void GameControl_ClearTemporaryUnits(Proc*) { ClearTemporaryUnits(); }
static void GameControl_DeclareCompletedChapter(Proc*) { GameCtrl_DeclareCompletedChapter(); }
static void GameControl_PostChapterSaveMenu(Proc* proc) { Make6C_SaveMenuPostChapter(proc); }
// First step of GC_ENDING, which is reached both from GC_PLAYTHROUGH_END and straight from
// GameControl_ChapterStartChecks, so the play-through is saved on either way in.
static void GameControl_SavePlayThroughData(Proc*) { GameCtrl_SavePlayThroughData(); }

static void GameControl_StartEnding(Proc* proc) {
    StartBattleMap(proc);
    Fade_CommonCallBack(proc);
    // The ending is chosen by route and runs in the event engine; the script then waits on
    // GameControl_EventEngineRuns before it starts the final screen.
    CallRouteEndingEvent(gPlaySt.route);
    SetFlag(132);
}

// Condition for PROC_WHILE, which holds the script for as long as this returns non-zero.
static u32 GameControl_EventEngineRuns(Proc*) { return EventEngineExists() ? 1 : 0; }

static void GameControl_StartFinScreen(Proc* proc) { StartFinScreen(proc); }
static void GameControl_SetGameEndFlag(Proc*) { SetGameEndFlag(); }

static void GameControl_EraseSaveSetup(Proc*) {
    SetupBackgrounds(nullptr);
    ResetMapUiGraphics();
    // Puts 1 into the two-bit field at bits 5 and 6, the field helpbox.cpp reads as the text
    // speed, and leaves the other bits alone.
    gPlaySt.chapterStateBits2 = (u8)((gPlaySt.chapterStateBits2 & ~0x60) | 0x20);
    StartMuralBackground(nullptr, 0, -1);
}

static void GameControl_FadeFromBlack(Proc*) { StartMidFadeFromBlack(); }
static void GameControl_FadeToBlack(Proc*) { StartMidFadeToBlack(); }
static void GameControl_CallEraseSaveEvent(Proc* proc) { CallEraseSaveEvent(proc); }
static void GameControl_EndMural(Proc*) { EndMuralBackground(); }
static void GameControl_CleanupGame(Proc*) { CleanupGame(); }

// clang-format off
const ProcCmd gProcScr_GameControl[] = {
    PROC_NAME("GAMECTRL"),
    PROC_MARK(kGameControlMark),
    PROC_CALL(GameControl_HandleSelectRightL),
    PROC_CALL(GameControl_SetFastStartTimer),
    PROC_REPEAT(GameControl_OneFramePause),

PROC_LABEL(GC_BOOT),
    PROC_START_CHILD_BLOCKING(ProcScr_GameEarlyStartUI),

PROC_LABEL(GC_OPENING),
    PROC_CALL(GameControl_EnableSoundEffects),
    PROC_START_CHILD_BLOCKING(kRomProcScrOpAnim),   // the cartridge's own script
    PROC_CALL(GameControl_PostIntro),
    PROC_YIELD,
    PROC_GOTO(GC_TITLE),

PROC_LABEL(GC_CLASS_REEL),
    PROC_CALL(GameControl_StartClassReel),
    PROC_YIELD,
    PROC_CALL(GameControl_PostDemo),
    PROC_YIELD,
    PROC_GOTO(GC_OPENING),

PROC_LABEL(GC_DEMO_END),
    PROC_YIELD,
    PROC_CALL(GameControl_CleanupGame),
    PROC_CALL(GameControl_PostDemo),
    PROC_YIELD,
    PROC_GOTO(GC_OPENING),

PROC_LABEL(GC_TITLE),
    PROC_CALL(GameControl_EnableSoundEffects),
    PROC_CALL(GameControl_StartTitleWithMusic),
    PROC_GOTO(GC_AFTER_TITLE),

PROC_LABEL(GC_TITLE_ALT),
    PROC_CALL(GameControl_EnableSoundEffects),
    PROC_CALL(GameControl_StartTitleFlagTrue),
    PROC_GOTO(GC_AFTER_TITLE),

PROC_LABEL(GC_TITLE_PLAIN),
    PROC_CALL(GameControl_EnableSoundEffects),
    PROC_CALL(GameControl_StartTitleFlagFalse),

PROC_LABEL(GC_AFTER_TITLE),
    PROC_YIELD,
    PROC_CALL(GameControl_PostIntro),
    PROC_YIELD,
    PROC_GOTO(GC_OPENING),

PROC_LABEL(GC_SAVE_MENU),
    PROC_CALL(GameControl_EnableSoundEffects),
    PROC_CALL(GameControl_StartSaveMenu),
    PROC_YIELD,
    PROC_CALL(GameControl_SwitchPostSaveMenu),
    PROC_YIELD,
    PROC_GOTO(GC_CHAPTER_START),

PROC_LABEL(GC_BATTLE_MAP),
    PROC_CALL(GameControl_RememberChapter),
    PROC_YIELD,
    PROC_CALL(GameControl_StartBattleMap),
    PROC_YIELD,
    PROC_GOTO(GC_AFTER_CHAPTER),

PROC_LABEL(GC_CHAPTER_START),
    PROC_CALL(GameControl_ChapterStartChecks),
    PROC_CALL(GameControl_RememberChapter),
    PROC_CALL(GameControl_IntroMonologue),
    PROC_YIELD,
    PROC_START_CHILD_BLOCKING(ProcScr_WorldMapWrapper),
    PROC_CALL(GameControl_EndWorldMap),
    PROC_CALL(GameControl_DarkenScreen),
    PROC_YIELD,
    PROC_CALL(GameControl_StartBattleMap),
    PROC_YIELD,

PROC_LABEL(GC_AFTER_CHAPTER),
    PROC_YIELD,
    PROC_CALL(GameControl_PostChapterSwitch),
    PROC_YIELD,
    PROC_CALL(GameControl_RestoreChapter),

PROC_LABEL(GC_CHAPTER_SWITCH),
    PROC_CALL(GameControl_ChapterSwitch),
    PROC_YIELD,
    PROC_GOTO(GC_CHAPTER_START),

PROC_LABEL(GC_RESUME),
    PROC_CALL(GameControl_DarkenScreen),
    PROC_CALL(GameControl_StartResumedGame),
    PROC_YIELD,
    PROC_CALL(GameControl_RememberChapter),
    PROC_CALL(GameControl_AfterResume),

PROC_LABEL(GC_TITLE_AFTER_TWO),
    PROC_YIELD,

PROC_LABEL(GC_TITLE_LATER),
    PROC_YIELD,
    PROC_GOTO(GC_TITLE),

PROC_LABEL(GC_CHAPTER_START_2),
    PROC_GOTO(GC_CHAPTER_START),

PROC_LABEL(GC_LINK_ARENA),
    PROC_CALL(GameControl_StartLinkArena),
    PROC_YIELD,
    PROC_CALL(GameControl_MainMusicAgain),
    PROC_GOTO(GC_SAVE_MENU),

PROC_LABEL(GC_PLAYTHROUGH_END),
    PROC_CALL(GameControl_ClearTemporaryUnits),
    PROC_CALL(GameControl_DeclareCompletedChapter),
    PROC_CALL(GameControl_PostChapterSaveMenu),
    PROC_YIELD,

PROC_LABEL(GC_ENDING),
    PROC_CALL(GameControl_SavePlayThroughData),
    PROC_CALL(GameControl_StartEnding),
    PROC_YIELD,
    PROC_WHILE(GameControl_EventEngineRuns),
    PROC_CALL(GameControl_StartFinScreen),
    PROC_YIELD,
    PROC_CALL(GameControl_SetGameEndFlag),
    PROC_SLEEP(30),
    PROC_GOTO(GC_TITLE),

PROC_LABEL(GC_ERASE_SAVE),
    PROC_CALL(GameControl_EraseSaveSetup),
    PROC_CALL(GameControl_FadeFromBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(GameControl_CallEraseSaveEvent),
    PROC_WHILE(GameControl_EventEngineRuns),
    PROC_YIELD,
    PROC_CALL(GameControl_FadeToBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(GameControl_EndMural),
    PROC_GOTO(GC_BOOT),

    PROC_END,
};
// clang-format on

// ---- Steering from the screens ----

void StartGame() {
    // The main callback and the vertical-blank handler are in place before the control proc is
    // created.
    SetMainUpdateRoutine(__wrap_OnMain);
    SetInterrupt_LCDVBlank(OnVBlank);
    GameControlProc* gc = Ctrl(Proc_Start(gProcScr_GameControl, PROC_TREE(3)));
    // The proc's fields start at zero, so the first demo after the title is the class reel and
    // HasNextChapter answers no.
    gc->nextAction = 0;
    gc->nextChapter = 0;
    gc->demoCounter = 0;
}

Proc* GetGameControl() { return Proc_Find(gProcScr_GameControl); }

// Without the game-control proc (a screen run on its own) there is no next action to set.
void SetNextGameActionId(int code) {
    // The code is kept in one byte, so only its low 8 bits survive.
    if (Proc* gc = GetGameControl()) Ctrl(gc)->nextAction = (u8)code;
}
void SetNextChapterId(int chapter) {
    if (Proc* gc = GetGameControl()) Ctrl(gc)->nextChapter = (u8)chapter;
}
int HasNextChapter() {
    Proc* gc = GetGameControl();
    // Chapter 0 counts as no next chapter, because 0 is also the value StartGame sets.
    return gc && Ctrl(gc)->nextChapter != 0;
}

static void RestartGameAt(int label) {
    // The old proc is ended first so that two game controls never run side by side. The jump then
    // passes over the boot and opening blocks.
    Proc_EndEach(gProcScr_GameControl);
    Proc* proc = Proc_Start(gProcScr_GameControl, PROC_TREE(3));
    Proc_Goto(proc, label);
}

void RestartGameAndGoto8() { RestartGameAt(GC_RESUME); }
void RestartGameAndGoto12() { RestartGameAt(GC_ERASE_SAVE); }

static void EndUnlessGameControl(Proc* proc) {
    // Decides by mark, not by script, so another proc that carries mark 11 would be kept too.
    if (proc->mark != kGameControlMark) Proc_End(proc);
}

void CleanupGame() {
    // Blackens all 512 colours: 256 for backgrounds and 256 for sprites.
    for (int i = 0; i < 512; i++) gPaletteBuffer[i] = 0;
    EnablePaletteSync();
    // Game control survives the sweep, which lets its own script call CleanupGame from the
    // GC_DEMO_END block and carry on.
    Proc_ForAll(EndUnlessGameControl);
    SetMainUpdateRoutine(__wrap_OnMain);
}

// ---- Chapter data ----

const ChapterData* GetROMChapterStruct(int chapter) {
    if (chapter == kExtraMapChapter) {
        // The extra map's record is the chapter record its data stands in for.
        static ChapterData sExtraMapChapter;
        // The record is one static object, filled again on each call. Fields other than titleMsgId
        // stay zero, so the asset getters below test for the extra map themselves instead of using
        // its indices.
        sExtraMapChapter.titleMsgId = (u16)gExtraMapInfo.titleMsgId;
        return &sExtraMapChapter;
    }
    // Valid numbers are 0 to 78. For example, -1 and 79 are logged and get chapter 0's record, so
    // callers receive a usable pointer for any number.
    if (chapter < 0 || chapter >= kChapterCount) {
        PORT_LOG_LIMITED(4, "[port] GetROMChapterStruct: chapter %d has no record; chapter 0's is used\n", chapter);
        chapter = 0;
    }
    return &gChapterDataTable[chapter];
}

static const void* ChapterAsset(int index) {
    // HlvPtr is applied twice: once to reach the table in the image, and once to turn the 32-bit
    // address stored there into a host pointer.
    return HlvPtr<const void>(HlvPtr<const u32>(kRomChapterDataAssetTable)[index & 0xFF]);
}

const void* GetChapterMapPointer(int chapter) {
    if (chapter != kExtraMapChapter) return ChapterAsset(GetROMChapterStruct(chapter)->mapAssetIndex);
    // The extra map lives in save memory and is copied into gGenericBuffer. The returned pointer
    // therefore holds the map only until that shared buffer is used for something else.
    u32 size = GetExtraMapMapSize();
    if (size > sizeof(gGenericBuffer)) {
        PORT_LOG_LIMITED(4, "[port] GetChapterMapPointer: the extra map claims 0x%X bytes; the work buffer holds 0x%X\n",
                         size, (u32)sizeof(gGenericBuffer));
        // Cuts the size to the buffer, so the read below cannot write past its end.
        size = sizeof(gGenericBuffer);
    }
    ReadSramFast(GetExtraMapMapReadAddr(), gGenericBuffer, size);
    return gGenericBuffer;
}

const void* GetChapterMapChangesPointer(int chapter) {
    if (chapter == kExtraMapChapter) return gExtraMapInfo.mapChanges;
    return ChapterAsset(GetROMChapterStruct(chapter)->mapChangesAssetIndex);
}

const void* GetChapterEventDataPointer(int chapter) {
    if (chapter == kExtraMapChapter) return gExtraMapInfo.eventData;
    return ChapterAsset(GetROMChapterStruct(chapter)->eventDataAssetIndex);
}

int IsDifficultMode() { return (gPlaySt.chapterStateBits & 0x40) != 0; }

int GetRealChaperIndex(int chapter) {
    static const struct { u8 chapter, progress; } kProgress[] = {
        {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 5}, {8, 6}, {9, 7}, {56, 7}, {10, 8}, {23, 8}, {11, 9},
        {24, 9}, {12, 10}, {25, 10}, {61, 10}, {62, 10}, {13, 11}, {26, 11}, {14, 12}, {27, 12}, {15, 13},
        {28, 13}, {16, 14}, {29, 14}, {17, 15}, {30, 15}, {18, 16}, {31, 16}, {19, 17}, {32, 17}, {20, 18},
        {33, 18}, {21, 19}, {22, 19}, {34, 19}, {35, 19},
    };
    // Chapters at the same point of the story share a value: 10 and 23 both give 8. Chapters not
    // in the table, such as 0 and 1, give 0.
    for (auto e : kProgress)
        if (e.chapter == chapter) return e.progress;
    return 0;
}

int GetTitleClassReelSet() {
    // A completed game decides at once, before any slot is read.
    if (GetGlobalCompletionCount() != 0) return 9;
    int progress = 0;
    for (int slot = 0; slot < 3; slot++) {
        if (!IsSaveValid(slot)) continue;
        PlaySt st;
        ReadGameSavePlaySt(slot, &st);
        // Any of bits 7 to 11 set in a valid save also gives set 9. Otherwise the largest progress
        // among the valid slots counts, and with no valid save it stays 0.
        if (st.progressBits & 0x0F80) return 9;
        int p = GetRealChaperIndex(st.chapterIndex);
        if (p > progress) progress = p;
    }
    return ClassReelSetForProgress(progress);
}

int ClassReelSetForProgress(int progress) {
    static const int kThresholds[] = {17, 15, 13, 11, 9, 7, 5, 3};
    // The thresholds fall, so the first one exceeded is the highest. Progress 18 passes 17 and
    // gives 8, progress 17 passes only 15 and gives 7, 4 gives 1, and 3 or less gives 0.
    for (int i = 0; i < 8; i++)
        if (progress > kThresholds[i]) return 8 - i;
    return 0;
}

// ---- Game clock ----

u32 GetGameClock() { return gGameClock; }
void SetGameTime(u32 frames) { gGameClock = frames; }

void IncrementGameClock() {
    // After 1,000 hours the clock keeps cycling through the last ten hours instead of starting
    // again from zero.
    if (++gGameClock >= kGameClockWrap) gGameClock = kGameClockWrapTo;
}

// Counts 60 frames to a second. 223,500 frames give 1 hour, 2 minutes and 5 seconds. Hours are not
// reduced, while minutes and seconds stay within 0 to 59.
int FormatTime(u32 frames, u16* hours, u16* minutes, u16* seconds) {
    *hours = (u16)(frames / 216000);
    *minutes = (u16)(frames / 3600 % 60);
    *seconds = (u16)(frames / 60 % 60);
    // Division binds before the mask, so the result changes between 0 and 1 every 30 frames, twice
    // a second.
    return frames / 30 & 1;
}
