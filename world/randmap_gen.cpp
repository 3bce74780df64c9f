/*
 * Carves a maze into a block of wall and turns some of its nodes into rooms. PROCESSMONKEYMAZE
 * fills the area with wall and runs the steps of Maze in a fixed order: corridors first, then
 * rooms on the nodes the corridors reached, then, if asked, entrances from outside. The board
 * itself is the shared state, since every step decides by reading whether a tile is floor or wall.
 * The grid of clear nodes is used only while rooms are placed, and the finished rooms are
 * collected as cells for the caller.
 */
#include "world/randmap_gen.h"

#include "core/random.h"
#include "world/randmap_render.h"

#include <algorithm>

namespace zk {

namespace {

// Nodes are five tiles apart, so the grid spans at most 50 tiles each way; a larger area keeps
// solid wall beyond that, apart from entrance passages.
constexpr int MAXNODES = 10;

// Keypad layout, Y growing downwards; index 0 unused.
constexpr Step VECDIR[10] = {{0, 0}, {-1, 1}, {0, 1},   {1, 1},  {-1, 0},
                             {0, 0}, {1, 0},  {-1, -1}, {0, -1}, {1, -1}};

struct Maze {
    GAMEBOARD* GB;
    GEAR* MF;
    const GEAR* proto;
    int floor, wall;
    int x0, y0, w, h;
    int nxmax, nymax;
    SATT* cells = nullptr;
    bool clear[MAXNODES + 1][MAXNODES + 1] = {};

    // Nodes count from 1: node 1 lies at x0 + 2 and node 2 at x0 + 7. That leaves room for a 3 by
    // 3 room round each node with wall between neighbours.
    int node_x(int nx) const { return x0 + 5 * nx - 3; }
    int node_y(int ny) const { return y0 + 5 * ny - 3; }
    bool in_area(int x, int y) const {
        return x >= x0 && x <= x0 + w - 1 && y >= y0 && y <= y0 + h - 1;
    }
    bool is_floor(int x, int y) const { return terrain_at(GB, x, y) == floor; }
    void carve(int x, int y) { DRAWTERRAIN(GB, x, y, floor, 0); }

    // One arm through a node along a row (or a column), stopping where it meets a
    // corridor already carved. The ends are kept inside the area: a grid of a single
    // column or row would otherwise push its arm out over the neighbouring map.
    void arm(int nx, int ny, bool horizontal) {
        const int n = horizontal ? nx : ny;
        const int nmax = horizontal ? nxmax : nymax;
        const int at = horizontal ? node_x(nx) : node_y(ny);
        int from = at;
        int to = at;
        // The first node can only reach forward and the last only backward. For n = 3 of 5 either
        // way is possible, by one or two nodes, which is 5 or 10 tiles.
        if (n > 1 && (Random(2) == 1 || n == nmax))
            from = at - (Random(n - 1) + 1) * 5;
        else
            to = at + (Random(nmax - n) + 1) * 5;
        const int first = horizontal ? x0 : y0;
        const int last = first + (horizontal ? w : h) - 1;
        from = std::max(from, first);
        to = std::min(to, last);
        for (int i = from; i <= to; ++i) {
            const int x = horizontal ? i : node_x(nx);
            const int y = horizontal ? node_y(ny) : i;
            // The first tile is exempt, as an arm usually starts on floor already carved and would
            // otherwise end at once.
            if (i > from && is_floor(x, y)) break;
            carve(x, y);
        }
    }

    void draw_anl(int nx, int ny) {
        arm(nx, ny, true);
        arm(nx, ny, false);
    }

    void draw_one_line(int nx, int ny) { arm(nx, ny, Random(2) == 1); }

