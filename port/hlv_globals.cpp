// Places each fixed-address global's symbol at its handheld address and lists the rows.
#include "port/hlv_map.h"

// C names carry the target's label prefix ("_" on 32-bit Windows, none on Linux).
#define HLV_TEXT_(x) #x
// The extra level lets the argument expand before # turns it into text; otherwise labels would
// contain the words __USER_LABEL_PREFIX__.
#define HLV_TEXT(x) HLV_TEXT_(x)
#define HLV_LABEL(name) HLV_TEXT(__USER_LABEL_PREFIX__) #name
// Defines an absolute global symbol and reserves no storage. The address is pasted as text, so it
// must be something the assembler can read.
#define HLV_SYMBOL(name, address) asm(".globl " HLV_LABEL(name) "\n\t.set " HLV_LABEL(name) ", " #address);
#define HLV_VAR(type, name, address, size) HLV_SYMBOL(name, address)
#define HLV_ARRAY(type, name, count, address, size) HLV_SYMBOL(name, address)
// An alias is simply a second symbol at its own address; the "of" name matters only to the row
// table below.
#define HLV_ALIAS(type, name, address, size, of) HLV_SYMBOL(name, address)
#define HLV_ARRAY_ALIAS(type, name, count, address, size, of) HLV_SYMBOL(name, address)
#define HLV_AREA(name, address, size) HLV_SYMBOL(name, address)
#include "port/hlv_globals.def"
#undef HLV_VAR
#undef HLV_ARRAY
#undef HLV_ALIAS
#undef HLV_ARRAY_ALIAS
#undef HLV_AREA

// The same list is read a second time, now as initialisers; their order must follow the fields of
// HlvGlobalRow.
#define HLV_VAR(type, name, address, size) {#name, address, size, nullptr, 0},
#define HLV_ARRAY(type, name, count, address, size) {#name, address, size, nullptr, 0},
#define HLV_ALIAS(type, name, address, size, of) {#name, address, size, #of, 0},
#define HLV_ARRAY_ALIAS(type, name, count, address, size, of) {#name, address, size, #of, 0},
#define HLV_AREA(name, address, size) {#name, address, size, nullptr, 1},
const HlvGlobalRow gHlvGlobalRows[] = {
#include "port/hlv_globals.def"
};
#undef HLV_VAR
#undef HLV_ARRAY
#undef HLV_ALIAS
#undef HLV_ARRAY_ALIAS
#undef HLV_AREA
const u32 gHlvGlobalRowCount = sizeof(gHlvGlobalRows) / sizeof(gHlvGlobalRows[0]);

// Array rows whose element type is complete here can check their stated size.
static_assert(sizeof(IrqHandler) * 14 == 56);
static_assert(sizeof(struct Proc*) * 8 == 32);
// 6912 / 64 makes a Proc 108 bytes, and 260 / 65 requires 4-byte pointers.
static_assert(sizeof(struct Proc) * 64 == 6912 && sizeof(struct Proc*) * 65 == 260);
static_assert(sizeof(MPlayTrack) * 39 == 3120 && sizeof(CgbChannel) * 4 == 256);
// All four Unit checks rest on a 72-byte Unit; changing its layout would break the fixed spacing
// of these arrays.
static_assert(sizeof(Unit) * 62 == 4464 && sizeof(Unit) * 50 == 3600);
static_assert(sizeof(Unit) * 20 == 1440 && sizeof(Unit) * 5 == 360);
static_assert(sizeof(BattleHit) * 10 == 40 && sizeof(u16) * 100 == 200);
static_assert(sizeof(MovMapFillEntry) * 128 == 512 && sizeof(MovMapFillState) == 12);
static_assert(sizeof(SpecialCharSt) * 64 == 256 && sizeof(Font) == 24 && sizeof(DebugTextSt) == 8);
