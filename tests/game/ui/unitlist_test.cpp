#include <gtest/gtest.h>
#include <array>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/prep/preproster.h"
#include "game/ui/unitlist.h"
#include "game/bmap/support.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

using namespace bmmaptest;

constexpr int kUnits = 7;

class UnitListTest : public preptest::PrepScreenTest {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        SetLang(1);
        ResetText();
        // Seven blue units of the same level, in index order 1-7.
        for (int i = 0; i < kUnits; i++) {
            Unit* u = PutClassUnit(i + 1, i % 3 + 1, 1, i, 1, {0x01}, false);
            u->level = 5;
            units_.push_back(u);
        }
    }
    // The list's units by index, in display order.
    static std::vector<int> Order() {
        std::vector<int> order;
        for (u32 i = 0; i < gSortedUnitsCount; i++) order.push_back(gSortedUnits[i]->unit->index);
        return order;
    }
    std::vector<Unit*> units_;
};

TEST_F(UnitListTest, TheListHoldsTheModesUnits) {
    units_[1]->state |= US_DEAD;
    units_[2]->state |= US_NOT_DEPLOYED;
    units_[3]->state |= US_BIT16;
    UnitList_BuildPlayerUnitList(UNITLIST_MODE_FIELD);
    EXPECT_EQ(Order(), (std::vector<int>{1, 5, 6, 7}));
    // The preparations list the roster, undeployed units too.
    UnitList_BuildPlayerUnitList(UNITLIST_MODE_PREP);
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 5, 6, 7}));
}

TEST_F(UnitListTest, EachKeySortsByItsValueBothWaysAndKeepsTiesInOrder) {
    struct Case {
        int key;
        std::function<void(Unit*, int)> set;   // the n-th unit's value
        bool ascendingFirst;                    // direction 0 puts the lowest first
    };
    const Case cases[] = {
        {3, [](Unit* u, int n) { u->level = (s8)n; }, false},
        {4, [](Unit* u, int n) { u->exp = (u8)n; }, false},
        {5, [](Unit* u, int n) { u->curHP = (s8)(n + 1); }, false},
        {6, [](Unit* u, int n) { u->maxHP = (s8)(n + 20); }, false},
        {7, [](Unit* u, int n) { u->pow = (s8)n; }, false},
        {8, [](Unit* u, int n) { u->skl = (s8)n; }, false},
        {9, [](Unit* u, int n) { u->spd = (s8)n; }, false},
        {10, [](Unit* u, int n) { u->lck = (s8)n; }, false},
        {11, [](Unit* u, int n) { u->def = (s8)n; }, false},
        {12, [](Unit* u, int n) { u->res = (s8)n; }, false},
        {14, [](Unit* u, int n) { u->items[0] = (u16)(0x01 | (n + 1) << 8); }, false},
        {18, [](Unit* u, int n) { u->movBonus = (s8)n; }, false},
        {21, [](Unit* u, int n) { u->statusIndex = (u8)n; }, false},
        {22, [](Unit* u, int n) { u->state = (u->state & ~(u32)US_RESCUING) | (n % 2 ? (u32)US_RESCUING : 0u); }, false},
        {23, [](Unit* u, int n) { u->ranks[0] = (u8)n; }, false},
        {26, [](Unit* u, int n) { u->ranks[3] = (u8)n; }, false},
        {30, [](Unit* u, int n) { u->ranks[7] = (u8)n; }, false},
        {32, [](Unit* u, int n) { u->state = (u->state & ~0xC000u) | (u32)(n % 3) << 14; }, false},
    };
    // Values 3, 1, 3, 0, 2, 1, 2 for units 1-7: ties keep the index order.
    const int values[kUnits] = {3, 1, 3, 0, 2, 1, 2};
    for (const Case& c : cases) {
        for (int i = 0; i < kUnits; i++) c.set(units_[i], values[i]);
        UnitList_BuildPlayerUnitList(UNITLIST_MODE_FIELD);
        const std::vector<int> highFirst = c.key == 22 ? std::vector<int>{1, 2, 3, 6, 4, 5, 7}
                                          : c.key == 32 ? std::vector<int>{5, 7, 2, 6, 1, 3, 4}
                                                        : std::vector<int>{1, 3, 5, 7, 2, 6, 4};
        SortUnitList(c.key, 0);
        EXPECT_EQ(Order(), highFirst) << "key " << c.key << " direction 0";
        UnitList_BuildPlayerUnitList(UNITLIST_MODE_FIELD);
        SortUnitList(c.key, 1);
        // Ascending with ties in index order.
        std::vector<int> idx = {1, 2, 3, 4, 5, 6, 7};
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
            auto v = [&](int i) { return c.key == 22 ? values[i - 1] % 2 : c.key == 32 ? values[i - 1] % 3 : values[i - 1]; };
            return v(a) < v(b);
        });
        EXPECT_EQ(Order(), idx) << "key " << c.key << " direction 1";
    }
}

