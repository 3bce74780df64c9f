/*
 * Turns the player's keys, menu choices and clicks into actions of the gear whose turn it is.
 * GETPLAYERINPUT picks key or menu control; a walking key or a distant click leaves a standing
 * order in the gear's location attributes, which RLSMARTACTION carries out one action at a time
 * and RLPLAYERINPUT resumes on later turns before it reads another key. An input loop ends once an
 * action pushes the gear's call time past the board clock. Commands can destroy the gear, so its
 * liveness is tested again after them. playerturn_init must run first, since it installs
 * GETPLAYERINPUT as the turn's entry.
 */
#include "game/playerturn.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/gears_base.h"
#include "core/keymap.h"
#include "core/mbcs.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/textlist.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/attackcmds.h"
#include "game/backpack.h"
#include "game/campaignfile.h"
#include "game/charview.h"
#include "game/lookcursor.h"
#include "game/menugear.h"
#include "game/navigator.h"
#include "game/partscreens.h"
#include "game/pcredraw.h"
#include "game/pickup.h"
#include "game/skillactions.h"
#include "game/talk.h"
#include "game/training.h"
#include "game/transform.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/commands_msg.h"
#include "story/grab.h"
#include "story/interpreter.h"
#include "world/ai_hotmaps.h"
#include "world/movecost.h"
#include "world/moveexec.h"
#include "world/playservices.h"
#include "world/readiness.h"
#include "world/spots.h"
#include "world/teams.h"
#include "world/vision.h"

#include <cstdlib>

namespace zk {

// Gear and board of the current turn, set at the start of GETPLAYERINPUT before any screen is
// drawn or menu opened. BROWSETEXTFILE also sets the board.
GEAR* PCACTIONRD_PC = nullptr;
GAMEBOARD* PCACTIONRD_GB = nullptr;

// The action menu's "Wait" has a value of its own: -1 is what a cancelled menu returns.
constexpr int32_t MENU_WAIT = -4;

// Walk directions use the keypad layout, 1 to 9 with 5 in the middle; facings run from 0 for east
// clockwise to 7. This table turns a direction into a facing, so 3 (southeast) gives 1. The zeros
// at 0 and 5 are fillers: RLSMARTACTION drops those orders before it looks here.
const int ROGUELIKE_D[10] = {0, 3, 2, 1, 4, 0, 0, 5, 6, 7};
// The inverse of ROGUELIKE_D, from facing to walk direction: facing 1 gives 3, and ROGUELIKE_D[3]
// gives 1 again. The two tables must be changed together.
const int REVERSE_RL_D[8] = {6, 3, 2, 1, 4, 7, 8, 9};

// Gives the keypad direction of a one-tile step, with y growing southward: dx = 1, dy = -1 reads
// table[2][0], which is 9, northeast. A step longer than one tile gives 5, the same as no step at
// all, and RLSMARTACTION treats 5 as no order.
int WALKDIR(int dx, int dy) {
    static const int table[3][3] = {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}}; // [dx + 1][dy + 1]
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 5;
    return table[dx + 1][dy + 1];
}

