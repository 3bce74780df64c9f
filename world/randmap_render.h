// The random-map toolkit: terrain and rectangle tests, placement of map features,
// tile and rectangle drawing, doors, walls, and the area renderers named by the
// recipe words FILL, WALL, OWALL, DWALL, CARVE, SCATTER, ELLIPSE, LATTICE and MITOSE.
//
// Every write goes through a check that the tile is on the board and that the terrain
// kind is one of the table's, so a recipe with stray numbers can never put a tile off
// the map or an unknown kind on it.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <string>

namespace zk {

constexpr int DW_HORIZONTAL = 1;
constexpr int DW_VERTICAL = 2;

bool ISLEGALTERRAIN(int T);
std::string GETSPECIAL(const GEAR* MF);
bool RECTPOINTOVERLAP(int X1, int Y1, int X2, int Y2, int PX, int PY);
bool RECTRECTOVERLAP(int X1, int Y1, int W1, int H1, int X2, int Y2, int W2, int H2);
bool REGIONCLEAR(const GAMEBOARD* GB, int SCHECK, int STERR, int X, int Y, int W, int H);
POINT RANDOMPOINTWITHINBOUNDS(const GEAR* CONTAINER, int W, int H);
bool PLACEMENTPOINTISGOOD(const GAMEBOARD* GB, GEAR* CONTAINER, int SCHECK, int STERR, int X0,
                          int Y0, int W, int H);
void SELECTPLACEMENTPOINT(const GAMEBOARD* GB, GEAR* CONTAINER, GEAR* MF, SATT*& CELLS, int SCHECK,
                          int STERR);
int16_t DECIDETERRAINTYPE(const GEAR* MF, std::string& CMD, int D);

void DRAWTERRAIN(GAMEBOARD* GB, int X, int Y, int T1, int T2);
void RECTFILL(GAMEBOARD* GB, int T1, int T2, int X0, int Y0, int W, int H);
void ADDDOOR(GAMEBOARD* GB, GEAR* MF, const GEAR* DOORPROTOTYPE, int X, int Y);
void CONVERTDOORS(GAMEBOARD* GB, const GEAR* DOORPROTOTYPE, int X0, int Y0, int W, int H);
void DRAWWALL(GAMEBOARD* GB, int X, int Y, int L, int STYLE, int WALLTYPE,
              const GEAR* DOORPROTOTYPE);
int16_t WALLCOVERAGE(const GAMEBOARD* GB, int X0, int Y0, int W, int H, int WALLTYPE);

void PROCESSFILL(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H);
void PROCESSWALL(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H,
                 bool ADDGAPS, bool ADDDOORS);
void PROCESSCARVE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H);
void PROCESSSCATTER(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H);
void PROCESSELLIPSE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H);
void PROCESSLATTICE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H);
// Divides the area into walled rooms with one door per wall; the rooms come back as
// cell lines "X Y W H". The list belongs to the caller.
SATT* PROCESSMITOSE(GAMEBOARD* GB, GEAR* MF, std::string& CMD, int X0, int Y0, int W, int H);

// Shared with the maze generator: the first door gear of a sibling list (nil when none),
// the terrain of a tile with the board's edge reading as open ground, and a cell line.
GEAR* door_prototype_in(GEAR* chain);
int16_t terrain_at(const GAMEBOARD* GB, int X, int Y);
void add_cell(SATT*& cells, int X, int Y, int W, int H);

} // namespace zk
