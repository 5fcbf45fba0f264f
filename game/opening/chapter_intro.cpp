// The chapter-title graphics and the chapter intro: two lights sweep across the screen and
// burst, the chapter's name shows in a banner over drifting fog, and the picture dissolves
// into the chapter's map. A second press of A, B or Start skips to the map.
#include "game/opening/chapter_intro.h"
#include <cstdio>
#include <cstring>
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/weather.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/memmap.h"
#include "port/ramfunc.h"
#include "port/sound_driver.h"

namespace {

// ---- Display bits ----
constexpr u16 kDispModeMask = 0x0007;
constexpr u16 kDispBg0 = 0x0100, kDispBg1 = 0x0200, kDispBg2 = 0x0400, kDispBg3 = 0x0800, kDispObj = 0x1000;
constexpr u16 kDispLayers = kDispBg0 | kDispBg1 | kDispBg2 | kDispBg3 | kDispObj;
constexpr u16 kDispWin0 = 0x2000, kDispWindows = 0xE000;
// These masks go into winInOut: entry 0 lists what shows inside window 0, entry 2 what shows
// outside it.
constexpr u8 kWinAll = 0x3F;   // BG0-3, OBJ and effects
constexpr u8 kWinObj = 0x10;
constexpr u16 kBgcntPriority = 0x0003, kBgcnt8bpp = 0x0080, kBgcntWrap = 0x2000, kBgcntSize = 0xC000;

constexpr u32 kVramBase = 0x06000000;
// BG2 gets its own character block at 0x06008000, so the lens flare and later the fog can be
// unpacked there without touching the scrolling picture and title tiles below it.
constexpr u32 kBg2CharOffset = 0x8000;
constexpr u32 kObjIntroTiles = 0x06014000;
constexpr u32 kCharBlockBytes = 0x4000;
constexpr u32 kObjIntroBytes = 0x4000;

constexpr u16 kKeyA = 0x0001, kKeyB = 0x0002, kKeyStart = 0x0008;
constexpr int kSongLightSweep = 790;
constexpr int kSkipLabel = 1;
constexpr int kIntroEndLabel = 2;
// A placeholder camera row held while the map display resumes; SetUpChapterMap replaces it with
// the chapter's own start position.
constexpr int kCameraParkedY = 640;
// The scrolling picture's map uses tiles 0 to 639, so the name starts at the next one, at
// 0x06005000.
constexpr int kTitleNameTile = 640;
constexpr int kTitleCardNameTile = 256;
constexpr int kBattleMapSkirmish = 2;
constexpr int kIntroLayer = 4;

// ---- Title graphics ----

struct ChapterTitleFxSt {
    // The Put...Gfx functions store these bases and the Put...Tsa functions build map entries from
    // them, so graphics must be put before their map.
    u16 bgTileBase;
    u16 nameTileBase;
};
ChapterTitleFxSt sChapterTitleFxSt;
u32 sIntroStartClock;
bool sIntroSkipped;

// The image a title row uses: most rows their own, some share one.
int TitleImageRow(int row) {
    // Rows 28 to 34 reuse images 15 to 21, so row 30 gives 17. Rows 22 and 35 share image 21, and
    // three later ranges share image 57.
    if (row == 22 || row == 35) return 21;
    if (row >= 28 && row <= 34) return row - 13;
    if ((row >= 57 && row <= 60) || (row >= 63 && row <= 69) || (row >= 79 && row <= 83)) return 57;
    return row;
}

const void* Asset(const char* symbol) {
    // Returns null after logging when the symbol is unknown. Callers test for that and leave out
    // the one picture or palette while the rest of the intro goes on.
    const void* data = FindContentAsset(symbol);
    if (!data) PORT_LOG_LIMITED(16, "[opening] %s: the asset table gives no place; not shown\n", symbol);
    return data;
}

bool SoundEffectsOff() { return gPlaySt.config & 0x02; }

void LoadPalette(const char* symbol, int bank, int count) {
    // A bank is 16 colours of 2 bytes. Banks from 16 up are the OBJ palettes, so bank 18 is what
    // sprites call palette 2.
    const void* data = Asset(symbol);
    if (data) CopyToPaletteBuffer(data, bank * 32, count * 32);
}

void* Vram(u32 address) { return HlvPtr<void>(address); }

// The cast holds just for procs that run one of the two intro scripts. Children must pass their
// parent, as KeyListen_Loop does.
ChapterIntroProc* Intro(Proc* proc) { return reinterpret_cast<ChapterIntroProc*>(proc); }

void SetDisplayMode(int mode) {
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~kDispModeMask) | mode);
}
void ShowLayers(u16 layers) {
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~kDispLayers) | layers);
}
void SetBgPriorities(int bg0, int bg1, int bg2, int bg3) {
    BG_SetPriority(0, bg0);
    BG_SetPriority(1, bg1);
    BG_SetPriority(2, bg2);
    BG_SetPriority(3, bg3);
}
// The size bits mean different things by mode: 256 x 256 is size 1 for an affine layer but size 0
// for a text layer. The old bits are therefore cleared before either is set.
void SetBg2Affine(bool affine) {
    u16* cnt = BG_GetControlBuffer(2);
    *cnt = (u16)(*cnt & ~(kBgcnt8bpp | kBgcntWrap | kBgcntSize));
    if (affine) *cnt |= kBgcntWrap;   // 256 x 256 (size 1) as an affine layer wraps around
    SetBackgroundScreenSize(2, affine ? 1 : 0);
}
// eva weights the first blend target and evb the second, in sixteenths: (16, 0) shows the first at
// full strength, (0, 16) the second.
void AlphaBlend(int eva, int evb) { SetBlendConfig(1, eva, evb, 0); }
void Bg2OverBg1() {
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 1, 0, 0, 0);
}

