// The options-file reader on any bytes.
#include "fuzz/settings_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    if (const char* fault = settings_fuzz::RunOne(data, size, READ_OPTIONS_FILE)) {
        fprintf(stderr, "options file: %s\n", fault);
        __builtin_trap();
    }
    return 0;
}
