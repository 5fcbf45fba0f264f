// The class reel: the reel proc that walks the class set, the class-name intro (letters, weapon
// icons, lens flare and burst) and the GetClassReelName / font helpers the panel shares.
#include "game/opening/classreel.h"
#include <cstdio>
#include <cstring>
#include "game/bmap/unit.h"
#include "game/engine/banimplay.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/content_asset.h"
#include "game/engine/util.h"
#include "game/opening/boot_screens.h"
#include "game/opening/monologue.h"
#include "game/opening/opening.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Plays a set of classes one after another, driven by a small state machine in the reel proc.
// REEL_NEXT fetches an entry and starts the name intro; the intro's end sets REEL_PANEL, which
// starts the information panel; the panel's end sets REEL_NEXT again. A null entry ends the reel
// with next action 1, while a key held during a class ends it with action 0. Within the intro, one
// proc sets the timing and starts letter, icon and flare procs, which draw themselves and are sent
// to label 4 when they should fade. The letters run in a proc tree of their own, so they are
// reached through the table sClassIntroLetters.
constexpr u32 kRomImgClassReelFiligree = 0x08A360E8, kRomTsaClassReelFiligree = 0x08A36284;
constexpr u32 kRomImgClassReelNameBg = 0x08A35A3C, kRomTsaClassReelNameBg = 0x08A35FD0,
              kRomPalClassReelNameBg = 0x08A360C8;
constexpr u32 kRomPalClassReelLetters = 0x08A37300;
constexpr u32 kRomImgClassReelBigWeapons = 0x08A301B0, kRomPalClassReelBigWeapons = 0x08A30780;
constexpr u32 kObjVram = 0x06010000;
constexpr u16 kBg0 = 0x01, kBg1 = 0x02, kBg2 = 0x04, kObj = 0x10;
// REEL_WAITING means that an intro or a panel is running and will change the state when it ends.
// The panel passes REEL_NEXT as the bare number 2, so these values can't be renumbered here alone.
enum { REEL_WAITING = 1, REEL_NEXT = 2, REEL_PANEL = 3 };

static ClassReelProc* Reel(Proc* proc) { return reinterpret_cast<ClassReelProc*>(proc); }

// ---- Entries ----

static int SetStart(int set) {
    if (set < 0 || set >= kClassReelSets) {
        PortLog("[classreel] class set %d is not in the table: the whole reel (set 11) is shown\n", set);
        set = kClassReelSets - 1;
    }
    return sClassReelClassSetLut[set];
}

// The sets lie one after another in a single list and a null slot closes a set, so null is
// returned both at a set's end and past the end of the list.
const ClassReelEntry* GetClassReelEntry(int set, int position) {
    int at = SetStart(set) + position;
    if (position < 0 || at >= kClassReelPositions) return nullptr;
    return gClassReelOrderedLut[at];
}

void SetClassReelMode(int state) {
    if (Proc* proc = Proc_Find(gProcScr_opinfo)) Reel(proc)->state = (u8)state;
}

// ClassReel_Branch has already moved position past the class on show, so this looks at the entry
// after it: null there, or the end of the list, means that the current class is the last. Without
// a running reel the answer is true.
bool ClassReelIsLastEntry() {
    Proc* proc = Proc_Find(gProcScr_opinfo);
    if (!proc) return true;
    int at = SetStart(Reel(proc)->set) + Reel(proc)->position;
    return at >= kClassReelPositions || !gClassReelOrderedLut[at];
}

// Used when the caller passes no buffer. The next such call overwrites it, so its text must be
// used or copied before then.
static char sClassReelName[0x100];

// Copies the class name with a guaranteed terminator, cutting it to fit. An unknown class or a
// missing text gives an empty string.
char* GetClassReelName(int classId, char* buffer, int size) {
    const ClassData* data = GetClassData(classId);
    if (!buffer) {
        buffer = sClassReelName;
        size = (int)sizeof sClassReelName;
    }
    if (size <= 0) return buffer;
    buffer[0] = 0;
    if (!data) return buffer;
    const char* name = GetStringFromIndex(data->nameTextId);
    strncpy(buffer, name ? name : "", (size_t)size - 1);
    buffer[size - 1] = 0;
    if (char* kn = strstr(buffer, "Kn.")) {
        // "Knight" is three letters longer than "Kn.", so the copy is limited to the room before
        // the terminator: with 3 characters left, "Kni" is written. Text behind the first "Kn." is
        // dropped.
        int room = size - 1 - (int)(kn - buffer);
        int n = room < 6 ? room : 6;
        memcpy(kn, "Knight", (size_t)n);
        kn[n] = 0;
    }
    return buffer;
}

