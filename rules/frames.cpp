/*
 * Holds the tables for mecha forms, modules, movement and support systems, and the rules that
 * derive damage, mass, complexity and value from a gear's kind S, size V and stats. The CHECK
 * functions correct a gear in place, while the ISLEGAL functions only answer whether one gear may
 * sit in another. Limits flow down the tree: a module is measured against its mecha and an engine
 * against its parent, so a parent should be checked before its children. Products are worked out
 * in 64 bits and clamped to the result type, so large sizes saturate instead of wrapping.
 */
#include "rules/frames.h"

#include "core/config.h"
#include "core/texutil.h"
#include "rules/gearkinds.h"
#include "rules/ruleutil.h"

namespace zk {

using namespace ruleutil;

// A mecha's S indexes this table from 0. The two bonus tables and the rows of FORMXMODULE follow
// the same order, so a new form needs an entry at the same place in all four.
const char* const FORMNAME[NUMFORM] = {"Battroid",  "Zoanoid",      "GroundHugger",
                                       "Arachnoid", "AeroFighter",  "Ornithoid",
                                       "Gerwalk",   "HoverFighter", "GroundCar"};
const int16_t FORMMVBONUS[NUMFORM] = {1, 2, -1, 0, -5, -1, -3, -3, -1};
const int16_t FORMTRBONUS[NUMFORM] = {1, -1, 2, 1, -1, -2, 0, 0, 1};

// Rows are forms, counted from 0; columns are module kinds, counted from 1, with column 0 as
// padding. FORMXMODULE[8][7] therefore says that a GroundCar can use a Turret.
const bool FORMXMODULE[NUMFORM][NUMMODULE + 1] = {
    // -, Body, Head, Arm, Leg, Wing, Tail, Turret, Storage, Conversion
    {false, true, true, true, true, true, true, false, true, true},     // Battroid
    {false, true, true, false, true, true, true, false, true, true},    // Zoanoid
    {false, true, false, false, false, false, false, true, true, true}, // GroundHugger
    {false, true, true, false, true, false, true, true, true, true},    // Arachnoid
    {false, true, false, false, false, true, false, false, true, true}, // AeroFighter
    {false, true, true, false, true, true, true, false, true, true},    // Ornithoid
    {false, true, true, true, true, true, true, false, true, true},     // Gerwalk
    {false, true, false, false, false, true, false, true, true, true},  // HoverFighter
    {false, true, false, false, false, false, false, true, true, true}, // GroundCar
};

// The second value is not a number of points but names a rule, which MODULEBASEDAMAGE and
// MODULEBASEMASS each turn into their own formula from the module's size.
const MODULEDESC CMODULE[NUMMODULE + 1] = {{"", MHP_NOHP},           {"Body", MHP_SIZETIMESTWO},
                                           {"Head", MHP_HALFSIZE},   {"Arm", MHP_EQUALSIZE},
                                           {"Leg", MHP_SIZEPLUSONE}, {"Wing", MHP_HALFSIZE},
                                           {"Tail", MHP_EQUALSIZE},  {"Turret", MHP_HALFSIZE},
                                           {"Storage", MHP_NOHP},    {"Conversion", MHP_EQUALSIZE}};

// Both figures are per class and get multiplied by V: Tracks of class 3 have 6 damage points and a
// value of 30. A damage of 0 is special, see MOVESYSBASEDAMAGE.
const MOVESYSDESC MOVESYSMAN[NUMMOVESYS + 1] = {{"", 0, 0},
                                                {"Wheels", 1, 10},
                                                {"Tracks", 2, 10},
                                                {"Hover Jets", 0, 45},
                                                {"Flight Jets", 0, 65},
                                                {"Arc Thrusters", 0, 100},
                                                {"Overchargers", 0, 30}};

const char* const SUPNAME[NUMSUPPORTTYPE + 1] = {"", "Gyroscope", "Engine", "ConvEqp"};

namespace {

bool valid_form(int form) {
    return form >= 0 && form < NUMFORM;
}
bool valid_module_kind(int kind) {
    return kind >= 1 && kind <= NUMMODULE;
}

bool free_support() {
    return CHEAT_MECHACUSTOMIZE_FREESUPPORT;
}

// Whatever non-empty text is in the attribute counts as a yes, even "0".
bool custom_engine(const GEAR* master) {
    return is_live(master) && !satt(master, "CUSTOM_ENGINE").empty();
}

// The percentage a module's ADJUSTMENT_* attribute sets, when it sets one.
bool adjustment(const GEAR* part, const char* label, int64_t& percent) {
    // Tests for the text rather than the number, so an explicit 0 is honoured as zero percent.
    // When this returns false, percent is left unset and must not be read.
    if (satt(part, label).empty()) return false;
    percent = SATTVALUETOINT(part->SA, label);
    return true;
}

} // namespace

std::string form_name(int form) {
    return valid_form(form) ? FORMNAME[form] : "";
}
int16_t form_mv_bonus(int form) {
    return valid_form(form) ? FORMMVBONUS[form] : 0;
}
int16_t form_tr_bonus(int form) {
    return valid_form(form) ? FORMTRBONUS[form] : 0;
}
// The order of the tests matters: the table is indexed only after both numbers have proved to be
// in range.
bool form_uses_module(int form, int kind) {
    return valid_form(form) && valid_module_kind(kind) && FORMXMODULE[form][kind];
}
std::string module_kind_name(int kind) {
    return valid_module_kind(kind) ? CMODULE[kind].name : "";
}

// ---- Mecha ------------------------------------------------------------------------------

void INITMECHA(GEAR* MECHA) {
    if (is_live(MECHA)) MECHA->SCALE = 2;
}

std::string MECHANAME(const GEAR* PART) {
    if (!is_live(PART)) return "";
    // Tells a live gear of the wrong kind apart from a missing one, whereas MECHATRAITDESC answers
    // both with an empty text.
    if (PART->G != GG_MECHA) return "Not A Mecha";
    return form_name(PART->S);
}

std::string MECHATRAITDESC(const GEAR* MECHA) {
    return is_kind(MECHA, GG_MECHA) ? form_name(MECHA->S) : "";
}

// An unknown form becomes form 0, the Battroid. The size settled here is the yardstick
// CHECKMODULERANGE uses, so the mecha comes before its modules.
void CHECKMECHARANGE(GEAR* MECHA) {
    if (!is_live(MECHA)) return;
    if (!valid_form(MECHA->S)) MECHA->S = 0;
    clamp_field(MECHA->V, 1, 10);
    for (int i = 1; i <= NUMGEARSTATS; ++i)
        MECHA->STAT[i] = 0;
}

bool ISLEGALMECHASUBCOM(const GEAR* MECHA, const GEAR* PART) {
    if (!is_live(MECHA) || !is_live(PART)) return false;
    if (PART->G == GG_MODULE) {
        // The body must match the mecha exactly, while other modules may be up to one size larger:
        // a mecha of size 5 takes a body of 5 and an arm of up to 6. The form plays no part in
        // this answer.
        if (PART->S == GS_BODY) return PART->V == MECHA->V;
        return PART->V <= MECHA->V + 1;
    }
    return PART->G == GG_MODIFIER && ASTRINGHASBSTRING(satt(PART, "TYPE"), "MECHA");
}

// ---- Modules ----------------------------------------------------------------------------

int16_t LOOKUPMODULECODE(const std::string& NAME) {
    // Compares whole names without regard to case and returns -1, which is no valid kind, when
    // nothing matches.
    const std::string up = upcase(NAME);
    int16_t code = -1;
    for (int k = 1; k <= NUMMODULE; ++k)
        if (upcase(CMODULE[k].name) == up) code = static_cast<int16_t>(k);
    return code;
}

void INITMODULE(GEAR* MODULE) {
    // The material is copied from the parent, so the module has to be attached before this call; a
    // loose one is left as it is.
    if (!is_live(MODULE) || !MODULE->PARENT) return;
    SETNATT(MODULE, NAG_GEAROPS, NAS_MATERIAL,
            NATTVALUE(MODULE->PARENT, NAG_GEAROPS, NAS_MATERIAL));
}

std::string MODULENAME(const GEAR* PART) {
    if (!is_kind(PART, GG_MODULE) || !valid_module_kind(PART->S)) return "Unknown";
    return CMODULE[PART->S].name;
}

int16_t MODULEBASEDAMAGE(const GEAR* PART) {
    if (!is_kind(PART, GG_MODULE) || !valid_module_kind(PART->S)) return 0;
    const int64_t v = PART->V;
    int64_t percent;
    // The attribute overrides the table, even for kinds that otherwise have no points: size 5 at
    // 150 percent gives 750 / 100, cut to 7.
    if (adjustment(PART, "ADJUSTMENT_DP", percent)) return clamp16(v * percent / 100);
    switch (CMODULE[PART->S].MHP) {
    case MHP_NOHP:
        // Marks a module that has no hit points at all, as distinct from the 0 returned for a gear
        // that is not a valid module.
        return -1;
    case MHP_EQUALSIZE:
        return clamp16(v);
    case MHP_SIZEPLUSONE:
        return clamp16(v + 1);
    case MHP_SIZETIMESTWO:
        return clamp16(2 * v);
    default:
        // Half the size, rounded up, so that a module of size 1 still gets a point: 5 gives 3 and
        // 1 gives 1.
        return clamp16((v + 1) / 2);
    }
}

// Close to the damage rule but not equal to it: modules with no hit points have no base mass, and
// half-size ones weigh their full size.
int16_t MODULEBASEMASS(const GEAR* PART) {
    if (!is_kind(PART, GG_MODULE) || !valid_module_kind(PART->S)) return 0;
    const int64_t v = PART->V;
    int64_t m, percent;
    if (adjustment(PART, "ADJUSTMENT_MASS", percent)) {
        m = v * percent / 100;
    } else {
        switch (CMODULE[PART->S].MHP) {
        case MHP_NOHP:
            m = 0;
            break;
        case MHP_SIZEPLUSONE:
            m = v + 1;
            break;
        case MHP_SIZETIMESTWO:
            m = 2 * v;
            break;
        default:
            m = v;
            break;
        }
    }
    // Armour is added after any adjustment, so a percentage never scales it: a Head of size 5 with
    // armour 2 weighs 7.
    return clamp16(m + PART->STAT[STAT_ARMOR]);
}

int16_t MODULECOMPLEXITY(const GEAR* PART) {
    if (!is_kind(PART, GG_MODULE)) return 0;
    const int64_t v = PART->V;
    int64_t percent;
    // The percentage works on the plain V + 1, and the doubling for bodies and storage no longer
    // applies: a Body of size 5 normally counts 12, but at 100 percent counts 6.
    if (adjustment(PART, "ADJUSTMENT_CMX", percent)) return clamp16((v + 1) * percent / 100);
    if (PART->S == GS_BODY || PART->S == GS_STORAGE) return clamp16(2 * v + 2);
    return clamp16(v + 1);
}

void CHECKMODULERANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    if (!valid_module_kind(PART->S)) PART->S = GS_STORAGE;
    // The mecha's limits apply only when it is the direct parent; otherwise the general ones are
    // used.
    const GEAR* mecha = is_kind(PART->PARENT, GG_MECHA) ? PART->PARENT : nullptr;
    if (mecha) {
        if (PART->S == GS_BODY)
            PART->V = mecha->V;
        else if (PART->V > mecha->V + 1)
            PART->V = clamp16(mecha->V + 1);
    }
    // Comes after the mecha's limit because that can reach 11: a size 10 mecha would otherwise
    // admit an arm of 11.
    if (PART->V > 10) PART->V = 10;
    // Armour may not exceed the mecha's size, or 10 for a loose module: armour 6 on a size 4 mecha
    // is cut to 4.
    int16_t& armor = PART->STAT[STAT_ARMOR];
    if (armor < 0)
        armor = 0;
    else if (mecha && armor > mecha->V)
        armor = mecha->V;
    else if (!mecha && armor > 10)
        armor = 10;
    clamp_field(PART->STAT[STAT_INFOTIER], 0, 3);
    // Stats 1 to 3 are left out of the clearing; the higher ones are not used by a module.
    for (int i = 4; i <= NUMGEARSTATS; ++i)
        PART->STAT[i] = 0;
}

