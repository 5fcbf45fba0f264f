// Compiles a content set's messages (DIR/messages.txt) into the source of the message data:
// the Huffman tree gMsgHuffmanTable and its root, the coded streams and gMsgTable.
//
//   msgcomp DIR OUTPUT.cpp    check DIR/messages.txt, then write the data's source
//   msgcomp --check DIR       check it and write nothing
//   msgcomp --dump DIR        check it and print each message given, "ID HEX..." a line
//                             (the decoded bytes without the terminator, for the tests)
//
// The file: every line is blank, a comment ('#' in the first column), a message line or a
// continuation line.
//   ID TEXT       the message with that id (decimal or 0x hex, 0-3403; each id once); TEXT
//                 is everything after the one space that follows the id, to the end of the
//                 line ("ID" alone is the empty message)
//   +TEXT         appends TEXT to the message of the line before (no line break is implied)
// TEXT is printable ASCII (no trailing space: write [20]); a code is written in brackets:
//   [nl] 01 new line    [clear] 02 clear the box      [waitA] 03 wait for A
//   [pause8] [pause16] [pause32] [pause64] 04-07 pauses      [fill] 1F the filler character
//   [name0] .. [name3] 80 12-80 15 the name of the character the locked weapon class 0-3
//                 is unsealed for
//   [tact] 80 20 the tactician name      [item] 80 22 the name of the action's item
//   [XX XX ...]   bytes in hex, two digits each; a 00 (an argument byte, say of a 10 code)
//                 must be followed by a byte that is not 00: the two are one two-byte leaf,
//                 since a 00 alone is the end of the message
//   [[            a '['
// A message ends with its end leaf (the decoded terminating 0), which the compiler adds.
//
// The tree: every byte used, the end symbol, and the byte pairs that occur often enough to
// be worth a two-byte leaf (a pair is taken where the text is read from left to right);
// leaves come first, the inner nodes follow in the order they were made, so the root is the
// last node. An inner node is {child for bit 0, child for bit 1}; a leaf is 0xFFFF in the
// high half and its bytes in the low half (first byte low). Streams are read from bit 0 of
// each byte up, running on across symbols. Ids the file does not give have no stream (a
// null table entry).
//
// Errors are reported as FILE:LINE: MESSAGE (exit status 1): an id out of range or given
// twice, a continuation with no message before it, a byte outside printable ASCII, an
// unknown or malformed code, a text longer than a decoded message may be (1,364 bytes), a
// text that ends inside a 10 or 80 code (before its argument bytes).
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMsgCount = 3404;
constexpr int kMsgMaxLength = 1364;      // decoded bytes before the terminator
constexpr int kPairMinUses = 4;          // a pair must be read this often to get a leaf
constexpr int kPairMaxLeaves = 256;

int gErrorCount;

[[gnu::format(printf, 3, 4)]] void Error(const std::string& file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (line)
        fprintf(stderr, "%s:%d: ", file.c_str(), line);
    else
        fprintf(stderr, "%s: ", file.c_str());
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    gErrorCount++;
}

