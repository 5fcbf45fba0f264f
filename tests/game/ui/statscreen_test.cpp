/*
 * Checks the stat screen at two depths. The first tests call pure helpers and tables with plain
 * numbers; the rest share a fixture that loads a chapter, places units and works on the global
 * gStatScreen. Some of those open the real screen under a parent proc and drive it by setting the
 * key state and running the proc trees frame by frame. Others fill gStatScreen by hand and call a
 * help callback or DisplayPage directly, then read the help box record or the tile buffer. Units,
 * keys, play state and the unit filter are all globals, so setup and teardown have to reset them
 * around each test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "game/bmap/battle.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/save/sram.h"
#include "port/hlv_map.h"
#include "port/savefile_pc.h"
#include "game/ui/helpbox.h"
#include "game/ui/statscreen.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

using namespace bmmaptest;

constexpr int kIronSword = 0x01, kVulnerary = 0x6C;

TEST(StatScreenBars, PartsScaleBy41Over30AndTheBonusIsNeverNegative) {
    struct Case {
        int base, total, cap, capPart, basePart, bonusPart;
    };
    // Each part is value * 41 / 30, rounded down: 5 gives 205 / 30 = 6 and a cap of 20 gives 820 /
    // 30 = 27. The bonus scales the difference itself, with the total counted only up to 30:
    // 10/40/30 gives 20 * 41 / 30 = 27, where subtracting the finished parts (41 - 13) would give
    // 28.
    const Case cases[] = {
        {5, 8, 20, 27, 6, 4},     {20, 20, 20, 27, 27, 0},   {10, 40, 30, 41, 13, 27},
        // A base above 30 or a total below the base: no bonus, not a negative one.
        {32, 35, 40, 54, 43, 0},  {10, 7, 20, 27, 13, 0},    {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int capPart, basePart, bonusPart;
        GetStatBarParts(c.base, c.total, c.cap, &capPart, &basePart, &bonusPart);
        EXPECT_EQ(capPart, c.capPart) << c.base << "/" << c.total << "/" << c.cap;
        EXPECT_EQ(basePart, c.basePart) << c.base << "/" << c.total << "/" << c.cap;
        EXPECT_EQ(bonusPart, c.bonusPart) << c.base << "/" << c.total << "/" << c.cap;
    }
}

TEST(StatScreenHelp, StatusMessages) {
    // Statuses 11 and 13 (both petrified) share a message; 9, 10 and 12 have none.
    const int expected[14] = {1362, 1363, 1364, 1366, 1365, 1368, 1369, 1370, 1371, 0, 0, 1367, 0, 1367};
    // The messages do not follow status order (3 gives 1366, 4 gives 1365), so they have to be
    // looked up rather than computed from the first one.
    for (int s = 0; s < 14; s++) EXPECT_EQ(GetStatScreenStatusHelpMsg(s), expected[s]) << s;
}

// The top two bits of a unit id select the faction and the low bits the unit within it, so the
// four ids here are the same slot, 2, in four factions.
TEST(StatScreenMarkers, CarryMarkerPaletteFollowsTheOtherUnitsFaction) {
    EXPECT_EQ(GetStatScreenCarryMarkerPalette(0x02), 12);
    EXPECT_EQ(GetStatScreenCarryMarkerPalette(0x42), 14);
    EXPECT_EQ(GetStatScreenCarryMarkerPalette(0x82), 13);
    EXPECT_EQ(GetStatScreenCarryMarkerPalette(0xC2), 13) << "faction 0xC0 as the enemy";
}

// The table mixes offsets with two markers, 127 and -128. Of its 15 entries, 13 are therefore real
// offsets: 0 to 4 before the redraw marker and 6 to 13 after it. The page-change test below counts
// the same thirteen as frames.
TEST(StatScreenSlide, OffsetsPushTheOldPageOutAndBringTheNewOneIn) {
    // Starting at -1 makes a missing marker fail the checks, since no index matches it.
    int redraw = -1, end = -1;
    for (int i = 0; i < 15; i++) {
        if (sPageSlideOffsetLut[i] == 127) redraw = i;
        if (sPageSlideOffsetLut[i] == -128) end = i;
    }
    EXPECT_EQ(redraw, 5);
    EXPECT_EQ(end, 14);
    EXPECT_EQ(sPageSlideOffsetLut[13], 0) << "the last drawn step puts the page in place";
}

// Fixture for the tests that need units and global screen state. Put places a unit, Open starts
// the screen, and Press, Frame and Frames advance it.
class StatScreenTest : public BmMapTest {
protected:
    // The chapter is loaded before the class and character data are fetched, and gStatScreen is
    // zeroed so that no page, unit or help entry carries over from an earlier test.
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        SetLang(1);
        ResetText();
        std::memset(&gStatScreen, 0, sizeof(gStatScreen));
        gPlaySt.config = 0x02;   // no sounds
        egg_ = GetClassData(0x34);   // the test campaign's egg
        // Copied by value, so that adding the supply attribute leaves the shared character table
        // alone.
        supply_ = *GetCharacterData(kLordChar);
        supply_.attributes |= CA_SUPPLY;
        gKeyStatusPtr->newKeys = gKeyStatusPtr->repeatedKeys = gKeyStatusPtr->heldKeys = 0;
    }
    // Keys and filter are globals outside the fixture; left set, they would steer the next test
    // that runs a proc or cycles units.
    void TearDown() override {
        gKeyStatusPtr->newKeys = gKeyStatusPtr->repeatedKeys = gKeyStatusPtr->heldKeys = 0;
        sStatScreenInfo.config = 0;
        BmMapTest::TearDown();
    }
    // The state is assigned, not or-ed in, so it replaces whatever PutClassUnit set. The default 0
    // gives a unit with none of the flags the cycling filter looks at.
    Unit* Put(int index, u32 state = 0) {
        Unit* unit = PutClassUnit(index, kLordChar, 0x01, index, 1, {kIronSword}, false);
        unit->state = state;
        return unit;
    }
    // Sets all three key fields, so the key counts as new, repeated and held whichever one a proc
    // reads.
    static void Keys(u16 keys) { gKeyStatusPtr->newKeys = gKeyStatusPtr->repeatedKeys = gKeyStatusPtr->heldKeys = keys; }
    // One game frame: the sprite list and tile registrations are emptied first because the procs
    // fill them again on each run, then all eight trees run in index order.
    static void Frame() {
        ClearSprites();
        ClearTileRigistry();
        for (int tree = 0; tree < 8; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    // The keys last exactly one frame. Left set, newKeys would report a fresh press on every later
    // frame and the screen would act again.
    static void Press(u16 keys) {
        Keys(keys);
        Frame();
        Keys(0);
    }
    // Opens the screen on the unit under a waiting parent and lets it settle.
    Proc* Open(Unit* unit) {
        // The parent gets a frame of its own before the screen starts, so it is already parked in
        // its block when the screen locks it.
        Proc* parent = Proc_Start(kParent, PROC_TREE(3));
        Frame();
        SetStatScreenConfig(31);
        StartStatScreen(unit, parent);
        Frames(8);
        return parent;
    }
    // PROC_BLOCK keeps the script from reaching its end, so the parent outlives the screen and its
    // lockCount can still be read after closing.
    static constexpr ProcCmd kParent[] = {PROC_NAME("StatScreenTestParent"), PROC_SLEEP(0), PROC_BLOCK, PROC_END};
    const ClassData* egg_ = nullptr;
    // Units point at this record, so it must live as long as they do: as a member it is destroyed
    // only after TearDown.
    CharacterData supply_;
};

// Unit 1 is ordinary; 2 to 6 each carry one reason to be skipped, and 7 is ordinary again.
TEST_F(StatScreenTest, CyclingSkipsWhatTheFilterNamesAndEggsAndWraps) {
    Unit* lord = Put(1);
    Put(2, US_DEAD);
    Put(3, US_NOT_DEPLOYED);
    Put(4)->pClassData = egg_;
    Put(5, US_BIT16);
    Put(6)->pCharacterData = &supply_;
    Put(7);
    struct Case {
        int filter, from, step, to;
    };
    // The filter is a set of bits naming what to skip. 31 lacks bit 32, so the supply unit 6
    // passes; 49 has it, so from 3 the search runs past 4, 5 and 6 to 7. 17 lacks bits 2, 4 and 8,
    // so the undeployed unit 3 passes. The egg, unit 4, is passed over under every filter tried.
    // Stepping on from 7 or back from 1 wraps round.
    const Case cases[] = {
        {31, 1, +1, 6}, {17, 1, +1, 3}, {49, 1, +1, 3}, {49, 3, +1, 7},
        {31, 7, +1, 1}, {31, 1, -1, 7}, {17, 3, -1, 1}, {31, 6, -1, 1},
    };
    for (const Case& c : cases) {
        SetStatScreenConfig(c.filter);
        EXPECT_EQ(FindNextUnit(GetUnit(c.from), c.step), GetUnit(c.to))
            << "filter " << c.filter << " from " << c.from << " step " << c.step;
    }
    (void)lord;
}

TEST_F(StatScreenTest, ALoneUnitCyclesToItselfAndOneNoFilterPassesStaysShown) {
    Unit* lord = Put(1);
    SetStatScreenConfig(31);
    // With no other candidate the search goes full circle and comes back to its starting unit.
    EXPECT_EQ(FindNextUnit(lord, +1), lord);
    EXPECT_EQ(FindNextUnit(lord, -1), lord);
    // Even the shown unit fails the filter: the search stops and keeps it.
    lord->state = US_DEAD;
    EXPECT_EQ(FindNextUnit(lord, +1), lord);
}

TEST_F(StatScreenTest, HelpCallbacksPickTheUnitsMessages) {
    Unit* lord = Put(1);
    lord->items[1] = (u16)MakeNewItem(kVulnerary);
    // The callbacks take the unit from gStatScreen, not from the proc they are given, so it must
    // be set before any of them is called.
    gStatScreen.unit = lord;
    // A zeroed record cast to Proc is enough here: the callbacks read its info and write the
    // message or item back into it, with no proc running.
    HelpBoxProc box{};
    const HelpBoxInfo power = {nullptr, nullptr, nullptr, nullptr, 0, 0, 1350, nullptr, nullptr};
    box.info = &power;
    HbPopulate_SSPower(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.mid, UnitHasMagicRank(lord) ? 1351 : 1350);
    for (int slot = 0; slot < 4; slot++) {
        // Here msg is a slot number, not a message id; the callback adds it to 1377, or to 1381
        // when the unit has a magic rank. Slot 2 gives 1379 or 1383.
        const HelpBoxInfo rank = {nullptr, nullptr, nullptr, nullptr, 0, 0, (u16)slot, nullptr, nullptr};
        box.info = &rank;
        HbPopulate_SSWExp(reinterpret_cast<Proc*>(&box));
        EXPECT_EQ(box.mid, 1377 + slot);
        lord->ranks[ITYPE_ANIMA] = 1;
        HbPopulate_SSWExp(reinterpret_cast<Proc*>(&box));
        EXPECT_EQ(box.mid, 1381 + slot) << "a magic rank gives the magic types";
        // Cleared again so that the next slot starts from the non-magic case.
        lord->ranks[ITYPE_ANIMA] = 0;
    }
    // For item entries msg is the inventory slot, here 1, the vulnerary.
    const HelpBoxInfo item1 = {nullptr, nullptr, nullptr, nullptr, 0, 0, 1, nullptr, nullptr};
    box.info = &item1;
    HbPopulate_SSItem(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.item, lord->items[1]);
    EXPECT_EQ(box.mid, GetItemDescId(lord->items[1]));
    // A copy, so the missing description does not touch the shared character record.
    CharacterData plain = *lord->pCharacterData;
    plain.descTextId = 0;
    lord->pCharacterData = &plain;
    HbPopulate_SSCharacter(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.mid, 1726) << "no description of its own";
    lord->statusIndex = UNIT_STATUS_POISON;
    HbPopulate_SSStatus(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.mid, 1363);
}

// The controller record moved by hand through page 1's item entries.
TEST_F(StatScreenTest, ItemHelpSkipsEmptySlotsAndLeavesAnEmptyInventory) {
    Unit* lord = Put(1);
    lord->items[1] = (u16)MakeNewItem(kVulnerary);
    gStatScreen.unit = lord;
    HelpBoxProc ctrl{};
    Proc* proc = reinterpret_cast<Proc*>(&ctrl);
    // Only slots 0 and 1 hold items, so one step down must land on an item and the next must leave
    // the list.
    ctrl.info = &gHelpInfo_Ss1Item0;
    ASSERT_EQ(TryRelocateHbDown(proc), 1);
    EXPECT_EQ(ctrl.info->msg, 1);
    // Down from the last item: the empty slots 2-4 pass down to the attack entry.
    ASSERT_EQ(TryRelocateHbDown(proc), 1);
    EXPECT_EQ(ctrl.info->msg, 1372);
    // Up from the attack entry: back over the empty slots to item 1.
    ASSERT_EQ(TryRelocateHbUp(proc), 1);
    EXPECT_EQ(ctrl.info->msg, 1);
    EXPECT_EQ(ctrl.info->yDisplay, 40);

    // No items: help on page 1 lands on the character entry, and Right from there is refused.
    UnitClearInventory(lord);
    ctrl.info = &gHelpInfo_Ss1Item0;
    // With no move key the redirect has no direction to pass the empty slot along, as when help
    // has just been opened.
    ctrl.moveKey = 0;
    HbRedirect_SSItem(proc);
    EXPECT_EQ(ctrl.info, &gHelpInfo_Ss1CharName);
    // A refused move returns 0 and must also leave info as it was, which the next check confirms.
    EXPECT_EQ(TryRelocateHbRight(proc), 0);
    EXPECT_EQ(ctrl.info, &gHelpInfo_Ss1CharName);
}

TEST_F(StatScreenTest, SupportHelpIsSkippedWithoutSupports) {
    Unit* lord = Put(1);
    std::memset(lord->supports, 0, sizeof(lord->supports));
    gStatScreen.unit = lord;
    HelpBoxProc ctrl{};
    Proc* proc = reinterpret_cast<Proc*>(&ctrl);
    ctrl.info = &gHelpInfo_Ss2Rank0;
    ASSERT_EQ(TryRelocateHbDown(proc), 1);   // rank 1
    ASSERT_EQ(TryRelocateHbDown(proc), 1);   // supports, passed down to the character entry
    // The landing entry is recognised by its display position instead of its message.
    EXPECT_EQ(ctrl.info->xDisplay, 24);
    EXPECT_EQ(ctrl.info->yDisplay, 80);
}

TEST_F(StatScreenTest, PagesWrapAndTheScreenRemembersPageAndUnit) {
    Unit* lord = Put(1);
    Proc* parent = Open(lord);
    ASSERT_NE(Proc_Find(gProcScr_StatScreen), nullptr);
    EXPECT_EQ(gStatScreen.page, 0);
    EXPECT_EQ(gStatScreen.pageCount, 3);
    Press(DPAD_LEFT);
    EXPECT_EQ(gStatScreen.inTransition, 1);
    EXPECT_EQ(gStatScreen.slideKey, 0) << "announced and taken by the page-number task in the same frame";
    EXPECT_EQ(gStatScreen.help, nullptr) << "a page change resets the help entry";
    // Press has already run the first frame of the slide, so the count starts at 1. The limit of
    // 40 turns a slide that does not finish into a failed check instead of an endless loop.
    int frames = 1;
    while (gStatScreen.inTransition && frames < 40) Frame(), frames++;
    EXPECT_EQ(gStatScreen.page, 2) << "Left on page 0 wraps to the last page";
    EXPECT_EQ(frames, 13) << "thirteen drawn steps";
    Frames(2);
    Press(DPAD_RIGHT);
    Frames(20);
    EXPECT_EQ(gStatScreen.page, 0);
    Press(DPAD_RIGHT);
    Frames(20);
    EXPECT_EQ(gStatScreen.page, 1);
    Press(B_BUTTON);
    Frames(6);
    EXPECT_EQ(Proc_Find(gProcScr_StatScreen), nullptr);
    EXPECT_EQ(parent->lockCount, 0);
    // The low two bits of chapterStateBits hold the page to reopen on, here page 1.
    EXPECT_EQ(gPlaySt.chapterStateBits & 3, 1);
    EXPECT_EQ(GetLastStatScreenUid(), 1);
}

TEST_F(StatScreenTest, DownSlidesToTheNextUnit) {
    Unit* lord = Put(1);
    Unit* second = Put(2);
    Open(lord);
    Press(DPAD_DOWN);
    // Longer than the whole slide, so the checks see the settled screen.
    Frames(20);
    EXPECT_EQ(gStatScreen.unit, second);
    EXPECT_EQ(gStatScreen.inTransition, 0);
    EXPECT_EQ(gStatScreen.yDispOff, 0);
    Press(DPAD_UP);
    Frames(20);
    EXPECT_EQ(gStatScreen.unit, lord);
}

TEST_F(StatScreenTest, ARememberedPageBeyondTheCountOpensOnPageZero) {
    Unit* lord = Put(1);
    // Two bits can hold 3, but with three pages the valid values are 0 to 2.
    gPlaySt.chapterStateBits = 3;
    gStatScreen.help = &gHelpInfo_Ss1Item0;
    Open(lord);
    EXPECT_EQ(gStatScreen.page, 0);
    EXPECT_EQ(gStatScreen.help, nullptr);
}

TEST_F(StatScreenTest, RHelpOpensAtThePagesFirstEntryAndResumesWhereItWasLeft) {
    Unit* lord = Put(1);
    Open(lord);
    LoadHelpBoxGfx(nullptr, -1);
    Press(R_BUTTON);
    Frames(3);
    // This pointer is good only while help is open, so after B the test looks the proc up again
    // instead of reusing it.
    Proc* ctrl = Proc_Find(gProcScr_HelpBoxMoveCtrl);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(reinterpret_cast<HelpBoxProc*>(ctrl)->info, &gHelpInfo_Ss0Pow);
    Press(DPAD_DOWN);
    Frames(2);
    // Taken from the entry's own link, so the test follows the table's layout.
    const HelpBoxInfo* skill = gHelpInfo_Ss0Pow.adjDown;
    EXPECT_EQ(sLastHbi, skill);
    Press(B_BUTTON);
    Frames(10);
    EXPECT_EQ(Proc_Find(gProcScr_HelpBoxMoveCtrl), nullptr);
    EXPECT_EQ(gStatScreen.help, skill) << "R opens help again where it was left";
    ASSERT_NE(Proc_Find(gProcScr_StatScreen), nullptr) << "B left help, not the screen";
}

TEST_F(StatScreenTest, HpOfAHundredShowsDashes) {
    Unit* lord = Put(1);
    lord->maxHP = 100;
    lord->curHP = 100;
    Open(lord);
    // A glyph takes two rows of a 32-wide map.
    u16 dashes[64] = {}, number[64] = {};
    // The last digit is drawn at the given cell and the tens digit to its left, so cells 2 and 1
    // hold the pair compared with columns 4 and 3 of the HP row.
    PutNumberOrBlank(dashes + 2, TEXT_COLOR_SYSTEM_BLUE, -1);
    PutNumber(number + 2, TEXT_COLOR_SYSTEM_BLUE, 99);
    EXPECT_EQ(gBG0TilemapBuffer[17 * 32 + 4], dashes[2]);
    EXPECT_EQ(gBG0TilemapBuffer[17 * 32 + 3], dashes[1]);
    // Guards the checks above: if a dash and a 9 shared a tile, they could not tell a number from
    // dashes.
    EXPECT_NE(dashes[2], number[2]);
}

// Page 0's battle record (battles, wins, losses, row 14) shows only for a player unit whose
// character keeps statistics, outside the tutorial and the extra map (play-state bits 0x08 and
// 0x80), once the game has been played through; each condition alone takes it away.
TEST_F(StatScreenTest, TheBattleRecordNeedsEachOfItsConditions) {
    // A blank save memory, as after start-up.
    PortSave_Reset();
    // The fill has to come before the init and validity calls, so that they find blank memory and
    // set it up afresh.
    std::memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, kSramSize);
    SramInit();
    EraseSramDataIfInvalid();
    GlobalSaveInfo info;
    const u8 savedBits = gPlaySt.chapterStateBits, savedConfig = gPlaySt.config;
    struct Case {
        const char* what;
        int character, index;
        u8 stateBits;
        bool playedThrough, shown;
    };
    // The first row meets every condition; each later row changes one thing, so a failure points
    // to the condition that was not honoured.
    const Case cases[] = {
        {"all four hold", 0x20, 0x01, 0x00, true, true},
        {"an enemy", 0x20, 0x81, 0x00, true, false},
        {"a character without statistics (no affinity)", kLordChar, 0x01, 0x00, true, false},
        {"the tutorial", 0x20, 0x01, 0x08, true, false},
        {"the extra map", 0x20, 0x01, 0x80, true, false},
        {"a first playthrough", 0x20, 0x01, 0x00, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each case, otherwise the played-through bit of earlier rows would still
        // be set in the last one.
        MakeFreshGlobalSaveInfo(&info);
        if (c.playedThrough) info.completion |= GLOBAL_PLAYED_THROUGH;
        WriteGlobalSaveInfo(&info);
        gPlaySt.config = 0x02;
        // Assigning the whole byte also clears the remembered page in the low two bits, so the
        // screen opens on page 0.
        gPlaySt.chapterStateBits = c.stateBits;
        Unit* unit = PutClassUnit(c.index, c.character, 0x01, 3, 3, {kIronSword}, false);
        Proc* parent = Open(unit);   // on page 0
        // Opening the screen has already drawn into this buffer; clearing it means any tile found
        // in row 14 comes from the DisplayPage call below.
        std::memset(gUiTmScratchA, 0, 32 * 20 * sizeof(u16));
        DisplayPage(0);
        bool ink = false;
        for (int col = 3; col < 20; col++) ink |= gUiTmScratchA[14 * 32 + col] != 0;
        EXPECT_EQ(ink, c.shown);
        // Ended directly rather than with B, screen first and then its parent, so that the next
        // case starts without either proc and without this unit.
        Proc_EndEach(gProcScr_StatScreen);
        Proc_End(parent);
        Frames(2);
        ClearUnit(unit);
    }
    gPlaySt.chapterStateBits = savedBits;
    gPlaySt.config = savedConfig;
    PortSave_Reset();
}

TEST_F(StatScreenTest, AnEggShowsNoItemsAndBlankFigures) {
    Unit* lord = Put(1);
    lord->pClassData = egg_;
    gStatScreen.unit = lord;
    gStatScreen.page = 1;
    ResetText();
    // No screen is opened here, so the text handles DisplayPage draws with must be set up by hand,
    // after ResetText.
    for (Text& t : gStatScreen.text) InitText(&t, 7);
    // Page 1 shows figures from gBattleActor, so they are generated before it is drawn. For an egg
    // each comes out as 255, the value for a blank.
    BattleGenerateUiStats(lord, GetUnitEquippedWeaponSlot(lord));
    DisplayPage(1);
    EXPECT_EQ(gBattleActor.battleAttack, 255);
    EXPECT_EQ(gBattleActor.battleHitRate, 255);
    EXPECT_EQ(gBattleActor.battleCritRate, 255);
    // The unit does carry an iron sword, so an empty row shows that the item line was held back,
    // not that there was nothing to list.
    for (int col = 1; col < 17; col++) EXPECT_EQ(gUiTmScratchA[1 * 32 + col], 0) << "no item line, column " << col;
}

TEST_F(StatScreenTest, CarryingHalvesSkillAndSpeedBaseAndCap) {
    Unit* lord = Put(1);
    lord->skl = 9;
    lord->spd = 7;
    gStatScreen.unit = lord;
    ResetText();
    for (Text& t : gStatScreen.text) InitText(&t, 7);
    // Draws a number into a private map and returns the tile of its last digit. That one tile
    // identifies the values used here, as all are single digits.
    auto number = [](int n, int colour) {
        u16 map[64] = {};   // a glyph takes two rows of a 32-wide map
        PutNumber(map + 2, colour, n);
        return map[2];
    };
    DisplayPage(0);
    EXPECT_EQ(gUiTmScratchA[3 * 32 + 5], number(9, TEXT_COLOR_SYSTEM_BLUE));
    // Halving rounds down: 9 becomes 4 and 7 becomes 3. The draw before this gives the unhalved
    // value for comparison.
    lord->state |= US_RESCUING;
    DisplayPage(0);
    EXPECT_EQ(gUiTmScratchA[3 * 32 + 5], number(4, TEXT_COLOR_SYSTEM_BLUE)) << "skill 9 halved";
    EXPECT_EQ(gUiTmScratchA[5 * 32 + 5], number(3, TEXT_COLOR_SYSTEM_BLUE)) << "speed 7 halved";
}

TEST_F(StatScreenTest, StatusTenShowsTheNoStatusNameWithoutTurns) {
    Unit* lord = Put(1);
    gStatScreen.unit = lord;
    ResetText();
    for (Text& t : gStatScreen.text) InitText(&t, 7);
    lord->statusIndex = UNIT_STATUS_RECOVER;
    // A nonzero duration, so the empty cell is due to the status and not to a count of zero;
    // poison then shows turns with the same duration.
    lord->statusDuration = 3;
    DisplayPage(0);
    EXPECT_EQ(gUiTmScratchA[11 * 32 + 16], 0) << "no turns shown";
    HelpBoxProc box{};
    HbPopulate_SSStatus(reinterpret_cast<Proc*>(&box));
    EXPECT_EQ(box.mid, 0) << "an empty help box";
    lord->statusIndex = UNIT_STATUS_POISON;
    DisplayPage(0);
    EXPECT_NE(gUiTmScratchA[11 * 32 + 16], 0) << "a status with turns shows them";
}

// The screen before (the world map: its node colours in object palettes 3 and 4, its own map-sprite
// colours) leaves the sprite palettes as it likes: the page name's plate takes the window colour
// in object palette 3 and the unit's map sprite its faction's palette, whatever was there.
TEST_F(StatScreenTest, ThePageNamePlateAndTheMapSpriteTakeTheirOwnPalettes) {
    Unit* lord = Put(1);
    UnpackUiFramePalette(0);
    u16 frame[16];
    // Saved before the screen opens, as the reference the object palette is compared with.
    std::memcpy(frame, gPaletteBuffer, sizeof frame);
    u16 factions[4 * 16];
    std::memcpy(factions, HlvPtr<const u16>(0x0859EE20), sizeof factions);
    // Object palettes start at entry 256 of the buffer. Filling all sixteen with one colour makes
    // any entry the screen fails to write show up below.
    for (int k = 0; k < 16 * 16; k++) gPaletteBuffer[256 + k] = 0x7C1F;
    Proc* parent = Open(lord);
    ASSERT_NE(Proc_Find(gProcScr_StatScreen), nullptr);
    // Colour 0 is left out because it is transparent in an object palette. Faction p is expected
    // in object palette 12 + p, so faction 0, colour 1 is entry 256 + 192 + 1 = 449.
    for (int k = 1; k < 16; k++) {
        // Colour 14 is the page name's ramp.
        if (k != 14) EXPECT_EQ(gPaletteBuffer[256 + 3 * 16 + k], frame[k]) << "object palette 3, colour " << k;
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(gPaletteBuffer[256 + (12 + p) * 16 + k], factions[p * 16 + k]) << "object palette " << 12 + p;
    }
    Press(B_BUTTON);
    Frames(6);
    EXPECT_EQ(parent->lockCount, 0);
}

}  // namespace
