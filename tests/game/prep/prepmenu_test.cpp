// The preparation menu widget driven by keys, and the chapter banner's digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/bmap/playst.h"
#include "game/engine/ap.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/prep/prepmenu.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/support/run_program.h"

namespace {

int sSelected, sBCalls;
void Select(Proc*) { sSelected++; }
int AcceptB(Proc*) { return ++sBCalls, 1; }
// As the map's menu does on Start and B: the callback ends the menu and takes it.
int EndAndAccept(Proc*) { return EndPrepScreenMenu(), 1; }
int Refuse(Proc*) { return 0; }
void Idle(Proc*) {}
const ProcCmd kParent[] = {PROC_REPEAT(Idle), PROC_END};

class PrepMenuTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        ResetText();
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.config |= 0x02;   // no sounds
        ResetKeyStatus(gKeyStatusPtr);
        sSelected = sBCalls = 0;
        parent_ = Proc_Start(kParent, PROC_TREE(3));
        StartPrepScreenMenu(parent_);
    }
    static void Frame(u16 newKeys = 0, u16 repeated = 0) {
        gKeyStatusPtr->newKeys = newKeys;
        gKeyStatusPtr->repeatedKeys = (u16)(newKeys | repeated);
        gKeyStatusPtr->heldKeys = (u16)(newKeys | repeated);
        Proc_Run(gProcTreeRootArray[3]);
    }
    static void Entries(int n, int greyId = -1) {
        for (int i = 0; i < n; i++) SetPrepScreenMenuItem(i, Select, i == greyId, 0x100 + i, 0);
    }
    Proc* parent_ = nullptr;
};

TEST_F(PrepMenuTest, ANinthEntryIsRefusedAndAnEntryIsUpdatedInPlace) {
    Entries(8);
    EXPECT_EQ(FindPrepScreenMenu()->count, 8);
    EXPECT_EQ(SetPrepScreenMenuItem(42, Select, 0, 0x100, 0), 0);
    EXPECT_EQ(FindPrepScreenMenu()->count, 8);
    EXPECT_EQ(SetPrepScreenMenuItem(3, Select, 1, 0x101, 0), 1);
    EXPECT_EQ(FindPrepScreenMenu()->count, 8);
    EXPECT_EQ(FindPrepScreenMenu()->entries[3]->grey, 1);
}

TEST_F(PrepMenuTest, HandMovesWrapOnlyOnAFreshPressAndGreyRefuses) {
    Entries(3, 1);
    Frame();
    EnablePrepScreenMenu();
    Frame();
    Frame(0, DPAD_DOWN);
    Frame(0, DPAD_DOWN);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), 2);
    Frame(0, DPAD_DOWN);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), 2) << "held Down does not wrap";
    Frame(DPAD_DOWN);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), 0) << "a fresh press does";
    Frame(DPAD_DOWN);
    Frame(A_BUTTON);
    EXPECT_EQ(sSelected, 0) << "grey";
    Frame(DPAD_DOWN);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), 2) << "input stays on";
    Frame(A_BUTTON);
    EXPECT_EQ(sSelected, 1);
    Frame(DPAD_UP);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), 2) << "after a choice the input is off";
}

TEST_F(PrepMenuTest, BCallbackAndTheSelectedEntry) {
    Entries(4);
    SetPrepScreenMenuOnBPress(AcceptB);
    SetPrepScreenMenuSelectedItem(3);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), 3);
    SetPrepScreenMenuSelectedItem(9);
    EXPECT_EQ(GetActivePrepMenuItemIndex(), 3) << "an absent id leaves the hand";
    Frame();
    EnablePrepScreenMenu();
    Frame(B_BUTTON);
    EXPECT_EQ(sBCalls, 1);
    EXPECT_EQ(PrepMenuHandX(1), 20);
    EXPECT_EQ(PrepMenuHandY(6, 2), 88);
}

// Start or B whose callback ends the menu: the menu and its hand are gone from the next frame
// (the hand stayed drawn over the map into the player's phase); a refused press keeps both.
TEST_F(PrepMenuTest, StartOrBThatEndsTheMenuTakesTheHandAway) {
    for (u16 key : {(u16)START_BUTTON, (u16)B_BUTTON}) {
        Proc_EndEach(ProcScr_PrepMenu);
        StartPrepScreenMenu(parent_);
        Entries(2);
        SetPrepScreenMenuOnStartPress(Refuse);
        SetPrepScreenMenuOnBPress(Refuse);
        Frame();
        EnablePrepScreenMenu();
        Frame();
        Frame(key);
        ASSERT_TRUE(PrepScreenMenuExists()) << key << ": refused";
        ClearSprites();
        Frame();
        EXPECT_GT(gSpriteAllocIt - sSpritePool, 0) << key << ": the hand still drawn after a refusal";
        Frame(DPAD_DOWN);
        EXPECT_EQ(GetActivePrepMenuItemIndex(), 1) << key << ": input still on after a refusal";
        SetPrepScreenMenuOnStartPress(EndAndAccept);
        SetPrepScreenMenuOnBPress(EndAndAccept);
        Frame(key);
        Frame();
        EXPECT_FALSE(PrepScreenMenuExists()) << key;
        EXPECT_EQ(Proc_Find(ProcScr_SysHandCtrl), nullptr) << key;
        ClearSprites();
        for (int i = 0; i < 3; i++) Frame();
        EXPECT_EQ(gSpriteAllocIt - sSpritePool, 0) << key << ": no hand drawn";
    }
}

