/*
 * Runs a screen of two menus, inventory and equipment, built from the gear tree of one master. One
 * menu runs at a time; a positive menu value is the number of a gear in that tree, and choosing it
 * opens an action menu that hands the item to the matching operation. Operations may move or
 * destroy gears, so both menus are rebuilt after them and old values must not be kept. The redraw
 * routines take no arguments and read shared globals, which are set just before a menu runs. The
 * loops stop on leaving, on FORCEQUIT, when the acting character is out of action or when the
 * master is gone.
 */
#include "game/backpack.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/designfile.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "game/braskhq.h"
#include "game/gamestarts.h"
#include "game/itemops.h"
#include "game/menugear.h"
#include "game/partscreens.h"
#include "game/pickup.h"
#include "game/transform.h"
#include "rules/ability.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/services.h"
#include "story/storydefs.h"
#include "world/ai_equipment.h"
#include "world/playservices.h"
#include "world/teams.h"

#include <algorithm>

namespace zk {

RPGMENU* INVRPM = nullptr;
RPGMENU* EQPRPM = nullptr;
int32_t INVRPM_MAXNUM = 0;
int32_t EQPRPM_MAXNUM = 0;
bool FORCEQUIT = false;
GAMEBOARD* INFOGB = nullptr;
GEAR* INFOGEAR = nullptr;
GEAR* BP_SOURCE = nullptr;
GEAR* BP_FOCUS = nullptr;
RPGMENU* BP_ACTIVEMENU = nullptr;
bool BP_SEEKSIBS = false;
std::string BPRD_CAPTION;

namespace {

std::string msg(const char* group, const char* key) {
    return I18N_MSGSTRING(group, key);
}

RPGMENU* backpack_menu(Zone zone) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, zone);
    menu->MODE = RPMNOCLEANUP;
    return menu;
}

// A command whose key code is zero has no key and adds nothing to the menu.
void add_command_key(RPGMENU* menu, int command, int32_t value) {
    if (const uint8_t key = KEYMAP[command].KCODE)
        ADDRPGMENUKEY(menu, static_cast<char>(key), static_cast<int16_t>(value));
}

// The keys that step to the next and previous party member: the fixed digits and the
// diagonal moves in the graphical build, the east and west moves in the text builds.
void add_member_keys(RPGMENU* menu) {
    if (gfx_frontend()) {
        ADDRPGMENUKEY(menu, '6', BP_NEXTPC);
        ADDRPGMENUKEY(menu, '4', BP_PREVPC);
        add_command_key(menu, KMC_NORTHEAST, BP_NEXTPC);
        add_command_key(menu, KMC_SOUTHWEST, BP_PREVPC);
    } else {
        add_command_key(menu, KMC_EAST, BP_NEXTPC);
        add_command_key(menu, KMC_WEST, BP_PREVPC);
    }
}

void add_bulk_lines(RPGMENU* menu) {
    // The placeholder of an empty menu counts as one line, so neither an empty menu nor one with a
    // single item gets bulk lines. Both are pushed to the front, which leaves TransferAll above
    // DropAll.
    if (menu->NUMITEM <= 1) return;
    PUSHRPGMENUITEMFRONT(menu, -1, msg("ThisItemWasSelected", "DropAll"), BP_DROPALL, "");
    PUSHRPGMENUITEMFRONT(menu, -1, msg("ThisItemWasSelected", "TransferAll"), BP_TRADEALL, "");
}

// The lines put on top push the highlight onto them; it goes back to the first item, so
// that an Enter at once opens an item, never a bulk drop or give.
void highlight_first_item(RPGMENU* menu) {
    // Positions count from 1. Gear lines have positive values, while bulk lines are negative and
    // the mass lines are 0, so the first positive value is the first real item. Without one the
    // highlight stays where it is.
    int16_t pos = 1;
    for (RPGMENUITEM* item = menu->FIRSTITEM; item; item = item->NEXT, ++pos)
        if (item->VALUE > 0) {
            SETITEMBYPOSITION(menu, pos);
            return;
        }
}

// A member for the next and previous keys: an active master of the player's team, or
// a lance mate that is a story character unless pets are allowed.
bool party_member(GEAR* g, bool allow_pets) {
    if (!is_live(g) || !ISMASTERGEAR(g) || !GEARACTIVE(g)) return false;
    const int64_t team = NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
    if (team == NAV_DEFPLAYERTEAM) return true;
    return team == NAV_LANCEMATETEAM && (allow_pets || NATTVALUE(g, NAG_PERSONAL, NAS_CID) != 0);
}

