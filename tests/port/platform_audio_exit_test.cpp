// A shutdown with the sound stream open plays out what was queued and leaves the device
// open for the process's end; a start after it closes that stream and begins anew, so it
// sees the environment as it is now.
#include <gtest/gtest.h>
#include <SDL3/SDL.h>
#include <string>
#include <vector>
#include "port/platform_sdl.h"
#include "tests/support/dummy_window.h"

namespace {

TEST(PlatformAudioShutdown, AStartAfterAShutdownWithSoundOpenBeginsAnew) {
    std::string log;
    ASSERT_EQ(OpenDummyWindow(&log), 0) << log;
    testing::internal::CaptureStdout();
    ASSERT_EQ(Platform_OpenAudio(13379, 2), 1);
    testing::internal::GetCapturedStdout();
    std::vector<s16> frames(400 * 2, 900);   // 30 ms of sound, playing
    Platform_QueueAudio(frames.data(), 400);
    Platform_PauseAudio(0);
    Platform_Shutdown();
    EXPECT_EQ(Platform_AudioQueued(), 0) << "no stream in use after the shutdown";

    // The next start takes the video driver named now, not the one the library saw first.
    setenv("SDL_VIDEO_DRIVER", "no-such-driver", 1);
    testing::internal::CaptureStdout();
    const int result = Platform_Init();
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, -1) << log;
    EXPECT_NE(log.find("[sdl] SDL_Init failed"), std::string::npos) << log;
    setenv("SDL_VIDEO_DRIVER", "dummy", 1);
    SDL_Quit();
    ASSERT_EQ(OpenDummyWindow(&log), 0) << log;
    Platform_Shutdown();
}

}  // namespace
