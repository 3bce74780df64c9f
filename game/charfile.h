// Character files: the player characters saved to the save folder, written by the
// creator and by a finished campaign, read back by the game starts and the hiring
// of the headquarters.
#pragma once

#include "core/gears.h"

#include <string>

namespace zk {

// The leader of a list of gears: its first live character of the primary type.
GEAR* character_file_leader(GEAR* list);
// The character file of the list's leader ("" when it has none).
std::string character_file_path(GEAR* list);

// The list read from the character file at path when its first gear is a character;
// anything else (a unit file under a character's name, an empty list) is disposed
// with the player told why, and the result is nil. The file is left as it is.
GEAR* character_file_list(GEAR* list, const std::string& path);

// Writes the whole list to the file named after its leader; writes nothing and
// returns false when there is no leader or the file cannot be written.
bool SAVECHAR(GEAR* PC);

// Runs the character creator and saves the new character; the name it was saved
// under, or "" when the creator was left or the file could not be written.
std::string create_character_file();
void GENERATENEWPC();

} // namespace zk
