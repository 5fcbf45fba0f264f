// The screens and windows the player phase and its menus open, and the battle forecast: what
// the map interface calls of them.
#pragma once
#include "game/ui/helpbox.h"
#include "game/ui/minimap.h"
#include "game/ui/sidewindow.h"
#include "game/ui/statscreen.h"
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct TargetSelectionProc;
struct Unit;

// Screens opened from the map (blocking children of the caller, or in tree 3).
void StartUnitListScreenField();
void StartChapterStatusScreen();
bool IsGuideLocked();
// 0 while an unlocked guide entry is unread.
int BmGuideTextShowGreenOrNormal();
extern const ProcCmd ProcScr_E_Guide1[];
void StartDungeonRecordProcFromMenu();
extern const ProcCmd ProcScr_Config_Field[];
void StartSuspendPrompt(Proc* parent);
void StartBmSupply(Unit* unit);
void StartTradeMenu(Unit* unit, Unit* partner, Proc* parent);
void StartArenaScreen();
// The preparations' test of a character that may be moved.
int CanCharacterBePrepMoved(int characterId);
// The carried unit's short hop in a direction; the direction from one square to another.
void Make6CKOIDOAMM(Unit* unit, int direction);
int GetSomeFacingDirection(int fromX, int fromY, int toX, int toY);
// The item, dance and steal submenus.
void StartUnitItemSelect(Unit* unit);
void StartUnitDanceSelect(Unit* unit);
void StartStealItemMenu(TargetSelectionProc* selection);
// The battle forecast window of the attack target selection.
extern const ProcCmd gProcScr_BKSEL[];
void NewBattleForecast();
void UpdateBattleForecastContents();
void CloseBattleForecast();
int StartBattleForecastHelpBox();
