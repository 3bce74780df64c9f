// Screens that another screen drew over: the text screens paint only what they are
// told, so whatever comes back after a screen closes must be drawn whole again, with
// nothing of the closed screen left beside it.
#include "core/config.h"
#include "core/encoding.h"
#include "core/keymap.h"
#include "core/modules.h"
#include "game/braskhq.h"
#include "game/charcreate.h"
#include "game/charfile.h"
#include "game/modes.h"
#include "rules/ruledefs.h"
#include "rules/startup.h"
#include "tests/core/files_fixtures.h"
#include "tests/text/cell_rig.h"
#include "tests/text/fake_screen.h"
#include "tests/world/combat_fixtures.h"
#include "text/text_frontend.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

// A screen that keeps its rows each time the game waited for a key or a line.
struct WatchedScreen : test::FakeScreen {
    WatchedScreen() : FakeScreen(ScreenKind::Console) {}
    void keep() {
        std::vector<std::string> rows;
        for (int y = 0; y < grid().rows(); ++y)
            rows.push_back(grid().row_text(y));
        waits.push_back(rows);
    }
    int read_key() override {
        keep();
        return FakeScreen::read_key();
    }
    std::string get_line(const std::string& initial, int max_cells, bool& cancelled) override {
        keep();
        return FakeScreen::get_line(initial, max_cells, cancelled);
    }
    // Row y (1-based), columns x1..x2, of the screen at wait w.
    std::string at(size_t w, int y, int x1, int x2) const {
        return waits[w][size_t(y - 1)].substr(size_t(x1 - 1), size_t(x2 - x1 + 1));
    }
    std::vector<std::vector<std::string>> waits;
};

struct StaleScreens : ::testing::Test, testing::CombatBoard {
    WatchedScreen screen;
    std::unique_ptr<CellFrontEnd> fe;
    BraskServices saved = brask_services();

    StaleScreens() {
        fe = test::install_cell_frontend(screen);
        start_gear_rule_modules();
        start_game_mode_modules();
    }
    ~StaleScreens() override {
        finish_modules();
        brask_services() = saved;
        install_frontend(nullptr);
        clear_console_history();
    }
};

// Training from the headquarters' pilot screen: after Escape the pilot's actions come
// back on the headquarters' screen, with no training panel or caption above them.
TEST_F(StaleScreens, TheHeadquartersComesBackWholeAfterTraining) {
    GEAR* unit = NEWGEAR(nullptr);
    unit->G = GG_UNIT;
    INITGEAR(unit);
    SETSATT(unit, "name <Hawks>");
    testing::Tree t;
    GEAR* pilot = testing::build_character(t, 12);
    t.list = nullptr;
    SETSATT(pilot, "name <Ann>");
    SETNATT(pilot, NAG_EXPERIENCE, NAS_TOTALXP, 125);
    INSERTSUBCOM(unit, pilot);
    // The first pilot; Training, the actions' third item; Escape out of training, then
    // out of the actions and the roster.
    screen.keys = {' ', '2', '2', ' ', 27, 27, 27};
    EXAMINEUNITPILOTS(unit);
    EXPECT_FALSE(screen.ran_dry);
    ASSERT_EQ(screen.waits.size(), 7u);
    // The training menu showed its panel and caption beside the roster.
    EXPECT_NE(screen.at(4, 2, 50, 79).find("Ann"), std::string::npos);
    EXPECT_NE(screen.at(4, 12, 50, 79).find_first_not_of(' '), std::string::npos);
    // Back at the actions, the right half above them is the headquarters' own: empty.
    for (int y = 1; y <= 18; ++y)
        EXPECT_EQ(screen.at(5, y, 50, 79), std::string(30, ' ')) << "row " << y;
    EXPECT_NE(screen.at(5, 3, 1, 20).find("Ann"), std::string::npos); // the roster
    DISPOSEGEAR(unit);
}

