// On every map style a battle can be fought on, every mecha design the shop sells gets
// from where a battle deploys it to the enemy side by the player's own move commands, in
// the combat loop of a text build: the action menu (the default for mecha) and the
// walking keys. The player knows the way as the game itself finds it (the path map that
// the mouse walk and the tactical AI follow): each turn towards the neighbouring tile
// nearest the enemy on that map (with the menu: turning until facing it, then on), and,
// when the unit gets no further, towards the next nearest. A side deploys as the
// headquarters deploys it, gathering around its first mecha: a flyer first, the unit
// walked second (a flyer may stand where no wheel can go).
#include "tests/support/battle_runner.h"
#include "tests/support/text_scripted.h"

#include "core/config.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/random.h"
#include "frontend/frontend.h"
#include "game/playerturn.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/ruledefs.h"
#include "world/ai_hotmaps.h"
#include "world/deploy.h"
#include "world/movecost.h"
#include "world/playservices.h"
#include "world/randmap.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zk {
namespace {

using testing::BattleSetup;
using testing::HeadlessGame;

// Seeds 1 to 20 in four tests that run side by side.
constexpr uint32_t SEEDS_PER_TEST = 5;
constexpr int32_t CAP = 3 * 3600;         // game seconds for one walk
constexpr int32_t MENU_STOP_OR_WAIT = -4; // the action menu's "Stop" or "Wait"

// The walking keys by keypad direction, as the key map binds them.
int walking_key(int keypad) {
    static const int commands[10] = {0, KMC_SOUTHWEST, KMC_SOUTH,     KMC_SOUTHEAST, KMC_WEST,
                                     0, KMC_EAST,      KMC_NORTHWEST, KMC_NORTH,     KMC_NORTHEAST};
    return KEYMAP[commands[keypad]].KCODE;
}

int at(GEAR* g, int slot) {
    return static_cast<int>(NATTVALUE(g, NAG_LOCATION, slot));
}

bool next_to_an_enemy(GAMEBOARD* gb, GEAR* mek) {
    for (GEAR* m = gb->MEKS; m; m = m->NEXT)
        if (m != mek && ISMASTERGEAR(m) && ONTHEMAP(m) && AREENEMIES(gb, mek, m) &&
            std::abs(at(m, NAS_X) - at(mek, NAS_X)) <= 1 &&
            std::abs(at(m, NAS_Y) - at(mek, NAS_Y)) <= 1)
            return true;
    return false;
}

// One walk: the player's turns of the walked unit, from the combat loop.
struct Walk {
    test::TextScripted* fe = nullptr;
    GEAR* mek = nullptr;
    bool by_menu = false; // the action menu (the default for mecha), else the walking keys
    std::string blocked_text;
    bool arrived = false;
    std::string failure;
    int blocked = 0; // "The way is blocked." answers
    // The directions still to try from the tile the unit stands on, nearest on the map
    // first, and whether the unit was last sent on towards the first of them.
    int tile_x = 0, tile_y = 0;
    std::vector<int> ways;
    bool sent_on = false;
    size_t seen_lines = 0;

    void count_answers() {
        const auto& lines = fe->transcript();
        for (; seen_lines < lines.size(); ++seen_lines)
            if (lines[seen_lines].find(blocked_text) != std::string::npos) ++blocked;
    }

    void turn(GEAR* gear, CAMPAIGN* camp) {
        GAMEBOARD* gb = camp->GB;
        if (gear == mek && BASEMOVERATE(mek) <= 0) {
            failure = "brought down where it can no longer move";
            gb->QUITTHEGAME = true;
            return;
        }
        // A walking key's order goes on by itself while the unit turns.
        if (gear == mek && (by_menu || NATTVALUE(mek, NAG_LOCATION, NAS_SMARTACTION) == 0))
            choose(gb);
        if (!gb->QUITTHEGAME) GETPLAYERINPUT(gear, camp);
    }

