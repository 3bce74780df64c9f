/*
 * Turns the player's attack commands into shots. A weapon is picked from a menu, by the quick
 * attack or by bumping into a target; the first two then aim through AIMTHATATTACK, while a bump
 * fires at once. When the weapon is ready but cannot fire at the chosen spot from the present
 * facing, the attack may be stored in the attacker's NAG_LOCATION attributes as a smart attack,
 * which RLSMARTATTACK resumes on each call, turning one step or ending it. Part numbers, not
 * pointers, are stored there, so weapon and target are looked up and checked again on each call.
 */
#include "game/attackcmds.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/messages.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/charview.h"
#include "game/lookcursor.h"
#include "game/menugear.h"
#include "game/pcredraw.h"
#include "game/playerturn.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/combatglue.h"
#include "world/deploy.h"
#include "world/los.h"
#include "world/movecost.h"
#include "world/moveexec.h"
#include "world/readiness.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>
#include <functional>

namespace zk {

namespace {

// Every part of a chain depth first: each part, then its components, then its inventory.
void walk_parts(GEAR* chain, const std::function<void(GEAR*)>& visit) {
    for (GEAR* p = chain; p; p = p->NEXT) {
        // A part that fails is_live is passed over with its whole subtree. NEXT, SUBCOM and INVCOM
        // are read after the visit, so a visitor must not free the part it is given.
        if (!is_live(p)) continue;
        visit(p);
        walk_parts(p->SUBCOM, visit);
        walk_parts(p->INVCOM, visit);
    }
}

bool module_or_weapon(const GEAR* p) {
    return p->G == GG_MODULE || p->G == GG_WEAPON;
}

// Ends a smart attack by dropping its action and weapon. The count, tile and part number stay
// behind, which is why whoever starts a new one writes those it will use.
void clear_smart_attack(GEAR* mek) {
    SETNATT(mek, NAG_LOCATION, NAS_SMARTACTION, 0);
    SETNATT(mek, NAG_LOCATION, NAS_SMARTWEAPON, 0);
}

std::string with_name(std::string msg, const std::string& name) {
    // Only the first '#' is filled in; a message without one comes back unchanged.
    const auto at = msg.find('#');
    if (at != std::string::npos) msg.replace(at, 1, name);
    return msg;
}

// One turning step toward whatever lies in the octants CHECKARC tests.
void turn_toward(GAMEBOARD* gb, GEAR* mek, const std::function<bool(int)>& in_octant) {
    // The double modulo keeps the facing in 0 to 7 even for a negative value: -1 becomes 7.
    const int d = static_cast<int>((NATTVALUE(mek, NAG_LOCATION, NAS_D) % 8 + 8) % 8);
    int action = NAV_TURNRIGHT;
    // Looks one, two, then three octants to each side, right before left, so the shorter turn
    // wins. Facing 1 with the target in octant 6, the third round tests 4 and then 6, and turns
    // left. The octant straight behind is not tested: it falls to the default right turn.
    for (int i = 1; i <= 3; ++i) {
        if (in_octant((d + i) % 8)) {
            action = NAV_TURNRIGHT;
            break;
        }
        if (in_octant((d + 8 - i) % 8)) {
            action = NAV_TURNLEFT;
            break;
        }
    }
    PREPACTION(gb, mek, action);
}

// The caller must already have stored the aim (tile coordinates or part number), because the first
// step is taken here at once and reads it.
void start_smart_attack(GAMEBOARD* gb, GEAR* mek, GEAR* weapon) {
    SETNATT(mek, NAG_LOCATION, NAS_SMARTACTION, NAV_SMARTATTACK);
    SETNATT(mek, NAG_LOCATION, NAS_SMARTCOUNT, 0);
    SETNATT(mek, NAG_LOCATION, NAS_SMARTWEAPON, FINDGEARINDEX(mek, weapon));
    RLSMARTATTACK(gb, mek);
}

// A weapon that could fire now but for its empty magazine.
bool out_of_ammunition(GAMEBOARD* gb, GEAR* mek, GEAR* weapon) {
    // Both calls are needed: the first, with its extra flags, leaves ammunition out of account,
    // and the second is the full test. A weapon that is unready for another reason fails the
    // first.
    return READYTOFIRE(gb, mek, weapon, true, false, true) && !READYTOFIRE(gb, mek, weapon);
}

void tell_out_of_ammunition(GEAR* weapon) {
    DIALOGMSG(with_name(MSGSTRING("ATA_OutOfAmmo"), GEARNAME(weapon)));
}

// The quick attack's weapon among the parts that pass the test: the longest reach
// (weapon or throwing range), then the highest damage class; the first found wins ties.
GEAR* quick_attack_weapon(GAMEBOARD* gb, GEAR* pc, const std::function<bool(GEAR*)>& usable) {
    GEAR* best = nullptr;
    int best_reach = 0;
    int best_dc = 0;
    const auto consider = [&](GEAR* p) {
        if (!usable(p)) return;
        const int reach = std::max<int>(WEAPONRANGE(gb, p), THROWINGRANGE(gb, pc, p));
        const int dc = WEAPONDC(p, 0);
        // The first usable part is taken even with a reach of 0. After that only a strictly better
        // one replaces it: against reach 8 and class 5, a part with reach 8 and class 7 wins, one
        // with reach 7 does not.
        if (!best || reach > best_reach || (reach == best_reach && dc > best_dc)) {
            best = p;
            best_reach = reach;
            best_dc = dc;
        }
    };
    walk_parts(pc->SUBCOM, consider);
    walk_parts(pc->INVCOM, consider);
    return best;
}

// The called-shot part menu: -1 when cancelled.
int32_t called_shot_menu(GEAR* target) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, Area(ZONE_MENU2));
    BUILDGEARMENU(menu, target);
    const int32_t n = SELECTMENU(menu, pc_redraw(MENUCONTROLREDRAW));
    DISPOSERPGMENU(menu);
    return n;
}

} // namespace

