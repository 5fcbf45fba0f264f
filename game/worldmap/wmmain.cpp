// The world map's main task and its screen flow between chapters.
#include "game/worldmap/wmmain.h"
#include <cstdio>
#include <cstring>
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/talk.h"
#include "game/engine/util.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/event.h"
#include "game/mapanim/manim_lib.h"
#include "game/save/savemenu.h"
#include "game/ui/guide.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmhblank.h"
#include "game/worldmap/gmpath.h"
#include "game/worldmap/gmscreen.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/gmunit.h"
#include "game/worldmap/wmcursor.h"
#include "game/worldmap/wmbigmap.h"
#include "game/worldmap/wmparts.h"
#include "game/worldmap/wmsheets.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// The sub-screen starts, the unblocking step and WorldMap_EndWmStuffProcs pick tasks by this mark.
// The shop visit's script in wmmenu.cpp marks itself with the same value, so the two constants
// must change together.
constexpr int kMark = 8;
constexpr int kLordSlot = 0;
constexpr int kMonsterSlotFirst = 4;
constexpr int kDungeonKind = 3;
constexpr u8 kNodeShown = 0x01, kNodeStory = 0x02;
// These bits live in gGmData.state and outlast the task: WorldMap_Destruct clears running, skip
// and no-fade, but leaves the visit-begun bit for the next world map to read.
constexpr u8 kGmRunning = 0x01, kGmVisitBegun = 0x02, kGmBigMap = 0x08, kGmSkip = 0x40, kGmNoFade = 0x80;
constexpr u8 kStoryComplete = 0x04;
constexpr int kSongStoryComplete = 8, kSongNoStoryNode = 4;
constexpr u32 kEventsWmBeginning = 0x088B39EC;
// The tables lie 0xEC bytes apart, so 236 / 4 gives 59 entries. EventTableEntry applies that bound
// to both tables, and indices 0 to 58 pass.
constexpr u32 kEventsWmChapterIntro = 0x088B3AD8;
// The beginning table's entries: the intro table follows right after them.
constexpr int kWmEventEntries = (int)((kEventsWmChapterIntro - kEventsWmBeginning) / 4);
constexpr int kFastFade = FADE_SPEED_FAST;
constexpr int kFadeOut16Frames = 8;

// The cast checks nothing, so it fits only tasks started from ProcScr_WorldMapMain. A null pointer
// stays null, which GetWorldMapMainProc relies on when no such task is found.
WorldMapMainProc* Main(Proc* proc) { return reinterpret_cast<WorldMapMainProc*>(proc); }
Proc* AsProc(WorldMapMainProc* main) { return reinterpret_cast<Proc*>(main); }

bool StoryComplete() { return gPlaySt.chapterStateBits & kStoryComplete; }
// The figure in slot 0 is the lord. Code that indexes gWMNodeData with this value compares it with
// kWmNodeRows first, because the location may lie outside the table.
int LordNode() { return gGmData.units[kLordSlot].location; }

// An entry of a world-map event table: a program address only when the relocation pass made
// it one; an untouched cartridge word (or zero) names no script.
const void* EventTableEntry(u32 table, int index, const char* what) {
    if (index < 0 || index >= kWmEventEntries) {
        PORT_LOG_LIMITED(4, "[worldmap] %s event index %d is past the table's %d entries: no event\n", what, index,
                         kWmEventEntries);
        return nullptr;
    }
    u32 word = HlvPtr<const u32>(table)[index];
    // A relocated pointer is expected at 0x10000000 or above. A word such as 0x088B39EC is below
    // that and would be followed as a wild pointer, so it is logged and refused; zero is an
    // ordinary empty entry and is refused silently.
    if (word == 0 || word < 0x10000000u) {
        if (word != 0)
            PORT_LOG_LIMITED(4, "[worldmap] %s event %d is the unrelocated word 0x%08X: no event\n", what, index,
                             word);
        return nullptr;
    }
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(word));
}

const void* ChapterEventScript(u32 table, int chapter, const char* what) {
    // The range is checked before GetROMChapterStruct is called, so a chapter number without a
    // record ends as "no event" and is never used for the lookup.
    if (chapter < 0 || chapter >= kChapterCount) {
        PORT_LOG_LIMITED(4, "[worldmap] chapter %d has no record: no %s event\n", chapter, what);
        return nullptr;
    }
    return EventTableEntry(table, GetROMChapterStruct(chapter)->wmEventIndex, what);
}

