/*
 * Looks up what is mapped at an address and tests whether an address lies in the program's image,
 * with separate Windows and Linux means for each.
 */
#include "port/hostos.h"
#include <cinttypes>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include "port/win32/win32_host.h"

void PortDescribeAddress(u32 address, u32, char* out, size_t capacity) {
    PortWin32DescribeAddress(address, out, (u32)capacity);
}

extern "C" char __ImageBase[];
static u32 ImageBase() { return (u32)(uintptr_t)__ImageBase; }
#else
void PortDescribeAddress(u32 address, u32 size, char* out, size_t capacity) {
    // Stays as the answer if the map cannot be opened or nothing overlaps.
    snprintf(out, capacity, "something this program cannot name");
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps) return;
    char line[512];
    while (fgets(line, sizeof line, maps)) {
        unsigned long long lo, hi;
        int pathAt = 0;
        if (sscanf(line, "%llx-%llx %*s %*s %*s %*s %n", &lo, &hi, &pathAt) < 2) continue;
        // Compared in 64 bits, so a range ending at 4 GiB does not wrap to 0.
        if (hi <= address || lo >= (unsigned long long)address + size) continue;
        char* path = line + pathAt;
        path[strcspn(path, "\n")] = 0;
        snprintf(out, capacity, "%s (0x%08llX-0x%08llX)", *path ? path : "an anonymous mapping", lo, hi);
        break;
    }
    fclose(maps);
}

extern "C" char __executable_start[];
static u32 ImageBase() { return (u32)(uintptr_t)__executable_start; }
#endif

// An address below the base wraps to a huge difference and fails this one comparison.
bool PortInHostImage(u32 address) { return address - ImageBase() < 0x10000000u; }
