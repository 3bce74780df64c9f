// The saved files of the game modes (units and characters): their names in the save
// folder and the reader that refuses a damaged file instead of half-loading it.
#pragma once

#include "core/gears.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"

#include <functional>
#include <string>

namespace zk {

// The longest file name the folders take.
constexpr size_t MAX_FILE_NAME = 255;
// The longest escaped name a save file may be named after: the longest file name made
// from it, an address book's "PHONE" + escaped name + ".txt", fits MAX_FILE_NAME.
constexpr size_t MAX_ESCAPED_SAVE_NAME = MAX_FILE_NAME - 5 - 4;

// The part of a name that goes into a file name: the name cut after its last whole
// character (system encoding) whose escaped form still fits `room` bytes. A name read
// from a file is cut so, as a typed one is; the name in the file stays whole.
std::string name_for_file(const std::string& name, size_t room = MAX_ESCAPED_SAVE_NAME);

// base (a save-folder base such as SAVE_UNIT_BASE) + the escaped name (name_for_file)
// + ".txt"; the escape keeps every player-chosen name inside the save folder.
std::string saved_file_path(const std::string& base, const std::string& name);

// A typed name as saved files can hold it: without the brackets and line breaks that
// would break its saved attribute, trimmed of blanks, and cut after the last whole
// character (system encoding) whose escaped form still fits MAX_ESCAPED_SAVE_NAME;
// was_cut tells whether the cut took anything.
std::string clean_save_name(const std::string& typed, bool* was_cut = nullptr);

// Asks for the name of a unit or character with the line input. When the typed name
// is too long for a file name, the line input comes back with the cut name for the
// player to take or change. Empty when the player cancelled or typed nothing;
// *cancelled (when given) tells which.
std::string ask_save_name(const std::string& prompt, const Redraw& redraw = {},
                          bool* cancelled = nullptr);

// The gear list of a saved file, or nil when the file cannot be read, was cut short,
// is nested beyond reason, holds a number out of range or holds no gear at all; the
// player is told why with the alerting report and the file is left as it is.
GEAR* load_saved_gears(const std::string& path);

// Adds the saved files base + pattern (base a save-folder base such as SAVE_UNIT_BASE)
// to a file menu as BUILDFILEMENU does, each shown by the name it was saved under: the
// decoded file name without the base's prefix and without ".txt" (a compressed save
// keeps its ".gz"). The description keeps the file name. Returns the value after the
// last one given.
int32_t build_saves_menu(RPGMENU* menu, const std::string& base, const std::string& pattern,
                         int32_t first_value = 1);

// The name on disk of the file chosen in a file menu (the menu shows it decoded).
std::string chosen_file_raw_name(RPGMENU* menu);

// Runs the save until it succeeds or the player gives up after a failure (the failure
// itself is reported by the save); on giving up the player is told not_saved with
// the alerting report. True when it was saved.
bool save_or_give_up(const std::function<bool()>& save, const std::string& not_saved);

// Says what went wrong where the player is looking, after the alerting report: the
// graphical builds have shown its box, the others wait for a key so it is read.
void tell_player(const std::string& text);

} // namespace zk
