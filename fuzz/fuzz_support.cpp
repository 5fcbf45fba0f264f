// What the settings reader links against in a fuzz build, without the rest of the program:
// a quiet log (still formatting every line, so a bad argument shows) and the services of
// layers the fuzz targets leave out. The binding table (port/bindings.cpp) and the key and
// button names (port/platform_sdl.cpp, on SDL's own key names) are the program's own; the
// stand-ins below are what the platform layer calls in its other parts, none of which a
// settings read reaches. They are weak, so that a layer whose real routine comes to be
// linked here (the save-state module, say) simply takes their place.
#include <cstdarg>
#include <cstdio>
#include "port/log.h"
#include "port/startup.h"
#include "port/ostravel/ostravel_display.h"
#include "port/ostravel/ostravel_fastforward.h"
#include "port/ostravel/ostravel_mouse.h"
#include "port/ostravel/ostravel_savestate.h"

#define FUZZ_STANDIN __attribute__((weak))

extern "C" FUZZ_STANDIN void PortLogV(const char* format, va_list args) {
    static char line[1 << 17];
    vsnprintf(line, sizeof line, format, args);
}
extern "C" FUZZ_STANDIN void PortLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PortLogV(format, args);
    va_end(args);
}

FUZZ_STANDIN int PortArgSettingCount() { return 0; }
FUZZ_STANDIN const char* PortArgSetting(int) { return nullptr; }
FUZZ_STANDIN void Ostravel_ApplyDisplay(int) {}

FUZZ_STANDIN int PortState_KeysOn() { return 0; }
FUZZ_STANDIN void PortState_Request(int) {}
FUZZ_STANDIN void PortState_OffHint(int) {}
FUZZ_STANDIN void Ostravel_MouseEvent(int, int, int, int, int, int) {}
FUZZ_STANDIN u16 Ostravel_MouseKeys(u16 keys) { return keys; }
FUZZ_STANDIN int Ostravel_MouseOn() { return 0; }
FUZZ_STANDIN void Ostravel_MouseReset() {}
FUZZ_STANDIN float Ostravel_FastForwardAudioRatio(float ratio) { return ratio; }
FUZZ_STANDIN u64 Ostravel_FastForwardClock(u64 realNs) { return realNs; }
FUZZ_STANDIN int Ostravel_FastForwardFrame(int, int, u64) { return 0; }
FUZZ_STANDIN int Ostravel_FastForwardGain(const s16*, s16*, int) { return 0; }
FUZZ_STANDIN int Ostravel_FastForwardPresent() { return 1; }
FUZZ_STANDIN int Ostravel_FastForwardQueued(int frames) { return frames; }
FUZZ_STANDIN u64 Ostravel_FastForwardRealTime(u64 virtualNs) { return virtualNs; }
FUZZ_STANDIN int Ostravel_FastForwardStreamShort(int bytes) { return bytes; }
FUZZ_STANDIN int Ostravel_FastForwardTakeFlush(int*) { return 0; }
FUZZ_STANDIN void Ostravel_RewindKey(int) {}
