// World-map commands (opcodes 0x80-0xCF): camera and cursor, paths and nodes, the story node,
// the map's unit figures and their moves, fades, the big-map overlay, place dots, portraits
// and the text box. They drive the world map's own operations (declared below) and write the
// world-map state where a command sets a field directly.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// Declares the handlers for the world-map opcodes, the bounds tests they use, and a set of
// world-map operations they call. Each handler takes the running engine, reads its arguments from
// the current command and returns an EVC code for the interpreter. Many handlers come in pairs,
// one starting an activity and one waiting for it, and scripts have to issue them in that order.
// The world-map headers are included further down, so including this file also brings in the
// tables and state types.
struct EventEngineProc;
struct GmData;
struct Proc;

// ---- Commands ----
int Event80_WmSkip_Unsure(EventEngineProc* engine);
int Event81_WmFadeOut(EventEngineProc* engine);
int Event82_WmEnd(EventEngineProc* engine);
int Event83_WmSetCamera(EventEngineProc* engine);
int Event84_WmSetCameraOntoNode(EventEngineProc* engine);
int Event85_WmSetCameraOntoUnit(EventEngineProc* engine);
int Event86_WmScrollCamera(EventEngineProc* engine);
int Event87_WmScrollCameraOntoNode(EventEngineProc* engine);
int Event88_WmScrollCameraOntoUnit(EventEngineProc* engine);
// Waits for the scrolls started by the three commands above. A scroll that was jumped instead of
// started costs this wait one yielded frame, or none while skipping.
int Event89_WmScrollWait(EventEngineProc* engine);
int Event8A_WmShowCursor_Unsure(EventEngineProc* engine);
int Event8B_WmHideCursor_Unsure(EventEngineProc* engine);
int Event8C_WmSetCursor_Unsure(EventEngineProc* engine);
int Event8D_WmNop(EventEngineProc* engine);
int Event8E_WmNop(EventEngineProc* engine);
int Event8F_WmNop(EventEngineProc* engine);
int Event90_WmAddPathDisplayed(EventEngineProc* engine);
int Event91_WmAddPath(EventEngineProc* engine);
int Event92_WmRemovePath(EventEngineProc* engine);
int Event93_WmEnableNode(EventEngineProc* engine);
int Event94_WmDisableNode(EventEngineProc* engine);
int Event95_WmEnableNodeDisplayed(EventEngineProc* engine);
int Event96_WmEnablePathTargetDisplayed(EventEngineProc* engine);
int Event97_WmInitNextStoryNode(EventEngineProc* engine);
int Event98_WmSetNextStoryNodePath(EventEngineProc* engine);
int Event99_GmNodeDisplayWait(EventEngineProc* engine);
int Event9A_WmSetStoryNodeSilent(EventEngineProc* engine);
// Only adds the story mark. The pending node in the main proc is untouched, which is the
// difference from Event9A.
int Event9B_WmSetNextStoryNodeSilentNoFlag(EventEngineProc* engine);
int Event9C_(EventEngineProc* engine);
int Event9D_(EventEngineProc* engine);
int Event9E_WmSetClassUnit(EventEngineProc* engine);
int Event9F_WmSetCharUnit(EventEngineProc* engine);
int EventA0_WmRemoveUnit(EventEngineProc* engine);
int EventA1_WmShowUnit(EventEngineProc* engine);
int EventA2_WmHideUnit(EventEngineProc* engine);
int EventA3_WmShowUnitFaded(EventEngineProc* engine);
int EventA4_WmHideUnitFaded(EventEngineProc* engine);
// Covers fades in and out alike and names no slot; a skip ends the fades as a whole.
int EventA5_WmUnitFadeWait(EventEngineProc* engine);
int EventA6_WmUnitSetOnNode(EventEngineProc* engine);
int EventA7_WmUnitSetPosition(EventEngineProc* engine);
int EventA8_WmUnitMoveFree(EventEngineProc* engine);
int EventA9_WmUnitMovePaths(EventEngineProc* engine);
int EventAA_WmUnitPauseMove(EventEngineProc* engine);
int EventAB_WmUnitResumeMove(EventEngineProc* engine);
// Waits for the slot it names only, so a script moving several units needs one wait for each.
int EventAC_WmUnitMoveWait(EventEngineProc* engine);
int EventAD_WmFadeToDarker(EventEngineProc* engine);
int EventAE_WmFadeToDarkerWait(EventEngineProc* engine);
int EventAF_WmShowTextBox(EventEngineProc* engine);
int EventB0_WmHideTextBox_Bugged(EventEngineProc* engine);
int EventB1_WmTextBoxWait(EventEngineProc* engine);
int EventB2_WmFancyFade(EventEngineProc* engine);
int EventB3_WmFancyFadeWait(EventEngineProc* engine);
int EventB4_WmDisplayBigMap(EventEngineProc* engine);
int EventB5_WmHideBigMap(EventEngineProc* engine);
int EventB6_WmMoveBigMap(EventEngineProc* engine);
// The exception among the waits: when no big map exists it continues without yielding a frame.
int EventB7_WmBigMapWait(EventEngineProc* engine);
int EventB8_WmShowBigMapHighlight(EventEngineProc* engine);
int EventB9_WmRemoveHighlightNationPart1(EventEngineProc* engine);
int EventBA_WmRemoveHighlightNationPart2(EventEngineProc* engine);
int EventBB_(EventEngineProc* engine);
int EventBC_MarkPoint(EventEngineProc* engine);
int EventBD_(EventEngineProc* engine);
int EventBE_(EventEngineProc* engine);
int EventBF_(EventEngineProc* engine);
int EventC0_(EventEngineProc* engine);
int EventC1_SKIPWM(EventEngineProc* engine);
int EventC2_WmNoFade(EventEngineProc* engine);
int EventC3_SpawnLord(EventEngineProc* engine);
int EventC4_WmShowPortrait(EventEngineProc* engine);
int EventC5_WmClearPortrait(EventEngineProc* engine);
int EventC6_WmDisplayText(EventEngineProc* engine);
int EventC7_(EventEngineProc* engine);
int EventC8_(EventEngineProc* engine);
int EventC9_RemoveWmText(EventEngineProc* engine);
int EventCA_(EventEngineProc* engine);
int EventCB_(EventEngineProc* engine);
int EventCC_(EventEngineProc* engine);
int EventCD_(EventEngineProc* engine);
int EventCE_(EventEngineProc* engine);
int EventCF_(EventEngineProc* engine);

