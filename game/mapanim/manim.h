// The map battle animation: when a fight, a staff, an item, a steal, a dance, a summon or a
// damage tick is not shown as the battle scene, it plays on the chapter map. This is its
// driver: the entries, the state record, the units' map sprites, the round loop, the round
// steps and the end sequence.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"

// Goes on with another script.
#ifndef PROC_JUMP
#define PROC_JUMP(script) PROC_CMD(PROC_OP_JUMP, 0, script)
#endif

struct Unit;
struct BattleUnit;
struct BattleHit;
struct MuProc;

struct ManimActor {
    Unit* unit;              // 0x00: for actors 0 and 1 the copy that begins the battle unit
    BattleUnit* bu;          // 0x04: actors 2 and 3 share actor 0's
    MuProc* mu;              // 0x08
    u8 maxHp;                // 0x0C
    u8 hp;                   // 0x0D: the HP once every registered change is counted
    u16 hpDisplayed;         // 0x0E: sixteenths of a point
    u8 windowX, windowY;     // 0x10: tile position of the actor's part of the box
    u8 pad12[2];
};
static_assert(sizeof(ManimActor) == 20 && offsetof(ManimActor, hpDisplayed) == 0x0E);

enum ManimMode : u8 { MANIM_MODE_BATTLE = 0, MANIM_MODE_STEAL = 1, MANIM_MODE_SUMMON = 2 };

struct ManimSt {
    ManimActor actor[4];          // 0x00: 0 attacking side, 1 defending side, 2 and 3 triangle partners
    const BattleHit* nextHit;     // 0x50
    const ProcCmd* roundScript;   // 0x54: null: the default one
    u8 subject;                   // 0x58
    u8 target;                    // 0x59
    u16 hitAttributes;            // 0x5A
    u8 hitInfo;                   // 0x5C
    s8 hitDamage;                 // 0x5D: negative: HP gained
    u8 actorCount;                // 0x5E
    u8 hpChanging;                // 0x5F: 1 while registered HP changes are being counted
    u8 xtarget, ytarget;          // 0x60: the tile a warp or unlock acts on
    u8 mode;                      // 0x62
    u8 pad63;
};
static_assert(sizeof(ManimSt) == 100 && offsetof(ManimSt, nextHit) == 0x50 && offsetof(ManimSt, mode) == 0x62);

// One of the 16 star sparks of the map effects: its distance offset and angle.
struct ManimStarfxConf {
    s16 distance;
    s16 angle;
};

// The hit list holds at most this many records (the last the end record).
constexpr int kManimHitListMax = 10;

// Entries (each returns at once; the animation runs by itself in tree 3, holding the game lock).
void BeginBattleMapAnims();
void BeginMapAnimForPoisonDmg();
void BeginMapAnimForEggDmg();
void BeginMapAnimForCritAtk();
void BeginMapAnimForSteal();
void BeginMapAnimForSummon();
void BeginMapAnimForSummonDK();
void BeginMapAnimForDance();

// The map-sprite facing from tile (x1, y1) towards (x2, y2): 0 left, 1 right, 2 down, 3 up.
int GetFacingDirection(int x1, int y1, int x2, int y2);
// Turns an actor's map sprite: mode 0 towards `other`, 1 its default facing, 2 towards (0, 0).
void SetBattleAnimFacing(int actor, int other, int mode);

void SetupMapAnimSpellData(BattleUnit* actor, BattleUnit* target, const BattleHit* hits);
void SetupMapBattleAnim(BattleUnit* attacker, BattleUnit* defender);
void MakeBattleMOVEUNIT(int index, BattleUnit* bu, Unit* unit);
void SetupBattleMOVEUNITs();
void SortManimMuLayers();
void SetBattleMuPalette();
void MapAnim_AdvanceBattleRound();
void RegisterMapHpChangeAnim(int actor, int loss);
// The actor whose death quote and fade are shown, or -1.
int MapAnim_GetFallenActor();
// The actor whose experience bar is shown, or -1.
int MapAnim_GetExpBarActor();

// Round steps (also used by the round scripts of the effects).
void MapAnim_BeginRoundSpecificAnims(Proc* proc);
u32 MapAnim_WaitForHPToEndChangingMaybe(Proc* proc);
void MapAnim_MoveSubjectsTowardsTarget(Proc* proc);
void MapAnim_MoveSubjectsAwayFromTarget(Proc* proc);
void MapAnim_AnimateSubjectIdle(Proc* proc);
void MapAnim_SubjectResetAnim(Proc* proc);
void MapAnim_BeginSubjectFastAnim(Proc* proc);
void MapAnim_FreezeSubject(Proc* proc);
void MapAnim_SubjectRefreshAnim(Proc* proc);
void MapAnim_MoveCameraOnSubject(Proc* proc);
void MapAnim_MoveCameraOnTarget(Proc* proc);

// An actor's map sprite while it still runs (a sprite something else ended reads as none).
MuProc* GetManimActorMu(int actor);

// The screen centre of an actor's tile, with the camera of the battle map.
int ManimTileScreenX(int tileX);
int ManimTileScreenY(int tileY);

extern const ProcCmd ProcScr_MapAnimBattle[];
extern const ProcCmd ProcScr_MapAnimEventBattle[];
extern const ProcCmd ProcScr_MapAnimEnd[];
extern const ProcCmd ProcScr_MapAnimDefaultItemEffect[];
extern const ProcCmd ProcScr_MapAnimPoisonDmg[];
extern const ProcCmd ProcScr_MapAnimEggDmg[];
extern const ProcCmd ProcScr_MapAnimCritAtk[];
extern const ProcCmd ProcScr_MapAnimSteal[];
extern const ProcCmd ProcScr_MapAnimDance[];

extern const u8 gManimMuLayerTable[4];

// The map animation of the dance (its effect is built with the dance's own screen).
void StartDanceringAnim(Proc* parent);
