/*
 * Runs the headquarters of a unit: HQMAIN loops over a main menu and hands each choice to a screen
 * that shows, trades, repairs, hires or dismisses. The unit is a tree with its characters in
 * SUBCOM and its mecha and junk in INVCOM, and its money is a numeric attribute on the unit
 * itself. Roster menus carry positions counted over the live siblings of a list, which
 * RETRIEVEGEARSIB turns back into gears, so a menu is only good until its list changes. Drawing
 * takes the unit from g_hq_unit, which HQMAIN must set before a menu is run. Work that belongs to
 * the world or to other screens goes through the g_services table, whose entries may be empty.
 */
#include "game/braskhq.h"

#include "core/config.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/hooktables.h"
#include "core/keymap.h"
#include "core/mbcs.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/texutil.h"
#include "frontend/menus.h"
#include "game/braskbattle.h"
#include "game/charfile.h"
#include "game/savefiles.h"
#include "game/unitfile.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/board.h"
#include "world/combatloop.h"
#include "world/deploy.h"
#include "world/monsters.h"
#include "world/randmap.h"
#include "world/teams.h"

#include <algorithm>
#include <cstdio>

namespace zk {

namespace {

// The skill number handed to SKILLVALUE when a price is worked out.
constexpr int SHOPPING = 21;
// Roster values above zero are positions, so this command needs a negative value, and one that
// differs from JUNK and from the -1 of the exit lines.
constexpr int32_t EDIT_ORDER = -128;
// All junk lines share this value and so name no gear. Callers that accept only values above zero
// turn them down together with the line of an empty roster.
constexpr int32_t JUNK = -1;

// HQ main menu values.
constexpr int32_t HQ_EXIT = 0;
constexpr int32_t HQ_MECHA = 1;
constexpr int32_t HQ_PURCHASE = 2;
constexpr int32_t HQ_HIRE = 3;
constexpr int32_t HQ_CREATE = 4;
constexpr int32_t HQ_PILOTS = 5;
constexpr int32_t HQ_COMBAT = 6;
constexpr int32_t HQ_LOG = 7;

// The world's routines.
BraskServices world_services() {
    // Only the world's routines are filled in here. The backpack, renaming, part editor, colour,
    // training and order screens are not set, which is why their callers test the entry before
    // using it.
    BraskServices s;
    s.FINDPILOTSMECHA = [](GEAR* list, GEAR* pilot) { return zk::FINDPILOTSMECHA(list, pilot); };
    s.ASSOCIATEPILOTMEK = [](GEAR* list, GEAR* pilot, GEAR* mecha) {
        zk::ASSOCIATEPILOTMEK(list, pilot, mecha);
    };
    s.EXTRACTPILOT = [](GEAR* mecha) { return zk::EXTRACTPILOT(mecha); };
    s.RANDOMMAP = [](GEAR* scene) { return zk::RANDOMMAP(scene); };
    s.DEPLOYMEK = [](GAMEBOARD* gb, GEAR* mecha, GEAR* pilot, int team) {
        zk::DEPLOYMEK(gb, mecha, pilot, team);
    };
    s.GENERATEMECHALIST = [](int32_t value) { return zk::GENERATEMECHALIST(value); };
    s.SELECTENEMYFORCES = [](GAMEBOARD* gb, SATT* list, int32_t value) {
        zk::SELECTENEMYFORCES(gb, list, value);
    };
    // The list is read at each call and not when the table is built, because the table is built
    // during static initialization.
    s.STANDARD_PARAM_LIST = [] { return zk::STANDARD_PARAM_LIST; };
    s.COMBATMAIN = [](CAMPAIGN* camp) { return int{zk::COMBATMAIN(camp)}; };
    return s;
}

BraskServices g_services = world_services();
// The registration happens as a side effect of initializing this flag. It stands after g_services
// because statics of one source file are initialized in the order they are written.
const bool g_services_registered = register_hooks<BraskServices>(
    "BraskServices", []() -> const BraskServices& { return g_services; },
    {ZK_HOOK(BraskServices, FINDPILOTSMECHA), ZK_HOOK(BraskServices, ASSOCIATEPILOTMEK),
     ZK_HOOK(BraskServices, EXTRACTPILOT), ZK_HOOK(BraskServices, RANDOMMAP),
     ZK_HOOK(BraskServices, DEPLOYMEK), ZK_HOOK(BraskServices, GENERATEMECHALIST),
     ZK_HOOK(BraskServices, SELECTENEMYFORCES), ZK_HOOK(BraskServices, COMBATMAIN),
     ZK_HOOK(BraskServices, STANDARD_PARAM_LIST), ZK_HOOK(BraskServices, REALBACKPACK),
     ZK_HOOK(BraskServices, RENAME_MECHA), ZK_HOOK(BraskServices, MECHAPARTEDITOR),
     ZK_HOOK(BraskServices, SELECTCOLORS), ZK_HOOK(BraskServices, DOTRAINING),
     ZK_HOOK(BraskServices, SWAPMENU)});

// The unit the headquarters redraw shows.
GEAR* g_hq_unit = nullptr;

// The caller owns the menu and must dispose of it, unless it passes it to pick_from_roster, which
// does so itself.
RPGMENU* hq_menu(Zone zone) {
    return CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, zone);
}

std::string text(const char* group, const char* key) {
    return I18N_MSGSTRING(group, key);
}

// Saves the unit, offering the save again after a failure until it works or the
// player gives up (and is told that the unit's latest changes are not saved).
bool save_unit(GEAR* unit) {
    return save_or_give_up([unit] { return SAVEUNIT(unit); }, text("HQMain", "Not saved"));
}

// A message with its first "#" as the name and its second as the number; "#1" and
// "#2" where the message numbers them.
std::string name_and_number(const std::string& msg, const std::string& name, int64_t n) {
    // With "Sell # for $#", the name Rex and 500, the first pass gives "Sell Rex for $#" and the
    // second "Sell Rex for $500". Numbered marks are filled in one call, so a translation may put
    // the number before the name.
    if (msg.find("#1") != std::string::npos) return REPLACEHASH(msg, name, BSTR(n));
    return REPLACEHASH(REPLACEHASH(msg, name), BSTR(n));
}

int32_t credits(GEAR* unit) {
    return NATTVALUE(unit, NAG_EXPERIENCE, NAS_CREDITS);
}

int32_t clamp32(int64_t v) {
    // The comparison is done in 64 bits and only the result is narrowed, so a value that is too
    // large ends at the limit instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(v, V_MIN, V_MAX));
}

// The key bound to a key-map command as a hot key; an unbound command adds none.
void add_command_key(RPGMENU* menu, int command, int16_t value) {
    if (const uint8_t key = KEYMAP[command].KCODE)
        ADDRPGMENUKEY(menu, static_cast<char>(key), value);
}

Redraw hq_redraw() {
    return gfx_frontend() ? Redraw(HQDISPLAYREDRAW) : Redraw();
}

// Behind a page that covers the screen: the headquarters' lists would show around its
// edges, so nothing stands behind it.
Redraw hq_page_redraw() {
    return gfx_frontend() ? Redraw([] { CLRSCREEN(); }) : Redraw();
}

// The headquarters is drawn once before a menu in the text builds and behind it in
// the graphical one.
int32_t run_hq_menu(RPGMENU* menu) {
    // The unit comes from g_hq_unit and not from the caller, so the screens that use this depend
    // on HQMAIN having set it.
    if (!gfx_frontend()) UPDATEHQDISPLAY(g_hq_unit);
    return SELECTMENU(menu, hq_redraw());
}

// The hire question beside the character's sheet, where the rosters stand: the
// player sees whom the file holds before taking them in.
int32_t ask_to_hire(GEAR* unit, RPGMENU* confirm, GEAR* list) {
    GEAR* pc = list;
    // Looks for the first live character, since the loaded list may start with something else.
    // With none to show, the plain question is asked without a sheet.
    while (pc && (!is_live(pc) || pc->G != GG_CHARACTER))
        pc = pc->NEXT;
    if (!pc) return run_hq_menu(confirm);
    const std::string question = REPLACEHASH(text("AddPilotToUnit", "Hire Question"), GEARNAME(pc));
    if (GfxFrontEnd* gfx = gfx_frontend()) {
        DIALOGMSG(question);
        // The sheet takes the place of the rosters and the main menu, none of which
        // shows through it.
        const Rect pilots = gfx->GETRECT(ZONE_HQPILOTS), menu = gfx->GETRECT(ZONE_HQMENU);
        // The sheet runs from the left edge of the pilots to the right edge of the menu: with
        // pilots at x 10 and a menu at x 300 that is 200 wide, the width is 300 + 200 - 10 = 490.
        const Rect sheet{pilots.x, pilots.y, menu.x + menu.w - pilots.x, pilots.h};
        // The redraw runs while the menu waits, so it holds its own copies of the pointers and the
        // rectangle. The list that pc belongs to must stay alive until SELECTMENU returns. The
        // general display is set up first, as the sheet is painted over it.
        return SELECTMENU(confirm, [gfx, unit, pc, sheet] {
            SETUPHQDISPLAY();
            gfx->INFOBOX(sheet);
            CHARACTERDISPLAY(pc, nullptr, Area(sheet));
            gfx->INFOBOX(gfx->GETRECT(ZONE_HQMENU2));
            gfx->INFOBOX(gfx->GETRECT(ZONE_HQMENU3));
            // The credits are drawn here as well because this redraw does not go through
            // UPDATEHQDISPLAY.
            CMESSAGE('$' + BSTR(credits(unit)), ZONE_HQMENU3, ColourName::PLAYERBLUE);
        });
    }
    // The rosters are drawn first and the map zone is cleared after them, so that the sheet is not
    // written over their text.
    UPDATEHQDISPLAY(unit);
    CLRZONE(Area(ZONE_MAP));
    CHARACTERDISPLAY(pc, nullptr, Area(ZONE_MAP));
    DIALOGMSG(question);
    const int32_t n = SELECTMENU(confirm);
    // The rosters come back where the sheet stood.
    CLRZONE(Area(ZONE_MAP));
    return n;
}

// One pick from a roster menu shown under the actions. An empty roster says so in its
// one line: a menu with nothing in it would wait unseen for a key, and in the text
// builds this zone covers the messages.
int32_t pick_from_roster(RPGMENU* roster, const std::string& empty) {
    // The value -1 makes the line harmless to pick, since callers act only on values above zero.
    if (roster->NUMITEM < 1) ADDRPGMENUITEM(roster, empty, -1);
    // A roster may have been built for another zone, as CREATEHQMECHAMENU does, and is moved here
    // before it is shown.
    roster->MENU_ZONE = ZONE_HQMENU2;
    const int32_t n = run_hq_menu(roster);
    // The roster is used up by this call, so callers can build it in the argument and keep no
    // pointer to it.
    DISPOSERPGMENU(roster);
    return n;
}

void add_alpha_keys(RPGMENU* menu, bool option) {
    if (option) ALPHAKEYMENU(menu);
}

// True, with a message, when the screen or operation is not installed.
template <typename F> bool missing(const F& service) {
    // The sense is inverted: callers write !missing(...) to go on, and the message has then
    // already been given when they do not.
    if (service) return false;
    DIALOGMSG(text("HQMain", "Not available"));
    return true;
}

bool same_name(const std::string& a, const std::string& b) {
    // Equal lengths turn a match of the beginning into a match of the whole name, so "Ann" does
    // not stand for "Anna".
    return a.size() == b.size() && HEADMATCHESSTRING(a, b);
}

// Runs one of the other screens on the unit's gears joined into one list and sorts
// them back afterwards.
void on_joined_list(GEAR* unit, bool components_first,
                    const std::function<void(GEAR*& list)>& screen) {
    GEAR* list = components_first ? unit->SUBCOM : unit->INVCOM;
    GEAR* rest = components_first ? unit->INVCOM : unit->SUBCOM;
    // Both lists are taken off the unit before they are joined, so no gear hangs on the unit and
    // on the joined list at once while the screen runs.
    unit->SUBCOM = nullptr;
    unit->INVCOM = nullptr;
    APPENDGEAR(list, rest);
    // The list goes by reference because the screen may take out or add gears, its head included.
    // What it leaves there is what returns to the unit.
    screen(list);
    DETACHMEKCHAR(unit, list);
}

void assign(GEAR* unit, GEAR* pilot, GEAR* mecha) {
    // Covers a position that RETRIEVEGEARSIB could not resolve as well as a gear that is no longer
    // live.
    if (!is_live(pilot) || !is_live(mecha)) return;
    if (missing(g_services.ASSOCIATEPILOTMEK)) return;
    g_services.ASSOCIATEPILOTMEK(unit->INVCOM, pilot, mecha);
}

} // namespace

