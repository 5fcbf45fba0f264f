// Save memory: its layout, blocks and checks.
#pragma once
#include "port/types.h"

void SramInit();
void EraseInvalidSaveData();
void EraseSramDataIfInvalid();

struct PlaySt;
struct Proc;
int GetGlobalCompletionCount();
int IsSaveValid(int slot);
void ReadGameSavePlaySt(int slot, struct PlaySt* out);
// The save menu as a blocking child of game control; it leaves a next-action code.
void StartSaveMenu(struct Proc* parent);
void Make6C_SaveMenuPostChapter(struct Proc* parent);
void RegisterChapterTimeAndTurnCount(struct PlaySt* playSt);
void SavePlayThroughData();
void SetGameEndFlag();
// The extra map (chapter 127) kept in save memory.
void ReadExtraMapInfo();
u32 GetExtraMapMapSize();
const void* GetExtraMapMapReadAddr();
// Sets the song's unlock bit in the sound-room record of save memory (first argument null).
void UnlockSoundRoomSong(void* unused, int song);
// The suspend save (kind 3 before each phase); the action record's suspend point tells the
// resume where to go on.
void WriteSuspendSave(int kind);
void SaveEndgameRankings();
// 1 once the game was completed.
int IsGamePlayedThrough();
