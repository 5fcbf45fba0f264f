// The battle scene's four sprite-script anims (front and back layer per side): creation from
// a side's mode table and scripts, switching to each round's script, image-sheet uploads, and
// the interpreter of the command bytes their scripts queue.
#pragma once
#include "port/types.h"

struct Anim;
struct Proc;
struct ProcCmd;

// Bits of an anim's event word (state2) besides the script events.
enum BanimEventBits : u16 {
    BANIM_EVENT_LAYER_BACK = 0x0100,
    BANIM_EVENT_SIDE_RIGHT = 0x0200,
    BANIM_EVENT_BATTLE = 0x0400,
};
// The handshake flag word (state3).
enum BanimFlags : u16 {
    BANIM_FLAG_HIT_SYNC = 0x0001,
    BANIM_FLAG_HIDDEN_UNTIL_NEXT = 0x0002,
    BANIM_FLAG_ROUND_RUNNING = 0x0004,
    BANIM_FLAG_HIT_DONE = 0x0008,
    BANIM_FLAG_EFFECT_STARTED = 0x0020,
    BANIM_FLAG_EFFECT_FINISHED = 0x0040,
    BANIM_FLAG_SHEET_HELD = 0x4000,
    BANIM_FLAG_ROUND_END = 0x8000,
};
// The round flag that turns a hit into the freeze effect (high byte of a round entry).
constexpr u16 kBanimRoundFlagChill = 0x1000;

// One row of a side's mode table per round type: script index and priority of each layer.
struct BanimModeRow {
    u8 frontScript;   // 255: the empty script
    u8 frontPriority;
    u8 backScript;
    u8 backPriority;
};
static_assert(sizeof(BanimModeRow) == 4);
constexpr int kBanimScriptEmpty = 255;

// A side's unpacked script block begins with a table of 32-bit byte offsets (from the block)
// of its scripts, one per script index.

// The sides' image buffers. They lie over the battle map's own buffers (the chapter map and
// the weather tables), which the battle map rebuilds when the scene is over.
constexpr u32 kBanimImageBufLeft = 0x02000088;
constexpr u32 kBanimImageBufRight = 0x02002088;
constexpr u32 kBanimImageBufSize = 0x2000;
constexpr u32 kBanimObjVram = 0x06010000;

// Screen x of each side's anims by distance type; y is always kBanimAnimY.
extern const s16 kBanimAnimX[5][2];
constexpr int kBanimAnimY = 88;
constexpr int kBanimOffScreenX = 384;

// The script of a layer with nothing to show in a round.
extern const u32 AnimScr_BanimEmpty[];

void UpdateBanimFrame();
void InitMainAnims();
void InitBattleAnimFrame(int leftRoundType, int rightRoundType);
void InitLeftAnim(int roundType);
void InitRightAnim(int roundType);
void SwitchAISFrameDataFromBARoundType(struct Anim* anim, int roundType);
void AnimScrAdvance(struct Anim* anim);
void RegisterAISSheetGraphics(struct Anim* anim);
void NewEkrChienCHR(struct Anim* anim);
extern const ProcCmd ProcScr_EkrChienCHR[];

int GetAISLayerId(const struct Anim* anim);
int GetAnimPosition(const struct Anim* anim);
struct Anim* GetAnimAnotherSide(const struct Anim* anim);
// Round types of the anim's current and next round (-1 none); the flags of its current one.
int GetAnimRoundType(const struct Anim* anim);
int GetAnimNextRoundType(const struct Anim* anim);
int GetAnimRoundTypeAnotherSide(const struct Anim* anim);
int GetAnimNextRoundTypeAnotherSide(const struct Anim* anim);
int GetAnimRoundFlags(const struct Anim* anim);
int CheckRoundMiss(int type);
int CheckRound1(int type);
int CheckRound2(int type);
int CheckRoundCrit(const struct Anim* anim);
void SetAnimStateHidden(int side);
void SetAnimStateUnHidden(int side);

void BattleAIS_ExecCommands();

// The battle effects the commands start (built with the battle scene). An effect the script
// waits for sets BANIM_FLAG_EFFECT_FINISHED on both anims of its side when it is over.
void EfxPlaySEwithCmdCtrl(struct Anim* anim, int command);
void StartSpellAnimation(struct Anim* anim);
void StartBattleAnimHitEffectsDefault(struct Anim* anim, int miss);
int CheckEkrHitDone();
void NewEfxQuake(int type);
void NewEfxSpecalEffect(struct Anim* anim);
void NewEfxChillEffect(struct Anim* anim);
void NewEfxPierceCritical(struct Anim* anim);
void NewEfxNormalEffect(struct Anim* anim);
void NewEfxChillAnime(struct Anim* anim);
void NewEfxKingPika(struct Anim* anim);
// The skill backgrounds of command 7 by the round's flags 0x800, 0x400 and 0x200.
void NewEfxSkillBackground(struct Anim* anim, int roundFlags);
void NewEfxYushaSpinShield(struct Anim* anim, int type);
void NewEfxHurtmutEff00(struct Anim* anim);
void NewEfxMagfcast(struct Anim* anim, int variant);
void NewEfxSunakemuri(struct Anim* anim, int variant);
void EfxSpdQuakeNop();
void NewEfxMantBatabata(struct Anim* anim);
void NewEfxLokmsuna(struct Anim* anim);
void NewEfxFlashFX(struct Anim* anim);
