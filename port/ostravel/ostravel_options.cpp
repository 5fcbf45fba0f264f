/*
 * Keeps the enhancement layer's options, one byte each, and the randomizer seed. A constant table
 * indexed by option number gives the key, default, range, flags and value names, and a parallel
 * array holds the current values, filled with the defaults by a constructor before main runs.
 * Setting a value checks it against the table and stores the default when it does not fit, so
 * reading needs only an index check. Other functions sort options into groups and translate
 * between numbers and text. The two hooks at the end read one option to decide whether a fix to
 * the game's own behaviour applies.
 */
#include "port/ostravel/ostravel_options.h"
#include <cstdio>
#include <cstring>
#include "port/log.h"
#include "port/ostravel/ostravel_savestate.h"

// Value names by value; a null entry is a value without a name (or not allowed).
static const char* const kNamesUnbreakable[] = {"off", "yours", "everyone"};
// Indexed by the value itself, so entry 8 is "8x". The null entries 0, 1, 5, 6 and 7 are the
// values FfValueOk refuses; the two have to be changed together.
static const char* const kNamesFfSpeed[] = {nullptr, nullptr, "2x", "3x", "4x", nullptr, nullptr, nullptr, "8x"};
static const char* const kNamesFfSound[] = {"mute", "sped up"};
static const char* const kNamesHpBars[] = {"off", "bars", "warnings", "both"};
static const char* const kNamesWindowSize[] = {"auto", "1x", "2x", "3x", "4x", "5x", "6x", "7x", "8x"};
static const char* const kNamesScaling[] = {"pixel", "fill", "stretch"};
// The holes at 0 and 3 match what FfValueOk refuses for this option.
static const char* const kNamesEnemySpeed[] = {nullptr, "normal", "2x", nullptr, "4x"};
static const char* const kNamesSupports[] = {"off", "x2", "x3"};
static const char* const kNamesFixSkills[] = {"off", "class", "personal"};
static const char* const kNamesFixEnemySkills[] = {"off", "promoted", "all"};
static const char* const kNamesCheatGrowths[] = {"off", "fixed", "+25%", "+50%"};
static const char* const kNamesCheatExp[] = {"x1", "x2", "x3"};
static const char* const kNamesRandoGrowths[] = {"off", "redistribute", "delta", "full"};
static const char* const kNamesRandoBases[] = {"off", "redistribute", "delta"};
static const char* const kNamesClassGrowths[] = {"keep", "transfer"};
static const char* const kNamesClassBases[] = {"final", "personal"};
static const char* const kNamesRecruitClass[] = {"own", "slot"};
static const char* const kNamesRecruitStats[] = {"autolevel", "slot"};
static const char* const kNamesEnemyGrowths[] = {"off", "flat", "scaling"};
static const char* const kNamesBossStats[] = {"off", "linear", "ease"};
static const char* const kNamesPromoMonsters[] = {"separate", "mixed"};

// F_DISPLAY marks an option as display-only and F_KEPT puts it in the display submenu group. In
// the table every row with F_KEPT has F_DISPLAY too, so none of that group counts as gameplay.
enum : u8 { F_DISPLAY = 1, F_KEPT = 2 };

// All numbers are bytes, so no option can go above 255, which randomizer_growth_max already
// reaches.
struct OptionRow {
    const char* key;
    u8 def, min, max, flags;
    const char* const* names;  // indexed by value, or null
    // Length of names, which bounds the lookup in OptionNamedValue.
    u8 nameCount;
};

