// Script values and macros: reading one prefix-form value expression off the front
// of a script line, the value words and their supporting routines, and the expansion
// of command and value macros.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

struct StandardFunction {
    const char* name;
    int params;
};
// How many argument expressions a value word takes, used when taking macro parameters.
extern const StandardFunction STANDARD_FUNCTIONS[];

int32_t SCRIPTVALUE(std::string& EVENT, GAMEBOARD* GB, GEAR* SOURCE);
void INITIATEMACRO(std::string& EVENT, const std::string& MACRO);

int16_t NUMPCMEKS(GAMEBOARD* GB);
int32_t CALCULATE_THREAT_POINTS(int32_t LEVEL, int32_t PERCENT);
int32_t CALCULATE_REWARD_VALUE(GAMEBOARD* GB, int32_t THREAT, int32_t PERCENT);
std::string SCENENAME(GAMEBOARD* GB, int32_t ID);

int32_t FINDRANDOMMEKID(GAMEBOARD* GB, int32_t TEAM);
int32_t FINDRANDOMPILOTID(GAMEBOARD* GB, int32_t TEAM);
int32_t FINDROOTUID(GAMEBOARD* GB, int32_t UID);
int32_t FINDFACMEM(int32_t FID, GAMEBOARD* GB, GEAR* SCENE);
int32_t FINDFACSCENE(int32_t FID, GEAR* SCENE);
int32_t FINDHOSTILEFACTIONS(GAMEBOARD* GB, GEAR* SOURCE);
int16_t FINDPCSCALE(GAMEBOARD* GB);
int32_t SV_RANGE(GAMEBOARD* GB, int32_t UID1, int32_t UID2);
int32_t SV_PCSKILLVAL(GAMEBOARD* GB, int SKILL);

} // namespace zk
