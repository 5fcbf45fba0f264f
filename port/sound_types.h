// The sound driver's records, laid out exactly as the game and the cartridge's song data
// address them, and the driver's constant tables.
#pragma once
#include "port/types.h"

// The two words differ only in the lowest byte, 0x53 ("S") against 0x54 ("T"), so busy is idle
// plus one.
constexpr u32 kSoundIdentIdle = 0x68736D53;   // "Smsh"
constexpr u32 kSoundIdentBusy = 0x68736D54;   // "Tmsh"
constexpr int kPcmChannels = 12;
constexpr int kPcmRingSide = 1584;            // samples per side of the PCM ring
constexpr int kMPlayTrackMax = 16;
constexpr int kMPlayJumpSlots = 36;

struct SoundChannel;
struct CgbChannel;
struct MPlayInfo;
struct MPlayTrack;

// A song's voice list is an array of these, so voice 5 lies 60 bytes in. MPlayTrack also embeds
// one as tone, so a change of size would move the track fields behind it too.
struct VoiceRecord {
    u8 type;        // 0-2: 0 sample, 1-4 PSG; 0x08 fixed frequency; 0x40 key split; 0x80 rhythm
    u8 key;
    u8 length;
    u8 pan_sweep;
    // Held as a plain 32-bit word because it is an address for some types and a small number for
    // others; look at type before using it as a pointer.
    u32 wave;       // SampleHeader*, PSG duty / wave pattern / noise width, or sub-voice group
    u8 attack;
    u8 decay;
    u8 sustain;
    u8 release;
};
static_assert(sizeof(VoiceRecord) == 12 && offsetof(VoiceRecord, wave) == 4 && offsetof(VoiceRecord, attack) == 8);

struct SampleHeader {
    u16 type;
    u16 status;     // 0x4000: looped
    u32 frequency;
    u32 loopStart;
    u32 size;
    // The samples follow the 16-byte header and are not counted by sizeof, so copying a
    // SampleHeader by value leaves them behind.
    s8 data[];
};
static_assert(sizeof(SampleHeader) == 16 && offsetof(SampleHeader, size) == 12);

struct SongHeader {
    u8 trackCount;
    u8 blockCount;
    u8 priority;
    u8 reverb;
    VoiceRecord* voices;
    // Track n's pointer lies at byte 8 + 4n, so track 3 is at byte 20. The asserted layout needs
    // 4-byte pointers; a 64-bit build stops at the asserts.
    u8* tracks[];
};
static_assert(sizeof(SongHeader) == 8 && offsetof(SongHeader, voices) == 4);

struct SoundChannel {
    u8 state;       // 0x80 start, 0x40 release, 0x10 loop, 0x04 echo, 0-1 envelope phase
    u8 type;
    u8 volRight;
    u8 volLeft;
    u8 attack;
    u8 decay;
    u8 sustain;
    u8 release;
    u8 key;
    u8 envLevel;
    u8 envRight;
    u8 envLeft;
    u8 echoLevel;
    u8 echoFrames;
    u8 reserved14[2];
    u8 noteFrames;
    u8 noteKey;
    u8 velocity;
    u8 priority;
    s8 drumPan;
    u8 reserved21[3];
    u32 count;
    u32 fw;
    u32 frequency;
    SampleHeader* wav;
    s8* readPos;
    // Bytes 44 to 55 hold the track pointer and the two links in both channel kinds. Moving one
    // here but not in CgbChannel would break a walk over a mixed chain.
    MPlayTrack* track;
    SoundChannel* prev;
    SoundChannel* next;
    u32 reserved56;
    u16 reserved60;
    u16 reserved62;
};
static_assert(sizeof(SoundChannel) == 64);
static_assert(offsetof(SoundChannel, noteFrames) == 16 && offsetof(SoundChannel, count) == 24 &&
              offsetof(SoundChannel, wav) == 36 && offsetof(SoundChannel, track) == 44 &&
              offsetof(SoundChannel, next) == 52);

