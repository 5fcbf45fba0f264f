// The unit stat screen: a full-screen sheet of one unit with its portrait and left panel and
// three pages (personal data, items, weapon ranks and supports), turned with Left and Right,
// cycled through the faction with Up and Down, with help tables on R.
#pragma once
#include "game/engine/text.h"
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;
struct MuProc;
struct HelpBoxInfo;

// The screen's graphics in the cartridge.
constexpr u32 kRomPalStatscreenFaceDefault = 0x08A01EE4;
constexpr u32 kRomPalStatscreenFaceGeneric = 0x08A01F04;
constexpr u32 kRomImgStatscreenEquipmentFrame = 0x08A01F24;
constexpr u32 kRomImgStatscreenEquipmentText = 0x08A020F0;
constexpr u32 kRomPalStatscreenEquipmentText = 0x08A021E4;
constexpr u32 kRomTsaStatscreenEquipmentBG = 0x08A02204;
constexpr u32 kRomTsaStatscreenEquipedWeaponHighlight = 0x08A02250;
constexpr u32 kRomImgStatscreenObjs = 0x08A02274;
constexpr u32 kRomImgStatscreenBG = 0x08A03368;
constexpr u32 kRomTsaStatscreenBG = 0x08A05F10;
constexpr u32 kRomPalStatscreenBG = 0x08A06460;
constexpr u32 kRomImgStatscreenHalo = 0x08A064E0;
constexpr u32 kRomTsaStatscreenHalo = 0x08A071FC;
constexpr u32 kRomPalStatscreenHalo = 0x08A0731C;

struct StatScreenSt {
    u8 page;                      // 0x00: 0 personal, 1 items, 2 ranks, 3 the enhancement page
    u8 pageCount;                 // 0x01
    u16 slideKey;                 // 0x02: 0x20 / 0x10 while a page change is announced
    s16 xDispOff, yDispOff;       // 0x04
    u8 inTransition;              // 0x08
    u8 pad09[3];
    Unit* unit;                   // 0x0C
    MuProc* mu;                   // 0x10
    const HelpBoxInfo* help;      // 0x14: null = the page's first entry
    Text text[35];                // 0x18
};
static_assert(offsetof(StatScreenSt, unit) == 0x0C && offsetof(StatScreenSt, help) == 0x14 &&
              offsetof(StatScreenSt, text) == 0x18 && sizeof(StatScreenSt) == 0x130);

struct StatScreenInfo {
    u8 unk00;
    u8 unitId;       // 0x01: the unit shown last
    u16 config;      // 0x02: the cycling filter
};
static_assert(sizeof(StatScreenInfo) == 4);

// The text handles, in the order of the screen's record.
enum StatScreenTextId {
    STATSCREEN_TEXT_CHARNAME = 0,
    STATSCREEN_TEXT_CLASSNAME = 1,
    STATSCREEN_TEXT_LABEL0 = 2,          // 10 labels of page 0
    STATSCREEN_TEXT_POWLABEL = 12,
    STATSCREEN_TEXT_RESCUENAME = 13,
    STATSCREEN_TEXT_AFFINITY = 14,
    STATSCREEN_TEXT_STATUS = 15,
    STATSCREEN_TEXT_ITEM0 = 16,          // 5 item lines
    STATSCREEN_TEXT_RANGE = 21,
    STATSCREEN_TEXT_BATTLE0 = 22,        // 4 battle labels
    STATSCREEN_TEXT_WRANK0 = 26,         // 4 weapon-rank lines
    STATSCREEN_TEXT_SUPPORT0 = 30,       // 5 support lines
    STATSCREEN_TEXT_COUNT = 35,          // the battle-record line is a text of the screen's own
};

// Cycling filter bits.
enum : int {
    STATSCREEN_CONFIG_NONDEAD = 0x01,
    STATSCREEN_CONFIG_NONUNK9 = 0x02,
    STATSCREEN_CONFIG_NONBENCHED = 0x04,
    STATSCREEN_CONFIG_NONUNK16 = 0x08,
    STATSCREEN_CONFIG_NONROOFED = 0x10,
    STATSCREEN_CONFIG_NONSUPPLY = 0x20,
};

extern const ProcCmd gProcScr_StatScreen[];
extern const ProcCmd gProcScr_SSPageSlide[];
extern const ProcCmd gProcScr_SSUnitSlide[];

// Help tables: the first entry of each page, and the page-1 character entry whose Right is
// refused while the unit holds nothing.
extern const HelpBoxInfo gHelpInfo_Ss0Pow;
extern const HelpBoxInfo gHelpInfo_Ss1Item0;
extern const HelpBoxInfo gHelpInfo_Ss2Rank0;
extern const HelpBoxInfo gHelpInfo_Ss1CharName;

// The page-slide offsets (tiles) by step: 127 draws the new page, -128 ends.
extern const s8 sPageSlideOffsetLut[15];

void StartStatScreen(Unit* unit, Proc* parent);
void SetStatScreenConfig(int config);
int GetLastStatScreenUid();
void SetLastStatScreenUid(int uid);
// Redraws the page buffers for a page.
void DisplayPage(int page);
// Everything of the shown unit: portrait, map sprite, left panel and page.
void StatScreen_Display(Proc* proc);
// The next unit of the faction (step +1 / -1) that cycling stops at; the shown one when no
// other qualifies (or none at all).
Unit* FindNextUnit(Unit* unit, int step);
// One stat line's bar parts (pixels): the cap, the base and the bonus.
void GetStatBarParts(int base, int total, int cap, int* capPart, int* basePart, int* bonusPart);

// Help callbacks of the pages.
void HbPopulate_SSCharacter(Proc* box);
void HbPopulate_SSClass(Proc* box);
void HbPopulate_SSPower(Proc* box);
void HbPopulate_SSStatus(Proc* box);
void HbPopulate_SSItem(Proc* box);
void HbPopulate_SSWExp(Proc* box);
void HbRedirect_SSItem(Proc* ctrl);
void HbRedirect_SSSupports(Proc* ctrl);
// The carry marker's sprite palette for the other unit's faction (0xC0 as the enemy).
int GetStatScreenCarryMarkerPalette(int rescueLink);
// The help message of a status (0: none).
int GetStatScreenStatusHelpMsg(int status);
