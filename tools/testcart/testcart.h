// The project's own test cartridge: a 16 MiB image with the supported header and, at the
// addresses each feature reads, small data of the project's own making for its tests.
#pragma once
#include "port/types.h"

constexpr u32 kTestCartSize = 0x1000000;
constexpr u32 kTestCartBase = 0x08000000;

// Writes one feature's data into the image (indexed from the cartridge base).
typedef void (*TestCartWriter)(u8* image);

struct TestCartSection {
    const char* name;
    TestCartWriter write;
};

// Little-endian stores at a handheld cartridge address.
void CartPut32(u8* image, u32 address, u32 value);
void CartPut16(u8* image, u32 address, u16 value);
void CartPutBytes(u8* image, u32 address, const void* data, u32 length);

// The words the relocation tests read (their rows are in test-relocs.txt).
constexpr u32 kTestRelocReplaced = 0x080D7930;     // holds 0x08654320, pointed at host data
constexpr u32 kTestRelocRamRight = 0x080D7934;     // holds 0x0202BCB0, a RAM row already right
constexpr u32 kTestRelocMismatch = 0x080D7938;     // holds 0x12345678, the table expects another word
constexpr u32 kTestRelocAddend = 0x080D793C;       // holds 0x08654330, host data + 8
constexpr u32 kTestRelocCode = 0x080D7940;         // holds 0x08654340, host code
constexpr u32 kTestRelocSameTarget = 0x080D7944;   // holds 0x08654350, same target as the first row

void WriteTestCartHeader(u8* image);
void WriteTestCartRelocWords(u8* image);

// The last 8 bytes of the image: an LZ77 stream that runs past the end of the cartridge.
constexpr u32 kTestCartTruncatedLZ77 = kTestCartBase + kTestCartSize - 8;
void WriteTestCartBiosStreams(u8* image);

// The sine table of the rotation routines.
constexpr u32 kTestCartSinLookup = 0x080D751C;
void WriteTestCartSinLookup(u8* image);

// The chapter asset table and the tagged words (0xA55E7000 + index) its entries 1-3 point at.
constexpr u32 kTestCartChapterAssetTable = 0x088B363C;
constexpr u32 kTestCartChapterAssets = 0x08A00000;
void WriteTestCartChapterAssets(u8* image);

// The sound driver's test song set (cart_sound.cpp): the music-player table, the song
// table, a voice group with a looped sample and PSG voices, and these songs.
constexpr u32 kTestSoundSample = 0x08224500;       // looped 32-sample sine, key 60 at 13,379 Hz
constexpr u32 kTestSoundSampleSize = 32;
constexpr u32 kTestSoundVoices = 0x08224540;       // 0 sample, 1 square 1, 2 square 2, 3 noise
constexpr u8 kTestSongMain = 0;        // player 0: a held note, pattern calls, a PSG track
constexpr u8 kTestSongEffect = 1;      // player 2 (priority checked): noise effect, priority 10
constexpr u8 kTestSongLow = 2;         // player 2: priority 5
constexpr u8 kTestSongEqual = 3;       // player 2: priority 10
constexpr u8 kTestSongMainKey = 60;    // the held note of the main song's first track
constexpr u32 kTestSongMainHeldTicks = 96;
void WriteTestCartSound(u8* image);
