// The extra-map block: availability, the head and its bounds, the information record, and the
// start-up check of a suspend save made on an extra map.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/playst.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/event/evbuild.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "game/event/evscr.h"
#include "game/event/evtrigger.h"
#include "game/save/extramap.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "tests/game/save/suspend_fixture.h"

using namespace suspendtest;

namespace {

// Cuts a host pointer to the 32 bits an address has in the record. The result equals the real
// address only where the object lies in the low 4 GB.
u32 Addr(const void* p) { return (u32)(uintptr_t)p; }

// StoreBlock lays out a block with a raw record, and StoreRecord builds on it and puts a packed
// record in its place. Both end in Seal, because a change to the payload leaves the stored sum
// stale; a test that alters bytes afterwards must seal again unless it wants that mismatch.
class ExtraMapTest : public SaveMemoryTest {
protected:
    // Clears the unpacked information and the head, so results of an earlier test or case can't
    // pass for a new read. Tests that loop over cases call this again for each one.
    void SetUp() override {
        SaveMemoryTest::SetUp();
        std::memset(&gExtraMapInfo, 0, sizeof(gExtraMapInfo));
        std::memset(&gExtraMapSaveHead, 0, sizeof(gExtraMapSaveHead));
        // The test campaign's node 7 holds the extra map's chapter: as the story node, the
        // map is a story map (no world-map place leads to it otherwise: a skirmish).
        std::memset(&gGmData, 0, sizeof gGmData);
        gGmData.nodes[7].state = 0x02;
    }

    static ExtraMapSaveHead* Head() { return reinterpret_cast<ExtraMapSaveHead*>(gpSramExtraData); }

    // A complete block: id 5, a 64-byte map at 0x100, and at 0x200 a raw information record
    // whose map-changes pointer lies inside the record and whose event pointer does not.
    static void StoreBlock(u8 id = 5) {
        ExtraMapSaveHead* head = Head();
        std::memset(gpSramExtraData, 0, kExtraMapBlockSize);
        head->tag = kExtraMapTag;
        head->version = kExtraMapVersion;
        head->id = id;
        head->mapOffset = 0x100;
        head->mapSize = 64;
        // Each map byte holds its own index, so reading 63 at index 63 proves both the start
        // address and the order.
        for (int i = 0; i < 64; i++) gpSramExtraData[0x100 + i] = (u8)i;
        std::vector<u32> record(32, 0);
        // Word 0 points to offset 64, which is word 16, where the marker 0xCAFEF00D goes. Word 1
        // points to offset 96, still within the 128 bytes; word 2 is an address outside, and word
        // 3 the title message.
        record[0] = Addr(gExtraMapInfoData + 64);
        record[1] = Addr(gExtraMapInfoData + 96);
        record[2] = 0x12345678;
        record[3] = 0x77;
        record[16] = 0xCAFEF00D;
        const u32 bytes = (u32)(record.size() * 4);
        // For the 128-byte record this is 132 << 8 = 0x8400: low byte 0 for raw data, the size
        // above it.
        const u32 header = (bytes + 4) << 8;   // raw: the size counts the header
        std::memcpy(gpSramExtraData + 0x200, &header, 4);
        std::memcpy(gpSramExtraData + 0x204, record.data(), bytes);
        head->infoOffset = 0x200;
        head->infoSize = (u16)(bytes + 4);
        // The payload is counted from byte 8 of the block, so its end at 0x200 + 132 = 0x284 gives
        // a size of 0x27C.
        Seal(0x200 + bytes + 4 - 8);
    }

    static void Seal(u16 payloadSize) {
        Head()->payloadSize = payloadSize;
        // Set to zero before the sum is taken, so that an older sum can't take part in the new
        // one.
        Head()->payloadSum = 0;
        Head()->payloadSum = ExtraMapChecksum(gpSramExtraData + 8, payloadSize);
    }

