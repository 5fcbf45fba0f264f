// The scene's growth out of the map and its shrinking back: zooms, slides, and the ending.
#include "game/banim/ekrending.h"
#include "game/banim/ekrbackground.h"
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrentry.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Runs the visual passage between the map and the battle scene, in both directions, as small tasks
// that each advance one step per call. The unit zoom, platform travel and layer slides take a flag
// that picks the direction, and they keep their progress in the shared step record. The gauge,
// info-window and platform-layer slides also raise a global mark while they run. The ending is a
// longer chain that fades the backdrop away, starts the outward zoom and slides together, waits a
// fixed count for them, then rebuilds the map and uncovers it through a growing window. Its steps
// depend on that order, because later ones use the centre point and timer left by earlier ones.
const u8 BanimDefaultStandingTypes[5] = {6, 8, 8, 6, 6};
const u8 BanimTypesPosLeft[5] = {92, 68, 68, 120, 92};
const u8 BanimTypesPosRight[5] = {148, 172, 172, 120, 148};
// How far the off-camera side is pushed outward, by distance type. It is zero for types 0, 3 and
// 4, so the initial position flag changes nothing there.
const s16 BanimLeftDefaultPos[5] = {0, 32, 240, 0, 0};

// Distance types outside 0 to 4 fall back to 0, which keeps every index into the five-entry tables
// above in range.
static int Layout() { return gEkrDistanceType >= 0 && gEkrDistanceType < 5 ? gEkrDistanceType : 0; }
// All tasks here use one record layout, but the fields change meaning with the task: a is a map x
// in the zoom, a start delay in the info-window slide and the wipe's centre x in the ending.
static EkrStepProc* Step(Proc* proc) { return reinterpret_cast<EkrStepProc*>(proc); }

// Exactly one side takes the shift. With type 1 and gEkrInitPosReal set, the left ends at 68 - 32
// = 36 and the right at 172; with it clear, they end at 68 and 172 + 32 = 204.
int EkrZoomEndX(int side) {
    int t = Layout();
    if (side == 0) return BanimTypesPosLeft[t] - (gEkrInitPosReal ? BanimLeftDefaultPos[t] : 0);
    return BanimTypesPosRight[t] + (gEkrInitPosReal ? 0 : BanimLeftDefaultPos[t]);
}

// ---- Unit zoom ----

// A side's first standing frame: its sprite data, once its sheet is unpacked.
static const void* StandingFrame(int side) {
    // Walks the side's script up to its first frame command and also unpacks that frame's sheet
    // into the side's image buffer, so a call has an effect beyond its result. Null means that
    // there is nothing to draw.
    const BanimModeRow* modes = gBanimModeTables[side];
    const u32* block = side ? gBanimScrRight : gBanimScrLeft;
    const u8* frames = static_cast<const u8*>(gBanimOamFrames[side]);
    if (!modes || !block || !frames) return nullptr;
    int index = modes[BanimDefaultStandingTypes[Layout()]].frontScript;
    // The index counts words, hence the times four, while the entry it finds is a byte offset from
    // the start of the block. Both must lie below 0xB80 before the block is followed.
    if (index == kBanimScriptEmpty || index * 4 >= 0xB80 || block[index] >= 0xB80) return nullptr;
    const u32* p = reinterpret_cast<const u32*>(reinterpret_cast<const u8*>(block) + block[index]);
    for (int guard = 0; guard < 64; guard++, p++) {
        u32 word = *p;
        // Only words whose top two bits are 10 are commands; the rest are stepped over. For
        // example, 0x86000000 passes and gives command 6, the frame command, whose next two words
        // are the sheet and the byte offset of the sprite data.
        if ((word & 0xC0000000u) != 0x80000000u) continue;
        int cmd = (word >> 24) & 0x3F;
        // One of these commands before any frame ends the search with no frame.
        if (cmd == 0 || cmd == 1 || cmd == 2) return nullptr;
        if (cmd != 6) continue;
        LZ77UnComp(HlvPtr<const void>(p[1]), HlvPtr<void>(side ? kBanimImageBufRight : kBanimImageBufLeft));
        return frames + p[2];
    }
    return nullptr;
}