// Text builds: the shown master's information block beside the menus.
void show_master_info(GAMEBOARD* gb, GEAR* m) {
    if (TextFrontEnd* t = text_frontend()) t->DISPLAYGEARINFO(m, gb, Area(ZONE_INFO), false);
}

// The menus of the screen are drawn by the redraw in the graphical build; the text
// builds keep a finished menu on screen while the other one runs.
void keep_visible(RPGMENU* menu) {
    if (!gfx_frontend() && menu) DISPLAYMENU(menu);
}

void draw_caption() {
    GfxFrontEnd* g = gfx_frontend();
    if (!g || BPRD_CAPTION.empty()) return;
    g->INFOBOX(g->GETRECT(ZONE_FHQTITLE));
    CMESSAGE(BPRD_CAPTION, Area(ZONE_FHQTITLE), ColourName::INFOHILIGHT);
}

void fhq_boxes() {
    GfxFrontEnd* g = gfx_frontend();
    if (!g) return;
    g->INFOBOX(g->GETRECT(ZONE_FHQMENU));
    g->INFOBOX(g->GETRECT(ZONE_FHQINFO));
}

// The frame, a menu as a still picture, the header and the directions.
void backpack_frame(RPGMENU* still) {
    DRAWBPBORDER();
    if (still) DISPLAYMENU(still);
    if (GfxFrontEnd* g = gfx_frontend()) g->DRAWBACKPACKHEADER(INFOGB, BP_SOURCE);
    CMESSAGE(MSGSTRING("BACKPACK_Directions"), Area(ZONE_BPINSTRUCTIONS), ColourName::MENUITEM);
}

// Values of zero or less belong to command and information lines and describe nothing. BP_SEEKSIBS
// decides whether a positive value is a place in a sibling list or a number in the tree of
// BP_SOURCE; the source text serves just the debug lookup.
void describe_highlighted(const char* source) {
    const int32_t v = CURRENTMENUITEMVALUE(BP_ACTIVEMENU);
    if (v <= 0 || !BP_SOURCE) return;
    GEAR* g = BP_SEEKSIBS ? RETRIEVEGEARSIB(BP_SOURCE, v)
                          : bp_locate(BP_SOURCE, v, COUNTGEARINDEX(BP_SOURCE, false), source);
    if (g) LONGFORMGEARINFO(g, INFOGB, Area(ZONE_BPINFO));
}

// Switching a flag off keeps the label and writes empty brackets. The flagged test below asks
// whether the text is empty, so that counts as off.
void toggle_flag(GEAR* item, const char* label, bool on) {
    SETSATT(item, std::string(label) + (on ? " <true>" : " <>"));
}

// Whether the gear is anywhere in the tree, without looking inside the gear itself.
bool holds(GEAR* tree, const GEAR* gear) {
    // The search compares addresses and follows the tree's own links, so it can be asked about a
    // gear that has already been disposed. The item menu relies on this after a repair. Both
    // inventory and sub-components are searched at every depth.
    if (!tree) return false;
    if (tree == gear) return true;
    for (GEAR* g = tree->INVCOM; g; g = g->NEXT)
        if (holds(g, gear)) return true;
    for (GEAR* g = tree->SUBCOM; g; g = g->NEXT)
        if (holds(g, gear)) return true;
    return false;
}

bool transformable(GEAR* item) {
    return SATTVALUETOINT(item->SA, "TRANSFORMABLE") > 0;
}

bool flagged(GEAR* item, const char* label) {
    return !GEARSATTVALUE(item, label).empty();
}

} // namespace

GEAR* bp_locate(GEAR* master, int32_t value, int32_t count, const char* source) {
    if (is_debug_build()) return LOCATEGEARBYNUMBER(master, value, false, count, source);
    return LOCATEGEARBYNUMBER(master, value);
}

std::string with_gear_name(const std::string& msg, GEAR* gear) {
    return REPLACEHASH(msg, GEARNAME(gear));
}

Redraw backpack_redraw(void (*routine)()) {
    return gfx_frontend() ? Redraw(routine) : Redraw();
}

bool backpack_zombie(GAMEBOARD* GB, GEAR* PC) {
    // Without a board, as when the headquarters opens the screen, the state of the character does
    // not close it.
    return CHEAT_AVOID_ZOMBIE && GB && !GEAROPERATIONAL(PC);
}

// ---- Redraws ----

void PLAINREDRAW() {
    if (INFOGB) SDLCOMBATDISPLAY(INFOGB);
}

void EQPREDRAW() {
    SDLCOMBATDISPLAY(INFOGB);
    // The menu being run is the equipment menu, so the still picture is the inventory; INVREDRAW
    // does the reverse.
    backpack_frame(INVRPM);
    describe_highlighted("EqpRedraw");
}

