// The save menu's control: the main menu, the slot list, copies, erasures, the new game, the
// Extras list and its slot choice, and the post-chapter save.
#include "game/save/savemenu.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/helpbox.h"
#include "game/engine/menu.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/save/gamesave.h"
#include "game/save/savedata.h"
#include "game/save/savedraw.h"
#include "game/bmap/bmst.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "game/engine/gamectrl.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_options.h"

namespace {

// Labels of the menu's script.
enum {
    // These numbers are names, not positions: Proc_Goto searches the script for the label, so the
    // blocks may stand in another order than the values.
    SM_INIT = 0, SM_DIFFICULTY = 1, SM_MAIN = 2, SM_TO_SLOTS = 3, SM_TO_MAIN = 4, SM_SLOTS = 5, SM_FLIP = 6,
    SM_TO_EXTRAS = 8, SM_EXTRAS = 9, SM_EXTRAS_TO_MAIN = 10, SM_TO_EXTRA_SLOTS = 11, SM_EXTRA_SLOTS = 12,
    SM_EXTRA_SLOTS_TO_EXTRAS = 13, SM_EXTRA_SCREEN = 14, SM_LEAVE = 15, SM_LEAVE_SLOW = 17,
    SM_LEAVE_FAST = 18, SM_FROM_PREP = 20,
};

// Sounds.
constexpr int kSongCursor = 102, kSongYesNo = 103, kSongChoose = 106, kSongBack = 107, kSongRefused = 108;
constexpr int kSongWritten = 96;
// Messages.
constexpr int kMsgContinueLosesSuspend = 2178;
constexpr int kMsgNoBonusClaim = 2193, kMsgNoExtraMap = 2194, kMsgNoFreeMap = 2197;

// SaveDrawScrollEase reaches 0 at exactly this frame; another length here would end a slide with
// the list still off its place.
constexpr int kScrollFrames = 14;
// Only a flip that ends in the main menu runs this long. The others leave
// SaveMenuWaitSlotBoxScrolling at frame 32.
constexpr int kFlipFrames = 48;

// The menu's record lies over the task's own storage, so the cast holds only for a task started
// from one of the two save menu scripts.
SaveMenuProc* Menu(Proc* proc) { return reinterpret_cast<SaveMenuProc*>(proc); }

u16 NewKeys() { return gKeyStatusPtr->newKeys; }
// Held keys come back here from time to time; cursors use it to move, while choices use NewKeys so
// that a held A cannot run through several screens.
u16 RepeatedKeys() { return gKeyStatusPtr->repeatedKeys; }

// The range test comes first, so an index outside the slots counts as not valid and never reaches
// IsSaveValid. A false result therefore doesn't prove that the slot is an existing empty one.
bool SlotValid(int slot) { return slot >= 0 && slot < kGameSaveSlotCount && IsSaveValid(slot); }
bool HasSuspend(const SaveMenuProc* menu) { return menu->resumeState == kSaveMenuResumeOk; }

// Moves a cursor through `count` rows; wraps only on a fresh press.
bool MoveRowCursor(u8* cursor, int count) {
    // An empty list has no row to stand on, and the wrap to count - 1 would give -1.
    if (count <= 0) return false;
    int c = *cursor;
    // With 5 rows, holding Down stops at row 4; letting go and pressing again goes to row 0. Up
    // wins when both directions are held.
    if (RepeatedKeys() & DPAD_UP) {
        if (c > 0) c--;
        else if (NewKeys() & DPAD_UP) c = count - 1;
    } else if (RepeatedKeys() & DPAD_DOWN) {
        if (c < count - 1) c++;
        else if (NewKeys() & DPAD_DOWN) c = 0;
    }
    // A list of one row wraps onto itself: no sound is played, and the false result lets the
    // caller still look at A and B in this frame.
    if (c == *cursor) return false;
    *cursor = (u8)c;
    PlayUiSoundEffect(kSongCursor);
    return true;
}

// Setting helpBox hands the keys to BoxKeys until the box is closed.
void OpenHelp(SaveMenuProc* menu, int x, int y, int msg) {
    LoadHelpBoxGfx(nullptr, -1);
    StartHelpBoxAtPos(x, y, msg);
    menu->helpBox = 1;
}

// CloseYesNo also comes through here when the question was opened without a message, so this runs
// with no help box up too.
void CloseHelp(SaveMenuProc* menu) {
    CloseHelpBoxAlt();
    menu->helpBox = 0;
}

// The directions are left out, so a cursor key neither closes a box nor moves the list behind it.
constexpr u16 kHelpCloseKeys = A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON | R_BUTTON | L_BUTTON;

// ---- Set-up ----

void SaveMenu_Init(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    SetupBackgrounds(nullptr);
    SetDefaultColorEffects();
    SaveMenuInitSubSelText();
    // Each rebuild of the screen starts with no box open and both counters at 0. A scrollFrame
    // left at 10 would cut the next slide to 4 frames, and a flipFrame past 8 would skip the
    // reading of the slots. Cursors, operation and slide offsets are kept.
    menu->yesNo = 0;
    menu->helpBox = 0;
    menu->flipFrame = 0;
    menu->scrollFrame = 0;
}

void SaveMenu_InitScreen(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    // The state is set to Ok before the slots are read, because SaveMenuReadSlotData tests it
    // after its loop to decide whether suspendSlot is kept. The drawing task starts last, once the
    // record it reads has been filled.
    menu->resumeState = kSaveMenuResumeOk;
    SaveMenuReadSlotData(menu);
    StartSaveDraw(proc);
}

void SaveMenu_LoadExtraMenuGraphics(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    // The option masks must be built first: both branches below look rows up in mainBits.
    InitSaveMenuChoice(menu);
    // No chosen Extra means a fresh entry: row 0, the main list on screen (offset 0) and the other
    // two lists 220 pixels off it.
    if (menu->chosenExtra == 0) {
        menu->jumpLabel = SM_MAIN;
        menu->currentSlot = 0;
        menu->mainCursor = 0;
        menu->copySource = kSaveMenuNoSlot;
        menu->operation = (u16)SaveMenuGetBitfile(menu->mainBits, 0);
        menu->scrollMain = 0;
        menu->scrollSlots = kSaveDrawScrollWidth;
        menu->scrollExtras = kSaveDrawScrollWidth;
    } else {
        // Back from an Extras screen: the cursor stays on Extras.
        int at = SaveMenuGetBitfileByMask(menu->mainBits, SAVEMENU_EXTRAS);
        // The Extras row depends on how many options stand before it, so it is looked up again.
        // The slide offsets are left to SaveMenuPostExtraMiscScreen, which the script calls after
        // the fade.
        menu->mainCursor = (u8)(at < 0 ? 0 : at);
        menu->operation = SAVEMENU_EXTRAS;
    }
}

void SaveMenu_FadeIn(Proc*) { NewFadeIn(8); }
void SaveMenu_FadeInSlow(Proc*) { NewFadeIn(4); }
// PROC_WHILE holds the script as long as this is nonzero, so one test serves fades in both
// directions.
u32 SaveMenu_FadeRuns(Proc*) { return FadeInExists() || FadeOutExists() ? 1 : 0; }
u32 SaveMenu_MusicRuns(Proc*) { return IsMusicProc2Running() || MusicProc4Exists() ? 1 : 0; }
// The target is read when the fade and the music are done, so it must be set by an earlier step of
// the script.
void SaveMenu_JumpToTarget(Proc* proc) { Proc_Goto(proc, Menu(proc)->jumpLabel); }

// ---- Main menu ----

void SaveMenu_CtrlLoop(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    // A cursor move uses up the frame, so A pressed together with a direction does nothing.
    // operation follows the cursor even before anything is chosen.
    if (MoveRowCursor(&menu->mainCursor, menu->mainCount)) {
        menu->operation = (u16)SaveMenuGetBitfile(menu->mainBits, menu->mainCursor);
        return;
    }
    if (NewKeys() & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        // The flag is stored alone, without the operation. PostSaveMenuHandler knows a leave from
        // the main menu by this exact value.
        menu->operation = SAVEMENU_LEFT_WITH_B;
        Proc_Goto(proc, SM_LEAVE_FAST);
        return;
    }
    if (!(NewKeys() & A_BUTTON)) return;
    PlayUiSoundEffect(kSongChoose);
    int op = SaveMenuGetBitfile(menu->mainBits, menu->mainCursor);
    // A row without an option gives -1, which becomes 0 and ends in the default case.
    menu->operation = (u16)(op < 0 ? 0 : op);
    // Each choice from the main menu starts without a copy source, so the first A of a copy picks
    // the source and not the target.
    menu->copySource = kSaveMenuNoSlot;
    switch (menu->operation) {
    case SAVEMENU_RESUME:
        // The slot byte is file data: outside the slots no box is raised.
        menu->resumeNoSlotBox = menu->suspendSlot >= kGameSaveSlotCount;
        // When the slot byte is outside the slots, currentSlot keeps its earlier value, and
        // resumeNoSlotBox tells the two cases apart.
        if (!menu->resumeNoSlotBox) menu->currentSlot = menu->suspendSlot;
        menu->jumpLabel = SM_TO_SLOTS;
        Proc_Goto(proc, SM_TO_SLOTS);
        return;
    case SAVEMENU_CONTINUE:
    case SAVEMENU_COPY:
    case SAVEMENU_ERASE: {
        int last = ReadLastGameSaveId();
        // The id comes from save data and may name no slot; the search then starts at slot 0.
        if (last < 0 || last >= kGameSaveSlotCount) last = 0;
        // The last used slot is taken if it holds a game, else the next one that does. With three
        // slots, last = 1 and only slot 0 in use, the search goes 1, 2, 0.
        int slot = SaveMenuModifySaveSlot(last, 1, 1);
        if (slot >= 0) menu->currentSlot = (u8)slot;
        Proc_Goto(proc, SM_TO_SLOTS);
        return;
    }
    case SAVEMENU_NEWGAME: {
        // The same search for an empty slot, starting where the cursor last stood.
        int slot = SaveMenuModifySaveSlot(menu->currentSlot, 0, 1);
        if (slot < 0) {
            // No empty slot (the option is not offered then).
            PlayUiSoundEffect(kSongRefused);
            return;
        }
        menu->currentSlot = (u8)slot;
        // The music is lowered for the difficulty screen; SaveMenu_PostDifficulty raises it from
        // 192 to 256 again on a cancel.
        StartBgmVolumeChange(256, 192, 16, nullptr);
        Proc_Goto(proc, SM_DIFFICULTY);
        return;
    }
    case SAVEMENU_EXTRAS:
        menu->extraCursor = 0;
        Proc_Goto(proc, SM_TO_EXTRAS);
        return;
    default: return;
    }
}

// ---- Slides between the lists ----

// One frame of a 14-frame slide: `in` goes from 220 to 0, `out` from 0 to 220.
bool SlideStep(SaveMenuProc* menu, s16* in, s16* out) {
    // The counter is raised before use, so the first frame is k = 1: the ease gives 169 * 220 /
    // 196 = 189, and the leaving list stands at 220 - 189 = 31. At k = 14 the two are exactly 0
    // and 220.
    int k = ++menu->scrollFrame;
    if (k > kScrollFrames) k = kScrollFrames;
    if (in) *in = (s16)SaveDrawScrollEase(k);
    if (out) *out = (s16)(kSaveDrawScrollWidth - SaveDrawScrollEase(k));
    if (k < kScrollFrames) return false;
    // The counter is shared by all slides and must be back at 0 before the next one starts.
    menu->scrollFrame = 0;
    return true;
}

enum { SLIDE_MAIN, SLIDE_SLOTS, SLIDE_EXTRAS };
// The pointer leads into the menu's record, so SlideStep moves the list the drawing task shows.
// Any value other than the first two means the Extras list.
s16* SlideOffset(SaveMenuProc* menu, int which) {
    return which == SLIDE_MAIN ? &menu->scrollMain : which == SLIDE_SLOTS ? &menu->scrollSlots : &menu->scrollExtras;
}

// A slide bringing list In on screen and list Out off it, then the label Next.
template <int In, int Out, int Next>
void SaveMenu_Slide(Proc* proc) {
    // Script entries take a plain function of one Proc*, so the two lists and the next label are
    // template arguments and each slide is a function of its own. PROC_REPEAT calls it every frame
    // until the Proc_Goto.
    SaveMenuProc* menu = Menu(proc);
    if (SlideStep(menu, SlideOffset(menu, In), SlideOffset(menu, Out))) Proc_Goto(proc, Next);
}

// ---- Difficulty ----

void SaveMenu_DifficultyFadeOut(Proc*) { NewFadeOut(8); }
void SaveMenu_HideLayers(Proc* proc) {
    // The picture is taken down before another screen is built. The choice is preset to cancel, so
    // if SaveMenu_SetDifficultyChoice is never called, the player comes back to the main menu.
    EndSaveDraw();
    Menu(proc)->difficulty = SAVEMENU_DIFF_CANCEL;
}
void SaveMenu_StartDifficulty(Proc* proc) { NewNewGameDifficultySelect(proc); }
void SaveMenu_RebuildScreen(Proc* proc) {
    // Unlike SaveMenu_InitScreen this doesn't set resumeState first, and it doesn't build the
    // option lists again.
    SaveMenu_Init(proc);
    SaveMenuReadSlotData(Menu(proc));
    StartSaveDraw(proc);
}
void SaveMenu_PostDifficulty(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    // A cancel needs no new offsets: the main list was on screen when New Game was chosen, and
    // nothing has slid since.
    if (menu->difficulty == SAVEMENU_DIFF_CANCEL) {
        StartBgmVolumeChange(192, 256, 16, nullptr);
        Proc_Goto(proc, SM_MAIN);
        return;
    }
    // There is no slide here; the slot list is put straight in place. operation is still the new
    // game and currentSlot the empty slot found before.
    menu->scrollMain = kSaveDrawScrollWidth;
    menu->scrollSlots = 0;
    Proc_Goto(proc, SM_SLOTS);
}

// ---- Slot list ----

void CloseYesNo(SaveMenuProc* menu) {
    // The answer is wiped here, so a caller that needs it must read yesNo first.
    menu->yesNo = 0;
    CloseHelp(menu);
    SaveMenuDrawSubSelBox(menu, 0);
}

void OpenYesNo(SaveMenuProc* menu, int msg, int x, int y) {
    // 1 is yes and 2 is no. The box opens on no, so a second quick A doesn't confirm.
    menu->yesNo = 2;
    if (msg) OpenHelp(menu, x, y, msg);
    // BoxKeys looks at helpBox before yesNo; left at 1, the first key would close the warning
    // instead of answering the question.
    menu->helpBox = 0;   // the warning stays while the box asks
    SaveMenuDrawSubSelBox(menu, 1);
}

void StartFlip(Proc* proc) {
    Menu(proc)->flipFrame = 0;
    Proc_Goto(proc, SM_FLIP);
}

// The test below needs both halves: SlotValid is also false for an index outside the slots, and
// such an index must not be written to. On a refusal no label is set, so the slot list goes on.
void WriteNewGameAndFlip(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    // Only onto an empty slot, checked when the game is written.
    if (!SlotValid(menu->currentSlot) && menu->currentSlot < kGameSaveSlotCount) {
        SaveMenuWriteNewGame(menu);
        PlayUiSoundEffect(kSongWritten);
        // operation stays the new game during the flip, which makes the flip leave the menu at
        // frame 32.
        StartFlip(proc);
    } else {
        PlayUiSoundEffect(kSongRefused);
    }
}

// The save is gone before the flip begins; the menu's own slot data is refreshed at frame 8 of it.
void EraseAndFlip(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    if (SlotValid(menu->currentSlot)) {
        InvalidateGameSave(menu->currentSlot);
        StartFlip(proc);
    } else {
        PlayUiSoundEffect(kSongRefused);
    }
}

void ExecSaveMenuMiscOption(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    // Read before CloseYesNo, which sets yesNo to 0 and would turn each answer into a no.
    bool yes = menu->yesNo == 1;
    CloseYesNo(menu);
    if (!yes) {
        PlayUiSoundEffect(kSongBack);
        return;
    }
    PlayUiSoundEffect(kSongChoose);
    switch (menu->operation) {
    case SAVEMENU_CONTINUE:
        // The suspend save is lost when the game is read: its icon goes.
        menu->resumeState = kSaveMenuResumeNone;
        // The game itself is read in PostSaveMenuHandler, after the fade-out.
        Proc_Goto(proc, SM_LEAVE_FAST);
        return;
    case SAVEMENU_NEWGAME: WriteNewGameAndFlip(proc); return;
    case SAVEMENU_ERASE: EraseAndFlip(proc); return;
    case SAVEMENU_POSTCHAPTER:
        // Occupied slots are accepted here and overwritten; the question just answered is the only
        // guard.
        WriteGameSave(menu->currentSlot);
        PlayUiSoundEffect(kSongWritten);
        StartFlip(proc);
        return;
    case SAVEMENU_EXTRAS:
        // The game is read before the label is set, because the bonus claim screen opens from
        // inside the menu. The other Extras end the menu instead.
        ReadGameSave(menu->currentSlot);
        if (menu->chosenExtra == SAVEEXTRA_BONUSCLAIM) Proc_Goto(proc, SM_EXTRA_SCREEN);
        else Proc_Goto(proc, SM_LEAVE_FAST);
        return;
    default: return;
    }
}

// While a help box or the yes/no box is open only they take keys; true when one is open.
bool BoxKeys(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    if (menu->helpBox) {
        // The key that closes the box does nothing else: the function still returns true, so an A
        // is not also taken as a choice in the list.
        if (NewKeys() & kHelpCloseKeys) CloseHelp(menu);
        return true;
    }
    if (!menu->yesNo) return false;
    if (NewKeys() & (DPAD_LEFT | DPAD_RIGHT)) {
        // With two answers Left and Right do the same thing, and the line is drawn again to show
        // the new one.
        menu->yesNo = menu->yesNo == 1 ? 2 : 1;
        PlayUiSoundEffect(kSongYesNo);
        SaveMenuDrawSubSelBox(menu, 1);
    } else if (NewKeys() & A_BUTTON) {
        ExecSaveMenuMiscOption(proc);
    } else if (NewKeys() & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        CloseYesNo(menu);
    }
    // True also when no key was pressed, so the list stays still for as long as the question is
    // open.
    return true;
}

void LoadSaveMenuInfoFor(SaveMenuProc* menu) {
    // An empty slot has nothing to show. Returning before helpBox is set matters, since BoxKeys
    // would otherwise wait for a box that isn't there.
    if (!SlotValid(menu->currentSlot)) {
        PlayUiSoundEffect(kSongRefused);
        return;
    }
    LoadSaveMenuInfo(menu->currentSlot);
    // The info box is closed by the same keys as a help box.
    menu->helpBox = 1;
}

void SlotListA(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    int slot = menu->currentSlot;
    // A break leads to the refused sound at the end; a return means that the press was dealt with.
    switch (menu->operation) {
    case SAVEMENU_RESUME:
        PlayUiSoundEffect(kSongChoose);
        Proc_Goto(proc, SM_LEAVE_FAST);
        return;
    case SAVEMENU_CONTINUE:
        if (!SlotValid(slot)) break;
        PlayUiSoundEffect(kSongChoose);
        // Reading a game costs the suspend save, so the player is asked only when there is one.
        if (HasSuspend(menu)) OpenYesNo(menu, kMsgContinueLosesSuspend, 48, 48);
        else Proc_Goto(proc, SM_LEAVE_FAST);
        return;
    case SAVEMENU_NEWGAME:
        if (SlotValid(slot)) break;
        // The same rule for a new game, but asked without a message. With no suspend save the game
        // is written at once.
        if (HasSuspend(menu)) {
            PlayUiSoundEffect(kSongChoose);
            OpenYesNo(menu, 0, 0, 0);
        } else {
            WriteNewGameAndFlip(proc);
        }
        return;
    case SAVEMENU_COPY:
        if (menu->copySource == kSaveMenuNoSlot) {
            if (!SlotValid(slot)) break;
            // A copy needs an empty slot as well as a source, so the source is refused when none
            // is free. The search starts at the source and goes forward: from slot 0 with 1 and 2
            // empty, the cursor lands on 1.
            int target = SaveMenuModifySaveSlot(slot, 0, 1);
            if (target < 0) break;
            PlayUiSoundEffect(kSongChoose);
            // The first A ends here; the stored source makes the second A copy onto the slot under
            // the cursor.
            menu->copySource = (u8)slot;
            menu->currentSlot = (u8)target;
            return;
        }
        // Only onto an empty slot other than the source.
        if (SlotValid(slot) || slot == menu->copySource || !SlotValid(menu->copySource)) break;
        PlayUiSoundEffect(kSongWritten);
        CopyGameSave(menu->copySource, slot);
        // Cleared only after the copy has used it. The next A then picks a new source, if copying
        // is still possible after the flip.
        menu->copySource = kSaveMenuNoSlot;
        StartFlip(proc);
        return;
    case SAVEMENU_ERASE:
        if (!SlotValid(slot)) break;
        PlayUiSoundEffect(kSongChoose);
        OpenYesNo(menu, 0, 0, 0);
        return;
    // No test of the slot: a finished chapter may go onto an empty or a used one, so the question
    // is always asked.
    case SAVEMENU_POSTCHAPTER:
        PlayUiSoundEffect(kSongChoose);
        OpenYesNo(menu, 0, 0, 0);
        return;
    default: break;
    }
    PlayUiSoundEffect(kSongRefused);
}

void SaveMenu_SaveSlotSelectLoop(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    // Boxes come first; the list sees keys only when none is open.
    if (BoxKeys(proc)) return;
    if (NewKeys() & SELECT_BUTTON) {
        LoadSaveMenuInfoFor(menu);
        return;
    }
    if (RepeatedKeys() & DPAD_UP) {
        if (SaveMenuTryMoveSaveSlotCursor(menu, -1)) PlayUiSoundEffect(kSongCursor);
        return;
    }
    if (RepeatedKeys() & DPAD_DOWN) {
        if (SaveMenuTryMoveSaveSlotCursor(menu, 1)) PlayUiSoundEffect(kSongCursor);
        return;
    }
    if (NewKeys() & A_BUTTON) {
        SlotListA(proc);
        return;
    }
    if (!(NewKeys() & B_BUTTON)) return;
    PlayUiSoundEffect(kSongBack);
    // During a copy, B takes back only the source and puts the cursor on it again; a second B
    // leaves the list.
    if (menu->copySource != kSaveMenuNoSlot) {
        menu->currentSlot = menu->copySource;
        menu->copySource = kSaveMenuNoSlot;
        return;
    }
    if (menu->operation == SAVEMENU_POSTCHAPTER) {
        // The flag is added to the operation rather than replacing it, so PostSaveMenuHandler can
        // tell this leave from one by the main menu. SM_TO_MAIN is no choice here: it stands
        // before the post-chapter entry, out of reach of its label search.
        menu->operation |= SAVEMENU_LEFT_WITH_B;
        Proc_Goto(proc, SM_LEAVE_SLOW);
        return;
    }
    Proc_Goto(proc, SM_TO_MAIN);
}

// Whether the operation can still be done on some slot.
bool OperationPossible(const SaveMenuProc* menu) {
    // Operations are single bits of mainBits, so InitSaveMenuChoice must have run after the
    // change. Erasing the last game removes the erase bit, and a copy into the last empty slot
    // removes the copy bit.
    switch (menu->operation) {
    case SAVEMENU_CONTINUE:
    case SAVEMENU_ERASE: return (menu->mainBits & menu->operation) != 0;
    case SAVEMENU_COPY: return (menu->mainBits & SAVEMENU_COPY) != 0;
    default: return false;
    }
}

void SaveMenuWaitSlotBoxScrolling(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    int f = menu->flipFrame++;
    // The save data changed before the flip began; the menu's record, and so the picture, takes it
    // over only now.
    if (f == 8) SaveMenuReadSlotData(menu);
    // The option lists are built again before any decision, because OperationPossible reads them.
    if (f == 32) {
        InitSaveMenuChoice(menu);
        if (menu->operation == SAVEMENU_NEWGAME) {
            Proc_Goto(proc, SM_LEAVE_FAST);
            return;
        }
        // The post-chapter save is done after one write and has no main menu to return to.
        if (menu->operation == SAVEMENU_POSTCHAPTER) {
            Proc_Goto(proc, SM_LEAVE_SLOW);
            return;
        }
        if (OperationPossible(menu)) {
            // After a copy the cursor stays on the copied-to slot; else the next valid slot.
            if (menu->operation != SAVEMENU_COPY || !SlotValid(menu->currentSlot)) {
                // After erasing slot 1 with slots 0 and 2 in use, the cursor goes on to slot 2.
                int slot = SaveMenuModifySaveSlot(menu->currentSlot, 1, 1);
                if (slot >= 0) menu->currentSlot = (u8)slot;
            }
            menu->flipFrame = 0;
            Proc_Goto(proc, SM_SLOTS);
        }
        // When the operation is no longer possible nothing is set here, and the counter runs on to
        // 48.
        return;
    }
    if (f >= kFlipFrames) {
        menu->flipFrame = 0;
        // The main list may have lost or gained rows, so the cursor goes to the first and
        // operation is taken from the new mask.
        menu->mainCursor = 0;
        menu->operation = (u16)SaveMenuGetBitfile(menu->mainBits, 0);
        Proc_Goto(proc, SM_TO_MAIN);
    }
}

// ---- Extras ----

void SaveMenu_ExtraMenuLoop(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    if (MoveRowCursor(&menu->extraCursor, menu->extraCount)) return;
    if (NewKeys() & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        // 0 stands for no Extra; a nonzero value would make SaveMenu_LoadExtraMenuGraphics take
        // the way back from an Extra's screen.
        menu->chosenExtra = 0;
        Proc_Goto(proc, SM_EXTRAS_TO_MAIN);
        return;
    }
    if (!(NewKeys() & A_BUTTON)) return;
    PlayUiSoundEffect(kSongChoose);
    int extra = SaveMenuGetBitfile(menu->extraBits, menu->extraCursor);
    menu->chosenExtra = (u8)(extra < 0 ? 0 : extra);
    switch (menu->chosenExtra) {
    case SAVEEXTRA_SOUNDROOM:
        // The script waits for the music tasks under SM_EXTRA_SCREEN, so the change is over before
        // the new screen starts.
        ChangeBgm(0, 256, 0, 24, nullptr);
        Proc_Goto(proc, SM_EXTRA_SCREEN);
        return;
    case SAVEEXTRA_SUPPORT:
        ChangeBgm(9, 256, 256, 24, nullptr);
        Proc_Goto(proc, SM_EXTRA_SCREEN);
        return;
    case SAVEEXTRA_OPTIONS: Proc_Goto(proc, SM_EXTRA_SCREEN); return;
    case SAVEEXTRA_FREEMAP:
    case SAVEEXTRA_BONUSCLAIM: {
        int last = ReadLastGameSaveId();
        // Any slot in range will do, even an empty one; whether it fits the Extra is tested when A
        // is pressed.
        menu->currentSlot = (u8)(last >= 0 && last < kGameSaveSlotCount ? last : 0);
        Proc_Goto(proc, SM_TO_EXTRA_SLOTS);
        return;
    }
    default: return;
    }
}

void SaveMenu_ExtraSlotSelectLoop(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    if (BoxKeys(proc)) return;
    if (RepeatedKeys() & (DPAD_UP | DPAD_DOWN)) {
        if (SaveMenuTryMoveExtraSlotCursor(menu, RepeatedKeys() & DPAD_UP ? -1 : 1)) PlayUiSoundEffect(kSongCursor);
        return;
    }
    if (NewKeys() & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        Proc_Goto(proc, SM_EXTRA_SLOTS_TO_EXTRAS);
        return;
    }
    if (!(NewKeys() & A_BUTTON)) return;
    int slot = menu->currentSlot;
    // An empty slot has no flags, so it fails each requirement in the table.
    int flags = SlotValid(slot) ? menu->slotFlags[slot] : 0;
    // What each Extra asks of a slot: the flag it must have, the message if it lacks it, and where
    // that box stands. An Extra without a row here has no requirement.
    struct { u8 extra, flag; u16 msg; u8 x, y; } const kNeeds[] = {
        {SAVEEXTRA_FREEMAP, SAVESLOT_COMPLETE, kMsgNoFreeMap, 46, 56},
        {SAVEEXTRA_BONUSCLAIM, SAVESLOT_BONUS_OK, kMsgNoBonusClaim, 46, 56},
        {SAVEEXTRA_EXTRAMAP, SAVESLOT_EXTRAMAP_OK, kMsgNoExtraMap, 64, 48},
    };
    for (const auto& need : kNeeds) {
        if (need.extra != menu->chosenExtra) continue;
        if (!(flags & need.flag)) {
            PlayUiSoundEffect(kSongRefused);
            OpenHelp(menu, need.x, need.y, need.msg);
            return;
        }
    }
    PlayUiSoundEffect(kSongChoose);
    // Set before the question: ExecSaveMenuMiscOption and PostSaveMenuHandler both choose their
    // Extras branch by it.
    menu->operation = SAVEMENU_EXTRAS;
    if (HasSuspend(menu)) {
        // On a yes, ExecSaveMenuMiscOption does the same reading and the same jump as the two
        // lines below.
        OpenYesNo(menu, 0, 0, 0);
        return;
    }
    ReadGameSave(slot);
    Proc_Goto(proc, menu->chosenExtra == SAVEEXTRA_BONUSCLAIM ? SM_EXTRA_SCREEN : SM_LEAVE_FAST);
}

void SaveMenu_ExtraScreenFadeOut(Proc*) { NewFadeOut(8); }

void SaveMenu_LeaveForExtraScreen(Proc*) {
    // The next screen uses the same layers, so the drawing task and the per-line scroll handler
    // are both stopped first.
    EndSaveDraw();
    Ostravel_ExtrasLabel(0);
    SetPrimaryHBlankHandler(nullptr);
}

void SaveMenu_StartExtraScreen(Proc* proc) {
    // Each screen gets the menu as its parent. Afterwards the script goes on and builds the menu
    // from the start.
    switch (Menu(proc)->chosenExtra) {
    case SAVEEXTRA_SOUNDROOM: StartSoundRoomScreen(proc); return;
    case SAVEEXTRA_SUPPORT: StartSupportScreen(proc); return;
    case SAVEEXTRA_OPTIONS: StartOstravelOptionsScreen(proc); return;
    case SAVEEXTRA_BONUSCLAIM: StartBonusClaimScreen(proc); return;
    case SAVEEXTRA_EXTRAMAP: Proc_StartBlocking(ProcScr_CallExtraMap, proc); return;
    default: return;
    }
}

void SaveMenuPostExtraMiscScreen(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    menu->scrollMain = kSaveDrawScrollWidth;
    // These two Extras were entered through the slot list, so the player returns there and not to
    // the Extras list.
    if (menu->chosenExtra == SAVEEXTRA_FREEMAP || menu->chosenExtra == SAVEEXTRA_BONUSCLAIM) {
        menu->scrollSlots = 0;
        menu->scrollExtras = kSaveDrawScrollWidth;
        // Runs as a blocking child, so the slot list takes no keys until the song boxes are
        // closed.
        if (menu->chosenExtra == SAVEEXTRA_BONUSCLAIM) StartBonusClaimMenu(proc);
        // The jump is needed: the script's next command goes to SM_EXTRAS.
        Proc_Goto(proc, SM_EXTRA_SLOTS);
        return;
    }
    menu->scrollSlots = kSaveDrawScrollWidth;
    menu->scrollExtras = 0;
    Proc_Goto(proc, SM_EXTRAS);
}

// ---- Leaving ----

void SaveMenu_FadeOutSlow(Proc*) { NewFadeOut(8); }
void SaveMenu_FadeOutFast(Proc*) { NewFadeOut(4); }

void PostSaveMenuHandler(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    // Every way out of the menu ends here, also the one from the extra map, where the picture is
    // already gone.
    EndSaveDraw();
    Ostravel_ExtrasLabel(0);
    SetPrimaryHBlankHandler(nullptr);
    if (menu->operation & SAVEMENU_LEFT_WITH_B) {
        // Only the bare flag, from the main menu, sets an action. A post-chapter leave by B still
        // carries its operation bit and returns without one.
        if (menu->operation == SAVEMENU_LEFT_WITH_B) {
            StartBgmVolumeChange(192, 256, 16, nullptr);
            SetNextGameActionId(5);
        }
        return;
    }
    switch (menu->operation) {
    case SAVEMENU_EXTRAS:
        // Other Extras keep the action already set; the extra map's 7 comes from CallExtraMap_Go.
        if (menu->chosenExtra == SAVEEXTRA_FREEMAP) {
            gPlaySt.chapterStateBits |= 0x04;
            SetNextGameActionId(12);
        } else if (menu->chosenExtra == SAVEEXTRA_LINKARENA) {
            SetNextGameActionId(6);
        }
        return;
    case SAVEMENU_POSTCHAPTER: return;
    case SAVEMENU_RESUME:
        ReadSuspendSave(kSuspendBlock);
        SetNextGameActionId(4);
        return;
    case SAVEMENU_CONTINUE:
        ReadGameSave(menu->currentSlot);
        // Slot 0 gives action 1 and slot 2 gives action 3; 0 is the new game, whose save was
        // already written before the flip.
        SetNextGameActionId(menu->currentSlot + 1);
        return;
    case SAVEMENU_NEWGAME: SetNextGameActionId(0); return;
    default: return;
    }
}

// ---- Post-chapter variant ----

void SaveMenuInitPostChapter(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    // Set before the slot list runs: it selects the question on A, the leave on B and the end of
    // the flip.
    menu->operation = SAVEMENU_POSTCHAPTER;
    int last = ReadLastGameSaveId();
    menu->currentSlot = (u8)(last >= 0 && last < kGameSaveSlotCount ? last : 0);
    menu->copySource = kSaveMenuNoSlot;
    menu->jumpLabel = SM_SLOTS;
    menu->chosenExtra = 0;
    menu->mainCursor = 0;
    // Only the slot list is on screen; the other two stay 220 pixels off, since this variant never
    // slides.
    menu->scrollMain = kSaveDrawScrollWidth;
    menu->scrollSlots = 0;
    menu->scrollExtras = kSaveDrawScrollWidth;
}

void SaveMenu_SetLcdChapterIdx(Proc*) { SaveMenuSetChapterFromWorldMap(); }

void SaveMenu_PostChapterScreen(Proc* proc) {
    SaveMenuProc* menu = Menu(proc);
    SaveMenu_Init(proc);
    // The same order as in SaveMenu_InitScreen, but the option lists are built before the drawing
    // task starts.
    menu->resumeState = kSaveMenuResumeOk;
    SaveMenuReadSlotData(menu);
    InitSaveMenuChoice(menu);
    StartSaveDraw(proc);
    // From the preparation screen the picture comes in more slowly.
    if (gBmSt.gameStateBits & 0x10) Proc_Goto(proc, SM_FROM_PREP);
}

}  // namespace

