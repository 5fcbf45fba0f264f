// Key scripts (MV8PC_KEYSCRIPT) that play the test program's test chapter.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace uitest {

// From power-on to the test chapter: the keys that reach it, and the frame its opening begins
// in. Every frame below counts from kChapterStart, so a screen added before the chapter moves
// only these.
// The boot screens: a press ends the notice's wait, Start cuts the developer logo short; then
// A skips the opening, so the title comes without its intro at kTitleStart, and A at kTitleTake
// leaves it. The save menu opens on
// frame kSaveMenuStart: A on New Game once it has faded in, then on the difficulty screen Down
// and A (the second difficulty), then A on the first slot of the slot list writes the new game;
// the slot box flips and the menu fades out into the monologue, which Start cuts short; the
// world map begins 22 frames later, shows the lord on chapter 0's place (the first chapter's
// beginning event fades the map in, holds it and fades it out, without a key) and passes to the
// chapter in kWorldMapFrames, and the chapter's intro runs kChapterIntroFrames frames without a
// key, then hands over to the chapter's opening.
// The opening begins 3,456 frames after power-on, a whole number of the map's clock-driven
// cycles (72 and 64 frames), so its pictures are the same as from any other start that is.
constexpr int kBootNoticePress = 150;
constexpr int kBootLogoSkip = 400;
constexpr int kOpeningSkip = 575;
constexpr int kTitleStart = 578;
constexpr int kTitleTake = kTitleStart + 38;
constexpr int kSaveMenuStart = kTitleTake + 19;
constexpr int kSaveMenuNewGameKey = kSaveMenuStart + 37;
// The difficulty screen follows New Game (faded in 37 frames after it): Down to the second
// difficulty, A when the hand has reached it; it fades out and the slot list comes. The screen
// is held so that everything after it comes kDifficultyFrames later than without it, a whole
// number of the map's cycles (see below).
constexpr int kDifficultyFrames = 576;
constexpr int kDifficultyDownKey = kSaveMenuNewGameKey + kDifficultyFrames - 26;
constexpr int kDifficultyTakeKey = kDifficultyDownKey + 16;
constexpr int kSaveMenuSlotKey = kSaveMenuStart + 117 + kDifficultyFrames;
// The world map before the chapter shows chapter 0's place kNewGameWorldMapFrames longer than a
// world map passed at once, a whole number of the map's cycles (see above).
constexpr int kNewGameWorldMapFrames = 576;
constexpr int kChapterStart = 2304 + kDifficultyFrames + kNewGameWorldMapFrames;
constexpr int kChapterIntroFrames = 600;
constexpr int kChapterIntroStart = kChapterStart - kChapterIntroFrames - 1;   // and one frame to hand over
constexpr int kWorldMapFrames = 29 + kNewGameWorldMapFrames;
constexpr int kWorldMapStart = kChapterIntroStart - kWorldMapFrames;
constexpr int kMonologueSkip = kWorldMapStart - 22;
inline std::string StartKeys() {
    std::string keys;
    for (auto [frame, bits] : {std::pair{kBootNoticePress, 0x001}, {kBootLogoSkip, 0x008}, {kOpeningSkip, 0x001},
                               {kTitleTake, 0x001}, {kSaveMenuNewGameKey, 0x001}, {kDifficultyDownKey, 0x080},
                               {kDifficultyTakeKey, 0x001}, {kSaveMenuSlotKey, 0x001}, {kMonologueSkip, 0x008}})
        keys += std::to_string(frame) + ":" + std::to_string(bits) + ",";
    return keys;
}

// The opening's gift (a Vulnerary for the Lord, at chapter frame 31) shows the item popup, which
// holds the scene for 144 frames (10 before it opens, the music lowered over 16, 96 shown, the
// music raised over 16). The frames below are given as the scene plays without it: from
// kOpeningGiftFrame on, the chapter frame is kOpeningGiftFrames later.
constexpr int kOpeningGiftFrame = 32;
constexpr int kOpeningGiftFrames = 142;

