// Map popups. A popup walks its instruction list twice: once to measure the line (and to take
// its icon and sound), once to draw it into a text strip inside a centred frame; an icon is a
// sprite pushed every frame by a child task.
#include "game/ui/popup.h"
#include "game/ui/convoymenu.h"
#include <cstring>
#include "game/bmap/bmmap.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"


namespace {

// Rows are background tile rows, widths are pixels and times are frames. kBrownBoxVram is a byte
// offset into object VRAM, so it has to agree with the addresses 0x06015000 and 0x06015400 written
// out in StartBrownTextBox.
enum : int {
    kPopupRow = 8,
    kPopupTextTile = 0x100,
    kPopup2Frames = 240,
    kBrownBoxVram = 0x5000,
    kBrownBoxPalette = 9,
    kBrownBoxTextWidth = 96,
    kBrownBoxHold = 100,
};

constexpr PopupInstruction Op(u8 op, s32 arg = 0) { return PopupInstruction{op, {0, 0, 0}, arg}; }

PopupProc* AsPopup(Proc* proc) { return reinterpret_cast<PopupProc*>(proc); }

// Both popup families draw through this one font and strip, so starting a popup of either kind
// takes over the text state of one still open.
Font sPopupFont;
Text sPopupText;

const char* UnitName() {
    Unit* unit = gpPopupUnit;
    return UNIT_IS_VALID(unit) ? GetStringFromIndex(unit->pCharacterData->nameTextId) : "";
}

// The text of a text instruction, or null for the others.
const char* TextOf(const PopupInstruction& in) {
    // The item and unit come from globals at the moment of the call. Both walks read them, so
    // gPopupItem and gpPopupUnit must stay unchanged from the measuring to the drawing, or the
    // frame and the icon no longer fit the text.
    switch (in.op) {
    case POPUP_OP_ITEM_NAME: return GetItemName(gPopupItem);
    case POPUP_OP_ITEM_NAME_ARTICLE_1: return GetItemNameWithArticle(gPopupItem, 1);
    case POPUP_OP_ITEM_NAME_ARTICLE_0: return GetItemNameWithArticle(gPopupItem, 0);
    case POPUP_OP_UNIT_NAME: return UnitName();
    case POPUP_OP_MSG: return GetStringFromIndex(in.arg);
    // The argument carries a 32-bit address. Going through u32 stops a high address from being
    // sign-extended on a 64-bit host, and the string has to lie within the low 4 GB.
    case POPUP_OP_STR: return reinterpret_cast<const char*>((uintptr_t)(u32)in.arg);
    default: return nullptr;
    }
}

// Zero counts as one digit and a minus sign is not counted: 250 gives 3, -45 gives 2. Negating as
// unsigned keeps the lowest int from overflowing.
int DigitCount(int n) {
    int digits = 1;
    for (u32 v = n < 0 ? 0u - (u32)n : (u32)n; v >= 10; v /= 10) digits++;
    return digits;
}

// A number as decimal text from the cursor on, 8 pixels a digit as the width was measured
// (the text's own number drawing ends its last digit at the cursor, over what came before).
void DrawNumberAtCursor(Text* text, int n) {
    // With the cursor at 40 and n = 250, the number is drawn from 56, so its digits fall at 40, 48
    // and 56, and the cursor is left at 64 for what follows.
    const int start = Text_GetCursor(text), digits = DigitCount(n);
    Text_SetCursor(text, start + 8 * (digits - 1));
    Text_DrawNumber(text, n);
    Text_SetCursor(text, start + 8 * digits);
}

// The measuring walk: the width, and the icon and sound the list names.
int MeasureList(const PopupInstruction* list, PopupProc* p) {
    // A null list measures 0. With p null this is a pure measurement, which GetPopupLayout relies
    // on; with p set, a later icon or sound instruction replaces an earlier one.
    int width = 0;
    for (const PopupInstruction* in = list; in && in->op != POPUP_OP_END; in++) {
        switch (in->op) {
        case POPUP_OP_SPACE: width += in->arg; break;
        case POPUP_OP_ITEM_ICON:
        case POPUP_OP_WTYPE_ICON:
            if (p) {
                // The icon's x is the width gathered so far, relative to the start of the text.
                // For a weapon type icon gPopupItem holds a type, not an item: 3 gives icon 115.
                p->iconX = (u8)width;
                p->iconId = (s16)(in->op == POPUP_OP_ITEM_ICON ? GetItemIconId(gPopupItem) : gPopupItem + 112);
                p->iconKind = (u8)(in->op == POPUP_OP_ITEM_ICON ? 0 : 1);
            }
            // Counted even without p, and equal to the 16 pixels the drawing walk skips; the two
            // must change together.
            width += 16;
            break;
        case POPUP_OP_NUM: width += 8 * DigitCount(gPopupNumber); break;
        case POPUP_OP_SOUND:
            if (p) p->song = (u16)in->arg;
            break;
        case POPUP_OP_COLOR: break;
        default:
            if (const char* text = TextOf(*in)) width += GetStringTextLen(text);
            break;
        }
    }
    return width;
}

// An iconId of -1 stands for no icon and a song of 0 for no sound. The measuring walk overwrites
// them if the list has such instructions.
void PopupProc_Init(Proc* proc) {
    PopupProc* p = AsPopup(proc);
    p->textColor = 0;
    p->iconId = -1;
    p->iconKind = 0;
    p->song = 0;
    p->clock = 0;
}

void PopupProc_PrepareGfx(Proc* proc) {
    PopupProc* p = AsPopup(proc);
    // The byte offset 0x2000 is tile 0x100 at 32 bytes a tile, so it must move together with
    // kPopupTextTile.
    InitTextFont(&sPopupFont, HlvPtr<void>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(0) + 0x2000), kPopupTextTile, 0);
    SetTextFont(&sPopupFont);
    ResetIconGraphics();
    LoadUiFrameGraphics();
    SetDefaultColorEffects();
    // Bits 13 to 15 of DISPCNT enable the two windows and the object window; clearing them keeps a
    // window left on from masking the popup.
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    // The measuring walk has to come before the volume and sound steps, which test the song it
    // stores, and before the drawing, which needs iconId and iconX.
    p->textWidth = (u16)MeasureList(p->inst, p);
}

