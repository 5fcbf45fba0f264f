// The level-up fanfare's length: it gives the music back on its 116th frame and then ends.
#include <gtest/gtest.h>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrlevelup.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

TEST(EkrLvupFan, RunsUntilItsHundredAndSixteenthFrame) {
    Proc_Init();
    NewEkrLvlupFan();
    Proc* fan = Proc_Find(ProcScr_ekrLvupFan);
    ASSERT_NE(fan, nullptr);
    int frames = 0;
    while (Proc_Find(ProcScr_ekrLvupFan) && frames < 300) {
        Proc_Run(gProcTreeRootArray[3]);
        frames++;
        if (frames == 16) EXPECT_EQ(Efx(fan)->timer, 16);
    }
    EXPECT_EQ(frames, 117) << "the music comes back on frame 116; the task is gone the frame after";
    Proc_Init();
}

}  // namespace
