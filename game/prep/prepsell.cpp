// The world map's sell screen.
#include "game/prep/prepsell.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/prep/prepitemgfx.h"
#include "game/prep/preproster.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"

namespace {

// Runs a proc script that lets one unit turn inventory items into party gold. After the setup and
// a fade in, control alternates between two per-frame loops, one picking a slot and one asking for
// confirmation, and both leave through Proc_Goto. They share the cursor in the proc record and the
// text handles below, which the setup step must initialise before anything is drawn. Selling the
// last item, or backing out of the slot loop, leads to the fade out, after which the mural, face,
// funds sprite and help objects are ended.
constexpr int kSongMove = 102, kSongSide = 103, kSongChoose = 106, kSongBack = 107, kSongSold = 185;
constexpr int kMsgTitle = 1432, kMsgQuestion = 1435, kMsgAnswers = 1436, kMsgValue = 1437, kMsgCannotSell = 2128;
constexpr u32 kAttrUnsellable = 0x10;
constexpr int kSpecialGold = 30;
constexpr int kWindowVram = 0x5000, kWindowPalette = 5, kPopupVram = 0x800, kPopupPalette = 8;
Text sTexts[5];
Text sDialogue, sTitle, sValueLabel, sQuestion, sAnswers;

WmSellProc* Ws(Proc* proc) { return reinterpret_cast<WmSellProc*>(proc); }
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
int Count(const WmSellProc* s) { return GetUnitItemCount(s->unit); }
// The inventory is drawn from tile row 9, which is pixel 72, and an item takes two tile rows, so
// cursor 2 puts the hand at 2 * 16 + 72 = 104.
int HandY(const WmSellProc* s) { return s->cursor * 16 + 72; }

void DrawDialogue(int which) {
    ClearText(&sDialogue);
    PutDrawText(&sDialogue, Bg0(6, 2), TEXT_COLOR_SYSTEM_WHITE, 0, 16, GetStringFromIndex(gShopSellTextIndexLookup[which]));
    BG_EnableSyncByMask(1);
}

void DrawValue(const WmSellProc* s) {
    // The old price is wiped first, and an empty slot draws nothing after this, so its area stays
    // blank.
    for (int y = 9; y < 11; y++)
        for (int x = 20; x < 31; x++) *Bg0(x, y) = 0;
    if (const int item = s->unit->items[s->cursor]) {
        if (CanPrepSellItem(item)) {
            PutNumber(Bg0(26, 9), TEXT_COLOR_SYSTEM_BLUE, GetItemSellPrice(item));
        } else {
            PutSpecialChar(Bg0(25, 9), TEXT_COLOR_SYSTEM_GRAY, TEXT_SPECIAL_DASH);
            PutSpecialChar(Bg0(26, 9), TEXT_COLOR_SYSTEM_GRAY, TEXT_SPECIAL_DASH);
        }
        PutSpecialChar(Bg0(27, 9), TEXT_COLOR_SYSTEM_GOLD, kSpecialGold);
    }
    BG_EnableSyncByMask(1);
}

void DrawGold() {
    for (int x = 19; x <= 27; x++) *Bg0(x, 17) = 0;
    PutNumber(Bg0(26, 17), TEXT_COLOR_SYSTEM_BLUE, GetPartyGoldAmount());
    PutSpecialChar(Bg0(27, 17), TEXT_COLOR_SYSTEM_GOLD, kSpecialGold);
    BG_EnableSyncByMask(1);
}

void DrawInventory(const WmSellProc* s) { DrawPrepScreenItems(Bg0(2, 9), sTexts, s->unit, 0); }

void ConfirmBox(bool shown) {
    for (int y = 12; y < 16; y++)
        for (int x = 20; x < 29; x++) *Bg0(x, y) = 0;
    if (shown) {
        PutDrawText(&sQuestion, Bg0(21, 12), TEXT_COLOR_SYSTEM_WHITE, 0, 7, GetStringFromIndex(kMsgQuestion));
        PutDrawText(&sAnswers, Bg0(21, 14), TEXT_COLOR_SYSTEM_WHITE, 0, 7, GetStringFromIndex(kMsgAnswers));
    }
    BG_EnableSyncByMask(1);
}

void WmSell_Init(Proc* proc) {
    WmSellProc* s = Ws(proc);
    s->cursor = 0;
    s->confirm = 1;
    s->spare = 255;
    s->help = 0;
}

void WmSell_Setup(Proc* proc) {
    WmSellProc* s = Ws(proc);
    SetupPrepItemScreenDisplay(0);
    for (Text& t : sTexts) InitText(&t, 9);
    InitText(&sDialogue, 16);
    InitText(&sTitle, 6);
    InitText(&sValueLabel, 4);
    InitText(&sQuestion, 7);
    InitText(&sAnswers, 7);
    StartMuralBackground(proc, nullptr, -1);
    PutImg_PrepItemUseUnk(kWindowVram, kWindowPalette);
    PutImg_PrepPopupWindow(kPopupVram, kPopupPalette);
    // The face goes into slot 0, the slot that WmSell_OnEnd ends.
    StartFace2(0, GetUnitPortraitId(s->unit), 68, 72, 0x503);
    StartDrawPrepFundsSprite(165, 128, 10, proc);
    ShowPrepFundsSpriteAt(165, 128);
    DrawInventory(s);
    PutDrawText(&sTitle, Bg0(1, 5), TEXT_COLOR_SYSTEM_WHITE, 0, 6, GetStringFromIndex(kMsgTitle));
    PutDrawText(&sValueLabel, Bg0(20, 7), TEXT_COLOR_SYSTEM_GOLD, 0, 4, GetStringFromIndex(kMsgValue));
    DrawValue(s);
    DrawGold();
    StartHelpPromptSprite(120, 140, 2, proc);
    BG_EnableSyncByMask(0xF);
}

void WmSell_FadeIn(Proc*) { NewFadeIn(16); }
void WmSell_FadeOut(Proc*) { NewFadeOut(16); }
u32 WmSell_Fading(Proc*) { return FadeInExists() || FadeOutExists() ? 1 : 0; }

// Reached after the fade in, after a declined question and after a sale that leaves items, so it
// redraws what a sale can change and wipes the question.
void WmSell_Choosing(Proc* proc) {
    WmSellProc* s = Ws(proc);
    DrawInventory(s);
    DrawValue(s);
    ConfirmBox(false);
    DrawDialogue(0);
}

void WmSell_MainLoop(Proc* proc) {
    WmSellProc* s = Ws(proc);
    DisplayUiHand(16, HandY(s));
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    // The help handler sees the keys first. A non-zero result means the press is spent, so it must
    // not also sell or close the screen below.
    if (HandlePrepItemSlotHelp(s->unit, s->cursor, &s->help, keys)) return;
    if (keys & A_BUTTON) {
        // An empty slot also ends in the error box, because CanPrepSellItem refuses item 0.
        if (CanPrepSellItem(s->unit->items[s->cursor])) {
            // The confirm loop does not look at s->help, so an open item help box has to be closed
            // before going there.
            if (s->help) CloseHelpBox(), s->help = 0;
            PlayUiSoundEffect(kSongChoose);
            Proc_Goto(proc, WM_SELL_CONFIRM);
        } else {
            StartPrepErrorHelpbox(16, HandY(s), kMsgCannotSell, proc);
        }
        return;
    }
    if (keys & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, WM_SELL_CLOSE);
        return;
    }
    const int slot = StepPrepItemSlot(s->cursor, Count(s) - 1, keys, repeated);
    if (slot == s->cursor) return;
    s->cursor = (u8)slot;
    PlayUiSoundEffect(kSongMove);
    DrawValue(s);
    if (s->help) StartItemHelpBox(16, HandY(s), s->unit->items[slot]);
}

