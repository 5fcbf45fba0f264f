// Songs and music players: start-up, priorities, fades, lock word, conversions.
#include "tests/port/sound_fixture.h"
#include "tools/testcart/testcart.h"

TEST_F(SoundTest, StartUpSetsTheDefaultModeAndOpensEveryPlayer) {
    EXPECT_EQ(info().ident, kSoundIdentIdle);
    EXPECT_EQ(info().pcmChannelLimit, 7);
    EXPECT_EQ(info().mainVolume, 13);
    EXPECT_EQ(info().samplesPerVBlank, 224);
    EXPECT_EQ(info().sampleRate, 13379);
    EXPECT_EQ(info().stepFactor, 627);
    EXPECT_EQ(info().ringVBlanks, 7);
    // The timer counts up from its reload value and overflows after 1254 cycles. A frame has
    // 280896 cycles, and 280896 / 224 = 1254, so one frame plays exactly one slice of samples.
    EXPECT_EQ(HLV_REG16(REG_ADDR_TM0CNT), 0x10000 - 1254);
    EXPECT_EQ(gBiosSoundInfoPtr, &gSoundInfo);
    // Every player is chained, the last opened first.
    int players = 0;
    // The walk ends at the null link of the first player opened. The count of 9 below catches a
    // player left out of the chain, which the checks inside the loop would miss.
    for (MPlayInfo* p = info().firstPlayer; p; p = p->nextPlayer) {
        EXPECT_EQ(p->ident, kSoundIdentIdle);
        EXPECT_EQ(p->scratchArea, gMPlayMemAccArea);
        players++;
    }
    EXPECT_EQ(players, 9);
    EXPECT_EQ(info().firstPlayer, &gMPlayInfo_SE7_EVT);
}

// `second` is started while kTestSongEffect plays on the same player, and `replaces` says whether
// it takes over.
struct PriorityCase {
    const char* name;
    u8 second;
    bool replaces;
};

TEST_F(SoundTest, PriorityCheckingPlayerRefusesLowerAndTakesEqualOrHigher) {
    const PriorityCase cases[] = {
        {"lower priority refused", kTestSongLow, false},
        {"equal priority replaces", kTestSongEqual, true},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSoundMachine();
        sx4SoundInit();
        sx4SongNumStart(kTestSongEffect);
        RunSoundVBlank();
        MPlayInfo& se = gMPlayInfo_SE1_SYS1;
        ASSERT_EQ(se.song, SongTable()[kTestSongEffect].header);
        // The low half of the status holds a bit for each playing track. An idle player takes a
        // song of lower priority too, so the refusal below means something only while the effect
        // still plays.
        ASSERT_NE(se.status & 0xFFFF, 0u);
        sx4SongNumStart(c.second);
        EXPECT_EQ(se.song == SongTable()[c.second].header, c.replaces);
    }
}

TEST_F(SoundTest, IdlePlayerTakesLowerPrioritySong) {
    sx4SongNumStart(kTestSongEffect);
    for (int i = 0; i < 40; i++) RunSoundVBlank();
    ASSERT_TRUE(gMPlayInfo_SE1_SYS1.status & 0x80000000);   // the effect has ended
    sx4SongNumStart(kTestSongLow);
    EXPECT_EQ(gMPlayInfo_SE1_SYS1.song, SongTable()[kTestSongLow].header);
}

// Songs past the image's table (its rows hold no header) are not played, whatever the call.
TEST_F(SoundTest, ASongWithoutAHeaderIsNotPlayed) {
    const u16 stray = 30000;
    ASSERT_EQ(SongTable()[stray].header, nullptr);
    // No VBlank runs between these copies and the comparisons, so a changed byte in either record
    // can only come from the five calls.
    MPlayInfo before[2] = {gMPlayInfo_BGM1, gMPlayInfo_SE1_SYS1};
    for (void (*call)(u16) : {sx4SongNumStart, sx4SongNumStartOrChange, sx4SongNumStartOrContinue,
                              sx4SongNumStop, sx4SongNumContinue})
        call(stray);
    EXPECT_EQ(memcmp(&before[0], &gMPlayInfo_BGM1, sizeof before[0]), 0);
    EXPECT_EQ(memcmp(&before[1], &gMPlayInfo_SE1_SYS1, sizeof before[1]), 0);
}

