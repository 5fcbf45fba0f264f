// The sound driver's test songs: nine music players over the 39 IWRAM tracks, four songs,
// one looped sample and three PSG voices.
#include <cmath>
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

// Track and player addresses in IWRAM that the table rows point at.
constexpr u32 kTracksBase = 0x03001E38;
constexpr u32 kTrackSize = 80;
struct PlayerRow { u32 player; u8 tracks; u16 guard; };
const PlayerRow kRows[9] = {
    {0x03006440, 10, 0},   // BGM1
    {0x03006650, 10, 0},   // BGM2
    {0x03006690, 3, 1},    // SE1_SYS1
    {0x03006760, 3, 1},    // SE2_SYS2
    {0x030066D0, 3, 1},    // SE3_BMP1
    {0x030063C0, 3, 1},    // SE4_BMP2
    {0x03006400, 3, 1},    // SE5_BMP3
    {0x03006610, 2, 1},    // SE6_BMP4
    {0x03006720, 2, 0},    // SE7_EVT
};

constexpr u32 kMPlayTable = 0x08224404;
constexpr u32 kSongTable = 0x08224470;
constexpr u32 kSongHeaders = 0x08226080;
constexpr u32 kStreams = 0x08226100;

// A track stream under construction at a cartridge address.
struct Stream {
    explicit Stream(u32 address) : at(address) {}
    u32 at;
    std::vector<u8> bytes;
    u32 here() const { return at + (u32)bytes.size(); }
    Stream& b(std::initializer_list<u8> v) { bytes.insert(bytes.end(), v); return *this; }
    Stream& word(u32 v) {
        for (int i = 0; i < 4; i++) bytes.push_back((u8)(v >> (8 * i)));
        return *this;
    }
    Stream& addr(u8 cmd, u32 target) { bytes.push_back(cmd); return word(target); }
    u32 put(u8* image) { CartPutBytes(image, at, bytes.data(), (u32)bytes.size()); return here(); }
};

void PutVoice(u8* image, int index, u8 type, u8 key, u8 length, u8 panSweep, u32 wave, u8 a, u8 d, u8 s, u8 r) {
    u32 at = kTestSoundVoices + 12u * index;
    u8 v[12] = {type, key, length, panSweep, (u8)wave, (u8)(wave >> 8), (u8)(wave >> 16), (u8)(wave >> 24), a, d, s, r};
    CartPutBytes(image, at, v, 12);
}

void PutSong(u8* image, int n, u32 header, u8 playerRow, u8 priority, const std::vector<u32>& tracks) {
    CartPut32(image, kSongTable + 8u * n, header);
    CartPut16(image, kSongTable + 8u * n + 4, playerRow);
    u8 h[4] = {(u8)tracks.size(), 0, priority, 0};
    CartPutBytes(image, header, h, 4);
    CartPut32(image, header + 4, kTestSoundVoices);
    for (size_t i = 0; i < tracks.size(); i++) CartPut32(image, header + 8 + 4 * (u32)i, tracks[i]);
}

}  // namespace

void WriteTestCartSound(u8* image) {
    u32 track = kTracksBase;
    for (int i = 0; i < 9; i++) {
        u32 row = kMPlayTable + 12u * i;
        CartPut32(image, row, kRows[i].player);
        CartPut32(image, row + 4, track);
        image[row + 8 - kTestCartBase] = kRows[i].tracks;
        CartPut16(image, row + 10, kRows[i].guard);
        track += kTrackSize * kRows[i].tracks;
    }

    // A looped sine of 32 samples; at the driver's 13,379 Hz and key 60 it plays 418 Hz.
    CartPut16(image, kTestSoundSample, 0);
    CartPut16(image, kTestSoundSample + 2, 0x4000);
    CartPut32(image, kTestSoundSample + 4, 13379u * 1024u);
    CartPut32(image, kTestSoundSample + 8, 0);
    CartPut32(image, kTestSoundSample + 12, kTestSoundSampleSize);
    for (u32 i = 0; i <= kTestSoundSampleSize; i++) {
        double v = 100.0 * std::sin(2.0 * M_PI * (double)(i % kTestSoundSampleSize) / kTestSoundSampleSize);
        image[kTestSoundSample + 16 + i - kTestCartBase] = (u8)(s8)std::lround(v);
    }

    PutVoice(image, 0, 0x00, 60, 0, 0, kTestSoundSample, 255, 0, 255, 200);
    PutVoice(image, 1, 0x01, 60, 0, 0, 2, 0, 0, 15, 0);
    PutVoice(image, 2, 0x02, 60, 0, 0, 1, 0, 2, 8, 1);
    PutVoice(image, 3, 0x04, 60, 0, 0, 0, 0, 1, 0, 0);

    // Main song, track 0: a held note, then three calls of a two-note pattern with volume and
    // tempo changes between them.
    Stream pattern{kStreams};
    pattern.b({0xDB, 64, 100, 0x8C, 0xDB, 67, 0x8C, 0xB4});
    u32 next = pattern.put(image);
    Stream t0{next};
    // The tie holds the note through a wait of 96 ticks until the end-of-tie.
    t0.b({0xBB, 75, 0xBD, 0, 0xBE, 100, 0xBF, 64, 0xCF, kTestSongMainKey, 127, 0xB0, 0xCE, kTestSongMainKey, 0x98});
    t0.addr(0xB3, pattern.at).addr(0xB3, pattern.at).b({0xBE, 80, 0xBB, 150}).addr(0xB3, pattern.at).b({0xB1});
    next = t0.put(image);
    // Track 1: silent while the held note sounds, then a square note repeated three times.
    Stream t1{next};
    t1.b({0xBD, 1, 0xBE, 90, 0xB0});
    u32 loop = t1.here();
    t1.b({0xD3, 72, 100, 0x88, 0xB5, 3}).word(loop).b({0xB1});
    next = t1.put(image);
    // Sound effects on the priority-checked player: a noise burst of 24 ticks.
    Stream fx{next};
    fx.b({0xBD, 3, 0xBE, 127, 0xE7, 60, 127, 0x98, 0xB1});
    next = fx.put(image);

    PutSong(image, kTestSongMain, kSongHeaders, 0, 0, {t0.at, t1.at});
    PutSong(image, kTestSongEffect, kSongHeaders + 0x10, 2, 10, {fx.at});
    PutSong(image, kTestSongLow, kSongHeaders + 0x20, 2, 5, {fx.at});
    PutSong(image, kTestSongEqual, kSongHeaders + 0x30, 2, 10, {fx.at});
}
