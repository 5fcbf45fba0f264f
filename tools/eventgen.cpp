// Compiles the event scripts of a content set (DIR/events.txt) into source, or checks them.
//
//   eventgen DIR OUTPUT.cpp    check the scripts, then write their source
//   eventgen --check DIR       check them and write nothing
//
// events.txt holds scripts. Every line is blank, a comment ('#' to the end of the line), a
// script line or a command line:
//   script NAME          starts the script NAME (the symbol: const u16 NAME[])
//   COMMAND ARG ...      appends a command to the current script
// Arguments are numbers (decimal, 0x hex, negative), @NAME (a pointer: a script, list or
// record of the file, a common script the program starts, a unit list of the set's units.txt,
// or a name of the program given on an extern line, such as a registered routine for `asm`),
// X,Y (a position; `slot` for the position in slot 0xB), and for `char` arguments also leader,
// active, at, slot2. A command takes the words its line below names, and no more.
//   extern NAME ...      names the program supplies (scripts, routines, shop lists)
// The commands (game/event/evbuild.h gives their encoding):
//   end | end_all
//   flag_set ID | flag_clear ID | flag_check ID          event flags (ID < 0: slot 2)
//   bit_set N | bit_clear N | bit_check N                the engine's flag bits
//   random N                                             slot 0xC = 0..N
//   slot S VALUE|@NAME                                   slot S = VALUE
//   add|sub|mul|div|mod|and|or|xor|shl|shr D A B        slot D = slot A op slot B
//   push S | push_value | pop S                          the slot queue
//   push_hit attacker|defender DAMAGE ATTRIBUTES         a scripted hit
//   label N | goto N
//   beq|bne|bge|bgt|ble|blt LABEL A B                    compare slots A and B, jump
//   call @NAME | enqueue @NAME | tutorial POINT @NAME
//   asm @ROUTINE [skippable]
//   wait FRAMES [skippable] [fast]
//   counter read|set|inc|dec|clear K [VALUE]
//   textbits MODE | ignore_keys MASK | query N
//   cmd OPCODE SUBCODE WORD ...                          any command; a WORD is a number, a
//                                                        position or @NAME (two words)
// Every script is checked (game/event/evcheck.h): known opcodes, lengths, labels, the final
// end command, at most 30 pushes. Lines are of any length, and a byte that is not text is an
// error. Errors are reported as FILE:LINE: MESSAGE, exit status 1.
//
// Trigger lists and chapter event records are written the same way:
//   list NAME            starts the trigger list NAME (const u32 NAME[]), ended by the end entry
//   turn FLAG @S FIRST LAST PHASE     (LAST 0: FIRST only, 255: FIRST on; PHASE 0, 0x40, 0x80)
//   talk FLAG @S A B [KIND COND]      talkif FLAG @S A B @ROUTINE
//   location|village FLAG @S X Y CMD  chest FLAG ITEM GOLD X Y [CMD]
//   door FLAG @S|1 X Y [CMD KIND]     shop FLAG @ITEMS X Y CMD     area FLAG @S X1 Y1 X2 Y2
//   afterwards FLAG @S COND           if FLAG @S @ROUTINE          onflag KIND FLAG @S COND
//   chapterinfo NAME SLOT=@NAME|NUMBER ...   a ChapterEventInfo: SLOT is turn, talk, location,
//       misc, select, destination, moved, tutorial, traps, hardtraps, units, hardunits,
//       skirmishunits1-3, skirmishenemies1-3, opening, ending (or 0-19)
//
// The conversation backgrounds (gConvoBackgroundData, rows 0-52; rows not given are zero):
//   background ROW IMAGE TILEMAP PALETTE    cartridge addresses of the compressed image, the
//                                           tile map and the 256-byte palette block
//
// The common scripts the program starts by name and that the set supplies (the list below)
// are always defined: a set that does not give one gets a script that only ends.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "game/event/evbuild.h"
#include "game/event/evcheck.h"
#include "game/event/evcmd_text.h"
#include "game/event/evscr.h"
#include "textset.h"

namespace fs = std::filesystem;


struct Script {
    std::string name;
    int line;
    EvScript s;
    std::vector<int> lines;   // the source line of each command, by its first word
    std::map<u32, int> lineAt;
};

