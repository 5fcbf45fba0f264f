// The test cartridge's boot screens, opening and intro monologue.
#include "tools/testcart/cart_opening.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "game/engine/proc.h"
#include "game/opening/boot_screens.h"
#include "game/opening/monologue.h"
#include "game/opening/opanim.h"
#include "game/opening/opanim_lords.h"
#include "game/opening/opanim_scroll.h"
#include "tools/testcart/testcart.h"

namespace {

// Packs the data as LZ77 and writes it only if the packed bytes stop at or before end, which is
// exclusive. Callers pass the start of whatever lies next in the image, so a picture that outgrows
// its place ends the program with code 1 instead of overwriting its neighbour. The packed size is
// what counts, so new pixel contents alone can trip the check even when the tile count is
// unchanged.
void PutPacked(u8* image, u32 address, const std::vector<u8>& data, u32 end) {
    std::vector<u8> lz = CartLZ77(data.data(), (u32)data.size());
    if (address + lz.size() > end) {
        fprintf(stderr, "mkcart: opening: %zu compressed bytes at 0x%08X run past 0x%08X\n", lz.size(), address, end);
        exit(1);
    }
    CartPutBytes(image, address, lz.data(), (u32)lz.size());
}

// Count tiles: tile n solid colour n (tile 0 clear).
std::vector<u8> SolidTiles(int count) {
    std::vector<u8> tiles((size_t)count * 32);
    // Pixels take four bits, so n goes into both halves of each byte: tile 2 is 32 bytes of 0x22.
    // Keep count at 16 or below, since a larger n no longer fits in half a byte.
    for (int n = 0; n < count; n++) memset(&tiles[(size_t)n * 32], n | n << 4, 32);
    return tiles;
}

// A tilemap block (width - 1, height - 1, then the rows from the bottom one up).
struct Tilemap {
    int width, height;
    std::vector<u16> entries;   // row by row from the top
    Tilemap(int w, int h) : width(w), height(h), entries((size_t)w * h, 0) {}
    u16& at(int x, int y) { return entries[(size_t)y * width + x]; }
    // Entries go out low byte first. A 30 x 20 map gives 1,202 bytes: 29, 19, then row 19 up to
    // row 0. Each side is stored less one in a single byte, so 256 is the largest that fits. The
    // maps built as plain byte vectors further down have no such header and run from the top row.
    std::vector<u8> Block() const {
        std::vector<u8> out = {(u8)(width - 1), (u8)(height - 1)};
        for (int y = height - 1; y >= 0; y--)
            for (int x = 0; x < width; x++) {
                u16 e = entries[(size_t)y * width + x];
                out.push_back((u8)e);
                out.push_back((u8)(e >> 8));
            }
        return out;
    }
};

// Colours are stored raw, two bytes each, so a bank of 16 takes 32 bytes; callers that fill
// several banks step the address by 32.
void PutColours(u8* image, u32 address, int count, u16 (*colour)(int)) {
    for (int k = 0; k < count; k++) CartPut16(image, address + 2 * k, colour(k));
}

void WriteBootScreens(u8* image) {
    Tilemap text(30, 20), prompt(30, 20), kaldrin(30, 20), tessaryn(30, 20);
    // One pass fills three of the maps; cells that no condition picks stay at entry 0, the clear
    // tile. The prompt is a band on rows 16-17, columns 8-21.
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++) {
            if ((x + y) % 3 == 0) text.at(x, y) = 1;
            if ((y == 16 || y == 17) && x >= 8 && x <= 21) prompt.at(x, y) = 3;
            if (x >= 10 && x < 20 && y >= 7 && y < 13) kaldrin.at(x, y) = 2;
        }
    // Three 4 x 4 blocks of the same tile at columns 5, 13 and 21. Only the palette bank in bits
    // 12-15 differs (entries 0x0001, 0x1001, 0x2001), so each block shows its own one of the three
    // banks written below.
    for (int b = 0; b < 3; b++)
        for (int y = 8; y < 12; y++)
            for (int x = 5 + 8 * b; x < 9 + 8 * b; x++) tessaryn.at(x, y) = (u16)(1 | b << 12);
    // Each limit is the address of the next item: map, then tiles, then palette. If an address
    // moves, the limit of the item before it moves too.
    PutPacked(image, kRomTsaGameIntroKaldrin, kaldrin.Block(), kRomImgGameIntroKaldrin);
    PutPacked(image, kRomImgGameIntroKaldrin, SolidTiles(4), kRomPalGameIntroKaldrin);
    PutColours(image, kRomPalGameIntroKaldrin, 16, TestCartKaldrinColour);
    PutPacked(image, kRomTsaTessaryn, tessaryn.Block(), kRomImgTessaryn);
    PutPacked(image, kRomImgTessaryn, SolidTiles(4), kRomPalTessaryn);
    for (int b = 0; b < 3; b++)
        for (int k = 0; k < 16; k++) CartPut16(image, kRomPalTessaryn + 32 * b + 2 * k, TestCartTessarynColour(b, k));
    PutPacked(image, kRomTsaOpAnimHealthSafetyScreenBG1, text.Block(), kRomTsaOpAnimHealthSafetyScreenBG0);
    PutPacked(image, kRomTsaOpAnimHealthSafetyScreenBG0, prompt.Block(), kRomImgOpAnimHealthSafetyScreen);
    PutPacked(image, kRomImgOpAnimHealthSafetyScreen, SolidTiles(4), kRomPalOpAnimHealthSafetyScreen);
    PutColours(image, kRomPalOpAnimHealthSafetyScreen, 16, TestCartHealthSafetyColour);
}