int IntroMusic() { return GetROMChapterStruct(gPlaySt.chapterIndex)->introMusic; }
// A dark ending stops the fade to the map early (FinishDark, LoopFastFadeToMap) and makes
// Intro_End hand the screen over through Fade_CommonCallBack.
bool IntroEndsDark() {
    return GetBattleMapKind() == kBattleMapSkirmish || GetROMChapterStruct(gPlaySt.chapterIndex)->introEndsDark;
}
void StartIntroMusic() {
    int song = IntroMusic();
    // 0xFFFF marks a chapter without intro music; whatever was playing is then left alone.
    if (song != 0xFFFF) StartBgm(song, nullptr);
}

// The OBJ affine matrix of a light at scale f (the table's cosine and sine of angle 0).
void SetLightAffine(int slot, int f) {
    // f is a divisor, so zero is raised to 1. The hardware matrix maps screen pixels to texture
    // pixels, so dividing by f makes the sprite grow with f: going from 320 to 64 shrinks a light
    // to a fifth.
    if (f == 0) f = 1;
    s32 cosine = SinLookup(64), sine = SinLookup(0);
    SetObjAffine(slot, (s16)(16 * cosine / f), (s16)(-16 * sine / f), (s16)(16 * sine / f), (s16)(16 * cosine / f));
}

// Affine sprites: 32 x 32 and 16 x 16, drawn through the matrix of the slot put into x.
constexpr u16 kObjAffine = 0x0100;
// The layout is a piece count followed by three OAM attribute words for the piece; the size bits
// in the second word choose 32 x 32 or 16 x 16.
const u16 kObjLight32[] = {1, kObjAffine, 0x8000, 0};
const u16 kObjLight16[] = {1, kObjAffine, 0x4000, 0};
// The name banner: four 64 x 32 pieces, the last two mirrored.
const u16 kObjDecalBanner[] = {4, 0x4000, 0xC000 + 0, 0x0000 | 0x400, 0x4000, 0xC000 + 64, 0x0008 | 0x400,
                               0x4000, 0xD000 + 112, 0x0008 | 0x400, 0x4000, 0xD000 + 176, 0x0000 | 0x400};
constexpr u16 kObjPalette2 = 2 << 12;

void PushLight(const u16* object, int slot, int x, int y, int tile) {
    // x keeps 9 bits and y 8, so positions left of or above the screen wrap as the hardware
    // expects (x = -4 becomes 508). Without the mask, the sign bits of a negative x would
    // overwrite the matrix slot placed from bit 9 up.
    PutSpriteExt(kIntroLayer, (x & 0x1FF) | slot << 9, (y & 0xFF) | kObjAffine, object, tile | kObjPalette2);
}

// Seventeen points with a closing 0 that ends the path in TwinLights_Loop. The last point is (120,
// 80), the screen centre, where LightExplosion_Loop takes over. No real point may have x = 0.
const u8 kLightX[] = {208, 208, 204, 192, 160, 128, 96, 64, 36, 32, 48, 72, 96, 120, 136, 136, 120, 0};
const u8 kLightY[] = {160, 128, 96, 64, 40, 32, 36, 44, 72, 104, 136, 152, 156, 144, 120, 96, 80, 0};
constexpr int kExplosionFrames = 70;
// End points for three lights. Each is also drawn mirrored through the screen centre, so (215, 17)
// brings a partner at (25, 143) and six lights fly out.
const s16 kExplosionTargets[3][2] = {{215, 17}, {192, 32}, {169, 47}};

// ---- Children ----

struct KeyListenProc {
    // Laid over a Proc by a cast, so the offsets matter: 41 bytes and one of padding put pressed
    // at 42, which is 0x2A.
    u8 header[41];
    u8 pad29;
    u16 pressed;   // 0x2A
};


