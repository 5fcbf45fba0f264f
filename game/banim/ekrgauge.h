// The battle scene's lower window: per side the frame, weapon icon, triangle arrow, hit,
// damage and critical figures, the HP number and the HP bars, redrawn every frame.
#pragma once
#include "port/types.h"

struct ProcCmd;

struct EkrGaugeProc {
    u8 header[41];
    u8 synced;        // 0x29
    u8 suspended;     // 0x2A
    u8 pad2B;
    s16 x;            // 0x2C
    s16 y;            // 0x2E: positive moves it down
    u32 priority;     // 0x30: OAM priority bits
    s32 leftHidden;   // 0x34
    s32 rightHidden;  // 0x38
};
static_assert(sizeof(EkrGaugeProc) <= 108 && offsetof(EkrGaugeProc, x) == 0x2C && offsetof(EkrGaugeProc, rightHidden) == 0x38);

extern const ProcCmd ProcScr_ekrGauge[];

// Cartridge places of the gauge's frame maps, bar tiles, palettes and sprite frames.
constexpr u32 kRomEkrGaugeLeftMap = 0x08802274;
constexpr u32 kRomEkrGaugeRightMap = 0x08802348;
constexpr u32 kRomEkrGaugeRightAloneMap = 0x08802428;
constexpr u32 kRomEkrHpBarTiles = 0x08802904;
constexpr u32 kRomEkrHpBarPalettes = 0x08802B04;
constexpr u32 kRomEkrGaugeObjPalettes = 0x08802884;
constexpr u32 kRomEkrGaugeSprHpNumber = 0x085B940C;
constexpr u32 kRomEkrGaugeSprHpBar = 0x085B93D0;
constexpr u32 kRomEkrGaugeSprFigures = 0x085B9424;
constexpr u32 kRomEkrGaugeSprLabelsLeft = 0x085B949C;
constexpr u32 kRomEkrGaugeSprLabelsRight = 0x085B94F0;
constexpr u32 kRomEkrGaugeSprIcon = 0x085B9544;
constexpr u32 kRomEkrGaugeSprArrows = 0x085B955C;   // six frames, 0x18 apart

void NewEkrGauge();
void EndEkrGauge();
void EkrGauge_Set4C();
void EkrGauge_Set50();
void EkrGauge_Set4C50();
void EkrGauge_Clr4C50();
void EkrGauge_Clr323A(int x, int y);
void EkrGauge_Setxy323A(int x, int y);
void EkrGauge_SetInitFlag();
void EkrGauge_ClrInitFlag();
void EnableEkrGauge();
void DisableEkrGauge();
void EkrGauge_Setup44(int priority);
// Three digit tiles of a figure: blank/dash/digits (10 dash, 11 blank).
void ModDec(int value, u8* digits);
void LoadHPBarImage(const u16* codes, u8* buffer);
u32 EkrGauge_SetWtaArrowSprite(int bonus, int phase);
