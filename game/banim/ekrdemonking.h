// The final boss's mode: its body on BG3 rises into view, changes pose with the rounds, lunges,
// shakes when struck, and when killed flashes white, shatters under a long quake and dissolves.
#pragma once
#include "port/types.h"

struct Anim;
struct Proc;
struct ProcCmd;

constexpr u32 kRomImgDemonKingBG = 0x087F4798;
constexpr u32 kRomTsaDemonKingDissolve = 0x087F45D0;
constexpr u32 kRomAnimScrDemonKingFace1 = 0x087F4184;
constexpr u32 kRomAnimScrDemonKingFace2 = 0x087F4314;
constexpr u32 kRomImgDemonKingFace1 = 0x087FF488;
constexpr u32 kRomImgDemonKingFace2 = 0x0880064C;
constexpr u32 kRomPalDemonKingFace = 0x088017E0;

extern const ProcCmd ProcScr_EkrDK[];
extern const ProcCmd ProcScr_ekrDragonBodyAnime[];
extern const ProcCmd ProcScr_EkrDemoKingAtkRavagerNormal[];
extern const ProcCmd ProcScr_EkrDemoKingAtkRavagerCritical[];
extern const ProcCmd ProcScr_EkrDemoKingBodyShake[];
extern const ProcCmd ProcScr_ekrDragonBodyBlack[];
extern const ProcCmd ProcScr_ekrDragonTunk[];
extern const ProcCmd ProcScr_EkrDemonKingDissolve[];
extern const ProcCmd ProcScr_EkrDemonKingDissolveBG[];
extern const ProcCmd ProcScr_EkrDemonKingDissolveWave[];
extern const ProcCmd ProcScr_efxSelfThunder[];
extern const ProcCmd ProcScr_ekrWhiteOUT[];

// Body pose tables (frame tables; 0xFFFB waits for the struck hit, 0xFFFC for the hit's end,
// 0xFFFA for the opponent's hit and its end).
extern const u16 BnaimFrames_DkHittedNormal[];
extern const u16 BnaimFrames_DkMiss[];
extern const u16 BnaimFrames_DkDemonLightNormal[];
extern const u16 BnaimFrames_DkDemonLightCritical[];
extern const u16 BnaimFrames_DkRavagerNormal[];
extern const u16 BnaimFrames_DkRavagerCritical[];

struct EkrDKShakeVec {
    s16 x, y;
};
// Entry `index` (taken modulo the row's count) of shake row 0 (death) or 1 (lunge).
EkrDKShakeVec EkrDKGetShakeVec(int index, int row);
int EkrDKShakeRowCount(int row);
void EkrDKSetShake(int x, int y);
// The three orders in which a dissolving tile's 64 pixels are set, one for each of six bands.
extern const u8* const gEkrDemonKingDissolvePixelOrders[6];

int CheckEkrWpnDemonLight(struct Anim* anim);
void EkrDKSetBG1Position(int x, int y);
void EfxBG3TmSetPosition(int x, int y);
void EfxTmDecompress(int x, int y, const void* map);
void EfxDKUpdateFrontAnimPostion(struct Proc* task);
// Each non-zero colour with delta added to every channel (0..31); colour 0 stays 0.
void CopyPalWithFade(const u16* src, u16* dst, int delta);
void NewEkrWhiteOUT(int fadeIn, int hold, int fadeOut);
// The palette buffer brightened toward white by level of 16, written straight to palette memory
// (the palette upload switched off).
void EfxWritePaletteWhitened(int level);
void NewEkrSelfThunder(struct Anim* anim);
// The task that has shown every pose the body task is on (null when none runs).
struct Proc* GetEkrDragonBodyAnime();
