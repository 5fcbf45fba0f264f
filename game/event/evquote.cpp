// Battle quotes, death quotes, support talks and the forced deployment list, with the common
// scripts that show them.
#include "game/event/evquote.h"
#include "game/bmap/action.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "game/event/evscr.h"
#include "game/save/gsupport.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"

namespace {

constexpr int kBattleMapSkirmish = 2;
constexpr int kSongDefeatGameOver = 62, kSongDefeatPlayer = 63;
// The chapter record's byte +0x8E: the character whose fall is not a game over on other maps.
constexpr int kChapterProtectedCharOffset = 0x8E;

// Chapter 254 is no real chapter here but a condition: such an entry fits in whichever chapter is
// being played, as long as the current battle is a triangle attack.
bool ChapterMatches(int chapter) {
    if (chapter == kQuoteChapterAny || chapter == gPlaySt.chapterIndex) return true;
    return chapter == kQuoteChapterTriangle && BattleIsTriangleAttack();
}

// An entry for one attacker and one defender (either way round), for an attacker against
// anyone (B 0: asked as (A, 0)) or for anyone against a defender (A 0: asked as (0, B)). Each
// form answers only its own question, so the three questions give the precedence.
bool QuoteMatches(const BattleTalkEntry& e, int a, int b) {
    // An entry (5, 0) answers the question (5, 0) but neither (5, 9) nor (0, 5). An entry (5, 9)
    // answers (5, 9) and (9, 5), so the order of the two matters for the one-sided entries alone.
    if (e.charA == 0) return a == 0 && b != 0 && e.charB == b;
    if (e.charB == 0) return b == 0 && a != 0 && e.charA == a;
    return (e.charA == a && e.charB == b) || (e.charA == b && e.charB == a);
}

// An entry for the exact pair wins over one for the attacker, which wins over one for the
// defender, wherever they stand in the table.
const BattleTalkEntry* FindQuote(int a, int b) {
    if (const BattleTalkEntry* e = GetBattleQuoteEntry(a, b)) return e;
    if (const BattleTalkEntry* e = GetBattleQuoteEntry(a, 0)) return e;
    return GetBattleQuoteEntry(0, b);
}

// Shows a quote's message on the battle engine, else runs its script there.
void ShowOnBattleEngine(int message, const void* script) {
    if (message)
        CallBattleQuoteEventInBattle(message);
    else if (script)
        EventEngine_CreateBattle(script);
}

}  // namespace

// ---- Battle quotes ----

const BattleTalkEntry* GetBattleQuoteEntry(int charA, int charB) {
    // The first fitting entry in table order is returned. Entries whose flag is set are passed
    // over, so a second entry for the same pair with another flag can take its turn later. The
    // result points into the table.
    for (const BattleTalkEntry* e = gBattleTalkList; e->charA != kTalkListEnd; e++) {
        if (!ChapterMatches(e->chapter) || CheckFlag(e->flag)) continue;
        if (QuoteMatches(*e, charA, charB)) return e;
    }
    return nullptr;
}

// A pure question: it sets no flag, so asking does not use the quote up.
// CallBattleQuoteEventsIfAny searches again but does not repeat the map kind and action tests made
// here.
int ShouldCallBattleQuote(int charA, int charB) {
    if (GetBattleMapKind() == kBattleMapSkirmish) return 0;
    if (gActionData.unitActionType != UNIT_ACTION_COMBAT) return 0;
    return FindQuote(charA, charB) ? 1 : 0;
}

void CallBattleQuoteEventsIfAny(int charA, int charB) {
    const BattleTalkEntry* e = FindQuote(charA, charB);
    if (!e) return;
    ShowOnBattleEngine(e->message, e->script);
    // The flag is set after the search, since a set flag would hide the entry from it. Other
    // entries that share the flag are used up with it.
    SetFlag(e->flag);
}

// ---- Death quotes ----

