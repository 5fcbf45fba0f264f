/*
 * Drives the menu engine with small menus whose callbacks write lines to a shared text log, then
 * compares the log, the menu's state and the background buffers with what is expected. TestMenu
 * builds a definition, and MenuTest::Open starts it and runs one frame; after that Press, Frame
 * and Frames feed keys, and TakeLog hands over the lines noted since it was last called.
 * sSelectResult holds the action bits a selection returns, so a test sets it before pressing A.
 * Further tests cover the override table, a menu from the cartridge image and the scroll bar's
 * sprites.
 */
#include "game/engine/menu.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/engine/proc_script.h"
#include "port/ostravel/ostravel_menu.h"
#include "tests/game/engine/ui_fixture.h"

namespace {

using Log = std::vector<std::string>;

// Returned by LogSelect at the next selection. SetUp puts it back to 0, which asks for no action,
// so bits set by one test do not reach the next.
u8 sSelectResult;

// Notes the item's place in the definition's list, not its row on screen. The two differ as soon
// as an item above it is hidden.
u8 LogSelect(MenuProc*, MenuItemProc* item) {
    UiNote("select", item->listIndex);
    return sSelectResult;
}
void LogSwitchIn(MenuProc*, MenuItemProc* item) { UiNote("in", item->listIndex); }
void LogSwitchOut(MenuProc*, MenuItemProc* item) { UiNote("out", item->listIndex); }
void LogHelpBox(MenuProc*, MenuItemProc* item) { UiNote("help", item->listIndex); }
void LogInit(MenuProc*) { UiNote("init"); }
void LogEnd(MenuProc*) { UiNote("end"); }
u8 OverrideSelect(MenuProc*, MenuItemProc* item) {
    UiNote("override", item->listIndex);
    return MENU_ACT_SKIPCURSOR;
}
// Registered first and then replaced in the override test. A "second" in the log would mean that
// the old routine still ran.
u8 SecondSelect(MenuProc*, MenuItemProc* item) {
    UiNote("second", item->listIndex);
    return 0;
}

constexpr int kListMax = 16;

// A program-side menu of up to 16 items, each with the logging callbacks.
struct TestMenu {
    // One entry more than the longest list, so that even with 16 items a zeroed entry is left to
    // end it.
    MenuItemDef items[kListMax + 1];
    MenuDef def;
    void Make(int count, MenuRect rect = {1, 0, 9, 0}) {
        // Zeroes everything first, so items[count] is the end of the list and callbacks not set
        // below are null. It also makes the object usable again for a menu of another length.
        memset(this, 0, sizeof(*this));
        for (int i = 0; i < count; i++) {
            items[i].label = "Item";
            items[i].helpMsg = (u16)(100 + i);
            // Item i gets id 0x20 + i, which is how the override tests address single items: 0x21
            // is item 1.
            items[i].overrideId = (u8)(0x20 + i);
            items[i].availability = MenuAlwaysEnabled;
            items[i].onSelect = LogSelect;
            items[i].onSwitchIn = LogSwitchIn;
            items[i].onSwitchOut = LogSwitchOut;
        }
        def.rect = rect;
        def.items = items;
        def.onInit = LogInit;
        def.onEnd = LogEnd;
        def.onB = MenuCancelSelect;
        def.onR = MenuAutoHelpBoxSelect;
        def.onHelpBox = LogHelpBox;
    }
};

class MenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sSelectResult = 0;
    }
    TestMenu menu_;
    // Starts an orphan menu of count items and runs its first frame (draw, init, first idle).
    MenuProc* Open(int count) {
        menu_.Make(count);
        MenuProc* menu = StartOrphanMenu(&menu_.def);
        // Notes the opening sound before any frame has run, which is why the log starts with
        // "sound 104" ahead of "init".
        NoteUiSounds();
        Frame(0);
        return menu;
    }
    static std::vector<int> ShownIndexes(const MenuProc* menu) {
        std::vector<int> shown;
        for (int i = 0; i < menu->count; i++) shown.push_back(menu->items[i]->listIndex);
        return shown;
    }
};

