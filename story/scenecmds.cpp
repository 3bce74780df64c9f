/*
 * Carries out the script words that prepare encounters, command units on the map, open services
 * and show texts. A word takes its arguments from the front of E, in script order and before a
 * test that may leave early; otherwise the rest of the script would be read from the wrong place.
 * Encounters grow in steps: one word creates SCRIPT_DYNAMICENCOUNTER, and later ones stock it with
 * enemies, monsters or arch enemies. Several combat words do no more than set orders, positions
 * and triggers, on which other code then acts.
 */
#include "story/scenecmds.h"

#include "core/buildinfo.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/archenemies.h"
#include "story/commands_msg.h"
#include "story/conversation.h"
#include "story/grab.h"
#include "story/scriptmsg.h"
#include "story/services.h"
#include "story/storyutil.h"
#include "story/values.h"
#include "world/combatglue.h"
#include "world/deploy.h"
#include "world/los.h"
#include "world/monsters.h"
#include "world/teams.h"

#include <algorithm>
#include <vector>

namespace zk {

namespace {

// How many seconds the journey into an encounter takes: about half an hour.
int32_t travel_time() {
    return 1800 + 5 * ROLLSTEP(35);
}

std::string label_text(GEAR* SOURCE, const std::string& label) {
    // Without a live source the text is empty. The label has left the script by then, because
    // callers extract it while passing it in.
    return is_live(SOURCE) ? AS_GETSTRING(SOURCE, label) : "";
}

// Until the game's screen for a service is installed the player is told so.
bool service_missing(bool installed) {
    if (!installed) DIALOGMSG(I18N_MSGSTRING("BraskScript", "service not available"));
    return !installed;
}

// The encounter leaves from the current scene: it remembers the way back and the
// scene's faction, the current scene ends, and the journey takes its time.
void start_encounter(GAMEBOARD* GB, GEAR* encounter) {
    if (GB && is_live(GB->SCENE)) {
        encounter->S = GB->SCENE->S;
        SETNATT(encounter, NAG_PERSONAL, NAS_FACTIONID,
                NATTVALUE(GB->SCENE, NAG_PERSONAL, NAS_FACTIONID));
    }
    // Overwrites the pointer without freeing an older encounter, so callers must discard that one
    // beforehand.
    SCRIPT_DYNAMICENCOUNTER = encounter;
    if (!GB) return;
    AS_SETEXIT(GB, 0);
    QUICKTIME(GB, travel_time());
}

GEAR* new_team(GEAR* scene, int number, int enemy, int x) {
    GEAR* team = NEWGEAR(scene);
    team->G = GG_TEAM;
    team->S = static_cast<int16_t>(number);
    INITGEAR(team);
    // Hostility is stored on each team separately. BUILDGENERICENCOUNTER therefore calls this
    // twice with the numbers exchanged, so that both sides are enemies of each other.
    SETNATT(team, NAG_SIDEREACTION, enemy, NAV_AREENEMIES);
    SETNATT(team, NAG_PARALOCATION, 0, x);
    SETNATT(team, NAG_PARALOCATION, 1, 25);
    INSERTSUBCOM(scene, team);
    return team;
}

void take_off_map(GAMEBOARD* GB, GEAR* m) {
    // The position is read before it is cleared, because the tile left behind has to be redrawn.
    // The gear stays in the board's list and is not freed.
    const int x = NATTVALUE(m, NAG_LOCATION, NAS_X);
    const int y = NATTVALUE(m, NAG_LOCATION, NAS_Y);
    SETNATT(m, NAG_LOCATION, NAS_X, 0);
    SETNATT(m, NAG_LOCATION, NAS_Y, 0);
    if (ONTHEMAP(x, y)) REDRAWTILE(GB, x, y);
}

std::vector<GEAR*> board_gears(GAMEBOARD* GB) {
    // Holds plain pointers, so the copy stays valid only as long as none of these gears is freed
    // during the walk.
    std::vector<GEAR*> all;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        all.push_back(m);
    return all;
}

// Every pilot out of the wreck, onto the board off the map.
void empty_cockpits(GAMEBOARD* GB, GEAR* mek) {
    // EXTRACTPILOT hands out one pilot at a time, so it is repeated until it returns null.
    for (GEAR* pilot = EXTRACTPILOT(mek); pilot; pilot = EXTRACTPILOT(mek))
        DEPLOYMEK(GB, pilot, false);
}

GEAR* random_component(GEAR* mek) {
    return random_gear_where(mek->SUBCOM, [](GEAR* p) { return is_live(p); });
}

} // namespace

GEAR* load_one_gear(const std::string& PATTERN, const std::string& FOLDER, const char* WHAT) {
    GEAR* list = LOADGEARPATTERN(PATTERN, FOLDER);
    // The gear returned belongs to the caller. If nothing was loaded, null is passed on without a
    // message from here.
    if (list && list->NEXT) {
        ERRORMESSAGE_FORK(std::string("ERROR: ") + WHAT + " file for \"" + PATTERN +
                          "\" holds more than one gear; the first is used.");
        DISPOSEGEAR(list->NEXT);
    }
    return list;
}

// ---- Deployment hints and time ----------------------------------------------------------

void PROCESSSEEKTERR(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    SCRIPT_TERRAIN_TO_SEEK = clamp16(SCRIPTVALUE(E, GB, SOURCE));
}

void PROCESSSEEKGATE(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    SCRIPT_GATE_TO_SEEK = clamp16(SCRIPTVALUE(E, GB, SOURCE));
}

void PROCESSTIME(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    int32_t n = SCRIPTVALUE(E, GB, SOURCE);
    // Zero and negative times are ignored, so a script cannot turn the clock back.
    if (n <= 0 || !GB) return;
    if (n > MAX_SCRIPT_TIME) {
        script_error("WARNING: TIME is cut to one week. ", SOURCE, "", E);
        n = MAX_SCRIPT_TIME;
    }
    QUICKTIME(GB, n);
}

// ---- Services ---------------------------------------------------------------------------

void PROCESSSHOP(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string wares = label_text(SOURCE, EXTRACTWORD(E));
    const auto& open = story_services().OPENSHOP;
    if (service_missing(bool(open))) return;
    open(GB, I_PC, I_NPC, wares);
    repaint_conversation_screen(GB);
}

void PROCESSSCHOOL(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string skills = label_text(SOURCE, EXTRACTWORD(E));
    const auto& open = story_services().OPENSCHOOL;
    if (service_missing(bool(open))) return;
    open(GB, I_PC, I_NPC, skills);
    repaint_conversation_screen(GB);
}

void PROCESSEXPRESSDELIVERY(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    const auto& open = story_services().EXPRESSDELIVERY;
    if (service_missing(bool(open))) return;
    open(GB, I_PC, I_NPC);
    repaint_conversation_screen(GB);
}

void PROCESSSHUTTLE(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    const auto& open = story_services().OPENSHUTTLE;
    if (service_missing(bool(open))) return;
    open(GB, I_PC, I_NPC);
    repaint_conversation_screen(GB);
}

// ---- Dynamic encounters ---------------------------------------------------------------

GEAR* BUILDGENERICENCOUNTER(GAMEBOARD* GB, int32_t V) {
    // Frees an encounter that is still waiting, as start_encounter will overwrite the pointer.
    DISPOSE_SCRIPT_DYNAMICENCOUNTER();
    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    INITGEAR(scene);
    scene->STAT[1] = 1;
    // V acts as the scale of the scene: INSERTNPCINTODYNAMICSCENE rejects a mecha whose SCALE is
    // greater.
    scene->V = clamp16(V);
    new_team(scene, NAV_DEFPLAYERTEAM, NAV_DEFENEMYTEAM, 10);
    new_team(scene, NAV_DEFENEMYTEAM, NAV_DEFPLAYERTEAM, 40);
    start_encounter(GB, scene);
    return scene;
}

void PROCESSNEWD(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    BUILDGENERICENCOUNTER(GB, SCRIPTVALUE(E, GB, SOURCE));
}

void PROCESSLOADD(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string pattern = label_text(SOURCE, EXTRACTWORD(E));
    // The old encounter goes even if no new one can be loaded, so a failed load does not leave
    // later words stocking the wrong scene.
    DISPOSE_SCRIPT_DYNAMICENCOUNTER();
    if (pattern.empty()) return;
    GEAR* encounter = load_one_gear(pattern, SERIES_DIRECTORY, "Encounter");
    if (!encounter) return;
    // A file may hold another kind of gear. Nothing owns it yet, so it is freed here.
    if (encounter->G != GG_SCENE) {
        DISPOSEGEAR(encounter);
        return;
    }
    start_encounter(GB, encounter);
}

void PROCESSTSTOCKD(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // The script gives the team before the points, the call below takes them the other way round.
    // Separate statements also fix the reading order, which C++ leaves open for the arguments of
    // one call.
    const int32_t team = SCRIPTVALUE(E, GB, SOURCE);
    const int32_t points = SCRIPTVALUE(E, GB, SOURCE);
    if (SCRIPT_DYNAMICENCOUNTER) STOCKSCENEWITHENEMIES(SCRIPT_DYNAMICENCOUNTER, points, team);
}

void PROCESSTMSTOCKD(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t team = SCRIPTVALUE(E, GB, SOURCE);
    const int64_t p = std::max<int32_t>(SCRIPTVALUE(E, GB, SOURCE), 5);
    const std::string label = EXTRACTWORD(E);
    // Without a live source the label itself serves as the description.
    const std::string desc = is_live(SOURCE) ? AS_GETSTRING(SOURCE, label) : label;
    // The strength grows faster than the points: 5 gives 0 + 1 = 1, 100 gives 40 + 20 = 60 and
    // 1000 gives 4000 + 200 = 4200. The square is taken in 64 bits and the result capped, so a
    // large script value does not overflow.
    const int64_t points = std::min<int64_t>(p * p / 250 + p / 5, INT32_MAX);
    if (SCRIPT_DYNAMICENCOUNTER)
        STOCKSCENEWITHMONSTERS(SCRIPT_DYNAMICENCOUNTER, static_cast<int>(points), team, desc);
}

void PROCESSENCOUNTER(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t enemy_chance = SCRIPTVALUE(E, GB, SOURCE);
    const int32_t ally_chance = SCRIPTVALUE(E, GB, SOURCE);
    std::string desc = label_text(SOURCE, EXTRACTWORD(E));
    FORMATMESSAGESTRING(desc, GB, SOURCE);
    if (!SCRIPT_DYNAMICENCOUNTER || !GB || !is_live(GB->SCENE) || !is_live(SOURCE)) {
        script_error("ERROR: SCRIPT_DynamicEncounter or GB or Source is not found at Encounter. ",
                     SOURCE, "", E);
        return;
    }
    GEAR* adv = FINDROOT(GB->SCENE);
    if (!adv || adv->G != GG_ADVENTURE) {
        script_error("ERROR: ADV is not found at Encounter. ", SOURCE, "", E);
        return;
    }
    // The character the arch enemy or ally knows is the player's pilot, not the mecha.
    GEAR* pc = LOCATEPILOT(GG_LOCATEPC(GB));
    // Random(100) gives 0 to 99, so a chance of 30 succeeds on 0 to 29, a chance of 0 never and
    // 100 always. The rolls are independent, and one encounter may get both an ally and an enemy.
    if (Random(100) < ally_chance) ADDARCHALLYTOSCENE(adv, SCRIPT_DYNAMICENCOUNTER, pc);
    if (Random(100) < enemy_chance) ADDARCHENEMYTOSCENE(adv, SCRIPT_DYNAMICENCOUNTER, pc, desc);
}

void PROCESSWMECHA(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t team = SCRIPTVALUE(E, GB, SOURCE);
    const int32_t points = SCRIPTVALUE(E, GB, SOURCE);
    if (!GB) return;
    // The designs are requested with half the points and the purchase made with all of them:
    // 100000 points give 50000 for the list. The list serves the purchase alone and is freed right
    // after it.
    SATT* designs = GENERATEMECHALIST(points / 2);
    GEAR* forces = PURCHASEFORCES(designs, points);
    DISPOSESATT(designs);
    while (GEAR* m = forces) {
        forces = m->NEXT;
        // The rest of the list is saved in forces and the link cut before deployment; otherwise
        // the mecha would drag the others along onto the board.
        m->NEXT = nullptr;
        SETNATT(m, NAG_LOCATION, NAS_TEAM, team);
        DEPLOYMEK(GB, m, true);
    }
    REQUIRE_GFCOMBATDISPLAY = true;
}

// ---- Combat -------------------------------------------------------------------------

void PROCESSATTACK(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t a = SCRIPTVALUE(E, GB, SOURCE);
    const int32_t b = SCRIPTVALUE(E, GB, SOURCE);
    if (!GB) {
        script_error("ERROR: GB is not found at Attack. ", SOURCE, "", E);
        return;
    }
    GEAR* team = LOCATETEAM(GB, a);
    if (!team) {
        script_error("ERROR: Team is not found at Attack. ", SOURCE, "", E);
        return;
    }
    // Makes team a hostile to b. The entry that b keeps about a is not touched.
    SETNATT(team, NAG_SIDEREACTION, b, NAV_AREENEMIES);
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && team_of(m) == a)
            SETNATT(m, NAG_EPISODEDATA, NAS_ORDERS, NAV_SEEKANDDESTROY);
}

