// Unit files: a Brask unit with its whole tree, saved to the save folder under the
// unit's escaped name.
#pragma once

#include "core/gears.h"

#include <string>

namespace zk {

std::string unit_file_path(GEAR* UNIT);

// Stamps the running version on the unit and writes its file; false (reported, the
// old file kept) when it cannot be written or the gear is no unit.
bool SAVEUNIT(GEAR* UNIT);

// Whether the gear is a live unit, as the headquarters needs it.
bool is_unit(const GEAR* gear);

} // namespace zk
