// The SDL3 platform layer on SDL's dummy video and audio drivers: window and picture, test
// key windows, gamepads (virtual ones), capture for rebinding, the audio stream, and the
// parsers and small rules the layer is made of.
#include <gtest/gtest.h>
#include <SDL3/SDL.h>
#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>
#include "port/bindings.h"
#include "port/platform_sdl.h"
#include "tests/support/dummy_window.h"
#include "tests/support/run_program.h"

namespace {

// The platform's own lines of a captured log (first calls of pending routines say so too).
std::string SdlLines(const std::string& log) {
    std::string kept;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        // Moves past the line break, so each pass makes progress. A last line without a break runs
        // to the end of the text.
        end = end == std::string::npos ? log.size() : end + 1;
        if (log.compare(at, 6, "[sdl] ") == 0) kept += log.substr(at, end - at);
        at = end;
    }
    return kept;
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    // Goes on one character after each hit, so overlapping matches would count separately.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) n++;
    return n;
}

// ---- Rules without a window ----

struct ScaleCase {
    const char* env;   // MV8PC_SCALE or null
    // The usable size of the display and the width of the picture, whose height is 160. An area of
    // 0 x 0 means that the size is unknown.
    int areaW, areaH, presentW;
    int scale;
    bool logsIgnored;
};

// Without the switch the largest whole scale that fits both ways is taken: at 700 x 479 the width
// allows 2 and the height 479 / 160 = 2. A valid switch is not held to the display: 4 gives a
// window 960 wide on an area of 800.
TEST(PlatformScale, SwitchWinsAndTheDisplayDecidesOtherwise) {
    const ScaleCase kCases[] = {
        {"4", 800, 600, 240, 4, false},
        {"10", 0, 0, 240, 10, false},
        {"0", 800, 600, 240, 3, true},
        {"11", 800, 600, 240, 3, true},
        {"2x", 800, 600, 240, 3, true},
        {nullptr, 800, 600, 240, 3, false},    // 720 x 480 fits
        {nullptr, 800, 600, 284, 2, false},    // 852 does not, 568 x 320 does
        {nullptr, 700, 479, 240, 2, false},
        {nullptr, 400, 300, 240, 1, false},
        {nullptr, 0, 0, 284, 3, false},        // the area cannot be read
    };
    for (const ScaleCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.env ? c.env : "(unset)") << " " << c.areaW << "x" << c.areaH
                                        << " wide " << c.presentW);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Platform_ChooseScale(c.env, c.areaW, c.areaH, c.presentW), c.scale);
        std::string log = SdlLines(testing::internal::GetCapturedStdout());
        if (c.logsIgnored)
            EXPECT_EQ(log, std::string("[sdl] MV8PC_SCALE=") + c.env + " ignored (1 to 10)\n");
        else
            EXPECT_EQ(log, "");
    }
}

TEST(PlatformScale, ResizingLowersTheScaleUntilTheWindowFits) {
    // With no known area just the upper limit of 10 applies.
    EXPECT_EQ(Platform_FitScale(12, 0, 0, 240), 10);
    // Scale 5 would need 1200 pixels of width, while 4 needs 960 x 640 and fits.
    EXPECT_EQ(Platform_FitScale(5, 1024, 768, 240), 4);
    EXPECT_EQ(Platform_FitScale(3, 800, 600, 284), 2);
    // Even scale 1 is too big for this area, but the result does not go below 1.
    EXPECT_EQ(Platform_FitScale(3, 100, 100, 240), 1);
}

TEST(PlatformStart, RefusesAnSdlOlderThan342) {
    testing::internal::CaptureStdout();
    // SDL packs a version as major x 1000000 + minor x 1000 + micro, so 3004001 is 3.4.1, one step
    // below the oldest one accepted.
    EXPECT_EQ(Platform_SdlVersionOk(3004001), 0);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "[sdl] SDL 3.4.1 is too old: this program needs SDL 3.4.2 or later\n");
    EXPECT_EQ(Platform_SdlVersionOk(3004002), 1);
    EXPECT_EQ(Platform_SdlVersionOk(3005000), 1);
    // The library that the tests run with has to pass too, or no window test could start.
    EXPECT_EQ(Platform_SdlVersionOk(SDL_GetVersion()), 1);
}

TEST(PlatformStart, TheProgramOpensItsWindowOrEndsAtStartUp) {
    ProgramRun run = RunTestProgram({MV8PC_TEST_CART}, {"MV8PC_FRAMES=1"});
    EXPECT_NE(run.out.find(", video driver dummy, renderer "), std::string::npos) << run.out;

    // SDL has no driver of this name, so its start fails. The program has to end with code 1 and
    // give the reason, not run on without a window.
    ProgramRun failed = RunTestProgram({MV8PC_TEST_CART}, {"SDL_VIDEO_DRIVER=no-such-driver"});
    EXPECT_EQ(failed.exitCode, 1) << failed.out;
    EXPECT_NE(failed.out.find("[sdl] SDL_Init failed: "), std::string::npos) << failed.out;
}

