// The program's picture in a real X11 window (Xvfb), and test keys and the audio stream
// through the whole program.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstddef>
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
    int attempts = 0;
    std::string why;   // why the last start failed
};

// Whether an X server on this machine holds display N: the abstract sockets, which every build
// root on the machine shares (they are listed in /proc/net/unix), and this root's own lock
// files and sockets in /tmp. Xvfb's own choice (-displayfd) looks only at the latter.
bool DisplayTaken(int n) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
    std::vector<unsigned char> sockets = ReadBytes("/proc/net/unix");
    const std::string list(sockets.begin(), sockets.end());
    if (list.find(" @" + name + "\n") != std::string::npos) return true;
    return access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0 || access(name.c_str(), F_OK) == 0;
}

// The first display from `from` on that no server on the machine holds.
int FreeDisplay(int from) {
    int n = from;
    while (n < from + 1000 && DisplayTaken(n)) n++;
    return n;
}

// Whether a client reaches an X server that accepts it on display N, by the way the X
// library goes: the abstract socket, then the socket file, with the connection set-up (no
// authorisation) answered by "success" within `waitMs`.
bool XServerAnswers(int n, int waitMs = 10000) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
    for (int abstract = 1; abstract >= 0; abstract--) {
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        if (s < 0) return false;
        sockaddr_un a = {};
        a.sun_family = AF_UNIX;
        memcpy(a.sun_path + abstract, name.data(), name.size());
        const socklen_t size = (socklen_t)(offsetof(sockaddr_un, sun_path) + abstract + name.size());
        if (connect(s, (sockaddr*)&a, size) != 0) {
            close(s);
            continue;
        }
        const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};   // little-endian, X11.0
        unsigned char answer = 0;
        pollfd wait = {s, POLLIN, 0};
        const bool ok = write(s, setup, sizeof setup) == (ssize_t)sizeof setup && poll(&wait, 1, waitMs) == 1 &&
                        read(s, &answer, 1) == 1 && answer == 1;
        close(s);
        return ok;
    }
    return false;
}