// Hands out the table itself and not a copy, so an entry set through this reference is the one the
// headquarters calls next.
BraskServices& brask_services() {
    return g_services;
}

// A mecha knows its pilot only by the name in its "pilot" attribute, which is compared with the
// NAME attribute and the display name of each live character. If two characters share the name,
// the first in SUBCOM is taken. A lookup can change data: a name that matches nobody is wiped from
// the mecha, so even drawing the mecha roster clears such links.
GEAR* FINDMECHASPILOT(GEAR* UNIT, GEAR* MEK) {
    if (!is_live(UNIT) || !is_live(MEK)) return nullptr;
    const std::string name = GEARSATTVALUE(MEK, "pilot");
    // A mecha without a pilot returns here and never reaches the write at the end.
    if (name.empty()) return nullptr;
    for (GEAR* c = UNIT->SUBCOM; c; c = c->NEXT) {
        if (!is_live(c) || c->G != GG_CHARACTER) continue;
        const std::string own = GEARSATTVALUE(c, "NAME");
        if (same_name(name, own) || same_name(name, GEARNAME(c))) return c;
    }
    SETSATT(MEK, "pilot <>");
    return nullptr;
}

namespace {

// The unit's characters for a menu in the zone, " +" marking one who has a mecha. A
// text menu cuts its lines at its edge, and a line on its last row one cell before it:
// a long name is cut instead, so that the mark stays in sight.
RPGMENU* pilot_menu(GEAR* UNIT, Zone zone) {
    RPGMENU* menu = hq_menu(zone);
    // One column is kept free at the edge and three more when letter keys are on. A width of 20
    // leaves 19, or 16 with keys, and the " +" mark then leaves 14 for the name.
    const int room = MENUWIDTH(menu) - 1 - (CHEAT_BRASKMODE_PILOTSMENU_ADDMENUKEY ? 3 : 0);
    int32_t pos = 0;
    for (GEAR* c = UNIT ? UNIT->SUBCOM : nullptr; c; c = c->NEXT) {
        if (!is_live(c)) continue;
        // Counted before the kind is tested, so a live gear that is not shown still uses up a
        // number: a character, another gear and a character give the values 1 and 3.
        ++pos;
        if (c->G != GG_CHARACTER) continue;
        // Without an installed FINDPILOTSMECHA the roster is still built, just with no marks.
        const bool pilots =
            g_services.FINDPILOTSMECHA && g_services.FINDPILOTSMECHA(UNIT->INVCOM, c);
        const std::string mark = pilots ? " +" : "";
        std::string name = GEARNAME(c);
        const int for_name = room - int(mark.size());
        // Only the text builds cut names. The width is measured in columns and the cut in bytes,
        // so a multibyte character is not split. A zone too narrow for any name leaves it whole.
        if (!gfx_frontend() && for_name > 0 && WIDTHMBCHARSTR(name) > for_name)
            name.resize(size_t(MBCHARTRIMEDLENGTH(name, int16_t(for_name))));
        ADDRPGMENUITEM(menu, name + mark, pos);
    }
    if (CHEAT_MENUORDER_EDIT) add_command_key(menu, KMC_EDITMENUORDER, EDIT_ORDER);
    add_alpha_keys(menu, CHEAT_BRASKMODE_PILOTSMENU_ADDMENUKEY);
    return menu;
}

} // namespace

