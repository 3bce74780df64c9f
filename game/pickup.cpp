/*
 * Moves goods between the map, wrecks and a character's inventory, and spends repair fuel on
 * damaged gears. Picking up starts by emptying the wrecks and open containers on the character's
 * tile onto the map, then refreshes vision, lets the player choose, and links the choice into the
 * inventory. Cash found on the way is carried as a plain sum until it is paid to the pilot. Field
 * repair asks for the fuel at hand, repairs within that limit and then charges what was used. The
 * robot part picker unlinks chosen items from the inventory and hands them to the caller as a
 * separate list.
 */
#include "game/pickup.h"

#include "core/config.h"
#include "core/designfile.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "game/backpack.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "world/moveexec.h"
#include "world/repairpoints.h"
#include "world/skilluse.h"
#include "world/spots.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>
#include <vector>

namespace zk {

namespace {

// Negative so that it cannot match an item position, which starts at 1; SELECTVISIBLEITEM treats
// other negative answers as no choice.
constexpr int32_t PICK_UP_ALL = -5;

// Sums are made in 64 bits and held at the limits instead of wrapping: 2000000000 + 2000000000
// gives 2147483647.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool wreck(GEAR* g) {
    return ISMASTERGEAR(g) && !GEAROPERATIONAL(g);
}

bool open_container(GEAR* g) {
    // A container counts as open when its lock value is 0, or when it is destroyed, whatever its
    // lock.
    return g->G == GG_METATERRAIN && (g->STAT[STAT_LOCK] == 0 || DESTROYED(g));
}

void pickup_redraw() {
    SDLCOMBATDISPLAY(INFOGB);
    if (GfxFrontEnd* g = gfx_frontend()) g->INFOBOX(g->GETRECT(ZONE_CENTERMENU));
}

// Takes one item off the map into PC's inventory; the cash found goes with the first.
void take_item(GAMEBOARD* gb, GEAR* pc, GEAR* item, int32_t& cash) {
    if (item && ISLEGALSLOT(pc, item)) {
        // The item must leave the map list before it enters the inventory, because a gear has one
        // NEXT link and can be in only one sibling list.
        DELINKGEAR(gb->MEKS, item);
        STRIPNATT(item, NAG_LOCATION);
        // Only a negative original home is removed; zero and positive values stay with the item.
        if (NATTVALUE(item, NAG_PARALOCATION, NAS_ORIGINALHOME) < 0)
            STRIPNATT(item, NAG_PARALOCATION);
        INSERTINVCOM(pc, item);
        SETSATT(item, "HOME <>");
        DIALOGMSG(with_gear_name(MSGSTRING("YOU_GET_?"), item));
        // An item with a nonzero narrative number announces its pick-up: number 12 sets the
        // trigger GET12.
        if (const int32_t nid = NATTVALUE(item, NAG_NARRATIVE, NAS_NID))
            SETTRIGGER(gb, "GET" + BSTR(nid));
    } else if (item) {
        // What cannot be carried stays on the map, and the player is told so.
        DIALOGMSG(with_gear_name(MSGSTRING("CANT_GET_?"), item));
    } else if (cash == 0) {
        DIALOGMSG(I18N_MSGSTRING("PCGetItem", "No item found"));
    }
    if (cash != 0) {
        DIALOGMSG(REPLACEHASH(MSGSTRING("YouFind$"), BSTR(cash)));
        GEAR* pilot = LOCATEPILOT(pc);
        // Without a pilot the credits are kept on PC itself.
        GEAR* purse = pilot ? pilot : pc;
        SETNATT(purse, NAG_EXPERIENCE, NAS_CREDITS,
                int64_t{NATTVALUE(purse, NAG_EXPERIENCE, NAS_CREDITS)} + cash);
        // Cash is a reference to the caller's sum; zeroing it keeps the next item of a pick-up-all
        // from paying it again.
        cash = 0;
    }
    // Time passes on each call, even when nothing was taken, so picking up three items costs three
    // waits.
    WAITAMINUTE(gb, pc, REACTIONTIME(pc));
}

} // namespace