const DefeatTalkEntry* GetDefeatTalkEntry(int character) {
    // Route and chapter must both fit, with 255 fitting any. An entry whose flag is set is
    // skipped, so a character's last words are not found again, though a later entry with a clear
    // flag may be.
    for (const DefeatTalkEntry* e = gDefeatTalkList; e->character != kTalkListEnd; e++) {
        if (e->route != 255 && e->route != gPlaySt.route) continue;
        if (e->chapter != 255 && e->chapter != gPlaySt.chapterIndex) continue;
        if (CheckFlag(e->flag) || e->character != character) continue;
        return e;
    }
    return nullptr;
}

int CheckBattleDefeatTalk(int character) {
    const DefeatTalkEntry* e = GetDefeatTalkEntry(character);
    if (!e) return 0;
    if (e->message || e->script) return 1;
    // An entry with nothing to show still has to record the fall. It is done here because the
    // answer 0 tells the caller that there is nothing to display, while for an answer of 1
    // DisplayDefeatTalkForPid sets the flag.
    SetPidDefeatedFlag(character, e->flag);
    return 0;
}

void DisplayDefeatTalkForPid(int character) {
    const DefeatTalkEntry* e = GetDefeatTalkEntry(character);
    if (!e) return;
    if (e->route == 1 && e->flag == EVFLAG_GAME_OVER) {
        StartBgm(kSongDefeatGameOver, nullptr);
        // The same mark TriggerGameOver sets: the game-over task will then leave this song
        // playing.
        gPlaySt.config |= 0x01;
    } else if (Unit* unit = GetUnitFromCharId(character); unit && unit->index < 0x40) {
        StartBgm(kSongDefeatPlayer, nullptr);
    }
    ShowOnBattleEngine(e->message, e->script);
    // Set even when neither branch above changed the music, since the flag is what records the
    // fall.
    SetPidDefeatedFlag(character, e->flag);
}

void SetPidDefeatedFlag(int character, int flag) {
    const u8* chapter = reinterpret_cast<const u8*>(GetROMChapterStruct(gPlaySt.chapterIndex));
    // All three conditions are needed to leave the flag clear: a map kind other than 0, the
    // game-over flag, and the character named by the chapter record. Any other flag is set as
    // usual, even for that character.
    if (GetBattleMapKind() != 0 && flag == EVFLAG_GAME_OVER && character == chapter[kChapterProtectedCharOffset])
        return;
    SetFlag(flag);
}

// ---- Support talks ----

const SupportTalkEntry* GetSupportTalkList() { return gSupportTalkList; }

// The pair may be given in either order. Callers must expect null for two characters without
// support talks.
const SupportTalkEntry* GetSupportTalkEntry(int charA, int charB) {
    for (const SupportTalkEntry* e = gSupportTalkList; e->charA != kTalkListEnd; e++)
        if ((e->charA == charA && e->charB == charB) || (e->charA == charB && e->charB == charA)) return e;
    return nullptr;
}

int GetSupportTalkSong(int charA, int charB, int level) {
    const SupportTalkEntry* e = GetSupportTalkEntry(charA, charB);
    if (!e || level < 1 || level > 3) return 0;
    // Five bits hold the song choice of each level. With songs = 3137 (1 + 2 * 32 + 3 * 1024),
    // level 2 shifts by 5 to 98, whose low five bits are 2: song 76. A choice outside 1 to 4 gives
    // 0, which the map script takes as no song.
    switch ((e->songs >> (5 * (level - 1))) & 31) {
    case 1: return 39;
    case 2: return 76;
    case 3:
    case 4: return 106;
    default: return 0;
    }
}

int GetSupportTalkSong_(int charA, int charB, int level) { return GetSupportTalkSong(charA, charB, level); }

// Levels count from 1 and the array from 0; a level outside 1 to 3 gives message 0 instead of
// reading past the array.
static int SupportMessage(const SupportTalkEntry* e, int level) {
    return e && level >= 1 && level <= 3 ? e->messages[level - 1] : 0;
}

