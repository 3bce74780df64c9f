/*
 * Runs whole recipes, from choosing the text to a finished board. A recipe comes from the
 * feature's own PARAM or from the global parameter list, which the fixture swaps for a private one
 * during each test. Rendering then draws the terrain, places sub-features, moves meta-terrain
 * gears into the scene and handles specials, and the tests read the results off the map and the
 * gear tree. The last tests start one level higher, with RANDOMMAP, where a stored map file can
 * replace the recipe altogether.
 */
#include "randmap_fixture.h"

#include "core/textio.h"
#include "core/textlist.h"
#include "rules/search.h"
#include "world/randmap.h"
#include "world/randmap_render.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zk {
namespace {

struct RecipeTest : testing_randmap::MapTest {
    // Filled in before the constructor body clears the global, so the list found at the start
    // survives the test and can be put back. The destructor frees the test's own list first.
    SATT* saved = STANDARD_PARAM_LIST;
    RecipeTest() { STANDARD_PARAM_LIST = nullptr; }
    ~RecipeTest() override {
        DISPOSESATT(STANDARD_PARAM_LIST);
        STANDARD_PARAM_LIST = saved;
    }
    void recipes(std::initializer_list<const char*> lines) {
        for (const char* l : lines)
            STORESATT(STANDARD_PARAM_LIST, l);
    }
    // The gear goes into SUBCOM, where rendering looks for prototypes and signs; the finished ones
    // are later found in the scene's INVCOM.
    GEAR* meta(GEAR* parent, int kind) {
        GEAR* m = ADDGEAR(parent->SUBCOM, parent);
        m->G = GG_METATERRAIN;
        m->S = static_cast<int16_t>(kind);
        return m;
    }
};

TEST_F(RecipeTest, FeatureRecipeBeatsStyleRecipeBeatsDefault) {
    recipes({"PARAMDEFAULT <FILL 2>", "PARAM3 <FILL 3>"});
    GEAR* mf = feature(nullptr, 3, 5, 5, 4, 4);
    SETSATT(mf, "PARAM <FILL 4>");
    struct Case {
        const char* param;
        int style, want;
    };
    // Each row takes away the better source. An empty PARAM falls through to PARAM3, and style 5,
    // which has no entry of its own, ends at PARAMDEFAULT.
    const Case cases[] = {{"PARAM <FILL 4>", 3, 4}, {"PARAM <>", 3, 3}, {"PARAM <>", 5, 2}};
    for (const Case& c : cases) {
        SETSATT(mf, c.param);
        mf->S = static_cast<int16_t>(c.style);
        RENDERFEATURE(gb, mf);
        EXPECT_EQ(count(c.want, 5, 5, 4, 4), 16) << c.param << " style " << c.style;
    }
    DISPOSEGEAR(mf);
}

TEST_F(RecipeTest, SelectorKeepsSubFeaturesToOrOffATerrain) {
    // The scene draws a disc of terrain 15 in the middle; sub-features draw nothing,
    // so the terrain they were placed on can be read after rendering.
    recipes({"PARAM20 <FILL 17 0 ELLIPSE 0 0 15>"});
    struct Case {
        const char* selector;
        bool near15;
    };
    const Case cases[] = {{"SELECTOR <1 0 15>", true}, {"SELECTOR <-1 0 15>", false}};
    for (const Case& c : cases)
        for (uint32_t seed : {1u, 2u, 3u}) {
            seed_general_source(seed);
            // A feature that already has a place keeps it, so the ones placed for the previous
            // seed have to go before new ones can be tested.
            DISPOSEGEAR(gb->SCENE->SUBCOM);
            // The scene takes its style from this statistic, which leads it to PARAM20.
            gb->SCENE->STAT[STAT_MAPGENERATOR] = 20;
            SETSATT(gb->SCENE, c.selector);
            for (int i = 0; i < 3; ++i)
                feature(gb->SCENE, 21, 0, 0, 5, 5);
            RENDERFEATURE(gb, gb->SCENE);
            for (GEAR* f = gb->SCENE->SUBCOM; f; f = f->NEXT) {
                const int x = f->STAT[STAT_XPOS], y = f->STAT[STAT_YPOS];
                EXPECT_EQ(REGIONCLEAR(gb, c.near15 ? 1 : -1, 15, x, y, 5, 5), true)
                    << c.selector << " at " << x << "," << y;
                for (GEAR* g = f->NEXT; g; g = g->NEXT)
                    EXPECT_FALSE(RECTRECTOVERLAP(x - 1, y - 1, 7, 7, g->STAT[STAT_XPOS],
                                                 g->STAT[STAT_YPOS], 5, 5));
            }
        }
}

TEST_F(RecipeTest, SubFeaturesOfRoomsTakeTheRooms) {
    GEAR* house = feature(gb->SCENE, 3, 5, 5, 16, 12);
    SETSATT(house, "PARAM <MITOSE 16 13>");
    // They start without a size. Those given a room take over its size, and those placed by
    // searching stay at 0 by 0.
    for (int i = 0; i < 30; ++i)
        feature(house, 22, 0, 0, 0, 0);
    RENDERFEATURE(gb, house);
    int in_rooms = 0;
    std::set<std::pair<int, int>> corners;
    for (GEAR* f = house->SUBCOM; f; f = f->NEXT) {
        const int x = f->STAT[STAT_XPOS], y = f->STAT[STAT_YPOS];
        const int w = f->STAT[STAT_MFWIDTH], h = f->STAT[STAT_MFHEIGHT];
        EXPECT_TRUE(ONTHEMAP(x, y));
        // The size is tested first, because for an empty rectangle the count and the product are
        // both 0 and would match without any room.
        if (w > 0 && h > 0 && count(16, x, y, w, h) == w * h) {
            ++in_rooms;
            EXPECT_TRUE(corners.insert({x, y}).second) << "each room once";
        }
    }
    EXPECT_GE(in_rooms, 2);
    EXPECT_LT(in_rooms, 30) << "more sub-features than rooms: the rest are searched for";
}

TEST_F(RecipeTest, GapFillingNeedsThirteenTiles) {
    recipes({"PARAM30 <FILL 26>"});
    GEAR* box = feature(gb->SCENE, 3, 5, 5, 12, 30);
    // A width of 12 is one short of what a filler needs, although the height of 30 would do.
    // Nothing is added or drawn.
    DOGAPFILLING(gb, box, 5, 5, 12, 30, 0, 0, "30");
    EXPECT_EQ(box->SUBCOM, nullptr);
    EXPECT_EQ(count(26), 0);
    box->STAT[STAT_MFWIDTH] = 40;
    DOGAPFILLING(gb, box, 5, 5, 40, 30, 0, 0, "0 30 0");
    ASSERT_NE(box->SUBCOM, nullptr);
    for (GEAR* f = box->SUBCOM; f; f = f->NEXT) {
        EXPECT_EQ(f->G, GG_MAPFEATURE);
        EXPECT_EQ(f->S, 30) << "zeros are never drawn as a style";
        const int x = f->STAT[STAT_XPOS], y = f->STAT[STAT_YPOS];
        const int w = f->STAT[STAT_MFWIDTH], h = f->STAT[STAT_MFHEIGHT];
        EXPECT_EQ(count(26, x, y, w, h), w * h);
        // Widened by one tile all round, so fillers that merely touch fail as well.
        for (GEAR* g = f->NEXT; g; g = g->NEXT)
            EXPECT_FALSE(RECTRECTOVERLAP(x - 1, y - 1, w + 2, h + 2, g->STAT[STAT_XPOS],
                                         g->STAT[STAT_YPOS], g->STAT[STAT_MFWIDTH],
                                         g->STAT[STAT_MFHEIGHT]));
    }
}

TEST_F(RecipeTest, SpecialsAndMetaTerrain) {
    GEAR* mf = feature(gb->SCENE, 3, 10, 12, 8, 6);
    // DWALL puts one door in each of the four sides, and the prototype's lock has to turn up in
    // all of them.
    SETSATT(mf, "PARAM <FILL 26 0 DWALL 27>");
    SETSATT(mf, "SPECIAL <StartHere ShowAll cell>");
    GEAR* proto = meta(mf, GS_METADOOR);
    proto->STAT[STAT_LOCK] = 12;
    GEAR* sign = meta(mf, 4);
    gb->SCENE->V = 1;
    RENDERFEATURE(gb, mf);
    // StartHere puts the party one tile in from the top left corner of the feature: (10 + 1, 12 +
    // 1).
    EXPECT_EQ(NATTVALUE(gb->SCENE, NAG_PARALOCATION, 0), 11);
    EXPECT_EQ(NATTVALUE(gb->SCENE, NAG_PARALOCATION, 1), 13);
    int seen = 0;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            seen += gb->MAP(x, y).VISIBLE;
    // ShowAll uncovers exactly the feature's 8 * 6 tiles and nothing around it.
    EXPECT_EQ(seen, 48);
    // The door prototype must be gone too, not just the sign: neither may stay behind among the
    // sub-features.
    EXPECT_EQ(SEEKCURRENTLEVELGEAR(mf->SUBCOM, GG_METATERRAIN, 0), nullptr) << "all moved";
    EXPECT_EQ(sign->PARENT, gb->SCENE);
    EXPECT_EQ(sign->SCALE, 1);
    const int sx = NATTVALUE(sign, NAG_LOCATION, NAS_X), sy = NATTVALUE(sign, NAG_LOCATION, NAS_Y);
    // The feature covers 10..17 by 12..17. The sign must stay two tiles clear of each side, so x
    // is 12..15 and y is 14 or 15.
    EXPECT_TRUE(sx >= 12 && sx <= 15 && sy >= 14 && sy <= 15) << sx << "," << sy;
    EXPECT_EQ(doors(), 4);
    for (GEAR* g = gb->SCENE->INVCOM; g; g = g->NEXT)
        if (g->S == GS_METADOOR) {
            EXPECT_EQ(g->STAT[STAT_LOCK], 12) << "doors copy the prototype";
        }
}

TEST_F(RecipeTest, MalformedRecipesGiveALegalMapAndAReport) {
    struct Case {
        const char* recipe;
        bool reported;
    };
    // Kept in a named string because the table stores just a pointer into it, which has to stay
    // valid through the loops.
    const std::string long_recipe = std::string(240, 'Z') + " FILL 2";
    // Unknown words, stray numbers and terrain outside the table are reported. Missing numbers,
    // zeros and lower-case words pass silently. In both groups the board must end with legal
    // terrain.
    const Case cases[] = {{"FILL 99 -3 WALL", true},
                          {"BOGUS 7 MITOSE", true},
                          {"12 34 DWALL", true},
                          {"CARVE 0 0 0", false},
                          {"LATTICE 5", false},
                          {"MONKEYHOUSE 300 -1", true},
                          {"SCATTER", false},
                          {"ELLIPSE 1 2", false},
                          {"", false},
                          {"fill 2 3 carve 4 4 4", false},
                          {long_recipe.c_str(), true},
                          {"MITOSE 16", false},
                          {"MONKEYMAZE 14 15 MITOSE 16 13 CARVE 1 1 31", false}};
    for (const Case& c : cases)
        for (uint32_t seed : {1u, 2u}) {
            seed_general_source(seed);
            // Cleared for every run, so that a report from the previous recipe cannot count for
            // this one.
            reports.clear();
            fill(1);
            DISPOSEGEAR(gb->SCENE->INVCOM);
            SETSATT(gb->SCENE, std::string("PARAM <") + c.recipe + ">");
            RENDERFEATURE(gb, gb->SCENE);
            EXPECT_TRUE(all_legal()) << c.recipe;
            EXPECT_EQ(!reports.empty(), c.reported) << c.recipe;
        }
}

// Map files are looked up in Series below the working directory, so the test moves into a fresh
// temporary directory and back again afterwards.
struct MapFileTest : RecipeTest {
    std::string old_dir;
    std::string dir;
    MapFileTest() {
        char buf[4096];
        old_dir = ::getcwd(buf, sizeof buf) ? buf : ".";
        // A writable array, because mkdtemp puts the generated name in place of the X characters.
        char pattern[] = "/tmp/zk-randmap-XXXXXX";
        dir = ::mkdtemp(pattern) ? pattern : "";
        if (!dir.empty() && ::chdir(dir.c_str()) == 0) ::mkdir("Series", 0700);
    }
    ~MapFileTest() override {
        // The process leaves the directory before it is removed; otherwise later tests would run
        // in a working directory that no longer exists.
        if (::chdir(old_dir.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_dir;
        std::system(("rm -rf '" + dir + "'").c_str());
    }
};

TEST_F(MapFileTest, StoredMapIsUsedExactly) {
    ASSERT_FALSE(dir.empty());
    LOCATION stored;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            stored(x, y).TERR = static_cast<int16_t>((x + 2 * y) % NUMTERR + 1);
    TextWriter w;
    WRITEMAP(stored, w);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before RANDOMMAP reads it.
    std::ofstream("Series/MAP_Depot.txt", std::ios::binary) << w.text();

    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    // Written in lower case although the file is MAP_Depot.txt: the name is found regardless of
    // case.
    SETSATT(scene, "MAP <map_depot.txt>");
    // The recipe, the sub-feature and the meta-terrain are there to be ignored; any of them taking
    // effect would show in the checks below.
    SETSATT(scene, "PARAM <FILL 5>");
    feature(scene, 3, 0, 0, 5, 5);
    meta(scene, 4);
    GAMEBOARD* board = RANDOMMAP(scene);
    EXPECT_EQ(board->SCENE, scene);
    bool same = true;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            same = same && board->MAP(x, y).TERR == stored(x, y).TERR;
    EXPECT_TRUE(same);
    EXPECT_EQ(scene->INVCOM, nullptr) << "no meta-terrain";
    EXPECT_EQ(scene->SUBCOM->STAT[STAT_XPOS], 0) << "no sub-features";
    EXPECT_TRUE(reports.empty());

    // A name that leaves the folder, or one that is missing, falls back to the recipe.
    for (const char* bad : {"../MAP_Depot.txt", "/etc/passwd", "MAP_*.txt", "MAP_None.txt"}) {
        reports.clear();
        SETSATT(scene, std::string("MAP <") + bad + ">");
        GAMEBOARD* fallback = RANDOMMAP(scene);
        EXPECT_EQ(fallback->MAP(25, 25).TERR, 5) << bad;
        EXPECT_EQ(reports.size(), 1u) << bad;
        // Taken off the board first, so that the scene outlives it and can be used for the next
        // name.
        fallback->SCENE = nullptr;
        DISPOSEMAP(fallback);
    }
    board->SCENE = nullptr;
    DISPOSEMAP(board);
    DISPOSEGEAR(scene);
}

TEST_F(RecipeTest, NoSceneOrADisposedOneGivesABoardOfStyleZero) {
    recipes({"PARAM0 <FILL 8>"});
    GAMEBOARD* a = RANDOMMAP(nullptr);
    EXPECT_EQ(a->SCENE, nullptr);
    EXPECT_EQ(a->MAP(1, 1).TERR, 8);
    DISPOSEMAP(a);
    GEAR* gone = NEWGEAR(nullptr);
    gone->G = GG_DISPOSEGEAR;
    // A scene marked as disposed is treated like none at all. The board does not take it over, so
    // the test frees it separately.
    GAMEBOARD* b = RANDOMMAP(gone);
    EXPECT_EQ(b->SCENE, nullptr);
    DISPOSEMAP(b);
    DISPOSEGEAR(gone);
}

} // namespace
} // namespace zk