namespace {

// Map coordinates start at 1. This must hold before MAP is indexed, because the tile ahead of a
// gear at the border lies outside the map.
bool on_map_tile(int x, int y) {
    return x >= 1 && x <= XMAX && y >= 1 && y <= YMAX;
}

// With the order at zero, the next RLPLAYERINPUT reads keys again instead of carrying on with the
// order.
void clear_order(GEAR* mek) {
    SETNATT(mek, NAG_LOCATION, NAS_SMARTACTION, 0);
}

// A lance mate in the way trades places with the walker; each spends its own time
// per tile.
void swap_with_lancemate(GAMEBOARD* gb, GEAR* mek, GEAR* mate) {
    // The walker's spot is kept first, because the next two writes replace it with the mate's.
    const int64_t x = NATTVALUE(mek, NAG_LOCATION, NAS_X);
    const int64_t y = NATTVALUE(mek, NAG_LOCATION, NAS_Y);
    SETNATT(mek, NAG_LOCATION, NAS_X, NATTVALUE(mate, NAG_LOCATION, NAS_X));
    SETNATT(mek, NAG_LOCATION, NAS_Y, NATTVALUE(mate, NAG_LOCATION, NAS_Y));
    SETNATT(mate, NAG_LOCATION, NAS_X, x);
    SETNATT(mate, NAG_LOCATION, NAS_Y, y);
    WAITAMINUTE(gb, mek, CPHMOVERATE(mek, gb->SCALE));
    WAITAMINUTE(gb, mate, CPHMOVERATE(mate, gb->SCALE));
    REDRAWTILE(gb, mek);
    REDRAWTILE(gb, mate);
    clear_order(mek);
}

// Takes the step once the gear already faces the tile. What stands there decides the action:
// nothing operational means a move, a prop is used, an enemy is attacked, a lance mate swaps
// places and anyone else is spoken to.
void walk_forward(GAMEBOARD* gb, GEAR* mek, int px, int py) {
    GEAR* m = FINDVISIBLEBLOCKERATSPOT(gb, px, py);
    // A wreck counts as no blocker here; whether the tile can be entered is then left to
    // ISBLOCKED.
    if (!m || !GEAROPERATIONAL(m)) {
        clear_order(mek);
        // A blocked step spends no action, only a message, so the key loop can run again at the
        // same clock time.
        if (ISBLOCKED(mek, gb, px, py)) {
            DIALOGMSG(I18N_MSGSTRING("RLSmartAction", "Blocked"));
        } else if (PC_SHOULD_RUN && CURRENTSTAMINA(LOCATEPILOT(mek) ? LOCATEPILOT(mek) : mek) > 0) {
            PREPACTION(gb, mek, NAV_FULLSPEED);
        } else {
            // Reached with running switched off or stamina used up. Clearing the flag makes
            // exhaustion end the run for good: the gear keeps walking after stamina returns until
            // PCRUNTOGGLE sets the flag again.
            PREPACTION(gb, mek, NAV_NORMSPEED);
            PC_SHOULD_RUN = false;
        }
    } else if (m->G == GG_PROP || !ISMASTERGEAR(m)) {
        clear_order(mek);
        // The gear is halted before the prop is used, so a movement begun earlier does not carry
        // on through the use.
        PREPACTION(gb, mek, NAV_STOP);
        USEPROPFRONTEND(gb, mek, m, "USE");
    } else if (AREENEMIES(gb, mek, m)) {
        RLBUMPATTACK(gb, mek, m);
    } else if (NATTVALUE(m, NAG_LOCATION, NAS_TEAM) == NAV_LANCEMATETEAM) {
        // The walker could not stand on the mate's tile if its terrain is an obstacle to it, so
        // the two talk instead of swapping. The map test comes first because it guards the MAP
        // lookup.
        if (on_map_tile(px, py) && ISOBSTACLE(gb, mek, gb->MAP(px, py).TERR)) {
            DOTALKINGWITHNPC(gb, mek, m, false);
            clear_order(mek);
        } else if (!on_map_tile(px, py)) {
            clear_order(mek);
            PREPACTION(gb, mek, NAV_NORMSPEED);
        } else {
            swap_with_lancemate(gb, mek, m);
        }
    } else {
        DOTALKINGWITHNPC(gb, mek, m, false);
        clear_order(mek);
    }
}

// The save is filed under the player character, whichever gear is acting.
void save_campaign(CAMPAIGN* camp) {
    PCSAVECAMPAIGN(camp, GG_LOCATEPC(camp->GB), true);
}

void quit_game(CAMPAIGN* camp) {
    // A failed save never keeps the player from quitting. A battle of the headquarters
    // has nothing to save: quitting only ends it.
    if (DOAUTOSAVE && !camp->GB->BRASKMODE) save_campaign(camp);
    QUIT_CAMPAIGN(camp->GB);
}

// The character view of the gear's pilot, with the way to the field headquarters.
void character_info(GAMEBOARD* gb, GEAR* mek) {
    GEAR* pilot = LOCATEPILOT(mek);
    FHQ_THISLANCEMATEWASSELECTED(gb, pilot, pilot, true);
}

// A key code of 0 marks a command without a key; it matches nothing, not even a key value of 0.
bool key_is(int key, int command) {
    const uint8_t code = KEYMAP[command].KCODE;
    return code != 0 && key == code;
}

// The turn's screen at every frame of the graphical build: the tile under the mouse
// highlighted and described, the acting gear marked, the combat display current. The
// gear is marked after the mouse, whose marker takes every other marker off the map.
void show_turn(GfxFrontEnd* g, GAMEBOARD* gb, GEAR* mek) {
    const TilePos m = g->MOUSEMAPPOS();
    const bool mouse = MOUSE_ACTIVE && ONTHEMAP(m.X, m.Y);
    if (mouse) g->MOUSEATTILE(gb, m.X, m.Y);
    INDICATETILE(gb, mek, true);
    SDLCOMBATDISPLAY(gb);
    if (mouse) DISPLAYTILEINFO(gb, m.X, m.Y, false);
    ZKFLIP();
}

// Runs the command bound to the key; true when it was a walking command, which ends
// the key loop.
bool dispatch_key(CAMPAIGN* camp, GEAR* mek, int key) {
    GAMEBOARD* gb = camp->GB;
    static const int walk_commands[8] = {KMC_SOUTHWEST, KMC_SOUTH,    KMC_SOUTHEAST,
                                         KMC_WEST,      KMC_EAST,     KMC_NORTHWEST,
                                         KMC_NORTH,     KMC_NORTHEAST};
    static const int walk_dirs[8] = {1, 2, 3, 4, 6, 7, 8, 9};
    // Walks straight ahead by naming the direction the gear already faces, so RLSMARTACTION finds
    // nothing to turn and steps at once. The double remainder brings a negative facing into 0 to
    // 7: -1 becomes 7.
    if (key_is(key, KMC_NORMSPEED)) {
        const int64_t d = NATTVALUE(mek, NAG_LOCATION, NAS_D);
        RLWALKER(gb, mek, REVERSE_RL_D[(d % 8 + 8) % 8]);
        return true;
    }
    if (key_is(key, KMC_FULLSPEED)) return PREPACTION(gb, mek, NAV_FULLSPEED), false;
    if (key_is(key, KMC_REVERSE)) return PREPACTION(gb, mek, NAV_REVERSE), false;
    if (key_is(key, KMC_TURNLEFT)) return PREPACTION(gb, mek, NAV_TURNLEFT), false;
    if (key_is(key, KMC_TURNRIGHT)) return PREPACTION(gb, mek, NAV_TURNRIGHT), false;
    if (key_is(key, KMC_STOP)) return PREPACTION(gb, mek, NAV_STOP), false;
    for (int i = 0; i < 8; ++i)
        if (key_is(key, walk_commands[i])) {
            RLWALKER(gb, mek, walk_dirs[i]);
            return true;
        }
    if (key_is(key, KMC_SHIFTGEARS)) return SHIFTGEARS(gb, mek), false;
    if (key_is(key, KMC_TRANSFORMATION)) return USERTRANSFORMATION(gb, mek, false), false;
    if (key_is(key, KMC_PURGEPARTS)) return USERPURGEPARTS(gb, mek), false;
    if (key_is(key, KMC_EXAMINEMAP)) return LOOKAROUND(gb, mek), false;
    if (key_is(key, KMC_ATTACKMENU)) return DOPLAYERATTACK(mek, gb), false;
    if (key_is(key, KMC_ATTACK)) return RLQUICKATTACK(gb, mek), false;
    if (key_is(key, KMC_QUITGAME)) return quit_game(camp), false;
    if (key_is(key, KMC_TALK)) return PCTALK(gb, mek), false;
    if (key_is(key, KMC_TELEPHONE)) return PCTELEPHONE(gb, mek), false;
    if (key_is(key, KMC_HELP)) return PCRLHELP(gb), false;
    if (key_is(key, KMC_GET)) return PCGETITEM(gb, mek), false;
    if (key_is(key, KMC_RECENTER)) return FOCUSONMEK(gb, mek), false;
    if (key_is(key, KMC_INVENTORY)) return PCBACKPACKMENU(gb, mek, true), false;
    if (key_is(key, KMC_EQUIPMENT)) return PCBACKPACKMENU(gb, mek, false), false;
    if (key_is(key, KMC_ENTER) || key_is(key, KMC_ENTER2)) return PCENTER(gb, mek), false;
    if (key_is(key, KMC_PARTBROWSER)) return MECHAPARTBROWSER(mek, pc_redraw(page_redraw)), false;
    if (key_is(key, KMC_LEARNSKILLS)) return DOTRAINING(gb, mek), false;
    if (key_is(key, KMC_SAVEGAME)) return save_campaign(camp), false;
    if (key_is(key, KMC_CHARINFO)) return character_info(gb, mek), false;
    if (key_is(key, KMC_APPLYSKILL)) return PCACTIVATESKILL(gb, mek), false;
    if (key_is(key, KMC_EJECT)) return DOEJECTION(gb, mek), false;
    if (key_is(key, KMC_REST)) return DOREST(gb, mek), false;
    if (key_is(key, KMC_HISTORY)) return DISPLAYCONSOLEHISTORY(gb), false;
    if (key_is(key, KMC_FIELDHQ)) return PCFIELDHQ(gb, mek), false;
    if (key_is(key, KMC_VIEWMEMO)) return MEMOBROWSER(gb, mek), false;
    if (key_is(key, KMC_USEPROP)) return PCUSEPROP(gb, mek), false;
    if (key_is(key, KMC_SEARCH)) return PCSEARCH(gb, mek), false;
    if (key_is(key, KMC_RUNTOGGLE)) return PCRUNTOGGLE(), false;
    // Mouse and timer events arrive as key values and are handled only in the graphical build.
    // Each returns false, so even a click that gives a walking order leaves the loop to be ended
    // by the call time.
    if (GfxFrontEnd* gfx = gfx_frontend()) {
        if (key == RPK_MOUSEBUTTON) {
            // Clicks are ignored while a menu is open, so one meant for the menu does not also
            // move the gear.
            if (MOUSE_ACTIVE && gfx->ISMOUSEONMAP() && !ISMENUACTIVE) PCLEFTBUTTON(gb, mek);
            return false;
        }
        if (key == RPK_RIGHTBUTTON) {
            if (MOUSE_ACTIVE) GAMEOPTIONMENU(mek, gb);
            return false;
        }
        if (key == RPK_TIMEEVENT || key == RPK_MOUSEMOTION) return show_turn(gfx, gb, mek), false;
    }
    if (gfx_frontend() && key_is(key, KMC_TOGGLEDRAWWALL)) {
        // Steps through modes 0 to 4 and around: 4 becomes 5 and then 0. The second test brings a
        // negative value back into the range as well.
        DRAWWALLMODE = static_cast<int16_t>(DRAWWALLMODE + 1);
        if (DRAWWALLMODE > 4) DRAWWALLMODE = 0;
        if (DRAWWALLMODE < 0) DRAWWALLMODE = 4;
        return false;
    }
    if (key_is(key, KMC_TOGGLESKIPANIM)) return SKIPANIM = !SKIPANIM, false;
    if (key_is(key, KMC_FORCEPLOT)) return FORCEPLOT(gb, gb->SCENE), false;
    if (key_is(key, KMC_MECHAPARTBROWSER)) {
        // The whole tree the scene belongs to, every gear shown.
        if (gb->SCENE) MECHAPARTBROWSER(FINDROOT(gb->SCENE), true, pc_redraw(page_redraw));
        return false;
    }
    if (key_is(key, KMC_SHOWREP)) return SHOWREP(mek), false;
    if (key_is(key, KMC_DIRECTSCRIPT)) return DIRECTSCRIPT(gb), false;
    if (key_is(key, KMC_ADDRESSBOOK)) return PCADDRESSBOOK(gb, mek), false;
    if (is_debug_build() && key_is(key, KMC_CANSEEALL)) DEBUG_CANSEEALL = !DEBUG_CANSEEALL;
    return false;
}

} // namespace

