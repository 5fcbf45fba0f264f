// Reading the test program's frame dumps (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR: 240 x 160
// PPM pictures).
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "port/render.h"
#include "port/types.h"
#include "tests/support/run_program.h"

// Where a dump's pixels start (after "255\n"), or 0 when it is no whole 240 x 160 picture.
inline size_t FrameDumpPixels(const std::vector<unsigned char>& ppm) {
    if (ppm.size() < 20) return 0;
    const size_t at = std::string(ppm.begin(), ppm.begin() + 20).find("255\n");
    if (at == std::string::npos || ppm.size() < at + 4 + 3 * 240 * 160) return 0;
    return at + 4;
}

// With MV8PC_TEST_PICTURES set to a folder, every dump a test hashes is also kept there as
// TEST_FRAME.ppm, to look at before pinning a checkpoint again.
inline void KeepFrameDumpForALook(const std::string& path, const std::vector<unsigned char>& ppm) {
    const char* keep = getenv("MV8PC_TEST_PICTURES");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!keep || !*keep || !test) return;
    const std::string name = std::string(test->test_suite_name()) + "." + test->name() + "_" +
                             path.substr(path.find_last_of('/') + 1);
    WriteBytes(std::string(keep) + "/" + name, ppm);
}

// The frame a dump holds, back in 15-bit colour, and its hash as the renderer computes it
// (0 for a missing or short dump); `litPixels` counts the pixels that are not black.
inline u32 FrameDumpHash(const std::string& path, int* litPixels) {
    const std::vector<unsigned char> ppm = ReadBytes(path);
    KeepFrameDumpForALook(path, ppm);
    static u16 frame[240 * 160];
    *litPixels = 0;
    const size_t header = FrameDumpPixels(ppm);
    if (!header) return 0;
    for (int i = 0; i < 240 * 160; i++) {
        const unsigned char* p = &ppm[header + 3 * i];
        frame[i] = (u16)((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10);
        *litPixels += frame[i] != 0;
    }
    return RenderHashFrame555(frame);
}

// The hash of frame `frame` dumped into `dir` (frameNNNNNN.ppm), the dump then removed.
inline u32 TakeDumpedFrameHash(const std::string& dir, int frame, int* litPixels) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", frame);
    const u32 hash = FrameDumpHash(dir + name, litPixels);
    std::remove((dir + name).c_str());
    return hash;
}

// A rectangle of a dump, as a PPM of its own (empty for a missing or short dump).
inline std::vector<unsigned char> CropFrameDump(const std::vector<unsigned char>& ppm, int x0, int y0, int w, int h) {
    const size_t header = FrameDumpPixels(ppm);
    if (!header) return {};
    const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::vector<unsigned char> out(head.begin(), head.end());
    for (int y = y0; y < y0 + h; y++) {
        const unsigned char* row = &ppm[header + 3 * (size_t)(y * 240 + x0)];
        out.insert(out.end(), row, row + 3 * w);
    }
    return out;
}
