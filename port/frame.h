// The frame scheduler: scanlines, interrupts, DMA and input injection.
#pragma once
#include "port/types.h"

// The BIOS wait for the vertical blank: runs frames until the game's VBlank handler
// acknowledged one, at most four.
void VBlankIntrWait();
// One frame of the machine; may end the process through PortExit.
void PortRunFrame();
// One scanline.
void Line(int line);
// Delivers the pending enabled interrupts through the game's interrupt table.
void TakePending();
// The same, for the game's interrupt set-up routines right after they change the enables.
void PortIrqTakePending();
// DISPSTAT bits 0-2 for this line and HBlank state; the other bits are kept.
void SetDispstatFlags(int line, int inHBlank);
// Writes the channel's three registers and performs an immediate transfer.
void PortDmaSet(int channel, const void* source, void* destination, u32 control);
// Closes the key recording file, if one is being written.
void PortKeyRec_Close();

constexpr int kFrameLines = 228;
constexpr int kVisibleLines = 160;

// ---- Key injection (read from the environment at the first frame) ----

struct PortAutoPress {
    u32 mask, period, start, hold;
    int on;
};
// Room for a played-out chapter's presses; a longer script is cut at the room, and says so.
constexpr int kKeyScriptMax = 1024;
struct PortKeyScript {
    u32 frame[kKeyScriptMax];
    u32 mask[kKeyScriptMax];
    int count;
};
struct PortKeyFile {
    u16* masks;
    u32 count;
    u32 capacity;
};
constexpr u32 kKeyFileMax = 16777216;

// "mask,period,first frame[,hold frames]"; off unless at least three values and a period.
void PortAutoPress_Parse(const char* text, PortAutoPress* out);
u32 PortAutoPress_MaskAt(const PortAutoPress* press, u32 frame);
// "frame:mask" entries, each optionally followed by one ",". The entries after the first one
// that does not read, or past kKeyScriptMax, are left out with a line in the log.
void PortKeyScript_Parse(const char* text, PortKeyScript* out);
u32 PortKeyScript_MaskAt(const PortKeyScript* script, u32 frame);
// Appends the file's masks to `table` (zeroed, or an earlier table); 0, or -1 when the file
// cannot be opened.
int PortKeyFile_Read(const char* path, PortKeyFile* table);
u32 PortKeyFile_MaskAt(const PortKeyFile* table, u32 frame);
// Forgets the switches read and closes the recording, so the next frame reads them afresh.
void PortKeys_ResetForTest();
// The keys injected in the current frame.
u32 PortKeys_Injected();
