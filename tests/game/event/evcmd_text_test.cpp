// The sound, fade, text and background event commands: music changes and fades, a talk with
// two faces over a conversation background, text-mode changes, box placement and colour fades.
#include <gtest/gtest.h>
#include <cstring>
#include <deque>
#include <vector>
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/talk.h"
#include "game/event/evbuild.h"
#include "game/event/evcmd_text.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "game/event/evscr.h"
#include "tests/game/engine/ui_fixture.h"
#include "tests/game/event/evcmd_fixture.h"
#include "tests/support/script_store.h"

namespace {

constexpr int kFlagAfter = 31;
constexpr int kMsgTwoFaces = 0x900, kMsgBox = 0x901;
constexpr int kPortrait = kTestCartPortraitTiles;

class EvCmdTextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InvalidateActiveMsg();
        ResetFaces();
        gPlaySt.chapterStateBits2 = 2 << 5;   // fast text
        gSoundSt = {};
        evcmdtest::ClearEventQueues();
        ResetChapterFlags();
    }
    void TearDown() override {
        DeleteEventEngines();
        EndTalk();
        ResetFaces();
        InvalidateActiveMsg();
        Proc_Init();
        UiTest::TearDown();
    }
    // A frame of tree 3 (the engine and the talk) and tree 5 (the faces).
    static void EvFrame(u16 held = 0) {
        ClearSprites();
        Frame(held);
        Proc_Run(gProcTreeRootArray[5]);
    }
    // Frames until the engine ends, pressing A every other frame; the number run.
    static int RunToEnd(bool pressA = false, int limit = 900) {
        int n = 0;
        while (EventEngineExists() && n < limit) EvFrame(pressA && (n & 1) ? A_BUTTON : 0), n++;
        return n;
    }
    EventEngineProc* Start(EvScript s, u16 flags = 0) {
        return evcmdtest::StartKeptScript(scripts_, std::move(s), kFlagAfter, flags);
    }
    static EventEngineProc* Engine() { return evcmdtest::StdEventEngine(); }
    ScriptStore<u16> scripts_;
};

// ---- Music ----

TEST_F(EvCmdTextTest, MusicChangesAndFadesOut) {
    EvScript s;
    EvEmit(s, 0x12, 0, {10});
    Start(s);
    RunToEnd();
    EXPECT_EQ(GetCurrentBgmSong(), 10);
    EXPECT_TRUE(IsBgmPlaying());

    EvScript fade;
    EvEmit(fade, 0x13, 2, {0x7FFF});
    Start(fade);
    RunToEnd();
    EXPECT_FALSE(IsBgmPlaying());
    EXPECT_TRUE(CheckFlag(kFlagAfter));

    // While skipping no song starts; the fade-out still happens.
    gSoundSt = {};
    EvScript skipped;
    EvEmit(skipped, 0x12, 0, {20});
    Start(skipped, EV_FLAG_SKIPPING);
    RunToEnd();
    EXPECT_EQ(GetCurrentBgmSong(), 0);
}

TEST_F(EvCmdTextTest, MusicVolumeWaitsUnlessSkipping) {
    struct Case {
        int sub;
        u16 flags;
        bool changes;   // a timed volume change runs
    };
    const Case cases[] = {{0, 0, true}, {1, 0, true}, {0, EV_FLAG_SKIPPING, false}, {1, EV_FLAG_SKIPPING, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-code " << c.sub << (c.flags ? " skipping" : ""));
        EvScript s;
        EvEmit(s, 0x15, c.sub, {0});
        Start(s, c.flags);
        EvFrame();
        EvFrame();
        EXPECT_EQ(IsMusicProc2Running() != 0, c.changes);
        RunToEnd();
        EXPECT_FALSE(IsMusicProc2Running());
    }
}

// ---- Text ----

// Map talk over background row 0: the picture on BG3 in palettes 8-15, two faces, the
// conversation read to its end; the map display is suspended meanwhile.
TEST_F(EvCmdTextTest, AConversationWithTwoFacesOverABackground) {
    EvScript s;
    EvEmit(s, 0x1A, EVTEXT_MAP_TALK, {0});
    EvEmit(s, 0x21, 0, {0, EVBG_ROW, 0});
    // Each face string is a short talk of its own: waited for before the next one starts.
    EvEmit(s, 0x1E, 0, {(u16)kPortrait});
    EvEmit(s, 0x1D, 0, {0});
    EvEmit(s, 0x1E, 1, {(u16)kPortrait});
    EvEmit(s, 0x1D, 0, {0});
    EvEmit(s, 0x1B, 0, {(u16)kMsgTwoFaces});
    EvEmit(s, 0x1D, 0, {0});
    Start(s);
    for (int i = 0; i < 60 && !GetFace(1); i++) EvFrame();
    EventEngineProc* engine = Engine();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->textMode, EVTEXT_MAP_TALK);
    EXPECT_TRUE(engine->flags & EV_FLAG_MAP_SUSPENDED);
    EXPECT_TRUE(GetFace(0));
    EXPECT_TRUE(GetFace(1));
    for (int y : {0, 7, 19})
        for (int x : {0, 5, 29})
            EXPECT_EQ(gBG3TilemapBuffer[y * 32 + x], TestCartConvoBgEntry(x, y) + 0x8000) << x << ", " << y;
    for (int k : {0, 1, 15}) {
        EXPECT_EQ(gPaletteBuffer[8 * 16 + k], TestCartConvoBgColour(0, 0, k));
        EXPECT_EQ(gPaletteBuffer[15 * 16 + k], TestCartConvoBgColour(0, 7, k));
    }
    EXPECT_FALSE(CheckFlag(kFlagAfter)) << "the wait lasts while the talk runs";
    RunToEnd(true);
    EXPECT_TRUE(CheckFlag(kFlagAfter));
    EXPECT_FALSE(IsTalkActive());
}

