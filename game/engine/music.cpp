// Music and sound-effect control over the sound driver: the current background song, its
// starts, changes, fades, overrides and restores on the two BGM players, the volume of the
// player groups, delayed starts and the driver's channel limit for the song that plays.
#include "game/engine/music.h"
#include "game/bmap/playst.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/save/savedata.h"
#include "port/hlv_globals.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/sound_driver.h"

namespace {

constexpr u16 kAllTracks = 0xFFFF;
constexpr int kDefaultFadeSpeed = 6;
constexpr int kOverrideFadeSpeed = 3;
constexpr int kOverrideDelay = 32;
constexpr int kChangeFadeSpeed = 3;

MPlayInfo* const kBgmPlayers[] = {&gMPlayInfo_BGM1, &gMPlayInfo_BGM2};
MPlayInfo* const kSePlayers[] = {
    &gMPlayInfo_SE1_SYS1, &gMPlayInfo_SE2_SYS2, &gMPlayInfo_SE3_BMP1, &gMPlayInfo_SE4_BMP2,
    &gMPlayInfo_SE5_BMP3, &gMPlayInfo_SE6_BMP4, &gMPlayInfo_SE7_EVT,
};

// The songs that need the eighth PCM channel.
constexpr u16 kWideSongs[] = {1, 2, 64, 66, 67, 86, 116};

// The user areas of the music procs.
struct MusicFadeInProc {
    // The scheduler owns the first 41 bytes (0x00..0x28); three bytes of padding bring the first
    // field to 0x2C.
    u8 header[41];
    u8 pad29[3];
    s16 clock;    // 0x2C
    s16 length;   // 0x2E: frames
};
struct MusicVolumeProc {
    u8 header[41];
    u8 pad29[3];
    s16 from;     // 0x2C
    s16 to;       // 0x2E
    s16 clock;    // 0x30
    s16 frames;   // 0x32
};
struct DelaySongProc {
    u8 header[41];
    u8 pad29[3];
    s16 delay;    // 0x2C: frames still to wait
    s16 song;     // 0x2E
    MPlayInfo* player;   // 0x30: null = the song's own player
};
struct MusicChangeProc {
    u8 header[41];
    u8 pad29[3];
    s16 frames;        // 0x2C
    s16 startVolume;   // 0x2E
    s16 endVolume;     // 0x30
    s16 song;          // 0x32: -1 = the song that plays already
};
static_assert(offsetof(MusicFadeInProc, clock) == 0x2C && sizeof(MusicFadeInProc) <= sizeof(Proc));
static_assert(offsetof(MusicVolumeProc, frames) == 0x32 && sizeof(MusicVolumeProc) <= sizeof(Proc));
static_assert(offsetof(DelaySongProc, player) == 0x30 && sizeof(DelaySongProc) <= sizeof(Proc));
static_assert(offsetof(MusicChangeProc, song) == 0x32 && sizeof(MusicChangeProc) <= sizeof(Proc));

// Views a pool record as one of the layouts above, which is why each must fit inside Proc.
// Proc_Start resets the scheduler's own fields but not this area, so whoever starts a music proc
// has to fill in every field.
template <typename T> T* As(Proc* proc) { return reinterpret_cast<T*>(proc); }

bool MusicOff() { return gPlaySt.config & kPlayStConfigMusicOff; }

// The callers pass the array lengths (2 and 7) by hand; they must change together with the player
// lists.
void SetVolume(MPlayInfo* const* players, int count, int volume) {
    for (int i = 0; i < count; i++) sx4MPlayVolumeControl(players[i], kAllTracks, (u16)volume);
}

// Starts a music proc as a blocking child of parent, or in tree 3 without one.
Proc* StartMusicProc(const ProcCmd* script, Proc* parent) {
    return parent ? Proc_StartBlocking(script, parent) : Proc_Start(script, PROC_TREE(3));
}

void MusicFi_OnLoop(Proc* proc) {
    MusicFadeInProc* p = As<MusicFadeInProc>(proc);
    Sound_SetSEVolume(Interpolate(INTERPOLATE_LINEAR, 0, 0x100, p->clock, p->length));
    if (++p->clock >= p->length) {
        Proc_Break(proc);
        sMusicProc1 = nullptr;
    }
}

// The target volume decides how the change ends: any value but 0 leaves the music marked as
// playing, while 0 also stops the song and forgets both song numbers, so a later RestoreBgm finds
// nothing to bring back.
void MusicVc_OnLoop(Proc* proc) {
    MusicVolumeProc* p = As<MusicVolumeProc>(proc);
    Sound_SetSEVolume(Interpolate(INTERPOLATE_RSQUARE, p->from, p->to, p->clock, p->frames));
    if (++p->clock < p->frames) return;
    if (p->to != 0) {
        gSoundSt.playing = 1;
    } else {
        // The stop reads currentSong, so it has to come before the number is cleared.
        sx4SongNumStop(gSoundSt.currentSong);
        gSoundSt.playing = 0;
        gSoundSt.rememberedSong = 0;
        gSoundSt.currentSong = 0;
    }
    Proc_Break(proc);
    sMusicProc2 = nullptr;
}

// The count is lowered before the test, so a delay of 32 starts the song on the 33rd call and a
// delay of 0 on the first. currentSong changes only here; until then GetCurrentBgmSong still gives
// the old song.
void DelaySong_OnLoop(Proc* proc) {
    DelaySongProc* p = As<DelaySongProc>(proc);
    if (--p->delay >= 0) return;
    gSoundSt.playing = 1;
    gSoundSt.currentSong = (u16)p->song;
    PlaySong(p->song, p->player);
    Proc_Break(proc);
}

// The volume change runs as a blocking child, so this script waits until it is done. For a new
// song it goes down to 0, and its end clears the playing flag; StartBgm then starts the song at
// once instead of fading and waiting again.
void ChangeBgm_FadeVolume(Proc* proc) {
    MusicChangeProc* p = As<MusicChangeProc>(proc);
    if (!gSoundSt.playing || p->startVolume == 0) return;
    StartBgmVolumeChange(p->startVolume, p->song == -1 ? p->endVolume : 0, p->frames, proc);
}

void ChangeBgm_StartNewSong(Proc* proc) {
    MusicChangeProc* p = As<MusicChangeProc>(proc);
    if (p->song == -1 || p->song == 0) {
        // The scheduler has already moved the cursor past this call, so the jump to label 0 holds
        // and skips the eight-frame sleep. Song 0 thus means a fade-out with nothing after it.
        Proc_Goto(proc, 0);
        return;
    }
    StartBgm(p->song, nullptr);
    Sound_SetSEVolume(p->endVolume);
}

}  // namespace