void INVREDRAW() {
    SDLCOMBATDISPLAY(INFOGB);
    backpack_frame(EQPRPM);
    describe_highlighted("InvRedraw");
}

void FOCUSONONEITEMREDRAW() {
    SDLCOMBATDISPLAY(INFOGB);
    DRAWBPBORDER();
    if (is_live(BP_FOCUS)) LONGFORMGEARINFO(BP_FOCUS, INFOGB, Area(ZONE_BPINFO));
    if (GfxFrontEnd* g = gfx_frontend()) g->DRAWBACKPACKHEADER(INFOGB, BP_SOURCE);
    // The action menu takes over the inventory zone, so the equipment menu is the one left to draw
    // beside it, even when the item was chosen from the equipment.
    if (EQPRPM) DISPLAYMENU(EQPRPM);
    CMESSAGE(MSGSTRING("BACKPACK_Directions"), Area(ZONE_BPINSTRUCTIONS), ColourName::MENUITEM);
}

void FHQWARGEARREDRAW() {
    SDLCOMBATDISPLAY(INFOGB);
    draw_caption();
    fhq_boxes();
    if (is_live(INFOGEAR)) LONGFORMGEARINFO(INFOGEAR, INFOGB, Area(ZONE_FHQINFO));
}

void TRANSFERREDRAW() {
    SDLCOMBATDISPLAY(INFOGB);
    draw_caption();
    fhq_boxes();
    if (!BP_ACTIVEMENU || !BP_SOURCE) return;
    // Here the menu value is a place in the sibling list that starts at BP_SOURCE, not a number
    // inside its tree as on the backpack screen.
    GEAR* g = RETRIEVEGEARSIB(BP_SOURCE, CURRENTMENUITEMVALUE(BP_ACTIVEMENU));
    if (g) LONGFORMGEARINFO(g, INFOGB, Area(ZONE_FHQINFO));
}

void ROBOTPARTREDRAW() {
    SDLCOMBATDISPLAY(INFOGB);
    DRAWBPBORDER();
    CMESSAGE(MSGSTRING("SELECT_ROBOT_PARTS"), Area(ZONE_EQPMENU), ColourName::MENUITEM);
}

// ---- Party members ----

GEAR* FINDNEXTPC(GAMEBOARD* GB, GEAR* CURRENTPC, bool ALLOWPETS) {
    if (!GB) return CURRENTPC;
    GEAR* first = nullptr;
    // With no current member the search counts as already past it and gives the first member
    // found. Otherwise first is kept for wrapping: with members A, B and C and C current, nobody
    // follows, so A is returned. A lone member gets itself back, since the current gear is skipped
    // before first is set.
    bool passed = CURRENTPC == nullptr;
    for (GEAR* g = GB->MEKS; g; g = g->NEXT) {
        if (g == CURRENTPC) {
            passed = true;
            continue;
        }
        if (!party_member(g, ALLOWPETS)) continue;
        if (!first) first = g;
        if (passed) return g;
    }
    return first ? first : CURRENTPC;
}

GEAR* FINDPREVPC(GAMEBOARD* GB, GEAR* CURRENTPC, bool ALLOWPETS) {
    if (!GB || !CURRENTPC) return nullptr;
    // One walk serves both cases. With A, B and C in the list and C current, before holds B when C
    // is reached and B is returned at once. With A current, before is still empty, the walk goes
    // on and last ends as C, which is the wrap.
    GEAR* before = nullptr;
    GEAR* last = nullptr;
    bool passed = false;
    for (GEAR* g = GB->MEKS; g; g = g->NEXT) {
        if (g == CURRENTPC) {
            if (before) return before;
            passed = true;
            continue;
        }
        if (!party_member(g, ALLOWPETS)) continue;
        if (!passed) before = g;
        last = g;
    }
    return last ? last : CURRENTPC;
}

// ---- Menus ----