// What the world map leaves for the chapter: the lord's node, the open roads, the story nodes.
void LogGmDataState() {
    // Each road has room for a comma and two digits, each node for a comma and three. The offset
    // advances by the length snprintf wanted to write, so these sizes must grow along with the
    // ids.
    char roads[3 * kGmPathMax + 1] = "", story[4 * kWmNodeRows + 1] = "";
    int at = 0;
    for (int i = 0; i < gGmData.openPaths.count && i < kGmPathMax; i++)
        at += snprintf(roads + at, sizeof roads - (size_t)at, "%s%d", i ? "," : "", gGmData.openPaths.ids[i]);
    at = 0;
    for (int node = 0; node < kWmNodeRows; node++)
        if ((gGmData.nodes[node].state & (kNodeShown | kNodeStory)) == (kNodeShown | kNodeStory))
            at += snprintf(story + at, sizeof story - (size_t)at, "%s%d", at ? "," : "", node);
    PortLog("[worldmap] GmData: the lord on node %d, open roads {%s}, story nodes shown {%s}\n", LordNode(), roads,
            story);
}

// Shared clean-up for the end of the beginning event, the end of the chapter intro and the start
// of a skirmish, so a task added for event graphics should be ended here too.
void EndEventGraphics() {
    HideWmFace();
    HideWmText();
    EndWorldMapFaceCtrl();
    EndGmMuEntry();
    GmapRm_EndAll();
}

// Bits 8 to 12 of the display control word enable the four backgrounds and the sprites. Masking
// only these keeps the video mode and the window bits as they were.
void AllLayersOff() { gLCDControlBuffer.dispcnt &= (u16)~0x1F00; }
void AllLayersOn() { gLCDControlBuffer.dispcnt |= 0x1F00; }

// ---- Script steps ----

void WorldMap_InitStateFlags(Proc* proc) {
    Main(proc)->startClock = GetGameClock();
    // The big-map bit is dropped and the running bit set, while the others carry over: a state of
    // 0x0A becomes 0x03, so a visit already begun is still known to the next steps.
    gGmData.state = (u8)((gGmData.state & ~(kGmRunning | kGmBigMap)) | kGmRunning);
}

void WorldMap_InitTask(Proc* proc) { WorldMap_Init(Main(proc)); }

void WorldMap_FadeBgmOut(Proc*) { _FadeBgmOut(1); }

void WorldMap_CallBeginningEvent(Proc* proc) {
    Sound_FadeOutBGM(4);
    // Returning to a visit in progress, or playing on after the story, must not repeat the
    // beginning event. The jump also passes over the face and map unit tasks started at the end of
    // this function.
    if ((gGmData.state & kGmVisitBegun) || StoryComplete()) {
        Proc_Goto(proc, WM_LABEL_POST_EVENT);
        return;
    }
    gGmData.prevStoryNode = (u8)LordNode();
    int next = WMLoc_GetNextLocId(LordNode());
    if (next >= 0) {
        int chapter = WMLoc_GetChapterId(next);
        if (chapter == kWmNodeNone) {
            PORT_LOG_LIMITED(4, "[worldmap] node %d holds no chapter: no beginning event\n", next);
        } else {
            gPlaySt.chapterIndex = (u8)chapter;
            const void* script = ChapterEventScript(kEventsWmBeginning, chapter, "beginning");
            // The play-state chapter has already changed at this point. The script simply moves on
            // to the post-event step, which finds no event engine and passes at once.
            if (!script) return;
            ResetGmStoryNode();
            // WorldMap_Init has put the marker on the next uncleared node, so it has to be hidden
            // before the event plays.
            GmNodeIconDisplay_HideMarker();
            CallEvent(script, EV_EXEC_WORLDMAP);
        }
    }
    StartWorldMapFaceCtrl(proc);
    StartGmapMuEntry(proc);
}

// Runs again and again under PROC_REPEAT until the event engine is gone. Proc_Break then ends the
// repetition, and a later Proc_Goto in the same call can still choose where the script continues.
void WorldMap_PostBeginningEvent(Proc* proc) {
    if (EventEngineExists()) return;
    Proc_Break(proc);
    if (GMapScreenProc* screen = GetGMapScreen())
        if (screen->route) MapRoute_SkipTransition(screen->route);
    if (gGmData.state & kGmNoFade)
        AllLayersOff();
    else
        SetDefaultColorEffects();
    EndEventGraphics();
    WorldMapMainProc* main = Main(proc);
    // With skip or no-fade set, the cursor loop is left out and the script goes straight to the
    // chapter intro. The selected node must be filled in first, since WorldMap_CallIntroEvent
    // reads it and no player choice has set it.
    if (gGmData.state & (kGmSkip | kGmNoFade)) {
        Sound_FadeOutBGM(1);
        Sound_FadeOutSE(1);
        main->selectedNode = (u8)LordNode();
        Proc_Goto(proc, WM_LABEL_INTRO);
        return;
    }
    int node = LordNode();
    if (node < kWmNodeRows) {
        // Cursor positions carry 8 fraction bits, so a node at x = 100 is stored as 25600. The
        // camera is kept in whole pixels, as WMMenu_NodeMenuX shows when it shifts one and not the
        // other.
        gGmData.xCursor = gWMNodeData[node].x * 256;
        gGmData.yCursor = gWMNodeData[node].y * 256;
        GetWMCenteredCameraPosition(gWMNodeData[node].x, gWMNodeData[node].y, &gGmData.xCamera, &gGmData.yCamera);
    }
}

