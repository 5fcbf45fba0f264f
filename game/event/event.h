// Event flags and the event engine: the task that interprets event scripts, its shared
// registers (slots, slot queue, call stack, call queue) and the routines that start scripts.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

int CheckFlag(int flag);
void SetFlag(int flag);
void ClearFlag(int flag);
// 1 while an event engine proc runs.
int EventEngineExists();
// Runs the ending event of the given route (the play state's route byte).
void CallRouteEndingEvent(int route);

// Event flag 0x84 around the chapter's beginning events.
void SetEventId_0x84();
void UnsetEventId_0x84();
// Runs an event script (execution type 1 at the chapter start); queued when an event runs.
void CallEvent(const void* script, int type);
// The beginning event of skirmish maps.
extern const u16 EventScr_SkirmishCommonBeginning[];
// Runs the events due at a phase start; 1 when it started one.
int RunPhaseSwitchEvents();
// Always 0: the legacy event it guards never runs.
int LegacyEventCheck_Never();
// Clears the chapter flags.
void ResetChapterFlags();
// True while an event engine runs whose text shows on the map.
int EventEngineHasMapTalk();
void CallGameOverEvent();
// Tests for and runs the events pending after a death.
int CheckForWaitEvents();
void RunWaitEvents();
// The event slot counter kept in suspend saves.
u32 GetEventSlotCounter();
void SetEventSlotCounter(u32 value);

// ---- The engine ----

struct EventEngineProc;
// Called each frame in place of the interpreter while set (the unit-loading wait).
typedef void (*EventWaitFunc)(EventEngineProc* engine);

struct EventEngineProc {
    u8 header[41];
    u8 pad29[3];
    EventWaitFunc waitRoutine;        // 0x2C
    const u16* scriptStart;           // 0x30
    const u16* base;                  // 0x34: label searches start here
    const u16* pc;                    // 0x38: the command being executed
    u16 flags;                        // 0x3C: EventEngineFlag
    s16 stallTimer;                   // 0x3E
    s8 savedTalkSpeed;                // 0x40: -1 (255) when none
    u8 execType;                      // 0x41: EventExecType
    u8 textMode;                      // 0x42
    u8 chapter;                       // 0x43: 255, or the chapter at creation (types 1 and 2)
    u16 spritePalette;                // 0x44: the unit sprite palette choice
    u8 pad46[2];
    const void* unitLoadList;         // 0x48: the working unit-definition list
    u16 unitLoadCount;                // 0x4C
    u8 unitLoadRandomPercent;         // 0x4E
    u8 unitLoadOptions;               // 0x4F: bit 7 drop the waypoints, bits 0-6 the load mode
    // The call-stack depth when the engine started: whatever it pushed above it is dropped
    // when it ends, so an engine that ends inside a subscript leaves no return for another.
    u8 callDepthAtStart;              // 0x50
};
static_assert(sizeof(EventEngineProc) <= sizeof(Proc));
static_assert(offsetof(EventEngineProc, waitRoutine) == 0x2C && offsetof(EventEngineProc, pc) == 0x38);
static_assert(offsetof(EventEngineProc, flags) == 0x3C && offsetof(EventEngineProc, stallTimer) == 0x3E);
static_assert(offsetof(EventEngineProc, execType) == 0x41 && offsetof(EventEngineProc, chapter) == 0x43);
static_assert(offsetof(EventEngineProc, unitLoadList) == 0x48 && offsetof(EventEngineProc, unitLoadOptions) == 0x4F);

enum EventEngineFlag : u16 {
    EV_FLAG_BATTLE = 0x0001,          // the end command ends at once; no queued call follows
    EV_FLAG_RAN = 0x0002,             // the interpreter has run (skipping possible from then on)
    EV_FLAG_SKIPPING = 0x0004,
    EV_FLAG_SKIP_REQUESTED = 0x0008,  // by the talk's skip key
    EV_FLAG_NOSKIP = 0x0010,
    EV_FLAG_TEXT_A = 0x0020,
    EV_FLAG_TEXT_B = 0x0040,          // also stops A from speeding up waits
    EV_FLAG_KEEP_SCREEN = 0x0080,     // no fade to black on skip or at the end of a map scene
    EV_FLAG_DARK = 0x0100,
    EV_FLAG_MOVE_WAIT_CAMERA = 0x0200,
    EV_FLAG_CHAPTER_MOVE = 0x0400,
    EV_FLAG_CHAPTER_MOVE_LEAVE = 0x0800,
    EV_FLAG_MAP_SUSPENDED = 0x1000,
};

enum EventExecType : u8 {
    EV_EXEC_WORLDMAP = 0,
    EV_EXEC_MAP_SCENE = 1,
    EV_EXEC_MAP_INTERLUDE = 2,
    EV_EXEC_PLAIN = 3,                // the battle engine, the support viewer, tutorials in menus
    EV_EXEC_WORLDMAP_ENDED = 4,
    EV_EXEC_EPILOGUE = 5,             // the closing script of a map scene
};