// The opening's script in its step order. Routine words are the handheld's, one for each
// routine in the order the script first names it; the built steps' words have rows in
// test-relocs.txt, the others are left alone and skipped.
struct ScriptCmd {
    s16 op, arg;
    u32 word;
};

struct ScriptBuilder {
    std::vector<ScriptCmd> cmds;
    std::vector<std::string> names;
    // Gives a routine name its word by its place in names, so a repeated name gets the same word
    // again. The first name, OpAnimInit, gets 0x0807B001 and the second, SetupOpAnimWorldMapfx,
    // 0x0807B011. A new name put in mid-script shifts the word of every name first used after it,
    // and the relocation rows must follow.
    void Add(s16 op, const std::string& routine) {
        u32 word = 0;
        // The bound is one past the last name on purpose: on that extra turn the name is appended,
        // then matches itself, so the loop ends through the break with word set.
        for (size_t i = 0; i <= names.size(); i++) {
            if (i == names.size()) names.push_back(routine);
            if (names[i] == routine) {
                word = 0x0807B001 + 0x10 * (u32)i;
                break;
            }
        }
        cmds.push_back({op, 0, word});
    }
    void Call(const std::string& routine) { Add(PROC_OP_CALL_ROUTINE, routine); }
    void Repeat(const std::string& routine) { Add(PROC_OP_LOOP_ROUTINE, routine); }
    // For commands whose word is not a numbered routine: sleeps, the label, the end, and child
    // scripts given by their address in the image.
    void Plain(s16 op, s16 arg, u32 word = 0) { cmds.push_back({op, arg, word}); }
};