TEST(PlatformWheel, FractionsAddUpToWholeStepsAndKeepTheRest) {
    float rest = 0.0f;
    EXPECT_EQ(Platform_WheelSteps(&rest, 0.4f), 0);
    EXPECT_EQ(Platform_WheelSteps(&rest, 0.4f), 0);
    // The third 0.4 brings the sum to 1.2: one step is given out and 0.2 is kept for later.
    EXPECT_EQ(Platform_WheelSteps(&rest, 0.4f), 1);
    EXPECT_NEAR(rest, 0.2f, 1e-5);
    // The kept 0.2 goes in first: 0.2 - 2.5 = -2.3, which gives -2 steps and leaves -0.3.
    EXPECT_EQ(Platform_WheelSteps(&rest, -2.5f), -2);   // toward zero
    EXPECT_NEAR(rest, -0.3f, 1e-5);
}

TEST(PlatformHoldKeys, WindowsAreParsedUntilTheFirstMalformedPart) {
    HoldWindow w[kHoldWindowMax];
    testing::internal::CaptureStdout();
    // Each part is first poll, keys and length. "9:Nope:4" has no known key, so its window is
    // dropped but the parsing goes on. "x:Z:1" has no number and stops it, so the valid part after
    // it is not read and three windows remain.
    int n = Platform_ParseHoldKeys("10:Z:5,3:LCtrl+S:0,7:Nope+Return:2,9:Nope:4,x:Z:1,20:Z:1", w, kHoldWindowMax);
    std::string log = SdlLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(n, 3);
    EXPECT_EQ(w[0].first, 10u);
    // The end is exclusive: 10 + 5 = 15, so polls 10 to 14 are inside the window.
    EXPECT_EQ(w[0].end, 15u);
    EXPECT_EQ(w[0].keyCount, 1u);
    EXPECT_EQ(w[0].keys[0], (u32)SDL_SCANCODE_Z);
    EXPECT_EQ(w[1].end, 4u);   // a length of 0 counts as 1
    EXPECT_EQ(w[1].keyCount, 2u);
    EXPECT_EQ(w[1].keys[0], (u32)SDL_SCANCODE_LCTRL);
    EXPECT_EQ(w[1].keys[1], (u32)SDL_SCANCODE_S);
    EXPECT_EQ(w[2].keyCount, 1u);   // the unknown key is left out, the window stays
    EXPECT_EQ(w[2].keys[0], (u32)SDL_SCANCODE_RETURN);
    // One line for each of the two windows that name the key, including the one that is dropped.
    EXPECT_EQ(Count(log, "[sdl] MV8PC_TEST_HOLD_KEYS: key 'Nope' unknown (or more than 4)\n"), 2);
}

TEST(PlatformHoldKeys, AtMostFourKeysAWindowAndSixteenWindows) {
    HoldWindow w[kHoldWindowMax];
    testing::internal::CaptureStdout();
    // The fifth key is left out with a log line, and the window keeps the first four.
    EXPECT_EQ(Platform_ParseHoldKeys("1:A+B+C+D+E:1", w, kHoldWindowMax), 1);
    std::string log = SdlLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(w[0].keyCount, 4u);
    EXPECT_EQ(log, "[sdl] MV8PC_TEST_HOLD_KEYS: key 'E' unknown (or more than 4)\n");

    std::string many;
    for (int i = 0; i < 20; i++) many += std::to_string(i) + ":Z:1,";
    // Twenty valid windows are offered, but the count stops at the size of the array.
    EXPECT_EQ(Platform_ParseHoldKeys(many.c_str(), w, kHoldWindowMax), kHoldWindowMax);
}

struct MouseLineCase {
    const char* line;
    // 1 for an event, 0 for a line with nothing to do (blank or a comment), and -1 for a line that
    // is not understood.
    int result;
    // Compared when the result is 1. An unknown button name gives button 0 and does not refuse the
    // line. The wheel's first number is the vertical one, so "8 wheel 1 2" has y = 1 and x = 2,
    // and with one number x stays 0.
    TestMouseEvent event;
};