    // A whole information record, stored run-length packed at 0x200 of the block.
    static void StoreRecord(const std::vector<u8>& record) {
        // Supplies the head, the map and infoOffset; only the record, its size and the seal are
        // replaced below.
        StoreBlock();
        std::vector<u8> packed;
        // The run-length header of the handheld's BIOS: type 0x30 in the low byte and the unpacked
        // size above it, here without the header's own 4 bytes. A record of 0x400 bytes gives
        // 0x00040030, stored as 30 00 04 00.
        const u32 header = 0x30 | (u32)record.size() << 8;
        for (int i = 0; i < 4; i++) packed.push_back((u8)(header >> (8 * i)));
        for (size_t i = 0; i < record.size();) {
            size_t run = 1;
            while (i + run < record.size() && run < 130 && record[i + run] == record[i]) run++;
            // A run of 3 to 130 equal bytes takes two bytes: the flag 0x80 with the length less 3,
            // then the value. Ten zeros become 0x87 0x00, and 130 is the limit because 127 is the
            // most the low seven bits hold. Shorter runs go out byte by byte.
            if (run >= 3) {
                packed.push_back((u8)(0x80 | (run - 3)));
                packed.push_back(record[i]);
                i += run;
            } else {
                packed.push_back(0);   // one byte as it is
                packed.push_back(record[i]);
                i++;
            }
        }
        // A byte without a run doubles in size, so a varied record may outgrow the block; this
        // stops before the copy writes past it. The assertion leaves only this helper: the calling
        // test goes on with StoreBlock's raw record in place.
        ASSERT_LE(0x200 + packed.size(), kExtraMapBlockSize);
        std::memcpy(gpSramExtraData + 0x200, packed.data(), packed.size());
        Head()->infoSize = (u16)packed.size();
        Seal((u16)(0x200 + packed.size() - 8));
    }
    // The caller must keep offset + 4 within the record, as nothing here checks it.
    static void Put32(std::vector<u8>& r, u32 offset, u32 value) { std::memcpy(&r[offset], &value, 4); }
    static void PutWords(std::vector<u8>& r, u32 offset, const std::vector<u16>& words) {
        std::memcpy(&r[offset], words.data(), words.size() * 2);
    }
    // The address a record offset will have once the record is unpacked into gExtraMapInfoData.
    // Pointers in a record are therefore written as final addresses before it is packed.
    static u32 At(u32 offset) { return Addr(gExtraMapInfoData + offset); }

    // A suspend save of the given chapter made while the extra map with this id was played.
    static void StoreSuspend(int chapter, int extraMapId) {
        // The play state has to be filled before the save is written, since the chapter and the id
        // are to end up in it. Slot 3 is the one the suspend check test looks at.
        gPlaySt.chapterIndex = (u8)chapter;
        SetPlayStExtraMapId(&gPlaySt, extraMapId);
        WriteSuspendSave(3);
    }
};

}  // namespace

TEST_F(ExtraMapTest, AvailabilityNeedsTagSizeAndSum) {
    EXPECT_FALSE(IsExtraMapAvailable()) << "a blank block";
    StoreBlock();
    EXPECT_TRUE(IsExtraMapAvailable());
    EXPECT_TRUE(IsValidExtraMapAvilable());

    // Offset 0x150 lies between the map, which ends at 0x140, and the record at 0x200, so the sum
    // covers unused bytes too.
    gpSramExtraData[0x150] ^= 1;
    EXPECT_FALSE(IsExtraMapAvailable()) << "a payload byte changed without its sum";

    StoreBlock();
    // Sealed with a matching sum, so it is the zero size that gets refused.
    Seal(0);
    EXPECT_FALSE(IsExtraMapAvailable()) << "payload size 0";

    StoreBlock();
    Head()->payloadSize = 0xFFFF;
    EXPECT_FALSE(IsExtraMapAvailable()) << "a payload larger than the block";
}

TEST_F(ExtraMapTest, HeadGivesSaveMemoryAddressesAndTheId) {
    // An id other than the default 5, so the 9 found in gPlaySt must come from this head.
    StoreBlock(9);
    // Reading the head fills in the addresses and sizes the getters return, and also puts the id
    // into gPlaySt, so it comes before them.
    ASSERT_TRUE(ReadExtraMapSaveHead());
    EXPECT_EQ(GetExtraMapMapReadAddr(), gpSramExtraData + 0x100);
    EXPECT_EQ(GetExtraMapMapSize(), 64u);
    EXPECT_EQ(GetExtraMapInfoReadAddr(), gpSramExtraData + 0x200);
    EXPECT_EQ(GetPlayStExtraMapId(&gPlaySt), 9);
    // The chapter-data service reads the map through the head.
    const u8* map = static_cast<const u8*>(GetChapterMapPointer(kExtraMapChapter));
    EXPECT_EQ(map[63], 63);
}

