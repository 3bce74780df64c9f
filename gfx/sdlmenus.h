// The graphical menu display and its selection loop, over the shared menu model.
#pragma once

#include "frontend/menus.h"

namespace zk::sdl {

int MENUHEIGHT(const RPGMENU& menu);
int MENUWIDTH(const RPGMENU& menu);
void DISPLAYMENU(RPGMENU& menu, const Redraw& redraw);
int32_t SELECTMENU(RPGMENU& menu, const Redraw& redraw);

// Cursor movements of the loop.
void RPMUPKEY(RPGMENU& menu, bool full);
void RPMDOWNKEY(RPGMENU& menu, bool full);
void RPMPGUPKEY(RPGMENU& menu);
void RPMPGDOWNKEY(RPGMENU& menu);
void RPMSCROLLUPKEY(RPGMENU& menu);
// The minimal page adjustment: the selection clamped and brought onto the page.
void RPMREPOSITION(RPGMENU& menu);

} // namespace zk::sdl