// Builds the whole sequence as 150 commands, 1,200 bytes once PutScript has written them. The
// order of the calls matters twice: it is the order of the steps and it decides each routine's
// word.
std::vector<ScriptCmd> OpAnimScript() {
    ScriptBuilder s;
    s.Plain(PROC_OP_SLEEP, 0);
    s.Call("OpAnimInit");
    s.Plain(PROC_OP_SLEEP, 1);
    s.Call("SetupOpAnimWorldMapfx");
    // This child script goes through Add and so takes a numbered word like a routine. The two BG2
    // fades below pass real image addresses instead, because WriteOpening writes those scripts
    // itself.
    s.Add(PROC_OP_NEW_CHILD, "ProcScr_OpAnimBLDALPHA");
    s.Add(PROC_OP_WHILE_ROUTINE, "OpAnimBldAlphaExists");
    s.Call("OpAnimUpdateScreen1");
    s.Repeat("OpAnimWorldMapfxMain");
    s.Call("OpAnimSetupCharacterScene");
    s.Plain(PROC_OP_SLEEP, 8);
    // Both lords run the same seven steps under their own names. Tavrem has one extra, the
    // split-line latch, and his advance step is spelled differently, hence the two tests.
    for (const char* lord : {"Tavrem", "Liressa"}) {
        std::string l = lord;
        s.Repeat("OpAnimPreparefx" + l);
        if (l == "Tavrem") s.Call("NewOpAnimSplitLineLatch");
        s.Repeat("OpAnim" + l + "fxFlyIn");
        s.Call("OpAnim" + l + "SetupSplitWindow");
        s.Repeat(l == "Tavrem" ? "OpAnim1AdvanceSplitLine" : "OpAnimLiressaAdvanceSplitLine");
        s.Repeat("OpAnim" + l + "MergeShadow");
        s.Repeat("OpAnim" + l + "DisplayName");
        s.Repeat("OpAnim" + l + "Exit");
    }
    s.Repeat("OpAnimFadeToBlack");
    // The names are pasted into routine names, so the fourth entry makes OpAnimPreparefxSefra. The
    // sleep and the fade from dark belong to the first pass only; the fly-in, fly-mid and fly-out
    // steps reuse the same three words in all six.
    const char* featured[] = {"Featured1", "Featured2", "Featured3", "Sefra", "Featured5", "Featured6"};
    for (const char* f : featured) {
        std::string n = f;
        bool first = n == "Featured1";
        s.Call("OpAnimRefreshScrollingBg");
        if (first) s.Plain(PROC_OP_SLEEP, 1);
        s.Repeat("OpAnimPreparefx" + n);
        if (first) s.Plain(PROC_OP_NEW_CHILD, 0, kRomProcScrOpAnimBg2FadeFromDark);
        s.Call("OpAnimCrossfadeToCharBgInit");
        s.Repeat("OpAnimCrossfadeToCharBg");
        s.Call("OpAnimSetup" + n + "FlyIn");
        for (const char* step : {"OpAnimCharFlyIn", "OpAnimCharFlyMid", "OpAnimCharFlyOut"}) s.Repeat(step);
        s.Call("OpAnimCrossfadeToScrollBgInit");
        s.Repeat("OpAnimCrossfadeToScrollBg");
    }
    s.Call("OpAnimRefreshScrollingBg");
    s.Plain(PROC_OP_NEW_CHILD, 0, kRomProcScrOpAnimBg2FadeToDark);
    s.Plain(PROC_OP_SLEEP, 16);
    s.Repeat("OpAnimScrollWait");
    s.Call("OpAnimDevilEyesInit");
    s.Repeat("OpAnimDevilEyesMain");
    s.Call("OpAnimSetScrollingBgMode");
    for (int n = 1; n <= 12; n++) {
        s.Call("OpAnimRefreshScrollingBg");
        s.Repeat("OpAnimLoadFaceGroup" + std::to_string(n));
        s.Call("OpAnimSetupFacePanelWindow");
        s.Repeat("OpAnimSlideInFaceGroup" + std::to_string(n));
    }
    s.Call("OpAnimRefreshScrollingBg");
    s.Repeat("OpAnimShiningRingFadeIn");
    s.Repeat("OpAnimFadeBgToWhite");
    s.Plain(PROC_OP_SLEEP, 30);
    // The label stands before the cleanup, so a jump to it leaves out the remaining scenes but
    // still runs OpAnimCleanup before the script ends.
    s.Plain(PROC_OP_LABEL, kOpAnimSkipLabel);
    s.Call("OpAnimCleanup");
    s.Plain(PROC_OP_DELETE, 0);
    return s.cmds;
}

// A command takes eight bytes: op at 0, arg at 2, word at 4.
void PutScript(u8* image, u32 address, const std::vector<ScriptCmd>& cmds) {
    for (size_t i = 0; i < cmds.size(); i++) {
        CartPut16(image, address + 8 * (u32)i, (u16)cmds[i].op);
        CartPut16(image, address + 8 * (u32)i + 2, (u16)cmds[i].arg);
        CartPut32(image, address + 8 * (u32)i + 4, cmds[i].word);
    }
}

