/*
 * Runs the menu screens for a gear's parts and for the field headquarters: browsing, editing,
 * transfer, naming, pairing pilots with mecha, reordering and picking looks. The redraw routines
 * take no gear or menu as arguments, so a screen puts its subject and menu into shared globals
 * such as BP_SOURCE, BP_FOCUS and BP_ACTIVEMENU before it calls SELECTMENU. A chosen value is
 * either a number in a gear's tree or a position among live siblings, and must be turned back into
 * a gear by the same count that filled the menu. Negative values leave the menu or give a command.
 */
#include "game/partscreens.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/designfile.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "game/backpack.h"
#include "game/charcreate.h"
#include "game/menugear.h"
#include "game/pickup.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/storydefs.h"
#include "world/teams.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace zk {

// The gear whose details the text builds show beside the browser's menu. It is registered as a
// smart pointer between partscreens_init and partscreens_fini.
GEAR* MPB_GEAR = nullptr;
Redraw MPB_REDRAW;
// The subject of the portrait picker, set with SP_M only while that picker runs;
// SELECTPORTRAITREDRAW draws no portrait without both.
GAMEBOARD* SP_GB = nullptr;
GEAR* SP_M = nullptr;

namespace {

// The colour selector's starting modes: the character's sets, or the machine's.
constexpr int COLOUR_MODE_CHARACTER = 1;
constexpr int COLOUR_MODE_MECHA = 2;

// Commands share one value space with the gear lines, which count from 0, so they are negative and
// differ from -1, the exit line.
constexpr int32_t REORDER = -128;
constexpr int32_t DELETE_PART = -3;
constexpr int32_t SEARCH_FORWARD = -4;
constexpr int32_t SEARCH_BACKWARD = -5;

std::string msg(const char* group, const char* key) {
    return I18N_MSGSTRING(group, key);
}

RPGMENU* new_menu(Zone zone) {
    return CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, zone);
}

void add_command_key(RPGMENU* menu, int command, int32_t value) {
    // A key code of 0 adds no key, so the command cannot be reached from this menu.
    if (const uint8_t key = KEYMAP[command].KCODE)
        ADDRPGMENUKEY(menu, static_cast<char>(key), static_cast<int16_t>(value));
}

Redraw gfx_only(void (*routine)()) {
    return backpack_redraw(routine);
}

void info_box(Zone zone) {
    if (GfxFrontEnd* g = gfx_frontend()) g->INFOBOX(g->GETRECT(zone));
}

void caption_box() {
    if (BPRD_CAPTION.empty() || !gfx_frontend()) return;
    info_box(ZONE_FHQTITLE);
    CMESSAGE(BPRD_CAPTION, Area(ZONE_FHQTITLE), ColourName::INFOHILIGHT);
}

// Captions exist only where the graphical redraws show them.
void set_caption(const std::string& text) {
    BPRD_CAPTION = gfx_frontend() ? text : "";
}

void show_info_block(GEAR* gear, GAMEBOARD* gb) {
    if (TextFrontEnd* t = text_frontend())
        if (is_live(gear)) t->DISPLAYGEARINFO(gear, gb, Area(ZONE_INFO), false);
}

bool same_text(const std::string& a, const std::string& b) {
    // The equal lengths turn a match of the head into a match of the whole text.
    return a.size() == b.size() && HEADMATCHESSTRING(a, b);
}

// The gear a debug outline value names: the outline numbers the live gears of the
// master and of the masters that follow it, depth first, the master being 0.
GEAR* outline_gear(GEAR* master, int32_t value) {
    // Must visit gears in the order of the debug outline in BUILDGEARMENU: the gear, its
    // inventory, its components, its next sibling. Children of a gear that is not live are entered
    // although that gear takes no number, so a live part inside a dead first child is number 1.
    // Any other order would open a different gear from the one on the line.
    int32_t live = -1;
    GEAR* found = nullptr;
    std::function<void(GEAR*)> walk = [&](GEAR* chain) {
        for (GEAR* g = chain; g && !found; g = g->NEXT) {
            if (is_live(g) && ++live == value) found = g;
            walk(g->INVCOM);
            walk(g->SUBCOM);
        }
    };
    walk(master);
    return found;
}

GEAR* browser_gear(GEAR* mek, int32_t value, bool debug_mode) {
    // Covers the exit line, and the -32768 that the debug outline gives to lines without a
    // selectable gear.
    if (value < 0) return nullptr;
    return debug_mode ? outline_gear(mek, value) : LOCATEGEARBYNUMBER(mek, value);
}

// The gear of the highlighted value under BP_SOURCE, or BP_SOURCE itself.
GEAR* highlighted_part(const char* source) {
    const int32_t v = CURRENTMENUITEMVALUE(BP_ACTIVEMENU);
    // Value 0 is the source itself and the exit line is negative, so both skip the lookup and fall
    // back to BP_SOURCE.
    GEAR* g = v > 0 ? bp_locate(BP_SOURCE, v, COUNTGEARINDEX(BP_SOURCE, false), source) : nullptr;
    return g ? g : BP_SOURCE;
}

