/*
 * Turns a gear's mass, thrust and working parts into speeds, and speeds into times and legal
 * orders. The CALC functions give a raw speed for one mode; BASEMOVERATE checks that the form
 * allows the mode and damps high values; ADJUSTEDMOVERATE then applies the move order for
 * SPEEDOMETER and CPHMOVERATE. The current mode, order and jump recharge are read from the gear's
 * NAG_ACTION attributes. GEARUP is the one function here that writes to a gear, and the overloads
 * without a mode argument rely on the mode it stores.
 */
#include "rules/movement.h"

#include "core/messages.h"
#include "core/texutil.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/search.h"

#include <algorithm>

namespace zk {

const char* const MOVEMODENAME[NUMMOVEMODE + 1] = {"", "Walk", "Roll", "Skim", "Fly"};

// Indexed by the form in S and by move mode, with column 0 unused. A zero makes BASEMOVERATE
// return 0 whatever the parts could do.
const int16_t FORMXMODE[NUMFORM][NUMMOVEMODE + 1] = {
    {0, 1, 1, 1, 1}, // Battroid
    {0, 1, 0, 0, 1}, // Zoanoid
    {0, 0, 1, 1, 0}, // GroundHugger
    {0, 1, 0, 0, 1}, // Arachnoid
    {0, 0, 0, 0, 1}, // AeroFighter
    {0, 1, 0, 0, 1}, // Ornithoid
    {0, 1, 0, 1, 1}, // Gerwalk
    {0, 0, 0, 1, 1}, // HoverFighter
    {0, 0, 1, 0, 0}, // GroundCar
};

// Indexed like FORMXMODE. These are soft limits: BASEMOVERATE halves what exceeds them. Entries
// for modes the form cannot use have no effect.
const int16_t FORMSPEEDLIMIT[NUMFORM][NUMMOVEMODE + 1] = {
    {0, 200, 100, 150, 150}, {0, 200, 0, 0, 200},   {0, 200, 150, 200, 0},
    {0, 200, 0, 0, 100},     {0, 200, 0, 0, 300},   {0, 200, 0, 0, 300},
    {0, 60, 0, 300, 250},    {0, 200, 0, 300, 250}, {0, 200, 200, 0, 0},
};

// Thrust per size point for skimming and flying (walk and roll columns unused).
const int16_t MSYSXMODE[NUMMOVESYS + 1][NUMMOVEMODE + 1] = {
    {0, 0, 0, 0, 0},  {0, 0, 0, 0, 0},   {0, 0, 0, 0, 0}, {0, 0, 0, 75, 10},
    {0, 0, 0, 0, 90}, {0, 0, 0, 80, 80}, {0, 0, 0, 7, 7},
};

namespace {

constexpr int64_t INT32_CAP = 2147483647;

int16_t clamp16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -INT32_CAP - 1, INT32_CAP));
}

bool is_mecha(const GEAR* g) {
    return is_live(g) && g->G == GG_MECHA;
}
bool is_character(const GEAR* g) {
    return is_live(g) && g->G == GG_CHARACTER;
}
bool valid_form(const GEAR* mek) {
    return mek->S >= 0 && mek->S < NUMFORM;
}
bool has_gyro(GEAR* mek) {
    return SEEKACTIVEINTRINSIC(mek, GG_SUPPORT, GS_GYRO) != nullptr;
}
int64_t wing_points(GEAR* mek) {
    return COUNTACTIVEPOINTS(mek, GG_MODULE, GS_WING);
}

int64_t thrust_below(GEAR* list, int mm, int scale) {
    int64_t t = 0;
    for (GEAR* p = list; p; p = p->NEXT) {
        // A destroyed part takes everything below it out of the count.
        if (!NOTDESTROYED(p)) continue;
        // The scale must match exactly, so thrusters of a larger or smaller scale do not help. The
        // range test on S keeps the table index valid. A system with S 3 and V 4 gives 75 * 4 =
        // 300 for skimming but 10 * 4 = 40 for flying.
        if (p->G == GG_MOVESYS && p->SCALE == scale && p->S >= 1 && p->S <= NUMMOVESYS)
            t += int64_t{MSYSXMODE[p->S][mm]} * p->V;
        t += thrust_below(p->SUBCOM, mm, scale);
        // What a master carries (a pilot's kit, a mecha's cargo) does not push it.
        if (!ISMASTERGEAR(p)) t += thrust_below(p->INVCOM, mm, scale);
    }
    return t;
}

