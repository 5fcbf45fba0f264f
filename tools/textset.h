// What the content-set compilers share: errors reported as FILE:LINE: MESSAGE and counted,
// the set's file opened (a missing one, or a folder in its place, is an error of its own), its
// lines read whole, the words of a line with its comment cut off, names, the closing count of
// errors, and the source text being written.
#pragma once
#include <sys/stat.h>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

inline int gErrors;
inline std::string gFile;   // the file being read, for the messages

[[gnu::format(printf, 2, 3)]] inline void Error(int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    fprintf(stderr, "%s:%d: ", gFile.c_str(), line);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    gErrors++;
}

// Opens `path` for reading and makes it the file of the messages. A missing file is an error
// of its own (every content set holds `name`), and so is a folder or anything else that is
// not a file of the set; either returns null.
inline FILE* OpenSetFile(const std::string& path, const char* name) {
    gFile = path;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        fprintf(stderr, "%s: %s, not a file (every content set holds the file %s)\n", path.c_str(),
                S_ISDIR(st.st_mode) ? "a folder" : "something else", name);
        return nullptr;
    }
    FILE* in = fopen(path.c_str(), "rb");
    if (!in && errno == ENOENT) fprintf(stderr, "%s: missing (every content set holds %s)\n", path.c_str(), name);
    else if (!in) fprintf(stderr, "%s: cannot be read: %s\n", path.c_str(), strerror(errno));
    return in;
}

// Reads the next line of `in` whole, however long, into `text` without its line end ("\n" or
// "\r\n"); false after the last line. A set's files hold text: a byte that is not printable
// ASCII, a tab or a carriage return (a blank, as in LineWords) is an error of the line, and
// the line is given empty. A read error is an error of the file.
inline bool ReadSetLine(FILE* in, int line, std::string* text) {
    text->clear();
    int c;
    while ((c = fgetc(in)) != EOF && c != '\n') *text += (char)c;
    if (c == EOF && ferror(in)) {
        Error(line, "the file cannot be read: %s", strerror(errno));
        text->clear();
        return false;
    }
    if (c == EOF && text->empty()) return false;
    if (!text->empty() && text->back() == '\r') text->pop_back();
    for (unsigned char b : *text) {
        if ((b < 0x20 && b != '\t' && b != '\r') || b > 0x7E) {
            Error(line, "byte 0x%02X is not text (a set's files hold printable ASCII, blanks and tabs)", b);
            text->clear();
            break;
        }
    }
    return true;
}

// The words of a line (split at blanks, tabs and carriage returns), up to its '#' comment.
inline std::vector<std::string> LineWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line.substr(0, line.find('#')) + " ") {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// The common scripts the program starts by name and that a set supplies; eventgen gives a
// set that does not hold one a script that only ends.
inline const char* const kCommonScripts[] = {
    "EventScr_SkirmishCommonBeginning", "EventScr_SkirmishCommonEnd", "EventScr_TriggerQueuedTileChanges",
    "EventScr_OpenChest", "EventScr_SkirmishRetreat", "EventScr_SuspendPrompt", "EventScr_EraseSave",
    "EventScr_RouteEnding2", "EventScr_RouteEnding3",
    "EventScr_TradeTutStart", "EventScr_TradeTut_SelectItem", "EventScr_TradeTut_PressAtoGetItem", "EventScr_TradeTutDone",
};

// The names an @NAME of the set DIR may give: the scripts, trigger lists and chapter records
// of its events.txt and the names its extern lines give (the program's), the common scripts,
// and the unit lists of its units.txt (UnitList_NAME). The files' faults are their own
// compilers' to report: a missing file adds no names.
inline std::set<std::string> SetNames(const std::string& dir) {
    std::set<std::string> names(std::begin(kCommonScripts), std::end(kCommonScripts));
    for (const char* file : {"events.txt", "units.txt"}) {
        FILE* in = fopen((dir + "/" + file).c_str(), "rb");
        if (!in) continue;
        std::string line;
        for (int c = 0; c != EOF;) {
            c = fgetc(in);
            if (c != '\n' && c != EOF) {
                line += (char)c;
                continue;
            }
            const std::vector<std::string> w = LineWords(line);
            line.clear();
            if (w.size() < 2) continue;
            if (file[0] == 'u') {
                if (w[0] == "units") names.insert("UnitList_" + w[1]);
            } else if (w[0] == "script" || w[0] == "list" || w[0] == "chapterinfo") {
                names.insert(w[1]);
            } else if (w[0] == "extern") {
                names.insert(w.begin() + 1, w.end());
            }
        }
        fclose(in);
    }
    return names;
}

// "TOOL: N errors in WHAT" (or "1 error").
inline void ReportErrorCount(const char* tool, const std::string& what) {
    fprintf(stderr, "%s: %d error%s in %s\n", tool, gErrors, gErrors == 1 ? "" : "s", what.c_str());
}

// A name of the source written: a letter or '_', then letters, digits and '_'.
inline bool IsName(const std::string& s) {
    if (s.empty() || !(isalpha((unsigned char)s[0]) || s[0] == '_')) return false;
    for (char c : s)
        if (!isalnum((unsigned char)c) && c != '_') return false;
    return true;
}

// The source being written; Out appends to it, however long the piece.
inline std::string gOut;
[[gnu::format(printf, 1, 2)]] inline void Out(const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    char buf[512];
    const int n = vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (n >= (int)sizeof buf) {
        std::string piece((size_t)n + 1, '\0');
        vsnprintf(piece.data(), piece.size(), format, again);
        piece.resize((size_t)n);
        gOut += piece;
    } else if (n > 0) {
        gOut += buf;
    }
    va_end(again);
}