    void choose(GAMEBOARD* gb) {
        count_answers();
        if (next_to_an_enemy(gb, mek)) {
            arrived = true;
            gb->QUITTHEGAME = true;
            return;
        }
        const int x = at(mek, NAS_X), y = at(mek, NAS_Y);
        if (x != tile_x || y != tile_y) {
            tile_x = x;
            tile_y = y;
            ways = ways_on(gb);
        } else if (going_on()) {
            // The step is under way (the turn comes back before it is done): on again.
        } else if (sent_on) {
            // Still here after going on that way, and stopped: the next way.
            if (!ways.empty()) ways.erase(ways.begin());
        }
        sent_on = false;
        if (ways.empty()) {
            failure = "no way on from " + std::to_string(x) + "," + std::to_string(y) +
                      " (terrain " + std::to_string(gb->MAP(x, y).TERR) + ")";
            gb->QUITTHEGAME = true;
            return;
        }
        const int keypad = ways.front();
        if (!by_menu) {
            fe->key(walking_key(keypad));
            sent_on = true;
            return;
        }
        // The menu: turn the short way round until facing it, then on at normal speed;
        // an order the menu does not offer now (a jumper turns only on the ground) waits
        // for the next turn.
        const int want = ROGUELIKE_D[keypad];
        const int facing = (at(mek, NAS_D) % 8 + 8) % 8;
        const int order = want == facing                 ? NAV_NORMSPEED
                          : (want - facing + 8) % 8 <= 4 ? NAV_TURNRIGHT
                                                         : NAV_TURNLEFT;
        if (MOVELEGAL(mek, order, gb->COMTIME)) {
            fe->choose_value(order);
            sent_on = order == NAV_NORMSPEED;
        } else {
            fe->choose_value(MENU_STOP_OR_WAIT);
        }
    }

    bool going_on() const {
        const int order = static_cast<int>(NATTVALUE(mek, NAG_ACTION, NAS_MOVEACTION));
        return order == NAV_NORMSPEED || order == NAV_FULLSPEED;
    }

