/*
 * Holds the rules for the smaller gear kinds, from sensors and food to shields and external
 * armour: their names, masses, prices and field limits. The name, mass and price functions test
 * the kind first and answer empty or zero for another one, while the CHECK functions test only
 * that the gear is live and correct its fields in place. Several formulas count on those limits,
 * so a gear should pass its CHECK function before it is priced. Metaterrain alone uses shared
 * state: LOADMETASCRIPTS fills META_TERRAIN_SCRIPTS, INITMETATERRAIN copies texts from it, and
 * CLEARMETASCRIPTS releases it.
 */
#include "rules/otherkinds.h"

#include "core/textlist.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/frames.h"
#include "rules/ruleutil.h"

namespace zk {

using namespace ruleutil;

// Prices by intrinsic number; slot 0 is unused, and number 6 adds nothing to the cost.
const int16_t INTRINSIC_VALUE[NUMINTRINSIC + 1] = {0, 200, 300, 400, 500, 100, 0, 250};
const int16_t META_TERRAIN_SPRITE[NUMBASICMETATERRAIN + 1] = {0, 0, 2,  3,  4,  5,  6, 7,
                                                              8, 9, 10, 11, 12, 13, 14};
// Owns one list for each basic terrain, from index 1. The slots are null until LOADMETASCRIPTS
// runs.
SATT* META_TERRAIN_SCRIPTS[NUMBASICMETATERRAIN + 1] = {};
const char* const USABLETYPENAME[NUMUSABLETYPE + 1] = {"", "Instrument"};
// Indexed by a modifier's bonus, which MODIFIERCOST caps at 5 to stay inside the table.
const int32_t BASEPRICE[6] = {0, 10, 25, 45, 70, 100};

namespace {

std::string class_name(const GEAR* part, const std::string& what) {
    return "Class " + BSTR(part->V) + " " + what;
}

} // namespace

// ---- Sensors and electronics -----------------------------------------------------------

std::string SENSORNAME(const GEAR* PART) {
    if (!is_kind(PART, GG_SENSOR)) return "";
    switch (PART->S) {
    case GS_MAINSENSOR:
        return class_name(PART, "Sensor");
    case GS_TARCOM:
        return class_name(PART, "Targeting Computer");
    case GS_ECM:
        return class_name(PART, "ECM Suite");
    default:
        return "";
    }
}

int16_t SENSORBASEDAMAGE(const GEAR* PART) {
    if (!is_kind(PART, GG_SENSOR)) return 0;
    switch (PART->S) {
    case GS_MAINSENSOR:
        // A better sensor is lighter and more fragile, as the mass uses this figure too: V 1 gives
        // 55 and V 10 gives 10.
        return clamp16(60 - 5 * int64_t{PART->V});
    case GS_TARCOM:
    case GS_ECM:
        return 25;
    default:
        return 0;
    }
}

int16_t SENSORBASEMASS(const GEAR* PART) {
    return SENSORBASEDAMAGE(PART);
}

int32_t SENSORVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_SENSOR)) return 0;
    const int64_t v = PART->V;
    switch (PART->S) {
    case GS_MAINSENSOR:
        return clamp32(50 * v * v + 50);
    case GS_TARCOM:
        return clamp32(125 * v * v);
    case GS_ECM:
        // The cubic term soon dominates: V 1 costs 150 and V 2 already 2600.
        return clamp32(500 * v * v * v - 350 * v * v);
    default:
        return 0;
    }
}

void CHECKSENSORRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    if (PART->S < 1 || PART->S > NUMSENSORTYPE) PART->S = GS_MAINSENSOR;
    clamp_field(PART->V, 1, 10);
    // Sensors exist at scale 0 only, so COMPONENTVALUE never applies its scale factor to them.
    PART->SCALE = 0;
}

std::string ELECNAME(const GEAR* PART) {
    return is_kind(PART, GG_ELECTRONICS) ? "Electronic Device" : "";
}
int16_t ELECBASEDAMAGE(const GEAR* PART) {
    return is_kind(PART, GG_ELECTRONICS) ? 1 : 0;
}
int16_t ELECBASEMASS(const GEAR* PART) {
    return is_kind(PART, GG_ELECTRONICS) ? PART->V : 0;
}

int32_t ELECVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_ELECTRONICS)) return 0;
    const int64_t v = PART->V;
    // V 1 costs 30 and V 10 costs 5115.
    return clamp32(5 * v * v * v + 10 * v + 15);
}

void CHECKELECRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    if (PART->S != GS_PCS) PART->S = GS_PCS;
    clamp_field(PART->V, 1, 10);
}

// ---- Intrinsic abilities -------------------------------------------------------------------