TEST(PlatformTestMouse, ScriptLinesBecomeEvents) {
    const MouseLineCase kCases[] = {
        {"5 move 10.5 20\n", 1, {5, TEST_MOUSE_MOVE, 0, 10.5f, 20.0f}},
        {"6 click left 1 2  # a comment\n", 1, {6, TEST_MOUSE_CLICK, 1, 1.0f, 2.0f}},
        {"7 down x2 3 4\n", 1, {7, TEST_MOUSE_DOWN, 5, 3.0f, 4.0f}},
        {"7 up thumb 3 4\n", 1, {7, TEST_MOUSE_UP, 0, 3.0f, 4.0f}},
        {"8 wheel -1.5\n", 1, {8, TEST_MOUSE_WHEEL, 0, 0.0f, -1.5f}},
        {"8 wheel 1 2\n", 1, {8, TEST_MOUSE_WHEEL, 0, 2.0f, 1.0f}},
        {"9 focus\n", 1, {9, TEST_MOUSE_FOCUS, 0, 0.0f, 0.0f}},
        {"9 size 800 600\n", 1, {9, TEST_MOUSE_SIZE, 0, 800.0f, 600.0f}},
        {"9 fullscreen 1\n", 1, {9, TEST_MOUSE_FULLSCREEN, 0, 1.0f, 0.0f}},
        {"   # only a comment\n", 0, {}},
        {"\n", 0, {}},
        {"9 jump 1 2\n", -1, {}},
        {"9 move 1\n", -1, {}},
        {"move 1 2\n", -1, {}},
    };
    for (const MouseLineCase& c : kCases) {
        SCOPED_TRACE(c.line);
        TestMouseEvent e;
        ASSERT_EQ(Platform_ParseTestMouseLine(c.line, &e), c.result);
        // The event has no initial values here, so its fields are left alone unless the parser
        // reports one.
        if (c.result != 1) continue;
        EXPECT_EQ(e.poll, c.event.poll);
        EXPECT_EQ(e.kind, c.event.kind);
        EXPECT_EQ(e.button, c.event.button);
        EXPECT_FLOAT_EQ(e.x, c.event.x);
        EXPECT_FLOAT_EQ(e.y, c.event.y);
    }
}

TEST(PlatformAudioShaping, JoinRampsDownAndTheFadeInRisesFromSilence) {
    const s16 last[2] = {6400, -6400};
    // Samples are interleaved, left then right, so frame i starts at index 2 x i.
    s16 ramp[kPlatformJoinFrames * 2];
    Platform_JoinRamp(last, ramp);
    EXPECT_EQ(ramp[0], 6300);   // 6400 x 63 / 64
    EXPECT_EQ(ramp[1], -6300);
    // The factor falls by 1/64 a frame and reaches 0 on the last one, so the sound ends in silence
    // without a jump.
    EXPECT_EQ(ramp[63 * 2], 0);

    // 300 frames in two pieces: frames 0..255 rise, the rest are untouched.
    std::vector<s16> frames(300 * 2, 1000);
    // Counts the frames of the rise that are still to come and is carried from call to call, so a
    // fade may be split over several pieces. The first piece uses up all 256, and the second has
    // to pass through unchanged.
    s32 fade = kPlatformFadeInFrames;
    Platform_FadeIn(frames.data(), 256, &fade);
    Platform_FadeIn(frames.data() + 256 * 2, 44, &fade);
    EXPECT_EQ(fade, 0);
    EXPECT_EQ(frames[0], 0);
    // The result is cut to a whole number: 1000 / 256 = 3.9 becomes 3, and 1000 x 255 / 256 =
    // 996.1 becomes 996.
    EXPECT_EQ(frames[1 * 2], 3);      // 1000 x 1 / 256
    EXPECT_EQ(frames[128 * 2 + 1], 500);
    EXPECT_EQ(frames[255 * 2], 996);
    EXPECT_EQ(frames[256 * 2], 1000);
    EXPECT_EQ(frames[299 * 2 + 1], 1000);
}

TEST(PlatformPads, PadNamesAndCodes) {
    // Upper and lower case are both accepted.
    EXPECT_EQ(Platform_PadCode("a"), PAD_CODE_A);
    EXPECT_EQ(Platform_PadCode("B"), PAD_CODE_B);
    EXPECT_EQ(Platform_PadCode("zl"), PAD_CODE_ZL);
    EXPECT_EQ(Platform_PadCode("ZR"), PAD_CODE_ZR);
    EXPECT_EQ(Platform_PadCode("dpright"), SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Platform_PadCode("rstick"), SDL_GAMEPAD_BUTTON_RIGHT_STICK);
    EXPECT_EQ(Platform_PadCode(""), PAD_CODE_UNBOUND);
    // The bottom button is bound by its printed label, so its position is not a name here. An
    // unknown name gives the same code as an empty one.
    EXPECT_EQ(Platform_PadCode("south"), PAD_CODE_UNBOUND);
}

// ---- With a window on the dummy drivers ----

class PlatformWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Some tests change the table with Controls_Set, so each one starts from the default
        // bindings.
        Controls_ResetDefaults();
        int result = OpenDummyWindow(&initLog);
        initLog = SdlLines(initLog);
        ASSERT_EQ(result, 0) << initLog;
    }
    void TearDown() override {
        // The handles are closed before their devices are detached, and both happen before
        // Platform_Shutdown, while SDL is still running.
        for (auto& [id, stick] : sticks) SDL_CloseJoystick(stick);
        for (auto& [id, stick] : sticks) SDL_DetachVirtualJoystick(id);
        sticks.clear();
        // Puts back the width that a test may have changed, so the next window opens at the usual
        // 240.
        Platform_SetWide(240);
        Platform_Shutdown();
        unsetenv("MV8PC_SCALE");
    }

    // A virtual gamepad with every standard button and axis.
    SDL_JoystickID AttachPad(u16 vendor, u16 product) {
        SDL_VirtualJoystickDesc desc;
        // Clears the structure and fills in its size, which SDL checks when the pad is attached.
        // It has to come before the fields below, or it would wipe them.
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        // SDL recognises the kind of pad by these two ids, and with it the labels on the face
        // buttons.
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = "test pad";
        SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
        EXPECT_NE(id, 0u) << SDL_GetError();
        // Setting a virtual button or axis needs an open handle, so the fixture keeps one for each
        // pad until the pad is detached.
        sticks[id] = SDL_OpenJoystick(id);
        return id;
    }
    void DetachPad(SDL_JoystickID id) {
        SDL_CloseJoystick(sticks[id]);
        // Taken out of the map, so that TearDown does not close or detach the same pad a second
        // time.
        sticks.erase(id);
        SDL_DetachVirtualJoystick(id);
    }
    // SDL applies the new state at its next joystick update, which pumping events brings about. A
    // test therefore has to poll before it can see the change.
    void Button(SDL_JoystickID id, int button, bool down) { SDL_SetJoystickVirtualButton(sticks[id], button, down); }
    void Axis(SDL_JoystickID id, int axis, s16 value) { SDL_SetJoystickVirtualAxis(sticks[id], axis, value); }
    // One frame's input as the frame loop takes it.
    u16 Frame() {
        // The poll has to come first: it brings in the new pad state that the key read then
        // reports.
        Platform_PollEvents();
        return Platform_ReadKeys();
    }
    // Pads that were attached or detached are noticed and logged during a poll, so this is how a
    // test sees them come and go.
    std::string PollLog() {
        testing::internal::CaptureStdout();
        Platform_PollEvents();
        return SdlLines(testing::internal::GetCapturedStdout());
    }

    std::string initLog;
    std::map<SDL_JoystickID, SDL_Joystick*> sticks;
};

TEST_F(PlatformWindowTest, OpensAScaledWindowAndSaysWhatItRunsOn) {
    EXPECT_NE(initLog.find("[sdl] SDL 3."), std::string::npos) << initLog;
    EXPECT_NE(initLog.find(", video driver dummy, renderer "), std::string::npos) << initLog;
    // Scale 3 of the 240 x 160 picture.
    EXPECT_NE(initLog.find(", window 720x480 (scale 3)\n"), std::string::npos) << initLog;
    EXPECT_EQ(Platform_IsInteractive(), 1);
}

TEST_F(PlatformWindowTest, TitleCarriesTheNote) {
    int count = 0;
    SDL_Window** windows = SDL_GetWindows(&count);
    ASSERT_EQ(count, 1);
    SDL_Window* window = windows[0];
    // The list belongs to the caller and has to be freed, but the windows in it stay SDL's, so the
    // pointer taken above remains valid.
    SDL_free(windows);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "MV8 PC port");
    Platform_SetTitleNote("save: game.sav");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "MV8 PC port - save: game.sav");
    // Null takes the separator away together with the note.
    Platform_SetTitleNote(nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "MV8 PC port");
}

TEST_F(PlatformWindowTest, PresentsFramesOfThePictureSizeAndDropsOthersLoggingOnce) {
    // Sized for the wider picture, so the same buffer holds enough pixels for both widths.
    std::vector<u32> picture(284 * 160, 0xFF0000FFu);
    testing::internal::CaptureStdout();
    Platform_PresentFrame(picture.data(), 240, 160);
    Platform_PresentFrame(picture.data(), 284, 160);
    Platform_PresentFrame(picture.data(), 284, 160);
    std::string log = SdlLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(log, "[sdl] frame of 284x160 ignored (expected 240x160)\n");

    testing::internal::CaptureStdout();
    // A new width also resizes the window at the same scale: 3 x 284 = 852.
    Platform_SetWide(284);
    Platform_PresentFrame(picture.data(), 284, 160);
    Platform_PresentFrame(picture.data(), 240, 160);   // wrong now, but already said once
    log = SdlLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(log, "[sdl] picture 284x160\n[sdl] window 852x480 (scale 3)\n");

    testing::internal::CaptureStdout();
    Platform_SetWide(1000);   // out of range: back to 240
    log = SdlLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(log, "[sdl] picture 240x160\n[sdl] window 720x480 (scale 3)\n");
}

