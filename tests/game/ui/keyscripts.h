// Key scripts (MV8PC_KEYSCRIPT) that play the test program's test chapter.
#pragma once
#include <string>
#include <vector>
#include "port/render.h"
#include "port/types.h"
#include "tests/support/run_program.h"

namespace uitest {

// The frame a dump holds, back in 15-bit colour, and its hash as the renderer computes it.
inline u32 FrameDumpHash(const std::string& path, int* litPixels) {
    std::vector<unsigned char> ppm = ReadBytes(path);
    static u16 frame[240 * 160];
    *litPixels = 0;
    if (ppm.size() < 20) return 0;
    size_t header = std::string(ppm.begin(), ppm.begin() + 20).find("255\n") + 4;
    if (ppm.size() < header + 3 * 240 * 160) return 0;
    for (int i = 0; i < 240 * 160; i++) {
        const unsigned char* p = &ppm[header + 3 * i];
        frame[i] = (u16)((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10);
        *litPixels += frame[i] != 0;
    }
    return RenderHashFrame555(frame);
}

// A every 8 frames up to frame 136 (it answers the opening conversation), then the cursor off
// the lord, A on the empty square (the map menu), Up to its last command (End) and A: the
// player's first turn ends at frame 282.
inline std::string EndTurnKeyScript() {
    std::string script;
    for (int frame = 0; frame <= 136; frame += 8) script += std::to_string(frame) + ":0x001,";
    return script + "232:0x010,248:0x001,264:0x040,280:0x001";
}

// The player's turn with the Rider: the opening answered as above, then L (the cursor jumps
// from the lord to the Rider), A (its reach), Down and Left next to the Pick, A (the walk and
// the unit-action menu), A on Rescue, A on the Pick (the rescue; the canto range follows), A
// on its own square, A on Wait, then Right to an empty square, A (the map menu), Up to End
// and A.
inline std::string PlayerTurnKeyScript() {
    std::string script;
    for (int frame = 0; frame <= 136; frame += 8) script += std::to_string(frame) + ":0x001,";
    return script + "232:0x200,248:0x001,264:0x080,280:0x020,296:0x001,336:0x001,352:0x001,400:0x001,430:0x001,"
                    "470:0x010,486:0x001,502:0x040,518:0x001";
}

}  // namespace uitest
