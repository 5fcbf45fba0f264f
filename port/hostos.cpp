#include "port/hostos.h"
#include <cinttypes>
#include <cstdio>
#include <cstring>

void PortDescribeAddress(u32 address, u32 size, char* out, size_t capacity) {
    snprintf(out, capacity, "something this program cannot name");
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps) return;
    char line[512];
    while (fgets(line, sizeof line, maps)) {
        unsigned long long lo, hi;
        int pathAt = 0;
        if (sscanf(line, "%llx-%llx %*s %*s %*s %*s %n", &lo, &hi, &pathAt) < 2) continue;
        if (hi <= address || lo >= (unsigned long long)address + size) continue;
        char* path = line + pathAt;
        path[strcspn(path, "\n")] = 0;
        snprintf(out, capacity, "%s (0x%08llX-0x%08llX)", *path ? path : "an anonymous mapping", lo, hi);
        break;
    }
    fclose(maps);
}

extern "C" char __executable_start[];

bool PortInHostImage(u32 address) { return address - (u32)(uintptr_t)__executable_start < 0x10000000u; }
