/*
 * Walks gear trees, in which NEXT links siblings while SUBCOM and INVCOM lead down, to find parts,
 * spend repair fuel and work out effective statistics. Recursive helpers do the walking for a
 * kind, a label, an identifier value or fuel, and the public functions pick the starting chains
 * and report duplicate finds. Which of several matches is returned depends on the order of
 * comparison in each walk, so reordering the steps changes results. CSTAT stands apart: it reads a
 * character's state and attributes, and sums modifiers from at most two holders.
 */
#include "rules/search.h"

#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/ruleutil.h"
#include "rules/weapons.h"

namespace zk {

using namespace ruleutil;

// Indexed by statistic. CSTAT adds the rank to the hunger above 78 before dividing by 8, so a
// statistic with a larger rank drops sooner.
const int16_t HUNGER_STAT_RANK[NUM_CHAR_STATS + 1] = {0, 5, 3, 1, 4, 6, 7, 2, 0};
// A larger rank makes CSTAT move the statistic at a smaller morale figure, in either direction.
const int16_t MORALE_STAT_RANK[NUM_CHAR_STATS + 1] = {0, 30, 20, 50, 40, 70, 10, 60, 80};

namespace {

struct KindSearch {
    int G, S;
    bool barrier;

    // Ties go to B.
    GEAR* better(GEAR* a, GEAR* b) const {
        // A part that is not live loses to a live one, and two such parts give null, so callers
        // may pass empty results straight in.
        if (!is_live(a)) return is_live(b) ? b : nullptr;
        if (!is_live(b)) return a;
        const bool a_wins = G == GG_REPAIRFUEL ? a->V < b->V : a->V > b->V;
        return a_wins ? a : b;
    }

    // The argument order to better() settles ties: a later sibling beats an earlier one, a part
    // beats its own subcomponents, and inventory beats what was found before it. Two siblings with
    // V 5 therefore give the second.
    GEAR* chain(GEAR* list, bool checkinv) const {
        GEAR* best = nullptr;
        for (GEAR* p = list; p; p = p->NEXT) {
            if (!is_live(p)) continue;
            if (p->G == G && p->S == S) best = better(best, p);
            // A cockpit can itself match, but its contents are entered only without the barrier,
            // and then with inventories included whatever checkinv says.
            if (p->G != GG_COCKPIT) {
                best = better(chain(p->SUBCOM, checkinv), best);
                if (checkinv) best = better(best, chain(p->INVCOM, checkinv));
            } else if (!barrier) {
                best = better(chain(p->SUBCOM, true), best);
                best = better(best, chain(p->INVCOM, true));
            }
        }
        return best;
    }
};

// The list is a reference so that REMOVEGEAR gets the owner's own head pointer rather than a copy.
// n and total are shared by the whole recursion.
void deplete(GEAR*& list, int skill, int32_t& n, const std::string& msg, std::string& retmsg,
             int64_t& total) {
    GEAR* next = nullptr;
    for (GEAR* k = list; k; k = next) {
        // Read before k can be removed below, since k->NEXT must not be used after that.
        next = k->NEXT;
        if (!is_live(k)) continue;
        if (k->G == GG_REPAIRFUEL) {
            if (k->S != skill) continue;
            // Counted before spending and even once n is 0. With kits of 30 and 50 and n = 40, the
            // first is removed, the second keeps 40 and total is 80.
            total += k->V;
            if (n <= 0) continue;
            // A kit holding exactly n takes the other branch and is removed, so no kit is left at
            // 0.
            if (n < k->V) {
                k->V = clamp16(int64_t{k->V} - n);
                n = 0;
            } else {
                n -= k->V;
                if (!msg.empty()) retmsg = (retmsg + REPLACEHASH(msg, GEARNAME(k))).substr(0, 255);
                REMOVEGEAR(list, k);
            }
        } else if (k->G != GG_COCKPIT) {
            deplete(k->SUBCOM, skill, n, msg, retmsg, total);
            deplete(k->INVCOM, skill, n, msg, retmsg, total);
        }
    }
}

// The by-label searches: a first-label match replaces an earlier find at its level,
// a second-label match counts only when nothing is found yet. Debug builds walk the
// whole tree so that they can count every match.
struct LabelSearch {
    // Must already be in upper case, as only the parts' labels are folded during the walk.
    std::string target;
    std::string (*first)(const GEAR*);
    std::string (*second)(const GEAR*);
    bool count_all;
    int count = 0;

