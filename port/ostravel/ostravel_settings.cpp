/*
 * Reads and writes the options text file, its numbered option sets and the key = value settings of
 * the command line. Whatever the source, a setting ends in ApplySettingLine, which sends it to the
 * option store, the randomizer seed, the remembered game options or the bindings behind sBind; the
 * mode argument decides which of these a source may touch. Writing goes the other way:
 * Ostravel_BuildSettingsText turns the live values into text, and WriteSettingsTo stores it unless
 * the file already holds the same bytes. Ostravel_LoadSettings is the start-up path and depends on
 * its order: defaults, file, corrections for older files, command line, then the tidying of the
 * bindings. Its static variables are registered as session ranges, so a loaded save state does not
 * bring back old values of them.
 */
#include "port/ostravel/ostravel_settings.h"
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include "port/bindings.h"
#include "port/log.h"
#include "port/platform_files.h"
#include "port/platform_sdl.h"
#include "port/startup.h"
#include "port/ostravel/ostravel_options.h"
#include "port/ostravel/ostravel_display.h"
#include "port/ostravel/ostravel_savestate.h"

// The last action, kActionCount - 1, is Rewind: ApplyBindingLine and Ostravel_LoadSettings find it
// by that position, so a new action must not be added after it without changing both.
constexpr int kActionCount = 13;
// Slots 0 and 1 hold keys, slots 2 and 3 gamepad buttons; the order of the cells in a control_
// line is the same.
constexpr int kSlotCount = 4;
// Longest binding name in characters, without the closing NUL; longer cells are refused before
// they reach the 24-byte buffer in ApplyBindingLine.
constexpr int kBindingNameMax = 23;
constexpr int kCommandLineSettingSize = 256;
// Has to hold a whole settings path plus ".tmp." and the process id.
constexpr int kTmpPathSize = 4200;
constexpr int kOptionSetMax = 9;

// The position of a name is the index of its value in sGameOpts, for reading and writing alike.
// Reordering the names would attach remembered values to the wrong option.
static const char* const kGameOptionKeys[kGameOptionCount] = {
    "animation", "game_speed",    "text_speed", "terrain", "unit",         "combat",      "objective",
    "subtitle_help", "autocursor", "autoend_turns", "music", "sound_effects", "window_color",
};

// Means something only while sGameOptsSet is 1; readers get it through
// Ostravel_RememberedGameOptions, which gives null otherwise.
static u8 sGameOpts[kGameOptionCount];
static u32 sGameOptsSet;
// Set when a line for the Rewind action is read, from the file or the command line.
// Ostravel_LoadSettings uses it to recognise files older than that key and then clears it for the
// next load.
static u32 sSawRewindKey;
// Keeps the command line from being applied again when the settings are read a second time in the
// same run.
static u32 sLoadedOnce;
// Seeds drawn so far. Since it is a session variable, loading a state does not turn the count back
// and repeat an earlier number.
static u32 sCalls;
static char sPath[kSettingsPathSize];
PORT_STATE_SESSION(sGameOpts)
PORT_STATE_SESSION(sGameOptsSet)
PORT_STATE_SESSION(sSawRewindKey)
PORT_STATE_SESSION(sLoadedOnce)
PORT_STATE_SESSION(sCalls)
PORT_STATE_SESSION(sPath)

// ---- Binding services ----

static const OstravelBindingOps kRealBindings = {
    Platform_BindingValid, Platform_CanonicalName, Controls_Load,          Controls_Get,
    Controls_Default,      Controls_SettingsKey,   Controls_ResetDefaults, Controls_Tidy,
};
// The one way this code reaches the controls, so a caller can put another set of functions in
// place; passing null to Ostravel_SetBindingOps brings the real ones back.
static const OstravelBindingOps* sBind = &kRealBindings;
PORT_STATE_SESSION(sBind)

void Ostravel_SetBindingOps(const OstravelBindingOps* ops) { sBind = ops ? ops : &kRealBindings; }

static const char* BindingOrNone(int action, int slot) {
    const char* name = sBind->get(action, slot);
    return name && *name ? name : "none";
}

// A binding as the file spells it: "none" for an empty slot; a name with a '|' of its own,
// or one that begins with a quote mark, in double quotes with a quote mark inside doubled.
constexpr int kBindingCellSize = 2 * kControlNameSize + 3;
// The result is either the binding's own name or out, so out has to live as long as the result is
// used. A name such as Keypad | comes back as "Keypad |" with its quotes, which ReadBindingCell
// turns into the bare name again.
static const char* BindingCellText(int action, int slot, char (&out)[kBindingCellSize]) {
    const char* name = BindingOrNone(action, slot);
    if (!strchr(name, '|') && name[0] != '"') return name;
    size_t n = 0;
    out[n++] = '"';
    // One round writes at most two characters, a doubled quote mark. Stopping at n + 3 leaves room
    // for those two, the closing quote and the NUL, so a long name is cut short rather than
    // written past the buffer.
    for (const char* p = name; *p && n + 3 < sizeof out; p++) {
        if (*p == '"') out[n++] = '"';
        out[n++] = *p;
    }
    out[n++] = '"';
    out[n] = 0;
    return out;
}

static const char* DefaultOrNone(int action, int slot) {
    const char* name = sBind->defaultName(action, slot);
    return name && *name ? name : "none";
}