TEST_F(ExtraMapTest, HeadsThatLeaveTheBlockAreRefused) {
    struct Case {
        const char* what;
        void (*damage)(ExtraMapSaveHead*);
    };
    // The first map case adds up to 0x1FEFF, which would wrap to 0xFEFF in 16 bits. The second
    // ends at 0xB00 + 0x101 = 0xC01, the offset the next case uses as past the block.
    const Case cases[] = {
        {"wrong tag", [](ExtraMapSaveHead* h) { h->tag = 0x50414D59; }},
        {"wrong version", [](ExtraMapSaveHead* h) { h->version = 0x20223; }},
        {"map offset 0xFF00, size 0xFFFF", [](ExtraMapSaveHead* h) { h->mapOffset = 0xFF00, h->mapSize = 0xFFFF; }},
        {"map running past the block", [](ExtraMapSaveHead* h) { h->mapOffset = 0xB00, h->mapSize = 0x101; }},
        {"record offset past the block", [](ExtraMapSaveHead* h) { h->infoOffset = 0xC01; }},
        {"record size 0xFFFF", [](ExtraMapSaveHead* h) { h->infoSize = 0xFFFF; }},
        {"record unpacking past its buffer",
         [](ExtraMapSaveHead*) {
             // The raw size counts the 4-byte header, so this asks for kExtraMapInfoMax + 4 bytes
             // of data, one word more than the buffer takes.
             const u32 header = (kExtraMapInfoMax + 8) << 8;
             std::memcpy(gpSramExtraData + 0x200, &header, 4);
         }},
    };
    for (const Case& c : cases) {
        StoreBlock();
        c.damage(Head());
        // Set to a non-null value so that the null expected below shows that ReadExtraMapInfo
        // clears it even when the head is refused.
        gExtraMapInfo.eventData = gExtraMapInfoData;
        EXPECT_FALSE(ReadExtraMapSaveHead()) << c.what;
        EXPECT_EQ(GetExtraMapMapSize(), 0u) << c.what;
        EXPECT_EQ(GetExtraMapMapReadAddr(), nullptr) << c.what;
        EXPECT_EQ(GetExtraMapInfoSize(), 0u) << c.what;
        ReadExtraMapInfo();
        EXPECT_EQ(gExtraMapInfo.eventData, nullptr) << c.what;
        EXPECT_EQ(gExtraMapInfo.mapChanges, nullptr) << c.what;
    }
}

TEST_F(ExtraMapTest, InformationRecordIsUnpackedWithItsAddressSlots) {
    StoreBlock();
    ReadExtraMapInfo();
    EXPECT_EQ(gExtraMapInfo.map, gExtraMapInfoData + 64);
    EXPECT_EQ(gExtraMapInfo.mapChanges, gExtraMapInfoData + 96);
    EXPECT_EQ(gExtraMapInfo.eventData, nullptr) << "a pointer outside the record is dropped";
    EXPECT_EQ(gExtraMapInfo.titleMsgId, 0x77u);
    // StoreBlock writes none of these addresses: reading the record puts the places of the game's
    // own objects into the slot table.
    u32 slots[kExtraMapInfoSlotCount];
    std::memcpy(slots, gExtraMapInfoData + kExtraMapInfoSlotsOffset, sizeof(slots));
    EXPECT_EQ(slots[0], Addr(&gPlaySt));
    EXPECT_EQ(slots[3], Addr(gUnitLookup));
    EXPECT_EQ(slots[7], Addr(GetTrap(0)));
    EXPECT_EQ(slots[9], Addr(GetChapterFlagBits()));
    u32 word;
    std::memcpy(&word, gExtraMapInfoData + 64, 4);
    // Word 16 of the stored record, found at byte 64 after unpacking.
    EXPECT_EQ(word, 0xCAFEF00Du);
}

