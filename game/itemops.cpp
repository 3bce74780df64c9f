/*
 * Moves gears between inventories, equipment slots, component lists and the map, and handles
 * eating, reloading and using them. The plain routines check the move, relink the gear and charge
 * time or strain; the front ends ask through menus and turn the results into messages. A gear is
 * unlinked from its old list before it enters a new one, and GIVEPARTTOPC is the shared landing
 * place for parts that come loose. A failed engineering roll can destroy the part, in which case
 * EXTRACTITEM and INSTALLITEM set the caller's pointer to nil. A nil board means work away from
 * the map, where no time passes for engineering or equipping and nothing can be laid on the
 * ground.
 */
#include "game/itemops.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/designfile.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/backpack.h"
#include "game/menugear.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/mass.h"
#include "rules/otherkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/ruleutil.h"
#include "rules/search.h"
#include "story/interpreter.h"
#include "world/combatglue.h"
#include "world/deploy.h"
#include "world/los.h"
#include "world/moveexec.h"
#include "world/teams.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace zk {

namespace {

std::string msg(const char* group, const char* key) {
    return I18N_MSGSTRING(group, key);
}

// The team a gear plays for, the lance mates counting as the player's.
int64_t side_of(GEAR* g) {
    const int64_t team = NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
    return team == NAV_LANCEMATETEAM ? NAV_DEFPLAYERTEAM : team;
}

// Unlinks a gear from whichever list of its parent holds it.
void unlink_from_parent(GEAR* g) {
    // DELINKGEAR works on the head of a given list, so the list holding the gear has to be found
    // first. A gear without a parent is left as it is.
    GEAR* parent = g->PARENT;
    if (!parent) return;
    if (ISFOUNDALONGTRACK(parent->INVCOM, g))
        DELINKGEAR(parent->INVCOM, g);
    else if (ISFOUNDALONGTRACK(parent->SUBCOM, g))
        DELINKGEAR(parent->SUBCOM, g);
}

// Frees a gear where it lies in its parent's lists.
void destroy_in_place(GEAR* g) {
    // A gear without a parent is not freed. Otherwise the pointer must not be used after this
    // call.
    GEAR* parent = g->PARENT;
    if (parent && ISFOUNDALONGTRACK(parent->INVCOM, g))
        REMOVEGEAR(parent->INVCOM, g);
    else if (parent)
        REMOVEGEAR(parent->SUBCOM, g);
}

// The Mecha Engineering roll of installing and removing parts: the party's best on a
// board, else the best of the list, else the actor's own.
int16_t engineering_roll(GAMEBOARD* gb, GEAR* llist, GEAR* truepc) {
    int16_t skill;
    if (gb)
        skill = TEAMSKILL(gb, NAV_DEFPLAYERTEAM, NAS_MECHAENGINEERING);
    else if (llist)
        skill = TEAMSKILL(llist, NAS_MECHAENGINEERING);
    else
        skill = SKILLVALUE(truepc, NAS_MECHAENGINEERING);
    return ROLLSTEP(skill);
}

// One piece of engineering work tires the worker; a worker drained of health by it is told.
void engineering_strain(GAMEBOARD* gb, GEAR* truepc) {
    // Taken before the strain is added, because CHECK_DRAINMAXHP is given the earlier maximum to
    // work from. A worker no longer operational counts as 0.
    const int32_t before = GEAROPERATIONAL(truepc) ? GEARMAXDAMAGE(truepc) : 0;
    ADDMENTALDOWN(truepc, 1);
    std::string drained;
    if (CHECK_DRAINMAXHP(gb, truepc, before, drained)) DIALOGMSG(drained);
}

void wait_reaction(GAMEBOARD* gb, GEAR* pc, int times = 1) {
    // The product is formed in 64 bits and then held to the 16-bit range, so five long reactions
    // cannot wrap into a negative wait.
    if (gb) WAITAMINUTE(gb, pc, clamp16(int64_t{REACTIONTIME(pc)} * times));
}

// Runs a menu of the module in the inventory zone with the single-item redraw.
RPGMENU* item_menu(Zone zone = ZONE_INVMENU) {
    return CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, zone);
}

// The yes/no question of the bulk drops and gives, the question above its answers; true
// when the player goes ahead. The answer that keeps everything comes first, so a quick
// Enter gives nothing away.
bool confirm_bulk(GAMEBOARD* gb, const std::string& question, const std::string& keep,
                  const std::string& go) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_YESNOMENU);
    menu->MODE = RPMNORMAL;
    ADDRPGMENUITEM(menu, keep, -1);
    ADDRPGMENUITEM(menu, go, 1);
    TextFrontEnd* text = text_frontend();
    if (GfxFrontEnd* g = gfx_frontend()) g->INFOBOX(g->GETRECT(ZONE_YESNOTOTAL));
    if (text) text->SETUPYESNODISPLAY();
    CMESSAGE(question, ZONE_YESNOPROMPT, ColourName::INFOGREEN);
    const int32_t n = SELECTMENU(menu);
    DISPOSERPGMENU(menu);
    if (text) {
        // The box stood over the map or the screen behind the backpack, whose menus
        // are drawn again when they are rebuilt.
        if (gb)
            text->DISPLAYMAP(gb);
        else
            CLRZONE(ZONE_YESNOTOTAL);
        DRAWBPBORDER();
    }
    // The keeping answer and leaving the menu both give something other than 1, so neither goes
    // ahead.
    return n == 1;
}

