// The game-over screen.
#include "game/opening/gameover.h"
#include <cstring>
#include "game/bmap/bmstart.h"
#include "game/bmap/mu.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"

namespace {

// Shows the game-over text on BG0 above two copies of one fog picture on BG2 and BG3, which a
// child task scrolls in different directions. GameOver_Init loads everything and starts the
// palette fade; the script then fades in, waits for a key or a timeout, and fades out, with
// fadeCounter used for both fades. An HBlank handler sets the fog's blend for every line, and
// GameOverScreen_End takes it out again and leaves the display black.
constexpr int kSongGameOver = 62;
constexpr u32 kTextTiles = 0x06001000, kFogTiles = 0x06002000;
// The text may fill 0x1000 bytes before it would run into the fog tiles, and the fog the 0x2000
// bytes left of the first 0x4000-byte tile block.
constexpr u32 kTextTilesMax = kFogTiles - kTextTiles, kFogTilesMax = 0x4000 - 0x2000;
// The text's tiles start at 0x1000, and 0x1000 / 32 bytes per tile = 128.
constexpr int kTextTileBase = 128;
constexpr int kFadeInTicks = 21;
constexpr int kFadeOutTicks = 33;
constexpr int kEndLabel = 99;
constexpr u16 kKeys = 0x0001 | 0x0002 | 0x0008;   // A, B, Start

struct GameOverProc {
    u8 header[41];
    u8 pad29[3];
    s16 fadeCounter;   // 0x2C
    s16 idleCounter;   // 0x2E
};
GameOverProc* Screen(Proc* proc) { return reinterpret_cast<GameOverProc*>(proc); }

struct ScrollProc {
    u8 header[41];
    u8 pad29[3];
    s32 velocity[4];   // 0x2C: BG2 x, BG2 y, BG3 x, BG3 y (8.8)
    s16 acc[4];        // 0x3C
};
static_assert(sizeof(ScrollProc) <= 108);
ScrollProc* Scroll(Proc* proc) { return reinterpret_cast<ScrollProc*>(proc); }

const void* Asset(const char* symbol) {
    const void* data = FindContentAsset(symbol);
    if (!data) PORT_LOG_LIMITED(8, "[opening] %s: the asset table gives no place; not shown\n", symbol);
    return data;
}

// The fog: a 16 x 8-tile picture laid in four quarters; the overlay the same, mirrored.
void PutScreenFogEffect(u16* map, bool mirrored) {
    for (int r = 0; r < 8; r++)
        for (int i = 0; i < 16; i++) {
            // Mirroring needs both changes: the columns run backwards, and the flip bit 0x400
            // turns each tile round.
            int col = mirrored ? 15 - i : i;
            u16 flip = mirrored ? 0x400 : 0;
            u16 upper = (u16)((0x100 + 32 * r + i) | 4 << 12 | flip);
            // The sheet is 32 tiles wide, with the upper eight rows in columns 0-15 and the lower
            // eight in columns 16-31, hence 0x110. Together they make a 16 x 16 block, written
            // four times to fill the 32 x 32 map.
            u16 lower = (u16)((0x110 + 32 * r + i) | 4 << 12 | flip);
            for (int half = 0; half < 2; half++) {
                map[(r + 16 * half) * 32 + col] = map[(r + 16 * half) * 32 + col + 16] = upper;
                map[(r + 8 + 16 * half) * 32 + col] = map[(r + 8 + 16 * half) * 32 + col + 16] = lower;
            }
        }
}

void Scroll_Init(Proc* proc) {
    ScrollProc* p = Scroll(proc);
    const s32 velocity[4] = {46, -90, -16, -53};
    const s16 acc[4] = {1234, 5678, 6346, 8536};
    std::memcpy(p->velocity, velocity, sizeof velocity);
    std::memcpy(p->acc, acc, sizeof acc);
}

void Scroll_Loop(Proc* proc) {
    ScrollProc* p = Scroll(proc);
    // Overflow is harmless: an s16 wraps after 65536 / 256 = 256 pixels, the size of a 32-tile
    // map. BG2's x starts at 1234 (4 pixels) and reaches 1280 (5 pixels) after one step of 46.
    for (int i = 0; i < 4; i++) p->acc[i] = (s16)(p->acc[i] + p->velocity[i]);
    BG_SetPosition(2, -(p->acc[0] >> 8), -(p->acc[1] >> 8));
    BG_SetPosition(3, -(p->acc[2] >> 8), -(p->acc[3] >> 8));
}

const ProcCmd ProcScr_GameOverScreen_RandomScroll[] = {
    PROC_CALL(Scroll_Init),
    PROC_REPEAT(Scroll_Loop),
    PROC_END,
};

void GameOver_Init(Proc* proc) {
    BMapDispSuspend();
    StartBgm(kSongGameOver, nullptr);
    for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, bg);
    SetBackgroundTileDataOffset(2, 0);
    SetBackgroundTileDataOffset(3, 0);
    if (const void* img = Asset("Img_GameOverText")) DecompressBounded(img, HlvPtr<void>(kTextTiles), kTextTilesMax);
    if (const void* pal = Asset("Pal_GameOverText1")) CopyToPaletteBuffer(pal, 4 * 32, 32);
    if (const void* img = Asset("Img_ChapterIntroFog")) DecompressBounded(img, HlvPtr<void>(kFogTiles), kFogTilesMax);
    if (const void* pal = Asset("Pal_GameOverText2")) CopyToPaletteBuffer(pal, 0, 32);
    BG_SetPosition(0, 0, 0);
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_Fill(BG_GetMapBuffer(1), 0);
    if (const void* tsa = Asset("Tsa_GameOverFx")) CallARM_FillTileRect(BG_GetMapBuffer(0) + 9 * 32 + 7, tsa, kTextTileBase);
    PutScreenFogEffect(BG_GetMapBuffer(3), false);
    PutScreenFogEffect(BG_GetMapBuffer(2), true);
    BG_EnableSyncByMask(0xF);
    SetPrimaryHBlankHandler(GameOverScreenHBlank);
    // These weights are a starting value, as the HBlank handler rewrites them line by line.
    SetBlendConfig(1, 14, 14, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    MaybeResetSomePal();
    // Fades the two palette banks loaded above, 0 and 4, up from black.
    ColorFadeStep(0, 1, 0, 1);
    ColorFadeStep(4, 1, 0, 1);
    // Ten steps are taken at once, so the screen opens partly lit. GameOver_FadeIn adds 22 more
    // (21 down to -1), 32 in all, the level the fade-out starts from.
    for (int i = 0; i < 10; i++) ColorFadeTick();
    EnablePaletteSync();
    Screen(proc)->fadeCounter = kFadeInTicks;
}

void GameOver_StartScroll(Proc* proc) {
    EndAllMus();
    // A plain child, not a blocking one, because Scroll_Loop never breaks and the main script has
    // to go on beside it.
    Proc_Start(ProcScr_GameOverScreen_RandomScroll, proc);
}

void GameOver_FadeIn(Proc* proc) {
    // Takes one fade step in eight clock values, so the fade-in is slow; the fade-out steps on
    // every call.
    if (GetGameClock() & 7) return;
    ColorFadeTick();
    EnablePaletteSync();
    if (--Screen(proc)->fadeCounter < 0) Proc_Break(proc);
}

void GameOver_IdleInit(Proc* proc) { Screen(proc)->idleCounter = kGameOverIdleFrames; }

void GameOver_Idle(Proc* proc) {
    if (--Screen(proc)->idleCounter < 0 || (gKeyStatusPtr->newKeys & kKeys)) Proc_Goto(proc, kEndLabel);
}

void GameOver_BeginFadeOut(Proc* proc) {
    MaybeResetSomePal();
    ColorFadeStep(0, 1, 32, -1);
    ColorFadeStep(4, 1, 32, -1);
    Sound_FadeOutBGM(4);
    Screen(proc)->fadeCounter = kFadeOutTicks;
}

void GameOver_FadeOut(Proc* proc) {
    ColorFadeTick();
    EnablePaletteSync();
    if (--Screen(proc)->fadeCounter <= 0) Proc_Break(proc);
}

void GameOverScreen_End(Proc*) {
    SetPrimaryHBlankHandler(nullptr);
    SetSecondaryHBlankHandler(nullptr);
    MaybeResetSomePal();
    // Switches off the four backgrounds and the sprites; with colour 0 set to black, the display
    // stays black for whatever follows.
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
    PortLog("[opening] game over screen ended\n");
}

}  // namespace

