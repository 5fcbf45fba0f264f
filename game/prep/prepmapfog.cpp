// The preparation map under fog: the old picture kept on BG2, the cross-fade to the new map.
#include "game/prep/prepmapfog.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "port/hlv_globals.h"

namespace {

bool FogOn() { return gPlaySt.chapterVisionRange != 0; }

}  // namespace

void InitMapChangeGraphicsIfFog() {
    if (FogOn()) RenderBmMapOnBg2();
}

void DisplayMapChangeIfFog() {
    if (FogOn()) NewBMXFADE(0);
}
