/*
 * Catches the process's fatal signals and either steps over the faulting x86 instruction or
 * reports and exits. The installer points four signals at OnFault, which tries its cases in order:
 * a low write made by the program's own code is measured from its opcode bytes and skipped, then
 * the null-probe hooks get their turn, and what they decline ends in ReportFatal. A measured
 * length of 0 means the instruction is not understood, and it is then not skipped.
 */
#include "port/fault.h"
#include <execinfo.h>
#include <ucontext.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include "port/hlv_map.h"
#include "port/hostos.h"
#include "port/log.h"
#include "port/startup.h"
#include "port/ostravel/ostravel_savestate.h"

constexpr u32 kDroppedSiteMax = 64;
static u32 sDroppedSites[kDroppedSiteMax];
static u32 sDroppedCount;
PORT_STATE_SESSION(sDroppedSites)
PORT_STATE_SESSION(sDroppedCount)


// Bytes of ModRM, SIB and displacement.
static u32 ModRmLength(u8 modrm, u8 sib) {
    u32 mod = modrm >> 6, rm = modrm & 7;
    // rm 4 announces a SIB byte. With mod 0, SIB base 5 stands for a bare 32-bit displacement,
    // hence 1 + 1 + 4 = 6 bytes.
    if (rm == 4) {
        if (mod == 0) return (sib & 7) == 5 ? 6 : 2;
        return mod == 1 ? 3 : 6;
    }
    // The caller must rule out mod 3, a register operand, which would be counted here as a 4-byte
    // displacement.
    if (mod == 0) return rm == 5 ? 5 : 1;
    return mod == 1 ? 2 : 5;
}

// For example, 66 C7 05 with a 4-byte address and a 2-byte immediate measures 1 prefix + 1 opcode
// + 5 + 2 = 9.
u32 PortMeasureBiosWrite(const u8* code) {
    u32 prefixes = 0;
    while (code[prefixes] == 0x66) prefixes++;
    u8 op = code[prefixes];
    u8 modrm = code[prefixes + 1];
    if ((modrm >> 6) == 3) return 0;
    u32 reg = (modrm >> 3) & 7;
    u32 imm;
    switch (op) {
    case 0x00: case 0x01: case 0x08: case 0x09: case 0x20: case 0x21:
    case 0x28: case 0x29: case 0x30: case 0x31: case 0x88: case 0x89:
        imm = 0; break;
    case 0x80: case 0x83: imm = 1; break;
    case 0x81: imm = prefixes ? 2 : 4; break;
    case 0xC6: if (reg != 0) return 0; imm = 1; break;
    case 0xC7: if (reg != 0) return 0; imm = prefixes ? 2 : 4; break;
    // Only /0 and /1 are INC and DEC; other FF forms are calls, jumps and pushes.
    case 0xFE: case 0xFF: if (reg > 1) return 0; imm = 0; break;
    default: return 0;
    }
    return prefixes + 1 + ModRmLength(modrm, code[prefixes + 2]) + imm;
}

u32 PortDroppedWriteSites() { return sDroppedCount; }

static void ReportFatal(int signal, u32 eip, u32 faultAddress) {
    PortLog("\n[fault] signal %d (%s) at EIP=0x%08X, fault address 0x%08X, frame %u, OnMain calls %u\n", signal,
            strsignal(signal), eip, faultAddress, gPortFrameCount, gPortOnMainCalls);
    if (eip >= HLV_ROM_BASE && eip - HLV_ROM_BASE < HLV_ROM_SIZE)
        PortLog("[fault] host jumped into HLV code at 0x%08X: a HLV code pointer (ROM data or unported asm) was "
                "called\n",
                eip);
    fflush(stdout);
    void* frames[32];
    int n = backtrace(frames, 32);
    backtrace_symbols_fd(frames, n, STDOUT_FILENO);
    __wrap__exit(PORT_EXIT_FAULT);
}

void OnFault(int signal, siginfo_t* info, void* context) {
    ucontext_t* uc = static_cast<ucontext_t*>(context);
    greg_t* regs = uc->uc_mcontext.gregs;
    u32 eip = (u32)regs[REG_EIP];
    u32 faultAddress = (u32)(uintptr_t)info->si_addr;
    // Bit 1 of the x86 page-fault error code is set for a write.
    bool isWrite = (regs[REG_ERR] & 2) != 0;

    if (signal == SIGSEGV && PortDropBiosWrites() && isWrite && faultAddress <= 0x3FFF && PortInHostImage(eip)) {
        u32 length = PortMeasureBiosWrite(reinterpret_cast<const u8*>((uintptr_t)eip));
        if (length) {
            bool listed = false;
            for (u32 i = 0; i < sDroppedCount; i++) listed |= sDroppedSites[i] == eip;
            // Once the table is full, new sites are still skipped, but neither logged nor counted.
            if (!listed && sDroppedCount < kDroppedSiteMax) {
                sDroppedSites[sDroppedCount++] = eip;
                PortLog("[bios-write] write to 0x%08X dropped, as the HLV does (host EIP 0x%08X, frame %u; first "
                        "time at this site)\n",
                        faultAddress, eip, gPortFrameCount);
            }
            PortNullProbe_NoteDroppedWrite(faultAddress, eip);
            // Returning from the signal resumes at the saved EIP; left unchanged, the same write
            // would fault again.
            regs[REG_EIP] = (greg_t)(eip + length);
            return;
        }
    }
    if (signal == SIGFPE && PortNullProbe_OnDivFault(context)) return;
    if ((signal == SIGSEGV || signal == SIGFPE) && PortNullProbe_OnFault(signal, info, context)) return;
    ReportFatal(signal, eip, faultAddress);
}

void PortInstallFaultHandlers() {
    static const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = OnFault;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals) sigaction(s, &sa, nullptr);
}
