// The boot screens: the notice waits for a button (at most a minute), then the two logos fade
// in and out. On a first boot only the developer logo can be cut short (B or Start); after a
// soft reset the notice is left out and both logos can be.
#include "game/opening/boot_screens.h"
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"

static BootScreensProc* Boot(Proc* proc) { return reinterpret_cast<BootScreensProc*>(proc); }

enum { BOOT_LABEL_SKIP = 0, BOOT_LABEL_END = 1, BOOT_LABEL_LOGOS = 999 };

constexpr int kFadeFrames = 30;
constexpr int kTessarynFadeOutFrames = 40;
constexpr u16 kAllKeys = 0x3FF;

void ShowLayers(int mask) {
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x1F00) | (mask & 0x1F) << 8);
}

void OpAnimHS_BrightenPalette(const u16* src, int firstBank, int count, int num, int den) {
    u16* dst = gPaletteBuffer + 16 * firstBank;
    for (int i = 0; i < 16 * count; i++) {
        u16 c = src[i];
        if (num < den) {
            int r = (c & 0x1F) * num / den, g = (c >> 5 & 0x1F) * num / den, b = (c >> 10 & 0x1F) * num / den;
            c = (u16)(r | g << 5 | b << 10);
        }
        dst[i] = c;
    }
    EnablePaletteSync();
}

static void SetBlackPalette() {
    for (int i = 0; i < 512; i++) gPaletteBuffer[i] = 0;
    EnablePaletteSync();
}

// Unpacks a tilemap into the shared work buffer and writes it into a BG's tilemap buffer.
static void PutTilemap(int bg, u32 tsa, u16 base) {
    Decompress(HlvPtr<const void>(tsa), gGenericBuffer);
    CallARM_FillTileRect(BG_GetMapBuffer(bg), gGenericBuffer, base);
}

// The display as each screen starts it: the music fading, the default backgrounds, nothing shown.
static void ResetBootDisplay() {
    Sound_FadeOutBGM(1);
    SetupBackgrounds(nullptr);
    SetPrimaryHBlankHandler(nullptr);
    ShowLayers(0);
}

// The skip: on the developer logo, or on either logo after a soft reset, B or Start.
static void TryTickHSScreenExit(Proc* proc) {
    if ((Boot(proc)->status == 2 || IsSoftwareReset()) && (gKeyStatusPtr->newKeys & (B_BUTTON | START_BUTTON)))
        Proc_Goto(proc, BOOT_LABEL_SKIP);
}

// ---- Routines of the script ----

static void SetOpAnimHsStatus0(Proc* proc) { Boot(proc)->status = 0; }
static void SetOpAnimHsStatus1(Proc* proc) { Boot(proc)->status = 1; }
static void SetOpAnimHsStatus2(Proc* proc) { Boot(proc)->status = 2; }

static void PrepareHealthAndSafetyScreen(Proc* proc) {
    if (IsSoftwareReset() == 1) {
        Proc_Goto(proc, BOOT_LABEL_LOGOS);
        return;
    }
    ResetBootDisplay();
    Decompress(HlvPtr<const void>(kRomImgOpAnimHealthSafetyScreen), HlvPtr<void>(HLV_VRAM_BASE));
    PutTilemap(1, kRomTsaOpAnimHealthSafetyScreenBG1, 0);
    PutTilemap(0, kRomTsaOpAnimHealthSafetyScreenBG0, 0);
    SetBlackPalette();
    BG_EnableSyncByMask(0x3);
    ShowLayers(0x02);
    Boot(proc)->counter = 0;
    SetKeyStatus_IgnoreMask(kAllKeys);
}

// A fade step: counter + 1, the banks scaled by counter / frames (fading in) or by
// (frames - counter) / frames (out); at the end, the pause that follows.
static bool FadeStep(Proc* proc, u32 palette, int firstBank, int count, int frames, bool in, int delayAfter) {
    BootScreensProc* boot = Boot(proc);
    boot->counter++;
    OpAnimHS_BrightenPalette(HlvPtr<const u16>(palette), firstBank, count, in ? boot->counter : frames - boot->counter,
                             frames);
    if (boot->counter < frames) return false;
    boot->delay = delayAfter;
    Proc_Break(proc);
    return true;
}

static void GameIntroHealthSafetyFadeIN(Proc* proc) {
    FadeStep(proc, kRomPalOpAnimHealthSafetyScreen, 0, 1, kFadeFrames, true, 90);
}

static void GameEarlyStartDelay(Proc* proc) {
    BootScreensProc* boot = Boot(proc);
    if (--boot->delay <= 0) {
        boot->counter = 0;
        Proc_Break(proc);
    }
    TryTickHSScreenExit(proc);
}

