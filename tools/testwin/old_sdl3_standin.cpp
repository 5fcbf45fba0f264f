// A stand-in SDL3.dll from before the functions the program needs: it loads, but exports
// none of them.
extern "C" __declspec(dllexport) int SDL_OldStandIn() { return 0; }