// Gives the attack option that matches the weapon's burst setting. With a burst value of 5, the
// maximum gives 5, half gives 2 and a quarter gives 1; the fractions never fall below 1 while the
// weapon has a burst value. Other settings, other weapon types and non-weapons give 0.
int16_t DEFAULTATOP(GEAR* WEAPON) {
    if (!is_live(WEAPON) || WEAPON->G != GG_WEAPON) return 0;
    const int bv = WEAPONBVSETTING(WEAPON);
    if (WEAPON->S == GS_BALLISTIC || WEAPON->S == GS_BEAMGUN) {
        const int b = WEAPON->STAT[STAT_BURSTVALUE];
        if (b <= 0) return 0;
        if (bv == BV_MAX) return static_cast<int16_t>(b);
        if (bv == BV_HALF) return static_cast<int16_t>(std::max(b / 2, 1));
        if (bv == BV_QUARTER) return static_cast<int16_t>(std::max(b / 4, 1));
        return 0;
    }
    // Missiles count one less than the share of the magazine: of 8, the settings give 7, 3 and 1.
    // A quarter of 3 would come to -1 and is held at 0.
    if (WEAPON->S == GS_MISSILE) {
        const int m = WEAPON->STAT[STAT_MAGAZINE];
        if (bv == BV_MAX) return static_cast<int16_t>(std::max(m - 1, 0));
        if (bv == BV_HALF) return static_cast<int16_t>(std::max(m / 2 - 1, 0));
        if (bv == BV_QUARTER) return static_cast<int16_t>(std::max(m / 4 - 1, 0));
    }
    return 0;
}

