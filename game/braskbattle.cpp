/*
 * Plays one battle for a unit, from the set-up menus to the pay. The chosen mecha leave the unit,
 * board a generated map with their pilots and meet enemies bought for a budget that follows their
 * value. After combat the gears on the board are taken off one by one and either return to the
 * unit or are disposed, and then the unit is paid and saved. The steps that belong to the world
 * are called through the service table, which is tested before anything changes. During the battle
 * the sent gears belong to the board, so each way out must hand them back.
 */
#include "game/braskbattle.h"

#include "core/config.h"
#include "core/errmsg.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/braskhq.h"
#include "game/savefiles.h"
#include "game/unitfile.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/board.h"
#include "world/deploy.h"
#include "world/teams.h"

#include <algorithm>

namespace zk {

namespace {

// A value of its own, because 0 already stands for the default map.
constexpr int32_t MAP_CANCEL = -32768;
// Both are compared with PERCENTDAMAGED, and the code keeps the gears with the higher figure: more
// than 75 for a destroyed enemy mecha, more than 50 for a destroyed one of the player.
constexpr int16_t SALVAGE_STRUCTURE = 75;
constexpr int16_t WRECK_STRUCTURE = 50;

int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, V_MIN, V_MAX));
}

std::string text(const char* key) {
    return I18N_MSGSTRING("EnterCombat", key);
}

// The headquarters stays behind the set-up menus in the graphical build.
Redraw hq_behind(GEAR* unit) {
    return gfx_frontend() ? Redraw([unit] { REDRAWHQDISPLAY(unit); }) : Redraw();
}

RPGMENU* battle_menu() {
    if (GfxFrontEnd* gfx = gfx_frontend()) gfx->INFOBOX(gfx->GETRECT(ZONE_HQMENU2));
    return CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_HQMENU2);
}

int choose_difficulty(GEAR* unit) {
    RPGMENU* menu = battle_menu();
    ADDRPGMENUITEM(menu, text("Easy"), BD_EASY);
    ADDRPGMENUITEM(menu, text("Regular"), BD_REGULAR);
    ADDRPGMENUITEM(menu, text("Hard"), BD_HARD);
    ADDRPGMENUITEM(menu, text("Suicidal"), BD_SUICIDAL);
    const int32_t d = SELECTMENU(menu, hq_behind(unit));
    DISPOSERPGMENU(menu);
    return d;
}

int32_t choose_map_type(GEAR* unit) {
    if (!CHEAT_BRASKMODE_MAPSELECT) return 0;
    RPGMENU* menu = battle_menu();
    menu->MODE = RPMNOCANCEL;
    ADDRPGMENUITEM(menu, "[Cancel]", MAP_CANCEL);
    ADDRPGMENUITEM(menu, "Default", 0);
    for (SATT* s = brask_services().STANDARD_PARAM_LIST(); s; s = s->NEXT) {
        if (!HEADMATCHESSTRING("NAME", s->INFO)) continue;
        // The four letters of NAME are cut off so that the number can be read next: an entry like
        // NAME 3 <Forest> gives type 3 with Forest as its label.
        std::string rest = s->INFO.substr(4);
        const int32_t type = EXTRACTVALUE(rest);
        ADDRPGMENUITEM(menu, RETRIEVEASTRING(s->INFO), type);
    }
    const int32_t n = SELECTMENU(menu, hq_behind(unit));
    DISPOSERPGMENU(menu);
    return n;
}

// The piloted mecha the player sends out, most recently chosen first; they leave
// the unit's inventory.
GEAR* choose_mecha(GEAR* unit) {
    GEAR* out = nullptr;
    for (;;) {
        RPGMENU* menu = battle_menu();
        int32_t pos = 0;
        for (GEAR* m = unit->INVCOM; m; m = m->NEXT) {
            if (!is_live(m)) continue;
            // Every live gear is counted, even those not listed, because the value is looked up as
            // a place among all siblings. With a sword first and a piloted mecha second, the mecha
            // gets 2.
            ++pos;
            if (m->G != GG_MECHA) continue;
            if (GEAR* pilot = FINDMECHASPILOT(unit, m))
                ADDRPGMENUITEM(menu, GEARNAME(m) + " (" + GEARNAME(pilot) + ")", pos);
        }
        // When no piloted mecha is left the menu is not shown and the choice ends. Cancelling ends
        // it too, and what was chosen so far still goes out.
        const int32_t n = menu->NUMITEM > 0 ? SELECTMENU(menu, hq_behind(unit)) : -1;
        DISPOSERPGMENU(menu);
        GEAR* mek = n > 0 ? RETRIEVEGEARSIB(unit->INVCOM, n) : nullptr;
        if (!mek) break;
        DELINKGEAR(unit->INVCOM, mek);
        mek->NEXT = out;
        out = mek;
    }
    return out;
}