// Compares with exact case, unlike the option words; -1 lets ApplySettingLine go on and treat the
// key as an ordinary option.
static int BindingAction(const char* key) {
    for (int a = 0; a < kActionCount; a++) {
        const char* k = sBind->settingsKey(a);
        if (k && strcmp(k, key) == 0) return a;
    }
    return -1;
}

// ---- Game options remembered ----

const u8* Ostravel_RememberedGameOptions() { return sGameOptsSet ? sGameOpts : nullptr; }

void Ostravel_RememberGameOptions(const u8 values[kGameOptionCount]) {
    memcpy(sGameOpts, values, sizeof sGameOpts);
    sGameOptsSet = 1;
}

void Ostravel_ForgetGameOptions() {
    memset(sGameOpts, 0, sizeof sGameOpts);
    sGameOptsSet = 0;
}

// ---- Words and numbers ----

static bool WordIs(const char* value, const char* word) { return strcasecmp(value, word) == 0; }

// 1, 0, or -1 for a word that is not a yes/no word.
static int BoolWord(const char* v) {
    if (WordIs(v, "1") || WordIs(v, "on") || WordIs(v, "yes") || WordIs(v, "true")) return 1;
    if (WordIs(v, "0") || WordIs(v, "off") || WordIs(v, "no") || WordIs(v, "false")) return 0;
    return -1;
}

// Decimal digits only, nothing else, at most maxValue; -1 otherwise. Never overflows.
static int WholeNumber(const char* v, int maxValue, char allowedSuffix = 0) {
    // An empty text or a sign is refused here, so -1 can mean "not a number" without clashing with
    // a real value.
    if (!isdigit((unsigned char)*v)) return -1;
    long n = 0;
    for (; isdigit((unsigned char)*v); v++) {
        n = n * 10 + (*v - '0');
        // Tested after each digit, so n stays near ten times maxValue at most, however long the
        // text is. With a maximum of 8, "08" passes as 8 while "12" stops at its second digit.
        if (n > maxValue) return -1;
    }
    // The suffix is matched with exact case and taken once: "3x" gives 3, "3xx" fails on the next
    // line.
    if (allowedSuffix && *v == allowedSuffix) v++;
    return *v ? -1 : (int)n;
}

// Read as atoi would (leading blanks, a sign, digits up to the first other character), but
// a number too large for an option reads as -1 instead of wrapping around.
static int AtoiLike(const char* v) {
    while (*v == ' ' || *v == '\t') v++;
    bool negative = false;
    if (*v == '+' || *v == '-') negative = *v++ == '-';
    long n = 0;
    for (; isdigit((unsigned char)*v); v++) {
        n = n * 10 + (*v - '0');
        // The limit also keeps n from overflowing on a long run of digits; OptionValueOk does the
        // exact range check later.
        if (n > 1000) return -1;
    }
    // "-5" gives -1 and so counts as a bad value, while "-0" gives 0. Text without digits also
    // gives 0, as with atoi, so words such as "normal" have to be matched before the call.
    return negative ? (n ? -1 : 0) : (int)n;
}

struct WordValue {
    const char* word;
    u8 value;
};

// The first match wins and case is ignored; -1 means the word is not in the list, which is why no
// listed value may be negative.
static int FromWords(const char* v, const WordValue* words, int count) {
    for (int i = 0; i < count; i++)
        if (WordIs(v, words[i].word)) return words[i].value;
    return -1;
}
// Returns from the function around it on a match and falls through otherwise, so the line after it
// handles what the list lacks. It relies on a variable named v being in scope.
#define WORDS(...)                                        \
    do {                                                  \
        static const WordValue kW[] = {__VA_ARGS__};      \
        int r = FromWords(v, kW, (int)(sizeof kW / sizeof kW[0])); \
        if (r >= 0) return r;                             \
    } while (0)

