/*
 * Carries one attack from clearance to aftermath. DOATTACK resets the history, has CLEARATTACK
 * approve the shot and supply ammunition, then picks one handler by the weapon's attributes. The
 * damaging handlers queue pictures and announcements, find what is struck, and pass requests built
 * by FILLATTACKREQUEST to PROCESSATTACKEFFECT, while the cloud handler puts new gears on the board
 * instead. They share EFFECTS_EVENT_ORDER, which numbers the playback steps, and the blast and
 * cloud handlers also use the tile stencil. POSTATTACKCLEANUP comes last because it may remove the
 * weapon. HANDLEEFFECTSTRING is a separate entrance that parses its request from text.
 */
#include "world/attack.h"

#include "core/config.h"
#include "core/designfile.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/ruleutil.h"
#include "rules/search.h"
#include "rules/weapons.h"
#include "world/attackreport.h"
#include "world/blast.h"
#include "world/los.h"
#include "world/movecost.h"
#include "world/readiness.h"
#include "world/spots.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>
#include <vector>

namespace zk {

using ruleutil::clamp16;
using ruleutil::is_kind;

namespace {

constexpr int16_t SKILL_MARTIALARTS = 9;
constexpr int16_t SKILL_SMALLARMS = 6;
constexpr int16_t SKILL_DODGE = 10;

GEAR* live_or_nil(GEAR* g) {
    return is_live(g) ? g : nullptr;
}

std::string image_of(const GEAR* g) {
    return GEARSATTVALUE(g, "SDL_POINTANIMATION");
}

int x_of(const GEAR* g) {
    return NATTVALUE(g, NAG_LOCATION, NAS_X);
}
int y_of(const GEAR* g) {
    return NATTVALUE(g, NAG_LOCATION, NAS_Y);
}

void announce(const char* source, const char* key, const std::string& a, const std::string& b) {
    RECORDANNOUNCEMENT(REPLACEHASH(I18N_MSGSTRING(source, key), a, b));
}

// The gears standing on a tile, taken before any of them is attacked.
std::vector<GEAR*> gears_at(GAMEBOARD* gb, int x, int y) {
    std::vector<GEAR*> out;
    // FINDGEARXY counts from 1, and its numbering could shift once an attack takes a gear off the
    // tile, so the pointers are copied out first.
    for (int n = 1, count = NUMGEARSXY(gb, x, y); n <= count; ++n)
        if (GEAR* g = FINDGEARXY(gb, x, y, n)) out.push_back(g);
    return out;
}

// Board gears in list order, taken before any of them is attacked.
std::vector<GEAR*> board_gears(GAMEBOARD* gb) {
    std::vector<GEAR*> out;
    // Gears already marked for disposal are left out. One marked later, during a volley, is still
    // in the copy, so DOSWARMATTACK tests is_live again.
    for (GEAR* m = gb ? gb->MEKS : nullptr; m; m = m->NEXT)
        if (m->G != GG_DISPOSEGEAR) out.push_back(m);
    return out;
}

bool is_kind_weapon(const GEAR* g, int S) {
    return is_kind(g, GG_WEAPON, S);
}

// Engine points a custom-engined mecha holds: components only, not inside cockpits or
// engines.
int64_t engine_allowance(GEAR* chain) {
    // The recursion follows SUBCOM alone, so engines carried in INVCOM add nothing. A destroyed
    // engine counts zero and a high-output one double: V 50 high-output beside a plain V 30 gives
    // 130.
    int64_t sum = 0;
    for (GEAR* p = chain; p; p = p->NEXT) {
        if (!is_live(p)) continue;
        if (p->G == GG_SUPPORT && p->S == GS_ENGINE) {
            if (NOTDESTROYED(p))
                sum += int64_t{p->V} * (p->STAT[STAT_ENGINESUBTYPE] == EST_HIGHOUTPUT ? 2 : 1);
            continue;
        }
        if (p->G == GG_COCKPIT) continue;
        sum += engine_allowance(p->SUBCOM);
    }
    return sum;
}

bool high_output(const GEAR* engine) {
    return engine && engine->STAT[STAT_ENGINESUBTYPE] == EST_HIGHOUTPUT;
}

// Adds the load of an energy weapon to the mecha's overload. V 10 with burst value 2 starts at 12,
// hyper makes it 36, and a weapon one scale below the mecha brings it to 9 before the engine's
// share comes off.
void energy_overload(GEAR* attacker, GEAR* master, const std::string& atat) {
    if (master->G != GG_MECHA) return;
    if (!is_kind_weapon(attacker, GS_EMELEE) && !is_kind_weapon(attacker, GS_BEAMGUN)) return;
    int64_t o = int64_t{attacker->V} + attacker->STAT[STAT_BURSTVALUE];
    if (HASATTACKATTRIBUTE(atat, AA_HYPER)) o *= 3;
    if (HASAREAEFFECT(atat)) o *= 2;
    for (int s = attacker->SCALE; s < master->SCALE && o != 0; ++s)
        o /= 4;
    // A custom engine is credited with the sum of the working engines, which already counts high
    // output double. The other two ways halve the load for high output instead, then take off the
    // engine's V under the free-support setting (nothing if no engine is found) or else the
    // mecha's own V.
    if (!GEARSATTVALUE(master, "CUSTOM_ENGINE").empty()) {
        o -= engine_allowance(master->SUBCOM);
    } else if (CHEAT_MECHACUSTOMIZE_FREESUPPORT) {
        if (GEAR* e = SEEKGEAR(master, GG_SUPPORT, GS_ENGINE)) {
            if (high_output(e)) o /= 2;
            o -= e->V;
        }
    } else {
        if (high_output(SEEKGEAR(master, GG_SUPPORT, GS_ENGINE))) o /= 2;
        o -= master->V;
    }
    // Even a load the engine covers costs 1: a load of 9 less a credit of 20 is -11, and 1 is
    // added.
    ADDNATT(master, NAG_CONDITION, NAS_OVERLOAD, std::max<int64_t>(o, 1));
}

void spend_thrown(GAMEBOARD* gb, GEAR* attacker, GEAR* master, int tx, int ty, int tz) {
    GEAR* parent = attacker->PARENT;
    if (attacker->G == GG_AMMO) {
        ADDNATT(attacker, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 1);
        // The count was raised just above, so the last throw reaches zero here: 3 present and 2
        // spent before gives 3 - 3, and the stack is removed. REMOVEGEAR needs the list that
        // really holds it, and the attacker must not be used afterwards.
        if (attacker->STAT[STAT_AMMOPRESENT] -
                    NATTVALUE(attacker, NAG_WEAPONMODIFIER, NAS_AMMOSPENT) <=
                0 &&
            parent)
            REMOVEGEAR(ISINVCOM(attacker) ? parent->INVCOM : parent->SUBCOM, attacker);
        return;
    }
    if (HASATTACKATTRIBUTE(WEAPONATTACKATTRIBUTES(attacker), AA_RETURNING)) {
        ++EFFECTS_EVENT_ORDER;
        ADD_SHOT_PRECISELY(gb, tx, ty, tz, x_of(master), y_of(master), MEKALTITUDE(gb, master),
                           image_of(attacker));
        return;
    }
    if (!parent || !gb) return;
    // A reference to the list head, so that unlinking the first gear can change it. The weapon has
    // to leave this list before it joins the board's, since both chain through the same NEXT
    // field.
    GEAR*& chain = ISINVCOM(attacker) ? parent->INVCOM : parent->SUBCOM;
    if (!ISFOUNDALONGTRACK(chain, attacker)) return;
    DELINKGEAR(chain, attacker);
    SETNATT(attacker, NAG_LOCATION, NAS_X, tx);
    SETNATT(attacker, NAG_LOCATION, NAS_Y, ty);
    SETNATT(attacker, NAG_LOCATION, NAS_TEAM, NATTVALUE(master, NAG_LOCATION, NAS_TEAM));
    APPENDGEAR(gb->MEKS, attacker);
}

// The gear a cloud or drone attack leaves on every tile it reaches; nil when the
// attack places nothing.
GEAR* cloud_prototype(GEAR* attacker, GEAR* ammo, const std::string& atat) {
    auto cloud = [&](const char* desig) {
        GEAR* p = LOADNEWSTC_WITHOUTERRORCHECK(desig);
        if (p) {
            p->STAT[STAT_CLOUDDURATION] = clamp16(5 * int64_t{attacker->V});
            p->SCALE = attacker->SCALE;
        }
        return p;
    };
    // The order matters for a weapon with several of these attributes: smoke wins over gas, and
    // gas over drone. The caller owns the returned gear and has to dispose of it.
    if (HASATTACKATTRIBUTE(atat, AA_SMOKE)) return cloud("SMOKE-1");
    if (HASATTACKATTRIBUTE(atat, AA_GAS)) return cloud("GAS-1");
    if (!HASATTACKATTRIBUTE(atat, AA_DRONE)) return nullptr;
    const std::string own = ammo ? GEARSATTVALUE(ammo, "DESIG") : std::string();
    GEAR* drone = LOADNEWSTC_WITHOUTERRORCHECK(own.empty() ? "DRONE-1" : own);
    if (!drone) return nullptr;
    // A design named by the ammunition keeps its own scale; the default drone is fitted to the
    // weapon.
    if (own.empty()) RESCALE(drone, attacker->SCALE);
    int32_t team = NATTVALUE(FINDROOT(attacker), NAG_LOCATION, NAS_TEAM);
    // Drones of the player's side fight beside it without being the player's own team.
    if (team == NAV_DEFPLAYERTEAM || team == NAV_LANCEMATETEAM) team = -1;
    SETNATT(drone, NAG_LOCATION, NAS_TEAM, team);
    SETNATT(drone, NAG_SKILL, SKILL_SMALLARMS, attacker->V / 2);
    SETNATT(drone, NAG_SKILL, SKILL_DODGE, (attacker->V + 1) / 2);
    GEARUP(drone);
    return drone;
}

} // namespace

// Builds a request without applying it. A missing target is allowed: AMOD then stands alone as the
// modifier, and TX and TY are not filled in.
EFFECTREQUEST FILLATTACKREQUEST(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int16_t ATOP,
                                int16_t AMOD, const std::string& ATAT) {
    ATTACKER = live_or_nil(ATTACKER);
    TARGET = live_or_nil(TARGET);
    EFFECTREQUEST r;
    r.FXNAME = ATTACKER ? GEARNAME(ATTACKER) : std::string();
    r.FXTYPE = FX_DODAMAGE;
    r.ORIGINATOR = ATTACKER ? FINDROOT(ATTACKER) : nullptr;
    r.ATTACKER = r.WEAPON = ATTACKER;
    r.TARGET = TARGET;
    const bool weapon = is_kind(ATTACKER, GG_WEAPON);
    const bool melee = is_kind_weapon(ATTACKER, GS_MELEE) || is_kind_weapon(ATTACKER, GS_EMELEE);
    const bool flail = HASATTACKATTRIBUTE(ATAT, AA_FLAIL);
    r.AF.CANTCALLSHOT = NOCALLEDSHOTS(ATAT, ATOP);
    r.AF.CANDODGE = true;
    r.AF.CANBLOCK = !flail;
    // Gears that are not weapons, such as limbs, can be parried just like melee weapons. A flail
    // rules out both block and parry.
    r.AF.CANPARRY = !flail && (melee || !weapon);
    r.AF.CANINTERCEPT = is_kind_weapon(ATTACKER, GS_MISSILE);
    r.AF.CANECM = is_kind_weapon(ATTACKER, GS_BALLISTIC) || is_kind_weapon(ATTACKER, GS_BEAMGUN) ||
                  is_kind_weapon(ATTACKER, GS_MISSILE);
    r.AF.CANRESIST = false;
    r.AF.ATAT = ATAT;
    if (TARGET) {
        GEAR* root = FINDROOT(TARGET);
        r.TX = clamp16(x_of(root));
        r.TY = clamp16(y_of(root));
        r.FXMOD = clamp16(int{AMOD} + CALCTOTALMODIFIERS(GB, ATTACKER, TARGET, ATOP, ATAT));
    } else {
        r.FXMOD = AMOD;
    }
    r.FXDICE = WEAPONDC(ATTACKER, ATOP);
    const int16_t sk = ATTACKSKILLNEEDED(ATTACKER);
    r.FXSKILL = SKILLVALUE(r.ORIGINATOR, sk);
    r.FXOPTION = ATOP;
    if (sk == SKILL_MARTIALARTS) FUNKYMARTIALARTS(GB, r);
    // The target is the viewer here, so the bonus goes to an attacker it cannot see. With
    // NAS_NINJITSU 10 dice become 15 and the modifier rises by 10; without it they become 12 and
    // it rises by 5. FUNKYMARTIALARTS has run by now, so the bonus builds on the request as it
    // stands after that call.
    if (r.ORIGINATOR && TARGET && !MEKCANSEETARGET(GB, FINDROOT(TARGET), r.ORIGINATOR)) {
        if (HASTALENT(r.ORIGINATOR, NAS_NINJITSU)) {
            r.FXMOD = clamp16(r.FXMOD + 10);
            r.FXDICE = clamp16(3 * int{r.FXDICE} / 2);
        } else {
            r.FXMOD = clamp16(r.FXMOD + 5);
            r.FXDICE = clamp16(5 * int{r.FXDICE} / 4);
        }
    }
    return r;
}

// The shared path of swarm, blast and line attacks: one request and one award of experience for
// each gear struck. If either gear is no longer live, ATTACK_ERROR is set and no request is made.
void ATTACKSINGLETARGET(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int16_t ATOP, int16_t AMOD,
                        const std::string& ATAT) {
    if (!is_live(ATTACKER) || !is_live(TARGET)) {
        ATTACK_ERROR = true;
        return;
    }
    EFFECTREQUEST r = FILLATTACKREQUEST(GB, ATTACKER, TARGET, ATOP, AMOD, ATAT);
    DOLESKILLEXPERIENCE(r.ORIGINATOR, ATTACKSKILLNEEDED(ATTACKER), 1);
    PROCESSATTACKEFFECT(GB, r);
}

void DODIRECTFIREATTACK(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int X, int Y, int Z,
                        int16_t ATOP, int16_t AMOD, const std::string& ATAT) {
    if (!is_live(ATTACKER)) return;
    TARGET = live_or_nil(TARGET);
    GEAR* master = FINDMASTER(ATTACKER);
    ADD_SHOT_PRECISELY(GB, x_of(master), y_of(master), MEKALTITUDE(GB, FINDROOT(ATTACKER)), X, Y, Z,
                       image_of(ATTACKER));
    EFFECTREQUEST r = FILLATTACKREQUEST(GB, ATTACKER, TARGET, ATOP, AMOD, ATAT);
    if (TARGET) {
        RECORDANNOUNCEMENT(REPLACEHASH(I18N_MSGSTRING("DoDirectFireAttack", "attacks"),
                                       PILOTNAME(master), PILOTNAME(FINDMASTER(TARGET)), r.FXNAME));
        // Raised after the shot and the announcement are filed, so that the result plays in a
        // later step.
        ++EFFECTS_EVENT_ORDER;
        DOLESKILLEXPERIENCE(r.ORIGINATOR, ATTACKSKILLNEEDED(ATTACKER), 1);
        PROCESSATTACKEFFECT(GB, r);
    } else if (!GB || ATTACKER->SCALE >= GB->SCALE) {
        announce("DoDirectFireAttack", ATTACKER->STAT[STAT_MAGAZINE] > 0 ? "fires" : "attack",
                 PILOTNAME(master), GEARNAME(ATTACKER));
        ++EFFECTS_EVENT_ORDER;
        ADD_POINT_ANIMATION(X, Y, Z, GS_DAMAGINGHIT, image_of(ATTACKER));
        SCENERYCHEWING(GB, X, Y, int{WEAPONDC(ATTACKER, ATOP)} + 2, false, ATAT);
    }
}

// Ammunition has a fixed radius of 5. Other weapons get a sixth of their range, rounded up: range
// 13 gives 18 / 6 = 3.
int16_t SWARMRADIUS(GAMEBOARD* GB, GEAR* ATTACKER) {
    if (!is_live(ATTACKER)) return 0;
    if (ATTACKER->G == GG_AMMO) return 5;
    return clamp16((int{WEAPONRANGE(GB, ATTACKER)} + 5) / 6);
}

// A target must be an enemy, seen by the spotter's root, within the weapon's reach and arc, inside
// the radius and operational. NUMTARGETSINRADIUS and DOSWARMATTACK both use this test, so the
// shots are divided by the same rule that hands them out.
bool MEKISTARGETINRADIUS(GAMEBOARD* GB, GEAR* MEK, GEAR* ATTACKER, GEAR* WEAPON, GEAR* SPOTTER,
                         int X, int Y, int R) {
    if (!is_live(MEK) || !is_live(ATTACKER) || !is_live(SPOTTER)) return false;
    GEAR* spotter = FINDROOT(SPOTTER);
    return AREENEMIES(GB, MEK, ATTACKER) && MEKCANSEETARGET(GB, spotter, MEK) &&
           RANGEARCCHECK(GB, ATTACKER, WEAPON, MEK) && RANGE(MEK, X, Y) <= R &&
           GEAROPERATIONAL(MEK);
}

int16_t NUMTARGETSINRADIUS(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* WEAPON, GEAR* SPOTTER, int X, int Y,
                           int R) {
    int count = 0;
    for (GEAR* m : board_gears(GB))
        if (MEKISTARGETINRADIUS(GB, m, ATTACKER, WEAPON, SPOTTER, X, Y, R)) ++count;
    return clamp16(count);
}

// Spreads ATOP + 1 shots over the targets in board order. With 5 shots and 3 targets, 5 / 3 gives
// one apiece and the remainder of 2 goes to the first two: 2, 2, 1. With 2 shots and 5 targets,
// the first two get one each and the rest none.
void DOSWARMATTACK(GAMEBOARD* GB, GEAR* ATTACKER, int X, int Y, int16_t ATOP, int16_t AMOD,
                   const std::string& ATAT) {
    if (!is_live(ATTACKER)) return;
    announce("DoSwarmAttack", "fires", PILOTNAME(FINDMASTER(ATTACKER)), GEARNAME(ATTACKER));
    const int16_t r = SWARMRADIUS(GB, ATTACKER);
    GEAR* a = FINDROOT(ATTACKER);
    const int n = NUMTARGETSINRADIUS(GB, a, ATTACKER, a, X, Y, r);
    if (n > 0) {
        const int shots = int{ATOP} + 1;
        int i = 1;
        for (GEAR* m : board_gears(GB)) {
            if (!is_live(m)) continue;
            const int share = shots / n + (shots % n >= i ? 1 : 0);
            if (share > 0 && MEKISTARGETINRADIUS(GB, m, a, ATTACKER, a, X, Y, r)) {
                ADD_SHOT_ANIMATION(GB, ATTACKER, m);
                // The step goes up for the impact and back down for the next launch, so the volley
                // flies together instead of one shot after another. The option counts shots beyond
                // the first, hence share - 1.
                ++EFFECTS_EVENT_ORDER;
                ATTACKSINGLETARGET(GB, ATTACKER, m, clamp16(share - 1), AMOD, ATAT);
                --EFFECTS_EVENT_ORDER;
                ++i;
            }
        }
    }
    ++EFFECTS_EVENT_ORDER;
}

// Strikes whatever stands in the area without a test of sides, so allies and the attacker itself
// can be hit.
void DOBLASTATTACK(GAMEBOARD* GB, GEAR* ATTACKER, int X0, int Y0, int16_t ATOP, int16_t AMOD,
                   const std::string& ATAT) {
    if (!is_live(ATTACKER)) return;
    GEAR* root = FINDROOT(ATTACKER);
    const POINT p = GEARCURRENTLOCATION(ATTACKER);
    const int16_t z = MEKALTITUDE(GB, root);
    int ax = X0;
    int ay = Y0;
    const int16_t d = RANGE(p.X, p.Y, X0, Y0);
    // A spot up to 2 tiles away is not missed. Farther out, a skill roll below the distance moves
    // the centre, and the difference of two equal draws keeps the drift balanced around zero on
    // both axes.
    if (d > 2 && ROLLSTEP(SKILLVALUE(root, ATTACKSKILLNEEDED(ATTACKER))) < d) {
        ax += Random(3) - Random(3);
        ay += Random(3) - Random(3);
    }
    announce("DoSwarmAttack", "fires", PILOTNAME(FINDMASTER(ATTACKER)), GEARNAME(ATTACKER));
    ADD_SHOT_PRECISELY(GB, p.X, p.Y, z, ax, ay, z, image_of(ATTACKER));
    ++EFFECTS_EVENT_ORDER;
    // The loop below reads the stencil this leaves, so the scatter has to be settled first.
    DRAWBLASTEFFECT(GB, ax, ay, z, BLASTRADIUS(GB, ATTACKER, ATAT));
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            if (!stencil(x, y)) continue;
            const std::vector<GEAR*> there = gears_at(GB, x, y);
            if (there.empty()) {
                SCENERYCHEWING(GB, x, y, WEAPONDC(ATTACKER, ATOP), false, ATAT);
            } else {
                for (GEAR* g : there)
                    if (is_live(g) && NOTDESTROYED(g))
                        ATTACKSINGLETARGET(GB, ATTACKER, g, ATOP, AMOD, ATAT);
            }
            ADD_POINT_ANIMATION(x, y, z, GS_AREAATTACK, image_of(ATTACKER));
        }
}