TEST_F(PlatformWindowTest, ScaleSwitchWinsOverTheWindowSizeOption) {
    // SetUp has already opened a window without the switch. The layer is started again so that its
    // first window is sized with the switch set.
    Platform_Shutdown();
    setenv("MV8PC_SCALE", "4", 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Platform_Init(), 0);
    Platform_SetWindowScale(2);
    std::string log = SdlLines(testing::internal::GetCapturedStdout());
    EXPECT_NE(log.find("window 960x640 (scale 4)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[sdl] window size 2x ignored: MV8PC_SCALE is set\n"), std::string::npos) << log;

    // The switch is looked up at each request, so once it is gone the same call takes effect
    // without a restart.
    unsetenv("MV8PC_SCALE");
    testing::internal::CaptureStdout();
    Platform_SetWindowScale(2);
    log = SdlLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(log, "[sdl] window 480x320 (scale 2)\n");
}

TEST_F(PlatformWindowTest, PadFaceButtonsFollowTheirPrintedLabels) {
    // Two kinds of pad with opposite labels: the first prints A on its bottom face button, the
    // second on its right-hand one.
    SDL_JoystickID bottomAPad = AttachPad(0x045e, 0x028e);
    SDL_JoystickID rightAPad = AttachPad(0x057e, 0x2009);
    std::string log = PollLog();
    EXPECT_EQ(Count(log, " connected: "), 2) << log;

    Button(bottomAPad, SDL_GAMEPAD_BUTTON_SOUTH, true);
    EXPECT_EQ(Frame(), KEY_BUTTON_A);
    Button(bottomAPad, SDL_GAMEPAD_BUTTON_SOUTH, false);
    EXPECT_EQ(Frame(), 0);

    // This pad prints A on its right-hand face button and B on the bottom one.
    Button(rightAPad, SDL_GAMEPAD_BUTTON_EAST, true);
    EXPECT_EQ(Frame(), KEY_BUTTON_A);
    // Let go before the other button is pressed, or the frame would report A and B together.
    Button(rightAPad, SDL_GAMEPAD_BUTTON_EAST, false);
    Button(rightAPad, SDL_GAMEPAD_BUTTON_SOUTH, true);
    EXPECT_EQ(Frame(), KEY_BUTTON_B);
}

TEST_F(PlatformWindowTest, AFifthPadIsIgnoredAndAFreedSlotIsReused) {
    std::vector<SDL_JoystickID> pads;
    for (int i = 0; i < 5; i++) pads.push_back(AttachPad(0x045e, 0x028e));
    std::string log = PollLog();
    // Five pads are attached but there are four slots, so the last one gets no "connected" line.
    EXPECT_EQ(Count(log, " connected: "), 4) << log;

    Button(pads[4], SDL_GAMEPAD_BUTTON_START, true);
    EXPECT_EQ(Frame(), 0) << "the fifth pad has no slot";
    Button(pads[4], SDL_GAMEPAD_BUTTON_START, false);

    DetachPad(pads[1]);
    log = PollLog();
    // The log has to match in full: the fifth pad, still attached, does not move into the freed
    // slot by itself. The slot goes to the next pad that is attached.
    EXPECT_EQ(log, "[sdl] gamepad " + std::to_string(pads[1]) + " disconnected\n");
    SDL_JoystickID next = AttachPad(0x045e, 0x028e);
    log = PollLog();
    EXPECT_EQ(Count(log, "[sdl] gamepad " + std::to_string(next) + " connected: "), 1) << log;
    Button(next, SDL_GAMEPAD_BUTTON_START, true);
    EXPECT_EQ(Frame(), KEY_BUTTON_START);
}

