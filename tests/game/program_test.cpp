#include "core/gears_base.h"
#include "frontend/scripted.h"
#include "game/main_program.h"
#include "tests/core/files_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zk {
namespace {

// The whole program on the scripted front end: start-up, the main menu, shut-down.
TEST(Program, QuitGameEndsTheProgramAndWritesTheConfiguration) {
    test::TempFolder config;
    ScriptedFrontEnd fe;
    install_frontend(&fe);
    fe.choose_value(0).choose_value(-1); // a version line, then "Quit Game"
    BuildInfo info;
    info.program = "brask-test";
    info.flavour = Flavour::Release;
    info.screen = Screen::Console;
    std::string dir = config.path;
    char* argv[] = {const_cast<char*>("brask-test"), dir.data(), nullptr};
    EXPECT_EQ(run_program(info, 2, argv), 0);
    install_frontend(nullptr);
    clear_console_history();
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    EXPECT_TRUE(fe.script_done());
    EXPECT_EQ(fe.menus().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(CONFIG_FILE)) << CONFIG_FILE;
    EXPECT_EQ(CONFIG_FILE.rfind(dir, 0), 0u) << CONFIG_FILE;
}

} // namespace
} // namespace zk
