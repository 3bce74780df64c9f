// Weapon readiness: whether a weapon or limb may attack now, its firing arc and reach,
// the spending of a shot, the skill an attack rolls and the modifiers to that roll.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int16_t PENALTYPERSCALE = 4;
constexpr int16_t PENALTYPERDEPTH = 5;
constexpr int16_t CLICKSPERPENALTY = 20;
constexpr int16_t STOPPENALTY = 3;
constexpr int16_t IMMOBILEPENALTY = 15;
constexpr int16_t STOPBONUS = 3;
constexpr int16_t RUNPENALTY = 3;
constexpr int16_t UNDERWATERATTACKPENALTY = 3;
constexpr int16_t FLYINGPENALTY = 3;
constexpr int16_t HIGHGROUNDBONUS = 1;
constexpr int16_t LONGRANGEPENALTY = 3;
constexpr int16_t SHORTRANGEBONUS = 2;
constexpr int16_t HAS_MINIMUM_RANGE = 6;

// Seconds a weapon (or limb, or thrown item) needs to recharge after an attack with
// attack option ATOP (0 a single shot, n > 0 a burst of n + 1).
int16_t RECHARGETIME(GEAR* ATTACKER, int16_t ATOP);

bool READYTOFIRE(GAMEBOARD* GB, GEAR* USER, GEAR* WEAPON, bool CHECKFORM, bool CHECKAMMO,
                 bool CHECKTIME);
bool READYTOFIRE(GAMEBOARD* GB, GEAR* USER, GEAR* WEAPON);
bool INGENERALINVENTORY(GEAR* PART);
bool MUSTBETHROWN(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, int TX, int TY);

bool ARCCHECK(int X0, int Y0, int D0, int X1, int Y1, int A);
bool ARCCHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, int X, int Y);
bool ARCCHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, GEAR* TARGET);
bool RANGECHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, int X, int Y, int Z);
bool RANGECHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, GEAR* TARGET);
bool RANGEARCCHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, int X, int Y, int Z);
bool RANGEARCCHECK(GAMEBOARD* GB, GEAR* MASTER, GEAR* WEAPON, GEAR* TARGET);

// Spends the shot (ammunition and recharge); AMMO gets the magazine used, ATOP shrinks
// to the shots left. False when the weapon cannot fire.
bool CLEARATTACK(GAMEBOARD* GB, GEAR* ATTACKER, GEAR*& AMMO, int16_t& ATOP);
int16_t ATTACKSKILLNEEDED(GEAR* ATTACKER);
int16_t FIRING_WEIGHT(GEAR* WEAPON, int16_t ATOP);
int16_t FIRING_WEIGHT_LIMIT(GEAR* USER);
int16_t CALCTOTALMODIFIERS(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int16_t ATOP,
                           const std::string& ATAT);

// Hands the gear rules the world's recharge time and board clock.
void readiness_init();

} // namespace zk
