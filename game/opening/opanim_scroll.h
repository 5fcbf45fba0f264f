// The opening's second half: a tall background scrolling behind six featured characters who
// fly in one after the other, a field of demon eyes, twelve groups of faces sliding into
// window-shaped panels, and a shining ring with the fade to white.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// The background: 100 rows of 8 pixels, each its own compressed strip of 32 tiles followed by
// its own 30-entry tilemap row; the strips lie one after the other from the first.
constexpr int kOpAnimScrollRows = 100;
constexpr int kOpAnimScrollEnd = 624;        // the last scroll position
constexpr int kOpAnimScrollFrames = 1072;    // frames of scrolling to reach it
constexpr u32 kRomImgOpAnimScrollingBgFirst = 0x08AF4870;
constexpr u32 kRomTsaOpAnimScrollingBgFirst = 0x08AF4C9C;
constexpr u32 kRomPalOpAnimScrollingBg = 0x08B103D8;
constexpr u32 kRomImgOpAnimShiningRing = 0x08AF312C;
constexpr u32 kRomTsaOpAnimShiningRing = 0x08AF404C;
constexpr u32 kRomTsaOpAnimShiningRingBlinking = 0x08AF4330;
constexpr u32 kRomPalOpAnimShiningRing = 0x08AF47F0;
constexpr u32 kRomImgOpAnimGenericCharacterBG = 0x08AB8CCC;
constexpr u32 kRomTsaOpAnimGenericCharacterBG = 0x08AB942C;
constexpr u32 kRomPalOpAnimFaceShadow = 0x08ADBE78;
constexpr u32 kRomObjOpAnimFace = 0x08AA709C;

// A featured character: a 64-column picture in two halves and 11 palette banks.
struct OpAnimFeatured {
    u32 leftTiles, leftMap, rightTiles, rightMap, palette;
    u8 flySide;
    s16 width, backTarget, flyDistance;
};
inline constexpr const OpAnimFeatured kOpAnimFeatured[6] = {
    {0x08AC949C, 0x08ACBF58, 0x08ACAF70, 0x08ACC340, 0x08ACC3E0, 1, 280, 232, 232},
    {0x08ACC540, 0x08ACEED0, 0x08ACE0B8, 0x08ACF200, 0x08ACF314, 0, 192, 320, 264},
    {0x08ACF474, 0x08AD206C, 0x08AD1048, 0x08AD236C, 0x08AD24B4, 1, 192, 320, 280},
    {0x08AD2614, 0x08AD5094, 0x08AD423C, 0x08AD543C, 0x08AD54DC, 0, 272, 240, 264},
    {0x08AD563C, 0x08AD8518, 0x08AD72FC, 0x08AD88D4, 0x08AD89A8, 1, 232, 280, 232},
    {0x08AD8B08, 0x08ADB804, 0x08ADA31C, 0x08ADBC0C, 0x08ADBD18, 0, 200, 312, 296},
};

// One face of a group: image, palette, shadow image.
struct OpAnimFace {
    u32 image, palette, shadow;
};
struct OpAnimFaceGroupArt {
    int count;
    OpAnimFace faces[4];
};
inline constexpr const OpAnimFaceGroupArt kOpAnimFaceGroupArt[12] = {
    {3, {{0x08ADBE98, 0x08ADC708, 0x08ADC3C0}, {0x08ADC728, 0x08ADD050, 0x08ADCCB8}, {0x08ADD070, 0x08ADDA54, 0x08ADD6EC}}},
    {4, {{0x08ADDA74, 0x08ADE47C, 0x08ADE080}, {0x08ADEEF4, 0x08ADFA08, 0x08ADF58C}, {0x08ADE49C, 0x08ADEED4, 0x08ADEB1C},
         {0x08ADFA28, 0x08AE04D4, 0x08AE00E4}}},
    {2, {{0x08AE04F4, 0x08AE0D74, 0x08AE0A48}, {0x08AE0D94, 0x08AE1634, 0x08AE12BC}}},
    {3, {{0x08AE1654, 0x08AE20C4, 0x08AE1D00}, {0x08AE20E4, 0x08AE2BF4, 0x08AE281C}, {0x08AE2C14, 0x08AE3734, 0x08AE33D4}}},
    {3, {{0x08AE3754, 0x08AE41E4, 0x08AE3E54}, {0x08AE4204, 0x08AE4CE8, 0x08AE4940}, {0x08AE4D08, 0x08AE5730, 0x08AE53C8}}},
    {2, {{0x08AE5750, 0x08AE60B0, 0x08AE5D54}, {0x08AE60D0, 0x08AE69EC, 0x08AE6648}}},
    {4, {{0x08AE6A0C, 0x08AE72C8, 0x08AE6FA8}, {0x08AE84DC, 0x08AE8D84, 0x08AE8AB8}, {0x08AE72E8, 0x08AE7C2C, 0x08AE78B0},
         {0x08AE7C4C, 0x08AE84BC, 0x08AE819C}}},
    {2, {{0x08AE8DA4, 0x08AE9720, 0x08AE9364}, {0x08AE9740, 0x08AEA02C, 0x08AE9CA4}}},
    {3, {{0x08AECAE0, 0x08AED3E8, 0x08AED0A4}, {0x08AED408, 0x08AEDC80, 0x08AED95C}, {0x08AEDCA0, 0x08AEE564, 0x08AEE218}}},
    {4, {{0x08AEA04C, 0x08AEAB50, 0x08AEA7A8}, {0x08AEAB70, 0x08AEB56C, 0x08AEB1B8}, {0x08AEB58C, 0x08AEC048, 0x08AEBCEC},
         {0x08AEC068, 0x08AECAC0, 0x08AEC724}}},
    {3, {{0x08AEE584, 0x08AEEECC, 0x08AEEBB0}, {0x08AEEEEC, 0x08AEF880, 0x08AEF580}, {0x08AEF8A0, 0x08AF0130, 0x08AEFDC8}}},
    {2, {{0x08AF0150, 0x08AF0DE8, 0x08AF09E4}, {0x08AF0E08, 0x08AF1AC8, 0x08AF16CC}}},
};
// The window shapes the face groups use.
constexpr u32 kRomObjOpAnimFaceWindow[7] = {0x08AA70BC, 0x08AA70DC, 0x08AA70EA, 0x08AA7116,
                                            0x08AA712A, 0x08AA715C, 0x08AA7194};

