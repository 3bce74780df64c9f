/*
 * Starts the game's modules as a release build, with the temporary configuration folder as the
 * argument, and on destruction finishes them and clears the console history.
 */
#include "tests/support/started_game.h"

#include "core/modules.h"
#include "frontend/frontend.h"
#include "game/main_program.h"

#include <string>

namespace zk::testing {

StartedGame::StartedGame(Screen screen) {
    BuildInfo info;
    info.program = "brask-test";
    info.flavour = Flavour::Release;
    info.screen = screen;
    std::string dir = config_.path;
    char* argv[] = {const_cast<char*>(info.program), dir.data(), nullptr};
    start_program(info, 2, argv);
}

StartedGame::~StartedGame() {
    finish_modules();
    clear_console_history();
}

} // namespace zk::testing
