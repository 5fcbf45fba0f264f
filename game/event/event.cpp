// The event engine: a task that interprets an event script one or more commands a frame, the
// call queue that holds scripts started while one runs, the call stack of subscripts and the
// start routines of the common scripts.
#include "game/event/event.h"
#include <cstring>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/helpbox.h"
#include "game/engine/menu.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/evcheck.h"
#include "game/event/evscr.h"
#include "game/event/evneeds.h"
#include "game/ui/bksel.h"
#include "game/event/evcmd_map.h"
#include "port/hlv_globals.h"
#include "port/log.h"

static void EventEngine_OnUpdate(Proc* proc);
static void EventEngine_OnEnd(Proc* proc);
static void EventEngine_FreezeMenu(Proc*) { FreezeMenu(); }

const ProcCmd ProcScr_StdEventEngine[] = {
    PROC_MARK(6),
    PROC_ONEND(EventEngine_OnEnd),
    PROC_YIELD,
    PROC_CALL(EventEngine_FreezeMenu),
    PROC_REPEAT(EventEngine_OnUpdate),
    PROC_YIELD,
    PROC_END,
};

const ProcCmd ProcScr_BattleEventEngine[] = {
    PROC_MARK(6),
    PROC_ONEND(EventEngine_OnEnd),
    PROC_YIELD,
    PROC_REPEAT(EventEngine_OnUpdate),
    PROC_YIELD,
    PROC_END,
};

static EventEngineProc* AsEngine(Proc* proc) { return reinterpret_cast<EventEngineProc*>(proc); }

// ---- The call stack ----

int GetEventCallStackDepth() {
    int depth = 0;
    while (depth < kEventCallStackSize && gEventActiveQueue[depth].base) depth++;
    return depth;
}

// Removes the newest entry (entry 0); the others move up one place.
static void PopCallStack() {
    memmove(&gEventActiveQueue[0], &gEventActiveQueue[1], sizeof(gEventActiveQueue[0]) * (kEventCallStackSize - 1));
    gEventActiveQueue[kEventCallStackSize - 1] = {};
}

// Drops what the engine pushed and did not pop.
static void DropCallsAbove(int depth) {
    int dropped = 0;
    while (GetEventCallStackDepth() > depth) {
        PopCallStack();
        dropped++;
    }
    if (dropped)
        PORT_LOG_LIMITED(4, "[event] an engine ended inside %d subscript call(s); their returns are dropped\n",
                         dropped);
}

// ---- Creation ----

static EventEngineProc* StartEngine(const ProcCmd* procScript, const void* script, int type, u16 flags) {
    // A chapter without a scene of its own names none: there is nothing to run (and nothing
    // to lock the game for).
    if (!script) return nullptr;
    // Every script lies below 0x80000000 (the program's data, the extra map's record): an
    // argument with bit 31 set names slot 2, so a script there could not be called by name.
    if ((uintptr_t)script >= 0x80000000u)
        PORT_LOG_LIMITED(4, "[event] the script at %p lies above 0x80000000, where no script can name it\n", script);
    EventEngineProc* engine = AsEngine(Proc_Start(procScript, PROC_TREE(3)));
    if (!engine) {
        PORT_LOG_LIMITED(4, "[event] no free task for an event engine; the script does not run\n");
        return nullptr;
    }
    memset(engine->pad29, 0, sizeof(EventEngineProc) - offsetof(EventEngineProc, pad29));
    engine->scriptStart = engine->base = engine->pc = static_cast<const u16*>(script);
    engine->savedTalkSpeed = -1;
    engine->execType = (u8)type;
    engine->chapter = 255;
    engine->flags = flags;
    engine->callDepthAtStart = (u8)GetEventCallStackDepth();
    return engine;
}

EventEngineProc* EventEngine_Create(const void* script, int type) {
    if (!script) return nullptr;
    u16 flags = gLCDControlBuffer.evy == 16 ? EV_FLAG_DARK : 0;
    EventEngineProc* engine = StartEngine(ProcScr_StdEventEngine, script, type, flags);
    if (engine && (type == EV_EXEC_MAP_SCENE || type == EV_EXEC_MAP_INTERLUDE)) {
        engine->chapter = gPlaySt.chapterIndex;
        LockGame();
    }
    return engine;
}

