// Random maps of whole scenes: the recipe file, the recipe interpreter, placement of
// sub-features, gap filling, meta-terrain and RANDOMMAP itself.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

inline constexpr const char* SPECIAL_STARTHERE = "STARTHERE";
inline constexpr const char* SPECIAL_SHOWALL = "SHOWALL";
inline constexpr const char* SPECIAL_CONVERTDOORS = "CELL";
constexpr int MAXGFSTYLE = 7;

// The recipes of GameData/randmaps.txt (PARAMn, PARAMDEFAULT, SELECTORn, GAPFILLn, NAMEn).
extern SATT* STANDARD_PARAM_LIST;
// The recipe numbers that carry a name (the map styles a player can choose), in file order.
std::vector<int32_t> named_map_styles();

// A new board for the scene: its stored map when its "MAP" attribute names a file
// under Series/, else its recipe. Always a board; the caller owns it.
GAMEBOARD* RANDOMMAP(GEAR* SCENE);
void RENDERFEATURE(GAMEBOARD* GB, GEAR* MF);
SATT* THERENDERER(GAMEBOARD* GB, GEAR* MF, int X, int Y, int W, int H, int STYLE);
void DOGAPFILLING(GAMEBOARD* GB, GEAR* CONTAINER, int C_X, int C_Y, int C_W, int C_H, int SCHECK,
                  int STERR, const std::string& GAPFILL_STRING);
void SHOWAREA(GAMEBOARD* GB, int X0, int Y0, int W, int H);
bool THINGINSPOT(const GAMEBOARD* GB, int X, int Y);
POINT SELECTSPOTINFEATURE(const GAMEBOARD* GB, const GEAR* MF);
void PLACEMETATERRAIN(GAMEBOARD* GB, GEAR* MF);

// Module start-up and shut-down: loads and frees the recipe list.
void randmaps_init();
void randmaps_fini();

} // namespace zk