struct NamedCode {
    const char* name;
    std::vector<unsigned char> bytes;
};
const NamedCode kNamedCodes[] = {
    {"nl", {0x01}}, {"clear", {0x02}}, {"waitA", {0x03}},
    {"pause8", {0x04}}, {"pause16", {0x05}}, {"pause32", {0x06}}, {"pause64", {0x07}},
    {"fill", {0x1F}},
    {"name0", {0x80, 0x12}}, {"name1", {0x80, 0x13}}, {"name2", {0x80, 0x14}}, {"name3", {0x80, 0x15}},
    {"tact", {0x80, 0x20}}, {"item", {0x80, 0x22}},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes inside one pair of brackets; false when it is no code.
bool ParseCode(const std::string& code, std::vector<unsigned char>* out) {
    for (const NamedCode& c : kNamedCodes) {
        if (code == c.name) {
            out->insert(out->end(), c.bytes.begin(), c.bytes.end());
            return true;
        }
    }
    std::istringstream in(code);
    std::string word;
    size_t count = 0;
    while (in >> word) {
        if (word.size() != 2 || HexDigit(word[0]) < 0 || HexDigit(word[1]) < 0) return false;
        int v = HexDigit(word[0]) * 16 + HexDigit(word[1]);
        out->push_back((unsigned char)v);
        count++;
    }
    return count > 0;
}

// Appends the bytes of one line's TEXT to text.
void ParseText(const std::string& file, int line, const std::string& src, std::vector<unsigned char>* text) {
    if (!src.empty() && src.back() == ' ') Error(file, line, "trailing space (write [20])");
    for (size_t i = 0; i < src.size(); i++) {
        unsigned char c = (unsigned char)src[i];
        if (c == '[') {
            if (i + 1 < src.size() && src[i + 1] == '[') {
                text->push_back('[');
                i++;
                continue;
            }
            size_t close = src.find(']', i);
            if (close == std::string::npos) {
                Error(file, line, "'[' without its ']' (a literal '[' is written [[)");
                return;
            }
            std::string code = src.substr(i + 1, close - i - 1);
            if (!ParseCode(code, text)) Error(file, line, "unknown code [%s]", code.c_str());
            i = close;
        } else if (c < 0x20 || c > 0x7E) {
            Error(file, line, "byte 0x%02X outside printable ASCII (write it as [%02X])", c, c);
        } else {
            text->push_back(c);
        }
    }
}

bool ParseId(const std::string& s, int* id) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = strtol(s.c_str(), &end, 0);
    if (*end != 0 || (s.size() > 1 && s[0] == '0' && s[1] != 'x' && s[1] != 'X')) return false;
    *id = (int)v;
    return true;
}

struct Message {
    bool given = false;
    int line = 0;
    std::vector<unsigned char> text;
};

void ReadMessages(const std::string& path, std::vector<Message>* messages) {
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
        Error(path, 0, "%s, not a file (every content set holds the file messages.txt)",
              fs::is_directory(path, ec) ? "a folder" : "something else");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Error(path, 0, "cannot read the file");
        return;
    }
    std::string raw;
    int lineNo = 0, last = -1;
    while (std::getline(in, raw)) {
        lineNo++;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.empty() || raw[0] == '#') continue;
        if (raw[0] == '+') {
            if (last < 0) {
                Error(path, lineNo, "a continuation line with no message before it");
                continue;
            }
            ParseText(path, lineNo, raw.substr(1), &(*messages)[last].text);
            continue;
        }
        size_t space = raw.find(' ');
        std::string idText = raw.substr(0, space);
        int id = -1;
        if (!ParseId(idText, &id) || id < 0 || id >= kMsgCount) {
            Error(path, lineNo, "'%s' is no message id (0-%d)", idText.c_str(), kMsgCount - 1);
            last = -1;
            continue;
        }
        Message& m = (*messages)[id];
        if (m.given) Error(path, lineNo, "message %d is given twice (first on line %d)", id, m.line);
        m.given = true;
        m.line = lineNo;
        m.text.clear();
        if (space != std::string::npos) ParseText(path, lineNo, raw.substr(space + 1), &m.text);
        last = id;
    }
    if (in.bad()) Error(path, lineNo + 1, "the file cannot be read");
    for (int id = 0; id < kMsgCount; id++) {
        const Message& m = (*messages)[id];
        if (m.given && (int)m.text.size() > kMsgMaxLength)
            Error(path, m.line, "message %d is %zu bytes long (at most %d)", id, m.text.size(), kMsgMaxLength);
        for (size_t i = 0; m.given && i < m.text.size(); i++) {
            if (m.text[i] == 0 && (i + 1 == m.text.size() || m.text[i + 1] == 0)) {
                Error(path, m.line, "message %d: a 00 byte must be followed by one that is not 00", id);
                break;
            }
            if (m.text[i] == 0) i++;
        }
        // A 10 code takes two argument bytes and an 80 code one: a text that ends before them
        // would have the game read its terminator (and what lies past it) as the code's.
        for (size_t i = 0; m.given && i < m.text.size();) {
            const unsigned char c = m.text[i];
            const size_t length = c == 0x10 ? 3 : c == 0x80 ? 2 : 1;
            if (i + length > m.text.size()) {
                Error(path, m.line, "message %d ends inside its [%02X] code (it takes %zu argument byte%s)", id, c,
                      length - 1, length == 2 ? "" : "s");
                break;
            }
            i += length;
        }
    }
}

