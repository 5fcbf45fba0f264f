// The sound driver's control half: start-up and modes, the music players and their lock
// word, the song API, fades and per-track controls, key-to-frequency conversion, the PSG
// channel driver and the extended sequencer commands.
#include "port/sound_driver.h"
#include <cstring>
#include "port/log.h"

// ---- Tables ----
const u8 gScaleTable[180] = {
#define SCALE_ROW(o) (u8)(((14 - o) << 4) | 0), (u8)(((14 - o) << 4) | 1), (u8)(((14 - o) << 4) | 2), \
    (u8)(((14 - o) << 4) | 3), (u8)(((14 - o) << 4) | 4), (u8)(((14 - o) << 4) | 5), (u8)(((14 - o) << 4) | 6), \
    (u8)(((14 - o) << 4) | 7), (u8)(((14 - o) << 4) | 8), (u8)(((14 - o) << 4) | 9), (u8)(((14 - o) << 4) | 10), \
    (u8)(((14 - o) << 4) | 11)
    SCALE_ROW(0), SCALE_ROW(1), SCALE_ROW(2), SCALE_ROW(3), SCALE_ROW(4), SCALE_ROW(5), SCALE_ROW(6),
    SCALE_ROW(7), SCALE_ROW(8), SCALE_ROW(9), SCALE_ROW(10), SCALE_ROW(11), SCALE_ROW(12), SCALE_ROW(13),
    SCALE_ROW(14),
#undef SCALE_ROW
};
// Twelve semitone steps of one octave, as fractions of 2^32 starting at one half. The high half of
// a gScaleTable byte is the right shift that moves a step down to the key's octave, the low half
// is the index here.
const u32 gFreqTable[12] = {0x80000000, 0x879C7C97, 0x8FACD61E, 0x9837F052, 0xA14517CC, 0xAADC0848,
                            0xB504F334, 0xBFC886BB, 0xCB2FF52A, 0xD744FCCB, 0xE411F03A, 0xF1A1BF39};
// The high half is the octave, used as a right shift, and the low half is the semitone index into
// gCgbFreqTable.
const u8 gCgbScaleTable[132] = {
#define CGB_ROW(o) (u8)(o << 4 | 0), (u8)(o << 4 | 1), (u8)(o << 4 | 2), (u8)(o << 4 | 3), (u8)(o << 4 | 4), \
    (u8)(o << 4 | 5), (u8)(o << 4 | 6), (u8)(o << 4 | 7), (u8)(o << 4 | 8), (u8)(o << 4 | 9), (u8)(o << 4 | 10), \
    (u8)(o << 4 | 11)
    CGB_ROW(0), CGB_ROW(1), CGB_ROW(2), CGB_ROW(3), CGB_ROW(4), CGB_ROW(5), CGB_ROW(6), CGB_ROW(7), CGB_ROW(8),
    CGB_ROW(9), CGB_ROW(10),
#undef CGB_ROW
};
// Distances below 2048, the value at which the PSG frequency register would have a period of zero.
// Halving the distance raises the tone by an octave: -2004 gives 44, and -1002 gives 1046.
const s16 gCgbFreqTable[12] = {-2004, -1891, -1785, -1685, -1591, -1501, -1417, -1337, -1262, -1192, -1125, -1062};
// Noise register values from the lowest key up: four divisor codes per clock shift, the
// shift falling from 13 to 0, then the last four codes of shift 0.
const u8 gNoiseTable[60] = {
#define NOISE_ROW(s) (u8)(s << 4 | 7), (u8)(s << 4 | 6), (u8)(s << 4 | 5), (u8)(s << 4 | 4)
    NOISE_ROW(13), NOISE_ROW(12), NOISE_ROW(11), NOISE_ROW(10), NOISE_ROW(9), NOISE_ROW(8), NOISE_ROW(7),
    NOISE_ROW(6), NOISE_ROW(5), NOISE_ROW(4), NOISE_ROW(3), NOISE_ROW(2), NOISE_ROW(1), NOISE_ROW(0),
    3, 2, 1, 0,
#undef NOISE_ROW
};
// Register codes for the wave channel, indexed by envelope level. The channel has only a few
// volume steps, so neighbouring levels share a code, and the codes do not rise with the volume.
const u8 gCgb3Vol[16] = {0, 0, 96, 96, 96, 96, 64, 64, 64, 64, 128, 128, 128, 128, 32, 32};
const u8 gClockTable[49] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                            17, 18, 19, 20, 21, 22, 23, 24, 28, 30, 32, 36, 40, 42, 44, 48, 52,
                            54, 56, 60, 64, 66, 68, 72, 76, 78, 80, 84, 88, 90, 92, 96};
// Samples per frame for rate indexes 1 to 12, so index n is read at n - 1.
const u16 gPcmSamplesPerVBlankTable[12] = {96, 132, 176, 224, 264, 304, 352, 448, 528, 608, 672, 704};

// Register offsets of the two DMA channels that feed the FIFOs.
static const u32 kFifoDmaCnt[2] = {REG_ADDR_DMA1CNT, REG_ADDR_DMA2CNT};

void DummyFunc(void) {}

// Stops both FIFO channels. One that is set to repeat is first rewritten as a single immediate
// transfer of four words, which clears the repeat bit; the second write then clears the enable
// bit.
static void StopFifoDma() {
    for (u32 cnt : kFifoDmaCnt) {
        if (HLV_REG32(cnt) & 0x02000000) HLV_REG32(cnt) = 0x84400004;
        HLV_REG16(cnt + 2) = 0x0400;
    }
}

// Takes the player only when its ident is idle. Nothing waits for the lock: a caller that gets
// false gives up its request, which also covers a player that MPlayOpen has not yet set up.
static bool LockPlayer(MPlayInfo* player) {
    if (player->ident != kSoundIdentIdle) return false;
    player->ident = kSoundIdentBusy;
    return true;
}
static void UnlockPlayer(MPlayInfo* player) { player->ident = kSoundIdentIdle; }

// ---- Start-up and modes ----