// The world map's method goes before the gear's kind, so a character on a board of scale 3 gets
// WORLDMAPMETHOD and not CHARACTERMETHOD. A null board is accepted and leaves the choice to the
// gear alone.
uint8_t INTERFACETYPE(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK) || (GB && GB->SCALE > 2)) return WORLDMAPMETHOD;
    return MEK->G == GG_CHARACTER ? CHARACTERMETHOD : CONTROLMETHOD;
}

// The whole turn of one player gear. It does nothing when the gear, the campaign or its board is
// missing.
void GETPLAYERINPUT(GEAR* MEK, CAMPAIGN* CAMP) {
    if (!is_live(MEK) || !CAMP || !CAMP->GB) return;
    GAMEBOARD* gb = CAMP->GB;
    PCACTIONRD_PC = MEK;
    PCACTIONRD_GB = gb;
    // A Brask battle has no player character for the scene to show: the combat display
    // shows the panel of the unit whose turn it is.
    if (gb->BRASKMODE)
        if (GfxFrontEnd* g = gfx_frontend()) g->INITMAPDISPLAY(gb, MEK);
    // A time limit counts only while flying. The message's first # is replaced by the distance
    // between limit and clock: limit 130 at clock 100 shows 30. A message without # is shown
    // unchanged.
    const int64_t limit = NATTVALUE(MEK, NAG_ACTION, NAS_TIMELIMIT);
    if (limit > 0 && NATTVALUE(MEK, NAG_ACTION, NAS_MOVEMODE) == MM_FLY) {
        std::string msg = I18N_MSGSTRING("GetPlayerInput", "time left");
        const auto at = msg.find('#');
        if (at != std::string::npos)
            msg.replace(at, 1, std::to_string(std::llabs(limit - gb->COMTIME)));
        DIALOGMSG(msg);
    }
    // Done before input is read, so that the menu and the keys work with the movement mode GEARUP
    // leaves behind.
    if (!MOVELEGAL(MEK, NAV_NORMSPEED, gb->COMTIME)) GEARUP(MEK);
    if (INTERFACETYPE(gb, MEK) == RLBASEDINPUT)
        RLPLAYERINPUT(MEK, CAMP);
    else
        MENUPLAYERINPUT(MEK, gb);
    // The turn may have destroyed or disabled the gear; only one still active looks for hidden
    // things near the place where it ended up.
    if (is_live(MEK) && GEARACTIVE(MEK)) CHECKHIDDENMETATERRAIN(gb, MEK);
}

