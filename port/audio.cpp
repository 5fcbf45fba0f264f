// Audio per VBlank and the output queue.
#include "port/audio.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "port/audio_hq.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/platform_sdl.h"
#include "port/psg.h"
#include "port/sound_driver.h"
#include "port/startup.h"

namespace {
constexpr u32 kDumpPrefixMax = 4095;

// The platform's stream in the queue's own units.
int PlatformOpen(u32 rate, int channels) { return Platform_OpenAudio((int)rate, channels); }
u32 PlatformQueued() {
    // A zero or negative count from the platform becomes 0, so the unsigned queue arithmetic never
    // sees a huge value.
    int frames = Platform_AudioQueued();
    return frames > 0 ? (u32)frames : 0;
}
void PlatformQueue(const s16* frames, u32 count) { Platform_QueueAudio(frames, (int)count); }
void PlatformSetRatio(double ratio) { Platform_SetAudioRatio((float)ratio); }

// Filled by position: open, set rate, queued frames, pause, queue, set ratio. The order must match
// the members of PortAudioStream.
const PortAudioStream kPlatformStream = {PlatformOpen, Platform_SetAudioRate, PlatformQueued,
                                         Platform_PauseAudio, PlatformQueue, PlatformSetRatio};

// True only when the whole block of size bytes lies inside one of the two RAM regions, so a
// 224-byte block may start at the latest 224 bytes before a region's end. The size must not exceed
// the region, or the unsigned subtraction no longer gives a useful limit.
inline bool InEwramOrIwram(u32 address, u32 size) {
    return (address >= HLV_EWRAM_BASE && address <= HLV_EWRAM_BASE + HLV_EWRAM_SIZE - size) ||
           (address >= HLV_IWRAM_BASE && address <= HLV_IWRAM_BASE + HLV_IWRAM_SIZE - size);
}
}  // namespace

// ---- Output queue state ----
static const PortAudioStream* sStream = &kPlatformStream;
static int sDevice;
static u32 sRate = kAudioRate;
// Frames per VBlank at the current stream rate. The queue's thresholds are multiples of it, so
// they keep their meaning in time when the rate changes.
static u32 sVb = kAudioFramesPerVBlank;
static int sPlaying;
static int sDropping;
// Pushes left after a rate change during which an overfull queue does not start dropping.
static int sGrace;
static double sQs;
static double sRatio = 1.0;
static u64 sQueued;
// Summed push by push at the rate of each one, since dividing the frame total by a single rate
// would be wrong once the rate has changed.
static double sQueuedSec;
static u64 sDropped;
static u32 sUnderruns;
static u32 sPushes;
// Starts at the largest value so that the first measured push sets it.
static u32 sQMin = 0xFFFFFFFF;
static u32 sQMax;
static double sRatioMin = 1.0;
static double sRatioMax = 1.0;
static u32 sRatioSets;
PORT_STATE_SESSION(sRatioMax)
PORT_STATE_SESSION(sRatioMin)
PORT_STATE_SESSION(sQMin)
PORT_STATE_SESSION(sRatio)
PORT_STATE_SESSION(sPushes)
PORT_STATE_SESSION(sQMax)
PORT_STATE_SESSION(sRatioSets)
PORT_STATE_SESSION(sUnderruns)
PORT_STATE_SESSION(sDropped)
PORT_STATE_SESSION(sQueued)
PORT_STATE_SESSION(sQs)
PORT_STATE_SESSION(sDropping)
PORT_STATE_SESSION(sPlaying)
PORT_STATE_SESSION(sDevice)
PORT_STATE_SESSION(sVb)
PORT_STATE_SESSION(sRate)
PORT_STATE_SESSION(sQueuedSec)
PORT_STATE_SESSION(sGrace)

// ---- Per-VBlank state ----
static FILE* sDumpLr;
static FILE* sDumpFifo;
static FILE* sDumpHq;
static FILE* sRecord;
static u32 sRecordFrom;
static int sSongLog;
static s16 sLr[2 * kAudioFramesPerVBlank];
static s16 sLrHq[2 * kHqFrames];
static u8 sRecordBuf[kSoundRecordSize];
static u32 sRecordCounter;
static u32 sVBlanks;
static u32 sFifoAPlayed, sFifoBPlayed;
static const SongHeader* sSongLast[kMPlayTableRows];
static u32 sClockLast[kMPlayTableRows];
// Stands in for a FIFO that did not play, which keeps the two channels' blocks in the dump at
// fixed offsets.
static const s8 kSilence[kAudioFramesPerVBlank] = {};
PORT_STATE_SESSION(sDumpLr)
PORT_STATE_SESSION(sDumpFifo)
PORT_STATE_SESSION(sRecord)
PORT_STATE_SESSION(sRecordFrom)
PORT_STATE_SESSION(sSongLog)
PORT_STATE_SESSION(sLrHq)
PORT_STATE_SESSION(sDumpHq)

