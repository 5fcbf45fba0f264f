// Conversations tied to characters: the quote two characters exchange before they fight, the
// last words of a falling character, the support talks, and the characters a chapter forces
// into the deployment. Each table is program data; an entry is used once through its flag.
#pragma once
#include "port/types.h"

struct BattleTalkEntry {
    u16 charA;                // 0: any attacker
    u16 charB;                // 0: any defender
    u16 chapter;              // 255 any; 254 only in a triangle attack
    u16 flag;
    u16 message;              // 0: use the script
    u16 unused;
    const void* script;
};
static_assert(sizeof(BattleTalkEntry) == 16);
static_assert(offsetof(BattleTalkEntry, message) == 8 && offsetof(BattleTalkEntry, script) == 12);

struct DefeatTalkEntry {
    u16 character;
    u8 route;                 // 255 any
    u8 chapter;               // 255 any
    u16 flag;
    u16 message;              // 0: use the script
    const void* script;
};
static_assert(sizeof(DefeatTalkEntry) == 12);
static_assert(offsetof(DefeatTalkEntry, flag) == 4 && offsetof(DefeatTalkEntry, script) == 8);

struct SupportTalkEntry {
    u16 charA, charB;
    u16 messages[3];          // support levels 1, 2, 3
    u16 unused0A;
    u16 songs;                // bits 0-4 level 1, 5-9 level 2, 10-14 level 3
    u16 unused0E;
};
static_assert(sizeof(SupportTalkEntry) == 16);
static_assert(offsetof(SupportTalkEntry, messages) == 4 && offsetof(SupportTalkEntry, songs) == 12);

struct ForceDeploymentEntry {
    u16 character;
    u8 route;                 // 255 any
    u8 chapter;               // 255 any
};
static_assert(sizeof(ForceDeploymentEntry) == 4);

constexpr u16 kTalkListEnd = 0xFFFF;
constexpr int kQuoteChapterAny = 255, kQuoteChapterTriangle = 254;

// The tables (the content set's), each ended by a first field of 0xFFFF.
extern const BattleTalkEntry gBattleTalkList[];
extern const DefeatTalkEntry gDefeatTalkList[];
extern const SupportTalkEntry gSupportTalkList[];
extern const ForceDeploymentEntry gForceDeploymentList[];

// ---- Battle quotes ----
const BattleTalkEntry* GetBattleQuoteEntry(int charA, int charB);
int ShouldCallBattleQuote(int charA, int charB);
void CallBattleQuoteEventsIfAny(int charA, int charB);

// ---- Death quotes ----
const DefeatTalkEntry* GetDefeatTalkEntry(int character);
int CheckBattleDefeatTalk(int character);
void DisplayDefeatTalkForPid(int character);
void SetPidDefeatedFlag(int character, int flag);

// ---- Support talks ----
const SupportTalkEntry* GetSupportTalkEntry(int charA, int charB);
int GetSupportTalkSong(int charA, int charB, int level);
int GetSupportTalkSong_(int charA, int charB, int level);
const SupportTalkEntry* GetSupportTalkList();
void StartSupportTalk(int charA, int charB, int level);
void StartSupportViewerTalk(int charA, int charB, int level);

int IsCharacterForceDeployed_(int character);

// (UpdateBestGlobalSupportValue, the save data's record of the best support level two
// characters reached: game/save/gsupport.h.)
