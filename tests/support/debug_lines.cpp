/*
 * Starts and finishes the game in its debug flavour, catches the report lines that name modules,
 * and splits them into started and finished names. A report observer gathers the lines in
 * debug_module_lines; the other functions work on its result.
 */
#include "tests/support/debug_lines.h"

#include "core/errmsg.h"
#include "core/modules.h"
#include "frontend/frontend.h"
#include "game/main_program.h"
#include "tests/core/files_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace zk::testing {

namespace fs = std::filesystem;

std::vector<std::string> debug_module_lines(Screen screen) {
    test::TempFolder work;
    const fs::path source = std::getenv("ZK_SOURCE_DIR");
    const fs::path generated = fs::path(std::getenv("ZK_BINARY_DIR")) / "data-generated";
    for (const char* d : {"Design", "Series", "GameData", "doc"})
        fs::create_directory_symlink(source / "data" / d, work / d);
    for (const char* d : {"Image", "Sound"})
        fs::create_directory_symlink(generated / d, work / d);
    // The whole line must match, so a debug line with further words, such as DEBUG: a b, is passed
    // over.
    static const std::regex module_line(R"(DEBUG: [A-Za-z0-9_]+(\(finalization\))?)");
    std::vector<std::string> lines;
    {
        // The working folder is left at the end of this block, before work deletes it.
        test::WorkingFolder in(work.path);
        set_report_observer([&](const std::string& l) {
            if (std::regex_match(l, module_line)) lines.push_back(l);
        });
        BuildInfo info;
        info.program = "brask-test-debug";
        info.flavour = Flavour::Debug;
        info.screen = screen;
        std::string config = work / "cfg";
        char* argv[] = {const_cast<char*>(info.program), config.data(), nullptr};
        start_program(info, 2, argv);
        finish_modules();
        // The observer refers to the local lines, so it must go before the function returns.
        set_report_observer(nullptr);
    }
    clear_console_history();
    set_build_info(BuildInfo{});
    return lines;
}

namespace {
const std::string HEAD = "DEBUG: ", TAIL = "(finalization)";
bool finishes(const std::string& l) {
    return l.size() > TAIL.size() && l.compare(l.size() - TAIL.size(), TAIL.size(), TAIL) == 0;
}
} // namespace

std::vector<std::string> started_modules(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (!finishes(l)) out.push_back(l.substr(HEAD.size()));
    return out;
}

std::vector<std::string> finished_modules(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // DEBUG: gears(finalization) has 26 characters; less 7 in front and 14 behind, the 5 of gears
    // remain.
    for (const std::string& l : lines)
        if (finishes(l)) out.push_back(l.substr(HEAD.size(), l.size() - HEAD.size() - TAIL.size()));
    return out;
}

bool in_order(const std::vector<std::string>& modules, const std::vector<std::string>& names) {
    auto at = modules.begin();
    for (const std::string& n : names) {
        at = std::find(at, modules.end(), n);
        if (at == modules.end()) return false;
        // Stepping past the match means a name given twice needs two entries. With modules a b c,
        // the names a c pass and c a fail.
        ++at;
    }
    return true;
}

} // namespace zk::testing