// One key script over a 10-item menu: held Down scrolls with auto-repeat and stops at the last
// item, fresh presses wrap both ways, R enters the help-box mode (which follows the cursor,
// ignores A and is left with B), and A selects with the item's callback.
TEST_F(MenuTest, KeyScriptScrollsWrapsHelpsAndSelects) {
    MenuProc* menu = Open(10);
    EXPECT_EQ(TakeLog(), (Log{"sound 104", "init", "in 0"}));
    EXPECT_EQ(GetGameLock(), 1);

    // The first press makes one step and the repeats must make eight more, the last about 12 + 7 *
    // 4 = 40 frames later. The rest of the 60 frames show that the held key does not wrap.
    Frames(60, DPAD_DOWN);   // the press, then auto-repeat every 4 frames after 12
    EXPECT_EQ(menu->current, 9);
    Log expected;
    for (int i = 1; i <= 9; i++) {
        expected.push_back("out " + std::to_string(i - 1));
        expected.push_back("in " + std::to_string(i));
        expected.push_back("sound 102");
    }
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[0].y, 16);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].y, 16);

    Press(DPAD_DOWN);
    EXPECT_EQ(menu->current, 0);
    Press(DPAD_UP);
    EXPECT_EQ(menu->current, 9);
    EXPECT_EQ(TakeLog(), (Log{"out 9", "in 0", "sound 102", "out 0", "in 9", "sound 102"}));

    Press(R_BUTTON);   // the mode starts on the next frame with the current item's box
    Frame(0);
    Press(DPAD_DOWN);
    Press(A_BUTTON);
    Press(B_BUTTON);
    // (A frame's sounds are noted after its callbacks.)
    EXPECT_EQ(TakeLog(), (Log{"help 9", "out 9", "in 0", "help 0", "sound 102"}));

    // The help-box steps left the cursor on item 0, so three presses reach item 3.
    for (int i = 0; i < 3; i++) Press(DPAD_DOWN);
    TakeLog();
    sSelectResult = MENU_ACT_SKIPCURSOR | MENU_ACT_END | MENU_ACT_SND6A | MENU_ACT_CLEAR;
    // A mark in the map buffer: it reads 0 afterwards only if MENU_ACT_CLEAR really wiped the
    // background.
    BG_GetMapBuffer(0)[5] = 0x1234;
    Press(A_BUTTON);
    EXPECT_EQ(TakeLog(), (Log{"select 3", "out 3", "end", "sound 106"}));
    EXPECT_FALSE(IsRunning(menu));
    EXPECT_EQ(GetGameLock(), 0);
    EXPECT_EQ(BG_GetMapBuffer(0)[5], 0);
}

