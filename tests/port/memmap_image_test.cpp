// The cartridge image is mapped privately from its file: the image's pages come from the
// file (and stay clean until written), and words written into it do not reach the file.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "port/hlv_map.h"
#include "tests/support/run_program.h"

namespace {

#ifdef __linux__
// The line of /proc/self/maps that starts at `address`, or empty.
std::string MappingAt(u32 address) {
    FILE* f = fopen("/proc/self/maps", "r");
    if (!f) return "";
    char line[512], start[16];
    snprintf(start, sizeof start, "%08x-", address);
    std::string found;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, start, strlen(start)) == 0) found = line;
    fclose(f);
    return found;
}

TEST(CartridgeImage, IsMappedPrivatelyFromItsFileAndWritesStayInMemory) {
    const std::string maps = MappingAt(HLV_ROM_BASE);
    ASSERT_NE(maps.find("08000000-09000000 rw-p 00000000 "), std::string::npos) << maps;
    EXPECT_NE(maps.find("testcart.hlv"), std::string::npos) << maps;
    // The region's upper half stays anonymous (zero).
    EXPECT_EQ(HlvPtr<const u8>(HLV_ROM_BASE + HLV_ROM_IMAGE_SIZE)[0], 0);
    // A write changes the program's copy only.
    u8* rom = HlvPtr<u8>(HLV_ROM_BASE);
    const u8 before = rom[0x100];
    rom[0x100] = (u8)(before ^ 0x5A);
    const std::vector<unsigned char> file = ReadBytes(MV8PC_TEST_CART);
    ASSERT_GT(file.size(), 0x100u);
    EXPECT_EQ(file[0x100], before);
    rom[0x100] = before;
}
#endif

}  // namespace
