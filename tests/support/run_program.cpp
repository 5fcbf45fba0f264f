/*
 * Runs a command in a forked child whose standard output and error go into two pipes, drains both
 * until they close, then waits for the exit status. RunTestProgram puts the test program's path in
 * front and takes the same route. The byte helpers report no error: a file that can't be opened is
 * skipped when writing and reads as empty.
 */
#include "tests/support/run_program.h"
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    ProgramRun run;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return run;
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]); close(outPipe[1]); close(errPipe[0]); close(errPipe[1]);
        // The child opens its window and audio on SDL's dummy drivers unless the caller's
        // environment or `env` names others, so the tests need no display.
        setenv("SDL_VIDEO_DRIVER", "dummy", 0);
        setenv("SDL_AUDIO_DRIVER", "dummy", 0);
        // putenv keeps the pointer it is given, hence the copy; it replaces a value set above, so
        // an entry in `env` wins over the dummy drivers.
        for (const std::string& e : env) putenv(strdup(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execve(args[0], args.data(), environ);
        // Reached only when execve fails; _exit ends the child without running the parent's exit
        // handlers.
        _exit(127);
    }
    // While the parent holds a write end, read never reports end of file and the loop below would
    // not finish.
    close(outPipe[1]);
    close(errPipe[1]);
    // Polled together, since a child blocked on one full pipe would never close the other.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, (size_t)n);
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                open--;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit code 3 gives 3; death by signal 6 gives 134.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

ProgramRun RunTestProgram(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> argv = {MV8PC_TEST_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, env);
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
    return bytes;
}

// Overlapping matches count too: "aa" in "aaa" gives 2.
int CountLines(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) n++;
    return n;
}
