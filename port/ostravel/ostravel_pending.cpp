// Enhancement-layer routines that built code calls but that are not written yet. Each logs
// its first call and gives its caller the game's own value, as the option being off would.
#include "port/ostravel/ostravel_cheats.h"
#include "port/ostravel/ostravel_dangerzone.h"
#include "port/ostravel/ostravel_fastforward.h"
#include "port/ostravel/ostravel_fixes.h"
#include "port/ostravel/ostravel_items.h"
#include "port/ostravel/ostravel_menu.h"
#include "port/ostravel/ostravel_mouse.h"
#include "port/ostravel/ostravel_pairup.h"
#include "port/ostravel/ostravel_rando.h"
#include "game/opening/promo.h"
#include "port/ostravel/ostravel_savemark.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/ostravel/ostravel_settings.h"
#include "port/ostravel/ostravel_skills.h"
#include "game/bmap/item.h"
#include "game/engine/menu.h"
#include "game/bmap/unit.h"
#include "port/stub.h"
#include "port/updater.h"

// Fast-forward off: normal speed, real time, nothing scaled, every frame shown.
float Ostravel_FastForwardAudioRatio(float ratio) {
    PORT_PENDING("Ostravel_FastForwardAudioRatio", 0);
    return ratio > 0.0f ? ratio : 1.0f;
}
u64 Ostravel_FastForwardClock(u64 realNs) { PORT_PENDING("Ostravel_FastForwardClock", 0); return realNs; }
int Ostravel_FastForwardFrame(int, int, u64) { PORT_PENDING("Ostravel_FastForwardFrame", 0); return 0; }
int Ostravel_FastForwardGain(const s16*, s16*, int) { PORT_PENDING("Ostravel_FastForwardGain", 0); return 0; }
int Ostravel_FastForwardPresent() { PORT_PENDING("Ostravel_FastForwardPresent", 0); return 1; }
int Ostravel_FastForwardQueued(int frames) { PORT_PENDING("Ostravel_FastForwardQueued", 0); return frames; }
u64 Ostravel_FastForwardRealTime(u64 virtualNs) { PORT_PENDING("Ostravel_FastForwardRealTime", 0); return virtualNs; }
int Ostravel_FastForwardStreamShort(int bytes) { PORT_PENDING("Ostravel_FastForwardStreamShort", 0); return bytes; }
int Ostravel_FastForwardTakeFlush(int*) { PORT_PENDING("Ostravel_FastForwardTakeFlush", 0); return 0; }
void Ostravel_RewindKey(int) { PORT_PENDING("Ostravel_RewindKey", 0); }

// Mouse controls off: no events taken, no keys added.
void Ostravel_MouseEvent(int, int, int, int, int, int) { PORT_PENDING("Ostravel_MouseEvent", 0); }
u16 Ostravel_MouseKeys(u16) { PORT_PENDING("Ostravel_MouseKeys", 0); return 0; }
int Ostravel_MouseOn() { PORT_PENDING("Ostravel_MouseOn", 0); return 0; }
void Ostravel_MouseReset() { PORT_PENDING("Ostravel_MouseReset", 0); }
void Ostravel_MouseMenu(MenuProc*) { PORT_PENDING("Ostravel_MouseMenu", 0); }
void Ostravel_MouseTargets(TargetSelectionProc*) { PORT_PENDING("Ostravel_MouseTargets", 0); }

// No danger zone is shown.
void Ostravel_DangerZoneReset() { PORT_PENDING("Ostravel_DangerZoneReset", 0); }
void Ostravel_DangerZoneTargetSelect() { PORT_PENDING("Ostravel_DangerZoneTargetSelect", 0); }

// Menus are built from their own definitions; the row rule below keeps every menu within
// its 11 item records.
const MenuDef* Ostravel_MenuDef(const MenuDef* def) {
    PORT_PENDING("Ostravel_MenuDef", 0);
    return def;
}
int Ostravel_MenuFits(const MenuDef* def, int listIndex, int shown) {
    if (shown < 10) return 1;
    if (shown > 10) return 0;
    // The 11th row only for the list's last shown candidate.
    for (const MenuItemDef* item = &def->items[listIndex + 1]; item->availability; item++) {
        listIndex++;
        if (GetMenuItemAvailability(item, listIndex) != MENU_NOTSHOWN) return 0;
    }
    return 1;
}