// Either carries on with a standing order, without waiting for a key, or reads keys until one of
// them takes time or walks.
void RLPLAYERINPUT(GEAR* MEK, CAMPAIGN* CAMP) {
    if (!is_live(MEK) || !CAMP || !CAMP->GB) return;
    GAMEBOARD* gb = CAMP->GB;
    // A gear that can no longer move goes to the key loop even with an order pending; otherwise an
    // order it cannot fulfil could keep the player from giving commands.
    const bool can_move = BASEMOVERATE(MEK) > 0;
    if (NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTACTION) != 0 && can_move) {
        INDICATETILE(gb, MEK, true);
        RLSMARTACTION(gb, MEK);
        if (gfx_frontend()) {
            SDLCOMBATDISPLAY(gb);
            ZKFLIP();
        }
    } else {
        if (CHEAT_PRINT_TIMESTRING) DIALOGMSG(TIMESTRING(gb->COMTIME));
        if (CHEAT_AUTOSAVE_TRACE) PCSAVECAMPAIGN_FOR_TRACE(CAMP, GG_LOCATEPC(gb));
        bool walked = false;
        do {
            if (TextFrontEnd* text = text_frontend()) {
                text->DISPLAYGEARINFO(MEK, gb, Area(ZONE_INFO), false);
                CLRZONE(Area(ZONE_MENU));
                INDICATETILE(gb, MEK, true);
            }
            // A key value of 0 means there is nothing to dispatch, and the loop goes around again.
            const int key = RPGKEY();
            if (key != 0) walked = dispatch_key(CAMP, MEK, key);
        } while (is_live(MEK) && NATTVALUE(MEK, NAG_ACTION, NAS_CALLTIME) <= gb->COMTIME &&
                 !walked && !gb->QUITTHEGAME && GEARACTIVE(MEK));
    }
    if (is_live(MEK)) REDRAWTILE(gb, MEK);
}

// Menu control of the turn. Item values carry the command: 0 to 99 are navigation actions handed
// to PREPACTION, 100 and up are movement modes, and negative values open other screens, search or
// wait.
void MENUPLAYERINPUT(GEAR* MEK, GAMEBOARD* GB) {
    if (!is_live(MEK) || !GB) return;
    const auto msg = [](const char* key) { return I18N_MSGSTRING("MenuPlayerInput", key); };
    const int32_t clock = GB->COMTIME;
    RPGMENU* menu = CREATERPGMENU(TEAMCOLOR(GB, MEK), ColourName::STDWHITE,
                                  Area(text_frontend() ? ZONE_MENU : ZONE_GAMEOPTIONMENU));
    const int64_t mode = NATTVALUE(MEK, NAG_ACTION, NAS_MOVEMODE);
    if (CPHMOVERATE(MEK, GB->SCALE) > 0) {
        // Walking gears are offered Run without a check, while other modes offer full speed only
        // where MOVELEGAL allows it.
        if (mode == MM_WALK) {
            ADDRPGMENUITEM(menu, msg("Walk"), NAV_NORMSPEED);
            ADDRPGMENUITEM(menu, msg("Run"), NAV_FULLSPEED);
        } else {
            ADDRPGMENUITEM(menu, msg("Cruise Speed"), NAV_NORMSPEED);
            if (MOVELEGAL(MEK, NAV_FULLSPEED, clock))
                ADDRPGMENUITEM(menu, msg("Full Speed"), NAV_FULLSPEED);
        }
        if (MOVELEGAL(MEK, NAV_TURNLEFT, clock))
            ADDRPGMENUITEM(menu, msg("Turn Left"), NAV_TURNLEFT);
        if (MOVELEGAL(MEK, NAV_TURNRIGHT, clock))
            ADDRPGMENUITEM(menu, msg("Turn Right"), NAV_TURNRIGHT);
        if (MOVELEGAL(MEK, NAV_REVERSE, clock)) ADDRPGMENUITEM(menu, msg("Reverse"), NAV_REVERSE);
    }
    // Offers the modes the gear could change to, from flying down to walking, leaving out the
    // present one and those without speed or not legal now. The mode travels as 100 + mm and comes
    // back as n % 100.
    for (int mm = MM_FLY; mm >= MM_WALK; --mm) {
        if (mm == mode || BASEMOVERATE(MEK, mm) <= 0 || !MOVELEGAL(MEK, mm, NAV_NORMSPEED, clock))
            continue;
        const std::string name = mm == MM_FLY && JUMPTIME(MEK) > 0
                                     ? msg("Jump")
                                     : I18N_NAME("MoveModeName", MOVEMODENAME[mm]);
        ADDRPGMENUITEM(menu, name, 100 + mm);
    }
    ADDRPGMENUITEM(menu, msg(NATTVALUE(MEK, NAG_ACTION, NAS_MOVEACTION) == 0 ? "Wait" : "Stop"),
                   MENU_WAIT);
    ADDRPGMENUITEM(menu, msg("Weapons Menu"), -3);
    ADDRPGMENUITEM(menu, msg("Info Menu"), -2);
    ADDRPGMENUITEM(menu, msg("Options Menu"), -5);
    ADDRPGMENUITEM(menu, msg("Search"), -6);
    // Puts the cursor on the item chosen last turn. The same value seeds last, so a turn without a
    // choice stores it back unchanged.
    SETITEMBYVALUE(menu, static_cast<int32_t>(NATTVALUE(MEK, NAG_LOCATION, NAS_LASTMENUITEM)));
    menu->MODE = RPMNOCLEANUP;
    int32_t last = static_cast<int32_t>(NATTVALUE(MEK, NAG_LOCATION, NAS_LASTMENUITEM));
    // Tested before the first menu as well: a gear whose call time already lies ahead of the clock
    // gets no menu at all.
    while (is_live(MEK) && NATTVALUE(MEK, NAG_ACTION, NAS_CALLTIME) <= GB->COMTIME &&
           !GB->QUITTHEGAME && GEARACTIVE(MEK)) {
        if (TextFrontEnd* text = text_frontend()) {
            text->DISPLAYGEARINFO(MEK, GB, Area(ZONE_INFO), false);
            CLRZONE(Area(ZONE_MENU));
        }
        INDICATETILE(GB, MEK, true);
        const int32_t n = SELECTMENU(menu, pc_redraw(GAMEOPTIONMENUCONTROLREDRAW));
        // Backing out of the menu orders nothing and spends no time; the menu stays.
        if (n == -1) continue;
        last = n;
        if (n >= 0 && n < 100) {
            PREPACTION(GB, MEK, n);
        } else if (n / 100 == 1) {
            SETNATT(MEK, NAG_ACTION, NAS_MOVEMODE, n % 100);
            PREPACTION(GB, MEK, NAV_STOP);
            // Set after PREPACTION so that this value stands: changing mode costs one tick, which
            // is also just enough to end the loop.
            SETNATT(MEK, NAG_ACTION, NAS_CALLTIME, GB->COMTIME + 1);
        } else if (n == MENU_WAIT) {
            PREPACTION(GB, MEK, NAV_STOP);
        } else if (n == -2) {
            INFOMENU(MEK, GB);
        } else if (n == -3) {
            DOPLAYERATTACK(MEK, GB);
        } else if (n == -5) {
            GAMEOPTIONMENU(MEK, GB);
        } else if (n == -6) {
            PCSEARCH(GB, MEK);
        }
    }
    // An attack or search may have ended the gear, so nothing is stored on it unless it still
    // lives; the menu is freed either way.
    if (is_live(MEK)) {
        SETNATT(MEK, NAG_LOCATION, NAS_LASTMENUITEM, last);
        REDRAWTILE(GB, MEK);
    }
    DISPOSERPGMENU(menu);
}

