// The preparation item screens' shared display pieces.
#include "game/prep/prepitemgfx.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/item.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/ui/helpbox.h"
#include "game/engine/icon.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/ui/bksel.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_items.h"

namespace {

// Draws the pieces that the preparation item screens share. The funds label and the unit backdrop
// are small tasks: a start call creates them hidden, show and hide calls find them by script and
// change their position and flag, and their loops put the sprites each frame. The window frame is
// put directly by its caller, and the same walk can count its sprites instead. Item panels are
// written into a tile map, with usability choosing the colours, and window images and palettes are
// loaded on request.
constexpr u32 kBgVram = 0x06000000, kObjVram = 0x06010000;
constexpr int kLayer = 4;
// Bits 10-11 of an object's third attribute word hold its priority, so 0x400 is priority 1.
constexpr int kPriority1 = 0x400;
constexpr int kBackdropPalette = 2;
// Palette 4 in a tile-map entry (bits 12-15). It must match the bank given to LoadIconPalettes in
// SetupPrepItemScreenDisplay.
constexpr int kItemIconAttr = 0x4000;
// Five items at two rows each, with the icon in columns 0-1, the name from column 2 and the uses
// at column 11.
constexpr int kItemsW = 12, kItemsH = 10;

// A graphic of the asset table, or null (logged once per symbol by the caller's site).
const void* Asset(const char* symbol) {
    const void* at = FindContentAsset(symbol);
    if (!at) PORT_LOG_LIMITED(16, "[prep] the asset table gives no %s; it is not shown\n", symbol);
    return at;
}

// The first word counts the objects, then come three attribute words for each. In the two below,
// 0x4000 in the first attribute means a wide shape, and the second gives the size.
const u16 sObj8x8[] = {1, 0x0000, 0x0000, 0};
const u16 sObj16x8[] = {1, 0x4000, 0x0000, 0};
const u16 sObj32x8[] = {1, 0x4000, 0x4000, 0};

// A run of `length` pixels from x: 32-pixel pieces (when allowed), then 16, then 8.
int PutRun(int x, int y, int length, int widest, int attr, bool put) {
    // A length of 88 takes 32 + 32 + 16 + 8, four pieces, or six when the widest is 16. Lengths
    // should be multiples of 8, as the last piece is never narrower; zero gives no pieces.
    int n = 0;
    while (length > 0) {
        const int w = length >= 32 && widest >= 32 ? 32 : length >= 16 && widest >= 16 ? 16 : 8;
        if (put) PutSprite(kLayer, x, y, w == 32 ? sObj32x8 : w == 16 ? sObj16x8 : sObj8x8, attr);
        x += w;
        length -= w;
        n++;
    }
    return n;
}

// The frame's pieces; put or only counted. The edges have two tiles in a row, the interior four.
int PopupBox(int x, int y, int width, int height, int tileWord, bool put) {
    if (width <= 0 || height <= 0) return 0;
    // Width and height count tiles up to the last column and row, not including it. Width 12 puts
    // the right edge at x + 96 and leaves 88 pixels between the corners, 13 tiles in all.
    const int right = x + 8 * width, bottom = y + 8 * height, inner = 8 * (width - 1);
    int n = 0;
    if (put) {
        PutSprite(kLayer, x, y, sObj8x8, tileWord + 0);
        PutSprite(kLayer, right, y, sObj8x8, tileWord + 3);
        PutSprite(kLayer, x, bottom, sObj8x8, tileWord + 10);
        PutSprite(kLayer, right, bottom, sObj8x8, tileWord + 13);
    }
    // Added whether or not the pieces are put, so that the count always matches what is drawn.
    n += 4;
    // Limited to 16 pixels because the top edge owns only tiles 1 and 2; a 32-pixel piece would
    // show the corner, tile 3. The same holds for tiles 11 and 12 below.
    n += PutRun(x + 8, y, inner, 16, tileWord + 1, put);
    n += PutRun(x + 8, bottom, inner, 16, tileWord + 11, put);
    // The top and bottom rows are done already. Width 12 and height 2 take 4 corners, 6 + 6 edge
    // pieces and one row of 2 + 4, so 22 sprites.
    for (int row = 1; row < height; row++) {
        const int ry = y + 8 * row;
        if (put) {
            PutSprite(kLayer, x, ry, sObj8x8, tileWord + 4);
            PutSprite(kLayer, right, ry, sObj8x8, tileWord + 9);
        }
        n += 2;
        n += PutRun(x + 8, ry, inner, 32, tileWord + 5, put);
    }
    return n;
}

PrepFundsSpriteProc* Funds(Proc* proc) { return reinterpret_cast<PrepFundsSpriteProc*>(proc); }
PrepUnitInfoBgProc* Backdrop(Proc* proc) { return reinterpret_cast<PrepUnitInfoBgProc*>(proc); }

void PrepFunds_Init(Proc* proc) {
    const void* img = Asset("Img_PrepFunds");
    const void* pal = Asset("Pal_PrepFunds");
    if (img) Decompress(img, HlvPtr<void>(kObjVram + kPrepFundsTile * 32));
    // Object palettes follow the 16 background banks in the buffer, 32 bytes each: palette 3 goes
    // to offset 19 * 32 = 608.
    if (pal) CopyToPaletteBuffer(pal, (16 + Funds(proc)->palette) * 32, 32);
}
void PrepFunds_Loop(Proc* proc) {
    const PrepFundsSpriteProc* p = Funds(proc);
    // Put again on each pass while shown. The palette is cut to four bits so that it can't spill
    // out of its field in the attribute word.
    if (p->shown) PutSprite(kLayer, p->x, p->y, gSprite_PrepFunds, kPriority1 | kPrepFundsTile | (p->palette & 15) << 12);
}
void PrepUnitInfoBg_Init(Proc*) {
    CopyToPaletteBuffer(HlvPtr<const void>(kUiFramePaletteA), (16 + kBackdropPalette) * 32, 32);
}
void PrepUnitInfoBg_Loop(Proc* proc) {
    const PrepUnitInfoBgProc* p = Backdrop(proc);
    // Uses the same base tile as the funds label. PrepUnitInfoBg_Init loads only the palette; the
    // image at that tile is the one PrepFunds_Init decompresses.
    if (p->shown) PutSprite(kLayer, p->x, p->y, gSprite_PrepUnitInfoBg, kPriority1 | kPrepFundsTile | kBackdropPalette << 12);
}

void PutItemLine(u16* at, Text* text, Unit* unit, int item, int useRule) {
    // One verdict colours both the name and the uses, so the two can't disagree.
    const bool usable = useRule ? CanUnitUseItemPrepScreen(unit, item) : IsItemDisplayUsable(unit, item);
    DrawIcon(at, GetItemIconId(item), kItemIconAttr);
    ClearText(text);
    Text_SetParams(text, 0, usable ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY);
    Text_DrawString(text, GetItemName(item));
    PutText(text, at + 2);
    PutNumberOrBlank(at + 11, usable ? TEXT_COLOR_SYSTEM_BLUE : TEXT_COLOR_SYSTEM_GRAY, Ostravel_ShownUses(item, unit));
}

}  // namespace

