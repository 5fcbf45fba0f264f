// The battle scene's four anims for effect tests: left front and back, right front and back,
// each in use, on its side, with its first round, at sprite priority 2.
#pragma once
#include "game/engine/ais.h"
#include "port/hlv_globals.h"

inline void PutSceneAnims(Anim (&anims)[4]) {
    for (int i = 0; i < 4; i++) {
        anims[i] = Anim{};
        anims[i].state = ANIM_STATE_IN_USE;
        anims[i].state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
        anims[i].roundCount = 1;
        anims[i].oam2Base = 2 << 10;
        gAnims[i] = &anims[i];
    }
}
