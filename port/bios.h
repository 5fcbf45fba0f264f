// The handheld's BIOS calls.
#pragma once
#include "port/types.h"

// Declares the copy and reset calls; SoftReset never returns.
void CpuSet(const void* src, void* dst, u32 control);
void CpuFastSet(const void* src, void* dst, u32 control);
void RegisterRamReset(u32 flags);
[[noreturn]] void SoftReset(u32 flags);