// The option's value for a text, or -1 when the text is no value of the option.
static int ParseOptionValue(u32 index, const char* v, SettingsReader* reader) {
    // The case numbers are option indices in the store's order. Moving an option there means
    // moving its case here, or its words would be read for another option.
    switch (index) {
    case 2:
        WORDS({"2", 2}, {"everyone", 2}, {"all", 2}, {"your_units", 1}, {"yours", 1});
        return BoolWord(v);
    case 4:
        // This key's presence alone marks the file as new enough to be believed about
        // fast_forward; see the check in Ostravel_LoadSettings.
        if (reader) reader->newFormat = 1;
        return AtoiLike(v);
    case 5:
        WORDS({"mute", 0}, {"muted", 0}, {"sped_up", 1}, {"sped up", 1});
        return BoolWord(v);
    case 8:
        WORDS({"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"off", 0}, {"bars", 1}, {"warnings", 2}, {"both", 3});
        // No fallback to BoolWord here: "on" would not say which of the displays is meant, so it
        // is a bad value.
        return -1;
    case 9: {
        if (WordIs(v, "auto")) return 0;
        // A number with any leading zeros ("08"), optionally followed by an x ("3x", "3X").
        int n = WholeNumber(v, 8, 'x');
        // Two tries because the suffix is matched with exact case: "3X" fails the first call and
        // gives 3 in the second.
        return n >= 0 ? n : WholeNumber(v, 8, 'X');
    }
    case 10:
        WORDS({"pixel", 0}, {"pixel-perfect", 0}, {"fill", 1}, {"stretch", 2});
        return WholeNumber(v, 2);
    case 15:
        if (WordIs(v, "normal")) return 1;
        return AtoiLike(v);
    case 27:
        WORDS({"0", 0}, {"1", 1}, {"2", 2}, {"off", 0}, {"x2", 1}, {"x3", 2});
        return -1;
    case 36:
        WORDS({"0", 0}, {"1", 1}, {"2", 2}, {"off", 0}, {"class", 1}, {"personal", 2}, {"class+personal", 2});
        return BoolWord(v);
    case 37:
        WORDS({"0", 0}, {"1", 1}, {"2", 2}, {"off", 0}, {"promoted", 1}, {"all", 2}, {"bosses", 1}, {"everyone", 2});
        return BoolWord(v);
    case 44:
        WORDS({"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"off", 0}, {"fixed", 1}, {"+25%", 2}, {"+50%", 3},
              {"no", 0}, {"on", 1}, {"+25", 2}, {"+50", 3});
        return -1;
    case 45:
        WORDS({"0", 0}, {"1", 1}, {"2", 2}, {"x1", 0}, {"x2", 1}, {"x3", 2});
        return -1;
    default:
        break;
    }
    if (index < kOstravelFirstRandoOption) return BoolWord(v);
    // Randomizer options: a number inside the range, else a name of the option's values.
    bool amount = OptionIsAmount(index);
    // Amounts may end in a percent sign, so "30%" and "30" both give 30; for other options the
    // sign makes the text a non-number.
    int n = WholeNumber(v, Ostravel_OptionMax(index), amount ? '%' : 0);
    // A number below the option's minimum ends the search at once. With a minimum of 1, "0" is
    // refused here instead of being read further down as the word for off.
    if (n >= 0) return n >= OptionMin(index) ? n : -1;
    if (OptionHasNames(index)) {
        for (int value = 0; value <= Ostravel_OptionMax(index); value++) {
            const char* name = OptionNamedValue(index, value);
            if (name && WordIs(v, name)) return value;
        }
        // Further spellings that the option's own list of names does not have to contain.
        if (index == 47 && WordIs(v, "full_random")) return 3;
        if (index == 75 && WordIs(v, "ease_in_out")) return 2;
    }
    // "off" stands for 0 only where 0 is within the range; an amount that starts at 1 cannot be
    // switched off this way.
    if (amount) return OptionMin(index) == 0 && WordIs(v, "off") ? 0 : -1;
    return BoolWord(v);
}
#undef WORDS

// Returns 0 and sets out, or -1 with out untouched. Without a 0x prefix the length decides the
// base: "12345678" has eight hex digits and is read as 0x12345678, while "1234567" is read as
// decimal.
int ParseSeed(const char* text, u32* out) {
    const char* p = text;
    u64 v = 0;
    int base;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        base = 16;
    } else {
        size_t n = strlen(p);
        bool allHex = n == 8;
        for (size_t i = 0; allHex && i < n; i++) allHex = isxdigit((unsigned char)p[i]);
        base = allHex ? 16 : 10;
    }
    // Catches the empty text and a bare "0x", which would otherwise pass as seed 0.
    if (!*p) return -1;
    for (; *p; p++) {
        int d;
        if (isdigit((unsigned char)*p)) d = *p - '0';
        else if (base == 16 && isxdigit((unsigned char)*p)) d = tolower((unsigned char)*p) - 'a' + 10;
        else return -1;
        v = v * (u64)base + (u64)d;
        // v is at most 32 bits wide before each step, so the 64-bit product cannot wrap before
        // this test sees it.
        if (v > 0xFFFFFFFFull) return -1;
    }
    *out = (u32)v;
    return 0;
}

// ---- One line ----

static void ApplyGameOptions(const char* key, const char* value, const char* source, int line) {
    // Values are gathered here first and remembered only if the whole line is good, so one bad
    // word leaves the earlier options untouched. Names the line does not mention become 0, and a
    // repeated name keeps its last value.
    u8 values[kGameOptionCount] = {};
    char word[64];
    const char* p = value;
    int words = 0;
    bool ok = true;
    while (ok) {
        while (*p == ' ' || *p == '\t') p++;
        // The end of the text leaves ok true, which tells a finished line from one that stopped at
        // a bad word.
        if (!*p) break;
        size_t n = strcspn(p, " \t");
        if (n >= sizeof word) {
            ok = false;
            break;
        }
        memcpy(word, p, n);
        word[n] = 0;
        p += n;
        char* colon = strchr(word, ':');
        // Each word has to earn ok again by being a known name, a colon and one digit from 0 to 3,
        // such as "music:2".
        ok = false;
        if (colon && colon[1] >= '0' && colon[1] <= '3' && colon[2] == 0) {
            *colon = 0;
            for (int i = 0; i < kGameOptionCount; i++) {
                if (strcmp(word, kGameOptionKeys[i]) == 0) {
                    values[i] = (u8)(colon[1] - '0');
                    ok = true;
                }
            }
        }
        words++;
    }
    if (!ok || words == 0) {
        PortLog("[ostravel] %s line %d: bad value for %s: skipped\n", source, line, key);
        return;
    }
    Ostravel_RememberGameOptions(values);
}

// One cell of a binding line. A cell in double quotes holds the name between them (a quote
// mark inside written twice), so a name with a '|' of its own ("Keypad |") can stand in a
// line whose cells are parted by '|'; any other cell runs to the next '|', blanks around it
// trimmed. An over-long cell keeps its first characters only, which are enough to refuse it.
struct BindingCell {
    char text[64];
    // Compared with kBindingNameMax to refuse a cell, so it counts the characters that were
    // dropped too; a cut name must not pass as a shorter valid one.
    size_t len;  // the whole length, also past what text holds
    bool bad;    // a quoted cell without its closing quote, or with more after it
};

// Appends, so a cell can be put together from several pieces. The text is closed with a NUL after
// each call, even when it is full.
static void CellPut(BindingCell* c, const char* from, size_t n) {
    for (size_t i = 0; i < n; i++, c->len++)
        if (c->len < sizeof c->text - 1) c->text[c->len] = from[i];
    c->text[c->len < sizeof c->text - 1 ? c->len : sizeof c->text - 1] = 0;
}

static const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') p++;
    return p;
}

// The first n characters at p without the blanks at their end.
static size_t WithoutTrailingBlanks(const char* p, size_t n) {
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) n--;
    return n;
}