void DOLINEATTACK(GAMEBOARD* GB, GEAR* ATTACKER, int X, int Y, int Z, int16_t ATOP, int16_t AMOD,
                  const std::string& ATAT) {
    if (!is_live(ATTACKER)) return;
    announce("DoLineAttack", "fires", PILOTNAME(FINDMASTER(ATTACKER)), GEARNAME(ATTACKER));
    ++EFFECTS_EVENT_ORDER;
    const POINT p = GEARCURRENTLOCATION(ATTACKER);
    const int16_t z = MEKALTITUDE(GB, ATTACKER);
    const int n = SOLVELINE_GET_RANGEDN(p.X, p.Y, z, X, Y, Z, WEAPONRANGE(GB, ATTACKER));
    if (GB) UPDATESHADOWMAP(GB);
    for (int i = 1; i <= n; ++i) {
        const POINT q = SOLVELINE(p.X, p.Y, z, X, Y, Z, i);
        if (!ONTHEMAP(q.X, q.Y)) continue;
        // A gear is struck if its altitude equals that of the line at this point: one at 2 is
        // passed over where the line runs at 1.
        for (GEAR* g : gears_at(GB, q.X, q.Y))
            if (is_live(g) && MEKALTITUDE(GB, g) == q.Z && NOTDESTROYED(g))
                ATTACKSINGLETARGET(GB, ATTACKER, g, ATOP, AMOD, ATAT);
        ADD_POINT_ANIMATION(q.X, q.Y, q.Z, GS_AREAATTACK, image_of(ATTACKER));
        // Tested after the attacks, so the tile that stops the line is still hit itself.
        if (TILEBLOCKSLOS(GB, q.X, q.Y, q.Z)) break;
    }
    ++EFFECTS_EVENT_ORDER;
}