EventEngineProc* EventEngine_CreateBattle(const void* script) {
    return StartEngine(ProcScr_BattleEventEngine, script, EV_EXEC_PLAIN, EV_FLAG_BATTLE);
}

int EventEngineExists() { return Proc_Find(ProcScr_StdEventEngine) != nullptr; }
int BattleEventEngineExists() { return Proc_Find(ProcScr_BattleEventEngine) != nullptr; }

void DeleteEventEngines() {
    Proc_EndEach(ProcScr_StdEventEngine);
    Proc_EndEach(ProcScr_BattleEventEngine);
}

static EventEngineProc* AnyEngine() {
    Proc* proc = Proc_Find(ProcScr_StdEventEngine);
    if (!proc) proc = Proc_Find(ProcScr_BattleEventEngine);
    return AsEngine(proc);
}

void SetDialogueSkipEvBit() {
    if (EventEngineProc* engine = AnyEngine()) engine->flags |= EV_FLAG_SKIP_REQUESTED;
}

int EventEngineHasMapTalk() {
    EventEngineProc* engine = AnyEngine();
    return engine && (engine->textMode == 1 || engine->textMode == 2);
}

// ---- The call queue ----

void CallEvent(const void* script, int type) {
    if (!script) return;
    if (!EventEngineExists()) {
        EventEngine_Create(script, type);
        return;
    }
    for (EventCallQueueEntry& e : gEventCallQueue) {
        if (e.used) continue;
        e.script = static_cast<const u16*>(script);
        e.execType = (u8)type;
        e.used = 1;
        return;
    }
    // A dropped ending scene would never end the chapter: say so.
    PORT_LOG_LIMITED(4, "[event] the call queue is full (%d pending); the script at %p is dropped\n",
                     kEventCallQueueSize, script);
}

void CallNextQueuedEvent() {
    if (!gEventCallQueue[0].used) return;
    EventCallQueueEntry next = gEventCallQueue[0];
    memmove(&gEventCallQueue[0], &gEventCallQueue[1], sizeof(gEventCallQueue[0]) * (kEventCallQueueSize - 1));
    gEventCallQueue[kEventCallQueueSize - 1] = {};
    EventEngine_Create(next.script, next.execType);
}

// ---- Skipping ----

int EventEngine_CanStartSkip(EventEngineProc* engine) {
    if (!(engine->flags & EV_FLAG_RAN)) return 0;
    if (engine->flags & (EV_FLAG_SKIPPING | EV_FLAG_NOSKIP)) return 0;
    if (IsBattleDeamonActive()) return 0;
    if (Proc_Find(ProcScr_MuDeathFade)) return 0;
    return 1;
}

static void EventEngine_ClearTextOnSkip(EventEngineProc* engine) {
    Fade_CommonCallBack(reinterpret_cast<Proc*>(engine));
    EndAllBoxDialogue();
}

void EventEngine_StartSkip(EventEngineProc* engine) {
    engine->flags |= EV_FLAG_SKIPPING;
    if (WM_Exists()) {
        EventEngine_ClearTextOnSkip(engine);
    } else if (!(engine->flags & EV_FLAG_KEEP_SCREEN)) {
        if (engine->flags & EV_FLAG_DARK)
            EventEngine_ClearTextOnSkip(engine);
        else
            StartLockingFadeToBlack(64, reinterpret_cast<Proc*>(engine));
    }
    engine->flags |= EV_FLAG_DARK;
    if (engine->execType == EV_EXEC_WORLDMAP) WorldMap_OnEventSkip();
    Proc_BlockEachMarked(5);
}

// ---- The interpreter ----