// The large class-name font: one 16 x 16 sprite a letter from a 32-tile-wide sheet (two tiles
// a letter, lower-case, upper-case, then the full stop), eight pixels wide.
static u16 sClassFontObject[53][4];
static ClassDisplayGlyph sClassDisplayFontData[53];

// Builds a glyph on first use; a null sprite pointer marks one that isn't built yet. Characters
// other than letters and the full stop return null, which the panel's name drawing treats as a
// gap.
const ClassDisplayGlyph* GetClassDisplayFontInfo(int c) {
    int index;
    if (c >= 'a' && c <= 'z') index = c - 'a';
    else if (c >= 'A' && c <= 'Z') index = 26 + c - 'A';
    else if (c == '.') index = 52;
    else return nullptr;
    ClassDisplayGlyph& g = sClassDisplayFontData[index];
    if (!g.sprite) {
        int row = index / 16, column = index % 16;
        u16* obj = sClassFontObject[index];
        obj[0] = 1;
        obj[1] = 0;                                // 16 x 16
        obj[2] = 0x4000;
        // Sixteen letters fill a row of the sheet, and a row is two tiles high, hence 64 tiles
        // from one row of letters to the next. 'A' has index 26, so row 1, column 10 and tile 84.
        obj[3] = (u16)(row * 64 + column * 2);
        g = {obj, 0, (s8)(c == '.' ? 4 : 9), 0, 0};
    }
    return &g;
}

// ---- The reel ----

static void ClassReel_Init(Proc* proc) {
    gLCDControlBuffer.dispcnt = (u16)(gLCDControlBuffer.dispcnt & ~0x0007);
    SetupBackgrounds(nullptr);
    NewEfxAnimeDrvProc();
    ResetClassReelSpell();
    ShowLayers(0);
    for (int bg = 0; bg < 4; bg++) BG_SetPosition(bg, 0, 0);
    Reel(proc)->position = 0;
    Reel(proc)->state = REEL_NEXT;
}

// Running fades and child procs are ended before the layers are hidden. Label 5 skips the music
// fade and the 60-frame sleep of the ordinary ending, since the music is already being faded here.
static void ClassReel_ButtonPress_GoToTitle(Proc* proc) {
    Proc_EndEach(ProcScr_BmFadeIN);
    Proc_EndEach(ProcScr_BmFadeOUT);
    EndAllProcChildren(proc);
    Sound_FadeOutBGM(1);
    ShowLayers(0);
    SetNextGameActionId(0);
    PortLog("[classreel] a key held: back to the title\n");
    Proc_Goto(proc, 5);
}

static void StartClassNameIntro(Proc* reel, const ClassReelEntry* entry);

// Called over and over by the script. Keys are tested while an intro or panel runs, and they count
// when held, so a press doesn't have to fall on one exact frame.
static void ClassReel_Branch(Proc* proc) {
    ClassReelProc* reel = Reel(proc);
    switch (reel->state) {
    case REEL_WAITING:
        if (gKeyStatusPtr->heldKeys & (A_BUTTON | B_BUTTON | START_BUTTON)) ClassReel_ButtonPress_GoToTitle(proc);
        break;
    case REEL_NEXT:
        reel->entry = GetClassReelEntry(reel->set, reel->position);
        if (reel->entry) {
            // Moved on before the class is shown; ClassReelIsLastEntry depends on position being
            // one ahead.
            reel->position++;
            reel->state = REEL_WAITING;
            StartClassNameIntro(proc, reel->entry);
        } else {
            SetNextGameActionId(1);
            PortLog("[classreel] the reel ends after %d classes, next action 1\n", reel->position);
            Proc_Goto(proc, 4);
        }
        break;
    case REEL_PANEL:
        // Uses the entry that REEL_NEXT stored, so intro and panel show the same class.
        StartClassAnimDisplay(proc, reel->entry);
        reel->state = REEL_WAITING;
        break;
    }
}

