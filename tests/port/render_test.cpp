// The renderer driver: frame hash, colour table, PPM dumps and the environment switches.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "port/startup.h"
#include "tests/port/render_scene.h"
#include "tests/support/run_program.h"

using namespace render_scene;

namespace {

// FNV-1a-32 over the frame's bytes in memory order (little-endian halfwords).
u32 FnvBytes(const void* data, size_t size) {
    // FNV-1a XORs each byte before multiplying, and the u32 product wraps modulo 2^32 as the hash
    // requires. A size of 0 returns the starting value 0x811C9DC5.
    const u8* p = static_cast<const u8*>(data);
    u32 h = 0x811C9DC5u;
    for (size_t i = 0; i < size; i++) h = (h ^ p[i]) * 16777619u;
    return h;
}

// Whether the RGBA frame is the conversion of the BGR555 frame as it stands.
bool RgbaMatchesFrame() {
    // Static because 38,400 u32 values take 150 KiB, a lot for a stack frame. Each call overwrites
    // the whole array, so nothing carries over between calls.
    static u32 expected[160 * 240];
    for (int i = 0; i < 160 * 240; i++) {
        // The masks drop bit 15. Each 5-bit channel is widened by repeating its top three bits at
        // the bottom, so 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132. Red ends in the top
        // byte and the opaque alpha in the lowest.
        const u32 c = gRenderFrame555[i], r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
        expected[i] = ((r << 3) | (r >> 2)) << 24 | ((g << 3) | (g >> 2)) << 16 | ((b << 3) | (b >> 2)) << 8 | 0xFF;
    }
    return std::equal(expected, expected + 160 * 240, gRenderFrameRgba);
}

// Any stat failure counts as absent, a missing parent folder included; a directory of that name
// would count as present.
bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Gives each test a cleared machine and a freshly started renderer. The renderer's switches and
// the frame counter are globals shared by the whole test program, so whatever a test changes there
// has to be put back.
class RenderDriverTest : public testing::Test {
protected:
    void SetUp() override {
        ClearMachine();
        StartRenderer();
        savedFrame_ = gPortFrameCount;
    }
    // Starting the renderer again unsets the MV8PC_ variables and runs RenderInit without them, so
    // a test that switched rendering off or asked for dumps does not affect the next one.
    void TearDown() override {
        gPortFrameCount = savedFrame_;
        StartRenderer();
    }
    u32 savedFrame_ = 0;
};

// The driver's running hash is checked against two others: the plain byte loop above and
// RenderHashFrame555. Starting up must leave the hash valid before a line has been drawn, with the
// count of finished frames at 0.
TEST_F(RenderDriverTest, StartUpHashesTheClearedFrame) {
    static const u16 zeros[160 * 240] = {};
    EXPECT_EQ(RenderFrameHash(), FnvBytes(zeros, sizeof zeros));
    EXPECT_EQ(RenderFrameHash(), RenderHashFrame555(zeros));
    EXPECT_EQ(gRenderFramesDone, 0u);
    RenderOneFrame();   // all-black machine: the same picture
    EXPECT_EQ(RenderFrameHash(), FnvBytes(zeros, sizeof zeros));
    EXPECT_EQ(gRenderFramesDone, 1u);
}

TEST_F(RenderDriverTest, HashAndRgbaTakenWhileDrawingMatchTheFinishedFrame) {
    BuildBusyScene();
    // Forced blank on some lines, the screen overlay on others.
    gOstravelScreenOvl.on = 1;
    // The stamp has to carry the current frame number, as in the battle map scene, for the overlay
    // to belong to the frame about to be drawn.
    gOstravelScreenOvl.frameStamp = gPortFrameCount;
    for (int y = 30; y < 40; y++) {
        gOstravelScreenOvl.lineDirty[y] = 1;
        gOstravelScreenOvl.pixels[y * 240 + y] = 0x8000 | kRed;
    }
    RenderBeginFrame();
    for (int line = 0; line < 160; line++) {
        Reg16(REG_ADDR_DISPCNT, (u16)(line >= 100 && line < 104 ? 0x7FC0 : 0x7F40));
        RenderLine(line);
    }
    RenderEndFrame();
    EXPECT_EQ(RenderFrameHash(), FnvBytes(gRenderFrame555, sizeof gRenderFrame555));
    EXPECT_TRUE(RgbaMatchesFrame());
    EXPECT_EQ(Pixel(30, 30), kRed);
    EXPECT_EQ(Pixel(5, 101), kWhite);

    // Lines out of order or missing: the hash still describes the frame as it stands.
    Reg16(REG_ADDR_BG0HOFS, 3);
    RenderBeginFrame();
    for (int line = 0; line < 160; line += 2) RenderLine(line);
    RenderLine(1);
    RenderEndFrame();
    EXPECT_EQ(RenderFrameHash(), FnvBytes(gRenderFrame555, sizeof gRenderFrame555));
    EXPECT_TRUE(RgbaMatchesFrame());
    RenderLine(5);   // no frame start
    RenderEndFrame();
    EXPECT_EQ(RenderFrameHash(), FnvBytes(gRenderFrame555, sizeof gRenderFrame555));
    EXPECT_TRUE(RgbaMatchesFrame());
}

// Draws each setup twice, with gRenderComposeAvx2 at 0 and at 1, and compares the hashes. The
// registers stay untouched between the two runs, so a difference can come from the composition
// code alone.
TEST_F(RenderDriverTest, AvxAndSse2CompositionGiveTheSameFrames) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this processor";
    // The busy scene in mode 0, and the affine BG2 of mode 1 wrapping and not.
    for (int scene = 0; scene < 3; scene++) {
        if (scene == 0) BuildBusyScene();
        if (scene >= 1) BuildAffineScene();
        // Bit 0x2000 makes an affine background wrap. Clearing it leaves the area outside the map
        // transparent, which is a separate path from scene 1.
        if (scene == 2) Reg16(REG_ADDR_BG2CNT, (u16)(HLV_REG16(REG_ADDR_BG2CNT) & ~0x2000));
        // Set after the build because ClearMachine zeroes the display registers. The brighten and
        // darken effects take their strength from BLDY, and at 0 they would change nothing.
        Reg16(REG_ADDR_BLDY, 9);
        for (u32 mode = 0; mode < 2; mode++) {
            gRenderBlendMode = mode;
            for (u16 effect = 0; effect < 4; effect++) {
                // The effect number lands in bits 6 and 7: 0 gives 0x3E11 (none), 1 gives 0x3E51
                // (alpha, as the busy scene has it), 2 gives 0x3E91 (brighten) and 3 gives 0x3ED1
                // (darken).
                Reg16(REG_ADDR_BLDCNT, (u16)(0x3E11 | effect << 6));
                u32 hashes[2];
                for (u32 avx = 0; avx < 2; avx++) {
                    gRenderComposeAvx2 = avx;
                    RenderOneFrame();
                    hashes[avx] = RenderFrameHash();
                }
                EXPECT_EQ(hashes[0], hashes[1]) << "scene " << scene << ", blend style " << mode << ", effect " << effect;
            }
        }
    }
    // The loops end with the 8-bit blend style and the AVX2 path forced on. Both are globals, so
    // the style is reset here and the vector path is chosen anew.
    gRenderBlendMode = 0;
    RenderChooseVectors();
}