    void carve_a_line(int nx, int ny) {
        // Picks index 2, 4, 6 or 8, the four straight directions of the keypad.
        const Step d = VECDIR[2 + 2 * Random(4)];
        int x = node_x(nx);
        int y = node_y(ny);
        // A trial walk that changes nothing: unless floor lies ahead inside the area the node
        // stays wall and waits for a later pass, so no dead corridor is cut.
        do {
            x += d.X;
            y += d.Y;
        } while (in_area(x, y) && !is_floor(x, y));
        if (!in_area(x, y)) return;
        x = node_x(nx);
        y = node_y(ny);
        carve(x, y);
        // The trial walk has shown that floor comes before the area ends, so testing the board
        // edge is enough here.
        while (ONTHEMAP(x + d.X, y + d.Y) && !is_floor(x + d.X, y + d.Y)) {
            x += d.X;
            y += d.Y;
            carve(x, y);
        }
    }

    bool all_nodes_connected() const {
        for (int nx = 1; nx <= nxmax; ++nx)
            for (int ny = 1; ny <= nymax; ++ny)
                if (terrain_at(GB, node_x(nx), node_y(ny)) == wall) return false;
        return true;
    }

    void draw_the_maze() {
        // Starts away from the outer nodes where the grid allows: with nxmax = 10 the start is 2
        // to 9. The clamp covers grids of one or two nodes.
        const int sx = std::clamp(Random(nxmax - 2) + 2, 1, nxmax);
        const int sy = std::clamp(Random(nymax - 2) + 2, 1, nymax);
        draw_anl(sx, sy);
        // The number of passes is bounded because the directions are random, and because a floor
        // equal to the wall would never count as connected.
        for (int pass = 0; pass < 500 && !all_nodes_connected(); ++pass)
            for (int nx = 1; nx <= nxmax; ++nx)
                for (int ny = 1; ny <= nymax; ++ny) {
                    if (is_floor(node_x(nx), node_y(ny))) {
                        // Now and then a node already reached sends out another arm, which opens
                        // side branches and loops.
                        if (Random(12) == 1) draw_one_line(nx, ny);
                    } else {
                        carve_a_line(nx, ny);
                    }
                }
    }

    void maybe_add_door(int x, int y) {
        // Floor just outside a room means a corridor touches it there, and only such tiles can
        // become doors. One in four stays an open gap.
        if (!ONTHEMAP(x, y) || !is_floor(x, y)) return;
        if (Random(4) == 1) return;
        DRAWTERRAIN(GB, x, y, TERRAIN_THRESHOLD, 0);
        ADDDOOR(GB, MF, proto, x, y);
    }

    void room_renderer(int x1, int y1, int rw, int rh) {
        RECTFILL(GB, floor, 0, x1, y1, rw, rh);
        for (int x = x1; x < x1 + rw; ++x) {
            maybe_add_door(x, y1 - 1);
            maybe_add_door(x, y1 + rh);
        }
        for (int y = y1; y < y1 + rh; ++y) {
            maybe_add_door(x1 - 1, y);
            maybe_add_door(x1 + rw, y);
        }
        add_cell(cells, x1, y1, rw, rh);
    }

    bool node_clear(int nx, int ny) const {
        return nx >= 1 && nx <= nxmax && ny >= 1 && ny <= nymax && clear[nx][ny];
    }

    void draw_room(int nx, int ny) {
        int rw = 3;
        int rh = 3;
        int nw = 1;
        int nh = 1;
        // The grid limits are tested before the roll, and node_clear refuses nodes outside the
        // grid. A big room whose neighbours are taken falls back to 3 by 3.
        if (nx < nxmax - 1 && ny < nymax - 1 && Random(5) == 1) {
            if (node_clear(nx + 1, ny) && node_clear(nx + 1, ny + 1) && node_clear(nx, ny + 1)) {
                rw = rh = 8;
                nw = nh = 2;
            }
        } else if (nx < nxmax - 1 && Random(4) == 1) {
            // Each node gained adds five tiles: growing by two gives a width of 13 over three
            // nodes.
            for (int grow = Random(3) + 1; grow > 0 && node_clear(nx + nw, ny); --grow) {
                rw += 5;
                ++nw;
            }
        } else if (ny < nymax - 1 && Random(4) == 1) {
            for (int grow = Random(3) + 1; grow > 0 && node_clear(nx, ny + nh); --grow) {
                rh += 5;
                ++nh;
            }
        }
        room_renderer(node_x(nx) - 1, node_y(ny) - 1, rw, rh);
        // Every node under the room is marked as used, which keeps later rooms from overlapping
        // it.
        for (int i = nx; i < nx + nw && i <= nxmax; ++i)
            for (int j = ny; j < ny + nh && j <= nymax; ++j)
                clear[i][j] = false;
    }

