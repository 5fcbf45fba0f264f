// The shop screen: the goods list and the unit's sell list behind the shopkeeper's talk, the
// gold box, and the fades in and out of the battle map.
#include "game/ui/shop.h"
#include "game/bmap/action.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/ui/helpbox.h"
#include "game/ui/sidewindow.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_mouse.h"
#include "port/ostravel/ostravel_rando.h"
#include "game/worldmap/gmap.h"

// Runs the shop as one proc script whose steps choose the next label. StartShopScreen creates the
// proc and fills in kind, unit and goods; the script then alternates between the shopkeeper's
// talk, whose choice result picks the branch, and a list loop. Buying and selling share one
// scrolling list in sShopState: ShopRegisterList points it at a row drawer, and
// Shop_TryMoveHandPage moves it. Gold and items change only when a sale is confirmed, in
// HandleShopBuyAction, HandleShopSellAction and the steps that call them.
const u16 gDefaultShopInventory[] = {0x01, 0x14, 0x1F, 0x2D, 0x38, 0x4B, 0};
// Indexed by the shop's kind, like the portraits below.
const u8 gShopDialogueOffsetLut[3] = {0, 1, 2};
const u16 gShopPortraitLut[3] = {101, 102, 104};

namespace {

constexpr int kSongArmory = 54, kSongVendor = 53;
constexpr int kSoundMove = 102, kSoundCancel = 107, kSoundBuy = 185;
constexpr int kActionShopped = 23;
// The item that halves purchase prices while the unit carries it.
constexpr int kItemHalfPrice = 0x73;
constexpr u8 kBmStPrep = 0x10, kBmStWorldMap = 0x01;
constexpr int kConvoyFull = 100;
// Rows use the texts in turn, row modulo 6, so any six neighbouring rows have texts of their own.
// That covers the five rows the window shows and the one scrolling in.
constexpr int kListX = 7, kPriceX = 24, kListLineChrs = 20, kTextLines = 6;
// The pixel position of the first visible row; each further row is 16 pixels lower.
constexpr int kHandX = 56, kHandY = 72;
constexpr int kGoldTileX = 27, kGoldTileY = 6;
constexpr int kGoldBoxX = 172, kGoldBoxY = 45, kGoldBoxTile = 608, kGoldBoxPal = 4;
constexpr int kArrowTile = 576, kArrowPal = 3;

// Choice results of the talk.
enum { kChoiceNone = 0, kChoiceBuy = 1, kChoiceSell = 2, kChoiceYes = 1 };

// Labels of the shop script.
enum {
    // Targets for Proc_Goto, matched by the PROC_LABEL entries of gProcScr_Shop.
    L_CHOICE = 0, L_BUY_PROMPT = 1, L_BUY_LIST = 2, L_AFTER_BUY = 3, L_SELL_PROMPT = 4, L_SELL_LIST = 5,
    L_BACK = 7, L_AFTER_SELL = 8, L_BUY_PLACE = 9, L_TO_CONVOY = 10, L_NOT_SENT = 11, L_FAREWELL = 12,
    L_BROWSE = 13, L_BUY_CONFIRM = 14, L_SELL_CONFIRM = 15, L_CONVOY_CONFIRM = 16, L_SOLD = 17,
};

// Message bases; the kind's offset is added to each.
enum {
    M_BROWSE_HELLO = 2198, M_BROWSE_BYE = 2200, M_HELLO = 2202, M_AFTER_BUY_LIST = 2205, M_AFTER_SELL_LIST = 2208,
    M_BUY_PROMPT = 2211, M_BOUGHT = 2214, M_SELL_PROMPT = 2217, M_NOTHING_TO_SELL = 2220, M_SOLD = 2223,
    M_TOO_DEAR = 2226, M_CONFIRM = 2229, M_BYE = 2232, M_UNSELLABLE = 2235, M_FULL_CONVOY_OFFER = 2238,
    M_FULL_NO_CONVOY = 2241, M_SENT = 2244, M_DECLINED = 2247, M_NO_CONVOY = 2250, M_CONVOY_FULL = 2253,
};

ShopScrollState* State() { return &sShopState; }
ShopProc* Shop(Proc* proc) { return reinterpret_cast<ShopProc*>(proc); }
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
// The map is 32 tiles high and a row takes two, so y wraps: row 17 would be y 34 and lands on 2.
// This lets the list scroll past the map's end.
u16* Bg2(int x, int y) { return gBG2TilemapBuffer + (y & 31) * 32 + x; }

void Sound(int song) { PlayUiSoundEffect(song); }

void Talk(ShopProc* shop, int base) {
    // M_HELLO with kind 2 gives 2202 + 2 = 2204. The modulo keeps the table index in range.
    StartTalkMsgExt(8, 2, base + gShopDialogueOffsetLut[shop->kind % 3], reinterpret_cast<Proc*>(shop));
    SetTalkPrintColor(0);
    SetTalkFlag(TALK_FLAG_INSTANTSHIFT | TALK_FLAG_NOBUBBLE | TALK_FLAG_4);
    // The same 1 that Shop_Init passes last to StartTalkFace.
    SetActiveTalkFace(1);
}

// For the callbacks that get no shop proc; null when no shop is running.
ShopProc* RunningShop() { return Shop(Proc_Find(gProcScr_Shop)); }

// Goods are counted up to the first 0, at most kShopGoodsMax. Must be called after each change to
// the unit's items, because the script branches on unitItemCount.
void RefreshCounts(ShopProc* shop) {
    int n = 0;
    while (n < kShopGoodsMax && shop->goods[n]) n++;
    shop->goodsCount = (u8)n;
    shop->unitItemCount = shop->unit ? (u8)GetUnitItemCount(shop->unit) : 0;
}

// ---- Rows ----

void DrawGoodsRow(ShopProc* shop, int row) {
    Text* text = &gShopItemTexts[row % kTextLines];
    ClearText(text);
    // A row past the goods counts as item 0 and is only blanked.
    const int item = row < shop->goodsCount ? shop->goods[row] : 0;
    u16* tm = Bg2(kListX, row * 2);
    // Clears both tile rows of the line, 20 tiles wide from tile 7, which includes the price.
    for (int x = 0; x < kListLineChrs; x++) tm[x] = tm[x + 32] = 0;
    if (!item) return;
    // Without a unit, when only browsing, nothing is greyed as unusable.
    const int usable = shop->unit ? IsItemDisplayUsable(shop->unit, item) : 1;
    DrawItemMenuLine(text, item, usable, tm);
    const int price = GetItemPurchasePrice(shop->unit, item);
    // A price equal to the party's gold stays blue, which agrees with the test in Shop_BuyLoop.
    PutNumber(Bg2(kPriceX, row * 2), price > GetPartyGoldAmount() ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_BLUE,
              price);
    BG_EnableSync(2);
}

void DrawSellRow(ShopProc* shop, int row) {
    Text* text = &gShopItemTexts[row % kTextLines];
    ClearText(text);
    // Reads the unit's items directly, so the row number doubles as the inventory slot that is
    // later sold.
    const int item = row < kUnitItemCount && shop->unit ? shop->unit->items[row] : 0;
    u16* tm = Bg2(kListX, row * 2);
    for (int x = 0; x < kListLineChrs; x++) tm[x] = tm[x + 32] = 0;
    if (!item) return;
    DrawItemMenuLine(text, item, IsItemDisplayUsable(shop->unit, item), tm);
    if (IsItemSellable(item)) {
        PutNumber(Bg2(kPriceX, row * 2), TEXT_COLOR_SYSTEM_BLUE, GetItemSellPrice(item));
    } else {
        // In place of a price, message 1335 goes into the row's own text at pixel 92, and the text
        // is put on the map again.
        Text_InsertDrawString(text, 92, TEXT_COLOR_SYSTEM_BLUE, GetStringFromIndex(1335));
        PutText(text, tm);
    }
    BG_EnableSync(2);
}

void DrawVisibleRows() {
    ShopScrollState* st = State();
    // Goes through the registered drawer, so this redraws whichever list is active.
    for (int i = 0; i < st->visible; i++) st->drawLine(st->shop, st->top + i);
}

// Clears the map cells of the rows now in view. It relies on the old top, so it must run before
// another list is registered.
void BlankVisibleRows() {
    ShopScrollState* st = State();
    for (int i = 0; i < st->visible; i++) {
        u16* tm = Bg2(kListX, (st->top + i) * 2);
        for (int x = 0; x < kListLineChrs; x++) tm[x] = tm[x + 32] = 0;
    }
    BG_EnableSync(2);
}

void UpdateBg2Offset() {
    ShopScrollState* st = State();
    const int target = st->top * st->lineHeight;
    int cur = st->scroll;
    // Moves by at most one step a call and stops exactly on the target: from top 0 to top 1 the
    // offset goes 4, 8, 12, 16.
    if (cur < target) cur = target - cur < st->step ? target : cur + st->step;
    else if (cur > target) cur = cur - target < st->step ? target : cur - st->step;
    st->scroll = (u16)cur;
    BG_SetPosition(2, 0, st->scroll + st->baseOffset);
}

// ---- Gold box ----

void BuySound_Play(Proc*) { Sound(kSoundBuy); }
// Sounds eight frames after the sale; as a proc of its own it does not hold up the shop script.
const ProcCmd gProcScr_ShopBuySound[] = {PROC_SLEEP(8), PROC_CALL(BuySound_Play), PROC_END};

// A sprite list with a count of 0, so nothing is drawn.
const u16 Sprite_ShopGoldBoxFallback[] = {0};

void GoldBox_OnLoop(Proc*) {
    // Looked up once, on the first frame, so a missing picture is also logged only once.
    static const u16* const object = [] {
        const void* spr = FindContentAsset("Sprite_ShopGoldBox");
        if (!spr) PortLog("[shop] no Sprite_ShopGoldBox in the asset table; the gold box frame is not drawn\n");
        return spr ? static_cast<const u16*>(spr) : Sprite_ShopGoldBoxFallback;
    }();
    PutSprite(4, kGoldBoxX, kGoldBoxY, object, kGoldBoxPal << 12 | kGoldBoxTile);
}

// ---- Hand and arrows ----

void DrawHand_OnLoop(Proc*) {
    ShopScrollState* st = State();
    static const u16 kArrow[] = {1, 0x4000, 0x0000, 0};   // 16 x 8
    // Five pictures of eight ticks each, two tiles apart: clock 50 leaves 10, picture 1, tile 578.
    const int frame = (int)(GetGameClock() % 40) / 8;
    // Shown only while rows lie above the window; the next test does the same for rows below it.
    if (st->top > 0) PutSprite(4, 120, 64, kArrow, kArrowPal << 12 | (kArrowTile + frame * 2));
    if (st->top + st->visible < st->count)
        PutSprite(4, 120, 152, kArrow, 0x2000 | kArrowPal << 12 | (kArrowTile + frame * 2));
}

const ProcCmd gProcScr_ShopDrawHand[] = {
    PROC_NAME("ShopDrawHand"),
    PROC_REPEAT(DrawHand_OnLoop),
    PROC_END,
};

void PutHand() {
    ShopScrollState* st = State();
    // Counts from the top visible row: head 3 with top 1 gives 72 + 32 = 104.
    DisplayUiHand(kHandX, kHandY + 16 * (st->head - st->top));
}

// Hands the list's geometry and position to the mouse code. The origin of 72 and the height of 16
// must agree with PutHand and the list. Callers pass kind 2 for buying and 3 for selling, and busy
// while the list scrolls or a help box is open.
void MouseGrid(int kind, int busy) {
    ShopScrollState* st = State();
    u32 grid[18] = {};
    grid[0] = (u32)kind;
    grid[1] = 1;
    grid[2] = 40;
    grid[3] = 232;
    grid[4] = 72;
    grid[5] = 16;
    grid[6] = st->visible;
    grid[7] = st->top;
    grid[8] = st->count;
    grid[9] = st->head;
    grid[10] = (u32)busy;
    Ostravel_MouseGrid(grid);
}

// Help boxes over the list; returns true when the frame's keys were taken by it.
bool HandleHelpBox(ShopProc* shop, int item, bool moved) {
    const u16 keys = gKeyStatusPtr->newKeys;
    if (shop->helpBoxOpen) {
        // B is used up by closing the box, so it does not leave the list as well.
        if (keys & (B_BUTTON | R_BUTTON)) {
            CloseHelpBox();
            shop->helpBoxOpen = 0;
            return true;
        }
        // The box follows the hand only when it has moved to a row with an item.
        if (moved && item) StartItemHelpBox(kHandX, kHandY + 16 * (State()->head - State()->top), item);
        // While the box is open, every key press is held back from the list; A cannot buy or sell.
        return true;
    }
    if ((keys & R_BUTTON) && item) {
        // The box's graphics have to be loaded before the box is opened.
        LoadHelpBoxGfx(nullptr, -1);
        StartItemHelpBox(kHandX, kHandY + 16 * (State()->head - State()->top), item);
        shop->helpBoxOpen = 1;
        return true;
    }
    return false;
}

// ---- Script steps ----

void ShopFadeIn_Lock(Proc*) { LockGame(); }
void ShopFadeIn_Music(Proc*) { Sound_FadeOutBGM(4); }
void ShopFadeIn_Darken(Proc* proc) { StartLockingFadeToBlack(8, proc); }
void ShopFadeIn_Suspend(Proc*) { BMapDispSuspend(); }

// The map is suspended only after the fade and a yield, when the screen is already dark.
const ProcCmd gProcScr_ShopFadeIn[] = {
    PROC_NAME("ShopFadeIn"),
    PROC_CALL(ShopFadeIn_Lock),
    PROC_YIELD,
    PROC_CALL(ShopFadeIn_Music),
    PROC_CALL(ShopFadeIn_Darken),
    PROC_YIELD,
    PROC_CALL(ShopFadeIn_Suspend),
    PROC_END,
};

void ShopFadeOut_Clear(Proc*) {
    ClearTalk();
    EndTalk();
    ResetFaces();
}
// The shop has written over the backgrounds, so the map's graphics are refreshed before the fade
// shows them.
void ShopFadeOut_Resume(Proc*) {
    BMapDispResume();
    RefreshBMapGraphics();
    StartMapSongBgm();
}
void ShopFadeOut_Lighten(Proc* proc) { StartLockingFadeFromBlack(8, proc); }
// Pairs with ShopFadeIn_Lock, as Shop_Unlock pairs with Shop_Lock. On the battle map the game is
// locked twice and must be unlocked twice.
void ShopFadeOut_Unlock(Proc*) { UnlockGame(); }

const ProcCmd gProcScr_ShopFadeOut[] = {
    PROC_NAME("ShopFadeOut"),
    PROC_CALL(ShopFadeOut_Clear),
    PROC_CALL(ShopFadeOut_Resume),
    PROC_CALL(ShopFadeOut_Lighten),
    PROC_YIELD,
    PROC_CALL(ShopFadeOut_Unlock),
    PROC_END,
};

// Asked once on opening and once on closing. Both answers must agree, or the locks and the map's
// suspend and resume would not match up.
bool OnBattleMap() { return !(gBmSt.gameStateBits & kBmStPrep) && !(gGmData.state & kBmStWorldMap); }

void Shop_StartFadeIn(Proc* proc) {
    if (OnBattleMap()) Proc_StartBlocking(gProcScr_ShopFadeIn, proc);
}
void Shop_Lock(Proc*) { LockGame(); }

void Shop_Init(Proc* proc) {
    ShopProc* shop = Shop(proc);
    // The vendor and the secret shop share a song.
    StartBgm(shop->kind == SHOP_KIND_ARMORY ? kSongArmory : kSongVendor, nullptr);
    for (int bg = 0; bg < 4; bg++) {
        BG_Fill(BG_GetMapBuffer(bg), 0);
        BG_SetPosition(bg, 0, 0);
    }
    LoadUiFrameGraphics();
    ResetIconGraphics();
    LoadIconPalettes(4);
    ResetText();
    InitTalk(512, 2, 0);
    ResetFaces();
    ClearTalkFaceRefs();
    // Clears the kept positions of both lists, so the goods start at the first row.
    shop->head = shop->top = shop->buyHead = shop->buyTop = 0;
    shop->helpBoxOpen = 0;
    shop->listBehindTalk = 0;
    // The list's up and down arrows: the spinning-arrow picture and its palette.
    LoadUiSpinningArrowGfx(1, kArrowTile * 32, kArrowPal);
    StartTalkFace(gShopPortraitLut[shop->kind % 3], 32, 8, 3, 1);
    DrawUiFrame2(6, 8, 20, 12, 0);
    StartUiGoldBox(proc);
    // Has to follow ResetText, and gives each text the full width of a list line.
    for (Text& t : gShopItemTexts) InitText(&t, kListLineChrs);
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 2);
    // Puts the list on BG2 between the text on BG0 and the frame on BG1.
    BG_SetPriority(2, 1);
    BG_SetPriority(3, 3);
    SetShopWindows(56, 0x3B, 0x1B);
    // The goods list registered next needs the count.
    RefreshCounts(shop);
    ShopRegisterList(shop, 0, 0, shop->goodsCount, DrawGoodsRow);
    Proc_Start(gProcScr_ShopDrawHand, proc);
    BG_EnableSyncByMask(0xF);
}