void StartSupportTalk(int charA, int charB, int level) {
    const SupportTalkEntry* e = GetSupportTalkEntry(charA, charB);
    if (!e) return;
    CallMapSupportEvent(GetSupportTalkSong(charA, charB, level), SupportMessage(e, level));
    // The map talk records the level reached; StartSupportViewerTalk replays a talk and leaves the
    // record alone.
    UpdateBestGlobalSupportValue(charA, charB, level);
}

void StartSupportViewerTalk(int charA, int charB, int level) {
    const SupportTalkEntry* e = GetSupportTalkEntry(charA, charB);
    if (!e) return;
    CallSupportViewerEvent(SupportMessage(e, level));
}

// Unlike the quotes, these entries have no flag, so the answer stays the same however often it is
// asked in a chapter.
int IsCharacterForceDeployed_(int character) {
    for (const ForceDeploymentEntry* e = gForceDeploymentList; e->character != kTalkListEnd; e++) {
        if (e->route != 255 && e->route != gPlaySt.route) continue;
        if (e->chapter != 255 && e->chapter != gPlaySt.chapterIndex) continue;
        if (e->character == character) return 1;
    }
    return 0;
}

// ---- The common scripts ----

#define EV_CMD(op, length, sub) EvCmdWord(op, length, sub)
#define EV_END EV_CMD(0x01, 2, 0), 0
#define EV_LABEL(n) kEventLabelWord, n
// Read as a signed word this is -1, which makes a command take its argument from slot 2. The map
// support script uses it twice: first slot 2 is the song, then slot 3 is copied over it so that
// the next use reads the message. A song of 0 branches to label 1, where command 0x15 runs in
// place of 0x12.
constexpr u16 kFromSlot2 = 0xFFFF;
constexpr int kTextModeMap = 1;
constexpr int kMessageSupportPopup = 12, kSongSupportPopup = 90, kSupportViewerBackground = 55;

// The message in slot 2, shown and closed.
const u16 EventScr_DisplayBattleQuote[] = {
    EV_CMD(0x10, 2, 0), 3,
    EV_CMD(0x1B, 2, 0), kFromSlot2,
    EV_CMD(0x1D, 2, 0), 0,
    EV_CMD(0x1B, 2, 2), 0,
    EV_END,
};

// Slot 2 the song (0: the music is lowered instead), slot 3 the message.
const u16 EventScr_MapSupportConversation[] = {
    EV_CMD(0x10, 2, 0), 3,
    EV_CMD(0x0C, 4, 0), 1, EVSLOT_ARG, EVSLOT_ZERO,
    EV_CMD(0x12, 2, 0), kFromSlot2,
    EV_CMD(0x09, 2, 0), 2,
    EV_LABEL(1),
    EV_CMD(0x15, 2, 0), 0,
    EV_LABEL(2),
    EV_CMD(0x06, 2, 0), EVSLOT_ARG | EVSLOT_VALUE2 << 4 | EVSLOT_ZERO << 8,   // slot 2 = slot 3
    EV_CMD(0x1B, 2, 0), kFromSlot2,
    EV_CMD(0x1D, 2, 0), 0,
    EV_CMD(0x1B, 2, 2), 0,
    EV_CMD(0x3A, 4, 0), kMessageSupportPopup, kSongSupportPopup, 0,
    EV_CMD(0x02, 2, 8), 7,
    EV_END,
};

// Slot 2 the message, over the support viewer's background.
const u16 EventScr_SupportViewerConversation[] = {
    EV_CMD(0x10, 2, 0), 3,
    EV_CMD(0x1A, 2, kTextModeMap), 0,
    EV_CMD(0x21, 4, 0), kSupportViewerBackground, 0, 0,
    EV_CMD(0x17, 2, 0), 16,
    EV_CMD(0x1B, 2, 0), kFromSlot2,
    EV_CMD(0x1D, 2, 0), 0,
    EV_CMD(0x1B, 2, 2), 0,
    EV_CMD(0x17, 2, 1), 16,
    EV_END,
};