// Save states off: Ctrl+S and Ctrl+L reach the game.
int PortState_KeysOn() { PORT_PENDING("PortState_KeysOn", 0); return 0; }
void PortState_Request(int) { PORT_PENDING("PortState_Request", 0); }
void PortState_OffHint(int) { PORT_PENDING("PortState_OffHint", 0); }

// The randomizer stays off.
void Ostravel_RandoBoot() { PORT_PENDING("Ostravel_RandoBoot", 0); }

// No save states yet: nothing is taken or restored, and there is no notice to draw.
void PortState_Point() { PORT_PENDING("PortState_Point", 0); }
void PortState_ToastRgba(u32*, int, int) { PORT_PENDING("PortState_ToastRgba", 0); }

// Without mouse controls the keys the game read stay as they are.
void Ostravel_MouseKeyRead() { PORT_PENDING("Ostravel_MouseKeyRead", 0); }

// Without a save mark the save file is read and written alone.
void Ostravel_SaveMarkLoad(const char*, int) { PORT_PENDING("Ostravel_SaveMarkLoad", 0); }
void Ostravel_SaveMarkSetWritePath(const char*) { PORT_PENDING("Ostravel_SaveMarkSetWritePath", 0); }
void Ostravel_SaveMarkWritten(const char*) { PORT_PENDING("Ostravel_SaveMarkWritten", 0); }

// No state was loaded: frame dumps go to the renderer's own folder.
const char* PortState_DumpDir() { PORT_PENDING("PortState_DumpDir", 0); return nullptr; }
// No save-state toast is showing.
void PortState_ToastDump555(u16*) { PORT_PENDING("PortState_ToastDump555", 0); }

// No on-screen notices yet: the text is not shown.
void PortState_ToastText(const char*, int, int) { PORT_PENDING("PortState_ToastText", 0); }

// A randomized run never starts: definitions, gains and promotions are the game's own.
const UnitDefinition* Ostravel_RandoUnitDef(const UnitDefinition* def, UnitDefinition*) {
    PORT_PENDING("Ostravel_RandoUnitDef", 0);
    return def;
}
void Ostravel_RandoUnitLoaded(Unit*, const UnitDefinition*) { PORT_PENDING("Ostravel_RandoUnitLoaded", 0); }
int Ostravel_RandoStatGain(int, int gain) { PORT_PENDING("Ostravel_RandoStatGain", 0); return gain; }
void Ostravel_RandoUnitJoined(Unit*) { PORT_PENDING("Ostravel_RandoUnitJoined", 0); }
void Ostravel_RandoPromoting(Unit*) { PORT_PENDING("Ostravel_RandoPromoting", 0); }
void Ostravel_RandoPromoted(Unit*) { PORT_PENDING("Ostravel_RandoPromoted", 0); }
// The promotion screens' hooks: no third class, the game's slots, cancel allowed, the class's
// own animation, palette and description.
int Ostravel_PromoThree(Unit*) { PORT_PENDING("Ostravel_PromoThree", 0); return 0; }
int Ostravel_PromoSlot(Unit*, int, int classId) { PORT_PENDING("Ostravel_PromoSlot", 0); return classId; }
int Ostravel_Mv7ThirdPromo(int) { PORT_PENDING("Ostravel_Mv7ThirdPromo", 0); return 0; }
int Ostravel_Mv7PromoNoCancel() { PORT_PENDING("Ostravel_Mv7PromoNoCancel", 0); return 0; }
int Ostravel_SkillPromoDesc(Unit*, int, int, int message) { PORT_PENDING("Ostravel_SkillPromoDesc", 0); return message; }
int Ostravel_RandoPromoChoice(Unit*, int defaultClassId) {
    PORT_PENDING("Ostravel_RandoPromoChoice", 0);
    return defaultClassId;
}

