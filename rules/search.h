// Searches of gear trees (best part of a kind, by name, designation or identifier
// attribute), the use of repair kits, and a character's effective statistics.
#pragma once

#include "core/gears.h"
#include "rules/ruledefs.h"

#include <cstdint>
#include <string>

namespace zk {

extern const int16_t HUNGER_STAT_RANK[NUM_CHAR_STATS + 1]; // entry 0 unused
extern const int16_t MORALE_STAT_RANK[NUM_CHAR_STATS + 1];

// The best part of kind G/S in the master (the highest V; for repair fuel the lowest).
// The master itself is never a candidate.
GEAR* SEEKGEAR(GEAR* MASTER, int G, int S, bool CHECKINV = true, bool COCKPITBARRIER = true);

// Counts the points of repair fuel for SKILL in the master's tree (cockpits not
// entered) and uses N of them, freeing spent kits and adding MSG (its "#" replaced by
// each spent kit's name) to RETMSG. The result is the count before spending.
int32_t CHECKANDDEPLETE_REPAIRFUEL(GEAR* MASTER, int SKILL, int32_t N, const std::string& MSG,
                                   std::string& RETMSG);

GEAR* SEEKCURRENTLEVELGEAR(GEAR* CHAIN, int G, int S);
GEAR* SEEKGEARBYNAME(GEAR* CHAIN, const std::string& NAME);
GEAR* SEEKGEARBYDESIG(GEAR* CHAIN, const std::string& DESIG);
GEAR* SEEKGEARBYIDTAG(GEAR* CHAIN, int G, int S, int32_t V);
GEAR* SEEKGEARBYG(GEAR* CHAIN, int G);
GEAR* SEEKSUBSBYG(GEAR* CHAIN, int G);
int32_t MAXIDTAG(GEAR* CHAIN, int G, int S);

// Effective statistic 1..8 of a character, at least 1; 0 for anything else.
int16_t CSTAT(GEAR* PC, int STAT);

} // namespace zk
