/*
 * Runs the menu screens through which the player looks after a character, the companions and the
 * war gear. FIELDHQ lists the gears of the board that qualify and opens a view for the chosen one;
 * for a character that is FHQ_THISLANCEMATEWASSELECTED, which hands each choice to training,
 * options, equipment or another action. Both rebuild their menu on each pass, because an action
 * can change what may be offered. Both also fill the PCACTIONRD_ globals before selecting, since
 * the redraw routines take no gear or board as arguments.
 */
#include "game/charview.h"

#include "core/ascii.h"
#include "core/config.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/backpack.h"
#include "game/charcreate.h"
#include "game/partscreens.h"
#include "game/pcredraw.h"
#include "game/pickup.h"
#include "game/playerturn.h"
#include "game/training.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/conversation.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "world/deploy.h"
#include "world/moveexec.h"
#include "world/teams.h"

#include <string>

namespace zk {

namespace {

bool text_build() {
    return text_frontend() != nullptr;
}

std::string named(const std::string& label, const std::string& name) {
    return REPLACEHASH(MSGSTRING(label), name);
}

std::string control_name(uint8_t method) {
    // Every value above 1 shows entry 1, so an odd setting cannot index further into the table.
    return CONTROLTYPENAME[method > 1 ? 1 : method];
}

// The table is read only at 1 to 4; any other setting leaves the label without a value.
std::string burst_name(uint8_t bv) {
    return bv >= 1 && bv <= 4 ? BVTYPENAME[bv] : std::string();
}

// The line a text answer leaves behind: the text builds have no redraw routine and
// repaint the combat screen instead.
constexpr int32_t SPARE_PARTS_PER_MASS = 5;
// Menu value of the order-editing key. Being negative it cannot meet a list position, which starts
// at 1, and it differs from the -1 of EXIT.
constexpr int32_t EDIT_ORDER = -128;

// The side is kept on the gear at the root of the tree: a pilot's is its mecha's.
int16_t team_of(GEAR* g) {
    GEAR* root = FINDROOT(g);
    return static_cast<int16_t>(NATTVALUE(root ? root : g, NAG_LOCATION, NAS_TEAM));
}

int32_t character_id(const GEAR* g) {
    return NATTVALUE(g, NAG_PERSONAL, NAS_CID);
}

bool is_robot(const GEAR* g) {
    return equal_nocase(GEARSATTVALUE(g, "JOB"), "ROBOT");
}

// A scene that belongs to the adventure (not a passing encounter).
bool permanent_scene(GAMEBOARD* gb) {
    return gb && is_live(gb->SCENE) && ISSUBCOM(gb->SCENE);
}

// A view closes when the gear it stands for can no longer act.
bool zombie(GEAR* g) {
    // With the cheat switch off this is false for every gear, so a view then closes only by the
    // player's choice or by an action that ends it.
    return CHEAT_AVOID_ZOMBIE && !GEAROPERATIONAL(g);
}

} // namespace

void SETPLAYOPTIONS(GAMEBOARD* GB, GEAR* PC) {
    const auto msg = [](const char* key) { return I18N_MSGSTRING("SetPlayOptions", key); };
    int32_t last = 1;
    int32_t n;
    do {
        // The menu is built anew on each pass because its labels show the settings the previous
        // choice has just changed.
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                      Area(text_build() ? ZONE_MENU2 : ZONE_CENTERMENU));
        ADDRPGMENUITEM(menu, msg("Mecha Control") + control_name(CONTROLMETHOD), 1);
        ADDRPGMENUITEM(menu, msg("Chara Control") + control_name(CHARACTERMETHOD), 5);
        ADDRPGMENUITEM(menu, msg("Explore Control") + control_name(WORLDMAPMETHOD), 6);
        ADDRPGMENUITEM(menu, msg("Ballistic Wpn BV") + burst_name(DEFBALLISTICBV), 2);
        ADDRPGMENUITEM(menu, msg("Energy Wpn BV") + burst_name(DEFBEAMGUNBV), 3);
        ADDRPGMENUITEM(menu, msg("Missile BV") + burst_name(DEFMISSILEBV), 4);
        if (text_build()) {
            // The cell screens have no transparency, mini-map or names over heads.
            ADDRPGMENUITEM(
                menu, msg(ACCESSIBILITY_ON ? "Disable Accessibility+" : "Enable Accessibility+"),
                10);
        } else {
            ADDRPGMENUITEM(
                menu, msg(USE_ALPHA_BLENDING ? "Enable Transparency" : "Disable Transparency"), 7);
            ADDRPGMENUITEM(menu, msg(DISPLAY_MINI_MAP ? "Enable Mini-Map" : "Disable Mini-Map"), 8);
            ADDRPGMENUITEM(
                menu, msg(NAMES_ABOVE_HEADS ? "Enable Name Display" : "Disable Name Display"), 9);
        }
        ADDRPGMENUITEM(menu, msg("Exit"), -1);
        // Puts the cursor back on the option used last, so that repeated presses step through its
        // values.
        SETITEMBYVALUE(menu, last);
        if (text_build()) CMESSAGE(msg("prefrences"), Area(ZONE_MENU1), ColourName::NEUTRALGREY);
        n = SELECTMENU(menu, pc_redraw(CENTERMENUREDRAW));
        DISPOSERPGMENU(menu);
        if (n != -1) last = n;
        // A new input style applies from the gear's next call, one second on.
        const auto switch_method = [&](uint8_t& method) {
            // Flips between 0 and 1; a setting above 1 goes back to 0.
            method = method == 0 ? 1 : 0;
            WAITAMINUTE(GB, PC, 1);
        };
        switch (n) {
        case 1:
            switch_method(CONTROLMETHOD);
            break;
        case 5:
            switch_method(CHARACTERMETHOD);
            break;
        case 6:
            switch_method(WORLDMAPMETHOD);
            break;
        case 2:
            // Only two settings are offered: 1 becomes 4, and anything else returns to 1.
            DEFBALLISTICBV = DEFBALLISTICBV == 1 ? 4 : 1;
            break;
        case 3:
            DEFBEAMGUNBV = DEFBEAMGUNBV == 1 ? 4 : 1;
            break;
        case 4:
            // Steps 1, 2, 3, 4 and back to 1; a value above 4 also restarts at 1.
            DEFMISSILEBV = DEFMISSILEBV >= 4 ? 1 : DEFMISSILEBV + 1;
            break;
        case 7:
            USE_ALPHA_BLENDING = !USE_ALPHA_BLENDING;
            break;
        case 8:
            DISPLAY_MINI_MAP = !DISPLAY_MINI_MAP;
            break;
        case 9:
            NAMES_ABOVE_HEADS = !NAMES_ABOVE_HEADS;
            break;
        case 10:
            ACCESSIBILITY_ON = !ACCESSIBILITY_ON;
            break;
        default:
            break;
        }
    } while (n != -1);
}