static std::vector<Script> gScripts;

struct List {
    std::string name;
    int line;
    EvList l;
};
static std::vector<List> gLists;

struct Info {
    std::string name;
    int line;
    EvChapterInfo info;
    u32 numbers[20] = {};
};
static std::vector<Info> gInfos;
// The conversation-background rows (cartridge addresses).
constexpr int kBackgroundRows = 53;
static u32 gBackgrounds[kBackgroundRows][3];
static int gBackgroundLine[kBackgroundRows];
// What the current lines add to.
enum { IN_NOTHING, IN_SCRIPT, IN_LIST } gIn = IN_NOTHING;
static std::set<std::string> gRoutines;   // named by asm
static std::set<std::string> gExterns;    // named by extern lines: supplied by the program
// Every @NAME given, with its line, for the check that each names something.
struct Reference {
    std::string symbol;
    int line;
};
static std::vector<Reference> gReferences;

static bool Number(const std::string& s, long long* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = strtoll(s.c_str(), &end, 0);
    if (*end || (s.size() > 1 && s[0] == '0' && s[1] != 'x' && s[1] != 'X')) return false;
    *out = v;
    return true;
}

struct Args {
    std::vector<std::string> words;
    int line;
    bool ok = true;
    std::vector<bool> taken;   // the words the command has read

    size_t size() const { return words.size(); }
    // Word i, as the command takes it.
    const std::string& Take(size_t i) {
        if (taken.size() < words.size()) taken.resize(words.size());
        if (i < words.size()) taken[i] = true;
        return words[i];
    }
    // The first word after the command's own that it did not take (0: none).
    size_t Extra() const {
        for (size_t i = 1; i < words.size(); i++)
            if (i >= taken.size() || !taken[i]) return i;
        return 0;
    }
    long long Num(size_t i, const char* what) {
        long long v = 0;
        if (i < words.size()) Take(i);
        if (i >= words.size()) {
            Error(line, "%s is missing", what);
            ok = false;
        } else if (!Number(words[i], &v)) {
            Error(line, "%s: '%s' is not a number", what, words[i].c_str());
            ok = false;
        }
        return v;
    }
    long long Char(size_t i) {
        static const std::pair<const char*, int> kNames[] = {
            {"leader", EVCHAR_LEADER}, {"active", EVCHAR_ACTIVE}, {"at", EVCHAR_AT_POSITION}, {"slot2", EVCHAR_SLOT2}};
        if (i < words.size())
            for (auto [name, v] : kNames)
                if (Take(i) == name) return v;
        return Num(i, "a character");
    }
    EvRef Ref(size_t i, const char* what) {
        if (i < words.size()) Take(i);
        if (i >= words.size() || words[i].size() < 2 || words[i][0] != '@' || !IsName(words[i].substr(1))) {
            Error(line, "%s takes a reference (@NAME)", what);
            ok = false;
            return EvRef();
        }
        return EvRef(words[i].substr(1));
    }
    // Takes the word `word` wherever it stands after the command's own.
    bool Has(const char* word) {
        for (size_t i = 1; i < words.size(); i++)
            if (words[i] == word) return Take(i), true;
        return false;
    }
};

// A WORD of `cmd`: a number, X,Y or @NAME.
static void PushWord(Args& a, size_t i, std::vector<u16>* words, std::vector<std::pair<size_t, std::string>>* refs) {
    const std::string& w = a.Take(i);
    if (w[0] == '@') {
        EvRef r = a.Ref(i, "a pointer word");
        refs->push_back({words->size(), r.symbol});
        words->push_back(0);
        words->push_back(0);
        return;
    }
    size_t comma = w.find(',');
    if (w == "slot") {
        words->push_back(EvPositionFromSlot());
    } else if (comma != std::string::npos) {
        long long x, y;
        if (!Number(w.substr(0, comma), &x) || !Number(w.substr(comma + 1), &y) || x < 0 || x > 127 || y < 0 ||
            y > 127) {
            Error(a.line, "'%s' is not a position X,Y (0-127 each)", w.c_str());
            a.ok = false;
        }
        words->push_back(EvPosition((int)x, (int)y));
    } else {
        long long v = a.Num(i, "a word");
        if (v < -32768 || v > 65535) Error(a.line, "%lld does not fit a 16-bit word", v);
        words->push_back((u16)v);
    }
}

