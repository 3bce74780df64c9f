/*
 * Answers what a gear can see, and how far and in which direction things lie. Metaterrain gears
 * are first folded into a shared shadow map, which the sight queries rebuild when the board
 * changes or its clock moves on. Lines are then walked tile by tile, comparing the line's height
 * with terrain altitude and shadow, to give either a block or a sum of obscurement.
 * CHEAT_FIX_SOLVELINE switches between two line models, and step counts must come from the same
 * model as the points. Arc and range tests use positions alone and need no shadow map.
 */
#include "world/los.h"

#include "core/config.h"
#include "rules/damage.h"
#include "rules/ruledefs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zk {

// A cell of -1 blocks sight completely; other values are the summed obscurement of the metaterrain
// reaching that height. The array counts from 0, while tiles count from 1 and heights from
// LOWSHADOW.
int16_t SHADOW_MAP[XMAX][YMAX][HISHADOW - LOWSHADOW + 1];
// The COMTIME of the last build, or -1 when the map has to be rebuilt.
int32_t SHADOW_MAP_UPDATE = -1;

namespace {

// The board the shadow map was built from, by identity, so that a new board (even one
// at a freed board's address) never reads the last board's shadows.
uint64_t shadow_board = 0;

// Nothing is checked here: callers pass a tile on the map and a height from LOWSHADOW to HISHADOW.
int16_t& shadow_cell(int X, int Y, int Z) {
    return SHADOW_MAP[X - 1][Y - 1][Z - LOWSHADOW];
}

bool shadow_stale(const GAMEBOARD* GB) {
    return GB->IDENTITY != shadow_board || GB->COMTIME > SHADOW_MAP_UPDATE;
}

void refresh_shadow_map(GAMEBOARD* GB) {
    if (shadow_stale(GB)) UPDATESHADOWMAP(GB);
}

// Heights outside the map's layers read the nearest layer, so a full block in the top layer also
// blocks everything above it.
int clamp_z(int Z) {
    return Z < LOWSHADOW ? LOWSHADOW : (Z > HISHADOW ? HISHADOW : Z);
}

// TILEBLOCKSLOS on a shadow map known to be this board's. Off the map the tile reads
// as open ground with no shadow.
bool tile_blocks(const GAMEBOARD* GB, int X, int Y, int Z) {
    const int z = clamp_z(Z);
    if (!ONTHEMAP(X, Y)) return z < terrain(1).ALTITUDE;
    return shadow_cell(X, Y, z) == -1 || z < terrain(GB->MAP(X, Y).TERR).ALTITUDE;
}

// round(d * N / M) with halves to the even neighbour, in integers (M > 0).
int round_half_even(int64_t num, int64_t den) {
    // Working on the magnitude makes both signs round alike: 5/2 gives 2, 7/2 gives 4 and -5/2
    // gives -2.
    const bool negative = num < 0;
    if (negative) num = -num;
    int64_t q = num / den, r = num % den;
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return static_cast<int>(negative ? -q : q);
}

// Coordinates are in tenths of a tile, starting from the tile's centre. The longer axis moves one
// whole tile per step and the other its share, with ties treated as y-major. From (1,1) to (5,3),
// step 1 is x = 25 and y = 15 + 5 = 20, which is tile (2,2).
POINT line2d(int X1, int Y1, int X2, int Y2, int N) {
    if (X1 == X2 && Y1 == Y2) return POINT{int16_t(X1), int16_t(Y1), 0};
    int vx = 10 * X1 + 5, vy = 10 * Y1 + 5;
    const int dx = X2 - X1, dy = Y2 - Y1;
    int px, py;
    if (std::abs(dx) > std::abs(dy)) {
        px = dx > 0 ? vx + 10 * N : vx - 10 * N;
        py = vy + static_cast<int>((int64_t{10} * N * dy) / std::abs(dx));
    } else {
        py = dy > 0 ? vy + 10 * N : vy - 10 * N;
        px = vx + static_cast<int>((int64_t{10} * N * dx) / std::abs(dy));
    }
    // Integer division truncates toward 0, which would put -5 in tile 0; the shift makes it -15 /
    // 10 = -1.
    if (px < 0) px -= 10;
    if (py < 0) py -= 10;
    return POINT{int16_t(px / 10), int16_t(py / 10), 0};
}

} // namespace

