// The save menu: the main menu after the title (Resume, Continue, Copy, Erase, New Game,
// Extras over three game slots and the suspend save) and the post-chapter save screen.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// Main option bits (the post-chapter save uses SAVEMENU_POSTCHAPTER).
enum {
    SAVEMENU_RESUME = 0x01, SAVEMENU_CONTINUE = 0x02, SAVEMENU_COPY = 0x04, SAVEMENU_ERASE = 0x08,
    SAVEMENU_NEWGAME = 0x10, SAVEMENU_EXTRAS = 0x20, SAVEMENU_POSTCHAPTER = 0x40,
    // Added to the operation when the menu is left with B.
    SAVEMENU_LEFT_WITH_B = 0x100,
};
// Extras bits. Link arena (0x01) and extra map (0x40) have handlers but never enter the list.
enum {
    SAVEEXTRA_LINKARENA = 0x01, SAVEEXTRA_SOUNDROOM = 0x02, SAVEEXTRA_SUPPORT = 0x04, SAVEEXTRA_OPTIONS = 0x08,
    SAVEEXTRA_FREEMAP = 0x10, SAVEEXTRA_BONUSCLAIM = 0x20, SAVEEXTRA_EXTRAMAP = 0x40,
};
// Per-slot flags of the display records.
enum { SAVESLOT_EXTRAMAP_OK = 0x01, SAVESLOT_BONUS_OK = 0x02, SAVESLOT_COMPLETE = 0x04 };

constexpr int kSaveMenuSuspendSlot = 3;
constexpr u8 kSaveMenuNoSlot = 255;
constexpr s16 kSaveMenuResumeOk = 256;
constexpr s16 kSaveMenuResumeNone = 240;
// Difficulty choices reported by the difficulty screen.
enum { SAVEMENU_DIFF_EASY = 0, SAVEMENU_DIFF_NORMAL = 1, SAVEMENU_DIFF_HARD = 2, SAVEMENU_DIFF_CANCEL = 3 };

// The save-menu task's record (its user area).
struct SaveMenuProc {
    u8 header[41];
    u8 mainBits;           // 0x29
    u8 mainCount;          // 0x2A
    u8 mainCursor;         // 0x2B
    u8 extraBits;          // 0x2C
    u8 extraCount;         // 0x2D
    u8 extraCursor;        // 0x2E
    u8 currentSlot;        // 0x2F: 0-2
    u8 copySource;         // 0x30: 255 = none
    u8 jumpLabel;          // 0x31
    u8 chosenExtra;        // 0x32
    u8 yesNo;              // 0x33: 0 closed, 1 Yes, 2 No
    u8 helpBox;            // 0x34: 1 while a help box is open
    u8 suspendSlot;        // 0x35: the slot the suspend save belongs to, 255 = none
    u8 difficulty;         // 0x36: SAVEMENU_DIFF_*
    u8 displayChoice;      // 0x37
    u16 operation;         // 0x38
    s16 resumeState;       // 0x3A
    u8 chapterId[4];       // 0x3C: the title of each slot (3: the suspend save), 255 = empty
    u8 slotFlags[4];       // 0x40
    u32 playTime[4];       // 0x44
    s16 flipFrame;         // 0x54: the slot box flip, 0-48
    s16 scrollFrame;       // 0x56: 0-14 while the lists slide
    s16 scrollMain;        // 0x58: the main column's offset (0 on screen, 220 off)
    s16 scrollSlots;       // 0x5A: the slot list's offset (220 off)
    s16 scrollExtras;      // 0x5C: the Extras list's offset (220 off)
    u8 resumeNoSlotBox;    // 0x5E: the suspend save's slot byte is not a slot
    u8 drawActive;         // 0x5F
    u8 helpTimer;          // 0x60
};
static_assert(offsetof(SaveMenuProc, mainBits) == 0x29 && offsetof(SaveMenuProc, operation) == 0x38);
static_assert(offsetof(SaveMenuProc, playTime) == 0x44 && sizeof(SaveMenuProc) <= sizeof(Proc));

extern const ProcCmd ProcScr_SaveMenu[];
// The post-chapter save: an entry inside the menu's script.
extern const ProcCmd* const gProcScr_SaveMenuPostChapter;

void StartSaveMenu(struct Proc* parent);
void Make6C_SaveMenuPostChapter(struct Proc* parent);

void InitSaveMenuChoice(SaveMenuProc* menu);
int SaveMenuGetBitfile(int bits, int n);
int SaveMenuGetBitfileByMask(int bits, int bit);
int BitfileToIndex(int bits);
int SaveMenuModifySaveSlot(int slot, int wantValid, int direction);
int SaveMenuTryMoveSaveSlotCursor(SaveMenuProc* menu, int direction);
int SaveMenuTryMoveExtraSlotCursor(SaveMenuProc* menu, int direction);
void SaveMenuWriteNewGame(SaveMenuProc* menu);
void SaveMenu_SetDifficultyChoice(int choice, int displayChoice);
// The slot display records of all four slots read again.
void SaveMenuReadSlotData(SaveMenuProc* menu);
SaveMenuProc* FindSaveMenu();

// Fills the display record of one slot (0-2, 3 the suspend save) from save memory.
void SaveMenuInitSaveSlotData(int slot, SaveMenuProc* menu);
// The New Game difficulty screen, a blocking child; it reports through
// SaveMenu_SetDifficultyChoice.
void NewNewGameDifficultySelect(struct Proc* parent);
// The slot help box (leader level, location).
void LoadSaveMenuInfo(int slot);
// On the world map, the chapter the party stands at becomes the play state's chapter.
void SaveMenuSetChapterFromWorldMap();

// The Extras screens.
void StartSoundRoomScreen(struct Proc* parent);
void StartSupportScreen(struct Proc* parent);
void StartBonusClaimScreen(struct Proc* parent);
// The songs of newly claimed bonus entries (kinds 3 and 4) unlocked, each announced.
void StartBonusClaimMenu(struct Proc* parent);
extern const ProcCmd ProcScr_BonusClaimMenu[];
extern const ProcCmd ProcScr_CallExtraMap[];