// The first press sets the parent's fasten flag, which shortens the fog and title waits. A later
// press asks for the skip. The parent must be a ChapterIntroProc.
void KeyListen_Loop(Proc* proc) {
    ChapterIntroProc* intro = Intro(proc->parent);
    KeyListenProc* listen = reinterpret_cast<KeyListenProc*>(proc);
    if (gKeyStatusPtr->newKeys & (kKeyA | kKeyB | kKeyStart)) {
        if (!intro->fasten) intro->fasten = 1;
        else listen->pressed = 1;
    }
    // The request stays stored while the skip label is 0 and is carried out as soon as a script
    // sets one. Setting the label back to 0 closes the skip, which the full intro does before it
    // builds the map.
    if (listen->pressed == 1 && intro->skipLabel != 0) {
        Proc_Goto(proc->parent, intro->skipLabel);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_ChapterIntro_KeyListen[] = {
    PROC_NAME("ChapterIntroKeyListen"),
    PROC_REPEAT(KeyListen_Loop),
    PROC_END,
};

// Starts the listener with nothing requested yet; the script sets the skip label after it.
void StartKeyListen(Proc* intro) {
    Proc* listen = Proc_Start(ProcScr_ChapterIntro_KeyListen, intro);
    Intro(intro)->skipLabel = 0;
    if (listen) reinterpret_cast<KeyListenProc*>(listen)->pressed = 0;
}

void Bg2Scroll_Loop(Proc*) {
    // The offset wraps at 256, the width and height of the fog map, so the diagonal drift shows no
    // jump.
    int offset = (int)(GetGameClock() / 2) & 0xFF;
    BG_SetPosition(2, offset, offset);
}
const ProcCmd ProcScr_ChapterIntro_Bg2Scroll[] = {PROC_REPEAT(Bg2Scroll_Loop), PROC_END};

// One layout shared by several children: the scroll and reveal procs use counter, the light burst
// uses phase, value and scale. Each Init clears the fields its own loop reads.
struct CounterProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;   // 0x2C
    s16 phase;
    s16 value;
    s16 scale;
};
CounterProc* Counter(Proc* proc) { return reinterpret_cast<CounterProc*>(proc); }

void Bg1And3Scroll_Init(Proc* proc) { Counter(proc)->counter = 0; }
// BG1 and BG3 get the same offset and move one pixel for every two runs.
void Bg1And3Scroll_Loop(Proc* proc) {
    int c = ++Counter(proc)->counter;
    BG_SetPosition(1, c / 2, 0);
    gLCDControlBuffer.bgoffset[3].x = (u16)(c / 2);
}
const ProcCmd ProcScr_ChapterIntro_Bg1And3Scroll[] = {
    PROC_CALL(Bg1And3Scroll_Init), PROC_REPEAT(Bg1And3Scroll_Loop), PROC_END};

// BG2's transform at zoom s: scale 0x180 stretched by (240 + s) / 256, texture point (76, 76)
// on screen point (112, 88).
void SetBurstTransform(int s) {
    // s = 0 gives 360 and s = 124 gives 546. These are texture steps per screen pixel in 1/256
    // units, so the flare gets smaller on screen as s grows.
    s32 scale = 0x180 * (240 + s) / 256;
    gLCDControlBuffer.bg2pa = (s16)scale;
    gLCDControlBuffer.bg2pb = 0;
    gLCDControlBuffer.bg2pc = 0;
    gLCDControlBuffer.bg2pd = (s16)scale;
    // The reference point is the texture position at the screen's top left corner. Taking 112
    // steps back from texture x 76 makes pixel 112 land on 76 again at whatever scale; y works the
    // same way with 88.
    gLCDControlBuffer.bg2x = (76 << 8) - 112 * scale;
    gLCDControlBuffer.bg2y = (76 << 8) - 88 * scale;
}

void LightBurst_Init(Proc* proc) {
    CounterProc* p = Counter(proc);
    p->phase = 0;
    p->value = 0;
    p->scale = 0;
}
// Phase 0 lasts 16 runs and raises BG1 under the full flare. Phase 1 lasts 32 runs, fading the
// flare out while it shrinks. These 48 runs fit inside the 70 of the light explosion, so the burst
// is over before BG2 becomes a text layer.
void LightBurst_Loop(Proc* proc) {
    CounterProc* p = Counter(proc);
    if (p->phase == 0) {
        AlphaBlend(16, p->value);
        if (++p->value > 15) {
            // value changes its role here: it counted BG1's weight up to 16, and from now on it
            // counts down from 32, with half of it as the flare's weight.
            p->value = 32;
            AlphaBlend(16, 16);
            p->phase = 1;
        }
    } else {
        AlphaBlend(p->value / 2, 16);
        p->value--;
        p->scale += 4;
        if (p->value <= 0) {
            AlphaBlend(0, 16);
            Proc_Break(proc);
            return;
        }
    }
    if (p->scale <= 255) SetBurstTransform(p->scale);
}
const ProcCmd ProcScr_ChapterIntro_LightBurst[] = {PROC_CALL(LightBurst_Init), PROC_REPEAT(LightBurst_Loop), PROC_END};

void RevealDecal_Init(Proc* proc) {
    Counter(proc)->counter = 0;
    // Sprites are removed from the area outside window 0. The window is still empty, so the banner
    // stays hidden until RevealDecal_Loop opens it.
    gLCDControlBuffer.winInOut[2] &= (u8)~kWinObj;
}
void RevealDecal_Loop(Proc* proc) {
    int t = Counter(proc)->counter;
    // a is half the window's width. At t = 0 both edges are at 120; at t = 40 they are at 0 and
    // 240. The test after the increment lets t = 40 run, so the full width is written before the
    // proc ends.
    int a = Interpolate(INTERPOLATE_RCUBIC, 0, 120, t, 40);
    gLCDControlBuffer.winH[0] = (u8)(120 + a > 240 ? 240 : 120 + a);
    gLCDControlBuffer.winH[1] = (u8)(120 - a);
    gLCDControlBuffer.winV[0] = 160;
    gLCDControlBuffer.winV[1] = 0;
    if (++Counter(proc)->counter > 40) Proc_Break(proc);
}
const ProcCmd ProcScr_ChapterIntro_RevealDecalSprite[] = {
    PROC_CALL(RevealDecal_Init), PROC_REPEAT(RevealDecal_Loop), PROC_END};

void PutDecal_Loop(Proc*) {
    for (int i = 0; i < 2; i++) PutSpriteExt(kIntroLayer, 0, 64, kObjDecalBanner, 0x200 | kObjPalette2);
}
// The reveal child starts just before the first draw. RevealDecal_Init thus shuts the window to
// sprites before the banner is put, and the banner opens from the middle.
const ProcCmd ProcScr_ChapterIntro_PutDecalSprite[] = {
    PROC_SLEEP(30),
    PROC_START_CHILD(ProcScr_ChapterIntro_RevealDecalSprite),
    PROC_REPEAT(PutDecal_Loop),
    PROC_END,
};

// ---- The intro's steps ----

void Intro_DispSuspend(Proc*) { BMapDispSuspend(); }

// BG1 shows the picture as 32 x 20 tiles in plain order. Rows 7 to 12 (entries 224 to 415) take
// palette 15 and the others 14, which sets off a band behind the title drawn from row 9.
void Intro_InitScrollingBg(Proc* proc) {
    if (const void* img = Asset("Img_CommGameBgScreen")) DecompressBounded(img, Vram(kVramBase), 2 * kCharBlockBytes);
    LoadPalette("Pal_CommGameBgScreenInShop", 14, 2);
    u16* map = BG_GetMapBuffer(1);
    for (int i = 0; i < 640; i++) map[i] = (u16)(i | (i >= 224 && i < 416 ? 15 : 14) << 12);
    Proc_Start(ProcScr_ChapterIntro_Bg1And3Scroll, proc);
}

// Everything is unpacked while just the sprite layer is on; BG1 and BG2 are switched on by
// Intro_InitBLDCNT and BG0 by LightExplosion_Init.
void Intro_Init(Proc* proc) {
    sIntroStartClock = GetGameClock();
    sIntroSkipped = false;
    SetupBackgrounds(nullptr);
    // Mode 1 makes BG2 an affine layer, which the zooming flare needs. Intro_SetTextBgMode returns
    // to mode 0 for the fog.
    SetDisplayMode(1);
    SetBgPriorities(0, 2, 1, 2);
    ShowLayers(kDispObj);
    for (int bg = 0; bg < 3; bg++) {
        BG_SetPosition(bg, 0, 0);
        BG_Fill(BG_GetMapBuffer(bg), 0);
    }
    SetBackgroundTileDataOffset(2, kBg2CharOffset);
    SetBg2Affine(true);
    gLCDControlBuffer.dispcnt |= kDispWin0;
    // Equal edges make window 0 empty, and the outside mask still allows everything, so the window
    // has no visible effect until the banner is revealed.
    gLCDControlBuffer.winH[0] = gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winV[0] = gLCDControlBuffer.winV[1] = 0;
    gLCDControlBuffer.winInOut[0] = kWinAll;
    gLCDControlBuffer.winInOut[2] = kWinAll;
    SetBlendConfig(0, 0, 0, 0);
    MaybeResetSomePal();
    ColorFadeStep(0, 2, 64, -1);
    ColorFadeTick();

    if (const void* img = Asset("Img_ChapterIntro_LensFlare")) DecompressBounded(img, Vram(kVramBase + kBg2CharOffset), kCharBlockBytes);
    LoadPalette("Pal_ChapterIntro_LensFlare", 0, 3);
    if (const void* tsa = Asset("Tsa_ClassReel_LensFlare"))
        PutAffineBgTsa(reinterpret_cast<u8*>(BG_GetMapBuffer(2)), tsa, 0, 5);
    if (const void* img = Asset("Img_ChapterIntro_Sprites")) DecompressBounded(img, Vram(kObjIntroTiles), kObjIntroBytes);
    LoadPalette("Pal_ChapterIntro_Sprites", 18, 1);
    Intro_InitScrollingBg(proc);
    BG_EnableSyncByMask(0x6);
    EnablePaletteSync();
    // Must be 0 before the key listener starts, since the listener takes a non-zero value to mean
    // the first press has happened.
    Intro(proc)->fasten = 0;
}

void Intro_StartKeyListen(Proc* proc) { StartKeyListen(proc); }

void TwinLights_Init(Proc* proc) {
    ChapterIntroProc* p = Intro(proc);
    p->pathIndex = p->segStep = p->scale = p->durCounter = 0;
    // Also the divisor of the first interpolation, so it must not be zero.
    p->segDuration = 3;
    if (!SoundEffectsOff()) sx4SongNumStart(kSongLightSweep);
}

// Moves a light and its mirror image along the path, one segment at a time. Segments start at 3
// runs and get slower towards 8. The scale field is a step counter here, while the size itself
// goes from 320 down to 64 over 100 steps.
void TwinLights_Loop(Proc* proc) {
    ChapterIntroProc* p = Intro(proc);
    int i = p->pathIndex;
    int x = Interpolate(INTERPOLATE_LINEAR, kLightX[i], kLightX[i + 1], p->segStep, p->segDuration);
    int y = Interpolate(INTERPOLATE_LINEAR, kLightY[i], kLightY[i + 1], p->segStep, p->segDuration);
    if (p->scale <= 100) {
        SetLightAffine(0, Interpolate(INTERPOLATE_RSQUARE, 320, 64, p->scale, 100));
        p->scale++;
    }
    PushLight(kObjLight32, 0, x - 16, y - 16, 0x210);
    // This is the first light turned half round the screen centre: (240 - x, 160 - y), less 16 to
    // go from the sprite's centre to its corner. At the path's end both lights meet at (120, 80).
    PushLight(kObjLight32, 0, 224 - x, 144 - y, 0x214);
    if (++p->segStep >= p->segDuration) {
        p->segStep = 0;
        p->pathIndex++;
        p->segDuration = (s16)Interpolate(INTERPOLATE_LINEAR, 3, 8, p->durCounter, 18);
        p->durCounter++;
        // Looks one point ahead, because a segment needs an end point. The break comes as the
        // closing 0 would become that end.
        if (kLightX[p->pathIndex + 1] == 0) Proc_Break(proc);
    }
}

void Intro_InitBLDCNT(Proc* proc) {
    ShowLayers(kDispBg1 | kDispBg2 | kDispObj);
    AlphaBlend(16, 0);
    Bg2OverBg1();
    Proc_Start(ProcScr_ChapterIntro_LightBurst, proc);
}

void Intro_DrawChapterTitle(Proc*) {
    // 0x1280 is tile 640 in palette 1. The name's first tile therefore fills the whole layer
    // before the name is written at row 9, column 3.
    BG_Fill(BG_GetMapBuffer(0), 0x1280);
    PutChapterTitlePalette(CHAPTER_TITLE_INTRO, 5);
    PutChapterTitleGfx(kTitleNameTile, GetChapterTitleWM(&gPlaySt));
    PutChapterTitleNameTsaExt(BG_GetMapBuffer(0) + 9 * 32 + 3, 5);
    BG_EnableSync(0);
    EnablePaletteSync();
}

void LightExplosion_Init(Proc* proc) {
    ShowLayers(kDispBg0 | kDispBg1 | kDispBg2 | kDispObj);
    // scale is used again as the run counter of LightExplosion_Loop, so what the twin lights left
    // in it must be cleared.
    Intro(proc)->scale = 0;
}

void LightExplosion_Loop(Proc* proc) {
    ChapterIntroProc* p = Intro(proc);
    int c = p->scale;
    for (int k = 0; k < 3; k++) {
        // A light and its mirror image share one matrix, so three slots serve six sprites. Slots 1
        // to 3 are used because slot 0 was the twin lights'.
        SetLightAffine(1 + k, Interpolate(INTERPOLATE_RSQUARE, 320, 16, c, kExplosionFrames));
        int x = Interpolate(INTERPOLATE_RCUBIC, 120, kExplosionTargets[k][0], c, kExplosionFrames);
        int y = Interpolate(INTERPOLATE_RCUBIC, 80, kExplosionTargets[k][1], c, kExplosionFrames);
        PushLight(kObjLight16, 1 + k, x - 8, y - 8, 0x218);
        PushLight(kObjLight16, 1 + k, 232 - x, 152 - y, 0x218);
    }
    if (++p->scale >= kExplosionFrames) Proc_Break(proc);
}

// BG2 goes from affine to text mode, because the fog comes as a text tile map. The fog drift and
// the banner start here as children and run beside the script until EndIntroChildren.
void Intro_SetTextBgMode(Proc* proc) {
    SetDisplayMode(0);
    SetBackgroundTileDataOffset(2, kBg2CharOffset);
    SetBgPriorities(0, 2, 1, 3);
    SetBg2Affine(false);
    Proc_Start(ProcScr_ChapterIntro_Bg2Scroll, proc);
    Proc_Start(ProcScr_ChapterIntro_PutDecalSprite, proc);
}

void Intro_InitFogGfx(Proc* proc) {
    ShowLayers(kDispBg0 | kDispBg1 | kDispBg2 | kDispObj);
    Bg2OverBg1();
    // The fog goes over the lens flare's tiles in the same character block, which is possible
    // because the burst has finished with them.
    if (const void* img = Asset("Img_ChapterIntro_Fog")) DecompressBounded(img, Vram(kVramBase + kBg2CharOffset), kCharBlockBytes);
    LoadPalette("Pal_ChapterIntro_Fog", 4, 1);
    BG_Fill(BG_GetMapBuffer(2), 0);
    if (const void* tsa = Asset("Tsa_ChapterIntro_Fog")) CallARM_FillTileRect(BG_GetMapBuffer(2), tsa, 4 << 12);
    BG_EnableSync(2);
    EnablePaletteSync();
    Intro(proc)->fogAlpha = 0;
}

void BlendFogAlpha_Loop(Proc* proc) {
    ChapterIntroProc* p = Intro(proc);
    AlphaBlend(p->fogAlpha, 16);
    // Adds 1 on every fourth frame, or 4 when hastened: six steps normally, two (4, 8) when
    // hastened. The overshoot to 8 is not shown, since the blend is then set to 6.
    if ((GetGameClock() & 3) == 0) p->fogAlpha = (s16)(p->fogAlpha + (p->fasten ? 4 : 1));
    if (p->fogAlpha > 5) {
        AlphaBlend(6, 16);
        Proc_Break(proc);
    }
}

void TickTimerMaybe(Proc* proc) {
    ChapterIntroProc* p = Intro(proc);
    // A hastened intro leaves at once without counting. Otherwise the timer must fall below zero,
    // so 160 gives 161 runs.
    if (p->fasten || --p->timer < 0) Proc_Break(proc);
}

// Each range is a first palette bank and a number of banks.
void FadeRanges(const int (*ranges)[2], int count, int bias, int step) {
    for (int i = 0; i < count; i++) ColorFadeStep(ranges[i][0], ranges[i][1], bias, step);
}
constexpr int kLightPalettes[][2] = {{4, 2}, {14, 2}, {18, 1}};
// The skip can come while the lens flare is still up, so its banks 0 to 2 are faded as well. The
// normal fade starts after the flare is gone and leaves them out.
constexpr int kSkipPalettes[][2] = {{0, 3}, {4, 2}, {14, 2}, {18, 1}};
constexpr int kMapPalettes[][2] = {{6, 10}, {26, 6}, {16, 2}, {23, 1}};

void FadeTickAndUpload() {
    ColorFadeTick();
    EnablePaletteSync();
}

void BeginFadeOutLights(Proc* proc) {
    Intro(proc)->timer = 30;
    FadeRanges(kLightPalettes, 3, 32, -1);
}

void HideIntroLayers() {
    SetBackgroundTileDataOffset(2, 0);
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
}

void LoopFadeOutLights(Proc* proc) {
    // Works on every fourth frame, so the timer of 30 gives 31 fade steps over about 124 frames.
    if (GetGameClock() & 3) return;
    FadeTickAndUpload();
    if (--Intro(proc)->timer < 0) {
        ShowLayers(kDispBg0 | kDispObj);
        HideIntroLayers();
        Proc_Break(proc);
    }
}

// Without this the scroll procs would go on moving the layers that now hold the map, and the
// banner would be drawn over it. The normal path calls it before the display resumes, the skip
// path in BeginFastFadeToMap.
void EndIntroChildren() {
    Proc_EndEach(ProcScr_ChapterIntro_Bg2Scroll);
    Proc_EndEach(ProcScr_ChapterIntro_Bg1And3Scroll);
    Proc_EndEach(ProcScr_ChapterIntro_PutDecalSprite);
    Proc_EndEach(ProcScr_ChapterIntro_RevealDecalSprite);
}

void Intro_EndChildren(Proc*) { EndIntroChildren(); }
void Intro_InitCameraYPos(Proc*) { gBmSt.cameraY = kCameraParkedY; }
void Intro_DispResume(Proc*) { BMapDispResume(); }

void SetUpChapterMap();

void Intro_InitMapDisplay(Proc*) {
    ShowLayers(kDispLayers);
    AlphaBlend(16, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 1);
    SetBlendBackdropB(1);
    // Clears tile 0, 32 bytes in 4-bit colour, so the zero-filled maps below draw as empty.
    std::memset(Vram(kVramBase), 0, 32);
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_EnableSyncByMask(0x7);
    SetUpChapterMap();
}

// The map's graphics and camera, drawn.
void SetUpChapterMap() {
    // Palette animations stay off while the colours fade; the intro's fade loops turn them back on
    // with ResetMapPaletteAnimations when they finish.
    DisableMapPaletteAnimations();
    UnpackChapterMapGraphics(gPlaySt.chapterIndex);
    ApplyUnitSpritePalettes();
    LoadObjUIGfx();
    const ChapterData* chapter = GetROMChapterStruct(gPlaySt.chapterIndex);
    // Rounds the centred position up to a whole 16-pixel map square: 40 becomes 48, while 48 stays
    // 48.
    gBmSt.cameraX = (s16)((GetCameraCenteredX(chapter->cameraStartX * 16) + 15) & 0x1F0);
    gBmSt.cameraY = (s16)((GetCameraCenteredY(chapter->cameraStartY * 16) + 15) & 0x3F0);
    RefreshEntityBmMaps();
    RenderBmMap();
}

// The map is left dark for the chapter's opening event: music, BG0-2 shown, BG3 and OBJ hidden.
bool FinishDark(Proc* proc) {
    // A true result means the proc has already been broken out of its loop, so the caller must
    // return at once. The music starts here because the timer value that normally starts it is not
    // reached.
    if (!IntroEndsDark()) return false;
    StartIntroMusic();
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~(kDispBg3 | kDispObj)) | kDispBg0 | kDispBg1 | kDispBg2);
    Intro(proc)->timer = -1;
    ResetMapPaletteAnimations();
    Proc_Break(proc);
    return true;
}

