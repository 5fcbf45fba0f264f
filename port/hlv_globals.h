// Declarations of the globals at fixed handheld addresses (rows in hlv_globals.def). Each
// is an ordinary C++ object whose symbol the link places at its handheld address, so game
// code names it directly (gBmSt.field) with no indirection.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"
#include "game/engine/display.h"
#include "game/engine/rng.h"
#include "port/ramfunc.h"
#include "game/engine/fade.h"
#include "port/sound_types.h"

#include "game/bmap/unit.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/action.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/trap.h"
#include "game/bmap/weather.h"
#include "game/engine/text.h"
#include "game/link/linkarena.h"
#include "game/link/labattle.h"
#include "game/engine/menu.h"
#include "game/engine/target.h"
#include "game/engine/ais.h"
#include "game/engine/ap.h"
#include "game/engine/banimframe.h"
#include "game/save/pidstats.h"
#include "game/engine/icon.h"
#include "game/engine/face.h"
#include "game/event/event.h"
#include "game/event/evcmd_text.h"
#include "game/bmap/mu.h"
#include "game/bmap/muctrl.h"
#include "game/bmap/sms.h"
#include "game/event/evcmd_unit.h"
#include "game/ai/aidecide.h"
#include "game/mapanim/manim.h"
#include "game/ui/popup.h"
#include "game/ui/supportscreen.h"
#include "game/worldmap/gmpath.h"
#include "game/worldmap/gmunit.h"
#include "game/worldmap/gmhblank.h"

struct Proc;
struct ClassReelSpellConfig;
struct BmSt;
struct PlaySt;
struct KeyStatus;
struct LCDControlBuffer;
struct TileMoveQueueConfig;
struct SoundSt;
struct GmData;
struct GmNodeLinks;
struct GmPathSearch;
struct TalkState;
struct HelpBoxSt;
struct HelpBoxInfo;
struct HelpBoxOrigin;
struct StatScreenSt;
struct StatScreenInfo;
struct MultiArenaTeam;
struct AiCombatScoreCoefficients;
struct ArenaSt;
struct UiHandPosition;
struct SoundRoomTexts;
struct DungeonState;
struct ShopScrollState;
struct EkrDragonStatus;
#include "game/ui/unitlist.h"

typedef void (*IrqHandler)(void);
typedef u8 (*AiScriptFunc)(const u8* params);   // game/ai/aiscript.h
typedef void (*MainCallback)(void);

#define HLV_VAR(type, name, address, size) extern "C" type name;
#define HLV_ARRAY(type, name, count, address, size) extern "C" type name[count];
#define HLV_ALIAS(type, name, address, size, of) extern "C" type name;
#define HLV_ARRAY_ALIAS(type, name, count, address, size, of) extern "C" type name[count];
#define HLV_AREA(name, address, size) extern "C" u8 name[size];
#include "port/hlv_globals.def"
#undef HLV_VAR
#undef HLV_ARRAY
#undef HLV_ALIAS
#undef HLV_ARRAY_ALIAS
#undef HLV_AREA

// One row of the table above, for the checks that run over all of them.
struct HlvGlobalRow {
    const char* name;
    u32 address;
    u32 size;
    const char* aliasOf;  // null unless the row is a declared alias
    // 1 for an area shared by groups of globals that are never used at the same time: each
    // group is an alias of the area, and rows of different groups may overlap.
    u32 sharedArea;
};
static_assert(sizeof(HlvGlobalRow) == 20);

extern const HlvGlobalRow gHlvGlobalRows[];
extern const u32 gHlvGlobalRowCount;