// Starts Xvfb on display N, refusing to start with only some of its sockets (another server
// may take the number between the check and the start); it writes the number to the pipe
// once it is ready, and ends with the test program. It never resets: a server resets when its
// last client leaves (as the check that it answers does), and turns away a client that comes
// during the reset.
bool StartXvfbOn(Xvfb* x, int display, const char* server = "/usr/bin/Xvfb") {
    int fds[2];
    if (pipe(fds) != 0) return false;
    x->pid = fork();
    if (x->pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        freopen((x->dir + "/Xvfb.log").c_str(), "w", stderr);
        const std::string number = ":" + std::to_string(display), fd = std::to_string(fds[1]);
        execl(server, "Xvfb", number.c_str(), "-displayfd", fd.c_str(), "-nopn", "-noreset", "-nolisten", "tcp",
              "-screen", "0", "800x600x24", "-fbdir", x->dir.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    // The server writes the number, then a line end in a write of its own, and ends when that
    // one fails: the pipe stays open until the line has come.
    std::string text;
    char c;
    while (text.size() < 16 && read(fds[0], &c, 1) == 1 && c != '\n') text += c;
    close(fds[0]);
    struct stat st;
    const std::string number = std::to_string(display);
    if (text != number) {
        x->why = "display " + number + ": the server ended before it was ready";
    } else if (stat((x->dir + "/Xvfb_screen0").c_str(), &st) != 0) {
        x->why = "display " + number + ": the server keeps no screen file";
    } else if (!XServerAnswers(display)) {
        x->why = "display " + number + ": the server does not answer";
    } else {
        x->display = display;
        return true;
    }
    if (x->pid > 0) {
        kill(x->pid, SIGTERM);
        waitpid(x->pid, nullptr, 0);
    }
    x->pid = -1;
    // The server's own last words.
    std::vector<unsigned char> log = ReadBytes(x->dir + "/Xvfb.log");
    std::string said(log.begin(), log.end());
    size_t fatal = said.find("Fatal server error:");
    if (fatal != std::string::npos) x->why += " (" + said.substr(fatal, said.find('\n', fatal + 20) - fatal) + ")";
    return false;
}

// Starts Xvfb on a display no server on the machine holds, from a number of this process's
// own (away from the low numbers that -displayfd servers take first); a start that fails is
// tried once more on the next free display. `beforeStart` (for the harness's own test) runs
// with the number about to be used.
bool StartXvfb(Xvfb* x, void (*beforeStart)(int display) = nullptr) {
    x->dir = MakeTempDir();
    int from = 100 + (int)(getpid() % 400) * 8;
    for (x->attempts = 1; x->attempts <= 2; x->attempts++) {
        const int display = FreeDisplay(from);
        if (beforeStart) beforeStart(display);
        if (StartXvfbOn(x, display)) return true;
        from = display + 1;
    }
    return false;
}

// What the server is doing, for a window that did not open.
std::string XvfbState(const Xvfb& x) {
    const bool running = x.pid > 0 && waitpid(x.pid, nullptr, WNOHANG) == 0;
    return "Xvfb on display " + std::to_string(x.display) + (running ? " runs" : " has ended") + " and " +
           (XServerAnswers(x.display) ? "answers" : "does not answer");
}

void StopXvfb(Xvfb* x) {
    if (x->pid > 0) {
        kill(x->pid, SIGTERM);
        waitpid(x->pid, nullptr, 0);
    }
}

// Holds display N's abstract socket as another build root's server would (no lock file or
// socket in this root's /tmp); -1 when it cannot.
int HoldAbstractDisplay(int n) {
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
    memcpy(a.sun_path + 1, name.data(), name.size());
    if (s < 0 || bind(s, (sockaddr*)&a, (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + name.size())) != 0 ||
        listen(s, 1) != 0) {
        if (s >= 0) close(s);
        return -1;
    }
    return s;
}

int gHeldSocket = -1, gHeldDisplay = -1;
void TakeDisplayOnFirstStart(int display) {
    if (gHeldSocket >= 0) return;
    gHeldDisplay = display;
    gHeldSocket = HoldAbstractDisplay(display);
}

// A server that writes its number and then, in a write of its own, the line end (as Xvfb
// does; it ends when that write fails) finds the pipe still open for the line end. (The
// stand-in outlives the harness's stop and ends by itself once it has said how it went.)
TEST(XvfbHarness, TheStartWaitsForTheServersWholeLine) {
    const std::string dir = MakeTempDir(), server = dir + "/server.sh";
    const std::string script =
        "#!/bin/sh\ntrap '' PIPE TERM\nn=${1#:}; fd=$3\nfor a; do last=$a; case $prev in -fbdir) out=$a ;; esac; prev=$a; done\n"
        "eval \"exec 9>&$fd\"\nprintf %s \"$n\" >&9\nsleep 0.3\n"
        "if printf '\\n' >&9 2>/dev/null; then echo written >\"$out/line-end\"; else echo refused >\"$out/line-end\"; fi\n";
    WriteBytes(server, std::vector<unsigned char>(script.begin(), script.end()));
    ASSERT_EQ(chmod(server.c_str(), 0755), 0);
    Xvfb x;
    x.dir = dir;
    EXPECT_FALSE(StartXvfbOn(&x, 4321, server.c_str())) << "the stand-in is no X server";
    EXPECT_EQ(x.why.rfind("display 4321: the server keeps no screen file", 0), 0u) << x.why;
    std::vector<unsigned char> said = ReadBytes(dir + "/line-end");
    EXPECT_EQ(std::string(said.begin(), said.end()), "written\n");
}

TEST(XvfbHarness, ADisplayHeldElsewhereOnTheMachineIsPassedOverAndAFailedStartIsTriedAgain) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb on this host";
    // Another root's server on a display this root's /tmp knows nothing of.
    const int first = FreeDisplay(100 + (int)(getpid() % 400) * 8);
    const int held = HoldAbstractDisplay(first);
    ASSERT_GE(held, 0);
    EXPECT_TRUE(DisplayTaken(first));
    EXPECT_NE(FreeDisplay(first), first);

    // Another server takes the number between the check and the start: the start fails, and
    // the one more start takes the next free display.
    Xvfb x;
    bool started = StartXvfb(&x, TakeDisplayOnFirstStart);
    ASSERT_GE(gHeldSocket, 0);
    EXPECT_TRUE(started) << x.why;
    EXPECT_EQ(x.attempts, 2) << x.why;
    EXPECT_NE(x.display, gHeldDisplay);
    EXPECT_NE(x.display, first);
    EXPECT_TRUE(DisplayTaken(x.display)) << "the server holds its display";
    EXPECT_TRUE(XServerAnswers(x.display));
    EXPECT_FALSE(XServerAnswers(gHeldDisplay, 200)) << "a socket that is no X server does not answer";
    StopXvfb(&x);
    close(gHeldSocket);
    close(held);
    gHeldSocket = -1;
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
        ASSERT_TRUE(StartXvfb(&x)) << "Xvfb did not start: " << x.why;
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
    ASSERT_EQ(Platform_Init(), 0) << XvfbState(x);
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

    ASSERT_EQ(Platform_Init(), 0) << XvfbState(x);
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
