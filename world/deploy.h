// Where gears entering a scene are placed, and adding them to the board with their
// per-board numbers.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

// Deployment hints of the running program (all 0 at start-up): the spot of the first
// player-side gear placed in this scene, the scene whose gate the player's side is to
// enter by, and a terrain kind it is to enter on. The gate and terrain hints are
// cleared by the deployment that uses them.
extern int16_t PC_TEAM_X;
extern int16_t PC_TEAM_Y;
extern int16_t SCRIPT_GATE_TO_SEEK;
extern int16_t SCRIPT_TERRAIN_TO_SEEK;
// Back to the start-up state, for a scene that owes nothing to the one before it.
void clear_deployment_hints();

// An area of the board: columns X1..X2, rows Y1..Y2.
struct BoardArea {
    int X1, Y1, X2, Y2;
};
// The corner quarter where a side deploys that has no home (teams 1 to 4, and so on
// every four teams).
BoardArea team_corner(int team);
// Whether the gear, moving in its present ground mode, can get over the terrain (other
// gears left aside) from tile X, Y into the area: the tiles from which it can are found
// once for a board's terrain, a kind of mover and an area, and kept while those stay.
bool way_into_area(GAMEBOARD* GB, GEAR* MEK, int X, int Y, const BoardArea& area);

POINT FINDSPOTNEARGATE(GAMEBOARD* GB, GEAR* MEK, int SCENE_ID);
POINT FINDSPOTNEARSPOT(GAMEBOARD* GB, GEAR* MEK, int X, int Y);
POINT FINDDEPLOYMENTSPOT(GAMEBOARD* GB, GEAR* MEK);
void DEPLOYMEK(GAMEBOARD* GB, GEAR* MEK, bool ON_THE_MAP);
void DEPLOYMEK(GAMEBOARD* GB, GEAR* MECHA, GEAR* PILOT, int TEAM);
GEAR* LOCATEMEKBYUID(GAMEBOARD* GB, int32_t UID);

} // namespace zk