POINT SOLVELINE(int X1, int Y1, int Z1, int X2, int Y2, int Z2, int N) {
    if (CHEAT_FIX_SOLVELINE) {
        const int dx = X2 - X1, dy = Y2 - Y1, dz = Z2 - Z1;
        // The longest of the three axes sets the step count, so no step moves more than one tile
        // or level and step M lands exactly on the end. From (1,1,0) to (5,3,0), step 1 is
        // (2,1,0): y advances by 2/4, and the half rounds to the even 0.
        const int M = std::max({std::abs(dx), std::abs(dy), std::abs(dz)});
        if (M < 1) return POINT{int16_t(X1), int16_t(Y1), int16_t(Z1)};
        return POINT{int16_t(X1 + round_half_even(int64_t{dx} * N, M)),
                     int16_t(Y1 + round_half_even(int64_t{dy} * N, M)),
                     int16_t(Z1 + round_half_even(int64_t{dz} * N, M))};
    }
    const int T = std::max(std::abs(X2 - X1), std::abs(Y2 - Y1));
    POINT p = line2d(X1, Y1, X2, Y2, N);
    // Height is solved as a second flat line whose x runs from 0 to T, so that it shares the step
    // number N with the ground line.
    p.Z = line2d(0, Z1, T, Z2, N).Y;
    return p;
}

POINT SOLVELINE(int X1, int Y1, int X2, int Y2, int N) {
    if (CHEAT_FIX_SOLVELINE) return SOLVELINE(X1, Y1, 0, X2, Y2, 0, N);
    return line2d(X1, Y1, X2, Y2, N);
}

// The last step a trace has to visit; it is 0 when both ends are the same point. From (1,1,0) to
// (3,1,5) it is 2 in the default model and 5 in the other, which counts height as well.
int16_t SOLVELINE_GET_MAXN(int X1, int Y1, int Z1, int X2, int Y2, int Z2) {
    int m = std::max(std::abs(X2 - X1), std::abs(Y2 - Y1));
    if (CHEAT_FIX_SOLVELINE) m = std::max(m, std::abs(Z2 - Z1));
    return static_cast<int16_t>(m);
}

int16_t SOLVELINE_GET_RANGEDN(int X1, int Y1, int Z1, int X2, int Y2, int Z2, int R) {
    if (!CHEAT_FIX_SOLVELINE) return static_cast<int16_t>(R);
    const int dx = X2 - X1, dy = Y2 - Y1, dz = Z2 - Z1;
    const int M = std::max({std::abs(dx), std::abs(dy), std::abs(dz)});
    if (M == 0) return 1;
    const double L = std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz);
    // One step covers L / M tiles of real length, so reaching R takes R * M / L steps, rounded up.
    // For offsets 3, 4, 0 a step is 5/4 tiles long, and a range of 10 takes 40 / 5 = 8 steps. The
    // result is at least 1.
    const double want = double(M) * R;
    if (L > want) return 1;
    return static_cast<int16_t>(std::ceil(want / L));
}

int16_t SOLVELINE_GET_RANGEDN(int X1, int Y1, int X2, int Y2, int R) {
    return SOLVELINE_GET_RANGEDN(X1, Y1, 0, X2, Y2, 0, R);
}

// Within one COMTIME the map is not rebuilt by itself, so metaterrain changed in that time shows
// up only after this call or a direct update. The cells keep their old values until the next
// rebuild.
void invalidate_shadow_map() {
    SHADOW_MAP_UPDATE = -1;
    shadow_board = 0;
}

// Builds the map from zero, since the cells are running sums. Metaterrain with obscurement 2 and 3
// on one tile gives 5 up to the lower top, and the taller one's value alone above that.
void UPDATESHADOWMAP(GAMEBOARD* GB) {
    for (auto& column : SHADOW_MAP)
        for (auto& tile : column)
            for (int16_t& z : tile)
                z = 0;
    if (!GB) {
        invalidate_shadow_map();
        return;
    }
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!is_live(m) || m->G != GG_METATERRAIN || !NOTDESTROYED(m) || !ONTHEMAP(m)) continue;
        const POINT p = GEARCURRENTLOCATION(m);
        const int top = std::min<int>(m->STAT[STAT_ALTITUDE], HISHADOW);
        for (int z = LOWSHADOW; z <= top; ++z) {
            int16_t& cell = shadow_cell(p.X, p.Y, z);
            // Impassable metaterrain overwrites the sum with -1, and the test below keeps later
            // gears from adding to it, so the order of the list does not matter.
            if (m->STAT[STAT_PASS] < -99)
                cell = -1;
            else if (cell != -1)
                cell = static_cast<int16_t>(cell + m->STAT[STAT_OBSCUREMENT]);
        }
    }
    SHADOW_MAP_UPDATE = GB->COMTIME;
    shadow_board = GB->IDENTITY;
}

// Heights outside the layers read as 0 here, whereas the blocking tests clamp them to the nearest
// layer. A full block comes back as -1.
int16_t shadow_at(GAMEBOARD* GB, int X, int Y, int Z) {
    if (!GB || !ONTHEMAP(X, Y) || Z < LOWSHADOW || Z > HISHADOW) return 0;
    refresh_shadow_map(GB);
    return shadow_cell(X, Y, Z);
}

