// The guide on the test campaign's three topics (guide.txt): locking, the green label, the
// category lists of both sort modes, reading a topic, the sort mode kept in its flag, text
// scrolling and paging, and the list rows.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/event/event.h"
#include "game/ui/guide.h"
#include "tests/game/engine/ui_fixture.h"

namespace {

constexpr int kTopics = 3;   // the test campaign's

// The guide's own sprites put on layer 3 this frame, as (template, x, y).
struct Put {
    const u16* object;
    int x, y;
    bool operator==(const Put&) const = default;
};
std::vector<Put> GuideSprites() {
    std::vector<Put> puts;
    for (SpriteNode* node = sSpriteLayers[3].next; node && node->object; node = node->next)
        for (const u16* o : {gSprite_GuideBanner, gSprite_GuideSelectSort, gSprite_GuideBBack, gSprite_GuideArrowUp,
                             gSprite_GuideArrowDown})
            if (node->object == o) puts.push_back({o, node->x, node->y});
    return puts;
}
bool Shows(const std::vector<Put>& puts, const u16* object, int x, int y) {
    return std::find(puts.begin(), puts.end(), Put{object, x, y}) != puts.end();
}
int Count(const std::vector<Put>& puts, const u16* object) {
    return (int)std::count_if(puts.begin(), puts.end(), [&](const Put& p) { return p.object == object; });
}

class GuideTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (int i = 0; i < kTopics; i++) {
            ClearFlag(gGuideTable[i].unlockFlag);
            ClearFlag(gGuideTable[i].readFlag);
        }
        ClearFlag(kGuideSortFlag);
    }
    static void Frame(u16 held) {
        ClearSprites();
        UiTest::Frame(held);
    }
    static void Press(u16 keys) {
        Frame(0);
        Frame(keys);
    }
    // The world map's guide opened and run until it takes keys (its fade from black done).
    void Open() {
        Proc_Start(ProcScr_E_Guide2, PROC_TREE(3));
        for (int i = 0; i < 60; i++) {
            Frame(0);
            if (i > 2 && !FadeExists()) break;
        }
        Frame(0);
        Frame(0);
    }
    bool Ended() {
        for (int i = 0; i < 60 && Proc_Find(ProcScr_E_Guide2); i++) Frame(0);
        return !Proc_Find(ProcScr_E_Guide2);
    }
};

TEST_F(GuideTest, LockedUntilATopicUnlocksAndGreenWhileOneIsUnread) {
    EXPECT_EQ(gGuideTable[kTopics].topicGroup, kGuideTableEnd);
    EXPECT_TRUE(IsGuideLocked());
    EXPECT_EQ(BmGuideTextShowGreenOrNormal(), 1) << "nothing unlocked, nothing unread";
    SetFlag(gGuideTable[1].unlockFlag);
    EXPECT_FALSE(IsGuideLocked());
    EXPECT_EQ(BmGuideTextShowGreenOrNormal(), 0);
    SetFlag(gGuideTable[1].readFlag);
    EXPECT_EQ(BmGuideTextShowGreenOrNormal(), 1);
    BmGuideTextSetAllGreen();
    for (int i = 0; i < kTopics; i++) EXPECT_TRUE(CheckFlag(gGuideTable[i].unlockFlag)) << i;
    EXPECT_EQ(BmGuideTextShowGreenOrNormal(), 0);
}