// Only the map's palettes fade in: the steps the light fade left on the others would go on
// changing palettes the map has loaded again (and run past black into white).
void StartMapFadeIn(int step) {
    MaybeResetSomePal();
    FadeRanges(kMapPalettes, 4, 0, step);
}

// Under flames the map's red gradient follows the palettes as they fade in.
void FlamesGradient() {
    if (gPlaySt.chapterWeatherId == WEATHER_FLAMES) WfxFlamesInitGradientPublic();
}

void BeginFadeToMap(Proc* proc) {
    StartMapFadeIn(1);
    ColorFadeTick();
    // One fade step was taken above and the loop takes 31 more: 32 steps of 1. The fast path does
    // 16 steps of 2 and covers the same range.
    Intro(proc)->timer = 30;
    FlamesGradient();
}

void LoopFadeToMap(Proc* proc) {
    if (GetGameClock() & 1) return;
    ColorFadeTick();
    FlamesGradient();
    // Tested before the palettes are sent and the blend is set, so a dark ending leaves on the
    // loop's first working run.
    if (FinishDark(proc)) return;
    ChapterIntroProc* p = Intro(proc);
    EnablePaletteSync();
    // c goes from 4 to 0 as the timer falls from 30 to 0, and the two weights add up to 16: (16,
    // 0) at 30, (15, 1) at 24, (12, 4) at 0.
    int c = (p->timer + 7) / 8;
    AlphaBlend(c + 12, 4 - c);
    if (--p->timer == 24) StartIntroMusic();
    if (p->timer < 0) {
        ResetMapPaletteAnimations();
        Proc_Break(proc);
    }
}

