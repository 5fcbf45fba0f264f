// The battle scene's sounds and music: one effect may start per frame, each panned to the
// unit that makes it; the battle song chosen by the kind of battle, bosses and weapons.
#pragma once
#include "port/types.h"

struct Anim;
struct ProcCmd;

extern const ProcCmd ProcScr_efxSoundSE[];

void UnregisterEfxSoundSeExist();
void EfxPlaySE(int song, int volume);
void Sx4PlayWithPostionCtrl(int song, int x, int mode);
// The pan of mode 1 for x (clamped to the screen).
int EkrSoundPan(int x, int mode);
void PlaySFX(int song, int volume, int x, int mode);
void EfxOverrideBgm(int song, int volume);
void DoSx4SongNumStop(int song);
void StopBGM1();
int GetEfxHpChangeType(struct Anim* anim);
// The horizontal centre of the anim's current frame, or 0x7FFFFFFF for a frame without sprites.
int GetProperAnimSoundLocation(struct Anim* anim);
int IsAnimSoundInPositionMaybe(struct Anim* anim);
int GetEfxSoundType1FromTerrain(int terrain);
int GetEfxSoundType2FromBaseCon(int con);
// Song of table n (1-8) at terrain sound type t, weight class w, side s; 0xFFFF none.
int EkrSongOfTable(int table, int t, int w, int s);
void EfxPlayCriticalHittedSFX(struct Anim* anim);
void EfxPlayHittedSFX(struct Anim* anim);
// The battle song the scene plays (the first rule that applies).
int EkrGetMainBGM();
void EkrPlayMainBGM();
void EkrRestoreBGM();
int EfxCheckStaffType(u16 item);
int EfxCheckRetaliation(int v);
void PlayDeathSoundForArena();
void StopArenaBgmWhenSpeedUp();