int EventEngine_EndScript(EventEngineProc* engine) {
    DropCallsAbove(engine->callDepthAtStart);
    if (engine->flags & EV_FLAG_BATTLE) return EVC_END;
    switch (engine->execType) {
    case EV_EXEC_WORLDMAP:
        engine->execType = EV_EXEC_WORLDMAP_ENDED;
        return EVC_END;
    case EV_EXEC_MAP_SCENE:
        engine->flags &= ~EV_FLAG_SKIPPING;
        engine->flags |= EV_FLAG_NOSKIP;
        engine->execType = EV_EXEC_EPILOGUE;
        engine->base = engine->pc = EventScr_MapSceneEpilogue;
        return EVC_MOVED;
    default:
        return EVC_END;
    }
}

// A command that cannot run ends its script (a map scene still closes, so the game is
// unlocked); it never runs again.
static int FailCommand(EventEngineProc* engine, const char* why) {
    const u16* cmd = engine->pc;
    PORT_LOG_LIMITED(8, "[event] command %04X at %p in the script at %p %s; the script ends\n", cmd[0], (const void*)cmd,
                     (const void*)engine->scriptStart, why);
    if (engine->execType == EV_EXEC_EPILOGUE) return EVC_END;
    return EventEngine_EndScript(engine);
}

static void EventEngine_OnUpdate(Proc* proc) {
    EventEngineProc* engine = AsEngine(proc);
    if (DoesBMXFADEExist()) return;
    if (EventEngine_CanStartSkip(engine) && (gKeyStatusPtr->newKeys & START_BUTTON)) {
        EventEngine_StartSkip(engine);
        return;
    }
    if (engine->execType != EV_EXEC_WORLDMAP && engine->execType != EV_EXEC_WORLDMAP_ENDED)
        gLCDControlBuffer.dispcnt |= 0x1F00;
    if (engine->waitRoutine) {
        engine->waitRoutine(engine);
        return;
    }
    engine->flags |= EV_FLAG_RAN;
    for (int n = 0;; n++) {
        if (n == kEventCommandsPerFrame) {
            PORT_LOG_LIMITED(4, "[event] the script at %p ran %d commands in one frame; it goes on next frame\n",
                             (const void*)engine->scriptStart, n);
            return;
        }
        gEventSlots[EVSLOT_ZERO] = 0;
        const u16* cmd = engine->pc;
        // A script with an end (one the content tools did not check) stops there, also when its
        // last command is cut off.
        const u16* end = EventScriptEnd(engine->base);
        if (end && (cmd >= end || EvCmdLength(cmd) > end - cmd)) {
            PortLog("[event] the script at %p runs past the end of its data at %p; the script ends\n",
                    (const void*)engine->scriptStart, (const void*)end);
            int ended = engine->execType == EV_EXEC_EPILOGUE ? EVC_END : EventEngine_EndScript(engine);
            if (ended == EVC_MOVED) continue;
            Proc_Break(proc);
            return;
        }
        int length = EvCmdLength(cmd);
        EventCmdFunc handler = GetEventCmdHandler(EvCmdOpcode(cmd));
        int result;
        if (!handler)
            result = FailCommand(engine, "has no handler");
        else if (length == 0)
            result = FailCommand(engine, "has length 0");
        else if ((result = handler(engine)) == EVC_ERROR)
            result = FailCommand(engine, "failed");
        // The length is read again: a return from a subscript puts the program counter back on
        // its call command, which is what is stepped over.
        switch (result) {
        case EVC_ADVANCE_CONTINUE:
            engine->pc += EvCmdLength(engine->pc);
            break;
        case EVC_ADVANCE_YIELD:
            engine->pc += EvCmdLength(engine->pc);
            return;
        case EVC_STOP_YIELD:
            return;
        case EVC_END:
            Proc_Break(proc);
            return;
        case EVC_MOVED:
        case EVC_MOVED_CALL:
            break;
        default:
            PORT_LOG_LIMITED(4, "[event] command %04X answered %d; the script ends\n", cmd[0], result);
            Proc_Break(proc);
            return;
        }
    }
}

// ---- Ending ----

static bool AnyEventFace() {
    for (int slot = 0; slot < kFaceSlotCount; slot++)
        if (GetFace(slot)) return true;
    return false;
}
// Waits while any face is still fading out.
static u32 FacesRemain(Proc*) { return AnyEventFace() ? 1 : 0; }
static const ProcCmd sProcScr_WaitFacesGone[] = {
    PROC_WHILE(FacesRemain),
    PROC_END,
};