// Both the full and the skipped path end here. It turns off the window used for the banner and
// puts the layer priorities back in order.
void Intro_End(Proc* proc) {
    PORT_LOG_LIMITED(16, "[opening] chapter %d intro: %u frames, %s\n", gPlaySt.chapterIndex,
                     (unsigned)(GetGameClock() - sIntroStartClock), sIntroSkipped ? "skipped" : Intro(proc)->fasten ? "hastened" : "in full");
    SetBgPriorities(0, 1, 2, 3);
    MaybeResetSomePal();
    gLCDControlBuffer.dispcnt &= (u16)~kDispWindows;
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_EnableSync(0);
    if (IntroEndsDark()) {
        RefreshBMapGraphics();
        Fade_CommonCallBack(nullptr);
    } else {
        // The map shows as the map phases draw it: the fade's blend does not stay on.
        SetDefaultColorEffects();
    }
}

// ---- The skip path ----

void BeginFadeOut(Proc* proc) {
    sIntroSkipped = true;
    Sound_FadeOutBGM(4);
    Sound_FadeOutSE(1);
    // Steps of 2 with a timer of 15 make 16 runs, which use up the bias of 32 exactly.
    FadeRanges(kSkipPalettes, 4, 32, -2);
    Intro(proc)->timer = 15;
}