void sx4SoundInit(void) {
    memcpy(SoundMainRAM_Buffer, HlvPtr(kSoundRamRoutineAddr), sizeof(SoundMainRAM_Buffer));
    // The order matters: SoundInit leaves the ident idle, and MPlayExtender, sx4SoundMode and
    // MPlayOpen return early without that. MPlayExtender also needs the jump table that SoundInit
    // sets.
    SoundInit(&gSoundInfo);
    MPlayExtender(gCgbChans);
    sx4SoundMode(kSoundModeDefault);
    const MPlayTableRow* rows = MPlayTable();
    for (int i = 0; i < kMPlayTableRows; i++) {
        MPlayInfo* player = rows[i].player;
        MPlayOpen(player, rows[i].tracks, rows[i].trackCount);
        // Set after MPlayOpen, which starts by running Clear64byte on the player. The players
        // opened here share one scratch area, so ply_memacc in one song can see values written by
        // another.
        player->priorityGuard = (u8)rows[i].priorityGuard;
        player->scratchArea = gMPlayMemAccArea;
    }
}

void SoundInit(SoundInfo* info) {
    // An ident of 0 turns away the functions that test for idle until the set-up is complete.
    info->ident = 0;
    StopFifoDma();
    HLV_REG16(REG_ADDR_SOUNDCNT_X) = 0x8F;
    HLV_REG16(REG_ADDR_SOUNDCNT_H) = 0xA90E;
    SoundReg8(0x89) = (u8)((SoundReg8(0x89) & 0x3F) | 0x40);
    // The PCM buffer holds two sides kPcmRingSide bytes apart; the first feeds FIFO A and the
    // second FIFO B.
    HLV_REG32(REG_ADDR_DMA1SAD) = (u32)(uintptr_t)info->pcmBuffer;
    HLV_REG32(REG_ADDR_DMA1DAD) = REG_ADDR_FIFO_A;
    HLV_REG32(REG_ADDR_DMA2SAD) = (u32)(uintptr_t)(info->pcmBuffer + kPcmRingSide);
    HLV_REG32(REG_ADDR_DMA2DAD) = REG_ADDR_FIFO_B;
    gBiosSoundInfoPtr = info;
    // This also empties the player chain and clears psgChannels, so the defaults have to be stored
    // after it.
    memset(info, 0, sizeof(*info));
    info->pcmChannelLimit = 8;
    info->mainVolume = 15;
    info->plynote = ply_note;
    info->CgbSound = DummyFunc;
    info->CgbOscOff = reinterpret_cast<void (*)(u8)>(DummyFunc);
    info->MidiKeyToCgbFreq = reinterpret_cast<u32 (*)(u8, u8, u8)>(DummyFunc);
    info->volPitHook = DummyFunc;
    info->jumpTable = gMPlayJumpTable;
    MPlayJumpTableCopy(gMPlayJumpTable);
    SampleFreqSet(0x40000);
    // Must stay after SampleFreqSet. That call ends in sx4SoundVSyncOn, which would return without
    // starting the DMA if the ident were already idle, and which otherwise subtracts 10 from it;
    // this store replaces the result.
    info->ident = kSoundIdentIdle;
}

void SampleFreqSet(u32 word) {
    SoundInfo* info = SoundInfoPtr();
    // The index sits in bits 16 to 19, the same place as in a sound mode word, so 0x40000 means
    // index 4.
    u32 n = (word >> 16) & 0xF;
    if (n < 1 || n > 12) {
        PORT_LOG_LIMITED(4, "[audio] sample-rate index %u is not 1..12: rate unchanged\n", n);
        return;
    }
    info->freq = (u8)n;
    s32 samples = gPcmSamplesPerVBlankTable[n - 1];
    info->samplesPerVBlank = samples;
    info->ringVBlanks = (u8)(kPcmRingSide / samples);
    // Samples per frame times 59.7275 frames a second, rounded to whole hertz: index 4 has 224
    // samples, which gives 13379.
    info->sampleRate = (samples * 597275 + 5000) / 10000;
    // Half of 2^24 divided by the rate, rounded: for 13379 the quotient is 1253 and the factor
    // 627.
    info->stepFactor = ((16777216 / info->sampleRate) + 1) >> 1;
    // The timer is stopped while its reload value changes and started again only after the DMA
    // channels are ready.
    HLV_REG16(REG_ADDR_TM0CNT + 2) = 0;
    // A frame lasts 280896 clock cycles. With 224 samples that is 1254 cycles for one sample, so
    // the timer counts up from 64282 and overflows once per sample.
    HLV_REG16(REG_ADDR_TM0CNT) = (u16)(0x10000 - 280896 / samples);
    sx4SoundVSyncOn();
    HLV_REG16(REG_ADDR_TM0CNT + 2) = 0x80;
}

// Applies the fields packed into `mode`; a field of zero leaves its setting alone. The call is
// dropped when the driver is not idle, which includes the time between sx4SoundVSyncOff and
// sx4SoundVSyncOn.
void sx4SoundMode(u32 mode) {
    SoundInfo* info = SoundInfoPtr();
    if (!info || info->ident != kSoundIdentIdle) return;
    info->ident = kSoundIdentBusy;
    // The test covers eight bits but only seven are stored, so 0x80 sets the reverb to 0 while
    // 0x00 keeps the old value.
    if (mode & 0xFF) info->reverb = (u8)(mode & 0x7F);
    if (mode & 0xF00) {
        info->pcmChannelLimit = (u8)((mode >> 8) & 0xF);
        // The channels are silenced because some in use might lie beyond the new limit.
        for (SoundChannel& c : info->chans) c.state = 0;
    }
    if (mode & 0xF000) info->mainVolume = (u8)((mode >> 12) & 0xF);
    // Bits 20 and 21 move to bits 6 and 7 of the register. Bit 23 is lost in the cast and only
    // makes the field nonzero, so that 0x800000 can select 0; 0x900000 selects 0x40.
    if (mode & 0xB00000) SoundReg8(0x89) = (u8)((SoundReg8(0x89) & 0x3F) | (u8)((mode & 0xB00000) >> 14));
    if (mode & 0xF0000) {
        // Output stops before the rate changes. This adds 10 to the busy ident, and
        // sx4SoundVSyncOn, at the end of a successful SampleFreqSet, takes it off again.
        sx4SoundVSyncOff();
        SampleFreqSet(mode & 0xF0000);
    }
    info->ident = kSoundIdentIdle;
}

