// The port layer's log: one printf-style call writes one line and flushes it.
#pragma once
#include <cstdarg>
#include "port/types.h"

extern "C" void PortLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
extern "C" void PortLogV(const char* format, va_list args);

// Logs only the first `limit` times this call site is reached.
#define PORT_LOG_LIMITED(limit, ...)                                  \
    do {                                                              \
        static u32 sLogLimitedCount_;                                 \
        if (sLogLimitedCount_ < (limit)) {                            \
            sLogLimitedCount_++;                                      \
            PortLog(__VA_ARGS__);                                     \
        }                                                             \
    } while (0)
