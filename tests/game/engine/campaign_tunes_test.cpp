// The test campaign's tunes through the sound driver and the per-VBlank audio path: what the
// mixer hands the platform's audio stream while the test chapter's song or the opening
// conversation's song or an interface sound plays is sound, and a silent row of the song
// table gives silence.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "game/engine/gamectrl.h"
#include "port/audio.h"
#include "tests/port/sound_fixture.h"
#include "tools/testcart/testcart.h"

namespace {

std::vector<s16> gHeard;

const PortAudioStream kListeningStream = {
    [](u32, int) { return 1; },
    [](u32) {},
    []() { return (u32)0; },
    [](int) {},
    [](const s16* frames, u32 count) { gHeard.insert(gHeard.end(), frames, frames + 2 * count); },
    [](double) {},
};

class CampaignTuneTest : public testing::Test {
protected:
    void SetUp() override {
        gHeard.clear();
        unsetenv("MV8PC_AUDIO");
        PortAudioOut_SetStream(&kListeningStream);
        PortAudioOut_Init();
        ResetSoundMachine();
        PortAudio_Init();
        sx4SoundInit();
    }
    void TearDown() override {
        sx4MPlayAllStop();
        RestorePlatformAudioStream();
    }

    // The song played for some seconds: the loudest sample of each second heard.
    std::vector<int> Listen(int song, int seconds) {
        sx4SongNumStart((u16)song);
        std::vector<int> peaks;
        for (int s = 0; s < seconds; s++) {
            gHeard.clear();
            for (int i = 0; i < 60; i++) RunSoundVBlank();
            int peak = 0;
            for (s16 v : gHeard) peak = std::max(peak, std::abs((int)v));
            peaks.push_back(peak);
            EXPECT_GT(gHeard.size(), 0u) << "nothing reached the audio stream in second " << s;
        }
        return peaks;
    }
};

}  // namespace

TEST_F(CampaignTuneTest, TheTunesAndTheInterfaceSoundsSoundAndASilentRowDoesNot) {
    EXPECT_EQ(GetROMChapterStruct(0)->mapSongPlayer, kTestSongChapterTune) << "the test chapter's own song";
    struct Case {
        std::string what;
        int song;
        int seconds;   // each second of them heard (the interface sounds: the first one)
        bool audible;
    };
    std::vector<Case> cases = {
        {"the chapter's march", kTestSongChapterTune, 4, true},
        {"the conversation's tune", kTestSongTalkTune, 4, true},
        {"a silent row", kTestSongChapterTune + 1, 4, false},
    };
    for (int i = 0; i < kTestCartUiSongCount; i++)
        cases.push_back({"interface sound " + std::to_string(kTestCartUiSongs[i]), kTestCartUiSongs[i], 1, true});
    for (const Case& c : cases) {
        SetUp();
        const std::vector<int> peaks = Listen(c.song, c.seconds);
        for (size_t s = 0; s < peaks.size(); s++) {
            if (c.audible)
                EXPECT_GT(peaks[s], 1000) << c.what << ", second " << s;
            else
                EXPECT_EQ(peaks[s], 0) << c.what << ", second " << s;
        }
        sx4MPlayAllStop();
    }
}
