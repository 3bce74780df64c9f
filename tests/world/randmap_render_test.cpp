/*
 * Calls the drawing and placement steps of the random map one at a time, each on a small hand-made
 * board. A test paints a background terrain that the step does not use, runs the step with its
 * numbers in a text, and counts what changed inside and outside the area. The steps eat the
 * numbers they read, so the text is set again before another call. Doors are looked up among the
 * scene's INVCOM gears, apart from the threshold terrain that marks them on the map.
 */
#include "randmap_fixture.h"

#include "core/gears_base.h"
#include "core/messages.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "world/randmap_render.h"

#include <set>

namespace zk {
namespace {

using testing_randmap::MapTest;

// Reads the four numbers of every entry into plain vectors and leaves the list alone, so the
// caller still has to dispose of it.
std::vector<std::vector<int>> cells_of(SATT* cells) {
    std::vector<std::vector<int>> out;
    for (SATT* s = cells; s; s = s->NEXT) {
        std::string line = s->INFO;
        std::vector<int> c;
        for (int i = 0; i < 4; ++i)
            c.push_back(EXTRACTVALUE(line));
        out.push_back(c);
    }
    return out;
}

TEST_F(MapTest, RegionTestsLookAtTheBorderToo) {
    gb->MAP(10, 10).TERR = 15;
    struct Case {
        int scheck, x, y;
        bool clear;
    };
    // With 1 the terrain must occur in the region or the ring around it, with -1 it must not, and
    // 0 asks nothing. A 3 by 3 region at (11, 11) has the ring 10..14 and meets the tile at (10,
    // 10); at (12, 12) the ring starts at 11 and misses it. At (48, 48) the ring reaches 51, past
    // the board.
    const Case cases[] = {{0, 11, 11, true},   {1, 11, 11, true},  {1, 12, 12, false},
                          {-1, 11, 11, false}, {-1, 12, 12, true}, {1, 7, 7, true},
                          {1, 48, 48, false}};
    for (const Case& c : cases)
        EXPECT_EQ(REGIONCLEAR(gb, c.scheck, 15, c.x, c.y, 3, 3), c.clear)
            << c.scheck << " at " << c.x << "," << c.y;
}

TEST_F(MapTest, SubFeaturesKeepOneTileApart) {
    feature(gb->SCENE, 3, 10, 10, 5, 5);
    feature(gb->SCENE, 3, 0, 0, 30, 30); // not placed: ignored
    // The placed feature covers 10..14. A start at 15 touches it, while 16 leaves column 15 free.
    // The spot (6, 6) with size 4 ends at 9, diagonally next to (10, 10).
    EXPECT_FALSE(PLACEMENTPOINTISGOOD(gb, gb->SCENE, 0, 0, 15, 10, 3, 3)) << "touching";
    EXPECT_FALSE(PLACEMENTPOINTISGOOD(gb, gb->SCENE, 0, 0, 6, 6, 4, 4)) << "corner touching";
    // This spot lies within the 30 by 30 feature at (0, 0) as well, so it passes just because an
    // unplaced feature does not count.
    EXPECT_TRUE(PLACEMENTPOINTISGOOD(gb, gb->SCENE, 0, 0, 16, 10, 3, 3)) << "one tile apart";
    EXPECT_TRUE(PLACEMENTPOINTISGOOD(gb, nullptr, 0, 0, 11, 11, 3, 3)) << "no container";
}

TEST_F(MapTest, PlacementTakesCellsThenSearchesThenGivesUp) {
    GEAR* a = feature(gb->SCENE, 3, 0, 0, 4, 4);
    SATT* cells = nullptr;
    STORESATT(cells, "5 6 7 8");
    // The one cell is used up, which empties the list, and it sets the size too: the 4 by 4
    // feature becomes 7 by 8 at (5, 6).
    SELECTPLACEMENTPOINT(gb, gb->SCENE, a, cells, 0, 0);
    EXPECT_EQ(cells, nullptr);
    EXPECT_EQ(a->STAT[STAT_XPOS], 5);
    EXPECT_EQ(a->STAT[STAT_MFHEIGHT], 8);

    // Already placed: kept.
    SELECTPLACEMENTPOINT(gb, gb->SCENE, a, cells, 0, 0);
    EXPECT_EQ(a->STAT[STAT_XPOS], 5);

    // A terrain test nothing passes is dropped for the last tries; inside a container
    // the spot keeps off the container's edge.
    GEAR* box = feature(gb->SCENE, 3, 20, 20, 20, 20);
    GEAR* b = feature(box, 3, 0, 0, 5, 5);
    // The box covers 20..39 both ways. A start of at least 21 and a sum of at most 40 keep all
    // five columns inside it.
    SELECTPLACEMENTPOINT(gb, box, b, cells, 1, 33);
    EXPECT_GE(b->STAT[STAT_XPOS], 21);
    EXPECT_LE(b->STAT[STAT_XPOS] + 5, 40);
    EXPECT_GE(b->STAT[STAT_YPOS], 21);
}

TEST_F(MapTest, TerrainChoicePrefersTheFeatureAndRefusesUnknownKinds) {
    GEAR* mf = feature(nullptr, 3, 1, 1, 5, 5);
    mf->STAT[STAT_MFFLOOR] = 26;
    mf->STAT[STAT_MFMARBLE] = 99;
    std::string cmd = "4 7 300 8";
    // A number is taken off the text even when the feature's own statistic wins: 4 is dropped
    // here, which is why the next call finds 7.
    EXPECT_EQ(DECIDETERRAINTYPE(mf, cmd, STAT_MFFLOOR), 26);
    EXPECT_EQ(DECIDETERRAINTYPE(mf, cmd, STAT_MFMARBLE), 7) << "illegal statistic ignored";
    EXPECT_TRUE(reports.empty());
    // The text gives 300, which is no terrain: the answer is 0 and one report is written. A
    // missing number also gives 0.
    EXPECT_EQ(DECIDETERRAINTYPE(nullptr, cmd, STAT_MFFLOOR), 0);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(DECIDETERRAINTYPE(nullptr, cmd, 0), 8);
    EXPECT_EQ(DECIDETERRAINTYPE(nullptr, cmd, STAT_MFFLOOR), 0) << "absent number";
    EXPECT_EQ(cmd, "");
    // This feature has no parent, so the fixture's board does not free it.
    DISPOSEGEAR(mf);
}

TEST_F(MapTest, WritesStayOnTheBoardAndInTheTable) {
    // From -5 with a length of 60 the rectangle spans -5..54 and covers the whole board, so the
    // count also shows that clipping loses no tile at the edges.
    RECTFILL(gb, 23, 0, -5, -5, 60, 60);
    EXPECT_EQ(count(23), XMAX * YMAX);
    RECTFILL(gb, 0, 0, 1, 1, 50, 50);
    RECTFILL(gb, 77, -2, 1, 1, 50, 50);
    EXPECT_EQ(count(23), XMAX * YMAX) << "unknown kinds are not drawn";
    DRAWWALL(gb, 48, 5, 10, DW_HORIZONTAL, 15, nullptr);
    // Of the ten tiles from x 48 just 48, 49 and 50 are on the board. The door may be drawn for
    // one beyond the edge, so there can be one or none.
    EXPECT_EQ(count(15) + count(TERRAIN_THRESHOLD), 3);
    EXPECT_LE(doors(), 1);
    EXPECT_TRUE(all_legal());
}

TEST_F(MapTest, WallHasExactlyOneDoor) {
    DRAWWALL(gb, 5, 5, 12, DW_VERTICAL, 15, nullptr);
    EXPECT_EQ(count(15, 5, 5, 1, 12), 11);
    EXPECT_EQ(count(TERRAIN_THRESHOLD, 5, 6, 1, 11), 1) << "never at the first tile";
    EXPECT_EQ(doors(), 1);
}

TEST_F(MapTest, ScatterWithoutSecondTerrainStopsAtTheFirst) {
    fill(17);
    // A second terrain of 0 ends the scatter there, and the 3 behind it must not appear.
    std::string cmd = "2 0 3";
    PROCESSSCATTER(gb, nullptr, cmd, 10, 10, 20, 20);
    EXPECT_GT(count(2), 0);
    EXPECT_EQ(count(3), 0);
    EXPECT_EQ(count(2) + count(17), XMAX * YMAX);
    EXPECT_EQ(count(2, 1, 1, 50, 9), 0) << "points stay in the area";

    cmd = "2 3 4";
    PROCESSSCATTER(gb, nullptr, cmd, 10, 10, 20, 20);
    EXPECT_GT(count(3), 0);
}

TEST_F(MapTest, EllipseLeavesItsCornersAlone) {
    fill(17);
    std::string cmd = "7 4 21";
    PROCESSELLIPSE(gb, nullptr, cmd, 10, 10, 20, 12);
    // The far corners are 10 + 20 - 1 = 29 and 10 + 12 - 1 = 21. Naming the type of the first pair
    // is enough for the list; the others follow it.
    for (auto [x, y] : {std::pair{10, 10}, {29, 10}, {10, 21}, {29, 21}})
        EXPECT_EQ(gb->MAP(x, y).TERR, 17) << x << "," << y;
    EXPECT_EQ(gb->MAP(19, 15).TERR, 21) << "core at the centre";
    EXPECT_GT(count(4), 0);
    EXPECT_GT(count(7), 0);
}

TEST_F(MapTest, CarveEndsAtHalfWallWhateverItsTerrains) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        seed_general_source(seed);
        fill(1);
        std::string cmd = "14 17 31";
        PROCESSCARVE(gb, nullptr, cmd, 10, 10, 30, 20);
        // WALLCOVERAGE gives a percentage. Carving stops once wall makes up half of the area or
        // less, but it must not clear the wall away completely.
        EXPECT_LE(WALLCOVERAGE(gb, 10, 10, 30, 20, 31), 50) << seed;
        EXPECT_GT(WALLCOVERAGE(gb, 10, 10, 30, 20, 31), 0) << seed;
        // The area covers rows 10..29, so the rows 1..9 and 30..50 may hold no wall.
        EXPECT_EQ(count(31, 1, 1, 50, 9) + count(31, 1, 30, 50, 21), 0) << "wall only inside";
    }
    // A floor equal to the wall can never lower the coverage: the carving still ends.
    std::string same = "31 0 31";
    PROCESSCARVE(gb, nullptr, same, 5, 5, 20, 20);
    EXPECT_EQ(WALLCOVERAGE(gb, 5, 5, 20, 20, 31), 100);
}