// Comes after the monsters are placed or merged. From then on WorldMap_Init keeps the monster
// slots instead of emptying them, and a new world map passes over the beginning event.
void WorldMap_SetVisitBegun(Proc*) { gGmData.state |= kGmVisitBegun; }

void WorldMap_FadeInIfRequested(Proc* proc) {
    WorldMapMainProc* main = Main(proc);
    // The request is used up by the first call. The script passes here twice on the way from the
    // new monsters to the interface, and the second pass must not fade in again.
    if (!(main->stateBits & kWmMainFadeIn)) return;
    main->stateBits &= (u8)~kWmMainFadeIn;
    gGmData.state &= (u8)~kGmSkip;
    NewFadeIn(4);
}

u32 WorldMap_WaitFadeIn(Proc*) { return FadeInExists() ? 1 : 0; }
u32 WorldMap_WaitFade(Proc*) { return FadeExists() || FadeInExists() || FadeOutExists() ? 1 : 0; }

void WorldMap_MergeMonsters(Proc*) { WmMergeMonsters(); }
u32 WorldMap_WaitMonsterMerging(Proc*) { return GmapTimeMonsExists() ? 1 : 0; }
void WorldMap_ShowMonsters(Proc*) { WmShowMonsters(); }

void WorldMap_UpdateBgmTask(Proc*) { WorldMap_UpdateBgm(); }

void WorldMap_StartInterface(Proc* proc) {
    StartGMapPlayerInterface(proc);
    StartWorldmapMinimap(proc);
}
void WorldMap_EndInterface(Proc*) {
    EndGMapPlayerInterface();
    EndWorldmapMinimap();
}

void WorldMap_StartGeneralMenu(Proc* proc) { StartWMGeneralMenu(proc); }
void WorldMap_StartNodeMenu(Proc* proc) { StartWMNodeMenu(proc); }

void WorldMap_FastFadeToBlack(Proc* proc) { StartFastLockingFadeToBlack(proc); }
void WorldMap_FastFadeFromBlack(Proc* proc) { StartFastLockingFadeFromBlack(proc); }
void WorldMap_FadeOut16(Proc* proc) { NewBlockedFadeOut(kFadeOut16Frames, proc); }

void WorldMap_EndMarked(Proc*) { WorldMap_EndWmStuffProcs(); }

void WorldMap_StartUnitList(Proc* proc) { StartWorldMapUnitList(proc); }

// The screen runs as a blocking child, so the main script goes on only after it closes. The marked
// tasks stay blocked until WorldMap_UnblockMarked runs at label 30, which is why the guide,
// options and status screens share that ending.
void StartBlockingScreen(Proc* proc, const ProcCmd* script) {
    Proc_BlockEachMarked(kMark);
    Proc_StartBlocking(script, proc);
}
void WorldMap_StartGuide(Proc* proc) { StartBlockingScreen(proc, ProcScr_E_Guide2); }
void WorldMap_StartOptions(Proc* proc) { StartBlockingScreen(proc, ProcScr_Config_WorldMap); }
void WorldMap_StartStatus(Proc* proc) { StartBlockingScreen(proc, ProcScr_WorldmapStatusUi); }
void WorldMap_UnblockMarked(Proc*) { Proc_UnblockEachMarked(kMark); }

// WorldMap_Init leaves the layers off while it rebuilds the screen, so they come back on here,
// after the map and the figures have been asked to reload.
void WorldMap_RedrawAfterSubscreen(Proc*) {
    GMapScreen_RequestFullRefresh();
    GmMu_ReloadAllGraphics();
    AllLayersOn();
}

void WorldMap_PrepareSaveMenuTask(Proc*) { WorldMap_PrepareSaveMenu(); }
void WorldMap_StartSaveMenu(Proc* proc) { Make6C_SaveMenuPostChapter(proc); }

u32 WorldMap_RuinsPick(Proc* proc) { return Ostravel_RuinsPick(proc) ? 1 : 0; }

void WorldMap_CallIntroEventTask(Proc* proc) { WorldMap_CallIntroEvent(Main(proc)); }

u32 WorldMap_WaitForChapterIntroEvents(Proc*) {
    // The last poll does the clean-up itself. The layers go off before the faces, text and figures
    // are removed, so their removal does not show on screen.
    if (EventEngineExists()) return 1;
    AllLayersOff();
    EndEventGraphics();
    return 0;
}

