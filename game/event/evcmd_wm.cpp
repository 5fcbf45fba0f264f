// World-map commands: each maps onto the world map's operations, or writes the world-map state
// itself where the command sets a field.
#include "game/event/evcmd_wm.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/event/event.h"
#include "game/event/evneeds.h"
#include "game/event/evscr.h"
#include "game/save/savedata.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmautomu.h"
#include "game/worldmap/gmbaseentry.h"
#include "game/worldmap/wmbigmap.h"
#include "game/worldmap/gmunit.h"
#include "port/hlv_globals.h"
#include "port/log.h"

// Runs the world-map opcodes of event scripts. A handler reads its arguments from the command at
// the engine's pc, checks the node, path or unit slot it names, acts, and returns a code that
// tells the interpreter whether to move on and whether to give up the frame. Commands that start
// an animation are paired with a later wait command that polls it. While the engine's skip flag is
// set, most starters do nothing or write the end state directly, and most waits end whatever still
// runs. Lasting results live in gGmData; the pending story node is kept in the main world-map
// proc.
static const u16* Cmd(EventEngineProc* engine) { return engine->pc; }
// Read afresh from the engine's flags by each command, so a skip that begins between a start
// command and its wait is still seen by the wait.
static bool Skipping(EventEngineProc* engine) { return engine->flags & EV_FLAG_SKIPPING; }
// The 16-bit argument at byte offset `offset` of the command, and the 32-bit one at +4.
static int Arg(EventEngineProc* engine, int offset) { return (s16)Cmd(engine)[offset / 2]; }
static int Arg32(EventEngineProc* engine) { return (s32)EvCmdArg32(Cmd(engine)); }
// Result of a command that yields the frame unless skipping.
static int YieldUnlessSkipping(EventEngineProc* engine) {
    return Skipping(engine) ? EVC_ADVANCE_CONTINUE : EVC_ADVANCE_YIELD;
}
// The usual wait: skipping ends the activity and goes on; else wait while it runs.
static int WaitFor(EventEngineProc* engine, bool running, void (*end)()) {
    // The caller has already evaluated `running`, but skipping ignores it: the end function is
    // called even if nothing is active. Without skipping, a wait that finds nothing running still
    // yields one frame before the script goes on.
    if (Skipping(engine)) {
        end();
        return EVC_ADVANCE_CONTINUE;
    }
    return running ? EVC_STOP_YIELD : EVC_ADVANCE_YIELD;
}

// ---- Bounds ----

bool IsWmNodeId(int node) { return node >= 0 && node < kGmNodeCount; }
bool IsWmPathId(int path) { return path >= 0 && path < kGmPathMax; }
// The upper bound is exclusive, as for nodes and paths, because the slot directly indexes
// gGmData.units.
bool IsWmUnitSlot(int slot) { return slot >= 0 && slot < kGmUnitCount; }

// Use this where the id comes from a script, so that a bad one is logged. IsWmNodeId is the quiet
// test, for values where having no node is an ordinary outcome.
static bool CheckNode(int node) {
    if (IsWmNodeId(node)) return true;
    PORT_LOG_LIMITED(4, "[event] world-map node %d does not exist (0-%d); the command is passed over\n", node,
                     kGmNodeCount - 1);
    return false;
}
static bool CheckPath(int path) {
    if (IsWmPathId(path)) return true;
    PORT_LOG_LIMITED(4, "[event] world-map path %d does not exist (0-%d); the command is passed over\n", path,
                     kGmPathMax - 1);
    return false;
}
static bool CheckSlot(int slot) {
    if (IsWmUnitSlot(slot)) return true;
    PORT_LOG_LIMITED(4, "[event] world-map unit slot %d does not exist (0-%d); the command is passed over\n", slot,
                     kGmUnitCount - 1);
    return false;
}