void Shop_FadeFromBlack(Proc* proc) { StartLockingFadeFromBlack(16, proc); }

void Shop_Entry(Proc* proc) {
    ShopProc* shop = Shop(proc);
    // Without a unit there is nobody to buy or sell, so the script goes to the browsing branch,
    // which has its own greeting.
    if (!shop->unit) {
        Proc_Goto(proc, L_BROWSE);
        return;
    }
    Talk(shop, M_HELLO);
}

void Shop_OnChoice(Proc* proc) {
    ShopProc* shop = Shop(proc);
    switch (GetTalkChoiceResult()) {
    case kChoiceBuy:
        Proc_Goto(proc, L_BUY_PROMPT);
        break;
    case kChoiceSell:
        // With nothing to sell the shopkeeper says so, and L_BACK then offers the choice again.
        if (shop->unitItemCount) {
            Proc_Goto(proc, L_SELL_PROMPT);
        } else {
            Proc_Goto(proc, L_BACK);
            Talk(shop, M_NOTHING_TO_SELL);
        }
        break;
    // Any other result, such as a cancelled choice, leaves the shop.
    default:
        Proc_Goto(proc, L_FAREWELL);
        break;
    }
}

void Shop_BuyPromptTalk(Proc* proc) { Talk(Shop(proc), M_BUY_PROMPT); }

