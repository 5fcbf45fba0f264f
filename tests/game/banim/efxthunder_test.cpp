// The thunder tome's key frames, on a hit and on a miss, and its sub-effects' count.
#include <gtest/gtest.h>
#include <cstring>
#include "game/engine/display.h"
#include "game/banim/efxmagic.h"
#include "game/banim/efxthunder.h"
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

TEST(EfxThunder, HitsOnItsFourthFrameAndEndsOnItsNinetySixth) {
    // Both round types must give the same key frames, so a dodge may change the outcome but not
    // the timing.
    for (int roundType : {0, 4}) {  // a hit, then a dodge
        Proc_Init();
        InitOam(0);
        AnimClearAll();
        gEfxBgSemaphore = 0;
        gpProcEfxSpellCast = nullptr;
        gEkrDistanceType = 0;
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        for (u16& r : gAnimRoundData) r = 0xFFFF;
        Anim* left = AnimCreate(AnimScr_BanimEmpty, 100);
        Anim* right = AnimCreate(AnimScr_BanimEmpty, 100);
        right->state2 |= 1 << 9;
        left->roundCount = right->roundCount = 1;
        gAnims[0] = left;
        gAnims[2] = right;
        gAnimRoundData[0] = (u16)roundType;  // the caster on the right reads the left's round
        StartSpellAnimThunder(right);
        // The effect settles hit or miss when it starts, before any frame has run: flag 1 is the
        // miss.
        EXPECT_EQ(Efx(Proc_Find(ProcScr_efxThunder))->flag, roundType == 4 ? 1 : 0);
        int hit = 0, end = 0;
        for (int f = 1; f <= 150 && !end; f++) {
            // A frame here is only the two effect trees, 3 then 4; the anims' own scripts are not
            // advanced.
            Proc_Run(gProcTreeRootArray[3]);
            Proc_Run(gProcTreeRootArray[4]);
            // Both bits, 8 and 1, must be set on the target; either one alone does not count as
            // the hit.
            if (!hit && (left->state3 & 9) == 9) hit = f;
            if (gpProcEfxSpellCast && Efx(gpProcEfxSpellCast)->flag == 1) end = f;
        }
        EXPECT_EQ(hit, 4) << "round type " << roundType;
        EXPECT_EQ(end, 96) << "round type " << roundType;
        // The finish only asks the darkening to fade, so further frames run before the count and
        // the pointer are checked.
        for (int f = 0; f < 60; f++) {
            Proc_Run(gProcTreeRootArray[3]);
            Proc_Run(gProcTreeRootArray[4]);
        }
        EXPECT_EQ(gEfxBgSemaphore, 0);
        EXPECT_EQ(gpProcEfxSpellCast, nullptr);
        EXPECT_EQ(CountProcs(ProcScr_efxThunderBG), 0);
    }
    // This test has no fixture to tidy up after it.
    Proc_Init();
}

}  // namespace