// The same mode twice ends nothing; another mode ends the talk.
TEST_F(EvCmdTextTest, ATextModeChangeEndsTheTalkOnlyWhenTheModeDiffers) {
    EvScript s;
    EvEmit(s, 0x1A, EVTEXT_MAP_TALK, {0});
    EvEmit(s, 0x1B, 0, {(u16)kMsgBox});
    EvEmit(s, 0x1A, EVTEXT_MAP_TALK, {0});
    EvEmit(s, 0x1A, EVTEXT_BOX, {0});
    EvEmit(s, 0x1B, 2, {0});
    Start(s);
    EvFrame();   // mode 1
    EvFrame();   // the text, mode 1 again
    EXPECT_TRUE(IsTalkActive());
    EvFrame();   // mode 3
    EXPECT_FALSE(IsTalkActive());
    EXPECT_EQ(Engine()->textMode, EVTEXT_BOX);
    RunToEnd();
}

// A box text is waited for until the player takes it away.
TEST_F(EvCmdTextTest, ABoxTextIsWaitedForUntilItIsRead) {
    gEventSlots[EVSLOT_POSITION] = 255 | 255 << 16;
    EvScript s;
    EvEmit(s, 0x1A, EVTEXT_BOX, {0});
    EvEmit(s, 0x1B, 0, {(u16)kMsgBox});
    EvEmit(s, 0x1D, 0, {0});
    EvEmit(s, 0x1B, 2, {0});
    Start(s);
    for (int i = 0; i < 20; i++) EvFrame();
    EXPECT_TRUE(IsBoxDialogueActive());
    EXPECT_FALSE(CheckFlag(kFlagAfter));
    EXPECT_LT(RunToEnd(true), 900);
    EXPECT_TRUE(CheckFlag(kFlagAfter));
    EXPECT_FALSE(IsBoxDialogueActive());
}

TEST_F(EvCmdTextTest, ShowingMessageZeroKeepsTheSkipRequest) {
    struct Case {
        int message;
        bool keeps;
    };
    for (const Case& c : {Case{0, true}, Case{kMsgBox, false}}) {
        EvScript s;
        EvEmit(s, 0x1B, 0, {(u16)c.message});
        EvEmit(s, 0x0E, 0, {100});   // hold the engine
        EventEngineProc* engine = Start(s, EV_FLAG_SKIP_REQUESTED);
        EvFrame();
        EvFrame();
        EXPECT_EQ((engine->flags & EV_FLAG_SKIP_REQUESTED) != 0, c.keeps) << "message " << c.message;
        EXPECT_EQ(IsTalkActive() != 0, c.message != 0);
        DeleteEventEngines();
        EndTalk();
    }
}

TEST_F(EvCmdTextTest, BoxDialoguePlacement) {
    int width = 0, height = 0;
    GetBoxDialogueSize(GetStringFromIndex(kMsgBox), &width, &height);
    ASSERT_GT(width, 0);
    struct Case {
        int slotX, slotY, x, y;
        u16 config;
    };
    const Case cases[] = {
        {255, 255, 0, 0, 16 | 0x100},
        {255, 40, (224 - width) / 2 - 8, 40, 16},
        {10, 255, 10, (144 - height) / 2, 16},
        {10, 40, 10, 40, 16},
    };
    for (const Case& c : cases) {
        gEventSlots[EVSLOT_POSITION] = c.slotX | c.slotY << 16;
        int x, y;
        u16 config = 16;
        EventBoxDialoguePosition(kMsgBox, &x, &y, &config);
        EXPECT_EQ(x, c.x) << c.slotX << ", " << c.slotY;
        EXPECT_EQ(y, c.y) << c.slotX << ", " << c.slotY;
        EXPECT_EQ(config, c.config);
    }
}

