// Audio per VBlank and the output queue, end to end with the test song and its dumps.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "port/sha1.h"
#include "tests/port/sound_fixture.h"
#include "tests/support/run_program.h"
#include "tools/testcart/testcart.h"

namespace {

// A stream whose fill level the test sets; records what the queue did with it.
struct FakeStream {
    u32 queued = 0;
    u32 lastRate = 0;
    std::vector<u32> pushes;     // frames per queue call
    std::vector<double> ratios;
    int paused = 1;
};
FakeStream gFake;

const PortAudioStream kFakeStream = {
    [](u32, int) { return 1; },
    [](u32 rate) { gFake.lastRate = rate; },
    []() { return gFake.queued; },
    [](int pause) { gFake.paused = pause; },
    [](const s16*, u32 count) { gFake.pushes.push_back(count); gFake.queued += count; },
    [](double ratio) { gFake.ratios.push_back(ratio); },
};

class AudioQueueTest : public testing::Test {
protected:
    s16 frames[2 * kHqFrames] = {};
    void SetUp() override {
        gFake = FakeStream{};
        unsetenv("MV8PC_AUDIO");
        PortAudioOut_SetStream(&kFakeStream);
        PortAudioOut_Init();
    }
    void TearDown() override { RestorePlatformAudioStream(); }
    PortAudioOutStats Stats() {
        PortAudioOutStats s;
        PortAudioOut_Stats(&s);
        return s;
    }
    void Push(u32 n = 224) { PortAudioOut_Push(frames, n); }
};

}  // namespace

TEST_F(AudioQueueTest, FillsToTargetThenPlays) {
    Push();
    Push();
    EXPECT_FALSE(Stats().playing);
    Push();
    EXPECT_TRUE(Stats().playing);
    EXPECT_EQ(gFake.paused, 0);
    // Running dry pauses it again.
    gFake.queued = 0;
    Push();
    EXPECT_EQ(Stats().underruns, 1u);
    EXPECT_FALSE(Stats().playing);
}

TEST_F(AudioQueueTest, DropsVBlanksAboveTwelveUntilBelowEight) {
    for (int i = 0; i < 3; i++) Push();
    ASSERT_TRUE(Stats().playing);
    struct { u32 level; bool queued; } steps[] = {
        {12 * 224, true},        // at 12 x 224: still queued
        {12 * 224 + 1, false},   // above: dropping starts
        {10 * 224, false},       // still dropping
        {8 * 224, false},        // at 8 x 224: still dropping
        {8 * 224 - 1, true},     // below: queued again
        {10 * 224, true},        // not dropping until above 12 again
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.level);
        gFake.queued = s.level;
        size_t before = gFake.pushes.size();
        Push();
        EXPECT_EQ(gFake.pushes.size() > before, s.queued);
    }
    EXPECT_EQ(Stats().dropped, 3u * 224);
}

TEST_F(AudioQueueTest, RateChangeSkipsTheDropTestFor30Pushes) {
    for (int i = 0; i < 3; i++) Push();
    gFake.queued = 100 * 896;
    for (int i = 0; i < 30; i++) PortAudioOut_PushRate(frames, 896, kHqRate);
    EXPECT_EQ(gFake.lastRate, kHqRate);
    EXPECT_EQ(Stats().dropped, 0u);
    PortAudioOut_PushRate(frames, 896, kHqRate);
    EXPECT_EQ(Stats().dropped, 896u);
}

TEST_F(AudioQueueTest, ServoIgnoresChangesOf00002OrLess) {
    for (int i = 0; i < 3; i++) Push();
    // The smoothed level moves 1/32 of the way per push; a queue just above the target
    // asks for ratio changes below the threshold.
    const u32 target = 3 * 224;
    // Each push queues 224 frames; the level after it is the target plus 20 frames, which
    // moves the ratio by less than 0.0002 over these pushes.
    for (int i = 0; i < 5; i++) {
        gFake.queued = target + 20 - 224;
        Push();
    }
    EXPECT_TRUE(gFake.ratios.empty());
    for (int i = 0; i < 3; i++) {
        gFake.queued = 12 * 224 - 224;
        Push();
    }
    ASSERT_FALSE(gFake.ratios.empty());
    EXPECT_GT(gFake.ratios.back(), 1.0002);
    EXPECT_LE(gFake.ratios.back(), 1.005);
}

// ---- End to end: the test song through the driver and the per-VBlank audio path ----