// The funds label: "funds" over 32 x 16 and a 16 x 16 tail; the backdrop: two 64 x 32 halves.
const u16 gSprite_PrepFunds[] = {2, 0x4000, 0x8000, 0, 0x0000, 0x4020, 8};
// 0xC040 is the size bits plus an x of 64, placing the second half right of the first; its tile 32
// follows the 8 x 4 tiles of the first.
const u16 gSprite_PrepUnitInfoBg[] = {2, 0x4000, 0xC000, 0, 0x4000, 0xC040, 32};

// The yield lets StartDrawPrepFundsSprite store the palette before PrepFunds_Init reads it.
const ProcCmd gProcScr_DrawPrepFundsSprite[] = {
    PROC_YIELD,
    PROC_CALL(PrepFunds_Init),
    PROC_REPEAT(PrepFunds_Loop),
    PROC_END,
};
const ProcCmd gProcScr_DrawUnitInfoBgSprites[] = {
    PROC_CALL(PrepUnitInfoBg_Init),
    PROC_REPEAT(PrepUnitInfoBg_Loop),
    PROC_END,
};

void SetupPrepItemScreenDisplay(int bg2Priority, const u16* bgConfig) {
    SetupBackgrounds(bgConfig);
    ResetText();
    ResetIconGraphics();
    LoadIconPalettes(4);
    LoadUiFrameGraphics();
    // The interface's sprites and their colours: the hands draw from them, and a fade out
    // before the screen left their palette black.
    LoadObjUIGfx();
    LoadHelpBoxGfx(nullptr, -1);
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 2);
    BG_SetPriority(2, bg2Priority);
    BG_SetPriority(3, 3);
}

int StepPrepItemSlot(int slot, int last, u16 keys, u16 repeated) {
    // An empty list has last = -1, and the slot is left alone.
    if (last < 0) return slot;
    if (repeated & DPAD_UP) {
        if (slot > 0) return slot - 1;
        // With last = 4, holding Up at slot 0 stays there, while a fresh press goes to 4; Down
        // mirrors this.
        return (keys & DPAD_UP) ? last : slot;
    }
    if (repeated & DPAD_DOWN) {
        if (slot < last) return slot + 1;
        return (keys & DPAD_DOWN) ? 0 : slot;
    }
    return slot;
}

int HandlePrepItemSlotHelp(Unit* unit, int slot, u16* help, u16 keys) {
    // Tested before opening, so that R on an open box closes it instead of opening it again. B
    // without a box falls through and returns 0, free for the caller.
    if (*help == 1 && (keys & (B_BUTTON | R_BUTTON))) {
        CloseHelpBox();
        *help = 0;
        return 1;
    }
    if (!(keys & R_BUTTON)) return 0;
    // An empty slot opens nothing, but R still counts as taken.
    if (const int item = unit->items[slot]) {
        StartItemHelpBox(16, slot * 16 + 72, item);
        *help = 1;
    }
    return 1;
}

