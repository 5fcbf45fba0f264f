// Turns a relocation table in text form into the program's table source.
//
// Input: one row per line, "LOCATION EXPECTED TARGET ADDEND"; '#' starts a comment.
//   LOCATION  handheld address of a word-aligned pointer word in the image (hex, 0x...)
//   EXPECTED  the word the supported image holds there (hex)
//   TARGET    a C symbol of the program (code or data), or a handheld RAM address (hex)
//   ADDEND    byte offset added to the target (decimal or 0x hex)
// Rows must be in strictly ascending LOCATION order.
//
//   relocgen INPUT.txt OUTPUT.cpp
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

struct Row {
    unsigned long location, expected, addend;
    std::string target;  // symbol name, or empty for a RAM address
    unsigned long ramTarget;
};

static bool ParseNumber(const char* text, unsigned long* out) {
    errno = 0;
    char* end;
    unsigned long long v = strtoull(text, &end, 0);
    if (errno || *end || !*text || v > 0xFFFFFFFFull) return false;
    *out = (unsigned long)v;
    return true;
}

static bool IsSymbol(const char* text) {
    if (!isalpha((unsigned char)*text) && *text != '_') return false;
    for (; *text; text++)
        if (!isalnum((unsigned char)*text) && *text != '_') return false;
    return true;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: relocgen INPUT.txt OUTPUT.cpp\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "r");
    if (!in) {
        fprintf(stderr, "relocgen: cannot open %s: %s\n", argv[1], strerror(errno));
        return 1;
    }
    std::vector<Row> rows;
    char line[512];
    for (int lineNo = 1; fgets(line, sizeof line, in); lineNo++) {
        if (char* hash = strchr(line, '#')) *hash = 0;
        char f[4][128], extra[8];
        int n = sscanf(line, "%127s %127s %127s %127s %7s", f[0], f[1], f[2], f[3], extra);
        if (n <= 0) continue;
        Row r{};
        auto fail = [&](const char* why) {
            fprintf(stderr, "%s:%d: %s\n", argv[1], lineNo, why);
            exit(1);
        };
        if (n != 4) fail("expected LOCATION EXPECTED TARGET ADDEND");
        if (!ParseNumber(f[0], &r.location) || (r.location & 3)) fail("LOCATION is not a word-aligned number");
        if (!ParseNumber(f[1], &r.expected)) fail("EXPECTED is not a number");
        if (!ParseNumber(f[3], &r.addend)) fail("ADDEND is not a number");
        if (ParseNumber(f[2], &r.ramTarget)) {
            bool ram = (r.ramTarget >= 0x02000000 && r.ramTarget < 0x02040000) ||
                       (r.ramTarget >= 0x03000000 && r.ramTarget < 0x03008000);
            if (!ram) fail("a numeric TARGET must be an EWRAM or IWRAM address");
        } else if (IsSymbol(f[2])) {
            r.target = f[2];
        } else {
            fail("TARGET is neither a symbol nor a number");
        }
        if (!rows.empty() && r.location <= rows.back().location) fail("rows must be in strictly ascending LOCATION order");
        rows.push_back(r);
    }
    fclose(in);

    std::string tmp = std::string(argv[2]) + ".tmp";
    FILE* out = fopen(tmp.c_str(), "w");
    if (!out) {
        fprintf(stderr, "relocgen: cannot write %s: %s\n", tmp.c_str(), strerror(errno));
        return 1;
    }
    fprintf(out, "// Generated from %s. Do not edit.\n#include \"port/memmap.h\"\n\n", argv[1]);
    std::set<std::string> symbols;
    for (const Row& r : rows)
        if (!r.target.empty() && symbols.insert(r.target).second)
            fprintf(out, "extern \"C\" char %s[];\n", r.target.c_str());
    fprintf(out, "\nextern \"C\" const RomReloc gPortRomRelocs[] = {\n");
    for (const Row& r : rows) {
        if (r.target.empty())
            fprintf(out, "    {0x%08lXu, 0x%08lXu, 0x%08lXu, %luu},\n", r.location, r.expected, r.ramTarget, r.addend);
        else
            fprintf(out, "    {0x%08lXu, 0x%08lXu, (u32)(uintptr_t)%s, %luu},\n", r.location, r.expected,
                    r.target.c_str(), r.addend);
    }
    if (rows.empty()) fprintf(out, "    {0, 0, 0, 0},  // placeholder: the table is empty\n");
    fprintf(out, "};\nextern \"C\" const u32 gPortRomRelocCount = %zuu;\n", rows.size());
    if (fclose(out) != 0 || rename(tmp.c_str(), argv[2]) != 0) {
        fprintf(stderr, "relocgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
