// The battle hit list: the records a battle is unwound into and the iterator that writes them.
#include "game/bmap/bmhit.h"
#include <cstring>
#include "port/hlv_globals.h"

void ClearBattleHits() {
    memset(gBattleHitArrayPc, 0, sizeof(BattleHit) * kBattleHitMax);
    gBattleHitIterator = gBattleHitArrayPc;
}

void BattleHitAdvance() { gBattleHitIterator++; }

void BattleHitTerminate() {
    gBattleHitIterator++;
    gBattleHitIterator->info |= BATTLE_HIT_INFO_END;
}