void WorldMap_AllLayersOff(Proc*) { AllLayersOff(); }

void WorldMap_StartSkirmishAnim(Proc* proc) { Worldmap_StartSkirmishAnim(proc); }
u32 WorldMap_WaitSkirmishAnim(Proc*) { return IsWorldmapSkirmishAnimActive() ? 1 : 0; }
void WorldMap_BeforeSkirmish(Proc*) {
    Sound_FadeOutBGM(4);
    AllLayersOff();
    EndEventGraphics();
}
void WorldMap_SetSkirmish(Proc* proc) { WorldMap_SetSkirmishFromLordNode(proc); }

void WorldMap_StartEncounterMark(Proc* proc) { Worlmap_StartGmapSogu(proc); }
u32 WorldMap_WaitEncounterMark(Proc*) {
    if (GmapSoguExists()) return 1;
    gGmData.cursorState = 1;
    return 0;
}

// Kinds 0 to 2 are both the index into a node's shop lists and, plus one, the label in the shop
// visit's script. Kind 3 has no shop label, so managing items ends after the item screen.
void WorldMap_StartShop(Proc* proc, int kind) { StartGMapBaseMenu(kind, proc); }
void WorldMap_StartArmory(Proc* proc) { WorldMap_StartShop(proc, 0); }
void WorldMap_StartVendor(Proc* proc) { WorldMap_StartShop(proc, 1); }
void WorldMap_StartSecretShop(Proc* proc) { WorldMap_StartShop(proc, 2); }
void WorldMap_StartManageItems(Proc* proc) { WorldMap_StartShop(proc, 3); }

void ResetWorldMapScreen(Proc*) {
    AllLayersOff();
    SetDefaultColorEffects();
    Sound_FadeOutBGM(1);
    Sound_FadeOutSE(1);
}

// Runs through PROC_ONEND, also when EndWM stops the task early. The pointers may already be null
// because WorldMap_EndWmStuffProcs ended the tasks behind them, hence the test before each
// Proc_End.
void WorldMap_Destruct(Proc* proc) {
    WorldMapMainProc* main = Main(proc);
    if (main->cursor) Proc_End(main->cursor);
    if (main->mapScreen) Proc_End(reinterpret_cast<Proc*>(main->mapScreen));
    if (main->nodeIcons) Proc_End(main->nodeIcons);
    // The figures are drawn by their own tasks: they go with the map.
    if (main->unitContainer) Proc_End(main->unitContainer);
    main->cursor = main->nodeIcons = main->unitContainer = nullptr;
    main->mapScreen = nullptr;
    ClearWmHblank();
    SetSecondaryHBlankHandler(nullptr);
    EndTalk();
    ClearTalkText();
    ResetUnitSprites();
    SetBlendConfig(3, 0, 0, 16);
    EndGMapPlayerInterface();
    EndWorldmapMinimap();
    gGmData.state &= (u8)~(kGmRunning | kGmSkip | kGmNoFade);
    PortLog("[worldmap] the world map ends after %u frames (chapter %d)\n", (unsigned)(GetGameClock() - main->startClock),
            gPlaySt.chapterIndex);
}

void WorldMapWrapper_New(Proc*) {
    // With the skip taken, no main task exists, so the wrapper's wait for it ends at once and the
    // game control moves on.
    if (GameCtrl_TakeWorldMapSkip()) return;
    NewWorldMap();
}
void WorldMapWrapper_EndFades(Proc*) { Proc_EndEach(ProcScr_BmFadeIN); }

}  // namespace

