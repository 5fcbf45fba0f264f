/*
 * Logs an unported routine's first call and counts distinct routines, telling a first call by the
 * zero in the caller's own counter.
 */
#include "port/stub.h"
#include "port/log.h"
#include "port/startup.h"
#include "port/ostravel/ostravel_savestate.h"

static u32 sStubsHit;
PORT_STATE_SESSION(sStubsHit)

extern "C" void PortStubHit(const char* name, u32 hlvAddress, u32* callCounter) {
    if ((*callCounter)++ == 0) {
        PortLog("[stub] %-40s HLV 0x%08X  (first call, frame %u)\n", name, hlvAddress, gPortFrameCount);
        sStubsHit++;
    }
}

u32 PortStubsHit() { return sStubsHit; }