static FILE* OpenDump(const std::string& path) {
    FILE* f = fopen(path.c_str(), "wb");
    if (f) PortLog("[audio] writing %s\n", path.c_str());
    else PortLog("[audio] cannot write %s\n", path.c_str());
    return f;
}

// Clearing the pointer makes a second close harmless and turns off the writes that test it.
static void CloseFile(FILE** f) {
    if (*f) fclose(*f);
    *f = nullptr;
}

// Can run again within a session: open files are closed before the variables are read anew, and
// the counters restart at 0.
void PortAudio_Init() {
    PortPsg_Init(HlvPtr(HLV_IO_BASE));
    CloseFile(&sDumpLr);
    CloseFile(&sDumpFifo);
    CloseFile(&sDumpHq);
    CloseFile(&sRecord);
    sRecordCounter = sVBlanks = sFifoAPlayed = sFifoBPlayed = 0;
    memset(sSongLast, 0, sizeof(sSongLast));
    memset(sClockLast, 0, sizeof(sClockLast));

    const char* dump = getenv("MV8PC_AUDIO_DUMP");
    if (dump && *dump) {
        if (strlen(dump) > kDumpPrefixMax) {
            PortLog("[audio] MV8PC_AUDIO_DUMP is longer than %u characters: no dump\n", kDumpPrefixMax);
        } else {
            sDumpLr = OpenDump(std::string(dump) + ".lr16");
            sDumpFifo = OpenDump(std::string(dump) + ".fifo8");
        }
    }
    sRecordFrom = 0;
    const char* record = getenv("MV8PC_SND_RECORD");
    if (record && *record) {
        sRecord = fopen(record, "wb");
        if (sRecord) {
            PortLog("[audio] sound record to %s\n", record);
            const char* from = getenv("MV8PC_SND_FROM");
            if (from && *from) {
                char* end = nullptr;
                errno = 0;
                unsigned long v = strtoul(from, &end, 0);
                // Base 0 accepts decimal, 0x hex and leading-zero octal, so "0x10" gives 16 and
                // "010" gives 8. The minus sign needs its own test because strtoul wraps negative
                // numbers instead of refusing them. On a bad value the start stays at 0.
                if (errno || *end || from[0] == '-' || v > 0xFFFFFFFFul) {
                    PortLog("[audio] MV8PC_SND_FROM='%s' is not a number; recording from the first VBlank\n", from);
                } else {
                    sRecordFrom = (u32)v;
                }
            }
        } else {
            PortLog("[audio] cannot write %s\n", record);
        }
    }
    const char* log = getenv("MV8PC_AUDIO_LOG");
    sSongLog = log && *log && strcmp(log, "0") != 0;
    const char* hq = getenv("MV8PC_AUDIO_DUMP_HQ");
    // Cleared first, so that a dump left on by an earlier run ends when the variable is no longer
    // set or its file cannot be opened.
    PortHq_SetDump(0);
    if (hq && *hq) {
        if (strlen(hq) > kDumpPrefixMax) {
            PortLog("[audio] MV8PC_AUDIO_DUMP_HQ is longer than %u characters: no dump\n", kDumpPrefixMax);
        } else {
            sDumpHq = OpenDump(std::string(hq) + ".lr16");
            if (sDumpHq) PortHq_SetDump(1);
        }
    }
    PortAudioOut_Init();
}

