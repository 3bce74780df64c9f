// The screens behind the menus, pagers and questions of the player's commands in the
// graphical build: each repaints the combat display of the current board and frames
// the zone its menu stands in, so that every frame starts from the whole battle and
// nothing closed stays on it. The text builds draw their screen once and pass none.
#pragma once

#include "frontend/frontend.h"

namespace zk {

// The mouse highlight, the combat display and the information on the acting gear.
void PCACTIONREDRAW_WO_FLIP();
// The combat display with a box over the zone of the menu.
void MENUCONTROLREDRAW();           // ZONE_MENU
void MENURIGHTCONTROLREDRAW();      // ZONE_MENURIGHT
void GAMEOPTIONMENUCONTROLREDRAW(); // ZONE_GAMEOPTIONMENU

// The redraw in the graphical build, none in the text builds.
Redraw pc_redraw(void (*redraw)());

} // namespace zk