void FHQ_RENAME(GAMEBOARD* GB, GEAR* NPC) {
    ask_gear_name(GB, NPC, pc_redraw(PCACTIONREDRAW_WO_FLIP));
}

void FHQ_REDESIG(GAMEBOARD* GB, GEAR* MEK) {
    ask_gear_designation(GB, MEK, pc_redraw(PCACTIONREDRAW_WO_FLIP));
}

// Collects the texts of the adventure's attributes that begin with HISTORY, in either letter case,
// and pages through them. The adventure is the root above the current scene. With no such
// attribute nothing is shown. The collected list belongs to this function and is disposed once it
// has been read.
void BROWSEPERSONALHISTORY(GAMEBOARD* GB, GEAR* PC) {
    if (!GB) return;
    GEAR* adventure = FINDROOT(GB->SCENE);
    if (!adventure) return;
    SATT* lines = nullptr;
    for (SATT* s = adventure->SA; s; s = s->NEXT)
        if (s->INFO.size() >= 7 && equal_nocase(s->INFO.substr(0, 7), "HISTORY"))
            STORESATT(lines, RETRIEVEASTRING(s->INFO));
    if (!lines) return;
    PCACTIONRD_GB = GB;
    MORETEXT(lines, 1, pc_redraw(page_redraw));
    DISPOSESATT(lines);
    if (TextFrontEnd* text = text_frontend())
        if (is_live(PC)) text->DISPLAYGEARINFO(PC, GB, Area(ZONE_INFO), false);
}