void PROCESSRETREAT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t t = SCRIPTVALUE(E, GB, SOURCE);
    if (!GB) {
        script_error("ERROR: GB is not found at Retreat. ", SOURCE, "", E);
        return;
    }
    // Units that are not operational stay where they are.
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && team_of(m) == t && GEAROPERATIONAL(m)) take_off_map(GB, m);
    // Raised once, after the whole team has been handled, so a script that counts units sees the
    // final state. It is raised even if no unit left.
    SETTRIGGER(GB, TRIGGER_NUMBEROFUNITS + BSTR(t));
}

void PROCESSGRUNAWAY(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    GEAR* gg = GRABBED_GEAR;
    if (!GB || !is_live(gg)) return;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        // The grabbed gear may stand on the map itself or be the pilot of a mecha; in the second
        // case the mecha leaves with it.
        if (!is_live(m) || (m != gg && !(ISMASTERGEAR(m) && LOCATEPILOT(m) == gg))) continue;
        take_off_map(GB, m);
        SETTRIGGER(GB, TRIGGER_NUMBEROFUNITS + BSTR(team_of(m)));
    }
}

void PROCESSAIRRAIDSIREN(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    if (!GB) return;
    // Unlike PROCESSRETREAT this changes the orders and leaves the units in place.
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && team_of(m) != NAV_DEFPLAYERTEAM && GEAROPERATIONAL(m))
            SETNATT(m, NAG_EPISODEDATA, NAS_ORDERS, NAV_RUNAWAY);
}

