// One fuzz input through the settings reader, on the program's own binding table and key
// names, with the checks that must hold after any input: every option holds a value it
// allows, an option set leaves the kept options, the bindings and the game's Options alone,
// and what the reader took is written back as text that reads back to the same state.
// Shared by the fuzz targets and the regression test, which also keeps the seed inputs
// (written by the program's own writer) up to date.
#pragma once
#include <cstring>
#include <string>
#include "port/bindings.h"
#include "port/ostravel/ostravel_options.h"
#include "port/ostravel/ostravel_settings.h"

namespace settings_fuzz {

constexpr int kActions = 13, kSlots = 4;

// The program's own binding table and key names, every option at its default, no game
// Options remembered.
inline void Fresh() {
    Ostravel_SetBindingOps(nullptr);
    Controls_ResetDefaults();
    Ostravel_ResetOptions();
    Ostravel_ForgetGameOptions();
}

inline std::string Bindings() {
    std::string all;
    for (int a = 0; a < kActions; a++)
        for (int s = 0; s < kSlots; s++) (all += Controls_Get(a, s)) += '\n';
    return all;
}

// The state the seed inputs are written from: every option away from its default (to a
// value the option allows), a seed, the game's Options remembered, and the default
// bindings with a few changed, two of them to names that the file has to quote.
inline void SeedState() {
    Fresh();
    for (u32 i = 0; i < kOstravelOptionCount; i++) {
        int v = Ostravel_OptionDefault(i) == Ostravel_OptionMax(i) ? OptionMin(i) : Ostravel_OptionMax(i);
        if (i == OPT_FAST_FORWARD_SPEED) v = 3;
        if (i == OPT_ENEMY_PHASE_SPEED) v = 2;
        Ostravel_SetOption(i, v);
    }
    Ostravel_SetRandoSeed(0x12345678u);
    u8 game[kGameOptionCount] = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
    Ostravel_RememberGameOptions(game);
    Controls_Load(CONTROL_SELECT, 1, "Keypad |");
    Controls_Load(CONTROL_FULLSCREEN, 1, "Keypad ||");
    Controls_Load(CONTROL_REWIND, 2, "guide");
    Controls_Load(CONTROL_START, 3, "north");
    Controls_Load(CONTROL_UP, 1, "W");
}

// The options file the seed state writes (an option set holds the same text); empty when
// it does not fit the write buffer.
inline std::string SeedText() {
    SeedState();
    static char text[QSO_SAVE_BUF];
    int n = Ostravel_BuildSettingsText(text, (int)sizeof text);
    Fresh();
    return n < 0 ? std::string() : std::string(text, (size_t)n);
}

// Null when every check holds, else what failed.
inline const char* RunOne(const unsigned char* data, size_t size, int mode) {
    Fresh();
    // Kept options away from their defaults, so an option set that changed one is seen.
    Ostravel_SetOption(9, 2);
    Ostravel_SetOption(13, 1);
    u8 gameBefore[kGameOptionCount] = {1, 2, 3};
    Ostravel_RememberGameOptions(gameBefore);
    u8 before[kOstravelOptionCount];
    for (u32 i = 0; i < kOstravelOptionCount; i++) before[i] = Ostravel_GetOption(i);
    std::string namesBefore = Bindings();

    SettingsReader reader = {};
    Ostravel_ReadSettingsText((const char*)data, size, "fuzz", mode, &reader);

    for (u32 i = 0; i < kOstravelOptionCount; i++)
        if (!OptionValueOk(i, Ostravel_GetOption(i))) return "an option holds a value it does not allow";
    if (mode == READ_OPTION_SET) {
        for (u32 i = 0; i < kOstravelOptionCount; i++)
            if (IsDisplaySubmenu(i) && Ostravel_GetOption(i) != before[i]) return "an option set changed a kept option";
        if (Bindings() != namesBefore) return "an option set changed a binding";
        const u8* game = Ostravel_RememberedGameOptions();
        if (!game || memcmp(game, gameBefore, sizeof gameBefore) != 0) return "an option set changed the game Options";
    }

    // Write, read back, write again: the two texts must agree.
    static char first[QSO_SAVE_BUF], second[QSO_SAVE_BUF];
    int n1 = Ostravel_BuildSettingsText(first, (int)sizeof first);
    if (n1 < 0) return "the text did not fit the write buffer";
    u8 values[kOstravelOptionCount];
    for (u32 i = 0; i < kOstravelOptionCount; i++) values[i] = Ostravel_GetOption(i);
    u32 seed = Ostravel_GetRandoSeed();
    std::string names = Bindings();
    Fresh();
    SettingsReader again = {};
    Ostravel_ReadSettingsText(first, (size_t)n1, "fuzz (written)", READ_OPTIONS_FILE, &again);
    for (u32 i = 0; i < kOstravelOptionCount; i++)
        if (Ostravel_GetOption(i) != values[i]) return "an option did not read back as written";
    if (Ostravel_GetRandoSeed() != seed) return "the seed did not read back as written";
    if (Bindings() != names) return "a binding did not read back as written";
    int n2 = Ostravel_BuildSettingsText(second, (int)sizeof second);
    if (n2 != n1 || memcmp(first, second, (size_t)n1) != 0) return "the written text did not read back the same";
    Fresh();
    return nullptr;
}

}  // namespace settings_fuzz