void search_menu(RPGMENU* menu, std::string& last, bool forward) {
    bool cancelled = false;
    const std::string prompt =
        msg("MechaPartBrowser", forward ? "Search String Forward" : "Search String Backward");
    const std::string text = GETSTRINGFROMUSER(prompt, {}, last, &cancelled);
    if (cancelled) return;
    last = text;
    search_menu_lines(menu, text, forward);
}

// The preselected line of a file menu: the one naming the current file.
void preselect_file(RPGMENU* menu, const std::string& current) {
    // The loop stops at the last line even without a match. With files a, b and c and then the
    // exit line, b gives position 2 and an unknown name gives 4, so the exit is preselected when
    // the current file is not listed.
    int pos = 1;
    for (RPGMENUITEM* item = menu->FIRSTITEM; item && item->NEXT && item->MSG != current;
         item = item->NEXT)
        ++pos;
    SETITEMBYPOSITION(menu, pos);
    menu->TOPITEM = -1;
}

int64_t gender(GEAR* m) {
    return NATTVALUE(m, NAG_CHARDESCRIPTION, NAS_GENDER);
}

} // namespace

bool search_menu_lines(RPGMENU* MENU, const std::string& TEXT, bool FORWARD) {
    if (!MENU || MENU->NUMITEM < 1) return false;
    // The loop below ends only on coming back to start, so start has to be a position that exists;
    // the clamp makes sure of that.
    const int start = std::clamp<int>(MENU->SELECTITEM, 1, MENU->NUMITEM);
    int pos = start;
    do {
        pos = FORWARD ? (pos >= MENU->NUMITEM ? 1 : pos + 1) : (pos <= 1 ? MENU->NUMITEM : pos - 1);
        RPGMENUITEM* item = RPMLOCATEBYPOSITION(MENU, pos);
        if (item && item->MSG.find(TEXT) != std::string::npos) {
            SETITEMBYPOSITION(MENU, pos);
            return true;
        }
    } while (pos != start);
    return false;
}

// ---- Redraws ----

void PARTBROWSERREDRAW() {
    // The screen behind is drawn first, since the boxes and texts that follow go on top of it.
    if (MPB_REDRAW) MPB_REDRAW();
    caption_box();
    info_box(ZONE_FHQMENU);
    info_box(ZONE_FHQINFO);
    if (GEAR* g = highlighted_part("PartBrowserRedraw"))
        LONGFORMGEARINFO(g, INFOGB, Area(ZONE_FHQINFO));
}

void MPEREDRAW() {
    SDLCOMBATDISPLAY(INFOGB);
    if (is_live(BP_SOURCE)) {
        info_box(ZONE_TARGETINFO);
        DISPLAYTARGETINFO(BP_SOURCE, INFOGB, Area(ZONE_TARGETINFO));
    }
    info_box(ZONE_FHQMENU1);
    info_box(ZONE_FHQMENU2);
    info_box(ZONE_FHQINFO);
    if (GfxFrontEnd* g = gfx_frontend())
        g->MECHAENGINEERINGINFO(BP_SOURCE, INFOGB, Area(ZONE_FHQMENU1));
    if (GEAR* part = highlighted_part("MPERedraw"))
        LONGFORMGEARINFO(part, INFOGB, Area(ZONE_FHQINFO));
}

namespace {
// Shared by both pairing screens. BP_FOCUS is the side already fixed, a mecha when a pilot is
// being chosen and a pilot otherwise, while BP_SOURCE is the list from which the highlighted
// candidate is found by position.
void assignment_redraw(bool choosing_pilot) {
    SDLCOMBATDISPLAY(INFOGB);
    caption_box();
    info_box(ZONE_FHQMENU1);
    info_box(ZONE_FHQMENU2);
    info_box(ZONE_FHQINFO);
    GfxFrontEnd* g = gfx_frontend();
    if (g && is_live(BP_FOCUS)) {
        if (choosing_pilot)
            g->MECHAINFOFORSELECTINGAPILOT(BP_FOCUS, INFOGB, Area(ZONE_FHQMENU1));
        else
            g->PILOTINFOFORSELECTINGAMECHA(BP_FOCUS, INFOGB, Area(ZONE_FHQMENU1));
    }
    if (GEAR* h = RETRIEVEGEARSIB(BP_SOURCE, CURRENTMENUITEMVALUE(BP_ACTIVEMENU)))
        LONGFORMGEARINFO(h, INFOGB, Area(ZONE_FHQINFO));
}
} // namespace

void SELECTPILOTFORMECHAREDRAW() {
    assignment_redraw(true);
}

void SELECTMECHAFORPILOTREDRAW() {
    assignment_redraw(false);
}

