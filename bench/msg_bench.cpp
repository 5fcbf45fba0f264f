// Message decoding: a 1 KiB text of the test campaign's kind, coded with its tree, decoded
// into the shared buffer (the goal: at most 20 us a message).
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "game/engine/msg.h"
#include "port/hlv_globals.h"
#include "tests/support/msg_streams.h"

namespace {

constexpr int kMsgLong = 0x208;   // the campaign's 300-byte message

void BM_DecodeString1KiB(benchmark::State& state) {
    char text[kMsgDecodedArea];
    DecodeString(gMsgTable[kMsgLong], text);
    std::string kib;
    while (kib.size() < 1024) kib += text;
    kib.resize(1024);
    const std::vector<char> stream = EncodeMsgText(kib);
    for (auto _ : state) {
        DecodeString(stream.data(), sMsgString);
        benchmark::DoNotOptimize(sMsgString[1023]);
    }
    if (std::string(sMsgString) != kib) state.SkipWithError("the decoded text is not the one coded");
    state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_DecodeString1KiB);

}  // namespace
