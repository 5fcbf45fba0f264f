// The phase banner.
#include "game/ui/phaseintro.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "game/engine/menu.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/ui/playerphase.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_mapui.h"
#include "port/render_wide.h"

namespace {

// Plays the banner as one parent task with three children: the title, the squares and the dark
// band, while the title starts the emblem as its own child. The children share four blend weight
// bytes at 0x38 to 0x3B of gBmSt: the title moves the first pair, the band the second. Three
// scanline handlers copy those bytes to the blend registers, so BG0 and BG1 fade separately on one
// screen. The parent polls until the three children are gone, then removes the handler and the
// window before the map song starts.
constexpr int kSongPhaseJingle = 115;
constexpr u32 kEmblemVram = 0x06014000, kSquaresVram = 0x06002000, kTitleVram = 0x06002800;
constexpr int kBannerPal = 5, kEmblemObjPal = 2;
// The tile numbers follow from the load addresses at 32 bytes a tile: 0x2800 / 32 is tile 0x140
// here, and 0x2000 / 32 gives the 0x100 used by PutSquares. Moving one means changing the other.
// The top digit is the palette, kBannerPal.
constexpr u16 kTitleTileBase = 0x5140;
constexpr int kTitleRow = 9, kTitleTiles = 96;
constexpr u16 kBlendBg1 = 0x3C42, kBlendBg0 = 0x3E41;
constexpr u16 kEmblemTile = 0x2600;

PhaseIntroProc* Intro(Proc* proc) { return reinterpret_cast<PhaseIntroProc*>(proc); }
u8* BmBytes() { return reinterpret_cast<u8*>(&gBmSt); }
// BLDALPHA takes the first target's weight in its low byte and the second target's in its high
// byte, so weights of 7 and 9 become 0x0907.
u16 Weights(int at) { return (u16)(BmBytes()[at] | BmBytes()[at + 1] << 8); }

void PhaseIntroVMatchLo();
void PhaseIntroVMatchMid();
void PhaseIntroVMatchHi() {
    HLV_REG16(REG_ADDR_BLDCNT) = kBlendBg1;
    HLV_REG16(REG_ADDR_BLDALPHA) = Weights(0x3A);
    SetNextVCount(72);
    SetInterrupt_LCDVCountMatch(PhaseIntroVMatchMid);
}
void PhaseIntroVMatchMid() {
    HLV_REG16(REG_ADDR_BLDCNT) = kBlendBg0;
    HLV_REG16(REG_ADDR_BLDALPHA) = Weights(0x38);
    SetNextVCount(96);
    SetInterrupt_LCDVCountMatch(PhaseIntroVMatchLo);
}
void PhaseIntroVMatchLo() {
    HLV_REG16(REG_ADDR_BLDCNT) = kBlendBg1;
    HLV_REG16(REG_ADDR_BLDALPHA) = Weights(0x3A);
    SetNextVCount(0);
    SetInterrupt_LCDVCountMatch(PhaseIntroVMatchHi);
}

void PhaseIntro_EndIfNoUnits(Proc* proc) {
    // Ending here comes before the children and the song step, so a faction with nobody able to
    // act gets neither banner nor song start from this script.
    if (GetPhaseAbleUnitCount(gPlaySt.faction) == 0) Proc_End(proc);
}

void PhaseIntro_InitGraphics(Proc*) {
    u32 image = 0, palette = 0;
    switch (gPlaySt.faction) {
    case 0x00: image = kImgPhaseChangePlayer; palette = kPalPhaseChangePlayer; break;
    case 0x80: image = kImgPhaseChangeEnemy; palette = kPalPhaseChangeEnemy; break;
    case 0x40: image = kImgPhaseChangeOther; palette = kPalPhaseChangeOther; break;
    default: break;
    }
    if (!image) return;
    Decompress(HlvPtr<const void>(kImgPhaseChangeUnk), HlvPtr<void>(kEmblemVram));
    Decompress(HlvPtr<const void>(kImgPhaseChangeSquares), HlvPtr<void>(kSquaresVram));
    Decompress(HlvPtr<const void>(image), HlvPtr<void>(kTitleVram));
    // The same 32 bytes go in twice, because the title and squares are background tiles and the
    // emblem is a sprite. Sprite palettes follow the 16 background ones, so the second copy lands
    // at byte 18 * 32 = 576.
    CopyToPaletteBuffer(HlvPtr<const void>(palette), kBannerPal * 32, 32);
    CopyToPaletteBuffer(HlvPtr<const void>(palette), (16 + kEmblemObjPal) * 32, 32);
}

void PhaseIntro_InitDisp(Proc*) {
    gLCDControlBuffer.dispcnt |= 0x3000;   // sprites and window 0
    // The window starts as the full 240 x 160 screen, which hides the squares on BG1 until the
    // band task narrows it.
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winV[0] = 160;
    gLCDControlBuffer.winV[1] = 0;
    gLCDControlBuffer.winInOut[0] = 0x3D;   // inside: all but BG1, with the colour effect
    gLCDControlBuffer.winInOut[2] = 0x3F;   // outside: all six
    SetBlendConfig(1, 0, 16, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 1, 1);
    // Weights of 0 and 16 make both layers invisible at first; the title and band tasks raise them
    // step by step.
    BmBytes()[0x3A] = 0;
    BmBytes()[0x3B] = 16;
    BmBytes()[0x38] = 0;
    BmBytes()[0x39] = 16;
    SetNextVCount(0);
    SetInterrupt_LCDVCountMatch(PhaseIntroVMatchHi);
}

bool AnyChildRuns() {
    // The emblem needs no test of its own, being a child of the title task.
    return Proc_Find(gProcScr_PhaseIntroText) || Proc_Find(gProcScr_PhaseIntroSquares) ||
           Proc_Find(gProcScr_PhaseIntroBlendBox);
}

void PhaseIntro_WaitForEnd(Proc* proc) {
    SetBlendConfig(1, BmBytes()[0x3A], BmBytes()[0x3B], 0);
    if (AnyChildRuns()) return;
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(3);
    // The handler has to go before the default colour effects are set, or it would write the
    // banner's blend over them again on the next frame.
    SetInterrupt_LCDVCountMatch(nullptr);
    for (int bg = 0; bg < 3; bg++) BG_SetPosition(bg, 0, 0);
    // The band's window and blend go with it: left on, they would hide BG1 (the menus'
    // frames) for the rest of the phase, its weight having come back to 0.
    gLCDControlBuffer.dispcnt &= (u16)~0x2000;
    SetDefaultColorEffects();
    Proc_Break(proc);
}

void CallStartMapSongBgm(Proc*) { StartMapSongBgm(); }

// ---- Title ----

void PhaseIntroInitText(Proc* proc) {
    // The music fades only when this phase's map song differs from the one playing; a shared song
    // carries on under the jingle.
    if (GetCurrentBgmSong() != Ostravel_RandoMapSongPeek(GetCurrentMapMusicIndex())) Sound_FadeOutBGM(4);
    PlayUiSoundEffect(kSongPhaseJingle);
    Intro(proc)->clock = 0;
}
void PhaseIntroText_PutTitle(Proc* proc) {
    for (int n = 0; n < kTitleTiles; n++) gBG0TilemapBuffer[kTitleRow * 32 + n % 32 + n / 32 * 32] = (u16)(kTitleTileBase + n);
    BG_EnableSyncByMask(1);
    Proc_Start(gProcScr_PhaseIntroUnk, proc);
    Intro(proc)->clock = 0;
}
void PhaseIntroText_SlideIn(Proc* proc) {
    PhaseIntroProc* p = Intro(proc);
    const int x = Interpolate(5, -28, -8, p->clock, 16);
    BG_SetPosition(0, x, 0);
    // The clock runs from 0 to 16, which is 17 calls for 16 weight steps, so the bounds keep the
    // last call from passing 16 or 0.
    if (BmBytes()[0x38] < 16) BmBytes()[0x38]++;
    if (BmBytes()[0x39] > 0) BmBytes()[0x39]--;
    if (++p->clock > 16) {
        // Hold counts on the same clock, so it must start again from 0.
        p->clock = 0;
        Proc_Break(proc);
    }
}
void PhaseIntroText_Hold(Proc* proc) {
    if (++Intro(proc)->clock >= 30) {
        Intro(proc)->clock = 0;
        Proc_Break(proc);
    }
}
void PhaseIntroText_SlideOut(Proc* proc) {
    PhaseIntroProc* p = Intro(proc);
    BG_SetPosition(0, Interpolate(2, -56, -28, p->clock, 16), 0);
    if (BmBytes()[0x38] > 0) BmBytes()[0x38]--;
    if (BmBytes()[0x39] < 16) BmBytes()[0x39]++;
    if (++p->clock > 16) Proc_Break(proc);
}
void PhaseIntroText_Clear(Proc*) {
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_EnableSyncByMask(1);
}

// ---- Emblem ----

// One affine 64 x 64 sprite (double size off, affine slot 0).
const u16 kObjEmblem[] = {1, 0x0100, 0xC000, 0};

void PhaseIntroUnk_Loop(Proc* proc) {
    PhaseIntroProc* p = Intro(proc);
    int scale;
    // The emblem grows over clocks 0 to 16, stays full size to 47, then shrinks until 63 and is
    // held small. That spans the title's 17 + 30 + 17 frames, so a change to those lengths needs
    // one here.
    if (p->clock <= 16) scale = Interpolate(4, 16, 256, p->clock, 16);
    else if (p->clock <= 47) scale = 256;
    else scale = Interpolate(2, 256, 16, p->clock - 47 > 16 ? 16 : p->clock - 47, 16);
    // Sprite affine values are inverse scales in 1/256 units: full size 256 gives 0x100, and scale
    // 16 gives 0x1000, one sixteenth of the size.
    const s16 inverse = (s16)(scale ? 0x10000 / scale : 0x1000);
    SetObjAffine(0, inverse, 0, 0, inverse);
    PutSprite(4, 0, 68, kObjEmblem, kEmblemTile | kEmblemObjPal << 12);
    PortWide_PushPhaseBand(68, kEmblemTile);
    p->clock++;
}

// ---- Squares ----

void PutSquares(int t, bool emptying) {
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 15; x++) {
            // Each of the 15 x 10 squares is 2 x 2 tiles, which covers the screen's 30 x 20.
            // Levels are even and each picture has four tiles, so level 6 starts at 0x100 + 3 * 4
            // = 0x10C.
            const int level = GetPhaseIntroSquareLevel(x, y, t, emptying);
            const u16 tile = (u16)(kBannerPal << 12 | (0x100 + level / 2 * 4));
            u16* at = gBG1TilemapBuffer + y * 2 * 32 + x * 2;
            at[0] = tile;
            at[1] = (u16)(tile + 1);
            at[32] = (u16)(tile + 2);
            at[33] = (u16)(tile + 3);
        }
    BG_EnableSyncByMask(2);
}
void PhaseIntroSquares_Init(Proc* proc) { Intro(proc)->step = 4; }
void PhaseIntroSquares_In(Proc* proc) {
    PhaseIntroProc* p = Intro(proc);
    PutSquares(p->step, false);
    if (++p->step > 33) {
        p->step = 0;
        Proc_Break(proc);
    }
}
void PhaseIntroSquares_Out(Proc* proc) {
    PhaseIntroProc* p = Intro(proc);
    PutSquares(p->step, true);
    // Step 35 must still be drawn: the upper right square reaches 0 only then, as 14 - 35 - 0 + 21
    // = 0.
    if (++p->step > 35) Proc_Break(proc);
}