RPGMENU* CREATEHQPILOTMENU(GEAR* UNIT) {
    return pilot_menu(UNIT, ZONE_HQPILOTS);
}

RPGMENU* CREATEHQMECHAMENU(GEAR* UNIT) {
    RPGMENU* menu = hq_menu(ZONE_HQMECHA);
    int32_t pos = 0;
    for (GEAR* m = UNIT ? UNIT->INVCOM : nullptr; m; m = m->NEXT) {
        if (!is_live(m)) continue;
        // Junk takes a number here although its line carries JUNK instead: mecha, junk, mecha give
        // the values 1, -1 and 3, which keeps the third gear reachable by its true position.
        ++pos;
        if (m->G == GG_MECHA) {
            // This lookup also wipes the name of a pilot who is no longer in the unit.
            GEAR* pilot = FINDMECHASPILOT(UNIT, m);
            ADDRPGMENUITEM(menu, GEARNAME(m) + (pilot ? " (" + GEARNAME(pilot) + ")" : ""), pos);
        } else {
            ADDRPGMENUITEM(menu, "JUNK: " + GEARNAME(m), JUNK);
        }
    }
    if (CHEAT_MENUORDER_EDIT) add_command_key(menu, KMC_EDITMENUORDER, EDIT_ORDER);
    add_alpha_keys(menu, CHEAT_BRASKMODE_MECHAMENU_ADDMENUKEY);
    return menu;
}

