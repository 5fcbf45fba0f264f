// The test cartridge's event engine and flow commands (cart_events.cpp).
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08C80000-0x08CBFFFF.
constexpr u32 kTestCartEventsArea = 0x08C80000;
constexpr u32 kTestCartEventsAreaEnd = 0x08CC0000;
void WriteTestCartEvents(u8* image);