static void Command(Script& sc, Args& a) {
    EvScript& s = sc.s;
    const std::string& op = a.words[0];
    static const char* const kSlotOps[] = {"add", "sub", "mul", "div", "mod", "and", "or", "xor", "shl", "shr"};
    static const char* const kBranches[] = {"beq", "bne", "bge", "bgt", "ble", "blt"};
    static const char* const kCounterOps[] = {"read", "set", "inc", "dec", "clear"};
    for (int i = 0; i < 10; i++)
        if (op == kSlotOps[i]) return EvSlotOperation(s, (EvSlotOp)i, a.Num(1, "D"), a.Num(2, "A"), a.Num(3, "B"));
    for (int i = 0; i < 6; i++)
        if (op == kBranches[i]) return EvBranch(s, (EvBranchCond)i, a.Num(1, "the label"), a.Num(2, "A"), a.Num(3, "B"));
    if (op == "end") return EvEnd(s);
    if (op == "end_all") return EvEndAll(s);
    if (op == "flag_set") return EvSetFlag(s, a.Num(1, "the flag"));
    if (op == "flag_clear") return EvClearFlag(s, a.Num(1, "the flag"));
    if (op == "flag_check") return EvCheckFlag(s, a.Num(1, "the flag"));
    if (op == "bit_set") return EvSetEngineBit(s, a.Num(1, "the bit"));
    if (op == "bit_clear") return EvClearEngineBit(s, a.Num(1, "the bit"));
    if (op == "bit_check") return EvCheckEngineBit(s, a.Num(1, "the bit"));
    if (op == "random") return EvRandom(s, a.Num(1, "the bound"));
    if (op == "slot") {
        if (a.size() > 2 && a.words[2][0] == '@') return EvSetSlotRef(s, a.Num(1, "the slot"), a.Ref(2, "slot"));
        long long v = a.Num(2, "the value");
        if (v < -0x80000000LL || v > 0xFFFFFFFFLL) Error(a.line, "%lld does not fit 32 bits", v);
        return EvSetSlot(s, a.Num(1, "the slot"), (s32)v);
    }
    if (op == "push") return EvPush(s, a.Num(1, "the slot"));
    if (op == "push_value") return EvPushValue(s);
    if (op == "pop") return EvPop(s, a.Num(1, "the slot"));
    if (op == "push_hit") {
        bool defender = a.size() > 1 && a.Take(1) == "defender";
        if (a.size() < 2 || (!defender && a.words[1] != "attacker")) Error(a.line, "push_hit takes attacker or defender");
        return EvPushHit(s, EvHitEntry(defender, a.Num(2, "the damage"), a.Num(3, "the attributes")));
    }
    if (op == "label") return EvLabel(s, a.Num(1, "the label"));
    if (op == "goto") return EvGoto(s, a.Num(1, "the label"));
    if (op == "call") return EvCall(s, a.Ref(1, "call"));
    if (op == "enqueue") return EvEnqueueCall(s, a.Ref(1, "enqueue"));
    if (op == "tutorial") return EvArmTutorialEvent(s, a.Num(1, "the point"), a.Ref(2, "tutorial"));
    if (op == "asm") {
        EvRef r = a.Ref(1, "asm");
        gRoutines.insert(r.symbol);
        return EvAsmCall(s, r, a.Has("skippable"));
    }
    if (op == "wait") return EvWait(s, a.Num(1, "the frames"), a.Has("skippable"), a.Has("fast"));
    if (op == "counter") {
        for (int i = 0; i < 5; i++)
            if (a.size() > 1 && a.Take(1) == kCounterOps[i])
                return EvCounter(s, (EvCounterOp)i, a.Num(2, "the counter"), a.size() > 3 ? a.Num(3, "the value") : 0);
        Error(a.line, "counter takes read, set, inc, dec or clear");
        return;
    }
    if (op == "textbits") return EvModifyEngineBits(s, a.Num(1, "the mode"));
    if (op == "ignore_keys") return EvIgnoreKeys(s, a.Num(1, "the mask"));
    if (op == "query") return EvQuery(s, a.Num(1, "the query"));
    if (op == "cmd") {
        long long opcode = a.Num(1, "the opcode"), sub = a.Num(2, "the sub-code");
        std::vector<u16> words;
        std::vector<std::pair<size_t, std::string>> refs;
        for (size_t i = 3; i < a.size(); i++) PushWord(a, i, &words, &refs);
        for (auto& [at, symbol] : refs) s.fixups.push_back({(u32)(s.words.size() + 1 + at), symbol});
        return EvEmit(s, (int)opcode, (int)sub, words);
    }
    Error(a.line, "'%s' is not a command", op.c_str());
}