int32_t INTRINSICCOST(const GEAR* ITEM) {
    if (!is_live(ITEM)) return 0;
    int64_t cost = 0;
    for (const NATT* a = ITEM->NA; a; a = a->NEXT)
        if (a->G == NAG_INTRINSIC && a->S >= 1 && a->S <= NUMINTRINSIC)
            cost += INTRINSIC_VALUE[a->S];
    return clamp32(cost);
}

bool PARTHASINTRINSIC(const GEAR* PART, int I) {
    return is_live(PART) && NATTVALUE(PART, NAG_INTRINSIC, I) != 0;
}

// ---- Props and metaterrain -------------------------------------------------------------

void CHECKPROPRANGE(GEAR* PART) {
    if (is_live(PART)) clamp_field(PART->V, 1, 100);
}

// Gives a terrain gear its sprite, character and names from the lists loaded by LOADMETASCRIPTS,
// which must therefore run first. Numbers beyond the basic terrains skip that part but can still
// receive the fixed stats below.
void INITMETATERRAIN(GEAR* PART) {
    if (!is_live(PART)) return;
    if (PART->S >= 1 && PART->S <= NUMBASICMETATERRAIN) {
        SATT* list = META_TERRAIN_SCRIPTS[PART->S];
        SETNATT(PART, NAG_DISPLAY, NAS_PRIMARYFRAME, META_TERRAIN_SPRITE[PART->S]);
        SETSATT(PART, "ROGUECHAR <" + SATTVALUE(list, "roguechar") + ">");
        std::string n1 = SATTVALUE(list, "NAME");
        const std::string n2 = SATTVALUE(list, "NAME_I18N");
        // The translated name stands in when the list has no plain one.
        if (n1.empty()) n1 = n2;
        SETSATT(PART, "NAME <" + n1 + ">");
        SETSATT(PART, "NAME_I18N <" + n2 + ">");
        SETSATT(PART, "SDL_SPRITE <" + SATTVALUE(list, "SDL_SPRITE") + ">");
    }
    if (PART->S == GS_METADOOR) {
        // These stats are set after the scripted part and overwrite whatever the gear held before.
        PART->STAT[STAT_PASS] = -100;
        PART->STAT[STAT_ALTITUDE] = 6;
        SETNATT(PART, NAG_DISPLAY, 1, 1);
    } else if (PART->S == GS_METARUBBLE || PART->S == GS_METASIGN) {
        PART->STAT[STAT_PASS] = -100;
        PART->STAT[STAT_ALTITUDE] = 1;
        PART->STAT[STAT_OBSCUREMENT] = 1;
    }
}

void LOADMETASCRIPTS() {
    // Releases lists from an earlier load, so calling this twice does not leak them.
    CLEARMETASCRIPTS();
    for (int n = 1; n <= NUMBASICMETATERRAIN; ++n)
        META_TERRAIN_SCRIPTS[n] = LOADSTRINGLIST("GameData/meta" + std::to_string(n) + ".txt");
}

void CLEARMETASCRIPTS() {
    // Bound by reference, so DISPOSESATT is handed the array's own slots and not copies of them.
    for (SATT*& list : META_TERRAIN_SCRIPTS)
        DISPOSESATT(list);
}

void zkprop_init() {
    LOADMETASCRIPTS();
}
void zkprop_fini() {
    CLEARMETASCRIPTS();
}

// ---- Swag, usables, repair kits, food -------------------------------------------------------

std::string SWAGNAME(const GEAR* PART) {
    return is_kind(PART, GG_SWAG) ? "Thing" : "";
}
int16_t SWAGBASEMASS(const GEAR* PART) {
    return is_kind(PART, GG_SWAG) ? 1 : 0;
}

int32_t SWAGVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_SWAG) || PART->S < 0) return 0;
    int64_t value = PART->V;
    // S is a power of ten applied to V: V 5 with S 3 is worth 5000. The loop stops as soon as the
    // value reaches the 32-bit limits, since the clamp below would cut it there anyway.
    for (int i = 0; i < PART->S && value != 0 && value > INT32_MIN && value < INT32_MAX; ++i)
        value = sat_mul(value, 10);
    return clamp32(value);
}

void CHECKSWAGRANGE(GEAR* PART) {
    if (is_live(PART)) clamp_field(PART->S, 0, 6);
}

std::string USABLENAME(const GEAR* PART) {
    if (!is_kind(PART, GG_USABLE) || PART->S < 1 || PART->S > NUMUSABLETYPE) return "";
    return USABLETYPENAME[PART->S];
}

