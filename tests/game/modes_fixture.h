// Shared by the tests of the game modes: a temporary working folder with a save
// folder and a jobs file, the scripted front end installed, and helpers to compare
// gear trees by their saved form.
#pragma once

#include "core/gears_base.h"
#include "core/textio.h"
#include "frontend/scripted.h"
#include "rules/gearfile.h"
#include "tests/core/files_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zk::test {

// The saved form of a gear list: equal trees give equal texts.
inline std::string saved_form(GEAR* list) {
    TextWriter w;
    WRITECGEARS(w, list);
    return w.text();
}

// A row of the statistics or skills menu as the text builds show it.
inline std::string menu_row(const std::string& name, int figure) {
    std::string s = name;
    while (s.size() < 20)
        s += ' ';
    return s + std::to_string(figure);
}

class ModesTest : public ::testing::Test {
  protected:
    TempFolder dir;
    std::string saves;
    ScriptedFrontEnd fe;
    std::string old_dir, old_cha, old_zku;
    std::filesystem::path old_cwd = std::filesystem::current_path();

    void SetUp() override {
        saves = dir / "SaveGame/";
        std::filesystem::create_directories(saves);
        std::filesystem::create_directories(dir / "Series");
        std::filesystem::create_directories(dir / "Design");
        old_dir = SAVE_GAME_DIRECTORY;
        old_cha = SAVE_CHARACTER_BASE;
        old_zku = SAVE_UNIT_BASE;
        SAVE_GAME_DIRECTORY = saves;
        SAVE_CHARACTER_BASE = saves + "CHA";
        SAVE_UNIT_BASE = saves + "ZKU";
        std::filesystem::current_path(dir.path);
        install_frontend(&fe);
    }
    void TearDown() override {
        install_frontend(nullptr);
        clear_console_history();
        std::filesystem::current_path(old_cwd);
        SAVE_GAME_DIRECTORY = old_dir;
        SAVE_CHARACTER_BASE = old_cha;
        SAVE_UNIT_BASE = old_zku;
    }
    void jobs(const std::string& lines) {
        write_bytes(dir / "Series/RCJobs.txt", "Jobs list\r\n" + lines);
    }
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
    bool transcript_has(const std::string& part) const {
        return fe.transcript_text().find(part) != std::string::npos;
    }
};

} // namespace zk::test