TEST_F(RenderDriverTest, ByteShuffleAndTableTileFetchGiveTheSameFrames) {
    if (!__builtin_cpu_supports("ssse3")) GTEST_SKIP() << "no byte shuffles on this processor";
    struct Scene {
        const char* name;
        void (*build)();
    };
    // BuildBusyScene takes a bool, and its default argument is not part of its type, so it needs a
    // captureless lambda to fit void (*)(). The builders without parameters convert directly.
    const Scene scenes[] = {{"busy", [] { BuildBusyScene(); }},
                            {"busy_noise", [] { BuildBusyScene(true); }},
                            {"battle_map", BuildBattleMapScene},
                            {"window_heavy", BuildWindowHeavyScene}};
    for (const Scene& c : scenes) {
        // The build clears VRAM, so the extra map entry has to follow it. Screen block 16 belongs
        // to BG0 with char base 0, where tile 0x3FF occupies 0x7FE0 to 0x7FFF, right up against
        // the map data at 0x8000.
        c.build();
        // The last tile with both flips, beside the maps' own flipped tiles.
        MapEntry(16, 3, 5, 0x3FF | 0xC00);
        u32 hashes[2];
        for (u32 shuffle = 0; shuffle < 2; shuffle++) {
            gRenderBgShuffle = shuffle;
            RenderOneFrame();
            hashes[shuffle] = RenderFrameHash();
        }
        EXPECT_EQ(hashes[0], hashes[1]) << c.name;
    }
    // The loop leaves gRenderBgShuffle forced to 1, so the background code is initialised again
    // afterwards.
    RenderBgInit();
}

