// Compiles the glyph pictures of a content set (its fonts.txt) into the source of the text
// engine's glyph tables and debug font.
//
//   fontgen DIR OUTPUT.cpp
//
// fonts.txt holds record lines, picture rows, blank lines and comments ('#' to the end of
// the line):
//   glyph SET CODE width=N   a glyph of SET (system, talk or special) for the character byte
//                            CODE (0-255, decimal or 0x hex), N pixels of advance (0-16)
//   debugtile INDEX          tile INDEX (0-63) of the debug font (character 0x20 + INDEX)
//   |PIXELS                  one picture row of the record above, top row first: '.' is
//                            pixel 0, a hex digit 1-F its value (at most 3 in a glyph); a
//                            glyph has up to 16 rows of 16 pixels, a debug tile up to 8 rows of
//                            8; the rows and pixels not given are 0
// A record given twice is an error. The glyphs of the special set are 8 pixels wide. Lines
// are of any length, a carriage return counts as a blank, and a byte that is not text is an
// error. Errors are reported as FILE:LINE: MESSAGE, with exit status 1.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "game/engine/text.h"
#include "textset.h"

namespace fs = std::filesystem;

enum Set { SET_SYSTEM, SET_TALK, SET_SPECIAL, SET_COUNT };
static const char* const kSetWords[SET_COUNT] = {"system", "talk", "special"};
static const char* const kSetTables[SET_COUNT] = {"TextGlyphs_System", "TextGlyphs_Talk", "TextGlyphs_Special"};

struct GlyphRecord {
    bool given = false;
    int width = 0;
    u32 rows[16] = {};
};
static GlyphRecord gGlyphs[SET_COUNT][256];
static u8 gDebugFont[sizeof debug_font_4bpp];
static bool gDebugTileGiven[64];

// The record the picture rows below belong to.
struct Current {
    enum { NONE, GLYPH, TILE } kind = NONE;
    int set = 0, index = 0, rows = 0;
};

static bool ParseNumber(const std::string& s, long* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    if (!hex && (s.size() > 1 && s[0] == '0')) return false;
    *out = strtol(s.c_str(), &end, hex ? 16 : 10);
    return *end == 0 && s[0] != '-' && s[0] != '+';
}

static void ReadRecord(const std::vector<std::string>& words, int line, Current* current) {
    current->kind = Current::NONE;
    long index = 0;
    if (words.empty()) return;
    if (words[0] == "glyph") {
        int set = 0;
        while (set < SET_COUNT && (words.size() < 2 || words[1] != kSetWords[set])) set++;
        long width = -1;
        if (words.size() != 4 || set == SET_COUNT || !ParseNumber(words[2], &index) || index > 255 ||
            words[3].compare(0, 6, "width=") != 0 || !ParseNumber(words[3].substr(6), &width) || width > 16)
            return Error(line, "a glyph line is: glyph system|talk|special CODE width=N (CODE 0-255, N 0-16)");
        if (set == SET_SPECIAL && width != 8) return Error(line, "special glyphs are 8 pixels wide");
        GlyphRecord& glyph = gGlyphs[set][index];
        if (glyph.given) return Error(line, "glyph %s 0x%02lX is given twice", kSetWords[set], index);
        glyph.given = true;
        glyph.width = (int)width;
        *current = {Current::GLYPH, set, (int)index, 0};
    } else if (words[0] == "debugtile") {
        if (words.size() != 2 || !ParseNumber(words[1], &index) || index > 63)
            return Error(line, "a debug tile line is: debugtile INDEX (0-63)");
        if (gDebugTileGiven[index]) return Error(line, "debug tile %ld is given twice", index);
        gDebugTileGiven[index] = true;
        *current = {Current::TILE, 0, (int)index, 0};
    } else {
        Error(line, "'%s' is not a kind of record (glyph, debugtile)", words[0].c_str());
    }
}