// A background number past the table's 53 rows, or a row the content set leaves empty, shows
// nothing and ends the script; the text modes without a picture refuse any.
TEST_F(EvCmdTextTest, BackgroundsThatCannotBeShownEndTheScript) {
    struct Case {
        const char* name;
        int mode, bg;
        bool shown;
    };
    const Case cases[] = {
        {"row 1", EVTEXT_MAP_TALK, 1, true},
        {"past the table", EVTEXT_MAP_TALK, 60, false},
        {"a negative number from slot 2", EVTEXT_MAP_TALK, -1, false},
        {"an empty row", EVTEXT_MAP_TALK, 2, false},
        {"box dialogue has no picture", EVTEXT_BOX, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFlag(kFlagAfter);
        BG_Fill(gBG3TilemapBuffer, 0);
        gEventSlots[EVSLOT_ARG] = -7;
        EvScript s;
        EvEmit(s, 0x1A, c.mode, {0});
        EvEmit(s, 0x21, 0, {(u16)c.bg, EVBG_ROW, 0});
        Start(s);
        RunToEnd();
        EXPECT_EQ(CheckFlag(kFlagAfter), c.shown);
        EXPECT_EQ(gBG3TilemapBuffer[0], c.shown ? TestCartConvoBgEntry(0, 0) + 0x8000 : 0);
    }
}

// ---- Cross-fades ----

// From the map to background row 1, then to row 0: each picture ends on BG3 with its
// palettes in 8-13 and the blending off; skipped, a picture cross-fade shows nothing.
TEST_F(EvCmdTextTest, BackgroundCrossFades) {
    struct Case {
        const char* name;
        int mode, row;
        u16 flags;
        bool shown;
    };
    const Case cases[] = {
        {"from the map", EVTEXT_NONE, 1, 0, true},
        {"picture to picture", EVTEXT_MAP_TALK, 0, 0, true},
        {"skipped", EVTEXT_NONE, 1, EV_FLAG_SKIPPING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BG_Fill(gBG3TilemapBuffer, 0);
        memset(gPaletteBuffer, 0, 512 * 2);
        EvScript s;
        if (c.mode) EvEmit(s, 0x1A, c.mode, {0});
        EvEmit(s, 0x21, 1, {(u16)c.row, EVBG_ROW, 32});
        Start(s, c.flags);
        int frames = RunToEnd();
        EXPECT_LT(frames, 40);
        const u16 entry = c.shown ? TestCartConvoBgEntry(3, 4) + 0x8000 : 0;
        EXPECT_EQ(gBG3TilemapBuffer[4 * 32 + 3], entry);
        EXPECT_EQ(gPaletteBuffer[8 * 16 + 2], c.shown ? TestCartConvoBgColour(c.row, 0, 2) : 0);
        EXPECT_EQ(gPaletteBuffer[13 * 16 + 2], c.shown ? TestCartConvoBgColour(c.row, 5, 2) : 0);
        EXPECT_EQ(gLCDControlBuffer.bldcnt & 0xC0, 0) << "blending off";
    }
}

// ---- Colour fades ----

TEST_F(EvCmdTextTest, ColourFadesReachTheirTargetAndEndRestores) {
    for (int i = 0; i < 512; i++) gPaletteBuffer[i] = 0x7FFF;
    const u16 target = 15 | 31 << 5;   // half red, full green, no blue
    struct Case {
        int speed, frames;   // the frames the fade takes
    };
    // A speed word of 0x8000-0xFFFF is negative: instant, as in every fade (it never ended).
    for (const Case& c : {Case{0, 1}, Case{128, 2}, Case{100, 3}, Case{0x8000, 1}, Case{0xFFFF, 1}, Case{300, 1}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        EvScript hold;
        EvEmit(hold, 0x0E, 0, {100});
        EventEngineProc* engine = Start(hold);
        EventStartFade();
        NewEventFadefx(engine, EventFadePaletteMask(0x0103), c.speed, 128, 256, 0);
        for (int f = 0; f < c.frames; f++) {
            EXPECT_NE(gPaletteBuffer[3 * 16], target) << "reached after " << f << " frames";
            EvFrame();
        }
        EXPECT_EQ(gPaletteBuffer[3 * 16], target);
        EvFrame();
        EXPECT_FALSE(Proc_Find(ProcScr_EventFadefx)) << "the task ends after the frame it reached the target";
        EXPECT_EQ(gPaletteBuffer[4 * 16], 0x7FFF) << "a palette not chosen";
        EXPECT_EQ(gEventFadeFactors[3].current, EventFadePack(128, 256, 0));
        EventEndFade();
        EXPECT_EQ(gPaletteBuffer[3 * 16], 0x7FFF) << "the end writes the archive back";
        DeleteEventEngines();
    }
}

TEST_F(EvCmdTextTest, FadePaletteMask) {
    EXPECT_EQ(EventFadePaletteMask(0x00FF), 0u);
    EXPECT_EQ(EventFadePaletteMask(0x0103), 1u << 3);
    EXPECT_EQ(EventFadePaletteMask(0x1010), 0xFFFF0000u) << "the sprite palettes";
    EXPECT_EQ(EventFadePaletteMask(0x051E), 3u << 30) << "no palette past 31";
}

}  // namespace