// An earlier fade-in is ended first, so two of them never set the volume against each other.
const ProcCmd sMusicProc1Script[] = {
    PROC_END_DUPS,
    PROC_REPEAT(MusicFi_OnLoop),
    PROC_END,
};
const ProcCmd sMusicProc2Script[] = {
    PROC_YIELD,
    PROC_REPEAT(MusicVc_OnLoop),
    PROC_END,
};
// Nothing here removes an earlier wait, so several songs can be pending at once; a caller that
// wants only the latest calls DeleteAll6CWaitMusicRelated first.
const ProcCmd gMusicProc3Script[] = {
    PROC_REPEAT(DelaySong_OnLoop),
    PROC_END,
};
// The sleep after the fade call is needed: the script runner checks the lock count only when it is
// entered, so without a yield the new song would start in the same frame as the fade.
const ProcCmd sMusicProc4Script[] = {
    PROC_SLEEP(1),
    PROC_CALL(ChangeBgm_FadeVolume),
    PROC_SLEEP(1),
    PROC_CALL(ChangeBgm_StartNewSong),
    PROC_SLEEP(8),
    PROC_LABEL(0),
    PROC_YIELD,
    PROC_END,
};

// ---- State ----

int GetCurrentBgmSong() { return gSoundSt.currentSong; }
// This is the game's own flag, not the driver's state: it is already 0 while a fade-out can still
// be heard.
int IsBgmPlaying() { return gSoundSt.playing; }

// ---- Volume and fades ----

void Sound_SetSEVolume(int volume) { SetVolume(kBgmPlayers, 2, volume); }
void Sound_SetBGMVolume(int volume) { SetVolume(kSePlayers, 7, volume); }

// Ends the timed fade-in and volume change (each finishes at its next frame).
static void BreakMusicFades() {
    // A change to volume 0 that is broken in its loop skips its last step, so it neither stops the
    // song nor clears the song numbers.
    Proc_BreakEach(sMusicProc1Script);
    Proc_BreakEach(sMusicProc2Script);
    sMusicProc1 = nullptr;
    sMusicProc2 = nullptr;
}

// Fades both BGM players out (BGM2 only paused when temporarily); speed < 0 is the default.
static void FadeOutBgmPlayers(int speed, bool bgm2Temporarily) {
    if (speed < 0) speed = kDefaultFadeSpeed;
    BreakMusicFades();
    sx4MPlayFadeOut(&gMPlayInfo_BGM1, (u16)speed);
    if (bgm2Temporarily)
        sx4MPlayFadeOutTemporarily(&gMPlayInfo_BGM2, (u16)speed);
    else
        sx4MPlayFadeOut(&gMPlayInfo_BGM2, (u16)speed);
    // currentSong is kept. With the flag at 0, a later request for the same song is not taken as
    // already playing and starts it again.
    gSoundSt.playing = 0;
}

