// The part screens of the backpack module: the part browser over a whole gear tree
// (with search, and deletion in the debug command), the part editor that opens the
// item action menu on any part of a mecha, the field-wargear menu of the field
// headquarters, the pilot and mecha assignment menus, renaming, the reorder menu that
// swaps a gear with a sibling, and the pickers of colours, map sprite and portrait.
#pragma once

#include "core/gears.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "world/board.h"

#include <string>

namespace zk {

extern GEAR* MPB_GEAR;    // the gear last chosen in the part browser
extern Redraw MPB_REDRAW; // the caller's redraw, run first by the browser's
extern GAMEBOARD* SP_GB;  // board and character of the portrait menu while it runs
extern GEAR* SP_M;

// Browses the tree of MEK; DEBUGMODE lists gears marked for disposal too and offers
// search and deletion keys.
void MECHAPARTBROWSER(GEAR* MEK, const Redraw& REDRAW);
void MECHAPARTBROWSER(GEAR* MEK, bool DEBUGMODE, const Redraw& REDRAW);
// Moves the highlight from its line forward (or backward), wrapping, to the next line
// whose text holds TEXT (case counts); false, the highlight unmoved, when none does.
bool search_menu_lines(RPGMENU* MENU, const std::string& TEXT, bool FORWARD);
// The item action menu on any part of the mecha, for the acting character PC.
void MECHAPARTEDITOR(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR* MEK);

// The field-wargear menu of one piece of wargear of the board's list.
void FHQ_THISWARGEARWASSELECTED(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR* ITEM);
// Gives a loose item of the list to a party master.
void FHQ_TRANSFER(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR* ITEM);
void RENAME_MECHA(GAMEBOARD* GB, GEAR* MEK);
// The questions behind the renaming commands, with the screen to show behind them: a
// player-given name (unique among the names in use; the design name or an empty answer
// removes it) and a player-given designation.
void ask_gear_name(GAMEBOARD* GB, GEAR* TARGET, const Redraw& REDRAW);
void ask_gear_designation(GAMEBOARD* GB, GEAR* TARGET, const Redraw& REDRAW);
void REDESIG_MECHA(GAMEBOARD* GB, GEAR* MEK);

void FHQ_ASSOCIATEPILOTMEK(GEAR* PILOT, GEAR* MEK, GEAR* LLIST);
void FHQ_SELECTPILOTFORMECHA(GAMEBOARD* GB, GEAR* MEK);
void FHQ_SELECTMECHAFORPILOT(GAMEBOARD* GB, GEAR* NPC);

// One item per live gear of the list, valued by position from 1, the marked one shown
// with "< " in front.
void BUILDSIBLINGMENU(RPGMENU* RPM, GEAR* LIST, GEAR* MARKED);
// Exchanges the places of two gears of one sibling list.
void SWAPPARTS(GEAR*& LIST, GEAR* A, GEAR* B);
// The reorder menu on the list holding PART; true when the order changed.
bool SWAPMENU_NOPARENT(GEAR*& LIST, const Area& ZONE, GEAR* PART);
// The same on the parent's list that holds PART.
bool SWAPMENU(const Area& ZONE, GEAR* PART);

// The pickers (colours and map sprite in the graphical builds only).
void SELECTCOLORS(GEAR* M, const Redraw& REDRAW);
void SELECTSPRITE(GEAR* M, const Redraw& REDRAW);
void SELECTPORTRAIT(GAMEBOARD* GB, GEAR* M);

// Redraws of these screens (graphical builds).
void PARTBROWSERREDRAW();
void MPEREDRAW();
void SELECTPILOTFORMECHAREDRAW();
void SELECTMECHAFORPILOTREDRAW();
void SELECTPORTRAITREDRAW();

void partscreens_init();
void partscreens_fini();

} // namespace zk
