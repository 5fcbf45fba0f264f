// Promotions outside battle: the promotion handler (is there a promotion, one class or a
// choice), the promotion main task, the trainee talk, the class-choice screen with its menus,
// and the class change with its promotion scene.
#pragma once
#include <cstddef>
#include "game/engine/proc.h"
#include "port/types.h"

struct Unit;
struct MenuProc;

enum PromoKind : u8 {
    PROMO_KIND_TRAINEE = 0,   // automatic, at the start of the preparations
    PROMO_KIND_PREP_ITEM = 1, // a promotion item on the preparations' item-use screen
    PROMO_KIND_BMAP = 2,      // a promotion item on the battle map
};

enum PromoHandlerState : u8 { PROMO_HANDLER_DECIDE = 0, PROMO_HANDLER_RUNNING = 1, PROMO_HANDLER_DONE = 2 };

struct PromoHandlerProc {
    u8 header[41];
    u8 pad29[3];
    struct Proc* main;   // 0x2C: the promotion main task it started
    u8 state;            // 0x30: PromoHandlerState
    u8 kind;             // 0x31: PromoKind
    u8 spare;            // 0x32
    u8 charId;           // 0x33
    u8 branch;           // 0x34: 1 the class-choice screen, 0 straight to `target`
    u8 target;           // 0x35
    u8 pad36[2];
    Unit* unit;          // 0x38
    s32 slot;            // 0x3C: the item's slot, -1 none
};
static_assert(offsetof(PromoHandlerProc, main) == 0x2C && offsetof(PromoHandlerProc, state) == 0x30 &&
              offsetof(PromoHandlerProc, unit) == 0x38 && offsetof(PromoHandlerProc, slot) == 0x3C);
static_assert(sizeof(PromoHandlerProc) <= sizeof(Proc));

// Selection states of the main task.
enum : u8 { PROMO_SEL_NONE = 0, PROMO_SEL_STARTED = 1, PROMO_SEL_SETUP = 2, PROMO_SEL_TALK_DONE = 255 };

struct PromoMainProc {
    u8 header[41];
    u8 selState;         // 0x29
    u8 pad2A[2];
    struct Proc* talk;   // 0x2C
    struct Proc* choice; // 0x30
    u8 charId;           // 0x34
    u8 lord;             // 0x35: 1, 15, or 2 for the lord (no screen reads it)
    u8 target;           // 0x36
};
static_assert(offsetof(PromoMainProc, talk) == 0x2C && offsetof(PromoMainProc, charId) == 0x34 &&
              offsetof(PromoMainProc, target) == 0x36);
static_assert(sizeof(PromoMainProc) <= sizeof(Proc));

struct PromoTalkProc {
    u8 header[41];
    u8 pad29[3];
    u16 charId;          // 0x2C
    u16 portraitId;      // 0x2E
};
static_assert(offsetof(PromoTalkProc, charId) == 0x2C && sizeof(PromoTalkProc) <= sizeof(Proc));

constexpr int kPromoOptionMax = 3;
enum : u8 { PROMO_SLIDE_IDLE = 0, PROMO_SLIDE_OUT = 1, PROMO_SLIDE_IN = 2 };

struct PromoSelectProc {
    u8 header[41];
    u8 pad29[3];
    u16 classes[kPromoOptionMax];  // 0x2C
    u16 anims[kPromoOptionMax];    // 0x32: animation list entry - 1, 0 none
    u16 descs[kPromoOptionMax];    // 0x38
    u8 slide;                      // 0x3E
    u8 shown;                      // 0x3F: the option shown
    u16 charId;                    // 0x40
    u8 nameWidth;                  // 0x42
    u8 namePos;                    // 0x43
    u16 weapon;                    // 0x44: the equipped weapon
    u8 usable[kPromoOptionMax];    // 0x46: the option's class can use the weapon
    u8 pad49[3];
    s32 terrain;                   // 0x4C: the platform's terrain
    MenuProc* menu;                // 0x50
    s16 platformX;                 // 0x54
    u8 frame;                      // 0x56: counts to 255
};
static_assert(offsetof(PromoSelectProc, classes) == 0x2C && offsetof(PromoSelectProc, slide) == 0x3E &&
              offsetof(PromoSelectProc, weapon) == 0x44 && offsetof(PromoSelectProc, terrain) == 0x4C &&
              offsetof(PromoSelectProc, menu) == 0x50);
static_assert(sizeof(PromoSelectProc) <= sizeof(Proc));

// One row of the trainee table.
struct TraineeRow {
    u8 charId, level, classId;
};
extern const TraineeRow gTraineeTable[7];

// Two bytes per class id (content): its first and second promotion, 0 none.
extern const u8 gPromoJidLut[256][2];

extern const ProcCmd ProcScr_PromoHandler[];
extern const ProcCmd ProcScr_PromoMain[];
extern const ProcCmd ProcScr_PromoSelectEvent[];
extern const ProcCmd ProcScr_PromoSelect[];
extern const ProcCmd ProcScr_ClassChgMenuSel[];
extern const ProcCmd ProcScr_PromoSelectEnd[];
extern const ProcCmd ProcScr_ClassChgReal[];

// ---- Entries ----
void StartTraineePromoScreen(struct Proc* parent);
// The item-use screen of the preparations (its unit at +0x2C, its slot cursor at +0x30).
void StartPrepScreenPromotion(struct Proc* itemUseScreen);
void StartBmPromotion(struct Proc* parent);
// An event's promotion: the unit of the character in event slot 1 uses the promotion item in
// its item slot given by event slot 3 (the action record names them); the event waits.
struct EventEngineProc;
void EvAsm_StartBmPromotion(struct EventEngineProc* engine);

// The promotion of class `classId` (0-255): its first (which 0) or second (1) class, 0 none.
int GetPromotionClass(int classId, int which);
// True when both later routes were finished (the global save record, read only; a record
// that does not read back reads as false).
bool Check3rdTraineeEnabled();
// The trainee's third class (126 for 61, 127 for 62, 55 for 71), 0 for any other class.
int GetTraineeThirdClass(int classId);
// The class's battle animation for the weapon into `*animId` (entry - 1, 0 none); false
// without a weapon, else whether the class's base rank reaches the weapon's.
bool LoadClassBattleSprite(u16* animId, int classId, int weapon);
// The decision of the handler: 1 the main task started, 2 nothing to promote.
int PromoHandler_SetupAndStartUI(PromoHandlerProc* handler);
int PromoTraineeEventExists(PromoMainProc* main);

void StartPromoClassSelect(struct Proc* main);
void ExecClassChgReal(struct Proc* main);
void ChangeClassDescription(int message);
void RegisterTsaWithOffset(u16* tilemap, const void* image, int baseTile);

// Enhancement-layer hooks (each gives the game's own value with its feature off).
int Ostravel_PromoThree(Unit* unit);
int Ostravel_PromoSlot(Unit* unit, int slot, int classId);
int Ostravel_Mv7ThirdPromo(int classId);
int Ostravel_Mv7PromoNoCancel();
int Ostravel_SkillPromoDesc(Unit* unit, int slot, int classId, int message);
