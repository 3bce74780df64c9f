// Gear tree numbers and menus built from gear trees. A tree number names one gear
// below a master by its place in a fixed depth-first walk: the master is 0, then
// the master's inventory and its components, each gear followed by its own
// inventory and components. Gears marked for disposal take no number (unless a
// debug walk asks for all gears), so the numbers always follow the current tree.
#pragma once

#include "core/gears.h"

#include <cstdint>
#include <string>

namespace zk {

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

} // namespace zk
