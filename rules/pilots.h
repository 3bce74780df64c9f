// Pilots and what the rules ask of an actor: who pilots a master, whether it can act,
// skill values, reaction time, names shown for pilots and lancemates, experience and
// skill training, and the repair skill and paid repair of a part.
#pragma once

#include "core/gears.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int16_t XPA_ATTACKHIT = 2;
constexpr int16_t XPA_PERMOS = 3;
constexpr int16_t XPA_DESTROYMASTER = 45;
constexpr int16_t XPA_DESTROYTHING = 1;
constexpr int16_t XPA_AVOIDATTACK = 3;
constexpr int16_t XPA_GOODREPAIRJOB = 4;
constexpr int16_t XPA_GOODCHAT = 1;
constexpr int16_t XPA_SK_CRITICAL = 2;
constexpr int16_t XPA_SK_BASIC = 1;
constexpr int16_t XPA_SK_USEREPAIR = 3;
constexpr int16_t CHAT_EXPERIENCE_TARGET = 20;
constexpr int16_t REPAIR_CRITFAILURE = -1;
constexpr int16_t REPAIR_FAILURE = 0;
constexpr int16_t REPAIR_SUCCESS = 1;
constexpr int16_t MINIMUM_INITIATIVE = 6;
constexpr int16_t PCC_MEMO = 1;
constexpr int16_t PCC_EMAIL = 2;
constexpr int16_t PCC_COMM = 3;
constexpr int16_t PCC_PHONE = 3;
constexpr int16_t PCC_NEWS = 5;
constexpr int16_t NUMREPAIRSKILLS = 6;
// The skills that repair things, in the order the repair menus list them (index 0 unused).
constexpr int16_t REPAIRSKILLINDEX[NUMREPAIRSKILLS + 1] = {0, 15, 16, 20, 22, 23, 24};
constexpr int16_t NO_REPAIR_SKILL = 32766; // also PITFIX's answer for a missing gear

// The ability messages (GameData/ability.txt), loaded by the ability module at start-up.
extern SATT* ABILITY_MESSAGES;
// The text of a key of the ability messages; empty when the key is missing.
std::string ability_message(const std::string& key);
void ability_init();
void ability_fini();

GEAR* LOCATEPILOT(GEAR* MECHA);
bool GEAROPERATIONAL(GEAR* MEK);
bool GEARACTIVE(GEAR* MEK);
int16_t SKILLVALUE(GEAR* MASTER, int SKILL);
int16_t REACTIONTIME(GEAR* MASTER);
std::string PILOTNAME_ORG(GEAR* PART);
std::string PILOTNAME(GEAR* PART);
// BOARD_GEARS is the board's gear list (nil without a board), where the assigned
// pilot is looked up by name.
std::string LANCEMATEMENUNAME(GEAR* BOARD_GEARS, GEAR* M);
void DOLEEXPERIENCE(GEAR* MEK, int32_t XPV);
void DOLEEXPERIENCE(GEAR* MEK, GEAR* TARGET, int32_t XPV);
void DOLEEXPERIENCEFROMTARGET(GEAR* MEK, GEAR* TARGET, int32_t XPV);
bool DOLESKILLEXPERIENCE(GEAR* MEK, int SKILL, int32_t XPV);
int16_t REPAIRSKILLNEEDED(GEAR* PART);
int16_t PITFIX(GEAR* PART, GEAR* FIXER);
bool HASPCOMMCAPABILITY(GEAR* MASTER, int C);
bool HASTALENT(GEAR* MASTER, int T);
int16_t LANCEMATEPOINTS(GEAR* MASTER);
int16_t SKILLRANK(GEAR* MASTER, int SKILL);
bool HASSKILL(GEAR* MASTER, int SKILL);

} // namespace zk