// The scaled copies of the two frames (4 affine entries, up to 27 sprites and the end).
struct KakudaiFrames {
    AnimSpriteData side[2][32];
};
static KakudaiFrames sKakudai;
// The prepare step fills this and the main step reads it. A null entry means that the side is not
// drawn during this zoom.
static const void* sKakudaiSource[2];

static bool ZoomDraws(int side, int flag) {
    // A promotion zooms a single figure: side 1 on the way in and side 0 on the way out.
    if (Layout() == EKR_DISTANCE_PROMOTION) return flag ? side == 0 : side == 1;
    if (!gBanimValid[side]) return false;
    return side == 1 || GetBanimDragonStatusType() == 0;
}

static void UnitKakudaiPrepareAnimScript(Proc* proc) {
    EkrStepProc* p = Step(proc);
    UpdateBanimFrame();
    if (gEkrBattleEndFlag) {
        EndEfxStatusUnits(gAnims[0]);
        EndEfxStatusUnits(gAnims[2]);
        EndAllEfxStatusUnits();
    }
    for (int side = 0; side < 2; side++) {
        const BattleUnit* bu = side ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft;
        bool grey = bu && (bu->unit.statusIndex == 11 || bu->unit.statusIndex == 13);
        if (side == 0 && p->flag == 0 && (gBattleStats.config & BATTLE_CONFIG_REFRESH)) grey = true;
        // Palettes 7 and 9 after the 16 background ones are the sprite palettes that the zoomed
        // left and right units use, as the top digit of their oam2Base shows.
        if (grey) EfxPalModifyPetrifyEffect(gPaletteBuffer, 16 + (side ? 9 : 7), 1);
    }
    for (int side = 0; side < 2; side++) {
        sKakudaiSource[side] = ZoomDraws(side, p->flag) ? StandingFrame(side) : nullptr;
        // The scaled copy holds 4 affine entries, 27 sprites and the end.
        if (const AnimSpriteData* frame = static_cast<const AnimSpriteData*>(sKakudaiSource[side])) {
            // A frame may open with affine entries, counted in the low half of its header:
            // 0xFFFF0002 skips two. Only the local pointer moves on, so the stored source still
            // includes them.
            if ((frame->header >> 16) == 0xFFFF) frame += frame->header & 0xFFFF;
            int n = 0;
            while (n <= 27 && frame[n].header != 1) n++;
            // The end mark has header 1. Finding it at index 27 means 27 sprites, which with 4
            // affine entries and the end fills the 32 slots exactly.
            if (n > 27) {
                PORT_LOG_LIMITED(2, "[banim] side %d's standing frame has more than 27 sprites; the zoom shows nothing\n", side);
                sKakudaiSource[side] = nullptr;
            }
        }
    }
    // One move serves both sides. The target is sprite tile 0x200, where the left unit's tiles
    // begin, and the right unit's tile 0x300 lies 0x2000 bytes further on.
    RegisterDataMove(HlvPtr<void>(kBanimImageBufLeft), HlvPtr<void>(0x06014000), 0x4000);
    p->timer = 0;
    p->duration = 11;
    for (int side = 0; side < 2; side++) {
        // Turns a tile into the pixel at its centre: column 5 gives 5 * 16 + 8 = 88.
        int mapX = gEkrBmLocation[2 * side] * 16 + 8, mapY = gEkrBmLocation[2 * side + 1] * 16 + 8;
        int endX = EkrZoomEndX(side);
        // a, b: map point of the left side; c, d: of the right side; e, f: end x of each.
        (side ? p->c : p->a) = (s16)mapX;
        (side ? p->d : p->b) = (s16)mapY;
        (side ? p->f : p->e) = (s16)endX;
    }
    Proc_Break(proc);
}

