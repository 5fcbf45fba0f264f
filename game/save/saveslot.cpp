// The save menu's slot display data and the slots' banner palettes.
#include "game/save/saveslot.h"
#include <cstring>
#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/opening/chapter_intro.h"
#include "game/save/gamesave.h"
#include "game/save/savemenu.h"
#include "game/save/suspend.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// The state bits are tested against the saved chapter-state byte, both straight from a play state
// and through the copy kept in gPlayStChapterBits.
constexpr u8 kStateDifficult = 0x40, kStateComplete = 0x20;
constexpr u8 kOptionAltBanner = 0x20;   // option byte 2
constexpr int kModeBitsWorldMap = 4;    // bits 1-3 of the play state's byte 0x4A
// Both ends are included, so the shimmer rewrites seven colours of a 16-colour bank and leaves
// entries 0-8 alone.
constexpr int kShimmerFirst = 9, kShimmerLast = 15;
constexpr u32 kHeaderDest1 = 0x060121C0, kHeaderDest2 = 0x060125C0, kHeaderBytes = 448;

// The per-slot globals are cleared along with the menu record, because the banner style and the
// shimmer read only the globals. A stale difficult bit would keep an empty slot shimmering.
void ClearSlot(int slot, SaveMenuProc* menu) {
    menu->chapterId[slot] = kSaveMenuNoSlot;
    menu->slotFlags[slot] = 0;
    menu->playTime[slot] = 0;
    gPlayStChapterBits[slot] = 0;
    gPlayStChapterMode[slot] = 0;
    std::memset(gPlayStOptionBits + kSaveSlotOptionBytes * slot, 0, kSaveSlotOptionBytes);
}

// The title a slot shows: a game saved on the world map shows the chapter of the node where
// the lord stands. The slot's world-map state is read into a record of its own, so the running
// world map (the save menu opens from it too) is left as it is.
int SlotTitle(int slot, const PlaySt& st) {
    // A modeBits of 0x09 gives (9 >> 1) & 7 = 4, the world map. A completed game skips this and
    // uses its stored chapter.
    if (!(st.chapterStateBits & kStateComplete) && ((st.modeBits >> 1) & 7) == kModeBitsWorldMap) {
        GmData map;
        LoadSavedWMStuff(slot, &map);
        int chapter = GetChapterIndexOnWmNode(&map);
        // A chapter out of range falls through to the title of the chapter stored in the save.
        if (chapter >= 0 && chapter < kChapterCount) {
            PlaySt shown = st;
            shown.chapterIndex = (u8)chapter;
            return GetChapterTitleExtra(&shown);
        }
    }
    return GetChapterTitleExtra(&st);
}

// Mixes two 15-bit colours one 5-bit channel at a time. w runs from 0 (all b) to 16 (all a):
// channels 31 and 0 at w = 8 give 248 / 16 = 15.
u16 Blend(u16 a, u16 b, int w) {
    u16 out = 0;
    for (int shift = 0; shift <= 10; shift += 5) {
        int ca = a >> shift & 31, cb = b >> shift & 31;
        out |= (u16)(((ca * w + cb * (16 - w)) / 16) << shift);
    }
    return out;
}

}  // namespace

void SaveMenuInitSaveSlotData(int slot, SaveMenuProc* menu) {
    PlaySt st;
    if (slot == kSaveMenuSuspendSlot) {
        // resumeState must already be kSaveMenuResumeOk for the suspend save to be read. A failed
        // check below lowers it, so later calls stop here until it is set again.
        if (menu->resumeState != kSaveMenuResumeOk) return;
        if (!IsValidSuspendSave(kSuspendBlock)) {
            menu->resumeState = kSaveMenuResumeNone;
            menu->suspendSlot = kSaveMenuNoSlot;
            menu->playTime[slot] = 0;
            return;
        }
        ReadSuspendSavePlaySt(kSuspendBlock, &st);
        menu->suspendSlot = (u8)GetPlayStSaveSlot(&st);
        menu->playTime[slot] = GetPlayStClock(&st);
        return;
    }
    if (slot < 0 || slot >= kGameSaveSlotCount) return;
    if (!IsSaveValid(slot)) {
        ClearSlot(slot, menu);
        return;
    }
    ReadGameSavePlaySt(slot, &st);
    menu->chapterId[slot] = (u8)SlotTitle(slot, st);
    menu->playTime[slot] = GetPlayStClock(&st);
    menu->slotFlags[slot] = (u8)((IsGameNotFirstChapter(&st) ? SAVESLOT_EXTRAMAP_OK : 0) |
                                 (LoadSavedEid8A(slot) ? SAVESLOT_BONUS_OK : 0) |
                                 (st.chapterStateBits & kStateComplete ? SAVESLOT_COMPLETE : 0));
    gPlayStChapterBits[slot] = st.chapterStateBits;
    gPlayStChapterMode[slot] = st.route;
    // The copy starts at play-state byte 0x40, so option byte 2 of a slot is byte 0x42. Slot 1
    // fills entries 8-15.
    std::memcpy(gPlayStOptionBits + kSaveSlotOptionBytes * slot, reinterpret_cast<const u8*>(&st) + 0x40, kSaveSlotOptionBytes);
}

