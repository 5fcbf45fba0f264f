// The sound room: the game's songs, the ones heard in the game playable, and a shuffle play of
// them.
#pragma once
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

struct SoundRoomSaveData;

// One song (content: the content set's soundroom.txt); the table ends with a negative id.
struct SoundRoomEnt {
    s32 songId;
    s32 length;            // frames after which shuffle play moves on
    int (*predicate)();    // another way to make it available, or null
    s32 titleMsg;
};
static_assert(sizeof(SoundRoomEnt) == 16);
extern const SoundRoomEnt gSoundRoomTable[];
constexpr int kSoundRoomRowMax = 128;

// The screen's proc.
struct SoundRoomProc {
    u8 header[41];
    u8 pad29[3];
    u32 available[4];      // 0x2C: by table row
    u8 selected;           // 0x3C
    u8 playing;            // 0x3D: 255 none
    u8 count;              // available songs
    u8 rowCount;           // rows listed
    u8 percent;            // 0x40
    s8 scrollDir;
    s16 scroll;            // 0x42: the list's pixel scroll
    u8 shufflePos;         // 0x44
    u8 shuffleActive;
    u8 scrollSpeed;        // 4 or 8 pixels
    u8 changing;           // a song change is running
    u16 playCounter;       // 0x48: frames the playing song has played (0: none)
    u8 slideFrame;
    s8 slide;              // 0 to 24 tiles
    s8 titleOffset;        // 0x4C
    s8 panelOffset;
    u8 handHidden;         // while the main view slides
};
static_assert(offsetof(SoundRoomProc, available) == 0x2C && offsetof(SoundRoomProc, playCounter) == 0x48);
static_assert(sizeof(SoundRoomProc) <= sizeof(Proc));

// Its texts, at their fixed place.
struct SoundRoomTexts {
    Font font;             // sprite texts: sprite VRAM 0x06014000, palette 5
    Text completion;       // message 1450, 5 tiles
    Text sprite[5];        // the first shows the song title
    Text suffix;           // message 1454, 2 tiles
    u16 attrBase;          // 0xA200
    u16 pad;
};
static_assert(sizeof(SoundRoomTexts) == 84);

// In the shared work buffer: the panels' map, a copy of BG2's, the wave samples, the shuffle
// order (table rows ended by 0xFF).
constexpr u32 kSoundRoomFrameTmBuffer = 0x02020188;
constexpr u32 kSoundRoomBg2TmBuffer = 0x02020988;
constexpr u32 kSoundRoomWaveSamples = 0x02021188;
constexpr u32 kSoundRoomShuffleBuffer = 0x02021388;
u8* SoundRoomShuffleBuffer();
constexpr int kVolumeHistoryLength = 49;

// The screen's sprite templates (a count, then attributes 0-2 of each piece).
extern const u16 gSprite_SoundRoom_AButtonPlay[];
extern const u16 gSprite_SoundRoom_StartButtonStop[];
extern const u16 gSprite_SoundRoom_SelectButtonRandom[];
extern const u16 gSprite_RandomModeBanner[];
extern const u16 gSprite_MusicPlayer_SeekBar[];
extern const u16 gSprite_MusicPlayer_SeekBarIndicator[];
extern const u16 gSprite_MusicPlayer_Time[];
extern const u16 gSprite_MusicPlayer_Colon[];
extern const u16* const gSpriteArray_MusicPlayer_TimeNumbers[10];

void StartSoundRoomScreen(struct Proc* parent);
extern const ProcCmd gProcScr_SoundRoomUi[];

// What the screen computes, on its proc.
bool SoundRoom_IsAvailable(const SoundRoomProc* proc, int row);
int SoundRoom_RowCount();
// From the record (null: the stored one, used only when valid).
void SoundRoom_InitAvailability(SoundRoomProc* proc, const SoundRoomSaveData* record);
// The shuffle order for a clock value; false when no song is available (nothing to play).
bool SoundRoom_BuildShuffle(SoundRoomProc* proc, u32 clock);
// The next available row after `row` (dir +1) or before it (-1), wrapping at 128; -1 when none.
int SoundRoom_StepAvailable(const SoundRoomProc* proc, int row, int dir);
// One frame of the level meters from the two mixing buffers (kPcmRingSide samples each), the
// read position kept in *position: the two levels entered into the histories.
void SoundRoom_VolumeGraphStep(const s8* right, const s8* left, int* position);
