// The enhancement layer's hooks in the menu engine.
#pragma once
#include "port/types.h"

struct MenuDef;

// The definition a menu is built from: a substitute, or the definition itself.
const MenuDef* Ostravel_MenuDef(const MenuDef* def);
// 1 when the candidate item at listIndex gets a row with shown items already shown: always
// below 10, never above 10, and at exactly 10 only when no later item of the list is shown,
// so a menu shows at most 11 items.
int Ostravel_MenuFits(const MenuDef* def, int listIndex, int shown);