bool TILEBLOCKSLOS(GAMEBOARD* GB, int X, int Y, int Z) {
    if (!GB) return false;
    refresh_shadow_map(GB);
    return tile_blocks(GB, X, Y, Z);
}

// Applies the rule of TILEBLOCKSLOS to the whole board with a single refresh. The result counts
// from 0, so tile (1,1) is blocks[0][0].
void tiles_blocking_los(GAMEBOARD* GB, int Z, bool blocks[XMAX][YMAX]) {
    if (!GB) {
        for (int X = 0; X < XMAX; ++X)
            for (int Y = 0; Y < YMAX; ++Y)
                blocks[X][Y] = false;
        return;
    }
    refresh_shadow_map(GB);
    const int z = clamp_z(Z);
    for (int X = 0; X < XMAX; ++X)
        for (int Y = 0; Y < YMAX; ++Y)
            blocks[X][Y] = SHADOW_MAP[X][Y][z - LOWSHADOW] == -1 ||
                           z < terrain(GB->MAP.tiles[X][Y].TERR).ALTITUDE;
}

namespace {

// Tenths to whole tiles, rounding down below 0 as the line rule does.
inline int tenths_to_tile(int v) {
    return (v < 0 ? v - 10 : v) / 10;
}

// The default-model trace, step for step the same points as SOLVELINE, in one loop
// (both ends on the map, so every step is too). It stops at the first blocking step.
int16_t obscurement_default(int X1, int Y1, int Z1, int X2, int Y2, int Z2, const GAMEBOARD* GB) {
    const int dx = X2 - X1, dy = Y2 - Y1, dz = Z2 - Z1;
    const int ax = std::abs(dx), ay = std::abs(dy);
    const int n = std::max(ax, ay);
    const int vx = 10 * X1 + 5, vy = 10 * Y1 + 5, vz = 10 * Z1 + 5;
    const bool x_major = ax > ay;
    const bool z_along = n > std::abs(dz); // the altitude line has the steps as its long axis
    int O = 0;
    // Starting at 1 leaves the observer's own tile out. The divisors below cannot be 0: the loop
    // runs only when n is at least 1, and the chosen long axis has length n.
    for (int t = 1; t <= n; ++t) {
        int px, py;
        if (x_major) {
            px = dx > 0 ? vx + 10 * t : vx - 10 * t;
            py = vy + (10 * t * dy) / ax;
        } else {
            py = dy > 0 ? vy + 10 * t : vy - 10 * t;
            px = vx + (10 * t * dx) / ay;
        }
        int pz;
        if (z_along)
            pz = vz + (10 * t * dz) / n;
        else
            pz = dz > 0 ? vz + 10 * t : vz - 10 * t;
        const int x = px / 10, y = py / 10, z = tenths_to_tile(pz);
        const TERRDESC& k = terrain(GB->MAP.tiles[x - 1][y - 1].TERR);
        const int zc = clamp_z(z);
        // Obscurement counts only where the line runs exactly at the tile's altitude. The shadow
        // is added only if the height was not clamped, since the cell would otherwise belong to
        // another height, and a -1 marker is kept out of the sum.
        if (z == k.ALTITUDE) {
            O += k.OBSCUREMENT;
            if (z == zc) {
                const int16_t s = shadow_cell(x, y, z);
                if (s > 0) O += s;
            }
        }
        // The last step is exempt, so the target's own tile never blocks the view of it.
        if (t < n && (shadow_cell(x, y, zc) == -1 || zc < k.ALTITUDE)) return -1;
    }
    // The cap keeps a large sum from wrapping to a negative value, which callers would read as
    // blocked.
    return static_cast<int16_t>(std::min(O, 32767));
}

} // namespace