// The mass that thrust must lift: a mecha's own, anything else with 25 added.
int64_t lift_mass(GEAR* mek) {
    // The extra 25 also keeps the divisor in CALCSKIM and CALCFLY above zero for a weightless
    // character.
    return int64_t{GEARMASS(mek)} + (mek->G == GG_MECHA ? 0 : 25);
}

// Halves the excess over each multiple of step in turn, up to ten multiples, so large values
// flatten out. With step 50, 170 becomes 110 at the first multiple and 105 at the second, where it
// stays.
int64_t soft_cap(int64_t it, int step) {
    for (int k = 1; k <= 10; ++k)
        if (it > int64_t{step} * k) it = int64_t{step} * k + (it - int64_t{step} * k) / 2;
    return it;
}

bool is_turn(int order) {
    return order == NAV_TURNLEFT || order == NAV_TURNRIGHT;
}

} // namespace

int32_t COUNTTHRUSTPOINTS(GEAR* MASTER, int MM, int SCALE) {
    if (!is_live(MASTER) || (MM != MM_SKIM && MM != MM_FLY)) return 0;
    return clamp32(thrust_below(MASTER->SUBCOM, MM, SCALE));
}

int16_t NEEDEDLEGPOINTS(GEAR* MEK) {
    if (!is_live(MEK)) return 0;
    // Twice the size less two, but at least 2, so the divisions by this value are never by zero: V
    // 5 needs 8 points, V 1 needs 2.
    return clamp16(std::max<int64_t>(2, int64_t{MEK->V} * 2 - 2));
}

int16_t NEEDEDWHEELPOINTS(GEAR* MEK) {
    return NEEDEDLEGPOINTS(MEK);
}

int32_t FLIGHTTHRUST(GEAR* MEK) {
    if (!is_live(MEK)) return 0;
    int64_t t = COUNTTHRUSTPOINTS(MEK, MM_FLY, MEK->SCALE);
    const int64_t w = wing_points(MEK);
    const int64_t size = MASTERSIZE(MEK);
    // Too few wing points for the size halve the thrust. This comes before the form rules, so a
    // wing's own thrust added below is not halved.
    if (size > w) t /= 2;
    if (MEK->G == GG_CHARACTER) {
        t += w * THRUST_PER_WING;
    } else if (MEK->G == GG_MECHA) {
        switch (MEK->S) {
        case GS_AEROFIGHTER:
            // Needs more wing points than size; with exactly as many, the thrust is neither halved
            // nor doubled.
            if (w > size) t *= 2;
            break;
        case GS_ORNITHOID:
            if (w > size) t = t * 3 / 2;
            // With size 4, 5 wing points and 300 thrust, an ornithoid gets 450 + 5 * 80 = 850.
            t += w * THRUST_PER_WING;
            break;
        case GS_GERWALK:
        case GS_HOVERFIGHTER:
            t = t * 5 / 4;
            break;
        default:
            break;
        }
    }
    return clamp32(t);
}

int32_t OVERCHARGEBONUS(GEAR* MASTER) {
    if (!is_live(MASTER)) return 0;
    const int64_t points = COUNTACTIVEPOINTS(MASTER, GG_MOVESYS, GS_OVERCHARGERS);
    const int64_t mass = GEARMASS(MASTER);
    if (points <= 0 || mass <= 0) return 0;
    // Worked out as ten times thrust over mass, like skimming, then damped in steps of 20: 4
    // points on a mass of 100 give 50, which is cut to 35.
    return clamp32(soft_cap(points * OVERCHARGE_THRUST * 10 / mass, OCSPEEDLIMIT));
}

