// The short spells the stand-alone battle animation plays outside the battle scene (the class
// reel, the class-change screen): the battle spells' graphics on whatever background, palette
// banks and VRAM the screen sets aside, without camera, hits or HP bars.
#pragma once
#include <cstddef>
#include "port/types.h"

struct Anim;
struct Proc;
struct ProcCmd;

// The screen's record of where its spells show.
struct ClassReelSpellConfig {
    u16 kind;             // 0x00: 0 none, 1 fire, 2 thunder, 3 heal, 4 light, 5 flux, 6 breath, 7 evil eye, 8 stone
    s16 bgX, bgY;         // 0x02: subtracted from the background's position
    s16 spriteDx, spriteDy;   // 0x06: added to the spell sprite's position
    u16 bgTileBase;       // 0x0A: first tile of the spell background (BG VRAM from 0x06000000)
    u16 bgPalBank;        // 0x0C
    u16 objTileBase;      // 0x0E: first sprite tile (OBJ VRAM from 0x06010000)
    u16 objPalBank;       // 0x10: 0-15
    u16 bgNumber;         // 0x12: the BG that shows the spell background
    u16* bgTilemap;       // 0x14: that BG's tile-map buffer (32 x 32)
    u8* bgGfxBuf;         // 0x18: 8,192 bytes of background image
    u16* tilemapBuf;      // 0x1C: an unpacked tile map
    u8* objGfxBuf;        // 0x20: 4,096 bytes of sprite image
    void (*onBackground)();   // 0x24: called whenever a spell background starts
};
static_assert(sizeof(ClassReelSpellConfig) == 40 && offsetof(ClassReelSpellConfig, bgNumber) == 0x12 &&
              offsetof(ClassReelSpellConfig, bgTilemap) == 0x14 && offsetof(ClassReelSpellConfig, onBackground) == 0x24);

constexpr int kClassReelSpellKinds = 9;
typedef void (*ClassReelSpellStart)(struct Anim* anim);
extern const ClassReelSpellStart gClassReelSpellAnimFuncLut[kClassReelSpellKinds];

extern const ProcCmd ProcScr_efxopFire[];
extern const ProcCmd ProcScr_efxopFireBG[];
extern const ProcCmd ProcScr_efxopFireOBJ[];
extern const ProcCmd ProcScr_efxopThunderBG[];
extern const ProcCmd ProcScr_efxopThunderBGCOL[];
extern const ProcCmd ProcScr_efxopHealBG[];

void ResetClassReelSpell();
void EndActiveClassReelSpell();
void EndActiveClassReelBgColorProc();
// What the screens call when they leave: the spell and its colour task end.
void EndClassReelSpell();
void StartClassReelSpellAnim(struct Anim* anim);

// The record of the anim's stand-alone animation, or null.
const ClassReelSpellConfig* GetClassReelSpellConfig(const struct Anim* anim);
void SetCRSpellBgPosition(struct Anim* anim, const ClassReelSpellConfig* config);
void ClearCRSpellBgTmBuf(struct Anim* anim);
struct Anim* CRSpellCreateFrontAnim(struct Anim* anim, int choice, const void* scriptA, const void* scriptB);
void CRSpell_WriteBgMap(struct Anim* anim, int plain, const void* map, int compressed);
void CRSpell_RegisterBgGfx(struct Anim* anim, const void* image);
void CRSpell_RegisterBgPal(struct Anim* anim, const void* palette);
void CRSpell_RegisterObjGfx(struct Anim* anim, const void* image);
void CRSpell_RegisterObjPal(struct Anim* anim, const void* palette);

void StartClassReelSpellAnimDummy(struct Anim* anim);
void StartClassReelSpellAnimFire(struct Anim* anim);
void StartClassReelSpellAnimThunder(struct Anim* anim);
void StartClassReelSpellAnimHeal(struct Anim* anim);
void StartClassReelSpellAnimLight(struct Anim* anim);
void StartClassReelSpellAnimFlux(struct Anim* anim);
void StartClassReelSpellAnimSefra(struct Anim* anim);
void StartClassReelSpellAnimEvilEye(struct Anim* anim);
void StartClassReelSpellAnimStone(struct Anim* anim);