// The signs of the item values steer the loop: after a positive choice the menu returns if no time
// was spent, while a negative one closes it. Ejecting (-6) and quitting (-2) therefore act once
// and leave, as does cancelling with -1.
void GAMEOPTIONMENU(GEAR* MEK, GAMEBOARD* GB) {
    if (!is_live(MEK) || !GB) return;
    const auto msg = [](const char* key) { return I18N_MSGSTRING("GameOptionMenu", key); };
    RPGMENU* menu = CREATERPGMENU(TEAMCOLOR(GB, MEK), ColourName::STDWHITE,
                                  Area(text_frontend() ? ZONE_MENU : ZONE_GAMEOPTIONMENU));
    ADDRPGMENUITEM(menu, msg("Inventory"), 2);
    ADDRPGMENUITEM(menu, msg("Get Item"), 3);
    ADDRPGMENUITEM(menu, msg("Enter Location"), 4);
    ADDRPGMENUITEM(menu, msg("Apply Skill"), 5);
    ADDRPGMENUITEM(menu, msg("Combat Settings"), 1);
    ADDRPGMENUITEM(menu, msg("Eject from Mecha"), -6);
    ADDRPGMENUITEM(menu, msg("Character Info"), 6);
    ADDRPGMENUITEM(menu, msg("Quit Game"), -2);
    ADDRPGMENUITEM(menu, msg("Return to Main"), -1);
    DIALOGMSG(msg("Advanced options menu"));
    int32_t n;
    do {
        n = SELECTMENU(menu, pc_redraw(GAMEOPTIONMENUCONTROLREDRAW));
        if (n == 1) {
            SETPLAYOPTIONS(GB, MEK);
        } else if (n == 2) {
            PCBACKPACKMENU(GB, MEK, true);
        } else if (n == 3) {
            PCGETITEM(GB, MEK);
        } else if (n == 4) {
            PCENTER(GB, MEK);
        } else if (n == 5) {
            PCACTIVATESKILL(GB, MEK);
        } else if (n == 6) {
            character_info(GB, MEK);
        } else if (n == -6) {
            DOEJECTION(GB, MEK);
        } else if (n == -2) {
            QUIT_CAMPAIGN(GB);
        }
    } while (n >= 0 && is_live(MEK) && NATTVALUE(MEK, NAG_ACTION, NAS_CALLTIME) <= GB->COMTIME &&
             !(CHEAT_AVOID_ZOMBIE && !GEAROPERATIONAL(MEK)));
    DISPOSERPGMENU(menu);
}

void INFOMENU(GEAR* MEK, GAMEBOARD* GB) {
    if (!is_live(MEK) || !GB) return;
    const auto msg = [](const char* key) { return I18N_MSGSTRING("InfoMenu", key); };
    RPGMENU* menu = CREATERPGMENU(TEAMCOLOR(GB, MEK), ColourName::STDWHITE,
                                  Area(text_frontend() ? ZONE_MENU : ZONE_GAMEOPTIONMENU));
    ADDRPGMENUITEM(menu, msg("Examine Map"), 1);
    ADDRPGMENUITEM(menu, msg("Mecha Browser"), 3);
    ADDRPGMENUITEM(menu, msg("Return to Main"), -1);
    DIALOGMSG(msg("Information Menu"));
    int32_t n;
    // Both entries only show information, so the loop watches the choice alone and not the clock.
    do {
        n = SELECTMENU(menu, pc_redraw(GAMEOPTIONMENUCONTROLREDRAW));
        if (n == 1)
            LOOKAROUND(GB, MEK);
        else if (n == 3)
            MECHAPARTBROWSER(MEK, pc_redraw(page_redraw));
    } while (n >= 0);
    DISPOSERPGMENU(menu);
}

