// An AI-against-AI battle with no front end, for the CI test and the benchmark (and for
// any test that needs a battle played through by the real rules): the programs'
// start-up without a screen, a random map of a given style, a number of mecha a side
// from the shipped designs with random pilots, both sides under the tactical AI, and a
// cap in game seconds. The same seed gives the same battle.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zk::testing {

struct BattleSetup {
    int32_t map_style = 0;  // the random-map recipe number (a scene's map generator)
    int mecha_per_side = 4; // teams 1 and 2
    // Designs by name for a side, deployed in this order (the first is the one its side
    // gathers around) instead of mecha_per_side random ones.
    std::vector<std::string> team1, team2;
    int32_t cap = 36000; // game seconds: the battle is stopped at this clock at the latest
    uint32_t seed = 1;   // the general random source starts from it
    // After both sides are deployed and the runner's services are in place, before the
    // first tick: add lance mates or soldiers, change orders or equipment, wrap a service
    // of play_services() (they are given back after the battle).
    std::function<void(CAMPAIGN* camp)> prepare;
    // After the last tick, before the board is freed.
    std::function<void(CAMPAIGN* camp)> inspect;
};

struct BattleResult {
    int16_t outcome = 0; // 1 team 1 won, -1 team 2 won, 0 a draw (the cap gives one)
    bool capped = false; // the cap stopped it
    int32_t clock = 0;   // the game clock at the end
    int team1_left = 0;  // active masters of each side at the end
    int team2_left = 0;
    double loop_seconds = 0;     // wall time of the combat loop alone
    double loop_cpu_seconds = 0; // its processor time (what a busy machine does not stretch)
    // The same battle: everything but the wall time.
    bool same_battle(const BattleResult& o) const {
        return outcome == o.outcome && capped == o.capped && clock == o.clock &&
               team1_left == o.team1_left && team2_left == o.team2_left;
    }
};

// The game started as the programs start it, but with no front end, and finished when
// this goes. One at a time; the configuration folder is a temporary one.
class HeadlessGame {
  public:
    // DATA_FOLDER (when given) becomes the working folder for the game's lifetime.
    explicit HeadlessGame(const std::string& data_folder = "");
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    BattleResult play(const BattleSetup& setup);
    // The map styles a player can choose (the recipes with a name), in file order.
    std::vector<int32_t> map_styles() const;
    // Every shipped mecha design, as the shop offers them (Design/ files in order).
    const std::vector<GEAR*>& designs() const { return mecha_; }

  private:
    std::string old_folder_;
    std::string config_;
    GEAR* designs_ = nullptr;  // every shipped mecha design, owned
    std::vector<GEAR*> mecha_; // the same, to pick from
};

} // namespace zk::testing