static void ClassReel_FadeOutBGM(Proc*) { Sound_FadeOutBGM(3); }
static void EndClassReelBgColour();

static void ClassReel_OnEnd(Proc* proc) {
    EndAllProcChildren(proc);
    EndEfxAnimeDrvProc();
    CleanupGame();
    EndClassReelBgColour();
}

// Label 4 is the ordinary ending, where the sleep gives the music time to fade. Label 5 is the
// quick way out after a key press, and both go through ClassReel_OnEnd.
const ProcCmd gProcScr_opinfo[] = {
    PROC_NAME("opinfo"),
    PROC_SLEEP(0),
    PROC_CALL(ClassReel_Init),
    PROC_REPEAT(ClassReel_Branch),
    PROC_LABEL(4),
    PROC_CALL(ClassReel_FadeOutBGM),
    PROC_SLEEP(60),
    PROC_LABEL(5),
    PROC_CALL(ClassReel_OnEnd),
    PROC_SLEEP(30),
    PROC_END,
};

// The parent is blocked until the reel ends. The set is stored after the memset, and
// ClassReel_Init leaves it alone.
void StartClassReel(int set, Proc* parent) {
    Proc* proc = Proc_StartBlocking(gProcScr_opinfo, parent);
    if (!proc) return;
    memset(proc->user, 0, sizeof proc->user);
    Reel(proc)->set = (u8)set;
    PortLog("[classreel] the reel starts with class set %d\n", set);
}

// The background colour the panel's spells may set: nothing of the reel's own keeps it.
static void EndClassReelBgColour() {}

// ---- The class-name intro ----

struct ClassIntroProc {
    u8 header[41];
    u8 length;                     // 0x29
    s16 frame;                     // 0x2A
    s16 firstX;                    // 0x2C
    u8 pad2E[2];
    Proc* icon;                    // 0x30
    Proc* reel;                    // 0x34
    const ClassReelEntry* entry;   // 0x38
};
static_assert(offsetof(ClassIntroProc, frame) == 0x2A && offsetof(ClassIntroProc, entry) == 0x38);

struct ClassIntroLetterProc {
    u8 header[41];
    u8 index;      // 0x29
    s16 frame;     // 0x2A
    s16 x;         // 0x2C
};

// The class id is written by ClassIntro_LoopIn right after the proc starts. The script's first
// sleep keeps ClassIntroIcon_Init from reading it too early.
struct ClassIntroIconProc {
    u8 header[41];
    u8 classId;    // 0x29
    s16 frame;     // 0x2A
    u8 count;      // 0x2C
    u8 bits;       // 0x2D
};

struct ClassIntroFxProc {
    u8 header[41];
    u8 pad29;
    s16 frame;     // 0x2A
};

// The running letters, by index.
static Proc* sClassIntroLetters[kClassReelNameMax];
// Letters have no link to the intro proc, so the start position is shared with them here.
static s16 sClassIntroFirstX;
static u16 sLetterObjects[kClassReelNameMax][4];

static ClassIntroProc* Intro(Proc* p) { return reinterpret_cast<ClassIntroProc*>(p); }
static ClassIntroLetterProc* Letter(Proc* p) { return reinterpret_cast<ClassIntroLetterProc*>(p); }

extern const ProcCmd gProcScr_ClassIntro_FlareFX[];

// Three values for each background: tile data offset, map offset and a third that is 0 throughout.
// BG0 and BG1 share the tiles at 0, while the lens flare's BG2 reads from 0x8000; the loads in
// ClassIntro_Init follow this.
static const u16 gBgConfig_ClassIntro[12] = {0, 0x6000, 0, 0, 0x6800, 0, 0x8000, 0x7000, 0, 0x8000, 0x7800, 0};

