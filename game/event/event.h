// Event flags and the event engine.
#pragma once

int CheckFlag(int flag);
void SetFlag(int flag);
void ClearFlag(int flag);
// 1 while an event engine proc runs.
int EventEngineExists();
// Runs the ending event of the given route (the play state's route byte).
void CallRouteEndingEvent(int route);