void UPDATEHQDISPLAY(GEAR* UNIT) {
    // The frames come before the check of the unit, so the graphical screen keeps its boxes even
    // when there is no unit to list.
    if (GfxFrontEnd* gfx = gfx_frontend())
        for (Zone z : {ZONE_HQPILOTS, ZONE_HQMECHA, ZONE_HQMENU, ZONE_HQMENU2, ZONE_HQMENU3})
            gfx->INFOBOX(gfx->GETRECT(z));
    if (!is_unit(UNIT)) return;
    // The rosters are built anew at each drawing and dropped at once, so names, marks and pilots
    // match the unit as it now is.
    RPGMENU* menu = CREATEHQPILOTMENU(UNIT);
    DISPLAYMENU(menu);
    DISPOSERPGMENU(menu);
    menu = CREATEHQMECHAMENU(UNIT);
    DISPLAYMENU(menu);
    DISPOSERPGMENU(menu);
    CMESSAGE('$' + BSTR(credits(UNIT)), ZONE_HQMENU3, ColourName::PLAYERBLUE);
    // On the text screens the credits zone shares its lower row with the console's first
    // one, which clearing the zone cut short: the console is drawn again over it.
    if (!gfx_frontend()) REDRAWCONSOLE();
}

void REDRAWHQDISPLAY(GEAR* UNIT) {
    SETUPHQDISPLAY();
    UPDATEHQDISPLAY(UNIT);
}

// The form without arguments that a menu's Redraw can call. It shows whichever unit HQMAIN has set
// at that moment.
void HQDISPLAYREDRAW() {
    REDRAWHQDISPLAY(g_hq_unit);
}

// Passed by the roster screens in the graphical builds as a redraw that paints nothing, because
// they have just drawn the whole headquarters and the menu belongs on top of it.
void FHQREDRAW() {}

// Each point of skill above 10 takes 2 percent off, up to 40 percent at skill 30. A value of 1000
// costs 1000 at skill 10, 900 at skill 15 and 600 from skill 30 on.
int32_t purchase_price(int64_t value, int shopping) {
    if (shopping > 10) value = value * (100 - std::min(2 * shopping - 20, 40)) / 100;
    // The arithmetic stays in 64 bits until here. Even a worthless item costs 1.
    return std::max(clamp32(value), 1);
}

int32_t sale_price(int64_t value, int percent_intact, bool destroyed, int shopping) {
    // Divisions drop the fraction, step by step: a value of 1000 at 80 percent gives 800, and a
    // destroyed item then gives 266.
    int64_t price = value * percent_intact / 100;
    if (destroyed) price /= 3;
    if (shopping > 10) price = price * (std::min(shopping, 40) + 20) / 100;
    // However little is left of an item, it brings at least 1.
    return std::max(clamp32(price), 1);
}

// The price is fixed before the question, so the player pays exactly what was shown. ITEM stays
// with the caller throughout, whether or not it is bought.
void PURCHASEGEAR(GEAR* UNIT, GEAR* ITEM) {
    if (!is_unit(UNIT) || !is_live(ITEM)) return;
    const int32_t price = purchase_price(GEARVALUE(ITEM), SKILLVALUE(UNIT, SHOPPING));
    const std::string name = GEARNAME(ITEM);
    if (GfxFrontEnd* gfx = gfx_frontend()) gfx->INFOBOX(gfx->GETRECT(ZONE_HQMENU2));
    RPGMENU* menu = hq_menu(ZONE_HQMENU2);
    ADDRPGMENUITEM(menu, name_and_number(MSGSTRING("PURCHASEGEAR_BUY"), name, price), 1);
    ADDRPGMENUITEM(menu, text("PurchaseGear", "Search Again"), -1);
    const int32_t n = run_hq_menu(menu);
    DISPOSERPGMENU(menu);
    if (n != 1) return;
    // Money is checked only after the player agrees, and before anything is changed, so a refusal
    // leaves the unit as it was.
    if (credits(UNIT) < price) {
        DIALOGMSG(REPLACEHASH(text("PurchaseGear", "Donot Purchased"), name));
        return;
    }
    // The unit gets a copy because the caller disposes of the loaded designs afterwards.
    INSERTINVCOM(UNIT, CLONEGEAR(ITEM));
    ADDNATT(UNIT, NAG_EXPERIENCE, NAS_CREDITS, -int64_t{price});
    UPDATEHQDISPLAY(UNIT);
    DIALOGMSG(REPLACEHASH(text("PurchaseGear", "Purchased"), name));
}

