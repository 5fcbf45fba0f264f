// The world map's main task: the screen's state machine between chapters (the story step's
// beginning event, the cursor loop, walks, menus, sub-screens, skirmishes and the chapter
// intro), the wrapper the game control waits on, and the screen's set-up from GmData.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;
struct GMapScreenProc;

// The main task's user area.
struct WorldMapMainProc {
    u8 header[41];
    u8 stateBits;            // 0x29: bit 1 walking, bit 2 fade-in requested
    u8 cursorRepeatDelay;    // 0x2A
    u8 pad2B;
    u32 scrollBits;          // 0x2C: bit 0 no camera scroll runs
    u8 pad30[2];
    u8 selectedFlags;        // 0x32: bit 1 an event chose the selected node
    u8 selectedNode;         // 0x33: the node whose chapter intro is to run
    u8 walkStep;             // 0x34
    s8 walkWait;             // 0x35
    u8 pad36[2];
    GMapScreenProc* mapScreen;   // 0x38
    Proc* nodeIcons;             // 0x3C
    Proc* unitContainer;         // 0x40
    Proc* unitManager;           // 0x44
    Proc* cursor;                // 0x48
    u32 startClock;              // 0x4C: the game clock when the world map began
};
static_assert(sizeof(WorldMapMainProc) <= 108);
static_assert(offsetof(WorldMapMainProc, scrollBits) == 0x2C && offsetof(WorldMapMainProc, selectedNode) == 0x33);
static_assert(offsetof(WorldMapMainProc, selectedFlags) == 0x32 && offsetof(WorldMapMainProc, mapScreen) == 0x38);

constexpr u8 kWmMainWalking = 0x02;
constexpr u8 kWmMainFadeIn = 0x04;
constexpr u32 kWmScrollDone = 0x01;

// Labels of the main task's script.
enum WorldMapLabel {
    WM_LABEL_POST_EVENT = 0,
    WM_LABEL_NEW_MONSTERS = 2,
    WM_LABEL_INTERFACE = 3,
    WM_LABEL_LOOP = 4,
    WM_LABEL_GENERAL_MENU = 5,
    WM_LABEL_WALK = 6,
    WM_LABEL_WALK_LOOP = 7,
    WM_LABEL_CURSOR_JUMP = 8,
    WM_LABEL_UNIT_LIST = 9,
    WM_LABEL_GUIDE = 10,
    WM_LABEL_OPTIONS = 11,
    WM_LABEL_STATUS = 12,
    WM_LABEL_SAVE = 13,
    WM_LABEL_STORY = 14,
    WM_LABEL_INTRO = 15,
    WM_LABEL_SKIRMISH = 16,
    WM_LABEL_ENCOUNTER = 17,
    WM_LABEL_NODE_MENU = 18,
    WM_LABEL_ARMORY = 19,
    WM_LABEL_VENDOR = 20,
    WM_LABEL_SECRET_SHOP = 21,
    WM_LABEL_MANAGE_ITEMS = 22,
    WM_LABEL_BACK = 23,
    WM_LABEL_BACK_TO_NODE_MENU = 24,
    WM_LABEL_END = 25,
};

extern const ProcCmd ProcScr_WorldMapWrapper[];
extern const ProcCmd ProcScr_WorldMapMain[];

void NewWorldMap();
void EndWM();
int WM_Exists();
WorldMapMainProc* GetWorldMapMainProc();
void WorldMap_Init(WorldMapMainProc* proc);
void WorldMap_PrepareSaveMenu();
void WorldMap_GotoPostBeginningEvent(u32 script);
void WorldMap_EndWmStuffProcs();
void WorldMap_RequestPathRedraw();
void WorldMap_OnEventSkip();
void UpdateWorldMapBgm();
void WorldMap_UpdateBgm();
// The song the world map plays now (song 8 after the story, 4 with no story node).
int WorldMap_GetBgmSong();
// The chapter intro after a choice: the play-state chapter from the lord's or the selected node.
void WorldMap_CallIntroEvent(WorldMapMainProc* proc);

// Event routine: the story is complete (play state +0x14 bit 2): the next world map has no
// beginning event or story place, and its monsters come.
struct EventEngineProc;
void WorldMap_SetStoryComplete(EventEngineProc* engine);
// The beginning script of a chapter's world-map event index, null when the table's entry is
// not a program address or the index is past the content's count (logged).
const void* GetWorldMapBeginningScript(int chapter);
const void* GetWorldMapIntroScript(int chapter);
