// What the content-set compilers share: errors reported as FILE:LINE: MESSAGE and counted,
// the set's file opened (a missing one is an error of its own), the words of a line with its
// comment cut off, names, the closing count of errors, and the source text being written.
#pragma once
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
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

// Opens `path` for reading and makes it the file of the messages; if it is missing, says
// that every content set holds `name` and returns null.
inline FILE* OpenSetFile(const std::string& path, const char* name) {
    gFile = path;
    FILE* in = fopen(path.c_str(), "r");
    if (!in) fprintf(stderr, "%s: missing (every content set holds %s)\n", path.c_str(), name);
    return in;
}

// The words of a line (split at blanks, tabs and line ends), up to its '#' comment. The
// line is cut up in place.
inline std::vector<std::string> LineWords(char* line) {
    if (char* hash = strchr(line, '#')) *hash = 0;
    std::vector<std::string> words;
    for (char* w = strtok(line, " \t\r\n"); w; w = strtok(nullptr, " \t\r\n")) words.push_back(w);
    return words;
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

// The source being written; Out appends to it (a piece of at most 511 characters).
inline std::string gOut;
[[gnu::format(printf, 1, 2)]] inline void Out(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char buf[512];
    vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    gOut += buf;
}
