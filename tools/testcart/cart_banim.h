// The test cartridge's map battle animation graphics (cart_banim.cpp): the information box,
// its digits and HP bar, the experience bar, the level-up window and labels, the MISS and
// NO DAMAGE sprites, the heal glow, the summon graphic, the egg's hatching cloud, the other
// staff, item and hit effects and the boss effects' frames. The campaign's assets.txt names
// these places.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08E40000-0x08E7FFFF.
constexpr u32 kTestCartBanimArea = 0x08E40000;
constexpr u32 kTestCartBanimAreaEnd = 0x08E80000;

// The places, in the order of assets.txt.
constexpr u32 kTestCartImgMapBattleInfoBox = 0x08E40000;    // LZ77: tile 0 border (colour 1), tile 1 inside (colour 2)
constexpr u32 kTestCartImgMapBattleInfoNum = 0x08E40400;    // LZ77: digits 0-9, blank, dash (colour 1 on 0)
constexpr u32 kTestCartImgMapBattleInfoHpBar = 0x08E40C00;  // LZ77: 21 cells, k columns of colour 3, then colour 4
constexpr u32 kTestCartPalMapBattleInfoNum = 0x08E41400;
constexpr u32 kTestCartPalMapBattleInfoFaction = 0x08E41420;  // blue, green, red, purple: 16 colours each
constexpr u32 kTestCartTsaMapBattleBox = 0x08E41500;        // 11 x 5, border 0, inside 1 (all three boxes)
constexpr int kTestCartBoxWidth = 11, kTestCartBoxHeight = 5;
constexpr u32 kTestCartImgEkrExpBar = 0x08E41600;           // raw, 13 tiles
constexpr u32 kTestCartImgEkrExpBarChange = 0x08E41800;     // raw, 24 tiles
constexpr u32 kTestCartImgBarNumfx = 0x08E41B00;            // raw, 11 tiles (digits, blank)
constexpr u32 kTestCartPalExpBar = 0x08E41C60;
constexpr u32 kTestCartTsaManimExpBar = 0x08E41C80;         // 18 x 3 of tiles 0-12
constexpr u32 kTestCartImgManimLevelUpText = 0x08E41E00;    // LZ77, 8 tiles
constexpr u32 kTestCartApManimLevelUpText = 0x08E42000;     // one 32 x 16 sprite, 70 frames, then ends
constexpr u32 kTestCartImgLevelUpBoxFrame = 0x08E42200;     // LZ77, 2 tiles
constexpr u32 kTestCartTsaLevelUpBoxFrame = 0x08E42400;     // LZ77, 896 entries
constexpr u32 kTestCartPalLevelUpBoxFrame = 0x08E42C00;
constexpr u32 kTestCartApManimStatGain = 0x08E42E00;        // seven animations of one 16 x 16 sprite
constexpr u32 kTestCartImgMapAnimMISS = 0x08E43000;         // LZ77, 8 tiles
constexpr u32 kTestCartApMapAnimMISS = 0x08E43200;          // one 32 x 16 sprite for 30 frames
constexpr u32 kTestCartImgMapAnimNODAMAGE = 0x08E43400;
constexpr u32 kTestCartApMapAnimNODAMAGE = 0x08E43600;
constexpr u32 kTestCartImgMapAnimHeal = 0x08E43800;         // LZ77, 36 tiles
constexpr u32 kTestCartPalMapAnimHealCycle = 0x08E44000;    // 32 colours
constexpr u32 kTestCartImgSummonFx = 0x08E44100;            // LZ77, 48 tiles
constexpr u32 kTestCartPalSummonFx = 0x08E44800;
constexpr u32 kTestCartTsaSetSummonFx = 0x08E44820;         // 18 pointers
constexpr u32 kTestCartTsaSummonFx = 0x08E44880;            // the frames, 8 x 6 each, 0x80 bytes apart
constexpr u32 kTestCartImgGorgonHatchCloud = 0x08E45400;    // LZ77, 16 tiles
constexpr u32 kTestCartPalGorgonHatchCloud = 0x08E45800;
constexpr u32 kTestCartTsaGorgonHatchCloud = 0x08E45820;    // seven 16 x 14 frames, 0x200 bytes apart

// The information box's colours: the digits' palette (palette 5) and each faction's.
constexpr u16 kTestCartInfoNumColours[5] = {0x0000, 0x7FFF, 0x0000, 0x03E0, 0x0842};
constexpr u16 kTestCartFactionColour[4] = {0x6000, 0x0300, 0x000C, 0x500C};

