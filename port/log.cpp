// Every log line goes to standard output and is flushed at once, so a crash loses nothing
// that was already said.
#include "port/log.h"
#include <cstdio>

extern "C" void PortLogV(const char* format, va_list args) {
    vfprintf(stdout, format, args);
    fflush(stdout);
}

extern "C" void PortLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PortLogV(format, args);
    va_end(args);
}