void LoopFadeOut(Proc* proc) {
    FadeTickAndUpload();
    if (--Intro(proc)->timer < 0) {
        ShowLayers(0);
        HideIntroLayers();
        Proc_Break(proc);
    }
}

void BeginFastFadeToMap(Proc* proc) {
    // The skip may come while mode 1 is still set, before Intro_SetTextBgMode has run.
    SetDisplayMode(0);
    std::memset(Vram(kVramBase), 0, 32);
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_EnableSyncByMask(0x7);
    EndIntroChildren();
    StartMapFadeIn(2);
    ColorFadeTick();
    Intro(proc)->timer = 14;
    StartIntroMusic();
}

void LoopFastFadeToMap(Proc* proc) {
    ColorFadeTick();
    FlamesGradient();
    // Repeats the dark ending of FinishDark without the music, which BeginFastFadeToMap has
    // already started; calling FinishDark would start it a second time.
    if (IntroEndsDark()) {
        gLCDControlBuffer.dispcnt =
            (u16)((gLCDControlBuffer.dispcnt & ~(kDispBg3 | kDispObj)) | kDispBg0 | kDispBg1 | kDispBg2);
        Intro(proc)->timer = -1;
        ResetMapPaletteAnimations();
        Proc_Break(proc);
        return;
    }
    EnablePaletteSync();
    if (--Intro(proc)->timer < 0) {
        ResetMapPaletteAnimations();
        Proc_Break(proc);
    }
}

// ---- The title card ----

constexpr int kTitleCardSkipLabel = 99;
constexpr int kTitleCardEndLabel = 999;

