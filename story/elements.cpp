/*
 * Finds gears that fit a plot element's criteria, and puts prefabricated gears and characters into
 * scenes and teams. Criteria are split into plain words, compared with a description text built
 * from the candidate, and "!" words, tested against the gears already chosen in FAST_SEEK_ELEMENT;
 * elements must therefore be filled before others refer to them. The random searches walk the
 * candidates twice, once to count and once to take the drawn one, so both walks must keep the same
 * order and tests. Teams use the same word matching: TEAMDATA on a character is compared with a
 * description of each team in the scene.
 */
#include "story/elements.h"

#include "core/random.h"
#include "core/texutil.h"
#include "rules/legality.h"
#include "story/archenemies.h"
#include "story/identifiers.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "story/storyutil.h"
#include "world/teams.h"

#include <algorithm>
#include <functional>

namespace zk {

GEAR* FAST_SEEK_ELEMENT[NUM_PLOT_ELEMENTS + 1] = {};

namespace {

// Element numbers come from criteria text, so they are checked before they index an array.
bool valid_element(int32_t n) {
    return n >= 1 && n <= NUM_PLOT_ELEMENTS;
}

// The gear chosen for element N, nil when N names no element (out of 1..8) or none
// has been found yet: either way the element is missing.
GEAR* element_gear(int32_t N) {
    return valid_element(N) ? FAST_SEEK_ELEMENT[N] : nullptr;
}

bool is_lancemate(const GEAR* g) {
    return team_of(g) == NAV_LANCEMATETEAM;
}

// One relative test ("!" word with its letter and argument) of PART.
bool relative_test(GEAR* ADV, GEAR* PLOT, GEAR* PART, GAMEBOARD* GB, char letter, int32_t X) {
    // M compares with a faction number given in the text itself, not with an element, so it is
    // tested even when there is no plot.
    if (letter == 'M') return GETFACTIONID(PART) == X;
    if (!PLOT) return true; // the element tests need a plot
    switch (letter) {
    case 'N':
    // An element that is missing fails both tests, so F is not simply the reverse of N.
    case 'F': {
        GEAR* e = element_gear(X);
        if (!e) return false;
        const bool same = FINDGEARSCENE(PART, GB) == FINDGEARSCENE(e, GB);
        return letter == 'N' ? same : !same;
    }
    case 'C': {
        GEAR* e = element_gear(X);
        return e && GETFACTIONID(PART) == GETFACTIONID(e);
    }
    // X asks for no alliance, E for real hostility. A part of another faction with a score of 0
    // passes X and fails E.
    case 'X':
        return valid_element(X) && !PWAREALLIES(ADV, PART, X);
    case 'E':
        return valid_element(X) && PWAREENEMIES(ADV, PART, X);
    default:
        return true; // G, L and unknown letters are no tests here
    }
}

// How PART's faction regards the faction of element N (0 when it has no faction gear).
int32_t score_toward_element(GEAR* ADV, GEAR* PART, int N, bool& same) {
    // The score is read from the faction of PART, looked up under the element's faction number. It
    // is one side's view; the other faction may hold a different score.
    const int32_t f0 = GETFACTIONID(element_gear(N));
    const int32_t f1 = GETFACTIONID(PART);
    same = f0 == f1;
    GEAR* fac = SEEKFACTION(ADV, f1);
    return fac ? NATTVALUE(fac, NAG_FACTIONSCORE, f0) : 0;
}

// Visits, in search order, every character that may fill a character element: the
// adventure's inventory (only with "!G"), its components, then the board's gear list;
// each gear before its inventory, and that before its components. Stops when VISIT
// returns true.
bool walk_characters(GEAR* chain, const std::function<bool(GEAR*)>& visit) {
    for (GEAR* g = chain; g; g = g->NEXT) {
        // A gear marked for disposal is skipped with everything inside it.
        if (g->G <= GG_DISPOSEGEAR) continue;
        if (g->G == GG_CHARACTER && visit(g)) return true;
        if (walk_characters(g->INVCOM, visit)) return true;
        if (walk_characters(g->SUBCOM, visit)) return true;
    }
    return false;
}

// Both the count and the pick run through here, which keeps candidate number N the same gear in
// both. TAKE is called after all tests have passed, so it sees fitting characters alone; returning
// true from it ends the whole search.
void walk_free_npcs(GEAR* ADV, GEAR* PLOT, const std::string& DESC, GAMEBOARD* GB,
                    const std::function<bool(GEAR*)>& take) {
    // The filter rewrites the text it is given, hence the copy.
    std::string idesc = DESC;
    const std::string rdesc = FILTERELEMENTDESCRIPTION(idesc);
    GEAR* root = FINDROOT(ADV);
    if (!root) return;
    auto fits = [&](GEAR* npc) {
        // A character without a CID cannot be referred to by number later, so it is no candidate.
        return NATTVALUE(npc, NAG_PERSONAL, NAS_CID) != 0 &&
               NPCMATCHESDESC(root, PLOT, npc, idesc, rdesc, GB) && take(npc);
    };
    // The root gear itself is not a candidate, since the walks start at its children. Without "!G"
    // its inventory is left out; without a board the last step is skipped.
    if (ASTRINGHASBSTRING(rdesc, "!G") && walk_characters(root->INVCOM, fits)) return;
    if (walk_characters(root->SUBCOM, fits)) return;
    if (GB) walk_characters(GB->MEKS, fits);
}

// Visits the live gears of kind G directly in CHAIN that fit the criteria.
GEAR* nth_fitting(GEAR* chain, int16_t G, GEAR* ADV, GEAR* PLOT, GAMEBOARD* GB,
                  const std::string& DESC, int NUM, int16_t& count,
                  std::string (*describe)(GEAR*)) {
    std::string idesc = DESC;
    const std::string rdesc = FILTERELEMENTDESCRIPTION(idesc);
    count = 0;
    for (GEAR* g = chain; g; g = g->NEXT) {
        if (!is_live(g) || g->G != G) continue;
        if (!PARTMATCHESCRITERIA(describe(g), idesc)) continue;
        if (!PARTMATCHESRELATIVECRITERIA(ADV, PLOT, g, GB, rdesc)) continue;
        // Numbers start at 1. A NUM of -1 is never reached, so the whole chain is walked and COUNT
        // ends as the total, which is how the NUMFREE functions use it.
        if (++count == NUM) return g;
    }
    return nullptr;
}

// Any gear of the adventure will do as a starting point, because the search climbs to its root
// first.
GEAR* adventure_root(GEAR* ADVENTURE) {
    GEAR* root = FINDROOT(ADVENTURE);
    return is_live(root) ? root : nullptr;
}

} // namespace

// "TOWN !N 2 !G" leaves " TOWN" in IDESC and returns " !N 2 !G". Each word is written with a space
// before it, so both texts may start with one.
std::string FILTERELEMENTDESCRIPTION(std::string& IDESC) {
    std::string plain, relative;
    std::string rest = IDESC;
    for (std::string w = EXTRACTWORD(rest); !w.empty(); w = EXTRACTWORD(rest)) {
        if (w[0] != '!') {
            plain += " " + w;
            continue;
        }
        relative += " " + w;
        const char letter = w.size() > 1 ? ascii_upper(w[1]) : '\0';
        // G and L stand alone; other letters take the next word as their argument.
        // PARTMATCHESRELATIVECRITERIA must treat the same letters alike, or an argument would be
        // taken for a word of its own.
        if (letter != 'G' && letter != 'L') {
            const std::string arg = EXTRACTWORD(rest);
            if (!arg.empty()) relative += " " + arg;
        }
    }
    IDESC = plain;
    return relative;
}

bool PARTMATCHESRELATIVECRITERIA(GEAR* ADV, GEAR* PLOT, GEAR* PART, GAMEBOARD* GB,
                                 const std::string& DESC) {
    if (!is_live(PART)) return false;
    // Lancemates are kept out of plots unless the criteria ask for one, and then nobody else fits.
    // This holds even when there are no other relative words.
    if (ASTRINGHASBSTRING(DESC, "!LANCEMATE")) {
        if (PART->G != GG_CHARACTER || !is_lancemate(PART)) return false;
    } else if (is_lancemate(PART)) {
        return false;
    }
    // All "!" words must hold; the first that fails rejects the part. With no such words left the
    // part passes.
    std::string rest = DESC;
    for (std::string w = EXTRACTWORD(rest); !w.empty(); w = EXTRACTWORD(rest)) {
        if (w[0] != '!' || w.size() < 2) continue;
        const char letter = ascii_upper(w[1]);
        if (letter == 'G' || letter == 'L') continue;
        std::string arg = EXTRACTWORD(rest);
        const int32_t X = EXTRACTVALUE(arg);
        if (!relative_test(ADV, PLOT, PART, GB, letter, X)) return false;
    }
    return true;
}

// Animals are barred whatever the criteria say, with JOB compared in any mix of case.
bool NPCMATCHESDESC(GEAR* ADV, GEAR* PLOT, GEAR* NPC, const std::string& IDESC,
                    const std::string& RDESC, GAMEBOARD* GB) {
    return is_live(NPC) && PARTMATCHESCRITERIA(XNPCDESC(ADV, NPC), IDESC) &&
           PARTMATCHESRELATIVECRITERIA(ADV, PLOT, NPC, GB, RDESC) &&
           upper_case(SATTVALUE(NPC->SA, "JOB")) != "ANIMAL";
}

int16_t NUMFREENPC(GEAR* ADV, GEAR* PLOT, const std::string& DESC, GAMEBOARD* GB) {
    int count = 0;
    // Counting stops at 32767, the largest number the result type holds.
    walk_free_npcs(ADV, PLOT, DESC, GB, [&](GEAR*) { return ++count >= INT16_MAX; });
    return static_cast<int16_t>(count);
}

// Takes the fitting character number NUM in walk order, counted from 1. A number below 1 or beyond
// the count gives null.
GEAR* FINDFREENPC(GEAR* ADVENTURE, GEAR* PLOT, const std::string& DESC, int NUM, GAMEBOARD* GB) {
    GEAR* found = nullptr;
    int count = 0;
    walk_free_npcs(ADVENTURE, PLOT, DESC, GB, [&](GEAR* npc) {
        if (++count != NUM) return false;
        found = npc;
        return true;
    });
    return found;
}

GEAR* CHARACTERSEARCH(GEAR* ADV, GEAR* PLOT, const std::string& DESC, GAMEBOARD* GB) {
    const int n = NUMFREENPC(ADV, PLOT, DESC, GB);
    if (n == 0) return nullptr;
    // With 3 candidates the draw is 1 to 3. Nothing may change the adventure or the board between
    // count and pick, or the number could name another character or none.
    return FINDFREENPC(ADV, PLOT, DESC, Random(n) + 1, GB);
}

std::string SCENEDESC(GEAR* SCENE) {
    if (!is_live(SCENE) || SCENE->G != GG_SCENE) return "";
    // The scale becomes a word of its own, so criteria can ask for it: a TYPE of "TOWN" with V 2
    // reads "TOWN SCALE2".
    return SATTVALUE(SCENE->SA, "TYPE") + " SCALE" + BSTR(SCENE->V);
}

std::string FACTIONDESC(GEAR* FACTION) {
    return is_live(FACTION) ? SATTVALUE(FACTION->SA, "TYPE") : "";
}

int16_t NUMFREESCENE(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC) {
    GEAR* root = adventure_root(ADVENTURE);
    int16_t count = 0;
    // Scenes are sought among the root's direct subcomponents; one nested inside another scene is
    // not a candidate.
    if (root) nth_fitting(root->SUBCOM, GG_SCENE, root, PLOT, GB, DESC, -1, count, SCENEDESC);
    return count;
}

GEAR* FINDFREESCENE(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC, int NUM) {
    GEAR* root = adventure_root(ADVENTURE);
    int16_t count = 0;
    return root ? nth_fitting(root->SUBCOM, GG_SCENE, root, PLOT, GB, DESC, NUM, count, SCENEDESC)
                : nullptr;
}

GEAR* SEARCHFORSCENE(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC) {
    const int n = NUMFREESCENE(ADVENTURE, PLOT, GB, DESC);
    return n > 0 ? FINDFREESCENE(ADVENTURE, PLOT, GB, DESC, Random(n) + 1) : nullptr;
}

int16_t NUMFREEFACTION(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC) {
    GEAR* root = adventure_root(ADVENTURE);
    int16_t count = 0;
    // Factions are sought in the root's inventory, unlike scenes, which are among its
    // subcomponents.
    if (root) nth_fitting(root->INVCOM, GG_FACTION, root, PLOT, GB, DESC, -1, count, FACTIONDESC);
    return count;
}

GEAR* FINDFREEFACTION(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC,
                      int NUM) {
    GEAR* root = adventure_root(ADVENTURE);
    int16_t count = 0;
    return root ? nth_fitting(root->INVCOM, GG_FACTION, root, PLOT, GB, DESC, NUM, count,
                              FACTIONDESC)
                : nullptr;
}

bool PWAREENEMIES(GEAR* ADV, GEAR* PART, int N) {
    bool same = false;
    const int32_t score = score_toward_element(ADV, PART, N, same);
    // Members of one faction are not enemies, even if the faction holds a negative score for
    // itself. A PART whose faction has no gear scores 0 and is nobody's enemy.
    return !same && score < 0;
}

bool PWAREALLIES(GEAR* ADV, GEAR* PART, int N) {
    bool same = false;
    const int32_t score = score_toward_element(ADV, PART, N, same);
    // Sharing a faction is enough, whatever the score. A score of 0 between two factions makes
    // them neither allies nor enemies.
    return same || score > 0;
}

// Describes a team in the words that TEAMDATA uses, seen from the default player team: its side,
// its orders and whether it has wandering monsters. A neutral team gets no word for its side, and
// orders outside the label table add none.
std::string TEAMDESCRIPTION(GEAR* SCENE, GEAR* TEAM) {
    if (!is_live(TEAM)) return "";
    std::string it;
    if (AREENEMIES(SCENE, TEAM->S, NAV_DEFPLAYERTEAM))
        it = " enemy";
    else if (AREALLIES(SCENE, TEAM->S, NAV_DEFPLAYERTEAM))
        it = " ally";
    const int order = TEAM->STAT[STAT_TEAMORDERS];
    if (order >= 0 && order <= NUMAITYPES) it += std::string(" ") + AI_TYPE_LABEL[order];
    if (TEAM->STAT[STAT_WANDERMON] > 0) it += " wmon";
    return it;
}

// Builds a team from the words TEAMDESCRIPTION writes for side and orders. Words it does not know
// are passed over, so an empty description still makes a team, with no side set.
GEAR* CREATETEAM(GEAR* SCENE, const std::string& TDESC) {
    if (!is_live(SCENE)) return nullptr;
    GEAR* team = NEWGEAR(SCENE);
    team->G = GG_TEAM;
    // The id has to fit a 16-bit field, so it is capped at 32767.
    team->S = static_cast<int16_t>(std::min<int32_t>(NEWTEAMID(SCENE), INT16_MAX));
    INSERTSUBCOM(SCENE, team);
    std::string rest = upper_case(TDESC);
    for (std::string w = EXTRACTWORD(rest); !w.empty(); w = EXTRACTWORD(rest)) {
        if (w == "ENEMY") SETNATT(team, NAG_SIDEREACTION, NAV_DEFPLAYERTEAM, NAV_AREENEMIES);
        if (w == "ALLY") SETNATT(team, NAG_SIDEREACTION, NAV_DEFPLAYERTEAM, NAV_AREALLIES);
        for (int o = 0; o <= NUMAITYPES; ++o)
            if (w == AI_TYPE_LABEL[o]) team->STAT[STAT_TEAMORDERS] = static_cast<int16_t>(o);
    }
    return team;
}

GEAR* FINDMATCHINGTEAM(GEAR* SCENE, const std::string& TDESC) {
    if (!is_live(SCENE)) return nullptr;
    for (GEAR* t = SCENE->SUBCOM; t; t = t->NEXT)
        if (is_live(t) && t->G == GG_TEAM && t->S != NAV_DEFPLAYERTEAM &&
            PARTMATCHESCRITERIA(TEAMDESCRIPTION(SCENE, t), TDESC))
            return t;
    return nullptr;
}

// Reuses the first matching team before making one, so characters with the same TEAMDATA gather in
// one team instead of each getting its own.
void CHOOSETEAM(GEAR* NPC, GEAR* SCENE) {
    if (!is_live(NPC) || !is_live(SCENE)) return;
    const std::string tdesc = SATTVALUE(NPC->SA, "TEAMDATA");
    GEAR* team = FINDMATCHINGTEAM(SCENE, tdesc);
    if (!team) team = CREATETEAM(SCENE, tdesc);
    if (team) SETNATT(NPC, NAG_LOCATION, NAS_TEAM, team->S);
}

void DELINKNPCFORENCOUNTER(GEAR* NPC) {
    if (!is_live(NPC)) return;
    GEAR* scene = NPC->PARENT;
    while (scene && scene->G != GG_SCENE)
        scene = scene->PARENT;
    if (scene) {
        // Home and team are noted while the character still hangs in the scene and has its
        // location values. STRIPNATT and the delinking below remove what these lines read. The
        // saved TEAMDATA lets CHOOSETEAM find a similar team later; -1 stands for no home scene.
        SETNATT(NPC, NAG_PARALOCATION, NAS_ORIGINALHOME, scene->S);
        GEAR* team = LOCATETEAM(scene, team_of(NPC));
        SETSATT(NPC->SA, "TEAMDATA <" + TEAMDESCRIPTION(scene, team) + ">");
    } else {
        SETNATT(NPC, NAG_PARALOCATION, NAS_ORIGINALHOME, -1);
    }
    STRIPNATT(NPC, NAG_LOCATION);
    // The gear is unlinked but not freed. One without a parent has no list to leave.
    if (GEAR* parent = NPC->PARENT) {
        if (ISSUBCOM(NPC))
            DELINKGEAR(parent->SUBCOM, NPC);
        else
            DELINKGEAR(parent->INVCOM, NPC);
    }
}

// Fills element N with the next unused gear of the plot's inventory and returns it, or null when
// there is none or its place fails. A deployed gear carries an ELEMENT mark, which makes the
// following call pass over it; calls must therefore come in the order of the elements.
GEAR* DEPLOYSCENEELEMENT(GAMEBOARD* GB, GEAR* ADVENTURE, GEAR* PLOT, int N) {
    if (!is_live(PLOT) || !valid_element(N)) return nullptr;
    GEAR* E = PLOT->INVCOM;
    while (E && (!is_live(E) || !SATTVALUE(E->SA, "ELEMENT").empty()))
        E = E->NEXT;
    if (!E) return nullptr;
    GEAR* adv = FINDROOT(ADVENTURE);
    const std::string n = BSTR(N);
    int32_t id;
    // Characters are found again by CID, other gears by NID, so the element's type letter and the
    // kind of id must agree.
    if (E->G == GG_CHARACTER) {
        id = NEWCID(GB, adv);
        SETNATT(E, NAG_PERSONAL, NAS_CID, id);
        SETSATT(PLOT->SA, "ELEMENT" + n + " <C Prefab>");
        SETSATT(E->SA, "ELEMENT <C Prefab>");
    } else {
        id = NEWNID(GB, adv);
        SETNATT(E, NAG_NARRATIVE, NAS_NID, id);
        SETSATT(PLOT->SA, "ELEMENT" + n + " <I Prefab>");
        SETSATT(E->SA, "ELEMENT <I Prefab>");
    }
    PLOT->STAT[N] = static_cast<int16_t>(std::clamp<int32_t>(id, INT16_MIN, INT16_MAX));

    std::string place = SATTVALUE(E->SA, "PLACE");
    if (place.empty()) return E;
    // PLACE holds the number of an earlier element and then team words: for element 3, "1 Enemy"
    // gives D = 1 and leaves "Enemy" for TEAMDATA.
    const int32_t D = EXTRACTVALUE(place);
    DELETEWHITESPACE(place);
    if (D <= 0 || D >= N) {
        // A place that names no earlier element: the gear leaves the plot and stays nowhere
        // but is still the element's gear; it is kept inside the plot so it is not lost.
        return E;
    }
    GEAR* dest = SEEKPLOTELEMENT(ADVENTURE, PLOT, D, nullptr);
    // The nearest scene around the destination, or the destination itself if it is a scene. It is
    // the fallback when the gear may not go inside the destination.
    GEAR* home = dest;
    while (home && home->G != GG_SCENE)
        home = home->PARENT;
    if (!dest || (dest->G != GG_SCENE && !ISLEGALSLOT(dest, E) && !home)) {
        // The element fails; the gear is marked, still in the plot, and goes with it.
        MARK_GG_DISPOSEGEAR(E);
        return nullptr;
    }
    // The gear must leave the plot's list before it enters another, because a gear's links can
    // serve one list at a time.
    DELINKGEAR(PLOT->INVCOM, E);
    if (dest->G != GG_SCENE && ISLEGALSLOT(dest, E)) {
        INSERTINVCOM(dest, E);
    } else {
        INSERTINVCOM(home, E);
        // Characters put straight into a scene need a team there. One placed inside another gear
        // gets none here.
        if (E->G == GG_CHARACTER) {
            SETSATT(E->SA, "TEAMDATA <" + place + ">");
            CHOOSETEAM(E, home);
        }
    }
    return E;
}

int16_t ELEMENTLOCATION(GEAR* ADV, GEAR* PLOT, int N, GAMEBOARD* GB) {
    return FINDGEARSCENE(SEEKPLOTELEMENT(ADV, PLOT, N, GB), GB);
}

void playwright_init() {
    for (int i = 1; i <= NUM_PLOT_ELEMENTS; ++i) {
        // Slots are emptied before they are registered. playwright_fini has to release the same
        // eight addresses.
        FAST_SEEK_ELEMENT[i] = nullptr;
        ATTACH_SMARTPOINTER("Fast_Seek_Element[" + BSTR(i) + "]: GearPtr", &FAST_SEEK_ELEMENT[i]);
    }
}

void playwright_fini() {
    for (int i = 1; i <= NUM_PLOT_ELEMENTS; ++i)
        DETACH_SMARTPOINTER(&FAST_SEEK_ELEMENT[i]);
}

} // namespace zk
