// The title screen run on its own under a held game-control proc: the keys it takes and
// ignores, the timeout, the skip, the sounds and songs, and the glow of its press-start line.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/ui/title.h"
#include "game/bmap/title_screen.h"
#include "port/hlv_map.h"
#include "tests/game/engine/ui_fixture.h"

namespace {

// Runs a title proc as a child of a game-control proc that stays locked, feeds it keys one frame
// at a time and reads the result from the parent's nextAction, the sound log, the palette and the
// procs found by their scripts. A typical test starts a title, waits with RunToIdle until its idle
// counter moves, sends a Press, then uses RunToEnd to see the proc go. Tests that try several keys
// or settings call SetUp again for each case, so that every case starts with a new parent and
// title.
class TitleTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The song state is global and outlives a test; cleared here, a song read later was
        // started by the title under test.
        gSoundSt = {};
        gc = Proc_Start(gProcScr_GameControl, PROC_TREE(3));
        gc->lockCount = 1;   // held: only the title under it runs
        // A marker that is neither 0 (key taken) nor 1 (timed out), so a test can tell that the
        // title has not chosen yet.
        Gc()->nextAction = 0xEE;
    }
    // A frame as the main loop runs it: the sprite layers cleared first.
    static void Frame(u16 held) {
        ClearSprites();
        UiTest::Frame(held);
    }
    static void Frames(int n, u16 held) {
        for (int i = 0; i < n; i++) Frame(held);
    }
    // The released frame comes first so that the key counts as newly pressed even if the frame
    // before held it. A press therefore costs two frames.
    static void Press(u16 keys) {
        Frame(0);
        Frame(keys);
    }
    GameControlProc* Gc() { return reinterpret_cast<GameControlProc*>(gc); }
    TitleScreenProc* Title() { return reinterpret_cast<TitleScreenProc*>(Proc_Find(gProcScr_TitleScreen)); }
    // Moves the log into heard and searches everything gathered so far, so asking about one sound
    // does not lose the entries a later question needs.
    bool Sounded(int song) {
        std::vector<std::string> log = TakeLog();
        heard.insert(heard.end(), log.begin(), log.end());
        return std::find(heard.begin(), heard.end(), "sound " + std::to_string(song)) != heard.end();
    }
    // Frames until the title is idle (its idle counter runs); false when it never gets there.
    bool RunToIdle(int limit = 400) {
        Frame(0);   // the title's first frame sets its counters up
        for (int i = 0; i < limit; i++) {
            if (Title() && Title()->idleCounter > 0) return true;
            Frame(0);
        }
        return false;
    }
    // Frames until the title has ended.
    bool RunToEnd(int limit = 60) {
        // The proc is looked up again on each pass, because a pointer kept from before would not
        // show that it has ended.
        for (int i = 0; i < limit && Title(); i++) Frame(0);
        return !Title();
    }
    Proc* gc = nullptr;
    std::vector<std::string> heard;
};

TEST_F(TitleTest, AOrStartLeavesWithAction0WhileBAndSelectDoNothing) {
    const struct { u16 key; bool taken; } cases[] = {
        {A_BUTTON, true}, {START_BUTTON, true}, {B_BUTTON, false}, {SELECT_BUTTON, false}, {L_BUTTON, false},
    };
    for (auto c : cases) {
        SetUp();
        StartTitleScreen_FlagFalse(gc);
        EXPECT_TRUE(TitleScreenRunning());
        ASSERT_TRUE(RunToIdle()) << c.key;
        Press(c.key);
        if (c.taken) {
            EXPECT_TRUE(RunToEnd()) << c.key;
            EXPECT_EQ(Gc()->nextAction, 0) << c.key;
            EXPECT_TRUE(Sounded(109)) << c.key;
            EXPECT_FALSE(TitleScreenRunning());
            // The 1 left over is SetUp's own lock.
            EXPECT_EQ(gc->lockCount, 1) << "the title's block on its parent is lifted";
            // Bits 8 to 12 of the display control register switch on the four backgrounds and the
            // sprites.
            EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0) << "it leaves the screen black with every layer off";
        } else {
            Frames(30, 0);
            EXPECT_TRUE(TitleScreenRunning()) << c.key;
            EXPECT_EQ(Gc()->nextAction, 0xEE) << c.key;
        }
    }
}

