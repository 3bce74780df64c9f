// On every map style a battle can be fought on, every ground unit of the shipped designs
// is deployed where it can reach the other side's corner with its move mode: no side
// stands in a pocket of forest, water or walls for the whole battle.
#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/startup.h"
#include "world/deploy.h"
#include "world/movecost.h"
#include "world/randmap.h"
#include "world/startup.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

struct Box {
    int x1, y1, x2, y2;
};

// The corner quarter a side deploys in when it has no home of its own.
Box corner_of(int team) {
    const bool low_x = (team % 4) % 2 == 1, low_y = (team % 4) / 2 == 1;
    return Box{low_x ? 1 : 26, low_y ? 1 : 26, low_x ? 25 : 50, low_y ? 25 : 50};
}

// Whether the gear, in its present move mode, can walk from where it stands into the
// box: step by step as move execution allows, the other gears on the board ignored.
bool reaches(GAMEBOARD* gb, GEAR* mek, const Box& box) {
    const int x0 = NATTVALUE(mek, NAG_LOCATION, NAS_X), y0 = NATTVALUE(mek, NAG_LOCATION, NAS_Y);
    GEAR* others = gb->MEKS; // the gear alone on the board, as far as blocking goes
    GEAR* next = mek->NEXT;
    mek->NEXT = nullptr;
    gb->MEKS = mek;
    std::array<bool, XMAX * YMAX> seen{};
    std::deque<std::pair<int, int>> open{{x0, y0}};
    seen[size_t((y0 - 1) * XMAX + x0 - 1)] = true;
    bool found = false;
    while (!open.empty() && !found) {
        const auto [x, y] = open.front();
        open.pop_front();
        if (x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2) {
            found = true;
            break;
        }
        SETNATT(mek, NAG_LOCATION, NAS_X, x);
        SETNATT(mek, NAG_LOCATION, NAS_Y, y);
        for (int d = 0; d < 8; ++d) {
            const int nx = x + ANGDIR[d].X, ny = y + ANGDIR[d].Y;
            if (!ONTHEMAP(nx, ny) || seen[size_t((ny - 1) * XMAX + nx - 1)]) continue;
            if (ISBLOCKED(mek, gb, nx, ny)) continue;
            seen[size_t((ny - 1) * XMAX + nx - 1)] = true;
            open.emplace_back(nx, ny);
        }
    }
    SETNATT(mek, NAG_LOCATION, NAS_X, x0);
    SETNATT(mek, NAG_LOCATION, NAS_Y, y0);
    gb->MEKS = others;
    mek->NEXT = next;
    return found;
}

class MapWays : public ::testing::Test {
  protected:
    GEAR* designs = nullptr; // one mecha of every shipped design
    void SetUp() override {
        DEBUG_MEMORYLEAK = false;
        start_module({"i18nmsg", i18nmsg_init, i18nmsg_fini});
        start_gear_rule_modules();
        start_module({"zkparser", zkparser_init, zkparser_fini});
        start_module({"ability", ability_init, ability_fini});
        start_module({"damage", damage_init, damage_fini});
        start_world_modules();
        for (const FileName& f : list_files(std::string(DESIGN_DIRECTORY) + DEFAULT_SEARCH_PATTERN))
            for (GEAR* g = LOADFILE(f.raw, DESIGN_DIRECTORY); g;) {
                GEAR* n = g->NEXT;
                g->NEXT = nullptr;
                if (g->G == GG_MECHA)
                    APPENDGEAR(designs, g);
                else
                    DISPOSEGEAR(g);
                g = n;
            }
    }
    void TearDown() override {
        DISPOSEGEAR(designs);
        finish_modules();
        DEBUG_MEMORYLEAK = true;
    }
    // The styles a battle map is offered in.
    static std::vector<int> map_styles() {
        std::vector<int> out;
        for (SATT* s = STANDARD_PARAM_LIST; s; s = s->NEXT) {
            std::string line = s->INFO;
            const std::string key = EXTRACTWORD(line);
            if (key.rfind("NAME", 0) == 0) out.push_back(std::stoi(key.substr(4)));
        }
        return out;
    }
};

TEST_F(MapWays, EveryGroundUnitCanReachTheOtherSide) {
    ASSERT_NE(designs, nullptr);
    std::set<int> modes_seen;
    const std::vector<int> styles = map_styles();
    ASSERT_FALSE(styles.empty());
    for (int style : styles)
        for (uint32_t seed = 1; seed <= 50; ++seed) {
            seed_general_source(seed);
            GEAR* scene = NEWGEAR(nullptr);
            scene->G = GG_SCENE;
            scene->STAT[STAT_MAPGENERATOR] = static_cast<int16_t>(style);
            GAMEBOARD* gb = RANDOMMAP(scene);
            gb->BRASKMODE = true;
            PC_TEAM_X = 0;
            for (int team : {1, 2})
                for (GEAR* d = designs; d; d = d->NEXT) {
                    GEAR* mek = CLONEGEAR(d);
                    SETNATT(mek, NAG_LOCATION, NAS_TEAM, team);
                    DEPLOYMEK(gb, mek, true);
                }
            for (GEAR* mek = gb->MEKS; mek; mek = mek->NEXT) {
                const int mode = NATTVALUE(mek, NAG_ACTION, NAS_MOVEMODE);
                if (mode < MM_WALK || mode > MM_SKIM) continue;
                modes_seen.insert(mode);
                const int team = NATTVALUE(mek, NAG_LOCATION, NAS_TEAM);
                EXPECT_TRUE(reaches(gb, mek, corner_of(team == 1 ? 2 : 1)))
                    << "style " << style << ", seed " << seed << ": " << GEARNAME(mek)
                    << " of team " << team << " at " << NATTVALUE(mek, NAG_LOCATION, NAS_X) << ","
                    << NATTVALUE(mek, NAG_LOCATION, NAS_Y) << " moving by mode " << mode;
            }
            DISPOSEMAP(gb); // with its scene
        }
    // The shipped designs walk, roll and skim.
    EXPECT_EQ(modes_seen, (std::set<int>{MM_WALK, MM_ROLL, MM_SKIM}));
}

} // namespace
} // namespace zk
