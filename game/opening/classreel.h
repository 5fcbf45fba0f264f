// The class reel: the second attract demo. One class after another is introduced by its name
// in large letters with a lens flare and its weapon icons, then shown on an information panel
// where its battle animation performs while its statistics and description are shown.
// Holding A, B or Start returns to the title.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// One class of the reel (content: the set's reel.txt).
struct ClassReelEntry {
    u32 message;          // 0x00: the class description
    s8 charPalette;       // 0x04: character whose battle palette recolours the animation, -1 none
    u8 classId;           // 0x05
    u8 paletteRow;        // 0x06: 0 or 1
    u8 animId;            // 0x07: row of the battle-animation table
    u8 spellKind;         // 0x08: 0 none, 1 fire ... 8 stone
    u8 spellArgs[4];      // 0x09
    u8 terrainLeft;       // 0x0D
    u8 terrainRight;      // 0x0E
    u8 pad0F;
    const u8* script;     // 0x10: two-byte commands {opcode, argument}
};
static_assert(sizeof(ClassReelEntry) == 20 && offsetof(ClassReelEntry, script) == 0x10 &&
              offsetof(ClassReelEntry, terrainLeft) == 0x0D);

constexpr int kClassReelPositions = 65;   // the last one null
constexpr int kClassReelSets = 12;
constexpr int kClassReelNameMax = 20;     // letters of the name intro
extern const ClassReelEntry gClassReelData[];
extern const ClassReelEntry* const gClassReelOrderedLut[kClassReelPositions];
extern const u8 sClassReelClassSetLut[kClassReelSets];

// The reel scripts, one per animation style.
extern const u8 ClassReelScr_CloseDoubleHit[], ClassReelScr_Sniper[], ClassReelScr_CloseSingleHit[],
    ClassReelScr_Ranger[], ClassReelScr_Assassin[], ClassReelScr_AnimaDoubleCast[], ClassReelScr_Pupil[],
    ClassReelScr_MagicSingleCast[], ClassReelScr_StaffSingleCast[], ClassReelScr_Dancer[], ClassReelScr_Dragon[],
    ClassReelScr_DarkMagicSingleCast[], ClassReelScr_FloatingEye[], ClassReelScr_Gorgon[];

struct ClassReelProc {
    u8 header[41];
    u8 state;                      // 0x29: 1 waiting, 2 next class, 3 show the panel
    u8 set;                        // 0x2A
    u8 position;                   // 0x2B
    const ClassReelEntry* entry;   // 0x2C
};
static_assert(offsetof(ClassReelProc, state) == 0x29 && offsetof(ClassReelProc, entry) == 0x2C);

struct ClassInfoDisplayProc {
    u8 header[41];
    u8 pad29;
    s16 window;                    // 0x2A: 0 to 80 in steps of 4
    s16 timer;                     // 0x2C
    u16 wait;                      // 0x2E: frames of the script's current wait
    struct Proc* reel;             // 0x30
    const ClassReelEntry* entry;   // 0x34
    const u8* cursor;              // 0x38
    struct Proc* stats;            // 0x3C
    u8 stat[6];                    // 0x40
    u8 animX;                      // 0x46
    u8 magic;                      // 0x47
};
static_assert(offsetof(ClassInfoDisplayProc, reel) == 0x30 && offsetof(ClassInfoDisplayProc, animX) == 0x46);

// The large class-name font's letter sheet and its two palettes.
constexpr u32 kRomImgClassNameLetters = 0x08A36338, kRomPalClassNameLetters = 0x08A372C0;

// A glyph of the large class-name font.
struct ClassDisplayGlyph {
    const u16* sprite;
    s8 left;      // left bearing
    s8 right;     // right edge
    s8 yOffset;
    s8 pad;
};
static_assert(sizeof(ClassDisplayGlyph) == 8);

extern const ProcCmd gProcScr_opinfo[];
extern const ProcCmd gProcScr_opinfoenter[];
extern const ProcCmd gProcScr_opinfoview[];
extern const ProcCmd gProcScr_opinfoicon[];
extern const ProcCmd gProcScr_ClassInfoDisplay[];
extern const ProcCmd gProcScr_opinfogaugedraw[];

void StartClassReel(int set, struct Proc* parent);
// The entry at the set's start plus `position`; null at the end (or past it). A set above 11
// reads set 11's start (the whole reel).
const ClassReelEntry* GetClassReelEntry(int set, int position);
void SetClassReelMode(int state);
bool ClassReelIsLastEntry();
// The class's name into `buffer` (of `size` bytes), or the shared message buffer when null;
// the first "Kn." becomes "Knight" and the text ends there.
char* GetClassReelName(int classId, char* buffer, int size);
// The glyph of a letter (a-z, A-Z, '.') of the large class-name font, or null.
const ClassDisplayGlyph* GetClassDisplayFontInfo(int c);

void StartClassAnimDisplay(struct Proc* reel, const ClassReelEntry* entry);
void ClassReelSpellDisplaySetup();
void ClassInfoDisplay_OnHBlank();
void StartClassStatsDisplay(struct Proc* panel);

// The pips of a statistic: full pips and the partial pip's tile (0 none).
struct ClassStatPips {
    int full;
    int partialTile;
};
ClassStatPips ClassStatPipsFor(int value);

// The battle scene's (its own features).
void ResetClassReelSpell();
void EndClassReelSpell();
struct Proc* NewEkrTerrainfx(void* desc);