namespace {

std::string Sha1OfFile(const std::string& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    Sha1Ctx ctx;
    Sha1Init(&ctx);
    Sha1Add(&ctx, bytes.data(), bytes.size());
    char hex[41];
    Sha1Hex(&ctx, hex);
    return hex;
}

struct SongRun {
    std::vector<s16> lr;
    std::vector<u8> fifo;
    std::string lrSha1;
};

SongRun PlayTestSong(const std::string& dir, int vblanks, const char* hqPrefix = nullptr) {
    std::string prefix = dir + "/song";
    setenv("MV8PC_AUDIO_DUMP", prefix.c_str(), 1);
    if (hqPrefix) setenv("MV8PC_AUDIO_DUMP_HQ", hqPrefix, 1);
    else unsetenv("MV8PC_AUDIO_DUMP_HQ");
    ResetSoundMachine();
    PortAudio_Init();
    sx4SoundInit();
    sx4SongNumStart(kTestSongMain);
    for (int i = 0; i < vblanks; i++) RunSoundVBlank();
    PortAudio_Report();
    unsetenv("MV8PC_AUDIO_DUMP");
    unsetenv("MV8PC_AUDIO_DUMP_HQ");
    SongRun run;
    std::vector<unsigned char> bytes = ReadBytes(prefix + ".lr16");
    run.lr.resize(bytes.size() / 2);
    memcpy(run.lr.data(), bytes.data(), run.lr.size() * 2);
    run.fifo = ReadBytes(prefix + ".fifo8");
    run.lrSha1 = Sha1OfFile(prefix + ".lr16");
    return run;
}

class AudioSongTest : public testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        dir = MakeTempDir();
        gFake = FakeStream{};
        PortAudioOut_SetStream(&kFakeStream);
    }
    void TearDown() override { RestorePlatformAudioStream(); }
};

}  // namespace

TEST_F(AudioSongTest, TestSongDumpIsStableAndHasThePitchOfItsNote) {
    const int vblanks = 240;
    SongRun a = PlayTestSong(dir, vblanks);
    ASSERT_EQ(a.lr.size(), (size_t)vblanks * 448);
    ASSERT_EQ(a.fifo.size(), (size_t)vblanks * 448);
    SongRun b = PlayTestSong(dir, vblanks);
    EXPECT_EQ(a.lrSha1, b.lrSha1);
    // Any change to the driver, mixer or PSG model that alters the output shows here.
    EXPECT_EQ(a.lrSha1, "6933bd6a291a782d55c13b0fa4c3129b7aa82a43");

    // The held note sounds alone for its 96 ticks (one a VBlank at tempo 75): measure its
    // pitch on the left side from VBlank 4 to 90 by rising zero crossings.
    const int from = 4 * 224, to = 90 * 224;
    int crossings = 0, first = -1, last = -1;
    for (int i = from + 1; i < to; i++) {
        if (a.lr[2 * (i - 1)] < 0 && a.lr[2 * i] >= 0) {
            if (first < 0) first = i;
            last = i;
            crossings++;
        }
    }
    ASSERT_GT(crossings, 10);
    double measured = (crossings - 1) * 13379.0 / (last - first);
    // Key 60 on a sample whose key-60 rate is the output rate: one 32-sample period per
    // 32 output samples, scaled by the driver's step (627 x 13379 / 2^23).
    double expected = 13379.0 / kTestSoundSampleSize * (627.0 * 13379.0 / 8388608.0);
    EXPECT_NEAR(measured, expected, expected * 0.01);
    // The PSG track's square notes follow the held note: the FIFO slices carry the sample
    // and some VBlank after it has a square in the output while the FIFOs are silent.
    bool fifoSound = false;
    for (int i = 4 * 448; i < 90 * 448; i++) fifoSound |= a.fifo[i] != 0;
    EXPECT_TRUE(fifoSound);
}

TEST_F(AudioSongTest, HighQualityDumpedButNotPlayedWhenOnlyTheDumpIsOn) {
    std::string hq = dir + "/hq";
    PlayTestSong(dir, 60, hq.c_str());
    std::vector<unsigned char> bytes = ReadBytes(hq + ".lr16");
    EXPECT_EQ(bytes.size(), (size_t)60 * kHqFrames * 4);
    ASSERT_FALSE(gFake.pushes.empty());
    for (u32 n : gFake.pushes) EXPECT_EQ(n, 224u);
    EXPECT_EQ(gFake.lastRate, 0u);   // never switched to 53,516 Hz
    // The re-render carries the note: not all silence.
    bool sound = false;
    for (size_t i = 10 * kHqFrames * 4; i < bytes.size(); i++) sound |= bytes[i] != 0;
    EXPECT_TRUE(sound);
    // Any change to the re-render (interpolation, PSG filter, soft clip) shows here.
    EXPECT_EQ(Sha1OfFile(hq + ".lr16"), "cee86992aa78933d9bc589224f83223d0c8b32d3");
    EXPECT_FALSE(PortHq_Active());   // the report closed the dump
}

