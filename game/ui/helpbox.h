// The map interface's help boxes: one framed box of sprites at a time, explaining what the
// player points at; a move controller that walks it through a table of linked entries with
// the direction keys; and the small prompt sprite shown while help can be opened.
#pragma once
#include "game/engine/helpbox.h"
#include "port/types.h"

struct Proc;
struct ProcCmd;

// The help-box task's record; the move controller's record has the same layout, so entry
// callbacks read info and move key and write mid and item at the same places in both.
struct HelpBoxProc {
    u8 header[41];
    u8 pad29[3];
    const HelpBoxInfo* info;   // 0x2C
    s16 x, y, w, h;            // 0x30: drawn this frame
    s16 xStart, yStart;        // 0x38
    s16 xFinal, yFinal;        // 0x3C: the inner top-left corner
    s16 wStart, hStart;        // 0x40
    s16 wFinal, hFinal;        // 0x44
    s16 timer, timerMax;       // 0x48
    u16 mid;                   // 0x4C
    u16 item;                  // 0x4E
    u16 moveKey;               // 0x50
    u8 noLabel;                // 0x52
};
static_assert(offsetof(HelpBoxProc, info) == 0x2C && offsetof(HelpBoxProc, xStart) == 0x38 &&
              offsetof(HelpBoxProc, wFinal) == 0x44 && offsetof(HelpBoxProc, timer) == 0x48 &&
              offsetof(HelpBoxProc, mid) == 0x4C && offsetof(HelpBoxProc, item) == 0x4E &&
              offsetof(HelpBoxProc, moveKey) == 0x50 && offsetof(HelpBoxProc, noLabel) == 0x52);
static_assert(sizeof(HelpBoxProc) <= 108);

// The two signed tile offsets every entry's point is shifted by.
struct HelpBoxOrigin {
    s16 x, y;
};
static_assert(sizeof(HelpBoxOrigin) == 4);

extern const ProcCmd gProcScr_HelpBox[];
extern const ProcCmd gProcScr_HelpBoxMoveCtrl[];
extern const ProcCmd gProcScr_HelpPromptSpr[];

constexpr int kHelpBoxTimerLimit = 12;

// Builds (or rebuilds, gliding from the drawn rectangle) the box for an entry.
void StartHelpBoxExt(const HelpBoxInfo* info, int noLabel);
// A box for a message (or an item's description and stat lines) at a screen point.
void StartHelpBox(int x, int y, int msgId);
void StartItemHelpBox(int x, int y, int item);
// As StartHelpBox without the title tab and sounds; x and y both negative: at the hand.
void StartHelpBox_NoHelpSprite(int x, int y, int msgId);
// A new untabbed box growing in place at (x + 8, y + 8); an open box is ended first.
void StartHelpBoxExt_NoHelpSprite(int x, int y, int msgId);
// Close with the shrinking animation / end at once; both 0 when no box is open.
int CloseHelpBox();
int EndHelpBox();
// The move controller as a blocking child of parent, with an origin in tiles.
void StartMovingHelpBox(const HelpBoxInfo* info, Proc* parent);
void StartMovingHelpBoxExt(const HelpBoxInfo* info, Proc* parent, int originX, int originY);
// One move of the controller: 1 when the entry changed.
int TryRelocateHbUp(Proc* ctrl);
int TryRelocateHbDown(Proc* ctrl);
int TryRelocateHbLeft(Proc* ctrl);
int TryRelocateHbRight(Proc* ctrl);
// Populate callback of one-off item boxes.
void HbPopulate_AutoItem(Proc* box);
// The steps of building and drawing a box.
void UpdateHelpBoxDisplay(HelpBoxProc* box, int mode);
void SetHelpBoxInitPosition(HelpBoxProc* box, int x, int y);
void ResetHelpBoxInitSize(HelpBoxProc* box);
void ApplyHelpBoxContentSize(HelpBoxProc* box, int textWidth, int textHeight);
void ApplyHelpBoxPosition(HelpBoxProc* box, int x, int y);
int GetHelpBoxItemInfoKind(int item);
// The help prompt sprite; hidden while a box is open.
void StartHelpPromptSprite(int x, int y, int palette, Proc* parent);
void EndHelpPromptSprite();
