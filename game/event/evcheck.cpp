// Checking and listing event scripts.
#include "game/event/evcheck.h"
#include <cstdio>
#include <set>
#include "game/event/event.h"
#include "game/event/evscr.h"

// Walks event scripts command by command, stepping by the length held in each command word, to
// report malformed ones, print them or find where one ends. GetEventCmdInfo decides for all the
// walkers whether an opcode is known, from two tables filled out of one .def list. A walk stops at
// an unknown opcode or a length of 0, since the next command's start is then unknown.
static const EventCmdInfo kLoInfo[kEventLoCmdCount] = {
#define EVCMD(op, name, length, state) {#name, length},
#define EVCMD_HI(op, name, length, state)
#include "game/event/evcmds.def"
#undef EVCMD
#undef EVCMD_HI
};
static const EventCmdInfo kHiInfo[kEventHiCmdCount] = {
#define EVCMD(op, name, length, state)
#define EVCMD_HI(op, name, length, state) {#name, length},
#include "game/event/evcmds.def"
#undef EVCMD
#undef EVCMD_HI
};

const EventCmdInfo* GetEventCmdInfo(int opcode) {
    if (opcode >= 0 && opcode < kEventLoCmdCount) return &kLoInfo[opcode];
    if (opcode >= 0x80 && opcode < 0x80 + kEventHiCmdCount) return &kHiInfo[opcode - 0x80];
    return nullptr;
}

static std::string Format(const char* format, int a, int b = 0) {
    char buf[200];
    snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

std::vector<EvProblem> EvCheckScript(const u16* words, size_t count) {
    std::vector<EvProblem> problems;
    auto problem = [&](size_t at, const std::string& message) { problems.push_back({(u32)at, message}); };
    std::set<int> labels;
    // Jumps are only noted during the walk and matched afterwards, because a label may come later
    // than the jump to it.
    std::vector<std::pair<size_t, int>> jumps;   // where, which label
    int queued = 0, mostQueued = 0;
    size_t at = 0, last = 0;
    bool sound = true;
    while (at < count) {
        const u16* cmd = words + at;
        int opcode = EvCmdOpcode(cmd), length = EvCmdLength(cmd), sub = EvCmdSubcode(cmd);
        const EventCmdInfo* info = GetEventCmdInfo(opcode);
        if (!info) {
            problem(at, Format("opcode 0x%02X has no handler", opcode));
            sound = false;
            break;
        }
        if (length == 0) {
            problem(at, std::string(info->name) + " has length 0");
            sound = false;
            break;
        }
        if (at + length > count) {
            problem(at, std::string(info->name) + Format(" is %d words long; the script ends after %d", length,
                                                         (int)(count - at)));
            sound = false;
            break;
        }
        // A wrong length is reported but the walk goes on by the encoded length, so later commands
        // are still checked.
        if (info->length && length != info->length)
            problem(at, std::string(info->name) + Format(" takes %d words, not %d", info->length, length));
        switch (opcode) {
        case 0x08: labels.insert((s16)cmd[1]); break;
        case 0x09: jumps.push_back({at, (s16)cmd[1]}); break;
        case 0x0C: jumps.push_back({at, (s16)cmd[1]}); break;
        case 0x07:
            if (sub == 0 || sub == 1) queued++;
            // Pushes and pops are counted in word order, not along jumps, and a pop from an empty
            // queue leaves the count at 0.
            if (sub == 2) queued = queued > 0 ? queued - 1 : 0;
            if (queued > mostQueued) mostQueued = queued;
            // Testing for equality reports the first push past the limit and stays quiet for the
            // next one.
            if (queued == kEventSlotQueueMax + 1)
                problem(at, Format("push %d: the slot queue holds %d values", queued, kEventSlotQueueMax));
            break;
        }
        last = at;
        at += length;
    }
    for (auto [where, label] : jumps)
        if (!labels.count(label)) problem(where, Format("label %d is named but the script holds none", label));
    // An empty script has no last command to read. After a walk that stopped early, `sound` holds
    // back the end check, as `last` is then not the script's true last command.
    if (count == 0)
        problem(0, "the script is empty; it must end with an end command (0x01)");
    else if (sound && EvCmdOpcode(words + last) != 0x01)
        problem(last, "the last command is not an end command (0x01)");
    return problems;
}

std::string EvProblemsText(const std::vector<EvProblem>& problems) {
    std::string text;
    for (const EvProblem& p : problems) text += Format("%04X: ", (int)p.word) + p.message + "\n";
    return text;
}

static void ListCommand(std::string& out, const u16* words, size_t at, int length) {
    out += Format("%04X ", (int)at);
    for (int i = 0; i < length; i++) out += Format(" %04X", words[at + i]);
    // Each missing word is padded by the five columns a printed one takes, so names line up for
    // commands of up to six words.
    for (int i = length; i < 6; i++) out += "     ";
    const EventCmdInfo* info = GetEventCmdInfo(EvCmdOpcode(words + at));
    out += "  ";
    out += info ? info->name : "(no handler)";
    out += "\n";
}

std::string EvDisassemble(const u16* words, size_t count) {
    std::string out;
    size_t at = 0;
    while (at < count) {
        int length = EvCmdLength(words + at);
        bool bad = !GetEventCmdInfo(EvCmdOpcode(words + at)) || length == 0 || at + length > count;
        if (bad) {
            // What is left cannot be split into commands: shown word by word.
            out += Format("%04X ", (int)at);
            for (size_t i = at; i < count && i < at + 8; i++) out += Format(" %04X", words[i]);
            out += count > at + 8 ? " ...  (not a command)\n" : "  (not a command)\n";
            break;
        }
        ListCommand(out, words, at, length);
        at += length;
    }
    return out;
}

size_t EvScriptLength(const u16* words, size_t limit) {
    size_t at = 0, end = 0;
    while (at < limit) {
        int length = EvCmdLength(words + at);
        if (!GetEventCmdInfo(EvCmdOpcode(words + at)) || length == 0) break;
        if (EvCmdOpcode(words + at) == 0x01) {
            end = at + length;
            // Labels after an end are still reached by jumps.
            if (end >= limit || words[end] != kEventLabelWord) return end;
        }
        at += length;
    }
    return end;
}

std::string EvDisassembleFrom(const u16* words, size_t limit) {
    size_t length = EvScriptLength(words, limit);
    // A length of 0 means no end was found; listing up to `limit` words still shows what is there.
    return EvDisassemble(words, length ? length : limit);
}
