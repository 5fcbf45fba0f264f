// Host faults: writes into the handheld's BIOS area are skipped as the handheld ignores
// them; every other fault is reported and ends the program.
#pragma once
#include <csignal>
#include "port/types.h"

void PortInstallFaultHandlers();
void OnFault(int signal, siginfo_t* info, void* context);
// Length of a writing instruction whose length the handler knows how to measure, or 0.
u32 PortMeasureBiosWrite(const u8* code);
// Distinct instruction sites whose BIOS-area writes were dropped (at most 64 are listed).
u32 PortDroppedWriteSites();