void FHQ_REJOIN(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    if (!GB || !is_live(NPC)) return;
    // The count must be strictly below the limit before one more joins: with a limit of 3, two
    // present leave room and three do not.
    if (LANCEMATESPRESENT(GB) < LANCEMATEPOINTS(PC)) {
        DIALOGMSG(named("REJOIN_OK", GEARNAME(NPC)));
        ADDLANCEMATE(GB, NPC);
    } else {
        DIALOGMSG(named("REJOIN_DontWant", GEARNAME(NPC)));
    }
}

// Turns a companion into spare parts carried by PC. The companion must stand in the board's own
// list, since it is removed from there, and the caller must not use NPC afterwards.
void FHQ_DISASSEMBLE(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    if (!GB || !is_live(NPC) || !is_live(PC) || !ISFOUNDALONGTRACK(GB->MEKS, NPC)) return;
    SHAKEDOWN(GB, NPC, static_cast<int>(NATTVALUE(NPC, NAG_LOCATION, NAS_X)),
              static_cast<int>(NATTVALUE(NPC, NAG_LOCATION, NAS_Y)));
    DIALOGMSG(named("FHQ_DIS_Doing", GEARNAME(NPC)));
    // Name and mass are both read before REMOVEGEAR, because the gear is gone after it. The mass
    // is taken after SHAKEDOWN, so it is that of the gear as the shakedown left it.
    const int64_t mass = GEARMASS(NPC);
    REMOVEGEAR(GB->MEKS, NPC);
    if (GEAR* parts = LOADNEWSTC("SPAREPARTS-1")) {
        // The product is formed in 64 bits and capped before it is narrowed to the 16-bit V: a
        // mass of 100 gives 500, while 7000 would give 35000 and is held at 32767.
        parts->V = static_cast<int16_t>(std::min<int64_t>(mass * SPARE_PARTS_PER_MASS, 32767));
        INSERTINVCOM(PC, parts);
    }
}

