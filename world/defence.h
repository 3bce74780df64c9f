// Defence rolls: the defender's one best answer to an attack roll, tried in a fixed
// order (dodge, countermeasures, shield, interception, parry, resistance, and the two
// talent defences), with the defence flags that an attack allows.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

struct ATTACKFLAGS {
    bool CANTCALLSHOT = false;
    bool CANDODGE = false;
    bool CANBLOCK = false;
    bool CANPARRY = false;
    bool CANRESIST = false;
    bool CANINTERCEPT = false;
    bool CANECM = false;
    std::string ATAT;
};

constexpr int16_t PARRY_BONUS = 3;

// HIROLLMSG holds this one-character text when a defence left the defender drained;
// the attack then records no outcome messages.
inline const std::string DRAIN_MARKER(1, '\0');

// The best defence roll of TMASTER against the attack roll SKROLL; ATTACKER is the
// attacking weapon or limb (nil for explosions and effects). Ties go to the defender.
int16_t ATTEMPTDEFENSES(GAMEBOARD* GB, GEAR* TMASTER, GEAR* ATTACKER, int16_t SKROLL,
                        ATTACKFLAGS AF, std::string& HIROLLMSG);
int16_t ATTEMPTSHIELDBLOCK(GAMEBOARD* GB, GEAR* TMASTER, GEAR* ATTACKER, int16_t SKROLL,
                           GEAR*& DEFGEAR);
int16_t ATTEMPTINTERCEPT(GAMEBOARD* GB, GEAR* TMASTER, GEAR* ATTACKER, int16_t SKROLL,
                         GEAR*& DEFGEAR);
int16_t ATTEMPTPARRY(GAMEBOARD* GB, GEAR* TMASTER, GEAR* ATTACKER, int16_t SKROLL, GEAR*& DEFGEAR);
int16_t ATTEMPTEWBLOCK(GAMEBOARD* GB, GEAR* TMASTER, GEAR* ATTACKER, int16_t SKROLL,
                       GEAR*& DEFGEAR);
int16_t ATTEMPTRESIST(GAMEBOARD* GB, GEAR* TMASTER);

} // namespace zk