void SoundClear(void) {
    SoundInfo* info = SoundInfoPtr();
    if (!info || info->ident != kSoundIdentIdle) return;
    info->ident = kSoundIdentBusy;
    for (SoundChannel& c : info->chans) c.state = 0;
    // psgChannels is null until MPlayExtender has run. The hook numbers the channels from 1, the
    // array from 0.
    if (info->psgChannels) {
        for (u8 n = 1; n <= 4; n++) {
            info->CgbOscOff(n);
            info->psgChannels[n - 1].state = 0;
        }
    }
    info->ident = kSoundIdentIdle;
}

// Busy is accepted as well as idle because sx4SoundMode calls this while it holds the driver.
// Raising an idle ident by 10 also keeps out the functions that need it idle, until
// sx4SoundVSyncOn lowers it.
void sx4SoundVSyncOff(void) {
    SoundInfo* info = SoundInfoPtr();
    if (!info || (info->ident != kSoundIdentIdle && info->ident != kSoundIdentBusy)) return;
    info->ident += 10;
    StopFifoDma();
    // Old samples would be heard again when the DMA restarts.
    memset(info->pcmBuffer, 0, sizeof(info->pcmBuffer));
}

void sx4SoundVSyncOn(void) {
    SoundInfo* info = SoundInfoPtr();
    // An idle ident means that output was not switched off, so there is no 10 to take back.
    if (!info || info->ident == kSoundIdentIdle) return;
    // Enables both channels with repeat, 32-bit units and the FIFO start timing, so the FIFOs
    // request their own refills.
    for (u32 cnt : kFifoDmaCnt) HLV_REG16(cnt + 2) = 0xB600;
    info->dmaCountdown = 0;
    info->ident -= 10;
}

void MPlayOpen(MPlayInfo* player, MPlayTrack* tracks, u8 count) {
    SoundInfo* info = SoundInfoPtr();
    if (count == 0 || !info || info->ident != kSoundIdentIdle) return;
    info->ident = kSoundIdentBusy;
    Clear64byte(player);
    player->tracks = tracks;
    player->trackCount = count > kMPlayTrackMax ? kMPlayTrackMax : count;
    // The top bit marks the player as paused, so it does not count as running before a song
    // starts.
    player->status = 0x80000000;
    for (int i = 0; i < player->trackCount; i++) tracks[i].flags = 0;
    // Players form a chain with the newest at its head. The new one keeps the previous head and
    // its routine; for the first player there is nothing to keep.
    if (info->firstPlayerMain) {
        player->nextPlayer = info->firstPlayer;
        player->nextPlayerMain = info->firstPlayerMain;
    }
    info->firstPlayer = player;
    info->firstPlayerMain = MPlayMain;
    info->ident = kSoundIdentIdle;
    // Released last, when the player is complete; from here LockPlayer can succeed.
    player->ident = kSoundIdentIdle;
}

void MPlayExtender(CgbChannel* psgChannels) {
    HLV_REG16(REG_ADDR_SOUNDCNT_X) = 0x8F;
    HLV_REG16(REG_ADDR_SOUNDCNT_L) = 0;
    // Volume 0 with the envelope direction up for both squares and the noise channel, followed by
    // a trigger so that the channels take the value. CgbOscOff silences them with the same pair.
    SoundReg8(0x63) = 8;
    SoundReg8(0x69) = 8;
    SoundReg8(0x79) = 8;
    SoundReg8(0x65) = 0x80;
    SoundReg8(0x6D) = 0x80;
    SoundReg8(0x7D) = 0x80;
    SoundReg8(0x70) = 0;
    SoundReg8(0x80) = 0x77;
    SoundInfo* info = SoundInfoPtr();
    if (!info || info->ident != kSoundIdentIdle) return;
    info->ident = kSoundIdentBusy;
    u32* jt = info->jumpTable;
    // Replaces chosen entries of the table set up in SoundInit. Slots are 32 bits wide, so the
    // functions must have addresses that fit in 32 bits.
    jt[8] = (u32)(uintptr_t)ply_memacc;
    jt[17] = (u32)(uintptr_t)ply_lfos;
    jt[19] = (u32)(uintptr_t)ply_mod;
    jt[28] = (u32)(uintptr_t)ply_xcmd;
    jt[29] = (u32)(uintptr_t)ply_endtie;
    jt[30] = (u32)(uintptr_t)SampleFreqSet;
    jt[31] = (u32)(uintptr_t)TrackStop;
    jt[32] = (u32)(uintptr_t)FadeOutBody;
    jt[33] = (u32)(uintptr_t)TrkVolPitSet;
    info->psgChannels = psgChannels;
    info->CgbSound = CgbSound;
    info->CgbOscOff = CgbOscOff;
    info->MidiKeyToCgbFreq = MidiKeyToCgbFreq;
    info->lineLimit = 0;
    memset(psgChannels, 0, 4 * sizeof(CgbChannel));
    for (int i = 0; i < 4; i++) {
        psgChannels[i].voiceType = (u8)(i + 1);
        // One right and one left enable bit for a channel: 0x11, 0x22, 0x44 and 0x88. CgbSound
        // uses the mask to change its own bits in the shared register 0x81.
        psgChannels[i].panBitsMask = (u8)(0x11 << i);
    }
    info->ident = kSoundIdentIdle;
}

// ---- Songs ----