void PopupProc_MaybeSetVolume(Proc* proc) {
    // Brings the music from 256 down to 128 under the popup's sound. PopupProc_MaybeResetVolume
    // makes the same test on song, so a silent popup leaves the music alone at both ends.
    if (AsPopup(proc)->song) StartBgmVolumeChange(256, 128, 16, proc);
}

void PopupProc_PlaySound(Proc* proc) {
    if (AsPopup(proc)->song) PlayUiSoundEffect(AsPopup(proc)->song);
}

// Laid over the generic process storage: 41 header bytes and 3 of padding put the first own field
// at 0x2C. The other process structs here follow the same layout, so own fields go after the
// padding.
struct PopupIconProc {
    u8 header[41];
    u8 pad29[3];
    s16 x, y;       // 0x2C
    u16 attr2;      // 0x30
};

void PopupIcon_OnLoop(Proc* proc) {
    PopupIconProc* p = reinterpret_cast<PopupIconProc*>(proc);
    PutSprite(4, p->x, p->y, gObject_16x16, p->attr2);
}

// The loop never breaks, so this process does not end by itself; it is started as a child of the
// popup.
const ProcCmd ProcScr_PopupUpdateIcon[] = {
    PROC_NAME("PopupIcon"),
    PROC_REPEAT(PopupIcon_OnLoop),
    PROC_END,
};

void PopupProc_GfxDraw(Proc* proc) {
    PopupProc* p = AsPopup(proc);
    const PopupLayout layout = GetPopupLayout(p->inst, p->xTile, p->yTile);
    // The frame's rectangle is kept for PopupProc_GfxClear, which also takes a nonzero winW as the
    // sign that something was drawn.
    p->winX = (u8)layout.x;
    p->winY = (u8)layout.y;
    p->winW = (u8)layout.w;
    p->winH = (u8)layout.h;
    DrawUiFrame2(layout.x, layout.y, layout.w, layout.h, p->frameStyle);
    InitText(&sPopupText, layout.tiles);
    ClearText(&sPopupText);
    // The walk below must advance the cursor by exactly what MeasureList counted for each
    // instruction, or the centring and the icon's place drift.
    Text_SetCursor(&sPopupText, layout.textStart);
    for (const PopupInstruction* in = p->inst; in && in->op != POPUP_OP_END; in++) {
        switch (in->op) {
        case POPUP_OP_SPACE: Text_Skip(&sPopupText, in->arg); break;
        case POPUP_OP_COLOR: Text_SetColor(&sPopupText, in->arg); break;
        case POPUP_OP_ITEM_ICON:
        case POPUP_OP_WTYPE_ICON: Text_Skip(&sPopupText, 16); break;
        case POPUP_OP_NUM: DrawNumberAtCursor(&sPopupText, gPopupNumber); break;
        case POPUP_OP_SOUND: break;
        default:
            if (const char* text = TextOf(*in)) Text_DrawString(&sPopupText, text);
            break;
        }
    }
    // One row down and one column in, past the frame's border; a tilemap row is 32 entries. A
    // frame at column 7, row 8 puts the text at entry 9 * 32 + 8 = 296.
    PutText(&sPopupText, gBG0TilemapBuffer + (layout.y + 1) * 32 + layout.x + 1);
    BG_EnableSyncByMask(0x3);
    if (p->iconId >= 0) {
        LoadIconObjectGraphics(p->iconId, p->iconTile);
        LoadIconPalette(p->iconKind, p->iconPal);
        PopupIconProc* icon = reinterpret_cast<PopupIconProc*>(Proc_Start(ProcScr_PopupUpdateIcon, proc));
        // Pixels: the frame's left edge, 8 for its border, the centring offset, then the icon's
        // place in the line. With the frame at column 7, textStart 2 and iconX 40 this is 56 + 8 +
        // 2 + 40 = 106.
        icon->x = (s16)(p->iconX + layout.textStart + layout.x * 8 + 8);
        icon->y = (s16)(layout.y * 8 + 8);
        // iconPal counts rows of the whole palette buffer, where object palettes start at 16,
        // while a sprite wants its bank from 0 in bits 12 to 15. Palette 20 with tile 0x240 gives
        // 0x4240.
        icon->attr2 = (u16)(((p->iconPal - 16) & 15) << 12 | p->iconTile);
    }
}

