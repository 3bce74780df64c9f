// Attack resolution: one gear attacks with a weapon or limb, from the spending of the
// shot and the choice of attack kind (cloud or drone, swarm, blast, line, direct fire)
// to the requests handed to the attack processor and the clean-up afterwards; and the
// effect strings of items, scripts and status effects.
#pragma once

#include "core/gears.h"
#include "world/board.h"
#include "world/effects.h"

#include <cstdint>
#include <string>

namespace zk {

// X, Y, Z name the target spot when TARGET is nil; with a TARGET its root's place
// counts. ATOP is the attack option, AMOD a modifier added to the roll.
void DOATTACK(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int X, int Y, int Z, int16_t ATOP,
              int16_t AMOD);
// Applies an effect string ("type dice option skill words...") to TARGET.
void HANDLEEFFECTSTRING(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, const std::string& FX_STRING,
                        const std::string& FX_DESC);

EFFECTREQUEST FILLATTACKREQUEST(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int16_t ATOP,
                                int16_t AMOD, const std::string& ATAT);
void ATTACKSINGLETARGET(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int16_t ATOP, int16_t AMOD,
                        const std::string& ATAT);
void DODIRECTFIREATTACK(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int X, int Y, int Z,
                        int16_t ATOP, int16_t AMOD, const std::string& ATAT);
void DOSWARMATTACK(GAMEBOARD* GB, GEAR* ATTACKER, int X, int Y, int16_t ATOP, int16_t AMOD,
                   const std::string& ATAT);
int16_t SWARMRADIUS(GAMEBOARD* GB, GEAR* ATTACKER);
bool MEKISTARGETINRADIUS(GAMEBOARD* GB, GEAR* MEK, GEAR* ATTACKER, GEAR* WEAPON, GEAR* SPOTTER,
                         int X, int Y, int R);
int16_t NUMTARGETSINRADIUS(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* WEAPON, GEAR* SPOTTER, int X, int Y,
                           int R);
void DOBLASTATTACK(GAMEBOARD* GB, GEAR* ATTACKER, int X0, int Y0, int16_t ATOP, int16_t AMOD,
                   const std::string& ATAT);
void DOLINEATTACK(GAMEBOARD* GB, GEAR* ATTACKER, int X, int Y, int Z, int16_t ATOP, int16_t AMOD,
                  const std::string& ATAT);
void DOSTCATTACK(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* AMMO, int X, int Y, int16_t ATOP,
                 int16_t AMOD, const std::string& ATAT);
void POSTATTACKCLEANUP(GAMEBOARD* GB, GEAR* ATTACKER, int TX, int TY, int TZ);

} // namespace zk
