// The world map between chapters.
#pragma once
#include "port/types.h"

void GmDataInit();

#include "game/engine/proc.h"
extern const ProcCmd ProcScr_WorldMapWrapper[];
void EndWM();
void StartLinkArenaMainMenu(struct Proc* parent);
void CallEraseSaveEvent(struct Proc* parent);

// The chapter of the next uncleared world-map node of the current route, -1 if none.
int GetNextUnclearedChapter();

// 0 story map, 1 dungeon, 2 skirmish or off the world map.
int GetBattleMapKind();
