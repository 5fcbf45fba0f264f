// Compiles the quote tables of a content set (DIR/quotes.txt) into source, or checks them.
//
//   quotegen DIR OUTPUT.cpp    check the tables, then write their source
//   quotegen --check DIR       check them and write nothing
//
// quotes.txt holds one row a line; '#' starts a comment. Numbers are decimal or 0x hex;
// @NAME names an event script (const u16 NAME[]): one of the set's events.txt, a common script,
// or one of the program's that an extern line of events.txt names.
//   battle A B CHAPTER FLAG MESSAGE [@SCRIPT]   gBattleTalkList: A 0 any attacker, B 0 any
//       defender (not both), CHAPTER 255 any or 254 triangle attacks only; MESSAGE 0 uses
//       the script
//   defeat CHAR ROUTE CHAPTER FLAG MESSAGE [@SCRIPT]   gDefeatTalkList (ROUTE, CHAPTER 255 any)
//   support A B MSG1 MSG2 MSG3 SONG1 SONG2 SONG3       gSupportTalkList: the messages and song
//       codes (0-31: 1 song 39, 2 song 76, 3 and 4 song 106, others none) of levels 1-3
//   deploy CHAR ROUTE CHAPTER                   gForceDeploymentList
// Rows keep their order (the first matching row wins). Lines are of any length, and a byte
// that is not text is an error. Errors are reported as FILE:LINE: MESSAGE, exit status 1.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "textset.h"

struct Row {
    std::vector<long> numbers;
    std::string script;   // empty: none
    int line;
};

struct Kind {
    const char* word;
    int numbers;          // required numbers
    bool script;          // an optional @SCRIPT after them
    std::vector<long> max;
    std::vector<Row> rows;
};

static Kind gKinds[] = {
    {"battle", 5, true, {0xFFFE, 0xFFFE, 255, 0xFFFF, 0xFFFF}, {}},
    {"defeat", 5, true, {0xFFFE, 255, 255, 0xFFFF, 0xFFFF}, {}},
    {"support", 8, false, {0xFFFE, 0xFFFE, 0xFFFF, 0xFFFF, 0xFFFF, 31, 31, 31}, {}},
    {"deploy", 3, false, {0xFFFE, 255, 255}, {}},
};

static bool Number(const std::string& s, long* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = strtol(s.c_str(), &end, 0);
    if (*end) return false;
    *out = v;
    return true;
}

static void Read(const std::string& path) {
    FILE* in = OpenSetFile(path, "quotes.txt");
    if (!in) {
        gErrors++;
        return;
    }
    std::string text;
    for (int line = 1; ReadSetLine(in, line, &text); line++) {
        std::vector<std::string> w = LineWords(text);
        if (w.empty()) continue;
        Kind* kind = nullptr;
        for (Kind& k : gKinds)
            if (w[0] == k.word) kind = &k;
        if (!kind) {
            Error(line, "'%s' is not battle, defeat, support or deploy", w[0].c_str());
            continue;
        }
        size_t want = 1 + kind->numbers;
        if (w.size() < want || w.size() > want + (kind->script ? 1 : 0)) {
            Error(line, "%s takes %d numbers%s", kind->word, kind->numbers, kind->script ? " and an optional @SCRIPT" : "");
            continue;
        }
        Row row;
        row.line = line;
        bool ok = true;
        for (int i = 0; i < kind->numbers; i++) {
            long v = 0;
            if (!Number(w[1 + i], &v) || v < 0 || v > kind->max[i]) {
                Error(line, "%s: '%s' is not a number from 0 to %ld", kind->word, w[1 + i].c_str(), kind->max[i]);
                ok = false;
            }
            row.numbers.push_back(v);
        }
        if (w.size() > want) {
            const std::string& s = w[want];
            if (s.size() < 2 || s[0] != '@' || !IsName(s.substr(1))) {
                Error(line, "%s: '%s' is not @SCRIPT", kind->word, s.c_str());
                ok = false;
            } else {
                row.script = s.substr(1);
            }
        }
        if (ok && w[0] == "battle" && row.numbers[0] == 0 && row.numbers[1] == 0)
            Error(line, "battle: a quote for any attacker against any defender never plays"), ok = false;
        if (ok && w[0] == "battle" && row.numbers[4] == 0 && row.script.empty())
            Error(line, "battle: a quote needs a message or a script"), ok = false;
        if (ok) kind->rows.push_back(row);
    }
    fclose(in);
}

