// The spell table's rows of the status staves, the weapon and breath members, the rings, the
// light tome, the song and the dance: animation command 5 starts each one's own main task,
// without the empty effect's log line.
#include <gtest/gtest.h>
#include <string>
#include "game/banim/efxshinesong.h"
#include "game/banim/efxstatusstaff.h"
#include "game/banim/efxweaponfx.h"
#include "game/banim/ekrspelllut.h"
#include "tests/game/banim/efxmember_fixture.h"

namespace {

using EkrSpellLutTest = EfxMemberTest;

TEST_F(EkrSpellLutTest, TheMembersRowsStartTheirOwnTasks) {
    struct {
        int index;
        const ProcCmd* script;
    } const kRows[] = {
        {14, ProcScr_efxSong},      {15, ProcScr_efxDance},      {16, ProcScr_efxShooter},    {18, ProcScr_efxHurtmut},
        {19, ProcScr_efxFirebreath}, {20, ProcScr_efxIcebreath}, {21, ProcScr_efxDarkbreath}, {45, ProcScr_efxSilence},
        {46, ProcScr_efxSleep},     {47, ProcScr_efxHammarne},   {48, ProcScr_efxBerserk},    {49, ProcScr_efxMshield},
        {51, ProcScr_efxShine},     {58, ProcScr_efxDancepara},  {59, ProcScr_efxDancepara},  {60, ProcScr_efxDancepara},
        {61, ProcScr_efxDancepara},
    };
    for (const auto& row : kRows) {
        SetUp();
        TargetRound(left, 0);
        gEkrSpellAnimIndex[0] = (s16)row.index;
        testing::internal::CaptureStdout();
        StartSpellAnimation(left);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("the empty effect plays"), std::string::npos) << row.index << out;
        EXPECT_EQ(CountProcs(row.script), 1) << row.index;
        EXPECT_EQ(gEfxSpellAnimExists, 1) << row.index;
        TearDown();
    }
}

}  // namespace