void PopupProc_WaitForPress(Proc* proc) {
    // A negative duration waits for any new key, zero keeps the popup up until something else ends
    // it, and a positive one counts frames and ignores keys: 96 breaks on the 96th call.
    PopupProc* p = AsPopup(proc);
    if (p->duration < 0) {
        if (gKeyStatusPtr->newKeys) Proc_Break(proc);
        return;
    }
    if (p->duration == 0) return;
    if (++p->clock >= p->duration) Proc_Break(proc);
}

void PopupProc_MaybeResetVolume(Proc* proc) {
    if (AsPopup(proc)->song) StartBgmVolumeChange(128, 256, 16, proc);
}

void PopupProc_GfxClear(Proc* proc) {
    PopupProc* p = AsPopup(proc);
    // As the script's end handler this also runs if the popup is ended before it drew anything;
    // winW is then still 0 and the backgrounds must be left as they are.
    if (!p->winW) return;
    ClearUiFrame(gBG0TilemapBuffer, p->winX, p->winY, p->winW, p->winH);
    ClearUiFrame(gBG1TilemapBuffer, p->winX, p->winY, p->winW, p->winH);
    BG_EnableSyncByMask(0x3);
    SetTextFont(nullptr);
}

// ---- Item got ----

struct ItemGotProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;     // 0x2C
    u16 item;       // 0x30
};

void ItemGot_DisplayLePopup(Proc* proc) {
    ItemGotProc* p = reinterpret_cast<ItemGotProc*>(proc);
    // The popup finds its item and unit through these globals, so they are set before it starts.
    gpPopupUnit = p->unit;
    gPopupItem = p->item;
    NewPopup_Simple(UNIT_FACTION(p->unit) == FACTION_BLUE ? PopupScr_GotItem : PopupScr_ItemWasPilfered, 96, 0, proc);
}

void ItemGot_GotLeItem(Proc* proc) {
    ItemGotProc* p = reinterpret_cast<ItemGotProc*>(proc);
    // Runs after the message has closed, because the popup blocks this process. The item is built
    // afresh from its id here, so the unit does not hold it while the popup is showing.
    HandleNewItemGetFromDrop(p->unit, MakeNewItem(p->item), proc);
    if (p->unit)
        PORT_LOG_LIMITED(32, "[popup] unit %02X got item %02X: %d items\n", p->unit->index, p->item & 0xFF,
                         GetUnitItemCount(p->unit));
}

// ---- Second family ----

struct Popup2Proc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;      // 0x2C
};

void ProcPopup2_Init(Proc* proc) { reinterpret_cast<Popup2Proc*>(proc)->timer = kPopup2Frames; }

void ProcPopup2_Loop(Proc* proc) {
    Popup2Proc* p = reinterpret_cast<Popup2Proc*>(proc);
    // Counts down from 240, so it closes on the 240th call at the latest, or as soon as A or B is
    // newly pressed.
    if (--p->timer <= 0 || (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON))) Proc_Break(proc);
}

// Wipes both layers whole, unlike the first family, which clears just its own frame; other
// contents of BG0 and BG1 go too.
void CallClearBg0Bg1(Proc*) { ClearBg0Bg1(); }

// A frame at row 8 for a line `width` pixels wide, starting at pixel x; the text strip in it.
Text* StartPopup2Window(int width, int* x) {
    // Rounds up to whole tiles and adds the two border columns, at most the screen's 30. The x
    // handed back is a tile column: width 100 gives 13 + 2 = 15 tiles and x = (240 - 120) / 16 =
    // 7.
    int tiles = (width + 7) / 8 + 2;
    if (tiles > 30) tiles = 30;
    *x = (240 - tiles * 8) / 16;
    DrawUiFrame2(*x, kPopupRow, tiles, 4, 0);
    InitTextFont(&sPopupFont, HlvPtr<void>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(0) + 0x2000), kPopupTextTile, 0);
    SetTextFont(&sPopupFont);
    InitText(&sPopupText, tiles - 2);
    ClearText(&sPopupText);
    return &sPopupText;
}

// The line must already be drawn into sPopupText; the process started here merely times the window
// and clears it. A negative iconId means no icon.
void FinishPopup2(int x, int iconId, int iconAt, Proc* parent) {
    PutText(&sPopupText, gBG0TilemapBuffer + (kPopupRow + 1) * 32 + x + 1);
    // The icon sits on the tilemap, so iconAt is cut down to a whole tile and callers should pass
    // a multiple of 8. The 0x4000 selects palette bank 4.
    if (iconId >= 0) DrawIcon(gBG0TilemapBuffer + (kPopupRow + 1) * 32 + x + 1 + iconAt / 8, iconId, 0x4000);
    BG_EnableSyncByMask(0x3);
    Proc_StartBlocking(ProcScr_Popup2, parent);
}

