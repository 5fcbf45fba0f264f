// A 16 x 16 plain map of the tests' own over the test campaign's classes and items, with the
// computer phase's state cleared, for the AI script and staff tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/ai/aidecide.h"
#include "game/ai/aimove.h"
#include "game/ai/aiscript.h"
#include "game/ai/aistaff.h"
#include "game/bmap/action.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/data/content.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/bmap/bmmap_fixture.h"
#include "tools/testcart/testcart.h"

namespace aiscripttest {

enum : int { kLord = 1, kRiderChar = 2, kPickChar = 3, kSoldier = 0x80 };
enum : int { kSwordfighter = 0x01, kRider = 0x05, kThief = 0x0D };
enum : int { kIronSword = 0x01, kIronLance = 0x14, kVulnerary = 0x6C, kLockpick = 0x6B };
enum : int { kPlain = 1, kForest = 12 };

class AiFixture : public testing::Test {
protected:
    void SetUp() override {
        LoadContentTables();
        saved_ = bmmaptest::SaveBmMap();
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        std::memset(&gActionData, 0, sizeof(gActionData));
        std::memset(&gAiState, 0, sizeof(gAiState));
        AiClearDecision();
        gAiLeaderScriptDepth = 0;
        gPlaySt.faction = FACTION_RED;
        gPlaySt.chapterTurnNumber = 3;
        gAiState.flags = AI_FLAG_NORMAL;
        gAiState.cmdTolerance = 255;
        gActiveUnit = nullptr;
        InitRN(0x1234);
        SetOpenMap(16, 16, kPlain);
    }

    void TearDown() override {
        InitUnits();
        LoadContentTables();
        bmmaptest::RestoreBmMap(saved_);
        gActiveUnit = nullptr;
        std::memset(&gAiState, 0, sizeof(gAiState));
        AiClearDecision();
    }

    void SetOpenMap(int width, int height, int terrain) { bmmaptest::SetOpenBmMap(pools_, width, height, terrain); }

    // A unit of the campaign at (x, y) with its class's ranks and these items, on the unit grid.
    static Unit* PutUnit(int index, int charId, int classId, int x, int y, std::initializer_list<int> items = {}) {
        return bmmaptest::PutClassUnit(index, charId, classId, x, y, items, true);
    }

    // Makes the unit the one being decided, as the decide task does.
    static void Activate(Unit* unit) {
        gActiveUnit = unit;
        gActiveUnitId = unit->index;
        gAiState.decideState = 2;
        gAiState.healThresholdOverride = 0;
        gAiState.dangerMapFilled = 0;
        AiInitDangerMap();
        AiClearDecision();
    }

    static void MoveTo(Unit* unit, int x, int y) {
        gBmMapUnit[unit->yPos][unit->xPos] = 0;
        unit->xPos = (s8)x;
        unit->yPos = (s8)y;
        gBmMapUnit[y][x] = unit->index;
    }

    static int Distance(int x1, int y1, int x2, int y2) { return abs(x1 - x2) + abs(y1 - y2); }

private:
    static constexpr int kGridCount = bmmaptest::kBmMapGridCount;
    bmmaptest::SavedBmMap saved_;
    std::vector<u8*> pools_[kGridCount];
};

}  // namespace aiscripttest