// clang-format off
const ProcCmd ProcScr_SaveMenu[] = {
    PROC_NAME("savemenu"),
PROC_LABEL(SM_INIT),
    PROC_CALL(SaveMenu_Init),
    PROC_CALL(SaveMenu_InitScreen),
    PROC_CALL(SaveMenu_LoadExtraMenuGraphics),
    PROC_CALL(SaveMenu_FadeIn),
    PROC_WHILE(SaveMenu_FadeRuns),
    PROC_WHILE(SaveMenu_MusicRuns),
    PROC_CALL(SaveMenu_JumpToTarget),

PROC_LABEL(SM_MAIN),
    PROC_REPEAT(SaveMenu_CtrlLoop),

PROC_LABEL(SM_TO_SLOTS),
    PROC_REPEAT((SaveMenu_Slide<SLIDE_SLOTS, SLIDE_MAIN, SM_SLOTS>)),

PROC_LABEL(SM_TO_MAIN),
    PROC_REPEAT((SaveMenu_Slide<SLIDE_MAIN, SLIDE_SLOTS, SM_MAIN>)),

PROC_LABEL(SM_DIFFICULTY),
    PROC_CALL(SaveMenu_DifficultyFadeOut),
    PROC_WHILE(SaveMenu_FadeRuns),
    PROC_CALL(SaveMenu_HideLayers),
    PROC_CALL(SaveMenu_StartDifficulty),
    PROC_YIELD,
    PROC_CALL(SaveMenu_RebuildScreen),
    PROC_CALL(SaveMenu_FadeIn),
    PROC_WHILE(SaveMenu_FadeRuns),
    PROC_CALL(SaveMenu_PostDifficulty),

PROC_LABEL(SM_TO_EXTRAS),
    PROC_REPEAT((SaveMenu_Slide<SLIDE_EXTRAS, SLIDE_MAIN, SM_EXTRAS>)),

PROC_LABEL(SM_EXTRAS),
    PROC_REPEAT(SaveMenu_ExtraMenuLoop),

PROC_LABEL(SM_EXTRAS_TO_MAIN),
    PROC_REPEAT((SaveMenu_Slide<SLIDE_MAIN, SLIDE_EXTRAS, SM_MAIN>)),

PROC_LABEL(SM_TO_EXTRA_SLOTS),
    PROC_REPEAT((SaveMenu_Slide<SLIDE_SLOTS, SLIDE_EXTRAS, SM_EXTRA_SLOTS>)),

PROC_LABEL(SM_EXTRA_SLOTS),
    PROC_REPEAT(SaveMenu_ExtraSlotSelectLoop),

PROC_LABEL(SM_EXTRA_SLOTS_TO_EXTRAS),
    PROC_REPEAT((SaveMenu_Slide<SLIDE_EXTRAS, SLIDE_SLOTS, SM_EXTRAS>)),

PROC_LABEL(SM_EXTRA_SCREEN),
    PROC_CALL(SaveMenu_ExtraScreenFadeOut),
    PROC_WHILE(SaveMenu_FadeRuns),
    PROC_WHILE(SaveMenu_MusicRuns),
    PROC_CALL(SaveMenu_LeaveForExtraScreen),
    PROC_CALL(SaveMenu_StartExtraScreen),
    PROC_YIELD,
    PROC_CALL(SaveMenu_Init),
    PROC_CALL(SaveMenu_InitScreen),
    PROC_CALL(SaveMenu_LoadExtraMenuGraphics),
    PROC_CALL(SaveMenu_FadeIn),
    PROC_WHILE(SaveMenu_FadeRuns),
    PROC_CALL(SaveMenuPostExtraMiscScreen),
    PROC_GOTO(SM_EXTRAS),

    // The post-chapter save starts here (gProcScr_SaveMenuPostChapter): its label search
    // begins at this entry and reaches the slot list and the leaving blocks below.
    PROC_NAME("savemenu"),
    PROC_CALL(SaveMenuInitPostChapter),
    PROC_CALL(SaveMenu_SetLcdChapterIdx),
    PROC_CALL(SaveMenu_PostChapterScreen),
    PROC_CALL(SaveMenu_FadeIn),
    PROC_WHILE(SaveMenu_FadeRuns),

PROC_LABEL(SM_SLOTS),
    PROC_REPEAT(SaveMenu_SaveSlotSelectLoop),

PROC_LABEL(SM_FLIP),
    PROC_REPEAT(SaveMenuWaitSlotBoxScrolling),

PROC_LABEL(SM_FROM_PREP),
    PROC_CALL(SaveMenu_FadeInSlow),
    PROC_WHILE(SaveMenu_FadeRuns),
    PROC_GOTO(SM_SLOTS),

PROC_LABEL(SM_LEAVE_SLOW),
    PROC_CALL(SaveMenu_FadeOutSlow),
    PROC_WHILE(SaveMenu_FadeRuns),
    PROC_GOTO(SM_LEAVE),

PROC_LABEL(SM_LEAVE_FAST),
    PROC_CALL(SaveMenu_FadeOutFast),
    PROC_WHILE(SaveMenu_FadeRuns),

PROC_LABEL(SM_LEAVE),
    PROC_CALL(PostSaveMenuHandler),
    PROC_END,
};
// The index of the second PROC_NAME in the table, counted from 0: SM_MAIN's label is entry 9 and
// PROC_GOTO(SM_EXTRAS) is entry 50. Adding or removing a command above that point must change this
// number too.
constexpr int kPostChapterEntry = 51;
const ProcCmd* const gProcScr_SaveMenuPostChapter = ProcScr_SaveMenu + kPostChapterEntry;
// clang-format on

