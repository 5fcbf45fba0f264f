// Key scripts (MV8PC_KEYSCRIPT) that play the test program's test chapter.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace uitest {

// From power-on to the test chapter: the keys that reach it, and the frame its opening begins
// in. Every frame below counts from kChapterStart, so a screen added before the chapter moves
// only these two.
constexpr int kChapterStart = 0;
inline std::string StartKeys() { return ""; }

// Frame f of the test chapter, counted from power-on.
constexpr int ChapterFrame(int f) { return kChapterStart + f; }

// The opening: A every 8 frames up to frame 176 answers its conversation and the battle quote
// of its scripted battle, which plays as the battle scene (from frame 107); the same battle
// then plays on the map (from frame kOpeningMapBattle) and the phase banner crosses. The
// player's first turn takes keys from frame kFirstTurnKeys on.
constexpr int kOpeningSceneBattle = 107;
constexpr int kOpeningMapBattle = 353;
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

// The player's turn with the Rider: the opening answered as above, then L (the cursor jumps
// from the lord to the Rider), A (its reach), Down and Left next to the Pick, A (the walk and
// the unit-action menu), A on Rescue, A on the Pick (the rescue; the canto range follows), A
// on its own square, A on Wait, then Right to an empty square, A (the map menu), Up to End
// and A.
inline std::string PlayerTurnKeyScript() {
    return TurnKeys({{0, 0x200}, {16, 0x001}, {32, 0x080}, {48, 0x020}, {64, 0x001}, {104, 0x001}, {120, 0x001},
                     {168, 0x001}, {198, 0x001}, {238, 0x010}, {254, 0x001}, {270, 0x040}, {286, 0x001}});
}

}  // namespace uitest