// Spends a companion's free experience on random skill raises until no known skill is affordable,
// then replaces it by a grown form if it is due one. NPC is a reference because that replacement
// removes the old gear: on return it names the one that remains.
void AUTOTRAINING(GAMEBOARD* GB, GEAR*& NPC) {
    if (!is_live(NPC)) return;
    bool trained = false;
    for (bool raised = true; raised;) {
        raised = false;
        // Worked out again on each pass, since the raise before it has added to the spent
        // experience.
        const int64_t free = int64_t{NATTVALUE(NPC, NAG_EXPERIENCE, NAS_TOTALXP)} -
                             NATTVALUE(NPC, NAG_EXPERIENCE, NAS_SPENTXP);
        const auto affordable = [&](int s) {
            const int32_t level = NATTVALUE(NPC, NAG_SKILL, s);
            // A skill at level 0 does not qualify, so this training deepens known skills and
            // teaches no new ones.
            return level > 0 && SKILLADVCOST(NPC, static_cast<int16_t>(level)) <= free;
        };
        int count = 0;
        for (int s = 1; s <= NUMSKILL; ++s)
            if (affordable(s)) ++count;
        if (count == 0) break;
        // Picks evenly among the affordable skills by counting down k over them. With three
        // affordable and k = 1, the first lowers k to 0 and is passed over, and the second is
        // raised. Unaffordable skills do not touch k, because the test stops before the decrement.
        int k = Random(count);
        for (int s = 1; s <= NUMSKILL && !raised; ++s) {
            if (!affordable(s) || k-- > 0) continue;
            const int32_t level = NATTVALUE(NPC, NAG_SKILL, s);
            // Charges the price of the level held before the raise, the same figure that
            // affordable compared with the free experience.
            ADDNATT(NPC, NAG_EXPERIENCE, NAS_SPENTXP,
                    SKILLADVCOST(NPC, static_cast<int16_t>(level)));
            SETNATT(NPC, NAG_SKILL, s, int64_t{level} + 1);
            DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("AUTOTRAIN_LEARN"), GEARNAME(NPC), skill_name(s)));
            raised = trained = true;
        }
    }
    const int32_t evolve_at = NATTVALUE(NPC, NAG_GEAROPS, NAS_EVOLVEAT);
    // Total experience must exceed the threshold, not just reach it. The gear must also be a root
    // in the board's list, because the grown form takes its place there.
    if (GB && evolve_at > 0 && evolve_at < NATTVALUE(NPC, NAG_EXPERIENCE, NAS_TOTALXP) &&
        !NPC->PARENT && ISFOUNDALONGTRACK(GB->MEKS, NPC)) {
        const std::string pool = GEARSATTVALUE(NPC, "GENEPOOL");
        int count = 0;
        const auto fits = [&](GEAR* c) {
            return is_live(c) && !pool.empty() &&
                   equal_nocase(GEARSATTVALUE(c, "GENEPOOL"), pool) && c->V > NPC->V;
        };
        for (GEAR* c = WMONLIST; c; c = c->NEXT)
            if (fits(c)) ++count;
        if (count > 0) {
            int k = Random(count);
            GEAR* form = nullptr;
            // The same filter and order as the counting loop, so k, which is below count, is sure
            // to reach a form: k = 0 takes the first fit, k = 1 the second.
            for (GEAR* c = WMONLIST; c && !form; c = c->NEXT)
                if (fits(c) && k-- == 0) form = c;
            const int x = static_cast<int>(NATTVALUE(NPC, NAG_LOCATION, NAS_X));
            const int y = static_cast<int>(NATTVALUE(NPC, NAG_LOCATION, NAS_Y));
            SHAKEDOWN(GB, NPC, x, y);
            GEAR* grown = CLONEGEAR(form);
            // Both totals move together, which keeps the unspent remainder: 900 earned and 700
            // spent still leave 200.
            for (int16_t slot : {NAS_SPENTXP, NAS_TOTALXP})
                SETNATT(grown, NAG_EXPERIENCE, slot, NATTVALUE(NPC, NAG_EXPERIENCE, slot));
            // Team and position must be on the clone before DEPLOYMEK puts it on the board.
            for (int16_t slot : {NAS_TEAM, NAS_X, NAS_Y})
                SETNATT(grown, NAG_LOCATION, slot, NATTVALUE(NPC, NAG_LOCATION, slot));
            SETNATT(grown, NAG_PERSONAL, NAS_CID, character_id(NPC));
            SETNATT(grown, NAG_CHARDESCRIPTION, NAS_CHARTYPE,
                    NATTVALUE(NPC, NAG_CHARDESCRIPTION, NAS_CHARTYPE));
            DEPLOYMEK(GB, grown, true);
            // Announced before the clone takes over the old name; afterwards both halves of the
            // message would read the same.
            DIALOGMSG(
                REPLACEHASH(I18N_MSGSTRING("AUTOTRAIN", "EVOLVE"), GEARNAME(NPC), GEARNAME(grown)));
            SETSATT(grown, "name <" + GEARNAME(NPC) + ">");
            GEARUP(grown);
            // Keeps the better level of the two for each skill: old 5 against new 3 gives 5, old 2
            // against new 4 stays 4.
            for (int s = 1; s <= NUMSKILL; ++s)
                if (NATTVALUE(NPC, NAG_SKILL, s) > NATTVALUE(grown, NAG_SKILL, s))
                    SETNATT(grown, NAG_SKILL, s, NATTVALUE(NPC, NAG_SKILL, s));
            // The old gear goes last, when nothing more has to be copied from it, and NPC is moved
            // to the clone at once so that the caller's next use is valid.
            REMOVEGEAR(GB->MEKS, NPC);
            NPC = grown;
            trained = true;
        }
    }
    // Shown only when neither a skill was raised nor a new form taken.
    if (!trained) DIALOGMSG(named("AUTOTRAIN_FAIL", GEARNAME(NPC)));
}

