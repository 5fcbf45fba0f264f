/*
 * Checks how the port deals with 32-bit x86 code that writes into the BIOS area: it measures the
 * faulting instruction and resumes after it, or ends the process. The table test feeds raw machine
 * code to the length decoder alone. The skip tests install the fault handlers, set the switch for
 * dropping writes, execute real writes to low addresses and then look at the log, the site count
 * or the exit code. Cases that end the process run in death-test children.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "port/fault.h"
#include "port/startup.h"

namespace {

struct MeasureCase {
    const char* what;
    std::vector<u8> code;
    u32 length;  // 0: not measured
};

// Lengths add up prefixes, opcode, ModRM, SIB, displacement and immediate. In 89 0C 8D, base 5
// with mod 0 means a 32-bit displacement and no base register, so the length is 3 + 4 = 7. A 0x66
// prefix shrinks a 4-byte immediate to 2, which makes 66 81 00 34 12 five bytes long.
const MeasureCase kMeasureCases[] = {
    {"mov r32 to [eax]", {0x89, 0x08}, 2},
    {"mov r8 to [disp32]", {0x88, 0x05, 0, 1, 0, 0}, 6},
    {"add r32 to [eax+disp8]", {0x01, 0x48, 0x10}, 3},
    {"or r8 to [eax+disp32]", {0x08, 0x88, 0, 1, 0, 0}, 6},
    {"sib without displacement", {0x89, 0x0C, 0x88}, 3},
    {"sib with base 5 and mod 0", {0x89, 0x0C, 0x8D, 0, 1, 0, 0}, 7},
    {"sib with disp8", {0x31, 0x4C, 0x88, 0x04}, 4},
    {"sib with disp32", {0x29, 0x8C, 0x88, 0, 1, 0, 0}, 7},
    {"group1 imm8", {0x80, 0x00, 0x7F}, 3},
    {"group1 sign-extended imm8", {0x83, 0x68, 0x10, 0x01}, 4},
    {"group1 imm32", {0x81, 0x25, 0, 1, 0, 0, 0x78, 0x56, 0x34, 0x12}, 10},
    {"group1 imm16 after the size prefix", {0x66, 0x81, 0x00, 0x34, 0x12}, 5},
    {"mov imm8", {0xC6, 0x05, 0, 1, 0, 0, 0x01}, 7},
    {"mov imm32", {0xC7, 0x00, 1, 2, 3, 4}, 6},
    {"mov imm16 after the size prefix", {0x66, 0xC7, 0x40, 0x04, 0x34, 0x12}, 6},
    {"two size prefixes", {0x66, 0x66, 0x89, 0x08}, 4},
    {"inc byte", {0xFE, 0x00}, 2},
    {"dec dword with disp8", {0xFF, 0x48, 0x20}, 3},
    {"register operand is not measured", {0x89, 0xC8}, 0},
    {"mov to register is not measured", {0x8B, 0x08}, 0},
    {"pop to memory is not measured", {0x8F, 0x00}, 0},
    {"string store is not measured", {0xAA, 0x00}, 0},
    {"mov imm with another reg field", {0xC6, 0x08, 0x01}, 0},
    {"call through memory is not measured", {0xFF, 0x10}, 0},
};

TEST(BiosWriteMeasure, KnowsTheLengthOfEachMeasuredForm) {
    for (const MeasureCase& c : kMeasureCases) {
        std::vector<u8> code = c.code;
        // Pads to 16 bytes, one more than the longest x86 instruction, so the decoder can look
        // ahead without leaving the buffer.
        code.resize(16, 0);
        EXPECT_EQ(PortMeasureBiosWrite(code.data()), c.length) << c.what;
    }
}

// Runs writes of every measured shape into the BIOS area; the value in edx only comes out
// right when each skip landed exactly on the next instruction.
__attribute__((noinline)) u32 MixedBiosWrites() {
    // There are ten writes, with eax at 0x100 and ecx at 7; the indexed xorl, for example, targets
    // 0x100 + 0x100 + 7 * 4 = 0x21C. The noinline attribute keeps a single copy of the code, so a
    // second call faults at the same ten instruction addresses.
    u32 result;
    asm volatile(
        "movl $0x100, %%eax\n\t"
        "movl $7, %%ecx\n\t"
        "movl %%ecx, (%%eax)\n\t"
        "movw $0x1234, 4(%%eax)\n\t"
        "incl 0x20(%%eax)\n\t"
        "orb %%cl, (%%eax)\n\t"
        "subl $1, 0x10(%%eax)\n\t"
        "andl $0x12345678, 0x100\n\t"
        "xorl %%ecx, 0x100(%%eax,%%ecx,4)\n\t"
        "movl %%ecx, 0x100(,%%ecx,4)\n\t"
        "movb $1, 0x300\n\t"
        "decb (%%eax)\n\t"
        "movl $42, %%edx\n\t"
        "movl %%edx, %0\n\t"
        : "=r"(result)
        :
        : "eax", "ecx", "edx", "memory", "cc");
    return result;
}

TEST(BiosWriteSkip, ResumesAfterEachMeasuredWrite) {
    PortInstallFaultHandlers();
    PortSetDropBiosWrites(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MixedBiosWrites(), 42u);
    EXPECT_EQ(MixedBiosWrites(), 42u);  // the same sites again log nothing new
    std::string out = testing::internal::GetCapturedStdout();
    int lines = 0;
    for (size_t at = out.find("[bios-write] write to 0x"); at != std::string::npos;
         at = out.find("[bios-write] write to 0x", at + 1))
        lines++;
    // One line for each of the ten write instructions, all from the first call.
    EXPECT_EQ(lines, 10);
    EXPECT_NE(out.find("first time at this site"), std::string::npos);
}

// The assembler repeats the instruction 65 times, which gives 65 different instruction addresses
// although the target address is the same.
void SixtyFiveSites() {
    asm volatile(".rept 65\n\tmovb $1, 0x200\n\t.endr" ::: "memory");
}

// The 65th write is still skipped, since execution goes on to the fprintf, but it adds neither a
// log line nor a site. The totals go to stderr because that is the stream the death test matches.
TEST(BiosWriteSkip, ListsSixtyFourSitesAndSkipsEveryWrite) {
    EXPECT_EXIT(
        {
            PortInstallFaultHandlers();
            PortSetDropBiosWrites(1);
            testing::internal::CaptureStdout();
            SixtyFiveSites();
            std::string out = testing::internal::GetCapturedStdout();
            int lines = 0;
            for (size_t at = out.find("[bios-write]"); at != std::string::npos; at = out.find("[bios-write]", at + 1))
                lines++;
            fprintf(stderr, "lines=%d sites=%u\n", lines, PortDroppedWriteSites());
            exit(0);
        },
        testing::ExitedWithCode(0), "lines=64 sites=64");
}

// Both helpers use forms that the table above lists with length 0. Without a length there is no
// address to resume at, so the fault has to end the process.
void PopIntoBios() { asm volatile("pushl $5\n\tpopl 0x100" ::: "memory"); }
void StringStoreIntoBios() {
    asm volatile("movl $0x100, %%edi\n\tmovb $1, %%al\n\tstosb" ::: "edi", "eax", "memory");
}
// This is the measured "mov imm8" form, so in the test that switches dropping off the exit can
// only come from the switch.
void PlainBiosWrite() { asm volatile("movb $1, 0x180" ::: "memory"); }

TEST(BiosWriteSkip, UnmeasuredOpcodesAreFatalEvenWithTheSkipOn) {
    PortSetDropBiosWrites(1);
    // Exit code 3 marks the fatal fault. The empty pattern accepts whatever text is printed.
    EXPECT_EXIT({ PortInstallFaultHandlers(); PopIntoBios(); }, testing::ExitedWithCode(3), "");
    EXPECT_EXIT({ PortInstallFaultHandlers(); StringStoreIntoBios(); }, testing::ExitedWithCode(3), "");
}

TEST(BiosWriteSkip, SwitchedOffTheFirstWriteIsFatal) {
    EXPECT_EXIT(
        {
            PortInstallFaultHandlers();
            PortSetDropBiosWrites(0);
            PlainBiosWrite();
        },
        testing::ExitedWithCode(3), "");
}

}  // namespace
