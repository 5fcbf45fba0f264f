// Music and sound-effect control: the current background song, starts, changes, fades,
// overrides and restores on the two BGM players, the player groups' volume, delayed songs and
// the driver's channel limit for the song that plays.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct MPlayInfo;

// The game's sound state (gSoundSt).
struct SoundSt {
    u16 rememberedSong;   // 0x00: the overridden song RestoreBgm brings back; 0 = none
    u16 currentSong;      // 0x02: the background song the game considers current
    u8 playing;           // 0x04: 1 while background music is on
    u8 fadedTemporarily;  // 0x05: 1 after Sound_FadeOutBGMAlt (BGM2 paused, not stopped)
    u8 channelLimit;      // 0x06: 7 or 8 for the current song; 255 = the default 7 is in force
    u8 pad07;
};
static_assert(sizeof(SoundSt) == 8);
static_assert(offsetof(SoundSt, currentSong) == 2 && offsetof(SoundSt, playing) == 4);
static_assert(offsetof(SoundSt, fadedTemporarily) == 5 && offsetof(SoundSt, channelLimit) == 6);

constexpr u8 kSoundChannelsDefault = 7;
constexpr u8 kSoundChannelsWide = 8;
constexpr u8 kSoundChannelLimitDefault = 255;
constexpr int kSongSoundRoomLimit = 128;   // songs below this have channel limits and sound-room entries
constexpr u8 kPlayStConfigMusicOff = 0x01; // PlaySt byte 0x41

// Proc scripts of the timed changes.
extern const ProcCmd sMusicProc1Script[];   // fade-in
extern const ProcCmd sMusicProc2Script[];   // volume change
extern const ProcCmd gMusicProc3Script[];   // delayed song
extern const ProcCmd sMusicProc4Script[];   // music change

int GetCurrentBgmSong();
int IsBgmPlaying();

// Volume 0..256 on all tracks. (Despite the names: SE volume sets the BGM players, BGM volume
// the seven sound-effect players.)
void Sound_SetSEVolume(int volume);
void Sound_SetBGMVolume(int volume);

void Sound_FadeOutBGM(int speed);
void Sound_FadeOutBGMAlt(int speed);
void Sound_FadeOutSE(int speed);
void Sound_FadeOutBGMAndReset();
// A proc-script routine: Sound_FadeOutBGM with the command's argument.
void _FadeBgmOut(int speed);

void StartBgmCore(int song, struct MPlayInfo* player);
void StartOrChangeBgm(int song, int speed, struct MPlayInfo* player);
void StartBgm(int song, struct MPlayInfo* player);
void StartBgmExt(int song, int speed, struct MPlayInfo* player);
// A proc-script routine: StartBgm of the command's argument on the default player.
void _StartBgm(int song, struct Proc* proc);
void StartBgmFadeIn(int song, int speed, struct MPlayInfo* player);

void OverrideBgm(int song);
void RestoreBgm();
void _RestoreBgm(int speed);
void MakeBgmOverridePersist();

void StartBgmVolumeChange(int from, int to, int frames, struct Proc* parent);
int IsMusicProc2Running();
void ChangeBgm(int song, int startVolume, int endVolume, int frames, struct Proc* parent);
int MusicProc4Exists();

void StartSongDelayed(int song, int delay, struct MPlayInfo* player);
void DeleteAll6CWaitMusicRelated();
void PlaySong(int song, struct MPlayInfo* player);

void Sound_SetMaxNumChannels(int count);
// The sound driver's channel limit back to its default.
void Sound_SetDefaultMaxNumChannels();
void Sound_SetMaxNumChannelsForSong(int song);

void ChangeBgmImmediate_unused(int song);
