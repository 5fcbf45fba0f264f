// The world-map state's open roads and monster random state.
#include "game/worldmap/gmap.h"
#include <cstring>

int AddGmPath(GmData* state, GmPathList* list, int pathId) {
    if (list->count < 0 || list->count >= kGmPathMax)
        return 1;
    list->ids[list->count++] = (u8)pathId;
    RefreshGmNodeLinks(state);
    return 0;
}

void GetGmMonsterRnState(const GmData* state, u16* out) {
    std::memcpy(out, state->monsterRn, sizeof(state->monsterRn));
}

void SetGmMonsterRnState(GmData* state, const u16* in) {
    std::memcpy(state->monsterRn, in, sizeof(state->monsterRn));
}
