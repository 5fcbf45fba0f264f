// Music control over the sound driver and the test cartridge's songs: what the two BGM
// players do frame by frame through a start, change, override and restore; the music-off
// option; volume changes and music changes; the channel limit.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "game/bmap/playst.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tests/port/sound_fixture.h"
#include "tools/testcart/testcart.h"

namespace {

class MusicTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSoundMachine();
        sx4SoundInit();
        Proc_Init();
        gSoundSt = {};
        Sound_SetDefaultMaxNumChannels();
        gPlaySt.config = 0;
        sMusicProc1 = nullptr;
        sMusicProc2 = nullptr;
        frame = 0;
    }
    void TearDown() override { Proc_Init(); }

    // One frame: the procs of tree 3, then the driver's VBlank work.
    void Frame() {
        frame++;
        Proc_Run(gProcTreeRootArray[3]);
        sx4SoundMain();
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    int frame;
};

// The song table row a player holds, or -1.
int SongOf(const MPlayInfo& p) {
    for (int n = 0; n < kTestSongCount; n++)
        if (p.song && p.song == SongTable()[n].header) return n;
    return -1;
}

std::string PlayerState(const MPlayInfo& p) {
    if (!p.song) return "-";
    const char* state;
    if (p.status & 0x80000000)   // a temporary fade-out leaves its mark in the level's bit 0
        state = (p.status & 0xFFFF) && (p.fadeLevel & 1) ? "paused" : "stopped";
    else if (p.fadeStep)
        state = (p.fadeLevel & 2) ? "fadein" : "fadeout";
    else
        state = "play";
    return std::to_string(SongOf(p)) + " " + state;
}

// Both players and the sound state, as one line.
std::string Snapshot() {
    char st[64];
    snprintf(st, sizeof st, "song %d %s remembered %d", gSoundSt.currentSong, gSoundSt.playing ? "on" : "off",
             gSoundSt.rememberedSong);
    return PlayerState(gMPlayInfo_BGM1) + " | " + PlayerState(gMPlayInfo_BGM2) + " | " + st;
}

u8 Volume(const MPlayInfo& p) { return p.tracks[0].volumeExt; }

TEST_F(MusicTest, StartChangeOverrideAndRestoreDriveThePlayersFrameByFrame) {
    // The calls, each right after its frame ran; the test songs play on BGM2.
    const std::map<int, void (*)()> calls = {
        {0, [] { StartBgm(10, nullptr); }},
        {10, [] { StartBgm(20, nullptr); }},   // fade at speed 3 (48 frames), start 49 frames on
        {70, [] { OverrideBgm(30); }},          // BGM2 pauses (from 257: 17 steps); 30 on BGM1 33 on
        {130, [] { RestoreBgm(); }},            // BGM1 fades out (48), BGM2 fades in at 6 (96)
    };
    // Every frame on which the line changes, and the line from then on.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "- | 10 play | song 10 on remembered 0"},
        {10, "- | 10 fadeout | song 10 off remembered 0"},
        {58, "- | 10 stopped | song 10 off remembered 0"},
        {59, "- | 20 play | song 20 on remembered 0"},
        {70, "- | 20 fadeout | song 20 off remembered 20"},
        {103, "30 play | 20 fadeout | song 30 on remembered 20"},
        {121, "30 play | 20 paused | song 30 on remembered 20"},
        {130, "30 fadeout | 20 fadein | song 20 on remembered 0"},
        {178, "30 stopped | 20 fadein | song 20 on remembered 0"},
        {226, "30 stopped | 20 play | song 20 on remembered 0"},
    };
    std::vector<std::pair<int, std::string>> seen;
    for (; frame <= 240; Frame()) {
        if (calls.count(frame)) calls.at(frame)();
        std::string line = Snapshot();
        if (seen.empty() || seen.back().second != line) seen.push_back({frame, line});
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(MusicTest, TheSongThatPlaysIsNotStartedAgain) {
    StartBgm(10, nullptr);
    Frames(5);
    StartBgm(10, nullptr);
    Frames(5);
    EXPECT_EQ(PlayerState(gMPlayInfo_BGM2), "10 play");
    EXPECT_EQ(Proc_Find(gMusicProc3Script), nullptr);
    RestoreBgm();   // nothing remembered: nothing happens
    Frames(5);
    EXPECT_EQ(PlayerState(gMPlayInfo_BGM1), "-");
    EXPECT_EQ(PlayerState(gMPlayInfo_BGM2), "10 play");
}

TEST_F(MusicTest, MusicOffStopsFadeInOverrideRestoreAndDelaysButNotTheCoreStart) {
    gPlaySt.config |= kPlayStConfigMusicOff;
    StartBgmFadeIn(10, 2, nullptr);
    StartBgm(11, nullptr);
    StartSongDelayed(12, 0, nullptr);
    Frames(4);
    EXPECT_EQ(PlayerState(gMPlayInfo_BGM2), "-");
    EXPECT_EQ(gSoundSt.currentSong, 0);
    EXPECT_EQ(Proc_Find(sMusicProc1Script), nullptr);
    EXPECT_EQ(Proc_Find(gMusicProc3Script), nullptr);

    StartBgmCore(10, nullptr);
    Frames(2);
    EXPECT_EQ(Snapshot(), "- | 10 play | song 10 on remembered 0");
    gSoundSt.rememberedSong = 20;
    OverrideBgm(30);
    RestoreBgm();
    MakeBgmOverridePersist();
    Frames(40);
    EXPECT_EQ(Snapshot(), "- | 10 play | song 10 on remembered 20");
    PlaySong(11, &gMPlayInfo_BGM1);
    Frames(1);
    EXPECT_EQ(PlayerState(gMPlayInfo_BGM1), "11 play");
}

TEST_F(MusicTest, AFadeInRampsTheVolumeOverSixteenFramesASpeedStep) {
    StartBgmFadeIn(10, 1, nullptr);
    ASSERT_NE(sMusicProc1, nullptr);
    EXPECT_EQ(Volume(gMPlayInfo_BGM2), 0);
    std::vector<int> volumes;
    for (int i = 0; i < 17; i++) {
        Frame();
        volumes.push_back(Volume(gMPlayInfo_BGM2));
    }
    // Linear from 0 by 256/16 a frame (a quarter of it in the track's volume byte); the last
    // frame sets the volume of the clock before the end.
    const std::vector<int> expected = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 60};
    EXPECT_EQ(volumes, expected);
    EXPECT_EQ(sMusicProc1, nullptr);
    EXPECT_EQ(Proc_Find(sMusicProc1Script), nullptr);
    EXPECT_EQ(Snapshot(), "- | 10 play | song 10 on remembered 0");
}