void CREATEINVMENU(GEAR* PC) {
    if (INVRPM) DISPOSERPGMENU(INVRPM);
    INVRPM = backpack_menu(ZONE_INVMENU);
    INVRPM_MAXNUM = BUILDINVENTORYMENU(INVRPM, PC, CHEAT_INVMENU_SHOWSUBITEM);
    // Sorting and the letter keys come before the bulk lines are pushed, so those lines are
    // neither sorted in among the items nor given letters. Moving add_bulk_lines up would change
    // both.
    if (!CHEAT_INVMENU_NOSORT) {
        if (CHEAT_INVMENU_SHOWSUBITEM)
            RPMSORTALPHA_WITHSUBITEM(INVRPM);
        else
            RPMSORTALPHA(INVRPM);
    }
    // The placeholder carries BP_LEAVE, so choosing it closes the screen instead of looking up a
    // gear.
    if (INVRPM->NUMITEM < 1)
        ADDRPGMENUITEM(INVRPM, msg("CreateInvMenu", "no inventory items"), BP_LEAVE);
    else
        ALPHAKEYMENU(INVRPM);
    // The slash ends this menu with BP_SWITCH, which REALBACKPACK answers by running the other
    // one.
    ADDRPGMENUKEY(INVRPM, '/', BP_SWITCH);
    add_member_keys(INVRPM);
    if (CHEAT_MENUORDER_EDIT) add_command_key(INVRPM, KMC_EDITMENUORDER, BP_REORDER);
    add_bulk_lines(INVRPM);
    highlight_first_item(INVRPM);
}

void CREATEEQPMENU(GEAR* PC) {
    if (EQPRPM) DISPOSERPGMENU(EQPRPM);
    EQPRPM = backpack_menu(ZONE_EQPMENU);
    EQPRPM_MAXNUM = BUILDEQUIPMENTMENU(EQPRPM, PC);
    if (EQPRPM->NUMITEM < 1)
        ADDRPGMENUITEM(EQPRPM, SUBITEM_MARK + msg("CreateEqpMenu", "no equipped items"), BP_LEAVE);
    ADDRPGMENUKEY(EQPRPM, '/', BP_SWITCH);
    if (CHEAT_EQPMENU_ADDMENUKEY) ALPHAKEYMENU(EQPRPM);
    add_member_keys(EQPRPM);
    add_bulk_lines(EQPRPM);
    if (CHEAT_EQPMENU_SHOWMASSMETER && is_live(PC) && GEAROPERATIONAL(PC)) {
        const int32_t im = INTRINSICMASS(PC);
        const int32_t em = EQUIPMENTMASS(PC);
        const int64_t e = GEARENCUMBERANCE(PC);
        // Two limits grade the load. With an encumbrance of 10 and a weight lifting skill of 5, l2
        // is 2 * 10 - 1 + 5 = 24 and l1 is 10 + 24 = 34: a load of 24 passes, 30 gets the first
        // warning and 35 the second. A master that is not a character gets no skill bonus.
        int64_t l2 = 2 * e - 1;
        if (PC->G == GG_CHARACTER) l2 += NATTVALUE(PC, NAG_SKILL, NAS_WEIGHTLIFTING);
        const int64_t l1 = e + l2;
        // Masses are worked out in 64 bits and clamped just for the text. The comparisons below
        // use the unclamped limits.
        const auto mass = [&](int64_t m) {
            return MAKEMASSSTRING(static_cast<int32_t>(std::clamp<int64_t>(m, MASS_MIN, MASS_MAX)),
                                  PC->SCALE);
        };
        // Both mass lines have the value 0, which the menu loop takes as nothing to do, so
        // choosing one leaves the screen open. They are pushed after the bulk lines and so stand
        // above them, with the limit on top.
        PUSHRPGMENUITEMFRONT(EQPRPM, -1,
                             SUBITEM_MARK +
                                 REPLACEHASH(msg("CreateEqpMenu", "MassMeter"), mass(im), mass(em)),
                             0, "");
        std::string limit = REPLACEHASH(msg("CreateEqpMenu", "MassMeter_Limit"), mass(l2));
        // The larger limit is tested first, because a load above l1 is above l2 as well and would
        // otherwise get the milder warning.
        if (l1 < em)
            limit += msg("CreateEqpMenu", "MassMeter_LimitOver2");
        else if (l2 < em)
            limit += msg("CreateEqpMenu", "MassMeter_LimitOver");
        PUSHRPGMENUITEMFRONT(EQPRPM, -1, SUBITEM_MARK + limit, 0, "");
    }
    highlight_first_item(EQPRPM);
}

void UPDATEBACKPACK(GEAR* PC) {
    // Both menus are rebuilt together: equipping moves a gear from one to the other, and any
    // change to the tree can shift the numbers the lines hold.
    CREATEINVMENU(PC);
    CREATEEQPMENU(PC);
}

// ---- The item action menu ----