bool confirm_drop_all(GAMEBOARD* gb) {
    return confirm_bulk(gb, msg("DropAllFrontEnd", "Question"), msg("DropAllFrontEnd", "Cancel"),
                        msg("DropAllFrontEnd", "OK"));
}

bool confirm_give_all(GAMEBOARD* gb, GEAR* receiver) {
    return confirm_bulk(gb, with_gear_name(msg("TradeAllFrontend", "Question"), receiver),
                        msg("TradeAllFrontend", "Cancel"), msg("TradeAllFrontend", "OK"));
}

// Every gear equipped somewhere in the master's tree or carried inside another item:
// the gears of an inventory list other than the master's own, in walk order. The walk
// goes into everything, so the contents of an equipped item are taken on their own.
std::vector<GEAR*> equipped_gears(GEAR* master) {
    // The result is gathered in full before anything is moved, because callers relink the gears
    // they are given. With a gun in an arm's inventory and a scope in the gun's, both are
    // returned, the gun first. A sword lying directly in the master's inventory is not, though
    // things inside it are.
    std::vector<GEAR*> out;
    std::function<void(GEAR*)> walk = [&](GEAR* chain) {
        for (GEAR* g = chain; g; g = g->NEXT) {
            if (!is_live(g)) continue;
            if (g->PARENT != master && ISINVCOM(g)) out.push_back(g);
            walk(g->INVCOM);
            walk(g->SUBCOM);
        }
    };
    walk(master->INVCOM);
    walk(master->SUBCOM);
    return out;
}

// A snapshot: moving a gear changes its NEXT, so a loop along the list itself would lose its way.
std::vector<GEAR*> live_siblings(GEAR* list) {
    std::vector<GEAR*> out;
    for (GEAR* g = list; g; g = g->NEXT)
        if (is_live(g)) out.push_back(g);
    return out;
}

// Moves a gear from its parent's inventory list into the receiver's.
void move_to_inventory(GEAR* item, GEAR* receiver) {
    unlink_from_parent(item);
    INSERTINVCOM(receiver, item);
}

} // namespace

// ---- Plain routines ----

bool GIVEPARTTOPC(GAMEBOARD* GB, GEAR* PART, GEAR* PC) {
    // PART must already be unlinked. False means it was placed nowhere and the caller still has to
    // put it somewhere, as UNEQUIPITEM and EXTRACTITEM do.
    if (!is_live(PART)) return false;
    // Without a board there is no ground to lay the part on, so a live receiver takes it with no
    // test of whether it fits.
    if (is_live(PC) && (!GB || ISLEGALSLOT(PC, PART))) {
        INSERTINVCOM(PC, PART);
        return true;
    }
    if (!GB) return false;
    // What the receiver cannot carry waits beside it, never lost.
    if (is_live(PC)) SETNATT(PART, NAG_LOCATION, NAS_TEAM, side_of(PC));
    DEPLOYMEK(GB, PART, false);
    return true;
}

bool UNEQUIPITEM(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM) {
    if (!is_live(PC) || !is_live(ITEM) || !ISINVCOM(ITEM)) return false;
    GEAR* parent = ITEM->PARENT;
    DELINKGEAR(parent->INVCOM, ITEM);
    if (!GIVEPARTTOPC(GB, ITEM, PC)) {
        // Nobody could take the item, so it goes back to the gear it came from and no time is
        // charged.
        INSERTINVCOM(parent, ITEM);
        return false;
    }
    wait_reaction(GB, PC);
    return true;
}

bool EQUIPITEM(GAMEBOARD* GB, GEAR* PC, GEAR* SLOT, GEAR* ITEM) {
    if (!is_live(PC) || !is_live(SLOT) || !is_live(ITEM)) return false;
    // The item must lie directly in PC's own inventory; one equipped elsewhere has to be
    // unequipped first.
    if (ITEM->PARENT != PC || !ISINVCOM(ITEM) || !ISLEGALSLOT(SLOT, ITEM)) return false;
    // The slot lies within the item's own tree, and linking them would make the gear its own
    // ancestor.
    if (FINDGEARINDEX(ITEM, SLOT) != -1) return false;
    // A slot holds one item of each kind G, so others of that kind go back to PC first. NEXT is
    // saved before UNEQUIPITEM relinks the gear. Each removal charges its own reaction time, so on
    // a board swapping one item costs two.
    for (GEAR* g = SLOT->INVCOM; g;) {
        GEAR* next = g->NEXT;
        if (is_live(g) && g->G == ITEM->G) UNEQUIPITEM(GB, PC, g);
        g = next;
    }
    DELINKGEAR(PC->INVCOM, ITEM);
    INSERTINVCOM(SLOT, ITEM);
    wait_reaction(GB, PC);
    return true;
}