// Skills off: no bonuses, no changes to a fight.
int Ostravel_SkillHp(Unit*) { PORT_PENDING("Ostravel_SkillHp", 0); return 0; }
int Ostravel_SkillStat(Unit*, int) { PORT_PENDING("Ostravel_SkillStat", 0); return 0; }
int Ostravel_SkillMov(Unit*) { PORT_PENDING("Ostravel_SkillMov", 0); return 0; }
int Ostravel_SkillPassUnit(Unit*) { PORT_PENDING("Ostravel_SkillPassUnit", 0); return 0; }
int Ostravel_SkillBattleMods() { PORT_PENDING("Ostravel_SkillBattleMods", 0); return 0; }
int Ostravel_SkillNegated(BattleUnit*) { PORT_PENDING("Ostravel_SkillNegated", 0); return 0; }
void Ostravel_SkillAfterUnwind() { PORT_PENDING("Ostravel_SkillAfterUnwind", 0); }
void Ostravel_SkillApply() { PORT_PENDING("Ostravel_SkillApply", 0); }
int Ostravel_SkillWexpMul(BattleUnit*) { PORT_PENDING("Ostravel_SkillWexpMul", 0); return 1; }

// Pair-up off: the game's rescue rules.
int Ostravel_PairBonus(Unit*, int) { PORT_PENDING("Ostravel_PairBonus", 0); return 0; }
int Ostravel_RescueHalves(Unit* unit) {
    PORT_PENDING("Ostravel_RescueHalves", 0);
    return (unit->state & US_RESCUING) != 0;
}
int Ostravel_PairAnyRescue(Unit*, Unit*) { PORT_PENDING("Ostravel_PairAnyRescue", 0); return 0; }
void Ostravel_PairReset(Unit*) { PORT_PENDING("Ostravel_PairReset", 0); }

// Cheats off: values pass through.
int Ostravel_CheatGoldRefill() { PORT_PENDING("Ostravel_CheatGoldRefill", 0); return 0; }
int Ostravel_CheatBattleExp(int exp) { PORT_PENDING("Ostravel_CheatBattleExp", 0); return exp; }
int Ostravel_CheatStaffExp(int exp) { PORT_PENDING("Ostravel_CheatStaffExp", 0); return exp; }
int Ostravel_CheatActionExp(int exp) { PORT_PENDING("Ostravel_CheatActionExp", 0); return exp; }
int Ostravel_CheatLevelUp(BattleUnit*) { PORT_PENDING("Ostravel_CheatLevelUp", 0); return 0; }

// Game fixes off: the game's own behaviour.
int Ostravel_FixEarlyKillExp(int powerDifference, Unit*) {
    PORT_PENDING("Ostravel_FixEarlyKillExp", 0);
    return powerDifference;
}
void Ostravel_FixJoinRanks(Unit*) { PORT_PENDING("Ostravel_FixJoinRanks", 0); }
const ClassData* Ostravel_FixPromoAutolevelClass(Unit* unit) {
    PORT_PENDING("Ostravel_FixPromoAutolevelClass", 0);
    return unit->pClassData;
}
void Ostravel_FixStaffDropOrder(Unit*) { PORT_PENDING("Ostravel_FixStaffDropOrder", 0); }

// Item helpers off: items wear out as the game has it and show their own texts and uses.
int Ostravel_ItemAfterUse(int item, Unit*) { PORT_PENDING("Ostravel_ItemAfterUse", 0); return GetItemAfterUse(item); }
int Ostravel_ItemTextId(int, int textId, int) { PORT_PENDING("Ostravel_ItemTextId", 0); return textId; }
int Ostravel_ShownUses(int item, Unit*) { PORT_PENDING("Ostravel_ShownUses", 0); return GetItemUses(item); }
int Ostravel_ShownMaxUses(int item, Unit*) { PORT_PENDING("Ostravel_ShownMaxUses", 0); return GetItemMaxUses(item); }
Unit* Ostravel_ShownItemOwner() { PORT_PENDING("Ostravel_ShownItemOwner", 0); return nullptr; }

