// Gear tree numbers and menus built from gear trees. A tree number names one gear
// below a master by its place in a fixed depth-first walk: the master is 0, then
// the master's inventory and its components, each gear followed by its own
// inventory and components. Gears marked for disposal take no number (unless a
// debug walk asks for all gears), so the numbers always follow the current tree.
#pragma once

#include "core/gears.h"
#include "frontend/menus.h"

#include <cstdint>
#include <string>

namespace zk {

struct GAMEBOARD;

// The tree number of find_this under master: 0 for the master itself; -1 when
// either is missing or marked for disposal, or find_this is not in the tree.
int32_t FINDGEARINDEX(GEAR* master, GEAR* find_this);

// The gear of that number; any number below 1 gives the master. Nil when the
// master is missing, disposed (unless debug_mode), or no gear has the number.
// With debug_mode, disposed gears are counted too and a disposed master is accepted.
GEAR* LOCATEGEARBYNUMBER(GEAR* master, int32_t num, bool debug_mode = false);
// The checked form: failures are reported with debug_msg naming the caller, and
// max_num (the count a menu builder returned) is compared with the tree now.
GEAR* LOCATEGEARBYNUMBER(GEAR* master, int32_t num, bool debug_mode, int32_t max_num,
                         const std::string& debug_msg);

// How many gears lie under the master (live ones, or all with debug_mode); -1 for
// a missing or disposed master. A non-empty debug_msg traces the count.
int32_t COUNTGEARINDEX(GEAR* master, bool debug_mode, const std::string& debug_msg = "");

// ---- Menus built from gear trees. Every builder appends to the caller's menu;
// item values are tree numbers. The counting builders return the number of gears
// their walk numbered, for the checked LOCATEGEARBYNUMBER.

// The inventory form of a gear's name: its full name and a kind's figures.
std::string IMSTRING(GEAR* gear);
// The slot text of an equipped or installed gear, built on the base text.
std::string IMSTRING_ADDPARENT(GEAR* gear, const std::string& base);

// One item "number:name" per gear of general kind G (nothing below a cockpit);
// the master first when it is of that kind.
void BUILDGEARMENU(RPGMENU* rpm, GEAR* master, int G);
// The whole tree as an indented outline, the master first.
int32_t BUILDGEARMENU(RPGMENU* rpm, GEAR* master);
// With debug_mode every gear is listed, disposed ones and the master's following
// siblings too, as "live:all:" + indentation + state mark + prefix + name; gears
// that are not live keep the value -32768.
int32_t BUILDGEARMENU(RPGMENU* rpm, GEAR* master, bool debug_mode);
// The items equipped on the master's parts.
int32_t BUILDEQUIPMENTMENU(RPGMENU* rpm, GEAR* master);
// The master's general inventory; with show_sub the gears below each item too.
int32_t BUILDINVENTORYMENU(RPGMENU* rpm, GEAR* master, bool show_sub);
// The active parts on which the item can be equipped (the master is none of them).
int32_t BUILDSLOTMENU(RPGMENU* rpm, GEAR* master, GEAR* item);
// The parts, the master first, into which the item can be installed: with the
// multiplicity check those with room for it (their complexity shown), else every
// part that may hold it as a component.
int32_t BUILDSUBMENU(RPGMENU* rpm, GEAR* master, GEAR* item, bool multiplicity_check,
                     bool show_sub);

// The next weapon of the master, after the given one in tree order and wrapping to
// the start, that is ready to fire on the board and, when minrange is above 0,
// reaches that far by weapon or throwing range; the given weapon itself when none
// is; nil for a missing or disposed master.
GEAR* FINDNEXTWEAPON(GAMEBOARD* gb, GEAR* master, GEAR* weapon, int minrange);

} // namespace zk
