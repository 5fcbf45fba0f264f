// Help-box sprites: the frame and text of a help box drawn entirely as sprites, the fixed
// label lines of item pages and the timed printing of the help text; the box dialogue (a
// talk box built the same way); and, through icon.h, the icon slots.
#pragma once
#include "game/engine/icon.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

struct HelpBoxSt {
    Font font;      // 0x00
    Text text[3];   // 0x18
    u16 oam2Base;   // 0x30: tile index + palette x 4096 of the help-box tiles
};
static_assert(offsetof(HelpBoxSt, text) == 0x18 && offsetof(HelpBoxSt, oam2Base) == 0x30);

// One help-box entry: the four neighbours, the point, the message and two routines.
struct HelpBoxInfo {
    const HelpBoxInfo* adjUp;
    const HelpBoxInfo* adjDown;
    const HelpBoxInfo* adjLeft;
    const HelpBoxInfo* adjRight;
    u8 xDisplay;
    u8 yDisplay;
    u16 msg;
    void (*redirect)(struct Proc* proc);
    void (*populate)(struct Proc* proc);
};
static_assert(sizeof(HelpBoxInfo) == 28 && offsetof(HelpBoxInfo, msg) == 18);

constexpr u32 kHelpBoxDefaultVram = 0x06013000;
constexpr int kHelpBoxDefaultPal = 5;
// The five frame pieces' offsets from the help-box VRAM base (tile 27 of five 32-tile rows).
extern const u16 gHelpBoxFramePieceOffsets[5];
// Where the frame pieces (two sets of five compressed images), the alternative palette and
// the help-box text palette lie in the cartridge.
constexpr u32 kRomHelpBoxFramePieces = 0x08BC1500;   // 10 words: set 0, then set 1
constexpr u32 kRomHelpBoxTextPalette = 0x08BC1540;

// Item info kinds of a help page.
enum : int {
    HB_EXTINFO_NONE = 0,
    HB_EXTINFO_WEAPON = 1,
    HB_EXTINFO_STAFF = 2,
    HB_EXTINFO_SAVEINFO = 3,
};
constexpr int kHelpBoxSaveSlotItem = 0xFFFE;
// The colours of a page's labels and values.
constexpr int kHelpBoxLabelColour = 8, kHelpBoxValueColour = 7;
// The box dialogue's A arrow: a tile of the help-box graphics and its colour.
constexpr int kHelpBoxArrowTile = 5 * 32 + 27, kHelpBoxArrowInk = 15;

// The values of the save-slot page (item kHelpBoxSaveSlotItem), given by the save menu before
// it opens the slot's help: the message id of the world-map place (0: none) and the leader's
// level (0 or less: none).
struct HelpBoxSaveSlotInfo {
    s16 locationMsg;
    s16 leaderLevel;
};
void SetHelpBoxSaveSlotInfo(int locationMsg, int leaderLevel);

// Box-dialogue configuration bits.
enum : u16 {
    BOXDIALOGUE_COLOR_1 = 0x01,
    BOXDIALOGUE_KEEP_OPEN = 0x02,
    BOXDIALOGUE_NO_SKIP = 0x08,
    BOXDIALOGUE_ALT = 0x10,
    BOXDIALOGUE_NO_CLOSE = 0x80,
};

// The help-box text printer (the intro proc hands over to it).
struct HelpBoxPrintProc {
    u8 header[41];
    u8 pad29[3];
    Font* font;           // 0x2C
    const char* string;   // 0x30
    Text* texts[3];       // 0x34
    u8 line;              // 0x40
    u8 clock;             // 0x41
    u8 delay;             // 0x42
    u8 perStep;           // 0x43
    u8 lineCount;         // 0x44: lines the text may use
    u8 firstLine;         // 0x45: where the body text starts
};
static_assert(offsetof(HelpBoxPrintProc, font) == 0x2C && offsetof(HelpBoxPrintProc, line) == 0x40 &&
              sizeof(HelpBoxPrintProc) <= 108);