void SELECTPORTRAITREDRAW() {
    info_box(ZONE_FHQMENU);
    GfxFrontEnd* g = gfx_frontend();
    if (!g || !SP_GB || !is_live(SP_M) || !BP_ACTIVEMENU) return;
    g->INFOBOX(g->GETRECT(ZONE_FHQINFO));
    RPGMENUITEM* item = RPMLOCATEBYPOSITION(BP_ACTIVEMENU, BP_ACTIVEMENU->SELECTITEM);
    // The exit line has a negative value and no portrait to show.
    if (!item || item->VALUE < 0) return;
    const Rect r = g->GETRECT(ZONE_FHQINFO);
    Sprite* s = g->CONFIRMSPRITE(item->DESC, g->TEAMCOLORSTRING(SP_GB, SP_M), 100, 150);
    if (s) g->DRAWSPRITE(s, {r.x + (r.w - 100) / 2, r.y, 100, 150}, 0);
}

// ---- The part browser and editor ----

void MECHAPARTBROWSER(GEAR* MEK, const Redraw& REDRAW) {
    MECHAPARTBROWSER(MEK, false, REDRAW);
}

void MECHAPARTBROWSER(GEAR* MEK, bool DEBUGMODE, const Redraw& REDRAW) {
    if (!DEBUGMODE && !is_live(MEK)) return;
    if (!MEK) return;
    const bool gfx = gfx_frontend() != nullptr;
    int16_t top = 0, pos = 0;
    std::string last_search;
    bool rebuild;
    // The outer loop builds the menu anew after a command that needs it; the inner one shows the
    // same menu again while gears are only being looked at. A continue in the inner loop goes on
    // to its condition, where n >= 0 keeps it running.
    do {
        rebuild = false;
        MPB_REDRAW = REDRAW;
        BP_SOURCE = MEK;
        set_caption(REPLACEHASH(MSGSTRING("PARTBROWSER_CAPTION"), FULLGEARNAME(MEK, DEBUGMODE)));
        RPGMENU* menu = new_menu(gfx ? ZONE_FHQMENU : ZONE_MENU);
        BP_ACTIVEMENU = menu;
        if (gfx) DIALOGMSG(msg("MechaPartBrowser", "Working on it"));
        MPB_GEAR = DEBUGMODE || is_live(MEK) ? MEK : nullptr;
        BUILDGEARMENU(menu, MEK, DEBUGMODE);
        ADDRPGMENUITEM(menu, msg("MechaPartBrowser", "Exit Browser"), -1);
        if (CHEAT_MENUORDER_EDIT) add_command_key(menu, KMC_EDITMENUORDER, REORDER);
        if (DEBUGMODE && CHEAT_MECHAPARTBROWSER_DELETE)
            add_command_key(menu, KMC_STOP, DELETE_PART);
        if (DEBUGMODE) {
            add_command_key(menu, KMC_EXAMINEMAP, SEARCH_FORWARD);
            add_command_key(menu, KMC_SEARCH, SEARCH_BACKWARD);
        }
        // On the first round pos is still 0 and the menu keeps its own start; later rounds return
        // to the line that was highlighted before the rebuild.
        if (pos > 0) {
            menu->TOPITEM = top;
            SETITEMBYPOSITION(menu, pos);
        }
        int32_t n;
        do {
            show_info_block(MPB_GEAR, INFOGB);
            n = SELECTMENU(menu, gfx ? Redraw(PARTBROWSERREDRAW) : Redraw());
            if (n >= 0) {
                MPB_GEAR = browser_gear(MEK, n, DEBUGMODE);
                continue;
            }
            // A command key returns the command instead of a gear, so the gear it acts on is taken
            // from the highlighted line. On the exit line this is null.
            GEAR* highlighted = browser_gear(MEK, CURRENTMENUITEMVALUE(menu), DEBUGMODE);
            if (n == REORDER) {
                MPB_GEAR = highlighted;
                // If nothing was swapped, rebuild stays false and the inner loop goes on with the
                // same menu, whose numbers still hold. After a swap the tree order has changed and
                // the lines must be numbered again.
                rebuild = SWAPMENU(Area(ZONE_MENU), MPB_GEAR);
            } else if (n == DELETE_PART) {
                // The browsed gear itself is never deleted from under the browser.
                if (highlighted && highlighted != MEK) MARK_GG_DISPOSEGEAR(highlighted);
                rebuild = true;
            } else if (n == SEARCH_FORWARD || n == SEARCH_BACKWARD) {
                search_menu(menu, last_search, n == SEARCH_FORWARD);
                // The search has moved the menu's selection, which is saved in pos below and
                // restored in the rebuilt menu, so the browser comes back on the line found.
                rebuild = true;
            }
        } while (n >= 0 || (n == REORDER && !rebuild));
        top = menu->TOPITEM;
        pos = menu->SELECTITEM;
        DISPOSERPGMENU(menu);
    } while (rebuild);
    BP_ACTIVEMENU = nullptr;
    BPRD_CAPTION.clear();
    MPB_REDRAW = nullptr;
}

