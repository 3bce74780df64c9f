/*
 * Judges whether a weapon, limb or thrown item can attack, whether a point lies in its arc and
 * reach, what the attack spends and how its roll is modified. Overloads that take a target gear
 * reduce it to the board position of its root and pass that to the coordinate forms. CLEARATTACK
 * commits an attack: it repeats the READYTOFIRE test, then stores spent ammunition on the magazine
 * and the next ready time on the attacker. Later READYTOFIRE calls compare that stored time with
 * the board clock, so both must read the same clock.
 */
#include "world/readiness.h"

#include "core/config.h"
#include "core/designfile.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/mass.h"
#include "rules/movement.h"
#include "rules/ruledefs.h"
#include "rules/ruleutil.h"
#include "rules/search.h"
#include "rules/weapons.h"
#include "world/los.h"
#include "world/movecost.h"
#include "world/moveexec.h"
#include "world/vision.h"

#include <algorithm>

namespace zk {

using ruleutil::clamp16;
using ruleutil::is_kind;

namespace {

bool is_weapon(const GEAR* g, int S) {
    return is_kind(g, GG_WEAPON, S);
}

bool is_melee(const GEAR* g) {
    return is_weapon(g, GS_MELEE) || is_weapon(g, GS_EMELEE);
}

// A mount locked in the master's current form keeps its weapon silent.
bool form_locked(GEAR* weapon) {
    for (GEAR* g = weapon; g && !ISMASTERGEAR(g); g = g->PARENT) {
        if (g->G == GG_DISPOSEGEAR) return true;
        const int16_t form = SATTVALUETOINT(g->SA, "TRANSFORM_CURRENT");
        // The form number completes the attribute name, so form 2 looks for
        // TRANSFORM_WEAPON_LOCK_2. Any non-empty text locks the weapon, whatever it says.
        if (form > 0 && !GEARSATTVALUE(g, "TRANSFORM_WEAPON_LOCK_" + std::to_string(form)).empty())
            return true;
    }
    return false;
}

GEAR* root_of(GEAR* g) {
    return g && g->PARENT ? FINDROOT(g) : g;
}

// Searches siblings and their subcomponents depth first. A part that is not live hides everything
// below it, and a hand counts only when it holds nothing and is at least as large in scale as
// asked.
bool has_free_hand(GEAR* chain, int scale) {
    for (GEAR* p = chain; p; p = p->NEXT) {
        if (!is_live(p)) continue;
        if (p->G == GG_HOLDER && p->S == GS_HAND && p->INVCOM == nullptr && p->SCALE >= scale)
            return true;
        if (has_free_hand(p->SUBCOM, scale)) return true;
    }
    return false;
}

// Returns zero or a penalty for firing more weight than the master can bear. Both sides are
// multiplied by scale + 1 so that they compare in the same units. At scale 0 with weight 20 and
// limit 12, the excess 8 is halved and 5 added, giving -9; a body mount doubles the limit to 24
// and the penalty vanishes. A free hand triples it, and the two factors combine.
int64_t weight_modifier(GEAR* attacker, GEAR* am, int16_t atop) {
    const int64_t am_scale = am->SCALE + 1;
    const int64_t fw = int64_t{FIRING_WEIGHT(attacker, atop)} * (attacker->SCALE + 1);
    int64_t lim = int64_t{FIRING_WEIGHT_LIMIT(am)} * am_scale;
    if (is_kind(FINDMODULE(attacker), GG_MODULE, GS_BODY)) lim *= 2;
    if (has_free_hand(am->SUBCOM, am->SCALE)) lim *= 3;
    if (lim >= fw || am_scale == 0) return 0;
    return -((fw - lim) / am_scale / 2) - 5;
}

} // namespace

// Divides 60 by the recharge speed in whole numbers: speed 3 with an add-on of -1 gives 2, hence
// 30. Anything that is not a weapon starts from speed 2.
int16_t RECHARGETIME(GEAR* ATTACKER, int16_t ATOP) {
    if (!is_live(ATTACKER)) return 0;
    int64_t speed = ATTACKER->G == GG_WEAPON ? ATTACKER->STAT[STAT_RECHARGE] : 2;
    for (GEAR* a = ATTACKER->INVCOM; a; a = a->NEXT)
        if (is_live(a) && a->G == GG_WEAPONADDON && NOTDESTROYED(a))
            speed += a->STAT[STAT_RECHARGE];
    // Add-ons may slow a weapon below one step; it then recharges at the slowest rate
    // instead of dividing by nothing.
    speed = std::max<int64_t>(speed, 1);
    // A burst lengthens the recharge only for beam guns, doubling it; for other weapons ATOP makes
    // no difference here.
    const bool beam_burst = ATTACKER->G == GG_WEAPON && ATTACKER->S == GS_BEAMGUN && ATOP > 0;
    return static_cast<int16_t>((beam_burst ? 120 : 60) / speed);
}

bool READYTOFIRE(GAMEBOARD* GB, GEAR* USER, GEAR* WEAPON, bool CHECKFORM, bool CHECKAMMO,
                 bool CHECKTIME) {
    // A user that is not live is treated as no user at all, which rules out the throwing branch
    // below but does not by itself fail the test.
    if (!is_live(USER)) USER = nullptr;
    if (!is_live(WEAPON)) return false;
    const bool safe = NATTVALUE(WEAPON, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH) == 0;
    bool ok;
    // A weapon that can be thrown need not sit in a good module; others must.
    if (USER && THROWINGRANGE(GB, USER, WEAPON) > 0)
        ok = PARTACTIVE(WEAPON) && safe;
    else
        ok = PARTACTIVE(WEAPON) && INGOODMODULE(WEAPON) && safe;
    if (ok && CHECKFORM && form_locked(WEAPON)) ok = false;
    if (ok) {
        switch (WEAPON->G) {
        case GG_WEAPON:
            if (WEAPON->S == GS_BALLISTIC || WEAPON->S == GS_MISSILE) {
                // Lacking usable ammunition fails the weapon only when CHECKAMMO is set, so a
                // caller can ask about an empty weapon's other conditions.
                if (!LOCATEGOODAMMO(WEAPON))
                    ok = !CHECKAMMO;
                else if (CHECKTIME)
                    ok = CHECK_WAITAMINUTE_PART(GB, WEAPON);
            }
            break;
        case GG_MODULE:
            ok = WEAPON->S == GS_ARM || WEAPON->S == GS_LEG || WEAPON->S == GS_TAIL;
            break;
        case GG_AMMO:
            // Ammunition attacks by itself only as a grenade lying directly in the master's
            // inventory, not loaded in a weapon.
            ok = WEAPON->S == GS_GRENADE && INGENERALINVENTORY(WEAPON);
            break;
        default:
            ok = false;
        }
    }
    // With no board the clock reads 0, so a positive recharge time still blocks. A stored time
    // equal to the clock is ready: 130 blocks at 129 and passes at 130.
    const int32_t now = GB ? GB->COMTIME : 0;
    if (CHECKTIME && NATTVALUE(WEAPON, NAG_WEAPONMODIFIER, NAS_RECHARGE) > now) ok = false;
    // The weapon's master must be the top of the tree; a master carried inside another gear cannot
    // attack with its own weapons.
    if (FINDMASTER(WEAPON) != FINDROOT(WEAPON)) ok = false;
    return ok;
}

bool READYTOFIRE(GAMEBOARD* GB, GEAR* USER, GEAR* WEAPON) {
    return READYTOFIRE(GB, USER, WEAPON, true, true, true);
}

// The direct parent must be the master itself, so an item held in a hand or module does not count.
bool INGENERALINVENTORY(GEAR* PART) {
    return is_live(PART) && ISINVCOM(PART) && FINDMASTER(PART) == PART->PARENT;
}

// Ammunition and loose inventory items are thrown at any distance. Other weapons are thrown only
// when throwable and the tile is on the map beyond their normal range; whether the throw reaches
// it is left to the range checks.
bool MUSTBETHROWN(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, int TX, int TY) {
    if (!is_live(WEAPON)) return false;
    if (WEAPON->G == GG_AMMO || INGENERALINVENTORY(WEAPON)) return true;
    return THROWINGRANGE(GB, MASTER, WEAPON) > 0 && ONTHEMAP(TX, TY) &&
           RANGE(MASTER, TX, TY) > WEAPONRANGE(GB, WEAPON);
}

bool ARCCHECK(int X0, int Y0, int D0, int X1, int Y1, int A) {
    // Wraps the direction into 0 to 7, since C++ keeps the sign of a remainder: facing 0 minus 1
    // becomes 7. From facing 0, ARC_F90 therefore tests 0 and 7, and ARC_F180 tests 0, 7, 1 and 6.
    auto octant = [&](int d) { return CHECKARC(X0, Y0, X1, Y1, ((d % 8) + 8) % 8); };
    switch (A) {
    case ARC_360:
        return true;
    case ARC_F90:
        return octant(D0) || octant(D0 - 1);
    case ARC_F180:
        return octant(D0) || octant(D0 - 1) || octant(D0 + 1) || octant(D0 - 2);
    default:
        return false;
    }
}

// Position and facing come from the root, because the master may be nested inside it; only the arc
// width comes from the weapon.
bool ARCCHECK(GAMEBOARD* /*GB*/, GEAR* MASTER, GEAR* WEAPON, int X, int Y) {
    if (!is_live(MASTER) || !is_live(WEAPON)) return false;
    GEAR* m = root_of(MASTER);
    return ARCCHECK(NATTVALUE(m, NAG_LOCATION, NAS_X), NATTVALUE(m, NAG_LOCATION, NAS_Y),
                    NATTVALUE(m, NAG_LOCATION, NAS_D), X, Y, WEAPONARC(WEAPON));
}

bool ARCCHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, GEAR* TARGET) {
    if (!is_live(TARGET)) return false;
    GEAR* t = FINDROOT(TARGET);
    return ARCCHECK(GB, MASTER, WEAPON, NATTVALUE(t, NAG_LOCATION, NAS_X),
                    NATTVALUE(t, NAG_LOCATION, NAS_Y));
}