namespace {

// The weapon a click attacks with: of the ready modules and weapons, depth first, the one
// that reaches farthest, then the one that hits hardest; the first found wins ties.
GEAR* best_click_weapon(GAMEBOARD* gb, GEAR* mek) {
    GEAR* best = nullptr;
    int16_t best_range = 0, best_dc = 0;
    // The lambda receives itself as an argument because it cannot name itself. A part that is not
    // live is skipped with everything inside it.
    auto walk = [&](auto& self, GEAR* part) -> void {
        for (; part; part = part->NEXT) {
            if (!is_live(part)) continue;
            if ((part->G == GG_MODULE || part->G == GG_WEAPON) && READYTOFIRE(gb, mek, part)) {
                const int16_t range = WEAPONRANGE(nullptr, part), dc = WEAPONDC(part, 0);
                // With range and damage of 5/10, 8/3, 8/6 and 8/6 in this order, the third wins:
                // range outweighs damage, and an equal later weapon does not replace it.
                if (!best || range > best_range || (range == best_range && dc > best_dc))
                    best = part, best_range = range, best_dc = dc;
            }
            self(self, part->SUBCOM);
            self(self, part->INVCOM);
        }
    };
    // The walk starts at the gear's children, since starting at the gear itself would follow NEXT
    // into its siblings on the board.
    walk(walk, mek->SUBCOM);
    walk(walk, mek->INVCOM);
    return best;
}

} // namespace

// A click on the gear's own tile stops it and enters what is there, and one on a neighbouring tile
// walks. Farther off, an enemy is attacked, a character is spoken to, and other spots on the map
// become a destination.
void PCLEFTBUTTON(GAMEBOARD* GB, GEAR* PC) {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!is_live(PC) || !GB || !gfx) return;
    const POINT p1 = GEARCURRENTLOCATION(PC);
    const TilePos p2 = gfx->MOUSEMAPPOS();
    const int dx = p2.X - p1.X, dy = p2.Y - p1.Y;
    if (dx == 0 && dy == 0) {
        PREPACTION(GB, PC, NAV_STOP);
        PCENTER(GB, PC);
        return;
    }
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
        // Neighbouring tiles go through the walking order, so enemies, props and mates there are
        // handled just as with the walking keys.
        RLWALKER(GB, PC, WALKDIR(dx, dy));
        return;
    }
    GEAR* m = FINDVISIBLEBLOCKERATSPOT(GB, p2.X, p2.Y);
    if (m && GEAROPERATIONAL(m) && AREENEMIES(GB, PC, m)) {
        // Target and weapon are stored as numbers, a unique id and an index within the gear,
        // because the order lives in numeric attributes and outlasts this call.
        SETNATT(PC, NAG_EPISODEDATA, NAS_TARGET, NATTVALUE(m, NAG_EPISODEDATA, NAS_UID));
        SETNATT(PC, NAG_LOCATION, NAS_SMARTACTION, NAV_SMARTATTACK);
        SETNATT(PC, NAG_LOCATION, NAS_SMARTCOUNT, 0);
        SETNATT(PC, NAG_LOCATION, NAS_SMARTTARGET, 0);
        // Without a ready weapon the order keeps the weapon it had.
        if (GEAR* w = best_click_weapon(GB, PC))
            SETNATT(PC, NAG_LOCATION, NAS_SMARTWEAPON, FINDGEARINDEX(PC, w));
    } else if (m && GEAROPERATIONAL(m) && m->G == GG_CHARACTER) {
        DOTALKINGWITHNPC(GB, PC, m, false);
        return;
    } else if (!ONTHEMAP(p2.X, p2.Y)) {
        return;
    } else {
        SETNATT(PC, NAG_LOCATION, NAS_SMARTACTION, NAV_SMARTGO);
        // RLSMARTGO lowers this before it tests it, so 25 allows at most 24 attempts to move; the
        // 25th call finds 0 and drops the order.
        SETNATT(PC, NAG_LOCATION, NAS_SMARTCOUNT, 25);
        SETNATT(PC, NAG_LOCATION, NAS_SMARTX, p2.X);
        SETNATT(PC, NAG_LOCATION, NAS_SMARTY, p2.Y);
    }
    // The first action of the new order is taken at once; RLPLAYERINPUT continues it on later
    // turns.
    RLSMARTACTION(GB, PC);
}

void PCBACKPACKMENU(GAMEBOARD* GB, GEAR* PC, bool STARTWITHINV) {
    if (!is_live(PC)) return;
    BACKPACKMENU(GB, PC, STARTWITHINV);
    if (TextFrontEnd* text = text_frontend()) {
        GFCOMBATDISPLAY(GB);
        if (is_live(PC)) text->DISPLAYGEARINFO(PC, GB, Area(ZONE_INFO), false);
    }
}

// A walk is stored as an order because it may need turning first. The order survives each turn of
// the gear, so one key press leads to the step itself.
void RLWALKER(GAMEBOARD* GB, GEAR* MEK, int D) {
    if (!is_live(MEK) || !GB) return;
    SETNATT(MEK, NAG_LOCATION, NAS_SMARTACTION, D);
    RLSMARTACTION(GB, MEK);
}

// One action of the way to the clicked spot. The order ends on arrival, when its count runs out,
// or when no move toward the spot can be made.
void RLSMARTGO(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK) || !GB) return;
    const int64_t count = NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTCOUNT) - 1;
    SETNATT(MEK, NAG_LOCATION, NAS_SMARTCOUNT, count);
    const int gx = static_cast<int>(NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTX));
    const int gy = static_cast<int>(NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTY));
    const POINT p = GEARCURRENTLOCATION(MEK);
    const bool arrived = p.X == gx && p.Y == gy;
    if (count < 1 || arrived) {
        clear_order(MEK);
    } else if (!MOVE_MODEL_TOWARDS_SPOT(MEK, GB, gx, gy)) {
        // The spot cannot be reached from here: say so, or the click seems ignored.
        clear_order(MEK);
        DIALOGMSG(I18N_MSGSTRING("RLSmartAction", "Blocked"));
    }
}

