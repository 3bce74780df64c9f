// Battles between two AI sides with no front end, started as the programs start: every
// map style a player can choose, a few fixed seeds each.
#include "tests/support/battle_runner.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using testing::BattleResult;
using testing::BattleSetup;
using testing::HeadlessGame;

std::string describe(const BattleSetup& s, const BattleResult& r) {
    return "style " + std::to_string(s.map_style) + " seed " + std::to_string(s.seed) +
           ": outcome " + std::to_string(r.outcome) + " at " + std::to_string(r.clock) +
           (r.capped ? " (capped)" : "") + ", left " + std::to_string(r.team1_left) + " v " +
           std::to_string(r.team2_left);
}

// Each battle ends (one side has no active master left, or the cap stops it) and the
// same seed plays the same battle to the same second. One seed a test, so that the
// seeds run side by side.
class HeadlessBattle : public ::testing::TestWithParam<uint32_t> {};

TEST_P(HeadlessBattle, EveryMapStyleEndsAndRepeatsFromItsSeed) {
    HeadlessGame game;
    const std::vector<int32_t> styles = game.map_styles();
    ASSERT_FALSE(styles.empty());
    const uint32_t seed = GetParam();
    for (int32_t style : styles) {
        BattleSetup setup;
        setup.map_style = style;
        setup.seed = seed;
        setup.mecha_per_side = 3;
        setup.cap = 4 * 3600;
        const BattleResult first = game.play(setup);
        const std::string what = describe(setup, first);
        SCOPED_TRACE(what);
        if (first.capped)
            EXPECT_EQ(first.clock, setup.cap);
        else
            EXPECT_TRUE(first.team1_left == 0 || first.team2_left == 0);
        EXPECT_LE(first.clock, setup.cap);
        const int16_t by_count = first.team2_left == 0 && first.team1_left > 0   ? 1
                                 : first.team1_left == 0 && first.team2_left > 0 ? -1
                                                                                 : 0;
        EXPECT_EQ(first.outcome, by_count);
        const BattleResult again = game.play(setup);
        EXPECT_TRUE(first.same_battle(again)) << describe(setup, again);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, HeadlessBattle, ::testing::Values(11u, 12u, 13u));

} // namespace
} // namespace zk
