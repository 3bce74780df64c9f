/*
 * Fills the menus from which a gear is picked out of a master's tree, and finds the next weapon to
 * fire. A depth-first walk numbers the live gears below the master from 1, and a menu line's value
 * is that number, with 0 for the master itself. Gears left out of a menu still use up their
 * number, so a value leads back to the same gear whatever the menu showed. The debug outline
 * stands apart: it counts by its own recursion, which also enters gears that are not live.
 */
#include "core/config.h"
#include "core/messages.h"
#include "frontend/menus.h"
#include "game/menugear.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/mass.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"
#include "world/movecost.h"
#include "world/readiness.h"

#include <functional>
#include <vector>

namespace zk {

namespace {

// One gear met by the numbering walk, with where it sits.
struct TreeStep {
    GEAR* gear;
    int32_t number;
    int depth;          // 1 for the master's own lists
    bool inventory;     // reached through an inventory list
    bool below_cockpit; // inside a cockpit's inventory or components
    bool cockpit_part;  // inside a cockpit's components
};

// The numbering walk with the place of every gear. visit returns false to leave
// the gear's subtree out of the visit (it is still numbered).
using StepVisit = std::function<bool(const TreeStep&)>;

bool count_only(const TreeStep&) {
    return true;
}

// Numbers a gear, then its inventory, then its components, then its next sibling. If a master's
// inventory holds A, A has a component B, and the master has a component C, then A is 1, B is 2
// and C is 3. A gear that is not live is skipped with everything under it. n is shared by
// reference, so calls over several lists continue one count.
void walk_steps(GEAR* list, bool inventory, int depth, bool below_cockpit, bool cockpit_part,
                int32_t& n, const StepVisit& visit) {
    for (GEAR* g = list; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        ++n;
        const bool descend = visit({g, n, depth, inventory, below_cockpit, cockpit_part});
        // The conditional makes a new function object on either path, and the reference keeps it
        // alive for both calls below. Visitors must hold changing state by reference, or each
        // level would work on its own copy.
        const StepVisit& inner = descend ? visit : StepVisit(count_only);
        const bool cockpit = g->G == GG_COCKPIT;
        // A cockpit's own inventory is below it but not part of it, so only the component walk
        // raises cockpit_part. Once set, either flag holds for the whole subtree.
        walk_steps(g->INVCOM, true, depth + 1, below_cockpit || cockpit, cockpit_part, n, inner);
        walk_steps(g->SUBCOM, false, depth + 1, below_cockpit || cockpit, cockpit_part || cockpit,
                   n, inner);
    }
}

int32_t walk_master(GEAR* master, const StepVisit& visit) {
    int32_t n = 0;
    walk_steps(master->INVCOM, true, 1, false, false, n, visit);
    walk_steps(master->SUBCOM, false, 1, false, false, n, visit);
    return n;
}

std::string blanks(int levels) {
    return std::string(3 * std::max(levels, 0), ' ');
}

std::string shown_name(const GEAR* g) {
    return CHEAT_EQPMENU_SHOWFULLGEARNAME ? FULLGEARNAME(g) : GEARNAME(g);
}

bool listable(const GEAR* g) {
    return is_live(g) && g->G != GG_ABSOLUTELYNOTHING;
}

} // namespace

namespace {
// The inventory menu's form: the marks of the tags that lock the item.
std::string inventory_string(GEAR* gear) {
    std::string s = IMSTRING(gear);
    if (DISALLOWSELLING(gear)) s += I18N_MSGSTRING("BuildInventoryMenu", "CannotBeSold");
    if (DISALLOWDROPPING(gear)) s += I18N_MSGSTRING("BuildInventoryMenu", "CannotBeDropped");
    if (DISALLOWTRANSFERING(gear)) s += I18N_MSGSTRING("BuildInventoryMenu", "CannotBeTransfered");
    return s;
}
} // namespace

std::string IMSTRING(GEAR* gear) {
    if (!is_live(gear)) return "";
    std::string s = FULLGEARNAME(gear);
    switch (gear->G) {
    case GG_WEAPON:
        s += "  (DC:" + std::to_string(SCALEDC(gear->V, gear->SCALE)) + ")";
        break;
    case GG_SHIELD:
    case GG_EXARMOR:
        s += "  [AC:" + std::to_string(GEARMAXARMOR(gear)) + "]";
        break;
    case GG_AMMO: {
        // With a capacity of 40 and 12 spent, the text ends in (28/40a).
        const int32_t capacity = gear->STAT[7];
        const int32_t left = capacity - NATTVALUE(gear->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT);
        s += "  (" + std::to_string(left) + "/" + std::to_string(capacity) + "a)";
        break;
    }
    case GG_CONSUMABLE:
        s += "  (" + std::to_string(gear->STAT[3]) + ")";
        break;
    default:
        break;
    }
    return s;
}

std::string IMSTRING_ADDPARENT(GEAR* gear, const std::string& base) {
    if (!is_live(gear) || !gear->PARENT) return base;
    GEAR* parent = gear->PARENT;
    // A part directly on a master gets the master's name in front, as in [M] item; a deeper one
    // gets its parent behind, as in item [P]. The master is added, as in item [M:P], only when it
    // has a parent of its own.
    if (ISMASTERGEAR(parent)) return '[' + GEARNAME(parent) + "] " + base;
    GEAR* master = FINDMASTER(gear);
    const std::string owner = master && master->PARENT ? GEARNAME(master) + ":" : "";
    return base + " [" + owner + GEARNAME(parent) + "]";
}

void BUILDGEARMENU(RPGMENU* rpm, GEAR* master, int G) {
    if (!rpm || !is_live(master)) return;
    if (master->G == G) ADDRPGMENUITEM(rpm, GEARNAME(master), 0);
    walk_master(master, [&](const TreeStep& s) {
        if (!s.below_cockpit && s.gear->G == G)
            ADDRPGMENUITEM(rpm, std::to_string(s.number) + ":" + GEARNAME(s.gear), s.number);
        return true;
    });
}

int32_t BUILDGEARMENU(RPGMENU* rpm, GEAR* master) {
    if (!rpm || !is_live(master)) return 0;
    ADDRPGMENUITEM(rpm, 0, shown_name(master), 0, "");
    return walk_master(master, [&](const TreeStep& s) {
        if (CHEAT_ENABLECOCKPITBARRIER && s.cockpit_part) return true;
        if (s.gear->G != GG_ABSOLUTELYNOTHING) {
            const std::string indentation = blanks(s.depth);
            const std::string prefix = s.inventory ? "+" : ">";
            ADDRPGMENUITEM(rpm, static_cast<int>(indentation.size()),
                           indentation + prefix + shown_name(s.gear), s.number, "");
        }
        return true;
    });
}

namespace {

// The debug outline: every gear, its state mark and both of its numbers.
struct DebugOutline {
    RPGMENU* rpm;
    int32_t live = -1; // the master is 0 in both counts
    int32_t all = -1;