// ---- Called by the battle rounds, actions and supports ----
#include "port/ostravel/ostravel_battle.h"
// Skills, pair-up, casual mode and fixes off: the fight and its aftermath as the game has them.
void Ostravel_SkillVantage(BattleUnit**, BattleUnit**) { PORT_PENDING("Ostravel_SkillVantage", 0); }
int Ostravel_SkillVantageTAFlip() { PORT_PENDING("Ostravel_SkillVantageTAFlip", 0); return 0; }
int Ostravel_SkillWary() { PORT_PENDING("Ostravel_SkillWary", 0); return 0; }
int Ostravel_SkillAstra(BattleUnit*) { PORT_PENDING("Ostravel_SkillAstra", 0); return 0; }
void Ostravel_PairGaugeFill(BattleUnit*, BattleUnit*) { PORT_PENDING("Ostravel_PairGaugeFill", 0); }
void Ostravel_SkillLifetaker(BattleUnit*, BattleUnit*) { PORT_PENDING("Ostravel_SkillLifetaker", 0); }
int Ostravel_PairDualGuard(BattleUnit*, BattleUnit*) { PORT_PENDING("Ostravel_PairDualGuard", 0); return 0; }
int Ostravel_SkillLuna(BattleUnit*, int) { PORT_PENDING("Ostravel_SkillLuna", 0); return 0; }
int Ostravel_SkillPavise(BattleUnit*, BattleUnit*, int damage) { PORT_PENDING("Ostravel_SkillPavise", 0); return damage; }
int Ostravel_SkillAstraHalf(int damage) { PORT_PENDING("Ostravel_SkillAstraHalf", 0); return damage; }
int Ostravel_FixDevilChance(int chance) { PORT_PENDING("Ostravel_FixDevilChance", 0); return chance; }
int Ostravel_SkillMiracle(BattleUnit*, int damage) { PORT_PENDING("Ostravel_SkillMiracle", 0); return damage; }
void Ostravel_SkillSol(BattleUnit*) { PORT_PENDING("Ostravel_SkillSol", 0); }
int Ostravel_SkillArmsthrift(BattleUnit*, int item) { PORT_PENDING("Ostravel_SkillArmsthrift", 0); return item; }
int Ostravel_ArenaRefuses(Unit*) { PORT_PENDING("Ostravel_ArenaRefuses", 0); return 0; }
int Ostravel_CasualRetreat(Unit*) { PORT_PENDING("Ostravel_CasualRetreat", 0); return 0; }
void Ostravel_RandoUnitDied(Unit*) { PORT_PENDING("Ostravel_RandoUnitDied", 0); }
int Ostravel_SupportNear(Unit*, Unit*) { PORT_PENDING("Ostravel_SupportNear", 0); return 0; }
void Ostravel_PairSupportExtra(Unit*, int, Unit*) { PORT_PENDING("Ostravel_PairSupportExtra", 0); }
void Ostravel_SupportExtra(Unit*, int, Unit*) { PORT_PENDING("Ostravel_SupportExtra", 0); }
int Ostravel_PairPartnerOf(Unit*, Unit*) { PORT_PENDING("Ostravel_PairPartnerOf", 0); return 0; }

// ---- Called by portraits ----
#include "game/engine/face.h"
// No randomized recruitment yet: every portrait is its own.
int Ostravel_RandoFace(int id) { PORT_PENDING("Ostravel_RandoFace", 0); return id; }

// ---- Called by the standing map sprites ----
#include "port/ostravel/ostravel_helpers.h"
#include "port/ostravel/ostravel_pairup.h"
// Pair-up and map HP bars off: no partner figure beside a carrier, no bars collected.
int Ostravel_PairOn(Unit*) { PORT_PENDING("Ostravel_PairOn", 0); return 0; }
void Ostravel_MapHpBarsCollect() { PORT_PENDING("Ostravel_MapHpBarsCollect", 0); }

// Spell substitution off: every item shows its own spell association.
#include "game/engine/trapanim.h"
int Ostravel_SpellItem(int item) { PORT_PENDING("Ostravel_SpellItem", 0); return item; }