bool ISLEGALMODULESUB(const GEAR* MODULE, const GEAR* PART) {
    if (!is_live(MODULE) || !is_live(PART)) return false;
    const std::string plug = satt(PART, "SUBCOM_PLUG");
    // A part with a plug fits only the matching receptacle, and one without a plug fits as far as
    // the plug is concerned. A match does not settle the matter, since the kind must still pass
    // below.
    if (!plug.empty() && plug != satt(MODULE, "SUBCOM_RECEPTACLE")) return false;
    switch (PART->G) {
    case GG_COCKPIT:
    case GG_WEAPON:
    case GG_MOVESYS:
    case GG_SENSOR:
    case GG_ELECTRONICS:
        return true;
    case GG_HOLDER:
        if (PART->S == GS_MOUNT) return true;
        // A hand is never allowed in a body. It fits an arm freely, and another module only by way
        // of a plug, which has already been found to match.
        return MODULE->S != GS_BODY && PART->S == GS_HAND && (MODULE->S == GS_ARM || !plug.empty());
    case GG_SUPPORT:
        // Bodies take every support system. Elsewhere an engine needs a master with the custom
        // engine attribute, conversion equipment is allowed, and a gyroscope is refused unless
        // free support is switched on.
        if (MODULE->S == GS_BODY || free_support()) return true;
        if (PART->S == GS_ENGINE) return custom_engine(FINDMASTER(const_cast<GEAR*>(MODULE)));
        return PART->S == GS_CONVEQP;
    default:
        return false;
    }
}