// A positive STAT_METAVISIBILITY both hides the terrain and is the difficulty of finding it. Only
// terrain at a range below 2 is rolled for, and the roll must exceed the value: against 10, a roll
// of 10 fails and 11 reveals.
void CHECKHIDDENMETATERRAIN(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK) || !GB) return;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!is_live(m) || m->G != GG_METATERRAIN || m->STAT[STAT_METAVISIBILITY] <= 0 ||
            RANGE(GB, MEK, m) >= 2)
            continue;
        if (ROLLSTEP(SKILLVALUE(MEK, NAS_INVESTIGATION)) > m->STAT[STAT_METAVISIBILITY]) {
            // Zeroed before the script runs, so the script already sees the terrain as revealed
            // and later checks skip it.
            m->STAT[STAT_METAVISIBILITY] = 0;
            std::string trigger = "REVEAL";
            TRIGGERGEARSCRIPT(GB, m, trigger);
            VISIONCHECK(GB, MEK);
        }
    }
}

// The communication rating decides what can be read: below 1 nothing, at 1 the memos directly
// without a menu, from 2 memos and mail, and from 5 the news as well.
void MEMOBROWSER(GAMEBOARD* GB, GEAR* PC) {
    const int rating = PCOMMRATING(PC);
    if (rating < 1) {
        DIALOGMSG(MSGSTRING("MEMO_NoBrowser"));
        return;
    }
    if (rating == 1) {
        BROWSEMEMOTYPE(GB, "MEMO");
        return;
    }
    SETUPMEMODISPLAY();
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MEMOTEXT);
    ADDRPGMENUITEM(menu, MSGSTRING("MEMO_ReadMemo"), 1);
    ADDRPGMENUITEM(menu, MSGSTRING("MEMO_ReadEMail"), 2);
    if (rating >= 5) ADDRPGMENUITEM(menu, MSGSTRING("MEMO_ReadNews"), 5);
    ALPHAKEYMENU(menu);
    for (int32_t choice = SELECTMENU(menu, pc_redraw(PCSREDRAW)); choice != -1;
         choice = SELECTMENU(menu, pc_redraw(PCSREDRAW))) {
        BROWSEMEMOTYPE(GB, choice == 1 ? "MEMO" : choice == 2 ? "EMAIL" : "NEWS");
        // The browser has drawn over the memo display, so it is set up again before the menu
        // returns.
        SETUPMEMODISPLAY();
    }
    DISPOSERPGMENU(menu);
    GFCOMBATDISPLAY(GB);
}

void PCSEARCH(GAMEBOARD* GB, GEAR* PC) {
    if (!is_live(PC) || !GB) return;
    // Read before the mental cost is paid, because CHECK_DRAINMAXHP compares against the maximum
    // from before it. A gear not operational passes 0.
    const int32_t before = GEAROPERATIONAL(PC) ? GEARMAXDAMAGE(PC) : 0;
    ADDMENTALDOWN(PC, 1);
    std::string drained;
    if (CHECK_DRAINMAXHP(GB, PC, before, drained)) DIALOGMSG(drained);
    WAITAMINUTE(GB, PC, REACTIONTIME(PC));
    // Looks for master gears on the map that are still unseen and reveals those that pass
    // CHECKLOS. The time and mental cost above are spent whether or not something is found.
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && ONTHEMAP(m) && !MEKCANSEETARGET(GB, PC, m) && ISMASTERGEAR(m) &&
            CHECKLOS(GB, PC, m))
            REVEALMEK(GB, m, PC);
    CHECKHIDDENMETATERRAIN(GB, PC);
}

// Performs one action of the standing order. Attack, item use and travel have their own handlers;
// values 1 to 9 except 5 are walks, which turn the gear until it faces the wanted way and then
// step.
void RLSMARTACTION(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK) || !GB) return;
    const int cd = static_cast<int>((NATTVALUE(MEK, NAG_LOCATION, NAS_D) % 8 + 8) % 8);
    const int64_t sd = NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTACTION);
    if (sd == NAV_SMARTATTACK) return RLSMARTATTACK(GB, MEK);
    if (sd == NAV_USEITEM) return CONTINUOUSITEMUSE(GB, MEK);
    if (sd == NAV_SMARTGO) return RLSMARTGO(GB, MEK);
    if (sd < 1 || sd > 9 || sd == 5) {
        // Not an order this module sets: dropped so that the turn reads keys again.
        clear_order(MEK);
        return;
    }
    const int want = ROGUELIKE_D[sd];
    const int64_t x = NATTVALUE(MEK, NAG_LOCATION, NAS_X);
    const int64_t y = NATTVALUE(MEK, NAG_LOCATION, NAS_Y);
    if (want != cd) {
        const Step s = angdir(want);
        GEAR* m =
            FINDVISIBLEBLOCKERATSPOT(GB, static_cast<int>(x + s.X), static_cast<int>(y + s.Y));
        // An enemy in the wanted direction is attacked before turning toward it. If COREBUMPATTACK
        // reports no attack, the gear turns as usual and the order stays.
        if (m && GEAROPERATIONAL(m) && AREENEMIES(GB, MEK, m) && COREBUMPATTACK(GB, MEK, m)) {
            clear_order(MEK);
            return;
        }
        int action = NAV_STOP;
        // Looks for the shorter way around, one eighth at a time on both sides. From facing 1 to
        // 6, right gives 2, 3, 4 and left gives 0, 7, 6, so it turns left. For the opposite facing
        // both sides need four, and right wins because it is tested first.
        for (int i = 1; i <= 4 && action == NAV_STOP; ++i) {
            if ((cd + i) % 8 == want)
                action = NAV_TURNRIGHT;
            else if ((cd + 8 - i) % 8 == want)
                action = NAV_TURNLEFT;
        }
        PREPACTION(GB, MEK, action);
        return;
    }
    const Step s = angdir(cd);
    walk_forward(GB, MEK, static_cast<int>(x + s.X), static_cast<int>(y + s.Y));
}