// A song table row that can be played: its header in the cartridge and its player row in the
// music-player table. Rows the image leaves empty (or a song number past its table) are not
// played, so a call with a stray number does nothing instead of following a null header.
const SongTableRow* PlayableSong(u16 n) {
    const SongTableRow* row = &SongTable()[n];
    const uintptr_t header = (uintptr_t)row->header;
    if (header >= HLV_ROM_BASE && header < HLV_ROM_BASE + HLV_ROM_SIZE && row->playerRow < kMPlayTableRows) return row;
    PORT_LOG_LIMITED(4, "[audio] song %u has no song in the image (header 0x%08X, player row %u): not played\n",
                     (unsigned)n, (unsigned)header, (unsigned)row->playerRow);
    return nullptr;
}
static MPlayInfo* SongPlayer(const SongTableRow* row) { return MPlayTable()[row->playerRow].player; }

// The low 16 bits must be nonzero and the pause bit clear. MPlayStart sets the status to 0, so a
// song that has just been started does not count as running until those bits are filled in.
static bool PlayerRunning(const MPlayInfo* player) { return (player->status & 0xFFFF) && !(player->status & 0x80000000); }

void sx4SongNumStart(u16 n) {
    if (const SongTableRow* row = PlayableSong(n)) MPlayStart(SongPlayer(row), row->header);
}

void sx4SongNumStartOrChange(u16 n) {
    const SongTableRow* row = PlayableSong(n);
    if (!row) return;
    MPlayInfo* player = SongPlayer(row);
    // The same song is left alone only while it is running; if it is paused or finished it starts
    // from the beginning.
    if (player->song == row->header && PlayerRunning(player)) return;
    MPlayStart(player, row->header);
}

void sx4SongNumStartOrContinue(u16 n) {
    const SongTableRow* row = PlayableSong(n);
    if (!row) return;
    MPlayInfo* player = SongPlayer(row);
    // Low status bits that are still set mean the song has not ended: if paused it resumes, and if
    // running it is left as it is. Otherwise it falls through to a fresh start.
    if (player->song == row->header && (player->status & 0xFFFF)) {
        if (player->status & 0x80000000) MPlayContinue(player);
        return;
    }
    MPlayStart(player, row->header);
}

void sx4SongNumStop(u16 n) {
    const SongTableRow* row = PlayableSong(n);
    // The player may have moved on to another song, which a stop for this one must not touch.
    if (row && SongPlayer(row)->song == row->header) sx4MPlayStop(SongPlayer(row));
}

void sx4SongNumContinue(u16 n) {
    const SongTableRow* row = PlayableSong(n);
    if (row && SongPlayer(row)->song == row->header) MPlayContinue(SongPlayer(row));
}

void sx4MPlayAllStop(void) {
    for (int i = 0; i < kMPlayTableRows; i++) sx4MPlayStop(MPlayTable()[i].player);
}

void sx4MPlayAllContinue(void) {
    for (int i = 0; i < kMPlayTableRows; i++) MPlayContinue(MPlayTable()[i].player);
}

void MPlayStart(MPlayInfo* player, SongHeader* header) {
    if (player->ident != kSoundIdentIdle) return;
    if (player->priorityGuard) {
        // The start flag 0x40 on the first track covers the time just after a start, when the
        // status is still 0 and PlayerRunning says no.
        bool busy = (player->song && player->trackCount && (player->tracks[0].flags & 0x40)) || PlayerRunning(player);
        // Only a lower priority is refused; an equal one replaces the current song. The player has
        // not been changed at this point.
        if (busy && header->priority < player->priority) return;
    }
    player->ident = kSoundIdentBusy;
    player->status = 0;
    player->song = header;
    player->voices = header->voices;
    player->priority = header->priority;
    player->clock = 0;
    // The scale of 256 stands for normal speed, so the step equals the base: 150 * 256 >> 8 is
    // 150.
    player->tempoBase = 150;
    player->tempoStep = 150;
    player->tempoScale = 256;
    player->tempoAcc = 0;
    player->fadeStep = 0;
    int i = 0;
    // Stops at the shorter of the two counts. Extra tracks in the song are not played, and extra
    // tracks in the player are stopped and marked unused by the loop below.
    for (; i < header->trackCount && i < player->trackCount; i++) {
        MPlayTrack* t = &player->tracks[i];
        // TrackStop goes first, while `chan` still links the track to its channels.
        TrackStop(player, t);
        // 0x80 marks the track as in use and 0x40 as just started; SoundTrackReset later leaves
        // only 0x80.
        t->flags = 0xC0;
        t->chan = nullptr;
        t->readPtr = header->tracks[i];
    }
    for (; i < player->trackCount; i++) {
        TrackStop(player, &player->tracks[i]);
        player->tracks[i].flags = 0;
    }
    // The top bit says that the song brings its own reverb. It also makes a level of 0 count in
    // sx4SoundMode: 0x80 turns reverb off, and 0xB2 sets it to 50.
    if (header->reverb & 0x80) sx4SoundMode(header->reverb);
    UnlockPlayer(player);
}

void sx4MPlayStop(MPlayInfo* player) {
    if (!LockPlayer(player)) return;
    // Only the pause bit is added; the low status bits stay, so MPlayContinue can pick the song up
    // again.
    player->status |= 0x80000000;
    for (int i = 0; i < player->trackCount; i++) TrackStop(player, &player->tracks[i]);
    UnlockPlayer(player);
}

void MPlayContinue(MPlayInfo* player) {
    if (!LockPlayer(player)) return;
    player->status &= 0x7FFFFFFF;
    UnlockPlayer(player);
}
void sx4MPlayContinue(MPlayInfo* player) { MPlayContinue(player); }

// The low bits of `level` choose the kind of fade for FadeOutBody: 256 fades out and ends the
// song, 257 (bit 0) fades out and pauses it, and 2 (bit 1) fades in from silence. A fade-in also
// lifts the pause, so it can follow a temporary fade-out. A speed of 0 leaves no fade running.
static void StartFade(MPlayInfo* player, u16 speed, u16 level) {
    if (!LockPlayer(player)) return;
    player->fadeStep = speed;
    player->fadeLeft = speed;
    player->fadeLevel = level;
    if (level == 2) player->status &= 0x7FFFFFFF;
    UnlockPlayer(player);
}
void MPlayFadeOut(MPlayInfo* player, u16 speed) { StartFade(player, speed, 256); }
void sx4MPlayFadeOut(MPlayInfo* player, u16 speed) { MPlayFadeOut(player, speed); }
void sx4MPlayFadeOutTemporarily(MPlayInfo* player, u16 speed) { StartFade(player, speed, 257); }
void sx4MPlayFadeIn(MPlayInfo* player, u16 speed) { StartFade(player, speed, 2); }

