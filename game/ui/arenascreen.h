// The arena's wager and results screens around an arena fight, and the map menu's suspend
// prompt helpers.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct EventEngineProc;

extern const ProcCmd gProcScr_ArenaUiMain[];
extern const ProcCmd gProcScr_ArenaUiResults[];

void StartArenaScreen();
void StartArenaResultsScreen();
void StartArenaDialogue(int msgId, Proc* parent);
void DrawArenaOpponentDetailsText();
// The payout of a result: what the results screen says and pays (0 for nothing).
int ArenaPayout(int result, int wager, int* msgId);

void StartSuspendPrompt(Proc* parent);
// The suspend prompt's yes: suspend point 0 (player phase, idle), then the suspend save.
void WriteSuspendPlayerIdle(EventEngineProc* engine);
