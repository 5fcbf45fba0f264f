// One fuzz input through the settings reader, with the checks that must hold after any
// input: every option holds a value it allows, an option set leaves the kept options, the
// bindings and the game's Options alone, and what the reader took is written back as text
// that reads back to the same state. Shared by the fuzz targets and the regression test.
#pragma once
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include "port/ostravel/ostravel_options.h"
#include "port/ostravel/ostravel_settings.h"

namespace settings_fuzz {

// A binding table of plain names: letters, digits and inner spaces, at most 23 characters.
inline char gNames[13][4][24];

inline const char* Key(int a) {
    static const char* const keys[13] = {"control_a",     "control_b",     "control_select", "control_start",
                                         "control_right", "control_left",  "control_up",     "control_down",
                                         "control_r",     "control_l",     "control_fast_forward",
                                         "control_fullscreen", "control_rewind"};
    return a >= 0 && a < 13 ? keys[a] : nullptr;
}
inline const char* Default(int a, int s) { return s == 0 ? "Z" : ""; }
inline int Valid(int, const char* n) {
    size_t len = strlen(n);
    if (len == 0 || len > 23 || strcasecmp(n, "none") == 0 || n[0] == ' ' || n[len - 1] == ' ') return 0;
    for (const char* p = n; *p; p++)
        if (!isalnum((unsigned char)*p) && *p != ' ') return 0;
    return 1;
}
inline void Canonical(int, const char* n, char* out, int size) { snprintf(out, (size_t)size, "%s", n); }
inline int Load(int a, int s, const char* n) {
    if (a < 0 || a >= 13 || s < 0 || s >= 4 || strlen(n) > 23) return 0;
    strcpy(gNames[a][s], n);
    return 1;
}
inline const char* Get(int a, int s) { return gNames[a][s]; }
inline void Reset() {
    for (int a = 0; a < 13; a++)
        for (int s = 0; s < 4; s++) strcpy(gNames[a][s], Default(a, s));
}
inline int Tidy(int* removed, int* restored) {
    *removed = *restored = 0;
    return 0;
}
inline const OstravelBindingOps kOps = {Valid, Canonical, Load, Get, Default, Key, Reset, Tidy};

inline void Fresh() {
    Ostravel_SetBindingOps(&kOps);
    Reset();
    Ostravel_ResetOptions();
    Ostravel_ForgetGameOptions();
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
    char namesBefore[sizeof gNames];
    memcpy(namesBefore, gNames, sizeof gNames);

    SettingsReader reader = {};
    Ostravel_ReadSettingsText((const char*)data, size, "fuzz", mode, &reader);

    for (u32 i = 0; i < kOstravelOptionCount; i++)
        if (!OptionValueOk(i, Ostravel_GetOption(i))) return "an option holds a value it does not allow";
    if (mode == READ_OPTION_SET) {
        for (u32 i = 0; i < kOstravelOptionCount; i++)
            if (IsDisplaySubmenu(i) && Ostravel_GetOption(i) != before[i]) return "an option set changed a kept option";
        if (memcmp(namesBefore, gNames, sizeof gNames) != 0) return "an option set changed a binding";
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
    Fresh();
    SettingsReader again = {};
    Ostravel_ReadSettingsText(first, (size_t)n1, "fuzz (written)", READ_OPTIONS_FILE, &again);
    for (u32 i = 0; i < kOstravelOptionCount; i++)
        if (Ostravel_GetOption(i) != values[i]) return "an option did not read back as written";
    if (Ostravel_GetRandoSeed() != seed) return "the seed did not read back as written";
    int n2 = Ostravel_BuildSettingsText(second, (int)sizeof second);
    if (n2 != n1 || memcmp(first, second, (size_t)n1) != 0) return "the written text did not read back the same";
    return nullptr;
}

}  // namespace settings_fuzz