TEST_F(PrepMenuTest, OneEntryDrawsItsFrameButNoLabel) {
    Entries(1);
    u16* bg0 = BG_GetMapBuffer(0);
    u16* bg1 = BG_GetMapBuffer(1);
    std::memset(bg0, 0, 32 * 32 * 2);
    std::memset(bg1, 0, 32 * 32 * 2);
    DrawPrepScreenMenuFrameAt(1, 6);
    EXPECT_NE(bg1[6 * 32 + 1], 0) << "the frame";
    for (int x = 0; x < 7; x++) EXPECT_EQ(bg0[7 * 32 + 3 + x], 0) << "no label";
    SetUp();
    Entries(2);
    std::memset(bg0, 0, 32 * 32 * 2);
    DrawPrepScreenMenuFrameAt(1, 6);
    bool label = false;
    for (int x = 0; x < 7; x++) label |= bg0[7 * 32 + 3 + x] != 0;
    EXPECT_TRUE(label) << "two entries: labels";
}

TEST(PrepBanner, DigitsOfThePreparationNumber) {
    const struct { int n, kind, tens, ones, hasX, bannerX; } cases[] = {
        {11, 1, 11, 5, 1, -4}, {24, 1, 1, 2, 0, 0}, {200, 1, 10, 0, 0, 0}, {255, 1, 2, 7, 1, -4},
        {240, 1, 2, 0, 0, 0}, {11, 3, 11, 5, 1, 4},
    };
    for (auto c : cases) {
        PrepBannerPieces p = GetPrepChapterBannerPieces(c.n, c.kind);
        EXPECT_EQ(p.tens, c.tens) << c.n;
        EXPECT_EQ(p.ones, c.ones) << c.n;
        EXPECT_EQ(p.hasX, c.hasX) << c.n;
        EXPECT_EQ(p.bannerX, c.bannerX) << c.n;
        EXPECT_LT(p.tens, 12) << "inside the twelve sprites";
    }
    const struct { int chapter, kind; } kinds[] = {{0, 1}, {21, 0}, {35, 0}, {36, 2}, {45, 2}, {46, 3}, {55, 3}, {56, 1}};
    for (auto k : kinds) EXPECT_EQ(GetPrepBannerKind(k.chapter), k.kind) << k.chapter;
}

// The base menu's sprites as the drawing task puts them on layer 4: which of the cartridge's
// sprites (the banner, a digit entry, a button) at which x.
struct PutPiece {
    std::string what;
    int x;
};
std::vector<PutPiece> BaseMenuSprites() {
    const void* banner = FindContentAsset("Sprite_PrepChapter");
    const void* start = FindContentAsset("Sprite_PrepStartButton");
    const void* b = FindContentAsset("Sprite_PrepBButton");
    const void* info = FindContentAsset("Sprite_PrepInformation");
    const u32* digits = static_cast<const u32*>(FindContentAsset("SpriteArray_PrepChapterNumbers"));
    std::vector<PutPiece> out;
    for (SpriteNode* n = sSpriteLayers[4].next; n && n->object; n = n->next) {
        std::string what = "other";
        if (n->object == banner) what = "banner";
        else if (n->object == start) what = "start";
        else if (n->object == b) what = "b";
        else if (n->object == info) what = "info";
        for (int i = 0; digits && i < 12; i++)
            if (n->object == HlvPtr<const u16>(digits[i])) what = i == 10 ? "X" : i == 11 ? "zero" : std::to_string(i);
        if (what != "other") out.push_back({what, n->x});
    }
    return out;
}

class PrepSpriteDrawTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AP_ClearAll();
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        ClearSprites();
        parent_ = Proc_Start(kParent, PROC_TREE(3));
        StartPrepScreenSpriteDraw(parent_);
        Frame();   // set up; the first frame only sleeps
    }
    static void Frame() {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
    }
    static PrepSpriteDrawProc* Draw() {
        return reinterpret_cast<PrepSpriteDrawProc*>(Proc_Find(ProcScr_PrepScreenSpriteDraw));
    }
    Proc* parent_ = nullptr;
};