// The staff, item, hit and boss effects' graphics (each a stand-in of plain tiles and
// frames that differ): symbol and place, as assets.txt gives them.
struct TestCartEffectAsset {
    const char* symbol;
    u32 address;
};
constexpr TestCartEffectAsset kTestCartEffectAssets[] = {
    {"Img_WallBreakAnim", 0x08E48000},        // LZ77, 8 tiles (a 32 x 16 sprite per frame)
    {"Pal_WallBreakAnim", 0x08E48400},
    {"Obj_WallBreakAnim", 0x08E48500},        // animations 0 (destroyed) and 1 (damaged)
    {"Img_PoisonAnim", 0x08E48800},
    {"Pal_PoisonAnim", 0x08E48C00},
    {"Obj_PoisonAnim", 0x08E48D00},
    {"Img_MapAnimMend", 0x08E49000},          // LZ77, 36 tiles, as the heal glow's
    {"Img_MapAnimRecover", 0x08E49800},
    {"Img_MapAnimSpark", 0x08E4A000},         // LZ77, one tile
    {"Pal_MapAnimSpark", 0x08E4A100},
    {"Img_LinkArenaWarpFx", 0x08E4A200},      // LZ77, 24 tiles
    {"Pal_LinkArenaWarpFx", 0x08E4A600},
    {"Tsa_LinkArenaWarpFx", 0x08E4A700},      // a sheet of ten 4 x 6 frames
    {"Img_MapAnimTorchfx", 0x08E4B000},
    {"Pal_MapAnimTorchfx", 0x08E4B400},
    {"ApConf_MapAnimTorchfx", 0x08E4B500},
    {"Img_MapAnimUnlockBgfx", 0x08E4B800},    // LZ77, 16 tiles
    {"Tsa_MapAnimUnlockBgfx", 0x08E4BC00},    // one 4 x 4 frame
    {"Img_MapAnimUnlockObjfx", 0x08E4BD00},
    {"Pal_MapAnimUnlockObjfx", 0x08E4C100},
    {"Pal_MapAnimUnlockObjfx_Unk", 0x08E4C200},   // 32 cycling colours
    {"ApConf_MapAnimUnlockfx", 0x08E4C300},   // animations 0 and 1
    {"Img_MapAnimAntitoxinPureWater", 0x08E4C800},   // LZ77, 36 tiles
    {"Pal_MapAnimAntitoxin", 0x08E4CC00},
    {"Pal_MapAnimPureWater", 0x08E4CC20},
    {"Tsa_MapAnimAntitoxinPureWater", 0x08E4D000},   // a sheet of twenty 6 x 6 frames
    {"Img_MonsterStoneMapAnimfx", 0x08E4D800},       // LZ77, 64 tiles
    {"Pal_MonsterStoneMapAnimfx", 0x08E4DC00},
    {"TsaSet_MonsterStoneMapAnimfx", 0x08E4DC40},    // 10 pointers to 8 x 8 frames at 0x08E4E000
    {"Img_MapAnimRepairfx", 0x08E4F000},             // LZ77, 44 tiles
    {"Pal_HammerneBg", 0x08E4F400},
    {"Pal_MapAnimRestore", 0x08E4F420},
    {"Tsa_MapAnimRepairSheet", 0x08E4F800},          // a sheet of seven 4 x 11 frames
    {"Tsa_MapAnimRestoreSheet", 0x08E4FC00},
    {"Img_ManimBarrierBgfx", 0x08E50000},            // LZ77, 40 tiles
    {"Pal_BarrierBg", 0x08E50400},
    {"Tsa_MapAnimBarrierSheet", 0x08E50800},         // a sheet of five 4 x 10 frames
    {"Img_MapAnimBerserkfx", 0x08E50C00},
    {"Pal_MapAnimBerserkfx", 0x08E51000},
    {"ApConf_MapAnimBerserkfx", 0x08E51100},
    {"Img_SleepSprites", 0x08E51400},
    {"Pal_SleepSprites", 0x08E51800},
    {"ApConf_MapAnimSleep", 0x08E51900},
    {"Img_NightMareMapAnimfx", 0x08E51C00},          // LZ77, 64 tiles
    {"Pal_NightMareMapAnimfx", 0x08E52000},
    {"TsaSet_NightMareMapAnimfx", 0x08E52100},       // 33 pointers to 18 x 18 frames at 0x08E52200
    {"Img_ManimSilenceBgfx", 0x08E58800},            // LZ77, 16 tiles
    {"Img_ManimSilenceObjfx", 0x08E58C00},
    {"Pal_ManimSilencefx", 0x08E59000},
    {"ApConf_ManimSilencefx", 0x08E59100},
    {"Img_MapAnimLatona", 0x08E59400},               // LZ77, 64 tiles
    // The boss effects' frame tables: {image, palette, TSA} per frame, over the frames at
    // 0x08E5B000 (one image, four palettes, four 30 x 20 TSAs).
    {"MapAnimfxConf_DemonKingResurrectionCircle", 0x08E5A000},     // 20 frames
    {"MapAnimfxConf_DemonKingResurrectionLightning", 0x08E5A100},  // 24 frames
    {"MapAnimfxConf_DemonKingResurrectionEndFx", 0x08E5A300},      // 12 frames
    {"MapAnimfxConf_BraceletSealBreakFx", 0x08E5A400},             // 7 frames
    {"MapAnimfxConf_DemonKingSealFx", 0x08E5A500},                 // 26 frames
};
constexpr u32 kTestCartStoneFrames = 0x08E4E000, kTestCartNightMareFrames = 0x08E52200;
constexpr u32 kTestCartBossFrames = 0x08E5B000;
// The boss effects' frame counts, in the order of the tables above.
constexpr int kTestCartBossFrameCounts[5] = {20, 24, 12, 7, 26};

void WriteTestCartBanim(u8* image);