int GetPrepWindowColour() { return (gPlaySt.config >> 2) & 3; }

void StartDrawPrepFundsSprite(int x, int y, int palette, Proc* parent) {
    PrepFundsSpriteProc* p = Funds(Proc_Start(gProcScr_DrawPrepFundsSprite, parent));
    p->x = x;
    p->y = y;
    p->palette = palette;
    // Stays hidden until ShowPrepFundsSpriteAt gives it a place.
    p->shown = 0;
}
void ShowPrepFundsSpriteAt(int x, int y) {
    // Without a running task the call does nothing; the hide and end calls behave alike.
    if (PrepFundsSpriteProc* p = Funds(Proc_Find(gProcScr_DrawPrepFundsSprite))) {
        p->x = x;
        p->y = y;
        p->shown = 1;
    }
}
void HidePrepFundsSprite() {
    if (PrepFundsSpriteProc* p = Funds(Proc_Find(gProcScr_DrawPrepFundsSprite))) p->shown = 0;
}
void EndDrawPrepFundsSprite() {
    if (Proc* p = Proc_Find(gProcScr_DrawPrepFundsSprite)) Proc_End(p);
}
void StartDrawPrepUnitInfoBgSprites(Proc* parent) {
    PrepUnitInfoBgProc* p = Backdrop(Proc_Start(gProcScr_DrawUnitInfoBgSprites, parent));
    p->x = p->y = 0;
    p->shown = 0;
}
void ShowUnitInfoBgSpritesAt(int x, int y) {
    if (PrepUnitInfoBgProc* p = Backdrop(Proc_Find(gProcScr_DrawUnitInfoBgSprites))) {
        p->x = x;
        p->y = y;
        p->shown = 1;
    }
}
void HideUnitInfoBgSprites() {
    if (PrepUnitInfoBgProc* p = Backdrop(Proc_Find(gProcScr_DrawUnitInfoBgSprites))) p->shown = 0;
}
void EndDrawPrepUnitInfoBgSprites() {
    if (Proc* p = Proc_Find(gProcScr_DrawUnitInfoBgSprites)) Proc_End(p);
}

void PutImg_PrepItemUseUnk(int vramOffset, int paletteSlot) {
    static const char* const kPalettes[4] = {"Pal_PrepWindowA", "Pal_PrepWindowB", "Pal_PrepWindowC", "Pal_PrepWindowD"};
    if (const void* img = Asset("Img_PrepWindow")) Decompress(img, HlvPtr<void>(kBgVram + (u32)vramOffset));
    // The colour is masked to 0-3, which keeps it inside the four names. This slot is a background
    // bank, whereas PutImg_PrepPopupWindow adds 16 for an object palette.
    if (const void* pal = Asset(kPalettes[GetPrepWindowColour()])) CopyToPaletteBuffer(pal, paletteSlot * 32, 32);
}

void PutImg_PrepPopupWindow(int vramOffset, int paletteSlot) {
    if (const void* img = Asset("Img_PrepPopupWindow")) Decompress(img, HlvPtr<void>(kObjVram + (u32)vramOffset));
    CopyToPaletteBuffer(HlvPtr<const void>(kUiFramePaletteD), (16 + paletteSlot) * 32, 32);
}

void PrepItemDrawPopupBox(int x, int y, int width, int height, int tileWord) { PopupBox(x, y, width, height, tileWord, true); }
// Takes the same walk as the drawing, so a change to the frame's layout keeps the count right.
int PrepPopupBoxSpriteCount(int width, int height) { return PopupBox(0, 0, width, height, 0, false); }

void DrawPrepScreenItems(u16* tileMap, Text* texts, Unit* unit, int useRule) {
    // Done before the unit is checked, so an invalid unit leaves an empty panel and not the
    // previous one's items.
    for (int r = 0; r < kItemsH; r++)
        for (int c = 0; c < kItemsW; c++) tileMap[r * 32 + c] = 0;
    // Stops at the first empty slot, so items behind a gap are not listed. 64 map entries are two
    // rows of 32.
    if (UNIT_IS_VALID(unit))
        for (int slot = 0; slot < 5 && unit->items[slot]; slot++)
            PutItemLine(tileMap + slot * 64, &texts[slot], unit, unit->items[slot], useRule);
    // Mask 1 sends only BG0, so the tile map passed in has to be BG0's.
    BG_EnableSyncByMask(1);
}

void DrawPrepScreenItemIcons(u16* tileMap, Unit* unit) {
    // Nothing is cleared here; for an invalid unit the map keeps its old content.
    if (!UNIT_IS_VALID(unit)) return;
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++)
        DrawIcon(tileMap + slot * 64, GetItemIconId(unit->items[slot]), kItemIconAttr);
    BG_EnableSyncByMask(1);
}