// Either normal or throwing range is enough. Height is ignored here; RANGEARCCHECK is the one that
// uses it for line of sight.
bool RANGECHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, int X, int Y, int /*Z*/) {
    if (!is_live(MASTER) || !is_live(WEAPON)) return false;
    const int16_t d = RANGE(MASTER, X, Y);
    return d <= WEAPONRANGE(GB, WEAPON) || d <= THROWINGRANGE(GB, MASTER, WEAPON);
}

bool RANGECHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, GEAR* TARGET) {
    if (!is_live(TARGET)) return false;
    GEAR* t = FINDROOT(TARGET);
    return RANGECHECK(GB, MASTER, WEAPON, NATTVALUE(t, NAG_LOCATION, NAS_X),
                      NATTVALUE(t, NAG_LOCATION, NAS_Y), MEKALTITUDE(GB, t));
}

bool RANGEARCCHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, int X, int Y, int Z) {
    if (!is_live(MASTER) || !is_live(WEAPON)) return false;
    GEAR* m = root_of(MASTER);
    const int mx = NATTVALUE(m, NAG_LOCATION, NAS_X);
    const int my = NATTVALUE(m, NAG_LOCATION, NAS_Y);
    bool ok = ARCCHECK(mx, my, NATTVALUE(m, NAG_LOCATION, NAS_D), X, Y, WEAPONARC(WEAPON));
    if (ok) {
        const int16_t d = RANGE(MASTER, X, Y);
        if (d > WEAPONRANGE(GB, WEAPON)) ok = THROWINGRANGE(GB, MASTER, WEAPON) >= d;
    }
    // Line of sight is computed only after arc and range pass; a result of -1 rejects the shot,
    // while other obscurement is left to the roll modifiers.
    if (ok && CALCOBSCUREMENT(mx, my, MEKALTITUDE(GB, MASTER), X, Y, Z, GB) == -1) ok = false;
    return ok;
}

