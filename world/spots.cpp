/*
 * Answers what stands on a tile by running each gear on the board through one pattern test. The
 * short lookups at the end build a pattern and hand it to one of three walkers: a count, the Nth
 * match or the best match. A new rule for what matches therefore belongs in the shared test, where
 * it reaches every lookup. Nothing is cached, so each call walks the whole board list.
 */
#include "world/spots.h"

#include "core/designfile.h"
#include "rules/damage.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/movecost.h"
#include "world/vision.h"

namespace zk {

namespace {

// Callers pass -10 as Z to ignore height, since the test compares heights only from -5 to 5.
LPATTERN pattern(int X, int Y, int Z, bool visibles, int masters, const std::string& trigger = {}) {
    LPATTERN p;
    p.X = static_cast<int16_t>(X);
    p.Y = static_cast<int16_t>(Y);
    p.Z = static_cast<int16_t>(Z);
    p.ONLY_VISIBLES = visibles;
    p.ONLY_MASTERS = static_cast<int16_t>(masters);
    p.TRIGGER = trigger;
    return p;
}

} // namespace

bool ISBLOCKER(GEAR* MEK) {
    if (!is_live(MEK)) return false;
    if (ISMASTERGEAR(MEK)) return true;
    // Terrain blocks from a pass value of -100 downward and stops blocking once destroyed; masters
    // get no such destruction test here.
    return MEK->G == GG_METATERRAIN && MEK->STAT[STAT_PASS] < -99 && NOTDESTROYED(MEK);
}

bool GEARMATCHESLPATTERN(GAMEBOARD* GB, GEAR* MEK, const LPATTERN& PATTERN) {
    if (!is_live(MEK)) return false;
    const POINT p = GEARCURRENTLOCATION(MEK);
    if (p.X != PATTERN.X || p.Y != PATTERN.Y) return false;
    if (PATTERN.Z >= -5 && PATTERN.Z <= 5) {
        // Terrain fills its column up to its altitude: at altitude 2 it matches Z 2, 1 and 0 but
        // not 3. Other gears must be at exactly Z.
        if (MEK->G == GG_METATERRAIN) {
            if (MEK->STAT[STAT_ALTITUDE] < PATTERN.Z) return false;
        } else if (MEKALTITUDE(GB, MEK) != PATTERN.Z) {
            return false;
        }
    }
    switch (PATTERN.ONLY_MASTERS) {
    case LP_MUSTBEMASTER:
        if (!ISMASTERGEAR(MEK)) return false;
        break;
    case LP_MUSTBEBLOCKER:
        if (!ISBLOCKER(MEK)) return false;
        break;
    case LP_MUSTNOTBEMASTER:
        if (ISMASTERGEAR(MEK)) return false;
        break;
    case LP_MUSTBEUSABLE:
        // Terrain passes whatever the trigger is; any other gear needs a non-empty attribute
        // stored under the trigger's name.
        if (MEK->G != GG_METATERRAIN && GEARSATTVALUE(MEK, PATTERN.TRIGGER).empty()) return false;
        break;
    default:
        break;
    }
    return !PATTERN.ONLY_VISIBLES || MEKVISIBLE(GB, MEK);
}

int16_t NUMMATCHESPRESENT(GAMEBOARD* GB, const LPATTERN& PATTERN) {
    if (!GB) return 0;
    int16_t n = 0;
    // Stops at 32767 so that the 16-bit result cannot wrap to a negative count.
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (GEARMATCHESLPATTERN(GB, m, PATTERN) && n < 32767) ++n;
    return n;
}

GEAR* FINDMATCHNUMBER(GAMEBOARD* GB, const LPATTERN& PATTERN, int N) {
    if (!GB) return nullptr;
    // N is forgiving at both ends: below 1 it means the first match, and beyond the end the last
    // match is returned. With three matches, N = 5 gives the third, so null means that nothing
    // matched.
    if (N < 1) N = 1;
    GEAR* last = nullptr;
    int seen = 0;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!GEARMATCHESLPATTERN(GB, m, PATTERN)) continue;
        last = m;
        if (++seen == N) break;
    }
    return last;
}