static void ListEntry(EvList& l, Args& a) {
    const std::string& k = a.words[0];
    auto ref = [&](size_t i) { return a.Ref(i, k.c_str()); };
    if (k == "turn")
        return EvListTurn(l, a.Num(1, "the flag"), ref(2), a.Num(3, "the first turn"), a.Num(4, "the last turn"),
                          a.Num(5, "the phase"));
    if (k == "talk")
        return EvListTalk(l, a.Num(1, "the flag"), ref(2), a.Char(3), a.Char(4), a.size() > 5 ? a.Num(5, "the kind") : 0,
                          a.size() > 6 ? a.Num(6, "the condition flag") : 0);
    if (k == "talkif") return EvListTalkIf(l, a.Num(1, "the flag"), ref(2), a.Char(3), a.Char(4), ref(5));
    if (k == "location")
        return EvListLocation(l, a.Num(1, "the flag"), ref(2), a.Num(3, "x"), a.Num(4, "y"), a.Num(5, "the command"));
    if (k == "village")
        return EvListVillage(l, a.Num(1, "the flag"), ref(2), a.Num(3, "x"), a.Num(4, "y"), a.Num(5, "the command"));
    if (k == "chest")
        return EvListChest(l, a.Num(1, "the flag"), a.Num(2, "the item"), a.Num(3, "the gold"), a.Num(4, "x"),
                           a.Num(5, "y"), a.size() > 6 ? a.Num(6, "the command") : 0x14);
    if (k == "door") {
        EvRef script = a.size() > 2 && a.Take(2) == "1" ? EvRef((const void*)1) : ref(2);
        return EvListDoor(l, a.Num(1, "the flag"), script, a.Num(3, "x"), a.Num(4, "y"),
                          a.size() > 5 ? a.Num(5, "the command") : 0x12, a.size() > 6 ? a.Num(6, "the kind") : 0);
    }
    if (k == "shop")
        return EvListShop(l, a.Num(1, "the flag"), ref(2), a.Num(3, "x"), a.Num(4, "y"), a.Num(5, "the command"));
    if (k == "area")
        return EvListArea(l, a.Num(1, "the flag"), ref(2), a.Num(3, "x1"), a.Num(4, "y1"), a.Num(5, "x2"),
                          a.Num(6, "y2"));
    if (k == "afterwards") return EvListAfterAction(l, a.Num(1, "the flag"), ref(2), a.Num(3, "the condition flag"));
    if (k == "if") return EvListIf(l, a.Num(1, "the flag"), ref(2), ref(3));
    if (k == "onflag")
        return EvListOnFlag(l, a.Num(1, "the kind"), a.Num(2, "the flag"), ref(3), a.Num(4, "the condition flag"));
    Error(a.line, "'%s' is not a trigger entry", k.c_str());
}

static int InfoSlot(const std::string& name) {
    static const char* const kSlots[20] = {
        "turn", "talk", "location", "misc", "select", "destination", "moved", "tutorial", "traps", "hardtraps",
        "units", "hardunits", "skirmishunits1", "skirmishunits2", "skirmishunits3", "skirmishenemies1",
        "skirmishenemies2", "skirmishenemies3", "opening", "ending"};
    for (int i = 0; i < 20; i++)
        if (name == kSlots[i]) return i;
    long long n;
    return Number(name, &n) && n >= 0 && n < 20 ? (int)n : -1;
}