void DOSTCATTACK(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* AMMO, int X, int Y, int16_t ATOP,
                 int16_t /*AMOD*/, const std::string& ATAT) {
    if (!is_live(ATTACKER)) return;
    AMMO = live_or_nil(AMMO);
    announce("DoSTCAttack", "fires", PILOTNAME(FINDMASTER(ATTACKER)), GEARNAME(ATTACKER));
    CLEARSTENCIL();
    const POINT p1 = GEARCURRENTLOCATION(ATTACKER);
    const int16_t z = MEKALTITUDE(GB, FINDROOT(ATTACKER));
    const std::string image = image_of(ATTACKER);
    auto shot = [&](int x, int y) { ADD_SHOT_PRECISELY(GB, p1.X, p1.Y, z, x, y, z, image); };
    // The shapes exclude one another, and an option above 0 takes precedence over blast and line.
    if (ATOP > 0) {
        mark_stencil(X, Y);
        shot(X, Y);
        // Extra shots landing on one tile are drawn separately but mark it once, so four shots may
        // leave three clouds. Those off the map are dropped.
        for (int i = 0; i < ATOP; ++i) {
            int sx = X + Random(4);
            sx -= Random(4);
            int sy = Y + Random(4);
            sy -= Random(4);
            if (ONTHEMAP(sx, sy)) {
                mark_stencil(sx, sy);
                shot(sx, sy);
            }
        }
    } else if (HASATTACKATTRIBUTE(ATAT, AA_BLASTATTACK)) {
        DRAWBLASTEFFECT(GB, X, Y, z, BLASTRADIUS(GB, ATTACKER, ATAT));
        shot(X, Y);
    } else if (HASATTACKATTRIBUTE(ATAT, AA_LINEATTACK)) {
        // The line gets two thirds of the weapon's range, cut to a whole number (10 gives 6), and
        // runs level at the attacker's altitude.
        const int n =
            SOLVELINE_GET_RANGEDN(p1.X, p1.Y, z, X, Y, z, 2 * int{WEAPONRANGE(GB, ATTACKER)} / 3);
        for (int i = 1; i <= n; ++i) {
            const POINT q = SOLVELINE(p1.X, p1.Y, z, X, Y, z, i);
            if (!ONTHEMAP(q.X, q.Y)) continue;
            mark_stencil(q.X, q.Y);
            ADD_POINT_ANIMATION(q.X, q.Y, q.Z, GS_AREAATTACK, image);
            if (TILEBLOCKSLOS(GB, q.X, q.Y, q.Z)) break;
        }
    } else {
        mark_stencil(X, Y);
        shot(X, Y);
    }
    GEAR* proto = cloud_prototype(ATTACKER, AMMO, ATAT);
    if (!proto || !GB) {
        DISPOSEGEAR(proto);
        return;
    }
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            if (!stencil(x, y)) continue;
            GEAR* c = CLONEGEAR(proto);
            SETNATT(c, NAG_LOCATION, NAS_X, x);
            SETNATT(c, NAG_LOCATION, NAS_Y, y);
            SETNATT(c, NAG_LOCATION, NAS_D, Random(8));
            // The highest UID is looked up anew for each clone and takes in those already
            // appended: with 40 on the board, the clones get 41, 42 and so on.
            const int64_t uid = int64_t{MAXIDTAG(GB->MEKS, NAG_EPISODEDATA, NAS_UID)} + 1;
            APPENDGEAR(GB->MEKS, c);
            SETNATT(c, NAG_EPISODEDATA, NAS_UID, uid);
        }
    // The board holds the clones now, but the prototype never joined it and has to be disposed of
    // here.
    DISPOSEGEAR(proto);
    ++EFFECTS_EVENT_ORDER;
}