// ---- Band ----

void PhaseIntroBlendBox_Init(Proc* proc) { Intro(proc)->step = 4; }
void PhaseIntroBlendBox_In(Proc* proc) {
    PhaseIntroProc* p = Intro(proc);
    // Over steps 4 to 31 the window's edges close from 24 and 144 to 68 and 100, while BG1's
    // weight climbs from 0 to 7.
    const int h = Interpolate(5, 16, 60, p->step - 4, 27);
    gLCDControlBuffer.winV[1] = (u8)(h + 8);
    gLCDControlBuffer.winV[0] = (u8)(160 - h);
    const int k = Interpolate(0, 0, 7, p->step - 4, 27);
    BmBytes()[0x3A] = (u8)k;
    BmBytes()[0x3B] = (u8)(16 - k);
    if (++p->step > 31) Proc_Break(proc);
}
void PhaseIntroBlendBox_Out(Proc* proc) {
    PhaseIntroProc* p = Intro(proc);
    // The step carries over from the In routine, which leaves 32, so the first frame here uses 31
    // and the band reopens down to step 0.
    if (--p->step < 0) {
        Proc_Break(proc);
        return;
    }
    const int h = Interpolate(5, 0, 60, p->step, 31);
    gLCDControlBuffer.winV[1] = (u8)(h + 8);
    gLCDControlBuffer.winV[0] = (u8)(160 - h);
    const int k = Interpolate(0, 0, 7, p->step, 31);
    BmBytes()[0x3A] = (u8)k;
    BmBytes()[0x3B] = (u8)(16 - k);
}

}  // namespace

