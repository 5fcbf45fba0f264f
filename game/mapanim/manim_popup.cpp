// The two map popups that end a map battle, on the map interface's popup lists.
#include "game/mapanim/manim_popup.h"
#include "game/ui/popup.h"
#include "port/hlv_globals.h"

void NewPopup_WeaponBroke(int item, Proc* parent) {
    gPopupItem = (u16)item;
    NewPopup_Simple(PopupScr_WpnBroken, kManimPopupFrames, 0, parent);
}

void NewPopup_WRankIncrease(int weaponType, Proc* parent) {
    gPopupItem = (u16)weaponType;
    NewPopup_Simple(PopupScr_WRankUp, kManimPopupFrames, 0, parent);
}
