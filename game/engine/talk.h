// The dialogue engine: a conversation message read one step a frame, its printable bytes
// typed into the talk lines and its control codes (faces, pauses, A-wait, scroll, choices,
// inserts, colours) carried out; the speech bubble, the choice box and the small tasks the
// codes wait for.
#pragma once
#include "game/engine/face.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

constexpr int kTalkFaceCount = 8;
// The talk lines that fit in front of sTalkChoiceResult.
constexpr int kTalkLineMax = 3;

struct TalkState {
    const char* str;            // 0x00: string cursor
    const char* strBack;        // 0x04: where to go on after an inserted string (null: none)
    u8 printColor;              // 0x08
    u8 lineActive;              // 0x09: current line
    u8 lines;                   // 0x0A: number of lines
    u8 topLine;                 // 0x0B: the ring's first line
    u8 xText;                   // 0x0C: box position in tiles
    u8 yText;                   // 0x0D
    u8 bubbleWidth;             // 0x0E: in tiles
    u8 bubbleFace;              // 0x0F: the face slot the open bubble belongs to (255: closed)
    u8 prevFace;                // 0x10: the face that was active before (255: none)
    u8 activeFaceSlot;          // 0x11: 255 none
    u8 instantPrint;            // 0x12
    s8 printDelay;              // 0x13: frames per character
    u8 printClock;              // 0x14
    u8 lineUsed;                // 0x15
    u8 canMouthAnim;            // 0x16
    u8 flag17;                  // 0x17
    FaceProc* faces[kTalkFaceCount];  // 0x18
    void (*callback)(void);     // 0x38
    u32 number;                 // 0x3C
    char numberStr[32];         // 0x40
    char unkStr[32];            // 0x60
    u16 flags;                  // 0x80
    u8 unk82;                   // 0x82
    u8 unk83;                   // 0x83: bit 0 toggled, bit 1 set by code 0x80 0x25
};
static_assert(sizeof(TalkState) == 132);
static_assert(offsetof(TalkState, activeFaceSlot) == 0x11 && offsetof(TalkState, faces) == 0x18 &&
              offsetof(TalkState, callback) == 0x38 && offsetof(TalkState, numberStr) == 0x40 &&
              offsetof(TalkState, unkStr) == 0x60 && offsetof(TalkState, flags) == 0x80);

extern TalkState* const sTalkState;

// Talk flags.
enum : u16 {
    TALK_FLAG_INSTANTSHIFT = 0x01,   // clear the box instead of scrolling at code 0x02
    TALK_FLAG_NOBUBBLE = 0x02,       // keep the bubble closed
    TALK_FLAG_4 = 0x04,
    TALK_FLAG_8 = 0x08,
    TALK_FLAG_OPAQUE = 0x10,         // portrait layer, codes 0x1C / 0x1D
    TALK_FLAG_SPRITE = 0x20,         // text drawn as sprites
    TALK_FLAG_SILENT = 0x40,         // no typing sound
    TALK_FLAG_FLUSH = 0x80,          // flush all lines at code 0x02, sound 122
};

// Results of TalkInterpret.
enum : int {
    TALK_INTERPRET_END = 0,
    TALK_INTERPRET_CHAR = 1,
    TALK_INTERPRET_GO_ON = 2,
    TALK_INTERPRET_STOP = 3,
};

// Control codes.
enum : u8 {
    TALK_CODE_END = 0x00,
    TALK_CODE_NL = 0x01,
    TALK_CODE_CLEAR = 0x02,
    TALK_CODE_WAIT_A = 0x03,
    TALK_CODE_PAUSE_8 = 0x04,   // to 0x07
    TALK_CODE_FACE_0 = 0x08,    // to 0x0F
    TALK_CODE_LOAD_FACE = 0x10,
    TALK_CODE_CLEAR_FACE = 0x11,
    TALK_CODE_CLOSE = 0x15,
    TALK_CODE_TOGGLE_MOUTH = 0x16,
    TALK_CODE_TOGGLE_17 = 0x17,
    TALK_CODE_YES = 0x18,
    TALK_CODE_NO = 0x19,
    TALK_CODE_BUY = 0x1A,
    TALK_CODE_SELL = 0x1B,
    TALK_CODE_SET_OPAQUE = 0x1C,
    TALK_CODE_CLEAR_OPAQUE = 0x1D,
    TALK_CODE_EXT = 0x80,
    TALK_CODE_EXT_81 = 0x81,
};

// The sound effects of the dialogue.
enum : int {
    kSongTalkType = 110,
    kSongTalkTypeFlush = 122,
    kSongTalkChoiceMove = 103,
    kSongTalkChoiceA = 106,
    kSongTalkChoiceB = 107,
};

// A choice: two options of {message id, routine called when the option becomes current}.
struct TalkChoiceEnt {
    int msgId;
    void (*onSwitchIn)(void);
};
static_assert(sizeof(TalkChoiceEnt) == 8);
extern const TalkChoiceEnt gYesNoTalkChoice[2];
extern const TalkChoiceEnt gBuySellTalkChoice[2];
void TalkChoice_OnBuy();
void TalkChoice_OnSell();