void THISITEMWASSELECTED(GAMEBOARD* GB, GEAR*& LLIST, GEAR* TRUEPC, GEAR* PC, GEAR* ITEM,
                         bool SHOWONLY) {
    if (!is_live(ITEM) || !is_live(PC)) return;
    // The highlight and scroll position outlive the menu, which is built anew on each pass so that
    // its labels follow the item's state. Toggling several flags in a row therefore does not throw
    // the player back to the top.
    int16_t sel = 1, top = 1;
    int32_t n;
    // Values of zero and above, such as flags, skill use and repairs, come back to this menu, and
    // so does the safety switch. The other negative choices end it after one operation, because
    // equipping, trading or dropping may have moved the item or used it up.
    do {
        RPGMENU* menu = backpack_menu(ZONE_INVMENU);
        const auto named = [&](const std::string& text) { return with_gear_name(text, ITEM); };
        if (!SHOWONLY) {
            const bool in_inv = ISINVCOM(ITEM);
            // Without a trade list there is nobody to give to, so no transfer line appears at all,
            // neither the offer nor the refusal.
            const bool tradable = LLIST != nullptr;
            GEAR* master = FINDMASTER(ITEM);
            const bool on_mecha = is_live(master) && master->G == GG_MECHA;
            const bool acting = is_live(TRUEPC);
            if (ITEM->G == GG_USABLE)
                ADDRPGMENUITEM(menu, named(MSGSTRING("BACKPACK_UseItem")), -9);
            if (ITEM->G == GG_CONSUMABLE)
                ADDRPGMENUITEM(menu, named(MSGSTRING("BACKPACK_EatItem")), -10);
            if (!GEARSATTVALUE(ITEM, "USE").empty())
                ADDRPGMENUITEM(menu, named(MSGSTRING("BACKPACK_UseItemScript")), -11);
            if (ITEM->G == GG_AMMO) ADDRPGMENUITEM(menu, MSGSTRING("BACKPACK_LoadAmmo"), -5);
            // An item whose parent is the shown master itself lies loose in its inventory and can
            // be equipped or installed. One whose parent is another gear sits on a part or inside
            // something, and gets the unequip line instead.
            if (in_inv && ITEM->PARENT == PC) {
                ADDRPGMENUITEM(menu, named(msg("ThisItemWasSelected", "Equip")), -2);
                if (on_mecha && acting) {
                    ADDRPGMENUITEM(menu, named(msg("BACKPACK", "Install")), -8);
                    if (transformable(ITEM))
                        ADDRPGMENUITEM(menu, named(msg("BACKPACK", "Transformation")), -13);
                }
            }
            if (in_inv && ITEM->PARENT != PC)
                ADDRPGMENUITEM(menu, named(msg("ThisItemWasSelected", "Unequip")), -3);
            if (in_inv && tradable) {
                // The refusal line has the value 0: choosing it does nothing and the menu comes
                // back. The test looks along the path, so the prohibition need not sit on the item
                // itself.
                if (CHECKALONGPATH_DISALLOWTRANSFERING(ITEM))
                    ADDRPGMENUITEM(menu, msg("ThisItemWasSelected", "YouCannotTransferIt"), 0);
                else
                    ADDRPGMENUITEM(menu, MSGSTRING("BACKPACK_TradeItem"), -6);
            }
            if (in_inv) {
                if (CHECKALONGPATH_DISALLOWDROPPING(ITEM))
                    ADDRPGMENUITEM(menu, msg("ThisItemWasSelected", "YouCannotDropIt"), 0);
                else
                    ADDRPGMENUITEM(menu, MSGSTRING("BACKPACK_DropItem"), -4);
            } else {
                // From here the item is not an inventory gear. Parts of a mecha may be removed,
                // while changing form and purging parts are offered just for a gear without a
                // parent, so they act on a whole gear and not on one of its limbs.
                if (on_mecha && acting && CANBEEXTRACTED(ITEM))
                    ADDRPGMENUITEM(menu, named(msg("BACKPACK", "Remove")), -7);
                if (!ITEM->PARENT && acting && transformable(ITEM))
                    ADDRPGMENUITEM(menu, named(msg("BACKPACK", "Transformation")), -13);
                if (!ITEM->PARENT && acting && SATTVALUETOINT(ITEM->SA, "SEPARABLE") > 0)
                    ADDRPGMENUITEM(menu, named(msg("BACKPACK", "PurgeParts")), -14);
            }
            ADDREPAIROPTIONS(menu, TRUEPC, ITEM);
            if (ITEM->G == GG_WEAPON || (ITEM->G == GG_AMMO && ITEM->S == GS_GRENADE))
                ADDRPGMENUITEM(menu,
                               MSGSTRING(NATTVALUE(ITEM, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH) == 0
                                             ? "BACKPACK_EngageSafety"
                                             : "BACKPACK_DisengageSafety"),
                               -12);
            ADDRPGMENUITEM(menu, MSGSTRING("BACKPACK_UseSkillOnItem"), 1);
            // Each flag offers the line that reverses its present state. Even values set a flag
            // and odd ones clear it, in the pairs 6 and 7, 8 and 9, 10 and 11; the handler below
            // works the flag and direction out from the number, so the pairs must stay in this
            // order.
            const bool no_sell = flagged(ITEM, "DisallowSelling");
            const bool no_drop = flagged(ITEM, "DisallowDropping");
            const bool no_give = flagged(ITEM, "DisallowTransfering");
            ADDRPGMENUITEM(menu,
                           msg("ThisItemWasSelected", no_sell ? "AllowSelling" : "DisallowSelling"),
                           no_sell ? 7 : 6);
            ADDRPGMENUITEM(
                menu, msg("ThisItemWasSelected", no_drop ? "AllowDropping" : "DisallowDropping"),
                no_drop ? 9 : 8);
            ADDRPGMENUITEM(
                menu,
                msg("ThisItemWasSelected", no_give ? "AllowTransfering" : "DisallowTransfering"),
                no_give ? 11 : 10);
        }
        ADDRPGMENUITEM(menu, MSGSTRING("BACKPACK_ExitTIWS"), -1);
        if (CHEAT_THISITEMWASSELECTED_ADDMENUKEY) ALPHAKEYMENU(menu);
        menu->TOPITEM = top;
        SETITEMBYPOSITION(menu, sel);
        // The redraw reads these globals. They are set on each pass because the operations run in
        // between share the same state.
        BP_FOCUS = ITEM;
        BP_SOURCE = PC;
        INFOGB = GB;
        if (!gfx_frontend()) show_master_info(GB, PC);
        n = SELECTMENU(menu, backpack_redraw(FOCUSONONEITEMREDRAW));
        sel = menu->SELECTITEM;
        top = menu->TOPITEM;
        // The choice and position are copied out first, and the menu is gone before the operation
        // starts.
        DISPOSERPGMENU(menu);

        // Repair choices are 100 plus an index into the repair skills that starts at 1, so 103
        // picks REPAIRSKILLINDEX[3]. Keep other menu values out of that range.
        if (n >= 101 && n <= 100 + NUMREPAIRSKILLS) {
            DOFIELDREPAIR(GB, TRUEPC, ITEM, REPAIRSKILLINDEX[n - 100]);
        } else if (n == 1) {
            USESKILLONITEM(GB, LLIST, TRUEPC, ITEM);
        } else if (n >= 6 && n <= 11) {
            static const char* const labels[3] = {"DisallowSelling", "DisallowDropping",
                                                  "DisallowTransfering"};
            // For the value 9, (9 - 6) / 2 gives label 1, DisallowDropping, and the odd number
            // clears it; 8 gives the same label and sets it.
            toggle_flag(ITEM, labels[(n - 6) / 2], n % 2 == 0);
        } else if (n == -12) {
            const int32_t s = NATTVALUE(ITEM, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH);
            SETNATT(ITEM, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1 - s);
        } else if (n == -14) {
            USERPURGEPARTS(GB, ITEM);
        } else if (n == -13) {
            USERTRANSFORMATION(GB, ITEM, true);
        } else if (n == -11) {
            USESCRIPTITEM(GB, TRUEPC, ITEM, "USE");
        } else if (n == -10) {
            // Eating is passed the master shown, while using an item or its script is passed the
            // acting character. The two differ when a lance mate's backpack is open.
            EATITEM(GB, PC, ITEM);
        } else if (n == -9) {
            STARTCONTINUOUSUSEITEM(GB, TRUEPC, ITEM);
        } else if (n == -8) {
            INSTALLFRONTEND(GB, LLIST, TRUEPC, ITEM, PC);
        } else if (n == -7) {
            EXTRACTFRONTEND(GB, LLIST, TRUEPC, ITEM, PC);
        } else if (n == -6) {
            TRADEFRONTEND(GB, PC, ITEM, LLIST);
        } else if (n == -5) {
            INSTALLAMMOFRONTEND(GB, PC, ITEM);
        } else if (n == -4) {
            DROPFRONTEND(PC, ITEM);
        } else if (n == -3) {
            UNEQUIPFRONTEND(GB, PC, ITEM);
        } else if (n == -2) {
            EQUIPITEMFRONTEND(GB, PC, ITEM);
        }
        // A repair that spends a kit could spend the item itself.
        if (n > 100 && !holds(FINDROOT(PC), ITEM)) break;
        // Toggling the safety keeps the menu open, as the lock flags do, so the player
        // sees the switch's new state.
    } while ((n >= 0 || n == -12) && !FORCEQUIT && !backpack_zombie(GB, TRUEPC));
}

