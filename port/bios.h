// The handheld's BIOS calls as ordinary functions with the handheld's results: block copies
// and fills, decompression, division, square root, arctangent, affine set-ups and resets.
#pragma once
#include "port/types.h"

// Control word of CpuSet and CpuFastSet.
constexpr u32 CPU_SET_COUNT_MASK = 0x1FFFFF;
constexpr u32 CPU_SET_FILL = 1u << 24;
constexpr u32 CPU_SET_32BIT = 1u << 26;

void CpuSet(const void* src, void* dst, u32 control);
void CpuFastSet(const void* src, void* dst, u32 control);

// The BIOS has a work-RAM and a VRAM variant of each; here they are one routine.
void LZ77UnComp(const void* src, void* dst);
void LZ77UnCompWram(const void* src, void* dst);
void LZ77UnCompVram(const void* src, void* dst);
void RLUnComp(const void* src, void* dst);
void RLUnCompWram(const void* src, void* dst);
void RLUnCompVram(const void* src, void* dst);
void HuffUnComp(const void* src, void* dst);

// Header word of a compressed stream: format in bits 4-7, unpacked size in bits 8-31.
enum BiosCompressionFormat { BIOS_COMP_RAW = 0, BIOS_COMP_LZ77 = 1, BIOS_COMP_HUFFMAN = 2, BIOS_COMP_RL = 3 };

// RegisterRamReset flag bits.
enum RegisterRamResetFlags : u32 {
    RESET_EWRAM = 0x01,
    RESET_IWRAM = 0x02,
    RESET_PALETTE = 0x04,
    RESET_VRAM = 0x08,
    RESET_OAM = 0x10,
    RESET_SIO_REGS = 0x20,
    RESET_SOUND_REGS = 0x40,
    RESET_REGS = 0x80,
    RESET_ALL = 0xFF,
};
void RegisterRamReset(u32 flags);
[[noreturn]] void SoftReset(u32 flags);
void SoundBiasReset();
void SoundBiasSet();

s32 Div(s32 numerator, s32 denominator);
s32 DivRem(s32 numerator, s32 denominator);
s32 DivArm(s32 denominator, s32 numerator);
// Quotient and remainder as the BIOS leaves them; the zero cases other than 0, 1 and -1
// never return (name is the call that was made, caller its code address).
void PortBiosDivRegs(const char* name, s32 numerator, s32 denominator, u32 caller, s32* quotient,
                     s32* remainder);

u16 Sqrt(u32 value);

// Where a stream read from src may end and its output at dst may reach: the end of the
// handheld region holding the address (the loaded image for the cartridge), or the top of
// the address space for the program's own memory.
u64 PortBiosRegionEnd(u32 address);
// t is a 1.14 fixed-point tangent in -1..1; the result is an angle, 0x10000 = one turn.
s32 ArcTan(s32 t);
u16 ArcTan2(s16 x, s16 y);

// Entry i of the BIOS sine table: 16384 x sin(2 pi i / 256), truncated; cosine is i + 64.
s16 BiosSine(u32 index);

struct BgAffineSrcData {
    s32 texX;
    s32 texY;
    s16 scrX;
    s16 scrY;
    s16 sx;
    s16 sy;
    u16 alpha;
    u16 padding;
};
static_assert(sizeof(BgAffineSrcData) == 20);
static_assert(offsetof(BgAffineSrcData, scrX) == 8 && offsetof(BgAffineSrcData, alpha) == 16);

struct BgAffineDstData {
    s16 pa, pb, pc, pd;
    s32 dx;
    s32 dy;
};
static_assert(sizeof(BgAffineDstData) == 16);
static_assert(offsetof(BgAffineDstData, dx) == 8);

struct ObjAffineSrcData {
    s16 xScale;
    s16 yScale;
    u16 rotation;
    u16 padding;
};
static_assert(sizeof(ObjAffineSrcData) == 8);

void BgAffineSet(const BgAffineSrcData* src, BgAffineDstData* dst, s32 count);
void ObjAffineSet(const ObjAffineSrcData* src, void* dst, s32 count, s32 strideBytes);