// Finds an image by the character's decimal code, so 'A' asks for Img_ClassReelLetter_65. The
// result can still be null if the X is missing too, and the caller then skips the letter.
static const void* LetterImage(u8 code) {
    char symbol[32];
    snprintf(symbol, sizeof symbol, "Img_ClassReelLetter_%u", code);
    const void* image = FindContentAsset(symbol);
    if (!image) {
        PORT_LOG_LIMITED(8, "[classreel] no letter image for code %u: the X is drawn\n", code);
        image = FindContentAsset("Img_ClassReelLetter_88");
    }
    return image;
}

// Loads all the graphics of the intro before its first animation step. The order of the loads
// matters where gGenericBuffer is used: each unpacking overwrites the one before, so its content
// is copied out at once.
static void ClassIntro_Init(Proc* proc) {
    ClassIntroProc* intro = Intro(proc);
    SetupBackgrounds(gBgConfig_ClassIntro);
    // Video mode 1 makes BG2 an affine background, which the lens flare needs.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x0007) | 1);
    SetBackgroundScreenSize(2, 1);
    const int priorities[4] = {3, 3, 0, 3};
    for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, priorities[bg]);
    // BG0 is left out here and appears with the flare. BG2 is on, but its blend weight of 0 keeps
    // it invisible for now.
    ShowLayers(kBg1 | kBg2 | kObj);
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(1, 1, 0, 0, 1);
    memset(sClassIntroLetters, 0, sizeof sClassIntroLetters);
    intro->icon = nullptr;
    BG_Fill(BG_GetMapBuffer(0), 0);
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalClassReelLetters), 0x200, 32);

    char name[64];
    GetClassReelName(intro->entry->classId, name, (int)sizeof name);
    int length = (int)strlen(name);
    if (length > kClassReelNameMax) {
        PortLog("[classreel] class %d's name \"%s\" is longer than %d letters: cut\n", intro->entry->classId, name,
                kClassReelNameMax);
        length = kClassReelNameMax;
    }
    intro->length = (u8)length;
    for (int i = 0; i < length; i++) {
        const void* image = LetterImage((u8)name[i]);
        if (!image) continue;
        Decompress(image, gGenericBuffer);
        // 2 x 4 tiles into a 32-tile-wide sheet at tile 2i.
        for (int row = 0; row < 4; row++)
            memcpy(HlvPtr<u8>(kObjVram + 64 * i + row * 32 * 32), gGenericBuffer + row * 64, 64);
    }
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalClassReelBigWeapons), 0x200 + 14 * 32, 2 * 32);
    // 0x6000 bytes into sprite memory is tile 768, the base tile PutClassIntroWeaponIcons counts
    // from.
    Decompress(HlvPtr<const void>(kRomImgClassReelBigWeapons), HlvPtr<void>(kObjVram + 0x6000));
    // Letters stand 12 pixels apart, so moving the start left by 6 for each letter keeps the
    // middle of the name in place. Eight letters start at 64.
    intro->firstX = (s16)(112 - 6 * length);
    sClassIntroFirstX = intro->firstX;

    Decompress(HlvPtr<const void>(kRomImgClassReelFiligree), HlvPtr<void>(HLV_VRAM_BASE));
    Decompress(HlvPtr<const void>(kRomTsaClassReelFiligree), gGenericBuffer);
    CallARM_FillTileRect(BG_GetMapBuffer(0) + 7 * 32, gGenericBuffer, 0x4000);
    // 0x800 bytes are 64 tiles, which is the 0x40 in the fill value 0x5040 below; the 5 is the
    // palette bank loaded after it. The filigree lies in front of these tiles from 0.
    Decompress(HlvPtr<const void>(kRomImgClassReelNameBg), HlvPtr<void>(HLV_VRAM_BASE + 0x800));
    Decompress(HlvPtr<const void>(kRomTsaClassReelNameBg), gGenericBuffer);
    CallARM_FillTileRect(BG_GetMapBuffer(1), gGenericBuffer, 0x5040);
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalClassReelNameBg), 5 * 32, 32);
    Decompress(HlvPtr<const void>(kRomImgChapterIntroLensFlare), HlvPtr<void>(HLV_VRAM_BASE + 0x8000));
    Decompress(HlvPtr<const void>(kRomTsaClassReelLensFlare), gGenericBuffer);
    PutAffineBgTsa(reinterpret_cast<u8*>(BG_GetMapBuffer(2)), gGenericBuffer, 0, 5);
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalChapterIntroLensFlare), 0, 3 * 32);
    BG_EnableSyncByMask(0xF);
    intro->frame = 0;
}