// Shares its first 24 bytes, the frequency/pattern words and the chain links with
// SoundChannel, so a track's chain can hold either kind.
struct CgbChannel {
    u8 state;
    u8 voiceType;
    u8 volRight;
    u8 volLeft;
    u8 attack;
    u8 decay;
    u8 sustain;
    u8 release;
    u8 key;
    u8 envLevel;
    // Bytes 10 and 11 are envRight and envLeft in SoundChannel, so the shared layout does not mean
    // that the values have the same meaning.
    u8 envTarget;
    u8 envTimer;
    u8 echoLevel;
    u8 echoFrames;
    u8 reserved14[2];
    u8 noteFrames;
    u8 noteKey;
    u8 velocity;
    u8 priority;
    s8 drumPan;
    u8 reserved21[3];
    // SoundChannel keeps its count and fw words in bytes 24 to 31, where this record has single
    // bytes. Code on a mixed chain must know the kind before touching them.
    u8 reserved24;
    u8 sustainLevel;
    u8 ctrlByte;
    u8 pan;
    u8 panBitsMask;
    u8 dirty;
    u8 lengthValue;
    u8 sweepValue;
    u32 freqValue;
    u32 pattern;
    u32 loadedPattern;
    MPlayTrack* owner;
    CgbChannel* prev;
    CgbChannel* next;
    u8 reserved56[8];
};
static_assert(sizeof(CgbChannel) == 64);
static_assert(offsetof(CgbChannel, sustainLevel) == 25 && offsetof(CgbChannel, freqValue) == 32 &&
              offsetof(CgbChannel, pattern) == 36 && offsetof(CgbChannel, owner) == 44 &&
              offsetof(CgbChannel, next) == 52);

struct MPlayTrack {
    u8 flags;        // 0x80 exists, 0x40 start, 0-1 volume/pan update, 2-3 pitch update
    u8 wait;
    u8 callDepth;
    u8 repeatCount;
    u8 noteFrames;
    u8 key;
    u8 velocity;
    u8 repeatCommand;
    u8 outKey;
    u8 outFine;
    s8 transpose;
    s8 transposeExt;
    s8 tune;
    u8 fineExt;
    s8 bend;
    u8 bendRange;
    u8 outVolRight;
    u8 outVolLeft;
    u8 vol;
    u8 volumeExt;
    s8 pan;
    s8 panExt;
    s8 lfoValue;
    u8 mod;
    u8 lfoTarget;
    u8 lfoSpeed;
    u8 lfoPhase;
    u8 lfoDelay;
    u8 lfoDelayLeft;
    u8 priority;
    u8 echoLevel;
    u8 echoFrames;
    SoundChannel* chan;
    VoiceRecord tone;
    u8 reserved48[10];
    u16 reserved58;
    u32 reserved60;
    u8* readPtr;
    // There is room for three addresses, bytes 68 to 79. A fourth would fall on the flags and the
    // following bytes of the next track in an array.
    u8* returnStack[3];
};
static_assert(sizeof(MPlayTrack) == 80);
static_assert(offsetof(MPlayTrack, chan) == 32 && offsetof(MPlayTrack, tone) == 36 &&
              offsetof(MPlayTrack, readPtr) == 64 && offsetof(MPlayTrack, returnStack) == 68);

typedef void (*MPlayMainFunc)(MPlayInfo*);

