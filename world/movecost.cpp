/*
 * Works out positions, ranges and move costs from the terrain and the attributes a gear carries,
 * without storing anything itself. GEARDESTINATION combines facing and order into the tile ahead,
 * on which MOVEBLOCKED and CALCTERRAINMOD build; the latter in turn feeds CALCMOVETIME and
 * CALCRELATIVESPEED. MEKALTITUDE decides what counts as too high or as a blocker. Results hold for
 * the present order, mode, tile and facing, so they must be asked for again after any of these
 * change.
 */
#include "world/movecost.h"

#include "core/designfile.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/spots.h"

#include <algorithm>

namespace zk {

namespace {

int32_t move_mode(const GEAR* g) {
    return NATTVALUE(g, NAG_ACTION, NAS_MOVEMODE);
}

int32_t move_order(const GEAR* g) {
    return NATTVALUE(g, NAG_ACTION, NAS_MOVEACTION);
}

// Orders that leave the tile. Turning, hovering and stopping do not, so they pay no terrain cost.
bool is_step(int32_t order) {
    return order == NAV_NORMSPEED || order == NAV_FULLSPEED || order == NAV_REVERSE;
}

// A range converted from the gear's scale to the board's: doubled per step above,
// halved per step below, never below 1.
int16_t to_board_scale(const GAMEBOARD* GB, int64_t range, int scale) {
    // A range of 3 at scale 2 becomes 12 on a board of scale 0, and 12 at scale 0 becomes 3 on a
    // board of scale 2. Ranges of 0 and 1 are not converted. Doubling stops once the value is past
    // the int16_t limit it is clamped to.
    if (GB && range > 1 && scale != GB->SCALE) {
        for (int s = GB->SCALE; s < scale && range <= 32767; ++s)
            range *= 2;
        for (int s = scale; s < GB->SCALE; ++s)
            range /= 2;
        range = std::max<int64_t>(range, 1);
    }
    return static_cast<int16_t>(std::clamp<int64_t>(range, -32768, 32767));
}

POINT own_spot(const GEAR* g) {
    return POINT{static_cast<int16_t>(NATTVALUE(g, NAG_LOCATION, NAS_X)),
                 static_cast<int16_t>(NATTVALUE(g, NAG_LOCATION, NAS_Y)), 0};
}

} // namespace

int16_t MEKALTITUDE(const GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK)) return 0;
    // A part has the altitude of the gear it is mounted in, so position and mode are read from the
    // root.
    GEAR* root = FINDROOT(MEK);
    if (!is_live(root) || !ONTHEMAP(root)) return 0;
    const POINT p = GEARCURRENTLOCATION(root);
    const int16_t A = GB ? terrain(GB->MAP(p.X, p.Y).TERR).ALTITUDE : 0;
    const int32_t M = move_mode(root);
    // A skimmer stays at 0 over terrain of negative altitude instead of sinking to its bottom.
    if (M == MM_SKIM && BASEMOVERATE(root, MM_SKIM) > 0) return std::max<int16_t>(A, 0);
    // Flying needs a working move rate, an operational gear and an order other than NAV_STOP; when
    // any of them fails, the gear counts as standing on the terrain.
    if (M == MM_FLY && BASEMOVERATE(root, MM_FLY) > 0 && GEAROPERATIONAL(root) &&
        move_order(root) != NAV_STOP)
        return 5;
    return A;
}

int16_t WEAPONRANGE(const GAMEBOARD* GB, GEAR* WEAPON) {
    if (!is_live(WEAPON)) return 0;
    if (WEAPON->G != GG_WEAPON) return 1;
    int64_t range;
    if (WEAPON->S == GS_BALLISTIC || WEAPON->S == GS_BEAMGUN || WEAPON->S == GS_MISSILE) {
        range = WEAPON->STAT[STAT_RANGE];
        // Under the caliber rules a loaded missile's own range replaces the launcher's. This has
        // to come before the add-ons, or their bonus would be lost.
        if (WEAPON->S == GS_MISSILE && uses_caliber_rules(WEAPON)) {
            GEAR* ammo = LOCATEGOODAMMO(WEAPON);
            if (ammo && ammo->STAT[STAT_RANGE] >= 1) range = ammo->STAT[STAT_RANGE];
        }
        for (GEAR* a = WEAPON->INVCOM; a; a = a->NEXT)
            if (is_live(a) && a->G == GG_WEAPONADDON && NOTDESTROYED(a))
                range += a->STAT[STAT_RANGE];
        // A range of 4 with an add-on of 1 reaches 15 tiles, or 10 for a line attack, before
        // scaling.
        range *= HASATTACKATTRIBUTE(WEAPONATTACKATTRIBUTES(WEAPON), AA_LINEATTACK) ? 2 : 3;
    } else {
        range = HASATTACKATTRIBUTE(WEAPONATTACKATTRIBUTES(WEAPON), AA_EXTENDED) ? 2 : 1;
    }
    return to_board_scale(GB, range, WEAPON->SCALE);
}