// Empties PART and its subcomponents onto tile X, Y and returns their credits. Credits are zeroed
// as they are counted, so a second call does not pay them again. Dropped items keep their own
// contents, as only subcomponents are searched further.
int32_t SHAKEDOWN(GAMEBOARD* GB, GEAR* PART, int X, int Y) {
    if (!is_live(PART)) return 0;
    int64_t cash = NATTVALUE(PART, NAG_EXPERIENCE, NAS_CREDITS);
    SETNATT(PART, NAG_EXPERIENCE, NAS_CREDITS, 0);
    SETNATT(PART, NAG_EPISODEDATA, NAS_RANSACKED, 1);
    // Without a board the goods have nowhere to go: they stay where they are.
    while (GB && PART->INVCOM) {
        // Always takes the head; unlinking it is what moves the loop on.
        GEAR* g = PART->INVCOM;
        DELINKGEAR(PART->INVCOM, g);
        if (is_live(g) && NOTDESTROYED(g)) {
            SETNATT(g, NAG_LOCATION, NAS_X, X);
            SETNATT(g, NAG_LOCATION, NAS_Y, Y);
            // Goods go to the front of the map list, so A then B in the inventory ends up as B, A
            // there. Destroyed ones are disposed of instead.
            g->NEXT = GB->MEKS;
            GB->MEKS = g;
        } else {
            DISPOSEGEAR(g);
        }
    }
    // Cockpits are skipped, so whatever is inside one keeps its goods and credits.
    for (GEAR* c = PART->SUBCOM; c; c = c->NEXT)
        if (is_live(c) && c->G != GG_COCKPIT) cash += SHAKEDOWN(GB, c, X, Y);
    return clamp32(cash);
}

int32_t RANSACK(GAMEBOARD* GB, int X, int Y) {
    if (!GB) return 0;
    // The gears are collected before any is emptied, because SHAKEDOWN adds to GB->MEKS. Goods
    // dropped in this pass are therefore not searched in it, and the ransacked mark keeps a gear
    // from being searched twice.
    std::vector<GEAR*> found;
    for (GEAR* g = GB->MEKS; g; g = g->NEXT)
        if (is_live(g) && NATTVALUE(g, NAG_LOCATION, NAS_X) == X &&
            NATTVALUE(g, NAG_LOCATION, NAS_Y) == Y &&
            NATTVALUE(g, NAG_EPISODEDATA, NAS_RANSACKED) == 0 && (wreck(g) || open_container(g)))
            found.push_back(g);
    int64_t cash = 0;
    for (GEAR* g : found)
        cash += SHAKEDOWN(GB, g, X, Y);
    return clamp32(cash);
}

bool HANDLESS(GEAR* MEK) {
    if (!is_live(MEK)) return true;
    GEAR* hand = SEEKACTIVEINTRINSIC(MEK, GG_HOLDER, GS_HAND, CHEAT_ENABLECOCKPITBARRIER_HAND);
    return !hand || !INGOODMODULE(hand);
}

// A nil result has two meanings: with FLAGALL true the player wants everything, otherwise there is
// nothing to take or no choice was made. A single visible item is returned without a menu.
GEAR* SELECTVISIBLEITEM(GAMEBOARD* GB, GEAR* PC, int X, int Y, bool& FLAGALL) {
    FLAGALL = false;
    const int16_t count = NUMVISIBLEITEMSATSPOT(GB, X, Y);
    if (count == 0) return nullptr;
    if (count == 1) return FINDVISIBLEITEMATSPOT(GB, X, Y);
    DIALOGMSG(MSGSTRING("GET_WHICH_ITEM?"));
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_CENTERMENU);
    for (int n = 1; n <= count; ++n)
        ADDRPGMENUITEM(menu, GEARNAME(GETVISIBLEITEMATSPOT(GB, X, Y, n)), n);
    if (menu->NUMITEM > 1)
        PUSHRPGMENUITEMFRONT(menu, -1, I18N_MSGSTRING("SelectVisibleItem", "PickUpAll"),
                             PICK_UP_ALL, "");
    // pickup_redraw takes no arguments and reads the board from INFOGB, so these are set before
    // the menu runs.
    INFOGEAR = is_live(PC) ? PC : nullptr;
    INFOGB = GB;
    const int32_t n = SELECTMENU(menu, backpack_redraw(pickup_redraw));
    DISPOSERPGMENU(menu);
    if (n == PICK_UP_ALL) FLAGALL = true;
    if (n < 0) return nullptr;
    return GETVISIBLEITEMATSPOT(GB, X, Y, n);
}