// The letter's index is set after Proc_Start; its script sleeps first, so ClassIntroLetter_Init
// sees the right one.
static void StartLetter(int index) {
    if (index < 0 || index >= kClassReelNameMax) return;
    Proc* p = Proc_Start(gProcScr_opinfoview, PROC_TREE(3));
    if (!p) return;
    Letter(p)->index = (u8)index;
    Letter(p)->frame = 0;
    sClassIntroLetters[index] = p;
}

// Letter 0 starts at frame 0 and letter 1 at frame 16, then one follows every second frame, so
// letter 3 comes at frame 20. Icons and flare start at frame 60. After 96 calls the frame is set
// back to 0 for ClassIntro_LoopOut.
static void ClassIntro_LoopIn(Proc* proc) {
    ClassIntroProc* intro = Intro(proc);
    int f = intro->frame;
    if (f == 60) {
        intro->icon = Proc_Start(gProcScr_opinfoicon, proc);
        if (intro->icon) reinterpret_cast<ClassIntroIconProc*>(intro->icon)->classId = intro->entry->classId;
        Proc_Start(gProcScr_ClassIntro_FlareFX, proc);
    }
    if (f == 0 && intro->length > 0) StartLetter(0);
    if (f >= 16 && (f & 1) == 0) {
        int i = (f - 16) / 2 + 1;
        if (i < intro->length) StartLetter(i);
    }
    if (++intro->frame >= 96) {
        intro->frame = 0;
        Proc_Break(proc);
    }
}

// Sends letter i to its fade-out at frame 3 * i and the icons at frame 20. The slot is tested
// because a letter may have failed to start.
static void ClassIntro_LoopOut(Proc* proc) {
    ClassIntroProc* intro = Intro(proc);
    int f = intro->frame;
    if (f == 20 && intro->icon) Proc_Goto(intro->icon, 4);
    if (f % 3 == 0) {
        int i = f / 3;
        if (i < intro->length && i < kClassReelNameMax && sClassIntroLetters[i]) Proc_Goto(sClassIntroLetters[i], 4);
    }
    // Goes on for 81 calls, so that letters sent late still have time to finish their fade of 33
    // calls.
    if (++intro->frame > 80) Proc_Break(proc);
}

static void ClassIntro_DisableAllExceptBg1(Proc*) { ShowLayers(kBg1); }

// Letters hang from tree 3 and not from this proc, so EndAllProcChildren misses them and those
// left are ended one by one. The loop variable is a reference so that the slot itself is cleared.
// Setting REEL_PANEL comes last and hands over to the information panel.
static void ClassIntro_OnEnd(Proc* proc) {
    EndAllProcChildren(proc);
    for (Proc*& p : sClassIntroLetters)
        if (p) {
            Proc_End(p);
            p = nullptr;
        }
    Reel(Intro(proc)->reel)->state = REEL_PANEL;
}

static void ClassIntro_FadeIn(Proc*) { NewFadeIn(16); }
static void ClassIntro_FadeToBlack(Proc*) { StartMidFadeToBlack(); }

// The intro stays fully shown during the 60-frame sleep between the two loops.
const ProcCmd gProcScr_opinfoenter[] = {
    PROC_NAME("opinfoenter"),
    PROC_CALL(ClassIntro_FadeIn),
    PROC_WHILE_EXISTS(ProcScr_BmFadeIN),
    PROC_SLEEP(1),
    PROC_CALL(ClassIntro_Init),
    PROC_REPEAT(ClassIntro_LoopIn),
    PROC_SLEEP(60),
    PROC_REPEAT(ClassIntro_LoopOut),
    PROC_CALL(ClassIntro_DisableAllExceptBg1),
    PROC_CALL(ClassIntro_FadeToBlack),
    PROC_REPEAT(WaitForFade),
    PROC_LABEL(4),
    PROC_CALL(ClassIntro_OnEnd),
    PROC_END,
};

