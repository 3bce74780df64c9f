/*
 * Evaluates the numeric expressions of scripts. SCRIPTVALUE takes one expression off the front of
 * the text and leaves the rest for the next reader; read_value tries value macros first, then the
 * built-in words, then one-character prefixes and last a plain number. Arguments are expressions
 * too, so these functions call each other recursively, and macros work by putting their expansion
 * back in front of the text. GRABBED_GEAR is shared state that each SCRIPTVALUE call saves and
 * restores, so a gear grabbed inside an expression does not leak out to its caller.
 */
#include "story/values.h"

#include "core/ascii.h"
#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/elements.h"
#include "story/grab.h"
#include "story/interpreter.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "world/deploy.h"
#include "world/los.h"
#include "world/teams.h"

#include <algorithm>
#include <cstring>

namespace zk {

// The numbers are argument counts. take_parameter relies on them to cut a whole expression out of
// the text, so they must agree with what value_word reads for the same word.
const StandardFunction STANDARD_FUNCTIONS[NUMSTANDARDFUNCTIONS] = {
    {"-", 1},         {"GNATT", 2},    {"GSTAT", 1},  {"FACMEM", 1},  {"FACSCENE", 1},
    {"SKROLL", 1},    {"THREAT", 2},   {"REWARD", 2}, {"ESCENE", 1},  {"RANGE", 2},
    {"FXPNEEDED", 1}, {"WMTHREAT", 1}, {"*", 2},      {"MAPTILE", 2}, {"PCSKILLVAL", 1},
};

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

bool live(const GEAR* g) {
    return is_live(g);
}

// Arithmetic is done in 64 bits and narrowed here, so an overflowing result sticks at the limit
// instead of wrapping.
int32_t sat32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, V_MIN, V_MAX));
}

int32_t team_of(const GEAR* g) {
    return NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
}

// A value read from a text of its own (the rest of a prefixed word).
int32_t value_of_text(std::string text, GAMEBOARD* GB, GEAR* SOURCE) {
    return SCRIPTVALUE(text, GB, SOURCE);
}

// The gear of the board's list that FINDRANDOMMEKID and FINDRANDOMPILOTID pick: one of
// the team's operational gears on the map, counted and picked by the same test.
GEAR* random_operational_master(GAMEBOARD* GB, int32_t TEAM) {
    if (!GB) return nullptr;
    return random_gear_where(GB->MEKS, [&](GEAR* m) {
        return live(m) && team_of(m) == TEAM && ONTHEMAP(m) && GEAROPERATIONAL(m);
    });
}

// Counts the gears of kind G with faction FID in the list and everything below it.
int32_t count_faction_members(GEAR* list, int16_t G, int32_t FID) {
    int32_t n = 0;
    for (GEAR* p = list; p; p = p->NEXT) {
        // A gear that is not live is skipped together with everything below it.
        if (!live(p)) continue;
        if (p->G == G && NATTVALUE(p, NAG_PERSONAL, NAS_FACTIONID) == FID) ++n;
        n += count_faction_members(p->SUBCOM, G, FID);
        n += count_faction_members(p->INVCOM, G, FID);
    }
    return n;
}

bool is_military(GEAR* fac) {
    std::string type = SATTVALUE(fac->SA, "TYPE");
    for (std::string w = EXTRACTWORD(type); !w.empty(); w = EXTRACTWORD(type))
        if (equal_nocase(w, "MILITARY")) return true;
    return false;
}

// Both sides of a hostility must pass this test to be counted by count_hostile_factions.
bool active_military(GEAR* fac) {
    return live(fac) && fac->G == GG_FACTION && is_military(fac) && !FACTIONISINACTIVE(fac);
}

int32_t count_hostile_factions(GEAR* list, GAMEBOARD* GB, GEAR* SOURCE) {
    int32_t n = 0;
    for (GEAR* p = list; p; p = p->NEXT) {
        if (!live(p)) continue;
        if (active_military(p)) {
            for (NATT* a = p->NA; a; a = a->NEXT) {
                if (a->G != NAG_FACTIONSCORE || a->V >= 0) continue;
                if (active_military(GG_LOCATEFACTION(a->S, GB, SOURCE))) {
                    ++n;
                    // One enemy is enough: a faction with three active enemies adds 1, while two
                    // factions hostile to each other add 2.
                    break;
                }
            }
        }
        n += count_hostile_factions(p->SUBCOM, GB, SOURCE);
        n += count_hostile_factions(p->INVCOM, GB, SOURCE);
    }
    return n;
}

