// The saved-gear text format: gear lists with their attributes, inventories and
// components, one item a line, as every save file of the game stores its gear trees.
#pragma once

#include "core/gears.h"
#include "core/textio.h"

#include <string>

namespace zk {

constexpr int SAVEFILECONTINUE = 0;  // opens a record or a numeric attribute line
constexpr int SAVEFILESENTINEL = -1; // ends a list or an attribute block

// The deepest nesting the reader accepts; a top-level gear is at depth 1. Real trees
// are a handful of levels deep, so anything beyond this is a damaged or hostile file.
constexpr int MAX_GEAR_FILE_DEPTH = 64;

// How a read ended. A caller refuses a save whose gear lists are not complete.
struct GearReadReport {
    bool truncated = false;  // the file ended inside a record or before a list's end line
    bool too_deep = false;   // gears nested beyond MAX_GEAR_FILE_DEPTH; reading stopped there
    bool unreadable = false; // the file could not be opened or read at all
    // A number of a record was no whole number of its field's range: the writer writes
    // none such, so the file was changed by hand or damaged. Reading goes on (the field
    // reads 0); a caller that wants the file as it was saved refuses it.
    bool bad_number = false;
    bool complete() const { return !truncated && !too_deep && !unreadable; }
};

// Writes the chain and everything below it as one gear list. Gears marked for
// disposal are left out, and attributes marked as removed are purged first.
void WRITECGEARS(TextWriter& file, GEAR* chain);

// Reads one gear list from the current position and returns its chain (nil when the
// list is empty); the top-level gears have no parent. Lines after the list's end line
// are left for the caller.
GEAR* READCGEARS(TextReader& file);
GEAR* READCGEARS(TextReader& file, GearReadReport& report);

// Files that hold one gear list and nothing else. Saving goes through the safe-write
// helper: on failure it is reported, the old file is kept and the result is false.
bool save_gear_file(const std::string& path, GEAR* chain);
GEAR* load_gear_file(const std::string& path, GearReadReport& report);

} // namespace zk