// Reads the cell at p into c; returns where the next cell begins, or null after the last.
static const char* ReadBindingCell(const char* p, int isPad, BindingCell* c) {
    *c = BindingCell{};
    p = SkipBlanks(p);
    if (*p == '"') {
        bool closed = false;
        // The loop's own p++ also steps over the closing quote, so p ends behind it. For a doubled
        // quote the p++ in the call skips the first mark and the loop skips the second, leaving
        // one in the name.
        for (p++; *p && !closed; p++) {
            if (*p != '"') CellPut(c, p, 1);
            else if (p[1] == '"') CellPut(c, p++, 1);
            else closed = true;
        }
        p = SkipBlanks(p);
        if (!closed || (*p && *p != '|')) {
            c->bad = true;
            size_t rest = strcspn(p, "|");
            // The stray text is added to the cell so the log line can show it, and reading resumes
            // at the next '|' so the slots after it are still handled.
            CellPut(c, p, WithoutTrailingBlanks(p, rest));
            p += rest;
        }
    } else {
        size_t n = strcspn(p, "|");
        CellPut(c, p, WithoutTrailingBlanks(p, n));
        // Files written before names could be quoted have a name's own '|' straight after
        // it ("Keypad | | ..."): a cell that is no name, but is one with the '|'s that follow
        // it, is taken with them.
        size_t bars = strspn(p + n, "|");
        if (bars && c->len && !(c->len <= kBindingNameMax && sBind->valid(isPad, c->text))) {
            // Longest run of bars first. In "Keypad | | none" the plain cell is "Keypad"; joined
            // with one bar it becomes "Keypad |", and as another '|' follows, that one is the real
            // separator. If no joined form is valid, the plain cell stands and is judged by the
            // caller.
            for (size_t k = bars; k > 0; k--) {
                BindingCell joined = {};
                // Takes the n characters untrimmed, since the blank before the bar is part of the
                // name.
                CellPut(&joined, p, n);
                CellPut(&joined, p + n, k);
                const char* after = SkipBlanks(p + n + k);
                if (joined.len <= kBindingNameMax && (!*after || *after == '|') && sBind->valid(isPad, joined.text)) {
                    *c = joined;
                    n = (size_t)(after - p);
                    break;
                }
            }
        }
        p += n;
    }
    // A bar at the end of the line still opens an empty cell: "Z" sets slot 0 alone, while "Z |"
    // also empties slot 1.
    return *p == '|' ? p + 1 : nullptr;
}

// Slots the line does not reach keep their binding. An empty cell or "none" clears its slot, and a
// refused cell makes no load call, so that slot stays as it was.
static void ApplyBindingLine(int action, const char* value, const char* source, int line) {
    if (action == kActionCount - 1) sSawRewindKey = 1;
    const char* p = value;
    for (int slot = 0; slot < kSlotCount && p; slot++) {
        int isPad = slot >= 2;
        BindingCell cell;
        p = ReadBindingCell(p, isPad, &cell);
        bool usable = !cell.bad && cell.len <= kBindingNameMax;
        if (usable && (cell.len == 0 || WordIs(cell.text, "none"))) {
            sBind->load(action, slot, "");
        } else if (usable && sBind->valid(isPad, cell.text)) {
            char canonical[kBindingNameMax + 1];
            sBind->canonical(isPad, cell.text, canonical, sizeof canonical);
            sBind->load(action, slot, canonical);
        } else {
            PortLog("[ostravel] %s line %d: %s: '%s' is not a %s: %s kept\n", source, line, sBind->settingsKey(action),
                    cell.text, isPad ? "gamepad button" : "key", DefaultOrNone(action, slot));
        }
    }
}

