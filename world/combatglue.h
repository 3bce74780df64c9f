// Between the rules and the front end: attacks, effect strings and explosions are
// resolved and then their report is played back step by step; and the game clock,
// which queues the clock triggers and runs the slow bodily processes of the world.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int16_t NUM_DISFUNCTION = 12;
// Side effects of cyberware, indexed 1..NUM_DISFUNCTION (entry 0 unused).
extern const int16_t DIS_INDEX[NUM_DISFUNCTION + 1];
extern const int16_t DIS_COST[NUM_DISFUNCTION + 1];
constexpr int16_t STAMINA_CHANCE = 30;

// ATTACKER is the attacking master, WEAPON its weapon or limb.
void ATTACKERFRONTEND(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* WEAPON, int X, int Y, int Z,
                      int16_t ATOP);
void ATTACKERFRONTEND(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* WEAPON, GEAR* TARGET, int16_t ATOP);
void EFFECTFRONTEND(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, const std::string& FX_STRING,
                    const std::string& FX_DESC);
void RANDOMEXPLOSION(GAMEBOARD* GB);

// One second passes; DOSTATUS lets status effects act.
void ADVANCEGAMECLOCK(GAMEBOARD* GB, bool DOSTATUS);
// TIME seconds pass without status effects.
void QUICKTIME(GAMEBOARD* GB, int32_t TIME);

bool DISPLAYANNOUNCEMENTS(int16_t N);
void DISPLAY_EFFECT_HISTORY(GAMEBOARD* GB);
void STATUSEFFECTCHECK(GAMEBOARD* GB);
void REGENERATIONCHECK(GEAR* LIST);
void CYBERNETICSCHECK(GEAR* PC);
void REDUCEOVERLOAD(GAMEBOARD* GB);

} // namespace zk