TEST_F(PlatformWindowTest, SticksTriggersAndOppositeDirections) {
    SDL_JoystickID pad = AttachPad(0x045e, 0x028e);
    Frame();
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTX, 30000);
    EXPECT_EQ(Frame(), KEY_DPAD_RIGHT);
    // 0x4000 is the threshold itself. The stick has to go beyond it, so only the vertical axis
    // counts in this frame.
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTX, 0x4000);   // not past the threshold
    // SDL's vertical axis grows downward, so a negative value is Up.
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, -30000);
    EXPECT_EQ(Frame(), KEY_DPAD_UP);
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTX, 30000);
    // The stick still points right and up. Both sources are merged before opposite directions
    // cancel, so a stick can cancel the directional pad.
    Button(pad, SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
    Button(pad, SDL_GAMEPAD_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(Frame(), 0) << "Right with Left and Up with Down give neither";
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTX, 0);
    Axis(pad, SDL_GAMEPAD_AXIS_LEFTY, 0);
    Button(pad, SDL_GAMEPAD_BUTTON_DPAD_LEFT, false);
    Button(pad, SDL_GAMEPAD_BUTTON_DPAD_DOWN, false);
    Axis(pad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767);   // "zr" is R's second pad binding
    EXPECT_EQ(Frame(), KEY_BUTTON_R);
    // On a virtual pad the raw trigger axis runs over the whole range of s16, so 0 would be a
    // trigger pulled halfway.
    Axis(pad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768);   // the trigger at rest
    EXPECT_EQ(Frame(), 0);
}

TEST_F(PlatformWindowTest, RebindingFollowsTheTableAndPadsWaitForReleaseAfterAStateLoad) {
    SDL_JoystickID pad = AttachPad(0x045e, 0x028e);
    Frame();
    // The binding works from the next frame on, although the pad was connected before the table
    // changed.
    ASSERT_EQ(Controls_Set(CONTROL_SELECT, 3, "north"), 1);
    Button(pad, SDL_GAMEPAD_BUTTON_NORTH, true);
    EXPECT_EQ(Frame(), KEY_BUTTON_SELECT);

    Platform_ReleaseKeys();
    EXPECT_EQ(Frame(), 0) << "held through the state load";
    Button(pad, SDL_GAMEPAD_BUTTON_START, true);
    EXPECT_EQ(Frame(), 0) << "pads wait until every one is released";
    Button(pad, SDL_GAMEPAD_BUTTON_NORTH, false);
    Button(pad, SDL_GAMEPAD_BUTTON_START, false);
    // This frame, with every button up, is what ends the wait. Pressing Start again without it
    // would still look like the old hold.
    EXPECT_EQ(Frame(), 0);
    Button(pad, SDL_GAMEPAD_BUTTON_START, true);
    EXPECT_EQ(Frame(), KEY_BUTTON_START);
}

TEST_F(PlatformWindowTest, CaptureTakesOnlyAButtonPressedAfterItBegan) {
    SDL_JoystickID pad = AttachPad(0x045e, 0x028e);
    Frame();
    Button(pad, SDL_GAMEPAD_BUTTON_NORTH, true);
    Frame();
    // Capture begins while the button is down, so that hold must not be taken as the answer.
    Platform_CaptureBegin();
    int isPad = -1;
    char name[32] = "";
    EXPECT_EQ(Platform_CaptureInput(&isPad, name, sizeof name), 0);
    Frame();
    EXPECT_EQ(Platform_CaptureInput(&isPad, name, sizeof name), 0) << "still the same hold";
    Button(pad, SDL_GAMEPAD_BUTTON_NORTH, false);
    // The release has to be seen by a poll of its own, or the next press would not look new.
    Frame();
    EXPECT_EQ(Platform_CaptureInput(&isPad, name, sizeof name), 0);
    Button(pad, SDL_GAMEPAD_BUTTON_NORTH, true);
    Frame();
    EXPECT_EQ(Platform_CaptureInput(&isPad, name, sizeof name), 1);
    EXPECT_EQ(isPad, 1);
    EXPECT_STREQ(name, "north");

    // The printed-A button is captured under the label name, not its position.
    Platform_CaptureBegin();
    // The button captured before is still held down, so this also checks that a new capture passes
    // over it and takes the fresh press.
    Button(pad, SDL_GAMEPAD_BUTTON_SOUTH, true);
    Frame();
    EXPECT_EQ(Platform_CaptureInput(&isPad, name, sizeof name), 1);
    EXPECT_STREQ(name, "a");
    Platform_CaptureEnd();
}