static void UnitKakudaiMain(Proc* proc) {
    EkrStepProc* p = Step(proc);
    p->timer++;
    int t = p->timer, d = p->duration;
    bool out = p->flag != 0;
    // In GBA affine terms 256 is full size and larger values draw smaller, so 592 shows the unit
    // at about 43 percent, the map end of the zoom.
    int scale = out ? Interpolate(0, 256, 592, t, d) : Interpolate(0, 592, 256, t, d);
    for (int side = 0; side < 2; side++) {
        if (!sKakudaiSource[side]) continue;
        int mapX = side ? p->c : p->a, mapY = side ? p->d : p->b, endX = side ? p->f : p->e;
        int x = out ? Interpolate(0, endX, mapX, t, d) : Interpolate(0, mapX, endX, t, d);
        int y = out ? Interpolate(0, 88, mapY, t, d) : Interpolate(0, mapY, 88, t, d);
        BanimUpdateSpriteRotScale(sKakudaiSource[side], sKakudai.side[side], scale, scale,
                                  (int)(sizeof sKakudai.side[side] / sizeof(AnimSpriteData)));
        // The sprite is rebuilt and displayed from a temporary on each step, so no animation
        // object outlives the call.
        Anim shown{};
        shown.xPosition = (s16)x;
        shown.yPosition = (s16)y;
        shown.oam2Base = side ? 0x9300 : 0x7200;
        shown.pSpriteData = sKakudai.side[side];
        AnimDisplay(&shown);
    }
    if (p->timer >= p->duration) Proc_Break(proc);
}

// Draws nothing and never breaks, so the task stays alive after its last zoom step until
// Proc_EndEach removes it.
static void UnitKakudaiIdle(Proc*) {}

const ProcCmd ProcScr_ekrUnitKakudai[] = {
    PROC_NAME("ekrUnitKakudai"),
    PROC_REPEAT(UnitKakudaiPrepareAnimScript),
    PROC_REPEAT(UnitKakudaiMain),
    PROC_REPEAT(UnitKakudaiIdle),
    PROC_END,
};

void NewEkrUnitKakudai(int flag) {
    Proc_EndEach(ProcScr_ekrUnitKakudai);
    Proc* proc = Proc_Start(ProcScr_ekrUnitKakudai, PROC_TREE(3));
    if (proc) Step(proc)->flag = flag;
}

// ---- Platform travel ----

// The direction from the left unit's tile to the right one's: 0 right, then clockwise.
static int TravelDirection() {
    // Only the signs of the differences count, with y growing downward: dx 1 and dy -3 gives 7, up
    // and right. Two units on the same tile give 0.
    int dx = gEkrBmLocation[2] - gEkrBmLocation[0], dy = gEkrBmLocation[3] - gEkrBmLocation[1];
    if (dy == 0) return dx >= 0 ? 0 : 4;
    if (dx == 0) return dy > 0 ? 2 : 6;
    if (dy > 0) return dx > 0 ? 1 : 3;
    return dx < 0 ? 5 : 7;
}

static void EkrBaseKaitenMain(Proc* proc) {
    EkrStepProc* p = Step(proc);
    Anim* anim = static_cast<Anim*>(p->ptr);
    p->timer++;
    if (anim) {
        bool out = p->flag != 0;
        int t = p->timer;
        // The pair a, b is the map end and c, d the battle end for both directions; the flag only
        // swaps which one is the start.
        anim->xPosition = (s16)(out ? Interpolate(0, p->c, p->a, t, 11) : Interpolate(0, p->a, p->c, t, 11));
        anim->yPosition = (s16)(out ? Interpolate(0, p->d, p->b, t, 11) : Interpolate(0, p->b, p->d, t, 11));
    }
    if (p->timer < 11) return;
    if (anim) AnimDelete(anim);
    Proc_End(proc);
}

static const ProcCmd ProcScr_ekrBaseKaiten[] = {
    PROC_NAME("ekrBaseKaiten"),
    PROC_REPEAT(EkrBaseKaitenMain),
    PROC_END,
};