static void ChapterInfo(Args& a) {
    if (a.size() < 2 || !IsName(a.words[1])) return Error(a.line, "chapterinfo takes a name");
    Info info{a.words[1], a.line, {}};
    for (size_t i = 2; i < a.size(); i++) {
        size_t eq = a.words[i].find('=');
        int slot = eq == std::string::npos ? -1 : InfoSlot(a.words[i].substr(0, eq));
        if (slot < 0) {
            Error(a.line, "'%s' is not SLOT=VALUE with a slot of the chapter record", a.words[i].c_str());
            continue;
        }
        std::string value = a.words[i].substr(eq + 1);
        long long n;
        if (!value.empty() && value[0] == '@' && IsName(value.substr(1))) {
            info.info.slots[slot] = EvRef(value.substr(1));
            gReferences.push_back({value.substr(1), a.line});
        } else if (Number(value, &n) && n >= 0 && n <= 0xFFFFFFFFLL)
            info.numbers[slot] = (u32)n;
        else
            Error(a.line, "%s: '%s' is not @NAME or an address", a.words[i].c_str(), value.c_str());
    }
    gInfos.push_back(info);
}

static void ReadEvents(const fs::path& path) {
    FILE* in = OpenSetFile(path.string(), "events.txt");
    if (!in) {
        gErrors++;
        return;
    }
    std::string text;
    int lineNo = 0;
    std::set<std::string> names;
    while (ReadSetLine(in, lineNo + 1, &text)) {
        lineNo++;
        Args a{LineWords(text), lineNo, true, {}};
        if (a.words.empty()) continue;
        if (a.words[0] == "script" || a.words[0] == "list") {
            if (a.size() != 2 || !IsName(a.words[1])) {
                Error(lineNo, "%s takes one name (letters, digits, _)", a.words[0].c_str());
                continue;
            }
            if (!names.insert(a.words[1]).second) Error(lineNo, "%s is given twice", a.words[1].c_str());
            if (a.words[0] == "script") {
                gScripts.push_back({a.words[1], lineNo, {}, {}, {}});
                gIn = IN_SCRIPT;
            } else {
                gLists.push_back({a.words[1], lineNo, {}});
                gIn = IN_LIST;
            }
            continue;
        }
        if (a.words[0] == "background") {
            long long n[4];
            bool ok = a.size() == 5;
            for (int i = 0; ok && i < 4; i++) ok = Number(a.words[i + 1], &n[i]) && n[i] >= 0 && n[i] <= 0xFFFFFFFFLL;
            if (!ok || n[0] >= kBackgroundRows)
                Error(lineNo, "background takes a row 0-%d and three cartridge addresses", kBackgroundRows - 1);
            else if (gBackgroundLine[n[0]])
                Error(lineNo, "background row %lld is given twice (line %d)", n[0], gBackgroundLine[n[0]]);
            else {
                for (int i = 0; i < 3; i++) gBackgrounds[n[0]][i] = (u32)n[i + 1];
                gBackgroundLine[n[0]] = lineNo;
            }
            gIn = IN_NOTHING;
            continue;
        }
        if (a.words[0] == "chapterinfo") {
            if (a.size() > 1 && !names.insert(a.words[1]).second) Error(lineNo, "%s is given twice", a.words[1].c_str());
            ChapterInfo(a);
            gIn = IN_NOTHING;
            continue;
        }
        if (a.words[0] == "extern") {
            if (a.size() < 2) Error(lineNo, "extern takes the names the program supplies (letters, digits, _)");
            for (size_t i = 1; i < a.size(); i++) {
                if (!IsName(a.words[i])) Error(lineNo, "extern: '%s' is not a name (letters, digits, _)", a.words[i].c_str());
                else gExterns.insert(a.words[i]);
            }
            continue;
        }
        const int errorsBefore = gErrors;
        std::vector<EvFixup>* fixups;
        size_t fixupsBefore;
        if (gIn == IN_LIST) {
            EvList& l = gLists.back().l;
            fixups = &l.fixups;
            fixupsBefore = fixups->size();
            std::string prior = l.error;
            ListEntry(l, a);
            if (l.error != prior) {
                Error(lineNo, "%s", l.error.c_str());
                l.error = prior;
            }
        } else if (gIn != IN_SCRIPT) {
            Error(lineNo, "a command before the first script line");
            continue;
        } else {
            Script& sc = gScripts.back();
            fixups = &sc.s.fixups;
            fixupsBefore = fixups->size();
            u32 before = (u32)sc.s.words.size();
            std::string prior = sc.s.error;
            Command(sc, a);
            if (sc.s.error != prior) {
                Error(lineNo, "%s", sc.s.error.c_str());
                sc.s.error = prior;
            }
            sc.lineAt[before] = lineNo;
        }
        for (size_t i = fixupsBefore; i < fixups->size(); i++) gReferences.push_back({(*fixups)[i].symbol, lineNo});
        if (gErrors == errorsBefore && a.Extra())
            Error(lineNo, "%s: '%s' is one word too many", a.words[0].c_str(), a.words[a.Extra()].c_str());
    }
    fclose(in);
}

