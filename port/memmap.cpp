#include "port/memmap.h"
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "port/hostos.h"
#include "port/log.h"
#include "port/psg.h"
#include "port/sha1.h"
#include "port/ostravel/ostravel_savestate.h"

static const MemRegion sRegions[HLV_REGION_COUNT] = {
    {"EWRAM", HLV_EWRAM_BASE, HLV_EWRAM_SIZE, 0},
    {"IWRAM", HLV_IWRAM_BASE, HLV_IWRAM_SIZE, 0},
    {"IO", HLV_IO_BASE, HLV_IO_SIZE, 0},
    {"PLTT", HLV_PLTT_BASE, HLV_PLTT_SIZE, 0},
    {"VRAM", HLV_VRAM_BASE, HLV_VRAM_SIZE, 0},
    {"OAM", HLV_OAM_BASE, HLV_OAM_SIZE, 0},
    {"ROM", HLV_ROM_BASE, HLV_ROM_SIZE, 0},
    {"SRAM", HLV_SRAM_BASE, HLV_SRAM_SIZE, 0},
};

static u32 sMapped;
static u32 sRomSize;
void (*gPortAfterRomLoad)(const char* path) = nullptr;
PORT_STATE_SESSION(sMapped)
PORT_STATE_SESSION(sRomSize)
PORT_STATE_SESSION(gPortAfterRomLoad)

int PortMemReserveRegion(int index) {
    const MemRegion& r = sRegions[index];
    void* want = HlvPtr(r.base);
    void* got = mmap(want, r.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == want) {
        PortLog("[mem] %-5s 0x%08X +0x%07X reserved%s\n", r.name, r.base, r.size, "");
        sMapped |= 1u << index;
        return 0;
    }
    int err = errno;
    if (got != MAP_FAILED) {
        // A kernel that ignores the no-replace flag may place the mapping elsewhere.
        munmap(got, r.size);
        err = EEXIST;
    }
    char owner[600];
    PortDescribeAddress(r.base, r.size, owner, sizeof owner);
    PortLog("[mem] %-5s 0x%08X +0x%07X RESERVATION FAILED: %s\n", r.name, r.base, r.size, strerror(err));
    PortLog("[mem] that address is already used by %s. The game needs it free; another program may have put this "
            "there (an overlay, a recorder, security software). Close it, or report this log.\n",
            owner);
    return -1;
}

int PortMemRegion(int index, const char** name, u32* base, u32* size) {
    if (index < 0 || index >= HLV_REGION_COUNT) return 0;
    *name = sRegions[index].name;
    *base = sRegions[index].base;
    *size = sRegions[index].size;
    return 1;
}

int PortMemInHlvMap(u32 address) {
    for (int i = 0; i < HLV_REGION_COUNT; i++)
        if ((sMapped >> i & 1) && address >= sRegions[i].base && address - sRegions[i].base < sRegions[i].size)
            return 1;
    return 0;
}

u32 PortRomSize() { return sRomSize; }

bool HeaderIsMv8Usa(const void* data, size_t length) {
    const char* p = static_cast<const char*>(data);
    return length >= 192 && memcmp(p + 0xA0, "MORVANDELL2E", 12) == 0 && memcmp(p + 0xAC, "HMVE", 4) == 0;
}

const char* PortRomSha1() { return gPortRomSha1Text; }

void PortSha1Hex(const void* data, size_t length, char out[41]) {
    Sha1Ctx ctx;
    Sha1Init(&ctx);
    Sha1Add(&ctx, data, length);
    Sha1Hex(&ctx, out);
}

// Opens an image for reading. Only a plain file is taken: a folder would only read as a
// header mismatch, and a pipe without a writer would keep the open waiting for ever, so the
// path is opened without waiting and looked at before anything is read. Null when it cannot
// be opened, with the reason in *why (the system's error text, or what the path names).
static FILE* OpenImage(const char* path, const char** why) {
    struct stat st;
    int fd = -1;
    FILE* f = nullptr;
#ifdef _WIN32
    bool named = stat(path, &st) == 0;   // no pipes live among the files here
    if (named && S_ISREG(st.st_mode)) f = fopen(path, "rb");
#else
    fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    bool named = fd >= 0 && fstat(fd, &st) == 0;
    if (named && S_ISREG(st.st_mode)) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        f = fdopen(fd, "rb");
    }