int standard_function_params(const std::string& key) {
    for (const auto& f : STANDARD_FUNCTIONS)
        if (key == f.name) return f.params;
    return -1;
}

// One macro parameter: a word with all the argument expressions it needs.
std::string take_parameter(std::string& E) {
    const std::string W = EXTRACTWORD(E);
    std::string key = W;
    // The sign is dropped only for the lookup, since -GSTAT needs as many arguments as GSTAT; W
    // keeps it for the result.
    if (key.size() > 1 && key[0] == '-') key.erase(0, 1);
    key = upper(key);
    int needed = standard_function_params(key);
    if (needed < 0) {
        needed = 0;
        if (SATT* m = FINDSATT(VALUE_MACROS, key)) {
            const std::string x = RETRIEVEASTRING(m->INFO);
            // A macro needs one argument for each question mark in its text.
            needed = static_cast<int>(std::count(x.begin(), x.end(), '?'));
        }
    }
    std::string param = W;
    // Arguments may need arguments themselves: from "THREAT * 2 10 50 7" this takes "* 2 10" and
    // then "50", leaving 7 in E.
    for (int i = 0; i < needed && !E.empty(); ++i)
        param += ' ' + take_parameter(E);
    return param;
}

void value_warning(const std::string& W, GEAR* SOURCE, const std::string& E) {
    DIALOGMSG("WARNING: Script value " + W + " in " + (live(SOURCE) ? GEARNAME(SOURCE) : ""));
    DIALOGMSG(MAKE_ERRORMESSAGE_ASL_CONTEXT1(E));
    DIALOGMSG(MAKE_ERRORMESSAGE_ASL_CONTEXT2());
    DIALOGMSG(MAKE_ERRORMESSAGE_ASL_CONTEXT3());
}

