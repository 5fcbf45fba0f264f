/*
 * Hands out 4-byte aligned blocks of one static array by moving a top offset up, and frees them by
 * setting it back to an earlier mark.
 */
#include "tests/support/script_store.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr size_t kPoolBytes = 8u << 20;
alignas(4) u8 sPool[kPoolBytes];
size_t sTop;
}  // namespace

void* ScriptPoolTake(size_t bytes) {
    size_t size = (bytes + 3) & ~size_t{3};
    if (size > kPoolBytes - sTop) {
        fprintf(stderr, "script pool: %zu more bytes do not fit (%zu of %zu used)\n", size, sTop, kPoolBytes);
        abort();
    }
    void* at = sPool + sTop;
    // An empty request still takes 4 bytes, so the next block gets another address.
    sTop += size ? size : 4;
    if ((uintptr_t)at + size > 0x80000000u) {
        fprintf(stderr, "script pool: the pool lies at %p, above 0x80000000\n", at);
        abort();
    }
    return at;
}

size_t ScriptPoolMark() { return sTop; }

void ScriptPoolRewind(size_t mark) {
    if (mark <= sTop) sTop = mark;
}
