// The game's entry: prepares RAM and the interrupt hardware, brings the engine services up
// in their fixed order, starts game control and then runs the main update once per frame.
#include "game/engine/game_entry.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/mu.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/rng.h"
#include "game/engine/text.h"
#include "game/save/savedata.h"
#include "game/worldmap/gmap.h"
#include "port/bios.h"
#include "port/frame.h"
#include "port/ramfunc.h"
#include "port/sound_driver.h"
#include "port/ostravel/ostravel_settings.h"
#include "port/ostravel/ostravel_rando.h"

constexpr int kIrqSlots = 14;
constexpr u32 kIrqMainRom = 0x080000FC;          // the handheld's interrupt dispatcher in the image
constexpr u16 kWaitStateSetting = 0x45B4;
constexpr u8 kShadowVBlankIrq = 0x08, kShadowVCountIrq = 0x20;
constexpr u16 kComboABRL = 0x0303, kComboABSelectStart = 0x000F;

// ---- Interrupt table ----

void DummyIRQRoutine() {}

void StoreIRQToIRAM() {
    for (int i = 0; i < kIrqSlots; i++) gIRQHandlers[i] = DummyIRQRoutine;
    CpuFastSet(HlvPtr<const void>(kIrqMainRom), IntrMain_Buffer, 512);
    gBiosIntrVector = (IrqHandler)(void*)IntrMain_Buffer;
}

void SetIRQHandler(int slot, IrqHandler fn) { gIRQHandlers[slot] = fn; }

void SetInterrupt_LCDVBlank(IrqHandler fn) {
    if (fn) {
        gLCDControlBuffer.dispstat |= kShadowVBlankIrq;
        gIRQHandlers[0] = fn;
        REG_IE = REG_IE | 0x0001;
        PortIrqTakePending();
    } else {
        gLCDControlBuffer.dispstat &= (u8)~kShadowVBlankIrq;
        REG_IE = REG_IE & (u16)~0x0001;
    }
}

void SetInterrupt_LCDVCountMatch(IrqHandler fn) {
    if (fn) {
        gLCDControlBuffer.dispstat |= kShadowVCountIrq;
        gIRQHandlers[2] = fn;
        REG_IE = REG_IE | 0x0004;
        PortIrqTakePending();
    } else {
        gLCDControlBuffer.dispstat &= (u8)~kShadowVCountIrq;
        REG_IE = REG_IE & (u16)~0x0004;
        gLCDControlBuffer.vcount = 0;
    }
}

void SetNextVCount(int line) { REG_DISPSTAT = (u16)((REG_DISPSTAT & 0x00FF) | ((u32)line << 8)); }
void SetLCDVCountSetting(int line) { gLCDControlBuffer.vcount = (u8)line; }

// ---- Main update and soft reset ----

void SetMainUpdateRoutine(MainCallback fn) { gMainCallback = fn; }

void ExecMainUpdate() {
    if (gMainCallback) gMainCallback();
}

void SetSoftwareResetFlag(u8 flag) { gSoftwareResetFlag = flag; }
int IsSoftwareReset() { return gSoftwareResetFlag; }
void EnableKeyComboResetEN() { gKeyComboResetEN = 1; }
void DisableKeyComboResetEN() { gKeyComboResetEN = 0; }
int CheckCanKeyComboReset() { return gKeyComboResetEN; }

void SoftResetIfKeyComboPressed() {
    if (!gKeyComboResetEN) return;
    u16 held = gKeyStatusPtr->heldKeys;
    // Exactly the combination: one more key held defeats it.
    if (held == kComboABRL || held == kComboABSelectStart) SoftReset(0);
}

// ---- Entry ----

void HlxMain_Boot() {
    static const u32 kZero = 0;
    // IWRAM but its top 128 bytes, where the BIOS keeps its words.
    PortDmaSet(3, &kZero, HlvPtr(HLV_IWRAM_BASE), 0x80000000u | (1u << 26) | (2u << 23) | 8160u);
    CpuFastSet(&kZero, HlvPtr(HLV_EWRAM_BASE), 0x01010000u);

    // A power-on leaves the wait-state register 0; a soft reset keeps the value written below.
    bool reset = REG_WAITCNT != 0;
    SetSoftwareResetFlag(reset ? 1 : 0);
    if (reset) RegisterRamReset(0xFFFFFFFDu);
    REG_WAITCNT = kWaitStateSetting;

    StoreIRQToIRAM();
    SetInterrupt_LCDVBlank(nullptr);
    REG_DISPSTAT = 0x0008;
    REG_IME = 1;

    ResetKeyStatus(gKeyStatusPtr);
    UpdateKeyStatus(gKeyStatusPtr);
    StoreRoutinesToIRAM();
    SramInit();
    Proc_Init();
    AP_ClearAll();
    InitMus();
    // Every power-on and soft reset starts both generators from the same state.
    SetLCGRNValue(0x42D690E9u);
    InitRN((int)AdvanceGetLCGRNValue());
    DisableKeyComboResetEN();
    EraseInvalidSaveData();
    EraseSramDataIfInvalid();
    sx4SoundInit();
    Sound_SetDefaultMaxNumChannels();
    SetInterrupt_LCDVBlank(OnVBlank);
    GmDataInit();
    SetLang(1);
    ResetText();
    Ostravel_LoadSettings();
    Ostravel_RandoBoot();
    StartGame();
}

void HlxMain() {
    HlxMain_Boot();
    // Each pass is one frame: the main callback ends with the wait for the vertical blank.
    for (;;) {
        ExecMainUpdate();
        SoftResetIfKeyComboPressed();
    }
}
