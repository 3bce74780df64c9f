/*
 * Turns a gear's general kind number into a row of function pointers and answers questions about
 * the gear by calling through that row. gear_kind_rules picks the row; INITGEAR, UNSCALEDMAXDAMAGE
 * and GENERICNAME call its entries, and the damage and naming functions build on their results.
 * GEARMAXDAMAGE, for instance, hands the unscaled points to SCALEDP with the gear's scale and
 * material. Armour works differently: GEARMAXARMOR has its own switch on the kind. The tables are
 * constant, but names also depend on configuration switches.
 */
#include "rules/gearkinds.h"

#include "core/config.h"
#include "core/mbcs.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/frames.h"
#include "rules/otherkinds.h"
#include "rules/ruleutil.h"
#include "rules/search.h"
#include "rules/weapons.h"

namespace zk {

using namespace ruleutil;

namespace {

// Adapters from the kind routines' own widths to the table's.
template <int16_t (*F)(const GEAR*)> int64_t widen16(const GEAR* g) {
    return F(g);
}
template <int32_t (*F)(const GEAR*)> int64_t widen32(const GEAR* g) {
    return F(g);
}

// SCALEDP returns zero and negative points as they are, so this -1 reaches the caller of
// GEARMAXDAMAGE intact and stays distinct from the 0 of undamageable.
int16_t no_damage_points(const GEAR*) {
    return -1;
}
int16_t undamageable(const GEAR*) {
    return 0;
}
int16_t one_point(const GEAR*) {
    return 1;
}
int16_t size_points(const GEAR* g) {
    return g->V;
}
int64_t no_mass(const GEAR*) {
    return 0;
}
int64_t unit_mass(const GEAR*) {
    return 1;
}
int64_t size_mass(const GEAR* g) {
    return g->V;
}
int64_t no_value(const GEAR*) {
    return 0;
}
int64_t size_value(const GEAR* g) {
    return g->V;
}
bool anything(const GEAR*, const GEAR*) {
    return true;
}
bool weapons_only(const GEAR*, const GEAR* item) {
    return is_kind(item, GG_WEAPON);
}

std::string named_character(const GEAR*) {
    return "Character";
}
std::string named_cockpit(const GEAR*) {
    return "Cockpit";
}
std::string named_prop(const GEAR*) {
    return "Prop";
}
std::string named_scenery(const GEAR*) {
    return "Scenery";
}
std::string named_food(const GEAR*) {
    return "Food";
}
std::string named_platonic(const GEAR*) {
    return "Platonic Form";
}
std::string named_accessory(const GEAR*) {
    return "Weapon Accessory";
}
std::string named_story(const GEAR* g) {
    return g->G == GG_SCENE ? "Scene " + BSTR(g->S) : "Platonic Form";
}

// The table passes const gears while CSTAT takes a mutable one, hence the cast. Body goes through
// CSTAT here, whereas MASTERSIZE reads the raw stat.
int16_t character_damage(const GEAR* g) {
    return CHARBASEDAMAGE(g, CSTAT(const_cast<GEAR*>(g), STAT_BODY));
}
// A module with V 4 and armour 3 is worth 25 * 4 + 35 * 3 = 205.
int64_t module_value(const GEAR* g) {
    return 25 * int64_t{g->V} + 35 * int64_t{g->STAT[STAT_ARMOR]};
}
int64_t cockpit_value(const GEAR* g) {
    return 25 * int64_t{g->STAT[STAT_ARMOR]};
}
int64_t holder_value(const GEAR*) {
    return 15;
}

// A row's position is its kind number, so the rows must stay in the order of the GG_ constants
// from 0 up. The name, damage, mass and value entries are filled in every row and can be called
// untested; the range check, legality and init entries may be null and need a test first.
const GearKindRules KIND_RULES[] = {
    {"zkmecha", MECHANAME, no_damage_points, no_mass, no_value, CHECKMECHARANGE, ISLEGALMECHASUBCOM,
     nullptr, true, INITMECHA},
    {"zkmodule", MODULENAME, MODULEBASEDAMAGE, widen16<MODULEBASEMASS>, module_value,
     CHECKMODULERANGE, ISLEGALMODULESUB, ISLEGALMODULEINV, false, INITMODULE},
    {"zkchars", named_character, character_damage, no_mass, no_value, nullptr, ISLEGALCHARSUB,
     nullptr, true, INITCHAR},
    {"zkcpit", named_cockpit, no_damage_points, widen16<COCKPITBASEMASS>, cockpit_value,
     CHECKCPITRANGE, ISLEGALCPITSUB, nullptr, false, nullptr},
    {"zkweapon", WEAPONNAME, WEAPONBASEDAMAGE, widen16<WEAPONBASEMASS>, widen32<WEAPONVALUE>,
     CHECKWEAPONRANGE, ISLEGALWEAPONSUB, ISLEGALWEAPONINV, false, INITWEAPON},
    {"zkweapon", AMMONAME, AMMOBASEDAMAGE, widen16<AMMOBASEMASS>, widen32<AMMOVALUE>,
     CHECKAMMORANGE, nullptr, nullptr, false, INITAMMO},
    {"zkmovers", MOVESYSNAME, MOVESYSBASEDAMAGE, widen16<MOVESYSBASEMASS>, widen32<MOVESYSVALUE>,
     CHECKMOVERRANGE, nullptr, nullptr, false, nullptr},
    {"zkholder", HOLDERNAME, one_point, unit_mass, holder_value, CHECKHOLDERRANGE, nullptr,
     ISLEGALHOLDERINV, false, nullptr},
    {"zksensor", SENSORNAME, SENSORBASEDAMAGE, widen16<SENSORBASEMASS>, widen32<SENSORVALUE>,
     CHECKSENSORRANGE, nullptr, nullptr, false, nullptr},
    {"zksupport", SUPPORTNAME, SUPPORTBASEDAMAGE, widen16<SUPPORTBASEMASS>, widen32<SUPPORTVALUE>,
     CHECKSUPPORTRANGE, nullptr, nullptr, false, nullptr},
    {"zkguard", SHIELDNAME, no_damage_points, widen16<SHIELDBASEMASS>, widen32<SHIELDVALUE>,
     CHECKSHIELDRANGE, ISLEGALSHIELDSUB, nullptr, false, nullptr},
    {"zkguard", ARMORNAME, no_damage_points, widen16<ARMORBASEMASS>, widen32<ARMORVALUE>,
     CHECKARMORRANGE, ISLEGALARMORSUB, nullptr, false, nullptr},
    {"zkswag", SWAGNAME, one_point, widen16<SWAGBASEMASS>, widen32<SWAGVALUE>, CHECKSWAGRANGE,
     nullptr, nullptr, false, nullptr},
    {"zkprop", named_prop, size_points, size_mass, no_value, CHECKPROPRANGE, anything, nullptr,
     true, nullptr},
    {"zksensor", ELECNAME, ELECBASEDAMAGE, widen16<ELECBASEMASS>, widen32<ELECVALUE>,
     CHECKELECRANGE, nullptr, nullptr, false, nullptr},
    {"zkprop", named_scenery, size_points, size_mass, no_value, nullptr, anything, nullptr, true,
     INITMETATERRAIN},
    {"zkswag", USABLENAME, USABLEDAMAGE, widen16<USABLEDAMAGE>, widen32<USABLEVALUE>,
     CHECKUSABLERANGE, nullptr, nullptr, false, nullptr},
    {"zkswag", REPAIRFUELNAME, undamageable, no_mass, size_value, CHECKREPAIRFUELRANGE, nullptr,
     nullptr, false, nullptr},
    {"zkswag", named_food, undamageable, widen16<FOODMASS>, widen32<FOODVALUE>, CHECKFOODRANGE,
     nullptr, nullptr, false, nullptr},
    {"zkmodule", named_platonic, undamageable, no_mass, widen32<MODIFIERCOST>, CHECKMODIFIERRANGE,
     nullptr, nullptr, false, nullptr},
    {"zkweapon", named_accessory, one_point, unit_mass, widen32<WEAPONADDONCOST>,
     CHECKWEAPONADDONRANGE, weapons_only, nullptr, false, nullptr},
};
constexpr int NUM_KIND_RULES = sizeof(KIND_RULES) / sizeof(KIND_RULES[0]);
// This checks the count alone. A row added or dropped stops the build, but two swapped rows would
// still compile and give each kind the other's rules.
static_assert(NUM_KIND_RULES == GG_WEAPONADDON + 1, "one rule row per physical kind");

const GearKindRules STORY_RULES = {"gearutil", named_story, no_damage_points, no_mass, no_value,
                                   nullptr,    anything,    anything,         false,   nullptr};

std::string no_name(const GEAR*) {
    return "";
}
// Thanks to this row the lookup has a result for any number: an unlisted kind gets an empty name,
// -1 damage points and no mass or value.
const GearKindRules NO_RULES = {"gearutil", no_name, no_damage_points, no_mass, no_value,
                                nullptr,    nullptr, nullptr,          false,   nullptr};

// Presence is what counts: a tag holding any non-empty text is set, even if that text is "0" or
// "no".
bool tag_set(const GEAR* part, const char* tag) {
    return is_live(part) && !GEARSATTVALUE(part, tag).empty();
}

int material(const GEAR* g) {
    return NATTVALUE(g, NAG_GEAROPS, NAS_MATERIAL);
}

// The testing suffixes that the configuration can add to display names.
std::string with_cheat_marks(const GEAR* part, std::string n) {
    // With both marks switched on, a module "Arm" of scale 2 and V 5 ends up as "Arm (S2) (C5)".
    if (CHEAT_GEARNAME_ADDSCALENUMBER && part->G != GG_CHARACTER)
        n += " (S" + BSTR(part->SCALE) + ")";
    const bool class_mark =
        (part->G == GG_MODULE && CHEAT_GEARNAME_ADDCLASSNUMBER_GGMODULE) ||
        (part->G == GG_MECHA && CHEAT_GEARNAME_ADDCLASSNUMBER_GGMECHA) ||
        (part->G == GG_HOLDER && CHEAT_GEARNAME_ADDCLASSNUMBER_GGHOLDER) ||
        (part->G == GG_CONSUMABLE && CHEAT_GEARNAME_ADDCLASSNUMBER_GGCONSUMABLE);
    if (class_mark) n += " (C" + BSTR(part->V) + ")";
    // Support gears carry the class in front, without a blank: a high-output engine "Engine" with
    // V 5 becomes "C5HEngine". A name whose first C is followed by a digit counts as already
    // marked and is left alone.
    if (part->G == GG_SUPPORT && CHEAT_GEARNAME_ADDCLASSNUMBER_GGSUPPORT) {
        const size_t c = n.find('C');
        const bool marked =
            c != std::string::npos && c + 1 < n.size() && n[c + 1] >= '0' && n[c + 1] <= '9';
        if (!marked) {
            const bool high_output =
                part->S == GS_ENGINE && part->STAT[STAT_ENGINESUBTYPE] == EST_HIGHOUTPUT;
            n = 'C' + BSTR(part->V) + (high_output ? "H" : "") + n;
        }
    }
    return n;
}

} // namespace

const GearKindRules& gear_kind_rules(int G) {
    if (G >= 0 && G < NUM_KIND_RULES) return KIND_RULES[G];
    // GG_DISPOSEGEAR itself fails this test, so it and anything below it fall to the neutral row.
    if (G < 0 && G > GG_DISPOSEGEAR) return STORY_RULES;
    return NO_RULES;
}

// Looks at this one gear and not at its contents. CHECKALONGPATH_DISALLOWSELLING passes this
// function as a template argument to search a whole tree, so its signature must match the one
// expected there.
bool DISALLOWSELLING(const GEAR* PART) {
    return tag_set(PART, TAG_DISALLOWSELLING);
}
bool DISALLOWDROPPING(const GEAR* PART) {
    return tag_set(PART, TAG_DISALLOWDROPPING);
}
bool DISALLOWTRANSFERING(const GEAR* PART) {
    return tag_set(PART, TAG_DISALLOWTRANSFERING);
}

// G must be set before the call, and PARENT decides whether anything is inherited. The kind's own
// init runs last, so it works on zeroed statistics and may override the inherited scale.
// Attributes already on the gear are not cleared. The file reader and writer both call this
// without a parent, so that they arrive at the same defaults.
void INITGEAR(GEAR* PART) {
    if (!is_live(PART)) return;
    for (int i = 1; i <= NUMGEARSTATS; ++i)
        PART->STAT[i] = 0;
    if (!ISMASTERGEAR(PART) && PART->PARENT) {
        PART->SCALE = PART->PARENT->SCALE;
        // Only components take over the parent's material; an inventory item inherits the scale
        // but keeps its own material.
        if (ISSUBCOM(PART)) SETNATT(PART, NAG_GEAROPS, NAS_MATERIAL, material(PART->PARENT));
    }
    if (PART->G < 0) return;
    if (auto init = gear_kind_rules(PART->G).init) init(PART);
}

// The search starts at the part itself, so a module is its own module. It follows PARENT through
// inventory links too, which is why INGOODMODULE tests separately that the module is installed.
GEAR* FINDMODULE(GEAR* PART) {
    if (!is_live(PART)) return nullptr;
    for (GEAR* g = PART; g; g = g->PARENT)
        if (g->G == GG_MODULE) return g;
    return nullptr;
}

int16_t MASTERSIZE(GEAR* PART) {
    const GEAR* master = FINDMASTER(PART);
    if (!is_live(master)) return 0;
    if (master->G == GG_MECHA) return master->V;
    // Adding 2 before the division rounds up: Body 10 gives size 4, Body 1 gives 1, and Body 40
    // gives 14, which is held to 10.
    if (master->G == GG_CHARACTER)
        return clamp16(std::clamp((master->STAT[STAT_BODY] + 2) / 3, 1, 10));
    return 0;
}

// Bonuses do not add up: modifiers of 2 and 3 for the same skill give 3. The search starts from 0,
// so a negative bonus has no effect, and it covers direct components only.
int16_t MODIFIERSSKILLBONUS(const GEAR* PART, int SKILL) {
    if (!is_live(PART)) return 0;
    int16_t best = 0;
    for (const GEAR* m = PART->SUBCOM; m; m = m->NEXT)
        if (is_kind(m, GG_MODIFIER, GS_SKILLMODIFIER) && m->STAT[STAT_SKILLTOMODIFY] == SKILL)
            best = std::max(best, m->STAT[STAT_SKILLMODBONUS]);
    return best;
}

int16_t CHARASKILLRANK(const GEAR* PC, int SKILL) {
    if (!is_live(PC)) return 0;
    const int64_t rank = int64_t{NATTVALUE(PC, NAG_SKILL, SKILL)} + MODIFIERSSKILLBONUS(PC, SKILL);
    // The talent lifts a total of exactly 0 to 1; it adds nothing to a higher rank and does not
    // rescue a negative one.
    if (rank == 0 && NATTVALUE(PC, NAG_TALENT, NAS_JACKOFALL) != 0) return 1;
    return clamp16(rank);
}

bool INGOODMODULE(GEAR* PART) {
    const GEAR* master = FINDMASTER(PART);
    const GEAR* module = FINDMODULE(PART);
    // A module that is merely carried as inventory does not count, whatever the master's form.
    // Past this test, only a mecha's form can rule a module out.
    if (!master || !module || !ISSUBCOM(module)) return false;
    return master->G != GG_MECHA || form_uses_module(master->S, module->S);
}

// Ten points of metal become 30 at scale 0, 50 at scale 1 and 250 at scale 2; ten points of meat
// become 20, 40 and 200. Above scale 0, a material not listed here gets no factor of its own and
// grows only with the steps from scale 2 up.
int16_t SCALEDP(int16_t DP, int16_t SCALE, int MATERIAL) {
    if (DP <= 0) return DP;
    int64_t dp = DP;
    if (SCALE <= 0) return clamp16(dp * (MATERIAL == NAV_MEAT ? 2 : 3));
    if (MATERIAL == NAV_MEAT)
        dp *= 4;
    else if (MATERIAL == NAV_BIOTECH)
        dp *= 6;
    else if (MATERIAL == NAV_METAL)
        dp *= 5;
    // Stopping once the value passes the 16-bit range keeps the 64-bit product from overflowing at
    // large scales; further steps could not change the clamped result.
    for (int s = 2; s <= SCALE && dp <= 32767; ++s)
        dp *= 5;
    return clamp16(dp);
}

int16_t UNSCALEDMAXDAMAGE(const GEAR* PART) {
    if (!is_live(PART)) return 0;
    return gear_kind_rules(PART->G).unscaled_damage(PART);
}

int16_t GEARMAXDAMAGE(const GEAR* PART) {
    if (!is_live(PART)) return 0;
    return SCALEDP(UNSCALEDMAXDAMAGE(PART), PART->SCALE, material(PART));
}

int16_t GEARMAXARMOR(GEAR* PART) {
    if (!is_live(PART)) return 0;
    int64_t base;
    switch (PART->G) {
    case GG_MODULE:
        base = PART->STAT[STAT_ARMOR] + (PART->S == GS_STORAGE ? STORAGE_ARMOR_BONUS : 0);
        break;
    case GG_COCKPIT:
    case GG_SUPPORT:
        base = PART->STAT[STAT_ARMOR];
        break;
    case GG_SHIELD:
        base = 2 * int64_t{PART->V};
        break;
    case GG_EXARMOR:
    case GG_METATERRAIN:
        base = PART->V;
        break;
    default:
        base = 0;
        break;
    }
    // Leaving here keeps the form bonus below from giving armour to a part that has none.
    if (base < 1) return clamp16(base);
    const GEAR* master = FINDMASTER(PART);
    if (is_kind(master, GG_MECHA)) {
        if (master->S == GS_GROUNDHUGGER) base += 2;
        if (master->S == GS_ARACHNOID) base += 1;
    }
    // Armour is scaled as metal whatever the gear's material. A module with armour 3 on a
    // groundhugger at scale 1 gets (3 + 2) * 5 = 25, as the form bonus is added before scaling.
    return SCALEDP(clamp16(base), PART->SCALE, NAV_METAL);
}

std::string GENERICNAME(const GEAR* PART) {
    if (!is_live(PART)) return "";
    return gear_kind_rules(PART->G).generic_name(PART).substr(0, 255);
}

// A rename wins over the other names, then come the two name attributes in the order set by
// I18N_USENAMEORG, and last the generic name. DEBUGMODE lets a gear that is no longer live be
// named too, but only from its own attributes, because GENERICNAME gives such a gear an empty
// string.
std::string GEARNAME(const GEAR* PART, bool DEBUGMODE) {
    if (!PART || (!is_live(PART) && !DEBUGMODE)) return "";
    std::string n = satt(PART, "NAME_RENAME");
    if (n.empty()) {
        const char* first = I18N_USENAMEORG ? "NAME" : "NAME_I18N";
        const char* second = I18N_USENAMEORG ? "NAME_I18N" : "NAME";
        n = satt(PART, first);
        if (n.empty()) n = satt(PART, second);
    }
    if (n.empty()) n = GENERICNAME(PART);
    // The marks go on after the lookup, so the lookup sees the plain name as its key.
    n = with_cheat_marks(PART, I18N_NAME_WITHDEFAULT(n, n));
    if (PART->G == GG_ABSOLUTELYNOTHING) n = "~!" + n;
    return n.substr(0, 255);
}

// There is no generic designation, so the result may be empty. The I18N text comes before the
// plain one here regardless of I18N_USENAMEORG.
std::string GEARDESIG(const GEAR* PART, bool DEBUGMODE) {
    if (!PART || (!is_live(PART) && !DEBUGMODE)) return "";
    std::string d = satt(PART, "DESIG_REDESIG");
    if (d.empty()) d = satt(PART, "DESIG_I18N");
    if (d.empty()) d = satt(PART, "DESIG");
    if (PART->G == GG_ABSOLUTELYNOTHING) d = "~!" + d;
    return d.substr(0, 255);
}

std::string FULLGEARNAME(const GEAR* PART, bool DEBUGMODE) {
    if (!is_live(PART)) return "";
    const std::string desig = GEARDESIG(PART, DEBUGMODE);
    const std::string name = GEARNAME(PART, DEBUGMODE);
    return (desig.empty() ? name : desig + " " + name).substr(0, 255);
}

// Rebuilds the description word by word, replacing \NAME and its one key, or \NAME2 and its group
// and key, with the looked-up name. The spacing flag of the command word is kept and those of its
// arguments are dropped, so the name stands where the command stood.
std::string FORMATDESCSTRING(const GEAR* PART) {
    if (!is_live(PART)) return "";
    std::string s = satt(PART, "DESC_I18N");
    if (s.empty()) s = satt(PART, "DESC");
    std::string r;
    bool spaced = false, i18n = false, ignored = false;
    while (!s.empty()) {
        std::string w = EXTRACTWORDFORPARSE(s, spaced, i18n);
        const std::string up = upcase(w);
        if (up == "\\NAME2") {
            // Both words are taken in separate statements because C++ does not fix the order in
            // which call arguments are evaluated, and the group has to be read first.
            const std::string group = EXTRACTWORDFORPARSE(s, ignored, i18n);
            const std::string key = EXTRACTWORDFORPARSE(s, ignored, i18n);
            w = I18N_NAME(group, key);
        } else if (up == "\\NAME") {
            w = I18N_NAME(EXTRACTWORDFORPARSE(s, ignored, i18n));
        }
        // Punctuation joins the word before it, and a word after $ or @ joins that sign even if a
        // blank stood between: "$ 500" comes out as "$500".
        const char last = r.empty() ? '\0' : r.back();
        if ((!w.empty() && ISPUNCTUATION(w[0])) || last == '$' || last == '@')
            r += w;
        else if (spaced)
            r += " " + w;
        else
            r += w;
        if (r.size() > 255) r.resize(255);
    }
    return r;
}

char INITIALGEARNAME(const GEAR* PART) {
    if (!is_live(PART)) return '\0';
    const std::string name = GEARNAME(PART);
    // The cast keeps bytes of 0x80 and above from turning negative where char is signed.
    if (!name.empty() && LENGTHMBCHAR(static_cast<uint8_t>(name[0])) < 2) return name[0];
    const std::string raw = satt(PART, "NAME");
    return raw.empty() ? '\0' : raw[0];
}

} // namespace zk