void Shop_InitBuyList(Proc* proc) {
    ShopProc* shop = Shop(proc);
    shop->listBehindTalk = 0;
    // Opens at the kept position, so the hand returns to the same goods after a purchase or a
    // refusal.
    ShopRegisterList(shop, shop->buyHead, shop->buyTop, shop->goodsCount, DrawGoodsRow);
}

void Shop_BuyLoop(Proc* proc) {
    ShopProc* shop = Shop(proc);
    // Called on every frame, even during a scroll, because it also moves the scroll along.
    const bool moved = Shop_TryMoveHandPage();
    ShopScrollState* st = State();
    shop->head = (u8)st->head;
    shop->top = (u8)st->top;
    // Kept apart from head and top, which the sell list overwrites.
    shop->buyHead = shop->head;
    shop->buyTop = shop->top;
    MouseGrid(2, ShopIsScrolling() || shop->helpBoxOpen);
    PutHand();
    // A and B wait until the list is at rest.
    if (ShopIsScrolling()) return;
    const int item = shop->goods[shop->head];
    if (HandleHelpBox(shop, item, moved)) return;
    const u16 keys = gKeyStatusPtr->newKeys;
    if (keys & A_BUTTON) {
        const int price = GetItemPurchasePrice(shop->unit, item);
        if (GetPartyGoldAmount() >= price) {
            // Set before the talk starts, so that the confirming line can show the price.
            SetTalkNumber(price);
            Proc_Goto(proc, L_BUY_CONFIRM);
            Talk(shop, M_CONFIRM);
        } else {
            // After the refusal the script goes on to the usual prompt and then the list.
            Proc_Goto(proc, L_BUY_PROMPT);
            Talk(shop, M_TOO_DEAR);
        }
    } else if (keys & B_BUTTON) {
        Sound(kSoundCancel);
        Proc_Goto(proc, L_BACK);
    }
}

