// The sequencer: commands, pattern calls, repeats, running status, tempo and notes.
#include <vector>
#include "tests/port/sound_fixture.h"

namespace {

// Byte 0 is the lowest one, so PutAddr writes the address in little-endian order.
u8 Lo(const void* p, int byte) { return (u8)((uintptr_t)p >> (8 * byte)); }

class SequencerTest : public SoundTest {
protected:
    TestSong song;
    MPlayInfo& player = gMPlayInfo_BGM2;
    MPlayTrack& track0() { return player.tracks[0]; }

    void Start() { MPlayStart(&player, song.header()); }
    // This runs the sequencer alone, without mixing or the audio path. Tests that look at mixed
    // samples call RunSoundVBlank instead.
    void VBlanks(int n) {
        for (int i = 0; i < n; i++) MPlayMain(&player);
    }
    // Writes a 4-byte address operand into a stream.
    static void PutAddr(u8* at, const void* target) {
        for (int i = 0; i < 4; i++) at[i] = Lo(target, i);
    }
};

}  // namespace

TEST_F(SequencerTest, FourthNestedPatternCallEndsTheTrack) {
    // Stream: three nested calls to the stream's own start, i.e. recursive PATT.
    MakeTestSong(&song, 0, {{0xB3, 0, 0, 0, 0}});
    // The operand follows the command byte, hence offset 1. The stream has no wait, so all the
    // nested calls happen within the first tick.
    PutAddr(song.streams[0] + 1, song.streams[0]);
    Start();
    VBlanks(1);
    EXPECT_EQ(track0().flags, 0);   // the fourth call ended the track
    EXPECT_EQ(track0().callDepth, 3);
}

TEST_F(SequencerTest, PatternEndAtDepthZeroDoesNothing) {
    MakeTestSong(&song, 0, {{0xB4, 0xBE, 77, 0x81, 0xB1}});
    Start();
    VBlanks(1);
    EXPECT_EQ(track0().callDepth, 0);
    // The volume command stands right after the pattern end, so 77 shows that reading simply went
    // on to the next byte.
    EXPECT_EQ(track0().vol, 77);
    EXPECT_EQ(track0().flags & 0x80, 0x80);
}

// `count` is the operand of the repeat command. `ended` tells whether the track has reached its
// final command within the given VBlanks.
struct RepeatCase {
    const char* name;
    u8 count;
    int vblanks;
    int expectedPasses;   // passes through the block counted with memory access
    bool ended;
};

TEST_F(SequencerTest, RepeatRunsTheBlockCountTimesAndZeroLoopsForever) {
    const RepeatCase cases[] = {
        {"count 1 never jumps", 1, 10, 1, true},
        {"count 3 runs three times", 3, 10, 3, true},
        {"count 0 loops for ever", 0, 50, 50, false},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSoundMachine();
        sx4SoundInit();
        // block: memacc area[0] += 1; wait 1; then REPT count -> block; FINE.
        MakeTestSong(&song, 0, {{0xB9, 1, 0, 1, 0x81, 0xB5, c.count, 0, 0, 0, 0, 0xB1}});
        // The block takes bytes 0 to 4, the repeat command and its count bytes 5 and 6, so the
        // address starts at byte 7.
        PutAddr(song.streams[0] + 7, song.streams[0]);
        Start();
        VBlanks(c.vblanks);
        // Each pass adds 1 and waits one tick, so a pass takes one VBlank. Ten VBlanks are more
        // than enough for the finite counts, while count 0 must still be adding in the 50th.
        EXPECT_EQ(gMPlayMemAccArea[0], c.expectedPasses);
        EXPECT_EQ(track0().flags == 0, c.ended);
    }
}

TEST_F(SequencerTest, DataByteRepeatsTheLastCommand) {
    // VOL 50, then a bare 60 repeats VOL with 60 as operand.
    MakeTestSong(&song, 0, {{0xBE, 50, 60, 0x81, 0xB1}});
    Start();
    VBlanks(1);
    EXPECT_EQ(track0().vol, 60);
}