TEST_F(SoundTest, BusyRecordIgnoresOperations) {
    // The ident word doubles as a lock: while it holds the busy value, starting a song leaves the
    // record as it was. It is set back by hand below, or the player would stay locked.
    MPlayInfo& bgm = gMPlayInfo_BGM1;
    bgm.ident = kSoundIdentBusy;
    sx4SongNumStart(kTestSongMain);
    EXPECT_EQ(bgm.song, nullptr);
    bgm.ident = kSoundIdentIdle;
    sx4SoundVSyncOff();
    // Switching VSync off locks the driver's own record by adding 10 to its ident. The mode call
    // that follows asks for 15 channels in bits 8 to 11 and is ignored, so the limit stays at 7
    // until VSyncOn restores the ident.
    EXPECT_EQ(info().ident, kSoundIdentIdle + 10);
    sx4SoundMode(0x00000F00);
    EXPECT_EQ(info().pcmChannelLimit, 7);
    sx4SoundVSyncOn();
    EXPECT_EQ(info().ident, kSoundIdentIdle);
}

// `statusAfter` tells the two endings apart: a stopped player has bit 31 alone, a paused one keeps
// its track bits too. For the two tracks of kTestSongMain that gives 0x80000003.
struct FadeCase {
    const char* name;
    void (*start)(MPlayInfo*, u16);
    int stopsAfter;        // VBlanks until the player is stopped or paused
    u32 statusAfter;       // status & 0x8000FFFF once it stopped
};

TEST_F(SoundTest, FadeOutAtSpeedOneTakesSixteenVBlanks) {
    const FadeCase cases[] = {
        {"fade-out stops", sx4MPlayFadeOut, 16, 0x80000000},
        // The temporary fade's odd level reaches 1 after 16 steps (silent) and pauses at the next.
        {"temporary fade-out pauses", sx4MPlayFadeOutTemporarily, 17, 0x80000003},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSoundMachine();
        sx4SoundInit();
        sx4SongNumStart(kTestSongMain);
        RunSoundVBlank();
        MPlayInfo& bgm = gMPlayInfo_BGM1;
        c.start(&bgm, 1);
        // Counting from 1 leaves the last VBlank to the call after the loop. For the plain
        // fade-out, 15 VBlanks must pass with the player running and the 16th must stop it.
        for (int i = 1; i < c.stopsAfter; i++) {
            RunSoundVBlank();
            ASSERT_FALSE(bgm.status & 0x80000000) << "stopped after " << i;
        }
        RunSoundVBlank();
        EXPECT_EQ(bgm.status & 0x8000FFFF, c.statusAfter);
        EXPECT_EQ(bgm.fadeStep, 0);
    }
}

TEST_F(SoundTest, FadeInTakesSixteenStepsAndClearsTheFade) {
    sx4SongNumStart(kTestSongMain);
    RunSoundVBlank();
    MPlayInfo& bgm = gMPlayInfo_BGM1;
    sx4MPlayFadeIn(&bgm, 1);
    // Speed 1 takes a step each VBlank, so the fade must still be active after 15 and finished
    // after 16. The level ends at 256, and the track's volume factor is a quarter of it, 64.
    for (int i = 0; i < 15; i++) RunSoundVBlank();
    EXPECT_NE(bgm.fadeStep, 0);
    RunSoundVBlank();
    EXPECT_EQ(bgm.fadeStep, 0);
    EXPECT_EQ(bgm.fadeLevel, 256);
    EXPECT_EQ(bgm.tracks[0].volumeExt, 64);
}

TEST_F(SoundTest, SongShorterThanPlayerStopsTheRemainingTracks) {
    sx4SongNumStart(kTestSongMain);
    MPlayInfo& bgm = gMPlayInfo_BGM1;
    // The flags are read before any VBlank, so they show what starting the song did by itself. The
    // song has two tracks, and the player's others must be off, not left with an earlier song's
    // state.
    EXPECT_EQ(bgm.tracks[0].flags, 0xC0);
    EXPECT_EQ(bgm.tracks[1].flags, 0xC0);
    for (int i = 2; i < bgm.trackCount; i++) EXPECT_EQ(bgm.tracks[i].flags, 0) << i;
}