// Colours are 15-bit with red in the low five bits, then green, then blue. Here red stays at 16
// and green is 2k, so colour 3 is 0x00D0.
u16 WorldMapColour(int k) { return (u16)(k == 0 ? 0 : (k * 2) << 5 | 0x0010); }
u16 FogColour(int k) { return (u16)(k == 0 ? 0 : 0x5294 + k); }
u16 SpriteColour(int k) { return (u16)(k == 0 ? 0 : 0x001F - k); }

void WriteOpening(u8* image) {
    PutScript(image, kRomProcScrOpAnim, OpAnimScript());
    // The two BG2 fades the script starts: their end routine as destructor, the set-up, the
    // fade (routine words of their own, relocated like the script's).
    for (u32 k = 0; k < 2; k++) {
        // The first fade uses 0x0807C001, 0x0807C011 and 0x0807C021, the second starts at
        // 0x0807C031. The main script's words begin at 0x0807B001 and step by 0x10; with at most
        // 150 names they stay below these, so no word is shared.
        u32 word = 0x0807C001 + 0x30 * k;
        const std::vector<ScriptCmd> fade = {{PROC_OP_SET_DESTRUCTOR, 0, word + 0x20},
                                             {PROC_OP_CALL_ROUTINE, 0, word},
                                             {PROC_OP_LOOP_ROUTINE, 0, word + 0x10},
                                             {PROC_OP_DELETE, 0, 0}};
        PutScript(image, k == 0 ? kRomProcScrOpAnimBg2FadeFromDark : kRomProcScrOpAnimBg2FadeToDark, fade);
    }

    // The world map: diagonal stripes of tiles 1-3 over 32 x 32; the fog a checkerboard of tile 1.
    std::vector<u8> map(0x800), fog(0x800);
    // Only the low byte of each entry is set, leaving bank 0. The stripes are four tiles wide
    // along the diagonal: x + y of 0-3 gives tile 1, 4-7 tile 2, 8-11 tile 3, and 12 starts again
    // at 1. The fog's squares are 2 x 2 tiles.
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            map[2 * (y * 32 + x)] = (u8)(1 + (x + y) / 4 % 3);
            fog[2 * (y * 32 + x)] = (u8)((x / 2 + y / 2) % 2);
        }
    PutPacked(image, kRomImgOpAnimWorldMap, SolidTiles(4), kRomTsaOpAnimWorldMap);
    PutPacked(image, kRomTsaOpAnimWorldMap, map, kRomPalOpAnimWorldMap);
    PutColours(image, kRomPalOpAnimWorldMap, 16, WorldMapColour);
    PutPacked(image, kRomImgOpAnimWorldMapFog, SolidTiles(2), kRomTsaOpAnimWorldMapFog);
    PutPacked(image, kRomTsaOpAnimWorldMapFog, fog, kRomPalOpAnimWorldMapFog);
    PutColours(image, kRomPalOpAnimWorldMapFog, 16, FogColour);
    const u32 sprites[][2] = {{kRomImgOpAnimSplitLine, kRomPalOpAnimSplitLine},
                              {kRomImgOpAnimSprites2, kRomPalOpAnimSprites2},
                              {kRomImgOpAnimTavLiressaName, kRomPalOpAnimTavLiressaName},
                              {kRomImgOpAnimDivlEye, kRomPalOpAnimDivlEye}};
    // The split lines' sprites are eight tiles of colour 2, the names' 64 tiles of colours 3
    // and 4 in turn, the demon eyes' 180 tiles of colours 1-15 in turn; the other set two tiles.
    for (const auto& s : sprites) {
        bool eyes = s[0] == kRomImgOpAnimDivlEye;
        int count = s[0] == kRomImgOpAnimSplitLine ? 8 : s[0] == kRomImgOpAnimTavLiressaName ? 64 : eyes ? 180 : 2;
        std::vector<u8> tiles((size_t)count * 32);
        for (int n = 0; n < count; n++) {
            // The colour is chosen by the count, not the address, so changing a count of 8 or 64
            // above also drops that set to the last case, where the colour is n itself and fits
            // only below 16. The eyes' 1 + n % 15 never gives 0, which would be clear.
            u8 c = (u8)(eyes ? 1 + n % 15 : count == 8 ? 2 : count == 64 ? 3 + n % 2 : n);
            memset(&tiles[(size_t)n * 32], c | c << 4, 32);
        }
        PutPacked(image, s[0], tiles, s[1]);
        PutColours(image, s[1], 16, SpriteColour);
    }
}