void SELLGEAR(GEAR* UNIT, GEAR* ITEM) {
    // Only a gear lying directly in this unit's inventory can be sold, not a part mounted on or
    // carried by a mecha.
    if (!is_unit(UNIT) || !is_live(ITEM) || ITEM->PARENT != UNIT || !ISINVCOM(ITEM)) return;
    const int32_t price = sale_price(GEARVALUE(ITEM), PERCENTDAMAGED(ITEM), DESTROYED(ITEM),
                                     SKILLVALUE(UNIT, SHOPPING));
    // Copied now because the closing message needs the name after the item has been taken out of
    // the unit.
    const std::string name = GEARNAME(ITEM);
    RPGMENU* menu = hq_menu(ZONE_HQMENU2);
    ADDRPGMENUITEM(menu, name_and_number(text("SellGear", "Sell"), name, price), 1);
    ADDRPGMENUITEM(menu, text("PurchaseGear", "Search Again"), -1);
    const int32_t n = run_hq_menu(menu);
    DISPOSERPGMENU(menu);
    if (n != 1) return;
    ADDNATT(UNIT, NAG_EXPERIENCE, NAS_CREDITS, price);
    REMOVEGEAR(UNIT->INVCOM, ITEM);
    UPDATEHQDISPLAY(UNIT);
    DIALOGMSG(name_and_number(text("SellGear", "Sold"), name, price));
}

// Repairs the part first and then everything live beneath it, and returns the lowest result met. A
// bad result does not stop the walk, so the remaining parts still get their turn.
int16_t RECURSEFIX(GEAR* UNIT, GEAR* PART) {
    if (!is_live(PART)) return NO_REPAIR_SKILL;
    int16_t result = PITFIX(PART, UNIT);
    for (GEAR* list : {PART->SUBCOM, PART->INVCOM})
        for (GEAR* g = list; g; g = g->NEXT)
            if (is_live(g)) result = std::min(result, RECURSEFIX(UNIT, g));
    return result;
}

// Characters are repaired before mecha, so they come first when credits are short. Junk and mecha
// without a pilot are passed over.
void FIXENTIREUNIT(GEAR* UNIT) {
    if (!is_unit(UNIT)) return;
    const int32_t before = credits(UNIT);
    // Starts above zero so that a unit with nothing to repair reports no problems.
    int16_t result = 10;
    for (GEAR* c = UNIT->SUBCOM; c; c = c->NEXT)
        if (is_live(c) && c->G == GG_CHARACTER) result = std::min(result, RECURSEFIX(UNIT, c));
    for (GEAR* m = UNIT->INVCOM; m; m = m->NEXT)
        if (is_live(m) && m->G == GG_MECHA && FINDMECHASPILOT(UNIT, m))
            result = std::min(result, RECURSEFIX(UNIT, m));
    // The cost is measured and not added up: 5000 credits before and 4200 after means 800 spent.
    const int64_t spent = int64_t{before} - credits(UNIT);
    if (spent > 0) DIALOGMSG(REPLACEHASH(text("FixEntireUnit", "Recovery"), BSTR(spent)));
    if (result <= 0) DIALOGMSG(text("FixEntireUnit", "Some Problems"));
}

// Unlike the repair of the whole unit, this one does not ask for a pilot.
void FIXSINGLEGEAR(GEAR* UNIT, GEAR* MEK) {
    if (!is_unit(UNIT) || !is_live(MEK)) return;
    const int32_t before = credits(UNIT);
    const int16_t result = RECURSEFIX(UNIT, MEK);
    const int64_t spent = int64_t{before} - credits(UNIT);
    if (spent > 0)
        DIALOGMSG(name_and_number(text("FixSingleGear", "Restoring"), GEARNAME(MEK), spent));
    if (result < 1) DIALOGMSG(text("FixSingleGear", "Some Problems"));
}

// Empties LIST into the unit, characters to SUBCOM and anything else to INVCOM. The unit then owns
// the gears and the caller's list is null, so there is nothing left to dispose of.
void DETACHMEKCHAR(GEAR* UNIT, GEAR*& LIST) {
    while (LIST) {
        GEAR* g = LIST;
        DELINKGEAR(LIST, g);
        if (g->G == GG_CHARACTER)
            INSERTSUBCOM(UNIT, g);
        else
            INSERTINVCOM(UNIT, g);
    }
}

void ADDPILOTTOUNIT(GEAR* UNIT) {
    if (!is_unit(UNIT)) return;
    // The text builds' second menu zone runs across the sheet's last row: the question
    // stands where the file list was, beside the sheet and above the messages.
    RPGMENU* confirm = hq_menu(gfx_frontend() ? ZONE_HQMENU2 : ZONE_HQMENU);
    ADDRPGMENUITEM(confirm, text("AddPilotToUnit", "Hire Character"), 1);
    ADDRPGMENUITEM(confirm, text("AddPilotToUnit", "Search Again"), -1);
    DIALOGMSG(text("AddPilotToUnit", "Select Character"));
    for (;;) {
        // The file list is built anew each round, since a hire can delete one of its files. The
        // hire question does not change and is kept for the whole visit.
        RPGMENU* files = hq_menu(ZONE_HQMENU);
        build_saves_menu(files, SAVE_CHARACTER_BASE, DEFAULT_SEARCH_PATTERN);
        RPMSORTALPHA(files);
        // Added after the sort so that it stays at the bottom.
        ADDRPGMENUITEM(files, text("AddPilotToUnit", "Exit"), -1);
        if (!gfx_frontend()) UPDATEHQDISPLAY(UNIT);
        const bool chosen = !SELECTFILE(files, hq_redraw()).empty();
        RPGMENUITEM* item = chosen ? RPMLOCATEBYPOSITION(files, files->SELECTITEM) : nullptr;
        // Copied before the menu that holds the item is disposed of. A cancelled choice and an
        // item without a description both give an empty name, which ends the loop.
        const std::string raw = item ? item->DESC : "";
        DISPOSERPGMENU(files);
        if (raw.empty()) break;

        const std::string path = SAVE_GAME_DIRECTORY + raw;
        GEAR* list = character_file_list(load_saved_gears(path), path);
        if (!list) {
            DIALOGMSG(text("AddPilotToUnit", "Corrupt File"));
            continue;
        }
        if (ask_to_hire(UNIT, confirm, list) != 1) {
            // A list that was not hired still belongs to this loop.
            DISPOSEGEAR(list);
            continue;
        }
        // From here on the gears belong to the unit. Mecha that came in the same file go to its
        // inventory.
        DETACHMEKCHAR(UNIT, list);
        // The character file goes only once the unit that now holds it is saved.
        if (save_unit(UNIT)) std::remove(path.c_str());
        UPDATEHQDISPLAY(UNIT);
    }
    DISPOSERPGMENU(confirm);
}

