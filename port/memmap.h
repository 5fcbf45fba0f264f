// The handheld's memory regions in this process, the cartridge image with its check and
// pointer relocation, and the bus view for reads and writes through unusual addresses.
#pragma once
#include "port/hlv_map.h"

struct MemRegion {
    const char* name;
    u32 base;
    u32 size;
    u32 mappedByLoader;   // 0 on this platform: every region is mapped here
};
static_assert(sizeof(MemRegion) == 16);

// One pointer word of the image that must point at the program's own code or data.
struct RomReloc {
    u32 location;   // handheld address of the word inside the image
    u32 expected;   // the word the supported image holds there
    u32 target;     // host address, or an address in handheld RAM
    u32 addend;     // byte offset added to target
};
static_assert(sizeof(RomReloc) == 16);
static_assert(offsetof(RomReloc, target) == 8 && offsetof(RomReloc, addend) == 12);

// Supplied by the program variant: the relocation table and the supported image's digest.
extern "C" const RomReloc gPortRomRelocs[];
extern "C" const u32 gPortRomRelocCount;
extern "C" const char gPortRomSha1Text[41];

// Called (when set) with the image path after the image passed its checks and before the
// relocations are applied.
extern "C" void (*gPortAfterRomLoad)(const char* path);

int PortMemInit(const char* imagePath);
// Reserves and commits one region at its base (step one of PortMemInit).
int PortMemReserveRegion(int index);
int PortMemRegion(int index, const char** name, u32* base, u32* size);
int PortMemInHlvMap(u32 address);
u32 PortRomSize();
bool HeaderIsMv8Usa(const void* data, size_t length);

enum RomFileKind { ROM_FILE_OK = 0, ROM_FILE_BAD_HEADER = 1, ROM_FILE_BAD_SIZE = 2, ROM_FILE_BAD_DIGEST = 3 };
int PortRomFileKind(const char* path, char digestOut[41]);
const char* PortRomSha1();
void PortSha1Hex(const void* data, size_t length, char out[41]);
void PortApplyRomRelocs();
u32 PortRomHlvWord(u32 location);
u32 PortRomHlvAddressOf(const void* hostAddress);

// Bus view: loads return what the handheld's bus gives at the address; `openBus` is the
// prefetched word of the calling code site, `biosWord` what the BIOS area reads as there.
u32 PortHlvLoad32(u32 address, u32 openBus, u32 biosWord);
u32 PortHlvLoad16(u32 address, u32 openBus, u32 biosWord);
u32 PortHlvLoad8(u32 address, u32 openBus, u32 biosWord);
void PortHlvStore8(u32 address, u8 value);
