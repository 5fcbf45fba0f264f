// Runs the test program (or another command) as a child process and collects what it said.
#pragma once
#include <string>
#include <vector>
#include "tests/support/temp_dir.h"

struct ProgramRun {
    int exitCode = -1;     // or 128 + signal when it was killed
    std::string out;       // standard output
    std::string err;       // standard error
};

// argv[0] is the program; `env` holds extra "NAME=VALUE" entries for the child.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
// The test program with the given arguments.
ProgramRun RunTestProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);
int CountLines(const std::string& text, const std::string& needle);
