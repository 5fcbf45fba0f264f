// The options file "ostravel-options.txt" in the per-user folder, the option-set files, the
// command-line overrides and the randomizer seed maker.
#pragma once
#include "port/types.h"

void Ostravel_LoadSettings();
constexpr int QSO_SAVE_BUF = 8192;          // the written text stays below this
constexpr size_t kSettingsReadLimit = 65536; // a longer file is not read at all
constexpr int kSettingsPathSize = 4096;
constexpr int kGameOptionCount = 13;

enum SettingsReadMode { READ_OPTIONS_FILE = 0, READ_OPTION_SET = 1, READ_COMMAND_LINE = 2 };

// What one read carries from line to line.
struct SettingsReader {
    int lastFastForwardLine;  // 0 = none seen
    int newFormat;            // "format" above 1 or any fast_forward_speed line
};

// Start-up read: defaults, the file, once per process the command line and the display.
void Ostravel_LoadSettings();
// Writes the options file; 0 (also when it already holds this text), -1 on failure.
int Ostravel_SaveSettings();
// After a state load: rewrites the file only when its text would change.
void Ostravel_SettingsAfterStateLoad();
int Ostravel_OptionSetExists(int n);
int Ostravel_SaveOptionSet(int n);
int Ostravel_LoadOptionSet(int n);
u32 Ostravel_NewRandoSeed();

// Applies one "key = value" pair (both trimmed) from source at line.
void ApplySettingLine(const char* key, const char* value, const char* source, int line, int mode,
                      SettingsReader* reader);
// Reads a whole settings text in mode 0 or 1 (the bytes need no terminating NUL).
void Ostravel_ReadSettingsText(const char* text, size_t size, const char* source, int mode,
                               SettingsReader* reader);
// The text the options file and option sets hold; its length, or -1 when it does not fit
// in size bytes (logged).
int Ostravel_BuildSettingsText(char* out, int size);
// The seed rule: 0 and the value, or -1 for a bad text.
int ParseSeed(const char* text, u32* out);

// The options file's path ("" when there is no per-user folder or it does not fit).
const char* Ostravel_SettingsPath();

// The game's own Options as last remembered (13 values), or null when none are.
const u8* Ostravel_RememberedGameOptions();
void Ostravel_RememberGameOptions(const u8 values[kGameOptionCount]);
void Ostravel_ForgetGameOptions();

// The binding services the reader and writer use. The defaults are the binding table's and
// the platform's name checks; a test or a fuzz target may put in a stand-in of its own.
struct OstravelBindingOps {
    int (*valid)(int isPad, const char* name);
    void (*canonical)(int isPad, const char* name, char* out, int size);
    int (*load)(int action, int slot, const char* name);
    const char* (*get)(int action, int slot);
    const char* (*defaultName)(int action, int slot);
    const char* (*settingsKey)(int action);
    void (*resetDefaults)();
    int (*tidy)(int* removed, int* restored);
};
// Null puts the defaults back.
void Ostravel_SetBindingOps(const OstravelBindingOps* ops);
// Makes the next Ostravel_LoadSettings behave as the process's first (tests).
void Ostravel_ForgetSettingsLoaded();
