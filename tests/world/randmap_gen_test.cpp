/*
 * Runs the maze generator over rectangles of a board and judges the terrain it leaves by
 * properties that hold for any seed, not by a stored picture. Tile counts show that the rim is
 * closed or cut by doors, and a flood fill from the first node shows that the open tiles hang
 * together. Floor and wall reach the generator as numbers in a text, and the list of rooms it
 * returns is the test's to dispose of.
 */
#include "randmap_fixture.h"

#include "core/texutil.h"
#include "world/randmap_gen.h"

#include <queue>

namespace zk {
namespace {

using testing_randmap::MapTest;

constexpr int FLOOR = 14;
constexpr int WALL = 15;

struct MazeTest : MapTest {
    // Tiles of the area reachable from (x, y) over anything but wall.
    int reachable(int x0, int y0, int w, int h, int sx, int sy) const {
        // One row and column more than the board has, because tiles are numbered from 1 and used
        // directly as indices.
        std::vector<std::vector<bool>> seen(XMAX + 1, std::vector<bool>(YMAX + 1));
        std::queue<std::pair<int, int>> todo;
        todo.push({sx, sy});
        seen[sx][sy] = true;
        int n = 0;
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop();
            ++n;
            for (int d = 0; d < 8; d += 2) {
                const int nx = x + ANGDIR[d].X;
                const int ny = y + ANGDIR[d].Y;
                // Leaving the area is tested before seen and the map are indexed, so an area lying
                // on the board keeps both lookups in range.
                if (nx < x0 || nx >= x0 + w || ny < y0 || ny >= y0 + h) continue;
                if (seen[nx][ny] || gb->MAP(nx, ny).TERR == WALL) continue;
                seen[nx][ny] = true;
                todo.push({nx, ny});
            }
        }
        return n;
    }
    // Counts the whole rectangle less the one inset by a tile on every side. For 30 by 25 that
    // leaves 750 - 28 * 23 = 106 tiles, the same as 2 * 30 + 2 * 23.
    int rim_count(int t, int x0, int y0, int w, int h) const {
        return count(t, x0, y0, w, h) - count(t, x0 + 1, y0 + 1, w - 2, h - 2);
    }
};

TEST_F(MazeTest, NarrowAreaIsSolidWall) {
    std::string cmd = "14 15";
    SATT* cells = PROCESSMONKEYMAZE(gb, nullptr, cmd, 10, 10, 4, 20, true);
    EXPECT_EQ(cells, nullptr);
    EXPECT_EQ(count(WALL), 80);
    EXPECT_EQ(doors(), 0);
}

TEST_F(MazeTest, MazeIsConnectedClosedAndRecordsItsRooms) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        seed_general_source(seed);
        fill(1);
        // Doors left by the previous seed go, and fill has already wiped its terrain, so each seed
        // starts from the same board.
        DISPOSEGEAR(gb->SCENE->INVCOM);
        std::string cmd = "14 15";
        SATT* cells = PROCESSMONKEYMAZE(gb, nullptr, cmd, 10, 8, 30, 25, false);
        EXPECT_EQ(rim_count(WALL, 10, 8, 30, 25), 2 * 30 + 2 * 23) << "outer wall closed";
        EXPECT_EQ(count(1, 10, 8, 30, 25), 0);
        // Nodes lie five tiles apart: 30 by 25 gives 6 by 5 of them, from (12, 10) to (37, 30).
        // The first is where the flood fill below starts.
        for (int nx = 1; nx <= 6; ++nx)
            for (int ny = 1; ny <= 5; ++ny)
                EXPECT_NE(gb->MAP(10 + 5 * nx - 3, 8 + 5 * ny - 3).TERR, WALL) << "node carved";
        const int open = 30 * 25 - count(WALL, 10, 8, 30, 25);
        EXPECT_EQ(reachable(10, 8, 30, 25, 12, 10), open) << "seed " << seed;
        ASSERT_NE(cells, nullptr);
        for (SATT* s = cells; s; s = s->NEXT) {
            std::string line = s->INFO;
            // EXTRACTVALUE takes a number off the front of line, so the order of these
            // declarations is the order of the fields. The copy leaves INFO whole for the failure
            // message.
            const int x = EXTRACTVALUE(line), y = EXTRACTVALUE(line);
            const int w = EXTRACTVALUE(line), h = EXTRACTVALUE(line);
            EXPECT_EQ(count(FLOOR, x, y, w, h), w * h) << s->INFO;
            EXPECT_GE(x, 11);
            EXPECT_LE(x + w, 39);
        }
        DISPOSESATT(cells);
    }
}

TEST_F(MazeTest, HouseCutsEntrancesWithDoors) {
    GEAR* mf = feature(gb->SCENE, 10, 5, 5, 40, 40);
    for (uint32_t seed : {11u, 12u, 13u, 14u}) {
        seed_general_source(seed);
        fill(1);
        DISPOSEGEAR(gb->SCENE->INVCOM);
        std::string cmd = "14 15";
        SATT* cells = PROCESSMONKEYMAZE(gb, mf, cmd, 5, 5, 40, 40, true);
        DISPOSESATT(cells);
        // Every entrance shows as a threshold tile on the rim, so thresholds, wall and doors
        // standing on the rim must agree: 156 rim tiles less the entrances are wall.
        const int entrances = rim_count(TERRAIN_THRESHOLD, 5, 5, 40, 40);
        EXPECT_GE(entrances, 1) << seed;
        EXPECT_LE(entrances, 5) << seed;
        EXPECT_EQ(rim_count(WALL, 5, 5, 40, 40), 2 * 40 + 2 * 38 - entrances);
        int doors_on_rim = 0;
        for (GEAR* g = gb->SCENE->INVCOM; g; g = g->NEXT) {
            const int x = NATTVALUE(g, NAG_LOCATION, NAS_X);
            const int y = NATTVALUE(g, NAG_LOCATION, NAS_Y);
            if (x == 5 || x == 44 || y == 5 || y == 44) ++doors_on_rim;
        }
        EXPECT_EQ(doors_on_rim, entrances);
        const int open = 40 * 40 - count(WALL, 5, 5, 40, 40);
        EXPECT_EQ(reachable(5, 5, 40, 40, 7, 7), open) << "entrances lead in";
    }
}

TEST_F(MazeTest, DegenerateGridsAndTerrainsEnd) {
    struct Case {
        const char* cmd;
        int w, h;
    };
    // Areas too small for a proper grid, a floor equal to the wall, and terrain numbers outside
    // the table. From (40, 40) a width of 30 also runs past the edge of the board.
    const Case cases[] = {{"14 15", 5, 5},  {"14 15", 9, 30}, {"14 15", 30, 6}, {"15 15", 30, 30},
                          {"0 15", 30, 30}, {"14 0", 30, 30}, {"99 -4", 20, 20}};
    for (const Case& c : cases) {
        fill(1);
        std::string cmd = c.cmd;
        SATT* cells = PROCESSMONKEYMAZE(gb, nullptr, cmd, 40, 40, c.w, c.h, true);
        DISPOSESATT(cells);
        EXPECT_TRUE(all_legal()) << c.cmd << " " << c.w << "x" << c.h;
        // The two strips cover everything left of and above the area; they overlap, which does no
        // harm as the sum has to be zero.
        EXPECT_EQ(count(FLOOR, 1, 1, 39, 50) + count(FLOOR, 1, 1, 50, 39), 0) << "stays in area";
    }
}

} // namespace
} // namespace zk