// ---- Bounds of the world-map state's arrays ----
// A node, path or unit slot outside them names nothing: the command is passed over (logged).
bool IsWmNodeId(int node);
// These tests only compare against the array size and do not log, so they also suit values that
// may rightly be absent.
bool IsWmPathId(int path);
bool IsWmUnitSlot(int slot);

// ---- The world map's tables ----
#include "game/worldmap/gmtables.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmhblank.h"
#include "game/worldmap/gmscreen.h"
#include "game/worldmap/gmunit.h"
#include "game/worldmap/wmcursor.h"
#include "game/worldmap/wmmain.h"
#include "game/worldmap/wmparts.h"
using WMNodeData = WMNodeEntry;
using WMPathData = WMPathEntry;

// ---- The world map's operations (the world map's own) ----
void EndingNop_WmSkip();
// Called only when the script is not skipping. Completion is polled through GetGmMuEntryFlag, for
// showing and hiding alike.
int GmMuEntryStartShow(int duration, int easing);
int GmMuEntryStartHide(int duration, int easing);
// Nonzero keeps the text box wait going.
int GetGmMuEntryFlag();
void WmShowNationHighlightedMap(int nation);
void SetGmapRmBorder1FlagForIndex(int index);
// Takes the index of one highlight, or -1 when Event B9 is skipped.
void EndGmapRmBorder1(int index);
int IsGmapRmBorder1ActiveAtIndex(int index);
// The commands use kind 6 to show a face and 7 to clear one, where face is passed as 0. They come
// here only with a nonzero delay; otherwise WmDrawFace or WmClearFace is called.
void WmMergeFace(int delay, int kind, int slot, int x, int y, int face, int flags);
void WmDrawFace(int slot, int face, int flags);
void WmClearFace(int slot, int flags);
// The command passes talkFlags 4 when the engine has EV_FLAG_TEXT_A set, and 0 otherwise.
void StartWmTextMsg(int message, int talkFlags);
// Event C7 passes 1 and Event C8 passes 0; removing the text goes through HideWmText instead.
void ShowWmText(int shown);
void EndingNop_EventCC();
void EndingNop_EventCD();
