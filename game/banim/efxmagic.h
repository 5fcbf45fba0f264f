// The spell animations' common frame: the effect task record, the darkening at the cast, the
// shared row-scroll, window, blend and quake sub-effects, and the fire tomes built on them.
#pragma once
#include <cstddef>
#include "game/banim/ekrflash.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrquake.h"
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

// The user area every battle effect task lays over its task record.
struct EfxProc {
    u8 header[41];
    u8 flag;            // 0x29: miss (spell main tasks), side number or a done request
    u8 variant;         // 0x2A
    u8 pad2B;
    s16 timer;          // 0x2C: frame counter; the frame timer of frame-table tasks
    s16 limit;          // 0x2E: limit or duration; phase of the wave scroll
    s16 values[6];      // 0x30-0x3A
    u8 pad3C[8];
    s32 cursor;         // 0x44: frame-table cursor; or a duration
    const void* table;  // 0x48: frame table; or a word argument
    const void* tsaClose;  // 0x4C: maps at distance type 0; or a palette base; or a word
    const void* tsaOther;  // 0x50: maps at the other distance types; or a word
    const void* images;    // 0x54
    const void* lastImage;  // 0x58: the image last loaded (backgrounds that change images)
    struct Anim* anim;  // 0x5C
    void* child;        // 0x60: the sprite anim made (deleted at the end) or a child task
    void* child2;       // 0x64
};
static_assert(offsetof(EfxProc, flag) == 0x29 && offsetof(EfxProc, timer) == 0x2C && offsetof(EfxProc, values) == 0x30 &&
              offsetof(EfxProc, cursor) == 0x44 && offsetof(EfxProc, images) == 0x54 && offsetof(EfxProc, anim) == 0x5C &&
              offsetof(EfxProc, lastImage) == 0x58 && offsetof(EfxProc, child2) == 0x64 && sizeof(EfxProc) <= 108);

inline EfxProc* Efx(Proc* proc) { return reinterpret_cast<EfxProc*>(proc); }
// One step of the task's frame table (timer at 0x2C, cursor at 0x44, table at 0x48).
int EfxStepFrames(EfxProc* p);

// The anima hit background's frames: maps 0-20, 26 frames.
extern const u16 FrameConfig_AnimaHitBG[];

// One sine period of 256 samples, -16..15.
extern const s8 gEfxWaveTable[256];

extern const ProcCmd ProcScr_efxSpellCast[];
extern const ProcCmd ProcScr_efxFire[];
extern const ProcCmd ProcScr_efxRestWINH[];

// The darkening of the scene's background at a cast, and the request to fade it back.
void NewEfxSpellCast();
void RegisterEfxSpellCastEnd();

// Shared sub-effects; each returns its task.
Proc* NewefxRestRST(Anim* anim, int duration, int step, int amplitude, int speed);
Proc* NewEfxTwobaiRST(Anim* anim, int duration);
Proc* NewEfxRestWINH(Anim* anim, int duration, int fill, int type);
Proc* NewEfxRestWINH_(Anim* anim, int duration, int type);
Proc* NewEfxALPHA(Anim* anim, int delay, int duration, int from, int to, int mode);
Proc* StartSpellThing_MagicQuake(Anim* anim, int duration, int kind);
void EfxMagicHBlank_Bg1HOfs();
void EfxMagicHBlank_Bg1VOfs();

// The fire tome and its stronger form (spell rows 22 and 23), each given the caster.
void StartSpellAnimFire(Anim* caster);
void StartSpellAnimElfire(Anim* caster);
void NewEfxFireBG(Anim* caster);
void NewEfxFireOBJ(Anim* caster);
void StartSubSpell_efxFireHITBG(Anim* target);
void StartSubSpell_efxElfireBG(Anim* target);
void StartSubSpell_efxElfireBGCOL(Anim* target);
void StartSubSpell_efxElfireOBJ(Anim* target);

// Pieces the other spell members share. The start of a member: the spell marked running, the
// darkening when the member has one, BG1 at (0, 0), the main task in tree 3 for the caster
// with its miss flag.
EfxProc* StartSpellMainProc(const ProcCmd* script, Anim* caster, bool darken);
// A frame of a member's main task: its counter raised and, on the first frame, the camera's
// slide toward the target for the caster at 0x5C. Returns the frame.
int EfxSpellMainFrame(EfxProc* p);
// A sub-effect's task for the anim, counted in gEfxBgSemaphore, its counter at 0.
Proc* StartEfxCountedTask(const ProcCmd* script, Anim* anim, int tree = 3);
// The same, its cursor at 0 too.
EfxProc* StartEfxSubProc(const ProcCmd* script, Anim* anim, int tree = 3);
// The sprite anim a task made (kept at 0x60) deleted when there is one, and forgotten.
void EfxDropSprite(EfxProc* p);
// The end of a sprite task: its sprite dropped, the count lowered, the task over.
void EfxEndSprite(Proc* proc);
// Entry i of a cartridge pointer array, or null when the array or the entry is not on the
// cartridge; the place the asset table gives a symbol (0, logged once, when it gives none).
const void* CartLut(u32 address, int i);
u32 NamedLut(const char* symbol);
// The end of a background sub-effect: BG1 cleared, the count lowered, the scene's colour
// effects back, the task over.
void EndBgSubEffect(Proc* proc);
// A frame-table background: map i of the close (0x4C) or other (0x50) cartridge arrays.
void Loop6C_efxFireBG(Proc* proc);
// A palette table: palette i of the base at 0x4C to bank 1, then the count lowered.
void efxElfireBGCOL_Loop(Proc* proc);
// A sprite that lives while its counter does not exceed the life at 0x2E: then its anim is
// deleted and the count lowered.
void EfxObjLife_Loop(Proc* proc);
// The hit of a damaging spell on the target: the handshake bits (9), the hit effects, and
// unless a miss the hit sound.
void EfxSpellHit(Anim* target, int miss);

// The hit of a status spell on the anim's side is game/banim/ekrhit.h's
// StartBattleAnimStatusChgHitEffects.
