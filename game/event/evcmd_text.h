// Event commands of what a scene sounds and looks like apart from the map: music and sound
// effects, whole-screen fades, colour fades of chosen palettes, the text modes (talk on the
// map, talk over a picture, picture text, box dialogue), faces, background pictures with
// their cross-fades, and suspending the map display while a scene covers it.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

struct EventEngineProc;

// ---- The commands (opcodes 0x12-0x18, 0x1A-0x24) ----
int Event12_StartBGM(EventEngineProc* engine);
int Event13_BgmFadeIn(EventEngineProc* engine);
int Event14_BgmOverideRestore(EventEngineProc* engine);
int Event15_BgmVolume(EventEngineProc* engine);
int Event16_(EventEngineProc* engine);
int Event17_Fade(EventEngineProc* engine);
int Event18_ColorFade(EventEngineProc* engine);
int Event1A_TEXTSTART(EventEngineProc* engine);
int Event1B_TEXTSHOW(EventEngineProc* engine);
int Event1D_TalkContinue(EventEngineProc* engine);
int Event1D_WaitForLockTalk(EventEngineProc* engine);
int Event1E_(EventEngineProc* engine);
int Event1F_(EventEngineProc* engine);
int Event20_(EventEngineProc* engine);
int Event21_TextBg(EventEngineProc* engine);
int Event22_ClearScreen(EventEngineProc* engine);
int Event23_DisaleMapDisp(EventEngineProc* engine);
int Event24_EnableMapDisp(EventEngineProc* engine);

// The engine's text modes.
enum EventTextMode : u8 {
    EVTEXT_NONE = 0,
    EVTEXT_MAP_TALK = 1,      // talk on the map
    EVTEXT_BG_TALK = 2,       // talk over a background picture (picture text)
    EVTEXT_BOX = 3,           // box dialogue, configuration 16
    EVTEXT_BOX_PLAIN = 4,     // box dialogue, configuration 0
    EVTEXT_BOX_KEEP = 5,      // box dialogue, configuration 48; the talk is kept unchanged
};

// ---- Background pictures ----
// One conversation background: cartridge addresses of its compressed tile image, its tile
// map and its 256-byte palette block (8 banks).
struct ConvoBackground {
    u32 image;
    u32 tilemap;
    u32 palette;
};
static_assert(sizeof(ConvoBackground) == 12 && offsetof(ConvoBackground, palette) == 8);
constexpr int kConvoBackgroundCount = 53;
constexpr int kConvoBackgroundRandom = 55;   // picks one of the rows at random
// The table is content (events.txt `background` lines); rows a set does not give are zero.
extern const ConvoBackground gConvoBackgroundData[kConvoBackgroundCount];

// Background kinds of the cross-fade: 1 a row of the table, 2 a picture by number; the
// others mean the map.
enum EventBgKind { EVBG_MAP = 0, EVBG_ROW = 1, EVBG_CG = 2 };

// Shows background `bg` on BG3 at once for the text mode (1: a table row, 2: a picture);
// answers the command result (6 for the modes that show no background).
int EventShowTextBgDirect(int textMode, int bg);

// The cross-fade task.
enum EventBgVariant { EVBGX_SWAP = 0, EVBGX_FROM_MAP = 1, EVBGX_TO_MAP = 2 };
struct EventBgChangeProc {
    u8 header[41];
    u8 variant;                 // 0x29: EventBgVariant
    u8 kind;                    // 0x2A
    u8 pad2B;
    s16 background;             // 0x2C
    s16 speed;                  // 0x2E
    s16 progress;               // 0x30: ends at 256
    u16 pad32;
    EventEngineProc* engine;    // 0x34
};
static_assert(sizeof(EventBgChangeProc) <= sizeof(Proc));
static_assert(offsetof(EventBgChangeProc, progress) == 0x30 && offsetof(EventBgChangeProc, engine) == 0x34);
extern const ProcCmd ProcScr_EventBgSwap[];
extern const ProcCmd ProcScr_EventBgFromMap[];
extern const ProcCmd ProcScr_EventBgToMap[];

// ---- Colour fades ----
// Per palette: the current and the start factor triples, 10 bits a channel (red in bits 0-9,
// green 10-19, blue 20-29; 256 unchanged).
struct EventFadeFactors {
    u32 current;
    u32 start;
};
static_assert(sizeof(EventFadeFactors) == 8);
constexpr u32 EventFadePack(int r, int g, int b) {
    return (u32)(r & 0x3FF) | (u32)(g & 0x3FF) << 10 | (u32)(b & 0x3FF) << 20;
}
constexpr u32 kEventFadeUnchanged = EventFadePack(256, 256, 256);
struct EventFadeProc {
    u8 header[41];
    u8 pad29[3];
    s16 speed;        // 0x2C: 256 when the fade is instant
    s16 progress;     // 0x2E: ends at 256
    u32 mask;         // 0x30: bit n = palette n
    s16 target[3];    // 0x34: red, green, blue factors
};
static_assert(offsetof(EventFadeProc, mask) == 0x30 && sizeof(EventFadeProc) <= sizeof(Proc));
extern const ProcCmd ProcScr_EventFadefx[];
// Archives the palettes and sets every factor to 256.
void EventStartFade();
// Every palette rewritten from the archive unchanged, the factors reset.
void EventEndFade();
// Fades the palettes of `mask` toward the target factors, as a blocking child of the engine.
void NewEventFadefx(EventEngineProc* engine, u32 mask, int speed, int red, int green, int blue);
// The palette mask word 1 of the colour-fade command chooses: from 256 up its high byte counts
// palettes from its low byte; below 256 none.
u32 EventFadePaletteMask(u16 word);

// The box dialogue's place for a message from slot 0xB: (255, 255) the corner (0, 0) with
// configuration bit 0x100 added, an x of 255 centred across, else a y of 255 centred down.
void EventBoxDialoguePosition(int message, int* x, int* y, u16* config);

// ---- The talk strings the face commands run, and the colour-fade factors ----
// (gEventTalkString6 at 0x03000428, gEventTalkString4 at 0x03000430, gEventFadeFactors at
// 0x03000700: port/hlv_globals.def.)

// ---- Picture services these commands use (written with the picture scenes) ----
// Shows CG picture `cg` into a background map, its tiles at tileOffset, palettes from `bank`.
void DisplayCGfx(u16* map, int tileOffset, int bank, int banks, int cg);
// Text over a picture, drawn as sprites.
struct Proc* StartCgText(int x, int y, int width, int height, int message, void* vram, int colour, struct Proc* parent);
void SetCgTextFlags(int flags);
int CgTextExists();
