// The enhancement layer's hooks in the stat screen: its growth view and skills page, and the
// pair-up status line. Each does nothing (or gives the game's own value) while off.
#pragma once
#include "port/types.h"

struct Unit;
struct HelpBoxInfo;

void Ostravel_GrowthReset();
void Ostravel_GrowthSelect();
void Ostravel_GrowthClose();
void Ostravel_GrowthPageWillDraw(int page);
void Ostravel_GrowthPageDrawn();
void Ostravel_SkillPageWillDraw(int page);
void Ostravel_SkillPageDrawn();
// 1 when the unit gets the skills page (page 3).
int Ostravel_SkillPageExists(Unit* unit);
void Ostravel_SkillPageDisplay();
// The entry the skills page's help opens at.
const HelpBoxInfo* Ostravel_SkillPageHelp(const HelpBoxInfo* entry);
// The class help message shown for the unit.
int Ostravel_SkillClassHelp(Unit* unit, int msg);
// The status-0 name and where it is drawn, and the pair gauge after it.
const char* Ostravel_PairStatusName(Unit* unit, const char* name);
int Ostravel_PairStatusX(Unit* unit, int x);
void Ostravel_PairStatusGauge(Unit* unit);