// The monologue's slides: slide k is two tiles (tile 1 solid colour k + 1 of the slides' bank)
// and a 30 x 20 map with a band of tile 1 on rows 2k + 2 and 2k + 3, columns 3 to 26 (the title
// slide a 10 x 4 block at (10, 8)); the lens flare a 16 x 16 map of tile 1 ringed by tile 2.
u16 SlideColour(int k) { return (u16)(k == 0 ? 0 : (k * 4) | (31 - k * 4) << 10); }
u16 FlareColour(int k) { return (u16)(k == 0 ? 0 : 0x7FE0 - k); }

void WriteMonologue(u8* image) {
    PutColours(image, kRomPalOpSubtitle, 16, SlideColour);
    for (int k = 0; k < kOpSubtitleSlides; k++) {
        const OpSubtitleSlide& slide = gOpSubtitleGfxLut[k];
        std::vector<u8> tiles(64, 0);
        memset(&tiles[32], (k + 1) | (k + 1) << 4, 32);
        // All the slides' tiles lie together, followed by all their maps, so the last slide's
        // tiles must end where the first slide's map starts. The limits hold only while the table
        // lists both in rising address order.
        u32 tilesEnd = k + 1 < kOpSubtitleSlides ? gOpSubtitleGfxLut[k + 1].tiles : gOpSubtitleGfxLut[0].tilemap;
        PutPacked(image, slide.tiles, tiles, tilesEnd);
        Tilemap map(30, 20);
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 30; x++) {
                // Slide 0 has its band on rows 2-3 and slide 1 on rows 4-5; slide 2 is the title
                // slide with the block.
                bool band = k == 2 ? x >= 10 && x < 20 && y >= 8 && y < 12 : (y == 2 * k + 2 || y == 2 * k + 3) && x >= 3 && x <= 26;
                if (band) map.at(x, y) = 1;
            }
        u32 mapEnd = k + 1 < kOpSubtitleSlides ? gOpSubtitleGfxLut[k + 1].tilemap : kRomProcScrOpAnimBg2FadeFromDark;
        PutPacked(image, slide.tilemap, map.Block(), mapEnd);
    }
    std::vector<u8> flareTiles(3 * 64, 0);
    // These tiles have one byte a pixel, 64 bytes a tile, unlike the 32-byte tiles elsewhere here;
    // colours 17 and 18 would not fit in four bits.
    memset(&flareTiles[64], 17, 64);
    memset(&flareTiles[128], 18, 64);
    PutPacked(image, kRomImgChapterIntroLensFlare, flareTiles, kRomTsaClassReelLensFlare);
    Tilemap flare(16, 16);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            // Squared distance from cell (8, 8): (11, 8) gives 9 and tile 1, (13, 8) gives 25 and
            // tile 2, (8, 15) gives 49 and stays clear.
            int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            flare.at(x, y) = d < 16 ? 1 : d < 40 ? 2 : 0;
        }
    PutPacked(image, kRomTsaClassReelLensFlare, flare.Block(), kRomPalChapterIntroLensFlare);
    for (int b = 0; b < 3; b++) PutColours(image, kRomPalChapterIntroLensFlare + 32 * b, 16, FlareColour);
}

// The lord scenes: each picture a 32 x 20 map whose entry in column c is tile c (the right
// half's tile 256 + c), tile c showing colour 1 + c % 15 over its top half and 1 + c / 15
// below; the background two tiles, its map a checkerboard.
std::vector<u8> ColumnTiles() {
    std::vector<u8> tiles(32 * 32);
    for (int c = 0; c < 32; c++) {
        // The two colours together identify the column: c = 15 * (bottom - 1) + (top - 1). Column
        // 2 shows 3 over 1 and column 17 shows 3 over 2, so a picture shifted by 15 columns still
        // looks different.
        u8 top = (u8)(1 + c % 15), bottom = (u8)(1 + c / 15);
        memset(&tiles[(size_t)c * 32], top | top << 4, 16);
        memset(&tiles[(size_t)c * 32 + 16], bottom | bottom << 4, 16);
    }
    return tiles;
}