    // The directions (keypad numbers) of the neighbours that lie nearer the enemy on the
    // game's path map, the nearest first.
    std::vector<int> ways_on(GAMEBOARD* gb) const {
        const int hm = GETHOTMAP(gb, NAV_DEFENEMYTEAM, HOTMOVEMODE(mek), ORD_SEEKTEAM);
        const int x = at(mek, NAS_X), y = at(mek, NAS_Y);
        const int here = hot_value(hm, x, y);
        std::vector<std::pair<int, int>> nearer;
        for (int keypad = 1; keypad <= 9; ++keypad) {
            if (keypad == 5) continue;
            const Step s = ANGDIR[ROGUELIKE_D[keypad]];
            const int v = hot_value(hm, x + s.X, y + s.Y);
            if (v < here) nearer.emplace_back(v, keypad);
        }
        std::stable_sort(nearer.begin(), nearer.end());
        std::vector<int> out;
        for (const auto& n : nearer)
            out.push_back(n.second);
        return out;
    }
};

struct Design {
    std::string name;
    int mode = 0;                    // the move mode it is deployed in
    bool cannot_stop_in_air = false; // a flyer that must keep going
};

std::vector<Design> shop_designs(const HeadlessGame& game) {
    std::vector<Design> out;
    for (GEAR* d : game.designs()) {
        GEAR* probe = CLONEGEAR(d);
        GEARUP(probe);
        const int mode = static_cast<int>(NATTVALUE(probe, NAG_ACTION, NAS_MOVEMODE));
        out.push_back(
            {GEARNAME(d), mode, mode == MM_FLY && !MOVELEGAL(probe, MM_FLY, NAV_STOP, 0)});
        DISPOSEGEAR(probe);
    }
    return out;
}

struct Outcome {
    bool arrived = false;
    std::string failure;
    int start_x = 0, start_y = 0;
    int blocked = 0, crashes = 0;
    bool walls_in_the_air = false; // the board has terrain as high as a flyer flies
    bool menu_script_failed = false;
    std::string script_failure;
};

int lines_with(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

// A battle with the unit walked alone towards the enemy: its side deploys FIRST (when
// given) before it, the enemy side is one of every design, standing still.
Outcome walk_one(HeadlessGame& game, int32_t style, uint32_t seed, const std::string& unit,
                 const std::string& first, const std::vector<std::string>& everyone, bool by_menu) {
    const uint8_t old_control = CONTROLMETHOD;
    CONTROLMETHOD = by_menu ? MENUBASEDINPUT : RLBASEDINPUT;
    test::TextScripted fe;
    install_frontend(&fe);
    Walk walk;
    walk.fe = &fe;
    walk.by_menu = by_menu;
    walk.blocked_text = I18N_MSGSTRING("RLSmartAction", "Blocked");
    Outcome out;
    BattleSetup setup;
    setup.map_style = style;
    setup.seed = seed;
    setup.cap = CAP;
    if (!first.empty()) setup.team1.push_back(first);
    setup.team1.push_back(unit);
    setup.team2 = everyone;
    setup.prepare = [&](CAMPAIGN* camp) {
        GAMEBOARD* gb = camp->GB;
        for (GEAR* m = gb->MEKS; m; m = m->NEXT)
            if (ISMASTERGEAR(m) && NATTVALUE(m, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM)
                walk.mek = m; // the last one deployed
        for (GEAR* m = gb->MEKS; m; m = m->NEXT) {
            if (!ISMASTERGEAR(m) || m == walk.mek) continue;
            if (NATTVALUE(m, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM) {
                SETNATT(m, NAG_LOCATION, NAS_X, 0); // the unit walks alone
                SETNATT(m, NAG_LOCATION, NAS_Y, 0);
            } else {
                SETNATT(m, NAG_ACTION, NAS_CALLTIME, CAP + 1); // the enemy stands still
            }
        }
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                out.walls_in_the_air |= terrain(gb->MAP(x, y).TERR).ALTITUDE >= 5;
        out.start_x = at(walk.mek, NAS_X);
        out.start_y = at(walk.mek, NAS_Y);
        play_services().GETPLAYERINPUT = [&walk](GEAR* g, CAMPAIGN* c) { walk.turn(g, c); };
    };
    game.play(setup);
    install_frontend(nullptr);
    CONTROLMETHOD = old_control;
    walk.count_answers();
    out.arrived = walk.arrived;
    out.failure = walk.failure.empty() ? "out of time, or destroyed" : walk.failure;
    out.blocked = walk.blocked;
    const std::string crash = I18N_MSGSTRING("ProcessMovement", "Crash");
    const size_t a = crash.find("#1"), b = crash.find("#2");
    out.crashes = a != std::string::npos && b != std::string::npos && b > a
                      ? lines_with(fe.transcript(), crash.substr(a + 2, b - a - 2))
                      : 0;
    out.menu_script_failed = fe.failed();
    out.script_failure = fe.failure();
    return out;
}

class MapWays : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MapWays, EveryShopDesignWalksToTheEnemyByThePlayersCommands) {
    HeadlessGame game;
    const std::vector<int32_t> styles = game.map_styles();
    ASSERT_FALSE(styles.empty());
    const std::vector<Design> designs = shop_designs(game);
    std::vector<std::string> everyone;
    std::string flyer;
    std::set<int> modes;
    for (const Design& d : designs) {
        everyone.push_back(d.name);
        modes.insert(d.mode);
        if (d.mode == MM_FLY && flyer.empty()) flyer = d.name;
    }
    // The shop's designs walk, roll, skim and fly.
    ASSERT_EQ(modes, (std::set<int>{MM_WALK, MM_ROLL, MM_SKIM, MM_FLY}));
    const uint32_t first_seed = GetParam() * SEEDS_PER_TEST + 1;
    int blocked = 0, downed = 0;
    for (bool by_menu : {true, false})
        for (int32_t style : styles)
            for (const Design& d : designs)
                for (uint32_t seed = first_seed; seed < first_seed + SEEDS_PER_TEST; ++seed) {
                    const Outcome r = walk_one(game, style, seed, d.name,
                                               d.name == flyer ? "" : flyer, everyone, by_menu);
                    blocked += r.blocked;
                    // A flyer that cannot stop goes on after every turn, and crashes into
                    // a wall that stands in its way: in corridors it cannot turn a corner.
                    const bool downed_by_walls =
                        !r.arrived && d.cannot_stop_in_air && r.walls_in_the_air && r.crashes > 0;
                    downed += downed_by_walls;
                    EXPECT_TRUE(r.arrived || downed_by_walls)
                        << (by_menu ? "action menu" : "walking keys") << ", style " << style
                        << ", seed " << seed << ": " << d.name << " from " << r.start_x << ","
                        << r.start_y << ": " << r.failure;
                    EXPECT_FALSE(r.menu_script_failed)
                        << d.name << " style " << style << " seed " << seed << " " << by_menu
                        << ": " << r.script_failure << " " << r.failure;
                }
    RecordProperty("blocked_answers", blocked);
    RecordProperty("flyers_downed_by_walls", downed);
}

// The fewest steps a lone gear of the design takes from X, Y into the area, by the move
// rules' own test of each step; 0 when it cannot get there.
int steps_into(GAMEBOARD* gb, GEAR* design, int X, int Y, const BoardArea& area) {
    GEAR* g = CLONEGEAR(design);
    GEARUP(g);
    SETNATT(g, NAG_LOCATION, NAS_X, X);
    SETNATT(g, NAG_LOCATION, NAS_Y, Y);
    int found = 0;
    if (!ISOBSTACLE(gb, g, gb->MAP(X, Y).TERR)) {
        std::vector<int> dist(size_t(XMAX) * YMAX, -1);
        auto at_tile = [&](int x, int y) -> int& { return dist[size_t(y - 1) * XMAX + x - 1]; };
        std::vector<std::pair<int, int>> open{{X, Y}};
        at_tile(X, Y) = 0;
        for (size_t i = 0; i < open.size() && !found; ++i) {
            const auto [x, y] = open[i];
            if (x >= area.X1 && x <= area.X2 && y >= area.Y1 && y <= area.Y2) {
                found = at_tile(x, y);
                break;
            }
            SETNATT(g, NAG_LOCATION, NAS_X, x);
            SETNATT(g, NAG_LOCATION, NAS_Y, y);
            for (const Step& s : ANGDIR) {
                const int nx = x + s.X, ny = y + s.Y;
                if (!ONTHEMAP(nx, ny) || at_tile(nx, ny) >= 0 || ISBLOCKED(g, gb, nx, ny)) continue;
                at_tile(nx, ny) = at_tile(x, y) + 1;
                open.emplace_back(nx, ny);
            }
        }
    }
    DISPOSEGEAR(g);
    return found;
}

// Woods, water and wreckage stop wheels but not legs: on every map style they lie in
// patches a wheeled unit goes round, not strewn over the board as a maze, so that its
// way from its own side's corner to the other side's is on the whole hardly longer than
// a walking unit's. (Woods strewn over the open country's whole middle sent the wheels
// up to six times as far, and a player met "The way is blocked." at every turn.)
TEST(MapWays, WheelsGoNoFartherThanLegsOnTheWhole) {
    HeadlessGame game;
    GEAR* walker = nullptr;
    GEAR* wheels = nullptr;
    for (GEAR* d : game.designs()) {
        GEAR* probe = CLONEGEAR(d);
        GEARUP(probe);
        const int mode = static_cast<int>(NATTVALUE(probe, NAG_ACTION, NAS_MOVEMODE));
        if (mode == MM_WALK && !walker) walker = d;
        if (mode == MM_ROLL && !wheels) wheels = d;
        DISPOSEGEAR(probe);
    }
    ASSERT_TRUE(walker && wheels);
    const BoardArea home = team_corner(NAV_DEFPLAYERTEAM), other = team_corner(NAV_DEFENEMYTEAM);
    for (int32_t style : game.map_styles()) {
        double ratios = 0;
        int starts = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            seed_general_source(seed);
            GEAR* scene = NEWGEAR(nullptr);
            scene->G = GG_SCENE;
            scene->STAT[STAT_MAPGENERATOR] = static_cast<int16_t>(style);
            GAMEBOARD* gb = RANDOMMAP(scene);
            for (int x = home.X1 + 2; x <= home.X2; x += 5)
                for (int y = home.Y1 + 2; y <= home.Y2; y += 5) {
                    const int rolled = steps_into(gb, wheels, x, y, other);
                    const int walked = steps_into(gb, walker, x, y, other);
                    if (rolled == 0 || walked == 0) continue;
                    ratios += double(rolled) / walked;
                    ++starts;
                }
            DISPOSEMAP(gb); // with its scene
        }
        ASSERT_GT(starts, 0) << "style " << style;
        EXPECT_LE(ratios / starts, 1.1) << "style " << style << ": wheels' way to a walker's";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MapWays, ::testing::Range(0u, 4u), [](const auto& info) {
    const uint32_t first = info.param * SEEDS_PER_TEST + 1;
    return "seeds" + std::to_string(first) + "to" + std::to_string(first + SEEDS_PER_TEST - 1);
});

} // namespace
} // namespace zk