TEST_F(GuideTest, CategoriesListThePresentGroupsInOrderAndTopicsTheirUnlockedEntries) {
    // Topics: (group 1, chapter 0), (5, 1), (3, 1).
    const struct {
        std::vector<int> unlocked;
        std::vector<u8> topicGroups, chapterGroups, firstTopicsBy0, firstTopicsBy1;
    } cases[] = {
        {{0}, {1}, {0}, {0}, {0}},
        {{1, 2}, {3, 5}, {1}, {2}, {1, 2}},
        {{0, 1, 2}, {1, 3, 5}, {0, 1}, {0}, {0}},
    };
    for (const auto& c : cases) {
        SetUp();
        for (int i : c.unlocked) SetFlag(gGuideTable[i].unlockFlag);
        GuideSt st{};
        Guide_BuildCategories(&st);
        EXPECT_EQ(std::vector<u8>(st.topicGroups, st.topicGroups + st.topicGroupCount), c.topicGroups);
        EXPECT_EQ(std::vector<u8>(st.chapterGroups, st.chapterGroups + st.chapterGroupCount), c.chapterGroups);
        for (int mode = 0; mode < 2; mode++) {
            st.sortMode = (u8)mode;
            st.categoryRow = 0;
            Guide_BuildTopics(&st);
            EXPECT_EQ(std::vector<u8>(st.topics, st.topics + st.topicCount), mode ? c.firstTopicsBy1 : c.firstTopicsBy0);
        }
    }
}

TEST_F(GuideTest, ReadingATopicClearsItsHighlightAndTheGreenLabel) {
    SetFlag(gGuideTable[0].unlockFlag);
    Open();
    ASSERT_EQ(gGuideSt->topicCount, 1);
    EXPECT_EQ(Text_GetColor(&gGuideSt->topicText[0]), 4) << "unread: the highlight";
    EXPECT_EQ(BmGuideTextShowGreenOrNormal(), 0);
    Press(A_BUTTON);
    EXPECT_EQ(gGuideSt->focus, 1);
    Press(A_BUTTON);
    EXPECT_EQ(gGuideSt->focus, 2);
    EXPECT_TRUE(CheckFlag(gGuideTable[0].readFlag));
    EXPECT_EQ(gGuideSt->lineCount, 3);
    Press(B_BUTTON);
    EXPECT_EQ(gGuideSt->focus, 1);
    EXPECT_EQ(Text_GetColor(&gGuideSt->topicText[0]), 0) << "read: the normal colour";
    Press(B_BUTTON);
    Press(B_BUTTON);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(BmGuideTextShowGreenOrNormal(), 1);
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 106"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 107"), 3);
}

TEST_F(GuideTest, TheSortModeChosenWithSelectHoldsTheNextTime) {
    BmGuideTextSetAllGreen();
    Open();
    EXPECT_EQ(gGuideSt->sortMode, 0);
    EXPECT_EQ(gGuideSt->topicCount, 1) << "topic group 1: one topic";
    Press(SELECT_BUTTON);
    EXPECT_EQ(gGuideSt->sortMode, 1);
    EXPECT_TRUE(CheckFlag(kGuideSortFlag));
    EXPECT_EQ(gGuideSt->topicCount, 1) << "chapter group 0: one topic";
    Press(DPAD_DOWN);
    EXPECT_EQ(gGuideSt->categoryRow, 1);
    EXPECT_EQ(gGuideSt->topicCount, 2) << "chapter group 1: two topics";
    Press(B_BUTTON);
    ASSERT_TRUE(Ended());
    Open();
    EXPECT_EQ(gGuideSt->sortMode, 1) << "flag 179 kept it";
    EXPECT_EQ(gGuideSt->categoryRow, 0);
    Press(SELECT_BUTTON);
    EXPECT_EQ(gGuideSt->sortMode, 0);
    EXPECT_FALSE(CheckFlag(kGuideSortFlag));
}

TEST_F(GuideTest, ALongTextScrollsAndPagesAShortOneNeither) {
    BmGuideTextSetAllGreen();
    Open();
    // Topic group 5 (the second category) holds the six-line text.
    Press(DPAD_DOWN);
    Press(DPAD_DOWN);
    ASSERT_EQ(gGuideSt->topicCount, 1);
    Press(A_BUTTON);
    Press(A_BUTTON);
    ASSERT_EQ(gGuideSt->lineCount, 6);
    const struct { u16 key; int top; } steps[] = {
        {DPAD_UP, 0}, {DPAD_DOWN, 1}, {DPAD_DOWN, 2}, {DPAD_DOWN, 2}, {DPAD_LEFT, 0}, {A_BUTTON, 2}, {DPAD_RIGHT, 2},
        {DPAD_LEFT, 0}, {DPAD_RIGHT, 2},
    };
    for (auto s : steps) {
        Press(s.key);
        Frames(2, 0);   // a one-line scroll takes two frames
        EXPECT_EQ(gGuideSt->textTop, s.top) << s.key;
    }
    Press(B_BUTTON);
    Press(B_BUTTON);
    Press(DPAD_UP);   // topic group 3: the two-line text
    Press(A_BUTTON);
    Press(A_BUTTON);
    ASSERT_EQ(gGuideSt->lineCount, 2);
    for (u16 key : {DPAD_DOWN, A_BUTTON, DPAD_RIGHT, DPAD_LEFT, DPAD_UP}) {
        Press(key);
        EXPECT_EQ(gGuideSt->textTop, 0) << key;
        EXPECT_EQ(gGuideSt->focus, 2);
    }
}