// One pending call.
struct EventCallQueueEntry {
    const u16* script;
    u8 execType;
    u8 used;
    u8 pad[2];
};
static_assert(sizeof(EventCallQueueEntry) == 8);

// One call-stack entry: where a subscript call returns to.
struct EventCallStackEntry {
    const u16* base;
    const u16* pc;
};
static_assert(sizeof(EventCallStackEntry) == 8);

constexpr int kEventSlotCount = 14;
constexpr int kEventSlotQueueMax = 30;
constexpr int kEventCallQueueSize = 16;
constexpr int kEventCallStackSize = 8;

// The slots with a fixed use.
enum EventSlot {
    EVSLOT_ZERO = 0,        // cleared before every command
    EVSLOT_VALUE = 1,       // the slot queue's value, unit state and gold
    EVSLOT_ARG = 2,         // a negative argument is taken from here
    EVSLOT_VALUE2 = 3,      // the item or gold of a gift
    EVSLOT_POSITION = 0xB,  // x in the low half, y in the high half
    EVSLOT_RESULT = 0xC,    // every query's answer
    EVSLOT_QUEUE_COUNT = 0xD,
};

// The task scripts of the two engines.
extern const ProcCmd ProcScr_StdEventEngine[];
extern const ProcCmd ProcScr_BattleEventEngine[];

EventEngineProc* EventEngine_Create(const void* script, int type);
EventEngineProc* EventEngine_CreateBattle(const void* script);
int BattleEventEngineExists();
void DeleteEventEngines();
void SetDialogueSkipEvBit();
// Starts the oldest queued call, if any.
void CallNextQueuedEvent();
// The talk clean-up of the text commands and of the end: talk, CG text and box dialogue ended,
// the sprite palette choice re-applied (map scenes), the faces removed.
void EventClearTalk(EventEngineProc* engine);
void EventRemoveFaces(EventEngineProc* engine);
// Skipping.
int EventEngine_CanStartSkip(EventEngineProc* engine);
void EventEngine_StartSkip(EventEngineProc* engine);
// Ends the script as its end command would from the outermost level (a map scene goes on with
// its closing script). Used when a command fails.
int EventEngine_EndScript(EventEngineProc* engine);
// Number of used call-stack entries.
int GetEventCallStackDepth();

// Start routines of the common scripts.
void CallBattleQuoteEventInBattle(int message);
void CallTileChangeEvent(int mapChangeId);
void CallChestOpeningEvent(int mapChangeId, int item);
void CallMapSupportEvent(int song, int message);
void CallSupportViewerEvent(int message);
void CallRetreatPromptEvent();
void CallSuspendPromptEvent();
void CallEraseSaveEvent(Proc* parent);

// The common scripts. The closing scripts of map scenes are the engine's own; the others are
// supplied with the content set.
extern const u16 EventScr_MapSceneEpilogue[];
extern const u16 EventScr_MapSceneRestore[];
extern const u16 EventScr_MapSceneChapterMove[];
// Their lengths in words, in that order.
extern const u32 kEventClosingScriptWords[3];
extern const u16 EventScr_DisplayBattleQuote[];
extern const u16 EventScr_MapSupportConversation[];
extern const u16 EventScr_SupportViewerConversation[];
extern const u16 EventScr_GameOver[];
extern const u16 EventScr_TriggerQueuedTileChanges[];
extern const u16 EventScr_OpenChest[];
extern const u16 EventScr_SkirmishRetreat[];
extern const u16 EventScr_SuspendPrompt[];
extern const u16 EventScr_SkirmishCommonEnd[];
extern const u16 EventScr_EraseSave[];
extern const u16 EventScr_RouteEnding2[];
extern const u16 EventScr_RouteEnding3[];
// The first-trade tutorial's four instructions (the trade menu runs them).
extern const u16 EventScr_TradeTutStart[];
extern const u16 EventScr_TradeTut_SelectItem[];
extern const u16 EventScr_TradeTut_PressAtoGetItem[];
extern const u16 EventScr_TradeTutDone[];

// ---- The chapter's event record ----
// 20 pointers per chapter: trigger lists, tutorial scripts, trap data, unit lists, scenes.
enum ChapterEventSlot {
    EVINFO_TURN = 0, EVINFO_CHARACTER = 1, EVINFO_LOCATION = 2, EVINFO_MISC = 3, EVINFO_SELECT = 4,
    EVINFO_DESTINATION = 5, EVINFO_MOVED = 6, EVINFO_TUTORIAL = 7, EVINFO_TRAPS = 8, EVINFO_HARD_TRAPS = 9,
    EVINFO_UNITS = 10, EVINFO_HARD_UNITS = 11, EVINFO_SKIRMISH_UNITS = 12, EVINFO_SKIRMISH_ENEMIES = 15,
    EVINFO_OPENING = 18, EVINFO_ENDING = 19, EVINFO_COUNT = 20,
};
struct ChapterEventInfo {
    const void* slots[EVINFO_COUNT];
};
static_assert(sizeof(ChapterEventInfo) == 80);

// ---- Trigger lists (built with the trigger lists) ----
// The flag id registered for a script started by the last trigger search; 0 when none.
int GetEventTriggerId(const void* script);