void FHQ_THISLANCEMATEWASSELECTED(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, bool ALLOWFHQ) {
    if (!is_live(PC) || !is_live(NPC) || !GB) return;
    const bool text = text_build();
    int32_t last = 1;
    bool leave = false;
    while (!leave) {
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                      Area(text ? ZONE_MENU : ZONE_CHARVIEWMENU));
        const auto add = [&](const char* label, int32_t value) {
            ADDRPGMENUITEM(menu, MSGSTRING(label), value);
        };
        // Read afresh on each pass: rejoining changes the team, and automatic training may have
        // put another gear in NPC.
        const int16_t team = team_of(NPC);
        const bool person = character_id(NPC) != 0;
        if (ISSAFEAREA(GB) || ONTHEMAP(NPC)) add("FHQ_LMV_Equip", 1);
        add("FHQ_LMV_Train", 2);
        if (team == NAV_DEFPLAYERTEAM) {
            add("FHQ_SelectMecha", 4);
            add("PCVIEW_Injuries", 9);
            // FIELDHQ passes false here, so a view opened from its list does not offer to open the
            // list again inside itself.
            if (ALLOWFHQ) add("PCVIEW_FieldHQ", 10);
            add("PCVIEW_SetOptions", 11);
            add("HELP_PersonalHistory", 12);
            // The cell screens have no colours or sprites to pick.
            if (!text) add("PCVIEW_SetColor", 13);
            if (!text && (CHEAT_SELECTSPRITE || NPC->G == GG_CHARACTER))
                add("PCVIEW_SetSprite", 14);
        } else {
            if (person) add("FHQ_SelectMecha", 4);
            if (!person || is_robot(NPC)) {
                add("FHQ_Rename", 5);
                add("FHQ_Redesig", 15);
            }
            // For gears without a character id that are not on the companions' team at present;
            // FIELDHQ lists such strays by their character type.
            if (!person && team != NAV_LANCEMATETEAM) add("FHQ_Rejoin", 6);
            // Dismissal needs a current companion on the map, in a safe area of a permanent scene.
            if (permanent_scene(GB) && ISSAFEAREA(GB) && ONTHEMAP(NPC) && team == NAV_LANCEMATETEAM)
                add("FHQ_LMV_Dismiss", 3);
            if (!person && is_robot(NPC)) add("FHQ_Disassemble", 7);
            if (!text && CHEAT_SELECTSPRITE) add("PCVIEW_SetSprite", 14);
        }
        add("FHQ_PartViewer", 8);
        add("EXIT", -1);
        if (CHEAT_FIELDHQ_ADDMENUKEY) ALPHAKEYMENU(menu);
        SETITEMBYVALUE(menu, last);
        PCACTIONRD_PC = NPC;
        PCACTIONRD_GB = GB;
        PCACTIONRD_CAPTION.clear();
        if (TextFrontEnd* t = text_frontend()) {
            t->DISPLAYGEARINFO(NPC, GB, Area(ZONE_INFO), false);
            if (CHEAT_ASCII_DISPLAY_CHARACTERDISPLAY)
                CHARACTERDISPLAY(NPC, GB, Area(ZONE_CHARVIEWCHAR));
        }
        const int32_t n = SELECTMENU(menu, pc_redraw(THISLANCEMATEWASSELECTEDREDRAW));
        DISPOSERPGMENU(menu);
        if (n != -1) last = n;
        switch (n) {
        case 1:
            LANCEMATEBACKPACK(GB, PC, NPC);
            break;
        case 2:
            // The player's own character is always trained by hand, even with an id of 0; only
            // other gears without an id train themselves.
            if (NPC == PC || person)
                DOTRAINING(GB, NPC);
            else
                AUTOTRAINING(GB, NPC);
            break;
        case 3:
            REMOVELANCEMATE(GB, NPC);
            DIALOGMSG(named("FHQ_LMV_Removed", GEARNAME(NPC)));
            leave = true;
            break;
        case 4:
            FHQ_SELECTMECHAFORPILOT(GB, NPC);
            break;
        case 5:
            FHQ_RENAME(GB, NPC);
            break;
        case 6:
            FHQ_REJOIN(GB, PC, NPC);
            break;
        case 7:
            FHQ_DISASSEMBLE(GB, PC, NPC);
            leave = true; // the companion is gone
            break;
        case 8:
            MECHAPARTBROWSER(NPC, pc_redraw(page_redraw));
            break;
        case 9:
            INJURYVIEWER(NPC, pc_redraw(CHARVIEWREDRAW));
            // Holds the injury page until a key is pressed, before the loop draws the menu again.
            RPGKEY();
            break;
        case 10:
            FIELDHQ(GB, NPC);
            break;
        case 11:
            SETPLAYOPTIONS(GB, NPC);
            break;
        case 12:
            BROWSEPERSONALHISTORY(GB, NPC);
            break;
        case 13:
            SELECTCOLORS(NPC, pc_redraw(CHARVIEWREDRAW));
            break;
        case 14:
            // Set only while the sprite is being picked, then cleared so that later redraws do not
            // go on using it.
            PCACTIONRD_SPRITE = NPC;
            SELECTSPRITE(NPC, pc_redraw(CHARVIEWREDRAW));
            PCACTIONRD_SPRITE = nullptr;
            break;
        case 15:
            FHQ_REDESIG(GB, NPC);
            break;
        default:
            break;
        }
        // The order of the tests matters: after a disassembly leave is already true, so zombie is
        // not asked about a gear that has been removed.
        if (n == -1 || (!leave && zombie(NPC))) leave = true;
    }
    if (text) GFCOMBATDISPLAY(GB);
}