TEST_F(TitleTest, TimesOutAfter815IdleFramesWithAction1) {
    StartTitleScreen_FlagFalse(gc);
    ASSERT_TRUE(RunToIdle());
    while (Title()->idleCounter < kTitleIdleTimeout - 1) Frame(0);
    EXPECT_EQ(Gc()->nextAction, 0xEE) << "not yet at idle frame 814";
    // The loop stopped at 814, so this single frame reaches the limit, and the action must be set
    // in that same frame. The proc still exists then, as its counter is read next; it ends some
    // frames later.
    Frame(0);
    EXPECT_EQ(Title()->idleCounter, kTitleIdleTimeout);
    EXPECT_EQ(Gc()->nextAction, 1);
    EXPECT_TRUE(RunToEnd());
    EXPECT_FALSE(Sounded(109));
}

TEST_F(TitleTest, AKeyDuringTheFadeInIsNotTaken) {
    StartTitleScreen_FlagFalse(gc);
    // Loading takes six frames; the fade-in follows. A held through it is one press, never
    // seen as new once idle begins.
    Frames(7, 0);
    // A is down on odd frames and up on even ones, until the idle counter first leaves 0.
    for (int i = 0; i < 20 && Title()->idleCounter == 0; i++) Frame(i % 2 ? A_BUTTON : 0);
    ASSERT_GT(Title()->idleCounter, 0);
    Frames(20, 0);
    EXPECT_TRUE(TitleScreenRunning());
    EXPECT_EQ(Gc()->nextAction, 0xEE);
}

TEST_F(TitleTest, ASkipInTheIntroRestartsAsTheStillTitleWithSong67AndNoIntro) {
    for (u16 key : {A_BUTTON, B_BUTTON, START_BUTTON}) {
        SetUp();
        StartTitleScreen_FlagTrue(gc);
        Frames(30, 0);
        ASSERT_NE(Proc_Find(gProcScr_SkipTitleFxKeyListener), nullptr) << "the rotating lights, skippable";
        EXPECT_EQ(Title()->introFlag, 1);
        Press(key);
        Frame(0);
        EXPECT_EQ(Title()->introFlag, 0) << key;
        EXPECT_EQ(GetCurrentBgmSong(), 67) << key;
        EXPECT_EQ(Proc_Find(gProcScr_SkipTitleFxKeyListener), nullptr) << key;
        EXPECT_EQ(gPaletteBuffer[0], 0) << "the backdrop black";
        // Gathered over every frame, since a listener that came and went would be missed by a
        // single look at the end.
        bool listenerAgain = false;
        for (int i = 0; i < 60 && Title()->idleCounter == 0; i++) {
            Frame(0);
            listenerAgain |= Proc_Find(gProcScr_SkipTitleFxKeyListener) != nullptr;
        }
        EXPECT_GT(Title()->idleCounter, 0) << "idle within 60 frames: no intro again";
        EXPECT_FALSE(listenerAgain);
        EXPECT_NE(Proc_Find(gProcScr_DrawTitleSprites), nullptr);
        EXPECT_EQ(Gc()->nextAction, 0xEE) << "the skip's key is not the title's";
    }
}

TEST_F(TitleTest, KeysAreIgnoredInTheLogoZoomAndTheLightBurst) {
    StartTitleScreen_FlagTrue(gc);
    bool listened = false;
    int frames = 0;
    // Stops on the first frame where the listener is gone after having been seen. Its absence
    // alone is not enough, as it is also missing before the lights begin.
    while (frames < 400 && !(listened && !Proc_Find(gProcScr_SkipTitleFxKeyListener))) {
        listened |= Proc_Find(gProcScr_SkipTitleFxKeyListener) != nullptr;
        Frame(0);
        frames++;
    }
    ASSERT_TRUE(listened);
    // The zoom (17 frames, its first one already run) and the burst (25): A, B and Start
    // pressed all through them.
    for (int i = 0; i < 41; i++) Frame(i % 2 ? (A_BUTTON | B_BUTTON | START_BUTTON) : 0);
    EXPECT_EQ(Title()->introFlag, 1) << "no restart";
    EXPECT_EQ(Gc()->nextAction, 0xEE);
    EXPECT_EQ(Proc_Find(gProcScr_DrawTitleSprites), nullptr) << "still in the burst";
    // The 16 zoom frames left and the 25 of the burst make the 41 just run; the sprites' proc must
    // appear on exactly the next one.
    Frame(0);
    EXPECT_NE(Proc_Find(gProcScr_DrawTitleSprites), nullptr) << "the intro ended into the still title";
    ASSERT_TRUE(RunToIdle(5));
    Press(A_BUTTON);
    EXPECT_TRUE(RunToEnd());
    EXPECT_EQ(Gc()->nextAction, 0) << "keys count again once idle";
}

