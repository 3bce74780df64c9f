// Battles between two AI sides with no front end, started as the programs start: every
// map style a player can choose, a few fixed seeds each.
#include "tests/support/battle_runner.h"

#include <gtest/gtest.h>

#include <tuple>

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
// same seed plays the same battle to the same second. A test takes one seed and every
// other map style, so that the tests run side by side.
class HeadlessBattle : public ::testing::TestWithParam<std::tuple<uint32_t, size_t>> {};

TEST_P(HeadlessBattle, EveryMapStyleEndsAndRepeatsFromItsSeed) {
    HeadlessGame game;
    const std::vector<int32_t> styles = game.map_styles();
    ASSERT_FALSE(styles.empty());
    const auto [seed, half] = GetParam();
    for (size_t i = half; i < styles.size(); i += 2) {
        const int32_t style = styles[i];
        BattleSetup setup;
        setup.map_style = style;
        setup.seed = seed;
        setup.mecha_per_side = 3;
        setup.cap = 2 * 3600;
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

INSTANTIATE_TEST_SUITE_P(Seeds, HeadlessBattle,
                         ::testing::Combine(::testing::Values(11u, 12u, 13u),
                                            ::testing::Values(size_t{0}, size_t{1})),
                         [](const auto& info) {
                             return "seed" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == 0 ? "_odd" : "_even") + "_styles";
                         });

} // namespace
} // namespace zk