extern const u8 gTalkPauseDurations[4];
// Frames per character at each text speed of the game options.
extern const s8 gTalkPrintDelays[4];

extern const ProcCmd gProcScr_Talk[];
extern const ProcCmd gProcScr_TalkChoice[];
extern const ProcCmd gProcScr_TalkPause[];
extern const ProcCmd gProcScr_TalkWaitForInput[];
extern const ProcCmd gProcScr_TalkShiftClearAll[];
extern const ProcCmd gProcScr_TalkShift[];
extern const ProcCmd gProcScr_TalkOpen[];
extern const ProcCmd gProcScr_TalkMoveFace[];
extern const ProcCmd gProcScr_TalkLock[];
extern const ProcCmd gProcScr_TalkSkipListener[];

// The talk's BG set-up: text lines on BG0 (the font's chrs from tile 128 at 0x06001000, BG
// palette bank kTalkTextPalBank), the bubble on BG1.
constexpr int kTalkTextPalBank = 2;
constexpr int kTalkBubblePalBank = 3;
constexpr int kTalkBubbleTile = 0x260;   // the bubble's fill, its tail, then the A arrow
// The x centre of each talk face position, and the y of every talk face.
extern const s16 gTalkFacePositions[kTalkFaceCount];
constexpr int kTalkFaceY = 80;

// Sprite-text mode (talk flag 0x20): the talk font as a sprite font on object tiles from chr
// (at 0x06010000 + 32 chr) with object palette `palette`, `lines` sprite-text lines; the talk
// puts them as sprites on this layer, with no bubble and nothing on BG0.
constexpr u32 kObjVramBase = 0x06010000;
constexpr int kTalkSpriteLayer = 4;
void InitSpriteTalk(int chr, int lines, int palette);
extern const ProcCmd gProcScr_TalkSpriteText[];

// ---- Starting and ending ----
void InitTalk(int chr, int lines, int unpackBubble);
void SetInitTalkTextFont();
void InitTalkTextWithFont(int chr, int lines);
struct Proc* StartTalkExt(int x, int y, const char* str, struct Proc* parent);
struct Proc* StartTalkMsg(int x, int y, int msgId);
struct Proc* StartTalkMsgExt(int x, int y, int msgId, struct Proc* parent);
struct Proc* StartTalk(int x, int y, const char* str);
void EndTalk();
// Clears the speech bubble, its tail row and the text area from the BG1 map.
void ClearTalkBubble();
void ClearTalkText();
void ClearTalk();

// ---- Setters and tests ----
void SetTalkLines(int lines);
void SetTalkFlag(int flag);
void ClearTalkFlag(int flag);
int CheckTalkFlag(int flag);
void ClearAllTalkFlags();
void SetTalkCallback(void (*callback)(void));
void SetTalkPrintDelay(int delay);
void SetTalkPrintColor(int colour);
void SetTalkNumber(int number);
void SetTalkUnkStr(const char* str);
int GetTalkChoiceResult();
void SetTalkChoiceResult(int result);
int IsTalkActive();
int FaceExists();
void LockTalk();
int IsTalkLocked();
void ResumeTalk();
void SetActiveTalkFace(int slot);
void ClearTalkFaceRefs();
// A face of the talk's own: portrait into talk slot talkFace (a free face slot), shown at x, y.
void StartTalkFace(int portraitId, int x, int y, int disp, int talkFace);

// ---- The interpreter ----
void Talk_OnInit(struct Proc* proc);
void Talk_OnIdle(struct Proc* proc);
void Talk_OnEnd(struct Proc* proc);
int TalkInterpret(struct Proc* proc);
int TalkPrepNextChar(struct Proc* proc);
void StartTalkChoice(const TalkChoiceEnt* choices, Text* text, u16* tm, int defaultChoice, int color,
                     struct Proc* parent);
void StartYesNoChoice(Text* text, u16* tm, int defaultChoice, int color, struct Proc* parent);
// The same on a sprite-text line whose left edge stands at (lineX, lineY) on the screen.
void StartYesNoChoiceAt(Text* text, int lineX, int lineY, int defaultChoice, int color, struct Proc* parent);

// ---- Bubble ----
void PutTalkBubble(int xAnchor, int yAnchor, int width, int height);
void ClearPutTalkText();
void StartTalkOpen(int slot, struct Proc* parent);
void StartOpenTalkBubble(struct Proc* parent);
void PutTalkBubbleTail(int faceX, int xBox, int yBox, int width, int height);
// The bubble's fill in a given 32-wide tile map (the picture text's layer), and a blocking wait
// for A or B (the picture text's wait code; x, y where its arrow points).
void PutTalkBubbleTm(u16* tm, int x, int y, int width, int height);
struct Proc* StartTalkWaitForInput(struct Proc* parent, int x, int y);
// The A arrow at a tile of the BG1 map (the talk's prompt).
void PutTalkArrow(int x, int y);
// The A arrow's picture into one 4bpp 8 x 8 tile: the triangle in colour ink on paper.
void DrawTalkArrowTile(u8* tile, int ink, int paper);
void StartScreenFlashing(struct Proc* parent);