// 640 entries are 32 x 20 cells, 1,280 bytes. With base 256, cell 33 is column 1 of the second row
// and holds 257, bytes 0x01 0x01.
std::vector<u8> ColumnMap(u16 base) {
    std::vector<u8> map(640 * 2);
    for (int i = 0; i < 640; i++) {
        u16 e = (u16)(base + i % 32);
        map[2 * i] = (u8)e;
        map[2 * i + 1] = (u8)(e >> 8);
    }
    return map;
}

u16 LordColour(int k) { return (u16)(k == 0 ? 0 : (k * 2) << 10 | (31 - k) << 5); }
u16 CharacterBgColour(int k) { return (u16)(k == 0 ? 0 : 0x0200 | k); }

void WriteLords(u8* image) {
    for (const OpAnimLordArt* art : {&kOpAnimTavremArt, &kOpAnimLiressaArt}) {
        const u32 tiles[] = {art->figureTiles, art->blur1Tiles, art->blur2Tiles, art->blur3Tiles, art->leftTiles,
                             art->rightTiles};
        // Entry i limits tiles[i], so the two lists must keep the same order. The figure and the
        // blurs each have their map right after their tiles, but the halves lie as left tiles,
        // right tiles, left map, right map, then the palette.
        const u32 tileEnds[] = {art->figureMap, art->blur1Map, art->blur2Map, art->blur3Map, art->rightTiles,
                                art->leftMap};
        for (int i = 0; i < 6; i++) PutPacked(image, tiles[i], ColumnTiles(), tileEnds[i]);
        const u32 maps[] = {art->figureMap, art->blur1Map, art->blur2Map, art->blur3Map, art->leftMap, art->rightMap};
        const u32 mapEnds[] = {art->blur1Tiles, art->blur2Tiles, art->blur3Tiles, art->leftTiles, art->rightMap,
                               art->palette};
        // Index 5 is the right half's map, the only one whose entries start at tile 256.
        for (int i = 0; i < 6; i++) PutPacked(image, maps[i], ColumnMap(i == 5 ? 256 : 0), mapEnds[i]);
        for (int b = 0; b < 11; b++) PutColours(image, art->palette + 32 * b, 16, LordColour);
    }
    PutPacked(image, kRomImgOpAnimCharacterBG, SolidTiles(2), kRomTsaOpAnimCharacterBG);
    std::vector<u8> bg(640 * 2, 0);
    // Squares of 2 x 2 tiles: i % 32 / 2 counts column pairs and i / 64 row pairs.
    for (int i = 0; i < 640; i++) bg[2 * i] = (u8)((i % 32 / 2 + i / 64) % 2);
    PutPacked(image, kRomTsaOpAnimCharacterBG, bg, kRomPalOpAnimCharacterBG);
    PutColours(image, kRomPalOpAnimCharacterBG, 16, CharacterBgColour);
}


// The second half. The background's strips from the first on, each a compressed strip of 32
// tiles (tile j solid colour 1 + (r + j / 6) % 15 for row r) and its 30 raw entries in bank r % 8;
// the featured characters' halves as the lords' pictures, a palette each; each face 120 tiles
// of one colour (the shadow colour 1), a 64 x 64 sprite; the windows two sprites each.
u16 ScrollColour(int k) { return (u16)(k == 0 ? 0 : (k * 2) | (k % 4) << 12); }
u16 RingColour(int k) { return (u16)(k == 0 ? 0 : 0x7C00 | k << 5); }
u16 ShadowColour(int k) { return (u16)(k == 0 ? 0 : 0x0842); }

std::vector<u8> OneColourTiles(int count, int colour) {
    std::vector<u8> tiles((size_t)count * 32, (u8)(colour | colour << 4));
    return tiles;
}