// Skipping what no window shows changes no frame: the scenes whose windows hide most of the
// picture, each also with its windows moved off the 8-pixel chunk edges and in the other
// effect modes and blend style, beside the busy scenes, the sprite overlay and the OBJ window.
TEST_F(RenderDriverTest, SkippingWhatNoWindowShowsGivesTheSameFrames) {
    struct Scene {
        const char* name;
        void (*build)();
    };
    const Scene scenes[] = {{"A", BuildWindowSceneA},
                            {"B", BuildWindowSceneB},
                            {"C", BuildWindowSceneC},
                            {"D", BuildWindowSceneD},
                            {"busy", [] { BuildBusyScene(); }},
                            {"busy_noise", [] { BuildBusyScene(true); }},
                            {"affine", BuildAffineScene},
                            {"battle_map", BuildBattleMapScene},
                            {"window_heavy", BuildWindowHeavyScene},
                            {"line_budget", BuildLineBudgetScene}};
    struct Variant {
        const char* name;
        void (*apply)();
    };
    const Variant variants[] = {
        {"as built", [] {}},
        {"windows moved 3 right", [] {
             // Adds 3 to the left edge in the high byte and the right edge in the low byte at
             // once: scene A's WIN0H 0x3136 (49, 54) becomes 0x3439 (52, 57).
             for (u32 r : {REG_ADDR_WIN0H, REG_ADDR_WIN1H}) Reg16(r, (u16)(HLV_REG16(r) + 0x0303));
         }},
        {"windows 1 wide at chunk edges", [] {
             // The right edge is exclusive. 0x1011 covers column 16 alone, the first of its
             // 8-pixel chunk; 0x3F48 covers columns 63 to 71, the last pixel of one chunk and the
             // whole of the next.
             Reg16(REG_ADDR_WIN0H, 0x1011);
             Reg16(REG_ADDR_WIN1H, 0x3F48);
         }},
        {"effects everywhere, brighten", [] {
             // Bit 5 allows the colour effect outside the windows and bit 13 inside the OBJ
             // window. BLDCNT then has its effect bits replaced and the backdrop added as a first
             // target, so 0x3E51 becomes 0x3EB1.
             Reg16(REG_ADDR_WINOUT, (u16)(HLV_REG16(REG_ADDR_WINOUT) | 0x2020));
             Reg16(REG_ADDR_BLDCNT, (u16)((HLV_REG16(REG_ADDR_BLDCNT) & ~0xC0) | 0x80 | 0x20));
             Reg16(REG_ADDR_BLDY, 7);
         }},
        {"darken, 8-bit blend", [] {
             Reg16(REG_ADDR_BLDCNT, (u16)((HLV_REG16(REG_ADDR_BLDCNT) & ~0xC0) | 0xC0 | 0x20));
             Reg16(REG_ADDR_BLDY, 11);
             gRenderBlendMode = 1;
         }},
        {"semi sprites blend only where allowed", [] { gRenderSemiIgnoresWinFx = 0; }},
        {"sprites that trip on every line", [] {
             SetSprite(125, 0x0400 | 0x0800 | 0x2000, 0x4000, 0);   // 256 colours
             SetSprite(126, 0x0C00, 0xC000 | 100, 0);              // prohibited mode
             SetSprite(127, 0xC000, 0, 0);                         // shape 3
         }},
    };
    static u16 frames[2][160 * 240];
    // Besides the picture, the sprite cycles and the tripwires the sprites raise stay the
    // same, on a second frame too (when the sprites of hidden lines are not looked at again).
    const int trips[] = {RENDER_TRIP_OBJ_256, RENDER_TRIP_OBJ_PROHIBITED, RENDER_TRIP_OBJ_SHAPE3, RENDER_TRIP_OBJ_BUDGET};
    for (const Scene& c : scenes) {
        for (const Variant& v : variants) {
            // Rebuilt for each variant, since variants modify the registers the scene wrote and
            // would otherwise pile up on one another.
            c.build();
            v.apply();
            u32 counts[2][4];
            s32 peaks[2];
            for (u32 skip = 0; skip < 2; skip++) {
                gRenderSkipHidden = skip;
                RenderOneFrame();
                // The trip counts and the peak are cleared after the first frame, the peak by
                // taking it and dropping the result. What is compared below therefore belongs to
                // the second frame alone.
                RenderFxTripReset();
                RenderObjTakePeakCycles();
                RenderOneFrame();
                memcpy(frames[skip], gRenderFrame555, sizeof gRenderFrame555);
                EXPECT_TRUE(RgbaMatchesFrame()) << c.name << ", " << v.name << ", skipping " << skip;
                for (int t = 0; t < 4; t++) counts[skip][t] = RenderFxTripCount(trips[t]);
                peaks[skip] = RenderObjTakePeakCycles();
            }
            // Differing pixels are counted rather than checked one by one, so a mismatch gives one
            // message with its extent instead of up to 38,400.
            int differ = 0;
            for (int i = 0; i < 160 * 240; i++) differ += frames[0][i] != frames[1][i];
            EXPECT_EQ(differ, 0) << c.name << ", " << v.name;
            for (int t = 0; t < 4; t++)
                EXPECT_EQ(counts[0][t], counts[1][t]) << c.name << ", " << v.name << ", T" << trips[t];
            EXPECT_EQ(peaks[0], peaks[1]) << c.name << ", " << v.name;
            // Some variants change these two globals, and building a scene does not restore them.
            gRenderBlendMode = 0;
            gRenderSemiIgnoresWinFx = 1;
        }
    }
    gRenderSkipHidden = 1;
}

