// Random numbers: the general source (seedable through ZK_SEED), the reproducible
// generator RNDX, open-ended dice and step rolls, and a cosmetic source that never
// disturbs gameplay sequences.
#pragma once

#include <cstdint>

namespace zk {

// General source: a whole number from 0 to n - 1 (0 when n < 1).
int Random(int n);
// General source: the sum of count draws of Random(sides). Up to a few dozen draws it
// makes them one by one, as a caller's loop would; a larger count takes the same
// distribution in a time that does not grow with it (how many draws show each face).
int64_t random_sum(int64_t count, int sides);
// Reseeds the general source: from ZK_SEED when set, else from the clock.
void randomize_general_source();
void seed_general_source(uint32_t seed);

// The reproducible generator. RNDX takes N from 1 to 65536; N < 1 gives 0 and a larger N
// counts as 65536, so that no argument divides by zero or rejects for ever.
void SET_RNDX(uint32_t seed);
void INIT_RNDX();
uint16_t RNDX(int N);

// Open-ended dice: a roll of the top face adds another roll. Sizes below 2 count as 2.
int16_t DICE(int die);
int16_t DICERNDX(int die);
// Step rolls: each ten steps roll one full row of the step table, the rest one partial row.
int16_t ROLLSTEP(int steps);
int16_t ROLLSTEPRNDX(int steps);

// Cosmetic randomness (title animation, menu colours): a separate source.
int cosmetic_random(int n);

// While one lives, the general source draws from the cosmetic one, so that a picture
// built with gameplay routines (the title's random battlefield, a portrait choice)
// leaves the gameplay sequence exactly where it was.
class CosmeticDraws {
  public:
    CosmeticDraws();
    ~CosmeticDraws();
    CosmeticDraws(const CosmeticDraws&) = delete;
    CosmeticDraws& operator=(const CosmeticDraws&) = delete;
};

// Start-up of the random module: seeds both general sources, then RNDX from the general one.
void random_init();

} // namespace zk
