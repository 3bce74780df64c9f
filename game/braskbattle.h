// One Brask battle: difficulty, map and the mecha sent out, an enemy force bought
// for their worth, the battle itself, then survivors, salvage, experience and pay
// back to the unit.
#pragma once

#include "core/gears.h"

#include <cstdint>

namespace zk {

struct CAMPAIGN;

// Difficulty values of the menu.
constexpr int BD_EASY = 1;
constexpr int BD_REGULAR = 3;
constexpr int BD_HARD = 6;
constexpr int BD_SUICIDAL = 10;

// The numbers of a battle, from the difficulty and the summed worth of the mecha
// sent out (clamped to 32 bits before anything is derived from it).
struct BattleNumbers {
    int32_t candidates = 0; // the value the enemy designs are chosen for
    int32_t enemy = 0;      // the point value of the enemy force
};
BattleNumbers battle_numbers(int difficulty, int64_t value);
// Experience per pilot and pay of an outcome (1 won, -1 lost, 0 otherwise).
int32_t battle_experience(int difficulty, int result);
int32_t battle_pay(int32_t enemy, int result);

// Whether every world operation a battle needs is installed.
bool battles_available();

// Runs one battle from the headquarters of the campaign's unit.
void ENTERCOMBAT(CAMPAIGN* CAMP);

} // namespace zk
