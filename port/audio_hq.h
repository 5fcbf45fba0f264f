// The high-quality re-render: 896 stereo frames per VBlank at 53,516 Hz in floats, following
// the same driver state as the handheld mixer.
#pragma once
#include "port/sound_types.h"

constexpr int kHqFrames = 896;
constexpr int kHqSlots = 8;
constexpr int kHqChannels = 16;
constexpr u32 kHqRate = 53516;

void PortHq_SetRow(int on);
void PortHq_SetDump(int on);
int PortHq_Active();
int PortHq_Playing();
void PortHq_Reset();
// From the mixer: once per VBlank, then once per mixed channel.
void PortHq_Frame(int slot, int samples, int reverb, int neighbour);
void PortHq_Channel(int index, const SampleHeader* sample, const s8* readPos, u32 phase, u32 step, int fixed,
                    int looped, int envRight, int envLeft, int started);
// The float lane matching a FIFO slice at `offset` into the PCM ring (of `side` samples a
// side), or null.
const float* PortHq_LaneAt(u32 offset, u32 side);
void PortHq_PsgBegin();
void PortHq_Render(const float* laneA, const float* laneB, s16* out, int count);