static void ReadPictureRow(const std::string& pixels, int line, Current* current) {
    if (current->kind == Current::NONE) return Error(line, "a picture row belongs under a glyph or debugtile line");
    const bool glyph = current->kind == Current::GLYPH;
    const int size = glyph ? 16 : 8, maxValue = glyph ? 3 : 15;
    if (current->rows == size) return Error(line, "a %s has at most %d rows", glyph ? "glyph" : "debug tile", size);
    if ((int)pixels.size() > size) return Error(line, "a row has at most %d pixels", size);
    u32 row = 0;
    for (size_t x = 0; x < pixels.size(); x++) {
        const char c = pixels[x];
        int v = c == '.' ? 0 : isxdigit((unsigned char)c) ? (int)strtol(std::string(1, c).c_str(), nullptr, 16) : -1;
        if (v < 0 || v > maxValue) return Error(line, "pixel '%c': a pixel is '.' or 1-%X", c, maxValue);
        row |= (u32)v << (glyph ? 2 * x : 4 * x);
    }
    if (glyph) {
        gGlyphs[current->set][current->index].rows[current->rows] = row;
    } else {
        memcpy(&gDebugFont[current->index * 32 + current->rows * 4], &row, 4);
    }
    current->rows++;
}

static bool ReadFonts(const fs::path& path) {
    FILE* in = OpenSetFile(path.string(), "fonts.txt");
    if (!in) return false;
    Current current;
    std::string text;
    for (int line = 1; ReadSetLine(in, line, &text); line++) {
        const size_t hash = text.find('#');
        if (hash != std::string::npos) text.resize(hash);
        const size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        if (text[first] == '|') {
            std::string pixels = text.substr(first + 1);
            while (!pixels.empty() && (pixels.back() == ' ' || pixels.back() == '\t' || pixels.back() == '\r'))
                pixels.pop_back();
            ReadPictureRow(pixels, line, &current);
        } else {
            ReadRecord(LineWords(text), line, &current);
        }
    }
    fclose(in);
    return gErrors == 0;
}

static std::string WriteSource(const std::string& dir) {
    std::string out = "// The glyphs of the content set " + dir + ", compiled by fontgen. Do not edit: edit the set.\n"
                      "#include \"game/engine/text.h\"\n\nnamespace {\n";
    char line[512];
    for (int set = 0; set < SET_COUNT; set++) {
        for (int c = 0; c < 256; c++) {
            const GlyphRecord& g = gGlyphs[set][c];
            if (!g.given) continue;
            snprintf(line, sizeof line, "const Glyph kGlyph_%s_%02X = {nullptr, 0, %d, {0, 0}, {", kSetWords[set], c,
                     g.width);
            out += line;
            for (int r = 0; r < 16; r++) {
                snprintf(line, sizeof line, "%s0x%08X", r ? ", " : "", g.rows[r]);
                out += line;
            }
            out += "}};\n";
        }
    }
    out += "}  // namespace\n";
    for (int set = 0; set < SET_COUNT; set++) {
        out += std::string("\nextern \"C\" const Glyph* const ") + kSetTables[set] + "[256] = {\n";
        for (int c = 0; c < 256; c++) {
            if (gGlyphs[set][c].given)
                snprintf(line, sizeof line, "    &kGlyph_%s_%02X,\n", kSetWords[set], c);
            else
                snprintf(line, sizeof line, "    nullptr,\n");
            out += line;
        }
        out += "};\n";
    }
    out += "\nextern \"C\" const u8 debug_font_4bpp[2048] = {\n";
    for (size_t at = 0; at < sizeof gDebugFont; at += 32) {
        out += "   ";
        for (size_t i = at; i < at + 32; i++) {
            snprintf(line, sizeof line, " %u,", gDebugFont[i]);
            out += line;
        }
        out += "\n";
    }
    out += "};\n";
    return out;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: fontgen DIR OUTPUT.cpp\n");
        return 2;
    }
    if (!ReadFonts(fs::path(argv[1]) / "fonts.txt")) {
        if (gErrors) ReportErrorCount("fontgen", gFile);
        return 1;
    }
    // A failed write leaves no output behind, so the next build runs this again.
    const std::string source = WriteSource(argv[1]);
    FILE* out = fopen(argv[2], "wb");
    const bool written = out && fwrite(source.data(), 1, source.size(), out) == source.size();
    if (!out || fclose(out) != 0 || !written) {
        fprintf(stderr, "fontgen: cannot write %s\n", argv[2]);
        remove(argv[2]);
        return 1;
    }
    return 0;
}
