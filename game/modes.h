// Start-up of the game modes: their modules, and the services through which the
// main menu's game starts reach them.
#pragma once

namespace zk {

// Starts the modules of the character creator and the headquarters and installs
// them into the game starts.
void start_game_mode_modules();

} // namespace zk
