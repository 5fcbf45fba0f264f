// The battle forecast window of the attack target selection ("BKSEL"): names, weapon, HP,
// damage, hit and critical figures of the simulated battle, the triangle arrows, the strike
// multipliers and the effectiveness flash.
#pragma once
#include "port/types.h"
#include "game/engine/text.h"

struct BattleUnit;
struct HelpBoxInfo;
struct Proc;
struct ProcCmd;

struct BattleForecastProc {
    u8 header[41];
    s8 kind;           // 0x29: 1 standard, 2 extended, 0 nothing drawn
    s8 ready;          // 0x2A
    s8 needsRedraw;    // 0x2B
    s8 side;           // 0x2C: -1 left, 1 right
    s8 x, y;           // 0x2D: window tile position
    s8 maskedA;        // 0x2F: the init took A away for the tutorial
    s16 frameCounter;  // 0x30
    s16 slideStep;     // 0x32
    s8 hitCountA, hitCountB;        // 0x34
    s8 isEffectiveA, isEffectiveB;  // 0x36
    Text unitNameA, unitNameB, itemName;  // 0x38
};
static_assert(sizeof(BattleForecastProc) <= 108);
static_assert(offsetof(BattleForecastProc, frameCounter) == 0x30 && offsetof(BattleForecastProc, unitNameA) == 0x38);

// The cartridge's window layouts, multiplier sprites, their palette and the frame palettes.
enum : u32 {
    kTsaBattleForecastStandard = 0x085A09A8, kTsaBattleForecastExtended = 0x085A0AEC,
    kBattleForecastX2x4Gfx = 0x085A0C80, kBattleForecastX2x4Pal = 0x085A0D2C,
    kUiFramePaletteA = 0x085B6BB4, kUiFramePaletteB = 0x085B6BD4, kUiFramePaletteC = 0x085B6BF4,
    kUiFramePaletteD = 0x085B6C14,
};
// The labels' messages: Mt, Hit, Crit, Atk, Def, AS.
extern const u16 gBattleForecastLabelMsgs[6];
// The 32 steps of the effectiveness flash (brightening steps of the icon palette).
extern const u8 gBattleForecastFlashSteps[32];
extern const HelpBoxInfo gHelpInfo_MbpHp;
extern const HelpBoxInfo gHelpInfo_CbpHp;

// Strikes of a side: one while uses remain (a brave weapon two, spending two uses), the
// same again when it follows up; none without a weapon unless it broke in this battle.
int GetBattleForecastStrikes(const BattleUnit* side, bool followsUp);
// The side the window takes for a target at that pixel x on screen (0: keep the side).
int GetBattleForecastSide(int targetScreenX);
// The help message of a side's weapon entry.
int GetBattleForecastTriangleHelpMsg(int triangleHit, bool effective);
// Populate callbacks of the actor's (A) and the target's (B) weapon help entries.
void HbPopulate_BkselWTriEffA(struct Proc* box);
void HbPopulate_BkselWTriEffB(struct Proc* box);

// The frame palettes of a running forecast set again.
void ResetBkselPalette();