// Bit 0 of a node's state means open and bit 1 marks the story node. The two are set and cleared
// separately, so a node can be marked without being open. The id must be checked before this call.
static bool NodeOpen(int node) { return gGmData.nodes[node].state & 1; }
static void CenteredCameraOnNode(int node, s16* x, s16* y) {
    GetWMCenteredCameraPosition(gWMNodeData[node].x, gWMNodeData[node].y, x, y);
}
// The node a unit slot stands on, or -1 (logged) when slot or node are out of range.
static int SlotNode(int slot) {
    if (!CheckSlot(slot)) return -1;
    // The stored location is checked as well as the slot, because callers go on to index the node
    // table with it.
    int node = gGmData.units[slot].location;
    return CheckNode(node) ? node : -1;
}
// Of a path's two end nodes the first that is not open; -1 when both are (or the path is bad).
static int PathTargetNode(int path) {
    if (!CheckPath(path)) return -1;
    // Ends are tried in table order. With ends 3 and 7, where 3 is open and 7 is not, the result
    // is 7; with both closed it is 3. An end outside the node range is passed over without a log
    // line.
    for (int end = 0; end < 2; end++) {
        int node = gWMPathData[path].nodes[end];
        if (IsWmNodeId(node) && !NodeOpen(node)) return node;
    }
    return -1;
}
static void SetPendingStoryNode(int node, bool withFlag) {
    WorldMapMainProc* main = GetWorldMapMainProc();
    // With no main proc there is nowhere to keep the pending node, so only the marks the caller
    // made in gGmData remain.
    if (!main) return;
    main->selectedNode = (u8)node;
    // Bit 1 is added and the other flags stay. Calling with withFlag false does not clear a bit
    // set earlier.
    if (withFlag) main->selectedFlags |= 2;
}

// ---- Leaving, camera and cursor ----

int Event80_WmSkip_Unsure(EventEngineProc* engine) {
    WorldMap_GotoPostBeginningEvent((u32)Arg32(engine));
    EndingNop_WmSkip();
    return EVC_ADVANCE_YIELD;
}

int Event81_WmFadeOut(EventEngineProc* engine) {
    if (Skipping(engine)) {
        // Clears display control bits 8 to 12, the enable bits of the four backgrounds and the
        // sprites. The picture is gone at once, with no fade to wait for.
        gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
        return EVC_ADVANCE_CONTINUE;
    }
    StartSlowLockingFadeToBlack(reinterpret_cast<Proc*>(engine));
    return EVC_ADVANCE_YIELD;
}

int Event82_WmEnd(EventEngineProc*) {
    EndWM();
    return EVC_ADVANCE_CONTINUE;
}

int Event83_WmSetCamera(EventEngineProc* engine) {
    gGmData.xCamera = (s16)Arg(engine, 4);
    gGmData.yCamera = (s16)Arg(engine, 6);
    return EVC_ADVANCE_CONTINUE;
}

int Event84_WmSetCameraOntoNode(EventEngineProc* engine) {
    int node = Arg32(engine);
    if (CheckNode(node)) CenteredCameraOnNode(node, &gGmData.xCamera, &gGmData.yCamera);
    return EVC_ADVANCE_CONTINUE;
}

int Event85_WmSetCameraOntoUnit(EventEngineProc* engine) {
    // The camera goes to the node recorded as the unit's location, not to where its figure is
    // drawn, so a figure placed by coordinates alone does not affect it.
    int node = SlotNode(Arg32(engine));
    if (node >= 0) CenteredCameraOnNode(node, &gGmData.xCamera, &gGmData.yCamera);
    return EVC_ADVANCE_CONTINUE;
}

static int ScrollCamera(EventEngineProc* engine, int toX, int toY, int duration, int delay) {
    // The jump is taken only when both duration and delay are 0. A zero duration with a delay of
    // 20, for example, still goes through StartGmScroll.
    if (Skipping(engine) || (!duration && !delay)) {
        gGmData.xCamera = (s16)toX;
        gGmData.yCamera = (s16)toY;
        return EVC_ADVANCE_CONTINUE;
    }
    // The start point comes from the command's offsets 4 and 6, not from the current camera. The
    // commands that reach this function therefore all have to carry their start point at those
    // offsets.
    StartGmScroll(Arg(engine, 4), Arg(engine, 6), toX, toY, duration, delay);
    return EVC_ADVANCE_YIELD;
}

int Event86_WmScrollCamera(EventEngineProc* engine) {
    return ScrollCamera(engine, Arg(engine, 8), Arg(engine, 10), Arg(engine, 12), Arg(engine, 14));
}

