/*
 * Works out how a character regards the player, and finds the gears that plots refer to.
 * REACTIONSCORE adds general, personality and faction compatibility to a reaction stored on the
 * player; the player is the first of the two characters passed, and swapping them can change the
 * result. The plot searches rest on PLOTELEMENTID, which compares a kind letter and a number with
 * the elements of a plot, and on a recursive walk through stories and factions. SEEKPLOTELEMENT
 * goes the other way, from an element to its gear.
 */
#include "story/reaction.h"

#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "story/grab.h"
#include "story/identifiers.h"
#include "story/storydefs.h"
#include "world/teams.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zk {

namespace {

// Upper end of the skill numbers compared by GENERALCOMPATABILITY; a skill numbered above it would
// have no effect on the score.
constexpr int NUM_SKILLS = 41;
constexpr int NUM_PLOT_ELEMENTS = 8;

int16_t clamp16(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<int16_t>(std::clamp(v, lo, hi));
}

// The kind letter of a plot element: the first non-blank character, upper-cased.
char element_code(GEAR* plot, int n) {
    const std::string desc = SATTVALUE(plot->SA, "ELEMENT" + std::to_string(n));
    for (char c : desc)
        if (c != ' ' && c != '\t')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return '\0';
}

GEAR* seek_by_nid(GEAR* list, int32_t nid) {
    return SEEKGEARBYIDTAG(list, NAG_NARRATIVE, NAS_NID, nid);
}

// Walks PART's list for SEEKPLOTALONGPATH; counts every match when `count_all`.
GEAR* plot_walk(GEAR* part, char code, int32_t id, int seektype, bool needs_persona, bool count_all,
                int& count) {
    GEAR* found = nullptr;
    for (GEAR* p = part; p; p = p->NEXT) {
        if (!is_live(p)) continue;
        const int n = p->G == seektype ? PLOTELEMENTID(p, code, id) : 0;
        if (n != 0) {
            // The persona must carry the number of the matching element. A match without one is
            // passed over, and its inventory is not searched either.
            if (needs_persona && !FINDMETAPERSONA(p, n)) continue;
            ++count;
            if (!found) found = p;
        } else if (p->G == GG_STORY || p->G == GG_FACTION) {
            // Plots can lie inside stories and factions, so these are entered when they do not
            // match themselves. A matching story is not entered, and nothing inside it is counted.
            GEAR* inner = plot_walk(p->INVCOM, code, id, seektype, needs_persona, count_all, count);
            if (!found) found = inner;
        }
        if (found && !count_all) return found;
    }
    return found;
}

GEAR* plot_in_adventure(GEAR* adventure, int32_t cid, int seektype, bool needs_persona) {
    GEAR* root = FINDROOT(adventure);
    if (!root || root->G != GG_ADVENTURE) return nullptr;
    return SEEKPLOTALONGPATH(root->INVCOM, 'C', cid, seektype, needs_persona);
}

} // namespace

int32_t trait_value(const GEAR* part, int trait) {
    // Traits lie under negative indices, so trait 3 is read from -3. Callers pass the positive
    // number.
    return NATTVALUE(part, NAG_CHARDESCRIPTION, -trait);
}

int16_t REACTIONSCORE(GEAR* SCENE, GEAR* PC, GEAR* NPC) {
    if (!is_live(PC) || !is_live(NPC)) return 0;
    const int32_t cid = NATTVALUE(NPC, NAG_PERSONAL, NAS_CID);
    // The reaction is kept on the player under the character's CID. A value outside the limits is
    // written back corrected, so asking for a score can change the player's record.
    const int32_t stored = NATTVALUE(PC, NAG_REACTIONSCORE, cid);
    if (stored < MINREACTIONSCORE)
        SETNATT(PC, NAG_REACTIONSCORE, cid, MINREACTIONSCORE);
    else if (stored > MAXREACTIONSCORE)
        SETNATT(PC, NAG_REACTIONSCORE, cid, MAXREACTIONSCORE);
    // Summed in 64 bits before the limit is applied: 8 general, 5 personality, 20 stored and -13
    // for the factions give 20.
    int64_t score = int64_t{GENERALCOMPATABILITY(PC, NPC)} + PERSONALITYCOMPATABILITY(PC, NPC) +
                    NATTVALUE(PC, NAG_REACTIONSCORE, cid);
    if (is_live(SCENE)) score += FACTIONCOMPATABILITY(SCENE, PC, NPC);
    score = std::clamp<int64_t>(score, -100, 100);
    // This talent returns before the arch enemy test, so the penalty does not apply: -40 becomes 0
    // and 15 becomes 25.
    if (HASTALENT(PC, NAS_BISHOUNEN)) return static_cast<int16_t>(std::max<int64_t>(score + 10, 0));
    // The relationship to the player is kept in slot 0, as everywhere else.
    if (NATTVALUE(NPC, NAG_RELATIONSHIP, 0) == NAV_ARCHENEMY) {
        // The penalty follows the limit of 100, and the result may not be positive: 60 becomes 35
        // and then 0, while -90 becomes -115.
        score -= ARCHENEMYREACTIONPENALTY;
        if (score > 0) score = 0;
    }
    return static_cast<int16_t>(score);
}