static void GameIntroHealthSafetyWaitButton(Proc* proc) {
    BootScreensProc* boot = Boot(proc);
    if (boot->counter == 0) {
        ShowLayers(0x03);
        SetBlendTargetA(1, 0, 0, 0, 0);
        SetKeyStatus_IgnoreMask(0);
        // A key held through the ignored frames reads as held from here on, not as a new press
        // once it is seen again.
        gKeyStatusPtr->heldKeys |= (u16)(~REG_KEYINPUT & kAllKeys);
    }
    boot->counter++;
    int evy = 16 - (boot->counter % 64 >> 1);
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, evy < 0 ? -evy : evy);
    if ((gKeyStatusPtr->newKeys & kAllKeys) || boot->counter >= kHealthSafetyWaitFrames) {
        boot->counter = 0;
        ShowLayers(0x02);
        SetBlendTargetA(0, 0, 0, 0, 0);
        SetBlendTargetB(0, 0, 0, 0, 0);
        SetBlendConfig(BLEND_OFF, 0, 0, 0);
        Proc_Break(proc);
    }
}

static void GameIntroHealthSafetyFadeOUT(Proc* proc) {
    FadeStep(proc, kRomPalOpAnimHealthSafetyScreen, 0, 1, kFadeFrames, false, 40);
}

static void GameIntroPrepareKaldrinfx(Proc* proc) {
    ResetBootDisplay();
    Decompress(HlvPtr<const void>(kRomImgGameIntroKaldrin), HlvPtr<void>(HLV_VRAM_BASE));
    PutTilemap(0, kRomTsaGameIntroKaldrin, 0);
    Decompress(HlvPtr<const void>(kRomImgTessaryn), HlvPtr<void>(HLV_VRAM_BASE + 0x2000));
    PutTilemap(1, kRomTsaTessaryn, 0x1100);
    SetBlackPalette();
    BG_EnableSyncByMask(0x3);
    ShowLayers(0x01);
    Boot(proc)->counter = 0;
}

static void GameIntroKaldrinFadeIN(Proc* proc) {
    if (Boot(proc)->counter == 0) ShowLayers(0x01);
    FadeStep(proc, kRomPalGameIntroKaldrin, 0, 1, kFadeFrames, true, 60);
    TryTickHSScreenExit(proc);
}

static void GameIntroKaldrinFadeOUT(Proc* proc) {
    FadeStep(proc, kRomPalGameIntroKaldrin, 0, 1, kFadeFrames, false, 40);
    TryTickHSScreenExit(proc);
}

static void GameIntro_EnableKeyComboReset(Proc*) { EnableKeyComboResetEN(); }

static void GameIntroTessarynFadeIN(Proc* proc) {
    if (Boot(proc)->counter == 0) ShowLayers(0x02);
    FadeStep(proc, kRomPalTessaryn, 1, 3, kFadeFrames, true, 60);
    TryTickHSScreenExit(proc);
}

static void GameIntroTessarynFadeOUT(Proc* proc) {
    FadeStep(proc, kRomPalTessaryn, 1, 3, kTessarynFadeOutFrames, false, 60);
    TryTickHSScreenExit(proc);
}

static void OpAnimHS_InitFadeToBlack(Proc* proc) {
    u16* saved = HlvPtr<u16>(kBootFadeBuffer);
    for (int i = 0; i < 512; i++) saved[i] = gPaletteBuffer[i];
    Boot(proc)->counter = 4;
}

static void OpAnimHS_FadeToBlackLoop(Proc* proc) {
    BootScreensProc* boot = Boot(proc);
    boot->counter--;
    if (boot->counter > 0) {
        OpAnimHS_BrightenPalette(HlvPtr<const u16>(kBootFadeBuffer), 0, 32, boot->counter, 4);
        return;
    }
    SetBlackPalette();
    Proc_Break(proc);
}

// clang-format off
const ProcCmd ProcScr_GameEarlyStartUI[] = {
    PROC_SLEEP(0),
    PROC_CALL(SetOpAnimHsStatus0),
    PROC_CALL(PrepareHealthAndSafetyScreen),
    PROC_REPEAT(GameIntroHealthSafetyFadeIN),
    PROC_REPEAT(GameEarlyStartDelay),
    PROC_REPEAT(GameIntroHealthSafetyWaitButton),
    PROC_REPEAT(GameIntroHealthSafetyFadeOUT),
    PROC_REPEAT(GameEarlyStartDelay),

PROC_LABEL(BOOT_LABEL_LOGOS),
    PROC_CALL(GameIntroPrepareKaldrinfx),
    PROC_CALL(SetOpAnimHsStatus1),
    PROC_REPEAT(GameIntroKaldrinFadeIN),
    PROC_REPEAT(GameEarlyStartDelay),
    PROC_REPEAT(GameIntroKaldrinFadeOUT),
    PROC_REPEAT(GameEarlyStartDelay),
    PROC_CALL(GameIntro_EnableKeyComboReset),
    PROC_CALL(SetOpAnimHsStatus2),
    PROC_REPEAT(GameIntroTessarynFadeIN),
    PROC_REPEAT(GameEarlyStartDelay),
    PROC_REPEAT(GameIntroTessarynFadeOUT),
    PROC_REPEAT(GameEarlyStartDelay),
    PROC_GOTO(BOOT_LABEL_END),

PROC_LABEL(BOOT_LABEL_SKIP),
    PROC_CALL(GameIntro_EnableKeyComboReset),
    PROC_CALL(OpAnimHS_InitFadeToBlack),
    PROC_REPEAT(OpAnimHS_FadeToBlackLoop),

PROC_LABEL(BOOT_LABEL_END),
    PROC_END,
};
// clang-format on