static int ScrollCameraOntoNode(EventEngineProc* engine, int node) {
    // A negative node means the caller's lookup failed and was already logged. The camera stays
    // put and the script continues in the same frame.
    if (node < 0) return EVC_ADVANCE_CONTINUE;
    s16 x, y;
    CenteredCameraOnNode(node, &x, &y);
    // Duration and delay sit at offsets 10 and 12 here, against 12 and 14 in Event86, because one
    // node id takes the place of the target's x and y.
    return ScrollCamera(engine, x, y, Arg(engine, 10), Arg(engine, 12));
}

int Event87_WmScrollCameraOntoNode(EventEngineProc* engine) {
    int node = Arg(engine, 8);
    return ScrollCameraOntoNode(engine, CheckNode(node) ? node : -1);
}

int Event88_WmScrollCameraOntoUnit(EventEngineProc* engine) { return ScrollCameraOntoNode(engine, SlotNode(Arg(engine, 8))); }

int Event89_WmScrollWait(EventEngineProc* engine) { return WaitFor(engine, GmScrollManageExist(), EndGmScroll); }

int Event8A_WmShowCursor_Unsure(EventEngineProc*) {
    gGmData.cursorState = 1;
    return EVC_ADVANCE_CONTINUE;
}

int Event8B_WmHideCursor_Unsure(EventEngineProc*) {
    gGmData.cursorState = 0;
    return EVC_ADVANCE_CONTINUE;
}

int Event8C_WmSetCursor_Unsure(EventEngineProc* engine) {
    // The cursor is stored with 8 fractional bits, so an argument of 16 becomes 4096. The
    // multiplication also keeps negative coordinates well behaved.
    gGmData.xCursor = Arg(engine, 4) * 256;
    gGmData.yCursor = Arg(engine, 6) * 256;
    return EVC_ADVANCE_CONTINUE;
}

int Event8D_WmNop(EventEngineProc* engine) { return YieldUnlessSkipping(engine); }
int Event8E_WmNop(EventEngineProc* engine) { return YieldUnlessSkipping(engine); }
int Event8F_WmNop(EventEngineProc* engine) { return YieldUnlessSkipping(engine); }

// ---- Paths and nodes ----

int Event90_WmAddPathDisplayed(EventEngineProc* engine) {
    int path = Arg32(engine);
    if (!CheckPath(path)) return EVC_ADVANCE_CONTINUE;
    // The path is added in both cases; skipping only changes the second argument from 30 to 0. A
    // bad path returns before this and does not yield the frame.
    AddAndDrawGmPath(path, Skipping(engine) ? 0 : 30);
    return YieldUnlessSkipping(engine);
}

int Event91_WmAddPath(EventEngineProc* engine) {
    int path = Arg(engine, 4);
    if (!CheckPath(path)) return EVC_ADVANCE_CONTINUE;
    AddGmPath(&gGmData, &gGmData.openPaths, path);
    // Changing the open path list does not draw anything here, so a redraw has to be requested
    // after the list has its new contents.
    WorldMap_RequestPathRedraw();
    return EVC_ADVANCE_CONTINUE;
}

int Event92_WmRemovePath(EventEngineProc* engine) {
    int path = Arg(engine, 4);
    if (!CheckPath(path)) return EVC_ADVANCE_CONTINUE;
    RemoveGmPath(&gGmData, &gGmData.openPaths, path);
    WorldMap_RequestPathRedraw();
    return EVC_ADVANCE_CONTINUE;
}

int Event93_WmEnableNode(EventEngineProc* engine) {
    int node = Arg(engine, 4);
    if (CheckNode(node)) gGmData.nodes[node].state |= 1;
    return EVC_ADVANCE_CONTINUE;
}

int Event94_WmDisableNode(EventEngineProc* engine) {
    int node = Arg(engine, 4);
    // Only the open bit is cleared. A story mark on the same node survives.
    if (CheckNode(node)) gGmData.nodes[node].state &= (u8)~1;
    return EVC_ADVANCE_CONTINUE;
}