int16_t THROWINGRANGE(const GAMEBOARD* GB, GEAR* PART, GEAR* ITEM) {
    if (!is_live(PART) || !is_live(ITEM)) return 0;
    // Stays 0 for anything that cannot be thrown. A part of master size 5 throws a weapon 7 tiles
    // and a grenade 11.
    int64_t range = 0;
    if (ITEM->G == GG_WEAPON && HASATTACKATTRIBUTE(WEAPONATTACKATTRIBUTES(ITEM), AA_THROWN))
        range = int64_t{MASTERSIZE(PART)} + 2;
    else if (ITEM->G == GG_AMMO && ITEM->S == GS_GRENADE)
        range = 2 * int64_t{MASTERSIZE(PART)} + 1;
    return to_board_scale(GB, range, ITEM->SCALE);
}

// Orders that are not steps give the gear's own tile. The result may lie off the map, so callers
// check it before reading the board.
POINT GEARDESTINATION(const GEAR* MEK) {
    if (!is_live(MEK)) return POINT{-1, -1, 0};
    POINT p = own_spot(MEK);
    const Step d = angdir(NATTVALUE(MEK, NAG_LOCATION, NAS_D));
    const int32_t order = move_order(MEK);
    if (order == NAV_NORMSPEED || order == NAV_FULLSPEED) {
        p.X = static_cast<int16_t>(p.X + d.X);
        p.Y = static_cast<int16_t>(p.Y + d.Y);
    } else if (order == NAV_REVERSE) {
        p.X = static_cast<int16_t>(p.X - d.X);
        p.Y = static_cast<int16_t>(p.Y - d.Y);
    }
    return p;
}

bool ISOBSTACLE(const GAMEBOARD* GB, GEAR* MEK, int TERRAIN) {
    if (!is_live(MEK)) return false;
    const TERRDESC& t = terrain(TERRAIN);
    const int A = MEKALTITUDE(GB, MEK);
    // Ordinary terrain may rise one level: from altitude 1, a tile at 2 is open and one at 3 is
    // not. Terrain with PASS of -100 or less already blocks at the gear's own altitude.
    if (t.PASS <= -100 ? t.ALTITUDE >= A : t.ALTITUDE > A + 1) return true;
    const int32_t mode = move_mode(MEK);
    // The range test also guards the index into MMPASS, which starts at mode 1.
    if (mode >= 1 && mode <= NUMMOVEMODE) {
        if (t.MMPASS[mode - 1] == 0) return true;
    } else if (!ISMASTERGEAR(MEK) && t.ALTITUDE < 0) {
        return true;
    }
    const bool small = GB && MEK->SCALE < GB->SCALE;
    // Characters and gears below the board's scale cannot walk into terrain of negative altitude,
    // even where the mode itself is allowed.
    return mode == MM_WALK && (MEK->G == GG_CHARACTER || small) && t.ALTITUDE < 0;
}