void EventRemoveFaces(EventEngineProc* engine) {
    if (engine->flags & EV_FLAG_DARK) {
        ClearTalkBubble();
        Proc_EndEach(gProcScr_E_FACE);
        ResetFaces();
        ClearTalkFaceRefs();
        return;
    }
    if (!AnyEventFace()) return;
    ClearTalkBubble();
    for (int slot = 0; slot < kFaceSlotCount; slot++)
        if (FaceProc* face = GetFace(slot)) StartFaceFadeOut(face);
    Proc_StartBlocking(sProcScr_WaitFacesGone, reinterpret_cast<Proc*>(engine));
}

void EventClearTalk(EventEngineProc* engine) {
    EndTalk();
    EndCgText();
    EndAllBoxDialogue();
    if (engine->execType == EV_EXEC_MAP_SCENE) ChangeUnitSpritePalette(engine->spritePalette);
    EventRemoveFaces(engine);
}

static void EndMapInterlude() {
    UnlockGame();
    ResumeMenu();
    ResetBkselPalette();
    ClearCutsceneUnits();
}

static void EventEngine_OnEnd(Proc* proc) {
    EventEngineProc* engine = AsEngine(proc);
    DropCallsAbove(engine->callDepthAtStart);
    SetTextFont(nullptr);
    InitSystemTextFont();
    LoadUiFrameGraphics();
    if (engine->execType == EV_EXEC_MAP_INTERLUDE) EndMapInterlude();
    if (engine->execType == EV_EXEC_EPILOGUE) {
        ReadGameSaveCoreGfx();
        UnpackChapterMapPalette();
        ChangeUnitSpritePalette(engine->spritePalette);
        if (engine->flags & EV_FLAG_CHAPTER_MOVE_LEAVE) {
            EndAllMus();
            EndBMapMain();
            memset(gEventCallQueue, 0, sizeof(gEventCallQueue));
        }
        EndMapInterlude();
    }
    // The battle engine and the screens' own scripts leave the talk and faces to their screen.
    if (engine->execType != EV_EXEC_PLAIN) EventClearTalk(engine);
    if (!(engine->flags & EV_FLAG_BATTLE)) CallNextQueuedEvent();
}

// ---- The closing scripts of a map scene ----

#define EV_CMD(op, length, sub) EvCmdWord(op, length, sub)
// A pointer argument as its two halves (the scripts are filled in when the program starts).
#define EV_PTR(p) (u16)(uintptr_t)(p), (u16)((uintptr_t)(p) >> 16)
// Slot 0xC = engine flag bit n; jumps to the label when it is clear (slot 0 is always 0).
#define EV_IF_BIT_CLEAR(bit, label) EV_CMD(0x03, 2, 0), bit, EV_CMD(0x0C, 4, 0), label, EVSLOT_RESULT, EVSLOT_ZERO
#define EV_IF_BIT_SET(bit, label) EV_CMD(0x03, 2, 0), bit, EV_CMD(0x0C, 4, 1), label, EVSLOT_RESULT, EVSLOT_ZERO
#define EV_LABEL(n) kEventLabelWord, n
#define EV_END EV_CMD(0x01, 2, 0), 0
enum { kBitKeepScreen = 7, kBitDark = 8, kBitChapterMove = 10, kBitChapterMoveLeave = 11 };

const u16 EventScr_MapSceneRestore[] = {
    EV_IF_BIT_SET(kBitDark, 1),
    EV_IF_BIT_CLEAR(kBitKeepScreen, 1),
    EV_END,
    EV_LABEL(1),
    EV_IF_BIT_SET(kBitDark, 2),
    EV_CMD(0x17, 2, 1), 16,                   // fade to black
    EV_LABEL(2),
    EV_CMD(0x22, 2, 0), 0,                    // back to the map picture
    EV_CMD(0x17, 2, 0), 16,                   // fade from black
    EV_END,
};