bool ISLEGALMODULEINV(const GEAR* MODULE, const GEAR* ITEM) {
    // Worn items must be of exactly the module's scale, since there is no conversion between
    // scales here.
    if (!is_live(MODULE) || !is_live(ITEM) || ITEM->SCALE != MODULE->SCALE) return false;
    if (ITEM->G == GG_SHIELD) {
        if (MODULE->S == GS_ARM || MODULE->S == GS_TAIL) return true;
        if (MODULE->S != GS_CONVERSION) return false;
        // On a conversion module a shield needs a real plug; two missing texts would be equal, so
        // emptiness is tested first.
        const std::string plug = satt(ITEM, "SHIELD_PLUG");
        return !plug.empty() && plug == satt(MODULE, "SHIELD_RECEPTACLE");
    }
    if (ITEM->G == GG_EXARMOR) {
        // Conversion armour goes by its plug text. Other armour uses the same kind codes as the
        // modules, so arm armour fits only an arm.
        if (ITEM->S == GS_CONVERSION)
            return satt(ITEM, "EXARMOR_PLUG") == satt(MODULE, "EXARMOR_RECEPTACLE");
        return ITEM->S == MODULE->S;
    }
    return false;
}

// ---- Movement systems ------------------------------------------------------------------

namespace {
// Gives null for a gear of another kind or a number outside the table, so callers need just one
// test. The entry is static and must not be freed.
const MOVESYSDESC* movesys(const GEAR* part) {
    if (!is_kind(part, GG_MOVESYS) || part->S < 1 || part->S > NUMMOVESYS) return nullptr;
    return &MOVESYSMAN[part->S];
}
} // namespace