// Returns the summed obscurement, or -1 when the line is blocked, the board is null or either end
// is off the map.
int16_t CALCOBSCUREMENT(int X1, int Y1, int Z1, int X2, int Y2, int Z2, GAMEBOARD* GB) {
    if (!GB || !ONTHEMAP(X1, Y1) || !ONTHEMAP(X2, Y2)) return -1;
    refresh_shadow_map(GB);
    const bool fixed = CHEAT_FIX_SOLVELINE;
    if (!fixed) return obscurement_default(X1, Y1, Z1, X2, Y2, Z2, GB);
    const int n = SOLVELINE_GET_MAXN(X1, Y1, Z1, X2, Y2, Z2);
    int O = 0;
    // blocked is the verdict so far. at_start holds until the first open step, and clean until an
    // open step follows a blocking one. Together they tell a wall at either end from one in
    // between.
    bool blocked = false, at_start = true, clean = true;
    POINT first_block{}, previous{int16_t(X1), int16_t(Y1), int16_t(Z1)};
    bool have_first_block = false;
    for (int t = 1; t <= n; ++t) {
        const POINT P = SOLVELINE(X1, Y1, Z1, X2, Y2, Z2, t);
        const bool on_map = ONTHEMAP(P.X, P.Y);
        const TERRDESC& k = terrain(on_map ? GB->MAP(P.X, P.Y).TERR : 1);
        if (P.Z == k.ALTITUDE) {
            O += k.OBSCUREMENT;
            if (on_map && P.Z >= LOWSHADOW && P.Z <= HISHADOW) {
                const int16_t s = shadow_cell(P.X, P.Y, P.Z);
                if (s > 0) O += s;
            }
        }
        const bool blocks = tile_blocks(GB, P.X, P.Y, P.Z);
        if (blocks) {
            blocked = true;
            if (!have_first_block) {
                first_block = P;
                have_first_block = true;
            }
        } else {
            if (blocked) {
                clean = false;
                // A wall of the observer's own tile at or below its height does not count.
                if (at_start && previous.X == X1 && previous.Y == Y1 && previous.Z <= Z1)
                    blocked = false;
            }
            at_start = false;
        }
        previous = P;
    }
    // A wall of the target's own tile at or below its height does not count either.
    if (blocked && clean && have_first_block && first_block.X == X2 && first_block.Y == Y2 &&
        first_block.Z <= Z2)
        blocked = false;
    if (blocked) return -1;
    return static_cast<int16_t>(std::min(O, 32767));
}

// Splits the plane into eight wedges of 45 degrees, numbered from +x toward +y. Borders belong to
// both neighbours: offset (3,3) lies in arcs 0 and 1, and a tile lies in all eight arcs of itself.
// Offset (2,-5) is in arc 6 only.
bool CHECKARC(int X0, int Y0, int X1, int Y1, int A) {
    const int dx = X1 - X0, dy = Y1 - Y0;
    const int ax = std::abs(dx), ay = std::abs(dy);
    switch (A) {
    case 0:
        return dx >= 0 && dy >= 0 && dy <= dx;
    case 1:
        return dx >= 0 && dy >= 0 && dx <= dy;
    case 2:
        return dx <= 0 && dy >= 0 && ax <= dy;
    case 3:
        return dx <= 0 && dy >= 0 && ax >= dy;
    case 4:
        return dx <= 0 && dy <= 0 && ay <= ax;
    case 5:
        return dx <= 0 && dy <= 0 && ax <= ay;
    case 6:
        return dx >= 0 && dy <= 0 && dx <= ay;
    case 7:
        return dx >= 0 && dy <= 0 && ay <= dx;
    default:
        return false;
    }
}

bool CHECKARC(const GEAR* MEK, int X, int Y, int A) {
    if (!is_live(MEK)) return false;
    return CHECKARC(NATTVALUE(MEK, NAG_LOCATION, NAS_X), NATTVALUE(MEK, NAG_LOCATION, NAS_Y), X, Y,
                    A);
}

bool CHECKARC(const GEAR* MEK, const GEAR* TARGET, int A) {
    if (!is_live(MEK) || !is_live(TARGET)) return false;
    return CHECKARC(MEK, NATTVALUE(TARGET, NAG_LOCATION, NAS_X),
                    NATTVALUE(TARGET, NAG_LOCATION, NAS_Y), A);
}

namespace {

// Scales before rounding, so the rounding error is not multiplied, and caps the result to fit
// int16_t.
int16_t rounded_length(double f, int64_t dx, int64_t dy, int64_t dz) {
    const double r = std::round(f * std::sqrt(double(dx * dx + dy * dy + dz * dz)));
    return static_cast<int16_t>(std::min(r, 32767.0));
}

} // namespace

// Straight-line distance, not a count of steps: an offset of (3,3) is 4.24 and gives 4.
int16_t RANGE(int X1, int Y1, int X2, int Y2) {
    return rounded_length(1.0, X2 - X1, Y2 - Y1, 0);
}

int16_t RANGE(const GEAR* MEK, int X, int Y) {
    // A negative result means there is no position to measure from. It is smaller than any real
    // range, so a plain "within reach" comparison would accept it.
    if (!is_live(MEK)) return -1;
    return RANGE(NATTVALUE(MEK, NAG_LOCATION, NAS_X), NATTVALUE(MEK, NAG_LOCATION, NAS_Y), X, Y);
}

int16_t RANGE_WITH_SCALE(int SCALE, const GEAR* MEK, int X, int Y) {
    if (!is_live(MEK)) return -1;
    // The factor applies to the exact length: with a factor of 2, offset (1,1) gives 2.83 and so
    // 3, where doubling the rounded range would give 2.
    const double f = SCALERANGE(1, static_cast<int16_t>(SCALE));
    return rounded_length(f, X - NATTVALUE(MEK, NAG_LOCATION, NAS_X),
                          Y - NATTVALUE(MEK, NAG_LOCATION, NAS_Y), 0);
}

} // namespace zk