// The banner and the B prompt always; the Select prompt only on the categories; the arrows
// where more rows or lines lie above or below the shown ones.
TEST_F(GuideTest, TheBannerPromptsAndArrowsShowWhereTheyApply) {
    BmGuideTextSetAllGreen();
    Open();
    Frame(0);
    std::vector<Put> puts = GuideSprites();
    EXPECT_TRUE(Shows(puts, gSprite_GuideBanner, 16, 8));
    EXPECT_TRUE(Shows(puts, gSprite_GuideSelectSort, 176, 3));
    EXPECT_TRUE(Shows(puts, gSprite_GuideBBack, 176, 15));
    EXPECT_EQ(Count(puts, gSprite_GuideArrowUp) + Count(puts, gSprite_GuideArrowDown), 0) << "three categories";
    // Eight categories (as many groups shown as present): the arrows follow the top row.
    GuideSt* st = gGuideSt;
    const u8 groups = st->topicGroupCount;
    st->topicGroupCount = 8;
    const struct { int top; bool up, down; } tops[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (auto c : tops) {
        st->categoryTop = st->categoryRow = (u8)c.top;
        Frame(0);
        puts = GuideSprites();
        EXPECT_EQ(Shows(puts, gSprite_GuideArrowUp, 32, 32), c.up) << c.top;
        EXPECT_EQ(Shows(puts, gSprite_GuideArrowDown, 32, 136), c.down) << c.top;
    }
    st->topicGroupCount = groups;
    st->categoryTop = st->categoryRow = 0;
    // The topics: no Select prompt, no arrows.
    Press(DPAD_DOWN);
    Press(DPAD_DOWN);   // topic group 5: the six-line text
    Press(A_BUTTON);
    ASSERT_EQ(st->focus, 1);
    Frame(0);
    puts = GuideSprites();
    EXPECT_EQ(Count(puts, gSprite_GuideSelectSort), 0);
    EXPECT_TRUE(Shows(puts, gSprite_GuideBBack, 176, 15));
    EXPECT_EQ(Count(puts, gSprite_GuideArrowUp) + Count(puts, gSprite_GuideArrowDown), 0);
    // The text: six lines, four shown.
    Press(A_BUTTON);
    ASSERT_EQ(st->lineCount, 6);
    const struct { u16 key; bool up, down; } lines[] = {{0, false, true}, {DPAD_DOWN, true, true}, {DPAD_DOWN, true, false}};
    for (auto c : lines) {
        if (c.key) Press(c.key);
        Frame(0);
        puts = GuideSprites();
        EXPECT_EQ(Shows(puts, gSprite_GuideArrowUp, 144, 56), c.up) << (int)st->textTop;
        EXPECT_EQ(Shows(puts, gSprite_GuideArrowDown, 144, 128), c.down) << (int)st->textTop;
        EXPECT_EQ(Count(puts, gSprite_GuideSelectSort), 0);
    }
    // A two-line text shows no arrow.
    Press(B_BUTTON);
    Press(B_BUTTON);
    Press(DPAD_UP);
    Press(A_BUTTON);
    Press(A_BUTTON);
    ASSERT_EQ(st->lineCount, 2);
    Frame(0);
    puts = GuideSprites();
    EXPECT_EQ(Count(puts, gSprite_GuideArrowUp) + Count(puts, gSprite_GuideArrowDown), 0);
}

// The text view's rows as the player sees them: each cell's tile pixels and palette.
std::vector<u8> Bg0Pixels(int x0, int y0, int width, int height) {
    std::vector<u8> out;
    const u8* chr = HlvPtr<u8>(0x06000000 + GetBackgroundTileDataOffset(0));
    for (int y = y0; y < y0 + height; y++)
        for (int x = x0; x < x0 + width; x++) {
            const u16 e = gBG0TilemapBuffer[y * 32 + x];
            out.push_back((u8)(e >> 12));
            const u8* tile = chr + 32 * (e & 0x3FF);
            out.insert(out.end(), tile, tile + 32);
        }
    return out;
}
std::vector<u8> TextViewPixels() { return Bg0Pixels(11, 8, 19, 8); }
std::vector<u8> TopicListPixels() { return Bg0Pixels(11, 5, 18, 12); }

// The topic list scrolled a row at a time (one new row drawn) shows what a full redraw of the
// same top row shows. Eight topics stand in the list (the campaign's three, repeated).
TEST_F(GuideTest, ATopicListScrolledRowByRowMatchesItsFullRedraw) {
    BmGuideTextSetAllGreen();
    Open();
    Press(A_BUTTON);
    GuideSt* st = gGuideSt;
    ASSERT_EQ(st->focus, 1);
    const u8 topics[8] = {0, 1, 2, 0, 1, 2, 0, 1};
    memcpy(st->topics, topics, sizeof topics);
    st->topicCount = 8;
    Press(A_BUTTON);   // the text, then back: the list drawn whole
    Press(B_BUTTON);
    Frame(0);
    const std::vector<u8> top0 = TopicListPixels();
    for (int i = 0; i < 6; i++) Press(DPAD_DOWN);
    Frames(2, 0);
    ASSERT_EQ(st->topicRow, 6);
    ASSERT_EQ(st->topicTop, 2);
    const std::vector<u8> scrolled = TopicListPixels();
    const size_t row = 2 * 18 * 33;   // one list row
    EXPECT_TRUE(std::equal(top0.begin() + 2 * row, top0.end(), scrolled.begin())) << "two rows up";
    Press(A_BUTTON);
    Press(B_BUTTON);
    Frame(0);
    EXPECT_EQ(TopicListPixels(), scrolled) << "the full redraw at top 2";
    for (int i = 0; i < 6; i++) Press(DPAD_UP);
    Frames(2, 0);
    ASSERT_EQ(st->topicTop, 0);
    EXPECT_EQ(TopicListPixels(), top0) << "scrolled back up";
}

// A one-line scroll moves the shown lines a tile row on each of two frames, then shows the
// same text a full redraw of that top line shows.
TEST_F(GuideTest, OneLineScrollsOverTwoFramesToTheRedrawnPicture) {
    BmGuideTextSetAllGreen();
    Open();
    Press(DPAD_DOWN);
    Press(DPAD_DOWN);   // topic group 5: the six-line text
    Press(A_BUTTON);
    Press(A_BUTTON);
    ASSERT_EQ(gGuideSt->lineCount, 6);
    Frame(0);
    const std::vector<u8> top0 = TextViewPixels();
    const size_t row = 19 * 33;   // one tile row of the view
    Frame(DPAD_DOWN);
    EXPECT_EQ(gGuideSt->textTop, 1);
    // Each frame of the scroll: the view one more tile row up.
    for (int frame = 1; frame <= 2; frame++) {
        const std::vector<u8> now = TextViewPixels();
        if (frame == 1)
            EXPECT_TRUE(std::equal(top0.begin() + row, top0.end(), now.begin())) << "one tile row up";
        if (frame == 2) {
            EXPECT_TRUE(std::equal(top0.begin() + 2 * row, top0.end(), now.begin())) << "two tile rows up";
            EXPECT_NE(std::vector<u8>(now.end() - 2 * row, now.end()), std::vector<u8>(top0.end() - 2 * row, top0.end()))
                << "the incoming line at the bottom";
        }
        if (frame == 1) Frame(0);
    }
    Frames(2, 0);
    Press(DPAD_DOWN);
    Frames(3, 0);
    ASSERT_EQ(gGuideSt->textTop, 2);
    const std::vector<u8> scrolled = TextViewPixels();
    Press(DPAD_LEFT);    // a page up: top 0, the view redrawn
    Press(DPAD_RIGHT);   // a page down: top 2, redrawn
    ASSERT_EQ(gGuideSt->textTop, 2);
    Frame(0);
    EXPECT_EQ(TextViewPixels(), scrolled);
    Press(DPAD_UP);
    Frames(3, 0);
    EXPECT_EQ(gGuideSt->textTop, 1);
    const std::vector<u8> up = TextViewPixels();
    EXPECT_TRUE(std::equal(scrolled.begin(), scrolled.end() - 2 * row, up.begin() + 2 * row)) << "two tile rows down";
}

// Select redraws the lists over two frames while the guide waits (a key on the second frame
// is not taken), ending on the picture a guide opened in that sort mode shows.
TEST_F(GuideTest, SelectRedrawsBothListsOverTwoFramesToTheOpenedPicture) {
    BmGuideTextSetAllGreen();
    SetFlag(kGuideSortFlag);
    Open();
    Frame(0);
    const std::vector<u8> chapters = Bg0Pixels(0, 0, 30, 20);
    const std::vector<u8> chapterTopics = TopicListPixels();
    const std::vector<u8> chapterCategories = Bg0Pixels(3, 5, 8, 12);
    Press(B_BUTTON);
    ASSERT_TRUE(Ended());
    ClearFlag(kGuideSortFlag);
    Open();
    Frame(0);
    const std::vector<u8> groups = Bg0Pixels(0, 0, 30, 20);
    ASSERT_NE(groups, chapters);
    const std::vector<u8> groupTopics = TopicListPixels();

    Frame(SELECT_BUTTON);
    EXPECT_EQ(gGuideSt->sortMode, 1);
    EXPECT_EQ(Bg0Pixels(3, 5, 8, 12), chapterCategories) << "the categories on the first frame";
    const std::vector<u8> firstFrame = TopicListPixels();
    EXPECT_NE(firstFrame, groupTopics) << "the old topics gone";
    EXPECT_NE(firstFrame, chapterTopics) << "the new ones not yet drawn";
    Frame(DPAD_DOWN);
    EXPECT_EQ(gGuideSt->categoryRow, 0) << "the guide waits for the redraw";
    EXPECT_EQ(TopicListPixels(), chapterTopics);
    Frame(0);
    EXPECT_EQ(Bg0Pixels(0, 0, 30, 20), chapters);
    Press(DPAD_DOWN);
    EXPECT_EQ(gGuideSt->categoryRow, 1) << "keys taken again";
}

TEST_F(GuideTest, ListRowsScrollTheirTopWithinSixShownRows) {
    // Eight rows: Down from 0 to 7, then Up back to 0, the top row after each step.
    u8 row = 0, top = 0;
    std::vector<int> tops;
    for (int i = 0; i < 8; i++) {
        bool moved = Guide_MoveRow(&row, &top, 8, 1);
        EXPECT_EQ(moved, i < 7);
        tops.push_back(top);
    }
    EXPECT_EQ(row, 7);
    EXPECT_EQ(tops, (std::vector<int>{0, 0, 0, 0, 1, 2, 2, 2}));
    tops.clear();
    for (int i = 0; i < 8; i++) {
        bool moved = Guide_MoveRow(&row, &top, 8, -1);
        EXPECT_EQ(moved, i < 7);
        tops.push_back(top);
    }
    EXPECT_EQ(row, 0);
    EXPECT_EQ(tops, (std::vector<int>{2, 2, 2, 2, 1, 0, 0, 0}));
    // Six rows never scroll.
    row = top = 0;
    for (int i = 0; i < 6; i++) Guide_MoveRow(&row, &top, 6, 1);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(top, 0);
}

}  // namespace