TEST_F(PlatformWindowTest, AudioStreamOpensOnTheDummyDriverAndQueuesFrames) {
    testing::internal::CaptureStdout();
    int opened = Platform_OpenAudio(13379, 2);
    std::string log = SdlLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(opened, 1) << log;
    EXPECT_NE(log.find("[sdl] audio driver dummy, device \""), std::string::npos) << log;
    EXPECT_NE(log.find("; stream in: 13379 Hz, 2 channels, s16\n"), std::string::npos) << log;
    EXPECT_EQ(Platform_OpenAudio(13379, 2), 1) << "a second open keeps the stream";

    std::vector<s16> frames(300 * 2, 1200);
    Platform_QueueAudio(frames.data(), 300);
    // The device is still paused, so nothing has been played and the count is exact.
    EXPECT_EQ(Platform_AudioQueued(), 300);
    Platform_AudioJoin();
    // The join adds its ramp of 64 frames to the 300 already queued.
    EXPECT_EQ(Platform_AudioQueued(), 364);

    // The device opens paused; each setting reaches the stream.
    u32 rate = 0;
    float ratio = 0;
    int paused = -1;
    ASSERT_EQ(Platform_AudioStreamState(&rate, &ratio, &paused), 1);
    EXPECT_EQ(rate, 13379u);
    EXPECT_FLOAT_EQ(ratio, 1.0f);
    EXPECT_EQ(paused, 1);
    // The ratio and the rate are separate settings: doubling the rate afterwards leaves the ratio
    // at 1.5.
    Platform_SetAudioRatio(1.5f);
    Platform_SetAudioRate(26758);
    Platform_PauseAudio(0);
    ASSERT_EQ(Platform_AudioStreamState(&rate, &ratio, &paused), 1);
    EXPECT_EQ(rate, 26758u);
    EXPECT_FLOAT_EQ(ratio, 1.5f);
    EXPECT_EQ(paused, 0);
    Platform_PauseAudio(1);
    ASSERT_EQ(Platform_AudioStreamState(&rate, &ratio, &paused), 1);
    EXPECT_EQ(paused, 1);
}

TEST_F(PlatformWindowTest, TestKeyWindowsDriveTheKeysAndAStateLoadHoldsThemBack) {
    // The threadsafe style runs the test program again for the child and does not go on from a
    // plain fork. The child thus starts without anything that earlier tests have already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each window: first poll, keys, length in polls. The child is a fresh process, so the
    // switch is read on its first key read.
    EXPECT_EXIT(
        {
            setenv("MV8PC_TEST_HOLD_KEYS", "1:Z:2,2:Right+Left:1,4:X:3,8:X:1", 1);
            std::string seen;
            for (int poll = 1; poll <= 8; poll++) {
                Platform_PollEvents();
                // Polls 1 and 2 give A (1) from Z, as Right and Left cancel in poll 2. Poll 3 has
                // no window, and poll 4 gives B (2) from X.
                seen += std::to_string(Platform_ReadKeys()) + " ";
                // The X window lasts through polls 5 and 6, but the release holds it back, so both
                // read 0. The window at poll 8 is a new press and counts again.
                if (poll == 4) Platform_ReleaseKeys();
            }
            fprintf(stderr, "keys: %s\n", seen.c_str());
            fflush(stderr);
            _exit(0);
        },
        testing::ExitedWithCode(0), "keys: 1 1 0 2 0 0 0 2 \n");
}

// Gives null unless there is exactly one window, so a stray second window makes the test fail and
// does not get picked by chance.
SDL_Window* TheWindow() {
    int count = 0;
    SDL_Window** windows = SDL_GetWindows(&count);
    SDL_Window* window = count == 1 ? windows[0] : nullptr;
    SDL_free(windows);
    return window;
}

