// The battle scene's upper info window (each side's name and weapon) on BG0, and the
// scene's display set-up.
#pragma once
#include "port/types.h"

struct ProcCmd;

struct EkrDispUPProc {
    u8 header[41];
    u8 synced;      // 0x29: 1 leaves BG0 alone
    u8 frozen;      // 0x2A: 1 draws nothing
    u8 pad2B;
    s16 x;          // 0x2C
    s16 y;          // 0x2E: negative moves the window up
    s32 leftHidden;   // 0x30
    s32 rightHidden;  // 0x34
};
static_assert(sizeof(EkrDispUPProc) <= 108 && offsetof(EkrDispUPProc, x) == 0x2C && offsetof(EkrDispUPProc, rightHidden) == 0x34);

extern const ProcCmd gProc_ekrDispUP[];

// Cartridge places of the window's maps, tiles and colours.
constexpr u32 kRomEkrDispUpLeftMap = 0x0880210C;
constexpr u32 kRomEkrDispUpRightMap = 0x088021C0;
constexpr u32 kRomEkrDispUpWindowTiles = 0x08801C14;
constexpr u32 kRomEkrDispUpEdgeMap = 0x08802508;
constexpr u32 kRomEkrFactionColours = 0x08802558;

void NewEkrDispUP();
void EndEkrDispUP();
void EkrDispUpSet4C();
void EkrDispUpSet50();
void EkrDispUpClear4C50();
void EkrDispUP_SetPositionUnsync(int x, int y);
void EkrDispUP_SetPositionSync(int x, int y);
void SyncEkrDispUP();
void UnsyncEkrDispUP();
void AsyncEkrDispUP();
void UnAsyncEkrDispUP();
void EfxClearScreenFx();
void EfxPrepareScreenFx();
void EkrDispUp_PutTerrainfx();
void SetEkrBg2QuakeVec(int x, int y);
