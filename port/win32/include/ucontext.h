// The register context handed to an information handler: the Linux i386 register order, so
// the core reads and moves EIP the same way on both hosts.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef int greg_t;
enum {
    REG_GS, REG_FS, REG_ES, REG_DS, REG_EDI, REG_ESI, REG_EBP, REG_ESP, REG_EBX, REG_EDX,
    REG_ECX, REG_EAX, REG_TRAPNO, REG_ERR, REG_EIP, REG_CS, REG_EFL, REG_UESP, REG_SS,
    NGREG
};
typedef struct {
    greg_t gregs[NGREG];
} mcontext_t;
typedef struct {
    unsigned long uc_flags;   // 0
    void* uc_link;            // 0
    mcontext_t uc_mcontext;
} ucontext_t;

#ifdef __cplusplus
}
#endif
