/*
 * Carries out script commands that move gears between scenes, the board and the player, create new
 * ones, and change which faction holds a scene or its people. The moving commands work on the
 * global GRABBED_GEAR: they check it, record what must survive the move, unhook it, and then
 * insert or deploy it. The faction commands walk gear lists recursively and may send characters to
 * another town. Arguments are taken off the script line one after another, so the order of the
 * reads is the syntax of the command. Several commands end by setting REQUIRE_GFCOMBATDISPLAY to
 * ask for a redraw.
 */
#include "story/placement.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/elements.h"
#include "story/grab.h"
#include "story/identifiers.h"
#include "story/plots.h"
#include "story/services.h"
#include "story/storydefs.h"
#include "story/storyutil.h"
#include "story/values.h"
#include "world/deploy.h"
#include "world/teams.h"

#include <vector>

namespace zk {

namespace {

// The grabbed gear when it is a physical gear (a mecha, character, item...).
GEAR* physical_grab() {
    GEAR* gg = GRABBED_GEAR;
    return is_live(gg) && gg->G >= 0 ? gg : nullptr;
}

// Without a live source there is nothing to look the label up in, so the label itself serves as
// the text.
std::string label_text(GEAR* SOURCE, const std::string& label) {
    return is_live(SOURCE) ? AS_GETSTRING(SOURCE, label) : label;
}

void give_team_description(GEAR* GG) {
    if (ISMASTERGEAR(GG) && SATTVALUE(GG->SA, "TEAMDATA").empty())
        SETSATT(GG->SA, "TEAMDATA <PASS>");
}

// Takes GG out of the world where it is; with REDRAW_ON_MAP_ONLY only a position on
// the map is redrawn. A gear that leaves its scene loses its place, damage and status:
// it arrives repaired and cured.
void detach(GAMEBOARD* GB, GEAR* GG, bool redraw_on_map_only) {
    // A gear either hangs under a parent or stands in the board's own list; the second case is
    // tried when the first finds no parent. The position is read here because the loop below
    // strips it, and the tile is redrawn after the gear has left the list.
    if (!detach_from_parent(GG) && GB && ISFOUNDALONGTRACK(GB->MEKS, GG)) {
        const int x = NATTVALUE(GG, NAG_LOCATION, NAS_X);
        const int y = NATTVALUE(GG, NAG_LOCATION, NAS_Y);
        DELINKGEAR(GB->MEKS, GG);
        if (!INTMENU && (!redraw_on_map_only || ONTHEMAP(x, y))) REDRAWTILE(GB, x, y);
    }
    // The team number is stored under NAG_LOCATION too, so callers must read it before this point
    // and set a new one afterwards.
    for (int16_t g :
         {NAG_LOCATION, NAG_DAMAGE, NAG_WEAPONMODIFIER, NAG_CONDITION, NAG_STATUSEFFECT})
        STRIPNATT(GG, g);
}

int32_t home_scene(const GEAR* g) {
    return NATTVALUE(g, NAG_PARALOCATION, NAS_ORIGINALHOME);
}

// A live scene on the board takes precedence over the source. The result is null unless the
// topmost gear is an adventure.
GEAR* adventure_of(GAMEBOARD* GB, GEAR* SOURCE) {
    GEAR* scene = GB && is_live(GB->SCENE) ? GB->SCENE : SOURCE;
    GEAR* root = FINDROOT(scene);
    return is_live(root) && root->G == GG_ADVENTURE ? root : nullptr;
}

// The report of DYNAGG when it has nothing to move or nowhere to move it.
void report_dynagg(std::string& E, GAMEBOARD* GB, GEAR* SOURCE) {
    std::string msg = "ERROR: ";
    if (!GRABBED_GEAR)
        msg += "Grabbed_Gear is NIL, ";
    else if (!physical_grab())
        msg += "Grabbed_Gear is disposed (" + BSTR(GRABBED_GEAR->G) + "), ";
    if (!SCRIPT_DYNAMICENCOUNTER) msg += "SCRIPT_DynamicEncounter is NIL, ";
    // Elements in a braced list are evaluated in order, so the first message sees the script line
    // before the last one takes the team argument from it.
    const std::string lines[5] = {
        msg + "at DynaGG. " + MAKE_ERRORMESSAGE_ASL(SOURCE, E), MAKE_ERRORMESSAGE_ASL_CONTEXT1(""),
        MAKE_ERRORMESSAGE_ASL_CONTEXT2(), MAKE_ERRORMESSAGE_ASL_CONTEXT3(),
        "TID is " + BSTR(SCRIPTVALUE(E, GB, SOURCE)) + "."};
    for (const auto& l : lines) {
        if (is_debug_build()) ERRORMESSAGE(l);
        DIALOGMSG(l);
    }
}

} // namespace

void PROCESSDELETEGG(std::string&, GAMEBOARD*, GEAR*, std::string&) {
    GEAR* gg = physical_grab();
    if (!gg) return;
    // The global is dropped first, so later commands on the same line no longer find this gear
    // grabbed.
    GRABBED_GEAR = nullptr;
    // If the player is talking to this very gear, the conversation menu is emptied and its pointer
    // cleared, so the talk does not go on with a removed character.
    if (INTMENU && gg == I_NPC) {
        CLEARMENU(INTMENU);
        I_NPC = nullptr;
    }
    // The interpreter sees the mark and runs the rest of the line without a source
    // when this was it.
    if (!is_debug_build() || !DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_DELEGEGG)
        CHECKANDNIL_POINTER("ProcessDeleteGG()", gg, false);
    MARK_GG_DISPOSEGEAR(gg);
    REQUIRE_GFCOMBATDISPLAY = true;
}

void PROCESSMOVEGG(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string line = DEBUG_CMD_ORG;
    // Read before any check, so the argument leaves the line even when the move fails.
    const int32_t S = SCRIPTVALUE(E, GB, SOURCE);
    GEAR* gg = physical_grab();
    if (!gg) {
        script_error("ERROR: Grabbed_Gear is not found at MoveGG. ", SOURCE, "", E);
        return;
    }
    // A positive number names a scene; zero or less means the adventure itself.
    GEAR* dest = S > 0 ? FINDACTUALSCENE(GB, S) : GG_LOCATEADVENTURE(GB, SOURCE);
    // A gear can't be put inside itself or its own contents, which would make the tree loop.
    if (!is_live(dest) || lies_under(dest, gg)) {
        // The gear stays where it is: moving it first would leave it nowhere.
        ERRORMESSAGE_FORK("ERROR: ProcessMoveGG() SID:" + BSTR(S) + " Source:\"" +
                          (is_live(SOURCE) ? GEARNAME(SOURCE) : std::string()) + "\" at \"" + line +
                          "\".");
        return;
    }
    give_team_description(gg);
    detach(GB, gg, false);
    INSERTINVCOM(dest, gg);
    // Zero means that no home is recorded, so the next DeployGG or DynaGG may note the new place
    // as home.
    SETNATT(gg, NAG_PARALOCATION, NAS_ORIGINALHOME, 0);
    // The old team went with the location in detach, so a master gear needs a new one chosen from
    // the teams of this scene.
    if (dest->G == GG_SCENE && ISMASTERGEAR(gg)) CHOOSETEAM(gg, dest);
    REQUIRE_GFCOMBATDISPLAY = true;
}

void PROCESSDEPLOYGG(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t T = SCRIPTVALUE(E, GB, SOURCE);
    GEAR* gg = physical_grab();
    if (!gg || !GB) {
        script_error("ERROR: Grabbed_Gear is not found at DeployGG. ", SOURCE, "", E);
        return;
    }
    give_team_description(gg);
    // The home is looked up while the gear still sits in its scene, since detach would lose that.
    // A home already recorded is kept.
    if ((!GB->SCENE || ISINVCOM(GB->SCENE)) && home_scene(gg) == 0)
        SETNATT(gg, NAG_PARALOCATION, NAS_ORIGINALHOME, FINDGEARSCENE(gg, GB));
    detach(GB, gg, true);
    // Has to come after detach, which strips the team along with the location, and before
    // deployment.
    SETNATT(gg, NAG_LOCATION, NAS_TEAM, T);
    DEPLOYMEK(GB, gg, true);
    if (!INTMENU && ONTHEMAP(gg)) REDRAWTILE(GB, gg);
    REQUIRE_GFCOMBATDISPLAY = true;
}

void PROCESSDEPLOYGGONMAP(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    GEAR* gg = GRABBED_GEAR;
    if (!is_live(gg) || !GB) return;
    // Just the location values change here: the gear is not linked into a list, so it must already
    // be where it belongs.
    const POINT p = FINDDEPLOYMENTSPOT(GB, gg);
    SETNATT(gg, NAG_LOCATION, NAS_X, p.X);
    SETNATT(gg, NAG_LOCATION, NAS_Y, p.Y);
    SETNATT(gg, NAG_LOCATION, NAS_D, Random(8));
    REQUIRE_GFCOMBATDISPLAY = true;
}

void PROCESSDYNAGG(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    GEAR* gg = physical_grab();
    if (!gg || !is_live(SCRIPT_DYNAMICENCOUNTER)) {
        report_dynagg(E, GB, SOURCE);
        return;
    }
    if (home_scene(gg) == 0) {
        // -1 records that there is no home scene, which differs from 0, meaning not recorded yet.
        // It stays for a gear that is not a master gear or whose scene is not found.
        int32_t home = -1;
        if (ISMASTERGEAR(gg)) {
            if (GEAR* scene = FINDACTUALSCENE(GB, FINDGEARSCENE(gg, GB))) {
                // Saves the description of the current team while the team number is still there;
                // detach removes it a few lines later.
                SETSATT(gg->SA, "TEAMDATA <" +
                                    TEAMDESCRIPTION(scene, LOCATETEAM(scene, team_of(gg))) + ">");
                home = scene->S;
            }
        }
        SETNATT(gg, NAG_PARALOCATION, NAS_ORIGINALHOME, home);
    }
    detach(GB, gg, false);
    // The failure path reads this same argument inside report_dynagg, so it is taken once
    // whichever way the command goes.
    const int32_t T = SCRIPTVALUE(E, GB, SOURCE);
    INSERTNPCINTODYNAMICSCENE(gg, SCRIPT_DYNAMICENCOUNTER, T);
    REQUIRE_GFCOMBATDISPLAY = true;
}

void PROCESSGIVEGG(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    GEAR* pc = GG_LOCATEPC(GB);
    GEAR* gg = physical_grab();
    const auto& give = story_services().GIVEPARTTOPC;
    // A gear the player already carries is left alone, so its trigger doesn't fire a second time.
    if (!gg || !is_live(pc) || lies_under(gg, pc)) return;
    if (!give) {
        // Without the item operations the gift cannot be made: the gear stays put.
        ERRORMESSAGE_FORK("ERROR: GiveGG: giving items is not available in this build.");
        return;
    }
    if (!detach_from_parent(gg)) {
        // A gear with neither a parent nor a place on the board can't be unhooked, so the command
        // stops before giving it.
        if (!GB || !ISFOUNDALONGTRACK(GB->MEKS, gg)) return;
        DELINKGEAR(GB->MEKS, gg);
    }
    if (ISLEGALSLOT(pc, gg)) {
        STRIPNATT(gg, NAG_LOCATION);
        // A negative home is the "none" mark set by DynaGG and is dropped; a real scene number is
        // kept.
        if (home_scene(gg) < 0) STRIPNATT(gg, NAG_PARALOCATION);
        if (!SATTVALUE(gg->SA, "HOME").empty()) SETSATT(gg->SA, "HOME <>");
        // A gear with narrative number 12 sets off the trigger "GET12"; number 0 sets off nothing.
        if (const int32_t nid = NATTVALUE(gg, NAG_NARRATIVE, NAS_NID))
            SETTRIGGER(GB, "GET" + BSTR(nid));
    }
    give(GB, gg, pc);
    REQUIRE_GFCOMBATDISPLAY = true;
}

void PROCESSGNEWPART(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string name = label_text(SOURCE, EXTRACTWORD(E));
    if (!GB) return;
    // The loaders are tried in turn, so a name known to more than one resolves to the first that
    // finds it.
    GEAR* gg = LOADNEWSTC_WITHOUTERRORCHECK(name);
    if (!gg) gg = LOADNEWMONSTER_WITHOUTERRORCHECK(name);
    if (!gg) gg = LOADNEWNPC_WITHOUTERRORCHECK(name);
    // Assigned even when loading failed, so commands that follow find nothing grabbed and don't
    // act on the previous gear.
    GRABBED_GEAR = gg;
    if (!gg) {
        const std::string msg = "ERROR: ProcessGNewPart failed : " + name;
        ERRORMESSAGE_FORK(msg);
        DIALOGMSG(msg);
        return;
    }
    for (const char* label : {"DESIG <>", "DESIG_I18N <>", "DESIG_REDESIG <>"})
        SETSATT(gg->SA, label);
    DEPLOYMEK(GB, gg, false);
}

void PROCESSMECHAPRIZE(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string label = EXTRACTWORD(E);
    const std::string pattern = is_live(SOURCE) ? AS_GETSTRING(SOURCE, label) : "";
    if (!GB) {
        script_error("ERROR: GB is not found at MechaPrize. ", SOURCE, "", E);
        return;
    }
    GEAR* list = LOADGEARPATTERN(pattern, DESIGN_DIRECTORY);
    if (!list) return;
    // The prize is a copy, because the whole list it was picked from is disposed on the next line.
    GEAR* mek = CLONEGEAR(SELECTRANDOMGEAR(list));
    DISPOSEGEAR(list);
    if (!mek) return;
    SETNATT(mek, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
    DEPLOYMEK(GB, mek, false);
    GEAR* pc = LOCATEPILOT(GG_LOCATEPC(GB));
    // The player's pilot gets the prize assigned when they have no mecha yet; otherwise it just
    // joins the player's team.
    if (is_live(pc) && !FINDPILOTSMECHA(GB->MEKS, pc)) ASSOCIATEPILOTMEK(GB->MEKS, pc, mek);
    REQUIRE_GFCOMBATDISPLAY = true;
}

void REMOVETOSAFEHOME(GAMEBOARD* GB, GEAR* NPC, GEAR* SC, GEAR*& LIST) {
    GEAR* adv = FINDROOT(SC);
    const int32_t faction = NATTVALUE(NPC, NAG_PERSONAL, NAS_FACTIONID);
    // A town of the character's own faction is preferred, and the second search accepts the
    // general type.
    GEAR* home = SEARCHFORSCENE(adv, nullptr, GB, NEW_HOME_TYPE1 + BSTR(faction));
    if (!home) home = SEARCHFORSCENE(adv, nullptr, GB, NEW_HOME_TYPE2);
    if (home == SC) return; // the only town left for it is this one: it stays
    if (!home) {
        // Nowhere to go: it leaves the world, freed with its scene's next purge.
        MARK_GG_DISPOSEGEAR(NPC);
        return;
    }
    // Written before the character is unlinked and its location stripped, because the team number
    // is part of that location.
    SETSATT(NPC->SA, "TEAMDATA <" + TEAMDESCRIPTION(SC, LOCATETEAM(SC, team_of(NPC))) + ">");
    // Comparing addresses tells whether the caller passed the board's own list; that is the one
    // case with a map tile to redraw. LIST must therefore be the real list head and not a copy.
    if (GB && &LIST == &GB->MEKS) {
        const int x = NATTVALUE(NPC, NAG_LOCATION, NAS_X);
        const int y = NATTVALUE(NPC, NAG_LOCATION, NAS_Y);
        DELINKGEAR(LIST, NPC);
        if (ONTHEMAP(x, y)) REDRAWTILE(GB, x, y);
    } else {
        DELINKGEAR(LIST, NPC);
    }
    STRIPNATT(NPC, NAG_LOCATION);
    INSERTINVCOM(home, NPC);
    CHOOSETEAM(NPC, home);
}

void SCANFORDISPOSESSED(GAMEBOARD* GB, GEAR* SC, GEAR*& LIST, int32_t F) {
    // The walk takes its own copy: characters leave the list as it goes.
    std::vector<GEAR*> parts;
    for (GEAR* g = LIST; g; g = g->NEXT)
        parts.push_back(g);
    for (GEAR* g : parts) {
        if (!is_live(g)) continue;
        const int32_t team = team_of(g);
        const int32_t faction = NATTVALUE(g, NAG_PERSONAL, NAS_FACTIONID);
        // The player's team, lancemates, characters without a faction and those of the new owner
        // stay. Other gears are searched inside, but a character's own contents are not.
        if (g->G == GG_CHARACTER && team != NAV_DEFPLAYERTEAM && team != NAV_LANCEMATETEAM &&
            faction != 0 && faction != F) {
            REMOVETOSAFEHOME(GB, g, SC, LIST);
        } else if (g->G != GG_CHARACTER) {
            // The child list is passed by reference, so unlinking its first gear updates the
            // parent's pointer.
            SCANFORDISPOSESSED(GB, SC, g->SUBCOM, F);
            SCANFORDISPOSESSED(GB, SC, g->INVCOM, F);
        }
    }
}

void ADDNEWGARRISON(GAMEBOARD* GB, GEAR* ADVENTURE, int32_t S, int32_t F) {
    if (!is_live(ADVENTURE)) return;
    for (int i = 0; i < 3; ++i) {
        GEAR* npc = LOADNEWNPC("Mecha Pilot");
        // A pilot that fails to load is skipped, so fewer than three may arrive.
        if (!npc) continue;
        SETNATT(npc, NAG_PERSONAL, NAS_CID, NEWCID(GB, ADVENTURE));
        // The pilots are inserted under the adventure, not the scene; this entry names the scene
        // they are meant for.
        SETSATT(npc->SA, "LOCATIONS <" + BSTR(S) + ">");
        SETSATT(npc->SA, GARRISON_TEAM_TYPE);
        SETNATT(npc, NAG_PERSONAL, NAS_FACTIONID, F);
        INSERTINVCOM(ADVENTURE, npc);
    }
}

void PROCESSSETSCENEFACTION(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t S = SCRIPTVALUE(E, GB, SOURCE);
    const int32_t F = SCRIPTVALUE(E, GB, SOURCE);
    if (!GB || !is_live(GB->SCENE)) return;
    GEAR* sc = FINDACTUALSCENE(GB, S);
    if (!sc) return;
    SETNATT(sc, NAG_PERSONAL, NAS_FACTIONID, F);
    SCANFORDISPOSESSED(GB, sc, sc->INVCOM, F);
    // The current scene has characters on the board as well as in its own list, so both are
    // scanned. Other scenes have just the list.
    if (sc == GB->SCENE) SCANFORDISPOSESSED(GB, sc, GB->MEKS, F);
    ADDNEWGARRISON(GB, FINDROOT(sc), S, F);
    REQUIRE_GFCOMBATDISPLAY = true;
}

void DFWORKHORSE(GEAR* PART, int32_t F) {
    for (GEAR* g = PART; g; g = g->NEXT) {
        // A gear that is not live is passed over together with everything under it.
        if (!is_live(g)) continue;
        if (g->G == GG_FACTION) {
            const std::string type = SATTVALUE(g->SA, "TYPE");
            // The test stops a second deletion from adding the word again.
            if (g->S == F && !ASTRINGHASBSTRING(type, "INACTIVE"))
                SETSATT(g->SA, ("TYPE <" + type + " INACTIVE>").substr(0, 255));
        } else if (NATTVALUE(g, NAG_PERSONAL, NAS_FACTIONID) == F) {
            // Members are kept but lose their faction, and characters also take a reputation
            // change of -30.
            SETNATT(g, NAG_PERSONAL, NAS_FACTIONID, 0);
            if (g->G == GG_CHARACTER) ADDREPUTATION(g, -NAS_RENOWNED, -30);
        }
        DFWORKHORSE(g->SUBCOM, F);
        DFWORKHORSE(g->INVCOM, F);
    }
}

void PROCESSDELETEFACTION(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t F = SCRIPTVALUE(E, GB, SOURCE);
    GEAR* adv = adventure_of(GB, SOURCE);
    if (F == 0 || !adv) return; // faction 0 is "no faction": nobody to wipe out
    DFWORKHORSE(adv, F);
}

} // namespace zk
