// The arena match and the promotion shown outside the map: both run the battle scene's own
// states, gauge and info window between a fade from black and a fade to black.
#include "game/banim/ekrarena.h"
#include <cstring>
#include "game/banim/ekrbackground.h"
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrentry.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/bmap/bmmain.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/startup.h"

static EkrStepProc* Step(Proc* proc) { return reinterpret_cast<EkrStepProc*>(proc); }

// A graphic named only by its symbol; null (logged once) when the asset table gives none.
static const void* ArenaAsset(const char* symbol) {
    const void* p = FindContentAsset(symbol);
    if (!p) PORT_LOG_LIMITED(1, "[banim] no cartridge place for %s: the arena background shows nothing\n", symbol);
    return p;
}

// Unpacks an LZ77 stream whose size fits the room it goes to; false (logged) otherwise.
static bool UnpackInto(const void* packed, void* dst, u32 room, const char* what) {
    u32 size = *static_cast<const u32*>(packed) >> 8;
    if (size > room) {
        PORT_LOG_LIMITED(2, "[banim] the arena's %s unpacks to %u bytes, more than its %u: not shown\n", what,
                         (unsigned)size, (unsigned)room);
        return false;
    }
    LZ77UnComp(packed, dst);
    return true;
}

// ---- Fades ----

// The palette as it is now becomes the undimmed copy the fades read.
static void SavePalette() { memcpy(gEfxPal, gPaletteBuffer, sizeof gEfxPal); }

static void ShowPaletteAtLevel(int level) {
    memcpy(gPaletteBuffer, gEfxPal, sizeof gEfxPal);
    EfxPalBlackInOut(gPaletteBuffer, 0, 32, level);
    EnablePaletteSync();
}

// One frame of a 17-frame fade; true after its last frame.
static bool FadeStep(EkrStepProc* p, int from, int to) {
    ShowPaletteAtLevel(Interpolate(0, from, to, p->timer, p->duration));
    return ++p->timer > p->duration;
}

// ---- The arena background and its colours ----

void EkrArena_ChangeBg3Offset(int x) {
    BG_SetPosition(3, x & 7, 0);
    int column = x >> 3;
    for (int row = 0; row < 22; row++) {
        for (int col = 0; col < 32; col++) {
            int src = column + col;
            bool inside = row < kArenaBgHeight && src >= 0 && src < kArenaBgStride;
            gBG3TilemapBuffer[row * 32 + col] = inside ? gTmB_Banim[row * kArenaBgStride + src] : 0;
        }
    }
    BG_EnableSyncByMask(8);
}

// The 46 x 20 arena map unpacked and laid with palette 6 into the work map.
static void LoadArenaMap() {
    memset(gTmB_Banim, 0, sizeof gTmB_Banim);
    const void* tsa = ArenaAsset("Tsa_ArenaBattleBg");
    if (!tsa) return;
    if (!UnpackInto(tsa, gEkrTsaBuffer, kArenaBgWidth * kArenaBgHeight * 2, "map")) return;
    for (int row = 0; row < kArenaBgHeight; row++)
        for (int col = 0; col < kArenaBgWidth; col++)
            gTmB_Banim[row * kArenaBgStride + col] = (u16)((gEkrTsaBuffer[row * kArenaBgWidth + col] & 0x0FFF) | 6 << 12);
}

// Colour set n (128 bytes: BG palettes 6 to 9) of the arena's sets; null past the end.
static const void* ArenaColourSet(int n) {
    u32 array = FindContentAssetAddress("PalArray_ArenaBattleBg");
    if (array == 0 || n < 0 || n > 2) return nullptr;
    u32 entry = HlvPtr<const u32>(array)[n];
    return entry >= 0x08000000 && entry < 0x0A000000 ? HlvPtr<const void>(entry) : nullptr;
}

struct EkrTogiColorProc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;          // 0x2C
    u8 pad2E[2];
    s32 cursor;         // 0x30
    const u16* frames;  // 0x34
    u32 sets;           // 0x38: the colour sets' pointer array
};
static_assert(sizeof(EkrTogiColorProc) <= 108 && offsetof(EkrTogiColorProc, cursor) == 0x30);