// ---- Symbols and the tree ----

// A symbol: one byte (second 0), a pair, or the end (both 0).
struct Symbol {
    unsigned char first, second;
    bool operator<(const Symbol& o) const { return first != o.first ? first < o.first : second < o.second; }
};

// The symbols a text is read as, left to right: a pair where it is one of `pairs`, and
// always where its first byte is 0.
std::vector<Symbol> Tokenize(const std::vector<unsigned char>& text, const std::map<Symbol, int>& pairs) {
    std::vector<Symbol> out;
    for (size_t i = 0; i < text.size(); i++) {
        bool pair = i + 1 < text.size() && text[i + 1] != 0 &&
                    (text[i] == 0 || pairs.count(Symbol{text[i], text[i + 1]}));
        if (pair) {
            out.push_back(Symbol{text[i], text[i + 1]});
            i++;
        } else {
            out.push_back(Symbol{text[i], 0});
        }
    }
    out.push_back(Symbol{0, 0});
    return out;
}

// The pairs worth a leaf: the most frequent adjacent pairs, then only those still read once
// the texts are read with them.
std::map<Symbol, int> ChoosePairs(const std::vector<Message>& messages) {
    std::map<Symbol, int> counts;
    for (const Message& m : messages)
        for (size_t i = 0; i + 1 < m.text.size(); i++)
            if (m.text[i] != 0 && m.text[i + 1] != 0) counts[Symbol{m.text[i], m.text[i + 1]}]++;
    std::vector<std::pair<int, Symbol>> ranked;
    for (auto& [s, n] : counts)
        if (n >= kPairMinUses) ranked.push_back({n, s});
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
    if (ranked.size() > (size_t)kPairMaxLeaves) ranked.resize(kPairMaxLeaves);
    std::map<Symbol, int> pairs;
    for (auto& r : ranked) pairs[r.second] = 0;
    for (const Message& m : messages)
        for (const Symbol& s : Tokenize(m.text, pairs))
            if (s.second && s.first) pairs[s]++;
    std::map<Symbol, int> used;
    for (auto& [s, n] : pairs)
        if (n >= kPairMinUses) used[s] = n;
    return used;
}

struct Node {
    unsigned short child0, child1;
};

struct Tree {
    std::vector<Node> nodes;
    std::map<Symbol, std::vector<bool>> codes;   // the bits from the root to each leaf
};

Tree BuildTree(const std::map<Symbol, long>& freq) {
    Tree tree;
    std::vector<long> weight;
    for (auto& [s, n] : freq) {
        tree.nodes.push_back(Node{(unsigned short)(s.first | s.second << 8), 0xFFFF});
        weight.push_back(n);
    }
    // Lightest first; among equals the older node, so the tree is the same on every build.
    typedef std::pair<long, int> Entry;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (int i = 0; i < (int)weight.size(); i++) queue.push({weight[i], i});
    while (queue.size() > 1) {
        Entry a = queue.top();
        queue.pop();
        Entry b = queue.top();
        queue.pop();
        tree.nodes.push_back(Node{(unsigned short)a.second, (unsigned short)b.second});
        queue.push({a.first + b.first, (int)tree.nodes.size() - 1});
    }
    // Each leaf's code, walking down from the root.
    std::vector<std::pair<int, std::vector<bool>>> stack = {{(int)tree.nodes.size() - 1, {}}};
    while (!stack.empty()) {
        auto [index, bits] = stack.back();
        stack.pop_back();
        const Node& n = tree.nodes[index];
        if (n.child1 == 0xFFFF) {
            tree.codes[Symbol{(unsigned char)n.child0, (unsigned char)(n.child0 >> 8)}] = bits;
            continue;
        }
        for (int bit = 0; bit < 2; bit++) {
            std::vector<bool> b = bits;
            b.push_back(bit != 0);
            stack.push_back({bit ? n.child1 : n.child0, b});
        }
    }
    return tree;
}

// ---- Output ----

