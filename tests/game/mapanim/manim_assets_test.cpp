// The map animations' asset table: the test campaign's rows reach the test cartridge's
// graphics, a missing one reads as none, and contentgen checks the file and the round-script
// key of the item spell table.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "game/engine/content_asset.h"
#include "game/engine/trapanim.h"
#include "game/mapanim/manim_assets.h"
#include "game/mapanim/manim_spell.h"
#include "port/hlv_map.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/testcart/cart_banim.h"

namespace {

TEST(ManimAssets, TheCampaignsTableReachesTheCartridgesGraphics) {
    EXPECT_EQ(ManimAsset(MANIM_Img_MapBattleInfoBox), HlvPtr<const void>(kTestCartImgMapBattleInfoBox));
    EXPECT_EQ(ManimAsset(MANIM_Tsa_MapBattleBoxGfx3), HlvPtr<const void>(kTestCartTsaMapBattleBox));
    EXPECT_EQ(ManimAsset(MANIM_TsaSet_SummonFx), HlvPtr<const void>(kTestCartTsaSetSummonFx));
    // Every graphic the map animations name is on the test cartridge, the effects' where the
    // cartridge puts them.
    for (int id = 0; id < MANIM_ASSET_COUNT; id++) EXPECT_NE(ManimAsset(id), nullptr) << ManimAssetName(id);
    for (const TestCartEffectAsset& a : kTestCartEffectAssets)
        EXPECT_EQ(FindContentAsset(a.symbol), HlvPtr<const void>(a.address)) << a.symbol;
    EXPECT_EQ(FindContentAsset("Img_NotOnTheCartridge"), nullptr);
    EXPECT_EQ(ManimAsset(-1), nullptr);
    EXPECT_EQ(ManimAsset(MANIM_ASSET_COUNT), nullptr);
    EXPECT_STREQ(ManimAssetName(MANIM_Pal_SummonFx), "Pal_SummonFx");
    // The round scripts the campaign's item spell rows name.
    EXPECT_EQ(GetSpellAssocMapAnimProcScript(0x4B), ProcScr_SpellAssocHeal);
    EXPECT_EQ(GetSpellAssocMapAnimProcScript(0x6C), ProcScr_SpellAssocVulenrary);
    EXPECT_EQ(GetSpellAssocCharCount(0x6C), 1);
}

// The test campaign copied to a folder of its own, with lines added to one of its files.
class ManimAssetSet : public testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTempDir() + "/set";
        std::filesystem::copy(std::string(MV8PC_SOURCE_DIR) + "/tools/testcart/campaign", dir_);
    }
    ProgramRun Check(const char* file, const std::string& lines) {
        std::ofstream(dir_ + "/" + file, std::ios::app) << lines;
        return RunProgram({MV8PC_CONTENTGEN, "--check", dir_});
    }
    std::string dir_;
};

TEST_F(ManimAssetSet, FaultsAreReportedAtTheirLines) {
    struct Case {
        const char* what;
        const char* file;
        const char* lines;
        const char* message;   // after DIR/
    } const kCases[] = {
        {"an address outside the cartridge", "assets.txt", "asset Img_X 0x02000000\n",
         "is not a cartridge address"},
        {"a symbol given twice", "assets.txt", "asset Img_MapBattleInfoBox 0x08E40000\n",
         "Img_MapBattleInfoBox is given twice"},
        {"a line of another shape", "assets.txt", "asset Img_Y\n", "expected: asset SYMBOL ADDRESS"},
        {"a script that is not a name", "items.txt", "spellassoc 0x50 script=Heal-2\n", "script: 'Heal-2' is not a name"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(std::string(MV8PC_SOURCE_DIR) + "/tools/testcart/campaign", dir_);
        ProgramRun run = Check(c.file, c.lines);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(dir_ + "/" + c.file + ":"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    std::filesystem::remove_all(dir_);
    std::filesystem::copy(std::string(MV8PC_SOURCE_DIR) + "/tools/testcart/campaign", dir_);
    EXPECT_EQ(Check("assets.txt", "# a comment\n\nasset Img_Extra 0x08E7FF00   # trailing\n").exitCode, 0);
}

}  // namespace