// Puts off the attacker's next call until its first weapon or module recharges, but at most 61
// ticks. At time 100 with recharge times 90, 130 and 115, the limit 161 drops to 130 and then 115;
// 90 is already past and is ignored. With nothing recharging the full 61 apply.
void WAITONRECHARGE(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK) || !GB) return;
    int64_t t = GB->COMTIME + 61;
    walk_parts(MEK->SUBCOM, [&](GEAR* p) {
        if (!NOTDESTROYED(p) || !module_or_weapon(p)) return;
        const int64_t r = NATTVALUE(p, NAG_WEAPONMODIFIER, NAS_RECHARGE);
        if (r < t && r > GB->COMTIME) t = r;
    });
    SETNATT(MEK, NAG_ACTION, NAS_CALLTIME, t);
}

void DOPLAYERATTACK(GEAR* MEK, GAMEBOARD* GB) {
    if (!is_live(MEK) || !GB || !ISMASTERGEAR(MEK)) return;
    RPGMENU* menu =
        CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, Area(ZONE_MENU2RIGHT));
    menu->DTEXCOLOR = ColourName::INFOGREEN;
    ATTACHMENUDESC(menu, Area(ZONE_MENU1RIGHT));
    BUILDGEARMENU(menu, MEK, GG_WEAPON);
    BUILDGEARMENU(menu, MEK, GG_MODULE);
    BUILDGEARMENU(menu, MEK, GG_AMMO);
    ALPHAKEYMENU(menu);
    // The next item is taken first because the current one may be removed from the list.
    for (RPGMENUITEM* item = menu->FIRSTITEM; item;) {
        RPGMENUITEM* next = item->NEXT;
        GEAR* part = LOCATEGEARBYNUMBER(MEK, item->VALUE);
        if (part && READYTOFIRE(GB, MEK, part)) {
            item->DESC = GEARNAME(part) + " " + WEAPONDESCRIPTION(part);
        } else if (part && out_of_ammunition(GB, MEK, part)) {
            // An empty gun stays listed, marked, so the player sees why it is not fired.
            item->MSG = with_name(MSGSTRING("ATA_EmptyWeapon"), item->MSG);
            item->DESC = GEARNAME(part) + " " + WEAPONDESCRIPTION(part);
        } else {
            REMOVERPGMENUITEM(menu, item);
        }
        item = next;
    }
    // The commands use negative values so they cannot be mistaken for part numbers, which are 0 or
    // more. They are added after the filter above, which drops items whose value names no part.
    RPGMENUITEM* called = ADDRPGMENUITEM(menu, I18N_MSGSTRING("DoPlayerAttack", "Called Off"), -4);
    ADDRPGMENUKEY(menu, '/', -4);
    ADDRPGMENUITEM(menu, I18N_MSGSTRING("DoPlayerAttack", "Wait for recharge"), -3);
    ADDRPGMENUKEY(menu, '.', -3);
    ADDRPGMENUITEM(menu, I18N_MSGSTRING("DoPlayerAttack", "Options"), -2);
    ADDRPGMENUKEY(menu, '?', -2);
    ADDRPGMENUITEM(menu, I18N_MSGSTRING("DoPlayerAttack", "Cancel"), -1);
    bool call_shot = false;
    // The text screens draw menus over what stands in their zone: the action menu's
    // area is cleared for each choice, and once more for the target cursor after it.
    const bool text = text_frontend() != nullptr;
    int32_t n;
    // Options and the called-shot switch return to the same menu; a weapon, the wait or a cancel
    // leaves it.
    do {
        if (text) CLRZONE(Area(ZONE_MENU));
        n = SELECTMENU(menu, pc_redraw(MENURIGHTCONTROLREDRAW));
        if (n == -2) {
            SETPLAYOPTIONS(GB, MEK);
        } else if (n == -4) {
            call_shot = !call_shot;
            called->MSG = I18N_MSGSTRING("DoPlayerAttack", call_shot ? "Called On" : "Called Off");
        }
    } while (n == -2 || n == -4);
    DISPOSERPGMENU(menu);
    if (text) CLRZONE(Area(ZONE_MENU));
    if (n >= 0) {
        // An empty weapon can be chosen here too; AIMTHATATTACK then refuses it with the
        // out-of-ammunition message.
        AIMTHATATTACK(MEK, LOCATEGEARBYNUMBER(MEK, n), call_shot, GB);
    } else if (n == -3) {
        WAITONRECHARGE(GB, MEK);
    }
}