// The task sets itself up, plays the beginning event and stays in the cursor loop. WorldMap_Loop
// is followed by PROC_BLOCK, so the loop is left by a jump to a label. Sub-screens fade out, end
// the marked tasks, run, and let WorldMap_Init rebuild the map before the fade back. Labels 1, 30
// and 31 are local to this script: 30 also unblocks the marked tasks, and 31 returns from a shop
// to the node menu. The intro and skirmish branches meet at WM_LABEL_END.
const ProcCmd ProcScr_WorldMapMain[] = {
    PROC_NAME("WorldMap"),
    PROC_ONEND(WorldMap_Destruct),
    PROC_CALL(WorldMap_InitStateFlags),
    PROC_CALL(WorldMap_InitTask),
    PROC_CALL(WorldMap_FadeBgmOut),
    PROC_SLEEP(4),
    PROC_CALL(WorldMap_CallBeginningEvent),
    PROC_SLEEP(1),
PROC_LABEL(WM_LABEL_POST_EVENT),
PROC_LABEL(1),
    PROC_REPEAT(WorldMap_PostBeginningEvent),
    PROC_CALL(WorldMap_GenerateRandomMonsters),
    PROC_CALL(WorldMap_SetVisitBegun),
    PROC_GOTO(WM_LABEL_INTERFACE),
PROC_LABEL(WM_LABEL_NEW_MONSTERS),
    PROC_CALL(WorldMap_FadeInIfRequested),
    PROC_WHILE(WorldMap_WaitFadeIn),
    PROC_CALL(WorldMap_MergeMonsters),
    PROC_WHILE(WorldMap_WaitMonsterMerging),
    PROC_CALL(WorldMap_ShowMonsters),
    PROC_CALL(WorldMap_SetVisitBegun),
PROC_LABEL(WM_LABEL_INTERFACE),
    PROC_SLEEP(1),
    PROC_CALL(WorldMap_UpdateBgmTask),
    PROC_CALL(WorldMap_FadeInIfRequested),
    PROC_WHILE(WorldMap_WaitFadeIn),
    PROC_CALL(WorldMap_StartInterface),
    PROC_SLEEP(1),
PROC_LABEL(WM_LABEL_LOOP),
    PROC_CALL(WorldMap_ShowCursor),
    PROC_REPEAT(WorldMap_Loop),
    PROC_BLOCK,
PROC_LABEL(WM_LABEL_GENERAL_MENU),
    PROC_CALL(WorldMap_EndInterface),
    PROC_SLEEP(1),
    PROC_CALL(WorldMap_StartGeneralMenu),
    PROC_GOTO(WM_LABEL_INTERFACE),
PROC_LABEL(WM_LABEL_WALK),
    PROC_CALL(WorldMap_EndInterface),
    PROC_SLEEP(1),
    PROC_CALL(WorldMap_StartMuWalkScroll),
    PROC_WHILE(WorldMap_WaitMuWalkScroll),
PROC_LABEL(WM_LABEL_WALK_LOOP),
    PROC_REPEAT(WorldMap_MuWalkLoop),
    PROC_SLEEP(1),
    PROC_GOTO(WM_LABEL_INTERFACE),
PROC_LABEL(WM_LABEL_CURSOR_JUMP),
    PROC_WHILE(WorldMap_WaitCursorJump),
    PROC_GOTO(WM_LABEL_LOOP),
PROC_LABEL(WM_LABEL_UNIT_LIST),
    PROC_CALL(WorldMap_FastFadeToBlack),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_EndMarked),
    PROC_CALL(WorldMap_StartUnitList),
    PROC_CALL(WorldMap_InitTask),
    PROC_GOTO(WM_LABEL_BACK),
PROC_LABEL(WM_LABEL_GUIDE),
    PROC_CALL(WorldMap_FastFadeToBlack),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_EndMarked),
    PROC_CALL(WorldMap_StartGuide),
    PROC_GOTO(30),
PROC_LABEL(WM_LABEL_OPTIONS),
    PROC_CALL(WorldMap_FastFadeToBlack),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_EndMarked),
    PROC_CALL(WorldMap_StartOptions),
    PROC_GOTO(30),
PROC_LABEL(WM_LABEL_STATUS),
    PROC_CALL(WorldMap_FastFadeToBlack),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_EndMarked),
    PROC_CALL(WorldMap_StartStatus),
PROC_LABEL(30),
    PROC_CALL(WorldMap_InitTask),
    PROC_CALL(WorldMap_UnblockMarked),
    PROC_SLEEP(1),
    PROC_CALL(WorldMap_RedrawAfterSubscreen),
    PROC_CALL(WorldMap_FastFadeFromBlack),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_GOTO(WM_LABEL_INTERFACE),
PROC_LABEL(WM_LABEL_SAVE),
    PROC_CALL(WorldMap_FastFadeToBlack),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_PrepareSaveMenuTask),
    PROC_CALL(WorldMap_EndMarked),
    PROC_CALL(WorldMap_StartSaveMenu),
    PROC_CALL(WorldMap_InitTask),
    PROC_GOTO(WM_LABEL_BACK),
PROC_LABEL(WM_LABEL_STORY),
    PROC_CALL(WorldMap_EndInterface),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, WorldMap_RuinsPick),
PROC_LABEL(WM_LABEL_INTRO),
    PROC_CALL(WorldMap_CallIntroEventTask),
    PROC_WHILE(WorldMap_WaitForChapterIntroEvents),
    PROC_CALL(WorldMap_AllLayersOff),
    PROC_GOTO(WM_LABEL_END),
PROC_LABEL(WM_LABEL_SKIRMISH),
    PROC_CALL(WorldMap_EndInterface),
    PROC_SLEEP(30),
    PROC_CALL(WorldMap_StartSkirmishAnim),
    PROC_WHILE(WorldMap_WaitSkirmishAnim),
    PROC_SLEEP(20),
    PROC_CALL(WorldMap_BeforeSkirmish),
    PROC_CALL(WorldMap_FadeOut16),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_SetSkirmish),
    PROC_GOTO(WM_LABEL_END),