std::string MOVESYSNAME(const GEAR* PART) {
    const MOVESYSDESC* d = movesys(PART);
    return d ? "Class " + BSTR(PART->V) + " " + d->name : "";
}

int16_t MOVESYSBASEDAMAGE(const GEAR* PART) {
    if (!is_kind(PART, GG_MOVESYS)) return 0;
    const MOVESYSDESC* d = movesys(PART);
    const int dmg = d ? d->DMG : 0;
    // Systems listed with 0 still get one point, whatever their class: Hover Jets of class 4 have
    // 1, Wheels of class 4 have 4. A movement system of unknown kind is treated the same way.
    return dmg == 0 ? 1 : clamp16(int64_t{dmg} * PART->V);
}

// Mass follows the damage points exactly, so changing the DMG column of the table changes both.
int16_t MOVESYSBASEMASS(const GEAR* PART) {
    return MOVESYSBASEDAMAGE(PART);
}

int32_t MOVESYSVALUE(const GEAR* PART) {
    const MOVESYSDESC* d = movesys(PART);
    return d ? clamp32(int64_t{d->COST} * PART->V) : 0;
}

void CHECKMOVERRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    clamp_field(PART->S, 1, NUMMOVESYS);
    // Only the lower end is limited; the class has no upper bound here.
    if (PART->V < 1) PART->V = 1;
    for (int i = 1; i <= NUMGEARSTATS; ++i)
        PART->STAT[i] = 0;
}

// ---- Support systems ---------------------------------------------------------------------

std::string SUPPORTNAME(const GEAR* PART) {
    if (!is_kind(PART, GG_SUPPORT) || PART->S < 1 || PART->S > NUMSUPPORTTYPE) return "";
    return SUPNAME[PART->S];
}

// Fixed by kind alone: neither size nor armour makes a support system tougher here.
int16_t SUPPORTBASEDAMAGE(const GEAR* PART) {
    if (!is_kind(PART, GG_SUPPORT)) return 0;
    switch (PART->S) {
    case GS_GYRO:
    case GS_CONVEQP:
        return 1;
    case GS_ENGINE:
        return 3;
    default:
        return 0;
    }
}