static void StartPlatformTravel(int flag, int fromX, int fromY, int toX, int toY, int which) {
    Proc* proc = Proc_Start(ProcScr_ekrBaseKaiten, PROC_TREE(3));
    if (!proc) return;
    EkrStepProc* p = Step(proc);
    p->flag = flag;
    p->timer = 0;
    p->a = (s16)fromX;
    p->b = (s16)fromY;
    p->c = (s16)toX;
    p->d = (s16)toY;
    // Stays null until the animation exists. If the scripts or the animation cannot be had, the
    // task merely counts its 11 steps and ends.
    p->ptr = nullptr;
    // The scripts of the travel: close and promotion, far left, far right; in and out.
    static const char* const kScripts[3][2] = {{"AnimScrLut_EkrBaseKaitenClose", "AnimScrLut_EkrBaseKaitenCloseOut"},
                                               {"AnimScrLut_EkrBaseKaitenFarLeft", "AnimScrLut_EkrBaseKaitenFarLeftOut"},
                                               {"AnimScrLut_EkrBaseKaitenFarRight", "AnimScrLut_EkrBaseKaitenFarRightOut"}};
    const u32* lut = static_cast<const u32*>(FindContentAsset(kScripts[which][flag ? 1 : 0]));
    if (!lut) {
        PORT_LOG_LIMITED(1, "[banim] the platform travel's scripts are not in the asset table\n");
        return;
    }
    Anim* anim = AnimCreate(HlvPtr<const u32>(lut[TravelDirection()]), 100);
    if (!anim) return;
    // Sprite palette 4, priority 2 and tile 0, matching the palette and the image address that
    // NewEkrBaseKaiten loads.
    anim->oam2Base = 0x4800;
    anim->xPosition = (s16)(flag ? toX : fromX);
    anim->yPosition = (s16)(flag ? toY : fromY);
    p->ptr = anim;
}

void NewEkrBaseKaiten(int flag) {
    SetBlendConfig(BLEND_ALPHA, 10, 6, 0);
    SetBlendTargetB(0, 0, 1, 1, 0);
    int t = Layout();
    const u32* images = static_cast<const u32*>(
        FindContentAsset(t == 0 || t == 4 ? "ImgLut_EkrBaseKaitenClose" : "ImgLut_EkrBaseKaitenFar"));
    if (images) LZ77UnComp(HlvPtr<const void>(images[TravelDirection()]), HlvPtr<void>(0x06010000));
    CopyToPaletteBuffer(HlvPtr<const void>(0x080DC85C), (16 + 4) * 32, 32);
    EnablePaletteSync();
    int lx = gEkrBmLocation[0] * 16 + 8, ly = gEkrBmLocation[1] * 16 + 8;
    int rx = gEkrBmLocation[2] * 16 + 8, ry = gEkrBmLocation[3] * 16 + 8;
    int shift = BanimLeftDefaultPos[t];
    switch (t) {
    case 3: StartPlatformTravel(flag, rx, ry, 120, 104, 0); break;
    case 1: case 2:
        // The shift follows the same rule as EkrZoomEndX, so platform and unit arrive together.
        // For type 1, the left platform ends at 72 - 32 = 40 or the right one at 168 + 32 = 200.
        StartPlatformTravel(flag, lx, ly, 72 - (gEkrInitPosReal == 1 ? shift : 0), 104, 1);
        StartPlatformTravel(flag, rx, ry, 168 + (gEkrInitPosReal == 0 ? shift : 0), 104, 2);
        break;
    default: StartPlatformTravel(flag, (lx + rx) / 2, (ly + ry) / 2, 120, 104, 0); break;
    }
}

// ---- Gauge, info window and platform-layer slides ----