bool ISBLOCKED(GEAR* MEK, GAMEBOARD* GB, int X, int Y) {
    if (!is_live(MEK) || !GB) return true;
    if (!ONTHEMAP(X, Y)) {
        // The map edge is open unless the scene's SPECIAL text closes it, which is how a gear can
        // leave the board.
        if (!GB->SCENE) return false;
        std::string special = GEARSATTVALUE(GB->SCENE, "SPECIAL");
        for (char& c : special)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return special.find(SA_MAPEDGEOBSTACLE) != std::string::npos;
    }
    const POINT own = own_spot(MEK);
    // The own tile is free, so a turn or hover passes MOVEBLOCKED.
    if (own.X == X && own.Y == Y) return false;
    if (ISOBSTACLE(GB, MEK, GB->MAP(X, Y).TERR)) return true;
    // Gears get in each other's way only when both are of the board's scale or larger and at the
    // same altitude, and the blocker is still operational.
    if (ISMASTERGEAR(MEK) && MEK->SCALE >= GB->SCALE) {
        GEAR* blocker = FINDBLOCKERXYZ(GB, X, Y, MEKALTITUDE(GB, MEK));
        if (blocker && blocker->SCALE >= GB->SCALE && GEAROPERATIONAL(blocker)) return true;
    }
    return false;
}

bool MOVEBLOCKED(GEAR* MEK, GAMEBOARD* GB) {
    if (!is_live(MEK)) return true;
    const POINT d = GEARDESTINATION(MEK);
    return ISBLOCKED(MEK, GB, d.X, d.Y);
}

int16_t CALCTERRAINMOD(GEAR* MEK, const GAMEBOARD* GB) {
    if (!is_live(MEK) || !GB || !ONTHEMAP(MEK)) return 200;
    const POINT D = GEARDESTINATION(MEK);
    if (!ONTHEMAP(D.X, D.Y)) return 200;
    const POINT P = own_spot(MEK);
    const TERRDESC& dest = terrain(GB->MAP(D.X, D.Y).TERR);
    int64_t M = dest.PASS;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!is_live(m) || m->G != GG_METATERRAIN) continue;
        const POINT at = own_spot(m);
        // Meta-terrain on the target tile adds its own cost, several pieces adding up.
        if (at.X == D.X && at.Y == D.Y) M += m->STAT[STAT_PASS];
    }
    if (ISOBSTACLE(GB, MEK, GB->MAP(D.X, D.Y).TERR)) return -50;
    const int here = terrain(GB->MAP(P.X, P.Y).TERR).ALTITUDE;
    if (here > dest.ALTITUDE)
        M -= 5;
    else if (here < dest.ALTITUDE)
        M += 25 * (dest.ALTITUDE - here);
    switch (move_mode(MEK)) {
    case MM_ROLL:
        M *= 4;
        break;
    case MM_SKIM:
        // Skimming ignores terrain cost except over obscuring terrain at altitude 0 or above.
        if (!(dest.OBSCUREMENT > 0 && dest.ALTITUDE >= 0)) M = 0;
        break;
    case MM_FLY:
        M = 0;
        break;
    default:
        break;
    }
    // The floor of -50 keeps the modifier plus 100 at 50 or more, so CALCRELATIVESPEED can divide
    // by it.
    return static_cast<int16_t>(std::clamp<int64_t>(M, -50, 32767));
}

int16_t CALCMOVETIME(GEAR* MEK, const GAMEBOARD* GB) {
    if (!is_live(MEK) || !GB) return 0;
    int64_t T = CPHMOVERATE(MEK, GB->SCALE);
    if (is_step(move_order(MEK))) {
        T = ((CALCTERRAINMOD(MEK, GB) + 100) * T) / 100;
        // Odd facings are diagonal, and 1.41 stands for the longer way: a base of 40 with modifier
        // 25 takes 50 straight ahead and 70 diagonally.
        if (NATTVALUE(MEK, NAG_LOCATION, NAS_D) % 2 != 0) T = (T * 141) / 100;
    }
    return static_cast<int16_t>(std::clamp<int64_t>(T, MINMOVETIME, 32767));
}

int16_t CALCRELATIVESPEED(GEAR* MEK, const GAMEBOARD* GB) {
    if (!is_live(MEK)) return 0;
    const int32_t order = move_order(MEK);
    if (order == NAV_STOP || order == NAV_HOVER) return 0;
    const int64_t S = ADJUSTEDMOVERATE(MEK, move_mode(MEK), order);
    if (S <= 0 || !is_step(order)) return static_cast<int16_t>(S);
    // The modifier slows the gear in proportion: speed 60 with modifier 50 gives 40. Diagonals are
    // not considered here.
    return static_cast<int16_t>((S * 100) / (CALCTERRAINMOD(MEK, GB) + 100));
}

} // namespace zk