TEST_F(RenderDriverTest, ColourTableWidensEachChannel) {
    // The value 1 widens to 8, since its top three bits are zero, and the last entry shows that
    // bit 15 does not alter the colour.
    const u16 in[] = {0x0000, 0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x0001, 0x8000 | 0x001F};
    const u32 want[] = {0x000000FF, 0xFFFFFFFF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x080000FF, 0xFF0000FF};
    u32 out[7];
    RenderPixelsToRgba8888(in, out, 7);
    for (int i = 0; i < 7; i++) EXPECT_EQ(out[i], want[i]) << i;
}

TEST_F(RenderDriverTest, PpmDumpWritesHeaderAndRgbRows) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/small.ppm";
    const u16 px[6] = {0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x0000, 0x0421};
    ASSERT_EQ(RenderDumpPpm555Size(path.c_str(), px, 3, 2), 0);
    const std::vector<unsigned char> bytes = ReadBytes(path);
    const std::string header = "P6\n3 2\n255\n";
    // 3 x 2 pixels of three bytes make 18, so the exact size also rules out padding at the row
    // ends.
    ASSERT_EQ(bytes.size(), header.size() + 18);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + (long)header.size()), header);
    const unsigned char rgb[18] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 8, 8, 8};
    for (int i = 0; i < 18; i++) EXPECT_EQ(bytes[header.size() + i], rgb[i]) << i;
    // The fresh temporary folder has no subfolder "none", so the file cannot be created and the
    // dump returns -1.
    EXPECT_EQ(RenderDumpPpm555Size((dir + "/none/x.ppm").c_str(), px, 3, 2), -1);
}

TEST_F(RenderDriverTest, DumpFramesTakesOneFrameOrARange) {
    struct Case {
        const char* range;
        std::vector<u32> written;
    };
    const Case cases[] = {{"100", {100}}, {"100-102", {100, 101, 102}}};
    for (const Case& c : cases) {
        const std::string dir = MakeTempDir();
        setenv("MV8PC_DUMP_FRAMES", c.range, 1);
        setenv("MV8PC_DUMP_DIR", dir.c_str(), 1);
        testing::internal::CaptureStdout();
        RenderInit();
        // Runs two frames past each end of the longer range to catch a bound that is off by one.
        // These are the first frames after RenderInit, so the file names must follow
        // gPortFrameCount and not the count of frames drawn.
        for (u32 f = 98; f <= 104; f++) {
            gPortFrameCount = f;
            RenderOneFrame();
        }
        const std::string log = testing::internal::GetCapturedStdout();
        unsetenv("MV8PC_DUMP_FRAMES");
        unsetenv("MV8PC_DUMP_DIR");
        EXPECT_NE(log.find("[render] renderer on, blend math HLV hardware 5-bit, dumping frames\n"), std::string::npos);
        for (u32 f = 98; f <= 104; f++) {
            char name[32];
            snprintf(name, sizeof name, "/frame%06u.ppm", f);
            const bool want = std::find(c.written.begin(), c.written.end(), f) != c.written.end();
            EXPECT_EQ(FileExists(dir + name), want) << c.range << " frame " << f;
        }
    }
}