TEST_F(AudioSongTest, HighQualityPlayedWhenTheOptionIsOn) {
    PortHq_SetRow(1);
    setenv("MV8PC_AUDIO_DUMP", (dir + "/song").c_str(), 1);
    ResetSoundMachine();
    PortHq_SetRow(1);
    PortAudio_Init();
    sx4SoundInit();
    sx4SongNumStart(kTestSongMain);
    for (int i = 0; i < 10; i++) RunSoundVBlank();
    PortAudio_Report();
    unsetenv("MV8PC_AUDIO_DUMP");
    PortHq_SetRow(0);
    EXPECT_EQ(gFake.lastRate, kHqRate);
    ASSERT_FALSE(gFake.pushes.empty());
    EXPECT_EQ(gFake.pushes.back(), (u32)kHqFrames);
}

TEST_F(AudioSongTest, SoundRecordStartsAtTheGivenCounter) {
    std::string path = dir + "/rec.mv8s";
    setenv("MV8PC_SND_RECORD", path.c_str(), 1);
    setenv("MV8PC_SND_FROM", "0x64", 1);
    ResetSoundMachine();
    PortAudio_Init();
    sx4SoundInit();
    for (int i = 0; i < 105; i++) RunSoundVBlank();
    PortAudio_Report();
    unsetenv("MV8PC_SND_RECORD");
    unsetenv("MV8PC_SND_FROM");
    std::vector<unsigned char> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 5u * kSoundRecordSize);
    EXPECT_EQ(memcmp(bytes.data(), "MV8S", 4), 0);
    EXPECT_EQ(bytes[4], 1);
    u32 counter;
    memcpy(&counter, bytes.data() + 8, 4);
    EXPECT_EQ(counter, 100u);
    memcpy(&counter, bytes.data() + kSoundRecordSize + 8, 4);
    EXPECT_EQ(counter, 101u);
    u32 infoPtr;
    memcpy(&infoPtr, bytes.data() + 8144, 4);
    EXPECT_EQ(infoPtr, 0x03005410u);
}

TEST_F(AudioSongTest, BadDmaSourceSilencesThatFifo) {
    setenv("MV8PC_AUDIO_DUMP", (dir + "/song").c_str(), 1);
    ResetSoundMachine();
    PortAudio_Init();
    unsetenv("MV8PC_AUDIO_DUMP");
    sx4SoundInit();
    sx4SongNumStart(kTestSongMain);
    for (int i = 0; i < 8; i++) RunSoundVBlank();
    // Video RAM is not a sound source, though what it holds would sound if played.
    memset(HlvPtr(HLV_VRAM_BASE), 0x40, kPcmRingSide);
    HLV_REG32(REG_ADDR_DMA1SAD) = HLV_VRAM_BASE;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 8; i++) RunSoundVBlank();
    PortAudio_Report();
    std::string out = testing::internal::GetCapturedStdout();
    memset(HlvPtr(HLV_VRAM_BASE), 0, kPcmRingSide);

    // The held note is in both FIFOs until DMA1 leaves RAM; from then on FIFO A (DMA1) is
    // silent and FIFO B plays on.
    std::vector<u8> fifo = ReadBytes(dir + "/song.fifo8");
    ASSERT_EQ(fifo.size(), 16u * 448);
    auto sounds = [&](int vblank, int which) {
        const u8* p = fifo.data() + vblank * 448 + which * 224;
        return std::any_of(p, p + 224, [](u8 b) { return b != 0; });
    };
    for (int vb = 2; vb < 8; vb++) {
        EXPECT_TRUE(sounds(vb, 0)) << vb;
        EXPECT_TRUE(sounds(vb, 1)) << vb;
    }
    for (int vb = 8; vb < 16; vb++) {
        EXPECT_FALSE(sounds(vb, 0)) << vb;
        EXPECT_TRUE(sounds(vb, 1)) << vb;
    }
    EXPECT_EQ(CountLines(out, "FIFO A played 8, FIFO B 16"), 1) << out;
    // Said once at most in a run, not once a VBlank.
    EXPECT_LE(CountLines(out, "is outside EWRAM/IWRAM: FIFO A silent"), 1) << out;
}

TEST_F(AudioSongTest, SongLogNamesEachStartAndARestartOnTheSamePlayer) {
    setenv("MV8PC_AUDIO_LOG", "1", 1);
    ResetSoundMachine();
    PortAudio_Init();
    unsetenv("MV8PC_AUDIO_LOG");
    sx4SoundInit();
    testing::internal::CaptureStdout();
    sx4SongNumStart(kTestSongMain);
    for (int i = 0; i < 5; i++) RunSoundVBlank();
    sx4SongNumStart(kTestSongMain);   // same header, clock back to 0
    for (int i = 0; i < 5; i++) RunSoundVBlank();
    sx4SongNumStart(kTestSongEffect);
    RunSoundVBlank();
    std::string out = testing::internal::GetCapturedStdout();
    PortAudio_Report();
    EXPECT_EQ(CountLines(out, "player 0 starts song 0x000"), 2) << out;
    EXPECT_EQ(CountLines(out, "player 2 starts song 0x001"), 1) << out;
}