bool RANGEARCCHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, GEAR* TARGET) {
    if (!is_live(TARGET)) return false;
    GEAR* t = FINDROOT(TARGET);
    return RANGEARCCHECK(GB, MASTER, WEAPON, NATTVALUE(t, NAG_LOCATION, NAS_X),
                         NATTVALUE(t, NAG_LOCATION, NAS_Y), MEKALTITUDE(GB, t));
}

bool CLEARATTACK(GAMEBOARD* GB, GEAR* ATTACKER, GEAR*& AMMO, int16_t& ATOP) {
    // Cleared before any test, so AMMO is null whenever the result is false.
    AMMO = nullptr;
    if (!is_live(ATTACKER)) return false;
    bool ok = READYTOFIRE(GB, FINDROOT(ATTACKER), ATTACKER);
    // A ballistic weapon with a magazine size of zero skips this block and spends no ammunition.
    if (ok && (is_weapon(ATTACKER, GS_MISSILE) ||
               (is_weapon(ATTACKER, GS_BALLISTIC) && ATTACKER->STAT[STAT_MAGAZINE] > 0))) {
        AMMO = LOCATEGOODAMMO(ATTACKER);
        if (!AMMO) {
            ok = false;
        } else {
            const int32_t left =
                AMMO->STAT[STAT_AMMOPRESENT] - NATTVALUE(AMMO, NAG_WEAPONMODIFIER, NAS_AMMOSPENT);
            // ATOP n means n + 1 shots. Asking for ATOP 4 with three shots left lowers it to 2,
            // and three are charged below. The caller's variable changes, so later calculations
            // see the burst really fired.
            if (ATOP > 0 && left < ATOP + 1) ATOP = clamp16(int64_t{left} - 1);
            ADDNATT(AMMO, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, int64_t{ATOP} + 1);
        }
    }
    // Thrown ammunition takes its burst from its own stat, replacing whatever was requested.
    if (ATTACKER->G == GG_AMMO) ATOP = ATTACKER->STAT[STAT_BURSTVALUE];
    // Stored as an absolute time, after ATOP is final: clock 100 plus recharge 30 gives 130.
    if (ok)
        SETNATT(ATTACKER, NAG_WEAPONMODIFIER, NAS_RECHARGE,
                int64_t{GB ? GB->COMTIME : 0} + RECHARGETIME(ATTACKER, ATOP));
    return ok;
}