GEAR* SELECTONEGEAR(GEAR* LIST) {
    RPGMENU* menu = hq_menu(ZONE_HQMENU);
    int32_t pos = 0;
    for (GEAR* g = LIST; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        const std::string desig = GEARDESIG(g);
        // The value is the position in LIST and is set before the sort, so alphabetical order does
        // not disturb the way back to the gear.
        ADDRPGMENUITEM(menu, desig.empty() ? GEARNAME(g) : desig + " " + GEARNAME(g), ++pos);
    }
    RPMSORTALPHA(menu);
    ADDRPGMENUITEM(menu, text("SelectOneGear", "Cancel"), -1);
    const int32_t n = run_hq_menu(menu);
    DISPOSERPGMENU(menu);
    // The result points into LIST and is no copy, so it lasts only as long as the list does.
    return n > 0 ? RETRIEVEGEARSIB(LIST, n) : nullptr;
}

void BUYMECHSFORUNIT(GEAR* UNIT) {
    if (!is_unit(UNIT)) return;
    RPGMENU* files = hq_menu(ZONE_HQMENU);
    // Built once, unlike the list of characters, because buying does not change the design files.
    BUILDFILEMENU(files, std::string(DESIGN_DIRECTORY) + DEFAULT_SEARCH_PATTERN);
    RPMSORTALPHA(files);
    ADDRPGMENUITEM(files, text("BuyMechsForUnit", "Exit"), -1);
    DIALOGMSG(text("BuyMechsForUnit", "Select Design"));
    for (;;) {
        if (!gfx_frontend()) UPDATEHQDISPLAY(UNIT);
        if (SELECTFILE(files, hq_redraw()).empty()) break;
        RPGMENUITEM* item = RPMLOCATEBYPOSITION(files, files->SELECTITEM);
        GEAR* list = item ? LOADFILE(item->DESC, DESIGN_DIRECTORY) : nullptr;
        if (!is_live(list)) {
            DIALOGMSG(text("BuyMechsForUnit", "Corrupt File"));
            DISPOSEGEAR(list);
            continue;
        }
        // A file with a single design goes straight to the purchase. With several, a cancelled
        // choice gives null and nothing is offered.
        GEAR* design = NUMSIBLINGGEARS(list) > 1 ? SELECTONEGEAR(list) : list;
        if (design) PURCHASEGEAR(UNIT, design);
        // Dropped after a purchase too, since the unit holds its own copy.
        DISPOSEGEAR(list);
    }
    DISPOSERPGMENU(files);
}

