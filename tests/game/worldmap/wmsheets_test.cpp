// The world map's own sprite sheets: a sheet the asset table does not give is told once and
// leaves sprite VRAM as it was, as does one too big for its place (the set-up's sheets on the
// map: wmmain_test.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/worldmap/wmsheets.h"
#include "port/hlv_map.h"
#include "tests/support/run_program.h"

namespace {

TEST(WmSheets, ASheetTheTableDoesNotGiveIsToldOnceAndLeavesVram) {
    struct Case {
        const char* symbol;
        u32 room;
        bool loads;
        const char* what;
    };
    const Case cases[] = {
        {"Img_WmNoSuchSheet", kWmCastleNodesBytes, false, "not in the asset table"},
        {"Img_WmNoSuchSheet", kWmCastleNodesBytes, false, "asked again"},
        {"Img_GmapCastleNodes", 0x100, false, "too big for its place"},
        {"Img_GmapCastleNodes", kWmCastleNodesBytes, true, "given and fitting"},
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        std::memset(HlvPtr<u8>(kWmCastleNodesVram), 0x5A, kWmCastleNodesBytes);
        EXPECT_EQ(LoadWmSpriteSheet(c.symbol, kWmCastleNodesVram, c.room), c.loads) << c.what;
        const u8* vram = HlvPtr<const u8>(kWmCastleNodesVram);
        bool untouched = true;
        for (u32 i = 0; i < kWmCastleNodesBytes; i++) untouched &= vram[i] == 0x5A;
        EXPECT_EQ(untouched, !c.loads) << c.what;
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountLines(log, "Img_WmNoSuchSheet: the asset table gives no place"), 1) << log;
}

}  // namespace
