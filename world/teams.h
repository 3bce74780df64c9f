// Teams and sides, the per-board gear vocabulary, scene lookups and the trigger queue.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int16_t NAV_DEFNEUTRALTEAM = 0;
constexpr int16_t NAV_DEFPLAYERTEAM = 1;
constexpr int16_t NAV_DEFENEMYTEAM = 2;
constexpr int16_t NAV_LANCEMATETEAM = -3;

// Side reactions on team gears, slot = the other team.
constexpr int16_t NAG_SIDEREACTION = -1;
constexpr int NAV_AREENEMIES = -1;
constexpr int NAV_ARENEUTRAL = 0;
constexpr int NAV_AREALLIES = 1;

// Sight records on masters, slot = the team that spotted the gear.
constexpr int16_t NAG_VISIBILITY = -5;
constexpr int NAV_SPOTTED = 1;
constexpr int NAV_HIDDEN = 0;

// Per-board gear data.
constexpr int16_t NAG_EPISODEDATA = -4;
constexpr int16_t NAS_UID = 0;
constexpr int16_t NAS_TARGET = 1;
constexpr int16_t NAS_ORDERS = 2;
constexpr int16_t NAS_ATARGET = 3;
constexpr int16_t NAS_PREVDAMAGE = 4;
constexpr int16_t NAS_INITRECHARGE = 6;
constexpr int16_t NAS_CONTINUOUSORDERS = 7;
constexpr int16_t NAS_CHATTERRECHARGE = 8;
constexpr int16_t NAS_GUTTED = 9;
constexpr int16_t NAS_FLAYED = 10;
constexpr int16_t NAS_RANSACKED = 11;
constexpr int NAV_SEEKANDDESTROY = 0;
constexpr int NAV_GOTOSPOT = 1;
constexpr int NAV_SEEKEDGE = 2;
constexpr int NAV_PASSIVE = 3;
constexpr int NAV_RUNAWAY = 4;
constexpr int NAV_FOLLOW = 5;
constexpr int NUMAITYPES = 5;
extern const char* const AI_TYPE_LABEL[NUMAITYPES + 1];

// Spot patterns.
struct LPATTERN {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Z = -10; // -5..5 asks for that altitude; anything else means any
    std::string TRIGGER;
    bool ONLY_VISIBLES = false;
    int16_t ONLY_MASTERS = 0;
};
constexpr int16_t LP_MUSTBEMASTER = 1;
constexpr int16_t LP_MUSTBEBLOCKER = 2;
constexpr int16_t LP_MUSTNOTBEMASTER = -1;
constexpr int16_t LP_MUSTBEUSABLE = -2;

// Clock steps in seconds, and the clock and scene trigger names.
constexpr int32_t AP_MINUTE = 60;
constexpr int32_t AP_3MINUTES = 180;
constexpr int32_t AP_5MINUTES = 300;
constexpr int32_t AP_10MINUTES = 600;
constexpr int32_t AP_HALFHOUR = 1800;
constexpr int32_t AP_HOUR = 3600;
constexpr int32_t AP_QUARTER = 21600;
constexpr int32_t AP_DAY = 86400;
inline constexpr const char* TRIGGER_INITSTARTGAME = "Init_Start";
inline constexpr const char* TRIGGER_STARTGAME = "Start";
inline constexpr const char* TRIGGER_ENTERMAPSTARTGAME = "EnterMap_Start";
inline constexpr const char* TRIGGER_RESTORESTARTGAME = "Restore_Start";
inline constexpr const char* TRIGGER_ENDGAME = "END";
inline constexpr const char* TRIGGER_FIVEMINUTES = "5MIN";
inline constexpr const char* TRIGGER_HALFHOUR = "HALFHOUR";
inline constexpr const char* TRIGGER_HOUR = "HOUR";
inline constexpr const char* TRIGGER_QUARTER = "QUARTER";
inline constexpr const char* TRIGGER_PLAYERVILLAIN = "PLAYERVILLAIN";
inline constexpr const char* TRIGGER_NUMBEROFUNITS = "NU";
inline constexpr const char* TRIGGER_UNITELIMINATED2 = "TD";
inline constexpr const char* TRIGGER_NPCELIMINATED = "UTD";
inline constexpr const char* TRIGGER_TEAMMOVEMENT = "TM";

// Teams and sides.
GEAR* LOCATETEAM(GEAR* SCENE, int TEAM);
GEAR* LOCATETEAM(const GAMEBOARD* GB, int TEAM);
bool AREENEMIES(GEAR* SCENE, int T1, int T2);
bool AREENEMIES(const GAMEBOARD* GB, int T1, int T2);
bool AREENEMIES(const GAMEBOARD* GB, const GEAR* M1, const GEAR* M2);
bool AREALLIES(GEAR* SCENE, int T1, int T2);
bool AREALLIES(const GAMEBOARD* GB, int T1, int T2);
bool AREALLIES(const GAMEBOARD* GB, const GEAR* M1, const GEAR* M2);
void FORGETTEAM(GEAR* SCENE, int TEAM);
int32_t NEWTEAMID(GEAR* SCENE);
// Removes and frees the team gears that no longer serve; a nil board is left alone.
void DELETEOBSOLETETEAMS(GAMEBOARD* GB);
// Marks the obsolete team gears for disposal (they are freed with the next purge of the
// scene), so that a caller walking the scene while it asks is never left on a freed gear.
bool ISSAFEAREA(GAMEBOARD* GB);
int16_t TEAMSKILL(GEAR* LIST, int SKILL);
int16_t TEAMSKILL(GAMEBOARD* GB, int TEAM, int SKILL);
bool TEAMHASSKILL(GEAR* LIST, int SKILL);
bool TEAMHASSKILL(GAMEBOARD* GB, int TEAM, int SKILL);
int16_t NUMACTIVEMASTERS(GAMEBOARD* GB, int TEAM);
// NUMACTIVEMASTERS(GB, TEAM) > 0, stopping at the first.
bool has_active_master(GAMEBOARD* GB, int TEAM);
int16_t NUMOPERATIONALMASTERS(GAMEBOARD* GB, int TEAM);
void SETTEAMREPUTATION(GAMEBOARD* GB, int TEAM, int AXIS, int VALUE);
void DECLARATIONOFHOSTILITIES(GAMEBOARD* GB, int ATTACKER_TEAM, int DEFENDER_TEAM);

// Pilots and their mecha.
bool BOARDMECHA(GEAR* MECHA, GEAR* PILOT);
GEAR* EXTRACTPILOT(GEAR* MECHA);
GEAR* FINDPILOTSMECHA(GEAR* LIST, GEAR* PILOT);
void ASSOCIATEPILOTMEK(GEAR* LIST, GEAR* PILOT, GEAR* MECHA);

// Scenes.
int16_t FINDGEARSCENE(GEAR* PART, const GAMEBOARD* GB);
GEAR* FINDACTUALSCENE(const GAMEBOARD* GB, int SCENE_ID);

// Appends the trigger to the board's queue; a nil board queues nothing.
void SETTRIGGER(GAMEBOARD* GB, const std::string& TRIGGER);

} // namespace zk