PROC_LABEL(WM_LABEL_ENCOUNTER),
    PROC_CALL(WorldMap_StartEncounterMark),
    PROC_WHILE(WorldMap_WaitEncounterMark),
    PROC_SLEEP(8),
    PROC_GOTO(WM_LABEL_INTERFACE),
PROC_LABEL(WM_LABEL_NODE_MENU),
    PROC_CALL(WorldMap_EndInterface),
    PROC_SLEEP(1),
    PROC_CALL(WorldMap_StartNodeMenu),
    PROC_SLEEP(6),
    PROC_GOTO(WM_LABEL_INTERFACE),
PROC_LABEL(WM_LABEL_ARMORY),
    PROC_CALL(WorldMap_FadeOut16),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_EndMarked),
    PROC_CALL(WorldMap_StartArmory),
    PROC_GOTO(31),
PROC_LABEL(WM_LABEL_VENDOR),
    PROC_CALL(WorldMap_FadeOut16),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_EndMarked),
    PROC_CALL(WorldMap_StartVendor),
    PROC_GOTO(31),
PROC_LABEL(WM_LABEL_SECRET_SHOP),
    PROC_CALL(WorldMap_FadeOut16),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_EndMarked),
    PROC_CALL(WorldMap_StartSecretShop),
    PROC_GOTO(31),
PROC_LABEL(WM_LABEL_MANAGE_ITEMS),
    PROC_CALL(WorldMap_FadeOut16),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_CALL(WorldMap_EndMarked),
    PROC_CALL(WorldMap_StartManageItems),
PROC_LABEL(31),
    PROC_CALL(WorldMap_InitTask),
PROC_LABEL(WM_LABEL_BACK_TO_NODE_MENU),
    PROC_SLEEP(1),
    PROC_CALL(WorldMap_RedrawAfterSubscreen),
    PROC_CALL(WorldMap_FastFadeFromBlack),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_GOTO(WM_LABEL_NODE_MENU),
PROC_LABEL(WM_LABEL_BACK),
    PROC_SLEEP(1),
    PROC_CALL(WorldMap_RedrawAfterSubscreen),
    PROC_CALL(WorldMap_FastFadeFromBlack),
    PROC_WHILE(WorldMap_WaitFade),
    PROC_GOTO(WM_LABEL_INTERFACE),
PROC_LABEL(WM_LABEL_END),
    PROC_SLEEP(16),
    PROC_CALL(ResetWorldMapScreen),
    PROC_END,
};

// The main task is not a child of the wrapper, so the wrapper waits by looking for its script and
// then ends any battle-map fade-in still running.
const ProcCmd ProcScr_WorldMapWrapper[] = {
    PROC_SLEEP(1),
    PROC_CALL(WorldMapWrapper_New),
    PROC_YIELD,
    PROC_WHILE_EXISTS(ProcScr_WorldMapMain),
    PROC_CALL(WorldMapWrapper_EndFades),
    PROC_YIELD,
    PROC_END,
};

void NewWorldMap() {
    WorldMapMainProc* main = Main(Proc_Start(ProcScr_WorldMapMain, PROC_TREE(3)));
    main->stateBits &= (u8)~kWmMainWalking;
}

// Null when no world map runs; callers have to test the result, as the functions below do.
WorldMapMainProc* GetWorldMapMainProc() { return Main(Proc_Find(ProcScr_WorldMapMain)); }

int WM_Exists() { return GetWorldMapMainProc() != nullptr; }

void EndWM() {
    Proc_EndEach(ProcScr_BmFadeIN);
    // Proc_End triggers WorldMap_Destruct, which ends the map's own tasks. The remaining resets
    // also run when no world map was found.
    if (Proc* main = Proc_Find(ProcScr_WorldMapMain)) Proc_End(main);
    ResetDialogueScreen();
    APProc_DeleteAll();
    SetupBackgrounds(nullptr);
}