// ---- Brown text box ----

struct BrownTextBoxProc {
    u8 header[41];
    u8 pad29[3];
    s16 x, y;           // 0x2C
    u16 vram;           // 0x30
    u8 palette;         // 0x32
    u8 width;           // 0x33: tiles
    u16 msg;            // 0x34
    u16 yAttr;          // 0x36: added to every sprite's y attribute
};

struct BrownFadeProc {
    u8 header[41];
    u8 pad29[3];
    u16 counter;        // 0x2C
};

// Each table is a sprite count followed by the three GBA object attributes; shape and size bits in
// the first two give the dimensions in the name.
const u16 kObj16x8[] = {1, 0x4000, 0x0000, 0};
const u16 kObj8x8[] = {1, 0x0000, 0x0000, 0};
const u16 kObj32x16[] = {1, 0x4000, 0x8000, 0};

BrownTextBoxProc* FindBrownBox() { return reinterpret_cast<BrownTextBoxProc*>(Proc_Find(ProcScr_BrownTextBox)); }

void BrownTextBox_Loop(Proc* proc) {
    BrownTextBoxProc* b = reinterpret_cast<BrownTextBoxProc*>(proc);
    const int X = b->x, Y = b->y, W = b->width;
    // Base tile number and palette bank in one value: 0x5000 / 32 = 0x280 and palette 9 give
    // 0x9280, to which each piece adds its own tile.
    const int T = (b->vram / 32) | b->palette << 12;
    const int semi = b->yAttr;
    // Masking to 9 and 8 bits wraps off-screen positions into the hardware's coordinate fields.
    // The extra attribute is added after the mask, which would otherwise strip it.
    auto put16 = [&](int x, int y, int t) { PutSpriteExt(4, x & 0x1FF, (y & 0xFF) + semi, kObj16x8, T + t); };
    auto put8 = [&](int x, int y, int t) { PutSpriteExt(4, x & 0x1FF, (y & 0xFF) + semi, kObj8x8, T + t); };
    put16(X, Y, 0);
    put16(X + 8 * W - 16, Y, 4);
    put16(X, Y + 24, 13);
    put16(X + 8 * W - 16, Y + 24, 17);
    put8(X, Y + 8, 6);
    put8(X, Y + 16, 11);
    put8(X + 8 * W - 8, Y + 8, 10);
    put8(X + 8 * W - 8, Y + 16, 12);
    // Pieces 16 pixels wide fill the top edge, then one of 8 if a column is left. With W = 16 they
    // start at columns 2 to 12 and the narrow one covers column 14.
    int c = 2;
    for (; c < W - 2; c += 2) put16(X + 8 * c, Y, 2);
    for (; c < W - 1; c++) put8(X + 8 * c, Y, 2);
    for (c = 2; c < W - 2; c += 2) put16(X + 8 * c, Y + 24, 15);
    for (int row = 8; row <= 16; row += 8) {
        // The inside spans columns 1 to W - 2 exactly: W = 17 takes wide pieces from 1 to 13 and a
        // narrow one at 15.
        c = 1;
        for (; c < W - 2; c += 2) put16(X + 8 * c, Y + row, 8);
        for (; c < W - 1; c++) put8(X + 8 * c, Y + row, 8);
    }
    // Three sprites of 32 pixels make up the 96-pixel text field. Its tiles start 0x400 bytes
    // after the box graphics, and palette 10 is the text palette loaded one row after the box's
    // own.
    for (int k = 0; k < 3; k++)
        PutSpriteExt(0, (X + 8 + 32 * k) & 0x1FF, ((Y + 8) & 0xFF) + semi, kObj32x16, (10 << 12) | ((b->vram + 0x400) / 32 + 4 * k));
}

void BrownTextBox_OnEnd(Proc*) {}

// Shared start of both fades; a and b are the opening weights of the box and of what lies behind
// it, out of 16.
void BrownFadeInit(Proc* proc, int a, int b) {
    reinterpret_cast<BrownFadeProc*>(proc)->counter = 0;
    SetBlendConfig(BLEND_ALPHA, a, b, 0);
    // No layer is chosen as first target because semi-transparent objects blend as one regardless.
    // Setting 0x400 in the box's y attribute puts its sprites in that mode, so the box fades and
    // the map layers do not.
    SetBlendTargetA(0, 0, 0, 0, 0);
    SetBlendTargetB(1, 1, 1, 1, 1);
    SetBlendBackdropA(1);
    SetBlendBackdropB(1);
    if (BrownTextBoxProc* box = FindBrownBox()) box->yAttr = 0x400;
}

void BrownTextBox_FadeInInit(Proc* proc) { BrownFadeInit(proc, 0, 16); }

void BrownTextBox_FadeInLoop(Proc* proc) {
    BrownFadeProc* f = reinterpret_cast<BrownFadeProc*>(proc);
    // The weights always add up to 16: the first step is 1 and 15, the last 16 and 0. The box is
    // then made opaque again and blending switched off for the hold.
    const int n = ++f->counter;
    SetBlendConfig(BLEND_ALPHA, n, 16 - n, 0);
    if (n >= 16) {
        SetBlendConfig(BLEND_OFF, 16, 0, 0);
        if (BrownTextBoxProc* box = FindBrownBox()) box->yAttr = 0;
        Proc_Break(proc);
    }
}