TEST(SoundConversion, KeysAbove178PlayAs178WithFine255) {
    SampleHeader wav{};
    wav.frequency = 13379u * 1024u;
    // The fine value is clamped along with the key: 0 is passed here, yet the result matches key
    // 178 with fine 255.
    for (int key : {179, 200, 255}) EXPECT_EQ(MidiKeyToFreq(&wav, (u8)key, 0), MidiKeyToFreq(&wav, 178, 255)) << key;
    // Key 60 plays the sample's own rate (the frequency word is Hz x 1024).
    EXPECT_EQ(MidiKeyToFreq(&wav, 60, 0), 13379u);
    EXPECT_EQ(MidiKeyToFreq(&wav, 72, 0), 2 * 13379u);
}

TEST(SoundConversion, NoiseKeysMapOntoTheNoiseTable) {
    // Keys up to 20 are raised to 21, the key of the table's first entry, so key 25 reads the
    // entry four further on. Keys from 80 up share the last entry, 0.
    for (int key = 0; key <= 20; key++) EXPECT_EQ(MidiKeyToCgbFreq(4, (u8)key, 0), 215u) << key;
    EXPECT_EQ(MidiKeyToCgbFreq(4, 21, 0), 215u);
    EXPECT_EQ(MidiKeyToCgbFreq(4, 25, 0), 199u);
    for (int key : {80, 100, 255}) EXPECT_EQ(MidiKeyToCgbFreq(4, (u8)key, 0), 0u) << key;
}

TEST(SoundConversion, SquareKeysGiveElevenBitFrequencies) {
    // Key 69 (A) in the PSG's scale: 2048 - 131072 / 440 = 1750.
    EXPECT_NEAR((int)MidiKeyToCgbFreq(1, 69, 0), 1750, 1);
    // Clamping replaces the fine value as well: below the range, 200 is dropped for 0, and above
    // it, 0 becomes 255.
    EXPECT_EQ(MidiKeyToCgbFreq(1, 0, 200), MidiKeyToCgbFreq(1, 36, 0));
    EXPECT_EQ(MidiKeyToCgbFreq(1, 200, 0), MidiKeyToCgbFreq(1, 166, 255));
}

struct PsgPhaseCase {
    const char* name;
    u8 attack, decay, sustain, release;
    int begins;   // the frame the phase begins: the note's first, or the one its release is asked in
};

TEST_F(SoundTest, EachPsgEnvelopePhaseStepsItsTimeInFramesAfterItBegins) {
    const PsgPhaseCase cases[] = {
        {"attack", 3, 0, 15, 0, 0},
        {"decay", 0, 3, 8, 0, 0},
        {"release", 0, 0, 15, 3, 2},
    };
    for (const PsgPhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSoundMachine();
        sx4SoundInit();
        CgbChannel& ch = info().psgChannels[1];   // square 2
        ch.state = 0x80;
        ch.attack = c.attack;
        ch.decay = c.decay;
        ch.sustain = c.sustain;
        ch.release = c.release;
        ch.volRight = ch.volLeft = 64;   // envelope goal 8
        ch.pattern = 2;
        info().psgTick15 = 14;   // no double-counted frame in the frames looked at
        int steppedAfter = -1;
        u8 level = 0;
        for (int frame = 0; frame < 12 && steppedAfter < 0; frame++) {
            // The release is asked for in frame 2, before CgbSound runs. With attack 0 and sustain
            // 15 the note is by then holding its level, so a later change can only come from the
            // release.
            if (c.release && frame == c.begins) ch.state |= 0x40;
            CgbSound();
            // The level after the phase's first frame is the baseline, and the first frame that
            // differs from it is counted from there. If the level does not move within 12 frames,
            // steppedAfter stays -1 and the check fails.
            if (frame == c.begins) level = ch.envLevel;
            else if (frame > c.begins && ch.envLevel != level) steppedAfter = frame - c.begins;
        }
        EXPECT_EQ(steppedAfter, 3);
    }
}