TEST_F(RenderDriverTest, DumpThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
    setenv("MV8PC_DUMP_FRAMES", "7", 1);
    setenv("MV8PC_DUMP_DIR", "/nonexistent-folder", 1);
    // The capture stays open across the drawing, because the failure is reported when frame 7 is
    // written and not at start-up.
    testing::internal::CaptureStdout();
    RenderInit();
    gPortFrameCount = 7;
    RenderOneFrame();
    const std::string log = testing::internal::GetCapturedStdout();
    unsetenv("MV8PC_DUMP_FRAMES");
    unsetenv("MV8PC_DUMP_DIR");
    EXPECT_NE(log.find("[render] cannot write /nonexistent-folder/frame000007.ppm\n"), std::string::npos);
    EXPECT_EQ(gRenderFramesDone, 1u);
}

TEST_F(RenderDriverTest, DumpFramesThatIsNotANumberDumpsNothing) {
    setenv("MV8PC_DUMP_FRAMES", "all", 1);
    testing::internal::CaptureStdout();
    RenderInit();
    const std::string log = testing::internal::GetCapturedStdout();
    unsetenv("MV8PC_DUMP_FRAMES");
    EXPECT_NE(log.find("[render] MV8PC_DUMP_FRAMES=all is not a frame number or range: no frames dumped\n"),
              std::string::npos);
    // The refusal message says "no frames dumped", which does not contain this phrase, so the
    // search tests the start-up line's suffix alone.
    EXPECT_EQ(log.find("dumping frames"), std::string::npos);
}

TEST_F(RenderDriverTest, RenderOffLeavesTheFrameAlone) {
    setenv("MV8PC_RENDER", "0", 1);
    testing::internal::CaptureStdout();
    RenderInit();
    const std::string log = testing::internal::GetCapturedStdout();
    unsetenv("MV8PC_RENDER");
    EXPECT_NE(log.find("[render] renderer off (MV8PC_RENDER=0), blend math HLV hardware 5-bit\n"), std::string::npos);
    // Taken before the scene is built, so that an unchanged hash shows the drawing calls did
    // nothing. The renderer stays off although the variable is already unset, because the switch
    // is read in RenderInit.
    const u32 hash = RenderFrameHash();
    BuildBusyScene();
    RenderOneFrame();
    EXPECT_EQ(Pixel(100, 100), 0);
    EXPECT_EQ(RenderFrameHash(), hash);
    EXPECT_EQ(gRenderFramesDone, 0u);
    EXPECT_EQ(gRenderFrameRgba[0], 0x000000FFu);   // black
}

TEST_F(RenderDriverTest, BlendSwitchChoosesTheArithmetic) {
    struct Case {
        const char* value;
        u32 mode;
        const char* log;
    };
    const Case cases[] = {
        {"mhlv8", 1, "[render] renderer on, blend math mHLV 8-bit (checkpoint compares only)\n"},
        {"hw", 0, "[render] renderer on, blend math HLV hardware 5-bit\n"},
        {"fast", 0, "[render] MV8PC_BLEND=fast not known (hw or mhlv8): using hw\n"},
    };
    for (const Case& c : cases) {
        setenv("MV8PC_BLEND", c.value, 1);
        testing::internal::CaptureStdout();
        RenderInit();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(gRenderBlendMode, c.mode) << c.value;
        EXPECT_NE(log.find(c.log), std::string::npos) << c.value << ": " << log;
    }
    unsetenv("MV8PC_BLEND");
}

TEST_F(RenderDriverTest, WideFrameCentresThePictureWithBlackMargins) {
    testing::internal::CaptureStdout();
    // Asked for twice on purpose: the second call changes nothing and must not log a second line.
    RenderSetWide(1);
    RenderSetWide(1);
    // Palette entry 0 is the backdrop. No layer is enabled on the cleared machine, so the whole
    // 240-pixel picture is this grey and its edges stand out from the black margins.
    Pltt()[0] = kGrey;
    RenderOneFrame();
    RenderSetWide(0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountLines(log, "[render] widescreen on (284x160)"), 1);
    EXPECT_EQ(CountLines(log, "[render] widescreen off (240x160)"), 1);
    EXPECT_EQ(gRenderWide555[0], 0);
    // Each margin is (284 - 240) / 2 = 22 pixels wide: columns 0 to 21 are black, 22 to 261 hold
    // the picture, and 262 starts the right margin.
    EXPECT_EQ(gRenderWide555[21], 0);
    EXPECT_EQ(gRenderWide555[22], kGrey);
    EXPECT_EQ(gRenderWide555[22 + 239], kGrey);
    EXPECT_EQ(gRenderWide555[22 + 240], 0);
    EXPECT_EQ(gRenderWideRgba[22], 0x848484FFu);
}

}  // namespace
