// The ranks: five sub-ranks (tactics, survival, funds, combat, experience) per chapter, kept
// in the play state at each chapter's end, and for the whole run at a route's end (shown by
// the rankings screen, kept with the best ranks); the overall rank built from them.
#pragma once
#include "port/types.h"

// Sub-ranks 0-4 of the whole run.
int GetGameTacticsRank();
int GetGameFundsRank();
int GetGameSurvivalRank();
int GetGameExpRank();
int GetGameCombatRank();
// Player units fallen in the run; the run's wins per hundred battles (40 without a battle).
int GetGameDeathCount();
int GetGameWinPerc();
// The overall rank 0-5 from the five sub-ranks, and that of the run's sub-ranks.
int GetOverallRank(int tactics, int survival, int funds, int exp, int combat);
int GetGameOverallRank();

// The play state's rank fields: the chapter's sub-ranks (ComputeChapterRankings stores them)
// and the accumulated score (0-255).
enum ChapterRankKind { RANK_TACTICS, RANK_SURVIVAL, RANK_FUNDS, RANK_COMBAT, RANK_EXP, RANK_KIND_COUNT };
int GetChapterRank(int kind);
int GetRankScore();