// ---- Running the two menus ----

namespace {

// Tells the shared loop which of the two menus it runs; source names the caller for the checked
// debug lookup.
struct MenuRun {
    bool inventory;
    const char* source;
};

bool run_backpack_menu(const MenuRun& which, GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR*& M) {
    // A master that is gone counts as leaving, which stops the caller from switching menus
    // forever.
    if (!is_live(M)) return true;
    const bool keep = which.inventory ? CHEAT_INVMENU_KEEPPOSITION : CHEAT_EQPMENU_KEEPPOSITION;
    // This must be a reference to the global: a rebuild disposes the menu and creates another, and
    // a plain copy would point at the old one.
    RPGMENU*& menu = which.inventory ? INVRPM : EQPRPM;
    // The text builds draw only the running menu: the other one is drawn again over
    // whatever an operation left in its zone.
    const auto rebuild = [&] {
        UPDATEBACKPACK(M);
        show_master_info(GB, M);
        keep_visible(which.inventory ? EQPRPM : INVRPM);
    };
    // A position of 0 means none has been saved yet, so the first pass keeps the highlight the
    // builder chose.
    int16_t pos = 0, top = 1;
    int32_t n;
    bool going;
    do {
        INFOGEAR = M;
        INFOGB = GB;
        // Set on each pass, since a rebuild replaces the menu and an operation may have run menus
        // of its own.
        BP_ACTIVEMENU = menu;
        BP_SEEKSIBS = false;
        BP_SOURCE = M;
        if (keep && pos > 0) {
            menu->TOPITEM = top;
            SETITEMBYPOSITION(menu, pos);
        }
        n = SELECTMENU(menu, backpack_redraw(which.inventory ? INVREDRAW : EQPREDRAW));
        top = menu->TOPITEM;
        pos = menu->SELECTITEM;
        going = true;
        if (n > 0) {
            // A letter key chooses without moving the highlight: the chosen line is found
            // by its value.
            RPGMENUITEM* line = SETITEMBYVALUE(menu, n);
            pos = menu->SELECTITEM;
            GEAR* item =
                bp_locate(M, n, which.inventory ? INVRPM_MAXNUM : EQPRPM_MAXNUM, which.source);
            // A leading blank or zero character marks the line of a sub-item. Such a line opens
            // the action menu with nothing but its exit, except in the inventory when
            // CHEAT_ENABLE_SUBINVMENU is set.
            const bool sub =
                line && !line->MSG.empty() && (line->MSG[0] == ' ' || line->MSG[0] == 0);
            THISITEMWASSELECTED(GB, LLIST, PC, M, item,
                                which.inventory ? sub && !CHEAT_ENABLE_SUBINVMENU : sub);
            rebuild();
            // The highlight goes back to the same place in the new menu, even when positions are
            // not kept in general.
            SETITEMBYPOSITION(menu, pos);
        } else if (n == BP_NEXTPC || n == BP_PREVPC) {
            // M is the caller's variable, so after a step the other menu also shows the new
            // member.
            M = n == BP_NEXTPC ? FINDNEXTPC(GB, M, true) : FINDPREVPC(GB, M, true);
            rebuild();
        } else if (n == BP_DROPALL) {
            if (which.inventory)
                DROPALLFRONTEND(GB, LLIST, M, M->INVCOM);
            else
                DROPEQPALLFRONTEND(GB, LLIST, M, M);
            rebuild();
        } else if (n == BP_TRADEALL) {
            if (which.inventory)
                TRADEALLFRONTEND(GB, M, M->INVCOM, LLIST);
            else
                TRADEEQPALLFRONTEND(GB, M, M, LLIST);
            rebuild();
        } else if (n == BP_REORDER && which.inventory) {
            // The key reports a command and not an item, so the item is taken from the highlight.
            // Bulk lines and the placeholder have negative values and are passed over.
            RPGMENUITEM* line = RPMLOCATEBYPOSITION(menu, menu->SELECTITEM);
            if (line && line->VALUE > 0) SWAPMENU(ZONE_INVMENU, LOCATEGEARBYNUMBER(M, line->VALUE));
            rebuild();
        } else {
            // Zero comes from an information line and keeps the menu open; leaving, switching and
            // unknown values end the loop.
            going = n == 0;
        }
    } while (going && !FORCEQUIT && !backpack_zombie(GB, PC) && is_live(M));
    keep_visible(menu);
    // False covers a switch but also a forced close, so the caller has to test the closing
    // conditions again before it runs the other menu.
    return n == BP_LEAVE;
}

} // namespace

