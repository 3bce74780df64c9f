/*
 * Resolves the GRAB words of the script language to a gear and leaves it in the global
 * GRABBED_GEAR. ATTEMPT_GEAR_GRAB picks the lookup by word and reads its argument from the rest of
 * the script line. Most lookups by number try the live board first and then the adventure tree the
 * scene belongs to. Plots and stories are found by climbing from the source gear instead.
 */
#include "story/grab.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "frontend/frontend.h"
#include "rules/pilots.h"
#include "rules/search.h"
#include "story/interpreter.h"
#include "story/reaction.h"
#include "story/services.h"
#include "story/storydefs.h"
#include "story/values.h"
#include "world/deploy.h"
#include "world/teams.h"

namespace zk {

namespace {

bool live(const GEAR* g) {
    return is_live(g);
}

// Narrows a script value to its low 16 bits, so large values wrap: 65537 becomes 1 and 40000
// becomes -25536.
int16_t low16(int32_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF));
}

GEAR* scene_of(GAMEBOARD* GB) {
    return GB ? GB->SCENE : nullptr;
}

bool player_master(GEAR* m) {
    return live(m) && NATTVALUE(m, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM && ISMASTERGEAR(m);
}

// Builds the three context lines for a grab and sends them all the same way, by ERRORMESSAGE for
// an alert and by ERRORMESSAGE_FORK otherwise.
void context_lines(const std::string& text, bool alert) {
    const std::string lines[3] = {MAKE_ERRORMESSAGE_ASL_CONTEXT1(text),
                                  MAKE_ERRORMESSAGE_ASL_CONTEXT2(),
                                  MAKE_ERRORMESSAGE_ASL_CONTEXT3()};
    for (const auto& l : lines)
        alert ? ERRORMESSAGE(l) : ERRORMESSAGE_FORK(l);
}

// Reports what a grab found: nothing to trace in the release flavour, except a gear
// that is already marked to be freed, which is always an alert.
void examine_grab(const std::string& CMD, const std::string& EVENT) {
    const std::string text = CMD + " (" + EVENT + ")";
    if (GRABBED_GEAR && GRABBED_GEAR->G <= GG_DISPOSEGEAR) {
        ERRORMESSAGE("ERROR: Attempt_Gear_Grab(): Grabbed_Gear is GG_DisposeGear.");
        context_lines(text, true);
    } else if (is_debug_build() && DEBUG_GRABBED_GEAR) {
        if (GRABBED_GEAR) {
            ERRORMESSAGE_FORK("TRACE: Attempt_Gear_Grab() cmd:\"" + CMD + "\".");
        } else {
            ERRORMESSAGE_FORK("TRACE: Attempt_Gear_Grab(): Grabbed_Gear is NIL.");
            context_lines(text, false);
        }
    }
}

// Climbs from SCENE, itself included, to the nearest gear of the wanted kind; null if the root is
// passed without one. An emptied gear met on the way ends the climb and is returned as it is.
GEAR* enclosing(GEAR* SCENE, int16_t kind, GEAR* in_force, const char* who) {
    if (!SCENE) return nullptr;
    // A start that is emptied or marked for disposal has no useful parents to climb, so the master
    // now in force stands in for it. The marked case is reported as an error, the emptied one as a
    // warning.
    if (SCENE->G == GG_ABSOLUTELYNOTHING || SCENE->G <= GG_DISPOSEGEAR) {
        const bool freed = SCENE->G <= GG_DISPOSEGEAR;
        const std::string line = std::string(freed ? "ERROR: " : "WARNING: ") + who +
                                 "(): Scene is " +
                                 (freed ? "GG_DisposeGear " : "GG_AbsolutelyNothing ") +
                                 pointer_hex(SCENE) + ", Replaced by " + pointer_hex(in_force);
        if (freed)
            ERRORMESSAGE(line);
        else
            ERRORMESSAGE_FORK(line);
        return in_force;
    }
    for (GEAR* g = SCENE; g; g = g->PARENT)
        if (g->G == kind || g->G == GG_ABSOLUTELYNOTHING) return g;
    return nullptr;
}

} // namespace

GEAR* SEEKGEARBYCID(GEAR* LIST, int32_t CID) {
    return SEEKGEARBYIDTAG(LIST, NAG_PERSONAL, NAS_CID, CID);
}