TEST_F(UnitListTest, NamesGoByTheirOrderAndThoseThatActedGoLast) {
    UnitList_BuildPlayerUnitList(UNITLIST_MODE_FIELD);
    units_[0]->state |= US_UNSELECTABLE;
    units_[4]->state |= US_UNSELECTABLE;
    SortUnitList(1, 0);
    std::vector<int> order = Order();
    // Every unit that has acted comes after every one that has not.
    EXPECT_EQ(order[5], 1);
    EXPECT_EQ(order[6], 5);
    SortUnitList(1, 1);
    order = Order();
    EXPECT_TRUE((order[0] == 1 && order[1] == 5) || (order[0] == 5 && order[1] == 1));
}

TEST_F(UnitListTest, AnUnknownKeyChangesNothing) {
    UnitList_BuildPlayerUnitList(UNITLIST_MODE_FIELD);
    units_[3]->level = 9;
    for (int key : {0, 33, 255}) {
        EXPECT_EQ(SortUnitList(key, 0), 0) << key;
        EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << key;
    }
    EXPECT_EQ(SortUnitList(3, 0), 1);
    EXPECT_EQ(SortUnitList(3, 0), 0) << "sorted already";
}

TEST_F(UnitListTest, TheCursorLandsWhereTheUnitShows) {
    for (int i = kUnits; i < 12; i++) PutClassUnit(i + 1, 1, 1, i, 2, {}, false);
    UnitList_BuildPlayerUnitList(UNITLIST_MODE_FIELD);   // 12 units
    struct Case {
        const char* what;
        int scrollBefore, index;
        int row, scroll;
    };
    const Case cases[] = {
        {"the first", 64, 0, 0, 0},
        {"the last", 0, 11, 5, 6 * 16},
        {"inside the window", 32, 4, 2, 32},
        {"above it", 64, 3, 1, 32},
        {"below it", 0, 8, 4, 64},
    };
    for (const Case& c : cases) {
        UnitListProc p{};
        p.scroll = (s16)c.scrollBefore;
        UnitList_SetCursorToUnit(&p, c.index);
        EXPECT_EQ(p.cursorRow, c.row) << c.what;
        EXPECT_EQ(p.scroll, c.scroll) << c.what;
        EXPECT_EQ(p.index, c.index) << c.what;
    }
}

