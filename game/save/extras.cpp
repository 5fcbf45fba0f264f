// Which Extras the save menu offers, from what save memory holds.
#include "game/save/arenasave.h"
#include "game/save/gamesave.h"
#include "game/save/sram.h"

// Answers 1 or 0 for entries of the save menu: the sound room unconditionally, the others from
// records in save memory.
int IsExtraSoundRoomEnabled() { return 1; }

int IsExtraSupportViewerEnabled() { return GGM_IsAnyCharacterKnown(nullptr) && IsGamePlayedThrough() ? 1 : 0; }

static int AnyGameSlot(int (*test)(int slot)) {
    for (int slot = 0; slot < kGameSaveSlotCount; slot++)
        if (test(slot)) return 1;
    return 0;
}

int IsExtraLinkArenaEnabled() {
    if (!IsSramWorking()) return 0;
    // The conditional covers both sides of the ||, so one slot past its first chapter is enough,
    // as is a ready arena save.
    return AnyGameSlot(IsGameSaveNotFirstChapter) || IsMultiArenaSaveReady() ? 1 : 0;
}

int IsExtraFreeMapEnabled() { return IsSramWorking() && AnyGameSlot(IsGameSaveComplete) ? 1 : 0; }

int IsExtraBonusClaimEnabled() {
    BonusContentData data;
    if (!LoadBonusContentData(&data)) return 0;
    // A kind 1 entry is passed over whatever its state.
    for (const BonusContentEntry& e : data.entries)
        if (e.state != 0 && (e.kind == 0 || e.kind == 2)) return 1;
    return 0;
}