// ---- The extra map ----

namespace {

void CallExtraMap_Music(Proc*) { ChangeBgm(0, 256, 0, 24, nullptr); }

void CallExtraMap_Go(Proc* proc) {
    SetNextGameActionId(7);
    gPlaySt.chapterStateBits |= 0x80;
    ReadExtraMapInfo();
    // Set after ReadExtraMapInfo, so the chapter is the extra map's whatever that call leaves
    // there.
    gPlaySt.chapterIndex = kExtraMapChapter;
    // The menu (blocked by this task) leaves when it ends, as after an Extra, so the action
    // stays 7.
    if (SaveMenuProc* menu = FindSaveMenu()) {
        menu->operation = SAVEMENU_EXTRAS;
        menu->chosenExtra = SAVEEXTRA_EXTRAMAP;
        // Straight to SM_LEAVE, past both fade-outs: SM_EXTRA_SCREEN has already faded the picture
        // out.
        Proc_Goto(reinterpret_cast<Proc*>(menu), SM_LEAVE);
    }
}

}  // namespace

const ProcCmd ProcScr_CallExtraMap[] = {
    PROC_NAME("CallExtraMap"),
    PROC_CALL(CallExtraMap_Music),
    PROC_WHILE(SaveMenu_MusicRuns),
    PROC_CALL(CallExtraMap_Go),
    PROC_END,
};

