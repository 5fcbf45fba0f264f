// The enhancement layer's hooks in the map interface: each returns the game's own value (or
// does nothing) while its feature is off.
#pragma once
#include "port/types.h"

struct MenuDef;
struct Proc;
struct Unit;

// The map menu the menu engine is given (a copy with the layer's command, or the game's).
const MenuDef* Ostravel_MapMenuDef(const MenuDef* def);
// The hit rate the forecast shows.
int Ostravel_ShownHit(int hit);
// The song the map's music index gives, without starting it.
int Ostravel_RandoMapSongPeek(int song);
// The squares moved that a first move stores.
int Ostravel_FixCantoMoveCount(int count);
// The uses a forecast counts for a weapon (255: it does not wear).
int Ostravel_ForecastUses(int item, int uses);
// Nonzero when the hook took the frame.
int Ostravel_DangerZoneFreeMap(Proc* proc);
int Ostravel_DangerZoneFreeMapIdle(Proc* proc);
int Ostravel_RewindIdle(Proc* proc);
// Nonzero when the convoy may be reached from anywhere.
int Ostravel_ConvoyAnywhere();
void Ostravel_MouseMapIdle(int rangeView);
void Ostravel_DangerZoneSelect();
void Ostravel_DangerZonePathArrow();
// The unit whose items the item lines are drawn for (null: the active unit).
void Ostravel_SetShownItemOwner(Unit* unit);