// True means the word was handled, even if nothing was found; GRABBED_GEAR is then null and not
// the earlier gear. False leaves GRABBED_GEAR untouched: the word is unknown, or it needs a board
// or source that is absent.
bool ATTEMPT_GEAR_GRAB(const std::string& CMD, std::string& EVENT, GAMEBOARD* GB, GEAR* SOURCE) {
    if (CMD.compare(0, 4, "GRAB") != 0) return false;
    // Evaluated inside the branches that take an argument, so words without one leave the rest of
    // the line alone.
    auto value = [&] { return SCRIPTVALUE(EVENT, GB, SOURCE); };
    GEAR* found = nullptr;
    if (CMD == "GRABSOURCE") {
        found = SOURCE;
    } else if (CMD == "GRABADVENTURE") {
        found = GG_LOCATEADVENTURE(GB, SOURCE);
    } else if (CMD == "GRABDYNAMIC") {
        found = SCRIPT_DYNAMICENCOUNTER;
        SHOW_DEBUGMESSAGE_SCRIPT_DYNAMICENCOUNTER("Attempt_Gear_Grab()");
    } else if (CMD == "GRABCURRENTSCENE" && GB) {
        found = GB->SCENE;
    } else if (CMD == "GRABFACTION") {
        found = GG_LOCATEFACTION(low16(value()), GB, SOURCE);
    } else if (CMD == "GRABSCENE" && GB) {
        found = FINDACTUALSCENE(GB, low16(value()));
    } else if (CMD == "GRABNPC") {
        found = GG_LOCATENPC(value(), GB, SOURCE);
    } else if (CMD == "GRABLOCAL") {
        // The argument is read before the board is tested, so it is taken from the line even
        // without a board. GRABTEAM does the same.
        const int16_t uid = low16(value());
        found = GB ? LOCATEMEKBYUID(GB, uid) : nullptr;
    } else if (CMD == "GRABTEAM") {
        const int16_t team = low16(value());
        found = GB ? LOCATETEAM(GB, team) : nullptr;
    } else if (CMD == "GRABITEM") {
        found = GG_LOCATEITEM(value(), GB, SOURCE);
    } else if (CMD == "GRABCHATNPC") {
        found = I_NPC;
    } else if (CMD == "GRABPC" && GB) {
        found = GG_LOCATEPC(GB);
    } else if (CMD == "GRABPCPILOT" && GB) {
        found = LOCATEPILOT(GG_LOCATEPC(GB));
    } else if (CMD == "GRABPLOT" && SOURCE) {
        found = PLOTMASTER(SOURCE);
    } else if (CMD == "GRABSTORY" && SOURCE) {
        found = STORYMASTER(SOURCE);
    } else {
        return false;
    }
    GRABBED_GEAR = found;
    examine_grab(CMD, EVENT);
    return true;
}

// During a conversation the speaker is the answer, wherever the gear stands. Otherwise a working
// player unit on the map is preferred, and failing that any player unit with a pilot, so a player
// who is off the map or out of action can still be found. The first in list order wins.
GEAR* GG_LOCATEPC(GAMEBOARD* GB) {
    if (INTMENU && live(I_PC)) return I_PC;
    if (!GB) return nullptr;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (player_master(m) && ONTHEMAP(m) && GEAROPERATIONAL(m)) return m;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (player_master(m) && LOCATEPILOT(m)) return m;
    return nullptr;
}

GEAR* GG_LOCATENPC(int32_t CID, GAMEBOARD* GB, GEAR* SOURCE) {
    // 0 is what a gear without a CID would show, so it must not be searched for.
    if (CID == 0) return nullptr;
    GEAR* found = nullptr;
    if (GB) found = SEEKGEARBYCID(GB->MEKS, CID);
    if (!found && scene_of(GB)) found = SEEKGEARBYCID(FINDROOT(GB->SCENE), CID);
    if (!found && SOURCE) found = SEEKGEARBYCID(FINDROOT(SOURCE), CID);
    // The last resort is a dynamic encounter, searched from its own gear down, for characters not
    // found in the board, adventure or source trees.
    if (!found && SCRIPT_DYNAMICENCOUNTER) {
        SHOW_DEBUGMESSAGE_SCRIPT_DYNAMICENCOUNTER("GG_LocateNPC()");
        found = SEEKGEARBYCID(SCRIPT_DYNAMICENCOUNTER, CID);
    }
    return found;
}

GEAR* GG_LOCATEITEM(int32_t NID, GAMEBOARD* GB, GEAR* SOURCE) {
    if (NID == 0) return nullptr;
    // SOURCE matters only without a board. With one, an item missing from both the board and the
    // adventure is not sought in the source's tree, unlike a character in GG_LOCATENPC.
    if (!GB) return SEEKGEARBYIDTAG(FINDROOT(SOURCE), NAG_NARRATIVE, NAS_NID, NID);
    GEAR* found = SEEKGEARBYIDTAG(GB->MEKS, NAG_NARRATIVE, NAS_NID, NID);
    if (!found && GB->SCENE)
        found = SEEKGEARBYIDTAG(FINDROOT(GB->SCENE), NAG_NARRATIVE, NAS_NID, NID);
    return found;
}

GEAR* GG_LOCATEFACTION(int32_t FID, GAMEBOARD* GB, GEAR* SCENE) {
    // The board's scene takes precedence, and a faction not found through it is not looked for
    // again through SCENE.
    if (scene_of(GB)) return SEEKFACTION(GB->SCENE, FID);
    if (SCENE) return SEEKFACTION(SCENE, FID);
    return nullptr;
}

GEAR* GG_LOCATEADVENTURE(GAMEBOARD* GB, GEAR* SOURCE) {
    return FINDROOT(scene_of(GB) ? GB->SCENE : SOURCE);
}

GEAR* PLOTMASTER(GEAR* SCENE) {
    return enclosing(SCENE, GG_PLOT, CURRENT_PLOTMASTER, "PlotMaster");
}

GEAR* STORYMASTER(GEAR* SCENE) {
    return enclosing(SCENE, GG_STORY, CURRENT_STORYMASTER, "StoryMaster");
}

} // namespace zk
