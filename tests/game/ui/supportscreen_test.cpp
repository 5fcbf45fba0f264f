// The support screen's lists on the test campaign's characters with partners (the lord 1 with
// 2; the trio 0x20-0x22 with each other): both sources, the name colours, stepping between
// rows, and the sub-screen's partners and cursor.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/bmap/unit.h"
#include "game/save/gsupport.h"
#include "game/save/savedata.h"
#include "game/save/sram.h"
#include "game/ui/supportscreen.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/savefile_pc.h"
#include "game/event/event.h"
#include "tests/game/engine/ui_fixture.h"
#include "tests/game/ui/ui_picture.h"
#include "game/ui/helpbox.h"
#include <algorithm>

namespace {

Unit* Add(int index, int character, u32 state = 0) {
    Unit* u = GetUnit(index);
    u->pCharacterData = GetCharacterData(character);
    u->pClassData = GetClassData(GetCharacterData(character)->defaultClass);
    u->state = state;
    return u;
}
std::vector<int> Rows() {
    std::vector<int> ids;
    for (int i = 0; i < sSupportScreenUnitCount; i++) ids.push_back(sSupportScreenUnits[i].charId);
    return ids;
}

class SupportScreenTest : public testing::Test {
protected:
    void SetUp() override {
        PortSave_Reset();
        memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, kSramSize);
        SramInit();
        EraseSramDataIfInvalid();
        InitUnits();
    }
    void TearDown() override { PortSave_Reset(); }
};

TEST_F(SupportScreenTest, FromThePreparationsThePresentUnitsWithPartners) {
    Add(1, 0x20)->supports[0] = 170;   // B with Bren
    Add(2, 0x21);
    Add(3, 0x22, US_DEAD);             // dead: not listed, not present
    Add(4, 3);                         // no partners
    SupportScreen_SetupUnits(1);
    ASSERT_EQ(Rows(), (std::vector<int>{0x20, 0x21}));
    const SupportScreenUnit& ada = sSupportScreenUnits[0];
    EXPECT_EQ(ada.levels[0], 2);
    EXPECT_EQ(ada.partnerFlag[0], 1) << "Bren present";
    EXPECT_EQ(ada.partnerFlag[1], 0) << "Cass dead";
    EXPECT_EQ(GetSupportScreenPartnerCount(0), 2);
    EXPECT_EQ(GetSupportScreenPartnerCharId(0, 1), 0x22);
    EXPECT_EQ(GetSupportScreenPartnerCharId(0, 2), 0);
    // The sub-screen: Cass's unit exists but is dead (flag 2); 5 - 2 levels remain.
    SupportSubScreenPartners p;
    SupportSubScreen_BuildPartners(1, 0, &p);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.flag[0], 1);
    EXPECT_EQ(p.flag[1], 2);
    EXPECT_EQ(p.remaining, 3);
}

TEST_F(SupportScreenTest, NameColoursByTheLevelsReached) {
    const struct { int fromPrep; std::vector<int> levels; int status; } cases[] = {
        {1, {0, 0}, SUPPORT_STATUS_NONE}, {1, {1, 0}, SUPPORT_STATUS_SOME}, {1, {3, 2}, SUPPORT_STATUS_ALL},
        {1, {3, 1}, SUPPORT_STATUS_SOME}, {0, {0, 0}, SUPPORT_STATUS_NONE}, {0, {3, 2}, SUPPORT_STATUS_SOME},
        {0, {3, 3}, SUPPORT_STATUS_ALL},
    };
    for (const auto& c : cases) {
        sSupportScreenUnitCount = 1;
        memset(&sSupportScreenUnits[0], 0, sizeof sSupportScreenUnits[0]);
        sSupportScreenUnits[0].charId = 0x20;
        for (size_t i = 0; i < c.levels.size(); i++) sSupportScreenUnits[0].levels[i] = (u8)c.levels[i];
        EXPECT_EQ(GetSupportScreenSupportStatus(0, c.fromPrep), c.status) << c.fromPrep << " " << c.levels[0] << c.levels[1];
    }
}

TEST_F(SupportScreenTest, FromTheExtrasTheKnownCharactersAndTheBestLevels) {
    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    for (int c : {0, 1, 0x20, 0x22, 0x77}) SGM_SetCharacterKnown(c, &info);
    WriteGlobalSaveInfo(&info);
    SupportScreen_SetupUnits(0);
    // Id 0 and ids without partners (0x77 has no record) are not rows.
    EXPECT_EQ(Rows(), (std::vector<int>{1, 0x20, 0x22}));
    EXPECT_EQ(sSupportScreenUnits[1].partnerFlag[0], 0) << "Bren unknown";
    EXPECT_EQ(sSupportScreenUnits[1].partnerFlag[1], 1) << "Cass known";
    // Nothing reached with known partners: the sub-screen has nothing to play.
    SupportSubScreenPartners p;
    SupportSubScreen_BuildPartners(0, 1, &p);
    EXPECT_EQ(p.reachedKnown, 0);
    EXPECT_EQ(p.remaining, 6);
}

