// The mixer's outcome: small songs of the test's own making played through the driver and
// the audio path, each with what its samples must show.
#include <algorithm>
#include <cmath>
#include <vector>
#include "tests/port/sound_fixture.h"

namespace {

// What the audio path played: 224 frames {left, right} a VBlank.
std::vector<s16> gPlayed;

// The stream stands in for a sound device and collects what the audio path queues. `count` is in
// stereo frames, so twice as many values are copied. The lambdas capture nothing, which is why the
// samples go to a global.
const PortAudioStream kCaptureStream = {
    [](u32, int) { return 1; },
    [](u32) {},
    []() { return 0u; },   // never fills: every VBlank is queued
    [](int) {},
    [](const s16* frames, u32 count) { gPlayed.insert(gPlayed.end(), frames, frames + 2 * count); },
    [](double) {},
};

// A sample in host memory; key 60 plays one source sample per output sample.
struct TestSample {
    // The bytes are read through a SampleHeader, whose 32-bit fields need this alignment. After
    // the 16 header bytes there is room for 512 samples, counting the extra one that MakeSample
    // writes.
    alignas(4) u8 bytes[16 + 512];
    // Voice records hold a sample's address as a 32-bit word, so the object has to lie where its
    // address fits in 32 bits. Take the address from the object that will be played, not from a
    // copy about to go away.
    u32 address() const { return (u32)(uintptr_t)bytes; }
};

TestSample MakeSample(u32 size, bool looped, u32 loopStart, s8 (*value)(u32 i)) {
    TestSample s{};
    SampleHeader* h = reinterpret_cast<SampleHeader*>(s.bytes);
    h->status = looped ? 0x4000 : 0;
    h->frequency = 13379u * 1024u;
    h->loopStart = loopStart;
    h->size = size;
    // One value more than `size` is written, so that a read just past the end finds what should
    // sound next: the loop's first sample, or the last one again for a one-shot. For kHalves,
    // data[32] repeats data[16], which is -100.
    for (u32 i = 0; i <= size; i++) h->data[i] = value(i < size ? i : (looped ? loopStart : size - 1));
    return s;
}

const TestSample kUp = MakeSample(64, true, 0, [](u32) -> s8 { return 100; });
const TestSample kDown = MakeSample(64, true, 0, [](u32) -> s8 { return -100; });
// One sine cycle fills the 32 samples, so at key 60 the played period is 32 output samples too.
const TestSample kSine =
    MakeSample(32, true, 0, [](u32 i) { return (s8)std::lround(100.0 * std::sin(2.0 * M_PI * i / 32.0)); });
const TestSample kOneShot = MakeSample(300, false, 0, [](u32) -> s8 { return 100; });
// Its first half plays once; the loop is the second half.
const TestSample kHalves = MakeSample(32, true, 16, [](u32 i) -> s8 { return i < 16 ? 100 : -100; });

VoiceRecord Voice(const TestSample& s, u8 attack, u8 decay, u8 sustain, u8 release) {
    return {0, 60, 0, 0, s.address(), attack, decay, sustain, release};
}

// The left side of what was played, by the VBlank whose mix it is (the audio path plays a
// slice in the VBlank after the one that mixed it).
struct Played {
    // The added VBlank skips the slice played before the first mix is heard. VBlank 0, sample 0 is
    // therefore frame 224, at index 448 of gPlayed.
    int At(int vblank, int j) const { return gPlayed[(size_t)((vblank + 1) * 224 + j) * 2]; }
    int Level(int vblank) const {
        int m = 0;
        for (int j = 0; j < 224; j++) m = std::max(m, std::abs(At(vblank, j)));
        return m;
    }
    bool Silent(int from, int to) const {
        for (int k = from; k < to; k++)
            if (Level(k) != 0) return false;
        return true;
    }
    // The period in samples, from the rising zero crossings within the VBlank.
    double Period(int vblank) const {
        double first = -1, last = -1;
        int n = 0;
        for (int j = 1; j < 224; j++) {
            int a = At(vblank, j - 1), b = At(vblank, j);
            if (a < 0 && b >= 0) {
                // The crossing is placed between the two samples by a straight line: from -10 to
                // 30 it lies a quarter of the way. This gives a period finer than whole samples,
                // which the vibrato check needs.
                double t = j - 1 + (double)-a / (b - a);
                if (first < 0) first = t;
                last = t;
                n++;
            }
        }
        // n crossings enclose n - 1 periods. With fewer than two there is no period to measure and
        // the result is 0, which Spread turns into a failing value.
        return n > 1 ? (last - first) / (n - 1) : 0;
    }
    // Largest over smallest of `f` over the VBlanks [from, to).
    template <typename F>
    double Spread(int from, int to, F f) const {
        double lo = 1e9, hi = 0;
        for (int k = from; k < to; k++) {
            double v = f(k);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // A smallest value of 0, from a silent VBlank or one without a period, returns a huge
        // ratio, so the callers' checks fail instead of dividing by zero.
        return lo > 0 ? hi / lo : 1e9;
    }
};

// Play copies the streams and voices into a TestSong without checking sizes. A case may have up to
// four tracks of 128 bytes and four voices.
struct MixerCase {
    const char* name;
    std::vector<std::vector<u8>> tracks;
    std::vector<VoiceRecord> voices;
    u8 reverb;      // the song's reverb byte (bit 7: applied)
    u8 channels;    // PCM channels mixed; 0: the game's 7
    int vblanks;
    void (*check)(const Played& p);
};

class MixerSongTest : public SoundTest {
protected:
    TestSong song;
    // The capture stream is global state of the audio path, so it is taken out after the test,
    // before others run.
    void TearDown() override { RestorePlatformAudioStream(); }