void TitleCard_InitBgImg(Proc* proc) {
    int chapter = gPlaySt.chapterIndex;
    // These two chapters show no card. The jump goes past the key listener and both fades,
    // straight to the clean-up and the map.
    if (chapter == 22 || chapter == 35) {
        Proc_Goto(proc, kTitleCardEndLabel);
        return;
    }
    InitBmBgLayers();
    for (int bg = 0; bg < 4; bg++) {
        BG_SetPosition(bg, 0, 0);
        BG_Fill(BG_GetMapBuffer(bg), 0);
    }
    gLCDControlBuffer.dispcnt |= kDispWin0;
    // Right 240, left 0, bottom 96 and top 64 give a band across the full width. The outside mask
    // leaves out BG0 and BG1, so the title on BG0 shows just within that band.
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winV[0] = 96;
    gLCDControlBuffer.winV[1] = 64;
    gLCDControlBuffer.winInOut[0] = kWinAll;
    gLCDControlBuffer.winInOut[2] = 0x04 | 0x08 | 0x10 | 0x20;
    PutChapterTitlePalette(CHAPTER_TITLE_INTRO, 1);
    PutChapterTitleGfx(kTitleCardNameTile, GetChapterTitleWM(&gPlaySt));
    PutChapterTitleNameTsaExt(BG_GetMapBuffer(0) + 9 * 32 + 3, 1);
    EnablePaletteSync();
    BG_EnableSyncByMask(0xF);
    ShowLayers(kDispBg0);
    Intro(proc)->fasten = 0;
}

void TitleCard_ResetBg(Proc*) {
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_EnableSync(0);
    ShowLayers(kDispBg2 | kDispBg3 | kDispObj);
}

void TitleCard_End(Proc*) {
    SetupBackgrounds(nullptr);
    BG_Fill(BG_GetMapBuffer(2), 0);
    SetUpChapterMap();
}

}  // namespace

// ---- Title graphics ----

int GetChapterTitlePaletteIndex(int flags) {
    // The result picks one of 12 palettes. Intro takes 10 and dimmed adds 1; mode 3 with hard is 4
    // + 4 = 8, or 9 when dimmed. Plain goes before intro, and intro before the mode flags.
    int index = 0;
    if (!(flags & CHAPTER_TITLE_PLAIN)) {
        if (flags & CHAPTER_TITLE_INTRO) {
            index += 10;
        } else if (!(flags & CHAPTER_TITLE_MODE1)) {
            if (flags & CHAPTER_TITLE_MODE2) index += 2;
            if (flags & CHAPTER_TITLE_MODE3) index += 4;
            if (flags & CHAPTER_TITLE_HARD) index += 4;
        }
    }
    if (flags & CHAPTER_TITLE_DIMMED) index += 1;
    return index;
}

void PutChapterTitlePalette(int flags, int bank) {
    // The palette buffer has 32 banks, 16 for backgrounds and 16 for sprites. A bank outside that
    // range is ignored.
    if (bank < 0 || bank > 31) return;
    // The outline set lies 12 palettes before the text set.
    const u8* text = static_cast<const u8*>(Asset("Pal_ChapterTitleText"));
    const u8* outline = static_cast<const u8*>(Asset("gPal_08A07AD8"));
    const u8* source = flags & CHAPTER_TITLE_OUTLINE ? outline : text;
    if (!source) return;
    CopyToPaletteBuffer(source + 32 * GetChapterTitlePaletteIndex(flags), bank * 32, 32);
}

const void* GetChapterTitleImage(int titleId) {
    // A row outside the table gives null. PutChapterTitleGfx swaps in the fallback title before it
    // calls this.
    if (titleId < 0 || titleId >= kChapterTitleRows) return nullptr;
    char symbol[32];
    snprintf(symbol, sizeof symbol, "chap_title_%d", TitleImageRow(titleId));
    return Asset(symbol);
}

void PutChapterTitleGfx(int tileOffset, int titleId) {
    sChapterTitleFxSt.nameTileBase = (u16)(tileOffset & 0x3FF);
    if (titleId < 0 || titleId >= kChapterTitleRows) {
        PORT_LOG_LIMITED(8, "[opening] PutChapterTitleGfx: title %d is past the table's %d rows; title %d is drawn\n",
                         titleId, kChapterTitleRows, kChapterTitleNoPlayState);
        titleId = kChapterTitleNoPlayState;
    }
    const void* image = GetChapterTitleImage(titleId);
    // The unpacking limit is what is left of the 64 KB of background VRAM. Tile 640 starts at
    // 0x5000, which leaves 0xB000 bytes.
    u32 at = kVramBase + 32 * sChapterTitleFxSt.nameTileBase;
    if (image) DecompressBounded(image, Vram(at), kVramBase + 0x10000 - at);
}

void _PutChapterTitleGfx(int tileOffset, int titleId) { PutChapterTitleGfx(tileOffset, titleId); }

void PutChapterTitleBG(int tileOffset) {
    sChapterTitleFxSt.bgTileBase = (u16)(tileOffset & 0x3FF);
    u32 at = kVramBase + 32 * sChapterTitleFxSt.bgTileBase;
    if (const void* image = Asset("Img_ChapterTitleBG")) DecompressBounded(image, Vram(at), kVramBase + 0x10000 - at);
}

void PutChapterTitleNameTsa(u16* map, int palette) {
    // Writes 64 entries in a row, whatever the column it starts from. With base 640 and palette 5
    // the first is 0x5280. The base must not pass 960, or the tile number would run into the flip
    // bits.
    for (int k = 0; k < 64; k++) map[k] = (u16)((sChapterTitleFxSt.nameTileBase + k) | palette << 12);
}

void PutChapterTitleNameTsaExt(u16* map, int palette) { PutChapterTitleNameTsa(map, palette); }

void PutChapterTitleBgTsa(u16* map, int palette) {
    // Needs PutChapterTitleBG first for the base. With 128 tiles, that base must not pass 896.
    for (int k = 0; k < 128; k++) map[k] = (u16)((sChapterTitleFxSt.bgTileBase + k) | palette << 12);
}