bool CANBEEXTRACTED(GEAR* PART) {
    if (!is_live(PART)) return false;
    bool ok;
    // The first branch that matches decides, so the order counts: the test for a missing parent
    // has to come before the one that reads the parent's scale. Special kinds depend on their own
    // cheat setting. An ordinary part comes out unless it contains a cockpit or is integral.
    if (PART->G == GG_SUPPORT)
        ok = CHEAT_MECHACUSTOMIZE_FREESUPPORT;
    else if (PART->G == GG_COCKPIT)
        ok = CHEAT_MECHACUSTOMIZE_FREECOCKPIT;
    else if (ISMASTERGEAR(PART))
        ok = CHEAT_MECHACUSTOMIZE_FREEMASTERGEAR;
    else if (!PART->PARENT)
        ok = CHEAT_MECHACUSTOMIZE_FREEPARENT;
    else if (PART->PARENT->SCALE == 0)
        ok = CHEAT_MECHACUSTOMIZE_FREESCALE;
    else if (PART->G == GG_MODIFIER)
        ok = CHEAT_MECHACUSTOMIZE_FREEMODIFIER;
    else if (PART->G == GG_MODULE && PART->S == GS_BODY)
        ok = CHEAT_MECHACUSTOMIZE_FREEBODYMODULE;
    else
        ok = !SEEKGEAR(PART, GG_COCKPIT, 0, false) && !PARTHASINTRINSIC(PART, NAS_INTEGRAL);
    // CHEAT_MECHACUSTOMIZE_LIMITLESS overrides every refusal above except that of a part that is
    // not live.
    return ok || CHEAT_MECHACUSTOMIZE_LIMITLESS;
}

// A roll above wreck takes the part out whole, one above skill but not above wreck destroys it,
// and a lower one does nothing. A module of complexity 3 with V 4 gives skill 5 and wreck 5 + 8 -
// 4 = 9, so 6 to 9 destroys it and 10 succeeds.
ExtractionTargets extraction_targets(GEAR* ITEM) {
    ExtractionTargets t;
    t.skill = clamp16(COMPONENTCOMPLEXITY(ITEM) + 2);
    if (ITEM->G == GG_MODULE)
        t.wreck = clamp16(t.skill + 8 - ITEM->V);
    else if (ITEM->PARENT && ITEM->PARENT->SCALE > ITEM->SCALE)
        t.wreck = clamp16(t.skill + 5);
    else
        t.wreck = clamp16(t.skill + 10 - UNSCALEDMAXDAMAGE(ITEM));
    // Tough parts could push wreck under skill. With skill 5 and an unscaled maximum damage of 12,
    // wreck comes to 3 and is raised to 6, so a roll of 6 still destroys the part.
    if (t.wreck < t.skill) t.wreck = clamp16(t.skill + 1);
    return t;
}

// True with ITEM set means the part came out, true with ITEM nil means it was destroyed, and false
// means it stayed in place.
bool EXTRACTITEM(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* PC, GEAR*& ITEM) {
    if (!is_live(TRUEPC) || !is_live(PC) || !is_live(ITEM) || !ISSUBCOM(ITEM) ||
        !CANBEEXTRACTED(ITEM))
        return false;
    const ExtractionTargets t = extraction_targets(ITEM);
    // Rolled before the strain is added, so this piece of work does not tire the worker for its
    // own roll.
    const int16_t roll = engineering_roll(GB, LLIST, TRUEPC);
    // Experience, strain and time are settled before the outcome is looked at, so a failed attempt
    // costs as much as a good one.
    DOLESKILLEXPERIENCE(TRUEPC, NAS_MECHAENGINEERING, 1);
    engineering_strain(GB, TRUEPC);
    wait_reaction(GB, TRUEPC, 5);
    if (roll > t.wreck) {
        GEAR* parent = ITEM->PARENT;
        DELINKGEAR(parent->SUBCOM, ITEM);
        if (!GIVEPARTTOPC(GB, ITEM, PC)) {
            // No board and nobody to hold it: the part stays where it was.
            INSERTSUBCOM(parent, ITEM);
            return false;
        }
        DOLESKILLEXPERIENCE(TRUEPC, NAS_MECHAENGINEERING, 2);
        DOLEEXPERIENCE(TRUEPC, 1);
        return true;
    }
    if (roll > t.skill) {
        REMOVEGEAR(ITEM->PARENT->SUBCOM, ITEM);
        // ITEM is a reference, so clearing it tells the caller that the part is gone.
        ITEM = nullptr;
        return true;
    }
    return false;
}

// An empty string means the installation may be tried. INSTALLFRONTEND shows the reason, and
// INSTALLITEM uses the same test as its guard, so the two cannot disagree about the rules.
std::string install_refusal(GEAR* TRUEPC, GEAR* SLOT, GEAR* ITEM) {
    if (!is_live(TRUEPC) || !is_live(SLOT) || !is_live(ITEM) || !ISINVCOM(ITEM) ||
        FINDGEARINDEX(ITEM, SLOT) != -1 || (SLOT->SCALE == 0 && !CHEAT_MECHACUSTOMIZE_FREESCALE))
        return msg("InstallFrontend", "You can not install to it");
    if (!CANBEINSTALLED(SLOT, ITEM)) return with_gear_name(msg("InstallFrontend", "no room"), ITEM);
    // At least one mental point is needed, the amount engineering_strain will take.
    if (CURRENTMENTAL(TRUEPC) < 1) return msg("InstallFrontend", "too tired");
    return "";
}