TEST_F(MusicTest, AVolumeChangeToSilenceForgetsTheCurrentAndTheRememberedSong) {
    StartBgm(10, nullptr);
    gSoundSt.rememberedSong = 20;
    StartBgmVolumeChange(256, 0, 8, nullptr);
    EXPECT_TRUE(IsMusicProc2Running());
    Frames(7);
    EXPECT_EQ(gSoundSt.currentSong, 10);
    EXPECT_LT(Volume(gMPlayInfo_BGM2), 64);
    Frames(1);
    EXPECT_EQ(Snapshot(), "- | 10 stopped | song 0 off remembered 0");
    EXPECT_EQ(sMusicProc2, nullptr);
    Frames(1);
    EXPECT_FALSE(IsMusicProc2Running());
}

TEST_F(MusicTest, ABreakingFadeOutEndsAVolumeChangeAndItsHandle) {
    StartBgm(10, nullptr);
    StartBgmVolumeChange(64, 256, 30, nullptr);
    Frames(3);
    Sound_FadeOutBGM(-1);
    EXPECT_EQ(sMusicProc2, nullptr);
    EXPECT_EQ(gMPlayInfo_BGM2.fadeStep, 6) << "speed below 0 is 6";
    Frames(2);
    EXPECT_FALSE(IsMusicProc2Running());
}

TEST_F(MusicTest, AMusicChangeFadesTheOldSongOutAndStartsTheNewOneAtItsVolume) {
    StartBgm(10, nullptr);
    ChangeBgm(20, 256, 128, 16, nullptr);
    EXPECT_TRUE(MusicProc4Exists());
    Frames(60);
    EXPECT_FALSE(MusicProc4Exists());
    EXPECT_EQ(Snapshot(), "- | 20 play | song 20 on remembered 0");
    EXPECT_EQ(Volume(gMPlayInfo_BGM2), 32);

    // The same song: only its volume changes; at equal volumes nothing starts at all.
    ChangeBgm(20, 128, 64, 8, nullptr);
    Frames(30);
    EXPECT_EQ(Snapshot(), "- | 20 play | song 20 on remembered 0");
    EXPECT_LT(Volume(gMPlayInfo_BGM2), 32);
    ChangeBgm(20, 64, 64, 8, nullptr);
    EXPECT_FALSE(MusicProc4Exists());
}