TEST_F(UnitListTest, DeploymentStopsAtTheLimitAndForUnitsThatCannotGo) {
    units_[1]->state |= US_NOT_DEPLOYED;
    units_[2]->state |= US_NOT_DEPLOYED | 0x2000000;
    UnitList_BuildPlayerUnitList(UNITLIST_MODE_PREP);
    UnitListProc p{};
    p.mode = UNITLIST_MODE_PREP;
    p.allowed = 6;
    p.deployed = 5;
    // Unit 2 joins (5 -> 6); unit 3 cannot take part.
    p.index = 1;
    UnitList_TogglePrepDeployState(&p);
    EXPECT_FALSE(units_[1]->state & US_NOT_DEPLOYED);
    EXPECT_EQ(p.deployed, 6);
    p.index = 2;
    UnitList_TogglePrepDeployState(&p);
    EXPECT_TRUE(units_[2]->state & US_NOT_DEPLOYED);
    EXPECT_EQ(p.deployed, 6);
    // A unit that must go stays; another is withdrawn, and at the limit cannot come back
    // while another took its place.
    int free = -1, forced = -1;
    for (int i = 3; i < kUnits; i++) (IsCharacterForceDeployed(UNIT_CHAR_ID(units_[i])) ? forced : free) = i;
    ASSERT_GE(free, 0);
    if (forced >= 0) {
        p.index = (u8)forced;
        UnitList_TogglePrepDeployState(&p);
        EXPECT_FALSE(units_[forced]->state & US_NOT_DEPLOYED) << "forced";
        EXPECT_EQ(p.deployed, 6);
    }
    p.index = (u8)free;
    UnitList_TogglePrepDeployState(&p);
    EXPECT_TRUE(units_[free]->state & US_NOT_DEPLOYED);
    EXPECT_TRUE(units_[free]->state & US_UNSELECTABLE);
    EXPECT_EQ(p.deployed, 5);
    p.deployed = 6;
    UnitList_TogglePrepDeployState(&p);
    EXPECT_TRUE(units_[free]->state & US_NOT_DEPLOYED) << "at the limit";
    EXPECT_EQ(p.deployed, 6);
    Proc_Init();
}

TEST_F(UnitListTest, TheAnimationSettingCyclesUnlessTheUnitCannotHaveOne) {
    Unit* u = units_[0];
    const int expected[] = {1, 2, 0, 1};
    for (int step : expected) {
        UnitList_ToggleSoloAnimState(u, 1);
        EXPECT_EQ((u->state >> 14) & 3, (u32)step);
    }
    UnitList_ToggleSoloAnimState(u, -1);
    UnitList_ToggleSoloAnimState(u, -1);
    EXPECT_EQ((u->state >> 14) & 3, 2u);
    CharacterData refused = *u->pCharacterData;
    refused.attributes |= 0x200;
    const CharacterData* saved = u->pCharacterData;
    u->pCharacterData = &refused;
    UnitList_ToggleSoloAnimState(u, 1);
    EXPECT_EQ((u->state >> 14) & 3, 2u) << "refused";
    u->pCharacterData = saved;
}

TEST_F(UnitListTest, TheRosterComesFirstWhenThePlayerTableIsRebuilt) {
    units_[0]->state |= US_BIT16;   // out of the roster
    units_[3]->state |= US_DEAD;
    const int charsBefore[kUnits] = {UNIT_CHAR_ID(units_[0]), UNIT_CHAR_ID(units_[1]), UNIT_CHAR_ID(units_[2]),
                                     UNIT_CHAR_ID(units_[3]), UNIT_CHAR_ID(units_[4]), UNIT_CHAR_ID(units_[5]),
                                     UNIT_CHAR_ID(units_[6])};
    UnitList_ReorderPlayerUnits();
    const int expected[kUnits] = {charsBefore[1], charsBefore[2], charsBefore[4], charsBefore[5], charsBefore[6],
                                  charsBefore[0], charsBefore[3]};
    for (int i = 0; i < kUnits; i++) {
        ASSERT_NE(GetUnit(i + 1)->pCharacterData, nullptr) << i;
        EXPECT_EQ(UNIT_CHAR_ID(GetUnit(i + 1)), expected[i]) << i;
        EXPECT_EQ(GetUnit(i + 1)->index, i + 1) << i;
    }
    EXPECT_EQ(GetUnit(8)->pCharacterData, nullptr);
}