void WmSell_Confirming(Proc* proc) {
    WmSellProc* s = Ws(proc);
    // Each question starts on No, so pressing A twice in a row on an item does not sell it.
    s->confirm = 1;
    ConfirmBox(true);
    DrawDialogue(1);
}

void Sell(Proc* proc, WmSellProc* s) {
    // The price must be read before the next line clears the slot.
    AddPartyGoldAmount(GetItemSellPrice(s->unit->items[s->cursor]));
    s->unit->items[s->cursor] = 0;
    UnitRemoveInvalidItems(s->unit);
    PlayUiSoundEffect(kSongSold);
    DrawGold();
    const int n = Count(s);
    if (n > 0) {
        // Selling the last slot would leave the cursor past the end: with three items and cursor
        // 2, two remain and the cursor becomes 1.
        if (s->cursor >= n) s->cursor = (u8)(n - 1);
        Proc_Goto(proc, WM_SELL_CHOOSE);
        return;
    }
    // This path goes straight to the close label and skips WmSell_Choosing, so the emptied
    // inventory and the wiped question are drawn here.
    DrawInventory(s);
    ConfirmBox(false);
    Proc_Goto(proc, WM_SELL_CLOSE);
}

void WmSell_ConfirmLoop(Proc* proc) {
    WmSellProc* s = Ws(proc);
    // The tile word repeats the popup constants: palette 8 gives 0x8000, priority 2 gives 0x800,
    // and VRAM offset 0x800 / 32 is tile 0x40. It must change along with kPopupVram or
    // kPopupPalette.
    PrepItemDrawPopupBox(160, 91, 8, 4, 0x8840);
    DisplayFrozenUiHand(16, HandY(s));
    // The hand stands at x 164 for Yes (0) and at 196 for No (1).
    DisplayUiHand(s->confirm * 32 + 164, 111);
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    if (keys & A_BUTTON) {
        if (s->confirm == 0) {
            Sell(proc, s);
            return;
        }
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, WM_SELL_CHOOSE);
        return;
    }
    if (keys & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, WM_SELL_CHOOSE);
        return;
    }
    int next = s->confirm;
    // With Left and Right down together the result is No, the choice that sells nothing.
    if (repeated & DPAD_LEFT) next = (repeated & DPAD_RIGHT) ? 1 : 0;
    else if (repeated & DPAD_RIGHT) next = 1;
    if (next == s->confirm) return;
    s->confirm = (u8)next;
    PlayUiSoundEffect(kSongSide);
}