// The value word W with its arguments, or false when W is not one.
bool value_word(const std::string& W, std::string& E, GAMEBOARD* GB, GEAR* SOURCE,
                int64_t& result) {
    // Arguments must be read in script order. The declarations below that call this twice are
    // evaluated left to right, which the arguments of a function call are not guaranteed to be.
    auto arg = [&] { return static_cast<int64_t>(SCRIPTVALUE(E, GB, SOURCE)); };
    GEAR* scene = GB ? GB->SCENE : nullptr;
    if (W == "GNATT") {
        const int64_t g = arg(), s = arg();
        // Reading the arguments has not disturbed GRABBED_GEAR, because SCRIPTVALUE restores it on
        // the way out.
        result = live(GRABBED_GEAR) ? NATTVALUE(GRABBED_GEAR, clamp16(g), clamp16(s)) : 0;
    } else if (W == "GSTAT") {
        const int64_t n = arg();
        result = live(GRABBED_GEAR) && n >= 1 && n <= NUMGEARSTATS
                     ? GRABBED_GEAR->STAT[static_cast<int>(n)]
                     : 0;
    } else if (W == "FXPNEEDED") {
        result = (arg() + 1) * 5;
    } else if (W == "MAPTILE") {
        const int64_t x = arg(), y = arg();
        result = GB && x >= 1 && x <= XMAX && y >= 1 && y <= YMAX
                     ? GB->MAP(static_cast<int>(x), static_cast<int>(y)).TERR
                     : 0;
    } else if (ATTEMPT_GEAR_GRAB(W, E, GB, SOURCE)) {
        // The grab holds for the one expression that follows; the enclosing SCRIPTVALUE then puts
        // the earlier gear back.
        result = SCRIPTVALUE(E, GB, SOURCE);
    } else if (W == "COMTIME") {
        result = GB ? GB->COMTIME : 0;
    } else if (W == "NEXTDAY") {
        if (GB) {
            const int64_t t = GB->COMTIME;
            // The result is the next multiple of 86400: time 100000 is 13600 into its day and
            // gives 172800. Exactly at midnight it is a full day ahead. The correction below keeps
            // the remainder positive for negative times.
            int64_t into_day = t % 86400;
            if (into_day < 0) into_day += 86400;
            result = t + 86400 - into_day;
        }
    } else if (W == "PCSKILLVAL") {
        result = SV_PCSKILLVAL(GB, clamp16(arg()));
    } else if (W == "SCENEID") {
        if (scene && scene->G <= GG_DISPOSEGEAR) {
            if (is_debug_build()) {
                ERRORMESSAGE_FORK("ERROR: SceneID, GG_DisposeGear.");
                DIALOGMSG("ERROR: SceneID, GG_DisposeGear.");
            }
        } else if (scene && ISSUBCOM(scene)) {
            result = scene->S;
        }
    } else if (W == "GSCENE") {
        result = GB && scene && live(GRABBED_GEAR) ? FINDGEARSCENE(GRABBED_GEAR, GB) : 0;
    } else if (W == "FACMEM" || W == "FACSCENE") {
        // Read before the scene is checked, so that E moves past the argument even on the error
        // path.
        const int64_t f = arg();
        if (!live(scene)) {
            script_error("ERROR: GB^.Scene is not found at " + W + ". ", SOURCE, "", E);
        } else {
            result =
                W == "FACMEM" ? FINDFACMEM(sat32(f), GB, scene) : FINDFACSCENE(sat32(f), scene);
        }
    } else if (W == "HOSTILEFACTIONS") {
        result = scene ? FINDHOSTILEFACTIONS(GB, SOURCE) : 0;
    } else if (W == "REACT") {
        // Outside an interaction menu there is no conversation pair to compare, and the value is
        // 0.
        result = INTMENU ? REACTIONSCORE(scene, I_PC, I_NPC) : 0;
    } else if (W == "SKROLL") {
        const int64_t n = arg();
        if (n >= 1 && n <= NUMSKILL) {
            const int skill = static_cast<int>(n);
            // Reading this value has a side effect: each evaluation makes a new roll and gives the
            // player character experience in the skill. A skill number out of range does neither.
            result = ROLLSTEP(TEAMSKILL(GB, NAV_DEFPLAYERTEAM, skill));
            if (GEAR* pc = GG_LOCATEPC(GB)) DOLESKILLEXPERIENCE(pc, skill, 5);
        }
    } else if (W == "PCMEKS") {
        result = NUMPCMEKS(GB);
    } else if (W == "THREAT") {
        const int64_t l = arg(), p = arg();
        result = CALCULATE_THREAT_POINTS(sat32(l), sat32(p));
    } else if (W == "*") {
        const int64_t a = arg(), b = arg();
        result = a * b;
    } else if (W == "WMTHREAT") {
        // The floor of 4 makes 2 the smallest result: 3 gives 2, 10 gives 5.
        result = std::max<int64_t>(arg(), 4) / 2;
    } else if (W == "REWARD") {
        const int64_t t = arg(), p = arg();
        result = CALCULATE_REWARD_VALUE(GB, sat32(t), sat32(p));
    } else if (W == "RANGE") {
        const int64_t a = arg(), b = arg();
        result = SV_RANGE(GB, sat32(a), sat32(b));
    } else if (W == "PCSCALE") {
        result = FINDPCSCALE(GB);
    } else if (W == "ESCENE") {
        // This argument is read as a plain number, not as an expression, so macros and value words
        // do not work here.
        const int32_t n = EXTRACTVALUE(E);
        GEAR* plot = live(SOURCE) ? PLOTMASTER(SOURCE) : nullptr;
        if (plot && plot->G == GG_PLOT && n >= 1 && n <= 8)
            result = ELEMENTLOCATION(FINDROOT(plot), plot, n, GB);
    } else {
        return false;
    }
    return true;
}

