// Preparation screens and the preparation map phase: what the battle map calls of them.
#pragma once
#include "port/types.h"

// The character id of the player's leader.
int GetPlayerLeaderPid();
struct ProcCmd;
struct Proc;
// The preparation screens' task (started blocking by the event that opens them).
extern const ProcCmd gProcScr_SALLYCURSOR[];

// Whether the map interface may move the character's unit in preparations (not forced).
int CanCharacterBePrepMoved(int charId);
// The chapter's deployment tiles (those of the definitions past the forced units) marked 1
// in the range grid, the movement grid cleared to 255, and shown.
void Prep_ShowDeployableTiles();
// The cursor on the leader, or on the first free deployment tile; the camera on it.
void InitPrepScreenCursorPosition();
// The units placed on the deployment tiles once per chapter, the camera and grids set.
void InitPrepScreenUnitsAndCamera();
// The post-chapter save from preparations, with the mode bits and the music around it.
void StartPrepSaveScreen(struct Proc* parent);
void EndPrepSaveScreen();
// The preparations end: statistics of each unit, the tasks ended, the flags set.
void EndPrepScreen();
// The deployment tiles the definitions list gives, from index `skip` on (at most `max`).
int GetPrepDeploymentTiles(int skip, int* xs, int* ys, int max);

// What the map phase asks of other screens.
extern const ProcCmd ProcScr_Config_PrepMapMenu[];
