// The display pieces the preparation item screens share: the funds label, the backdrop behind
// a unit's details, the two window images with the window-colour option, a window frame of
// sprites drawn anew each frame, and the panel listing a unit's five items.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Text;
struct Unit;

// The item screens' common set-up: backgrounds, text, icons (palettes from bank 4), frames and
// help-box graphics reset; BG priorities BG0 0, BG1 2, BG2 `bg2Priority`, BG3 3.
void SetupPrepItemScreenDisplay(int bg2Priority = 1, const u16* bgConfig = nullptr);
// Up and Down over slots 0 to last: repeats stop at the ends, a new press wraps.
int StepPrepItemSlot(int slot, int last, u16 keys, u16 repeated);

// The help of an inventory slot at the hand (16, slot x 16 + 72): with a box open (help 1) B or
// R closes it; R opens the slot's item help (nothing for an empty slot). 1 when the keys were
// taken.
int HandlePrepItemSlotHelp(Unit* unit, int slot, u16* help, u16 keys);

// The window colour: option bits 2-3 of the play state's configuration byte.
int GetPrepWindowColour();

struct PrepFundsSpriteProc {
    u8 header[41];
    u8 pad29[3];
    s32 x, y;        // 0x2C
    s32 palette;     // 0x34: object palette
    s32 shown;       // 0x38
};
static_assert(offsetof(PrepFundsSpriteProc, x) == 0x2C && offsetof(PrepFundsSpriteProc, shown) == 0x38);
struct PrepUnitInfoBgProc {
    u8 header[41];
    u8 pad29[3];
    s32 x, y;        // 0x2C
    s32 shown;       // 0x34
};
static_assert(offsetof(PrepUnitInfoBgProc, shown) == 0x34);

extern const ProcCmd gProcScr_DrawPrepFundsSprite[];
extern const ProcCmd gProcScr_DrawUnitInfoBgSprites[];
extern const u16 gSprite_PrepFunds[];
extern const u16 gSprite_PrepUnitInfoBg[];
constexpr int kPrepFundsTile = 384;

void StartDrawPrepFundsSprite(int x, int y, int palette, Proc* parent);
void ShowPrepFundsSpriteAt(int x, int y);
void HidePrepFundsSprite();
void EndDrawPrepFundsSprite();
void StartDrawPrepUnitInfoBgSprites(Proc* parent);
void ShowUnitInfoBgSpritesAt(int x, int y);
void HideUnitInfoBgSprites();
void EndDrawPrepUnitInfoBgSprites();

// The window image into background VRAM (an offset from its start) with the palette of the
// current window colour; the popup image into object VRAM with the fourth frame palette.
void PutImg_PrepItemUseUnk(int vramOffset, int paletteSlot);
void PutImg_PrepPopupWindow(int vramOffset, int paletteSlot);

// A window frame of 8 x 8 sprites spanning width + 1 by height + 1 tiles, for this frame only.
void PrepItemDrawPopupBox(int x, int y, int width, int height, int tileWord);
// The sprites a frame takes: the runs of its edges and interior in 32-, 16- and 8-pixel pieces.
int PrepPopupBoxSpriteCount(int width, int height);

// The unit's inventory: 12 x 10 tiles cleared from the tile-map position, one line per item,
// two tile rows apart. useRule set: greyed by the preparations' use rule, else by the display
// rule. The texts are five handles, one a line.
void DrawPrepScreenItems(u16* tileMap, Text* texts, Unit* unit, int useRule);
void DrawPrepScreenItemIcons(u16* tileMap, Unit* unit);
