// The cursor over the tactical map: looking at what stands on a tile, and choosing the
// target of an attack with the weapon, burst, called-shot and target switches.
#pragma once

#include "core/gears.h"
#include "frontend/menus.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

extern int LOOKER_X;
extern int LOOKER_Y;
extern GEAR* LOOKER_GEAR;
extern GEAR* LOOKER_LASTGEARSELECTED;
extern GEAR* LOOKER_ORIGIN;
extern GEAR* LOOKER_WEAPON;
extern bool LOOKER_CALLSHOT;
extern int16_t LOOKER_RAPIDFIRE;
extern GAMEBOARD* LOOKER_GB;
extern std::string LOOKER_DESC;
extern bool LOOKER_AUTOSELECT;

bool LOOKAROUND(GAMEBOARD* GB, GEAR* MEK);
bool SELECTTARGET(GAMEBOARD* GB, GEAR* MEK, GEAR*& WPN, bool& CALLSHOT, int16_t& RAPIDFIRE);
bool TRUELOOKER(GAMEBOARD* GB, int X, int Y);
GEAR* FINDNEXTTARGET(GAMEBOARD* GB, GEAR* ORIGIN);
void DISPLAYTILEINFO(GAMEBOARD* GB, int X, int Y, bool SHOWEMPTY);
RPGMENU* CREATETILEMECHAMENU(GAMEBOARD* GB, int X, int Y, bool SHOWALL);
void DOSWITCHBV();
// The attacking weapon with its keys and fire options, over the two menu zones.
void WEAPONDISPLAY();
// The look cursor's screen (graphical builds): the map, the weapon, the range line and
// the box of the tile information.
void GFLREDRAW();
std::string COVERDESC(int COVER);
void MAKE_LOOKER_DESC(int X, int Y);

// The altitude of a tile's terrain (0 off the map).
int tile_altitude(const GAMEBOARD* gb, int x, int y);

void lookcursor_init();
void lookcursor_fini();

} // namespace zk
