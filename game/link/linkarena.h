// The link arena: its state, its main menu with the five modes, and the helpers every
// link-arena screen shares (sound cues, help lines, text lines, backgrounds, the battle map's
// link-arena flag, standard weapons, the hidden key sequence).
#pragma once
#include <cstddef>
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

struct Unit;

struct LinkArenaSt {
    u8 mode;            // 0x00: the row chosen (0-4), 0xFF leave
    u8 menuRow;         // 0x01: the row the menu returns to
    u8 spare;           // 0x02
    u8 teamChoice;      // 0x03: the team list's result (0xFF left)
    u8 prepDone;        // 0x04: 0xFF when the preparation item menu closed
    u8 teamCount;       // 0x05: 0, 1, 2 for 2, 3, 4 teams
    u8 sideTeam[4];     // 0x06: each side's team slot (0xFF none)
    u8 canBuild;        // 0x0A: a game save past its first chapter exists
    u8 outcome;         // 0x0B: how the last battle ended
    Text teamNameTexts[11];  // 0x0C
};
// Its size: 12 bytes and eleven 8-byte text lines; the option texts follow at +100.
static_assert(sizeof(Text) == 8);
static_assert(offsetof(LinkArenaSt, teamNameTexts) == 12 && sizeof(LinkArenaSt) == 100);

enum LinkArenaMode : u8 {
    LA_MODE_EDIT_TEAMS = 0, LA_MODE_PRACTICE = 1, LA_MODE_LINKED = 2, LA_MODE_RESULTS = 3, LA_MODE_RULES = 4,
    LA_MODE_LEAVE = 0xFF,
};
enum SioSoundCue { SIO_SE_ERROR = 0, SIO_SE_CANCEL = 1, SIO_SE_CONFIRM = 2, SIO_SE_CURSOR = 3 };

constexpr int kSioMenuRows = 5;
struct SioMenuProc {
    u8 header[41];
    u8 pad29[3];
    struct Proc* items[kSioMenuRows];  // 0x2C
    u8 avail[kSioMenuRows];            // 0x40: 0 not selectable, 1 selectable, 2 selected
    u8 row;                            // 0x45
    u8 firstRow;                       // 0x46
    u8 lastRow;                        // 0x47: 3, or 4 with the rule settings
    s16 frame;                         // 0x48
    u8 teamsExist;                     // 0x4A
    u8 rulesShown;                     // 0x4B
};
static_assert(offsetof(SioMenuProc, avail) == 0x40 && offsetof(SioMenuProc, row) == 0x45 &&
              offsetof(SioMenuProc, frame) == 0x48 && sizeof(SioMenuProc) <= sizeof(Proc));

// Each menu item: its row and where it is drawn.
struct SioMenuItemProc {
    u8 header[41];
    u8 row;          // 0x29
    u8 state;        // 0x2A: the row's availability byte
    u8 pad2B;
    s16 x, y;        // 0x2C
    s16 arrow[2];    // 0x30: the Practice row's arrow offsets (left, right)
};
static_assert(offsetof(SioMenuItemProc, x) == 0x2C && sizeof(SioMenuItemProc) <= sizeof(Proc));

extern const ProcCmd ProcScr_SIOMENU[];
extern const ProcCmd ProcScr_SioMenuItem[];
// The modes (not built: they end at once).
extern const ProcCmd ProcScr_SIOTERM[];
extern const ProcCmd ProcScr_SIOPRA[];
extern const ProcCmd ProcScr_SIOBAT[];
extern const ProcCmd ProcScr_SIORESULT[];
extern const ProcCmd ProcScr_SIO_RuleSettings[];

void StartLinkArenaMainMenu(struct Proc* parent);
void LABattleMap_InitChapter();
void SetLinkArenaGameConfig();
int CheckInLinkArena();
void SetBmStLinkArenaFlag();
void UnsetBmStLinkArenaFlag();
void LinkArenaSt_ClearByte4();

void SioPlaySoundEffect(int cue);
void PutSioText(int message, int line);
void InitSioTexts();
void InitSioBG();
void ClearSioBG();
void ClearSioAllBGs();
int SioStrCpy(const char* src, char* dst);
void SioDrawNumber(Text* text, int x, int colour, int n);
void SetSioSaveConfigB3();
void SioSetNormalWeapons(Unit* unit);
// Reads the newly pressed keys of this frame; 1 when `list` (key masks ended by 0xFFFF) has
// just been matched whole.
int IsKeyInputSequenceComplete(const u16* list);
void ClearKeyInputSequence();
void LoadLinkArenaFogPlaceholder();

// The menu's help lines for a row: two message ids (-1 empty).
void GetSioMenuHelp(int row, bool teamsExist, int out[2]);
// The menu's next row after a key (DPAD_UP or DPAD_DOWN), `fresh` for a new press.
int SioMenuNextRow(const SioMenuProc* menu, int key, bool fresh);