void EXAMINEUNITMECHA(GEAR* UNIT) {
    if (!is_unit(UNIT)) return;
    RPGMENU* actions = hq_menu(ZONE_HQMENU2);
    if (CHEAT_BRASKMODE_FIELDHQINHQ) {
        ADDRPGMENUITEM(actions, MSGSTRING("FHQ_GoBackpack"), 4);
        ADDRPGMENUITEM(actions, MSGSTRING("FHQ_Rename"), 5);
        ADDRPGMENUITEM(actions, MSGSTRING("FHQ_PartEditor"), 6);
        ADDRPGMENUITEM(actions, MSGSTRING("FHQ_EditColor"), 7);
    }
    ADDRPGMENUITEM(actions, text("ExamineUnitMecha", "Assign Pilot"), 1);
    ADDRPGMENUITEM(actions, text("ExamineUnitMecha", "Sell"), -2);
    ADDRPGMENUITEM(actions, text("ExamineUnitMecha", "Repair"), 3);
    ADDRPGMENUITEM(actions, text("ExamineUnitMecha", "Exit"), -1);
    add_alpha_keys(actions, CHEAT_BRASKMODE_MECHAHQ_ADDMENUKEY);

    RPGMENU* mecha = CREATEHQMECHAMENU(UNIT);
    if (mecha->NUMITEM < 1) DIALOGMSG(text("ExamineUnitMecha", "No Meks"));
    int32_t n = 0;
    int32_t last = 0;
    // The outer loop picks a mecha and the inner one repeats actions on it until a negative value.
    // An empty roster, such as after the last mecha is sold, also ends the outer loop.
    while (n != -1 && mecha->NUMITEM > 0) {
        REDRAWHQDISPLAY(UNIT);
        // The roster was rebuilt since the last pick, so the cursor is put back by value.
        if (last > 0) SETITEMBYVALUE(mecha, last);
        n = SELECTMENU(mecha, gfx_frontend() ? Redraw(FHQREDRAW) : Redraw());
        if (n > 0) {
            last = n;
            GEAR* mek = RETRIEVEGEARSIB(UNIT->INVCOM, n);
            SETITEMBYPOSITION(actions, 4);
            int32_t a = 0;
            while (mek && a >= 0) {
                a = run_hq_menu(actions);
                // Looked up again after each choice, so the backpack and the part editor get a
                // pilot assigned in an earlier round.
                GEAR* pilot = FINDMECHASPILOT(UNIT, mek);
                switch (a) {
                case 1: {
                    // Built for this zone from the start, because names are cut to the width of
                    // the zone given.
                    const int32_t p = pick_from_roster(pilot_menu(UNIT, ZONE_HQMENU2),
                                                       text("ExamineUnitPilots", "No Characters"));
                    if (p > 0) assign(UNIT, RETRIEVEGEARSIB(UNIT->SUBCOM, p), mek);
                    break;
                }
                case 3:
                    FIXSINGLEGEAR(UNIT, mek);
                    break;
                case 4:
                    if (!missing(g_services.REALBACKPACK))
                        on_joined_list(UNIT, false, [&](GEAR*& list) {
                            g_services.REALBACKPACK(list, pilot, mek);
                        });
                    break;
                case 5:
                    if (!missing(g_services.RENAME_MECHA)) g_services.RENAME_MECHA(mek);
                    break;
                case 6:
                    if (!missing(g_services.MECHAPARTEDITOR))
                        on_joined_list(UNIT, false, [&](GEAR*& list) {
                            g_services.MECHAPARTEDITOR(list, pilot, mek);
                        });
                    break;
                case 7:
                    if (!missing(g_services.SELECTCOLORS))
                        g_services.SELECTCOLORS(mek, hq_redraw());
                    break;
                case -2:
                    // The value -2 ends the inner loop whether or not the sale went through, so
                    // mek is not used again once it may be gone.
                    SELLGEAR(UNIT, mek);
                    break;
                default:
                    break;
                }
                // The backpack, the question and the editor cover the whole text screen.
                if (a >= 4)
                    REDRAWHQDISPLAY(UNIT);
                else
                    UPDATEHQDISPLAY(UNIT);
            }
        } else if (n == EDIT_ORDER) {
            if (g_services.SWAPMENU) {
                RPGMENUITEM* item = RPMLOCATEBYPOSITION(mecha, mecha->SELECTITEM);
                // The order is changed around the highlighted line. Junk carries no position and
                // is left out by this test.
                if (item && item->VALUE > 0)
                    g_services.SWAPMENU(ZONE_TARGETINFO,
                                        RETRIEVEGEARSIB(UNIT->INVCOM, item->VALUE));
            }
        }
        // Any other value, a junk line among them, leaves the screen.
        else {
            n = -1;
        }
        DISPOSERPGMENU(mecha);
        // Needed after each round because sales, renames, assignments and reordering all change
        // lines or positions.
        mecha = CREATEHQMECHAMENU(UNIT);
    }
    DISPOSERPGMENU(mecha);
    DISPOSERPGMENU(actions);
    UPDATEHQDISPLAY(UNIT);
}

void EXAMINEUNITPILOTS(GEAR* UNIT) {
    if (!is_unit(UNIT)) return;
    RPGMENU* actions = hq_menu(ZONE_HQMENU2);
    if (CHEAT_BRASKMODE_INVENTORYINHQ)
        ADDRPGMENUITEM(actions, text("GameOptionMenu", "Inventory"), 4);
    ADDRPGMENUITEM(actions, text("ExamineUnitPilots", "View Biography"), 3);
    ADDRPGMENUITEM(actions, text("ExamineUnitPilots", "Assign"), 1);
    ADDRPGMENUITEM(actions, text("ExamineUnitPilots", "Training"), 2);
    ADDRPGMENUITEM(actions, text("ExamineUnitPilots", "Quit"), -2);
    ADDRPGMENUITEM(actions, text("ExamineUnitPilots", "Exit"), -1);
    add_alpha_keys(actions, CHEAT_BRASKMODE_PILOTSHQ_ADDMENUKEY);

    RPGMENU* pilots = CREATEHQPILOTMENU(UNIT);
    if (pilots->NUMITEM < 1) DIALOGMSG(text("ExamineUnitPilots", "No Characters"));
    int32_t n = 0;
    int32_t last = 0;
    while (n != -1 && pilots->NUMITEM > 0) {
        REDRAWHQDISPLAY(UNIT);
        if (last > 0) SETITEMBYVALUE(pilots, last);
        n = SELECTMENU(pilots, gfx_frontend() ? Redraw(FHQREDRAW) : Redraw());
        if (n > 0) {
            last = n;
            GEAR* pc = RETRIEVEGEARSIB(UNIT->SUBCOM, n);
            int32_t a = 0;
            while (pc && a >= 0) {
                a = run_hq_menu(actions);
                if (a == 3) {
                    SATT* lines = nullptr;
                    STORESATT(lines, text("ExamineUnitPilots", "BIOGRAPHY"));
                    STORESATT(lines, GEARSATTVALUE(pc, "Bio1"));
                    MORETEXT(lines, 1, hq_page_redraw());
                    DISPOSESATT(lines);
                } else if (a == 1) {
                    // Junk is listed here too, but its value fails the test below and assigns
                    // nothing.
                    const int32_t m = pick_from_roster(CREATEHQMECHAMENU(UNIT),
                                                       text("ExamineUnitMecha", "No Meks"));
                    if (m > 0) assign(UNIT, pc, RETRIEVEGEARSIB(UNIT->INVCOM, m));
                } else if (a == 2) {
                    // Training draws its own panels over the headquarters' screen.
                    if (!missing(g_services.DOTRAINING)) g_services.DOTRAINING(pc);
                    REDRAWHQDISPLAY(UNIT);
                } else if (a == 4) {
                    if (!missing(g_services.REALBACKPACK))
                        on_joined_list(UNIT, true,
                                       [&](GEAR*& list) { g_services.REALBACKPACK(list, pc, pc); });
                    REDRAWHQDISPLAY(UNIT);
                } else if (a == -2) {
                    // Taken off the unit before either save, so that the unit is later written
                    // without the character. Their own file comes first: until it exists the
                    // character can still be put back.
                    DELINKGEAR(UNIT->SUBCOM, pc);
                    // A character that cannot be written to its own file stays.
                    if (!SAVECHAR(pc)) {
                        INSERTSUBCOM(UNIT, pc);
                        DIALOGMSG(text("ExamineUnitPilots", "Not saved"));
                    } else {
                        save_unit(UNIT);
                        // The pointer is dead after this, and the -2 in a keeps the inner loop
                        // from using it again.
                        DISPOSEGEAR(pc);
                    }
                }
                UPDATEHQDISPLAY(UNIT);
            }
        } else if (n == EDIT_ORDER) {
            if (g_services.SWAPMENU) {
                RPGMENUITEM* item = RPMLOCATEBYPOSITION(pilots, pilots->SELECTITEM);
                if (item && item->VALUE > 0)
                    g_services.SWAPMENU(ZONE_TARGETINFO,
                                        RETRIEVEGEARSIB(UNIT->SUBCOM, item->VALUE));
            }
        } else {
            n = -1;
        }
        DISPOSERPGMENU(pilots);
        pilots = CREATEHQPILOTMENU(UNIT);
    }
    DISPOSERPGMENU(pilots);
    DISPOSERPGMENU(actions);
    UPDATEHQDISPLAY(UNIT);
}