// Here wreck is a lower bound, unlike in extraction_targets: a roll above skill installs and,
// failing that, a roll below wreck destroys. Take a weapon of the slot's scale, maximum damage 4,
// complexity 2, going into a slot of complexity 5 with 4 used. Skill is 10 + (2 + 4 - 5) + 5 = 16
// and wreck is 10 - 4 = 6, so 17 installs, 6 to 16 changes nothing and 5 destroys.
InstallTargets install_targets(GEAR* SLOT, GEAR* ITEM) {
    InstallTargets t;
    const int slot_com = COMPONENTCOMPLEXITY(SLOT);
    const int item_com = COMPONENTCOMPLEXITY(ITEM);
    const int used_com = SUBCOMCOMPLEXITY(SLOT);
    const bool smaller = ITEM->SCALE < SLOT->SCALE;
    int skill;
    switch (ITEM->G) {
    case GG_MODULE:
        skill = 15;
        break;
    case GG_WEAPON:
    case GG_MOVESYS:
        skill = 10;
        break;
    case GG_SENSOR:
        skill = 30;
        break;
    case GG_MODIFIER:
        skill = 25;
        break;
    default:
        skill = 20;
        break;
    }
    // Integer division: a smaller module needs a roll above 7, half of 15 rounded down.
    if (smaller) skill /= 2;
    int wreck;
    if (ITEM->G == GG_MODULE)
        wreck = 8 - ITEM->V;
    else if (UNSCALEDMAXDAMAGE(ITEM) < 1 || smaller)
        wreck = 7;
    else
        wreck = 10 - UNSCALEDMAXDAMAGE(ITEM);
    // However tough the part, a failed roll below 3 still destroys it.
    if (wreck < 3) wreck = 3;
    // Overfilling a slot is allowed but harder, by the excess plus 5. Master gears are exempt.
    if (slot_com < item_com + used_com && !ISMASTERGEAR(SLOT))
        skill += item_com + used_com - slot_com + 5;
    t.skill = clamp16(skill);
    t.wreck = clamp16(wreck);
    return t;
}

// Returns true only when the part went in. After false, ITEM tells the rest: nil if it was
// destroyed, unchanged otherwise.
bool INSTALLITEM(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* SLOT, GEAR*& ITEM) {
    if (!install_refusal(TRUEPC, SLOT, ITEM).empty()) return false;
    const InstallTargets t = install_targets(SLOT, ITEM);
    wait_reaction(GB, TRUEPC, 5);
    const int16_t roll = engineering_roll(GB, LLIST, TRUEPC);
    // Success has to be tested first, because the ranges can overlap. A smaller weapon has skill 5
    // and wreck 7, so a roll of 6 meets both conditions and installs.
    if (roll > t.skill) {
        DOLESKILLEXPERIENCE(TRUEPC, NAS_MECHAENGINEERING, 5);
        DOLEEXPERIENCE(TRUEPC, 10);
        DELINKGEAR(ITEM->PARENT->INVCOM, ITEM);
        INSERTSUBCOM(SLOT, ITEM);
    } else if (roll < t.wreck) {
        REMOVEGEAR(ITEM->PARENT->INVCOM, ITEM);
        ITEM = nullptr;
    }
    engineering_strain(GB, TRUEPC);
    DOLESKILLEXPERIENCE(TRUEPC, NAS_MECHAENGINEERING, 1);
    return roll > t.skill;
}

bool INSTALLAMMO(GAMEBOARD* GB, GEAR* PC, GEAR* GUN, GEAR* AMMO) {
    if (!is_live(PC) || !is_live(GUN) || !is_live(AMMO) || AMMO->G != GG_AMMO) return false;
    if (!AMMO->PARENT || FINDGEARINDEX(AMMO, GUN) != -1) return false;
    // The clip is already in this gun, which counts as success and costs no time.
    if (AMMO->PARENT == GUN && ISSUBCOM(AMMO)) return true;
    if (!ISLEGALSUBCOM(GUN, AMMO)) return false;
    // Ammunition already in the gun is handed back first, so the new clip ends up as its only one.
    // NEXT is saved because the gear is relinked on the way.
    for (GEAR* g = GUN->SUBCOM; g;) {
        GEAR* next = g->NEXT;
        if (is_live(g) && g->G == GG_AMMO) {
            DELINKGEAR(GUN->SUBCOM, g);
            if (!GIVEPARTTOPC(GB, g, PC)) INSERTINVCOM(PC, g);
        }
        g = next;
    }
    // The clip may come from an inventory or out of another gun's components; both are handled
    // here.
    unlink_from_parent(AMMO);
    INSERTSUBCOM(GUN, AMMO);
    if (GB) WAITAMINUTE_PART(GB, PC, REACTIONTIME(PC));
    return true;
}

bool NEEDAMMO(GEAR* WEAPON) {
    return is_live(WEAPON) && WEAPON->G == GG_WEAPON &&
           (WEAPON->S == GS_BALLISTIC || WEAPON->S == GS_MISSILE);
}

