// The option-set reader on any bytes.
#include "fuzz/settings_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    if (const char* fault = settings_fuzz::RunOne(data, size, READ_OPTION_SET)) {
        fprintf(stderr, "option set: %s\n", fault);
        __builtin_trap();
    }
    return 0;
}