// Handles one key and value already trimmed by the caller. source and line serve the log; reader
// collects hints about the file's age and may be null.
void ApplySettingLine(const char* key, const char* value, const char* source, int line, int mode,
                      SettingsReader* reader) {
    if (strcmp(key, "format") == 0) {
        // A format above 1 marks a file whose fast_forward line can be taken at its word.
        if (AtoiLike(value) > 1 && reader) reader->newFormat = 1;
        return;
    }
    if (strcmp(key, "randomizer_seed") == 0) {
        u32 seed = 0;
        if (ParseSeed(value, &seed) != 0) {
            PortLog("[ostravel] %s line %d: bad value '%s' for %s: 0 (Random)\n", source, line, value, key);
            seed = 0;
        }
        Ostravel_SetRandoSeed(seed);
        return;
    }
    if (strcmp(key, "game_options") == 0) {
        // Option sets are written with the same text as the main file, so they contain game
        // options and bindings; both are passed over silently when a set is loaded.
        if (mode != READ_OPTION_SET) ApplyGameOptions(key, value, source, line);
        return;
    }
    if (strncmp(key, "control_", 8) == 0) {
        if (mode == READ_OPTION_SET) return;
        int action = BindingAction(key);
        // An unknown control_ key falls through to the option lookup, which logs it as unknown and
        // skips it.
        if (action >= 0) {
            ApplyBindingLine(action, value, source, line);
            return;
        }
    }
    int index = Ostravel_OptionIndex(key);
    if (index < 0) {
        PortLog("[ostravel] %s line %d: unknown key '%s': skipped\n", source, line, key);
        return;
    }
    // Display options belong to the machine's current setup and not to a set, so a set's lines for
    // them are ignored without a log line.
    if (mode == READ_OPTION_SET && IsDisplaySubmenu((u32)index)) return;
    int v = ParseOptionValue((u32)index, value, reader);
    // The store never takes a value its option does not allow.
    if (v < 0 || !OptionValueOk((u32)index, v)) {
        PortLog("[ostravel] %s line %d: bad value '%s' for %s: %s\n", source, line, value, key,
                ValueName((u32)index, Ostravel_OptionDefault((u32)index)));
        // A bad value sets the default instead of leaving the current value, so a mistyped
        // command-line setting also replaces what the file had chosen.
        v = Ostravel_OptionDefault((u32)index);
    }
    Ostravel_SetOption((u32)index, v);
    // Line numbers start at 1, so 0 in the reader means the text had no fast_forward line.
    if (index == OPT_FAST_FORWARD && reader) reader->lastFastForwardLine = line;
}

// ---- Whole texts ----