TEST_F(MapTest, WallKindsAndTheirGaps) {
    GEAR* mf = feature(gb->SCENE, 3, 10, 10, 8, 6);
    struct Case {
        const char* word;
        bool gaps, doors;
        int open, thresholds;
    };
    // The rim of 8 by 6 has 2 * 8 + 2 * 4 = 24 tiles. With gaps, each of the four sides loses one
    // tile, which becomes open terrain 1 or, with doors, a threshold. The background 17 keeps
    // terrain 1 from being counted by accident.
    const Case cases[] = {
        {"WALL", false, false, 0, 0}, {"OWALL", true, false, 4, 0}, {"DWALL", true, true, 0, 4}};
    for (const Case& c : cases) {
        fill(17);
        // The scene is not emptied between the cases, so the new doors are found as a difference.
        const int before = doors();
        std::string cmd = "15";
        PROCESSWALL(gb, mf, cmd, 10, 10, 8, 6, c.gaps, c.doors);
        EXPECT_EQ(count(1), c.open) << c.word;
        EXPECT_EQ(count(TERRAIN_THRESHOLD), c.thresholds) << c.word;
        EXPECT_EQ(count(15), 24 - c.open - c.thresholds) << c.word;
        EXPECT_EQ(doors() - before, c.thresholds) << c.word;
        // Checks the corners (10, 10) and (17, 15): a gap there would lead nowhere, so they must
        // stay wall.
        for (int corner : {0, 1})
            EXPECT_EQ(gb->MAP(10 + 7 * corner, 10 + 5 * corner).TERR, 15) << c.word;
    }
    // Gaps need a feature to hang their doors on.
    fill(17);
    std::string cmd = "15";
    PROCESSWALL(gb, nullptr, cmd, 10, 10, 8, 6, true, true);
    EXPECT_EQ(count(15), 24);
}