int16_t GENERALCOMPATABILITY(GEAR* PC1, GEAR* PC2) {
    if (!is_live(PC1) || !is_live(PC2) || PC1->G != GG_CHARACTER || PC2->G != GG_CHARACTER)
        return 0;
    int it = 0;
    for (int t = 1; t <= NUMGEARSTATS; ++t) {
        const int d = PC1->STAT[t] - PC2->STAT[t];
        if (std::abs(d) > 8)
            --it;
        else if (d < 3)
            ++it;
    }
    for (int s = 1; s <= NUM_SKILLS; ++s) {
        const int32_t a = NATTVALUE(PC1, NAG_SKILL, s);
        const int32_t b = NATTVALUE(PC2, NAG_SKILL, s);
        // The weaker skill decides the tier: 12 and 7 give 2 points, 12 and 11 give 3. A skill
        // that one side lacks gives nothing.
        if (a > 10 && b > 10)
            it += 3;
        else if (a > 5 && b > 5)
            it += 2;
        else if (a >= 1 && b >= 1)
            it += 1;
    }
    return static_cast<int16_t>(it);
}

int16_t PERSONALITYCOMPATABILITY(GEAR* PC, GEAR* NPC) {
    if (!is_live(PC) || !is_live(NPC)) return 0;
    int64_t it = 0;
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
        const int64_t a = trait_value(PC, t);
        const int64_t b = trait_value(NPC, t);
        // A player below -10 in trait 1 loses half of it with everybody: -40 costs 20, whatever
        // the other side's value is. From -10 upwards the common rule below applies.
        if (t == 1 && a < -10) {
            it -= std::abs(a) / 2;
        } else if (t == 6) {
            // Trait 6 counts by the player's value alone: 35 adds 3 and -35 takes away 3.
            it += a / 10;
        } else if (a != 0 && b != 0) {
            // Agreement is measured by the player's value, so 40 against 5 adds 4. Disagreement
            // costs a flat 5 and needs both sides beyond 10, so 40 against -5 costs nothing.
            if ((a > 0) == (b > 0))
                it += std::abs(a) / 10;
            else if (std::abs(a) > 10 && std::abs(b) > 10)
                it -= 5;
        }
    }
    return clamp16(it, INT16_MIN, INT16_MAX);
}

int16_t FACTIONSCORE(GEAR* SCENE, int32_t F0, int32_t F1) {
    if (F0 == 0 || F1 == 0) return 0;
    // Tested before the lookup, so the bonus does not depend on finding the faction's gear.
    if (F0 == F1) return SAME_FACTION_BONUS;
    // The score is what F0 thinks of F1. The opposite view is stored on the other faction, so the
    // order of the arguments matters.
    GEAR* fac = SEEKFACTION(SCENE, F0);
    return fac ? clamp16(NATTVALUE(fac, NAG_FACTIONSCORE, F1), INT16_MIN, INT16_MAX) : 0;
}

int16_t FACTIONCOMPATABILITY(GEAR* SCENE, GEAR* PC, GEAR* NPC) {
    if (!is_live(PC) || !is_live(NPC)) return 0;
    const int32_t f0 = NATTVALUE(NPC, NAG_PERSONAL, NAS_FACTIONID);
    const int32_t f1 = NATTVALUE(PC, NAG_PERSONAL, NAS_FACTIONID);
    // The character's faction judges the player's. Its own traits are then compared with the
    // player's, which counts even for a player without a faction. A faction score of 10 and a
    // personality score of 20 make 30, cut to 25.
    int64_t s = FACTIONSCORE(SCENE, f0, f1);
    if (GEAR* fac = SEEKFACTION(SCENE, f0)) s += PERSONALITYCOMPATABILITY(PC, fac);
    return clamp16(s, MINFACTIONSCORE, MAXFACTIONSCORE);
}

