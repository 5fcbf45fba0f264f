// Routines scripts and the player phase use around the chapters' stories: tutorial events
// armed by a script and fired at a chosen moment of the turn, the trade-tutorial check, the
// route-split menu and the catch-up of the lord not chosen, the party hidden around one side
// chapter, the start of the two postgame dungeons, and the map-clear banners.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

struct EventEngineProc;
struct MenuProc;
struct MenuItemProc;

// The moments a tutorial script may be armed for.
enum TutorialStep {
    TUTSTEP_PHASE_START = 0,
    TUTSTEP_AFTER_ACTION = 1,
    TUTSTEP_UNIT_SELECTED = 2,
    TUTSTEP_DESTINATION = 3,
    TUTSTEP_UNIT_MOVED = 4,
    TUTSTEP_FORECAST = 5,
    TUTSTEP_PLAYER_PHASE = 6,
};

// Arms the script (when it is in the chapter's tutorial list) for the step.
void EnqueueTutEvent(const void* script, int step);
int CheckTutorialEvent(int step);
int RunTutorialEvent(int step);
int CheckBattleForecastTutorialEvent();
int StartBattleForecastTutorialEvent();
int StartPlayerPhaseStartTutorialEvent();
int CheckTradeTutorial();

// ---- The route split ----
void CallRouteSplitMenu(Proc* parent);
struct MenuDef;
struct MenuItemDef;
extern const MenuDef MenuDef_RouteSplit;
extern const MenuItemDef MenuItemDef_RouteSplit[];
void MenuCommand_DrawRouteSplit(MenuProc* menu, MenuItemProc* item);
u8 Command_LiressaMode(MenuProc* menu, MenuItemProc* item);
u8 Command_TavremMode(MenuProc* menu, MenuItemProc* item);
void AutolevelSecondaryLord(EventEngineProc* engine);

// ---- The side chapter's hidden party ----
void HandleCh5xUnits_Start(EventEngineProc* engine);
void HandleCh5xUnits_End(EventEngineProc* engine);

// ---- The postgame dungeons ----
void InitTowerDungeon(EventEngineProc* engine);
void InitRuinsDungeon(EventEngineProc* engine);

// ---- Map banners ----
enum EventMapAnimKind { EVMAPANIM_CONGRATULATIONS = 0, EVMAPANIM_MAP_CLEAR = 1 };
struct EventMapAnimProc {
    u8 header[41];
    u8 kind;                  // 0x29: EventMapAnimKind
    s16 counter;              // 0x2A
};
static_assert(sizeof(EventMapAnimProc) <= sizeof(Proc) && offsetof(EventMapAnimProc, counter) == 0x2A);
extern const ProcCmd ProcScr_EventMapAnim[];
extern const ProcCmd ProcScr_EventMapAnimBanner[];
// Their graphics in the cartridge image: the banners with their palettes, the six mask images
// and tile maps (compressed), the mask palette and the banner's sprite.
extern const u8 Img_MapClear[];
extern const u8 Img_Congratulations[];
extern const u16 Pal_MapClear[16];
extern const u16 Pal_Congratulations[16];
extern const u16 Pal_EventMapAnimMaskfx[16];
extern const u8* const ImgLut_EventMapAnimMaskfx[6];
extern const u8* const TsaLut_EventMapAnimMaskfx[6];
extern const u16 Obj_EventMapAnimBanner[];
// The banner (map clear or congratulations) over the map, as a blocking child of the parent.
void DisplayEventMapAnim(Proc* parent, int kind);
void DisplayMapClearMapAnim(Proc* parent);
void DisplayCongratulationsMapAnim(Proc* parent);
// The battle effects' palette whitening (each 5-bit channel of `count` banks from `first`
// toward 31 by level/16, in place).
void EfxPalWhiteInOut(u16* palettes, int first, int count, int level);
