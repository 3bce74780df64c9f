/*
 * Builds one-line statistics texts for gears, and applies permanent injuries and the cyberware
 * that lifts them. EXTENDEDDESCRIPTION is the main way in: kind_text picks the clause for the
 * gear's kind, then intrinsics, complexity and optional clauses are appended. For shields, add-ons
 * and kinds without a text of their own, components_text calls EXTENDEDDESCRIPTION again for each
 * live subcomponent, so one text can cover a whole tree. Wording fetched through msg comes from
 * DAMAGE_STRINGS, so damage_init has to run first. The recharge clause also depends on hooks that
 * the world installs.
 */
#include "rules/descriptions.h"

#include "core/config.h"
#include "core/gears_base.h"
#include "core/hooktables.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/otherkinds.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"

#include <algorithm>

namespace zk {

// Runs parallel to PERM_INJURY_LIST: entry n names the slot whose loss is status effect n there.
// The names stay in capitals because slot_matches raises only the gear's side.
const char* const PERM_INJURY_SLOT[6] = {"", "EYES", "SPINE", "MUSCULATURE", "SKELETON", "HEART"};
SATT* DAMAGE_STRINGS = nullptr;

namespace {

RechargeHooks g_recharge;
// The lambda returns g_recharge by reference, so hooks installed later are seen through it; a copy
// taken here would stay empty.
const bool g_recharge_registered = register_hooks<RechargeHooks>(
    "RechargeHooks", []() -> const RechargeHooks& { return g_recharge; },
    {ZK_HOOK(RechargeHooks, RECHARGETIME), ZK_HOOK(RechargeHooks, COMTIME)});

std::string msg(const std::string& key) {
    return SATTVALUE(DAMAGE_STRINGS, key);
}

// Touches only a to z, so the bytes of accented or multi-byte characters pass through unchanged.
std::string upcase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    // A text of nothing but blanks must leave here, since substr would throw when started at npos.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// " ???" for a mystery weapon, else the attack attributes in upper case, if any.
std::string attribute_text(GEAR* part) {
    const std::string aa = trimmed(WEAPONATTACKATTRIBUTES(part));
    if (HASATTACKATTRIBUTE(aa, AA_MYSTERY)) return " ???";
    return aa.empty() ? "" : ' ' + upcase(aa);
}

// A reach of 4 reads " RNG:4-8-12"; a line attack stops after the second band and reads "
// RNG:4-8".
std::string ranges(int16_t r, bool line) {
    std::string text = " RNG:" + BSTR(r) + "-" + BSTR(2 * int64_t{r});
    if (!line) text += '-' + BSTR(3 * int64_t{r});
    return text;
}

// Appends the figures that follow the damage class. The ammunition found may be null, so each use
// of it is guarded and falls back on the weapon's own stats.
std::string weapon_part(GEAR* w) {
    std::string text;
    GEAR* master = FINDMASTER(w);
    const bool caliber = uses_caliber_rules(w);
    GEAR* ammo = LOCATEGOODAMMO(w);
    const bool missile = w->S == GS_MISSILE;
    // The scale is shown only where it tells something: on a master of another scale, or on a
    // loose weapon above scale 0. A scale 2 weapon in a scale 2 mecha gets no clause.
    if ((master && master->SCALE != w->SCALE) || (!master && w->SCALE > 0))
        text += " SF:" + BSTR(w->SCALE);
    const std::string aa = WEAPONATTACKATTRIBUTES(w);
    if (w->S == GS_BALLISTIC || w->S == GS_BEAMGUN || missile) {
        int16_t rng = w->STAT[STAT_RANGE];
        // Under caliber rules the loaded missile decides the reach, unless its own range is below
        // 1; then the launcher's figure stands.
        if (caliber && missile && ammo && ammo->STAT[STAT_RANGE] >= 1) rng = ammo->STAT[STAT_RANGE];
        text += ranges(SCALERANGE(rng, w->SCALE), HASATTACKATTRIBUTE(aa, AA_LINEATTACK));
    } else if (HASATTACKATTRIBUTE(aa, AA_EXTENDED)) {
        // Melee reach has no stat of its own here: an extended weapon gets a base of 2, scaled,
        // and without that attribute no range is printed.
        text += " RNG:" + BSTR(SCALERANGE(2, w->SCALE));
    }
    int16_t acc = w->STAT[STAT_ACCURACY];
    // Zero on the ammunition means it has no accuracy of its own, so it cannot override a
    // launcher's bonus with 0.
    if (caliber && missile && ammo && ammo->STAT[STAT_ACCURACY] != 0)
        acc = ammo->STAT[STAT_ACCURACY];
    text += (acc >= 0 ? " ACC:+" : " ACC:") + BSTR(acc);
    text += " SPD:" + BSTR(w->STAT[STAT_RECHARGE]);
    // The stat holds the shots beyond the first, hence the added one: a stored 2 is shown as BV:3,
    // and 0 shows nothing.
    if ((w->S == GS_BALLISTIC || w->S == GS_BEAMGUN) && w->STAT[STAT_BURSTVALUE] > 0)
        text += " BV:" + BSTR(w->STAT[STAT_BURSTVALUE] + 1);
    if (w->S == GS_BALLISTIC || missile) {
        // With caliber rules the capacity belongs to the loaded ammunition; an empty weapon falls
        // back on its magazine size.
        const int16_t cap =
            (caliber && ammo) ? ammo->STAT[STAT_AMMOPRESENT] : w->STAT[STAT_MAGAZINE];
        text += ' ' + BSTR(AMMOREMAINING(w)) + "/" + BSTR(cap) + "a";
    }
    text += attribute_text(w);
    if (caliber) {
        const std::string i18n = GEARSATTVALUE(w, "CALIBER_I18N");
        const std::string plain = GEARSATTVALUE(w, "CALIBER");
        // The translated caliber name wins over the plain one, and a weapon with neither gets no
        // brackets.
        if (!i18n.empty())
            text += " <" + i18n + ">";
        else if (!plain.empty())
            text += " <" + plain + ">";
    }
    return text;
}

std::string ammo_part(GEAR* a) {
    std::string text;
    if (a->S == GS_GRENADE) {
        text += " RNG:T";
        if (a->STAT[STAT_BURSTVALUE] > 0) text += " BV:" + BSTR(a->STAT[STAT_BURSTVALUE] + 1);
    }
    const int64_t shots = a->STAT[STAT_AMMOPRESENT];
    // The gear records shots spent, not shots left: 20 present and 5 spent reads " 15/20a".
    text += ' ' + BSTR(shots - NATTVALUE(a, NAG_WEAPONMODIFIER, NAS_AMMOSPENT)) + "/" +
            BSTR(shots) + "a";
    return text + attribute_text(a);
}

void add_listed(std::string& text, const std::string& item, const char* separator) {
    if (!text.empty()) text += separator;
    text += item;
}

// Passes false for SHOWPV so that a point value appears at most once, for the outermost gear. Only
// subcomponents are walked, not the inventory.
std::string components_text(const GAMEBOARD* gb, GEAR* part) {
    std::string text;
    for (GEAR* c = part->SUBCOM; c; c = c->NEXT)
        if (is_live(c)) text += ' ' + EXTENDEDDESCRIPTION(gb, c, false);
    return text;
}

// Decides how deep a description goes. A module returns nothing, which ends the recursion there
// and keeps its contents out of a mecha's text, while the default case descends into the
// components.
std::string kind_text(const GAMEBOARD* gb, GEAR* part) {
    switch (part->G) {
    case GG_WEAPON:
    case GG_AMMO:
        return WEAPONDESCRIPTION(part);
    case GG_ELECTRONICS:
        return part->S == GS_PCS ? PCSDESCRIPTION(part->V) : "";
    case GG_MOVESYS:
        return MOVESYSDESCRIPTION(part);
    case GG_MODIFIER:
        return MODIFIERDESCRIPTION(part);
    case GG_USABLE:
        return USABLEDESCRIPTION(part);
    case GG_REPAIRFUEL:
        return REPAIRFUELDESCRIPTION(part);
    case GG_SHIELD:
        return SHIELDDESCRIPTION(part) + components_text(gb, part);
    case GG_WEAPONADDON:
        return WAODESCRIPTION(part) + components_text(gb, part);
    case GG_SUPPORT: {
        std::string text = REPLACEHASH(msg("SupportDesc"), BSTR(part->V));
        if (CHEAT_EXTENDEDDESCRIPTION_SHOWHIGHOUTPUT &&
            part->STAT[STAT_ENGINESUBTYPE] == EST_HIGHOUTPUT)
            text += " HighOutput";
        return text;
    }
    case GG_MODULE:
        return "";
    default:
        return components_text(gb, part);
    }
}

bool slot_matches(const GEAR* g, const char* slot) {
    return upcase(GEARSATTVALUE(g, "CYBERSLOT")) == slot;
}

} // namespace

// Run this before building any text that uses msg, and build none after damage_fini has disposed
// of the list.
void damage_init() {
    DAMAGE_STRINGS = LOADSTRINGLIST(std::string(DATA_DIRECTORY) + "damage.txt");
}

void damage_fini() {
    DISPOSESATT(DAMAGE_STRINGS);
}

// Replaces both hooks together; passing empty ones switches the recharge clause off again.
void install_recharge_hooks(RechargeHooks hooks) {
    g_recharge = std::move(hooks);
}

std::string BASICWEAPONDESC(GEAR* PART) {
    if (!is_live(PART)) return "";
    std::string text = DCNAME(WEAPONDC(PART, 0), PART->SCALE);
    // The bounds protect the name table from an unknown weapon kind, which then shows its damage
    // class alone, as ammunition does.
    if (PART->G == GG_WEAPON && PART->S >= 0 && PART->S <= GS_MISSILE)
        text += ' ' + I18N_NAME("DefaultWeaponName", DEFAULTWEAPONNAME[PART->S]);
    return text;
}

std::string WEAPONDESCRIPTION(GEAR* PART) {
    if (!is_live(PART)) return "";
    std::string text = BASICWEAPONDESC(PART);
    if (PART->G == GG_WEAPON) text += weapon_part(PART);
    if (PART->G == GG_AMMO) text += ammo_part(PART);
    // The arc code becomes part of the message key, so code 1 looks up WEAPONINFO_ARC1.
    return text + " ARC:" + msg("WEAPONINFO_ARC" + BSTR(WEAPONARC(PART)));
}

std::string WAODESCRIPTION(GEAR* PART) {
    if (!is_live(PART)) return "";
    std::string text = msg("WAO_" + BSTR(PART->S));
    const std::pair<const char*, int16_t> fields[] = {{" DC:", PART->V},
                                                      {" RNG:", PART->STAT[1]},
                                                      {" ACC:", PART->STAT[2]},
                                                      {" SPD:", PART->STAT[3]}};
    // A zero changes nothing on the host weapon and is left out: with V 2, STAT[2] at -1 and the
    // rest 0, only DC and ACC appear.
    for (const auto& [label, value] : fields)
        if (value != 0) text += label + SGNSTR(value);
    return text + attribute_text(PART);
}

// Functions add up with the rating: V 3 joins the messages 1, 2 and 3 with nothing between them.
// The first is present even when V is below 1.
std::string PCSDESCRIPTION(int V) {
    std::string text = msg("PCS_Fun1");
    for (int n = 2; n <= V; ++n)
        text += msg("PCS_Fun" + BSTR(n));
    return text;
}

std::string MOVESYSDESCRIPTION(GEAR* PART) {
    if (!is_live(PART)) return "";
    const char* kind = (PART->S >= 1 && PART->S <= NUMMOVESYS) ? MOVESYSMAN[PART->S].name : "";
    return msg("MoveSys_Class") + " " + BSTR(PART->V) + " " + kind;
}

std::string MODIFIERDESCRIPTION(GEAR* PART) {
    if (!is_live(PART)) return "";
    std::string text;
    if (PART->S == GS_STATMODIFIER) {
        for (int n = 1; n <= NUM_CHAR_STATS; ++n)
            if (PART->STAT[n] != 0)
                add_listed(text, SGNSTR(PART->STAT[n]) + " " + I18N_NAME("StatName", STATNAME[n]),
                           ", ");
    } else if (PART->S == GS_SKILLMODIFIER) {
        const int skill = PART->STAT[STAT_SKILLTOMODIFY];
        const std::string name =
            (skill >= 1 && skill <= NUMSKILL) ? SKILLMAN[skill].NAME : "Unknown Skill";
        text = I18N_NAME("SkillMan", name) + " " + SGNSTR(PART->STAT[STAT_SKILLMODBONUS]);
    }
    // Trauma is added for either kind of modifier, and the separator appears only if a bonus was
    // listed before it.
    if (PART->V > 0) add_listed(text, BSTR(PART->V) + " Trauma", ", ");
    return text.empty() ? text : text + ".";
}

std::string SHIELDDESCRIPTION(GEAR* PART) {
    if (!is_live(PART)) return "";
    return msg("Shield_Desc") + SGNSTR(PART->STAT[STAT_SHIELDBONUS]);
}

std::string USABLEDESCRIPTION(GEAR* PART) {
    if (!is_live(PART)) return "";
    // Works from the inside out: STAT[1] is filled in first, then STAT[2] goes into the text that
    // leaves.
    return REPLACEHASH(REPLACEHASH(msg("Usable_Desc"), BSTR(PART->STAT[1])), BSTR(PART->STAT[2]));
}

std::string REPAIRFUELDESCRIPTION(GEAR* PART) {
    if (!is_live(PART)) return "";
    // S is the number of the skill the fuel serves, checked because it indexes SKILLMAN.
    const char* skill = (PART->S >= 1 && PART->S <= NUMSKILL) ? SKILLMAN[PART->S].NAME : "";
    return std::string(skill) + " " + BSTR(PART->V) + " DP";
}

std::string INTRINSICSDESCRIPTION(GEAR* PART) {
    if (!is_live(PART)) return "";
    std::string text;
    for (int i = 1; i <= NUMINTRINSIC; ++i)
        if (PARTHASINTRINSIC(PART, i)) add_listed(text, MSGSTRING("INTRINSIC_" + BSTR(i)), ", ");
    return text;
}

std::string EXTENDEDDESCRIPTION(const GAMEBOARD* GB, GEAR* PART, bool SHOWPV) {
    if (!is_live(PART)) return "";
    std::string text = kind_text(GB, PART);
    const std::string intrinsics = INTRINSICSDESCRIPTION(PART);
    // The comma depends on the kind text: for a module that is empty, so its line starts directly
    // with the intrinsics.
    if (!intrinsics.empty()) add_listed(text, intrinsics, ", ");
    text += " cmx:" + BSTR(COMPONENTCOMPLEXITY(PART)) + ".";
    if (SATTVALUETOINT(PART->SA, "TRANSFORMABLE") > 0)
        text +=
            " Form:" + GEARSATTVALUE(PART, "TRANSFORM_NAME_" +
                                               BSTR(SATTVALUETOINT(PART->SA, "TRANSFORM_CURRENT")));
    if (const int16_t modes = SATTVALUETOINT(PART->SA, "SEPARABLE"); modes > 0) {
        text += " Purge Mode:";
        // Modes without a text are skipped but keep their numbers: three modes with the second
        // blank read "1.3.".
        for (int i = 1; i <= modes; ++i)
            if (!GEARSATTVALUE(PART, "SEPARATE_" + BSTR(i)).empty()) text += BSTR(i) + ".";
    }
    // The hook is tested before use because calling an empty std::function throws.
    if (CHEAT_SHOW_WEAPONRECHARGE && PART->G == GG_WEAPON && g_recharge.RECHARGETIME) {
        const int16_t time = g_recharge.RECHARGETIME(PART, 0);
        if (time > 0) {
            int64_t left = 0;
            if (GB && g_recharge.COMTIME)
                left = int64_t{NATTVALUE(PART, NAG_WEAPONMODIFIER, NAS_RECHARGE)} -
                       g_recharge.COMTIME(GB);
            text += " Recharge: " + BSTR(std::max<int64_t>(left, 0)) + "/" + BSTR(time);
        }
    }
    if (SHOWPV) text += " PV:" + BSTR(GEARVALUE(PART));
    return text;
}

std::string EXTENDEDDESCRIPTION(const GAMEBOARD* GB, GEAR* PART) {
    return EXTENDEDDESCRIPTION(GB, PART, CHEAT_DISPLAY_PV);
}

void APPLYPERMINANTINJURY(GEAR* PC) {
    if (!is_live(PC)) return;
    // Adding one skips the unused entry 0 of both injury tables.
    const int n = Random(NUM_PERM_INJURIES) + 1;
    SETNATT(PC->NA, NAG_STATUSEFFECT, PERM_INJURY_LIST[n], -1);
    GEAR* next = nullptr;
    for (GEAR* c = PC->SUBCOM; c; c = next) {
        // The successor is read first, because c may no longer be usable once REMOVEGEAR has taken
        // it out of the list.
        next = c->NEXT;
        if (is_live(c) && slot_matches(c, PERM_INJURY_SLOT[n])) REMOVEGEAR(PC->SUBCOM, c);
    }
}

// Undoes the mark set by APPLYPERMINANTINJURY for the slot this part fills. It only clears the
// status; attaching the part is left to the caller.
void APPLYCYBERWARE(GEAR* PC, GEAR* PART) {
    if (!is_live(PC) || !is_live(PART)) return;
    for (int n = 1; n <= NUM_PERM_INJURIES; ++n)
        if (slot_matches(PART, PERM_INJURY_SLOT[n]))
            SETNATT(PC->NA, NAG_STATUSEFFECT, PERM_INJURY_LIST[n], 0);
}

} // namespace zk