const u16 EventScr_MapSceneChapterMove[] = {
    EV_IF_BIT_SET(kBitDark, 1),
    EV_CMD(0x17, 2, 1), 16,                   // fade to black
    EV_LABEL(1),
    EV_IF_BIT_CLEAR(kBitChapterMoveLeave, 2),
    EV_CMD(0x05, 4, 0), EVSLOT_POSITION, 0, 0,  // the camera at (0, 0)
    EV_CMD(0x19, 2, 1), 0,                    // the engine's chapter ...
    EV_CMD(0x06, 2, 0), EVSLOT_ARG | EVSLOT_RESULT << 4 | EVSLOT_ZERO << 8,  // ... into slot 2
    EV_CMD(0x25, 2, 0), 0xFFFF,               // its map reloaded
    EV_LABEL(2),
    EV_END,
};

const u16 EventScr_MapSceneEpilogue[] = {
    EV_IF_BIT_CLEAR(kBitChapterMove, 1),
    EV_CMD(0x0A, 4, 0), 0, EV_PTR(EventScr_MapSceneChapterMove),
    EV_END,
    EV_LABEL(1),
    EV_CMD(0x0A, 4, 0), 0, EV_PTR(EventScr_MapSceneRestore),
    EV_END,
};
const u32 kEventClosingScriptWords[3] = {sizeof EventScr_MapSceneEpilogue / 2, sizeof EventScr_MapSceneRestore / 2,
                                         sizeof EventScr_MapSceneChapterMove / 2};

// ---- Start routines of the common scripts ----

static void SetSlotQueue(int value) {
    gEventSlotQueue[0] = value;
    gEventSlots[EVSLOT_QUEUE_COUNT] = 1;
}

void CallBattleQuoteEventInBattle(int message) {
    EventEngine_CreateBattle(EventScr_DisplayBattleQuote);
    gEventSlots[EVSLOT_ARG] = message;
}

void CallTileChangeEvent(int mapChangeId) {
    CallEvent(EventScr_TriggerQueuedTileChanges, EV_EXEC_MAP_INTERLUDE);
    SetSlotQueue(mapChangeId);
}

void CallChestOpeningEvent(int mapChangeId, int item) {
    CallEvent(EventScr_OpenChest, EV_EXEC_MAP_INTERLUDE);
    SetSlotQueue(mapChangeId);
    gEventSlots[EVSLOT_VALUE2] = item;
}

void CallMapSupportEvent(int song, int message) {
    CallEvent(EventScr_MapSupportConversation, EV_EXEC_MAP_SCENE);
    gEventSlots[EVSLOT_ARG] = song;
    gEventSlots[EVSLOT_VALUE2] = message;
}

void CallSupportViewerEvent(int message) {
    CallEvent(EventScr_SupportViewerConversation, EV_EXEC_PLAIN);
    gEventSlots[EVSLOT_ARG] = message;
}

void CallRetreatPromptEvent() {
    CallEvent(EventScr_SkirmishRetreat, EV_EXEC_MAP_SCENE);
    gEventSlots[EVSLOT_ARG] = gPlaySt.chapterIndex;
}

void CallSuspendPromptEvent() { CallEvent(EventScr_SuspendPrompt, EV_EXEC_MAP_SCENE); }

void CallGameOverEvent() { EventEngine_Create(EventScr_GameOver, EV_EXEC_MAP_INTERLUDE); }

// The save-erase prompt runs over the title's mural: no map to lock or restore.
void CallEraseSaveEvent(Proc*) { CallEvent(EventScr_EraseSave, EV_EXEC_PLAIN); }

// The ending scene of the route the game took (route 2 or 3; any other reads as 2).
void CallRouteEndingEvent(int route) {
    CallEvent(route == 3 ? EventScr_RouteEnding3 : EventScr_RouteEnding2, EV_EXEC_MAP_SCENE);
}

// ---- The slot counter kept in suspend saves ----

u32 GetEventSlotCounter() { return gEventSlotCounter; }
void SetEventSlotCounter(u32 value) { gEventSlotCounter = value; }