// Fills the last two fields of a row, the name table and its length. The length comes from sizeof,
// so the argument must be the array itself, not a pointer to it.
#define NAMES(t) t, (u8)(sizeof t / sizeof t[0])
#define NONE nullptr, 0
// A row's position is its option number, so the order must agree with the constants used
// elsewhere: window_size to widescreen sit at 9 to 13, as the display code expects. The array size
// is fixed by kOstravelOptionCount; with a row too few, the last entry would have a null key,
// which Ostravel_OptionIndex would pass to strcmp.
static const OptionRow kOptions[kOstravelOptionCount] = {
    {"danger_zone_select", 0, 0, 1, F_DISPLAY, NONE},
    {"fast_forward", 1, 0, 1, F_DISPLAY, NONE},
    {"unbreakable_weapons", 0, 0, 2, 0, NAMES(kNamesUnbreakable)},
    {"casual_mode", 0, 0, 1, 0, NONE},
    {"fast_forward_speed", 4, 0, 8, F_DISPLAY, NAMES(kNamesFfSpeed)},
    {"fast_forward_sound", 0, 0, 1, F_DISPLAY, NAMES(kNamesFfSound)},
    {"growth_rates_select", 0, 0, 1, F_DISPLAY, NONE},
    {"original_game_bug_fixes", 1, 0, 1, F_DISPLAY, NONE},
    {"map_hp_bars_warnings", 0, 0, 3, F_DISPLAY, NAMES(kNamesHpBars)},
    {"window_size", 0, 0, 8, F_DISPLAY | F_KEPT, NAMES(kNamesWindowSize)},
    {"scaling", 0, 0, 2, F_DISPLAY | F_KEPT, NAMES(kNamesScaling)},
    {"smoothing", 0, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"fullscreen", 0, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"widescreen", 0, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"keep_game_options", 0, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"enemy_phase_speed", 4, 0, 4, F_DISPLAY | F_KEPT, NAMES(kNamesEnemySpeed)},
    {"true_hit", 1, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"arena_odds", 1, 0, 1, F_DISPLAY, NONE},
    {"skill_banners", 1, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"sefra_look", 0, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"mouse_controls", 0, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"updates", 1, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"enhanced_sound", 0, 0, 1, F_DISPLAY | F_KEPT, NONE},
    {"convoy_anywhere", 0, 0, 1, 0, NONE},
    {"pass_skirmishes", 0, 0, 1, 0, NONE},
    {"rewind", 0, 0, 1, 0, NONE},
    {"skip_ruin_floors", 0, 0, 1, 0, NONE},
    {"faster_supports", 0, 0, 2, 0, NAMES(kNamesSupports)},
    {"save_states", 1, 0, 1, 0, NONE},
    {"fix_early_kill_exp", 0, 0, 1, 0, NONE},
    {"fix_promoted_enemy_levels", 0, 0, 1, 0, NONE},
    {"fix_ai_heal_full_hp", 0, 0, 1, 0, NONE},
    {"fix_canto_after_trade", 0, 0, 1, 0, NONE},
    {"fix_devil_high_luck", 0, 0, 1, 0, NONE},
    {"fix_ch15_staff_drop", 0, 0, 1, 0, NONE},
    {"fix_pair_up", 0, 0, 1, 0, NONE},
    {"fix_skills", 0, 0, 2, 0, NAMES(kNamesFixSkills)},
    {"fix_enemy_skills", 0, 0, 2, 0, NAMES(kNamesFixEnemySkills)},
    {"fix_smart_enemies", 0, 0, 1, 0, NONE},
    {"fix_sefra_buff", 0, 0, 1, 0, NONE},
    {"fix_join_ranks", 0, 0, 1, 0, NONE},
    {"fix_armed_dancers", 0, 0, 1, 0, NONE},
    {"fix_third_promotion", 0, 0, 1, 0, NONE},
    {"cheat_infinite_gold", 0, 0, 1, 0, NONE},
    {"cheat_growths", 0, 0, 3, 0, NAMES(kNamesCheatGrowths)},
    {"cheat_exp", 0, 0, 2, 0, NAMES(kNamesCheatExp)},
    {"randomizer", 0, 0, 1, 0, NONE},
    {"randomizer_growths", 0, 0, 3, 0, NAMES(kNamesRandoGrowths)},
    {"randomizer_growth_variance", 30, 0, 100, 0, NONE},
    {"randomizer_growth_min", 5, 0, 100, 0, NONE},
    {"randomizer_growth_max", 80, 0, 255, 0, NONE},
    {"randomizer_adjust_hp_growths", 0, 0, 1, 0, NONE},
    {"randomizer_bases", 0, 0, 2, 0, NAMES(kNamesRandoBases)},
    {"randomizer_base_variance", 5, 1, 10, 0, NONE},
    {"randomizer_class_movement", 0, 0, 1, 0, NONE},
    {"randomizer_constitution", 0, 0, 1, 0, NONE},
    {"randomizer_affinity", 0, 0, 1, 0, NONE},
    {"randomizer_player_classes", 0, 0, 1, 0, NONE},
    {"randomizer_include_lords", 0, 0, 1, 0, NONE},
    {"randomizer_include_thieves", 0, 0, 1, 0, NONE},
    {"randomizer_include_dancer", 0, 0, 1, 0, NONE},
    {"randomizer_monster_classes", 0, 0, 1, 0, NONE},
    {"randomizer_assign_evenly", 0, 0, 1, 0, NONE},
    {"randomizer_match_gender", 1, 0, 1, 0, NONE},
    {"randomizer_class_growths", 0, 0, 1, 0, NAMES(kNamesClassGrowths)},
    {"randomizer_class_bases", 0, 0, 1, 0, NAMES(kNamesClassBases)},
    {"randomizer_keep_colours", 1, 0, 1, 0, NONE},
    {"randomizer_recruitment", 0, 0, 1, 0, NONE},
    {"randomizer_recruit_class", 0, 0, 1, 0, NAMES(kNamesRecruitClass)},
    {"randomizer_recruit_stats", 0, 0, 1, 0, NAMES(kNamesRecruitStats)},
    {"randomizer_recruit_cross_gender", 0, 0, 1, 0, NONE},
    {"randomizer_boss_classes", 0, 0, 1, 0, NONE},
    {"randomizer_enemy_classes", 0, 0, 1, 0, NONE},
    {"randomizer_enemy_growths", 0, 0, 2, 0, NAMES(kNamesEnemyGrowths)},
    {"randomizer_enemy_buff", 10, 0, 100, 0, NONE},
    {"randomizer_boss_stats", 0, 0, 2, 0, NAMES(kNamesBossStats)},
    {"randomizer_boss_max_boost", 5, 1, 20, 0, NONE},
    {"randomizer_enemy_weapons", 0, 0, 100, 0, NONE},
    {"randomizer_weapon_might", 0, 0, 1, 0, NONE},
    {"randomizer_weapon_hit", 0, 0, 1, 0, NONE},
    {"randomizer_weapon_weight", 0, 0, 1, 0, NONE},
    {"randomizer_weapon_uses", 0, 0, 1, 0, NONE},
    {"randomizer_weapon_traits", 0, 0, 100, 0, NONE},
    {"randomizer_rewards", 0, 0, 1, 0, NONE},
    {"randomizer_enemy_drops", 0, 0, 100, 0, NONE},
    {"randomizer_shops", 0, 0, 1, 0, NONE},
    {"randomizer_master_seals", 0, 0, 1, 0, NONE},
    {"randomizer_promotions", 0, 0, 1, 0, NONE},
    {"randomizer_music", 0, 0, 1, 0, NONE},
    {"randomizer_floor_monsters", 0, 0, 1, 0, NONE},
    {"randomizer_promo_monsters", 0, 0, 1, 0, NAMES(kNamesPromoMonsters)},
    {"randomizer_mv7", 0, 0, 1, 0, NONE},
    {"randomizer_nuzlocke", 0, 0, 1, 0, NONE},
};
#undef NAMES
#undef NONE

