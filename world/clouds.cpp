// Clouds and fires are meta-terrain gears of the board's list. Working maps local to
// one step keep at most one cloud and one fire per tile.
#include "world/clouds.h"

#include "core/protolists.h"
#include "core/random.h"
#include "frontend/frontend.h"
#include "rules/damage.h"
#include "rules/ruledefs.h"
#include "world/combatglue.h"
#include "world/effects.h"
#include "world/los.h"
#include "world/spots.h"

#include <array>

namespace zk {

namespace {

// Index 0 is unused on both axes, so board coordinates from 1 index directly.
template <typename T> using TileMap = std::array<std::array<T, YMAX + 1>, XMAX + 1>;

// Working pointers to gears the board's list owns. A slot has to be emptied when its gear is
// removed or moves away. The marks in other are set by collect alone and do not follow gears that
// move later in the step.
struct Maps {
    TileMap<GEAR*> cloud{};
    TileMap<GEAR*> fire{};
    TileMap<bool> other{};
};

bool is_meta(const GEAR* g, int16_t s) {
    return g->G == GG_METATERRAIN && g->S == s;
}

// A positive duration counts down, 0 means the cloud is spent, and a negative one never runs out.
int16_t duration(const GEAR* cloud) {
    return cloud->STAT[STAT_CLOUDDURATION];
}

void place(GEAR* g, int X, int Y) {
    SETNATT(g, NAG_LOCATION, NAS_X, X);
    SETNATT(g, NAG_LOCATION, NAS_Y, Y);
}

// The effect of MT reaches every other gear standing on its tile. The count is taken
// once, so gears the effect itself adds there are not hit in the same step.
void METAEFFECT(GAMEBOARD* GB, GEAR* MT, int X, int Y) {
    const std::string FX = SATTVALUE(MT->SA, "EFFECT");
    const std::string DESC = SATTVALUE(MT->SA, "FX_DESC");
    const int N = NUMGEARSXY(GB, X, Y);
    for (int T = 1; T <= N; ++T) {
        GEAR* target = FINDGEARXY(GB, X, Y, T);
        // The lookup can come back empty when an earlier effect in this loop took a gear off the
        // tile.
        if (target && target != MT && NOTDESTROYED(target))
            EFFECTFRONTEND(GB, MT, target, FX, DESC);
    }
}

void apply_effect(GAMEBOARD* GB, const Maps& maps, GEAR* MT, int X, int Y) {
    if (maps.other[X][Y] && !SATTVALUE(MT->SA, "EFFECT").empty()) METAEFFECT(GB, MT, X, Y);
}

void collect(GAMEBOARD* GB, Maps& maps) {
    GEAR* g = GB->MEKS;
    while (g) {
        // Read first, because g may be removed below. A displaced cloud always stands earlier in
        // the list than g, so this link stays good.
        GEAR* next = g->NEXT;
        if (is_live(g) && ONTHEMAP(g)) {
            const int X = NATTVALUE(g, NAG_LOCATION, NAS_X);
            const int Y = NATTVALUE(g, NAG_LOCATION, NAS_Y);
            if (is_meta(g, GS_METACLOUD)) {
                GEAR*& kept = maps.cloud[X][Y];
                // One cloud per tile survives: an endless one beats a timed one, and of two timed
                // ones the longer stays. With 3 kept, a newcomer with 5 replaces it; with -1 kept,
                // the 5 is removed.
                if (!kept) {
                    kept = g;
                } else if (duration(g) < 0 ||
                           (duration(kept) > 0 && duration(kept) < duration(g))) {
                    REMOVEGEAR(GB->MEKS, kept);
                    kept = g;
                } else {
                    REMOVEGEAR(GB->MEKS, g);
                }
            } else if (is_meta(g, GS_METAFIRE)) {
                if (maps.fire[X][Y])
                    REMOVEGEAR(GB->MEKS, g);
                else
                    maps.fire[X][Y] = g;
            } else {
                maps.other[X][Y] = true;
            }
        }
        g = next;
    }
}

void step_cloud(GAMEBOARD* GB, Maps& maps, int X, int Y) {
    GEAR* cloud = maps.cloud[X][Y];
    apply_effect(GB, maps, cloud, X, Y);
    // The effect came first, so a cloud with 1 left acts once more before it goes.
    if (duration(cloud) > 0) --cloud->STAT[STAT_CLOUDDURATION];
    if (duration(cloud) == 0) {
        maps.cloud[X][Y] = nullptr;
        REMOVEGEAR(GB->MEKS, cloud);
        REDRAWTILE(GB, X, Y);
        return;
    }
    const int PX = X + Random(2) - Random(2);
    const int PY = Y + Random(2) - Random(2);
    // A drift of nothing also ends here, since the cloud's own slot is taken. The same test keeps
    // two clouds from sharing a tile.
    if (!ONTHEMAP(PX, PY) || maps.cloud[PX][PY] || TILEBLOCKSLOS(GB, PX, PY, 5)) return;
    // A cloud that drifts to a tile the scan has yet to visit is stepped again there in the same
    // pass.
    maps.cloud[PX][PY] = cloud;
    maps.cloud[X][Y] = nullptr;
    place(cloud, PX, PY);
    REDRAWTILE(GB, X, Y);
    REDRAWTILE(GB, PX, PY);
}

GEAR* new_standard_item(GAMEBOARD* GB, const char* desig, int X, int Y) {
    // The new gear is not entered in the working maps, so it takes no step of its own until
    // collect finds it on the next call.
    GEAR* g = LOADNEWSTC(desig);
    if (!g) return nullptr;
    g->SCALE = GB->SCALE;
    APPENDGEAR(GB->MEKS, g);
    place(g, X, Y);
    return g;
}

void step_fire(GAMEBOARD* GB, Maps& maps, int X, int Y) {
    GEAR* fire = maps.fire[X][Y];
    apply_effect(GB, maps, fire, X, Y);
    if (Random(3) != 1 && !maps.cloud[X][Y]) {
        if (GEAR* smoke = new_standard_item(GB, "SMOKE-1", X, Y))
            smoke->STAT[STAT_CLOUDDURATION] = ROLLSTEP(2);
    }
    for (const Step& d : ANGDIR) {
        const int PX = X + d.X;
        const int PY = Y + d.Y;
        // Because new fires are not in the map, two burning neighbours may both light this tile in
        // one pass; the next collect keeps the first.
        if (ONTHEMAP(PX, PY) && terrain(GB->MAP(PX, PY).TERR).FLAMMABLE && !maps.fire[PX][PY] &&
            Random(15) == 1) {
            if (new_standard_item(GB, "FIRE-1", PX, PY)) REDRAWTILE(GB, PX, PY);
        }
    }
    bool out = Random(20) == 1 || !terrain(GB->MAP(X, Y).TERR).FLAMMABLE;
    // Tougher terrain lasts longer: Light Forest with DMG 5 rolls Random(7), Heavy Forest with 10
    // rolls Random(12). The added 2 lets a roll of 1 come up even for a DMG of 0.
    if (!out && Random(terrain(GB->MAP(X, Y).TERR).DMG + 2) == 1) {
        DESTROYTERRAIN(GB, X, Y);
        out = Random(10) == 1;
    }
    if (out) {
        maps.fire[X][Y] = nullptr;
        REMOVEGEAR(GB->MEKS, fire);
        REDRAWTILE(GB, X, Y);
    }
}

} // namespace

void BROWNIANMOTION(GAMEBOARD* GB) {
    if (!GB) return;
    Maps maps;
    collect(GB, maps);
    for (int X = 1; X <= XMAX; ++X) {
        for (int Y = 1; Y <= YMAX; ++Y) {
            // The cloud goes first, so the fire sees whether it drifted off or ran out and may
            // then add smoke to the vacated tile.
            if (maps.cloud[X][Y]) step_cloud(GB, maps, X, Y);
            if (maps.fire[X][Y]) step_fire(GB, maps, X, Y);
        }
    }
}

} // namespace zk