// Used at the start and again after each sub-screen. The earlier map tasks must already have
// ended, because the pointers are overwritten here without ending what they point to. Everything
// shown is rebuilt from gGmData, so changes to the map must be stored there to survive a
// sub-screen.
void WorldMap_Init(WorldMapMainProc* main) {
    if (!main) return;
    Proc* proc = AsProc(main);
    // Graphics set-up.
    SetupBackgrounds(nullptr);
    AllLayersOff();
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, 3);
    BG_SetPriority(3, 3);
    BG_EnableSyncByMask(0xF);
    ResetText();
    ResetFaces();
    ResetUnitSprites();
    ApplyUnitSpritePalettes();
    gBmSt.cameraX = 0;
    gBmSt.cameraY = 0;
    SetDefaultColorEffects();
    if (const void* palette = FindContentAsset("gPal_MapSprite")) {
        // Offset 0x200 is the first sprite palette and each palette takes 32 bytes. The 0x40 bytes
        // fill palettes 0 and 1, and 0x200 + 11 * 32 = 0x360 puts the first one into palette 11 as
        // well.
        CopyToPaletteBuffer(palette, 0x200, 0x40);
        CopyToPaletteBuffer(palette, 0x200 + 11 * 32, 0x20);
    } else {
        PORT_LOG_LIMITED(1, "[worldmap] gPal_MapSprite: the asset table gives no place; sprite palettes 0, 1 and 11 are left\n");
    }
    // The cursor's frames and the castle icons (the node icons' own sheet comes with their display).
    LoadWmSpriteSheets();
    if (const void* palette = FindContentAsset("Pal_GmapNodes")) {
        CopyToPaletteBuffer(palette, 0x200 + 3 * 32, 0x20);
        CopyToPaletteBuffer(palette, 0x200 + 4 * 32, 0x20);
    } else {
        PORT_LOG_LIMITED(1, "[worldmap] Pal_GmapNodes: the asset table gives no place; sprite palettes 3 and 4 are left\n");
    }
    if (const void* palette = FindContentAsset("Pal_GmapPath")) CopyToPaletteBuffer(palette, 14 * 32, 0x20);
    // The cap of 0x3000 bytes ends the path tiles at 0x06008000, so a larger sheet cannot run into
    // the video memory behind it.
    if (const void* tiles = FindContentAsset("Img_GmapPath")) DecompressBounded(tiles, HlvPtr<void>(0x06005000), 0x3000);
    LoadUiFrameGraphics();
    ResetTextFont();
    // Bits 13 to 15 switch the hardware windows off. The value 0x3F lets every layer and colour
    // effects through inside and outside, so a window enabled later hides nothing until it is set
    // up.
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    for (u8& window : gLCDControlBuffer.winInOut) window = 0x3F;
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
    SetBlendConfig(0, 0, 0, 0);
    SetBlendBackdropB(1);
    SetWorldMapHblank();
    // Every unit counts as deployed on the world map.
    for (int i = 1; i < 64; i++) {
        Unit* unit = GetUnit(i);
        if (unit && unit->pCharacterData) unit->state &= ~0x08u;
    }
    // The map screen comes first because the cursor is handed a pointer to it. The stored pointers
    // are what WorldMap_Destruct uses to end these tasks.
    main->mapScreen = NewMapScreen(PROC_TREE(5));
    main->nodeIcons = StartGmNodeIconDisplay(PROC_TREE(5));
    main->unitContainer = NewGmapUnitContainer(PROC_TREE(5), 640, 12);
    main->cursor = NewGmapCursor(PROC_TREE(5), 4800, 4, main->mapScreen);
    main->unitManager = StartGmMu(proc);
    RefreshGmNodeLinks(&gGmData);
    StartWmTextHandler(proc);
    int story = GetNextUnclearedNode(&gGmData);
    if (story >= 0)
        GmNodeIconDisplay_SetMarker(story);
    else
        GmNodeIconDisplay_HideMarker();
    // Before the visit has begun, monsters left from an earlier one are dropped. Setting the id to
    // 0 makes the loop below pass over slots 4 and up.
    if (!(gGmData.state & kGmVisitBegun)) {
        for (int slot = kMonsterSlotFirst; slot < kGmUnitCount; slot++) {
            GmMu_RemoveUnit(slot);
            gGmData.units[slot].id = 0;
            gGmData.units[slot].state &= (u8)~0x03;
        }
    }
    // The figures' tasks were just created empty, so every occupied slot is placed again from its
    // stored id, state and node. An id of 0 means a free slot.
    for (int slot = 0; slot < kGmUnitCount; slot++) {
        const GmUnit& unit = gGmData.units[slot];
        if (unit.id == 0) continue;
        GmMu_SetUnit(slot, unit.state & 0x02, unit.id, -1, unit.location);
        GmShowMuUnit(slot);
    }
    if (gGmData.state & kGmVisitBegun) {
        int first = GetNextUnclearedNode(&gGmData);
        if (first >= 0) GmNodeIconDisplay_SetMarker(first);
    }
    WorldMap_RequestPathRedraw();
    // Has to follow the marker calls above, because after the story this removes whatever marker
    // they set.
    if (StoryComplete()) {
        ResetGmStoryNode();
        GmNodeIconDisplay_HideMarker();
    }
    main->cursorRepeatDelay = 0;
}