void POSTATTACKCLEANUP(GAMEBOARD* GB, GEAR* ATTACKER, int TX, int TY, int TZ) {
    if (!is_live(ATTACKER)) return;
    GEAR* master = FINDROOT(ATTACKER);
    const std::string atat = WEAPONATTACKATTRIBUTES(ATTACKER);
    energy_overload(ATTACKER, master, atat);

    // Read before the stamina and mental costs are charged, so CHECK_DRAINMAXHP receives the
    // earlier value; a master out of action passes 0.
    const int16_t maxhp = GEAROPERATIONAL(master) ? GEARMAXDAMAGE(master) : 0;
    if (HASATTACKATTRIBUTE(atat, AA_STRAIN)) ADDSTAMINADOWN(master, 10);
    if (const int16_t n = HASATTACKATTRIBUTENUM(atat, AA_COMPLEX); n > 0) ADDMENTALDOWN(master, n);
    std::string msg;
    if (CHECK_DRAINMAXHP(GB, master, maxhp, msg)) RECORDANNOUNCEMENT(msg);

    // Kept last because spend_thrown can remove the attacker or move it to the board.
    if (MUSTBETHROWN(GB, master, ATTACKER, TX, TY)) spend_thrown(GB, ATTACKER, master, TX, TY, TZ);
}

