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
PORT_STATE_SESSION(sDisplayApplied)

// The 284-pixel picture: the renderer builds the side strips and the window widens to show them.
static void ApplyWidescreen() {
    const int on = Ostravel_GetOption(kDisplayOptWidescreen) ? 1 : 0;
    RenderSetWide(on);
    Platform_SetWide(on ? kRenderWideWidth : kRenderWidth);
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