struct HelpBoxIntroProc {
    u8 header[41];
    u8 pad29[3];
    int item;     // 0x2C: the item value (0xFFFE the save-slot page)
    int msgId;    // 0x30
    int kind;     // 0x34
};
static_assert(sizeof(HelpBoxIntroProc) <= sizeof(Proc));

// The second help-box proc: a box that grows to its size at a point, and shrinks on close.
struct HelpBoxAltProc {
    u8 header[41];
    u8 pad29[3];
    const HelpBoxInfo* info;   // 0x2C
    s16 x, y, w, h;            // 0x30: the box's final place and size
    s16 xFrom, yFrom, wFrom, hFrom;   // 0x38: where the growth starts
    s16 xCur, yCur, wCur, hCur;       // 0x40: drawn this frame
    s16 timer;                 // 0x48
    s16 timerMax;              // 0x4A
    int item;                  // 0x4C
    int msgId;                 // 0x50
    u8 closing;                // 0x54
};
static_assert(offsetof(HelpBoxAltProc, info) == 0x2C && sizeof(HelpBoxAltProc) <= 108);

// The box-dialogue proc.
struct BoxDialogueProc {
    u8 header[41];
    u8 pad29[3];
    const char* string;   // 0x2C: the message
    const char* cursor;   // 0x30
    s16 x, y;             // 0x34: the text area's top-left (pixels)
    s16 w, h;             // 0x38: its size
    u8 line;              // 0x3C
    u8 lineCount;         // 0x3D
    u8 clock;             // 0x3E
    u8 delay;             // 0x3F
    u8 perStep;           // 0x40
    u8 highlight;         // 0x41
    u8 waiting;           // 0x42: 1 while the A prompt waits
    u8 pauseTimer;        // 0x43
    u32 vram;             // 0x44
    s16 pal;              // 0x48
    u8 finished;          // 0x4A
};
static_assert(offsetof(BoxDialogueProc, string) == 0x2C && sizeof(BoxDialogueProc) <= 108);

extern const ProcCmd gProcScr_HelpBoxIntro[];
extern const ProcCmd gProcScr_HelpBoxTextScroll[];
extern const ProcCmd gProcScr_HelpBoxAlt[];
extern const ProcCmd gProcScr_HelpBoxLock[];
extern const ProcCmd gProcScr_BoxDialogue[];
extern const ProcCmd ProcScr_BoxDialogueDrawTextExt[];
extern const ProcCmd gProcScr_TalkBoxIdle[];

// Frame pieces, sprite font and text lines, palette (vram 0: the default place, palette -1:
// the default bank).
void LoadHelpBoxGfx(void* vram, int palette);
void LoadHelpBoxGfxTwoLines(void* vram, int palette);
void DisplayHelpBoxObj(int x, int y, int w, int h, int noTab);
int GetHelpBoxAltItemInfoKind(int item);
struct Proc* StartHelpBoxTextInit(int item, int msgId);
void ClearHelpBoxText();
// Prints the text's next line into each of the lines (at most 6), each centred in its width.
void HelpBoxDrawOneLineExt(Text* const* texts, int count, const char* string);
void StartHelpBoxAtPos(int x, int y, int msgId);
void StartHelpoxDirect(int msgId, struct Proc* parent);
struct Proc* StartHelpBoxAlt(const HelpBoxInfo* info);
void CloseHelpBoxAlt();
// The size and place a help box gets for a page kind and a point.
void GetHelpBoxAltRect(int kind, int textW, int textH, int pointX, int pointY, int* x, int* y, int* w, int* h);

// Box dialogue.
struct Proc* StartBoxDialogueAt(int x, int y, int msgId, struct Proc* parent);
struct Proc* StartBoxDialogueExt(int x, int y, int msgId, void* vram, int pal, struct Proc* parent);
void SetDialogueBoxConfig(u16 config);
u16 GetDialogueBoxConfig();
int IsBoxDialogueActive();
void EndAllBoxDialogue();
void GetBoxDialogueSize(const char* text, int* width, int* height);
int BoxDialogueInterpreter_Main(struct Proc* proc);
