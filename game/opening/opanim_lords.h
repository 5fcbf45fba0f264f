// The opening's lord scenes: each lord's blurred figure slides in and sharpens while a close-up
// slides in from the other side as a silhouette; two split lines open the screen, a darkened
// band shows the lord's name, and both pictures slide away.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// The cartridge's pictures of one lord (tiles and tilemaps compressed).
struct OpAnimLordArt {
    u32 figureTiles, figureMap;
    u32 blur1Tiles, blur1Map;
    u32 blur2Tiles, blur2Map;
    u32 blur3Tiles, blur3Map;
    u32 leftTiles, leftMap;     // the close-up's halves
    u32 rightTiles, rightMap;
    u32 palette;                // 11 banks
};
inline constexpr OpAnimLordArt kOpAnimTavremArt = {0x08ABB14C, 0x08ABC074, 0x08ABC22C, 0x08ABD174, 0x08ABD348,
                                                   0x08ABE120, 0x08ABE304, 0x08ABEF70, 0x08ABF168, 0x08AC1878,
                                                   0x08AC0BD8, 0x08AC1B98, 0x08AC1C8C};
inline constexpr OpAnimLordArt kOpAnimLiressaArt = {0x08AC1DEC, 0x08AC2B24, 0x08AC2CB4, 0x08AC3A2C, 0x08AC3BC8,
                                                    0x08AC4760, 0x08AC4928, 0x08AC5420, 0x08AC5614, 0x08AC8DDC,
                                                    0x08AC7374, 0x08AC91F8, 0x08AC933C};
constexpr u32 kRomImgOpAnimCharacterBG = 0x08AB7DD0;
constexpr u32 kRomTsaOpAnimCharacterBG = 0x08AB87E0;
constexpr u32 kRomPalOpAnimCharacterBG = 0x08AB8CAC;

extern "C" {
extern const ProcCmd ProcScr_OpAnimMergeBG[];
void OpAnimPreparefxTavrem(struct Proc* proc);
void OpAnimTavremfxFlyIn(struct Proc* proc);
void OpAnimTavremSetupSplitWindow(struct Proc* proc);
void OpAnim1AdvanceSplitLine(struct Proc* proc);
void OpAnimTavremMergeShadow(struct Proc* proc);
void OpAnimTavremDisplayName(struct Proc* proc);
void OpAnimTavremExit(struct Proc* proc);
void OpAnimPreparefxLiressa(struct Proc* proc);
void OpAnimLiressafxFlyIn(struct Proc* proc);
void OpAnimLiressaSetupSplitWindow(struct Proc* proc);
void OpAnimLiressaAdvanceSplitLine(struct Proc* proc);
void OpAnimLiressaMergeShadow(struct Proc* proc);
void OpAnimLiressaDisplayName(struct Proc* proc);
void OpAnimLiressaExit(struct Proc* proc);
void OpAnimFadeToBlack(struct Proc* proc);
}

// The split lines: eight 32 x 8 sprites along row y and eight 8 x 32 along column x.
void OpAnimDrawSplitLine(int x, int y);
// The HBlank handlers: above the latched split line the figure is a silhouette (1); below the
// latched shadow line the screen is darkened (2).
void OpAnimHBlank1();
void OpAnimHBlank2();