TEST_F(MapTest, DoorWithCertainChancesIsLockedAndHidden) {
    // Loaded here because naming the door looks up its message text; the table is global and is
    // given back at the end of the test.
    I18N_MESSAGES_SATT = LOADSTRINGLIST(I18N_MESSAGES_FILE);
    GEAR* mf = feature(gb->SCENE, 3, 10, 10, 8, 6);
    SETSATT(mf, "NAME <Quartermaster>");
    // A chance of 100 takes the luck out of both rolls, leaving just the sizes of the lock and of
    // the hiding to vary.
    SETNATT(mf, NAG_NARRATIVE, NAS_LOCKEDDOORCHANCE, 100);
    SETNATT(mf, NAG_NARRATIVE, NAS_SECRETDOORCHANCE, 100);
    gb->MAP(20, 20).TERR = TERRAIN_THRESHOLD;
    gb->MAP(20, 21).TERR = 27; // south: the first wall looked at after east
    gb->MAP(19, 20).TERR = 15;
    ADDDOOR(gb, mf, nullptr, 20, 20);
    GEAR* door = door_at(20, 20);
    ASSERT_NE(door, nullptr);
    EXPECT_GE(door->STAT[STAT_LOCK], 5);
    EXPECT_LE(door->STAT[STAT_LOCK], 29);
    EXPECT_GE(door->STAT[STAT_METAVISIBILITY], 5);
    // A hidden door takes on the terrain of a neighbouring wall. South comes before west in the
    // search, so 27 is used and not 15.
    EXPECT_EQ(gb->MAP(20, 20).TERR, 27);
    EXPECT_EQ(GEARSATTVALUE(door, "NAME"), "Door: Quartermaster");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "NOTICE: There is no NAME_I18N at AddDoor(). The name of the door is "
                          "\"Quartermaster\".");

    // Without a wall beside it the last neighbour looked at (north) is used.
    gb->MAP(30, 29).TERR = 5;
    ADDDOOR(gb, mf, nullptr, 30, 30);
    EXPECT_EQ(gb->MAP(30, 30).TERR, 5);

    // Without a feature the door is plain; off the board nothing is made.
    const int before = doors();
    ADDDOOR(gb, nullptr, nullptr, 40, 40);
    ADDDOOR(gb, nullptr, nullptr, 0, 40);
    EXPECT_EQ(doors(), before + 1);
    EXPECT_EQ(door_at(40, 40)->STAT[STAT_LOCK], 0);
    DISPOSESATT(I18N_MESSAGES_SATT);
}