void MECHAPARTEDITOR(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR* MEK) {
    if (!is_live(MEK)) return;
    const bool gfx = gfx_frontend() != nullptr;
    DRAWBPBORDER();
    int16_t top = 1, pos = 1;
    int32_t n;
    // The menu is rebuilt on each round, because handling a part or reordering can change the tree
    // and with it the numbers.
    do {
        RPGMENU* menu = new_menu(gfx ? ZONE_FHQMENU2 : ZONE_INVMENU);
        const int32_t count = BUILDGEARMENU(menu, MEK);
        if (CHEAT_MECHAPARTEDITOR_KEEPPOSITION) {
            menu->TOPITEM = top;
            SETITEMBYPOSITION(menu, pos);
        }
        ADDRPGMENUITEM(menu, msg("MechaPartEditor", "Exit Editor"), -1);
        if (CHEAT_MENUORDER_EDIT) add_command_key(menu, KMC_EDITMENUORDER, REORDER);
        if (CHEAT_MECHAPARTEDITOR_ADDMENUKEY) ALPHAKEYMENU(menu);
        BP_SOURCE = MEK;
        INFOGB = GB;
        BP_ACTIVEMENU = menu;
        if (!gfx) {
            CLRZONE(Area(ZONE_EQPMENU));
            CMESSAGE(FULLGEARNAME(MEK) + " " + MECHADESCRIPTION(MEK), Area(ZONE_EQPMENU),
                     ColourName::INFOGREEN);
            show_info_block(MEK, GB);
        }
        n = SELECTMENU(menu, gfx ? Redraw(MPEREDRAW) : Redraw());
        top = menu->TOPITEM;
        if (n > 0) SETITEMBYVALUE(menu, n);
        pos = menu->SELECTITEM;
        if (n == REORDER) {
            INFOGEAR = LOCATEGEARBYNUMBER(MEK, CURRENTMENUITEMVALUE(menu));
            // Only parts below the edited gear are reordered, not the edited gear among its own
            // siblings.
            if (INFOGEAR != MEK) SWAPMENU(Area(ZONE_INVMENU), INFOGEAR);
        } else if (n >= 0) {
            // The part is found while n and count still describe the tree. The menu is then let go
            // before the item's own screens run, as they may change the tree. The loop condition
            // tests PC and MEK again afterwards, since either may be lost in there.
            GEAR* part = bp_locate(MEK, n, count, "MechaPartEditor");
            BP_ACTIVEMENU = nullptr;
            DISPOSERPGMENU(menu);
            THISITEMWASSELECTED(GB, LLIST, PC, MEK, part);
            DRAWBPBORDER();
            continue;
        }
        BP_ACTIVEMENU = nullptr;
        DISPOSERPGMENU(menu);
    } while (n != -1 && !backpack_zombie(GB, PC) && is_live(MEK));
}

// ---- Field wargear ----

void FHQ_THISWARGEARWASSELECTED(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR* ITEM) {
    if (!is_live(ITEM) || !is_live(PC)) return;
    int32_t last = 1;
    int32_t n;
    do {
        BPRD_CAPTION.clear();
        RPGMENU* menu = new_menu(ZONE_FHQMENU);
        const bool safe = ISSAFEAREA(GB);
        const bool mecha = ITEM->G == GG_MECHA;
        if (ISMASTERGEAR(ITEM) && (safe || ONTHEMAP(ITEM)))
            ADDRPGMENUITEM(menu, MSGSTRING("FHQ_GoBackpack"), 1);
        // Transfer is given a negative value on purpose of the loop: it is carried out once and
        // then ends this screen, as the item may now belong to another gear. The actions with
        // positive values come back to the menu.
        if (!ISMASTERGEAR(ITEM) && safe) ADDRPGMENUITEM(menu, MSGSTRING("FHQ_Transfer"), -3);
        if (safe) ADDREPAIROPTIONS(menu, PC, ITEM);
        if (mecha) {
            ADDRPGMENUITEM(menu, MSGSTRING("FHQ_SelectMecha"), 2);
            ADDRPGMENUITEM(menu, MSGSTRING("FHQ_Rename"), 6);
            ADDRPGMENUITEM(menu, MSGSTRING("FHQ_Redesig"), 7);
        }
        if (safe) ADDRPGMENUITEM(menu, MSGSTRING("FHQ_PartEditor"), 4);
        if (mecha && gfx_frontend()) ADDRPGMENUITEM(menu, MSGSTRING("FHQ_EditColor"), 5);
        ADDRPGMENUITEM(menu, MSGSTRING("FHQ_ReturnToMain"), -1);
        if (CHEAT_FIELDHQ_ADDMENUKEY) ALPHAKEYMENU(menu);
        SETITEMBYVALUE(menu, last);
        INFOGB = GB;
        INFOGEAR = ITEM;
        show_info_block(ITEM, GB);
        n = SELECTMENU(menu, gfx_only(FHQWARGEARREDRAW));
        last = n;
        DISPOSERPGMENU(menu);
        // Repair options lie above 100, clear of the other actions, and the rest is the index of
        // the skill: 103 uses REPAIRSKILLINDEX[3].
        if (n > 100 && n <= 100 + NUMREPAIRSKILLS)
            DOFIELDREPAIR(GB, PC, ITEM, REPAIRSKILLINDEX[n - 100]);
        else if (n == 1)
            REALBACKPACK(GB, LLIST, PC, ITEM, false);
        else if (n == 2)
            FHQ_SELECTPILOTFORMECHA(GB, ITEM);
        else if (n == 4)
            MECHAPARTEDITOR(GB, LLIST, PC, ITEM);
        else if (n == 5)
            SELECTCOLORS(ITEM, gfx_only(PLAINREDRAW));
        else if (n == 6)
            RENAME_MECHA(GB, ITEM);
        else if (n == 7)
            REDESIG_MECHA(GB, ITEM);
        else if (n == -3)
            FHQ_TRANSFER(GB, LLIST, PC, ITEM);
    } while (n >= 0 && !backpack_zombie(GB, PC) && is_live(ITEM));
    if (GfxFrontEnd* g = gfx_frontend()) g->CLEANSPRITELIST();
}