#endif
    if (f) return f;
    int err = errno;
    if (fd >= 0) close(fd);
    if (named && !S_ISREG(st.st_mode))
        *why = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a plain file (a pipe, a device or a socket)";
    else
        *why = strerror(err);
    return nullptr;
}

int PortRomFileKind(const char* path, char digestOut[41]) {
    digestOut[0] = 0;
    const char* why;
    FILE* f = OpenImage(path, &why);
    if (!f) return ROM_FILE_BAD_HEADER;
    static u8 buf[65536];
    Sha1Ctx ctx;
    Sha1Init(&ctx);
    u64 total = 0;
    bool headerChecked = false, readError = false;
    for (;;) {
        size_t n = fread(buf, 1, sizeof buf, f);
        if (n == 0) {
            readError = ferror(f) != 0;
            break;
        }
        if (!headerChecked) {
            // The first read of a regular file fills the buffer unless the file is shorter.
            if (!HeaderIsMv8Usa(buf, n)) {
                fclose(f);
                return ROM_FILE_BAD_HEADER;
            }
            headerChecked = true;
        }
        total += n;
        if (total > HLV_ROM_IMAGE_SIZE) break;
        Sha1Add(&ctx, buf, n);
    }
    fclose(f);
    if (!headerChecked) return ROM_FILE_BAD_HEADER;
    if (readError || total != HLV_ROM_IMAGE_SIZE) return ROM_FILE_BAD_SIZE;
    Sha1Hex(&ctx, digestOut);
    return strcmp(digestOut, PortRomSha1()) == 0 ? ROM_FILE_OK : ROM_FILE_BAD_DIGEST;
}

// An image of exactly the supported size is mapped privately from its file over the start of
// the ROM region (reserved by us): pages come in as they are read and the ones never written
// stay clean, shared with the page cache; the relocation pass writes into its pages, which
// then become private copies. Elsewhere, or when the mapping is refused, the image is read.
static bool MapImage(FILE* f, u8* rom) {
#ifdef __linux__
    struct stat st;
    const int fd = fileno(f);
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != (off_t)HLV_ROM_IMAGE_SIZE) return false;
    void* got = mmap(rom, HLV_ROM_IMAGE_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0);
    if (got == rom) return true;
    if (got != MAP_FAILED) munmap(got, HLV_ROM_IMAGE_SIZE);
    // MAP_FIXED failing leaves the range as it was: still our anonymous reservation.
    return false;
#else
    (void)f;
    (void)rom;
    return false;
#endif
}

