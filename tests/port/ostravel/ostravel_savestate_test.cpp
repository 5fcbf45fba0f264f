#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "port/ostravel/ostravel_savestate.h"

namespace {

const SessionRange* Find(const char* name) {
    int count;
    const SessionRange* rows = PortState_SessionRanges(&count);
    for (int i = 0; i < count; i++)
        if (rows[i].name && strcmp(rows[i].name, name) == 0) return &rows[i];
    return nullptr;
}

TEST(SessionRanges, EveryStaticConstructorRegisteredBeforeMain) {
    int count;
    const SessionRange* rows = PortState_SessionRanges(&count);
    ASSERT_GT(count, 1);
    EXPECT_STREQ(rows[0].name, "ostravel_savestate S");
    for (const char* name : {"sKeptArgs", "sArgSetBuf", "sDropBiosWrites", "sDroppedCount", "sDroppedSites",
                             "sResetJmp", "sStubsHit", "gPortAfterRomLoad", "sMapped", "sRomSize", "gPortFrameLimit"})
        EXPECT_NE(Find(name), nullptr) << name;
    const SessionRange* args = Find("sKeptArgs");
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->end - args->start, 144u);
    const SessionRange* buf = Find("sArgSetBuf");
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->end - buf->start, 2048u);
    EXPECT_EQ(PortState_SessionOverflow(), 0);
}

TEST(SessionRanges, ZeroSizeAddsNothing) {
    int before;
    PortState_SessionRanges(&before);
    static u32 nothing;
    EXPECT_EQ(PortState_Exclude(&nothing, 0, "nothing"), before);
    static u32 something;
    EXPECT_EQ(PortState_Exclude(&something, 4, "something"), before + 1);
    const SessionRange* r = Find("something");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->start, (u32)(uintptr_t)&something);
    EXPECT_EQ(r->end, r->start + 4);
}

TEST(SessionRanges, OverflowIsLoudAndSwitchesSaveStatesOff) {
    EXPECT_EXIT(
        {
            static u8 block[600];
            int count;
            PortState_SessionRanges(&count);
            for (int i = 0; count + i < 530; i++) PortState_Exclude(&block[i], 1, "filler");
            PortState_SessionRanges(&count);
            int past = PortState_SessionOverflow();
            testing::internal::CaptureStdout();
            int r = PortState_StartupCheck();
            std::string out = testing::internal::GetCapturedStdout();
            fprintf(stderr, "count=%d past=%d r=%d refused=%d %s", count, past, r, PortState_Refused(), out.c_str());
            exit(0);
        },
        testing::ExitedWithCode(0),
        "count=512 past=18 r=-1 refused=1 \\[savestate\\] 18 session entries past the 512 this file holds: save "
        "states are off");
}

TEST(SessionRanges, StartupCheckPassesQuietlyWhenEverythingFits) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(PortState_StartupCheck(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(PortState_Refused(), 0);
}

}  // namespace