// ---- Called by the target lists, item use and item effects ----
#include "game/bmap/bmtarget.h"
#include "game/bmap/itemeffect.h"
#include "game/bmap/itemuse.h"
// Skills and randomizer off: no extra terrain heal, the heal figures as they are, and the
// promotion items follow their class lists.
int Ostravel_SkillRenewal(Unit*) { PORT_PENDING("Ostravel_SkillRenewal", 0); return 0; }
void Ostravel_SkillLtsHeal() { PORT_PENDING("Ostravel_SkillLtsHeal", 0); }
void Ostravel_SkillLtsFortifyBegin() { PORT_PENDING("Ostravel_SkillLtsFortifyBegin", 0); }
void Ostravel_SkillLtsFortifyEnd() { PORT_PENDING("Ostravel_SkillLtsFortifyEnd", 0); }
int Ostravel_RandoPromoItem(Unit*, int) { PORT_PENDING("Ostravel_RandoPromoItem", 0); return -1; }

// ---- Called by the trigger lists, map effects, quotes and tutorials ----
// Reward randomizing off: a chest gives its own item.
int Ostravel_RandoChestItem(int item, int, int) { PORT_PENDING("Ostravel_RandoChestItem", 0); return item; }
#include "port/ostravel/ostravel_helpers.h"
// No floor select: nothing to clear when a ruins run starts.
void Ostravel_RuinsFresh() { PORT_PENDING("Ostravel_RuinsFresh", 0); }
void Ostravel_RuinsMove(int) { PORT_PENDING("Ostravel_RuinsMove", 0); }
// Nor any part-way run whose record it would keep.
int Ostravel_RuinsPartialRecords() { PORT_PENDING("Ostravel_RuinsPartialRecords", 0); return 0; }
int Ostravel_RandoGiftItem(int item, Unit*) { PORT_PENDING("Ostravel_RandoGiftItem", 0); return item; }

// ---- Called by the unit-loading and scripted-battle commands ----
#include "game/event/evcmd_battle.h"
#include "game/event/evcmd_unit.h"
// Randomizer and borrowed classes off: a skirmish leader keeps its class, a promotion takes
// the script's class, no class-choice menu takes over, and a scripted battle shows the
// script's weapon.
int Ostravel_RandoSkirmishLeaderClass(int, const UnitDefinition*, int classId) {
    PORT_PENDING("Ostravel_RandoSkirmishLeaderClass", 0);
    return classId;
}
int Ostravel_RandoPromoteJid(Unit*, int classId) { PORT_PENDING("Ostravel_RandoPromoteJid", 0); return classId; }
int Ostravel_Mv7EventPromoMenu(EventEngineProc*, Unit*, int, int) { PORT_PENDING("Ostravel_Mv7EventPromoMenu", 0); return 0; }
int Ostravel_RandoEventBattleItem(Unit*, int item) { PORT_PENDING("Ostravel_RandoEventBattleItem", 0); return item; }

// ---- Called by the computer player's combat choice and movement targets ----
#include "game/ai/aicombat.h"
#include "game/ai/aimove.h"
// Smart enemies off: every simulated fight stands, no risk is taken off its score, no escape
// is remembered and a move keeps its square.
int Ostravel_FixAiBadFight() { PORT_PENDING("Ostravel_FixAiBadFight", 0); return 0; }
int Ostravel_FixAiRiskPenalty() { PORT_PENDING("Ostravel_FixAiRiskPenalty", 0); return 0; }
void Ostravel_FixAiEscapeMark() { PORT_PENDING("Ostravel_FixAiEscapeMark", 0); }
void Ostravel_FixAiAvoidMove(int*, int*, int) { PORT_PENDING("Ostravel_FixAiAvoidMove", 0); }

// ---- Called by the computer player's staff use ----
#include "game/ai/aistaff.h"
// The full-HP fix off: the game's own answer stands.
int Ostravel_FixAiHealFullHp(Unit*, int ok) { PORT_PENDING("Ostravel_FixAiHealFullHp", 0); return ok; }

