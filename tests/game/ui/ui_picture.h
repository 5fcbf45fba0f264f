// Pictures of the interface screens in process: the machine cleared and the renderer started
// as the power-on leaves them (the hand's graphics loaded, the clock at 0), then frames of tree 3 whose
// picture is composed as the VBlank uploads it. MV8PC_GOLDEN_DUMP=DIR writes NAME.ppm there,
// to look at when a hash is pinned.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>
#include "game/bmap/bmmain.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tests/port/render_scene.h"

inline void UiPictureSetUp() {
    render_scene::ClearMachine();
    render_scene::StartRenderer();
    memset(&gLCDControlBuffer, 0, sizeof gLCDControlBuffer);
    memset(gPaletteBuffer, 0, sizeof gPaletteBuffer);
    ClearTileRigistry();
    LoadObjUIGfx();
    SetGameTime(0);   // the mural's scroll and the hand's swing follow the clock
}

// A main pass (tree 3 and the sprite layers, no key held), the VBlank's uploads and the
// picture; its hash.
inline u32 UiPictureShot(const char* name) {
    ClearSprites();
    _UpdateKeyStatus(gKeyStatusPtr, 0);
    Proc_Run(gProcTreeRootArray[3]);
    PushSpriteLayerObjects(0);
    PushSpriteLayerObjects(13);
    SyncLoOam();
    FlushLCDControl();
    FlushBackgrounds();
    FlushTiles();
    SyncHiOam();
    render_scene::RenderOneFrame();
    if (const char* dir = getenv("MV8PC_GOLDEN_DUMP"))
        RenderDumpPpm555((std::string(dir) + "/" + name + ".ppm").c_str(), gRenderFrame555);
    return RenderFrameHash();
}
