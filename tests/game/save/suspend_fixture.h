// A working save memory with a fresh global record and cleared running-game records, for the
// suspend and extra-map tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/action.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/rng.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace suspendtest {

inline u8* Sram() { return HlvPtr<u8>(HLV_SRAM_BASE); }

class SaveMemoryTest : public testing::Test {
protected:
    void SetUp() override {
        // The fill comes before SramInit and InitGlobalSaveInfodata so that the fresh global
        // record survives it, while no block written by an earlier test still reads as valid.
        std::memset(Sram(), 0xFF, HLV_SRAM_USED);
        SramInit();
        InitGlobalSaveInfodata();
        InitUnits();
        ClearTraps();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        std::memset(&gActionData, 0, sizeof(gActionData));
        static const u16 kSeeds[3] = {0x1234, 0x5678, 0x9ABC};
        LoadRNState(kSeeds);
        // The chosen slot is kept outside save memory, so the 0xFF fill does not reach it; without
        // this line a slot picked in an earlier test would carry over.
        gSuspendSaveIdOffset = kNoSuspendSlot;
    }

    // Changes byte 99 without resealing the record, which stays valid because its checksum covers
    // bytes 0 to 79.
    static void SetSuspendSlotByte(u8 value) { Sram()[kSramOffGlobalSaveInfo + 99] = value; }
    static u8 SuspendSlotByte() { return Sram()[kSramOffGlobalSaveInfo + 99]; }
    static u8* SlotData(int slot) { return Sram() + (slot ? kSramOffSuspend1 : kSramOffSuspend0); }
};

}  // namespace suspendtest
