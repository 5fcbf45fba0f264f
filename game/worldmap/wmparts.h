// The world map's companion screens the main task drives: its menus and shop visits, the
// monsters and skirmishes, the info panel, minimap, status page and text box, the node icons
// and the event graphics' portrait control and text bar.
#pragma once
#include "port/types.h"

struct Proc;

// ---- Menus and shop visits ----
void StartWMGeneralMenu(Proc* mainProc);
void StartWMNodeMenu(Proc* mainProc);
// A shop visit of kind 0 armory, 1 vendor, 2 secret shop, 3 item management.
void StartGMapBaseMenu(int kind, Proc* parent);

// ---- Monsters and skirmishes ----
void WorldMap_GenerateRandomMonsters(Proc* mainProc);
void WmMergeMonsters();
int GmapTimeMonsExists();
void WmShowMonsters();
void WmRemoveRandomMonsters();
void Worldmap_StartSkirmishAnim(Proc* mainProc);
int IsWorldmapSkirmishAnimActive();
void WorldMap_SetSkirmishFromLordNode(Proc* mainProc);
void Worlmap_StartGmapSogu(Proc* mainProc);
int GmapSoguExists();

// ---- Info panel, minimap, status page and text box ----
void StartGMapPlayerInterface(Proc* parent);
void EndGMapPlayerInterface();
void StartWorldmapMinimap(Proc* parent);
void EndWorldmapMinimap();
extern const struct ProcCmd ProcScr_WorldmapStatusUi[];
void StartWmTextHandler(Proc* parent);
void HideWmText();

// ---- Node icons and event graphics ----
Proc* StartGmNodeIconDisplay(Proc* parent);
void GmNodeIconDisplay_SetMarker(int node);
void GmNodeIconDisplay_HideMarker();
void StartWorldMapFaceCtrl(Proc* parent);
void EndWorldMapFaceCtrl();
void HideWmFace();
void StartGmapMuEntry(Proc* parent);
void EndGmMuEntry();

// ---- Sub-screens of other subsystems ----
void StartWorldMapUnitList(Proc* parent);
extern const struct ProcCmd ProcScr_Config_WorldMap[];

// ---- Enhancement-layer calls ----
int Ostravel_RuinsPick(Proc* mainProc);
void Ostravel_RuinsEnter();
int Ostravel_SkirmishPass();