// Current values by option number. Ostravel_SetOption and Ostravel_ResetOptions store only checked
// values or table defaults here.
static u8 sValues[kOstravelOptionCount];
static u32 sRandoSeed;
PORT_STATE_SESSION(sValues)
PORT_STATE_SESSION(sRandoSeed)

// The store holds the defaults before anything runs.
__attribute__((constructor)) static void OptionsStartWithDefaults() { Ostravel_ResetOptions(); }

// An index past the end reads as 0, which is "off" for an on/off option.
u8 Ostravel_GetOption(u32 index) { return index < kOstravelOptionCount ? sValues[index] : 0; }

u8 Ostravel_OptionDefault(u32 index) { return index < kOstravelOptionCount ? kOptions[index].def : 0; }

const char* Ostravel_OptionKey(u32 index) { return index < kOstravelOptionCount ? kOptions[index].key : nullptr; }

// An unknown index gets the range of an on/off option, 0 to 1, from this function and OptionMin.
// OptionValueOk still refuses it, because it tests the index on its own.
int Ostravel_OptionMax(u32 index) { return index < kOstravelOptionCount ? kOptions[index].max : 1; }

int OptionMin(u32 index) { return index < kOstravelOptionCount ? kOptions[index].min : 0; }

// Catches the gaps that min and max cannot express. A fast_forward_speed of 5 lies within 0 to 8
// but is refused here, as is an enemy_phase_speed of 3. Every other option passes.
bool FfValueOk(u32 index, int value) {
    if (index == OPT_FAST_FORWARD_SPEED) return value == 2 || value == 3 || value == 4 || value == 8;
    if (index == OPT_ENEMY_PHASE_SPEED) return value == 1 || value == 2 || value == 4;
    return true;
}

bool OptionValueOk(u32 index, int value) {
    return index < kOstravelOptionCount && value >= OptionMin(index) && value <= Ostravel_OptionMax(index) &&
           FfValueOk(index, value);
}

// A value that does not fit is replaced by the default, not clamped: randomizer_growth_variance
// set to 101 becomes 30, not 100. The check works on the full int before the cast to a byte, so
// 257 for casual_mode stores the default 0 instead of wrapping round to 1. An unknown index
// changes nothing, and the caller is not told in either case.
void Ostravel_SetOption(u32 index, int value) {
    if (index >= kOstravelOptionCount) return;
    sValues[index] = OptionValueOk(index, value) ? (u8)value : kOptions[index].def;
}