TEST_F(SequencerTest, DataByteAfterANoteReplaysItWithANewKey) {
    song = {};
    // 0xD3 plays key 60 at velocity 100 for 4 ticks. The wait between it and the bare 64 does not
    // count as the command to repeat, so 64 is read as a new key for the note. The velocity is not
    // given again and stays 100.
    MakeTestSong(&song, 0, {{0xBD, 0, 0xD3, 60, 100, 0x81, 64, 0x81, 0xB1}});
    static s8 sample[32 + 16];
    SampleHeader* wav = reinterpret_cast<SampleHeader*>(sample);
    wav->status = 0x4000;
    wav->frequency = 13379u * 1024u;
    wav->size = 16;
    song.voices[0] = {0, 60, 0, 0, (u32)(uintptr_t)wav, 255, 0, 255, 0};
    Start();
    VBlanks(1);
    EXPECT_EQ(track0().key, 60);
    VBlanks(1);
    EXPECT_EQ(track0().key, 64);
    EXPECT_EQ(track0().velocity, 100);
    // The first note still sounds when the second starts. The track's channel pointer leads to the
    // newest note, whose key is 64.
    ASSERT_NE(track0().chan, nullptr);
    EXPECT_EQ(track0().chan->noteKey, 64);
}

TEST_F(SequencerTest, TempoByteSetsTicksPerVBlank) {
    // A tick is due each time the steps add up to 150, and the step is twice the tempo byte. Tempo
    // 37 gives 74 a VBlank, so ten make 740: four ticks, with 140 left over.
    struct { u8 tempo; u32 ticksAfterTen; } cases[] = {{75, 10}, {150, 20}, {37, 4}};
    for (auto& c : cases) {
        SCOPED_TRACE((int)c.tempo);
        ResetSoundMachine();
        sx4SoundInit();
        MakeTestSong(&song, 0, {{0xBB, c.tempo, 0xB0, 0xB0, 0xB0, 0xB1}});
        Start();
        VBlanks(1);   // the first tick reads the tempo
        u32 base = player.clock;
        VBlanks(10);
        EXPECT_EQ(player.clock - base, c.ticksAfterTen);
        EXPECT_EQ(player.tempoStep, 2 * c.tempo);
    }
}

TEST_F(SequencerTest, UnknownExtendedCommandEndsTheTrack) {
    // The first track's command has an unknown number, so the volume after it must not be set. The
    // second track sends a known one to show that the command itself works and that the other
    // track's end leaves it alone.
    MakeTestSong(&song, 0, {{0xCD, 12, 0xBE, 50, 0x81}, {0xCD, 6, 99, 0x81, 0xB1}});
    Start();
    VBlanks(1);
    EXPECT_EQ(track0().flags, 0);
    EXPECT_NE(track0().vol, 50);
    EXPECT_EQ(player.tracks[1].tone.sustain, 99);   // a known one sets its field
}