int16_t CALCWALK(GEAR* MEK) {
    if (is_mecha(MEK)) {
        const bool zoanoid = MEK->S == GS_ZOANOID;
        const int64_t m = std::max<int64_t>(GEARMASS(MEK), 20);
        // A mass of 120 gives 40, and from 240 up only the minimum speed is left.
        int64_t spd = std::max<int64_t>((TMWALKSPEED - m) / 3, 0);
        if (zoanoid) spd += ZOAWALKBONUS;
        spd = std::max<int64_t>(spd, MINWALKSPEED);
        const int64_t need = NEEDEDLEGPOINTS(MEK);
        int64_t have = COUNTACTIVEPOINTS(MEK, GG_MODULE, GS_LEG);
        int64_t n = COUNTACTIVEPARTS(MEK, GG_MODULE, GS_LEG);
        int64_t total = COUNTTOTALPARTS(MEK, GG_MODULE, GS_LEG);
        // A zoanoid walks on its arms too, so they count towards the points needed and the number
        // of limbs.
        if (zoanoid) {
            have += COUNTACTIVEPOINTS(MEK, GG_MODULE, GS_ARM);
            n += COUNTACTIVEPARTS(MEK, GG_MODULE, GS_ARM);
            total += COUNTTOTALPARTS(MEK, GG_MODULE, GS_ARM);
        }
        // Applied after the minimum speed, so lost leg points can push the result below it: 40
        // with 5 of 8 points is 25.
        if (have < need) spd = std::max<int64_t>(spd * have / need, 1);
        // A pair of legs must both work, and four legs need three. With no legs at all 0 < 2
        // holds, so the mecha cannot walk.
        if (2 * n < total + 2) return 0; // more than half the legs are gone
        if (!has_gyro(MEK)) return 0;
        return clamp16(spd);
    }
    if (is_character(MEK)) {
        int64_t spd = int64_t{CSTAT(MEK, STAT_SPEED)} * CHARWALKMULTIPLIER;
        const int64_t total = COUNTTOTALPARTS(MEK, GG_MODULE, GS_LEG);
        // A character without leg modules keeps full speed and skips the minimum below.
        if (total > 0) {
            const int64_t n = COUNTACTIVEPARTS(MEK, GG_MODULE, GS_LEG);
            // Unlike a mecha, a badly hurt character still crawls at a fifth. Milder losses are
            // proportional: a speed of 48 with 3 of 4 legs is 36.
            if (2 * n < total + 2)
                spd /= 5;
            else if (n < total)
                spd = spd * n / total;
            spd = std::max<int64_t>(spd, MINWALKSPEED);
        }
        return clamp16(spd);
    }
    return 0;
}

int16_t CALCROLL(GEAR* MEK) {
    int64_t spd, need;
    if (is_mecha(MEK)) {
        const int64_t m = std::max<int64_t>(GEARMASS(MEK), 20);
        spd = std::max<int64_t>(std::max<int64_t>((TMROLLSPEED - m) / 3, 0), MINWALKSPEED);
        // Comes after the minimum, so a ground car never starts below 30; a mass of 120 gives 80,
        // or 120 for the car.
        if (MEK->S == GS_GROUNDCAR) spd = spd * 3 / 2;
        need = NEEDEDWHEELPOINTS(MEK);
    } else if (is_character(MEK)) {
        spd = int64_t{CSTAT(MEK, STAT_SPEED)} * CHARROLLMULTIPLIER;
        need = 10;
    } else {
        return 0;
    }
    const int64_t have = COUNTACTIVEPOINTS(MEK, GG_MOVESYS, GS_WHEELS) +
                         COUNTACTIVEPOINTS(MEK, GG_MOVESYS, GS_TRACKS);
    if (have <= 0) return 0;
    if (have >= need) return clamp16(spd);
    return clamp16(std::max<int64_t>(spd * have / need, 1));
}

int32_t CALCSKIM(GEAR* MEK) {
    if (!is_live(MEK)) return 0;
    const int64_t m = lift_mass(MEK);
    int64_t t = COUNTTHRUSTPOINTS(MEK, MM_SKIM, MEK->SCALE);
    if (MEK->G == GG_CHARACTER) t += wing_points(MEK) * CHARATHRUSTPERWING;
    // Nothing with no mass can be said to skim; the divisor would be zero.
    if (m <= 0 || t < m) return 0;
    // Thrust must at least equal mass to get here, so the raw speed starts at 10; 300 thrust on a
    // mass of 150 gives 20.
    int64_t spd = std::min(10 * t / m, INT32_CAP);
    if (MEK->G == GG_MECHA && !has_gyro(MEK)) spd /= 2;
    return clamp32(spd);
}

int32_t CALCFLY(GEAR* MEK, bool TRUESPEED) {
    if (!is_live(MEK)) return 0;
    const int64_t m = lift_mass(MEK);
    const int64_t t = FLIGHTTHRUST(MEK);
    if (m <= 0 || t < m) return 0;
    int64_t spd = std::min(10 * t / m, INT32_CAP);
    // Reaching the minimum of 30 takes thrust of three times the mass. With TRUESPEED, results
    // from there up to the flight minimum are raised to it; JUMPTIME passes false because it needs
    // the raw figure to tell a jumper from a flyer.
    if (spd < MINJUMPSPEED)
        spd = 0;
    else if (spd < MINFLIGHTSPEED && TRUESPEED)
        spd = MINFLIGHTSPEED;
    if (MEK->G == GG_MECHA && !has_gyro(MEK)) return 0;
    return clamp32(spd);
}

