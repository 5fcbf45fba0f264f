// Popups: small message windows on the map.
#pragma once
#include "port/types.h"

struct Proc;

// A window with one message, playing the sound (0: none); blocking under parent, else in
// task tree 3.
void NewPopup_VerySimple(int message, int sound, Proc* parent);

struct Unit;
// The item-received popup: gives the unit the item (or sends it on when the inventory is
// full); blocking under parent.
void NewPopup_GeneralItemGot(Unit* unit, int item, Proc* parent);
// The gold-received popup: a player unit adds the amount to the party's gold (other factions
// show it stolen); blocking under parent.
void NewPopup_GoldGot(Proc* parent, Unit* unit, int amount);
// A brown text box with the message at the pixel position, faded in and out; blocking.
void StartBrownTextBox(int message, int x, int y, Proc* parent);
// The new-ally popup for a character joining; blocking under parent.
void NewPopup_NewAlly(Proc* parent, int character);