void SoundTrackReset(MPlayTrack* track) {
    Clear64byte(track);
    track->flags = 0x80;
    track->bendRange = 2;
    // Full volume on the scale that fades use, where level 256 >> 2 is 64.
    track->volumeExt = 64;
    track->lfoSpeed = 22;
    track->tone.type = 1;
}

void sx4MPlayImmInit(MPlayInfo* player) {
    if (!LockPlayer(player)) return;
    for (int i = 0; i < player->trackCount; i++) {
        MPlayTrack* t = &player->tracks[i];
        // Both bits are set only between the start of a song and the first reset, so tracks
        // already playing keep their settings.
        if ((t->flags & 0xC0) == 0xC0) SoundTrackReset(t);
    }
    UnlockPlayer(player);
}

// Runs `apply` on each existing track named by the mask, under the player's lock.
template <typename F>
static void ForMaskedTracks(MPlayInfo* player, u16 mask, F apply) {
    if (!LockPlayer(player)) return;
    for (int i = 0; i < player->trackCount; i++) {
        MPlayTrack* t = &player->tracks[i];
        if ((mask & (1u << i)) && (t->flags & 0x80)) apply(t);
    }
    UnlockPlayer(player);
}

void sx4MPlayVolumeControl(MPlayInfo* player, u16 trackMask, u16 volume) {
    // 256 becomes 64, which is full volume. The result is kept in eight bits, so 1024 would wrap
    // to 0. Flag bit 0 makes TrkVolPitSet work out the volumes again.
    ForMaskedTracks(player, trackMask, [&](MPlayTrack* t) { t->volumeExt = (u8)(volume / 4); t->flags |= 3; });
}
void sx4MPlayPanpotControl(MPlayInfo* player, u16 trackMask, s8 pan) {
    ForMaskedTracks(player, trackMask, [&](MPlayTrack* t) { t->panExt = pan; t->flags |= 3; });
}
void sx4MPlayPitchControl(MPlayInfo* player, u16 trackMask, s16 pitch) {
    ForMaskedTracks(player, trackMask, [&](MPlayTrack* t) {
        // The pitch is in 1/256 semitones, split into a signed high byte and an unsigned fraction:
        // -128 is stored as -1 and 128, which add up to -256 + 128. Flag bit 2 makes TrkVolPitSet
        // apply it.
        t->transposeExt = (s8)(pitch >> 8);
        t->fineExt = (u8)(pitch & 0xFF);
        t->flags |= 0xC;
    });
}
void sx4MPlayModDepthSet(MPlayInfo* player, u16 trackMask, u8 depth) {
    ForMaskedTracks(player, trackMask, [&](MPlayTrack* t) { t->mod = depth; if (!depth) ClearModM(t); });
}
void sx4MPlayLFOSpeedSet(MPlayInfo* player, u16 trackMask, u8 speed) {
    ForMaskedTracks(player, trackMask, [&](MPlayTrack* t) { t->lfoSpeed = speed; if (!speed) ClearModM(t); });
}
void sx4MPlayTempoControl(MPlayInfo* player, u16 tempo) {
    if (!LockPlayer(player)) return;
    player->tempoScale = tempo;
    // The base stays as the song set it, so repeated calls do not build up: with a base of 150, a
    // tempo of 128 gives 75.
    player->tempoStep = (u16)((player->tempoBase * tempo) >> 8);
    UnlockPlayer(player);
}

void sx4SoundMain(void) { SoundMain(); }

void FadeOutBody(MPlayInfo* player) {
    if (player->fadeStep == 0) return;
    // The level moves once in fadeStep calls, so a larger speed value gives a slower fade.
    if (--player->fadeLeft != 0) return;
    player->fadeLeft = player->fadeStep;
    if (player->fadeLevel & 2) {
        // From 2 the level goes 18, 34 and so on; the sixteenth step reaches 258, which is cut to
        // 256 and ends the fade. The loop at the end still runs and stores the full volume.
        player->fadeLevel += 16;
        if (player->fadeLevel >= 256) {
            player->fadeLevel = 256;
            player->fadeStep = 0;
        }
    } else {
        // Steps of 16 leave bit 0 as it was, so the kind of fade is still known at the end. From
        // 256 the sixteenth step gives 0; from 257 it gives 1, and a seventeenth gives -15, hence
        // the signed test.
        player->fadeLevel -= 16;
        if ((s16)player->fadeLevel <= 0) {
            bool temporary = player->fadeLevel & 1;
            for (int i = 0; i < player->trackCount; i++) {
                TrackStop(player, &player->tracks[i]);
                if (!temporary) player->tracks[i].flags = 0;
            }
            // A temporary fade keeps the track flags and the low status bits, so the song can
            // resume. A full one clears both, and sx4SongNumStartOrContinue then starts it afresh.
            player->status = temporary ? (player->status | 0x80000000) : 0x80000000;
            player->fadeStep = 0;
            return;
        }
    }
    for (int i = 0; i < player->trackCount; i++) {
        MPlayTrack* t = &player->tracks[i];
        if (t->flags & 0x80) {
            t->volumeExt = (u8)(player->fadeLevel >> 2);
            t->flags |= 3;
        }
    }
}