void HQMAIN(CAMPAIGN* CAMP) {
    // Read once for the whole visit, so the screens and the battle must keep this gear alive.
    GEAR* unit = CAMP ? CAMP->SOURCE : nullptr;
    if (!is_unit(unit)) {
        ERRORMESSAGE("HQMain: the saved file holds no Brask unit.");
        return;
    }
    RPGMENU* menu = hq_menu(ZONE_HQMENU);
    // Cancelling is switched off, so the player leaves through the exit entry or its key, and so
    // through the save.
    menu->MODE = RPMNOCANCEL;
    ADDRPGMENUITEM(menu, text("HQMain", "Examine Characters"), HQ_PILOTS);
    ADDRPGMENUITEM(menu, text("HQMain", "Examine Mecha"), HQ_MECHA);
    ADDRPGMENUITEM(menu, text("HQMain", "Purchase Hardware"), HQ_PURCHASE);
    ADDRPGMENUITEM(menu, text("HQMain", "Hire Character"), HQ_HIRE);
    ADDRPGMENUITEM(menu, text("HQMain", "Create New Character"), HQ_CREATE);
    ADDRPGMENUITEM(menu, text("HQMain", "Enter Combat"), HQ_COMBAT);
    ADDRPGMENUITEM(menu, text("HQMain", "Display Log"), HQ_LOG);
    ADDRPGMENUITEM(menu, text("HQMain", "Exit"), HQ_EXIT);
    add_command_key(menu, KMC_HISTORY, HQ_LOG);
    add_command_key(menu, KMC_QUITGAME, HQ_EXIT);
    add_alpha_keys(menu, CHEAT_BRASKMODE_MAINMENU_ADDMENUKEY);

    // Kept and put back at the end, so that the redraw returns to what it showed before this call.
    GEAR* previous = g_hq_unit;
    g_hq_unit = unit;
    SETUPHQDISPLAY();
    // Must differ from HQ_EXIT, which is 0, or the loop would not start.
    int32_t n = -1;
    while (n != HQ_EXIT) {
        UPDATEHQDISPLAY(unit);
        n = SELECTMENU(menu, hq_redraw());
        switch (n) {
        case HQ_PILOTS:
            EXAMINEUNITPILOTS(unit);
            break;
        case HQ_MECHA:
            EXAMINEUNITMECHA(unit);
            break;
        case HQ_PURCHASE:
            BUYMECHSFORUNIT(unit);
            break;
        case HQ_HIRE:
            ADDPILOTTOUNIT(unit);
            break;
        case HQ_CREATE: {
            // The new character waits in its own file until it is hired.
            const std::string name = create_character_file();
            if (!name.empty()) DIALOGMSG(REPLACEHASH(text("HQMain", "Created"), name));
            break;
        }
        case HQ_COMBAT:
            ENTERCOMBAT(CAMP);
            break;
        case HQ_LOG:
            MORETEXT(CONSOLE_HISTORY, -1, hq_page_redraw());
            break;
        case HQ_EXIT:
            // A failed save is offered again until it works or the player gives up.
            save_unit(unit);
            break;
        default:
            break;
        }
        // The screens, messages and battles may have covered the display, so all of it is set up
        // again and not just the rosters.
        REDRAWHQDISPLAY(unit);
    }
    g_hq_unit = previous;
    DISPOSERPGMENU(menu);
}

void braskhq_init() {
    g_hq_unit = nullptr;
    // Registers the address of the variable and not its present value, which is null here, so it
    // also covers a unit that HQMAIN sets later.
    ATTACH_SMARTPOINTER("braskhq unit", &g_hq_unit);
}

} // namespace zk