int16_t USABLEDAMAGE(const GEAR* PART) {
    return is_kind(PART, GG_USABLE) ? clamp16(PART->V + 1) : 0;
}

int32_t USABLEVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_USABLE)) return 0;
    const int64_t b = PART->STAT[STAT_USEBONUS];
    const int64_t r = PART->STAT[STAT_USERANGE];
    // Each step of range adds a tenth, and range 5 is the neutral point: bonus 2 with V 3 is worth
    // 145 at range 5 but 87 at range 1.
    return clamp32(sat_mul(10 * b * b * b + 5 * int64_t{PART->V} + 50, r + 5) / 10);
}

void CHECKUSABLERANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    if (PART->S != GS_INSTRUMENT) PART->S = GS_INSTRUMENT;
    clamp_field(PART->V, 1, 20);
    clamp_field(PART->STAT[STAT_USEBONUS], 0, 5);
    clamp_field(PART->STAT[STAT_USERANGE], 1, 10);
}

std::string REPAIRFUELNAME(const GEAR* PART) {
    if (!is_kind(PART, GG_REPAIRFUEL)) return "";
    // S doubles as the number of the skill the kit serves; one without a description leaves the
    // name empty.
    const SKILLDESC* skill = skill_desc(PART->S);
    return skill ? std::string(skill->NAME) + " Kit" : "";
}

void CHECKREPAIRFUELRANGE(GEAR* PART) {
    if (is_live(PART) && (PART->S < 1 || PART->S > NUMSKILL)) PART->S = 23;
}

int16_t FOODMASS(const GEAR* PART) {
    return is_kind(PART, GG_CONSUMABLE)
               ? clamp16(int64_t{PART->V} * PART->STAT[STAT_FOODQUANTITY] / 5)
               : 0;
}

int32_t FOODVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_CONSUMABLE)) return 0;
    const int64_t v = PART->V;
    const int64_t boost = PART->STAT[STAT_MORALEBOOST];
    int64_t c = v + PART->STAT[STAT_FOODEFFECTVALUE];
    if (boost > 0)
        c += (150 - 2 * v) * boost;
    else
        c = std::max(c * (boost + 10) / 10, c / 2);
    return clamp32(sat_mul(c, PART->STAT[STAT_FOODQUANTITY]));
}

void CHECKFOODRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    // The upper limit keeps 150 - 2 * V in FOODVALUE at 30 or more, so a morale boost cannot lower
    // the price.
    clamp_field(PART->V, 0, 60);
    clamp_field(PART->STAT[STAT_MORALEBOOST], -5, 10);
    if (PART->STAT[STAT_FOODEFFECTVALUE] < 0) PART->STAT[STAT_FOODEFFECTVALUE] = 0;
    clamp_field(PART->STAT[STAT_FOODQUANTITY], 1, 50);
}

// ---- Modifiers ---------------------------------------------------------------------------

int32_t MODIFIERCOST(const GEAR* PART) {
    if (!is_kind(PART, GG_MODIFIER)) return 0;
    int64_t bonus = 0, penalty = 0;
    if (PART->S == GS_STATMODIFIER) {
        for (int i = 1; i <= NUMGEARSTATS; ++i) {
            if (PART->STAT[i] > 0) bonus += PART->STAT[i];
            // Subtracting a negative stat makes penalty a positive sum, kept apart from the
            // bonuses instead of being netted against them.
            if (PART->STAT[i] < 0) penalty -= PART->STAT[i];
        }
    } else if (PART->S == GS_SKILLMODIFIER) {
        bonus = PART->STAT[STAT_SKILLMODBONUS];
    }
    int64_t c = 0;
    if (bonus > 5) {
        // Points above 5 cost 100000 each, and the first five are then priced from the table: a
        // bonus of 7 gives 200000 plus the entry for 5.
        c = 100000 * bonus - 500000;
        bonus = 5;
    }
    if (bonus > 0) c += int64_t{BASEPRICE[bonus]} * PRICEFACTOR;
    // A penalty earns 10000 off per point, which may take c below zero until the floor at the end;
    // a modifier without one pays half as much again.
    if (penalty > 0)
        c -= 10000 * penalty;
    else
        c = c * 3 / 2;
    if (ASTRINGHASBSTRING(satt(PART, "TYPE"), "CHARA"))
        c = c * (100 - PART->V) / 100;
    else
        c /= 2;
    if (PART->S == GS_SKILLMODIFIER && PART->STAT[STAT_SKILLTOMODIFY] > 10) c /= 2;
    return clamp32(std::max<int64_t>(c, 2000));
}

void CHECKMODIFIERRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    clamp_field(PART->S, GS_STATMODIFIER, GS_SKILLMODIFIER);
    if (PART->V < 0) PART->V = 0;
    // Values beyond 100 drop to 80, not to the limit. Keeping V at 100 or less stops the discount
    // from turning the price negative.
    if (PART->V > 100) PART->V = 80;
    PART->SCALE = 0;
    if (PART->S == GS_STATMODIFIER)
        for (int i = 1; i <= NUMGEARSTATS; ++i)
            clamp_field(PART->STAT[i], -5, 10);
    else
        clamp_field(PART->STAT[STAT_SKILLMODBONUS], 1, 10);
}

// ---- Shields and external armour ----------------------------------------------------------

std::string SHIELDNAME(const GEAR* PART) {
    if (!is_kind(PART, GG_SHIELD)) return "";
    if (PART->S == GS_PHYSICALSHIELD) return class_name(PART, "Shield");
    if (PART->S == GS_ENERGYSHIELD) return class_name(PART, "Beam Shield");
    return "";
}

int16_t SHIELDBASEMASS(const GEAR* PART) {
    if (!is_kind(PART, GG_SHIELD)) return 0;
    if (PART->S == GS_ENERGYSHIELD) return 1;
    // A strong negative bonus could reach zero or below: V 2 with -5 still weighs 1.
    return clamp16(std::max(1, PART->V + PART->STAT[STAT_SHIELDBONUS]));
}

int32_t SHIELDVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_SHIELD)) return 0;
    const int64_t b = (PART->S == GS_ENERGYSHIELD ? 75 : 25) * int64_t{PART->V};
    const int bonus = PART->STAT[STAT_SHIELDBONUS];
    // Bonuses and penalties have different slopes, a quarter up and a tenth down per point: a base
    // of 100 becomes 150 at +2 and 50 at -5.
    if (bonus > 0) return clamp32(b * (bonus + 4) / 4);
    if (bonus < 0) return clamp32(b * (bonus + 10) / 10);
    return clamp32(b);
}

void CHECKSHIELDRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    if (PART->S != GS_PHYSICALSHIELD && PART->S != GS_ENERGYSHIELD) PART->S = GS_PHYSICALSHIELD;
    clamp_field(PART->V, 1, 10);
    clamp_field(PART->STAT[STAT_SHIELDBONUS], -5, 5);
}

bool ISLEGALSHIELDSUB(const GEAR* SHIELD, const GEAR* PART) {
    // Weapons can be built into physical shields, not into energy shields.
    return is_kind(SHIELD, GG_SHIELD, GS_PHYSICALSHIELD) && is_kind(PART, GG_WEAPON);
}

std::string ARMORNAME(const GEAR* PART) {
    if (!is_kind(PART, GG_EXARMOR)) return "";
    // S names the kind of module the armour is made for, so an unknown kind yields no name.
    const std::string kind = module_kind_name(PART->S);
    return kind.empty() ? "" : class_name(PART, kind + " Armor");
}

int16_t ARMORBASEMASS(const GEAR* PART) {
    return is_kind(PART, GG_EXARMOR) ? clamp16(2 * int64_t{PART->V}) : 0;
}

int32_t ARMORVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_EXARMOR)) return 0;
    const int64_t v = PART->V;
    // V 1 costs 50 and V 2 costs 150; V 0, which the range check permits, costs nothing.
    return clamp32(5 * v * v * v + 10 * v * v + 35 * v);
}

void CHECKARMORRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    if (PART->S < 1 || PART->S > NUMMODULE) PART->S = GS_STORAGE;
    clamp_field(PART->V, 0, 10);
}

bool ISLEGALARMORSUB(const GEAR* ARMOR, const GEAR* PART) {
    // Only the kind of PART decides here; that ARMOR really is armour is left to the caller.
    if (!is_live(ARMOR) || !is_live(PART)) return false;
    return PART->G == GG_WEAPON || PART->G == GG_MOVESYS || PART->G == GG_ELECTRONICS;
}

bool ARMORFITSMASTER(const GEAR* ARMOR, const GEAR* MASTER) {
    if (!is_live(ARMOR)) return false;
    const std::string fits = satt(ARMOR, "FITS");
    // Armour without a FITS text goes on everything, and MASTER is not looked at in that case.
    if (fits.empty()) return true;
    std::string desc;
    if (is_kind(MASTER, GG_MECHA))
        desc = MECHATRAITDESC(MASTER);
    else if (is_kind(MASTER, GG_CHARACTER))
        desc = NPCTRAITDESC(MASTER);
    // For a master that is neither mecha nor character, desc is still empty and the criteria are
    // matched against that.
    return PARTMATCHESCRITERIA(desc, fits);
}

} // namespace zk
