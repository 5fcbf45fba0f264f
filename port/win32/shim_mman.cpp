// Anonymous memory mappings on top of the Windows memory manager.
#include <windows.h>
#include <sys/mman.h>
#include <cerrno>
#include "port/win32/win32_host.h"

// Serves mmap and munmap from VirtualAlloc and VirtualFree. A fixed request first looks for a row
// in sHlv that still holds its base as reserved memory and then only commits it; other requests
// reserve and commit in one call. Failures come back as MAP_FAILED with errno set. Windows has no
// write-only page protection, so PROT_WRITE alone gives read and write.
static DWORD PageProtection(int protection) {
    bool r = protection & PROT_READ, w = protection & PROT_WRITE, x = protection & PROT_EXEC;
    if (x && w) return PAGE_EXECUTE_READWRITE;
    if (x) return PAGE_EXECUTE_READ;
    if (w) return PAGE_READWRITE;
    if (r) return PAGE_READONLY;
    return PAGE_NOACCESS;
}

// The row the entry reserved at exactly this base, not committed yet, big enough.
static HlvReservation* ReservedRow(u32 base, u32 size) {
    for (u32 i = 0; i < sHlvCount; i++) {
        HlvReservation& r = sHlv[i];
        if (r.base == base && r.reserved && !r.committed && size <= r.size) return &r;
    }
    return nullptr;
}

extern "C" void* mmap(void* address, size_t size, int protection, int flags, int descriptor, off_t offset) {
    if (!(flags & MAP_ANONYMOUS) || descriptor != -1 || size == 0) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    DWORD protect = PageProtection(protection);
    if (flags & (MAP_FIXED | MAP_FIXED_NOREPLACE)) {
        u32 want = (u32)(uintptr_t)address;
        if (HlvReservation* row = ReservedRow(want, (u32)size)) {
            if (VirtualAlloc(address, size, MEM_COMMIT, protect) == address) {
                row->committed = 1;
                return address;
            }
        }
        void* got = VirtualAlloc(address, size, MEM_RESERVE | MEM_COMMIT, protect);
        if (got == address) return got;
        // VirtualAlloc rounds a new reservation down to 64 KiB: 0x12345000 would give 0x12340000,
        // which is not the place asked for, so it is released again.
        if (got) {
            VirtualFree(got, 0, MEM_RELEASE);
            errno = EEXIST;
            return MAP_FAILED;
        }
        if (want % 0x10000 != 0) {
            errno = EINVAL;
            return MAP_FAILED;
        }
        MEMORY_BASIC_INFORMATION mbi;
        // A free range means the system could not supply the memory; any other state means the
        // address is taken.
        bool isFree = VirtualQuery(address, &mbi, sizeof mbi) && mbi.State == MEM_FREE;
        errno = isFree ? ENOMEM : EEXIST;
        return MAP_FAILED;
    }
    void* got = address ? VirtualAlloc(address, size, MEM_RESERVE | MEM_COMMIT, protect) : nullptr;
    if (!got) got = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, protect);
    if (!got) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    return got;
}

// The length is ignored: MEM_RELEASE frees a whole allocation and needs its base address, so part
// of a mapping cannot be given back.
extern "C" int munmap(void* address, size_t) {
    if (!VirtualFree(address, 0, MEM_RELEASE)) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}