std::string Generate(const std::string& source, const std::vector<Message>& messages) {
    std::map<Symbol, int> pairs = ChoosePairs(messages);
    std::vector<std::vector<Symbol>> symbols(messages.size());
    std::map<Symbol, long> freq;
    freq[Symbol{0, 0}] = 0;
    for (size_t id = 0; id < messages.size(); id++) {
        if (!messages[id].given) continue;
        symbols[id] = Tokenize(messages[id].text, pairs);
        for (const Symbol& s : symbols[id]) freq[s]++;
    }
    // The root must be an inner node: with a single symbol, the filler joins it.
    if (freq.size() < 2) freq[Symbol{0x1F, 0}] = 0;
    Tree tree = BuildTree(freq);

    std::vector<unsigned char> streams;
    std::vector<long> offset(messages.size(), -1);
    for (size_t id = 0; id < messages.size(); id++) {
        if (!messages[id].given) continue;
        offset[id] = (long)streams.size();
        int bit = 0;
        unsigned char byte = 0;
        for (const Symbol& s : symbols[id]) {
            for (bool b : tree.codes.at(s)) {
                if (b) byte |= (unsigned char)(1u << bit);
                if (++bit == 8) {
                    streams.push_back(byte);
                    byte = 0;
                    bit = 0;
                }
            }
        }
        if (bit) streams.push_back(byte);
    }

    std::ostringstream out;
    out << "// Generated by msgcomp from " << source << ". Do not edit.\n"
        << "#include \"game/engine/msg.h\"\n\n";
    out << "const MsgHuffmanNode gMsgHuffmanTable[" << tree.nodes.size() << "] = {\n";
    for (size_t i = 0; i < tree.nodes.size(); i++) {
        char buf[48];
        snprintf(buf, sizeof buf, "{{0x%04X, 0x%04X}},", tree.nodes[i].child0, tree.nodes[i].child1);
        out << buf << ((i % 6 == 5 || i + 1 == tree.nodes.size()) ? "\n" : " ");
    }
    out << "};\n"
        << "const u32 gMsgHuffmanTableCount = " << tree.nodes.size() << ";\n"
        << "const MsgHuffmanNode* const gMsgHuffmanTableRoot = &gMsgHuffmanTable[" << tree.nodes.size() - 1
        << "];\n\n";
    out << "static const char sMsgStreams[" << streams.size() + 1 << "] =\n";
    for (size_t i = 0; i < streams.size(); i += 24) {
        out << "    \"";
        for (size_t j = i; j < streams.size() && j < i + 24; j++) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\%03o", streams[j]);
            out << buf;
        }
        out << "\"\n";
    }
    if (streams.empty()) out << "    \"\"\n";
    out << ";\n\n";
    out << "const char* const gMsgTable[kMsgCount] = {\n";
    for (size_t id = 0; id < messages.size(); id++) {
        if (id % 8 == 0) out << "    ";
        if (offset[id] < 0)
            out << "nullptr,";
        else
            out << "sMsgStreams + " << offset[id] << ",";
        out << ((id % 8 == 7 || id + 1 == messages.size()) ? "\n" : " ");
    }
    out << "};\n";
    return out.str();
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    std::ofstream f(tmp, std::ios::binary);
    f << text;
    f.close();
    if (!f) return false;
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    bool dump = argc == 3 && std::strcmp(argv[1], "--dump") == 0;
    if (argc != 3) {
        fprintf(stderr, "usage: msgcomp DIR OUTPUT.cpp | msgcomp --check DIR | msgcomp --dump DIR\n");
        return 2;
    }
    std::string path = (fs::path(check || dump ? argv[2] : argv[1]) / "messages.txt").string();
    std::vector<Message> messages(kMsgCount);
    ReadMessages(path, &messages);
    if (gErrorCount) return 1;
    if (check) return 0;
    if (dump) {
        for (int id = 0; id < kMsgCount; id++) {
            if (!messages[id].given) continue;
            printf("%d", id);
            for (unsigned char c : messages[id].text) printf(" %02X", c);
            printf("\n");
        }
        return 0;
    }
    if (!WriteFile(argv[2], Generate(path, messages))) {
        fprintf(stderr, "msgcomp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