// Every @NAME names a script, list or record of the file, a common script the program starts
// (always defined), a unit list of the set, or a name an extern line gives.
static void CheckReferences(const fs::path& dir) {
    const std::set<std::string> known = SetNames(dir.string());
    for (const Reference& r : gReferences)
        if (!known.count(r.symbol))
            Error(r.line, "@%s: the set has no script, list or record of that name, and no extern line names it",
                  r.symbol.c_str());
}

static void CheckScripts() {
    for (Script& sc : gScripts) {
        for (const EvProblem& p : EvCheckScript(sc.s.words.data(), sc.s.words.size())) {
            auto it = sc.lineAt.upper_bound(p.word);
            int line = it == sc.lineAt.begin() ? sc.line : std::prev(it)->second;
            if (p.message.find("last command") != std::string::npos || sc.s.words.empty()) line = sc.line;
            Error(line, "script %s: %s", sc.name.c_str(), p.message.c_str());
        }
    }
}

static void WriteSource(const std::string& dir) {
    Out("// The event scripts of the content set %s, compiled by eventgen. Do not edit: edit the set.\n",
        dir.c_str());
    Out("#include \"game/event/evcheck.h\"\n#include \"game/event/evcmd_text.h\"\n#include \"game/event/event.h\"\n\n");
    std::set<std::string> defined, lists, infos;
    for (const Script& sc : gScripts) defined.insert(sc.name);
    for (const List& l : gLists) lists.insert(l.name);
    for (const Info& i : gInfos) infos.insert(i.name);
    auto known = [&](const std::string& n) {
        return defined.count(n) || lists.count(n) || infos.count(n) || gRoutines.count(n);
    };
    // What the set names but does not hold: scripts of the program, or (from lists and records)
    // shop lists, unit lists and trap data, declared by name only.
    std::set<std::string> externs, others;
    for (const Script& sc : gScripts)
        for (const EvFixup& f : sc.s.fixups)
            if (!known(f.symbol)) externs.insert(f.symbol);
    for (const List& l : gLists)
        for (const EvFixup& f : l.l.fixups)
            if (!known(f.symbol) && !externs.count(f.symbol)) (f.symbol.rfind("EventScr_", 0) == 0 ? externs : others).insert(f.symbol);
    for (const Info& i : gInfos)
        for (const EvRef& r : i.info.slots)
            if (!r.symbol.empty() && !known(r.symbol) && !externs.count(r.symbol))
                (r.symbol.rfind("EventScr_", 0) == 0 ? externs : others).insert(r.symbol);
    for (const std::string& r : gRoutines) Out("void %s(EventEngineProc* engine);\n", r.c_str());
    for (const std::string& e : externs) Out("extern const u16 %s[];\n", e.c_str());
    for (const std::string& o : others)
        if (!externs.count(o)) Out("extern const u8 %s[];\n", o.c_str());
    for (const std::string& d : defined) Out("extern const u16 %s[];\n", d.c_str());
    for (const std::string& d : lists) Out("extern const u32 %s[];\n", d.c_str());
    for (const std::string& d : infos) Out("extern const ChapterEventInfo %s;\n", d.c_str());
    Out("\n// A pointer argument as its two halves (set when the program starts).\n"
        "#define LO(p) (u16)(uintptr_t)(p)\n#define HI(p) (u16)((uintptr_t)(p) >> 16)\n\n");
    for (const Script& sc : gScripts) {
        std::map<u32, std::string> at;
        for (const EvFixup& f : sc.s.fixups) at[f.word] = f.symbol;
        Out("const u16 %s[%zu] = {", sc.name.c_str(), sc.s.words.size());
        for (size_t i = 0; i < sc.s.words.size(); i++) {
            Out(i % 8 ? " " : "\n    ");
            auto f = at.find((u32)i);
            if (f != at.end()) {
                Out("LO(%s), HI(%s),", f->second.c_str(), f->second.c_str());
                i++;
            } else {
                Out("0x%04X,", sc.s.words[i]);
            }
        }
        Out("\n};\n");
    }
    for (List& l : gLists) {
        EvListEndEntry(l.l);
        std::map<u32, std::string> at;
        for (const EvFixup& f : l.l.fixups) at[f.word] = f.symbol;
        Out("const u32 %s[%zu] = {", l.name.c_str(), l.l.words.size());
        for (size_t i = 0; i < l.l.words.size(); i++) {
            Out(i % 6 ? " " : "\n    ");
            auto f = at.find((u32)i);
            if (f != at.end())
                Out("(u32)(uintptr_t)%s,", f->second.c_str());
            else
                Out("0x%08X,", l.l.words[i]);
        }
        Out("\n};\n");
    }
    for (const Info& i : gInfos) {
        Out("const ChapterEventInfo %s = {{", i.name.c_str());
        for (int k = 0; k < 20; k++) {
            Out(k % 4 ? " " : "\n    ");
            const EvRef& r = i.info.slots[k];
            if (!r.symbol.empty())
                Out(infos.count(r.symbol) ? "&%s," : "%s,", r.symbol.c_str());
            else
                Out("(const void*)0x%08X,", i.numbers[k]);
        }
        Out("\n}};\n");
    }
    std::vector<std::string> fallback;
    for (const char* name : kCommonScripts)
        if (!defined.count(name)) fallback.push_back(name);
    if (!fallback.empty()) Out("\n// Common scripts the set does not give: each only ends.\n");
    for (const std::string& name : fallback) Out("const u16 %s[2] = {0x0120, 0x0000};\n", name.c_str());
    static_assert(kBackgroundRows == kConvoBackgroundCount);
    Out("\n// The conversation backgrounds: image, tile map, palette.\n"
        "const ConvoBackground gConvoBackgroundData[kConvoBackgroundCount] = {\n");
    for (int r = 0; r < kBackgroundRows; r++)
        Out("    {0x%08X, 0x%08X, 0x%08X},\n", gBackgrounds[r][0], gBackgrounds[r][1], gBackgrounds[r][2]);
    Out("};\n");
    Out("\nconst ContentEventScript gContentEventScripts[] = {\n");
    for (const Script& sc : gScripts)
        Out("    {\"%s\", %s, %zu},\n", sc.name.c_str(), sc.name.c_str(), sc.s.words.size());
    Out("    {nullptr, nullptr, 0},\n};\nconst int gContentEventScriptCount = %zu;\n", gScripts.size());
}