static void EkrWindowAppearMain(Proc* proc) {
    EkrStepProc* p = Step(proc);
    p->timer++;
    int y = p->flag == 0 ? Interpolate(1, 57, 0, p->timer, p->duration) : Interpolate(4, 0, 57, p->timer, p->duration);
    EkrGauge_Clr323A(0, y);
    if (p->timer < p->duration) return;
    EkrGauge_SetInitFlag();
    gEkrWindowAppearExist = 0;
    Proc_End(proc);
}

// The mark is down once the slide's task is gone, however it ended.
static void EkrWindowAppearEnd(Proc*) { gEkrWindowAppearExist = 0; }

static const ProcCmd ProcScr_ekrWindowAppear[] = {
    PROC_NAME("ekrWindowAppear"),
    PROC_ONEND(EkrWindowAppearEnd),
    PROC_REPEAT(EkrWindowAppearMain),
    PROC_END,
};

void NewEkrWindowAppear(int flag, int duration) {
    Proc* proc = Proc_Start(ProcScr_ekrWindowAppear, PROC_TREE(3));
    if (!proc) return;
    EkrStepProc* p = Step(proc);
    p->flag = flag;
    p->timer = 0;
    // Zero or negative durations become one step. The mark goes up only after the task has
    // started, so a failed start leaves nothing for a caller to wait on.
    p->duration = (s16)(duration > 0 ? duration : 1);
    gEkrWindowAppearExist = 1;
    EkrGauge_Clr323A(0, flag == 0 ? 57 : 0);
}

int CheckEkrWindowAppearUnexist() { return gEkrWindowAppearExist == 0; }

static void EkrNamewinAppearMain(Proc* proc) {
    EkrStepProc* p = Step(proc);
    // The delay is used up before the timer moves: with a delay of 3, three calls only count down
    // and the fourth makes the first move. Meanwhile the window rests where NewEkrNamewinAppear
    // put it.
    if (p->a > 0) {
        p->a--;
        return;
    }
    p->timer++;
    int y = p->flag == 0 ? Interpolate(1, -49, 0, p->timer, p->duration) : Interpolate(4, 0, -49, p->timer, p->duration);
    EkrDispUP_SetPositionUnsync(0, y);
    if (p->timer < p->duration) return;
    SyncEkrDispUP();
    if (p->flag == 2) EndEkrDispUP();
    gEkrNamewinAppearExist = 0;
    Proc_End(proc);
}

// The mark is down once the slide's task is gone, however it ended.
static void EkrNamewinAppearEnd(Proc*) { gEkrNamewinAppearExist = 0; }

static const ProcCmd ProcScr_ekrNamewinAppear[] = {
    PROC_NAME("ekrNamewinAppear"),
    PROC_ONEND(EkrNamewinAppearEnd),
    PROC_REPEAT(EkrNamewinAppearMain),
    PROC_END,
};

void NewEkrNamewinAppear(int flag, int duration, int delay) {
    Proc* proc = Proc_Start(ProcScr_ekrNamewinAppear, PROC_TREE(3));
    if (!proc) return;
    EkrStepProc* p = Step(proc);
    p->flag = flag;
    p->timer = 0;
    p->duration = (s16)(duration > 0 ? duration : 1);
    p->a = (s16)delay;
    gEkrNamewinAppearExist = 1;
    EkrDispUP_SetPositionUnsync(0, flag == 0 ? -49 : 0);
}

int CheckEkrNamewinAppearUnexist() { return gEkrNamewinAppearExist == 0; }

static void EkrBaseAppearMain(Proc* proc) {
    EkrStepProc* p = Step(proc);
    p->timer++;
    int y = p->flag == 0 ? Interpolate(1, -80, 0, p->timer, p->duration) : Interpolate(4, 0, -80, p->timer, p->duration);
    // The horizontal position comes from the quake vector on every step, so a shake in progress
    // still shows while the layer slides.
    BG_SetPosition(2, gEkrBg2QuakeVec[0], y);
    if (p->timer < p->duration) return;
    gProcEkrBaseAppearExist = 0;
    Proc_End(proc);
}