static std::string Script(const Row& r) { return r.script.empty() ? "nullptr" : r.script; }

static void Write(const std::string& dir) {
    Out("// The quote tables of the content set %s, compiled by quotegen. Do not edit: edit the set.\n", dir.c_str());
    Out("#include \"game/event/evquote.h\"\n\n");
    std::set<std::string> scripts;
    for (const Kind& k : gKinds)
        for (const Row& r : k.rows)
            if (!r.script.empty()) scripts.insert(r.script);
    for (const std::string& s : scripts) Out("extern const u16 %s[];\n", s.c_str());
    const Kind &battle = gKinds[0], &defeat = gKinds[1], &support = gKinds[2], &deploy = gKinds[3];
    Out("\nconst BattleTalkEntry gBattleTalkList[] = {\n");
    for (const Row& r : battle.rows)
        Out("    {%ld, %ld, %ld, %ld, %ld, 0, %s},\n", r.numbers[0], r.numbers[1], r.numbers[2], r.numbers[3],
            r.numbers[4], Script(r).c_str());
    Out("    {0xFFFF, 0, 0, 0, 0, 0, nullptr},\n};\n");
    Out("\nconst DefeatTalkEntry gDefeatTalkList[] = {\n");
    for (const Row& r : defeat.rows)
        Out("    {%ld, %ld, %ld, %ld, %ld, %s},\n", r.numbers[0], r.numbers[1], r.numbers[2], r.numbers[3],
            r.numbers[4], Script(r).c_str());
    Out("    {0xFFFF, 0, 0, 0, 0, nullptr},\n};\n");
    Out("\nconst SupportTalkEntry gSupportTalkList[] = {\n");
    for (const Row& r : support.rows)
        Out("    {%ld, %ld, {%ld, %ld, %ld}, 0, 0x%04lX, 0},\n", r.numbers[0], r.numbers[1], r.numbers[2],
            r.numbers[3], r.numbers[4], r.numbers[5] | r.numbers[6] << 5 | r.numbers[7] << 10);
    Out("    {0xFFFF, 0, {0, 0, 0}, 0, 0, 0},\n};\n");
    Out("\nconst ForceDeploymentEntry gForceDeploymentList[] = {\n");
    for (const Row& r : deploy.rows) Out("    {%ld, %ld, %ld},\n", r.numbers[0], r.numbers[1], r.numbers[2]);
    Out("    {0xFFFF, 0, 0},\n};\n");
}

int main(int argc, char** argv) {
    bool check = argc == 3 && strcmp(argv[1], "--check") == 0;
    if (argc != 3) {
        fprintf(stderr, "usage: quotegen DIR OUTPUT.cpp | quotegen --check DIR\n");
        return 2;
    }
    std::string dir = check ? argv[2] : argv[1];
    Read(dir + "/quotes.txt");
    // A quote's script is one of the set's events.txt (or of the program, named there on an
    // extern line).
    if (!gErrors) {
        const std::set<std::string> names = SetNames(dir);
        for (const Kind& k : gKinds)
            for (const Row& r : k.rows)
                if (!r.script.empty() && !names.count(r.script))
                    Error(r.line, "@%s: the set's events.txt has no script of that name, and no extern line names it",
                          r.script.c_str());
    }
    if (gErrors) {
        ReportErrorCount("quotegen", "the quote tables of " + dir);
        return 1;
    }
    if (check) {
        printf("quotegen: %s: %zu battle, %zu defeat, %zu support, %zu deployment rows: ok\n", dir.c_str(),
               gKinds[0].rows.size(), gKinds[1].rows.size(), gKinds[2].rows.size(), gKinds[3].rows.size());
        return 0;
    }
    Write(dir);
    std::string temp = std::string(argv[2]) + ".tmp";
    FILE* out = fopen(temp.c_str(), "wb");
    if (!out || fwrite(gOut.data(), 1, gOut.size(), out) != gOut.size() || fclose(out) != 0 ||
        rename(temp.c_str(), argv[2]) != 0) {
        fprintf(stderr, "quotegen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