void TrkVolPitSet(MPlayInfo*, MPlayTrack* t) {
    if (t->flags & 1) {
        // A volume of 127 with the outside volume at 64 gives 254.
        s32 x = (t->vol * t->volumeExt) >> 5;
        if (t->lfoTarget == 1) x = (x * (t->lfoValue + 128)) >> 7;
        s32 y = 2 * t->pan + t->panExt;
        if (t->lfoTarget == 2) y += t->lfoValue;
        if (y < -128) y = -128;
        if (y > 127) y = 127;
        // Pan splits the volume between the sides. In the centre, y = 0 turns 254 into 127 on the
        // right and 126 on the left; at y = 127 the left side is silent.
        t->outVolRight = (u8)(((y + 128) * x) >> 8);
        t->outVolLeft = (u8)(((127 - y) * x) >> 8);
    }
    if (t->flags & 4) {
        // The sum is in 1/256 semitones, and 64 units of tune or bend make one semitone: a bend of
        // 32 with range 2 gives 64 * 4 = 256.
        s32 p = (t->transpose + t->transposeExt) * 256 + t->fineExt + (t->tune + t->bend * t->bendRange) * 4;
        if (t->lfoTarget == 0) p += t->lfoValue * 16;
        t->outKey = (u8)(p >> 8);
        t->outFine = (u8)(p & 0xFF);
    }
    // Clears only the two requests handled here; bits 1 and 3, which the setters also raise, stay
    // set.
    t->flags &= ~5;
}

// ---- Conversions ----

u32 umul3232H32(u32 a, u32 b) { return (u32)(((u64)a * b) >> 32); }

u32 MidiKeyToFreq(SampleHeader* wav, u8 key, u8 fine) {
    u32 fine32 = (u32)fine << 24;
    // Key 178 is the last one whose upper neighbour is still in the 180-entry table; higher keys
    // use it with the largest fraction.
    if (key > 178) {
        key = 178;
        fine32 = 0xFF000000;
    }
    u8 s = gScaleTable[key], t = gScaleTable[key + 1];
    u32 a = gFreqTable[s & 15] >> (s >> 4);
    u32 b = gFreqTable[t & 15] >> (t >> 4);
    // Interpolates between the key and the next by `fine`, then scales the sample's frequency. Key
    // 60 has shift 9 and semitone 0, so a is 0x00400000 and the result is wav->frequency / 1024.
    return umul3232H32(wav->frequency, a + umul3232H32(b - a, fine32));
}

u32 MidiKeyToCgbFreq(u8 type, u8 key, u8 fine) {
    if (type == 4) {
        // Noise keys have no fine tuning. Key 21 is the first table entry, key 60 is entry 39, and
        // keys from 80 up share the last.
        if (key <= 20) return gNoiseTable[0];
        int index = key - 21;
        return gNoiseTable[index > 59 ? 59 : index];
    }
    int index;
    if (key < 36) {
        index = 0;
        fine = 0;
    } else if (key > 166) {
        // Entry 130 is the last that has a neighbour above it, so higher keys stay just under
        // entry 131.
        index = 130;
        fine = 255;
    } else {
        index = key - 36;
    }
    u8 s = gCgbScaleTable[index], t = gCgbScaleTable[index + 1];
    s32 a = gCgbFreqTable[s & 15] >> (s >> 4);
    s32 b = gCgbFreqTable[t & 15] >> (t >> 4);
    // Key 60 is index 24, octave 2, semitone 0: -2004 >> 2 is -501, giving 1547. With fine at 128
    // and the next key at -473, half of 28 is added, giving 1561.
    return (u32)(2048 + a + (((b - a) * fine) >> 8));
}

// ---- PSG channel driver ----

// The five register offsets of each PSG channel: sweep/enable, length, envelope or volume,
// frequency low, control.
static const u8 kCgbRegs[4][5] = {
    {0x60, 0x62, 0x63, 0x64, 0x65},
    {0x60, 0x68, 0x69, 0x6C, 0x6D},
    {0x70, 0x72, 0x73, 0x74, 0x75},
    {0x78, 0x78, 0x79, 0x7C, 0x7D},
};

void CgbOscOff(u8 n) {
    switch (n) {
    case 1: SoundReg8(0x63) = 8; SoundReg8(0x65) = 0x80; break;
    case 2: SoundReg8(0x69) = 8; SoundReg8(0x6D) = 0x80; break;
    case 3: SoundReg8(0x70) = 0; break;
    default: SoundReg8(0x79) = 8; SoundReg8(0x7D) = 0x80; break;
    }
}

void CgbModVol(CgbChannel* ch) {
    u32 r = ch->volRight, l = ch->volLeft;
    u32 target = (r + l) >> 4;
    // One side at least twice as loud as the other sends the voice wholly to that side, as PSG
    // channels can only be switched on or off per side. Volumes of 200 right and 80 left give 17,
    // limited to 15, on the right alone.
    if (r >= l && l <= r / 2) {
        ch->pan = 0x0F;
        ch->envTarget = (u8)(target > 15 ? 15 : target);
    } else if (r < l && r <= l / 2) {
        ch->pan = 0xF0;
        ch->envTarget = (u8)(target > 15 ? 15 : target);
    } else {
        ch->pan = 0xFF;
        ch->envTarget = (u8)target;
    }
    // Rounded up, so a low sustain on a quiet voice does not drop to 0: target 10 with sustain 8
    // gives 95 >> 4 = 5.
    ch->sustainLevel = (u8)((ch->envTarget * ch->sustain + 15) >> 4);
    ch->pan &= ch->panBitsMask;
}