GEAR* FINDBESTMATCH(GAMEBOARD* GB, const LPATTERN& PATTERN) {
    if (!GB) return nullptr;
    GEAR* best = nullptr;
    int best_z = 0;
    bool best_ok = false;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!GEARMATCHESLPATTERN(GB, m, PATTERN)) continue;
        const int z = MEKALTITUDE(GB, m);
        const bool ok = GEAROPERATIONAL(m);
        // Height decides first, so a wreck at altitude 2 beats a working gear at 1. At equal
        // height an operational gear beats one that is not, and between two operational ones the
        // larger SCALE wins. Remaining ties keep the gear found earlier in the list.
        if (!best || z > best_z || (z == best_z && ok && !best_ok) ||
            (z == best_z && ok && best_ok && m->SCALE > best->SCALE)) {
            best = m;
            best_z = z;
            best_ok = ok;
        }
    }
    return best;
}

int16_t NUMGEARSXY(GAMEBOARD* GB, int X, int Y) {
    return NUMMATCHESPRESENT(GB, pattern(X, Y, -10, false, 0));
}

GEAR* FINDGEARXY(GAMEBOARD* GB, int X, int Y, int N) {
    return FINDMATCHNUMBER(GB, pattern(X, Y, -10, false, 0), N);
}

int16_t NUMVISIBLEGEARS(GAMEBOARD* GB, int X, int Y) {
    return NUMMATCHESPRESENT(GB, pattern(X, Y, -10, true, 0));
}

GEAR* FINDVISIBLEGEAR(GAMEBOARD* GB, int X, int Y, int N) {
    return FINDMATCHNUMBER(GB, pattern(X, Y, -10, true, 0), N);
}

// The lookup here that passes a real height; a Z outside -5 to 5 would match blockers at any
// altitude.
GEAR* FINDBLOCKERXYZ(GAMEBOARD* GB, int X, int Y, int Z) {
    return FINDBESTMATCH(GB, pattern(X, Y, Z, false, LP_MUSTBEBLOCKER));
}

int16_t NUMVISIBLEITEMSATSPOT(GAMEBOARD* GB, int X, int Y) {
    return NUMMATCHESPRESENT(GB, pattern(X, Y, -10, true, LP_MUSTNOTBEMASTER));
}

GEAR* GETVISIBLEITEMATSPOT(GAMEBOARD* GB, int X, int Y, int N) {
    return FINDMATCHNUMBER(GB, pattern(X, Y, -10, true, LP_MUSTNOTBEMASTER), N);
}

GEAR* FINDVISIBLEITEMATSPOT(GAMEBOARD* GB, int X, int Y) {
    return FINDBESTMATCH(GB, pattern(X, Y, -10, true, LP_MUSTNOTBEMASTER));
}

int16_t NUMVISIBLEUSABLEGEARSXY(GAMEBOARD* GB, int X, int Y, const std::string& TRIGGER) {
    return NUMMATCHESPRESENT(GB, pattern(X, Y, -10, true, LP_MUSTBEUSABLE, TRIGGER));
}

GEAR* FINDVISIBLEUSABLEGEARXY(GAMEBOARD* GB, int X, int Y, int N, const std::string& TRIGGER) {
    return FINDMATCHNUMBER(GB, pattern(X, Y, -10, true, LP_MUSTBEUSABLE, TRIGGER), N);
}

GEAR* FINDVISIBLEBLOCKERATSPOT(GAMEBOARD* GB, int X, int Y) {
    return FINDBESTMATCH(GB, pattern(X, Y, -10, true, LP_MUSTBEBLOCKER));
}

} // namespace zk
