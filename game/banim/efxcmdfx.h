// The small effects the battle animations' command bytes start: the legendary-weapon show,
// the freeze background and sprite, the spinning shield, the sword-swing sprite, the magic-cast
// glow, the dust clouds, the cape, the ground dust and two flashes. Each runs as its own task
// for the anim whose script issued the command; those a script waits for set the finished flag
// on both anims of that side when they are over.
#pragma once
#include "port/types.h"

struct Anim;
struct ProcCmd;

// Command 3: once per side and scene, the legendary-weapon show when that side's weapon is one
// (sound 240, finished on its 70th frame); otherwise finished at once.
void NewEfxSpecalEffect(struct Anim* anim);
void NewEfxSRankWeaponEffect(struct Anim* anim);
// A hit with the freeze flag: the freeze background and its palette cycle (36 frames).
void NewEfxChillEffect(struct Anim* anim);
// Commands 45 and 82: the freeze sprite in place of the unit, finished on its 20th frame.
void NewEfxChillAnime(struct Anim* anim);
// Command 57: the unit flash and a white screen flash, finished on the 45th frame.
void NewEfxKingPika(struct Anim* anim);
// Commands 38 and 39: the spinning shield of type 0 or 1, until the hit is over.
void NewEfxYushaSpinShield(struct Anim* anim, int type);
extern const ProcCmd ProcScr_efxYushaSpinShieldOBJ[];
// Command 44: the sword-swing sprite (not while another sub-effect runs).
void NewEfxHurtmutEff00(struct Anim* anim);
// Commands 46 and 47: the magic-cast glow (not while another sub-effect runs): 17 or 3 frames
// for animations 106, 107 and 148, else 41 or 91.
void NewEfxMagfcast(struct Anim* anim, int variant);
// Commands 48-50: the dust cloud of kind 0-2 coloured by the terrain (9 frames).
void NewEfxSunakemuri(struct Anim* anim, int kind);
// Command 71: the cape over the unit until the hit is over.
void NewEfxMantBatabata(struct Anim* anim);
// Command 78: the ground dust (15 frames).
void NewEfxLokmsuna(struct Anim* anim);
// Command 81: a white screen flash of 5 frames, finished on the 6th frame.
void NewEfxFlashFX(struct Anim* anim);

// The stretch factors of the legendary-weapon show's lines 0-119 (x 256).
extern const s16 gEfxSRankScrRamp[120];
// The glow's kind for a variant and an animation id; its frame count.
int EfxMagfcastKind(int variant, int banimId);
int EfxMagfcastFrames(int kind);
// The dust cloud's palette (1-3) for the terrain, 0 when it loads none; `inPosition` is
// IsAnimSoundInPositionMaybe's answer (terrain 20).
int EfxSunakemuriPalette(int terrain, int inPosition);
// The cape's script pair (1-7) for an animation id.
int EfxMantBatabataPair(int banimId);
// A freeze palette colour: green kept, red less 12, blue from red less 8.
u16 EfxChillColour(u16 colour);