// The mark is down once the slide's task is gone, however it ended.
static void EkrBaseAppearEnd(Proc*) { gProcEkrBaseAppearExist = 0; }

static const ProcCmd ProcScr_ekrBaseAppear[] = {
    PROC_NAME("ekrBaseAppear"),
    PROC_ONEND(EkrBaseAppearEnd),
    PROC_REPEAT(EkrBaseAppearMain),
    PROC_END,
};

void NewEkrBaseAppear(int flag, int duration) {
    Proc* proc = Proc_Start(ProcScr_ekrBaseAppear, PROC_TREE(3));
    if (!proc) return;
    EkrStepProc* p = Step(proc);
    p->flag = flag;
    p->timer = 0;
    p->duration = (s16)(duration > 0 ? duration : 1);
    gProcEkrBaseAppearExist = 1;
    BG_SetPosition(2, 0, flag == 0 ? -88 : 0);
}

// ---- The ending ----

static bool BackgroundShown() {
    // Three ending steps ask this separately, so the answer has to stay the same from the fade-out
    // to the fade-in, or the map would be restored without its fade or the reverse.
    int dragon = GetBanimDragonStatusType();
    return gBanimBG != 0 && dragon != 1 && dragon != 2;
}

static void ekrBattleEnding_BgFadeOut(Proc* proc) {
    EkrStepProc* p = Step(proc);
    if (!BackgroundShown()) {
        Proc_Break(proc);
        return;
    }
    // Reloads the full colours before each darkening, so the fade does not build on colours
    // already darkened. gBanimBG counts from 1, with 0 for no backdrop.
    PutBanimBgPAL(gBanimBG - 1);
    EfxPalBlackInOut(gPaletteBuffer, 6, 10, Interpolate(0, 0, 16, p->timer, 8));
    EnablePaletteSync();
    // Tests the old value, so the step runs nine times, for timer 0 to 8, and the last run reaches
    // the full 16.
    if (p->timer++ < 8) return;
    p->timer = 0;
    Proc_Break(proc);
}

static void ekrBattleEnding_RestoreMap(Proc* proc) {
    if (BackgroundShown()) {
        UnpackChapterMapGraphics(gPlaySt.chapterIndex);
        // Darkens the map fully before it is drawn, giving the next step its starting level of 16.
        EfxChapterMapFadeOUT(16);
        RenderBmMap();
        BG_SetPosition(3, 0, 0);
    }
    Step(proc)->timer = 0;
    Proc_Break(proc);
}

static void ekrBattleEnding_MapFadeIn(Proc* proc) {
    EkrStepProc* p = Step(proc);
    if (!BackgroundShown()) {
        Proc_Break(proc);
        return;
    }
    // Stops at 4 instead of 0: the map stays slightly dark until the wipe uncovers it.
    EfxChapterMapFadeOUT(Interpolate(0, 16, 4, p->timer, 8));
    if (p->timer++ < 8) return;
    p->timer = 0;
    Proc_Break(proc);
}

static void ekrBattleEnding_StartZoomOut(Proc* proc) {
    EkrStepProc* p = Step(proc);
    p->timer = 0;
    int cx, cy;
    EkrGetCentrePoint(&cx, &cy);
    // The centre is kept here for the window wipe, three steps later.
    p->a = (s16)cx;
    p->b = (s16)cy;
    // Must come before the new tasks start, since the platform travel creates animations of its
    // own that this would clear. The gAnims pointers are dropped with it.
    AnimClearAll();
    for (Anim*& anim : gAnims) anim = nullptr;
    NewEkrUnitKakudai(1);
    NewEkrBaseKaiten(1);
    NewEkrWindowAppear(1, 11);
    NewEkrBaseAppear(1, 11);
    Proc_Break(proc);
}

