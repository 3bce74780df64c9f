// The vocabulary of the story layer: the attribute groups and values that scripts,
// plots and characters share, and the constants of the script interpreter.
#pragma once

#include <cstdint>

namespace zk {

// Script variables.
constexpr int16_t NAG_SCRIPTVAR = 0;

// Character data.
constexpr int16_t NAG_PERSONAL = 5;
constexpr int16_t NAS_CID = 0;
constexpr int16_t NAS_RETALK = 1;
constexpr int16_t NAS_FACTIONID = 2;

// The player character's stored reaction to a character, slot = that character's CID.
constexpr int16_t NAG_REACTIONSCORE = 6;
// Relations between factions, slot = the other faction's identifier.
constexpr int16_t NAG_FACTIONSCORE = 8;
// A character's standing relationship to the player character (slot 0).
constexpr int16_t NAG_RELATIONSHIP = 10;
constexpr int32_t NAV_ARCHENEMY = -1;
constexpr int32_t NAV_ARCHALLY = 1;
constexpr int32_t NAV_FAMILY = 2;
constexpr int32_t NAV_LOVER = 3;

// Interpreter constants.
constexpr int MAX_PLOTS_PER_STORY = 5;
constexpr int32_t CMD_CHAT = -2;
constexpr int32_t CMD_JOIN = -3;
constexpr int32_t CMD_QUIT = -4;
constexpr int MAX_OLD_GRABBED_GEAR_STACKLEVEL = 512;
constexpr int NUMSTANDARDFUNCTIONS = 15;
inline constexpr const char* NEW_HOME_TYPE1 = "Town !M ";
inline constexpr const char* NEW_HOME_TYPE2 = "Town !M 0";
inline constexpr const char* GARRISON_TEAM_TYPE = "TEAMDATA <ally sd>";

} // namespace zk
