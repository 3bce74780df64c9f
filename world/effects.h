// Effect requests and the four processors that carry them out (attack damage, status
// effects, healing, overload), the flourishes of unarmed attacks, and the wear that
// attacks and accidents leave on the terrain.
#pragma once

#include "core/gears.h"
#include "world/board.h"
#include "world/defence.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int16_t FX_DODAMAGE = 0;
constexpr int16_t FX_CAUSESTATUSFX = 1;
constexpr int16_t FX_DOHEALING = 2;
constexpr int16_t FX_OVERLOAD = 3;

constexpr int16_t MOSMEASURE = 5;
constexpr int16_t NON_WEAPON_MOS_PENALTY = 2;
constexpr int16_t CRITHITMINTAR = 25;

// Martial-arts tricks, indexed 1..NUM_FUNKY_THINGS (entry 0 unused).
constexpr int16_t NUM_FUNKY_THINGS = 10;
constexpr int16_t NUMFMABASE = 10;
constexpr int16_t FT_HEROIC = 1;
constexpr int16_t FT_ZEN = 2;
constexpr int16_t FT_SNAKE = 10;
extern const int16_t FT_COST[NUM_FUNKY_THINGS + 1];
extern const char* const FT_AA[NUM_FUNKY_THINGS + 1];

struct EFFECTREQUEST {
    std::string FXNAME;
    int16_t FXTYPE = -1;
    GEAR* ORIGINATOR = nullptr;
    GEAR* ATTACKER = nullptr;
    GEAR* WEAPON = nullptr;
    GEAR* TARGET = nullptr;
    int16_t TX = 0;
    int16_t TY = 0;
    int16_t FXDICE = 0;
    int16_t FXOPTION = 0;
    int16_t FXSKILL = 0;
    int16_t FXMOD = 0;
    ATTACKFLAGS AF;
    std::string FXDESC;
};

void INVOKEEFFECT(GAMEBOARD* GB, EFFECTREQUEST EREQ);
void PROCESSATTACKEFFECT(GAMEBOARD* GB, EFFECTREQUEST AREQ);
void PROCESSSTATUSEFFECT(GAMEBOARD* GB, EFFECTREQUEST EREQ);
void PROCESSHEALINGEFFECT(GAMEBOARD* GB, EFFECTREQUEST EREQ);
void PROCESSOVERLOADEFFECT(GAMEBOARD* GB, EFFECTREQUEST EREQ);
void FUNKYMARTIALARTS(GAMEBOARD* GB, EFFECTREQUEST& AREQ);
void DESTROYTERRAIN(GAMEBOARD* GB, int X, int Y);
void SCENERYCHEWING(GAMEBOARD* GB, int X, int Y, int DC, bool ACCIDENT, const std::string& ATAT);

} // namespace zk