void PROCESSSALVAGE(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    if (!GB) return;
    GEAR* pc = GG_LOCATEPC(GB);
    // True only with a live player gear, so the skill roll further down can use pc without another
    // test.
    const bool scavenger = is_live(pc) && HASTALENT(pc, NAS_SCAVENGER);
    // The walk takes its own copy: pilots and parts join the list as it goes.
    for (GEAR* m : board_gears(GB)) {
        if (!is_live(m) || m->G != GG_MECHA) continue;
        // A mecha that is disabled but not destroyed goes to the player whole, without talent or
        // roll. Its pilots are taken out first, and their own team is not changed here.
        if (NOTDESTROYED(m) && !GEAROPERATIONAL(m)) {
            empty_cockpits(GB, m);
            SETNATT(m, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
            continue;
        }
        const int32_t team = team_of(m);
        // Stripping a destroyed mecha needs the talent, and the wrecks of the player and the lance
        // mates are left alone.
        if (NOTDESTROYED(m) || !scavenger || team == NAV_DEFPLAYERTEAM || team == NAV_LANCEMATETEAM)
            continue;
        empty_cockpits(GB, m);
        GEAR* part = random_component(m);
        if (!part) {
            script_error("ERROR: Nothing to salvage at Salvage. ", SOURCE, "", E);
            continue;
        }
        const auto& extractable = story_services().CANBEEXTRACTED;
        // The part drawn above is the one attempt for this wreck: if it is destroyed or cannot be
        // extracted, no other is tried. Without the CANBEEXTRACTED service no part is taken.
        if (!NOTDESTROYED(part) || !extractable || !extractable(part)) continue;
        // The roll must exceed 15; a 15 still fails.
        if (ROLLSTEP(SKILLVALUE(pc, NAS_MECHAREPAIR)) <= 15) continue;
        // The part has to leave the wreck before it joins the board, as it cannot hang in both
        // lists.
        DELINKGEAR(m->SUBCOM, part);
        SETNATT(part, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
        DEPLOYMEK(GB, part, false);
    }
    REQUIRE_GFCOMBATDISPLAY = true;
}

// ---- Triggers and conversations ---------------------------------------------------------

void PROCESSFORCECHAT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t cid = SCRIPTVALUE(E, GB, SOURCE);
    // The talk is queued as a trigger, "!TALK 57" for character 57, and does not start inside this
    // word.
    if (GB) STORESATT(GB->TRIG, "!TALK " + BSTR(cid));
}

void PROCESSTRIGGER(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string word = EXTRACTWORD(E);
    const int32_t v = SCRIPTVALUE(E, GB, SOURCE);
    // Word and value are joined without a space, so ALARM and 3 become ALARM3.
    if (GB) STORESATT(GB->TRIG, (word + BSTR(v)).substr(0, 255));
}

void PROCESSUPDATEPROPS(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    if (!GB) return;
    std::string trigger = "UPDATE";
    // Runs at once over the gears on the board, whereas PROCESSTRIGGER puts its trigger in the
    // queue.
    CHECKTRIGGERALONGPATH(trigger, GB, GB->MEKS, true);
}

// ---- Alternate forms ----------------------------------------------------------------

void SWAPSATTS(GEAR* PART, int N) {
    for (const char* label : {"ROGUECHAR", "NAME", "NAME_I18N", "CALIBER", "CALIBER_I18N",
                              "SDL_SPRITE", "SDL_COLORS"}) {
        // For N = 2 the text under NAME2 replaces NAME, and a missing text leaves the present one.
        // The replaced text is not saved, so a form that is to be restored later needs a numbered
        // set of its own.
        const std::string text = AS_GETSTRING(PART, label + BSTR(N));
        if (!text.empty())
            SETSATT(PART->SA, (std::string(label) + " <" + text + ">").substr(0, 255));
    }
    // Unlike the texts, the display value is copied without asking whether form N has one.
    SETNATT(PART, NAG_DISPLAY, 0, NATTVALUE(PART, NAG_DISPLAY, N));
}

void PROCESSTRANSFORM(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t n = SCRIPTVALUE(E, GB, SOURCE);
    if (!is_live(SOURCE)) {
        script_error("ERROR: Source is not found at Transfrom. ", SOURCE, "", E);
        return;
    }
    SWAPSATTS(SOURCE, clamp16(n));
    // The form has changed by now even without a board; only the redrawing needs one.
    if (!GB) return;
    REDRAWTILE(GB, SOURCE);
    UPDATESHADOWMAP(GB);
}

// ---- Texts and memos ----------------------------------------------------------------

void PROCESSMORETEXT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string name = label_text(SOURCE, EXTRACTWORD(E));
    // The name comes from a text of the source and is checked before it becomes part of a path.
    if (name.empty() || !check_file_name(name)) return;
    SATT* lines = LOADSTRINGLIST(SERIES_DIRECTORY + name);
    if (!lines) return;
    for (SATT* l = lines; l; l = l->NEXT) {
        FORMATMESSAGESTRING(l->INFO, GB, SOURCE);
        // An empty line is kept as a single blank.
        if (l->INFO.empty()) l->INFO = ' ';
    }
    // BRASKSCRIPTREDRAW is handed over without a board, so the board is set here before MORETEXT
    // starts.
    ASRD_GAMEBOARD = GB;
    if (text_frontend()) {
        MORETEXT(lines, 1);
        repaint_conversation_screen(GB);
    } else {
        MORETEXT(lines, 1, BRASKSCRIPTREDRAW);
    }
    DISPOSESATT(lines);
}

