// The promotion inside the battle scene: 572 frames in which light gathers round the old
// class (right side), it whitens and vanishes, and the new class (left side) comes in with a
// flash and a glowing silhouette; then the scene goes on to the level-up.
#pragma once
#include "port/types.h"

struct Anim;
struct Proc;
struct ProcCmd;

extern const ProcCmd ProcScr_ekrClasschg[];
extern const ProcCmd ProcScr_efxClasschgBG[];
extern const ProcCmd ProcScr_efxClasschgFIN[];
extern const ProcCmd ProcScr_efxClasschgCLONE[];
extern const ProcCmd ProcScr_efxWhiteInOutUnit[];

// The frame on which the sequence leaves its schedule.
constexpr int kClasschgFrames = 572;
// Entries of the background's tile-map, image and palette tables.
constexpr int kClasschgBgEntries = 37;

extern const u16 ClasschgBgFrameLut1[];
extern const u16 ClasschgBgFrameLut2[];
// The cartridge places of entry i of the background's tables (0 when the content set's asset
// table gives none for an entry the program does not know).
u32 ClasschgBgTsa(int i);
u32 ClasschgBgImg(int i);
u32 ClasschgBgPal(int i);

void NewEkrClassChg(struct Anim* anim);
int EkrClasschgFinished();
void EndEkrClasschg();
void NewEkrClasschgBG1(struct Anim* anim);
void NewEkrClasschgBG2(struct Anim* anim);
void NewEfxClasschgOBJGain(struct Anim* anim);
void NewEfxClasschgOBJDrop(struct Anim* anim);
void NewEfxClasschgOBJDiffusion(struct Anim* anim, int otherSide);
void NewEfxClasschgFIN(struct Anim* anim, int duration);
void NewEfxClasschgCLONE(struct Anim* anim, int duration);
void NewEfxWhiteInOutUnit(struct Anim* anim, int duration, int direction);