int GetChapterTitleExtra(const PlaySt* playSt) {
    if (!playSt) return kChapterTitleNoPlayState;
    // The order counts: with both state bits set, the extra map's title wins over the completed
    // one.
    if (playSt->chapterStateBits & 0x04) return kChapterTitleExtraMap;
    if (playSt->chapterStateBits & 0x20) return kChapterTitleCompleted;
    return GetROMChapterStruct(playSt->chapterIndex)->titleId;
}

int GetChapterTitleWM(const PlaySt* playSt) {
    if (!playSt) return kChapterTitleNoPlayState;
    int node = GetPlayChapterId(playSt->chapterIndex);
    // The chapter's own title is kept while its node is the next one to clear. Otherwise a node
    // listed among the monster spawns gets the skirmish title at the same index, so entry 2 gives
    // kChapterTitleSkirmishFirst + 2.
    bool pendingStory = !(playSt->chapterStateBits & 0x04) && node >= 0 && node == GetNextUnclearedNode(&gGmData);
    if (!pendingStory && node >= 0)
        for (int i = 0; i < gWMMonsterSpawnsSize; i++)
            if (gWMMonsterSpawnLocations[i] == node) return kChapterTitleSkirmishFirst + i;
    return GetROMChapterStruct(playSt->chapterIndex)->titleId;
}

// Called from the scripts through INTRO_SET_TIMER, with the script's number as the first argument
// and the proc as the second.
void ChapterIntro_SetTimer(s16 value, Proc* intro) { Intro(intro)->timer = value; }
void ChapterIntro_SetSkipTarget(s16 label, Proc* intro) { Intro(intro)->skipLabel = (u16)label; }

#define INTRO_SET_TIMER(n) PROC_CMD(PROC_OP_CALL_ROUTINE_ARG, n, ChapterIntro_SetTimer)
#define INTRO_SET_SKIP(n) PROC_CMD(PROC_OP_CALL_ROUTINE_ARG, n, ChapterIntro_SetSkipTarget)

// The main path runs down to the goto; the part after kSkipLabel is reached by the key listener's
// jump. Presses are not read during the first 60 frames. INTRO_SET_SKIP(0) must come before the
// map is built, or a late press would go back to the fade-out.
const ProcCmd gProcScr_ChapterIntro[] = {
    PROC_NAME("ChapterIntro"),
    PROC_CALL(Intro_DispSuspend),
    PROC_CALL(Intro_Init),
    PROC_SLEEP(60),
    PROC_CALL(Intro_StartKeyListen),
    INTRO_SET_SKIP(kSkipLabel),
    PROC_CALL(TwinLights_Init),
    PROC_REPEAT(TwinLights_Loop),
    PROC_CALL(Intro_InitBLDCNT),
    PROC_CALL(Intro_DrawChapterTitle),
    PROC_SLEEP(1),
    PROC_CALL(LightExplosion_Init),
    PROC_REPEAT(LightExplosion_Loop),
    PROC_CALL(Intro_SetTextBgMode),
    PROC_CALL(Intro_InitFogGfx),
    PROC_REPEAT(BlendFogAlpha_Loop),
    INTRO_SET_TIMER(160),
    PROC_REPEAT(TickTimerMaybe),
    PROC_CALL(BeginFadeOutLights),
    PROC_REPEAT(LoopFadeOutLights),
    PROC_CALL(Intro_EndChildren),
    INTRO_SET_SKIP(0),
    PROC_CALL(Intro_InitCameraYPos),
    PROC_CALL(Intro_DispResume),
    PROC_CALL(Intro_InitMapDisplay),
    PROC_CALL(BeginFadeToMap),
    PROC_REPEAT(LoopFadeToMap),
    PROC_SLEEP(30),
    PROC_GOTO(kIntroEndLabel),

PROC_LABEL(kSkipLabel),
    PROC_CALL(BeginFadeOut),
    PROC_REPEAT(LoopFadeOut),
    PROC_SLEEP(60),
    PROC_CALL(Intro_InitCameraYPos),
    PROC_CALL(Intro_DispResume),
    PROC_CALL(Intro_InitMapDisplay),
    PROC_CALL(BeginFastFadeToMap),
    PROC_REPEAT(LoopFastFadeToMap),
    PROC_SLEEP(30),

PROC_LABEL(kIntroEndLabel),
    PROC_CALL(Intro_End),
    PROC_END,
};

static void TitleCard_Suspend(Proc*) { BMapDispSuspend(); }
static void TitleCard_StartKeyListen(Proc* proc) { StartKeyListen(proc); }
static void TitleCard_FadeFromBlack(Proc* proc) { StartMidLockingFadeFromBlack(proc); }
static void TitleCard_FadeToBlack(Proc* proc) { StartMidLockingFadeToBlack(proc); }

// The skip label is set after the fade from black, so two presses during that fade take effect
// when it is done. Without a skip the card stays for 180 frames, and both cases then share the
// fade to black.
const ProcCmd gProcScr_ChapterIntroTitleOnly[] = {
    PROC_NAME("ChapterIntroTitleOnly"),
    PROC_CALL(TitleCard_Suspend),
    PROC_CALL(TitleCard_InitBgImg),
    PROC_CALL(TitleCard_StartKeyListen),
    PROC_CALL(TitleCard_FadeFromBlack),
    PROC_YIELD,
    INTRO_SET_SKIP(kTitleCardSkipLabel),
    PROC_SLEEP(180),
PROC_LABEL(kTitleCardSkipLabel),
    PROC_CALL(TitleCard_FadeToBlack),
    PROC_YIELD,
PROC_LABEL(kTitleCardEndLabel),
    PROC_CALL(TitleCard_ResetBg),
    PROC_CALL(Intro_InitCameraYPos),
    PROC_CALL(Intro_DispResume),
    PROC_CALL(TitleCard_End),
    PROC_YIELD,
    PROC_END,
};