void CgbSound(void) {
    SoundInfo* info = SoundInfoPtr();
    // Runs from 14 down to 0 and round again, so it is 0 in one frame out of 15; that frame gets
    // the extra envelope step below.
    if (info->psgTick15) info->psgTick15--;
    else info->psgTick15 = 14;
    for (int n = 1; n <= 4; n++) {
        CgbChannel* c = &info->psgChannels[n - 1];
        // The bits in use are 0x80 for start, 0x40 for stop, 0x04 for echo and the low two for the
        // phase: 3 attack, 2 decay, 1 sustain, 0 release.
        if (!(c->state & 0xC7)) continue;
        const u8* reg = kCgbRegs[n - 1];
        volatile u8& r0 = SoundReg8(reg[0]);
        volatile u8& r1 = SoundReg8(reg[1]);
        volatile u8& r2 = SoundReg8(reg[2]);
        volatile u8& r3 = SoundReg8(reg[3]);
        volatile u8& r4 = SoundReg8(reg[4]);
        u8 envStep = r2;   // the envelope register's step and direction for squares and noise
        int tick15 = info->psgTick15;
        bool off = false;

        // The phase machine: each label is a state the envelope can enter this frame.
        enum { kStepRepeat, kStepDone, kDone, kDecayStart, kSustainStart, kSustain, kEchoStart } go = kStepRepeat;
        if (c->state & 0x80) {
            if (c->state & 0x40) {
                // Started and stopped before this function saw it, so the note is never sounded.
                off = true;
            } else {
                c->state = 3;
                // Bit 1 asks for the frequency to be written below and bit 0 for the volume.
                c->dirty = 3;
                CgbModVol(c);
                switch (n) {
                case 1:
                    r0 = c->sweepValue;
                    [[fallthrough]];
                case 2:
                    r1 = (u8)((c->pattern << 6) + c->lengthValue);
                    envStep = (u8)(c->attack + 8);
                    c->ctrlByte = c->lengthValue ? 0x40 : 0;
                    break;
                case 3:
                    if (c->pattern != c->loadedPattern) {
                        // The processor reaches the wave bank that is not selected for playing, so
                        // selecting the other bank lets the copy fill the one that plays once r0
                        // returns to 0. Patterns are compared by address, so new data at the same
                        // address is not copied.
                        r0 = 0x40;
                        memcpy(HlvPtr(REG_ADDR_WAVE_RAM), HlvPtr(c->pattern), 16);
                        c->loadedPattern = c->pattern;
                    }
                    r0 = 0;
                    r1 = c->lengthValue;
                    // Bit 7 is kept as a pending trigger, which the volume step at the end uses
                    // once.
                    c->ctrlByte = c->lengthValue ? 0xC0 : 0x80;
                    break;
                default:
                    r1 = c->lengthValue;
                    r3 = (u8)(c->pattern << 3);
                    envStep = (u8)(c->attack + 8);
                    c->ctrlByte = c->lengthValue ? 0x40 : 0;
                    break;
                }
                c->envTimer = c->attack;
                if (c->attack) {
                    c->envLevel = 0;
                    go = kStepDone;
                } else {
                    go = kDecayStart;
                }
            }
        } else if (c->state & 0x04) {
            // The echo holds its level for this many frames and then the channel goes off; the
            // count is tested as a signed byte.
            c->echoFrames--;
            if ((s8)c->echoFrames <= 0) off = true;
            else go = kDone;
        } else if ((c->state & 0x40) && (c->state & 0x03)) {
            // Phase 0 is the release. Clearing the phase bits also keeps this branch from being
            // taken again in later frames.
            c->state &= 0xFC;
            c->envTimer = c->release;
            if (c->release) {
                c->dirty |= 1;
                if (n != 3) envStep = c->release;
                // Counts this frame, as every phase does from the frame it starts.
                go = kStepDone;
            } else {
                go = kEchoStart;
            }
        }

        // Runs the phases until the frame is settled. Phases of zero length pass straight into the
        // next one, and kStepDone sends the loop round again at most once, because it sets tick15
        // to -1.
        while (!off && go != kDone) {
            switch (go) {
            case kStepRepeat:
                if (c->envTimer == 0) {
                    if (n == 3) c->dirty |= 1;
                    // Target and sustain level are worked out again at each envelope step, so
                    // volume and pan changes reach a note that is already sounding.
                    CgbModVol(c);
                    int phase = c->state & 3;
                    if (phase == 0) {
                        c->envLevel--;
                        if ((s8)c->envLevel <= 0) { go = kEchoStart; continue; }
                        c->envTimer = c->release;
                    } else if (phase == 1) {
                        go = kSustain; continue;
                    } else if (phase == 2) {
                        c->envLevel--;
                        if ((s8)c->envLevel <= (s8)c->sustainLevel) { go = kSustainStart; continue; }
                        c->envTimer = c->decay;
                    } else {
                        c->envLevel++;
                        if (c->envLevel >= c->envTarget) { go = kDecayStart; continue; }
                        c->envTimer = c->attack;
                    }
                }
                go = kStepDone;
                break;
            case kDecayStart:
                // Moves the phase from attack (3) to decay (2); a decay time of 0 goes on to
                // sustain in the same frame.
                c->state--;
                c->envTimer = c->decay;
                if (c->envTimer) {
                    c->dirty |= 1;
                    c->envLevel = c->envTarget;
                    if (n != 3) envStep = c->decay;
                    go = kStepDone;
                } else {
                    go = kSustainStart;
                }
                break;
            case kSustainStart:
                // Without a sustain level the note skips to the echo, with the phase bits cleared
                // as after a release.
                if (c->sustain == 0) {
                    c->state &= 0xFC;
                    go = kEchoStart;
                } else {
                    c->state--;
                    c->dirty |= 1;
                    if (n != 3) envStep = 8;
                    go = kSustain;
                }
                break;
            case kSustain:
                c->envLevel = c->sustainLevel;
                // The sustain level is taken up again every 7 envelope steps.
                c->envTimer = 7;
                go = kStepDone;
                break;
            case kEchoStart:
                // A fraction of the target in 1/256 units, rounded up: target 15 with echo 64
                // gives 4. If either is 0 there is no echo and the channel goes off.
                c->envLevel = (u8)((c->envTarget * c->echoLevel + 0xFF) >> 8);
                if (c->envLevel) {
                    c->state |= 4;
                    c->dirty |= 1;
                    if (n != 3) envStep = 8;
                    go = kDone;
                } else {
                    off = true;
                }
                break;
            case kStepDone:
                c->envTimer--;
                if (tick15 == 0) {
                    // The envelope clock runs 16 steps in 15 frames: one frame in 15
                    // counts twice.
                    tick15 = -1;
                    go = kStepRepeat;
                } else {
                    go = kDone;
                }
                break;
            case kDone: break;
            }
        }
        if (off) {
            info->CgbOscOff((u8)n);
            c->state = 0;
            c->dirty = 0;
            continue;
        }

        if (c->dirty & 2) {
            if (n < 4 && (c->voiceType & 8)) {
                u8 dac = SoundReg8(0x89);
                // Frequencies are rounded to the step that the output resolution bits call for:
                // below 0x40, 1547 becomes 1548, a multiple of 4; below 0x80 it is rounded to an
                // even number.
                if (dac < 0x40) c->freqValue = (c->freqValue + 2) & 0x7FC;
                else if (dac < 0x80) c->freqValue = (c->freqValue + 1) & 0x7FE;
            }
            if (n != 4) r3 = (u8)c->freqValue;
            else r3 = (u8)((r3 & 0x08) | c->freqValue);
            // The top two bits, trigger and length enable, are kept, and the upper frequency bits
            // replace the rest.
            c->ctrlByte = (u8)((c->ctrlByte & 0xC0) + ((c->freqValue >> 8) & 0xFF));
            r4 = c->ctrlByte;
        }
        if (c->dirty & 1) {
            // The four channels share this register, so only the bits of this one are replaced.
            SoundReg8(0x81) = (u8)((SoundReg8(0x81) & ~c->panBitsMask) | c->pan);
            if (n == 3) {
                // A level above 15 (a loud centred voice) reads the table's last row.
                r2 = gCgb3Vol[c->envLevel > 15 ? 15 : c->envLevel];
                // The wave channel is triggered only at the start of a note; later volume changes
                // need just the write to r2.
                if (c->ctrlByte & 0x80) {
                    r0 = 0x80;
                    r4 = c->ctrlByte;
                    c->ctrlByte &= 0x7F;
                }
            } else {
                // A new envelope value takes effect on a trigger, so the control register is
                // written with bit 7 set after it.
                r2 = (u8)((c->envLevel << 4) + (envStep & 0xF));
                r4 = (u8)(c->ctrlByte | 0x80);
                if (n == 1 && !(r0 & 0x08)) r4 = (u8)(c->ctrlByte | 0x80);
            }
        }
        c->dirty = 0;
    }
}