int16_t CALCMAXTURNRATE(GEAR* MEK) {
    if (is_character(MEK)) return clamp16(int64_t{CSTAT(MEK, STAT_SPEED)} * CHARWALKMULTIPLIER);
    if (is_mecha(MEK)) {
        const int64_t m = std::max<int64_t>(GEARMASS(MEK), 20);
        int64_t spd = std::max<int64_t>((TMWALKSPEED - m) / 3, 0);
        // The walking formula again, but without the leg and gyro tests, so damage does not slow
        // turning by itself.
        if (MEK->S == GS_ZOANOID) spd += ZOAWALKBONUS;
        return clamp16(std::max<int64_t>(spd, MINWALKSPEED));
    }
    return 0;
}

int16_t BASEMOVERATE(GEAR* MASTER, int MOVEMODE) {
    if (!is_live(MASTER) || !ISMASTERGEAR(MASTER) || MOVEMODE < 1 || MOVEMODE > NUMMOVEMODE)
        return 0;
    const bool mecha = MASTER->G == GG_MECHA;
    // The form is checked before it indexes the table, and this also protects the FORMSPEEDLIMIT
    // lookup further down.
    if (mecha && (!valid_form(MASTER) || !FORMXMODE[MASTER->S][MOVEMODE])) return 0;
    int64_t it = 0;
    switch (MOVEMODE) {
    case MM_WALK:
        it = CALCWALK(MASTER);
        break;
    case MM_ROLL:
        it = CALCROLL(MASTER);
        break;
    case MM_SKIM:
        it = CALCSKIM(MASTER);
        break;
    default:
        it = CALCFLY(MASTER, true);
        break;
    }
    it = soft_cap(it, SPEEDLIMIT);
    if (mecha) {
        const int64_t limit = FORMSPEEDLIMIT[MASTER->S][MOVEMODE];
        // Follows the general damping: a Battroid flying at a raw 400 is cut to 156, and then to
        // 153 by its limit of 150.
        if (it > limit) it = limit + (it - limit) / 2;
    }
    return clamp16(std::min<int64_t>(it, 32767));
}

int16_t BASEMOVERATE(GEAR* MASTER) {
    return BASEMOVERATE(MASTER, NATTVALUE(MASTER, NAG_ACTION, NAS_MOVEMODE));
}

int16_t ADJUSTEDMOVERATE(GEAR* MASTER, int MOVEMODE, int MOVEORDER) {
    int64_t b = BASEMOVERATE(MASTER, MOVEMODE);
    if (is_turn(MOVEORDER)) {
        b = std::min<int64_t>(b, CALCMAXTURNRATE(MASTER));
        // Turning is quicker than moving, and most of all on foot: a walker limited to 40 turns at
        // 320, other modes at 80.
        return clamp16(MOVEMODE == MM_WALK ? b * 8 : b * 2);
    }
    // Overcharge counts only at full speed and is raised by half along with the base: 80 with a
    // bonus of 35 gives 172.
    if (MOVEORDER == NAV_FULLSPEED) b = (b + OVERCHARGEBONUS(MASTER)) * 3 / 2;
    return clamp16(b);
}

int16_t SPEEDOMETER(GEAR* MASTER) {
    const int32_t order = NATTVALUE(MASTER, NAG_ACTION, NAS_MOVEACTION);
    if (order == NAV_STOP || order == NAV_HOVER) return 0;
    return ADJUSTEDMOVERATE(MASTER, NATTVALUE(MASTER, NAG_ACTION, NAS_MOVEMODE), order);
}

int16_t CPHMOVERATE(GEAR* MASTER, int MAPSCALE) {
    if (!is_live(MASTER)) return 0;
    const int32_t order = NATTVALUE(MASTER, NAG_ACTION, NAS_MOVEACTION);
    const int16_t s = ADJUSTEDMOVERATE(MASTER, NATTVALUE(MASTER, NAG_ACTION, NAS_MOVEMODE), order);
    // No speed means no time; callers must read a result of 0 or less as not moving.
    if (s <= 0) return s;
    int64_t t = 600 / s;
    if (!is_turn(order)) {
        // The time doubles for each scale the map lies above the gear and halves for each below.
        // Speed 40 gives 15, or 60 on a map two scales larger. Turning does not cross a tile and
        // is left unscaled. Stopping above 32767 avoids overflow.
        for (int k = MASTER->SCALE; k < MAPSCALE && t <= 32767; ++k)
            t *= 2;
        for (int k = MAPSCALE; k < MASTER->SCALE && t > 0; ++k)
            t /= 2;
    }
    return clamp16(std::max<int64_t>(t, MINCPH));
}