bool INOPPOSITION(GEAR* PC, GEAR* NPC, int TRAIT) {
    if (!is_live(PC) || !is_live(NPC)) return false;
    const int32_t a = trait_value(PC, TRAIT);
    const int32_t b = trait_value(NPC, TRAIT);
    // A value of exactly 10 is too weak. If either side is weak, both this and INHARMONY are
    // false, so one is not the negation of the other.
    return std::abs(int64_t{a}) > 10 && std::abs(int64_t{b}) > 10 && (a > 0) != (b > 0);
}

bool INHARMONY(GEAR* PC, GEAR* NPC, int TRAIT) {
    if (!is_live(PC) || !is_live(NPC)) return false;
    const int32_t a = trait_value(PC, TRAIT);
    const int32_t b = trait_value(NPC, TRAIT);
    return std::abs(int64_t{a}) > 10 && std::abs(int64_t{b}) > 10 && (a > 0) == (b > 0);
}

bool ISSEXY(GEAR* PC, GEAR* NPC) {
    if (!is_live(PC) || !is_live(NPC)) return false;
    const int32_t gender = NATTVALUE(NPC, NAG_CHARDESCRIPTION, NAS_GENDER);
    switch (NATTVALUE(PC, NAG_CHARDESCRIPTION, NAS_ROMANCETYPE)) {
    case NAV_RT_ANYONE:
        return true;
    case NAV_RT_MALE:
        return gender == NAV_MALE;
    case NAV_RT_FEMALE:
        return gender == NAV_FEMALE;
    default:
        return false;
    }
}

GEAR* SEEKFACTION(GEAR* SCENE, int32_t ID) {
    if (!SCENE || ID == 0) return nullptr;
    GEAR* root = FINDROOT(SCENE);
    if (!root) return nullptr;
    // Factions directly in the root's inventory take precedence; the general search below is for
    // those not found there.
    for (GEAR* f = root->INVCOM; f; f = f->NEXT)
        if (f->G == GG_FACTION && f->S == ID) return f;
    if (ID < INT16_MIN || ID > INT16_MAX) return nullptr;
    return SEEKGEAR(root, GG_FACTION, ID);
}

int16_t GETFACTIONID(GEAR* PART) {
    if (!is_live(PART)) return 0;
    // A faction answers with its own number, any other gear with the faction it belongs to.
    if (PART->G == GG_FACTION) return PART->S;
    return static_cast<int16_t>(NATTVALUE(PART, NAG_PERSONAL, NAS_FACTIONID));
}

bool FACTIONISINACTIVE(GEAR* FAC) {
    return is_live(FAC) && ASTRINGHASBSTRING(SATTVALUE(FAC->SA, "TYPE"), "INACTIVE");
}

int PLOTELEMENTID(GEAR* PLOT, char CODE, int32_t ID) {
    if (!is_live(PLOT)) return 0;
    const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(CODE)));
    int it = 0;
    // Both number and kind letter must agree, as a scene and a character may share a number. The
    // last match wins and 0 means none. An ID of 0 would match an element that is not bound yet.
    for (int n = 1; n <= NUM_PLOT_ELEMENTS; ++n)
        if (PLOT->STAT[n] == ID && element_code(PLOT, n) == code) it = n;
    return it;
}

GEAR* FINDMETAPERSONA(GEAR* SOURCE, int N) {
    if (!is_live(SOURCE)) return nullptr;
    GEAR* it = nullptr;
    for (GEAR* p = SOURCE->SUBCOM; p; p = p->NEXT)
        if (p->G == GG_PERSONA && p->S == N) it = p;
    return it;
}

GEAR* SEEKPLOTALONGPATH(GEAR* PART, char CODE, int32_t ID, int SEEKTYPE, bool NEEDSPERSONA) {
    int count = 0;
    const bool debug = is_debug_build();
    // A debug build walks on to count duplicates, other builds stop at the first match. Both
    // return the same gear.
    GEAR* found = plot_walk(PART, CODE, ID, SEEKTYPE, NEEDSPERSONA, debug, count);
    if (debug && count > 1) {
        const std::string msg = "ERROR: SeekPlotAlongPath( Code:" + std::string(1, CODE) +
                                ", ID:" + BSTR(ID) + ", SeekType:" + BSTR(SEEKTYPE) +
                                ", NP:" + (NEEDSPERSONA ? "T" : "F") + " ) found:" + BSTR(count) +
                                ".";
        ERRORMESSAGE_FORK(msg);
        DIALOGMSG(msg);
    }
    return found;
}