// One expression, with the grabbed gear already saved by the caller.
int64_t read_value(std::string& E, GAMEBOARD* GB, GEAR* SOURCE) {
    const std::string W = upper(EXTRACTWORD(E));
    int64_t result = 0;
    // Macros are looked up before the built-in words, so a macro with the same name takes
    // precedence. The expansion is read through SCRIPTVALUE, which charges it to the run's budget.
    if (SATT* m = W.empty() ? nullptr : FINDSATT(VALUE_MACROS, W)) {
        INITIATEMACRO(E, RETRIEVEASTRING(m->INFO));
        return SCRIPTVALUE(E, GB, SOURCE);
    }
    if (value_word(W, E, GB, SOURCE, result)) return result;
    if (W.empty()) return 0;
    const std::string rest = W.substr(1);
    // A die: D6 puts 6 back as the expression for the sides and yields 1 to 6. Sides below 1 count
    // as 1. Words beginning with D that were recognised above never get here.
    if (W[0] == 'D') {
        E = rest + " " + E;
        const int64_t n = std::max<int64_t>(SCRIPTVALUE(E, GB, SOURCE), 1);
        return 1 + Random(static_cast<int>(std::min<int64_t>(n, V_MAX)));
    }
    // A macro named by a single character can be written joined to its first argument, so the
    // remainder of the word goes back in front of E before the expansion.
    if (SATT* m = FINDSATT(VALUE_MACROS, W.substr(0, 1))) {
        E = rest + " " + E;
        INITIATEMACRO(E, RETRIEVEASTRING(m->INFO));
        return SCRIPTVALUE(E, GB, SOURCE);
    }
    // A lone ? picks a pilot of team 0. Otherwise the next character selects the kind and the rest
    // gives the team: ?M2 is a mecha of team 2, and a letter other than M means a pilot.
    if (W[0] == '?' && GB) {
        if (rest.empty()) return FINDRANDOMPILOTID(GB, 0);
        const bool mecha = ascii_upper(rest[0]) == 'M';
        const int32_t team = value_of_text(rest.substr(1), GB, SOURCE);
        return mecha ? FINDRANDOMMEKID(GB, team) : FINDRANDOMPILOTID(GB, team);
    }
    if (W[0] == 'T' && GB) {
        std::string number = rest;
        return NUMACTIVEMASTERS(GB, EXTRACTVALUE(number));
    }
    // The rest is evaluated as a text of its own, so this form cannot take arguments from E.
    if (W[0] == '@' && GB) {
        const int32_t uid = value_of_text(rest, GB, SOURCE);
        return uid == 0 ? 0 : FINDROOTUID(GB, uid);
    }
    if (W[0] == '-') {
        E = rest + " " + E;
        // Widened before negation, so that the lowest 32-bit value does not overflow.
        return -static_cast<int64_t>(SCRIPTVALUE(E, GB, SOURCE));
    }
    std::string number = W;
    result = EXTRACTVALUE(number);
    // A word that is no number also reads as 0, so every zero not written exactly as 0 is
    // reported.
    if (result == 0 && W != "0") value_warning(W, SOURCE, E);
    return result;
}

} // namespace

int32_t SCRIPTVALUE(std::string& E, GAMEBOARD* GB, GEAR* SOURCE) {
    const int level = OLD_GRABBED_GEAR_STACKLEVEL;
    const bool in_stack = level <= MAX_OLD_GRABBED_GEAR_STACKLEVEL;
    // Past the stack, or with the run's budget spent, nothing more is read: a value
    // macro that expands into itself ends here instead of exhausting the stack.
    const bool may_read = in_stack && take_script_step();
    if (in_stack)
        OLD_GRABBED_GEAR[level] = GRABBED_GEAR;
    else
        DIALOGMSG("ERROR: ScriptValue() Stack Overflow for Grabbed_Gear");
    // Raised even past the end of the stack, so that it always pairs with the decrement below.
    ++OLD_GRABBED_GEAR_STACKLEVEL;
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ScriptValue() push");
    const int64_t result = may_read ? read_value(E, GB, SOURCE) : 0;
    --OLD_GRABBED_GEAR_STACKLEVEL;
    // Past the stack nothing was saved, but nothing was read either, so GRABBED_GEAR is unchanged.
    if (in_stack) {
        GRABBED_GEAR = OLD_GRABBED_GEAR[level];
        OLD_GRABBED_GEAR[level] = nullptr;
    }
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ScriptValue() pop");
    return sat32(result);
}

// Replaces a macro call by its text: each ? takes the next whole parameter from E and each !
// repeats the latest one. With the macro "* ? !" and E "GSTAT 1 9", E becomes "* GSTAT 1 GSTAT 1
// 9", the square of the stat followed by the unread 9.
void INITIATEMACRO(std::string& E, const std::string& MACRO) {
    std::string R, last, words = MACRO;
    for (std::string X = EXTRACTWORD(words); !X.empty(); X = EXTRACTWORD(words)) {
        if (X == "?") {
            last = take_parameter(E);
            X = last;
        } else if (X == "!") {
            X = last;
        }
        R += " " + X;
        if (R.size() > 255) break;
    }
    // The expansion comes first, so what the length limit cuts off is the end of the unread
    // script.
    E = (R + " " + E).substr(0, 255);
}

int16_t NUMPCMEKS(GAMEBOARD* GB) {
    if (!GB) return 0;
    int n = 0;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (live(m) && m->G == GG_MECHA && team_of(m) == NAV_DEFPLAYERTEAM && n < 32767) ++n;
    return static_cast<int16_t>(n);
}

