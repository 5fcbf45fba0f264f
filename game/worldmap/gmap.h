// The world map between chapters.
#pragma once
#include "port/types.h"

void GmDataInit();

#include "game/engine/proc.h"
extern const ProcCmd ProcScr_WorldMapWrapper[];
void EndWM();
void StartLinkArenaMainMenu(struct Proc* parent);
void CallEraseSaveEvent(struct Proc* parent);