GEAR* FINDPERSONAPLOT(GEAR* ADVENTURE, int32_t CID) {
    return plot_in_adventure(ADVENTURE, CID, GG_PLOT, false);
}

GEAR* FINDPERSONASTORY(GEAR* ADVENTURE, int32_t CID) {
    // A story must have a persona for the character's element, whereas FINDPERSONAPLOT accepts a
    // plot without one.
    return plot_in_adventure(ADVENTURE, CID, GG_STORY, true);
}

GEAR* SEEKPLOTELEMENT(GEAR* ADVENTURE, GEAR* PLOT, int N, GAMEBOARD* GB) {
    if (!is_live(PLOT) || N < 1 || N > NUM_PLOT_ELEMENTS) return nullptr;
    const char code = element_code(PLOT, N);
    GEAR* root = FINDROOT(ADVENTURE);
    const int32_t id = PLOT->STAT[N];
    GEAR* it = nullptr;
    switch (code) {
    case 'C':
        // The adventure tree is searched first and the map second, since a character may be on the
        // board's list instead of in the tree.
        it = root ? SEEKGEARBYCID(root, id) : nullptr;
        if (!it && GB) it = SEEKGEARBYCID(GB->MEKS, id);
        return it;
    case 'S':
        // With a board the answer of FINDACTUALSCENE is final; the adventure is not searched if it
        // finds nothing.
        if (GB) return FINDACTUALSCENE(GB, id);
        return root ? SEEKGEAR(root, GG_SCENE, id) : nullptr;
    case 'F':
        return root ? SEEKGEAR(root, GG_FACTION, id) : nullptr;
    case 'I':
        it = root ? seek_by_nid(root, id) : nullptr;
        if (!it && GB) it = seek_by_nid(GB->MEKS, id);
        return it;
    default:
        return nullptr;
    }
}

bool PLOTUSEDHERE(GEAR* PLOT, GAMEBOARD* GB) {
    if (!GB || !is_live(PLOT)) return false;
    for (int n = 1; n <= NUM_PLOT_ELEMENTS; ++n) {
        const int32_t id = PLOT->STAT[n];
        switch (element_code(PLOT, n)) {
        case 'C':
            // An unbound element holds 0 and must not match a gear that has no CID. Faction
            // elements do not tie a plot to the map at all.
            if (id != 0 && SEEKGEARBYCID(GB->MEKS, id)) return true;
            break;
        case 'S':
            if (is_live(GB->SCENE) && GB->SCENE->S == id) return true;
            break;
        case 'I':
            if (id != 0 && seek_by_nid(GB->MEKS, id)) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

int16_t LANCEMATESPRESENT(GAMEBOARD* GB) {
    if (!GB) return 0;
    int it = 0;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!is_live(m) || NATTVALUE(m, NAG_LOCATION, NAS_TEAM) != NAV_LANCEMATETEAM ||
            !GEARACTIVE(m))
            continue;
        // A mecha or a character with a CID counts 2, anything else 1: one mecha and two gears
        // without a CID make 4.
        it += (m->G == GG_MECHA || NATTVALUE(m, NAG_PERSONAL, NAS_CID) != 0) ? 2 : 1;
    }
    return static_cast<int16_t>(std::min(it, int{INT16_MAX}));
}

GEAR* FINDNPCBYKEYWORD(GAMEBOARD* GB, const std::string& KW) {
    if (!GB) return nullptr;
    auto matches = [&](GEAR* m) {
        if (!is_live(m) || m->G != GG_CHARACTER) return false;
        // The job stands on the character and the keywords on its persona, so a character without
        // a persona can still be found by its job.
        std::string text = SATTVALUE(m->SA, "JOB");
        if (GEAR* persona = SEEKPERSONA(GB, NATTVALUE(m, NAG_PERSONAL, NAS_CID)))
            text += SATTVALUE(persona->SA, "KEYWORDS");
        return ASTRINGHASBSTRING(text, KW);
    };
    // Chance decides between several matches, so repeated calls may return different characters.
    return random_gear_where(GB->MEKS, matches);
}

} // namespace zk