void BrownTextBox_FadeOutInit(Proc* proc) { BrownFadeInit(proc, 16, 0); }

void BrownTextBox_FadeOutLoop(Proc* proc) {
    BrownFadeProc* f = reinterpret_cast<BrownFadeProc*>(proc);
    const int n = ++f->counter;
    SetBlendConfig(BLEND_ALPHA, 16 - n, n, 0);
    if (n >= 16) {
        // The box is ended while its weight is 0. Restoring the blend registers first would show
        // it at full strength again, which is why that waits for BrownTextBox_FadeOutEnd.
        Proc_EndEach(ProcScr_BrownTextBox);
        Proc_Break(proc);
    }
}

void BrownTextBox_FadeOutEnd(Proc*) { SetBlendConfig(BLEND_OFF, 16, 0, 0); }

Font sBrownFont;
Text sBrownText[3];

}  // namespace

// Both walks stop at POPUP_OP_END, so a list must finish with it. In these lists an item name that
// opens the line uses article form 1, and one that follows a message uses form 0.
const PopupInstruction PopupScr_GotItem[] = {
    Op(POPUP_OP_SOUND, 90), Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 8), Op(POPUP_OP_COLOR, 2),
    Op(POPUP_OP_ITEM_NAME_ARTICLE_0), Op(POPUP_OP_SPACE, 1), Op(POPUP_OP_ITEM_ICON), Op(POPUP_OP_COLOR, 0),
    Op(POPUP_OP_SPACE, 1), Op(POPUP_OP_MSG, 34), Op(POPUP_OP_END),
};
const PopupInstruction PopupScr_ItemWasPilfered[] = {
    Op(POPUP_OP_SOUND, 92), Op(POPUP_OP_COLOR, 2), Op(POPUP_OP_ITEM_NAME_ARTICLE_1), Op(POPUP_OP_SPACE, 1),
    Op(POPUP_OP_ITEM_ICON), Op(POPUP_OP_SPACE, 1), Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 9), Op(POPUP_OP_END),
};
// The amount is read from gPopupNumber, which NewPopup_GoldGot sets before starting the popup.
const PopupInstruction PopupScr_GotGold[] = {
    Op(POPUP_OP_SOUND, 90), Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 5), Op(POPUP_OP_COLOR, 2), Op(POPUP_OP_NUM),
    Op(POPUP_OP_SPACE, 3), Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 6), Op(POPUP_OP_END),
};
const PopupInstruction PopupScr_GoldWasStole[] = {
    Op(POPUP_OP_SOUND, 92), Op(POPUP_OP_COLOR, 2), Op(POPUP_OP_NUM), Op(POPUP_OP_SPACE, 3),
    Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 7), Op(POPUP_OP_END),
};
const PopupInstruction PopupScr_StoleItem[] = {
    Op(POPUP_OP_SOUND, 90), Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 10), Op(POPUP_OP_COLOR, 2),
    Op(POPUP_OP_ITEM_NAME_ARTICLE_0), Op(POPUP_OP_SPACE, 1), Op(POPUP_OP_ITEM_ICON), Op(POPUP_OP_SPACE, 1),
    Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 34), Op(POPUP_OP_END),
};
const PopupInstruction PopupScr_ItemStolen[] = {
    Op(POPUP_OP_SOUND, 92), Op(POPUP_OP_COLOR, 2), Op(POPUP_OP_ITEM_NAME_ARTICLE_1), Op(POPUP_OP_SPACE, 1),
    Op(POPUP_OP_ITEM_ICON), Op(POPUP_OP_SPACE, 1), Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 11), Op(POPUP_OP_END),
};
const PopupInstruction PopupScr_WpnBroken[] = {
    Op(POPUP_OP_SOUND, 92), Op(POPUP_OP_COLOR, 2), Op(POPUP_OP_ITEM_NAME_ARTICLE_1), Op(POPUP_OP_SPACE, 1),
    Op(POPUP_OP_ITEM_ICON), Op(POPUP_OP_SPACE, 1), Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 3), Op(POPUP_OP_END),
};
// Whoever shows this list must first put the weapon type, not an item, into gPopupItem.
const PopupInstruction PopupScr_WRankUp[] = {
    Op(POPUP_OP_SOUND, 90), Op(POPUP_OP_MSG, 1), Op(POPUP_OP_WTYPE_ICON), Op(POPUP_OP_MSG, 2), Op(POPUP_OP_END),
};
const PopupInstruction PopupScr_NewAlly[] = {
    Op(POPUP_OP_SOUND, 90), Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_MSG, 14), Op(POPUP_OP_COLOR, 2),
    Op(POPUP_OP_UNIT_NAME), Op(POPUP_OP_COLOR, 0), Op(POPUP_OP_SPACE, 1), Op(POPUP_OP_MSG, 34), Op(POPUP_OP_END),
};

