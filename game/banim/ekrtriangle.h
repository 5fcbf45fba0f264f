// The triangle attack: before the first round the attacker's two partners join in, two flying
// knights swooping past with their wings' background or two armoured knights closing in and
// striking with a flash and a quake.
#pragma once
#include "game/banim/ekrlater.h"
#include "port/types.h"

struct Anim;
struct Proc;
struct ProcCmd;
struct Unit;

extern const ProcCmd ProcScr_ekrTriangle[];
extern const ProcCmd ProcScr_ekrTriPegasusKnight[];
extern const ProcCmd ProcScr_ekrTriArmorKnight[];
extern const ProcCmd ProcScr_efxTriangleQUAKE[];

// NewEkrTriangle and CheckEkrTriangleInvalid: game/banim/ekrlater.h.
void NewEkrTriPegasusKnight(struct Anim* anim, int promoted1, int promoted2, int sword1, int sword2);
void NewEkrTriArmorKnight(struct Anim* anim, int promoted1, int promoted2, int kind1, int kind2);
// Weapon kinds of an armoured partner: 0 none or not an axe, 1 an axe, 2 the thrown axe.
int GetEkrTriArmorKind(struct Unit* partner);
struct Proc* NewEfxTriangleQUAKE(struct Anim* anim, int duration);