void WorldMap_PrepareSaveMenu() {
    int story = GetNextUnclearedNode(&gGmData);
    // With no uncleared node left, node 0 supplies the chapter. If the node holds none, the
    // play-state chapter stays unchanged.
    int chapter = WMLoc_GetChapterId(story < 0 ? 0 : story);
    if (chapter >= 0 && chapter != kWmNodeNone) gPlaySt.chapterIndex = (u8)chapter;
    // The mask clears bits 1 to 3 and the OR sets bit 1, so 0x0F becomes 0x03; the other bits are
    // kept.
    gPlaySt.modeBits = (u8)((gPlaySt.modeBits & 0xF1) | 2);
}

void WorldMap_GotoPostBeginningEvent(u32) {
    // The task goes back to waiting for the event engine, so calling this during an event does not
    // cut it short. The argument is not used, and without a world map nothing happens.
    if (Proc* main = AsProc(GetWorldMapMainProc())) Proc_Goto(main, WM_LABEL_POST_EVENT);
}

// The pointers are cleared because their tasks are gone, and WorldMap_Destruct would otherwise end
// them a second time. WorldMap_Init fills all five again, so the two calls belong together around
// a sub-screen.
void WorldMap_EndWmStuffProcs() {
    ClearWmHblank();
    Proc_EndEachMarked(kMark);
    if (WorldMapMainProc* main = GetWorldMapMainProc()) {
        main->mapScreen = nullptr;
        main->nodeIcons = main->unitContainer = main->unitManager = main->cursor = nullptr;
    }
}

void WorldMap_RequestPathRedraw() {
    if (GMapScreenProc* screen = GetGMapScreen())
        if (screen->route) MapRoute_RequestRedraw(screen->route);
}

// A skipped event may leave a road half drawn: the transition is finished first, then the redraw
// shows its final state.
void WorldMap_OnEventSkip() {
    Sound_FadeOutBGMAndReset();
    if (GMapScreenProc* screen = GetGMapScreen())
        if (screen->route) MapRoute_SkipTransition(screen->route);
    WorldMap_RequestPathRedraw();
}

int WorldMap_GetBgmSong() {
    if (StoryComplete()) return kSongStoryComplete;
    int story = GetNextUnclearedNode(&gGmData);
    if (story < 0) return kSongNoStoryNode;
    // Each node has two songs, and the second is used only when route is 3; a route of 2, for
    // example, takes column 0.
    return gWMSongTable[story][gPlaySt.route == 3 ? 1 : 0];
}

void WorldMap_UpdateBgm() {
    int song = WorldMap_GetBgmSong();
    // The interface step comes here after every menu and walk, so the comparison keeps a song
    // already playing from being started again.
    if (GetCurrentBgmSong() != song) OverrideBgm(song);
}

void UpdateWorldMapBgm() { WorldMap_UpdateBgm(); }

const void* GetWorldMapBeginningScript(int chapter) {
    return ChapterEventScript(kEventsWmBeginning, chapter, "beginning");
}

const void* GetWorldMapIntroScript(int chapter) {
    return ChapterEventScript(kEventsWmChapterIntro, chapter, "chapter intro");
}

void WorldMap_CallIntroEvent(WorldMapMainProc* main) {
    GmMu_SetCameraFollow(kLordSlot, 0);
    int lord = LordNode();
    int node = main->selectedNode;
    // On a dungeon node the lord's place overrides the selected node and the visit stays begun, so
    // coming back plays no beginning event. Any other node ends the visit, and the next world map
    // starts with a new one.
    if (lord < kWmNodeRows && gWMNodeData[lord].kindStory == kDungeonKind) {
        node = lord;
    } else {
        gGmData.state &= (u8)~kGmVisitBegun;
    }
    int chapter = WMLoc_GetChapterId(node);
    if (chapter >= 0 && chapter != kWmNodeNone) {
        gPlaySt.chapterIndex = (u8)chapter;
        PortLog("[worldmap] the chapter intro of node %d: chapter %d\n", node, chapter);
        LogGmDataState();
        // Without a script the chapter is still set. WorldMap_WaitForChapterIntroEvents then finds
        // no event engine and the script goes on to the end.
        if (const void* script = GetWorldMapIntroScript(chapter)) {
            CallEvent(script, EV_EXEC_WORLDMAP);
            StartWorldMapFaceCtrl(AsProc(main));
            StartGmapMuEntry(AsProc(main));
        }
    } else {
        PORT_LOG_LIMITED(4, "[worldmap] node %d holds no chapter: the chapter stays %d\n", node, gPlaySt.chapterIndex);
    }
    // These steps run whether or not a chapter was found, so the random monsters are removed in
    // either case.
    Ostravel_RuinsEnter();
    gGmData.cursorState = 0;
    WmRemoveRandomMonsters();
}

void WorldMap_SetStoryComplete(EventEngineProc*) {
    // The bit is read at each check: WorldMap_GetBgmSong returns song 8 from now on, and the node
    // menu can list secret shops.
    gPlaySt.chapterStateBits |= kStoryComplete;
    PortLog("[worldmap] the story is complete\n");
}
