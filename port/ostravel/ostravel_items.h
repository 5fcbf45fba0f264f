// The enhancement layer's item helpers (unbreakable weapons, missing texts): the hooks the
// item rules call.
#pragma once
#include "port/types.h"

struct Unit;

int Ostravel_ItemAfterUse(int item, Unit* unit);
// Kind 0 name, 1 description, 2 use description.
int Ostravel_ItemTextId(int item, int textId, int kind);
int Ostravel_ShownUses(int item, Unit* unit);
int Ostravel_ShownMaxUses(int item, Unit* unit);
Unit* Ostravel_ShownItemOwner();