bool RELOADAMMO(GAMEBOARD* GB, GEAR* PC, GEAR* WEAPON) {
    if (!is_live(PC) || !NEEDAMMO(WEAPON)) return false;
    if (LOCATEGOODAMMO(WEAPON)) return true;
    if (GEAR* clip = SEARCHGOODAMMO(PC, WEAPON)) {
        // When PC is a mecha the message names its pilot, and PC itself if no pilot is found.
        GEAR* pilot = LOCATEPILOT(PC);
        DIALOGMSG(REPLACEHASH(msg("ReloadAmmo", "Ammo loaded"), GEARNAME(pilot ? pilot : PC),
                              GEARNAME(WEAPON), GEARNAME(clip)));
        INSTALLAMMO(GB, PC, WEAPON, clip);
    }
    // The gun is looked at again instead of relying on INSTALLAMMO's result, so true means usable
    // ammunition is really loaded.
    return LOCATEGOODAMMO(WEAPON) != nullptr;
}

void STARTCONTINUOUSUSEITEM(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM) {
    if (!is_live(PC) || !is_live(ITEM)) return;
    // The item is remembered as its index in PC's tree, not as a pointer. An item outside the tree
    // gives -1, and index 0 is refused as well.
    const int32_t n = FINDGEARINDEX(PC, ITEM);
    if (n <= 0) {
        DIALOGMSG(MSGSTRING("BACKPACK_CantUse"));
        return;
    }
    WAITAMINUTE(GB, PC, 1);
    SETNATT(PC, NAG_LOCATION, NAS_SMARTACTION, NAV_USEITEM);
    SETNATT(PC, NAG_LOCATION, NAS_SMARTWEAPON, n);
    SETNATT(PC, NAG_LOCATION, NAS_SMARTCOUNT, 3);
    FORCEQUIT = true;
}

void USESCRIPTITEM(GAMEBOARD* GB, GEAR* TRUEPC, GEAR* ITEM, const std::string& TRIGGER) {
    if (!is_live(ITEM)) return;
    // An item with no script for this trigger is reported and costs no time.
    if (GEARSATTVALUE(ITEM, TRIGGER).empty()) {
        DIALOGMSG(with_gear_name(MSGSTRING("BACKPACK_CannotUseScript"), ITEM));
        return;
    }
    DIALOGMSG(with_gear_name(MSGSTRING("BACKPACK_Script_" + TRIGGER), ITEM));
    if (is_live(TRUEPC)) WAITAMINUTE(GB, TRUEPC, REACTIONTIME(TRUEPC));
    FORCEQUIT = true;
    std::string trigger = TRIGGER;
    // The script runs last, so nothing here touches ITEM after it.
    TRIGGERGEARSCRIPT(GB, ITEM, trigger);
}

void EATITEM(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM) {
    if (!is_live(PC) || !is_live(ITEM)) return;
    GEAR* eater = LOCATEPILOT(PC);
    if (!eater) {
        DIALOGMSG(with_gear_name(MSGSTRING("BACKPACK_CantBeEaten"), ITEM));
        return;
    }
    const int32_t hunger = NATTVALUE(eater, NAG_CONDITION, NAS_HUNGER);
    // Food is refused when half its value covers the hunger or more. With V 10, hunger 5 is
    // refused, while hunger 6 is accepted and later set to 6 - 10 = -4. Food with V 0 can be eaten
    // at any hunger.
    if (ITEM->V != 0 && ITEM->V / 2 >= hunger) {
        DIALOGMSG(MSGSTRING("BACKPACK_NotHungry"));
        return;
    }
    DIALOGMSG(REPLACEHASH(msg("BACKPACK", "YouAreEating"), GEARNAME(eater), GEARNAME(ITEM)));
    // The extra 1 makes even a massless meal take some time, and 64 bits hold the product for
    // heavy ones.
    int64_t wait = int64_t{REACTIONTIME(eater)} * GEARMASS(ITEM) + 1;
    // A huge meal would overflow one wait; it is eaten in the longest waits there are.
    for (int steps = 0; wait > 0 && steps < 65536; ++steps) {
        const int64_t d = std::min<int64_t>(wait, WAITTIME_MAX);
        WAITAMINUTE(GB, eater, static_cast<int32_t>(d));
        wait -= d;
    }
    FORCEQUIT = true;
    SETNATT(eater, NAG_CONDITION, NAS_HUNGER, int64_t{hunger} - ITEM->V);
    // Negative morale damage, so a positive boost on the food raises morale.
    ADDMORALEDMG(eater, -FOOD_MORALE_FACTOR * ITEM->STAT[STAT_MORALEBOOST]);
    const std::string effect = GEARSATTVALUE(ITEM, "EFFECT");
    // Run before the portion is counted off, because eating the last portion frees ITEM.
    if (!effect.empty()) EFFECTFRONTEND(GB, ITEM, eater, effect, "");
    ITEM->STAT[STAT_FOODQUANTITY] = clamp16(ITEM->STAT[STAT_FOODQUANTITY] - 1);
    if (ITEM->STAT[STAT_FOODQUANTITY] <= 0) destroy_in_place(ITEM);
}

