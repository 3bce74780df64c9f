// The scene, encounter, service and combat command words: deployment hints, the
// services a character offers, the pending dynamic encounter (built, loaded and
// stocked), team orders in combat, salvage, game time, queued triggers and
// conversations, alternate forms, long texts and the memo browser; and the mecha the
// player on foot is offered while an encounter waits.
#pragma once

#include "story/interpreter.h"

#include <string>

namespace zk {

// The longest time one TIME command passes: a week.
constexpr int32_t MAX_SCRIPT_TIME = 7 * 86400;

#define ZK_SCRIPT_COMMAND(name)                                                                    \
    void name(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER)
ZK_SCRIPT_COMMAND(PROCESSSEEKTERR);
ZK_SCRIPT_COMMAND(PROCESSSEEKGATE);
ZK_SCRIPT_COMMAND(PROCESSSHOP);
ZK_SCRIPT_COMMAND(PROCESSSCHOOL);
ZK_SCRIPT_COMMAND(PROCESSEXPRESSDELIVERY);
ZK_SCRIPT_COMMAND(PROCESSSHUTTLE); // SHUTTLESERVICE
ZK_SCRIPT_COMMAND(PROCESSNEWD);
ZK_SCRIPT_COMMAND(PROCESSLOADD);
ZK_SCRIPT_COMMAND(PROCESSTSTOCKD);
ZK_SCRIPT_COMMAND(PROCESSWMECHA);
ZK_SCRIPT_COMMAND(PROCESSTMSTOCKD);
ZK_SCRIPT_COMMAND(PROCESSENCOUNTER);
ZK_SCRIPT_COMMAND(PROCESSATTACK);
ZK_SCRIPT_COMMAND(PROCESSSALVAGE);
ZK_SCRIPT_COMMAND(PROCESSRETREAT);
ZK_SCRIPT_COMMAND(PROCESSGRUNAWAY);
ZK_SCRIPT_COMMAND(PROCESSAIRRAIDSIREN);
ZK_SCRIPT_COMMAND(PROCESSFORCECHAT);
ZK_SCRIPT_COMMAND(PROCESSTIME);
ZK_SCRIPT_COMMAND(PROCESSTRANSFORM);
ZK_SCRIPT_COMMAND(PROCESSTRIGGER);
ZK_SCRIPT_COMMAND(PROCESSUPDATEPROPS);
ZK_SCRIPT_COMMAND(PROCESSMORETEXT);
ZK_SCRIPT_COMMAND(PROCESSMOREMEMO);
#undef ZK_SCRIPT_COMMAND

// The generic encounter scene of NEWD: two hostile teams on either side of the map.
GEAR* BUILDGENERICENCOUNTER(GAMEBOARD* GB, int32_t V);
// Copies the variant of each alternate-form label numbered N over the plain label.
void SWAPSATTS(GEAR* PART, int N);
// Lets the player on foot pick a mecha while an encounter waits.
void CHECKMECHAEQUIPPED(GAMEBOARD* GB);
// Text builds: binds a mecha of team 1 from LIST, chosen in a menu in ZONE, to PILOT.
void MECHASELECTIONMENU(GEAR* LIST, GEAR* PILOT, Zone ZONE);

// Loads the gears of one file of FOLDER that matches PATTERN and keeps the first
// top-level gear, freeing (and reporting) any others: a plot, story or encounter file
// holds one gear.
GEAR* load_one_gear(const std::string& PATTERN, const std::string& FOLDER, const char* WHAT);

} // namespace zk
