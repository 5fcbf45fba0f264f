// Map popups: a centred one-line window built from a short instruction list (item got, gold
// got or stolen, item stolen, weapon broke, weapon level up, new ally, free messages), the
// second popup family (a message with an icon and a number or an item), and the brown text
// box that fades in, holds and fades out.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

struct PopupInstruction {
    u8 op;
    u8 pad[3];
    s32 arg;
};
static_assert(sizeof(PopupInstruction) == 8);

enum PopupOp : u8 {
    POPUP_OP_END = 0,
    POPUP_OP_SPACE = 1,
    POPUP_OP_ITEM_NAME = 2,
    POPUP_OP_ITEM_NAME_ARTICLE_1 = 3,
    POPUP_OP_ITEM_NAME_ARTICLE_0 = 4,
    POPUP_OP_UNIT_NAME = 5,
    POPUP_OP_MSG = 6,
    POPUP_OP_STR = 7,
    POPUP_OP_COLOR = 8,
    POPUP_OP_ITEM_ICON = 9,
    POPUP_OP_WTYPE_ICON = 10,
    POPUP_OP_NUM = 11,
    POPUP_OP_SOUND = 12,
};

struct PopupProc {
    u8 header[41];
    u8 pad29[3];
    const PopupInstruction* inst;   // 0x2C
    s16 duration;                   // 0x30: frames; < 0 waits for a key; 0 stays
    u8 xTile, yTile;                // 0x32: 255 centres
    u8 frameStyle;                  // 0x34
    u8 winX, winY, winW, winH;      // 0x35: the window's tiles
    u8 textColor;                   // 0x39
    s16 iconId;                     // 0x3A: -1 none
    u16 iconTile;                   // 0x3C
    u8 iconPal;                     // 0x3E
    u8 iconX;                       // 0x3F: pixels into the text
    u16 textWidth;                  // 0x40
    u16 song;                       // 0x42
    s16 clock;                      // 0x44
    u8 iconKind;                    // 0x46: the icon palette it uses (0 items, 1 weapon types)
};
static_assert(offsetof(PopupProc, inst) == 0x2C && offsetof(PopupProc, iconId) == 0x3A &&
              offsetof(PopupProc, song) == 0x42 && sizeof(PopupProc) <= 108);

extern const ProcCmd ProcScr_Popup[];
extern const ProcCmd ProcScr_Popup2[];
extern const ProcCmd ProcScr_GotItem[];
extern const ProcCmd ProcScr_BrownTextBox[];
extern const ProcCmd ProcScr_BrownTextBoxFadeInOut[];

extern const PopupInstruction PopupScr_GotItem[];
extern const PopupInstruction PopupScr_ItemWasPilfered[];
extern const PopupInstruction PopupScr_GotGold[];
extern const PopupInstruction PopupScr_GoldWasStole[];
extern const PopupInstruction PopupScr_StoleItem[];
extern const PopupInstruction PopupScr_ItemStolen[];
extern const PopupInstruction PopupScr_WpnBroken[];
extern const PopupInstruction PopupScr_WRankUp[];
extern const PopupInstruction PopupScr_NewAlly[];

// The popup's window for a list, as drawn: its width in pixels and the tiles it takes.
struct PopupLayout {
    int textWidth;    // pixels
    int tiles;        // a: the text's tiles
    int textStart;    // pixels into the first tile
    int x, y, w, h;   // the frame's tiles
};
PopupLayout GetPopupLayout(const PopupInstruction* list, int xTile, int yTile);

Proc* NewPopupCore(const PopupInstruction* list, int duration, int frameStyle, int iconTile, int iconPal, Proc* parent);
Proc* NewPopup_Simple(const PopupInstruction* list, int duration, int frameStyle, Proc* parent);
// A window with one message, playing the sound (0: none); blocking under parent, else in
// task tree 3.
void NewPopup_VerySimple(int message, int sound, Proc* parent);
void NewPopup_ItemGot(Proc* parent, Unit* unit, int item);
// The item-received popup: gold pseudo-items become the gold popup; the item goes into the
// inventory (a full one opens the send-to-convoy menu); blocking under parent.
void NewPopup_GeneralItemGot(Unit* unit, int item, Proc* parent);
// The gold-received popup: a player unit adds the amount to the party's gold (other factions
// show it stolen); blocking under parent.
void NewPopup_GoldGot(Proc* parent, Unit* unit, int amount);
void NewPopup_ItemStealing(int item, Proc* parent);
// The stolen item is the active unit's last item.
void NewPopup_ItemStealing(Proc* parent);
void NewPopup_NewAlly(Proc* parent, int charId);
// Whether an item id is one of the gold pseudo-items.
bool IsGoldPseudoItem(int itemId);

void NewPopup2_PlanA(Proc* parent, int iconId, int msgId);
void NewPopup2_PlanB(Proc* parent, int iconId, const char* text, int number, int msgId);
void NewPopup2_PlanD(Proc* parent, int item, int msgBefore, int msgAfter);
void NewPopup2_DropItem(Proc* parent, int item);
void NewPopup2_SendItem(Proc* parent, int item);

// A brown text box with the message at the pixel position, faded in and out; blocking.
void StartBrownTextBox(int message, int x, int y, Proc* parent);
// The box's width in tiles for a text width (pixels): at least 5.
int GetBrownTextBoxWidth(int textWidth);
// The new-ally popup for a character joining; blocking under parent.
void NewPopup_NewAlly(Proc* parent, int character);
