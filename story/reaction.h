// How a non-player character regards the player character (stored reaction, general,
// personality and faction compatibility), the personality tests of the chat, and the
// small lookups the story code shares: factions, the plot or story that uses a
// character, the gear behind a plot element, lance mates on the map.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int32_t MINREACTIONSCORE = -30000;
constexpr int32_t MAXREACTIONSCORE = 30000;
constexpr int16_t SAME_FACTION_BONUS = 10;
constexpr int16_t MAXFACTIONSCORE = 25;
constexpr int16_t MINFACTIONSCORE = -50;
constexpr int16_t ARCHENEMYREACTIONPENALTY = 25;

// A character's (or faction's) value of personality trait 1..7.
int32_t trait_value(const GEAR* part, int trait);

int16_t REACTIONSCORE(GEAR* SCENE, GEAR* PC, GEAR* NPC);
int16_t GENERALCOMPATABILITY(GEAR* PC1, GEAR* PC2);
int16_t PERSONALITYCOMPATABILITY(GEAR* PC, GEAR* NPC);
int16_t FACTIONSCORE(GEAR* SCENE, int32_t F0, int32_t F1);
int16_t FACTIONCOMPATABILITY(GEAR* SCENE, GEAR* PC, GEAR* NPC);
bool INOPPOSITION(GEAR* PC, GEAR* NPC, int TRAIT);
bool INHARMONY(GEAR* PC, GEAR* NPC, int TRAIT);
bool ISSEXY(GEAR* PC, GEAR* NPC);

GEAR* SEEKFACTION(GEAR* SCENE, int32_t ID);
int16_t GETFACTIONID(GEAR* PART);
bool FACTIONISINACTIVE(GEAR* FAC);

int PLOTELEMENTID(GEAR* PLOT, char CODE, int32_t ID);
GEAR* FINDMETAPERSONA(GEAR* SOURCE, int N);
GEAR* SEEKPLOTALONGPATH(GEAR* PART, char CODE, int32_t ID, int SEEKTYPE, bool NEEDSPERSONA);
GEAR* FINDPERSONAPLOT(GEAR* ADVENTURE, int32_t CID);
GEAR* FINDPERSONASTORY(GEAR* ADVENTURE, int32_t CID);
GEAR* SEEKPLOTELEMENT(GEAR* ADVENTURE, GEAR* PLOT, int N, GAMEBOARD* GB);
bool PLOTUSEDHERE(GEAR* PLOT, GAMEBOARD* GB);

int16_t LANCEMATESPRESENT(GAMEBOARD* GB);
GEAR* FINDNPCBYKEYWORD(GAMEBOARD* GB, const std::string& KW);

} // namespace zk
