// Scripted battles and promotions: battles whose hits the script lists in the slot queue,
// shown with the battle presentation while the event engine waits, and promotions of a unit
// to a new class.
#pragma once
#include "port/types.h"
#include "game/bmap/bmhit.h"

struct EventEngineProc;
struct ProcCmd;
struct Unit;

int Event3F_ScriptBattle(EventEngineProc* engine);
int Event40_PromoteUnit(EventEngineProc* engine);

// One slot-queue entry of a scripted hit: byte 0 1 for the defender's strike back (255 ends
// the list), byte 1 the damage, bytes 2-3 attribute bits 0-15.
constexpr int kEventHitDefender = 1;
constexpr int kEventHitListEnd = 255;
// Builds the hit records of the slot queue into `out` (room for `room` records, at least 1):
// at most room - 1 hits, then the end record (logged when the queue held more). Returns the
// number of hits.
int BuildEventBattleHits(BattleHit* out, int room);

// Starts the scripted battle: hits null for rolled ones; `shown` false applies the outcome at
// once (skipping or a dark screen).
void StartEventBattle(Unit* attacker, Unit* defender, bool ballista, bool shown, int item, const BattleHit* hits,
                      bool mapAnimation);
void EvtBattleGenerateReal(Unit* attacker, Unit* defender);
void EvtBattleGenerateBallistaReal(Unit* attacker, Unit* defender);
// After the battle: HP written back, the scripted hits forgotten, a saved item restored.
void EventBattleReloadBmStatus();
void EventPromoteUnitExt(Unit* unit, int classId, int item);
void EventPromote_RestoreDisplay();

// The waiting tasks: each ends when the game-lock count is back at the one it saved.
extern const ProcCmd ProcScr_ScriptBattleDeamon[];
extern const ProcCmd ProcScr_EventPromoteUnit[];

// ---- The enhancement layer's say (the script's values when its options are off) ----
// The class a scripted promotion gives (0: the promotion is passed over).
int Ostravel_RandoPromoteJid(Unit* unit, int classId);
// Non-zero when a class-choice menu of its own took the promotion over.
int Ostravel_Mv7EventPromoMenu(EventEngineProc* engine, Unit* unit, int classId, int item);
// The weapon a scripted battle shows.
int Ostravel_RandoEventBattleItem(Unit* attacker, int item);

// ---- What the commands call of the battle presentation ----
// 1 when the full battle scene can be shown for the battle set up.
int PrepareBattleGraphicsForMapBattle();
void SetBanimLinkArenaFlag(int on);
void BeginAnimsOnBattleAnimations();
void BeginBattleMapAnims();
