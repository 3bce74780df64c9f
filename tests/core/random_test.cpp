#include "core/buildinfo.h"
#include "core/random.h"

#include <gtest/gtest.h>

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