TEST_F(TitleTest, SoundEffectsOffSilenceTheDragonAndTheKeyButNotTheSongs) {
    for (bool off : {false, true}) {
        SetUp();
        // SetUp does not empty this list, and the first pass puts sound 791 in it, which would
        // fail the second pass, where it must be absent.
        heard.clear();
        gPlaySt.config = off ? 0x02 : 0x00;
        StartTitleScreen_FlagTrue(gc);
        Frame(0);
        bool song2 = false;
        for (int i = 0; i < 400 && !(Title() && Title()->idleCounter > 0); i++) {
            // Remembered as it happens, because another song may be playing by the time the title
            // is idle.
            Frame(0);
            song2 |= GetCurrentBgmSong() == 2;
        }
        EXPECT_TRUE(song2) << off;
        EXPECT_EQ(Sounded(791), !off);
        Press(A_BUTTON);
        EXPECT_TRUE(RunToEnd());
        EXPECT_EQ(Sounded(109), !off);
        SetUp();
        gPlaySt.config = off ? 0x02 : 0x00;
        StartTitleScreen_WithMusic(gc);
        // No frame has run since the start call, so the call itself must have started the song.
        EXPECT_EQ(GetCurrentBgmSong(), 67) << off;
    }
}

TEST_F(TitleTest, ThePressStartGlowBeginsAtColour14AndCyclesEvery96Frames) {
    // After the intro, where no fade works on the palette.
    StartTitleScreen_FlagTrue(gc);
    const u16* glow = HlvPtr<const u16>(kPalTitlePressStartGlow);
    std::vector<u16> seen;
    for (int i = 0; i < 400 && seen.empty(); i++) {
        Frame(0);
        // Takes the colour on the first frame that has the sprites' proc, which ends the loop.
        // Index 0x108 is colour 8 of the first object palette, as the object colours begin at
        // 0x100.
        if (Proc_Find(gProcScr_DrawTitleSprites)) seen.push_back(gPaletteBuffer[0x108]);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], glow[14]);
    // Colours 14, 13 ... 0, then 0 ... 15 and down again, one step every 3 frames.
    std::vector<int> steps;
    for (int f = 1; f < 96; f++) {
        Frame(0);
        if (f % 3 == 0) {
            // A colour that is not in the table gives 16, which is never expected, so the
            // comparison below fails.
            int k = std::find(glow, glow + 16, gPaletteBuffer[0x108]) - glow;
            steps.push_back(k);
        }
    }
    std::vector<int> expect;
    // Phase 2 gives 15 - 2 = 13, phases 15 and 16 both give 0, phase 31 gives 15 and phase 32
    // gives 15 again, so each end lasts two steps. These 31 values match the samples at frames 3,
    // 6 ... 93; 32 phases of 3 frames make the 96.
    for (int phase = 2; phase <= 32; phase++) expect.push_back((phase & 16) ? (phase & 15) : 15 - (phase & 15));
    EXPECT_EQ(steps, expect);
}

TEST_F(TitleTest, TheLightBubblesAreTwoMirroredFansEndedByAZeroRecord) {
    int count = 0;
    for (const TitleLightBubble* b = gTitleLightBubbles; b->r0 != 0; b++, count++) {
        EXPECT_LT(b->direction, 21);
        EXPECT_EQ(b->tile, count % 4);
    }
    // Asserted, not just expected, because the loop below reads up to index 30 + 31 = 61.
    ASSERT_EQ(count, 62);
    for (int i = 0; i < 31; i++) {
        EXPECT_GT(gTitleLightBubbles[i].r0, 0);
        // Record i + 31 is the partner of record i: both radii negated, the direction index the
        // same.
        EXPECT_EQ(gTitleLightBubbles[i + 31].r0, -gTitleLightBubbles[i].r0);
        EXPECT_EQ(gTitleLightBubbles[i + 31].r1, -gTitleLightBubbles[i].r1);
        EXPECT_EQ(gTitleLightBubbles[i + 31].direction, gTitleLightBubbles[i].direction);
    }
    EXPECT_EQ(gTitleLightBubbleDirections[0][0], 104);
    EXPECT_EQ(gTitleLightBubbleDirections[0][1], -60);
    EXPECT_EQ(gTitleLightBubbleDirections[10][0], 120);
    EXPECT_EQ(gTitleLightBubbleDirections[20][1], 60);
    // The OR is 0 only if both parts are 0. Bubbles use directions 0 to 20, so none points at this
    // entry.
    EXPECT_EQ(gTitleLightBubbleDirections[21][0] | gTitleLightBubbleDirections[21][1], 0);
}

}  // namespace