// The sleep comes before anything reads the instruction list, so the fields NewPopupCore stores
// after starting the process are in place. The end handler is registered first so that an early
// end is covered as well.
const ProcCmd ProcScr_Popup[] = {
    PROC_NAME("Popup"),
    PROC_ONEND(PopupProc_GfxClear),
    PROC_CALL(PopupProc_Init),
    PROC_SLEEP(10),
    PROC_CALL(PopupProc_PrepareGfx),
    PROC_CALL(PopupProc_MaybeSetVolume),
    PROC_YIELD,
    PROC_CALL(PopupProc_PlaySound),
    PROC_CALL(PopupProc_GfxDraw),
    PROC_REPEAT(PopupProc_WaitForPress),
    PROC_CALL(PopupProc_MaybeResetVolume),
    PROC_YIELD,
    PROC_END,
};

// The opening yield gives NewPopup_ItemGot time to store the unit and the item before the first
// callback reads them.
const ProcCmd ProcScr_GotItem[] = {
    PROC_NAME("GotItem"),
    PROC_YIELD,
    PROC_CALL(ItemGot_DisplayLePopup),
    PROC_YIELD,
    PROC_CALL(ItemGot_GotLeItem),
    PROC_YIELD,
    PROC_END,
};

const ProcCmd ProcScr_Popup2[] = {
    PROC_NAME("Popup2"),
    PROC_CALL(ProcPopup2_Init),
    PROC_REPEAT(ProcPopup2_Loop),
    PROC_CALL(CallClearBg0Bg1),
    PROC_END,
};

// Yields first so that StartBrownTextBox can fill in position and size before the first drawing.
// The loop has no end of its own; the fade process ends the box.
const ProcCmd ProcScr_BrownTextBox[] = {
    PROC_NAME("BrownTextBox"),
    PROC_YIELD,
    PROC_ONEND(BrownTextBox_OnEnd),
    PROC_REPEAT(BrownTextBox_Loop),
    PROC_END,
};

// Carries the box through its whole life: 16 steps in, a hold of 100 frames, 16 steps out. The box
// must be started before it, since the first step looks it up to make it semi-transparent.
const ProcCmd ProcScr_BrownTextBoxFadeInOut[] = {
    PROC_NAME("BrownTextBoxFade"),
    PROC_CALL(BrownTextBox_FadeInInit),
    PROC_REPEAT(BrownTextBox_FadeInLoop),
    PROC_SLEEP(kBrownBoxHold),
    PROC_CALL(BrownTextBox_FadeOutInit),
    PROC_REPEAT(BrownTextBox_FadeOutLoop),
    PROC_CALL(BrownTextBox_FadeOutEnd),
    PROC_END,
};

// For a text of 100 pixels: 13 tiles, textStart (104 - 100) / 2 = 2, column (30 - 13) / 2 - 1 = 7,
// frame 15 wide. Passing 255 for xTile asks for centring, and for yTile the default row.
PopupLayout GetPopupLayout(const PopupInstruction* list, int xTile, int yTile) {
    PopupLayout l;
    l.textWidth = MeasureList(list, nullptr);
    int a = (l.textWidth + 7) / 8;
    // A wider line than the screen holds is clipped, not let wrap into the row before.
    if (a > 28) a = 28;
    l.tiles = a;
    l.textStart = (a * 8 - l.textWidth) / 2;
    // Negative when the line was clipped: 230 pixels in 28 tiles would give -3, so the text starts
    // at the left edge instead.
    if (l.textStart < 0) l.textStart = 0;
    l.x = xTile == 255 ? (30 - a) / 2 - 1 : xTile;
    l.y = yTile == 255 ? kPopupRow : yTile;
    l.w = a + 2;
    l.h = 4;
    return l;
}

Proc* NewPopupCore(const PopupInstruction* list, int duration, int frameStyle, int iconTile, int iconPal, Proc* parent) {
    // With a parent the popup holds it up until it closes; without one it runs on its own in
    // process tree 3.
    Proc* proc = parent ? Proc_StartBlocking(ProcScr_Popup, parent) : Proc_Start(ProcScr_Popup, PROC_TREE(3));
    PopupProc* p = AsPopup(proc);
    // The pointer is kept, not the instructions, so the list has to outlive the popup.
    p->inst = list;
    p->duration = (s16)duration;
    p->xTile = 255;
    p->yTile = 255;
    p->frameStyle = (u8)frameStyle;
    p->winW = 0;
    p->iconTile = (u16)iconTile;
    // Moves an object palette number to its row in the whole palette buffer; PopupProc_GfxDraw
    // takes the 16 off again for the sprite.
    p->iconPal = (u8)(iconPal + 16);
    p->iconId = -1;
    p->song = 0;
    return proc;
}

Proc* NewPopup_Simple(const PopupInstruction* list, int duration, int frameStyle, Proc* parent) {
    return NewPopupCore(list, duration, frameStyle, 0x240, 4, parent);
}

