// The preparations' trade screen.
#include "game/prep/preptrade.h"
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

// Shows two units' inventories side by side and exchanges items between them until B is pressed
// with nothing picked. The start functions fill in the units after creating the proc, whose script
// yields once before Init reads them; it then fades in, repeats the loop and fades out. A cursor
// value packs side and slot, and the fields picked and help hold 255 for none. Those two decide
// what a key does and, through PrepItemTradeSideLength, which slots the cursor can reach.
constexpr int kSongMove = 102, kSongSide = 103, kSongChoose = 106, kSongBack = 107;
constexpr int kMsgLinkArena = 2187;
Text sTexts[2][5];
Text sNames[2];

PrepItemTradeProc* Tr(Proc* proc) { return reinterpret_cast<PrepItemTradeProc*>(proc); }
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
// Bit 3 is the side and bits 0 to 2 the slot, so cursor 11 is side 1, slot 3, with the hand at x
// 128, y 120.
int Side(int cursor) { return cursor >> 3 & 1; }
int Slot(int cursor) { return cursor & 7; }
int Count(const PrepItemTradeProc* t, int side) { return GetUnitItemCount(t->units[side]); }
int HandX(int cursor) { return Side(cursor) * 112 + 16; }
int HandY(int cursor) { return Slot(cursor) * 16 + 72; }
int ItemAt(const PrepItemTradeProc* t, int cursor) { return t->units[Side(cursor)]->items[Slot(cursor)]; }

void DrawSides(PrepItemTradeProc* t) {
    DrawPrepScreenItems(Bg0(2, 9), sTexts[0], t->units[0], 0);
    DrawPrepScreenItems(Bg0(16, 9), sTexts[1], t->units[1], 0);
}

void DrawName(int side, Unit* unit) {
    const char* name = GetStringFromIndex(unit->pCharacterData->nameTextId);
    ClearText(&sNames[side]);
    // The name is centred in its six tiles: one 30 pixels wide starts at 9. A name wider than 48
    // would give a negative start, so it is drawn from 0.
    const int x = (48 - GetStringTextLen(name)) / 2;
    PutDrawText(&sNames[side], Bg0(side ? 24 : 0, 0), TEXT_COLOR_SYSTEM_WHITE, x > 0 ? x : 0, 6, name);
}

void PrepItemTrade_Init(Proc* proc) {
    PrepItemTradeProc* t = Tr(proc);
    SetupPrepItemScreenDisplay();
    for (auto& side : sTexts)
        for (Text& text : side) InitText(&text, 9);
    for (Text& text : sNames) InitText(&text, 6);
    StartMuralBackground(proc, nullptr, -1);
    t->picked = kPrepTradeNone;
    if (t->initialSlot >= 0) t->cursor = kPrepTradeRight | (t->initialSlot & 7);
    else t->cursor = Count(t, 0) ? 0 : kPrepTradeRight;
    t->help = kPrepTradeNone;
    StartFace2(0, GetUnitPortraitId(t->units[0]), 64, -4, 0x203);
    StartFace2(1, GetUnitPortraitId(t->units[1]), 174, -4, 0x202);
    DrawUiFrame2(1, 8, 14, 12, 0);
    DrawUiFrame2(15, 8, 14, 12, 0);
    DrawName(0, t->units[0]);
    DrawName(1, t->units[1]);
    DrawSides(t);
    StartHelpPromptSprite(200, 147, 2, proc);
    BG_EnableSyncByMask(0xF);
}

void PrepItemTrade_FadeIn(Proc*) { NewFadeIn(16); }
void PrepItemTrade_FadeOut(Proc*) { NewFadeOut(16); }
u32 PrepItemTrade_Fading(Proc*) { return FadeInExists() || FadeOutExists() ? 1 : 0; }

// A direction key: the new cursor (unchanged when it cannot move).
int MoveCursor(const PrepItemTradeProc* t, u16 keys, u16 repeated, int* sound) {
    const int side = Side(t->cursor), slot = Slot(t->cursor);
    const int len = PrepItemTradeSideLength(t, side);
    // Sideways is tested first, so it wins on a diagonal. The slot is kept or cut to the other
    // side's last: from slot 4 to a right side of two items gives 8 | 1 = 9.
    if ((repeated & DPAD_LEFT && side == 1) || (repeated & DPAD_RIGHT && side == 0)) {
        const int other = 1 - side;
        const int otherLen = PrepItemTradeSideLength(t, other);
        if (otherLen <= 0) return t->cursor;
        *sound = kSongSide;
        return other << 3 | (slot < otherLen ? slot : otherLen - 1);
    }
    if (len <= 0) return t->cursor;
    *sound = kSongMove;
    // Wrapping needs a fresh press: a held key that repeats stops at the first or last slot. The
    // sound is set even then, but the callers play it only when the cursor changed.
    if (repeated & DPAD_UP) {
        if (slot > 0) return side << 3 | (slot - 1);
        return keys & DPAD_UP ? side << 3 | (len - 1) : t->cursor;
    }
    if (repeated & DPAD_DOWN) {
        if (slot < len - 1) return side << 3 | (slot + 1);
        return keys & DPAD_DOWN ? side << 3 : t->cursor;
    }
    return t->cursor;
}

