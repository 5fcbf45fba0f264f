// Event commands that change the battle map and its units during a scene: another chapter's
// map, the camera, map changes, weather, fog, leaving the chapter, map-sprite palettes, unit
// moves and their end, unit queries and state changes, classes, gifts, the active unit, AI
// changes, popups, the event cursor, menu overrides, the preparation screens and the map
// effects on a unit.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

struct EventEngineProc;
struct Unit;

// ---- The commands (opcodes 0x25-0x2A, 0x2D-0x31, 0x33-0x3E, 0x41-0x45) ----
int Event25_ChangeMap(EventEngineProc* engine);
int Event26_CameraControl(EventEngineProc* engine);
int Event27_MapChange(EventEngineProc* engine);
int Event28_ChangeWeather(EventEngineProc* engine);
int Event29_SetFogVision(EventEngineProc* engine);
int Event2A_MoveToChapter(EventEngineProc* engine);
int Event2D_ChangeSpritePal(EventEngineProc* engine);
int Event2E_CheckAt(EventEngineProc* engine);
int Event2F_MoveUnit(EventEngineProc* engine);
int Event30_ENUN(EventEngineProc* engine);
int Event31_DisplayEffectRange(EventEngineProc* engine);
int Event33_CheckUnitVarious(EventEngineProc* engine);
int Event34_MessWithUnitState(EventEngineProc* engine);
int Event35_UnitClassChanging(EventEngineProc* engine);
int Event36_CheckInArea(EventEngineProc* engine);
int Event37_GiveItem(EventEngineProc* engine);
int Event38_ChangeActiveUnit(EventEngineProc* engine);
int Event39_ChangeAiScript(EventEngineProc* engine);
int Event3A_DisplayPopup(EventEngineProc* engine);
int Event3B_DisplayCursor(EventEngineProc* engine);
int Event3C_MoveCursor(EventEngineProc* engine);
int Event3D_MenuOverride(EventEngineProc* engine);
int Event3E_PrepScreenCall(EventEngineProc* engine);
int Event41_Warp(EventEngineProc* engine);
int Event42_EarthQuake(EventEngineProc* engine);
int Event43_SummonUnit(EventEngineProc* engine);
int Event44_BreakingWardstone(EventEngineProc* engine);
int Event45_GlowingCross(EventEngineProc* engine);

// ---- Shared with the unit-loading commands ----
// The move flags a scripted move gets from the engine: 4 with flag 0x0200 (wait for the
// camera), 8 with flag 0x0040.
int ModifyMoveUnitFlag(EventEngineProc* engine);
// 1 when a scripted move onto (x, y) may start now: with flag 0x0200 the camera must be on the
// tile first (a camera move is started when it is not); then a map-unit move slot must be free.
int TryPrepareEventUnitMovement(EventEngineProc* engine, int x, int y);

// ---- Map-sprite palettes ----
// Bits 0-3 choose object palette 12, bits 4-7 palette 13, bits 8-11 palette 14: 1 blue, 2 red,
// 3 green, 4 sepia (each palette takes only the colours other than its own faction's); other
// values leave the faction palettes. Nothing happens while a battle animation runs.
void ChangeUnitSpritePalette(int choice);
constexpr u32 kPalMapSpriteBlue = 0x0859EE20;
constexpr u32 kPalMapSpriteRed = 0x0859EE40;
constexpr u32 kPalMapSpriteGreen = 0x0859EE60;
constexpr u32 kPalMapSpriteSepia = 0x0859EEE0;

// ---- Map changes, fog and the camera ----
// Applies (resp. reverts) map change `id` unless it already is (resp. is not); with `fade` the
// old map cross-fades into the new one.
void TriggerMapChanges(int id, int fade, EventEngineProc* engine);
void UntriggerMapChange(int id, int fade, EventEngineProc* engine);
// Vision with bit 15 set: the chapter's own. With `fade` a blocking map cross-fade.
void EventSetFogVisionExt(EventEngineProc* engine, int vision, int fade);
// Puts the camera on tile (x, y) at once, centred or just brought into view.
void SetSomeRealCamPos(int x, int y, int centred);

// ---- AI ----
// AI 1 (low byte of `ai`) unless 0x15, AI 2 (high byte) unless 0x13, each with its counter
// cleared; AI 2 = 12 also sets bit 3 of the AI flags. Hidden and dead units are left alone.
void ChangeUnitAi(Unit* unit, u32 ai);
constexpr int kAiKeep1 = 0x15;
constexpr int kAiKeep2 = 0x13;

// ---- The event cursor ----
struct EventCursorProc {
    u8 header[41];
    u8 pad29[3];
    s16 x;          // 0x2C: tile
    s16 y;          // 0x2E
    s16 mode;       // 0x30: the command's sub-code; bits 2-3 choose what is drawn
    s16 counter;    // 0x32
};
static_assert(offsetof(EventCursorProc, mode) == 0x30 && sizeof(EventCursorProc) <= sizeof(Proc));
extern const ProcCmd ProcScr_EventDisplayCursor[];

// ---- Menu overrides ----
// The item ids of the override bits: sub-code 0 (15 bits), sub-code 1 (5 bits).
extern const u8 kEventMenuOverrideItems[15];
extern const u8 kEventMenuOverrideItemsAlt[5];
