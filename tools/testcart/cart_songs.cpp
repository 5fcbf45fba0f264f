// The songs the music-control tests play: every song table row from the first one the sound
// driver's own songs leave free up to the last the channel-limit list names and beyond, each
// with a header of its own on the second BGM player and one silent looping track; and the
// test campaign's two tunes on rows of their own among them. The rows of the interface
// sounds are the menus' own (cart_menus.cpp).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "port/sound_types.h"
#include "tools/testcart/testcart.h"

namespace {

// The waits and note lengths the track streams can say (the driver's clock table).
constexpr u8 kLengths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                           28, 30, 32, 36, 40, 42, 44, 48, 52, 54, 56, 60, 64, 66, 68, 72, 76, 78, 80, 84, 88, 90, 92, 96};

int LengthIndex(int ticks) {
    for (int i = 0; i < (int)sizeof kLengths; i++)
        if (kLengths[i] == ticks) return i + 1;
    return 0;
}

// A note of a tune: a key (0: a rest) held for `ticks` (24 a beat).
struct Note {
    u8 key;
    u8 ticks;
};

// One looping track: its voice, volume and pan, then the notes for ever.
std::vector<u8> TuneTrack(u32 at, u8 voice, u8 volume, u8 pan, u8 velocity, const std::vector<Note>& notes) {
    std::vector<u8> s = {0xBD, voice, 0xBE, volume, 0xBF, pan};
    const u32 loop = at + (u32)s.size();
    for (const Note& n : notes) {
        if (n.key) s.insert(s.end(), {(u8)(0xCF + LengthIndex(n.ticks)), n.key, velocity});
        for (int left = n.ticks; left > 0;) {
            const int step = left > 96 ? 96 : left;
            s.push_back((u8)(0x80 + LengthIndex(step)));
            left -= step;
        }
    }
    s.push_back(0xB2);
    for (int i = 0; i < 4; i++) s.push_back((u8)(loop >> (8 * i)));
    return s;
}

// A tune's header (on the second BGM player) and its tracks, the first one setting the tempo.
u32 PutTune(u8* image, u32 at, int row, u8 tempo, const std::vector<std::vector<Note>>& parts,
            const std::vector<std::array<u8, 4>>& voicing) {
    const u32 header = at;
    at += 8 + 4 * (u32)parts.size();
    const u8 h[4] = {(u8)parts.size(), 0, 0, 0};
    CartPutBytes(image, header, h, 4);
    CartPut32(image, header + 4, kTestSoundVoices);
    for (size_t i = 0; i < parts.size(); i++) {
        std::vector<u8> track = i == 0 ? std::vector<u8>{0xBB, tempo} : std::vector<u8>{};
        const std::vector<u8> body =
            TuneTrack(at + (u32)track.size(), voicing[i][0], voicing[i][1], voicing[i][2], voicing[i][3], parts[i]);
        track.insert(track.end(), body.begin(), body.end());
        CartPut32(image, header + 8 + 4 * (u32)i, at);
        CartPutBytes(image, at, track.data(), (u32)track.size());
        at = (at + (u32)track.size() + 3) & ~3u;
    }
    CartPut32(image, kSongTableAddr + 8u * (u32)row, header);
    CartPut16(image, kSongTableAddr + 8u * (u32)row + 4, 1);
    return at;
}

// The chapter's tune: a march of four bars at 120 beats a minute, the tune on the sampled
// voice, a bass on square 1 and a drum on the noise channel.
const std::vector<Note> kMarchTune = {{72, 24}, {76, 24}, {79, 24}, {76, 24}, {77, 24}, {81, 24}, {79, 48},
                                      {76, 24}, {74, 24}, {72, 24}, {76, 24}, {74, 48}, {67, 24}, {71, 24}};
const std::vector<Note> kMarchBass = {{48, 48}, {55, 48}, {53, 48}, {48, 48}, {57, 48}, {53, 48}, {55, 48}, {55, 48}};
const std::vector<Note> kMarchDrum = {{60, 6}, {0, 18}, {48, 6}, {0, 18}, {60, 6}, {0, 18}, {48, 6}, {0, 18}};
// The conversation's tune: four slow bars at 90 beats a minute, the tune on square 2 over a
// held chord on the sampled voice.
const std::vector<Note> kTalkTune = {{79, 48}, {76, 24}, {77, 24}, {79, 72}, {72, 24},
                                     {77, 48}, {76, 24}, {74, 24}, {72, 96}};
const std::vector<Note> kTalkChord = {{60, 96}, {57, 96}, {53, 96}, {55, 96}};

}  // namespace

void WriteTestCartDummySongs(u8* image) {
    // A wait of 24 ticks, then back to the start.
    const u8 track[] = {0x98, 0xB2};
    CartPutBytes(image, kTestSongDummyTrack, track, sizeof track);
    CartPut32(image, kTestSongDummyTrack + 2, kTestSongDummyTrack);
    for (int n = kTestSongFirstDummy; n < kTestSongCount; n++) {
        bool taken = n == kTestSongChapterTune || n == kTestSongTalkTune;
        for (int i = 0; i < kTestCartUiSongCount; i++) taken |= kTestCartUiSongs[i] == n;
        if (taken) continue;
        u32 header = kTestSongDummyHeaders + 16u * (u32)(n - kTestSongFirstDummy);
        CartPut32(image, kSongTableAddr + 8u * n, header);
        CartPut16(image, kSongTableAddr + 8u * n + 4, 1);
        const u8 h[4] = {1, 0, 0, 0};   // one track, priority 0
        CartPutBytes(image, header, h, 4);
        CartPut32(image, header + 4, kTestSoundVoices);
        CartPut32(image, header + 8, kTestSongDummyTrack);
    }
    // Voices: 0 the sampled sine, 1 square 1, 2 square 2, 3 noise; {voice, volume, pan, velocity}.
    u32 at = kTestSongTunes;
    at = PutTune(image, at, kTestSongChapterTune, 60, {kMarchTune, kMarchBass, kMarchDrum},
                 {{0, 110, 64, 110}, {1, 70, 56, 100}, {3, 50, 72, 90}});
    at = PutTune(image, at, kTestSongTalkTune, 45, {kTalkTune, kTalkChord}, {{2, 90, 60, 100}, {0, 80, 68, 90}});
    if (at > kTestSongTunesEnd) {
        fprintf(stderr, "mkcart: the tunes take 0x%08X-0x%08X, past their area\n", (unsigned)kTestSongTunes, (unsigned)at);
        exit(1);
    }
}