// Each set shows 10 frames, then the cycle starts again.
static const u16 kArenaColourFrames[] = {0, 10, 1, 10, 2, 10, 0xFFFE, 0};

static void ekrTogiColor_Loop(Proc* proc) {
    EkrTogiColorProc* p = reinterpret_cast<EkrTogiColorProc*>(proc);
    s16 cursor = (s16)p->cursor;
    int set = EfxAdvanceFrameLut(&p->timer, &cursor, p->frames);
    p->cursor = cursor;
    if (set < 0) return;
    if (const void* colours = ArenaColourSet(set)) {
        CopyToPaletteBuffer(colours, 6 * 32, 128);
        EnablePaletteSync();
    }
}

static void ekrTogiColor_OnEnd(Proc*) { gpProcEkrTogiColor = nullptr; }

const ProcCmd ProcScr_ekrTogiColor[] = {
    PROC_NAME("ekrTogiColor"),
    PROC_ONEND(ekrTogiColor_OnEnd),
    PROC_REPEAT(ekrTogiColor_Loop),
    PROC_END,
};

static void NewEkrTogiColor() {
    EkrTogiColorProc* p = reinterpret_cast<EkrTogiColorProc*>(Proc_Start(ProcScr_ekrTogiColor, PROC_TREE(3)));
    gpProcEkrTogiColor = reinterpret_cast<Proc*>(p);
    if (!p) return;
    p->timer = 0;
    p->cursor = 0;
    p->frames = kArenaColourFrames;
    p->sets = FindContentAssetAddress("PalArray_ArenaBattleBg");
}

// ---- The arena's start ----

// The scene's windows and state machine over a cleared screen (both variants).
static void StartSceneParts() {
    EfxClearScreenFx();
    UpdateBanimFrame();
    NewEkrGauge();
    NewEkrDispUP();
    NewEkrBattle();
}

static void BlackOut() {
    SavePalette();
    memset(gPaletteBuffer, 0, 1024);
    EnablePaletteSync();
}

static void ekrTogiInit_Init(Proc* proc) {
    ClearSprites();
    gEkrInitPosReal = gEkrInitialHitSide;
    StartSceneParts();
    if (const void* colours = ArenaColourSet(0)) CopyToPaletteBuffer(colours, 6 * 32, 128);
    BlackOut();
    Proc_Break(proc);
}

static void ekrTogiInit_LoadGfx(Proc* proc) {
    // The tiles have BG VRAM from 0x06008000 up to the sprites' at 0x06010000.
    if (const void* tiles = ArenaAsset("Img_ArenaBattleBg")) UnpackInto(tiles, HlvPtr<void>(0x06008000), 0x8000, "tiles");
    LoadArenaMap();
    EkrArena_ChangeBg3Offset(0);
    BG_EnableSyncByMask(8);
    EkrStepProc* p = Step(proc);
    p->timer = 0;
    p->duration = kEkrVariantFadeFrames - 1;
    EfxPlaySE(142, 256);
    Proc_Break(proc);
}

static void ekrVariant_FadeIn(Proc* proc) {
    if (FadeStep(Step(proc), 16, 0)) Proc_Break(proc);
}

static void ekrTogiInit_End(Proc* proc) {
    NewEkrTogiColor();
    Proc_Break(proc);
}

const ProcCmd ProcScr_ekrTogiInit[] = {
    PROC_NAME("ekrTogiInitPROC"),
    PROC_REPEAT(ekrTogiInit_Init),
    PROC_REPEAT(ekrTogiInit_LoadGfx),
    PROC_REPEAT(ekrVariant_FadeIn),
    PROC_REPEAT(ekrTogiInit_End),
    PROC_END,
};

// ---- The ends of both variants ----

static void ekrVariantEnd_Init(Proc* proc) {
    SavePalette();
    EkrStepProc* p = Step(proc);
    p->timer = 0;
    p->duration = kEkrVariantFadeFrames - 1;
    Proc_Break(proc);
}