// The opening's battle scene shows its two rounds one after the other, which holds it 28 frames
// longer than the frames below are given: from kOpeningSceneEnd (the first map frame after it)
// on, the chapter frame is kOpeningSceneRoundFrames later.
constexpr int kOpeningSceneEnd = 326;
constexpr int kOpeningSceneRoundFrames = 28;

// Frame f of the test chapter, counted from power-on.
constexpr int ChapterFrame(int f) {
    return kChapterStart + f + (f >= kOpeningGiftFrame ? kOpeningGiftFrames : 0) +
           (f >= kOpeningSceneEnd ? kOpeningSceneRoundFrames : 0);
}

// The opening: A every 8 frames up to frame 176 answers its conversation and the battle quote
// of its scripted battle, which plays as the battle scene (from frame kOpeningSceneBattle); the same battle
// then plays on the map (from frame kOpeningMapBattle) and the phase banner crosses. The
// player's first turn takes keys from frame kFirstTurnKeys on.
constexpr int kOpeningSceneBattle = 99;
constexpr int kOpeningMapBattle = 345;
constexpr int kFirstTurnKeys = 595;

inline std::string OpeningKeys() {
    std::string script = StartKeys();
    for (int frame = 0; frame <= 176; frame += 8) script += std::to_string(ChapterFrame(frame)) + ":0x001,";
    return script;
}

// Keys of the first turn: {frames after kFirstTurnKeys, key bits}.
inline std::string TurnKeys(std::initializer_list<std::pair<int, int>> keys) {
    std::string script = OpeningKeys();
    char step[32];
    for (const auto& [at, bits] : keys) {
        snprintf(step, sizeof step, "%d:0x%03X,", ChapterFrame(kFirstTurnKeys + at), bits);
        script += step;
    }
    script.pop_back();
    return script;
}

// The opening answered, then the cursor off the lord, A on the empty square (the map menu),
// Up to its last command (End) and A: the player's first turn ends 48 frames after its keys
// begin.
inline std::string EndTurnKeyScript() { return TurnKeys({{0, 0x010}, {16, 0x001}, {32, 0x040}, {48, 0x001}}); }

// The player's turn: the opening answered as above, then L (the cursor jumps from the lord to
// the Rider), A (its reach), B (back to the free cursor), Right five times and Up (onto the
// Blade), A (its reach), Right to the soldier's neighbour, A (the walk and the unit-action
// menu), A on Attack (the weapon menu), A on the brave sword (the target selection on the
// soldier with the forecast), A (the fight), A (past the soldier's quote); when the fight is
// over Left six times and Down (onto the Rider), A (its reach), Down and Left next to the Pick,
// A (the walk and the unit-action menu), A on Rescue, A on the Pick (the rescue; the canto
// range follows), A on its own square, A on Wait, then Right to an empty square, A (the map
// menu), Up to End and A. The cursor is moved square by square, not with L, so units added to
// the chapter do not change where it goes.
constexpr int kRiderAgainKeys = 854;   // the cursor back on the Rider after the fight
inline std::string PlayerTurnKeyScript() {
    constexpr int r = kRiderAgainKeys;
    constexpr int kRight = 0x010, kLeft = 0x020, kUp = 0x040, kDown = 0x080;
    return TurnKeys({{0, 0x200},       {16, 0x001},      {32, 0x002},      {48, kRight},     {56, kRight},
                     {64, kRight},     {72, kRight},     {80, kRight},     {88, kUp},        {104, 0x001},
                     {120, kRight},    {136, 0x001},     {176, 0x001},     {192, 0x001},     {224, 0x001},
                     {334, 0x001},     {r - 64, kLeft},  {r - 56, kLeft},  {r - 48, kLeft},  {r - 40, kLeft},
                     {r - 32, kLeft},  {r - 24, kLeft},  {r - 16, kDown},  {r + 16, 0x001},  {r + 32, kDown},
                     {r + 48, kLeft},  {r + 64, 0x001},  {r + 104, 0x001}, {r + 120, 0x001}, {r + 168, 0x001},
                     {r + 198, 0x001}, {r + 238, kRight}, {r + 254, 0x001}, {r + 270, kUp},   {r + 286, 0x001}});
}

}  // namespace uitest