// Lays the strips end to end, each one's place depending on the packed size of those before it.
// The walk starts with the highest row number and goes down to row 0.
void WriteScrollingBg(u8* image) {
    u32 at = kRomImgOpAnimScrollingBgFirst;
    for (int k = 0; k < kOpAnimScrollRows; k++) {
        int row = kOpAnimScrollRows - 1 - k;
        std::vector<u8> tiles(32 * 32);
        for (int j = 0; j < 32; j++) {
            int c = 1 + (row + j / 6) % 15;
            memset(&tiles[(size_t)j * 32], c | c << 4, 32);
        }
        std::vector<u8> lz = CartLZ77(tiles.data(), (u32)tiles.size());
        // The first map has a fixed address, which also limits the first strip. Later maps follow
        // their strip, rounded up to a multiple of four: 109 packed bytes put the map 112 bytes
        // on. The strip is packed here only to learn its size, and PutPacked packs it again.
        u32 map = k == 0 ? kRomTsaOpAnimScrollingBgFirst : at + (((u32)lz.size() + 3) & ~3u);
        PutPacked(image, at, tiles, map);
        for (int j = 0; j < 30; j++) CartPut16(image, map + 2 * j, (u16)((row % 8) << 12 | j));
        // 30 entries of two bytes; 60 is a multiple of four, so the next strip keeps the
        // alignment.
        at = map + 60;
    }
    // From the second strip on, PutPacked's limit is worked out from the strip's own size and
    // cannot fail, so this is the check that holds the whole run within its space.
    if (at > kRomPalOpAnimScrollingBg) {
        fprintf(stderr, "mkcart: opening: the scrolling background runs past its palette\n");
        exit(1);
    }
    for (int b = 0; b < 8; b++) PutColours(image, kRomPalOpAnimScrollingBg + 32 * b, 16, ScrollColour);
    PutPacked(image, kRomImgOpAnimShiningRing, SolidTiles(3), kRomTsaOpAnimShiningRing);
    for (int blinking = 0; blinking < 2; blinking++) {
        std::vector<u8> ring(640 * 2);
        for (int i = 0; i < 640; i++) {
            // The ring covers cells 6 up to but not including 8 from (15, 10). Cell (21, 10) has d
            // = 36 and holds 0x8001 in the plain map, 0x8002 in the blinking one; the others hold
            // tile 0 in the same bank, 8.
            int x = i % 32, y = i / 32, d = (x - 15) * (x - 15) + (y - 10) * (y - 10);
            u16 e = (u16)(0x8000 | (d >= 36 && d < 64 ? 1 + blinking : 0));
            ring[2 * i] = (u8)e;
            ring[2 * i + 1] = (u8)(e >> 8);
        }
        PutPacked(image, blinking ? kRomTsaOpAnimShiningRingBlinking : kRomTsaOpAnimShiningRing, ring,
                  blinking ? kRomPalOpAnimShiningRing : kRomTsaOpAnimShiningRingBlinking);
    }
    for (int b = 0; b < 4; b++) PutColours(image, kRomPalOpAnimShiningRing + 32 * b, 16, RingColour);
}

