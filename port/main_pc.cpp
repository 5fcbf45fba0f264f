// The program's portable entry: the start-up order, then the game.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "game/engine/game_entry.h"
#include "port/audio.h"
#include "port/fault.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/memmap.h"
#include "port/pace.h"
#include "port/platform_files.h"
#include "port/platform_sdl.h"
#include "port/render.h"
#include "port/savefile_pc.h"
#include "port/startup.h"
#include "port/updater.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/ostravel/ostravel_settings.h"

// The three %s take the program name, the parser's error text and the program name again, in that
// order.
static const char kUsage[] =
    "%s: %s\nusage: %s [--save PATH | --no-save] [--console] [--set KEY=VALUE]... [--scale N] "
    "[--fullscreen | --windowed] [--seed X] [--randomizer] [ROM]\n";

int main(int argc, char** argv) {
    // Static constructors (the session-range registrations among them) ran before main.
    PortArgs args;
    // A null imagePath is what selects the default image name below, so the struct has to start
    // out zeroed.
    memset(&args, 0, sizeof args);
    const char* framesText = getenv("MV8PC_FRAMES");

    const char* error = nullptr;
    if (PortParseArgs(argc, argv, &args, &error) != 0) {
        fprintf(stderr, kUsage, argv[0], error, argv[0]);
        return PORT_EXIT_STARTUP;
    }
    if (!args.imagePath) args.imagePath = "baserom.hlv";
    PortKeepArgs(&args);

    bool badFrames = false;
    if (framesText) {
        u32 limit;
        if (PortParseFrameLimit(framesText, &limit) == 0) gPortFrameLimit = limit;
        else badFrames = true;
    }
    // With no usable MV8PC_FRAMES an interactive run gets limit 0, while a non-interactive one
    // keeps the value gPortFrameLimit already had. A bad text is only noted here and reported once
    // the start-up line is out.
    if (!framesText || badFrames) {
        if (Platform_IsInteractive()) gPortFrameLimit = 0;
    }

    // Unset leaves the setting as it was; exactly "0" turns it off, and any other text, even an
    // empty one, turns it on.
    const char* drop = getenv("MV8PC_DROP_BIOS_WRITES");
    if (drop) PortSetDropBiosWrites(strcmp(drop, "0") != 0);

    PortInstallFaultHandlers();

    PortLog("[port] mv8pc D1-a spike, sizeof(void*)=%u, frame limit %u\n", (u32)sizeof(void*), gPortFrameLimit);
    if (badFrames) PortLog("[port] MV8PC_FRAMES='%s' is not a number; ignored\n", framesText);
    PortState_StartupCheck();

    // Reserves the handheld's regions at their fixed addresses, then loads, checks and relocates
    // the image. Each failure in there has already logged its reason, so only the exit code is
    // left to give.
    if (PortMemInit(args.imagePath) != 0) return PORT_EXIT_STARTUP;
    if (PortNullProbe_Init() < 0) return PORT_EXIT_STARTUP;

    PortWin32WaitForUpdater();

    if (PortSave_Init(args.imagePath, args.savePath, (int)args.noSave) != 0) return PORT_EXIT_STARTUP;
    // An options file write cut short (the game killed) leaves its temporary file behind.
    Platform_RemoveStaleTemps(Ostravel_SettingsPath(), "[ostravel]");
    if (Platform_Init() != 0) return PORT_EXIT_STARTUP;

    PortPaceInit(Platform_IsInteractive());
    PortAudio_Init();

    PortLog("[port] gMainCallback at %p, gBmSt at %p, gProcTreeRootArray at %p\n", (void*)&gMainCallback,
            (void*)&gBmSt, (void*)gProcTreeRootArray);

    // The direct call gives 0 and falls through. A later longjmp to this point gives nonzero and
    // starts again from here: the reset is armed anew and the renderer and game restart, while
    // memory, save file and platform set-up are not repeated. The jump drops the stack frames
    // above main without returning through them, so the interrupt depth they may have raised is
    // put back to 0 by hand.
    if (setjmp(PortResetPoint()) != 0) {
        PortLog("[port] soft reset\n");
        gPortIrqDepth = 0;
    }
    PortArmSoftReset();

    RenderInit();
    PortLog("[port] calling HlxMain\n");
    HlxMain();

    PortLog("[port] HlxMain returned (should never happen)\n");
    return PORT_EXIT_ENTRY_RETURNED;
}