struct MPlayInfo {
    SongHeader* song;
    // The low 16 bits match kMPlayTrackMax, one bit for each track: 0x80000005 is tracks 0 and 2
    // with the paused bit set.
    u32 status;      // bit 31 paused/stopped; bits 0-15 running tracks
    u8 trackCount;
    u8 priority;
    u8 cmd;
    u8 priorityGuard;
    u32 clock;
    u8 reserved16[8];
    u8* scratchArea;
    u16 tempoBase;
    u16 tempoScale;
    u16 tempoStep;
    u16 tempoAcc;
    u16 fadeStep;
    u16 fadeLeft;
    u16 fadeLevel;
    u8 reserved42[2];
    MPlayTrack* tracks;
    VoiceRecord* voices;
    u32 ident;
    // Function and player form a pair, as firstPlayerMain and firstPlayer do in SoundInfo; change
    // both together.
    MPlayMainFunc nextPlayerMain;
    MPlayInfo* nextPlayer;
};
static_assert(sizeof(MPlayInfo) == 64);
static_assert(offsetof(MPlayInfo, scratchArea) == 24 && offsetof(MPlayInfo, fadeLevel) == 40 &&
              offsetof(MPlayInfo, tracks) == 44 && offsetof(MPlayInfo, ident) == 52 &&
              offsetof(MPlayInfo, nextPlayer) == 60);

// The size follows from the two constants: 80 bytes of fields, 12 channels of 64 bytes (768) and 2
// * 1584 ring bytes make 4016. Changing kPcmChannels or kPcmRingSide trips the asserts.
struct SoundInfo {
    u32 ident;
    u8 dmaCountdown;
    u8 reverb;
    u8 pcmChannelLimit;
    u8 mainVolume;
    u8 freq;
    u8 mode;
    u8 psgTick15;
    u8 ringVBlanks;
    u8 lineLimit;
    u8 reserved13[3];
    s32 samplesPerVBlank;
    s32 sampleRate;
    s32 stepFactor;
    CgbChannel* psgChannels;
    MPlayMainFunc firstPlayerMain;
    MPlayInfo* firstPlayer;
    void (*CgbSound)(void);
    void (*CgbOscOff)(u8);
    u32 (*MidiKeyToCgbFreq)(u8, u8, u8);
    u32* jumpTable;
    void (*plynote)(u32, MPlayInfo*, MPlayTrack*);
    void (*volPitHook)(void);
    u8 reserved64[16];
    SoundChannel chans[kPcmChannels];
    // The left side starts kPcmRingSide bytes in, at byte 848 + 1584 = 2432 of the record.
    s8 pcmBuffer[kPcmRingSide * 2];   // right side (FIFO A), then left (FIFO B)
};
static_assert(sizeof(SoundInfo) == 4016);
static_assert(offsetof(SoundInfo, samplesPerVBlank) == 16 && offsetof(SoundInfo, psgChannels) == 28 &&
              offsetof(SoundInfo, jumpTable) == 52 && offsetof(SoundInfo, chans) == 80 &&
              offsetof(SoundInfo, pcmBuffer) == 848);

// Cartridge tables.
struct MPlayTableRow {
    MPlayInfo* player;
    MPlayTrack* tracks;
    u8 trackCount;
    u8 reserved;
    u16 priorityGuard;
};
static_assert(sizeof(MPlayTableRow) == 12);

struct SongTableRow {
    SongHeader* header;
    u16 playerRow;
    u16 reserved;
};
static_assert(sizeof(SongTableRow) == 8);

// Nine rows of 12 bytes are 0x6C bytes, so the player table ends at 0x08224470, just where the
// song table begins.
constexpr int kMPlayTableRows = 9;
constexpr u32 kMPlayTableAddr = 0x08224404;
constexpr u32 kSongTableAddr = 0x08224470;
constexpr u32 kSoundRamRoutineAddr = 0x080CF54C;
constexpr u32 kSoundModeDefault = 0x94D700;

// Sequencer and PSG tables of the driver.
extern const u8 gScaleTable[180];
// Namespace-scope constants are local to their source file by default in C++. The file defining
// these tables needs the extern declarations in view, and a differing array length then fails to
// compile.
extern const u32 gFreqTable[12];
extern const u8 gCgbScaleTable[132];
extern const s16 gCgbFreqTable[12];
extern const u8 gNoiseTable[60];
extern const u8 gCgb3Vol[16];
extern const u8 gClockTable[49];
extern const u16 gPcmSamplesPerVBlankTable[12];
