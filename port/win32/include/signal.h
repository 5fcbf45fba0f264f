// Signal handlers with information and a register context, on top of the C library's own
// signal.h: the fault handler of the core is written against these. Host exceptions reach
// the handlers through the vectored exception handler of port/win32/shim_signal.cpp.
#pragma once
#include_next <signal.h>
#include <sys/types.h>

#ifndef SIGBUS
#define SIGBUS 7
#endif
#define SA_SIGINFO 4

#ifndef _POSIX
typedef _sigset_t sigset_t;
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    int si_signo;
    int si_errno;
    int si_code;
    void* si_addr;   // the data address of the faulting access, else the instruction address
} siginfo_t;

struct sigaction {
    void (*sa_handler)(int);
    void (*sa_sigaction)(int, siginfo_t*, void*);
    sigset_t sa_mask;
    int sa_flags;   // SA_SIGINFO selects sa_sigaction
};

int sigaction(int signal, const struct sigaction* action, struct sigaction* old);
int sigemptyset(sigset_t* set);
char* strsignal(int signal);

#ifdef __cplusplus
}
#endif