TEST_F(SequencerTest, MemoryAccessJumpsOnlyWhenTheConditionHolds) {
    // `op` 6 tests for equal, 8 for greater and 11 for less. The stored value is the left side:
    // "greater holds" asks whether 6 > 5.
    struct { const char* name; u8 op; u8 value; u8 data; bool jumps; } cases[] = {
        {"equal holds", 6, 5, 5, true},   {"equal fails", 6, 5, 4, false},
        {"greater holds", 8, 6, 5, true}, {"less fails", 11, 6, 5, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSoundMachine();
        sx4SoundInit();
        // area[1] = value; test; not jumped: VOL 10; jumped target: VOL 20.
        MakeTestSong(&song, 0, {{0xB9, 0, 1, c.value, 0xB9, c.op, 1, c.data, 0, 0, 0, 0, 0xBE, 10, 0x81, 0xB1,
                                 0xBE, 20, 0x81, 0xB1}});
        // The test command starts at byte 4 and its address at byte 8. The target is byte 16, just
        // past the end command of the path without a jump.
        PutAddr(song.streams[0] + 8, song.streams[0] + 16);
        Start();
        VBlanks(1);
        EXPECT_EQ(track0().vol, c.jumps ? 20 : 10);
    }
}

TEST_F(SequencerTest, NoteOnAFullChannelSetWithHigherPriorityIsDropped) {
    info().pcmChannelLimit = 1;
    static s8 sample[32 + 16];
    SampleHeader* wav = reinterpret_cast<SampleHeader*>(sample);
    wav->status = 0x4000;
    wav->frequency = 13379u * 1024u;
    wav->size = 16;
    // The only channel is marked as in use at priority 200. The song has priority 10, so its note
    // can neither find a free channel nor take this one.
    info().chans[0].state = 0x03;
    info().chans[0].priority = 200;
    MakeTestSong(&song, 10, {{0xBD, 0, 0xCF, 60, 100, 0x81, 0xB1}});
    song.voices[0] = {0, 60, 0, 0, (u32)(uintptr_t)wav, 255, 0, 255, 0};
    Start();
    VBlanks(1);
    EXPECT_EQ(track0().chan, nullptr);
    EXPECT_EQ(info().chans[0].priority, 200);
}

struct UnreadableVoiceCase {
    const char* name;
    bool noVoiceGroup;       // the song's voice group lies below RAM: ply_voice zeroes the voice
    VoiceRecord voices[3];   // voices[1..2] serve as a sub-voice group when pointed at
    bool sounds;
};

TEST_F(SequencerTest, NoteOnAVoiceThatCannotBeReadIsSilentAndTakesNoChannel) {
    static s8 sampleBytes[16 + 32];
    SampleHeader* wav = reinterpret_cast<SampleHeader*>(sampleBytes);
    wav->status = 0x4000;
    wav->frequency = 13379u * 1024u;
    wav->size = 32;
    // The sample must not be zero, or a note that plays could not be told from silence in the mix
    // buffer.
    for (int i = 0; i < 32; i++) wav->data[i] = 100;
    static const u8 splitTable[128] = {};   // every key: sub-voice 0
    const u32 sample = (u32)(uintptr_t)wav;
    // The group is the song's second voice slot, so voices[1] of a case is sub-voice 0 and
    // voices[2] is sub-voice 1.
    const u32 group = (u32)(uintptr_t)&song.voices[1];
    const u32 split = (u32)(uintptr_t)splitTable;
    auto splitVoice = [](u32 subVoices, u32 table) {
        VoiceRecord v = {0x40, 0, 0, 0, subVoices, 0, 0, 0, 0};
        // A key-split voice keeps the 32-bit address of its table in the four envelope bytes,
        // starting at `attack`.
        memcpy(&v.attack, &table, 4);
        return v;
    };
    const VoiceRecord good = {0, 60, 0, 0, sample, 255, 0, 255, 0};
    const VoiceRecord noSample = {0, 60, 0, 0, 0, 255, 0, 255, 0};
    // In the last case the note's key, 1, picks the sub-voice without a sample. Sub-voice 0 is a
    // good one, so picking the wrong entry would be heard.
    const UnreadableVoiceCase cases[] = {
        {"a readable sample sounds", false, {good}, true},
        {"a readable key split sounds", false, {splitVoice(group, split), good}, true},
        {"zeroed by ply_voice", true, {}, false},
        {"sample at address 0", false, {noSample}, false},
        {"wave pattern at address 0", false, {{3, 60, 0, 0, 0, 0, 0, 15, 0}}, false},
        {"key split without a table", false, {splitVoice(group, 0), good}, false},
        {"key split without a group", false, {splitVoice(0, split)}, false},
        {"rhythm voice without a group", false, {{0x80, 0, 0, 0, 0, 0, 0, 0, 0}}, false},
        {"rhythm sub-voice sample at address 0", false, {{0x80, 0, 0, 0, group, 0, 0, 0, 0}, good, noSample}, false},
    };
    for (const UnreadableVoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSoundMachine();
        sx4SoundInit();
        // Voice 0, then a note of key 1 (the rhythm voice's sub-voice 1) held for 8 ticks.
        MakeTestSong(&song, 0, {{0xBD, 0, 0xBE, 100, 0xD7, 1, 100, 0x88, 0xB1}});
        // MakeTestSong clears the whole song, so the voices, and the null voice group after them,
        // have to be put in once it has run.
        memcpy(song.voices, c.voices, sizeof(c.voices));
        if (c.noVoiceGroup) song.header()->voices = nullptr;
        Start();
        for (int i = 0; i < 4; i++) RunSoundVBlank();
        // This rules out a track that stopped before its note, which would be silent for another
        // reason.
        EXPECT_EQ(track0().key, 1);   // the note was read
        EXPECT_EQ(track0().chan != nullptr, c.sounds);
        bool mixed = false;
        for (s8 v : info().pcmBuffer) mixed |= v != 0;
        EXPECT_EQ(mixed, c.sounds);
        if (c.sounds) continue;
        // Silence alone is not enough: a note that cannot sound must not hold a PCM or PSG channel
        // that another note could use.
        for (const SoundChannel& ch : info().chans) EXPECT_EQ(ch.state, 0);
        for (int n = 0; n < 4; n++) EXPECT_EQ(info().psgChannels[n].state, 0) << n;
    }
}
