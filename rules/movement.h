// The movement model: how fast a master gear moves in each move mode, which move
// orders are legal, how long a tile or a jump takes and which mode a gear starts in.
#pragma once

#include "core/gears.h"
#include "rules/ruledefs.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int16_t MINWALKSPEED = 20;
constexpr int16_t MINFLIGHTSPEED = 150;
constexpr int16_t MINJUMPSPEED = 30;
constexpr int16_t CLICKSPERROUND = 60;
constexpr int16_t MINCPH = 2;
constexpr int16_t SPEEDLIMIT = 50;
constexpr int16_t OCSPEEDLIMIT = 20;
constexpr int16_t JUMP_RECHARGE_TIME = 100;
constexpr int16_t THRUST_PER_WING = 80;
constexpr int16_t CHARATHRUSTPERWING = 90;
constexpr int16_t OVERCHARGE_THRUST = 125;
constexpr int16_t ZOAWALKBONUS = 20;
constexpr int16_t TMWALKSPEED = 240;
constexpr int16_t TMROLLSPEED = 360;
constexpr int16_t CHARWALKMULTIPLIER = 4;
constexpr int16_t CHARROLLMULTIPLIER = 5;

extern const char* const MOVEMODENAME[NUMMOVEMODE + 1]; // [0] is empty
extern const int16_t FORMXMODE[NUMFORM][NUMMOVEMODE + 1];
extern const int16_t FORMSPEEDLIMIT[NUMFORM][NUMMOVEMODE + 1];
extern const int16_t MSYSXMODE[NUMMOVESYS + 1][NUMMOVEMODE + 1];

int16_t BASEMOVERATE(GEAR* MASTER, int MOVEMODE);
int16_t BASEMOVERATE(GEAR* MASTER);
int16_t ADJUSTEDMOVERATE(GEAR* MASTER, int MOVEMODE, int MOVEORDER);
int16_t SPEEDOMETER(GEAR* MASTER);
int16_t CPHMOVERATE(GEAR* MASTER, int MAPSCALE);
int16_t JUMPTIME(GEAR* MASTER);
bool MOVELEGAL(GEAR* MEK, int MOVEMODE, int MOVEACTION, int32_t COMTIME);
bool MOVELEGAL(GEAR* MEK, int MOVEACTION, int32_t COMTIME);
bool HASATLEASTONEVALIDMOVEMODE(GEAR* MEK);
void GEARUP(GEAR* MEK);
std::string MOVEDESC(GEAR* MASTER, int MM);

int32_t COUNTTHRUSTPOINTS(GEAR* MASTER, int MM, int SCALE);
int16_t NEEDEDLEGPOINTS(GEAR* MEK);
int16_t NEEDEDWHEELPOINTS(GEAR* MEK);
int32_t FLIGHTTHRUST(GEAR* MEK);
int32_t OVERCHARGEBONUS(GEAR* MASTER);

int16_t CALCWALK(GEAR* MEK);
int16_t CALCROLL(GEAR* MEK);
int32_t CALCSKIM(GEAR* MEK);
int32_t CALCFLY(GEAR* MEK, bool TRUESPEED);
int16_t CALCMAXTURNRATE(GEAR* MEK);

} // namespace zk
