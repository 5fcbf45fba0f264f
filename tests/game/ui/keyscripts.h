// Key scripts (MV8PC_KEYSCRIPT) that play the test program's test chapter.
#pragma once
#include <string>

namespace uitest {

// A every 8 frames up to frame 136 (it answers the opening conversation), then the cursor off
// the lord, A on the empty square (the map menu), Up to its last command (End) and A: the
// player's first turn ends at frame 282.
inline std::string EndTurnKeyScript() {
    std::string script;
    for (int frame = 0; frame <= 136; frame += 8) script += std::to_string(frame) + ":0x001,";
    return script + "232:0x010,248:0x001,264:0x040,280:0x001";
}

}  // namespace uitest
