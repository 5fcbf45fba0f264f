// The preparation map under fog: a change of the units' places (a Formation move) changes what
// they see, and the map cross-fades from its old picture to the new one.
#pragma once

// Under fog, the map as it is now drawn on BG2 (the picture the cross-fade starts from); without
// fog nothing.
void InitMapChangeGraphicsIfFog();
// Under fog, the cross-fade from BG2 to the map redrawn on BG3 started (the game not locked: the
// map phase waits for it); without fog nothing.
void DisplayMapChangeIfFog();