void Sound_FadeOutBGM(int speed) { FadeOutBgmPlayers(speed, false); }

void Sound_FadeOutBGMAlt(int speed) {
    FadeOutBgmPlayers(speed, true);
    // Tells OverrideBgm that BGM2 is already on its way to a pause, so it does not fade it a
    // second time.
    gSoundSt.fadedTemporarily = 1;
}

void Sound_FadeOutSE(int speed) {
    // Here 0 selects the default speed; the BGM fades use a negative speed for that.
    if (speed == 0) speed = kDefaultFadeSpeed;
    for (MPlayInfo* player : kSePlayers) sx4MPlayFadeOut(player, (u16)speed);
}

void Sound_FadeOutBGMAndReset() {
    // Pending songs go first, or one could start after the fade.
    DeleteAll6CWaitMusicRelated();
    sx4MPlayFadeOut(&gMPlayInfo_BGM1, 1);
    sx4MPlayFadeOut(&gMPlayInfo_BGM2, 1);
    gSoundSt.rememberedSong = 0;
    gSoundSt.currentSong = 0;
}

void _FadeBgmOut(int speed) { Sound_FadeOutBGM(speed); }

// ---- Starting songs ----

void StartBgmCore(int song, MPlayInfo* player) {
    gSoundSt.playing = 1;
    gSoundSt.fadedTemporarily = 0;
    gSoundSt.currentSong = (u16)song;
    PlaySong(song, player);
    // With a null player the song itself decides which player it runs on, so both are initialised.
    sx4MPlayImmInit(&gMPlayInfo_BGM1);
    sx4MPlayImmInit(&gMPlayInfo_BGM2);
}

// Starts the song directly when nothing plays; otherwise the old song fades while the new one
// waits 16 frames per speed step, 48 frames at speed 3. During that wait the playing flag is 0, so
// another request drops the waiting song and starts its own at once.
void StartOrChangeBgm(int song, int speed, MPlayInfo* player) {
    if ((song == gSoundSt.currentSong && gSoundSt.playing) || MusicOff()) return;
    DeleteAll6CWaitMusicRelated();
    if (!gSoundSt.playing) {
        StartBgmCore(song, player);
        return;
    }
    Sound_FadeOutBGM(speed);
    StartSongDelayed(song, 16 * speed, player);
}

void StartBgm(int song, MPlayInfo* player) { StartOrChangeBgm(song, kChangeFadeSpeed, player); }
void StartBgmExt(int song, int speed, MPlayInfo* player) { StartOrChangeBgm(song, speed, player); }
void _StartBgm(int song, Proc*) { StartBgm(song, nullptr); }

void StartBgmFadeIn(int song, int speed, MPlayInfo* player) {
    if (MusicOff()) return;
    gSoundSt.playing = 1;
    gSoundSt.fadedTemporarily = 0;
    gSoundSt.currentSong = (u16)song;
    Proc* proc = Proc_Start(sMusicProc1Script, PROC_TREE(3));
    sx4MPlayStop(&gMPlayInfo_BGM1);
    sx4MPlayStop(&gMPlayInfo_BGM2);
    PlaySong(song, player);
    sx4MPlayImmInit(&gMPlayInfo_BGM1);
    sx4MPlayImmInit(&gMPlayInfo_BGM2);
    // Silences the song before its first fade frame; the proc's loop raises the volume from here.
    Sound_SetSEVolume(0);
    As<MusicFadeInProc>(proc)->clock = 0;
    // Speed 4 gives 64 frames, and at clock 16 the linear fade has reached 64 of 256.
    As<MusicFadeInProc>(proc)->length = (s16)(16 * speed);
    sMusicProc1 = proc;
}

// ---- Override and restore ----

void OverrideBgm(int song) {
    if (MusicOff()) return;
    gSoundSt.rememberedSong = gSoundSt.currentSong;
    if (!gSoundSt.fadedTemporarily) sx4MPlayFadeOutTemporarily(&gMPlayInfo_BGM2, kOverrideFadeSpeed);
    gSoundSt.playing = 0;
    gSoundSt.fadedTemporarily = 0;
    if (song) StartSongDelayed(song, kOverrideDelay, &gMPlayInfo_BGM1);
}

void _RestoreBgm(int speed) {
    if (MusicOff() || gSoundSt.rememberedSong == 0) return;
    sx4MPlayFadeOut(&gMPlayInfo_BGM1, kOverrideFadeSpeed);
    sx4MPlayFadeIn(&gMPlayInfo_BGM2, (u16)speed);
    gSoundSt.playing = 1;
    gSoundSt.fadedTemporarily = 0;
    // The number must be copied before the slot is emptied; the empty slot makes a second restore
    // do nothing.
    gSoundSt.currentSong = gSoundSt.rememberedSong;
    gSoundSt.rememberedSong = 0;
}