static void StartClassNameIntro(Proc* reel, const ClassReelEntry* entry) {
    Proc* p = Proc_Start(gProcScr_opinfoenter, reel);
    if (!p) return;
    memset(p->user, 0, sizeof p->user);
    Intro(p)->reel = reel;
    Intro(p)->entry = entry;
    Intro(p)->length = 0;
}

// ---- Letters ----

static s16 SinEntry(int i) { return HlvPtr<const s16>(kRomSinLookup)[i]; }

// Bank `bank` colours 1-15 = bank `from`'s colour (j + shade, at most 15).
static void ShadeBank(int bank, int from, int shade) {
    u16* pal = gPaletteBuffer;
    for (int j = 1; j < 16; j++) {
        int k = j + shade;
        pal[bank * 16 + j] = pal[from * 16 + (k > 15 ? 15 : k)];
    }
    EnablePaletteSync();
}

// Sprite banks 14 and 15 hold the weapon icons: the letters from the thirteenth on share bank 13.
static int LetterBank(int i) { return i + 1 < 13 ? i + 1 : 13; }

// Draws one letter, where w and h of 256 are normal size. The bank is shaded even when the letter
// is too flat to draw.
static void PutClassNameIntroLetter(int i, int x, int y, int w, int h, int shade) {
    ShadeBank(16 + LetterBank(i), 16, shade);
    // Also keeps h = 0, the last step of the fade-out, away from the divisions below.
    if (h <= 8) return;
    // The fade-in starts with w = 0, so the width is held at 8 or more to avoid dividing by zero.
    int sx = w < 8 ? 8 : w;
    s16 s = SinEntry(0), c = SinEntry(64);
    // The hardware matrix maps screen to sprite, so scale goes in the divisor: a smaller w gives a
    // larger entry and a narrower letter. The sine and cosine are for angle 0, which means no
    // rotation. Letter i uses matrix i, and the burst uses 21 to 23, so the two ranges must stay
    // apart.
    SetObjAffine(i, (s16)(c * 16 / sx), (s16)(-s * 16 / h), (s16)(s * 16 / sx), (s16)(c * 16 / h));
    u16* obj = sLetterObjects[i];
    obj[0] = 1;
    obj[1] = 0x8300;                 // tall, rotating, double size
    obj[2] = (u16)(0x8000 | i << 9);  // 16 x 32, matrix i
    obj[3] = 0;
    PutSprite(4, x, y, obj, 2 * i | LetterBank(i) << 12);
}

static void ClassIntroLetter_Init(Proc* proc) {
    ClassIntroLetterProc* l = Letter(proc);
    l->x = (s16)(sClassIntroFirstX + 12 * l->index);
    l->frame = 0;
}

// Over 16 calls the letter widens from nothing, slides in from 32 pixels to the left and moves
// from the ramp's end to its true colours. At frame 8 it has width 128, shade 8 and stands 16
// pixels short of its place.
static void ClassIntroLetter_FadeIn(Proc* proc) {
    ClassIntroLetterProc* l = Letter(proc);
    int v = l->frame * 16;
    int shade = 16 - v / 16;
    PutClassNameIntroLetter(l->index, l->x - 2 * shade, 24, v, 256, shade);
    if (++l->frame >= 16) {
        l->frame = 0;
        Proc_Break(proc);
    }
}

static void ClassIntroLetter_Display(Proc* proc) {
    PutClassNameIntroLetter(Letter(proc)->index, Letter(proc)->x, 24, 256, 256, 0);
}

// Stretches the letter sideways while flattening it: at frame 16 it is 384 wide, 128 high and at
// shade 8. At frame 32 the height is 0 and the proc ends.
static void ClassIntroLetter_FadeOut(Proc* proc) {
    ClassIntroLetterProc* l = Letter(proc);
    int v = l->frame * 8;
    PutClassNameIntroLetter(l->index, l->x, 24, 256 + v, 256 - v, v >> 4);
    if (v >= 256) {
        // Cleared before the proc ends, so that ClassIntro_LoopOut and ClassIntro_OnEnd don't
        // touch a proc that is gone.
        if (l->index < kClassReelNameMax) sClassIntroLetters[l->index] = nullptr;
        Proc_End(proc);
        return;
    }
    l->frame++;
}