    Played Play(const MixerCase& c) {
        unsetenv("MV8PC_AUDIO");
        ResetSoundMachine();
        gPlayed.clear();
        // The capture stream is set before the audio path starts, so the path finds it in place
        // and needs no sound device.
        PortAudioOut_SetStream(&kCaptureStream);
        PortAudio_Init();
        sx4SoundInit();
        if (c.channels) sx4SoundMode((u32)c.channels << 8);
        // The driver reads the streams and voices from this member while the song plays, so it
        // must outlive the VBlanks below. It is rewritten only after the reset, when no player is
        // still reading the previous case's song.
        memset(&song, 0, sizeof(song));
        SongHeader* h = song.header();
        h->trackCount = (u8)c.tracks.size();
        h->reverb = c.reverb;
        h->voices = song.voices;
        for (size_t i = 0; i < c.tracks.size(); i++) {
            memcpy(song.streams[i], c.tracks[i].data(), c.tracks[i].size());
            h->tracks[i] = song.streams[i];
        }
        std::copy(c.voices.begin(), c.voices.end(), song.voices);
        MPlayStart(&gMPlayInfo_BGM1, h);
        // One VBlank more than the case asks for is run, because the last mix is played a VBlank
        // late. The returned object holds no samples: it reads gPlayed, which the next Play
        // clears.
        for (int i = 0; i < c.vblanks + 1; i++) RunSoundVBlank();
        return Played{};
    }
};

// Stream pieces: voice n at volume 127; a note (0xCF + clock index) of key 60, velocity 127.
constexpr u8 kVoice = 0xBD, kVol = 0xBE, kPrio = 0xBA, kEndTie = 0xCE, kXcmd = 0xCD, kFine = 0xB1;
// Up to 24 the index equals the number of ticks, so 0xD9 - 0xCF = 10. Above that the lengths skip
// values: index 26 (0xE9) is 30 ticks and, for waits counted from 0x80, index 32 (0xA0) is 48.
// kTie has index 0 and no length, so it sounds until it is released.
constexpr u8 kTie = 0xCF, kNote10 = 0xD9, kNote5 = 0xD4, kNote30 = 0xE9;
constexpr u8 kWait10 = 0x8A, kWait20 = 0x94, kWait24 = 0x98, kWait48 = 0xA0;

}  // namespace

TEST_F(MixerSongTest, EachSongShowsItsPropertyInThePlayedSamples) {
    const MixerCase cases[] = {
        {"attack rises by its step each VBlank to full",
         {{kVoice, 0, kVol, 127, kNote30, 60, 127, kWait48, kFine}},
         {Voice(kUp, 32, 0, 255, 0)}, 0, 0, 20,
         [](const Played& p) {
             for (int k = 1; k < 8; k++) EXPECT_GT(p.Level(k), p.Level(k - 1)) << k;
             // The attack adds 32 each VBlank, so the first level is an eighth of the full one.
             // The eighth step would reach 256 and stops at 255, hence a tolerance and not
             // equality.
             EXPECT_NEAR(p.Level(0) * 8.0, p.Level(7), p.Level(7) * 0.1);
             for (int k = 8; k < 20; k++) EXPECT_EQ(p.Level(k), p.Level(7)) << k;
         }},
        {"decay falls to the sustain level and holds it",
         {{kVoice, 0, kVol, 127, kNote30, 60, 127, kWait48, kFine}},
         {Voice(kUp, 255, 200, 128, 0)}, 0, 0, 28,
         [](const Played& p) {
             EXPECT_GT(p.Level(0), p.Level(1));
             EXPECT_GT(p.Level(1), p.Level(2));
             // Full level is 255 and the sustain level 128, so the held sound is about half as
             // loud as the first VBlank.
             EXPECT_NEAR(p.Level(5), p.Level(0) * 128.0 / 255, p.Level(0) * 0.05);
             for (int k = 5; k < 28; k++) EXPECT_EQ(p.Level(k), p.Level(5)) << k;
         }},
        {"release fades the note out once it has ended",
         {{kVoice, 0, kVol, 127, kNote10, 60, 127, kWait48, kFine}},
         {Voice(kUp, 255, 0, 255, 200)}, 0, 0, 48,
         [](const Played& p) {
             // These songs set no tempo and run one tick a VBlank. The 10-tick note therefore
             // sounds at full level in VBlanks 0 to 9, and the release shows from VBlank 10.
             for (int k = 1; k < 10; k++) EXPECT_EQ(p.Level(k), p.Level(0)) << k;
             for (int k = 10; k < 16; k++) EXPECT_LT(p.Level(k), p.Level(k - 1)) << k;
             EXPECT_GT(p.Level(15), 0);
             EXPECT_TRUE(p.Silent(36, 48));
         }},
        {"echo holds the released note at its echo level for its echo frames",
         {{kVoice, 0, kVol, 127, kXcmd, 8, 64, kXcmd, 9, 10, kNote10, 60, 127, kWait48, kFine}},
         {Voice(kUp, 255, 0, 255, 128)}, 0, 0, 48,
         [](const Played& p) {
             int held = 0, first = -1;
             for (int k = 10; k < 48; k++) {
                 if (std::abs(p.Level(k) - p.Level(0) * 64.0 / 255) < p.Level(0) * 0.05) {
                     if (first < 0) first = k;
                     held++;
                 }
             }
             // Release 128 halves the level each VBlank: 255 becomes 127 in VBlank 10 and would
             // become 63 in VBlank 11. That is below the echo level of 64, so the note is held
             // there for 10 VBlanks, 11 to 20.
             EXPECT_EQ(first, 11);
             EXPECT_EQ(held, 10);
             EXPECT_TRUE(p.Silent(first + held, 48));
         }},
        {"a looped sample sounds for as long as its note",
         {{kVoice, 0, kVol, 127, kNote30, 60, 127, kWait48, kFine}},
         {Voice(kUp, 255, 0, 255, 0)}, 0, 0, 40,
         [](const Played& p) {
             for (int k = 0; k < 30; k++)
                 for (int j = 0; j < 224; j++) ASSERT_EQ(p.At(k, j), p.At(0, 0)) << k << " " << j;
             EXPECT_TRUE(p.Silent(30, 40));
         }},
        {"a one-shot sample ends after its length, within the slice",
         {{kVoice, 0, kVol, 127, kNote30, 60, 127, kWait48, kFine}},
         {Voice(kOneShot, 255, 0, 255, 0)}, 0, 0, 10,
         [](const Played& p) {
             int sounding = 0;
             for (int k = 0; k < 2; k++)
                 for (int j = 0; j < 224; j++) sounding += p.At(k, j) != 0;
             // The 300 samples fill the first slice and 76 of the second, since 300 - 224 = 76.
             // Index 75 is thus the last that sounds, and the rest of that slice must be zero.
             EXPECT_EQ(sounding, 300);
             EXPECT_EQ(p.At(1, 75), p.At(0, 0));
             EXPECT_EQ(p.At(1, 76), 0);
             EXPECT_TRUE(p.Silent(2, 10));
         }},
        {"a loop that starts inside the sample repeats only the loop",
         {{kVoice, 0, kVol, 127, kNote30, 60, 127, kWait48, kFine}},
         {Voice(kHalves, 255, 0, 255, 0)}, 0, 0, 30,
         [](const Played& p) {
             // Outputs 15 and 16, where the sign turns, are left unchecked. After that the sound
             // stays negative: a loop going back to sample 0 would bring positive values again.
             for (int j = 0; j < 15; j++) EXPECT_GT(p.At(0, j), 0) << j;
             for (int k = 0; k < 30; k++)
                 for (int j = k ? 0 : 17; j < 224; j++) ASSERT_LT(p.At(k, j), 0) << k << " " << j;
         }},
        {"a note of higher priority takes the only channel for good",
         {{kVoice, 0, kVol, 127, kTie, 60, 127, kWait48, kFine},
          {kPrio, 10, kVoice, 1, kVol, 127, kWait10, kNote10, 60, 127, kWait24, kFine}},
         {Voice(kUp, 255, 0, 255, 0), Voice(kDown, 255, 0, 255, 0)}, 0, 1, 44,
         [](const Played& p) {
             // The sign shows which note has the channel: kUp plays positive, kDown negative. The
             // second track sets priority 10 and its note lasts from tick 10 to 20.
             for (int k = 0; k < 10; k++) EXPECT_GT(p.At(k, 0), 0) << k;
             for (int k = 10; k < 20; k++) EXPECT_LT(p.At(k, 0), 0) << k;
             EXPECT_TRUE(p.Silent(20, 44));   // the held note does not come back
         }},
        {"a note of equal priority from a later track takes nothing",
         {{kVoice, 0, kVol, 127, kTie, 60, 127, kWait48, kFine},
          {kVoice, 1, kVol, 127, kWait10, kNote10, 60, 127, kWait24, kFine}},
         {Voice(kUp, 255, 0, 255, 0), Voice(kDown, 255, 0, 255, 0)}, 0, 1, 44,
         [](const Played& p) {
             // The second track's note would make the output negative from VBlank 10, as in the
             // case above. Without a priority command both tracks are equal, and the earlier one
             // keeps the channel.
             for (int k = 0; k < 44; k++) EXPECT_GT(p.At(k, 0), 0) << k;
         }},
        {"a second channel plays both notes at once",
         {{kVoice, 0, kVol, 127, kTie, 60, 127, kWait48, kFine},
          {kVoice, 1, kVol, 127, kWait10, kNote10, 60, 127, kWait24, kFine}},
         {Voice(kUp, 255, 0, 255, 0), Voice(kDown, 255, 0, 255, 0)}, 0, 2, 44,
         [](const Played& p) {
             // +100 and -100 cancel, to within one unit of the 8-bit mix (x 256 as played).
             for (int k = 10; k < 20; k++) EXPECT_LE(p.Level(k), 256) << k;
             // Once the second note has ended the first is heard alone again, so it kept its own
             // channel throughout.
             for (int k = 20; k < 44; k++) EXPECT_GT(p.At(k, 0), 0) << k;
         }},
        {"pitch LFO after its delay makes a vibrato",
         {{kVoice, 0, kVol, 127, 0xC3, 12, 0xC4, 24, 0xC2, 16, kTie, 60, 127, kWait48, kFine}},
         {Voice(kSine, 255, 0, 255, 0)}, 0, 0, 48,
         [](const Played& p) {
             auto period = [&](int k) { return p.Period(k); };
             // The delay of 12 ticks keeps the pitch steady in this range, so the period measured
             // here is the undisturbed one.
             EXPECT_LT(p.Spread(1, 12, period), 1.01);
             EXPECT_NEAR(p.Period(5), 32.0, 0.5);
             // Depth 24 swings the pitch 24 x 16 / 256 = 1.5 semitones each way.
             EXPECT_NEAR(p.Spread(14, 46, period), std::pow(2.0, 3.0 / 12), 0.01);
         }},
        {"volume LFO makes a tremolo",
         {{kVoice, 0, kVol, 100, 0xC5, 1, 0xC4, 32, 0xC2, 16, kTie, 60, 127, kWait48, kFine}},
         {Voice(kUp, 255, 0, 255, 0)}, 0, 0, 48,
         [](const Played& p) {
             auto level = [&](int k) { return (double)p.Level(k); };
             // Depth 32 scales the volume by (128 -/+ 32) / 128.
             EXPECT_NEAR(p.Spread(2, 46, level), 160.0 / 96, 0.07);
         }},
        {"end of tie releases the held note",
         {{kVoice, 0, kVol, 127, kTie, 60, 127, kWait20, kEndTie, 60, kWait20, kFine}},
         {Voice(kUp, 255, 0, 255, 0)}, 0, 0, 40,
         [](const Played& p) {
             for (int k = 0; k < 20; k++) EXPECT_GT(p.Level(k), 0) << k;
             EXPECT_TRUE(p.Silent(20, 40));
         }},
        {"end of tie without a key releases the track's last key",
         {{kVoice, 0, kVol, 127, kTie, 60, 127, kWait20, kEndTie, kWait20, kFine}},
         {Voice(kUp, 255, 0, 255, 0)}, 0, 0, 40,
         [](const Played& p) {
             // The byte after the end of tie is a wait, 0x94. Operands are below 0x80, so it is
             // not taken for a key and the last key, 60, is used.
             for (int k = 0; k < 20; k++) EXPECT_GT(p.Level(k), 0) << k;
             EXPECT_TRUE(p.Silent(20, 40));
         }},
        {"end of tie for another key leaves the note held",
         {{kVoice, 0, kVol, 127, kTie, 60, 127, kWait20, kEndTie, 62, kWait20, kFine}},
         {Voice(kUp, 255, 0, 255, 0)}, 0, 0, 44,
         [](const Played& p) {
             // The command names key 62 while 60 is held, so it finds nothing to release. The two
             // waits of 20 ticks put the end of the track, which does cut the note, at VBlank 40.
             for (int k = 0; k < 40; k++) EXPECT_GT(p.Level(k), 0) << k;
             EXPECT_TRUE(p.Silent(40, 44));   // until the track ends
         }},
        {"without reverb a cut note is silent at once",
         {{kVoice, 0, kVol, 127, kNote5, 60, 127, kWait48, kFine}},
         {Voice(kUp, 255, 0, 255, 0)}, 0, 0, 40,
         [](const Played& p) { EXPECT_TRUE(p.Silent(5, 40)); }},
        {"reverb brings a cut note back weaker a ring later and lets it die away",
         {{kVoice, 0, kVol, 127, kNote5, 60, 127, kWait48, kFine}},
         {Voice(kUp, 255, 0, 255, 0)}, 0x80 | 100, 0, 150,
         [](const Played& p) {
             // The mix ring is 7 VBlanks long and the note fills the first 5, so VBlank 5 is
             // silent before the reverb reads the note back.
             EXPECT_EQ(p.Level(5), 0);
             int tail = 0;
             for (int k = 6; k < 13; k++) tail = std::max(tail, p.Level(k));
             EXPECT_GT(tail, 0);
             EXPECT_LT(tail, p.Level(0));
             int later = 0;
             // This window lies 28 VBlanks after the first one, four trips round the ring. The
             // last check wants true zero, so the tail must not circle on at some small level.
             for (int k = 34; k < 41; k++) later = std::max(later, p.Level(k));
             EXPECT_LT(later, tail);
             EXPECT_TRUE(p.Silent(140, 150));
         }},
    };
    for (const MixerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Played p = Play(c);
        // Played indexes gPlayed without bounds checks, so the size is asserted before a level is
        // read. 448 is 224 frames of two values.
        ASSERT_EQ(gPlayed.size(), (size_t)(c.vblanks + 1) * 448);
        // A silent run would satisfy many checks, such as those that compare equal levels or
        // expect silence, so it is ruled out first.
        ASSERT_GT(p.Level(0), 0) << "the song's first note sounds at once";
        c.check(p);
    }
}