    GEAR* chain(GEAR* list) {
        GEAR* found = nullptr;
        for (GEAR* p = list; p; p = p->NEXT) {
            if (!is_live(p)) continue;
            if (upcase(first(p)) == target) {
                found = p;
                ++count;
            } else if (upcase(second(p)) == target) {
                ++count;
                if (!found) found = p;
            }
            // Once something is found the subtrees can be skipped, but the sibling loop goes on
            // because a later first-label match still takes precedence.
            if (!found || count_all) {
                GEAR* below = chain(p->SUBCOM);
                if (!below || count_all) {
                    GEAR* carried = chain(p->INVCOM);
                    if (!below) below = carried;
                }
                if (!found) found = below;
            }
        }
        return found;
    }
};

std::string name_attribute(const GEAR* g) {
    return satt(g, "NAME");
}
std::string display_name(const GEAR* g) {
    return GEARNAME(g);
}
std::string desig_attribute(const GEAR* g) {
    return satt(g, "DESIG");
}
std::string desig_i18n_attribute(const GEAR* g) {
    return satt(g, "DESIG_I18N");
}

// The last match among siblings wins, even over one found below an earlier sibling. A full count
// changes only count, not the part returned.
GEAR* idtag_chain(GEAR* list, int G, int S, int32_t V, bool count_all, int& count) {
    GEAR* found = nullptr;
    for (GEAR* p = list; p; p = p->NEXT) {
        if (!is_live(p)) continue;
        if (NATTVALUE(p, G, S) == V) {
            found = p;
            ++count;
        }
        if (!found || count_all) {
            GEAR* below = idtag_chain(p->SUBCOM, G, S, V, count_all, count);
            if (!below || count_all) {
                GEAR* carried = idtag_chain(p->INVCOM, G, S, V, count_all, count);
                if (!below) below = carried;
            }
            if (!found) found = below;
        }
    }
    return found;
}

// Reads direct subcomponents only; a null holder adds 0.
int32_t stat_modifiers(const GEAR* holder, int stat) {
    int32_t sum = 0;
    for (const GEAR* m = holder ? holder->SUBCOM : nullptr; m; m = m->NEXT)
        if (is_kind(m, GG_MODIFIER, GS_STATMODIFIER)) sum += m->STAT[stat];
    return sum;
}

} // namespace

GEAR* SEEKGEAR(GEAR* MASTER, int G, int S, bool CHECKINV, bool COCKPITBARRIER) {
    if (!is_live(MASTER)) return nullptr;
    const KindSearch search{G, S, COCKPITBARRIER};
    // Subcomponents are passed second, so they win a tie against the inventory.
    if (CHECKINV)
        return search.better(search.chain(MASTER->INVCOM, true),
                             search.chain(MASTER->SUBCOM, true));
    return search.chain(MASTER->SUBCOM, false);
}

// Inventory is spent before subcomponents. N is a local copy, and a total short of N still uses up
// the matching kits, so a caller learns of the shortfall only from the result.
int32_t CHECKANDDEPLETE_REPAIRFUEL(GEAR* MASTER, int SKILL, int32_t N, const std::string& MSG,
                                   std::string& RETMSG) {
    if (!is_live(MASTER)) return 0;
    int64_t total = 0;
    deplete(MASTER->INVCOM, SKILL, N, MSG, RETMSG, total);
    deplete(MASTER->SUBCOM, SKILL, N, MSG, RETMSG, total);
    return clamp32(total);
}

GEAR* SEEKCURRENTLEVELGEAR(GEAR* CHAIN, int G, int S) {
    for (GEAR* p = CHAIN; p; p = p->NEXT)
        if (is_kind(p, G, S)) return p;
    return nullptr;
}

GEAR* SEEKGEARBYNAME(GEAR* CHAIN, const std::string& NAME) {
    LabelSearch search{upcase(NAME), name_attribute, display_name, is_debug_build()};
    GEAR* found = search.chain(CHAIN);
    // Siblings are counted in every build, but matches in skipped subtrees are counted only in
    // debug builds.
    if (search.count > 1)
        ERRORMESSAGE_FORK("NOTICE: SeekGearByName(" + NAME + ") found:" + BSTR(search.count) + ".");
    return found;
}

GEAR* SEEKGEARBYDESIG(GEAR* CHAIN, const std::string& DESIG) {
    LabelSearch search{upcase(DESIG), desig_attribute, desig_i18n_attribute, is_debug_build()};
    GEAR* found = search.chain(CHAIN);
    if (search.count > 1) {
        const std::string msg =
            "ERROR: SeekGearByDesig(" + DESIG + ") found:" + BSTR(search.count) + ".";
        ERRORMESSAGE_FORK(msg);
        DIALOGMSG(msg);
    }
    return found;
}

GEAR* SEEKGEARBYIDTAG(GEAR* CHAIN, int G, int S, int32_t V) {
    int count = 0;
    GEAR* found = idtag_chain(CHAIN, G, S, V, is_debug_build(), count);
    // Repeated matches for 5/0 with value 0 are returned as usual but not reported.
    if (count > 1 && !(G == 5 && S == 0 && V == 0)) {
        const std::string msg = "ERROR: SeekGearByIDTag( G:" + BSTR(G) + ", S:" + BSTR(S) +
                                ", V:" + BSTR(V) + " ) found:" + BSTR(count) + ".";
        ERRORMESSAGE_FORK(msg);
        DIALOGMSG(msg);
    }
    return found;
}

// Tests G without asking whether the part is live. A later sibling's match replaces any earlier
// find, including one from below.
GEAR* SEEKGEARBYG(GEAR* CHAIN, int G) {
    GEAR* found = nullptr;
    for (GEAR* p = CHAIN; p; p = p->NEXT) {
        if (p->G == G) found = p;
        if (!found) found = SEEKGEARBYG(p->SUBCOM, G);
        if (!found) found = SEEKGEARBYG(p->INVCOM, G);
    }
    return found;
}

// Takes the first match on this level before going deeper. The inventories of the chain's own
// members are not searched, though those further down are.
GEAR* SEEKSUBSBYG(GEAR* CHAIN, int G) {
    for (GEAR* p = CHAIN; p; p = p->NEXT)
        if (p->G == G) return p;
    for (GEAR* p = CHAIN; p; p = p->NEXT)
        if (GEAR* found = SEEKGEARBYG(p->SUBCOM, G)) return found;
    return nullptr;
}

// Starts at 1, so an empty chain or one with smaller values gives 1.
int32_t MAXIDTAG(GEAR* CHAIN, int G, int S) {
    int32_t best = 1;
    for (GEAR* p = CHAIN; p; p = p->NEXT) {
        best = std::max(best, NATTVALUE(p, G, S));
        best = std::max(best, MAXIDTAG(p->SUBCOM, G, S));
        best = std::max(best, MAXIDTAG(p->INVCOM, G, S));
    }
    return best;
}

int16_t CSTAT(GEAR* PC, int STAT) {
    if (!is_kind(PC, GG_CHARACTER) || STAT < 1 || STAT > NUM_CHAR_STATS) return 0;
    int64_t x = PC->STAT[STAT];
    if (STAT == STAT_SPEED) x -= ENCUMBERANCELEVEL(PC);
    // Encumbrance 3 costs speed 3 points but reflexes only 1.
    if (STAT == STAT_REFLEXES) x -= ENCUMBERANCELEVEL(PC) / 2;
    const bool no_stamina = CHARCURRENTSTAMINA(PC) == 0;
    const bool no_mental = CHARCURRENTMENTAL(PC) == 0;
    if (no_stamina && no_mental)
        x -= 3;
    else if (no_stamina || no_mental)
        x -= 1;
    const int64_t hunger = int64_t{NATTVALUE(PC, NAG_CONDITION, NAS_HUNGER)} - 78;
    // At hunger 79 a rank of 7 gives (7 + 1) / 8 = 1 point lost, while a rank of 0 loses its first
    // point at 86.
    if (hunger > 0) x -= (HUNGER_STAT_RANK[STAT] + hunger) / 8;
    const int64_t morale = NATTVALUE(PC, NAG_CONDITION, NAS_MORALEDAMAGE);
    // With rank 80, morale damage 21 gives 101 and costs a point; -21 gives -101 and adds one.
    if (MORALE_STAT_RANK[STAT] + morale > 100)
        x -= 1;
    else if (morale - MORALE_STAT_RANK[STAT] < -100)
        x += 1;
    x += stat_modifiers(PC, STAT);
    // A character inside another gear also gets the modifiers fitted directly to that gear's
    // master.
    if (PC->PARENT) x += stat_modifiers(FINDMASTER(PC->PARENT), STAT);
    // The range test keeps a->S within the table. Columns start at 0 and statistics at 1, hence
    // STAT - 1.
    for (const NATT* a = PC->NA; a; a = a->NEXT)
        if (a->G == NAG_STATUSEFFECT && a->S >= 1 && a->S <= NUM_STATUS_FX)
            x += SX_STATMOD[a->S][STAT - 1];
    return clamp16(std::max<int64_t>(x, 1));
}

} // namespace zk
