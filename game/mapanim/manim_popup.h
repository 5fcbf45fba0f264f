// The two map popups that end a map battle: a weapon that broke and a weapon rank that rose,
// shown by the map interface's popups for 96 frames, as blocking children of the parent (in
// task tree 3 without one).
#pragma once
#include "port/types.h"

struct Proc;

constexpr int kManimPopupFrames = 96;
void NewPopup_WeaponBroke(int item, Proc* parent);
void NewPopup_WRankIncrease(int weaponType, Proc* parent);