// Returns half the raw flight speed, rounded up, and 0 for a gear that flies or cannot lift off.
// MOVELEGAL and MOVEDESC take a positive result to mean a jumper. Zoanoids and arachnoids stay
// jumpers at whatever speed: 61 gives them 46, others 31.
int16_t JUMPTIME(GEAR* MASTER) {
    if (!is_live(MASTER)) return 0;
    int64_t j = CALCFLY(MASTER, false);
    if (MASTER->G == GG_MECHA && (MASTER->S == GS_ZOANOID || MASTER->S == GS_ARACHNOID))
        j = j * 3 / 2;
    else if (j >= MINFLIGHTSPEED)
        j = 0; // a true flyer does not jump
    return clamp16((j + 1) / 2);
}

bool MOVELEGAL(GEAR* MEK, int MOVEMODE, int MOVEACTION, int32_t COMTIME) {
    if (!is_live(MEK)) return false;
    if (MOVEACTION == NAV_REVERSE) return MOVEMODE == MM_WALK || MOVEMODE == MM_ROLL;
    if (MOVEMODE != MM_FLY) return MOVEACTION != NAV_HOVER;
    const int32_t current = NATTVALUE(MEK, NAG_ACTION, NAS_MOVEACTION);
    if (JUMPTIME(MEK) > 0) {
        switch (MOVEACTION) {
        case NAV_TURNLEFT:
        case NAV_TURNRIGHT:
            // A jumper may turn only while standing, not in mid-jump.
            return current == NAV_STOP;
        case NAV_FULLSPEED:
        case NAV_HOVER:
            return false;
        case NAV_NORMSPEED:
            // A jump under way may go on; a new one must wait until the stored recharge time has
            // passed.
            return current == NAV_NORMSPEED ||
                   NATTVALUE(MEK, NAG_ACTION, NAS_JUMPRECHARGE) < COMTIME;
        default:
            return true;
        }
    }
    // A flyer can only hold still if it can hover on skim thrust.
    if (MOVEACTION == NAV_STOP || MOVEACTION == NAV_HOVER) return BASEMOVERATE(MEK, MM_SKIM) > 0;
    return true;
}

bool MOVELEGAL(GEAR* MEK, int MOVEACTION, int32_t COMTIME) {
    return MOVELEGAL(MEK, NATTVALUE(MEK, NAG_ACTION, NAS_MOVEMODE), MOVEACTION, COMTIME);
}

bool HASATLEASTONEVALIDMOVEMODE(GEAR* MEK) {
    for (int mm = 1; mm <= NUMMOVEMODE; ++mm)
        if (BASEMOVERATE(MEK, mm) > 0) return true;
    return false;
}

void GEARUP(GEAR* MEK) {
    if (!is_live(MEK)) return;
    int mode = 0;
    // Picks the lowest-numbered mode that works, so walking is preferred to flying. With none it
    // stores 0, for which BASEMOVERATE returns 0.
    for (int mm = 1; mm <= NUMMOVEMODE && mode == 0; ++mm)
        if (BASEMOVERATE(MEK, mm) > 0) mode = mm;
    SETNATT(MEK->NA, NAG_ACTION, NAS_MOVEMODE, mode);
}

std::string MOVEDESC(GEAR* MASTER, int MM) {
    if (MM < 1 || MM > NUMMOVEMODE) return "";
    const int16_t s = ADJUSTEDMOVERATE(MASTER, MM, NAV_NORMSPEED);
    if (s > 0 && MM == MM_FLY) {
        // A jumper is described by the length of its jump instead of a speed.
        const int16_t jump = JUMPTIME(MASTER);
        if (jump > 0) return REPLACEHASH(I18N_MSGSTRING("MoveDesc", "Jump"), BSTR(jump));
    }
    return I18N_NAME("MoveModeName", MOVEMODENAME[MM]) + ": " + (s > 0 ? BSTR(s) : "NA");
}

} // namespace zk
