// Small library routines of the engine that the map animations use.
#include "game/mapanim/manim_lib.h"
#include <cstring>
#include "game/bmap/battle.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "port/hlv_globals.h"
#include "port/sound_driver.h"

// ---- Delayed calls ----

struct DelayedCallProc {
    u8 header[41];
    u8 pad29[3];
    void (*routine)();   // 0x2C
    s32 frames;          // 0x30
};
// The struct is laid over the storage that Proc_Start returns, so it must not outgrow Proc, or its
// fields would write into whatever lies behind it.
static_assert(offsetof(DelayedCallProc, routine) == 0x2C && sizeof(DelayedCallProc) <= sizeof(Proc));

static void DelayedCall_Loop(Proc* proc) {
    DelayedCallProc* p = reinterpret_cast<DelayedCallProc*>(proc);
    // The count drops before the test: 3 frames means the routine runs on the third pass, and 0 or
    // less means on the first.
    if (--p->frames > 0) return;
    if (p->routine) p->routine();
    Proc_Break(proc);
}

const ProcCmd ProcScr_DelayedCall[] = {
    PROC_REPEAT(DelayedCall_Loop),
    PROC_END,
};

void CallDelayed(void (*routine)(), int frames) {
    DelayedCallProc* p = reinterpret_cast<DelayedCallProc*>(Proc_Start(ProcScr_DelayedCall, PROC_TREE(3)));
    // When no proc can be had, the call is dropped and the caller is not told.
    if (!p) return;
    p->routine = routine;
    p->frames = frames;
}

// ---- Digits ----

void NumberToText8(int value, char* text8) {
    memset(text8, ' ', 8);
    unsigned v = value < 0 ? 0u : (unsigned)value;
    int at = 7;
    // The do loop gives 0 its one digit: seven blanks and '0'. Past eight digits the high ones are
    // lost, so 123456789 gives "23456789". No terminating zero is written.
    do {
        text8[at--] = (char)('0' + v % 10);
        v /= 10;
    } while (v && at >= 0);
}

void PutDigitsOrDashes(u16* map, const char* text8, int tileBase, int count, int dashes) {
    // More than 8 cells would make the text index 8 - count negative.
    if (count > 8) count = 8;
    for (int k = 0; k < count; k++) {
        u16* cell = map - (count - 1) + k;
        char c = text8[8 - count + k];
        if (dashes)
            *cell = (u16)(k >= count - 2 ? tileBase + 11 : tileBase + 10);
        else
            *cell = (u16)(c >= '0' && c <= '9' ? tileBase + (c - '0') : tileBase + 10);
    }
}

// ---- Palette animator ----

struct PaletteAnimatorProc {
    u8 header[41];
    u8 pad29[3];
    // Kept as a pointer, so the table must outlive the animator.
    const u16* colours;  // 0x2C
    s16 palette;         // 0x30
    s16 count;           // 0x32
    s16 period;          // 0x34
    s16 clock;           // 0x36
    s16 step;            // 0x38
    s16 direction;       // 0x3A
};
static_assert(offsetof(PaletteAnimatorProc, colours) == 0x2C && sizeof(PaletteAnimatorProc) <= sizeof(Proc));

static void PaletteAnimator_Put(PaletteAnimatorProc* p) {
    if (!p->colours || p->count <= 0) return;
    // One palette row of sixteen colours is written whatever the count; the source index wraps.
    // With count 32 and step 30 the row gets colours 30, 31 and 0 to 13.
    for (int k = 0; k < 16; k++) gPaletteBuffer[p->palette * 16 + k] = p->colours[(p->step + k) % p->count];
    EnablePaletteSync();
}

static void PaletteAnimator_Loop(Proc* proc) {
    PaletteAnimatorProc* p = reinterpret_cast<PaletteAnimatorProc*>(proc);
    // Clock 0 passes the test, so the first colours go in on the first pass and the next ones
    // `period` passes later.
    if (p->clock++ % p->period) return;
    PaletteAnimator_Put(p);
    // Adding count keeps the sum from going negative when running backwards: step 0 of 32 goes to
    // 31.
    p->step = (s16)((p->step + p->direction + p->count) % p->count);
}

const ProcCmd ProcScr_PaletteAnimator[] = {
    PROC_REPEAT(PaletteAnimator_Loop),
    PROC_END,
};

static Proc* StartPaletteAnimator(const u16* colours, int palette, int count, int period, int direction, Proc* parent) {
    PaletteAnimatorProc* p = reinterpret_cast<PaletteAnimatorProc*>(
        Proc_Start(ProcScr_PaletteAnimator, parent ? parent : PROC_TREE(3)));
    if (!p) return nullptr;
    p->colours = colours;
    p->palette = (s16)(palette & 31);
    // Count and period are divisors in the loop, so values below 1 are replaced here.
    p->count = (s16)(count > 0 ? count : 16);
    p->period = (s16)(period > 0 ? period : 1);
    p->clock = 0;
    p->step = 0;
    p->direction = (s16)direction;
    return reinterpret_cast<Proc*>(p);
}

Proc* StartPaletteAnimatorNormal(const u16* colours, int palette, int count, int period, Proc* parent) {
    return StartPaletteAnimator(colours, palette, count, period, 1, parent);
}
Proc* StartPaletteAnimatorReverse(const u16* colours, int palette, int count, int period, Proc* parent) {
    return StartPaletteAnimator(colours, palette, count, period, -1, parent);
}
void DeleteAllPaletteAnimator() { Proc_EndEach(ProcScr_PaletteAnimator); }

// ---- Sound ----

bool SoundEffectsSwitchedOff() { return gPlaySt.config & 0x02; }

int Screen2Pan(int x) {
    // Linear about the middle: x 0 gives -64, 120 gives 0, 180 gives 32; 240 would give 64 and is
    // held at 63.
    int pan = (x - 120) * 64 / 120;
    return pan < -64 ? -64 : pan > 63 ? 63 : pan;
}

void PlaySeUnlessOff(int song) {
    if (!SoundEffectsSwitchedOff()) sx4SongNumStart((u16)song);
}

void PlaySeSpacial(int song, int x) {
    if (SoundEffectsSwitchedOff()) return;
    sx4SongNumStart((u16)song);
    const SongTableRow* row = &SongTable()[(u16)song];
    if (row->playerRow >= kMPlayTableRows) return;
    MPlayInfo* player = MPlayTable()[row->playerRow].player;
    // Panning belongs to the player, not to the song. It is set after the start, and only if the
    // player now holds this song; otherwise another sound would be moved.
    if (player && player->song == row->header) sx4MPlayPanpotControl(player, 0xFFFF, (s8)Screen2Pan(x));
}

// ---- Dialogue screen ----

void ResetDialogueScreen() {
    EndTalk();
    ClearTalk();
    for (int slot = 0; slot < 4; slot++) EndFaceById(slot);
}

int DidBattleUnitBreakWeapon(BattleUnit* bu) { return bu && bu->weaponBroke; }
