// Top-level game control, chapter data and the game clock.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// The game-control proc's own fields (its user area).
struct GameControlProc {
    u8 header[41];
    u8 nextAction;        // 0x29: the code the last screen left
    u8 nextChapter;       // 0x2A
    u8 demoCounter;       // 0x2B
    s16 fastStartTimer;   // 0x2C: set to 20, not read
    u8 rememberedChapter; // 0x2E
};
static_assert(offsetof(GameControlProc, nextAction) == 41 && offsetof(GameControlProc, fastStartTimer) == 44);
static_assert(offsetof(GameControlProc, rememberedChapter) == 46 && sizeof(GameControlProc) <= sizeof(Proc));

constexpr int kGameControlMark = 11;
extern const ProcCmd gProcScr_GameControl[];

// Next-action codes after the opening and the title screen.
enum { GAME_ACTION_SAVE_MENU = 0, GAME_ACTION_DEMO = 1, GAME_ACTION_TITLE = 2, GAME_ACTION_TITLE_ALT = 3 };

void StartGame();
struct Proc* GetGameControl();
void SetNextGameActionId(int code);
void SetNextChapterId(int chapter);
int HasNextChapter();
void RestartGameAndGoto8();
void RestartGameAndGoto12();
void CleanupGame();

// ---- Chapter data ----

struct ChapterData {
    const char* internalName;   // 0x00: "L00", "L01", ...
    u8 mapObj1AssetIndex;       // 0x04: tileset graphics, first part
    u8 mapObj2AssetIndex;       // 0x05: tileset graphics, second part (null entry: none)
    u8 mapPaletteAssetIndex;    // 0x06
    u8 mapTileConfigAssetIndex; // 0x07: the tileset configuration
    u8 mapAssetIndex;           // 0x08
    u8 mapTileAnimAssetIndex;   // 0x09: the map's tile-animation list
    u8 mapPaletteAnimAssetIndex;  // 0x0A: the map's palette-animation list
    u8 mapChangesAssetIndex;    // 0x0B
    u8 initialFogLevel;         // 0x0C: fog vision, 0 = no fog
    u8 unk0D;
    u8 titleId;                 // 0x0E: the chapter-title image (title ids 0-87)
    u8 unk0F;
    u8 cameraStartX;            // 0x10: where the camera starts (tiles)
    u8 cameraStartY;            // 0x11
    u8 initialWeather;          // 0x12
    u8 unk13[0x16 - 0x13];
    u16 mapSongPlayer;          // 0x16
    u16 mapSongEnemy;           // 0x18
    u16 mapSongAlly;            // 0x1A
    u8 unk1C[0x22 - 0x1C];
    u16 mapSongPlayerFlag4;     // 0x22
    u16 mapSongEnemyFlag4;      // 0x24
    u8 unk26[0x2C - 0x26];
    u8 obstacleHp;              // 0x2C: HP of the chapter's breakable walls
    u8 unk2D[0x4C - 0x2D];
    // The ranks' targets, for normal and difficult mode: turns, experience gained, funds.
    u8 turnTargets[4];          // 0x4C
    u8 turnTargetsHard[4];      // 0x50
    u16 expTargets[4];          // 0x54
    u16 expTargetsHard[4];      // 0x5C
    u32 fundsTarget;            // 0x64
    u32 fundsTargetHard;        // 0x68
    u16 introMusic;             // 0x6C: the song the chapter intro ends with (0xFFFF none)
    u8 introEndsDark;           // 0x6E: the intro leaves the screen dark for the opening event
    u8 unk6F;
    u16 titleMsgId;             // 0x70
    u8 unk72[2];
    u8 eventDataAssetIndex;     // 0x74
    u8 wmEventIndex;            // 0x75: the world-map events' entry (beginning and intro tables)
    u8 unk76[0x86 - 0x76];
    u8 fewEnemiesThreshold;     // 0x86
    u8 unk87[148 - 0x87];
};
static_assert(sizeof(ChapterData) == 148);
static_assert(offsetof(ChapterData, mapAssetIndex) == 0x08 && offsetof(ChapterData, mapChangesAssetIndex) == 0x0B);
static_assert(offsetof(ChapterData, mapSongPlayer) == 0x16 && offsetof(ChapterData, mapSongPlayerFlag4) == 0x22);
static_assert(offsetof(ChapterData, titleMsgId) == 0x70 && offsetof(ChapterData, eventDataAssetIndex) == 0x74);
static_assert(offsetof(ChapterData, fewEnemiesThreshold) == 0x86);
static_assert(offsetof(ChapterData, obstacleHp) == 0x2C);
static_assert(offsetof(ChapterData, mapTileAnimAssetIndex) == 0x09 && offsetof(ChapterData, mapPaletteAnimAssetIndex) == 0x0A);
static_assert(offsetof(ChapterData, mapObj1AssetIndex) == 0x04 && offsetof(ChapterData, mapTileConfigAssetIndex) == 0x07);
static_assert(offsetof(ChapterData, initialFogLevel) == 0x0C && offsetof(ChapterData, initialWeather) == 0x12);
static_assert(offsetof(ChapterData, titleId) == 0x0E && offsetof(ChapterData, cameraStartX) == 0x10);
static_assert(offsetof(ChapterData, turnTargets) == 0x4C && offsetof(ChapterData, expTargets) == 0x54);
static_assert(offsetof(ChapterData, fundsTarget) == 0x64 && offsetof(ChapterData, introMusic) == 0x6C);
static_assert(offsetof(ChapterData, introEndsDark) == 0x6E && offsetof(ChapterData, wmEventIndex) == 0x75);

struct ExtraMapInfo {
    const void* map;
    const void* mapChanges;
    const void* eventData;
    u32 titleMsgId;
};
static_assert(sizeof(ExtraMapInfo) == 16);

constexpr int kChapterCount = 79;
constexpr int kExtraMapChapter = 127;
// The chapter records are program data (supplied with the program, not written here).
extern ChapterData gChapterDataTable[kChapterCount];
extern ExtraMapInfo gExtraMapInfo;
// The chapter asset table in the cartridge image: one 32-bit pointer per asset index.
constexpr u32 kRomChapterDataAssetTable = 0x088B363C;

const ChapterData* GetROMChapterStruct(int chapter);
const void* GetChapterMapPointer(int chapter);
const void* GetChapterMapChangesPointer(int chapter);
const void* GetChapterEventDataPointer(int chapter);
int IsDifficultMode();
int GetRealChaperIndex(int chapter);
int GetTitleClassReelSet();
// The class reel set for the largest story progress of the saves (9 is for a completed game).
int ClassReelSetForProgress(int progress);

// The chapter a new game starts in, for the test program (MV8PC_TEST_CHAPTER); -1 (the
// game's own first chapter) in the program itself. Only the test program defines it.
int GetTestStartChapter();
// True once after a new game started at the test program's chapter: the world map is passed.
bool GameCtrl_TakeWorldMapSkip();
// The game action the save menu's first result becomes, for the test program
// (MV8PC_TEST_GAME_ACTION=6: the link arena); the result itself in the program.
int TakeTestSaveMenuAction(int action);

// ---- Game clock (frames) ----
constexpr u32 kGameClockWrap = 216000000;    // 1,000 hours
constexpr u32 kGameClockWrapTo = 213840000;  // 990 hours
u32 GetGameClock();
void SetGameTime(u32 frames);
void IncrementGameClock();
int FormatTime(u32 frames, u16* hours, u16* minutes, u16* seconds);
