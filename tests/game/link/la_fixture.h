// The arena battle's tests: the battle map with teams of soldiers in the sides' unit records.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/unit.h"
#include "game/link/labattle.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmain_fixture.h"

namespace latest {

class LaBattleTest : public bmaptest::BattleMapTest {
protected:
    // Side s's units s * 64 + 1 .. + n, each a soldier with an Iron Sword.
    static void Team(int side, int n, int hp = 20, int pow = 5) {
        for (int k = 1; k <= n; k++) {
            Unit* unit = GetUnit(side * 64 + k);
            std::memset(reinterpret_cast<u8*>(unit) + 4, 0, sizeof(Unit) - 4);
            unit->pCharacterData = GetCharacterData(0x80);
            unit->pClassData = GetClassData(1);
            unit->index = (u8)(side * 64 + k);
            unit->maxHP = unit->curHP = (s8)hp;
            unit->pow = (s8)pow;
            unit->ranks[0] = 1;
            unit->items[0] = (u16)(1 | 40 << 8);
        }
    }
    void SetUp() override {
        BattleMapTest::SetUp();
        InitUnits();
        std::memset(&gSioBmSt, 0, sizeof gSioBmSt);
        gSioBmSt.eliminations = 1;
    }
};

}  // namespace latest
