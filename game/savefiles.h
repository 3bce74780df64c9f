// The saved files of the game modes (units and characters): their names in the save
// folder and the reader that refuses a damaged file instead of half-loading it.
#pragma once

#include "core/gears.h"
#include "frontend/menus.h"

#include <functional>
#include <string>

namespace zk {

// base (a save-folder base such as SAVE_UNIT_BASE) + the escaped name + ".txt"; the
// escape keeps every player-chosen name inside the save folder.
std::string saved_file_path(const std::string& base, const std::string& name);

// The gear list of a saved file, or nil when the file cannot be read, was cut short,
// is nested beyond reason or holds no gear at all; the reason is logged and the file
// is left as it is.
GEAR* load_saved_gears(const std::string& path);

// The name on disk of the file chosen in a file menu (the menu shows it decoded).
std::string chosen_file_raw_name(RPGMENU* menu);

// Runs the save until it succeeds or the player gives up after a failure (the failure
// itself is reported by the save); true when it was saved.
bool save_or_give_up(const std::function<bool()>& save);

} // namespace zk
