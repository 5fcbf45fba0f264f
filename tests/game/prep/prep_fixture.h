// The test chapter's map with a party put into the blue table, and frames of every task tree
// with keys pressed, for the preparation screens' tests.
#pragma once
#include <gtest/gtest.h>

#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace preptest {

class PrepScreenTest : public bmmaptest::BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        gPlaySt.route = 1;          // the early game: character 1 leads
        gPlaySt.config |= 0x02;     // no sounds
        ResetKeyStatus(gKeyStatusPtr);
    }
    // Blue unit `index` of the character, at (x, y).
    static Unit* Put(int index, int charId, u32 state = 0, int x = -1, int y = 1) {
        Unit* unit = GetUnit(index);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(1);
        unit->index = (u8)index;
        unit->state = state;
        unit->xPos = (s8)(x < 0 ? index : x);
        unit->yPos = (s8)y;
        unit->maxHP = unit->curHP = 20;
        return unit;
    }
    static void Frame(u16 keys = 0) {
        gKeyStatusPtr->newKeys = keys;
        gKeyStatusPtr->repeatedKeys = keys;
        gKeyStatusPtr->heldKeys = keys;
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    static void Settle(int frames = 60) {
        for (int i = 0; i < frames; i++) Frame();
    }
    static void Press(u16 key, int frames = 60) {
        Frame(key);
        Settle(frames);
    }
};

}  // namespace preptest