void PCGETITEM(GAMEBOARD* GB, GEAR* PC) {
    if (!GB || !is_live(PC) || HANDLESS(PC)) {
        DIALOGMSG(I18N_MSGSTRING("PCGetItem", "you need hands"));
        return;
    }
    const int x = NATTVALUE(PC, NAG_LOCATION, NAS_X);
    const int y = NATTVALUE(PC, NAG_LOCATION, NAS_Y);
    // The order matters: ransacking puts goods on the tile, and the vision check must follow it
    // before the visible items there are counted.
    int32_t cash = RANSACK(GB, x, y);
    VISIONCHECK(GB, PC);
    bool all = false;
    GEAR* item = SELECTVISIBLEITEM(GB, PC, x, y, all);
    if (!all) return take_item(GB, PC, item, cash);
    LPATTERN spot;
    spot.X = static_cast<int16_t>(x);
    spot.Y = static_cast<int16_t>(y);
    spot.Z = -10;
    spot.ONLY_VISIBLES = true;
    spot.ONLY_MASTERS = LP_MUSTNOTBEMASTER;
    // Matches are gathered first because take_item moves a gear into the inventory, after which
    // its NEXT no longer leads along the map list.
    std::vector<GEAR*> here;
    for (GEAR* g = GB->MEKS; g; g = g->NEXT)
        if (is_live(g) && GEARMATCHESLPATTERN(GB, g, spot)) here.push_back(g);
    for (GEAR* g : here)
        take_item(GB, PC, g, cash);
}

void ADDREPAIROPTIONS(RPGMENU* MENU, GEAR* PC, GEAR* PART) {
    GEAR* pilot = LOCATEPILOT(PC);
    if (!MENU || !pilot || !is_live(PART)) return;
    for (int i = 1; i <= NUMREPAIRSKILLS; ++i) {
        // The pilot must have the skill and the part must have damage that this skill can repair;
        // otherwise the option is left out.
        const int16_t skill = REPAIRSKILLINDEX[i];
        if (NATTVALUE(pilot, NAG_SKILL, skill) <= 0 || TOTALREPAIRABLEDAMAGE(PART, skill) <= 0)
            continue;
        ADDRPGMENUITEM(MENU,
                       REPLACEHASH(I18N_MSGSTRING("BACKPACK_Repair"),
                                   I18N_NAME("SkillMan", skill_desc(skill)->NAME)),
                       100 + i);
    }
}

void DOFIELDREPAIR(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM, int SKILL) {
    if (!is_live(PC)) {
        DIALOGMSG(MSGSTRING("PCREPAIR_NoRepairFuel"));
        return;
    }
    if (!is_live(ITEM) || TOTALREPAIRABLEDAMAGE(ITEM, SKILL) <= 0) {
        DIALOGMSG(MSGSTRING("PCREPAIR_NoDamageDone"));
        return;
    }
    GEAR* mek = FINDROOT(PC);
    GEAR* pilot = LOCATEPILOT(PC);
    std::string unused;
    // An amount of 0 makes this a query, whose result is used as the fuel available. The mecha is
    // asked only when it is not the pilot itself, or the fuel of a character on foot would count
    // twice.
    const int32_t mek_fuel =
        mek != pilot ? CHECKANDDEPLETE_REPAIRFUEL(mek, SKILL, 0, "", unused) : 0;
    const int32_t pilot_fuel = pilot ? CHECKANDDEPLETE_REPAIRFUEL(pilot, SKILL, 0, "", unused) : 0;
    if (int64_t{mek_fuel} + pilot_fuel <= 0) {
        DIALOGMSG(MSGSTRING("PCREPAIR_NoRepairFuel"));
        return;
    }
    const std::string skill = BSTR(SKILL);
    // The result n serves both as the points reported and as the fuel to charge, with the combined
    // fuel passed in as the limit.
    const int32_t n = USEREPAIRSKILL(GB, PC, ITEM, static_cast<int16_t>(SKILL),
                                     clamp32(int64_t{mek_fuel} + pilot_fuel));
    std::string report = with_gear_name(MSGSTRING("PCREPAIR_UseSkill" + skill), ITEM);
    GEAR* root = FINDROOT(ITEM);
    if (root->G == GG_CHARACTER && DESTROYED(root)) {
        // Working on a dead character adds 30 structural damage at each attempt, and the report
        // says so even if n is above 0.
        SETNATT(root, NAG_DAMAGE, NAS_STRUCDAMAGE,
                int64_t{NATTVALUE(root, NAG_DAMAGE, NAS_STRUCDAMAGE)} + 30);
        report += " " + with_gear_name(MSGSTRING("PCREPAIR_DEAD"), root);
    } else if (n > 0) {
        report += " " + BSTR(n) + MSGSTRING("PCREPAIR_Success" + skill);
    } else {
        report += " " + MSGSTRING("PCREPAIR_Failure" + skill);
    }
    DIALOGMSG(report);
    // The fuel is spent from the mecha first, the rest from the pilot.
    const std::string used_up = MSGSTRING("PCREPAIR_FuelUsedUp");
    // With 10 units in the mecha, 5 on the pilot and n = 12, the mecha pays 10 and the pilot 2. On
    // foot from_mek is 0 and the pilot pays it all.
    const int32_t from_mek = mek != pilot ? std::min(n, mek_fuel) : 0;
    std::string spent;
    if (from_mek > 0) CHECKANDDEPLETE_REPAIRFUEL(mek, SKILL, from_mek, used_up, spent);
    if (pilot && n > from_mek)
        CHECKANDDEPLETE_REPAIRFUEL(pilot, SKILL, n - from_mek, used_up, spent);
    if (!spent.empty()) DIALOGMSG(spent);
}