// Anything but yes goes back to the prompt, with nothing bought.
void Shop_BuyConfirm(Proc* proc) { Proc_Goto(proc, GetTalkChoiceResult() == kChoiceYes ? L_BUY_PLACE : L_BUY_PROMPT); }

void Shop_BuyPlace(Proc* proc) {
    ShopProc* shop = Shop(proc);
    if (GetUnitItemCount(shop->unit) < kUnitItemCount) {
        // Placed before HandleShopBuyAction, which recounts the unit's items.
        UnitAddItem(shop->unit, shop->goods[shop->head]);
        HandleShopBuyAction(shop);
        Proc_Goto(proc, L_AFTER_BUY);
        return;
    }
    // With full hands nothing is paid yet; the gold is taken only once the item has a place.
    if (HasConvoyAccess()) {
        Proc_Goto(proc, L_CONVOY_CONFIRM);
        Talk(shop, M_FULL_CONVOY_OFFER);
    } else {
        Proc_Goto(proc, L_NOT_SENT);
        Talk(shop, M_FULL_NO_CONVOY);
    }
}

void Shop_ConvoyConfirm(Proc* proc) {
    ShopProc* shop = Shop(proc);
    // Declining leads to the line for an item not sent, and no gold is spent.
    if (GetTalkChoiceResult() != kChoiceYes) {
        Proc_Goto(proc, L_NOT_SENT);
        return;
    }
    // The last item accepted is the hundredth; with 100 stored the sale is called off.
    if (GetConvoyItemCount() < kConvoyFull) {
        Proc_Goto(proc, L_TO_CONVOY);
        return;
    }
    Proc_Goto(proc, L_BACK);
    Talk(shop, M_CONVOY_FULL);
}