// ---- Extended commands ----

static void ply_xxx(MPlayInfo* player, MPlayTrack* track) { ply_fine(player, track); }
// These handlers change the track's own copy of the voice or its echo settings. They must read
// exactly the operand bytes that belong to the command, four here and one in those below, or the
// track would go on from the wrong place.
static void ply_xwave(MPlayInfo*, MPlayTrack* t) { t->tone.wave = SoundTrackRead32(t); }
static void ply_xtype(MPlayInfo*, MPlayTrack* t) { t->tone.type = SoundTrackRead(t); }
static void ply_xatta(MPlayInfo*, MPlayTrack* t) { t->tone.attack = SoundTrackRead(t); }
static void ply_xdeca(MPlayInfo*, MPlayTrack* t) { t->tone.decay = SoundTrackRead(t); }
static void ply_xsust(MPlayInfo*, MPlayTrack* t) { t->tone.sustain = SoundTrackRead(t); }
static void ply_xrele(MPlayInfo*, MPlayTrack* t) { t->tone.release = SoundTrackRead(t); }
static void ply_xiecv(MPlayInfo*, MPlayTrack* t) { t->echoLevel = SoundTrackRead(t); }
static void ply_xiecl(MPlayInfo*, MPlayTrack* t) { t->echoFrames = SoundTrackRead(t); }
static void ply_xleng(MPlayInfo*, MPlayTrack* t) { t->tone.length = SoundTrackRead(t); }
static void ply_xswee(MPlayInfo*, MPlayTrack* t) { t->tone.pan_sweep = SoundTrackRead(t); }

// The position is the command number in the song data, so the order must not change; 0 and 3 have
// no command and go to ply_xxx.
static const MPlayCommand gXcmdTable[12] = {ply_xxx,   ply_xwave, ply_xtype, ply_xxx,   ply_xatta, ply_xdeca,
                                            ply_xsust, ply_xrele, ply_xiecv, ply_xiecl, ply_xleng, ply_xswee};

void ply_xcmd(MPlayInfo* player, MPlayTrack* track) {
    u8 index = SoundTrackRead(track);
    if (index < 12) {
        gXcmdTable[index](player, track);
        return;
    }
    // Song data beyond the table: the track cannot be followed further.
    PORT_LOG_LIMITED(1, "[audio] extended command %u is unknown: the track ends\n", index);
    ply_fine(player, track);
}

// Lets a song store values in the scratch area and branch on them. Operations 0 to 5 set, add or
// subtract, wrapping at 256; 6 to 11 compare a cell with the data byte, and 12 to 17 with the cell
// that the byte names.
void ply_memacc(MPlayInfo* player, MPlayTrack* track) {
    u8 op = SoundTrackRead(track);
    u8 offset = SoundTrackRead(track);
    u8 data = SoundTrackRead(track);
    u8* area = player->scratchArea;
    u8& m = area[offset];
    switch (op) {
    case 0: m = data; return;
    case 1: m += data; return;
    case 2: m -= data; return;
    case 3: m = area[data]; return;
    case 4: m += area[data]; return;
    case 5: m -= area[data]; return;
    default: break;
    }
    if (op > 17) return;
    u8 rhs = op >= 12 ? area[data] : data;
    bool jump = false;
    // The two groups of comparisons share one order: operation 15 gives (15 - 6) % 6 = 3, so it
    // tests >= against area[data].
    switch ((op - 6) % 6) {
    case 0: jump = m == rhs; break;
    case 1: jump = m != rhs; break;
    case 2: jump = m > rhs; break;
    case 3: jump = m >= rhs; break;
    case 4: jump = m <= rhs; break;
    case 5: jump = m < rhs; break;
    }
    // The jump goes through the driver's table, so a replaced handler is used here too. When the
    // test fails, the four bytes of the jump address are skipped.
    if (jump) reinterpret_cast<MPlayCommand>(SoundInfoPtr()->jumpTable[1])(player, track);
    else track->readPtr += 4;
}