int16_t SUPPORTBASEMASS(const GEAR* PART) {
    if (!is_kind(PART, GG_SUPPORT)) return 0;
    switch (PART->S) {
    case GS_GYRO:
    case GS_ENGINE:
        return PART->STAT[STAT_ARMOR];
    case GS_CONVEQP:
        // One unit for each ten of size begun, plus armour: size 10 adds 1, size 11 would add 2.
        return clamp16(PART->STAT[STAT_ARMOR] + (PART->V + 9) / 10);
    default:
        return 0;
    }
}

int32_t SUPPORTVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_SUPPORT)) return 0;
    const int64_t v = PART->V;
    const int64_t armor = 25 * int64_t{PART->STAT[STAT_ARMOR]};
    switch (PART->S) {
    case GS_GYRO:
        // The gyroscope's price grows with the square of its size: size 5 with armour 1 is worth
        // 750 + 25 = 775.
        return clamp32(30 * v * v + armor);
    case GS_ENGINE:
        // High output is priced at 1000 per size instead of 45, so an engine of size 5 costs 5000
        // rather than 225 before armour.
        return clamp32((PART->STAT[STAT_ENGINESUBTYPE] == EST_HIGHOUTPUT ? 1000 * v : 45 * v) +
                       armor);
    case GS_CONVEQP:
        return clamp32(45 * v + armor);
    default:
        return 0;
    }
}

void CHECKSUPPORTRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    if (PART->S < 1 || PART->S > NUMSUPPORTTYPE) PART->S = GS_GYRO;
    const GEAR* parent = PART->PARENT;
    if (PART->S == GS_ENGINE && parent) {
        // An ordinary engine is forced to its parent's size. With free support or a custom engine
        // it keeps its own, up to 10, and a negative size asks for the parent's.
        if (free_support() || custom_engine(FINDMASTER(PART))) {
            if (PART->V < 0) PART->V = parent->V;
            if (PART->V > 10) PART->V = 10;
        } else {
            PART->V = parent->V;
        }
        // Applies to both cases above: even a custom engine takes its parent's scale. An engine
        // without a parent goes through the general limits instead.
        PART->SCALE = parent->SCALE;
    } else {
        clamp_field(PART->V, 1, 10);
    }
    clamp_field(PART->STAT[STAT_ARMOR], 0, 2);
}

// ---- Cockpits ----------------------------------------------------------------------------

int16_t COCKPITBASEMASS(const GEAR* PART) {
    return is_kind(PART, GG_COCKPIT) ? PART->STAT[STAT_ARMOR] : 0;
}

void CHECKCPITRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    PART->S = 0;
    PART->V = 0;
    clamp_field(PART->STAT[STAT_ARMOR], 0, 2);
    // STAT[2] is the scale of the characters the cockpit admits, which must lie below the
    // cockpit's own: a scale 2 cockpit with 2 here is set to 1. ISLEGALCPITSUB relies on this
    // figure.
    if (PART->STAT[2] >= PART->SCALE) PART->STAT[2] = clamp16(PART->SCALE - 1);
    for (int i = 3; i <= NUMGEARSTATS; ++i)
        PART->STAT[i] = 0;
}

bool ISLEGALCPITSUB(const GEAR* COCKPIT, const GEAR* PART) {
    // The character's scale must equal STAT[2] exactly; a smaller one is refused too.
    return is_live(COCKPIT) && is_kind(PART, GG_CHARACTER) && PART->SCALE == COCKPIT->STAT[2];
}

// ---- Holders -----------------------------------------------------------------------------

std::string HOLDERNAME(const GEAR* PART) {
    if (!is_kind(PART, GG_HOLDER)) return "";
    if (PART->S == GS_HAND) return "Hand";
    if (PART->S == GS_MOUNT) return "Mounting Point";
    return "";
}

void CHECKHOLDERRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    // An unknown holder becomes a mounting point, the kind that accepts more in ISLEGALHOLDERINV.
    if (PART->S != GS_HAND && PART->S != GS_MOUNT) PART->S = GS_MOUNT;
    PART->V = 1;
    for (int i = 1; i <= NUMGEARSTATS; ++i)
        PART->STAT[i] = 0;
}

bool ISLEGALHOLDERINV(const GEAR* HOLDER, const GEAR* ITEM) {
    // The scales must be equal, so a holder takes neither larger nor smaller items, even of a
    // permitted kind.
    if (!is_live(HOLDER) || !is_live(ITEM) || ITEM->SCALE != HOLDER->SCALE) return false;
    if (HOLDER->S == GS_HAND) return ITEM->G == GG_WEAPON;
    if (HOLDER->S == GS_MOUNT) return ITEM->G == GG_WEAPON || ITEM->G == GG_MOVESYS;
    return false;
}

} // namespace zk