// ---- The bonus-claim song prompt ----

namespace {

// Laid over the task's storage like the menu's record, so it must not outgrow a Proc.
struct BonusClaimProc {
    u8 header[41];
    u8 claimed;        // 0x29: bit 0 song 117, bit 1 song 118
    u8 shown;          // 0x2A: the songs whose box was shown
    u8 pad2B;
    s16 timer;         // 0x2C
};
static_assert(sizeof(BonusClaimProc) <= sizeof(Proc));

constexpr int kSongBonusBox = 91;
// The index in this table is also the bit number in claimed and shown.
constexpr struct { u8 kind; u16 song; u16 msg; } kBonusSongs[2] = {{3, 117, 2195}, {4, 118, 2196}};

BonusClaimProc* Claim(Proc* proc) { return reinterpret_cast<BonusClaimProc*>(proc); }

void BonusClaim_Init(Proc* proc) {
    BonusClaimProc* c = Claim(proc);
    c->claimed = 0;
    c->shown = 0;
    // Static, so it outlives the call, but it is loaded afresh each time. If the load fails,
    // claimed stays 0 and the script ends without a box.
    static BonusContentData data;
    if (!LoadBonusContentData(&data)) return;
    for (auto& e : data.entries) {
        // The low two bits are the entry's state. Only 1 is claimed, and it becomes 2, so an entry
        // gives its song once.
        if ((e.state & 3) != 1) continue;
        for (int k = 0; k < 2; k++) {
            if (e.kind != kBonusSongs[k].kind) continue;
            // The upper six bits are kept: 5 becomes 6.
            e.state = (u8)((e.state & ~3) | 2);
            UnlockSoundRoomSong(nullptr, kBonusSongs[k].song);
            c->claimed |= (u8)(1 << k);
        }
    }
    // Written back only when an entry changed.
    if (c->claimed) SaveBonusContentData(&data);
}

// The next song's box, or the end.
void BonusClaim_Next(Proc* proc) {
    BonusClaimProc* c = Claim(proc);
    for (int k = 0; k < 2; k++) {
        // With claimed = 3 the first call shows song 117, the second song 118, and the third finds
        // nothing and jumps to label 2.
        if (!(c->claimed & (1 << k)) || (c->shown & (1 << k))) continue;
        c->shown |= (u8)(1 << k);
        LoadHelpBoxGfx(nullptr, -1);
        StartHelpBoxAtPos(64, 48, kBonusSongs[k].msg);
        PlayUiSoundEffect(kSongBonusBox);
        c->timer = 0;
        return;
    }
    Proc_Goto(proc, 2);
}

void BonusClaim_Wait(Proc* proc) {
    BonusClaimProc* c = Claim(proc);
    // Keys count from the 30th frame on, so a press meant for the screen before doesn't close the
    // box unread.
    if (++c->timer < 30) return;
    if (!(NewKeys() & (A_BUTTON | B_BUTTON | START_BUTTON))) return;
    CloseHelpBoxAlt();
    // Ends the PROC_REPEAT; after 16 frames the script looks for the next song.
    Proc_Break(proc);
}

}  // namespace