// Takes a raw snapshot of the sound state at fixed offsets: 16 bytes of heading, then memory and
// register blocks back to back, the last ending at byte 8236. A reader of the file depends on
// these offsets and on the host's byte order.
void PortAudio_PreVBlank() {
    if (sRecord && sRecordCounter >= sRecordFrom) {
        u8* p = sRecordBuf;
        memcpy(p, "MV8S", 4);
        p[4] = 1;
        p[5] = 0;
        u16 calls = (u16)gPortOnMainCalls;
        memcpy(p + 6, &calls, 2);
        memcpy(p + 8, &sRecordCounter, 4);
        memcpy(p + 12, &gGameClock, 4);
        memcpy(p + 16, HlvPtr(0x03001E38), 3120);
        memcpy(p + 3136, HlvPtr(0x03005410), 5008);
        memcpy(p + 8144, HlvPtr(HLV_ADDR_SOUND_INFO_PTR), 4);
        memcpy(p + 8148, HlvPtr(REG_ADDR_SOUND1CNT_L), 80);
        memcpy(p + 8228, HlvPtr(REG_ADDR_DMA1CNT), 4);
        memcpy(p + 8232, HlvPtr(REG_ADDR_DMA2CNT), 4);
        fwrite(p, 1, kSoundRecordSize, sRecord);
    }
    // Counts with or without an open record, so MV8PC_SND_FROM is measured in VBlanks since
    // PortAudio_Init.
    sRecordCounter++;
}

u32 PortAudio_NextRecord() { return sRecordCounter; }

// Both header and player must match, and the first hit among 1000 rows wins. The -1 for no match
// appears in the log as 0xFFFFFFFF.
static int FindSong(const SongHeader* header, int playerRow) {
    const SongTableRow* rows = SongTable();
    for (int n = 0; n < 1000; n++)
        if (rows[n].header == header && rows[n].playerRow == playerRow) return n;
    return -1;
}

static void SongLog() {
    const MPlayTableRow* rows = MPlayTable();
    for (int i = 0; i < kMPlayTableRows; i++) {
        const MPlayInfo* player = rows[i].player;
        if (!InEwramOrIwram((u32)(uintptr_t)player, sizeof(MPlayInfo))) continue;
        const SongHeader* header = player->song;
        // A song has started when the header changes or when the clock runs backwards, which
        // catches the same song being restarted. A null header is remembered too, so a song that
        // stops and returns is logged again.
        if (header && (header != sSongLast[i] || player->clock < sClockLast[i])) {
            PortLog("[audio] VBlank %u (frame %u): player %u starts song 0x%03X (header %p)\n", sVBlanks,
                    gPortFrameCount, (u32)i, (u32)FindSong(header, i), (const void*)header);
        }
        sSongLast[i] = header;
        sClockLast[i] = player->clock;
    }
}