bool IsFullscreen() {
    // A window system may carry out a fullscreen change later than it was asked for. Waiting for
    // it keeps the flags from being read too early.
    SDL_SyncWindow(TheWindow());
    return (SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void PushKeyDown(SDL_Scancode scancode, bool repeat) {
    SDL_Event event;
    // Clears the event first, so that the fields not set below are 0 and not leftovers from the
    // stack.
    SDL_zero(event);
    event.type = SDL_EVENT_KEY_DOWN;
    // Addressed to the open window, as a real key press would be.
    event.key.windowID = SDL_GetWindowID(TheWindow());
    event.key.scancode = scancode;
    event.key.down = true;
    event.key.repeat = repeat;
    SDL_PushEvent(&event);
}

TEST_F(PlatformWindowTest, TheFullscreenKeyTogglesAndAScaleAskedMeanwhileWaits) {
    ASSERT_FALSE(IsFullscreen());
    PushKeyDown(SDL_SCANCODE_F11, false);
    Platform_PollEvents();
    ASSERT_TRUE(IsFullscreen());
    PushKeyDown(SDL_SCANCODE_F11, true);   // a key repeat is not a press
    Platform_PollEvents();
    EXPECT_TRUE(IsFullscreen());

    testing::internal::CaptureStdout();
    Platform_SetWindowScale(2);
    std::string log = SdlLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(log, "") << "the window keeps its size while fullscreen";
    testing::internal::CaptureStdout();
    // The scale asked for in fullscreen was kept. Leaving fullscreen applies it, and the window
    // line is logged at that point: 2 x 240 by 2 x 160.
    Platform_SetFullscreen(0);
    log = SdlLines(testing::internal::GetCapturedStdout());
    EXPECT_FALSE(IsFullscreen());
    EXPECT_EQ(log, "[sdl] window 480x320 (scale 2)\n");
    Platform_SetFullscreen(0);   // already off: nothing
    EXPECT_FALSE(IsFullscreen());
}

TEST_F(PlatformWindowTest, APadFullscreenButtonTogglesOncePerPress) {
    ASSERT_EQ(Controls_Set(CONTROL_FULLSCREEN, 2, "guide"), 1);
    SDL_JoystickID pad = AttachPad(0x045e, 0x028e);
    // Lets the pad connect and be read with its buttons up, so that the press below is a change
    // from up to down.
    Platform_PollEvents();
    Platform_PollEvents();
    Button(pad, SDL_GAMEPAD_BUTTON_GUIDE, true);
    Platform_PollEvents();
    EXPECT_TRUE(IsFullscreen());
    Platform_PollEvents();
    EXPECT_TRUE(IsFullscreen()) << "held, not pressed again";
    Button(pad, SDL_GAMEPAD_BUTTON_GUIDE, false);
    // Without this poll the release would go unnoticed, and the second press would count as the
    // same hold.
    Platform_PollEvents();
    Button(pad, SDL_GAMEPAD_BUTTON_GUIDE, true);
    Platform_PollEvents();
    EXPECT_FALSE(IsFullscreen());
}

TEST_F(PlatformWindowTest, TheTestMouseScriptIsReadOnceAndItsWindowEventsApplied) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string dir = MakeTempDir();
    std::string script = dir + "/mouse.txt";
    // Of the four lines after the comment, "hop" is no known kind and is reported, which leaves
    // the 3 events named in the log. The bad line does not stop the reading, as the size line
    // after it is still applied.
    const char kText[] =
        "# poll kind values\n"
        "0 move 10 20\n"
        "0 click left 10 20\n"
        "1 hop 1 2\n"
        "2 size 800 600\n";
    // One less than the array, to leave out the zero byte that ends the string.
    WriteBytes(script, std::vector<unsigned char>(kText, kText + sizeof kText - 1));
    // The child is a fresh process (the script is read once per run); its log goes to the
    // error stream, which is what EXPECT_EXIT matches.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            setenv("MV8PC_TEST_MOUSE", script.c_str(), 1);
            for (int poll = 0; poll < 4; poll++) Platform_PollEvents();
            _exit(0);
        },
        testing::ExitedWithCode(0),
        "MV8PC_TEST_MOUSE: line not understood: 1 hop 1 2\n"
        ".*MV8PC_TEST_MOUSE: 3 events from .*mouse.txt\n"
        ".*MV8PC_TEST_MOUSE: window size 800x600 asked \\(now 800 wide\\)\n");
    // A script that cannot be read is logged, and the poll goes on without it: the child still
    // reaches its own exit with code 0.
    std::string missing = dir + "/none.txt";
    EXPECT_EXIT(
        {
            dup2(2, 1);
            setenv("MV8PC_TEST_MOUSE", missing.c_str(), 1);
            Platform_PollEvents();
            _exit(0);
        },
        testing::ExitedWithCode(0), "MV8PC_TEST_MOUSE '.*none.txt' not read\n");
}

TEST(PlatformClock, TheClockRunsAndTheSleepWaitsUntilTheDeadline) {
    u64 start = Platform_NowNs();
    Platform_SleepUntilNs(start + 2000000);
    // Checked from below only, because a busy host may wake the thread later than asked.
    EXPECT_GE(Platform_NowNs(), start + 2000000);
    Platform_SleepUntilNs(start);   // passed: returns at once
}

TEST(PlatformThread, RunsTheFunctionOnADetachedThread) {
    // Static, because a detached thread cannot be joined and may outlive this function. A local
    // variable could be gone by the time the thread writes to it.
    static SDL_AtomicInt ran;
    SDL_SetAtomicInt(&ran, 0);
    static int seven = 7;
    ASSERT_EQ(Platform_RunDetached([](void* value) { SDL_SetAtomicInt(&ran, *(int*)value); }, &seven), 1);
    // Waits up to about a second (500 x 2 ms) and stops as soon as the value arrives, so a thread
    // that does not run fails the test and does not hang it.
    for (int i = 0; i < 500 && SDL_GetAtomicInt(&ran) == 0; i++) SDL_Delay(2);
    EXPECT_EQ(SDL_GetAtomicInt(&ran), 7);
    // Without a function there is nothing to run, and the call reports that with 0.
    EXPECT_EQ(Platform_RunDetached(nullptr, nullptr), 0);
}

}  // namespace