void WriteFeatured(u8* image) {
    for (int n = 0; n < 6; n++) {
        const OpAnimFeatured& c = kOpAnimFeatured[n];
        PutPacked(image, c.leftTiles, ColumnTiles(), c.rightTiles);
        PutPacked(image, c.rightTiles, ColumnTiles(), c.leftMap);
        PutPacked(image, c.leftMap, ColumnMap(0), c.rightMap);
        // The right half's map has little room: every entry tile 257 (0x0101), run-length packed.
        std::vector<u8> right = {0x30, 0x00, 0x05, 0x00};   // 1,280 bytes
        // In this run-length format a flag byte with the top bit set repeats the next byte (low
        // seven bits + 3) times: 0xFF gives 127 + 3 = 130 and 0xEB gives 107 + 3 = 110. 9 * 130 +
        // 110 = 1,280, which must equal the size in the header.
        for (int run = 0; run < 9; run++) right.insert(right.end(), {0xFF, 0x01});   // 130 each
        right.insert(right.end(), {0xEB, 0x01});                                    // the last 110
        // Written directly, since PutPacked would pack the finished stream again as LZ77.
        CartPutBytes(image, c.rightMap, right.data(), (u32)right.size());
        // The brightening channel goes by n % 3 (red, green, blue), and the low bits carry n + 1
        // to mark characters that share one. For n = 4, k = 3 this is 6 << 5 | 10 = 0x00CA.
        for (int b = 0; b < 11; b++)
            for (int k = 0; k < 16; k++)
                CartPut16(image, c.palette + 32 * b + 2 * k, (u16)(k == 0 ? 0 : (k * 2) << (5 * (n % 3)) | (n + 1) << 1));
    }
    PutPacked(image, kRomImgOpAnimGenericCharacterBG, SolidTiles(3), kRomTsaOpAnimGenericCharacterBG);
    std::vector<u8> bg(640 * 2, 0);
    for (int i = 0; i < 640; i++) {
        u16 e = (u16)(0x2000 + 1 + (i % 32 / 4 + i / 128) % 2);   // tile 257-258 once moved down
        bg[2 * i] = (u8)e;
        bg[2 * i + 1] = (u8)(e >> 8);
    }
    PutPacked(image, kRomTsaOpAnimGenericCharacterBG, bg, kOpAnimTavremArt.figureTiles);
}

void WriteFaces(u8* image) {
    // Gathers the start of every face item, with the shadow palette and the split-line image as
    // further bounds, because the faces' order in the tables need not be their order in the image.
    std::vector<u32> starts = {kRomPalOpAnimFaceShadow, kRomImgOpAnimSplitLine};
    for (const OpAnimFaceGroupArt& g : kOpAnimFaceGroupArt)
        for (int k = 0; k < g.count; k++)
            starts.insert(starts.end(), {g.faces[k].image, g.faces[k].palette, g.faces[k].shadow});
    std::sort(starts.begin(), starts.end());
    // Finds the first start strictly above a, so an address listed twice does not limit itself to
    // no room. Some start must lie above every address asked for, or there is nothing to
    // dereference; the split-line image serves as that last bound.
    auto next = [&](u32 a) { return *std::upper_bound(starts.begin(), starts.end(), a); };
    PutColours(image, kRomPalOpAnimFaceShadow, 16, ShadowColour);
    for (int n = 0; n < 12; n++) {
        const OpAnimFaceGroupArt& g = kOpAnimFaceGroupArt[n];
        for (int k = 0; k < g.count; k++) {
            const OpAnimFace& f = g.faces[k];
            // Adding k to the group number gives neighbouring faces of a group different colours:
            // group 11, face 1 gets 1 + 12 % 15 = 13.
            PutPacked(image, f.image, OneColourTiles(120, 1 + (n + k) % 15), next(f.image));
            PutPacked(image, f.shadow, OneColourTiles(120, 1), next(f.shadow));
            for (int c = 0; c < 16; c++)
                CartPut16(image, f.palette + 2 * c, (u16)(c == 0 ? 0 : (2 * n + 6) << 10 | (c * 2) << 5 | (k * 8)));
        }
    }
    const u16 face[] = {1, 0x0000, 0xC000, 0};
    for (int i = 0; i < 4; i++) CartPut16(image, kRomObjOpAnimFace + 2 * i, face[i]);
    // A count, then three attribute words per sprite. Both are in object-window mode: a 64 x 64
    // one at x = 0 and a 32 x 64 one at x = 64, together 96 x 64 pixels.
    const u16 window[] = {2, 0x0800, 0xC000, 0, 0x8800, 0xC040, 0};
    for (u32 w : kRomObjOpAnimFaceWindow)
        for (int i = 0; i < 7; i++) CartPut16(image, w + 2 * i, window[i]);
}

}  // namespace

// The steps share nothing but the image, and none reads back what another wrote. There is no
// result to test: data that does not fit ends the program from inside the step.
void WriteTestCartOpening(u8* image) {
    WriteBootScreens(image);
    WriteOpening(image);
    WriteLords(image);
    WriteMonologue(image);
    WriteScrollingBg(image);
    WriteFeatured(image);
    WriteFaces(image);
}