// ClassIntroLetter_Display doesn't break its own repeat; the letter holds until ClassIntro_LoopOut
// sends it to label 4.
const ProcCmd gProcScr_opinfoview[] = {
    PROC_NAME("opinfoview"),
    PROC_SLEEP(1),
    PROC_CALL(ClassIntroLetter_Init),
    PROC_REPEAT(ClassIntroLetter_FadeIn),
    PROC_REPEAT(ClassIntroLetter_Display),
    PROC_LABEL(4),
    PROC_REPEAT(ClassIntroLetter_FadeOut),
    PROC_END,
};

// ---- Weapon icons ----

static ClassIntroIconProc* Icon(Proc* p) { return reinterpret_cast<ClassIntroIconProc*>(p); }
static const u16 kObjIcon32[] = {1, 0, 0x8000, 0};

// Collects one bit and one count for each of the eight base ranks that isn't 0. The two banks
// written by the shading are blacked out first, so that no old colours show before the fade-in.
static void ClassIntroIcon_Init(Proc* proc) {
    ClassIntroIconProc* icon = Icon(proc);
    for (int j = 0; j < 16; j++) gPaletteBuffer[4 * 16 + j] = gPaletteBuffer[(16 + 15) * 16 + j] = 0;
    EnablePaletteSync();
    icon->bits = 0;
    icon->count = 0;
    const ClassData* data = GetClassData(icon->classId);
    for (int i = 0; data && i < 8; i++)
        if (data->baseRanks[i]) {
            icon->bits |= (u8)(1 << i);
            icon->count++;
        }
    icon->frame = 0;
}

// Reads its colours from sprite bank 14, which stays unshaded, and writes them to sprite bank 15
// for the icons and to background bank 4. The filigree on BG0 uses that bank 4, so it fades
// together with the icons.
static void PutClassIntroWeaponIcons(int shade, int count, int bits) {
    for (int j = 1; j < 16; j++) {
        int k = j + shade > 15 ? 15 : j + shade;
        gPaletteBuffer[4 * 16 + j] = gPaletteBuffer[(16 + 15) * 16 + j] = gPaletteBuffer[(16 + 14) * 16 + k];
    }
    EnablePaletteSync();
    // Centres icons 32 pixels wide around x = 120: two of them stand at 88 and 120. x moves on for
    // icons that are drawn, so missing ranks leave no gap.
    int x = 120 - 16 * count;
    for (int i = 0; i < 8; i++) {
        if (!(bits & 1 << i)) continue;
        PutSprite(4, x, 80, kObjIcon32, (768 + 4 * i) | 1 << 10 | 15 << 12);
        x += 32;
    }
}

// The frame runs from 1 to 32 and the shade from 16 down to 0, one step every two calls.
static void ClassIntroIcon_FadeIn(Proc* proc) {
    ClassIntroIconProc* icon = Icon(proc);
    icon->frame++;
    PutClassIntroWeaponIcons(16 - icon->frame / 2, icon->count, icon->bits);
    if (icon->frame >= 32) {
        icon->frame = 0;
        Proc_Break(proc);
    }
}

static void ClassIntroIcon_Display(Proc* proc) { PutClassIntroWeaponIcons(0, Icon(proc)->count, Icon(proc)->bits); }

static void ClassIntroIcon_FadeOut(Proc* proc) {
    ClassIntroIconProc* icon = Icon(proc);
    icon->frame++;
    PutClassIntroWeaponIcons(icon->frame >> 1, icon->count, icon->bits);
    if (icon->frame >= 33) {
        // Takes the filigree's BG0 away once it has faded. Sprites stay on because letters may
        // still be on their way out.
        ShowLayers(kBg1 | kObj);
        Proc_End(proc);
    }
}

// Label 4 can be reached by a jump from any point of the script, so the fade-out doesn't rely on
// the fade-in having reset the count.
static void ClassIntroIcon_ResetFrame(Proc* proc) { Icon(proc)->frame = 0; }

