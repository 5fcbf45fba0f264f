// Temporary folders for the tests' files, removed whatever the tests' outcome.
//
// Every folder a test makes lies in one folder of the test program's own,
// $TMPDIR/mv8pc-test-XXXXXX (/tmp without TMPDIR), which the death tests' children share
// (they find it in MV8PC_TEST_TMPDIR). The program that made it empties it when each test
// ends, passed, failed or skipped, and removes it when the tests end.
#pragma once
#include <string>

// Makes the program's folder and has it emptied after each test; 0, or -1 with the reason
// on the error stream.
int TestTempDirs_Install();
// A fresh folder for one test's files.
std::string MakeTempDir();