void DOATTACK(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int X, int Y, int Z, int16_t ATOP,
              int16_t AMOD) {
    if (!is_live(ATTACKER)) return;
    TARGET = live_or_nil(TARGET);
    CLEARATTACKHISTORY();
    ATTACK_ERROR = false;
    const std::string atat = WEAPONATTACKATTRIBUTES(ATTACKER);
    GEAR* ammo = nullptr;
    // A refused attack stops here: no sound, no new call time, no hostilities and no clean-up.
    if (!CLEARATTACK(GB, ATTACKER, ammo, ATOP)) {
        ATTACK_ERROR = true;
        return;
    }
    RECORD_SOUNDEFFECT(GETNAME_SOUNDEFFECT(SOUNDEFFECT_TYPE_FIRE, ATTACKER));
    GEAR* troot = TARGET ? FINDROOT(TARGET) : nullptr;
    // The root's place overrides the coordinates passed in, so an attack on a part is aimed at the
    // tile of the whole gear.
    if (troot) {
        X = x_of(troot);
        Y = y_of(troot);
        Z = MEKALTITUDE(GB, troot);
    }
    // Order decides where attributes overlap. A non-damaging blast goes to DOSTCATTACK, which uses
    // the blast attribute for the shape of the cloud.
    if (NONDAMAGINGATTACK(atat))
        DOSTCATTACK(GB, ATTACKER, ammo, X, Y, ATOP, AMOD, atat);
    else if (HASATTACKATTRIBUTE(atat, AA_SWARMATTACK))
        DOSWARMATTACK(GB, ATTACKER, X, Y, ATOP, AMOD, atat);
    else if (HASATTACKATTRIBUTE(atat, AA_BLASTATTACK))
        DOBLASTATTACK(GB, ATTACKER, X, Y, ATOP, AMOD, atat);
    else if (HASATTACKATTRIBUTE(atat, AA_LINEATTACK))
        DOLINEATTACK(GB, ATTACKER, X, Y, Z, ATOP, AMOD, atat);
    else
        DODIRECTFIREATTACK(GB, ATTACKER, TARGET, X, Y, Z, ATOP, AMOD, atat);

    GEAR* master = FINDROOT(ATTACKER);
    // The next call waits out the reaction time: COMTIME 1000 and a reaction time of 60 give 1060.
    SETNATT(master, NAG_ACTION, NAS_CALLTIME, int64_t{GB ? GB->COMTIME : 0} + REACTIONTIME(master));
    // Needs a named target; an attack aimed at a bare tile declares nothing here, whoever it
    // strikes.
    if (troot)
        DECLARATIONOFHOSTILITIES(GB, NATTVALUE(master, NAG_LOCATION, NAS_TEAM),
                                 NATTVALUE(troot, NAG_LOCATION, NAS_TEAM));
    POSTATTACKCLEANUP(GB, ATTACKER, X, Y, Z);
}