void Shop_ToConvoy(Proc* proc) {
    ShopProc* shop = Shop(proc);
    AddItemToConvoy(shop->goods[shop->head]);
    // Takes the gold, now that the item is in the convoy.
    HandleShopBuyAction(shop);
    Talk(shop, M_SENT);
}

void Shop_NotSent(Proc* proc) {
    ShopProc* shop = Shop(proc);
    // Reached both by declining the offer and for lack of a convoy, so access tells the two lines
    // apart.
    Talk(shop, HasConvoyAccess() ? M_DECLINED : M_NO_CONVOY);
}

void Shop_BoughtTalk(Proc* proc) { Talk(Shop(proc), M_BOUGHT); }
void Shop_SellPromptTalk(Proc* proc) { Talk(Shop(proc), M_SELL_PROMPT); }

void Shop_InitSellList(Proc* proc) {
    ShopProc* shop = Shop(proc);
    RefreshCounts(shop);
    shop->listBehindTalk = 1;
    int head = shop->head;
    // The sale may have shortened the list: head 4 with four items left becomes 3, and an empty
    // list gives 0.
    if (head >= shop->unitItemCount) head = shop->unitItemCount ? shop->unitItemCount - 1 : 0;
    ShopRegisterList(shop, head, 0, shop->unitItemCount, DrawSellRow);
}

void Shop_SellLoop(Proc* proc) {
    ShopProc* shop = Shop(proc);
    const bool moved = Shop_TryMoveHandPage();
    ShopScrollState* st = State();
    shop->head = (u8)st->head;
    shop->top = (u8)st->top;
    MouseGrid(3, ShopIsScrolling() || shop->helpBoxOpen);
    PutHand();
    if (ShopIsScrolling()) return;
    // A head outside the inventory reads as item 0, which IsItemSellable refuses.
    const int item = shop->head < kUnitItemCount ? shop->unit->items[shop->head] : 0;
    if (HandleHelpBox(shop, item, moved)) return;
    const u16 keys = gKeyStatusPtr->newKeys;
    if (keys & A_BUTTON) {
        if (IsItemSellable(item)) {
            SetTalkNumber(GetItemSellPrice(item));
            Proc_Goto(proc, L_SELL_CONFIRM);
            Talk(shop, M_CONFIRM);
        } else {
            Proc_Goto(proc, L_SELL_PROMPT);
            Talk(shop, M_UNSELLABLE);
        }
    } else if (keys & B_BUTTON) {
        Sound(kSoundCancel);
        Proc_Goto(proc, L_AFTER_SELL);
    }
}

void Shop_SellConfirm(Proc* proc) {
    ShopProc* shop = Shop(proc);
    if (GetTalkChoiceResult() != kChoiceYes) {
        Proc_Goto(proc, L_SELL_PROMPT);
        return;
    }
    // Also refreshes unitItemCount, which the next line tests: after the last item the script
    // returns to the choice instead of an empty list.
    HandleShopSellAction(shop);
    Proc_Goto(proc, shop->unitItemCount ? L_SOLD : L_BACK);
}

void Shop_SoldTalk(Proc* proc) { Talk(Shop(proc), M_SOLD); }

void Shop_BackTalk(Proc* proc) {
    ShopProc* shop = Shop(proc);
    // Lets the next sell list start at the top. The goods list is not affected, as it uses
    // buyHead.
    shop->head = 0;
    Talk(shop, M_AFTER_BUY_LIST);
}
void Shop_AfterSellTalk(Proc* proc) { Talk(Shop(proc), M_AFTER_SELL_LIST); }

void Shop_BrowseTalk(Proc* proc) { Talk(Shop(proc), M_BROWSE_HELLO); }

void Shop_BrowseLoop(Proc* proc) {
    ShopProc* shop = Shop(proc);
    const bool moved = Shop_TryMoveHandPage();
    PutHand();
    if (ShopIsScrolling()) return;
    shop->head = (u8)State()->head;
    if (HandleHelpBox(shop, shop->goods[shop->head], moved)) return;
    // A and B both leave, since nothing can be bought here. The break runs on into the L_FAREWELL
    // label that follows in the script.
    if (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON)) {
        Sound(kSoundCancel);
        Proc_Break(proc);
    }
}

void Shop_FarewellTalk(Proc* proc) {
    ShopProc* shop = Shop(proc);
    Talk(shop, shop->unit ? M_BYE : M_BROWSE_BYE);
}

void Shop_MusicOut(Proc*) { Sound_FadeOutBGM(2); }
void Shop_FadeToBlack(Proc* proc) { StartLockingFadeToBlack(16, proc); }

void Shop_Teardown(Proc* proc) {
    if (const Unit* u = Shop(proc)->unit)
        PortLog("[shop] closed: gold %d, unit 0x%02X items %04X %04X %04X %04X %04X\n", GetPartyGoldAmount(), u->index,
                u->items[0], u->items[1], u->items[2], u->items[3], u->items[4]);
    // The gold box and the arrows are ended first, so that they do not draw over the cleared
    // screen.
    Proc_EndEach(gProcScr_GoldBox);
    Proc_EndEach(gProcScr_ShopDrawHand);
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    // Takes back the list's vertical offset, which other screens would otherwise inherit.
    BG_SetPosition(2, 0, 0);
    BG_EnableSyncByMask(0xF);
    // Turns off the two windows that SetShopWindows turned on.
    gLCDControlBuffer.dispcnt &= (u16)~0x6000;
    SetDefaultColorEffects();
    if (OnBattleMap()) {
        // The fade-out script clears the talk and the faces itself; away from the battle map that
        // is done directly below.
        Proc_StartBlocking(gProcScr_ShopFadeOut, proc);
    } else {
        ClearTalk();
        EndTalk();
        ResetFaces();
    }
}

