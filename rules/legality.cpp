/*
 * Decides which gears may be installed in or carried by which others, and prunes those that break
 * the rules. ISLEGALSUBCOM and ISLEGALSLOT judge a pair by kind and scale; CANBEINSTALLED adds
 * form, plug and multiplicity tests to the first, and EQUIPGEAR acts on the second. CHECKGEARRANGE
 * corrects a gear's own fields and only then removes illegal children, so these are judged against
 * the corrected parent. It does not call itself for the children that remain.
 */
#include "rules/legality.h"

#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/otherkinds.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"

#include <string>

namespace zk {

namespace {

// Changes ASCII letters only, independent of the locale, so the bytes of multi-byte text pass
// through untouched.
std::string upcase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool is_metaterrain(const GEAR* g) {
    return g->G == GG_METATERRAIN;
}

// A missing gear gives 0, which CANBEINSTALLED takes as not tied to a form.
int transform_current(const GEAR* g) {
    return g ? SATTVALUETOINT(g->SA, "TRANSFORM_CURRENT") : 0;
}

std::string quoted_name(GEAR* g) {
    return '"' + GEARNAME(g) + '"';
}

// "<item>" at "<its master>", the way the pruning reports name a removed gear.
void report_removal(const char* prefix, GEAR* item) {
    if (!is_debug_build()) return;
    ERRORMESSAGE_FORK(std::string(prefix) + quoted_name(item) + " at " +
                      quoted_name(FINDMASTER(item)));
}

// This switch names the same routines as the range_check column of KIND_RULES, so a kind that
// gains or loses a check needs the change in both places.
void range_check(GEAR* part) {
    switch (part->G) {
    case GG_MECHA:
        CHECKMECHARANGE(part);
        break;
    case GG_MODULE:
        CHECKMODULERANGE(part);
        break;
    case GG_COCKPIT:
        CHECKCPITRANGE(part);
        break;
    case GG_WEAPON:
        CHECKWEAPONRANGE(part);
        break;
    case GG_AMMO:
        CHECKAMMORANGE(part);
        break;
    case GG_HOLDER:
        CHECKHOLDERRANGE(part);
        break;
    case GG_MOVESYS:
        CHECKMOVERRANGE(part);
        break;
    case GG_SENSOR:
        CHECKSENSORRANGE(part);
        break;
    case GG_ELECTRONICS:
        CHECKELECRANGE(part);
        break;
    case GG_SUPPORT:
        CHECKSUPPORTRANGE(part);
        break;
    case GG_SHIELD:
        CHECKSHIELDRANGE(part);
        break;
    case GG_EXARMOR:
        CHECKARMORRANGE(part);
        break;
    case GG_SWAG:
        CHECKSWAGRANGE(part);
        break;
    case GG_PROP:
        CHECKPROPRANGE(part);
        break;
    case GG_USABLE:
        CHECKUSABLERANGE(part);
        break;
    case GG_REPAIRFUEL:
        CHECKREPAIRFUELRANGE(part);
        break;
    case GG_CONSUMABLE:
        CHECKFOODRANGE(part);
        break;
    case GG_MODIFIER:
        CHECKMODIFIERRANGE(part);
        break;
    case GG_WEAPONADDON:
        CHECKWEAPONADDONRANGE(part);
        break;
    default:
        break; // characters, metaterrain and story gears have no range check
    }
}

// The debug report of one field the range check changed.
void report_change(const char* field, int old_value, int new_value, GEAR* part) {
    // Unchanged fields are dropped here, which lets CHECKGEARRANGE pass each field without
    // comparing first.
    if (old_value == new_value) return;
    ERRORMESSAGE_FORK(std::string("ERROR: CheckGearRange() ") + field + " " +
                      std::to_string(old_value) + " -> " + std::to_string(new_value) + " " +
                      quoted_name(part) + " at " + quoted_name(FINDMASTER(part)) + " in " +
                      quoted_name(FINDROOT(part)));
}

// Searches downwards, from the gear through its inventory and components, and stops at the first
// tag. A container is therefore held back by a tagged item deep inside it. A gear that is not live
// hides everything below it from the search.
template <bool (*TAG)(const GEAR*)> bool tag_in_tree(GEAR* p) {
    if (!is_live(p)) return false;
    if (TAG(p)) return true;
    for (GEAR* c = p->INVCOM; c; c = c->NEXT)
        if (tag_in_tree<TAG>(c)) return true;
    for (GEAR* c = p->SUBCOM; c; c = c->NEXT)
        if (tag_in_tree<TAG>(c)) return true;
    return false;
}

} // namespace

bool ISLEGALSUBCOM(GEAR* PART, GEAR* EQUIP) {
    if (!PART || !is_live(EQUIP)) return false;
    // Story gears accept a component of any scale, so this has to come before the scale test.
    if (PART->G < 0) return true;
    if (EQUIP->SCALE > PART->SCALE) return false;
    switch (PART->G) {
    case GG_MECHA:
        return ISLEGALMECHASUBCOM(PART, EQUIP);
    case GG_MODULE:
        return ISLEGALMODULESUB(PART, EQUIP);
    case GG_CHARACTER:
        return ISLEGALCHARSUB(PART, EQUIP);
    case GG_COCKPIT:
        return ISLEGALCPITSUB(PART, EQUIP);
    case GG_WEAPON:
        return ISLEGALWEAPONSUB(PART, EQUIP);
    case GG_SHIELD:
        return ISLEGALSHIELDSUB(PART, EQUIP);
    case GG_EXARMOR:
        return ISLEGALARMORSUB(PART, EQUIP);
    case GG_PROP:
    case GG_METATERRAIN:
        return true;
    case GG_WEAPONADDON:
        return EQUIP->G == GG_WEAPON;
    default:
        return false;
    }
}

bool ISLEGALSLOT(GEAR* SLOT, GEAR* EQUIP) {
    if (!SLOT || !is_live(EQUIP)) return false;
    if (SLOT->G < 0) return true;
    // For these holders only scale matters, and the return comes before the cyberware test: a
    // master may carry loose cyberware that a holder, weapon or module slot refuses. Metaterrain
    // is never accepted as their inventory.
    if (ISMASTERGEAR(SLOT) || is_metaterrain(SLOT))
        return SLOT->SCALE >= EQUIP->SCALE && !is_metaterrain(EQUIP);
    // Cyberware is worn in the body, never held.
    if (ASTRINGHASBSTRING(GEARSATTVALUE(EQUIP, "TYPE"), "CYBER")) return false;
    switch (SLOT->G) {
    case GG_HOLDER:
        return ISLEGALHOLDERINV(SLOT, EQUIP);
    case GG_WEAPON:
        return ISLEGALWEAPONINV(SLOT, EQUIP);
    case GG_MODULE:
        if (!ISLEGALMODULEINV(SLOT, EQUIP)) return false;
        return EQUIP->G != GG_EXARMOR || ARMORFITSMASTER(EQUIP, FINDMASTER(SLOT));
    default:
        return false;
    }
}

// A result of 0 means no limit, not that none are allowed; MULTIPLICITYCHECK tests only limits
// above 0. The limit holds for one G and S pair, so a body module may have two holders of each S.
int16_t MAXIMUMINSTANCESALLOWED(GEAR* SLOT, int G, int S) {
    if (!is_live(SLOT)) return 0;
    switch (G) {
    case GG_MODULE:
        return S == GS_BODY ? 1 : 0;
    case GG_MOVESYS:
    case GG_SUPPORT:
    case GG_AMMO:
        return 1;
    case GG_HOLDER:
        return (SLOT->G == GG_MODULE && SLOT->S == GS_BODY) ? 2 : 1;
    default:
        return 0;
    }
}

// Leaving out EXCLUDED lets an installed component be checked against its siblings without
// counting itself.
int16_t NUMBEROFMATCHES(GEAR* PARENT, GEAR* EXCLUDED, int G, int S) {
    if (!is_live(PARENT)) return 0;
    int n = 0;
    for (GEAR* c = PARENT->SUBCOM; c; c = c->NEXT)
        if (c != EXCLUDED && is_live(c) && c->G == G && c->S == S && n < 32767) ++n;
    return static_cast<int16_t>(n);
}

// Works for an item about to be installed and for one already in place. With a limit of 2, two
// other matches refuse the item. The CYBERSLOT test is separate and ignores kind: two components
// may not name the same slot, whatever the letter case.
bool MULTIPLICITYCHECK(GEAR* SLOT, GEAR* ITEM) {
    if (!is_live(SLOT) || !is_live(ITEM)) return false;
    const int16_t limit = MAXIMUMINSTANCESALLOWED(SLOT, ITEM->G, ITEM->S);
    if (limit > 0 && NUMBEROFMATCHES(SLOT, ITEM, ITEM->G, ITEM->S) >= limit) return false;
    const std::string slot = upcase(GEARSATTVALUE(ITEM, "CYBERSLOT"));
    if (slot.empty()) return true;
    for (GEAR* c = SLOT->SUBCOM; c; c = c->NEXT)
        if (c != ITEM && is_live(c) && upcase(GEARSATTVALUE(c, "CYBERSLOT")) == slot) return false;
    return true;
}

bool CANBEINSTALLED(GEAR* PART, GEAR* EQUIP) {
    if (!is_live(PART) || !is_live(EQUIP)) return false;
    if (!ISLEGALSUBCOM(PART, EQUIP)) return false;
    const int form_now = transform_current(FINDMASTER(PART));
    const int form_of_part = transform_current(EQUIP);
    // Only two different forms above 0 conflict; a part or master with no form set fits any.
    if (form_now > 0 && form_of_part > 0 && form_now != form_of_part) return false;
    const std::string receptacle = GEARSATTVALUE(PART, "SUBCOM_RECEPTACLE");
    const std::string plug = GEARSATTVALUE(EQUIP, "SUBCOM_PLUG");
    // Once either side names a connector, both must have the same text, so a plug does not fit a
    // part without a receptacle. Unlike CYBERSLOT, letter case matters.
    if ((!receptacle.empty() || !plug.empty()) && receptacle != plug) return false;
    if (!MULTIPLICITYCHECK(PART, EQUIP)) return false;
    if (EQUIP->G == GG_MODULE && PART->G == GG_MECHA) {
        // These bounds guard the table index below: forms count from 0 to NUMFORM - 1, modules
        // from 1 to NUMMODULE.
        if (PART->S < 0 || PART->S >= NUMFORM || EQUIP->S < 1 || EQUIP->S > NUMMODULE) return false;
        return FORMXMODULE[PART->S][EQUIP->S] != 0;
    }
    return true;
}

// The result tells what became of the item: ITEM itself means it was refused, another gear is the
// one it displaced, now unlinked and the caller's to place or dispose of. Null means nothing was
// displaced, or that one of the gears was not live and nothing changed.
GEAR* EQUIPGEAR(GEAR* SLOT, GEAR* ITEM) {
    if (!is_live(SLOT) || !is_live(ITEM)) return nullptr;
    // A linked item would be torn out of the tree it is in, leaving that tree corrupt.
    if (ITEM->PARENT || ITEM->NEXT || ITEM == SLOT) return ITEM;
    if (!ISLEGALSLOT(SLOT, ITEM)) return ITEM;
    GEAR* replaced = nullptr;
    // The search runs before the insertion, or it could find ITEM itself. With several gears of
    // that kind, the last one is displaced and the others stay.
    for (GEAR* c = SLOT->INVCOM; c; c = c->NEXT)
        if (c->G == ITEM->G) replaced = c;
    INSERTINVCOM(SLOT, ITEM);
    if (replaced) DELINKGEAR(SLOT->INVCOM, replaced);
    return replaced;
}

void CHECKGEARRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    // Only the fields reported below are copied; the links to parent, children and attributes stay
    // out of the copy.
    const GEAR before = [&] {
        GEAR copy;
        copy.G = PART->G;
        copy.S = PART->S;
        copy.V = PART->V;
        copy.SCALE = PART->SCALE;
        copy.STAT = PART->STAT;
        return copy;
    }();
    range_check(PART);
    if (is_debug_build()) {
        report_change("G", before.G, PART->G, PART);
        report_change("S", before.S, PART->S, PART);
        report_change("V", before.V, PART->V, PART);
        report_change("Scale", before.SCALE, PART->SCALE, PART);
        for (int i = 1; i <= NUMGEARSTATS; ++i) {
            const std::string field = "Stat[" + std::to_string(i) + "]";
            report_change(field.c_str(), before.STAT[i], PART->STAT[i], PART);
        }
    }
    // Story gears are exempt: their contents would pass the legality tests, but the one-per-kind
    // and multiplicity rules could still remove some.
    if (PART->G >= 0) {
        CHECKGEARINV(PART);
        CHECKGEARSUBS(PART);
    }
}

