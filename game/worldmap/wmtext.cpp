// The world map's text box.
#include "game/worldmap/wmtext.h"
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/worldmap/gmhblank.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

constexpr int kMark = 8;
constexpr u8 kHblankTextBit = 0x01;
constexpr int kTalkColumn = 1, kTalkRow = 15, kTalkLines = 2, kPrintDelay = 4;

WmTextHandlerProc* Handler(Proc* proc) { return reinterpret_cast<WmTextHandlerProc*>(proc); }

constexpr int kPieces = 16;

void WmText_Init(Proc* proc) {
    Handler(proc)->mode = 0;
    Handler(proc)->shown = 0;
}

// The talk puts its own lines while it types; once it has ended the strip keeps the text.
void WmText_Loop(Proc* proc) {
    WmTextHandlerProc* handler = Handler(proc);
    if (!handler->shown || Proc_Find(gProcScr_Talk)) return;
    PutSprite(kWmTextLayer, 0, handler->mode == 1 ? kWmTextBottomY : 0, Sprite_WmText,
              kWmTextChr | kWmTextPalette << 12);
}

}  // namespace

// Piece c of line l: 32 x 16 (horizontal shape, size 2) at (16 + 32c, 17 + 16l), tiles from
// 64l + 4c (a line takes two rows of 32 tiles).
const u16 Sprite_WmText[1 + 3 * kPieces] = {
#define P(l, c) (u16)(0x4000 | (17 + 16 * (l))), (u16)(0x8000 | (16 + 32 * (c))), (u16)(64 * (l) + 4 * (c))
    kPieces, P(0, 0), P(0, 1), P(0, 2), P(0, 3), P(0, 4), P(0, 5), P(0, 6), P(0, 7),
    P(1, 0), P(1, 1), P(1, 2), P(1, 3), P(1, 4), P(1, 5), P(1, 6), P(1, 7),
#undef P
};

const ProcCmd ProcScr_WorldMapTextHandler[] = {
    PROC_NAME("WorldMapTextHandler"),
    PROC_MARK(kMark),
    PROC_CALL(WmText_Init),
    PROC_REPEAT(WmText_Loop),
    PROC_END,
};

WmTextHandlerProc* GetWmTextHandler() {
    return reinterpret_cast<WmTextHandlerProc*>(Proc_Find(ProcScr_WorldMapTextHandler));
}

void StartWmTextHandler(Proc* parent) { Proc_Start(ProcScr_WorldMapTextHandler, parent); }

void ShowWmText(int mode) {
    gWmHblankSt.status &= (u8)~kHblankTextBit;
    WmTextHandlerProc* handler = GetWmTextHandler();
    if (!handler) {
        PORT_LOG_LIMITED(4, "[worldmap] text box shown with no text-box task: nothing to show\n");
        return;
    }
    std::memset(HlvPtr<void>(kWmTextVram), 0, kWmTextVramBytes);
    handler->mode = (u8)mode;
    handler->shown = 1;
}

void HideWmText() {
    gWmHblankSt.status &= (u8)~kHblankTextBit;
    if (WmTextHandlerProc* handler = GetWmTextHandler()) handler->shown = 0;
}

// The message's talk flags are always the sprite-text set; the event's own are not needed.
void StartWmTextMsg(int message, int) {
    EndTalk();
    InitSpriteTalk(kWmTextChr, kTalkLines, kWmTextPalette);
    SetTalkFlag(TALK_FLAG_SPRITE);
    SetTalkFlag(TALK_FLAG_FLUSH);
    SetTalkFlag(TALK_FLAG_4);
    SetTalkFlag(TALK_FLAG_INSTANTSHIFT);
    StartTalkMsg(kTalkColumn, kTalkRow, message);
    SetTalkPrintDelay(kPrintDelay);
}
