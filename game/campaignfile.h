// The campaign file: a running campaign (board clock, scale and map, the current
// scene by its tree number, the board's gears, the frozen maps and the whole
// adventure) as one text file, and the three saves that write it: the player's save,
// the scene player's autosave and the compressed trace save of every turn.
#pragma once

#include "core/gears.h"
#include "core/textio.h"
#include "world/board.h"

#include <string>

namespace zk {

void WRITECAMPAIGN(CAMPAIGN* CAMP, TextWriter& F);

// The campaign of the file, or nil when the file is cut short or damaged: a field
// that is not there or not a number, a map that had to be repaired, a gear list that
// did not end, no adventure root, or a scene number that names no scene. The reason
// is reported and everything read so far is freed.
CAMPAIGN* READCAMPAIGN(TextReader& F);

// The save file names of a pilot: the campaign save and its address book.
std::string campaign_save_path(const std::string& pilot_name);
std::string address_book_path(const std::string& pilot_name);

// Writes the address book and then the campaign under PC's pilot name; PRINTMSG is a
// save the player asked for (confirmation, plain name), false the scene player's
// autosave. True when both files were written; on a refusal or failure the player is
// told, the old files stay and nothing is erased.
bool PCSAVECAMPAIGN(CAMPAIGN* CAMP, GEAR* PC, bool PRINTMSG);
// The compressed save of the trace option, with its address book beside it under the
// same stamped name (PHONE ... .txt, not compressed).
bool PCSAVECAMPAIGN_FOR_TRACE(CAMPAIGN* CAMP, GEAR* PC);
// Compresses the file to INFILENAME + ".gz" (gzip, level 9); false on failure.
bool COMPRESS(const std::string& INFILENAME);

// The character file of a new campaign goes once the campaign holds the character:
// after the first campaign save that succeeds. Empty: nothing is waiting.
void erase_after_first_save(const std::string& character_file);
// A campaign save succeeded: the waiting character file (if any) is erased.
void campaign_save_succeeded();

} // namespace zk
