// The sound driver: start-up, modes, music players, songs, fades, track controls,
// conversions and the PSG channel driver (sound_driver.cpp); the sequencer, its commands and
// the PCM mixer (sound_mixer.cpp).
#pragma once
#include "port/hlv_map.h"
#include "port/sound_types.h"

extern "C" {
// ---- Start-up and modes ----
void sx4SoundInit(void);
void SoundInit(SoundInfo* info);
void SampleFreqSet(u32 word);
void sx4SoundMode(u32 mode);
void SoundClear(void);
void sx4SoundVSyncOff(void);
void sx4SoundVSyncOn(void);
void MPlayOpen(MPlayInfo* player, MPlayTrack* tracks, u8 count);
void MPlayExtender(CgbChannel* psgChannels);
void DummyFunc(void);

// ---- Songs and players ----
void sx4SongNumStart(u16 n);
void sx4SongNumStartOrChange(u16 n);
void sx4SongNumStartOrContinue(u16 n);
void sx4SongNumStop(u16 n);
void sx4SongNumContinue(u16 n);
void sx4MPlayAllStop(void);
void sx4MPlayAllContinue(void);
void MPlayStart(MPlayInfo* player, SongHeader* header);
// The song table's row of song n when the image holds a song there (its header in the
// cartridge, its player row in the music-player table), else null with a log line.
const struct SongTableRow* PlayableSong(u16 n);
void sx4MPlayStop(MPlayInfo* player);
void MPlayContinue(MPlayInfo* player);
void sx4MPlayContinue(MPlayInfo* player);
void sx4MPlayFadeOut(MPlayInfo* player, u16 speed);
void MPlayFadeOut(MPlayInfo* player, u16 speed);
void sx4MPlayFadeOutTemporarily(MPlayInfo* player, u16 speed);
void sx4MPlayFadeIn(MPlayInfo* player, u16 speed);
void sx4MPlayImmInit(MPlayInfo* player);
void sx4MPlayVolumeControl(MPlayInfo* player, u16 trackMask, u16 volume);
void sx4MPlayPanpotControl(MPlayInfo* player, u16 trackMask, s8 pan);
void sx4MPlayPitchControl(MPlayInfo* player, u16 trackMask, s16 pitch);
void sx4MPlayModDepthSet(MPlayInfo* player, u16 trackMask, u8 depth);
void sx4MPlayLFOSpeedSet(MPlayInfo* player, u16 trackMask, u8 speed);
void sx4MPlayTempoControl(MPlayInfo* player, u16 tempo);
void sx4SoundMain(void);
void FadeOutBody(MPlayInfo* player);
void TrkVolPitSet(MPlayInfo* player, MPlayTrack* track);

// ---- Conversions and the PSG driver ----
u32 umul3232H32(u32 a, u32 b);
u32 MidiKeyToFreq(SampleHeader* wav, u8 key, u8 fine);
u32 MidiKeyToCgbFreq(u8 type, u8 key, u8 fine);
void CgbOscOff(u8 n);
void CgbModVol(CgbChannel* ch);
void CgbSound(void);
void ply_xcmd(MPlayInfo* player, MPlayTrack* track);
void ply_memacc(MPlayInfo* player, MPlayTrack* track);

// ---- Sequencer and mixer ----
void SoundMain(void);
void MPlayMain(MPlayInfo* player);
void sx4SoundVSync(void);
void TrackStop(MPlayInfo* player, MPlayTrack* track);
void RealClearChain(SoundChannel* chan);
void ClearChain(SoundChannel* chan);
void SoundMainBTM(void* address);
void Clear64byte(void* address);
void ChnVolSetAsm(SoundChannel* chan, MPlayTrack* track);
void clear_modM(MPlayTrack* track);
void ClearModM(MPlayTrack* track);
void EndChannel(SoundChannel* chan);
void MPlayJumpTableCopy(u32* table);
void ply_note(u32 index, MPlayInfo* player, MPlayTrack* track);
void ply_fine(MPlayInfo* player, MPlayTrack* track);
void ply_goto(MPlayInfo* player, MPlayTrack* track);
void ply_patt(MPlayInfo* player, MPlayTrack* track);
void ply_pend(MPlayInfo* player, MPlayTrack* track);
void ply_rept(MPlayInfo* player, MPlayTrack* track);
void ply_prio(MPlayInfo* player, MPlayTrack* track);
void ply_tempo(MPlayInfo* player, MPlayTrack* track);
void ply_keysh(MPlayInfo* player, MPlayTrack* track);
void ply_voice(MPlayInfo* player, MPlayTrack* track);
void ply_vol(MPlayInfo* player, MPlayTrack* track);
void ply_pan(MPlayInfo* player, MPlayTrack* track);
void ply_bend(MPlayInfo* player, MPlayTrack* track);
void ply_bendr(MPlayInfo* player, MPlayTrack* track);
void ply_lfos(MPlayInfo* player, MPlayTrack* track);
void ply_lfodl(MPlayInfo* player, MPlayTrack* track);
void ply_mod(MPlayInfo* player, MPlayTrack* track);
void ply_modt(MPlayInfo* player, MPlayTrack* track);
void ply_tune(MPlayInfo* player, MPlayTrack* track);
void ply_port(MPlayInfo* player, MPlayTrack* track);
void ply_endtie(MPlayInfo* player, MPlayTrack* track);
}

typedef void (*MPlayCommand)(MPlayInfo*, MPlayTrack*);

// The SoundInfo that the word at 0x03007FF0 points to (or null).
inline SoundInfo* SoundInfoPtr() { return static_cast<SoundInfo*>(gBiosSoundInfoPtr); }
inline const MPlayTableRow* MPlayTable() { return HlvPtr<const MPlayTableRow>(kMPlayTableAddr); }
inline const SongTableRow* SongTable() { return HlvPtr<const SongTableRow>(kSongTableAddr); }

// The driver's address check: below EWRAM nothing can be read (it reads as 0).
inline bool SoundReadable(uintptr_t address) { return address >= HLV_EWRAM_BASE; }
inline u8 SoundCheckedRead8(const u8* p) { return SoundReadable((uintptr_t)p) ? *p : 0; }
// The next operand byte of a track's stream (checked) and a plain one.
u8 SoundTrackRead(MPlayTrack* track);
u8 SoundTrackReadPlain(MPlayTrack* track);
u32 SoundTrackRead32(MPlayTrack* track);
// Puts a track back to its start values (exists, bend range 2, volume 64, LFO speed 22).
void SoundTrackReset(MPlayTrack* track);
// A sound register byte by its IO offset.
inline volatile u8& SoundReg8(u32 offset) { return *reinterpret_cast<volatile u8*>((uintptr_t)(HLV_IO_BASE + offset)); }