    static char mark(const GEAR* g) {
        if (g->G == GG_ABSOLUTELYNOTHING) return 'A';
        if (g->G == GG_DISPOSEGEAR) return 'D';
        if (g->G < GG_DISPOSEGEAR) return '*';
        return ' ';
    }
    void list(GEAR* chain, const std::string& indentation, const std::string& prefix) {
        for (GEAR* g = chain; g; g = g->NEXT) {
            // Both counts move before the line is added, so the first gear reads 0:0. A live
            // child, a dead gear and another live one after it read 1:1, 1:2 and 2:3: the dead
            // gear repeats the last live number, but its value of -32768 names no gear.
            ++all;
            const bool counted = is_live(g);
            if (counted) ++live;
            const bool plain = counted && g->G != GG_ABSOLUTELYNOTHING;
            const std::string name =
                CHEAT_EQPMENU_SHOWFULLGEARNAME ? FULLGEARNAME(g, true) : GEARNAME(g, true);
            ADDRPGMENUITEM(rpm, static_cast<int>(indentation.size()),
                           std::to_string(live) + ":" + std::to_string(all) + ":" + indentation +
                               mark(g) + prefix + name,
                           plain ? live : -32768, "");
            // Gears that are not live are entered too, so live ones under them are counted and the
            // live number can differ from the one in the normal menu.
            list(g->INVCOM, indentation + "   ", "+");
            list(g->SUBCOM, indentation + "   ", ">");
        }
    }
};

} // namespace

int32_t BUILDGEARMENU(RPGMENU* rpm, GEAR* master, bool debug_mode) {
    if (!debug_mode) return BUILDGEARMENU(rpm, master);
    if (!rpm || !master) return 0;
    DebugOutline outline{rpm};
    outline.list(master, "", "");
    return outline.all;
}

int32_t BUILDEQUIPMENTMENU(RPGMENU* rpm, GEAR* master) {
    if (!rpm || !is_live(master)) return 0;
    // The master's general inventory is numbered first and holds nothing equipped.
    int32_t n = 0;
    // Runs only to advance n; without it the values below would be too low by the size of the
    // inventory.
    walk_steps(master->INVCOM, true, 1, false, false, n, count_only);
    int item_depth = 0; // depth of the equipped item whose subtree the walk is in
    walk_steps(master->SUBCOM, false, 1, false, false, n, [&](const TreeStep& s) {
        // The walk does not report leaving a subtree, so a gear no deeper than the item ends it.
        // For an item at depth 3, gears at depth 4 and deeper are its sub-items, and the next gear
        // at depth 3 is judged afresh by the second branch.
        if (item_depth > 0 && s.depth <= item_depth) item_depth = 0;
        if (item_depth > 0) {
            if (CHEAT_EQPMENU_SHOWSUBITEM && listable(s.gear) &&
                !(CHEAT_ENABLECOCKPITBARRIER && s.cockpit_part))
                ADDRPGMENUITEM(rpm,
                               SUBITEM_MARK + blanks(s.depth - item_depth) +
                                   (s.inventory ? "+" : ">") + shown_name(s.gear),
                               s.number);
        } else if (s.inventory && listable(s.gear)) {
            ADDRPGMENUITEM(rpm, IMSTRING_ADDPARENT(s.gear, shown_name(s.gear)), s.number,
                           FORMATDESCSTRING(s.gear));
            item_depth = s.depth;
        }
        return true;
    });
    return n;
}

int32_t BUILDINVENTORYMENU(RPGMENU* rpm, GEAR* master, bool show_sub) {
    if (!rpm || !is_live(master)) return 0;
    int32_t n = 0;
    const StepVisit sub = [&](const TreeStep& s) {
        // Sub-items are walked even when show_sub is off, because n must step over them for the
        // next item's number to be right.
        if (show_sub && listable(s.gear))
            ADDRPGMENUITEM(rpm,
                           SUBITEM_MARK + blanks(s.depth - 1) + (s.inventory ? "+" : ">") +
                               inventory_string(s.gear),
                           s.number);
        return true;
    };
    for (GEAR* g = master->INVCOM; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        ++n;
        if (g->G != GG_ABSOLUTELYNOTHING)
            ADDRPGMENUITEM(rpm, inventory_string(g), n, FORMATDESCSTRING(g));
        walk_steps(g->INVCOM, true, 2, false, false, n, sub);
        walk_steps(g->SUBCOM, false, 2, false, false, n, sub);
    }
    return COUNTGEARINDEX(master, false);
}

namespace {

// What the slot and install menus show: which parts qualify and how they read.
struct TargetRules {
    std::function<bool(GEAR* part)> qualifies;
    std::function<std::string(GEAR* part)> name;
    bool show_prefix; // "+" or ">" in front
    bool show_parent; // the slot text with the part's parent
    bool show_sub;    // the gears below a listed part, choosing that part
};

std::string target_text(const TreeStep& s, const TargetRules& r) {
    const std::string name = r.name(s.gear);
    return std::string(r.show_prefix ? (s.inventory ? "+" : ">") : "") +
           (r.show_parent ? IMSTRING_ADDPARENT(s.gear, name) : name);
}

int32_t build_targets(RPGMENU* rpm, GEAR* master, const TargetRules& r) {
    // The listed parts whose subtree the walk is in, innermost last.
    std::vector<std::pair<int, int32_t>> open; // depth, tree number
    return walk_master(master, [&](const TreeStep& s) {
        // Parts whose subtree has been left are closed before the listable test, so that an
        // unlisted gear closes them too. With parts open at depths 1 and 3, a gear at depth 2
        // drops the second and belongs to the first.
        while (!open.empty() && open.back().first >= s.depth)
            open.pop_back();
        if (!listable(s.gear)) return true;
        if (r.qualifies(s.gear)) {
            ADDRPGMENUITEM(rpm, target_text(s, r), s.number);
            open.emplace_back(s.depth, s.number);
        } else if (r.show_sub && !open.empty()) {
            // The line is indented from the innermost listed part and carries that part's number,
            // so choosing a sub-gear chooses the part that holds it.
            const std::string indentation = blanks(s.depth - open.back().first);
            ADDRPGMENUITEM(rpm, static_cast<int>(indentation.size()),
                           indentation + IMSTRING(s.gear), open.back().second, "");
        }
        return true;
    });
}

} // namespace

int32_t BUILDSLOTMENU(RPGMENU* rpm, GEAR* master, GEAR* item) {
    if (!rpm || !is_live(master) || !is_live(item)) return 0;
    TargetRules r;
    r.qualifies = [item](GEAR* part) { return ISLEGALSLOT(part, item) && PARTACTIVE(part); };
    r.name = [](GEAR* part) { return GEARNAME(part); };
    r.show_prefix = CHEAT_EQUIPITEM_SHOWINVSTR;
    r.show_parent = CHEAT_EQUIPITEM_SHOWPARENTITEM;
    r.show_sub = CHEAT_EQUIPITEM_SHOWSUBITEM;
    return build_targets(rpm, master, r);
}

int32_t BUILDSUBMENU(RPGMENU* rpm, GEAR* master, GEAR* item, bool multiplicity_check,
                     bool show_sub) {
    if (!rpm || !is_live(master) || !is_live(item)) return 0;
    TargetRules r;
    if (multiplicity_check) {
        r.qualifies = [item](GEAR* part) { return CANBEINSTALLED(part, item); };
        r.name = [](GEAR* part) {
            return GEARNAME(part) + " (" + std::to_string(SUBCOMCOMPLEXITY(part)) + "/" +
                   std::to_string(COMPONENTCOMPLEXITY(part)) + ")";
        };
    } else {
        r.qualifies = [item](GEAR* part) { return ISLEGALSUBCOM(part, item); };
        r.name = [](GEAR* part) { return GEARNAME(part); };
    }
    r.show_prefix = CHEAT_INSTALLMISC_SHOWINVSTR;
    r.show_parent = CHEAT_INSTALLMISC_SHOWPARENTITEM;
    r.show_sub = show_sub;
    // The walk starts below the master, so the master is tested and added by hand, without prefix
    // or parent text. BUILDSLOTMENU does not do this and so never offers the master.
    if (r.qualifies(master)) ADDRPGMENUITEM(rpm, r.name(master), 0);
    return build_targets(rpm, master, r);
}

GEAR* FINDNEXTWEAPON(GAMEBOARD* gb, GEAR* master, GEAR* weapon, int minrange) {
    if (!is_live(master)) return nullptr;
    if (!is_live(weapon)) weapon = nullptr;
    auto usable = [&](GEAR* g) {
        if (!READYTOFIRE(gb, master, g)) return false;
        return minrange <= 0 || WEAPONRANGE(gb, g) >= minrange ||
               THROWINGRANGE(gb, master, g) >= minrange;
    };
    GEAR* first = nullptr;
    GEAR* after = nullptr;
    // One walk finds both the first usable weapon and the first one after the current weapon. With
    // A, B and C usable, B leads to C, and C wraps round to A. Without a current weapon, passed
    // starts true and both are the same gear.
    bool passed = weapon == nullptr;
    walk_master(master, [&](const TreeStep& s) {
        if (s.gear == weapon) {
            passed = true;
        } else if (usable(s.gear)) {
            if (!first) first = s.gear;
            if (passed && !after) after = s.gear;
        }
        return true;
    });
    // The current weapon comes back only when no other gear is usable, and without having been
    // tested itself. If it is not in this tree, passed stays false and the first usable weapon is
    // taken.
    return after ? after : first ? first : weapon;
}

} // namespace zk