int Ostravel_OptionIsDisplayOnly(u32 index) {
    return index < kOstravelOptionCount && (kOptions[index].flags & F_DISPLAY) ? 1 : 0;
}

// Options from kOstravelFirstRandoOption on give 0 here even though they lack the display flag, so
// randomizer settings form a group of their own.
int Ostravel_OptionIsGameplay(u32 index) { return index < kOstravelFirstRandoOption && !Ostravel_OptionIsDisplayOnly(index); }

int IsDisplaySubmenu(u32 index) { return index < kOstravelOptionCount && (kOptions[index].flags & F_KEPT) ? 1 : 0; }

bool OptionHasNames(u32 index) { return index < kOstravelOptionCount && kOptions[index].names; }

// True for randomizer options that are plain numbers, such as randomizer_enemy_buff with 0 to 100.
// A maximum of 1 means on/off, and a name table means a list of choices.
bool OptionIsAmount(u32 index) {
    return index >= kOstravelFirstRandoOption && index < kOstravelOptionCount && kOptions[index].max > 1 &&
           !kOptions[index].names;
}

// The match is exact, including case. A null or unknown key gives -1, which turns into a huge u32
// when passed on as an index, so the bounds checks of the other functions reject it.
int Ostravel_OptionIndex(const char* key) {
    if (!key) return -1;
    for (u32 i = 0; i < kOstravelOptionCount; i++)
        if (strcmp(kOptions[i].key, key) == 0) return (int)i;
    return -1;
}

// Null has three causes: the option has no names, the value lies outside its table, or the table
// has a hole there, as at 5 for fast_forward_speed.
const char* OptionNamedValue(u32 index, int value) {
    if (!OptionHasNames(index) || value < 0 || value >= kOptions[index].nameCount) return nullptr;
    return kOptions[index].names[value];
}

// Gives a text for any index and value and never null. Amounts are written into static buffers, so
// the caller must not free the result or keep it for long.
const char* ValueName(u32 index, int value) {
    static char sAmount[2][8];
    static u32 sNext;
    if (OptionIsAmount(index)) {
        // The two buffers take turns, so two amounts can appear in one message; a third call
        // overwrites the first text.
        char* buf = sAmount[sNext++ & 1];
        snprintf(buf, sizeof sAmount[0], "%d", value);
        return buf;
    }
    if (OptionHasNames(index)) {
        const char* name = OptionNamedValue(index, value);
        return name ? name : "?";
    }
    // On/off options end up here, and so does an index past the end, since both tests above are
    // false for it.
    return value ? "on" : "off";
}

u32 Ostravel_GetRandoSeed() { return sRandoSeed; }
void Ostravel_SetRandoSeed(u32 seed) { sRandoSeed = seed; }

// Also runs from the constructor, before main. That works in any constructor order because
// kOptions is constant data, ready before any code runs. Defaults are stored without a check, so
// each one in the table must itself be an allowed value.
void Ostravel_ResetOptions() {
    for (u32 i = 0; i < kOstravelOptionCount; i++) sValues[i] = kOptions[i].def;
    sRandoSeed = 0;
}

// Returns 1 when the event command is to be skipped and 0 when the game is to go on as usual. It
// does not look for the character itself: the caller must already know that the unit is missing,
// as both log texts state it as fact.
int Ostravel_FixEventUnitGone(u32 commandCode, u32 characterId) {
    if (!Ostravel_GetOption(OPT_ORIGINAL_GAME_BUG_FIXES)) {
        PORT_LOG_LIMITED(1,
                         "[ostravel] event command 0x%02X points at character 0x%02X, who is not on the map "
                         "(original_game_bug_fixes is off: the game takes its own course)\n",
                         commandCode, characterId);
        return 0;
    }
    PortLog("[ostravel] original-game bug fix: event command 0x%02X points at character 0x%02X, who is not on the "
            "map: skipped (the original game hangs here)\n",
            commandCode, characterId);
    return 1;
}

// Only decides and logs; the caller acts on the result. With the option off it returns 0 without
// logging.
int Ostravel_FixPierceFreeze() {
    if (!Ostravel_GetOption(OPT_ORIGINAL_GAME_BUG_FIXES)) return 0;
    PortLog("[ostravel] original-game bug fix: Pierce in a battle animation acts as Sure Shot (the right-hand anims' "
            "state is kept)\n");
    return 1;
}