TEST_F(UnitListTest, SupportersAvailableNowAddPagesOfThree) {
    struct Case {
        int supporters, highest;
    };
    static SupportData support{};
    static CharacterData character{};
    for (const Case& c : {Case{0, 6}, Case{3, 6}, Case{4, 7}, Case{6, 7}, Case{7, 8}}) {
        InitUnits();
        character = *GetCharacterData(kLordChar);
        support = SupportData{};
        support.supportCount = 7;
        Unit* u = PutClassUnit(1, kLordChar, 1, 0, 1, {}, false);
        u->pCharacterData = &character;
        character.supportData = &support;
        for (int n = 0; n < 7; n++) {
            support.characters[n] = (u8)(0x40 + n);
            PutClassUnit(2 + n, 0x40 + n, 1, n + 1, 2, {}, false);
            u->supports[n] = n < c.supporters ? 80 : 10;   // 80: ready for the next level now
        }
        EXPECT_EQ(UnitList_BuildPlayerUnitList(UNITLIST_MODE_FIELD), c.highest) << c.supporters;
        EXPECT_EQ(gSortedUnits[0]->supports, c.supporters) << c.supporters;
    }
}

// The play state keeps the sort (byte 0x1A: direction << 7 | key) and the page (byte 0x19's
// high nibble) between visits; the preparations take them only after a sort made there.
TEST_F(UnitListTest, OpeningAgainRestoresTheSortAndPageFromThePlayState) {
    struct Case {
        const ProcCmd* script;
        int mode;
        int key, direction, page;
    };
    const Case cases[] = {
        {ProcScr_UnitListScreen_Field, UNITLIST_MODE_FIELD, 3, 1, 4},
        {ProcScr_UnitListScreen_PrepMenu, UNITLIST_MODE_PREP, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Proc_Init();
        gPlaySt.unk18[2] = 1 << 7 | 3;
        gPlaySt.unk18[1] = 4 << 4;
        Proc* proc = Proc_Start(c.script, PROC_TREE(3));
        reinterpret_cast<UnitListProc*>(proc)->mode = (u8)c.mode;
        Settle(40);
        const UnitListProc* p = reinterpret_cast<UnitListProc*>(Proc_Find(c.script));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sortKey, c.key) << c.mode;
        EXPECT_EQ(p->direction, c.direction) << c.mode;
        EXPECT_EQ(p->page, c.page) << c.mode;
        // B closes the list and writes its sort and page back.
        Press(B_BUTTON, 60);
        EXPECT_EQ(Proc_Find(c.script), nullptr) << c.mode;
        EXPECT_EQ(gPlaySt.unk18[2], (u8)(c.direction << 7 | c.key)) << c.mode;
        EXPECT_EQ(gPlaySt.unk18[1] >> 4, c.page) << c.mode;
    }
}

