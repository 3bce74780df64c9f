// The map editor of the main menu: a terrain painter over a full board, whose maps are
// saved to and loaded from Series/ as map text records that scenes name to get a fixed
// map.
#pragma once

#include "frontend/frontend.h"
#include "world/board.h"

#include <string>

namespace zk {

// Runs the editor until the player presses "Q", or Escape or "q" while no painting
// would be lost.
void EDITMAP();
// Asks for a file name and writes the board's terrain; false when nothing was written.
bool SAVEMAP(GAMEBOARD* GB);
// Lets the player pick a map file of Series/ and reads it into the board; true when a
// map was read. The menu stands in a box over the editor's screen (BEHIND).
bool LOADMAP(GAMEBOARD* GB, const Redraw& BEHIND);
// Sets every tile to the pen's terrain.
void CLEARMAP(GAMEBOARD* GB, int PEN);

// The file name a typed map name is saved under: a bare name inside Series/ with the
// "MAP_" prefix and ".txt" ending the map listing looks for. Empty, with the reason in
// *refusal, for a name that could leave the folder or does not fit.
std::string map_file_name(const std::string& typed, std::string* refusal);

} // namespace zk