int32_t CALCULATE_THREAT_POINTS(int32_t LEVEL, int32_t PERCENT) {
    const int64_t l = std::clamp(LEVEL, 0, 300);
    // Linear below level 42 and quadratic from there on: 41 gives 5175 points, 42 gives 5400. The
    // product with PERCENT is not divided by 100, so level 10 at 100 percent returns 130000.
    const int64_t points = l < 42 ? 125 * l + 50 : 25 * l * l - 1850 * l + 39000;
    return sat32(points * PERCENT);
}

int32_t CALCULATE_REWARD_VALUE(GAMEBOARD* GB, int32_t THREAT, int32_t PERCENT) {
    // Threat is divided by 100 first, dropping its remainder: 130000 at 50 percent gives 650. The
    // minimum of 100 applies before the talent's extra quarter, which makes that 650 into 812.
    int64_t v = std::max<int64_t>(static_cast<int64_t>(THREAT / 100) * PERCENT / 100, 100);
    GEAR* pc = GG_LOCATEPC(GB);
    if (pc && HASTALENT(pc, NAS_BUSINESSSENSE)) v = v * 5 / 4;
    return sat32(v);
}

std::string SCENENAME(GAMEBOARD* GB, int32_t ID) {
    // XXX means there is no scene to search from; an identifier that is not found gives an empty
    // name.
    if (!GB || !GB->SCENE) return "XXX";
    GEAR* s = FINDACTUALSCENE(GB, ID);
    return live(s) ? GEARNAME(s) : "";
}

int32_t FINDRANDOMMEKID(GAMEBOARD* GB, int32_t TEAM) {
    return NATTVALUE(random_operational_master(GB, TEAM), NAG_EPISODEDATA, NAS_UID);
}

int32_t FINDRANDOMPILOTID(GAMEBOARD* GB, int32_t TEAM) {
    GEAR* m = random_operational_master(GB, TEAM);
    return m ? NATTVALUE(LOCATEPILOT(m), NAG_EPISODEDATA, NAS_UID) : 0;
}

// For a gear carried inside another, such as a pilot in a mecha, this gives the identifier of the
// outermost one.
int32_t FINDROOTUID(GAMEBOARD* GB, int32_t UID) {
    GEAR* g = LOCATEMEKBYUID(GB, UID);
    return g ? NATTVALUE(FINDROOT(g), NAG_EPISODEDATA, NAS_UID) : 0;
}

int32_t FINDFACMEM(int32_t FID, GAMEBOARD* GB, GEAR* SCENE) {
    int32_t n = count_faction_members(FINDROOT(SCENE), GG_CHARACTER, FID);
    // The walk from the scene's root does not follow the board's own list, so that is counted
    // separately.
    if (GB) n += count_faction_members(GB->MEKS, GG_CHARACTER, FID);
    return n;
}

int32_t FINDFACSCENE(int32_t FID, GEAR* SCENE) {
    return count_faction_members(FINDROOT(SCENE), GG_SCENE, FID);
}

int32_t FINDHOSTILEFACTIONS(GAMEBOARD* GB, GEAR* SOURCE) {
    GEAR* from = GB && GB->SCENE ? GB->SCENE : SOURCE;
    return count_hostile_factions(FINDROOT(from), GB, SOURCE);
}

int16_t FINDPCSCALE(GAMEBOARD* GB) {
    // The scale is that of the outermost gear, so a player character inside a mecha has the
    // mecha's scale.
    GEAR* root = FINDROOT(GG_LOCATEPC(GB));
    return root ? root->SCALE : 0;
}

int32_t SV_RANGE(GAMEBOARD* GB, int32_t UID1, int32_t UID2) {
    if (!GB) return 0;
    GEAR* a = LOCATEMEKBYUID(GB, UID1);
    GEAR* b = LOCATEMEKBYUID(GB, UID2);
    // Zero also stands for a distance that cannot be measured, when either gear is missing or off
    // the map.
    if (!a || !b || !ONTHEMAP(a) || !ONTHEMAP(b)) return 0;
    const POINT p = GEARCURRENTLOCATION(b);
    return RANGE(a, p.X, p.Y);
}

int32_t SV_PCSKILLVAL(GAMEBOARD* GB, int SKILL) {
    if (!GB) return 0;
    int32_t best = 0;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!live(m) || !GEARACTIVE(m)) continue;
        const int32_t team = team_of(m);
        if (team != NAV_DEFPLAYERTEAM && team != NAV_LANCEMATETEAM) continue;
        // The highest stored skill value among the active pilots of both teams counts; the values
        // are not added up.
        best = std::max(best, NATTVALUE(LOCATEPILOT(m), NAG_SKILL, SKILL));
    }
    return best;
}

} // namespace zk