int PortMemInit(const char* imagePath) {
    for (int i = 0; i < HLV_REGION_COUNT; i++)
        if (PortMemReserveRegion(i) != 0) return -1;

    memset(HlvPtr(HLV_SRAM_BASE), 0xFF, HLV_SRAM_SIZE);
    HLV_REG16(REG_ADDR_KEYINPUT) = 0x03FF;
    HLV_REG16(REG_ADDR_WAITCNT) = 0;
    HLV_REG16(REG_ADDR_DISPCNT) = 0x0080;
    HLV_REG16(REG_ADDR_BG2PA) = 0x0100;
    HLV_REG16(REG_ADDR_BG2PD) = 0x0100;
    HLV_REG16(REG_ADDR_BG3PA) = 0x0100;
    HLV_REG16(REG_ADDR_BG3PD) = 0x0100;
    PortPsg_ResetIo();

    const char* why;
    FILE* f = OpenImage(imagePath, &why);
    if (!f) {
        PortLog("[mem] cannot open ROM '%s': %s\n", imagePath, why);
        return -1;
    }
    u8* rom = HlvPtr(HLV_ROM_BASE);
    const bool mapped = MapImage(f, rom);
    size_t total = mapped ? HLV_ROM_IMAGE_SIZE : 0;
    while (!mapped && total < HLV_ROM_SIZE) {
        size_t n = fread(rom + total, 1, HLV_ROM_SIZE - total, f);
        if (n == 0) break;
        total += n;
    }
    bool more = !mapped && total == HLV_ROM_SIZE && fgetc(f) != EOF;
    fclose(f);
    sRomSize = (u32)total;

    if (!HeaderIsMv8Usa(rom, total)) {
        PortLog("[mem] '%s' is not MV8 (USA): header mismatch\n", imagePath);
        return -1;
    }
    if (total != HLV_ROM_IMAGE_SIZE) {
        PortLog("[mem] '%s' has the MV8 (USA) header but is %u bytes%s, not 16,777,216 (16 MiB): an incomplete or "
                "damaged copy of the ROM. Copy (dump) the ROM from the cartridge again.\n",
                imagePath, (u32)total, more ? " or more" : "");
        return -1;
    }
    if (PortRomSha1()[0] == 0) {
        // A build made without the supported image's digest can accept no image at all.
        PortLog("[mem] this program was built without the original ROM's SHA-1 (configure with "
                "-DMV8PC_ROM_SHA1=<40 hex digits>), so it cannot accept '%s'\n", imagePath);
        return -1;
    }
    char digest[41];
    PortSha1Hex(rom, total, digest);
    if (strcmp(digest, PortRomSha1()) != 0) {
        PortLog("[mem] '%s' has the MV8 (USA) header and size, but not the original ROM's contents: its SHA-1 is %s, "
                "the original's %s. It is a changed ROM (a hack, a translation or a patch) or a damaged copy; the port "
                "runs only the original MV8 (USA) ROM.\n",
                imagePath, digest, PortRomSha1());
        return -1;
    }
    PortLog("[mem] ROM '%s' loaded, %u bytes, header MORVANDELL2E/HMVE OK, SHA-1 %s OK\n", imagePath, (u32)total,
            digest);
    if (gPortAfterRomLoad) gPortAfterRomLoad(imagePath);
    PortApplyRomRelocs();
    return 0;
}

void PortApplyRomRelocs() {
    u32 replaced = 0, alreadyRight = 0, leftAlone = 0;
    for (u32 i = 0; i < gPortRomRelocCount; i++) {
        const RomReloc& r = gPortRomRelocs[i];
        u32 want = r.target + r.addend;
        bool inside = r.location >= HLV_ROM_BASE && r.location - HLV_ROM_BASE <= sRomSize &&
                      sRomSize - (r.location - HLV_ROM_BASE) >= 4;
        u32* word = HlvPtr<u32>(r.location);
        if (!inside || *word != r.expected) {
            if (leftAlone++ < 4) PortLog("[reloc] ROM word at 0x%08X is not 0x%08X, left alone\n", r.location, r.expected);
            continue;
        }
        if (*word == want) {
            alreadyRight++;
            continue;
        }
        *word = want;
        replaced++;
    }
    PortLog("[reloc] %u ROM pointer words in the table: %u now point at host code or data, %u already right, %u left "
            "alone (ROM mismatch)\n",
            gPortRomRelocCount, replaced, alreadyRight, leftAlone);
}

u32 PortRomHlvWord(u32 location) {
    u32 current = *HlvPtr<u32>(location);
    u32 lo = 0, hi = gPortRomRelocCount;
    while (lo < hi) {
        u32 mid = lo + (hi - lo) / 2;
        const RomReloc& r = gPortRomRelocs[mid];
        if (r.location == location) return current == r.target + r.addend ? r.expected : current;
        if (r.location < location) lo = mid + 1;
        else hi = mid;
    }
    return current;
}

u32 PortRomHlvAddressOf(const void* hostAddress) {
    u32 host = (u32)(uintptr_t)hostAddress;
    for (u32 i = 0; i < gPortRomRelocCount; i++)
        if (gPortRomRelocs[i].target == host && gPortRomRelocs[i].addend == 0) return gPortRomRelocs[i].expected;
    return 0;
}