void AIMTHATATTACK(GEAR* MEK, GEAR* WEAPON, bool CALLSHOT, GAMEBOARD* GB) {
    if (!is_live(MEK) || !is_live(WEAPON) || !GB) return;
    if (!READYTOFIRE(GB, MEK, WEAPON)) {
        if (out_of_ammunition(GB, MEK, WEAPON))
            tell_out_of_ammunition(WEAPON);
        else
            DIALOGMSG(with_name(MSGSTRING("ATA_NotReady"), GEARNAME(WEAPON)));
        return;
    }
    int16_t atop = DEFAULTATOP(WEAPON);
    if (!SELECTTARGET(GB, MEK, WEAPON, CALLSHOT, atop)) return;
    // The weapon is checked and its attack option worked out again after the target cursor closes,
    // so the shot uses the weapon's state as it is now.
    if (!is_live(WEAPON)) return;
    atop = DEFAULTATOP(WEAPON);
    GEAR* target = is_live(LOOKER_GEAR) ? LOOKER_GEAR : nullptr;
    const bool menu_input = INTERFACETYPE(GB, MEK) == MENUBASEDINPUT;
    // With no gear under the cursor the attack goes at the tile itself. Out of reach of both
    // firing and throwing, it is refused; out of arc, it is refused under menu input and otherwise
    // becomes a smart attack.
    if (!target) {
        const int x = LOOKER_X, y = LOOKER_Y;
        const int z = tile_altitude(GB, x, y);
        if (RANGEARCCHECK(GB, MEK, WEAPON, x, y, z)) {
            ATTACKERFRONTEND(GB, MEK, WEAPON, x, y, z, atop);
        } else if (RANGE(MEK, x, y) > WEAPONRANGE(GB, WEAPON) &&
                   RANGE(MEK, x, y) > THROWINGRANGE(GB, MEK, WEAPON)) {
            DIALOGMSG(MSGSTRING("PCATTACK_OutOfRange"));
        } else if (menu_input) {
            DIALOGMSG(MSGSTRING("PCATTACK_OutOfArc"));
        } else {
            // A target of -1 tells RLSMARTATTACK to aim at the stored tile instead of looking up a
            // gear.
            SETNATT(MEK, NAG_EPISODEDATA, NAS_TARGET, -1);
            SETNATT(MEK, NAG_LOCATION, NAS_SMARTX, x);
            SETNATT(MEK, NAG_LOCATION, NAS_SMARTY, y);
            start_smart_attack(GB, MEK, WEAPON);
        }
        return;
    }
    if (FINDROOT(target) == FINDROOT(MEK)) {
        // The cursor starts on the attacker when no enemy is seen.
        DIALOGMSG(SEEKTARGET(GB, MEK) ? I18N_MSGSTRING("AimThatAttack", "cancelled")
                                      : I18N_MSGSTRING("AimThatAttack", "no target"));
        return;
    }
    if (RANGEARCCHECK(GB, MEK, WEAPON, target)) {
        // The text screens have no redraw to describe the target: its panel is drawn,
        // and stays up for the part menu of a called shot.
        TextFrontEnd* text = text_frontend();
        if (text) text->DISPLAYGEARINFO(target, GB, Area(ZONE_INFO), false);
        // -2 means no part menu was opened, which keeps it apart from -1, a cancelled menu.
        int32_t n = -2;
        if (CALLSHOT && target->SUBCOM) {
            if (CHEAT_CALLSHOT && !text) PCACTIONRD_PC = target;
            n = called_shot_menu(target);
            if (n != -1) {
                if (GEAR* part = LOCATEGEARBYNUMBER(target, n)) target = part;
            }
            // A called shot gives up the burst option, even when the menu is cancelled. In that
            // case, unless CHEAT_CALLSHOT_CANCEL calls the attack off, the whole target is fired
            // at.
            atop = 0;
        }
        if (n == -1 && CHEAT_CALLSHOT_CANCEL) return;
        ATTACKERFRONTEND(GB, MEK, WEAPON, target, atop);
    } else if (ARCCHECK(GB, MEK, WEAPON, target)) {
        DIALOGMSG(MSGSTRING("PCATTACK_OutOfRange"));
    } else if (menu_input) {
        DIALOGMSG(MSGSTRING("PCATTACK_OutOfArc"));
    } else {
        int32_t n = -2;
        if (CALLSHOT && target->SUBCOM) n = called_shot_menu(target);
        if (n == -1 && CHEAT_CALLSHOT_CANCEL) return;
        // Zero stands for the whole target; RLSMARTATTACK looks up a part only for numbers above
        // it.
        SETNATT(MEK, NAG_LOCATION, NAS_SMARTTARGET, n > -1 ? n : 0);
        start_smart_attack(GB, MEK, WEAPON);
    }
}