TEST_F(MapTest, ConvertDoorsReplacesOnlyThoseInTheArea) {
    for (int x : {5, 10, 30})
        ADDDOOR(gb, nullptr, nullptr, x, 10);
    GEAR* proto = NEWGEAR(nullptr);
    proto->G = GG_METATERRAIN;
    proto->S = GS_METADOOR;
    proto->STAT[STAT_LOCK] = 17;
    // The area covers 6..15 and is widened by one tile to take in doors standing in its walls. The
    // door at 5 therefore changes, and the one at 30 keeps its lock of 0.
    CONVERTDOORS(gb, proto, 6, 6, 10, 10); // rim 5..16
    EXPECT_EQ(doors(), 3);
    EXPECT_EQ(door_at(5, 10)->STAT[STAT_LOCK], 17);
    EXPECT_EQ(door_at(10, 10)->STAT[STAT_LOCK], 17);
    EXPECT_EQ(door_at(30, 10)->STAT[STAT_LOCK], 0);
    CONVERTDOORS(gb, nullptr, 1, 1, 50, 50);
    EXPECT_EQ(doors(), 3);
    // The doors got copies of the lock value and the prototype never joined the scene, so it is
    // still the test's to free.
    DISPOSEGEAR(proto);
}

TEST_F(MapTest, LatticeBandsStayInTheirArea) {
    fill(17);
    std::string cmd = "1 6";
    PROCESSLATTICE(gb, nullptr, cmd, 5, 5, 40, 40);
    EXPECT_GT(count(6), 0);
    // Inside the area every tile is one of the two terrains, and outside it the background 17
    // stays: 40 * 40 = 1600 tiles in all.
    EXPECT_EQ(count(1) + count(6), 40 * 40);
    EXPECT_EQ(count(6, 45, 1, 6, 50) + count(6, 1, 45, 50, 6), 0);
}

TEST_F(MapTest, MitoseMakesRoomsWithOneDoorPerWall) {
    SATT* small = nullptr;
    std::string cmd = "16 13";
    small = PROCESSMITOSE(gb, nullptr, cmd, 10, 10, 6, 3);
    // Too small to be split, so the whole inside is one room: one tile in from each side gives
    // (11, 11) with size 4 by 1.
    EXPECT_EQ(cells_of(small), (std::vector<std::vector<int>>{{11, 11, 4, 1}}));
    DISPOSESATT(small);

    for (uint32_t seed : {7u, 8u, 9u}) {
        seed_general_source(seed);
        DISPOSEGEAR(gb->SCENE->INVCOM);
        fill(1);
        cmd = "16 13";
        SATT* cells = PROCESSMITOSE(gb, nullptr, cmd, 5, 5, 30, 20);
        const auto list = cells_of(cells);
        DISPOSESATT(cells);
        ASSERT_GT(list.size(), 1u);
        // Every split turns one room into two and puts up one wall with one door, so there is
        // always one door fewer than rooms.
        EXPECT_EQ(doors(), static_cast<int>(list.size()) - 1) << seed;
        std::set<std::pair<int, int>> seen;
        int area = 0;
        for (const auto& c : list) {
            EXPECT_GE(c[0], 6);
            EXPECT_LE(c[0] + c[2], 34);
            EXPECT_GE(c[1], 6);
            EXPECT_LE(c[1] + c[3], 24);
            EXPECT_EQ(count(16, c[0], c[1], c[2], c[3]), c[2] * c[3]) << "rooms are floor";
            for (int x = c[0]; x < c[0] + c[2]; ++x)
                for (int y = c[1]; y < c[1] + c[3]; ++y)
                    EXPECT_TRUE(seen.insert({x, y}).second) << "rooms overlap";
            area += c[2] * c[3];
        }
        // Inside the undrawn border lie 28 by 18 = 504 tiles. As the rooms do not overlap, their
        // area plus walls and thresholds must come to exactly that.
        EXPECT_EQ(area + count(13) + count(TERRAIN_THRESHOLD), 28 * 18) << "rooms and walls";
        EXPECT_EQ(gb->MAP(5, 5).TERR, 1) << "no border is drawn";
    }
}

} // namespace
} // namespace zk
