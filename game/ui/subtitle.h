// The subtitle help line of the map's target selections: a hint that scrolls from right to
// left along the bottom of the screen over a darkened strip.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

extern const ProcCmd gProcScr_SubtitleHelp[];
extern const ProcCmd gProcScr_SubtitleHelpDarkener[];
struct SubtitleHelpProc {
    u8 header[41];
    u8 pad29[3];
    const char* text;   // 0x2C
    s16 offset;         // 0x30: 31 down to 0
    s16 entryStep;      // 0x32: 6 down to 0
    s16 counter;        // 0x34: chunks scrolled by
    s16 chunkCount;     // 0x36
};
static_assert(sizeof(SubtitleHelpProc) <= 108);

// The chunks of a text of that pixel width: (width + 16) / 32 + 1, at most the 8 the sprite
// strips hold.
int GetSubtitleHelpChunkCount(int width);
// The line's width is clipped to the screen's.
constexpr int kSubtitleHelpMaxWidth = 240;
// Nothing while the Subtitle Help option is off; returns 1 when a line was started.
int StartSubtitleHelpText(Proc* parent, const char* text);
void StartSubtitleHelp(Proc* parent, int msgId);
void EndSubtitleHelp();
bool IsSubtitleHelpActive();
