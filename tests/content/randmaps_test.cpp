// The shipped random-map recipes load cleanly and every style renders a legal map.
#include "core/errmsg.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/otherkinds.h"
#include "world/randmap.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace zk {
namespace {

// Renders maps from the shipped recipes and counts their terrain, so that a broken recipe shows up
// as an illegal tile, a report or a map without its typical features. The metaterrain lists load
// before the observer is hooked and the recipes after it, so reports covers the recipes and the
// rendering. The helper styles() turns the recipe keys into sets of style numbers, and render()
// makes one map from a style and a seed. TearDown releases things in the reverse order.
struct ShippedRecipes : ::testing::Test {
    std::vector<std::string> reports;
    void SetUp() override {
        i18nmsg_init(); // tests run in data/
        LOADMETASCRIPTS();
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
        randmaps_init();
    }
    void TearDown() override {
        randmaps_fini();
        set_report_observer(nullptr);
        CLEARMETASCRIPTS();
        i18nmsg_fini();
    }
    // The styles named by each key kind, from the key's number.
    std::map<std::string, std::set<int>> styles() const {
        std::map<std::string, std::set<int>> out;
        for (SATT* s = STANDARD_PARAM_LIST; s; s = s->NEXT) {
            std::string line = s->INFO;
            std::string key = EXTRACTWORD(line);
            // The key splits at its first digit: PARAM12 adds 12 to the set under "PARAM". A key
            // without digits belongs to no style and is skipped.
            size_t digits = key.find_first_of("0123456789");
            if (digits == std::string::npos) continue;
            out[key.substr(0, digits)].insert(std::stoi(key.substr(digits)));
        }
        return out;
    }
    // Makes one map and returns how many tiles it has of each terrain kind; kinds that do not
    // occur have no entry. The number of doors in the scene's inventory goes to *doors, replacing
    // what was there.
    std::map<int, int> render(int style, uint32_t seed, int* doors) {
        // Seeding right before the map is made lets a failure be repeated from its style and seed.
        seed_general_source(seed);
        GEAR* scene = NEWGEAR(nullptr);
        scene->G = GG_SCENE;
        scene->V = 2;
        scene->STAT[STAT_MAPGENERATOR] = static_cast<int16_t>(style);
        GAMEBOARD* gb = RANDOMMAP(scene);
        std::map<int, int> kinds;
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                ++kinds[gb->MAP(x, y).TERR];
        *doors = 0;
        for (GEAR* g = scene->INVCOM; g; g = g->NEXT)
            *doors += g->G == GG_METATERRAIN && g->S == GS_METADOOR;
        // The doors are counted before this call, because the scene and its inventory go with the
        // board.
        DISPOSEMAP(gb); // the board owns its scene
        return kinds;
    }
};

TEST_F(ShippedRecipes, EveryStyleRendersALegalMapWithoutReports) {
    ASSERT_NE(STANDARD_PARAM_LIST, nullptr);
    const auto keys = styles();
    // at() throws if no recipe key was read at all, which ends the test as a failure.
    std::set<int> all = keys.at("PARAM");
    for (const auto& [kind, numbers] : keys)
        for (int n : numbers) {
            EXPECT_TRUE(kind == "PARAM" || kind == "NAME" || kind == "GAPFILL" ||
                        kind == "SELECTOR")
                << kind;
            EXPECT_TRUE(keys.at("PARAM").count(n)) << kind << n << " has no recipe";
        }
    for (SATT* s = STANDARD_PARAM_LIST; s; s = s->NEXT) {
        std::string line = s->INFO;
        // rfind with position 0 tests for a prefix, so other keys are passed over.
        if (EXTRACTWORD(line).rfind("GAPFILL", 0) != 0) continue;
        std::string value = RETRIEVEASTRING(s->INFO);
        // Takes the style numbers off the value one by one and stops at the first 0.
        for (int v = EXTRACTVALUE(value); v != 0; v = EXTRACTVALUE(value))
            EXPECT_TRUE(all.count(v)) << s->INFO << ": style " << v << " has no recipe";
    }
    for (int style : all)
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            int doors = 0;
            for (const auto& [kind, n] : render(style, seed, &doors))
                EXPECT_TRUE(kind >= 1 && kind <= NUMTERR) << style << ": kind " << kind;
        }
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ShippedRecipes, WildernessCityAndCaveLookTheirPart) {
    const auto names = styles().at("NAME");
    for (int style : {0, 1, 2}) {
        EXPECT_TRUE(names.count(style)) << "style " << style << " offered by name";
        EXPECT_FALSE(SATTVALUE(STANDARD_PARAM_LIST, "NAME" + BSTR(style)).empty());
    }
    int doors = 0;
    auto wild = render(MG_NORMAL, 5, &doors);
    // The thresholds are loose lower bounds on tile counts for seed 5, so they check the character
    // of the map and not its exact layout.
    EXPECT_GT(wild[2] + wild[3], 50) << "woods";
    EXPECT_GT(wild[4] + wild[21], 0) << "ponds";
    auto city = render(MG_CITY, 5, &doors);
    EXPECT_GT(city[6], 400) << "streets";
    EXPECT_GT(city[13] + city[32], 40) << "buildings";
    // Holds the city's doors, since the cave is not rendered yet; the next render overwrites the
    // count.
    EXPECT_GT(doors, 4) << "buildings have doors";
    auto cave = render(MG_CAVE, 5, &doors);
    EXPECT_GE(cave[31], 500) << "rock";
    EXPECT_GE(cave[14] + cave[17], 500) << "passages";
}

} // namespace
} // namespace zk