void Shop_Unlock(Proc*) { UnlockGame(); }


}  // namespace

void SetShopWindows(int listLeft, u8 insideList, u8 insideTop) {
    gLCDControlBuffer.dispcnt |= 0x6000;
    gLCDControlBuffer.winH[0] = 239;
    gLCDControlBuffer.winH[1] = (u8)listLeft;
    gLCDControlBuffer.winV[0] = 151;
    gLCDControlBuffer.winV[1] = 72;
    gLCDControlBuffer.winH[2] = 239;
    gLCDControlBuffer.winH[3] = 0;
    gLCDControlBuffer.winV[2] = 55;
    gLCDControlBuffer.winV[3] = 8;
    // Bits 0 to 3 are the backgrounds, 4 the objects and 5 the colour effects. 0x1F shows all
    // layers; the 0x3B and 0x1B from Shop_Init leave out BG2, which cuts off list rows that scroll
    // past the edge.
    gLCDControlBuffer.winInOut[0] = 0x1F;
    gLCDControlBuffer.winInOut[1] = insideList;
    gLCDControlBuffer.winInOut[2] = insideTop;
    SetBlendConfig(BLEND_DARKEN, 0, 0, 8);
    SetBlendTargetA(0, 0, 0, 0, 0);
    // The backdrop is the only layer chosen for darkening.
    SetBlendBackdropA(1);
}

const ProcCmd gProcScr_GoldBox[] = {
    PROC_NAME("GoldBox"),
    PROC_REPEAT(GoldBox_OnLoop),
    PROC_END,
};

// A step that calls Proc_Goto picks the next label; the PROC_GOTO after a block is the way taken
// when it does not. After a purchase the script returns to L_BUY_LIST, not to the prompt, and
// after a sale to L_SELL_LIST.
const ProcCmd gProcScr_Shop[] = {
    PROC_NAME("Shop"),
    PROC_CALL(Shop_StartFadeIn),
    PROC_YIELD,
    PROC_CALL(Shop_Lock),
    PROC_CALL(Shop_Init),
    PROC_CALL(Shop_FadeFromBlack),
    PROC_YIELD,
    PROC_CALL(Shop_Entry),
    PROC_YIELD,
    PROC_LABEL(L_CHOICE),
    PROC_CALL(Shop_OnChoice),
    PROC_YIELD,
    PROC_GOTO(L_FAREWELL),

    PROC_LABEL(L_BUY_PROMPT),
    PROC_CALL(Shop_BuyPromptTalk),
    PROC_YIELD,
    PROC_LABEL(L_BUY_LIST),
    PROC_CALL(Shop_InitBuyList),
    PROC_REPEAT(Shop_BuyLoop),
    PROC_GOTO(L_BACK),

    PROC_LABEL(L_BUY_CONFIRM),
    PROC_CALL(Shop_BuyConfirm),
    PROC_GOTO(L_BUY_PROMPT),

    PROC_LABEL(L_BUY_PLACE),
    PROC_CALL(Shop_BuyPlace),
    PROC_YIELD,
    PROC_GOTO(L_AFTER_BUY),

    PROC_LABEL(L_CONVOY_CONFIRM),
    PROC_CALL(Shop_ConvoyConfirm),
    PROC_YIELD,
    PROC_GOTO(L_BACK),

    PROC_LABEL(L_TO_CONVOY),
    PROC_CALL(Shop_ToConvoy),
    PROC_YIELD,
    PROC_GOTO(L_AFTER_BUY),

    PROC_LABEL(L_NOT_SENT),
    PROC_CALL(Shop_NotSent),
    PROC_YIELD,
    PROC_GOTO(L_BACK),

    PROC_LABEL(L_AFTER_BUY),
    PROC_CALL(Shop_BoughtTalk),
    PROC_YIELD,
    PROC_GOTO(L_BUY_LIST),

    PROC_LABEL(L_SELL_PROMPT),
    PROC_CALL(Shop_SellPromptTalk),
    PROC_YIELD,
    PROC_LABEL(L_SELL_LIST),
    PROC_CALL(Shop_InitSellList),
    PROC_REPEAT(Shop_SellLoop),
    PROC_GOTO(L_AFTER_SELL),

    PROC_LABEL(L_SELL_CONFIRM),
    PROC_CALL(Shop_SellConfirm),
    PROC_YIELD,
    PROC_GOTO(L_BACK),

    PROC_LABEL(L_SOLD),
    PROC_SLEEP(2),
    PROC_CALL(Shop_SoldTalk),
    PROC_YIELD,
    PROC_GOTO(L_SELL_LIST),

    PROC_LABEL(L_BACK),
    PROC_SLEEP(2),
    PROC_CALL(Shop_BackTalk),
    PROC_YIELD,
    PROC_GOTO(L_CHOICE),

    PROC_LABEL(L_AFTER_SELL),
    PROC_SLEEP(1),
    PROC_CALL(Shop_AfterSellTalk),
    PROC_YIELD,
    PROC_GOTO(L_CHOICE),

    PROC_LABEL(L_BROWSE),
    PROC_CALL(Shop_BrowseTalk),
    PROC_YIELD,
    PROC_REPEAT(Shop_BrowseLoop),

    PROC_LABEL(L_FAREWELL),
    PROC_CALL(Shop_FarewellTalk),
    PROC_YIELD,
    PROC_CALL(Shop_MusicOut),
    PROC_CALL(Shop_FadeToBlack),
    PROC_YIELD,
    PROC_SLEEP(1),
    PROC_CALL(Shop_Teardown),
    PROC_YIELD,
    PROC_CALL(Shop_Unlock),
    PROC_END,
};