// ---- Front ends ----

void UNEQUIPFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM) {
    if (!is_live(PC) || !is_live(ITEM)) return;
    DIALOGMSG(with_gear_name(msg("UnequipFrontend", "You unequip"), ITEM));
    UNEQUIPITEM(GB, PC, ITEM);
}

namespace {

// The menu of the parts of PC that could take ITEM (filled by BUILD, which returns the
// count it numbered; EMPTY names the only line when none could), run with the item
// described beside it until a part is chosen or the menu is left. A line that names no
// part is answered with the group's "You can not install to it" and the menu comes again.
void choose_target(GEAR* PC, GEAR* ITEM, const char* group, const char* empty,
                   const std::function<int32_t(RPGMENU*)>& build,
                   const std::function<void(GEAR* target)>& chosen,
                   const std::function<void()>& before_each = {}) {
    RPGMENU* menu = item_menu();
    const int32_t count = build(menu);
    // The value -1 makes choosing this line the same as leaving the menu.
    if (menu->NUMITEM < 1) ADDRPGMENUITEM(menu, with_gear_name(msg(group, empty), ITEM), -1);
    int32_t n;
    do {
        if (before_each) before_each();
        BP_SOURCE = PC;
        BP_FOCUS = ITEM;
        n = SELECTMENU(menu, backpack_redraw(FOCUSONONEITEMREDRAW));
        if (n < -1)
            DIALOGMSG(msg(group, "You can not install to it"));
        else if (n >= 0)
            chosen(bp_locate(PC, n, count, group));
    } while (n < -1);
    DISPOSERPGMENU(menu);
}

} // namespace

void EQUIPITEMFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM) {
    if (!is_live(PC) || !is_live(ITEM)) return;
    choose_target(
        PC, ITEM, "EquipItemFrontend", "cannot equip",
        [&](RPGMENU* menu) { return BUILDSLOTMENU(menu, PC, ITEM); },
        [&](GEAR* slot) {
            // The menu only proposes slots; EQUIPITEM checks the chosen one again, so a refusal
            // can still follow.
            if (EQUIPITEM(GB, PC, slot, ITEM))
                DIALOGMSG(with_gear_name(msg("EquipItemFrontend", "You equip"), ITEM));
            else
                DIALOGMSG(msg("EquipItemFrontend", "You can not install to it"));
        });
}

void EXTRACTFRONTEND(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* ITEM, GEAR* PC) {
    if (!is_live(ITEM) || !is_live(PC)) return;
    if (GEARACTIVE(PC)) {
        DIALOGMSG(MSGSTRING("EXTRACT_NOTACTIVE"));
        return;
    }
    // Copied first, because the extraction may free the item that the message names.
    const std::string name = GEARNAME(ITEM);
    const bool done = EXTRACTITEM(GB, LLIST, TRUEPC, PC, ITEM);
    // ITEM is this function's own copy of the pointer. EXTRACTITEM clears it on a wreck, which
    // separates the two successful labels; a copy held by the caller keeps its old value.
    const char* label = !done ? "EXTRACT_FAIL" : ITEM ? "EXTRACT_OK" : "EXTRACT_WRECK";
    DIALOGMSG(REPLACEHASH(MSGSTRING(label), name));
}

void INSTALLFRONTEND(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* ITEM, GEAR* PC) {
    if (!is_live(TRUEPC) || !is_live(ITEM) || !is_live(PC)) {
        DIALOGMSG(msg("InstallFrontend", "You can not install to it"));
        return;
    }
    if (GEARACTIVE(PC)) {
        DIALOGMSG(MSGSTRING("INSTALL_NOTACTIVE"));
        return;
    }
    choose_target(
        PC, ITEM, "InstallFrontend", "cannot install",
        [&](RPGMENU* menu) {
            return BUILDSUBMENU(menu, PC, ITEM, CHEAT_INSTALL_SHOWSUBITEM, true);
        },
        [&](GEAR* slot) {
            const std::string name = GEARNAME(ITEM);
            const std::string refusal = install_refusal(TRUEPC, slot, ITEM);
            // A refusal ends here, before the roll, so it costs neither time nor strain.
            if (!refusal.empty()) return DIALOGMSG(refusal);
            const bool done = INSTALLITEM(GB, LLIST, TRUEPC, slot, ITEM);
            // INSTALLITEM returns false both for a harmless failure and for a wreck; whether ITEM
            // survived tells them apart.
            const char* label = done ? "INSTALL_OK" : ITEM ? "INSTALL_FAIL" : "INSTALL_WRECK";
            DIALOGMSG(REPLACEHASH(MSGSTRING(label), name));
        },
        [&] {
            // Printed again before each showing of the menu, so it also follows the refusal of an
            // unusable line. ITEM is still alive then, since the menu comes back only when nothing
            // was tried.
            DIALOGMSG(GEARNAME(ITEM) + " cmx:" + BSTR(COMPONENTCOMPLEXITY(ITEM)) + ". " +
                      MSGSTRING("BACKPACK_InstallInfo"));
        });
}

void INSTALLAMMOFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* AMMO) {
    if (!is_live(PC) || !is_live(AMMO)) return;
    choose_target(
        PC, AMMO, "InstallAmmoFrontend", "no weapon",
        [&](RPGMENU* menu) {
            return BUILDSUBMENU(menu, PC, AMMO, CHEAT_INSTALLAMMO_SHOWSUBITEM, false);
        },
        [&](GEAR* gun) {
            const std::string loaded =
                REPLACEHASH(msg("InstallAmmoFrontend", "You load"), GEARNAME(gun), GEARNAME(AMMO));
            if (INSTALLAMMO(GB, PC, gun, AMMO))
                DIALOGMSG(loaded);
            else
                DIALOGMSG(msg("InstallAmmoFrontend", "You can not install to it"));
        });
}

void DROPFRONTEND(GEAR* PC, GEAR* ITEM) {
    if (!is_live(PC) || !is_live(ITEM) || !ISINVCOM(ITEM)) return;
    if (CHECKALONGPATH_DISALLOWDROPPING(ITEM)) {
        DIALOGMSG(msg("ThisItemWasSelected", "YouCannotDropIt"));
        return;
    }
    // PC may itself sit inside another gear, so position and neighbours are taken from the
    // outermost one.
    GEAR* root = FINDROOT(PC);
    DELINKGEAR(ITEM->PARENT->INVCOM, ITEM);
    SETNATT(ITEM, NAG_LOCATION, NAS_X, NATTVALUE(root, NAG_LOCATION, NAS_X));
    SETNATT(ITEM, NAG_LOCATION, NAS_Y, NATTVALUE(root, NAG_LOCATION, NAS_Y));
    // With the owner off the map, the item is marked as the player's team's.
    if (!ONTHEMAP(root)) SETNATT(ITEM, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
    // The dropped gear lies beside its owner in the owner's list (the board's, as a rule).
    ITEM->NEXT = root->NEXT;
    // ITEM already points at the root's old neighbour, so a list of root, A becomes root, ITEM, A
    // and nothing is lost.
    root->NEXT = ITEM;
    DIALOGMSG(with_gear_name(msg("DropFrontEnd", "You drop"), ITEM));
}

void DROPALLFRONTEND(GAMEBOARD* GB, GEAR*, GEAR* PC, GEAR* LIST) {
    if (!is_live(PC) || !confirm_drop_all(GB)) return;
    // The ban on dropping is tested here as well as in DROPFRONTEND, so barred items are passed
    // over quietly instead of giving a message each.
    for (GEAR* g : live_siblings(LIST))
        if (!CHECKALONGPATH_DISALLOWDROPPING(g)) DROPFRONTEND(PC, g);
}

void DROPEQPALLFRONTEND(GAMEBOARD* GB, GEAR*, GEAR* PC, GEAR* MASTER) {
    if (!is_live(PC) || !is_live(MASTER) || !confirm_drop_all(GB)) return;
    // Contents are listed separately from the item holding them, so a bag and the things in it end
    // up as separate gears on the ground.
    for (GEAR* g : equipped_gears(MASTER))
        if (!CHECKALONGPATH_DISALLOWDROPPING(g)) DROPFRONTEND(PC, g);
}

// ITEM is used for the caption and the display; nil stands for giving everything. Returns nil when
// PC is not live or no receiver was chosen.
GEAR* TRADEFRONTEND_GETDEST(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM, GEAR* LLIST) {
    if (!is_live(PC)) return nullptr;
    bool limited = false;
    int cx = 0, cy = 0;
    // In an unsafe area the receivers are limited to gears on the map within UNSAFE_TRANSFER_RANGE
    // of PC's outermost gear.
    if (GB && !ISSAFEAREA(GB)) {
        DIALOGMSG(MSGSTRING("TRANSFER_UNSAFE"));
        limited = true;
        cx = NATTVALUE(FINDROOT(PC), NAG_LOCATION, NAS_X);
        cy = NATTVALUE(FINDROOT(PC), NAG_LOCATION, NAS_Y);
    }
    const int64_t team = side_of(PC);
    RPGMENU* menu = item_menu(ZONE_FHQMENU);
    int32_t pos = 0;
    for (GEAR* m = LLIST; m; m = m->NEXT) {
        if (!is_live(m)) continue;
        // Counts live gears that are not offered as well, because the number is handed to
        // RETRIEVEGEARSIB. If the second of three live gears is no master gear, the values offered
        // can be 1 and 3.
        ++pos;
        if (!ISMASTERGEAR(m)) continue;
        bool receiver = m != PC && side_of(m) == team;
        if (receiver && limited)
            receiver =
                ONTHEMAP(m) && RANGE(cx, cy, NATTVALUE(m, NAG_LOCATION, NAS_X),
                                     NATTVALUE(m, NAG_LOCATION, NAS_Y)) <= UNSAFE_TRANSFER_RANGE;
        // The cheat lifts the side and distance limits together and lets PC itself be listed.
        if (CHEAT_TRADE_NOTSAFEAREA) receiver = true;
        if (!receiver) continue;
        ADDRPGMENUITEM(
            menu, CHEAT_TRADE_LANCEMATEMENUNAME ? LANCEMATEMENUNAME(LLIST, m) : GEARNAME(m), pos);
    }
    ALPHAKEYMENU(menu);
    if (menu->NUMITEM < 1) ADDRPGMENUITEM(menu, msg("TradeFrontEnd", "CannotTrade"), -1);
    INFOGEAR = ITEM;
    BP_SOURCE = LLIST;
    BP_ACTIVEMENU = menu;
    if (gfx_frontend())
        BPRD_CAPTION = ITEM ? with_gear_name(msg("TradeFrontEnd", "GiveTo"), ITEM)
                            : msg("TradeFrontEnd", "AllGiveTo");
    const int32_t n = SELECTMENU(menu, backpack_redraw(TRANSFERREDRAW));
    // Cleared before the menu is freed, so the shared pointer does not outlive it.
    BP_ACTIVEMENU = nullptr;
    BPRD_CAPTION.clear();
    DISPOSERPGMENU(menu);
    return n > 0 ? RETRIEVEGEARSIB(LLIST, n) : nullptr;
}

void TRADEFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM, GEAR* LLIST) {
    if (!is_live(PC) || !is_live(ITEM) || !ISINVCOM(ITEM)) return;
    if (CHECKALONGPATH_DISALLOWTRANSFERING(ITEM)) {
        DIALOGMSG(msg("ThisItemWasSelected", "YouCannotTransferIt"));
        return;
    }
    GEAR* receiver = TRADEFRONTEND_GETDEST(GB, PC, ITEM, LLIST);
    if (!receiver) return;
    // Both tests come before the move, so a refused item stays where it was. The second keeps a
    // gear from being put inside its own contents.
    if (ISLEGALSLOT(receiver, ITEM) && FINDGEARINDEX(ITEM, receiver) == -1) {
        move_to_inventory(ITEM, receiver);
        DIALOGMSG(MSGSTRING("BACKPACK_ItemTraded"));
    } else {
        DIALOGMSG(MSGSTRING("BACKPACK_NotTraded"));
    }
}

