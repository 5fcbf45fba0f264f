// Turns a relocation table in text form into the program's table source.
//
// Input: one row per line, "LOCATION EXPECTED TARGET ADDEND [outside]"; '#' starts a comment.
//   LOCATION  handheld address of a word-aligned pointer word in the 16 MiB image (hex, 0x...)
//   EXPECTED  the word the supported image holds there (hex)
//   TARGET    a C symbol of the program (code or data), or a handheld RAM address (hex);
//             for a RAM address TARGET + ADDEND must be EXPECTED: such a row never changes
//             the image, it only lets the bus view and the address lookups find the word
//   ADDEND    byte offset added to the target (decimal or 0x hex)
//   outside   marks a row whose LOCATION lies outside the image on purpose (the test
//             program's table has a few, to see the relocation pass leave them alone)
// Rows must be in strictly ascending LOCATION order. Lines may be of any length.
//
//   relocgen INPUT.txt OUTPUT.cpp
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "port/hlv_map.h"

struct Row {
    unsigned long location, expected, addend;
    std::string target;  // symbol name, or empty for a RAM address
    unsigned long ramTarget;
};

static bool ParseNumber(const std::string& text, unsigned long* out) {
    errno = 0;
    char* end;
    unsigned long long v = strtoull(text.c_str(), &end, 0);
    if (errno || *end || text.empty() || !isdigit((unsigned char)text[0]) || v > 0xFFFFFFFFull) return false;
    *out = (unsigned long)v;
    return true;
}

static bool IsSymbol(const std::string& text) {
    if (text.empty() || (!isalpha((unsigned char)text[0]) && text[0] != '_')) return false;
    for (char c : text)
        if (!isalnum((unsigned char)c) && c != '_') return false;
    return true;
}

static bool InRegion(unsigned long address, u32 base, u32 size) { return address >= base && address - base < size; }

// The whole pointer word lies inside the image.
static bool InImage(unsigned long location) {
    return location >= HLV_ROM_BASE && location - HLV_ROM_BASE <= HLV_ROM_IMAGE_SIZE - 4;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: relocgen INPUT.txt OUTPUT.cpp\n");
        return 2;
    }
    std::vector<Row> rows;
    std::error_code ec;
    if (std::filesystem::exists(argv[1], ec) && !std::filesystem::is_regular_file(argv[1], ec)) {
        fprintf(stderr, "relocgen: %s is %s, not a file\n", argv[1],
                std::filesystem::is_directory(argv[1], ec) ? "a folder" : "something else");
        return 1;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        fprintf(stderr, "relocgen: cannot open %s: %s\n", argv[1], strerror(errno));
        return 1;
    }
    std::string line;
    for (int lineNo = 1; std::getline(in, line); lineNo++) {
        line.erase(std::min(line.find('#'), line.size()));
        std::istringstream words(line);
        std::vector<std::string> f;
        for (std::string w; words >> w;) f.push_back(w);
        if (f.empty()) continue;
        Row r{};
        auto fail = [&](const char* why) {
            fprintf(stderr, "%s:%d: %s\n", argv[1], lineNo, why);
            exit(1);
        };
        bool outside = f.size() == 5 && f[4] == "outside";
        if (f.size() != 4 && !outside) fail("expected LOCATION EXPECTED TARGET ADDEND [outside]");
        if (!ParseNumber(f[0], &r.location) || (r.location & 3)) fail("LOCATION is not a word-aligned number");
        if (!ParseNumber(f[1], &r.expected)) fail("EXPECTED is not a number");
        if (!ParseNumber(f[3], &r.addend)) fail("ADDEND is not a number");
        if (ParseNumber(f[2], &r.ramTarget)) {
            if (!InRegion(r.ramTarget, HLV_EWRAM_BASE, HLV_EWRAM_SIZE) && !InRegion(r.ramTarget, HLV_IWRAM_BASE, HLV_IWRAM_SIZE))
                fail("a numeric TARGET must be an EWRAM or IWRAM address");
            if (((r.ramTarget + r.addend) & 0xFFFFFFFFul) != r.expected)
                fail("a RAM row's TARGET + ADDEND must be its EXPECTED word (the image keeps its own pointer)");
        } else if (IsSymbol(f[2])) {
            r.target = f[2];
        } else {
            fail("TARGET is neither a symbol nor a number");
        }
        if (!outside && !InImage(r.location))
            fail("LOCATION lies outside the 16 MiB image (mark a row meant to lie there 'outside')");
        if (outside && InImage(r.location)) fail("a row marked 'outside' lies inside the image");
        if (!rows.empty() && r.location <= rows.back().location) fail("rows must be in strictly ascending LOCATION order");
        rows.push_back(r);
    }
    if (in.bad()) {
        fprintf(stderr, "relocgen: cannot read %s\n", argv[1]);
        return 1;
    }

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