    void fill_dungeon() {
        for (int nx = 1; nx <= nxmax; ++nx)
            for (int ny = 1; ny <= nymax; ++ny)
                clear[nx][ny] = is_floor(node_x(nx), node_y(ny));
        // Aims at one room for three nodes, so a 6 by 4 grid makes 8 attempts, and a tiny grid
        // still makes one.
        const int rooms = std::max(1, nxmax * nymax / 3);
        for (int r = 0; r < rooms; ++r) {
            int nx = 0;
            int ny = 0;
            for (int draws = 0; draws < 500; ++draws) {
                nx = Random(nxmax) + 1;
                ny = Random(nymax) + 1;
                if (clear[nx][ny]) break;
            }
            // Tested again because the 500 draws may all have hit used nodes.
            if (clear[nx][ny]) draw_room(nx, ny);
        }
    }

    // An entrance must start in wall and have floor straight ahead inside the area; otherwise its
    // passage would lead nowhere.
    bool good_entrance(int x, int y, Step in) const {
        if (terrain_at(GB, x, y) != wall) return false;
        do {
            x += in.X;
            y += in.Y;
        } while (in_area(x, y) && !is_floor(x, y));
        return in_area(x, y);
    }

    void add_way_out() {
        // A failed try costs 1 and a success 10 to 59 more, so a house gets five entrances at
        // most, and none if all 50 tries fail.
        for (int budget = 50; budget >= 1; --budget) {
            int x = 0;
            int y = 0;
            int dir = 0;
            switch (Random(4)) {
            case 0:
                x = x0 + Random(w - 2) + 2;
                y = y0;
                dir = 2;
                break;
            case 1:
                x = x0 + Random(w - 2) + 2;
                y = y0 + h - 1;
                dir = 6;
                break;
            case 2:
                x = x0;
                y = y0 + Random(h - 2) + 2;
                dir = 0;
                break;
            default:
                x = x0 + w - 1;
                y = y0 + Random(h - 2) + 2;
                dir = 4;
                break;
            }
            const Step in = ANGDIR[dir];
            if (!good_entrance(x, y, in)) continue;
            DRAWTERRAIN(GB, x, y, TERRAIN_THRESHOLD, 0);
            ADDDOOR(GB, MF, proto, x, y);
            for (x += in.X, y += in.Y; in_area(x, y) && !is_floor(x, y); x += in.X, y += in.Y)
                carve(x, y);
            budget -= Random(50) + 10;
        }
    }
};

} // namespace

SATT* PROCESSMONKEYMAZE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H,
                        bool MAKEEXTERNALDOOR) {
    // Both terrains are taken even without a board, so the recipe stays in step for the next word.
    const int floor = DECIDETERRAINTYPE(MF, CMD, STAT_MFFLOOR);
    const int wall = DECIDETERRAINTYPE(MF, CMD, STAT_MFBORDER);
    if (!GB) return nullptr;
    Maze m{GB,
           MF,
           door_prototype_in(is_live(MF) ? MF : nullptr),
           floor,
           wall,
           X0,
           Y0,
           W,
           H,
           std::clamp(W / 5, 0, MAXNODES),
           std::clamp(H / 5, 0, MAXNODES)};
    RECTFILL(GB, wall, 0, X0, Y0, W, H);
    // An area under five tiles on either side has no node and stays solid wall.
    if (m.nxmax > 0 && m.nymax > 0) {
        m.draw_the_maze();
        m.fill_dungeon();
        if (MAKEEXTERNALDOOR) m.add_way_out();
    }
    return m.cells;
}

} // namespace zk
