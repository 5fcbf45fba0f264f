// The handheld's four PSG channels (two squares, wave, noise) and its output stage: PSG
// volume and panning, the two FIFO inputs, the bias and the 10-bit DAC.
#pragma once
#include "port/types.h"

constexpr u32 kPsgCyclesPerFrame = 1254;   // CPU cycles per 13,379 Hz output frame

// Called for every run of DAC samples with the same PSG levels: cycle offset of the run's
// end from the start of the render call, its length in cycles (whole DAC periods), and the
// PSG's left and right levels.
typedef void (*PsgTickHook)(u32 end, u32 span, s32 left, s32 right);

// Resets the sound registers to their power-on values.
void PortPsg_ResetIo();
void PortPsg_Init(u8* base);
void PortPsg_Latch();
// `count` stereo frames {left, right}; a null FIFO is silence.
void PortPsg_Render(const s8* fifoA, const s8* fifoB, s16* out, int count);
void PortPsg_SetTickHook(PsgTickHook fn);
void PortPsg_DacRegs(u16* soundcntH, u16* bias, int* on);
void PortPsg_Run(u32 cycles);
int PortPsg_ChannelOn(int channel);
int PortPsg_ChannelLevel(int channel);
