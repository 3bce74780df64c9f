// The screens behind the menus of the player's commands in the graphical build: each
// redraw routine paints the combat display and the boxes of its menu from the module
// state below, so a menu never leaves a closed screen visible behind it. The text
// builds draw each screen once before its menu and take no redraw routine.
#pragma once

#include "core/gears.h"
#include "frontend/frontend.h"

#include <string>

namespace zk {

struct RPGMENU;

// Module state read by the redraw routines (besides PCACTIONRD_PC and PCACTIONRD_GB of
// the player's turn). A command sets what its screen shows before it runs the menu
// and clears it afterwards.
extern GEAR* PCACTIONRD_SOURCE;        // first gear of the list behind the field headquarters
extern std::string PCACTIONRD_CAPTION; // caption of the character view and field headquarters
extern RPGMENU* PCACTIONRD_MENU;       // the menu whose current item is described
extern GEAR* PCACTIONRD_MENUMEK;       // first gear of the list PCACTIONRD_MENU's values count in
// Whose colours preview the sprite named by the description of the highlighted item of
// the menu being drawn (the sprite choice's file menu).
extern GEAR* PCACTIONRD_SPRITE;

// The live gear at position N (1-based) of the list, counting live gears only; nil
// for a position that is not there.
GEAR* live_gear_at(GEAR* list, int32_t N);

// The redraw to pass to a menu: the routine in the graphical build, none elsewhere.
Redraw pc_redraw(void (*routine)());

void PCACTIONREDRAW();
void PCACTIONREDRAW_WO_FLIP();
void MENUCONTROLREDRAW();
void MENURIGHTCONTROLREDRAW();
void GAMEOPTIONMENUCONTROLREDRAW();
void CENTERMENUREDRAW();
void CHARVIEWREDRAW();
void THISLANCEMATEWASSELECTEDREDRAW();
void FIELDHQREDRAW();
void TRANSFORMATIONREDRAW();
// The memo browser's menu: the combat display with the memo frame.
void PCSREDRAW();
// Behind a page that covers the screen (the manuals, the personal history) or most of it
// (the part browser): the combat display alone, since a panel would show around the
// page's edges.
void page_redraw();

// Clears the state above (module start-up and shut-down).
void pcredraw_reset();

} // namespace zk