bool DOINVMENU(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR*& M) {
    return run_backpack_menu({true, "DoInvMenu"}, GB, LLIST, PC, M);
}

bool DOEQPMENU(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR*& M) {
    return run_backpack_menu({false, "DoEqpMenu"}, GB, LLIST, PC, M);
}

void REALBACKPACK(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR* M, bool STARTWITHINV) {
    if (!is_live(M)) return;
    // A request left from an earlier screen would close this one after its first choice.
    FORCEQUIT = false;
    INVRPM = nullptr;
    EQPRPM = nullptr;
    UPDATEBACKPACK(M);
    if (!gfx_frontend()) {
        DRAWBPBORDER();
        DIALOGMSG(MSGSTRING("BACKPACK_Directions"));
        show_master_info(GB, M);
        // Text builds draw the waiting menu once here, as the running one is drawn by its own
        // selection.
        DISPLAYMENU(STARTWITHINV ? EQPRPM : INVRPM);
    }
    bool inventory = STARTWITHINV;
    for (;;) {
        const bool left = inventory ? DOINVMENU(GB, LLIST, PC, M) : DOEQPMENU(GB, LLIST, PC, M);
        if (left || FORCEQUIT || backpack_zombie(GB, PC) || !is_live(M)) break;
        inventory = !inventory;
    }
    if (INVRPM) DISPOSERPGMENU(INVRPM);
    if (EQPRPM) DISPOSERPGMENU(EQPRPM);
    // The menu it pointed at has just been disposed, and TRANSFERREDRAW tests this pointer before
    // reading the highlight.
    BP_ACTIVEMENU = nullptr;
}