int16_t ATTACKSKILLNEEDED(GEAR* ATTACKER) {
    if (!is_live(ATTACKER)) return 0;
    int16_t skill;
    if (ATTACKER->G == GG_WEAPON) {
        if (is_melee(ATTACKER))
            skill = 3;
        else if ((ATTACKER->S == GS_BALLISTIC || ATTACKER->S == GS_BEAMGUN) && ATTACKER->V <= 10)
            skill = 1;
        else
            skill = 2;
    } else if (ATTACKER->G == GG_AMMO) {
        skill = ATTACKER->STAT[STAT_GRENADESKILL];
    } else {
        skill = 4;
    }
    // Characters use a parallel set of skills five higher: a light ballistic weapon needs 1 on
    // other masters and 6 here. A positive UseSkill replaces the result outright, without the
    // shift.
    if (is_kind(FINDMASTER(ATTACKER), GG_CHARACTER)) skill = clamp16(int64_t{skill} + 5);
    const int16_t own = SATTVALUETOINT(ATTACKER->SA, "UseSkill");
    return own > 0 ? own : skill;
}

// Melee weapons count double mass and ignore ATOP. Bursts add half as much again as ATOP, so ATOP
// 4 adds 6, except for missiles.
int16_t FIRING_WEIGHT(GEAR* WEAPON, int16_t ATOP) {
    if (!is_live(WEAPON)) return 0;
    const int64_t w = GEARMASS(WEAPON);
    if (is_melee(WEAPON)) return clamp16(2 * w);
    if (ATOP > 0 && !is_weapon(WEAPON, GS_MISSILE)) return clamp16(w + (3 * int64_t{ATOP}) / 2);
    return clamp16(w);
}

int16_t FIRING_WEIGHT_LIMIT(GEAR* USER) {
    if (!is_live(USER)) return 0;
    if (USER->G == GG_MECHA) return clamp16(2 * int64_t{USER->V} + 2);
    if (USER->G == GG_CHARACTER) return CSTAT(USER, STAT_BODY);
    return 100;
}