// A node not yet open appears: animated, or opened at once while skipping.
static void ShowNodeAppearing(EventEngineProc* engine, int node) {
    // The negative test must come first, since NodeOpen would index the array with it. An open
    // node is left alone, so repeating the command does not replay its appearance.
    if (node < 0 || NodeOpen(node)) return;
    if (Skipping(engine))
        gGmData.nodes[node].state |= 1;
    else
        StartGmBaseEntry(node, 0);
}

int Event95_WmEnableNodeDisplayed(EventEngineProc* engine) {
    int node = Arg(engine, 4);
    if (CheckNode(node)) ShowNodeAppearing(engine, node);
    return EVC_ADVANCE_CONTINUE;
}

int Event96_WmEnablePathTargetDisplayed(EventEngineProc* engine) {
    // When the path is bad or both of its ends are open, the lookup gives -1 and nothing appears.
    ShowNodeAppearing(engine, PathTargetNode(Arg(engine, 4)));
    return EVC_ADVANCE_CONTINUE;
}

// The next story node appears and becomes the story node.
static void InitStoryNode(EventEngineProc* engine, int node) {
    if (!IsWmNodeId(node)) return;
    if (Skipping(engine)) {
        ResetGmStoryNode();
        // Sets the open and story bits together, since no entry animation is started on this
        // route. The reset runs before the mark is made, so it cannot disturb the new one.
        gGmData.nodes[node].state |= 3;
        SetPendingStoryNode(node, false);
        return;
    }
    // Openness is tested here so that an already open node gets the story mark without an entry
    // animation. Unlike the skipping route, this one does not set the open bit itself and leaves
    // the pending node in the main proc unchanged.
    if (!NodeOpen(node)) StartGmBaseEntry(node, 0);
    ResetGmStoryNode();
    gGmData.nodes[node].state |= 2;
}

int Event97_WmInitNextStoryNode(EventEngineProc* engine) {
    // The next node is derived from the previous story node in gGmData, so the result depends on
    // that field being up to date. A result outside the node range is ignored quietly.
    InitStoryNode(engine, WMLoc_GetNextLocId(gGmData.prevStoryNode));
    return EVC_ADVANCE_CONTINUE;
}

int Event98_WmSetNextStoryNodePath(EventEngineProc* engine) {
    InitStoryNode(engine, PathTargetNode(Arg(engine, 4)));
    return EVC_ADVANCE_CONTINUE;
}

int Event99_GmNodeDisplayWait(EventEngineProc* engine) { return WaitFor(engine, GmBaseEntryExists(), EndGmBaseEntry); }

int Event9A_WmSetStoryNodeSilent(EventEngineProc* engine) {
    int node = Arg(engine, 4);
    if (!CheckNode(node)) return EVC_ADVANCE_CONTINUE;
    // ResetGmStoryNode is not called here, so this command does not itself take the mark off
    // another node. The pending node is set together with its flag, unlike in Event9C.
    gGmData.nodes[node].state |= 2;
    SetPendingStoryNode(node, true);
    return YieldUnlessSkipping(engine);
}

int Event9B_WmSetNextStoryNodeSilentNoFlag(EventEngineProc* engine) {
    int node = Arg(engine, 4);
    if (CheckNode(node)) gGmData.nodes[node].state |= 2;
    return EVC_ADVANCE_CONTINUE;
}

int Event9C_(EventEngineProc*) {
    // The quiet counterpart of Event97: it marks the next node and makes it pending at once, but
    // neither opens it nor starts an entry animation.
    int node = WMLoc_GetNextLocId(gGmData.prevStoryNode);
    if (!IsWmNodeId(node)) return EVC_ADVANCE_CONTINUE;
    ResetGmStoryNode();
    gGmData.nodes[node].state |= 2;
    SetPendingStoryNode(node, false);
    return EVC_ADVANCE_CONTINUE;
}

int Event9D_(EventEngineProc* engine) {
    int node = Arg32(engine);
    if (!CheckNode(node)) return EVC_ADVANCE_CONTINUE;
    gGmData.nodes[node].state &= (u8)~2;
    return YieldUnlessSkipping(engine);
}

// ---- Unit figures ----