// Carries a stored smart attack one step on: it fires and ends, gives up, or turns once and leaves
// the state for the next call.
void RLSMARTATTACK(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK) || !GB) return;
    const int64_t uid = NATTVALUE(MEK, NAG_EPISODEDATA, NAS_TARGET);
    GEAR* target = uid > 0 ? LOCATEMEKBYUID(GB, static_cast<int32_t>(uid)) : nullptr;
    const int x = static_cast<int>(NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTX));
    const int y = static_cast<int>(NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTY));
    const int64_t count = NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTCOUNT) + 1;
    SETNATT(MEK, NAG_LOCATION, NAS_SMARTCOUNT, count);
    // Limits the turning. The count starts at 0 and is raised before the test, so five calls may
    // act and the sixth gives up.
    if (count > 5) {
        clear_smart_attack(MEK);
        DIALOGMSG(MSGSTRING("PCATTACK_OutOfSmartAttack"));
        if (is_debug_build()) DIALOGMSG("NAS_SmartCount:" + std::to_string(count));
        return;
    }
    GEAR* weapon = LOCATEGEARBYNUMBER(
        MEK, static_cast<int32_t>(NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTWEAPON)));
    // A tile target that lies off the map skips this branch and, having no gear either, is dropped
    // by the check below.
    if (uid == -1 && ONTHEMAP(x, y)) {
        if (weapon && ARCCHECK(GB, MEK, weapon, x, y)) {
            // Once the weapon bears, the smart attack is over whether the shot is in range or not,
            // so it is cleared before either outcome.
            clear_smart_attack(MEK);
            const int z = tile_altitude(GB, x, y);
            if (RANGEARCCHECK(GB, MEK, weapon, x, y, z))
                ATTACKERFRONTEND(GB, MEK, weapon, x, y, z, DEFAULTATOP(weapon));
            else
                DIALOGMSG(MSGSTRING("PCATTACK_OutOfRange"));
        } else if (!weapon) {
            clear_smart_attack(MEK);
        } else {
            turn_toward(GB, MEK, [&](int a) { return CHECKARC(MEK, x, y, a); });
        }
        return;
    }
    // Things may have changed since the last step: a target lost, disabled or out of sight, or a
    // weapon gone or not ready, ends the attack without a message.
    if (!is_live(target) || !GEAROPERATIONAL(target) || !MEKVISIBLE(GB, target) || !weapon ||
        !READYTOFIRE(GB, MEK, weapon)) {
        clear_smart_attack(MEK);
        return;
    }
    if (ARCCHECK(GB, MEK, weapon, target)) {
        clear_smart_attack(MEK);
        int16_t atop = DEFAULTATOP(weapon);
        GEAR* aim = target;
        const int64_t part_no = NATTVALUE(MEK, NAG_LOCATION, NAS_SMARTTARGET);
        if (part_no > 0) {
            if (GEAR* part = LOCATEGEARBYNUMBER(target, static_cast<int32_t>(part_no))) aim = part;
            atop = 0;
        }
        // Range and arc are tested against the whole target, though the shot itself goes to the
        // called part.
        if (RANGEARCCHECK(GB, MEK, weapon, target))
            ATTACKERFRONTEND(GB, MEK, weapon, aim, atop);
        else
            DIALOGMSG(MSGSTRING("PCATTACK_OutOfRange"));
        return;
    }
    turn_toward(GB, MEK, [&](int a) { return CHECKARC(MEK, target, a); });
}

