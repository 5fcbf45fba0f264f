// The skill backgrounds of a battle round: 16 animated frames behind the fighters while every
// unit stands still, either where the attacker stands (type 01) or, with the camera sliding
// across and back, where the other unit stands (the common one).
#pragma once
#include "port/types.h"

struct Anim;
struct ProcCmd;

extern const ProcCmd ProcScr_efxSkillType01BG[];
extern const ProcCmd ProcScr_efxSkillCommonBG[];
extern const u16 FrameLut_EfxSkill[];

void NewEfxSkillType01BG(struct Anim* anim);
void NewEfxSkillCommonBG(struct Anim* anim, int kind);
// Every unit of the scene stops (state bit 8, third state word 0x20) or goes on (0x40).
void EfxSkillFreezeAllUnits(struct Anim* anim);
void EfxSkillUnfreezeAllUnits(struct Anim* anim);