int Event9E_WmSetClassUnit(EventEngineProc* engine) {
    int slot = Arg(engine, 4);
    if (CheckSlot(slot)) SetGmClassUnit(slot, Arg(engine, 6), Arg(engine, 8), Arg(engine, 10));
    return EVC_ADVANCE_CONTINUE;
}

int Event9F_WmSetCharUnit(EventEngineProc* engine) {
    int slot = Arg(engine, 4);
    if (CheckSlot(slot)) SetGmCharUnit(slot, Arg(engine, 6), Arg(engine, 8), Arg(engine, 10));
    return EVC_ADVANCE_CONTINUE;
}

// Shared by commands whose only argument is a unit slot at offset 4. The operation is not called
// for a slot out of range.
static int OnSlot(EventEngineProc* engine, void (*op)(int)) {
    int slot = Arg(engine, 4);
    if (CheckSlot(slot)) op(slot);
    return EVC_ADVANCE_CONTINUE;
}

int EventA0_WmRemoveUnit(EventEngineProc* engine) { return OnSlot(engine, RemoveGmUnit); }
int EventA1_WmShowUnit(EventEngineProc* engine) { return OnSlot(engine, ShowGmUnit); }
int EventA2_WmHideUnit(EventEngineProc* engine) { return OnSlot(engine, HideGmUnit); }

int EventA3_WmShowUnitFaded(EventEngineProc* engine) {
    int slot = Arg(engine, 4);
    if (!CheckSlot(slot)) return EVC_ADVANCE_CONTINUE;
    // Skipping shows the figure outright, so later commands find it in the same visible state
    // without any fade having run.
    if (Skipping(engine))
        ShowGmUnit(slot);
    else
        GmMu_StartFadeIn(slot, Arg(engine, 6));
    return EVC_ADVANCE_CONTINUE;
}

int EventA4_WmHideUnitFaded(EventEngineProc* engine) {
    int slot = Arg(engine, 4);
    if (!CheckSlot(slot)) return EVC_ADVANCE_CONTINUE;
    if (Skipping(engine))
        HideGmUnit(slot);
    else
        GmMu_StartFadeOut(slot, Arg(engine, 6));
    return EVC_ADVANCE_CONTINUE;
}

int EventA5_WmUnitFadeWait(EventEngineProc* engine) { return WaitFor(engine, GmMu_FadeExists(), GmMu_EndFades); }

int EventA6_WmUnitSetOnNode(EventEngineProc* engine) {
    int slot = Arg(engine, 4), node = Arg(engine, 6);
    if (!CheckSlot(slot) || !CheckNode(node)) return EVC_ADVANCE_CONTINUE;
    // The location is recorded even when no world map is up; the figure is moved only when one
    // exists. Both are needed on a live map, because the camera commands read the location and not
    // the figure.
    gGmData.units[slot].location = (u8)node;
    if (WM_Exists()) GmMu_SetNode(slot, node);
    return EVC_ADVANCE_CONTINUE;
}

int EventA7_WmUnitSetPosition(EventEngineProc* engine) {
    int slot = Arg(engine, 4);
    // Moves the figure only. The unit's recorded location is not written here, so SlotNode still
    // returns the node it had before.
    if (CheckSlot(slot)) GmMu_SetPosition(slot, Arg(engine, 8), Arg(engine, 10));
    return EVC_ADVANCE_CONTINUE;
}

int EventA8_WmUnitMoveFree(EventEngineProc* engine) {
    int slot = Arg(engine, 4), flags = Arg(engine, 18);
    if (!CheckSlot(slot)) return EVC_ADVANCE_CONTINUE;
    if (Skipping(engine)) {
        // Skipping puts the figure straight at the target from offsets 12 and 14. Flag bit 1 asks
        // for the unit to be gone on arrival, so it has to be honoured here too.
        GmMu_SetPosition(slot, Arg(engine, 12), Arg(engine, 14));
        if (flags & 2) HideGmUnit(slot);
        return EVC_ADVANCE_CONTINUE;
    }
    // The arguments are not passed in command order: the value at offset 20 goes before the flags,
    // which come from offset 18.
    StartGmapAutoMu_Type1(slot, Arg(engine, 6), Arg(engine, 8), Arg(engine, 10), Arg(engine, 12), Arg(engine, 14),
                          Arg(engine, 16), Arg(engine, 20), flags);
    return EVC_ADVANCE_CONTINUE;
}