void PROCESSMOREMEMO(std::string& E, GAMEBOARD* GB, GEAR*, std::string&) {
    BROWSEMEMOTYPE(GB, EXTRACTWORD(E));
}

// ---- The mecha offer ----------------------------------------------------------------

void MECHASELECTIONMENU(GEAR* LIST, GEAR* PILOT, Zone ZONE) {
    if (!is_live(PILOT)) PILOT = nullptr;
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE);
    menu->MODE = RPMNOCANCEL;
    // Counts the live gears, not the menu items, so an item's value is a position in LIST. With a
    // pilot, an enemy mecha and a mecha of the player in that order, the single item gets the
    // value 3.
    int32_t n = 0;
    for (GEAR* g = LIST; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        ++n;
        if (g->G == GG_MECHA && team_of(g) == NAV_DEFPLAYERTEAM)
            ADDRPGMENUITEM(menu, FULLGEARNAME(g), n);
    }
    if (menu->NUMITEM > 0) {
        const int32_t choice = SELECTMENU(menu);
        GEAR* mek = nullptr;
        int32_t i = 0;
        // Must count by the same condition as the loop above, or the choice would lead to another
        // gear.
        for (GEAR* g = LIST; g && !mek; g = g->NEXT)
            if (is_live(g) && ++i == choice) mek = g;
        // Without a live pilot the choice has no effect.
        if (mek && PILOT) {
            ASSOCIATEPILOTMEK(LIST, PILOT, mek);
            DIALOGMSG(MSGSTRING("SELECTMECHA_RESULT1") + GEARNAME(mek) +
                      MSGSTRING("SELECTMECHA_RESULT2"));
        }
    } else {
        DIALOGMSG(MSGSTRING("SELECTMECHA_NoMeks"));
    }
    DISPOSERPGMENU(menu);
}

void CHECKMECHAEQUIPPED(GAMEBOARD* GB) {
    if (!GB) return;
    GEAR* pc = GG_LOCATEPC(GB);
    // Nothing is asked of a player who is in a mecha, already has one assigned or owns none.
    if (!is_live(pc) || pc->G == GG_MECHA || FINDPILOTSMECHA(GB->MEKS, pc) || NUMPCMEKS(GB) < 1)
        return;
    // The text build shows the menu of this file; otherwise the choice is left to the installed
    // service, if there is one.
    if (is_text_build()) {
        if (TextFrontEnd* text = text_frontend())
            text->DRAWZONEBORDER(ZONE_YESNOTOTAL, ColourName::BORDERBLUE);
        CMESSAGE(MSGSTRING("BRASKSCRIPT_CheckMechaEquipped"), ZONE_USAGEPROMPT,
                 ColourName::INFOGREEN);
        MECHASELECTIONMENU(GB->MEKS, pc, ZONE_USAGEMENU);
    } else if (const auto& choose = story_services().FHQ_SELECTMECHAFORPILOT) {
        choose(GB, pc);
    }
}

} // namespace zk
