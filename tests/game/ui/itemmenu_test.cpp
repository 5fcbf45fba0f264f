/*
 * Exercises the item, discard, heal and repair menus in two ways: some tests call the row
 * callbacks of the menu definitions directly, while others run the process trees frame by frame
 * with keys written by hand. The tests and the menu code meet in global state, chiefly gActiveUnit
 * and gActionData, whose itemSlotIndex says which item a callback acts on. That slot therefore has
 * to be set before a submenu callback is called. The staff tests inherit the item fixture, so they
 * start with the same lord at (2,3).
 */
#include <gtest/gtest.h>
#include "game/bmap/action.h"
#include "game/bmap/item.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "game/ui/itemmenu.h"
#include "game/ui/mapmenu.h"
#include "game/ui/unitactionmenu.h"
#include "port/hlv_map.h"
#include "tests/game/bmap/bmmap_fixture.h"

namespace {

using namespace bmmaptest;

constexpr int kIronSword = 0x01, kBraveSword = 0x02, kIronLance = 0x14;

class ItemMenuTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapter(0);
        SetLang(1);
        ResetText();
        gPlaySt.config |= 0x02;
        lord_ = PutUnit(1, kLordChar, 2, 3);
        // The loop has to come before the next line, or it would wipe the one rank the lord keeps.
        for (u8& rank : lord_->ranks) rank = 0;
        lord_->ranks[0] = 1;   // swords only, below the brave sword's rank
        RefreshEntityBmMaps();
        gActiveUnit = lord_;
    }
    // Reads the rows straight from the definition, so availability can be asked without a menu
    // running.
    const MenuItemDef* Items(u32 menu) { return HlvPtr<const MenuDef>(menu)->items; }
    Unit* lord_ = nullptr;
};

TEST_F(ItemMenuTest, AnUnwieldableWeaponIsGreyedAndSoIsItsEquip) {
    lord_->items[0] = (u16)MakeNewItem(kIronSword);
    lord_->items[1] = (u16)MakeNewItem(kBraveSword);
    lord_->items[2] = (u16)MakeNewItem(kIronLance);
    const MenuItemDef* rows = Items(kItemSelectMenuDef);
    // Weapons are no use items: listed greyed (still chosen for the submenu), drawn by the
    // weapon rule; an empty slot is not listed.
    for (int row = 0; row < 3; row++) EXPECT_EQ(rows[row].availability(&rows[row], row), MENU_DISABLED) << row;
    EXPECT_EQ(rows[3].availability(&rows[3], 3), MENU_NOTSHOWN);
    // The row is disabled for all three weapons, so this check and the next tell apart what the
    // lord can wield: slot 0 passes and slot 1 fails.
    EXPECT_TRUE(CanUnitUseWeapon(lord_, lord_->items[0]));
    EXPECT_FALSE(CanUnitUseWeapon(lord_, lord_->items[1]));
    const MenuItemDef* sub = Items(kItemSubMenuDef);
    // Equip is judged by the slot in gActionData, not by the row number passed in. The same row 1
    // is disabled for slot 1 (the brave sword) and enabled for slot 0 (the iron sword).
    gActionData.itemSlotIndex = 1;
    EXPECT_EQ(sub[1].availability(&sub[1], 1), MENU_DISABLED) << "Equip";
    gActionData.itemSlotIndex = 0;
    EXPECT_EQ(sub[1].availability(&sub[1], 1), MENU_ENABLED) << "Equip";
}

TEST_F(ItemMenuTest, TheItemRowsComeBackByteForByteAfterTheSubmenu) {
    lord_->items[0] = (u16)MakeNewItem(kIronSword);
    // 0x400 entries are one 32 by 32 screen. Each holds its own index over a base for its layer,
    // so entry 5 is 0x1005 in BG0 and 0x2005 in BG1, and a shifted or swapped restore cannot
    // match.
    for (int i = 0; i < 0x400; i++) {
        gBG0TilemapBuffer[i] = (u16)(0x1000 + i);
        gBG1TilemapBuffer[i] = (u16)(0x2000 + i);
    }
    // Copied before the menu opens, so the expected rows are the pattern itself and not anything
    // the menu drew.
    std::vector<u16> bg0(gBG0TilemapBuffer, gBG0TilemapBuffer + 0x400), bg1(gBG1TilemapBuffer, gBG1TilemapBuffer + 0x400);
    MenuProc* menu = StartOrphanMenu(HlvPtr<const MenuDef>(kItemSelectMenuDef));
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(menu->count, 0);
    // The overwriting below comes after this call, so whatever No puts back must already have been
    // saved by the time it returns.
    ItemMenu_Select(menu, menu->items[0]);
    // The submenu draws over the rows; No puts them back.
    for (int y = 0; y < kItemRowsSaveH; y++)
        for (int x = 0; x < kItemRowsSaveW; x++) {
            gBG0TilemapBuffer[(kItemRowsSaveY + y) * 32 + kItemRowsSaveX + x] = 0xEEEE;
            gBG1TilemapBuffer[(kItemRowsSaveY + y) * 32 + kItemRowsSaveX + x] = 0xDDDD;
        }
    // Called with null for both menu and row, so the restore has to work from shared state alone.
    MenuCommand_SelectNo(nullptr, nullptr);
    for (int y = 0; y < kItemRowsSaveH; y++)
        for (int x = 0; x < kItemRowsSaveW; x++) {
            const int at = (kItemRowsSaveY + y) * 32 + kItemRowsSaveX + x;
            ASSERT_EQ(gBG0TilemapBuffer[at], bg0[at]) << x << "," << y;
            ASSERT_EQ(gBG1TilemapBuffer[at], bg1[at]) << x << "," << y;
        }
    EndAllMenus();
}

