// Area effects: the board-sized stencil of tiles an area effect reaches, the blast
// radius of a weapon, the shape of a blast (it does not go round corners), and the
// stand-alone explosion of scripts and random events.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int16_t DBA_TRUE = 1;
constexpr int16_t DBA_FALSE = -1;
constexpr int16_t DBA_MAYBE = 0;

// True on the tiles the current area effect reaches; read it through stencil().
extern bool STENCIL[XMAX][YMAX];
// The stencil entry of a tile; false off the map.
bool stencil(int X, int Y);
// Marks a tile; nothing off the map.
void mark_stencil(int X, int Y);

int16_t BLASTRADIUS(const GAMEBOARD* GB, GEAR* ATTACKER, const std::string& ALIST);
void CLEARSTENCIL();
void DRAWBLASTEFFECT(GAMEBOARD* GB, int X0, int Y0, int Z0, int RNG);
void EXPLOSION(GAMEBOARD* GB, int X0, int Y0, int DC, int R);

} // namespace zk