TEST_F(SupportScreenTest, NextAndPreviousWrap) {
    sSupportScreenUnitCount = 3;
    EXPECT_EQ(GetNextSupportScreenUnit(0), 1);
    EXPECT_EQ(GetNextSupportScreenUnit(2), 0);
    EXPECT_EQ(GetPreviousSupportScreenUnit(0), 2);
    EXPECT_EQ(GetPreviousSupportScreenUnit(1), 0);
    sSupportScreenUnitCount = 0;
    EXPECT_EQ(GetNextSupportScreenUnit(0), 0);
}

TEST_F(SupportScreenTest, TheCursorMovesToKnownPartnersWithALevel) {
    SupportSubScreenPartners p{};
    p.count = 5;
    const u8 flags[5] = {1, 0, 1, 1, 1}, levels[5] = {3, 3, 0, 1, 2};
    memcpy(p.flag, flags, 5);
    memcpy(p.level, levels, 5);
    u8 cursor = 0 << 2 | 2;   // partner 0, column 2
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, 1);
    EXPECT_EQ(cursor, 3 << 2 | 0) << "partner 1 unknown, 2 without a level: partner 3, its one column";
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, 1);
    EXPECT_EQ(cursor, 4 << 2 | 0);
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, 1);
    EXPECT_EQ(cursor, 4 << 2 | 0) << "none after: stays";
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, -1);
    EXPECT_EQ(cursor, 3 << 2 | 0);
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, -1);
    EXPECT_EQ(cursor, 0 << 2 | 0);
}

}  // namespace

// ---- The screens, driven frame by frame ----

namespace {

class SupportScreenUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        PortSave_Reset();
        memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, kSramSize);
        SramInit();
        EraseSramDataIfInvalid();
        InitUnits();
    }
    void TearDown() override {
        UiTest::TearDown();
        PortSave_Reset();
    }
    static void Know(std::initializer_list<int> characters) {
        GlobalSaveInfo info;
        ASSERT_TRUE(ReadGlobalSaveInfo(&info));
        for (int c : characters) SGM_SetCharacterKnown(c, &info);
        WriteGlobalSaveInfo(&info);
    }
    static Proc* Main() { return Proc_Find(gProcScr_SupportScreen); }
    static Proc* SubScreen() { return Proc_Find(gProcScr_SupportUnitSubScreen); }
    static SupportScreenProc* MainRecord() { return reinterpret_cast<SupportScreenProc*>(Main()); }
    static SupportSubScreenProc* SubRecord() { return reinterpret_cast<SupportSubScreenProc*>(SubScreen()); }
    static void Frame(u16 held) {
        ClearSprites();
        UiTest::Frame(held);
    }
    static void Frames(int n, u16 held) {
        for (int i = 0; i < n; i++) Frame(held);
    }
    static void Press(u16 keys) {
        Frame(0);
        Frame(keys);
    }
    // Frames until the proc takes keys again (its slides, fades and waits over).
    static void Settle(const ProcCmd* script) {
        Frames(30, 0);
        for (int i = 0; i < 200; i++) {
            Proc* p = Proc_Find(script);
            if (p && !p->lockCount && p->repeatRoutine) break;
            Frame(0);
        }
        Frames(2, 0);
    }
    static void Count(const std::vector<std::string>& log, const char* what, int n) {
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(what)), n) << what;
    }
    static void Leave() {
        for (int i = 0; i < 200 && Main(); i++) Frame(0);
    }
};

TEST_F(SupportScreenUiTest, WithNobodyListedOnlyBLeaves) {
    StartSupportScreen(PROC_TREE(3));
    Settle(gProcScr_SupportScreen);
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(sSupportScreenUnitCount, 0);
    TakeLog();
    for (u16 key : {A_BUTTON, R_BUTTON, DPAD_RIGHT, DPAD_DOWN}) Press(key);
    Frames(4, 0);
    EXPECT_TRUE(TakeLog().empty()) << "no sound, no sub-screen";
    EXPECT_EQ(SubScreen(), nullptr);
    Press(B_BUTTON);
    Count(TakeLog(), "sound 107", 1);
    Leave();
    EXPECT_EQ(Main(), nullptr);
}