void CHECKGEARINV(GEAR* PART) {
    if (!is_live(PART)) return;
    const bool holds_anything = ISMASTERGEAR(PART) || is_metaterrain(PART);
    GEAR* next = nullptr;
    for (GEAR* item = PART->INVCOM; item; item = next) {
        // The successor is taken first because the item may be removed before the loop moves on.
        next = item->NEXT;
        if (!is_live(item)) continue;
        bool remove = !ISLEGALSLOT(PART, item);
        if (!remove && !holds_anything) {
            // One item of each general kind; of several, the last one stays.
            int same_kind = 0;
            for (GEAR* c = PART->INVCOM; c; c = c->NEXT)
                if (c->G == item->G) ++same_kind;
            // The count includes the item itself and is taken afresh each time. Three legal
            // weapons count 3, 2 and then 1, so the first two go.
            remove = same_kind > 1;
        }
        if (remove) {
            // The report has to come before the removal, as it reads the item's name and looks up
            // its master through the parent links.
            report_removal("ERROR: CheckGearInv() ", item);
            REMOVEGEAR(PART->INVCOM, item);
        }
    }
}

void CHECKGEARSUBS(GEAR* PART) {
    if (!is_live(PART)) return;
    GEAR* next = nullptr;
    for (GEAR* c = PART->SUBCOM; c; c = next) {
        next = c->NEXT;
        if (!is_live(c)) continue;
        // Each component is tested against the siblings still present, so surplus ones go from the
        // front: of three with a limit of 2, the first is removed and the other two stay.
        if (!ISLEGALSUBCOM(PART, c) || !MULTIPLICITYCHECK(PART, c)) {
            report_removal("ERROR: CheckGearSubs() ", c);
            REMOVEGEAR(PART->SUBCOM, c);
        }
    }
}

// One inventory link anywhere between the part and the master is enough, so a component built into
// a carried item is external too. The master's own link is not examined.
bool ISEXTERNALPART(GEAR* MASTER, GEAR* PART) {
    if (!is_live(MASTER) || !is_live(PART)) return false;
    for (GEAR* g = PART; g && g != MASTER; g = g->PARENT)
        if (ISINVCOM(g)) return true;
    return false;
}

bool CHECKALONGPATH_DISALLOWSELLING(GEAR* P) {
    return tag_in_tree<DISALLOWSELLING>(P);
}

bool CHECKALONGPATH_DISALLOWDROPPING(GEAR* P) {
    return tag_in_tree<DISALLOWDROPPING>(P);
}

bool CHECKALONGPATH_DISALLOWTRANSFERING(GEAR* P) {
    return tag_in_tree<DISALLOWTRANSFERING>(P);
}

} // namespace zk
