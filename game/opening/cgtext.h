// Picture text: a speech-bubble box drawn with sprites over a picture scene, its interpreter
// of the message codes, a name box and the yes/no choice.
#pragma once
#include "port/types.h"
#include "game/engine/text.h"

struct Proc;
struct ProcCmd;

// Text flags (SetCgTextFlags and the others).
enum CgTextFlag : u32 {
    CGTEXT_NO_BOX = 0x00001,
    CGTEXT_LEFT = 0x00002,
    CGTEXT_KEEP = 0x00004,
    CGTEXT_PAGE_CLEARS = 0x00008,
    CGTEXT_NO_SOUND = 0x00010,
    CGTEXT_NO_SPEEDUP = 0x00020,
    CGTEXT_NO_SKIP = 0x00040,
    CGTEXT_NO_FADE_IN = 0x00080,
    CGTEXT_ALT_ARROW = 0x00100,
    CGTEXT_ASK_EXIT = 0x00200,
    CGTEXT_NO_TAIL = 0x00400,
    CGTEXT_SPEED_MASK = 0x03800,
    CGTEXT_LAYER_MASK = 0x0C000,
    CGTEXT_NAME_BOX = 0x10000,
    CGTEXT_FADE_FACE = 0x20000,
    CGTEXT_TAIL_5 = 0x40000,
    CGTEXT_NO_HBLANK = 0x80000,
};

// The box's font, its six text lines, the state word (bits 0-4 the top row, 5-9 the row below
// the bottom, 10-31 the text flags) and the blend values its scanlines use.
struct CgTextSt {
    Font font;
    Text lines[6];
    u32 state;
    u16 blendControl;
    u16 blendAlpha;
};
static_assert(sizeof(CgTextSt) == 80);
extern CgTextSt gCgTextSt;
// The speaking face slot (1: slot 1, else slot 0).
extern u8 gCgTextSpeakerFace;

extern const ProcCmd gProcScr_CgTextMain[];
extern const ProcCmd gProcScr_CgTextInterpreter[];

// Starts the box at anchor (x, y) tiles, width x height tiles (negative: from the text), with
// message `message`, its font at `vram` (null: 0x06013000) in OBJ palette 16 + `palette` (5
// when negative). A box that exists takes the new message.
struct Proc* StartCgText(int x, int y, int width, int height, int message, void* vram, int palette,
                         struct Proc* parent);
void SetCgTextFlags(int flags);
void SetCgTextFlag(int flag);
void ClearCgTextFlag(int flag);
u32 GetCgTextFlagsNow();
void SetCgTextBlendControl(int firstTargets, int secondTargets);
void EndCgText();
int CgTextExists();
void FadeOutCgText();
void CgText_OnHBlank();
// The box's size (tiles) for a text: the widest line (8 more for one ending in a wait code),
// the tallest page at 16 pixels a line.
void GetCgTextBoxDimensions(const char* text, int* width, int* height);
// The name a text starts with (0x80 0x23 NAME newline): copies at most 31 bytes and returns
// where the text goes on, or null when it starts with none.
const char* GetCgTextName(const char* text, char* name32);
