// One frame of a battle-scene picture test: the main pass (trees 3, 4 and 5, the anims and the
// sprite layers), the VBlank (tree 0 and the uploads), then the lines with the HBlank handler
// between them. MV8PC_GOLDEN_DUMP=DIR writes NAME.ppm there; the picture's hash (0 unnamed).
#pragma once
#include <cstdlib>
#include <string>
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/render.h"

inline u32 ScenePictureFrame(const char* name) {
    ClearSprites();
    for (int tree : {3, 4, 5}) Proc_Run(gProcTreeRootArray[tree]);
    AnimUpdateAll();
    for (int layer = 0; layer < 16; layer++) PushSpriteLayerObjects(layer);
    gBmSt.mainLoopEnded = 1;
    Proc_Run(gProcTreeRootArray[0]);
    SyncLoOam();
    FlushLCDControl();
    FlushBackgrounds();
    FlushTiles();
    SyncHiOam();
    gBmSt.mainLoopEnded = 0;
    HLV_REG16(REG_ADDR_DISPSTAT) &= (u16)~1;
    RenderBeginFrame();
    for (int line = 0; line < 160; line++) {
        RenderLine(line);
        if (gIRQHandlers[1] && (gLCDControlBuffer.dispstat & 0x10)) gIRQHandlers[1]();
    }
    RenderEndFrame();
    if (!name) return 0;
    if (const char* dir = getenv("MV8PC_GOLDEN_DUMP"))
        RenderDumpPpm555((std::string(dir) + "/" + name + ".ppm").c_str(), gRenderFrame555);
    return RenderFrameHash();
}