void Swap(Proc* proc, PrepItemTradeProc* t) {
    Unit* a = t->units[Side(t->picked)];
    Unit* b = t->units[Side(t->cursor)];
    if (!CheckValidLinkArenaItemSwap(a, Slot(t->picked), b, Slot(t->cursor))) {
        StartPrepErrorHelpbox(HandX(t->cursor), HandY(t->cursor), kMsgLinkArena, proc);
        return;
    }
    PrepItemTrade_ApplyItemSwap(a, Slot(t->picked), b, Slot(t->cursor));
    DrawSides(t);
    // The inventories have been closed up by now, so the old slot may be gone. Giving away the
    // last of three items puts the cursor on slot 1; giving away the only one moves it to slot 0
    // of the other side.
    int side = Side(t->picked), slot = Slot(t->picked);
    const int n = Count(t, side);
    if (n == 0) side = 1 - side, slot = 0;
    else if (slot >= n) slot = n - 1;
    t->cursor = side << 3 | slot;
    t->picked = kPrepTradeNone;
    PlayUiSoundEffect(kSongChoose);
}

void PrepItemTrade_Loop(Proc* proc) {
    PrepItemTradeProc* t = Tr(proc);
    if (t->picked != kPrepTradeNone) DisplayFrozenUiHand(HandX(t->picked), HandY(t->picked));
    DisplayUiHand(HandX(t->cursor), HandY(t->cursor));
    const u16 keys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    // While help is open A does nothing and the free slot is out of reach; moving opens help for
    // the next item.
    if (t->help != kPrepTradeNone) {
        if (keys & (B_BUTTON | R_BUTTON)) {
            CloseHelpBox();
            t->help = kPrepTradeNone;
            return;
        }
        int sound = 0;
        const int next = MoveCursor(t, keys, repeated, &sound);
        if (next != t->cursor) {
            t->cursor = next;
            PlayUiSoundEffect(sound);
            if (const int item = ItemAt(t, next)) {
                StartItemHelpBox(HandX(next), HandY(next), item);
                t->help = next;
            }
        }
        return;
    }
    if (keys & R_BUTTON) {
        if (const int item = ItemAt(t, t->cursor)) {
            StartItemHelpBox(HandX(t->cursor), HandY(t->cursor), item);
            t->help = t->cursor;
        }
        return;
    }
    if (keys & A_BUTTON) {
        if (t->picked == kPrepTradeNone) {
            t->picked = t->cursor;
            const int other = 1 - Side(t->cursor);
            const int n = Count(t, other);
            // The cursor jumps to the other side's first free slot, so a second A gives the item
            // away: with three items there, slot 3. A full side has none, so the slot number is
            // kept.
            t->cursor = other << 3 | (n >= 5 ? Slot(t->cursor) : n);
            PlayUiSoundEffect(kSongChoose);
        } else {
            Swap(proc, t);
        }
        return;
    }
    if (keys & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        if (t->picked == kPrepTradeNone) {
            Proc_Break(proc);
            return;
        }
        // With an item picked, B only drops the pick and returns to it; leaving takes another
        // press.
        t->cursor = t->picked;
        t->picked = kPrepTradeNone;
        return;
    }
    int sound = 0;
    const int next = MoveCursor(t, keys, repeated, &sound);
    if (next != t->cursor) {
        t->cursor = next;
        PlayUiSoundEffect(sound);
    }
}

void PrepItemTrade_OnEnd(Proc*) {
    EndMuralBackground();
    EndFaceById(0);
    EndFaceById(1);
    CloseHelpBox();
    EndHelpPromptSprite();
}

}  // namespace

const ProcCmd ProcScr_PrepItemTradeScreen[] = {
    PROC_NAME("PrepItemTrade"),
    PROC_YIELD,
    PROC_CALL(PrepItemTrade_Init),
    PROC_CALL(PrepItemTrade_FadeIn),
    PROC_WHILE(PrepItemTrade_Fading),
    PROC_REPEAT(PrepItemTrade_Loop),
    PROC_CALL(PrepItemTrade_FadeOut),
    PROC_WHILE(PrepItemTrade_Fading),
    PROC_CALL(PrepItemTrade_OnEnd),
    PROC_END,
};

void StartPrepItemTradeScreenAtSlot(Unit* left, Unit* right, int slot, Proc* parent) {
    PrepItemTradeProc* t = Tr(Proc_StartBlocking(ProcScr_PrepItemTradeScreen, parent));
    t->units[0] = left;
    t->units[1] = right;
    t->initialSlot = slot;
}

void StartPrepItemTradeScreenProc(Unit* left, Unit* right, Proc* parent) {
    StartPrepItemTradeScreenAtSlot(left, right, -1, parent);
}

// Slot B may be free: its 0 then lands in slot A and the cleanup closes the gap. Both slots may
// also belong to one unit, which just reorders its items.
void PrepItemTrade_ApplyItemSwap(Unit* a, int slotA, Unit* b, int slotB) {
    const u16 item = a->items[slotA];
    a->items[slotA] = b->items[slotB];
    b->items[slotB] = item;
    UnitRemoveInvalidItems(a);
    UnitRemoveInvalidItems(b);
}

int PrepItemTradeSideLength(const PrepItemTradeProc* t, int side) {
    // With a pick on the right and three items on the left, the left side has 4 slots, or 3 while
    // help is open; five is the most.
    int n = Count(t, side);
    if (t->picked != kPrepTradeNone && t->help == kPrepTradeNone && Side(t->picked) != side && n < 5) n++;
    return n;
}