TEST_F(ExtraMapTest, SuspendCheckKeepsOnlyASaveOfTheSameExtraMap) {
    struct Case {
        const char* what;
        int chapter, suspendId;
        u8 blockId;
        bool breakHead;
        bool kept;
    };
    // The save is dropped only when it is of the extra map's chapter and the stored head is
    // unusable or has another id. The last case has both faults, yet chapter 4 keeps its save.
    const Case cases[] = {
        {"same extra map", kExtraMapChapter, 5, 5, false, true},
        {"another extra map stored since", kExtraMapChapter, 5, 6, false, false},
        {"the extra map's head is unusable", kExtraMapChapter, 5, 5, true, false},
        {"a save of another chapter is never touched", 4, 5, 6, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        StoreBlock(c.blockId);
        // The size alone runs past the block, so the head can't be read.
        if (c.breakHead) Head()->mapSize = 0xFFFF;
        StoreSuspend(c.chapter, c.suspendId);
        LoadAndVerfySuspendSave();
        EXPECT_EQ(IsValidSuspendSave(3), c.kept ? 1 : 0) << c.what;
    }
}

TEST_F(ExtraMapTest, PlayStateIdFieldAndRoutineList) {
    gPlaySt.progressBits = 0xFF80;
    SetPlayStExtraMapId(&gPlaySt, 0x3FF);
    EXPECT_EQ(GetPlayStExtraMapId(&gPlaySt), 0x3FF);
    // 0x401 is 1024 + 1; the 1024 lies above the field and is dropped, which leaves 1.
    SetPlayStExtraMapId(&gPlaySt, 0x401);
    EXPECT_EQ(GetPlayStExtraMapId(&gPlaySt), 1) << "10 bits";
    EXPECT_EQ(gPlaySt.progressBits & 0xFF80, 0xFF80) << "the progress bits above the field stay";

    EXPECT_EQ(FindExtraMapRoutine(0x08001234), nullptr) << "no handheld address is callable";
    EXPECT_EQ(FindExtraMapRoutine(0), nullptr);

    u8** saved = gBmMapHidden;
    gBmMapHidden = reinterpret_cast<u8**>(gExtraMapInfoData);
    NullBmMapHidden_();
    EXPECT_EQ(gBmMapHidden, nullptr);
    gBmMapHidden = saved;
}

// The event record of an extra map comes from save memory: it is kept only when it, its
// trigger lists up to their end entries and every script and list they name lie inside the
// record; anything else leaves the extra map without events (a turn-list slot of 0x10 used
// to crash the phase change).
TEST_F(ExtraMapTest, EventRecordIsKeptOnlyWhenAllItNamesLiesInIt) {
    // Offsets in the record: the event record, its turn list, the script that list names, and the
    // end. They lie far enough apart for a case to damage one without touching the others.
    constexpr u32 kEvents = 0x100, kTurnList = 0x200, kScript = 0x300, kSize = 0x400;
    struct Case {
        const char* what;
        void (*damage)(std::vector<u8>& r);
        bool kept;
    };
    const Case cases[] = {
        {"whole", [](std::vector<u8>&) {}, true},
        {"turn-list slot 0x10", [](std::vector<u8>& r) { Put32(r, kEvents + 4 * EVINFO_TURN, 0x10); }, false},
        {"the record past the end", [](std::vector<u8>& r) { Put32(r, 8, At(kSize - 40)); }, false},
        {"a misaligned record", [](std::vector<u8>& r) { Put32(r, 8, At(kEvents + 2)); }, false},
        {"a trigger's script outside",
         [](std::vector<u8>& r) { Put32(r, kTurnList + 4, Addr(&gPlaySt)); }, false},
        {"an entry of kind 0x40", [](std::vector<u8>& r) { Put32(r, kTurnList, 0x40); }, false},
        {"a list without its end entry",
         [](std::vector<u8>& r) {
             // The list starts at 0x3F4 and its single three-word entry fills the record up to
             // 0x400, so looking for the end entry would leave the record.
             Put32(r, kEvents + 4 * EVINFO_MISC, At(kSize - 12));
             Put32(r, kSize - 12, EVLIST_TURN);   // three words up to the record's end, no end entry
         },
         false},
        {"an opening script outside",
         [](std::vector<u8>& r) { Put32(r, kEvents + 4 * EVINFO_OPENING, 0x08000000); }, false},
        {"a tutorial list without its 0",
         [](std::vector<u8>& r) {
             // The one pointer takes the last word, at 0x3FC, so the closing 0 would have to stand
             // at 0x400, outside.
             Put32(r, kEvents + 4 * EVINFO_TUTORIAL, At(kSize - 4));
             Put32(r, kSize - 4, At(kScript));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::vector<u8> record(kSize, 0);
        // Offset 8 is the record's third word, the one that becomes eventData.
        Put32(record, 8, At(kEvents));
        Put32(record, kEvents + 4 * EVINFO_TURN, At(kTurnList));
        Put32(record, kEvents + 4 * EVINFO_OPENING, At(kScript));
        // The shift binds before the OR: the entry's kind goes in the low half and its flag in the
        // high half, 30 << 16 = 0x1E0000.
        Put32(record, kTurnList, EVLIST_TURN | 30 << 16);   // flag 30, turn 1, player phase
        Put32(record, kTurnList + 4, At(kScript));
        Put32(record, kTurnList + 8, 1);
        EvScript script;
        EvSetFlag(script, 31);
        EvEnd(script);
        PutWords(record, kScript, script.words);
        // Damaged before packing and sealing, so the sizes and the sum are right and only the
        // check of the record's contents can refuse it.
        c.damage(record);
        StoreRecord(record);
        ReadExtraMapInfo();
        EXPECT_EQ(gExtraMapInfo.eventData, c.kept ? gExtraMapInfoData + kEvents : nullptr);
        EXPECT_EQ(gExtraMapInfo.mapChanges, nullptr);

        // The phase change on the extra map's chapter reads the record's turn list.
        Proc_Init();
        ResetChapterFlags();
        gPlaySt.chapterIndex = kExtraMapChapter;
        gPlaySt.chapterTurnNumber = 1;
        gPlaySt.faction = 0;
        EXPECT_EQ(RunPhaseSwitchEvents(), c.kept ? 1 : 0);
        // Flag 30 belongs to the turn-list entry, not to the script, which sets 31: it shows that
        // the entry itself fired.
        EXPECT_EQ(CheckFlag(30) != 0, c.kept);
        // A started engine points into the unpacked record, which the next case overwrites, so it
        // must not outlive this one.
        DeleteEventEngines();
        gPlaySt.chapterIndex = 0;
    }
}

// The record's scripts end where the record ends: a cut-off last command, a missing end or
// label, and a call outside the record end the script there, never reading past it.
TEST_F(ExtraMapTest, RecordScriptsEndAtTheEndOfTheRecord) {
    struct Case {
        const char* what;
        std::vector<u16> tail;   // the record's last words
        bool flagSet;
    };
    // Each script sets flag 31 before the command that fails, so the flag shows that what comes
    // before the failure still runs.
    EvScript callOut;
    EvSetFlag(callOut, 31);
    EvCall(callOut, EventScr_MapSceneEpilogue);
    EvScript noEnd;
    EvSetFlag(noEnd, 31);
    EvScript noLabel;
    EvSetFlag(noLabel, 31);
    EvGoto(noLabel, 7);
    std::vector<u16> cutOff = noEnd.words;
    // The command word claims four words, but with the 1 after it only two exist before the record
    // ends.
    cutOff.push_back(EvCmdWord(0x05, 4, 0));   // a four-word command with one word left
    cutOff.push_back(1);
    const Case cases[] = {
        {"a cut-off last command", cutOff, true},
        {"no end", noEnd.words, true},
        {"no label", noLabel.words, true},
        {"a call outside the record", callOut.words, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::vector<u8> record(kExtraMapInfoMax, 0);
        // Puts the script's last word right at the record's end, so reading one word more would
        // leave it. A tail of 6 words starts 12 bytes before the end.
        const u32 script = kExtraMapInfoMax - 2 * (u32)c.tail.size();
        std::vector<u16> tail = c.tail;
        PutWords(record, script, tail);
        StoreRecord(record);
        ReadExtraMapInfo();
        ASSERT_EQ(GetExtraMapRecordEnd(gExtraMapInfoData + script), gExtraMapInfoData + kExtraMapInfoMax);
        // The end address itself no longer belongs to the record.
        EXPECT_EQ(GetExtraMapRecordEnd(gExtraMapInfoData + kExtraMapInfoMax), nullptr);

        Proc_Init();
        ResetChapterFlags();
        // The engine reports a broken script on standard output, so the text is captured while it
        // runs and searched afterwards.
        testing::internal::CaptureStdout();
        EventEngine_Create(gExtraMapInfoData + script, EV_EXEC_PLAIN);
        for (int frame = 0; frame < 3; frame++) Proc_Run(gProcTreeRootArray[3]);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(EventEngineExists()) << log;
        EXPECT_EQ(CheckFlag(31) != 0, c.flagSet);
        // The refused call must not leave a return entry behind.
        EXPECT_EQ(GetEventCallStackDepth(), 0);
        // Any one of the three reports will do, so a case doesn't check which of them it caused;
        // the log is printed on failure.
        EXPECT_TRUE(log.find("runs past the end of its data") != std::string::npos ||
                    log.find("label search of the script at") != std::string::npos ||
                    log.find("outside its own data") != std::string::npos)
            << log;
        DeleteEventEngines();
    }
}
