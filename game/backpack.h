// The backpack screen: the inventory and the equipment of one master gear side by
// side, stepping through the party, and the action menu of one item. Its state is
// shared with the item operations, the pick-up and repair commands and the part
// screens of the same module (itemops.h, pickup.h, partscreens.h), whose menus run
// with the redraws declared here.
#pragma once

#include "core/gears.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

// ---- Module state (one screen at a time) ----
extern RPGMENU* INVRPM;          // the inventory menu; nil while no screen is open
extern RPGMENU* EQPRPM;          // the equipment menu
extern int32_t INVRPM_MAXNUM;    // gears the inventory builder numbered (checked lookups)
extern int32_t EQPRPM_MAXNUM;    // the same for the equipment builder
extern bool FORCEQUIT;           // an operation closes the whole screen
extern GAMEBOARD* INFOGB;        // the board drawn behind (nil outside a scene)
extern GEAR* INFOGEAR;           // the master shown (read by the field-wargear redraw)
extern GEAR* BP_SOURCE;          // the master whose tree the menu values number
extern GEAR* BP_FOCUS;           // the item whose action menu is open
extern RPGMENU* BP_ACTIVEMENU;   // the menu whose highlighted item the redraw describes
extern bool BP_SEEKSIBS;         // values are positions in BP_SOURCE's sibling list
extern std::string BPRD_CAPTION; // caption of the field-wargear and transfer redraws

// Menu values of the two backpack menus.
constexpr int32_t BP_LEAVE = -1;
constexpr int32_t BP_SWITCH = -2;
constexpr int32_t BP_NEXTPC = -3;
constexpr int32_t BP_PREVPC = -4;
constexpr int32_t BP_DROPALL = -5;
constexpr int32_t BP_TRADEALL = -6;
constexpr int32_t BP_REORDER = -128;

// ---- Screens ----
// The screen on PC with the board's gear list as the trade list; nothing without a board.
void BACKPACKMENU(GAMEBOARD* GB, GEAR* PC, bool STARTWITHINV);
// The screen on a lance mate for the player character, starting with the inventory.
void LANCEMATEBACKPACK(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
// The screen itself: PC acts, M is shown, LLIST the gears that may receive trades (nil:
// no trading). M may be another party member when it returns.
void REALBACKPACK(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR* M, bool STARTWITHINV);

// The party member after (before) CURRENTPC in the board's list, wrapping.
GEAR* FINDNEXTPC(GAMEBOARD* GB, GEAR* CURRENTPC, bool ALLOWPETS);
GEAR* FINDPREVPC(GAMEBOARD* GB, GEAR* CURRENTPC, bool ALLOWPETS);

void CREATEINVMENU(GEAR* PC);
void CREATEEQPMENU(GEAR* PC);
void UPDATEBACKPACK(GEAR* PC);

// The action menu of one item; TRUEPC acts, PC is the master shown. SHOWONLY offers
// nothing but the exit line.
void THISITEMWASSELECTED(GAMEBOARD* GB, GEAR*& LLIST, GEAR* TRUEPC, GEAR* PC, GEAR* ITEM,
                         bool SHOWONLY = false);

// One menu of the screen, until the player leaves or switches; true when he left.
bool DOINVMENU(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR*& M);
bool DOEQPMENU(GAMEBOARD* GB, GEAR*& LLIST, GEAR* PC, GEAR*& M);

// ---- Redraws of the module (graphical builds; the text builds pass none) ----
void PLAINREDRAW();
void EQPREDRAW();
void INVREDRAW();
void FOCUSONONEITEMREDRAW();
void FHQWARGEARREDRAW();
void TRANSFERREDRAW();
void ROBOTPARTREDRAW();
// The redraw to pass to a menu: the routine in the graphical builds, none elsewhere.
Redraw backpack_redraw(void (*routine)());

// Whether the screen must close because the acting character can no longer act.
bool backpack_zombie(GAMEBOARD* GB, GEAR* PC);

// The gear of a menu value under the master; the debug flavour checks the value
// against the builder's count and names the asking routine.
GEAR* bp_locate(GEAR* master, int32_t value, int32_t count, const char* source);

// A message of the tables with '#' replaced by the gear's name.
std::string with_gear_name(const std::string& msg, GEAR* gear);

// Installs the module's routines where the AI, the scene player, the Brask
// headquarters and the design browser call them.
void install_backpack_services();

// Module start-up and shut-down ("backpack"): clears and watches the screen state.
void backpack_init();
void backpack_fini();

} // namespace zk