const ProcCmd ProcScr_BonusClaimMenu[] = {
    PROC_NAME("BonusClaimMenu"),
    PROC_CALL(BonusClaim_Init),
PROC_LABEL(1),
    PROC_CALL(BonusClaim_Next),
    PROC_REPEAT(BonusClaim_Wait),
    PROC_SLEEP(16),
    PROC_GOTO(1),
PROC_LABEL(2),
    PROC_END,
};

void StartBonusClaimMenu(Proc* parent) { Proc_StartBlocking(ProcScr_BonusClaimMenu, parent); }

// ---- Entry points ----

void StartSaveMenu(Proc* parent) {
    SaveMenuProc* menu = reinterpret_cast<SaveMenuProc*>(Proc_StartBlocking(ProcScr_SaveMenu, parent));
    menu->operation = SAVEMENU_LEFT_WITH_B;
    menu->chosenExtra = 0;
    // The screen mode (bits 5-6 of byte 0x40): 0b10.
    gPlaySt.chapterStateBits2 = (u8)((gPlaySt.chapterStateBits2 & ~0x60) | 0x40);
}

void Make6C_SaveMenuPostChapter(Proc* parent) { Proc_StartBlocking(gProcScr_SaveMenuPostChapter, parent); }

SaveMenuProc* FindSaveMenu() {
    // The two variants start at different entries of one table, and a task is found by the entry
    // it started from, so both are tried.
    if (Proc* p = Proc_Find(ProcScr_SaveMenu)) return reinterpret_cast<SaveMenuProc*>(p);
    return reinterpret_cast<SaveMenuProc*>(Proc_Find(gProcScr_SaveMenuPostChapter));
}

