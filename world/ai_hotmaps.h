// Hot maps for the tactical AI: for one goal, the cost of the cheapest path from every
// tile to it under one movement row, cached for a few seconds of game time; and the
// movers that step a gear down (approach) or up (flight) such a map.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

constexpr int NUMFFMAP = 10;
constexpr int16_t HOT_MAP_UPPERLIMIT = 9999;
constexpr int32_t HOT_MAP_VALIDITY = 10;

// Goal kinds of a hot map.
constexpr int16_t ORD_SEEKENEMY = 0;
constexpr int16_t ORD_SEEKSINGLEMODEL = 1;
constexpr int16_t ORD_SEEKSPOT = 2;
constexpr int16_t ORD_SEEKEDGE = 3;
constexpr int16_t ORD_SEEKTEAM = 4;

// Tile cost by movement row (0 a character on foot, then walk, roll, skim, fly) and
// terrain kind; negative is impassable.
struct HotTerrTable {
    int8_t cost[5][NUMTERR + 1];
};
extern const HotTerrTable HOT_TERR;

void CLEARHOTMAPS();
// A slot 1..NUMFFMAP holding a valid map for the goal, computed when missing; 0 (which
// reads as unreachable everywhere) for a movement row outside 0..4.
int16_t GETHOTMAP(GAMEBOARD* GB, int32_t TEAM, int MM, int O);
int16_t HOTMOVEMODE(GEAR* MEK);

// A slot's path cost and blocker count at a tile; off the map or in slot 0 the cost is
// HOT_MAP_UPPERLIMIT and the count 0.
int16_t hot_value(int N, int X, int Y);
int16_t cold_value(int N, int X, int Y);
// The goal parameter of a spot goal; a spot off the map packs to one that stays off it.
int32_t pack_hot_spot(int X, int Y);

// Whether the tile ahead of the gear (by its facing) is barred to it. The movers ask this
// where the rules' MOVEBLOCKED looks at the tile the present order leads to, which for a
// gear standing still is its own: a standing gear ordered itself on into a wall, or at
// full speed into the enemy beside it, again and again.
bool blocked_ahead(GEAR* MEK, GAMEBOARD* GB);

bool XMOVETOWARDSGOAL(GAMEBOARD* GB, GEAR* MEK, int HM, int OPTMAX, int OPTMIN);
void MOVETOWARDSGOAL(GAMEBOARD* GB, GEAR* MEK, int HM);
void FLEEFROMGOAL(GAMEBOARD* GB, GEAR* MEK, int HM);
void WANDER(GEAR* MEK, GAMEBOARD* GB);
void MILLAROUND(GAMEBOARD* GB, GEAR* MEK);
bool MOVE_MODEL_TOWARDS_SPOT(GEAR* MEK, GAMEBOARD* GB, int GX, int GY);

} // namespace zk