// The banner at (160, 8) with its number's digits: byte n shows (n / 2) / 10 and (n / 2) mod 10,
// the zero digit below 20, the X for odd n (the rest 4 pixels left); a byte of 240 or more takes
// its tens digit mod 10 (it would index past the twelve sprites).
TEST_F(PrepSpriteDrawTest, TheBannerShowsTheChapterNumbersDigitsTheButtonsAndTheInformation) {
    ASSERT_NE(FindContentAsset("SpriteArray_PrepChapterNumbers"), nullptr);
    const struct {
        int n;
        std::vector<std::pair<std::string, int>> pieces;
    } cases[] = {
        {11, {{"X", 220}, {"banner", 156}, {"zero", 204}, {"5", 212}}},
        {24, {{"banner", 160}, {"1", 208}, {"2", 216}}},
        {255, {{"X", 220}, {"banner", 156}, {"2", 204}, {"7", 212}}},
        {250, {{"banner", 160}, {"2", 208}, {"5", 216}}},
    };
    for (const auto& c : cases) {
        Draw()->number = (u8)c.n;
        Frame();
        std::vector<std::pair<std::string, int>> banner;
        int starts = 0, bs = 0, infos = 0;
        for (const PutPiece& p : BaseMenuSprites()) {
            if (p.what == "start") starts += p.x == 20;
            else if (p.what == "b") bs += p.x == 100;
            else if (p.what == "info") infos += p.x == 116;
            else banner.push_back({p.what, p.x});
        }
        std::vector<std::pair<std::string, int>> expected = c.pieces;
        std::sort(banner.begin(), banner.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(banner, expected) << "number byte " << c.n;
        EXPECT_EQ(starts, 1) << c.n;
        EXPECT_EQ(bs, 1) << c.n;
        EXPECT_EQ(infos, 1) << c.n;
    }
}

// After Start the Start button blinks: 4 frames shown, 4 not; B stays.
TEST_F(PrepSpriteDrawTest, StartBlinksFourFramesOnAndFourOffOnceStartIsPressed) {
    PrepSpriteDraw_BlinkButtonStart();
    std::string seen;
    for (int i = 0; i < 16; i++) {
        Frame();
        bool start = false, b = false;
        for (const PutPiece& p : BaseMenuSprites()) {
            start |= p.what == "start";
            b |= p.what == "b";
        }
        seen += start ? '#' : '.';
        EXPECT_TRUE(b) << i;
    }
    EXPECT_TRUE(seen.find("####....") != std::string::npos) << seen;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '#'), 8) << seen;
}

// The preparations banner plays while the task runs and its handle is given back at the end
// (the pool holds twenty).
TEST_F(PrepSpriteDrawTest, ThePreparationsBannerPlaysWhileTheTaskRuns) {
    const void* def = FindContentAsset("AP_DrawPreparationsBanner");
    ASSERT_NE(def, nullptr);
    APHandle* handle = AP_Find(def);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->tileBase, kPrepMenuSpritesAttr);
    EndPrepScreenSpriteDraw();
    EXPECT_EQ(AP_Find(def), nullptr);
}

// A graphic the asset table does not give is told once by name and shows nothing.
TEST(PrepAsset, AMissingSymbolIsLoggedOnceAndGivesNothing) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(PrepAsset("Img_PrepNoSuchGraphic"), nullptr);
    EXPECT_EQ(PrepAsset("Img_PrepNoSuchGraphic"), nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountLines(log, "Img_PrepNoSuchGraphic"), 1) << log;
    EXPECT_NE(PrepAsset("Sprite_PrepChapter"), nullptr);
}

}  // namespace

namespace {

// The menu's end takes its whole frame off BG0 and BG1, the frame's last column too, and
// nothing beside it.
TEST_F(PrepMenuTest, TheMenusEndClearsItsWholeFrameAndNothingElse) {
    u16* bg[2] = {BG_GetMapBuffer(0), BG_GetMapBuffer(1)};
    for (u16* map : bg)
        for (int i = 0; i < 32 * 32; i++) map[i] = 0x1234;
    Entries(4);
    DrawPrepScreenMenuFrameAt(10, 2);
    EndPrepScreenMenu();
    for (int b = 0; b < 2; b++)
        for (int row = 0; row < 20; row++)
            for (int col = 0; col < 30; col++) {
                const bool inFrame = col >= 10 && col < 20 && row >= 2 && row < 12;
                EXPECT_EQ(bg[b][row * 32 + col] == 0, inFrame) << "BG" << b << " (" << col << ", " << row << ")";
            }
}

}  // namespace
