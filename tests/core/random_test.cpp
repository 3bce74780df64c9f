#include "core/buildinfo.h"
#include "core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace zk {
namespace {

// The release flavour keeps the per-draw trace lines out of the test output.
class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildInfo info;
        info.flavour = Flavour::Release;
        set_build_info(info);
    }
    void TearDown() override { set_build_info(BuildInfo{}); }
};

struct RndxSequence {
    uint32_t seed;
    int n;
    std::vector<uint16_t> expected;
};

TEST_F(RandomTest, RndxFollowsItsRecurrenceFromTheSeed) {
    const RndxSequence cases[] = {
        {0, 6, {0, 3, 4, 0, 3, 3, 3, 5}},
        {12345, 100, {50, 48, 59, 99, 68, 99, 43, 6}},
        {8049, 1000, {529, 465, 982, 844, 27, 399, 381, 325}},
        {0, 65536, {1890, 27861, 26872, 4200}},
        // 40000 rejects every draw of 40000 or more: the fifth value is drawn twice.
        {0, 40000, {1890, 27861, 26872, 4200, 28215, 2649}},
    };
    for (const auto& c : cases) {
        SET_RNDX(c.seed);
        std::vector<uint16_t> got;
        for (size_t i = 0; i < c.expected.size(); ++i)
            got.push_back(RNDX(c.n));
        EXPECT_EQ(got, c.expected) << "seed " << c.seed << " n " << c.n;
    }
}

TEST_F(RandomTest, RndxOfOneIsZeroButAdvances) {
    SET_RNDX(0);
    EXPECT_EQ(RNDX(1), 0);
    EXPECT_EQ(RNDX(6), 3);
}

TEST_F(RandomTest, RndxOutOfRangeArgumentsNeitherFailNorHang) {
    SET_RNDX(0);
    EXPECT_EQ(RNDX(0), 0);
    EXPECT_EQ(RNDX(-5), 0);
    EXPECT_EQ(RNDX(1 << 20), 26872); // counts as 65536: the third raw value
}

TEST_F(RandomTest, SeededDiceReplay) {
    auto run = [] {
        SET_RNDX(777);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(RNDX(20));
            out.push_back(DICERNDX(6));
            out.push_back(ROLLSTEPRNDX(i));
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(RandomTest, GeneralSourceFollowsZkSeed) {
    auto draws = [] {
        randomize_general_source();
        std::vector<int> out;
        for (int i = 0; i < 20; ++i)
            out.push_back(Random(1000));
        return out;
    };
    setenv("ZK_SEED", "4242", 1);
    const auto first = draws();
    EXPECT_EQ(first, draws());
    setenv("ZK_SEED", "4243", 1);
    EXPECT_NE(first, draws());
    setenv("ZK_SEED", "12345", 1);
}

TEST_F(RandomTest, CosmeticDrawsLeaveTheGeneralSequenceAlone) {
    seed_general_source(99);
    const int a = Random(1 << 30);
    const int b = Random(1 << 30);
    seed_general_source(99);
    EXPECT_EQ(Random(1 << 30), a);
    for (int i = 0; i < 10; ++i)
        cosmetic_random(100);
    EXPECT_EQ(Random(1 << 30), b);
}

TEST_F(RandomTest, RandomStaysInRange) {
    seed_general_source(5);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
    for (int i = 0; i < 1000; ++i) {
        const int r = Random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
    }
}

// A sum of draws: a few are drawn one by one, exactly as a loop of Random would; many
// keep the sum's mean, spread and bounds in a time that does not grow with the count.
TEST_F(RandomTest, SumsOfDrawsKeepTheirDistribution) {
    seed_general_source(77);
    const int64_t small = random_sum(20, 10);
    seed_general_source(77);
    int64_t loop = 0;
    for (int i = 0; i < 20; ++i)
        loop += Random(10);
    EXPECT_EQ(small, loop);
    EXPECT_EQ(random_sum(0, 10), 0);
    EXPECT_EQ(random_sum(5, 1), 0);

    struct Case {
        int64_t count;
        int sides;
    } cases[] = {{33, 10}, {6553, 10}, {1000000, 4}, {40, 2}};
    for (const Case& c : cases) {
        const int samples = 4000;
        double sum = 0, squares = 0;
        for (int i = 0; i < samples; ++i) {
            const int64_t v = random_sum(c.count, c.sides);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, c.count * (c.sides - 1));
            sum += double(v);
            squares += double(v) * double(v);
        }
        const double mean = sum / samples;
        const double variance = squares / samples - mean * mean;
        const double want_mean = double(c.count) * (c.sides - 1) / 2.0;
        const double want_var = double(c.count) * (double(c.sides) * c.sides - 1) / 12.0;
        // Four standard errors of the mean; the variance within a tenth.
        EXPECT_NEAR(mean, want_mean, 4 * std::sqrt(want_var / samples)) << c.count;
        EXPECT_NEAR(variance, want_var, want_var / 10) << c.count;
    }
}

// An open-ended die never totals a multiple of its size (each top face rolls again), and
// over many rolls it passes its size.
TEST_F(RandomTest, DiceAreOpenEnded) {
    struct Case {
        int die;
        int size;
    };
    const Case cases[] = {{6, 6}, {4, 4}, {2, 2}, {1, 2}, {0, 2}, {-4, 2}};
    for (bool seeded : {false, true}) {
        seed_general_source(11);
        SET_RNDX(11);
        for (const auto& c : cases) {
            int highest = 0;
            for (int i = 0; i < 3000; ++i) {
                const int r = seeded ? DICERNDX(c.die) : DICE(c.die);
                ASSERT_GE(r, 1);
                ASSERT_NE(r % c.size, 0) << "die " << c.die << " rolled " << r;
                highest = std::max(highest, r);
            }
            EXPECT_GT(highest, c.size) << "die " << c.die;
        }
    }
}

// A step roll is the sum of its row's open-ended dice in table order, so with the same
// seed it equals those dice rolled one by one.
TEST_F(RandomTest, StepRollsUseTheirRows) {
    struct Case {
        int steps;
        std::vector<int> dice;
    };
    const Case cases[] = {
        {1, {4}},      {2, {6}},       {5, {12}},         {6, {6, 8}},
        {9, {10, 10}}, {10, {10, 12}}, {11, {10, 12, 4}}, {23, {10, 12, 10, 12, 8}},
    };
    for (const auto& c : cases) {
        for (uint32_t seed = 0; seed < 200; ++seed) {
            SET_RNDX(seed);
            const int rolled = ROLLSTEPRNDX(c.steps);
            SET_RNDX(seed);
            int summed = 0;
            for (int die : c.dice)
                summed += DICERNDX(die);
            ASSERT_EQ(rolled, summed) << "steps " << c.steps << " seed " << seed;
        }
    }
    EXPECT_EQ(ROLLSTEP(0), 0);
    EXPECT_EQ(ROLLSTEP(-7), 0);
    EXPECT_EQ(ROLLSTEPRNDX(0), 0);
}

} // namespace
} // namespace zk