static void ekrBattleEnding_WaitZoomOut(Proc* proc) {
    EkrStepProc* p = Step(proc);
    // Thirteen calls outlast the 11-step slides and the unit zoom, which needs one call to prepare
    // and 11 to move.
    if (++p->timer < 13) return;
    EndEkrGauge();
    InitBmBgLayers();
    // Leaves window 0 as the only window. Inside it all layers and sprites show; outside it the
    // backgrounds show without sprites, so map sprites appear only where the box has opened.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0xE000) | 0x2000);
    EkrSetWin0Box(0, 0, 0, 0);
    gLCDControlBuffer.winInOut[0] = (u8)((gLCDControlBuffer.winInOut[0] & ~0x1F) | 0x1F);
    gLCDControlBuffer.winInOut[2] = (u8)((gLCDControlBuffer.winInOut[2] & ~0x1F) | 0x0F);
    Proc_Break(proc);
}

static void ekrBattleEnding_RestoreMapSprites(Proc* proc) {
    EkrStepProc* p = Step(proc);
    p->timer = 0;
    p->duration = 15;
    // Removes the idle zoom task before the map's own unit sprites are set up again.
    Proc_EndEach(ProcScr_ekrUnitKakudai);
    ResetUnitSprites();
    BMapDispResume_FromBattleDelayed();
    RefreshUnitSprites();
    ForceSyncUnitSpriteSheet();
    ApplyUnitSpritePalettes();
    SetBlendConfig(BLEND_DARKEN, 0, 0, 4);
    SetBlendTargetA(0, 0, 0, 1, 0);
    // Bit 5 turns colour effects on for a region. Clearing it inside the window and setting it
    // outside keeps the darkening of 4 only on the part of the map not yet uncovered.
    gLCDControlBuffer.winInOut[0] &= (u8)~0x20;
    gLCDControlBuffer.winInOut[2] |= 0x20;
    if (!gBaArenaFlag) UnpackChapterMapPalette();
    if (gBanimLinkArenaFlag) LoadLinkArenaFogPlaceholder();
    Proc_Break(proc);
}

static void ekrBattleEnding_ScreenWipeOut(Proc* proc) {
    EkrStepProc* p = Step(proc);
    p->timer++;
    int t = p->timer, d = p->duration;
    // The box grows from an empty one at the stored centre to the screen edges. The timer must
    // pass 15, so the step runs 16 times, and the last run then sets the full 240 by 160 box
    // outright.
    EkrSetWin0Box(Interpolate(0, p->a, 0, t, d), Interpolate(0, p->b, 0, t, d), Interpolate(0, p->a, 240, t, d),
                  Interpolate(0, p->b, 160, t, d));
    BG_Fill(gBG2TilemapBuffer, 0);
    // The mask has one bit per background, so 4 is background 2, the one just cleared.
    BG_EnableSyncByMask(4);
    if (p->timer <= p->duration) return;
    EkrSetWin0Box(0, 0, 240, 160);
    EnablePaletteSync();
    Proc_Break(proc);
}

static void ekrBattleEnding_End(Proc* proc) {
    EndEkrBattleDeamon();
    RefreshBMapDisplay_FromBattle();
    Proc_Break(proc);
}

const ProcCmd ProcScr_ekrBattleEnding[] = {
    PROC_NAME("ekrBattleEnding"),
    PROC_REPEAT(ekrBattleEnding_BgFadeOut),
    PROC_REPEAT(ekrBattleEnding_RestoreMap),
    PROC_REPEAT(ekrBattleEnding_MapFadeIn),
    PROC_REPEAT(ekrBattleEnding_StartZoomOut),
    PROC_REPEAT(ekrBattleEnding_WaitZoomOut),
    PROC_REPEAT(ekrBattleEnding_RestoreMapSprites),
    PROC_REPEAT(ekrBattleEnding_ScreenWipeOut),
    PROC_REPEAT(ekrBattleEnding_End),
    PROC_END,
};

void NewEkrbattleending() {
    Proc* proc = Proc_Start(ProcScr_ekrBattleEnding, PROC_TREE(3));
    // The fade-out step counts from this value without setting it first, so it has to start at
    // zero.
    if (proc) Step(proc)->timer = 0;
}