// Right turns the page by sliding: the old columns (right of the names) leave to the left by
// 5, 9, 13, 16, 19 and 20 tiles, the new page comes in from the right by 15, 11, 8, 6, 4, 2, 1, 0,
// ending on the maps a list opened on that page shows. The names stay.
TEST_F(UnitListTest, APageChangeSlidesTheOldColumnsOutAndTheNewOnesIn) {
    // What each cell shows: its palette and its tile's pixels, BG0's 32 rows then BG1's label rows.
    using Cell = std::array<u8, 33>;
    using Map = std::vector<Cell>;
    auto cellOf = [](int bg, u16 e) {
        Cell c{};
        c[0] = (u8)(e >> 12);
        const u8* tile = HlvPtr<u8>(0x06000000 + GetBackgroundTileDataOffset(bg)) + 32 * (e & 0x3FF);
        std::copy(tile, tile + 32, c.begin() + 1);
        return c;
    };
    auto bg0Cell = [&](int x, int y) { return cellOf(0, gBG0TilemapBuffer[y * 32 + x]); };
    auto maps = [&] {
        Map m;
        for (int i = 0; i < 32 * 32; i++) m.push_back(cellOf(0, gBG0TilemapBuffer[i]));
        for (int i = 5 * 32; i < 7 * 32; i++) m.push_back(cellOf(1, gBG1TilemapBuffer[i]));
        return m;
    };
    auto open = [](int page) {
        Proc_Init();
        gPlaySt.unk18[2] = 1 << 7 | 1;   // by name, the list's own first sort: the page is taken too
        gPlaySt.unk18[1] = (u8)(page << 4);
        Proc* proc = Proc_Start(ProcScr_UnitListScreen_Field, PROC_TREE(3));
        reinterpret_cast<UnitListProc*>(proc)->mode = UNITLIST_MODE_FIELD;
        Settle(40);
        return reinterpret_cast<UnitListProc*>(Proc_Find(ProcScr_UnitListScreen_Field));
    };
    ASSERT_NE(open(2), nullptr);
    const Map page2 = maps();
    UnitListProc* p = open(1);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->page, 1);
    const Map page1 = maps();
    ASSERT_NE(page1, page2);
    // BG0 as `from` moved by `shift` tiles right of the names (BG1's labels are checked at the end).
    const Cell blank = cellOf(0, 0);
    auto shifted = [&](const Map& from, int shift) {
        for (int y = 0; y < 32; y++)
            for (int x = 8; x < 32; x++) {
                const int src = x - shift;
                if (bg0Cell(x, y) != (src >= 8 && src < 32 ? from[y * 32 + src] : blank)) return false;
            }
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 8; x++)
                if (bg0Cell(x, y) != from[y * 32 + x]) return false;
        return true;
    };
    // Frame by frame: the old page at each step out, then the new one at each step in (a
    // frame may repeat a step: the key's own frame, the script's turn to the loop).
    // The sixth step out (20, out of the window) and the switch share a frame: the new page
    // stands 20 tiles off, as far out of the window.
    const int steps[] = {0, -5, -9, -13, -16, -19, 20, 15, 11, 8, 6, 4, 2, 1, 0};
    const size_t kOut = 6;
    size_t k = 0;
    Frame(DPAD_RIGHT);
    for (int i = 0; i < 30; i++) {
        auto matches = [&](size_t at) { return shifted(at < kOut ? page1 : page2, steps[at]); };
        if (k < std::size(steps) && matches(k)) k++;
        else ASSERT_TRUE(k > 0 && matches(k - 1)) << "frame " << i << ", after step " << k;
        Frame();
    }
    EXPECT_EQ(k, std::size(steps));
    EXPECT_EQ(p->page, 2);
    // The first cell that differs (BG0 row-major, then BG1's rows 5 and 6), or -1.
    auto firstDiff = [&](const Map& want) {
        const Map now = maps();
        for (size_t i = 0; i < now.size(); i++)
            if (now[i] != want[i]) return (int)i;
        return -1;
    };
    EXPECT_EQ(firstDiff(page2), -1) << "the rows and labels as drawn";
    Press(DPAD_LEFT);
    EXPECT_EQ(p->page, 1);
    EXPECT_EQ(firstDiff(page1), -1) << "and back";
}

// In the solo-animation list Left and Right change the setting, only on a new press, and the
// page stays.
TEST_F(UnitListTest, TheSoloAnimationListStepsTheSettingOnNewPressesOnly) {
    StartUnitListScreenForSoloAnim(nullptr);
    Settle(40);
    const UnitListProc* p = reinterpret_cast<UnitListProc*>(Proc_Find(ProcScr_UnitListScreen_SoloAnim));
    ASSERT_NE(p, nullptr);
    Unit* first = gSortedUnits[0]->unit;
    const u32 before = (first->state >> 14) & 3;
    gKeyStatusPtr->newKeys = 0;
    gKeyStatusPtr->repeatedKeys = gKeyStatusPtr->heldKeys = DPAD_RIGHT;
    for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    EXPECT_EQ((first->state >> 14) & 3, before) << "a repeat changes nothing";
    Press(DPAD_RIGHT, 4);
    EXPECT_EQ((first->state >> 14) & 3, (before + 1) % 3);
    Press(DPAD_LEFT, 4);
    EXPECT_EQ((first->state >> 14) & 3, before);
    EXPECT_EQ(p->page, 0);
    Press(B_BUTTON, 60);
    EXPECT_EQ(Proc_Find(ProcScr_UnitListScreen_SoloAnim), nullptr);
}

}  // namespace
