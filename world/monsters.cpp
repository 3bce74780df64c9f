/*
 * Spends a threat or point budget on opponents, either deploying them on the running board or
 * storing them in a scene's INVCOM. Monsters are weighted clones from WMONLIST, which is left
 * untouched. Mecha go through text: GENERATEMECHALIST writes lines of value, position and file,
 * and PURCHASEFORCES draws lines and reads the named design again. Soldiers are generated and
 * equipped one at a time. Each gear gets its team number before it is handed to the board or the
 * scene.
 */
#include "world/monsters.h"

#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/mass.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "world/deploy.h"
#include "world/moveexec.h"
#include "world/teams.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace zk {

namespace {

// Guards against shopping lists whose every mecha costs nothing: a purchase never
// buys more than this many.
constexpr int MAXPURCHASE = 500;

// The pointer refers to the gear inside WMONLIST, so users clone it and leave the original in its
// list.
struct Candidate {
    GEAR* monster;
    int weight;
};

// The monsters of the list within the limits with a weight above 0, the one found
// last first, as the weighted walk takes them.
std::vector<Candidate> candidates(int MTV, int SCALE, const std::string& MDESC, int& total) {
    // total becomes the sum of all weights in the result, the range for the later draw. An empty
    // result leaves it 0.
    std::vector<Candidate> out;
    total = 0;
    for (GEAR* m = WMONLIST; m; m = m->NEXT) {
        if (!is_live(m) || m->V > MTV || m->SCALE > SCALE) continue;
        const int w = MATCHWEIGHT(MDESC, GEARSATTVALUE(m, "TYPE"));
        if (w == 0) continue;
        out.push_back({m, w});
        total += w;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Budgets are worked out in 64 bits and saturate here, so a huge price cannot wrap round into a
// fresh budget.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A design file name from a shopping list may come from anywhere: it has to name a
// plain file in Design/.
bool is_plain_file_name(const std::string& name) {
    // The leading-dot test also turns away "." and "..".
    if (name.empty() || name[0] == '.') return false;
    // The explicit length 3 puts the zero byte into the searched set; a plain C string would end
    // before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

GEAR* obtain_mek_from_file(const std::string& line) {
    std::string rest = line;
    const int32_t n = EXTRACTVALUE(rest);
    const std::string file = RETRIEVEASTRING(line);
    if (!is_plain_file_name(file)) return nullptr;
    GEAR* list = read_design_file(std::string(DESIGN_DIRECTORY) + file);
    GEAR* copy = CLONEGEAR(RETRIEVEGEARSIB(list, n));
    DISPOSEGEAR(list);
    return copy;
}

// A random line of the list, replaced up to three times by a dearer one while the
// choice is cheap for the budget; the line without its value.
std::string select_next_mecha(SATT* list, int32_t UPV) {
    // The list may not be empty, since the pick is used unchecked; PURCHASEFORCES tests for that
    // first.
    SATT* pick = SELECTRANDOMSATT(list);
    std::string line = pick->INFO;
    int32_t v = EXTRACTVALUE(line);
    // With a budget of 100000 the threshold is 20000: a pick worth 15000 draws again, one worth
    // 20000 stands. A cheaper draw uses up a try and changes nothing.
    for (int tries = 0; tries < 3 && v < UPV / 5; ++tries) {
        std::string other = SELECTRANDOMSATT(list)->INFO;
        const int32_t ov = EXTRACTVALUE(other);
        if (ov > v) {
            v = ov;
            line = other;
        }
    }
    return line;
}

} // namespace

int16_t MATCHWEIGHT(const std::string& S, const std::string& M) {
    int w = 0;
    std::string rest = M;
    for (std::string word = EXTRACTWORD(rest); !word.empty(); word = EXTRACTWORD(rest))
        if (ASTRINGHASBSTRING(S, word)) w = (w == 0) ? 1 : std::min(w * 2, 16384);
    return static_cast<int16_t>(w);
}

GEAR* GENERATEMONSTER(int MTV, int SCALE, const std::string& MDESC) {
    int total = 0;
    const std::vector<Candidate> c = candidates(MTV, SCALE, MDESC, total);
    if (total > 0) {
        int r = Random(total);
        size_t i = 0;
        // With weights 2, 1, 4 and r = 3, the first takes off 2, and the remaining 1 is not above
        // the second weight, so the second is chosen. The size test makes the last candidate catch
        // whatever is left.
        while (i + 1 < c.size() && r > c[i].weight) {
            r -= c[i].weight;
            ++i;
        }
        return CLONEGEAR(c[i].monster);
    }
    // Nothing matched within the limits, so this pick ignores threat, scale and description alike.
    return CLONEGEAR(SELECTRANDOMGEAR(WMONLIST));
}

void ADDRANDOMMONSTERS(GAMEBOARD* GB, GEAR* TEAM, int THREAT) {
    if (!GB || !is_live(TEAM)) return;
    // One monster may be worth at most half of the team's wanted strength, so a refill tends to be
    // several weaker ones.
    const int mtv = std::max(TEAM->STAT[STAT_WANDERMON] / 2, 1);
    int total = 0;
    const std::vector<Candidate> c = candidates(mtv, GB->SCALE, GEARSATTVALUE(TEAM, "TYPE"), total);
    if (c.empty()) return;
    // Both the drawn count and the remaining threat end the loop. The threat is tested only before
    // a purchase, so the last monster may overshoot it.
    for (int g = Random(5); g > 0 && THREAT > 0; --g) {
        int r = Random(total);
        size_t i = 0;
        if (r > 0) {
            for (i = 0; i + 1 < c.size(); ++i) {
                r -= c[i].weight;
                if (r <= 0) break;
            }
        }
        GEAR* m = CLONEGEAR(c[i].monster);
        SETNATT(m, NAG_LOCATION, NAS_TEAM, TEAM->S);
        if (m->V > 0) SETNATT(m, NAG_EXPERIENCE, NAS_CREDITS, Random(m->V + 3));
        THREAT -= m->V;
        DEPLOYMEK(GB, m, true);
    }
}

void RESTOCKRANDOMMONSTERS(GAMEBOARD* GB) {
    if (!GB || !is_live(GB->SCENE)) return;
    for (GEAR* t = GB->SCENE->SUBCOM; t; t = t->NEXT) {
        if (!is_live(t) || t->G != GG_TEAM || t->STAT[STAT_WANDERMON] <= 0) continue;
        const int32_t tpv = TEAMTV(GB->MEKS, t->S);
        // Only the shortfall is passed on: a team wanting 100 with 60 active asks for 40, while
        // the limit per monster still comes from the full 100.
        if (tpv < t->STAT[STAT_WANDERMON]) ADDRANDOMMONSTERS(GB, t, t->STAT[STAT_WANDERMON] - tpv);
    }
}

SATT* GENERATEMECHALIST(int32_t MPV) {
    SATT* result = nullptr;
    std::string cheapest;
    int32_t cheapest_value = 0;
    for (const FileName& f : list_files(std::string(DESIGN_DIRECTORY) + DEFAULT_SEARCH_PATTERN)) {
        // The name goes between angle brackets in the list, so it may not hold them.
        if (f.raw.find_first_of("<>") != std::string::npos) continue;
        GEAR* list = read_design_file(std::string(DESIGN_DIRECTORY) + f.raw);
        int n = 0;
        for (GEAR* g = list; g; g = g->NEXT) {
            // Every sibling is counted, mecha or not, because obtain_mek_from_file looks the
            // design up by its position among all of them.
            ++n;
            if (g->G != GG_MECHA) continue;
            const int32_t v = GEARVALUE(g);
            const std::string line = BSTR(v) + " " + BSTR(n) + " <" + f.raw + ">";
            if (v <= MPV) {
                STORESATT(result, line);
            } else if (cheapest.empty() || v < cheapest_value) {
                cheapest = line;
                cheapest_value = v;
            }
        }
        DISPOSEGEAR(list);
    }
    if (!result && !cheapest.empty()) STORESATT(result, cheapest);
    return result;
}

// The caller owns the returned list, which runs from the last purchase to the first. An unreadable
// line stops the buying but keeps what was already bought.
GEAR* PURCHASEFORCES(SATT* SHOPPINGLIST, int32_t UPV) {
    GEAR* mlist = nullptr;
    for (int bought = 0; UPV >= 1 && SHOPPINGLIST && bought < MAXPURCHASE; ++bought) {
        std::string line = select_next_mecha(SHOPPINGLIST, UPV);
        DELETEWHITESPACE(line);
        GEAR* mek = obtain_mek_from_file(line);
        if (!mek) {
            ERRORMESSAGE_FORK("ERROR: PurchaseForces(): no mecha at \"" + line + "\".");
            break;
        }
        int64_t mpv = GEARVALUE(mek);
        int stat_points = 90;
        int skill_rank = 3;
        // A mecha above the budget, or one by chance, gets a weaker pilot at a discount: l = 4
        // gives 78 stat points, skill rank 1 and 60% of the price. The result may still exceed the
        // budget, which then ends the loop.
        if (mpv > UPV || Random(10) == 1) {
            const int l = Random(6);
            stat_points = 90 - 3 * l;
            skill_rank = 3 - l / 2;
            mpv = mpv * (10 - l) / 10;
        } else if (Random(clamp32(mpv)) < Random(UPV)) {
            int l = Random(21);
            // Lowers the pilot bonus until the price fits: a mecha of 50000 with 100000 left comes
            // down to l = 5, giving 95 stat points, rank 5 and a price of exactly 100000. At l = 0
            // the plain price fits, as dearer mecha took the branch above.
            while (mpv * (l + 5) / 5 > UPV && l > 0)
                --l;
            stat_points = 90 + l;
            skill_rank = 3 + l / 2;
            mpv = mpv * (l + 5) / 5;
        }
        mek->NEXT = mlist;
        mlist = mek;
        // A mecha without a cockpit joins the list with no pilot.
        if (GEAR* cockpit = SEEKGEAR(mek, GG_COCKPIT, 0))
            INSERTSUBCOM(cockpit, RANDOMPILOT(static_cast<int16_t>(stat_points),
                                              static_cast<int16_t>(skill_rank)));
        // Every purchase costs something, so the budget always runs out.
        UPV = clamp32(UPV - std::max<int64_t>(mpv, 1));
    }
    return mlist;
}

void SELECTENEMYFORCES(GAMEBOARD* GB, SATT* MEKLIST, int32_t UPV) {
    if (!GB) return;
    GEAR* bought = PURCHASEFORCES(MEKLIST, UPV);
    while (bought) {
        GEAR* mek = bought;
        // Unlinking the head moves bought on to the next sibling, which is what ends this loop.
        // MEKLIST stays with the caller.
        DELINKGEAR(bought, mek);
        SETNATT(mek, NAG_LOCATION, NAS_TEAM, NAV_DEFENEMYTEAM);
        DEPLOYMEK(GB, mek, true);
    }
}

void STOCKSCENEWITHMEKS(GEAR* SCENE, int32_t UPV, int TEAMID) {
    if (!is_live(SCENE)) return;
    // A budget of 100000 lists designs up to 65000, as half of it lies below the minimum; 200000
    // lists them up to 100000.
    SATT* list = GENERATEMECHALIST(std::max(UPV / 2, MINPOINTVALUE));
    GEAR* bought = PURCHASEFORCES(list, UPV);
    DISPOSESATT(list);
    while (bought) {
        GEAR* mek = bought;
        DELINKGEAR(bought, mek);
        SETNATT(mek, NAG_LOCATION, NAS_TEAM, TEAMID);
        INSERTINVCOM(SCENE, mek);
    }
}

void STOCKSCENEWITHSOLDIERS(GEAR* SCENE, int32_t UPV, int TEAMID) {
    if (!is_live(SCENE)) return;
    GEAR* equipment = read_design_file(PC_EQUIPMENT_FILE);
    int32_t avg = 800;
    const int32_t l0 = Random(20) + 10;
    // Limits the head count for large budgets: 40000 with l0 = 20 would buy 50 soldiers at 800, so
    // the average rises to 2000.
    if (UPV / 800 > l0) avg = UPV / l0;
    while (UPV > 0) {
        int stat_points = 90;
        int skill_rank = 5;
        // epv is the whole allowance of one soldier, c below the share that pays for stats and
        // skills, and the rest goes to equipment.
        int64_t epv = static_cast<int64_t>(avg) + Random(500) - Random(500);
        if (epv > UPV)
            epv = UPV;
        else
            epv = std::max<int64_t>(epv, 500);
        int64_t c = 500;
        if (epv < 1000 || Random(5) == 1) {
            const int l = -Random(5);
            stat_points += 2 * l;
            skill_rank += l;
            // A weaker soldier costs less: l = -4 gives 82 stat points, rank 1 and c = 180.
            c = 500 - 20 * l * l;
        } else if (epv > 1500 && Random(5) != 1) {
            // L = 0 always fits, so a bounded number of draws falls back to it.
            int l = Random(10);
            // Training must stay below half of the allowance: with epv = 3000, l = 2 costs 1100
            // and fits under 1500, while l = 3 costs 1850 and is drawn again.
            for (int draws = 0; draws < 1000 && 150 * l * l + 500 >= epv / 2; ++draws)
                l = Random(10);
            if (150 * l * l + 500 >= epv / 2) l = 0;
            stat_points += l;
            skill_rank += l;
            c = 150 * l * l + 500;
        }
        epv -= c;
        UPV = clamp32(UPV - c);
        GEAR* soldier =
            RANDOMSOLDIER(static_cast<int16_t>(stat_points), static_cast<int16_t>(skill_rank));
        EXPANDCHARACTER(soldier);
        SELECTCOMBATEQUIPMENT(soldier, equipment, clamp32(std::max<int64_t>(epv, 0)));
        // epv may be negative here, which gives back what c took too much: with 100 left and c =
        // 500 the budget goes to -400 and then to 0. Together the two subtractions take exactly
        // the allowance.
        UPV = clamp32(UPV - epv);
        SETNATT(soldier, NAG_LOCATION, NAS_TEAM, TEAMID);
        INSERTINVCOM(SCENE, soldier);
    }
    DISPOSEGEAR(equipment);
}

void STOCKSCENEWITHENEMIES(GEAR* SCENE, int32_t UPV, int TEAMID) {
    if (!is_live(SCENE)) return;
    // V is the scene's scale, also passed as the scale limit in STOCKSCENEWITHMONSTERS; scale 0
    // gets people on foot.
    if (SCENE->V == 0)
        STOCKSCENEWITHSOLDIERS(SCENE, UPV, TEAMID);
    else
        STOCKSCENEWITHMEKS(SCENE, UPV, TEAMID);
}

void STOCKSCENEWITHMONSTERS(GEAR* SCENE, int MPV, int TEAMID, const std::string& MDESC) {
    if (!is_live(SCENE)) return;
    while (MPV > 0) {
        GEAR* m = GENERATEMONSTER(MPV, SCENE->V, MDESC);
        if (!m) break;
        MPV -= m->V;
        SETNATT(m, NAG_LOCATION, NAS_TEAM, TEAMID);
        INSERTINVCOM(SCENE, m);
        // A monster worth nothing would leave MPV unchanged and the loop endless, so it is stored
        // and ends the stocking.
        if (m->V <= 0) break;
    }
}

} // namespace zk