// Works out which slice of the PCM ring each FIFO plays this VBlank, mixes it with the PSG, writes
// the dumps and pushes one VBlank of sound to the output queue.
void PortAudio_OnVBlank() {
    const SoundInfo* info = SoundInfoPtr();
    bool haveSlice = false;
    u32 slice = 0;
    if (info && InEwramOrIwram((u32)(uintptr_t)info, sizeof(SoundInfo))) {
        u32 c = info->dmaCountdown, p = info->ringVBlanks;
        if (info->samplesPerVBlank != (s32)kAudioFramesPerVBlank)
            PORT_LOG_LIMITED(1, "[audio] pcmSamplesPerVBlank is %d, not 224: the FIFO model plays 224 per VBlank\n",
                             info->samplesPerVBlank);
        // The countdown runs from p to 1 and selects slices 0 to p - 1: with p = 7, a countdown of
        // 7 gives slice 0 and 1 gives slice 6. A countdown outside that range, or a ring larger
        // than one side's buffer, leaves both FIFOs silent.
        if (c >= 1 && c <= p && p * kAudioFramesPerVBlank <= (u32)kPcmRingSide) {
            slice = p - c;
            haveSlice = true;
        }
    }

    const s8* fifo[2] = {nullptr, nullptr};
    const float* lane[2] = {nullptr, nullptr};
    for (int ch = 1; ch <= 2; ch++) {
        // Each DMA channel has 12 bytes of registers: source at +0, destination at +4, control at
        // +10.
        u32 base = REG_ADDR_DMA0SAD + 12u * ch;
        u32 dest = HLV_REG32(base + 4);
        u16 cnt = HLV_REG16(base + 10);
        int which = dest == REG_ADDR_FIFO_A ? 0 : (dest == REG_ADDR_FIFO_B ? 1 : -1);
        // Bit 15 is the enable bit, and start timing 3 in bits 12 and 13 is the sound FIFO mode.
        // The destination, not the channel number, decides which FIFO is fed.
        if (which < 0 || !(cnt & 0x8000) || ((cnt >> 12) & 3) != 3 || !haveSlice) continue;
        u32 src = HLV_REG32(base) + slice * kAudioFramesPerVBlank;
        if (!InEwramOrIwram(src, kAudioFramesPerVBlank)) {
            PORT_LOG_LIMITED(1, "[audio] DMA%d source 0x%08X is outside EWRAM/IWRAM: FIFO %c silent\n", ch, src,
                             which == 0 ? 'A' : 'B');
            continue;
        }
        fifo[which] = HlvPtr<const s8>(src);
        if (PortHq_Active()) {
            // The high-quality lane is found by the slice's offset in the ring, which holds two
            // sides one after the other. A source outside the ring leaves the lane null, and it is
            // rendered as silence.
            u32 ring = (u32)(uintptr_t)info->pcmBuffer;
            if (src >= ring && src + kAudioFramesPerVBlank <= ring + 2 * kPcmRingSide)
                lane[which] = PortHq_LaneAt(src - ring, kPcmRingSide);
        }
    }
    if (fifo[0]) sFifoAPlayed++;
    if (fifo[1]) sFifoBPlayed++;

    // The order matters: PortHq_PsgBegin clears the sums and installs the tick hook,
    // PortPsg_Render fills them through it, and PortHq_Render reads them afterwards.
    PortPsg_Latch();
    PortHq_PsgBegin();
    PortPsg_Render(fifo[0], fifo[1], sLr, kAudioFramesPerVBlank);
    const bool hq = PortHq_Active();
    if (hq) {
        PortHq_Render(lane[0], lane[1], sLrHq, kHqFrames);
        if (sDumpHq) fwrite(sLrHq, sizeof(s16), 2 * kHqFrames, sDumpHq);
    }
    if (sDumpLr) fwrite(sLr, sizeof(s16), 2 * kAudioFramesPerVBlank, sDumpLr);
    if (sDumpFifo) {
        fwrite(fifo[0] ? fifo[0] : kSilence, 1, kAudioFramesPerVBlank, sDumpFifo);
        fwrite(fifo[1] ? fifo[1] : kSilence, 1, kAudioFramesPerVBlank, sDumpFifo);
    }
    if (sSongLog && info) SongLog();
    // Active also covers a render made only for the dump. In that case the plain mix is still the
    // one heard.
    if (hq && PortHq_Playing()) PortAudioOut_PushRate(sLrHq, kHqFrames, kHqRate);
    else PortAudioOut_Push(sLr, kAudioFramesPerVBlank);
    sVBlanks++;
}

// Also closes the dumps and the record, so nothing more is written to them until the next
// PortAudio_Init.
void PortAudio_Report() {
    PortLog("[audio] %u VBlanks, %u frames made (224 each); FIFO A played %u, FIFO B %u\n", sVBlanks,
            sVBlanks * kAudioFramesPerVBlank, sFifoAPlayed, sFifoBPlayed);
    PortLog("[audio] images: TM0CNT_L 0x%04X TM0CNT_H 0x%04X SOUNDCNT_H 0x%04X SOUNDBIAS 0x%04X\n",
            HLV_REG16(REG_ADDR_TM0CNT), HLV_REG16(REG_ADDR_TM0CNT + 2), HLV_REG16(REG_ADDR_SOUNDCNT_H),
            HLV_REG16(REG_ADDR_SOUNDBIAS));
    PortAudioOut_Report();
    CloseFile(&sDumpLr);
    CloseFile(&sDumpFifo);
    if (sDumpHq) PortHq_SetDump(0);
    CloseFile(&sDumpHq);
    CloseFile(&sRecord);
}

// ---- Output queue ----

void PortAudioOut_SetStream(const PortAudioStream* stream) { sStream = stream ? stream : &kPlatformStream; }

// Opens the device through the current stream, so a replacement stream has to be set beforehand.
// Without a device sDevice stays 0 and pushes do nothing.
void PortAudioOut_Init() {
    sDevice = sPlaying = sDropping = sGrace = 0;
    sRate = kAudioRate;
    sVb = kAudioFramesPerVBlank;
    sQs = 0;
    sRatio = sRatioMin = sRatioMax = 1.0;
    sQueued = sDropped = 0;
    sQueuedSec = 0;
    sUnderruns = sPushes = sRatioSets = sQMax = 0;
    sQMin = 0xFFFFFFFF;
    const char* audio = getenv("MV8PC_AUDIO");
    if (audio && strcmp(audio, "0") == 0) {
        PortLog("[audio] MV8PC_AUDIO=0: no audio device\n");
        return;
    }
    if (sStream->open(kAudioRate, 2)) {
        sDevice = 1;
        PortLog("[audio] device open: %u Hz stereo s16, queue target %u frames\n", kAudioRate, 3 * sVb);
    }
}