const ProcCmd gProcScr_opinfoicon[] = {
    PROC_NAME("opinfoicon"),
    PROC_SLEEP(1),
    PROC_CALL(ClassIntroIcon_Init),
    PROC_REPEAT(ClassIntroIcon_FadeIn),
    PROC_REPEAT(ClassIntroIcon_Display),
    PROC_LABEL(4),
    PROC_CALL(ClassIntroIcon_ResetFrame),
    PROC_REPEAT(ClassIntroIcon_FadeOut),
    PROC_END,
};

// ---- Lens flare and burst ----

static ClassIntroFxProc* Fx(Proc* p) { return reinterpret_cast<ClassIntroFxProc*>(p); }
extern const ProcCmd gProcScr_ClassIntro_BurstFX[];

// The filigree's BG0 is switched on here, together with the flare. The burst is started as a child
// and waits 30 frames before it moves.
static void ClassIntroFlare_Init(Proc* proc) {
    Fx(proc)->frame = 0;
    ShowLayers(kBg0 | kBg1 | kBg2 | kObj);
    Proc_Start(gProcScr_ClassIntro_BurstFX, proc);
}

// Draws flare frames 0 to 59, then takes BG2 off the screen.
static void ClassIntroFlare_Loop(Proc* proc) {
    ClassIntroFxProc* fx = Fx(proc);
    if (fx->frame >= 60) {
        ShowLayers(kBg0 | kBg1 | kObj);
        Proc_Break(proc);
        return;
    }
    LensFlareFrame(fx->frame++);
}

static const u16 kObjBubble16[] = {1, 0x0100, 0x4000, 0};
static u16 sBubbleObjects[3][4];

// Sends three bubbles from (120, 80) to their targets and draws each a second time, mirrored
// through the point (116, 76). The first ends at (215, 17) and its mirror image at (17, 135). The
// scale falls from 288 to 16, so they shrink on the way, each by its own curve.
static void ClassIntroBurst_Loop(Proc* proc) {
    ClassIntroFxProc* fx = Fx(proc);
    static const s16 kTargets[3][2] = {{215, 17}, {192, 32}, {169, 47}};
    static const int kScaleModes[3] = {INTERPOLATE_RCUBIC, INTERPOLATE_LINEAR, INTERPOLATE_CUBIC};
    int f = fx->frame;
    s16 s = SinEntry(0), c = SinEntry(64);
    for (int k = 0; k < 3; k++) {
        int x = Interpolate(INTERPOLATE_RCUBIC, 120, kTargets[k][0], f, 70);
        int y = Interpolate(INTERPOLATE_RCUBIC, 80, kTargets[k][1], f, 70);
        int e = Interpolate(kScaleModes[k], 288, 16, f, 70);
        // Guards the divisions below against a scale of 0.
        if (e == 0) e = 1;
        SetObjAffine(21 + k, (s16)(c * 16 / e), (s16)(-s * 16 / e), (s16)(s * 16 / e), (s16)(c * 16 / e));
        memcpy(sBubbleObjects[k], kObjBubble16, sizeof kObjBubble16);
        // Bits 9 and up choose the matrix, which has to be the one set just above for this bubble.
        sBubbleObjects[k][2] = (u16)(0x4000 | (21 + k) << 9);
        PutSprite(4, x - 8, y - 8, sBubbleObjects[k], 15 << 12);
        PutSprite(4, 232 - x - 8, 152 - y - 8, sBubbleObjects[k], 15 << 12);
    }
    // Frame 70 is still drawn, so the bubbles do reach their targets.
    if (++fx->frame > 70) Proc_End(proc);
}

static void ClassIntroBurst_Init(Proc* proc) { Fx(proc)->frame = 0; }

const ProcCmd gProcScr_ClassIntro_BurstFX[] = {
    PROC_SLEEP(30),
    PROC_CALL(ClassIntroBurst_Init),
    PROC_REPEAT(ClassIntroBurst_Loop),
    PROC_END,
};

// The closing sleep keeps this proc, the burst's parent, alive for a while after the flare itself
// is done.
const ProcCmd gProcScr_ClassIntro_FlareFX[] = {
    PROC_SLEEP(1),
    PROC_CALL(ClassIntroFlare_Init),
    PROC_REPEAT(ClassIntroFlare_Loop),
    PROC_SLEEP(30),
    PROC_END,
};