TEST_F(MusicTest, APausingFadeOutIsNotRepeatedByAnOverrideAndRestoreResumesIt) {
    StartBgm(10, nullptr);
    Frames(1);
    Sound_FadeOutBGMAlt(1);
    EXPECT_EQ(gSoundSt.fadedTemporarily, 1);
    Frames(17);
    EXPECT_EQ(Snapshot(), "- | 10 paused | song 10 off remembered 0");
    OverrideBgm(30);
    EXPECT_EQ(gMPlayInfo_BGM2.fadeStep, 0) << "already paused: no second fade";
    Frames(33);
    EXPECT_EQ(Snapshot(), "30 play | 10 paused | song 30 on remembered 10");
    RestoreBgm();
    Frames(96);
    EXPECT_EQ(Snapshot(), "30 stopped | 10 play | song 10 on remembered 0");
}

TEST_F(MusicTest, FadeOutAndResetEndsDelayedSongsAndForgetsBothSongs) {
    StartBgm(10, nullptr);
    gSoundSt.rememberedSong = 20;
    StartSongDelayed(30, 5, &gMPlayInfo_BGM1);
    sx4SongNumStart(kTestSongEffect);
    Sound_FadeOutBGMAndReset();
    Sound_FadeOutSE(0);
    EXPECT_EQ(Proc_Find(gMusicProc3Script), nullptr);
    EXPECT_EQ(gMPlayInfo_SE1_SYS1.fadeStep, 6) << "speed 0 is 6";
    Frames(16);
    EXPECT_EQ(Snapshot(), "- | 10 stopped | song 0 on remembered 0");
}

TEST_F(MusicTest, TheVolumeNamesAreCrossedAsTheGameHasThem) {
    StartBgm(10, nullptr);
    sx4SongNumStart(kTestSongEffect);   // on a sound-effect player
    Frames(1);
    Sound_SetSEVolume(128);
    EXPECT_EQ(Volume(gMPlayInfo_BGM2), 32);
    EXPECT_EQ(Volume(gMPlayInfo_SE1_SYS1), 64);
    Sound_SetBGMVolume(64);
    EXPECT_EQ(Volume(gMPlayInfo_SE1_SYS1), 16);
    EXPECT_EQ(Volume(gMPlayInfo_BGM2), 32);
}

TEST_F(MusicTest, SongsOfTheListTakeAnEighthChannelAndOthersGiveItBack) {
    struct Case {
        int song;
        int limitByte, channels;
    };
    const Case cases[] = {
        {64, 8, 8}, {65, 255, 7}, {1, 8, 8}, {2, 8, 8}, {3, 255, 7}, {66, 8, 8}, {67, 8, 8},
        {86, 8, 8}, {116, 8, 8}, {117, 255, 7}, {116, 8, 8}, {128, 8, 8}, {0, 255, 7},
    };
    for (const Case& c : cases) {
        PlaySong(c.song, nullptr);
        EXPECT_EQ(gSoundSt.channelLimit, c.limitByte) << c.song;
        EXPECT_EQ(gSoundInfo.pcmChannelLimit, c.channels) << c.song;
    }
}

}  // namespace

namespace {

// Every way a song reaches a player of the caller's choice refuses a number the song table
// holds no song for, as the driver's own start does: the players keep what they had.
TEST_F(MusicTest, ASongTheTableDoesNotHoldIsRefusedOnEveryPath) {
    struct Case {
        const char* name;
        void (*call)();
    };
    static const Case kCases[] = {
        {"PlaySong on BGM1", [] { PlaySong(0x7FFF, &gMPlayInfo_BGM1); }},
        {"PlaySong without a player", [] { PlaySong(0x7FFF, nullptr); }},
        {"StartBgmCore on BGM1", [] { StartBgmCore(0x7FFF, &gMPlayInfo_BGM1); }},
        {"StartBgmFadeIn on BGM1", [] { StartBgmFadeIn(0x7FFF, 2, &gMPlayInfo_BGM1); }},
        {"OverrideBgm", [] { OverrideBgm(0x7FFF); }},
        {"StartSongDelayed on BGM2", [] { StartSongDelayed(0x7FFF, 0, &gMPlayInfo_BGM2); }},
        {"StartBgm over a song on BGM1", [] { StartBgm(0x7FFF, &gMPlayInfo_BGM1); }},
        {"a song number past 16 bits", [] { PlaySong(0x18000, &gMPlayInfo_BGM1); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartBgm(10, nullptr);
        Frames(2);
        c.call();
        Frames(40);
        EXPECT_EQ(PlayerState(gMPlayInfo_BGM1), "-");
        EXPECT_NE(PlayerState(gMPlayInfo_BGM2), "-");
        EXPECT_EQ(SongOf(gMPlayInfo_BGM2), 10);
    }
}

}  // namespace