int EventA9_WmUnitMovePaths(EventEngineProc* engine) {
    int slot = Arg(engine, 4), flags = Arg(engine, 6), node = Arg(engine, 10);
    if (!CheckSlot(slot) || !CheckNode(node)) return EVC_ADVANCE_CONTINUE;
    if (Skipping(engine)) {
        // Skipping has to leave what the finished walk would: the unit recorded at the target
        // node, its figure there if a map is up, and hidden if flag bit 1 is set.
        gGmData.units[slot].location = (u8)node;
        if (WM_Exists()) GmMu_SetNode(slot, node);
        if (flags & 2) HideGmUnit(slot);
        return EVC_ADVANCE_CONTINUE;
    }
    StartGmapAutoMu_Type0(slot, Arg(engine, 8), node, Arg(engine, 12), Arg(engine, 14), flags);
    return EVC_ADVANCE_CONTINUE;
}

int EventAA_WmUnitPauseMove(EventEngineProc* engine) {
    return Skipping(engine) ? EVC_ADVANCE_CONTINUE : OnSlot(engine, GmMu_PauseMovement);
}

int EventAB_WmUnitResumeMove(EventEngineProc* engine) {
    return Skipping(engine) ? EVC_ADVANCE_CONTINUE : OnSlot(engine, GmMu_ResumeMovement);
}

int EventAC_WmUnitMoveWait(EventEngineProc* engine) {
    int slot = Arg(engine, 4);
    if (!CheckSlot(slot)) return EVC_ADVANCE_CONTINUE;
    // WaitFor is not used because its end function takes no argument, while this wait concerns one
    // slot. Moves of other slots are neither waited for nor ended.
    if (Skipping(engine)) {
        EndGmAutoMuFor(slot);
        return EVC_ADVANCE_CONTINUE;
    }
    return IsGmAutoMuActiveFor(slot) ? EVC_STOP_YIELD : EVC_ADVANCE_YIELD;
}

// ---- Fades and the text box ----

int EventAD_WmFadeToDarker(EventEngineProc* engine) {
    if (!Skipping(engine)) StartGmPalFade_(reinterpret_cast<Proc*>(GetWorldMapMainProc()), Arg32(engine));
    return EVC_ADVANCE_CONTINUE;
}

int EventAE_WmFadeToDarkerWait(EventEngineProc* engine) { return WaitFor(engine, IsGmPalFadeActive(), EndGmPalFade); }

int EventAF_WmShowTextBox(EventEngineProc* engine) {
    if (!Skipping(engine)) GmMuEntryStartShow(Arg(engine, 4), Arg(engine, 6));
    return EVC_ADVANCE_CONTINUE;
}

int EventB0_WmHideTextBox_Bugged(EventEngineProc* engine) {
    if (!Skipping(engine)) GmMuEntryStartHide(Arg(engine, 4), Arg(engine, 6));
    return EVC_ADVANCE_CONTINUE;
}

int EventB1_WmTextBoxWait(EventEngineProc* engine) { return WaitFor(engine, GetGmMuEntryFlag(), EndGmMuEntry); }

int EventB2_WmFancyFade(EventEngineProc* engine) {
    // Started even while skipping, and its wait below does not look at the skip flag either. The
    // script therefore stays at Event B3 until the line fade is over.
    StartGmapLineFade(Arg(engine, 4), reinterpret_cast<Proc*>(GetWorldMapMainProc()));
    return EVC_ADVANCE_YIELD;
}

int EventB3_WmFancyFadeWait(EventEngineProc*) { return GmapLineFadeExists() ? EVC_STOP_YIELD : EVC_ADVANCE_YIELD; }

// ---- The big map, its highlights and the place dots ----

int EventB4_WmDisplayBigMap(EventEngineProc* engine) {
    if (!Skipping(engine)) StartGmapRm(Arg(engine, 4), Arg(engine, 6), Arg(engine, 8));
    return EVC_ADVANCE_CONTINUE;
}

