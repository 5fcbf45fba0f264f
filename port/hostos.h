// The few operating-system services the portable core needs beyond the C library.
#pragma once
#include "port/types.h"

// Describes what occupies [address, address + size) in this process, for error messages.
void PortDescribeAddress(u32 address, u32 size, char* out, size_t capacity);

// 1 when the address lies in the program's own image (the 256 MiB from its base).
bool PortInHostImage(u32 address);