void SaveMenu_SetDifficultyChoice(int choice, int displayChoice) {
    SaveMenuProc* menu = FindSaveMenu();
    if (!menu) return;
    // A value outside the known choices counts as a cancel, and without a running menu nothing is
    // stored.
    menu->difficulty = (u8)(choice >= 0 && choice <= SAVEMENU_DIFF_CANCEL ? choice : SAVEMENU_DIFF_CANCEL);
    menu->displayChoice = (u8)displayChoice;
}

// ---- Choices and cursors ----

static int CountBits8(int bits) {
    int n = 0;
    for (int i = 0; i < 8; i++) n += (bits >> i) & 1;
    return n;
}

void InitSaveMenuChoice(SaveMenuProc* menu) {
    int used = 0;
    for (int slot = 0; slot < kGameSaveSlotCount; slot++) used += SlotValid(slot);
    int bits = 0;
    if (HasSuspend(menu)) bits |= SAVEMENU_RESUME;
    // With three slots: none used offers only a new game, one or two used offer all four, and
    // three used leave out copy and new game, which need an empty slot.
    if (used == 0) bits |= SAVEMENU_NEWGAME;
    else if (used < kGameSaveSlotCount) bits |= SAVEMENU_CONTINUE | SAVEMENU_COPY | SAVEMENU_ERASE | SAVEMENU_NEWGAME;
    else bits |= SAVEMENU_CONTINUE | SAVEMENU_ERASE;

    // The options entry is always there, so the Extras list has at least one row.
    int extras = SAVEEXTRA_OPTIONS;
    (void)IsExtraLinkArenaEnabled();   // asked, and not used
    if (IsExtraSoundRoomEnabled()) extras |= SAVEEXTRA_SOUNDROOM;
    if (IsExtraSupportViewerEnabled()) extras |= SAVEEXTRA_SUPPORT;
    if (IsExtraFreeMapEnabled()) extras |= SAVEEXTRA_FREEMAP;
    if (IsExtraBonusClaimEnabled()) extras |= SAVEEXTRA_BONUSCLAIM;
    if (extras) bits |= SAVEMENU_EXTRAS;

    menu->mainBits = (u8)bits;
    menu->mainCount = (u8)CountBits8(bits);
    menu->extraBits = (u8)extras;
    menu->extraCount = (u8)CountBits8(extras);
    // A cursor past the end of a shorter list goes to row 0. Otherwise the row number stays,
    // though another option may now stand there.
    if (menu->mainCursor >= menu->mainCount) menu->mainCursor = 0;
    if (menu->extraCursor >= menu->extraCount) menu->extraCursor = 0;
}