TEST_F(SupportScreenUiTest, FromTheExtrasAConversationPlaysAndTheGridComesBackOnTheCharacterShownLast) {
    Know({1, 2, 0x20, 0x21, 0x22});
    ASSERT_EQ(UpdateBestGlobalSupportValue(1, 2, 2), 1);
    StartSupportScreen(PROC_TREE(3));
    Settle(gProcScr_SupportScreen);
    ASSERT_EQ(Rows(), (std::vector<int>{1, 0x20, 0x21, 0x22}));
    // Right stops at the third column, Down finds no name below the third, Left stops at the
    // first column; Down to the fourth name (Cass), Up back.
    TakeLog();
    Press(DPAD_RIGHT);
    Press(DPAD_RIGHT);
    Press(DPAD_RIGHT);   // past the last column: no move
    EXPECT_EQ(MainRecord()->selected, 2);
    Press(DPAD_DOWN);
    EXPECT_EQ(MainRecord()->selected, 2) << "no name below the third";
    Press(DPAD_LEFT);
    Press(DPAD_LEFT);
    Press(DPAD_DOWN);
    EXPECT_EQ(MainRecord()->selected, 3);
    Press(DPAD_UP);
    EXPECT_EQ(MainRecord()->selected, 0);
    Count(TakeLog(), "sound 101", 6);
    // A: the Lord's sub-screen, its cursor on the Rider at the highest level reached.
    Press(A_BUTTON);
    Settle(gProcScr_SupportUnitSubScreen);
    ASSERT_NE(SubScreen(), nullptr);
    Count(TakeLog(), "sound 106", 1);
    SupportSubScreenProc* sub = SubRecord();
    EXPECT_EQ(sub->row, 0);
    EXPECT_EQ(sub->partners.reachedKnown, 2);
    EXPECT_EQ(sub->partners.remaining, 1);
    Press(DPAD_RIGHT);
    EXPECT_EQ(sub->partners.cursor, 0 << 2 | 1) << "column B";
    Press(DPAD_RIGHT);
    EXPECT_EQ(sub->partners.cursor, 0 << 2 | 1) << "A not reached";
    EXPECT_EQ((reinterpret_cast<u8*>(&gPlaySt)[0x40] >> 5) & 3, 1) << "text speed 1 for the replays";
    // A: the level-B talk plays (its song is none: the music lowered); answered with A.
    Press(A_BUTTON);
    bool talked = false;
    for (int i = 0; i < 600 && !(talked && !EventEngineExists()); i++) {
        talked = talked || EventEngineExists();
        Frame(i % 8 == 0 ? A_BUTTON : 0);
    }
    EXPECT_TRUE(talked);
    Settle(gProcScr_SupportUnitSubScreen);
    ASSERT_NE(SubScreen(), nullptr) << "back on the sub-screen after the talk";
    // R on the last row wraps; here R twice from row 0 then L: row 1.
    TakeLog();
    Press(R_BUTTON);
    Settle(gProcScr_SupportUnitSubScreen);
    EXPECT_EQ(SubRecord()->row, 1);
    TakeLog();
    // Ada: nothing reached with a known partner: A is refused.
    Press(A_BUTTON);
    Count(TakeLog(), "sound 108", 1);
    Press(L_BUTTON);
    Settle(gProcScr_SupportUnitSubScreen);
    Press(L_BUTTON);
    Settle(gProcScr_SupportUnitSubScreen);
    EXPECT_EQ(SubRecord()->row, 3) << "L from the first wraps to the last";
    Press(B_BUTTON);
    Settle(gProcScr_SupportScreen);
    EXPECT_EQ(SubScreen(), nullptr);
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(MainRecord()->selected, 3) << "the grid on the character shown last";
    EXPECT_EQ(MainRecord()->pending, -1);
    Press(B_BUTTON);
    Leave();
    EXPECT_EQ(Main(), nullptr);
}

TEST_F(SupportScreenUiTest, FromThePreparationsADeadPartnerIsGreyAndATalkCannotBeChosen) {
    Add(1, 0x20)->supports[0] = 170;
    Add(2, 0x21);
    Add(3, 0x22, US_DEAD);
    StartSupportScreenFromPrepScreen(PROC_TREE(3));
    Settle(gProcScr_SupportScreen);
    ASSERT_EQ(sSupportScreenUnitCount, 2);
    Press(A_BUTTON);
    Settle(gProcScr_SupportUnitSubScreen);
    ASSERT_NE(SubScreen(), nullptr);
    SupportSubScreenProc* sub = SubRecord();
    EXPECT_EQ(sub->partners.flag[0], 1);
    EXPECT_EQ(sub->partners.flag[1], 2) << "Cass dead";
    TakeLog();
    Press(A_BUTTON);
    Frames(4, 0);
    EXPECT_TRUE(TakeLog().empty()) << "no talk from the preparations";
    EXPECT_FALSE(EventEngineExists());
    Press(R_BUTTON);
    Settle(gProcScr_SupportUnitSubScreen);
    EXPECT_EQ(SubRecord()->row, 1);
    Press(R_BUTTON);
    Settle(gProcScr_SupportUnitSubScreen);
    EXPECT_EQ(SubRecord()->row, 0) << "R on the last wraps to the first";
    Press(B_BUTTON);
    Settle(gProcScr_SupportScreen);
    EXPECT_EQ(MainRecord()->selected, 0);
    Press(B_BUTTON);
    Leave();
    EXPECT_EQ(Main(), nullptr);
}

