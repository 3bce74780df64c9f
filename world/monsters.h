// Opponents bought against a point budget: wandering monsters matched to a wanted
// description, enemy mecha from the design files with pilots whose skill follows the
// budget, and equipped foot soldiers; and the topping-up of each team's wandering
// monsters while a scene is played.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

// The least value limit of the mecha shopping list when a scene is stocked with mecha.
constexpr int32_t MINPOINTVALUE = 65000;

// 0 when no word of the monster's type M occurs in the wanted description S, else
// 2^(k-1) for k matching words.
int16_t MATCHWEIGHT(const std::string& S, const std::string& M);
// A copy of a monster of threat at most MTV and scale at most SCALE, weighted by how
// well it matches MDESC; any monster when none matches. Nil only for an empty list.
GEAR* GENERATEMONSTER(int MTV, int SCALE, const std::string& MDESC);
void ADDRANDOMMONSTERS(GAMEBOARD* GB, GEAR* TEAM, int THREAT);
void RESTOCKRANDOMMONSTERS(GAMEBOARD* GB);
// Lines "value position <file>" of every mecha design in Design/ worth at most MPV;
// when there is none, the cheapest design above it alone.
SATT* GENERATEMECHALIST(int32_t MPV);
// A sibling list of mecha with pilots, bought from the shopping list with UPV points.
GEAR* PURCHASEFORCES(SATT* SHOPPINGLIST, int32_t UPV);
void SELECTENEMYFORCES(GAMEBOARD* GB, SATT* MEKLIST, int32_t UPV);
void STOCKSCENEWITHENEMIES(GEAR* SCENE, int32_t UPV, int TEAMID);
void STOCKSCENEWITHMONSTERS(GEAR* SCENE, int MPV, int TEAMID, const std::string& MDESC);

// Internal steps, public for their tests.
void STOCKSCENEWITHSOLDIERS(GEAR* SCENE, int32_t UPV, int TEAMID);
void STOCKSCENEWITHMEKS(GEAR* SCENE, int32_t UPV, int TEAMID);

} // namespace zk