// Returns the chosen parts as a list no longer linked to PC, nil if none was chosen; the caller
// must take charge of it.
GEAR* SELECTROBOTPARTS(GAMEBOARD* GB, GEAR* PC) {
    if (!is_live(PC)) return nullptr;
    INFOGB = GB;
    INFOGEAR = PC;
    const auto robot_part = [](const GEAR* g) {
        switch (g->G) {
        case GG_WEAPON:
        case GG_SHIELD:
        case GG_EXARMOR:
        case GG_SENSOR:
        case GG_ELECTRONICS:
            return true;
        case GG_REPAIRFUEL:
            return g->S == NAS_MECHAREPAIR || g->S == 23;
        default:
            return false;
        }
    };
    if (!gfx_frontend()) {
        DRAWBPBORDER();
        CMESSAGE(MSGSTRING("SELECT_ROBOT_PARTS"), Area(ZONE_EQPMENU), ColourName::MENUITEM);
    }
    GEAR* chosen = nullptr;
    int count = 0;
    int32_t n;
    do {
        // Built anew each round, since taking a part out shifts the positions of those behind it.
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_INVMENU);
        menu->MODE = RPMNOCLEANUP;
        int32_t pos = 0;
        for (GEAR* g = PC->INVCOM; g; g = g->NEXT) {
            if (!is_live(g)) continue;
            // Counts live items that are not offered too, as the value is looked up in the whole
            // inventory. With a live non-part first and a sensor second, the sensor is the only
            // entry but has value 2. Sorting moves the rows, not the values.
            ++pos;
            if (robot_part(g)) ADDRPGMENUITEM(menu, GEARNAME(g), pos);
        }
        RPMSORTALPHA(menu);
        ALPHAKEYMENU(menu);
        // Added after the sort so that it stays at the bottom.
        ADDRPGMENUITEM(menu, MSGSTRING("EXIT"), -1);
        n = SELECTMENU(menu, backpack_redraw(ROBOTPARTREDRAW));
        DISPOSERPGMENU(menu);
        GEAR* part = n > 0 ? RETRIEVEGEARSIB(PC->INVCOM, n) : nullptr;
        // In a do-while loop, continue goes to the condition: -1 ends the loop, any other value
        // without a part shows the menu again.
        if (!part) continue;
        DELINKGEAR(PC->INVCOM, part);
        // Contents go back to PC's inventory, so they are not given away with the part and can be
        // offered in the next round.
        while (GEAR* inside = part->INVCOM) {
            DELINKGEAR(part->INVCOM, inside);
            INSERTINVCOM(PC, inside);
        }
        APPENDGEAR(chosen, part);
        ++count;
    } while (n != -1 && count < MAX_ROBOT_PARTS);
    return chosen;
}

} // namespace zk