void FIELDHQ(GAMEBOARD* GB, GEAR* PC) {
    if (!is_live(PC) || !GB) return;
    const bool text = text_build();
    int32_t last_value = 0;
    int16_t last_top = 0;
    int32_t n;
    do {
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                      Area(text ? ZONE_MENU : ZONE_FHQMENU));
        int32_t position = 0;
        for (GEAR* g = GB->MEKS; g; g = g->NEXT) {
            if (!is_live(g)) continue;
            // Counts every live gear, listed or not, because live_gear_at later turns the number
            // back into a gear. If the first live gear does not qualify and the second does, the
            // first menu line carries 2.
            ++position;
            const bool mate = team_of(g) == NAV_LANCEMATETEAM;
            const bool stray = NATTVALUE(g, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTLANCEMATE &&
                               character_id(g) == 0;
            const bool wargear = g->G != GG_CHARACTER && team_of(g) == NAV_DEFPLAYERTEAM;
            if (mate || stray || wargear)
                ADDRPGMENUITEM(menu, LANCEMATEMENUNAME(GB->MEKS, g), position);
        }
        // Sorting moves the lines but not their values, so a choice still finds its gear. EXIT is
        // added afterwards and thus stays at the bottom.
        if (!CHEAT_FIELDHQ_MECHA_NOSORT) RPMSORTALPHA(menu);
        ADDRPGMENUITEM(menu, MSGSTRING("EXIT"), -1);
        ALPHAKEYMENU(menu);
        if (CHEAT_FIELDHQ_MECHA_KEEPPOSITION && last_value > 0) {
            // What is kept is a list position, not a gear: if the list has changed meanwhile, the
            // cursor lands on whichever gear now has that number.
            SETITEMBYVALUE(menu, last_value);
            menu->TOPITEM = last_top;
        }
        if (CHEAT_MENUORDER_EDIT)
            ADDRPGMENUKEY(menu, static_cast<char>(KEYMAP[KMC_EDITMENUORDER].KCODE), EDIT_ORDER);
        PCACTIONRD_GB = GB;
        PCACTIONRD_SOURCE = GB->MEKS;
        PCACTIONRD_PC = PC;
        PCACTIONRD_MENU = menu;
        PCACTIONRD_CAPTION = MSGSTRING("FIELDHQ_TITLE");
        n = SELECTMENU(menu, pc_redraw(FIELDHQREDRAW));
        // The redraw globals let go of the menu before it is disposed below, so that no later
        // redraw reaches a freed one.
        PCACTIONRD_MENU = nullptr;
        PCACTIONRD_MENUMEK = nullptr;
        PCACTIONRD_CAPTION.clear();
        last_top = menu->TOPITEM;
        // The order key returns a negative value, so the highlighted line is remembered instead.
        // This and the scroll position must be read while the menu still exists.
        last_value = n > 0 ? n : CURRENTMENUITEMVALUE(menu);
        const int32_t highlighted = CURRENTMENUITEMVALUE(menu);
        DISPOSERPGMENU(menu);
        if (n == EDIT_ORDER) {
            if (GEAR* g = live_gear_at(GB->MEKS, highlighted))
                SWAPMENU_NOPARENT(GB->MEKS, Area(ZONE_MENU), g);
        } else if (n > 0) {
            if (GEAR* g = live_gear_at(GB->MEKS, n)) {
                if (g->G == GG_CHARACTER)
                    FHQ_THISLANCEMATEWASSELECTED(GB, PC, g, false);
                else
                    FHQ_THISWARGEARWASSELECTED(GB, GB->MEKS, PC, g);
            }
        }
    } while (n != -1 && !zombie(PC));
}

// The way in from play: in the text builds it repaints the map and the gear panel that the
// headquarters screens have covered.
void PCFIELDHQ(GAMEBOARD* GB, GEAR* PC) {
    if (!is_live(PC) || !GB) return;
    FIELDHQ(GB, PC);
    if (TextFrontEnd* text = text_frontend()) {
        GFCOMBATDISPLAY(GB);
        text->DISPLAYGEARINFO(PC, GB, Area(ZONE_INFO), false);
    }
}

} // namespace zk