// The hire question: the sheet of the character in the file stands whole where the
// rosters were, the question is asked in the messages below it and its answers stand
// beside it, apart from the sheet.
TEST_F(StaleScreens, TheHireQuestionStandsApartFromTheSheet) {
    // The character files in a folder of the test's own.
    struct SaveFolder {
        test::TempFolder dir;
        const std::string dir_was = SAVE_GAME_DIRECTORY, cha_was = SAVE_CHARACTER_BASE,
                          zku_was = SAVE_UNIT_BASE;
        SaveFolder() {
            SAVE_GAME_DIRECTORY = dir / "";
            SAVE_CHARACTER_BASE = dir / "CHA";
            SAVE_UNIT_BASE = dir / "ZKU";
        }
        ~SaveFolder() {
            SAVE_GAME_DIRECTORY = dir_was;
            SAVE_CHARACTER_BASE = cha_was;
            SAVE_UNIT_BASE = zku_was;
        }
    } saves;
    testing::Tree t;
    GEAR* pc = testing::build_character(t, 12);
    t.list = nullptr;
    SETSATT(pc, "name <Cy>");
    ASSERT_TRUE(SAVECHAR(pc));
    DISPOSEGEAR(pc);
    GEAR* unit = NEWGEAR(nullptr);
    unit->G = GG_UNIT;
    INITGEAR(unit);
    SETSATT(unit, "name <Hawks>");
    // Cy's file, then Escape at the question and at the file list.
    screen.keys = {' ', 27, 27};
    ADDPILOTTOUNIT(unit);
    EXPECT_FALSE(screen.ran_dry);
    ASSERT_EQ(screen.waits.size(), 3u);
    // The sheet fills the map zone, columns 2 to 48 and rows 2 to 19, frame and all.
    const std::string frame = "+" + std::string(45, '-') + "+";
    EXPECT_EQ(screen.at(1, 2, 2, 48), frame);
    EXPECT_EQ(screen.at(1, 19, 2, 48), frame);
    EXPECT_NE(screen.at(1, 3, 2, 48).find("Cy"), std::string::npos);
    // The answers beside it, the question among the messages below it.
    std::string beside, below;
    for (int y = 1; y <= 19; ++y)
        beside += screen.at(1, y, 50, 80) + "\n";
    for (int y = 20; y <= 25; ++y)
        below += screen.at(1, y, 1, 80) + "\n";
    EXPECT_NE(beside.find("Hire Character"), std::string::npos) << beside;
    EXPECT_NE(beside.find("Search Again"), std::string::npos) << beside;
    EXPECT_NE(below.find("Hire Cy?"), std::string::npos) << below;
    EXPECT_EQ(unit->SUBCOM, nullptr);
    DISPOSEGEAR(unit);
}

// The character creator asks the name beside the sheet with no menu of its own: the
// personality traits' menu, the step before, is gone from the right-hand side.
TEST_F(StaleScreens, TheNameIsAskedWithNoMenuOfTheStepBefore) {
    const int down = '2';
    // Full creation; the first gender, age and family; the statistics and the skills
    // as they stand, then the first job and the first romance; no traits.
    std::deque<int> keys = {down, ' ', ' ', ' ', ' '};
    keys.insert(keys.end(), NUM_CHAR_STATS, down);
    keys.insert(keys.end(), {' ', ' '});
    keys.insert(keys.end(), NUMSKILL, down);
    keys.insert(keys.end(), {' ', ' '});
    keys.insert(keys.end(), 8, down);
    keys.push_back(' ');
    screen.keys = keys;
    screen.lines = {"Vee"};
    GEAR* pc = CHARACTERCREATOR();
    EXPECT_FALSE(screen.ran_dry);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(GEARNAME(pc), "Vee");
    DISPOSEGEAR(pc);
    ASSERT_FALSE(screen.waits.empty());
    const size_t name = screen.waits.size() - 1;
    // The traits' menu was beside the sheet at the wait before.
    EXPECT_NE(screen.at(name - 1, 4, 51, 80).find_first_not_of(' '), std::string::npos);
    // Around the name's box, rows 9 to 14, the right-hand side is empty.
    for (int y = 4; y <= 24; ++y) {
        if (y < 9 || y > 14) {
            EXPECT_EQ(screen.at(name, y, 51, 80), std::string(30, ' ')) << "row " << y;
        }
    }
}

} // namespace
} // namespace zk