GEAR* pop(GEAR*& list) {
    GEAR* g = list;
    if (g) {
        list = g->NEXT;
        // The link is cut so that the gear can join another list without dragging the rest along.
        g->NEXT = nullptr;
    }
    return g;
}

// What a gear carries of one battle is forgotten when it comes home.
void strip(GEAR* g) {
    for (int group : {int{NAG_LOCATION}, int{NAG_ACTION}, int{NAG_WEAPONMODIFIER},
                      int{NAG_VISIBILITY}, int{NAG_EPISODEDATA}})
        STRIPNATT(g, group);
    if (CHEAT_BRASKMODE_ALLRECOVERYINHQ) {
        STRIPNATT(g, NAG_STATUSEFFECT);
        STRIPNATT(g, NAG_CONDITION);
    }
}

void come_home(GEAR* unit, GEAR* pc, int32_t xp) {
    strip(pc);
    INSERTSUBCOM(unit, pc);
    DOLEEXPERIENCE(pc, xp);
}

void recover(GEAR* unit, GEAR* g, int result, int32_t xp) {
    const BraskServices& s = brask_services();
    // The team must be read before strip, which removes the location group that holds it.
    const int32_t team = NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
    if (g->G != GG_MECHA) {
        if (g->G == GG_CHARACTER && team == NAV_DEFPLAYERTEAM && !DESTROYED(g))
            come_home(unit, g, xp / 2);
        else
            DISPOSEGEAR(g);
        return;
    }
    if (team == NAV_DEFPLAYERTEAM) {
        const bool wrecked = DESTROYED(g);
        // Pilots are taken out before the fate of the mecha is settled, or they would be lost with
        // it. From a destroyed mecha they earn half: 15 instead of 30.
        while (GEAR* pc = s.EXTRACTPILOT(g)) {
            if (DESTROYED(pc))
                DISPOSEGEAR(pc);
            else
                come_home(unit, pc, wrecked ? xp / 2 : xp);
        }
        // A destroyed mecha comes home just after a win and with a figure above 50: at 60 a win
        // saves it and a defeat does not, and at 50 it is lost either way.
        if (wrecked && (result < 1 || PERCENTDAMAGED(g) <= WRECK_STRUCTURE)) {
            // It may have fallen where the player never saw it: its loss is told.
            DIALOGMSG(REPLACEHASH(text("Mecha lost"), GEARNAME(g)));
            DISPOSEGEAR(g);
        } else {
            strip(g);
            INSERTINVCOM(unit, g);
        }
        return;
    }
    // Mecha of other teams are salvage after a win, if they are still on the map and either not
    // destroyed or above 75. Their pilots are not kept.
    if (result == 1 && ONTHEMAP(g) && (PERCENTDAMAGED(g) > SALVAGE_STRUCTURE || !DESTROYED(g))) {
        while (GEAR* pc = s.EXTRACTPILOT(g))
            DISPOSEGEAR(pc);
        strip(g);
        INSERTINVCOM(unit, g);
    } else {
        DISPOSEGEAR(g);
    }
}

} // namespace

BattleNumbers battle_numbers(int difficulty, int64_t value) {
    const int32_t v = clamp32(value);
    BattleNumbers n;
    n.candidates = v / 2;
    // The product is taken in 64 bits and then clamped. A value of 1000 at difficulty 3 gives 500
    // for the candidates and 3 * 1000 / 2 = 1500 for the enemy.
    n.enemy = clamp32(int64_t{difficulty} * v / 2);
    return n;
}

int32_t battle_experience(int difficulty, int result) {
    // At difficulty 2 a result of 1 earns 30 and a result of -1 earns 13; any other result earns
    // nothing.
    if (result == 1) return 5 * difficulty + 20;
    if (result == -1) return 3 * difficulty + 7;
    return 0;
}