void BACKPACKMENU(GAMEBOARD* GB, GEAR* PC, bool STARTWITHINV) {
    if (!GB) return;
    REALBACKPACK(GB, GB->MEKS, PC, PC, STARTWITHINV);
}

void LANCEMATEBACKPACK(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    if (!GB) return;
    REALBACKPACK(GB, GB->MEKS, PC, NPC, true);
}

void install_backpack_services() {
    // The current table is copied, two entries are replaced and the whole is installed again, so
    // that routines set by other modules survive.
    AiServices ai = ai_services();
    ai.NEEDAMMO = NEEDAMMO;
    ai.RELOADAMMO = RELOADAMMO;
    install_ai_services(ai);
    play_services().SHAKEDOWN = SHAKEDOWN;
    BraskServices& hq = brask_services();
    // The headquarters has no scene, so its calls pass no board. That also switches off the
    // closing test for a character who can no longer act.
    hq.REALBACKPACK = [](GEAR*& list, GEAR* pc, GEAR* master) {
        REALBACKPACK(nullptr, list, pc, master, true);
    };
    hq.RENAME_MECHA = [](GEAR* mecha) { RENAME_MECHA(nullptr, mecha); };
    hq.MECHAPARTEDITOR = [](GEAR*& list, GEAR* pc, GEAR* mecha) {
        MECHAPARTEDITOR(nullptr, list, pc, mecha);
    };
    hq.SELECTCOLORS = SELECTCOLORS;
    hq.SWAPMENU = [](Zone zone, GEAR* part) { return SWAPMENU(Area(zone), part); };
    game_start_services().MECHAPARTBROWSER = [](GEAR* gear, const Redraw& redraw) {
        MECHAPARTBROWSER(gear, redraw);
    };
    // The scripts' gifts, salvage test, mecha choice and a conversation's editor keys.
    StoryServices& story = story_services();
    story.GIVEPARTTOPC = GIVEPARTTOPC;
    story.CANBEEXTRACTED = CANBEEXTRACTED;
    story.FHQ_SELECTMECHAFORPILOT = FHQ_SELECTMECHAFORPILOT;
    story.SELECTPORTRAIT = SELECTPORTRAIT;
    story.RENAME_MECHA = RENAME_MECHA;
}

void backpack_init() {
    // Both pointers are cleared before they are registered, so no stale address is ever watched.
    INFOGEAR = nullptr;
    INFOGB = nullptr;
    ATTACH_SMARTPOINTER("InfoGear: GearPtr", &INFOGEAR);
    ATTACH_SMARTPOINTER("InfoGB: GameBoardPtr", &INFOGB);
    partscreens_init();
}

void backpack_fini() {
    // Shut-down undoes the start-up in reverse order, with the part screens first.
    partscreens_fini();
    DETACH_SMARTPOINTER(&INFOGB);
    DETACH_SMARTPOINTER(&INFOGEAR);
    INFOGEAR = nullptr;
    INFOGB = nullptr;
}

} // namespace zk