// Positive values favour the attacker. The sum is kept in 64 bits and clamped once at the end, so
// intermediate terms cannot wrap.
int16_t CALCTOTALMODIFIERS(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int16_t ATOP,
                           const std::string& ATAT) {
    if (!is_live(ATTACKER) || !is_live(TARGET)) return 0;
    GEAR* am = FINDROOT(ATTACKER);
    GEAR* tm = FINDROOT(TARGET);
    const bool blast = HASATTACKATTRIBUTE(ATAT, AA_BLASTATTACK);
    int64_t m = 0;

    if (ATTACKER->G == GG_WEAPON) {
        int64_t accuracy = ATTACKER->STAT[STAT_ACCURACY];
        if (uses_caliber_rules(ATTACKER) && ATTACKER->S == GS_MISSILE)
            if (GEAR* ammo = LOCATEGOODAMMO(ATTACKER); ammo && ammo->STAT[STAT_ACCURACY] != 0)
                accuracy = ammo->STAT[STAT_ACCURACY];
        m += accuracy;
        for (GEAR* a = ATTACKER->INVCOM; a; a = a->NEXT)
            if (is_live(a) && a->G == GG_WEAPONADDON && NOTDESTROYED(a))
                m += a->STAT[STAT_ACCURACY];
        // Missiles are guided by the sensors, not the targeting computer.
        if (ATTACKER->S == GS_MISSILE && am->G == GG_MECHA)
            m = m - MECHATARGETING(am) + MECHASENSORRATING(am);
        // The comparison relies on the order of the GS_ constants; reordering them would change
        // which weapons gain from bursts. ATOP 5 gives 2, and the gain stops at 5.
        if (ATOP > 0 && ATTACKER->S >= GS_BALLISTIC && ATTACKER->S <= GS_MISSILE)
            m += ATOP < 10 ? ATOP / 2 : 5;
    } else {
        m -= 2;
    }

    if (ISEXTERNALPART(am, ATTACKER)) m += weight_modifier(ATTACKER, am, ATOP);

    if (GEAR* module = FINDMODULE(ATTACKER)) {
        GEAR* shield = SEEKGEARBYG(module->INVCOM, GG_SHIELD);
        // A shield in the same module hampers the attack unless the attacker is mounted on that
        // shield. A shield bonus of 2 costs 7.
        if (shield && ATTACKER->PARENT != shield) m -= 5 + shield->STAT[STAT_SHIELDBONUS];
    }

    // Blasts ignore scale, depth and obscurement. Otherwise two scales above the target costs 8,
    // two below gains 8, and each level of depth costs 5.
    if (!blast) {
        m -= int64_t{PENALTYPERSCALE} * (ATTACKER->SCALE - TARGET->SCALE);
        m -= int64_t{PENALTYPERDEPTH} * GEARDEPTH(TARGET);
    }

    const int32_t move_action = NATTVALUE(am, NAG_ACTION, NAS_MOVEACTION);
    if (move_action == NAV_STOP)
        m += STOPBONUS;
    else if (move_action == NAV_FULLSPEED)
        m -= RUNPENALTY;

    const int16_t speed = CALCRELATIVESPEED(tm, GB);
    // Whole division means a target speed of 50 costs 2 and one under 20 costs nothing. The two
    // PENALTY constants are added because they burden the target; one that cannot move at all is
    // far easier to hit.
    if (speed > 0)
        m -= speed / CLICKSPERPENALTY;
    else if (BASEMOVERATE(tm) > 0)
        m += STOPPENALTY;
    else
        m += IMMOBILEPENALTY;

    if (HASATTACKATTRIBUTE(ATAT, AA_STRAIN) && CURRENTSTAMINA(am) < 1) m -= 10;
    if (const int16_t n = HASATTACKATTRIBUTENUM(ATAT, AA_COMPLEX); n > 0 && CURRENTMENTAL(am) < 1)
        m -= n;

    // Height, obscurement and range matter only when both roots are on the map.
    if (ONTHEMAP(am) && ONTHEMAP(tm)) {
        const int16_t za = MEKALTITUDE(GB, am);
        const int16_t zt = MEKALTITUDE(GB, tm);
        if (!blast) {
            const int16_t o = CALCOBSCUREMENT(am, tm, GB);
            // The blocked result of -1 adds nothing here; RANGEARCCHECK is what refuses such
            // shots.
            if (o > 0) m -= o;
        }
        if (za < 0) m -= UNDERWATERATTACKPENALTY;
        const int16_t r = RANGE(GB, am, tm);
        const int16_t sr = ATTACKER->G == GG_WEAPON ? ATTACKER->STAT[STAT_RANGE] : 0;
        // At range stat 8, distance 2 costs 3 for being too close, 5 to 8 gains 2, 9 to 16 changes
        // nothing and 17 costs 3. Stats of 6 or less have no such minimum, and adjacent targets
        // skip the whole step.
        if (r > 1 && sr != 0) {
            if (sr > HAS_MINIMUM_RANGE && sr / 2 >= r)
                m = m - sr / 2 + r - 1;
            else if (sr >= r)
                m += SHORTRANGEBONUS;
            else if (2 * sr < r)
                m -= LONGRANGEPENALTY;
        }
        if (zt == 5 && za != 5 && !HASATTACKATTRIBUTE(ATAT, AA_ANTIAIR)) m -= FLYINGPENALTY;
        if (za > zt) m += HIGHGROUNDBONUS;
    }
    return clamp16(m);
}

void readiness_init() {
    // The clock hook also returns 0 without a board, matching READYTOFIRE and CLEARATTACK.
    install_recharge_hooks(
        {RECHARGETIME, [](const GAMEBOARD* gb) { return gb ? gb->COMTIME : 0; }});
}

} // namespace zk