void RLQUICKATTACK(GAMEBOARD* GB, GEAR* PC) {
    if (!is_live(PC) || !GB) return;
    if (!SEEKTARGET(GB, PC)) {
        DIALOGMSG(I18N_MSGSTRING("AimThatAttack", "no target"));
        return;
    }
    GEAR* best = quick_attack_weapon(GB, PC, [&](GEAR* p) { return READYTOFIRE(GB, PC, p); });
    // The weapon that would be chosen if it were loaded: an empty gun is never passed
    // over in silence for a lesser weapon.
    GEAR* wanted = quick_attack_weapon(
        GB, PC, [&](GEAR* p) { return READYTOFIRE(GB, PC, p, true, false, true); });
    // If an empty gun of reach 9 outranks a loaded one of reach 5, the player is told about the
    // empty one and the loaded one is still used. When both searches agree there is nothing to
    // tell.
    if (wanted && wanted != best && out_of_ammunition(GB, PC, wanted))
        tell_out_of_ammunition(wanted);
    if (best) {
        AIMTHATATTACK(PC, best, false, GB);
    } else {
        DIALOGMSG(I18N_MSGSTRING("RLQuickAttack", "dont have a weapon"));
        WAITONRECHARGE(GB, PC);
    }
}

// Fires at an adjacent or bumped target without any menu or cursor. Returns false, with nothing
// changed, when no part is ready with TARGET in range and arc.
bool COREBUMPATTACK(GAMEBOARD* GB, GEAR* PC, GEAR* TARGET) {
    if (!is_live(PC) || !is_live(TARGET) || !GB) return false;
    GEAR* best = nullptr;
    int best_range = 0;
    walk_parts(PC->SUBCOM, [&](GEAR* p) {
        if (!module_or_weapon(p) || !READYTOFIRE(GB, PC, p) || !RANGEARCCHECK(GB, PC, p, TARGET))
            return;
        // Reach bands are three wide: 0 to 2, 3 to 5, 6 to 8. Against a best of range 4, range 5
        // wins only with a higher damage class, range 2 wins outright, and range 7 never does, so
        // among guns of different bands the first found stays.
        const int range = WEAPONRANGE(nullptr, p);
        // Melee reach beats any gun; within the same reach band the harder hitter wins.
        if (!best || (range < 3 && best_range > 2) ||
            (range / 3 == best_range / 3 && WEAPONDC(p, 0) > WEAPONDC(best, 0))) {
            best = p;
            best_range = range;
        }
    });
    if (!best) return false;
    ATTACKERFRONTEND(GB, PC, best, TARGET, 0);
    // A bump attack replaces any smart attack still under way, which would otherwise go on turning
    // the attacker.
    SETNATT(PC, NAG_LOCATION, NAS_SMARTACTION, 0);
    return true;
}

// When no weapon can be used, the attacker waits for a recharge and any pending smart attack is
// dropped, so the bump uses up time either way.
void RLBUMPATTACK(GAMEBOARD* GB, GEAR* PC, GEAR* TARGET) {
    if (!is_live(PC) || !is_live(TARGET) || !GB) return;
    if (COREBUMPATTACK(GB, PC, TARGET)) return;
    DIALOGMSG(I18N_MSGSTRING("RLBumpAttack", "dont have a weapon"));
    WAITONRECHARGE(GB, PC);
    SETNATT(PC, NAG_LOCATION, NAS_SMARTACTION, 0);
}

} // namespace zk