void FHQ_TRANSFER(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR* ITEM) {
    // The item must be a member of LLIST itself, because it is unlinked from that list at the end;
    // an item inside another gear is refused.
    if (!is_live(PC) || !is_live(ITEM) || !ISFOUNDALONGTRACK(LLIST, ITEM)) return;
    const int64_t team = NATTVALUE(PC, NAG_LOCATION, NAS_TEAM);
    RPGMENU* menu = new_menu(ZONE_FHQMENU);
    int32_t pos = 0;
    for (GEAR* m = LLIST; m; m = m->NEXT) {
        if (!is_live(m)) continue;
        // Each live gear is counted, listed or not, because RETRIEVEGEARSIB is given this position
        // later. If only the third live gear may receive the item, its line has value 3, and
        // sorting the lines does not alter that.
        ++pos;
        const int64_t t = NATTVALUE(m, NAG_LOCATION, NAS_TEAM);
        if (ISMASTERGEAR(m) && (t == team || t == NAV_LANCEMATETEAM) && ISLEGALSLOT(m, ITEM))
            ADDRPGMENUITEM(menu, LANCEMATEMENUNAME(LLIST, m), pos);
    }
    RPMSORTALPHA(menu);
    ADDRPGMENUITEM(menu, MSGSTRING("FHQ_ReturnToMain"), -1);
    DIALOGMSG(MSGSTRING("FHQ_SelectDestination"));
    INFOGB = GB;
    INFOGEAR = ITEM;
    BP_SOURCE = LLIST;
    BP_ACTIVEMENU = menu;
    set_caption(with_gear_name(MSGSTRING("TRANSFER_GiveTo"), ITEM));
    const int32_t n = SELECTMENU(menu, gfx_only(TRANSFERREDRAW));
    BP_ACTIVEMENU = nullptr;
    BPRD_CAPTION.clear();
    DISPOSERPGMENU(menu);
    GEAR* receiver = n > 0 ? RETRIEVEGEARSIB(LLIST, n) : nullptr;
    if (!receiver) {
        DIALOGMSG(MSGSTRING("Cancelled"));
        return;
    }
    // A gear has a single NEXT link, so it has to leave the old list before it joins the
    // receiver's inventory.
    DELINKGEAR(LLIST, ITEM);
    INSERTINVCOM(receiver, ITEM);
    DIALOGMSG(MSGSTRING("FHQ_ItemMoved"));
}

namespace {
// The text builds draw the battle again over the question once it is answered.
void after_question(GAMEBOARD* gb) {
    if (text_frontend() && gb) GFCOMBATDISPLAY(gb);
}
} // namespace

