// The sound room's shuffle set-up over every row available, and one frame of its level meters.
#include <benchmark/benchmark.h>
#include <cstring>
#include "game/ui/soundroom.h"
#include "port/sound_types.h"

namespace {

void BM_SoundRoomShuffleSetUp(benchmark::State& state) {
    SoundRoomProc room{};
    memset(room.available, 0xFF, sizeof room.available);
    room.available[3] &= 0x7FFFFFFF;   // 127 rows
    u32 clock = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SoundRoom_BuildShuffle(&room, clock++));
}
BENCHMARK(BM_SoundRoomShuffleSetUp);

void BM_SoundRoomLevelMeterFrame(benchmark::State& state) {
    static s8 right[kPcmRingSide], left[kPcmRingSide];
    for (int i = 0; i < kPcmRingSide; i++) {
        right[i] = (s8)(i * 7);
        left[i] = (s8)(i * 3);
    }
    int position = 0;
    for (auto _ : state) SoundRoom_VolumeGraphStep(right, left, &position);
}
BENCHMARK(BM_SoundRoomLevelMeterFrame);

}  // namespace