// Gives the n-th set bit, counted from 0 at the low end. For bits = 11 (1, 2 and 8), n = 2 passes
// 1 and 2 and returns 8; n = 3 returns -1.
int SaveMenuGetBitfile(int bits, int n) {
    for (int bit = 0; bit < 8; bit++) {
        if (!(bits & (1 << bit))) continue;
        if (n-- == 0) return 1 << bit;
    }
    return -1;
}

// The reverse of SaveMenuGetBitfile: the row is the number of set bits below `bit`. For bits = 11
// and bit = 8 it is 2. `bit` must be a single bit.
int SaveMenuGetBitfileByMask(int bits, int bit) {
    if (!(bits & bit)) return -1;
    int at = 0;
    for (int b = 0; b < 8; b++) {
        if ((1 << b) == bit) return at;
        if (bits & (1 << b)) at++;
    }
    return -1;
}

// The position of the lowest set bit: 12 gives 2, and 0 gives -1.
int BitfileToIndex(int bits) {
    for (int bit = 0; bit < 8; bit++)
        if (bits & (1 << bit)) return bit;
    return -1;
}

int SaveMenuModifySaveSlot(int slot, int wantValid, int direction) {
    if (slot < 0 || slot >= kGameSaveSlotCount) slot = 0;
    for (int tries = 0; tries < kGameSaveSlotCount; tries++) {
        // The starting slot is tested first, so it may be returned unchanged. After one full round
        // without a match the result is -1.
        if ((SlotValid(slot) ? 1 : 0) == (wantValid ? 1 : 0)) return slot;
        slot = direction > 0 ? (slot + 1) % kGameSaveSlotCount : (slot + kGameSaveSlotCount - 1) % kGameSaveSlotCount;
    }
    return -1;
}