static char* Trim(char* s) {
    while (*s == ' ' || *s == '\t') s++;
    char* e = s + strlen(s);
    while (e > s && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r')) e--;
    *e = 0;
    // Trims in place and may return a pointer into the middle of the buffer, so the caller frees
    // the original pointer and not this one.
    return s;
}

void Ostravel_ReadSettingsText(const char* text, size_t size, const char* source, int mode,
                               SettingsReader* reader) {
    // The text is cut up with NULs while it is read, so it works on a copy; the input needs no NUL
    // of its own.
    char* copy = (char*)malloc(size + 1);
    if (!copy) return;
    if (size) memcpy(copy, text, size);
    copy[size] = 0;
    char* p = copy;
    char* end = copy + size;
    for (int lineNo = 1;; lineNo++) {
        char* nl = (char*)memchr(p, '\n', (size_t)(end - p));
        if (nl) *nl = 0;
        // A NUL inside a line ends it: the rest of that line is not text.
        char* line = Trim(p);
        if (*line && *line != '#' && *line != ';') {
            // Splits at the first '=', so a value may contain further ones, as in a binding to the
            // = key.
            char* eq = strchr(line, '=');
            if (!eq) {
                PortLog("[ostravel] %s line %d: no '=': skipped\n", source, lineNo);
            } else {
                *eq = 0;
                ApplySettingLine(Trim(line), Trim(eq + 1), source, lineNo, mode, reader);
            }
        }
        // Tested after the line is handled, so a last line without a newline still counts.
        if (!nl) break;
        p = nl + 1;
    }
    free(copy);
}

// Loads a settings file; null when it cannot be read or is too large (logged).
static char* LoadSettingsFile(const char* path, size_t* size) {
    u64 stampSize = 0;
    // Checked before loading so a huge file is not read into memory. The size is tested again
    // after the read, because the stamp can fail or the file can grow in between.
    if (Platform_FileStamp(path, &stampSize, nullptr) == 0 && stampSize > kSettingsReadLimit) {
        PortLog("[ostravel] %s is larger than %d bytes: not read\n", path, (int)kSettingsReadLimit);
        return nullptr;
    }
    char* text = (char*)Platform_LoadFile(path, size);
    if (text && *size > kSettingsReadLimit) {
        PortLog("[ostravel] %s is larger than %d bytes: not read\n", path, (int)kSettingsReadLimit);
        Platform_FreeFile(text);
        return nullptr;
    }
    return text;
}

static bool ReadSettingsFile(const char* path, int mode, SettingsReader* reader) {
    size_t size = 0;
    char* text = LoadSettingsFile(path, &size);
    if (!text) return false;
    Ostravel_ReadSettingsText(text, size, path, mode, reader);
    Platform_FreeFile(text);
    return true;
}

// ---- Writing ----

struct TextOut {
    // len leaves out the NUL. Once full is set, later Put calls do nothing, so the writer can make
    // all its calls and check once at the end.
    char* buf;
    int size;
    int len;
    bool full;
};

__attribute__((format(printf, 2, 3))) static void Put(TextOut* t, const char* format, ...) {
    if (t->full) return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(t->buf + t->len, (size_t)(t->size - t->len), format, args);
    va_end(args);
    // The NUL needs a byte too: with size 10 and len 6, three characters fit and a fourth sets
    // full. The cut text stays in the buffer, so it must not be used when full is set.
    if (n < 0 || t->len + n >= t->size) {
        t->full = true;
        return;
    }
    t->len += n;
}

// Each row is written behind "# ", which makes it a comment when the file is read back. The words
// and ranges named here have to agree with ParseOptionValue.
static const char* const kHeader[] = {
    "MV8 PC port: Ostravel Options (Extras menu)",
    "",
    "One setting a line: key = value. Lines starting with # or ; are",
    "comments. Unknown keys and bad values are skipped with a log line.",
    "This file is rewritten whenever an options screen saves.",
    "A run may override any key: --set KEY=VALUE (also --scale N,",
    "--seed X, --fullscreen, --windowed, --randomizer).",
    "",
    "On/off options take 1/0, on/off, yes/no or true/false.",
    "unbreakable_weapons: off, yours, everyone (0-2). Default off.",
    "fast_forward: hold the fast-forward key to speed up. Default on.",
    "fast_forward_speed: 2, 3, 4 or 8 (x). Default 4.",
    "fast_forward_sound: mute or sped_up. Default mute.",
    "map_hp_bars_warnings: off, bars, warnings, both (0-3).",
    "window_size: auto (0) or 1..8 (x). Default auto.",
    "scaling: pixel, fill or stretch (0-2). smoothing: 0/1.",
    "enemy_phase_speed: normal, 2 or 4. Default 4.",
    "faster_supports: off, x2, x3 (0-2).",
    "fix_*: game fixes, chosen per run at New Game.",
    "fix_skills: off, class, personal (0-2).",
    "fix_enemy_skills: off, promoted, all (0-2).",
    "cheat_growths: off, fixed, +25%, +50% (0-3).",
    "cheat_exp: x1, x2, x3 (0-2).",
    "",
    "Randomizer (read at New Game; numbers may end in %):",
    "randomizer: 0/1. randomizer_seed: 0x + hex, eight hex digits",
    "  or a decimal number; 0 = a new seed each New Game.",
    "randomizer_growths: off, redistribute, delta, full (0-3).",
    "randomizer_growth_variance 0-100 (30), _min 0-100 (5),",
    "  _max 0-255 (80).",
    "randomizer_bases: off, redistribute, delta (0-2).",
    "randomizer_base_variance: 1-10 (5).",
    "randomizer_class_growths: keep or transfer.",
    "randomizer_class_bases: final or personal.",
    "randomizer_recruit_class: own or slot.",
    "randomizer_recruit_stats: autolevel or slot.",
    "randomizer_enemy_growths: off, flat, scaling (0-2).",
    "randomizer_enemy_buff: 0-100 (10).",
    "randomizer_boss_stats: off, linear, ease (0-2).",
    "randomizer_boss_max_boost: 1-20 (5).",
    "randomizer_enemy_weapons, _weapon_traits, _enemy_drops: 0-100.",
    "randomizer_promo_monsters: separate or mixed.",
    "Every other randomizer_* key is 0/1.",
    "",
    "control_* lines bind keys and gamepad buttons (see below); a",
    "name with a | of its own is in double quotes: \"Keypad |\".",
    "game_options appears once the game's Options are remembered.",
};
// Adding or removing a header row means changing this number as well.
static_assert(sizeof kHeader / sizeof kHeader[0] == 47);

// Returns the length without the NUL, or -1 when the text does not fit; out then holds a cut text
// that must not be written.
int Ostravel_BuildSettingsText(char* out, int size) {
    TextOut t = {out, size, 0, false};
    for (const char* line : kHeader) Put(&t, "# %s\n", line);
    // Read back through the format key, this stops Ostravel_LoadSettings from overruling a
    // fast_forward = 0 that the player chose.
    Put(&t, "format = 2\n");
    for (u32 i = 0; i < kOstravelOptionCount; i++) Put(&t, "%s = %d\n", Ostravel_OptionKey(i), Ostravel_GetOption(i));
    Put(&t, "%s = 0x%08X\n", "randomizer_seed", Ostravel_GetRandoSeed());
    Put(&t, "# control_*: key | key 2 | gamepad | gamepad 2 (\"none\": unbound). Keys by name (Z, Return,\n");
    Put(&t, "# Keypad Enter, Left Shift, F11, ...); gamepad: a, b (the buttons marked A and B), west,\n");
    Put(&t, "# north, back, start, guide, l, r, zl, zr, dpup, dpdown, dpleft, dpright, lstick, rstick.\n");
    for (int a = 0; a < kActionCount; a++) {
        const char* key = sBind->settingsKey(a);
        if (!key) continue;
        // One buffer per slot, because all four cell texts are in use at once in the Put call
        // below.
        char cells[kSlotCount][kBindingCellSize];
        Put(&t, "%s = %s | %s | %s | %s\n", key, BindingCellText(a, 0, cells[0]), BindingCellText(a, 1, cells[1]),
            BindingCellText(a, 2, cells[2]), BindingCellText(a, 3, cells[3]));
    }
    if (const u8* game = Ostravel_RememberedGameOptions()) {
        Put(&t, "# game_options: the game's Options last chosen (keep_game_options = 1 starts every New\n");
        Put(&t, "# Game with them). Each is name:value; the values are the rows of the game's Options\n");
        Put(&t, "# screen counted from 0.\n");
        Put(&t, "game_options =");
        for (int i = 0; i < kGameOptionCount; i++) Put(&t, " %s:%d", kGameOptionKeys[i], game[i]);
        Put(&t, "\n");
    }
    if (t.full) {
        PortLog("[ostravel] the options file needs more than %d bytes: not written (raise QSO_SAVE_BUF in "
                "port/ostravel/ostravel_settings)\n",
                size);
        return -1;
    }
    return t.len;
}

// The folder and file name are joined without a separator, so the folder has to end in one. The
// result is an empty string, not null, when there is no folder or the path is too long; callers
// test its first character.
const char* Ostravel_SettingsPath() {
    const char* dir = Platform_UserDir();
    int n = dir ? snprintf(sPath, sizeof sPath, "%s%s", dir, "ostravel-options.txt") : -1;
    if (n < 0 || n >= (int)sizeof sPath) sPath[0] = 0;
    return sPath;
}

// Into out; false when there is no per-user folder or the path does not fit.
static bool OptionSetPath(int n, char* out, size_t size) {
    const char* dir = Platform_UserDir();
    if (!dir || n < 1 || n > kOptionSetMax) return false;
    int len = snprintf(out, size, "%soption-set-%d.txt", dir, n);
    return len > 0 && (size_t)len < size;
}

static bool SameText(const char* path, const char* text, int len) {
    size_t size = 0;
    char* old = (char*)Platform_LoadFile(path, &size);
    bool same = old && size == (size_t)len && memcmp(old, text, size) == 0;
    Platform_FreeFile(old);
    return same;
}

// 0 written, 1 the file already holds this text, -1 failure.
static int WriteSettingsTo(const char* path) {
    char tmp[kTmpPathSize];
    // The process id keeps two running copies of the program from writing to the same temporary
    // file.
    int n = snprintf(tmp, sizeof tmp, "%s.tmp.%ld", path, (long)getpid());
    if (n < 0 || n >= (int)sizeof tmp) return -1;
    static char sText[QSO_SAVE_BUF];
    int len = Ostravel_BuildSettingsText(sText, (int)sizeof sText);
    if (len < 0) return -1;
    // A file that already says this is left as it is (no new time, no needless write).
    if (SameText(path, sText, len)) return 1;
    Platform_MakeUserDir();
    if (Platform_SaveFileAtomic(path, tmp, sText, (size_t)len) != 0) {
        PortLog("[ostravel] could not write %s\n", path);
        return -1;
    }
    PortLog("[ostravel] options written to %s\n", path);
    return 0;
}

int Ostravel_SaveSettings() {
    const char* path = Ostravel_SettingsPath();
    if (!*path) {
        PortLog("[ostravel] no per-user folder: the options are not saved\n");
        return -1;
    }
    // An unchanged file (1) counts as success, so callers see 0 both for a write and for nothing
    // to do.
    return WriteSettingsTo(path) < 0 ? -1 : 0;
}

void Ostravel_SettingsAfterStateLoad() {
    const char* path = Ostravel_SettingsPath();
    if (!*path) return;
    if (WriteSettingsTo(path) == 0)
        PortLog("[ostravel] options file brought in line with the options in use after a state load\n");
}

// Tries the real load instead of looking for the name, so a set that is unreadable or over the
// size limit is reported as absent.
int Ostravel_OptionSetExists(int n) {
    char path[kSettingsPathSize];
    if (!OptionSetPath(n, path, sizeof path)) return 0;
    size_t size = 0;
    char* text = LoadSettingsFile(path, &size);
    Platform_FreeFile(text);
    return text ? 1 : 0;
}

int Ostravel_SaveOptionSet(int n) {
    char path[kSettingsPathSize];
    if (!OptionSetPath(n, path, sizeof path)) return 0;
    return WriteSettingsTo(path) >= 0 ? 1 : 0;
}

int Ostravel_LoadOptionSet(int n) {
    char path[kSettingsPathSize];
    if (!OptionSetPath(n, path, sizeof path)) return 0;
    size_t size = 0;
    // The text is loaded before anything is reset, so a missing or unreadable set returns 0 with
    // the current options untouched.
    char* text = LoadSettingsFile(path, &size);
    if (!text) return 0;
    u8 kept[kOstravelOptionCount];
    for (u32 i = 0; i < kOstravelOptionCount; i++) kept[i] = Ostravel_GetOption(i);
    // Keys missing from the set must end at their defaults and not at whatever was in use before,
    // so the same set gives the same result each time. Display options are left out of the reset.
    for (u32 i = 0; i < kOstravelOptionCount; i++)
        if (!IsDisplaySubmenu(i)) Ostravel_SetOption(i, Ostravel_OptionDefault(i));
    Ostravel_SetRandoSeed(0);
    SettingsReader reader = {};
    Ostravel_ReadSettingsText(text, size, path, READ_OPTION_SET, &reader);
    Platform_FreeFile(text);
    // The kept options cannot be set by a set; holding them as they were is belt and braces.
    for (u32 i = 0; i < kOstravelOptionCount; i++)
        if (IsDisplaySubmenu(i)) Ostravel_SetOption(i, kept[i]);
    PortLog("[ostravel] option set %d loaded from %s\n", n, path);
    // Makes the loaded set the content of the main options file too, so the next start uses it.
    Ostravel_SaveSettings();
    return 1;
}

// ---- Start-up read ----

static void ApplyCommandLine() {
    int count = PortArgSettingCount();
    for (int i = 0; i < count; i++) {
        const char* setting = PortArgSetting(i);
        if (!setting) continue;
        char buf[kCommandLineSettingSize];
        size_t len = strlen(setting);
        // The copy needs a byte for the NUL, so 255 characters are the most that fit; a longer
        // setting is refused whole rather than cut into a different value.
        if (len >= sizeof buf) {
            PortLog("[ostravel] command line: setting %d is longer than %d characters: refused\n", i + 1,
                    kCommandLineSettingSize - 1);
            continue;
        }
        memcpy(buf, setting, len + 1);
        char* eq = strchr(buf, '=');
        if (!eq) continue;
        *eq = 0;
        char* key = Trim(buf);
        char* value = Trim(eq + 1);
        PortLog("[ostravel] command line: %s = %s\n", key, value);
        // The null reader keeps command-line settings out of the test for an old file. The number
        // passed as the line is the setting's position, counted from 1.
        ApplySettingLine(key, value, "the command line", i + 1, READ_COMMAND_LINE, nullptr);
    }
}

static bool BindingsDiffer(int a) {
    for (int s = 0; s < kSlotCount; s++) {
        const char* cur = sBind->get(a, s);
        const char* def = sBind->defaultName(a, s);
        // A null name and an empty one both mean unbound and have to compare equal.
        if (strcmp(cur ? cur : "", def ? def : "") != 0) return true;
    }
    return false;
}

// After this the next Ostravel_LoadSettings applies the command line and the display settings
// again, as on a first start.
void Ostravel_ForgetSettingsLoaded() { sLoadedOnce = 0; }

void Ostravel_LoadSettings() {
    // Everything goes back to its default first, so a key that is missing from the file cannot
    // keep a value from an earlier load.
    Ostravel_ResetOptions();
    sBind->resetDefaults();
    Ostravel_ForgetGameOptions();

    const char* path = Ostravel_SettingsPath();
    SettingsReader reader = {};
    bool read = *path && ReadSettingsFile(path, READ_OPTIONS_FILE, &reader);
    const char* source = read ? path : "the defaults";

    // Applies when the file has a fast_forward line but neither a format above 1 nor a
    // fast_forward_speed key. It runs before the command line is applied, so fast_forward = 0
    // given there is not undone.
    if (read && reader.lastFastForwardLine && !reader.newFormat && Ostravel_GetOption(OPT_FAST_FORWARD) != 1) {
        PortLog("[ostravel] %s line %d: fast_forward = %s from a file an older build wrote (no format = 2, no "
                "fast_forward_speed): ignored, fast-forward stays %s (turn it off in Ostravel Options to keep it "
                "off)\n",
                source, reader.lastFastForwardLine, ValueName(OPT_FAST_FORWARD, Ostravel_GetOption(OPT_FAST_FORWARD)),
                ValueName(OPT_FAST_FORWARD, 1));
        Ostravel_SetOption(OPT_FAST_FORWARD, 1);
    }
    for (u32 i = 0; i < kOstravelOptionCount; i++)
        if (Ostravel_GetOption(i) != Ostravel_OptionDefault(i))
            PortLog("[ostravel] %s = %s (from %s)\n", Ostravel_OptionKey(i), ValueName(i, Ostravel_GetOption(i)), source);
    if (Ostravel_GetRandoSeed())
        PortLog("[ostravel] %s = 0x%08X (from %s)\n", "randomizer_seed", Ostravel_GetRandoSeed(), source);

    // The command line comes after the file so that it wins, and the display is set up after both
    // so that it uses the final values.
    if (!sLoadedOnce) {
        sLoadedOnce = 1;
        ApplyCommandLine();
        Ostravel_ApplyDisplay(-1);
    }

    // Files from before the rewind key had Select on Backspace, which is Rewind's now.
    const char* selectKey = sBind->get(2, 0);
    // Happens before the tidying below, which would otherwise find Backspace bound twice and drop
    // one of the two. A Rewind line in the file or on the command line prevents the move.
    if (read && !sSawRewindKey && selectKey && strcasecmp(selectKey, "Backspace") == 0) {
        sBind->load(2, 0, "Tab");
        sBind->load(kActionCount - 1, 0, "Backspace");
        PortLog("[ostravel] %s: from before v1.3.0: Select moved from Backspace to Tab (Backspace is Rewind now)\n",
                source);
    }
    sSawRewindKey = 0;
    int removed = 0, restored = 0;
    if (sBind->tidy(&removed, &restored) > 0)
        PortLog("[ostravel] %s: controls tidied: %d key(s) or button(s) bound twice kept only their first binding, "
                "%d default(s) put back so A, B, Start and the directions have a key and a button\n",
                source, removed, restored);
    // Logged after the move and the tidying, so the log shows the bindings really in use.
    for (int a = 0; a < kActionCount; a++) {
        if (!BindingsDiffer(a)) continue;
        PortLog("[ostravel] %s = %s | %s | %s | %s (from %s)\n", sBind->settingsKey(a), BindingOrNone(a, 0),
                BindingOrNone(a, 1), BindingOrNone(a, 2), BindingOrNone(a, 3), source);
    }
}

// ---- Seeds ----

static u64 Mix64(u64 z) {
    // Each step can be reversed (a shift-xor, or a multiplication by an odd number modulo 2^64),
    // so different inputs give different outputs while nearby clock values end up far apart.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

u32 Ostravel_NewRandoSeed() {
    u64 now = Platform_NowNs();
    u64 a = Mix64(now ^ ((u64)(s64)(s32)time(nullptr) << 20));
    // Raised before it is mixed in, so two seeds drawn within one clock tick still come from
    // different inputs.
    sCalls++;
    u64 b = Mix64(a ^ (u64)sCalls ^ ((u64)(u32)getpid() << 32));
    u32 lo = (u32)b, hi = (u32)(b >> 32);
    // Folds 64 bits into 32. Equal halves would give 0, which as a seed means "a new one each New
    // Game", so a fixed non-zero number takes its place and the result is never 0.
    return lo == hi ? 0x9E3779B9u : lo ^ hi;
}