// Asks until the answer is cancelled or usable. An empty answer or the gear's original name clears
// the given name and frees it for others. The given name it already has changes nothing. A name in
// use elsewhere is asked again, with that answer offered for editing. For a gear named Ajax and
// renamed Bolt, typing Ajax drops Bolt, and typing Bolt leaves everything as it is.
void ask_gear_name(GAMEBOARD* GB, GEAR* TARGET, const Redraw& REDRAW) {
    if (!is_live(TARGET)) return;
    const std::string old = GEARSATTVALUE(TARGET, "name_rename");
    std::string offered = GEARNAME(TARGET);
    std::string prompt = REPLACEHASH(MSGSTRING("FHQ_Rename_Prompt"), GEARNAME(TARGET));
    for (;;) {
        bool cancelled = false;
        const std::string answer =
            clean_name(GETSTRINGFROMUSER(prompt, REDRAW, offered, &cancelled));
        after_question(GB);
        if (cancelled) return;
        if (answer.empty() || same_text(answer, GEARSATTVALUE(TARGET, "name"))) {
            SETSATT(TARGET, "name_rename <>");
            if (!old.empty()) REMOVE_CHECK_DUPLICATENAMES(old);
            return;
        }
        // This has to come before the duplicate check: the gear's present given name is registered
        // too, and would be refused as taken.
        if (same_text(answer, old)) return;
        if (CHECK_DUPLICATENAMES(answer)) {
            prompt = REPLACEHASH(MSGSTRING("FHQ_Rename_Prompt_Retry"), GEARNAME(TARGET));
            offered = answer;
            continue;
        }
        // The old name is released only once a new one has been accepted, so cancelling after a
        // refused answer loses nothing.
        if (!old.empty()) REMOVE_CHECK_DUPLICATENAMES(old);
        SET_CHECK_DUPLICATENAMES(answer);
        SETSATT(TARGET, "name_rename <" + answer + ">");
        return;
    }
}

void ask_gear_designation(GAMEBOARD* GB, GEAR* TARGET, const Redraw& REDRAW) {
    if (!is_live(TARGET)) return;
    const std::string desig = GEARDESIG(TARGET);
    bool cancelled = false;
    const std::string answer = clean_name(GETSTRINGFROMUSER(
        REPLACEHASH(MSGSTRING("FHQ_Redesig_Prompt"), desig), REDRAW, desig, &cancelled));
    after_question(GB);
    // Unlike names, designations are not checked for duplicates, and an empty answer is stored as
    // an empty designation.
    if (!cancelled) SETSATT(TARGET, "desig_redesig <" + answer + ">");
}

void RENAME_MECHA(GAMEBOARD* GB, GEAR* MEK) {
    INFOGB = GB;
    ask_gear_name(GB, MEK, gfx_only(PLAINREDRAW));
}

void REDESIG_MECHA(GAMEBOARD* GB, GEAR* MEK) {
    INFOGB = GB;
    ask_gear_designation(GB, MEK, gfx_only(PLAINREDRAW));
}

// ---- Pilots and mecha ----

void FHQ_ASSOCIATEPILOTMEK(GEAR* PILOT, GEAR* MEK, GEAR* LLIST) {
    // The callers pass the result of a list lookup straight in, so a choice that finds no gear
    // ends here.
    if (!is_live(PILOT) || !is_live(MEK)) return;
    ASSOCIATEPILOTMEK(LLIST, PILOT, MEK);
    DIALOGMSG(with_gear_name(MSGSTRING("FHQ_AssociatePM"), PILOT));
}

