// A fresh sound driver for each test: sound registers and driver records cleared, the
// driver started as the game starts it, the audio path set up without a device.
#pragma once
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include "port/audio.h"
#include "port/audio_hq.h"
#include "port/psg.h"
#include "port/sound_driver.h"

inline void ResetSoundMachine() {
    memset(gMPlayTracks, 0, sizeof(gMPlayTracks));
    memset(HlvPtr(0x03005410), 0, 0x030067A0 - 0x03005410);   // SoundInfo up to the last player
    memset(HlvPtr(HLV_IO_BASE + 0x60), 0, 0xE0 - 0x60);
    gBiosSoundInfoPtr = nullptr;
    PortPsg_ResetIo();
    PortPsg_Init(HlvPtr(HLV_IO_BASE));
    PortHq_SetRow(0);
    PortHq_SetDump(0);
}

// Puts the platform's audio stream back for the tests after this one without opening the
// machine's sound device (the queue is left with no device), and checks that no test of
// the audio path brought SDL's audio up.
inline void RestorePlatformAudioStream() {
    PortAudioOut_SetStream(nullptr);
    setenv("MV8PC_AUDIO", "0", 1);
    PortAudioOut_Init();
    unsetenv("MV8PC_AUDIO");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "an audio test opened a sound device";
}

// One VBlank as the frame scheduler and the game's VBlank handler run it.
inline void RunSoundVBlank() {
    PortAudio_PreVBlank();
    sx4SoundVSync();
    sx4SoundMain();
    PortAudio_OnVBlank();
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSoundMachine();
        sx4SoundInit();
    }
    SoundInfo& info() { return gSoundInfo; }
};

// A song of the test's own making, built in host memory: up to four track streams.
struct TestSong {
    u32 headerWords[2 + 4];   // SongHeader and its track pointers
    u8 streams[4][128];
    VoiceRecord voices[4];
    SongHeader* header() { return reinterpret_cast<SongHeader*>(headerWords); }
};

inline void MakeTestSong(TestSong* s, u8 priority, std::initializer_list<std::initializer_list<u8>> streams) {
    memset(s, 0, sizeof(*s));
    SongHeader* h = s->header();
    h->trackCount = (u8)streams.size();
    h->priority = priority;
    h->voices = s->voices;
    int i = 0;
    for (auto& st : streams) {
        memcpy(s->streams[i], st.begin(), st.size());
        h->tracks[i] = s->streams[i];
        i++;
    }
}