void NewPopup_VerySimple(int message, int sound, Proc* parent) {
    // The list is built in a shared buffer that the popup reads later. A second call before the
    // first popup has drawn would replace its message and sound.
    gPopupInst[0] = Op(POPUP_OP_SOUND, sound);
    gPopupInst[1] = Op(POPUP_OP_COLOR, 0);
    gPopupInst[2] = Op(POPUP_OP_MSG, message);
    gPopupInst[3] = Op(POPUP_OP_END);
    NewPopup_Simple(gPopupInst, 96, 0, parent);
}

void NewPopup_ItemGot(Proc* parent, Unit* unit, int item) {
    // The parent may be a small process tree number in place of a pointer. Values below 8, null
    // included, are taken as a tree, and the process then blocks nobody.
    const uintptr_t tree = (uintptr_t)parent;
    Proc* proc = tree < 8 ? Proc_Start(ProcScr_GotItem, parent) : Proc_StartBlocking(ProcScr_GotItem, parent);
    ItemGotProc* p = reinterpret_cast<ItemGotProc*>(proc);
    p->unit = unit;
    p->item = (u16)item;
    // A red unit is marked at once, before the popup is shown and the item handed over.
    if (UNIT_FACTION(unit) == FACTION_RED) unit->state |= US_DROP_ITEM;
}

bool IsGoldPseudoItem(int itemId) { return (itemId >= 154 && itemId <= 160) || itemId == 184 || itemId == 185; }

// The low byte of an item is its id and the high byte its uses. Gold items are turned into an
// amount; others go on by id alone, so their uses are set anew when the item is made.
void NewPopup_GeneralItemGot(Unit* unit, int item, Proc* parent) {
    const int id = item & 0xFF;
    if (IsGoldPseudoItem(id)) {
        // An id without its uses (an event's gift) is the item as it is made.
        NewPopup_GoldGot(parent, unit, GetItemCost(item >> 8 ? item : MakeNewItem(id)));
        return;
    }
    NewPopup_ItemGot(parent, unit, id);
}

void NewPopup_GoldGot(Proc* parent, Unit* unit, int amount) {
    // Stored for the popup's number instruction. The party's gold changes just for a blue unit,
    // and before the popup opens; in the other case, a null unit included, this shows a message
    // and moves no gold.
    gPopupNumber = amount;
    if (unit && UNIT_FACTION(unit) == FACTION_BLUE) {
        const int before = GetPartyGoldAmount();
        AddPartyGoldAmount(amount);
        PORT_LOG_LIMITED(32, "[popup] %d gold got: the party's gold %d -> %d\n", amount, before, GetPartyGoldAmount());
        NewPopup_Simple(PopupScr_GotGold, 96, 0, parent);
    } else {
        NewPopup_Simple(PopupScr_GoldWasStole, 96, 0, parent);
    }
}

void NewPopup_ItemStealing(int item, Proc* parent) {
    gPopupItem = (u16)item;
    // The wording follows the faction of the active unit, the one taking the item; with no active
    // unit it is the text for a loss.
    const bool player = gActiveUnit && UNIT_FACTION(gActiveUnit) == FACTION_BLUE;
    NewPopup_Simple(player ? PopupScr_StoleItem : PopupScr_ItemStolen, 96, 0, parent);
}

void NewPopup_ItemStealing(Proc* parent) {
    // Looks at the last item the active unit holds, so the stolen item must already be at the end
    // of its inventory.
    NewPopup_ItemStealing(gActiveUnit ? GetUnitLastItem(gActiveUnit) : 0, parent);
}

void NewPopup_NewAlly(Proc* parent, int charId) {
    gpPopupUnit = GetUnitFromCharId(charId);
    NewPopup_Simple(PopupScr_NewAlly, 96, 0, parent);
}

