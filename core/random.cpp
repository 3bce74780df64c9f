/*
 * Supplies random numbers from three separate states: a general generator, a cosmetic one, and the
 * small RNDX sequence that can be restarted from a known seed. Dice and step rolls are written
 * once as templates and take their draws from either Random or RNDX. random_init seeds the general
 * source first and then draws the RNDX seed from it. The states are plain globals without locking,
 * so calls must not overlap between threads.
 */
#include "core/random.h"

#include "core/buildinfo.h"
#include "core/errmsg.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

namespace zk {

namespace {

uint32_t g_rndx_state = 0;
std::mt19937 g_general;
std::mt19937 g_cosmetic;

constexpr int DIESIZE[5] = {4, 6, 8, 10, 12};
// Row s - 1 tells how many dice of each DIESIZE make up step s: step 7 uses {0, 1, 0, 1, 0}, a d6
// and a d10.
constexpr int DIESTEP[10][5] = {
    {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1},
    {0, 1, 1, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 1, 1, 0}, {0, 0, 0, 2, 0}, {0, 0, 0, 1, 1},
};

// ZK_SEED fixes the general source for tests and replays; it must be a whole number.
bool seed_from_environment(uint32_t& seed) {
    const char* text = std::getenv("ZK_SEED");
    if (!text || !*text) return false;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0') return false;
    // A number above 32 bits keeps only its low 32 bits.
    seed = static_cast<uint32_t>(value);
    return true;
}

uint32_t clock_seed() {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32);
}

int16_t to_int16(long total) {
    return static_cast<int16_t>(std::min<long>(total, INT16_MAX));
}

template <typename Draw> int16_t open_ended(int die, Draw draw) {
    // A one-sided die would show its highest face every time and roll on up to the cap. A d6
    // showing 6, 6 and 3 gives 15.
    if (die < 2) die = 2;
    long total = 0;
    int roll;
    do {
        roll = draw(die) + 1;
        total += roll;
    } while (roll == die && total < INT16_MAX);
    return to_int16(total);
}

template <typename Die> int16_t step_roll(int steps, Die die) {
    long total = 0;
    // Steps above 10 use the last row once per ten: 23 rolls step 10 twice and then step 3. Steps
    // below 1 give 0.
    while (steps >= 1 && total < INT16_MAX) {
        const int row = std::min(steps, 10) - 1;
        for (int size = 0; size < 5; ++size)
            for (int n = 0; n < DIESTEP[row][size]; ++n)
                total += die(DIESIZE[size]);
        steps -= 10;
    }
    return to_int16(total);
}

} // namespace

int Random(int n) {
    if (n < 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(g_general);
}

int64_t random_sum(int64_t count, int sides) {
    if (count < 1 || sides < 2) return 0;
    int64_t sum = 0;
    if (count <= 32) {
        for (int64_t i = 0; i < count; ++i)
            sum += Random(sides);
        return sum;
    }
    // Face v of the die is counted among the draws that showed none of the faces below
    // it: each such draw shows v with chance 1 / (faces left).
    int64_t left = count;
    for (int v = 0; v < sides - 1 && left > 0; ++v) {
        std::binomial_distribution<int64_t> face(left, 1.0 / (sides - v));
        const int64_t n = face(g_general);
        sum += int64_t{v} * n;
        left -= n;
    }
    // The draws left over show the top face. For 100 draws of 3 sides, 35 zeros and 30 ones leave
    // 35 twos, a sum of 100.
    return sum + int64_t{sides - 1} * left;
}

void seed_general_source(uint32_t seed) {
    g_general.seed(seed);
}

void randomize_general_source() {
    uint32_t seed = 0;
    if (!seed_from_environment(seed)) seed = clock_seed();
    seed_general_source(seed);
    // A different stream from the same seed, so cosmetic draws never mirror gameplay ones.
    g_cosmetic.seed(seed ^ 0x9E3779B9u);
}

namespace {
int g_cosmetic_depth = 0;
}

int cosmetic_random(int n) {
    if (n < 1) return 0;
    // Inside a CosmeticDraws scope the two states have traded places.
    std::mt19937& cosmetic = g_cosmetic_depth > 0 ? g_general : g_cosmetic;
    return std::uniform_int_distribution<int>(0, n - 1)(cosmetic);
}

// The two states trade places at the outermost scope only, so nested scopes nest.
CosmeticDraws::CosmeticDraws() {
    // While swapped, Random() and the rolls built on it use the cosmetic state, so the gameplay
    // sequence resumes untouched afterwards. RNDX keeps its own state and is not affected.
    if (g_cosmetic_depth++ == 0) std::swap(g_general, g_cosmetic);
}

CosmeticDraws::~CosmeticDraws() {
    if (--g_cosmetic_depth == 0) std::swap(g_general, g_cosmetic);
}

void SET_RNDX(uint32_t seed) {
    g_rndx_state = seed;
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: set_rndx:" + std::to_string(seed));
}

void INIT_RNDX() {
    SET_RNDX(8049);
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: init_rndx:8049");
}

uint16_t RNDX(int N) {
    const uint32_t n = static_cast<uint32_t>(std::clamp(N, 0, 65536));
    // Values past the last full multiple of n are drawn again, since they would favour low
    // results: for 10 the limit is 65530.
    const uint32_t limit = n == 0 ? 65536 : (65536 / n) * n;
    uint32_t c;
    do {
        // Wraps at 32 bits. This multiplier and odd increment pass through every 32-bit state, so
        // the loop is bound to end. The state advances even when N is 0 or less.
        g_rndx_state = g_rndx_state * 5u + 839988595u;
        c = (g_rndx_state & 0xFFFFu) ^ (g_rndx_state >> 16);
    } while (c >= limit);
    const uint32_t result = n == 0 ? 0 : c % n;
    if (is_debug_build())
        ERRORMESSAGE_FORK("DEBUG: rndx:" + std::to_string(c) + "," + std::to_string(N) + "," +
                          std::to_string(result));
    return static_cast<uint16_t>(result);
}

int16_t DICE(int die) {
    return open_ended(die, Random);
}
int16_t DICERNDX(int die) {
    return open_ended(die, RNDX);
}
int16_t ROLLSTEP(int steps) {
    return step_roll(steps, DICE);
}
int16_t ROLLSTEPRNDX(int steps) {
    return step_roll(steps, DICERNDX);
}

void random_init() {
    INIT_RNDX();
    randomize_general_source();
    // Comes after the general source is seeded, so ZK_SEED settles the RNDX sequence as well.
    SET_RNDX(std::uniform_int_distribution<uint32_t>(0, 4294967294u)(g_general));
}

} // namespace zk
