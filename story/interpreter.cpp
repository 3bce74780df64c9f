/*
 * Runs event scripts, which are lines of text kept in gear attributes. INVOKEEVENT consumes a line
 * word by word and gives each word to a script macro, a grab word or a command handler, in that
 * order of preference. HANDLETRIGGERS drains the board's queue of trigger names: each name is
 * walked along the gear tree from its root, then offered to the current scene, and a gear answers
 * by running the script it holds under that name. All runs for one trigger share its string, and a
 * script that empties it stops the walk. Nesting depth, step budget and context lines are globals,
 * so a nested run must leave them fit for the outer one.
 */
#include "story/interpreter.h"

#include "core/ascii.h"
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/protolists.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/gearkinds.h"
#include "rules/otherkinds.h"
#include "story/commandtable.h"
#include "story/conversation.h"
#include "story/grab.h"
#include "story/scenecmds.h"
#include "story/values.h"
#include "world/deploy.h"

#include <algorithm>

namespace zk {

GEAR* SCRIPT_DYNAMICENCOUNTER = nullptr;
RPGMENU* INTMENU = nullptr;
GEAR* I_PC = nullptr;
GEAR* I_NPC = nullptr;
GEAR* I_NPC_ORG = nullptr;
int16_t I_ENDURANCE = 0;
SATT* I_RUMORS = nullptr;
bool NOJOIN = false;
GEAR* GRABBED_GEAR = nullptr;
GEAR* OLD_GRABBED_GEAR[MAX_OLD_GRABBED_GEAR_STACKLEVEL + 1] = {};
int16_t OLD_GRABBED_GEAR_STACKLEVEL = 0;
int16_t NESTLEVEL_OF_INVOKEEVENT = 0;
GEAR* CURRENT_PLOTMASTER = nullptr;
GEAR* CURRENT_STORYMASTER = nullptr;
bool REQUIRE_GFCOMBATDISPLAY = true;
bool NEEDGC = false;
// The three context strings of the error reports: the line the current run started with, the ELSE
// script that has since replaced it, and the text left to read just after the latest macro
// expansion. INVOKEEVENT saves and restores them as a set.
std::string DEBUG_CMD_ORG;
std::string DEBUG_CMD_ORG2;
std::string DEBUG_CMD_ORG3;
SATT* SCRIPT_MACROS = nullptr;
SATT* VALUE_MACROS = nullptr;
GAMEBOARD* ASRD_GAMEBOARD = nullptr;
GEAR* ASRD_INFOGEAR = nullptr;
std::string ASRD_MEMOMESSAGE;
GEAR* LANCEMATE_TACTICS_PERSONA = nullptr;
std::string CHAT_MESSAGE;
int16_t CHAT_REACT = 0;

namespace {

// Words left to the outermost run in progress (shared by the runs nested in it).
long g_steps_left = 0;
// Condition scripts in progress (CONDITIONACCEPTED).
int g_condition_depth = 0;
// Keeps the exhausted budget to one report, since every enclosing run also stops at its next word;
// lowered again at each refill.
bool g_budget_reported = false;

bool tracing() {
    return is_debug_build() && DEBUG_TRACEMACRO;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

// Null and any kind at or below GG_DISPOSEGEAR both count as dead, so a caller can test a pointer
// here before reading its fields.
bool dead(const GEAR* g) {
    return g == nullptr || g->G <= GG_DISPOSEGEAR;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The word and the rest of E, as the trace lines show them.
void trace_context(GEAR* SOURCE, const std::string& CMD, const std::string& E) {
    ERRORMESSAGE_FORK("TRACE: " + MAKE_ERRORMESSAGE_ASL(SOURCE, CMD));
    ERRORMESSAGE_FORK(MAKE_ERRORMESSAGE_ASL_CONTEXT1(E));
    ERRORMESSAGE_FORK(MAKE_ERRORMESSAGE_ASL_CONTEXT2());
    ERRORMESSAGE_FORK(MAKE_ERRORMESSAGE_ASL_CONTEXT3());
}

// The kinds a walk visits when CHECKALL is off. A plot is among them, but trigger_on does not go
// down into its inventory as it does for the other three.
bool is_walked_kind(int16_t G) {
    return G == GG_PLOT || G == GG_FACTION || G == GG_STORY || G == GG_ADVENTURE;
}

// A "!" request of the trigger queue: "!TALK cid" opens a conversation.
void handle_request(GAMEBOARD* GB, std::string entry) {
    // For "!TALK 12" the first word is "!TALK"; it loses its "!" and 12 remains to be read as the
    // identifier. A request with another word is dropped without a report.
    std::string word = EXTRACTWORD(entry);
    if (!word.empty()) word.erase(0, 1);
    if (upper(word) != "TALK") return;
    FORCEINTERACT(GB, EXTRACTVALUE(entry));
}

// With no adventure to be found the flag stays raised, so the next drain tries again. The prune
// starts at the adventure's two child lists and therefore cannot mark the adventure itself.
void DOSCRIPTGC(GAMEBOARD* GB) {
    if (!NEEDGC) return;
    GEAR* adv = GG_LOCATEADVENTURE(GB, nullptr);
    if (!adv) return;
    PRUNENOTHINGS(adv->SUBCOM);
    PRUNENOTHINGS(adv->INVCOM);
    NEEDGC = false;
}

} // namespace

// With no run and no grabbed-gear level open, the budget is refilled before the unit is taken.
// Within a run the units come out of the amount INVOKEEVENT set: the 20000th call still succeeds
// and leaves 0, and the next returns false.
bool take_script_step() {
    if (NESTLEVEL_OF_INVOKEEVENT == 0 && OLD_GRABBED_GEAR_STACKLEVEL == 0) {
        g_steps_left = SCRIPT_STEP_BUDGET;
        g_budget_reported = false;
    }
    if (g_steps_left <= 0) return false;
    --g_steps_left;
    return true;
}

// 40000 becomes 32767 here, where a bare cast would wrap it to -25536.
int16_t clamp16(int64_t V) {
    return static_cast<int16_t>(std::clamp<int64_t>(V, -32768, 32767));
}

// ---- Error reports ---------------------------------------------------------------------

std::string MAKE_ERRORMESSAGE_ASL(GEAR* SOURCE, const std::string& CMD) {
    std::string head = "In " + quoted(dead(SOURCE) ? std::string() : GEARNAME(SOURCE)) + ", ";
    if (!CMD.empty()) head += "ASL:" + quoted(CMD) + ", ";
    return head;
}

std::string MAKE_ERRORMESSAGE_ASL_CONTEXT1(const std::string& EVENT) {
    std::string s = DEBUG_CMD_ORG2.empty() ? "CONTEXT: " : "SUB-CONTEXT: ";
    if (!EVENT.empty()) s += quoted(EVENT) + " ";
    return s;
}

std::string MAKE_ERRORMESSAGE_ASL_CONTEXT2() {
    return "in <" + (DEBUG_CMD_ORG2.empty() ? DEBUG_CMD_ORG : DEBUG_CMD_ORG2) + ">";
}

std::string MAKE_ERRORMESSAGE_ASL_CONTEXT3() {
    return DEBUG_CMD_ORG3.empty() ? "." : " as <" + DEBUG_CMD_ORG3 + ">.";
}

void script_error(const std::string& MSG, GEAR* SOURCE, const std::string& CMD,
                  const std::string& EVENT) {
    // MSG runs straight into the head, so callers end it with a space: "ERROR: Unknown ASL
    // command. " is followed by the gear's name and the word at fault.
    const std::string lines[4] = {
        MSG + MAKE_ERRORMESSAGE_ASL(SOURCE, CMD), MAKE_ERRORMESSAGE_ASL_CONTEXT1(EVENT),
        MAKE_ERRORMESSAGE_ASL_CONTEXT2(), MAKE_ERRORMESSAGE_ASL_CONTEXT3()};
    if (is_debug_build())
        for (const auto& l : lines)
            ERRORMESSAGE_FORK(l);
    for (const auto& l : lines)
        DIALOGMSG(l);
}

// ---- Scripts on gears ------------------------------------------------------------------

std::string AS_GETSTRING(GEAR* SOURCE, const std::string& KEY) {
    // The gear's own string wins. Basic metaterrain, with S from 1 to NUMBASICMETATERRAIN, falls
    // back to the shared scripts of its type, and the range test also guards that array index. An
    // empty string of its own counts as absent, so it cannot switch a shared script off.
    if (dead(SOURCE)) return "";
    std::string s = SATTVALUE(SOURCE->SA, KEY);
    if (s.empty() && SOURCE->G == GG_METATERRAIN && SOURCE->S >= 1 &&
        SOURCE->S <= NUMBASICMETATERRAIN)
        s = SATTVALUE(META_TERRAIN_SCRIPTS[SOURCE->S], KEY);
    return s;
}

// Called once a condition has held and its arguments are gone. "ELSE fail Print 1" becomes "Print
// 1", while a line that does not start with ELSE gets its first word put back. An empty line comes
// back as a single space, which the run loop passes over as an empty word.
void IFSUCCESS(std::string& EVENT) {
    if (tracing()) ERRORMESSAGE_FORK("TRACE: IfSuccess() " + quoted(EVENT));
    const std::string word = EXTRACTWORD(EVENT);
    if (upper(word) == "ELSE")
        EXTRACTWORD(EVENT);
    else
        EVENT = word + " " + EVENT;
}

// Without ELSE the rest of the line is dropped, which ends the script. With "ELSE fail Print 1",
// SOURCE's script under "fail" replaces the whole line and "Print 1" is lost; a dead SOURCE or a
// missing label gives an empty line and ends the script too.
void IFFAILURE(std::string& EVENT, GEAR* SOURCE) {
    if (tracing()) ERRORMESSAGE_FORK("TRACE: IfFailure() " + quoted(EVENT));
    const std::string word = EXTRACTWORD(EVENT);
    if (upper(word) == "ELSE") {
        const std::string label = EXTRACTWORD(EVENT);
        EVENT = AS_GETSTRING(SOURCE, label);
        // From here the error reports quote the ELSE script and call it a SUB-CONTEXT.
        DEBUG_CMD_ORG2 = EVENT;
    } else {
        EVENT.clear();
    }
}

// ---- Running a line --------------------------------------------------------------------

void INVOKEEVENT(const std::string& EVENT, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER) {
    // Levels 0 to 31 may enter, so at most 32 runs are open at once. The refusal comes before the
    // level is raised and leaves the counter balanced.
    if (NESTLEVEL_OF_INVOKEEVENT >= MAX_INVOKEEVENT_NESTING) {
        script_error("ERROR: ASL scripts nested too deeply. ", SOURCE, "", EVENT);
        return;
    }
    if (NESTLEVEL_OF_INVOKEEVENT == 0) {
        g_steps_left = SCRIPT_STEP_BUDGET;
        g_budget_reported = false;
    }
    // A nested run keeps its own context lines; the outer run's come back after it.
    const std::string saved[3] = {DEBUG_CMD_ORG, DEBUG_CMD_ORG2, DEBUG_CMD_ORG3};
    // The run eats its own copy. Handlers get it by reference and may replace it outright, as
    // IFFAILURE does, which is how a script jumps to another label.
    std::string E = EVENT;
    ++NESTLEVEL_OF_INVOKEEVENT;
    DEBUG_CMD_ORG = E;
    DEBUG_CMD_ORG2.clear();
    DEBUG_CMD_ORG3.clear();

    while (!E.empty()) {
        if (!take_script_step()) {
            if (!g_budget_reported)
                script_error("ERROR: ASL script stopped after too many steps. ", SOURCE, "", E);
            g_budget_reported = true;
            break;
        }
        const std::string CMD = upper(EXTRACTWORD(E));
        if (CMD.empty()) continue;
        if (tracing()) trace_context(SOURCE, CMD, E);
        // Macros are looked up first, so one named like a grab word or a command hides it. The
        // expansion is left in E and read by this same loop, so a macro may use other macros; the
        // step budget ends one that expands into itself.
        if (SATT* macro = FINDSATT(SCRIPT_MACROS, CMD)) {
            INITIATEMACRO(E, RETRIEVEASTRING(macro->INFO));
            DEBUG_CMD_ORG3 = E;
        } else if (ATTEMPT_GEAR_GRAB(CMD, E, GB, SOURCE)) {
            continue;
        } else if (const ScriptCommandEntry* cmd = find_script_command(CMD)) {
            cmd->handler(E, GB, SOURCE, TRIGGER);
            // A script that removed its own gear goes on without it.
            if (SOURCE && SOURCE->G <= GG_DISPOSEGEAR) SOURCE = nullptr;
        } else {
            // Only the unknown word is skipped. Its arguments stay in E and are read as words in
            // their turn, so a single misspelling can produce several reports.
            script_error("ERROR: Unknown ASL command. ", SOURCE, CMD, E);
        }
    }

    if (is_debug_build()) SHOW_DEBUGMESSAGE_SCRIPT_DYNAMICENCOUNTER("InvokeEvent()");
    // The mecha offer waits for the outermost run: a condition or a nested walk must
    // not open a menu halfway through the line that asked for it.
    if (NESTLEVEL_OF_INVOKEEVENT == 1 && g_condition_depth == 0 && SCRIPT_DYNAMICENCOUNTER &&
        SCRIPT_DYNAMICENCOUNTER->V > 0)
        CHECKMECHAEQUIPPED(GB);
    // Lowered only after the mecha offer, so a script started from that offer still counts as
    // nested and draws on the same budget.
    --NESTLEVEL_OF_INVOKEEVENT;
    DEBUG_CMD_ORG = saved[0];
    DEBUG_CMD_ORG2 = saved[1];
    DEBUG_CMD_ORG3 = saved[2];
    // A nested run must leave both masters alone, because the line that started it is still being
    // read and may rely on them.
    if (NESTLEVEL_OF_INVOKEEVENT == 0) {
        CURRENT_PLOTMASTER = nullptr;
        CURRENT_STORYMASTER = nullptr;
    }
}

// The trigger starts as "null" because an empty one means blocked. The last command to set it
// decides: a condition that accepts and then blocks is false, as is one that is empty or refused
// for its nesting depth.
bool run_condition(const std::string& COND, GAMEBOARD* GB, GEAR* SOURCE) {
    std::string trigger = "null";
    ++g_condition_depth;
    INVOKEEVENT(COND, GB, SOURCE, trigger);
    --g_condition_depth;
    return trigger == "ACCEPT";
}

namespace {

// Runs SOURCE's script under LABEL, sharing the trigger variable with the caller.
bool run_labelled_script(GAMEBOARD* GB, GEAR* SOURCE, const std::string& LABEL,
                         std::string& TRIGGER) {
    // True means that a script was found and handed to INVOKEEVENT, not that it achieved anything.
    // The text is a copy, so the script may remove or alter the gear it came from.
    if (dead(SOURCE)) return false;
    const std::string E = AS_GETSTRING(SOURCE, LABEL);
    if (E.empty()) return false;
    INVOKEEVENT(E, GB, SOURCE, TRIGGER);
    return true;
}

// The walk of CHECKTRIGGERALONGPATH; labels are looked up by the trigger's own NAME, so
// a script that says ACCEPT does not rename the event for the gears after it.
bool walk_trigger(const std::string& NAME, std::string& TRIGGER, GAMEBOARD* GB, GEAR* LIST,
                  bool CHECKALL);

bool trigger_on(const std::string& NAME, std::string& TRIGGER, GAMEBOARD* GB, GEAR* PART,
                bool CHECKALL) {
    if (dead(PART) || TRIGGER.empty()) return false;
    // Contents go first, so a plot inside an adventure can block the trigger before the
    // adventure's own script sees it. The result of this inner walk is not passed on; the return
    // value speaks for PART's own script alone.
    if (PART->G == GG_FACTION || PART->G == GG_STORY || PART->G == GG_ADVENTURE)
        walk_trigger(NAME, TRIGGER, GB, PART->INVCOM, CHECKALL);
    const bool ran = !TRIGGER.empty() && run_labelled_script(GB, PART, NAME, TRIGGER);
    // Tested after the script, which may itself have turned PART into nothing.
    if (PART->G == GG_ABSOLUTELYNOTHING) {
        MARK_GG_ABSOLUTELYNOTHING(PART);
        REQUIRE_GFCOMBATDISPLAY = true;
    }
    return ran;
}

bool walk_trigger(const std::string& NAME, std::string& TRIGGER, GAMEBOARD* GB, GEAR* LIST,
                  bool CHECKALL) {
    if (tracing())
        ERRORMESSAGE_FORK("TRACE: CheckTriggerAlongPath() " + quoted(NAME) + " in " +
                          quoted(dead(LIST) ? std::string() : GEARNAME(LIST)) +
                          (CHECKALL ? ", CheckAll:Y." : ", CheckAll:N."));
    bool ran = false;
    GEAR* part = LIST;
    // An emptied trigger ends the walk. Given siblings A, B and C: if A's script removes B from
    // the list, A's fresh NEXT leads to C; if A itself moves to another parent, the walk goes on
    // to B; if both move to another parent, it ends there and C is not visited.
    while (part && !TRIGGER.empty()) {
        GEAR* next = part->NEXT;
        if (!dead(part) && (CHECKALL || is_walked_kind(part->G))) {
            GEAR* const parent = part->PARENT;
            if (trigger_on(NAME, TRIGGER, GB, part, CHECKALL)) ran = true;
            // A script may have moved the gear to another parent; its new siblings are not
            // this walk's, so the walk goes on with the one it remembered, if that one is
            // still here.
            if (part->PARENT == parent)
                next = part->NEXT;
            else if (next && next->PARENT != parent)
                next = nullptr;
        }
        part = next;
    }
    return ran;
}

} // namespace

bool TRIGGERGEARSCRIPT(GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER) {
    const std::string label = TRIGGER;
    return run_labelled_script(GB, SOURCE, label, TRIGGER);
}

bool run_trigger_on(std::string& TRIGGER, GAMEBOARD* GB, GEAR* PART, bool CHECKALL) {
    const std::string name = TRIGGER;
    return trigger_on(name, TRIGGER, GB, PART, CHECKALL);
}

// TRIGGER goes in as the name to look up and comes back as the scripts left it: empty if one
// blocked it, "ACCEPT" if that was the last thing said, otherwise normally unchanged.
bool CHECKTRIGGERALONGPATH(std::string& TRIGGER, GAMEBOARD* GB, GEAR* LIST, bool CHECKALL) {
    const std::string name = TRIGGER;
    return walk_trigger(name, TRIGGER, GB, LIST, CHECKALL);
}

void HANDLETRIGGERS(GAMEBOARD* GB) {
    INTMENU = nullptr;
    if (!GB || !GB->SCENE) return;
    int passes = 0;
    // Each pass takes the whole queue away first, so triggers queued by its scripts gather in a
    // new list and wait for the next pass. After 64 passes whatever is still queued is dropped.
    while (GB->TRIG) {
        if (++passes > MAX_TRIGGER_PASSES) {
            // Scripts that keep queueing their own triggers would never let play go on.
            ERRORMESSAGE_FORK("ERROR: HandleTriggers(): triggers still queued after " +
                              BSTR(MAX_TRIGGER_PASSES) + " passes; dropped.");
            DISPOSESATT(GB->TRIG);
            break;
        }
        SATT* taken = GB->TRIG;
        GB->TRIG = nullptr;
        for (SATT* t = taken; t; t = t->NEXT) {
            std::string trigger = t->INFO;
            if (!trigger.empty() && trigger[0] == '!') {
                handle_request(GB, trigger);
                continue;
            }
            if (trigger.empty()) continue;
            const std::string name = trigger;
            // The scene is looked up afresh for each trigger, since an earlier script may have
            // changed it. A scene without a parent has no tree above it to walk, so only its own
            // script is tried.
            if (GB->SCENE && GB->SCENE->PARENT)
                walk_trigger(name, trigger, GB, FINDROOT(GB->SCENE), false);
            // The scene comes last and is asked for the original name, even if the walk turned the
            // trigger into "ACCEPT"; a blocked trigger does not reach it.
            if (!trigger.empty()) run_labelled_script(GB, GB->SCENE, name, trigger);
        }
        DISPOSESATT(taken);
    }
    DOSCRIPTGC(GB);
}

// The descent stops at a gear it marks; live branches are searched through both child lists.
void PRUNENOTHINGS(GEAR*& LIST) {
    for (GEAR* part = LIST; part; part = part->NEXT) {
        if (part->G == GG_ABSOLUTELYNOTHING) {
            MARK_GG_DISPOSEGEAR(part);
        } else {
            PRUNENOTHINGS(part->SUBCOM);
            PRUNENOTHINGS(part->INVCOM);
        }
    }
}

// ---- Exits and the trigger protocol ----------------------------------------------------

void AS_SETEXIT(GAMEBOARD* GB, int32_t CODE) {
    // The first exit wins: later requests change nothing and are only reported, in debug builds.
    // AS_SETFORCEEXIT is the way to override a code already set.
    if (!GB) return;
    if (!GB->QUITTHEGAME) {
        GB->QUITTHEGAME = true;
        GB->RETURNCODE = clamp16(CODE);
        if (GB->SCENE) SCRIPT_GATE_TO_SEEK = GB->SCENE->S;
    } else if (is_debug_build()) {
        const std::string msg =
            "ERROR: AS_SetExit was requested but already executed. Old:" + BSTR(GB->RETURNCODE) +
            ", Now:" + BSTR(CODE) + ".";
        ERRORMESSAGE_FORK(msg);
        DIALOGMSG(msg);
    }
}

void AS_SETFORCEEXIT(GAMEBOARD* GB, int32_t CODE) {
    if (!GB) return;
    GB->QUITTHEGAME = true;
    GB->RETURNCODE = clamp16(CODE);
    if (GB->SCENE) SCRIPT_GATE_TO_SEEK = GB->SCENE->S;
}

void PROCESSEXIT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // The value is read whether or not an exit is already pending, so its words do not stay behind
    // to be run as commands.
    AS_SETEXIT(GB, SCRIPTVALUE(E, GB, SOURCE));
}

void PROCESSFORCEEXIT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    AS_SETFORCEEXIT(GB, SCRIPTVALUE(E, GB, SOURCE));
}

void PROCESSRETURN(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    // Return applies only to a scene held as an inventory gear; elsewhere the command does
    // nothing.
    if (!GB || dead(GB->SCENE) || !ISINVCOM(GB->SCENE)) return;
    GEAR* scene = GB->SCENE;
    if (scene->S != 0) {
        // The exit must be set before S is cleared, because AS_SETEXIT copies the scene's S into
        // SCRIPT_GATE_TO_SEEK. With S at 12, both the return code and the gate become 12; a second
        // Return then finds S at 0 and the exit pending, and does nothing.
        AS_SETEXIT(GB, scene->S);
        scene->S = 0;
    } else if (!GB->QUITTHEGAME) {
        AS_SETEXIT(GB, 0);
    }
}

void PROCESSBLOCK(std::string&, GAMEBOARD*, GEAR*, std::string& TRIGGER) {
    // Stops the walk and keeps the trigger from the scene, but not the current script: INVOKEEVENT
    // does not look at the trigger, so the rest of the line still runs.
    TRIGGER.clear();
}

void PROCESSACCEPT(std::string&, GAMEBOARD*, GEAR*, std::string& TRIGGER) {
    // Not empty, so unlike a block it lets the walk go on to the remaining gears.
    TRIGGER = "ACCEPT";
}

// ---- The pending dynamic encounter and the debug traces --------------------------------

void DISPOSE_SCRIPT_DYNAMICENCOUNTER() {
    GEAR* g = SCRIPT_DYNAMICENCOUNTER;
    // Cleared before the gear is disposed of, so that nothing reached during the disposal can find
    // it through this global.
    SCRIPT_DYNAMICENCOUNTER = nullptr;
    if (g) DISPOSEGEAR(g);
}

void SHOW_DEBUGMESSAGE_GRABBED_GEAR(const std::string& LABEL) {
    if (!is_debug_build() || !DEBUG_GRABBED_GEAR) return;
    std::string line = LABEL + "[" + BSTR(OLD_GRABBED_GEAR_STACKLEVEL) +
                       "] Grabbed_Gear:" + pointer_hex(GRABBED_GEAR);
    if (GRABBED_GEAR) {
        if (GRABBED_GEAR->SA) line += ", SA:" + GRABBED_GEAR->SA->INFO;
        if (GRABBED_GEAR->G == GG_ABSOLUTELYNOTHING) line += ", GG_AbsolutelyNothing.";
        if (GRABBED_GEAR->G <= GG_DISPOSEGEAR) line += ", GG_DisposeGear.";
    }
    ERRORMESSAGE_FORK(line);
}

void SHOW_DEBUGMESSAGE_SCRIPT_DYNAMICENCOUNTER(const std::string& LABEL) {
    if (!is_debug_build() || !DEBUG_SCRIPT_DYNAMICENCOUNTER) return;
    GEAR* d = SCRIPT_DYNAMICENCOUNTER;
    std::string prefix = "DEBUG_MESSAGE: ";
    // The state line is logged whenever this trace is on, but reaches the message console only
    // when the encounter is in one of the two bad states below.
    bool show = false;
    if (d && d->G == GG_ABSOLUTELYNOTHING) {
        const std::string w = "WARNING: SCRIPT_DynamicEncounter is GG_AbsolutelyNothing.";
        ERRORMESSAGE_FORK(w);
        DIALOGMSG(w);
        prefix = "WARNING: ";
        show = true;
    } else if (d && d->G <= GG_DISPOSEGEAR) {
        const std::string e = "ERROR: SCRIPT_DynamicEncounter is GG_DisposeGear.";
        ERRORMESSAGE_FORK(e);
        DIALOGMSG(e);
        prefix = "ERROR: ";
        show = true;
    }
    std::string line = prefix + LABEL + " SCRIPT_DynamicEncounter:" + pointer_hex(d);
    if (d && d->SA) line += ", SA:" + d->SA->INFO;
    ERRORMESSAGE_FORK(line);
    if (show) DIALOGMSG(line);
}

// ---- Module start-up and shut-down ------------------------------------------------------

void braskscript_init() {
    DEBUG_CMD_ORG.clear();
    DEBUG_CMD_ORG2.clear();
    DEBUG_CMD_ORG3.clear();
    // The bound is inclusive because the array has one slot more than the highest stack level.
    // Each slot is emptied before its address is registered.
    for (int i = 0; i <= MAX_OLD_GRABBED_GEAR_STACKLEVEL; ++i) {
        OLD_GRABBED_GEAR[i] = nullptr;
        ATTACH_SMARTPOINTER("Old_Grabbed_Gear[" + BSTR(i) + "]: GearPtr", &OLD_GRABBED_GEAR[i]);
    }
    OLD_GRABBED_GEAR_STACKLEVEL = 0;
    SCRIPT_DYNAMICENCOUNTER = nullptr;
    INTMENU = nullptr;
    I_PC = I_NPC = I_NPC_ORG = nullptr;
    I_RUMORS = nullptr;
    GRABBED_GEAR = CURRENT_PLOTMASTER = CURRENT_STORYMASTER = nullptr;
    NOJOIN = NEEDGC = false;
    NESTLEVEL_OF_INVOKEEVENT = 0;
    REQUIRE_GFCOMBATDISPLAY = true;
    // A debug setting can leave this one pointer unregistered.
    if (!is_debug_build() || !DEBUG_DONOT_NIL_SCRIPT_DYNAMICENCOUNTER)
        ATTACH_SMARTPOINTER("SCRIPT_DynamicEncounter: GearPtr", &SCRIPT_DYNAMICENCOUNTER);
    ATTACH_SMARTPOINTER("IntMenu: RPGMenuPtr", &INTMENU);
    ATTACH_SMARTPOINTER("I_PC: GearPtr", &I_PC);
    ATTACH_SMARTPOINTER("I_NPC: GearPtr", &I_NPC);
    ATTACH_SMARTPOINTER("I_NPC_org: GearPtr", &I_NPC_ORG);
    ATTACH_SMARTPOINTER("I_Rumors: SAttPtr", &I_RUMORS);
    ATTACH_SMARTPOINTER("Grabbed_Gear: GearPtr", &GRABBED_GEAR);
    ATTACH_SMARTPOINTER("Current_PlotMaster: GearPtr", &CURRENT_PLOTMASTER);
    ATTACH_SMARTPOINTER("Current_StoryMaster: GearPtr", &CURRENT_STORYMASTER);
    ATTACH_SMARTPOINTER("ASRD_InfoGear: GearPtr", &ASRD_INFOGEAR);
    ATTACH_SMARTPOINTER("ASRD_GameBoard: GameBoardPtr", &ASRD_GAMEBOARD);
    // These two lists and the persona below belong to this module until braskscript_fini disposes
    // of them.
    SCRIPT_MACROS = LOADSTRINGLIST(SCRIPT_MACRO_FILE);
    VALUE_MACROS = LOADSTRINGLIST(VALUE_MACRO_FILE);
    LANCEMATE_TACTICS_PERSONA = LOADFILE("lmtactics.txt", DATA_DIRECTORY);
}

void braskscript_fini() {
    if (is_debug_build()) SHOW_DEBUGMESSAGE_SCRIPT_DYNAMICENCOUNTER("braskscript finalization()");
    // Owned objects go first, while the pointers are still registered; the detaching follows.
    DISPOSE_SCRIPT_DYNAMICENCOUNTER();
    DISPOSESATT(SCRIPT_MACROS);
    DISPOSESATT(VALUE_MACROS);
    DISPOSEGEAR(LANCEMATE_TACTICS_PERSONA);
    for (int i = 0; i <= MAX_OLD_GRABBED_GEAR_STACKLEVEL; ++i)
        DETACH_SMARTPOINTER(&OLD_GRABBED_GEAR[i]);
    // Mirrors the registrations in braskscript_init: a global attached there needs an entry here
    // as well, or its address stays registered after shut-down.
    void* watched[] = {&SCRIPT_DYNAMICENCOUNTER,
                       &INTMENU,
                       &I_PC,
                       &I_NPC,
                       &I_NPC_ORG,
                       &I_RUMORS,
                       &GRABBED_GEAR,
                       &CURRENT_PLOTMASTER,
                       &CURRENT_STORYMASTER,
                       &ASRD_INFOGEAR,
                       &ASRD_GAMEBOARD};
    for (void* w : watched)
        DETACH_SMARTPOINTER(w);
}

} // namespace zk