const ProcCmd gProcScr_PhaseIntroUnk[] = {
    PROC_NAME("PhaseIntroEmblem"),
    PROC_REPEAT(PhaseIntroUnk_Loop),
    PROC_END,
};

const ProcCmd gProcScr_PhaseIntroText[] = {
    PROC_NAME("PhaseIntroText"),
    PROC_CALL(PhaseIntroInitText),
    PROC_SLEEP(6),
    PROC_CALL(PhaseIntroText_PutTitle),
    PROC_REPEAT(PhaseIntroText_SlideIn),
    PROC_REPEAT(PhaseIntroText_Hold),
    PROC_REPEAT(PhaseIntroText_SlideOut),
    PROC_CALL(PhaseIntroText_Clear),
    PROC_END,
};

const ProcCmd gProcScr_PhaseIntroSquares[] = {
    PROC_NAME("PhaseIntroSquares"),
    PROC_CALL(PhaseIntroSquares_Init),
    PROC_REPEAT(PhaseIntroSquares_In),
    PROC_REPEAT(PhaseIntroSquares_Out),
    PROC_END,
};

const ProcCmd gProcScr_PhaseIntroBlendBox[] = {
    PROC_NAME("PhaseIntroBlendBox"),
    PROC_CALL(PhaseIntroBlendBox_Init),
    PROC_REPEAT(PhaseIntroBlendBox_In),
    PROC_REPEAT(PhaseIntroBlendBox_Out),
    PROC_END,
};

// The graphics step precedes the children because the title and squares write map entries that
// point at the loaded tiles.
const ProcCmd ProcScr_PhaseIntro[] = {
    PROC_NAME("PhaseIntro"),
    PROC_CALL(PhaseIntro_EndIfNoUnits),
    PROC_CALL(PhaseIntro_InitGraphics),
    PROC_START_CHILD(gProcScr_PhaseIntroText),
    PROC_START_CHILD(gProcScr_PhaseIntroSquares),
    PROC_START_CHILD(gProcScr_PhaseIntroBlendBox),
    PROC_CALL(PhaseIntro_InitDisp),
    PROC_REPEAT(PhaseIntro_WaitForEnd),
    PROC_CALL(CallStartMapSongBgm),
    PROC_END,
};

int GetPhaseIntroSquareLevel(int x, int y, int t, bool emptying) {
    // The wave runs along x - y, from the lower left corner to the upper right. For square (14, 0)
    // at step 25, v is 10, so filling gives 6 and emptying gives 10. Odd results are rounded down,
    // since there is one picture for every two levels.
    int v = x - t - y + 21;
    v = v < 0 ? 0 : v > 16 ? 16 : v;
    const int level = emptying ? v : 16 - v;
    return level & ~1;
}