namespace {

// A menu of the board's live gears that pass the test, valued by position, sorted.
RPGMENU* board_choice_menu(GAMEBOARD* gb, bool (*wanted)(GEAR*), bool menu_names) {
    RPGMENU* menu = new_menu(ZONE_FHQMENU2);
    int32_t pos = 0;
    for (GEAR* g = gb->MEKS; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        ++pos;
        if (wanted(g))
            ADDRPGMENUITEM(menu, menu_names ? LANCEMATEMENUNAME(gb->MEKS, g) : GEARNAME(g), pos);
    }
    // The exit line is added after the sort so that it stays last.
    RPMSORTALPHA(menu);
    ADDRPGMENUITEM(menu, MSGSTRING("EXIT"), -1);
    return menu;
}

bool party_pilot(GEAR* g) {
    const int64_t team = NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
    // Characters on the player's team always qualify; those on the lancemate team need a CID other
    // than 0.
    return g->G == GG_CHARACTER &&
           (team == NAV_DEFPLAYERTEAM ||
            (team == NAV_LANCEMATETEAM && NATTVALUE(g, NAG_PERSONAL, NAS_CID) != 0));
}

bool party_mecha(GEAR* g) {
    return g->G == GG_MECHA && NATTVALUE(g, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM;
}

} // namespace

void FHQ_SELECTPILOTFORMECHA(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return;
    RPGMENU* menu = board_choice_menu(GB, party_pilot, false);
    // The mecha is the fixed side and the board's list supplies the candidates;
    // SELECTPILOTFORMECHAREDRAW reads both. The same list must be used to turn the position back
    // into a gear after the choice.
    BP_FOCUS = MEK;
    BP_SOURCE = GB->MEKS;
    INFOGB = GB;
    BP_ACTIVEMENU = menu;
    set_caption(with_gear_name(MSGSTRING("FIELDHQ_SELECTPILOTFORMECHA"), MEK));
    const int32_t n = SELECTMENU(menu, gfx_only(SELECTPILOTFORMECHAREDRAW));
    BP_ACTIVEMENU = nullptr;
    BPRD_CAPTION.clear();
    DISPOSERPGMENU(menu);
    if (n > 0) FHQ_ASSOCIATEPILOTMEK(RETRIEVEGEARSIB(GB->MEKS, n), MEK, GB->MEKS);
}

void FHQ_SELECTMECHAFORPILOT(GAMEBOARD* GB, GEAR* NPC) {
    if (!GB || !is_live(NPC)) {
        INFOGEAR = nullptr;
        return;
    }
    BP_FOCUS = NPC;
    BP_SOURCE = GB->MEKS;
    INFOGB = GB;
    set_caption(with_gear_name(MSGSTRING("FIELDHQ_SELECTMECHAFORPILOT"), NPC));
    // A character without a CID gets a mecha only on the player's own team; otherwise a message
    // explains the refusal and no menu is opened.
    if (NATTVALUE(NPC, NAG_PERSONAL, NAS_CID) == 0 &&
        NATTVALUE(NPC, NAG_LOCATION, NAS_TEAM) != NAV_DEFPLAYERTEAM) {
        DIALOGMSG(with_gear_name(MSGSTRING("FHQ_SMFP_NoPets"), NPC));
        BPRD_CAPTION.clear();
        return;
    }
    RPGMENU* menu = board_choice_menu(GB, party_mecha, true);
    BP_ACTIVEMENU = menu;
    const int32_t n = SELECTMENU(menu, gfx_only(SELECTMECHAFORPILOTREDRAW));
    BP_ACTIVEMENU = nullptr;
    BPRD_CAPTION.clear();
    DISPOSERPGMENU(menu);
    if (n > 0) FHQ_ASSOCIATEPILOTMEK(NPC, RETRIEVEGEARSIB(GB->MEKS, n), GB->MEKS);
}

// ---- Reordering ----

void BUILDSIBLINGMENU(RPGMENU* RPM, GEAR* LIST, GEAR* MARKED) {
    if (!RPM) return;
    int32_t pos = 0;
    for (GEAR* g = LIST; g; g = g->NEXT)
        if (is_live(g)) ADDRPGMENUITEM(RPM, (g == MARKED ? "< " : "   ") + GEARNAME(g), ++pos);
}

// Exchanges two siblings by copying the chain into an array, swapping the two entries and linking
// everything again, which needs no special case for neighbours or for the head. Swapping A and C
// in A, B, C gives C, B, A, and LIST then points to C. Gears that are not live keep their places.
// If either gear is not in the list, nothing changes.
void SWAPPARTS(GEAR*& LIST, GEAR* A, GEAR* B) {
    if (!LIST || !is_live(A) || !is_live(B) || A == B) return;
    std::vector<GEAR*> chain;
    for (GEAR* g = LIST; g; g = g->NEXT)
        chain.push_back(g);
    auto a = std::find(chain.begin(), chain.end(), A);
    auto b = std::find(chain.begin(), chain.end(), B);
    if (a == chain.end() || b == chain.end()) return;
    std::iter_swap(a, b);
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->NEXT = chain[i + 1];
    chain.back()->NEXT = nullptr;
    LIST = chain.front();
}

// Swapping takes two choices: the first marks a gear, the second trades places with it and clears
// the mark. PART starts out marked, so the first choice already swaps, and choosing the marked
// gear itself only clears the mark. Swaps take effect at once, and the result tells the caller
// whether there was one.
bool SWAPMENU_NOPARENT(GEAR*& LIST, const Area& ZONE, GEAR* PART) {
    if (!LIST || !is_live(PART)) return false;
    int live = 0;
    for (GEAR* g = LIST; g; g = g->NEXT)
        if (is_live(g)) ++live;
    if (live <= 1) return false;
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE);
    GEAR* marked = PART;
    int16_t pos = 1, top = 1;
    bool changed = false;
    int32_t n;
    do {
        BUILDSIBLINGMENU(menu, LIST, marked);
        // Leaving does not undo a swap, so the line reads Cancel only until the first one is made.
        ADDRPGMENUITEM(menu, msg("BACKPACK_SwapMenu", changed ? "Exit" : "Cancel"), -1);
        menu->TOPITEM = top;
        SETITEMBYPOSITION(menu, pos);
        if (GfxFrontEnd* g = gfx_frontend())
            g->INFOBOX(ZONE.is_zone() ? g->GETRECT(ZONE.zone) : ZONE.rect);
        n = SELECTMENU(menu);
        if (n > 0) {
            GEAR* chosen = RETRIEVEGEARSIB(LIST, n);
            if (marked) {
                if (chosen && marked != chosen) {
                    SWAPPARTS(LIST, marked, chosen);
                    changed = true;
                }
                marked = nullptr;
            } else {
                marked = chosen;
            }
        }
        pos = menu->SELECTITEM;
        top = menu->TOPITEM;
        CLEARMENU(menu);
    } while (n != -1);
    DISPOSERPGMENU(menu);
    return changed;
}

