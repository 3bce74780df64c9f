// The debug flavour's module lines: the program started and finished as the programs
// do, on the front end the test has chosen, in a working folder of its own (so that its
// debug.log goes there), with every "DEBUG: name" and "DEBUG: name(finalization)" line
// it wrote, in order.
#pragma once

#include "core/buildinfo.h"

#include <string>
#include <vector>

namespace zk::testing {

std::vector<std::string> debug_module_lines(Screen screen);

// The modules named by the start lines, in order, and by the finalization lines.
std::vector<std::string> started_modules(const std::vector<std::string>& lines);
std::vector<std::string> finished_modules(const std::vector<std::string>& lines);

// Whether NAMES appear in this order within MODULES (others may stand between them).
bool in_order(const std::vector<std::string>& modules, const std::vector<std::string>& names);

} // namespace zk::testing