// The history is cleared even if the target turns out not to be live. As no originator or weapon
// is set, the skill comes from the string: "1 5 0 10 CanDodge" gives type 1, dice 5, option 0 and
// skill 10.
void HANDLEEFFECTSTRING(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, const std::string& FX_STRING,
                        const std::string& FX_DESC) {
    CLEARATTACKHISTORY();
    if (!is_live(TARGET)) return;
    std::string words = FX_STRING;
    EFFECTREQUEST r;
    // EXTRACTVALUE takes the number it reads off the front of words, so the four calls have to
    // keep this order.
    r.FXTYPE = clamp16(EXTRACTVALUE(words));
    r.ORIGINATOR = nullptr;
    r.ATTACKER = live_or_nil(ATTACKER);
    r.WEAPON = nullptr;
    r.TARGET = TARGET;
    GEAR* root = FINDROOT(TARGET);
    r.TX = clamp16(x_of(root));
    r.TY = clamp16(y_of(root));
    r.FXDICE = clamp16(EXTRACTVALUE(words));
    r.FXOPTION = clamp16(EXTRACTVALUE(words));
    r.FXSKILL = clamp16(EXTRACTVALUE(words));
    r.FXMOD = 0;
    // Searches the full string, so a flag may stand anywhere in it. Flag words after the numbers
    // also stay in the attribute text, which is cut at 255 characters.
    auto flag = [&](const char* word) { return ASTRINGHASBSTRING(FX_STRING, word); };
    r.AF.CANTCALLSHOT = flag("CANTCALLSHOT");
    r.AF.CANDODGE = flag("CanDodge");
    r.AF.CANBLOCK = flag("CanBlock");
    r.AF.CANPARRY = flag("CanParry");
    r.AF.CANRESIST = flag("CanResist");
    r.AF.CANINTERCEPT = flag("CanIntercept");
    r.AF.CANECM = flag("CanECM");
    DELETEWHITESPACE(words);
    r.AF.ATAT = words.substr(0, 255);
    r.FXDESC = FX_DESC;
    INVOKEEFFECT(GB, r);
}

} // namespace zk