// Lists the bound commands with their keys, names and descriptions. Picking a line does nothing
// but close the list.
void KEYMAPDISPLAY() {
    DIALOGMSG(MSGSTRING("HELP_Prompt"));
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, Area(ZONE_MENU2));
    ATTACHMENUDESC(menu, Area(ZONE_MENU1));
    // A text list cuts its lines at its edge, and a line on its last row one cell
    // before it: a line too long gives up the end of the command's own word rather
    // than the name players read.
    const int width = MENUWIDTH(menu) - 1;
    const auto add = [&](const std::string& command, int32_t value) {
        const std::string key = KEYMAPENCODE("", KEYMAP[value].KCODE) + " - ";
        const std::string name = "(" + I18N_HELP_KEYMAP_NAME_STRING(command) + ")";
        std::string word = command;
        // With a width of 40, a key part of 4 cells and a name of 8, 28 cells remain for the
        // command word. Widths are in screen cells, while resize needs the byte length that keeps
        // multibyte characters whole.
        const int room = width - WIDTHMBCHARSTR(key) - WIDTHMBCHARSTR(name);
        if (!gfx_frontend() && room > 0 && WIDTHMBCHARSTR(word) > room)
            word.resize(size_t(MBCHARTRIMEDLENGTH(word, int16_t(room))));
        RPGMENUITEM* item = ADDRPGMENUITEM(menu, key + word + name, value);
        item->DESC = I18N_HELP_KEYMAP_DESC_STRING(command);
    };
    for (int i = 1; i <= NUMMAPPEDKEYS; ++i)
        if (!KEYMAP[i].CMDDESC.empty()) add(KEYMAP[i].CMDNAME, i);
    // An alias item carries its alias position, so its key is that key-map entry's.
    for (int i = 1; i <= KEYMAPALIASMAX; ++i)
        if (!I18N_HELP_KEYMAP_NAME_STRING(KEYMAPALIAS[i].CMDALIAS).empty())
            add(KEYMAPALIAS[i].CMDALIAS, i);
    SELECTMENU(menu, pc_redraw(MENUCONTROLREDRAW));
    DISPOSERPGMENU(menu);
    if (text_frontend()) CLRZONE(Area(ZONE_MENU));
}

// A file that cannot be loaded shows nothing and leaves the screen as it was. The list loaded here
// is owned and freed here.
void BROWSETEXTFILE(GAMEBOARD* GB, const std::string& FNAME) {
    SATT* lines = LOADSTRINGLIST(FNAME);
    if (!lines) return;
    PCACTIONRD_GB = GB;
    MORETEXT(lines, 1, pc_redraw(page_redraw));
    DISPOSESATT(lines);
    if (text_frontend() && GB) GFCOMBATDISPLAY(GB);
}

void PCRLHELP(GAMEBOARD* GB) {
    DIALOGMSG(MSGSTRING("HELP_Prompt"));
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, Area(ZONE_MENU));
    ADDRPGMENUITEM(menu, MSGSTRING("HELP_KeyMap"), 1);
    ADDRPGMENUITEM(menu, MSGSTRING("HELP_Chara"), 2);
    ADDRPGMENUITEM(menu, MSGSTRING("HELP_Mecha"), 3);
    ADDRPGMENUITEM(menu, MSGSTRING("HELP_FieldHQ"), 4);
    ADDRPGMENUITEM(menu, MSGSTRING("HELP_Exit"), -1);
    // Indexed by the menu value, so the files must keep the order of items 2 to 4. The first two
    // places only pad the array, as value 1 opens the key list instead.
    static const char* const manuals[5] = {"", "", CHARA_HELP_FILE, MECHA_HELP_FILE,
                                           FIELDHQ_HELP_FILE};
    int32_t n;
    do {
        n = SELECTMENU(menu, pc_redraw(MENUCONTROLREDRAW));
        if (n == 1)
            KEYMAPDISPLAY();
        else if (n >= 2 && n <= 4)
            BROWSETEXTFILE(GB, manuals[n]);
    } while (n >= 0);
    DISPOSERPGMENU(menu);
}

void SHOWREP(GEAR* PC) {
    GEAR* pilot = is_live(PC) ? LOCATEPILOT(PC) : nullptr;
    if (!pilot) return;
    // Traits are stored under negative numbers, trait t at -t. One at zero is left out. The sign
    // goes to the description and the number is shown without it: -30 ends in (30).
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
        const int64_t v = NATTVALUE(pilot, NAG_CHARDESCRIPTION, -t);
        if (v != 0)
            DIALOGMSG(PERSONALITYTRAITDESC(t, static_cast<int16_t>(v), true) + " (" +
                      std::to_string(std::llabs(v)) + ")");
    }
}

// The typed line runs with the board's scene as its source. In the text build the display is
// restored before the script starts, also when the entry was left empty and nothing runs.
void DIRECTSCRIPT(GAMEBOARD* GB) {
    if (!GB) return;
    // Running what the player types is the point of this command.
    const std::string line =
        GETSTRINGFROMUSER("NOQCB LVQA 73694", pc_redraw(PCACTIONREDRAW_WO_FLIP));
    if (text_frontend()) GFCOMBATDISPLAY(GB);
    if (line.empty()) return;
    std::string trigger;
    INVOKEEVENT(line, GB, GB->SCENE, trigger);
    if (text_frontend()) GFCOMBATDISPLAY(GB);
}

// Flips the flag that walk_forward reads at each step and clears when stamina is gone. The message
// is chosen after the flip, so it names the new state.
void PCRUNTOGGLE() {
    PC_SHOULD_RUN = !PC_SHOULD_RUN;
    DIALOGMSG(MSGSTRING(PC_SHOULD_RUN ? "RUN_ON" : "RUN_OFF"));
}

// The pointers are cleared before the gear pointer's address is registered, so no value from an
// earlier session is taken along.
void playerturn_init() {
    PCACTIONRD_PC = nullptr;
    PCACTIONRD_GB = nullptr;
    pcredraw_reset();
    ATTACH_SMARTPOINTER("PCACTIONRD_PC: GearPtr", &PCACTIONRD_PC);
    play_services().GETPLAYERINPUT = GETPLAYERINPUT;
}

// Undoes playerturn_init, taking the service away first so that no turn can start during the rest.
// The gear pointer must be detached by the same address it was attached with.
void playerturn_fini() {
    play_services().GETPLAYERINPUT = nullptr;
    DETACH_SMARTPOINTER(&PCACTIONRD_PC);
    PCACTIONRD_PC = nullptr;
    PCACTIONRD_GB = nullptr;
    pcredraw_reset();
}

} // namespace zk