bool SWAPMENU(const Area& ZONE, GEAR* PART) {
    if (!is_live(PART) || !PART->PARENT) return false;
    GEAR* parent = PART->PARENT;
    // The parent's own list field is passed by reference, so a swap that moves the first gear also
    // updates the parent's head pointer.
    return ISINVCOM(PART) ? SWAPMENU_NOPARENT(parent->INVCOM, ZONE, PART)
                          : SWAPMENU_NOPARENT(parent->SUBCOM, ZONE, PART);
}

// ---- Pickers ----

void SELECTCOLORS(GEAR* M, const Redraw& REDRAW) {
    GfxFrontEnd* g = gfx_frontend();
    if (!g || !is_live(M)) return;
    const bool character = M->G == GG_CHARACTER;
    // A character's colours are previewed on its portrait at 100 by 150, a machine's on its sprite
    // at 64 by 64. An empty result keeps the colours as they are.
    const std::string result =
        character ? g->SELECTCOLORPALETTE(COLOUR_MODE_CHARACTER, GEARSATTVALUE(M, "SDL_PORTRAIT"),
                                          GEARSATTVALUE(M, "SDL_COLORS"), 100, 150, 0, REDRAW)
                  : g->SELECTCOLORPALETTE(COLOUR_MODE_MECHA, GEARSATTVALUE(M, "SDL_SPRITE"),
                                          GEARSATTVALUE(M, "SDL_COLORS"), 64, 64, 8, REDRAW);
    if (!result.empty()) SETSATT(M, "SDL_COLORS <" + result + ">");
}

void SELECTSPRITE(GEAR* M, const Redraw& REDRAW) {
    if (!gfx_frontend() || !is_live(M)) return;
    RPGMENU* menu = new_menu(ZONE_CHARVIEWMENU);
    // This pattern stays in force for a gender other than 0 or 1 and takes files with any middle
    // part. The cheat is tested first and widens the choice whatever the gender; without it,
    // gender 1 narrows the list to cha_f_ files and gender 0 to cha_m_ files.
    const char* pattern = "Image/cha_*_*.*";
    if (CHEAT_UNLIMITED_SPRITE)
        pattern = "Image/cha_*.*";
    else if (gender(M) == 1)
        pattern = "Image/cha_f_*.*";
    else if (gender(M) == 0)
        pattern = "Image/cha_m_*.*";
    BUILDFILEMENU(menu, pattern);
    ADDRPGMENUITEM(menu, MSGSTRING("EXIT"), -1);
    preselect_file(menu, GEARSATTVALUE(M, "SDL_SPRITE"));
    const std::string file = SELECTFILE(menu, REDRAW);
    DISPOSERPGMENU(menu);
    if (!file.empty()) SETSATT(M, "SDL_SPRITE <" + file + ">");
}

void SELECTPORTRAIT(GAMEBOARD* GB, GEAR* M) {
    if (!is_live(M)) return;
    const bool gfx = gfx_frontend() != nullptr;
    SP_GB = GB;
    SP_M = M;
    RPGMENU* menu = new_menu(gfx ? ZONE_FHQMENU : ZONE_MENU);
    if (CHEAT_UNLIMITED_PORTRAIT) {
        BUILDFILEMENU(menu, "Image/por_*.*");
    } else if (gender(M) == 0) {
        BUILDFILEMENU(menu, "Image/por_m_*.*");
    } else if (gender(M) == 1) {
        BUILDFILEMENU(menu, "Image/por_f_*.*");
    } else {
        // Three sets go into one menu, and the result of each call is handed to the next so that
        // the values run on instead of starting over.
        int32_t v = BUILDFILEMENU(menu, "Image/por_m_*.*");
        v = BUILDFILEMENU(menu, "Image/por_f_*.*", v);
        BUILDFILEMENU(menu, "Image/por_n_*.*", v);
    }
    ADDRPGMENUITEM(menu, MSGSTRING("EXIT"), -1);
    preselect_file(menu, GEARSATTVALUE(M, "SDL_PORTRAIT"));
    BP_ACTIVEMENU = menu;
    const std::string file = SELECTFILE(menu, gfx_only(SELECTPORTRAITREDRAW));
    BP_ACTIVEMENU = nullptr;
    DISPOSERPGMENU(menu);
    if (!file.empty()) SETSATT(M, "SDL_PORTRAIT <" + file + ">");
    // Cleared once the menu is closed, so that a later redraw does not use a board or character
    // that may be gone.
    SP_GB = nullptr;
    SP_M = nullptr;
}

void partscreens_init() {
    MPB_REDRAW = nullptr;
    MPB_GEAR = nullptr;
    SP_GB = nullptr;
    SP_M = nullptr;
    ATTACH_SMARTPOINTER("MPB_Gear: GearPtr", &MPB_GEAR);
}

void partscreens_fini() {
    DETACH_SMARTPOINTER(&MPB_GEAR);
    MPB_GEAR = nullptr;
    MPB_REDRAW = nullptr;
}

} // namespace zk