static void ekrVariantEnd_Loop(Proc* proc) {
    if (FadeStep(Step(proc), 0, 16)) Proc_Break(proc);
}

// Back to the screens the scene came from: the game unlocked, the map's frame routine.
static void ekrVariantEnd_End(Proc* proc) {
    EndEkrBattleDeamon();
    EndEkrGauge();
    SetMainUpdateRoutine(__wrap_OnMain);
    SetInterrupt_LCDVBlank(OnVBlank);
    PORT_LOG_LIMITED(8, "[banim] the %s scene is over\n", gBaArenaFlag ? "arena" : "off-map promotion");
    Proc_Break(proc);
}

const ProcCmd ProcScr_ekrTogiEnd[] = {
    PROC_NAME("ekrTogiEndPROC"),
    PROC_REPEAT(ekrVariantEnd_Init),
    PROC_REPEAT(ekrVariantEnd_Loop),
    PROC_REPEAT(ekrVariantEnd_End),
    PROC_END,
};

// ---- The off-map promotion's start ----

static void ekrHenseiInit_Init(Proc* proc) {
    ClearSprites();
    StartSceneParts();
    PutBanimBG(gBanimBG - 1);
    BlackOut();
    Proc_Break(proc);
}

// The old class is not shown: only the right half of the gauge and the info window.
static void ekrHenseiInit_HideLeft(Proc* proc) {
    if (gpProcEkrGauge) reinterpret_cast<EkrGaugeProc*>(gpProcEkrGauge)->leftHidden = 1;
    if (gpProcEkrDispUP) reinterpret_cast<EkrDispUPProc*>(gpProcEkrDispUP)->leftHidden = 1;
    EkrStepProc* p = Step(proc);
    p->timer = 0;
    p->duration = kEkrVariantFadeFrames - 1;
    Proc_Break(proc);
}

static void ekrHenseiInit_End(Proc* proc) { Proc_Break(proc); }

const ProcCmd ProcScr_ekrHenseiInit[] = {
    PROC_NAME("ekrHenseiInitPROC"),
    PROC_REPEAT(ekrHenseiInit_Init),
    PROC_REPEAT(ekrHenseiInit_HideLeft),
    PROC_REPEAT(ekrVariant_FadeIn),
    PROC_REPEAT(ekrHenseiInit_End),
    PROC_END,
};

const ProcCmd ProcScr_ekrHenseiEnd[] = {
    PROC_NAME("ekrHenseiEndPROC"),
    PROC_REPEAT(ekrVariantEnd_Init),
    PROC_REPEAT(ekrVariantEnd_Loop),
    PROC_REPEAT(ekrVariantEnd_End),
    PROC_END,
};

// ---- Entering and leaving ----

// The map's frame routine keeps running until the scene's state machine installs its own.
static void BeginVariant(const ProcCmd* script) {
    NewEkrBattleDeamon();
    AnimClearAll();
    gEkrInitPosReal = GetBanimInitPosReal();
    Proc_Start(script, PROC_TREE(3));
    SetPrimaryHBlankHandler(nullptr);
}

void BeginAnimsOnBattle_Arena() { BeginVariant(ProcScr_ekrTogiInit); }
void BeginAnimsOnBattle_Hensei() { BeginVariant(ProcScr_ekrHenseiInit); }

void ExecBattleAnimArenaExit() {
    AnimClearAll();
    Proc_Start(ProcScr_ekrTogiEnd, PROC_TREE(3));
    if (gpProcEkrTogiColor) Proc_End(gpProcEkrTogiColor);
    SetMainUpdateRoutine(MainUpdateEkrScreen);
    DeleteEach6C_efxStatusUnit();
}

void ExecEkrHenseiEnd() {
    AnimClearAll();
    Proc_Start(ProcScr_ekrHenseiEnd, PROC_TREE(3));
    SetMainUpdateRoutine(MainUpdateEkrScreen);
}
