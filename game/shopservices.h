// The paid services beside a shop's wares: repairing the party with a repair skill,
// refilling spent ammunition, installing cyberware, the school, express delivery of a
// mecha from another scene and the shuttle to another town. They use the shop's
// prices, state, redraws and reply line (shop.h).
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int32_t CREDSPERDP = 1;
constexpr int32_t COSTFACTOR = 250;
constexpr int MAXSHUTTLERANGE = 15;
constexpr int NUM_XPSTEPS = 40;
extern const int32_t XPSTEP[NUM_XPSTEPS + 1]; // [1..40]

// ---- Repairs ----
int32_t REPAIRMASTERCOST(GEAR* MASTER, int SKILL);
int64_t REPAIRALLCOST(GAMEBOARD* GB, int SKILL);
void DOREPAIRMASTER(GAMEBOARD* GB, GEAR* MASTER, GEAR* REPAIRER, int SKILL);
void DOREPAIRALL(GAMEBOARD* GB, GEAR* NPC, int SKILL);
void REPAIRALLFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, int SKILL);
void REPAIRONEFRONTEND(GAMEBOARD* GB, GEAR* MEK, GEAR* PC, int SKILL, GEAR* NPC);

// ---- Reloads ----
int32_t RELOADMAGAZINECOST(GEAR* PART);
int64_t RELOADMASTERCOST(GEAR* PART);
void DORELOADMASTER(GEAR* PART);
int32_t RELOADCHARSCOST(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
void DORELOADCHARS(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
int32_t RELOADMECHACOST(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
void DORELOADMECHA(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);

// ---- Cyberware ----
void INSTALLCYBERWARE(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
// The trauma of an implant after surgery: the patient's Pragmatic trait and the sum of
// the surgeon's three Cybertech rolls lower it; the rating 1, 2 or 3 says how well.
struct TraumaResult {
    int16_t trauma = 0;
    int rating = 1;
};
TraumaResult TRAUMA_AFTER_SURGERY(int32_t TRAUMA, int PRAGMATIC, int32_t ROLLS);
// Lowers the trauma of the implant with the surgeon's Cybertech rolls; the rating 1, 2
// or 3 says how well it went.
int REDUCE_TRAUMA(GEAR* PATIENT, GEAR* PART, GEAR* SURGEON);

// ---- School ----
// SKILLS: the numbers of the skills taught, separated by blanks.
void OPENSCHOOL(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, const std::string& SKILLS);
// The experience a school lesson of step I gives the learner.
int32_t SCHOOL_XP(int I, int REACTION, int KNOWLEDGE);

// ---- Travel ----
int32_t DELIVERYCOST(GEAR* MEK);
void EXPRESSDELIVERY(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
void SHUTTLESERVICE(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
void OPENSHUTTLE(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
void SHUTTLESERVICEREDRAW();

} // namespace zk