int GameOverBlendForLine(int n) {
    if (n > 160) return 0;
    int d = n > 80 ? 160 - n : n;
    return d > 50 ? 16 : d / 3;
}

void GameOverScreenHBlank() {
    // HBlank comes after a line is drawn, so the value is worked out for the next one.
    int c = GameOverBlendForLine(REG_VCOUNT + 1);
    // The same weight goes to both layers: the low byte is BG2's, the high byte BG3's.
    HLV_REG16(REG_ADDR_BLDALPHA) = (u16)(c | c << 8);
}

const ProcCmd ProcScr_GameOverScreen[] = {
    PROC_NAME("GameOverScreen"),
    PROC_ONEND(GameOverScreen_End),
    PROC_CALL(GameOver_Init),
    PROC_CALL(GameOver_StartScroll),
    PROC_REPEAT(GameOver_FadeIn),
    PROC_CALL(GameOver_IdleInit),
    PROC_REPEAT(GameOver_Idle),
PROC_LABEL(kEndLabel),
    PROC_CALL(GameOver_BeginFadeOut),
    PROC_REPEAT(GameOver_FadeOut),
    PROC_END,
};

void StartGameOverScreen(Proc* parent) {
    if (parent) Proc_StartBlocking(ProcScr_GameOverScreen, parent);
    else Proc_Start(ProcScr_GameOverScreen, PROC_TREE(3));
}
