// The battle map's frame handlers: the main pass and the VBlank handler.
#pragma once
#include "port/types.h"

void OnMain();
void OnVBlank();

struct Proc;
void StartBattleMap(struct Proc* parent);
void GameCtrl_StartResumedGame(struct Proc* parent);
void GameCtrl_DeclareCompletedChapter();
void GameCtrl_SavePlayThroughData();
void ChapterChangeUnitCleanup();
void ClearTemporaryUnits();
void ResetMapUiGraphics();