static int Step(int slot, int direction) {
    // Adding the count before taking 1 away keeps the remainder from going negative: with three
    // slots, back from slot 0 is (0 + 3 - 1) % 3 = 2.
    return direction > 0 ? (slot + 1) % kGameSaveSlotCount : (slot + kGameSaveSlotCount - 1) % kGameSaveSlotCount;
}

int SaveMenuTryMoveSaveSlotCursor(SaveMenuProc* menu, int direction) {
    int slot = menu->currentSlot;
    if (slot >= kGameSaveSlotCount) slot = 0;
    // The search begins at the neighbour; begun at the current slot, it would find that one again
    // and never move.
    int next = Step(slot, direction);
    // -1 means that any slot will do, as for the post-chapter save.
    int wantValid = -1;
    switch (menu->operation) {
    case SAVEMENU_RESUME: return 0;
    case SAVEMENU_CONTINUE:
    case SAVEMENU_ERASE: wantValid = 1; break;
    // A copy looks for a used slot while choosing the source and for an empty one while choosing
    // the target.
    case SAVEMENU_COPY: wantValid = menu->copySource == kSaveMenuNoSlot ? 1 : 0; break;
    case SAVEMENU_NEWGAME: wantValid = 0; break;
    default: break;
    }
    if (wantValid >= 0) {
        next = SaveMenuModifySaveSlot(next, wantValid, direction);
        // A copy target is never the source (it is valid, so never chosen as empty).
        if (next < 0) return 0;
    }
    // When no other slot fits, the search comes round to the current one; 0 tells the caller not
    // to play the cursor sound.
    if (next == menu->currentSlot) return 0;
    menu->currentSlot = (u8)next;
    return 1;
}

int SaveMenuTryMoveExtraSlotCursor(SaveMenuProc* menu, int direction) {
    int slot = menu->currentSlot;
    if (slot >= kGameSaveSlotCount) slot = 0;
    // All slots are open to the cursor here, empty ones too; SaveMenu_ExtraSlotSelectLoop refuses
    // an unfit one on A.
    int next = Step(slot, direction);
    if (next == menu->currentSlot) return 0;
    menu->currentSlot = (u8)next;
    return 1;
}

void SaveMenuWriteNewGame(SaveMenuProc* menu) {
    int choice = menu->difficulty;
    // Hard sets both the second and the last argument, normal only the last, and any other choice
    // neither.
    WriteNewGameSave(menu->currentSlot, choice == SAVEMENU_DIFF_HARD, 1,
                     choice == SAVEMENU_DIFF_NORMAL || choice == SAVEMENU_DIFF_HARD);
}

void SaveMenuReadSlotData(SaveMenuProc* menu) {
    // The bound is inclusive, so the suspend save is read in the same pass, after the game slots.
    for (int slot = 0; slot <= kSaveMenuSuspendSlot; slot++) SaveMenuInitSaveSlotData(slot, menu);
    // Must follow the loop. Without a suspend save no slot may stay marked as the one it belongs
    // to.
    if (!HasSuspend(menu)) menu->suspendSlot = kSaveMenuNoSlot;
}