void NewPopup2_PlanA(Proc* parent, int iconId, int msgId) {
    const char* text = GetStringFromIndex(msgId);
    const int iconW = iconId >= 0 ? 16 : 0;
    int x;
    // The 8 pixels added are slack beside the text. Text 60 wide with an icon asks for 84 pixels,
    // which makes 13 tiles at column 8.
    Text* t = StartPopup2Window(GetStringTextLen(text) + iconW + 8, &x);
    Text_SetCursor(t, iconW);
    Text_SetColor(t, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(t, text);
    FinishPopup2(x, iconId, 0, parent);
}

void NewPopup2_PlanB(Proc* parent, int iconId, const char* text, int number, int msgId) {
    const char* after = GetStringFromIndex(msgId);
    char afterCopy[128];
    // Copied so that a later string lookup cannot change it. strncpy leaves no terminator when the
    // source fills the buffer, hence the explicit zero.
    std::strncpy(afterCopy, after, sizeof afterCopy - 1);
    afterCopy[sizeof afterCopy - 1] = 0;
    const int iconW = iconId >= 0 ? 16 : 0;
    const int before = text ? GetStringTextLen(text) : 0;
    // Mirrors the drawing below, gaps of 2 included: icon 16, text 30, number 250 and a tail of 40
    // give 16 + 30 + 2 + 24 + 2 + 40 = 114.
    const int width = iconW + before + 2 + 8 * DigitCount(number) + 2 + GetStringTextLen(afterCopy);
    int x;
    Text* t = StartPopup2Window(width + 8, &x);
    Text_SetCursor(t, iconW);
    Text_SetColor(t, TEXT_COLOR_SYSTEM_WHITE);
    if (text) Text_DrawString(t, text);
    Text_Skip(t, 2);
    Text_SetColor(t, TEXT_COLOR_SYSTEM_BLUE);
    DrawNumberAtCursor(t, number);
    Text_Skip(t, 2);
    Text_SetColor(t, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(t, afterCopy);
    FinishPopup2(x, iconId, 0, parent);
}

void NewPopup2_PlanD(Proc* parent, int item, int msgBefore, int msgAfter) {
    // Zero-filled buffers copied one byte short stay terminated, and a message id of 0 leaves its
    // side of the line empty. Separate copies keep the second lookup from disturbing the first
    // text.
    char before[128] = "", after[128] = "";
    if (msgBefore) std::strncpy(before, GetStringFromIndex(msgBefore), sizeof before - 1);
    if (msgAfter) std::strncpy(after, GetStringFromIndex(msgAfter), sizeof after - 1);
    const char* name = GetItemNameWithArticle(item, msgBefore ? 0 : 1);
    int w = GetStringTextLen(before) + GetStringTextLen(name);
    // Rounded up to a whole tile because the icon is placed on the tilemap: 75 pixels of text put
    // the icon at 80 and the closing text at 96.
    const int iconAt = ((w + 7) & ~7);
    w = iconAt + 16 + GetStringTextLen(after);
    int x;
    Text* t = StartPopup2Window(w + 8, &x);
    Text_SetColor(t, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(t, before);
    Text_SetColor(t, TEXT_COLOR_SYSTEM_BLUE);
    Text_DrawString(t, name);
    Text_SetCursor(t, iconAt + 16);
    Text_SetColor(t, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(t, after);
    FinishPopup2(x, GetItemIconId(item), iconAt, parent);
}

void NewPopup2_DropItem(Proc* parent, int item) { NewPopup2_PlanD(parent, item, 15, 34); }
void NewPopup2_SendItem(Proc* parent, int item) { NewPopup2_PlanD(parent, item, 16, 17); }

// The box's width in tiles, with the text first limited to its field: 40 pixels give 5 + 5 = 10,
// and 96 or more give 17.
int GetBrownTextBoxWidth(int textWidth) {
    if (textWidth > kBrownBoxTextWidth) textWidth = kBrownBoxTextWidth;
    if (textWidth < 0) textWidth = 0;
    return textWidth / 8 + 5;
}

void StartBrownTextBox(int message, int x, int y, Proc* parent) {
    // Object palettes follow the 16 background ones in the buffer, so object palette 9 is row 25,
    // 32 bytes a row. An asset that is not found skips its own loading step and the rest still
    // runs.
    if (const void* pal = FindContentAsset("gPal_BrownTextBox")) CopyToPaletteBuffer(pal, (16 + kBrownBoxPalette) * 32, 32);
    else PORT_LOG_LIMITED(1, "[popup] gPal_BrownTextBox is not in the content set's asset table: not shown\n");
    if (const void* pal = FindContentAsset("Pal_Text")) CopyToPaletteBuffer(pal, (16 + kBrownBoxPalette + 1) * 32, 32);
    if (const void* img = FindContentAsset("gGfx_BrownTextBox")) Decompress(img, HlvPtr<void>(0x06015000));
    // The text: at most its 96-pixel field, centred in it.
    InitSpriteTextFont(&sBrownFont, HlvPtr<void>(0x06015400), kBrownBoxPalette + 1);
    SetTextFont(&sBrownFont);
    InitSpriteText(&sBrownText[0]);
    SpriteText_DrawBackground(&sBrownText[0]);
    char line[128];
    std::strncpy(line, GetStringFromIndex(message), sizeof line - 1);
    line[sizeof line - 1] = 0;
    int width = GetStringTextLen(line);
    // Drops bytes from the end until the line fits its 96 pixels; the test for an empty line ends
    // the loop in any case.
    while (width > kBrownBoxTextWidth && line[0]) {
        line[std::strlen(line) - 1] = 0;
        width = GetStringTextLen(line);
    }
    Text_SetCursor(&sBrownText[0], (kBrownBoxTextWidth - width) / 2);
    Text_DrawString(&sBrownText[0], line);
    SetTextFont(nullptr);
    BrownTextBoxProc* box = reinterpret_cast<BrownTextBoxProc*>(Proc_Start(ProcScr_BrownTextBox, parent ? parent : PROC_TREE(3)));
    box->x = (s16)x;
    box->y = (s16)y;
    box->vram = kBrownBoxVram;
    box->palette = kBrownBoxPalette;
    box->width = (u8)GetBrownTextBoxWidth(width);
    box->msg = (u16)message;
    box->yAttr = 0;
    // Just the fade process blocks the parent. The box never finishes by itself, so the wait has
    // to hang on the fade, which ends the box and then itself.
    if (parent) Proc_StartBlocking(ProcScr_BrownTextBoxFadeInOut, parent);
    else Proc_Start(ProcScr_BrownTextBoxFadeInOut, PROC_TREE(3));
}