// ---- Called by the save menu ----
#include "port/ostravel/ostravel_options.h"
// No label over the Extras list, and the options screen ends at once.
void Ostravel_ExtrasLabel(int) { PORT_PENDING("Ostravel_ExtrasLabel", 0); }
void StartOstravelOptionsScreen(Proc*) { PORT_PENDING("StartOstravelOptionsScreen", 0); }
// ---- Called by the stat screen ----
#include "port/ostravel/ostravel_statscreen.h"
// No growth view, no skills page, no pair gauge: the game's own sheet.
void Ostravel_GrowthReset() { PORT_PENDING("Ostravel_GrowthReset", 0); }
void Ostravel_GrowthSelect() { PORT_PENDING("Ostravel_GrowthSelect", 0); }
void Ostravel_GrowthClose() { PORT_PENDING("Ostravel_GrowthClose", 0); }
void Ostravel_GrowthPageWillDraw(int) { PORT_PENDING("Ostravel_GrowthPageWillDraw", 0); }
void Ostravel_GrowthPageDrawn() { PORT_PENDING("Ostravel_GrowthPageDrawn", 0); }
void Ostravel_SkillPageWillDraw(int) { PORT_PENDING("Ostravel_SkillPageWillDraw", 0); }
void Ostravel_SkillPageDrawn() { PORT_PENDING("Ostravel_SkillPageDrawn", 0); }
int Ostravel_SkillPageExists(Unit*) { PORT_PENDING("Ostravel_SkillPageExists", 0); return 0; }
void Ostravel_SkillPageDisplay() { PORT_PENDING("Ostravel_SkillPageDisplay", 0); }
const HelpBoxInfo* Ostravel_SkillPageHelp(const HelpBoxInfo* entry) {
    PORT_PENDING("Ostravel_SkillPageHelp", 0);
    return entry;
}
int Ostravel_SkillClassHelp(Unit*, int msg) { PORT_PENDING("Ostravel_SkillClassHelp", 0); return msg; }
const char* Ostravel_PairStatusName(Unit*, const char* name) {
    PORT_PENDING("Ostravel_PairStatusName", 0);
    return name;
}
int Ostravel_PairStatusX(Unit*, int x) { PORT_PENDING("Ostravel_PairStatusX", 0); return x; }
void Ostravel_PairStatusGauge(Unit*) { PORT_PENDING("Ostravel_PairStatusGauge", 0); }
// ---- Called by the battle scene ----
#include "port/ostravel/ostravel_banim.h"
// Astra and skills off: nothing drawn, nothing merged; randomizer off: the game's own
// animation, palette and song; fixes off: the dance keeps its scene.
void Ostravel_AstraCopiesDraw() { PORT_PENDING("Ostravel_AstraCopiesDraw", 0); }
void Ostravel_SkillBannerTick() { PORT_PENDING("Ostravel_SkillBannerTick", 0); }
int Ostravel_BanimFallback(int index, Unit*, const BattleAnimDef*, u16) { PORT_PENDING("Ostravel_BanimFallback", 0); return index; }
void Ostravel_RandoCharaEnsure(int, int, int, int, Unit*) { PORT_PENDING("Ostravel_RandoCharaEnsure", 0); }
int Ostravel_RandoCharaPalFits(int, int) { PORT_PENDING("Ostravel_RandoCharaPalFits", 0); return 1; }
int Ostravel_FixDancerWeaponBanim(Unit*, u16, Unit*, u16) { PORT_PENDING("Ostravel_FixDancerWeaponBanim", 0); return 0; }
int Ostravel_ShownGaugeHit(int hit) { PORT_PENDING("Ostravel_ShownGaugeHit", 0); return hit; }
const BattleHit* Ostravel_AstraMergeHits(const BattleHit* hits) { PORT_PENDING("Ostravel_AstraMergeHits", 0); return hits; }
int Ostravel_Mv7LanceClass(int classId) { PORT_PENDING("Ostravel_Mv7LanceClass", 0); return classId; }
int Ostravel_RandoBattleSong(int song) { PORT_PENDING("Ostravel_RandoBattleSong", 0); return song; }
// The borrowed dragon look off: the game's own transformation, animations and palettes.
int Ostravel_SefraLookStart(Anim*) { PORT_PENDING("Ostravel_SefraLookStart", 0); return 0; }
int Ostravel_SefraLookBanim(Anim*, int id) { PORT_PENDING("Ostravel_SefraLookBanim", 0); return id; }
void Ostravel_SefraLookPal(Anim*, u16*) { PORT_PENDING("Ostravel_SefraLookPal", 0); }