int SaveSlotBannerStyle(int slot, int selected) {
    if (slot < 0 || slot >= kGameSaveSlotCount) return 0;
    int style = 0;
    const int mode = gPlayStChapterMode[slot];
    if (gPlayStChapterBits[slot] & kStateDifficult) {
        style = CHAPTER_TITLE_HARD;
        // On a difficult slot only mode 3 gets the MODE3 flag; any other mode, 1 included, gets
        // MODE2.
        if (gPlayStOptionBits[kSaveSlotOptionBytes * slot + 2] & kOptionAltBanner) style |= mode == 3 ? CHAPTER_TITLE_MODE3 : CHAPTER_TITLE_MODE2;
    } else if (mode == 1) {
        style = CHAPTER_TITLE_MODE1;
    } else if (mode == 2) {
        style = CHAPTER_TITLE_MODE2;
    } else if (mode == 3) {
        style = CHAPTER_TITLE_MODE3;
    }
    // A selected value that matches no slot dims every banner.
    if (slot != selected) style |= CHAPTER_TITLE_DIMMED;
    return style;
}

void SaveMenuInitSlotPalette(int selected) {
    for (int s = 0; s < kGameSaveSlotCount; s++) {
        const int style = SaveSlotBannerStyle(s, selected);
        PutChapterTitlePalette(style | CHAPTER_TITLE_OUTLINE, kSaveSlotBannerBank + 2 * s);
        PutChapterTitlePalette(style, kSaveSlotBannerBank + 2 * s + 1);
    }
    EnablePaletteSync();
}

// Triangle wave that changes every second frame. Counter 40 gives step 20, past the peak, so the
// weight is 16 - 4 = 12. The counter must not be negative, as % would keep the sign and the weight
// would leave Blend's range.
int SaveSlotShimmerWeight(int counter) {
    const int step = (counter / 2) % 32;
    return step > 16 ? 16 - (counter / 2) % 16 : step;
}

// Overwrites part of the first bank of each difficult slot, which SaveMenuInitSlotPalette also
// fills. That function therefore has to run first, and running it again replaces the blend until
// the next call here.
void SaveDrawSetDifficultSlotPalette(int counter, int selected) {
    const int w = SaveSlotShimmerWeight(counter);
    for (int s = 0; s < kGameSaveSlotCount; s++) {
        if (!(gPlayStChapterBits[s] & kStateDifficult)) continue;
        const bool chosen = s == selected;
        const u16* a = static_cast<const u16*>(
            FindContentAsset(chosen ? "gPal_SaveSlotHardSelectedBlendA" : "gPal_SaveSlotHardUnselectedBlendA"));
        const u16* b = static_cast<const u16*>(
            FindContentAsset(chosen ? "gPal_SaveSlotHardSelectedBlendB" : "gPal_SaveSlotHardUnselectedBlendB"));
        // One missing palette ends the whole pass, not just this slot; slots already blended keep
        // their new colours.
        if (!a || !b) {
            PORT_LOG_LIMITED(1, "[savemenu] the difficult slots' blend palettes are not in the asset table; no shimmer\n");
            return;
        }
        u16* bank = gPaletteBuffer + 16 * (kSaveSlotBannerBank + 2 * s);
        for (int k = kShimmerFirst; k <= kShimmerLast; k++) bank[k] = Blend(a[k], b[k], w);
        EnablePaletteSync();
    }
}

// Counts the enabled options below the given bit, which is that option's row in the list. With
// mainBits 0x13 and bit 0x10, bits 0x01 and 0x02 count and the result is 2. The 0x100 limit
// matches the 8-bit mask and ends the loop for larger values of bit.
int SaveMenuGetValidMenuAmt(int bit, const SaveMenuProc* menu) {
    int n = 0;
    for (int b = 1; b < bit && b < 0x100; b <<= 1)
        if (menu->mainBits & b) n++;
    return n;
}

void SaveMenuCopyExtraOptionHeaderGfx(int flags) {
    u32 source;
    // Bits 0x20 and 0x40 share one picture and win over 0x10 when both are set. With none of the
    // three, the picture already in video memory stays.
    if (flags & 0x60) source = 0x06014000;
    else if (flags & 0x10) source = 0x06014800;
    else return;
    // The picture is two strips, 1024 bytes apart in both source and destination, so each is
    // copied separately and the bytes between them are untouched.
    std::memmove(HlvPtr<u8>(kHeaderDest1), HlvPtr<u8>(source), kHeaderBytes);
    std::memmove(HlvPtr<u8>(kHeaderDest2), HlvPtr<u8>(source + 1024), kHeaderBytes);
}