void WmSell_OnEnd(Proc*) {
    EndMuralBackground();
    EndFaceById(0);
    EndDrawPrepFundsSprite();
    CloseHelpBox();
    EndHelpPromptSprite();
}

}  // namespace

const int gShopSellTextIndexLookup[2] = {1443, 1444};

// The labels follow one another, so setup falls through into choosing. A PROC_REPEAT holds the
// script on its loop until that loop calls Proc_Goto.
const ProcCmd gProcScr_PrepWMShopSell[] = {
    PROC_NAME("PrepWMShopSell"),
    PROC_YIELD,
PROC_LABEL(WM_SELL_INIT),
    PROC_CALL(WmSell_Init),
    PROC_CALL(WmSell_Setup),
    PROC_CALL(WmSell_FadeIn),
    PROC_WHILE(WmSell_Fading),
PROC_LABEL(WM_SELL_CHOOSE),
    PROC_CALL(WmSell_Choosing),
    PROC_REPEAT(WmSell_MainLoop),
PROC_LABEL(WM_SELL_CONFIRM),
    PROC_CALL(WmSell_Confirming),
    PROC_REPEAT(WmSell_ConfirmLoop),
PROC_LABEL(WM_SELL_CLOSE),
    PROC_CALL(WmSell_FadeOut),
    PROC_WHILE(WmSell_Fading),
    PROC_CALL(WmSell_OnEnd),
    PROC_END,
};

// The unit is stored after the proc is started. The script yields before its first call, and
// WmSell_Setup depends on the unit being there by then.
void StartWorldMapSellScreen(Unit* unit, Proc* parent) {
    Ws(Proc_StartBlocking(gProcScr_PrepWMShopSell, parent))->unit = unit;
}

// DrawValue and the A press share this test, so an item shown with dashes is also one that A
// refuses. Item 0 is rejected before its price or attributes are looked up.
int CanPrepSellItem(int item) {
    return item && GetItemSellPrice(item) != 0 && !(GetItemAttributes(item) & kAttrUnsellable);
}

// Identifies the loop by the routine the proc is repeating, so the setup and the fades give -1, as
// do a null proc and one without a script.
int GetWmSellLoop(const Proc* screen) {
    if (!screen || !screen->script) return -1;
    if (screen->repeatRoutine == WmSell_MainLoop) return WM_SELL_CHOOSE;
    if (screen->repeatRoutine == WmSell_ConfirmLoop) return WM_SELL_CONFIRM;
    return -1;
}
