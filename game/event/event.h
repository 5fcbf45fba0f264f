// Event flags and the event engine.
#pragma once
#include "port/types.h"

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