TEST_F(ItemMenuTest, DiscardingTheLastItemGoesBackToTheUnitActionMenu) {
    struct Case {
        int items;
        bool toUnitMenu;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        // Clears the processes left from the previous round, so the menu found further down is the
        // one this round opened.
        Proc_Init();
        for (int i = 0; i < 5; i++) lord_->items[i] = i < c.items ? (u16)MakeNewItem(kIronSword) : 0;
        gActionData.itemSlotIndex = 0;
        const u8 result = MenuCommand_SelectYes(nullptr, nullptr);
        // With two swords the second moves up into slot 0, which stays filled; with one sword slot
        // 0 ends up empty.
        EXPECT_EQ(lord_->items[0] != 0, !c.toUnitMenu);
        Proc* menu = Proc_Find(sProc_Menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(reinterpret_cast<MenuProc*>(menu)->def,
                  HlvPtr<const MenuDef>(c.toUnitMenu ? kUnitActionMenuDef : kItemSelectMenuDef));
        EXPECT_EQ(result, c.toUnitMenu ? 0x1B : 1);
        EndAllMenus();
    }
}

}  // namespace

#include "game/bmap/itemuse.h"
#include "game/engine/target.h"

namespace {

using namespace bmmaptest;

// The staff selections as the player works them, A on the target: the heal selection stores
// the target and the staff action; the repair selection opens the target's item menu, whose
// repairable rows take the slot and greyed ones say why.
class StaffSelectionTest : public ItemMenuTest {
protected:
    // Runs one frame with the given keys as fresh presses. The key state is rewritten on each
    // call, so Frame(0) after Frame(A_BUTTON) also releases A. Tree 2 is skipped whether or not
    // the game lock is held.
    void Frame(u16 fresh) {
        gKeyStatusPtr->heldKeys = 0;
        gKeyStatusPtr->repeatedKeys = fresh;
        gKeyStatusPtr->newKeys = fresh;
        ClearSprites();
        for (int tree = 0; tree < kProcTreeCount; tree++)
            if (tree != 2) Proc_Run(gProcTreeRootArray[tree]);
    }
};

TEST_F(StaffSelectionTest, AInTheHealSelectionTakesTheTarget) {
    constexpr int kHeal = 0x4B;
    for (u8& rank : lord_->ranks) rank = 251;
    lord_->items[0] = (u16)MakeNewItem(kHeal);
    Unit* rider = PutUnit(2, kRiderChar, 3, 3);
    // At 1 HP on (3,3), next to the lord on (2,3), the rider is wounded and within a staff's
    // reach.
    rider->curHP = 1;
    // The fixture refreshed the maps before the rider existed, so they are refreshed again to
    // include him.
    RefreshEntityBmMaps();
    UnitBeginAction(lord_);
    gActionData.itemSlotIndex = 0;
    DoItemUse(lord_, lord_->items[0]);
    // Gives the selection a few frames to start before A is pressed.
    for (int i = 0; i < 4; i++) Frame(0);
    ASSERT_NE(Proc_Find(gProcScr_TargetSelection), nullptr);
    Frame(A_BUTTON);
    for (int i = 0; i < 4; i++) Frame(0);
    EXPECT_EQ(Proc_Find(gProcScr_TargetSelection), nullptr) << "the selection ended";
    EXPECT_EQ(gActionData.unitActionType, UNIT_ACTION_STAFF);
    // 2 is the index the rider was placed with.
    EXPECT_EQ(gActionData.targetIndex, 2);
}

TEST_F(StaffSelectionTest, TheRepairMenuTakesARepairableItemAndExplainsTheOthers) {
    Unit* rider = PutUnit(2, kRiderChar, 3, 3);
    // The item word keeps the id in the low byte and the uses in the high byte: 0x14 with 10 uses
    // is 0x0A14.
    rider->items[0] = (u16)(kIronLance | 10 << 8);         // worn
    rider->items[1] = (u16)MakeNewItem(kIronSword);         // at full uses
    rider->items[2] = 0;
    RefreshEntityBmMaps();
    gActionData.targetIndex = 2;
    // The menu lists the items of the unit passed in, here the rider, not those of the lord.
    StartRepairItemMenu(PROC_TREE(3), rider);
    for (int i = 0; i < 4; i++) Frame(0);
    auto* menu = reinterpret_cast<MenuProc*>(Proc_Find(sProc_Menu));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->def, HlvPtr<const MenuDef>(0x0859D064));
    ASSERT_EQ(menu->count, 2) << "the empty slot has no row";
    EXPECT_EQ(menu->items[0]->availability, MENU_ENABLED);
    EXPECT_EQ(menu->items[1]->availability, MENU_DISABLED);
    // The full sword: a frozen help box, nothing taken.
    gActionData.unitActionType = 0;
    EXPECT_EQ(menu->items[1]->def->onSelect(menu, menu->items[1]), 0) << "the menu frozen under its help box";
    // The greyed row is tried before the lance because selecting the lance leaves
    // UNIT_ACTION_STAFF in this field, which would hide whether the greyed row had written it.
    EXPECT_EQ(gActionData.unitActionType, 0);
    // The worn lance: its slot and the staff action.
    EXPECT_EQ(menu->items[0]->def->onSelect(menu, menu->items[0]), 55);
    // For a repair trapType carries the chosen item slot, so 0 stands for the lance's slot.
    EXPECT_EQ(gActionData.trapType, 0);
    EXPECT_EQ(gActionData.unitActionType, UNIT_ACTION_STAFF);
    EndAllMenus();
}

}  // namespace
