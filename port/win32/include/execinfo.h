// Back-traces for the crash report. During a fault the trace starts at the faulting
// instruction and follows the return addresses found on the faulting stack.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int backtrace(void** frames, int max);
void backtrace_symbols_fd(void* const* frames, int count, int descriptor);

#ifdef __cplusplus
}
#endif