void PortAudioOut_Push(const s16* frames, u32 count) { PortAudioOut_PushRate(frames, count, kAudioRate); }

// Queues one VBlank of frames and keeps the depth near three VBlanks: it pauses to refill when the
// queue is empty, drops whole VBlanks when it is far too long, and otherwise trims the playback
// ratio slightly.
void PortAudioOut_PushRate(const s16* frames, u32 count, u32 rate) {
    if (!sDevice) return;
    if (rate && count && rate != sRate) {
        sStream->setRate(rate);
        PortLog("[audio] stream now %u Hz (%u frames a VBlank)\n", rate, count);
        sRate = rate;
        sVb = count;
        // The average restarts from the present depth, because the old one was measured in frames
        // of the previous rate.
        sQs = sStream->queued();
        sDropping = 0;
        sGrace = 30;
    }
    const u32 target = 3 * sVb;
    u32 q = sStream->queued();
    // An empty queue pauses the device until the target is reached again. At 224 frames a push
    // that takes three pushes, this one included.
    if (sPlaying && q == 0) {
        sUnderruns++;
        if (sUnderruns <= 8)
            PortLog("[audio] queue ran dry at frame %u; refilling to %u frames\n", gPortFrameCount, target);
        sStream->pause(1);
        sPlaying = 0;
    }
    bool drop = false;
    if (sGrace > 0) {
        sGrace--;
        drop = sDropping;
    } else if (sDropping) {
        // Dropping starts above 12 VBlanks and ends below 8, for example above 2688 and below 1792
        // frames at 224 each. The gap keeps it from switching on and off at every push.
        if (q >= 8 * sVb) drop = true;
        else sDropping = 0;
    } else if (q > 12 * sVb) {
        sDropping = 1;
        PortLog("[audio] queue at %u frames: dropping VBlanks until it is below %u\n", q, 8 * sVb);
        drop = true;
    }
    if (drop) {
        sDropped += count;
        return;
    }
    sStream->queue(frames, count);
    sQueued += count;
    if (rate) sQueuedSec += (double)count / rate;
    q = sStream->queued();
    // While paused, the queue only fills. The statistics and the ratio are left alone, and the
    // average starts from the depth at which playback begins.
    if (!sPlaying) {
        if (q >= target) {
            sStream->pause(0);
            sPlaying = 1;
            sQs = q;
        }
        return;
    }
    sPushes++;
    if (q < sQMin) sQMin = q;
    if (q > sQMax) sQMax = q;
    // Moves the average by 1/32 of the difference, so the jitter of single pushes hardly reaches
    // the ratio.
    sQs += (q - sQs) * 0.03125;
    double d = (sQs - target) / target;
    if (d < -1) d = -1;
    if (d > 1) d = 1;
    // The correction is at most 0.5 percent either way. With a target of 672 and an average of
    // 1008, d is 0.5 and the ratio 1.0025.
    double ratio = 1.0 + 0.005 * d;
    // Changes of 0.0002 or less are not sent. With a target of 672 frames, the average has to move
    // by about 27 before the stream is touched.
    if (std::fabs(ratio - sRatio) > 0.0002) {
        sStream->setRatio(ratio);
        sRatio = ratio;
        sRatioSets++;
        if (ratio < sRatioMin) sRatioMin = ratio;
        if (ratio > sRatioMax) sRatioMax = ratio;
    }
}

void PortAudioOut_Report() {
    if (!sDevice) {
        PortLog("[audio] no audio device: nothing queued\n");
        return;
    }
    PortLog("[audio] queued to the device: %llu frames (%.3f s at %u Hz), dropped %llu, ran dry %u times\n",
            (unsigned long long)sQueued, sQueuedSec, sRate, (unsigned long long)sDropped, sUnderruns);
    // Counts only pushes made while playing. With none, the minimum would still hold its starting
    // value.
    if (sPushes)
        PortLog("[audio] queue after each push: %u to %u frames (target %u); ratio %.4f now, %.4f to %.4f, set %u times\n",
                sQMin, sQMax, 3 * sVb, sRatio, sRatioMin, sRatioMax, sRatioSets);
}

void PortAudioOut_Stats(PortAudioOutStats* out) {
    *out = {sQueued, sDropped, sUnderruns, sPushes, sRatioSets, sPlaying, sDropping, sRatio};
}