int main(int argc, char** argv) {
    bool check = argc == 3 && strcmp(argv[1], "--check") == 0;
    if (argc != 3) {
        fprintf(stderr, "usage: eventgen DIR OUTPUT.cpp | eventgen --check DIR\n");
        return 2;
    }
    std::string dir = check ? argv[2] : argv[1];
    ReadEvents(fs::path(dir) / "events.txt");
    if (!gErrors) CheckReferences(dir);
    if (!gErrors) CheckScripts();
    if (gErrors) {
        ReportErrorCount("eventgen", "the event scripts of " + dir);
        return 1;
    }
    if (check) {
        size_t words = 0;
        for (const Script& sc : gScripts) words += sc.s.words.size();
        printf("eventgen: %s: %zu scripts, %zu words: ok\n", dir.c_str(), gScripts.size(), words);
        return 0;
    }
    WriteSource(dir);
    std::string temp = std::string(argv[2]) + ".tmp";
    FILE* out = fopen(temp.c_str(), "wb");
    if (!out || fwrite(gOut.data(), 1, gOut.size(), out) != gOut.size() || fclose(out) != 0) {
        fprintf(stderr, "eventgen: cannot write %s\n", temp.c_str());
        return 1;
    }
    std::error_code ec;
    fs::rename(temp, argv[2], ec);
    if (ec) {
        fprintf(stderr, "eventgen: cannot write %s: %s\n", argv[2], ec.message().c_str());
        return 1;
    }
    return 0;
}