namespace {

void trade_each(GEAR* receiver, const std::vector<GEAR*>& gears) {
    for (GEAR* g : gears) {
        // Barred gears are skipped without a message, while one the receiver cannot take is named
        // below.
        if (CHECKALONGPATH_DISALLOWTRANSFERING(g)) continue;
        if (ISLEGALSLOT(receiver, g) && FINDGEARINDEX(g, receiver) == -1) {
            move_to_inventory(g, receiver);
            DIALOGMSG(with_gear_name(msg("TradeAllFrontend", "ItemTraded"), g));
        } else {
            DIALOGMSG(with_gear_name(msg("TradeAllFrontend", "NotTraded"), g));
        }
    }
}

} // namespace

void TRADEALLFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* LIST, GEAR* LLIST) {
    if (!is_live(PC)) return;
    GEAR* receiver = TRADEFRONTEND_GETDEST(GB, PC, nullptr, LLIST);
    // The receiver is chosen first because the question names it, and the list is gathered only
    // after the player agrees.
    if (receiver && confirm_give_all(GB, receiver)) trade_each(receiver, live_siblings(LIST));
}

void TRADEEQPALLFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* MASTER, GEAR* LLIST) {
    if (!is_live(PC) || !is_live(MASTER)) return;
    GEAR* receiver = TRADEFRONTEND_GETDEST(GB, PC, nullptr, LLIST);
    if (receiver && confirm_give_all(GB, receiver)) trade_each(receiver, equipped_gears(MASTER));
}

void USESKILLONITEM(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* ITEM) {
    if (!is_live(TRUEPC) || !is_live(ITEM)) return;
    RPGMENU* menu = item_menu();
    // This talent of TRUEPC opens every clue skill. Otherwise a skill is listed if the player's
    // team on the board or the list LLIST has it.
    const bool all = HASTALENT(TRUEPC, NAS_JACKOFALL);
    for (int sk = 1; sk <= NUMSKILL; ++sk) {
        const SKILLDESC* d = skill_desc(sk);
        if (!d || d->USAGE != USAGE_CLUE) continue;
        const bool known = all || (GB && TEAMHASSKILL(GB, NAV_DEFPLAYERTEAM, sk)) ||
                           (LLIST && TEAMHASSKILL(LLIST, sk));
        if (!known) continue;
        ADDRPGMENUITEM(menu,
                       REPLACEHASH(msg("BACKPACK", "ClueSkillPrompt"),
                                   I18N_NAME("SkillMan", d->NAME), GEARNAME(ITEM)),
                       sk);
    }
    ADDRPGMENUITEM(menu, MSGSTRING("BACKPACK_CancelSkillUse"), -1);
    INFOGB = GB;
    BP_SOURCE = TRUEPC;
    BP_FOCUS = ITEM;
    const int32_t n = SELECTMENU(menu, backpack_redraw(FOCUSONONEITEMREDRAW));
    DISPOSERPGMENU(menu);
    // The skill number becomes part of the trigger, so skill 12 runs CLUE12. Whether the item has
    // such a script is left to USESCRIPTITEM, which is why the menu lists skills without checking.
    if (n != -1) USESCRIPTITEM(GB, TRUEPC, ITEM, "CLUE" + BSTR(n));
}

} // namespace zk