// ---- Prices ----

int GetItemPurchasePrice(Unit* unit, int item) {
    int price = GetItemCost(item);
    // Preparations add half the cost, and the half-price item then halves the sum: 1000 becomes
    // 1500, then 750. Division drops the remainder at both stages.
    if (gBmSt.gameStateBits & kBmStPrep) price += price / 2;
    if (unit && GetUnitItemSlot(unit, kItemHalfPrice) >= 0) price /= 2;
    return price;
}

// Half the plain cost; neither preparations nor the half-price item change it.
int GetItemSellPrice(int item) { return GetItemCost(item) / 2; }

int IsItemSellable(int item) {
    if (!item || (GetItemAttributes(item) & 0x10)) return 0;
    // An item costing 0 or 1 would bring 0 gold and counts as unsellable.
    return GetItemSellPrice(item) != 0;
}

// ---- Goods ----

int ShopFillGoods(ShopProc* shop, const u16* list) {
    if (!list) list = gDefaultShopInventory;
    int n = 0;
    // The list ends at its first 0; entries beyond kShopGoodsMax are ignored.
    while (n < kShopGoodsMax && list[n]) {
        shop->goods[n] = (u16)MakeNewItem(list[n]);
        n++;
    }
    // Runs up to and including index kShopGoodsMax, so a full list still ends in 0. The array
    // needs one entry more than the maximum.
    for (int i = n; i <= kShopGoodsMax; i++) shop->goods[i] = 0;
    shop->goodsCount = (u8)n;
    return n;
}

ShopProc* StartShopScreen(Unit* unit, const u16* goods, int kind, Proc* parent) {
    EndPlayerPhaseSideWindows();
    Proc* proc = parent ? Proc_StartBlocking(gProcScr_Shop, parent) : Proc_Start(gProcScr_Shop, PROC_TREE(3));
    ShopProc* shop = Shop(proc);
    if (!shop) return nullptr;
    // An unknown kind becomes an armory, which keeps the tables indexed by kind in range.
    shop->kind = (u8)(kind >= 0 && kind <= SHOP_KIND_SECRET ? kind : SHOP_KIND_ARMORY);
    shop->unit = unit;
    // Filled in after the proc is started. Shop_Init, which reads these fields, stands behind a
    // yield in the script.
    ShopFillGoods(shop, Ostravel_RandoShopItems(goods, shop->kind));
    RefreshCounts(shop);
    return shop;
}

void StartArmoryScreen(Unit* unit, const u16* goods, Proc* parent) { StartShopScreen(unit, goods, SHOP_KIND_ARMORY, parent); }
void StartVendorScreen(Unit* unit, const u16* goods, Proc* parent) { StartShopScreen(unit, goods, SHOP_KIND_VENDOR, parent); }
void StartSecretShopScreen(Unit* unit, const u16* goods, Proc* parent) {
    StartShopScreen(unit, goods, SHOP_KIND_SECRET, parent);
}
// With no parent the shop runs in task tree 3 and blocks nobody.
void StartArmoryScreenOrphaned(Unit* unit, const u16* goods) { StartShopScreen(unit, goods, SHOP_KIND_ARMORY, nullptr); }
void StartVendorScreenOrphaned(Unit* unit, const u16* goods) { StartShopScreen(unit, goods, SHOP_KIND_VENDOR, nullptr); }
void StartSecretShopScreenOrphaned(Unit* unit, const u16* goods) {
    StartShopScreen(unit, goods, SHOP_KIND_SECRET, nullptr);
}

// ---- The scrolling list ----

void ShopRegisterList(ShopProc* shop, int head, int top, int count, void (*drawLine)(ShopProc*, int)) {
    ShopScrollState* st = State();
    st->head = (u16)head;
    st->count = (u16)count;
    st->visible = kShopVisibleRows;
    st->top = (u16)top;
    st->lineHeight = 16;
    st->step = 4;
    // Starts at the target offset, so a newly registered list does not scroll into place.
    st->scroll = (u16)(top * 16);
    st->baseOffset = -72;
    st->drawLine = drawLine;
    st->shop = shop;
    st->prevHead = head;
    BG_SetPosition(2, 0, st->scroll + st->baseOffset);
    DrawVisibleRows();
}

bool ShopIsScrolling() {
    ShopScrollState* st = State();
    return st->scroll != st->top * st->lineHeight;
}

int Shop_TryMoveHandPage() {
    ShopScrollState* st = State();
    const int prev = st->head;
    int head = st->head;
    if (st->count == 0) head = 0;
    else if (head >= st->count) head = st->count - 1;
    const u16 keys = gKeyStatusPtr->repeatedKeys;
    if (st->count > 0) {
        // The hand stops at both ends instead of wrapping round.
        if ((keys & DPAD_UP) && head > 0) head--;
        else if ((keys & DPAD_DOWN) && head < st->count - 1) head++;
    }
    st->prevHead = prev;
    st->head = (u16)head;
    if (head != prev) Sound(kSoundMove);
    // Keep the hand a row from the window's edge while rows lie beyond it.
    if (head != prev && st->count > st->visible) {
        // With 8 rows of which 5 show, moving to row 4 raises top to 1 and draws row 5, leaving
        // the hand on the fourth line. The last test stops the scroll once the final row is in
        // view.
        if (head > prev && head - st->top >= st->visible - 1 && st->count != st->visible + st->top) {
            st->top++;
            // Only the row coming into view is drawn; the others are already on the map.
            st->drawLine(st->shop, st->top + st->visible - 1);
        } else if (head < prev && st->top > 0 && head - st->top <= 0) {
            st->top--;
            st->drawLine(st->shop, st->top);
        }
    }
    // Runs whether or not the hand moved, because the scroll takes several frames.
    UpdateBg2Offset();
    return head != prev;
}

