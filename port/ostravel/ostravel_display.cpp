// The display options put into effect through the platform layer's window setters.
#include "port/ostravel/ostravel_display.h"
#include "port/log.h"
#include "port/ostravel/ostravel_options.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/platform_sdl.h"
#include "port/render.h"
#include "port/render_bg.h"
#include "port/updater.h"

static u32 sDisplayApplied;   // the update check was started
static u32 sWideNoted;        // the widescreen note was logged
PORT_STATE_SESSION(sDisplayApplied)
PORT_STATE_SESSION(sWideNoted)

// Widescreen needs the side strips, which this build does not draw yet: the picture stays
// 240 wide whatever the option says.
static void ApplyWidescreen() {
    if (Ostravel_GetOption(kDisplayOptWidescreen) && !sWideNoted) {
        sWideNoted = 1;
        PortLog("[ostravel] widescreen = on: this build has no side strips yet, the picture stays %d wide\n",
                kRenderWidth);
    }
    RenderSetWide(0);
    Platform_SetWide(kRenderWidth);
}

void Ostravel_ApplyDisplay(int index) {
    const bool all = index < 0;
    if (all || index == (int)kDisplayOptWindowSize) Platform_SetWindowScale(Ostravel_GetOption(kDisplayOptWindowSize));
    if (all || index == (int)kDisplayOptScaling || index == (int)kDisplayOptSmoothing)
        Platform_SetScaling(Ostravel_GetOption(kDisplayOptScaling), Ostravel_GetOption(kDisplayOptSmoothing));
    if (all || index == (int)kDisplayOptWidescreen) ApplyWidescreen();
    // Last: a window going fullscreen keeps the size just set for when it comes back.
    if (all || index == (int)kDisplayOptFullscreen) Platform_SetFullscreen(Ostravel_GetOption(kDisplayOptFullscreen));
    if (!sDisplayApplied) {
        sDisplayApplied = 1;
        Ostravel_UpdateCheck();
    }
}

void Ostravel_ForgetDisplayApplied() { sDisplayApplied = 0; }
