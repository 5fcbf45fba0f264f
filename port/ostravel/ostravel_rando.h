// The enhancement layer's randomizer.
#pragma once
#include "port/types.h"

void Ostravel_RandoBoot();

struct Unit;
struct UnitDefinition;

// Outside a randomized run each returns the game's own value and changes nothing.
const UnitDefinition* Ostravel_RandoUnitDef(const UnitDefinition* def, UnitDefinition* localCopy);
void Ostravel_RandoUnitLoaded(Unit* unit, const UnitDefinition* def);
int Ostravel_RandoStatGain(int stat, int gain);
void Ostravel_RandoUnitJoined(Unit* unit);
void Ostravel_RandoPromoting(Unit* unit);
void Ostravel_RandoPromoted(Unit* unit);
int Ostravel_RandoPromoChoice(Unit* unit, int defaultClassId);
