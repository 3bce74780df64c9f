/*
 * Puts plots, stories and arcs into an adventure and ties their elements to its gears. The
 * insertion functions lead to MATCHPLOTTOADVENTURE, which links the gear into its slot, searches
 * for open elements through FINDELEMENT and looks up those already numbered, then fills in the
 * rumours and runs the start scripts. STAT[n] holds the number of element n and the ELEMENTn text
 * its kind, while FAST_SEEK_ELEMENT is shared state that is cleared for each match. ADVANCEPLOT
 * needs no search, since the sub-plot inherits elements that are already bound.
 */
#include "story/plots.h"

#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "story/elements.h"
#include "story/interpreter.h"
#include "story/reaction.h"
#include "story/storyutil.h"
#include "world/teams.h"

#include <algorithm>

namespace zk {

// Entry 0 is a filler, so that the loop in SKILLCHEATER can run from 1.
const int SKILLS_TO_CHEAT[NUM_CHEATING_SKILLS + 1] = {0, 11, 12, 13, 18, 26, 30};

namespace {

std::string element_label(int n) {
    return "ELEMENT" + BSTR(n);
}

std::string element_desc(GEAR* plot, int n) {
    std::string d = upper_case(SATTVALUE(plot->SA, element_label(n)));
    DELETEWHITESPACE(d);
    return d;
}

int16_t to_stat(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

bool debugging(GEAR* plot, bool debug) {
    return debug || upper_case(GEARNAME(plot)) == "DEBUG";
}

// Init_Start for a plot that has just taken its place: the plot alone (with its own
// inventory when it holds plots of its own), never the plots after it in the list,
// which already ran theirs when they were placed.
void run_init_start(GAMEBOARD* GB, GEAR* plot) {
    std::string trigger = "Init_Start";
    run_trigger_on(trigger, GB, plot, false);
}

} // namespace

bool INSERTPLOT(GEAR* ADVENTURE, GEAR* PLOT, bool DEBUG, GAMEBOARD* GB) {
    return MATCHPLOTTOADVENTURE(ADVENTURE, PLOT, GB, DEBUG);
}

bool INSERTSTORY(GEAR* SLOT, GEAR* STORY, GAMEBOARD* GB) {
    return MATCHPLOTTOADVENTURE(SLOT, STORY, GB, false);
}

bool INSERTGLOBALARC(GEAR* ADVENTURE, GEAR* ARC, GAMEBOARD* GB) {
    if (!is_live(ARC)) return false;
    return MATCHPLOTTOADVENTURE(ADVENTURE, ARC, GB, false);
}

bool INSERTSTORYARC(GEAR* STORY, GEAR* ARC, GAMEBOARD* GB) {
    auto refuse = [&] {
        // The arc never entered the adventure: nothing refers to it yet.
        if (ARC && !ARC->PARENT) DISPOSEGEAR(ARC);
        return false;
    };
    if (!is_live(STORY) || !is_live(ARC)) return refuse();
    for (int n = 1; n <= NUM_PLOT_ELEMENTS; ++n) {
        std::string desc = element_desc(ARC, n);
        // With ELEMENT2 <G 3> in the arc and a story whose element 3 is a character numbered 57,
        // the arc ends up with ELEMENT2 <C> and STAT[2] = 57. The story's search words are
        // dropped, because a known number merely has to be looked up.
        if (!desc.empty() && desc[0] == 'G') {
            // Inherited from the story: "G m" takes the story's element m.
            std::string rest = desc;
            EXTRACTWORD(rest);
            const int32_t m = EXTRACTVALUE(rest);
            if (m < 1 || m > NUM_PLOT_ELEMENTS) return refuse();
            desc = element_desc(STORY, static_cast<int>(m));
            if (desc.empty()) return refuse();
            SETSATT(ARC->SA, element_label(n) + " <" + desc.substr(0, 1) + ">");
            ARC->STAT[n] = STORY->STAT[m];
        }
        // Tested after the inheritance above, so an inherited character counts too. The arc is not
        // linked yet, which keeps this search from finding the arc itself.
        if (ARC->STAT[n] != 0 && !desc.empty() && desc[0] == 'C' &&
            FINDPERSONAPLOT(FINDROOT(STORY), ARC->STAT[n]))
            return refuse();
    }
    return MATCHPLOTTOADVENTURE(STORY, ARC, GB, false);
}

bool MATCHPLOTTOADVENTURE(GEAR* SLOT, GEAR* PLOT, GAMEBOARD* GB, bool DEBUG) {
    if (!is_live(SLOT) || !is_live(PLOT)) {
        // Handed over and never linked: nothing else refers to it.
        if (is_live(PLOT) && !PLOT->PARENT) DISPOSEGEAR(PLOT);
        return false;
    }
    // From here on the plot has a parent, so a failure marks it for removal instead of freeing it
    // while it hangs in a list.
    INSERTINVCOM(SLOT, PLOT);
    GEAR* adventure = FINDROOT(SLOT);
    if (!is_live(adventure)) {
        // Nowhere to bind the elements: the plot is thrown away where it lies.
        MARK_GG_DISPOSEGEAR(PLOT);
        return false;
    }
    const bool debug = debugging(PLOT, DEBUG);
    // Entries left by an earlier plot would point at gears that have nothing to do with this one.
    for (GEAR*& slot : FAST_SEEK_ELEMENT)
        slot = nullptr;
    bool ok = true;
    // Stops at the first element that fails. A STAT of 0 asks for a search; any other number was
    // set beforehand, as by INSERTSTORYARC, and must lead to an existing gear.
    for (int n = 1; n <= NUM_PLOT_ELEMENTS && ok; ++n) {
        if (PLOT->STAT[n] == 0) {
            ok = FINDELEMENT(adventure, PLOT, n, GB, DEBUG);
            continue;
        }
        FAST_SEEK_ELEMENT[n] = SEEKPLOTELEMENT(adventure, PLOT, n, GB);
        ok = FAST_SEEK_ELEMENT[n] != nullptr;
        if (!debug) continue;
        if (ok)
            ERRORMESSAGE("PLOT ELEMENT " + BSTR(n) + ": " + ELEMENTNAME(adventure, PLOT, n, GB));
        else
            ERRORMESSAGE("PLOT ERROR: " + GEARNAME(PLOT) + BSTR(n) + " Predefined Element " +
                         BSTR(PLOT->STAT[n]) + " Not Found!");
    }
    if (debug)
        for (int n = 1; n <= NUM_PLOT_ELEMENTS; ++n)
            ERRORMESSAGE(BSTR(n) + "=> " + BSTR(PLOT->STAT[n]));
    if (ok) {
        // The rumours need the names of bound elements, so this waits until the loop has
        // succeeded.
        INITPLOT(adventure, PLOT, GB);
        run_init_start(GB, PLOT);
        return true;
    }
    // The gears the plot brought are found through its own elements. They are marked before the
    // plot, because SEEKPLOTELEMENT returns null for a plot that is not live.
    for (int n = 1; n <= NUM_PLOT_ELEMENTS; ++n)
        if (ASTRINGHASBSTRING(SATTVALUE(PLOT->SA, element_label(n)), "PREFAB"))
            if (GEAR* prefab = SEEKPLOTELEMENT(adventure, PLOT, n, GB)) MARK_GG_DISPOSEGEAR(prefab);
    MARK_GG_DISPOSEGEAR(PLOT);
    return false;
}

bool FINDELEMENT(GEAR* ADVENTURE, GEAR* PLOT, int N, GAMEBOARD* GB, bool DEBUG) {
    if (!is_live(ADVENTURE) || !is_live(PLOT) || N < 1 || N > NUM_PLOT_ELEMENTS) return false;
    const std::string desc = element_desc(PLOT, N);
    // An element without a description is an unused slot and counts as success.
    if (desc.empty()) return true;
    std::string criteria = desc;
    EXTRACTWORD(criteria);
    GEAR* found = nullptr;
    bool known = true;
    switch (desc[0]) {
    case 'C':
        if (PLOT->G != GG_STORY) criteria = "NOPLOT " + criteria;
        found = CHARACTERSEARCH(ADVENTURE, PLOT, criteria, GB);
        if (found) {
            PLOT->STAT[N] = to_stat(NATTVALUE(found, NAG_PERSONAL, NAS_CID));
            FAST_SEEK_ELEMENT[N] = found;
        }
        break;
    case 'S':
        found = SEARCHFORSCENE(ADVENTURE, PLOT, GB, criteria);
        if (found) PLOT->STAT[N] = found->S;
        break;
    case 'F':
        // The candidates are counted first and one is then drawn by position: with n = 4,
        // Random(4) + 1 gives 1 to 4. Without a candidate there is no draw and the element fails.
        if (const int n = NUMFREEFACTION(ADVENTURE, PLOT, GB, criteria); n > 0) {
            found = FINDFREEFACTION(ADVENTURE, PLOT, GB, criteria, Random(n) + 1);
            if (found) PLOT->STAT[N] = found->S;
        }
        break;
    case 'P':
        found = DEPLOYSCENEELEMENT(GB, ADVENTURE, PLOT, N);
        break;
    default:
        known = false;
        break;
    }
    if (debugging(PLOT, DEBUG)) {
        if (!known)
            ERRORMESSAGE("PLOT ERROR: Unknown Element Kind \"" + desc + "\"");
        else if (!found)
            ERRORMESSAGE("PLOT ERROR: " + BSTR(N) + " Element Not Found!");
        else if (DELETEWHITESPACE(criteria), !criteria.empty())
            ERRORMESSAGE("PLOT ELEMENT " + BSTR(N) + ": " + BSTR(PLOT->STAT[N]) + " " +
                         GEARNAME(found));
    }
    return found != nullptr;
}

void ADVANCEPLOT(GAMEBOARD* GB, GEAR* ADV, GEAR* PLOT, int N) {
    if (!is_live(PLOT)) return;
    GEAR* sub = nullptr;
    // The loop runs on after a match, so the last sub-plot numbered N wins.
    for (GEAR* g = PLOT->SUBCOM; g; g = g->NEXT)
        if (is_live(g) && g->G == GG_PLOT && g->S == N) sub = g;
    if (sub && is_live(ADV)) {
        sub->V = PLOT->V;
        // Numbers and descriptions are handed over together, since a number means nothing without
        // its kind letter. INITPLOT below turns both into names.
        for (int n = 1; n <= NUM_PLOT_ELEMENTS; ++n) {
            sub->STAT[n] = PLOT->STAT[n];
            SETSATT(sub->SA, element_label(n) + " <" + SATTVALUE(PLOT->SA, element_label(n)) + ">");
        }
        DELINKGEAR(PLOT->SUBCOM, sub);
        INSERTINVCOM(ADV, sub);
        INITPLOT(FINDROOT(ADV), sub, GB);
        run_init_start(GB, sub);
    }
    // Reached with or without a successor: the old plot ends in either case.
    PLOT->G = GG_ABSOLUTELYNOTHING;
    CHECKANDNIL_POINTER("AdvancePlot()", PLOT, false);
}

std::string ELEMENTNAME(GEAR* ADVENTURE, GEAR* PLOT, int N, GAMEBOARD* GB) {
    if (!PLOT || PLOT->G <= GG_DISPOSEGEAR) return "***GG_DisposeGear***";
    if (N < 1 || N > NUM_PLOT_ELEMENTS || SATTVALUE(PLOT->SA, element_label(N)).empty())
        return "***NOT DEFINED***";
    GEAR* g = SEEKPLOTELEMENT(ADVENTURE, PLOT, N, GB);
    return g ? GEARNAME(g) : "***ERROR***";
}

void FORMATRUMORSTRING(GEAR* ADVENTURE, GEAR* PLOT, GEAR* RBASE, GAMEBOARD* GB) {
    if (!is_live(RBASE)) return;
    std::string rumor = SATTVALUE(RBASE->SA, "RUMOR");
    if (!rumor.empty()) {
        std::string out;
        while (!rumor.empty()) {
            bool spaced = false;
            const size_t before = rumor.size();
            std::string w = EXTRACTWORDFORPARSE(rumor, spaced);
            // Prevents an endless loop when a call yields no word and uses up no text.
            if (w.empty() && rumor.size() == before) break;
            // In "!3," the digit selects element 3 and the rest of the word is kept, so the result
            // is that element's name followed by the comma.
            if (w.size() > 1 && w[0] == '!' && w[1] >= '1' && w[1] <= '8')
                w = ELEMENTNAME(ADVENTURE, PLOT, w[1] - '0', GB) + w.substr(2);
            out += (spaced && !out.empty() ? " " : "") + w;
        }
        SETSATT(RBASE->SA, ("RUMOR <" + out + ">").substr(0, 255));
    }
    // RBASE moves down the tree while PLOT stays the same, so rumours deep inside the plot still
    // use the plot's own elements.
    for (GEAR* g = RBASE->SUBCOM; g; g = g->NEXT)
        FORMATRUMORSTRING(ADVENTURE, PLOT, g, GB);
    for (GEAR* g = RBASE->INVCOM; g; g = g->NEXT)
        FORMATRUMORSTRING(ADVENTURE, PLOT, g, GB);
}

void INITPLOT(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB) {
    FORMATRUMORSTRING(ADVENTURE, PLOT, PLOT, GB);
}

void INSERTNPCINTODYNAMICSCENE(GEAR* NPC, GEAR* SCENE, int TEAM) {
    if (!is_live(NPC) || !is_live(SCENE)) return;
    SETNATT(NPC, NAG_LOCATION, NAS_TEAM, TEAM);
    GEAR* mek = LOADSINGLEMECHA(SATTVALUE(NPC->SA, "MECHA"), DESIGN_DIRECTORY);
    // A mecha of a larger scale than the scene is discarded, and the character enters without it.
    if (mek && mek->SCALE > SCENE->V) DISPOSEGEAR(mek);
    if (!mek) {
        INSERTINVCOM(SCENE, NPC);
        return;
    }
    SETNATT(mek, NAG_LOCATION, NAS_TEAM, TEAM);
    INSERTINVCOM(SCENE, mek);
    // If boarding fails, the mecha and the character stand in the scene separately.
    if (!BOARDMECHA(mek, NPC)) INSERTINVCOM(SCENE, NPC);
}

void SKILLCHEATER(GEAR* PC, GEAR* NPC) {
    if (!is_live(PC) || !is_live(NPC)) return;
    // A skill that lags behind the player's gains 1 to 3 points, which may leave it still below or
    // lift it above.
    for (int s = 1; s <= 10; ++s)
        if (SKILLVALUE(NPC, s) < SKILLVALUE(PC, s)) ADDNATT(NPC, NAG_SKILL, s, Random(3) + 1);
    for (int i = 1; i <= NUM_CHEATING_SKILLS; ++i) {
        const int s = SKILLS_TO_CHEAT[i];
        // The roll is made anew for each skill, and the higher the skill already is, the less
        // likely it gains the point.
        if (SKILLVALUE(NPC, s) < ROLLSTEP(2)) ADDNATT(NPC, NAG_SKILL, s, 1);
    }
}

} // namespace zk