// The strips' cartridge pointers, entry k for strip k + 1 (row 99 - k); 0 where the walk from
// the first strip ran out of the background's data.
extern u32 imgs_OpAnimScrollingBg[kOpAnimScrollRows];
extern u32 tsas_OpAnimScrollingBg[kOpAnimScrollRows];
// Strips unpacked so far (for the streaming's frame budget).
extern int gOpAnimStripsUnpacked;

void OpAnimSetupScrollingBg(int mode);
void OpAnim1_UpdateScrollOneLine(int row);
void OpAnim1_UpdateScroll(int newPos, int oldPos);
// One frame of scrolling: stream what the last one crossed, then advance.
void OpAnimPaceScroll(struct Proc* proc);
void OpAnimPutObjCommon(int x, int y, int sizeClass, int variant);
int OpAnimGetFaceSlidePos(int target, int direction, int t, int duration);
// The pulse of face group n's blend at pulse frame f: EVA.
int OpAnimFacePulseEva(int group, int f);

extern "C" {
void OpAnimRefreshScrollingBg(struct Proc* proc);
void OpAnimScrollCharBgMain(struct Proc* proc);
// The routines of the cartridge's two BG2 fade scripts (the end routine as their destructor).
void OpAnimBg2FadeFromDarkInit(struct Proc* proc);
void OpAnimBg2FadeFromDarkMain(struct Proc* proc);
void OpAnimBg2FadeFromDarkEnd(struct Proc* proc);
void OpAnimBg2FadeToDarkInit(struct Proc* proc);
void OpAnimBg2FadeToDarkMain(struct Proc* proc);
void OpAnimBg2FadeToDarkEnd(struct Proc* proc);
void OpAnimPreparefxFeatured1(struct Proc* proc);
void OpAnimPreparefxFeatured2(struct Proc* proc);
void OpAnimPreparefxFeatured3(struct Proc* proc);
void OpAnimPreparefxSefra(struct Proc* proc);
void OpAnimPreparefxFeatured5(struct Proc* proc);
void OpAnimPreparefxFeatured6(struct Proc* proc);
void OpAnimCrossfadeToCharBgInit(struct Proc* proc);
void OpAnimCrossfadeToCharBg(struct Proc* proc);
void OpAnimSetupFeatured1FlyIn(struct Proc* proc);
void OpAnimSetupFeatured2FlyIn(struct Proc* proc);
void OpAnimSetupFeatured3FlyIn(struct Proc* proc);
void OpAnimSetupSefraFlyIn(struct Proc* proc);
void OpAnimSetupFeatured5FlyIn(struct Proc* proc);
void OpAnimSetupFeatured6FlyIn(struct Proc* proc);
void OpAnimCharFlyIn(struct Proc* proc);
void OpAnimCharFlyMid(struct Proc* proc);
void OpAnimCharFlyOut(struct Proc* proc);
void OpAnimCrossfadeToScrollBgInit(struct Proc* proc);
void OpAnimCrossfadeToScrollBg(struct Proc* proc);
void OpAnimScrollWait(struct Proc* proc);
void OpAnimDevilEyesInit(struct Proc* proc);
void OpAnimDevilEyesMain(struct Proc* proc);
void OpAnimSetScrollingBgMode(struct Proc* proc);
void OpAnimLoadFaceGroup1(struct Proc* proc);
void OpAnimLoadFaceGroup2(struct Proc* proc);
void OpAnimLoadFaceGroup3(struct Proc* proc);
void OpAnimLoadFaceGroup4(struct Proc* proc);
void OpAnimLoadFaceGroup5(struct Proc* proc);
void OpAnimLoadFaceGroup6(struct Proc* proc);
void OpAnimLoadFaceGroup7(struct Proc* proc);
void OpAnimLoadFaceGroup8(struct Proc* proc);
void OpAnimLoadFaceGroup9(struct Proc* proc);
void OpAnimLoadFaceGroup10(struct Proc* proc);
void OpAnimLoadFaceGroup11(struct Proc* proc);
void OpAnimLoadFaceGroup12(struct Proc* proc);
void OpAnimSetupFacePanelWindow(struct Proc* proc);
void OpAnimSlideInFaceGroup1(struct Proc* proc);
void OpAnimSlideInFaceGroup2(struct Proc* proc);
void OpAnimSlideInFaceGroup3(struct Proc* proc);
void OpAnimSlideInFaceGroup4(struct Proc* proc);
void OpAnimSlideInFaceGroup5(struct Proc* proc);
void OpAnimSlideInFaceGroup6(struct Proc* proc);
void OpAnimSlideInFaceGroup7(struct Proc* proc);
void OpAnimSlideInFaceGroup8(struct Proc* proc);
void OpAnimSlideInFaceGroup9(struct Proc* proc);
void OpAnimSlideInFaceGroup10(struct Proc* proc);
void OpAnimSlideInFaceGroup11(struct Proc* proc);
void OpAnimSlideInFaceGroup12(struct Proc* proc);
void OpAnimShiningRingFadeIn(struct Proc* proc);
void OpAnimFadeBgToWhite(struct Proc* proc);
}
