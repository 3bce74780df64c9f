#include "core/gears_base.h"
#include "frontend/scripted.h"
#include "game/main_program.h"
#include "tests/core/files_fixtures.h"
#include "tests/support/debug_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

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

std::vector<std::string> g_events; // what the program did, in order

// Settings that cannot be written at Quit (here a file-size limit, whose signal the
// program ignores from its start) are told with the alerting box while the screen is
// still open, and the program ends with exit code 1.
TEST(Program, SettingsThatCannotBeWrittenAtQuitAreToldAndEndInExitCodeOne) {
    test::TempFolder config;
    ScriptedFrontEnd fe;
    install_frontend(&fe);
    fe.choose_value(-1); // "Quit Game"
    g_events.clear();
    set_frontend_module({"screen", [] {}, [] { g_events.push_back("screen closed"); }});
    set_startup_alert([](const std::string& m) { g_events.push_back("box: " + m); });
    BuildInfo info;
    info.program = "brask-test";
    info.flavour = Flavour::Release;
    info.screen = Screen::Console;
    std::string dir = config.path;
    char* argv[] = {const_cast<char*>("brask-test"), dir.data(), nullptr};
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100; // far less than the settings file
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int code = run_program(info, 2, argv);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    set_startup_alert(nullptr);
    set_alert_hook(nullptr);
    set_frontend_module({"frontend", nullptr, nullptr});
    install_frontend(nullptr);
    clear_console_history();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(fe.script_done());
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0],
              "box: Can not write file \"zkbrask.cfg\": write failed (File too large).");
    EXPECT_EQ(g_events[1], "screen closed");
    EXPECT_FALSE(std::filesystem::exists(config / "zkbrask.cfg"));
}

// The debug log names every module as it starts, after the modules it uses, and again
// as it finishes, in reverse order.
TEST(Program, DebugLogNamesEveryModuleAtItsStartAndFinish) {
    const auto lines = testing::debug_module_lines(Screen::Console);
    const auto started = testing::started_modules(lines);
    auto finished = testing::finished_modules(lines);
    std::reverse(finished.begin(), finished.end());
    EXPECT_EQ(finished, started);
    for (const std::vector<std::string>& order :
         {std::vector<std::string>{"effects", "se", "braskcfe", "aibrain", "braskplay"},
          {"randmaps", "wmonster", "braskplay"},
          {"braskscript", "grabgear", "playwright", "interact"}})
        EXPECT_TRUE(testing::in_order(started, order)) << order[1];
}

} // namespace
} // namespace zk
