// The program's picture in a real X11 window (Xvfb), and test keys and the audio stream
// through the whole program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <SDL3/SDL.h>
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_options.h"
#include "port/ostravel/ostravel_settings.h"
#include "port/platform_files.h"
#include "port/platform_sdl.h"
#include "port/render.h"
#include "port/startup.h"
#include "tests/support/dummy_window.h"
#include "tests/support/run_program.h"

namespace {

bool Has(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

TEST(ProgramWindow, HeldTestKeysReachTheKeyRegisterAndTheAudioStreamOpens) {
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=12", "MV8PC_TEST_HOLD_KEYS=3:Z:4", "MV8PC_KEYLOG=1"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // Z is the A button: held from poll 3 for 4 polls.
    EXPECT_TRUE(Has(run.out, "[keys] frame 3: REG_KEYINPUT 0x3FE (held 0x001, live 0x001)\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "[keys] frame 7: REG_KEYINPUT 0x3FF (held 0x000, live 0x000)\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "[sdl] audio driver dummy")) << run.out;
    EXPECT_TRUE(Has(run.out, "[audio] device open: 13379 Hz stereo s16")) << run.out;
}

// ---- A real window under Xvfb ----

u32 BigEndian(const u8* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }

// The screen Xvfb keeps in its frame-buffer file (an XWD image), as 0xRRGGBB pixels.
struct Screen {
    u32 width = 0, height = 0;
    std::vector<u32> pixels;
};

bool ReadXvfbScreen(const std::string& path, Screen* out) {
    std::vector<unsigned char> file = ReadBytes(path);
    if (file.size() < 100) return false;
    const u8* h = file.data();
    u32 headerSize = BigEndian(h), depth = BigEndian(h + 12), width = BigEndian(h + 16), height = BigEndian(h + 20);
    u32 byteOrder = BigEndian(h + 28), bitsPerPixel = BigEndian(h + 44), bytesPerLine = BigEndian(h + 48);
    u32 ncolors = BigEndian(h + 76);
    if (depth != 24 || bitsPerPixel != 32) return false;
    size_t at = headerSize + (size_t)ncolors * 12;
    if (file.size() < at + (size_t)bytesPerLine * height) return false;
    out->width = width;
    out->height = height;
    out->pixels.resize((size_t)width * height);
    for (u32 y = 0; y < height; y++) {
        for (u32 x = 0; x < width; x++) {
            const u8* p = file.data() + at + (size_t)y * bytesPerLine + x * 4;
            u32 v = byteOrder == 0 ? (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 : BigEndian(p);
            out->pixels[(size_t)y * width + x] = v & 0xFFFFFF;
        }
    }
    return true;
}

// A checkerboard of 8 x 8 tiles in two colours on BG0, drawn by the renderer.
void DrawTestPicture() {
    memset(HlvPtr(HLV_VRAM_BASE), 0, HLV_VRAM_SIZE);
    memset(HlvPtr(HLV_PLTT_BASE), 0, HLV_PLTT_SIZE);
    memset(HlvPtr(0x06000020), 0x11, 32);   // tile 1: colour 1
    memset(HlvPtr(0x06000040), 0x22, 32);   // tile 2: colour 2
    u16* map = HlvPtr<u16>(0x0600F800);     // screen block 31
    for (int ty = 0; ty < 32; ty++)
        for (int tx = 0; tx < 32; tx++) map[ty * 32 + tx] = ((tx + ty) & 1) ? 1 : 2;
    HlvPtr<u16>(HLV_PLTT_BASE)[1] = 0x001F;  // red
    HlvPtr<u16>(HLV_PLTT_BASE)[2] = 0x7C00;  // blue
    HLV_REG16(REG_ADDR_BG0CNT) = 0x1F00;
    HLV_REG16(REG_ADDR_BG0HOFS) = 0;
    HLV_REG16(REG_ADDR_BG0VOFS) = 0;
    HLV_REG16(REG_ADDR_BLDCNT) = 0;
    HLV_REG16(REG_ADDR_DISPCNT) = 0x0100;
    RenderInit();
    RenderBeginFrame();
    for (int line = 0; line < 160; line++) RenderLine(line);
    RenderEndFrame();
}

struct Xvfb {
    pid_t pid = -1;
    std::string dir;
    int display = 0;
};

// Xvfb picks a free display itself and writes its number to the pipe.
bool StartXvfb(Xvfb* x) {
    x->dir = MakeTempDir();
    int fds[2];
    if (pipe(fds) != 0) return false;
    x->pid = fork();
    if (x->pid == 0) {
        close(fds[0]);
        freopen("/dev/null", "w", stderr);
        std::string fd = std::to_string(fds[1]);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-fbdir",
              x->dir.c_str(), "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char text[16] = {};
    ssize_t n = read(fds[0], text, sizeof text - 1);
    close(fds[0]);
    if (n <= 0) return false;
    x->display = atoi(text);
    struct stat st;
    return stat((x->dir + "/Xvfb_screen0").c_str(), &st) == 0;
}

void StopXvfb(Xvfb* x) {
    if (x->pid > 0) {
        kill(x->pid, SIGTERM);
        waitpid(x->pid, nullptr, 0);
    }
}

// Puts the server's pointer out of the way, shows the picture for a few frames and reads
// the screen.
bool ShowPictureAndReadScreen(const Xvfb& x, Screen* screen) {
    // The server draws its pointer in the middle of the screen, over the window.
    SDL_WarpMouseGlobal(0, 0);
    for (int frame = 0; frame < 30; frame++) {
        Platform_PollEvents();
        Platform_PresentFrame(gRenderFrameRgba, 240, 160);
        usleep(10000);
    }
    return ReadXvfbScreen(x.dir + "/Xvfb_screen0", screen);
}

// Where the picture's colours are on the screen, and how many pixels of that block are not
// the picture with each of its pixels a `scale` x `scale` block of its own colour.
struct PictureOnScreen {
    u32 width = 0, height = 0;
    u32 wrong = 0;
};

PictureOnScreen FindPicture(const Screen& screen, u32 scale) {
    auto rgb = [](u32 rgba) { return rgba >> 8; };
    u32 a = rgb(gRenderFrameRgba[0]), b = rgb(gRenderFrameRgba[8]);
    u32 minX = screen.width, minY = screen.height, maxX = 0, maxY = 0;
    for (u32 y = 0; y < screen.height; y++)
        for (u32 px = 0; px < screen.width; px++) {
            u32 v = screen.pixels[(size_t)y * screen.width + px];
            if (v != a && v != b) continue;
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    PictureOnScreen found;
    if (minX >= screen.width) return found;
    found.width = maxX - minX + 1;
    found.height = maxY - minY + 1;
    for (u32 y = 0; y < 160; y++)
        for (u32 px = 0; px < 240; px++)
            for (u32 dy = 0; dy < scale; dy++)
                for (u32 dx = 0; dx < scale; dx++) {
                    u32 sx = minX + px * scale + dx, sy = minY + y * scale + dy;
                    if (sx >= screen.width || sy >= screen.height) {
                        found.wrong++;
                        continue;
                    }
                    found.wrong += screen.pixels[(size_t)sy * screen.width + sx] != rgb(gRenderFrameRgba[y * 240 + px]);
                }
    return found;
}

// An X11 window on a fresh Xvfb screen of 800 x 600 (the display's choice of scale is 3).
class RealWindow : public testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb on this host";
        ASSERT_TRUE(StartXvfb(&x)) << "Xvfb did not start";
        SetSdlEnv("DISPLAY", (":" + std::to_string(x.display)).c_str());
        SetSdlEnv("SDL_VIDEO_DRIVER", "x11");
        SetSdlEnv("SDL_AUDIO_DRIVER", "dummy");
        unsetenv("MV8PC_SCALE");
        DrawTestPicture();
        ASSERT_NE(gRenderFrameRgba[0], gRenderFrameRgba[8]) << "the checkerboard was not drawn";
    }
    void TearDown() override {
        Platform_Shutdown();
        if (x.pid > 0) StopXvfb(&x);
        unsetenv("MV8PC_SCALE");
        SetSdlEnv("SDL_VIDEO_DRIVER", "dummy");
    }
    Xvfb x;
};

TEST_F(RealWindow, TheTestPictureShowsThreeTimesLargerInAnX11Window) {
    setenv("MV8PC_SCALE", "3", 1);
    ASSERT_EQ(Platform_Init(), 0);
    Screen screen;
    ASSERT_TRUE(ShowPictureAndReadScreen(x, &screen));
    PictureOnScreen picture = FindPicture(screen, 3);
    ASSERT_GT(picture.width, 0u) << "the picture is not on the screen";
    EXPECT_EQ(picture.width, 720u);
    EXPECT_EQ(picture.height, 480u);
    EXPECT_EQ(picture.wrong, 0u);
}

TEST_F(RealWindow, ScaleTwoOnTheCommandLineMakesThePicture480x320) {
    std::string userDir = MakeTempDir() + "/";
    setenv("MV8PC_USER_DIR", userDir.c_str(), 1);
    Platform_ForgetUserDir();
    static char program[] = "mv8pc", scale[] = "--scale", two[] = "2", image[] = "game.hlv";
    char* argv[] = {program, scale, two, image};
    PortArgs args = {};
    const char* error = nullptr;
    ASSERT_EQ(PortParseArgs(4, argv, &args, &error), 0) << error;
    PortKeepArgs(&args);

    ASSERT_EQ(Platform_Init(), 0);
    // What the game entry does: the options file (none here), the command line, the display.
    Ostravel_ForgetSettingsLoaded();
    testing::internal::CaptureStdout();
    Ostravel_LoadSettings();
    std::string log = testing::internal::GetCapturedStdout();
    Screen screen;
    bool read = ShowPictureAndReadScreen(x, &screen);

    PortArgs none = {};
    PortKeepArgs(&none);
    unsetenv("MV8PC_USER_DIR");
    Platform_ForgetUserDir();
    Ostravel_ResetOptions();

    EXPECT_NE(log.find("[sdl] window 480x320 (scale 2)\n"), std::string::npos) << log;
    ASSERT_TRUE(read);
    PictureOnScreen picture = FindPicture(screen, 2);
    ASSERT_GT(picture.width, 0u) << "the picture is not on the screen";
    EXPECT_EQ(picture.width, 480u);
    EXPECT_EQ(picture.height, 320u);
    EXPECT_EQ(picture.wrong, 0u);
}

}  // namespace