void RestoreBgm() { _RestoreBgm(kDefaultFadeSpeed); }

// No player is touched: the remembered number becomes current again and the slot is emptied, so a
// later RestoreBgm returns at once.
void MakeBgmOverridePersist() {
    if (MusicOff()) return;
    gSoundSt.currentSong = gSoundSt.rememberedSong;
    gSoundSt.rememberedSong = 0;
}

// ---- Timed changes ----

void StartBgmVolumeChange(int from, int to, int frames, Proc* parent) {
    Proc* proc = StartMusicProc(sMusicProc2Script, parent);
    Sound_SetSEVolume(from == 0 ? 1 : from);
    MusicVolumeProc* p = As<MusicVolumeProc>(proc);
    p->from = (s16)from;
    p->to = (s16)to;
    p->clock = 0;
    p->frames = (s16)frames;
    sMusicProc2 = proc;
}

// Whether a volume change runs: asked of the scheduler, since a change ended with its parent
// never clears the handle.
int IsMusicProc2Running() { return Proc_Find(sMusicProc2Script) != nullptr; }

void ChangeBgm(int song, int startVolume, int endVolume, int frames, Proc* parent) {
    bool same = song == gSoundSt.currentSong && gSoundSt.playing;
    if (same && startVolume == endVolume) return;
    MusicChangeProc* p = As<MusicChangeProc>(StartMusicProc(sMusicProc4Script, parent));
    p->frames = (s16)frames;
    p->startVolume = (s16)startVolume;
    p->endVolume = (s16)endVolume;
    // The comparison is made now, not when the script runs. If song 5 plays and is asked for again
    // with volumes 256 and 128, -1 is stored and only the volume moves, without a restart.
    p->song = (s16)(same ? -1 : song);
}

int MusicProc4Exists() { return Proc_Find(sMusicProc4Script) != nullptr; }

void StartSongDelayed(int song, int delay, MPlayInfo* player) {
    if (MusicOff()) return;
    DelaySongProc* p = As<DelaySongProc>(Proc_Start(gMusicProc3Script, PROC_TREE(3)));
    p->delay = (s16)delay;
    p->song = (s16)song;
    p->player = player;
}

// Ends the waiting procs outright, so their songs never reach PlaySong; with none waiting it does
// nothing.
void DeleteAll6CWaitMusicRelated() { Proc_EndEach(gMusicProc3Script); }

void PlaySong(int song, MPlayInfo* player) {
    // Songs from 128 up leave the channel limit and the sound room as they are.
    if (song < kSongSoundRoomLimit) {
        Sound_SetMaxNumChannelsForSong(song);
        UnlockSoundRoomSong(nullptr, Ostravel_RandoSoundRoomSong(song));
    }
    if (!player) {
        sx4SongNumStart((u16)song);
        return;
    }
    // On a player of the caller's choice the song is checked as the driver's own start
    // checks it: a number the table holds no song for plays nothing.
    if (const SongTableRow* row = (song >= 0 && song <= 0xFFFF) ? PlayableSong((u16)song) : nullptr)
        MPlayStart(player, row->header);
}

// ---- Channel limit ----

void Sound_SetMaxNumChannels(int count) {
    gSoundSt.channelLimit = (u8)count;
    // The channel count goes into bits 8 and up of the driver's mode word: 7 becomes 0x700.
    sx4SoundMode((u32)count << 8);
}

void Sound_SetDefaultMaxNumChannels() {
    Sound_SetMaxNumChannels(kSoundChannelsDefault);
    // Must follow the call, which stores 7. The 255 is what Sound_SetMaxNumChannelsForSong
    // compares with, so further ordinary songs do not set the driver again.
    gSoundSt.channelLimit = kSoundChannelLimitDefault;
}

// Sets the driver only on a change: song 64 raises the limit to 8, song 66 after it changes
// nothing, and song 3 then brings the default back.
void Sound_SetMaxNumChannelsForSong(int song) {
    for (u16 wide : kWideSongs) {
        if (song != wide) continue;
        if (gSoundSt.channelLimit != kSoundChannelsWide) Sound_SetMaxNumChannels(kSoundChannelsWide);
        return;
    }
    if (gSoundSt.channelLimit != kSoundChannelLimitDefault) Sound_SetDefaultMaxNumChannels();
}

// Compares the song number alone, so a current song that was faded out is not started again.
void ChangeBgmImmediate_unused(int song) {
    if (song == gSoundSt.currentSong) return;
    if (gSoundSt.playing) Sound_SetSEVolume(0);
    StartBgmCore(song, nullptr);
}