int32_t battle_pay(int32_t enemy, int result) {
    // Whole division drops the rest: an enemy budget of 1500 pays 30 or 10, and one below 50 pays
    // nothing.
    if (result == 1) return enemy / 50;
    if (result == -1) return enemy / 150;
    return 0;
}

bool battles_available() {
    const BraskServices& s = brask_services();
    return s.EXTRACTPILOT && s.RANDOMMAP && s.DEPLOYMEK && s.GENERATEMECHALIST &&
           s.SELECTENEMYFORCES && s.COMBATMAIN && s.STANDARD_PARAM_LIST;
}

void ENTERCOMBAT(CAMPAIGN* CAMP) {
    GEAR* unit = CAMP ? CAMP->SOURCE : nullptr;
    if (!is_unit(unit)) return;
    if (!battles_available()) {
        ERRORMESSAGE_FORK("EnterCombat: the battle routines of the world are not installed.");
        DIALOGMSG(text("Not available"));
        return;
    }
    const BraskServices& s = brask_services();
    const int difficulty = choose_difficulty(unit);
    if (difficulty < 1) return;
    const int32_t map_type = choose_map_type(unit);
    if (map_type == MAP_CANCEL) return;
    GEAR* out = choose_mecha(unit);
    if (!out) return;

    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    scene->STAT[STAT_MAPGENERATOR] = static_cast<int16_t>(map_type);
    GAMEBOARD* gb = s.RANDOMMAP(scene);
    if (!gb) {
        ERRORMESSAGE("EnterCombat: no map could be made for the battle.");
        // The pilots have not left the unit yet, so putting the mecha back restores it fully.
        DISPOSEGEAR(scene);
        while (GEAR* mek = pop(out))
            INSERTINVCOM(unit, mek);
        return;
    }
    gb->BRASKMODE = true;
    CAMP->GB = gb;
    // The unit gathers around its own first mecha, never around the last battle's
    // spot or a gate a campaign scene left behind.
    clear_deployment_hints();

    int64_t value = 0;
    while (GEAR* mek = pop(out)) {
        GEAR* pilot = FINDMECHASPILOT(unit, mek);
        // A pilot named by two mecha boards the first; the other stays at home.
        if (!pilot) {
            INSERTINVCOM(unit, mek);
            continue;
        }
        // Just the mecha that really deploy count towards the enemy budget.
        value += GEARVALUE(mek);
        DELINKGEAR(unit->SUBCOM, pilot);
        s.DEPLOYMEK(gb, mek, pilot, NAV_DEFPLAYERTEAM);
    }
    const BattleNumbers numbers = battle_numbers(difficulty, value);
    SATT* candidates = s.GENERATEMECHALIST(numbers.candidates);
    s.SELECTENEMYFORCES(gb, candidates, numbers.enemy);
    DISPOSESATT(candidates);

    const int result = s.COMBATMAIN(CAMP);
    const int32_t pay = battle_pay(numbers.enemy, result);
    // The outcome is told over the battle's last picture, and only the more prompt's
    // keys leave it: a player still confirming menus lands nowhere. What came home,
    // what was lost and the pay are told back at the headquarters.
    ENDOFGAMEMOREKEY(gfx_frontend() ? Redraw([gb] { SDLCOMBATDISPLAY(gb); }) : Redraw());
    if (GfxFrontEnd* g = gfx_frontend()) g->FINALIZEMAPDISPLAY();

    const int32_t xp = battle_experience(difficulty, result);
    GEAR* survivors = gb->MEKS;
    // The list is taken off the board first, so that disposing the map cannot take along gears the
    // unit has received.
    gb->MEKS = nullptr;
    while (GEAR* g = pop(survivors)) {
        g->PARENT = nullptr;
        recover(unit, g, result, xp);
    }
    DISPOSEMAP(CAMP->GB);

    // The pay is added before the save, so the file holds it together with the recovered gears.
    ADDNATT(unit, NAG_EXPERIENCE, NAS_CREDITS, pay);
    save_or_give_up([unit] { return SAVEUNIT(unit); }, I18N_MSGSTRING("HQMain", "Not saved"));
    SETUPHQDISPLAY();
    DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("ExamineUnitPilots", "Earned"), BSTR(pay)));
    SDLCOMBATDISPLAY(nullptr);
    FIXENTIREUNIT(unit);
}

} // namespace zk