int EventB5_WmHideBigMap(EventEngineProc* engine) {
    if (Skipping(engine))
        GmapRm_EndAll();
    else
        GmapRm_SetUnblocked();
    return EVC_ADVANCE_CONTINUE;
}

int EventB6_WmMoveBigMap(EventEngineProc* engine) {
    if (!Skipping(engine))
        StartGmapRmUpdateExt(Arg(engine, 4), Arg(engine, 6), Arg(engine, 8), Arg(engine, 10), Arg(engine, 12),
                             Arg(engine, 14));
    return EVC_ADVANCE_CONTINUE;
}

// Unlike the other waits, no big map means the script goes on in the same frame.
int EventB7_WmBigMapWait(EventEngineProc* engine) {
    if (Skipping(engine)) {
        GmapRm_EndAll();
        return EVC_ADVANCE_CONTINUE;
    }
    return GmapRmExists() ? EVC_STOP_YIELD : EVC_ADVANCE_CONTINUE;
}

int EventB8_WmShowBigMapHighlight(EventEngineProc* engine) {
    if (!Skipping(engine)) WmShowNationHighlightedMap(Arg(engine, 4));
    return EVC_ADVANCE_CONTINUE;
}

int EventB9_WmRemoveHighlightNationPart1(EventEngineProc* engine) {
    // Skipping passes -1 in place of the command's own index, whereas part 2 below ends just the
    // index it names.
    if (Skipping(engine))
        EndGmapRmBorder1(-1);
    else
        SetGmapRmBorder1FlagForIndex(Arg32(engine));
    return EVC_ADVANCE_CONTINUE;
}

int EventBA_WmRemoveHighlightNationPart2(EventEngineProc* engine) {
    int index = Arg(engine, 4);
    if (Skipping(engine)) {
        EndGmapRmBorder1(index);
        return EVC_ADVANCE_CONTINUE;
    }
    return IsGmapRmBorder1ActiveAtIndex(index) ? EVC_STOP_YIELD : EVC_ADVANCE_YIELD;
}

int EventBB_(EventEngineProc* engine) {
    if (!Skipping(engine))
        StartWmPlaceDot(Arg(engine, 4), Arg(engine, 6), Arg(engine, 8), Arg(engine, 10), Arg(engine, 12));
    return EVC_ADVANCE_CONTINUE;
}

int EventBC_MarkPoint(EventEngineProc* engine) {
    int node = Arg(engine, 8);
    // Skipping is tested first, so a bad node is not logged during a skip. The check must precede
    // the table lookup below.
    if (Skipping(engine) || !CheckNode(node)) return EVC_ADVANCE_CONTINUE;
    // Node coordinates are halved for the dot: a node at (240, 160) gets its dot at (120, 80).
    // Event BB passes its coordinates unscaled.
    StartWmPlaceDot(Arg(engine, 4), Arg(engine, 6), gWMNodeData[node].x / 2, gWMNodeData[node].y / 2, Arg(engine, 10));
    return EVC_ADVANCE_CONTINUE;
}

int EventBD_(EventEngineProc* engine) {
    if (Skipping(engine))
        EndWmPlaceDotByIndex(-1);
    else
        SetWmPlaceDotFlagForIndex(Arg32(engine));
    return EVC_ADVANCE_CONTINUE;
}

int EventBE_(EventEngineProc* engine) {
    int index = Arg(engine, 4);
    if (Skipping(engine)) {
        EndWmPlaceDotByIndex(index);
        return EVC_ADVANCE_CONTINUE;
    }
    return IsWmPlaceDotActiveAtIndex(index) ? EVC_STOP_YIELD : EVC_ADVANCE_YIELD;
}

// ---- Save menu, start-up and the state flags ----

int EventBF_(EventEngineProc* engine) {
    // The save preparation comes first and the map's procs are ended before the menu is created,
    // so the menu does not start alongside them.
    WorldMap_PrepareSaveMenu();
    WorldMap_EndWmStuffProcs();
    Make6C_SaveMenuPostChapter(reinterpret_cast<Proc*>(engine));
    return EVC_ADVANCE_YIELD;
}

int EventC0_(EventEngineProc*) {
    WorldMap_Init(GetWorldMapMainProc());
    return EVC_ADVANCE_YIELD;
}