// ---- Completing a sale ----

void HandleShopBuyAction(ShopProc* shop) {
    const int price = GetItemPurchasePrice(shop->unit, shop->goods[shop->head]);
    Proc_Start(gProcScr_ShopBuySound, reinterpret_cast<Proc*>(shop));
    // Marks the unit's action as shopping; selling does the same.
    gActionData.unitActionType = kActionShopped;
    AddPartyGoldAmount(-price);
    RefreshCounts(shop);
    // Less gold may turn prices grey, so the goods are redrawn, but only if they are the list on
    // show.
    if (State()->drawLine == DrawGoodsRow) DrawVisibleRows();
    DisplayGoldBoxText(Bg0(kGoldTileX, kGoldTileY));
}

void HandleShopSellAction(ShopProc* shop) {
    const int slot = shop->head;
    if (!shop->unit || slot >= kUnitItemCount) return;
    // Read before the removal, since the price still depends on it.
    const int item = shop->unit->items[slot];
    Proc_Start(gProcScr_ShopBuySound, reinterpret_cast<Proc*>(shop));
    gActionData.unitActionType = kActionShopped;
    // Credited to the stored gold, so a chapter where the gold reads 0 keeps what it had.
    AddPartyGoldAmount(GetItemSellPrice(item));
    UnitRemoveItem(shop->unit, slot);
    RefreshCounts(shop);
    // Selling the last row moves the head up: slot 4 with four items left becomes 3. With none
    // left it stays, and Shop_SellConfirm leaves the list.
    if (shop->head >= shop->unitItemCount && shop->unitItemCount) shop->head = (u8)(shop->unitItemCount - 1);
    State()->count = shop->unitItemCount;
    // The list keeps its own head, so it is corrected in the same way.
    if (State()->head >= State()->count && State()->count) State()->head = (u16)(State()->count - 1);
    if (State()->drawLine == DrawSellRow) DrawVisibleRows();
    DisplayGoldBoxText(Bg0(kGoldTileX, kGoldTileY));
}

// ---- The gold box ----

void StartUiGoldBox(Proc* parent) {
    if (const void* img = FindContentAsset("Img_ShopGoldBox"))
        Decompress(img, HlvPtr<void>(kObjVramBase + kGoldBoxTile * 32));
    else
        PORT_LOG_LIMITED(1, "[shop] no Img_ShopGoldBox in the asset table; the gold box frame is blank\n");
    // Object palettes start at bank 16, so this fills object palette 4, the one GoldBox_OnLoop
    // uses.
    UnpackUiFramePalette(16 + kGoldBoxPal);
    Proc_Start(gProcScr_GoldBox, parent);
    PutSpecialChar(Bg0(kGoldTileX + 1, kGoldTileY), TEXT_COLOR_SYSTEM_GOLD, 30);
    DisplayGoldBoxText(Bg0(kGoldTileX, kGoldTileY));
}

void DisplayGoldBoxText(u16* tileMap) {
    // Clears six cells in both tile rows, ending at the last digit, so a shorter amount leaves no
    // old digits.
    for (int x = -5; x <= 0; x++) tileMap[x] = tileMap[x + 32] = 0;
    PutNumber(tileMap, TEXT_COLOR_SYSTEM_BLUE, GetPartyGoldAmount());
    BG_EnableSync(0);
}

// ---- The Buy/Sell choice's hovers ----

void ShopBuyInit_Run(Proc*) {
    // Opens the goods where the player left them, while the sell list below starts at its top.
    if (ShopProc* shop = RunningShop()) ShopRegisterList(shop, shop->buyHead, shop->buyTop, shop->goodsCount, DrawGoodsRow);
}
void ShopSellInit_Run(Proc*) {
    if (ShopProc* shop = RunningShop()) {
        RefreshCounts(shop);
        ShopRegisterList(shop, 0, 0, shop->unitItemCount, DrawSellRow);
    }
}
// The yield puts the drawing a step after the hover callback, which has already blanked the old
// rows.
extern "C" const ProcCmd ProcScr_ShopBuyInit[] = {PROC_YIELD, PROC_CALL(ShopBuyInit_Run), PROC_END};
extern "C" const ProcCmd ProcScr_ShopSellInit[] = {PROC_YIELD, PROC_CALL(ShopSellInit_Run), PROC_END};

void TalkChoice_OnBuy() {
    ShopProc* shop = RunningShop();
    // Does nothing if the goods are already behind the talk, so hovering again does not redraw
    // them.
    if (!shop || shop->listBehindTalk == 0) return;
    shop->listBehindTalk = 0;
    BlankVisibleRows();
    // Sets the offset that ShopRegisterList will use: buyTop 2 gives 32 - 72 = -40.
    BG_SetPosition(2, 0, shop->buyTop * 16 - 72);
    Proc_Start(ProcScr_ShopBuyInit, PROC_TREE(3));
}

void TalkChoice_OnSell() {
    ShopProc* shop = RunningShop();
    // The counterpart of the test in TalkChoice_OnBuy: 1 stands for the sell list, 0 for the
    // goods.
    if (!shop || shop->listBehindTalk == 1) return;
    shop->listBehindTalk = 1;
    BlankVisibleRows();
    BG_SetPosition(2, 0, -72);
    Proc_Start(ProcScr_ShopSellInit, PROC_TREE(3));
}
