// Routines that a built part of the program calls but whose own code is not written yet.
// Each lives in the pending file of its layer (port/port_pending.cpp, game/game_pending.cpp,
// port/ostravel/ostravel_pending.cpp), logs its first call and returns the neutral value
// its caller expects.
#pragma once
#include "port/types.h"

// Counts a call of an unported routine; the first call logs it and counts it as distinct.
extern "C" void PortStubHit(const char* name, u32 hlvAddress, u32* callCounter);
// Number of distinct unported routines entered so far.
u32 PortStubsHit();

// Used at the top of a pending routine: PORT_PENDING("Name", 0x08012345).
#define PORT_PENDING(name, hlvAddress)              \
    do {                                            \
        static u32 sPendingCalls_;                  \
        PortStubHit(name, hlvAddress, &sPendingCalls_); \
    } while (0)