TEST_F(SupportScreenUiTest, TheGridScrollsARowAtATimeAndTheHelpBoxFollowsTheSelection) {
    // 21 units of Ada: 21 names, seven rows of the grid, six shown.
    for (int index = 1; index <= 21; index++) Add(index, 0x20);
    StartSupportScreenFromPrepScreen(PROC_TREE(3));
    Settle(gProcScr_SupportScreen);
    ASSERT_EQ(sSupportScreenUnitCount, 21);
    SupportScreenProc* p = MainRecord();
    for (int i = 0; i < 5; i++) Press(DPAD_DOWN);
    EXPECT_EQ(p->selected, 15);
    EXPECT_EQ(p->scroll, 0) << "row 5 is the last shown";
    Press(DPAD_DOWN);
    EXPECT_EQ(p->selected, 18);
    EXPECT_EQ(p->scrollDir, 1);
    Frames(3, 0);
    EXPECT_EQ(p->scroll, 12) << "4 pixels a frame";
    Frame(0);
    EXPECT_EQ(p->scroll, 16);
    EXPECT_EQ(p->scrollDir, 0);
    Press(DPAD_DOWN);
    EXPECT_EQ(p->selected, 18) << "no row below";
    // Up to row 0 with L held: a move every frame, the scroll 8 pixels a frame.
    for (int i = 0; i < 12; i++) Frame(L_BUTTON | DPAD_UP);
    EXPECT_EQ(p->selected, 0);
    EXPECT_EQ(p->scroll, 0);
    // R: the character's help; a move takes it along; B closes it, and B again leaves.
    Frames(2, 0);
    Press(R_BUTTON);
    EXPECT_EQ(p->helpOpen, 1);
    EXPECT_NE(Proc_Find(gProcScr_HelpBox), nullptr);
    Press(DPAD_RIGHT);
    EXPECT_EQ(p->selected, 1);
    EXPECT_EQ(p->helpOpen, 1);
    Press(B_BUTTON);
    EXPECT_EQ(p->helpOpen, 0);
    Frames(20, 0);
    EXPECT_EQ(Proc_Find(gProcScr_HelpBox), nullptr);
    ASSERT_NE(Main(), nullptr) << "B closed the help only";
    Press(B_BUTTON);
    Leave();
    EXPECT_EQ(Main(), nullptr);
}

}  // namespace

// ---- The screens on the frame ----

namespace {

// The grid of the extras (the Lord white, Ada, Bren and Cass grey with their figures; the hand
// on the Lord) and Ada's sub-screen (her portrait, Bren and Cass with dashes for what is not
// reached), each a frame after its fade. Looked at when pinned (MV8PC_GOLDEN_DUMP=DIR writes
// the PPMs).
constexpr u32 kGridHash = 0xB052F876;
constexpr u32 kSubScreenHash = 0xB1A57661;

class SupportScreenPictureTest : public SupportScreenUiTest {
protected:
    void SetUp() override {
        SupportScreenUiTest::SetUp();
        UiPictureSetUp();
    }
};

TEST_F(SupportScreenPictureTest, TheGridAndASubScreenFromTheExtras) {
    Know({1, 2, 0x20, 0x21, 0x22});
    ASSERT_EQ(UpdateBestGlobalSupportValue(1, 2, 2), 1);
    StartSupportScreen(PROC_TREE(3));
    Settle(gProcScr_SupportScreen);
    const u32 grid = UiPictureShot("support_grid");
    EXPECT_EQ(grid, kGridHash) << std::hex << "0x" << grid;
    Press(DPAD_RIGHT);
    Press(A_BUTTON);
    Settle(gProcScr_SupportUnitSubScreen);
    ASSERT_EQ(SubRecord()->row, 1);
    const u32 sub = UiPictureShot("support_ada");
    EXPECT_EQ(sub, kSubScreenHash) << std::hex << "0x" << sub;
}

}  // namespace