// The up/down step on the repeat and new-press words: only a fresh press wraps.
TEST_F(MenuTest, DpadStepWrapsOnlyOnAFreshPress) {
    struct Case {
        const char* name;
        int current;
        u16 repeated, fresh;
        int expected;
    };
    // A wrap needs the key in both words. In the fifth row Up is in both, but the repeat word also
    // holds Right, so the words differ and the cursor stays.
    const Case cases[] = {
        {"down in the middle", 2, DPAD_DOWN, DPAD_DOWN, 3},
        {"down held at the end stops", 4, DPAD_DOWN, 0, 4},
        {"down pressed at the end wraps", 4, DPAD_DOWN, DPAD_DOWN, 0},
        {"up pressed at the top wraps", 0, DPAD_UP, DPAD_UP, 4},
        {"up at the top while another key repeats", 0, DPAD_UP | DPAD_RIGHT, DPAD_UP, 0},
        {"up held at the top stops", 0, DPAD_UP, 0, 0},
        {"up and down together stay", 2, DPAD_UP | DPAD_DOWN, DPAD_UP | DPAD_DOWN, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Throws out the procs of the case before, so that each case has a single menu.
        Proc_Init();
        MenuProc* menu = Open(5);
        menu->current = (u8)c.current;
        TakeLog();
        // The key words are set by hand and the input step is called directly. Running a frame
        // instead would work the words out anew from the held keys.
        gKeyStatusPtr->repeatedKeys = c.repeated;
        gKeyStatusPtr->newKeys = c.fresh;
        ProcessMenuDpadInput(menu);
        // No frame runs here to note the sound of the step, so it is done by hand, after the
        // callbacks as in a frame.
        NoteUiSounds();
        EXPECT_EQ(menu->current, c.expected);
        Log log = TakeLog();
        if (c.expected == c.current)
            EXPECT_TRUE(log.empty());
        else
            EXPECT_EQ(log, (Log{"out " + std::to_string(c.current), "in " + std::to_string(c.expected), "sound 102"}));
        EndAllMenus();
    }
}

TEST_F(MenuTest, TenItemsScrollSixteenPixelsOverTheList) {
    MenuProc* menu = Open(10);
    // The 16 px are shared over the nine steps and rounded down: 16 * c / 9 gives 16 * 5 / 9 = 8
    // for item 5 and the full 16 for item 9.
    const int expected[10] = {0, 1, 3, 5, 7, 8, 10, 12, 14, 16};
    for (int c = 0; c < 10; c++) {
        menu->current = (u8)c;
        int x, y;
        GetMenuCursorPosition(menu, &x, &y);
        // ApplyMenuCursorVScroll changes y in place, so the value before it is kept to measure the
        // shift.
        int unscrolled = y;
        ApplyMenuCursorVScroll(menu, &x, &y);
        EXPECT_EQ(unscrolled - y, expected[c]) << c;
        EXPECT_EQ(gLCDControlBuffer.bgoffset[1].y, expected[c]) << c;
        EXPECT_EQ(gLCDControlBuffer.bgoffset[0].y, expected[c]) << c;
    }
}

// The result bits of a callback: 0x1B ends at once (sound 107, both BGs cleared), 0x80 at the
// start of the next idle frame, 0x08 | 0x04 plays both sounds.
TEST_F(MenuTest, SelectResultBitsActInOrder) {
    struct Case {
        u8 result;
        Log sameFrame;
        bool endedAtOnce;
        Log nextFrame;
    };
    // 0x1B is 0x10 + 0x08 + 0x02 + 0x01: it has 0x08 but not 0x04, so only sound 107 is heard.
    // 0x0C has both sound bits but no end bit, so the menu goes on.
    const Case cases[] = {
        {0x1B, {"select 0", "out 0", "end", "sound 107"}, true, {}},
        {0x80, {"select 0"}, false, {"out 0", "end"}},
        {0x0C, {"select 0", "sound 106", "sound 107"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.result);
        Proc_Init();
        MenuProc* menu = Open(3);
        TakeLog();
        // A mark on the second background, as the clear bit has to wipe both and the key script
        // looks at the first.
        BG_GetMapBuffer(1)[7] = 0x55;
        sSelectResult = c.result;
        Press(A_BUTTON);
        EXPECT_EQ(TakeLog(), c.sameFrame);
        EXPECT_EQ(IsRunning(menu), !c.endedAtOnce);
        EXPECT_EQ(BG_GetMapBuffer(1)[7], (c.result & MENU_ACT_CLEAR) ? 0 : 0x55);
        Frame(0);
        EXPECT_EQ(TakeLog(), c.nextFrame);
        EndAllMenus();
    }
}

TEST_F(MenuTest, ParentSleepsUntilTheMenuEnds) {
    // The script only blocks, so the parent neither ends nor moves on by itself and its lock count
    // shows nothing but the menu's hold on it.
    static const ProcCmd kParent[] = {PROC_BLOCK, PROC_END};
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    menu_.Make(2);
    MenuProc* menu = StartMenu(&menu_.def, parent);
    EXPECT_EQ(parent->lockCount, 1);
    // A menu with a parent holds that parent and leaves the game lock alone. An orphan menu takes
    // the game lock instead, which is 1 in the key script above.
    EXPECT_EQ(GetGameLock(), 0);
    EXPECT_EQ(EndMenu(menu), parent);
    EXPECT_EQ(parent->lockCount, 0);
}

// Hidden items take no row; the list index still counts them.
TEST_F(MenuTest, HiddenItemsTakeNoRow) {
    menu_.Make(4);
    menu_.items[1].availability = MenuAlwaysNotShown;
    menu_.items[3].availability = MenuAlwaysDisabled;
    MenuProc* menu = StartOrphanMenu(&menu_.def);
    ASSERT_EQ(menu->count, 3);
    EXPECT_EQ(ShownIndexes(menu), (std::vector<int>{0, 2, 3}));
    // A row is two tiles high and the first starts one below the frame's top, so the second shown
    // item is at y + 1 + 2. The height below is three rows plus two tiles of border.
    EXPECT_EQ(menu->items[1]->y, menu_.def.rect.y + 3);
    EXPECT_EQ(menu->items[2]->availability, MENU_DISABLED);
    EXPECT_EQ(menu->rect.h, 2 * 3 + 2);
}

TEST_F(MenuTest, AMenuWithNothingShownEndsAtOnce) {
    static const ProcCmd kParent[] = {PROC_BLOCK, PROC_END};
    menu_.Make(3);
    for (int i = 0; i < 3; i++) menu_.items[i].availability = MenuAlwaysNotShown;
    MenuProc* orphan = StartOrphanMenu(&menu_.def);
    NoteUiSounds();
    EXPECT_FALSE(IsRunning(orphan));
    EXPECT_EQ(GetGameLock(), 0);

    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    MenuProc* child = StartMenu(&menu_.def, parent);
    NoteUiSounds();
    EXPECT_FALSE(IsRunning(child));
    EXPECT_EQ(parent->lockCount, 0);
    // Three frames with A held show that neither menu leaves anything behind that still reacts to
    // keys.
    Frames(3, A_BUTTON);
    // An empty menu still runs its end callback, but "init" is missing, as it ends before its
    // first frame.
    EXPECT_EQ(TakeLog(), (Log{"end", "sound 104", "end", "sound 104"}));
}

TEST_F(MenuTest, OpeningPressIsNotSeenByTheNewMenu) {
    gKeyStatusPtr->heldKeys = A_BUTTON;
    gKeyStatusPtr->newKeys = A_BUTTON;
    menu_.Make(2);
    StartOrphanMenu(&menu_.def);
    // Starting the menu clears the new-press word. A stays held in the frames below, so it does
    // not count as a fresh press there.
    EXPECT_EQ(gKeyStatusPtr->newKeys, 0);
    Frames(2, A_BUTTON);
    // rfind with position 0 gives 0 only when the line begins with "select", whatever item number
    // follows.
    for (const std::string& s : TakeLog()) EXPECT_NE(s.rfind("select", 0), 0u) << s;
}

TEST_F(MenuTest, FrozenMenuTakesNoInput) {
    MenuProc* menu = Open(3);
    TakeLog();
    FreezeMenu();
    Press(DPAD_DOWN);
    Press(A_BUTTON);
    EXPECT_EQ(menu->current, 0);
    EXPECT_TRUE(TakeLog().empty());
    ResumeMenu();
    // The same key that did nothing before moves the cursor now, so it was the freeze that stopped
    // it.
    Press(DPAD_DOWN);
    EXPECT_EQ(menu->current, 1);
}

TEST_F(MenuTest, OrphanMenusOpenAwayFromThePointAndSemiCentredOnesMoveUp) {
    menu_.Make(8, {5, 4, 9, 0});
    // The screen is 240 px wide, so 119 is the last point in its left half and 120 the first in
    // the right. The menu takes the column on the other side.
    MenuProc* left = StartOrphanMenuAdjusted(&menu_.def, 119, 1, 22);
    EXPECT_EQ(left->rect.x, 22);
    MenuProc* right = StartOrphanMenuAdjusted(&menu_.def, 120, 1, 22);
    EXPECT_EQ(right->rect.x, 1);
    MenuProc* centred = StartSemiCenteredOrphanMenu(&menu_.def, 0, 1, 22);
    EXPECT_EQ(centred->rect.y, 4 - 2);
    // The items carry their own y, so they must move up by the same 2 as the frame. The last of
    // the eight is 7 * 2 = 14 below the first.
    EXPECT_EQ(centred->items[0]->y, 4 + 1 - 2);
    EXPECT_EQ(centred->items[7]->y, 4 + 1 + 14 - 2);
}

// At most 11 rows: the 11th only for the list's last shown candidate.
TEST_F(MenuTest, AMenuShowsAtMostElevenItems) {
    struct Case {
        int listLength;
        int hiddenFrom;   // items from here on are not shown
        int shown;
        int lastIndex;
    };
    // With 12 items, item 10 is passed over and item 11 takes the last row, so a closing entry
    // stays in reach. In the last case items 11 to 15 are hidden, which makes item 10 the last one
    // that can be shown.
    const Case cases[] = {
        {10, 16, 10, 9}, {11, 16, 11, 10}, {12, 16, 11, 11}, {16, 16, 11, 15}, {16, 11, 11, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listLength);
        Proc_Init();
        menu_.Make(c.listLength);
        for (int i = c.hiddenFrom; i < c.listLength; i++) menu_.items[i].availability = MenuAlwaysNotShown;
        MenuProc* menu = StartOrphanMenu(&menu_.def);
        EXPECT_EQ(menu->count, c.shown);
        EXPECT_EQ(menu->items[menu->count - 1]->listIndex, c.lastIndex);
        for (int i = 0; i < 10; i++) EXPECT_EQ(menu->items[i]->listIndex, i);
    }
    menu_.Make(12);
    // The arguments are the item's index and the rows already taken. Item 10 is refused the
    // eleventh row because item 11 still follows; item 11 gets it, but no item gets a twelfth.
    EXPECT_EQ(Ostravel_MenuFits(&menu_.def, 9, 9), 1);
    EXPECT_EQ(Ostravel_MenuFits(&menu_.def, 10, 10), 0);
    EXPECT_EQ(Ostravel_MenuFits(&menu_.def, 11, 10), 1);
    EXPECT_EQ(Ostravel_MenuFits(&menu_.def, 11, 11), 0);
}

TEST_F(MenuTest, OverridesGreyHideAndReRouteItems) {
    menu_.Make(4);
    AddMenuOverride(0x21, MENU_OVERRIDE_AVAILABILITY, (const void*)MenuAlwaysNotShown);
    AddMenuOverride(0x22, MENU_OVERRIDE_AVAILABILITY, (const void*)MenuAlwaysDisabled);
    AddMenuOverride(0x20, MENU_OVERRIDE_SELECT, (const void*)SecondSelect);
    AddMenuOverride(0x20, MENU_OVERRIDE_SELECT, (const void*)OverrideSelect);   // same id and kind: routine only
    EXPECT_EQ(sMenuOverrides[2].routine, (const void*)OverrideSelect);
    // The second entry for id 0x20 took the place of the first, so only three entries are used and
    // the fourth is still the end mark.
    EXPECT_EQ(sMenuOverrides[3].kind, MENU_OVERRIDE_NONE);

    MenuProc* menu = Open(4);
    EXPECT_EQ(ShownIndexes(menu), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(menu->items[1]->availability, MENU_DISABLED);
    TakeLog();
    Press(A_BUTTON);
    EXPECT_EQ(TakeLog(), (Log{"override 0"}));

    u8 saved[16];
    GetForceDisabledMenuItems(saved);
    // Only the hidden item is saved: not the greyed 0x22, nor the select routine of 0x20. The
    // remaining bytes are zero.
    const u8 expected[16] = {0x21};
    EXPECT_EQ(memcmp(saved, expected, 16), 0);
    ResetMenuOverrides();
    SetForceDisabledMenuItems(saved);
    EXPECT_EQ(OverriddenMenuAvailability(&menu_.items[1], 1), MENU_NOTSHOWN);
    // Greying is not part of the saved list, so after the restore item 2 has no override, which is
    // reported as 0.
    EXPECT_EQ(OverriddenMenuAvailability(&menu_.items[2], 2), 0);
}

// The table has no count and ends at the first entry of kind 0: a 16th entry would remove the
// end mark, so it is refused, and look-ups never walk past the table.
TEST_F(MenuTest, OverrideTableKeepsItsEndMark) {
    for (int i = 0; i < 20; i++) AddMenuOverride(0x40 + i, MENU_OVERRIDE_AVAILABILITY, (const void*)MenuAlwaysDisabled);
    for (int i = 0; i < 15; i++) EXPECT_EQ(sMenuOverrides[i].id, 0x40 + i);
    EXPECT_EQ(sMenuOverrides[15].kind, MENU_OVERRIDE_NONE);
    MenuItemDef item{};
    // The id of the sixteenth attempt. Finding nothing for it shows that the entry was dropped and
    // did not replace another.
    item.overrideId = 0x40 + 15;
    EXPECT_EQ(OverriddenMenuAvailability(&item, 0), 0);

    // A suspend save's 16 hidden items: the first 15 are restored.
    ResetMenuOverrides();
    u8 saved[16];
    for (int i = 0; i < 16; i++) saved[i] = (u8)(0x60 + i);
    SetForceDisabledMenuItems(saved);
    EXPECT_EQ(sMenuOverrides[15].kind, MENU_OVERRIDE_NONE);
    u8 back[16];
    GetForceDisabledMenuItems(back);
    EXPECT_EQ(memcmp(back, saved, 15), 0);
    EXPECT_EQ(back[15], 0);

    // Entries filled behind the end mark's back are never walked past the table.
    for (int i = 0; i < 16; i++) sMenuOverrides[i] = {(s16)0x70, MENU_OVERRIDE_SELECT, {nullptr}};
    // An id that is in none of the entries. With all 16 filled there is no end mark, so only the
    // table's size can stop the search.
    item.overrideId = 0x11;
    EXPECT_EQ(OverriddenMenuAvailability(&item, 0), 0);
}

// The image's menu: its callback words were relocated to the test program's routines.
TEST_F(MenuTest, TheImagesMenuRunsItsRelocatedCallbacks) {
    const MenuDef* def = HlvPtr<const MenuDef>(kTestCartMenuDef);
    MenuProc* menu = StartOrphanMenu(def);
    ASSERT_EQ(menu->count, 2);
    EXPECT_EQ(ShownIndexes(menu), (std::vector<int>{0, 2}));
    EXPECT_STREQ(menu->items[1]->def->label, "Last");
    Frame(0);
    Press(DPAD_DOWN);
    // The image's B callback returns this value, so it is given the engine's own cancel result and
    // the menu closes.
    gTestCartCallResult = MenuCancelSelect(nullptr, nullptr);
    Press(B_BUTTON);
    // Each word is the callback's number shifted up by 8, with the item's list index in the low
    // byte. It is 2 and not 1 for the second row, because the item between is hidden.
    const u32 expected[] = {kTestCartCallMenuInit << 8, kTestCartCallItemSwitchIn << 8 | 2, kTestCartCallMenuB << 8 | 2,
                            kTestCartCallMenuEnd << 8};
    // The count must hold before the entries are compared, as memcmp looks at four of them in any
    // case.
    ASSERT_EQ(gTestCartCallCount, 4u);
    EXPECT_EQ(memcmp(gTestCartCallLog, expected, sizeof(expected)), 0);
    EXPECT_FALSE(IsRunning(menu));
}

// Sprites of the scroll bar on layer 4, top to bottom.
struct BarSprite {
    int x, y, tile;
    bool flipped;
    bool operator==(const BarSprite&) const = default;
};

std::vector<BarSprite> BarSprites(int attr) {
    std::vector<BarSprite> sprites;
    // The lists of the layers are linked one to the next, so the walk must stop at the head of
    // layer 5.
    for (SpriteNode* n = sSpriteLayers[4].next; n && n != &sSpriteLayers[5]; n = n->next)
        sprites.push_back({n->x, n->y, n->attr2 - attr, (n->object[2] & 0x2000) != 0});
    return sprites;
}

TEST_F(MenuTest, ScrollBarDrawsThumbArrowsAndCaps) {
    StartMenuScrollBarExt(PROC_TREE(3), 100, 40, 0x800, 3);
    // Six cells of 8 px make a bar of 48 px, with 3 of 10 rows visible from row 0. The thumb is 48
    // * 3 / 10 = 14 px, drawn as one full cell and a piece of 6.
    UpdateMenuScrollBarConfig(6, 0, 10, 3);
    ClearSprites();
    Proc_Run(gProcTreeRootArray[3]);
    // The base is given in bytes, and 0x800 / 32 is tile 64; the palette number goes in from bit
    // 12. Taking this off leaves the bar's own tile numbers.
    std::vector<BarSprite> sprites = BarSprites(0x800 / 32 + (3 << 12));
    std::vector<BarSprite> expected;
    for (int i = 0; i < 6; i++) expected.push_back({101, 40 + 8 * i + 1, 0, false});
    expected.push_back({101, 41, 8, false});        // one full thumb cell
    expected.push_back({101, 49, 6, false});        // and 6 px more
    expected.push_back({101, 40 + 48 + 2, 10, false});   // the down arrow, first frame
    expected.push_back({101, 33, 9, false});        // caps
    expected.push_back({101, 40 + 48 + 1, 9, true});
    // Layers list their sprites newest first.
    std::vector<BarSprite> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(sprites, reversed);

    // All rows visible: nothing drawn.
    UpdateMenuScrollBarConfig(6, 0, 3, 3);
    ClearSprites();
    Proc_Run(gProcTreeRootArray[3]);
    EXPECT_TRUE(BarSprites(0).empty());
    EndMenuScrollBar();
}

}  // namespace