int EventC1_SKIPWM(EventEngineProc*) {
    gGmData.state |= 0x40;
    return EVC_ADVANCE_CONTINUE;
}

int EventC2_WmNoFade(EventEngineProc*) {
    gGmData.state |= 0x80;
    return EVC_ADVANCE_CONTINUE;
}

int EventC3_SpawnLord(EventEngineProc* engine) {
    int slot = Arg(engine, 4), charId = Arg(engine, 6);
    if (!CheckSlot(slot)) return EVC_ADVANCE_CONTINUE;
    const GmUnit& unit = gGmData.units[slot];
    // The slot is left as it is if it already holds this character, or if it holds any nonzero id
    // with state bit 1 set. A slot with id 0 is filled for any nonzero character, whatever its
    // state bits say.
    bool shows = unit.id == charId || ((unit.state & 2) && unit.id != 0);
    if (!shows) SetGmCharUnit(slot, charId, -1, Arg(engine, 8));
    return EVC_ADVANCE_CONTINUE;
}

// ---- Portraits and text ----

int EventC4_WmShowPortrait(EventEngineProc* engine) {
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    // A nonzero value at offset 10 is a delay and selects the merging effect, with kind 6 for
    // appearing. Zero draws the face directly.
    if (Arg(engine, 10))
        WmMergeFace(Arg(engine, 10), 6, Arg(engine, 4), 0, 0, Arg(engine, 6), Arg(engine, 8));
    else
        WmDrawFace(Arg(engine, 4), Arg(engine, 6), Arg(engine, 8));
    return EVC_ADVANCE_CONTINUE;
}

int EventC5_WmClearPortrait(EventEngineProc* engine) {
    // The slot is at offset 2 here, not 4 as in Event C4, which moves the flags to 4 and the delay
    // to 6.
    int slot = Arg(engine, 2);
    if (slot < 0 || slot >= kFaceSlotCount) {
        PORT_LOG_LIMITED(4, "[event] world-map face slot %d does not exist; the command is passed over\n", slot);
        return EVC_ADVANCE_CONTINUE;
    }
    // The face is removed even while skipping, although Event C4 shows none then: it may have been
    // put up before the skip began.
    if (Skipping(engine))
        EndFaceById(slot);
    else if (Arg(engine, 6))
        WmMergeFace(Arg(engine, 6), 7, slot, 0, 0, 0, Arg(engine, 4));
    else
        WmClearFace(slot, Arg(engine, 4));
    return EVC_ADVANCE_CONTINUE;
}

int EventC6_WmDisplayText(EventEngineProc* engine) {
    if (Skipping(engine)) return EVC_ADVANCE_CONTINUE;
    StartWmTextMsg(Cmd(engine)[2] | Cmd(engine)[3], (engine->flags & EV_FLAG_TEXT_A) ? 4 : 0);
    return EVC_ADVANCE_YIELD;
}

int EventC7_(EventEngineProc* engine) {
    // Applied while skipping as well, as in the two commands below; only the frame yield depends
    // on the skip flag.
    ShowWmText(1);
    return YieldUnlessSkipping(engine);
}

int EventC8_(EventEngineProc* engine) {
    ShowWmText(0);
    return YieldUnlessSkipping(engine);
}

int EventC9_RemoveWmText(EventEngineProc* engine) {
    HideWmText();
    return YieldUnlessSkipping(engine);
}

// This opcode and the next do nothing and cost no frame, unlike CE and CF, which yield one unless
// skipping.
int EventCA_(EventEngineProc*) { return EVC_ADVANCE_CONTINUE; }
int EventCB_(EventEngineProc*) { return EVC_ADVANCE_CONTINUE; }

int EventCC_(EventEngineProc* engine) {
    if (!Skipping(engine)) EndingNop_EventCC();
    return EVC_ADVANCE_CONTINUE;
}

int EventCD_(EventEngineProc* engine) {
    if (!Skipping(engine)) EndingNop_EventCD();
    return EVC_ADVANCE_CONTINUE;
}

int EventCE_(EventEngineProc* engine) { return YieldUnlessSkipping(engine); }
int EventCF_(EventEngineProc* engine) { return YieldUnlessSkipping(engine); }
