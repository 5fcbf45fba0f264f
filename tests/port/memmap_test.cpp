/*
 * Tests how the cartridge image is recognised, hashed and relocated, and how the handheld's
 * address space looks to loads and stores. The recognition tests work on altered copies of the
 * test cartridge, while the relocation, region and bus tests read and write the live memory of the
 * test process, so the regions must be mapped and the image loaded and relocated before they run.
 * That memory is shared between tests: what one writes stays there for the next unless it is put
 * back.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <vector>
#include "port/memmap.h"
#include "port/sha1.h"
#include "tests/support/run_program.h"
#include "tools/testcart/testcart.h"

// Host-side targets of the test relocation table. They have C linkage, so other sources can refer
// to them by their plain names.
extern "C" u32 gTestRelocData[4];
extern "C" u32 TestRelocCode();

namespace {

// The cast keeps the low 32 bits, which is the full address only where pointers have 4 bytes.
u32 HostWord(const void* p) { return (u32)(uintptr_t)p; }

std::vector<unsigned char> TestCartBytes() { return ReadBytes(MV8PC_TEST_CART); }

TEST(CartridgeHeader, NeedsTitleCodeAndAHeaderLongEnough) {
    std::vector<unsigned char> image = TestCartBytes();
    ASSERT_EQ(image.size(), 16777216u);
    EXPECT_TRUE(HeaderIsMv8Usa(image.data(), 192));
    // The header is 192 bytes long; one byte less is refused even though title and code are there.
    EXPECT_FALSE(HeaderIsMv8Usa(image.data(), 191));
    std::vector<unsigned char> wrongTitle(image.begin(), image.begin() + 192);
    wrongTitle[0xA0] = 'X';
    EXPECT_FALSE(HeaderIsMv8Usa(wrongTitle.data(), wrongTitle.size()));
    std::vector<unsigned char> wrongCode(image.begin(), image.begin() + 192);
    // The 12 characters of the title start at 0xA0 and the 4 of the code at 0xAC, so 0xAF is the
    // code's last character.
    wrongCode[0xAF] = 'X';
    EXPECT_FALSE(HeaderIsMv8Usa(wrongCode.data(), wrongCode.size()));
}

TEST(CartridgeFileKind, TellsHeaderSizeAndDigestFaultsApart) {
    std::string dir = MakeTempDir();
    std::vector<unsigned char> image = TestCartBytes();
    std::vector<unsigned char> changed = image;
    changed[0x123456] ^= 1;
    // 1000 bytes still hold a full header, so the size is at fault; the 191 bytes of the next
    // image do not, so it counts as a bad header, just as a missing file does.
    std::vector<unsigned char> shortRight(image.begin(), image.begin() + 1000);
    std::vector<unsigned char> tiny(image.begin(), image.begin() + 191);
    std::vector<unsigned char> badHeader = image;
    badHeader[0xAC] = 'Z';
    WriteBytes(dir + "/good.hlv", image);
    WriteBytes(dir + "/changed.hlv", changed);
    WriteBytes(dir + "/short.hlv", shortRight);
    WriteBytes(dir + "/tiny.hlv", tiny);
    WriteBytes(dir + "/badheader.hlv", badHeader);

    struct Case {
        const char* file;
        int kind;
        bool digest;
    } cases[] = {
        {"good.hlv", ROM_FILE_OK, true},          {"changed.hlv", ROM_FILE_BAD_DIGEST, true},
        {"short.hlv", ROM_FILE_BAD_SIZE, false},  {"tiny.hlv", ROM_FILE_BAD_HEADER, false},
        {"badheader.hlv", ROM_FILE_BAD_HEADER, false}, {"missing.hlv", ROM_FILE_BAD_HEADER, false},
    };
    for (const Case& c : cases) {
        // Starts as a non-empty string, so an empty one afterwards shows that the call cleared it.
        // A digest is handed back only when header and size are right.
        char digest[41] = "x";
        EXPECT_EQ(PortRomFileKind((dir + "/" + c.file).c_str(), digest), c.kind) << c.file;
        EXPECT_EQ(digest[0] != 0, c.digest) << c.file;
        if (c.kind == ROM_FILE_OK) {
            EXPECT_STREQ(digest, PortRomSha1());
        }
    }
    char digest[41];
    // For a changed image the digest must be that of the file as it is, not the expected one,
    // since users are shown it.
    PortSha1Hex(changed.data(), changed.size(), digest);
    char fileDigest[41];
    PortRomFileKind((dir + "/changed.hlv").c_str(), fileDigest);
    EXPECT_STREQ(fileDigest, digest);
}

TEST(CartridgeFileKind, APipeWithoutAWriterIsRefusedWithoutWaiting) {
    std::string dir = MakeTempDir();
    std::string fifo = dir + "/fifo.hlv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Runs on a second thread, so a call that blocks in opening the pipe can be noticed from here.
    std::future<int> kind = std::async(std::launch::async, [&] {
        char digest[41] = "x";
        return PortRomFileKind(fifo.c_str(), digest);
    });
    bool answered = kind.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // The future of std::async waits for its thread when read or destroyed, so a stuck reader
    // would hang the test. Without a reader the non-blocking open fails at once and there is
    // nothing to close.
    if (!answered) {
        // Let a reader stuck in its open go: a writer comes and leaves at once.
        int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    }
    EXPECT_TRUE(answered) << "the open waited for a writer";
    EXPECT_EQ(kind.get(), ROM_FILE_BAD_HEADER);
}

TEST(Sha1, MatchesKnownDigestsWhateverThePieces) {
    // 40 hexadecimal digits and the terminating zero.
    char out[41];
    PortSha1Hex("", 0, out);
    EXPECT_STREQ(out, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    PortSha1Hex("abc", 3, out);
    EXPECT_STREQ(out, "a9993e364706816aba3e25717850c26c9cd0d89d");
    const char* two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    Sha1Ctx ctx;
    Sha1Init(&ctx);
    // Fed one byte at a time to test the buffering between calls. The text has 56 bytes: with the
    // padding byte and the 8-byte length that makes 65, so the end spills into a second 64-byte
    // block.
    for (const char* p = two; *p; p++) Sha1Add(&ctx, p, 1);
    Sha1Hex(&ctx, out);
    EXPECT_STREQ(out, "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

TEST(Relocation, ReplacesMatchingWordsAndLeavesTheRest) {
    EXPECT_EQ(*HlvPtr<u32>(kTestRelocReplaced), HostWord(gTestRelocData));
    // The addend counts in bytes: 8 past the start is the third element of the u32 array.
    EXPECT_EQ(*HlvPtr<u32>(kTestRelocAddend), HostWord(gTestRelocData) + 8);
    EXPECT_EQ(*HlvPtr<u32>(kTestRelocCode), HostWord((void*)TestRelocCode));
    EXPECT_EQ(*HlvPtr<u32>(kTestRelocSameTarget), HostWord(gTestRelocData));
    // This word already held the right address, so it reads the same before and after relocation.
    EXPECT_EQ(*HlvPtr<u32>(kTestRelocRamRight), 0x0202BCB0u);
    EXPECT_EQ(*HlvPtr<u32>(kTestRelocMismatch), 0x12345678u);
    // A relocated code pointer is callable.
    u32 (*fn)() = reinterpret_cast<u32 (*)()>(*HlvPtr<u32>(kTestRelocCode));
    EXPECT_EQ(fn(), 0xC0DEC0DEu);
}

TEST(Relocation, HlvWordGivesTheImagesOwnWord) {
    // The live word now holds a host address, as the test above shows; this call still answers
    // with what the cartridge file contains.
    EXPECT_EQ(PortRomHlvWord(kTestRelocReplaced), 0x08654320u);
    EXPECT_EQ(PortRomHlvWord(kTestRelocAddend), 0x08654330u);
    EXPECT_EQ(PortRomHlvWord(kTestRelocRamRight), 0x0202BCB0u);
    EXPECT_EQ(PortRomHlvWord(kTestRelocMismatch), 0x12345678u);
    // No row covers the title in the header, so the answer is simply the word in memory.
    EXPECT_EQ(PortRomHlvWord(0x080000A0), *HlvPtr<u32>(0x080000A0));
}

TEST(Relocation, AddressOfTakesTheFirstRowWithoutAnAddend) {
    // Several rows point at this array, so the way back from host to cartridge address is
    // ambiguous and table order decides.
    EXPECT_EQ(PortRomHlvAddressOf(gTestRelocData), 0x08000000u);   // the first row in table order
    EXPECT_EQ(PortRomHlvAddressOf((void*)TestRelocCode), 0x08654340u);
    EXPECT_EQ(PortRomHlvAddressOf((const u8*)gTestRelocData + 8), 0u);  // only a row with an addend
    // An address that is no row's target gives 0, even inside an array that has rows.
    EXPECT_EQ(PortRomHlvAddressOf(&gTestRelocData[3]), 0u);
}

TEST(Regions, AreMappedAndListed) {
    const char* name;
    u32 base, size;
    // Indexes run from 0 to 7; the calls with 8 and -1 try the first value outside at either end.
    ASSERT_EQ(PortMemRegion(6, &name, &base, &size), 1);
    EXPECT_STREQ(name, "ROM");
    EXPECT_EQ(base, 0x08000000u);
    EXPECT_EQ(size, 0x2000000u);
    EXPECT_EQ(PortMemRegion(8, &name, &base, &size), 0);
    EXPECT_EQ(PortMemRegion(-1, &name, &base, &size), 0);
    EXPECT_EQ(PortMemInHlvMap(0x0203FFFF), 1);
    // The handheld repeats EWRAM here, but this check covers only the memory that is really
    // mapped, not its mirrors.
    EXPECT_EQ(PortMemInHlvMap(0x02040000), 0);
    EXPECT_EQ(PortMemInHlvMap(0x0E00FFFF), 1);
    EXPECT_EQ(PortMemInHlvMap(0x00000000), 0);
    EXPECT_EQ(PortRomSize(), 16777216u);
    EXPECT_EQ(*HlvPtr<u8>(0x0E000000 + 0xFFFF), 0xFF);  // save memory starts erased
}

TEST(Regions, ATakenAddressIsReportedWithItsOwner) {
    testing::internal::CaptureStdout();
    // EWRAM has been reserved since the start of the process, so a second attempt has to fail and
    // leave the existing mapping in use.
    EXPECT_EQ(PortMemReserveRegion(HLV_REGION_EWRAM), -1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[mem] EWRAM 0x02000000 +0x0040000 RESERVATION FAILED: File exists"), std::string::npos) << out;
    EXPECT_NE(out.find("[mem] that address is already used by an anonymous mapping (0x02000000-"), std::string::npos)
        << out;
}

// ---- Bus view ----

constexpr u32 kOpen = 0xDEADBEEF, kBios = 0xB105B105;

struct LoadCase {
    const char* what;
    u32 address;
    u32 expected;
};

// The caller passes in the values for open bus and for the BIOS area, so two unlikely patterns
// show which of them a load returned.
TEST(BusView, ReadsThroughMirrorsAndUnmappedAreas) {
    *HlvPtr<u32>(0x02000010) = 0x11223344;
    *HlvPtr<u32>(0x03000020) = 0x55667788;
    *HlvPtr<u32>(0x05000030) = 0x99AABBCC;
    *HlvPtr<u32>(0x07000040) = 0x0BADF00D;
    *HlvPtr<u32>(0x06010050) = 0xCAFEBABE;
    *HlvPtr<u32>(0x06000060) = 0x12121212;
    *HlvPtr<u8>(0x0E000070) = 0x5A;
    *HlvPtr<u32>(0x04000208) = 0x1;
    // Mirrors drop the high offset bits: 0x02FC0010 repeats every 0x40000 and lands on offset
    // 0x10. VRAM repeats every 0x20000, and its last 32 KiB fold back on the 32 KiB before, so
    // 0x18050 becomes 0x10050. Past the image a halfword reads as half its address, cut to 16
    // bits: 0x09FFFFFC gives 0xFFFE and the next 0xFFFF, together 0xFFFFFFFE.
    const LoadCase cases[] = {
        {"EWRAM itself", 0x02000010, 0x11223344},
        {"EWRAM mirror", 0x02040010, 0x11223344},
        {"EWRAM far mirror", 0x02FC0010, 0x11223344},
        {"IWRAM mirror", 0x03008020, 0x55667788},
        {"PLTT mirror", 0x05000430, 0x99AABBCC},
        {"OAM mirror", 0x07000C40, 0x0BADF00D},
        {"VRAM upper fold", 0x06018050, 0xCAFEBABE},
        {"VRAM 128K mirror", 0x06020060, 0x12121212},
        {"SRAM byte in all lanes", 0x0E000070, 0x5A5A5A5A},
        {"SRAM mirror", 0x0F008070, 0x5A5A5A5A},
        {"IO first KiB", 0x04000208, 0x1},
        {"IO past the first KiB", 0x04000400, kOpen},
        {"BIOS area", 0x00000100, kBios},
        {"low area past the BIOS", 0x00004000, kOpen},
        {"0x01 area", 0x01000000, kOpen},
        {"above the bus", 0x10000000, kOpen},
        {"relocated word reads as the image's", kTestRelocReplaced, 0x08654320},
        {"relocated word through a cartridge mirror", kTestRelocReplaced + 0x02000000, 0x08654320},
        {"past the image: unmapped cartridge pattern", 0x09FFFFFC, 0xFFFFFFFE},
        {"past the image, low", 0x09000000, 0x00010000},
    };
    for (const LoadCase& c : cases) EXPECT_EQ(PortHlvLoad32(c.address, kOpen, kBios), c.expected) << c.what;
}

TEST(BusView, UnalignedLoadsRotateAsTheHandheldDoes) {
    *HlvPtr<u32>(0x02000100) = 0x44332211;
    // The aligned word 0x44332211 is rotated right by 8 bits per byte of misalignment: by 8 here,
    // by 24 for the address ending in 3.
    EXPECT_EQ(PortHlvLoad32(0x02000101, kOpen, kBios), 0x11443322u);
    EXPECT_EQ(PortHlvLoad32(0x02000103, kOpen, kBios), 0x33221144u);
    EXPECT_EQ(PortHlvLoad16(0x02000102, kOpen, kBios), 0x4433u);
    EXPECT_EQ(PortHlvLoad16(0x02000101, kOpen, kBios), 0x11000022u);  // halfword 0x2211 rotated right by 8
    EXPECT_EQ(PortHlvLoad8(0x02000103, kOpen, kBios), 0x44u);
    // The BIOS value is picked apart like memory: the bytes of 0xB105B105 from the lowest are 05,
    // B1, 05, B1, and offset 2 gives 05.
    EXPECT_EQ(PortHlvLoad8(0x00000002, kOpen, kBios), 0x05u);
}

TEST(BusView, ByteStoresFollowEachRegionsRule) {
    // The video mode decides where background VRAM ends, so the test switches it and puts the old
    // value back.
    const u16 oldDispcnt = HLV_REG16(REG_ADDR_DISPCNT);
    *HlvPtr<u32>(0x07000000) = 0;
    PortHlvStore8(0x07000000, 0xAB);
    EXPECT_EQ(*HlvPtr<u32>(0x07000000), 0u) << "OAM ignores byte stores";

    HLV_REG16(REG_ADDR_DISPCNT) = 0;  // a tiled mode: sprite VRAM ignores byte stores
    *HlvPtr<u16>(0x06010000) = 0;
    PortHlvStore8(0x06010000, 0x77);
    EXPECT_EQ(*HlvPtr<u16>(0x06010000), 0u);
    // An odd address still fills the whole halfword it lies in, here the one at 0x06000200.
    PortHlvStore8(0x06000201, 0x34);
    EXPECT_EQ(*HlvPtr<u16>(0x06000200), 0x3434u) << "background VRAM takes the byte in both halves";
    HLV_REG16(REG_ADDR_DISPCNT) = 3;  // a bitmap mode reaches further
    PortHlvStore8(0x06010000, 0x77);
    EXPECT_EQ(*HlvPtr<u16>(0x06010000), 0x7777u);
    *HlvPtr<u16>(0x06014000) = 0;
    // In the bitmap mode the background part ends at 0x06014000, so the first byte behind it is
    // ignored again.
    PortHlvStore8(0x06014000, 0x66);
    EXPECT_EQ(*HlvPtr<u16>(0x06014000), 0u);
    HLV_REG16(REG_ADDR_DISPCNT) = oldDispcnt;

    // Offset 0x403 folds to 3, as the palette repeats every 0x400 bytes, and the byte fills the
    // halfword at offset 2.
    PortHlvStore8(0x05000403, 0x12);
    EXPECT_EQ(*HlvPtr<u16>(0x05000002), 0x1212u) << "palette byte store through its mirror";
    PortHlvStore8(0x02040005, 0x9C);
    EXPECT_EQ(*HlvPtr<u8>(0x02000005), 0x9Cu);
    PortHlvStore8(0x0E008001, 0x3C);
    EXPECT_EQ(*HlvPtr<u8>(0x0E000001), 0x3Cu);
    *HlvPtr<u8>(0x0E000001) = 0xFF;

    u32 romWord = *HlvPtr<u32>(0x08000100);
    PortHlvStore8(0x08000100, 0xEE);
    PortHlvStore8(0x00000010, 0xEE);   // the BIOS area is not mapped: must not fault
    PortHlvStore8(0x04000400, 0xEE);   // past the I/O registers
    EXPECT_EQ(*HlvPtr<u32>(0x08000100), romWord);
}

}  // namespace
