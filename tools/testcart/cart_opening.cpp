// The test cartridge's boot screens, opening and intro monologue.
#include "tools/testcart/cart_opening.h"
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
#include "tools/testcart/testcart.h"

namespace {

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
    for (int n = 0; n < count; n++) memset(&tiles[(size_t)n * 32], n | n << 4, 32);
    return tiles;
}

// A tilemap block (width - 1, height - 1, then the rows from the bottom one up).
struct Tilemap {
    int width, height;
    std::vector<u16> entries;   // row by row from the top
    Tilemap(int w, int h) : width(w), height(h), entries((size_t)w * h, 0) {}
    u16& at(int x, int y) { return entries[(size_t)y * width + x]; }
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

void PutColours(u8* image, u32 address, int count, u16 (*colour)(int)) {
    for (int k = 0; k < count; k++) CartPut16(image, address + 2 * k, colour(k));
}

void WriteBootScreens(u8* image) {
    Tilemap text(30, 20), prompt(30, 20), kaldrin(30, 20), tessaryn(30, 20);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++) {
            if ((x + y) % 3 == 0) text.at(x, y) = 1;
            if ((y == 16 || y == 17) && x >= 8 && x <= 21) prompt.at(x, y) = 3;
            if (x >= 10 && x < 20 && y >= 7 && y < 13) kaldrin.at(x, y) = 2;
        }
    for (int b = 0; b < 3; b++)
        for (int y = 8; y < 12; y++)
            for (int x = 5 + 8 * b; x < 9 + 8 * b; x++) tessaryn.at(x, y) = (u16)(1 | b << 12);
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
    void Add(s16 op, const std::string& routine) {
        u32 word = 0;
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
    void Plain(s16 op, s16 arg, u32 word = 0) { cmds.push_back({op, arg, word}); }
};

std::vector<ScriptCmd> OpAnimScript() {
    ScriptBuilder s;
    s.Plain(PROC_OP_SLEEP, 0);
    s.Call("OpAnimInit");
    s.Plain(PROC_OP_SLEEP, 1);
    s.Call("SetupOpAnimWorldMapfx");
    s.Add(PROC_OP_NEW_CHILD, "ProcScr_OpAnimBLDALPHA");
    s.Add(PROC_OP_WHILE_ROUTINE, "OpAnimBldAlphaExists");
    s.Call("OpAnimUpdateScreen1");
    s.Repeat("OpAnimWorldMapfxMain");
    s.Call("OpAnimSetupCharacterScene");
    s.Plain(PROC_OP_SLEEP, 8);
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
    s.Plain(PROC_OP_LABEL, kOpAnimSkipLabel);
    s.Call("OpAnimCleanup");
    s.Plain(PROC_OP_DELETE, 0);
    return s.cmds;
}

void PutScript(u8* image, u32 address, const std::vector<ScriptCmd>& cmds) {
    for (size_t i = 0; i < cmds.size(); i++) {
        CartPut16(image, address + 8 * (u32)i, (u16)cmds[i].op);
        CartPut16(image, address + 8 * (u32)i + 2, (u16)cmds[i].arg);
        CartPut32(image, address + 8 * (u32)i + 4, cmds[i].word);
    }
}

u16 WorldMapColour(int k) { return (u16)(k == 0 ? 0 : (k * 2) << 5 | 0x0010); }
u16 FogColour(int k) { return (u16)(k == 0 ? 0 : 0x5294 + k); }
u16 SpriteColour(int k) { return (u16)(k == 0 ? 0 : 0x001F - k); }

void WriteOpening(u8* image) {
    PutScript(image, kRomProcScrOpAnim, OpAnimScript());
    // The two BG2 fades the script starts: pauses of their own.
    const std::vector<ScriptCmd> fade = {{PROC_OP_SLEEP, 60, 0}, {PROC_OP_DELETE, 0, 0}};
    PutScript(image, kRomProcScrOpAnimBg2FadeFromDark, fade);
    PutScript(image, kRomProcScrOpAnimBg2FadeToDark, fade);

    // The world map: diagonal stripes of tiles 1-3 over 32 x 32; the fog a checkerboard of tile 1.
    std::vector<u8> map(0x800), fog(0x800);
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
    // and 4 in turn; the other sets two tiles.
    for (const auto& s : sprites) {
        int count = s[0] == kRomImgOpAnimSplitLine ? 8 : s[0] == kRomImgOpAnimTavLiressaName ? 64 : 2;
        std::vector<u8> tiles((size_t)count * 32);
        for (int n = 0; n < count; n++) {
            u8 c = (u8)(count == 8 ? 2 : count == 64 ? 3 + n % 2 : n);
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
        u32 tilesEnd = k + 1 < kOpSubtitleSlides ? gOpSubtitleGfxLut[k + 1].tiles : gOpSubtitleGfxLut[0].tilemap;
        PutPacked(image, slide.tiles, tiles, tilesEnd);
        Tilemap map(30, 20);
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 30; x++) {
                bool band = k == 2 ? x >= 10 && x < 20 && y >= 8 && y < 12 : (y == 2 * k + 2 || y == 2 * k + 3) && x >= 3 && x <= 26;
                if (band) map.at(x, y) = 1;
            }
        u32 mapEnd = k + 1 < kOpSubtitleSlides ? gOpSubtitleGfxLut[k + 1].tilemap : kRomProcScrOpAnimBg2FadeFromDark;
        PutPacked(image, slide.tilemap, map.Block(), mapEnd);
    }
    std::vector<u8> flareTiles(3 * 64, 0);
    memset(&flareTiles[64], 17, 64);
    memset(&flareTiles[128], 18, 64);
    PutPacked(image, kRomImgChapterIntroLensFlare, flareTiles, kRomTsaClassReelLensFlare);
    Tilemap flare(16, 16);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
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
        u8 top = (u8)(1 + c % 15), bottom = (u8)(1 + c / 15);
        memset(&tiles[(size_t)c * 32], top | top << 4, 16);
        memset(&tiles[(size_t)c * 32 + 16], bottom | bottom << 4, 16);
    }
    return tiles;
}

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
        const u32 tileEnds[] = {art->figureMap, art->blur1Map, art->blur2Map, art->blur3Map, art->rightTiles,
                                art->leftMap};
        for (int i = 0; i < 6; i++) PutPacked(image, tiles[i], ColumnTiles(), tileEnds[i]);
        const u32 maps[] = {art->figureMap, art->blur1Map, art->blur2Map, art->blur3Map, art->leftMap, art->rightMap};
        const u32 mapEnds[] = {art->blur1Tiles, art->blur2Tiles, art->blur3Tiles, art->leftTiles, art->rightMap,
                               art->palette};
        for (int i = 0; i < 6; i++) PutPacked(image, maps[i], ColumnMap(i == 5 ? 256 : 0), mapEnds[i]);
        for (int b = 0; b < 11; b++) PutColours(image, art->palette + 32 * b, 16, LordColour);
    }
    PutPacked(image, kRomImgOpAnimCharacterBG, SolidTiles(2), kRomTsaOpAnimCharacterBG);
    std::vector<u8> bg(640 * 2, 0);
    for (int i = 0; i < 640; i++) bg[2 * i] = (u8)((i % 32 / 2 + i / 64) % 2);
    PutPacked(image, kRomTsaOpAnimCharacterBG, bg, kRomPalOpAnimCharacterBG);
    PutColours(image, kRomPalOpAnimCharacterBG, 16, CharacterBgColour);
}

}  // namespace

void WriteTestCartOpening(u8* image) {
    WriteBootScreens(image);
    WriteOpening(image);
    WriteLords(image);
    WriteMonologue(image);
}
