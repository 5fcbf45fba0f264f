// What the settings reader links against in a fuzz build, without the rest of the program:
// a quiet log (still formatting every line, so a bad argument shows) and the services of
// layers the fuzz targets leave out.
#include <cstdarg>
#include <cstdio>
#include "port/bindings.h"
#include "port/log.h"
#include "port/platform_sdl.h"
#include "port/startup.h"
#include "port/ostravel/ostravel_display.h"

extern "C" void PortLogV(const char* format, va_list args) {
    static char line[1 << 17];
    vsnprintf(line, sizeof line, format, args);
}
extern "C" void PortLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PortLogV(format, args);
    va_end(args);
}

int PortArgSettingCount() { return 0; }
const char* PortArgSetting(int) { return nullptr; }
u64 Platform_NowNs() { return 0; }
int Platform_BindingValid(int, const char*) { return 0; }
void Platform_CanonicalName(int, const char* name, char* out, int size) { snprintf(out, (size_t)size, "%s", name); }
const char* Controls_Get(int, int) { return ""; }
const char* Controls_Default(int, int) { return ""; }
int Controls_Load(int, int, const char*) { return 0; }
int Controls_Tidy(int*, int*) { return 0; }
void Controls_ResetDefaults() {}
const char* Controls_SettingsKey(int) { return nullptr; }
void Ostravel_ApplyDisplay(int) {}
